/*
 * Turns a file's bytes into UTF-8 text or a refusal with the line to blame. decodeText checks for
 * a UTF-16 mark, then for unmarked UTF-16 and control characters, then for a UTF-8 mark, and
 * passes unmarked text to decodeUnmarked. decodeUnmarked sorts each line with readingOf into
 * ASCII, sure UTF-8, sure GBK, a guess either way, or neither, and the counts over all lines
 * choose the decoding. Every failure goes through failed, so text stays empty exactly when error
 * is set.
 */
#include "formats/text_encoding.h"

#include <algorithm>
#include <cstdio>

#include "editor/text.h"
#include "editor/unicode.h"

namespace editor {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

bool isAscii(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Lead bytes 0x81-0xFE, each followed by a trail byte 0x40-0x7E or 0x80-0xFE.
bool isGbkShaped(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto lead = static_cast<unsigned char>(line[i]);
        if (lead < 0x80) continue;
        if (lead == 0x80 || lead == 0xFF || i + 1 == line.size()) return false;
        const auto trail = static_cast<unsigned char>(line[++i]);
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
    }
    return true;
}

// Whether valid UTF-8 holds a character from U+0800 up: a lead byte of
// three or four bytes. GBK text never reads so by chance and stays valid.
bool holdsWideCharacters(std::string_view utf8) {
    // In valid UTF-8, only the lead byte of a three- or four-byte sequence is 0xE0 or above;
    // continuation bytes stay within 0x80-0xBF.
    return std::any_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE0; });
}

// For a line of two-byte UTF-8 letters that is GBK-shaped too: whether its
// GBK reading is common Chinese (GB2312: both bytes 0xA1-0xFE), and no
// "§" stands before a colour or format code as players write it in UTF-8.
bool guessLeansGbk(std::string_view line) {
    // The index steps over each lead byte and its trail together, so a trail byte is never taken
    // as the next lead.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const auto lead = static_cast<unsigned char>(line[i]);
        if (lead < 0x80) continue;
        const auto trail = static_cast<unsigned char>(line[i + 1]);
        // Any trail below 0xA1 falls outside GB2312, so the line leans UTF-8.
        if (trail < 0xA1) return false;
        if (lead == 0xC2 && trail == 0xA7 && i + 2 < line.size() &&
            std::string_view("0123456789abcdefklmnorABCDEFKLMNOR").find(line[i + 2]) != std::string_view::npos) {
            return false;
        }
        ++i;
    }
    return true;
}

enum class Reading { Ascii, Utf8, Gbk, GuessUtf8, GuessGbk, Neither };

Reading readingOf(std::string_view line) {
    if (isAscii(line)) return Reading::Ascii;
    const bool utf8 = isValidUtf8(line), gbk = isGbkShaped(line);
    // Only a line that is valid both ways and has no three- or four-byte UTF-8 character is a real
    // guess; a wide character settles it as UTF-8.
    if (utf8 && gbk && !holdsWideCharacters(line)) return guessLeansGbk(line) ? Reading::GuessGbk : Reading::GuessUtf8;
    if (utf8) return Reading::Utf8;
    return gbk ? Reading::Gbk : Reading::Neither;
}

// At most 40 bytes of a text, never cut inside a character.
std::string shortened(std::string_view text) {
    // The 40-byte cut may split a character. For example, a three-byte character at bytes 39-41
    // leaves two of its bytes, and both are dropped before the ellipsis is added.
    std::string shown(text.substr(0, 40));
    while (!shown.empty() && !isValidUtf8(shown)) shown.pop_back();
    return shown.size() < text.size() ? shown + "…" : shown;
}

constexpr std::string_view kSaveWithMark = "请把文件另存为带标记的 UTF-8 后再打开。";
constexpr std::string_view kGbkName = "GBK（代码页 936）";

DecodedText failed(std::size_t line, std::string text) { return DecodedText{std::nullopt, std::move(text), line, {}}; }

// Where the first control character no text file holds is; npos for none.
std::size_t controlCharacterAt(std::string_view text) {
    // Tab, CR, LF and form feed are allowed; any other byte below 0x20, NUL among them, counts as
    // binary.
    const auto found = std::find_if(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f';
    });
    return found == text.end() ? std::string_view::npos : static_cast<std::size_t>(found - text.begin());
}

