// The window as built from its layout: places, parents, stacking, looks and
// initial state of the real controls.
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <stdexcept>

#include "layout/control_names.h"
#include "layout/layout.h"
#include "tests/win32/window_fixture.h"
#include "ui/kit/win_text.h"
#include "ui/shell/static_controls.h"

using namespace ui;

namespace {

// True for every kind except Timer and FileDialog, the two kinds that get no window; the tests
// below skip those before asking for a handle.
bool isWindowControl(const editor::Control& spec) {
    return spec.kind != editor::ControlKind::Timer && spec.kind != editor::ControlKind::FileDialog;
}

// Both combo kinds are singled out because a combo box's window height takes in its dropped list,
// so height checks must treat them apart.
bool isCombo(const editor::Control& spec) {
    return spec.kind == editor::ControlKind::ComboEditable || spec.kind == editor::ControlKind::ComboList;
}

// Maps the screen rectangle's two corners into the parent's client coordinates. The result then
// compares directly with the layout's left and top, which are relative to the parent: the main
// window's client area or a group box.
RECT rectInParent(HWND hwnd) {
    RECT rc;
    GetWindowRect(hwnd, &rc);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Unpacks 0xRRGGBB into bytes for RGB, because a COLORREF stores blue in its high byte. For
// example, 0xFF8000 gives red 255, green 128 and blue 0.
COLORREF colourOf(std::uint32_t rrggbb) { return RGB((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF); }

// Squared distance in RGB space, with no square root because it is only ever compared. Black to
// white gives 3 × 255² = 195075.
int distance(COLORREF a, COLORREF b) {
    const int r = GetRValue(a) - GetRValue(b), g = GetGValue(a) - GetGValue(b), bl = GetBValue(a) - GetBValue(b);
    return r * r + g * g + bl * bl;
}

// Counts the pixels of the control's client area, as shown, that are nearer
// to `target` than to any of `others` (smoothed text blends its colour with
// the background, so exact matches are rare).
int pixelsNearest(HWND hwnd, COLORREF target, std::initializer_list<COLORREF> others) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    HDC dc = GetDC(hwnd);
    int count = 0;
    for (int y = rc.top; y < rc.bottom; ++y) {
        for (int x = rc.left; x < rc.right; ++x) {
            const COLORREF seen = GetPixel(dc, x, y);
            bool nearest = true;
            // A pixel counts only if it is strictly nearer to target than to every colour in
            // others, so a tie with any one of them leaves it out. With an empty list, every pixel
            // counts.
            for (COLORREF other : others) nearest = nearest && distance(seen, target) < distance(seen, other);
            count += nearest;
        }
    }
    // Balances the GetDC above; the DC must be released once all pixels are read.
    ReleaseDC(hwnd, dc);
    return count;
}

}  // namespace

// Every read by name fails loudly on a name the layout does not have; the
// timer and the file dialog are controls without a window.
TEST_F(EditorWindowTest, AnUnknownControlNameThrowsAndWindowlessControlsHaveNoHandle) {
    // These are three names the layout does not have, one of them empty. Each of the five readers
    // must throw std::logic_error for them rather than return a default.
    for (const char* unknown : {"编辑框0", "", "技能"}) {
        EXPECT_THROW(window_->control(unknown), std::logic_error) << unknown;
        EXPECT_THROW(window_->text(unknown), std::logic_error) << unknown;
        EXPECT_THROW(window_->isChecked(unknown), std::logic_error) << unknown;
        EXPECT_THROW(window_->selection(unknown), std::logic_error) << unknown;
        EXPECT_THROW(window_->listItems(unknown), std::logic_error) << unknown;
    }
    // These two names are in the layout but have no window, so control() returns null for them
    // instead of throwing.
    EXPECT_EQ(window_->control(editor::kSizeGuardClock), nullptr);
    EXPECT_EQ(window_->control(editor::kItemFileDialog), nullptr);
    // Every other name in kControlNames must map to a live window.
    for (std::string_view name : editor::kControlNames) {
        const editor::ControlKind kind = editor::controlNamed(name).kind;
        if (kind == editor::ControlKind::Timer || kind == editor::ControlKind::FileDialog) continue;
        EXPECT_TRUE(IsWindow(window_->control(name))) << name;
    }
}

TEST_F(EditorWindowTest, WindowHasItsFixedSizeAndNoCaptionText) {
    RECT rc;
    GetWindowRect(window_->hwnd(), &rc);
    // The fixed outer size; the client width must equal the whole window width, so no frame takes
    // room from the layout's coordinates.
    EXPECT_EQ(rc.right - rc.left, 1069);
    EXPECT_EQ(rc.bottom - rc.top, 671);
    EXPECT_EQ(GetWindowTextLengthW(window_->hwnd()), 0);
    RECT client;
    GetClientRect(window_->hwnd(), &client);
    EXPECT_EQ(client.right, 1069) << "controls are placed in a client area spanning the window";
}

TEST_F(EditorWindowTest, EveryControlStandsInItsParentAtItsPlace) {
    for (const editor::Control& spec : editor::controls()) {
        if (!isWindowControl(spec)) continue;
        SCOPED_TRACE(std::string(spec.name));
        HWND hwnd = control(spec.name);
        ASSERT_TRUE(hwnd);
        // An empty parent name means the main window's client area. Otherwise the parent is the
        // control of that name.
        HWND expectedParent = spec.parent.empty() ? window_->hwnd() : control(spec.parent);
        EXPECT_EQ(GetParent(hwnd), expectedParent);
        const RECT rc = rectInParent(hwnd);
        EXPECT_EQ(rc.left, spec.left);
        EXPECT_EQ(rc.top, spec.top);
        EXPECT_EQ(rc.right - rc.left, spec.width);
        // A combo's height is left to the next test, which allows for its dropped list.
        if (!isCombo(spec)) {
            EXPECT_EQ(rc.bottom - rc.top, spec.height);
        }
    }
}

TEST_F(EditorWindowTest, ClosedComboBoxesKeepTheirHeightAndDropAtLeast160Pixels) {
    for (const editor::Control& spec : editor::controls()) {
        if (!isCombo(spec)) continue;
        SCOPED_TRACE(std::string(spec.name));
        HWND combo = control(spec.name);
        COMBOBOXINFO info{sizeof(info)};
        ASSERT_TRUE(GetComboBoxInfo(combo, &info));
        RECT rc;
        GetWindowRect(combo, &rc);
        // A box cannot be lower than its font needs: 2 pixels of play.
        EXPECT_GE(rc.bottom - rc.top, spec.height);
        EXPECT_LE(rc.bottom - rc.top, spec.height + 2);
        // Drop it and measure the list the user sees.
        ShowWindow(combo, SW_SHOW);
        SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
        RECT list;
        GetWindowRect(info.hwndList, &list);
        EXPECT_TRUE(IsWindowVisible(info.hwndList));
        // A short list shrinks to its items, as the platform's lists do.
        const auto itemHeight = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
        const int itemsHeight = itemHeight * static_cast<int>(spec.items.size());
        // For example, 5 items of 16-pixel rows need 80 pixels, so the list must be at least 80
        // high; 20 items would need 320, so the floor is 160.
        EXPECT_GE(list.bottom - list.top, std::min(160, itemsHeight));
        // The list is closed again so that no open list is left for the next combo or for later
        // tests.
        SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    }
}

TEST_F(EditorWindowTest, ChildrenAreStackedInLayoutOrderFirstOnTop) {
    // The empty name stands for the main window's client area; every group box is also a parent.
    std::vector<std::string_view> parents{""};
    for (const editor::Control& spec : editor::controls()) {
        if (spec.kind == editor::ControlKind::GroupBox) parents.push_back(spec.name);
    }
    for (std::string_view parentName : parents) {
        SCOPED_TRACE(std::string(parentName.empty() ? "client area" : parentName));
        std::vector<std::string_view> expected;
        for (const editor::Control& spec : editor::controls()) {
            if (spec.parent == parentName && isWindowControl(spec)) expected.push_back(spec.name);
        }
        HWND parent = parentName.empty() ? window_->hwnd() : control(parentName);
        std::vector<std::string_view> actual;
        // GW_CHILD gives the topmost child and GW_HWNDNEXT walks down the Z order. The names
        // therefore come top to bottom and must match the layout order, with the first control on
        // top.
        for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            actual.push_back(window_->nameOf(child));
        }
        EXPECT_EQ(actual, expected);
    }
}

