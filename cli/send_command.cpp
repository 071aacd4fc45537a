// send: every item, file after file, to every chosen server at once (the
// window's run on its one I/O loop), with progress on stderr, each
// answer on stdout as it comes with --answers, and one result line per
// server and item.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>

#include "bridge/rcon_report.h"
#include "bridge/rcon_runner.h"
#include "cli/cli.h"
#include "cli/platform.h"

namespace rpgitem {
namespace {

// Larger files are not a servers list (as in the window).
constexpr std::size_t kMaxServersFile = 4 * 1024 * 1024;
constexpr int kBarWidth = 30;

std::atomic<bool> interrupted{false};

extern "C" void onInterrupt(int) { interrupted = true; }

struct Item {
    std::string path;
    std::vector<std::string> lines;
};

struct Servers {
    std::vector<bridge::ServerEntry> chosen;
    bool ok = false;
};

std::string serverLabel(const bridge::ServerEntry& server) {
    return "服务器「" + server.name + "」(" + bridge::endpointLabel(server.endpoint) + ")";
}

Servers readServers(const std::string& path, const std::vector<std::string>& names) {
    Servers servers;
    if (path.empty()) {
        reportProblem("rpgitem", "找不到用户的配置文件夹：请用 --servers 指定服务器列表文件");
        return servers;
    }
    const FileBytes file = readFileBytes(path, kMaxServersFile);
    if (file.tooLarge) {
        reportProblem(path, "服务器列表文件超过 4 MB，不像是服务器列表，没有读取");
        return servers;
    }
    if (!file.bytes) {
        reportProblem(path, "无法读取服务器列表文件：" + file.problem);
        return servers;
    }
    if (const std::string warning = serversFileWarning(path); !warning.empty()) writeError("警告：" + warning + "\n");
    const bridge::ServerListRead list = bridge::readServerList(*file.bytes, passwordProtector(), environmentVariable);
    if (!list.fileError.empty()) {
        reportProblem(path, list.fileError);
        return servers;
    }
    for (const std::string& problem : list.problems) reportProblem(path, problem);
    if (names.empty()) {
        servers.chosen = bridge::enabledServers(list.servers);
    } else {
        for (const std::string& name : names) {
            const auto found = std::find_if(list.servers.begin(), list.servers.end(),
                                            [&](const bridge::ServerEntry& s) { return s.name == name; });
            if (found == list.servers.end()) {
                reportProblem(path, "服务器列表中没有名为「" + name + "」的服务器，什么也没有发送");
                return servers;
            }
            if (std::none_of(servers.chosen.begin(), servers.chosen.end(),
                             [&](const bridge::ServerEntry& s) { return s.name == name; })) {
                servers.chosen.push_back(*found);
            }
        }
    }
    if (servers.chosen.empty()) {
        reportProblem(path, "服务器列表中没有启用的服务器，什么也没有发送");
        return servers;
    }
    for (const std::string& repeat : bridge::leaveOutRepeats(servers.chosen)) writeError("警告：" + repeat + "\n");
    servers.ok = true;
    return servers;
}

// Progress: a bar redrawn in place on a terminal, else a line per server
// as it finishes an item.
class Progress {
public:
    explicit Progress(std::size_t itemCount) : terminal_(errorIsTerminal()), items_(itemCount) {}

    void show(std::size_t item, const Item& current, const bridge::ConcurrentRconRun& run) {
        if (terminal_) {
            const bridge::RunProgress progress = run.progress();
            const std::size_t total = std::max<std::size_t>(1, progress.lines);
            const std::size_t filled =
                std::min<std::size_t>(kBarWidth, (item * total + progress.linesRun) * kBarWidth / (items_ * total));
            writeError("\r[" + std::string(filled, '#') + std::string(kBarWidth - filled, ' ') + "] 物品 " +
                       std::to_string(item + 1) + "/" + std::to_string(items_) + " " + current.path + "：" +
                       bridge::runProgressText(progress) + "\x1B[K");
            return;
        }
        if (item != item_) {
            item_ = item;
            shown_ = 0;
        }
        for (const std::size_t server : run.finishedSince(shown_)) {
            ++shown_;
            writeError("[" + std::to_string(item + 1) + "/" + std::to_string(items_) + "] " + current.path + " → " +
                       serverLabel(run.servers()[server]) + "：" + (run.state(server).result.error ? "失败" : "完成") +
                       "\n");
        }
    }
    void end() {
        if (terminal_) writeError("\n");
    }

private:
    bool terminal_;
    std::size_t items_;
    std::size_t item_ = static_cast<std::size_t>(-1);
    std::size_t shown_ = 0;  // servers whose end of the current item was shown
};

// --answers: each answer to stdout as it comes, every line of it marked with
// the server, the item and the line number.
void printAnswer(const bridge::ServerEntry& server, const Item& item, std::size_t line, std::string_view text,
                 bool cut) {
    static std::mutex printing;
    const std::string mark = serverLabel(server) + " " + item.path + " 第" + std::to_string(line) + "条回应：";
    std::string out;
    const std::string shown = bridge::displayableResponse(text);
    std::size_t from = 0;
    for (std::size_t at; (at = shown.find("\r\n", from)) != std::string::npos; from = at + 2) {
        out += mark + shown.substr(from, at - from) + "\n";
    }
    out += mark + shown.substr(from) + "\n";
    if (cut) out += mark + bridge::kCutNote + "\n";
    std::lock_guard lock(printing);
    writeOut(out);
}

// One item to every server; the servers' states when all have finished.
std::vector<bridge::ServerRunState> sendItem(std::size_t index, const Item& item,
                                             const std::vector<bridge::ServerEntry>& servers, Progress& progress,
                                             bool showAnswers) {
    std::mutex mutex;
    std::condition_variable changed;
    bool dirty = true;
    bridge::ConcurrentRconRun::AnswerSink answers;
    if (showAnswers) {
        answers = [&](std::size_t server, std::size_t line, std::string_view text, bool cut) {
            printAnswer(servers[server], item, line, text, cut);
        };
    }
    bridge::ConcurrentRconRun run(
        servers, item.lines, gbkConverter(),
        [&] {
            std::lock_guard lock(mutex);
            dirty = true;
            changed.notify_one();
        },
        answers);
    while (!run.finished()) {
        {
            std::unique_lock lock(mutex);
            changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return dirty; });
            dirty = false;
        }
        if (interrupted && !run.cancelled()) run.cancel();
        progress.show(index, item, run);
    }
    progress.show(index, item, run);
    return run.states();
}

