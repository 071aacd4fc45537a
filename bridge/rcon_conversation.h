// The RCON protocol of one run to one server as logic without I/O: it is
// told what happened (connected, bytes received, time passed, the peer
// closed, a cancel) and says what to send and when it next needs waking.
// The I/O loop drives one per server; tests drive it over in-memory peers.
//
// The run: log in (type 3; answered with id -1 means refused); learn whether
// the server echoes an empty response packet (type 0), the end marker; then
// for each line send it as a command (type 2) and read its answer. To a
// server that echoes, the marker goes out once the first packet of the
// answer is in, and the answer ends with its echo however long the server is
// silent before it; a server seen not to echo ends an answer by a quiet
// period counted from the last byte received. One packet is in flight at a
// time: the game servers' console thread reads one packet per read and hangs
// up when two wait in its buffer together. Every wait is bounded by the
// server's timeout, an answer as a whole too; only the quiet period that
// ends an answer whose last byte came in time may run past it.
//
// A line counts as run once its answer has begun. A line whose answer did
// not come in time, or whose connection closed first, is not confirmed and
// named by number; nothing more is sent on that connection. Every line is
// encoded and checked against kMaxCommandBody before anything is sent.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/rcon_packet.h"
#include "bridge/rcon_session.h"

namespace bridge {

// A run's lines as the servers of one encoding get them: made once and
// shared by all those servers, so that a run of hundreds of servers holds
// its lines once per encoding, not once per server.
struct EncodedLines {
    std::vector<std::string> bodies;
    std::size_t tooLong = std::numeric_limits<std::size_t>::max();  // the first line (from 0) above a packet
};
std::shared_ptr<const EncodedLines> encodeLines(const std::vector<std::string>& lines, ServerEncoding encoding,
                                                const GbkConverter& gbk);

class RconConversation {
public:
    using Clock = std::chrono::steady_clock;

    // `lines` encoded for this server (encodeLines). A line or password that
    // cannot be sent finishes the conversation at once: nothing is to be
    // connected.
    RconConversation(const RconEndpoint& server, std::shared_ptr<const EncodedLines> lines, const GbkConverter& gbk,
                     std::function<void(std::size_t linesDone)> progress, AnswerHandler answers);

    bool finished() const { return finished_; }
    const RconResult& result() const { return result_; }

    // The connection is up: the login goes out.
    void connected(Clock::time_point now);
    // Resolving or connecting failed (any status but Connected).
    void connectFailed(ConnectStatus status);
    void received(std::string_view bytes, Clock::time_point now);
    // The peer closed the connection, or the network failed (send or receive).
    void failed(IoStatus status);
    // Time has passed: a deadline or the quiet period may have ended.
    void wake(Clock::time_point now);
    // Lines not yet sent are not sent; an answer being awaited is given up.
    void cancel();

    // The packet to send now, taken (empty: nothing); at most one at a time.
    std::string takeOutgoing() { return std::move(outgoing_); }
    // When wake() must be called at the latest (Clock::time_point::max(): no deadline).
    Clock::time_point wakeAt() const;

private:
    enum class Stage { Connecting, LoggingIn, LearningEcho, Line, Done };

    void send(std::int32_t id, RconType type, std::string_view body);
    void handle(const RconPacket& packet, Clock::time_point now);
    void startLine(Clock::time_point now);
    void endLine(Clock::time_point now);
    void accountAnswer();
    void stop(RconFailure kind, std::size_t detail = 0);
    std::size_t lineReached() const;
    std::string fromServer(std::string_view bytes) const;

    const RconEndpoint& server_;
    const GbkConverter& gbk_;
    std::function<void(std::size_t)> progress_;
    AnswerHandler answers_;
    std::shared_ptr<const EncodedLines> lines_;
    const std::vector<std::string>& bodies_;
    std::string password_;
    RconDecoder decoder_;
    RconResult result_;
    bool finished_ = false;
    Stage stage_ = Stage::Connecting;
    std::string outgoing_;
    std::int32_t nextId_ = 1;
    std::int32_t waitingFor_ = 0;  // the login's or the marker's id
    Clock::time_point sentAt_{};
    Clock::time_point deadline_ = Clock::time_point::max();
    bool echoes_ = true;
    int quietMs_ = kQuietMs;
    // The line being run (from 0) and its answer.
    std::size_t line_ = 0;
    std::int32_t commandId_ = 0;
    std::int32_t markerId_ = 0;
    bool markerSent_ = false;
    bool begun_ = false;
    bool cut_ = false;
    std::string answer_;
    Clock::time_point lastByte_{};
    bool lateBytes_ = false;  // bytes of the answer arrived after its deadline
};

// The start of an answer kept even when no one hears it: enough to tell a
// refusal from an answer.
inline constexpr std::size_t kRefusalLookBytes = 4096;

}  // namespace bridge
