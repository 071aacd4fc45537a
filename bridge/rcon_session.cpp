#include "bridge/rcon_session.h"

#include <algorithm>
#include <chrono>

#include "bridge/rcon_packet.h"
#include "editor/text.h"
#include "editor/unicode.h"

namespace bridge {
namespace {

using Clock = std::chrono::steady_clock;

// What a wait for packets ended with.
enum class Wait { Packet, Timeout, Closed, BadPacket, NetworkError, Cancelled };

class Session {
public:
    Session(RconTransport& transport, const RconEndpoint& server, const std::atomic<bool>& cancel,
            const GbkConverter& gbk)
        : transport_(transport), server_(server), cancel_(cancel), gbk_(gbk) {}

    std::string toServer(std::string_view utf8) const {
        return server_.encoding == ServerEncoding::Gbk ? gbk_.fromUtf8(utf8) : std::string(utf8);
    }

    // Server text as well-formed UTF-8: shown, never interpreted.
    std::string fromServer(std::string_view bytes) const {
        const std::string utf8 = server_.encoding == ServerEncoding::Gbk ? gbk_.toUtf8(bytes) : std::string(bytes);
        return editor::toUtf8(editor::toUtf16(utf8));
    }

    // Sends one packet; the body was checked before.
    IoStatus send(std::int32_t id, RconType type, std::string_view body) {
        const std::optional<std::string> bytes = encodePacket(id, type, body);
        return bytes ? transport_.send(*bytes) : IoStatus::Error;
    }

    // The next packet before `deadline`.
    Wait receive(Clock::time_point deadline, RconPacket& packet) {
        for (;;) {
            if (std::optional<RconPacket> next = decoder_.next()) {
                packet = std::move(*next);
                return Wait::Packet;
            }
            if (decoder_.error() != DecodeError::None) return Wait::BadPacket;
            if (cancel_.load()) return Wait::Cancelled;
            const Clock::time_point now = Clock::now();
            if (now >= deadline) return Wait::Timeout;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
            const int slice = static_cast<int>(std::min<long long>(left, kCancelPollMs));
            const Received received = transport_.receive(buffer_, sizeof buffer_, slice);
            switch (received.status) {
            case IoStatus::Ok:
                decoder_.feed(std::string_view(buffer_, std::min(received.size, sizeof buffer_)));
                break;
            case IoStatus::Timeout:
                break;
            case IoStatus::Closed:
                return Wait::Closed;
            case IoStatus::Error:
                return Wait::NetworkError;
            }
        }
    }

    Clock::time_point deadline() const { return after(server_.timeoutMs); }
    std::int32_t nextId() { return nextId_++; }
    // The quiet period that ends an answer whose end marker is not echoed.
    int quietMs() const { return quietMs_; }
    // Whether the server echoes the end marker, as learnt after the login.
    bool echoes() const { return echoes_; }
    void setEchoes(bool echoes) { echoes_ = echoes; }
    void measuredRoundTrip(Clock::duration roundTrip) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(roundTrip).count();
        quietMs_ = static_cast<int>(std::clamp<long long>(3 * ms, kQuietMs, std::max(server_.timeoutMs, kQuietMs)));
    }

