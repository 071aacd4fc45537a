// The run to many servers at once over in-memory servers, and the texts the
// user sees of it (progress line, result report).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "bridge/rcon_packet.h"
#include "bridge/rcon_report.h"
#include "bridge/rcon_runner.h"

namespace {

using bridge::ConnectStatus;
using bridge::IoStatus;
using bridge::RconFailure;

// Builds a packet in RCON layout: little-endian 32-bit length, id and type, then the body and two
// zero bytes. The length counts everything after itself. An empty body gives length 10 and 14
// bytes in all.
std::string serverPacket(std::int32_t id, std::int32_t type, std::string_view body) {
    std::string out;
    for (std::int32_t value : {static_cast<std::int32_t>(body.size() + 10), id, type}) {
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
    return out + std::string(body) + std::string(2, '\0');
}

// What every in-memory server of one test saw, by the host it was given.
struct Servers {
    // Every field is read and written under this mutex, because each server runs on its own
    // thread.
    std::mutex mutex;
    // The commands each host received, in order.
    std::map<std::string, std::vector<std::string>> commands;
    // Connections wait here until this many have connected (0: no wait).
    int meetAt = 0;
    // Connections made so far, checked against meetAt.
    int connected = 0;
    // Notified on each connect, so waiting connections check meetAt again.
    std::condition_variable met;
    int open = 0;  // connections open now, and at most
    int mostOpen = 0;
};

// Answers like a Minecraft server; the password is "pw". A server whose host
// starts with "slow" answers nothing until the run is cancelled.
class MemoryServer : public bridge::RconTransport {
public:
    explicit MemoryServer(Servers& servers) : servers_(servers) {}
    ConnectStatus connect(const std::string& host, std::uint16_t, int, const std::atomic<bool>&) override {
        host_ = host;
        std::unique_lock lock(servers_.mutex);
        ++servers_.connected;
        // Tracks the peak number of connections open at once, which the pool test checks.
        servers_.mostOpen = std::max(servers_.mostOpen, ++servers_.open);
        open_ = true;
        servers_.met.notify_all();
        // With meetAt 0 the predicate holds at once. Otherwise the connection waits up to 10 s for
        // the rest and reports Timeout if they never come.
        const bool allThere = servers_.met.wait_for(lock, std::chrono::seconds(10),
                                                    [&] { return servers_.connected >= servers_.meetAt; });
        return allThere ? ConnectStatus::Connected : ConnectStatus::Timeout;
    }
    IoStatus send(std::string_view bytes) override {
        // The decoder buffers bytes, so a packet split across sends is read once it is complete.
        decoder_.feed(bytes);
        while (std::optional<bridge::RconPacket> p = decoder_.next()) {
            // Type 3 is a login. A wrong password is answered with id -1, which RCON clients read
            // as a refused login.
            if (p->type == 3) {
                out_ += serverPacket(p->body == "pw" ? p->id : -1, 2, "");
            } else if (p->type == 2) {
                std::lock_guard lock(servers_.mutex);
                // Type 2 is a command. It is recorded under its host and echoed back with an "ok:
                // " prefix.
                servers_.commands[host_].push_back(p->body);
                out_ += serverPacket(p->id, 0, "ok: " + p->body);
            } else {
                out_ += serverPacket(p->id, 0, "Unknown request 0");
            }
        }
        return IoStatus::Ok;
    }
    bridge::Received receive(char* buffer, std::size_t capacity, int timeoutMs) override {
        // A slow host still sends its login reply, but once it has a command it answers nothing
        // more. Only a cancel ends such a run.
        if (out_.empty() || (host_.rfind("slow", 0) == 0 && !servers_.commands[host_].empty())) {
            // Sleeping at most 5 ms lets a cancel be noticed quickly.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, 5)));
            return {IoStatus::Timeout, 0};
        }
        // Copies as much as fits. The rest stays queued for the next receive.
        const std::size_t n = std::min(capacity, out_.size());
        out_.copy(buffer, n);
        out_.erase(0, n);
        return {IoStatus::Ok, n};
    }
    void close() override {
        std::lock_guard lock(servers_.mutex);
        // open_ makes a second close leave the open count alone.
        if (open_) --servers_.open;
        open_ = false;
    }

private:
    Servers& servers_;
    bool open_ = false;
    std::string host_;
    bridge::RconDecoder decoder_{1 << 20};
    std::string out_;
};

// The default password "pw" is the one MemoryServer accepts. The 60 s timeout keeps waits in the
// tests from timing out.
bridge::ServerEntry server(std::string name, std::string host, std::string password = "pw", bool enabled = true) {
    bridge::ServerEntry entry;
    entry.name = std::move(name);
    entry.enabled = enabled;
    entry.endpoint.host = std::move(host);
    entry.endpoint.password = std::move(password);
    entry.endpoint.timeoutMs = 60000;
    return entry;
}

// Both directions return the text unchanged.
bridge::GbkConverter noGbk() {
    return {[](std::string_view s) { return std::string(s); }, [](std::string_view s) { return std::string(s); }};
}

// Waits (bounded) until every server of the run has finished.
bool waitForEnd(const bridge::ConcurrentRconRun& run) {
    // 2000 polls of 5 ms bound the wait at about 10 s.
    for (int i = 0; i < 2000 && !run.finished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return run.finished();
}

TEST(ConcurrentRconRun, EveryServerGetsEveryLineInOrderAndAFailingOneStopsNoOther) {
    Servers seen;
    seen.meetAt = 3;  // each connection waits for the other two: the runs overlap
    std::atomic<int> changes{0};
    const std::vector<std::string> lines{"rpgitem a remove", "rpgitem a create", "rpgitem a give"};
    // An answer log for three servers with the default budget.
    bridge::AnswerLog answers(3, bridge::kMaxAnswersKept);
    // The arguments are: entries, lines, transport factory, encoding converter, change callback
    // and answer callback.
    bridge::ConcurrentRconRun run(
        {server("大厅", "lobby"), server("生存", "survival", "wrong"), server("创造", "creative")}, lines,
        [&] { return std::make_unique<MemoryServer>(seen); }, noGbk(), [&] { ++changes; },
        [&](std::size_t s, std::size_t line, std::string_view text, bool cut) { answers.add(s, line, text, cut); });
    ASSERT_TRUE(waitForEnd(run));
    const auto states = run.states();
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(seen.commands["lobby"], lines);
    EXPECT_EQ(seen.commands["creative"], lines);
    EXPECT_EQ(seen.commands.count("survival"), 0u) << "a refused login sent commands";
    EXPECT_EQ(states[0].result.linesRun, 3u);
    EXPECT_FALSE(states[0].result.error);
    ASSERT_EQ(answers.of(0).size(), 3u);
    for (std::size_t n = 0; n < 3; ++n) EXPECT_EQ(answers.of(0)[n].text, "ok: " + lines[n]);
    EXPECT_TRUE(answers.of(1).empty());
    ASSERT_TRUE(states[1].result.error);
    EXPECT_EQ(states[1].result.error->kind, RconFailure::LoginRefused);
    EXPECT_EQ(states[2].linesDone, 3u);
    EXPECT_GE(changes.load(), 3 + 3 + 3) << "a change after every line and at every end";
}

TEST(ConcurrentRconRun, CancellingStopsEveryServerBeforeItsNextLine) {
    Servers seen;
    const std::vector<std::string> lines{"one", "two", "three"};
    // No change callback is given.
    bridge::ConcurrentRconRun run({server("A", "slowA"), server("B", "slowB")}, lines,
                                  [&] { return std::make_unique<MemoryServer>(seen); }, noGbk(), {});
    for (int i = 0; i < 2000; ++i) {  // both have sent their first line and wait for its answer
        {
            std::lock_guard lock(seen.mutex);
            if (seen.commands["slowA"].size() == 1 && seen.commands["slowB"].size() == 1) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Cancel once both servers are waiting on their first answer.
    run.cancel();
    ASSERT_TRUE(waitForEnd(run));
    for (const auto& state : run.states()) {
        ASSERT_TRUE(state.result.error);
        EXPECT_EQ(state.result.error->kind, RconFailure::Cancelled);
        EXPECT_EQ(state.result.error->line, 1u);
        EXPECT_EQ(state.result.linesRun, 0u) << "the first line was sent, but its answer never began";
    }
    EXPECT_EQ(seen.commands["slowA"], std::vector<std::string>{"one"});
    EXPECT_EQ(seen.commands["slowB"], std::vector<std::string>{"one"});
}

// A transport whose every step fails as an allocation would.
class ExhaustedTransport : public bridge::RconTransport {
public:
    ConnectStatus connect(const std::string&, std::uint16_t, int, const std::atomic<bool>&) override {
        return ConnectStatus::Connected;
    }
    IoStatus send(std::string_view) override { throw std::bad_alloc(); }
    bridge::Received receive(char*, std::size_t, int) override { throw std::bad_alloc(); }
    void close() override {}
};

TEST(ConcurrentRconRun, AnEntryWithAProblemIsNeverContactedAndAFaultStopsOnlyItsServer) {
    Servers seen;
    std::atomic<int> transportsMade{0};
    bridge::ServerEntry broken = server("坏", "broken");
    // An entry with a problem text is skipped before any transport is made for it.
    broken.problem = "服务器「坏」的 port=25x 无法识别（端口须为 1 到 65535 之间的整数）";
    bridge::ConcurrentRconRun run({broken, server("满", "exhausted"), server("好", "good")}, {"one", "two"},
                                  [&]() -> std::unique_ptr<bridge::RconTransport> {
                                      // The first transport made throws bad_alloc on every send
                                      // and receive. It goes to whichever valid entry starts
                                      // first.
                                      if (++transportsMade == 1) return std::make_unique<ExhaustedTransport>();
                                      return std::make_unique<MemoryServer>(seen);
                                  },
                                  noGbk(), {});
    ASSERT_TRUE(waitForEnd(run));
    const auto states = run.states();
    // A count of 2 means only the two valid entries asked for a transport.
    EXPECT_EQ(transportsMade.load(), 2) << "the broken entry got a connection";
    ASSERT_TRUE(states[0].result.error);
    EXPECT_EQ(states[0].result.error->kind, RconFailure::BadEntry);
    EXPECT_NE(states[0].result.error->message.find(broken.problem), std::string::npos);
    EXPECT_EQ(states[0].result.linesRun, 0u);
    const std::string report = bridge::runReport(run.servers(), run.lines(), states, nullptr);
    // The report names the problem after its skip label.
    EXPECT_NE(report.find("跳过：" + broken.problem), std::string::npos) << report;
    // The exhausted one's fault stays in its thread; which of the two got it depends on the order they started.
    const bool firstExhausted = states[1].result.error && states[1].result.error->kind == RconFailure::Internal;
    const auto& exhausted = states[firstExhausted ? 1 : 2].result;
    const auto& good = states[firstExhausted ? 2 : 1].result;
    ASSERT_TRUE(exhausted.error);
    EXPECT_EQ(exhausted.error->kind, RconFailure::Internal);
    EXPECT_EQ(exhausted.linesRun, 0u);
    EXPECT_FALSE(good.error);
    EXPECT_EQ(good.linesRun, 2u);
}

TEST(ConcurrentRconRun, AFixedPoolServesTwoHundredServersEachWithEveryLine) {
    Servers seen;
    const std::vector<std::string> lines{"rpgitem a remove", "rpgitem a create", "rpgitem a give"};
    std::vector<bridge::ServerEntry> entries;
    for (int i = 0; i < 200; ++i) entries.push_back(server("服" + std::to_string(i), "host" + std::to_string(i)));
    bridge::ConcurrentRconRun run(entries, lines, [&] { return std::make_unique<MemoryServer>(seen); }, noGbk(), {});
    ASSERT_TRUE(waitForEnd(run));
    // 200 servers run, yet no more connections are open at once than the worker pool has.
    EXPECT_LE(seen.mostOpen, static_cast<int>(bridge::kWorkerPool));
    const auto states = run.states();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(seen.commands[entries[i].endpoint.host], lines) << i;
        EXPECT_FALSE(states[i].result.error) << i;
    }
    const bridge::RunProgress progress = run.progress();
    EXPECT_EQ(progress.serversDone, 200u);
    // 200 servers × 3 lines = 600.
    EXPECT_EQ(progress.linesRun, 600u);
    EXPECT_EQ(run.finishedSince(0).size(), 200u);
}

TEST(ConcurrentRconRun, WorkersOrConnectionsTheSystemCannotGiveFailTheirServersNotTheProgram) {
    struct Case {
        const char* name;
        int workersGiven;  // threads the system starts before it refuses (-1: any number)
        bool connectionsGiven;
    };
    const Case cases[] = {{"no thread at all", 0, true}, {"two threads", 2, true}, {"no connection", -1, false}};
    for (const Case& c : cases) {
        Servers seen;
        int started = 0;
        // Throws the same system_error that std::thread raises when the system refuses a thread.
        const auto startWorker = [&](std::function<void()> work) {
            if (c.workersGiven >= 0 && started >= c.workersGiven) {
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            ++started;
            return std::thread(std::move(work));
        };
        std::vector<bridge::ServerEntry> entries;
        for (int i = 0; i < 20; ++i) entries.push_back(server("服" + std::to_string(i), "host" + std::to_string(i)));
        bridge::ConcurrentRconRun run(
            entries, {"one", "two"},
            [&]() -> std::unique_ptr<bridge::RconTransport> {
                // A null transport means the system gave no connection.
                if (!c.connectionsGiven) return nullptr;
                return std::make_unique<MemoryServer>(seen);
            },
            noGbk(), {}, {}, startWorker);
        ASSERT_TRUE(waitForEnd(run)) << c.name;
        const auto states = run.states();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // With two threads given, those two serve all 20 servers, and each succeeds.
            if (c.workersGiven == 2) {
                EXPECT_FALSE(states[i].result.error) << c.name << " " << i;
                continue;
            }
            ASSERT_TRUE(states[i].result.error) << c.name << " " << i;
            // With no thread every server fails as NoWorker. With no connection every server fails
            // as NoConnection.
            EXPECT_EQ(states[i].result.error->kind,
                      c.workersGiven == 0 ? RconFailure::NoWorker : RconFailure::NoConnection)
                << c.name;
            EXPECT_NE(states[i].result.error->message.find("资源不足"), std::string::npos) << c.name;
        }
        const std::string report = bridge::runReport(run.servers(), run.lines(), states, nullptr);
        // The last server appears in the report even when no server ran.
        EXPECT_NE(report.find("【服19】"), std::string::npos) << c.name << ": every server is in the report";
    }
}

TEST(ConcurrentRconRun, OnlyEnabledServersTakePartInFileOrder) {
    const auto enabled = bridge::enabledServers(
        {server("a", "h1"), server("b", "h2", "pw", false), server("c", "h3"), server("d", "h4", "pw", false)});
    ASSERT_EQ(enabled.size(), 2u);
    EXPECT_EQ(enabled[0].name, "a");
    EXPECT_EQ(enabled[1].name, "c");
    EXPECT_TRUE(bridge::enabledServers({server("x", "h", "pw", false)}).empty());
}

// Builds a state from lines done, the finished flag, lines run and an optional error.
bridge::ServerRunState state(std::size_t done, bool finished, std::size_t run = 0,
                             std::optional<bridge::RconError> error = {}) {
    bridge::ServerRunState s;
    s.linesDone = done;
    s.finished = finished;
    s.result.linesRun = run;
    s.result.error = std::move(error);
    return s;
}

TEST(RunReport, ProgressCountsFinishedServersAndLinesSent) {
    // One of two servers has finished. Lines sent are the unfinished server's 3 done plus the
    // finished one's 2 run, giving 5 of 2 × 10 = 20.
    EXPECT_EQ(bridge::runProgressText(bridge::runProgress({state(3, false), state(0, true, 2)}, 10)),
              "已完成 1/2 台服务器，已发送 5/20 条指令");
    EXPECT_EQ(bridge::runProgressText(bridge::runProgress({}, 10)), "已完成 0/0 台服务器，已发送 0/0 条指令");
}

TEST(RunReport, TheBarCountsWhatTheTextCounts) {
    // A server that stopped after 1 of 7 lines counts 1, not 7: the bar
    // stands where the text says.
    const bridge::RunProgress progress = bridge::runProgress({state(0, true, 1), state(1, false)}, 7);
    EXPECT_EQ(progress.serversDone, 1u);
    EXPECT_EQ(progress.servers, 2u);
    EXPECT_EQ(progress.linesRun, 2u);
    EXPECT_EQ(progress.lines, 14u);
    EXPECT_EQ(bridge::runProgressText(progress), "已完成 1/2 台服务器，已发送 2/14 条指令");
}

TEST(RunReport, NamesEachServersLinesFailureAndResponses) {
    const std::vector<std::string> lines{"rpgitem a remove", "rpgitem a give"};
    const bridge::RconError closed{RconFailure::Closed, 2, "服务器在第2条指令时关闭了连接，之后的指令未发送"};
    bridge::AnswerLog answers(2, bridge::kMaxAnswersKept);
    answers.add(0, 1, "ok", false);
    answers.add(1, 1, "ok", false);
    answers.add(0, 2, "第一行\n第二行", false);
    answers.add(1, 2, "", false);
    // No port is set, so the report shows port 25575.
    const std::string report = bridge::runReport({server("大厅", "lobby.example"), server("生存", "10.0.0.2")}, lines,
                                                 {state(2, true, 2), state(1, true, 2, closed)}, &answers);
    EXPECT_EQ(report,
              "发送到 2 台服务器，每台 2 条指令：1 台全部成功，1 台失败。\r\n"
              "\r\n【大厅】 lobby.example:25575  已发送 2/2 条指令\r\n"
              "全部发送成功。\r\n"
              "第1条 /rpgitem a remove\r\n    ok\r\n"
              "第2条 /rpgitem a give\r\n    第一行\r\n    第二行\r\n"
              "\r\n【生存】 10.0.0.2:25575  已发送 2/2 条指令\r\n"
              "失败：服务器在第2条指令时关闭了连接，之后的指令未发送\r\n"
              "第1条 /rpgitem a remove\r\n    ok\r\n"
              "第2条 /rpgitem a give\r\n    （无回应）\r\n");
}

TEST(RunReport, AResponseIsShownAsPlainTextOnly) {
    struct Case {
        std::string response;
        std::string shown;
    };
    const Case cases[] = {
        {"§aok§r", "§aok§r"},                  // colour codes stay as they are
        {"a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd"},  // every break becomes CR LF
        {std::string("x\0y\x1b[31mz\x07", 10), "x y [31mz "},
        {"tab\there", "tab\there"},
    };
    for (const Case& c : cases) EXPECT_EQ(bridge::displayableResponse(c.response), c.shown) << c.response;
}

TEST(RunReport, AnswersBeyondTheRunsBudgetAreNamedNotKept) {
    const std::vector<std::string> lines{"one", "two", "three"};
    // A budget of 20 bytes for one server.
    bridge::AnswerLog answers(1, 20);
    answers.add(0, 1, "0123456789", false);
    // The first answer leaves 10 bytes. This one needs 13, so it is dropped and the budget falls
    // to 0, which also drops the third.
    answers.add(0, 2, "0123456789abc", false);  // over what is left: not kept, nor anything after it
    answers.add(0, 3, "x", false);
    EXPECT_EQ(answers.budgetLeft(), 0u);
    const std::string report = bridge::runReport({server("大厅", "lobby")}, lines, {state(3, true, 3)}, &answers);
    EXPECT_NE(report.find("第1条 /one\r\n    0123456789\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("第2条 /two\r\n    " + std::string(bridge::kNotKeptNote)), std::string::npos) << report;
    EXPECT_NE(report.find("第3条 /three\r\n    " + std::string(bridge::kNotKeptNote)), std::string::npos) << report;
}

TEST(ConcurrentRconRun, ARepeatedAddressIsLeftOutOnceWithAWarning) {
    // Builds an entry at a given host and port.
    auto at = [](std::string name, std::string host, std::uint16_t port) {
        bridge::ServerEntry entry = server(std::move(name), std::move(host));
        entry.endpoint.port = port;
        return entry;
    };
    bridge::ServerEntry broken = at("坏", "mc.example", 1);
    broken.problem = "有误";
    // 乙 matches 甲's host in a different case. 丙 differs by port. 丁 repeats 甲 exactly.
    std::vector<bridge::ServerEntry> servers = {at("甲", "mc.example", 1), at("乙", "MC.example", 1),
                                                at("丙", "mc.example", 2), broken, at("丁", "mc.example", 1)};
    const std::vector<std::string> warnings = bridge::leaveOutRepeats(servers);
    std::vector<std::string> names;
    for (const bridge::ServerEntry& s : servers) names.push_back(s.name);
    // The broken entry shares 甲's address but is kept, so its problem is reported.
    EXPECT_EQ(names, (std::vector<std::string>{"甲", "丙", "坏"})) << "a broken entry is reported as it is";
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"服务器「乙」与「甲」是同一地址（MC.example:1），只向「甲」发送一次",
                                        "服务器「丁」与「甲」是同一地址（mc.example:1），只向「甲」发送一次"}));
}

TEST(ConcurrentRconRun, LinesWhosePacketANetworkMaySplitAreNamed) {
    // The body is 1386 bytes, plus 14 bytes of header and trailer, making 1400.
    const std::string fits(1400 - 14, 'x');  // a packet of exactly 1,400 bytes
    std::string chinese;                     // 2,100 bytes in UTF-8, 1,400 in code page 936
    // 700 characters of 3 bytes each.
    for (int i = 0; i < 700; ++i) chinese += "中";
    // ASCII as it is, each Chinese character (three bytes here) in two.
    const bridge::GbkConverter gbk{[](std::string_view utf8) {
                                       std::string out;
                                       for (std::size_t i = 0; i < utf8.size(); ++i) {
                                           if (static_cast<unsigned char>(utf8[i]) < 0x80) {
                                               out += utf8[i];
                                           } else {
                                               // Skips the two following bytes, since each
                                               // non-ASCII character here is three bytes long.
                                               out += "\xD6\xD0";
                                               i += 2;
                                           }
                                       }
                                       return out;
                                   },
                                   {}};
    bridge::ServerEntry utf8 = server("U", "u");
    bridge::ServerEntry codePage936 = server("G", "g");
    codePage936.endpoint.encoding = bridge::ServerEncoding::Gbk;
    struct Case {
        std::vector<bridge::ServerEntry> servers;
        std::vector<std::size_t> flagged;
        std::vector<std::size_t> sizes;
    };
    const Case cases[] = {
        {{utf8}, {2, 3}, {1401, 2114}},
        {{codePage936}, {2, 3}, {1401, 1414}},
        {{codePage936, utf8}, {2, 3}, {1401, 2114}},
    };
    for (const Case& c : cases) {
        // Lines are numbered from 1.
        const std::vector<bridge::LongLine> found = bridge::longLines({fits, fits + "y", chinese}, c.servers, gbk);
        std::vector<std::size_t> lines;
        std::vector<std::size_t> sizes;
        for (const bridge::LongLine& l : found) {
            lines.push_back(l.line);
            sizes.push_back(l.packetBytes);
        }
        EXPECT_EQ(lines, c.flagged);
        EXPECT_EQ(sizes, c.sizes);
    }
    // Each pair is a line number and a packet size, as longLines returns.
    const std::string message = bridge::longLinesMessage({{2, 1401}, {3, 2114}});
    EXPECT_NE(message.find("第2条（1401 字节）、第3条（2114 字节）"), std::string::npos) << message;
    EXPECT_NE(message.find("断开连接"), std::string::npos) << message;
}

}  // namespace
