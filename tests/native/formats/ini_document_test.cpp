/*
 * Tests IniDocument's read, edit and write cycle. Values of every awkward shape must survive a
 * write and a reread, comments, order and line ends must be kept, and bad input must be refused
 * with the line it stands on. The helpers parsed and reread drive most tests: parsed fails the
 * test on a parse error but still hands back an empty document, and reread serializes and parses
 * again. keysOf flattens sections and keys into one string so that order is compared in one check.
 * The last tests cover lifetimes: values are views into the document's storage, so copies, moves
 * and sets fed from the same document are exercised.
 */
#include "formats/ini_document.h"

#include <gtest/gtest.h>

#include <memory>

using namespace editor;

namespace {

// A parse error is recorded as a failed expectation rather than aborting, and an empty document is
// returned so the caller's later checks simply fail.
IniDocument parsed(std::string_view text) {
    IniDocument::Parsed result = IniDocument::parse(std::string(text));
    EXPECT_TRUE(result.document) << result.error;
    return result.document.value_or(IniDocument{});
}

IniDocument reread(const IniDocument& document) { return parsed(document.serialize()); }

// Sections a{x, y} and b{} give "[a]x,y,[b]", so both order and empty sections show.
std::string keysOf(const IniDocument& document) {
    std::string out;
    for (const auto& section : document.sections()) {
        out += "[" + section.name + "]";
        for (const auto entry : section.entries) out.append(entry.key).append(",");
    }
    return out;
}

}  // namespace

class IniValueRoundTrip : public testing::TestWithParam<std::string> {};

TEST_P(IniValueRoundTrip, ComesBackExactly) {
    IniDocument document;
    ASSERT_TRUE(document.setValue("item", "value", GetParam()));
    // A key after the value proves that the value's text did not swallow or break the line that
    // follows it.
    ASSERT_TRUE(document.setValue("item", "after", "next"));
    const IniDocument back = reread(document);
    EXPECT_EQ(back.value("item", "value"), GetParam());
    EXPECT_EQ(back.value("item", "after"), "next");
    EXPECT_EQ(keysOf(back), "[item]value,after,");
}

// Values that look like syntax (=, ;, #, brackets, <<<, the block tag END_OF_TEXT), edge blanks,
// line breaks, text outside code page 936 and a 100000-byte string must each read back unchanged.
INSTANTIATE_TEST_SUITE_P(HardTexts, IniValueRoundTrip,
                         testing::Values("", "plain", "disappear  ", "  leading", " ", "\t", "a=b=c", "; not a comment",
                                         "# nor this", "[not a section]", "x]", "\"quoted\"", "<<<END_OF_TEXT", "<<<",
                                         "line one\r\nline two", "\r\n", "\r\n\r\n", "ends with a break\r\n",
                                         "\r\nstarts with a break", "  both  \r\n  lines  ", "END_OF_TEXT",
                                         "a\r\nEND_OF_TEXT\r\nb", "a\r\nEND_OF_TEXT  \r\nEND_OF_TEXT_2\r\nb",
                                         "[section]\r\nkey=value\r\n;comment", "中文描述：攻击时有 20% 几率",
                                         "😀 outside the BMP 𠀀", "€ ½ ™ not in code page 936", std::string(100000, 'x'),
                                         "tab\tinside", "&sect;§6 colour"));

