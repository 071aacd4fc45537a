// The keyboard in the main window: Tab and Shift+Tab through the form in
// reading order, the output box's own Tab, Ctrl+A in every edit box, and the
// keyboard back in its control after a message box.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "layout/layout.h"
#include "tests/win32/modal_watch.h"
#include "tests/win32/window_fixture.h"
#include "ui/kit/information_box.h"

namespace {

// Fixture over the editor window that drives the keyboard through the thread's message queue and
// reports focus by the form's control names, so each test reads as a walk through the form.
class KeyboardTest : public EditorWindowTest {
protected:
    // Tab as the keyboard delivers it, with the modifier keys held.
    void pressTab(bool shift = false, bool ctrl = false) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        // Shift and Ctrl are set in the thread's keyboard state, not in the messages, because code
        // that handles the posted Tab asks GetKeyState for the modifiers; the other keys keep
        // whatever state GetKeyboardState returned.
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
        // Posted rather than sent, so both messages go through the queue that pumpMessages drains,
        // the way real keystrokes arrive. The key-up lParam also sets the previous-state and
        // transition bits of a release. Both go to the window that had focus before pumping.
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0x000F0001);
        PostMessageW(GetFocus(), WM_KEYUP, VK_TAB, 0xC00F0001);
        pumpMessages();
        // Cleared only after pumping, so the modifiers are seen while the Tab is handled and are
        // not still held for the next step or test.
        keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }
    // The form control holding the keyboard (a combo box for its edit part).
    std::string focused() const {
        // Walks from the focused window up its parents, stopping at the main window. The first
        // window nameOf knows gives the answer, so the unnamed edit child of a combo box reports
        // its combo. Focus outside the form, or only unnamed windows, yields "(none)".
        for (HWND h = GetFocus(); h && h != window_->hwnd(); h = GetParent(h)) {
            const std::string_view name = window_->nameOf(h);
            if (!name.empty()) return std::string(name);
        }
        return "(none)";
    }
    void focus(std::string_view name) {
        // Pumping after SetFocus lets the focus messages be handled before the next key is posted.
        SetFocus(control(name));
        pumpMessages();
    }
};

TEST_F(KeyboardTest, TabAndShiftTabFollowTheFormInReadingOrder) {
    struct Step {
        const char* from;
        const char* next;
    };
    // Group by group: the item group top left, the attributes beside it,
    // the potion group at the right; hidden controls (the effect-class box
    // beside the effect box, the arrow-rain boxes) and disabled ones are
    // passed over.
    const Step steps[] = {
        {"编辑框2", "编辑框3"},     {"编辑框6", "编辑框8"},         {"编辑框12", "按钮7"},
        {"选择框4", "组合框_药水"}, {"组合框_药水", "组合框_触发"}, {"编辑框15", "单选框4"},
        {"单选框2", "编辑框17"},    {"单选框3", "编辑框13"},        {"编辑框13", "单选框5"},
        {"按钮3", "编辑框18"},      {"列表框_技能", "组合框_掉落"}, {"编辑框_掉落", "按钮4"},
        {"按钮4", "按钮8"},         {"按钮9", "选择框6"},           {"选择框6", "编辑框2"},
    };
    // Each pair is checked both ways from the same start: Tab must reach `next`, and Shift+Tab
    // from there must come back to `from`. The last pair goes from 选择框6 to 编辑框2, so the order
    // closes into a cycle.
    for (const Step& step : steps) {
        focus(step.from);
        pressTab();
        EXPECT_EQ(focused(), step.next) << "Tab from " << step.from;
        pressTab(true);
        EXPECT_EQ(focused(), step.from) << "Shift+Tab back to " << step.from;
    }
}

TEST_F(KeyboardTest, TabWalksEveryShownControlOnceAndSkipsDisabledOnes) {
    // 编辑框3 is disabled first, so the walk has to skip it. The assertion at the end expects 编辑框4
    // right after 编辑框2.
    EnableWindow(control("编辑框3"), FALSE);
    focus("编辑框2");
    std::vector<std::string> walked{focused()};
    // The bound of 200 steps stops a walk that never returns to its start. The loop breaks as soon
    // as focus is back on the first control, so that control is recorded only once.
    for (int i = 0; i < 200; ++i) {
        // Ctrl+Tab rather than Tab: the output box keeps a plain Tab for itself, as the next test
        // shows, and would stop the walk there.
        pressTab(false, true);
        if (focused() == walked.front()) break;
        walked.push_back(focused());
    }
    // Fails when 200 steps passed without focus coming back to 编辑框2.
    ASSERT_EQ(focused(), walked.front()) << "Tab comes back round to the first control";
    for (const std::string& name : walked) {
        HWND hwnd = control(name);
        EXPECT_TRUE(IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) << name;
        EXPECT_NE(name, "编辑框3");
    }
    std::vector<std::string> sorted = walked;
    std::sort(sorted.begin(), sorted.end());
    // After sorting, equal names sit side by side, and adjacent_find returns end only when no two
    // neighbours match. Any repeat means the walk looped through a control other than the start.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a control visited twice";
    EXPECT_EQ(walked[1], "编辑框4");
    EXPECT_EQ(walked.back(), "选择框6");
}

