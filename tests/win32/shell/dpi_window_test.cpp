// The main window at the DPI the run was given (ctest runs this program once
// per DPI, each in a Wine prefix of its own with that LogPixels): its size,
// its controls' places, the room their text has, the keyboard and the
// output. A move to a screen of another DPI: dpi_move_test.cpp.
#include <windows.h>

#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "layout/control_names.h"
#include "layout/layout.h"
#include "res/resource_ids.h"
#include "skin/glyph_raster.h"
#include "skin/handle_owners.h"
#include "skin/skin_engine.h"
#include "skin/window_dpi.h"
#include "tests/win32/modal_watch.h"
#include "tests/win32/screenshot.h"
#include "tests/win32/window_fixture.h"
#include "tests/win32/window_geometry.h"
#include "ui/kit/information_box.h"
#include "ui/kit/win_text.h"
#include "ui/preview/item_preview.h"
#include "ui/servers/run_result_view.h"
#include "ui/servers/servers_dialog.h"

namespace {

using editor::ControlKind;
using ui::wide;

bool hasWindow(const editor::Control& c) { return c.kind != ControlKind::Timer && c.kind != ControlKind::FileDialog; }

bool isCombo(const editor::Control& c) {
    return c.kind == ControlKind::ComboEditable || c.kind == ControlKind::ComboList;
}

// The room a control's text needs in `font`: one line, or lines broken to
// `width` where the text has line breaks.
SIZE textNeeds(HWND control, HFONT font, const std::wstring& text, int width) {
    const skin::WindowDC dc(control);
    const skin::Selection selected(dc.get(), font);
    RECT need{0, 0, width, 0};
    const bool lines = text.find(L'\n') != std::wstring::npos;
    DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &need,
              DT_CALCRECT | DT_HIDEPREFIX | (lines ? DT_WORDBREAK : DT_SINGLELINE));
    return {need.right, need.bottom};
}

// The font of the same face and weight at the 96-DPI height.
skin::GdiFont fontAt96(HFONT font, int dpi) {
    LOGFONTW description{};
    GetObjectW(font, sizeof(description), &description);
    description.lfHeight = -std::abs(description.lfHeight) * editor::kBaseDpi / dpi;
    description.lfWidth = 0;
    return skin::GdiFont(CreateFontIndirectW(&description));
}

// The width beside a check box's or radio button's mark, where its caption goes.
int captionWidth(const editor::Control& c, int width, int dpi) {
    if (c.kind == ControlKind::CheckBox) return width - editor::atDpi(19, dpi);
    if (c.kind == ControlKind::Radio) return width - editor::atDpi(18, dpi);
    return width;
}

class DpiWindowTest : public EditorWindowTest {
protected:
    int dpi() const { return window_->dpi(); }