    static Clock::time_point after(int ms) { return Clock::now() + std::chrono::milliseconds(ms); }

private:
    RconTransport& transport_;
    const RconEndpoint& server_;
    const std::atomic<bool>& cancel_;
    const GbkConverter& gbk_;
    RconDecoder decoder_;
    char buffer_[4096];
    std::int32_t nextId_ = 1;
    int quietMs_ = kQuietMs;
    bool echoes_ = true;
};

RconFailure failureOf(Wait wait) {
    switch (wait) {
    case Wait::Timeout:
        return RconFailure::Timeout;
    case Wait::Closed:
        return RconFailure::Closed;
    case Wait::BadPacket:
        return RconFailure::BadPacket;
    case Wait::Cancelled:
        return RconFailure::Cancelled;
    default:
        return RconFailure::NetworkError;
    }
}

RconFailure failureOf(IoStatus status) {
    return status == IoStatus::Closed ? RconFailure::Closed : RconFailure::NetworkError;
}

RconFailure failureOf(ConnectStatus status) {
    switch (status) {
    case ConnectStatus::NotResolved:
        return RconFailure::NotResolved;
    case ConnectStatus::Refused:
        return RconFailure::Refused;
    case ConnectStatus::Timeout:
        return RconFailure::Timeout;
    case ConnectStatus::Cancelled:
        return RconFailure::Cancelled;
    default:
        return RconFailure::NetworkError;
    }
}

// Logs in; empty when the server accepted the password.
std::optional<RconFailure> logIn(Session& session, const std::string& password) {
    const std::int32_t id = session.nextId();
    const Clock::time_point sentAt = Clock::now();
    if (const IoStatus sent = session.send(id, RconType::Login, password); sent != IoStatus::Ok) {
        return failureOf(sent);
    }
    const Clock::time_point deadline = session.deadline();
    for (;;) {
        RconPacket packet;
        if (const Wait wait = session.receive(deadline, packet); wait != Wait::Packet) return failureOf(wait);
        // Some servers send an empty response before the login answer (type 2).
        if (packet.type != static_cast<std::int32_t>(RconType::Command)) continue;
        session.measuredRoundTrip(Clock::now() - sentAt);
        if (packet.id == id) return std::nullopt;
        return packet.id == kLoginRefusedId ? RconFailure::LoginRefused : RconFailure::BadPacket;
    }
}

// Learns whether the server echoes the end marker: one marker alone, its
// echo awaited up to the server's timeout. A server that stalls meanwhile
// still has only this packet in its buffer; one that has not echoed it
// when the timeout ends is taken to ignore markers.
std::optional<RconFailure> learnEcho(Session& session) {
    const std::int32_t id = session.nextId();
    if (const IoStatus sent = session.send(id, RconType::Response, {}); sent != IoStatus::Ok) return failureOf(sent);
    const Clock::time_point deadline = session.deadline();
    for (;;) {
        RconPacket packet;
        const Wait wait = session.receive(deadline, packet);
        if (wait == Wait::Timeout) {
            session.setEchoes(false);
            return std::nullopt;
        }
        if (wait != Wait::Packet) return failureOf(wait);
        if (packet.id == id) {
            session.setEchoes(true);
            return std::nullopt;
        }
    }
}

// The length of `text` without a character cut off at its end, in the
// server's encoding. Code page 936's trail bytes look like lead bytes, so it
// is read from the start.
std::size_t wholeCharacters(std::string_view text, ServerEncoding encoding) {
    if (encoding == ServerEncoding::Gbk) {
        std::size_t at = 0;
        while (at < text.size()) {
            const auto c = static_cast<unsigned char>(text[at]);
            const std::size_t width = c >= 0x81 && c <= 0xFE ? 2 : 1;
            if (at + width > text.size()) break;
            at += width;
        }
        return at;
    }
    std::size_t lead = text.size();
    for (int back = 0; back < 4 && lead > 0; ++back) {
        const auto c = static_cast<unsigned char>(text[lead - 1]);
        if ((c & 0xC0) != 0x80) {
            const std::size_t width = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            return lead - 1 + width <= text.size() ? text.size() : lead - 1;
        }
        --lead;
    }
    return text.size();  // no lead byte near the end: malformed, shown as U+FFFD anyway
}

// The answer to one line as it arrives: capped at kMaxAnswerBytes, cut on a
// character boundary of the server's encoding, no byte of a later packet.
class Answer {
public:
    // `keep`: false when no one hears the answer, whose text then is not kept.
    Answer(ServerEncoding encoding, bool keep) : encoding_(encoding), keep_(keep) {}
    void append(std::string_view piece) {
        begun_ = true;
        if (cut_ || !keep_) return;
        const std::size_t room = kMaxAnswerBytes - text_.size();
        if (piece.size() <= room) {
            text_.append(piece);
            return;
        }
        text_.append(piece.substr(0, room));
        text_.resize(wholeCharacters(text_, encoding_));
        cut_ = true;
    }
    bool begun() const { return begun_; }
    bool cut() const { return cut_; }
    const std::string& text() const { return text_; }

private:
    ServerEncoding encoding_;
    bool keep_;
    std::string text_;
    bool begun_ = false;
    bool cut_ = false;
};

// One command and its answer, bounded as a whole by the server's timeout.
// To a server that echoes the end marker, the marker goes out once the
// answer has begun (the server is then done with the command and reads the
// marker alone) and the answer ends with its echo, however long the server
// is silent before it. A server seen not to echo gets no marker: its answer
// ends after a quiet period. Packets of earlier ids are late echoes.
std::optional<RconFailure> runLine(Session& session, const std::string& body, Answer& answer) {
    const std::int32_t commandId = session.nextId();
    const std::int32_t markerId = session.nextId();
    if (const IoStatus sent = session.send(commandId, RconType::Command, body); sent != IoStatus::Ok) {
        return failureOf(sent);
    }
    const Clock::time_point deadline = session.deadline();
    bool markerSent = false;
    Clock::time_point quietEnd = Clock::time_point::max();
    for (;;) {
        RconPacket packet;
        const Wait wait = session.receive(std::min(deadline, quietEnd), packet);
        if (wait == Wait::Timeout && answer.begun() && Clock::now() >= quietEnd) return std::nullopt;
        if (wait != Wait::Packet) return failureOf(wait);
        if (markerSent && packet.id == markerId) return std::nullopt;
        if (packet.id != commandId) continue;
        answer.append(packet.body);
        if (!session.echoes()) {
            quietEnd = Session::after(session.quietMs());
        } else if (!markerSent) {
            if (const IoStatus sent = session.send(markerId, RconType::Response, {}); sent != IoStatus::Ok) {
                return failureOf(sent);
            }
            markerSent = true;
        }
    }
}

}  // namespace

