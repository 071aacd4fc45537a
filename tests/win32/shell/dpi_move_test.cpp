// A move of the program's windows to a screen of another DPI, as Windows 10
// and 11 report it: the system already tells the new DPI while the window
// handles WM_DPICHANGED. The main window and each kind of owned window lay
// themselves out from the DPI they recorded to the new one (controls, fonts,
// the skin's caption), keep what the user typed, and come back as they were;
// a message no system sends leaves them whole and on a screen.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <vector>

#include "bridge/rcon_session.h"
#include "bridge/win32_rcon_platform.h"
#include "layout/control_names.h"
#include "layout/layout.h"
#include "skin/caption_layout.h"
#include "skin/skin_engine.h"
#include "skin/window_dpi.h"
#include "tests/win32/screenshot.h"
#include "tests/win32/window_fixture.h"
#include "tests/win32/window_geometry.h"
#include "ui/kit/information_box.h"
#include "ui/kit/win_text.h"
#include "ui/preview/item_preview.h"
#include "ui/servers/run_result_view.h"
#include "ui/servers/server_delivery.h"
#include "ui/servers/servers_dialog.h"

namespace {

// The visible controls of an owned window, with their places and fonts.
struct OwnedControl {
    HWND hwnd;
    RECT rect;
    int fontHeight;
};
std::vector<OwnedControl> ownedControls(HWND window) {
    std::vector<OwnedControl> found;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)), sizeof(font), &font);
        found.push_back({child, rectInParent(child), -font.lfHeight});
    }
    return found;
}

// What the system tells a window's DPI to be (GetDpiForWindow), while a
// SystemTellsDpi lives.
int toldDpi = 0;
int systemTells(HWND) { return toldDpi; }

// As on Windows 10 and 11: once a window is on a screen of `dpi`, and while
// WM_DPICHANGED is handled, the system tells that DPI for it.
class SystemTellsDpi {
public:
    explicit SystemTellsDpi(int dpi) {
        toldDpi = dpi;
        skin::readSystemDpiWith(systemTells);
    }
    ~SystemTellsDpi() { skin::readSystemDpiWith(nullptr); }
    SystemTellsDpi(const SystemTellsDpi&) = delete;
    SystemTellsDpi& operator=(const SystemTellsDpi&) = delete;
};

// A move of a window to a screen of `newDpi`, as the system reports it: it
// already tells the new DPI; `suggested` is where and how large the system
// wants the window.
void sendDpiChange(HWND window, int newDpi, RECT suggested) {
    const SystemTellsDpi system(newDpi);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi), reinterpret_cast<LPARAM>(&suggested));
    pumpMessages();
}

// The skin's caption at `dpi`: its height, its buttons' sizes and hit areas
// (the close button answers a click at its centre), the strip at the right
// edge of the window.
void expectCaptionAtDpi(HWND window, int dpi) {
    skin::SkinEngine* engine = skin::SkinEngine::current();
    ASSERT_TRUE(engine);
    const int index = engine->registry().indexOf(window);
    ASSERT_NE(index, 0) << "drawn by the skin";
    const skin::WindowRecord& r = *engine->record(index);
    EXPECT_EQ(r.strip.dpi, dpi);
    EXPECT_EQ(r.captionHeight, editor::atDpi(r.captionHeightAt96, dpi));
    EXPECT_EQ(r.strip.height, editor::atDpi(skin::kStripHeight, dpi));
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(r.strip.left + r.strip.width, client.right + editor::atDpi(1, dpi)) << "at the right edge";
    ASSERT_FALSE(r.buttons.empty());
    for (size_t n = 0; n < r.buttons.size(); ++n) {
        const skin::ButtonGeometry& b = r.buttons[n];
        const skin::ButtonGeometry scaled = skin::buttonOfKind(b.kind, dpi);
        EXPECT_EQ(b.width, scaled.width) << "button " << n;
        EXPECT_EQ(b.height, scaled.height) << "button " << n;
        EXPECT_EQ(static_cast<int>(b.hit.h), editor::atDpi(skin::kButtonHeight, dpi)) << "button " << n;
        const int x = static_cast<int>(b.hit.x + b.hit.w / 2), y = static_cast<int>(b.hit.y + b.hit.h / 2);
        EXPECT_EQ(engine->HitTestCaptionButtons(index, x, y), static_cast<int>(n) + 1) << "button " << n;
    }
}

