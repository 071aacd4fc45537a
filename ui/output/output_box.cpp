#include "ui/output/output_box.h"

#include <algorithm>

#include "output/changed_lines.h"
#include "ui/kit/win_text.h"

namespace ui {

class OutputBox::WriteScope {
public:
    explicit WriteScope(OutputBox& box) : box_(box), outer_(box.writing_) { box_.writing_ = true; }
    ~WriteScope() { box_.writing_ = outer_; }
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

private:
    OutputBox& box_;
    bool outer_;
};

OutputBox::OutputBox(HWND edit, std::function<void()> changed)
    : edit_(edit), changed_(std::move(changed)), shown_(windowTextW(edit)), text_(utf8(shown_)) {}

// Wine's edit box repaints itself at once on every write (tens of
// milliseconds for a full box) and ignores WM_SETREDRAW. Clearing the
// visible bit is what WM_SETREDRAW does on Windows: the write then only
// updates the text, and one deferred repaint of what changed follows.
// Nothing is hidden.
// The caret is hidden first (when the box has it): moved while the box is
// not visible, it could not take its picture away from the old place, which
// would stay on the screen.
class OutputBox::PaintingHeldBack {
public:
    explicit PaintingHeldBack(HWND edit)
        : edit_(edit), wasVisible_(GetWindowLongW(edit, GWL_STYLE) & WS_VISIBLE),
          caretHidden_(wasVisible_ && HideCaret(edit)) {
        GetClientRect(edit_, &dirty_);
        if (wasVisible_) SetWindowLongW(edit_, GWL_STYLE, GetWindowLongW(edit_, GWL_STYLE) & ~WS_VISIBLE);
    }
    ~PaintingHeldBack() {
        if (!wasVisible_) return;
        SetWindowLongW(edit_, GWL_STYLE, GetWindowLongW(edit_, GWL_STYLE) | WS_VISIBLE);
        if (!IsRectEmpty(&dirty_)) InvalidateRect(edit_, &dirty_, TRUE);
        if (caretHidden_) ShowCaret(edit_);
    }
    PaintingHeldBack(const PaintingHeldBack&) = delete;
    PaintingHeldBack& operator=(const PaintingHeldBack&) = delete;

    // Repaints only the client rows from `top` to `bottom` (clipped).
    void limitTo(int top, int bottom) {
        dirty_.top = std::max(dirty_.top, static_cast<LONG>(top));
        dirty_.bottom = std::min(dirty_.bottom, static_cast<LONG>(bottom));
    }

private:
    HWND edit_;
    bool wasVisible_;
    bool caretHidden_;
    RECT dirty_;
};

void OutputBox::writeControl() {
    WriteScope scope(*this);
    PaintingHeldBack heldBack(edit_);
    shown_ = wide(text_);
    SetWindowTextW(edit_, shown_.c_str());
}

int editLineHeight(HWND edit) {
    HDC dc = GetDC(edit);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    return std::max(1, static_cast<int>(metrics.tmHeight));
}

namespace {

int lineCount(HWND edit) { return static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0)); }

int firstVisibleLine(HWND edit) { return static_cast<int>(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0)); }

int lineOf(HWND edit, std::size_t index) { return static_cast<int>(SendMessageW(edit, EM_LINEFROMCHAR, index, 0)); }

// Where the box's rows lie. Counted in lines, not read from the box's
// positions: those are 16-bit figures (a character's place, the line at a
// point), which wrap in a box of more than 65,535 lines or more than 32,767
// pixels of them.
struct Rows {
    RECT format;     // the text's rectangle in the client area
    int first;       // the line at the top
    int height;      // of one line
    int wholeCount;  // lines that show whole

    Rows(HWND edit) : first(firstVisibleLine(edit)), height(editLineHeight(edit)) {
        SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
        wholeCount = std::max(1, static_cast<int>(format.bottom - format.top) / height);
    }
    bool showsWhole(int line) const { return line >= first && line - first < wholeCount; }
    // The client row where `line` begins, held to the client area.
    int top(int line, const RECT& client) const {
        const long long row = format.top + static_cast<long long>(line - first) * height;
        return static_cast<int>(std::clamp<long long>(row, client.top, client.bottom));
    }
};

