// Long work on item files in the real window: past the delay a progress
// window in the skin's look, the window's messages going on meanwhile, the
// wait cursor, and a cancel that leaves the form as it was.
#include <windows.h>

#include "tests/win32/files/item_file_fixture.h"
#include "ui/files/item_files.h"
#include "ui/files/long_work.h"
#include "ui/kit/win_text.h"
#include "ui/shell/tool_window.h"

using namespace ui;

namespace {

// What the timer saw while the work was held back.
struct Seen {
    HWND owner = nullptr;
    bool progressShown = false;
    bool progressIsSkinned = false;
    bool ownerDisabled = false;
    bool waitCursor = false;
    int ticks = 0;
    std::string text;
};
Seen* seen = nullptr;

// Runs in the long work's own message loop: the window's messages go on.
void CALLBACK watchAndCancel(HWND, UINT, UINT_PTR timer, DWORD) {
    ++seen->ticks;
    HWND progress = longWorkProgressWindow();
    if (!progress) return;
    KillTimer(nullptr, timer);
    seen->progressShown = IsWindowVisible(progress) != FALSE;
    seen->progressIsSkinned = isToolWindow(progress);
    seen->ownerDisabled = !IsWindowEnabled(seen->owner);
    seen->waitCursor = GetCursor() == LoadCursorW(nullptr, IDC_WAIT);
    seen->text = windowText(GetDlgItem(progress, kLongWorkTextId));
    PostMessageW(progress, WM_COMMAND, IDCANCEL, 0);
}

class LongWorkTest : public ItemFileTest {
protected:
    void TearDown() override {
        holdWorkForTesting(false);
        setProgressDelayForTesting(1000);
        seen = nullptr;
        ItemFileTest::TearDown();
    }

    // Runs `action` with the work held back until the progress window is
    // seen and cancelled.
    template <typename Action>
    Seen cancelled(Action action) {
        Seen watched;
        watched.owner = window_->hwnd();
        seen = &watched;
        setProgressDelayForTesting(300);
        holdWorkForTesting(true);
        SetTimer(nullptr, 0, 50, watchAndCancel);
        action();
        holdWorkForTesting(false);
        return watched;
    }
};

}  // namespace

TEST_F(LongWorkTest, AnOpenCancelledFromItsProgressWindowLeavesTheFormAsItWas) {
    type("编辑框2", "before");
    const FormState before = formState();
    const std::wstring path = files_.file(L"长的物品.ini");
    writeFileBytes(path, "[item]\r\nid=after\r\ndisplay=冰霜\r\n");
    bool opened = true;
    const Seen watched = cancelled([&] { opened = openItemFile(*window_, path); });
    EXPECT_FALSE(opened);
    EXPECT_TRUE(watched.progressShown);
    EXPECT_TRUE(watched.progressIsSkinned) << "drawn in the editor's own look";
    EXPECT_TRUE(watched.ownerDisabled);
    EXPECT_TRUE(watched.waitCursor);
    EXPECT_GE(watched.ticks, 3) << "the window's messages went on while the work ran";
    EXPECT_NE(watched.text.find("长的物品.ini"), std::string::npos) << watched.text;
    EXPECT_EQ(formState(), before);
    EXPECT_TRUE(messages().empty()) << "a cancel is no failure";
    EXPECT_TRUE(IsWindowEnabled(window_->hwnd()));
    EXPECT_EQ(longWorkProgressWindow(), nullptr);
    // Not cancelled, the same file opens.
    EXPECT_TRUE(openItemFile(*window_, path));
    EXPECT_EQ(text("编辑框2"), "after");
}

TEST_F(LongWorkTest, ACancelledImportAndSaveChangeNothing) {
    type("编辑框2", "kept");
    const FormState before = formState();
    const std::wstring commands = files_.file(L"commands.txt");
    writeFileBytes(commands, "/rpgitem other create\n/rpgitem other display 名字\n");
    const Seen importWatched = cancelled([&] { importCommandFile(*window_, commands); });
    EXPECT_TRUE(importWatched.progressShown);
    EXPECT_EQ(formState(), before);

    const std::wstring item = files_.file(L"saved.ini");
    bool saved = true;
    const Seen saveWatched = cancelled([&] { saved = saveItemFile(*window_, item); });
    EXPECT_TRUE(saveWatched.progressShown);
    EXPECT_FALSE(saved);
    Sleep(200);  // the work, released, ends on its own: still nothing is written
    EXPECT_EQ(GetFileAttributesW(item.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(messages().empty());
}

TEST_F(LongWorkTest, WorkQuickerThanTheDelayShowsNoWindow) {
    const std::wstring path = files_.file(L"quick.ini");
    writeFileBytes(path, "[item]\r\nid=quick\r\n");
    Seen watched;
    watched.owner = window_->hwnd();
    seen = &watched;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, watchAndCancel);
    EXPECT_TRUE(openItemFile(*window_, path));
    KillTimer(nullptr, timer);
    EXPECT_FALSE(watched.progressShown);
    EXPECT_EQ(text("编辑框2"), "quick");
}
