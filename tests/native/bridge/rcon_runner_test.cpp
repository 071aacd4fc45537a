// The run to many servers at once on its one I/O loop, over game-server
// models on the loopback, and the texts the user sees of it (progress line,
// result report).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "bridge/rcon_report.h"
#include "bridge/rcon_runner.h"
#include "tests/rcon/loopback_servers.h"

namespace {

using bridge::RconFailure;
using rcon_test::LoopbackServers;

// Tests ConcurrentRconRun against LoopbackServers, models on loopback ports that record each
// command they receive, and tests the helpers that prepare a run and turn it into text. A run
// takes the server entries, the lines, a GbkConverter, a change callback and an answer callback
// (server index, line number from 1, text, cut flag). The tests poll finished() through
// waitForEnd, then read states(), one per entry in entry order, each holding linesDone, finished,
// and a result of linesRun, error, refused and refusals. enabledServers, leaveOutRepeats and
// longLines prepare entries and lines; runProgress, runProgressText and runReport build the user's
// texts from states and an AnswerLog.
bridge::ServerEntry server(std::string name, std::string host, std::string password = "pw", bool enabled = true,
                           std::uint16_t port = 25575) {
    bridge::ServerEntry entry;
    entry.name = std::move(name);
    entry.enabled = enabled;
    entry.endpoint.host = std::move(host);
    entry.endpoint.port = port;
    entry.endpoint.password = std::move(password);
    // A 60-second timeout keeps a busy loopback from ending a server by Timeout; the
    // name-resolution test lowers it to 5000.
    entry.endpoint.timeoutMs = 60000;
    return entry;
}

// The `index`th model of `models`.
bridge::ServerEntry model(std::string name, const LoopbackServers& models, std::size_t index,
                          std::string password = "pw") {
    // Each model listens on its own loopback port, so entry i and model i pair up through the
    // port.
    return server(std::move(name), "127.0.0.1", std::move(password), true, models.port(index));
}

bridge::GbkConverter noGbk() {
    // Both directions return the text unchanged.
    return {[](std::string_view s) { return std::string(s); }, [](std::string_view s) { return std::string(s); }};
}

// Waits (bounded) until every server of the run has finished.
bool waitForEnd(const bridge::ConcurrentRconRun& run) {
    // At most 4000 polls of 5 ms, about 20 seconds; the caller then asserts on the result instead
    // of hanging.
    for (int i = 0; i < 4000 && !run.finished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return run.finished();
}

TEST(ConcurrentRconRun, EveryServerGetsEveryLineInOrderAndAFailingOneStopsNoOther) {
    LoopbackServers models({.count = 3});
    std::atomic<int> changes{0};
    const std::vector<std::string> lines{"rpgitem a remove", "rpgitem a create", "rpgitem a give"};
    // Three server slots and a budget of kMaxAnswersKept.
    bridge::AnswerLog answers(3, bridge::kMaxAnswersKept);
    bridge::ConcurrentRconRun run(
        {model("大厅", models, 0), model("生存", models, 1, "wrong"), model("创造", models, 2)}, lines, noGbk(),
        [&] { ++changes; },
        [&](std::size_t s, std::size_t line, std::string_view text, bool cut) { answers.add(s, line, text, cut); });
    ASSERT_TRUE(waitForEnd(run));
    const auto states = run.states();
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(models.commands(0), lines);
    EXPECT_EQ(models.commands(2), lines);
    EXPECT_TRUE(models.commands(1).empty()) << "a refused login sent commands";
    EXPECT_EQ(states[0].result.linesRun, 3u);
    EXPECT_FALSE(states[0].result.error);
    ASSERT_EQ(answers.of(0).size(), 3u);
    // The models answer each command with "ok: " followed by the command itself.
    for (std::size_t n = 0; n < 3; ++n) EXPECT_EQ(answers.of(0)[n].text, "ok: " + lines[n]);
    EXPECT_TRUE(answers.of(1).empty());
    ASSERT_TRUE(states[1].result.error);
    EXPECT_EQ(states[1].result.error->kind, RconFailure::LoginRefused);
    EXPECT_EQ(states[2].linesDone, 3u);
    // Servers 0 and 2 each finish 3 lines, and all three servers end, so at least 3 + 3 + 3 = 9
    // changes are reported.
    EXPECT_GE(changes.load(), 3 + 3 + 3) << "a change after every line and at every end";
}

TEST(ConcurrentRconRun, CancellingStopsEveryServerBeforeItsNextLine) {
    LoopbackServers models({.count = 2, .silentOnCommands = true});
    const std::vector<std::string> lines{"one", "two", "three"};
    bridge::ConcurrentRconRun run({model("A", models, 0), model("B", models, 1)}, lines, noGbk(), {});
    // Polls for up to about 10 seconds until each model has recorded "one".
    for (int i = 0; i < 2000; ++i) {  // both have sent their first line and wait for its answer
        if (models.commands(0).size() == 1 && models.commands(1).size() == 1) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.cancel();
    ASSERT_TRUE(waitForEnd(run));
    for (const auto& state : run.states()) {
        ASSERT_TRUE(state.result.error);
        EXPECT_EQ(state.result.error->kind, RconFailure::Cancelled);
        EXPECT_EQ(state.result.error->line, 1u);
        EXPECT_EQ(state.result.linesRun, 0u) << "the first line was sent, but its answer never began";
    }
    EXPECT_EQ(models.commands(0), std::vector<std::string>{"one"});
    EXPECT_EQ(models.commands(1), std::vector<std::string>{"one"});
}

TEST(ConcurrentRconRun, AnEntryWithAProblemIsNeverContactedAndAFaultStopsOnlyItsServer) {
    LoopbackServers models({.count = 2});
    // An entry with a problem text is never connected; its error is BadEntry and carries that
    // text.
    bridge::ServerEntry broken = model("坏", models, 0);
    broken.problem = "服务器「坏」的 port=25x 无法识别（端口须为 1 到 65535 之间的整数）";
    // Hearing the first server's answer runs out of memory: a fault inside the loop.
    bridge::ConcurrentRconRun run({broken, model("满", models, 1), model("好", models, 1)}, {"one", "two"}, noGbk(),
                                  {}, [](std::size_t s, std::size_t, std::string_view, bool) {
                                      // The throw comes from inside the loop's call to the answer
                                      // handler for server 1. It becomes an Internal error for
                                      // that server alone, while server 2, on the same model port,
                                      // still runs both lines.
                                      if (s == 1) throw std::bad_alloc();
                                  });
    ASSERT_TRUE(waitForEnd(run));
    const auto states = run.states();
    EXPECT_TRUE(models.commands(0).empty()) << "the broken entry was contacted";
    ASSERT_TRUE(states[0].result.error);
    EXPECT_EQ(states[0].result.error->kind, RconFailure::BadEntry);
    EXPECT_NE(states[0].result.error->message.find(broken.problem), std::string::npos);
    EXPECT_EQ(states[0].result.linesRun, 0u);
    // A null AnswerLog still gives a report, and the skipped entry shows its problem after "跳过：".
    const std::string report = bridge::runReport(run.servers(), run.lines(), states, nullptr);
    EXPECT_NE(report.find("跳过：" + broken.problem), std::string::npos) << report;
    ASSERT_TRUE(states[1].result.error);
    EXPECT_EQ(states[1].result.error->kind, RconFailure::Internal);
    EXPECT_FALSE(states[2].result.error);
    EXPECT_EQ(states[2].result.linesRun, 2u);
}

TEST(ConcurrentRconRun, OneLoopServesTwoHundredServersAtOnceEachWithEveryLine) {
    LoopbackServers models({.count = 200});
    const std::vector<std::string> lines{"rpgitem a remove", "rpgitem a create", "rpgitem a give"};
    std::vector<bridge::ServerEntry> entries;
    // Entry i points at model i, so commands(i) checks what server i sent.
    for (std::size_t i = 0; i < 200; ++i) entries.push_back(model("服" + std::to_string(i), models, i));
    bridge::ConcurrentRconRun run(entries, lines, noGbk(), {});
    ASSERT_TRUE(waitForEnd(run));
    const auto states = run.states();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(models.commands(i), lines) << i;
        EXPECT_FALSE(states[i].result.error) << i;
    }
    const bridge::RunProgress progress = run.progress();
    EXPECT_EQ(progress.serversDone, 200u);
    // 200 servers × 3 lines = 600.
    EXPECT_EQ(progress.linesRun, 600u);
    // With a cursor of 0, finishedSince returns all 200 finished servers.
    EXPECT_EQ(run.finishedSince(0).size(), 200u);
}

TEST(ConcurrentRconRun, NamesThatNeverResolveAndClosedPortsFailOnlyTheirServers) {
    LoopbackServers models({.count = 1});
    std::vector<bridge::ServerEntry> entries{model("好", models, 0)};
    // ".invalid" never resolves (RFC 6761); port 1 of the loopback has no listener.
    for (int i = 0; i < 20; ++i) entries.push_back(server("无名" + std::to_string(i), "nowhere" + std::to_string(i) + ".invalid"));
    // Index 21 is port 1 on the loopback, after the good server at 0 and the twenty unresolvable
    // names at 1 to 20.
    entries.push_back(server("关", "127.0.0.1", "pw", true, 1));
    // 5000 ms bounds each attempt; the check below accepts NotResolved or Timeout for the
    // unresolvable names, and when the kind is NotResolved the message must contain the host's
    // ".invalid".
    for (auto& entry : entries) entry.endpoint.timeoutMs = 5000;
    bridge::ConcurrentRconRun run(entries, {"one"}, noGbk(), {});
    ASSERT_TRUE(waitForEnd(run));
    const auto states = run.states();
    EXPECT_FALSE(states[0].result.error);
    EXPECT_EQ(models.commands(0), std::vector<std::string>{"one"});
    for (std::size_t i = 1; i <= 20; ++i) {
        ASSERT_TRUE(states[i].result.error) << i;
        EXPECT_TRUE(states[i].result.error->kind == RconFailure::NotResolved ||
                    states[i].result.error->kind == RconFailure::Timeout)
            << states[i].result.error->message;
        if (states[i].result.error->kind == RconFailure::NotResolved) {
            EXPECT_NE(states[i].result.error->message.find(".invalid"), std::string::npos);
        }
    }
    ASSERT_TRUE(states[21].result.error);
    EXPECT_EQ(states[21].result.error->kind, RconFailure::Refused);
}

TEST(ConcurrentRconRun, OnlyEnabledServersTakePartInFileOrder) {
    // Disabled entries drop out and the rest keep their order.
    const auto enabled = bridge::enabledServers(
        {server("a", "h1"), server("b", "h2", "pw", false), server("c", "h3"), server("d", "h4", "pw", false)});
    ASSERT_EQ(enabled.size(), 2u);
    EXPECT_EQ(enabled[0].name, "a");
    EXPECT_EQ(enabled[1].name, "c");
    EXPECT_TRUE(bridge::enabledServers({server("x", "h", "pw", false)}).empty());
}

// runProgress counts linesDone for a server still running and result.linesRun for one that
// finished, as the next two tests show.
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
    // The first server is still running with 3 lines done; the second has finished with 2 run.
    // That gives 1 of 2 servers, and 3 + 2 = 5 of 2 × 10 = 20 lines.
    EXPECT_EQ(bridge::runProgressText(bridge::runProgress({state(3, false), state(0, true, 2)}, 10)),
              "已完成 1/2 台服务器，已发送 5/20 条指令");
    // With no servers, both totals are zero.
    EXPECT_EQ(bridge::runProgressText(bridge::runProgress({}, 10)), "已完成 0/0 台服务器，已发送 0/0 条指令");
}

TEST(RunReport, TheBarCountsWhatTheTextCounts) {
    // A server that stopped after 1 of 7 lines counts 1, not 7: the bar
    // stands where the text says.
    const bridge::RunProgress progress = bridge::runProgress({state(0, true, 1), state(1, false)}, 7);
    EXPECT_EQ(progress.serversDone, 1u);
    EXPECT_EQ(progress.servers, 2u);
    EXPECT_EQ(progress.linesRun, 2u);
    // 2 servers × 7 lines = 14.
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
    // A header counts successes and failures. Each server block then gives the name in brackets,
    // host:port and lines run of lines per server, followed by the outcome and then each line
    // prefixed with "/" and its answer indented four spaces. An empty answer shows a placeholder,
    // and every line ends in CR LF.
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
              "    第2条 /rpgitem a give\r\n"
              "第1条 /rpgitem a remove\r\n    ok\r\n"
              "第2条 /rpgitem a give\r\n    （无回应）\r\n");
}

