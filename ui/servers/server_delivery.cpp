#include "ui/servers/server_delivery.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>
#include <atomic>
#include <optional>

#include "bridge/rcon_report.h"
#include "bridge/rcon_runner.h"
#include "bridge/win32_rcon_platform.h"
#include "formats/item_file.h"
#include "layout/control_names.h"
#include "ui/files/file_access.h"
#include "ui/files/file_dialogs.h"
#include "ui/files/item_file_session.h"
#include "ui/form/field_warnings.h"
#include "ui/kit/form_controls.h"
#include "ui/kit/information_box.h"
#include "ui/kit/progress_window.h"
#include "ui/kit/win_text.h"
#include "ui/servers/run_result_view.h"
#include "ui/shell/editor_window.h"
#include "ui/shell/tool_window.h"

namespace ui {

namespace {

// Posted by the run's threads to the progress window: something changed.
constexpr UINT kRunChangedMessage = WM_APP + 0x31;
constexpr int kProgressSteps = 1000;

// One item of a run: the output box's lines (no name), or an item file's.
struct ItemToSend {
    std::string name;
    std::vector<std::string> lines;
};

// A run sends its items one after the other, each to every server at once.
struct ActiveRun {
    HWND owner = nullptr;
    HWND progress = nullptr;
    std::vector<std::string> problems;  // text of the servers file that belongs to no server
    std::vector<std::string> repeats;   // servers left out: their address is listed before
    std::vector<bridge::ServerEntry> servers;
    std::vector<ItemToSend> items;
    std::size_t current = 0;                                    // the item being sent
    std::vector<std::vector<bridge::ServerRunState>> finished;  // per item sent
    // Per item begun: its answers, as they come, within the run's budget.
    std::vector<std::unique_ptr<bridge::AnswerLog>> answers;
    // Set when a change is posted, cleared when it is read: at most one
    // message waits in the queue however fast the servers answer.
    std::atomic<bool> changePosted{false};
    std::unique_ptr<bridge::ConcurrentRconRun> run;
};

std::unique_ptr<ActiveRun> active;
HWND lastResult = nullptr;

void cancelRun() {
    if (!active || !active->run || active->run->cancelled()) return;
    active->run->cancel();
    HWND button = GetDlgItem(active->progress, IDCANCEL);
    setWindowText(button, "正在取消…");
    EnableWindow(button, FALSE);
}

void showProgress() {
    const bridge::RunProgress progress = active->run->progress();
    const std::size_t itemCount = active->items.size();
    std::string text = bridge::runProgressText(progress);
    if (itemCount > 1) {
        text = "物品 " + std::to_string(active->current + 1) + "/" + std::to_string(itemCount) + "「" +
               active->items[active->current].name + "」：" + text;
    }
    setWindowText(GetDlgItem(active->progress, kSendProgressTextId), text);
    // The bar counts what the text counts: the lines run, item after item.
    const std::size_t itemSteps = kProgressSteps / std::max<std::size_t>(itemCount, 1);
    const std::size_t position =
        active->current * itemSteps + (progress.lines ? progress.linesRun * itemSteps / progress.lines : itemSteps);
    SendMessageW(GetDlgItem(active->progress, kSendProgressBarId), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

std::string reportOf(const ActiveRun& run) {
    std::string report;
    if (!run.problems.empty()) {
        report += "服务器列表文件中有无法读取的内容：\r\n";
        for (const std::string& problem : run.problems) report += "    " + problem + "\r\n";
        report += "\r\n";
    }
    for (const std::string& repeat : run.repeats) report += "注意：" + repeat + "\r\n";
    if (!run.repeats.empty()) report += "\r\n";
    if (run.items.size() == 1 && run.items[0].name.empty()) {
        return report + bridge::runReport(run.servers, run.items[0].lines, run.finished[0], run.answers[0].get());
    }
    for (std::size_t i = 0; i < run.items.size(); ++i) {
        report += "物品「" + run.items[i].name + "」：";
        if (i >= run.finished.size()) {
            report += "已取消，没有发送\r\n\r\n";
            continue;
        }
        report +=
            "\r\n" + bridge::runReport(run.servers, run.items[i].lines, run.finished[i], run.answers[i].get()) + "\r\n";
    }
    return report;
}

// The run's current item to every server at once.
void startItem(ActiveRun& run) {
    ActiveRun* current = &run;
    HWND progress = run.progress;
    const std::size_t budget = run.answers.empty() ? bridge::kMaxAnswersKept : run.answers.back()->budgetLeft();
    run.answers.push_back(std::make_unique<bridge::AnswerLog>(run.servers.size(), budget));
    bridge::AnswerLog* answers = run.answers.back().get();
    run.run = std::make_unique<bridge::ConcurrentRconRun>(
        run.servers, run.items[run.current].lines, bridge::win32GbkConverter(),
        [current, progress] {
            if (!current->changePosted.exchange(true)) PostMessageW(progress, kRunChangedMessage, 0, 0);
        },
        [answers](std::size_t server, std::size_t line, std::string_view text, bool cut) {
            answers->add(server, line, text, cut);
        });
}

// Every server has finished the item: the next item, or the end of the run.
void finishItem() {
    active->finished.push_back(active->run->states());
    const bool cancelled = active->run->cancelled();
    active->run.reset();  // joins the loop's thread, which has ended
    if (!cancelled && ++active->current < active->items.size()) {
        startItem(*active);
        return;
    }
    // The progress window goes, the result view comes.
    std::unique_ptr<ActiveRun> finished = std::move(active);
    std::string report = reportOf(*finished);
    finished->answers.clear();  // the report holds what is shown
    HWND progress = finished->progress;
    finished->progress = nullptr;
    DestroyWindow(progress);
    lastResult = showRunResult(finished->owner, report);
}

LRESULT CALLBACK progressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case kRunChangedMessage:
        if (!active || active->progress != hwnd) return 0;
        active->changePosted = false;
        showProgress();
        if (active->run->finished()) finishItem();
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) cancelRun();
        return 0;
    case WM_CLOSE:  // closing asks for a cancel; the window goes when the run has ended
        cancelRun();
        return 0;
    case WM_DESTROY:
        // Destroyed with its owner during a run: the run ends here.
        if (active && active->progress == hwnd) {
            active->run.reset();
            active.reset();
        }
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND createProgressWindow(HWND owner) {
    return showProgressWindow(owner, {.className = kSendProgressClass,
                                      .proc = progressProc,
                                      .title = "发送到服务器",
                                      .text = "正在连接服务器…",
                                      .textId = kSendProgressTextId,
                                      .barId = kSendProgressBarId,
                                      .steps = kProgressSteps});
}

// Lines a real network may split: named in a question before anything is
// sent; true to send them anyway.
bool sendLongLines(const std::vector<ItemToSend>& items, const std::vector<bridge::ServerEntry>& servers) {
    std::string named;
    for (const ItemToSend& item : items) {
        const std::vector<bridge::LongLine> found = bridge::longLines(item.lines, servers, bridge::win32GbkConverter());
        if (found.empty()) continue;
        named +=
            (item.name.empty() ? "" : "物品「" + item.name + "」：") + bridge::longLinesMessage(found) + "\r\n\r\n";
    }
    return named.empty() || confirm("『Qelvo』" + named + "仍要发送吗？");
}

// The servers a run would go to: the servers file and its enabled servers.
struct RunTarget {
    bridge::ServersFile file;
    std::vector<bridge::ServerEntry> servers;
};

// The enabled servers, or nothing after saying why there are none: asked
// before anything else, so that what blocks a run is told first.
std::optional<RunTarget> serversToSendTo() {
    RunTarget target{bridge::loadServersFile(), {}};
    if (!target.file.error.empty()) {
        showError("『Qelvo』" + target.file.error);
        return std::nullopt;
    }
    if (target.file.list.servers.empty()) {
        showInformation(kNoServersMessage);
        return std::nullopt;
    }
    target.servers = bridge::enabledServers(target.file.list.servers);
    if (target.servers.empty()) {
        showInformation(kNoEnabledServerMessage);
        return std::nullopt;
    }
    return target;
}

// Starts a run of `items` to the target's servers.
void startRun(EditorWindow& window, std::vector<ItemToSend> items, RunTarget target) {
    std::vector<std::string> repeats = bridge::leaveOutRepeats(target.servers);
    if (!sendLongLines(items, target.servers)) return;
    auto run = std::make_unique<ActiveRun>();
    run->owner = window.hwnd();
    run->problems = std::move(target.file.list.problems);
    run->repeats = std::move(repeats);
    run->servers = std::move(target.servers);
    run->items = std::move(items);
    run->progress = createProgressWindow(window.hwnd());
    if (!run->progress) return;
    active = std::move(run);
    startItem(*active);
}

// The item file's lines as the output box shows them once it is open, or
// the problem.
std::optional<ItemToSend> itemOfFile(const std::wstring& path, std::string& problem, std::size_t& line) {
    const FileBytes file = readWholeFile(path, editor::kMaxItemFileBytes);
    if (!file.bytes) {
        problem = file.problem;
        return std::nullopt;
    }
    const editor::ParsedItemFile parsed = editor::parseItemFile(*file.bytes, cp936ToUtf8);
    if (!parsed.data) {
        problem = parsed.error;
        line = parsed.line;
        return std::nullopt;
    }
    ItemToSend item{utf8(PathFindFileNameW(path.c_str())), bridge::rconLines(editor::outputTextOf(*parsed.data))};
    if (item.lines.empty()) problem = "没有可发送的指令。";
    if (item.lines.empty()) return std::nullopt;
    return item;
}

}  // namespace

void sendToServers(EditorWindow& window) {
    if (active) {
        SetForegroundWindow(active->progress);
        return;
    }
    std::vector<std::string> lines = bridge::rconLines(window.text(editor::kOutputBox));
    if (lines.empty()) {
        showInformation(kNothingToSendMessage);
        return;
    }
    std::optional<RunTarget> target = serversToSendTo();
    if (!target || !confirmSendingDespiteFieldProblems(window)) return;
    startRun(window, {{"", std::move(lines)}}, std::move(*target));
}

void sendItemFilesToServers(EditorWindow& window) {
    if (active) {
        SetForegroundWindow(active->progress);
        return;
    }
    std::optional<RunTarget> target = serversToSendTo();
    if (!target) return;
    const std::vector<std::wstring> paths = chooseFilesToOpen(window.hwnd(), window.itemFiles().lastFolder);
    if (paths.empty()) return;
    std::vector<ItemToSend> items;
    std::string skipped;
    for (const std::wstring& path : paths) {
        std::string problem;
        std::size_t line = 0;
        if (std::optional<ItemToSend> item = itemOfFile(path, problem, line)) {
            items.push_back(std::move(*item));
        } else if (line > 0) {
            skipped += "\r\n" + editor::placeMessage(utf8(path), line, problem);
        } else {
            skipped += "\r\n“" + utf8(path) + "”：" + problem;
        }
    }
    if (!skipped.empty()) {
        showInformation((items.empty() ? "没有可发送的物品文件：" : "以下文件无法读取，已跳过：") + skipped);
    }
    if (!items.empty()) startRun(window, std::move(items), std::move(*target));
}

bool serverRunInProgress() { return active != nullptr; }

HWND serverRunProgressWindow() { return active ? active->progress : nullptr; }

HWND lastRunResultView() { return lastResult && IsWindow(lastResult) ? lastResult : nullptr; }

}  // namespace ui
