/*
 * Rasterises the skin's glyphs into ARGB pixel buffers at any requested size, with every edge on a
 * whole pixel. Each drawer scales the glyph's 96-DPI figures by height over natural height and
 * rounds them to pixels. It builds one or more Masks of covered pixels, then paints each mask into
 * a blank PicturePixels in one fixed colour; later paints overwrite earlier ones. drawGlyph picks
 * the drawer: boxes and ticks go to checkBox, the four arrows to arrow, and every other glyph to
 * captionGlyph, which adds a translucent shadow ring around the stroke.
 */
#include "skin/glyph_raster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace skin {

namespace {

// Which pixels a glyph's lines cover, before they get their colours.
class Mask {
public:
    // Negative sizes give an empty mask. Every write below clips to the bounds, so coordinates
    // outside the mask are dropped rather than wrapping into another row.
    Mask(int width, int height)
        : width_(width), height_(height), on_(static_cast<size_t>(std::max(width, 0) * std::max(height, 0)), 0) {}

    // Reads outside the mask count as unset, so near() can probe past the edges without its own
    // checks.
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_ && on_[index(x, y)]; }

    // The pixels of [x0, x1) x [y0, y1), set or cleared.
    void rect(int x0, int y0, int x1, int y1, bool on = true) {
        // The range is empty when x1 <= x0 or y1 <= y0, so such a call changes nothing.
        for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) on_[index(x, y)] = on;
        }
    }

    // The outline of [x0, x1) x [y0, y1), `t` pixels wide, inside it.
    void frame(int x0, int y0, int x1, int y1, int t) {
        // The four bands overlap at the corners. When t is at least half the width or height, the
        // bands meet and the frame fills the whole rectangle.
        rect(x0, y0, x1, y0 + t);
        rect(x0, y1 - t, x1, y1);
        rect(x0, y0, x0 + t, y1);
        rect(x1 - t, y0, x1, y1);
    }

    // Every pixel whose centre lies within width / 2 of the segment: a line
    // without blended edges.
    void segment(double ax, double ay, double bx, double by, double width) {
        // When both ends coincide, length2 is 0 and the segment becomes a disc of radius reach
        // around (ax, ay).
        const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy, reach = width / 2;
        // The box is widened by reach and floored or ceiled outward, so every pixel the stroke
        // could touch gets tested.
        const int left = static_cast<int>(std::floor(std::min(ax, bx) - reach));
        const int right = static_cast<int>(std::ceil(std::max(ax, bx) + reach));
        const int top = static_cast<int>(std::floor(std::min(ay, by) - reach));
        const int bottom = static_cast<int>(std::ceil(std::max(ay, by) + reach));
        for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
            for (int x = std::max(left, 0); x < std::min(right, width_); ++x) {
                const double px = x + 0.5 - ax, py = y + 0.5 - ay;
                // Clamping the projection to [0, 1] measures the distance to the nearest endpoint
                // past either end, which gives the line round caps.
                const double along = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
                const double ex = px - along * dx, ey = py - along * dy;
                // The epsilon keeps centres at exactly reach. Example: a horizontal segment at y =
                // 4.5 with width 2 gives reach 1, and rows 3, 4 and 5 (centres 3.5, 4.5, 5.5) all
                // pass, so the line is three rows thick.
                if (ex * ex + ey * ey <= reach * reach + 1e-9) on_[index(x, y)] = 1;
            }
        }
    }

    // Whether a pixel within `d` pixels (a square around it) is set.
    bool near(int x, int y, int d) const {
        // Checks a square of side 2d + 1 that includes the pixel itself; d = 1 checks 9 pixels.
        for (int ny = y - d; ny <= y + d; ++ny) {
            for (int nx = x - d; nx <= x + d; ++nx) {
                if (at(nx, ny)) return true;
            }
        }
        return false;
    }

private:
    // Row-major. Callers must pass coordinates already inside the mask.
    size_t index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + x; }
    int width_, height_;
    std::vector<unsigned char> on_;
};

// A 96-DPI figure on the glyph's grid: position `v` scaled by `s`, on a whole pixel.
int at(double v, double s) { return static_cast<int>(std::lround(v * s)); }
// A line `n` 96-DPI pixels wide, scaled, never below one pixel.
int thick(double n, double s) { return std::max(1, at(n, s)); }

// Negative sizes clamp to 0. Every pixel starts as 0, fully transparent, so anything no mask
// covers stays clear.
PicturePixels blank(int width, int height) {
    PicturePixels picture;
    picture.width = std::max(width, 0);
    picture.height = std::max(height, 0);
    picture.argb.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height), 0);
    return picture;
}

// Only pixels set in the mask change. The colour of a later call wins over an earlier one where
// masks overlap.
void paint(PicturePixels& picture, const Mask& mask, std::uint32_t colour) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (mask.at(x, y)) picture.argb[static_cast<size_t>(y) * picture.width + x] = colour;
        }
    }
}

