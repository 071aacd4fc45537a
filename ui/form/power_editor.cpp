/*
 * Handlers for the power editors' controls. Each add handler reads the controls its patterns name,
 * asks editor for an addition built from the chosen skill, the checked mode radios or the checked
 * kinds, and appends the resulting entries to that power's list box before recomposing the output.
 * The visibility and mode handlers show, hide, clear or enable controls from lists that editor
 * hands back. kPowerLists ties each power list to its popup-menu title; both the right-button
 * handler and the delete handler search it, so a list and its menu must stay in the same row.
 */
#include "ui/form/power_editor.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "editor/effect_powers.h"
#include "editor/skill_powers.h"
#include "layout/control_names.h"
#include "ui/form/item_editor.h"
#include "ui/kit/information_box.h"
#include "ui/kit/win_text.h"
#include "ui/shell/editor_window.h"

namespace ui {

namespace {

// Each power list and the title of its popup menu.
struct PowerList {
    // The list's control name, matched against the event's control in openPowerMenu.
    std::string_view list;
    // The menu's title, passed to popupMenu and matched against the event's control in
    // deleteSelectedPower.
    std::string_view menu;
};

constexpr PowerList kPowerLists[] = {
    {editor::kSkillList, "技能"},
    {editor::kPotionList, "药水"},
    {editor::kConsumeList, "消耗"},
};

// The item at the combo box's current selection; typed text never counts.
std::optional<std::string> currentItem(const EditorWindow& w, std::string_view combo) {
    // A negative selection means no item is chosen, so the choice is empty even when text was
    // typed into the box.
    if (w.selection(combo) < 0) return std::nullopt;
    return w.selectedItemText(combo);
}

// Reads every control that the editor's patterns name.
editor::PowerInputs readInputs(const EditorWindow& w, const std::vector<std::string_view>& patterns,
                               std::string_view triggerCombo) {
    editor::PowerInputs inputs;
    // A name used by several patterns is read only once: the contains checks keep the first read
    // and skip later duplicates.
    for (std::string_view pattern : patterns) {
        for (const auto& [source, name] : editor::placeholdersOf(pattern, triggerCombo)) {
            // Choices come from combo selections and may be empty; every other source is read as
            // the box's raw text.
            if (source == editor::PlaceholderSource::Choice) {
                if (!inputs.choices.contains(name)) inputs.choices.emplace(name, currentItem(w, name));
            } else if (!inputs.boxes.contains(name)) {
                inputs.boxes.emplace(name, w.text(name));
            }
        }
    }
    return inputs;
}

// Appends the addition's entries to the list, or says what is missing; the
// output is recomposed either way.
void applyAddition(EditorWindow& w, std::string_view list, const editor::PowerAddition& addition) {
    // A refused addition adds nothing, and its message names the choice it lacked.
    if (addition.refused()) {
        showInformation(editor::missingChoiceMessage(addition.missingChoice));
    } else if (HWND box = w.control(list)) {
        for (const std::string& entry : addition.entries) {
            // An index of -1 appends at the end, so the entries keep the addition's order; the
            // wide temporary lives until SendMessageW returns.
            SendMessageW(box, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(wide(entry).c_str()));
        }
    }
    // Recomposes even after a refusal or when the list control is missing.
    refreshOutput(w);
}

// The radio names of the checked rows, in the rows' order; empty when none is checked.
template <class Rows>
std::vector<std::string_view> checkedRadios(const EditorWindow& w, const Rows& rows) {
    std::vector<std::string_view> checked;
    for (const auto& row : rows) {
        if (w.isChecked(row.radio)) checked.push_back(row.radio);
    }
    return checked;
}

void show(HWND control, bool visible) {
    // SW_SHOWNA shows the control without activating it, so focus stays where it was; a null
    // control is skipped.
    if (control) ShowWindow(control, visible ? SW_SHOWNA : SW_HIDE);
}

// The row of a list under a screen point, or -1 where there is none (below the last row).
WPARAM rowAt(HWND list, POINT screen) {
    ScreenToClient(list, &screen);
    const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(screen.x, screen.y));
    // A nonzero high word marks a point on no row; passed to LB_SETCURSEL, -1 then leaves no row
    // selected.
    return HIWORD(hit) ? static_cast<WPARAM>(-1) : LOWORD(hit);
}

}  // namespace

