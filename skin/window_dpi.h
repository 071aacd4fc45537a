// The DPI a window is drawn at, read from the system: the one place that
// asks. Every figure given for 96 DPI is scaled from it (editor/dpi_scale.h).
#pragma once

#include <windows.h>

#include "editor/dpi_scale.h"

namespace skin {

// The DPI of the screen the window is on: what its top-level window was
// last told by WM_DPICHANGED, else what the system tells (per monitor from
// Windows 10 1607), else the system's DPI.
int windowDpi(HWND hwnd);
// A top-level window's WM_DPICHANGED: its windows are drawn at `dpi` from
// now on (0 forgets the window, when it goes).
void noteDpiChange(HWND topLevel, int dpi);
// The system's DPI: what a new window starts at before it knows its screen.
int systemDpi();
// A 96-DPI figure at the window's DPI.
inline int scaledFor(HWND hwnd, int figure) { return editor::atDpi(figure, windowDpi(hwnd)); }

}  // namespace skin
