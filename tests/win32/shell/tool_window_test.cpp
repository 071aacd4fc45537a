// The program's windows beside the main window: the servers dialog, the
// progress window and the result view are owned by the main window, open
// centred over it, wear the skin, and answer the keyboard as dialogs do.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>

#include "bridge/rcon_packet.h"
#include "bridge/win32_rcon_platform.h"
#include "skin/skin_engine.h"
#include "tests/win32/model_servers.h"
#include "tests/win32/screenshot.h"
#include "tests/win32/window_fixture.h"
#include "ui/kit/information_box.h"
#include "ui/kit/win_text.h"
#include "ui/servers/run_result_view.h"
#include "ui/servers/server_delivery.h"
#include "ui/servers/servers_dialog.h"

using namespace ui;

namespace {

// Every text the replaced confirm box was asked, in order. SetUp clears it, so each test counts
// only its own questions.
std::vector<std::string> questions;
// The answer recordQuestion gives. SetUp resets it to true; tests set it to false to take the 否
// path.
bool answerYes = true;
// Put in place of the confirm box in SetUp. It records the question and answers at once with
// answerYes, so no modal box waits for a click.
bool recordQuestion(std::string_view text) {
    questions.emplace_back(text);
    return answerYes;
}
// Put in place of the information box, so a message shown during a test opens nothing.
void ignoreMessage(std::string_view) {}

// Each test gets a fresh APPDATA folder under the temp path with no servers file, and the confirm
// and information boxes replaced. TearDown puts back the previous boxes and closes any result view
// left open.
class ToolWindowTest : public EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // Named with the process id, so test processes running at the same time keep their servers
        // files apart.
        appData_ = std::wstring(temp) + L"rpgitem_tools_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(appData_.c_str(), nullptr);
        CreateDirectoryW((appData_ + L"\\RPGitemEditor").c_str(), nullptr);
        // APPDATA points at the test folder before the servers file path is asked for. The file is
        // then deleted, so each test starts with no stored servers.
        SetEnvironmentVariableW(L"APPDATA", appData_.c_str());
        DeleteFileW(bridge::serversFilePath().c_str());
        questions.clear();
        answerYes = true;
        // Each replace call returns the box it replaced. The fields keep it, so TearDown can
        // restore it.
        previousQuestion_ = replaceConfirmBox(recordQuestion);
        previousBox_ = replaceInformationBox(ignoreMessage);
    }
    void TearDown() override {
        replaceConfirmBox(previousQuestion_);
        replaceInformationBox(previousBox_);
        // A result view can outlive its test, for instance after a cancelled run. It is destroyed
        // here, before the base fixture tears down the main window that owns it.
        if (HWND view = lastRunResultView()) DestroyWindow(view);
        EditorWindowTest::TearDown();
    }
    // Hosts pointed at their models, for the tests that send.
    void writeServers(std::string_view text) { writeServersAsIs(servers_.placed(text)); }
    // Hosts kept as written, for the tests of the dialog's fields.
    void writeServersAsIs(std::string_view text) {
        // Opened in binary, so the "\r\n" endings reach the file exactly as written. The temporary
        // stream replaces any earlier file and closes at the end of the statement.
        std::ofstream(bridge::serversFilePath().c_str(), std::ios::binary) << text;
    }
    // Owned by the main window, its centre on the main window's centre
    // (within a pixel), skinned.
    void expectOwnedCentredSkinned(HWND tool) {
        EXPECT_EQ(GetWindow(tool, GW_OWNER), window_->hwnd());
        RECT main, own;
        GetWindowRect(window_->hwnd(), &main);
        GetWindowRect(tool, &own);
        // Centres are compared with a tolerance of one pixel because of integer halving. Example:
        // a tool spanning 100..401 has centre 250, matching a main window spanning 0..500.
        EXPECT_NEAR((own.left + own.right) / 2, (main.left + main.right) / 2, 1);
        EXPECT_NEAR((own.top + own.bottom) / 2, (main.top + main.bottom) / 2, 1);
        skin::SkinEngine* engine = skin::SkinEngine::current();
        ASSERT_TRUE(engine);
        // indexOf gives 0 for a window the skin has not registered.
        EXPECT_NE(engine->registry().indexOf(tool), 0) << "drawn by the skin";
        EXPECT_FALSE(GetWindowLongW(tool, GWL_STYLE) & WS_CAPTION) << "the skin draws the caption";
    }
    HWND focusedIn(HWND tool) const {
        // Focus that lies outside the tool gives nullptr, so it fails the comparison instead of
        // matching by chance.
        HWND focus = GetFocus();
        return focus && IsChild(tool, focus) ? focus : nullptr;
    }

    std::wstring appData_;
    ui_test::ModelServers servers_{false};  // every run stays open until cancelled
    ConfirmBox previousQuestion_ = nullptr;
    InformationBox previousBox_ = nullptr;
};

