#include "editor/text_encoding.h"

#include <algorithm>

#include "editor/text.h"

namespace editor {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

enum class Reading { Ascii, Utf8, Gbk, Neither };

bool isAscii(std::string_view line) {
    for (char c : line) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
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

// Whether valid UTF-8 holds only characters of U+0100-U+07FF beyond ASCII:
// two-byte sequences with a lead byte of 0xC4-0xDF.
bool onlyTwoByteLettersAboveLatin1(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x80) continue;
        if (c < 0xC4 || c > 0xDF) return false;
        ++i;
    }
    return true;
}

Reading readingOf(std::string_view line) {
    if (isAscii(line)) return Reading::Ascii;
    const bool utf8 = isValidUtf8(line), gbk = isGbkShaped(line);
    if (utf8 && gbk) return onlyTwoByteLettersAboveLatin1(line) ? Reading::Gbk : Reading::Utf8;
    if (utf8) return Reading::Utf8;
    return gbk ? Reading::Gbk : Reading::Neither;
}

// The next line of `bytes` from `from` (CR LF, LF or CR ends it); `from`
// moves past its end. False when there is none left.
bool nextLine(std::string_view bytes, std::size_t& from, std::string_view& line) {
    if (from > bytes.size()) return false;
    std::size_t end = from;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    line = bytes.substr(from, end - from);
    from = end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
    return true;
}

// At most 40 bytes of a text, never cut inside a character.
std::string shortened(std::string_view text) {
    std::string shown(text.substr(0, 40));
    while (!shown.empty() && !isValidUtf8(shown)) shown.pop_back();
    return shown.size() < text.size() ? shown + "…" : shown;
}

constexpr std::string_view kSaveWithMark = "请把文件另存为带标记的 UTF-8 后再打开。";

}  // namespace

DecodedText decodeText(std::string_view bytes, const Cp936ToUtf8& cp936ToUtf8) {
    const bool marked = bytes.starts_with(kByteOrderMark);
    if (marked) bytes.remove_prefix(kByteOrderMark.size());
    if (marked && isValidUtf8(bytes)) return {std::string(bytes), {}, 0, {}};
    const auto failed = [](std::size_t line, std::string text) { return DecodedText{std::nullopt, text, line, {}}; };
    // Every line votes by the rule above; when only lines that read both
    // ways voted, the guess is told.
    std::size_t firstUtf8 = 0, firstGbk = 0, firstBoth = 0, number = 0;
    bool clear = false;
    std::string_view line;
    for (std::size_t from = 0; nextLine(bytes, from, line);) {
        ++number;
        if (marked && !isValidUtf8(line))
            return failed(number, "文件以 UTF-8 标记开头，这一行却不是有效的 UTF-8 文本。");
        const Reading reading = readingOf(line);
        if (reading == Reading::Neither) {
            return failed(number, "这一行既不是有效的 UTF-8 文本，也不是 GBK（代码页 936）文本。");
        }
        if (reading == Reading::Ascii) continue;
        const bool both = isValidUtf8(line) && isGbkShaped(line);
        clear = clear || !both;
        if (both && !firstBoth) firstBoth = number;
        std::size_t& first = reading == Reading::Utf8 ? firstUtf8 : firstGbk;
        if (!first) first = number;
    }
    if (firstUtf8 && firstGbk) {
        const bool gbkLater = firstGbk > firstUtf8;
        return failed(std::max(firstUtf8, firstGbk), std::string("文件没有 UTF-8 标记，无法确定它的编码：这一行像 ") +
                                                         (gbkLater ? "GBK（代码页 936）" : "UTF-8") + " 文本，第 " +
                                                         std::to_string(std::min(firstUtf8, firstGbk)) + " 行却像 " +
                                                         (gbkLater ? "UTF-8" : "GBK（代码页 936）") + " 文本。" +
                                                         std::string(kSaveWithMark));
    }
    DecodedText decoded{std::string(bytes), {}, 0, {}};
    if (firstGbk) {
        std::optional<std::string> converted = cp936ToUtf8 ? cp936ToUtf8(bytes) : std::nullopt;
        if (!converted) {
            // The line that does not convert, for the message.
            std::size_t bad = firstGbk, at = 0;
            for (std::size_t from = 0; cp936ToUtf8 && nextLine(bytes, from, line);) {
                ++at;
                if (!cp936ToUtf8(line)) {
                    bad = at;
                    break;
                }
            }
            return failed(bad, "这一行不是有效的 GBK（代码页 936）文本。");
        }
        decoded.text = std::move(converted);
    }
    // Lines that read both ways alone decided: the guess is told.
    if (firstBoth && !clear) {
        std::size_t at = 0;
        for (std::size_t from = 0; nextLine(bytes, from, line) && ++at < firstBoth;) {}
        const std::optional<std::string> asGbk = cp936ToUtf8 ? cp936ToUtf8(line) : std::nullopt;
        if (asGbk && *asGbk != line) {
            decoded.warnings.push_back({firstBoth, "文件没有 UTF-8 标记，这一行读作 UTF-8 是“" + shortened(line) +
                                                       "”，读作 GBK（代码页 936）是“" + shortened(*asGbk) + "”；已按 " +
                                                       (firstGbk ? "GBK" : "UTF-8") + " 读取。" +
                                                       std::string(kSaveWithMark)});
        }
    }
    return decoded;
}

}  // namespace editor