    // Tests that read the screen: the window moves left and up as far as the
    // control needs to be on it (the test display is smaller than the window at 200 %).
    void bringOnScreen(HWND control) {
        const RECT onScreen = windowRect(control), main = windowRect(window_->hwnd());
        const int right = std::max(0, static_cast<int>(onScreen.right) - GetSystemMetrics(SM_CXSCREEN) + 8);
        const int below = std::max(0, static_cast<int>(onScreen.bottom) - GetSystemMetrics(SM_CYSCREEN) + 8);
        if (!right && !below) return;
        SetWindowPos(window_->hwnd(), nullptr, main.left - right, main.top - below, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        pumpMessages(100);
    }
};

TEST_F(DpiWindowTest, RunsAtTheDpiItWasGiven) {
    EXPECT_EQ(dpi(), skin::windowDpi(window_->hwnd()));
    const char* expected = std::getenv("RPGITEM_EXPECT_DPI");
    if (!expected) GTEST_SKIP() << "no DPI expectation set; running at " << dpi();
    EXPECT_EQ(dpi(), std::atoi(expected)) << "the Wine prefix's LogPixels";
}

TEST_F(DpiWindowTest, TheWindowAndEveryControlHaveTheirScaledPlaces) {
    const editor::Box size = editor::windowBoxAtDpi(dpi());
    const RECT window = windowRect(window_->hwnd());
    EXPECT_EQ(window.right - window.left, size.width);
    EXPECT_EQ(window.bottom - window.top, size.height);
    for (const editor::Control& c : editor::controls()) {
        if (!hasWindow(c) || c.name == editor::kTitleLabel) continue;  // the title grows to its text
        const editor::Box box = editor::boxAtDpi(c, dpi());
        const RECT rc = rectInParent(control(c.name));
        EXPECT_EQ(rc.left, box.left) << c.name;
        EXPECT_EQ(rc.top, box.top) << c.name;
        EXPECT_EQ(rc.right - rc.left, box.width) << c.name;
        // A combo box's window holds its dropped list; closed, it has the layout's height.
        if (!isCombo(c)) {
            EXPECT_EQ(rc.bottom - rc.top, box.height) << c.name;
        }
    }
}

TEST_F(DpiWindowTest, WhatLiesInsideItsGroupAndTheWindowAt96DoesAtEveryDpi) {
    for (const editor::Control& c : editor::controls()) {
        if (!hasWindow(c)) continue;
        const editor::Control* parent = c.parent.empty() ? nullptr : &editor::controlNamed(c.parent);
        const int parentWidth = parent ? parent->width : editor::kWindowWidth;
        const int parentHeight = parent ? parent->height : editor::kWindowHeight;
        if (c.left < 0 || c.top < 0 || c.left + c.width > parentWidth || c.top + c.height > parentHeight) continue;
        HWND hwnd = control(c.name);
        RECT client{};
        GetClientRect(GetParent(hwnd), &client);
        RECT rc = rectInParent(hwnd);
        if (isCombo(c)) rc.bottom = rc.top + editor::boxAtDpi(c, dpi()).height;  // closed
        EXPECT_GE(rc.left, client.left) << c.name;
        EXPECT_GE(rc.top, client.top) << c.name;
        EXPECT_LE(rc.right, client.right) << c.name;
        EXPECT_LE(rc.bottom, client.bottom) << c.name;
    }
}

// Text is measured at the size it is drawn at: what fits its control at
// 96 DPI fits it at every DPI (nothing is cut at 125 % or 175 %).
TEST_F(DpiWindowTest, EveryCaptionThatFitsAt96FitsAtThisDpi) {
    int checked = 0;
    for (const editor::Control& c : editor::controls()) {
        if (c.kind != ControlKind::Label && c.kind != ControlKind::CheckBox && c.kind != ControlKind::Radio &&
            c.kind != ControlKind::Button) {
            continue;
        }
        if (c.text.empty() || c.name == editor::kTitleLabel) continue;
        HWND hwnd = control(c.name);
        const std::wstring text = wide(c.text);
        const auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
        ASSERT_TRUE(font) << c.name;
        const skin::GdiFont small = fontAt96(font, dpi());
        const int roomAt96 = captionWidth(c, c.width, editor::kBaseDpi);
        const SIZE at96 = textNeeds(hwnd, small.get(), text, roomAt96);
        if (at96.cx > roomAt96 || at96.cy > c.height) continue;  // too long for its control at any DPI
        RECT client{};
        GetClientRect(hwnd, &client);
        const int room = captionWidth(c, client.right, dpi());
        const SIZE here = textNeeds(hwnd, font, text, room);
        EXPECT_LE(here.cx, room) << c.name << " " << c.text;
        EXPECT_LE(here.cy, client.bottom) << c.name << " " << c.text;
        ++checked;
    }
    EXPECT_GT(checked, 60);
}

TEST_F(DpiWindowTest, FontsHaveTheirScaledHeights) {
    for (const editor::Control& c : editor::controls()) {
        if (!hasWindow(c) || c.kind == ControlKind::PictureBox || c.kind == ControlKind::WebView) continue;
        const auto font = reinterpret_cast<HFONT>(SendMessageW(control(c.name), WM_GETFONT, 0, 0));
        LOGFONTW description{};
        ASSERT_EQ(GetObjectW(font, sizeof(description), &description), static_cast<int>(sizeof(description))) << c.name;
        const int height = c.font.pixelHeight ? c.font.pixelHeight : 12;
        EXPECT_EQ(-description.lfHeight, editor::atDpi(height, dpi())) << c.name;
    }
}

TEST_F(DpiWindowTest, TheKeyboardAndTheOutputWork) {
    type(editor::kIdBox, "sword");
    EXPECT_NE(output().find("/rpgitem sword "), std::string::npos) << output();
    SetFocus(control(editor::kIdBox));
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0x000F0001);
    PostMessageW(GetFocus(), WM_KEYUP, VK_TAB, 0xC00F0001);
    pumpMessages();
    EXPECT_EQ(GetFocus(), control("编辑框3")) << "Tab goes on to the display name";
}

