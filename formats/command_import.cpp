#include "formats/command_import.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "editor/compose.h"
#include "editor/effect_powers.h"
#include "editor/skill_powers.h"
#include "editor/text.h"
#include "layout/layout.h"

namespace editor {

namespace {

constexpr std::string_view kCommandPrefix = "/rpgitem ";

// Sub-commands that carry one field verbatim: word + value.
struct WordField {
    std::string_view word;
    std::string ItemForm::*field;
};

constexpr std::array kWordFields{
    WordField{"display ", &ItemForm::displayName},     WordField{"hand ", &ItemForm::hand},
    WordField{"type ", &ItemForm::itemType},           WordField{"lore ", &ItemForm::lore},
    WordField{"disappear  ", &ItemForm::disappear},    WordField{"costexp ", &ItemForm::costExp},
    WordField{"costmoney ", &ItemForm::costMoney},     WordField{"level ", &ItemForm::level},
    WordField{"repairprice ", &ItemForm::repairPrice}, WordField{"damage ", &ItemForm::damage},
    WordField{"armour ", &ItemForm::armour},           WordField{"durability ", &ItemForm::durability},
};

struct PowerKind {
    std::string prefix;  // the pattern's text before its first placeholder
    std::vector<std::string> ItemForm::*list;
};

std::vector<PowerKind> powerKinds() {
    std::vector<PowerKind> kinds;
    const auto add = [&](const std::vector<std::string_view>& patterns, std::vector<std::string> ItemForm::*list) {
        for (std::string_view pattern : patterns)
            kinds.push_back({std::string(pattern.substr(0, pattern.find('{'))), list});
    };
    add(skillPatterns(), &ItemForm::skillPowers);
    add(potionPatterns(), &ItemForm::potionPowers);
    add(consumePatterns(), &ItemForm::consumePowers);
    return kinds;
}

// The drop combo's item whose text holds "(" + mob + ")".
int dropSelectionOf(std::string_view mob) {
    const auto items = creatureItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (textBetween(items[i], "(", ")") == mob) return static_cast<int>(i);
    }
    return -1;
}

class Importer {
public:
    Importer() { form_.giveItem = false; }

    // Sets the field `subCommand` stands for; false when it stands for none,
    // or only for fields an earlier line already set (it would be lost).
    bool read(std::string_view sub) {
        if (sub == "remove") return claim(removeSeen_);
        if (sub == "create") return claim(createSeen_);
        // "durability togglebar" may also be a durability value of that name.
        ++lineNumber_;
        if (sub == "durability togglebar" && claim(form_.showDurabilityBar)) {
            barLine_ = lineNumber_;
            return true;
        }
        if (sub == "durability infinite" && claim(form_.infiniteDurability)) {
            infiniteLine_ = lineNumber_;
            return true;
        }
        if (sub == "recipe 1") return claim(form_.customRecipe);
        if (sub == "removerecipe") return claim(form_.removeRecipe);
        if (sub == "give") return claim(form_.giveItem);
        if (sub == "keep enchant true") return claimSelection(form_.keepEnchant, 0);
        if (sub == "keep enchant false") return claimSelection(form_.keepEnchant, 1);
        if (sub.starts_with("description desc add ")) {
            descriptionLines_.push_back(sub.substr(21));
            return true;
        }
        if (sub.starts_with("permission ")) return readPermission(sub.substr(11));
        if (sub.starts_with("item ")) return readMaterial(sub.substr(5));
        if (sub.starts_with("drop ")) return readDrop(sub.substr(5));
        if (sub.starts_with("power ")) return readPower(sub.substr(6));
        for (const WordField& word : kWordFields) {
            if (sub.starts_with(word.word)) return claimText(form_.*word.field, sub.substr(word.word.size()));
        }
        return false;
    }

    // Whether every power has a kind and the kinds follow the composer's
    // order (skills, potions, consumes from the drop line on): then the
    // lists by kind compose the lines as they came.
    bool kindsKeepOrder() const { return kindsSorted() && (!dropAfterPowers_ || *dropAfterPowers_ == consumesAt()); }