std::string resultLine(const bridge::ServerEntry& server, const Item& item, const bridge::ServerRunState& state) {
    std::string line = serverLabel(server) + " " + item.path + "：已发送 " + std::to_string(state.result.linesRun) +
                       "/" + std::to_string(item.lines.size()) + " 行";
    if (state.result.error) line += "；" + state.result.error->message;
    if (state.result.refused) {
        line += "；服务器拒绝了其中 " + std::to_string(state.result.refused) + " 条指令";
        for (const bridge::Refusal& refusal : state.result.refusals) {
            const std::string answer = bridge::displayableResponse(refusal.answer);
            line += "\n    第" + std::to_string(refusal.line) + "条（" + refusal.shape + "）：/" +
                    item.lines[refusal.line - 1] + " → " + answer.substr(0, answer.find("\r\n"));
        }
    }
    return line + "\n";
}

}  // namespace

int sendCommand(const std::vector<std::string>& args) {
    const ParsedArgs parsed =
        parseArgs(args, {"--dry-run", "--answers", "--allow-long-lines"}, {"--servers", "--server"});
    if (!parsed.error.empty()) return usageError(parsed.error);
    if (parsed.operands.empty()) return usageError("send 需要至少一个物品文件");
    const std::vector<std::string> serversFiles = parsed.values("--servers");
    if (serversFiles.size() > 1) return usageError("--servers 只能给一次");

    int status = kExitOk;
    // Every file is read before anything is sent; unreadable ones are skipped.
    std::vector<Item> items;
    for (const std::string& path : parsed.operands) {
        const std::optional<editor::ItemFileData> data = readItem(path);
        if (!data) {
            status = kExitFailed;
            continue;
        }
        Item item{path, bridge::rconLines(editor::outputTextOf(*data))};
        if (item.lines.empty()) {  // no id: nothing to send (the window skips such files too)
            reportProblem(path, "没有可发送的指令。");
            status = kExitFailed;
            continue;
        }
        items.push_back(std::move(item));
    }
    const Servers servers =
        readServers(serversFiles.empty() ? defaultServersFile() : serversFiles[0], parsed.values("--server"));
    if (!servers.ok) return kExitFailed;
    if (items.empty()) return kExitFailed;
    // Lines a real network may split are named before anything is sent.
    bool longLines = false;
    for (const Item& item : items) {
        const std::vector<bridge::LongLine> found = bridge::longLines(item.lines, servers.chosen, gbkConverter());
        if (found.empty()) continue;
        longLines = true;
        const std::string what = bridge::longLinesMessage(found);
        if (parsed.has("--allow-long-lines")) {
            writeError("警告：" + item.path + ": " + what + "\n");
        } else {
            reportProblem(item.path, what + "没有发送任何内容；确实要发送时请加 --allow-long-lines。");
        }
    }
    if (longLines && !parsed.has("--allow-long-lines")) return kExitFailed;

    if (parsed.has("--dry-run")) {
        for (const Item& item : items) {
            for (const bridge::ServerEntry& server : servers.chosen) {
                std::string line = item.path + " → " + serverLabel(server) + "：" + std::to_string(item.lines.size()) +
                                   " 行（未连接）";
                if (!server.problem.empty()) {
                    line += "；不会连接：" + server.problem;
                    status = kExitFailed;
                }
                writeOut(line + "\n");
            }
        }
        return status;
    }

    std::signal(SIGINT, onInterrupt);
    Progress progress(items.size());
    std::vector<std::vector<bridge::ServerRunState>> results;
    for (std::size_t i = 0; i < items.size() && !interrupted; ++i) {
        results.push_back(sendItem(i, items[i], servers.chosen, progress, parsed.has("--answers")));
    }
    progress.end();
    for (std::size_t s = 0; s < servers.chosen.size(); ++s) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i >= results.size()) {
                writeOut(serverLabel(servers.chosen[s]) + " " + items[i].path + "：已中断，未发送\n");
                status = kExitFailed;
                continue;
            }
            const bridge::ServerRunState& state = results[i][s];
            if (state.result.error) {
                status = kExitFailed;
            } else if (state.result.refused && status == kExitOk) {
                status = kExitRefused;
            }
            writeOut(resultLine(servers.chosen[s], items[i], state));
        }
    }
    return status;
}

}  // namespace rpgitem
