/*
 * Holds the shared state of a concurrent run and the checks made before one starts. The loop's
 * thread calls linesDone and finish, which update per-server state under the mutex and then call
 * the changed callback. progress, finishedSince, state, states and finished read that same state
 * under the same mutex for the user interface. finish also appends the server to finishOrder_,
 * which finishedSince lets a reader take in pieces. The free functions pick the enabled servers,
 * drop repeated addresses and find lines whose packet would exceed kSafePacketBytes.
 */
#include "bridge/rcon_runner.h"

#include <algorithm>
#include <cctype>

#include "bridge/rcon_packet.h"

namespace bridge {

RunProgress runProgress(const std::vector<ServerRunState>& states, std::size_t lineCount) {
    RunProgress progress;
    progress.servers = states.size();
    progress.lines = lineCount * states.size();
    for (const ServerRunState& state : states) {
        if (state.finished) ++progress.serversDone;
        // For example, 3 servers with 100 lines: one finished after 40, one still running at 60,
        // one finished all 100 gives 2/3 servers and 200/300 lines.
        progress.linesRun += state.finished ? state.result.linesRun : state.linesDone;
    }
    return progress;
}

void ConcurrentRconRun::linesDone(std::size_t server, std::size_t done) {
    {
        std::lock_guard lock(mutex_);
        states_[server].linesDone = done;
    }
    // Called after the lock is released: a callback that calls progress() would otherwise block on
    // the non-recursive mutex this thread already holds.
    if (changed_) changed_();
}

void ConcurrentRconRun::finish(std::size_t server, RconResult result) {
    {
        std::lock_guard lock(mutex_);
        states_[server].finished = true;
        // Keeps linesDone equal to the result's count, so state() gives one consistent number.
        states_[server].linesDone = result.linesRun;
        states_[server].result = std::move(result);
        finishOrder_.push_back(server);
    }
    if (changed_) changed_();
}

RunProgress ConcurrentRconRun::progress() const {
    std::lock_guard lock(mutex_);
    return runProgress(states_, lines_.size());
}

std::vector<std::size_t> ConcurrentRconRun::finishedSince(std::size_t from) const {
    std::lock_guard lock(mutex_);
    // A reader passes how many it has already seen: with 5 finished, from = 2 returns the last 3,
    // and from = 5 or more returns nothing.
    if (from >= finishOrder_.size()) return {};
    return {finishOrder_.begin() + static_cast<std::ptrdiff_t>(from), finishOrder_.end()};
}

ServerRunState ConcurrentRconRun::state(std::size_t server) const {
    std::lock_guard lock(mutex_);
    return states_.at(server);
}

std::vector<ServerRunState> ConcurrentRconRun::states() const {
    std::lock_guard lock(mutex_);
    return states_;
}

bool ConcurrentRconRun::finished() const {
    std::lock_guard lock(mutex_);
    // True once finish has been recorded as many times as there are servers.
    return finishOrder_.size() == servers_.size();
}

std::vector<ServerEntry> enabledServers(const std::vector<ServerEntry>& servers) {
    std::vector<ServerEntry> enabled;
    for (const ServerEntry& server : servers) {
        if (server.enabled) enabled.push_back(server);
    }
    return enabled;
}

std::vector<LongLine> longLines(const std::vector<std::string>& lines, const std::vector<ServerEntry>& servers,
                                const GbkConverter& gbk) {
    bool utf8 = false;
    bool codePage936 = false;
    for (const ServerEntry& server : servers) {
        (server.endpoint.encoding == ServerEncoding::Gbk ? codePage936 : utf8) = true;
    }
    std::vector<LongLine> found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::size_t body = utf8 ? lines[i].size() : 0;
        // The body is the longest encoding any target server needs; the GBK length is measured
        // only when a converter function is present.
        if (codePage936 && gbk.fromUtf8) body = std::max(body, gbk.fromUtf8(lines[i]).size());
        const std::size_t packet = body + kMinPacketLength + 4;
        // Recorded with its 1-based line number and full packet size when that size is above
        // kSafePacketBytes.
        if (packet > kSafePacketBytes) found.push_back({i + 1, packet});
    }
    return found;
}

std::string longLinesMessage(const std::vector<LongLine>& longOnes) {
    std::string named;
    // Names at most the first ten, joined with "、"; 12 long lines give ten names followed by " 等
    // 12 条".
    for (std::size_t i = 0; i < longOnes.size() && i < 10; ++i) {
        named += (i ? "、" : "") + ("第" + std::to_string(longOnes[i].line) + "条（" +
                                    std::to_string(longOnes[i].packetBytes) + " 字节）");
    }
    if (longOnes.size() > 10) named += " 等 " + std::to_string(longOnes.size()) + " 条";
    return named + "指令发送时的数据包超过 " + std::to_string(kSafePacketBytes) +
           " 字节。游戏服务器只接受一次完整到达的数据包，而经过网络时一个数据段最多只能装下约 1400 "
           "字节（使用 PPPoE 拨号或 VPN 时更少），这样长的指令会被拆成几段送到，服务器会因此断开连接，"
           "这条及之后的指令都不会执行。在本机（127.0.0.1）上测试时不会出现这个问题。建议把这些指令改短，"
           "例如把很长的说明分成几行。";
}

std::vector<std::string> leaveOutRepeats(std::vector<ServerEntry>& servers) {
    // The host is lowercased byte by byte and paired with the port, so "Host:25575" and
    // "host:25575" match, while different ports never do.
    const auto key = [](const ServerEntry& server) {
        std::string host = server.endpoint.host;
        std::transform(host.begin(), host.end(), host.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return std::pair{host, server.endpoint.port};
    };
    std::vector<std::string> warnings;
    std::vector<ServerEntry> kept;
    for (ServerEntry& server : servers) {
        // An entry with a non-empty problem never matches, so it is always kept in place.
        const auto first = std::find_if(kept.begin(), kept.end(), [&](const ServerEntry& k) {
            return k.problem.empty() && server.problem.empty() && key(k) == key(server);
        });
        if (first == kept.end()) {
            kept.push_back(std::move(server));
            continue;
        }
        warnings.push_back("服务器「" + server.name + "」与「" + first->name + "」是同一地址（" +
                           endpointLabel(server.endpoint) + "），只向「" + first->name + "」发送一次");
    }
    // The first occurrence of each address stays, in the original order; the list is replaced only
    // after every entry has been examined.
    servers = std::move(kept);
    return warnings;
}

}  // namespace bridge
