// A top-level window of the program moved to a screen of another DPI
// (WM_DPICHANGED): the one way every window of the program follows it. The
// old DPI is the one the window recorded when it last laid itself out (the
// system already tells the new one while the message is handled); the window
// lays itself out from that DPI to the new one, takes the rectangle the
// system suggests (kept on a screen), records the new DPI and is drawn once,
// laid out, with its skin caption at the new DPI.
#pragma once

#include <windows.h>

#include <functional>

namespace ui {

// Places the window's contents again, from the DPI they were laid out at to
// the new one; called before the window takes its new rectangle.
using DpiRelayout = std::function<void(int from, int to)>;

// The window's WM_DPICHANGED. False when there is nothing to follow: no
// rectangle, a DPI of 0 or beyond any screen's, or the DPI it is laid out at.
bool followDpiChange(HWND window, WPARAM wParam, LPARAM lParam, const DpiRelayout& relayout);

// The rectangle a window takes on a screen of `to` DPI: the suggested one
// when it has a size and lies on a screen; else the window's size moved from
// `from` to `to`, on the screen nearest to the suggestion.
RECT placeForDpi(HWND window, const RECT& suggested, int from, int to);

}  // namespace ui
