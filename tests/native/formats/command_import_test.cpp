/*
 * Tests importBoxCommands and importCommandFile, which read /rpgitem command lines back into an
 * ItemForm. The main tests are round trips. FormGenerator builds random forms, and composeCommands
 * with commandLine turns them into text. The text is imported from the box with CR LF and from
 * files with CR LF or LF, both in order and shuffled, then composed again and compared exactly.
 * The parameterised suites cover ids holding blanks, power lines landing in the skill, potion or
 * consume list, and lines that fit no field, which come back in unmatched in their order.
 */
#include "formats/command_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "editor/compose.h"
#include "editor/effect_powers.h"
#include "editor/skill_powers.h"
#include "editor/text.h"
#include "layout/layout.h"

using namespace editor;

namespace {

// Joins every composed sub-command into one text through commandLine, which is the text the import
// reads back.
std::string composedText(const ItemForm& form) {
    std::string out;
    for (const std::string& sub : composeCommands(form)) out += commandLine(form.id, sub);
    return out;
}

// Random forms over every field and every power kind, the power entries
// built by the editors' own add operations.
class FormGenerator {
public:
    // `listsFromFiles`: the lists also hold entries an item file may give
    // them: any one-line text, of another list's kind or of none.
    explicit FormGenerator(unsigned seed, bool listsFromFiles = false)
        : random_(seed), listsFromFiles_(listsFromFiles) {}

    // Ids include blanks and words that are also sub-commands or field values, so the import must
    // find where the id ends.
    ItemForm next() {
        ItemForm f;
        f.id = pick(std::vector<std::string>{"sword", "剑_1", "a", "legendary_sword_of_the_north", "😀", "my sword",
                                             "x display", "give give", "a b c", "power aoe", " lead"});
        for (std::string* field :
             {&f.displayName, &f.hand, &f.itemType, &f.lore, &f.disappear, &f.costExp, &f.costMoney, &f.level,
              &f.repairPrice, &f.permission, &f.dataValue, &f.damage, &f.armour, &f.durability, &f.dropChance}) {
            *field = value();
        }
        // An empty material id is chosen one time in three.
        f.materialId = chance(3) ? "" : pick(std::vector<std::string>{"276", "a b", " x", "diamond_sword", " "});
        f.description = description();
        for (bool* flag :
             {&f.showDurabilityBar, &f.infiniteDurability, &f.customRecipe, &f.removeRecipe, &f.giveItem}) {
            *flag = chance(2);
        }
        // keepEnchant takes -1, 0 or 1.
        f.keepEnchant = below(3) - 1;
        // dropSelection is -1 one time in three; otherwise dropItemText is set to the chosen
        // creature item, so the two always agree.
        f.dropSelection = chance(3) ? -1 : below(static_cast<int>(editor::creatureItems().size()));
        if (f.dropSelection != -1) {
            f.dropItemText = std::string(editor::creatureItems()[static_cast<std::size_t>(f.dropSelection)]);
        }
        // Each power entry comes from the editors' add operations with random inputs. Skill and
        // potion lists get 0 to 5 entries, consume lists 0 to 3.
        for (int n = below(6); n > 0; --n)
            append(f.skillPowers, editor::skillAddition(below(editor::kSkillCount), inputs()));
        for (int n = below(6); n > 0; --n) {
            // Picks one of the first four potionModes entries and passes that mode's radio as a
            // one-element list.
            const auto& mode = editor::potionModes()[static_cast<std::size_t>(below(4))];
            append(f.potionPowers, editor::potionAddition(std::vector{mode.radio}, inputs()));
        }
        for (int n = below(4); n > 0; --n) {
            // Picks one of the first two consumeKinds entries, passed the same way.
            const auto& kind = editor::consumeKinds()[static_cast<std::size_t>(below(2))];
            append(f.consumePowers, editor::consumeAddition(std::vector{kind.radio}, inputs()));
        }
        if (listsFromFiles_) {
            for (auto* list : {&f.skillPowers, &f.potionPowers, &f.consumePowers}) {
                for (int n = below(3); n > 0; --n) {
                    // The index may equal the size, so foreign entries can also land at the end.
                    // The texts include an empty entry, blanks, a lone CR and texts of the other
                    // lists' kinds.
                    const auto at = list->begin() + below(static_cast<int>(list->size()) + 1);
                    list->insert(at, pick(std::vector<std::string>{"hello", "", "potionhit tick 0 0 speed 1",
                                                                   "aoe tick 5", "consume tick", "food tick 5", "  x  ",
                                                                   "fly\rtick", "§6火焰"}));
                }
            }
        }
        return f;
    }

private:
    // Returns 0 to n-1 inclusive, so n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool chance(int oneIn) { return below(oneIn) == 0; }
    template <typename T>
    T pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }

    // Single-line values, among them words the sub-commands use.
    std::string value() {
        // One value in three is empty.
        if (chance(3)) return "";
        return pick(std::vector<std::string>{"5", "-3", "１２", "a=b; c", "  lead", "trail  ", "togglebar", "infinite",
                                             "true", "x true", "§6金色的剑", "😀 𠀀", "€", "[x]", "desc add y",
                                             "power flame", "1"});
    }

    std::string description() {
        std::string d;
        // Up to four lines. Every line but the last gets a CR LF, and the last gets one only one
        // time in three, so descriptions both with and without a trailing break are made.
        for (int n = below(5); n > 0; --n) {
            d += pick(std::vector<std::string>{"", "第一行", "  indented", "a=b", "trailing  "});
            if (n > 1 || chance(3)) d += "\r\n";
        }
        return d;
    }

    editor::PowerInputs inputs() {
        editor::PowerInputs in;
        // Each combo gets a random item from its own layout item list, so every combo the rows may
        // read has a choice.
        for (std::string_view combo : {"组合框_触发1", "组合框3", "组合框1", "组合框2", "组合框4", "组合框_触发",
                                       "组合框_药水", "组合框_类型", "组合框_触发2"}) {
            const auto items = editor::findControl(combo)->items;
            in.choices[std::string(combo)] =
                std::string(items[static_cast<std::size_t>(below(static_cast<int>(items.size())))]);
        }
        for (std::string_view box : {"编辑框时间", "编辑框几率", "编辑框威力", "编辑框材质", "编辑框距离", "编辑框倍数",
                                     "编辑框数量", "编辑框延迟", "剑雨半径", "剑雨高度", "剑雨威力", "剑雨延迟",
                                     "剑雨数量", "编辑框14", "编辑框15", "编辑框16", "编辑框17"}) {
            // Boxes get empty, negative, oversized, full-width, non-numeric and colon-joined
            // values.
            in.boxes[std::string(box)] =
                pick(std::vector<std::string>{"", "3", "-7", "99999999999", "１２", "×××××", "0:39"});
        }
        in.boxes["编辑框20"] = pick(std::vector<std::string>{"", "5", "a b", " 2 "});
        return in;
    }

    static void append(std::vector<std::string>& list, const editor::PowerAddition& addition) {
        // A failed assertion returns from this void helper only; a refused addition would mean the
        // generated inputs left a needed combo unset.
        ASSERT_FALSE(addition.refused());
        list.insert(list.end(), addition.entries.begin(), addition.entries.end());
    }

    std::mt19937 random_;
    bool listsFromFiles_;
};

// The lines in another order; description, power and durability lines keep
// their order among themselves (it is the lists' order, and it tells a
// durability value "infinite" from the flag).
std::string shuffledLines(const std::string& text, std::mt19937& random) {
    // Lines holding " description ", " power " or " durability " keep their relative order; all
    // others are shuffled, then the two sequences are merged at random.
    std::vector<std::string> ordered, free;
    for (const std::string& line : editor::splitBoxLines(text)) {
        const bool keepsOrder = line.find(" description ") != std::string::npos ||
                                line.find(" power ") != std::string::npos ||
                                line.find(" durability ") != std::string::npos;
        (keepsOrder ? ordered : free).push_back(line);
    }
    std::shuffle(free.begin(), free.end(), random);
    std::string out;
    std::size_t o = 0, f = 0;
    while (o < ordered.size() || f < free.size()) {
        // Takes from the ordered lines once the free ones are used up, otherwise by a coin toss
        // while ordered lines remain. Every line gets a CR LF.
        const bool takeOrdered = f == free.size() || (o < ordered.size() && random() % 2 == 0);
        out += (takeOrdered ? ordered[o++] : free[f++]) + "\r\n";
    }
    return out;
}

}  // namespace

