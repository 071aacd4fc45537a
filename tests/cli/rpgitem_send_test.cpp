// The command-line tool's send, run as a process against fake RCON servers
// on loopback.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <sstream>

#include "editor/compose.h"
#include "formats/item_file.h"
#include "tests/cli/tool_process.h"
#include "tests/rcon/fake_server_process.h"

namespace {

using cli_test::runTool;
using cli_test::ScratchFolder;
using rcon_test::FakeServer;

// Writes "<id>.ini" holding a form with only id and display set, and returns its path.
std::string itemFile(const ScratchFolder& folder, const std::string& id, const std::string& display) {
    editor::ItemForm form;
    form.id = id;
    form.displayName = display;
    return folder.write(id + ".ini", editor::serializeItemFile(editor::itemFileDataOf(form)));
}

// What the fake server logs for an item: its lines without "/", each with "\n".
std::string logged(const std::string& id, const std::string& display) {
    editor::ItemForm form;
    form.id = id;
    form.displayName = display;
    std::string log;
    // The fake server logs each command without its leading "/" and ends it with "\n".
    // composeCommands gives only the subcommands, so each one is prefixed with "rpgitem <id> ".
    for (const std::string& sub : editor::composeCommands(form)) log += "rpgitem " + id + " " + sub + "\n";
    return log;
}

std::string section(const std::string& name, std::uint16_t port, const std::string& more) {
    return "[" + name + "]\nhost=127.0.0.1\nport=" + std::to_string(port) + "\ntimeout_ms=3000\n" + more;
}

// Mode 0600 keeps the list readable by its owner only, which avoids the permission warning that
// ServersFileRulesOfThisSystem shows for 0644.
std::string serversFile(const ScratchFolder& folder, const std::string& text) {
    const std::string path = folder.write("servers.ini", text);
    ::chmod(path.c_str(), 0600);
    return path;
}

// Two enabled servers and one disabled. Both items reach each enabled server in argument order,
// and the disabled one gets nothing.
TEST(RpgitemSend, EveryItemGoesFileAfterFileToEveryEnabledServer) {
    const ScratchFolder folder;
    FakeServer lobby({});
    FakeServer survival({"--mode", "console"});
    FakeServer disabled({});
    const std::string servers =
        serversFile(folder, section("大厅", lobby.port(), "password=pw\n") +
                                section("生存", survival.port(), "password_env=RCON_PW_TEST\n") +
                                section("停用", disabled.port(), "password=pw\nenabled=0\n"));
    const std::string sword = itemFile(folder, "剑", "&a绿色的剑");
    const std::string bow = itemFile(folder, "bow", "长弓");
    // The survival entry's password comes from RCON_PW_TEST, which is set only in the child
    // process's environment.
    const cli_test::ToolRun run = runTool({"send", sword, bow, "--servers", servers}, "", {"RCON_PW_TEST=pw"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string both = logged("剑", "&a绿色的剑") + logged("bow", "长弓");
    EXPECT_EQ(lobby.log(), both);
    EXPECT_EQ(survival.log(), both);
    EXPECT_EQ(disabled.log(), "");
    const std::string lobbyName = "服务器「大厅」(127.0.0.1:" + std::to_string(lobby.port()) + ")";
    // The sword and the bow, each with an id and a display name, send 4 lines apiece.
    EXPECT_NE(run.out.find(lobbyName + " " + sword + "：已发送 4/4 行\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(lobbyName + " " + bow + "：已发送 4/4 行\n"), std::string::npos) << run.out;
    // One result line per server and item: 2 × 2 = 4 newlines.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4) << "one line per server and item";
    // stderr is no terminal here: plain progress lines, no bar, one per
    // server as it ends all the items.
    const std::string survivalName = "服务器「生存」(127.0.0.1:" + std::to_string(survival.port()) + ")";
    for (const std::string& name : {lobbyName, survivalName}) {
        // Each server's progress line reports 4 + 4 = 8 lines for the two items.
        EXPECT_NE(run.err.find("] " + name + "：完成，已发送 8/8 行\n"), std::string::npos) << run.err;
    }
    EXPECT_NE(run.err.find("[2/2] "), std::string::npos) << run.err;
    // With no carriage return on stderr, nothing is redrawn in place.
    EXPECT_EQ(run.err.find('\r'), std::string::npos);
}

TEST(RpgitemSend, AnswersShowsEachServersAnswerToEachLineMarkedWithServerAndLine) {
    const ScratchFolder folder;
    FakeServer lobby({});
    FakeServer survival({"--mode", "console"});
    const std::string servers = serversFile(
        folder, section("大厅", lobby.port(), "password=pw\n") + section("生存", survival.port(), "password=pw\n"));
    const std::string sword = itemFile(folder, "剑", "&a绿色的剑");
    const cli_test::ToolRun run = runTool({"send", sword, "--servers", servers, "--answers"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The fake server answers each command with "ok: " followed by the command as it logged it.
    // The answers are numbered from 1 per server and item.
    for (const auto& [name, port] : {std::pair{"大厅", lobby.port()}, {"生存", survival.port()}}) {
        const std::string label =
            "服务器「" + std::string(name) + "」(127.0.0.1:" + std::to_string(port) + ") " + sword;
        std::istringstream bodies(logged("剑", "&a绿色的剑"));
        int line = 0;
        for (std::string body; std::getline(bodies, body);) {
            const std::string shown = label + " 第" + std::to_string(++line) + "条回应：ok: " + body + "\n";
            EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "\n" << run.out;
        }
        EXPECT_NE(run.out.find(label + "：已发送 4/4 行\n"), std::string::npos) << run.out;
    }
    // 2 servers × 4 answers + 2 result lines = 10 newlines.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2 * 4 + 2) << "an answer per line, a result per server";
}

TEST(RpgitemSend, AFailingServerIsReportedAndTheOthersStillGetEverything) {
    const ScratchFolder folder;
    FakeServer good({});
    FakeServer refusing({"--mode", "refuse"});
    std::uint16_t closedPort = 0;
    {
        FakeServer gone({});
        closedPort = gone.port();
    }
    const std::string servers = serversFile(folder, section("好", good.port(), "password=pw\n") +
                                                        section("密码错", refusing.port(), "password=wrong\n") +
                                                        section("关闭", closedPort, "password=pw\n"));
    const std::string sword = itemFile(folder, "sword", "");
    const cli_test::ToolRun run = runTool({"send", sword, "--servers", servers});
    // Status 1 because two servers failed, while the good server still received everything.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(good.log(), logged("sword", ""));
    EXPECT_EQ(refusing.log(), "");
    EXPECT_NE(
        run.out.find("服务器「好」(127.0.0.1:" + std::to_string(good.port()) + ") " + sword + "：已发送 3/3 行\n"),
        std::string::npos)
        << run.out;
    // With an empty display name, the sword composes to 3 lines, so a server reached by none of
    // them shows 0/3.
    EXPECT_NE(run.out.find("服务器「密码错」(127.0.0.1:" + std::to_string(refusing.port()) + ") " + sword +
                           "：已发送 0/3 行；"),
              std::string::npos)
        << run.out;
    // The refused server's report mentions the password.
    EXPECT_NE(run.out.find("密码"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("服务器「关闭」(127.0.0.1:" + std::to_string(closedPort) + ") " + sword +
                           "：已发送 0/3 行；无法连接"),
              std::string::npos)
        << run.out;
}

// The closing server stops after 2 commands, so the sword reaches it 2/3. The bow is never tried
// on that server and is reported as unsent because the server stopped at an earlier item. The good
// server still gets both items.
TEST(RpgitemSend, AServerThatFailsStopsThereAndItsLaterItemsAreCalledUnsent) {
    const ScratchFolder folder;
    FakeServer closing({"--mode", "close", "--after", "2"});
    FakeServer good({});
    const std::string servers = serversFile(
        folder, section("断开", closing.port(), "password=pw\n") + section("好", good.port(), "password=pw\n"));
    const std::string sword = itemFile(folder, "sword", "");
    const std::string bow = itemFile(folder, "bow", "");
    const cli_test::ToolRun run = runTool({"send", sword, bow, "--servers", servers});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(good.log(), logged("sword", "") + logged("bow", "")) << "the other server is not held back";
    const std::string closingName = "服务器「断开」(127.0.0.1:" + std::to_string(closing.port()) + ")";
    EXPECT_NE(run.out.find(closingName + " " + sword + "：已发送 2/3 行；"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(closingName + " " + bow + "：已发送 0/3 行；此服务器在前面的物品处已停止，没有发送\n"),
              std::string::npos)
        << run.out;
}

TEST(RpgitemSend, NamedServersOnlyAndADryRunConnectsNowhere) {
    const ScratchFolder folder;
    FakeServer first({});
    FakeServer second({});
    const std::string servers = serversFile(folder, section("一", first.port(), "password=pw\n") +
                                                        section("二", second.port(), "password=pw\nenabled=0\n"));
    const std::string sword = itemFile(folder, "sword", "");
    // A dry run prints one line per item and enabled server, with the line count, and connects to
    // no server.
    const cli_test::ToolRun dry = runTool({"send", sword, "--servers", servers, "--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, sword + " → 服务器「一」(127.0.0.1:" + std::to_string(first.port()) + ")：3 行（未连接）\n");
    EXPECT_EQ(first.log(), "");
    // "二" has enabled=0 in the file, yet naming it with --server sends to it, and the first server
    // stays untouched.
    const cli_test::ToolRun named = runTool({"send", sword, "--servers", servers, "--server", "二"});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(first.log(), "");
    EXPECT_EQ(second.log(), logged("sword", ""));
    const cli_test::ToolRun unknown = runTool({"send", sword, "--servers", servers, "--server", "三"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("没有名为「三」的服务器"), std::string::npos) << unknown.err;
    EXPECT_EQ(second.log(), logged("sword", "")) << "nothing more was sent";
    // A default form gives a file with no commands to send. It is reported, and the status is 1,
    // while sword.ini in the same run still goes out.
    const std::string empty = folder.write("empty.ini", editor::serializeItemFile(editor::itemFileDataOf({})));
    const cli_test::ToolRun nothing = runTool({"send", empty, sword, "--servers", servers});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_NE(nothing.err.find(empty + ": 没有可发送的指令。"), std::string::npos) << nothing.err;
    // first now logs the sword once, from this run only: the dry run and the named runs did not
    // contact it.
    EXPECT_EQ(first.log(), logged("sword", "")) << "the other item was still sent";
}

TEST(RpgitemSend, ServersFileRulesOfThisSystem) {
    const ScratchFolder folder;
    FakeServer server({});
    const std::string sword = itemFile(folder, "sword", "");
    // The default place under XDG_CONFIG_HOME; readable by others: a warning, and it still works.
    ::mkdir(folder.path("config").c_str(), 0700);
    ::mkdir(folder.path("config/rpgitem").c_str(), 0700);
    const std::string defaultFile =
        folder.write("config/rpgitem/servers.ini", section("S", server.port(), "password=pw\n"));
    ::chmod(defaultFile.c_str(), 0644);
    // Without --servers, the list is read from XDG_CONFIG_HOME/rpgitem/servers.ini.
    const cli_test::ToolRun warned = runTool({"send", sword}, "", {"XDG_CONFIG_HOME=" + folder.path("config")});
    EXPECT_EQ(warned.status, 0) << warned.err;
    // Mode 0644 is named in the warning as readable by the group and by others, and the send still
    // succeeds.
    EXPECT_NE(warned.err.find("警告：服务器列表文件 " + defaultFile + " 的权限是 0644（同组用户可读、其他用户可读）"),
              std::string::npos)
        << warned.err;
    EXPECT_EQ(server.log(), logged("sword", ""));
    ::chmod(defaultFile.c_str(), 0600);
    EXPECT_EQ(runTool({"send", sword}, "", {"XDG_CONFIG_HOME=" + folder.path("config")}).err.find("警告"),
              std::string::npos);
    // Two successful sends so far, so the sword's lines appear twice in the log.
    const std::string twice = logged("sword", "") + logged("sword", "");
    EXPECT_EQ(server.log(), twice);

    struct Case {
        std::string keys;
        std::vector<std::string> environment;
        std::string inOut;
    };
    // A password_protected key is not usable here, and the output points to password_env instead.
    // A password_env naming an unset variable is reported by that variable's name. Both cases exit
    // with 1.
    const Case cases[] = {
        {"password_protected=AQAAANCMnd8BFdERjHoAwE\n", {}, "password_env=环境变量名"},
        {"password_env=RPGITEM_UNSET_PW\n", {}, "环境变量 RPGITEM_UNSET_PW 没有设置"},
    };
    for (const Case& c : cases) {
        const std::string servers = serversFile(folder, section("S", server.port(), c.keys));
        const cli_test::ToolRun run = runTool({"send", sword, "--servers", servers}, "", c.environment);
        EXPECT_EQ(run.status, 1) << c.keys;
        EXPECT_NE(run.out.find(c.inOut), std::string::npos) << run.out;
    }
    // The log is unchanged, so neither unusable entry was contacted.
    EXPECT_EQ(server.log(), twice) << "entries that cannot be used are not contacted";
    const cli_test::ToolRun missing = runTool({"send", sword, "--servers", folder.path("none.ini")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(folder.path("none.ini") + ": 无法读取服务器列表文件：文件不存在。"), std::string::npos)
        << missing.err;
}

// "大厅" and "大厅副本" share one address. Selecting both sends once, to the first, with one warning.
// The "大写" and "小写" entries are in the file but are not selected by --server.
TEST(RpgitemSend, ARepeatedAddressIsWarnedAboutOnceAndSentToOnce) {
    const ScratchFolder folder;
    FakeServer server({});
    const std::string servers = serversFile(
        folder, section("大厅", server.port(), "password=pw\n") + section("大厅副本", server.port(), "password=pw\n") +
                    "[大写]\nhost=LOCALHOST.\nport=1\n[小写]\nhost=localhost.\nport=1\nenabled=0\n");
    const std::string sword = itemFile(folder, "sword", "");
    const cli_test::ToolRun run =
        runTool({"send", sword, "--servers", servers, "--server", "大厅", "--server", "大厅副本"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(server.log(), logged("sword", "")) << "sent once";
    const std::string warning =
        "警告：服务器「大厅副本」与「大厅」是同一地址（127.0.0.1:" + std::to_string(server.port()) +
        "），只向「大厅」发送一次\n";
    EXPECT_NE(run.err.find(warning), std::string::npos) << run.err;
    // The first and last positions of the warning are equal only when it occurs exactly once.
    EXPECT_EQ(run.err.find(warning), run.err.rfind(warning)) << "warned about once";
}

TEST(RpgitemSend, AnOversizedServersFileIsCalledSo) {
    const ScratchFolder folder;
    // The header plus a 4 MiB comment line pushes the file over 4 MB, so it is refused without
    // being read.
    const std::string servers = serversFile(folder, "[S]\nhost=h\n;" + std::string(4 * 1024 * 1024, 'x') + "\n");
    const cli_test::ToolRun run = runTool({"send", itemFile(folder, "sword", ""), "--servers", servers});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(servers + ": 服务器列表文件超过 4 MB，不像是服务器列表，没有读取"), std::string::npos)
        << run.err;
    // No message mentions items, so the tool stopped before handling any item.
    EXPECT_EQ(run.err.find("物品"), std::string::npos) << run.err;
}

TEST(RpgitemSend, ALineANetworkMaySplitIsRefusedUnlessAllowed) {
    const ScratchFolder folder;
    FakeServer server({});
    const std::string servers = serversFile(folder, section("大厅", server.port(), "password=pw\n"));
    // The third command is "rpgitem long display " (21 bytes) plus 1400 characters, 1421 bytes in
    // all. The reported 1435 bytes are those 1421 plus 14 more bytes in the packet.
    const std::string display(1400, 'x');  // "rpgitem long display " and this: a packet above 1,400 bytes
    const std::string item = itemFile(folder, "long", display);
    const cli_test::ToolRun refused = runTool({"send", item, "--servers", servers});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(item + ": 第3条（1435 字节）指令发送时的数据包超过 1400 字节"), std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("--allow-long-lines"), std::string::npos) << refused.err;
    // The length check comes before any connection, so the server logged nothing.
    EXPECT_EQ(server.log(), "") << "nothing was sent";
    const cli_test::ToolRun allowed = runTool({"send", item, "--servers", servers, "--allow-long-lines"});
    EXPECT_EQ(allowed.status, 0) << allowed.err;
    // With --allow-long-lines, every line, the long one included, reaches the server.
    EXPECT_EQ(server.log(), logged("long", display));
}

}  // namespace
