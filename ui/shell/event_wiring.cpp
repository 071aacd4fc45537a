/*
 * Binds each pair of control name and event kind to a handler in one constant table, which
 * bindings() exposes whole and findBinding() searches. The window looks up the row for an event's
 * control name and kind and runs its handler; a pair missing from the table falls to the control's
 * default behaviour. Most boxes, checks and combos share recompose, which refreshes the output.
 * The small adapters below fit one-argument operations from other rooms to the two-argument
 * EventHandler signature.
 */
#include "ui/shell/event_wiring.h"

#include "layout/control_names.h"
#include "ui/form/item_editor.h"
#include "ui/form/power_editor.h"
#include "ui/help/help_and_music.h"
#include "ui/output/output_editor.h"
#include "ui/servers/delivery_handler.h"
#include "ui/shell/editor_window.h"

namespace ui {

namespace {

// A typed character shows before the composition, however long that takes.
void recompose(EditorWindow& window, const ControlEvent& event) {
    // UpdateWindow paints the edited box at once if it has an invalid region, before refreshOutput
    // runs; only content changes do this, since clicks and selections leave no typed character
    // waiting to show.
    if (event.kind == EventKind::ContentChanged) UpdateWindow(window.control(event.control));
    refreshOutput(window);
}

void keepSize(EditorWindow& window, const ControlEvent&) { sizeGuard(window); }

void deliver(EditorWindow& window, const ControlEvent&) { startKeyboardDelivery(window); }

// Adapts any void(EditorWindow&) to EventHandler at compile time, one instantiation per operation,
// so the table can name an operation without a hand-written wrapper: run<playMusic> ignores the
// event and calls playMusic(window).
template <void (*Operation)(EditorWindow&)>
void run(EditorWindow& window, const ControlEvent&) {
    Operation(window);
}

void snapshot(EditorWindow& window, const ControlEvent&) { recordSnapshot(window); }

void undo(EditorWindow& window, const ControlEvent&) { undoOutput(window); }

void redo(EditorWindow& window, const ControlEvent&) { redoOutput(window); }

using enum EventKind;

// Order matters only for duplicates: findBinding returns the first row whose name and kind both
// match, so a second row for the same pair would never run. One control may have rows for several
// kinds, as the output box has for ContentChanged and KeyDown. The three rows named by literal
// text rather than by an editor:: constant are popup menu titles, bound to MenuItemChosen.
constexpr Binding kBindings[] = {
    {editor::kSizeGuardClock, Tick, keepSize},
    {editor::kIdBox, ContentChanged, recompose},
    {editor::kDisplayNameBox, ContentChanged, recompose},
    {editor::kHandBox, ContentChanged, recompose},
    {editor::kTypeBox, ContentChanged, recompose},
    {editor::kLoreBox, ContentChanged, recompose},
    {editor::kDescriptionBox, ContentChanged, recompose},
    {editor::kMaterialBox, ContentChanged, recompose},
    {editor::kDataValueBox, ContentChanged, recompose},
    {editor::kDamageBox, ContentChanged, recompose},
    {editor::kDurabilityBox, ContentChanged, recompose},
    {editor::kArmourBox, ContentChanged, recompose},
    {editor::kDisappearBox, ContentChanged, recompose},
    {editor::kCostExpBox, ContentChanged, recompose},
    {editor::kCostMoneyBox, ContentChanged, recompose},
    {editor::kLevelBox, ContentChanged, recompose},
    {editor::kRepairPriceBox, ContentChanged, recompose},
    {editor::kPermissionBox, ContentChanged, recompose},
    {editor::kSaturationBox, ContentChanged, recompose},
    {editor::kDropChanceBox, ContentChanged, recompose},
    {editor::kDurabilityBarCheck, Click, recompose},
    {editor::kInfiniteDurabilityCheck, Click, recompose},
    {editor::kCustomRecipeCheck, Click, recompose},
    {editor::kRemoveRecipeCheck, Click, recompose},
    {editor::kDropMobCombo, SelectionChanged, recompose},
    {editor::kPotionEffectCombo, SelectionChanged, recompose},
    {editor::kKeepEnchantLabel, LeftPressed, recompose},
    {editor::kSkillCombo, SelectionChanged, showSkillParameters},
    {editor::kAddSkillButton, Click, addSkillPower},
    {editor::kArrowRainTipButton, Click, showArrowRainTip},
    {editor::kPotionHitRadio, Click, setPotionMode},
    {editor::kPotionPurgeRadio, Click, setPotionMode},
    {editor::kPotionThrowRadio, Click, setPotionMode},
    {editor::kPotionSelfRadio, Click, setPotionMode},
    {editor::kPotionHitLabel, LeftPressed, clickLabelledButton},
    {editor::kPotionPurgeLabel, LeftPressed, clickLabelledButton},
    {editor::kPotionThrowLabel, LeftPressed, clickLabelledButton},
    {editor::kPotionSelfLabel, LeftPressed, clickLabelledButton},
    {editor::kConsumeLabel, LeftPressed, clickLabelledButton},
    {editor::kFoodLabel, LeftPressed, clickLabelledButton},
    {editor::kAddPotionButton, Click, addPotionPower},
    {editor::kAddConsumeButton, Click, addConsumePower},
    {editor::kSkillList, RightPressed, openPowerMenu},
    {editor::kPotionList, RightPressed, openPowerMenu},
    {editor::kConsumeList, RightPressed, openPowerMenu},
    {"技能", MenuItemChosen, deleteSelectedPower},
    {"药水", MenuItemChosen, deleteSelectedPower},
    {"消耗", MenuItemChosen, deleteSelectedPower},
    {editor::kOutputBox, ContentChanged, snapshot},
    {editor::kOutputBox, KeyDown, onOutputKeyDown},
    {editor::kUndoButton, Click, undo},
    {editor::kRedoButton, Click, redo},
    {editor::kDeliverButton, Click, deliver},
    {editor::kPlayMusicButton, Click, run<playMusic>},
    {editor::kChatGroupButton, Click, run<openChatGroupPage>},
    {editor::kTutorialButton, Click, run<toggleTutorial>},
    {editor::kDyeButton, Click, run<toggleDyeList>},
    {editor::kColourChartCheck, Click, run<followColourChartBox>},
    {editor::kColourChartLabel, LeftPressed, clickLabelledButton},
};

}  // namespace

std::span<const Binding> bindings() { return kBindings; }

const Binding* findBinding(std::string_view control, EventKind kind) {
    // A linear scan that compares the kind first; a miss, including any unknown name, returns
    // nullptr rather than throwing.
    for (const Binding& binding : kBindings) {
        if (binding.kind == kind && binding.control == control) return &binding;
    }
    return nullptr;
}

}  // namespace ui
