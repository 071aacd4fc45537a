/*
 * Tests the item file format: parseItemFile reads bytes into ItemFileData (texts, checks,
 * selections, lists, a hand-edited output and the parsed document), and serializeItemFile writes
 * that data back as bytes. The tests also cover the bridges to the editor form: itemFileDataOf,
 * itemFormOf, outputTextOf and outputSizeOf. Helpers at the top fill every field of
 * itemFileFields() with awkward texts, so exact round trips can be checked field by field.
 * Parameterized suites list files that must be refused with a message, files that must open and
 * save back unchanged, shapes near kMaxItemFileBytes, problems placed on the same line for every
 * line end, and files that open with warnings. Every parse gets kGbk, so files without a byte
 * order mark can fall back to code page 936.
 */
#include "formats/item_file.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "editor/compose.h"
#include "layout/control_names.h"
#include "layout/layout.h"
#include "tests/native/formats/gbk_codec.h"

using namespace editor;

namespace {

// The converter handed to parseItemFile for bytes that are not UTF-8. Passing nullptr instead
// makes such files be refused, as the byte order mark test shows.
const Cp936ToUtf8 kGbk = gbk_codec::toUtf8;

// Tests the kMultiLine bit of the control's edit style. The findControl result is dereferenced
// without a check, so the name must be a control the layout knows.
bool isMultiLine(std::string_view control) {
    return (editor::findControl(control)->editStyle & editor::kMultiLine) != 0;
}

// Every field of the table set, texts taken in turn from `texts`.
ItemFileData everyField(const std::vector<std::string>& singleLine, const std::vector<std::string>& multiLine) {
    // n counts fields in table order and picks every value, so fields of the same kind get
    // different texts. Rotating the input vectors therefore moves each hard text onto another
    // field.
    ItemFileData data;
    std::size_t n = 0;
    for (const ItemFileField& field : itemFileFields()) {
        const std::string control(field.control);
        switch (field.kind) {
        case ItemFileKind::Text:
            // Multi-line boxes draw from multiLine and the others from singleLine, both cycled by
            // n. For example, with 24 single-line texts the 25th field wraps back to the first
            // one.
            data.texts[control] =
                isMultiLine(field.control) ? multiLine[n % multiLine.size()] : singleLine[n % singleLine.size()];
            break;
        case ItemFileKind::Check:
            // Checks alternate with the field index: even n gives true and odd n gives false.
            data.checks[control] = n % 2 == 0;
            break;
        case ItemFileKind::Selection: {
            const int count = static_cast<int>(editor::findControl(field.control)->items.size());
            // For a combo of 2 items, count + 1 is 3, so n % 3 - 1 yields -1, 0 or 1. Over many
            // fields both every item index and "none" are written.
            data.selections[control] = static_cast<int>(n % (count + 1)) - 1;  // -1 (none) included
            break;
        }
        case ItemFileKind::List:
            // A list entry holds no LF (it would compose into a line of its own).
            for (std::size_t k = 0; k < 3; ++k) {
                // Each list gets three consecutive single-line texts starting at n, so
                // neighbouring lists overlap in what they hold.
                const std::string& entry = singleLine[(n + k) % singleLine.size()];
                data.lists[control].push_back(entry.find('\n') == std::string::npos ? entry : "no LF here");
            }
            break;
        }
        ++n;
    }
    // The hand-edited output uses the index after the last field, so it is also a hard multi-line
    // text; in some rotations it is the empty string.
    data.handEditedOutput = multiLine[n % multiLine.size()];
    return data;
}

// Compares only what the form uses. The document is left out, so comments, order and unknown keys
// do not count here.
void expectSameFields(const ItemFileData& a, const ItemFileData& b) {
    EXPECT_EQ(a.texts, b.texts);
    EXPECT_EQ(a.checks, b.checks);
    EXPECT_EQ(a.selections, b.selections);
    EXPECT_EQ(a.lists, b.lists);
    EXPECT_EQ(a.handEditedOutput, b.handEditedOutput);
}

// A parse failure is recorded with the parser's error text, and an empty ItemFileData is returned
// so the caller's checks still run.
ItemFileData parsedOk(std::string_view bytes) {
    ParsedItemFile parsed = parseItemFile(bytes, kGbk);
    EXPECT_TRUE(parsed.data) << parsed.error;
    return parsed.data.value_or(ItemFileData{});
}

// Single-line texts built to stress the writer: edge spaces, INI-looking text (=, ;, #, brackets),
// the block opener and its end tag, text outside the BMP and outside code page 936, control bytes,
// lone CR and LF, backslashes that look like escapes, and a 100000-character value.
const std::vector<std::string> kHardSingleLines{
    "",
    "disappear  ",
    "  both ends  ",
    "a=b",
    "; semicolon",
    "# hash",
    "[bracket]",
    "<<<END_OF_TEXT",
    "END_OF_TEXT",
    "中文：攻击时 20%",
    "😀𠀀 outside the BMP",
    "€ not in code page 936",
    "\"quoted\"",
    "true",
    "tab\there",
    std::string(100000, 'w'),
    "\x1B[31mpasted escape",
    "bell\x07",
    "lone\rCR",
    "lone\nLF",
    "\rstarts with CR",
    "back\\slash \\x41 \\\\",
    "\x7F\x01\x1F",
    "form\ffeed",
};
// Multi-line texts with CR LF at the start, the end and doubled, end-tag lookalikes as whole
// lines, INI-looking lines, lone CR and LF mixed in, escape-like text, an empty value and a very
// long one.
const std::vector<std::string> kHardMultiLines{
    "line one\r\nline two",
    "\r\n",
    "ends with a break\r\n",
    "\r\nstarts with one",
    "  blank\r\n\r\n  lines  ",
    "END_OF_TEXT\r\nEND_OF_TEXT_2\r\n",
    "[section]\r\nkey=value",
    "",
    "中文\r\n😀",
    std::string(100000, 'm'),
    "escape \x1B\r\nlone\rCR\nLF\r\n\\x1B",
    "\r\n\r",
};

}  // namespace

