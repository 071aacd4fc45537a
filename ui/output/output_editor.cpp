/*
 * Connects the output box to its history. Each change records the box text with its kept prefix;
 * undo and redo write the chosen snapshot through showChange.
 */
#include "ui/output/output_editor.h"

#include "ui/shell/editor_window.h"

namespace ui {

namespace {

output::OutputHistory::WriteBox writerFor(EditorWindow& window) {
    return [&window](const std::string& text) { window.output().showChange(text); };
}

}  // namespace

void recordSnapshot(EditorWindow& window) {
    window.history().record(window.output().text(), window.output().keptByLastChange());
}

void undoOutput(EditorWindow& window) { window.history().undo(window.output().text(), writerFor(window)); }

void redoOutput(EditorWindow& window) { window.history().redo(window.output().text(), writerFor(window)); }

void onOutputKeyDown(EditorWindow& window, const ControlEvent& event) {
    // The modifiers must equal kCtrl exactly, so adding Shift or Alt does nothing here.
    if (event.modifiers != kCtrl) return;
    if (event.virtualKey == 'X') undoOutput(window);
    if (event.virtualKey == 'Y') redoOutput(window);
}

}  // namespace ui
