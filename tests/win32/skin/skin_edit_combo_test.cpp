// Skinned edit boxes and combo boxes on a test window: border pixels while
// hot, focused and resting, the veiled background and when it is laid
// again, the combo box painter, registration, and leaks over many cycles.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "skin/buttons.h"
#include "skin/combo_boxes.h"
#include "skin/containers.h"
#include "skin/control_borders.h"
#include "skin/control_kinds.h"
#include "skin/control_procedure.h"
#include "skin/edit_boxes.h"
#include "skin/framed_controls.h"
#include "skin/headers.h"
#include "skin/other_controls.h"
#include "skin/painting_kit.h"
#include "skin/track_bars.h"
#include "skin/up_downs.h"
#include "tests/win32/skin/skin_veil_fixture.h"

namespace {

using skin_test::SkinControlTest;

// EditBoxTest and ComboBoxTest add nothing to the fixture. They only group the tests by control
// kind in gtest's output.
class EditBoxTest : public SkinControlTest {};
class ComboBoxTest : public SkinControlTest {};

// GetUpdateRect with FALSE only reports the pending update area and sends no WM_ERASEBKGND. The
// rectangle is copied out only when area is given, and it comes back empty when nothing is
// pending.
bool updatePending(HWND hwnd, RECT* area = nullptr) {
    RECT r{};
    const bool pending = GetUpdateRect(hwnd, &r, FALSE) != 0;
    if (area) *area = r;
    return pending;
}

// This is true only when the bounding rectangle of the pending update equals the whole client
// rectangle. A partial invalidation, such as one redrawn line, does not count as the background
// being laid again.
bool wholeClientPending(HWND hwnd) {
    RECT pending, client;
    GetClientRect(hwnd, &client);
    return updatePending(hwnd, &pending) && EqualRect(&pending, &client);
}

TEST_F(EditBoxTest, HotBorderIsTwoThemePixelsAndLeavingGoesBackToOne) {
    struct Case {
        bool focused;
        bool outerThemedAfterLeave;
    };
    // Each case builds a fresh window. Unfocused, the outer pixel falls back to a plain line after
    // the mouse leaves. Focused, it stays themed. In both cases the inner pixel reverts.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.focused ? "focused" : "not focused");
        HWND hwnd = createWindow();
        HWND edit = addControl(hwnd, L"EDIT", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 40, 60, 160, 24, L"边框");
        HWND other = addControl(hwnd, L"EDIT", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 40, 120, 160, 24);
        const int i = attach(hwnd);
        ASSERT_GT(i, 0);
        // Focus goes to the second edit in the unfocused case, so the edit under test surely lacks
        // it. The ASSERT catches the system refusing the focus change.
        SetFocus(c.focused ? edit : other);
        pumpMessages();
        ASSERT_EQ(GetFocus(), c.focused ? edit : other);
        const int y = windowSize(edit).cy / 2;
        // The pixel at x=1 is sampled before any hover. It is the resting reference that the inner
        // pixel must match again after WM_MOUSELEAVE.
        const COLORREF ring = windowPixel(edit, 1, y);

        // The message is sent straight to the control instead of moving the real cursor, so the
        // result does not depend on where the mouse is. The record then shows hotKind 1 and the
        // edit's own index as hotControl.
        SendMessageW(edit, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
        EXPECT_EQ(rec(i).hotKind, 1);
        EXPECT_EQ(rec(i).hotControl, skin::indexProperty(edit, skin::kPropIndex));
        EXPECT_EQ(rec(i).hotEditParent, hwnd);
        EXPECT_TRUE(themed(windowPixel(edit, 0, y))) << std::hex << windowPixel(edit, 0, y);
        EXPECT_TRUE(themed(windowPixel(edit, 1, y))) << std::hex << windowPixel(edit, 1, y);
        EXPECT_TRUE(themed(windowPixel(edit, windowSize(edit).cx - 1, y)));

        // Leaving clears hotControl back to 0 and repaints the border at once, so the pixels can
        // be read without pumping messages.
        SendMessageW(edit, WM_MOUSELEAVE, 0, 0);
        EXPECT_EQ(rec(i).hotControl, 0);
        const COLORREF outer = windowPixel(edit, 0, y);
        const COLORREF inner = windowPixel(edit, 1, y);
        EXPECT_EQ(themed(outer), c.outerThemedAfterLeave) << std::hex << outer;
        EXPECT_FALSE(themed(inner)) << "one pixel only: " << std::hex << inner;
        if (!c.focused) {
            // This only holds without focus. There the outer pixel is a line darker than the
            // veiled ring inside it.
            EXPECT_LT(brightness(outer), brightness(inner)) << "a dark line";
        }
        // The tolerance of 6 per channel allows for small rounding in the veil blend between the
        // two paints.
        EXPECT_TRUE(similar(inner, ring, 6)) << "the ring is the veiled surface again";
        // The window is destroyed inside the loop so the second case starts from an unhooked
        // window. Pumping lets the destruction messages run before the next window is made.
        DestroyWindow(hwnd);
        pumpMessages();
    }
}

// The ring at x=1 must equal the surface beneath the edit as seen through the veil. The text area
// itself is left for the control to paint.
TEST_F(EditBoxTest, TheRingIsTheVeiledSurfaceAndTheTextAreaIsTheControls) {
    HWND hwnd = createWindow();
    HWND edit = addControl(hwnd, L"EDIT", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 40, 60, 160, 24, L"文字");
    attach(hwnd);
    const int y = windowSize(edit).cy / 2;
    EXPECT_TRUE(similar(windowPixel(edit, 1, y), veiled(surfaceUnder(edit, 1, y))))
        << std::hex << windowPixel(edit, 1, y) << " " << surfaceUnder(edit, 1, y);
}

TEST_F(EditBoxTest, KeyPressRelaysTheVeilOnlyWithoutScrollBars) {
    struct Case {
        DWORD style;
        bool relaid;
    };
    HWND hwnd = createWindow();
    // The three edits are stacked 70 pixels apart. Only the single-line edit without scroll bars
    // has its whole client area laid again on a key press. The two with a scroll bar expect no
    // such full invalidation.
    const Case cases[] = {{ES_AUTOHSCROLL, true},
                          {ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, false},
                          {ES_MULTILINE | ES_AUTOHSCROLL | WS_HSCROLL, false}};
    std::vector<HWND> edits;
    int y = 40;
    for (const Case& c : cases) {
        edits.push_back(addControl(hwnd, L"EDIT", c.style, WS_EX_CLIENTEDGE, 40, y, 200, 60));
        y += 70;
    }
    attach(hwnd);
    for (size_t n = 0; n < edits.size(); ++n) {
        SCOPED_TRACE(n);
        // Validating first clears anything already pending, so any update area seen afterwards
        // comes from the message just sent.
        ValidateRect(edits[n], nullptr);
        SendMessageW(edits[n], WM_KEYDOWN, VK_SHIFT, 1);
        EXPECT_EQ(wholeClientPending(edits[n]), cases[n].relaid);
        // 0xC0000001 is a key-up lParam: repeat count 1, with the previous-state and transition
        // bits set, as a real release carries.
        SendMessageW(edits[n], WM_KEYUP, VK_SHIFT, 0xC0000001);
        // Scrolling re-lays it whatever the style.
        ValidateRect(edits[n], nullptr);
        // For scrolling, the test checks only that some area is pending, not the whole client
        // area, so it holds for every style.
        SendMessageW(edits[n], WM_VSCROLL, SB_LINEDOWN, 0);
        EXPECT_TRUE(updatePending(edits[n]));
    }
}

// Pressing and dragging with the button down lay the whole client area again only for the edit
// without scroll bars. A plain mouse move never does. Moving the control by one pixel does,
// whatever its style.
TEST_F(EditBoxTest, SelectingWithTheMouseRelaysTheVeilOnlyWithoutScrollBars) {
    struct Case {
        DWORD style;
        bool relaid;
    };
    const Case cases[] = {{ES_AUTOHSCROLL, true}, {ES_MULTILINE | WS_VSCROLL, false}};
    HWND hwnd = createWindow();
    std::vector<HWND> edits;
    for (const Case& c : cases) {
        // The edits sit 80 pixels apart: y = 40 for the first and 120 for the second.
        edits.push_back(addControl(hwnd, L"EDIT", c.style, WS_EX_CLIENTEDGE, 40,
                                   40 + 80 * static_cast<int>(edits.size()), 200, 60, L"选择这些文字"));
    }
    attach(hwnd);
    for (size_t n = 0; n < edits.size(); ++n) {
        SCOPED_TRACE(n);
        HWND edit = edits[n];
        ValidateRect(edit, nullptr);
        SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        EXPECT_EQ(wholeClientPending(edit), cases[n].relaid) << "press";
        pumpMessages();
        ValidateRect(edit, nullptr);
        SendMessageW(edit, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 5));
        EXPECT_EQ(wholeClientPending(edit), cases[n].relaid) << "drag";
        SendMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(40, 5));
        pumpMessages();
        ValidateRect(edit, nullptr);
        SendMessageW(edit, WM_MOUSEMOVE, 0, MAKELPARAM(41, 5));
        // No case expects a full invalidation here, so hovering alone must never lay the veil
        // again.
        EXPECT_FALSE(wholeClientPending(edit)) << "moving without the button";
        // Moving the control re-lays it as well.
        ValidateRect(edit, nullptr);
        RECT r;
        GetWindowRect(edit, &r);
        // GetWindowRect gives screen coordinates. Mapping its two points into the parent gives the
        // position SetWindowPos expects for a child, which is then shifted right by one pixel.
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
        SetWindowPos(edit, nullptr, r.left + 1, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_TRUE(wholeClientPending(edit)) << "moved";
        pumpMessages();
    }
}

