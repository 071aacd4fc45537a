// The DPI a window is drawn at: the one place that asks the system, and the
// record of the DPI each top-level window laid itself out at. Every figure
// given for 96 DPI is scaled from it (layout/dpi_scale.h).
#pragma once

#include <windows.h>

#include "layout/dpi_scale.h"

namespace skin {

// The DPI the window is drawn at: the DPI its top-level window recorded when
// it last laid itself out, else what the system tells (per monitor from
// Windows 10 1607), else the system's DPI.
int windowDpi(HWND hwnd);
// A top-level window laid itself out at `dpi` (when created, and again after
// each move to a screen of another DPI); 0 forgets the window, when it goes.
void recordLayoutDpi(HWND topLevel, int dpi);
// The DPI the window last recorded, 0 when it recorded none. While the
// system handles WM_DPICHANGED it already tells the new DPI: the old one is
// this record.
int recordedLayoutDpi(HWND topLevel);
// The system's DPI: what a new window starts at before it knows its screen.
int systemDpi();
// A 96-DPI figure at the window's DPI.
inline int scaledFor(HWND hwnd, int figure) { return editor::atDpi(figure, windowDpi(hwnd)); }

// Where the system's per-window DPI is read (GetDpiForWindow); tests put a
// reader here that answers as Windows does during a move between screens.
// nullptr reads the system again.
using SystemDpiReader = int (*)(HWND);
void readSystemDpiWith(SystemDpiReader reader);

}  // namespace skin
