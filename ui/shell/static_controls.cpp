#include "ui/shell/static_controls.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/line_breaks.h"
#include "skin/gdiplus_owners.h"
#include "skin/handle_owners.h"
#include "skin/painting_kit.h"
#include "skin/skin_engine.h"
#include "skin/window_dpi.h"
#include "ui/kit/form_controls.h"
#include "ui/kit/win_text.h"

namespace ui {

namespace {

// Each window of these classes keeps its state behind GWLP_USERDATA, made
// when the window is made and deleted when it goes.
template <class State>
State* stateOf(HWND hwnd) {
    return reinterpret_cast<State*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

template <class State>
void keepState(HWND hwnd, UINT msg) {
    if (msg == WM_NCCREATE) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new State));
    } else if (msg == WM_NCDESTROY) {
        delete stateOf<State>(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    }
}

struct LabelState {
    HFONT font = nullptr;
    COLORREF colour = RGB(0, 0, 0);
    // The font the text is drawn in, chosen for the text and width it was
    // chosen for: the label's own font where the text fits, else `fitted`,
    // that font narrowed until the text fits. WM_SETFONT chooses again.
    skin::GdiFont fitted;
    HFONT chosen = nullptr;
    std::wstring chosenText;
    int chosenWidth = 0;
};

LabelState* labelState(HWND hwnd) { return stateOf<LabelState>(hwnd); }

// Drawn without prefix processing: labelShownText() has taken the marks out.
UINT labelFormat(const std::wstring& text) {
    return text.find(L'\n') != std::wstring::npos ? DT_WORDBREAK | DT_NOPREFIX
                                                  : DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
}

int textWidth(HDC dc, HFONT font, const std::wstring& text) {
    const skin::Selection selected(dc, font);
    RECT need{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &need, labelFormat(text) | DT_CALCRECT);
    return need.right;
}

// The rows of a multi-line text wrapped at `width`: where no Latin word is
// split and every mark stays with its phrase (editor/line_breaks.h), else
// where it must.
std::vector<std::wstring> wrapRows(HDC dc, const std::wstring& text, int width) {
    std::vector<std::wstring> rows;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring rest = text.substr(start, end - start);
        if (!rest.empty() && rest.back() == L'\r') rest.pop_back();
        if (rest.empty() && end < text.size()) rows.emplace_back();
        while (!rest.empty()) {
            int fit = 0;
            SIZE size{};
            GetTextExtentExPointW(dc, rest.c_str(), static_cast<int>(rest.size()), width, &fit, nullptr, &size);
            const std::size_t cut = editor::rowBreak(rest, static_cast<std::size_t>(std::max(fit, 0)));
            rows.push_back(rest.substr(0, cut));
            rest.erase(0, cut);
            while (!rest.empty() && rest.front() == L' ') rest.erase(0, 1);
        }
        start = end + 1;
    }
    return rows;
}

// The distance between rows: the font's line height, closed up as far as its
// character height where the rows would not fit the label otherwise (a
// substitute face with a taller line than the one the layout was made with).
int rowPitch(HDC dc, int rowCount, int height) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    if (rowCount <= 0 || rowCount * metrics.tmHeight <= height) return metrics.tmHeight;
    return std::max<int>(metrics.tmHeight - metrics.tmInternalLeading, height / rowCount);
}

