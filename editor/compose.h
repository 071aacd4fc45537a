// Turns the item form into the plug-in's sub-commands, in command order.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "editor/item_form.h"

namespace editor {

// The three power lists the composer reads: the form's own, or lists kept
// elsewhere (an opened file's), so that a big item is not copied to be
// composed.
struct PowerLists {
    std::span<const std::string> skills, potions, consumes;
};
PowerLists powerListsOf(const ItemForm& form);

// The sub-commands ("create", "display ...") for the form; empty when the id
// is empty. Pure: every field is copied verbatim.
CommandList composeCommands(const ItemForm& form);

// One line of the output box: "/rpgitem " + id + " " + sub-command + CR LF.
std::string commandLine(std::string_view id, std::string_view subCommand);

// Calls `each` with every line of the form's output text, without its line
// end, one at a time: a view that holds only during its call.
void forEachComposedLine(const ItemForm& form, const std::function<void(std::string_view line)>& each);

// The output box's text for the form: its command lines, each by
// commandLine, in one allocation of the text's exact size. The second form
// reads the power lists from `lists` and ignores the form's own.
std::string composeText(const ItemForm& form);
std::string composeText(const ItemForm& form, const PowerLists& lists);
// composeText(form, lists).size(), without making the text.
std::size_t composedSize(const ItemForm& form, const PowerLists& lists);

}  // namespace editor
