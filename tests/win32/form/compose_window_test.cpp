// The composer in the real window: what each field, tick and selection
// writes into the output box, the input modes of the number boxes, and the
// marks on values the plug-in will refuse.
#include <windows.h>

#include <commctrl.h>

#include "skin/edit_boxes.h"
#include "tests/win32/window_fixture.h"
#include "ui/form/field_warnings.h"
#include "ui/kit/win_text.h"

using namespace ui;

using Lines = std::vector<std::string>;

// With nothing else filled in, the id alone yields three lines, remove, create and give, each
// ended by CRLF.
TEST_F(EditorWindowTest, TypingAnIdGivesExactlyThreeLines) {
    type("编辑框2", "sword");
    EXPECT_EQ(output(), "/rpgitem sword remove\r\n/rpgitem sword create\r\n/rpgitem sword give\r\n");
}

TEST_F(EditorWindowTest, EachKeystrokeRecomposesFromScratch) {
    type("编辑框2", "ab");
    pressKey(control("编辑框2"), VK_BACK);  // the edit box deletes on WM_CHAR backspace
    // The deletion comes from this character rather than the key press above, and pumping
    // afterwards lets the recomposition finish before the output is read.
    typeChar(control("编辑框2"), L'\b');
    pumpMessages();
    EXPECT_EQ(outputLines(), (Lines{"/rpgitem a remove", "/rpgitem a create", "/rpgitem a give"}));
    // Removing the last character leaves an empty id, so no command line can be composed at all.
    typeChar(control("编辑框2"), L'\b');
    pumpMessages();
    EXPECT_EQ(output(), "") << "an empty id empties the output";
}

// Each case types into one field while the id stays x and looks for its line anywhere in the
// output, so line order is not checked. Cases build on each other: the expected "item 276 3" for
// 编辑框12 depends on 编辑框8 having been given 276 in the case before, so reordering the table breaks
// it.
TEST_F(EditorWindowTest, EveryRecomposingFieldRecomposes) {
    struct Case {
        const char* field;
        const char* typed;
        const char* line;
    };
    const Case cases[] = {
        {"编辑框3", "名", "display 名"},
        {"编辑框4", "h", "hand h"},
        {"编辑框5", "t", "type t"},
        {"编辑框6", "l", "lore l"},
        {"编辑框7", "5", "disappear  5"},
        {"编辑框18", "1", "costexp 1"},
        {"编辑框19", "2", "costmoney 2"},
        {"编辑框21", "3", "level 3"},
        {"编辑框22", "4", "repairprice 4"},
        {"编辑框23", "p", "permission p true"},
        {"编辑框13", "d", "description desc add d"},
        {"编辑框8", "276", "item 276 "},
        {"编辑框12", "3", "item 276 3"},
        {"编辑框9", "9", "damage 9"},
        {"编辑框10", "100", "durability 100"},
        {"编辑框11", "7", "armour 7"},
    };
    type("编辑框2", "x");
    for (const Case& c : cases) {
        type(c.field, c.typed);
        const Lines lines = outputLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "/rpgitem x " + std::string(c.line)), lines.end())
            << c.field << " did not recompose";
    }
    // 编辑框20 is read by the consume editor, not here, but still recomposes.
    setText("编辑框1", "hand edit");
    // The hand-written text in 编辑框1 can only give way to "/rpgitem x remove" if typing into 编辑框20
    // rewrites the whole output.
    type("编辑框20", "5");
    EXPECT_EQ(outputLines().front(), "/rpgitem x remove");
}

TEST_F(EditorWindowTest, TicksRecomposeAtOnce) {
    type("编辑框2", "x");
    const std::pair<const char*, const char*> ticks[] = {{"选择框1", "durability togglebar"},
                                                         {"选择框2", "durability infinite"},
                                                         {"选择框3", "recipe 1"},
                                                         {"选择框5", "removerecipe"}};
    // Each box is clicked twice, first to add its line and then to remove it, so every box ends
    // unticked and the next case starts from the same output.
    for (auto [box, line] : ticks) {
        click(box);
        const Lines lines = outputLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "/rpgitem x " + std::string(line)), lines.end()) << box;
        click(box);
        const Lines after = outputLines();
        EXPECT_EQ(std::find(after.begin(), after.end(), "/rpgitem x " + std::string(line)), after.end()) << box;
    }
}

