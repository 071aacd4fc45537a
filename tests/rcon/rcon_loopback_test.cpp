// Our RCON run over real sockets against the fake server (the program the
// Windows tests use), on the run's I/O loop: the two must agree with each
// other, as the peer test makes the fake agree with an independent
// client.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bridge/rcon_report.h"
#include "bridge/rcon_runner.h"
#include "bridge/rcon_session.h"
#include "tests/rcon/fake_answers.h"
#include "tests/rcon/fake_server_process.h"
#include "tests/rcon/loopback_servers.h"

namespace {

using bridge::RconFailure;
using rcon_test::FakeServer;

// A default-constructed converter handed to every run; every entry here uses ServerEncoding::Utf8.
const bridge::GbkConverter kNoGbk{};

// A run's result with the answers it gave, in order.
struct Delivered : bridge::RconResult {
    // responses[i] and cut[i] are the text and flag of the i-th answer callback.
    std::vector<std::string> responses;
    std::vector<bool> cut;
};

Delivered deliver(std::uint16_t port, const std::vector<std::string>& lines, int timeoutMs = 3000,
                  const std::atomic<bool>& cancel = std::atomic<bool>{false}) {
    bridge::ServerEntry entry;
    entry.name = "服务器";
    // The password "pw" matches the one FakeServer passes to the fake; timeoutMs becomes the
    // endpoint's timeout.
    entry.endpoint = {"127.0.0.1", port, "pw", bridge::ServerEncoding::Utf8, timeoutMs};
    Delivered delivered;
    // The callback's first two arguments (server and line, as the mixed-kinds test names them) are
    // ignored because there is only one server.
    bridge::ConcurrentRconRun run({entry}, lines, kNoGbk, {}, [&](std::size_t, std::size_t, std::string_view text, bool cut) {
        delivered.responses.emplace_back(text);
        delivered.cut.push_back(cut);
    });
    while (!run.finished()) {
        if (cancel.load() && !run.cancelled()) run.cancel();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Assigning through the base reference copies only the RconResult part, leaving responses and
    // cut as collected.
    static_cast<bridge::RconResult&>(delivered) = run.state(0).result;
    return delivered;
}

// Command bodies with non-ASCII text, checked byte for byte in the server's log.
const std::vector<std::string> kLines = {"rpgitem 剑 create", "rpgitem 剑 display &a绿色的剑", "rpgitem 剑 give"};

TEST(RconLoopback, EveryLineArrivesInOrder) {
    FakeServer server({});
    const Delivered result = deliver(server.port(), kLines);
    ASSERT_FALSE(result.error) << result.error->message;
    // The fake's answer to a command is "ok: " followed by its body.
    EXPECT_EQ(result.responses.back(), "ok: rpgitem 剑 give");
    EXPECT_EQ(server.log(), "rpgitem 剑 create\nrpgitem 剑 display &a绿色的剑\nrpgitem 剑 give\n");
}

TEST(RconLoopback, SplitAnswersAreJoined) {
    FakeServer server({"--mode", "split"});
    const Delivered result = deliver(server.port(), kLines);
    ASSERT_FALSE(result.error) << result.error->message;
    // In split mode the second answer is the body, a space and 9000 'x', which reaches the client
    // in several packets and must come back joined.
    EXPECT_EQ(result.responses[1], "ok: " + kLines[1] + " " + std::string(9000, 'x'));
}

TEST(RconLoopback, EachMisbehaviourHasItsFailure) {
    struct Case {
        std::vector<std::string> options;
        RconFailure kind;
        std::size_t line;
        std::string log;
    };
    const Case cases[] = {
        {{"--mode", "refuse"}, RconFailure::LoginRefused, 0, ""},
        {{"--mode", "close", "--after", "1"}, RconFailure::Closed, 2, kLines[0] + "\n" + kLines[1] + "\n"},
        {{"--mode", "malformed", "--after", "1"}, RconFailure::BadPacket, 2, kLines[0] + "\n" + kLines[1] + "\n"},
        {{"--mode", "oversized"}, RconFailure::BadPacket, 1, kLines[0] + "\n"},
        {{"--mode", "slow", "--delay-ms", "1500"}, RconFailure::Timeout, 1, kLines[0] + "\n"},
    };
    for (const Case& c : cases) {
        FakeServer server(c.options);
        // A 300 ms timeout, so slow mode's 1500 ms delay overruns it.
        const Delivered result = deliver(server.port(), kLines, 300);
        // options[1] is the mode name in every case and labels each failure.
        ASSERT_TRUE(result.error) << c.options[1];
        EXPECT_EQ(result.error->kind, c.kind) << c.options[1] << ": " << result.error->message;
        EXPECT_EQ(result.error->line, c.line) << c.options[1];
        EXPECT_EQ(server.log(), c.log) << c.options[1];
    }
}

TEST(RconLoopback, AClosedPortIsRefused) {
    std::uint16_t port = 0;
    {
        FakeServer server({});
        port = server.port();
    }
    const Delivered result = deliver(port, kLines);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->kind, RconFailure::Refused);
}

TEST(RconLoopback, TenServersAtOnceEachGetEveryLine) {
    std::vector<std::unique_ptr<FakeServer>> servers;
    for (int i = 0; i < 10; ++i) servers.push_back(std::make_unique<FakeServer>(std::vector<std::string>{}));
    std::vector<Delivered> results(servers.size());
    std::vector<std::thread> runs;
    for (std::size_t i = 0; i < servers.size(); ++i) {
        // Each thread writes only its own slot of the presized results, so no lock is needed; the
        // join below comes before any slot is read.
        runs.emplace_back([&, i] { results[i] = deliver(servers[i]->port(), kLines); });
    }
    for (std::thread& run : runs) run.join();
    for (std::size_t i = 0; i < servers.size(); ++i) {
        EXPECT_FALSE(results[i].error) << i;
        EXPECT_EQ(servers[i]->log(), kLines[0] + "\n" + kLines[1] + "\n" + kLines[2] + "\n") << i;
    }
}

// An item of 120 lines; every 10th answer is 5000 Chinese characters long
// (more than one packet in every kind of server).
constexpr int kLongEvery = 10;
constexpr int kLongChars = 5000;
const std::vector<std::string> kLongOptions = {"--long-every", std::to_string(kLongEvery), "--long-chars",
                                               std::to_string(kLongChars)};

std::vector<std::string> bigItem() {
    std::vector<std::string> lines;
    for (int i = 1; i <= 120; ++i) lines.push_back("rpgitem 剑 lore 第" + std::to_string(i) + "行 §a说明");
    return lines;
}

std::string logOf(const std::vector<std::string>& lines) {
    std::string log;
    for (const std::string& line : lines) log += line + "\n";
    return log;
}

// The kinds of server modelled: the game server's console thread with a
// command that takes 2 ms, the proxies, a server that ignores the end marker.
const std::vector<std::vector<std::string>> kKinds = {
    {"--mode", "console", "--command-ms", "2"}, {"--mode", "proxy"}, {"--mode", "ignore"}};

void expectWhole(const bridge::RconResult& result, const std::vector<std::string>& responses,
                 const std::vector<std::string>& lines, const std::string& log, const std::string& kind) {
    ASSERT_FALSE(result.error) << kind << ": " << result.error->message;
    EXPECT_EQ(log, logOf(lines)) << kind << ": every line once, in order";
    ASSERT_EQ(responses.size(), lines.size()) << kind;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // answerTo takes the line, its 1-based index and the long-answer settings, and yields
        // exactly what the fake sends for that line.
        ASSERT_EQ(responses[i], fake_rcon::answerTo(lines[i], static_cast<int>(i) + 1, kLongEvery, kLongChars))
            << kind << " line " << i + 1;
    }
}

