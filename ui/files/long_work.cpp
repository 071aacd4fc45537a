#include "ui/files/long_work.h"

#include <commctrl.h>

#include <string>
#include <thread>

#include "ui/kit/progress_window.h"
#include "ui/kit/win_text.h"
#include "ui/shell/tool_window.h"

namespace ui {

namespace {

constexpr wchar_t kProgressClass[] = L"RPGitemLongWork";
constexpr int kBarId = 102;
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMilliseconds = 100;
constexpr int kBarSteps = 100;

unsigned progressDelay = 1000;

// Shared by the work's thread and the window: either may end first.
struct Job {
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ~Job() {
        if (done) CloseHandle(done);
    }
};

// Set while work may start (tests hold it back to see the window).
HANDLE workMayStart() {
    static const HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    return event;
}

// The window of the work running now (one at a time: the owner is disabled).
HWND progressWindow = nullptr;
bool cancelled = false;
ULONGLONG startedAt = 0;
std::string shownWhat;

void showElapsed(HWND hwnd) {
    const ULONGLONG seconds = (GetTickCount64() - startedAt) / 1000;
    setWindowText(GetDlgItem(hwnd, kLongWorkTextId), shownWhat + "（已用 " + std::to_string(seconds) + " 秒）");
    // No measure of the work's share is known: the bar walks and starts over.
    HWND bar = GetDlgItem(hwnd, kBarId);
    const auto position = (SendMessageW(bar, PBM_GETPOS, 0, 0) + 4) % (kBarSteps + 1);
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

LRESULT CALLBACK progressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_TIMER:
        if (wParam == kTickTimer) showElapsed(hwnd);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) cancelled = true;
        return 0;
    case WM_CLOSE:
        cancelled = true;
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND createProgressWindow(HWND owner) {
    HWND hwnd = showProgressWindow(owner, {.className = kProgressClass,
                                           .proc = progressProc,
                                           .title = "请稍候",
                                           .text = shownWhat,
                                           .textId = kLongWorkTextId,
                                           .barId = kBarId,
                                           .steps = kBarSteps});
    if (hwnd) SetTimer(hwnd, kTickTimer, kTickMilliseconds, nullptr);
    return hwnd;
}

// The owner's messages while the work runs: painting, the progress window's
// keys and buttons; the owner itself is disabled. False on WM_QUIT (posted
// again for the main loop).
bool pumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (translateToolWindowKeys(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

}  // namespace

WaitCursor::WaitCursor() : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}

WaitCursor::~WaitCursor() { SetCursor(previous_); }

bool runInBackground(HWND owner, std::string_view what, std::function<void()> work) {
    if (progressWindow || startedAt) return false;  // one at a time
    auto job = std::make_shared<Job>();
    if (!job->done) {  // no event to wait for: the work runs here, the window still
        work();
        return true;
    }
    const WaitCursor waitCursor;
    cancelled = false;
    startedAt = GetTickCount64();
    shownWhat = std::string(what);
    std::thread([job, work = std::move(work)] {
        WaitForSingleObject(workMayStart(), INFINITE);
        work();
        SetEvent(job->done);
    }).detach();
    const bool wasEnabled = owner && IsWindowEnabled(owner);
    if (wasEnabled) EnableWindow(owner, FALSE);
    bool quit = false;
    while (!cancelled && !quit) {
        const ULONGLONG elapsed = GetTickCount64() - startedAt;
        const DWORD wait =
            progressWindow || elapsed >= progressDelay ? INFINITE : static_cast<DWORD>(progressDelay - elapsed);
        const DWORD woke = MsgWaitForMultipleObjects(1, &job->done, FALSE, wait, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) break;
        if (!progressWindow && GetTickCount64() - startedAt >= progressDelay) {
            progressWindow = createProgressWindow(owner);
        }
        quit = !pumpMessages();
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    }
    if (wasEnabled) EnableWindow(owner, TRUE);
    if (progressWindow) {
        DestroyWindow(progressWindow);
        progressWindow = nullptr;
        if (owner) SetActiveWindow(owner);
    }
    startedAt = 0;
    const bool finished = !cancelled && !quit;
    cancelled = false;
    return finished;
}

void setProgressDelayForTesting(unsigned milliseconds) { progressDelay = milliseconds; }

void holdWorkForTesting(bool held) {
    if (held) {
        ResetEvent(workMayStart());
    } else {
        SetEvent(workMayStart());
    }
}

HWND longWorkProgressWindow() { return progressWindow; }

}  // namespace ui
