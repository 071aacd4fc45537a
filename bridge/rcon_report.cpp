/*
 * Builds the text a run shows: its progress line and its result report, with CR LF line breaks
 * throughout. AnswerLog stores each server's answers under a mutex and charges each one against a
 * byte budget shared by all servers. After the first answer that does not fit, the budget drops to
 * zero, so no later answer is stored; for each server only the first dropped line is recorded.
 * runReport counts failed and refusing servers for its summary line, then appends a part for each
 * server. Each part shows the error or success, the refusals, and any stored answers, cleaned by
 * displayableResponse and indented.
 */
#include "bridge/rcon_report.h"

#include <algorithm>

namespace bridge {
namespace {

std::string fraction(std::size_t done, std::size_t total) { return std::to_string(done) + "/" + std::to_string(total); }

const char kIndent[] = "    ";

}  // namespace

void AnswerLog::add(std::size_t server, std::size_t line, std::string_view text, bool cut) {
    std::lock_guard lock(mutex_);
    // at() throws std::out_of_range for an index beyond the server count given at construction.
    Server& kept = servers_.at(server);
    // What it takes in the report: every line of it indented, CR LF.
    const std::size_t cost = kAnswerOverhead + text.size() +
                             6 * static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    // For example, a 10-byte answer with two newlines costs 96 + 10 + 12 = 118 bytes; an answer
    // costing more than what is left is not kept.
    if (cost > budget_) {
        // Zero means none, because lines count from 1; a server's later dropped lines leave this
        // first one in place.
        if (kept.firstDropped == 0) kept.firstDropped = line;
        // Every cost is at least kAnswerOverhead, so a zero budget turns away each later answer of
        // every server.
        budget_ = 0;  // later answers are not kept either
        return;
    }
    budget_ -= cost;
    kept.kept.push_back({line, std::string(text), cut});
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
        // A lone CR or lone LF also becomes CR LF, so "a\rb\nc" is shown as "a\r\nb\r\nc".
        if (c == '\n' || c == '\r') {
            shown += "\r\n";
        } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
            // Bytes 0x80 and above pass through unchanged, so multibyte text survives; only bytes
            // below 0x20, other than tab, become blanks.
            shown += ' ';
        } else {
            shown += c;
        }
    }
    return shown;
}

namespace {

// Splits on CR LF, puts four spaces before each piece and ends every piece with CR LF, the last
// one included: "a\r\nb" becomes "    a\r\n    b\r\n".
std::string indented(const std::string& text) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2) {
        out += kIndent + text.substr(from, at - from) + "\r\n";
    }
    return out + kIndent + text.substr(from) + "\r\n";
}

// A line number of 0, or one past the end of the lines, gives the heading with an empty command
// text.
std::string lineHeading(const std::vector<std::string>& lines, std::size_t line) {
    return "第" + std::to_string(line) + "条 /" + (line >= 1 && line <= lines.size() ? lines[line - 1] : "") + "\r\n";
}

// A server's part of the report: never a line per line sent, only per
// failure, refusal and answer kept.
std::string serverReport(const ServerEntry& server, const std::vector<std::string>& lines, const RconResult& result,
                         const AnswerLog* answers, std::size_t index) {
    std::string report = "\r\n【" + server.name + "】 " + endpointLabel(server.endpoint) + "  已发送 " +
                         fraction(result.linesRun, lines.size()) + " 条指令";
    if (result.refused) report += "，其中 " + std::to_string(result.refused) + " 条被服务器拒绝";
    report += "\r\n";
    if (result.error) {
        // A BadEntry error is labelled as skipped; any other kind is labelled as failed.
        report +=
            (result.error->kind == RconFailure::BadEntry ? "跳过：" : "失败：") + result.error->message + "\r\n";
        // The failed line's heading is added only when the error names a line within the lines
        // sent.
        if (result.error->line >= 1 && result.error->line <= lines.size()) {
            report += kIndent + lineHeading(lines, result.error->line);
        }
    } else if (result.refused == 0) {
        report += "全部发送成功。\r\n";
    } else {
        report += "全部发送，但服务器拒绝了其中 " + std::to_string(result.refused) +
                  " 条（回应表明它没有执行，可能是缺少插件或指令有误）：\r\n";
    }
    for (const Refusal& refusal : result.refusals) {
        report += "拒绝：" + lineHeading(lines, refusal.line);
        report += indented("（" + refusal.shape + "）" + displayableResponse(refusal.answer));
    }
    // The result may list fewer refusals than it counts: 12 refused with 10 listed adds one line
    // for the other 2.
    if (result.refused > result.refusals.size()) {
        report += "另有 " + std::to_string(result.refused - result.refusals.size()) + " 条被拒绝，未一一列出\r\n";
    }
    if (!answers) return report;
    for (const AnswerLog::Kept& heard : answers->of(index)) {
        report += lineHeading(lines, heard.line);
        const std::string answer = displayableResponse(heard.text);
        report += answer.empty() ? std::string(kIndent) + "（无回应）\r\n" : indented(answer);
        if (heard.cut) report += std::string(kIndent) + kCutNote + "\r\n";
    }
    // firstDropped returns 0 when nothing of this server was dropped, so the note appears only for
    // a server whose answer overran the budget.
    if (const std::size_t dropped = answers->firstDropped(index)) {
        report += lineHeading(lines, dropped) + kIndent + kNotKeptNote + "\r\n";
    }
    return report;
}

}  // namespace

std::string runReport(const std::vector<ServerEntry>& servers, const std::vector<std::string>& lines,
                      const std::vector<ServerRunState>& states, const AnswerLog* answers) {
    // A server with an error counts as failed even if it also had refusals. Successes are derived
    // by subtraction: 5 servers with 1 failed and 2 refusing report "2 台全部成功".
    std::size_t failed = 0;
    std::size_t refusing = 0;
    for (const ServerRunState& state : states) {
        if (state.result.error) {
            ++failed;
        } else if (state.result.refused) {
            ++refusing;
        }
    }
    std::string report = "发送到 " + std::to_string(servers.size()) + " 台服务器，每台 " +
                         std::to_string(lines.size()) + " 条指令：" +
                         std::to_string(servers.size() - failed - refusing) + " 台全部成功，";
    if (refusing) report += std::to_string(refusing) + " 台有指令被拒绝，";
    report += std::to_string(failed) + " 台失败。\r\n";
    // Bounded by both sizes, so a states vector shorter than servers leaves the extra servers out
    // of the per-server section.
    for (std::size_t s = 0; s < servers.size() && s < states.size(); ++s) {
        report += serverReport(servers[s], lines, states[s].result, answers, s);
    }
    return report;
}

}  // namespace bridge
