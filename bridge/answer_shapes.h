// The answers by which a game server says it did not take a command: the
// command is unknown (the plug-in that owns it is missing) or its arguments
// are wrong. A plug-in's own wording cannot be known, so this names only
// the game's; every answer stays visible besides.
#pragma once

#include <optional>
#include <string_view>

namespace bridge {

// What the shape of a refusing answer says, in Chinese ("未知指令", ...);
// empty when `answer` (UTF-8, colour codes and all) is not one.
std::optional<std::string_view> refusalShape(std::string_view answer);

}  // namespace bridge
