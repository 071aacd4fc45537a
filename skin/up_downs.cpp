// Up-down controls: two rounded half-buttons on a translucent white ground,
// each with its arrow glyph, lit in the theme colour under the mouse. The
// control keeps its own behaviour; the skin replaces its painting only.
#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <map>
#include <vector>

#include "res/resource_ids.h"
#include "skin/control_borders.h"
#include "skin/control_fonts.h"
#include "skin/control_geometry.h"
#include "skin/control_kinds.h"
#include "skin/control_procedure.h"
#include "skin/painting_kit.h"
#include "skin/picture_pixels.h"
#include "skin/skin_engine.h"
#include "skin/up_downs.h"
#include "skin/window_dpi.h"

namespace skin {

namespace {

// Tag for isHot and makeHot that marks the hot control as an up-down.
constexpr int kHotUpDown = 8;

// Half 0 is the up or left arrow, half 1 the down or right one.
int glyphResource(bool horizontal, int half) {
    if (horizontal) return half == 0 ? IDR_UPDOWN_LEFT_PNG : IDR_UPDOWN_RIGHT_PNG;
    return half == 0 ? IDR_UPDOWN_UP_PNG : IDR_UPDOWN_DOWN_PNG;
}

// A glyph's pixels, decoded once from its embedded picture; each paint
// wraps them in a GDI+ bitmap without copying.
const PicturePixels& glyphPixels(int resource) {
    // Static for the process. A failed decode stores an empty PicturePixels, so it is not retried
    // and callers test argb.empty(). References into a std::map stay valid as entries are added,
    // which is what the returned reference relies on.
    static std::map<int, PicturePixels> cache;
    auto found = cache.find(resource);
    if (found == cache.end()) {
        const std::vector<BYTE> bytes = resourceBytes(resource);
        found = cache.emplace(resource, decodePicturePixels(bytes).value_or(PicturePixels{})).first;
    }
    return found->second;
}

// A half's outline colour and the two ends of its fill gradient.
struct HalfLook {
    std::uint32_t outline, from, to;
};

// Hot and pressed runs from the theme colour to white, the reverse of hot alone. Otherwise the
// outline is black at alpha 100 and the fill runs to the theme colour at 100, starting from
// brighter white (60) on the top half of a vertical control and from 20 elsewhere.
HalfLook lookOf(bool isHot, bool pressed, bool firstOfVertical, COLORREF theme) {
    if (isHot) {
        if (pressed) return {argb(theme, 200), argb(theme, 100), argb(0x00FFFFFF, 150)};
        return {argb(theme, 200), argb(0x00FFFFFF, 100), argb(theme, 150)};
    }
    return {argb(0, 100), argb(0x00FFFFFF, firstOfVertical ? 60 : 20), argb(theme, 100)};
}

// The gradient of a half runs along the control's axis.
Brush halfGradient(bool horizontal, int half, int w, int h, const RectI& r, const HalfLook& look) {
    // Gradient ends are in whole-control coordinates. If r.height is 10 and h is 20, the top half
    // spans y 0..9 and the bottom one y 10..20.
    if (horizontal) {
        return half == 0
                   ? lineGradient(0, 0, static_cast<float>(r.width - 1), 0, look.from, look.to)
                   : lineGradient(static_cast<float>(r.width - 1), 0, static_cast<float>(w), 0, look.from, look.to);
    }
    return half == 0 ? lineGradient(0, 0, 0, static_cast<float>(r.height - 1), look.from, look.to)
                     : lineGradient(0, static_cast<float>(r.height), 0, static_cast<float>(h), look.from, look.to);
}

// The arrow at the window's DPI: above 96 drawn anew at its scaled size,
// sharp (SkinEngine::builtInPicture), then copied as it is.
void drawScaledGlyph(Gdiplus::GpGraphics* g, int resource, const RectI& r, int dpi) {
    SkinEngine* engine = SkinEngine::current();
    const PicturePixels& natural = glyphPixels(resource);
    // Nothing is drawn without an engine or when the glyph failed to decode.
    if (!engine || natural.argb.empty()) return;
    const int gw = editor::atDpi(natural.width, dpi), gh = editor::atDpi(natural.height, dpi);
    const Picture& picture = engine->builtInPicture(resource, gw, gh);
    if (picture.decoded) {
        // Centred in the half: with r.width 20 and gw 12 the glyph starts 4 pixels in.
        gp::GdipDrawImageRectI(g, picture.decoded.image(), r.x + (r.width - gw) / 2, r.y + (r.height - gh) / 2, gw, gh);
    }
}

// Fill first, then the arrow, then the outline on top. Only at the base DPI are the cached pixels
// drawn as they are; at any other DPI the picture from drawScaledGlyph is used.
void drawHalf(Gdiplus::GpGraphics* g, const UpDownEntry& e, int half, int w, int h, const HalfLook& look, int dpi) {
    const RectI r = upDownHalf(w, h, e.horizontal, half);
    Path shape = roundedShape(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width - 1),
                              static_cast<float>(r.height - 1), editor::atDpi(3, dpi));
    Brush fill = halfGradient(e.horizontal, half, w, h, r, look);
    gp::GdipFillPath(g, fill.get(), shape.get());
    const PicturePixels& glyph = glyphPixels(glyphResource(e.horizontal, half));
    if (dpi != editor::kBaseDpi) {
        drawScaledGlyph(g, glyphResource(e.horizontal, half), r, dpi);
    } else if (!glyph.argb.empty()) {
        Bitmap picture;
        // The stride is width × 4 for 32-bit ARGB. The const_cast is there because the call takes
        // a non-const buffer, and the cache entry outlives the bitmap because the map keeps it for
        // the process.
        gp::GdipCreateBitmapFromScan0(glyph.width, glyph.height, glyph.width * 4, PixelFormat32bppARGB,
                                      reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(glyph.argb.data())),
                                      picture.out());
        picture.adopt();
        if (picture) {
            gp::GdipDrawImageRectI(g, picture.image(), r.x + (r.width - glyph.width) / 2,
                                   r.y + (r.height - glyph.height) / 2, glyph.width, glyph.height);
        }
    }
    Pen pen = solidPen(look.outline);
    gp::GdipDrawPath(g, pen.get(), shape.get());
}

}  // namespace

