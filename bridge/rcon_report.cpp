#include "bridge/rcon_report.h"

#include <algorithm>

namespace bridge {
namespace {

std::string fraction(std::size_t done, std::size_t total) { return std::to_string(done) + "/" + std::to_string(total); }

const char kIndent[] = "    ";

}  // namespace

void AnswerLog::add(std::size_t server, std::size_t line, std::string_view text, bool cut) {
    std::lock_guard lock(mutex_);
    std::vector<Kept>& lines = servers_.at(server);
    if (lines.size() < line) lines.resize(line);
    Kept& kept = lines[line - 1];
    // What it takes in the report: every line of it indented, CR LF.
    const std::size_t cost = text.size() + 6 * static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    if (cost > budget_) {
        kept.dropped = true;
        budget_ = 0;  // later answers are not kept either
        return;
    }
    budget_ -= cost;
    kept.text = text;
    kept.cut = cut;
}

std::size_t AnswerLog::budgetLeft() const {
    std::lock_guard lock(mutex_);
    return budget_;
}

std::string runProgressText(const RunProgress& progress) {
    return "已完成 " + fraction(progress.serversDone, progress.servers) + " 台服务器，已发送 " +
           fraction(progress.linesRun, progress.lines) + " 条指令";
}

std::string displayableResponse(std::string_view response) {
    std::string shown;
    for (std::size_t i = 0; i < response.size(); ++i) {
        const char c = response[i];
        if (c == '\r' && i + 1 < response.size() && response[i + 1] == '\n') continue;  // CR LF: the LF writes it
        if (c == '\n' || c == '\r') {
            shown += "\r\n";
        } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
            shown += ' ';
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string runReport(const std::vector<ServerEntry>& servers, const std::vector<std::string>& lines,
                      const std::vector<ServerRunState>& states, const AnswerLog* answers) {
    std::size_t failed = 0;
    for (const ServerRunState& state : states) {
        if (state.result.error) ++failed;
    }
    std::string report = "发送到 " + std::to_string(servers.size()) + " 台服务器，每台 " +
                         std::to_string(lines.size()) + " 条指令：" + std::to_string(servers.size() - failed) +
                         " 台全部成功，" + std::to_string(failed) + " 台失败。\r\n";
    for (std::size_t s = 0; s < servers.size() && s < states.size(); ++s) {
        const ServerEntry& server = servers[s];
        const RconResult& result = states[s].result;
        report += "\r\n【" + server.name + "】 " + endpointLabel(server.endpoint) + "  已发送 " +
                  fraction(result.linesRun, lines.size()) + " 条指令\r\n";
        if (result.error) {
            report +=
                (result.error->kind == RconFailure::BadEntry ? "跳过：" : "失败：") + result.error->message + "\r\n";
        } else {
            report += "全部发送成功。\r\n";
        }
        for (std::size_t n = 0; n < result.linesRun && n < lines.size(); ++n) {
            report += "第" + std::to_string(n + 1) + "条 /" + lines[n] + "\r\n";
            if (!answers) continue;
            const std::vector<AnswerLog::Kept>& kept = answers->of(s);
            static const AnswerLog::Kept kNone;
            const AnswerLog::Kept& heard = n < kept.size() ? kept[n] : kNone;
            if (heard.dropped) {
                report += std::string(kIndent) + kNotKeptNote + "\r\n";
                continue;
            }
            const std::string answer = displayableResponse(heard.text);
            if (answer.empty()) {
                report += std::string(kIndent) + "（无回应）\r\n";
                continue;
            }
            std::size_t from = 0;
            for (std::size_t at; (at = answer.find("\r\n", from)) != std::string::npos; from = at + 2) {
                report += kIndent + answer.substr(from, at - from) + "\r\n";
            }
            report += kIndent + answer.substr(from) + "\r\n";
            if (heard.cut) report += std::string(kIndent) + kCutNote + "\r\n";
        }
    }
    return report;
}

}  // namespace bridge
