// ui/output/ — the output box: the composed command lines written into it,
// edited by hand, and its history stepped back and forth. Calls the window
// (ui/shell/), ui/kit/ and output/ (the history).
//
// The output box's writes. Every program write reports exactly one change,
// whether or not the platform sends a notification for it (a multi-line
// edit box sends none for WM_SETTEXT under Wine, one under Windows).
// The box's text is mirrored here, so that readers during a run of writes
// need not copy it out of the control each time; so is the control's own
// copy, so that a batch's end rewrites only the lines that differ.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace ui {

// The height of one line of an edit box: its font's, as the box lays lines out.
int editLineHeight(HWND edit);

class OutputBox {
public:
    OutputBox(HWND edit, std::function<void()> changed);

    // Replaces the whole text: one change.
    void setText(std::string_view text);
    // Moves the caret to the end, scrolls to it and inserts there: one change.
    void append(std::string_view text);
    // Replaces the whole text as a step through the history does: only the
    // lines that differ are rewritten, and the caret and the view go to the
    // first of them (the place of the change): one change.
    void showChange(std::string_view text);
    // What the box shows (or will show when a batch ends).
    const std::string& text() const { return text_; }
    // How many bytes at the start of text() the last change left as they
    // were, as far as the box knows without comparing: an append keeps all
    // it had; any other change tells 0.
    std::size_t keptByLastChange() const { return kept_; }

    // The platform's change notification: a user edit is read back and
    // reported; our own writes report themselves.
    void onPlatformChange();

    HWND hwnd() const { return edit_; }

    // Gathers a run of writes (a composition) into one write of the control
    // at its end. Each write still reports its change at once, and text()
    // answers with the text as it stands; only the control's copy waits.
    class Batch {
    public:
        explicit Batch(OutputBox& box);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        OutputBox& box_;
        bool outer_;
    };

private:
    class WriteScope;
    class PaintingHeldBack;
    enum class CaretAfter { End, Change };
    void writeControl();
    void replaceChangedLines(CaretAfter caret);

    HWND edit_;
    std::function<void()> changed_;
    std::wstring shown_;  // what the control holds
    std::string text_;
    std::size_t kept_ = 0;
    bool writing_ = false;
    bool batching_ = false;
    bool controlStale_ = false;
};

}  // namespace ui
