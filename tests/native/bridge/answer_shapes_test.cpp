// Which answers say the server did not take a command.
#include <gtest/gtest.h>

#include <string>

#include "bridge/answer_shapes.h"

namespace {

TEST(AnswerShapes, TheGamesRefusalsAreNamedAndEverythingElseIsAnAnswer) {
    struct Case {
        std::string answer;
        const char* shape;  // nullptr: not a refusal
    };
    const Case cases[] = {
        {"Unknown or incomplete command, see below for error\nrpgitem 剑 creat<--[HERE]", "未知或不完整的指令"},
        {"\xC2\xA7" "cUnknown or incomplete command, see below for error", "未知或不完整的指令"},
        {"Unknown command. Type \"/help\" for help.", "未知指令"},
        {"\xC2\xA7" "cUnknown comm\xC2\xA7" "4and. Type \"/help\" for help.", "未知指令"},
        {"Incorrect argument for command\n...item 剑 damage x<--[HERE]", "指令参数错误"},
        {"Expected integer\n...em 剑 damage x<--[HERE]", "指令在标出的位置有错"},
        {"ok: rpgitem 剑 create", nullptr},
        {"", nullptr},
        {"物品已创建：Unknown", nullptr},
        {"unknown command", nullptr},  // the game's wording is capitalised; a plug-in's own is not guessed
        {"\xC2\xA7", nullptr},
    };
    for (const Case& c : cases) {
        const auto shape = bridge::refusalShape(c.answer);
        if (!c.shape) {
            EXPECT_FALSE(shape) << c.answer;
            continue;
        }
        ASSERT_TRUE(shape) << c.answer;
        EXPECT_EQ(*shape, c.shape) << c.answer;
    }
}

}  // namespace