TEST_F(EditorWindowTest, InitialStateOfTheForm) {
    for (const editor::Control& spec : editor::controls()) {
        if (!isWindowControl(spec)) continue;
        SCOPED_TRACE(std::string(spec.name));
        HWND hwnd = control(spec.name);
        // This reads the control's own WS_VISIBLE bit rather than calling IsWindowVisible.
        // IsWindowVisible is also false when an ancestor, such as a hidden group box, is hidden.
        EXPECT_EQ((GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0, spec.visible);
        EXPECT_EQ(IsWindowEnabled(hwnd) != FALSE, spec.enabled);
        switch (spec.kind) {
        case editor::ControlKind::ComboEditable:
        case editor::ControlKind::ComboList:
            // CB_ERR means nothing is selected: combos start with no selection, though they are
            // filled with exactly the layout's items.
            EXPECT_EQ(SendMessageW(hwnd, CB_GETCURSEL, 0, 0), CB_ERR);
            EXPECT_EQ(SendMessageW(hwnd, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(spec.items.size()));
            for (size_t i = 0; i < spec.items.size(); ++i) {
                wchar_t item[256] = {};
                // The item is read into a 256-character buffer and converted to UTF-8 before it is
                // compared with the layout's item string.
                SendMessageW(hwnd, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
                EXPECT_EQ(utf8(item), spec.items[i]) << "item " << i;
            }
            break;
        case editor::ControlKind::ListBox:
            // List boxes start with no items.
            EXPECT_EQ(SendMessageW(hwnd, LB_GETCOUNT, 0, 0), 0);
            break;
        case editor::ControlKind::CheckBox:
        case editor::ControlKind::Radio:
            EXPECT_EQ(isChecked(spec.name), spec.checked);
            EXPECT_EQ(windowText(hwnd), spec.text);
            break;
        case editor::ControlKind::Edit:
        case editor::ControlKind::Button:
        case editor::ControlKind::Label:
        case editor::ControlKind::GroupBox:
            EXPECT_EQ(windowText(hwnd), spec.text);
            break;
        // Other kinds, such as pictures and web views, have no text or state checked here.
        default:
            break;
        }
    }
    EXPECT_EQ(output(), "");
    // Beyond the per-control loop, these named controls have their starting values pinned one by
    // one.
    EXPECT_TRUE(isChecked("选择框4"));
    EXPECT_TRUE(isChecked("单选框1"));
    EXPECT_TRUE(isChecked("单选框5"));
    EXPECT_FALSE(IsWindowEnabled(control("编辑框16")));
    EXPECT_EQ(text("编辑框16"), "×××××");
}

TEST_F(EditorWindowTest, FontsAreTheLayoutsFacesInTheChineseCharacterSet) {
    for (const editor::Control& spec : editor::controls()) {
        if (!isWindowControl(spec) || spec.kind == editor::ControlKind::WebView ||
            spec.kind == editor::ControlKind::PictureBox) {
            continue;
        }
        SCOPED_TRACE(std::string(spec.name));
        auto font = reinterpret_cast<HFONT>(SendMessageW(control(spec.name), WM_GETFONT, 0, 0));
        ASSERT_TRUE(font);
        LOGFONTW lf{};
        ASSERT_TRUE(GetObjectW(font, sizeof(lf), &lf));
        // Every font, default or not, must use GB2312_CHARSET. Only non-default fonts go on to
        // have their height, weight and face checked.
        EXPECT_EQ(lf.lfCharSet, GB2312_CHARSET);
        if (spec.font.isDefault()) continue;
        // A negative lfHeight asks for the character height in pixels, so the layout's pixel
        // height appears negated.
        EXPECT_EQ(lf.lfHeight, -spec.font.pixelHeight);
        EXPECT_EQ(lf.lfWeight, spec.font.weight);
        if (!spec.font.face.empty()) {
            EXPECT_EQ(utf8(lf.lfFaceName), spec.font.face);
        }
    }
}

TEST_F(EditorWindowTest, EditStylesAndKinds) {
    const LONG output = GetWindowLongW(control("编辑框1"), GWL_STYLE);
    EXPECT_TRUE(output & ES_MULTILINE);
    EXPECT_TRUE(output & WS_HSCROLL);
    EXPECT_TRUE(output & WS_VSCROLL);
    EXPECT_TRUE(output & ES_AUTOHSCROLL) << "output lines are not wrapped";
    EXPECT_TRUE(output & ES_WANTRETURN);
    const LONG description = GetWindowLongW(control("编辑框13"), GWL_STYLE);
    EXPECT_TRUE(description & ES_MULTILINE);
    EXPECT_TRUE(description & WS_VSCROLL);
    EXPECT_FALSE(description & ES_AUTOHSCROLL) << "long description lines wrap";
    const LONG dyes = GetWindowLongW(control("编辑框24"), GWL_STYLE);
    EXPECT_FALSE(dyes & (WS_VSCROLL | WS_HSCROLL));
    // The low two bits of a combo's style hold its type (simple, drop-down or drop-down list), so
    // masking with 3 isolates it.
    EXPECT_EQ(GetWindowLongW(control("组合框5"), GWL_STYLE) & 3, CBS_DROPDOWN);
    EXPECT_EQ(GetWindowLongW(control("组合框_掉落"), GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    // BS_TYPEMASK isolates the button type from the other style bits.
    EXPECT_EQ(GetWindowLongW(control("分组框1"), GWL_STYLE) & BS_TYPEMASK, BS_GROUPBOX);
    EXPECT_TRUE(GetWindowLongW(control("透明标签1"), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
}

TEST_F(EditorWindowTest, PicturesAreDecodedAtTheirNaturalSize) {
    const SIZE tutorial = pictureSize(control("图片框1"));
    EXPECT_EQ(tutorial.cx, 372);
    EXPECT_EQ(tutorial.cy, 363);
    const SIZE chart = pictureSize(control("图片框_颜色"));
    EXPECT_EQ(chart.cx, 228);
    EXPECT_EQ(chart.cy, 317);
}

TEST_F(EditorWindowTest, WindowCarriesTheProgramIcon) {
    auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(window_->hwnd(), GCLP_HICON));
    ASSERT_TRUE(icon);
    ICONINFO info{};
    // GetIconInfo hands back bitmaps that the caller must delete, which the two DeleteObject calls
    // below do once the width has been read.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 48);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

TEST_F(EditorWindowTest, FourPopupMenusWithOneDeleteItem) {
    for (const char* title : {"药水", "技能", "消耗", "掉落"}) {
        HMENU menu = window_->popupMenu(title);
        ASSERT_TRUE(menu) << title;
        // Each of the four titles must give a menu of exactly one item; a 16-character buffer
        // holds that item's text.
        ASSERT_EQ(GetMenuItemCount(menu), 1);
        wchar_t item[16] = {};
        GetMenuStringW(menu, 0, item, 16, MF_BYPOSITION);
        EXPECT_EQ(utf8(item), "删除");
    }
    EXPECT_FALSE(GetMenu(window_->hwnd())) << "no menu bar shows";
}

TEST_F(EditorWindowTest, RadioButtonsOfOneGroupAreExclusive) {
    // By what this test expects, 单选框1 and 单选框2 share a group and 单选框5 and 单选框6 share another. A
    // click unchecks only the clicked button's own group.
    click("单选框2");
    EXPECT_TRUE(isChecked("单选框2"));
    EXPECT_FALSE(isChecked("单选框1"));
    EXPECT_TRUE(isChecked("单选框5")) << "another group's set is untouched";
    click("单选框6");
    EXPECT_TRUE(isChecked("单选框6"));
    EXPECT_FALSE(isChecked("单选框5"));
    EXPECT_TRUE(isChecked("单选框2"));
}

TEST_F(EditorWindowTest, LabelsDrawTheirTextInTheirColourOverWhatLiesBeneath) {
    // The whole window tree is repainted synchronously, with erasing, and messages are pumped so
    // that every label has drawn before its pixels are read.
    RedrawWindow(window_->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pumpMessages(100);
    for (const char* name : {"透明标签1", "透明标签9", "透明标签20", "透明标签32", "透明标签13", "透明标签36"}) {
        const editor::Control* spec = editor::findControl(name);
        ASSERT_TRUE(spec);
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        const COLORREF colour = colourOf(spec->textColour);
        // More than 5 pixels must be nearer the label's colour than the face colour, black or
        // white, which shows the text is drawn in its own colour.
        EXPECT_GT(pixelsNearest(control(name), colour, {face, RGB(0, 0, 0), RGB(255, 255, 255)}), 5) << name;
        // No background of its own: the rest is the face colour beneath.
        EXPECT_GT(pixelsNearest(control(name), face, {colour, RGB(255, 255, 255)}), 20) << name;
    }
}

TEST_F(EditorWindowTest, EditTextIsOrangeOrBlackAsTheGroupSays) {
    setText("编辑框2", "WWWW");
    setText("编辑框18", "8888");
    RedrawWindow(window_->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pumpMessages(100);
    const COLORREF orange = RGB(0xFF, 0x80, 0x00), black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    // The extra reference colours absorb smoothing fringes, so only pixels truly close to orange
    // count. 编辑框2 must have more than 5 such pixels and 编辑框18 must have none.
    EXPECT_GT(
        pixelsNearest(control("编辑框2"), orange,
                      {black, white, RGB(128, 128, 128), RGB(255, 160, 120), RGB(200, 90, 60), RGB(230, 200, 100)}),
        5);
    // Smoothing fringes may tint a few pixels; none comes close to orange.
    EXPECT_EQ(
        pixelsNearest(control("编辑框18"), orange,
                      {black, white, RGB(128, 128, 128), RGB(255, 160, 120), RGB(200, 90, 60), RGB(230, 200, 100)}),
        0);
    EXPECT_GT(pixelsNearest(control("编辑框18"), black, {orange, white}), 5);
    // More than 100 pixels near white shows that the box's background is white.
    EXPECT_GT(pixelsNearest(control("编辑框18"), white, {orange, black}), 100) << "on white";
}

TEST_F(EditorWindowTest, SizeGuardRestoresTheSizeWithinOneTimerPeriod) {
    RECT before;
    GetWindowRect(window_->hwnd(), &before);
    // Shrinks the window to 700 x 400 without moving it. Pumping for 900 ms gives the size guard's
    // timer time to fire and restore 1069 x 671.
    SetWindowPos(window_->hwnd(), nullptr, 0, 0, 700, 400, SWP_NOMOVE | SWP_NOZORDER);
    pumpMessages(900);
    RECT after;
    GetWindowRect(window_->hwnd(), &after);
    EXPECT_EQ(after.right - after.left, 1069);
    EXPECT_EQ(after.bottom - after.top, 671);
    EXPECT_EQ(after.left, before.left) << "the position is not touched";
    EXPECT_EQ(after.top, before.top);
}

TEST_F(EditorWindowTest, ClosingEndsTheWindowWithoutAPrompt) {
    HWND hwnd = window_->hwnd();
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    // Once the queued messages are handled, the window must be gone with no dialog having been
    // answered.
    pumpMessages();
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(EditorWindowTest, TheUndoTipAndTheDisappearHintFitTheirLabelsWhateverTheFont) {
    HWND tip = control("透明标签36");
    RECT box;
    GetClientRect(tip, &box);
    // labelRows splits the tip into rows with a fixed pitch. The pitch times the row count must
    // fit within the client height, and the pitch must be at least 14.
    const ui::LabelRows rows = ui::labelRows(tip);
    ASSERT_GT(rows.texts.size(), 10u);
    EXPECT_EQ(rows.texts.back(), L"按Ctrl+Y恢复！") << "the last row is the one that names Ctrl+Y";
    EXPECT_LE(rows.pitch * static_cast<int>(rows.texts.size()), box.bottom) << "every row inside the label";
    EXPECT_GE(rows.pitch, 14) << "rows at least the layout's character height apart";

    // labelShownText applies the '&' rules: '&&' shows one '&', a single '&' before a character is
    // dropped, and a trailing '&' is dropped too. For example, "a&&b&c" becomes "a&bc".
    EXPECT_EQ(ui::labelShownText(L"1=100&"), L"1=100") << "a mark before nothing marks nothing";
    EXPECT_EQ(ui::labelShownText(L"a&&b&c"), L"a&bc");
    HWND hint = control("透明标签48");
    RECT label, checkBox;
    GetWindowRect(hint, &label);
    GetWindowRect(control("选择框4"), &checkBox);  // beside it, reaching into its right part
    HDC dc = GetDC(hint);
    // Measures with the font the label actually draws with, and puts the DC's old object back
    // before releasing it.
    HGDIOBJ old = SelectObject(dc, ui::labelDrawingFont(hint));
    SIZE need{};
    GetTextExtentPoint32W(dc, L"1=100", 5, &need);
    SelectObject(dc, old);
    ReleaseDC(hint, dc);
    // The room is the distance from the label's left edge to the check box's left edge in screen
    // coordinates; the text "1=100" must fit within it.
    EXPECT_LE(need.cx, checkBox.left - label.left) << "the hint fits its label where the check box leaves it room";
}
