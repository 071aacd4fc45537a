#include "editor/line_breaks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct BreakCase {
    const wchar_t* row;
    std::size_t fit;
    std::size_t expected;
};

TEST(RowBreak, KeepsMarksWithTheirTextAndWordsWhole) {
    const BreakCase cases[] = {
        {L"怕输出的内容不正确？", 9, 8},        // ？ takes 确 down with it
        {L"没事！不要怕~", 2, 1},                // ！ takes 事 down
        {L"没事！不要怕~", 3, 3},                // the mark fits: the row ends after it
        {L"按Ctrl+X撤回！", 9, 8},               // 回！ go down together
        {L"按Ctrl+X撤回！", 3, 1},               // Ctrl stays whole
        {L"怕改错了？没事！", 4, 3},             // 了？
        {L"说明（可选）", 3, 2},                 // an opening bracket never ends a row
        {L"abc defgh", 6, 4},                    // not inside a word
        {L"abcdefgh", 3, 3},                     // one word longer than the row: where it must
        {L"！！！！", 2, 2},                     // nothing but marks: where it must
        {L"一二三", 0, 1},                       // at least one character
        {L"一二三", 5, 3},                       // at most the row
        {L"", 3, 0},
    };
    for (const BreakCase& c : cases) {
        EXPECT_EQ(editor::rowBreak(c.row, c.fit), c.expected) << std::wstring(c.row).size() << " fit " << c.fit;
    }
}

TEST(RowBreak, TellsClosingAndOpeningMarks) {
    for (wchar_t c : std::wstring(L"，。！？、；：）」!?,.")) EXPECT_TRUE(editor::closesPhrase(c)) << int(c);
    for (wchar_t c : std::wstring(L"（「“(")) EXPECT_TRUE(editor::opensPhrase(c)) << int(c);
    for (wchar_t c : std::wstring(L"中a1 ~")) {
        EXPECT_FALSE(editor::closesPhrase(c)) << int(c);
        EXPECT_FALSE(editor::opensPhrase(c)) << int(c);
    }
}

}  // namespace