bool isCheckBoxOrRadio(HWND hwnd) {
    wchar_t className[16] = {};
    if (!GetClassNameW(hwnd, className, 16) || lstrcmpiW(className, L"Button") != 0) return false;
    const LONG type = GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// The label's width up to the first check box or radio button that reaches
// into its right part (beside it in the layout): the button paints its
// background over the label's text there.
int unveiledWidth(HWND label, int width) {
    RECT own;
    GetWindowRect(label, &own);
    for (HWND sibling = GetWindow(label, GW_HWNDFIRST); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        RECT other, overlap;
        if (!isCheckBoxOrRadio(sibling) || !IsWindowVisible(sibling) || !GetWindowRect(sibling, &other)) continue;
        if (!IntersectRect(&overlap, &own, &other) || other.left <= own.left || other.right < own.right) continue;
        width = std::min<int>(width, other.left - own.left);
    }
    return width;
}

void paintLabel(HWND hwnd) {
    skin::PaintDC paint(hwnd);
    const LabelState* state = labelState(hwnd);
    if (!state) return;
    RECT rc;
    GetClientRect(hwnd, &rc);
    const std::wstring text = labelShownText(windowTextW(hwnd));
    skin::Selection font(paint.get(), labelDrawingFont(hwnd));
    SetBkMode(paint.get(), TRANSPARENT);
    SetTextColor(paint.get(), state->colour);
    if (text.find(L'\n') == std::wstring::npos) {
        DrawTextW(paint.get(), text.c_str(), static_cast<int>(text.size()), &rc, labelFormat(text));
        return;
    }
    const std::vector<std::wstring> rows = wrapRows(paint.get(), text, rc.right);
    const int pitch = rowPitch(paint.get(), static_cast<int>(rows.size()), rc.bottom);
    int top = 0;
    for (const std::wstring& row : rows) {
        RECT line{0, top, rc.right, top + pitch};
        DrawTextW(paint.get(), row.c_str(), static_cast<int>(row.size()), &line, DT_SINGLELINE | DT_NOPREFIX);
        top += pitch;
    }
}

LRESULT CALLBACK labelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    keepState<LabelState>(hwnd, msg);
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;  // no background: whatever lies beneath shows through
    case WM_PAINT:
        if (skin::SkinEngine* engine = skin::SkinEngine::current()) engine->PaintContainersBeneath(hwnd);
        paintLabel(hwnd);
        return 0;
    case WM_SETFONT:
        if (auto* state = labelState(hwnd)) {
            state->font = reinterpret_cast<HFONT>(wParam);
            state->chosen = nullptr;
        }
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        if (auto* state = labelState(hwnd)) return reinterpret_cast<LRESULT>(state->font);
        return 0;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
        // The old text lies in the parent's pixels: have the parent repaint.
        RECT rc;
        GetWindowRect(hwnd, &rc);
        MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&rc), 2);
        InvalidateRect(GetParent(hwnd), &rc, TRUE);
        return result;
    }
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The picture is decoded when first needed (painted or measured): a picture
// box hidden at start costs no decoding then.
struct PictureState {
    int resourceId = 0;
    bool decoded = false;
    skin::Picture picture;
    skin::Picture sized;  // the picture at the box's DPI, made once per DPI

    // Null when the resource is missing or not a picture.
    const skin::Picture* decodedPicture() {
        if (!decoded) {
            picture = skin::pictureFrom(skin::resourceBytes(resourceId));
            decoded = true;
        }
        return picture.decoded ? &picture : nullptr;
    }
};

PictureState* pictureState(HWND hwnd) { return stateOf<PictureState>(hwnd); }

bool resourceExists(int resourceId) {
    return FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), RT_RCDATA) != nullptr;
}

void paintPicture(HWND hwnd) {
    skin::PaintDC paint(hwnd);
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(paint.get(), &rc, GetSysColorBrush(COLOR_BTNFACE));
    PictureState* state = pictureState(hwnd);
    const skin::Picture* picture = state ? state->decodedPicture() : nullptr;
    if (!picture) return;
    // Explicit size: the natural pixel size at the box's DPI, whatever
    // resolution the file states.
    const int dpi = skin::windowDpi(hwnd);
    const skin::Picture& shown = skin::pictureAtSize(*picture, state->sized, editor::atDpi(picture->width, dpi),
                                                     editor::atDpi(picture->height, dpi));
    skin::Graphics graphics = skin::graphicsOn(paint.get());
    skin::gp::GdipDrawImageRectI(graphics.get(), shown.decoded.image(), 0, 0, shown.width, shown.height);
}