// The owned windows open at the main window's DPI: the servers dialog's
// size (548 x 322 for its controls at 96 DPI, with the skin's caption and
// frame), every control inside it, and their font.
TEST_F(DpiWindowTest, TheServersDialogOpensAtTheWindowsDpi) {
    HWND dialog = ui::createServersDialog(window_->hwnd());
    ASSERT_TRUE(dialog);
    const RECT outer = windowRect(dialog);
    EXPECT_EQ(outer.right - outer.left, editor::atDpi(548 + 2 * 8, dpi()));
    EXPECT_EQ(outer.bottom - outer.top, editor::atDpi(322 + 29 + 8, dpi()));
    RECT client{};
    GetClientRect(dialog, &client);
    int controls = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[32] = {};
        GetClassNameW(child, className, 32);
        if (std::wstring_view(className) == L"tooltips_class32" || !IsWindowVisible(child)) continue;
        const RECT rc = rectInParent(child);
        EXPECT_GE(rc.left, 0) << GetDlgCtrlID(child);
        EXPECT_GE(rc.top, editor::atDpi(25, dpi())) << "below the caption: " << GetDlgCtrlID(child);
        EXPECT_LE(rc.right, client.right) << GetDlgCtrlID(child);
        EXPECT_LE(rc.bottom, client.bottom) << GetDlgCtrlID(child);
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)), sizeof(font), &font);
        EXPECT_EQ(-font.lfHeight, editor::atDpi(12, dpi())) << GetDlgCtrlID(child);
        ++controls;
    }
    EXPECT_GE(controls, 20);
    DestroyWindow(dialog);
    pumpMessages();
}

// The parts the system sizes (scroll bars, list rows) and the edge it keeps
// at two pixels (an edit box's or list box's border, which the skin widens)
// at this DPI, in the main window and the servers dialog.
TEST_F(DpiWindowTest, BordersScrollBarsAndListRowsHaveTheirScaledSizes) {
    HWND dialog = ui::createServersDialog(window_->hwnd());
    ASSERT_TRUE(dialog);
    pumpMessages();
    const HWND framed[] = {control(editor::kIdBox), control(editor::kOutputBox), control("列表框_技能"),
                           GetDlgItem(dialog, ui::kServerNameId), GetDlgItem(dialog, ui::kServerListId)};
    for (HWND hwnd : framed) {
        const RECT window = windowRect(hwnd);
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        EXPECT_EQ(origin.x - window.left, editor::atDpi(2, dpi())) << "left edge of " << GetDlgCtrlID(hwnd);
        EXPECT_EQ(origin.y - window.top, editor::atDpi(2, dpi())) << "top edge of " << GetDlgCtrlID(hwnd);
    }
    SCROLLBARINFO bar{sizeof(bar)};
    ASSERT_TRUE(GetScrollBarInfo(control(editor::kOutputBox), OBJID_VSCROLL, &bar));
    EXPECT_EQ(bar.rcScrollBar.right - bar.rcScrollBar.left, editor::atDpi(17, dpi())) << "the output's scroll bar";
    for (HWND list : {control("列表框_技能"), GetDlgItem(dialog, ui::kServerListId)}) {
        const skin::WindowDC dc(list);
        const skin::Selection selected(dc.get(), reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc.get(), &metrics);
        EXPECT_GE(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), metrics.tmHeight) << "a row holds its text";
        EXPECT_GE(metrics.tmHeight, editor::atDpi(12, dpi()));
    }
    DestroyWindow(dialog);
    pumpMessages();
}

