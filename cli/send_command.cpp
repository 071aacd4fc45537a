// send: every item, file after file, to every chosen server at once in one
// run on the window's I/O loop (each server through all the items on one
// connection, at its own pace), with progress on stderr, each answer on
// stdout as it comes with --answers, and one result line per server and item.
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

// Every item's lines in one run: each server goes through all of them on
// one connection at its own pace. `starts[i]` is item i's first line (from 0).
struct Batch {
    std::vector<std::string> lines;
    std::vector<std::size_t> starts;

    explicit Batch(const std::vector<Item>& items) {
        for (const Item& item : items) {
            starts.push_back(lines.size());
            lines.insert(lines.end(), item.lines.begin(), item.lines.end());
        }
    }
    // The item that holds the run's line `line` (from 1; 0 counts as 1).
    std::size_t itemOf(std::size_t line) const {
        const std::size_t index = line == 0 ? 0 : line - 1;
        return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), index) - starts.begin()) - 1;
    }
};

// Progress: a bar redrawn in place on a terminal, else a line per server
// as it finishes.
class Progress {
public:
    Progress() : terminal_(errorIsTerminal()) {}

    void show(const bridge::ConcurrentRconRun& run) {
        if (terminal_) {
            const bridge::RunProgress progress = run.progress();
            const std::size_t total = std::max<std::size_t>(1, progress.lines);
            const std::size_t filled = std::min<std::size_t>(kBarWidth, progress.linesRun * kBarWidth / total);
            writeError("\r[" + std::string(filled, '#') + std::string(kBarWidth - filled, ' ') + "] " +
                       bridge::runProgressText(progress) + "\x1B[K");
            return;
        }
        for (const std::size_t server : run.finishedSince(shown_)) {
            ++shown_;
            const bridge::ServerRunState state = run.state(server);
            writeError("[" + std::to_string(shown_) + "/" + std::to_string(run.servers().size()) + "] " +
                       serverLabel(run.servers()[server]) + "：" + (state.result.error ? "失败" : "完成") + "，已发送 " +
                       std::to_string(state.result.linesRun) + "/" + std::to_string(run.lines().size()) + " 行\n");
        }
    }
    void end() {
        if (terminal_) writeError("\n");
    }

private:
    bool terminal_;
    std::size_t shown_ = 0;  // servers whose end was shown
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

// Every item to every server in one run; the servers' states at its end.
std::vector<bridge::ServerRunState> sendAll(const std::vector<Item>& items, const Batch& batch,
                                            const std::vector<bridge::ServerEntry>& servers, bool showAnswers) {
    std::mutex mutex;
    std::condition_variable changed;
    bool dirty = true;
    bridge::ConcurrentRconRun::AnswerSink answers;
    if (showAnswers) {
        answers = [&](std::size_t server, std::size_t line, std::string_view text, bool cut) {
            const std::size_t item = batch.itemOf(line);
            printAnswer(servers[server], items[item], line - batch.starts[item], text, cut);
        };
    }
    bridge::ConcurrentRconRun run(
        servers, batch.lines, gbkConverter(),
        [&] {
            std::lock_guard lock(mutex);
            dirty = true;
            changed.notify_one();
        },
        answers);
    Progress progress;
    while (!run.finished()) {
        {
            std::unique_lock lock(mutex);
            changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return dirty; });
            dirty = false;
        }
        if (interrupted && !run.cancelled()) run.cancel();
        progress.show(run);
    }
    progress.show(run);
    progress.end();
    return run.states();
}

// One server's result for item `index`: its share of the lines the server
// ran, the failure when it happened within this item, a note when the server
// had stopped before it, and the refusals among its lines.
std::string resultLine(const bridge::ServerEntry& server, const std::vector<Item>& items, const Batch& batch,
                       std::size_t index, const bridge::RconResult& result) {
    const Item& item = items[index];
    const std::size_t start = batch.starts[index];
    const std::size_t done = std::min(item.lines.size(), result.linesRun > start ? result.linesRun - start : 0);
    std::string line = serverLabel(server) + " " + item.path + "：已发送 " + std::to_string(done) + "/" +
                       std::to_string(item.lines.size()) + " 行";
    if (result.error) {
        const std::size_t failedItem = batch.itemOf(result.error->line);
        if (failedItem == index) line += "；" + result.error->message;
        if (failedItem < index) line += "；此服务器在前面的物品处已停止，没有发送";
    }
    std::string named;
    std::size_t refused = 0;
    for (const bridge::Refusal& refusal : result.refusals) {
        if (batch.itemOf(refusal.line) != index) continue;
        ++refused;
        const std::size_t local = refusal.line - start;
        const std::string answer = bridge::displayableResponse(refusal.answer);
        named += "\n    第" + std::to_string(local) + "条（" + refusal.shape + "）：/" + item.lines[local - 1] + " → " +
                 answer.substr(0, answer.find("\r\n"));
    }
    if (refused) line += "；服务器拒绝了其中 " + std::to_string(refused) + " 条指令" + named;
    return line + "\n";
}

// What a server refused beyond the refusals named item by item.
std::string unnamedRefusals(const bridge::ServerEntry& server, const bridge::RconResult& result) {
    if (result.refused <= result.refusals.size()) return {};
    return serverLabel(server) + "：共拒绝 " + std::to_string(result.refused) + " 条指令，以上只列出前 " +
           std::to_string(result.refusals.size()) + " 条\n";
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
    const Batch batch(items);
    const std::vector<bridge::ServerRunState> states = sendAll(items, batch, servers.chosen, parsed.has("--answers"));
    for (std::size_t s = 0; s < servers.chosen.size(); ++s) {
        const bridge::RconResult& result = states[s].result;
        if (result.error) {
            status = kExitFailed;
        } else if (result.refused && status == kExitOk) {
            status = kExitRefused;
        }
        for (std::size_t i = 0; i < items.size(); ++i) writeOut(resultLine(servers.chosen[s], items, batch, i, result));
        writeOut(unnamedRefusals(servers.chosen[s], result));
    }
    return status;
}

}  // namespace rpgitem