TEST_F(EditBoxTest, EraseLaysTheVeilOnlyWithTheVeilOn) {
    struct Case {
        bool veil;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.veil ? "veil on" : "veil off");
        // The veil is switched by the optional second argument: 100 for the veil-on case and empty
        // for the veil-off case. The window is created afterwards so it is attached under that
        // setting.
        engine_->SetOptions(true, c.veil ? std::optional<int>(100) : std::nullopt);
        HWND hwnd = createWindow();
        HWND edit = addControl(hwnd, L"EDIT", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 40, 60, 160, 24);
        attach(hwnd);
        RECT client;
        GetClientRect(edit, &client);
        // The memory bitmap matches the edit's client size and is prefilled magenta. Any pixel the
        // erase does not touch then still reads exactly RGB(255, 0, 255).
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(memory, bitmap);
        HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
        FillRect(memory, &client, magenta);
        SendMessageW(edit, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0);
        const COLORREF after = GetPixel(memory, client.right / 2, client.bottom / 2);
        if (c.veil) {
            POINT at{client.right / 2, client.bottom / 2};
            // surfaceUnder takes window coordinates elsewhere in these tests. The +2 moves the
            // client-area centre across the 2-pixel client edge into those coordinates.
            EXPECT_TRUE(similar(after, veiled(surfaceUnder(edit, at.x + 2, at.y + 2)))) << std::hex << after;
        } else {
            EXPECT_EQ(after, RGB(255, 0, 255)) << "left to the control";
        }
        // WM_CTLCOLOREDIT: the veiled pattern brush, or the window's own answer.
        HDC dc = GetDC(edit);
        // WM_CTLCOLOREDIT goes to the parent, as the edit itself would send it. With the veil on,
        // the answer must be the very brush kept in the edit's kPropBrush property. With it off,
        // it must be some other brush.
        const auto brush =
            SendMessageW(hwnd, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit));
        ReleaseDC(edit, dc);
        EXPECT_EQ(GetPropW(edit, skin::kPropBrush) == reinterpret_cast<HANDLE>(brush), c.veil);
        // The old bitmap is selected back before the bitmap is deleted, because GDI does not
        // delete a bitmap still selected into a DC.
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteObject(magenta);
        DeleteDC(memory);
        DestroyWindow(hwnd);
        pumpMessages();
    }
}