// Sizes come from the window rectangle, the same ones DrawUpDown uses; with no entry the answer is
// 0, the first half.
int HalfUnderMouse(int windowIndex, int control, LPARAM point) {
    const UpDownEntry* e = placeOf(windowIndex, control, &WindowRecord::upDownEntries).entry;
    if (!e) return 0;
    RECT window;
    GetWindowRect(e->hwnd, &window);
    return upDownHalfAt(window.right - window.left, window.bottom - window.top, e->horizontal, GET_X_LPARAM(point),
                        GET_Y_LPARAM(point));
}

// Each optional left empty falls back to the entry's stored hot, pressed and last-mouse values.
// When the control is not hot, hotHalf is -1 so no half matches.
void DrawUpDown(int windowIndex, int control, std::optional<bool> hot, std::optional<bool> pressed,
                std::optional<LPARAM> mouse) {
    SkinEngine* engine = SkinEngine::current();
    const UpDownEntry* e = placeOf(windowIndex, control, &WindowRecord::upDownEntries).entry;
    if (!engine || !e) return;
    const bool isHot = hot.value_or(e->hot);
    const bool isPressed = pressed.value_or(e->pressed);
    const LPARAM point = mouse.value_or(e->lastMouse);
    RECT window;
    GetWindowRect(e->hwnd, &window);
    const int w = window.right - window.left, h = window.bottom - window.top;
    if (w <= 0 || h <= 0) return;
    const int hotHalf = isHot ? upDownHalfAt(w, h, e->horizontal, GET_X_LPARAM(point), GET_Y_LPARAM(point)) : -1;
    const COLORREF theme = engine->settings().themeColour;
    HDC capture = CaptureBackground(e->hwnd, RECT{0, 0, w, h});
    // Without a capture DC nothing is drawn and no paint is counted.
    if (!capture) return;
    {
        Graphics g = graphicsOn(capture);
        // Anti-aliasing and high-quality compositing smooth the rounded shapes over the
        // translucent ground.
        gp::GdipSetSmoothingMode(g.get(), Gdiplus::SmoothingModeAntiAlias);
        gp::GdipSetCompositingQuality(g.get(), Gdiplus::CompositingQualityHighQuality);
        const int dpi = windowDpi(e->hwnd);
        Path ground = roundedShape(0, 0, static_cast<float>(w - 1), static_cast<float>(h - 1), editor::atDpi(3, dpi));
        Brush white = solidBrush(argb(0x00FFFFFF, 160));
        gp::GdipFillPath(g.get(), white.get(), ground.get());
        for (int half = 0; half < 2; ++half) {
            const bool firstOfVertical = half == 0 && !e->horizontal;
            drawHalf(g.get(), *e, half, w, h, lookOf(half == hotHalf, isPressed, firstOfVertical, theme), dpi);
        }
    }
    {
        WholeWindowDC dc(e->hwnd);
        if (dc.get()) BitBlt(dc.get(), 0, 0, w, h, capture, 0, 0, SRCCOPY);
    }
    // The capture is released only after its pixels have been copied onto the window.
    ReleaseBackground(capture);
    ++paintCounts().upDown;
}

