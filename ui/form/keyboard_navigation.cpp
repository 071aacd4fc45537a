/*
 * Keyboard hooks for messages on their way to the main window. Ctrl+A selects all text in the
 * focused edit box. Tab and Shift+Tab cycle the focus through editor::mainTabOrder and skip
 * controls that are hidden or disabled. Each function returns true when it has consumed the
 * message.
 */
#include "ui/form/keyboard_navigation.h"

#include <algorithm>

#include "layout/control_names.h"
#include "layout/tab_order.h"
#include "ui/shell/editor_window.h"

namespace ui {

namespace {

// The high bit of GetKeyState means the key was down when the current message was generated.
bool keyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The form control that holds `focus` (a combo box for its edit part).
std::string_view controlHolding(const EditorWindow& window, HWND focus) {
    // Walks up the parents until it finds a named control or reaches the top window, so the edit
    // part of a combo maps to the combo's name.
    for (HWND h = focus; h && h != window.hwnd(); h = GetParent(h)) {
        const std::string_view name = window.nameOf(h);
        if (!name.empty()) return name;
    }
    return {};
}

bool takesKeyboardNow(HWND control) { return control && IsWindowVisible(control) && IsWindowEnabled(control); }

void focusControl(HWND control) {
    SetFocus(control);
    // As in a dialog: the text of a one-line box is selected on arrival.
    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    // Multi-line boxes keep their caret where it was.
    if (lstrcmpiW(className, L"Edit") == 0 && !(GetWindowLongW(control, GWL_STYLE) & ES_MULTILINE)) {
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
}

bool isEditBox(HWND hwnd) {
    wchar_t className[16] = {};
    return hwnd && GetClassNameW(hwnd, className, 16) && lstrcmpiW(className, L"Edit") == 0;
}

}  // namespace

bool selectAllOnCtrlA(const MSG& msg) {
    if (!isEditBox(msg.hwnd) || msg.hwnd != GetFocus()) return false;
    // The WM_CHAR of value 1 that follows Ctrl+A is consumed, because the WM_KEYDOWN has already
    // selected the text.
    if (msg.message == WM_CHAR) return msg.wParam == 1;  // the Ctrl+A character: its key has acted
    if (msg.message != WM_KEYDOWN || msg.wParam != 'A' || !keyDown(VK_CONTROL) || keyDown(VK_MENU) ||
        keyDown(VK_SHIFT)) {
        return false;
    }
    SendMessageW(msg.hwnd, EM_SETSEL, 0, -1);
    return true;
}

bool moveFocusOnTab(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || keyDown(VK_MENU)) return false;
    EditorWindow* window = EditorWindow::fromHandle(GetAncestor(msg.hwnd, GA_ROOT));
    if (!window) return false;
    const std::string_view current = controlHolding(*window, GetFocus());
    // In the output box a plain Tab is left to the box; only Ctrl+Tab moves the focus out.
    if (current == editor::kOutputBox && !keyDown(VK_CONTROL)) return false;
    const auto order = editor::mainTabOrder();
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    // An empty order still consumes the Tab.
    if (count == 0) return true;
    const auto found = std::find(order.begin(), order.end(), current);
    const bool backwards = keyDown(VK_SHIFT);
    // From nowhere, Tab starts at the first control and Shift+Tab at the last.
    std::ptrdiff_t at = found == order.end() ? (backwards ? count : -1) : found - order.begin();
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        // Backwards adds count-1, which steps back by one. With count 5 and at 2, forward gives 3
        // and backward gives (2+4)%5 = 1. From nowhere, forward starts at -1 and gives 0; backward
        // starts at 5 and gives 4, the last control.
        at = (at + (backwards ? count - 1 : 1)) % count;
        HWND next = window->control(order[static_cast<size_t>(at)]);
        if (takesKeyboardNow(next)) {
            focusControl(next);
            return true;
        }
    }
    // When no control can take the keyboard, the Tab is still consumed and the focus stays where
    // it was.
    return true;
}

}  // namespace ui
