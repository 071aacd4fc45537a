/*
 * Turns item files into form data and back. parseItemFile checks the byte size, decodes the bytes,
 * parses them into an IniDocument and reads each kFields entry into ItemFileData maps keyed by
 * control name, filling fields the file leaves out with a new form's state and gathering warnings
 * in line order. The IniDocument itself is kept in the data, so serializeItemFile can start from a
 * copy of it and set only the fields the data holds; unknown sections, keys and comments are
 * written back as they were read. kFormBindings links the same control names to ItemForm members,
 * in both directions.
 */
#include "formats/item_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "editor/compose.h"
#include "editor/text.h"
#include "layout/control_names.h"
#include "layout/layout.h"

namespace editor {

namespace {

using enum ItemFileKind;

// Each field's section, key, control and kind. parseItemFile reads the fields in this order, and
// serializeItemFile sets them in this order. setValue appends a new key to its section and a new
// section to the end, so in a document built from nothing the sections follow their first use
// here, after [file]. A List field has an empty key because its whole section holds numbered keys.
constexpr std::array kFields{
    ItemFileField{"item", "id", kIdBox, Text},
    ItemFileField{"item", "display", kDisplayNameBox, Text},
    ItemFileField{"item", "hand", kHandBox, Text},
    ItemFileField{"item", "type", kTypeBox, Text},
    ItemFileField{"item", "lore", kLoreBox, Text},
    ItemFileField{"item", "description", kDescriptionBox, Text},
    ItemFileField{"attributes", "material", kMaterialBox, Text},
    ItemFileField{"attributes", "data", kDataValueBox, Text},
    ItemFileField{"attributes", "damage", kDamageBox, Text},
    ItemFileField{"attributes", "armour", kArmourBox, Text},
    ItemFileField{"attributes", "durability", kDurabilityBox, Text},
    ItemFileField{"attributes", "durability_bar", kDurabilityBarCheck, Check},
    ItemFileField{"attributes", "infinite_durability", kInfiniteDurabilityCheck, Check},
    ItemFileField{"attributes", "disappear", kDisappearBox, Text},
    ItemFileField{"attributes", "custom_recipe", kCustomRecipeCheck, Check},
    ItemFileField{"attributes", "remove_recipe", kRemoveRecipeCheck, Check},
    ItemFileField{"attributes", "give", kGiveCheck, Check},
    ItemFileField{"usage", "cost_exp", kCostExpBox, Text},
    ItemFileField{"usage", "cost_money", kCostMoneyBox, Text},
    ItemFileField{"usage", "level", kLevelBox, Text},
    ItemFileField{"usage", "repair_price", kRepairPriceBox, Text},
    ItemFileField{"usage", "permission", kPermissionBox, Text},
    ItemFileField{"usage", "keep_enchant", kKeepEnchantCombo, Selection},
    ItemFileField{"skills", "", kSkillList, List},
    ItemFileField{"potions", "", kPotionList, List},
    ItemFileField{"drop", "mob", kDropMobCombo, Selection},
    ItemFileField{"drop", "chance", kDropChanceBox, Text},
    ItemFileField{"consumes", "", kConsumeList, List},
    ItemFileField{"skill_editor", "skill", kSkillCombo, Selection},
    ItemFileField{"skill_editor", "trigger", kSkillTriggerCombo, Selection},
    ItemFileField{"skill_editor", "time", kSkillTimeBox, Text},
    ItemFileField{"skill_editor", "chance", kSkillChanceBox, Text},
    ItemFileField{"skill_editor", "power", kSkillPowerBox, Text},
    ItemFileField{"skill_editor", "material", kSkillMaterialBox, Text},
    ItemFileField{"skill_editor", "distance", kSkillDistanceBox, Text},
    ItemFileField{"skill_editor", "multiplier", kSkillMultiplierBox, Text},
    ItemFileField{"skill_editor", "count", kSkillCountBox, Text},
    ItemFileField{"skill_editor", "delay", kSkillDelayBox, Text},
    ItemFileField{"skill_editor", "projectile", kProjectileCombo, Selection},
    ItemFileField{"skill_editor", "breaks_blocks", kBreaksBlocksCombo, Selection},
    ItemFileField{"skill_editor", "sets_fire", kSetsFireCombo, Selection},
    ItemFileField{"skill_editor", "block_kind", kBlockKindCombo, Selection},
    ItemFileField{"skill_editor", "rain_radius", kRainRadiusBox, Text},
    ItemFileField{"skill_editor", "rain_height", kRainHeightBox, Text},
    ItemFileField{"skill_editor", "rain_power", kRainPowerBox, Text},
    ItemFileField{"skill_editor", "rain_delay", kRainDelayBox, Text},
    ItemFileField{"skill_editor", "rain_count", kRainCountBox, Text},
    ItemFileField{"potion_editor", "hit", kPotionHitRadio, Check},
    ItemFileField{"potion_editor", "purge", kPotionPurgeRadio, Check},
    ItemFileField{"potion_editor", "throw", kPotionThrowRadio, Check},
    ItemFileField{"potion_editor", "self", kPotionSelfRadio, Check},
    ItemFileField{"potion_editor", "effect", kPotionEffectCombo, Selection},
    ItemFileField{"potion_editor", "effect_class", kPotionEffectClassCombo, Selection},
    ItemFileField{"potion_editor", "trigger", kPotionTriggerCombo, Selection},
    ItemFileField{"potion_editor", "chance", kPotionChanceBox, Text},
    ItemFileField{"potion_editor", "duration", kPotionDurationBox, Text},
    ItemFileField{"potion_editor", "level", kPotionLevelBox, Text},
    ItemFileField{"potion_editor", "cooldown", kPotionCooldownBox, Text},
    ItemFileField{"consume_editor", "consume", kConsumeRadio, Check},
    ItemFileField{"consume_editor", "food", kFoodRadio, Check},
    ItemFileField{"consume_editor", "trigger", kConsumeTriggerCombo, Selection},
    ItemFileField{"consume_editor", "saturation", kSaturationBox, Text},
};

// A file with no [file] format key is read; one with a value other than kFormat is refused. Every
// save writes kFormat.
constexpr std::string_view kFileSection = "file";
constexpr std::string_view kFormatKey = "format";
constexpr std::string_view kFormat = "1";

// One or more ASCII digits: "007" is a list key, "" and "1a" are not.
bool isListKey(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Numeric order of digit strings of any length.
bool listKeyLess(std::string_view a, std::string_view b) {
    // Leading zeros are cut before comparing. For "000", find_first_not_of gives npos and the min
    // turns that into size(), so the result is "" and "0" equals "000". The strings are never
    // turned into integers, so no length can overflow: "10" against "9" is decided by length (2 >
    // 1), "12" against "19" by text.
    const auto significant = [](std::string_view k) { return k.substr(std::min(k.find_first_not_of('0'), k.size())); };
    a = significant(a), b = significant(b);
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::span<const std::string_view> itemsOf(std::string_view control) { return controlNamed(control).items; }

bool isMultiLine(std::string_view control) { return (controlNamed(control).editStyle & kMultiLine) != 0; }

std::string keyName(const ItemFileField& field) { return std::string(field.section) + "." + std::string(field.key); }

// Keeps the first 40 bytes and drops bytes from the end until the rest is valid UTF-8. The
// ellipsis depends on the value's length, not on what was dropped: a 41-byte value always gets
// one.
std::string quoted(std::string_view value) {
    constexpr std::size_t kShown = 40;
    std::string shown(value.substr(0, kShown));
    while (!shown.empty() && !isValidUtf8(shown)) shown.pop_back();  // never cut a character in two
    return "“" + shown + (value.size() > kShown ? "…" : "") + "”";
}

// Case-sensitive: "True" or "yes" gives nullopt, and readField then refuses the file.
std::optional<bool> readCheck(std::string_view value) {
    if (value == "true" || value == "1") return true;
    if (value == "false" || value == "0") return false;
    return std::nullopt;
}

// The item's index: its whole text, or else its key; -1 for "".
std::optional<int> readSelection(std::string_view control, std::string_view value) {
    if (value.empty()) return -1;
    const auto items = itemsOf(control);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == value) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (itemKey(items[i]) == value) return static_cast<int>(i);
    }
    return std::nullopt;
}

// Any index outside the items, -1 included, writes "", and readSelection reads "" back as -1.
std::string selectionText(std::string_view control, int index) {
    const auto items = itemsOf(control);
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return {};
    return std::string(items[static_cast<std::size_t>(index)]);
}

// Where the document's sections and keys stood in the file.
class Places {
public:
    explicit Places(const IniDocument& document) : document_(document) {}
    std::size_t header(std::string_view name) const {
        const auto* section = document_.section(name);
        return section ? section->line : 0;
    }
    std::size_t key(std::string_view name, std::string_view key) const {
        const auto* section = document_.section(name);
        if (!section) return 0;
        for (const IniDocument::Entry entry : section->entries) {
            if (entry.key == key) return entry.line;
        }
        return 0;
    }

private:
    const IniDocument& document_;
};

// The list's entries in number order; a message when one holds a line break.
LineNote readList(const ItemFileField& field, const IniDocument::Section& section, std::vector<std::string>& items) {
    const auto& entries = section.entries;
    // Files the editor wrote are in order already: then no index is built.
    std::size_t count = 0;
    // True while each list key is not below the one before, ties included. For keys 2, 1, 10 the
    // second key breaks it, and order is then sorted to 1, 2, 10.
    bool sorted = true;
    std::string_view last;
    for (const IniDocument::Entry entry : entries) {
        if (!isListKey(entry.key)) continue;
        // Compares with the previous list key only, since `last` skips other keys. Equal numbers
        // such as "1" and "01" count as in order.
        sorted = sorted && (count == 0 || !listKeyLess(entry.key, last));
        last = entry.key;
        ++count;
    }
    std::vector<std::uint32_t> order;
    if (!sorted) {
        order.reserve(count);
        for (std::uint32_t i = 0; i < entries.size(); ++i) {
            if (isListKey(entries[i].key)) order.push_back(i);
        }
        // Stable, so keys of equal number, such as "3" and "03", keep their order from the file.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return listKeyLess(entries[a].key, entries[b].key); });
    }
    items.reserve(count);
    // A lone CR is kept in the item; any LF is refused, alone or in CR LF. The first refused entry
    // stops the read.
    const auto take = [&](const IniDocument::Entry& entry) {
        // An LF, alone or after CR, would compose into a line of its own.
        if (entry.value.find('\n') != std::string_view::npos) {
            return LineNote{entry.line, "键 " + std::string(field.section) + "." + std::string(entry.key) +
                                            " 的值含有换行，但列表的一项只能有一行。"};
        }
        items.emplace_back(entry.value);
        return LineNote{};
    };
    if (sorted) {
        for (const IniDocument::Entry entry : entries) {
            if (!isListKey(entry.key)) continue;
            if (LineNote problem = take(entry); !problem.text.empty()) return problem;
        }
        return {};
    }
    for (const std::uint32_t i : order) {
        if (LineNote problem = take(entries[i]); !problem.text.empty()) return problem;
    }
    return {};
}

// Reads one field into `data`; a message when its value is of the wrong kind.
LineNote readField(const ItemFileField& field, const IniDocument& document, const Places& places, ItemFileData& data) {
    const std::string control(field.control);
    if (field.kind == List) {
        const auto* section = document.section(field.section);
        return section ? readList(field, *section, data.lists[control]) : LineNote{};
    }
    const auto value = document.value(field.section, field.key);
    if (!value) return {};
    const std::size_t line = places.key(field.section, field.key);
    switch (field.kind) {
    case Text:
        // A lone CR or LF is a character the box holds; CR LF is a line break.
        if (!isMultiLine(field.control) && value->find(kLineBreak) != std::string_view::npos) {
            return {line, "键 " + keyName(field) + " 的值含有换行，但它只能有一行。"};
        }
        data.texts[control] = std::string(*value);
        return {};
    case Check:
        if (const auto check = readCheck(*value)) {
            data.checks[control] = *check;
            return {};
        }
        return {line, "键 " + keyName(field) + " 的值" + quoted(*value) + "不是 true 或 false。"};
    case Selection:
        if (const auto index = readSelection(field.control, *value)) {
            data.selections[control] = *index;
            return {};
        }
        return {line, "键 " + keyName(field) + " 的值" + quoted(*value) + "不是可选的项目。"};
    case List:
        break;
    }
    return {};
}

// Equal but for ASCII case, or for one letter changed, added or left out.
bool nearlySame(std::string_view a, std::string_view b) {
    if (a.size() < b.size()) std::swap(a, b);
    if (a.size() - b.size() > 1) return false;
    const auto same = [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    };
    std::size_t i = 0;
    while (i < b.size() && same(a[i], b[i])) ++i;
    // Reached only when the sizes are equal, since `i` cannot pass b.size().
    if (i == a.size()) return true;  // only case differs
    // One letter changed, or one more in `a`: the rest then agrees.
    const std::string_view restA = a.substr(i + 1), restB = a.size() == b.size() ? b.substr(i + 1) : b.substr(i);
    return std::equal(restA.begin(), restA.end(), restB.begin(), restB.end(), same);
}

// Exact and case-sensitive: "[Item]" is unknown, so warnAboutNearNames can suggest [item]. The ""
// section, for keys above the first header, is never known.
bool isKnownSection(std::string_view name) {
    return name == kFileSection || name == kItemFileOutputSection ||
           std::any_of(kFields.begin(), kFields.end(), [&](const auto& f) { return f.section == name; });
}

bool isKnownKey(std::string_view section, std::string_view key) {
    if (section == kFileSection) return key == kFormatKey;
    if (section == kItemFileOutputSection) return key == kItemFileOutputKey;
    return std::any_of(kFields.begin(), kFields.end(), [&](const auto& f) {
        // In a list section, every key made only of digits is known, and no other key is: the
        // field's empty key matches only "".
        return f.section == section && (f.key == key || (f.kind == List && isListKey(key)));
    });
}

// Sections and keys of the file's own that look like a mistyped name of the
// table's: they are kept, but not read.
void warnAboutNearNames(const IniDocument& document, std::vector<LineNote>& warnings) {
    std::vector<std::string_view> sectionNames{kFileSection, kItemFileOutputSection};
    for (const auto& f : kFields) {
        if (std::find(sectionNames.begin(), sectionNames.end(), f.section) == sectionNames.end()) {
            sectionNames.push_back(f.section);
        }
    }
    for (const IniDocument::Section& section : document.sections()) {
        const std::string& name = section.name;
        // The "" section is skipped because of the name.empty() check below.
        if (!isKnownSection(name)) {
            for (std::string_view known : sectionNames) {
                if (!name.empty() && nearlySame(name, known)) {
                    warnings.push_back({section.line, "节 [" + name +
                                                          "] 不是物品文件的节，它的内容不会被读取；是不是 [" +
                                                          std::string(known) + "]？"});
                    break;
                }
            }
            continue;
        }
        std::vector<std::string_view> keys;
        if (name == kFileSection) keys.push_back(kFormatKey);
        if (name == kItemFileOutputSection) keys.push_back(kItemFileOutputKey);
        for (const auto& f : kFields) {
            if (f.section == name && f.kind != List) keys.push_back(f.key);
        }
        for (const IniDocument::Entry entry : section.entries) {
            if (isKnownKey(name, entry.key)) continue;
            for (std::string_view known : keys) {
                if (nearlySame(entry.key, known)) {
                    warnings.push_back({entry.line, "节 [" + name + "] 的键“" + std::string(entry.key) +
                                                        "”不是物品文件的键，它的值不会被读取；是不是“" +
                                                        std::string(known) + "”？"});
                    break;
                }
            }
        }
    }
}

// The control's state in a new form, for a field the file leaves out.
void addNewFormState(const ItemFileField& field, ItemFileData& data) {
    const Control& control = controlNamed(field.control);
    const std::string name(field.control);
    switch (field.kind) {
    case Text:
        data.texts.try_emplace(name, control.text);
        break;
    case Check:
        data.checks.try_emplace(name, control.checked);
        break;
    case Selection:
        data.selections.try_emplace(name, -1);
        break;
    case List:
        data.lists.try_emplace(name);
        break;
    }
}

// A header with no keys under it is enough. A file with none of these sections is refused as not
// an item file.
bool hasItemSection(const IniDocument& document) {
    if (document.section(kItemFileOutputSection) || document.section(kFileSection)) return true;
    return std::any_of(kFields.begin(), kFields.end(), [&](const auto& f) { return document.section(f.section); });
}

// In place of the old entries, so that their comments and their order among
// the section's other keys stay.
void writeList(IniDocument& document, std::string_view section, const std::vector<std::string>& items) {
    std::vector<std::pair<std::string, std::string>> numbered;
    numbered.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) numbered.emplace_back(std::to_string(i + 1), items[i]);
    document.replaceKeysIf(section, isListKey, numbered);
}

// The form's fields by control name, in one place for both directions.
struct FormBinding {
    std::string_view control;
    std::string ItemForm::*text = nullptr;
    bool ItemForm::*check = nullptr;
    int ItemForm::*selection = nullptr;
    std::vector<std::string> ItemForm::*list = nullptr;
};

const std::array kFormBindings{
    FormBinding{kIdBox, &ItemForm::id},
    FormBinding{kDisplayNameBox, &ItemForm::displayName},
    FormBinding{kHandBox, &ItemForm::hand},
    FormBinding{kTypeBox, &ItemForm::itemType},
    FormBinding{kLoreBox, &ItemForm::lore},
    FormBinding{kDisappearBox, &ItemForm::disappear},
    FormBinding{kCostExpBox, &ItemForm::costExp},
    FormBinding{kCostMoneyBox, &ItemForm::costMoney},
    FormBinding{kLevelBox, &ItemForm::level},
    FormBinding{kRepairPriceBox, &ItemForm::repairPrice},
    FormBinding{kPermissionBox, &ItemForm::permission},
    FormBinding{kDescriptionBox, &ItemForm::description},
    FormBinding{kMaterialBox, &ItemForm::materialId},
    FormBinding{kDataValueBox, &ItemForm::dataValue},
    FormBinding{kDamageBox, &ItemForm::damage},
    FormBinding{kArmourBox, &ItemForm::armour},
    FormBinding{kDurabilityBox, &ItemForm::durability},
    FormBinding{kDropChanceBox, &ItemForm::dropChance},
    FormBinding{.control = kDurabilityBarCheck, .check = &ItemForm::showDurabilityBar},
    FormBinding{.control = kInfiniteDurabilityCheck, .check = &ItemForm::infiniteDurability},
    FormBinding{.control = kCustomRecipeCheck, .check = &ItemForm::customRecipe},
    FormBinding{.control = kRemoveRecipeCheck, .check = &ItemForm::removeRecipe},
    FormBinding{.control = kGiveCheck, .check = &ItemForm::giveItem},
    FormBinding{.control = kKeepEnchantCombo, .selection = &ItemForm::keepEnchant},
    FormBinding{.control = kDropMobCombo, .selection = &ItemForm::dropSelection},
    FormBinding{.control = kSkillList, .list = &ItemForm::skillPowers},
    FormBinding{.control = kPotionList, .list = &ItemForm::potionPowers},
    FormBinding{.control = kConsumeList, .list = &ItemForm::consumePowers},
};

// Whether the document holds the field: its key, or a list's section.
bool documentHolds(const IniDocument& document, const ItemFileField& field) {
    return field.kind == List ? document.section(field.section) != nullptr
                              : document.value(field.section, field.key).has_value();
}

// Every key a save writes is in the document: a save then adds nothing.
bool documentHoldsEveryKey(const IniDocument& document) {
    return document.value(kFileSection, kFormatKey) &&
           std::all_of(kFields.begin(), kFields.end(), [&](const auto& f) { return documentHolds(document, f); });
}

}  // namespace

