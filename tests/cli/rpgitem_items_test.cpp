// The command-line tool's compose, check and import, run as a process on
// files written by the item file's own writer.
#include <gtest/gtest.h>

#include "editor/compose.h"
#include "editor/text.h"
#include "formats/command_import.h"
#include "formats/item_file.h"
#include "res/version.h"
#include "tests/cli/generated_forms.h"
#include "tests/cli/tool_process.h"
#include "tests/native/formats/gbk_codec.h"

namespace {

using cli_test::exists;
using cli_test::runTool;
using cli_test::ScratchFolder;

// Splits CR LF text into lines with splitBoxLines and ends each line with lineEnd. This turns the
// composer's CR LF output into what the tool writes without --crlf.
std::string withLineEnds(const std::string& crlfText, const std::string& lineEnd) {
    std::string out;
    for (const std::string& line : editor::splitBoxLines(crlfText)) out += line + lineEnd;
    return out;
}

// Forty random forms are saved as item files. compose over all of them must print each form's
// composeText, concatenated in argument order, first with CR LF line ends and then with LF.
TEST(RpgitemCompose, WritesTheComposersLinesForGeneratedFormsSavedAsFiles) {
    // The fixed seed makes the forty forms the same on every run.
    std::mt19937 random(24);
    const ScratchFolder folder;
    std::vector<std::string> paths;
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        const editor::ItemForm form = cli_test::generatedForm(random);
        paths.push_back(
            folder.write("item" + std::to_string(i) + ".ini", editor::serializeItemFile(editor::itemFileDataOf(form))));
        expected += editor::composeText(form);
    }
    std::vector<std::string> args = {"compose", "--crlf"};
    args.insert(args.end(), paths.begin(), paths.end());
    const cli_test::ToolRun crlf = runTool(args);
    EXPECT_EQ(crlf.status, 0) << crlf.err;
    EXPECT_EQ(crlf.out, expected);
    // Erasing element 1 removes "--crlf", leaving "compose" and the paths, so this run writes LF
    // line ends.
    args.erase(args.begin() + 1);
    const cli_test::ToolRun lf = runTool(args);
    EXPECT_EQ(lf.status, 0) << lf.err;
    EXPECT_EQ(lf.out, withLineEnds(expected, "\n"));
    EXPECT_EQ(lf.err, "");
}

// When handEditedOutput is set, compose prints that text line by line, each with "\n". The last
// line "/say 你好" has no line end in the data but gains one here. With --form the hand-edited text
// is skipped and the lines come from the form's own fields.
TEST(RpgitemCompose, AHandEditedOutputIsWrittenAsKeptUnlessOnlyTheFormIsAsked) {
    editor::ItemForm form;
    form.id = "剑";
    form.displayName = "&a绿色的剑";
    editor::ItemFileData data = editor::itemFileDataOf(form);
    data.handEditedOutput = "/rpgitem 剑 create\r\n/rpgitem 剑 display 手改的名字\r\n/say 你好";
    const ScratchFolder folder;
    const std::string path = folder.write("edited.ini", editor::serializeItemFile(data));
    const cli_test::ToolRun kept = runTool({"compose", path});
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.out, "/rpgitem 剑 create\n/rpgitem 剑 display 手改的名字\n/say 你好\n");
    const cli_test::ToolRun formOnly = runTool({"compose", "--form", "--crlf", path});
    EXPECT_EQ(formOnly.out, editor::composeText(form));
}

