#include "ui/preview/item_preview.h"

#include <algorithm>

#include "editor/format_codes.h"
#include "layout/control_names.h"
#include "skin/skin_engine.h"
#include "skin/window_dpi.h"
#include "ui/kit/form_controls.h"
#include "ui/kit/subclass.h"
#include "ui/shell/dpi_change.h"
#include "ui/shell/editor_window.h"
#include "ui/shell/main_window_skin.h"
#include "ui/shell/user_settings.h"

namespace ui {

namespace {

constexpr wchar_t kTitle[] = L"物品预览";
constexpr int kCaptionHeight = 25;
constexpr int kSideMargin = 6;  // the canvas inside the skin's frame
constexpr int kBottomMargin = 6;
// Of the main window's height, this much stays beside the preview when the
// user drags it up or down.
constexpr int kKeptBeside = 40;

bool registerPreviewClass(HINSTANCE instance, WNDPROC proc) {
    WNDCLASSEXW wc{sizeof(wc)};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kItemPreviewClass;
    return registerClassOnce(wc);
}

RECT workAreaOf(HWND hwnd) {
    MONITORINFO monitor{sizeof(monitor)};
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

// Above the main window, whatever brought that to the top.
void raise(HWND preview) {
    SetWindowPos(preview, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// The main window moves, changes its size or comes to the top: the preview goes with it.
LRESULT followOwner(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, WNDPROC previous, std::uintptr_t data) {
    const LRESULT result = CallWindowProcW(previous, hwnd, msg, wParam, lParam);
    if (msg == WM_WINDOWPOSCHANGED) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        auto* preview = reinterpret_cast<ItemPreview*>(data);
        if (!preview || !preview->visible()) return result;
        if (~pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) preview->dock();
        if (~pos->flags & SWP_NOZORDER) raise(preview->hwnd());
    }
    return result;
}

}  // namespace

ItemPreview::ItemPreview(EditorWindow& owner) : owner_(owner) {}

ItemPreview::~ItemPreview() {
    if (owner_.hwnd()) subclassWindow<followOwner>(owner_.hwnd(), 0);
    canvas_.reset();
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

bool ItemPreview::create() {
    if (hwnd_) return true;
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner_.hwnd(), GWLP_HINSTANCE));
    if (!registerPreviewClass(instance, windowProc)) return false;
    // A tool window of its own: no taskbar button, owned by the main window
    // (above it, minimised and closed with it), its frame drawn by the skin.
    hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, kItemPreviewClass, kTitle, WS_POPUP | WS_SYSMENU | WS_CLIPCHILDREN, 0, 0,
                            240, 120, owner_.hwnd(), nullptr, instance, this);
    if (!hwnd_) return false;
    // Opened on the main window's screen, at its DPI.
    skin::recordLayoutDpi(hwnd_, skin::windowDpi(owner_.hwnd()));
    if (skin::SkinEngine* engine = skin::SkinEngine::current()) {
        skin::AttachOptions options;
        options.resizable = false;
        engine->AttachWindow(hwnd_, kCaptionHeight, options);
        styleTitleAsMainWindows(hwnd_);
    }
    canvas_ = std::make_unique<PreviewCanvas>(hwnd_, skin::scaledFor(hwnd_, kSideMargin),
                                              skin::scaledFor(hwnd_, kCaptionHeight));
    fitToCanvas();  // later only a canvas that changes its size resizes the window
    subclassWindow<followOwner>(owner_.hwnd(), reinterpret_cast<std::uintptr_t>(this));
    return true;
}

void ItemPreview::show(bool visible) {
    PreviewPlace& place = owner_.itemFiles().preview;
    if (visible && create()) {
        // Its size and place first: the skin frames the window at the size it is shown with.
        layOut();
        dock();
        ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
        raise(hwnd_);
        canvas_->setAnimated(true);
    } else if (hwnd_) {
        canvas_->setAnimated(false);
        ShowWindow(hwnd_, SW_HIDE);
    }
    if (place.visible != visible) {
        place.visible = visible;
        saveUserSettings(owner_.itemFiles());
    }
}

void ItemPreview::refresh() {
    if (visible()) layOut();
}

void ItemPreview::layOut() {
    if (!canvas_) return;
    const std::vector<std::string> texts = editor::tooltipLines(
        owner_.text(editor::kDisplayNameBox), owner_.text(editor::kTypeBox), owner_.text(editor::kHandBox),
        owner_.text(editor::kLoreBox), owner_.text(editor::kDescriptionBox));
    // A third of the monitor's width leaves room beside the main window on
    // wide monitors; lines wider than that wrap.
    const RECT work = workAreaOf(owner_.hwnd());
    const SIZE largest{(work.right - work.left) / 3 - 2 * skin::scaledFor(hwnd_, kSideMargin),
                       work.bottom - work.top - skin::scaledFor(hwnd_, kCaptionHeight + kBottomMargin)};
    if (canvas_->setTexts(texts, largest)) fitToCanvas();
}

// It grows or shrinks from where it stands instead of docking anew (which
// could make it jump to another side as its size crosses what fits there):
// the edge beside the main window stays, its top stays, and it stays inside
// the work area.
void ItemPreview::fitToCanvas() {
    const SIZE canvas = canvas_->size();
    const int width = canvas.cx + 2 * skin::scaledFor(hwnd_, kSideMargin);
    const int height = skin::scaledFor(hwnd_, kCaptionHeight + kBottomMargin) + canvas.cy;
    RECT main, own;
    GetWindowRect(owner_.hwnd(), &main);
    GetWindowRect(hwnd_, &own);
    const RECT work = workAreaOf(owner_.hwnd());
    const int x = own.right == main.left ? own.right - width : own.left;
    SetWindowPos(hwnd_, nullptr, std::clamp<int>(x, work.left, std::max<int>(work.left, work.right - width)),
                 std::clamp<int>(own.top, work.top, std::max<int>(work.top, work.bottom - height)), width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The frame is drawn anew at the new size: none of the old one's pixels are kept.
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

void ItemPreview::dock() {
    if (!hwnd_ || docking_) return;
    const PreviewPlace& place = owner_.itemFiles().preview;
    RECT main, own;
    GetWindowRect(owner_.hwnd(), &main);
    GetWindowRect(hwnd_, &own);
    const int width = own.right - own.left, height = own.bottom - own.top;
    const RECT work = workAreaOf(owner_.hwnd());
    const bool rightFits = main.right + width <= work.right;
    const bool leftFits = main.left - width >= work.left;
    // Its own side where that has room, else the other side, else below the
    // main window; with room nowhere, its own side, over the main window.
    const bool ownSideFits = place.left ? leftFits : rightFits;
    const bool otherSideFits = place.left ? rightFits : leftFits;
    const bool below = !ownSideFits && !otherSideFits && main.bottom + height <= work.bottom;
    const bool left = !ownSideFits && otherSideFits ? !place.left : place.left;
    int x = below ? main.left : left ? main.left - width : main.right;
    int y = below ? main.bottom : main.top + place.top;
    x = std::clamp<int>(x, work.left, std::max<int>(work.left, work.right - width));
    y = std::clamp<int>(y, work.top, std::max<int>(work.top, work.bottom - height));
    if (x == own.left && y == own.top) return;
    docking_ = true;
    SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    docking_ = false;
}

void ItemPreview::onMovedByUser() {
    // Dropped somewhere: it docks again on the nearer side, at that height.
    RECT main, own;
    GetWindowRect(owner_.hwnd(), &main);
    GetWindowRect(hwnd_, &own);
    PreviewPlace& place = owner_.itemFiles().preview;
    const PreviewPlace before = place;
    place.left = (own.left + own.right) < (main.left + main.right);
    place.top = std::clamp<int>(own.top - main.top, -(own.bottom - own.top) + kKeptBeside,
                                std::max<int>(0, main.bottom - main.top - kKeptBeside));
    dock();
    if (!(place == before)) saveUserSettings(owner_.itemFiles());
}

// Moved to a screen of another DPI (ui/shell/dpi_change.h): the canvas's pixel
// font is drawn at the new DPI's whole multiple, with its margins scaled;
// the window's size then follows the canvas, and it docks again.
void ItemPreview::moveCanvasToDpi() {
    canvas_->moveToDpi(skin::windowDpi(hwnd_), skin::scaledFor(hwnd_, kSideMargin),
                       skin::scaledFor(hwnd_, kCaptionHeight));
}

LRESULT CALLBACK ItemPreview::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<ItemPreview*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<ItemPreview*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        skin::recordLayoutDpi(hwnd, 0);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    return self->handleMessage(msg, wParam, lParam);
}

LRESULT ItemPreview::handleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CLOSE:
        show(false);  // the close button hides it; the main window's closing destroys it
        return 0;
    case WM_DPICHANGED:
        // Its size follows the canvas, drawn at the new DPI's whole multiple.
        if (canvas_ && followDpiChange(hwnd_, wParam, lParam, [this](int, int) { moveCanvasToDpi(); })) {
            layOut();
            dock();
        }
        return 0;
    case WM_EXITSIZEMOVE:
        onMovedByUser();
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;  // the focus stays in the form
    }
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

void toggleItemPreview(EditorWindow& window) { window.preview().show(!window.preview().visible()); }

void restoreItemPreview(EditorWindow& window) {
    if (window.itemFiles().preview.visible) window.preview().show(true);
}

bool isItemPreviewWindow(HWND hwnd) {
    wchar_t className[64] = {};
    GetClassNameW(hwnd, className, 64);
    return std::wstring_view(className) == kItemPreviewClass;
}

}  // namespace ui