TEST(IniDocument, ControlCharactersAreWrittenEscapedAndComeBackExactly) {
    IniDocument document;
    ASSERT_TRUE(document.setValue("s", "lf", "a\nb"));
    ASSERT_TRUE(document.setValue("s", "cr", "a\rb"));
    ASSERT_TRUE(document.setValue("s", "esc", "\x1B[1m\\x1B\r\nnext"));
    const std::string bytes = document.serialize();
    // A value that needs escapes is written as a block whose tag starts with a backslash. Inside
    // it, a lone LF or CR becomes \x0A or \x0D, ESC becomes \x1B and a literal backslash is
    // doubled, while CR LF stays a real line break.
    EXPECT_EQ(bytes,
              "\xEF\xBB\xBF[s]\r\nlf=<<<\\END_OF_TEXT\r\na\\x0Ab\r\nEND_OF_TEXT\r\n"
              "cr=<<<\\END_OF_TEXT\r\na\\x0Db\r\nEND_OF_TEXT\r\n"
              "esc=<<<\\END_OF_TEXT\r\n\\x1B[1m\\\\x1B\r\nnext\r\nEND_OF_TEXT\r\n");
    const IniDocument back = reread(document);
    EXPECT_EQ(back.value("s", "lf"), "a\nb");
    EXPECT_EQ(back.value("s", "cr"), "a\rb");
    EXPECT_EQ(back.value("s", "esc"), "\x1B[1m\\x1B\r\nnext");
    // Outside an escaped block a backslash is only a backslash.
    EXPECT_EQ(parsed("[s]\r\nk=\\x1B\r\nb=<<<T\r\n\\\\\r\nT\r\n").value("s", "k"), "\\x1B");
    // A block tag without the backslash keeps doubled backslashes as they stand.
    EXPECT_EQ(parsed("[s]\r\nb=<<<T\r\n\\\\\r\nT\r\n").value("s", "b"), "\\\\");
}

TEST(IniDocument, WritesByteOrderMarkAndCrLfEverywhere) {
    IniDocument document;
    document.setValue("a", "one", "1");
    document.setValue("a", "multi", "x\r\ny");
    document.setValue("b", "two", "2");
    const std::string bytes = document.serialize();
    // Every line, the last included, ends in CR LF, and one empty line separates sections. A value
    // holding CR LF becomes a block tagged END_OF_TEXT.
    EXPECT_EQ(bytes,
              "\xEF\xBB\xBF[a]\r\none=1\r\nmulti=<<<END_OF_TEXT\r\nx\r\ny\r\nEND_OF_TEXT\r\n\r\n[b]\r\ntwo=2\r\n");
}

TEST(IniDocument, ReadsFilesWithAndWithoutByteOrderMarkAndWithLfLines) {
    for (std::string_view text :
         {"\xEF\xBB\xBF[s]\r\nk=v\r\nm=<<<T\r\na\r\nb\r\nT\r\n", "[s]\nk=v\nm=<<<T\na\nb\nT\n"}) {
        const IniDocument document = parsed(text);
        EXPECT_EQ(document.value("s", "k"), "v");
        // Block lines come back joined by CR LF even when the file used LF.
        EXPECT_EQ(document.value("s", "m"), "a\r\nb");
    }
}

// A file is saved with the ends it was read with, unless that would make it longer.
TEST(IniDocument, KeepsTheLineEndOfTheTextItRead) {
    struct Case {
        std::string_view text, lineEnd;
    };
    // In the two mixed files a one-byte end is expected over the more frequent CR LF: LF in the
    // first, CR in the second. A file with no line end at all falls back to CR LF.
    for (const Case& c : {Case{"; c\r\n[s]\r\nk=v\r\nm=<<<E\r\na\r\nb\r\nE\r\n", "\r\n"},
                          Case{"; c\n[s]\nk=v\nm=<<<E\na\nb\nE\n", "\n"},
                          Case{"; c\r[s]\rk=v\rm=<<<E\ra\rb\rE\r", "\r"},
                          Case{"; c\r\n[s]\nk=v\r\nm=<<<E\ra\r\nb\nE", "\n"},
                          Case{"; c\r[s]\r\nk=v\r\nm=<<<E\ra\r\nb\r\nE", "\r"},
                          Case{"[s]", "\r\n"}}) {
        IniDocument document = parsed(c.text);
        EXPECT_EQ(document.lineEnd(), c.lineEnd) << c.text;
        ASSERT_TRUE(document.setValue("s", "new", "x\r\ny"));
        std::string expected = "\xEF\xBB\xBF";
        for (std::string_view line : {"; c", "[s]", "k=v", "m=<<<END_OF_TEXT", "a", "b", "END_OF_TEXT",
                                      "new=<<<END_OF_TEXT", "x", "y", "END_OF_TEXT"}) {
            // The one-line file has no comment or other keys, so its expected text is replaced as
            // a whole below.
            if (c.text == "[s]" && line == "; c") break;
            expected.append(line).append(c.lineEnd);
        }
        if (c.text == "[s]") expected = "\xEF\xBB\xBF[s]\r\nnew=<<<END_OF_TEXT\r\nx\r\ny\r\nEND_OF_TEXT\r\n";
        EXPECT_EQ(document.serialize(), expected) << c.text;
        EXPECT_EQ(reread(document).value("s", "new"), "x\r\ny");
    }
    IniDocument made;
    EXPECT_EQ(made.lineEnd(), "\r\n");
    // LF CR is refused as an end because a reader splits it into two ends.
    EXPECT_FALSE(made.setLineEnd("\n\r"));
    ASSERT_TRUE(made.setLineEnd("\n"));
    made.setValue("a", "b", "c");
    EXPECT_EQ(made.serialize(), "\xEF\xBB\xBF[a]\nb=c\n");
    EXPECT_EQ(IniDocument(made).lineEnd(), "\n");  // copies keep it
}

