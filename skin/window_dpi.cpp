/*
 * Works out the DPI a window is drawn at in three steps. First comes a DPI recorded for its
 * top-level window, then the per-window DPI from a replaceable reader, then the screen's DPI read
 * once. The default reader uses GetDpiForWindow found at run time, and answers 0 when it is absent
 * or fails.
 */
#include "skin/window_dpi.h"

#include <map>

namespace skin {

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

// Looked up once: older systems have no GetDpiForWindow.
GetDpiForWindowFunction getDpiForWindow() {
    // The lambda runs once; the pointer is null when user32 lacks the function.
    static const GetDpiForWindowFunction function = [] {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        FARPROC found = user32 ? GetProcAddress(user32, "GetDpiForWindow") : nullptr;
        // Through the generic function type: the compiler accepts that cast.
        return reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void (*)()>(found));
    }();
    return function;
}

int systemDpiForWindow(HWND hwnd) {
    // A null hwnd or a 0 from the system gives 0, which windowDpi takes as "not known".
    if (GetDpiForWindowFunction function = getDpiForWindow(); function && hwnd) {
        if (const UINT dpi = function(hwnd)) return static_cast<int>(dpi);
    }
    return 0;
}

SystemDpiReader& systemDpiReader() {
    static SystemDpiReader reader = systemDpiForWindow;
    return reader;
}

// The top-level windows' layout DPIs.
std::map<HWND, int>& layoutDpis() {
    static std::map<HWND, int> recorded;
    return recorded;
}

}  // namespace

void recordLayoutDpi(HWND topLevel, int dpi) {
    if (dpi > 0) {
        layoutDpis()[topLevel] = dpi;
    } else {
        layoutDpis().erase(topLevel);
    }
}

int recordedLayoutDpi(HWND topLevel) {
    const auto found = layoutDpis().find(topLevel);
    return found != layoutDpis().end() ? found->second : 0;
}

void readSystemDpiWith(SystemDpiReader reader) { systemDpiReader() = reader ? reader : systemDpiForWindow; }

int systemDpi() {
    // Read on the first call and kept, so later changes are not seen; with no answer, kBaseDpi is
    // used.
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        const int read = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
        if (screen) ReleaseDC(nullptr, screen);
        return read > 0 ? read : editor::kBaseDpi;
    }();
    return dpi;
}

int windowDpi(HWND hwnd) {
    if (!hwnd) return systemDpi();
    // The ancestor lookup is skipped while no window has recorded a DPI.
    if (!layoutDpis().empty()) {
        // GA_ROOT gives the top-level window the records are keyed by.
        if (const int recorded = recordedLayoutDpi(GetAncestor(hwnd, GA_ROOT))) return recorded;
    }
    if (const int dpi = systemDpiReader()(hwnd)) return dpi;
    return systemDpi();
}

}  // namespace skin