// Tab enters the output box 编辑框1 from 组合框5. After that, a Tab and a Shift+Tab inside the box leave
// focus where it is, and only Tab with Ctrl held moves on, forward or backward.
TEST_F(KeyboardTest, TheOutputBoxKeepsTabAndCtrlTabLeavesIt) {
    focus("组合框5");
    pressTab();
    EXPECT_EQ(focused(), "编辑框1");
    pressTab();
    pressTab(true);
    EXPECT_EQ(focused(), "编辑框1") << "Tab and Shift+Tab are the output box's own";
    pressTab(false, true);
    EXPECT_EQ(focused(), "组合框_技能") << "Ctrl+Tab goes on in the form's order";
    focus("编辑框1");
    pressTab(true, true);
    EXPECT_EQ(focused(), "组合框5");
}

TEST_F(KeyboardTest, CtrlASelectsAllInEveryEditBox) {
    int boxes = 0;
    for (const editor::Control& spec : editor::controls()) {
        // Only plain edit boxes and editable combo boxes take Ctrl+A. For a combo box, its first
        // child window is the edit part that holds the text.
        if (spec.kind != editor::ControlKind::Edit && spec.kind != editor::ControlKind::ComboEditable) continue;
        HWND box = control(spec.name);
        if (spec.kind == editor::ControlKind::ComboEditable) box = GetWindow(box, GW_CHILD);
        // Hidden or disabled boxes cannot take focus and would not answer the keys, so they are
        // neither tested nor counted.
        if (!IsWindowVisible(box) || !IsWindowEnabled(box)) continue;
        ++boxes;
        // Seven UTF-16 units: three ideographs, a space and three letters. A full selection is
        // therefore 0 to 7.
        SetWindowTextW(box, L"霜之刃 abc");
        SetFocus(box);
        // The caret is placed at 2 with nothing selected, so a selection of 0 to 7 can only come
        // from Ctrl+A.
        SendMessageW(box, EM_SETSEL, 2, 2);
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        PostMessageW(box, WM_KEYDOWN, 'A', 0x001E0001);
        PostMessageW(box, WM_CHAR, 1, 0x001E0001);  // what TranslateMessage makes of Ctrl+A
        PostMessageW(box, WM_KEYUP, 'A', 0xC01E0001);
        pumpMessages();
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
        // The starting values (1, 0) are not a valid answer, so a box that did not fill them in
        // fails both checks.
        DWORD from = 1, to = 0;
        SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        EXPECT_EQ(from, 0u) << spec.name;
        EXPECT_EQ(to, 7u) << spec.name;
        // If the box had taken the control character as typing, the text would change and its
        // length would no longer be 7.
        EXPECT_EQ(GetWindowTextLengthW(box), 7) << spec.name << ": nothing typed";
    }
    // Guards against the filter quietly skipping most boxes, which would let the loop pass with
    // nothing tested.
    EXPECT_GT(boxes, 15);
}

TEST_F(KeyboardTest, TheKeyboardIsBackInItsControlAfterAMessageBox) {
    focus("编辑框3");
    HWND before = GetFocus();
    MessageBoxSeen seen;
    HWND owner = nullptr;
    // "#32770" is the system's dialog window class, which message boxes use. The callback records
    // the box's owner and lets readAndConfirm read and close it. The watch is set up before
    // showWarning so the box is handled while it is open.
    ModalWatch watch(L"#32770", [&](HWND box) {
        owner = GetWindow(box, GW_OWNER);
        seen = readAndConfirm(box);
    });
    ui::showWarning("测试消息");
    ASSERT_TRUE(watch.finish());
    // Extra pumping lets the main window handle the messages that follow the box closing, such as
    // re-enabling and refocusing, before focus is checked.
    pumpMessages(50);
    EXPECT_EQ(owner, window_->hwnd()) << "the main window owns the box";
    EXPECT_EQ(seen.caption, "信息：");
    EXPECT_TRUE(seen.hasIcon);
    // The same window handle as before, not just the same control name, so the edit part itself
    // got focus back.
    EXPECT_EQ(GetFocus(), before);
    EXPECT_TRUE(IsWindowEnabled(window_->hwnd()));
}

}  // namespace
