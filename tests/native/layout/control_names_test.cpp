/*
 * Checks that every name the editor relies on is a control of the layout: the kControlNames
 * constants, the placeholders in the skill, potion and consume patterns, the shown skill
 * parameters, the potion mode and consume kind radios, and the item-file fields. It also checks
 * that each kButtonLabels label sits right beside its radio or check box. Finally, controlNamed
 * must return the same entry findControl finds and throw std::logic_error naming any unknown name.
 */
#include "layout/control_names.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "editor/effect_powers.h"
#include "editor/skill_powers.h"
#include "formats/item_file.h"
#include "layout/layout.h"

using namespace editor;

namespace {

TEST(ControlNames, EachNamesAControlOfTheLayoutOnce) {
    std::set<std::string_view> seen;
    for (std::string_view name : kControlNames) {
        EXPECT_NE(findControl(name), nullptr) << name;
        // insert returns false as its second member when the name is already in the set, which
        // flags two constants spelled alike.
        EXPECT_TRUE(seen.insert(name).second) << "two constants name " << name;
    }
}

// The power tables still spell names inside their patterns and lists of
// shown boxes: each must be a control too.
TEST(ControlNames, PowerTablesNameControlsOfTheLayout) {
    std::vector<std::string_view> named;
    // Collects the control of every placeholder in every pattern; each table's patterns are read
    // together with its own trigger combo.
    const auto addPlaceholders = [&](const std::vector<std::string_view>& patterns, std::string_view trigger) {
        for (std::string_view pattern : patterns) {
            for (const Placeholder& p : placeholdersOf(pattern, trigger)) named.push_back(p.control);
        }
    };
    addPlaceholders(skillPatterns(), kSkillTriggerCombo);
    addPlaceholders(potionPatterns(), kPotionTriggerCombo);
    addPlaceholders(consumePatterns(), kConsumeTriggerCombo);
    for (int index = 0; index < kSkillCount; ++index) {
        const auto shown = shownSkillParameters(index);
        named.insert(named.end(), shown->begin(), shown->end());
    }
    for (const PotionMode& mode : potionModes()) {
        named.push_back(mode.radio);
        for (std::string_view name : splitNames(mode.usedBoxes)) named.push_back(name);
    }
    for (const ConsumeKind& kind : consumeKinds()) named.push_back(kind.radio);
    for (const ItemFileField& field : itemFileFields()) named.push_back(field.control);
    // The count guards against the tables coming back empty, in which case the check below would
    // pass having checked nothing.
    EXPECT_GT(named.size(), 100u);
    for (std::string_view name : named) EXPECT_NE(findControl(name), nullptr) << name;
}

TEST(ControlNames, EachButtonLabelLiesRightBesideItsButton) {
    for (const ButtonLabel& pair : kButtonLabels) {
        const Control& label = controlNamed(pair.label);
        const Control& radio = controlNamed(pair.button);
        EXPECT_EQ(label.kind, ControlKind::Label) << pair.label;
        EXPECT_TRUE(radio.kind == ControlKind::Radio || radio.kind == ControlKind::CheckBox) << pair.button;
        EXPECT_EQ(label.parent, radio.parent) << pair.label;
        // The label's left edge must be within one pixel of the button's right edge, and their
        // vertical spans must overlap. A label at top 10, height 24 and a button at top 14, height
        // 16 pass, because 10 < 30 and 14 < 34.
        EXPECT_NEAR(label.left, radio.left + radio.width, 1) << pair.label;
        EXPECT_TRUE(label.top < radio.top + radio.height && radio.top < label.top + label.height) << pair.label;
    }
}

TEST(ControlNames, ControlNamedFindsKnownNamesAndThrowsOnOthers) {
    // Comparing addresses shows that controlNamed returns the very entry findControl points to.
    EXPECT_EQ(&controlNamed(kOutputBox), findControl("编辑框1"));
    EXPECT_EQ(controlNamed(kArrowRainGroup).kind, ControlKind::GroupBox);
    // Matching is exact: an empty name or a trailing space throws as well.
    for (std::string_view unknown : {"编辑框0", "", "编辑框1 ", "按钮"}) {
        EXPECT_THROW(controlNamed(unknown), std::logic_error) << unknown;
    }
    try {
        controlNamed("编辑框0");
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string_view(e.what()).find("编辑框0"), std::string_view::npos) << e.what();
    }
}

}  // namespace
