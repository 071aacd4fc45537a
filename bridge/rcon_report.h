// The texts a run to servers shows: its progress line and the result view's
// report. The report grows with the servers and their failures, not with
// servers × lines: per server whether it was reached, the lines run, the
// first failure with its line, the refusals, and the answers kept within the
// run's budget. Answers are shown as plain text, never interpreted.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/rcon_runner.h"

namespace bridge {

// Follows an answer longer than kMaxAnswerBytes, of which only the start is kept.
inline constexpr char kCutNote[] = "（回应超过 1 MiB，只保留了开头部分，其余已舍去）";
// How much answer text the result view keeps of one run, all items and
// servers together; later answers are named but not kept.
inline constexpr std::size_t kMaxAnswersKept = 16 * 1024 * 1024;
inline constexpr char kNotKeptNote[] = "（本次发送的回应已超过 16 MiB，此后的回应没有保留）";
// What an answer costs the budget besides its text: its place in the log and
// its line's heading in the report.
inline constexpr std::size_t kAnswerOverhead = 96;

// The answers of one item's run as they come, for its report: thread-safe,
// within what is left of the run's budget (kMaxAnswersKept).
class AnswerLog {
public:
    AnswerLog(std::size_t servers, std::size_t budgetBytes) : budget_(budgetBytes), servers_(servers) {}
    void add(std::size_t server, std::size_t line, std::string_view text, bool cut);
    // Once the run has ended: the budget left for the next item.
    std::size_t budgetLeft() const;

    struct Kept {
        std::size_t line = 0;  // from 1
        std::string text;
        bool cut = false;
    };
    // Once the run has ended: a server's answers kept, in line order.
    const std::vector<Kept>& of(std::size_t server) const { return servers_.at(server).kept; }
    // The first line (from 1) of a server whose answer was over the budget; 0: none.
    std::size_t firstDropped(std::size_t server) const { return servers_.at(server).firstDropped; }

private:
    mutable std::mutex mutex_;
    std::size_t budget_;
    struct Server {
        std::vector<Kept> kept;
        std::size_t firstDropped = 0;
    };
    std::vector<Server> servers_;
};

// "已完成 2/3 台服务器，已发送 150/300 条指令"
std::string runProgressText(const RunProgress& progress);

// The whole report, CR LF line breaks. `states` and `servers` are in the
// same order; `answers` may be null (no answer shown).
std::string runReport(const std::vector<ServerEntry>& servers, const std::vector<std::string>& lines,
                      const std::vector<ServerRunState>& states, const AnswerLog* answers);

// A server's answer as the report shows it: every line break CR LF, other
// control characters as blanks.
std::string displayableResponse(std::string_view response);

}  // namespace bridge
