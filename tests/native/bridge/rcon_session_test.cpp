// The run to one RCON server, over a scripted in-memory server that answers
// each client packet with whatever bytes a test wants.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bridge/rcon_packet.h"
#include "bridge/rcon_session.h"
#include "tests/native/formats/gbk_codec.h"
#include "tests/rcon/fake_answers.h"

namespace {

using bridge::ConnectStatus;
using bridge::IoStatus;
using bridge::RconFailure;
using bridge::RconPacket;
using bridge::RconResult;

using fake_rcon::int32Bytes;
using fake_rcon::serverPacket;

// Answers like a Minecraft server unless a test replaces `reply`.
class ScriptedServer : public bridge::RconTransport {
public:
    // Tests runRcon, which runs a list of lines on one server through an RconTransport. It
    // connects, logs in with a type 3 packet, and sends each line as a type 2 packet only once the
    // previous answer has been read. Type 0 marker packets, whose echo shows where an answer ends,
    // separate the answers. runRcon reports progress after each confirmed line, passes each answer
    // to an answer handler, and returns an RconResult of linesRun and an optional error naming
    // kind, line and message. ScriptedServer is the transport: send() decodes, records and answers
    // each client packet into one outgoing buffer, which receive() gives back in chunks, held back
    // by stalls, topped up by idle bytes, and followed by Closed once a closing reply has been
    // read.
    ConnectStatus connectStatus = ConnectStatus::Connected;
    std::string password = "pw";
    // 1 << 20 leaves each reply whole; tests lower it to split packets across receives.
    std::size_t chunk = 1 << 20;  // at most this many bytes per receive
    // The bytes sent back for one client packet (the number of commands
    // received so far given); `closeAfterReply` ends the connection once
    // they have been read.
    std::function<std::string(const RconPacket&, int commandNumber)> reply;
    // Checked right after each reply is added, so a reply function that sets it closes the
    // connection after that very reply.
    bool closeAfterReply = false;
    // How long the server stalls before its reply to a packet can be read
    // (0: none); what the client sends meanwhile waits, unread.
    std::function<int(const RconPacket&, int commandNumber)> stallMs;
    // Bytes the server sends of its own accord whenever the client waits and
    // nothing else is there (empty: none).
    std::function<std::string()> idle;

    // Every decoded client packet, login and markers included.
    std::vector<RconPacket> received;
    std::vector<std::string> commands;      // bodies of type 2 packets
    std::vector<bool> commandAfterAnswers;  // per command: everything sent before had been read
    // Packets that arrived while the one before had an answer of which
    // nothing had been read yet: the game server's console thread would have
    // read them together with it and hung up.
    int packetsWhileBusy = 0;
    bool connectHangs = false;  // connect waits until cancelled
    // Counted on every call, whatever connect returns, so zero proves no connection was attempted.
    int connects = 0;
    bool closed = false;

    // The login answer is type 2, with the packet's id when the body matches password and -1
    // otherwise. A command gets "ok: " plus its body. Any other type, the marker included, gets
    // "Unknown request" and the type number under the same id.
    std::string standardReply(const RconPacket& packet) const {
        if (packet.type == 3) return serverPacket(packet.body == password ? packet.id : -1, 2, "");
        if (packet.type == 2) return serverPacket(packet.id, 0, "ok: " + packet.body);
        return serverPacket(packet.id, 0, "Unknown request " + std::to_string(packet.type));
    }

