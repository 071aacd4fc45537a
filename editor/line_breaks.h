// Where a row of wrapped text ends, as a reader of Chinese expects it: a
// mark that closes a phrase (，。！？、；：and closing brackets) stays with
// the text before it, an opening bracket with the text after it, and a Latin
// word is not split where the row has room to end before it.
#pragma once

#include <cstddef>
#include <string_view>

namespace editor {

// A mark that never begins a row (closing punctuation, full-width or ASCII).
bool closesPhrase(wchar_t c);
// A mark that never ends a row (an opening bracket or quote).
bool opensPhrase(wchar_t c);

// The number of characters of `row` on this row when `fit` of them fit the
// width: at least one, at most the row; a closing mark that does not fit
// takes the character before it onto the next row with it.
std::size_t rowBreak(std::wstring_view row, std::size_t fit);

}  // namespace editor
