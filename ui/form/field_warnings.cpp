/*
 * Marks the form boxes whose values editor::fieldProblems rejects with the skin's warning border
 * and a tool tip giving the reason. All tips live on one tooltip window created with the
 * FieldWarnings object. update re-reads the form each time and compares the result with the
 * previous marked_ list, so boxes that are fine again lose their mark.
 * confirmSendingDespiteFieldProblems reads the form again and lists every problem in one
 * confirmation box.
 */
#include "ui/form/field_warnings.h"

#include <commctrl.h>

#include <algorithm>

#include "editor/field_checks.h"
#include "skin/edit_boxes.h"
#include "skin/tooltip.h"
#include "ui/form/item_editor.h"
#include "ui/kit/information_box.h"
#include "ui/kit/win_text.h"
#include "ui/shell/editor_window.h"

namespace ui {

namespace {

// Each box gets one tool with this id, covering its client area, so changeText and deleteTool
// reach the same tool later.
constexpr UINT_PTR kWholeBox = 1;  // each box's one tool

RECT clientRect(HWND box) {
    RECT rc{};
    GetClientRect(box, &rc);
    return rc;
}

}  // namespace

FieldWarnings::FieldWarnings(EditorWindow& window) : window_(window) {
    if (skin::Tooltip tip = skin::Tooltip::create(window.hwnd())) {
        tip_ = tip.window();
        tip.setMaximumWidth(360);
    }
}

void FieldWarnings::update() {
    const std::vector<editor::FieldProblem> problems = editor::fieldProblems(readItemForm(window_));
    std::vector<std::string_view> now;
    for (const editor::FieldProblem& problem : problems) {
        HWND box = window_.control(problem.control);
        // A box marked on the last update keeps its tool and only its text changes; a newly wrong
        // box gets a tool over its client rectangle as it is now.
        const bool wasMarked = std::find(marked_.begin(), marked_.end(), problem.control) != marked_.end();
        skin::Tooltip tool(tip_, box);
        const std::wstring text = wide(std::string(problem.field) + "：" + problem.reason);
        if (wasMarked) {
            tool.changeText(kWholeBox, text);
        } else {
            tool.addTool(clientRect(box), text, kWholeBox);
        }
        skin::SetControlWarning(box, true);
        now.push_back(problem.control);
    }
    // Boxes marked last time but not named now lose their tool and their warning colour; marked_
    // then holds exactly this update's controls, in problem order.
    for (std::string_view control : marked_) {
        if (std::find(now.begin(), now.end(), control) != now.end()) continue;
        HWND box = window_.control(control);
        skin::Tooltip(tip_, box).deleteTool(kWholeBox);
        skin::SetControlWarning(box, false);
    }
    marked_ = std::move(now);
}

bool confirmSendingDespiteFieldProblems(EditorWindow& window) {
    const std::vector<editor::FieldProblem> problems = editor::fieldProblems(readItemForm(window));
    if (problems.empty()) return true;
    // One bullet line per problem follows, each naming the field and its reason.
    std::string text = "『Qelvo』以下填写的内容插件不会接受（输入框已用红框标出）：\r\n";
    for (const editor::FieldProblem& problem : problems) {
        text += "\r\n· " + std::string(problem.field) + "：" + problem.reason;
    }
    text += "\r\n\r\n仍要发送吗？";
    return confirm(text);
}

}  // namespace ui