std::span<const ItemFileField> itemFileFields() { return kFields; }

// Built once, on first call: the bytes a form made from control defaults alone serializes to. That
// covers the byte-order mark, the format key and every field. One line break is added for the
// blank line the first section gets in a file. A file that holds every key may exceed
// kMaxItemFileBytes by this much.
std::size_t itemFileKeysAllowance() {
    static const std::size_t allowance = [] {
        ItemFileData newForm;  // every key as a new form holds it
        for (const auto& field : kFields) addNewFormState(field, newForm);
        // Serialized alone, the first section has no blank line above it; in a file each one has.
        return serializeItemFile(newForm).size() + kLineBreak.size();
    }();
    return allowance;
}

// Nothing larger is decoded at all.
std::size_t itemFileReadLimit() { return kMaxItemFileBytes + itemFileKeysAllowance(); }

// Empty means the size is acceptable. holdsEveryKey raises the limit by itemFileKeysAllowance().
std::string itemFileSizeProblem(std::size_t bytes, bool holdsEveryKey) {
    if (bytes <= kMaxItemFileBytes + (holdsEveryKey ? itemFileKeysAllowance() : 0)) return {};
    return "文件太大（" + megabytes(bytes) + "），物品文件不能超过 " + megabytes(kMaxItemFileBytes) + "。";
}