    // Host, port and timeout are ignored; while connectHangs is set, the cancel flag is checked
    // every 5 ms.
    ConnectStatus connect(const std::string&, std::uint16_t, int, const std::atomic<bool>& cancel) override {
        ++connects;
        while (connectHangs) {
            if (cancel.load()) return ConnectStatus::Cancelled;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return connectStatus;
    }
    IoStatus send(std::string_view bytes) override {
        // Once receive has reported the close, every later send fails as Closed.
        if (peerClosed_) return IoStatus::Closed;
        decoder_.feed(bytes);
        while (std::optional<RconPacket> packet = decoder_.next()) {
            // The previous reply counts as busy when it has bytes (end above start) and the reader
            // has not yet passed its start.
            if (lastReplyEnd_ > lastReplyStart_ && read_ <= lastReplyStart_) ++packetsWhileBusy;
            received.push_back(*packet);
            if (packet->type == 2) {
                commands.push_back(packet->body);
                // True only when the whole of outgoing_ had been read when the command arrived.
                commandAfterAnswers.push_back(read_ == outgoing_.size());
            }
            // Marks where this packet's reply begins, for the busy check on the next packet.
            lastReplyStart_ = outgoing_.size();
            // Commands received so far: 0 for the login and for a marker sent before any command,
            // and n for a marker sent after line n.
            const int commandNumber = static_cast<int>(commands.size());
            if (const int ms = stallMs ? stallMs(*packet, commandNumber) : 0; ms > 0) {
                // Records the offset where this reply begins and the time it may first be read.
                readyAt_.emplace_back(outgoing_.size(), Clock::now() + std::chrono::milliseconds(ms));
            }
            outgoing_ += reply ? reply(*packet, commandNumber) : standardReply(*packet);
            lastReplyEnd_ = outgoing_.size();
            // Once set, closing stays set for the rest of the connection.
            if (closeAfterReply) closing_ = true;
        }
        // Every client packet must pass the server-side decoder, whose limit allows a body of at
        // most 1446 bytes.
        EXPECT_EQ(decoder_.error(), bridge::DecodeError::None);
        return IoStatus::Ok;
    }
    bridge::Received receive(char* buffer, std::size_t capacity, int timeoutMs) override {
        std::size_t readable = outgoing_.size();
        // readable stops at the first recorded stall at or after the read position that has not
        // yet expired, so bytes before it can still be read.
        for (const auto& [at, ready] : readyAt_) {
            if (at >= read_ && Clock::now() < ready) {
                readable = at;
                break;
            }
        }
        // With everything read and no close pending, it waits up to 10 ms and appends whatever
        // idle returns, which may be nothing.
        if (read_ == outgoing_.size() && idle && !closing_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, 10)));
            outgoing_ += idle();
            readable = outgoing_.size();
        }
        if (read_ < readable) {
            // Gives the smallest of chunk, the caller's capacity and the bytes now readable.
            const std::size_t n = std::min({chunk, capacity, readable - read_});
            outgoing_.copy(buffer, n, read_);
            read_ += n;
            return {IoStatus::Ok, n};
        }
        // Closed comes only after every byte has been read, so the last reply is always heard
        // before the close.
        if (closing_ && read_ == outgoing_.size()) {
            peerClosed_ = true;
            return {IoStatus::Closed, 0};
        }
        // Otherwise it sleeps at most 5 ms and reports Timeout, so the client's wait keeps polling
        // and the time limit is enforced by runRcon itself.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, 5)));
        return {IoStatus::Timeout, 0};
    }
    void close() override { closed = true; }

private:
    using Clock = std::chrono::steady_clock;
    // Admits client packets of at most 1456 bytes after the length field, that is, a body of at
    // most 1446 bytes.
    bridge::RconDecoder decoder_{10 + 1446};
    std::vector<std::pair<std::size_t, Clock::time_point>> readyAt_;  // where a stall holds the bytes back
    std::string outgoing_;
    std::size_t read_ = 0;
    std::size_t lastReplyStart_ = 0;
    std::size_t lastReplyEnd_ = 0;
    bool closing_ = false;
    bool peerClosed_ = false;
};

// A GBK answer that fails to decode becomes an empty string.
const bridge::GbkConverter kGbk{
    gbk_codec::fromUtf8,
    [](std::string_view gbk) { return gbk_codec::toUtf8(gbk).value_or(std::string()); },
};

struct Outcome {
    RconResult result;
    // Each value given to the progress callback, one per confirmed line.
    std::vector<std::size_t> progress;
    std::vector<std::string> responses;  // as the answer handler heard them, in order
    std::vector<bool> cut;
};

// An answer handler that keeps what it hears in `out`, checking the lines come in order.
bridge::AnswerHandler keepAnswers(std::vector<std::string>& responses, std::vector<bool>& cut) {
    // Captures both vectors by reference, so they must outlive the handler; line numbers must
    // start at 1 and rise by one per call.
    return [&](std::size_t line, std::string_view text, bool wasCut) {
        EXPECT_EQ(line, responses.size() + 1);
        responses.emplace_back(text);
        cut.push_back(wasCut);
    };
}

Outcome run(ScriptedServer& server, const std::vector<std::string>& lines,
            bridge::ServerEncoding encoding = bridge::ServerEncoding::Utf8, int timeoutMs = 2000,
            const std::atomic<bool>* cancelFlag = nullptr) {
    bridge::RconEndpoint endpoint{"mc.example", 25575, "pw", encoding, timeoutMs};
    // A cancel flag that never fires, used when the caller gives none.
    static const std::atomic<bool> never{false};
    Outcome out;
    out.result = bridge::runRcon(
        server, endpoint, lines, cancelFlag ? *cancelFlag : never,
        [&](std::size_t done) { out.progress.push_back(done); }, kGbk, keepAnswers(out.responses, out.cut));
    return out;
}