// Checks the field table against the layout. Each control must exist and be named once, and
// sections and keys must be valid INI names. Each field's kind must match its control's kind. List
// fields have an empty key because their entries are stored under numbered keys, as the [skills]
// tests show.
TEST(ItemFileFields, NameEveryControlOnceWithTheKindItHas) {
    std::set<std::string_view> controls;
    std::set<std::string> keys;
    for (const ItemFileField& field : itemFileFields()) {
        const editor::Control* control = editor::findControl(field.control);
        ASSERT_NE(control, nullptr) << field.control;
        EXPECT_TRUE(controls.insert(field.control).second) << field.control;
        EXPECT_TRUE(IniDocument::isValidSectionName(field.section));
        if (field.kind == ItemFileKind::List) {
            EXPECT_TRUE(field.key.empty());
            EXPECT_EQ(control->kind, editor::ControlKind::ListBox);
        } else {
            EXPECT_TRUE(IniDocument::isValidKey(field.key)) << field.key;
            // Keys are made unique as "section.key", so the same key may appear in two different
            // sections.
            EXPECT_TRUE(keys.insert(std::string(field.section) + "." + std::string(field.key)).second) << field.key;
        }
        const auto kind = control->kind;
        switch (field.kind) {
        case ItemFileKind::Text:
            EXPECT_EQ(kind, editor::ControlKind::Edit) << field.control;
            break;
        case ItemFileKind::Check:
            EXPECT_TRUE(kind == editor::ControlKind::CheckBox || kind == editor::ControlKind::Radio) << field.control;
            break;
        case ItemFileKind::Selection:
            EXPECT_FALSE(control->items.empty()) << field.control;
            break;
        case ItemFileKind::List:
            break;
        }
        // itemFileFieldOf must return the table entry itself, compared by address, not an equal
        // copy.
        EXPECT_EQ(itemFileFieldOf(field.control), &field);
    }
    // Every control the composer reads has a field (itemFileDataOf names them all).
    const ItemFileData formData = itemFileDataOf(ItemForm{});
    for (const auto& [control, value] : formData.texts) EXPECT_TRUE(controls.count(control)) << control;
    for (const auto& [control, value] : formData.checks) EXPECT_TRUE(controls.count(control)) << control;
    for (const auto& [control, value] : formData.selections) EXPECT_TRUE(controls.count(control)) << control;
    EXPECT_EQ(formData.lists.size(), 3u);
}

// Runs one rotation per single-line text; the multi-line vector is shorter, so its rotation wraps
// with shift % size. Each hard text thus reaches many fields. Every rotation must read back
// exactly, warn nothing, and save to identical bytes.
TEST(ItemFile, EveryFieldRoundTripsExactlyWithHardTexts) {
    for (std::size_t shift = 0; shift < kHardSingleLines.size(); ++shift) {
        std::vector<std::string> single = kHardSingleLines, multi = kHardMultiLines;
        std::rotate(single.begin(), single.begin() + static_cast<std::ptrdiff_t>(shift), single.end());
        std::rotate(multi.begin(), multi.begin() + static_cast<std::ptrdiff_t>(shift % multi.size()), multi.end());
        const ItemFileData data = everyField(single, multi);
        const std::string bytes = serializeItemFile(data);
        expectSameFields(parsedOk(bytes), data);
        EXPECT_TRUE(parseItemFile(bytes, kGbk).warnings.empty()) << "a file the writer wrote never warns";
        // Saving what was opened gives the same bytes.
        EXPECT_EQ(serializeItemFile(parsedOk(bytes)), bytes);
    }
}

TEST(ItemFile, IsUtf8WithByteOrderMarkAndCrLfOnly) {
    const std::string bytes = serializeItemFile(everyField(kHardSingleLines, kHardMultiLines));
    // The writer starts with the UTF-8 byte order mark and a [file] section holding format=1. A
    // blank line follows, then [item] with id as its first key.
    ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF[file]\r\nformat=1\r\n\r\n[item]\r\nid="));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Every LF must follow a CR and every CR must precede an LF, so lone CR and LF inside
        // values have to be written escaped. An LF is never at index 0 here, because the assert
        // above proves the file starts with the mark.
        if (bytes[i] == '\n') {
            ASSERT_EQ(bytes[i - 1], '\r') << "at " << i;
        }
        if (bytes[i] == '\r') {
            ASSERT_EQ(bytes[i + 1], '\n') << "at " << i;
        }
    }
}

