// Music, the chat-group page and the help overlays in the real window.
#include <vector>

#include "tests/win32/window_fixture.h"
#include "ui/help/web_addresses.h"

using namespace ui;

namespace {

// Reads the window's own WS_VISIBLE style, so an overlay counts as shown even when one of its
// parents is hidden.
bool visibleFlag(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

BOOL CALLBACK collectVisibleOfThisProcess(HWND hwnd, LPARAM out) {
    // Keeps only top-level windows that belong to this process and are visible. Returning TRUE
    // keeps the enumeration going through every window.
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(hwnd)) {
        reinterpret_cast<std::vector<HWND>*>(out)->push_back(hwnd);
    }
    return TRUE;
}

// Top-level windows of this process that are visible: a page or a dialog
// the hidden web view showed would be one of them.
std::vector<HWND> visibleTopLevelWindows() {
    std::vector<HWND> found;
    // The vector follows EnumWindows' order, so comparing two snapshots also requires the same
    // windows in the same order.
    EnumWindows(collectVisibleOfThisProcess, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

TEST_F(EditorWindowTest, TutorialAndDyeListToggleTheirOwnOverlayOnly) {
    // 按钮11 flips the tutorial picture and 按钮7 flips the dye list. Each click must change only its
    // own overlay and never the colour chart.
    HWND tutorial = control("图片框1"), dyes = control("编辑框24"), chart = control("图片框_颜色");
    click("按钮11");
    EXPECT_TRUE(visibleFlag(tutorial));
    EXPECT_FALSE(visibleFlag(dyes));
    click("按钮7");
    EXPECT_TRUE(visibleFlag(dyes));
    EXPECT_TRUE(visibleFlag(tutorial)) << "both overlays at once";
    EXPECT_FALSE(visibleFlag(chart));
    click("按钮11");
    EXPECT_FALSE(visibleFlag(tutorial));
    EXPECT_TRUE(visibleFlag(dyes));
    click("按钮7");
    EXPECT_FALSE(visibleFlag(dyes)) << "two clicks restore";
}

TEST_F(EditorWindowTest, TutorialLiesAboveTheDyeListWhereTheyOverlap) {
    click("按钮11");
    click("按钮7");
    RECT tutorial, dyes, overlap;
    GetWindowRect(control("图片框1"), &tutorial);
    GetWindowRect(control("编辑框24"), &dyes);
    ASSERT_TRUE(IntersectRect(&overlap, &tutorial, &dyes));
    // A point 10 pixels inside the overlap's top-left corner, in screen coordinates, lies in both
    // overlays.
    const POINT inBoth{overlap.left + 10, overlap.top + 10};
    HWND top = ChildWindowFromPointEx(
        window_->hwnd(),
        [&] {
            POINT p = inBoth;
            ScreenToClient(window_->hwnd(), &p);
            return p;
        }(),
        CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    EXPECT_EQ(top, control("图片框1"));
    EXPECT_EQ(WindowFromPoint(inBoth), control("图片框1"));
}

TEST_F(EditorWindowTest, ColourChartFollowsItsCheckBox) {
    HWND chart = control("图片框_颜色");
    click("选择框6");
    EXPECT_TRUE(isChecked("选择框6"));
    EXPECT_TRUE(visibleFlag(chart));
    click("选择框6");
    EXPECT_FALSE(visibleFlag(chart));
}

TEST_F(EditorWindowTest, AClickOnTheColourChartsTextTogglesItsCheckBox) {
    HWND chart = control("图片框_颜色");
    // Real clicks of the mouse on the text, through the system's hit testing.
    SetForegroundWindow(window_->hwnd());
    RECT label;
    GetWindowRect(control("透明标签33"), &label);
    // The first real click ticks 选择框6 and shows the chart, and the second unticks it and hides the
    // chart.
    for (const bool ticked : {true, false}) {
        SetCursorPos((label.left + label.right) / 2, (label.top + label.bottom) / 2);
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        pumpMessages(100);
        EXPECT_EQ(isChecked("选择框6"), ticked);
        EXPECT_EQ(visibleFlag(chart), ticked);
    }
}

TEST_F(EditorWindowTest, MusicAndChatButtonsNavigateTheHiddenViewEachTime) {
    std::vector<std::string> addresses;
    // With the browser refused, nothing is loaded. The observer still records every navigation,
    // including a repeat of the same address.
    window_->webView().refuseBrowser();  // no page is loaded in tests
    window_->webView().setNavigationObserver([&](std::string_view url) { addresses.emplace_back(url); });
    click("按钮9");
    click("按钮8");
    click("按钮8");
    ASSERT_EQ(addresses.size(), 3u);
    EXPECT_EQ(addresses[0], RPGITEM_CHAT_URL);
    EXPECT_EQ(addresses[1], RPGITEM_MUSIC_URL);
    EXPECT_EQ(addresses[2], RPGITEM_MUSIC_URL) << "a second click loads the page anew";
    EXPECT_FALSE(visibleFlag(control("超文本浏览框1")));
}

TEST_F(EditorWindowTest, WithoutABrowserEngineTheEditorWorksAndShowsNothing) {
    window_->webView().refuseBrowser();
    // A snapshot of the visible top-level windows is taken before the clicks, so any page or
    // dialog the clicks opened would show up as a difference.
    const auto before = visibleTopLevelWindows();
    click("按钮8");
    click("按钮9");
    pumpMessages(200);
    EXPECT_FALSE(window_->webView().available());
    EXPECT_EQ(visibleTopLevelWindows(), before) << "no page, no dialog";
    type("编辑框2", "x");
    // The editor still composes its three base lines after the web buttons failed.
    EXPECT_EQ(outputLines().size(), 3u);
}

TEST_F(EditorWindowTest, TheRealBrowserControlNeverShowsAnythingOrBlocks) {
    // Whatever this system's browser engine does (none, or one without its
    // rendering engine), a click returns and nothing appears.
    const auto before = visibleTopLevelWindows();
    click("按钮8");
    pumpMessages(500);
    EXPECT_EQ(visibleTopLevelWindows(), before);
    EXPECT_FALSE(visibleFlag(control("超文本浏览框1")));
    type("编辑框2", "y");
    EXPECT_EQ(outputLines().size(), 3u);
}

TEST_F(EditorWindowTest, TheBrowserControlIsMadeOnTheFirstNavigationNotAtStart) {
    HWND host = control("超文本浏览框1");
    // The host has no child window after start, which shows the browser control has not been made
    // yet.
    EXPECT_FALSE(GetWindow(host, GW_CHILD)) << "no browser control after start";
    EXPECT_FALSE(window_->webView().available());
    std::vector<std::string> addresses;
    window_->webView().setNavigationObserver([&](std::string_view url) { addresses.emplace_back(url); });
    click("按钮9");
    pumpMessages(200);
    ASSERT_EQ(addresses.size(), 1u);
    EXPECT_EQ(addresses[0], RPGITEM_CHAT_URL);
    // This system's engine, where it has one, is made now, in the host.
    EXPECT_EQ(window_->webView().available(), GetWindow(host, GW_CHILD) != nullptr);
    click("按钮8");
    ASSERT_EQ(addresses.size(), 2u);
    EXPECT_EQ(addresses[1], RPGITEM_MUSIC_URL);
    EXPECT_FALSE(visibleFlag(host));
}

TEST_F(EditorWindowTest, OverlayPicturesArePaintedWhenFirstShown) {
    click("按钮11");
    click("选择框6");
    pumpMessages(200);
    for (const char* name : {"图片框1", "图片框_颜色"}) {
        HWND box = control(name);
        ASSERT_TRUE(visibleFlag(box)) << name;
        RECT rc;
        GetClientRect(box, &rc);
        HDC dc = GetDC(box);
        // Sampled on a grid: a box that painted no picture is all face colour.
        int pictured = 0;
        // An 8 by 8 grid at ninths of the client area, leaving out the edges: 64 samples. For a
        // width of 180, x runs from 20 to 160. More than 32 samples, over half, must differ from
        // the button-face colour.
        for (int gx = 1; gx <= 8; ++gx) {
            for (int gy = 1; gy <= 8; ++gy) {
                // CLR_INVALID comes back for points outside the clipping region. Such samples are
                // not counted as picture.
                const COLORREF pixel = GetPixel(dc, rc.right * gx / 9, rc.bottom * gy / 9);
                if (pixel != CLR_INVALID && pixel != GetSysColor(COLOR_BTNFACE)) ++pictured;
            }
        }
        ReleaseDC(box, dc);
        EXPECT_GT(pictured, 32) << name;
    }
}
