/*
 * Connects the window's controls with editor's item model. readItemForm copies every control into
 * an ItemForm, refreshOutput rebuilds the output box from that snapshot through composeCommands,
 * and sizeGuard restores the window's fixed size for the window's DPI.
 */
#include "ui/form/item_editor.h"

#include "editor/compose.h"
#include "layout/control_names.h"
#include "ui/shell/editor_window.h"

namespace ui {

// Text boxes give strings and check boxes give bools. Combos give their selection, and the drop
// combo also gives its selected item's text. Power lists give their items.
editor::ItemForm readItemForm(const EditorWindow& w) {
    editor::ItemForm form;
    form.id = w.text(editor::kIdBox);
    form.displayName = w.text(editor::kDisplayNameBox);
    form.hand = w.text(editor::kHandBox);
    form.itemType = w.text(editor::kTypeBox);
    form.lore = w.text(editor::kLoreBox);
    form.disappear = w.text(editor::kDisappearBox);
    form.costExp = w.text(editor::kCostExpBox);
    form.costMoney = w.text(editor::kCostMoneyBox);
    form.level = w.text(editor::kLevelBox);
    form.repairPrice = w.text(editor::kRepairPriceBox);
    form.permission = w.text(editor::kPermissionBox);
    form.description = w.text(editor::kDescriptionBox);
    form.materialId = w.text(editor::kMaterialBox);
    form.dataValue = w.text(editor::kDataValueBox);
    form.damage = w.text(editor::kDamageBox);
    form.armour = w.text(editor::kArmourBox);
    form.durability = w.text(editor::kDurabilityBox);
    form.showDurabilityBar = w.isChecked(editor::kDurabilityBarCheck);
    form.infiniteDurability = w.isChecked(editor::kInfiniteDurabilityCheck);
    form.customRecipe = w.isChecked(editor::kCustomRecipeCheck);
    form.removeRecipe = w.isChecked(editor::kRemoveRecipeCheck);
    form.keepEnchant = w.selection(editor::kKeepEnchantCombo);
    form.skillPowers = w.listItems(editor::kSkillList);
    form.potionPowers = w.listItems(editor::kPotionList);
    form.dropSelection = w.selection(editor::kDropMobCombo);
    form.dropItemText = w.selectedItemText(editor::kDropMobCombo);
    form.dropChance = w.text(editor::kDropChanceBox);
    form.consumePowers = w.listItems(editor::kConsumeList);
    form.giveItem = w.isChecked(editor::kGiveCheck);
    return form;
}

// The id is read from its box once for all lines: a read costs about 0.2 ms
// under Wine, seconds over the lines of a big item, and no line of one
// composition can see another id.
void refreshOutput(EditorWindow& w) {
    OutputBox& output = w.output();
    OutputBox::Batch batch(output);
    output.setText("");
    // The form is read once, after the box is emptied, and that single snapshot feeds every line.
    const editor::ItemForm form = readItemForm(w);
    for (const std::string& subCommand : editor::composeCommands(form))
        output.append(editor::commandLine(form.id, subCommand));
}

void sizeGuard(EditorWindow& w) {
    HWND hwnd = w.hwnd();
    RECT rc;
    GetWindowRect(hwnd, &rc);
    constexpr UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    const editor::Box size = editor::windowBoxAtDpi(w.dpi());
    // The width is applied first at the current height, then width and height together. The flags
    // keep the position, the z-order and the activation unchanged.
    SetWindowPos(hwnd, nullptr, 0, 0, size.width, rc.bottom - rc.top, flags);
    SetWindowPos(hwnd, nullptr, 0, 0, size.width, size.height, flags);
}

}  // namespace ui