// A selection is written as key|item text, and -1 as an empty value. On reading, the key alone is
// enough: "true" gives index 0 for keep_enchant. The full item text is also enough, as shown for
// mob.
TEST(ItemFile, WritesSelectionsAsItemTextAndReadsThemByTextOrKey) {
    ItemFileData data;
    data.selections["组合框5"] = 1;
    data.selections["组合框_掉落"] = -1;
    const std::string bytes = serializeItemFile(data);
    EXPECT_NE(bytes.find("keep_enchant=false|不可以附魔\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("mob=\r\n"), std::string::npos);
    const ItemFileData byKey = parsedOk("[usage]\r\nkeep_enchant=true\r\n[drop]\r\nmob=僵尸猪人(PigZombie)\r\n");
    EXPECT_EQ(byKey.selections.at("组合框5"), 0);
    // The index read for the mob is looked up in creatureItems to confirm it names the same entry
    // as the text in the file.
    EXPECT_EQ(editor::creatureItems()[static_cast<std::size_t>(byKey.selections.at("组合框_掉落"))],
              "僵尸猪人(PigZombie)");
}

// Numbered keys are gathered in numeric order (1, 2, 9, 10), not file order or string order. The
// other keys, such as note, stay in the document. On save the list is rewritten whole, so the old
// key 10 is gone.
TEST(ItemFile, ReadsListsInNumberOrderAndRewritesThemWhole) {
    ItemFileData data = parsedOk("[skills]\r\n10=ten\r\n2=two\r\nnote=kept\r\n9=nine\r\n1=one\r\n");
    EXPECT_EQ(data.lists.at("列表框_技能"), (std::vector<std::string>{"one", "two", "nine", "ten"}));
    data.lists["列表框_技能"] = {"only"};
    const ItemFileData back = parsedOk(serializeItemFile(data));
    EXPECT_EQ(back.lists.at("列表框_技能"), std::vector<std::string>{"only"});
    EXPECT_EQ(back.document.value("skills", "note"), "kept");
    EXPECT_EQ(back.document.value("skills", "10"), std::nullopt);
}

// An empty list must still come back as present, because at() would throw on a missing list.
TEST(ItemFile, EmptyListsKeepTheirSection) {
    ItemFileData data;
    data.lists["列表框_药水"] = {};
    const ItemFileData back = parsedOk(serializeItemFile(data));
    EXPECT_EQ(back.lists.at("列表框_药水"), std::vector<std::string>{});
}

// Unknown sections, keys and comments keep their text and place, and a changed id is rewritten
// where it stood. Resetting handEditedOutput removes the [output] section on save, so the reread
// has no hand-edited output.
TEST(ItemFile, UnknownSectionsAndKeysSurviveASave) {
    const std::string file =
        "\xEF\xBB\xBF; kept comment\r\n[mine]\r\nnote=for my server\r\n\r\n[item]\r\nid=sword\r\nfuture_key=42\r\n"
        "\r\n[output]\r\ntext=old hand edit\r\n";
    ItemFileData data = parsedOk(file);
    EXPECT_EQ(data.handEditedOutput, "old hand edit");
    data.texts["编辑框2"] = "axe";
    data.handEditedOutput.reset();  // the output is the composition again
    const std::string saved = serializeItemFile(data);
    EXPECT_TRUE(
        saved.starts_with("\xEF\xBB\xBF; kept comment\r\n[mine]\r\nnote=for my server\r\n\r\n[item]\r\n"
                          "id=axe\r\nfuture_key=42\r\n"))
        << saved;
    const ItemFileData back = parsedOk(saved);
    EXPECT_EQ(back.texts.at("编辑框2"), "axe");
    EXPECT_EQ(back.handEditedOutput, std::nullopt);
    EXPECT_EQ(back.document.section("output"), nullptr);
}

// Fields the file lacks take the default form's state. Texts and checks come from the layout
// control, selections are -1, and lists are empty. A few of those defaults are pinned by value at
// the end.
TEST(ItemFile, FieldsMissingFromTheFileTakeTheNewFormsState) {
    const ItemFileData data = parsedOk("[item]\r\nid=x\r\n[skills]\r\n1=aoe tick 1\r\n");
    EXPECT_EQ(data.texts.at("编辑框2"), "x");
    EXPECT_EQ(data.lists.at("列表框_技能"), std::vector<std::string>{"aoe tick 1"});
    for (const ItemFileField& field : itemFileFields()) {
        const editor::Control* control = editor::findControl(field.control);
        const std::string name(field.control);
        if (name == "编辑框2" || name == "列表框_技能") continue;
        switch (field.kind) {
        case ItemFileKind::Text:
            EXPECT_EQ(data.texts.at(name), control->text) << name;
            break;
        case ItemFileKind::Check:
            EXPECT_EQ(data.checks.at(name), control->checked) << name;
            break;
        case ItemFileKind::Selection:
            EXPECT_EQ(data.selections.at(name), -1) << name;
            break;
        case ItemFileKind::List:
            EXPECT_TRUE(data.lists.at(name).empty()) << name;
            break;
        }
    }
    EXPECT_EQ(data.texts.at("剑雨延迟"), "0:39");
    EXPECT_TRUE(data.checks.at("选择框4"));
    EXPECT_TRUE(data.checks.at("单选框1"));
    EXPECT_FALSE(data.checks.at("单选框2"));
}

// The same content as UTF-8 and as code page 936 bytes must read to identical data. The assert
// that the bytes differ makes sure the GBK path really runs.
TEST(ItemFile, ReadsFilesWithoutByteOrderMarkAsUtf8OrCodePage936) {
    const std::string utf8Text = "[item]\r\nid=剑\r\ndisplay=§6传说之剑\r\n[skills]\r\n1=flame tick  300\r\n";
    const auto gbk = gbk_codec::fromUtf8Exact(utf8Text);
    ASSERT_TRUE(gbk);
    ASSERT_NE(*gbk, utf8Text);
    for (const std::string& bytes : {utf8Text, *gbk}) {
        const ItemFileData data = parsedOk(bytes);
        EXPECT_EQ(data.texts.at("编辑框2"), "剑");
        EXPECT_EQ(data.texts.at("编辑框3"), "§6传说之剑");
        EXPECT_EQ(data.lists.at("列表框_技能"), std::vector<std::string>{"flame tick  300"});
    }
    // Without a converter, or with the mark, such bytes are refused.
    EXPECT_FALSE(parseItemFile(*gbk, nullptr).data);
    EXPECT_FALSE(parseItemFile("\xEF\xBB\xBF" + *gbk, kGbk).data);
}

// name becomes the test name, and errorPart is a piece the placed message must contain.
struct BadFile {
    std::string name;
    std::string bytes;
    std::string errorPart;
};

class ItemFileRefuses : public testing::TestWithParam<BadFile> {};

// placeMessage joins the file name "F", the problem's line and the error. Parts such as "F:3: "
// therefore check the line as well as the text.
TEST_P(ItemFileRefuses, WithAMessageNamingTheProblem) {
    const ParsedItemFile parsed = parseItemFile(GetParam().bytes, kGbk);
    EXPECT_FALSE(parsed.data);
    const std::string message = placeMessage("F", parsed.line, parsed.error);
    EXPECT_NE(message.find(GetParam().errorPart), std::string::npos) << message;
}

// Cases refused by encoding, size, structure, value kind and format version. Size errors carry a
// size in MB to one decimal; for example 50 * 1024 * 1024 bytes is reported as 50.0 MB.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, ItemFileRefuses,
    testing::Values(BadFile{"Empty", "", "空"}, BadFile{"OnlyMark", "\xEF\xBB\xBF", "空"},
                    BadFile{"Blank", " \r\n\t\r\n", "空"},
                    BadFile{"Binary", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "二进制"},
                    BadFile{"Utf16WithoutMark", std::string("[\0i\0t\0e\0m\0]\0\r\0\n\0", 16), "UTF-16"},
                    BadFile{"Utf16CutInACharacter", std::string("\xFF\xFE[\0i\0t\0e\0m\0]", 13), "UTF-16"},
                    BadFile{"ControlBytes", "[item]\r\nid=\x01\x02\x03\r\n", "二进制"},
                    BadFile{"Large", std::string(50u * 1024 * 1024, 'a'), "太大（50.0 MB）"},
                    BadFile{"JustAboveTheCap", std::string(kMaxItemFileBytes + 1, 'a'), "16.0 MB"},
                    BadFile{"CutInABlock", "[item]\r\nid=x\r\ndescription=<<<END_OF_TEXT\r\nfirst\r\nsec", "不完整"},
                    BadFile{"CutInAKey", "[item]\r\nid=x\r\ndispl", "F:3: "},
                    BadFile{"NotGbkEither", "[item]\r\nid=\xFF\xFF\r\n", "GBK"},
                    BadFile{"PlainText", "Just some notes\r\nabout an item\r\n", "F:1: "},
                    BadFile{"OtherIni", "[server]\r\nhost=127.0.0.1\r\n", "不是物品文件"},
                    BadFile{"CheckNotBoolean", "[attributes]\r\ngive=yes\r\n", "attributes.give"},
                    BadFile{"SelectionNotAnItem", "[drop]\r\nmob=Dragon\r\n", "drop.mob"},
                    BadFile{"LineBreakInSingleLine", "[item]\r\nid=<<<E\r\na\r\nb\r\nE\r\n", "item.id"},
                    BadFile{"NewerFormat", "[file]\r\nformat=2\r\n[item]\r\nid=x\r\n", "格式版本"}),
    [](const testing::TestParamInfo<BadFile>& param) { return param.param.name; });

// A form is turned into data, written, read and turned back into a form, and must compose the same
// commands. outputTextOf gives the composition unless handEditedOutput is set, and outputSizeOf is
// that text's size.
TEST(ItemFile, FormConvertsToDataAndBack) {
    ItemForm form;
    form.id = "sword";
    form.displayName = "§6剑";
    form.description = "a\r\nb";
    form.durability = "100";
    form.infiniteDurability = true;
    form.giveItem = false;
    form.keepEnchant = 1;
    form.dropSelection = 3;
    form.dropItemText = std::string(editor::creatureItems()[3]);
    form.dropChance = "50";
    form.skillPowers = {"aoe tick 5"};
    form.potionPowers = {"potionthrow hit 0 speed"};
    form.consumePowers = {"consume tick"};
    const ItemFileData data = parsedOk(serializeItemFile(itemFileDataOf(form)));
    const ItemForm back = itemFormOf(data);
    EXPECT_EQ(composeCommands(back), composeCommands(form));
    // The output composed from the file's own lists is the form's.
    EXPECT_EQ(outputTextOf(data), composeText(form));
    EXPECT_EQ(outputSizeOf(data), composeText(form).size());
    ItemFileData edited = data;
    edited.handEditedOutput = "/rpgitem sword give\r\n";
    EXPECT_EQ(outputTextOf(edited), "/rpgitem sword give\r\n");
    EXPECT_EQ(outputSizeOf(edited), edited.handEditedOutput->size());
    EXPECT_EQ(back.dropItemText, form.dropItemText);
    EXPECT_EQ(back.giveItem, false);
    EXPECT_EQ(back.description, form.description);
}

// A file with LF line ends, blank lines and a block value composes into exactly these commands, in
// this order.
TEST(ItemFile, TheReadmeExampleComposesAsDocumented) {
    const std::string example =
        "[file]\nformat=1\n\n[item]\nid=frost_blade\ndisplay=§b霜之刃\ndescription=<<<END_OF_TEXT\n寒冰之力\n"
        "  攻击时减速敌人\nEND_OF_TEXT\n\n[attributes]\nmaterial=267\ndata=0\ndamage=12\ngive=true\n\n[usage]\n"
        "keep_enchant=false\n\n[skills]\n1=ice damage 60\n2=crit damage 5 30\n\n[potions]\n"
        "1=potionhit damage 100 0 slow 30\n\n[drop]\nmob=僵尸(Zombie)\nchance=5\n\n[consumes]\n\n[potion_editor]\n"
        "hit=true\neffect=slow\ntrigger=damage\n";
    const ItemFileData data = parsedOk(example);
    EXPECT_EQ(composeCommands(itemFormOf(data)),
              (CommandList{"remove", "create", "display §b霜之刃", "description desc add 寒冰之力",
                           "description desc add   攻击时减速敌人", "item 267 0", "damage 12", "keep enchant false",
                           "power ice damage 60", "power crit damage 5 30", "power potionhit damage 100 0 slow 30",
                           "drop Zombie 5", "give"}));
    EXPECT_EQ(data.selections.at("组合框_触发"), 1);  // "damage|攻击时" by its key
}

namespace {

// Returns the exact code page 936 bytes, or a fixed ASCII text when the string has none. A case
// built on that fallback would no longer test GBK.
std::string gbk(const std::string& utf8) { return gbk_codec::fromUtf8Exact(utf8).value_or("not code page 936"); }

}  // namespace

// Files that were read wrong, refused, or lost parts on the next save.
INSTANTIATE_TEST_SUITE_P(
    FilesThatBroke, ItemFileRefuses,
    testing::Values(
        BadFile{"EmptyEndTag", "[item]\r\nid=x\r\nlore=<<<\r\n\r\n[mine]\r\nkeep=1\r\n",
                "F:3: 文件已损坏或不完整：多行值“<<<”后面缺少结束标记"},
        BadFile{"ListEntryWithLineBreak", "[skills]\r\n1=aoe tick 5\r\n2=<<<E\r\nflame\r\ntick\r\nE\r\n",
                "skills.2 的值含有换行"},
        BadFile{"ListEntryWithEscapedLf", "[skills]\r\n1=<<<\\E\r\na\\x0Ab\r\nE\r\n", "skills.1 的值含有换行"},
        BadFile{"DuplicateKey", "[item]\r\nid=sword\r\ndisplay=a\r\n\r\ndisplay=b\r\n",
                "F:5: 文件已损坏或不完整：键“display”在节 [item] 里重复：第 3 行已有这个键"},
        BadFile{"StrayByteBesideChinese", "[item]\r\nid=x\r\ndisplay=冰霜\r\nlore=caf\xE9s\r\n",
                "F:4: 文件没有 UTF-8 标记，无法确定它的编码：这一行像 GBK（代码页 936） 文本，第 3 行却像 UTF-8"},
        BadFile{"MarkThenGbk", "\xEF\xBB\xBF[item]\r\nid=x\r\ndisplay=" + gbk("传说之剑") + "\r\n",
                "F:3: 文件以 UTF-8 标记开头，这一行却不是有效的 UTF-8"},
        BadFile{"Utf8ThenGbkLines", "[item]\r\nid=§6剑\r\ndisplay=" + gbk("传说之剑") + "\r\n",
                "F:3: 文件没有 UTF-8 标记，无法确定它的编码：这一行像 GBK（代码页 936） 文本，第 2 行却像 UTF-8"}),
    [](const testing::TestParamInfo<BadFile>& param) { return param.param.name; });

// texts maps a control name to the text it must read as.
struct GoodFile {
    std::string name;
    std::string bytes;
    std::map<std::string, std::string> texts;
};

class ItemFileReads : public testing::TestWithParam<GoodFile> {};

// Each file must read as listed, then survive a save and reread with every field equal.
TEST_P(ItemFileReads, EveryFieldAsWrittenAndSavesItBack) {
    const ItemFileData data = parsedOk(GetParam().bytes);
    for (const auto& [control, text] : GetParam().texts) EXPECT_EQ(data.texts.at(control), text) << control;
    const ItemFileData back = parsedOk(serializeItemFile(data));
    expectSameFields(back, data);
}

// EmptyBlock: a block whose end tag follows at once is an empty value, and the keys after it are
// still read. ControlCharactersEscaped: a backslash before the end tag turns on \x escapes inside
// the block, so \x0D becomes a CR.
INSTANTIATE_TEST_SUITE_P(
    FilesThatBroke, ItemFileReads,
    testing::Values(GoodFile{"EmptyBlock",
                             "[item]\r\nid=x\r\ndescription=<<<END\r\nEND\r\nlore=kept\r\n[attributes]\r\ndamage=3\r\n",
                             {{"编辑框13", ""}, {"编辑框6", "kept"}, {"编辑框9", "3"}}},
                    GoodFile{"GbkThatIsValidUtf8", gbk("[item]\r\nid=x\r\ndisplay=拳\r\n"), {{"编辑框3", "拳"}}},
                    GoodFile{"GbkFile",
                             gbk("[item]\r\nid=剑\r\ndisplay=§6拳\r\nlore=冰霜\r\n"),
                             {{"编辑框2", "剑"}, {"编辑框3", "§6拳"}, {"编辑框6", "冰霜"}}},
                    GoodFile{"Utf8WithLatin1",
                             "[item]\r\nid=x\r\ndisplay=§b霜\r\nlore=café ×2\r\n",
                             {{"编辑框3", "§b霜"}, {"编辑框6", "café ×2"}}},
                    GoodFile{"ControlCharactersEscaped",
                             "\xEF\xBB\xBF[item]\r\nid=<<<\\END_OF_TEXT\r\na\\x0Db\r\nEND_OF_TEXT\r\n"
                             "display=<<<\\END_OF_TEXT\r\n\\x1B[1m\\x07\r\nEND_OF_TEXT\r\n",
                             {{"编辑框2", "a\rb"}, {"编辑框3", "\x1B[1m\x07"}}}),
    [](const testing::TestParamInfo<GoodFile>& param) { return param.param.name; });

// Comments and the list's place among other keys survive a save. A grown list reuses the numbered
// slots in their places and adds new ones after the last, before after=kept.
TEST(ItemFile, ASaveKeepsCommentsAndTheListsPlaceAmongItsKeys) {
    const std::string file =
        "\xEF\xBB\xBF[item]\r\nid=x\r\n\r\n[skills]\r\nnote=before\r\n; the first skill\r\n1=aoe tick 5\r\n"
        "# the second\r\n2=flame tick 1\r\nafter=kept\r\n\r\n; the end of the file\r\n";
    ItemFileData data = parsedOk(file);
    const std::string saved = serializeItemFile(data);
    EXPECT_NE(saved.find("[skills]\r\nnote=before\r\n; the first skill\r\n1=aoe tick 5\r\n# the second\r\n"
                         "2=flame tick 1\r\nafter=kept\r\n"),
              std::string::npos)
        << saved;
    EXPECT_TRUE(saved.ends_with("\r\n; the end of the file\r\n")) << saved;
    data.lists["列表框_技能"] = {"one", "two", "three"};
    const std::string grown = serializeItemFile(data);
    EXPECT_NE(grown.find("; the first skill\r\n1=one\r\n# the second\r\n2=two\r\n3=three\r\nafter=kept\r\n"),
              std::string::npos)
        << grown;
}

// Items whose files come near the size limit in shapes that grow when
// written (escapes, backslashes, numbered keys): a file of exactly the
// limit is written and read back as the same item; one byte more is refused
// by the writer's check and by the reader alike.
struct NearLimit {
    std::string name;
    std::string_view control;
    std::string unit;  // repeated; CR LF between units in a multi-line box, one list entry each in a list
};

// googletest prints a parameter with this, so failures show the shape's name.
void PrintTo(const NearLimit& shape, std::ostream* out) { *out << shape.name; }

class ItemFileNearTheLimit : public testing::TestWithParam<NearLimit> {};

// Scales the number of units until the file is 90-100 % of the cap. It then pads the lore box so
// the file is exactly the cap, and checks that one byte more is refused.
TEST_P(ItemFileNearTheLimit, IsWrittenOnlyWhereItIsReadBack) {
    const NearLimit& shape = GetParam();
    // Builds a default form's data with units copies of the unit in the shape's control, plus
    // padding bytes of 'a' in the lore box.
    const auto dataOf = [&](std::size_t units, std::size_t padding) {
        ItemFileData data = itemFileDataOf(ItemForm{});
        const std::string control(shape.control);
        if (itemFileFieldOf(control)->kind == ItemFileKind::List) {
            data.lists[control].assign(units, shape.unit);
        } else {
            std::string& text = data.texts[control];
            // In a multi-line box the units are joined with CR LF; in a single-line box they are
            // concatenated.
            for (std::size_t i = 0; i < units; ++i) text += (isMultiLine(control) && i > 0 ? "\r\n" : "") + shape.unit;
        }
        data.texts[std::string(editor::kLoreBox)] = std::string(padding, 'a');
        return data;
    };
    // Units for 90-100 % of the limit (numbered keys grow longer on the way).
    const std::size_t base = serializeItemFile(dataOf(0, 0)).size();
    std::size_t units = 10000, below = serializeItemFile(dataOf(units, 0)).size();
    // Up to five proportional rescalings aiming at 97 % of the cap. For example, if 10000 units
    // add 1 MB, units is multiplied by (0.97 * cap - base) / 1 MB. Growth is not exactly linear
    // because numbered keys get longer, hence the repeat.
    for (int step = 0; step < 5 && (below >= kMaxItemFileBytes || below < kMaxItemFileBytes * 9 / 10); ++step) {
        units = static_cast<std::size_t>(static_cast<double>(units) * (kMaxItemFileBytes * 0.97 - base) /
                                         static_cast<double>(below - base));
        below = serializeItemFile(dataOf(units, 0)).size();
    }
    ASSERT_LT(below, kMaxItemFileBytes);
    ASSERT_GT(below, kMaxItemFileBytes * 9 / 10);

    // Padding of cap - below bytes brings the file to exactly the cap, since each plain 'a' adds
    // one byte; the next assert confirms it.
    const ItemFileData atLimit = dataOf(units, kMaxItemFileBytes - below);
    const std::string bytes = serializeItemFile(atLimit);
    ASSERT_EQ(bytes.size(), kMaxItemFileBytes);
    // An empty string means the size raises no problem.
    EXPECT_EQ(itemFileSizeProblem(bytes.size()), "");
    const ParsedItemFile read = parseItemFile(bytes, kGbk);
    ASSERT_TRUE(read.data) << read.error;
    // (compared without printing: a failure would print 16 MB)
    const std::string control(shape.control), lore(editor::kLoreBox);
    EXPECT_TRUE(read.data->texts.at(lore) == atLimit.texts.at(lore));
    if (atLimit.lists.contains(control) && itemFileFieldOf(control)->kind == ItemFileKind::List) {
        EXPECT_TRUE(read.data->lists.at(control) == atLimit.lists.at(control));
    } else {
        EXPECT_TRUE(read.data->texts.at(control) == atLimit.texts.at(control));
    }

    // One padding byte more gives cap + 1. The reader must refuse it with exactly the writer's
    // size problem text.
    const std::string over = serializeItemFile(dataOf(units, kMaxItemFileBytes - below + 1));
    ASSERT_EQ(over.size(), kMaxItemFileBytes + 1);
    const std::string problem = itemFileSizeProblem(over.size());
    EXPECT_NE(problem.find("16.0 MB"), std::string::npos) << problem;
    EXPECT_EQ(parseItemFile(over, kGbk).error, problem);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ItemFileNearTheLimit,
                         testing::Values(NearLimit{"DescriptionLinesOfEscapesAndBackslashes", editor::kDescriptionBox,
                                                   "\x1B\\x\\"},
                                         NearLimit{"OneCharacterDescriptionLines", editor::kDescriptionBox, "a"},
                                         NearLimit{"ShortListEntries", editor::kSkillList, "x"},
                                         NearLimit{"OneLongValueOfEscapes", editor::kDisplayNameBox, "\\\x07"}),
                         [](const testing::TestParamInfo<NearLimit>& param) { return param.param.name; });

// A file written by hand up to the limit, without the editor's own keys,
// with or without a mark, in each line end: it opens, saves (with its own
// line ends, the editor's keys added) and opens again as the same item.
TEST(ItemFileAtTheLimit, AFileThatOpensSavesAndOpensAgain) {
    // Each of LF, CR LF and CR, each with and without a mark.
    for (std::string_view lineEnd : {"\n", "\r\n", "\r"}) {
        for (const bool mark : {false, true}) {
            const std::string head = std::string(mark ? "\xEF\xBB\xBF" : "") + "[item]" + std::string(lineEnd) +
                                     "id=x" + std::string(lineEnd) + "lore=";
            // The lore length makes the file exactly the cap: the head, the lore and one line end.
            const std::string lore(kMaxItemFileBytes - head.size() - lineEnd.size(), 'a');
            const std::string file = head + lore + std::string(lineEnd);
            ASSERT_EQ(file.size(), kMaxItemFileBytes);
            const ParsedItemFile opened = parseItemFile(file, kGbk);
            ASSERT_TRUE(opened.data) << opened.error;
            // The document keeps the file's own line end, and saving writes with it.
            EXPECT_EQ(opened.data->document.lineEnd(), lineEnd);
            ASSERT_TRUE(holdsEveryKey(*opened.data));  // as the window's form does

            const std::string saved = serializeItemFile(*opened.data);
            // Saving adds the editor's keys, so the file grows past the cap, but by at most
            // itemFileKeysAllowance(). itemFileSizeProblem accepts that when told the data holds
            // every key.
            EXPECT_GT(saved.size(), kMaxItemFileBytes);
            EXPECT_LE(saved.size(), kMaxItemFileBytes + itemFileKeysAllowance());
            EXPECT_EQ(itemFileSizeProblem(saved.size(), true), "");
            // No foreign line end may appear: no CR in an LF file and no LF in a CR file. In a CR
            // LF file, "\n\n" would mean a bare LF.
            EXPECT_EQ(saved.find(lineEnd == "\n" ? "\r" : lineEnd == "\r" ? "\n" : "\n\n"), std::string::npos);
            const ParsedItemFile reopened = parseItemFile(saved, kGbk);
            ASSERT_TRUE(reopened.data) << reopened.error;
            EXPECT_TRUE(reopened.data->texts.at(std::string(editor::kLoreBox)) == lore);
            // A second save gives the same size, so opening and saving is stable.
            EXPECT_EQ(serializeItemFile(*reopened.data).size(), saved.size());

            // One byte more than the limit allows, either way, is refused by reader and writer alike.
            const std::string overPlain = head + lore + "a" + std::string(lineEnd);
            EXPECT_NE(parseItemFile(overPlain, kGbk).error.find("16.0 MB"), std::string::npos);
            const std::size_t allowed = kMaxItemFileBytes + itemFileKeysAllowance();
            ItemFileData grown = *reopened.data;
            // Adds enough 'b' bytes to the lore to land one byte above the cap plus the allowance.
            grown.texts[std::string(editor::kLoreBox)] += std::string(allowed - saved.size() + 1, 'b');
            const std::string overSaved = serializeItemFile(grown);
            ASSERT_EQ(overSaved.size(), allowed + 1);
            const std::string problem = itemFileSizeProblem(overSaved.size(), holdsEveryKey(grown));
            EXPECT_NE(problem.find("16.0 MB"), std::string::npos);
            EXPECT_EQ(parseItemFile(overSaved, kGbk).error, problem);
        }
    }
}

// The allowance is what a save of a new form's keys takes, not a guess: a
// file of one key, without a mark, saves to exactly that with its one value.
TEST(ItemFileAtTheLimit, TheAllowanceIsWhatTheKeysOfANewFormTake) {
    // The allowance must lie in a plausible range, and the read limit must be the cap plus the
    // allowance.
    const std::size_t allowance = itemFileKeysAllowance();
    EXPECT_GT(allowance, 500u);
    EXPECT_LT(allowance, 8192u);
    EXPECT_EQ(itemFileReadLimit(), kMaxItemFileBytes + allowance);
    const ParsedItemFile oneKey = parseItemFile("[item]\r\nid=x\r\n", kGbk);
    ASSERT_TRUE(oneKey.data) << oneKey.error;
    // The allowance counts a new form's keys with its default id text. The saved one-key file has
    // id "x", one byte, hence + 1 - newFormId.
    const std::size_t newFormId = controlNamed(editor::kIdBox).text.size();
    // (the one blank line fewer: the file's first section has none above it)
    EXPECT_EQ(serializeItemFile(*oneKey.data).size() + 2, allowance + 1 - newFormId);
    EXPECT_FALSE(holdsEveryKey(itemFileDataOf(ItemForm{})));  // the form's fields without the editors' choices
}

// The same file with CR LF, LF or CR line ends: every problem on the same line.
struct PlacedProblem {
    // name labels the case, lines are joined with the line end under test, and line is the 1-based
    // line the problem must be placed on.
    std::string name;
    std::vector<std::string> lines;
    std::size_t line;
};

void PrintTo(const PlacedProblem& c, std::ostream* out) { *out << c.name; }

class ItemFileProblemLine : public testing::TestWithParam<PlacedProblem> {};

// Each case is built with CR LF, LF and CR, and the problem must land on the same line every time.
// A lone CR must count as one line break, and so must CR LF.
TEST_P(ItemFileProblemLine, IsTheSameForEveryLineEnd) {
    for (std::string_view lineEnd : {"\r\n", "\n", "\r"}) {
        std::string bytes;
        for (const std::string& line : GetParam().lines) bytes.append(line).append(lineEnd);
        const ParsedItemFile parsed = parseItemFile(bytes, kGbk);
        EXPECT_FALSE(parsed.data);
        EXPECT_EQ(parsed.line, GetParam().line) << parsed.error;
    }
}

// Problems are placed on the line where they occur. A list entry whose block holds an escaped LF
// is placed on its key's line, not on the content line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemFileProblemLine,
    testing::Values(PlacedProblem{"BadGbkPairOnLine6",
                                  {"[item]", "id=" + gbk("剑"), "display=" + gbk("传说"), "lore=x", "hand=y",
                                   "type=\x81\x30"},
                                  6},
                    PlacedProblem{"EscapeByteOnLine4", {"[item]", "id=x", "lore=y", "display=a\x1B[1m"}, 4},
                    PlacedProblem{"NulOnLine3", {"[item]", "id=x", std::string("lore=\0", 6)}, 3},
                    PlacedProblem{"NotKeyValueOnLine5", {"[item]", "id=x", "", "; note", "half a key"}, 5},
                    PlacedProblem{"WrongKindOnLine4", {"[item]", "id=x", "[attributes]", "give=yes"}, 4},
                    PlacedProblem{"ListEntryWithLineBreakOnLine3", {"[skills]", "1=a", "2=<<<\\E", "x\\x0Ay", "E"}, 3},
                    PlacedProblem{"StrayByteOnLine4", {"[item]", "id=x", "display=冰霜", "lore=caf\xE9s"}, 4}),
    [](const testing::TestParamInfo<PlacedProblem>& param) { return param.param.name; });

