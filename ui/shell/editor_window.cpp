/*
 * Builds the main editor window from the layout's list of controls. One child window is created
 * per layout control, except timers and file dialogs, which have no window. Names and handles are
 * mapped both ways. Platform notifications and events reported by subclassed controls go through
 * dispatch to the binding handlers. Each event other than a tick queues at most one form-check
 * message, which refreshes the file state, the preview and the field warnings once per burst of
 * events. The window also moves the same controls to a new DPI, gives focus back to the last
 * focused control on activation and answers colour requests for its controls.
 */
#include "ui/shell/editor_window.h"

#include <commctrl.h>

#include <algorithm>
#include <new>

#include "layout/control_names.h"
#include "res/resource_ids.h"
#include "skin/window_dpi.h"
#include "ui/files/item_files.h"
#include "ui/form/field_warnings.h"
#include "ui/form/input_modes.h"
#include "ui/kit/form_controls.h"
#include "ui/kit/information_box.h"
#include "ui/kit/win_text.h"
#include "ui/preview/item_preview.h"
#include "ui/shell/dpi_change.h"
#include "ui/shell/event_wiring.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/main_window_skin.h"
#include "ui/shell/startup_trace.h"
#include "ui/shell/static_controls.h"

namespace ui {

namespace {

// Each control's id is this plus its index in the layout list, counting the windowless entries as
// well. For example, the control at index 2 gets id 1002.
constexpr int kFirstControlId = 1000;
// Popup menu items take consecutive ids from here, one per popup menu in layout order, and
// onCommand maps an id back by subtracting this value.
constexpr UINT kFirstMenuItemId = 0xE100;
// Id of the timer whose ticks are dispatched as Tick events of the size guard clock.
constexpr UINT_PTR kSizeGuardTimer = 1;
// Posted after control events: one comparison of the form with the file per burst.
constexpr UINT kCheckFormMessage = WM_APP + 0x11;

// Splits a 0xRRGGBB value into its channels. For example, 0x336699 becomes RGB(0x33, 0x66, 0x99).
COLORREF toColorRef(std::uint32_t rrggbb) { return RGB((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF); }

// These are layout units, scaled to the window DPI with atDpi in windowBox.
constexpr int kMinimumDroppedListHeight = 160;
constexpr int kDroppedListBorder = 8;

// Bindings of context menu items use the menu title as their control name, so such names are
// recognised here.
bool isPopupMenuTitle(std::string_view name) {
    const auto menus = editor::popupMenus();
    return std::any_of(menus.begin(), menus.end(),
                       [name](const editor::PopupMenu& menu) { return menu.title == name; });
}

bool isCombo(editor::ControlKind kind) {
    return kind == editor::ControlKind::ComboEditable || kind == editor::ControlKind::ComboList;
}

struct WindowClassAndStyle {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

// Timer and FileDialog give a null class; build skips those kinds, and createControl treats a null
// class as failure.
WindowClassAndStyle classAndStyle(const editor::Control& spec) {
    using editor::ControlKind;
    switch (spec.kind) {
    case ControlKind::Edit: {
        DWORD style = WS_TABSTOP;
        // Multi-line edits scroll vertically as the user types. Horizontal auto-scroll is added
        // only when the text is not wrapped.
        if (spec.editStyle & editor::kMultiLine) {
            style |= ES_MULTILINE | ES_AUTOVSCROLL;
            if (!(spec.editStyle & editor::kWrap)) style |= ES_AUTOHSCROLL;
            if (spec.editStyle & editor::kVScroll) style |= WS_VSCROLL;
            if (spec.editStyle & editor::kHScroll) style |= WS_HSCROLL;
            if (spec.editStyle & editor::kWantReturn) style |= ES_WANTRETURN;
        } else {
            // A single-line edit scrolls horizontally so that text longer than the box can still
            // be typed.
            style |= ES_AUTOHSCROLL;
        }
        return {L"EDIT", style, WS_EX_CLIENTEDGE};
    }
    case ControlKind::Button:
        return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case ControlKind::CheckBox:
        return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case ControlKind::Radio:
        return {L"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, 0};
    case ControlKind::ComboEditable:
        // CBS_NOINTEGRALHEIGHT keeps the dropped list at the height windowBox gives it, instead of
        // a whole number of items.
        return {L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP, 0};
    case ControlKind::ComboList:
        return {L"COMBOBOX", CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP, 0};
    case ControlKind::ListBox:
        return {L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::GroupBox:
        return {L"BUTTON", BS_GROUPBOX, 0};
    case ControlKind::Label:
        // Transparent: painted after the siblings beneath it, over their pixels.
        return {kLabelClass, 0, WS_EX_TRANSPARENT};
    case ControlKind::PictureBox:
        return {kPictureClass, 0, 0};
    case ControlKind::WebView:
        // A plain static window acts as the host into which WebView puts the browser.
        return {L"STATIC", 0, 0};
    case ControlKind::Timer:
    case ControlKind::FileDialog:
        break;
    }
    return {nullptr, 0, 0};
}

bool registerMainClass(HINSTANCE instance, WNDPROC proc) {
    WNDCLASSEXW wc{sizeof(wc)};
    // CS_DBLCLKS makes the window receive double-click messages.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    // The icon's own 48 x 48 image, not one scaled to the system's icon size.
    wc.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, 48, 48, LR_SHARED));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, 16, 16, LR_SHARED));
    // The COLOR_BTNFACE + 1 form is a system colour index that FillRect accepts as a brush, as in
    // the group box erase.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kEditorWindowClass;
    return registerClassOnce(wc);
}

}  // namespace

// The white brush is the one onControlColour returns for edits and list boxes.
EditorWindow::EditorWindow(HINSTANCE instance, const Options& options)
    : instance_(instance), options_(options), editBackground_(CreateSolidBrush(RGB(255, 255, 255))) {}

// Returns null when class registration, window creation or any control fails. In the last two
// cases, destroying the unique_ptr destroys the half-built window. hwnd_ is set during WM_NCCREATE
// inside CreateWindowExW, so build can use it.
std::unique_ptr<EditorWindow> EditorWindow::create(HINSTANCE instance, const Options& options) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    if (!registerMainClass(instance, windowProc) || !registerStaticControlClasses(instance)) return nullptr;
    std::unique_ptr<EditorWindow> window(new EditorWindow(instance, options));
    // No caption of the platform's own: the title is a label of the layout,
    // the client area spans the whole window, and the skin draws the frame.
    const editor::Box place = editor::windowBoxAtDpi(skin::systemDpi());
    HWND hwnd = CreateWindowExW(0, kEditorWindowClass, L"",
                                WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPSIBLINGS, place.left,
                                place.top, place.width, place.height, nullptr, nullptr, instance, window.get());
    startupMark("main window created");
    if (!hwnd || !window->build()) return nullptr;
    startupMark("controls created");
    onMainWindowCreated(*window);
    startupMark("skinned");
    startItemFiles(*window, options.userFolder);
    // Painted here, before the message loop: painted from the loop, the
    // transparent labels would be drawn in another order over the controls
    // they overlap.
    if (options.show) {
        ShowWindow(hwnd, SW_SHOW);
        startupMark("window shown (surface composed)");
        UpdateWindow(hwnd);
        startupMark("first paint done");
        restoreItemPreview(*window);
    }
    startupMark("shown");
    return window;
}