// The suggested rectangle for a window of `size` at `from` moved to `to`.
RECT suggestedAt(HWND window, int from, int to) {
    const RECT now = windowRect(window);
    return {now.left + 20, now.top + 10, now.left + 20 + editor::atDpi(editor::at96(now.right - now.left, from), to),
            now.top + 10 + editor::atDpi(editor::at96(now.bottom - now.top, from), to)};
}


// A server that takes the connection and never answers: the connection
// waits in its listening queue, so the run, and its progress window, stay
// until they are cancelled.
class SilentServer {
public:
    SilentServer() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        listen(socket_, 4);
        int length = sizeof address;
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() {
        closesocket(socket_);
        WSACleanup();
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    unsigned port() const { return port_; }

private:
    SOCKET socket_ = INVALID_SOCKET;
    unsigned port_ = 0;
};

void ignoreMessage(std::string_view) {}

class DpiMoveTest : public EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        dpiAtStart_ = window_->dpi();
    }
    void TearDown() override {
        skin::readSystemDpiWith(nullptr);
        EditorWindowTest::TearDown();
    }
    int dpi() const { return dpiAtStart_; }
    int dpiAtStart_ = 0;
};

// A move to a screen of another DPI, as the system reports it.
TEST_F(DpiMoveTest, AMoveToAnotherDpiTakesTheSuggestedRectangleAndKeepsWhatTheUserDid) {
    std::string lines;
    for (int i = 0; i < 60; ++i) lines += "/rpgitem sword lore 第" + std::to_string(i) + "行\r\n";
    setText(editor::kOutputBox, lines);
    HWND out = control(editor::kOutputBox);
    const size_t historyBefore = window_->history().size();
    const std::string textBefore = output();
    SetFocus(out);
    SendMessageW(out, EM_SETSEL, 3, 9);
    SendMessageW(out, EM_LINESCROLL, 0, 20);
    pumpMessages();
    const auto firstLine = SendMessageW(out, EM_GETFIRSTVISIBLELINE, 0, 0);
    ASSERT_GT(firstLine, 0) << "the output must be long enough to scroll";

    const int newDpi = dpi() == 144 ? 192 : 144;
    const editor::Box size = editor::windowBoxAtDpi(newDpi);
    RECT suggested{30, 40, 30 + size.width, 40 + size.height};
    const RECT before = windowRect(window_->hwnd());
    sendDpiChange(window_->hwnd(), newDpi, suggested);

    EXPECT_EQ(window_->dpi(), newDpi);
    const RECT now = windowRect(window_->hwnd());
    EXPECT_EQ(now.left, suggested.left);
    EXPECT_EQ(now.top, suggested.top);
    EXPECT_EQ(now.right, suggested.right);
    EXPECT_EQ(now.bottom, suggested.bottom);
    for (std::string_view name : {editor::kOutputBox, editor::kIdBox, editor::kDeliverButton}) {
        const editor::Box box = editor::boxAtDpi(editor::controlNamed(name), newDpi);
        const RECT rc = rectInParent(control(name));
        EXPECT_EQ(rc.left, box.left) << name;
        EXPECT_EQ(rc.right - rc.left, box.width) << name;
    }
    DWORD from = 0, to = 0;
    SendMessageW(out, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 3u);
    EXPECT_EQ(to, 9u);
    EXPECT_EQ(GetFocus(), out) << "the caret stays in the output box";
    EXPECT_EQ(SendMessageW(out, EM_GETFIRSTVISIBLELINE, 0, 0), firstLine);
    EXPECT_EQ(output(), textBefore);
    EXPECT_EQ(window_->history().size(), historyBefore);
    expectCaptionAtDpi(window_->hwnd(), newDpi);
    for (const editor::Control& c : editor::controls()) {
        if (c.kind == editor::ControlKind::Timer || c.kind == editor::ControlKind::FileDialog) continue;
        if (c.kind == editor::ControlKind::PictureBox || c.kind == editor::ControlKind::WebView) continue;
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control(c.name), WM_GETFONT, 0, 0)), sizeof(font), &font);
        EXPECT_EQ(-font.lfHeight, editor::atDpi(c.font.pixelHeight ? c.font.pixelHeight : 12, newDpi)) << c.name;
    }

    // The size guard holds the window at the new DPI's size.
    pumpMessages(editor::kSizeGuardIntervalMs + 200);
    const RECT held = windowRect(window_->hwnd());
    EXPECT_EQ(held.right - held.left, size.width);
    EXPECT_EQ(held.bottom - held.top, size.height);

    // Back on a screen of the first DPI: every control where it was.
    sendDpiChange(window_->hwnd(), dpiAtStart_, before);
    EXPECT_EQ(window_->dpi(), dpiAtStart_);
    for (const editor::Control& c : editor::controls()) {
        if (c.kind == editor::ControlKind::Timer || c.kind == editor::ControlKind::FileDialog) continue;
        if (c.name == editor::kTitleLabel) continue;  // the title grows to its text
        const editor::Box box = editor::boxAtDpi(c, dpiAtStart_);
        const RECT rc = rectInParent(control(c.name));
        EXPECT_EQ(rc.left, box.left) << c.name;
        EXPECT_EQ(rc.top, box.top) << c.name;
        EXPECT_EQ(rc.right - rc.left, box.width) << c.name;
    }
    expectCaptionAtDpi(window_->hwnd(), dpiAtStart_);
    SendMessageW(out, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 3u);
    EXPECT_EQ(to, 9u);
    EXPECT_EQ(output(), textBefore);
}