// A field counts when any of the four maps has its control, or when the kept document has its key
// or list section. The format key is not checked here.
bool holdsEveryKey(const ItemFileData& data) {
    return std::all_of(kFields.begin(), kFields.end(), [&](const ItemFileField& field) {
        const std::string control(field.control);
        return data.texts.contains(control) || data.checks.contains(control) || data.selections.contains(control) ||
               data.lists.contains(control) || documentHolds(data.document, field);
    });
}

// Linear over the table; nullptr for a control with no field.
const ItemFileField* itemFileFieldOf(std::string_view control) {
    for (const auto& field : kFields) {
        if (field.control == control) return &field;
    }
    return nullptr;
}

ParsedItemFile parseItemFile(std::string_view bytes, const Cp936ToUtf8& cp936ToUtf8) {
    const auto refused = [](std::string problem, std::size_t line = 0) {
        ParsedItemFile parsed;
        parsed.error = std::move(problem);
        parsed.line = line;
        return parsed;
    };
    // Above the plain limit, only a file holding every key a save writes is read.
    const std::string sizeProblem = itemFileSizeProblem(bytes.size());
    if (bytes.size() > itemFileReadLimit()) return refused(sizeProblem);
    DecodedText text = decodeText(bytes, cp936ToUtf8);
    // When the file is also too large, the size message replaces the decoding error.
    if (!text.text) return sizeProblem.empty() ? refused(std::move(text.error), text.line) : refused(sizeProblem);
    // Text of only blanks and line breaks is refused as empty before parsing.
    if (text.text->find_first_not_of(" \t\r\n") == std::string::npos) return refused("文件是空的。");
    IniDocument::Parsed ini = IniDocument::parse(std::move(*text.text));
    if (!ini.document) {
        if (!sizeProblem.empty()) return refused(sizeProblem);
        return refused("文件已损坏或不完整：" + ini.error, ini.line);
    }
    const IniDocument& document = *ini.document;
    // An oversized file that parsed is accepted only if a save would add no keys to it.
    if (!sizeProblem.empty() && !documentHoldsEveryKey(document)) return refused(sizeProblem);
    if (!hasItemSection(document)) return refused("文件里没有物品的任何一节（如 [item]），不是物品文件。");
    const Places places(document);
    if (const auto format = document.value(kFileSection, kFormatKey); format && *format != kFormat) {
        return refused("文件的格式版本" + quoted(*format) + "不是本程序能读的版本 " + std::string(kFormat) + "。",
                       places.key(kFileSection, kFormatKey));
    }

    // The first field with a wrong value refuses the whole file, in kFields order. The message
    // carries the field's line from Places.
    ParsedItemFile parsed;
    ItemFileData data;
    for (const auto& field : kFields) {
        if (LineNote problem = readField(field, document, places, data); !problem.text.empty()) {
            return refused(std::move(problem.text), problem.line);
        }
        addNewFormState(field, data);
    }
    if (const auto output = document.value(kItemFileOutputSection, kItemFileOutputKey)) {
        data.handEditedOutput = std::string(*output);
    }
    // Decoding warnings come first, then the INI reader's, then the name warnings; sortByLine puts
    // them in line order at the end.
    parsed.warnings = std::move(text.warnings);
    parsed.warnings.insert(parsed.warnings.end(), ini.warnings.begin(), ini.warnings.end());
    warnAboutNearNames(document, parsed.warnings);
    // The warning's line is the [item] header, or 0 when there is no [item] section.
    if (!document.value("item", "id")) {
        parsed.warnings.push_back({places.header("item"), "物品没有 ID（节 [item] 里没有键 id），组合不出任何指令。"});
    }
    sortByLine(parsed.warnings);
    // Must come after the last use of `document` and `places`, which both refer into ini.document.
    data.document = std::move(*ini.document);
    parsed.data = std::move(data);
    return parsed;
}

