// The output box's history in the real window, driven by real key presses.
#include "tests/win32/window_fixture.h"
#include "ui/kit/win_text.h"

using namespace ui;

namespace {

// Presses the keys down in order and releases them in reverse, as a user
// holding a chord would, through the system's input queue.
void pressChord(std::initializer_list<BYTE> keys) {
    for (BYTE key : keys) keybd_event(key, 0, 0, 0);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) keybd_event(*key, 0, KEYEVENTF_KEYUP, 0);
    // Lets the window handle the queued key events before the caller checks the box.
    pumpMessages(60);
}

}  // namespace

class OutputHistoryTest : public EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        // keybd_event input goes to the focus of the foreground window, so the window must be in
        // front with the output box focused.
        SetForegroundWindow(window_->hwnd());
        SetFocus(control("编辑框1"));
        pumpMessages(50);
    }
    const output::OutputHistory& history() const { return window_->history(); }
    std::vector<std::string> entries() const {
        std::vector<std::string> all;
        // Copies the entries from index 0 to size-1, so a test can compare the whole history at
        // once.
        for (int i = 0; i < static_cast<int>(history().size()); ++i) all.push_back(history().entry(i));
        return all;
    }
};

TEST_F(OutputHistoryTest, CompositionRecordsEveryPrefix) {
    type("编辑框2", "x");
    const std::string l1 = "/rpgitem x remove\r\n", l2 = "/rpgitem x create\r\n", l3 = "/rpgitem x give\r\n";
    // The first keystroke's composition: the empty text and each longer prefix.
    EXPECT_EQ(entries(), (std::vector<std::string>{"", l1, l1 + l2, l1 + l2 + l3}));
    // The cursor indexes the shown entry: with four entries, 3 is the newest.
    EXPECT_EQ(history().cursor(), 3);
}

// From cursor 3, three Ctrl+X reach entry 0, the empty text; three Ctrl+Y bring the cursor back to
// 3.
TEST_F(OutputHistoryTest, CtrlXStepsBackAndCtrlYForward) {
    type("编辑框2", "x");
    const std::string full = output();
    // Typing left the focus in 编辑框2; the chords must reach the output box.
    SetFocus(control("编辑框1"));
    pressChord({VK_CONTROL, 'X'});
    EXPECT_EQ(output(), "/rpgitem x remove\r\n/rpgitem x create\r\n");
    EXPECT_EQ(history().cursor(), 2);
    EXPECT_EQ(history().size(), 4u) << "a restore records nothing";
    pressChord({VK_CONTROL, 'X'});
    pressChord({VK_CONTROL, 'X'});
    EXPECT_EQ(output(), "");
    pressChord({VK_CONTROL, 'Y'});
    EXPECT_EQ(output(), "/rpgitem x remove\r\n");
    pressChord({VK_CONTROL, 'Y'});
    EXPECT_EQ(output(), "/rpgitem x remove\r\n/rpgitem x create\r\n");
    pressChord({VK_CONTROL, 'Y'});
    EXPECT_EQ(output(), full) << "every undone state comes back";
    // A Ctrl+Y at the newest entry leaves the text and the cursor as they are.
    pressChord({VK_CONTROL, 'Y'});
    EXPECT_EQ(output(), full);
    EXPECT_EQ(history().cursor(), 3);
}

TEST_F(OutputHistoryTest, EachStepShowsThePlaceOfTheChange) {
    HWND box = control("编辑框1");
    std::string before;
    for (int i = 0; i < 80; ++i) before += "/rpgitem x description desc add line " + std::to_string(i) + "\r\n";
    std::string after = before;
    after.replace(after.find("line 50\r\n"), 9, "changed\r\n");
    setText("编辑框1", before);
    setText("编辑框1", after);
    const auto placeOfChange = [box](const char* step) {
        DWORD start = 0, end = 0;
        SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, end) << step << ": nothing selected";
        EXPECT_EQ(SendMessageW(box, EM_LINEFROMCHAR, start, 0), 50) << step << ": the caret on the changed line";
        EXPECT_EQ(SendMessageW(box, EM_LINEINDEX, 50, 0), static_cast<LRESULT>(start)) << step << ": at its start";
        const auto first = SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0);
        EXPECT_LE(first, 50) << step;
        EXPECT_GT(first, 30) << step << ": scrolled to it, not left at the top";
    };
    SendMessageW(box, EM_SETSEL, 0, 0);
    SendMessageW(box, EM_SCROLLCARET, 0, 0);
    pressChord({VK_CONTROL, 'X'});
    ASSERT_EQ(output(), before);
    placeOfChange("Ctrl+X");
    SendMessageW(box, EM_SETSEL, 0, 0);
    SendMessageW(box, EM_SCROLLCARET, 0, 0);
    pressChord({VK_CONTROL, 'Y'});
    ASSERT_EQ(output(), after);
    placeOfChange("Ctrl+Y");
}