TEST(RunReport, AResponseIsShownAsPlainTextOnly) {
    struct Case {
        std::string response;
        std::string shown;
    };
    // Control characters (NUL, ESC, BEL) each become one space, tab stays, and CR, LF and CR LF
    // all become CR LF; the ten-byte third case shows the control bytes replaced while "[31m"
    // stays.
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
    // The budget is kAnswerOverhead + 20, so the 10-byte first answer is kept and the 13-byte
    // second is more than is left. After that refusal budgetLeft is 0, and the third is not kept
    // either.
    bridge::AnswerLog answers(1, bridge::kAnswerOverhead + 20);
    answers.add(0, 1, "0123456789", false);
    answers.add(0, 2, "0123456789abc", false);  // over what is left: not kept, nor anything after it
    answers.add(0, 3, "x", false);
    EXPECT_EQ(answers.budgetLeft(), 0u);
    const std::string report = bridge::runReport({server("大厅", "lobby")}, lines, {state(3, true, 3)}, &answers);
    EXPECT_NE(report.find("第1条 /one\r\n    0123456789\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("第2条 /two\r\n    " + std::string(bridge::kNotKeptNote)), std::string::npos) << report;
    EXPECT_EQ(report.find("/three"), std::string::npos) << "one note for every answer not kept: " << report;
}

TEST(RunReport, GrowsWithServersAndFailuresNotWithLines) {
    // 200 servers × 3,500 lines, every answer heard: the report keeps to the budget.
    std::vector<std::string> lines;
    for (int i = 0; i < 3500; ++i) lines.push_back("rpgitem 剑 lore 第" + std::to_string(i) + "行的说明文字");
    std::vector<bridge::ServerEntry> servers;
    std::vector<bridge::ServerRunState> states;
    bridge::AnswerLog answers(200, bridge::kMaxAnswersKept);
    for (std::size_t s = 0; s < 200; ++s) {
        servers.push_back(server("服" + std::to_string(s), "10.0.0." + std::to_string(s)));
        // Each server finished with all 3500 lines run.
        states.push_back(state(0, true, 3500));
        for (std::size_t n = 1; n <= 3500; ++n) answers.add(s, n, "ok: " + lines[n - 1], false);
    }
    const std::string withAnswers = bridge::runReport(servers, lines, states, &answers);
    // 200 × 200 is 200 bytes per server on top of the answer budget.
    EXPECT_LT(withAnswers.size(), bridge::kMaxAnswersKept + 200 * 200) << "answers within the budget";
    const std::string without = bridge::runReport(servers, lines, states, nullptr);
    // Without answers the report stays under 200 bytes per server, so the 3500 lines are not
    // listed for servers that succeeded.
    EXPECT_LT(without.size(), 200u * 200) << "a few lines per server";
    EXPECT_NE(without.find("200 台全部成功，0 台失败"), std::string::npos);
}

TEST(RunReport, NamesEveryRefusedLineWithItsAnswerUpToAFewPerServer) {
    const std::vector<std::string> lines{"rpgitem 剑 create", "rpgitem 剑 damag 5", "rpgitem 剑 give"};
    bridge::ServerRunState refused = state(3, true, 3);
    refused.result.refused = 12;
    refused.result.refusals.push_back({2, "未知或不完整的指令", "Unknown or incomplete command\n...damag 5<--[HERE]"});
    const std::string report =
        bridge::runReport({server("大厅", "lobby"), server("生存", "10.0.0.2")}, lines, {refused, state(3, true, 3)}, nullptr);
    EXPECT_NE(report.find("1 台全部成功，1 台有指令被拒绝，0 台失败"), std::string::npos) << report;
    EXPECT_NE(report.find("已发送 3/3 条指令，其中 12 条被服务器拒绝"), std::string::npos) << report;
    EXPECT_NE(report.find("拒绝：第2条 /rpgitem 剑 damag 5\r\n    （未知或不完整的指令）Unknown or incomplete command\r\n"
                          "    ...damag 5<--[HERE]\r\n"),
              std::string::npos)
        << report;
    // The 11 refusals beyond the one shown in detail are only counted.
    EXPECT_NE(report.find("另有 11 条被拒绝"), std::string::npos) << report;
}

TEST(ConcurrentRconRun, ARepeatedAddressIsLeftOutOnceWithAWarning) {
    auto at = [](std::string name, std::string host, std::uint16_t port) {
        bridge::ServerEntry entry = server(std::move(name), std::move(host));
        entry.endpoint.port = port;
        return entry;
    };
    bridge::ServerEntry broken = at("坏", "mc.example", 1);
    broken.problem = "有误";
    // 乙 differs from 甲 only in the case of its host, and 丙 only in its port. 坏 repeats 甲's address
    // but has a problem, and 丁 repeats 甲 exactly.
    std::vector<bridge::ServerEntry> servers = {at("甲", "mc.example", 1), at("乙", "MC.example", 1),
                                                at("丙", "mc.example", 2), broken, at("丁", "mc.example", 1)};
    // leaveOutRepeats removes repeats from servers in place and keeps the first entry of each
    // address. Hosts are compared without regard to case and ports must match; an entry with a
    // problem stays. Each removed entry yields one warning naming its host as written and the
    // entry kept.
    const std::vector<std::string> warnings = bridge::leaveOutRepeats(servers);
    std::vector<std::string> names;
    for (const bridge::ServerEntry& s : servers) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"甲", "丙", "坏"})) << "a broken entry is reported as it is";
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"服务器「乙」与「甲」是同一地址（MC.example:1），只向「甲」发送一次",
                                        "服务器「丁」与「甲」是同一地址（mc.example:1），只向「甲」发送一次"}));
}