std::string serializeItemFile(const ItemFileData& data) {
    // A copy, so the data stays as it was. Fields missing from the maps keep whatever the document
    // read. setValue's result is not checked: a refused value leaves the old one in place.
    IniDocument document = data.document;
    // Set before any field, so a document built from nothing has [file] first.
    document.setValue(kFileSection, kFormatKey, kFormat);
    for (const auto& field : kFields) {
        switch (field.kind) {
        case Text:
            if (auto found = data.texts.find(field.control); found != data.texts.end()) {
                document.setValue(field.section, field.key, found->second);
            }
            break;
        case Check:
            if (auto found = data.checks.find(field.control); found != data.checks.end()) {
                document.setValue(field.section, field.key, found->second ? "true" : "false");
            }
            break;
        case Selection:
            if (auto found = data.selections.find(field.control); found != data.selections.end()) {
                // An index outside the items is written as "".
                document.setValue(field.section, field.key, selectionText(field.control, found->second));
            }
            break;
        case List:
            if (auto found = data.lists.find(field.control); found != data.lists.end()) {
                writeList(document, field.section, found->second);
            }
            break;
        }
    }
    // With no hand-edited output, the key is removed. The section goes too, but only when nothing
    // else is left in it; other keys in it keep it.
    if (data.handEditedOutput) {
        document.setValue(kItemFileOutputSection, kItemFileOutputKey, *data.handEditedOutput);
    } else {
        document.removeKey(kItemFileOutputSection, kItemFileOutputKey);
        if (const auto* output = document.section(kItemFileOutputSection); output && output->entries.empty()) {
            document.removeSection(kItemFileOutputSection);
        }
    }
    return document.serialize();
}

