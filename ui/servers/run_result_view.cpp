/*
 * Shows a report in a resizable tool window titled with the local time: a read-only, multiline
 * edit above copy and close buttons. viewProc lays the controls out on each WM_SIZE, copies on the
 * copy button, and destroys the window on the close button or WM_CLOSE.
 */
#include "ui/servers/run_result_view.h"

#include "skin/window_dpi.h"
#include "ui/kit/form_controls.h"
#include "ui/kit/win_text.h"
#include "ui/shell/tool_window.h"

namespace ui {

namespace {

// Sizes before DPI scaling; layOut scales them for the view's screen.
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 26;
constexpr int kGap = 10;

// The buttons sit at the bottom right, close last and copy one gap to its left, and the edit fills
// the rest less one gap: unscaled, in an area from 0 to 640, close spans 550–640 and copy 450–540.
void layOut(HWND view) {
    const RECT area = contentRect(view);
    const int buttonWidth = skin::scaledFor(view, kButtonWidth), buttonHeight = skin::scaledFor(view, kButtonHeight);
    const int gap = skin::scaledFor(view, kGap);
    const int buttonsTop = area.bottom - buttonHeight;
    MoveWindow(GetDlgItem(view, kRunResultTextId), area.left, area.top, area.right - area.left,
               buttonsTop - gap - area.top, TRUE);
    MoveWindow(GetDlgItem(view, kRunResultCopyId), area.right - 2 * buttonWidth - gap, buttonsTop, buttonWidth,
               buttonHeight, TRUE);
    MoveWindow(GetDlgItem(view, IDCANCEL), area.right - buttonWidth, buttonsTop, buttonWidth, buttonHeight, TRUE);
}

void copyAll(HWND view) {
    HWND text = GetDlgItem(view, kRunResultTextId);
    // Selects everything, then WM_COPY copies that selection, so the whole report goes to the
    // clipboard.
    SendMessageW(text, EM_SETSEL, 0, -1);
    SendMessageW(text, WM_COPY, 0, 0);
    SetFocus(text);
}

LRESULT CALLBACK viewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SIZE:
        layOut(hwnd);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kRunResultCopyId) copyAll(hwnd);
        if (LOWORD(wParam) == IDCANCEL) DestroyWindow(hwnd);
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

HWND showRunResult(HWND owner, std::string_view report) {
    if (!registerWindowClass(kRunResultClass, viewProc)) return nullptr;
    SYSTEMTIME now;
    GetLocalTime(&now);
    char title[64];
    // Zero-padded local time, such as 09:05:07, placed in the title.
    wsprintfA(title, "%02u:%02u:%02u", now.wHour, now.wMinute, now.wSecond);
    // 关闭 is the default button: Enter closes the view, as Esc does.
    HWND view = createToolWindow(owner, {.className = kRunResultClass,
                                         .title = "发送到服务器的结果（" + std::string(title) + "）",
                                         .contentWidth = 640,
                                         .contentHeight = 420,
                                         .resizable = true,
                                         .defaultButton = IDCANCEL});
    if (!view) return nullptr;
    // Long lines wrap: no horizontal scrolling.
    HWND text = addControl(view, L"EDIT", "",
                           WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_NOHIDESEL, {},
                           kRunResultTextId, WS_EX_CLIENTEDGE);
    SendMessageW(text, EM_SETLIMITTEXT, 0, 0);  // the longest the system allows
    setWindowText(text, report);
    addControl(view, L"BUTTON", "复制全部", WS_TABSTOP | BS_PUSHBUTTON, {}, kRunResultCopyId);
    addControl(view, L"BUTTON", "关闭", WS_TABSTOP | BS_DEFPUSHBUTTON, {}, IDCANCEL);
    // The controls were added after the window took its size, so they are placed once here; later
    // WM_SIZE messages keep them in place.
    layOut(view);
    showToolWindow(view, text);
    return view;
}

}  // namespace ui