// The caption glyphs' lines on a 26 x 18 (38 x 18) grid, scaled by `s` and
// moved right by `ox` to centre them.
Mask captionLines(Glyph glyph, int width, int height, double s, int ox) {
    // Only X adds ox: the glyph is scaled to fill the height, so only the width has slack to
    // centre in.
    Mask m(width, height);
    const auto X = [&](double v) { return ox + at(v, s); };
    const auto Y = [&](double v) { return at(v, s); };
    const int t = thick(1, s);  // the frames' line
    switch (glyph) {
    case Glyph::Minimize:
        // Example at s = 1.5: X(8) = 12, X(19) = lround(28.5) = 29, Y(11) = 17 and thick(2, 1.5) =
        // 3. The bar covers x 12..28 and y 17..19.
        m.rect(X(8), Y(11), X(19), Y(11) + thick(2, s));
        break;
    case Glyph::Maximize:
        m.frame(X(8), Y(4), X(19), Y(14), t);
        // The bar overlaps the frame's top edge, so the top reads as 2t thick.
        m.rect(X(8), Y(4), X(19), Y(4) + 2 * t);  // the title bar
        break;
    case Glyph::Restore:
        m.frame(X(10), Y(3), X(20), Y(12), t);
        // Clearing before framing erases the back frame's lines inside the front window. Swapping
        // these steps would cut the front frame.
        m.rect(X(7), Y(6), X(17), Y(15), false);  // the front window hides the back one
        m.frame(X(7), Y(6), X(17), Y(15), t);
        m.rect(X(7), Y(6), X(17), Y(6) + 2 * t);
        break;
    case Glyph::Close: {
        const double w = thick(2, s);
        // Segments take unrounded coordinates, scaled by s directly. At s = 1 the half-pixel ends
        // fall on pixel centres.
        m.segment(ox + 14.5 * s, 4.5 * s, ox + 23.5 * s, 13.5 * s, w);
        m.segment(ox + 23.5 * s, 4.5 * s, ox + 14.5 * s, 13.5 * s, w);
        break;
    }
    case Glyph::Menu:
        m.frame(X(7), Y(4), X(20), Y(15), t);
        m.rect(X(7), Y(4), X(20), Y(4) + 2 * t);
        m.rect(X(9.5), Y(8.5), X(17), Y(8.5) + thick(1, s));
        m.rect(X(9.5), Y(11), X(15), Y(11) + thick(1, s));
        break;
    case Glyph::Help: {
        m.frame(X(7), Y(3), X(20), Y(13), t);
        // Clearing the t x t square at each frame corner makes the bubble's corners look rounded.
        for (const auto& [cx, cy] : {std::pair{X(7), Y(3)}, {X(20) - t, Y(3)}, {X(7), Y(13) - t}, {X(20) - t, Y(13) - t}}) {
            m.rect(cx, cy, cx + t, cy + t, false);  // rounded corners
        }
        const double line = t;
        m.segment(ox + 10.5 * s, 12.5 * s, ox + 9.5 * s, 15.5 * s, line);  // the tail
        m.segment(ox + 9.5 * s, 15.5 * s, ox + 13.5 * s, 12.5 * s, line);
        const double mark = thick(1.2, s);
        // The hook of the question mark as a polyline: each point joins the next, so 7 points give
        // 6 segments.
        const double points[][2] = {{11.6, 6.6}, {12.1, 5.3}, {13.5, 4.9}, {14.9, 5.4}, {15.1, 6.6}, {13.5, 8.2}, {13.5, 9.4}};
        for (size_t i = 0; i + 1 < std::size(points); ++i) {
            m.segment(ox + points[i][0] * s, points[i][1] * s, ox + points[i + 1][0] * s, points[i + 1][1] * s, mark);
        }
        const int dot = thick(1.3, s);
        // The dot is centred on X(13.5). Example at s = 2: dot = lround(2.6) = 3 and X(13.5) = 27,
        // so the dot covers x 26..28.
        m.rect(X(13.5) - dot / 2, Y(10.5), X(13.5) - dot / 2 + dot, Y(10.5) + dot);
        break;
    }
    // Glyphs not drawn here get an empty mask and so a transparent picture.
    default:
        break;
    }
    return m;
}

PicturePixels captionGlyph(Glyph glyph, int width, int height) {
    const GlyphSize natural = naturalSize(glyph);
    // The scale comes from the height alone. Example: height 27 against a natural 18 gives s =
    // 1.5.
    const double s = static_cast<double>(height) / natural.height;
    // Example: a natural width of 26 at s = 1.5 is 39 pixels, so a width of 45 gives ox = 3. A
    // narrower picture gives a negative ox, and the mask clips the glyph.
    const int ox = (width - at(natural.width, s)) / 2;
    const Mask lines = captionLines(glyph, width, height, s, ox);
    PicturePixels picture = blank(width, height);
    const int edge = thick(0.6, s);  // one pixel up to 250 %
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t& pixel = picture.argb[static_cast<size_t>(y) * width + x];
            // Stroke pixels take the stroke colour. Pixels that are not stroke but lie within
            // `edge` of it take the shadow, so the shadow forms a ring around the stroke.
            if (lines.at(x, y)) {
                pixel = kGlyphStroke;
            } else if (lines.near(x, y, edge)) {
                pixel = kGlyphShadow;
            }
        }
    }
    return picture;
}