TEST_F(EditBoxTest, ScrollBarsStayTheSystemsAndTheBorderTheSkins) {
    HWND hwnd = createWindow();
    HWND edit = addControl(hwnd, L"EDIT", ES_MULTILINE | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE, 40, 40, 200, 120);
    attach(hwnd);
    // The hover makes the border themed. WM_NCPAINT with wParam 1 repaints the whole non-client
    // area, and the themed border must survive that repaint.
    SendMessageW(edit, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    SendMessageW(edit, WM_NCPAINT, 1, 0);
    const SIZE size = windowSize(edit);
    EXPECT_TRUE(themed(windowPixel(edit, 0, size.cy / 2))) << "the non-client paint keeps the skin's border";
    SCROLLBARINFO bar{sizeof(bar)};
    ASSERT_TRUE(GetScrollBarInfo(edit, OBJID_VSCROLL, &bar));
    RECT window;
    GetWindowRect(edit, &window);
    // rcScrollBar is in screen coordinates. Subtracting the window's origin turns the centre of
    // the vertical bar into window coordinates for windowPixel.
    const COLORREF scroll = windowPixel(edit, (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2 - window.left,
                                        (bar.rcScrollBar.top + bar.rcScrollBar.bottom) / 2 - window.top);
    // With a tolerance of 10, the bar's centre must clearly differ from the veiled surface. That
    // shows the skin did not paint over it.
    EXPECT_FALSE(similar(scroll, veiled(surfaceUnder(edit, 0, 0)), 10))
        << "drawn by the system: " << std::hex << scroll;
    // Four pixels in from the bottom-right corner lies the square where both bars meet. A pure
    // black pixel there would mean nobody painted it.
    const COLORREF corner = windowPixel(edit, size.cx - 4, size.cy - 4);
    EXPECT_NE(corner, RGB(0, 0, 0)) << "the square between the bars is painted";
}

// Ink (dark pixels) of the text area of a combo box's window.
struct Ink {
    // top and left start at 1000 and bottom at -1, so the first dark pixel found replaces all
    // three. When count stays 0, these starting values are left as they are.
    int count = 0, top = 1000, bottom = -1, left = 1000;
};
// The scan reads the window DC, whose origin is the window's top-left corner. It skips 2 rows at
// the top and bottom and counts pixels in columns x0 to x1-1 whose channel average is below 90.
Ink inkIn(HWND combo, int x0, int x1) {
    Ink ink;
    RECT window;
    GetWindowRect(combo, &window);
    HDC dc = GetWindowDC(combo);
    for (int y = 2; y < window.bottom - window.top - 2; ++y) {
        for (int x = x0; x < x1; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            if ((GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3 < 90) {
                ++ink.count;
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ink.left = std::min(ink.left, x);
            }
        }
    }
    ReleaseDC(combo, dc);
    return ink;
}

TEST_F(ComboBoxTest, DropButtonWidthFollowsTheStyle) {
    struct Case {
        DWORD style;
        int buttonWidth;
    };
    // The drop button is 17 pixels wide for CBS_DROPDOWNLIST and 18 for CBS_DROPDOWN.
    for (const Case c : {Case{CBS_DROPDOWNLIST, 17}, Case{CBS_DROPDOWN, 18}}) {
        SCOPED_TRACE(c.buttonWidth);
        HWND hwnd = createWindow();
        HWND combo = addControl(hwnd, L"COMBOBOX", c.style | WS_VSCROLL, 0, 40, 60, 180, 200);
        attach(hwnd);
        const SIZE size = windowSize(combo);
        // For a window 180 pixels wide with the 17-pixel button: left = 180 - 17 - 2 = 161. So the
        // outline pixels are at 161 and 161 + 16 = 177, and 160 must be unthemed.
        const int left = size.cx - c.buttonWidth - 2;
        // The combo is painted directly through the skin's painter, so the pixels do not depend on
        // mouse tracking.
        skin::PaintComboBox(combo, true, false);
        const int y = size.cy / 2;
        EXPECT_TRUE(themed(windowPixel(combo, left, y))) << "the hot button's outline";
        EXPECT_FALSE(themed(windowPixel(combo, left - 1, y)));
        EXPECT_TRUE(themed(windowPixel(combo, left + c.buttonWidth - 1, y)));
        EXPECT_TRUE(themed(windowPixel(combo, 0, y))) << "the hot frame";
        DestroyWindow(hwnd);
        pumpMessages();
    }
}

TEST_F(ComboBoxTest, DropDownListDrawsItsSelectedTextInSongTiTwelve) {
    HWND hwnd = createWindow();
    HWND combo = addControl(hwnd, L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, 0, 40, 60, 180, 200);
    // A large font of the control's own: the skin does not use it.
    HFONT big = CreateFontW(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    SendMessageW(combo, WM_SETFONT, reinterpret_cast<WPARAM>(big), FALSE);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"中文项"));
    attach(hwnd);
    const SIZE size = windowSize(combo);
    skin::PaintComboBox(combo, false, false);
    // The scan stops 20 pixels short of the right edge, which keeps the drop button's glyph out of
    // the count. With no selection there must be no dark text at all.
    EXPECT_EQ(inkIn(combo, 2, size.cx - 20).count, 0) << "nothing selected, no text";
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    skin::PaintComboBox(combo, false, false);
    const Ink ink = inkIn(combo, 2, size.cx - 20);
    EXPECT_GT(ink.count, 20);
    EXPECT_GE(ink.left, 2);
    // The ink's height, bottom - top + 1, must stay within 8 to 17 rows. That fits 12-point text
    // and rules out the 30-pixel Tahoma.
    EXPECT_LE(ink.bottom - ink.top + 1, 17) << "12 points, not the control's 30-pixel font";
    EXPECT_GE(ink.bottom - ink.top + 1, 8);
    DestroyWindow(hwnd);
    DeleteObject(big);
    pumpMessages();
}

TEST_F(ComboBoxTest, DropDownComboLeavesItsEditPartUntouched) {
    HWND hwnd = createWindow();
    HWND combo = addControl(hwnd, L"COMBOBOX", CBS_DROPDOWN | WS_VSCROLL, 0, 40, 60, 180, 200);
    attach(hwnd);
    HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr);
    ASSERT_TRUE(edit);
    RECT editRect, comboRect;
    GetWindowRect(edit, &editRect);
    GetWindowRect(combo, &comboRect);
    HDC dc = GetDC(edit);
    RECT client;
    GetClientRect(edit, &client);
    HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
    // The edit part is filled green through its own DC just before the combo is painted. A green
    // centre afterwards means the painter did not draw over the edit child.
    FillRect(dc, &client, green);
    ReleaseDC(edit, dc);
    DeleteObject(green);
    skin::PaintComboBox(combo, true, true);
    // The edit's centre is converted from screen coordinates into the combo's window coordinates
    // by subtracting the combo's origin.
    const int x = (editRect.left + editRect.right) / 2 - comboRect.left;
    const int y = (editRect.top + editRect.bottom) / 2 - comboRect.top;
    EXPECT_EQ(windowPixel(combo, x, y), RGB(0, 200, 0));
    EXPECT_TRUE(themed(windowPixel(combo, 0, y))) << "the frame around it is the skin's";
}

TEST_F(ComboBoxTest, EditPartIsSkinnedOnlyWithTheVeil) {
    for (const bool veil : {true, false}) {
        SCOPED_TRACE(veil);
        engine_->SetOptions(true, veil ? std::optional<int>(100) : std::nullopt);
        HWND hwnd = createWindow();
        HWND combo = addControl(hwnd, L"COMBOBOX", CBS_DROPDOWN, 0, 40, 60, 180, 200);
        const int i = attach(hwnd);
        HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr);
        // The combo itself is listed once whether the veil is on or off. Only its edit part's
        // hooking depends on the veil.
        ASSERT_EQ(rec(i).comboEntries.size(), 1u);
        EXPECT_EQ(rec(i).comboEntries[0].hwnd, combo);
        EXPECT_EQ(skin::isListed(rec(i).editEntries, edit), veil);
        // kPropPreviousProc is present on the edit part only when it was subclassed, which happens
        // only with the veil on.
        EXPECT_EQ(GetPropW(edit, skin::kPropPreviousProc) != nullptr, veil);
        DestroyWindow(hwnd);
        pumpMessages();
    }
}