TEST(IniDocument, KeepsOrderCommentsAndUnknownEntriesThroughLoadAndSave) {
    const std::string text =
        "\xEF\xBB\xBF; written by hand\r\n[zeta]\r\nz=1\r\n; why a is here\r\na=2\r\n\r\n[alpha]\r\nm=3\r\nb=4\r\n";
    IniDocument document = parsed(text);
    EXPECT_EQ(keysOf(document), "[zeta]z,a,[alpha]m,b,");
    // An untouched document is written back byte for byte, comments and the blank line included.
    EXPECT_EQ(document.serialize(), text);
    ASSERT_TRUE(document.setValue("alpha", "m", "changed"));
    ASSERT_TRUE(document.setValue("alpha", "new", "5"));
    ASSERT_TRUE(document.setValue("new section", "k", "6"));
    const IniDocument back = reread(document);
    // New keys go to the end of their section and new sections to the end of the file.
    EXPECT_EQ(keysOf(back), "[zeta]z,a,[alpha]m,b,new,[new section]k,");
    EXPECT_EQ(back.value("alpha", "m"), "changed");
    EXPECT_EQ(back.section("zeta")->entries[1].comment, "; why a is here");
    // The file's opening comment is held by the first section, and a comment above a key is held
    // by that key.
    EXPECT_EQ(back.section("zeta")->comment, "; written by hand");
}

TEST(IniDocument, KeysAboveTheFirstSectionStayFirst) {
    // Keys before any header live in the section named by the empty string.
    IniDocument document = parsed("top=1\r\n[s]\r\nk=2\r\n");
    EXPECT_EQ(keysOf(document), "[]top,[s]k,");
    document.setValue("", "second", "3");
    EXPECT_EQ(keysOf(reread(document)), "[]top,second,[s]k,");
    IniDocument fresh;
    fresh.setValue("s", "k", "1");
    fresh.setValue("", "top", "2");
    // That section is written first even when it was created after the others.
    EXPECT_EQ(keysOf(reread(fresh)), "[]top,[s]k,");
}

TEST(IniDocument, NamesAreCaseSensitive) {
    const IniDocument document = parsed("[S]\r\nKey=1\r\nkey=2\r\n[s]\r\nkey=4\r\n");
    EXPECT_EQ(document.value("S", "Key"), "1");
    EXPECT_EQ(document.value("S", "key"), "2");
    EXPECT_EQ(document.value("s", "key"), "4");
    EXPECT_EQ(document.value("s", "Key"), std::nullopt);
}