    // The form the lines read so far make; the importer stays as it is, so
    // that both ways of placing the powers can be tried.
    ItemForm finish(bool powersByOrder) const {
        ItemForm form = form_;
        placePowers(form, powersByOrder);
        // The composer writes a durability value before both flags, so an
        // "infinite" ahead of the bar flag was the value of that name.
        if (infiniteLine_ && barLine_ && infiniteLine_ < barLine_ && form.durability.empty()) {
            form.durability = "infinite";
            form.infiniteDurability = false;
        }
        // splitBoxLines drops the empty piece after a final break, so a last
        // empty line needs that break written out.
        for (std::size_t i = 0; i < descriptionLines_.size(); ++i) {
            if (i > 0) form.description += kLineBreak;
            form.description += descriptionLines_[i];
        }
        if (!descriptionLines_.empty() && descriptionLines_.back().empty()) form.description += kLineBreak;
        return form;
    }

private:
    static bool claim(bool& flag) { return !flag && (flag = true); }

    static bool claimText(std::string& field, std::string_view value) {
        if (!field.empty() || value.empty()) return false;
        field = value;
        return true;
    }

    static bool claimSelection(int& selection, int value) {
        if (selection != -1) return false;
        selection = value;
        return true;
    }

    // "permission " + value + " true"
    bool readPermission(std::string_view rest) {
        constexpr std::string_view kTail = " true";
        if (rest.size() <= kTail.size() || !rest.ends_with(kTail)) return false;
        return claimText(form_.permission, rest.substr(0, rest.size() - kTail.size()));
    }

    // "item " + material + " " + data value; the material is never empty.
    bool readMaterial(std::string_view rest) {
        const std::size_t blank = rest.find(' ', 1);
        if (blank == std::string_view::npos || !form_.materialId.empty()) return false;
        form_.materialId = rest.substr(0, blank);
        form_.dataValue = rest.substr(blank + 1);
        return true;
    }

    // "drop " + mob + " " + chance
    bool readDrop(std::string_view rest) {
        const std::size_t blank = rest.find(' ');
        if (blank == std::string_view::npos || form_.dropSelection != -1) return false;
        const int selection = dropSelectionOf(rest.substr(0, blank));
        const std::string_view chance = rest.substr(blank + 1);
        if (selection == -1 || chance.empty()) return false;
        form_.dropSelection = selection;
        dropAfterPowers_ = powers_.size();
        form_.dropItemText = creatureItems()[static_cast<std::size_t>(selection)];
        form_.dropChance = chance;
        return true;
    }

    // Every power line is taken; finish() decides its list.
    bool readPower(std::string_view entry) {
        const PowerKind* best = nullptr;
        for (const PowerKind& kind : kinds()) {
            if (entry.starts_with(kind.prefix) && (!best || kind.prefix.size() > best->prefix.size())) best = &kind;
        }
        powers_.push_back({entry, best ? best->list : nullptr});
        return true;
    }