// Scrolls a line that is out of view to the top of the box, so that what
// follows it shows too; a line that shows whole stays where it is.
void scrollLineIntoView(HWND edit, std::size_t index) {
    const int line = lineOf(edit, index);
    const Rows rows(edit);
    if (rows.showsWhole(line)) return;
    SendMessageW(edit, EM_LINESCROLL, 0, line - rows.first);
}

}  // namespace

// Replaces the lines that differ from what the control holds, then leaves
// the caret at the end or at the first changed line, scrolled to it: the
// box's work follows the size of the change, not of the text.
void OutputBox::replaceChangedLines(CaretAfter caret) {
    // Someone else's write that the platform did not report (WM_SETTEXT
    // under Wine): start from what the control really holds.
    if (static_cast<std::size_t>(GetWindowTextLengthW(edit_)) != shown_.size()) shown_ = windowTextW(edit_);
    std::wstring next = wide(text_);
    const output::ChangedLines span = output::changedLines<wchar_t>(shown_, next);
    WriteScope scope(*this);
    PaintingHeldBack heldBack(edit_);
    const int linesBefore = lineCount(edit_), firstVisibleBefore = firstVisibleLine(edit_);
    SendMessageW(edit_, EM_SETSEL, span.start, span.start + span.oldLength);
    SendMessageW(edit_, EM_REPLACESEL, FALSE,
                 reinterpret_cast<LPARAM>(next.substr(span.start, span.newLength).c_str()));
    shown_ = std::move(next);
    const auto at = static_cast<WPARAM>(caret == CaretAfter::End ? shown_.size() : span.start);
    SendMessageW(edit_, EM_SETSEL, at, at);
    if (caret == CaretAfter::Change) scrollLineIntoView(edit_, at);
    SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
    if (firstVisibleLine(edit_) != firstVisibleBefore) return;  // scrolled: all of it
    RECT client;
    GetClientRect(edit_, &client);
    const Rows rows(edit_);
    // Lines below a change in their number move; otherwise only the changed
    // ones differ. A span that reaches the end of the text ends inside its
    // last line (which may have lost or gained characters): that line is
    // the last of the change; any other span ends where an unchanged line begins.
    const std::size_t end = span.start + span.newLength;
    const bool linesMoved = lineCount(edit_) != linesBefore;
    const int bottom = linesMoved || end == shown_.size() ? client.bottom : rows.top(lineOf(edit_, end), client);
    heldBack.limitTo(rows.top(lineOf(edit_, span.start), client), bottom);
}

void OutputBox::setText(std::string_view text) {
    kept_ = 0;
    text_.assign(text);
    if (batching_) {
        controlStale_ = true;
    } else {
        writeControl();
    }
    if (changed_) changed_();
}

void OutputBox::append(std::string_view text) {
    kept_ = text_.size();
    text_.append(text);
    if (batching_) {
        controlStale_ = true;
    } else {
        WriteScope scope(*this);
        PaintingHeldBack heldBack(edit_);
        const int end = GetWindowTextLengthW(edit_);
        SendMessageW(edit_, EM_SETSEL, end, end);
        SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
        const std::wstring added = wide(text);
        SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
        shown_ += added;
    }
    if (changed_) changed_();
}

void OutputBox::showChange(std::string_view text) {
    kept_ = 0;
    text_.assign(text);
    if (batching_) {
        controlStale_ = true;
    } else {
        replaceChangedLines(CaretAfter::Change);
    }
    if (changed_) changed_();
}

void OutputBox::onPlatformChange() {
    if (writing_) return;
    shown_ = windowTextW(edit_);
    text_ = utf8(shown_);
    kept_ = 0;
    if (changed_) changed_();
}

OutputBox::Batch::Batch(OutputBox& box) : box_(box), outer_(box.batching_) { box_.batching_ = true; }

OutputBox::Batch::~Batch() {
    box_.batching_ = outer_;
    if (outer_ || !box_.controlStale_) return;
    box_.controlStale_ = false;
    // One write of the lines that changed, the caret left at the end as the
    // appends would have left it.
    box_.replaceChangedLines(CaretAfter::End);
}

}  // namespace ui