TEST(RconSession, LogsInAndSendsEveryLineInOrderAfterThePreviousAnswer) {
    ScriptedServer server;
    const Outcome r = run(server, {"rpgitem a create", "rpgitem a damage 5 10", "rpgitem a give"});
    EXPECT_FALSE(r.result.error);
    EXPECT_EQ(r.result.linesRun, 3u);
    EXPECT_EQ(r.responses,
              (std::vector<std::string>{"ok: rpgitem a create", "ok: rpgitem a damage 5 10", "ok: rpgitem a give"}));
    // Progress rises by one after each line's answer.
    EXPECT_EQ(r.progress, (std::vector<std::size_t>{1, 2, 3}));
    ASSERT_GE(server.received.size(), 1u);
    // The login goes first, with the endpoint's password as its body.
    EXPECT_EQ(server.received[0].type, 3);
    EXPECT_EQ(server.received[0].body, "pw");
    const std::vector<std::string> lines = {"rpgitem a create", "rpgitem a damage 5 10", "rpgitem a give"};
    EXPECT_EQ(server.commands, lines);
    EXPECT_EQ(server.commandAfterAnswers, (std::vector<bool>{true, true, true})) << "one command at a time";
    EXPECT_EQ(server.packetsWhileBusy, 0) << "one packet at a time";
    // The transport is closed once the run ends.
    EXPECT_TRUE(server.closed);
}

TEST(RconSession, RefusedLoginSendsNoCommand) {
    ScriptedServer server;
    server.password = "other";
    const Outcome r = run(server, {"rpgitem a create"});
    ASSERT_TRUE(r.result.error);
    EXPECT_EQ(r.result.error->kind, RconFailure::LoginRefused);
    EXPECT_EQ(r.result.error->line, 0u);
    EXPECT_EQ(r.result.error->message.find("pw"), std::string::npos) << "the password is never shown";
    EXPECT_TRUE(server.commands.empty());
    EXPECT_EQ(r.result.linesRun, 0u);
}

TEST(RconSession, WithoutLinesOnlyLogsIn) {
    ScriptedServer good;
    EXPECT_FALSE(run(good, {}).result.error);
    // Without lines only the login packet goes out, not even a marker.
    EXPECT_EQ(good.received.size(), 1u);
    ScriptedServer refusing;
    refusing.password = "other";
    EXPECT_EQ(run(refusing, {}).result.error->kind, RconFailure::LoginRefused);
}

TEST(RconSession, JoinsAnAnswerSplitOverPacketsAndReads) {
    ScriptedServer server;
    // 7-byte receives cut through headers and bodies of the three packets each command gets back.
    server.chunk = 7;
    server.reply = [&](const RconPacket& packet, int) {
        if (packet.type != 2) return server.standardReply(packet);
        // Three packets under the command's id form one answer and are joined in order.
        return serverPacket(packet.id, 0, std::string(4096, 'a')) + serverPacket(packet.id, 0, std::string(4096, 'b')) +
               serverPacket(packet.id, 0, "end of " + packet.body);
    };
    const Outcome r = run(server, {"one", "two"});
    ASSERT_FALSE(r.result.error) << r.result.error->message;
    EXPECT_EQ(r.responses[0], std::string(4096, 'a') + std::string(4096, 'b') + "end of one");
    EXPECT_EQ(r.responses[1], std::string(4096, 'a') + std::string(4096, 'b') + "end of two");
}

TEST(RconSession, LeavesLateEchoesOfEarlierLinesAside) {
    // A server that answers the empty packet twice (as Source servers do):
    // the second echo arrives while the next line waits for its answer.
    ScriptedServer server;
    server.reply = [&](const RconPacket& packet, int) {
        if (packet.type != 0) return server.standardReply(packet);
        // The marker is echoed twice, the second time with a non-empty body; neither echo may join
        // the next line's answer.
        return serverPacket(packet.id, 0, "") + serverPacket(packet.id, 0, std::string("\0\0\x01\0\0", 5));
    };
    const Outcome r = run(server, {"one", "two", "three"});
    ASSERT_FALSE(r.result.error) << r.result.error->message;
    EXPECT_EQ(r.responses, (std::vector<std::string>{"ok: one", "ok: two", "ok: three"}));
}

