#include "ui/shell/tool_window.h"

#include <algorithm>
#include <map>

#include "skin/skin_engine.h"
#include "skin/window_dpi.h"
#include "ui/kit/form_controls.h"
#include "ui/kit/subclass.h"
#include "ui/kit/win_text.h"
#include "ui/shell/dpi_change.h"
#include "ui/shell/main_window_skin.h"

namespace ui {

namespace {

// The skin's caption is 25 pixels high and its frame a few pixels wide (at
// 96 DPI; the window's DPI scales them).
constexpr int kCaptionHeight = 25;
constexpr int kFrameMargin = 8;

struct ToolState {
    int defaultButton = IDOK;
    bool resizable = false;
    HWND lastFocus = nullptr;  // the control that had the keyboard when the window was deactivated
};

std::map<HWND, ToolState> tools;

bool keyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

bool hasClass(HWND hwnd, const wchar_t* name) {
    wchar_t className[32] = {};
    return hwnd && GetClassNameW(hwnd, className, 32) && lstrcmpiW(className, name) == 0;
}

bool isPushButton(HWND hwnd) {
    if (!hasClass(hwnd, L"Button")) return false;
    const LONG type = GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

// The combo box whose list is open, if the focus is in one: it keeps Enter and Esc.
bool inDroppedCombo(HWND focus) {
    for (HWND h = focus; h; h = GetParent(h)) {
        if (hasClass(h, L"ComboBox")) return SendMessageW(h, CB_GETDROPPEDSTATE, 0, 0) != 0;
    }
    return false;
}

void pressButton(HWND window, int id) {
    HWND button = GetDlgItem(window, id);
    if (button && !IsWindowEnabled(button)) return;
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void focusControl(HWND control) {
    SetFocus(control);
    if (hasClass(control, L"Edit") && !(GetWindowLongW(control, GWL_STYLE) & ES_MULTILINE)) {
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
}

// A child's rectangle in its window, as far as it reaches: a combo box's
// with its dropped list.
editor::Box childBox(HWND window, HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    if (hasClass(child, L"ComboBox")) {
        RECT dropped{};
        if (SendMessageW(child, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped))) {
            r.bottom = std::max(r.bottom, dropped.bottom);
        }
    }
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Moved to a screen of another DPI: every control is placed again from its
// 96-DPI figures (given back from where it lies) and gets the interface font
// of the new size; a window that lays itself out does so again in its
// WM_SIZE. The controls stay the same windows: text, caret and selection
// stay as they were.
// A control's box before its last move between DPIs: moved back to that DPI,
// and not placed otherwise since, it takes that box again exactly, where a
// second conversion through 96-DPI figures could lose a pixel to rounding.
struct DpiPlacement {
    HWND window = nullptr;
    int fromDpi = 0;
    editor::Box fromBox, placed;
};
std::map<HWND, DpiPlacement> dpiPlacements;

void placeControlsAtDpi(HWND window, int from, int to) {
    const HFONT oldFont = interfaceFont(from);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)) == oldFont) {
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(interfaceFont(to)), FALSE);
        }
        const editor::Box now = childBox(window, child);
        const auto kept = dpiPlacements.find(child);
        // A combo box answers its own height (the closed field's, set by its
        // font), so the height does not tell whether it was moved.
        const bool back = kept != dpiPlacements.end() && kept->second.fromDpi == to &&
                          kept->second.placed.left == now.left && kept->second.placed.top == now.top &&
                          kept->second.placed.width == now.width;
        const editor::Box box = back ? kept->second.fromBox : editor::boxMovedToDpi(now, from, to);
        dpiPlacements[child] = {window, from, now, box};
        SetWindowPos(child, nullptr, box.left, box.top, box.width, box.height,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
}

// Where the controls stand once the window has also laid itself out at its
// new size: a control found there at the next move has not been moved since.
void notePlacedAfterDpiChange(HWND window) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (const auto kept = dpiPlacements.find(child); kept != dpiPlacements.end()) {
            kept->second.placed = childBox(window, child);
        }
    }
}