TEST_F(ComboBoxTest, TypingInTheEditPartRelaysItsBackground) {
    HWND hwnd = createWindow();
    HWND combo = addControl(hwnd, L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, 40, 60, 180, 200);
    attach(hwnd);
    HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr);
    ASSERT_TRUE(edit);
    // The notification alone re-lays the whole edit part.
    ValidateRect(edit, nullptr);
    // The EN_CHANGE notification is built by hand with an arbitrary ID of 1001 and the edit part
    // as its sender. It is sent to the combo the way the edit part reports a change.
    SendMessageW(combo, WM_COMMAND, MAKEWPARAM(1001, EN_CHANGE), reinterpret_cast<LPARAM>(edit));
    EXPECT_TRUE(wholeClientPending(edit));
    // Typing sends it.
    pumpMessages();
    ValidateRect(edit, nullptr);
    // WM_CHAR with repeat count 1 is sent straight to the edit part. Its own EN_CHANGE must then
    // lay the whole edit part again.
    SendMessageW(edit, WM_CHAR, L'字', 1);
    EXPECT_TRUE(wholeClientPending(edit));
    pumpMessages();
    wchar_t text[16] = {};
    // The combo answers GetWindowText from its edit part. Reading back the typed character shows
    // that the subclassed procedures still pass text through.
    GetWindowTextW(combo, text, 16);
    EXPECT_EQ(std::wstring(text), L"字") << "the text reads back through the skinned procedures";
    // The edit part's colour answer is the veiled brush, kept on the edit part.
    HDC dc = GetDC(edit);
    const auto brush =
        SendMessageW(combo, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit));
    ReleaseDC(edit, dc);
    // The brush must be non-zero and must be the one stored on the edit part, not on the combo.
    EXPECT_NE(brush, 0);
    EXPECT_EQ(GetPropW(edit, skin::kPropBrush), reinterpret_cast<HANDLE>(brush));
}

