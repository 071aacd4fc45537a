// compose, check and import: item files and command lists, read and
// composed as the window reads and composes them.
#include "bridge/delivery.h"
#include "bridge/rcon_packet.h"
#include "cli/cli.h"
#include "cli/platform.h"
#include "editor/compose.h"
#include "editor/text.h"
#include "formats/command_import.h"
#include "formats/text_encoding.h"

namespace rpgitem {
namespace {

// The number (from 1) of each unmatched line among `lines`, in order: the
// import lists them in the order they stood.
std::vector<std::size_t> lineNumbers(const std::vector<std::string_view>& lines,
                                     const std::vector<std::string>& unmatched) {
    // Each search starts just past the previous match, so repeated lines get successive numbers. A
    // line that is not found gets 0 and does not move the start. Example: lines ["a","b","a"] and
    // unmatched ["a","a"] give 1 and 3.
    std::vector<std::size_t> numbers;
    std::size_t next = 0;
    for (const std::string& wanted : unmatched) {
        std::size_t at = next;
        while (at < lines.size() && lines[at] != wanted) ++at;
        numbers.push_back(at < lines.size() ? at + 1 : 0);
        // Only a match moves `next` on, so the next wanted line is searched for from the same
        // place.
        if (at < lines.size()) next = at + 1;
    }
    return numbers;
}

// Problems of one item's output lines; the number of problems. The lines
// are read where they stand in the composed text, never copied.
std::size_t checkLines(const std::string& path, const editor::ItemFileData& data) {
    std::size_t problems = 0;
    // The composed text is kept in a local because forEachBoxLine hands out views into it, and
    // they must stay valid while the lambda runs.
    const std::string text = editor::outputTextOf(data);
    std::size_t number = 0;
    editor::forEachBoxLine(text, [&](std::string_view line) {
        ++number;
        // The limit is on bridge::chatLength, not on the byte count. One line can report both this
        // problem and the byte problem below.
        if (const std::size_t length = bridge::chatLength(line); length > bridge::kChatLimit) {
            reportProblem(lineLabel(path, number), "输出第 " + std::to_string(number) + " 行有 " +
                                                       std::to_string(length) +
                                                       " 个字符，超过游戏聊天框的 100 个字符（输出到客户端会被截断）");
            ++problems;
        }
        // Only the part after one leading '/' counts toward kMaxCommandBody, and it is measured in
        // bytes of the UTF-8 string.
        const std::string_view body = line.starts_with('/') ? line.substr(1) : line;
        if (body.size() > bridge::kMaxCommandBody) {
            reportProblem(lineLabel(path, number), "输出第 " + std::to_string(number) + " 行编码后有 " +
                                                       std::to_string(body.size()) +
                                                       " 字节，超过 RCON 的上限 1446 字节（无法发送到服务器）");
            ++problems;
        }
    });
    // Unmatched lines are looked for only when the file holds hand-edited output. A file composed
    // from its form skips this step.
    if (data.handEditedOutput) {
        const editor::ImportedItem imported = editor::importBoxCommands(*data.handEditedOutput);
        std::vector<std::string_view> lines;
        // The lines are collected only when there is something to number; otherwise `lines` stays
        // empty and lineNumbers returns nothing.
        if (!imported.unmatched.empty())
            editor::forEachBoxLine(text, [&](std::string_view line) { lines.push_back(line); });
        const std::vector<std::size_t> numbers = lineNumbers(lines, imported.unmatched);
        for (std::size_t i = 0; i < imported.unmatched.size(); ++i) {
            reportProblem(lineLabel(path, numbers[i]), "手工修改的输出第 " + std::to_string(numbers[i]) +
                                                           " 行无法导入（可能是笔误）：" + imported.unmatched[i]);
            ++problems;
        }
    }
    return problems;
}

// Writes a text's lines, each ended by `lineEnd`, a piece at a time.
void writeLines(std::string_view text, std::string_view lineEnd) {
    // Output is flushed once the buffer reaches 65536 bytes. The extra 256 reserved bytes let the
    // line that crosses that mark usually fit without a reallocation.
    constexpr std::size_t kPiece = 64 * 1024;
    std::string piece;
    piece.reserve(kPiece + 256);
    editor::forEachBoxLine(text, [&](std::string_view line) {
        piece.append(line).append(lineEnd);
        if (piece.size() >= kPiece) {
            writeOut(piece);
            piece.clear();
        }
    });
    // This flushes whatever is left after the last full piece, which may be empty.
    writeOut(piece);
}

}  // namespace

int composeCommand(const std::vector<std::string>& args) {
    const ParsedArgs parsed = parseArgs(args, {"--form", "--crlf"}, {});
    if (!parsed.error.empty()) return usageError(parsed.error);
    if (parsed.operands.empty()) return usageError("compose 需要至少一个物品文件");
    const std::string_view lineEnd = parsed.has("--crlf") ? "\r\n" : "\n";
    int status = kExitOk;
    for (const std::string& path : parsed.operands) {
        const std::optional<editor::ItemFileData> data = readItem(path);
        // A file that cannot be read makes the exit status failed, but the remaining files are
        // still composed.
        if (!data) {
            status = kExitFailed;
            continue;
        }
        const std::string text =
            parsed.has("--form") ? editor::composeText(editor::itemFormOf(*data)) : editor::outputTextOf(*data);
        writeLines(text, lineEnd);
    }
    return status;
}

int checkCommand(const std::vector<std::string>& args) {
    const ParsedArgs parsed = parseArgs(args, {}, {});
    if (!parsed.error.empty()) return usageError(parsed.error);
    if (parsed.operands.empty()) return usageError("check 需要至少一个物品文件");
    int status = kExitOk;
    for (const std::string& path : parsed.operands) {
        std::size_t warnings = 0;
        // Warnings raised while reading count as problems too. A file that reads with a warning
        // fails the check even when all its lines pass.
        const std::optional<editor::ItemFileData> data = readItem(path, &warnings);
        // checkLines runs only when the file was read. The "no problems" line is printed only when
        // the file has zero problems and zero warnings.
        if (!data || checkLines(path, *data) + warnings > 0) {
            status = kExitFailed;
            continue;
        }
        writeOut(path + ": 没有发现问题\n");
    }
    return status;
}

int importCommand(const std::vector<std::string>& args) {
    const ParsedArgs parsed = parseArgs(args, {"--keep-going"}, {"-o", "--output"});
    if (!parsed.error.empty()) return usageError(parsed.error);
    // No operand means standard input, the same as "-".
    if (parsed.operands.size() > 1) return usageError("import 只读一个指令文件（或用 - 表示标准输入）");
    std::vector<std::string> outputs = parsed.values("-o");
    for (const std::string& o : parsed.values("--output")) outputs.push_back(o);
    // -o and --output are pooled. Exactly one non-empty value is required in total, so giving both
    // is a usage error.
    if (outputs.size() != 1 || outputs[0].empty()) return usageError("import 需要且只需要一个 -o 物品文件");
    const std::string source = parsed.operands.empty() ? "-" : parsed.operands[0];
    const std::string shownSource = source == "-" ? "（标准输入）" : source;

    const FileBytes file =
        source == "-" ? readStandardInput(editor::kMaxItemFileBytes) : readFileBytes(source, editor::kMaxItemFileBytes);
    if (!file.bytes) {
        reportProblem(shownSource, file.problem);
        return kExitFailed;
    }
    // Read as the item files are, by the same rule (text_encoding.h).
    const editor::DecodedText commands = editor::decodeText(*file.bytes, cp936ToUtf8);
    if (!commands.text) {
        reportProblem(lineLabel(shownSource, commands.line), commands.error);
        return kExitFailed;
    }
    for (const editor::LineNote& warning : commands.warnings) {
        reportProblem(lineLabel(shownSource, warning.line), warning.text);
    }
    const editor::ImportedItem imported = editor::importCommandFile(*commands.text);
    // An empty id means no line was recognised as an /rpgitem command, so there is nothing to
    // write.
    if (imported.id.empty()) {
        reportProblem(shownSource, "没有可导入的指令：需要“/rpgitem 物品ID 指令”这样的行。");
        return kExitFailed;
    }
    // Unmatched lines are numbered against the decoded file's own lines, as the file was given.
    const std::vector<std::size_t> numbers = lineNumbers(editor::fileLines(*commands.text), imported.unmatched);
    for (std::size_t i = 0; i < imported.unmatched.size(); ++i) {
        reportProblem(lineLabel(shownSource, numbers[i]), "无法导入：" + imported.unmatched[i]);
    }
    for (const auto& warning : imported.warnings) reportProblem(lineLabel(shownSource, warning.line), warning.text);
    // Unmatched lines, import warnings and decoding warnings all count. Example: 2 unmatched lines
    // plus 1 decoding warning give 3, and the file is not written without --keep-going.
    const std::size_t doubtful = imported.unmatched.size() + imported.warnings.size() + commands.warnings.size();
    const bool complete = doubtful == 0;
    if (!complete && !parsed.has("--keep-going")) {
        writeError("有 " + std::to_string(doubtful) + " 行没有导入或读法不确定，未写入 " + outputs[0] +
                   "（加 --keep-going 仍然写入）\n");
        return kExitFailed;
    }
    const std::string bytes = editor::serializeItemFile(editor::itemFileDataOf(imported.form));
    // A file the reader would refuse is not written.
    std::string problem = editor::itemFileSizeProblem(bytes.size());
    // The file is written only when its size passes. writeFileBytes returns "" on success, so
    // `problem` stays empty.
    if (problem.empty()) problem = writeFileBytes(outputs[0], bytes);
    if (!problem.empty()) {
        reportProblem(outputs[0], problem);
        return kExitFailed;
    }
    // With --keep-going a doubtful import is still written, but the exit status stays failed.
    return complete ? kExitOk : kExitFailed;
}

}  // namespace rpgitem
