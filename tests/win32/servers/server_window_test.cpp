// Server delivery's Windows side inside one process: the run's loop over
// Winsock against listeners of our own, protected passwords, code page 936,
// and 发送到服务器 / 服务器设置… on the real main window over game-server
// models on the loopback.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "bridge/rcon_packet.h"
#include "bridge/rcon_runner.h"
#include "bridge/win32_rcon_platform.h"
#include "formats/item_file.h"
#include "tests/win32/modal_watch.h"
#include "tests/win32/model_servers.h"
#include "tests/win32/screenshot.h"
#include "tests/win32/window_fixture.h"
#include "ui/files/file_dialogs.h"
#include "ui/kit/information_box.h"
#include "ui/kit/win_text.h"
#include "ui/servers/run_result_view.h"
#include "ui/servers/server_commands.h"
#include "ui/servers/server_delivery.h"
#include "ui/servers/servers_dialog.h"

using namespace ui;

namespace {


// Builds a one-server entry aimed at the loopback address with UTF-8 text. Only the port and the
// timeout vary, so each test can point it at a refused port or at a listener that never answers.
bridge::ServerEntry loopback(std::uint16_t port, int timeoutMs) {
    bridge::ServerEntry entry;
    entry.name = "测";
    entry.endpoint = {"127.0.0.1", port, "pw", bridge::ServerEncoding::Utf8, timeoutMs};
    return entry;
}

// Polls the run every 5 ms and returns the result of server 0, the only server these tests give
// it. `waited` counts sleeps, not wall time: with cancelAfterMs 100, cancel is called on the 21st
// poll. The default -1 never cancels. After 20000 counted milliseconds the loop stops and returns
// whatever state the run holds then.
bridge::RconResult runToEnd(bridge::ConcurrentRconRun& run, int cancelAfterMs = -1) {
    for (int waited = 0; !run.finished() && waited < 20000; waited += 5) {
        // The cancelled() check stops later polls from cancelling again once the run reports the
        // cancel.
        if (cancelAfterMs >= 0 && waited >= cancelAfterMs && !run.cancelled()) run.cancel();
        Sleep(5);
    }
    return run.state(0).result;
}

TEST(RunLoop, NamesWhyItCannotConnect) {
    // Port 1 of the loopback has no listener; ".invalid" never resolves.
    bridge::ConcurrentRconRun refused({loopback(1, 2000)}, {"one"}, bridge::win32GbkConverter(), {});
    // Nothing listens on port 1, so the expected kind is Refused and not a timeout, which would
    // take up to 2000 ms.
    const bridge::RconResult closed = runToEnd(refused);
    ASSERT_TRUE(closed.error);
    EXPECT_EQ(closed.error->kind, bridge::RconFailure::Refused) << closed.error->message;
    // Only the host differs from a loopback entry, so the expected NotResolved kind has to come
    // from the name lookup.
    bridge::ServerEntry nowhere = loopback(25575, 5000);
    nowhere.endpoint.host = "no-such-host.invalid";
    bridge::ConcurrentRconRun unnamed({nowhere}, {"one"}, bridge::win32GbkConverter(), {});
    const bridge::RconResult lookup = runToEnd(unnamed);
    ASSERT_TRUE(lookup.error);
    EXPECT_EQ(lookup.error->kind, bridge::RconFailure::NotResolved) << lookup.error->message;
}

TEST(RunLoop, ACancelEndsAConnectThatIsNeverAnswered) {
    // The test opens its own sockets, so it needs its own Winsock start-up. The WSACleanup at the
    // end pairs with it.
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    // A listener whose queue is full of its own connections: a further
    // connect gets no answer at all.
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed port asks the system for a free one, and getsockname writes the chosen port back
    // into `address` for the connects below.
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int size = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    // A backlog of 0 asks for the smallest queue the system allows. The eight non-blocking
    // connects below fill it without waiting for a reply, and their results are not checked.
    listen(listener, 0);
    std::vector<SOCKET> fillers;
    for (int i = 0; i < 8; ++i) {
        fillers.push_back(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        u_long nonBlocking = 1;
        ioctlsocket(fillers.back(), FIONBIO, &nonBlocking);
        connect(fillers.back(), reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    // Gives the filler handshakes time to take the queue before the run's own connect.
    Sleep(200);
    // Only the cancel can end it within the test's time.
    bridge::ConcurrentRconRun run({loopback(ntohs(address.sin_port), 600000)}, {"one"}, bridge::win32GbkConverter(),
                                  {});
    // The 600000 ms timeout is far beyond runToEnd's 20000 ms bound, so only the cancel after 100
    // counted milliseconds can produce a Cancelled result.
    const bridge::RconResult result = runToEnd(run, 100);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->kind, bridge::RconFailure::Cancelled);
    // Fillers close before the listener, and Winsock is cleaned up last, after every socket is
    // gone.
    for (const SOCKET s : fillers) closesocket(s);
    closesocket(listener);
    WSACleanup();
}

TEST(ServerPasswords, AreProtectedForThisUserAsBase64AndComeBackIntact) {
    const bridge::PasswordProtector protector = bridge::win32PasswordProtector();
    // Plain ASCII, text with Chinese characters and a section sign, and a 300-byte value all have
    // to survive the round trip.
    for (const std::string& plain : std::vector<std::string>{"secret", "Pa55 中文 §a", std::string(300, 'p')}) {
        const auto stored = protector.protect(plain);
        ASSERT_TRUE(stored) << plain;
        // The stored form must not contain the plain password anywhere.
        EXPECT_EQ(stored->find(plain), std::string::npos);
        // The allowed set is the base64 alphabet and its padding only. Any line break or other
        // byte in the stored value fails this check.
        EXPECT_EQ(stored->find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos)
            << "not one line of base64";
        EXPECT_EQ(protector.unprotect(*stored), plain);
    }
    // unprotect gives an empty result both for well-formed base64 that is not protected data and
    // for text that is not base64 at all.
    EXPECT_FALSE(protector.unprotect("bm90IGEgYmxvYg=="));  // base64, but no protected data
    EXPECT_FALSE(protector.unprotect("%%%"));
}

TEST(ServerEncoding, Gbk936BothWays) {
    const bridge::GbkConverter gbk = bridge::win32GbkConverter();
    // The literal is split because a \x escape takes every following hex digit, and a trailing 'a'
    // would otherwise join the escape.
    EXPECT_EQ(gbk.fromUtf8("rpgitem 中 §a"),
              "rpgitem \xD6\xD0 \xA1\xEC"
              "a");
    EXPECT_EQ(gbk.toUtf8("ok \xD6\xD0"), "ok 中");
    // A character the code page cannot hold becomes a single '?'.
    EXPECT_EQ(gbk.fromUtf8("a😀b"), "a?b");
}

// Every information box shown during a test is appended here instead of blocking on a modal
// window, and every confirmation is answered yes.
std::vector<std::string> recorded;
void recordMessage(std::string_view text) { recorded.emplace_back(text); }
bool answerYes(std::string_view) { return true; }

class ServerCommandsTest : public EditorWindowTest {
protected:
    // Each process gets its own temporary APPDATA folder, and any servers file left there is
    // deleted. The message and question hooks are swapped for recorders, and the previous ones are
    // kept for TearDown.
    void SetUp() override {
        EditorWindowTest::SetUp();
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        appData_ = std::wstring(temp) + L"rpgitem_servers_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(appData_.c_str(), nullptr);
        // The variable is set before the lines below locate the servers file.
        SetEnvironmentVariableW(L"APPDATA", appData_.c_str());
        DeleteFileW(bridge::serversFilePath().c_str());
        recorded.clear();
        previousBox_ = replaceInformationBox(recordMessage);
        previousQuestion_ = replaceConfirmBox(answerYes);
    }
    // Restores the hooks saved in SetUp and closes any result view a run left open, before the
    // base fixture tears down the window.
    void TearDown() override {
        replaceInformationBox(previousBox_);
        replaceConfirmBox(previousQuestion_);
        if (HWND view = lastRunResultView()) DestroyWindow(view);
        EditorWindowTest::TearDown();
    }
    // Hosts pointed at their models, for the tests that send.
    void writeServers(std::string_view text) { writeServersAsIs(servers_.placed(text)); }
    // Hosts kept as written, for the tests of the dialog's fields.
    void writeServersAsIs(std::string_view text) {
        // std::ofstream does not create folders, so the subfolder is made first.
        CreateDirectoryW((appData_ + L"\\RPGitemEditor").c_str(), nullptr);
        // Binary mode writes the \r\n endings exactly as given.
        std::ofstream(bridge::serversFilePath().c_str(), std::ios::binary) << text;
    }
    std::string serversFileText() {
        std::ifstream in(bridge::serversFilePath().c_str(), std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // Pumps until the run has ended (bounded).
    bool waitForRunEnd() {
        // Pumps for at most 500 rounds of 10 ms so the window keeps handling messages while the
        // run works. Returns false if the run is still going after that.
        for (int i = 0; i < 500 && serverRunInProgress(); ++i) pumpMessages(10);
        return !serverRunInProgress();
    }
    void sendCommand(ServerCommand command) {
        // SendMessageW returns only after the window has handled the command, so checks can follow
        // at once.
        SendMessageW(window_->hwnd(), kServerCommandMessage, static_cast<WPARAM>(command), 0);
    }

    std::wstring appData_;
    ui_test::ModelServers servers_;
    InformationBox previousBox_ = nullptr;
    ConfirmBox previousQuestion_ = nullptr;
};

TEST_F(ServerCommandsTest, SendsEveryLineToEveryEnabledServerAndShowsTheResult) {
    // Tests that go through kServerCommandMessage install the command handlers first. The other
    // tests call sendToServers directly.
    installServerCommands(*window_);
    // 一 logs in, 二 has a wrong password, and 三 is disabled, so one of each outcome shows in the
    // report.
    writeServers(
        "[一]\r\nhost=one\r\npassword=pw\r\n[二]\r\nhost=two\r\npassword=bad\r\n"
        "[三]\r\nhost=three\r\npassword=pw\r\nenabled=0\r\n");
    // The blank line is dropped and each leading '/' is removed, as the expected recording shows.
    setText("编辑框1", "/rpgitem a remove\r\n\r\n/rpgitem a give\r\n");
    sendCommand(ServerCommand::SendToServers);
    // The send returns while the run is still working, so the end has to be awaited.
    EXPECT_TRUE(serverRunInProgress());
    ASSERT_TRUE(waitForRunEnd());
    EXPECT_TRUE(recorded.empty());
    EXPECT_EQ(servers_["one"], (std::vector<std::string>{"rpgitem a remove", "rpgitem a give"}));
    EXPECT_EQ(servers_.count("two"), 0u);
    EXPECT_EQ(servers_.count("three"), 0u) << "a disabled server took part";
    HWND view = lastRunResultView();
    ASSERT_TRUE(view);
    const std::string report = windowText(GetDlgItem(view, kRunResultTextId));
    // Only the two enabled servers are counted in the summary.
    EXPECT_NE(report.find("1 台全部成功，1 台失败"), std::string::npos) << report;
    EXPECT_NE(report.find("    ok: rpgitem a give\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("RCON 密码错误"), std::string::npos) << report;
    EXPECT_TRUE(GetWindowLongW(GetDlgItem(view, kRunResultTextId), GWL_STYLE) & ES_READONLY);
}

// Lets one test answer the confirmation either way and read back what was asked.
std::vector<std::string> questions;
bool answerToQuestions = false;
bool recordQuestion(std::string_view text) {
    questions.emplace_back(text);
    return answerToQuestions;
}

TEST_F(ServerCommandsTest, ALineANetworkMaySplitIsNamedInAQuestionBeforeAnythingIsSent) {
    installServerCommands(*window_);
    writeServers("[一]\r\nhost=one\r\npassword=pw\r\n");
    // The command is 15 + 1400 = 1415 bytes. The question names 1429, which is 14 bytes of packet
    // framing more.
    const std::string longLine = "rpgitem a lore " + std::string(1400, 'x');
    setText("编辑框1", "/rpgitem a create\r\n/" + longLine + "\r\n");
    const ConfirmBox previous = replaceConfirmBox(recordQuestion);
    // Declining sends nothing. Accepting sends both lines. Each pass asks exactly one question.
    for (const bool send : {false, true}) {
        questions.clear();
        answerToQuestions = send;
        sendCommand(ServerCommand::SendToServers);
        ASSERT_TRUE(waitForRunEnd());
        ASSERT_EQ(questions.size(), 1u) << send;
        EXPECT_NE(questions[0].find("第2条（1429 字节）指令发送时的数据包超过 1400 字节"), std::string::npos)
            << questions[0];
        EXPECT_NE(questions[0].find("仍要发送吗"), std::string::npos) << questions[0];
        const std::vector<std::string> expected =
            send ? std::vector<std::string>{"rpgitem a create", longLine} : std::vector<std::string>{};
        EXPECT_EQ(servers_["one"], expected) << send;
    }
    // Restores the confirm hook replaced at 680, so the fixture's TearDown puts back the one it
    // saved.
    replaceConfirmBox(previous);
}

std::vector<std::wstring> chosenFiles;
// Returns the preset list whatever window and filter it is given.
std::vector<std::wstring> chooseRecorded(HWND, const std::wstring&) { return chosenFiles; }

TEST_F(ServerCommandsTest, SeveralItemFilesGoFileAfterFileToEveryEnabledServerAfterTheBadOnesAreNamed) {
    installServerCommands(*window_);
    writeServers(
        "[一]\r\nhost=one\r\npassword=pw\r\n[二]\r\nhost=two\r\npassword=pw\r\n"
        "[三]\r\nhost=three\r\npassword=pw\r\nenabled=0\r\n");
    editor::ItemForm sword;
    sword.id = "剑";
    // The '&' code is kept as typed, as the expected display command shows.
    sword.displayName = "&a绿色的剑";
    // An empty form whose hand-edited output replaces the composed commands.
    editor::ItemFileData edited = editor::itemFileDataOf(editor::ItemForm{});
    edited.handEditedOutput = "/rpgitem bow create\r\n/say 你好\r\n";
    const auto write = [&](const std::wstring& name, const std::string& bytes) {
        const std::wstring path = appData_ + L"\\" + name;
        std::ofstream(path.c_str(), std::ios::binary) << bytes;
        return path;
    };
    chosenFiles = {write(L"剑.ini", editor::serializeItemFile(editor::itemFileDataOf(sword))),
                   write(L"坏.ini", "[item]\r\nid=a\r\nid=b\r\n"), write(L"弓.ini", editor::serializeItemFile(edited))};
    // The chooser is replaced only around the call. The skipped-file message is already recorded
    // when the call returns, while the run still goes on and is awaited below.
    const FilesChooser previous = replaceFilesChooser(chooseRecorded);
    sendCommand(ServerCommand::SendItemFiles);
    replaceFilesChooser(previous);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_NE(recorded[0].find("以下文件无法读取，已跳过："), std::string::npos) << recorded[0];
    EXPECT_NE(recorded[0].find("坏.ini:3: "), std::string::npos) << recorded[0];
    EXPECT_EQ(recorded[0].find("剑.ini"), std::string::npos) << recorded[0];
    ASSERT_TRUE(waitForRunEnd());
    // The sword's four commands come before the bow's two, following the chosen order, and the
    // unreadable file adds nothing in between.
    const std::vector<std::string> expected = {
        "rpgitem 剑 remove", "rpgitem 剑 create",  "rpgitem 剑 display &a绿色的剑",
        "rpgitem 剑 give",   "rpgitem bow create", "say 你好"};
    EXPECT_EQ(servers_["one"], expected);
    EXPECT_EQ(servers_["two"], expected);
    EXPECT_EQ(servers_.count("three"), 0u);
    HWND view = lastRunResultView();
    ASSERT_TRUE(view);
    const std::string report = windowText(GetDlgItem(view, kRunResultTextId));
    const std::size_t first = report.find("物品「剑.ini」：");
    const std::size_t second = report.find("物品「弓.ini」：");
    EXPECT_NE(first, std::string::npos) << report;
    EXPECT_NE(second, std::string::npos) << report;
    EXPECT_LT(first, second) << report;
    EXPECT_NE(report.find("    ok: say 你好\r\n"), std::string::npos) << report;
    for (const std::wstring& path : chosenFiles) DeleteFileW(path.c_str());
}

TEST_F(ServerCommandsTest, EscOnTheProgressWindowCancelsWhileTheWindowStaysResponsive) {
    // A 60000 ms timeout on the slow model means only the cancel can end this run within the test.
    writeServers("[慢]\r\nhost=slow\r\npassword=pw\r\ntimeout_ms=60000\r\n");
    setText("编辑框1", "/rpgitem a remove\r\n/rpgitem a create\r\n/rpgitem a give\r\n");
    sendToServers(*window_);
    HWND progress = serverRunProgressWindow();
    ASSERT_TRUE(progress);
    // Waits up to 200 rounds of 10 ms for the first command to reach the slow server, so the
    // cancel lands mid-run.
    for (int i = 0; i < 200; ++i) {
        if (!servers_["slow"].empty()) break;
        pumpMessages(10);
    }
    type("编辑框2", "x");  // the form still recomposes during the run
    EXPECT_EQ(outputLines().front(), "/rpgitem x remove");
    // While a run is in progress, this call must not start another one. Only one command reaches
    // the server below.
    sendToServers(*window_);  // a second F5 starts nothing
    postKey(GetDlgItem(progress, IDCANCEL), VK_ESCAPE);
    ASSERT_TRUE(waitForRunEnd());
    EXPECT_FALSE(IsWindow(progress));
    // Only the first of the three commands arrived before the cancel.
    EXPECT_EQ(servers_["slow"], std::vector<std::string>{"rpgitem a remove"});
    ASSERT_TRUE(lastRunResultView());
    const std::string report = windowText(GetDlgItem(lastRunResultView(), kRunResultTextId));
    EXPECT_NE(report.find("已取消"), std::string::npos) << report;
}

TEST_F(ServerCommandsTest, NoServerOrNoneEnabledOrNothingToSendGetsItsMessage) {
    struct Case {
        const char* file;  // nullptr: no file
        const char* output;
        std::string_view message;
    };
    // The four cases are: no file, a file with only a comment line, every server disabled, and
    // output made only of blank lines.
    const Case cases[] = {
        {nullptr, "/rpgitem a give\r\n", kNoServersMessage},
        {"; nothing yet\r\n", "/rpgitem a give\r\n", kNoServersMessage},
        {"[a]\r\nhost=h\r\nenabled=0\r\n", "/rpgitem a give\r\n", kNoEnabledServerMessage},
        {"[a]\r\nhost=h\r\n", "\r\n\r\n", kNothingToSendMessage},
    };
    for (const Case& c : cases) {
        // Deleted before each case so that a file written by an earlier case cannot carry over.
        DeleteFileW(bridge::serversFilePath().c_str());
        if (c.file) writeServers(c.file);
        setText("编辑框1", c.output);
        recorded.clear();
        sendToServers(*window_);
        EXPECT_FALSE(serverRunInProgress());
        // Exactly one message per case, and it is the one named in the table.
        EXPECT_EQ(recorded, std::vector<std::string>{std::string(c.message)}) << (c.file ? c.file : "no file");
    }
}

std::vector<std::string> asked;
// Records each question and declines it.
bool recordAndRefuse(std::string_view text) {
    asked.emplace_back(text);
    return false;
}

TEST_F(ServerCommandsTest, ValuesThePluginRefusesAreNamedAndAskedAboutBeforeSending) {
    writeServers("[一]\r\nhost=one\r\npassword=pw\r\n");
    // An ID with a space and a non-numeric damage value are each refused. Both are named in one
    // question.
    type("编辑框2", "霜 之刃");
    type("编辑框9", "十");
    asked.clear();
    replaceConfirmBox(recordAndRefuse);
    sendToServers(*window_);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("ID"), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find("伤害"), std::string::npos) << asked[0];
    EXPECT_FALSE(serverRunInProgress()) << "refused: nothing sent";
    replaceConfirmBox(answerYes);
    sendToServers(*window_);
    ASSERT_TRUE(waitForRunEnd());
    // Index 1 is the create line, after the remove. The space in the ID is sent as composed.
    EXPECT_EQ(servers_["one"].at(1), "rpgitem 霜 之刃 create") << "the output as composed";
}

TEST_F(ServerCommandsTest, WhatBlocksTheRunIsToldBeforeTheValuesAreAskedAbout) {
    struct Case {
        const char* file;  // nullptr: no file
        std::string_view message;
    };
    // Both cases block the run, so the question about refused values must never be asked.
    const Case cases[] = {{nullptr, kNoServersMessage}, {"[a]\r\nhost=h\r\nenabled=0\r\n", kNoEnabledServerMessage}};
    type("编辑框2", "霜 之刃");  // a value the plug-in refuses
    const ConfirmBox previous = replaceConfirmBox(recordAndRefuse);
    for (const Case& c : cases) {
        DeleteFileW(bridge::serversFilePath().c_str());
        if (c.file) writeServers(c.file);
        asked.clear();
        recorded.clear();
        sendToServers(*window_);
        EXPECT_TRUE(asked.empty()) << "no question before the run can start";
        EXPECT_EQ(recorded, std::vector<std::string>{std::string(c.message)});
    }
    replaceConfirmBox(previous);
}

TEST_F(ServerCommandsTest, TheDialogAddsEditsRemovesAndSavesWithoutAPlainPassword) {
    // An existing file with a comment line and an unknown key, motd, which saving must keep.
    writeServersAsIs("; servers of the lobby\r\n[旧]\r\nhost=old.example\r\npassword=oldpw\r\nmotd=kept\r\n");
    HWND dialog = createServersDialog(window_->hwnd());
    ASSERT_TRUE(dialog);
    auto set = [&](int id, std::string_view value) { setWindowText(GetDlgItem(dialog, id), value); };
    auto press = [&](int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); };
    EXPECT_EQ(windowText(GetDlgItem(dialog, kServerHostId)), "old.example") << "the first server is shown";
    EXPECT_EQ(SendMessageW(GetDlgItem(dialog, kServerListId), LB_GETCOUNT, 0, 0), 1);

    set(kServerNameId, "新服");
    set(kServerHostId, "new.example");
    set(kServerPortId, "25580");
    set(kServerPasswordId, "newpw");
    // Index 1 of the encoding list is read back as Gbk below.
    SendMessageW(GetDlgItem(dialog, kServerEncodingId), CB_SETCURSEL, 1, 0);
    press(kServerAddId);
    set(kServerNameId, "新服");  // a second one of that name is refused
    press(kServerAddId);
    EXPECT_EQ(SendMessageW(GetDlgItem(dialog, kServerListId), LB_GETCOUNT, 0, 0), 2);
    ASSERT_EQ(recorded.size(), 1u);

    // LB_SETCURSEL sends no LBN_SELCHANGE, so the notification is sent by hand to load the first
    // server into the fields.
    SendMessageW(GetDlgItem(dialog, kServerListId), LB_SETCURSEL, 0, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kServerListId, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, kServerListId)));
    SendMessageW(GetDlgItem(dialog, kServerEnabledId), BM_SETCHECK, BST_UNCHECKED, 0);
    // Update stores the unchecked box into the first server, and OK then saves the file and closes
    // the dialog.
    press(kServerUpdateId);
    press(IDOK);
    EXPECT_FALSE(IsWindow(dialog));

    const std::string file = serversFileText();
    EXPECT_EQ(file.find("oldpw"), std::string::npos) << file;
    EXPECT_EQ(file.find("newpw"), std::string::npos) << file;
    EXPECT_NE(file.find("motd=kept"), std::string::npos) << "a key the editor does not know was lost";
    const bridge::ServersFile read = bridge::loadServersFile();
    ASSERT_EQ(read.list.servers.size(), 2u);
    EXPECT_FALSE(read.list.servers[0].enabled);
    // Loading turns the protected passwords back into the plain ones.
    EXPECT_EQ(read.list.servers[0].endpoint.password, "oldpw");
    EXPECT_EQ(read.list.servers[1].name, "新服");
    EXPECT_EQ(read.list.servers[1].endpoint.port, 25580);
    EXPECT_EQ(read.list.servers[1].endpoint.password, "newpw");
    EXPECT_EQ(read.list.servers[1].endpoint.encoding, bridge::ServerEncoding::Gbk);

    // The reopened dialog shows its first server, so remove takes that entry away. Cancel must
    // leave the saved file byte for byte.
    dialog = createServersDialog(window_->hwnd());  // 删除, then 取消 keeps the file
    press(kServerRemoveId);
    EXPECT_EQ(SendMessageW(GetDlgItem(dialog, kServerListId), LB_GETCOUNT, 0, 0), 1);
    press(IDCANCEL);
    EXPECT_EQ(serversFileText(), file);
}

TEST_F(ServerCommandsTest, TestingAConnectionLogsInAndReports) {
    HWND dialog = createServersDialog(window_->hwnd());
    setWindowText(GetDlgItem(dialog, kServerNameId), "测");
    setWindowText(GetDlgItem(dialog, kServerHostId), "127.0.0.1");
    setWindowText(GetDlgItem(dialog, kServerPortId), std::to_string(servers_.port("one")));
    for (const char* password : {"pw", "wrong"}) {
        setWindowText(GetDlgItem(dialog, kServerPasswordId), password);
        recorded.clear();
        SendMessageW(GetDlgItem(dialog, kServerTestId), BM_CLICK, 0, 0);
        // Waits up to 300 rounds of 10 ms for the test's single message.
        for (int i = 0; i < 300 && recorded.empty(); ++i) pumpMessages(10);
        ASSERT_EQ(recorded.size(), 1u) << password;
        const bool good = std::string(password) == "pw";
        EXPECT_NE(recorded[0].find(good ? "连接成功" : "RCON 密码错误"), std::string::npos) << recorded[0];
    }
    // Logging in with either password must not send any command to the model.
    EXPECT_TRUE(servers_.empty()) << "a connection test sent a command";
    DestroyWindow(dialog);
}

// Screenshots of the servers dialog and of a result view (only when
// RPGITEM_SCREENSHOT_DIR is set).
TEST_F(ServerCommandsTest, ScreenshotsOfTheServersDialogAndAResultView) {
    if (screenshotDirectory().empty()) GTEST_SKIP() << "RPGITEM_SCREENSHOT_DIR not set";
    // An enabled server, one with a wrong password on another port and encoding, and a disabled
    // one, so both pictures show each case.
    writeServers(
        "[大厅]\r\nhost=one\r\npassword=pw\r\n[生存服]\r\nhost=two\r\nport=25580\r\npassword=bad\r\n"
        "encoding=gbk\r\n[创造服]\r\nhost=three\r\npassword=pw\r\nenabled=0\r\n");
    HWND dialog = createServersDialog(window_->hwnd());
    ASSERT_TRUE(dialog);
    // Lets the dialog finish painting before the capture.
    pumpMessages(400);
    EXPECT_TRUE(saveWindowScreenshot(dialog, L"servers-dialog"));
    DestroyWindow(dialog);

    type("编辑框2", "fire_sword");
    type("编辑框3", "§c烈焰之剑");
    sendToServers(*window_);
    ASSERT_TRUE(waitForRunEnd());
    HWND view = lastRunResultView();
    ASSERT_TRUE(view);
    pumpMessages(400);
    EXPECT_TRUE(saveWindowScreenshot(view, L"server-run-result"));
}

}  // namespace