// bad.ini repeats the id key, so it cannot be read, and missing.ini does not exist. Status is 1,
// yet good.ini's lines still reach stdout.
TEST(RpgitemCompose, AFileThatCannotBeReadIsNamedAndTheOthersAreStillWritten) {
    editor::ItemForm form;
    form.id = "ok";
    const ScratchFolder folder;
    const std::string good = folder.write("good.ini", editor::serializeItemFile(editor::itemFileDataOf(form)));
    const std::string bad = folder.write("bad.ini", "[item]\r\nid=a\r\nid=b\r\n");
    const cli_test::ToolRun run = runTool({"compose", bad, good, folder.path("missing.ini")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, withLineEnds(editor::composeText(form), "\n"));
    // The expected message is built from the parser's own line and error, so the test follows the
    // reader's wording instead of copying it.
    const auto parsed = editor::parseItemFile(cli_test::readBytes(bad), gbk_codec::toUtf8);
    EXPECT_NE(run.err.find(editor::placeMessage(bad, parsed.line, parsed.error) + "\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(folder.path("missing.ini") + ": 文件不存在。"), std::string::npos) << run.err;
}

// Every case must exit with 1 and print nothing on stdout. Its stderr must hold either the
// reader's own placed message (when inError is empty) or the path directly followed by inError.
TEST(RpgitemCheck, BadFilesGetTheWindowsMessagesAndLongOrStrayLinesAreNamed) {
    const ScratchFolder folder;
    struct Case {
        std::string name;
        std::string bytes;
        std::string inError;  // "" : the reader's own message
    };
    editor::ItemForm longForm;
    longForm.id = "sword";
    longForm.displayName = std::string(95, 'x');
    editor::ItemForm hugeForm;
    hugeForm.id = "sword";
    hugeForm.lore = std::string(1440, 'y');
    editor::ItemFileData typo = editor::itemFileDataOf(longForm);
    typo.handEditedOutput = "/rpgitem sword create\r\n/rpgitem sword dispaly 名字\r\n";
    const Case cases[] = {
        {"empty.ini", "", ""},
        {"duplicate.ini", "[item]\r\nid=a\r\nid=b\r\n", ""},
        {"no_tag.ini", "[item]\r\ndescription=<<<\r\n", ""},
        {"gbk_and_utf8.ini", "[item]\r\nid=" + gbk_codec::fromUtf8("剑") + "\r\ndisplay=剑\r\n", ""},
        {"binary.ini", std::string("\x00\x01\x02", 3), ""},
        {"long_line.ini", editor::serializeItemFile(editor::itemFileDataOf(longForm)), ":3: 输出第 3 行有 118 个字符"},
        {"huge_line.ini", editor::serializeItemFile(editor::itemFileDataOf(hugeForm)),
         ":3: 输出第 3 行编码后有 1459 字节"},
        {"typo.ini", editor::serializeItemFile(typo),
         ":2: 手工修改的输出第 2 行无法导入（可能是笔误）：/rpgitem sword dispaly 名字"},
        // Read, but not as written: warnings, and exit 1 all the same.
        {"header_text.ini", "[item]\r\nid=x\r\n[attributes] damage=12\r\n", ":3: 节 [attributes] 的“]”后面还有文字"},
        {"key_case.ini", "[item]\rID=x\r", ":2: 节 [item] 的键“ID”不是物品文件的键"},
        {"section_case.ini", "[file]\nformat=1\n[Item]\nid=x\n", ":3: 节 [Item] 不是物品文件的节"},
    };
    for (const Case& c : cases) {
        const std::string path = folder.write(c.name, c.bytes);
        const cli_test::ToolRun run = runTool({"check", path});
        EXPECT_EQ(run.status, 1) << c.name;
        // With inError set, the path is followed directly by ":line: message", so this
        // concatenation is the text that must appear.
        std::string wanted = path + c.inError;
        // Cases without their own text must not parse at all (parsed.data empty). The wanted text
        // is then placeMessage plus a newline, exactly as the tool prints it.
        if (c.inError.empty()) {
            const auto parsed = editor::parseItemFile(c.bytes, gbk_codec::toUtf8);
            ASSERT_FALSE(parsed.data) << c.name;
            wanted = editor::placeMessage(path, parsed.line, parsed.error) + "\n";
        }
        EXPECT_NE(run.err.find(wanted), std::string::npos) << c.name << "\n" << run.err;
        EXPECT_EQ(run.out, "") << c.name;
    }
    editor::ItemForm fine;
    fine.id = "sword";
    // A 77-character display name gives a line of exactly 100 characters, which must pass. The
    // limit therefore lets 100 through and reports 118.
    fine.displayName = std::string(77, 'x');  // a line of exactly 100 characters
    const std::string good = folder.write("good.ini", editor::serializeItemFile(editor::itemFileDataOf(fine)));
    const cli_test::ToolRun run = runTool({"check", good});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, good + ": 没有发现问题\n");
}

// Twelve random forms, all with id "剑" and a single power. Cases with i % 3 == 0 are written in
// GBK when the whole text fits that encoding; cases with i % 3 == 1 are fed on stdin through "-";
// the rest are read from a file. Each imported item must compose back to the same CR LF commands.
TEST(RpgitemImport, CommandListsComeBackAsTheSameItemInEitherEncoding) {
    std::mt19937 random(2024);
    const ScratchFolder folder;
    for (int i = 0; i < 12; ++i) {
        editor::ItemForm form = cli_test::generatedForm(random);
        form.id = "剑";
        // The import sorts powers into lists by their kind: one list here keeps the order comparable.
        form.potionPowers.clear();
        form.consumePowers.clear();
        form.skillPowers = {"arrow 20"};
        const std::string commands = editor::composeText(form);
        // fromUtf8Exact gives no value when a character has no GBK form, such as the emoji among
        // the generated words. Those cases fall back to LF UTF-8 bytes.
        const bool gbk = i % 3 == 0 && gbk_codec::fromUtf8Exact(commands);
        const bool fromStdin = i % 3 == 1;
        const std::string bytes = gbk ? *gbk_codec::fromUtf8Exact(commands) : withLineEnds(commands, "\n");
        const std::string item = folder.path("imported" + std::to_string(i) + ".ini");
        const cli_test::ToolRun imported =
            fromStdin ? runTool({"import", "-", "-o", item}, bytes)
                      : runTool({"import", folder.write("commands" + std::to_string(i) + ".txt", bytes), "-o", item});
        ASSERT_EQ(imported.status, 0) << imported.err;
        const cli_test::ToolRun composed = runTool({"compose", "--crlf", item});
        EXPECT_EQ(composed.out, commands) << "case " << i;
    }
}

// What compose writes, as a user's editor may save it again (LF or CR LF,
// with or without a UTF-8 mark), imports without a doubt and composes to
// the very same bytes.
TEST(RpgitemImport, ComposeImportComposeIsByteIdenticalForGeneratedForms) {
    // Each of the 24 forms is crossed with LF or CR LF and with or without a UTF-8 byte order
    // mark, giving four round trips per form.
    std::mt19937 random(39);
    const ScratchFolder folder;
    for (int i = 0; i < 24; ++i) {
        const editor::ItemForm form = cli_test::generatedForm(random);
        const std::string item = folder.write("item" + std::to_string(i) + ".ini",
                                              editor::serializeItemFile(editor::itemFileDataOf(form)));
        for (const bool crlf : {false, true}) {
            for (const bool mark : {false, true}) {
                std::vector<std::string> compose = {"compose"};
                if (crlf) compose.push_back("--crlf");
                compose.push_back(item);
                const cli_test::ToolRun first = runTool(compose);
                ASSERT_EQ(first.status, 0) << first.err;
                const std::string commands =
                    folder.write("commands.txt", (mark ? "\xEF\xBB\xBF" : "") + first.out);
                const std::string copy = folder.path("copy.ini");
                const cli_test::ToolRun imported = runTool({"import", commands, "-o", copy});
                ASSERT_EQ(imported.status, 0) << "form " << i << (crlf ? " CR LF" : " LF") << (mark ? " marked: " : ": ")
                                              << imported.err;
                // Swaps the item path, the last argument, for the imported copy, so the second
                // compose uses the same options as the first.
                compose.back() = copy;
                const cli_test::ToolRun again = runTool(compose);
                EXPECT_EQ(again.out, first.out) << "form " << i << (crlf ? " CR LF" : " LF") << (mark ? " marked" : "");
            }
        }
    }
}

// The second command line cannot be placed. Without --keep-going, the line is named with its
// 1-based number and nothing is written. With --keep-going, the item is written from the other
// lines, yet the status is still 1. A file with no command lines at all is refused.
TEST(RpgitemImport, LinesThatCannotBePlacedAreListedAndStopTheWriteUnlessKeptGoing) {
    const ScratchFolder folder;
    const std::string commands =
        folder.write("c.txt", "/rpgitem 剑 create\n/rpgitem 剑 dispaly 名字\n/rpgitem 剑 give\n");
    const std::string item = folder.path("out.ini");
    const cli_test::ToolRun stopped = runTool({"import", commands, "-o", item});
    EXPECT_EQ(stopped.status, 1);
    EXPECT_NE(stopped.err.find(commands + ":2: 无法导入：/rpgitem 剑 dispaly 名字\n"), std::string::npos)
        << stopped.err;
    EXPECT_FALSE(exists(item));
    const cli_test::ToolRun kept = runTool({"import", commands, "-o", item, "--keep-going"});
    EXPECT_EQ(kept.status, 1);
    ASSERT_TRUE(exists(item));
    // The kept item composes to its create and give lines after a remove line, and the unplaced
    // line is gone.
    EXPECT_EQ(runTool({"compose", item}).out, "/rpgitem 剑 remove\n/rpgitem 剑 create\n/rpgitem 剑 give\n");
    const cli_test::ToolRun nothing = runTool({"import", folder.write("none.txt", "hello\n"), "-o", item});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_NE(nothing.err.find("没有可导入的指令"), std::string::npos);
}

// Usage errors exit with 2 and leave stdout empty; --help and --version exit with 0 and write to
// stdout.
TEST(RpgitemUsage, ExitStatusesAndTheConventionalOptions) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string inOut;
        std::string inErr;
    };
    const Case cases[] = {
        {{}, 2, "", "缺少命令"},
        {{"frobnicate"}, 2, "", "未知命令 frobnicate"},
        {{"compose"}, 2, "", "compose 需要至少一个物品文件"},
        {{"compose", "--wide", "a.ini"}, 2, "", "未知选项 --wide"},
        {{"import", "c.txt"}, 2, "", "-o"},
        {{"send", "a.ini", "--server"}, 2, "", "选项 --server 需要一个值"},
        {{"--help"}, 0, "用法: rpgitem", ""},
        {{"send", "--help"}, 0, "password_env", ""},
        {{"--version"}, 0, "rpgitem " RPGITEM_VERSION_TEXT "\n", ""},
    };
    for (const Case& c : cases) {
        const cli_test::ToolRun run = runTool(c.args);
        // A label for failure messages: the first argument, or "(none)" for the empty argument
        // list.
        const std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(run.status, c.status) << shown;
        // An empty inOut or inErr is found at position 0, so only the non-empty parts constrain a
        // case.
        EXPECT_NE(run.out.find(c.inOut), std::string::npos) << shown << ": " << run.out;
        EXPECT_NE(run.err.find(c.inErr), std::string::npos) << shown << ": " << run.err;
        if (c.status == 2) {
            EXPECT_EQ(run.out, "") << shown;
        }
    }
}

}  // namespace