    // Each power to the list of its kind when the kinds come in the
    // composer's order (skills, potions, then consumes; lines shuffled
    // around the drop line are read so too) and `byOrder` is false; otherwise (a list filled from a file holds any
    // text) the lines are cut into three runs in their order, where most of them meet their kind, the consume run
    // starting after the drop line when there is one.
    void placePowers(ItemForm& form, bool byOrder) const {
        if (!byOrder && kindsSorted()) {
            for (const Power& p : powers_) (form.*p.list).emplace_back(p.entry);
            return;
        }
        const std::size_t n = powers_.size();
        std::vector<std::uint32_t> count[3];  // count[r][t]: powers of rank r among the first t
        for (auto& c : count) c.assign(n + 1, 0);
        for (std::size_t t = 0; t < n; ++t) {
            for (int r = 0; r < 3; ++r) count[r][t + 1] = count[r][t] + (rank(powers_[t]) == r ? 1 : 0);
        }
        const auto c = [&](int r, std::size_t t) { return static_cast<long long>(count[r][t]); };
        std::size_t bestI = 0, bestJ = n, runI = 0;
        long long bestScore = -1;
        for (std::size_t j = 0; j <= n; ++j) {
            // The best skill run for a potion run ending at j.
            if (c(0, j) - c(1, j) > c(0, runI) - c(1, runI)) runI = j;
            if (dropAfterPowers_ && j != *dropAfterPowers_) continue;
            const long long score = c(0, runI) + (c(1, j) - c(1, runI)) + (c(2, n) - c(2, j));
            if (score >= bestScore) bestScore = score, bestI = runI, bestJ = j;
        }
        for (std::size_t t = 0; t < n; ++t) {
            auto list = kLists[t < bestI ? 0 : t < bestJ ? 1 : 2];
            (form.*list).emplace_back(powers_[t].entry);
        }
    }

    static const std::vector<PowerKind>& kinds() {
        static const std::vector<PowerKind> all = powerKinds();
        return all;
    }

    // Views of the text being imported, which outlives the importer.
    struct Power {
        std::string_view entry;
        std::vector<std::string> ItemForm::*list;  // by its kind; nullptr for none
    };
    static constexpr std::array kLists{&ItemForm::skillPowers, &ItemForm::potionPowers, &ItemForm::consumePowers};
    // 0 skills, 1 potions, 2 consumes, 3 no kind.
    static int rank(const Power& p) {
        return static_cast<int>(std::find(kLists.begin(), kLists.end(), p.list) - kLists.begin());
    }
    // Every power has a kind, in the order skills, potions, consumes.
    bool kindsSorted() const {
        int last = 0;
        for (const Power& p : powers_) {
            const int r = rank(p);
            if (r == 3 || r < last) return false;
            last = r;
        }
        return true;
    }
    std::size_t consumesAt() const {
        return static_cast<std::size_t>(
            std::find_if(powers_.begin(), powers_.end(), [](const Power& p) { return rank(p) == 2; }) -
            powers_.begin());
    }