void showSkillParameters(EditorWindow& w, const ControlEvent&) {
    const auto shown = editor::shownSkillParameters(w.selection(editor::kSkillCombo));
    // With no list for this selection, every parameter control stays as it was.
    if (!shown) return;
    for (std::string_view name : editor::skillParameterControls()) {
        // Each parameter control is shown exactly when the chosen skill's list names it; all the
        // others are hidden.
        show(w.control(name), std::find(shown->begin(), shown->end(), name) != shown->end());
    }
}

void addSkillPower(EditorWindow& w, const ControlEvent&) {
    const auto inputs = readInputs(w, editor::skillPatterns(), editor::kSkillTriggerCombo);
    applyAddition(w, editor::kSkillList, editor::skillAddition(w.selection(editor::kSkillCombo), inputs));
}

void showArrowRainTip(EditorWindow&, const ControlEvent&) { showInformation(editor::kArrowRainTip); }

void setPotionMode(EditorWindow& w, const ControlEvent& event) {
    const editor::PotionMode* mode = editor::potionModeOf(event.control);
    // A control that is not a potion mode changes nothing.
    if (!mode) return;
    // Texts are written before the boxes are enabled: boxes the mode uses are emptied, and the
    // others get kUnusedBoxText and are then disabled.
    for (std::string_view box : editor::potionContentWriteOrder()) {
        if (HWND hwnd = w.control(box))
            setWindowText(hwnd, editor::potionModeUses(*mode, box) ? "" : editor::kUnusedBoxText);
    }
    for (std::string_view box : editor::potionEnableWriteOrder()) {
        if (HWND hwnd = w.control(box)) EnableWindow(hwnd, editor::potionModeUses(*mode, box));
    }
    // Exactly one of the two effect combo boxes stays visible.
    show(w.control(editor::kPotionEffectClassCombo), mode->showsEffectClass);
    show(w.control(editor::kPotionEffectCombo), !mode->showsEffectClass);
}

void clickLabelledButton(EditorWindow& w, const ControlEvent& event) {
    for (const editor::ButtonLabel& pair : editor::kButtonLabels) {
        // Every pair whose label matches is tried; a disabled button is not clicked, so its
        // handler does not run.
        HWND button = pair.label == event.control ? w.control(pair.button) : nullptr;
        if (button && IsWindowEnabled(button)) SendMessageW(button, BM_CLICK, 0, 0);
    }
}

void addPotionPower(EditorWindow& w, const ControlEvent&) {
    const auto inputs = readInputs(w, editor::potionPatterns(), editor::kPotionTriggerCombo);
    applyAddition(w, editor::kPotionList, editor::potionAddition(checkedRadios(w, editor::potionModes()), inputs));
}

void addConsumePower(EditorWindow& w, const ControlEvent&) {
    const auto inputs = readInputs(w, editor::consumePatterns(), editor::kConsumeTriggerCombo);
    applyAddition(w, editor::kConsumeList, editor::consumeAddition(checkedRadios(w, editor::consumeKinds()), inputs));
}

void openPowerMenu(EditorWindow& w, const ControlEvent& event) {
    for (const PowerList& power : kPowerLists) {
        if (power.list != event.control) continue;
        // 删除 acts on the row the user points at: the right button selects it first.
        if (HWND list = w.control(power.list)) SendMessageW(list, LB_SETCURSEL, rowAt(list, event.cursor), 0);
        // TPM_RIGHTBUTTON lets an item also be chosen with the right button.
        if (HMENU menu = w.popupMenu(power.menu)) {
            // The chosen item arrives as WM_COMMAND and is dispatched by its menu title.
            TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, event.cursor.x + 3, event.cursor.y + 3,
                           0, w.hwnd(), nullptr);
        }
    }
}

void deleteSelectedPower(EditorWindow& w, const ControlEvent& event) {
    for (const PowerList& power : kPowerLists) {
        // Here the event's control is the menu title, which kPowerLists maps back to its list.
        if (power.menu != event.control) continue;
        if (HWND list = w.control(power.list)) {
            const auto selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
            // With no row selected (the right click fell below the last row), nothing is deleted,
            // but the output is still recomposed.
            if (selected != LB_ERR) SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(selected), 0);
        }
        refreshOutput(w);
    }
}

}  // namespace ui