TEST(IniDocument, RefusesNamesAndValuesTheFormatCannotHold) {
    IniDocument document;
    // Keys that are empty, hold '=', start like a comment or header, have blanks at either edge or
    // span lines are refused.
    for (std::string_view key : {"", "a=b", ";c", "#c", "[c", " pad", "pad ", "two\r\nlines"}) {
        EXPECT_FALSE(document.setValue("s", key, "v")) << key;
    }
    for (std::string_view section : {"a]b", " pad", "two\nlines"}) EXPECT_FALSE(document.setValue(section, "k", "v"));
    // A value with an embedded NUL, or with stray high bytes, is refused.
    EXPECT_FALSE(document.setValue("s", "k", std::string_view("nul\0inside", 10)));
    EXPECT_FALSE(document.setValue("s", "k", "\xFF\xFE"));
    // Refused sets leave nothing behind; not even their section is created.
    EXPECT_TRUE(document.sections().empty());
    EXPECT_TRUE(document.setValue("s", "key with inner blanks", "v"));
}

TEST(IniDocument, RemovesKeysAndSections) {
    IniDocument document = parsed("[a]\r\nx=1\r\ny=2\r\n[b]\r\nz=3\r\n");
    EXPECT_TRUE(document.removeKey("a", "x"));
    EXPECT_FALSE(document.removeKey("a", "x"));
    EXPECT_TRUE(document.removeSection("b"));
    EXPECT_FALSE(document.removeSection("b"));
    EXPECT_EQ(keysOf(reread(document)), "[a]y,");
    IniDocument many = parsed("[l]\r\n1=a\r\nkeep=b\r\n2=c\r\n");
    // removeKeysIf returns how many keys it dropped, and 0 for a section that is not there.
    EXPECT_EQ(many.removeKeysIf("l", [](std::string_view key) { return key != "keep"; }), 2u);
    EXPECT_EQ(many.removeKeysIf("missing", [](std::string_view) { return true; }), 0u);
    EXPECT_EQ(keysOf(many), "[l]keep,");
}

struct BadIni {
    std::string text;
    // A piece of the message that must appear, such as "F:2: " for the file name F and the line
    // reported.
    std::string errorPart;
};

class IniParseError : public testing::TestWithParam<BadIni> {};

