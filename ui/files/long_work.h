// Work on item files that may take long (reading, parsing, writing a file
// of megabytes): the wait cursor while it runs, and past about a second a
// progress window in the skin's look whose 取消 gives the work up. The work
// runs on a thread of its own, so the window goes on painting; the owner
// takes no input meanwhile.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace ui {

// The wait cursor over the program's windows while it lives (work on the
// window's own thread: filling the form).
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

// Runs `work` on a thread while the window's messages go on; `what` names it
// in the progress window ("正在读取文件…"). False when the user cancelled:
// the work then ends unseen, and what it makes is dropped.
bool runInBackground(HWND owner, std::string_view what, std::function<void()> work);

// runInBackground for work with a result; nullopt when cancelled.
template <typename Result>
std::optional<Result> runLongWork(HWND owner, std::string_view what, std::function<Result()> work) {
    auto result = std::make_shared<std::optional<Result>>();
    if (!runInBackground(owner, what, [result, work = std::move(work)] { *result = work(); })) return std::nullopt;
    return std::move(*result);
}

// How long work runs before the progress window shows (milliseconds); tests
// set it to 0 to see the window at once, and may hold the work back.
void setProgressDelayForTesting(unsigned milliseconds);
// While set, work waits before it starts until the hold is released.
void holdWorkForTesting(bool hold);
// The progress window while one is shown, else nullptr, and its line of text.
HWND longWorkProgressWindow();
inline constexpr int kLongWorkTextId = 101;

}  // namespace ui