// An owned window on a screen of another DPI takes the suggested rectangle,
// gives every control its place and a font at the new DPI (each where a
// window opened there puts it), keeps what the user typed, and back on the
// first screen every control is where it was.
void expectOwnedWindowFollowsDpi(HWND window, int dpi, HWND typedInto) {
    ASSERT_TRUE(window);
    pumpMessages();
    const std::vector<OwnedControl> before = ownedControls(window);
    expectCaptionAtDpi(window, dpi);
    ASSERT_GE(before.size(), 3u);
    const RECT outerBefore = windowRect(window);
    const int newDpi = dpi == 144 ? 192 : 144;
    if (typedInto) {
        SetWindowTextW(typedInto, L"第一行");
        SendMessageW(typedInto, EM_SETSEL, 1, 2);
        SetFocus(typedInto);
    }

    const RECT suggested = suggestedAt(window, dpi, newDpi);
    sendDpiChange(window, newDpi, suggested);
    EXPECT_EQ(skin::windowDpi(window), newDpi);
    const RECT outer = windowRect(window);
    EXPECT_EQ(outer.left, suggested.left);
    EXPECT_EQ(outer.top, suggested.top);
    EXPECT_EQ(outer.right, suggested.right);
    EXPECT_EQ(outer.bottom, suggested.bottom);
    RECT client{};
    GetClientRect(window, &client);
    const std::vector<OwnedControl> after = ownedControls(window);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        const OwnedControl& was = before[i];
        const OwnedControl& is = after[i];
        const int id = GetDlgCtrlID(is.hwnd);
        EXPECT_EQ(is.fontHeight, editor::atDpi(editor::at96(was.fontHeight, dpi), newDpi)) << id;
        // Each figure as a window laid out at the new DPI has it (to the two
        // pixels by which a control laid out from its window's size, a sum
        // of figures each rounded, may differ).
        const editor::Box moved = editor::boxMovedToDpi(
            {was.rect.left, was.rect.top, was.rect.right - was.rect.left, was.rect.bottom - was.rect.top}, dpi, newDpi);
        EXPECT_NEAR(is.rect.left, moved.left, 2) << id;
        EXPECT_NEAR(is.rect.top, moved.top, 2) << id;
        EXPECT_NEAR(is.rect.right - is.rect.left, moved.width, 2) << id;
        EXPECT_GE(is.rect.top, editor::atDpi(25, newDpi)) << "below the caption: " << id;
        EXPECT_LE(is.rect.right, client.right) << id;
        EXPECT_LE(is.rect.bottom, client.bottom) << id;
    }
    if (typedInto) {
        EXPECT_EQ(ui::windowText(typedInto), "第一行");
        DWORD from = 0, to = 0;
        SendMessageW(typedInto, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        EXPECT_EQ(from, 1u);
        EXPECT_EQ(to, 2u);
        EXPECT_EQ(GetFocus(), typedInto) << "the caret stays where it was";
    }
    expectCaptionAtDpi(window, newDpi);

    // Back on a screen of the first DPI: as it was.
    sendDpiChange(window, dpi, outerBefore);
    EXPECT_EQ(skin::windowDpi(window), dpi);
    const std::vector<OwnedControl> back = ownedControls(window);
    ASSERT_EQ(back.size(), before.size());
    for (size_t i = 0; i < back.size(); ++i) {
        const int id = GetDlgCtrlID(back[i].hwnd);
        EXPECT_EQ(back[i].rect.left, before[i].rect.left) << id;
        EXPECT_EQ(back[i].rect.top, before[i].rect.top) << id;
        EXPECT_EQ(back[i].rect.right, before[i].rect.right) << id;
        EXPECT_EQ(back[i].rect.bottom, before[i].rect.bottom) << id;
        EXPECT_EQ(back[i].fontHeight, before[i].fontHeight) << id;
    }
    expectCaptionAtDpi(window, dpi);
    if (typedInto) {
        EXPECT_EQ(ui::windowText(typedInto), "第一行");
    }
}

