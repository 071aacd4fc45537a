/*
 * Checks the geometry the skin uses to draw and hit-test common controls: track bar parts and tick
 * placement, progress fill, up-down halves, header columns and where header text starts. Each test
 * feeds plain numbers to one function and compares the rectangle or integer it returns with
 * figures worked out by hand. horizontal() gives the track bar tests a base state, which each test
 * then alters.
 */
#include "skin/control_geometry.h"

#include <gtest/gtest.h>

namespace skin {
namespace {

// A horizontal track bar 0..100 whose channel runs from x 8 to 108 at y 10,
// 4 high, with the thumb's leading edge at `thumbLeft`.
TrackBarState horizontal(int position, int thumbLeft) {
    // Right and bottom edges are exclusive: 8..108 by 10..14 comes back as a channel 100 wide and
    // 4 high, as the expected channels below show.
    TrackBarState s;
    s.channelLeft = 8;
    s.channelTop = 10;
    s.channelRight = 108;
    s.channelBottom = 14;
    s.thumbLeft = thumbLeft;
    s.thumbTop = 2;
    s.position = position;
    s.rangeMax = 100;
    return s;
}

// Below the maximum the dot's x is thumbLeft, and the value line is thumbLeft - 8 - 1 long: 53
// gives 44, and 3 gives -6, a negative length the test expects. The dot's y, 9.5, does not follow
// thumbTop.
TEST(TrackBarFigure, ThumbDotAndValueLineAtZeroMiddleAndMaximum) {
    struct Case {
        int position, thumbLeft;
        RectF thumb, valueLine;
    };
    const Case cases[] = {
        {0, 3, {3, 9.5f, 4, 4}, {8, 11, -6, 1}},
        {50, 53, {53, 9.5f, 4, 4}, {8, 11, 44, 1}},
        // At the maximum the dot sits 8 pixels past the leading edge and the
        // line, 10 pixels longer, ends 9 pixels past it.
        {100, 103, {111, 9.5f, 4, 4}, {8, 11, 104, 1}},
    };
    for (const Case& c : cases) {
        const TrackBarFigure f = trackBarFigure(horizontal(c.position, c.thumbLeft));
        EXPECT_EQ(f.thumb, c.thumb) << c.position;
        EXPECT_EQ(f.valueLine, c.valueLine) << c.position;
        EXPECT_EQ(f.channel, (RectF{8, 10, 100, 4})) << c.position;
        EXPECT_FALSE(f.hasSelection);
    }
    const TrackBarFigure atMax = trackBarFigure(horizontal(100, 103));
    EXPECT_EQ(atMax.valueLine.x + atMax.valueLine.width, 103 + 9);
}

// A hot thumb is 11 x 11 at the same x. Only its y follows the placement: 8 for 0, 6 for 1 and 3,
// and 7 for 2.
TEST(TrackBarFigure, HotThumbIsElevenPixelsAndMovesWithTheTicks) {
    struct Case {
        int ticks;
        float across;
    };
    for (const Case c : {Case{0, 8}, Case{1, 6}, Case{2, 7}, Case{3, 6}}) {
        TrackBarState s = horizontal(50, 53);
        s.hot = true;
        s.tickPlacement = c.ticks;
        EXPECT_EQ(trackBarFigure(s).thumb, (RectF{53, c.across, 11, 11})) << c.ticks;
    }
}

// On a vertical bar thumbTop carries the position along the channel: 53 gives the same 44-pixel
// value line, now running down from y 8.
TEST(TrackBarFigure, VerticalBarExchangesTheAxes) {
    TrackBarState s = horizontal(50, 0);
    s.vertical = true;
    s.thumbTop = 53;
    const TrackBarFigure f = trackBarFigure(s);
    EXPECT_EQ(f.channel, (RectF{10, 8, 4, 100}));
    EXPECT_EQ(f.thumb, (RectF{9.5f, 53, 4, 4}));
    EXPECT_EQ(f.valueLine, (RectF{11, 8, 1, 44}));
}

// A 100-pixel channel over a range of 100 makes one unit one pixel. So selection 20..60 starts at
// 8 + 20 - 1 and is 40 long. It and the value line sit on row 14, one below the strip's top at 10
// + 3.
TEST(TrackBarFigure, SelectionRangeNarrowsTheChannelToAStripAndScalesTheMark) {
    TrackBarState s = horizontal(50, 53);
    s.channelBottom = 20;  // 10 thick: the strip is 4 thick, 3 in
    s.selectionRange = true;
    s.selectionStart = 20;
    s.selectionEnd = 60;
    const TrackBarFigure f = trackBarFigure(s);
    EXPECT_EQ(f.channel, (RectF{8, 13, 100, 4}));
    ASSERT_TRUE(f.hasSelection);
    EXPECT_EQ(f.selection, (RectF{8 + 20 - 1, 14, 40, 1}));
    EXPECT_EQ(f.valueLine.y, 14);
    // The thumb keeps to the channel's own cross origin.
    EXPECT_EQ(f.thumb.y, 9.5f);
}

TEST(TrackBarFigure, EmptyRangeDrawsNoSelectionLength) {
    TrackBarState s = horizontal(0, 3);
    s.rangeMax = 0;
    s.selectionRange = true;
    s.selectionEnd = 5;
    EXPECT_EQ(trackBarFigure(s).selection.width, 0);
}

// Turns a style word into the placement 0..3 that TrackBarState::tickPlacement takes; two bits
// together give 3, a placement of their own.
TEST(TrackBarTickPlacement, StyleBits) {
    EXPECT_EQ(trackBarTickPlacement(0x0), 1);
    EXPECT_EQ(trackBarTickPlacement(0x4), 0);
    EXPECT_EQ(trackBarTickPlacement(0x8), 2);
    EXPECT_EQ(trackBarTickPlacement(0x10 | 0x4), 3);
}

// Horizontal bars grow right from x 1. Vertical ones grow up with their bottom fixed at 198 (101 +
// 97 at half, 1 + 197 when full). Full length and cross size are the panel less three insets: 200
// - 3 = 197 and 20 - 3 = 17, or 300 - 6 = 294 at inset 2.
TEST(ProgressFill, LengthsHorizontalAndVertical) {
    struct Case {
        int w, h;
        bool vertical;
        int position, low, high;
        bool filled;
        RectF bar;
    };
    const Case cases[] = {
        {200, 20, false, 0, 0, 100, false, {}},
        {200, 20, false, 50, 0, 100, true, {1, 1, 97, 17}},
        // At the maximum the bar fills the panel less the 1-pixel inset.
        {200, 20, false, 100, 0, 100, true, {1, 1, 197, 17}},
        {20, 200, true, 50, 0, 100, true, {1, 101, 17, 97}},
        {20, 200, true, 100, 0, 100, true, {1, 1, 17, 197}},
        // Measured from the low bound; positions outside held to the range.
        {200, 20, false, 75, 50, 100, true, {1, 1, 97, 17}},
        {200, 20, false, 50, 50, 100, false, {}},
        {200, 20, false, 300, 0, 100, true, {1, 1, 197, 17}},
        {200, 20, false, 10, 10, 10, false, {}},
    };
    for (const Case& c : cases) {
        const ProgressFill f = progressFill(c.w, c.h, c.vertical, c.position, c.low, c.high);
        EXPECT_EQ(f.filled, c.filled) << c.position << "/" << c.high;
        if (c.filled) {
            EXPECT_EQ(f.bar, c.bar) << c.position << "/" << c.high;
        }
    }
    // At 150 % the inset is two pixels: the bar keeps clear of the thicker line.
    EXPECT_EQ(progressFill(300, 30, false, 50, 0, 100, 2).bar, (RectF{2, 2, 144, 24}));
    EXPECT_EQ(progressFill(30, 300, true, 100, 0, 100, 2).bar, (RectF{2, 2, 24, 294}));
}

// For 20 and 21 high, the hit boundary lies between y 10 and 11. With the third argument true the
// halves sit side by side, here split between x 15 and 16. A 21-high control still gets two
// 10-high halves, so its last row is in neither.
TEST(UpDownHalves, TwentyHighSplitsAfterTen) {
    EXPECT_EQ(upDownHalfAt(16, 20, false, 5, 10), 0);
    EXPECT_EQ(upDownHalfAt(16, 20, false, 5, 11), 1);
    EXPECT_EQ(upDownHalfAt(16, 21, false, 5, 10), 0);
    EXPECT_EQ(upDownHalfAt(16, 21, false, 5, 11), 1);
    EXPECT_EQ(upDownHalfAt(30, 16, true, 15, 0), 0);
    EXPECT_EQ(upDownHalfAt(30, 16, true, 16, 0), 1);
    EXPECT_EQ(upDownHalf(16, 21, false, 0), (RectI{0, 0, 16, 10}));
    EXPECT_EQ(upDownHalf(16, 21, false, 1), (RectI{0, 10, 16, 10}));
    EXPECT_EQ(upDownHalf(31, 16, true, 1), (RectI{15, 0, 15, 16}));
}

// Columns are numbered from 1, and 0 means none. A column answers only 5 or more pixels inside
// both its edges, so 5..95 is column 1 and 105..155 is column 2. Points at 96..104, at 296 or left
// of 0 give 0, as does an empty list.
TEST(HeaderColumnAt, FivePixelMarginsKeepTheDividersOffEveryColumn) {
    const std::vector<ColumnEdges> columns{{0, 100}, {100, 160}, {160, 300}};
    struct Case {
        int x, column;
    };
    for (const Case c : {Case{4, 0}, Case{5, 1}, Case{95, 1}, Case{96, 0}, Case{100, 0}, Case{104, 0}, Case{105, 2},
                         Case{155, 2}, Case{160, 0}, Case{165, 3}, Case{296, 0}, Case{-3, 0}}) {
        EXPECT_EQ(headerColumnAt(columns, c.x), c.column) << c.x;
    }
    EXPECT_EQ(headerColumnAt({}, 10), 0);
}

// Worked through: right alignment gives 100 - 16 - 40 = 44, and centring gives (100 - 16 - 3 - 40)
// / 2 = 20 in integer division, or 17 / 2 = 8 with no icon at 60. A right-aligned 50 gives -6 and
// a centred 59 gives 0; both fall back to the margin 3.
TEST(HeaderTextX, ThreeAlignmentsWithAndWithoutRoom) {
    struct Case {
        unsigned format;
        int width, icon, margin, text, x;
    };
    const Case cases[] = {
        {0x0, 100, 16, 3, 40, 3},   // left
        {0x1, 100, 16, 3, 40, 44},  // right: w - iw - tw
        {0x1, 50, 16, 3, 40, 3},    // right without room: the margin
        {0x2, 100, 16, 3, 40, 20},  // centre: (w - iw - margin - tw) / 2
        {0x2, 59, 16, 3, 40, 3},    // centre exactly full: the margin
        {0x2, 60, 0, 3, 40, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(headerTextX(c.format, c.width, c.icon, c.margin, c.text), c.x) << c.format << " " << c.width;
    }
}

}  // namespace
}  // namespace skin
