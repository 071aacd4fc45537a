/*
 * Tests fieldProblems, which checks an ItemForm's text fields and returns one problem per bad
 * field. Each problem names its layout control, a field label and a reason that quotes the
 * offending text in 「」. Problems come in the form's field order, and an empty id is reported only
 * when something else is filled in.
 */
#include "editor/field_checks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "layout/control_names.h"
#include "layout/layout.h"

using namespace editor;

namespace {

// Sets only the id, so any problem found comes from the id or from the one field a case sets.
ItemForm withId(std::string id) {
    ItemForm form;
    form.id = std::move(id);
    return form;
}

// The id must contain no whitespace: a space, a tab or the escaped multi-byte separator each give
// exactly one ID problem.
TEST(FieldChecks, TheIdMustBeOneWord) {
    struct Case {
        const char* id;
        bool refused;
    };
    const Case cases[] = {
        {"frost_blade", false}, {"霜之刃", false}, {"霜 之刃", true}, {"a\tb", true}, {"霜\xE3\x80\x80之刃", true}};
    for (const Case& c : cases) {
        const auto problems = fieldProblems(withId(c.id));
        ASSERT_EQ(problems.size(), c.refused ? 1u : 0u) << c.id;
        if (!c.refused) continue;
        EXPECT_EQ(problems[0].control, kIdBox);
        EXPECT_EQ(problems[0].field, "ID");
        EXPECT_FALSE(problems[0].reason.empty());
    }
    EXPECT_NE(fieldProblems(withId("霜 之刃"))[0].reason.find("「霜 之刃」"), std::string::npos);
}

// A default form, or one with only ticked boxes, passes as new. A display name or a power list
// makes the empty id a problem.
TEST(FieldChecks, AnEmptyIdCountsOnlyInAFormFilledInOtherwise) {
    EXPECT_TRUE(fieldProblems(ItemForm{}).empty()) << "a new form";
    ItemForm ticked;
    ticked.customRecipe = true;
    EXPECT_TRUE(fieldProblems(ticked).empty());
    ItemForm named;
    named.displayName = "§b霜之刃";
    EXPECT_EQ(fieldProblems(named).size(), 1u);
    ItemForm powered;
    powered.skillPowers = {"aoe tick 1"};
    EXPECT_EQ(fieldProblems(powered).size(), 1u);
}

// A pointer-to-member lets one table drive every number box. Armour takes an optional minus and
// digits only, and damage allows two numbers joined by exactly one space. Disappear and drop
// chance allow decimals with digits on both sides of the point, and an empty box passes.
TEST(FieldChecks, NumberBoxesHoldNumbersOfTheirKind) {
    struct Case {
        std::string ItemForm::*field;
        std::string_view control;
        const char* value;
        bool refused;
    };
    const Case cases[] = {
        {&ItemForm::armour, kArmourBox, "12", false},         {&ItemForm::armour, kArmourBox, "abc十", true},
        {&ItemForm::armour, kArmourBox, "-3", false},         {&ItemForm::armour, kArmourBox, "1.5", true},
        {&ItemForm::armour, kArmourBox, " 12", true},         {&ItemForm::armour, kArmourBox, "-", true},
        {&ItemForm::damage, kDamageBox, "5 10", false},       {&ItemForm::damage, kDamageBox, "5", false},
        {&ItemForm::damage, kDamageBox, "5  10", true},       {&ItemForm::damage, kDamageBox, "5 ", true},
        {&ItemForm::durability, kDurabilityBox, "十", true},  {&ItemForm::costExp, kCostExpBox, "3x", true},
        {&ItemForm::costMoney, kCostMoneyBox, "100", false},  {&ItemForm::level, kLevelBox, "a", true},
        {&ItemForm::repairPrice, kRepairPriceBox, "", false}, {&ItemForm::disappear, kDisappearBox, "0.5", false},
        {&ItemForm::disappear, kDisappearBox, "1=100", true}, {&ItemForm::dropChance, kDropChanceBox, "2.5", false},
        {&ItemForm::dropChance, kDropChanceBox, ".5", true},  {&ItemForm::dropChance, kDropChanceBox, "2.", true},
    };
    for (const Case& c : cases) {
        ItemForm form = withId("x");
        form.*c.field = c.value;
        const auto problems = fieldProblems(form);
        ASSERT_EQ(problems.size(), c.refused ? 1u : 0u) << c.control << " " << c.value;
        if (!c.refused) continue;
        EXPECT_EQ(problems[0].control, c.control);
        EXPECT_NE(problems[0].reason.find(std::string("「") + c.value + "」"), std::string::npos) << problems[0].reason;
    }
}

// Cost exp is reported before durability even though durability was set first. Every name from
// checkedFields must be an edit control in the layout.
TEST(FieldChecks, ProblemsComeInTheFormsOrderAndNameBoxesOfTheLayout) {
    ItemForm form = withId("a b");
    form.durability = "x";
    form.costExp = "y";
    const auto problems = fieldProblems(form);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].control, kIdBox);
    EXPECT_EQ(problems[1].control, kCostExpBox);
    EXPECT_EQ(problems[2].control, kDurabilityBox);
    for (std::string_view name : checkedFields()) {
        const Control* box = findControl(name);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->kind, ControlKind::Edit) << name;
    }
}

}  // namespace