    ItemForm form_;
    std::vector<Power> powers_;
    std::optional<std::size_t> dropAfterPowers_;
    bool kindsKeepOrder_ = true;  // power lines before the drop line
    std::vector<std::string_view> descriptionLines_;
    std::size_t lineNumber_ = 0;
    std::size_t barLine_ = 0;
    std::size_t infiniteLine_ = 0;
    bool removeSeen_ = false;
    bool createSeen_ = false;
};

// The lines of the output box's text, by the box's own rule: only CR LF
// ends a line (a lone CR or LF is a character a power line may hold).
std::vector<std::string_view> boxLinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    forEachBoxLine(text, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

// The composer's text for the form and its lines, without their line ends,
// as views of it (on the heap, so that moving it keeps them valid).
struct Composed {
    std::unique_ptr<const std::string> text;
    std::vector<std::string_view> lines;
};

Composed composedLines(const ItemForm& form) {
    Composed composed{std::make_unique<const std::string>(composeText(form)), {}};
    forEachBoxLine(*composed.text, [&](std::string_view line) { composed.lines.push_back(line); });
    return composed;
}

// The line without its leading blanks.
std::string_view commandOf(std::string_view line) {
    return line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
}

// The sub-command of a line of `id`, or nullopt when it is not one.
std::optional<std::string_view> subCommandOf(std::string_view line, std::string_view id) {
    std::string_view command = commandOf(line);
    if (!command.starts_with(kCommandPrefix)) return std::nullopt;
    command.remove_prefix(kCommandPrefix.size());
    if (command.size() <= id.size() || !command.starts_with(id) || command[id.size()] != ' ') return std::nullopt;
    return command.substr(id.size() + 1);
}

// Lines whose order among themselves is the item's (the description's and
// the powers' lines).
bool keepsOrder(std::string_view sub) { return sub.starts_with("description desc add ") || sub.starts_with("power "); }

// How many of the lines an import with `id` would place.
std::size_t placedWith(std::string_view id, const std::vector<std::string_view>& lines) {
    Importer trial;
    std::size_t placed = 0;
    for (std::string_view line : lines) {
        const auto sub = subCommandOf(line, id);
        if (sub && trial.read(*sub)) ++placed;
    }
    return placed;
}

// The ways to cut the first command line into an id and a sub-command that
// place the most lines, shorter ids first. An id may hold blanks ("my
// sword"); a line of no known sub-command still names the id by its first
// word.
std::vector<std::string_view> idCandidates(const std::vector<std::string_view>& lines, std::size_t& firstLine) {
    for (std::size_t at = 0; at < lines.size(); ++at) {
        std::string_view command = commandOf(lines[at]);
        if (!command.starts_with(kCommandPrefix)) continue;
        command.remove_prefix(kCommandPrefix.size());
        std::vector<std::string_view> cuts;
        for (std::size_t blank = command.find(' '); blank != std::string_view::npos;
             blank = command.find(' ', blank + 1)) {
            Importer single;
            if (blank > 0 && single.read(command.substr(blank + 1))) cuts.push_back(command.substr(0, blank));
        }
        std::vector<std::string_view> best;
        std::size_t bestPlaced = 0;
        for (std::string_view id : cuts) {
            const std::size_t placed = cuts.size() == 1 ? 1 : placedWith(id, lines);
            if (placed > bestPlaced) best.clear(), bestPlaced = placed;
            if (placed == bestPlaced) best.push_back(id);
        }
        if (best.empty()) {
            const std::string_view word = command.substr(0, std::min(command.find(' '), command.size()));
            if (!word.empty() && word.size() < command.size()) best.push_back(word);
        }
        if (!best.empty()) {
            firstLine = at;
            return best;
        }
    }
    return {};
}

// One way to read the lines: the form, and how far composing it falls short
// of giving them back.
struct Reading {
    ItemForm form;
    std::vector<std::size_t> unmatched;     // indexes of lines that fit no field
    std::vector<std::size_t> notGivenBack;  // indexes of placed lines the composition does not hold
    std::optional<std::size_t> reordered;   // a description or power line that comes back elsewhere
    std::size_t added = 0;                  // composed lines that were not among the lines
    // Lines not given back weigh first; lines the composition adds (a list
    // without "remove" and "create" gets them) only between equals.
    std::pair<std::size_t, std::size_t> distance() const { return {notGivenBack.size() + (reordered ? 1 : 0), added}; }
};

Reading readAs(std::string_view id, const std::vector<std::string_view>& lines) {
    Reading reading;
    Importer importer;
    std::vector<std::size_t> placedAt;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (commandOf(lines[i]).empty()) continue;
        const auto sub = subCommandOf(lines[i], id);
        if (sub && importer.read(*sub)) {
            placedAt.push_back(i);
        } else {
            reading.unmatched.push_back(i);
        }
    }
    const auto placed = [&](std::size_t k) { return commandOf(lines[placedAt[k]]); };
    // Whether the form composes the placed lines as they stand, compared
    // line by line as they are composed.
    const auto givesBack = [&](const ItemForm& form) {
        std::size_t k = 0;
        bool equal = true;
        forEachComposedLine(form, [&](std::string_view line) {
            equal = equal && k < placedAt.size() && line == placed(k);
            ++k;
        });
        return equal && k == placedAt.size();
    };
    // Lists filled from files may hold powers of another list's kind next to
    // the drop line: the lines the composer wrote come back by their order.
    const bool tryByOrder = !importer.kindsKeepOrder();
    reading.form = importer.finish(false);
    reading.form.id = id;
    if (tryByOrder && !givesBack(reading.form)) {
        ItemForm other = importer.finish(true);
        other.id = id;
        if (givesBack(other)) reading.form = std::move(other);
    }
    const Composed composed = composedLines(reading.form);
    // Every placed line must be among the composition's (in any order, but
    // the description's and the powers' in theirs).
    std::vector<std::string_view> sorted = composed.lines;
    std::sort(sorted.begin(), sorted.end());
    // Each placed line takes one equal composed line: both sorted, walked once.
    std::vector<std::uint32_t> byText(placedAt.size());
    for (std::uint32_t k = 0; k < byText.size(); ++k) byText[k] = k;
    std::sort(byText.begin(), byText.end(), [&](std::uint32_t a, std::uint32_t b) { return placed(a) < placed(b); });
    std::vector<bool> givenBack(placedAt.size(), false);
    std::size_t taken = 0;
    for (std::uint32_t k : byText) {
        while (taken < sorted.size() && sorted[taken] < placed(k)) ++taken, ++reading.added;
        if (taken < sorted.size() && sorted[taken] == placed(k)) givenBack[k] = true, ++taken;
    }
    reading.added += sorted.size() - taken;
    // The description's and the powers' composed lines, one after the other.
    std::size_t next = 0;
    const auto nextInOrder = [&]() -> std::optional<std::string_view> {
        while (next < composed.lines.size() && !keepsOrder(subCommandOf(composed.lines[next], id).value_or(""))) {
            ++next;
        }
        return next < composed.lines.size() ? std::optional(composed.lines[next]) : std::nullopt;
    };
    for (std::size_t k = 0; k < placedAt.size(); ++k) {
        if (!givenBack[k]) {
            reading.notGivenBack.push_back(placedAt[k]);
            continue;
        }
        if (!keepsOrder(subCommandOf(placed(k), id).value_or(""))) continue;
        const std::optional<std::string_view> expected = nextInOrder();
        if (!reading.reordered && expected != placed(k)) reading.reordered = placedAt[k];
        ++next;
    }
    return reading;
}

std::string quotedId(std::string_view id) { return "“" + std::string(id) + "”"; }

}  // namespace

