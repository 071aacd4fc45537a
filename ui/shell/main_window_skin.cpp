/*
 * Hands the main window, and the styling of the program's other windows, to the skin engine when
 * one is current. onMainWindowCreated sets the theme and options, attaches the main window with
 * its menu and help caption buttons and makes its group boxes see-through. styleTitleAsMainWindows
 * copies the title label's face, size, colour and weight onto another window's skin-drawn caption.
 */
#include "ui/shell/main_window_skin.h"

#include "layout/control_names.h"
#include "res/resource_ids.h"
#include "skin/skin_engine.h"
#include "ui/help/help_and_music.h"
#include "ui/kit/win_text.h"
#include "ui/shell/editor_window.h"
#include "ui/shell/main_menu.h"

namespace ui {

void styleTitleAsMainWindows(HWND window) {
    skin::SkinEngine* engine = skin::SkinEngine::current();
    if (!engine) return;
    const editor::Control& title = editor::controlNamed(editor::kTitleLabel);
    const std::uint32_t c = title.textColour;
    // textColour holds red, green and blue from high byte to low, so 0x336699 becomes RGB(0x33,
    // 0x66, 0x99). A weight of FW_BOLD or more asks for bold, so 600 does not.
    engine->SetTitleStyle(window, wide(title.font.face), title.font.pixelHeight,
                          RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF), RGB(255, 255, 255),
                          title.font.weight >= FW_BOLD ? 1 : 0);
}

const std::string_view kGroupBoxes[12] = {
    editor::kItemGroup,   editor::kDescriptionGroup, editor::kAttributesGroup,  editor::kDropGroup,
    editor::kPotionGroup, editor::kSkillGroup,       editor::kConsumeGroup,     editor::kSkillParametersGroup,
    editor::kUsageGroup,  editor::kHistoryGroup,     editor::kSkillExtrasGroup, editor::kArrowRainGroup};

void onMainWindowCreated(EditorWindow& window) {
    skin::SkinEngine* engine = skin::SkinEngine::current();
    if (!engine) return;
    HWND hwnd = window.hwnd();
    skin::ThemeArgs theme;
    theme.pictureBytes = skin::resourceBytes(IDR_THEME_PNG);
    theme.baseColour = 0x00000000;
    theme.themeColour = 0x00C0C0C0;
    theme.pictureMode = skin::kPictureStretched;
    engine->SetTheme(theme);
    engine->SetOptions(true, 100);
    skin::AttachOptions options;
    options.framed = true;
    options.resizable = true;
    options.helpButton = true;
    options.menuButton = true;
    options.showTitle = true;
    options.captionGloss = false;
    // 15 is below the skin's minimum: the caption becomes 25 high.
    engine->AttachWindow(hwnd, 15, options);
    // Both handlers capture the EditorWindow by reference, so they hold only while that object
    // lives at its address.
    engine->SetMenuHandler(hwnd, [&window] { openMainMenu(window); });
    engine->SetHelpHandler(hwnd, [&window] { toggleTutorial(window); });
    // The group boxes are see-through (tint alpha 0): the window's surface
    // shows through them; the controls inside them are skinned with them.
    for (std::string_view name : kGroupBoxes) {
        // A group box whose control() gives nullptr is skipped.
        if (HWND box = window.control(name)) engine->SkinContainer(box, true, GetSysColor(COLOR_BTNFACE), 0);
    }
}

}  // namespace ui
