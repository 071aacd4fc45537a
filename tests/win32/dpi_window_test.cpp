// The main window at the DPI the run was given (ctest runs this program once
// per DPI, each in a Wine prefix of its own with that LogPixels): its size,
// its controls' places, the room their text has, the keyboard and the output;
// and a move to a screen of another DPI.
#include <windows.h>

#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "editor/control_names.h"
#include "editor/layout.h"
#include "res/resource_ids.h"
#include "skin/glyph_raster.h"
#include "skin/handle_owners.h"
#include "skin/skin_engine.h"
#include "skin/window_dpi.h"
#include "tests/win32/modal_watch.h"
#include "tests/win32/screenshot.h"
#include "tests/win32/window_fixture.h"
#include "ui/information_box.h"
#include "ui/item_preview.h"
#include "ui/servers/run_result_view.h"
#include "ui/servers/servers_dialog.h"
#include "ui/win_text.h"

namespace {

using editor::ControlKind;
using ui::wide;

RECT windowRect(HWND hwnd) {
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    return rc;
}

// A control's rectangle in its parent's client coordinates.
RECT rectInParent(HWND control) {
    RECT rc = windowRect(control);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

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

// A move of an owned window to a screen of `newDpi`, as the system reports
// it; `suggested` is where and how large the system wants the window.
void sendDpiChange(HWND window, int newDpi, RECT suggested) {
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi), reinterpret_cast<LPARAM>(&suggested));
    pumpMessages();
}

// The suggested rectangle for a window of `size` at `from` moved to `to`.
RECT suggestedAt(HWND window, int from, int to) {
    const RECT now = windowRect(window);
    return {now.left + 20, now.top + 10, now.left + 20 + editor::atDpi(editor::at96(now.right - now.left, from), to),
            now.top + 10 + editor::atDpi(editor::at96(now.bottom - now.top, from), to)};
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

// A move to a screen of another DPI, as the system reports it.
TEST_F(DpiWindowTest, AMoveToAnotherDpiTakesTheSuggestedRectangleAndKeepsWhatTheUserDid) {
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
    SendMessageW(window_->hwnd(), WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi), reinterpret_cast<LPARAM>(&suggested));
    pumpMessages();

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

    // The size guard holds the window at the new DPI's size.
    pumpMessages(editor::kSizeGuardIntervalMs + 200);
    const RECT held = windowRect(window_->hwnd());
    EXPECT_EQ(held.right - held.left, size.width);
    EXPECT_EQ(held.bottom - held.top, size.height);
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

// An owned window on a screen of another DPI takes the suggested rectangle,
// gives every control its place and a font at the new DPI (each where a
// window opened there puts it), keeps what the user typed, and back on the
// first screen every control is where it was.
void expectOwnedWindowFollowsDpi(HWND window, int dpi, HWND typedInto) {
    ASSERT_TRUE(window);
    pumpMessages();
    const std::vector<OwnedControl> before = ownedControls(window);
    ASSERT_GE(before.size(), 3u);
    const RECT outerBefore = windowRect(window);
    const int newDpi = dpi == 144 ? 192 : 144;
    SetWindowTextW(typedInto, L"第一行");
    SendMessageW(typedInto, EM_SETSEL, 1, 2);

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
    EXPECT_EQ(ui::windowText(typedInto), "第一行");
    DWORD from = 0, to = 0;
    SendMessageW(typedInto, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 1u);
    EXPECT_EQ(to, 2u);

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
}

TEST_F(DpiWindowTest, TheServersDialogFollowsAMoveToAnotherDpi) {
    HWND dialog = ui::createServersDialog(window_->hwnd());
    expectOwnedWindowFollowsDpi(dialog, dpi(), GetDlgItem(dialog, ui::kServerNameId));
    DestroyWindow(dialog);
    pumpMessages();
}

TEST_F(DpiWindowTest, TheRunResultsFollowAMoveToAnotherDpi) {
    HWND view = ui::showRunResult(window_->hwnd(), "服务器 a：完成");
    expectOwnedWindowFollowsDpi(view, dpi(), GetDlgItem(view, ui::kRunResultTextId));
    DestroyWindow(view);
    pumpMessages();
}

// The preview's size follows its canvas: the image at the new DPI's whole
// multiple, with the margins scaled.
TEST_F(DpiWindowTest, TheItemPreviewFollowsAMoveToAnotherDpi) {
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
    window_->preview().show(false);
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

// Message boxes are the system's own: drawn at the DPI of the screen they
// open on, their text in the system's message font at that DPI, their
// buttons sized for it.
TEST_F(DpiWindowTest, MessageBoxesAreDrawnAtTheWindowsDpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    int textHeight = 0, buttonHeight = 0, buttonWidth = 0;
    ModalWatch watch(L"#32770", [&](HWND box) {
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            LOGFONTW font{};
            GetObjectW(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)), sizeof(font), &font);
            if (GetDlgCtrlID(child) == IDOK) {
                const RECT rc = windowRect(child);
                buttonWidth = rc.right - rc.left;
                buttonHeight = rc.bottom - rc.top;
            } else if (font.lfHeight) {
                textHeight = std::abs(font.lfHeight);
            }
        }
        readAndConfirm(box);
    });
    ui::showInformation("『Qelvo』一条消息。");
    ASSERT_TRUE(watch.finish());
    // Wine's message font is 11 pixels high at 96 DPI, its OK button 52 x 26.
    EXPECT_EQ(std::abs(metrics.lfMessageFont.lfHeight), editor::atDpi(11, dpi()));
    EXPECT_EQ(textHeight, std::abs(metrics.lfMessageFont.lfHeight)) << "the message's text";
    EXPECT_GE(buttonWidth, editor::atDpi(52, dpi()) - 1);
    EXPECT_GE(buttonHeight, editor::atDpi(26, dpi()) - 1);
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