// The composer's lines with `lineEnd` after each.
std::string withLineEnds(const std::string& crLfText, std::string_view lineEnd) {
    // Every line, the last included, ends with lineEnd, so the text always ends with a break.
    std::string out;
    for (const std::string& line : editor::splitBoxLines(crLfText)) out.append(line).append(lineEnd);
    return out;
}

// The ways composed text reaches the import: the output box's CR LF text, and
// command files with CR LF or LF ends. A file cannot hold a line with a lone
// CR (it ends the line there), so such text is imported from the box only.
struct Source {
    std::string_view lineEnd;
    bool fromFile;
};
// The box with CR LF, a file with CR LF, and a file with LF.
constexpr Source kSources[] = {{"\r\n", false}, {"\r\n", true}, {"\n", true}};

bool holdsLoneCr(std::string_view text) {
    // A CR counts as lone when it is the last character or is not followed by LF.
    for (std::size_t at = text.find('\r'); at != std::string_view::npos; at = text.find('\r', at + 1)) {
        if (at + 1 == text.size() || text[at + 1] != '\n') return true;
    }
    return false;
}

ImportedItem importFrom(const Source& source, const std::string& crLfText) {
    const std::string text = withLineEnds(crLfText, source.lineEnd);
    // The box and the file import split lines by different rules, as
    // TheBoxAndAFileEachSplitByTheirOwnRule shows.
    return source.fromFile ? importCommandFile(text) : importBoxCommands(text);
}

TEST(ImportCommands, ComposingTheImportedFormGivesTheImportedText) {
    // Fixed seeds keep the 3000 rounds and the shuffles reproducible.
    FormGenerator generate(20261210);
    std::mt19937 random(7);
    std::size_t skills = 0, potions = 0, consumes = 0;
    for (int round = 0; round < 3000; ++round) {
        const ItemForm form = generate.next();
        const std::string text = composedText(form);
        for (const Source& source : kSources) {
            // A lone CR would end the line in a file, so such text is tried from the box only.
            if (source.fromFile && holdsLoneCr(text)) continue;
            // Both the composed order and a shuffled one must import to a form that composes the
            // original text exactly, with nothing unmatched, no warning and the same id.
            for (const std::string& input : {text, shuffledLines(text, random)}) {
                const ImportedItem imported = importFrom(source, input);
                ASSERT_EQ(composedText(imported.form), text) << "round " << round << "\n" << input;
                // The streamed message is evaluated only when the check fails, so front() is only
                // read from a non-empty list.
                ASSERT_TRUE(imported.unmatched.empty()) << imported.unmatched.front();
                ASSERT_TRUE(imported.warnings.empty()) << imported.warnings.front().text;
                ASSERT_EQ(imported.id, form.id);
            }
        }
        skills += form.skillPowers.size(), potions += form.potionPowers.size(), consumes += form.consumePowers.size();
    }
    // Every kind was exercised many times.
    EXPECT_GT(skills, 3000u);
    EXPECT_GT(potions, 3000u);
    // A consume list gets 0 to 3 entries a round, against 0 to 5 for the others, hence the lower
    // bound.
    EXPECT_GT(consumes, 1000u);
}

TEST(ImportCommands, ComposingTheImportOfAFormWithListsFromFilesGivesTheSameText) {
    // The lists also carry foreign texts here, and only the composed order is imported.
    FormGenerator generate(20261211, /*listsFromFiles=*/true);
    int blankIds = 0;
    for (int round = 0; round < 3000; ++round) {
        const ItemForm form = generate.next();
        const std::string text = composedText(form);
        for (const Source& source : kSources) {
            if (source.fromFile && holdsLoneCr(text)) continue;
            const ImportedItem imported = importFrom(source, text);
            ASSERT_EQ(composedText(imported.form), text) << "round " << round << "\n" << text;
            ASSERT_TRUE(imported.unmatched.empty()) << imported.unmatched.front();
            ASSERT_TRUE(imported.warnings.empty()) << imported.warnings.front().text;
            ASSERT_EQ(imported.id, form.id);
        }
        blankIds += form.id.find(' ') != std::string::npos;
    }
    // Most generated ids hold a blank, so this bound checks that ids such as "my sword" and "
    // lead" are well exercised.
    EXPECT_GT(blankIds, 1000);
}

