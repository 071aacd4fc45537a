// Where a window lies, as the tests read it.
#pragma once

#include <windows.h>

// The window's rectangle on the screen.
inline RECT windowRect(HWND hwnd) {
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    return rc;
}

// A control's rectangle in its parent's client coordinates.
inline RECT rectInParent(HWND control) {
    RECT rc = windowRect(control);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}
