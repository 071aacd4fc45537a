// The progress window of long work (a delivery to servers, a long read or
// save of an item file): a tool window in the skin's look, owned by the
// main window, with a line of text, a bar below it and 取消.
#pragma once

#include <windows.h>

#include <string_view>

namespace ui {

struct ProgressWindowSpec {
    const wchar_t* className = nullptr;  // registered here, with `proc`
    WNDPROC proc = nullptr;              // gets 取消 as WM_COMMAND IDCANCEL (Enter and Esc press it)
    std::string_view title;              // UTF-8
    std::string_view text;               // the line above the bar
    int textId = 0;
    int barId = 0;
    int steps = 100;  // the bar's range, from 0
};

// The window, shown, the keyboard on 取消; nullptr on failure.
HWND showProgressWindow(HWND owner, const ProgressWindowSpec& spec);

}  // namespace ui
