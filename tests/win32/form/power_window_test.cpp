// The power editors in the real window: the skill parameters shown per
// skill, the add buttons, the potion modes, and deleting powers through the
// lists' popup menus.
#include <algorithm>

#include "editor/skill_powers.h"
#include "tests/win32/modal_watch.h"
#include "tests/win32/window_fixture.h"
#include "ui/kit/information_box.h"
#include "ui/kit/win_text.h"

using namespace ui;

using Lines = std::vector<std::string>;

namespace {

// Texts handed to the information box while recordMessage stands in for it. SetUp and freshWindow
// clear it, so each case sees only its own messages.
Lines messagesShown;

// Records instead of showing, so a refusal message never opens a modal box that would block the
// test.
void recordMessage(std::string_view text) { messagesShown.emplace_back(text); }

}  // namespace

class PowerWindowTest : public EditorWindowTest {
protected:
    // The base window comes up first. The information box is replaced afterwards, and the previous
    // one is kept so TearDown can put it back.
    void SetUp() override {
        EditorWindowTest::SetUp();
        messagesShown.clear();
        previousBox_ = replaceInformationBox(recordMessage);
    }

    void TearDown() override {
        // Restored before the base teardown, the reverse of SetUp.
        replaceInformationBox(previousBox_);
        EditorWindowTest::TearDown();
    }

    // A new window for the next case of a table.
    void freshWindow() {
        // Only the base fixture is torn down and set up again, so recordMessage stays in place for
        // the next case of a table.
        EditorWindowTest::TearDown();
        EditorWindowTest::SetUp();
        messagesShown.clear();
    }

