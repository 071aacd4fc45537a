/*
 * Finds form values the plug-in would refuse or misread. A table of number boxes links each
 * control, its shown name and a pointer to the ItemForm string it checks with the kind of number
 * the box must hold. fieldProblems first checks the id, then each non-empty number box in table
 * order, and builds one problem per failing value. checkedFields lists the id box followed by the
 * same table's controls, so it names every box fieldProblems can report.
 */
#include "editor/field_checks.h"

#include <algorithm>

#include "layout/control_names.h"

namespace editor {

namespace {

// What a number box must hold for the plug-in to read it.
enum class Number { Whole, WholeOrRange, Decimal };

struct NumberBox {
    std::string_view control;
    std::string_view field;
    // Read through `form.*value`, so one loop can check every box.
    std::string ItemForm::*value;
    Number kind;
};

// In the form's order, after the id.
constexpr NumberBox kNumberBoxes[] = {
    {kDisappearBox, "会消失", &ItemForm::disappear, Number::Decimal},
    {kCostExpBox, "消耗经验", &ItemForm::costExp, Number::Whole},
    {kCostMoneyBox, "消耗金币", &ItemForm::costMoney, Number::Whole},
    {kLevelBox, "使用等级", &ItemForm::level, Number::Whole},
    {kRepairPriceBox, "修理价格", &ItemForm::repairPrice, Number::Whole},
    {kDamageBox, "伤害", &ItemForm::damage, Number::WholeOrRange},
    {kArmourBox, "护甲", &ItemForm::armour, Number::Whole},
    {kDurabilityBox, "耐久", &ItemForm::durability, Number::Whole},
    {kDropChanceBox, "掉落几率", &ItemForm::dropChance, Number::Decimal},
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An optional minus and at least one digit.
bool isWhole(std::string_view text) {
    // "-5" passes, while "-", "+5" and "" fail. The minus sign is dropped before the digit test,
    // so a lone minus leaves nothing.
    if (text.starts_with('-')) text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// "1.5" and "-0.5" pass. "1." fails because the fraction is empty, and ".5" fails because the
// whole part is empty. Only the first point splits the text, so "1.2.3" fails when the fraction
// meets the second point.
bool isDecimal(std::string_view text) {
    const auto point = text.find('.');
    if (point == std::string_view::npos) return isWhole(text);
    const std::string_view fraction = text.substr(point + 1);
    return isWhole(text.substr(0, point)) && !fraction.empty() &&
           std::all_of(fraction.begin(), fraction.end(), isDigit);
}

bool holds(Number kind, std::string_view text) {
    switch (kind) {
    case Number::Whole:
        return isWhole(text);
    // Only the first blank splits the text. "3 7" passes, but "3 " and "3  7" fail because one
    // half is empty or starts with a blank.
    case Number::WholeOrRange: {
        const auto blank = text.find(' ');
        return blank == std::string_view::npos ? isWhole(text)
                                               : isWhole(text.substr(0, blank)) && isWhole(text.substr(blank + 1));
    }
    case Number::Decimal:
        return isDecimal(text);
    }
    return false;
}

std::string_view expected(Number kind) {
    switch (kind) {
    case Number::Whole:
        return "一个整数";
    case Number::WholeOrRange:
        return "一个整数，或用一个空格隔开的两个整数（最小值 最大值）";
    case Number::Decimal:
        return "一个数（可以带小数点）";
    }
    return {};
}

// A blank of any kind the server splits words at: space, tab, ideographic space.
bool hasBlank(std::string_view text) {
    return text.find_first_of(" \t") != std::string_view::npos || text.find("\xE3\x80\x80") != std::string_view::npos;
}

// Whether anything but the id is filled in: a new, empty form is no problem.
bool hasContentBesidesId(const ItemForm& f) {
    // Only these strings and the three power lists count as content. The checkboxes, the drop
    // selection and its item text do not, so a form with nothing but ticks still counts as empty.
    for (const std::string* text : {&f.displayName, &f.hand, &f.itemType, &f.lore, &f.disappear, &f.costExp,
                                    &f.costMoney, &f.level, &f.repairPrice, &f.permission, &f.description,
                                    &f.materialId, &f.dataValue, &f.damage, &f.armour, &f.durability, &f.dropChance}) {
        if (!text->empty()) return true;
    }
    return !f.skillPowers.empty() || !f.potionPowers.empty() || !f.consumePowers.empty();
}

}  // namespace

std::vector<FieldProblem> fieldProblems(const ItemForm& form) {
    std::vector<FieldProblem> problems;
    // An empty id is reported only when the rest of the form is filled in. Because of the else, a
    // non-empty id is the only kind tested for blanks.
    if (form.id.empty() && hasContentBesidesId(form)) {
        problems.push_back({kIdBox, "ID", "ID 是空的：没有 ID 就不会生成任何指令。"});
    } else if (hasBlank(form.id)) {
        problems.push_back({kIdBox, "ID", "ID 里有空格：服务器会把「" + form.id + "」读成几个词，指令不会生效。"});
    }
    for (const NumberBox& box : kNumberBoxes) {
        const std::string& value = form.*box.value;
        // Empty boxes are not problems: the composer leaves out their commands.
        if (value.empty() || holds(box.kind, value)) continue;
        problems.push_back(
            {box.control, box.field, "「" + value + "」不是数字：插件只接受" + std::string(expected(box.kind)) + "。"});
    }
    return problems;
}

std::vector<std::string_view> checkedFields() {
    std::vector<std::string_view> fields{kIdBox};
    for (const NumberBox& box : kNumberBoxes) fields.push_back(box.control);
    return fields;
}

}  // namespace editor
