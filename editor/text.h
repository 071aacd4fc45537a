// Text helpers shared by the composer, the power editors and the bridge.
// All texts are UTF-8; rules stated on characters (full-width digits, markers
// never matching inside a character) hold because UTF-8 is self-synchronising.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// The key of a combo-box item written as value "|" label: the text before the
// first "|", or the whole text when there is none.
std::string_view itemKey(std::string_view item);

// Reads a whole number: full-width ASCII forms and the ideographic space are
// read as their ASCII forms; then optional leading blanks, an optional sign
// and decimal digits up to the first other character. No digits gives 0.
// The value saturates at the 64-bit limits instead of wrapping.
std::int64_t readInteger(std::string_view text);

// readInteger clamped to the signed 32-bit range.
std::int32_t toInteger(std::string_view text);

// Writes a whole number in decimal: no fraction, no exponent.
std::string formatNumber(std::int64_t value);

// The text between the first occurrence of `front` and the first occurrence
// of `back` after it; "" when either marker is missing.
std::string textBetween(std::string_view text, std::string_view front, std::string_view back);

// Splits at every CR LF, keeping empty pieces between two breaks and dropping
// the empty piece after a final break ("" gives no piece at all).
std::vector<std::string> splitLines(std::string_view text);

// Calls `each` with every piece splitLines gives, as a view of `text`:
// nothing is copied, whatever the number of lines.
template <typename Each>
void forEachLine(std::string_view text, Each&& each) {
    constexpr std::string_view kBreak = "\r\n";
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(kBreak, from)) != std::string_view::npos; from = at + kBreak.size()) {
        each(text.substr(from, at - from));
    }
    if (from < text.size()) each(text.substr(from));
}

// True when `text` is well-formed UTF-8: shortest forms only, no surrogates,
// nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

inline constexpr std::string_view kLineBreak = "\r\n";

// A remark about one line of a file (from 1; 0: about the whole file).
struct LineNote {
    std::size_t line = 0;
    std::string text;  // a Chinese sentence
    bool operator==(const LineNote&) const = default;
};

// In line order, notes of one line in the order they came.
void sortByLine(std::vector<LineNote>& notes);

// "FILE:LINE: text" as compilers write it, or "FILE: text" for line 0.
std::string placeMessage(std::string_view file, std::size_t line, std::string_view text);

// The number (from 1) of the line holding byte `offset`: CR LF, LF and CR
// each end a line, as the item files' reader counts them.
std::size_t lineAt(std::string_view text, std::size_t offset);

}  // namespace editor
