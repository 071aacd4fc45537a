// Values of the form that the plug-in will refuse or read otherwise than
// meant: an id with a blank (the server reads two words), an empty id in a
// form filled in otherwise (no command at all), a number box holding
// something else. The output is
// composed from them all the same; these name the box and say why, for the
// box's marker and for the question before anything is sent.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/item_form.h"

namespace editor {

struct FieldProblem {
    std::string_view control;  // the box holding the value (layout/control_names.h)
    std::string_view field;    // its name as the form shows it, e.g. 护甲
    std::string reason;        // why, in a sentence
};

// The form's problems, in the form's order; empty when there are none.
std::vector<FieldProblem> fieldProblems(const ItemForm& form);

// Every box fieldProblems() may name.
std::vector<std::string_view> checkedFields();

}  // namespace editor