TEST(ConcurrentRconRun, LinesWhosePacketANetworkMaySplitAreNamed) {
    // 1386 bytes plus the 14 bytes of a packet's length, id, type and two NULs.
    const std::string fits(1400 - 14, 'x');  // a packet of exactly 1,400 bytes
    std::string chinese;                     // 2,100 bytes in UTF-8, 1,400 in code page 936
    for (int i = 0; i < 700; ++i) chinese += "中";
    // ASCII as it is, each Chinese character (three bytes here) in two.
    const bridge::GbkConverter gbk{[](std::string_view utf8) {
                                       std::string out;
                                       for (std::size_t i = 0; i < utf8.size(); ++i) {
                                           if (static_cast<unsigned char>(utf8[i]) < 0x80) {
                                               out += utf8[i];
                                           } else {
                                               out += "\xD6\xD0";
                                               // Skips the two continuation bytes of the three-byte
                                               // character just replaced.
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
    const std::string message = bridge::longLinesMessage({{2, 1401}, {3, 2114}});
    // The message lists each flagged line with its packet size.
    EXPECT_NE(message.find("第2条（1401 字节）、第3条（2114 字节）"), std::string::npos) << message;
    EXPECT_NE(message.find("断开连接"), std::string::npos) << message;
}

}  // namespace