std::optional<DecodedText> refusedIfBinary(std::string_view text) {
    const std::size_t at = controlCharacterAt(text);
    if (at == std::string_view::npos) return std::nullopt;
    // Four characters and the terminator fit in eight bytes.
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(text[at]));
    return failed(lineAt(text, at), "文件含有二进制数据（控制字符 " + std::string(code) + "），不是文本文件。");
}

// UTF-16 without a mark: most of its first pairs of bytes are an ASCII
// character (letters, digits, blanks, line ends) beside a NUL, always on
// the same side.
bool looksLikeUnmarkedUtf16(std::string_view bytes) {
    // Only the first 2048 pairs are sampled. At least half of them must show NUL on one side: 60
    // of 100 pairs passes, 49 does not.
    const std::size_t pairs = std::min<std::size_t>(bytes.size() / 2, 2048);
    const auto ascii = [](char c) { return c == '\t' || c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F); };
    std::size_t nulFirst = 0, nulSecond = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        const char first = bytes[2 * i], second = bytes[2 * i + 1];
        nulFirst += first == '\0' && ascii(second);
        nulSecond += second == '\0' && ascii(first);
    }
    return pairs > 0 && std::max(nulFirst, nulSecond) * 2 >= pairs;
}

// UTF-16 text after its mark, strictly: an odd byte at the end or a
// surrogate without its partner refuses it.
DecodedText decodeUtf16(std::string_view bytes, bool bigEndian) {
    // An odd last byte is dropped here and reported after the surrogate check.
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto a = static_cast<unsigned char>(bytes[2 * i]), b = static_cast<unsigned char>(bytes[2 * i + 1]);
        units[i] = static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    const std::string name = bigEndian ? "UTF-16 BE" : "UTF-16 LE";
    const auto lineOfUnit = [&](std::size_t at) {
        // The units before the bad one are converted back to UTF-8 so the line number counts the
        // same way as for other encodings.
        const std::string before = toUtf8(std::u16string_view(units).substr(0, at));
        return lineAt(before, before.size());
    };
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF, low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            ++i;
        } else if (high || low) {
            return failed(lineOfUnit(i), "文件以 " + name + " 标记开头，这一行却有不成对的代理项，不是有效的文本。");
        }
    }
    if (bytes.size() % 2) {
        return failed(lineOfUnit(units.size()), "文件以 " + name + " 标记开头，字节数却是奇数：文件不完整。");
    }
    std::string text = toUtf8(units);
    // Decoded UTF-16 can still hold control characters, so it gets the same binary check as marked
    // or unmarked bytes.
    if (auto binary = refusedIfBinary(text)) return std::move(*binary);
    return {std::move(text), {}, 0, {}};
}