void hookUpDowns(SkinEngine& engine, int windowIndex, HWND parent) {
    if (!engine.settings().skinChildren) return;
    forEachChildOfClass(parent, UPDOWN_CLASSW, [&](HWND control) {
        UpDownEntry* e = registerControl(windowIndex, control, &WindowRecord::upDownEntries, UpDownProc);
        if (!e) return;
        *e = UpDownEntry{{e->hwnd, e->previous}};
        e->horizontal = GetWindowLongW(control, GWL_STYLE) & UDS_HORZ;
    });
}

namespace {

using UpDownPlace = ControlPlace<UpDownEntry>;

// The draw is given true and lParam because e.hot and e.hotHalf are updated only after it.
void onMouseOver(const UpDownPlace& p, HWND, LPARAM lParam) {
    UpDownEntry& e = *p.entry;
    const int half = HalfUnderMouse(p.windowIndex, p.entryIndex, lParam);
    // Repainted only when it becomes hot or the mouse crosses into the other half.
    if (isHot(p, kHotUpDown) && half == e.hotHalf) return;
    DrawUpDown(p.windowIndex, p.entryIndex, true, std::nullopt, lParam);
    e.hot = true;
    makeHot(p, kHotUpDown);
    e.hotHalf = half;
}

// Draws in the plain look, with the stored pressed state and last mouse position.
void onMouseLeave(const UpDownPlace& p, HWND, LPARAM) {
    p.record->hotControl = 0;
    p.entry->hot = false;
    DrawUpDown(p.windowIndex, p.entryIndex, false);
}

// The messages this procedure acts on; every other one goes straight on.
constexpr UINT kMessages[] = {WM_MOVE, WM_PAINT, WM_ERASEBKGND, WM_NCPAINT, WM_LBUTTONDOWN, WM_LBUTTONUP};

// Painting is done here but, unlike track bars, WM_NCPAINT draws nothing. Button messages only
// record pressed and the point, then return nullopt so the control still acts on the click.
std::optional<LRESULT> onMessage(const UpDownPlace& p, HWND control, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_MOVE:
        DrawUpDown(p.windowIndex, p.entryIndex);
        break;
    case WM_PAINT:
        DrawUpDown(p.windowIndex, p.entryIndex);
        // After drawing, DefWindowProcW handles WM_PAINT, which validates the update region.
        return DefWindowProcW(control, msg, wParam, lParam);
    case WM_ERASEBKGND:
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return 1;
    case WM_NCPAINT:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        p.entry->pressed = msg == WM_LBUTTONDOWN;
        p.entry->lastMouse = lParam;
        break;
    }
    return std::nullopt;
}

}  // namespace

LRESULT CALLBACK UpDownProc(HWND control, UINT msg, WPARAM wParam, LPARAM lParam) {
    return controlProcedure<UpDownEntry, &WindowRecord::upDownEntries, kMessages, onMessage, onMouseOver, onMouseLeave>(
        UpDownProc, control, msg, wParam, lParam);
}

}  // namespace skin
