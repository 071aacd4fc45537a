// Every reader of a file reads its lines by one rule (FileLineReader): the
// same lines, numbered alike, whatever ends them.
#include <gtest/gtest.h>

#include "bridge/server_list.h"
#include "editor/text.h"
#include "formats/command_import.h"
#include "formats/ini_document.h"
#include "formats/item_file.h"
#include "formats/text_encoding.h"
#include "tests/native/formats/gbk_codec.h"

using namespace editor;

namespace {

// How a file's lines are ended: the ends in turn, and whether the last line has one.
struct LineEnds {
    std::string name;
    // Ends are used in turn: line i ends with ends[i % ends.size()], so three ends cycle CR LF,
    // LF, CR, CR LF, and so on.
    std::vector<std::string> ends;
    // False leaves the last line without an end, so the text stops on its last character.
    bool endAfterLast = true;
    bool emptyLastLine = false;  // one more, empty, line (with its end)
};

void PrintTo(const LineEnds& c, std::ostream* out) { *out << c.name; }

// The lines of `lines` as a file written with `shape`, and its lines as they must read.
struct Written {
    std::string text;
    std::vector<std::string> lines;
};

// Lines {"a", "b"} with ends {"\r\n"} give "a\r\nb\r\n", or "a\r\nb" when endAfterLast is false;
// both must read back as {"a", "b"}.
Written written(std::vector<std::string> lines, const LineEnds& shape) {
    // The empty line is added before the text is built, so it gets an end like the others and is
    // expected back as a line of its own.
    if (shape.emptyLastLine) lines.emplace_back();
    Written file{{}, lines};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        file.text += lines[i];
        if (i + 1 < lines.size() || shape.endAfterLast) file.text += shape.ends[i % shape.ends.size()];
    }
    return file;
}

// Each test below runs once per LineEnds shape in the instantiation further down.
class EveryFileReader : public testing::TestWithParam<LineEnds> {
protected:
    Written file(std::vector<std::string> lines) const { return written(std::move(lines), GetParam()); }
};

TEST_P(EveryFileReader, TheLineReaderGivesEveryLineAndItsNumber) {
    const Written f = file({"[item]", "", "id=剑", "  ", "lore=x"});
    std::vector<std::string> read;
    FileLineReader reader(f.text);
    for (FileLine line; reader.next(line);) {
        EXPECT_EQ(line.number, read.size() + 1);
        read.emplace_back(line.text);
    }
    EXPECT_EQ(read, f.lines);
    const std::vector<std::string_view> views = fileLines(f.text);
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), f.lines);
    // lineAt: the first byte of each line, and the byte that ends it, are on that line.
    for (std::size_t i = 0; i < f.lines.size(); ++i) {
        const std::string_view line = fileLines(f.text)[i];
        // The views point into f.text, so the pointer difference is the line's byte offset.
        const auto offset = static_cast<std::size_t>(line.data() - f.text.data());
        EXPECT_EQ(lineAt(f.text, offset), i + 1);
        // The byte just past a line is the first byte of its end, so it exists only when the line
        // has an end; the last line of a NoEndAtTheEnd text has none.
        if (offset + line.size() < f.text.size()) {
            EXPECT_EQ(lineAt(f.text, offset + line.size()), i + 1);
        }
    }
}

TEST_P(EveryFileReader, TheIniDocumentNumbersKeysAndProblemsAlike) {
    const Written f = file({"; note", "[one]", "a=1", "", "b=<<<E", "x", "y", "E", "[two]", "c=3"});
    const IniDocument::Parsed parsed = IniDocument::parse(f.text);
    ASSERT_TRUE(parsed.document) << parsed.error;
    const IniDocument::Section* one = parsed.document->section("one");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->line, 2u);
    EXPECT_EQ(one->entries[0].line, 3u);
    EXPECT_EQ(one->entries[1].line, 5u);
    EXPECT_EQ(one->entries[1].value, "x\r\ny");  // a block's lines are joined by CR LF, as the boxes hold them
    EXPECT_EQ(parsed.document->section("two")->entries[0].line, 10u);
    const IniDocument::Parsed broken = IniDocument::parse(file({"[one]", "a=1", "", "half a key", "b=2"}).text);
    EXPECT_FALSE(broken.document);
    EXPECT_EQ(broken.line, 4u);
}