    // Chooses a combo box's item as the user does: a new selection, notified.
    void choose(std::string_view combo, int index) {
        HWND box = control(combo);
        // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a user's choice would
        // produce is sent by hand, with the combo's id and handle as the control would give them.
        // An index of -1 clears the selection.
        SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(box));
        pumpMessages();
    }

    void chooseItem(std::string_view combo, std::string_view item) {
        // A start index of -1 makes CB_FINDSTRINGEXACT search the whole list for an item equal to
        // `item`.
        const auto index = SendMessageW(control(combo), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(wide(item).c_str()));
        ASSERT_NE(index, CB_ERR) << item;
        choose(combo, static_cast<int>(index));
    }

    // Writes a box whether or not it is enabled.
    void fill(std::string_view box, std::string_view content) {
        // Sets the text directly, so it also works on disabled boxes, where typing would be
        // refused.
        setWindowText(control(box), content);
        pumpMessages();
    }

    // Reads the control's own WS_VISIBLE style rather than IsWindowVisible, so the answer does not
    // depend on whether its parents are shown.
    bool shown(std::string_view name) const { return (GetWindowLongW(control(name), GWL_STYLE) & WS_VISIBLE) != 0; }

    bool enabled(std::string_view name) const { return IsWindowEnabled(control(name)) != FALSE; }

    Lines entries(std::string_view list) const { return window_->listItems(list); }

    Lines powerLines() const {
        Lines powers;
        for (const std::string& line : outputLines()) {
            // The prefix "/rpgitem x power " is 17 characters long, so "/rpgitem x power aoe tick
            // 4" gives "aoe tick 4". Only lines for an item named x match, which is why tests type
            // x into 编辑框2.
            if (line.starts_with("/rpgitem x power ")) powers.push_back(line.substr(17));
        }
        return powers;
    }

    POINT entryCentre(std::string_view list, int index) const {
        RECT item{};
        // LB_GETITEMRECT gives the row in the list's client coordinates, which is what the mouse
        // messages below expect.
        SendMessageW(control(list), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        return {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    }

    void leftClickEntry(std::string_view list, int index) {
        const POINT at = entryCentre(list, index);
        // The button down and up are sent straight to the list at the row's centre, which selects
        // that row as a click would.
        SendMessageW(control(list), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageW(control(list), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        pumpMessages();
    }

    // What rightClickAt saw: whether a menu opened, its handle, its screen rectangle, the text of
    // its first item, and the clicked point in screen coordinates.
    struct MenuSeen {
        bool opened = false;
        HMENU menu = nullptr;
        RECT rect{};
        std::string item;
        POINT cursor{};
    };

    // A point in the list's empty space, below its last entry.
    POINT belowLastEntry(std::string_view list) const {
        const auto count = SendMessageW(control(list), LB_GETCOUNT, 0, 0);
        RECT item{};
        // The point is 4 pixels below the last row's bottom. The EXPECT below checks that this
        // still lies inside the list.
        SendMessageW(control(list), LB_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&item));
        RECT client{};
        GetClientRect(control(list), &client);
        EXPECT_LT(item.bottom + 4, client.bottom) << "the list has room below its last entry";
        return {(item.left + item.right) / 2, item.bottom + 4};
    }

    MenuSeen rightClickEntry(std::string_view list, int index, UINT key) {
        return rightClickAt(list, entryCentre(list, index), key);
    }

    // Presses the right button at a point of the list; when the popup menu opens,
    // reads it and presses `key` in it (VK_RETURN chooses its item, VK_ESCAPE closes it).
    MenuSeen rightClickAt(std::string_view list, POINT at, UINT key) {
        MenuSeen seen;
        ModalWatch watch(L"#32768", [&seen, key](HWND menuWindow) {
            GetWindowRect(menuWindow, &seen.rect);
            seen.menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
            wchar_t item[32] = {};
            // Only the item at position 0 is read. GetMenuStringW stops at 31 characters plus the
            // terminator.
            GetMenuStringW(seen.menu, 0, item, 32, MF_BYPOSITION);
            seen.item = utf8(item);
            if (key == VK_RETURN) PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
            PostMessageW(menuWindow, WM_KEYDOWN, key, 0);
        });
        SendMessageW(control(list), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        seen.opened = watch.finish();
        pumpMessages();
        // The click point is turned into screen coordinates so the test can compare it with the
        // menu rectangle, which GetWindowRect gives on the screen.
        ClientToScreen(control(list), &at);
        seen.cursor = at;
        return seen;
    }

    void addAoe(std::string_view power) {
        // Adds through 按钮4 with the power typed into 编辑框威力. The entry it makes depends on the
        // skill and trigger already chosen.
        fill("编辑框威力", power);
        click("按钮4");
    }

    InformationBox previousBox_ = nullptr;
};

TEST_F(PowerWindowTest, EverySkillShowsItsOwnParameterControls) {
    // Before any choice every skill parameter control is hidden. Then each skill's shown set must
    // match editor::shownSkillParameters exactly, with every other parameter control hidden, while
    // the two group boxes stay shown.
    for (std::string_view name : editor::skillParameterControls()) EXPECT_FALSE(shown(name)) << name << " at start";
    type("编辑框2", "x");
    // The output is set by hand so the last line can show that choosing skills leaves it alone.
    setText("编辑框1", "typed by hand");
    for (int index = 0; index < editor::kSkillCount; ++index) {
        choose("组合框_技能", index);
        const auto expected = editor::shownSkillParameters(index);
        ASSERT_TRUE(expected);
        for (std::string_view name : editor::skillParameterControls()) {
            const bool listed = std::find(expected->begin(), expected->end(), name) != expected->end();
            EXPECT_EQ(shown(name), listed) << "skill " << index << ": " << name;
        }
        EXPECT_TRUE(shown("分组框4") && shown("分组框7")) << index;
    }
    EXPECT_EQ(output(), "typed by hand") << "choosing a skill does not recompose";
}

TEST_F(PowerWindowTest, ArrowRainCoversTheSkillGroup) {
    RECT group;
    GetWindowRect(control("分组框7"), &group);
    // The group's centre in screen coordinates is turned into the main window's client
    // coordinates, which ChildWindowFromPointEx expects.
    POINT centre{(group.left + group.right) / 2, (group.top + group.bottom) / 2};
    ScreenToClient(window_->hwnd(), &centre);
    // ChildWindowFromPointEx returns the first visible child at the point in z-order. Skill 17
    // must put 剑雨 over the group box, and skill 6 must leave the group box on top.
    const auto topmostAtCentre = [&] { return ChildWindowFromPointEx(window_->hwnd(), centre, CWP_SKIPINVISIBLE); };
    choose("组合框_技能", 17);
    EXPECT_EQ(topmostAtCentre(), control("剑雨"));
    choose("组合框_技能", 6);
    EXPECT_EQ(topmostAtCentre(), control("分组框7"));
}

TEST_F(PowerWindowTest, ClearingTheSkillChoiceChangesNothing) {
    choose("组合框_技能", 1);
    // Clearing the selection with -1 must leave the controls shown for skill 1 as they were.
    choose("组合框_技能", -1);
    EXPECT_TRUE(shown("编辑框几率"));
    EXPECT_TRUE(shown("编辑框时间"));
}

TEST_F(PowerWindowTest, AddsTheChosenSkillFromTheBoxes) {
    type("编辑框2", "x");
    choose("组合框_技能", 4);
    chooseItem("组合框_触发1", "tick|持续");
    chooseItem("组合框3", "snowball|雪球");
    type("编辑框数量", "3");
    type("编辑框威力", "5");
    type("编辑框时间", "2");
    // 编辑框距离 is filled but hidden for this skill, and the expected entry does not depend on it.
    type("编辑框距离", "9");  // hidden for this skill: not used
    click("按钮4");
    click("按钮4");  // the boxes keep their contents
    EXPECT_EQ(entries("列表框_技能"), (Lines{"projectile tick snowball 3 5 40", "projectile tick snowball 3 5 40"}));
    // The power lines in the output match the list entries one for one and in order.
    EXPECT_EQ(powerLines(), entries("列表框_技能"));
    EXPECT_TRUE(messagesShown.empty());
}

TEST_F(PowerWindowTest, TextTypedIntoAChoiceIsNeverRead) {
    choose("组合框_技能", 4);
    chooseItem("组合框_触发1", "tick|持续");
    chooseItem("组合框3", "snowball|雪球");
    HWND typedPart = FindWindowExW(control("组合框3"), nullptr, L"Edit", nullptr);
    ASSERT_TRUE(typedPart);
    SetFocus(typedPart);
    // Everything in the edit part is selected, so the typed characters replace the chosen item's
    // text.
    SendMessageW(typedPart, EM_SETSEL, 0, -1);
    for (wchar_t ch : std::wstring(L"egg|x")) typeChar(typedPart, ch);
    pumpMessages();
    click("按钮4");
    // Typing leaves the combo box without a current item: the choice is asked for.
    EXPECT_TRUE(entries("列表框_技能").empty());
    EXPECT_EQ(messagesShown, Lines{"请先选择弹射的技能类型，再添加。"});
}

TEST_F(PowerWindowTest, ArrowRainFromItsInitialDelayAndCount) {
    choose("组合框_技能", 17);
    chooseItem("组合框_触发1", "tick|持续");
    click("按钮4");
    EXPECT_EQ(entries("列表框_技能"), Lines{"arrowrain tick 0 0 0 0|8 0 0"});
}

TEST_F(PowerWindowTest, NoSkillChosenAddsNothingButRecomposes) {
    // Without a skill, 按钮4 adds nothing and shows no message, yet the output is rebuilt to the
    // three base lines, replacing the text set by hand.
    type("编辑框2", "x");
    chooseItem("组合框_触发1", "tick|持续");
    setText("编辑框1", "typed by hand");
    click("按钮4");
    EXPECT_TRUE(entries("列表框_技能").empty());
    EXPECT_EQ(outputLines(), (Lines{"/rpgitem x remove", "/rpgitem x create", "/rpgitem x give"}));
    EXPECT_TRUE(messagesShown.empty());
}

TEST_F(PowerWindowTest, MissingChoiceRefusesWithAMessageAndRecomposes) {
    struct Case {
        const char* radioOrSkill;  // the radio button to click, or "" to add a skill
        int skill;
        const char* chosen[2];  // combo box, item
        const char* button;
        const char* list;
        const char* message;
    };
    const Case cases[] = {
        {"", 0, {nullptr, nullptr}, "按钮4", "列表框_技能", "请先选择技能的触发方式，再添加。"},
        {"", 4, {"组合框_触发1", "tick|持续"}, "按钮4", "列表框_技能", "请先选择弹射的技能类型，再添加。"},
        {"单选框1", 0, {"组合框_触发", "damage|攻击时"}, "按钮2", "列表框_药水", "请先选择药水效果，再添加。"},
        {"单选框2", 0, {"组合框_药水", "poison|中毒"}, "按钮2", "列表框_药水", "请先选择药水的方式，再添加。"},
        {"单选框6", 0, {nullptr, nullptr}, "按钮3", "列表框_消耗", "请先选择消耗的方式，再添加。"},
    };
    for (const Case& c : cases) {
        // Each case starts in a new window, so radio modes, choices and list entries from the case
        // before cannot affect it.
        freshWindow();
        type("编辑框2", "x");
        // An empty string has '\0' as its first character, which sends the case to the skill
        // branch.
        if (*c.radioOrSkill) {
            click(c.radioOrSkill);
        } else {
            choose("组合框_技能", c.skill);
        }
        if (c.chosen[0]) chooseItem(c.chosen[0], c.chosen[1]);
        setText("编辑框1", "typed by hand");
        click(c.button);
        EXPECT_TRUE(entries(c.list).empty()) << c.message;
        EXPECT_EQ(messagesShown, Lines{c.message});
        // After a refusal the output is still rebuilt: with nothing added, it has only the three
        // base lines.
        EXPECT_EQ(outputLines().size(), 3u) << "recomposed all the same";
    }
}

TEST_F(PowerWindowTest, RadioButtonsClearAndDisableTheValueBoxes) {
    struct Case {
        const char* radio;
        const char* box14;  // "" for emptied and enabled, "×××××" for unused and disabled
        const char* box15;
        const char* box16;
        const char* box17;
        bool effectClassShown;
    };
    const Case cases[] = {
        {"单选框2", "×××××", "", "×××××", "", true}, {"单选框3", "×××××", "×××××", "", "×××××", false},
        {"单选框4", "×××××", "", "", "", false},     {"单选框1", "", "", "×××××", "", false},
        {"单选框1", "", "", "×××××", "", false},  // clicking the checked button clears all the same
    };
    type("编辑框2", "x");
    setText("编辑框1", "typed by hand");
    for (const Case& c : cases) {
        // All four boxes get "7" before each click, so an empty box afterwards shows that the
        // click cleared it rather than leaving it untouched.
        for (const char* box : {"编辑框14", "编辑框15", "编辑框16", "编辑框17"}) fill(box, "7");
        click(c.radio);
        EXPECT_TRUE(isChecked(c.radio));
        const std::pair<const char*, const char*> boxes[] = {
            {"编辑框14", c.box14}, {"编辑框15", c.box15}, {"编辑框16", c.box16}, {"编辑框17", c.box17}};
        for (auto [box, expected] : boxes) {
            EXPECT_EQ(text(box), expected) << c.radio << " " << box;
            // A box must be enabled exactly when its expected text is empty. For example, after
            // 单选框2, 编辑框14 holds "×××××" and is disabled.
            EXPECT_EQ(enabled(box), *expected == '\0') << c.radio << " " << box;
        }
        // The effect-class combo and the potion combo are shown one at a time; only 单选框2 shows the
        // effect-class combo.
        EXPECT_EQ(shown("组合框_类型"), c.effectClassShown) << c.radio;
        EXPECT_EQ(shown("组合框_药水"), !c.effectClassShown) << c.radio;
    }
    // The table ends on 单选框1, and the other three buttons of its group must be unchecked.
    EXPECT_FALSE(isChecked("单选框2") || isChecked("单选框3") || isChecked("单选框4"));
    EXPECT_EQ(output(), "typed by hand") << "switching modes does not recompose";
}

TEST_F(PowerWindowTest, AClickOnARadioButtonsLabelClicksTheButton) {
    struct Case {
        const char* label;
        const char* radio;
        const char* box16;  // the level box as the mode leaves it; nullptr: a consume kind
    };
    const Case cases[] = {
        {"透明标签30", "单选框2", "×××××"}, {"透明标签31", "单选框3", ""},      {"透明标签37", "单选框4", ""},
        {"透明标签22", "单选框1", "×××××"}, {"透明标签10", "单选框6", nullptr}, {"透明标签39", "单选框5", nullptr},
    };
    for (const Case& c : cases) {
        // 编辑框16 gets "7" again before each label click, so its text afterwards shows whether the
        // mode's handler cleared it or marked it.
        fill("编辑框16", "7");
        click(c.label);
        EXPECT_TRUE(isChecked(c.radio)) << c.label;
        if (c.box16) {
            EXPECT_EQ(text("编辑框16"), c.box16) << c.label << ": the mode's handler ran";
        }
    }
    // The table's last click went to 单选框5, so 单选框6 starts unchecked for the real mouse click.
    EXPECT_FALSE(isChecked("单选框6"));
    // A real click of the mouse on the text, through the system's hit testing.
    SetForegroundWindow(window_->hwnd());
    RECT label;
    GetWindowRect(control("透明标签10"), &label);
    SetCursorPos((label.left + label.right) / 2, (label.top + label.bottom) / 2);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    pumpMessages(100);
    EXPECT_TRUE(isChecked("单选框6"));
    EXPECT_FALSE(isChecked("单选框5"));
}

TEST_F(PowerWindowTest, AddsPotionPowersPerMode) {
    chooseItem("组合框_触发", "damage|攻击时");
    chooseItem("组合框_药水", "poison|中毒");
    type("编辑框14", "30");
    type("编辑框15", "5");
    click("按钮2");
    click("单选框2");
    chooseItem("组合框_类型", "bebuff|负面效果");
    click("按钮2");
    click("单选框4");
    type("编辑框17", "1");
    // The full-width digit must be accepted: the entries come out as listed and no message is
    // shown.
    type("编辑框15", "２");  // full-width two
    type("编辑框16", "3");
    click("按钮2");
    EXPECT_EQ(entries("列表框_药水"), (Lines{"potionhit damage 100 0 poison 30", "potionpurge damage 0 bebuff 0",
                                             "potionself damage 20 40 3 poison"}));
    EXPECT_TRUE(messagesShown.empty());
}

TEST_F(PowerWindowTest, ChoosingAnEffectRecomposesOnly) {
    type("编辑框2", "x");
    setText("编辑框1", "typed by hand");
    chooseItem("组合框_药水", "poison|中毒");
    // Choosing an effect rebuilds the output, which replaces the text set by hand, but adds no
    // potion power.
    EXPECT_EQ(outputLines(), (Lines{"/rpgitem x remove", "/rpgitem x create", "/rpgitem x give"}));
    EXPECT_TRUE(entries("列表框_药水").empty());
}

TEST_F(PowerWindowTest, AddsConsumeAndFoodPowers) {
    chooseItem("组合框_触发2", "rightclick|右击");
    click("按钮3");
    click("单选框6");
    EXPECT_FALSE(isChecked("单选框5"));
    // With 编辑框20 empty, the food entry ends in a blank, as the second expected line shows.
    click("按钮3");  // an empty saturation box leaves the blank
    type("编辑框20", "5");
    click("按钮3");
    EXPECT_EQ(entries("列表框_消耗"), (Lines{"consume rightclick", "food rightclick ", "food rightclick 5"}));
}

TEST_F(PowerWindowTest, DeletesTheEntryRightClickedThroughEachListsMenu) {
    struct Case {
        const char* list;
        const char* menu;
        std::function<void(const char*)> add;
        Lines added;
    };
    const Case cases[] = {
        {"列表框_技能", "技能", [this](const char* n) { addAoe(n); }, {"aoe tick 1", "aoe tick 2", "aoe tick 3"}},
        {"列表框_药水",
         "药水",
         [this](const char* n) {
             fill("编辑框16", n);
             click("按钮2");
         },
         {"potionthrow tick 1 speed", "potionthrow tick 2 speed", "potionthrow tick 3 speed"}},
        {"列表框_消耗",
         "消耗",
         [this](const char* n) {
             fill("编辑框20", n);
             click("按钮3");
         },
         {"food tick 1", "food tick 2", "food tick 3"}},
    };
    for (const Case& c : cases) {
        freshWindow();
        type("编辑框2", "x");
        // Every choice the three add helpers need is made up front: skill 16 for 按钮4, the first
        // trigger of each trigger combo, the first potion, and modes 单选框3 and 单选框6. Each case's
        // `add` only has to fill its box and click.
        choose("组合框_技能", 16);
        for (const char* trigger : {"组合框_触发1", "组合框_触发", "组合框_触发2"}) choose(trigger, 0);
        choose("组合框_药水", 0);
        click("单选框3");
        click("单选框6");
        for (const char* n : {"1", "2", "3"}) c.add(n);
        ASSERT_EQ(entries(c.list), c.added);

        // Row 2 is selected first, then row 1 is right-clicked. The row under the pointer, not the
        // selected one, must be the one deleted.
        leftClickEntry(c.list, 2);
        const MenuSeen seen = rightClickEntry(c.list, 1, VK_RETURN);  // the row pointed at, not the selected one
        ASSERT_TRUE(seen.opened) << c.menu;
        EXPECT_EQ(seen.menu, window_->popupMenu(c.menu));
        EXPECT_EQ(seen.item, "删除");
        // The menu's top-left corner lies 3 pixels right of and 3 pixels below the clicked point.
        EXPECT_EQ(seen.rect.left, seen.cursor.x + 3) << c.menu;
        EXPECT_EQ(seen.rect.top, seen.cursor.y + 3) << c.menu;
        const Lines remaining{c.added[0], c.added[2]};
        EXPECT_EQ(entries(c.list), remaining);
        EXPECT_EQ(powerLines(), remaining) << "the other lines keep their order";

        leftClickEntry(c.list, 0);
        setText("编辑框1", "typed by hand");
        // A right click below the rows still opens the menu and chooses its item. It must clear
        // the selection, delete nothing, and still rebuild the output over the text set by hand.
        ASSERT_TRUE(rightClickAt(c.list, belowLastEntry(c.list), VK_RETURN).opened);  // below the rows
        EXPECT_EQ(SendMessageW(control(c.list), LB_GETCURSEL, 0, 0), LB_ERR) << "selects nothing";
        EXPECT_EQ(entries(c.list), remaining);
        EXPECT_EQ(powerLines(), remaining) << "recomposed all the same";

        leftClickEntry(c.list, 0);
        // Escape closes the menu without choosing its item.
        ASSERT_TRUE(rightClickEntry(c.list, 0, VK_ESCAPE).opened);
        EXPECT_EQ(entries(c.list), remaining) << "a closed menu deletes nothing";
    }
}

TEST_F(PowerWindowTest, ComposesAllThreeListsInCommandOrder) {
    type("编辑框2", "x");
    choose("组合框_技能", 16);
    chooseItem("组合框_触发1", "tick|持续");
    addAoe("4");
    chooseItem("组合框_触发", "damage|攻击时");
    chooseItem("组合框_药水", "poison|中毒");
    click("按钮2");
    chooseItem("组合框_触发2", "rightclick|右击");
    click("按钮3");
    choose("组合框_掉落", 0);
    type("编辑框_掉落", "2.5");
    // The order is: remove, create, skill powers, potion powers, then the drop line, then consume
    // powers, then give.
    EXPECT_EQ(outputLines(), (Lines{"/rpgitem x remove", "/rpgitem x create", "/rpgitem x power aoe tick 4",
                                    "/rpgitem x power potionhit damage 0 0 poison 0", "/rpgitem x drop Player 2.5",
                                    "/rpgitem x power consume rightclick", "/rpgitem x give"}));
}

TEST_F(PowerWindowTest, ArrowRainTipIsARealInformationBox) {
    // The real information box is put back for this test, so a true message box appears and the
    // watch can read it.
    replaceInformationBox(previousBox_);
    choose("组合框_技能", 17);  // shows the arrow-rain group with its tip button
    MessageBoxSeen seen;
    ModalWatch watch(L"#32770", [&seen](HWND box) { seen = readAndConfirm(box); });
    click("按钮10");
    ASSERT_TRUE(watch.finish()) << "no message box appeared";
    EXPECT_EQ(seen.caption, "信息：");
    EXPECT_EQ(seen.texts, Lines{std::string(editor::kArrowRainTip)});
    EXPECT_TRUE(seen.hasIcon);
}
