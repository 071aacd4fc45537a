// Reading a command list ("/rpgitem <id> <sub-command>" lines, in any order)
// back into an item form: the inverse of composeCommands for every line the
// composer writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/item_form.h"
#include "editor/text.h"

namespace editor {

struct ImportedItem {
    ItemForm form;  // fields no line sets keep ItemForm's defaults, except giveItem (false without "give")
    // The text between "/rpgitem " and the sub-command of the first command
    // line (it may hold blanks), the same on every line imported; "" when
    // there is none.
    std::string id;
    std::vector<std::string> unmatched;  // lines that fit no field, as they stood (blank lines are skipped)
    // Readings that may not be what the lines meant: an id that could be cut
    // another way as well, a line the imported form does not compose back,
    // description or power lines that come back in another order.
    std::vector<LineNote> warnings;
};

// Reads command lines. Power lines go to the skill, potion or consume list
// by their power's kind, in their order. Of the ways to cut the first
// command line into an id, those placing the most lines are weighed, and the
// one whose form composes the lines back wins (the shorter id on a tie, with
// a warning). Two sources, two line rules:
// the output box's text, where only CR LF ends a line (a lone CR or LF is a
// character of the box: a power line may hold one) ...
ImportedItem importBoxCommands(std::string_view boxText);
// ... and a command file, read by the file line reader (CR LF, LF and CR
// each end a line, see FileLineReader).
ImportedItem importCommandFile(std::string_view fileText);

}  // namespace editor
