/*
 * Holds the tables behind the potion-effect and consume editors and turns checked radio buttons
 * into power entries. Each potion mode pairs a radio button with a pattern, the value boxes it
 * uses and a combo-box flag. Each consume kind pairs a radio button with a pattern. The addition
 * functions keep the table rows whose radio is checked, in table order, and hand their patterns to
 * buildPowers together with the editor's trigger combo box.
 */
#include "editor/effect_powers.h"

#include <algorithm>

namespace editor {

namespace {

// A linear search; the lists involved are only a few names long.
bool contains(std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The patterns of a table of radio-chosen powers (potion modes, consume
// kinds): those whose radio is checked, or all of them.
template <class Row>
std::vector<std::string_view> checkedPatterns(std::span<const Row> rows, std::span<const std::string_view> checked) {
    // The result follows the table's order, not the order of `checked`. Names in `checked` that
    // match no row are ignored, and a name repeated in `checked` still selects its row once.
    std::vector<std::string_view> chosen;
    for (const Row& row : rows) {
        if (contains(checked, row.radio)) chosen.push_back(row.pattern);
    }
    return chosen;
}

template <class Row>
std::vector<std::string_view> allPatterns(std::span<const Row> rows) {
    std::vector<std::string_view> all;
    for (const Row& row : rows) all.push_back(row.pattern);
    return all;
}

}  // namespace

namespace {

// Rows in the order hit, purge, throw, self. Purge is the only mode that shows the effect-class
// combo box.
constexpr PotionMode kModes[] = {
    {kPotionHitRadio, "potionhit {T} {编辑框15*20} {编辑框16} {key:组合框_药水} {编辑框14}",
     "编辑框14 编辑框15 编辑框17", false},
    {kPotionPurgeRadio, "potionpurge {T} {编辑框15*20} {key:组合框_类型} {编辑框17*20}", "编辑框15 编辑框17", true},
    {kPotionThrowRadio, "potionthrow {T} {编辑框16} {key:组合框_药水}", "编辑框16", false},
    {kPotionSelfRadio, "potionself {T} {编辑框17*20} {编辑框15*20} {编辑框16} {key:组合框_药水}",
     "编辑框15 编辑框16 编辑框17", false},
};

// Content writes put cooldown before level.
constexpr std::string_view kContentWriteOrder[] = {kPotionChanceBox, kPotionDurationBox, kPotionCooldownBox,
                                                   kPotionLevelBox};
// Enable writes put level before cooldown, unlike the content order above.
constexpr std::string_view kEnableWriteOrder[] = {kPotionChanceBox, kPotionDurationBox, kPotionLevelBox,
                                                  kPotionCooldownBox};

}  // namespace

std::span<const PotionMode> potionModes() { return kModes; }

const PotionMode* potionModeOf(std::string_view radio) {
    for (const PotionMode& mode : kModes) {
        if (mode.radio == radio) return &mode;
    }
    return nullptr;
}

// Splits the mode's blank-separated box list again on every call.
bool potionModeUses(const PotionMode& mode, std::string_view box) { return contains(splitNames(mode.usedBoxes), box); }

std::span<const std::string_view> potionContentWriteOrder() { return kContentWriteOrder; }

std::span<const std::string_view> potionEnableWriteOrder() { return kEnableWriteOrder; }

PowerAddition potionAddition(std::span<const std::string_view> checked, const PowerInputs& inputs) {
    // {T} in these patterns reads the potion trigger combo box. If that or any other choice is
    // missing, the addition carries no entries.
    return buildPowers(checkedPatterns<PotionMode>(kModes, checked), kPotionTriggerCombo, inputs);
}

std::vector<std::string_view> potionPatterns() { return allPatterns<PotionMode>(kModes); }

namespace {

// Food copies the saturation box as typed: the box itself admits digits only.
constexpr ConsumeKind kKinds[] = {
    {kConsumeRadio, "consume {T}"},
    {kFoodRadio, "food {T} {text:编辑框20}"},
};

}  // namespace

std::span<const ConsumeKind> consumeKinds() { return kKinds; }

PowerAddition consumeAddition(std::span<const std::string_view> checked, const PowerInputs& inputs) {
    return buildPowers(checkedPatterns<ConsumeKind>(kKinds, checked), kConsumeTriggerCombo, inputs);
}

std::vector<std::string_view> consumePatterns() { return allPatterns<ConsumeKind>(kKinds); }

}  // namespace editor
