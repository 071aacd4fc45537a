/*
 * Moves the item form between its controls and item-file data, one field at a time from the item
 * file's table of fields. readFormData reads each field by its kind. It keeps the output box's
 * text only when that text differs from what the form composes. showFormData writes the data back
 * while the window's events are held, after setting the editors to the layout's look and the
 * checked potion mode; it then recomposes the output once and restores any hand-edited text.
 * sameFormData compares everything except the document.
 */
#include "ui/files/form_file_data.h"

#include "editor/compose.h"
#include "editor/effect_powers.h"
#include "editor/skill_powers.h"
#include "layout/layout.h"
#include "ui/form/item_editor.h"
#include "ui/form/power_editor.h"
#include "ui/kit/win_text.h"
#include "ui/shell/editor_window.h"

namespace ui {

namespace {

// Composes the output from what the form's controls hold right now.
std::string composedOutput(const EditorWindow& w) { return editor::composeText(readItemForm(w)); }

// With painting held back: a list box that redraws updates its scroll bar
// on every insert, which costs milliseconds an item under Wine. (Turning
// painting back on shows a window, so a hidden one is left as it is.)
void writeList(HWND list, const std::vector<std::string>& items) {
    const bool holdPainting = IsWindowVisible(list) != FALSE;
    if (holdPainting) SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    std::size_t characters = 0;
    for (const std::string& item : items) characters += item.size() + 1;
    // Reserves room for all items at once. For items "ab" and "c", that is 3+2 = 5 characters with
    // terminators, or 10 bytes.
    SendMessageW(list, LB_INITSTORAGE, items.size(), characters * sizeof(wchar_t));
    for (const std::string& item : items) {
        // Index -1 appends at the end. The temporary wide string lives until SendMessageW returns.
        SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(wide(item).c_str()));
    }
    if (!holdPainting) return;
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    // Turning redraw back on does not repaint by itself, so the list, its frame and its scroll bar
    // are invalidated here.
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void writeField(EditorWindow& w, const editor::ItemFileField& field, const editor::ItemFileData& data) {
    HWND hwnd = w.control(field.control);
    // A field whose control the window lacks is skipped.
    if (!hwnd) return;
    switch (field.kind) {
    case editor::ItemFileKind::Text:
        // A field missing from the data leaves its control as it was.
        if (auto found = data.texts.find(field.control); found != data.texts.end()) setWindowText(hwnd, found->second);
        return;
    case editor::ItemFileKind::Check:
        if (auto found = data.checks.find(field.control); found != data.checks.end()) {
            SendMessageW(hwnd, BM_SETCHECK, found->second ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        return;
    case editor::ItemFileKind::Selection:
        if (auto found = data.selections.find(field.control); found != data.selections.end()) {
            SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(found->second), 0);
        }
        return;
    case editor::ItemFileKind::List:
        if (auto found = data.lists.find(field.control); found != data.lists.end()) writeList(hwnd, found->second);
        return;
    }
}

// The editors' controls as the layout creates them: shown or hidden,
// enabled or not, before the file's choices act on them.
void restoreEditorsLook(EditorWindow& w) {
    // Collects the skill parameter controls, the potion boxes in their write order and the two
    // potion combos.
    std::vector<std::string_view> names(editor::skillParameterControls().begin(),
                                        editor::skillParameterControls().end());
    for (std::string_view box : editor::potionEnableWriteOrder()) names.push_back(box);
    names.push_back(editor::kPotionEffectCombo);
    names.push_back(editor::kPotionEffectClassCombo);
    for (std::string_view name : names) {
        const editor::Control& spec = editor::controlNamed(name);
        HWND hwnd = w.control(name);
        if (!hwnd) continue;
        // SW_SHOWNA shows the control without activating it.
        ShowWindow(hwnd, spec.visible ? SW_SHOWNA : SW_HIDE);
        EnableWindow(hwnd, spec.enabled);
    }
}

// The checked potion mode sets its boxes up before the file's values go in.
void applyPotionMode(EditorWindow& w, const editor::ItemFileData& data) {
    for (const editor::PotionMode& mode : editor::potionModes()) {
        auto found = data.checks.find(mode.radio);
        // Each checked mode radio is applied as a click would be, in potionModes order.
        if (found != data.checks.end() && found->second) {
            setPotionMode(w, {EventKind::Click, mode.radio});
        }
    }
}

}  // namespace

editor::ItemFileData readFormData(EditorWindow& w) {
    editor::ItemFileData data;
    for (const editor::ItemFileField& field : editor::itemFileFields()) {
        const std::string name(field.control);
        switch (field.kind) {
        case editor::ItemFileKind::Text:
            data.texts[name] = w.text(field.control);
            break;
        case editor::ItemFileKind::Check:
            data.checks[name] = w.isChecked(field.control);
            break;
        case editor::ItemFileKind::Selection:
            data.selections[name] = w.selection(field.control);
            break;
        case editor::ItemFileKind::List:
            data.lists[name] = w.listItems(field.control);
            break;
        }
    }
    // When the output box matches the composition, handEditedOutput stays empty, because
    // recomposing gives the same text back.
    if (w.output().text() != composedOutput(w)) data.handEditedOutput = w.output().text();
    return data;
}

void showFormData(EditorWindow& w, const editor::ItemFileData& data) {
    {
        // This scope ends before refreshOutput, so the output is composed once, from the finished
        // form.
        EditorWindow::EventsHeld held(w);
        restoreEditorsLook(w);
        // The mode is set before the fields are written, so the file's values go into boxes the
        // mode has already set up.
        applyPotionMode(w, data);
        for (const editor::ItemFileField& field : editor::itemFileFields()) writeField(w, field, data);
        // Acts as a change of selection in the skill combo, so that its parameter controls match
        // the skill just written.
        showSkillParameters(w, {EventKind::SelectionChanged, editor::kSkillCombo});
    }
    refreshOutput(w);
    // Put in after refreshOutput so the composed output does not overwrite it.
    if (data.handEditedOutput) w.output().setText(*data.handEditedOutput);
}

bool sameFormData(const editor::ItemFileData& a, const editor::ItemFileData& b) {
    // The documents of unknown sections and keys are left out of the comparison.
    return a.texts == b.texts && a.checks == b.checks && a.selections == b.selections && a.lists == b.lists &&
           a.handEditedOutput == b.handEditedOutput;
}

}  // namespace ui