TEST(RconLoopback, EveryKindOfServerTakesALongItemWithLongChineseAnswers) {
    const std::vector<std::string> lines = bigItem();
    std::vector<std::unique_ptr<FakeServer>> servers;
    // Each kind is copied by value, so appending kLongOptions leaves kKinds unchanged.
    for (std::vector<std::string> options : kKinds) {
        options.insert(options.end(), kLongOptions.begin(), kLongOptions.end());
        servers.push_back(std::make_unique<FakeServer>(options));
    }
    std::vector<Delivered> results(servers.size());
    std::vector<std::thread> runs;
    for (std::size_t i = 0; i < servers.size(); ++i) {
        runs.emplace_back([&, i] { results[i] = deliver(servers[i]->port(), lines); });
    }
    for (std::thread& run : runs) run.join();
    for (std::size_t i = 0; i < servers.size(); ++i) {
        // kKinds[i][1] is the mode name used as the label.
        expectWhole(results[i], results[i].responses, lines, servers[i]->log(), kKinds[i][1]);
    }
}

TEST(RconLoopback, TenServersOfMixedKindsInOneRun) {
    const std::vector<std::string> lines = bigItem();
    std::vector<std::unique_ptr<FakeServer>> servers;
    std::vector<bridge::ServerEntry> entries;
    for (std::size_t i = 0; i < 10; ++i) {
        // i % 3 cycles through console, proxy and ignore: servers 1, 4, 7 and 10 are console
        // servers.
        std::vector<std::string> options = kKinds[i % kKinds.size()];
        options.insert(options.end(), kLongOptions.begin(), kLongOptions.end());
        servers.push_back(std::make_unique<FakeServer>(options));
        bridge::ServerEntry entry;
        entry.name = "服务器" + std::to_string(i + 1);
        entry.endpoint = {"127.0.0.1", servers.back()->port(), "pw", bridge::ServerEncoding::Utf8, 3000};
        entries.push_back(entry);
    }
    // expectWhole asserts that each server's kept answers number exactly 120, one per line.
    bridge::AnswerLog answers(entries.size(), bridge::kMaxAnswersKept);
    bridge::ConcurrentRconRun run(
        entries, lines, kNoGbk, {},
        [&](std::size_t server, std::size_t line, std::string_view text, bool cut) {
            answers.add(server, line, text, cut);
        });
    while (!run.finished()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::vector<bridge::ServerRunState> states = run.states();
    for (std::size_t i = 0; i < servers.size(); ++i) {
        std::vector<std::string> responses;
        for (const bridge::AnswerLog::Kept& kept : answers.of(i)) responses.push_back(kept.text);
        expectWhole(states[i].result, responses, lines, servers[i]->log(),
                    entries[i].name + " " + kKinds[i % kKinds.size()][1]);
    }
}

TEST(RconLoopback, TwoHundredGameServersInOneRunEachRunEveryLineInOrder) {
    // One process listens on 200 ports, each with its own log, and every entry gets a 10 s
    // timeout.
    FakeServer servers({"--ports", "200", "--mode", "console"});
    ASSERT_EQ(servers.ports().size(), 200u);
    std::vector<bridge::ServerEntry> entries;
    for (const std::uint16_t port : servers.ports()) {
        bridge::ServerEntry entry;
        entry.name = "服务器" + std::to_string(port);
        entry.endpoint = {"127.0.0.1", port, "pw", bridge::ServerEncoding::Utf8, 10000};
        entries.push_back(entry);
    }
    std::vector<std::string> lines;
    for (int i = 1; i <= 10; ++i) lines.push_back("rpgitem 剑 lore 第" + std::to_string(i) + "行");
    // No answer callback: only the states and the report are checked.
    bridge::ConcurrentRconRun run(entries, lines, kNoGbk, {});
    while (!run.finished()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::vector<bridge::ServerRunState> states = run.states();
    const std::string report = bridge::runReport(entries, lines, states, nullptr);
    // The report's summary must state 200 successes and 0 failures; the first 2000 bytes are
    // printed when it does not.
    EXPECT_NE(report.find("200 台全部成功，0 台失败"), std::string::npos) << report.substr(0, 2000);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_FALSE(states[i].result.error) << entries[i].name << ": " << states[i].result.error->message;
        // Each port's own log must hold every line once, in order.
        EXPECT_EQ(servers.log(entries[i].endpoint.port), logOf(lines)) << entries[i].name;
    }
}

TEST(RconLoopback, AFloodingServerIsCutAtTheCapAndStopped) {
    FakeServer server({"--mode", "flood"});
    // With a 500 ms timeout the flooded first line ends in Timeout. Its single answer must be cut,
    // at most kMaxAnswerBytes long, and begin with the fake's filler, and no second line may reach
    // the server.
    const Delivered result = deliver(server.port(), kLines, 500);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->kind, RconFailure::Timeout);
    EXPECT_EQ(result.error->line, 1u);
    ASSERT_EQ(result.responses.size(), 1u);
    EXPECT_LE(result.responses[0].size(), bridge::kMaxAnswerBytes);
    EXPECT_EQ(result.responses[0].substr(0, 60), fake_rcon::longFiller(20));
    EXPECT_EQ(result.cut, std::vector<bool>{true});
    EXPECT_EQ(server.log(), kLines[0] + "\n") << "nothing after the flooded line";
}