// A glyph drawn sharp has lines of whole pixels at full strength; scaled
// from its 96-DPI bitmap, its edges would be blends of line and ground.
// Read from the screen: a check box's box and a combo box's arrow.
TEST_F(DpiWindowTest, CheckBoxesAndArrowsAreDrawnSharp) {
    const editor::Control& check = editor::controlNamed("选择框5");
    ASSERT_EQ(check.kind, ControlKind::CheckBox);
    HWND box = control(check.name);
    ASSERT_FALSE(isChecked(check.name));
    bringOnScreen(box);
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    pumpMessages(100);
    RECT client{};
    GetClientRect(box, &client);
    const int size = editor::atDpi(13, dpi()), top = (client.bottom - size) / 2;
    {
        const skin::WindowDC dc(box);
        std::string column;
        for (int y = top; y < top + size; ++y) {
            const COLORREF c = GetPixel(dc.get(), size / 2, y);
            column += c == RGB(0x33, 0x33, 0x33) ? '|' : c == RGB(255, 255, 255) ? ' ' : '?';
        }
        const std::string line(static_cast<size_t>(editor::wholePixelsAtDpi(1, dpi())), '|');
        EXPECT_EQ(column, line + std::string(static_cast<size_t>(size) - 2 * line.size(), ' ') + line)
            << "the box's middle column, top to bottom";
    }

    // The arrow of a drop-down list: rows of 1, 3, 5, ... black pixels.
    const editor::Control* list = nullptr;
    for (const editor::Control& c : editor::controls()) {
        if (c.kind == ControlKind::ComboList && IsWindowVisible(control(c.name))) {
            list = &c;
            break;
        }
    }
    ASSERT_TRUE(list) << "a drop-down list in sight";
    HWND combo = control(list->name);
    bringOnScreen(combo);
    RedrawWindow(combo, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
    pumpMessages(100);
    RECT comboRect = windowRect(combo);
    const int w = comboRect.right - comboRect.left, h = editor::boxAtDpi(*list, dpi()).height;
    const int button = editor::atDpi(17, dpi());
    const skin::WholeWindowDC dc(combo);
    int black = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = w - button; x < w; ++x) black += GetPixel(dc.get(), x, y) == RGB(0, 0, 0);
    }
    const int width = editor::atDpi(7, dpi()) - (editor::atDpi(7, dpi()) % 2 == 0 ? 1 : 0);
    const int rows = std::min(editor::atDpi(4, dpi()), (width + 1) / 2);
    EXPECT_EQ(black, rows * rows) << "the arrow's pixels, all of them black";
}

// The caption's glyphs at this DPI are drawn at their size, not scaled.
TEST_F(DpiWindowTest, CaptionGlyphsAreDrawnAtTheirSize) {
    if (dpi() == editor::kBaseDpi) GTEST_SKIP() << "at 96 DPI the pictures are the bitmaps";
    skin::SkinEngine* engine = skin::SkinEngine::current();
    ASSERT_TRUE(engine);
    const std::set<Gdiplus::ARGB> colours{0, skin::kGlyphStroke, skin::kGlyphShadow};
    for (int resource : {IDR_CAPTION_MINIMIZE_PNG, IDR_CAPTION_MAXIMIZE_PNG, IDR_CAPTION_CLOSE_PNG, IDR_CAPTION_MENU_PNG}) {
        const int width = editor::atDpi(resource == IDR_CAPTION_CLOSE_PNG ? 38 : 26, dpi());
        const skin::Picture& picture = engine->builtInPicture(resource, width, editor::atDpi(18, dpi()));
        ASSERT_TRUE(picture.decoded) << resource;
        int stroke = 0, other = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                Gdiplus::ARGB c = 0;
                skin::gp::GdipBitmapGetPixel(picture.decoded.get(), x, y, &c);
                stroke += c == skin::kGlyphStroke;
                other += !colours.count(c);
            }
        }
        EXPECT_GT(stroke, 20) << resource;
        EXPECT_EQ(other, 0) << "pixels blended between line and edge in " << resource;
    }
}

