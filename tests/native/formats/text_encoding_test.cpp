// How a file's bytes are read: real texts people write, in UTF-8 and in
// code page 936, and UTF-16 with its mark.
#include "formats/text_encoding.h"

#include <gtest/gtest.h>

#include "editor/unicode.h"
#include "tests/native/formats/gbk_codec.h"

using namespace editor;

namespace {

// Every decodeText call below gets this same code page 936 to UTF-8 converter from the test codec,
// so each case is judged against one fixed reading of those bytes.
const Cp936ToUtf8 kGbk = gbk_codec::toUtf8;

// A text, and whether its bytes in each encoding are a real guess (a warning).
struct RealText {
    // name becomes the suffix of the test instance through the lambda at the end of the
    // instantiation, so it must hold only letters, digits and underscores.
    std::string name;
    std::string utf8;
    // utf8Warns sets whether the unmarked UTF-8 bytes must give exactly one warning or none; the
    // marked copy must give none either way.
    bool utf8Warns = false;
    bool gbkWarns = false;  // unused when code page 936 cannot hold the text
};

// gtest prints a parameter through this overload, so a failing case shows its name rather than its
// raw bytes.
void PrintTo(const RealText& c, std::ostream* out) { *out << c.name; }

class ReadsAsMeant : public testing::TestWithParam<RealText> {};

// Reads the text as bare UTF-8, then again behind the three-byte UTF-8 mark; the second read must
// drop the mark and come back identical.
TEST_P(ReadsAsMeant, InUtf8WithoutAMark) {
    const DecodedText read = decodeText(GetParam().utf8, kGbk);
    ASSERT_TRUE(read.text) << read.error;
    EXPECT_EQ(*read.text, GetParam().utf8);
    EXPECT_EQ(read.warnings.size(), GetParam().utf8Warns ? 1u : 0u);
    // With a mark nothing is guessed.
    const DecodedText marked = decodeText("\xEF\xBB\xBF" + GetParam().utf8, kGbk);
    // Comparing the optional straight to the string also fails when decoding refused, so no
    // separate ASSERT is needed here.
    EXPECT_EQ(marked.text, GetParam().utf8);
    EXPECT_TRUE(marked.warnings.empty());
}

TEST_P(ReadsAsMeant, InCodePage936) {
    // fromUtf8Exact yields no value when some character has no code page 936 form; such texts skip
    // this test instead of failing it.
    const std::optional<std::string> gbk = gbk_codec::fromUtf8Exact(GetParam().utf8);
    if (!gbk) GTEST_SKIP() << "code page 936 cannot hold it";
    const DecodedText read = decodeText(*gbk, kGbk);
    ASSERT_TRUE(read.text) << read.error;
    EXPECT_EQ(*read.text, GetParam().utf8);
    EXPECT_EQ(read.warnings.size(), GetParam().gbkWarns ? 1u : 0u);
}

TEST_P(ReadsAsMeant, InUtf16WithAMarkEitherWay) {
    // toUtf16 gives code units, so a character beyond the 16-bit range arrives as a surrogate pair
    // and both units are written in order.
    const std::u16string units = toUtf16(GetParam().utf8);
    for (const bool bigEndian : {false, true}) {
        // The mark written first sets the byte order: FE FF for big-endian, FF FE for
        // little-endian.
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t unit : units) {
            // Each unit is split into its two bytes; for unit 0x1234, little-endian appends 34
            // then 12, and big-endian appends 12 then 34.
            const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
        const DecodedText read = decodeText(bytes, kGbk);
        EXPECT_EQ(read.text, GetParam().utf8) << read.error;
        EXPECT_TRUE(read.warnings.empty());
    }
}

// Each RealText gives name, text, then the two warning flags, false where left out.
// ClearLinesDecideForTheGuesses holds a Cyrillic line that warns when alone, as in Cyrillic, yet
// beside a Chinese line the file must read with no warning.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadsAsMeant,
    testing::Values(RealText{"OneLineChineseName", "display=§b回环"},
                    RealText{"ChineseItem", "[item]\r\nid=霜之哀伤\r\ndisplay=§b§l霜之哀伤\r\nlore=§7巫妖王的剑\r\n"},
                    RealText{
                        "ManyLinesOfLoreWithColours",
                        "[item]\nid=flame\ndisplay=§6传说之剑\ndescription=<<<E\n§c火焰伤害 +5\n§7冰霜之力\n§a治疗 "
                        "10 点\nE\n[skills]\n1=flame tick  300\n"},
                    RealText{"ShortWordsThatAreGbkAsWell", "[item]\r\nid=剑\r\nlore=龙\r\nhand=右手\r\n"},
                    RealText{"Emoji", "display=🔥 炎之剑 ❄\n"}, RealText{"SnowflakeAlone", "lore=❄\n"},
                    // The UTF-8 reading of these holds only two-byte letters: a real guess either way.
                    RealText{"LatinAccents", "display=Ångström à Noël\n", true},
                    RealText{"Cyrillic", "display=Ледяной меч\n", true},
                    RealText{"PinyinWithToneMarks", "lore=Bīng Shuāng Zhī Rèn\n", true},
                    // GBK 猫 is C3 A8, "è" in UTF-8: told, and read as the Chinese it far more likely is.
                    RealText{"OneCharacterThatIsBoth", "display=猫\n", false, true},
                    RealText{"ColourCodesAlone", "display=§b§lFrost\n", true},
                    RealText{"ClearLinesDecideForTheGuesses", "display=Ледяной\nlore=冰霜之刃\n"}),
    [](const testing::TestParamInfo<RealText>& param) { return param.param.name; });