TEST(RconSession, ALineTooLongStopsEverythingBeforeConnecting) {
    struct Case {
        std::string line;
        bridge::ServerEncoding encoding;
        bool fits;
        std::size_t encodedSize;
    };
    const auto many = [](std::string_view piece, int count) {
        std::string out;
        for (int i = 0; i < count; ++i) out += piece;
        return out;
    };
    using bridge::ServerEncoding;
    // The limit is 1446 bytes after encoding. In UTF-8, 482 three-byte characters make 1446 and
    // 483 make 1449; in GBK each character takes two bytes, so 723 make 1446 and 724 make 1448.
    const Case cases[] = {
        {std::string(1446, 'x'), ServerEncoding::Utf8, true, 1446},
        {std::string(1447, 'x'), ServerEncoding::Utf8, false, 1447},
        {many("中", 482), ServerEncoding::Utf8, true, 1446},
        {many("中", 483), ServerEncoding::Utf8, false, 1449},
        {many("中", 723), ServerEncoding::Gbk, true, 1446},
        {many("中", 724), ServerEncoding::Gbk, false, 1448},
    };
    for (const Case& c : cases) {
        ScriptedServer server;
        const Outcome r = run(server, {"first", c.line, "third"}, c.encoding);
        if (c.fits) {
            EXPECT_FALSE(r.result.error) << c.encodedSize;
            EXPECT_EQ(server.commands.size(), 3u);
            continue;
        }
        ASSERT_TRUE(r.result.error) << c.encodedSize;
        EXPECT_EQ(r.result.error->kind, RconFailure::LineTooLong);
        EXPECT_EQ(r.result.error->line, 2u);
        EXPECT_NE(r.result.error->message.find(std::to_string(c.encodedSize)), std::string::npos);
        EXPECT_EQ(server.connects, 0) << "nothing at all goes to the server";
        EXPECT_EQ(r.result.linesRun, 0u);
    }
}

TEST(RconSession, StopsAtAMalformedOrOversizedPacket) {
    const std::string bad[] = {
        int32Bytes(5) + int32Bytes(2),                                  // shorter than any packet
        int32Bytes(0x7FFFFFF0) + int32Bytes(2) + int32Bytes(0) + "ok",  // a length no buffer is sized from
        int32Bytes(4096 * 3 + 11) + int32Bytes(2),                      // one byte over the server limit
        int32Bytes(12) + int32Bytes(2) + int32Bytes(0) + "okxy",        // body not closed by two NULs
    };
    for (const std::string& bytes : bad) {
        for (const int badAt : {0, 2}) {  // the answer to the login or to the second line
            ScriptedServer server;
            // 3-byte receives deliver the bad length before the rest of the packet.
            server.chunk = 3;
            server.reply = [&](const RconPacket& packet, int command) {
                const bool login = packet.type == 3;
                // For badAt 0 the command branch can never match, since commands are numbered from
                // 1.
                if ((login && badAt == 0) || (packet.type == 2 && command == badAt)) return bytes;
                return server.standardReply(packet);
            };
            const Outcome r = run(server, {"one", "two", "three"});
            ASSERT_TRUE(r.result.error);
            EXPECT_EQ(r.result.error->kind, RconFailure::BadPacket);
            EXPECT_EQ(r.result.error->line, static_cast<std::size_t>(badAt));
            EXPECT_EQ(r.result.linesRun, static_cast<std::size_t>(badAt == 0 ? 0 : badAt - 1))
                << "the bad packet was no answer: its line is not confirmed";
            EXPECT_EQ(server.commands.size(), static_cast<std::size_t>(badAt)) << "nothing after the bad packet";
            if (badAt == 2) {
                EXPECT_EQ(r.responses[0], "ok: one");
            }
            EXPECT_TRUE(server.closed);
        }
    }
}