namespace {

ImportedItem importLines(const std::vector<std::string_view>& lines) {
    ImportedItem result;
    std::size_t firstLine = 0;
    const std::vector<std::string_view> ids = idCandidates(lines, firstLine);
    std::optional<Reading> best;
    std::vector<std::string_view> tied;
    for (std::string_view id : ids) {
        Reading reading = readAs(id, lines);
        if (best && reading.distance() >= best->distance()) {
            if (reading.distance() == best->distance()) tied.push_back(id);
            continue;
        }
        tied.assign(1, id);
        best = std::move(reading);
    }
    if (!best) {
        for (std::string_view line : lines) {
            if (!commandOf(line).empty()) result.unmatched.emplace_back(line);
        }
        result.form = Importer().finish(false);
        return result;
    }
    result.id = best->form.id;
    result.form = std::move(best->form);
    for (std::size_t i : best->unmatched) result.unmatched.emplace_back(lines[i]);
    if (tied.size() > 1) {
        std::string others;
        for (std::size_t i = 1; i < tied.size(); ++i) others += (i > 1 ? "、" : "") + quotedId(tied[i]);
        result.warnings.push_back(
            {firstLine + 1, "物品 ID 也可以读作" + others + "，已按" + quotedId(result.id) + "导入，请核对"});
    }
    for (std::size_t i : best->notGivenBack) {
        result.warnings.push_back({i + 1, "导入后写不回原样（与别的行冲突或含义不明）：" + std::string(lines[i])});
    }
    if (best->reordered) {
        result.warnings.push_back(
            {*best->reordered + 1, "描述或技能行导入后的顺序与原来不同：" + std::string(lines[*best->reordered])});
    }
    sortByLine(result.warnings);
    return result;
}

}  // namespace

ImportedItem importBoxCommands(std::string_view boxText) { return importLines(boxLinesOf(boxText)); }

ImportedItem importCommandFile(std::string_view fileText) { return importLines(fileLines(fileText)); }

}  // namespace editor
