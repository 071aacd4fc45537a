// A delivery run to many servers at once: one I/O loop, on one thread of its
// own, serves every connection of the run (name lookup, connect, login, one
// command in flight per server, answers, deadlines, cancel), each server's
// protocol a conversation of its own (bridge/rcon_conversation.h). The user
// interface reads the progress whenever it is told something changed; each
// server's answers go, line by line as they come, to where they are shown,
// and the run keeps only what the report needs (lines run, the first
// failure, the refusals).
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/rcon_session.h"
#include "bridge/server_list.h"

namespace bridge {

struct ServerRunState {
    std::size_t linesDone = 0;
    bool finished = false;
    RconResult result;  // complete once finished
};

// Where a run stands: the progress window's text and its bar show the same
// numbers (a server that stopped early counts the lines it ran).
struct RunProgress {
    std::size_t serversDone = 0;
    std::size_t servers = 0;
    std::size_t linesRun = 0;
    std::size_t lines = 0;  // every line to every server
};
RunProgress runProgress(const std::vector<ServerRunState>& states, std::size_t lineCount);

// How many connections a run has open at once (a servers file of thousands
// stays within the system's descriptors); more servers wait for one to end.
inline constexpr std::size_t kOpenConnections = 256;
// How many host names are looked up at once. A lookup cannot be interrupted:
// one given up (cancel, timeout) is left to end on its own thread.
inline constexpr std::size_t kLookupsAtOnce = 16;

class ConcurrentRconRun {
public:
    // Hears a server's answer to a line (from 1) once it is complete, on the
    // loop's thread: must be thread-safe towards the caller's.
    using AnswerSink = std::function<void(std::size_t server, std::size_t line, std::string_view text, bool cut)>;

    // Starts the loop's thread. `changed` is called from it after every line
    // and when a server finishes: it must be thread-safe and quick (Win32: a
    // posted message). When the thread cannot be started, every server fails
    // with a message. With no lines each server is only logged in to (the
    // servers dialog's connection test).
    ConcurrentRconRun(std::vector<ServerEntry> servers, std::vector<std::string> lines, GbkConverter gbk,
                      std::function<void()> changed, AnswerSink answers = {});
    // Cancels what is still running and waits for the loop's thread.
    ~ConcurrentRconRun();
    ConcurrentRconRun(const ConcurrentRconRun&) = delete;
    ConcurrentRconRun& operator=(const ConcurrentRconRun&) = delete;

    // Lines not yet sent are not sent; each server stops before its next line.
    void cancel();
    bool cancelled() const { return cancel_; }

    const std::vector<ServerEntry>& servers() const { return servers_; }
    const std::vector<std::string>& lines() const { return lines_; }
    // The numbers only: nothing of the run is copied.
    RunProgress progress() const;
    // The servers that finished, in the order they did, from the `from`th on.
    std::vector<std::size_t> finishedSince(std::size_t from) const;
    ServerRunState state(std::size_t server) const;
    std::vector<ServerRunState> states() const;
    bool finished() const;

private:
    struct Loop;
    friend struct Loop;
    void finish(std::size_t server, RconResult result);
    void linesDone(std::size_t server, std::size_t done);

    const std::vector<ServerEntry> servers_;
    const std::vector<std::string> lines_;
    const GbkConverter gbk_;
    const std::function<void()> changed_;
    const AnswerSink answers_;
    std::atomic<bool> cancel_{false};
    mutable std::mutex mutex_;
    std::vector<ServerRunState> states_;
    std::vector<std::size_t> finishOrder_;
    std::unique_ptr<Loop> loop_;
};

// The servers a run goes to: the enabled ones, in the file's order (an entry
// with a problem among them, to be reported as skipped).
std::vector<ServerEntry> enabledServers(const std::vector<ServerEntry>& servers);

// Leaves out each server whose host and port an earlier one has (host names
// compared without case): the item would be made twice on one server. One
// warning per server left out, naming the one that stays.
std::vector<std::string> leaveOutRepeats(std::vector<ServerEntry>& servers);

// The largest command packet sure to arrive in one piece over a real
// network: one TCP segment carries 1,448 bytes at most (MSS 1460 less the
// timestamps), less over PPPoE or a VPN; a game server takes a packet only
// when it arrives whole. Loopback never splits it.
inline constexpr std::size_t kSafePacketBytes = 1400;

struct LongLine {
    std::size_t line = 0;         // from 1
    std::size_t packetBytes = 0;  // in the encoding of the server it is longest for
};
// The lines whose packet is above kSafePacketBytes for one of `servers`
// (each in its own encoding); a line too long for RCON at all is among them.
std::vector<LongLine> longLines(const std::vector<std::string>& lines, const std::vector<ServerEntry>& servers,
                                const GbkConverter& gbk);
// What an administrator is told of them before anything is sent.
std::string longLinesMessage(const std::vector<LongLine>& longOnes);

}  // namespace bridge