TEST(RconSession, AServerClosingMidRunNamesTheLineReached) {
    ScriptedServer server;
    server.reply = [&](const RconPacket& packet, int command) {
        if (command == 3) {
            server.closeAfterReply = true;
            return std::string();
        }
        return server.standardReply(packet);
    };
    const Outcome r = run(server, {"one", "two", "three", "four"});
    ASSERT_TRUE(r.result.error);
    EXPECT_EQ(r.result.error->kind, RconFailure::Closed);
    EXPECT_EQ(r.result.error->line, 3u);
    EXPECT_NE(r.result.error->message.find("第3条"), std::string::npos);
    EXPECT_NE(r.result.error->message.find("未能确认"), std::string::npos) << "line 3 got no answer";
    EXPECT_EQ(r.result.linesRun, 2u);
    EXPECT_EQ(r.progress, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(server.commands, (std::vector<std::string>{"one", "two", "three"})) << "nothing resent, nothing after";
}

TEST(RconSession, ASilentServerTimesOut) {
    for (const int silentAt : {0, 2}) {  // the login or the second line
        ScriptedServer server;
        server.reply = [&](const RconPacket& packet, int command) {
            const bool silent = silentAt == 0 ? packet.type == 3 : command == silentAt;
            return silent ? std::string() : server.standardReply(packet);
        };
        const Outcome r = run(server, {"one", "two", "three"}, bridge::ServerEncoding::Utf8, 120);
        ASSERT_TRUE(r.result.error);
        EXPECT_EQ(r.result.error->kind, RconFailure::Timeout);
        EXPECT_EQ(r.result.error->line, static_cast<std::size_t>(silentAt));
        EXPECT_NE(r.result.error->message.find("120"), std::string::npos);
        EXPECT_EQ(server.commands.size(), static_cast<std::size_t>(silentAt));
        if (silentAt == 2) {
            EXPECT_EQ(r.result.linesRun, 1u);
            EXPECT_NE(r.result.error->message.find("第2条指令在 120 毫秒内没有回应，未能确认"), std::string::npos)
                << r.result.error->message;
        }
    }
}

TEST(RconSession, ConnectionFailuresHaveTheirKindAndMessage) {
    struct Case {
        ConnectStatus status;
        RconFailure kind;
        std::string_view inMessage;
    };
    // Each ConnectStatus maps to its failure kind; the message names the host, host:port, the
    // timeout in ms, or the network-error text.
    const Case cases[] = {
        {ConnectStatus::NotResolved, RconFailure::NotResolved, "mc.example"},
        {ConnectStatus::Refused, RconFailure::Refused, "mc.example:25575"},
        {ConnectStatus::Timeout, RconFailure::Timeout, "2000"},
        {ConnectStatus::Error, RconFailure::NetworkError, "网络错误"},
    };
    for (const Case& c : cases) {
        ScriptedServer server;
        server.connectStatus = c.status;
        const Outcome r = run(server, {"one"});
        ASSERT_TRUE(r.result.error);
        EXPECT_EQ(r.result.error->kind, c.kind);
        EXPECT_EQ(r.result.error->line, 0u);
        EXPECT_NE(r.result.error->message.find(c.inMessage), std::string::npos) << r.result.error->message;
        // Nothing is sent after a failed connect.
        EXPECT_TRUE(server.received.empty());
    }
}

TEST(RconSession, CancelStopsBeforeTheNextLine) {
    ScriptedServer server;
    std::atomic<bool> cancel{false};
    bridge::RconEndpoint endpoint{"mc.example", 25575, "pw", bridge::ServerEncoding::Utf8, 2000};
    const RconResult result = bridge::runRcon(
        server, endpoint, {"one", "two", "three"}, cancel, [&](std::size_t done) { cancel = done == 1; }, kGbk);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->kind, RconFailure::Cancelled);
    // Cancelled names the next line, 2, and linesRun counts the one confirmed line.
    EXPECT_EQ(result.error->line, 2u);
    EXPECT_EQ(result.linesRun, 1u);
    EXPECT_NE(result.error->message.find("已发送 1 条"), std::string::npos);
    EXPECT_EQ(server.commands, (std::vector<std::string>{"one"}));
}

TEST(RconSession, CancelEndsAWaitForASlowServer) {
    ScriptedServer server;
    server.reply = [&](const RconPacket& packet, int command) {
        return command == 1 ? std::string() : server.standardReply(packet);
    };
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cancel = true;
    });
    // The server's timeout is far longer than the test: only the cancel can end the wait.
    const Outcome r = run(server, {"one", "two"}, bridge::ServerEncoding::Utf8, 600000, &cancel);
    // Joined before the checks, so the thread never outlives the flag it captures.
    canceller.join();
    ASSERT_TRUE(r.result.error);
    EXPECT_EQ(r.result.error->kind, RconFailure::Cancelled);
    EXPECT_EQ(server.commands, (std::vector<std::string>{"one"}));
}

TEST(RconSession, EncodesBodiesAndPasswordPerServer) {
    struct Case {
        bridge::ServerEncoding encoding;
        std::string body;
    };
    const Case cases[] = {
        {bridge::ServerEncoding::Utf8, "give \xE4\xB8\xAD"},
        {bridge::ServerEncoding::Gbk, "give \xD6\xD0"},
    };
    for (const Case& c : cases) {
        ScriptedServer server;
        // The expected password is the line as encoded for that server, so the login succeeds only
        // if the password goes through the same conversion as the lines.
        server.password = c.body;
        bridge::RconEndpoint endpoint{"mc.example", 25575, "give 中", c.encoding, 2000};
        const std::atomic<bool> cancel{false};
        std::vector<std::string> responses;
        std::vector<bool> cut;
        const RconResult result =
            bridge::runRcon(server, endpoint, {"give 中"}, cancel, {}, kGbk, keepAnswers(responses, cut));
        ASSERT_FALSE(result.error) << result.error->message;
        EXPECT_EQ(server.commands, std::vector<std::string>{c.body});
        // The standard reply echoes the encoded body, and runRcon converts it back to UTF-8.
        EXPECT_EQ(responses, std::vector<std::string>{"ok: give 中"}) << "answers come back as UTF-8";
    }
}

