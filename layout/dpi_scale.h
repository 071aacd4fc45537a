// The one factor the window is drawn at: every figure of the layout and of
// the skin is given for 96 DPI and multiplied by DPI / 96 on the screen the
// window is on. Pure arithmetic, so every rounding can be checked natively.
#pragma once

namespace editor {

// The DPI the layout's and the skin's figures are given for (100 %).
inline constexpr int kBaseDpi = 96;

// A 96-DPI figure at `dpi`: figure x dpi / 96, rounded to the nearest whole
// pixel (halves away from zero, so a figure and its negation stay mirrored).
// At 96 DPI every figure is itself.
constexpr int atDpi(int figure, int dpi) {
    const long long product = static_cast<long long>(figure) * dpi;
    const long long half = kBaseDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kBaseDpi : -((-product + half) / kBaseDpi));
}

// A figure measured at `dpi` given back at 96 DPI, rounded like atDpi: for
// every DPI of 96 and more it undoes atDpi exactly, so what was placed from
// 96-DPI figures can be placed again at another DPI from where it lies.
constexpr int at96(int pixels, int dpi) {
    if (dpi <= 0) return pixels;
    const long long product = static_cast<long long>(pixels) * kBaseDpi;
    const long long half = dpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / dpi : -((-product + half) / dpi));
}

// A count of whole pixels at `dpi` (a line's width, a pixel font's scale):
// scaled and rounded like any figure, but never below one, so a hairline
// stays visible and a pixel font stays unblurred.
constexpr int wholePixelsAtDpi(int count, int dpi) {
    const int scaled = atDpi(count, dpi);
    return count > 0 && scaled < 1 ? 1 : scaled;
}

// A 96-DPI rectangle at `dpi`. Its edges are scaled, not its size, so
// rectangles that touch at 96 DPI touch at every DPI and a rectangle inside
// another stays inside it.
struct Box {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Box&) const = default;
};
constexpr Box boxAtDpi(const Box& box, int dpi) {
    const int left = atDpi(box.left, dpi), top = atDpi(box.top, dpi);
    return {left, top, atDpi(box.left + box.width, dpi) - left, atDpi(box.top + box.height, dpi) - top};
}

// A rectangle laid out at `from` DPI, at `to` DPI: its edges given back at
// 96 DPI and scaled again, as boxAtDpi would have placed it.
constexpr Box boxMovedToDpi(const Box& box, int from, int to) {
    const int left = at96(box.left, from), top = at96(box.top, from);
    return boxAtDpi({left, top, at96(box.left + box.width, from) - left, at96(box.top + box.height, from) - top}, to);
}

}  // namespace editor