// Text without a mark: UTF-8 or code page 936 by the rule of decodeText.
DecodedText decodeUnmarked(std::string_view bytes, const Cp936ToUtf8& cp936ToUtf8) {
    std::size_t firstUtf8 = 0, firstGbk = 0, firstGuess = 0, leaningGbk = 0, leaningUtf8 = 0;
    FileLineReader reader(bytes);
    for (FileLine line; reader.next(line);) {
        const Reading reading = readingOf(line.text);
        if (reading == Reading::Neither) {
            return failed(line.number, "这一行既不是有效的 UTF-8 文本，也不是 GBK（代码页 936）文本。");
        }
        // Each first-line number stays 0 until set, which works because line numbers start at 1.
        if (reading == Reading::Utf8 && !firstUtf8) firstUtf8 = line.number;
        if (reading == Reading::Gbk && !firstGbk) firstGbk = line.number;
        if (reading == Reading::GuessGbk || reading == Reading::GuessUtf8) {
            if (!firstGuess) firstGuess = line.number;
            ++(reading == Reading::GuessGbk ? leaningGbk : leaningUtf8);
        }
    }
    // One line that is surely UTF-8 and another that is surely GBK cannot both hold, so the file
    // is refused at the later of the two, and the message names the earlier.
    if (firstUtf8 && firstGbk) {
        const bool gbkLater = firstGbk > firstUtf8;
        return failed(std::max(firstUtf8, firstGbk),
                      "文件没有 UTF-8 标记，无法确定它的编码：这一行像 " + std::string(gbkLater ? kGbkName : "UTF-8") +
                          " 文本，第 " + std::to_string(std::min(firstUtf8, firstGbk)) + " 行却像 " +
                          std::string(gbkLater ? "UTF-8" : kGbkName) + " 文本。" + std::string(kSaveWithMark));
    }
    // Guess lines decide only when no line is sure. A tie between the leanings reads as UTF-8.
    const bool guessed = !firstUtf8 && !firstGbk && firstGuess;
    const bool asGbk = firstGbk || (guessed && leaningGbk > leaningUtf8);
    DecodedText decoded{std::string(bytes), {}, 0, {}};
    if (asGbk) {
        // An empty converter gives nullopt, which refuses any file that needs GBK.
        std::optional<std::string> converted = cp936ToUtf8 ? cp936ToUtf8(bytes) : std::nullopt;
        if (!converted) {
            // The line that does not convert, for the message.
            std::size_t bad = firstGbk ? firstGbk : firstGuess;
            FileLineReader again(bytes);
            // Converting each line again finds the first one that fails. With no converter, the
            // message falls back to the first deciding line.
            for (FileLine line; cp936ToUtf8 && again.next(line);) {
                if (!cp936ToUtf8(line.text)) {
                    bad = line.number;
                    break;
                }
            }
            return failed(bad, "这一行不是有效的 GBK（代码页 936）文本。");
        }
        decoded.text = std::move(converted);
    }
    if (guessed) {
        // Line numbers start at 1, so the first guess line sits at index firstGuess - 1.
        std::string_view line = fileLines(bytes)[firstGuess - 1];
        const std::optional<std::string> asGbkText = cp936ToUtf8 ? cp936ToUtf8(line) : std::nullopt;
        // The warning is dropped when the GBK reading is the same text as the line.
        if (asGbkText && *asGbkText != line) {
            decoded.warnings.push_back({firstGuess, "文件没有 UTF-8 标记，这一行读作 UTF-8 是“" + shortened(line) +
                                                        "”，读作 GBK（代码页 936）是“" + shortened(*asGbkText) +
                                                        "”；已按 " + (asGbk ? "GBK" : "UTF-8") + " 读取。" +
                                                        std::string(kSaveWithMark)});
        }
    }
    return decoded;
}

}  // namespace

DecodedText decodeText(std::string_view bytes, const Cp936ToUtf8& cp936ToUtf8) {
    if (bytes.starts_with(kUtf16LeMark)) return decodeUtf16(bytes.substr(kUtf16LeMark.size()), false);
    if (bytes.starts_with(kUtf16BeMark)) return decodeUtf16(bytes.substr(kUtf16BeMark.size()), true);
    // Searching for a NUL comes first, so the pair sampling runs only on files that could be
    // UTF-16.
    if (bytes.find('\0') != std::string_view::npos && looksLikeUnmarkedUtf16(bytes)) {
        return failed(0, "文件像是没有标记的 UTF-16 文本，读不出它的字节顺序。请把它另存为 UTF-8 后再打开。");
    }
    // This check runs on the raw bytes before the UTF-8 mark is removed, so both marked and
    // unmarked text are checked.
    if (auto binary = refusedIfBinary(bytes)) return std::move(*binary);
    if (!bytes.starts_with(kUtf8Mark)) return decodeUnmarked(bytes, cp936ToUtf8);
    bytes.remove_prefix(kUtf8Mark.size());
    if (isValidUtf8(bytes)) return {std::string(bytes), {}, 0, {}};
    FileLineReader reader(bytes);
    FileLine line;
    // The loop stops on the first invalid line, and that line is reported. The whole text is
    // already known to be invalid, so the loop never runs out of lines first.
    while (reader.next(line) && isValidUtf8(line.text)) {}
    return failed(line.number, "文件以 UTF-8 标记开头，这一行却不是有效的 UTF-8 文本。");
}

}  // namespace editor
