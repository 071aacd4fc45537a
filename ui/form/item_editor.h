// ui/form/ — the item's form: the handlers of its fields and power lists,
// what may be typed where, the warnings on values the plug-in refuses, and
// moving through the form by keyboard. Calls the window (ui/shell/) it
// serves, ui/kit/, editor/, layout/ and skin/.
//
// The item editor's handlers over the main window's controls.
#pragma once

#include "editor/item_form.h"

namespace ui {

class EditorWindow;

// Reads the form's controls as they are at this moment.
editor::ItemForm readItemForm(const EditorWindow& window);

// Empties the output box and appends every command line again, one change
// (one history entry) per line.
void refreshOutput(EditorWindow& window);

// Puts the window back to its fixed size; the position stays.
void sizeGuard(EditorWindow& window);

}  // namespace ui