TEST(RconSession, AnswersBecomeWellFormedText) {
    ScriptedServer server;
    server.reply = [&](const RconPacket& packet, int) {
        if (packet.type != 2) return server.standardReply(packet);
        return serverPacket(packet.id, 0,
                            "\xC2\xA7"
                            "a\xFF\xFEok");  // § colour code, then two stray bytes
    };
    const Outcome r = run(server, {"one"});
    ASSERT_FALSE(r.result.error);
    // Each stray byte becomes the replacement character U+FFFD (EF BF BD), while the two-byte §
    // sign is kept.
    EXPECT_EQ(r.responses, std::vector<std::string>{"\xC2\xA7"
                                                    "a\xEF\xBF\xBD\xEF\xBF\xBDok"});
}

std::string repeated(std::string_view piece, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += piece;
    return out;
}

TEST(RconSession, SendsOnePacketAtATimeToEveryKindOfServer) {
    // How servers end an answer: the game servers echo the marker as
    // "Unknown request 0"; Source-style servers echo it twice; some ignore it.
    enum class Marker { Unknown, Twice, Ignored };
    struct Case {
        const char* name;
        Marker marker;
        std::size_t chunk;       // bytes per receive
        std::size_t pieceUnits;  // answer split into packets of this many characters
    };
    // Cases: a server echoing the marker over 1460-byte receives, one splitting answers into
    // 2048-character packets, one echoing the marker twice over 7-byte receives, and one that
    // never answers markers.
    const Case cases[] = {
        {"game server", Marker::Unknown, 1460, 4096},
        {"proxy", Marker::Unknown, 1 << 20, 2048},
        {"double echo", Marker::Twice, 7, 4096},
        {"ignores unknown types", Marker::Ignored, 1 << 20, 4096},
    };
    // 5000 three-byte characters, 15000 bytes, so every answer spans several packets.
    const std::string filler = repeated("中", 5000);
    for (const Case& c : cases) {
        ScriptedServer server;
        server.chunk = c.chunk;
        server.reply = [&](const RconPacket& packet, int) -> std::string {
            if (packet.type == 0) {
                if (c.marker == Marker::Ignored) return {};
                if (c.marker == Marker::Twice) {
                    return serverPacket(packet.id, 0, "") + serverPacket(packet.id, 0, std::string("\0\0\x01\0\0", 5));
                }
            }
            if (packet.type != 2) return server.standardReply(packet);
            const std::string text = "ok: " + packet.body + " " + filler;
            std::string out;
            // "ok: rpgitem 剑 lore 第1行 " is 29 bytes, so a cut at 12288 falls one byte into a
            // character. The expected answers are whole, so the pieces must be joined as bytes
            // before conversion.
            for (std::size_t at = 0; at < text.size(); at += c.pieceUnits * 3) {
                out += serverPacket(packet.id, 0, text.substr(at, c.pieceUnits * 3));
            }
            return out;
        };
        std::vector<std::string> lines;
        for (int i = 1; i <= 5; ++i) lines.push_back("rpgitem 剑 lore 第" + std::to_string(i) + "行");
        const Outcome r = run(server, lines);
        ASSERT_FALSE(r.result.error) << c.name << ": " << r.result.error->message;
        EXPECT_EQ(server.commands, lines) << c.name;
        EXPECT_EQ(server.packetsWhileBusy, 0) << c.name << ": a packet went out before the one before was answered";
        ASSERT_EQ(r.responses.size(), lines.size()) << c.name;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(r.responses[i], "ok: " + lines[i] + " " + filler) << c.name << " line " << i + 1;
        }
        EXPECT_EQ(r.cut, std::vector<bool>(lines.size(), false)) << c.name;
    }
}

TEST(RconSession, AcceptsTheLargestPacketsServersSend) {
    // 4096 UTF-16 units of Chinese text: 12288 bytes once encoded.
    ScriptedServer server;
    // 1000-byte receives spread the 12302 bytes of the packet over 13 reads.
    server.chunk = 1000;
    const std::string full = repeated("中", 4096);
    server.reply = [&](const RconPacket& packet, int) {
        return packet.type == 2 ? serverPacket(packet.id, 0, full) : server.standardReply(packet);
    };
    const Outcome r = run(server, {"one"});
    ASSERT_FALSE(r.result.error) << r.result.error->message;
    EXPECT_EQ(r.responses, std::vector<std::string>{full});
}

TEST(RconSession, AFloodedAnswerKeepsItsStartAndTheRunGoesOn) {
    ScriptedServer server;
    const std::string piece = repeated("中", 4096);
    // 100 packets of 12288 bytes make 1,228,800 bytes.
    constexpr int kPieces = 100;  // 1.2 MB, above the cap
    server.reply = [&](const RconPacket& packet, int command) {
        if (packet.type != 2 || command != 1) return server.standardReply(packet);
        std::string out;
        for (int i = 0; i < kPieces; ++i) out += serverPacket(packet.id, 0, piece);
        return out;
    };
    const Outcome r = run(server, {"one", "two"});
    ASSERT_FALSE(r.result.error) << r.result.error->message;
    ASSERT_EQ(r.responses.size(), 2u);
    const std::string& first = r.responses[0];
    EXPECT_LE(first.size(), bridge::kMaxAnswerBytes);
    // The kept size lies less than three bytes under the cap, so the cut falls on a character
    // boundary.
    EXPECT_GT(first.size(), bridge::kMaxAnswerBytes - 3);
    EXPECT_EQ(first, repeated("中", first.size() / 3)) << "the start is kept, whole characters only";
    EXPECT_EQ(r.cut, (std::vector<bool>{true, false}));
    EXPECT_EQ(r.responses[1], "ok: two");
}

