// The types of a delivery run to one server over RCON, its messages, and
// the run driven over a blocking connection (RconTransport): the form the
// tests' in-memory peers take. The program itself drives the same
// conversation (bridge/rcon_conversation.h) from its one I/O loop
// (bridge/rcon_runner.h).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bridge {

enum class ConnectStatus {
    Connected,
    NotResolved,  // the host name has no address
    Refused,      // nothing listens there, or the host is unreachable
    Timeout,
    Cancelled,  // the cancel flag was set while resolving or connecting
    Error,
};

enum class IoStatus {
    Ok,
    Timeout,  // receive only: nothing arrived in time
    Closed,   // the peer closed the connection
    Error,
};

struct Received {
    IoStatus status = IoStatus::Error;
    std::size_t size = 0;  // bytes written into the buffer when Ok (at least 1)
};

// A TCP connection. One object per server and run; used by one thread.
class RconTransport {
public:
    virtual ~RconTransport() = default;

    // Resolves the name and connects within timeoutMs; returns Cancelled
    // within kCancelPollMs of `cancel` being set, whatever it waits for.
    virtual ConnectStatus connect(const std::string& host, std::uint16_t port, int timeoutMs,
                                  const std::atomic<bool>& cancel) = 0;
    // Sends all bytes: Ok, Closed or Error.
    virtual IoStatus send(std::string_view bytes) = 0;
    // Waits at most timeoutMs for bytes.
    virtual Received receive(char* buffer, std::size_t capacity, int timeoutMs) = 0;
    virtual void close() = 0;
};

enum class ServerEncoding { Utf8, Gbk };

// UTF-8 <-> code page 936 (Win32: WideCharToMultiByte / MultiByteToWideChar
// with 936; native tests: iconv). A character the code page cannot hold
// becomes "?"; a malformed byte sequence from the server becomes U+FFFD.
struct GbkConverter {
    std::function<std::string(std::string_view utf8)> fromUtf8;
    std::function<std::string(std::string_view gbk)> toUtf8;
};

struct RconEndpoint {
    std::string host;
    std::uint16_t port = 25575;
    std::string password;  // plain, in memory only
    ServerEncoding encoding = ServerEncoding::Utf8;
    int timeoutMs = 5000;
};

enum class RconFailure {
    NotResolved,
    Refused,  // connection refused or host unreachable
    LoginRefused,
    Timeout,      // connecting, logging in or waiting for an answer
    Closed,       // the server closed the connection (mid-run: line reached)
    LineTooLong,  // nothing was sent; `line` names the first such line
    BadPacket,    // malformed or oversized packet from the server
    NetworkError,
    Cancelled,        // lines from `line` on were not sent
    PasswordTooLong,  // nothing was sent; `detail` of rconMessage: the encoded length
    BadEntry,         // the servers file's entry cannot be used as written: not contacted
    Internal,         // a fault in this program (out of memory, ...): the server's run stopped
    NoWorker,         // the system gave the run no thread at all: not contacted
    NoConnection,     // the system gave no connection (no socket, out of memory): not contacted
};

struct RconError {
    RconFailure kind = RconFailure::NetworkError;
    std::size_t line = 0;  // the line reached, from 1; 0: before the first line
    std::string message;   // Chinese, for the user; never holds the password
};

// A line the server answered with a refusal (see bridge/answer_shapes.h).
struct Refusal {
    std::size_t line = 0;  // from 1
    std::string shape;     // what the answer's shape says ("未知指令", ...)
    std::string answer;    // its start, at most kRefusalShownBytes
};

struct RconResult {
    std::size_t linesRun = 0;        // lines whose answer began: the server received them
    std::optional<RconError> error;  // the first failure; empty when every line went through
    std::size_t refused = 0;         // lines run whose answer was a refusal
    std::vector<Refusal> refusals;   // the first kRefusalsKept of them
};

// How many refusals a server's result names (the rest are counted), and how
// much of each answer it keeps.
inline constexpr std::size_t kRefusalsKept = 10;
inline constexpr std::size_t kRefusalShownBytes = 300;

// Hears the answer to each line run (from 1) once it has ended, as UTF-8
// text (the last one cut short on a failure); `cut`: it was longer than
// kMaxAnswerBytes and only its start is kept. Nothing of it stays in the run.
using AnswerHandler = std::function<void(std::size_t line, std::string_view text, bool cut)>;

// Runs `lines` (already without their leading "/") on one server over a
// blocking connection, waiting in slices of kCancelPollMs. With no lines it
// only logs in. `progress` hears the number of lines done (answer in) after
// each one, and `answers` each line's answer, on the calling thread. The
// cancel flag stops the run before the next line or while waiting for an
// answer. `gbk` is used only for servers with ServerEncoding::Gbk.
RconResult runRcon(RconTransport& transport, const RconEndpoint& server, const std::vector<std::string>& lines,
                   const std::atomic<bool>& cancel, const std::function<void(std::size_t linesDone)>& progress,
                   const GbkConverter& gbk, const AnswerHandler& answers = {});

// The lines sent to servers: the output box's text split at CR LF, each
// line without one leading "/", empty lines (and a lone "/") left out.
std::vector<std::string> rconLines(std::string_view outputText);

// Where a server is, as messages and reports show it: "host:port",
// "[::1]:25575" for an IPv6 address, and a missing host named as such.
std::string endpointLabel(const RconEndpoint& server);

// The message of a failure, as runRcon puts it into RconError::message.
// `detail`: the encoded length for LineTooLong, the lines run for Cancelled;
// for Timeout and Closed on a line, 1 when its answer had begun (the line ran).
std::string rconMessage(RconFailure kind, std::size_t line, const RconEndpoint& server, std::size_t detail = 0);

// How long one wait for the server lasts at most before the cancel flag is
// looked at again.
inline constexpr int kCancelPollMs = 50;
// How much of one line's answer is kept (bytes as the server sent them):
// a server that floods must not grow memory without bound.
inline constexpr std::size_t kMaxAnswerBytes = 1024 * 1024;
// A server seen not to echo the end marker (it ignores packet types it does
// not know): the answer ends after this long without a byte, or three login
// round trips on a slower connection.
inline constexpr int kQuietMs = 200;

}  // namespace bridge