EditorWindow::~EditorWindow() {
    webView_.reset();  // the browser lets go of its host window first
    if (hwnd_ && IsWindow(hwnd_)) {
        // Clearing quitOnClose keeps WM_DESTROY from posting WM_QUIT when the window is destroyed
        // by its owner and not closed by the user.
        options_.quitOnClose = false;
        DestroyWindow(hwnd_);
    }
    // The popup menus are never attached to a window, so they are destroyed here.
    for (auto& [title, menu] : menus_) DestroyMenu(menu);
}

bool EditorWindow::build() {
    // The screen the window came up on may have another DPI than the system's.
    dpi_ = skin::windowDpi(hwnd_);
    // The recorded DPI is what followDpiChange later uses as the DPI the controls were laid out
    // at.
    skin::recordLayoutDpi(hwnd_, dpi_);
    if (dpi_ != skin::systemDpi()) {
        const editor::Box size = editor::windowBoxAtDpi(dpi_);
        // Only the size changes; the window keeps the position it was created at.
        SetWindowPos(hwnd_, nullptr, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const auto specs = editor::controls();
    for (size_t i = 0; i < specs.size(); ++i) {
        const editor::Control& spec = specs[i];
        // These kinds have no window; control() returns nullptr for their names.
        if (spec.kind == editor::ControlKind::Timer || spec.kind == editor::ControlKind::FileDialog) continue;
        HWND created = createControl(spec, kFirstControlId + static_cast<int>(i));
        // Any control that cannot be created fails the whole build.
        if (!created) return false;
        byName_.emplace(std::string(spec.name), created);
        byHandle_.emplace(created, &spec);
        configureControl(created, spec);
    }
    // OutputBox calls this callback when it decides the output has changed, and the callback
    // dispatches ContentChanged under the output box's name.
    output_ = std::make_unique<OutputBox>(control(editor::kOutputBox), [this] {
        dispatch({EventKind::ContentChanged, editor::kOutputBox});
    });
    itemFiles_ = std::make_unique<ItemFileSession>();
    createPopupMenus();
    installEventReporters();
    // Ticks of this timer are dispatched as Tick events, which do not queue a form check.
    SetTimer(hwnd_, kSizeGuardTimer, editor::kSizeGuardIntervalMs, nullptr);
    setMessageOwner(hwnd_);
    return true;
}

HWND EditorWindow::createControl(const editor::Control& spec, int id) {
    const auto [className, kindStyle, exStyle] = classAndStyle(spec);
    if (!className) return nullptr;
    // A parent is looked up in byName_, so it must come before its children in layout order;
    // otherwise creation fails.
    HWND parent = spec.parent.empty() ? hwnd_ : control(spec.parent);
    if (!parent) return nullptr;
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | kindStyle;
    // A hidden combo box ignores a new item height: it is hidden only once
    // configured (see configureControl).
    if (spec.visible || isCombo(spec.kind)) style |= WS_VISIBLE;
    if (!spec.enabled) style |= WS_DISABLED;
    // For combo boxes, this height includes the dropped list.
    const editor::Box box = windowBox(spec);
    // Child windows are linked below their earlier siblings, so creating in
    // layout order stacks the first control on top.
    return CreateWindowExW(exStyle, className, wide(spec.text).c_str(), style, box.left, box.top, box.width, box.height,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
}

// The control's window rectangle at the window's DPI. A combo box's window
// height includes its dropped list; the margin covers the list's own border.
editor::Box EditorWindow::windowBox(const editor::Control& spec) const {
    editor::Box box = editor::boxAtDpi(spec, dpi_);
    // The extra height is the minimum dropped list plus its border, scaled to the window DPI.
    if (isCombo(spec.kind)) box.height += editor::atDpi(kMinimumDroppedListHeight + kDroppedListBorder, dpi_);
    return box;
}

// The closed combo box keeps the layout's height whatever the font.
void EditorWindow::fitComboHeight(HWND hwnd, const editor::Control& spec) const {
    RECT rc;
    GetWindowRect(hwnd, &rc);
    // A wParam of -1 asks for the height of the selection field, not of the list items.
    const auto itemHeight = static_cast<int>(SendMessageW(hwnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    // The field grows by whatever the window falls short of the layout height. For example, a
    // field of 18, a layout height of 24 and a window of 22 give 20. When the result is 0 or less,
    // nothing is set.
    const int wanted = itemHeight + editor::boxAtDpi(spec, dpi_).height - (rc.bottom - rc.top);
    if (wanted > 0) SendMessageW(hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), wanted);
}

void EditorWindow::configureControl(HWND hwnd, const editor::Control& spec) {
    using editor::ControlKind;
    // The font comes from fonts_ for the control's font and the window DPI. FALSE means the
    // control is not redrawn now.
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.get(spec.font, dpi_)), FALSE);
    for (std::string_view item : spec.items) {
        // Items go into a list box or into a combo box, depending on the kind.
        const UINT add = spec.kind == ControlKind::ListBox ? LB_ADDSTRING : CB_ADDSTRING;
        SendMessageW(hwnd, add, 0, reinterpret_cast<LPARAM>(wide(item).c_str()));
    }
    switch (spec.kind) {
    case ControlKind::Edit:
        SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);  // no 32K limit on any field
        // The layout's input mode is applied to each edit.
        applyInputMode(hwnd, spec.inputMode);
        break;
    case ControlKind::CheckBox:
    case ControlKind::Radio:
        SendMessageW(hwnd, BM_SETCHECK, spec.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case ControlKind::ComboEditable:
    case ControlKind::ComboList: {
        // The order matters: the field height is fitted, then the dropped width, and only then is
        // a hidden combo hidden.
        fitComboHeight(hwnd, spec);
        fitDroppedWidthWhenNeeded(hwnd);
        if (!spec.visible) ShowWindow(hwnd, SW_HIDE);
        break;
    }
    case ControlKind::Label:
        setLabelColour(hwnd, toColorRef(spec.textColour));
        break;
    case ControlKind::PictureBox:
        // Any picture other than Tutorial shows the colour chart.
        setPictureResource(hwnd, spec.picture == editor::Picture::Tutorial ? IDR_TUTORIAL_PNG : IDR_COLOUR_CHART_JPG);
        break;
    case ControlKind::GroupBox:
        forwardChildNotifications(hwnd);
        break;
    default:
        break;
    }
}

void EditorWindow::installEventReporters() {
    // For bindings of other kinds, all three flags are false, so reportControlEvents installs
    // nothing for them.
    for (const Binding& binding : bindings()) {
        if (isPopupMenuTitle(binding.control)) continue;  // a context menu's item, not a control
        HWND target = control(binding.control);
        // Bindings of windowless controls such as the timer have no window to subclass.
        if (!target) continue;
        reportControlEvents(target, binding.kind == EventKind::LeftPressed, binding.kind == EventKind::RightPressed,
                            binding.kind == EventKind::KeyDown);
    }
}

void EditorWindow::createPopupMenus() {
    // The item id follows the menu's index in editor::popupMenus, matching the range check in
    // onCommand.
    UINT id = kFirstMenuItemId;
    for (const editor::PopupMenu& menu : editor::popupMenus()) {
        HMENU popup = CreatePopupMenu();
        AppendMenuW(popup, MF_STRING, id++, wide(menu.item).c_str());
        menus_.emplace_back(menu.title, popup);
    }
}

ItemPreview& EditorWindow::preview() {
    // The preview is created on first use. The form check refreshes it only once it exists.
    if (!preview_) preview_ = std::make_unique<ItemPreview>(*this);
    return *preview_;
}

FieldWarnings& EditorWindow::fieldWarnings() {
    if (!fieldWarnings_) fieldWarnings_ = std::make_unique<FieldWarnings>(*this);
    return *fieldWarnings_;
}

WebView& EditorWindow::webView() {
    // The web view is created on first use and is released first in the destructor.
    if (!webView_) webView_ = std::make_unique<WebView>(control(editor::kWebView));
    return *webView_;
}

HWND EditorWindow::control(std::string_view name) const {
    auto found = byName_.find(name);
    // Found names return their window. An unknown name throws inside controlNamed; a windowless
    // name returns nullptr.
    if (found != byName_.end()) return found->second;
    editor::controlNamed(name);  // throws for a name the layout does not have
    return nullptr;              // the timer and the file dialog have no window
}

std::string_view EditorWindow::nameOf(HWND hwnd) const {
    auto found = byHandle_.find(hwnd);
    // Handles that were not created from the layout give an empty name, and onControlEvent drops
    // their events.
    return found == byHandle_.end() ? std::string_view() : found->second->name;
}

HMENU EditorWindow::popupMenu(std::string_view title) const {
    for (const auto& [menuTitle, menu] : menus_) {
        // A linear search by title; an unknown title gives nullptr.
        if (menuTitle == title) return menu;
    }
    return nullptr;
}

std::string EditorWindow::text(std::string_view name) const {
    HWND hwnd = control(name);
    // A windowless control reads as empty text.
    return hwnd ? windowText(hwnd) : std::string();
}

bool EditorWindow::isChecked(std::string_view name) const {
    HWND hwnd = control(name);
    return hwnd && SendMessageW(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int EditorWindow::selection(std::string_view name) const {
    HWND hwnd = control(name);
    // CB_GETCURSEL gives CB_ERR, which is -1, when nothing is selected; -1 is also returned for a
    // windowless control.
    return hwnd ? static_cast<int>(SendMessageW(hwnd, CB_GETCURSEL, 0, 0)) : -1;
}

std::string EditorWindow::selectedItemText(std::string_view name) const {
    HWND hwnd = control(name);
    const int index = selection(name);
    if (!hwnd || index < 0) return {};
    const auto length = SendMessageW(hwnd, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR) return {};
    // The buffer is one longer for the terminating null, then shrunk to the count that
    // CB_GETLBTEXT copied.
    std::wstring item(static_cast<size_t>(length) + 1, L'\0');
    item.resize(static_cast<size_t>(SendMessageW(hwnd, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(item.data()))));
    return utf8(item);
}

std::vector<std::string> EditorWindow::listItems(std::string_view name) const {
    std::vector<std::string> items;
    HWND hwnd = control(name);
    if (!hwnd) return items;
    const auto count = SendMessageW(hwnd, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const auto length = SendMessageW(hwnd, LB_GETTEXTLEN, i, 0);
        // Items that fail to report a length are skipped, so the result can be shorter than the
        // list.
        if (length == LB_ERR) continue;
        std::wstring item(static_cast<size_t>(length) + 1, L'\0');
        item.resize(static_cast<size_t>(SendMessageW(hwnd, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
        items.push_back(utf8(item));
    }
    return items;
}

void EditorWindow::dispatch(const ControlEvent& event) {
    // Events that arrive while events are held are dropped, not queued.
    if (eventsHeld_) return;
    if (const Binding* binding = findBinding(event.control, event.kind)) binding->handler(*this, event);
    // Ticks are excluded, so the timer alone never queues a form check.
    if (event.kind != EventKind::Tick) watchForFormChanges();
}

void EditorWindow::watchForFormChanges() {
    if (formCheckPosted_ || !hwnd_) return;
    // The flag stays set while one check is queued, so a burst of events posts a single message.
    // If posting fails, the next event tries again.
    formCheckPosted_ = PostMessageW(hwnd_, kCheckFormMessage, 0, 0) != FALSE;
}

LRESULT CALLBACK EditorWindow::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before WM_NCCREATE find no object and go to DefWindowProcW.
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<EditorWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<EditorWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // WM_NCDESTROY is the window's last message: the object is unlinked so that no later call
    // reaches it, and the DPI record is cleared.
    if (msg == WM_NCDESTROY) {
        if (messageOwner() == hwnd) setMessageOwner(nullptr);
        skin::recordLayoutDpi(hwnd, 0);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    // Memory running out in one event (a form of millions of lines) ends
    // that event, not the program: the form stays, to be saved.
    try {
        return self->handleMessage(msg, wParam, lParam);
    } catch (const std::bad_alloc&) {
        showWarning("内存不足，这次操作没有完成。");
        return 0;
    }
}

LRESULT EditorWindow::handleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        onCommand(wParam, lParam);
        return 0;
    case kControlEventMessage:
        // wParam points at an event that lives on the reporting control's stack and stays valid
        // only during this call.
        onControlEvent(*reinterpret_cast<const ControlEvent*>(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return onControlColour(msg, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DPICHANGED:
        // The relayout ignores the old DPI: placeControlsAtDpi recomputes every box from the
        // layout at the new one.
        followDpiChange(hwnd_, wParam, lParam, [this](int, int to) { placeControlsAtDpi(to); });
        return 0;
    case WM_TIMER:
        if (wParam == kSizeGuardTimer) dispatch({EventKind::Tick, editor::kSizeGuardClock});
        return 0;
    case kCheckFormMessage:
        // The flag is cleared first, so events raised during the check can queue the next check.
        formCheckPosted_ = false;
        showFileState(*this);
        if (preview_) preview_->refresh();
        // The field warnings are created on the first check if no earlier call created them.
        fieldWarnings().update();
        return 0;
    case WM_ACTIVATE:
        // Returning 0 only when focus was restored keeps DefWindowProcW from moving the focus
        // afterwards.
        if (onActivate(LOWORD(wParam) != WA_INACTIVE)) return 0;
        break;
    case WM_DROPFILES:
        onFilesDropped(*this, reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_CLOSE:
        keepRecoveryFile(*this);
        // Falling through to DefWindowProcW destroys the window once the recovery file is kept.
        break;
    case WM_ENDSESSION:
        // A nonzero wParam means the session really is ending.
        if (wParam) keepRecoveryFile(*this);
        return 0;
    case WM_DESTROY:
        KillTimer(hwnd_, kSizeGuardTimer);
        if (options_.quitOnClose) PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

// Moved to a screen of another DPI (ui/shell/dpi_change.h): the controls are laid
// out again at the new DPI, with fonts of the new size. They stay the same
// windows, so their text, caret, selection, scroll position and the output's
// history stay as they were.
void EditorWindow::placeControlsAtDpi(int dpi) {
    // dpi_ is set first because windowBox, fitComboHeight and the font lookup all read it.
    dpi_ = dpi;
    for (const auto& [control, spec] : byHandle_) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.get(spec->font, dpi_)), FALSE);
        const editor::Box box = windowBox(*spec);
        SetWindowPos(control, nullptr, box.left, box.top, box.width, box.height,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        if (isCombo(spec->kind)) fitComboHeight(control, *spec);
    }
    showFileState(*this);  // the title label fits its text at the new size
}

// The keyboard goes back to the control that had it when the window is
// activated again (after a message box, a dialog or another program).
bool EditorWindow::onActivate(bool active) {
    if (!active) {
        HWND focus = GetFocus();
        // Only focus held by one of this window's children is remembered.
        if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
        return false;
    }
    // Focus is not restored when the remembered control is gone, belongs elsewhere, is hidden or
    // disabled, or when the window is minimised.
    if (!lastFocus_ || !IsWindow(lastFocus_) || !IsChild(hwnd_, lastFocus_) || !IsWindowVisible(lastFocus_) ||
        !IsWindowEnabled(lastFocus_) || IsIconic(hwnd_)) {
        return false;
    }
    SetFocus(lastFocus_);
    return true;
}

EditorWindow* EditorWindow::fromHandle(HWND hwnd) {
    wchar_t className[64] = {};
    // The class name is checked before GWLP_USERDATA is read, so a window of any other class gives
    // nullptr.
    if (!hwnd || !GetClassNameW(hwnd, className, 64) || std::wstring_view(className) != kEditorWindowClass) {
        return nullptr;
    }
    return reinterpret_cast<EditorWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void EditorWindow::onCommand(WPARAM wParam, LPARAM lParam) {
    const WORD code = HIWORD(wParam);
    auto* source = reinterpret_cast<HWND>(lParam);
    // A null lParam marks a menu or accelerator command. The main menu gets the first chance;
    // then, for example, id 0xE101 with code 0 dispatches the title of menus_[1].
    if (!source) {
        const UINT id = LOWORD(wParam);
        if (runMainMenuItem(*this, id)) return;
        if (code == 0 && id >= kFirstMenuItemId && id < kFirstMenuItemId + menus_.size()) {
            dispatch({EventKind::MenuItemChosen, menus_[id - kFirstMenuItemId].first});
        }
        return;
    }
    auto found = byHandle_.find(source);
    // Commands from windows that were not created from the layout are ignored.
    if (found == byHandle_.end()) return;
    const editor::Control& spec = *found->second;
    switch (spec.kind) {
    case editor::ControlKind::Edit:
        if (code != EN_CHANGE) return;
        // Changes to the output edit go to OutputBox, which dispatches through the callback set in
        // build.
        if (source == output_->hwnd()) {
            output_->onPlatformChange();
        } else {
            dispatch({EventKind::ContentChanged, spec.name});
        }
        return;
    case editor::ControlKind::Button:
    case editor::ControlKind::CheckBox:
    case editor::ControlKind::Radio:
        if (code == BN_CLICKED) dispatch({EventKind::Click, spec.name});
        return;
    case editor::ControlKind::ComboEditable:
    case editor::ControlKind::ComboList:
        // The dropped width is fitted on CBN_DROPDOWN, before the list opens.
        if (code == CBN_DROPDOWN) fitDroppedWidthBeforeDrop(source);
        if (code == CBN_SELCHANGE) dispatch({EventKind::SelectionChanged, spec.name});
        return;
    default:
        return;
    }
}

void EditorWindow::onControlEvent(const ControlEvent& reported, HWND source) {
    const std::string_view name = nameOf(source);
    // Events from controls with no layout name are dropped.
    if (name.empty()) return;
    ControlEvent event = reported;
    event.control = name;
    dispatch(event);
}

LRESULT EditorWindow::onControlColour(UINT msg, HDC dc, HWND source) {
    auto found = byHandle_.find(source);
    // The edit part of a combo box asks on behalf of the combo box.
    if (found == byHandle_.end()) found = byHandle_.find(GetParent(source));
    // Controls not found directly or through their parent get black text.
    const COLORREF colour = found == byHandle_.end() ? RGB(0, 0, 0) : toColorRef(found->second->textColour);
    SetTextColor(dc, colour);
    // Edits and list boxes get a white background with the window's brush; all other controls get
    // the button face colour.
    if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX) {
        SetBkColor(dc, RGB(255, 255, 255));
        return reinterpret_cast<LRESULT>(editBackground_.get());
    }
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace ui
