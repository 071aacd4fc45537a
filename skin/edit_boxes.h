// Edit boxes: the skin draws the border and, with the veil on, the veiled
// background of the text area; text, caret and scroll bars stay the control's.
#pragma once

#include <windows.h>

namespace skin {

class SkinEngine;

// Edit boxes, combo boxes and the edit parts of combo boxes under `parent`.
void hookEditsAndCombos(SkinEngine& engine, int windowIndex, HWND parent);
// Registers one edit box (subclassed, properties set).
void registerEdit(int windowIndex, HWND control);
// The border on the control's whole-window DC.
void PaintEditBorder(HWND control, bool focused, bool hot);

// The colour of a marked box's border: a value in it will not work.
inline constexpr COLORREF kWarningColour = RGB(230, 30, 30);
// Marks an edit box (its border two pixels wide in kWarningColour, whatever
// its state) or takes the mark away; the border is drawn again at once.
void SetControlWarning(HWND control, bool warning);
bool HasControlWarning(HWND control);

}  // namespace skin