// Lines that read under two ids: the one whose form composes them back
// wins; when both do as well, the shorter is taken with a warning on the
// first command line.
struct TwoWayId {
    std::string name;
    std::string text;
    std::string id;
    std::size_t warningLine;  // 0: no warning
};

class ImportTwoWayId : public testing::TestWithParam<TwoWayId> {};

TEST_P(ImportTwoWayId, ComposesBackOrWarns) {
    // Reads from a file with LF or CR LF ends.
    const ImportedItem imported = importCommandFile(GetParam().text);
    EXPECT_EQ(imported.id, GetParam().id);
    if (GetParam().warningLine == 0) {
        EXPECT_TRUE(imported.warnings.empty()) << imported.warnings.front().text;
    } else {
        ASSERT_EQ(imported.warnings.size(), 1u);
        EXPECT_EQ(imported.warnings[0].line, GetParam().warningLine);
        // The warning quotes "x display" in curly quotes, the other id the line could have had.
        EXPECT_NE(imported.warnings[0].text.find("“x display”"), std::string::npos) << imported.warnings[0].text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportTwoWayId,
    testing::Values(TwoWayId{"PowerAfterABlankLF",
                             "/rpgitem fire power remove\n/rpgitem fire power create\n/rpgitem fire power power aoe "
                             "tick 5\n",
                             "fire power", 0},
                    TwoWayId{"PowerAfterABlankCRLF",
                             "/rpgitem fire power remove\r\n/rpgitem fire power create\r\n/rpgitem fire power power "
                             "aoe tick 5\r\n",
                             "fire power", 0},
                    TwoWayId{"DisplayBothWays", "\n/rpgitem x display display foo\n", "x", 2},
                    TwoWayId{"DisplayBothWaysComposedBack",
                             "/rpgitem x display remove\n/rpgitem x display create\n/rpgitem x display display foo\n",
                             "x display", 0}),
    [](const testing::TestParamInfo<TwoWayId>& param) { return param.param.name; });

struct IdWithBlanks {
    std::string text;
    std::string id;
    std::size_t unmatched;
};

class ImportIdWithBlanks : public testing::TestWithParam<IdWithBlanks> {};

TEST_P(ImportIdWithBlanks, IsTheTextBeforeTheSubCommand) {
    // Both the returned id and the form's id must match the id the lines were read under.
    const ImportedItem imported = importBoxCommands(GetParam().text);
    EXPECT_EQ(imported.id, GetParam().id);
    EXPECT_EQ(imported.form.id, GetParam().id);
    EXPECT_EQ(imported.unmatched.size(), GetParam().unmatched);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportIdWithBlanks,
    testing::Values(
        IdWithBlanks{"/rpgitem my sword remove\r\n/rpgitem my sword create\r\n/rpgitem my sword display 剑\r\n",
                     "my sword", 0},
        IdWithBlanks{"/rpgitem my sword display 剑\r\n/rpgitem my sword give\r\n", "my sword", 0},
        IdWithBlanks{"/rpgitem x display remove\r\n/rpgitem x display create\r\n", "x display", 0},
        IdWithBlanks{"/rpgitem a b give\r\n/rpgitem a display x\r\n", "a b", 1},
        IdWithBlanks{"/rpgitem sword remove\r\n/rpgitem my sword create\r\n", "sword", 1},
        IdWithBlanks{"/rpgitem\r\n/rpgitem solo remove\r\n", "solo", 1}));

TEST(ImportCommands, PowerLinesGoToTheListOfTheirKind) {
    // Each power line goes by its power name: throw, arrowrain and arrow to skills, potionthrow
    // and potionhit to potions, food and consume to consumes. Each list keeps the lines' order.
    const ImportedItem imported = importBoxCommands(
        "/rpgitem x power throw tick 5 t f 0 0\r\n/rpgitem x power arrowrain tick 0 0 0 0|8 0 0\r\n"
        "/rpgitem x power arrow tick 1 2\r\n/rpgitem x power potionthrow hit 0 speed\r\n"
        "/rpgitem x power potionhit tick 0 0 speed 1\r\n/rpgitem x power food tick 5\r\n"
        "/rpgitem x power consume tick\r\n");
    EXPECT_EQ(imported.form.skillPowers,
              (std::vector<std::string>{"throw tick 5 t f 0 0", "arrowrain tick 0 0 0 0|8 0 0", "arrow tick 1 2"}));
    EXPECT_EQ(imported.form.potionPowers,
              (std::vector<std::string>{"potionthrow hit 0 speed", "potionhit tick 0 0 speed 1"}));
    EXPECT_EQ(imported.form.consumePowers, (std::vector<std::string>{"food tick 5", "consume tick"}));
    EXPECT_TRUE(imported.unmatched.empty());
}

// A list filled from a file may hold any text, of another list's kind or of
// none: the lines keep their order, so that composing gives them back.
struct MixedPowers {
    std::string name;
    std::vector<std::string> skills, potions, consumes;
    std::string drop;  // a drop combo item, or ""
};

class ImportMixedPowers : public testing::TestWithParam<MixedPowers> {};

// Foreign texts in any list must come back so that composing gives the same text; with a drop set,
// the consume list must also come back entry for entry.
TEST_P(ImportMixedPowers, ComeBackInTheirOrder) {
    ItemForm form;
    form.id = "mixed item";
    form.skillPowers = GetParam().skills;
    form.potionPowers = GetParam().potions;
    form.consumePowers = GetParam().consumes;
    if (!GetParam().drop.empty()) {
        const auto items = editor::creatureItems();
        // dropSelection is the item's index in creatureItems; every drop named in the cases is one
        // of its items.
        form.dropSelection = static_cast<int>(std::find(items.begin(), items.end(), GetParam().drop) - items.begin());
        form.dropItemText = GetParam().drop;
        form.dropChance = "5";
    }
    const std::string text = composedText(form);
    const ImportedItem imported = importBoxCommands(text);
    EXPECT_EQ(composedText(imported.form), text);
    EXPECT_TRUE(imported.unmatched.empty());
    if (!GetParam().drop.empty()) {
        EXPECT_EQ(imported.form.consumePowers, GetParam().consumes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FromFiles, ImportMixedPowers,
    testing::Values(MixedPowers{"PotionTextInSkills", {"potionhit tick 0 0 speed 1", "aoe tick 5"}, {}, {}, ""},
                    MixedPowers{"UnknownPowers", {"fly tick", ""}, {"hello"}, {"not a power"}, ""},
                    MixedPowers{"SkillTextInConsumesAfterDrop",
                                {"aoe tick 5"},
                                {"potionthrow hit 0 speed"},
                                {"arrow tick 1 2", "consume tick", "potionhit tick 0 0 speed 1"},
                                "蝙蝠(Bat)"},
                    MixedPowers{"ConsumeTextsBeforeDrop", {"food tick 5"}, {"consume tick"}, {}, "蝙蝠(Bat)"},
                    MixedPowers{"EverythingReversed",
                                {"consume tick", "potionthrow hit 0 speed"},
                                {"aoe tick 5", "food tick 5"},
                                {"throw tick 5 t f 0 0"},
                                "僵尸(Zombie)"}),
    [](const testing::TestParamInfo<MixedPowers>& param) { return param.param.name; });

TEST(ImportCommands, MapsEachSubCommandToItsField) {
    // "keep enchant false" sets keepEnchant to 1, and "disappear  gone  " drops the value's
    // leading blank but keeps the trailing ones. "drop Bat 20" maps the mob name to its creature
    // item. "durability togglebar" sets the flag and leaves the durability empty. Each "desc add"
    // adds one CR LF line, the empty one included.
    const ImportedItem imported = importCommandFile(
        "/rpgitem s give\n/rpgitem s keep enchant false\n/rpgitem s item 276 3\n/rpgitem s disappear  gone  \n"
        "/rpgitem s permission rpg.use true\n/rpgitem s drop Bat 20\n/rpgitem s durability togglebar\n"
        "/rpgitem s description desc add 第一行\n/rpgitem s description desc add \n/rpgitem s remove\n");
    const ItemForm& f = imported.form;
    EXPECT_EQ(f.id, "s");
    EXPECT_TRUE(f.giveItem);
    EXPECT_EQ(f.keepEnchant, 1);
    EXPECT_EQ(f.materialId, "276");
    EXPECT_EQ(f.dataValue, "3");
    EXPECT_EQ(f.disappear, "gone  ");
    EXPECT_EQ(f.permission, "rpg.use");
    EXPECT_EQ(f.dropItemText, "蝙蝠(Bat)");
    EXPECT_EQ(f.dropChance, "20");
    EXPECT_TRUE(f.showDurabilityBar);
    EXPECT_EQ(f.durability, "");
    EXPECT_EQ(f.description, "第一行\r\n\r\n");
    EXPECT_TRUE(imported.unmatched.empty());
}

TEST(ImportCommands, ReturnsLinesThatFitNoFieldInTheirOrder) {
    // Unmatched lines keep their exact text, a trailing blank included, and the blank first line
    // is not reported. Only the first display and the first give set their fields.
    const ImportedItem imported = importBoxCommands(
        "\r\n/rpgitem sword display 剑\r\n"
        "/rpgitem other display 别的\r\n"   // another id
        "/give @p diamond_sword\r\n"        // another command
        "/rpgitem sword dispaly typo\r\n"   // a typo
        "/rpgitem sword display again\r\n"  // the field is taken: it would be lost
        "/rpgitem sword give\r\n/rpgitem sword give\r\n"
        "/rpgitem sword drop Dragon 5\r\n"  // no such mob
        "/rpgitem sword drop Bat \r\n"      // no chance
        "/rpgitem sword keep enchant maybe\r\n"
        "/rpgitem sword display \r\n"  // nothing to set
        "/rpgitem sword permission x\r\n"
        "/rpgitem sword\r\n"
        "   /rpgitem sword lore 指环\r\n");  // leading blanks are tolerated
    EXPECT_EQ(imported.form.displayName, "剑");
    EXPECT_EQ(imported.form.lore, "指环");
    EXPECT_TRUE(imported.form.giveItem);
    EXPECT_EQ(imported.unmatched,
              (std::vector<std::string>{"/rpgitem other display 别的", "/give @p diamond_sword",
                                        "/rpgitem sword dispaly typo", "/rpgitem sword display again",
                                        "/rpgitem sword give", "/rpgitem sword drop Dragon 5",
                                        "/rpgitem sword drop Bat ", "/rpgitem sword keep enchant maybe",
                                        "/rpgitem sword display ", "/rpgitem sword permission x", "/rpgitem sword"}));
}

// The box keeps a lone CR or LF inside a line; a command file ends a line at either.
TEST(ImportCommands, TheBoxAndAFileEachSplitByTheirOwnRule) {
    struct Case {
        std::string text;
        std::vector<std::string> boxPowers, filePowers;
    };
    // From the box a lone CR or LF stays inside the power entry. From a file it ends the line, so
    // "fly\rtick 5" yields the entry "fly" alone.
    const std::vector<Case> cases{
        {"/rpgitem x power fly\rtick 5\r\n/rpgitem x power aoe tick 5\r\n", {"fly\rtick 5", "aoe tick 5"},
         {"fly", "aoe tick 5"}},
        {"/rpgitem x power aoe tick 5\r/rpgitem x power arrow tick 1 2\r",
         {"aoe tick 5\r/rpgitem x power arrow tick 1 2\r"}, {"aoe tick 5", "arrow tick 1 2"}},
        {"/rpgitem x power aoe tick 5\n/rpgitem x power arrow tick 1 2\n",
         {"aoe tick 5\n/rpgitem x power arrow tick 1 2\n"}, {"aoe tick 5", "arrow tick 1 2"}},
    };
    for (const Case& c : cases) {
        const ImportedItem box = importBoxCommands(c.text), file = importCommandFile(c.text);
        EXPECT_EQ(box.form.skillPowers, c.boxPowers) << c.text;
        EXPECT_EQ(file.form.skillPowers, c.filePowers) << c.text;
    }
}

TEST(ImportCommands, NothingToImportGivesAnEmptyForm) {
    // Empty text, blank lines and text with no command all give an empty id and a form that
    // composes to no commands.
    for (std::string_view text : {"", "\r\n\r\n", "hello"}) {
        const ImportedItem imported = importBoxCommands(text);
        EXPECT_EQ(imported.id, "");
        EXPECT_TRUE(composeCommands(imported.form).empty());
    }
}