TEST_F(DpiMoveTest, TheServersDialogFollowsAMoveToAnotherDpi) {
    HWND dialog = ui::createServersDialog(window_->hwnd());
    expectOwnedWindowFollowsDpi(dialog, dpi(), GetDlgItem(dialog, ui::kServerNameId));
    DestroyWindow(dialog);
    pumpMessages();
}

TEST_F(DpiMoveTest, TheRunResultsFollowAMoveToAnotherDpi) {
    HWND view = ui::showRunResult(window_->hwnd(), "服务器 a：完成");
    expectOwnedWindowFollowsDpi(view, dpi(), GetDlgItem(view, ui::kRunResultTextId));
    DestroyWindow(view);
    pumpMessages();
}

// The preview's size follows its canvas: the image at the new DPI's whole
// multiple, with the margins scaled.
TEST_F(DpiMoveTest, TheItemPreviewFollowsAMoveToAnotherDpi) {
    type(editor::kDisplayNameBox, "Sword of the north");
    window_->preview().show(true);
    pumpMessages();
    ui::ItemPreview& preview = window_->preview();
    ASSERT_TRUE(preview.visible());
    const SIZE canvasBefore = preview.canvas()->size();
    const int zoomBefore = editor::wholePixelsAtDpi(1, dpi());
    const int newDpi = dpi() == 144 ? 96 : 144;
    const int zoom = editor::wholePixelsAtDpi(1, newDpi);
    sendDpiChange(preview.hwnd(), newDpi, suggestedAt(preview.hwnd(), dpi(), newDpi));
    EXPECT_EQ(skin::windowDpi(preview.hwnd()), newDpi);
    const SIZE canvas = preview.canvas()->size();
    EXPECT_EQ(canvas.cx / zoom, canvasBefore.cx / zoomBefore) << "the same picture at the new multiple";
    EXPECT_EQ(canvas.cy / zoom, canvasBefore.cy / zoomBefore);
    const RECT outer = windowRect(preview.hwnd());
    EXPECT_EQ(outer.right - outer.left, canvas.cx + 2 * editor::atDpi(6, newDpi));
    EXPECT_EQ(outer.bottom - outer.top, canvas.cy + editor::atDpi(25 + 6, newDpi));
    const RECT placed = rectInParent(preview.canvas()->hwnd());
    EXPECT_EQ(placed.left, editor::atDpi(6, newDpi));
    EXPECT_EQ(placed.top, editor::atDpi(25, newDpi));
    EXPECT_EQ(placed.right - placed.left, canvas.cx);
    expectCaptionAtDpi(preview.hwnd(), newDpi);
    window_->preview().show(false);
}


