/*
 * Builds the small windows' pieces: a cached interface font per DPI, child controls scaled from
 * 96-DPI bounds, combo lists widened when first needed, and class registration. The combo width is
 * driven by a subclass whose data is a state. It reads wanted until the first CB_GETDROPPEDWIDTH
 * or CBN_DROPDOWN and measured after that, so the items are measured once.
 */
#include "ui/kit/form_controls.h"

#include <algorithm>
#include <map>
#include <string>

#include "res/resource_ids.h"
#include "skin/window_dpi.h"
#include "ui/kit/subclass.h"
#include "ui/kit/win_text.h"

namespace ui {

HFONT interfaceFont(int dpi) {
    // One font per DPI, created on first use and kept for the life of the process; a failed
    // creation stays null and is tried again on the next call.
    static std::map<int, HFONT> fonts;
    HFONT& font = fonts[dpi];
    if (!font) {
        // A negative height asks for the character height rather than the cell height.
        font = CreateFontW(-editor::atDpi(12, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           L"微软雅黑");
    }
    return font;
}

HWND addControl(HWND parent, const wchar_t* windowClass, std::string_view text, DWORD style, RECT bounds, int id,
                DWORD exStyle) {
    const int dpi = skin::windowDpi(parent);
    // The RECT's edges become a position and size. For example, bounds {10, 20, 110, 45} give left
    // 10, top 20, width 100 and height 25, which are then scaled to the parent's DPI.
    const editor::Box box = editor::boxAtDpi(
        editor::Box{bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top}, dpi);
    HWND hwnd = CreateWindowExW(exStyle, windowClass, wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, box.left,
                                box.top, box.width, box.height, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    // The font matches the control's DPI; FALSE skips the redraw.
    if (hwnd) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(interfaceFont(dpi)), FALSE);
    return hwnd;
}

namespace {

// The states of a combo box's dropped width, as its subclass's data.
constexpr std::uintptr_t kWidthWanted = 1, kWidthMeasured = 2;

void fitDroppedWidth(HWND combo);

LRESULT measureWhenAsked(HWND combo, UINT msg, WPARAM wParam, LPARAM lParam, WNDPROC previous,
                         std::uintptr_t state) {
    // Only a width query that arrives while the state is still wanted measures; the query then
    // reads the width just set.
    if (msg == CB_GETDROPPEDWIDTH && state == kWidthWanted) fitDroppedWidth(combo);
    return CallWindowProcW(previous, combo, msg, wParam, lParam);
}

void fitDroppedWidth(HWND combo) {
    // Marked measured before measuring, so later queries and drop-downs pass straight through.
    subclassWindow<measureWhenAsked>(combo, kWidthMeasured);
    const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    int widest = 0;
    HDC dc = GetDC(combo);
    // Measures with the combo's own font, and the old font is restored before the DC is released.
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(combo, WM_GETFONT, 0, 0)));
    for (LRESULT i = 0; i < count; ++i) {
        const auto length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        // Empty items and CB_ERR are skipped.
        if (length <= 0) continue;
        // One extra character for the terminator that CB_GETLBTEXT writes.
        std::wstring item(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
        SIZE size{};
        GetTextExtentPoint32W(dc, item.c_str(), static_cast<int>(length), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(dc, old);
    ReleaseDC(combo, dc);
    // The list's border, its items' margins and a vertical scroll bar.
    const int wanted = widest + 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL) + 8;
    RECT box;
    GetWindowRect(combo, &box);
    // Never narrower than the combo itself: in that example, a 200-pixel box keeps its width of
    // 200.
    SendMessageW(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(std::max<LONG>(wanted, box.right - box.left)), 0);
}

}  // namespace

void fitDroppedWidthWhenNeeded(HWND combo) { subclassWindow<measureWhenAsked>(combo, kWidthWanted); }

void fitDroppedWidthBeforeDrop(HWND combo) {
    if (subclassData<measureWhenAsked>(combo) == kWidthWanted) fitDroppedWidth(combo);
}

bool registerClassOnce(WNDCLASSEXW wc) {
    WNDCLASSEXW existing{sizeof(existing)};
    // A class that already exists counts as success and is left unchanged.
    if (GetClassInfoExW(wc.hInstance, wc.lpszClassName, &existing)) return true;
    // cbSize is set here, so callers need not fill it in.
    wc.cbSize = sizeof(wc);
    if (!wc.hCursor) wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    return RegisterClassExW(&wc) != 0;
}

bool registerWindowClass(const wchar_t* name, WNDPROC proc) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{sizeof(wc)};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    // COLOR_BTNFACE + 1 is the system-colour form of a class background brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_APP));
    wc.lpszClassName = name;
    return registerClassOnce(wc);
}

}  // namespace ui