// Only bound controls enter the data, and each of them always gets its map entry. The
// editor-section fields stay absent, so a later save leaves their keys as the document holds them.
ItemFileData itemFileDataOf(const ItemForm& form) {
    ItemFileData data;
    for (const FormBinding& b : kFormBindings) {
        const std::string control(b.control);
        if (b.text) data.texts[control] = form.*b.text;
        if (b.check) data.checks[control] = form.*b.check;
        if (b.selection) data.selections[control] = form.*b.selection;
        if (b.list) data.lists[control] = form.*b.list;
    }
    return data;
}

namespace {

// The form's fields but its power lists, which stay where they are.
ItemForm itemFormWithoutListsOf(const ItemFileData& data) {
    ItemForm form;
    for (const FormBinding& b : kFormBindings) {
        if (auto t = data.texts.find(b.control); b.text && t != data.texts.end()) form.*b.text = t->second;
        if (auto c = data.checks.find(b.control); b.check && c != data.checks.end()) form.*b.check = c->second;
        if (auto s = data.selections.find(b.control); b.selection && s != data.selections.end()) {
            form.*b.selection = s->second;
        }
    }
    // Derived from the selection: -1 or any index outside the items gives "".
    form.dropItemText = selectionText(kDropMobCombo, form.dropSelection);
    return form;
}

// A view into `data`, valid while data.lists is unchanged; empty when the list is missing.
std::span<const std::string> listOf(const ItemFileData& data, std::string_view control) {
    const auto found = data.lists.find(control);
    return found == data.lists.end() ? std::span<const std::string>() : std::span<const std::string>(found->second);
}

}  // namespace

// The lists are copied into the form here, on top of the other fields.
ItemForm itemFormOf(const ItemFileData& data) {
    ItemForm form = itemFormWithoutListsOf(data);
    for (const FormBinding& b : kFormBindings) {
        if (auto l = data.lists.find(b.control); b.list && l != data.lists.end()) form.*b.list = l->second;
    }
    return form;
}

// A hand-edited output is returned as it is. Otherwise the text is composed from the form and
// spans over the data's lists.
std::string outputTextOf(const ItemFileData& data) {
    if (data.handEditedOutput) return *data.handEditedOutput;
    return composeText(itemFormWithoutListsOf(data),
                       {listOf(data, kSkillList), listOf(data, kPotionList), listOf(data, kConsumeList)});
}

// Matches outputTextOf's choice. For a composed output the size comes from composedSize, so the
// text is not built here.
std::size_t outputSizeOf(const ItemFileData& data) {
    if (data.handEditedOutput) return data.handEditedOutput->size();
    return composedSize(itemFormWithoutListsOf(data),
                        {listOf(data, kSkillList), listOf(data, kPotionList), listOf(data, kConsumeList)});
}

}  // namespace editor