TEST_F(EditorWindowTest, DropNeedsCreatureAndChanceAndRecomposesOnSelection) {
    type("编辑框2", "x");
    type("编辑框_掉落", "2.5");
    // With a chance but no creature, only the three base lines appear.
    EXPECT_EQ(outputLines().size(), 3u) << "no creature chosen yet";
    HWND creatures = control("组合框_掉落");
    SetFocus(creatures);
    pressKey(creatures, VK_DOWN);  // the keyboard chooses the first creature
    // The assertion stops the test unless the selection landed on index 0, the creature that the
    // expected drop line names as Player, placed before give.
    ASSERT_EQ(SendMessageW(creatures, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(outputLines(),
              (Lines{"/rpgitem x remove", "/rpgitem x create", "/rpgitem x drop Player 2.5", "/rpgitem x give"}));
}

TEST_F(EditorWindowTest, GiveAndKeepEnchantWaitForTheNextRecomposition) {
    type("编辑框2", "x");
    const std::string before = output();
    click("选择框4");
    EXPECT_FALSE(isChecked("选择框4"));
    HWND enchant = control("组合框5");
    SendMessageW(enchant, CB_SETCURSEL, 1, 0);
    // The notification is sent by hand because CB_SETCURSEL alone does not notify the parent; even
    // so the output must stay unchanged.
    SendMessageW(GetParent(enchant), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(enchant), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(enchant));
    pumpMessages();
    EXPECT_EQ(output(), before) << "neither control has a handler";
    click("透明标签64");  // a press on the enchant caption recomposes
    // The expected output has no give line and ends with "keep enchant false", the effects of the
    // untick and the selection made earlier.
    EXPECT_EQ(outputLines(), (Lines{"/rpgitem x remove", "/rpgitem x create", "/rpgitem x keep enchant false"}));
}

TEST_F(EditorWindowTest, IntegerBoxRefusesLettersAndRewritesOnLeaving) {
    // While typing, only digits and minus pass the filter, so "a1b-2c" keeps "1-2".
    type("编辑框12", "a1b-2c");
    EXPECT_EQ(text("编辑框12"), "1-2");
    struct Case {
        const char* typed;
        const char* after;
    };
    // Leaving rewrites the text as a number: leading zeros go; zero, a lone minus and "-0" empty
    // the box; values beyond 32 bits clamp to 2147483647 or -2147483648; and reading stops at the
    // first character after the number, so "5-3" becomes 5.
    const Case cases[] = {{"007", "7"},
                          {"0", ""},
                          {"-", ""},
                          {"-0", ""},
                          {"-12", "-12"},
                          {"99999999999", "2147483647"},
                          {"-99999999999", "-2147483648"},
                          {"5-3", "5"}};
    for (const Case& c : cases) {
        setText("编辑框12", "");
        type("编辑框12", c.typed);
        leave("编辑框12");
        EXPECT_EQ(text("编辑框12"), c.after) << c.typed;
    }
}

TEST_F(EditorWindowTest, IntegerRewriteRecomposesOnlyWhenItChangesTheText) {
    type("编辑框2", "x");
    type("编辑框8", "1");
    type("编辑框12", "007");
    // The text is composed as typed, "007" included, until leaving rewrites it.
    EXPECT_EQ(outputLines()[2], "/rpgitem x item 1 007");
    leave("编辑框12");
    EXPECT_EQ(outputLines()[2], "/rpgitem x item 1 7");
    // The marker survives only if the second leave writes nothing, since any recomposition would
    // overwrite it.
    setText("编辑框1", "untouched");
    leave("编辑框12");
    EXPECT_EQ(output(), "untouched") << "7 stays 7: no write, no recomposition";
}

// The drop box lets digits, point and minus through, but leaving keeps "0.5-" and "007" exactly as
// typed.
TEST_F(EditorWindowTest, DecimalBoxFiltersButNeverRewrites) {
    type("编辑框_掉落", "a0.5x-");
    EXPECT_EQ(text("编辑框_掉落"), "0.5-");
    leave("编辑框_掉落");
    EXPECT_EQ(text("编辑框_掉落"), "0.5-");
    setText("编辑框_掉落", "");
    type("编辑框_掉落", "007");
    leave("编辑框_掉落");
    EXPECT_EQ(text("编辑框_掉落"), "007");
}

TEST_F(EditorWindowTest, SaturationBoxIsIntegerOnly) {
    type("编辑框20", "x12y");
    EXPECT_EQ(text("编辑框20"), "12");
}

TEST_F(EditorWindowTest, AnyTextComposesWithADefinedResult) {
    const std::string huge(100000, 'z');
    // The two-space id gives four spaces after /rpgitem: the separator, the id's own two, then the
    // separator before the subcommand.
    setText("编辑框2", "  ");
    setText("编辑框3", huge);
    setText("编辑框4", "😀 ♞ €");  // outside code page 936
    setText("编辑框9", "99999999999999999999");
    const Lines lines = outputLines();
    // Six lines: the three base ones plus display, hand and damage, each passed through verbatim.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], "/rpgitem    display " + huge);
    EXPECT_EQ(lines[3], "/rpgitem    hand 😀 ♞ €");
    EXPECT_EQ(lines[4], "/rpgitem    damage 99999999999999999999");
}

TEST_F(EditorWindowTest, ChineseTextSurvivesTheControlsWhateverTheCodePage) {
    type("编辑框2", "神剑");
    type("编辑框13", "第一行");
    EXPECT_EQ(outputLines()[2], "/rpgitem 神剑 description desc add 第一行");
}

TEST_F(EditorWindowTest, DescriptionLinesFromTheMultiLineBox) {
    type("编辑框2", "x");
    // Each CRLF-separated line becomes one description line, the blank middle one included, while
    // the trailing CRLF adds none.
    setText("编辑框13", "a\r\n\r\nb\r\n");
    EXPECT_EQ(outputLines(),
              (Lines{"/rpgitem x remove", "/rpgitem x create", "/rpgitem x description desc add a",
                     "/rpgitem x description desc add ", "/rpgitem x description desc add b", "/rpgitem x give"}));
}

namespace {

// The text of the tool tip over a box; empty when the box has none.
std::string tipOver(HWND tip, HWND box) {
    wchar_t text[512] = {};
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V1_SIZE;
    tool.hwnd = box;
    tool.uId = 1;
    tool.lpszText = text;
    // The query fails when no tool with id 1 is registered for this box, and the empty string is
    // returned instead of reading the text.
    if (!SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool))) return {};
    SendMessageW(tip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
    return utf8(text);
}

}  // namespace

TEST_F(EditorWindowTest, ValuesThePluginRefusesAreMarkedWithATipWhileWrong) {
    type("编辑框2", "霜 之刃");
    type("编辑框11", "abc十");
    // Pumping gives the warnings time to be applied after typing before anything is checked.
    pumpMessages(50);
    EXPECT_EQ(outputLines().at(1), "/rpgitem 霜 之刃 create") << "composed all the same";
    ui::FieldWarnings& warnings = window_->fieldWarnings();
    // Both boxes must be listed, in this order.
    EXPECT_EQ(warnings.marked(), (std::vector<std::string_view>{"编辑框2", "编辑框11"}));
    for (const char* box : {"编辑框2", "编辑框11"}) EXPECT_TRUE(skin::HasControlWarning(control(box))) << box;
    EXPECT_FALSE(skin::HasControlWarning(control("编辑框9")));
    EXPECT_NE(tipOver(warnings.tooltip(), control("编辑框2")).find("空格"), std::string::npos);
    EXPECT_NE(tipOver(warnings.tooltip(), control("编辑框11")).find("「abc十」"), std::string::npos);
    // The border is drawn in the warning colour.
    RECT armour;
    GetWindowRect(control("编辑框11"), &armour);
    HDC screen = GetDC(nullptr);
    // The pixel at the left edge, halfway down, is read from the screen, so the window must be
    // visible and uncovered for this check.
    const COLORREF border = GetPixel(screen, armour.left, (armour.top + armour.bottom) / 2);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(border, skin::kWarningColour);

    setText("编辑框2", "frost");
    setText("编辑框11", "12");
    pumpMessages(50);
    EXPECT_TRUE(warnings.marked().empty());
    for (const char* box : {"编辑框2", "编辑框11"}) EXPECT_FALSE(skin::HasControlWarning(control(box))) << box;
    EXPECT_EQ(tipOver(warnings.tooltip(), control("编辑框11")), "");
    // Valid values must also remove the tooltip's tools, not just empty their text.
    EXPECT_EQ(SendMessageW(warnings.tooltip(), TTM_GETTOOLCOUNT, 0, 0), 0);
}
