/*
 * Byte-level helpers for UTF-8 text. A lenient decoder feeds readInteger, which maps full-width
 * forms to ASCII before parsing, while isValidUtf8 checks whole texts strictly. Marker search
 * accepts only matches that sit on character boundaries. FileLineReader, fileLines and lineAt
 * share one line rule: CR LF, LF and a lone CR each end a line once. The remaining functions
 * format numbers, sizes and file:line messages and order notes by line.
 */
#include "editor/text.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace editor {

namespace {

// Decodes one UTF-8 sequence at `pos`; returns its code point and advances.
// Malformed bytes decode as themselves one at a time, which can never be
// mistaken for a full-width form.
char32_t nextCodePoint(std::string_view s, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    // The lead byte picks the length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3 and
    // 11110xxx gives 4; a stray continuation byte or 0xF8-0xFF gives 0 and takes the one-byte path
    // below.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length <= 1 || pos + length > s.size()) {
        ++pos;
        return lead < 0x80 ? lead : 0xFFFD;
    }
    // The mask keeps the lead's payload bits: 0xFF >> 3 = 0x1F for two bytes, 0x0F for three and
    // 0x07 for four.
    char32_t cp = lead & (0xFF >> (length + 1));
    for (int i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(s[pos + i]);
        if ((c & 0xC0) != 0x80) {
            // Only the lead is skipped, so the byte that broke the sequence is read again as a
            // lead of its own.
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    pos += length;
    return cp;
}

// Full-width ASCII forms (the GBK row of full-width characters) and the
// ideographic space read as their ASCII forms; 0 for anything else.
char asciiForm(char32_t cp) {
    if (cp < 0x80) return static_cast<char>(cp);
    // FF01-FF5E map in order onto 0x21-0x7E; for example, U+FF11 becomes 0xFF11 - 0xFF01 + 0x21 =
    // 0x31, which is '1'.
    if (cp >= 0xFF01 && cp <= 0xFF5E) return static_cast<char>(cp - 0xFF01 + 0x21);
    if (cp == 0x3000) return ' ';
    if (cp == 0xFFE5) return '$';  // the full-width yen sign stands in the dollar's place
    if (cp == 0xFFE3) return '~';  // the full-width macron stands in the tilde's place
    return 0;
}

bool isContinuationByte(std::string_view s, std::size_t pos) {
    return pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80;
}

// Finds `marker` only where it starts and ends on character boundaries, so
// that it never matches the bytes inside one character.
std::size_t findWholeCharacters(std::string_view s, std::string_view marker, std::size_t from) {
    // Restarting one byte past each rejected hit keeps overlapping matches in play.
    for (std::size_t at = s.find(marker, from); at != std::string_view::npos; at = s.find(marker, at + 1)) {
        if (!isContinuationByte(s, at) && !isContinuationByte(s, at + marker.size())) return at;
    }
    return std::string_view::npos;
}

}  // namespace

std::string_view itemKey(std::string_view item) { return item.substr(0, item.find('|')); }

std::int64_t readInteger(std::string_view s) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    std::size_t pos = 0;
    char c = 0;
    // Every loop below stops on c == 0, which both the end of the text and any character asciiForm
    // cannot map produce.
    auto advance = [&] {
        if (pos >= s.size()) return c = 0;
        return c = asciiForm(nextCodePoint(s, pos));
    };
    advance();
    while (c == ' ' || c == '\t') advance();
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        advance();
    }
    std::int64_t value = 0;
    for (; c >= '0' && c <= '9'; advance()) {
        const int digit = c - '0';
        if (negative) {
            // Negative values accumulate downward so that kMin itself fits: for
            // "-9223372036854775808" the last step finds -922337203685477580 equal to (kMin + 8) /
            // 10 and lands on kMin exactly, and any further digit keeps it there.
            value = value < (kMin + digit) / 10 ? kMin : value * 10 - digit;
        } else {
            // For "9223372036854775808", the value 922337203685477580 exceeds (kMax - 8) / 10 =
            // 922337203685477579, so the result sticks at kMax.
            value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
        }
    }
    return value;
}

std::int32_t toInteger(std::string_view s) {
    const std::int64_t v = readInteger(s);
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v < lo ? lo : v > hi ? hi : v);
}

std::string formatNumber(std::int64_t value) { return std::to_string(value); }

std::string textBetween(std::string_view s, std::string_view front, std::string_view back) {
    const std::size_t start = findWholeCharacters(s, front, 0);
    if (start == std::string_view::npos) return {};
    const std::size_t from = start + front.size();
    // The back marker is searched only after the front one ends, so front "(" and back ")" in
    // "a)(b)" give "b".
    const std::size_t end = findWholeCharacters(s, back, from);
    if (end == std::string_view::npos) return {};
    return std::string(s.substr(from, end - from));
}

std::vector<std::string> splitBoxLines(std::string_view s) {
    std::vector<std::string> pieces;
    forEachBoxLine(s, [&](std::string_view line) { pieces.emplace_back(line); });
    return pieces;
}

bool FileLineReader::next(FileLine& line) {
    if (done_) return false;
    std::size_t end = at_;
    while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
    line = {++number_, text_.substr(at_, end - at_)};
    if (end == text_.size()) {
        done_ = true;
    } else {
        // A CR followed by an LF counts as one end; the bounds test keeps a final CR from reading
        // past the text.
        at_ = end + ((text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n') ? 2 : 1);
        // Reaching the end right after a line end sets done_, so "a\r" yields only "a" and no
        // empty line after it.
        done_ = at_ == text_.size();
    }
    return true;
}

std::vector<std::string_view> fileLines(std::string_view text) {
    std::vector<std::string_view> lines;
    FileLineReader reader(text);
    for (FileLine line; reader.next(line);) lines.push_back(line.text);
    return lines;
}

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        char32_t cp;
        // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, cp = lead & 0x07;
        } else {
            return false;
        }
        if (s.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Three- and four-byte forms are overlong when a shorter form could hold the value; F4 90
        // 80 80 decodes to 0x110000 and is refused as above U+10FFFF.
        const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
        if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
        i += length;
    }
    return true;
}

std::string placeMessage(std::string_view file, std::size_t line, std::string_view text) {
    std::string out(file);
    if (line > 0) out.append(":").append(std::to_string(line));
    return out.append(": ").append(text);
}

void sortByLine(std::vector<LineNote>& notes) {
    std::stable_sort(notes.begin(), notes.end(), [](const LineNote& a, const LineNote& b) { return a.line < b.line; });
}

std::string megabytes(std::size_t bytes) {
    char text[32];
    // 1572864 bytes is 1.5 × 1024 × 1024 and is written as "1.5 MB".
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

std::string fileAboveLimitProblem(std::size_t maxBytes) {
    return "文件太大（超过 " + megabytes(maxBytes) + "），不是物品文件。";
}

std::size_t lineAt(std::string_view text, std::size_t offset) {
    // Counts the ends before `offset` as FileLineReader ends lines.
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++line;
    }
    return line;
}

}  // namespace editor