TEST(DecodeText, TheGuessWarningNamesTheLineAndBothReadings) {
    const std::string cat = *gbk_codec::fromUtf8Exact("猫");
    const DecodedText read = decodeText("[item]\nid=x\ndisplay=" + cat + "\n", kGbk);
    ASSERT_EQ(read.warnings.size(), 1u);
    EXPECT_EQ(read.warnings[0].line, 3u);
    EXPECT_NE(read.warnings[0].text.find("è"), std::string::npos) << read.warnings[0].text;
    EXPECT_NE(read.warnings[0].text.find("猫"), std::string::npos) << read.warnings[0].text;
}

struct Refused {
    std::string name;
    std::string bytes;
    // The line decodeText must report: 0 in the two unmarked UTF-16 cases, otherwise counted from
    // 1.
    std::size_t line;
    // A fragment that must appear somewhere in the error message.
    std::string part;
};

void PrintTo(const Refused& c, std::ostream* out) { *out << c.name; }

class DecodeRefuses : public testing::TestWithParam<Refused> {};

// A refusal must give no text, the expected line and an error containing the expected fragment.
TEST_P(DecodeRefuses, WithTheLineAndAClearMessage) {
    const DecodedText read = decodeText(GetParam().bytes, kGbk);
    EXPECT_FALSE(read.text);
    EXPECT_EQ(read.line, GetParam().line) << read.error;
    EXPECT_NE(read.error.find(GetParam().part), std::string::npos) << read.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeRefuses,
    testing::Values(Refused{"Utf16LeWithoutMark", std::string("i\0d\0=\0x\0\r\0\n\0", 12), 0, "没有标记的 UTF-16"},
                    Refused{"Utf16BeWithoutMark", std::string("\0i\0d\0=\0x\0\n", 10), 0, "没有标记的 UTF-16"},
                    Refused{"Utf16OddLength", std::string("\xFF\xFEi\0\n\0x", 7), 2, "奇数"},
                    Refused{"Utf16LoneSurrogate", std::string("\xFF\xFEi\0\n\0\x3D\xD8x\0", 10), 2, "代理项"},
                    Refused{"Utf16WithControlCharacters", std::string("\xFF\xFEi\0\x01\0", 6), 1, "二进制"},
                    Refused{"Binary", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), 2, "二进制"},
                    Refused{"MarkedUtf8ThatIsNot",
                            "\xEF\xBB\xBF"
                            "a\nb\xFF\n",
                            2, "UTF-8 标记"},
                    Refused{"LinesOfBothEncodings", "a=冰霜\nb=" + *gbk_codec::fromUtf8Exact("冰霜") + "\n", 2,
                            "无法确定"}),
    [](const testing::TestParamInfo<Refused>& param) { return param.param.name; });

}  // namespace