RconResult runRcon(RconTransport& transport, const RconEndpoint& server, const std::vector<std::string>& lines,
                   const std::atomic<bool>& cancel, const std::function<void(std::size_t linesDone)>& progress,
                   const GbkConverter& gbk, const AnswerHandler& answers) {
    RconResult result;
    auto fail = [&](RconFailure kind, std::size_t line, std::size_t detail = 0) {
        result.error = RconError{kind, line, rconMessage(kind, line, server, detail)};
        return result;
    };
    Session session(transport, server, cancel, gbk);

    std::vector<std::string> bodies;
    bodies.reserve(lines.size());
    for (const std::string& line : lines) {
        bodies.push_back(session.toServer(line));
        if (!encodePacket(0, RconType::Command, bodies.back())) {
            return fail(RconFailure::LineTooLong, bodies.size(), bodies.back().size());
        }
    }
    const std::string password = session.toServer(server.password);
    if (!encodePacket(0, RconType::Login, password)) return fail(RconFailure::PasswordTooLong, 0, password.size());
    if (cancel.load()) return fail(RconFailure::Cancelled, lines.empty() ? 0 : 1, 0);

    const ConnectStatus connected = transport.connect(server.host, server.port, server.timeoutMs, cancel);
    if (connected == ConnectStatus::Cancelled) return fail(RconFailure::Cancelled, lines.empty() ? 0 : 1, 0);
    if (connected != ConnectStatus::Connected) return fail(failureOf(connected), 0);

    auto stop = [&](RconFailure kind, std::size_t line, std::size_t detail) {
        transport.close();
        return fail(kind, line, detail);
    };
    if (const std::optional<RconFailure> refused = logIn(session, password)) return stop(*refused, 0, 0);
    if (bodies.empty()) {
        transport.close();
        return result;
    }
    if (const std::optional<RconFailure> failure = learnEcho(session)) return stop(*failure, 0, 0);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (cancel.load()) return stop(RconFailure::Cancelled, i + 1, result.linesRun);
        Answer answer(server.encoding, static_cast<bool>(answers));
        const std::optional<RconFailure> failure = runLine(session, bodies[i], answer);
        if (answer.begun()) {
            ++result.linesRun;
            if (answers) answers(i + 1, session.fromServer(answer.text()), answer.cut());
        }
        if (failure) {
            return stop(*failure, i + 1, *failure == RconFailure::Cancelled ? result.linesRun : answer.begun());
        }
        if (progress) progress(i + 1);
    }
    transport.close();
    return result;
}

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
    if (server.host.empty()) return "（未填写主机）" + port;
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
    return {};
}

}  // namespace bridge