PicturePixels checkBox(bool ticked, int width, int height) {
    PicturePixels picture = blank(width, height);
    // The box fills the given size on both axes. Only the line widths and the tick follow the
    // height's scale.
    const double s = static_cast<double>(height) / naturalSize(Glyph::CheckBox).height;
    const int t = thick(1, s);
    Mask ground(width, height), line(width, height), corners(width, height);
    ground.rect(0, 0, width, height);
    line.frame(0, 0, width, height, t);
    for (const auto& [cx, cy] : {std::pair{0, 0}, {width - t, 0}, {0, height - t}, {width - t, height - t}}) {
        corners.rect(cx, cy, cx + t, cy + t);
    }
    // The paint order matters: the frame covers the ground, and the corner colour then replaces
    // the frame's four corner squares.
    paint(picture, ground, kBoxGround);
    paint(picture, line, kBoxLine);
    paint(picture, corners, kBoxCorner);
    if (ticked) {
        Mask tick(width, height);
        // Rounding the tick width to whole pixels keeps both arms equally thick.
        const double w = thick(2, s);
        tick.segment(3.5 * s, 7 * s, 6 * s, 9.5 * s, w);
        tick.segment(6 * s, 9.5 * s, 10.5 * s, 4 * s, w);
        paint(picture, tick, kTickColour);
    }
    return picture;
}

// A filled arrow at 45 degrees: rows of 1, 3, 5, ... pixels from its point,
// as many as fit, centred in the size given.
PicturePixels arrow(Glyph glyph, int width, int height) {
    const bool across = glyph == Glyph::ArrowLeft || glyph == Glyph::ArrowRight;
    // `base` is the axis along which the rows widen; `depth` is the axis the arrow points along.
    const int base = across ? height : width, depth = across ? width : height;  // the widest row; the rows
    // A row r holds 2r + 1 pixels, so the widest row, 2 * rows - 1, must fit in base, and the rows
    // must fit in depth. Example: 7 x 4 gives rows = min(4, 4) = 4, widest 7; 14 x 8 gives min(8,
    // 7) = 7, widest 13.
    const int rows = std::max(0, std::min(depth, (base + 1) / 2));
    // `first` centres the widest row across base, and `near` centres the rows along depth. For 14
    // x 8: first = (14 - 13) / 2 = 0, near = (8 - 7) / 2 = 0.
    const int first = (base - (2 * rows - 1)) / 2, near = (depth - rows) / 2;
    Mask m(width, height);
    for (int r = 0; r < rows; ++r) {
        // Row r from the point holds 2r + 1 pixels.
        const int row = glyph == Glyph::ArrowUp || glyph == Glyph::ArrowLeft ? near + r : near + rows - 1 - r;
        // Row r spans [first + rows - 1 - r, first + rows + r), 2r + 1 pixels centred on first +
        // rows - 1. With rows = 4 and first = 0, row 0 is [3, 4).
        const int from = first + rows - 1 - r, to = first + rows + r;
        if (across) {
            // For left and right arrows a "row" is a column.
            m.rect(row, from, row + 1, to);
        } else {
            m.rect(from, row, to, row + 1);
        }
    }
    PicturePixels picture = blank(width, height);
    paint(picture, m, kArrowColour);
    return picture;
}

}  // namespace

GlyphSize naturalSize(Glyph glyph) {
    // CheckMark shares the box's size. Every glyph not listed, which covers the caption glyphs
    // other than Close, is 26 x 18.
    switch (glyph) {
    case Glyph::Close:
        return {38, 18};
    case Glyph::CheckBox:
    case Glyph::CheckMark:
        return {13, 13};
    case Glyph::ArrowUp:
    case Glyph::ArrowDown:
        return {7, 4};
    case Glyph::ArrowLeft:
    case Glyph::ArrowRight:
        return {4, 7};
    default:
        return {26, 18};
    }
}

PicturePixels drawGlyph(Glyph glyph, int width, int height) {
    // A non-positive size yields an empty 0 x 0 picture, so no drawer sees a size below 1.
    if (width <= 0 || height <= 0) return blank(0, 0);
    switch (glyph) {
    case Glyph::CheckBox:
    case Glyph::CheckMark:
        return checkBox(glyph == Glyph::CheckMark, width, height);
    case Glyph::ArrowUp:
    case Glyph::ArrowDown:
    case Glyph::ArrowLeft:
    case Glyph::ArrowRight:
        return arrow(glyph, width, height);
    default:
        return captionGlyph(glyph, width, height);
    }
}

}  // namespace skin
