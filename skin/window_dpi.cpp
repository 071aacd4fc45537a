#include "skin/window_dpi.h"

#include <map>

namespace skin {

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

// Looked up once: older systems have no GetDpiForWindow.
GetDpiForWindowFunction getDpiForWindow() {
    static const GetDpiForWindowFunction function = [] {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        FARPROC found = user32 ? GetProcAddress(user32, "GetDpiForWindow") : nullptr;
        // Through the generic function type: the compiler accepts that cast.
        return reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void (*)()>(found));
    }();
    return function;
}

// The top-level windows told a DPI of their own; empty (and never looked
// into) until the first move to a screen of another DPI.
std::map<HWND, int>& toldDpis() {
    static std::map<HWND, int> told;
    return told;
}

}  // namespace

void noteDpiChange(HWND topLevel, int dpi) {
    if (dpi > 0) {
        toldDpis()[topLevel] = dpi;
    } else {
        toldDpis().erase(topLevel);
    }
}

int systemDpi() {
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        const int read = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
        if (screen) ReleaseDC(nullptr, screen);
        return read > 0 ? read : editor::kBaseDpi;
    }();
    return dpi;
}

int windowDpi(HWND hwnd) {
    if (!toldDpis().empty() && hwnd) {
        const auto told = toldDpis().find(GetAncestor(hwnd, GA_ROOT));
        if (told != toldDpis().end()) return told->second;
    }
    if (GetDpiForWindowFunction function = getDpiForWindow(); function && hwnd) {
        if (const UINT dpi = function(hwnd)) return static_cast<int>(dpi);
    }
    return systemDpi();
}

}  // namespace skin