TEST(RconSession, AServerThatStallsIsSentNothingUntilItHasReadWhatCameBefore) {
    // A game server stalls (a garbage collection, a lag spike) longer than
    // any quiet period: the marker after the 2nd answer, or the marker that
    // learns whether it echoes, waits unread in its buffer meanwhile.
    struct Case {
        const char* name;
        int stalledCommand;  // the stall holds back the echo of the marker after this command (0: the first marker)
        int stallMs;
    };
    // Each stall lasts three times kQuietMs.
    const Case cases[] = {{"after line 2", 2, 3 * bridge::kQuietMs}, {"after the login", 0, 3 * bridge::kQuietMs}};
    const std::vector<std::string> lines = {"one", "two", "three", "four"};
    for (const Case& c : cases) {
        ScriptedServer server;
        server.chunk = 1460;
        server.stallMs = [&](const RconPacket& packet, int command) {
            return packet.type == 0 && command == c.stalledCommand ? c.stallMs : 0;
        };
        const Outcome r = run(server, lines);
        ASSERT_FALSE(r.result.error) << c.name << ": " << r.result.error->message;
        EXPECT_EQ(r.result.linesRun, lines.size()) << c.name;
        EXPECT_EQ(server.commands, lines) << c.name;
        // The client waited for the held-back echo before sending its next packet.
        EXPECT_EQ(server.packetsWhileBusy, 0) << c.name << ": a packet joined an unread one in the server's buffer";
    }
}

TEST(RconSession, AServerSeenNotToEchoGetsNoMoreMarkers) {
    ScriptedServer server;
    server.reply = [&](const RconPacket& packet, int) {
        // Markers get no reply at all.
        return packet.type == 0 ? std::string() : server.standardReply(packet);
    };
    const Outcome r = run(server, {"one", "two", "three"}, bridge::ServerEncoding::Utf8, 300);
    ASSERT_FALSE(r.result.error) << r.result.error->message;
    EXPECT_EQ(r.responses, (std::vector<std::string>{"ok: one", "ok: two", "ok: three"}));
    int markers = 0;
    for (const RconPacket& packet : server.received) markers += packet.type == 0;
    // The client stops sending markers once one has gone unanswered.
    EXPECT_EQ(markers, 1) << "only the marker that learnt it";
}

TEST(RconSession, AnAnswerThatNeverEndsIsCutAtTheLinesTimeout) {
    // A broken plug-in sends empty answer packets without end; the server,
    // busy with them, never reads the marker.
    for (const bool echoes : {true, false}) {
        ScriptedServer server;
        // A commandId of 0 means no command yet, and idle then sends nothing.
        std::int32_t commandId = 0;
        server.reply = [&](const RconPacket& packet, int command) {
            if (packet.type == 2) commandId = packet.id;
            // With echoes only the first marker, sent before any command, is answered; without
            // echoes none is.
            if (packet.type == 0 && (!echoes || command > 0)) return std::string();
            return server.standardReply(packet);
        };
        server.idle = [&] { return commandId ? serverPacket(commandId, 0, "") : std::string(); };
        const Outcome r = run(server, {"one", "two"}, bridge::ServerEncoding::Utf8, 300);
        ASSERT_TRUE(r.result.error) << echoes;
        EXPECT_EQ(r.result.error->kind, RconFailure::Timeout) << echoes;
        EXPECT_EQ(r.result.error->line, 1u) << echoes;
        EXPECT_EQ(r.result.linesRun, 1u) << echoes << ": its answer began";
        EXPECT_NE(r.result.error->message.find("第1条指令的回应在 300 毫秒内没有结束"), std::string::npos)
            << r.result.error->message;
        EXPECT_EQ(server.commands, std::vector<std::string>{"one"}) << echoes;
    }
}