TEST_P(IniParseError, NamesTheProblem) {
    const IniDocument::Parsed result = IniDocument::parse(GetParam().text);
    EXPECT_FALSE(result.document);
    // placeMessage puts the file name and line before the error, so "F:n: " checks the line that
    // parse reported.
    const std::string message = placeMessage("F", result.line, result.error);
    EXPECT_NE(message.find(GetParam().errorPart), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Cases, IniParseError,
                         testing::Values(BadIni{std::string("[s]\r\nk=v\0w\r\n", 12), "空字符"},
                                         BadIni{"[s]\r\nk=\xC0\xAF\r\n", "UTF-8"},
                                         BadIni{"[s]\r\nk=<<<END_OF_TEXT\r\nfirst line\r\nsecond", "F:2: "},
                                         BadIni{"[s]\r\nk=v\r\nhalf a ke", "F:3: "}, BadIni{"[s\r\nk=v\r\n", "F:1: "},
                                         BadIni{"[s]\r\n=v\r\n", "F:2: "}));

TEST(IniDocument, EmptyAndBlankTextsAreEmptyDocuments) {
    // Empty text, a lone byte order mark, blank lines and comment-only text all parse as documents
    // with no sections.
    for (std::string_view text : {"", "\xEF\xBB\xBF", "\r\n\r\n  \r\n", "; only a comment\r\n"}) {
        const IniDocument::Parsed result = IniDocument::parse(std::string(text));
        ASSERT_TRUE(result.document) << result.error;
        EXPECT_TRUE(result.document->sections().empty());
    }
}

// Files written by hand that the reader once read wrong, with what they hold.
struct HandWritten {
    std::string name;
    std::string text;
    std::vector<std::pair<std::string, std::string>> values;  // "section.key", value
};

class IniHandWritten : public testing::TestWithParam<HandWritten> {};

TEST_P(IniHandWritten, ReadsEveryValueAndSavesTheSameLines) {
    const IniDocument document = parsed(GetParam().text);
    for (const auto& [name, value] : GetParam().values) {
        const std::size_t dot = name.find('.');
        EXPECT_EQ(document.value(name.substr(0, dot), name.substr(dot + 1)), value) << name;
    }
    const IniDocument back = reread(document);
    for (const auto& [name, value] : GetParam().values) {
        const std::size_t dot = name.find('.');
        EXPECT_EQ(back.value(name.substr(0, dot), name.substr(dot + 1)), value) << name;
    }
    // A second write must equal the first, so that repeated saves do not drift.
    EXPECT_EQ(back.serialize(), document.serialize());
}

// One empty line in a block gives an empty value and two give "\r\n", because block lines are
// joined by CR LF. Blanks around a tag are ignored on both its lines, and repeated headers merge
// into the first section of that name.
INSTANTIATE_TEST_SUITE_P(
    Files, IniHandWritten,
    testing::Values(
        HandWritten{"EmptyBlock",
                    "[item]\r\ndescription=<<<END\r\nEND\r\nlore=x\r\n[s]\r\nk=v\r\n",
                    {{"item.description", ""}, {"item.lore", "x"}, {"s.k", "v"}}},
        HandWritten{"EmptyBlockLastInFile", "[item]\nd=<<<T\nT\n", {{"item.d", ""}}},
        HandWritten{"BlockOfOneEmptyLine", "[item]\r\nd=<<<T\r\n\r\nT\r\nn=1\r\n", {{"item.d", ""}, {"item.n", "1"}}},
        HandWritten{"BlockOfTwoEmptyLines", "[item]\r\nd=<<<T\r\n\r\n\r\nT\r\n", {{"item.d", "\r\n"}}},
        HandWritten{"TagWithBlanksAround", "[a]\r\nd=<<<  T  \r\nx\r\nT   \r\ne=2\r\n", {{"a.d", "x"}, {"a.e", "2"}}},
        HandWritten{"EscapedBlock", "[a]\r\nd=<<<\\T\r\n\\x1B[0m\\\\\r\nT\r\n", {{"a.d", "\x1B[0m\\"}}},
        HandWritten{"CrOnlyLines", "[a]\rk=v\rd=<<<T\ra\rb\rT\r", {{"a.k", "v"}, {"a.d", "a\r\nb"}}},
        HandWritten{"RepeatedSectionsWithoutKeys",
                    "[a]\r\nx=1\r\n[b]\r\n\r\n[b]\r\n; again\r\n[a]\r\ny=2\r\n[b]\r\n",
                    {{"a.x", "1"}, {"a.y", "2"}}},
        HandWritten{"RepeatedSection",
                    "[a]\r\nx=1\r\n[b]\r\ny=2\r\n; why\r\n[a]\r\nz=3\r\n",
                    {{"a.x", "1"}, {"a.z", "3"}, {"b.y", "2"}}}),
    [](const testing::TestParamInfo<HandWritten>& param) { return param.param.name; });

INSTANTIATE_TEST_SUITE_P(
    HandWritten, IniParseError,
    testing::Values(BadIni{"[item]\r\nlore=<<<\r\ndisplay=x\r\n[s]\r\nk=v\r\n", "F:2: 多行值“<<<”后面缺少结束标记"},
                    BadIni{"[item]\r\nlore=<<<   \r\n", "F:2: "}, BadIni{"[item]\r\nlore=<<<\\\r\nx\r\n", "F:2: "},
                    BadIni{"[a]\r\nd=<<<\\T\r\n\\q\r\nT\r\n", "F:3: 转义"},
                    BadIni{"[a]\r\nd=<<<\\T\r\n\\x41\r\nT\r\n", "F:3: 转义"},
                    BadIni{"[a]\r\nd=<<<\\T\r\n\\x0\r\nT\r\n", "F:3: 转义"},
                    BadIni{"[a]\r\nd=<<<\\T\r\n\\x00\r\nT\r\n", "F:3: 转义"},
                    BadIni{"[item]\r\nid=a\r\n; c\r\nid=b\r\n", "F:4: 键“id”在节 [item] 里重复：第 2 行已有这个键"},
                    BadIni{"[a]\r\nk=1\r\n[b]\r\n[a]\r\nk=2\r\n", "F:5: 键“k”在节 [a] 里重复：第 2 行"},
                    BadIni{"top=1\r\ntop=2\r\n", "F:2: 键“top”在节 [] 里重复：第 1 行"},
                    BadIni{"[s]\r\nk=\xE9t\xC3\xA9\r\n", "F:2: "},
                    BadIni{"[item]\nid=x\nlore=y\r[]\n", "F:4: 节名是空的"}));

TEST(IniDocument, CommentsStayInTheirPlaces) {
    const std::string text =
        "\xEF\xBB\xBF; file\r\n[skills]\r\nnote=a\r\n; first skill\r\n1=aoe\r\n# second\r\n2=fly\r\nafter=b\r\n"
        "\r\n; before b\r\n[b]\r\n; above repeated\r\n[skills]\r\n; third\r\n3=x\r\n\r\n; closing words\r\n# two "
        "lines\r\n";
    IniDocument document = parsed(text);
    // The comment lines after the last key and a blank line are kept apart as the closing comment
    // and are not given to any key.
    EXPECT_EQ(document.closingComment(), "; closing words\r\n# two lines");
    // Keys under the second [skills] header join the first section, so b has no keys.
    EXPECT_EQ(keysOf(document), "[skills]note,1,2,after,3,[b]");
    // Rewriting the numbered keys keeps them where they stand, with their comments.
    ASSERT_TRUE(document.replaceKeysIf("skills", [](std::string_view k) { return k != "note" && k != "after"; },
                                       {{"1", "aoe"}, {"2", "fly"}, {"3", "x"}, {"4", "new"}}));
    // A repeated section's keys follow the first one's, its header with them.
    EXPECT_EQ(document.serialize(),
              "\xEF\xBB\xBF; file\r\n[skills]\r\nnote=a\r\n; first skill\r\n1=aoe\r\n# second\r\n2=fly\r\nafter=b\r\n"
              "; above repeated\r\n[skills]\r\n; third\r\n3=x\r\n4=new\r\n\r\n; before b\r\n[b]\r\n\r\n"
              "; closing words\r\n# two lines\r\n");
    const IniDocument back = reread(document);
    EXPECT_EQ(back.serialize(), document.serialize());
    EXPECT_EQ(back.section("skills")->entries[1].comment, "; first skill");
    // Key 3 sits at index 4 (note, 1, 2, after, 3), and it holds the repeated header and the
    // comments above it so that they are written back where they stood.
    EXPECT_EQ(back.section("skills")->entries[4].comment, "; above repeated\r\n[skills]\r\n; third");
    EXPECT_EQ(back.section("b")->comment, "; before b");
    EXPECT_EQ(back.closingComment(), "; closing words\r\n# two lines");
    EXPECT_EQ(keysOf(back), "[skills]note,1,2,after,3,4,[b]");
}

// Keys and values are read where they stand in the document's text: a copy
// or a moved document must read its own, after the first is changed or gone.
TEST(IniDocument, CopiesAndMovesReadTheirOwnText) {
    const std::string text = "\xEF\xBB\xBF; c\r\n[s]\r\nk=value one\r\nm=<<<END_OF_TEXT\r\na\r\nb\r\nEND_OF_TEXT\r\n";
    // The original lives on the heap so that reset can destroy it while the copies are still in
    // use.
    auto original = std::make_unique<IniDocument>(parsed(text));
    IniDocument copy = *original;
    IniDocument assigned;
    assigned = *original;
    // The original is changed before it is destroyed, so a copy that shared its storage would show
    // "changed".
    ASSERT_TRUE(original->setValue("s", "k", "changed"));
    original.reset();
    for (const IniDocument* document : {&copy, &assigned}) {
        EXPECT_EQ(document->value("s", "k"), "value one");
        EXPECT_EQ(document->value("s", "m"), "a\r\nb");
        EXPECT_EQ(document->serialize(), text);
    }
    // Moves are checked on the copies, which by now hold the only remaining text.
    IniDocument moved = std::move(copy);
    IniDocument moveAssigned;
    moveAssigned = std::move(assigned);
    for (const IniDocument* document : {&moved, &moveAssigned}) {
        EXPECT_EQ(document->section("s")->entries[0].value, "value one");
        EXPECT_EQ(document->serialize(), text);
    }
}

// A block of CR LF lines is a piece of the text; one line end of another
// kind, an escape or a lone CR in the middle makes it a text of its own.
TEST(IniDocument, BlocksReadTheSameWhateverTheirLineEnds) {
    // Each case pairs a file with the value its block must read. An empty last block line adds a
    // trailing CR LF, and blanks around a line inside the block are kept.
    const struct {
        std::string_view text;
        std::string_view value;
    } cases[] = {
        {"[s]\r\nm=<<<T\r\na\r\nb\r\nc\r\nT\r\n", "a\r\nb\r\nc"},
        {"[s]\r\nm=<<<T\r\na\r\nb\nc\r\nT\r\n", "a\r\nb\r\nc"},
        {"[s]\r\nm=<<<T\na\r\nb\r\nc\nT\n", "a\r\nb\r\nc"},
        {"[s]\rm=<<<T\ra\rb\r\rT\r", "a\r\nb\r\n"},
        {"[s]\r\nm=<<<T\r\n\r\n\r\nT\r\n", "\r\n"},
        {"[s]\r\nm=<<<T\r\nT\r\nafter=1\r\n", ""},
        {"[s]\r\nm=<<<\\T\r\na\\x1B\r\n\\\\b\r\nT\r\n", "a\x1B\r\n\\b"},
        {"[s]\r\nm=<<<T\r\n  a  \r\nT  \r\n", "  a  "},
    };
    for (const auto& c : cases) {
        const IniDocument document = parsed(c.text);
        EXPECT_EQ(document.value("s", "m"), c.value) << c.text;
        EXPECT_EQ(reread(document).value("s", "m"), c.value) << c.text;
    }
}

// A document kept and changed many times over (the settings, the server
// list) stays right while the values it no longer holds are let go.
TEST(IniDocument, ManyChangesKeepEveryValueRight) {
    IniDocument document = parsed("; top\r\n[a]\r\n; why\r\nkeep=1\r\nchange=0\r\n[list]\r\nnote=n\r\n1=x\r\n2=y\r\n");
    std::string last;
    // 300 rounds of growing values, sections b0 to b2 in turn and a rewritten list keep the
    // storage churning. Every 50th round removes b0, and a later round that sets b0 creates it
    // again.
    for (int round = 0; round < 300; ++round) {
        // The value is 1000 + round bytes of one letter, so each round's value differs from the
        // last in both length and content.
        last = std::string(1000 + round, static_cast<char>('a' + round % 26));
        ASSERT_TRUE(document.setValue("a", "change", last));
        ASSERT_TRUE(document.setValue("b" + std::to_string(round % 3), "k", std::to_string(round)));
        ASSERT_TRUE(document.replaceKeysIf("list", [](std::string_view k) { return k != "note"; },
                                           {{"1", "x" + std::to_string(round)}, {"2", last.substr(0, 700)}}));
        // Rounds 49, 99, ..., 299 take this branch; round 299 removes b0 after round 297 last set
        // it, which is why b0 ends up missing.
        if (round % 50 == 49) {
            ASSERT_TRUE(document.removeSection("b0"));
        }
    }
    EXPECT_EQ(document.value("a", "keep"), "1");
    EXPECT_EQ(document.section("a")->entries[0].comment, "; why");
    EXPECT_EQ(document.section("a")->comment, "; top");
    EXPECT_EQ(document.value("a", "change"), last);
    EXPECT_EQ(document.value("list", "note"), "n");
    EXPECT_EQ(document.value("list", "1"), "x299");
    EXPECT_EQ(document.value("list", "2"), last.substr(0, 700));
    EXPECT_EQ(document.value("b0", "k"), std::nullopt);
    EXPECT_EQ(document.value("b1", "k"), "298");
    EXPECT_EQ(document.value("b2", "k"), "299");
    const IniDocument back = reread(document);
    EXPECT_EQ(back.serialize(), document.serialize());
}

TEST(IniDocument, KeysKnowTheLineTheyStoodOn) {
    const IniDocument document = parsed("top=1\r\n[s]\r\n; c\r\na=1\r\nm=<<<T\nx\ny\nT\rb=2\r\n[t]\r\n[s]\r\nc=3\r\n");
    const auto* s = document.section("s");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->line, 2u);
    std::vector<std::size_t> lines;
    for (const auto entry : s->entries) lines.push_back(entry.line);
    EXPECT_EQ(lines, (std::vector<std::size_t>{4, 5, 9, 12}));
    EXPECT_EQ(document.section("")->entries[0].line, 1u);
    EXPECT_EQ(document.section("t")->line, 10u);
    IniDocument changed = document;
    ASSERT_TRUE(changed.setValue("s", "new", "v"));
    // A key added after reading stood on no line, so its line is 0.
    EXPECT_EQ(changed.section("s")->entries[4].line, 0u);
}

