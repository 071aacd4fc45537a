#include "ui/shell/dpi_change.h"

#include <algorithm>

#include "skin/window_dpi.h"

namespace ui {

namespace {

// The DPIs of screens that exist: 50 % to 1000 %. A DPI outside is a
// message no system sends.
constexpr int kLowestDpi = 48;
constexpr int kHighestDpi = 960;

}  // namespace

RECT placeForDpi(HWND window, const RECT& suggested, int from, int to) {
    RECT place = suggested;
    if (place.right <= place.left || place.bottom <= place.top) {
        RECT now{};
        GetWindowRect(window, &now);
        const editor::Box size = editor::boxMovedToDpi({0, 0, now.right - now.left, now.bottom - now.top}, from, to);
        place = {now.left, now.top, now.left + size.width, now.top + size.height};
    }
    // Off every screen: onto the nearest one's work area, its top left corner
    // first (the caption is what moves the window).
    if (!MonitorFromRect(&place, MONITOR_DEFAULTTONULL)) {
        MONITORINFO monitor{sizeof(monitor)};
        GetMonitorInfoW(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& area = monitor.rcWork;
        const LONG width = place.right - place.left, height = place.bottom - place.top;
        const LONG left = std::max(area.left, std::min(place.left, area.right - width));
        const LONG top = std::max(area.top, std::min(place.top, area.bottom - height));
        place = {left, top, left + width, top + height};
    }
    return place;
}

bool followDpiChange(HWND window, WPARAM wParam, LPARAM lParam, const DpiRelayout& relayout) {
    const int to = LOWORD(wParam);
    if (!lParam || !window || to < kLowestDpi || to > kHighestDpi) return false;
    const int recorded = skin::recordedLayoutDpi(window);
    const int from = recorded ? recorded : skin::windowDpi(window);
    if (to == from) return false;
    const RECT place = placeForDpi(window, *reinterpret_cast<const RECT*>(lParam), from, to);
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    skin::recordLayoutDpi(window, to);
    relayout(from, to);
    // The skin lays its caption out again when the window's place changes.
    SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return true;
}

}  // namespace ui
