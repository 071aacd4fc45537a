/*
 * Builds and shows the progress window. It registers the class, creates the owned tool window,
 * then places the text line, the bar and the default cancel button from the content origin. It
 * returns nullptr if either of the first two steps fails, before any control is added.
 */
#include "ui/kit/progress_window.h"

#include <commctrl.h>

#include "ui/kit/form_controls.h"
#include "ui/shell/tool_window.h"

namespace ui {

HWND showProgressWindow(HWND owner, const ProgressWindowSpec& spec) {
    if (!registerWindowClass(spec.className, spec.proc)) return nullptr;
    constexpr int kWidth = 400;
    constexpr int kHeight = 96;
    HWND hwnd = createToolWindow(owner, {.className = spec.className,
                                         .title = spec.title,
                                         .contentWidth = kWidth,
                                         .contentHeight = kHeight,
                                         .defaultButton = IDCANCEL});
    if (!hwnd) return nullptr;
    const POINT at = contentOrigin();
    addControl(hwnd, L"STATIC", spec.text, SS_LEFT, {at.x, at.y, at.x + kWidth, at.y + 20}, spec.textId);
    HWND bar = addControl(hwnd, PROGRESS_CLASSW, "", 0, {at.x, at.y + 28, at.x + kWidth, at.y + 48}, spec.barId);
    // The bar's range runs from 0 to spec.steps. PBM_SETRANGE32 takes the low end in wParam and
    // the high end in lParam.
    SendMessageW(bar, PBM_SETRANGE32, 0, spec.steps);
    // A 90×26 button in the content's bottom-right corner: with 400×96 it spans x 310–400 and y
    // 70–96 from the origin.
    HWND cancel = addControl(hwnd, L"BUTTON", "取消", WS_TABSTOP | BS_DEFPUSHBUTTON,
                             {at.x + kWidth - 90, at.y + kHeight - 26, at.x + kWidth, at.y + kHeight}, IDCANCEL);
    showToolWindow(hwnd, cancel);
    return hwnd;
}

}  // namespace ui
