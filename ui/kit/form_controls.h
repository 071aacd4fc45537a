// The few helpers the program's small windows share (progress, result view,
// servers dialog): the interface font and child controls placed by hand.
#pragma once

#include <windows.h>

#include <string_view>

#include "layout/dpi_scale.h"

namespace ui {

// 微软雅黑 at 12 px at 96 DPI, created once per DPI for the process.
HFONT interfaceFont(int dpi = editor::kBaseDpi);

// A child control with the interface font and the given id. `bounds` are
// 96-DPI figures: the control is placed, and its font made, at the parent's DPI.
HWND addControl(HWND parent, const wchar_t* windowClass, std::string_view text, DWORD style, RECT bounds, int id,
                DWORD exStyle = 0);

// Opens a combo box's list as wide as its longest item (never narrower
// than the box), so that no item is cut. Measured when first needed: when
// the list is about to drop (its CBN_DROPDOWN, handed to
// fitDroppedWidthBeforeDrop) or its width is asked for (CB_GETDROPPEDWIDTH),
// as measuring every item's text at start costs tens of milliseconds.
void fitDroppedWidthWhenNeeded(HWND combo);
// CBN_DROPDOWN from such a combo box: its list measured now if it was not.
void fitDroppedWidthBeforeDrop(HWND combo);

// Registers `wc`'s class once per process, the one place every window class
// of the program is registered: the arrow cursor where `wc` names no cursor.
// True when the class is there (registered now or before); false on failure.
bool registerClassOnce(WNDCLASSEXW wc);

// A small window's class (cursor, dialog-coloured ground, the program's icon).
bool registerWindowClass(const wchar_t* name, WNDPROC proc);

}  // namespace ui