// A message box is the system's own dialog, drawn by the system at the DPI
// of the screen it opens on. What the program decides is its owner: the
// window the user works in (the servers dialog while it holds the main
// window disabled, else the main window), so that it opens on that window's
// screen; the owned window keeps its size and its fonts at this DPI.
TEST_F(DpiWindowTest, MessageBoxesOpenOverTheWindowTheUserWorksIn) {
    HWND dialog = ui::createServersDialog(window_->hwnd());
    ASSERT_TRUE(dialog);
    pumpMessages();
    const RECT dialogBefore = windowRect(dialog);
    for (HWND expected : {dialog, window_->hwnd()}) {
        EnableWindow(window_->hwnd(), expected == dialog ? FALSE : TRUE);
        HWND owner = nullptr;
        HMONITOR screen = nullptr;
        ModalWatch watch(L"#32770", [&](HWND box) {
            owner = GetWindow(box, GW_OWNER);
            screen = MonitorFromWindow(box, MONITOR_DEFAULTTONULL);
            readAndConfirm(box);
        });
        ui::showInformation("『Qelvo』一条消息。");
        ASSERT_TRUE(watch.finish());
        EXPECT_EQ(owner, expected);
        EXPECT_EQ(screen, MonitorFromWindow(expected, MONITOR_DEFAULTTONEAREST)) << "on its owner's screen";
        if (expected != dialog) continue;
        const RECT dialogAfter = windowRect(dialog);
        EXPECT_EQ(dialogAfter.right - dialogAfter.left, dialogBefore.right - dialogBefore.left);
        EXPECT_EQ(dialogAfter.right - dialogAfter.left, editor::atDpi(548 + 2 * 8, dpi()));
        EXPECT_EQ(dialogAfter.bottom - dialogAfter.top, editor::atDpi(322 + 29 + 8, dpi()));
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(dialog, ui::kServerNameId), WM_GETFONT, 0, 0)),
                   sizeof(font), &font);
        EXPECT_EQ(-font.lfHeight, editor::atDpi(12, dpi()));
        DestroyWindow(dialog);
        pumpMessages();
    }
}

TEST_F(DpiWindowTest, Screenshot) {
    if (screenshotDirectory().empty()) GTEST_SKIP() << "RPGITEM_SCREENSHOT_DIR not set";
    type(editor::kIdBox, "sword");
    pumpMessages(300);
    EXPECT_TRUE(saveWindowScreenshot(window_->hwnd(), L"main-window-dpi-" + std::to_wstring(dpi())));
    // The tutorial and the colour-code chart, pictures drawn at the DPI.
    click(editor::kTutorialButton);
    click(editor::kColourChartCheck);
    pumpMessages(300);
    EXPECT_TRUE(saveWindowScreenshot(window_->hwnd(), L"main-window-pictures-dpi-" + std::to_wstring(dpi())));
    // The owned windows at this DPI.
    const std::wstring at = L"-dpi-" + std::to_wstring(dpi());
    HWND dialog = ui::createServersDialog(window_->hwnd());
    pumpMessages(300);
    EXPECT_TRUE(saveWindowScreenshot(dialog, L"servers-dialog" + at));
    DestroyWindow(dialog);
    HWND results = ui::showRunResult(window_->hwnd(), "服务器 a（127.0.0.1:25575）：3 行已发送\r\n服务器 b：连接被拒绝");
    pumpMessages(300);
    EXPECT_TRUE(saveWindowScreenshot(results, L"run-results" + at));
    DestroyWindow(results);
    type(editor::kDisplayNameBox, "§6北境之剑");
    window_->preview().show(true);
    pumpMessages(300);
    EXPECT_TRUE(saveWindowScreenshot(window_->preview().hwnd(), L"item-preview" + at));
    window_->preview().show(false);
}

}  // namespace

