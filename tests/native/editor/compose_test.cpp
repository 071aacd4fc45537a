/*
 * Tests how an ItemForm becomes an ordered list of /rpgitem sub-commands and then the text sent to
 * the game. composeCommands gives the bare sub-commands, and commandLine wraps each one with
 * "/rpgitem", the id and a CRLF. composeText joins those lines, and its two-argument form takes
 * the power lists from powerListsOf instead of from the form. An empty id suppresses everything;
 * otherwise the list opens with remove and create and ends with give unless giveItem is cleared.
 */
#include "editor/compose.h"

#include <gtest/gtest.h>

using namespace editor;

namespace {

// The only field set is the id, so this is the smallest form that still produces commands.
ItemForm formWithId(std::string id = "sword") {
    ItemForm form;
    form.id = std::move(id);
    return form;
}

}  // namespace

TEST(Compose, FreshFormWithIdGivesRemoveCreateGive) {
    EXPECT_EQ(composeCommands(formWithId()), (CommandList{"remove", "create", "give"}));
}

// The id alone gates output: text fields, power lists and ticked boxes give nothing while id is
// "".
TEST(Compose, EmptyIdGivesNothingWhateverElseIsFilled) {
    ItemForm form;
    form.displayName = "name";
    form.damage = "5";
    form.skillPowers = {"x"};
    form.customRecipe = true;
    EXPECT_TRUE(composeCommands(form).empty());
}

// Only the exact empty string counts as no id. A blank id is spliced in as it stands, so " " + two
// spaces + " " puts four spaces before "create".
TEST(Compose, BlankIdIsNotEmpty) {
    ItemForm form = formWithId("  ");
    EXPECT_EQ(composeCommands(form).size(), 3u);
    EXPECT_EQ(commandLine(form.id, "create"), "/rpgitem    create\r\n");
}

TEST(Compose, EveryFieldInCommandOrder) {
    ItemForm f = formWithId();
    f.displayName = "&6神剑";
    f.hand = "单手";
    f.itemType = "剑";
    f.lore = "传说";
    f.disappear = "50";
    f.costExp = "1";
    f.costMoney = "2";
    f.level = "3";
    f.repairPrice = "4";
    f.permission = "rpg.sword";
    f.description = "第一行\r\n\r\n第三行\r\n";
    f.materialId = "276";
    f.dataValue = "7";
    f.damage = "10";
    f.armour = "20";
    f.durability = "300";
    f.showDurabilityBar = f.infiniteDurability = f.customRecipe = f.removeRecipe = true;
    f.keepEnchant = 0;
    f.consumePowers = {"consume leftclick"};
    f.potionPowers = {"potionhit 5 poison 30 1 damage"};
    f.skillPowers = {"flame 10 3 tick"};
    f.dropSelection = 0;
    f.dropItemText = "玩家(Player)";
    f.dropChance = "50";
    // The expected list shows these rules: disappear takes two spaces after its keyword, and
    // permission gets " true" appended. A final CRLF in the description adds no empty line, drop
    // keeps only the name inside the parentheses, and powers go skills, potions, drop, then
    // consume.
    const CommandList expected{
        "remove",
        "create",
        "display &6神剑",
        "hand 单手",
        "type 剑",
        "lore 传说",
        "disappear  50",
        "costexp 1",
        "costmoney 2",
        "level 3",
        "repairprice 4",
        "permission rpg.sword true",
        "description desc add 第一行",
        "description desc add ",
        "description desc add 第三行",
        "item 276 7",
        "damage 10",
        "armour 20",
        "durability 300",
        "durability togglebar",
        "durability infinite",
        "recipe 1",
        "removerecipe",
        "keep enchant true",
        "power flame 10 3 tick",
        "power potionhit 5 poison 30 1 damage",
        "drop Player 50",
        "power consume leftclick",
        "give",
    };
    EXPECT_EQ(composeCommands(f), expected);
}

// With a material but no data value, the item line still keeps its separating blank.
TEST(Compose, MaterialWithoutDataValueEndsInABlank) {
    ItemForm f = formWithId();
    f.materialId = "276";
    EXPECT_EQ(composeCommands(f)[2], "item 276 ");
}

// The item line depends on materialId alone; a data value on its own is dropped.
TEST(Compose, DataValueAloneGivesNoItemLine) {
    ItemForm f = formWithId();
    f.dataValue = "3";
    EXPECT_EQ(composeCommands(f), (CommandList{"remove", "create", "give"}));
}

// The description is split on CRLF, giving one "description desc add" line per piece. A final CRLF
// closes the last piece rather than opening an empty one, so "\r\n" gives one empty piece and ""
// gives none.
TEST(Compose, DescriptionPieces) {
    struct Case {
        const char* description;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"one\r\n", {"description desc add one"}},
        {"a\r\n\r\nb", {"description desc add a", "description desc add ", "description desc add b"}},
        {"\r\n", {"description desc add "}},
        {"  ", {"description desc add   "}},
    };
    for (const Case& c : cases) {
        ItemForm f = formWithId();
        // With give cleared, only remove and create come before the pieces, so the expected list
        // is built by appending.
        f.giveItem = false;
        f.description = c.description;
        CommandList expected{"remove", "create"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(composeCommands(f), expected) << c.description;
    }
}