TEST(RconSession, TheCutEndsOnACharacterOfTheServersEncodingAndTakesNothingLater) {
    struct Case {
        bridge::ServerEncoding encoding;
        std::string character;  // as the server sends it
    };
    const Case cases[] = {{bridge::ServerEncoding::Utf8, "中"}, {bridge::ServerEncoding::Gbk, "\xD6\xD0"}};
    for (const Case& c : cases) {
        // One odd byte first, so that the cap falls inside a character.
        const std::string piece = repeated(c.character, 4000);
        // Enough packets to pass kMaxAnswerBytes by more than a whole packet.
        const std::size_t packets = bridge::kMaxAnswerBytes / piece.size() + 2;
        ScriptedServer server;
        server.reply = [&](const RconPacket& packet, int command) {
            if (packet.type != 2 || command != 1) return server.standardReply(packet);
            std::string out = serverPacket(packet.id, 0, "a");
            for (std::size_t i = 0; i < packets; ++i) out += serverPacket(packet.id, 0, piece);
            // A packet after the cap, which must not appear in the answer.
            return out + serverPacket(packet.id, 0, "later");
        };
        const Outcome r = run(server, {"one"}, c.encoding);
        ASSERT_FALSE(r.result.error) << r.result.error->message;
        // After the 1 byte of "a", (kMaxAnswerBytes - 1) / size whole characters of the server's
        // encoding fit; GBK answers are converted, so the expected text is UTF-8 either way.
        const std::size_t kept = (bridge::kMaxAnswerBytes - 1) / c.character.size();
        EXPECT_EQ(r.responses, std::vector<std::string>{"a" + repeated("中", kept)});
        EXPECT_EQ(r.cut, std::vector<bool>{true});
    }
}

TEST(RconSession, CancelEndsAConnectThatGetsNoAnswer) {
    ScriptedServer server;
    server.connectHangs = true;
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cancel = true;
    });
    // Only the cancel can end the connect: the test would hang otherwise.
    const Outcome r = run(server, {"one"}, bridge::ServerEncoding::Utf8, 600000, &cancel);
    canceller.join();
    ASSERT_TRUE(r.result.error);
    EXPECT_EQ(r.result.error->kind, RconFailure::Cancelled);
    EXPECT_EQ(r.result.error->line, 1u);
    EXPECT_EQ(r.result.linesRun, 0u);
    EXPECT_TRUE(server.received.empty());
}

TEST(RconSession, APasswordAboveTheLimitIsNeverSent) {
    // 1446 bytes is the largest body the server-side decoder accepts; 1447 is one over.
    for (const std::size_t size : {std::size_t{1446}, std::size_t{1447}}) {
        ScriptedServer server;
        server.password = std::string(size, 'p');
        bridge::RconEndpoint endpoint{"mc.example", 25575, server.password, bridge::ServerEncoding::Utf8, 2000};
        const std::atomic<bool> cancel{false};
        const RconResult result = bridge::runRcon(server, endpoint, {"one"}, cancel, {}, kGbk);
        if (size == 1446) {
            EXPECT_FALSE(result.error) << result.error->message;
            continue;
        }
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->kind, RconFailure::PasswordTooLong);
        EXPECT_NE(result.error->message.find("1447"), std::string::npos) << result.error->message;
        // The message gives the length but never the password itself.
        EXPECT_EQ(result.error->message.find(server.password), std::string::npos);
        EXPECT_EQ(server.connects, 0);
    }
}

TEST(RconSession, LinesAreTheNonEmptyOutputLinesWithoutTheirSlash) {
    struct Case {
        std::string_view text;
        std::vector<std::string> lines;
    };
    // Lines split at CR LF and empty ones drop. One leading slash is removed, so "/" alone becomes
    // empty and drops, while a leading space keeps its slash.
    const Case cases[] = {
        {"", {}},
        {"\r\n\r\n", {}},
        {"/rpgitem a create\r\n\r\n/rpgitem a give\r\n", {"rpgitem a create", "rpgitem a give"}},
        {"rpgitem a create", {"rpgitem a create"}},
        {"//double\r\n/\r\n /space", {"/double", " /space"}},
    };
    for (const Case& c : cases) EXPECT_EQ(bridge::rconLines(c.text), c.lines) << c.text;
}

TEST(RconSession, AServersLabelNamesItsHostAndBracketsAnIpv6Address) {
    struct Case {
        std::string host;
        std::uint16_t port;
        std::string label;
    };
    // A host with a colon goes in brackets, zone id included; an empty host shows a placeholder.
    const Case cases[] = {{"mc.example", 25575, "mc.example:25575"},
                          {"::1", 25575, "[::1]:25575"},
                          {"fe80::1%eth0", 1, "[fe80::1%eth0]:1"},
                          {"", 1, "（未填写主机）:1"}};
    for (const Case& c : cases) {
        bridge::RconEndpoint endpoint;
        endpoint.host = c.host;
        endpoint.port = c.port;
        EXPECT_EQ(bridge::endpointLabel(endpoint), c.label);
        // The Refused message contains the same label.
        EXPECT_NE(bridge::rconMessage(RconFailure::Refused, 0, endpoint).find(c.label), std::string::npos) << c.label;
    }
}

}  // namespace
