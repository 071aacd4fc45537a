/*
 * Pure arithmetic that turns the numbers a common control reports into drawing and hit-test
 * rectangles. trackBarFigure works in along/across terms, and placed swaps them for vertical bars.
 * progressFill scales a position into a filled length, and the up-down and header helpers split
 * widths and pick columns or caption offsets. No state is kept between calls.
 */
#include "skin/control_geometry.h"

#include <algorithm>

namespace skin {

namespace {

// The values of commctrl.h's TBS_TOP, TBS_BOTH, TBS_NOTICKS, HDF_RIGHT and
// HDF_CENTER (this file builds without the Windows headers).
constexpr unsigned kTrackBarTop = 0x4, kTrackBarBoth = 0x8, kTrackBarNoTicks = 0x10;
constexpr unsigned kHeaderRight = 0x1, kHeaderCentre = 0x2;

}  // namespace

// NoTicks wins over Top, and Top wins over Both; the codes match TrackBarState::tickPlacement.
int trackBarTickPlacement(unsigned style) {
    if (style & kTrackBarNoTicks) return 3;
    if (style & kTrackBarTop) return 0;  // top or left
    if (style & kTrackBarBoth) return 2;
    return 1;
}

namespace {

// A box given along and across the channel, placed for the orientation.
RectF placed(bool vertical, float along, float across, float length, float thickness) {
    return vertical ? RectF{across, along, thickness, length} : RectF{along, across, length, thickness};
}

}  // namespace

TrackBarFigure trackBarFigure(const TrackBarState& s) {
    TrackBarFigure f;
    const float start = static_cast<float>(s.channelLeft);
    const float length = static_cast<float>(s.channelRight - s.channelLeft);
    const float cross = static_cast<float>(s.channelTop);
    float stripCross = cross;
    float thickness = static_cast<float>(s.channelBottom - s.channelTop);
    // A selection range narrows the channel to a 4-pixel strip centred in the reported thickness:
    // top 10 and bottom 20 give a strip from 13 to 17.
    if (s.selectionRange) {
        stripCross = cross + (thickness - 4) / 2;
        thickness = 4;
    }
    f.channel = placed(s.vertical, start, stripCross, length, thickness);

    const bool atMax = s.position == s.rangeMax;
    // A range of 0 would divide by zero: the selection then has no length.
    const float scale = s.rangeMax > 0 ? length / static_cast<float>(s.rangeMax) : 0.0f;
    if (s.selectionRange) {
        f.hasSelection = true;
        // Example: a length of 200 and rangeMax of 100 give scale 2, so a selection from 10 to 30
        // starts at start + 19 and runs 40 pixels.
        const float selStart = start + static_cast<float>(s.selectionStart) * scale - 1;
        const float selLength = static_cast<float>(s.selectionEnd - s.selectionStart) * scale;
        f.selection = placed(s.vertical, selStart, stripCross + 1, selLength, 1);
    }

    const float leading = static_cast<float>(s.vertical ? s.thumbTop : s.thumbLeft);
    if (s.hot) {
        float across = cross - 4;
        if (s.tickPlacement == 0) across += 2;
        if (s.tickPlacement == 2) across += 1;
        f.thumb = placed(s.vertical, leading, across, 11, 11);
    } else {
        f.thumb = placed(s.vertical, leading + (atMax ? 8.0f : 0.0f), cross - 0.5f, 4, 4);
    }
    // The value line ends one pixel before the thumb: start 10 and a thumb at 50 give length 39.
    const float lineLength = leading - start - 1 + (atMax ? 10.0f : 0.0f);
    f.valueLine = placed(s.vertical, start, stripCross + 1, lineLength, 1);
    return f;
}

ProgressFill progressFill(int width, int height, bool vertical, int position, int low, int high, int inset) {
    ProgressFill fill;
    const int span = high - low;
    const int extent = vertical ? height : width;
    if (span <= 0) return fill;
    // Measured from the low bound, so that a range not starting at 0 fills
    // in proportion; positions outside the range are held to its ends.
    const long long along = std::clamp(position - low, 0, span);
    // along is a long long, so the product is taken in that type. Example: width 200, low 10, high
    // 110 and position 60 give along 50 and length 100. A product smaller than span truncates to
    // 0, and nothing is filled.
    fill.length = static_cast<int>(along * extent / span);
    if (fill.length <= 0) return fill;
    fill.filled = true;
    const float len = static_cast<float>(fill.length), in = static_cast<float>(inset);
    if (vertical) {
        fill.bar = {in, static_cast<float>(height - fill.length) + in, static_cast<float>(width) - 3 * in, len - 3 * in};
    } else {
        fill.bar = {in, in, len - 3 * in, static_cast<float>(height) - 3 * in};
    }
    return fill;
}

int upDownHalfAt(int width, int height, bool horizontal, int x, int y) {
    // Only a point strictly past the midpoint is in the second half: with width 17, x 8 falls in
    // the first half and x 9 in the second.
    return horizontal ? (width / 2 < x ? 1 : 0) : (height / 2 < y ? 1 : 0);
}

RectI upDownHalf(int width, int height, bool horizontal, int half) {
    if (horizontal) return half == 0 ? RectI{0, 0, width / 2, height} : RectI{width / 2, 0, width / 2, height};
    return half == 0 ? RectI{0, 0, width, height / 2} : RectI{0, height / 2, width, height / 2};
}

int headerColumnAt(const std::vector<ColumnEdges>& columns, int x) {
    for (size_t n = 0; n < columns.size(); ++n) {
        // The first matching column wins, and a column narrower than 10 pixels never matches.
        // Example: edges 0 and 100 accept x from 5 to 95.
        if (columns[n].left + 5 <= x && x <= columns[n].right - 5) return static_cast<int>(n) + 1;
    }
    return 0;
}

int headerTextX(unsigned format, int width, int iconWidth, int margin, int textWidth) {
    // Example: width 100, no icon, margin 6 and text 40 fit, giving 60 for right alignment and 27
    // for centre. Right is tested before centre, and text that does not fit starts at the margin.
    const bool fits = iconWidth + margin + textWidth < width;
    if (format & kHeaderRight) return fits ? width - iconWidth - textWidth : margin;
    if (format & kHeaderCentre) return fits ? (width - iconWidth - margin - textWidth) / 2 : margin;
    return margin;
}

}  // namespace skin
