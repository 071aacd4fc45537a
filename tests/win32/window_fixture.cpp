/*
 * Gives each test a freshly created editor window, drives it with window messages and reads
 * results back from the controls' text and check state. Each action ends in pumpMessages, so
 * whatever it set off is handled before the test reads anything. TearDown pumps after destroying
 * the window, so its last messages don't reach the next test.
 */
#include "tests/win32/window_fixture.h"

#include "ui/kit/win_text.h"
#include "ui/shell/application.h"

using namespace ui;

void pumpMessages(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) processMessage(msg);
        // With zero milliseconds the pending messages are drained once and nothing waits.
        // Otherwise it waits up to 10 ms for input between drains, and the unsigned subtraction
        // keeps working across a GetTickCount wrap.
        if (milliseconds) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (GetTickCount() - start < milliseconds);
}

void EditorWindowTest::SetUp() {
    window_ = EditorWindow::create(GetModuleHandleW(nullptr), options_);
    ASSERT_TRUE(window_);
    SetForegroundWindow(window_->hwnd());
    pumpMessages();
}

void EditorWindowTest::TearDown() {
    window_.reset();
    pumpMessages();
}

HWND EditorWindowTest::control(std::string_view name) const {
    HWND hwnd = window_->control(name);
    EXPECT_TRUE(hwnd) << name;
    return hwnd;
}

std::string EditorWindowTest::text(std::string_view name) const { return windowText(control(name)); }

std::string EditorWindowTest::output() const { return text("编辑框1"); }

std::vector<std::string> EditorWindowTest::outputLines() const {
    std::vector<std::string> lines;
    const std::string all = output();
    size_t from = 0;
    // For "a\r\nb\r\n" this gives {"a", "b"}, and from ends at 6, the size. For "a\r\nb" the "b"
    // is dropped and from stays at 3, so the check below fails.
    for (size_t at; (at = all.find("\r\n", from)) != std::string::npos; from = at + 2) {
        lines.push_back(all.substr(from, at - from));
    }
    EXPECT_EQ(from, all.size()) << "the last line must end in CR LF";
    return lines;
}

void EditorWindowTest::typeChar(HWND target, wchar_t ch) { SendMessageW(target, WM_CHAR, ch, 1); }

void EditorWindowTest::type(std::string_view name, std::string_view utf8) {
    HWND target = control(name);
    SetFocus(target);
    // The caret goes to the end, so the typed text is appended.
    SendMessageW(target, EM_SETSEL, GetWindowTextLengthW(target), GetWindowTextLengthW(target));
    for (wchar_t ch : wide(utf8)) typeChar(target, ch);
    pumpMessages();
}

void EditorWindowTest::setText(std::string_view name, std::string_view utf8) {
    // What a paste over the whole text does.
    HWND target = control(name);
    SendMessageW(target, EM_SETSEL, 0, -1);
    SendMessageW(target, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide(utf8).c_str()));
    pumpMessages();
}

void EditorWindowTest::click(std::string_view name) {
    HWND target = control(name);
    RECT rc;
    GetClientRect(target, &rc);
    const LPARAM at = MAKELPARAM(rc.right / 2, rc.bottom / 2);
    SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(target, WM_LBUTTONUP, 0, at);
    pumpMessages();
}

void EditorWindowTest::pressKey(HWND target, UINT virtualKey) {
    SendMessageW(target, WM_KEYDOWN, virtualKey, 1);
    // Sent straight to the window procedure, these keys skip the message loop, unlike postKey's.
    SendMessageW(target, WM_KEYUP, virtualKey, 0xC0000001);
    pumpMessages();
}

void EditorWindowTest::postKey(HWND target, UINT virtualKey) {
    PostMessageW(target, WM_KEYDOWN, virtualKey, 1);
    PostMessageW(target, WM_KEYUP, virtualKey, 0xC0000001);
    pumpMessages();
}

void EditorWindowTest::leave(std::string_view name) {
    // Focusing the control first makes the move to the output box take focus from it even when it
    // lacked focus.
    SetFocus(control(name));
    SetFocus(control("编辑框1"));
    pumpMessages();
}

bool EditorWindowTest::isChecked(std::string_view name) const {
    return SendMessageW(control(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
}