// What a file holds that the reader does not understand or guesses at:
// the item opens, with a warning naming the line.
struct Doubtful {
    std::string name;
    std::string bytes;
    std::vector<std::size_t> lines;  // of the warnings, in order
    std::string part;                // of the first warning
};

void PrintTo(const Doubtful& c, std::ostream* out) { *out << c.name; }

class ItemFileWarns : public testing::TestWithParam<Doubtful> {};

// The item must still open. The warning lines must match in order, and the first warning must
// contain part.
TEST_P(ItemFileWarns, NamingTheLineAndStillOpens) {
    const ParsedItemFile parsed = parseItemFile(GetParam().bytes, kGbk);
    ASSERT_TRUE(parsed.data) << parsed.error;
    std::vector<std::size_t> lines;
    for (const LineNote& warning : parsed.warnings) lines.push_back(warning.line);
    EXPECT_EQ(lines, GetParam().lines);
    if (!parsed.warnings.empty()) {
        EXPECT_NE(parsed.warnings[0].text.find(GetParam().part), std::string::npos) << parsed.warnings[0].text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemFileWarns,
    testing::Values(Doubtful{"TextAfterTheHeader", "[item]\r\nid=x\r\n[attributes] damage=12\r\n", {3}, "damage=12"},
                    Doubtful{"BracketInsideTheName", "[item]\r\nid=x\r\n[attri]butes]\r\ndamage=12\r\n", {3}, "butes]"},
                    Doubtful{"KeyDifferingInCase", "[item]\r\nID=x\r\n", {1, 2}, "物品没有 ID"},
                    Doubtful{
                        "SectionDifferingInCase", "[file]\r\nformat=1\r\n[Item]\r\nid=x\r\n", {0, 3}, "物品没有 ID"},
                    Doubtful{"KeyMissingALetter", "[item]\r\nid=x\r\n[attributes]\r\ndamge=5\r\n", {4}, "“damage”"},
                    Doubtful{"SectionWithALetterMore", "[item]\r\nid=x\r\n[skillss]\r\n1=aoe\r\n", {3}, "[skills]"},
                    Doubtful{"NoItemSection", "[attributes]\r\ndamage=5\r\n", {0}, "物品没有 ID"},
                    Doubtful{"GbkThatIsAlsoUtf8", "[item]\r\nid=x\r\ndisplay=" + gbk("猫") + "\r\n", {3}, "è"},
                    Doubtful{"Utf8ThatIsAlsoGbk", "[item]\r\nid=x\r\ndisplay=Dāo\r\n", {3}, "Dāo"},
                    Doubtful{"OwnKeysAndSections", "[item]\r\nid=x\r\nmy_note=hello\r\n[mine]\r\nk=v\r\n", {}, ""},
                    Doubtful{"AnEmptyIdIsAnId", "[item]\r\nid=\r\n", {}, ""},
                    Doubtful{"DecidedByALineReadOneWayOnly",
                             "[item]\r\nid=x\r\ndisplay=Dāo\r\nlore=" + gbk("传说之剑") + "\r\n",
                             {},
                             ""}),
    [](const testing::TestParamInfo<Doubtful>& param) { return param.param.name; });
