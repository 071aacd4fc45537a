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

// The window's multi-line boxes (the output box, the description) have their
// own rule: only CR LF ends a line, and a lone CR or LF is a character of
// the box. Splits a box's text so, keeping empty pieces between two breaks
// and dropping the empty piece after a final break ("" gives no piece).
std::vector<std::string> splitBoxLines(std::string_view text);

// Calls `each` with every piece splitBoxLines gives, as a view of `text`:
// nothing is copied, whatever the number of lines.
template <typename Each>
void forEachBoxLine(std::string_view text, Each&& each) {
    constexpr std::string_view kBreak = "\r\n";
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(kBreak, from)) != std::string_view::npos; from = at + kBreak.size()) {
        each(text.substr(from, at - from));
    }
    if (from < text.size()) each(text.substr(from));
}

// One line of a file: its number (from 1) and its text without its end.
struct FileLine {
    std::size_t number = 0;
    std::string_view text;
};

// The one rule for the lines of a file, whoever wrote it (Notepad, an editor
// on Linux, an old Mac tool, a script): CR LF, LF and CR each end a line; a
// last line without an end is a line; nothing after a final end is one, so
// "" has no line and "a\n\n" has two ("a" and ""). Every reader of a file
// reads its lines through this, and so counts them alike.
class FileLineReader {
public:
    explicit FileLineReader(std::string_view text) : text_(text), done_(text.empty()) {}
    // The next line, as a view of the text; false when there is none.
    bool next(FileLine& line);

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t number_ = 0;
    bool done_;
};

// Every line of a file's text, as views of it: lines[i] is line i + 1.
std::vector<std::string_view> fileLines(std::string_view text);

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

// A size as the messages write it: "16.0 MB".
std::string megabytes(std::size_t bytes);

// What a file reader says of a file it stopped reading above `maxBytes`.
std::string fileAboveLimitProblem(std::size_t maxBytes);

// The number (from 1) of the file line (see FileLineReader) holding byte
// `offset`; a line's end belongs to it.
std::size_t lineAt(std::string_view text, std::size_t offset);

}  // namespace editor