// A value read from the document itself is a view of its storage, which a
// set grows and, once most of it is dropped, compacts: the set copies first.
TEST(IniDocumentAliasing, SettingAKeyToAnotherKeysValueOfTheSameDocumentManyTimes) {
    IniDocument::Parsed read = IniDocument::parse("[a]\r\nfirst=" + std::string(3000, 'x') + "\r\nsecond=y\r\n");
    ASSERT_TRUE(read.document);
    IniDocument& document = *read.document;
    std::string expectedFirst(3000, 'x'), expectedSecond = "y";
    for (int round = 0; round < 200; ++round) {
        // The value grows each round, so that the storage moves and is compacted along the way.
        const std::string_view first = *document.value("a", "first");
        // first is a view into this same document, handed back to setValue on it.
        ASSERT_TRUE(document.setValue("a", "second", first));
        expectedSecond = expectedFirst;
        ASSERT_EQ(document.value("a", "second"), expectedSecond) << "round " << round;
        const std::string_view second = *document.value("a", "second");
        // The view is taken again after the previous set rather than kept, since that set may have
        // grown or compacted the storage.
        ASSERT_TRUE(document.setValue("a", "first", second.substr(0, 1 + round % 7)));
        ASSERT_TRUE(document.setValue("a", "third" + std::to_string(round % 3), *document.value("a", "second")));
        // Round 0 keeps 1 character of second and adds 3000 'z's; round 6 keeps 7 and adds 3300.
        expectedFirst = expectedSecond.substr(0, 1 + round % 7) + std::string(3000 + round * 50, 'z');
        ASSERT_TRUE(document.setValue("a", "first", std::string(*document.value("a", "first")) +
                                                         std::string(3000 + round * 50, 'z')));
        ASSERT_EQ(document.value("a", "first"), expectedFirst) << "round " << round;
        // A section's own name, as the document holds it, names it again.
        const std::string_view section = document.sections().front().name;
        // Both the section name and the new value are read from the document being changed, so
        // replaceKeysIf must not lose them while it rewrites. It drops third0 to third2 and leaves
        // only a fresh third0.
        ASSERT_TRUE(document.replaceKeysIf(section, [](std::string_view key) { return key.starts_with("third"); },
                                           {{"third0", std::string(*document.value("a", "second"))}}));
    }
    const IniDocument back = reread(document);
    // After 200 rounds every value must still survive a write and a reread.
    EXPECT_EQ(back.value("a", "first"), expectedFirst);
    EXPECT_EQ(back.value("a", "second"), expectedSecond);
    EXPECT_EQ(back.value("a", "third0"), expectedSecond);
}
