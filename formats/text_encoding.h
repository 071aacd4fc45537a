// How the bytes of a text file become the program's UTF-8: by its
// byte-order mark (UTF-8, UTF-16 LE or BE), and without one as UTF-8 or code
// page 936 (GBK), decided over its lines.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/text.h"

namespace editor {

// Converts code page 936 bytes to UTF-8; nullopt when they are not valid.
using Cp936ToUtf8 = std::function<std::optional<std::string>(std::string_view)>;

struct DecodedText {
    std::optional<std::string> text;  // UTF-8, the byte-order mark dropped
    std::string error;                // a Chinese sentence; empty on success
    std::size_t line = 0;             // where the error is (a file line, from 1; 0: the whole file)
    // When only lines that read both ways decided: the first of them, with both readings.
    std::vector<LineNote> warnings;
};

// A byte-order mark decides: UTF-8, UTF-16 LE or UTF-16 BE, and the text
// must then be valid in it. Without one, text that is valid UTF-8 and holds
// a character from U+0800 up (Chinese, symbols such as ❄, emoji) on a line
// that is not plain ASCII is UTF-8, and text that is not valid UTF-8 is
// GBK: such lines decide, and lines that decide both ways refuse the file.
// Where no line decides, the lines holding only Latin-1 or two-byte letters
// in their UTF-8 reading (GBK 猫 read as UTF-8 is "è"; UTF-8 "Dāo" is valid
// GBK) are a real guess: GBK when their GBK reading is common Chinese
// (GB2312), else UTF-8, with a warning naming the first such line and both
// readings. Text holding control characters (other than tab, CR, LF and
// form feed), UTF-16 without a mark among it, is refused as not text.
DecodedText decodeText(std::string_view bytes, const Cp936ToUtf8& cp936ToUtf8);

}  // namespace editor