LRESULT CALLBACK pictureProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    keepState<PictureState>(hwnd, msg);
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;  // the paint fills the whole box
    case WM_PAINT:
        paintPicture(hwnd);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

bool registerStaticControlClasses(HINSTANCE instance) {
    WNDCLASSEXW label{sizeof(label)};
    label.lpfnWndProc = labelProc;
    label.hInstance = instance;
    label.lpszClassName = kLabelClass;
    WNDCLASSEXW picture = label;
    picture.lpfnWndProc = pictureProc;
    picture.lpszClassName = kPictureClass;
    const bool haveLabel = registerClassOnce(label);
    const bool havePicture = registerClassOnce(picture);
    return haveLabel && havePicture;
}

HFONT labelDrawingFont(HWND label) {
    LabelState* state = labelState(label);
    if (!state) return nullptr;
    const HFONT font = state->font ? state->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const std::wstring text = labelShownText(windowTextW(label));
    RECT rc;
    GetClientRect(label, &rc);
    rc.right = unveiledWidth(label, rc.right);
    if (text.find(L'\n') != std::wstring::npos || rc.right <= 0) return font;
    // Measured once per text and width: a measure takes a DC and a layout.
    if (state->chosen && state->chosenText == text && state->chosenWidth == rc.right) return state->chosen;
    state->chosenText = text;
    state->chosenWidth = rc.right;
    state->chosen = font;
    state->fitted.reset();
    const skin::WindowDC dc(label);
    const int need = textWidth(dc.get(), font, text);
    if (need <= rc.right) return font;
    // A face wider than the one the layout was made with (a substitute
    // font): the same face, as high, its characters narrowed until the text
    // fits its place.
    LOGFONTW shape{};
    GetObjectW(font, sizeof shape, &shape);
    TEXTMETRICW metrics{};
    {
        const skin::Selection selected(dc.get(), font);
        GetTextMetricsW(dc.get(), &metrics);
    }
    if (shape.lfHeight == 0) shape.lfHeight = -(metrics.tmHeight - metrics.tmInternalLeading);
    for (int width = std::max(1L, metrics.tmAveCharWidth * rc.right / need); width >= 1; --width) {
        shape.lfWidth = width;
        state->fitted.reset(CreateFontIndirectW(&shape));
        if (!state->fitted || textWidth(dc.get(), state->fitted.get(), text) <= rc.right) break;
    }
    if (state->fitted) state->chosen = state->fitted.get();
    return state->chosen;
}

std::wstring labelShownText(const std::wstring& text) {
    std::wstring shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && ++i == text.size()) break;  // a mark before nothing marks nothing
        shown += text[i];
    }
    return shown;
}

LabelRows labelRows(HWND label) {
    RECT rc;
    GetClientRect(label, &rc);
    const skin::WindowDC dc(label);
    const skin::Selection selected(dc.get(), labelDrawingFont(label));
    LabelRows rows{wrapRows(dc.get(), labelShownText(windowTextW(label)), rc.right), 0};
    rows.pitch = rowPitch(dc.get(), static_cast<int>(rows.texts.size()), rc.bottom);
    return rows;
}

void setLabelColour(HWND label, COLORREF colour) {
    if (auto* state = labelState(label)) state->colour = colour;
    InvalidateRect(label, nullptr, FALSE);
}

bool setPictureResource(HWND pictureBox, int resourceId) {
    auto* state = pictureState(pictureBox);
    if (!state) return false;
    state->resourceId = resourceId;
    state->decoded = false;
    state->picture = {};
    state->sized = {};
    InvalidateRect(pictureBox, nullptr, FALSE);
    return resourceExists(resourceId);
}

SIZE pictureSize(HWND pictureBox) {
    auto* state = pictureState(pictureBox);
    const skin::Picture* picture = state ? state->decodedPicture() : nullptr;
    if (!picture) return {0, 0};
    return {picture->width, picture->height};
}

}  // namespace ui
