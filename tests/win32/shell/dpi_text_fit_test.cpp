// Every caption fits its control at this DPI as it does at 96 DPI (ctest runs
// this program at 96, 120, 144, 168 and 192): measured in the font the
// control really draws with (a skinned button's GDI+ font, a label's chosen
// font and its rows), the same number of lines, nothing cut, and no row of a
// wrapped text begins with a mark that closes a phrase.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "editor/line_breaks.h"
#include "layout/control_names.h"
#include "layout/layout.h"
#include "skin/buttons.h"
#include "skin/control_fonts.h"
#include "skin/handle_owners.h"
#include "skin/painting_kit.h"
#include "skin/skin_engine.h"
#include "tests/win32/window_fixture.h"
#include "ui/kit/win_text.h"
#include "ui/shell/static_controls.h"

namespace {

using editor::ControlKind;

struct Measured {
    int lines = 0;
    float height = 0;
};

// `text` laid out by GDI+ as a skinned button lays its caption out, in a
// box `width` wide and as high as it needs.
Measured measure(const std::wstring& text, const std::wstring& family, float size, int style, float width,
                 bool centred) {
    skin::SkinEngine* engine = skin::SkinEngine::current();
    const skin::MemoryDC dc(nullptr);
    const skin::Graphics g = skin::graphicsOn(dc.get());
    skin::Font font;
    skin::gp::GdipCreateFont(engine->fontFamily(family), size, style, Gdiplus::UnitPixel, font.out());
    font.adopt();
    skin::StringFormat format;
    skin::gp::GdipCreateStringFormat(0, LANG_NEUTRAL, format.out());
    format.adopt();
    skin::gp::GdipSetStringFormatAlign(format.get(),
                                       centred ? Gdiplus::StringAlignmentCenter : Gdiplus::StringAlignmentNear);
    const Gdiplus::RectF layout(0, 0, width, 1e6f);
    Gdiplus::RectF bound;
    INT fitted = 0, lines = 0;
    skin::gp::GdipMeasureString(g.get(), text.c_str(), static_cast<int>(text.size()), font.get(), &layout,
                                format.get(), &bound, &fitted, &lines);
    return {lines, bound.Height};
}

class DpiTextFitTest : public EditorWindowTest {
protected:
    int dpi() const { return window_->dpi(); }
};

TEST_F(DpiTextFitTest, EveryButtonCaptionTakesTheLinesItTakesAt96) {
    ASSERT_TRUE(skin::SkinEngine::current());
    const float toBase = static_cast<float>(editor::kBaseDpi) / static_cast<float>(dpi());
    int checked = 0;
    for (const editor::Control& c : editor::controls()) {
        if (c.kind != ControlKind::CheckBox && c.kind != ControlKind::Radio && c.kind != ControlKind::Button) continue;
        if (c.text.empty()) continue;
        HWND hwnd = control(c.name);
        const skin::CaptionLook look = skin::captionLookOf(hwnd);
        ASSERT_GT(look.size, 0) << c.name << " is skinned";
        const std::wstring text = ui::wide(c.text);
        const float sizeAt96 = skin::readControlFont(hwnd).size * toBase;
        const Measured at96 = measure(text, look.family, sizeAt96, look.style, look.width * toBase, look.centred);
        if (at96.height > look.height * toBase) continue;  // cut at 96 DPI too
        const Measured here = measure(text, look.family, look.size, look.style, look.width, look.centred);
        EXPECT_LE(here.lines, at96.lines) << c.name << " " << c.text << " at " << look.size << " px";
        EXPECT_LE(here.height, look.height) << c.name << " " << c.text;
        ++checked;
    }
    EXPECT_GE(checked, 16) << "the captions of the layout's buttons, check boxes and radio buttons";
}

TEST_F(DpiTextFitTest, EveryLabelFitsWithTheFontItIsDrawnIn) {
    int checked = 0;
    for (const editor::Control& c : editor::controls()) {
        if (c.kind != ControlKind::Label || c.text.empty() || c.name == editor::kTitleLabel) continue;
        HWND hwnd = control(c.name);
        RECT client{};
        GetClientRect(hwnd, &client);
        const std::wstring text = ui::labelShownText(ui::wide(c.text));
        const skin::WindowDC dc(hwnd);
        const skin::Selection selected(dc.get(), ui::labelDrawingFont(hwnd));
        if (text.find(L'\n') == std::wstring::npos) {
            SIZE need{};
            GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &need);
            EXPECT_LE(need.cx, client.right) << c.name << " " << c.text;
            ++checked;
            continue;
        }
        const ui::LabelRows rows = ui::labelRows(hwnd);
        EXPECT_LE(rows.pitch * static_cast<int>(rows.texts.size()), client.bottom) << c.name;
        for (const std::wstring& row : rows.texts) {
            SIZE need{};
            GetTextExtentPoint32W(dc.get(), row.c_str(), static_cast<int>(row.size()), &need);
            EXPECT_LE(need.cx, client.right) << c.name << " row " << ui::utf8(row);
            if (!row.empty()) {
                EXPECT_FALSE(editor::closesPhrase(row.front())) << c.name << " row " << ui::utf8(row);
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 60);
}

}  // namespace