TEST_F(ComboBoxTest, HoverLightsFrameAndButtonFocusOnlyTheFrame) {
    struct Case {
        const char* name;
        bool hover;
        bool focus;
        bool frameThemed;
        bool buttonThemed;
    };
    // Hover lights both the frame and the drop button. Focus lights only the frame. Resting lights
    // neither.
    const Case cases[] = {
        {"resting", false, false, false, false},
        {"hover", true, false, true, true},
        {"focus", false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hwnd = createWindow();
        HWND combo = addControl(hwnd, L"COMBOBOX", CBS_DROPDOWNLIST, 0, 40, 60, 180, 200);
        HWND other = addControl(hwnd, L"EDIT", 0, WS_EX_CLIENTEDGE, 40, 150, 100, 24);
        const int i = attach(hwnd);
        SetFocus(c.focus ? combo : other);
        pumpMessages();
        if (c.hover) {
            SendMessageW(combo, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
            // A combo box shows hotKind 3 in the window's record, where an edit box shows 1.
            EXPECT_EQ(rec(i).hotKind, 3);
        } else {
            // Without hover, the combo is repainted both by a direct WM_PAINT and by a synchronous
            // redraw, so the pixels show the resting or focused state.
            SendMessageW(combo, WM_PAINT, 0, 0);
            RedrawWindow(combo, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
        const SIZE size = windowSize(combo);
        const int y = size.cy / 2;
        EXPECT_EQ(themed(windowPixel(combo, 0, y)), c.frameThemed) << std::hex << windowPixel(combo, 0, y);
        // 19 pixels in from the right edge lies inside the drop button for either button width.
        EXPECT_EQ(themed(windowPixel(combo, size.cx - 19, y)), c.buttonThemed)
            << std::hex << windowPixel(combo, size.cx - 19, y);
        if (c.hover) {
            SendMessageW(combo, WM_MOUSELEAVE, 0, 0);
            EXPECT_FALSE(themed(windowPixel(combo, size.cx - 19, y))) << "left: the button rests";
            EXPECT_EQ(rec(i).hotControl, 0);
        }
        DestroyWindow(hwnd);
        pumpMessages();
    }
}

TEST_F(ComboBoxTest, NoControlIsHookedTwice) {
    HWND hwnd = createWindow();
    HWND edit = addControl(hwnd, L"EDIT", 0, WS_EX_CLIENTEDGE, 20, 40, 100, 24);
    HWND combo = addControl(hwnd, L"COMBOBOX", CBS_DROPDOWN, 0, 20, 80, 150, 200);
    HWND list = addControl(hwnd, L"LISTBOX", LBS_NOTIFY, WS_EX_CLIENTEDGE, 200, 40, 120, 100);
    const int i = attach(hwnd);
    const size_t edits = rec(i).editEntries.size(), combos = rec(i).comboEntries.size(),
                 frames = rec(i).frameEntries.size();
    // The combo box's edit part counts as an edit entry, and its drop-down list as a frame entry,
    // so two edits and two frames come from three controls.
    EXPECT_EQ(edits, 2u) << "the edit box and the combo box's edit part";
    EXPECT_EQ(combos, 1u);
    EXPECT_EQ(frames, 2u) << "the list box and the combo box's drop-down list";
    const LONG_PTR procedures[] = {GetWindowLongPtrW(edit, GWLP_WNDPROC), GetWindowLongPtrW(combo, GWLP_WNDPROC),
                                   GetWindowLongPtrW(list, GWLP_WNDPROC)};
    const HANDLE previous[] = {GetPropW(edit, skin::kPropPreviousProc), GetPropW(combo, skin::kPropPreviousProc),
                               GetPropW(list, skin::kPropPreviousProc)};
    // The hook pass is run again by hand, and AttachWindow is called again. AttachWindow returns
    // false because the window is already attached.
    skin::runControlHooks(*engine_, i, hwnd);
    EXPECT_FALSE(engine_->AttachWindow(hwnd, 25));
    EXPECT_EQ(rec(i).editEntries.size(), edits);
    EXPECT_EQ(rec(i).comboEntries.size(), combos);
    EXPECT_EQ(rec(i).frameEntries.size(), frames);
    const HWND controls[] = {edit, combo, list};
    for (size_t n = 0; n < 3; ++n) {
        // An unchanged window procedure and previous-procedure property show that neither repeated
        // pass subclassed any control a second time.
        EXPECT_EQ(GetWindowLongPtrW(controls[n], GWLP_WNDPROC), procedures[n]) << n;
        EXPECT_EQ(GetPropW(controls[n], skin::kPropPreviousProc), previous[n]) << n;
    }
}

TEST_F(ComboBoxTest, ControlsInsideAGroupBoxGoIntoTheWindowsRecord) {
    HWND hwnd = createWindow();
    HWND group = addControl(hwnd, L"BUTTON", BS_GROUPBOX, 0, 10, 30, 300, 200, L"组");
    HWND edit = addControl(group, L"EDIT", 0, WS_EX_CLIENTEDGE, 20, 30, 100, 24);
    HWND combo = addControl(group, L"COMBOBOX", CBS_DROPDOWNLIST, 0, 20, 70, 150, 200);
    HWND list = addControl(group, L"LISTBOX", 0, WS_EX_CLIENTEDGE, 180, 30, 100, 100);
    const int i = attach(hwnd);
    // The hooks are run with the group box as the root. The controls must still land in the
    // top-level window's record, and their owner index property must be i.
    skin::runControlHooks(*engine_, i, group);  // as a container does for its children
    EXPECT_TRUE(skin::isListed(rec(i).editEntries, edit));
    EXPECT_TRUE(skin::isListed(rec(i).comboEntries, combo));
    EXPECT_TRUE(skin::isListed(rec(i).frameEntries, list));
    for (HWND control : {edit, combo, list}) EXPECT_EQ(skin::indexProperty(control, skin::kPropOwnerIndex), i);
    SendMessageW(edit, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(themed(windowPixel(edit, 0, windowSize(edit).cy / 2)));
    // The hot edit's recorded parent is the group box, its direct parent, not the top-level
    // window.
    EXPECT_EQ(rec(i).hotEditParent, group);
}

TEST_F(ComboBoxTest, NoLeaksOverTenThousandHoverAndRepaintCycles) {
    HWND hwnd = createWindow(360, 260);
    HWND edit = addControl(hwnd, L"EDIT", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 20, 40, 120, 24, L"abc");
    HWND scrolled = addControl(hwnd, L"EDIT", ES_MULTILINE | WS_VSCROLL, WS_EX_CLIENTEDGE, 20, 80, 120, 60);
    HWND list = addControl(hwnd, L"COMBOBOX", CBS_DROPDOWNLIST, 0, 160, 40, 150, 200);
    HWND combo = addControl(hwnd, L"COMBOBOX", CBS_DROPDOWN, 0, 160, 80, 150, 200);
    HWND box = addControl(hwnd, L"LISTBOX", LBS_NOTIFY | WS_VSCROLL, WS_EX_CLIENTEDGE, 160, 120, 150, 80);
    // This count is taken before attaching, so after destruction the test can check that every
    // veil made for these controls was released.
    const size_t veilsBeforeAttach = engine_->veiledControls();
    for (HWND c : {list, combo}) SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"项目"));
    SendMessageW(list, CB_SETCURSEL, 0, 0);
    for (int n = 0; n < 12; ++n) SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"行"));
    attach(hwnd);
    const HWND controls[] = {edit, scrolled, list, combo, box};
    auto cycle = [&](int n) {
        HWND c = controls[n % 5];
        // Control n % 5 gets action (n / 5) % 3. Cycles 0–4 hover each control, 5–9 redraw each,
        // and 10–14 press the down arrow on each. The pattern repeats every 15 cycles.
        switch ((n / 5) % 3) {
        case 0:
            SendMessageW(c, WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
            SendMessageW(c, WM_MOUSELEAVE, 0, 0);
            break;
        case 1:
            RedrawWindow(c, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
            break;
        default:
            SendMessageW(c, WM_KEYDOWN, VK_DOWN, 1);
            SendMessageW(c, WM_KEYUP, VK_DOWN, 0xC0000001);
            pumpMessages();
            break;
        }
    };
    // Thirty warm-up cycles run every control and action pair twice before the baselines are
    // taken. Objects made once and then kept do not count as leaks.
    for (int n = 0; n < 30; ++n) cycle(n);  // the pictures kept for the whole run are loaded
    const skin::LiveObjects before = skin::liveObjects();
    const DWORD gdiBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const size_t veils = engine_->veiledControls();
    for (int n = 0; n < 10000; ++n) cycle(n);
    const skin::LiveObjects after = skin::liveObjects();
    EXPECT_EQ(after.gdiplus, before.gdiplus);
    EXPECT_EQ(after.gdi, before.gdi);
    EXPECT_EQ(after.dcs, before.dcs);
    // The count of captured backgrounds must be 0 after the run.
    EXPECT_EQ(skin::capturedBackgrounds(), 0);
    EXPECT_EQ(engine_->veiledControls(), veils) << "one brush per control, replaced, never piled up";
    const DWORD gdiAfter = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    // GetGuiResources returns 0 on failure, so the system-wide check is skipped then. A drift of
    // up to 4 objects is allowed there, while the skin's own counts must match exactly.
    if (gdiBefore != 0) {
        EXPECT_LE(gdiAfter, gdiBefore + 4) << "the system's own count";
    }
    // Destroying the window gives the veils back.
    DestroyWindow(hwnd);
    pumpMessages();
    EXPECT_EQ(engine_->veiledControls(), veilsBeforeAttach);
}

}  // namespace
