// Tab and Shift+Tab in the main window: the keyboard moves through the form
// in reading order (layout/tab_order.h), past hidden and disabled controls.
// The output box keeps Tab for itself; Ctrl+Tab leaves it. Ctrl+A in the
// edit boxes of every window.
#pragma once

#include <windows.h>

namespace ui {

// Handles the message when it is Tab in the main window; true when it did.
bool moveFocusOnTab(const MSG& msg);

// Ctrl+A in an edit box of any of the program's windows selects all its
// text (one-line and multi-line boxes alike); true when it did, for the key
// and for the Ctrl+A character it would bring.
bool selectAllOnCtrlA(const MSG& msg);

}  // namespace ui