TEST(RconLoopback, AGameServerThatStallsLongerThanAnyQuietPeriodRunsEveryLine) {
    // A game server that stalls 450 ms after its 10th and 25th command, and
    // one that stalls 1 s after every 7th: the end marker waits in its
    // buffer meanwhile, and nothing may join it there.
    const std::vector<std::vector<std::string>> stalls = {{"--pause-after", "10,25", "--pause-ms", "450"},
                                                          {"--pause-after", "7,14,21,28,35,42", "--pause-ms", "1000"}};
    std::vector<std::string> lines;
    // 44 lines, so every listed pause, up to the one after the 42nd command, happens during the
    // run.
    for (int i = 1; i <= 44; ++i) lines.push_back("rpgitem 剑 lore 第" + std::to_string(i) + "行");
    for (const std::vector<std::string>& stall : stalls) {
        std::vector<std::string> options = {"--mode", "console", "--command-ms", "2"};
        options.insert(options.end(), stall.begin(), stall.end());
        FakeServer server(options);
        // The default 3000 ms timeout is longer than each pause of 450 ms or 1000 ms.
        const Delivered result = deliver(server.port(), lines);
        ASSERT_FALSE(result.error) << stall[1] << ": " << result.error->message;
        EXPECT_EQ(result.linesRun, lines.size()) << stall[1];
        EXPECT_EQ(server.log(), logOf(lines)) << stall[1] << ": every line once, in order";
    }
}

