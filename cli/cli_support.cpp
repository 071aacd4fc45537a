/*
 * Shared helpers for the rpgitem commands. They write errors to stderr through writeError, build
 * "path:line" labels, read an item file with every problem it has reported, and split arguments
 * with a small parser. ParsedArgs keeps options in command-line order, so a repeated option keeps
 * all its values.
 */
#include <algorithm>

#include "cli/cli.h"
#include "cli/platform.h"

namespace rpgitem {

int usageError(std::string_view message) {
    writeError("rpgitem: " + std::string(message) + "\n用法见 rpgitem --help\n");
    return kExitUsage;
}

void reportProblem(std::string_view where, std::string_view problem) {
    writeError(std::string(where) + ": " + std::string(problem) + "\n");
}

std::string lineLabel(std::string_view path, std::size_t line) {
    return line == 0 ? std::string(path) : std::string(path) + ":" + std::to_string(line);
}

// Both a read failure and a parse failure give nullopt after being reported. Warnings are reported
// even when parsing failed, and their count is stored only when the caller passed a pointer.
std::optional<editor::ItemFileData> readItem(const std::string& path, std::size_t* warnings) {
    const FileBytes file = readFileBytes(path, editor::itemFileReadLimit());
    if (!file.bytes) {
        reportProblem(path, file.problem);
        return std::nullopt;
    }
    editor::ParsedItemFile parsed = editor::parseItemFile(*file.bytes, cp936ToUtf8);
    if (!parsed.data) reportProblem(lineLabel(path, parsed.line), parsed.error);
    for (const editor::LineNote& warning : parsed.warnings) reportProblem(lineLabel(path, warning.line), warning.text);
    if (warnings) *warnings = parsed.warnings.size();
    return std::move(parsed.data);
}

bool ParsedArgs::has(std::string_view name) const {
    return std::any_of(options.begin(), options.end(), [&](const auto& option) { return option.first == name; });
}

// A repeated option gives every value in order: "--server a --server b" gives {"a", "b"}.
std::vector<std::string> ParsedArgs::values(std::string_view name) const {
    std::vector<std::string> found;
    for (const auto& [option, value] : options) {
        if (option == name) found.push_back(value);
    }
    return found;
}

ParsedArgs parseArgs(const std::vector<std::string>& args, const std::vector<std::string_view>& flags,
                     const std::vector<std::string_view>& valued) {
    ParsedArgs parsed;
    const auto among = [](const std::vector<std::string_view>& names, std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "-" and empty arguments are operands, and after "--" every argument is one, even "-x".
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            parsed.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        // A flag written with "=", as in "--x=1", is not taken as the flag. It is unknown unless
        // the same name is also a valued option.
        if (among(flags, name) && equals == std::string::npos) {
            parsed.options.emplace_back(name, "");
        } else if (among(valued, name)) {
            if (equals != std::string::npos) {
                parsed.options.emplace_back(name, arg.substr(equals + 1));
            } else if (i + 1 < args.size()) {
                // The next argument is taken as the value even when it starts with "-": "--server
                // -x" gives the value "-x".
                parsed.options.emplace_back(name, args[++i]);
            } else {
                parsed.error = "选项 " + name + " 需要一个值";
                return parsed;
            }
        } else {
            // Parsing stops at the first error, and the options gathered so far stay in the
            // result.
            parsed.error = "未知选项 " + arg;
            return parsed;
        }
    }
    return parsed;
}

}  // namespace rpgitem
