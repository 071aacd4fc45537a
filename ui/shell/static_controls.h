// The layout's own window classes: transparent labels and picture boxes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ui {

inline constexpr wchar_t kLabelClass[] = L"RPGitemTransparentLabel";
inline constexpr wchar_t kPictureClass[] = L"RPGitemPictureBox";

bool registerStaticControlClasses(HINSTANCE instance);

// Text colour of a label (COLORREF); the font comes with WM_SETFONT.
void setLabelColour(HWND label, COLORREF colour);
// The font a label draws its text with: its own, or, where a one-line text
// is wider than the label, the same face narrowed until it fits.
HFONT labelDrawingFont(HWND label);

// A label's text as drawn: an "&" marks the next character as a mnemonic
// and is not drawn ("&&" is one "&"; one at the very end marks nothing).
std::wstring labelShownText(const std::wstring& text);

// The rows a multi-line label draws, wrapped at its width, and the distance
// between their tops: the font's line height, or less, down to its character
// height, where that is what fits the rows into the label.
struct LabelRows {
    std::vector<std::wstring> texts;
    int pitch;
};
LabelRows labelRows(HWND label);

// Shows the RCDATA picture `resourceId` at its natural size at 96 DPI
// (scaled once per DPI with a bicubic filter), decoded when first painted
// or measured. Returns false when the program holds no such
// picture; one that cannot be decoded leaves the box empty.
bool setPictureResource(HWND pictureBox, int resourceId);

// Natural size of the picture a box shows ({0, 0} when it has none).
SIZE pictureSize(HWND pictureBox);

}  // namespace ui
