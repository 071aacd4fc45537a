/*
 * Drives one server's RCON exchange as a state machine with no I/O of its own. encodeLines turns a
 * run's lines into server-encoded bodies once per encoding and records the first line no packet
 * can carry; the constructor ends at once on such a line or on an oversized password. After
 * connected(), handle() moves through LoggingIn, LearningEcho and Line as packets arrive, with
 * startLine and endLine advancing line_, while wake() acts on whichever deadline or quiet period
 * wakeAt() reports. Each answer is collected in answer_ up to a cap, then accountAnswer counts it,
 * checks it with refusalShape and passes it on. stop() is the single failure exit: it records the
 * error with the line reached and drops any unsent packet.
 */
#include "bridge/rcon_conversation.h"

#include <algorithm>

#include "bridge/answer_shapes.h"
#include "editor/unicode.h"

namespace bridge {
namespace {

// The length of `text` without a character cut off at its end, in the
// server's encoding. Code page 936's trail bytes look like lead bytes, so it
// is read from the start.
std::size_t wholeCharacters(std::string_view text, ServerEncoding encoding) {
    // In GBK, a byte from 0x81 to 0xFE starts a two-byte character. For "A\xB0": at 0 the width is
    // 1, giving at 1; at 1 the width is 2, and 1+2 > 2, so the result is 1.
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
    // In UTF-8, up to 4 trailing continuation bytes (10xxxxxx) are stepped over to find the lead
    // byte, whose width is then checked against the remaining bytes. For "\xE4\xB8": 0xB8 is a
    // continuation byte; 0xE4 is a lead of width 3, and 0+3 > 2, so the result is 0.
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
    // Every other status, including Error, becomes NetworkError.
    default:
        return RconFailure::NetworkError;
    }
}

std::string toServer(std::string_view utf8, const RconEndpoint& server, const GbkConverter& gbk) {
    return server.encoding == ServerEncoding::Gbk ? gbk.fromUtf8(utf8) : std::string(utf8);
}

}  // namespace

std::shared_ptr<const EncodedLines> encodeLines(const std::vector<std::string>& lines, ServerEncoding encoding,
                                                const GbkConverter& gbk) {
    auto encoded = std::make_shared<EncodedLines>();
    encoded->bodies.reserve(lines.size());
    for (const std::string& line : lines) {
        encoded->bodies.push_back(encoding == ServerEncoding::Gbk ? gbk.fromUtf8(line) : line);
        // The packet is built with id 0 only to test its size, then discarded. Lines after the
        // first rejected line are not encoded; tooLong holds that line's index, or stays at max if
        // every line fits.
        if (!encodePacket(0, RconType::Command, encoded->bodies.back())) {
            encoded->tooLong = encoded->bodies.size() - 1;
            break;
        }
    }
    return encoded;
}

// bodies_ refers into the object that lines_ keeps alive. lines_ is declared before bodies_, so it
// is initialised first.
RconConversation::RconConversation(const RconEndpoint& server, std::shared_ptr<const EncodedLines> lines,
                                   const GbkConverter& gbk, std::function<void(std::size_t)> progress,
                                   AnswerHandler answers)
    : server_(server),
      gbk_(gbk),
      progress_(std::move(progress)),
      answers_(std::move(answers)),
      lines_(std::move(lines)),
      bodies_(lines_->bodies) {
    // The stage is set to Line so that stop() reports the too-long line by its 1-based number,
    // with its byte size as detail. begun_ is false, so accountAnswer counts nothing.
    if (lines_->tooLong < bodies_.size()) {
        line_ = lines_->tooLong;
        stage_ = Stage::Line;  // names the line
        stop(RconFailure::LineTooLong, bodies_[line_].size());
        return;
    }
    // The password is encoded as the server expects and then size-checked as a login packet. If it
    // is too long, the conversation finishes before connecting and the password is cleared.
    password_ = toServer(server.password, server, gbk);
    if (!encodePacket(0, RconType::Login, password_)) {
        stop(RconFailure::PasswordTooLong, password_.size());
        password_.clear();
    }
}

void RconConversation::send(std::int32_t id, RconType type, std::string_view body) {
    // Every body was checked before: encoding cannot fail here.
    outgoing_ = encodePacket(id, type, body).value_or(std::string());
}

void RconConversation::connected(Clock::time_point now) {
    if (finished_) return;
    stage_ = Stage::LoggingIn;
    // The login gets a fresh id. sentAt_ marks the start of the round trip used below for the
    // quiet period.
    waitingFor_ = nextId_++;
    sentAt_ = now;
    deadline_ = now + std::chrono::milliseconds(server_.timeoutMs);
    send(waitingFor_, RconType::Login, password_);
}