// Ctrl+Shift+X and Ctrl+Alt+Y must neither restore nor type; only the plain X adds a character, a
// lowercase x since Shift is up.
TEST_F(OutputHistoryTest, OtherModifiersChangeNothing) {
    type("编辑框2", "x");
    SetFocus(control("编辑框1"));
    const std::string before = output();
    const auto entriesBefore = entries();
    pressChord({VK_CONTROL, VK_SHIFT, 'X'});
    pressChord({VK_CONTROL, VK_MENU, 'Y'});
    pressChord({'X'});  // a plain X is typed at the caret like any letter
    EXPECT_EQ(output(), before + "x");
    EXPECT_EQ(history().size(), entriesBefore.size() + 1);
    // The last entry from before still holds the old text, so the chords changed no entry.
    EXPECT_EQ(history().entry(static_cast<int>(entriesBefore.size()) - 1), before);
}

// One Ctrl+X moves the cursor to 2; the hand edit then takes entry 3's place, so the size stays 4
// and the undone state is gone.
TEST_F(OutputHistoryTest, HandEditAfterUndoDropsLaterEntries) {
    type("编辑框2", "x");
    SetFocus(control("编辑框1"));
    pressChord({VK_CONTROL, 'X'});
    const std::string restored = output();
    type("编辑框1", "!");
    EXPECT_EQ(output(), restored + "!");
    EXPECT_EQ(history().size(), 4u);
    EXPECT_EQ(history().entry(3), restored + "!");
    EXPECT_EQ(history().cursor(), 3);
    pressChord({VK_CONTROL, 'Y'});
    EXPECT_EQ(output(), restored + "!") << "nothing after the edit to redo";
}

// Typing "ab" leaves entries for "a" and "ab"; the first Ctrl+X restores "a" at cursor 0. With no
// earlier entry, the next Ctrl+X is left to the box's own cut, and that edit replaces the later
// entry with "".
TEST_F(OutputHistoryTest, CtrlXCutsTheSelectionWhenThereIsNothingToRestore) {
    type("编辑框1", "ab");
    pressChord({VK_CONTROL, 'X'});
    EXPECT_EQ(output(), "a");
    ASSERT_EQ(history().cursor(), 0);
    SendMessageW(control("编辑框1"), EM_SETSEL, 0, -1);
    pressChord({VK_CONTROL, 'X'});
    EXPECT_EQ(output(), "") << "the box's own Ctrl+X cut the selection";
    EXPECT_EQ(entries(), (std::vector<std::string>{"a", ""}));
}

// A restore drops the whole-text selection, so Ctrl+X only steps back and cuts nothing.
TEST_F(OutputHistoryTest, RestoreClearsTheSelectionSoCtrlXCutsNothing) {
    type("编辑框2", "x");
    SetFocus(control("编辑框1"));
    SendMessageW(control("编辑框1"), EM_SETSEL, 0, -1);
    pressChord({VK_CONTROL, 'X'});
    EXPECT_EQ(output(), "/rpgitem x remove\r\n/rpgitem x create\r\n");
}

// 按钮6 steps back and 按钮5 forward, as Ctrl+X and Ctrl+Y do.
TEST_F(OutputHistoryTest, HiddenButtonsUndoAndRedo) {
    type("编辑框2", "x");
    SendMessageW(control("按钮6"), BM_CLICK, 0, 0);
    pumpMessages();
    EXPECT_EQ(output(), "/rpgitem x remove\r\n/rpgitem x create\r\n");
    SendMessageW(control("按钮5"), BM_CLICK, 0, 0);
    pumpMessages();
    EXPECT_EQ(output(), "/rpgitem x remove\r\n/rpgitem x create\r\n/rpgitem x give\r\n");
}

// With no entries, both chords do nothing and record nothing.
TEST_F(OutputHistoryTest, EmptyHistoryIgnoresTheKeys) {
    pressChord({VK_CONTROL, 'X'});
    pressChord({VK_CONTROL, 'Y'});
    EXPECT_EQ(output(), "");
    EXPECT_EQ(history().size(), 0u);
}

TEST_F(OutputHistoryTest, TheControlShowsWhatTheHistoryRecorded) {
    type("编辑框2", "sword");
    type("编辑框3", "神剑");
    // After compositions from two fields, the control shows exactly the entry at the cursor.
    EXPECT_EQ(windowText(control("编辑框1")), history().entry(history().cursor()));
    DWORD start = 0, end = 0;
    SendMessageW(control("编辑框1"), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(static_cast<int>(end), GetWindowTextLengthW(control("编辑框1"))) << "caret at the end";
}