TEST(RconLoopback, AnAnswerThatNeverEndsIsCutAtTheLinesTimeout) {
    FakeServer server({"--mode", "empty"});
    // In empty mode the answer to the first line begins but never ends, so the 500 ms timeout must
    // end it.
    const Delivered result = deliver(server.port(), kLines, 500);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->kind, RconFailure::Timeout) << result.error->message;
    EXPECT_EQ(result.error->line, 1u);
    EXPECT_EQ(result.linesRun, 1u) << "its answer began";
    EXPECT_EQ(server.log(), kLines[0] + "\n") << "nothing after the endless answer";
}

TEST(RconLoopback, OneProcessServesManyPortsEachWithItsOwnLog) {
    FakeServer servers({"--ports", "3", "--mode", "console"});
    ASSERT_EQ(servers.ports().size(), 3u);
    for (const std::uint16_t port : servers.ports()) {
        // Each port gets one line naming that port, so a command delivered to the wrong port would
        // show in another port's log.
        const Delivered result = deliver(port, {"rpgitem 剑 lore " + std::to_string(port)});
        ASSERT_FALSE(result.error) << port << ": " << result.error->message;
    }
    for (const std::uint16_t port : servers.ports()) {
        EXPECT_EQ(servers.log(port), "rpgitem 剑 lore " + std::to_string(port) + "\n");
    }
}

TEST(RconLoopback, CancelEndsAConnectThatIsNeverAnswered) {
    FakeServer server({"--mode", "unaccepting"});
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        // The cancel comes 100 ms after the connect begins, long before the 600000 ms timeout.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cancel = true;
    });
    // The timeout is far longer than the test's: only the cancel ends the connect.
    const Delivered result = deliver(server.port(), kLines, 600000, cancel);
    canceller.join();
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->kind, RconFailure::Cancelled) << result.error->message;
    // No line ran, because the connect never completed.
    EXPECT_EQ(result.linesRun, 0u);
}

TEST(RconLoopback, AServerThatNeverEchoesGetsEveryLineOverASlowLink) {
    // 300 ms each way: the login's round trip makes the quiet period that
    // ends each answer 1.8 s, more than the line's whole timeout.
    FakeServer server({"--mode", "ignore"});
    // The link adds 300 ms each way between the client and the server.
    rcon_test::DelayedLink link(server.port(), 300);
    // The 1500 ms timeout is shorter than the 1.8 s quiet period, so each answer must end some way
    // other than that quiet period, yet every line must still run.
    const Delivered result = deliver(link.port(), kLines, 1500);
    ASSERT_FALSE(result.error) << result.error->message;
    EXPECT_EQ(result.linesRun, kLines.size());
    ASSERT_EQ(result.responses.size(), kLines.size());
    for (std::size_t i = 0; i < kLines.size(); ++i) EXPECT_EQ(result.responses[i], "ok: " + kLines[i]);
    EXPECT_EQ(server.log(), logOf(kLines));
}

}  // namespace
