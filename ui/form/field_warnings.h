// The form's values that the plug-in will refuse (editor/field_checks.h),
// pointed out where they are: the box's border in the skin's warning colour
// and a tool tip saying why, while the value stays wrong. Before the output
// goes to the game or to servers, the user is asked, with each field named.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

namespace ui {

class EditorWindow;

class FieldWarnings {
public:
    explicit FieldWarnings(EditorWindow& window);
    // Reads the form and marks the boxes whose values are wrong now; takes
    // the marks off the others.
    void update();
    // The boxes marked now (for tests).
    const std::vector<std::string_view>& marked() const { return marked_; }
    // The tool tip's window (for tests).
    HWND tooltip() const { return tip_; }

private:
    EditorWindow& window_;
    HWND tip_ = nullptr;
    std::vector<std::string_view> marked_;
};

// True when there is nothing wrong, or when the user, told which fields are
// wrong and why, still wants to send.
bool confirmSendingDespiteFieldProblems(EditorWindow& window);

}  // namespace ui