void RconConversation::connectFailed(ConnectStatus status) {
    if (finished_) return;
    stop(failureOf(status));
}

void RconConversation::received(std::string_view bytes, Clock::time_point now) {
    if (finished_) return;
    // wake() runs first, so a deadline that had already passed is handled before the new bytes.
    wake(now);  // a deadline that passed before these bytes came ends first
    if (finished_) return;
    if (stage_ == Stage::Line) {
        if (now >= deadline_) {  // more of the answer after its deadline: it did not end in time
            stop(RconFailure::Timeout, begun_);
            return;
        }
        // For a server that does not echo, lastByte_ starts the quiet period that ends the answer.
        lastByte_ = now;
    }
    decoder_.feed(bytes);
    // Packets are handled one at a time until the decoder runs dry or the conversation ends. A
    // decode error after that ends it with BadPacket, with whether the answer had begun as detail.
    while (!finished_) {
        std::optional<RconPacket> packet = decoder_.next();
        if (!packet) break;
        handle(*packet, now);
    }
    if (!finished_ && decoder_.error() != DecodeError::None) stop(RconFailure::BadPacket, begun_);
}

void RconConversation::handle(const RconPacket& packet, Clock::time_point now) {
    switch (stage_) {
    case Stage::LoggingIn: {
        // Some servers send an empty response before the login answer (type 2).
        if (packet.type != static_cast<std::int32_t>(RconType::Command)) return;
        const auto roundTrip = std::chrono::duration_cast<std::chrono::milliseconds>(now - sentAt_).count();
        // The quiet period is 3 times the login round trip, clamped between kQuietMs and the
        // larger of the timeout and kQuietMs. A 40 ms round trip gives 120 ms when that lies in
        // range.
        quietMs_ = static_cast<int>(
            std::clamp<long long>(3 * roundTrip, kQuietMs, std::max(server_.timeoutMs, kQuietMs)));
        // A type-2 packet with another id means refused if the id is kLoginRefusedId, and a bad
        // packet otherwise.
        if (packet.id != waitingFor_) {
            stop(packet.id == kLoginRefusedId ? RconFailure::LoginRefused : RconFailure::BadPacket);
            return;
        }
        // With no lines, a successful login finishes the conversation without error.
        if (bodies_.empty()) {  // a connection test: logging in was all
            finished_ = true;
            stage_ = Stage::Done;
            return;
        }
        // One marker alone, its echo awaited up to the server's timeout: a
        // server that stalls meanwhile still has only this packet in its buffer.
        stage_ = Stage::LearningEcho;
        waitingFor_ = nextId_++;
        deadline_ = now + std::chrono::milliseconds(server_.timeoutMs);
        send(waitingFor_, RconType::Response, {});
        return;
    }
    case Stage::LearningEcho:
        // While learning, only the marker's echo counts; any other packet is ignored.
        if (packet.id != waitingFor_) return;
        echoes_ = true;
        startLine(now);
        return;
    case Stage::Line:
        // The marker's echo ends the line, but only once the marker has gone out.
        if (markerSent_ && packet.id == markerId_) {
            endLine(now);
            return;
        }
        if (packet.id != commandId_) return;  // a late echo of an earlier packet
        begun_ = true;
        if (!cut_) {
            // The cap is kMaxAnswerBytes when a handler hears answers, otherwise
            // kRefusalLookBytes. At most room bytes are appended; on overflow the text is trimmed
            // to whole characters and marked cut. Later packets still mark the answer begun but
            // add nothing.
            const std::size_t cap = answers_ ? kMaxAnswerBytes : kRefusalLookBytes;
            const std::size_t room = cap - answer_.size();
            answer_.append(packet.body, 0, room);
            if (packet.body.size() > room) {
                answer_.resize(wholeCharacters(answer_, server_.encoding));
                cut_ = true;
            }
        }
        // For an echoing server, the marker goes out once, after the first packet of the answer.
        if (echoes_ && !markerSent_) {
            send(markerId_, RconType::Response, {});
            markerSent_ = true;
        }
        return;
    default:
        return;
    }
}

void RconConversation::startLine(Clock::time_point now) {
    stage_ = Stage::Line;
    // Once past the last line, the conversation is finished without error.
    if (line_ == bodies_.size()) {
        finished_ = true;
        stage_ = Stage::Done;
        return;
    }
    // Each line gets two fresh ids, so late packets from earlier lines match neither.
    commandId_ = nextId_++;
    markerId_ = nextId_++;
    markerSent_ = false;
    begun_ = false;
    cut_ = false;
    answer_.clear();
    deadline_ = now + std::chrono::milliseconds(server_.timeoutMs);
    send(commandId_, RconType::Command, bodies_[line_]);
}