TEST_P(EveryFileReader, TheEncodingGuessNamesTheSameLine) {
    const Cp936ToUtf8 gbk = gbk_codec::toUtf8;
    // The last line holds bytes that decodeText must refuse, and the failure must name that line,
    // counting the blank line before it.
    const DecodedText neither = decodeText(file({"[item]", "", "id=x", "lore=\x80\x20"}).text, gbk);
    EXPECT_FALSE(neither.text);
    EXPECT_EQ(neither.line, 4u);
    const DecodedText binary = decodeText(file({"[item]", "id=x", "lore=\x1B[1m"}).text, gbk);
    EXPECT_FALSE(binary.text);
    EXPECT_EQ(binary.line, 3u);
    const std::string cat = *gbk_codec::fromUtf8Exact("猫");  // C3 A8: "è" in UTF-8
    // These bytes read as both UTF-8 and code page 936, so decoding succeeds but must warn once,
    // on the display line.
    const DecodedText guessed = decodeText(file({"[item]", "", "display=" + cat}).text, gbk);
    ASSERT_TRUE(guessed.text) << guessed.error;
    ASSERT_EQ(guessed.warnings.size(), 1u);
    EXPECT_EQ(guessed.warnings[0].line, 3u);
}

TEST_P(EveryFileReader, TheCommandFileImportReadsTheSameLines) {
    const Written f = file({"/rpgitem x create", "", "/rpgitem x display 冰霜", "/rpgitem y give", "/rpgitem x gve"});
    const ImportedItem imported = importCommandFile(f.text);
    EXPECT_EQ(imported.id, "x");
    EXPECT_EQ(imported.form.displayName, "冰霜");
    // The blank line is not reported; the command for another id and the unknown subcommand are,
    // as written, in order and with no line end attached.
    EXPECT_EQ(imported.unmatched, (std::vector<std::string>{"/rpgitem y give", "/rpgitem x gve"}));
}

TEST_P(EveryFileReader, TheItemFileReaderReadsValuesAndNamesProblemLines) {
    const Cp936ToUtf8 gbk = gbk_codec::toUtf8;
    const ParsedItemFile good =
        parseItemFile(file({"[item]", "id=x", "", "description=<<<E", "a", "b", "E"}).text, gbk);
    ASSERT_TRUE(good.data) << good.error;
    // The block's lines come back joined by CR LF whatever ended them in the file.
    EXPECT_EQ(good.data->texts.at("编辑框13"), "a\r\nb");
    const ParsedItemFile bad = parseItemFile(file({"[item]", "id=x", "", "[attributes]", "give=yes"}).text, gbk);
    EXPECT_FALSE(bad.data);
    EXPECT_EQ(bad.line, 5u);
}

TEST_P(EveryFileReader, TheServersFileNamesTheLineAndHidesThePassword) {
    const bridge::ServerListRead read =
        bridge::readServerList(file({"[local]", "host=127.0.0.1", "", "password=<<<hunter2", "x"}).text, {});
    EXPECT_NE(read.fileError.find("第 4 行"), std::string::npos) << read.fileError;
    EXPECT_EQ(read.fileError.find("hunter2"), std::string::npos) << read.fileError;
}

// The shapes are each end alone, all three mixed, no end after the last line and an empty last
// line. The lambda names each instance after LineEnds::name.
INSTANTIATE_TEST_SUITE_P(
    Shapes, EveryFileReader,
    testing::Values(LineEnds{"CrLf", {"\r\n"}}, LineEnds{"Lf", {"\n"}}, LineEnds{"Cr", {"\r"}},
                    LineEnds{"Mixed", {"\r\n", "\n", "\r"}},
                    LineEnds{"NoEndAtTheEnd", {"\n"}, false}, LineEnds{"CrLfNoEndAtTheEnd", {"\r\n"}, false},
                    LineEnds{"EmptyLastLine", {"\r\n"}, true, true}, LineEnds{"EmptyLastLineLf", {"\n"}, true, true}),
    [](const testing::TestParamInfo<LineEnds>& param) { return param.param.name; });

// CR LF is one end and LF CR is two; a final end adds no empty line, and empty text has no lines.
// In "\r\r\n" the lone CR ends the first empty line and CR LF ends the second.
TEST(FileLineReader, EndsOfEveryKind) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    for (const Case& c : std::vector<Case>{{"", {}},
                                           {"a", {"a"}},
                                           {"a\n", {"a"}},
                                           {"a\n\n", {"a", ""}},
                                           {"\r\n", {""}},
                                           {"\n\r", {"", ""}},
                                           {"\r\r\n", {"", ""}},
                                           {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
                                           {"a\n\rb", {"a", "", "b"}}}) {
        const std::vector<std::string_view> read = fileLines(c.text);
        // PrintToString shows the text with its control characters escaped, so the failing case
        // can be identified.
        EXPECT_EQ(std::vector<std::string>(read.begin(), read.end()), c.lines) << testing::PrintToString(c.text);
    }
}

}  // namespace