TEST_F(ToolWindowTest, TheResultViewWrapsAndAnswersEscTabAndEnter) {
    // Two logical lines, the first over 400 characters long. More than two rows in the edit box
    // can only come from wrapping.
    const std::string report = "服务器「大厅」：失败 " + std::string(400, 'x') + "\r\n第二行";
    HWND view = showRunResult(window_->hwnd(), report);
    ASSERT_TRUE(view);
    pumpMessages();
    expectOwnedCentredSkinned(view);
    HWND text = GetDlgItem(view, kRunResultTextId);
    EXPECT_FALSE(GetWindowLongW(text, GWL_STYLE) & (ES_AUTOHSCROLL | WS_HSCROLL)) << "long lines wrap";
    EXPECT_GT(SendMessageW(text, EM_GETLINECOUNT, 0, 0), 2) << "the long line took several rows";
    EXPECT_EQ(focusedIn(view), text);

    // The tab order is text, then 复制 (copy), then IDCANCEL, and Shift+Tab walks it backwards.
    postKey(text, VK_TAB);
    EXPECT_EQ(focusedIn(view), GetDlgItem(view, kRunResultCopyId));
    postKey(GetFocus(), VK_TAB);
    EXPECT_EQ(focusedIn(view), GetDlgItem(view, IDCANCEL));
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // Marking Shift as down in the thread's key state makes the posted Tab read as Shift+Tab. It
    // is cleared right after, so later keys are not shifted.
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    postKey(GetFocus(), VK_TAB);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(focusedIn(view), GetDlgItem(view, kRunResultCopyId)) << "Shift+Tab goes back";

    // Enter in the text presses the default button, 关闭.
    SetFocus(text);
    postKey(text, VK_RETURN);
    EXPECT_FALSE(IsWindow(view));

    // A second view is needed because Enter destroyed the first one.
    view = showRunResult(window_->hwnd(), report);
    postKey(GetDlgItem(view, kRunResultTextId), VK_ESCAPE);
    EXPECT_FALSE(IsWindow(view)) << "Esc closes the view";
}

TEST_F(ToolWindowTest, CtrlASelectsEverythingInTheResultAndTheDialogsBoxes) {
    HWND view = showRunResult(window_->hwnd(), "第一行\r\n第二行");
    HWND text = GetDlgItem(view, kRunResultTextId);
    // An empty selection at 0 beforehand means a selection from 0 to the full length can only come
    // from Ctrl+A.
    SendMessageW(text, EM_SETSEL, 0, 0);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    postKey(text, 'A');
    // The starting values could never pass the checks below, so an EM_GETSEL that writes nothing
    // cannot pass by accident.
    DWORD from = 1, to = 0;
    SendMessageW(text, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, static_cast<DWORD>(GetWindowTextLengthW(text)));

    HWND dialog = createServersDialog(window_->hwnd());
    HWND host = GetDlgItem(dialog, kServerHostId);
    // "play.example.org" is 16 characters long, so a select-all ends at 16. The caret is first
    // placed at 3 so that a select-all can be told apart.
    setWindowText(host, "play.example.org");
    SetFocus(host);
    SendMessageW(host, EM_SETSEL, 3, 3);
    postKey(host, 'A');
    SendMessageW(host, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    // Control is released only after the selection is read, so both posted 'A' keys in this test
    // carry Ctrl.
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 16u);
    DestroyWindow(dialog);
}