// In front of each tool window's own procedure: the keyboard comes back to
// its control when the window is activated again, and the default button
// answers DM_GETDEFID.
LRESULT toolWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, WNDPROC previous, std::uintptr_t) {
    auto found = tools.find(hwnd);
    if (found != tools.end()) {
        ToolState& state = found->second;
        switch (msg) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(hwnd, focus)) state.lastFocus = focus;
            } else if (state.lastFocus && IsWindow(state.lastFocus) && IsChild(hwnd, state.lastFocus) &&
                       IsWindowVisible(state.lastFocus) && IsWindowEnabled(state.lastFocus)) {
                CallWindowProcW(previous, hwnd, msg, wParam, lParam);
                SetFocus(state.lastFocus);
                return 0;
            }
            break;
        case WM_DPICHANGED:
            if (followDpiChange(hwnd, wParam, lParam, [hwnd](int from, int to) { placeControlsAtDpi(hwnd, from, to); })) {
                notePlacedAfterDpiChange(hwnd);
            }
            return 0;
        case DM_GETDEFID:
            return state.defaultButton ? MAKELRESULT(state.defaultButton, DC_HASDEFID) : 0;
        case WM_NCDESTROY:
            skin::recordLayoutDpi(hwnd, 0);
            std::erase_if(dpiPlacements, [hwnd](const auto& entry) { return entry.second.window == hwnd; });
            tools.erase(found);
            break;
        }
    }
    return CallWindowProcW(previous, hwnd, msg, wParam, lParam);
}

// Centred over the owner, inside the work area of the owner's screen.
POINT centredOver(HWND owner, int width, int height) {
    RECT ownerRect{0, 0, width, height};
    if (owner) GetWindowRect(owner, &ownerRect);
    MONITORINFO monitor{sizeof(monitor)};
    GetMonitorInfoW(MonitorFromRect(&ownerRect, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    LONG x = (ownerRect.left + ownerRect.right - width) / 2;
    LONG y = (ownerRect.top + ownerRect.bottom - height) / 2;
    x = std::max(area.left, std::min(x, area.right - width));
    y = std::max(area.top, std::min(y, area.bottom - height));
    return {x, y};
}

}  // namespace

POINT contentOrigin() { return {kFrameMargin, kCaptionHeight + kFrameMargin / 2}; }

RECT contentRect(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const POINT origin = contentOrigin();
    const int margin = skin::scaledFor(window, kFrameMargin);
    return {skin::scaledFor(window, origin.x), skin::scaledFor(window, origin.y), client.right - margin,
            client.bottom - margin};
}

HWND createToolWindow(HWND owner, const ToolWindowSpec& spec) {
    const POINT origin = contentOrigin();
    // Opened on the owner's screen, at its DPI.
    const int dpi = owner ? skin::windowDpi(owner) : skin::systemDpi();
    const int width = editor::atDpi(spec.contentWidth + 2 * origin.x, dpi);
    const int height = editor::atDpi(spec.contentHeight + origin.y + kFrameMargin, dpi);
    const POINT at = centredOver(owner, width, height);
    // No caption of the platform's: the skin draws frame and caption in the
    // client area, as on the main window.
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, spec.className, wide(spec.title).c_str(),
                                  WS_POPUP | WS_SYSMENU | WS_CLIPCHILDREN, at.x, at.y, width, height, owner, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!window) return nullptr;
    skin::recordLayoutDpi(window, dpi);
    tools[window] = {spec.defaultButton, spec.resizable, nullptr};
    subclassWindow<toolWindowProc>(window);
    return window;
}

void showToolWindow(HWND window, HWND focus) {
    if (skin::SkinEngine* engine = skin::SkinEngine::current()) {
        skin::AttachOptions options;
        options.framed = true;
        auto found = tools.find(window);
        options.resizable = found != tools.end() && found->second.resizable;
        options.showTitle = true;
        engine->AttachWindow(window, kCaptionHeight, options);
        styleTitleAsMainWindows(window);
    }
    ShowWindow(window, SW_SHOWNORMAL);
    if (focus) focusControl(focus);
}

bool isToolWindow(HWND window) { return tools.count(window) != 0; }

bool translateToolWindowKeys(const MSG& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    HWND window = GetAncestor(msg.hwnd, GA_ROOT);
    auto found = tools.find(window);
    if (found == tools.end()) return false;
    HWND focus = GetFocus();
    if (keyDown(VK_MENU)) return false;
    switch (msg.wParam) {
    case VK_TAB:
        if (HWND next = GetNextDlgTabItem(window, focus, keyDown(VK_SHIFT))) focusControl(next);
        return true;
    case VK_ESCAPE:
        if (inDroppedCombo(focus)) return false;
        pressButton(window, IDCANCEL);
        return true;
    case VK_RETURN:
        if (inDroppedCombo(focus)) return false;
        if (isPushButton(focus)) {
            pressButton(window, GetDlgCtrlID(focus));
        } else if (found->second.defaultButton) {
            pressButton(window, found->second.defaultButton);
        }
        return true;
    }
    return false;
}

}  // namespace ui
