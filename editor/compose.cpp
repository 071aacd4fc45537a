/*
 * Turns an item form into the plug-in's sub-commands through one walk, forEachSubCommand, which
 * passes each sub-command to a callback as a short list of pieces. composeCommands joins the
 * pieces into list entries. forEachComposedLine prefixes each sub-command with the command word
 * and id and hands over one line at a time. composedSize adds up the length of those lines, and
 * composeText writes them. Because composedSize and composeText run the same walk over the same
 * lists, the space composeText reserves is exactly the length of the text it writes. An empty id
 * gives no output from any of them.
 */
#include "editor/compose.h"

#include <initializer_list>

#include "editor/text.h"

namespace editor {

namespace {

// Calls `emit` with the pieces of every sub-command, in command order; a
// sub-command is its pieces joined. Both the list of commands and the text
// are made from this one walk.
template <typename Emit>
void forEachSubCommand(const ItemForm& f, const PowerLists& lists, Emit&& emit) {
    // Without an id no sub-command is emitted, so every composer returns an empty result.
    if (f.id.empty()) return;
    using Pieces = std::initializer_list<std::string_view>;
    // Skips empty fields. For example, an empty lore adds no "lore " command at all, rather than a
    // bare keyword.
    const auto ifSet = [&](std::string_view word, const std::string& value) {
        if (!value.empty()) emit(Pieces{word, value});
    };
    const auto powers = [&](std::span<const std::string> list) {
        for (const std::string& power : list) emit(Pieces{"power ", power});
    };
    // Every non-empty output starts with "remove" and then "create", and all other sub-commands
    // follow in the fixed order of the lines below.
    emit(Pieces{"remove"});
    emit(Pieces{"create"});
    ifSet("display ", f.displayName);
    ifSet("hand ", f.hand);
    ifSet("type ", f.itemType);
    ifSet("lore ", f.lore);
    ifSet("disappear  ", f.disappear);  // the plug-in's word takes two blanks
    ifSet("costexp ", f.costExp);
    ifSet("costmoney ", f.costMoney);
    ifSet("level ", f.level);
    ifSet("repairprice ", f.repairPrice);
    // The permission command always ends in " true"; the form holds no value for that flag.
    if (!f.permission.empty()) emit(Pieces{"permission ", f.permission, " true"});
    forEachBoxLine(f.description, [&](std::string_view piece) { emit(Pieces{"description desc add ", piece}); });
    if (!f.materialId.empty()) emit(Pieces{"item ", f.materialId, " ", f.dataValue});
    ifSet("damage ", f.damage);
    ifSet("armour ", f.armour);
    ifSet("durability ", f.durability);
    if (f.showDurabilityBar) emit(Pieces{"durability togglebar"});
    if (f.infiniteDurability) emit(Pieces{"durability infinite"});
    if (f.customRecipe) emit(Pieces{"recipe 1"});
    if (f.removeRecipe) emit(Pieces{"removerecipe"});
    // keepEnchant -1 (nothing selected) emits neither keep command.
    if (f.keepEnchant == 0) emit(Pieces{"keep enchant true"});
    if (f.keepEnchant == 1) emit(Pieces{"keep enchant false"});
    powers(lists.skills);
    powers(lists.potions);
    // A drop needs both a selected item and a chance. The item's part is whatever textBetween
    // returns between "(" and ")" in the selection's text.
    if (f.dropSelection != -1 && !f.dropChance.empty()) {
        emit(Pieces{"drop ", textBetween(f.dropItemText, "(", ")"), " ", f.dropChance});
    }
    powers(lists.consumes);
    if (f.giveItem) emit(Pieces{"give"});
}

constexpr std::string_view kCommandWord = "/rpgitem ";

}  // namespace

PowerLists powerListsOf(const ItemForm& form) { return {form.skillPowers, form.potionPowers, form.consumePowers}; }

CommandList composeCommands(const ItemForm& form) {
    CommandList out;
    // Each sub-command becomes one list entry, made by concatenating its pieces with no separator;
    // the pieces carry their own blanks.
    forEachSubCommand(form, powerListsOf(form), [&](std::initializer_list<std::string_view> pieces) {
        std::string& command = out.emplace_back();
        for (std::string_view piece : pieces) command.append(piece);
    });
    return out;
}

std::string commandLine(std::string_view id, std::string_view subCommand) {
    std::string line;
    // Reserves the exact length: command word, id, one blank, sub-command and line break.
    line.reserve(kCommandWord.size() + id.size() + 1 + subCommand.size() + kLineBreak.size());
    line.append(kCommandWord).append(id).append(" ").append(subCommand).append(kLineBreak);
    return line;
}

void forEachComposedLine(const ItemForm& form, const std::function<void(std::string_view line)>& each) {
    std::string line;
    // One buffer is reused and reassigned for each line. The view passed to `each` therefore holds
    // only until the next sub-command overwrites it.
    forEachSubCommand(form, powerListsOf(form), [&](std::initializer_list<std::string_view> pieces) {
        line.assign(kCommandWord).append(form.id).append(" ");
        for (std::string_view piece : pieces) line.append(piece);
        each(line);
    });
}

std::string composeText(const ItemForm& form) { return composeText(form, powerListsOf(form)); }

std::size_t composedSize(const ItemForm& form, const PowerLists& lists) {
    // The fixed cost of each line. With id "sword" and a two-character line break it is 9 + 5 + 1
    // + 2 = 17, so the "create" line counts 17 + 6 = 23.
    const std::size_t perLine = kCommandWord.size() + form.id.size() + 1 + kLineBreak.size();
    std::size_t size = 0;
    forEachSubCommand(form, lists, [&](std::initializer_list<std::string_view> pieces) {
        size += perLine;
        for (std::string_view piece : pieces) size += piece.size();
    });
    return size;
}

std::string composeText(const ItemForm& form, const PowerLists& lists) {
    // Measured first: a text grown by doubling would hold up to three times
    // its size at once.
    std::string text;
    // The size is measured from the same form and lists that the walk below uses, so the
    // reservation matches the final length.
    text.reserve(composedSize(form, lists));
    forEachSubCommand(form, lists, [&](std::initializer_list<std::string_view> pieces) {
        text.append(kCommandWord).append(form.id).append(" ");
        for (std::string_view piece : pieces) text.append(piece);
        text.append(kLineBreak);
    });
    return text;
}

}  // namespace editor