// The line's answer has begun: it ran. Heard, and looked at for a refusal.
void RconConversation::accountAnswer() {
    // An answer that never began means the line is not counted as run and is not reported.
    if (!begun_) return;
    ++result_.linesRun;
    // The answer is converted to UTF-8 and round-tripped through UTF-16 before being checked and
    // passed on.
    const std::string text = fromServer(answer_);
    if (const std::optional<std::string_view> shape = refusalShape(text)) {
        ++result_.refused;
        // Every refusal is counted, but only the first kRefusalsKept are kept in detail. Each kept
        // text is cut to kRefusalShownBytes, then trimmed back to whole UTF-8 characters.
        if (result_.refusals.size() < kRefusalsKept) {
            std::string shown = text.substr(0, kRefusalShownBytes);
            shown.resize(wholeCharacters(shown, ServerEncoding::Utf8));
            result_.refusals.push_back({line_ + 1, std::string(*shape), std::move(shown)});
        }
    }
    if (answers_) answers_(line_ + 1, text, cut_);
    begun_ = false;
}

// Progress is reported as the count of lines done (line_ + 1) before the next line starts.
void RconConversation::endLine(Clock::time_point now) {
    accountAnswer();
    if (progress_) progress_(line_ + 1);
    ++line_;
    startLine(now);
}

void RconConversation::wake(Clock::time_point now) {
    // Nothing happens before wakeAt(), so an early call is harmless.
    if (finished_ || now < wakeAt()) return;
    switch (stage_) {
    case Stage::LearningEcho:  // no echo within the timeout: a server that ignores markers
        echoes_ = false;
        startLine(now);
        return;
    case Stage::Line:
        // An answer that has begun from a non-echoing server ends normally after its quiet period.
        // In every other case the wait timed out, with whether the answer had begun as detail.
        if (!echoes_ && begun_) {  // quiet since the last byte, which came in time
            endLine(now);
            return;
        }
        stop(RconFailure::Timeout, begun_);
        return;
    case Stage::LoggingIn:
        stop(RconFailure::Timeout);
        return;
    default:
        return;
    }
}

RconConversation::Clock::time_point RconConversation::wakeAt() const {
    if (finished_) return Clock::time_point::max();
    // The quiet period counts from the last byte, and applies only to a non-echoing server whose
    // answer has begun. Every other wait uses deadline_.
    if (stage_ == Stage::Line && !echoes_ && begun_) return lastByte_ + std::chrono::milliseconds(quietMs_);
    return deadline_;
}

void RconConversation::failed(IoStatus status) {
    if (finished_) return;
    // A peer close becomes Closed and any other I/O error becomes NetworkError, with whether an
    // answer had begun as detail.
    stop(status == IoStatus::Closed ? RconFailure::Closed : RconFailure::NetworkError, begun_);
}

void RconConversation::cancel() {
    if (finished_) return;
    // A cancel during a line first accounts for the answer received so far. The detail is then the
    // number of lines run.
    if (stage_ == Stage::Line) {
        accountAnswer();
        stop(RconFailure::Cancelled, result_.linesRun);
        return;
    }
    stop(RconFailure::Cancelled, 0);
}

std::size_t RconConversation::lineReached() const {
    // The result is the 1-based number of the line being run.
    if (stage_ == Stage::Line) return line_ + 1;
    // Cancelled before connecting: the first line was reached.
    if (stage_ == Stage::Connecting && !bodies_.empty() && !finished_) return 1;
    return 0;
}

void RconConversation::stop(RconFailure kind, std::size_t detail) {
    const std::size_t line = kind == RconFailure::Cancelled || stage_ == Stage::Line ? lineReached() : 0;
    if (stage_ == Stage::Line) accountAnswer();
    result_.error = RconError{kind, line, rconMessage(kind, line, server_, detail)};
    finished_ = true;
    stage_ = Stage::Done;
    // Clearing outgoing_ ensures nothing more goes out after the end.
    outgoing_.clear();
}

std::string RconConversation::fromServer(std::string_view bytes) const {
    const std::string utf8 = server_.encoding == ServerEncoding::Gbk ? gbk_.toUtf8(bytes) : std::string(bytes);
    return editor::toUtf8(editor::toUtf16(utf8));
}

}  // namespace bridge