TEST_F(ToolWindowTest, TheServersDialogAsksBeforeRemovingOrDroppingTypedFields) {
    // List index 0 is 大厅 with host "one"; index 1 is 生存服 with host "two".
    writeServersAsIs("[大厅]\r\nhost=one\r\npassword=pw\r\n[生存服]\r\nhost=two\r\npassword=pw\r\n");
    HWND dialog = createServersDialog(window_->hwnd());
    ASSERT_TRUE(dialog);
    pumpMessages();
    expectOwnedCentredSkinned(dialog);
    HWND list = GetDlgItem(dialog, kServerListId);
    // LB_SETCURSEL does not notify the dialog, so the LBN_SELCHANGE a user's click would cause is
    // sent by hand.
    auto choose = [&](int index) {
        SendMessageW(list, LB_SETCURSEL, index, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kServerListId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    };
    auto host = [&] { return windowText(GetDlgItem(dialog, kServerHostId)); };

    // Choosing without typing asks nothing.
    choose(1);
    EXPECT_EQ(host(), "two");
    EXPECT_TRUE(questions.empty());
    // Typed and not stored: 否 keeps the fields and the choice.
    setWindowText(GetDlgItem(dialog, kServerHostId), "typed.example");
    answerYes = false;
    choose(0);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(host(), "typed.example");
    // With the answer 否 the list stays on index 1, together with the typed host.
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    // 是 gives them up.
    answerYes = true;
    choose(0);
    EXPECT_EQ(host(), "one");

    // 删除 asks, naming the server; 否 keeps it.
    questions.clear();
    answerYes = false;
    // 大厅 is still chosen at index 0, so this question must name it.
    SendMessageW(GetDlgItem(dialog, kServerRemoveId), BM_CLICK, 0, 0);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("大厅"), std::string::npos) << questions[0];
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
    answerYes = true;
    SendMessageW(GetDlgItem(dialog, kServerRemoveId), BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
    // After index 0 is removed, the remaining server, 生存服, fills the fields.
    EXPECT_EQ(host(), "two") << "the next server is shown";

    postKey(GetDlgItem(dialog, kServerListId), VK_ESCAPE);
    EXPECT_FALSE(IsWindow(dialog)) << "Esc is 取消";
}

// The same pattern for the three-way save question: texts recorded in order, and saveAnswer
// returned.
std::vector<std::string> saveQuestions;
SaveAnswer saveAnswer = SaveAnswer::Cancel;
SaveAnswer recordSaveQuestion(HWND, std::string_view text) {
    saveQuestions.emplace_back(text);
    return saveAnswer;
}

TEST_F(ToolWindowTest, SavingOrClosingWithATypedServerAsksToAddIt) {
    const SaveQuestion previous = replaceSaveQuestion(recordSaveQuestion);
    enum class Leave { Save, CancelButton, Esc };
    struct Case {
        Leave leave;
        SaveAnswer answer;
        bool stillOpen;
        std::vector<std::string> saved;  // the servers in the file; {"-"}: no file written
    };
    // The file counts as unwritten only when its bytes equal those written before the case. So
    // {"大厅"} under Save/Discard means the dialog rewrote the file with only the old server.
    // Cancel/Discard leaves the file untouched.
    const Case cases[] = {
        {Leave::Save, SaveAnswer::Save, false, {"大厅", "新服"}},
        {Leave::Save, SaveAnswer::Discard, false, {"大厅"}},
        {Leave::Save, SaveAnswer::Cancel, true, {"-"}},
        {Leave::CancelButton, SaveAnswer::Save, false, {"大厅", "新服"}},
        {Leave::CancelButton, SaveAnswer::Discard, false, {"-"}},
        {Leave::Esc, SaveAnswer::Cancel, true, {"-"}},
    };
    for (const Case& c : cases) {
        // The enum values label each case in failure messages. Example: "1/1" is CancelButton
        // answered with Discard.
        const auto label = testing::Message() << static_cast<int>(c.leave) << "/" << static_cast<int>(c.answer);
        DeleteFileW(bridge::serversFilePath().c_str());
        writeServers("[大厅]\r\nhost=one\r\npassword=pw\r\n");
        // A byte snapshot taken before the dialog opens. It is used below to tell whether the
        // dialog wrote the file.
        const std::string before = [] {
            std::ifstream in(bridge::serversFilePath().c_str(), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        HWND dialog = createServersDialog(window_->hwnd());
        ASSERT_TRUE(dialog);
        HWND list = GetDlgItem(dialog, kServerListId);
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);  // no server chosen: the fields of a new one
        // This notification clears the fields, just as a user deselecting would, before the new
        // server's fields are typed.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kServerListId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        setWindowText(GetDlgItem(dialog, kServerNameId), "新服");
        setWindowText(GetDlgItem(dialog, kServerHostId), "new.example");
        setWindowText(GetDlgItem(dialog, kServerPasswordId), "pw");
        saveQuestions.clear();
        saveAnswer = c.answer;
        if (c.leave == Leave::Esc) {
            postKey(GetDlgItem(dialog, kServerHostId), VK_ESCAPE);
        } else {
            SendMessageW(GetDlgItem(dialog, c.leave == Leave::Save ? IDOK : IDCANCEL), BM_CLICK, 0, 0);
        }
        pumpMessages();
        // Every way of leaving asks exactly once, naming the typed server.
        ASSERT_EQ(saveQuestions.size(), 1u) << label;
        EXPECT_NE(saveQuestions[0].find("「新服」"), std::string::npos) << saveQuestions[0];
        EXPECT_EQ(IsWindow(dialog) != FALSE, c.stillOpen) << label;
        // A dialog still open after Cancel must keep what was typed. It is then destroyed, so the
        // next case opens a fresh one.
        if (c.stillOpen) {
            EXPECT_EQ(windowText(GetDlgItem(dialog, kServerHostId)), "new.example") << label << ": fields kept";
            DestroyWindow(dialog);
        }
        std::vector<std::string> saved;
        std::ifstream in(bridge::serversFilePath().c_str(), std::ios::binary);
        if (std::string(std::istreambuf_iterator<char>(in), {}) == before) {
            saved = {"-"};
        } else {
            for (const auto& server : bridge::loadServersFile().list.servers) saved.push_back(server.name);
        }
        EXPECT_EQ(saved, c.saved) << label;
    }
    // Fields of a chosen server that were changed: stored as 修改 stores them.
    DeleteFileW(bridge::serversFilePath().c_str());
    writeServers("[大厅]\r\nhost=one\r\npassword=pw\r\n");
    HWND dialog = createServersDialog(window_->hwnd());
    // No selection is changed here, so the edit applies to the server the dialog shows on opening.
    // Save must store the new host in place of the old one rather than adding a second server.
    setWindowText(GetDlgItem(dialog, kServerHostId), "two.example");
    saveQuestions.clear();
    saveAnswer = SaveAnswer::Save;
    SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(saveQuestions.size(), 1u);
    EXPECT_FALSE(IsWindow(dialog));
    const auto servers = bridge::loadServersFile().list.servers;
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(servers[0].endpoint.host, "two.example");
    // Untouched fields ask nothing.
    saveQuestions.clear();
    dialog = createServersDialog(window_->hwnd());
    // A dialog closed without any typing must close without asking.
    SendMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(saveQuestions.empty());
    // Restored by hand, because this fixture's TearDown restores only the confirm and information
    // boxes.
    replaceSaveQuestion(previous);
}

TEST_F(ToolWindowTest, TheProgressWindowsBarStandsWhereItsTextSays) {
    // 坏 is refused, and 慢 stays open for up to 60 s. Three commands to two servers make the 6 in
    // the expected text; one server done and none sent leaves the bar at 0.
    writeServers("[坏]\r\nhost=fail\r\npassword=pw\r\n[慢]\r\nhost=slow\r\npassword=pw\r\ntimeout_ms=60000\r\n");
    setText("编辑框1", "/rpgitem a remove\r\n/rpgitem a create\r\n/rpgitem a give\r\n");
    sendToServers(*window_);
    HWND progress = serverRunProgressWindow();
    ASSERT_TRUE(progress);
    expectOwnedCentredSkinned(progress);
    HWND text = GetDlgItem(progress, kSendProgressTextId);
    // Polls for up to about 3 s (300 × 10 ms) until the first server is finished.
    for (int i = 0; i < 300 && windowText(text).find("已完成 1/2") == std::string::npos; ++i) pumpMessages(10);
    EXPECT_EQ(windowText(text), "已完成 1/2 台服务器，已发送 0/6 条指令");
    EXPECT_EQ(SendMessageW(GetDlgItem(progress, kSendProgressBarId), PBM_GETPOS, 0, 0), 0)
        << "the refused server sent nothing: the bar stays at the start";
    postKey(GetDlgItem(progress, IDCANCEL), VK_RETURN);  // Enter presses 取消
    // Cancelling ends the run. The result view that then opens must also be owned, centred and
    // skinned.
    for (int i = 0; i < 300 && serverRunInProgress(); ++i) pumpMessages(10);
    EXPECT_FALSE(serverRunInProgress());
    HWND view = lastRunResultView();
    ASSERT_TRUE(view);
    expectOwnedCentredSkinned(view);
}

// Screenshots of the three windows (only when RPGITEM_SCREENSHOT_DIR is set).
TEST_F(ToolWindowTest, Screenshots) {
    // An empty directory means no screenshots are wanted, so the test is skipped, not failed.
    if (screenshotDirectory().empty()) GTEST_SKIP() << "RPGITEM_SCREENSHOT_DIR not set";
    writeServers(
        "[大厅]\r\nhost=one\r\npassword=pw\r\n[生存服]\r\nhost=fail.example\r\nport=25580\r\npassword=pw\r\n"
        "encoding=gbk\r\n");
    HWND dialog = createServersDialog(window_->hwnd());
    pumpMessages(400);
    EXPECT_TRUE(saveWindowScreenshot(dialog, L"tool-servers-dialog"));
    DestroyWindow(dialog);
    setText("编辑框1", "/rpgitem a remove\r\n/rpgitem a create\r\n/rpgitem a give\r\n");
    sendToServers(*window_);
    pumpMessages(400);
    EXPECT_TRUE(saveWindowScreenshot(serverRunProgressWindow(), L"tool-progress"));
    // IDCANCEL is sent straight to the window, with no keys posted, so the run ends before the
    // result view is captured.
    SendMessageW(serverRunProgressWindow(), WM_COMMAND, IDCANCEL, 0);
    for (int i = 0; i < 300 && serverRunInProgress(); ++i) pumpMessages(10);
    pumpMessages(400);
    EXPECT_TRUE(saveWindowScreenshot(window_->hwnd(), L"tool-result-over-main"));
}

}  // namespace