// A drop line needs a selection of 0 or more and a non-empty chance. The creature name is whatever
// stands inside the parentheses of dropItemText; without them the name is empty and sits between
// two spaces.
TEST(Compose, DropNeedsBothCreatureAndChance) {
    struct Case {
        int selection;
        const char* item;
        const char* chance;
        const char* line;  // nullptr: no drop line
    };
    const Case cases[] = {
        {0, "玩家(Player)", "50", "drop Player 50"},
        {19, "洞穴蜘蛛 (CaveSpider)", "2.5", "drop CaveSpider 2.5"},
        {0, "玩家(Player)", "", nullptr},
        {-1, "", "50", nullptr},
        {3, "no parenthesis", "5", "drop  5"},
    };
    for (const Case& c : cases) {
        ItemForm f = formWithId();
        f.giveItem = false;
        f.dropSelection = c.selection;
        f.dropItemText = c.item;
        f.dropChance = c.chance;
        const CommandList commands = composeCommands(f);
        if (c.line) {
            ASSERT_EQ(commands.size(), 3u) << c.item;
            EXPECT_EQ(commands[2], c.line);
        } else {
            EXPECT_EQ(commands.size(), 2u) << c.item;
        }
    }
}

// Only indices 0 and 1 produce a line; -1 and any other index produce none.
TEST(Compose, KeepEnchantByIndexOnly) {
    const std::pair<int, const char*> cases[] = {
        {-1, nullptr}, {0, "keep enchant true"}, {1, "keep enchant false"}, {2, nullptr}};
    for (auto [index, line] : cases) {
        ItemForm f = formWithId();
        f.giveItem = false;
        f.keepEnchant = index;
        const CommandList commands = composeCommands(f);
        EXPECT_EQ(commands.size(), line ? 3u : 2u) << index;
        if (line && commands.size() == 3) {
            EXPECT_EQ(commands[2], line);
        }
    }
}

// Entries keep their given order within each list, so s2 comes before s1.
TEST(Compose, PowersInOrderSkillsPotionsDropConsume) {
    ItemForm f = formWithId();
    f.consumePowers = {"c1", "c2"};
    f.potionPowers = {"p1"};
    f.skillPowers = {"s2", "s1"};
    f.dropSelection = 1;
    f.dropItemText = "蝙蝠(Bat)";
    f.dropChance = "5";
    EXPECT_EQ(composeCommands(f), (CommandList{"remove", "create", "power s2", "power s1", "power p1", "drop Bat 5",
                                               "power c1", "power c2", "give"}));
}

// Text is copied without trimming or checking, so a blank name and a non-numeric damage still
// produce lines.
TEST(Compose, TextsAreCopiedVerbatim) {
    ItemForm f = formWithId();
    f.displayName = " ";
    f.permission = "  ";
    f.damage = "abc";
    const CommandList commands = composeCommands(f);
    EXPECT_EQ(commands[2], "display  ");
    EXPECT_EQ(commands[3], "permission    true");
    EXPECT_EQ(commands[4], "damage abc");
}

// Long fields are kept whole: the line is 5 bytes for "lore ", then 100000 x's, then a 4-byte
// UTF-8 character.
TEST(Compose, HugeFieldComposesWhole) {
    ItemForm f = formWithId();
    f.lore = std::string(100000, 'x') + "\xF0\x9F\x98\x80";
    const CommandList commands = composeCommands(f);
    EXPECT_EQ(commands[2].size(), 5 + 100000 + 4);
}

// The sub-command's own double space survives the join.
TEST(CommandLine, PrefixIdAndBreak) {
    EXPECT_EQ(commandLine("sword", "give"), "/rpgitem sword give\r\n");
    EXPECT_EQ(commandLine("剑", "disappear  5"), "/rpgitem 剑 disappear  5\r\n");
}

// The output box's text is the command list's lines, whatever holds the
// power lists; an empty id gives no text.
TEST(ComposeText, IsTheCommandsLinesWithTheListsFromWhereverTheyAre) {
    // Runs the same checks on a form with a spaced id and every list field set, on a minimal form,
    // and on an empty-id form.
    ItemForm full = formWithId("霜 之刃");
    full.displayName = "&6神剑";
    full.permission = "rpg.sword";
    full.description = "第一行\r\n\r\n第三行\r\n";
    full.materialId = "276";
    full.skillPowers = {"s2", "s1"};
    full.potionPowers = {"p1"};
    full.consumePowers = {"c1"};
    full.dropSelection = 1;
    full.dropItemText = "蝙蝠(Bat)";
    full.dropChance = "5";
    for (const ItemForm& form : {full, formWithId(), formWithId("")}) {
        std::string expected;
        for (const std::string& sub : composeCommands(form)) expected += commandLine(form.id, sub);
        EXPECT_EQ(composeText(form), expected);
        // composedSize must match the byte length of the joined lines when given the same lists.
        EXPECT_EQ(composedSize(form, powerListsOf(form)), expected.size());
        // Replacing the form's own lists shows that the two-argument composeText reads powers only
        // from its argument.
        ItemForm withoutLists = form;
        withoutLists.skillPowers = {"ignored"};
        withoutLists.potionPowers.clear();
        withoutLists.consumePowers.clear();
        EXPECT_EQ(composeText(withoutLists, powerListsOf(form)), expected);
    }
    EXPECT_EQ(composeText(formWithId("")), "");
}