TEST_F(DpiMoveTest, TheProgressWindowFollowsAMoveToAnotherDpi) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring appData = std::wstring(temp) + L"rpgitem_dpi_move_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(appData.c_str(), nullptr);
    CreateDirectoryW((appData + L"\\RPGitemEditor").c_str(), nullptr);
    SetEnvironmentVariableW(L"APPDATA", appData.c_str());
    const SilentServer server;
    std::ofstream(bridge::serversFilePath().c_str(), std::ios::binary)
        << "[慢]\r\nhost=127.0.0.1\r\nport=" << server.port() << "\r\npassword=pw\r\ntimeout_ms=60000\r\n";
    const auto previousBox = ui::replaceInformationBox(ignoreMessage);
    setText(editor::kOutputBox, "/rpgitem a create\r\n");
    ui::sendToServers(*window_);
    HWND progress = ui::serverRunProgressWindow();
    if (!screenshotDirectory().empty()) {
        pumpMessages(300);
        EXPECT_TRUE(saveWindowScreenshot(progress, L"send-progress-dpi-" + std::to_wstring(dpi())));
    }
    expectOwnedWindowFollowsDpi(progress, dpi(), nullptr);
    SendMessageW(progress, WM_COMMAND, IDCANCEL, 0);
    for (int i = 0; i < 300 && ui::serverRunInProgress(); ++i) pumpMessages(10);
    if (HWND view = ui::lastRunResultView()) DestroyWindow(view);
    ui::replaceInformationBox(previousBox);
    DeleteFileW(bridge::serversFilePath().c_str());
}

// A DPI of 0, the DPI the window is at, or no rectangle: nothing changes. A
// rectangle off every screen: the window takes its size on the nearest
// screen. An empty rectangle: the window's own size at the new DPI.
TEST_F(DpiMoveTest, AMessageNoSystemSendsLeavesTheWindowWholeAndOnAScreen) {
    HWND dialog = ui::createServersDialog(window_->hwnd());
    pumpMessages();
    const int newDpi = dpi() == 144 ? 192 : 144;
    for (HWND window : {window_->hwnd(), dialog}) {
        const RECT before = windowRect(window);
        const std::vector<OwnedControl> controls = ownedControls(window);
        const RECT elsewhere{before.left + 50, before.top + 50, before.right + 80, before.bottom + 80};
        sendDpiChange(window, 0, elsewhere);
        sendDpiChange(window, dpi(), elsewhere);
        {
            const SystemTellsDpi system(newDpi);
            SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi), 0);
        }
        EXPECT_EQ(skin::windowDpi(window), dpi());
        const RECT still = windowRect(window);
        EXPECT_EQ(still.left, before.left);
        EXPECT_EQ(still.top, before.top);
        EXPECT_EQ(still.right, before.right);
        EXPECT_EQ(still.bottom, before.bottom);
        const std::vector<OwnedControl> unchanged = ownedControls(window);
        ASSERT_EQ(unchanged.size(), controls.size());
        for (size_t i = 0; i < controls.size(); ++i) {
            EXPECT_EQ(unchanged[i].rect.left, controls[i].rect.left) << GetDlgCtrlID(controls[i].hwnd);
            EXPECT_EQ(unchanged[i].rect.right, controls[i].rect.right) << GetDlgCtrlID(controls[i].hwnd);
            EXPECT_EQ(unchanged[i].fontHeight, controls[i].fontHeight) << GetDlgCtrlID(controls[i].hwnd);
        }

        const int width = editor::atDpi(editor::at96(before.right - before.left, dpi()), newDpi);
        const int height = editor::atDpi(editor::at96(before.bottom - before.top, dpi()), newDpi);
        sendDpiChange(window, newDpi, {-40000, -40000, -40000 + width, -40000 + height});
        EXPECT_EQ(skin::windowDpi(window), newDpi);
        RECT now = windowRect(window);
        EXPECT_TRUE(MonitorFromRect(&now, MONITOR_DEFAULTTONULL)) << "on a screen";
        EXPECT_EQ(now.right - now.left, width);
        EXPECT_EQ(now.bottom - now.top, height);

        sendDpiChange(window, dpi(), {0, 0, 0, 0});
        EXPECT_EQ(skin::windowDpi(window), dpi());
        now = windowRect(window);
        EXPECT_TRUE(MonitorFromRect(&now, MONITOR_DEFAULTTONULL)) << "on a screen";
        EXPECT_NEAR(now.right - now.left, before.right - before.left, 1);
        EXPECT_NEAR(now.bottom - now.top, before.bottom - before.top, 1);
    }
    DestroyWindow(dialog);
    pumpMessages();
}

}  // namespace
