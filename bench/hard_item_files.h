// 15 MB item files of the shapes that cost most per byte to open, compose
// and check: what the benchmarks of big files measure, natively and in the
// window under Wine.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace bench {

enum HardShape { kShortEntries, kOneCharacterLines, kLongValue, kManyUnknownKeys, kHandEditedOutput, kHardShapeCount };
inline constexpr const char* kHardShapeNames[] = {"short list entries", "1-character desc lines", "one long value",
                                                  "unknown keys", "hand-edited output"};
inline constexpr std::size_t kHardFile = 15u << 20;

// A file of the shape, of about `bytes` bytes.
inline std::string hardFile(int shape, std::size_t bytes = kHardFile) {
    std::string file = "\xEF\xBB\xBF[file]\r\nformat=1\r\n[item]\r\nid=big\r\n";
    switch (shape) {
    case kShortEntries:
        file += "[skills]\r\n";
        for (std::size_t n = 1; file.size() < bytes; ++n) file += std::to_string(n) + "=x\r\n";
        break;
    case kOneCharacterLines:
        file += "description=<<<END_OF_TEXT\r\n";
        while (file.size() < bytes) file += "a\r\n";
        file += "END_OF_TEXT\r\n";
        break;
    case kLongValue:
        file += "lore=" + std::string(bytes - std::min(bytes, file.size()), 'x') + "\r\n";
        break;
    case kManyUnknownKeys:
        file += "[mine]\r\n";
        for (std::size_t n = 0; file.size() < bytes; ++n) file += "k" + std::to_string(n) + "=v\r\n";
        break;
    case kHandEditedOutput:  // check imports it back, line by line
        file += "[output]\r\ntext=<<<END_OF_TEXT\r\n";
        for (std::size_t n = 0; file.size() < bytes; ++n) file += "/rpgitem big power x" + std::to_string(n) + "\r\n";
        file += "END_OF_TEXT\r\n";
        break;
    }
    return file;
}

}  // namespace bench
