/*
 * Waits on a helper thread for a visible window of a given class in this process and acts on it
 * once, and reads and confirms message boxes. The constructor starts the helper, which polls every
 * 10 ms for up to 15 seconds and hands the first match to the action. finish(), also run by the
 * destructor, joins the helper before reading acted_, so the flag is only read once the thread is
 * done.
 */
#include "tests/win32/modal_watch.h"

#include "ui/kit/win_text.h"

using namespace ui;

namespace {

// Carries the sought class into the enumeration and the first match back out; found stays null
// when nothing matches.
struct Search {
    const wchar_t* windowClass;
    HWND found = nullptr;
};

// Returning FALSE stops EnumWindows at the first match; TRUE goes on to the next window.
BOOL CALLBACK findVisible(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    wchar_t name[64] = {};
    // A class name longer than 63 characters is cut short, so it never equals a longer sought
    // name.
    GetClassNameW(hwnd, name, 64);
    if (process == GetCurrentProcessId() && IsWindowVisible(hwnd) && std::wstring_view(name) == search->windowClass) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Long enough for any machine; only a window that never opens waits it out.
constexpr DWORD kGiveUpAfterMs = 15000;

}  // namespace

ModalWatch::ModalWatch(const wchar_t* windowClass, std::function<void(HWND)> act)
    : helper_([this, windowClass, act = std::move(act)] {
          const DWORD start = GetTickCount();
          // Unsigned subtraction keeps the elapsed time right across a GetTickCount wraparound.
          while (GetTickCount() - start < kGiveUpAfterMs) {
              Search search{windowClass};
              EnumWindows(findVisible, reinterpret_cast<LPARAM>(&search));
              if (search.found) {
                  act(search.found);
                  acted_ = true;
                  return;
              }
              Sleep(10);
          }
      }) {}

ModalWatch::~ModalWatch() { finish(); }

bool ModalWatch::finish() {
    // A second call finds the thread no longer joinable and only returns the flag.
    if (helper_.joinable()) helper_.join();
    return acted_;
}

MessageBoxSeen readTexts(HWND box) {
    MessageBoxSeen seen;
    seen.caption = windowText(box);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        // Only Static children hold the message and the icon; buttons and other children are
        // skipped.
        if (_wcsicmp(name, L"Static") != 0) continue;
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            seen.hasIcon = true;
        } else if (GetWindowTextLengthW(child) > 0) {
            seen.texts.push_back(windowText(child));
        }
    }
    return seen;
}

MessageBoxSeen readAndConfirm(HWND box) {
    const MessageBoxSeen seen = readTexts(box);
    // Posted rather than sent, so this returns at once and the box closes later in its own loop,
    // after the texts were read.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    return seen;
}
