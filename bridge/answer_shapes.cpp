#include "bridge/answer_shapes.h"

#include <string>

namespace bridge {
namespace {

struct Shape {
    std::string_view marker;  // found anywhere in the answer, colour codes left out
    std::string_view meaning;
};

// Vanilla and its forks (Brigadier), then Bukkit's fallback; the first that matches names it.
constexpr Shape kRefusals[] = {
    {"Unknown or incomplete command", "未知或不完整的指令"},
    {"Incorrect argument for command", "指令参数错误"},
    {"<--[HERE]", "指令在标出的位置有错"},
    {"Unknown command", "未知指令"},
};

// The answer without its colour codes ("§c" and the like): they may stand
// inside a marker.
std::string withoutColourCodes(std::string_view answer) {
    constexpr std::string_view kSection = "\xC2\xA7";  // §
    std::string plain;
    plain.reserve(answer.size());
    for (std::size_t i = 0; i < answer.size();) {
        if (answer.substr(i, kSection.size()) == kSection) {
            i += kSection.size() + (i + kSection.size() < answer.size() ? 1 : 0);
            continue;
        }
        plain += answer[i++];
    }
    return plain;
}

}  // namespace

std::optional<std::string_view> refusalShape(std::string_view answer) {
    const std::string plain = withoutColourCodes(answer);
    for (const Shape& shape : kRefusals) {
        if (plain.find(shape.marker) != std::string::npos) return shape.meaning;
    }
    return std::nullopt;
}

}  // namespace bridge
