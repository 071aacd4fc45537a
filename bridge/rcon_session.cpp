/*
 * Drives one RconConversation over a blocking RconTransport. The conversation decides what to
 * send, when it next needs waking and what the result is, while runRcon only moves bytes and clock
 * readings between it and the connection. Each pass of the loop sends any queued packet, then
 * either wakes the conversation at a deadline that has passed or waits for bytes in a slice of at
 * most kCancelPollMs, so the cancel flag is looked at again within that time. The remaining
 * functions turn the output box into lines, show a server's address, and word each failure kind
 * for the user.
 */
#include "bridge/rcon_session.h"

#include <algorithm>
#include <chrono>

#include "bridge/rcon_conversation.h"
#include "editor/text.h"
#include "editor/unicode.h"

namespace bridge {

RconResult runRcon(RconTransport& transport, const RconEndpoint& server, const std::vector<std::string>& lines,
                   const std::atomic<bool>& cancel, const std::function<void(std::size_t linesDone)>& progress,
                   const GbkConverter& gbk, const AnswerHandler& answers) {
    using Clock = RconConversation::Clock;
    // A conversation that is already finished right after being built has its result returned at
    // once, before any connection is attempted and without touching the transport.
    RconConversation conversation(server, encodeLines(lines, server.encoding, gbk), gbk, progress, answers);
    if (conversation.finished()) return conversation.result();
    if (cancel.load()) {
        conversation.cancel();
        return conversation.result();
    }
    // connect watches the cancel flag itself. Any status other than Connected, Cancelled included,
    // is handed to the conversation to turn into its result.
    const ConnectStatus connected = transport.connect(server.host, server.port, server.timeoutMs, cancel);
    if (connected != ConnectStatus::Connected) {
        conversation.connectFailed(connected);
        return conversation.result();
    }
    conversation.connected(Clock::now());
    char buffer[4096];
    while (!conversation.finished()) {
        if (cancel.load()) {
            conversation.cancel();
            break;
        }
        // At most one packet is taken per pass, and an empty string means nothing is queued. A
        // failed send records its status and leaves the loop at once.
        if (const std::string packet = conversation.takeOutgoing(); !packet.empty()) {
            if (const IoStatus sent = transport.send(packet); sent != IoStatus::Ok) {
                conversation.failed(sent);
                break;
            }
        }
        const Clock::time_point now = Clock::now();
        const Clock::time_point wakeAt = conversation.wakeAt();
        // When a deadline has already passed, no read is made. The continue goes back to the
        // cancel check and sends whatever the wake queued.
        if (now >= wakeAt) {
            conversation.wake(now);
            continue;
        }
        // The remaining time is rounded up so a fraction of a millisecond becomes a 1 ms wait
        // rather than 0. The slice is then capped: 120 ms left gives a 50 ms slice, and 20 ms left
        // gives 20.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(wakeAt - now).count();
        const int slice = static_cast<int>(std::min<long long>(left, kCancelPollMs));
        const Received received = transport.receive(buffer, sizeof buffer, slice);
        if (received.status == IoStatus::Ok) {
            // The reported size is clamped to the buffer before the view is made, and the time
            // passed along is read after the wait returned.
            conversation.received(std::string_view(buffer, std::min(received.size, sizeof buffer)), Clock::now());
        } else if (received.status == IoStatus::Timeout) {
            // A slice can time out before the conversation's own deadline. The conversation still
            // gets the current time and decides for itself whether anything is due.
            conversation.wake(Clock::now());
        } else {
            conversation.failed(received.status);
        }
    }
    // Every exit from the loop comes here, so a transport that connected is closed on success,
    // failure and cancel alike.
    transport.close();
    return conversation.result();
}

// Only one leading slash is removed: "//say hi" becomes "/say hi", while a lone "/" becomes empty
// and is dropped like any empty line.
std::vector<std::string> rconLines(std::string_view outputText) {
    std::vector<std::string> lines;
    for (std::string& line : editor::splitBoxLines(outputText)) {
        if (!line.empty() && line.front() == '/') line.erase(0, 1);
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

std::string endpointLabel(const RconEndpoint& server) {
    const std::string port = ":" + std::to_string(server.port);
    // A missing host still shows the port, with a placeholder in place of the host.
    if (server.host.empty()) return "（未填写主机）" + port;
    // Any colon in the host is taken as an IPv6 literal and put in brackets, so the port stays
    // separable: host "::1" and port 25575 give "[::1]:25575".
    if (server.host.find(':') != std::string::npos) return "[" + server.host + "]" + port;
    return server.host + port;
}

std::string rconMessage(RconFailure kind, std::size_t line, const RconEndpoint& server, std::size_t detail) {
    const std::string n = std::to_string(line);
    const std::string wait = std::to_string(server.timeoutMs);
    switch (kind) {
    case RconFailure::NotResolved:
        return "找不到服务器地址「" + server.host + "」，请检查主机名";
    case RconFailure::Refused:
        return "无法连接到 " + endpointLabel(server) +
               "（连接被拒绝或主机不可达），请检查地址、端口和服务器的 RCON 设置";
    case RconFailure::LoginRefused:
        return "RCON 密码错误，服务器拒绝登录";
    case RconFailure::Timeout:
        if (line == 0) return "连接或登录服务器超时（" + wait + " 毫秒）";
        if (detail != 0) return "第" + n + "条指令的回应在 " + wait + " 毫秒内没有结束，之后的指令未发送";
        return "第" + n + "条指令在 " + wait + " 毫秒内没有回应，未能确认服务器执行了它；之后的指令未发送";
    case RconFailure::Closed:
        if (line == 0) return "服务器在登录时关闭了连接";
        if (detail != 0) return "服务器在第" + n + "条指令的回应途中关闭了连接，之后的指令未发送";
        return "服务器在第" + n + "条指令时关闭了连接，未能确认该指令已执行；之后的指令未发送";
    case RconFailure::LineTooLong:
        return "第" + n + "条指令编码后长 " + std::to_string(detail) +
               " 字节，超过 RCON 的上限 1446 字节；没有向该服务器发送任何指令";
    case RconFailure::BadPacket:
        if (line == 0) return "服务器在登录时发来了格式错误或过长的数据包，已断开";
        return "服务器在第" + n + "条指令时发来了格式错误或过长的数据包，已停止向该服务器发送";
    case RconFailure::NetworkError:
        if (line == 0) return "连接服务器时发生网络错误";
        return "第" + n + "条指令时发生网络错误，之后的指令未发送";
    case RconFailure::Cancelled:
        return "已取消：已发送 " + std::to_string(detail) + " 条指令，其余未发送";
    case RconFailure::PasswordTooLong:
        return "RCON 密码编码后长 " + std::to_string(detail) + " 字节，超过 RCON 的上限 1446 字节；没有连接该服务器";
    case RconFailure::BadEntry:
        return "服务器列表中该服务器的设置有误，已跳过，没有向它发送任何内容";
    case RconFailure::Internal:
        return "程序内部出错（可能是内存不足），已停止向该服务器发送";
    case RconFailure::NoWorker:
        return "系统无法再为发送提供线程（资源不足），没有连接该服务器";
    case RconFailure::NoConnection:
        return "系统无法再提供网络连接（资源不足），没有连接该服务器";
    }
    // Reached only for a kind matching none of the cases, and it gives an empty message.
    return {};
}

}  // namespace bridge
