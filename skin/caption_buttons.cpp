// Caption buttons: layout, hit test, the normal, hot and pressed looks, the
// separators, and one tooltip per button.
#include <windows.h>

#include <commctrl.h>

#include "skin/painting_kit.h"
#include "skin/skin_engine.h"
#include "skin/tooltip.h"
#include "skin/window_dpi.h"

namespace skin {

namespace {

// Smoothing is set only when requested and only if the graphics was made. The pressed look is
// drawn without it.
Graphics drawingOn(HDC dc, bool antiAlias) {
    Graphics g = graphicsOn(dc);
    if (g && antiAlias) gp::GdipSetSmoothingMode(g.get(), Gdiplus::SmoothingModeAntiAlias);
    return g;
}

// The surface and the window share coordinates, so the same rectangle is read from one and written
// to the other.
void copyToWindow(HWND hwnd, HDC surface, int x, int y, int w, int h) {
    WindowDC screen(hwnd);
    BitBlt(screen.get(), x, y, w, h, surface, x, y, SRCCOPY);
}

}  // namespace

// The buttons, the strip and the caption's height at the window's DPI.
void SkinEngine::scaleCaptionToDpi(WindowRecord& r, int clientWidth) {
    const int dpi = windowDpi(r.hwnd);
    // Returns at once while the DPI is unchanged.
    if (dpi == r.strip.dpi) return;
    // Each button is rebuilt at the new DPI with its kind kept. The strip is then rebuilt from the
    // buttons but keeps its old top.
    for (ButtonGeometry& b : r.buttons) b = buttonOfKind(b.kind, dpi);
    const int top = r.strip.top;
    r.strip = initialStrip(r.buttons, clientWidth, stripMargin_, dpi);
    r.strip.top = top;
    r.captionHeight = editor::atDpi(r.captionHeightAt96, dpi);
    backdropChanged();
}

void SkinEngine::LayoutCaptionButtons(int windowIndex) {
    WindowRecord* r = record(windowIndex);
    if (!r || !r->hwnd) return;
    RECT client;
    GetClientRect(r->hwnd, &client);
    // Scaling comes before layout so that the hit rectangles use the sizes for the current DPI.
    scaleCaptionToDpi(*r, client.right);
    layoutCaptionButtons(r->strip, r->buttons, client.right);
    Tooltip tips(r->tipWindow, r->hwnd);
    if (!tips) return;
    // Tool ids are 1-based button numbers. Each tool gets its button's current hit rectangle and
    // label, so labels follow the buttons when their order changes.
    for (size_t n = 0; n < r->buttons.size(); ++n) {
        const HitRect& hit = r->buttons[n].hit;
        tips.moveTool(n + 1, {static_cast<LONG>(hit.x), static_cast<LONG>(hit.y), static_cast<LONG>(hit.x + hit.w),
                              static_cast<LONG>(hit.y + hit.h)});
        tips.changeText(n + 1, r->buttonArt[n].label);
    }
}

int SkinEngine::HitTestCaptionButtons(int windowIndex, int x, int y) const {
    const WindowRecord* r = record(windowIndex);
    // Returns 0 when there is no record or no hit, and otherwise the 1-based button number.
    return r ? hitTestCaptionButtons(r->strip, r->buttons, static_cast<float>(x), static_cast<float>(y)) : 0;
}

int SkinEngine::FindMaximizeButton(int windowIndex) const {
    const WindowRecord* r = record(windowIndex);
    return r ? findMaximizeButton(r->buttons) : 0;
}

void SkinEngine::RestoreCaptionRect(int windowIndex, const RECT& rc) {
    WindowRecord* r = record(windowIndex);
    // backdropChanged is signalled before the checks, even when nothing can be copied.
    backdropChanged();
    if (!r || !r->surface.dc() || !r->captionCache.dc()) return;
    BitBlt(r->surface.dc(), rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, r->captionCache.dc(), rc.left,
           rc.top, SRCCOPY);
}

void SkinEngine::RestoreStatusRect(int windowIndex, const RECT& rc) {
    WindowRecord* r = record(windowIndex);
    backdropChanged();
    if (!r || !r->surface.dc() || !r->statusCache.dc()) return;
    // The status cache starts at the status bar's origin, so client coordinates are shifted by the
    // bar's position.
    BitBlt(r->surface.dc(), rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, r->statusCache.dc(),
           rc.left - r->statusBar.x, rc.top - r->statusBar.y, SRCCOPY);
}

void SkinEngine::DrawCaptionButton(int windowIndex, int button, Gdiplus::GpGraphics* g, bool compose, bool pressed,
                                   int alpha) {
    WindowRecord* r = record(windowIndex);
    backdropChanged();
    // `button` is 1-based. If it is out of range, or there is no surface, nothing is drawn.
    if (!r || button < 1 || button > static_cast<int>(r->buttons.size()) || !r->surface.dc()) return;
    const size_t n = static_cast<size_t>(button - 1);
    const ButtonGeometry& b = r->buttons[n];
    const IntRect box = buttonPaintRect(r->strip, b);
    const int x = box.x, y = box.y, w = box.w, h = box.h;
    CaptionButtonArt& art = r->buttonArt[n];
    // The restore picture is used only for the maximize button of a maximized window whose
    // alternate image decoded. Even then, a nonzero built-in id takes precedence over the decoded
    // image.
    const bool alternate = b.kind == kMaximize && r->maximized && art.altImage.decoded;
    const int builtIn = alternate ? art.altImageId : art.imageId;
    const Picture& picture = builtIn     ? builtInPicture(builtIn, w, h)
                             : alternate ? pictureAtSize(art.altImage, art.sizedAltImage, w, h)
                                         : pictureAtSize(art.image, art.sizedImage, w, h);
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y), fw = static_cast<float>(w),
               fh = static_cast<float>(h);
    // The pressed look always paints straight to the window with its own unsmoothed graphics,
    // whatever `compose` and `g` are.
    if (pressed) {
        Graphics own = drawingOn(r->surface.dc(), false);
        RestoreCaptionRect(windowIndex, {x, y, x + w, y + h});
        // The close button's fill follows its own shape, while other buttons fill their whole box.
        Brush fill = b.kind == kClose ? verticalGradient(fx, fy, fy + fh, argb(0x000000FF, 255), argb(0x00FFFFFF, 30))
                                      : verticalGradient(fx, fy, fy + fh, argb(0x00000000, 80), argb(0x00FFFFFF, 5));
        if (b.kind == kClose) {
            Path shape = newPath();
            addOutline(shape.get(), closeShapePath(fx, fy, fw, fh, 5));
            gp::GdipFillPath(own.get(), fill.get(), shape.get());
        } else {
            gp::GdipFillRectangleI(own.get(), fill.get(), x, y, w, h);
        }
        if (picture.decoded) gp::GdipDrawImageRectI(own.get(), picture.decoded.image(), x, y, w - 1, h);
        copyToWindow(r->hwnd, r->surface.dc(), x, y, w, h);
        return;
    }
    Graphics own;
    // The caller's graphics is used only when composing. With `compose` set but `g` null, the
    // button is drawn on the surface and not copied to the window.
    if (!compose || !g) {
        own = drawingOn(r->surface.dc(), true);
        g = own.get();
    }
    // Order matters: the fade restores the background first, and the shine, picture and separators
    // then go over it.
    DrawCaptionButtonFade(g, windowIndex, button, alpha);
    Brush shine = verticalGradient(fx, fy, fy + fh, argb(0x00FFFFFF, 50), argb(0x00000000, 0));
    gp::GdipFillRectangleI(g, shine.get(), x - 1, y, w + 1, h - 1);
    if (picture.decoded) gp::GdipDrawImageRectI(g, picture.decoded.image(), x, y, w, h);
    DrawButtonSeparators(windowIndex, button, g);
    if (!compose) copyToWindow(r->hwnd, r->surface.dc(), x, y, w, h);
}

void SkinEngine::DrawCaptionButtonFade(Gdiplus::GpGraphics* g, int windowIndex, int button, int alpha) {
    WindowRecord* r = record(windowIndex);
    if (!r || !g || button < 1 || button > static_cast<int>(r->buttons.size())) return;
    const ButtonGeometry& b = r->buttons[static_cast<size_t>(button - 1)];
    // The fade box starts one pixel left of the hit rectangle, and the restore widens it by one
    // more pixel on each side and one below.
    const int x = static_cast<int>(b.hit.x) - 1, y = static_cast<int>(b.hit.y), w = b.width, h = b.height;
    RestoreCaptionRect(windowIndex, {x - 1, y, x + w + 1, y + h + 1});
    if (alpha <= 0) return;  // the resting look: only the background comes back
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y), fw = static_cast<float>(w),
               fh = static_cast<float>(h);
    Path shape = newPath();
    if (b.kind != kClose) {
        addOutline(shape.get(), topRoundedPath(fx, fy, fw, fh, 1));
        // With alpha 100, the shade's top alpha is 20, the accent's is 100 and the highlight
        // stroke's is 80.
        Brush shade = verticalGradient(fx, fy, fy + fh, argb(0x00000000, alpha / 5), argb(0x00FFFFFF, 0));
        gp::GdipFillPath(g, shade.get(), shape.get());
        Brush accent = verticalGradient(fx, fy, fy + fh, argb(settings_.themeColour, alpha), argb(0x00FFFFFF, 0));
        gp::GdipFillPath(g, accent.get(), shape.get());
    } else {
        addOutline(shape.get(), closeShapePath(fx, fy, fw, fh, 5));
        Brush red = verticalGradient(fx, fy, fy + fh, argb(0x000000FF, alpha), argb(0x00FFFFFF, 0));
        gp::GdipFillPath(g, red.get(), shape.get());
    }
    Path highlight = newPath();
    // The highlight outline is 80% of the height, truncated, so h 24 gives 19.
    const float hh = static_cast<float>(static_cast<int>(0.8 * h));
    addOutline(highlight.get(),
               b.kind == kClose ? closeShapePath(fx, fy, fw - 1, hh, 5) : topRoundedPath(fx, fy, fw - 1, hh, 1));
    Brush stroke =
        verticalGradient(fx, fy, fy + fh, argb(0x00FFFFFF, static_cast<int>(0.8 * alpha)), argb(0x00FFFFFF, 0));
    Pen pen;
    gp::GdipCreatePen2(stroke.get(), 1.0f, Gdiplus::UnitWorld, pen.out());
    pen.adopt();
    gp::GdipDrawPath(g, pen.get(), highlight.get());
}

void SkinEngine::DrawButtonSeparators(int windowIndex, int button, Gdiplus::GpGraphics* g) {
    WindowRecord* r = record(windowIndex);
    if (!r || !g) return;
    const int top = r->strip.top, height = r->strip.height;
    // separatorsOf gives the line left of this button and, unless it is the last, the line left of
    // the next one. Each line fades from black at its alpha to clear down the strip.
    for (const Separator& s : separatorsOf(r->buttons, button)) {
        const auto xs = static_cast<float>(s.x);
        Brush fade = verticalGradient(xs, static_cast<float>(top), static_cast<float>(top + height - 3),
                                      argb(0x00000000, s.alpha), argb(0x00000000, 0));
        Pen pen;
        gp::GdipCreatePen2(fade.get(), 1.0f, Gdiplus::UnitWorld, pen.out());
        pen.adopt();
        gp::GdipDrawLine(g, pen.get(), xs, static_cast<float>(top + 1), xs, static_cast<float>(top + height - 4));
    }
}

bool SkinEngine::AddCaptionButton(HWND hwnd, const std::vector<BYTE>& picture, const std::wstring& label,
                                  std::function<void()> handler) {
    const int i = registry_.indexOf(hwnd);
    WindowRecord* r = record(i);
    if (!r || r->hwnd != hwnd) return false;
    // The new button goes in front, becoming number 1 and shifting every existing number up by
    // one. Its art is inserted at the same place to keep the two vectors parallel.
    r->strip.width += buttonPitch(r->strip.dpi);
    r->buttons.insert(r->buttons.begin(), buttonOfKind(kUserButton, r->strip.dpi));
    CaptionButtonArt art;
    art.image = pictureFrom(picture);
    art.label = label;
    art.handler = std::move(handler);
    r->buttonArt.insert(r->buttonArt.begin(), std::move(art));
    // The new tool takes the new count as its id, with an empty rectangle. LayoutCaptionButtons
    // then moves and relabels every tool by position.
    Tooltip(r->tipWindow, hwnd).addTool({}, r->buttonArt.front().label, r->buttons.size());
    LayoutCaptionButtons(i);
    return true;
}

bool SkinEngine::SetCaptionImages(HWND hwnd, const CaptionImages& images) {
    const int i = registry_.indexOf(hwnd);
    WindowRecord* r = record(i);
    if (!r || r->hwnd != hwnd || r->buttons.empty()) return false;
    // The standard buttons are counted from the end: close is k, and with both boxes maximize is k
    // - 1 and minimize is k - 2. For k 3 that gives 3, 2 and 1.
    const int k = static_cast<int>(r->buttons.size());
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    // Clearing the built-in id matters because DrawCaptionButton prefers a nonzero built-in id
    // over a decoded image.
    auto set = [r](int n, const std::vector<BYTE>& bytes, bool alternate) {
        // Empty bytes, or a position before the first button, leave that picture as it was.
        if (n < 1 || bytes.empty()) return;
        CaptionButtonArt& art = r->buttonArt[static_cast<size_t>(n - 1)];
        (alternate ? art.altImage : art.image) = pictureFrom(bytes);
        (alternate ? art.altImageId : art.imageId) = 0;  // the program's own picture from now on
    };
    const bool minBox = style & WS_MINIMIZEBOX, maxBox = style & WS_MAXIMIZEBOX;
    if (minBox && maxBox) {
        set(k - 1, images.maximize, false);
        set(k - 1, images.restore, true);
        set(k - 2, images.minimize, false);
    } else if (minBox) {
        set(k - 1, images.minimize, false);
    } else if (maxBox) {
        set(k - 1, images.maximize, false);
        set(k - 1, images.restore, true);
    }
    set(k, images.close, false);
    // Every button is redrawn in its resting look at alpha 0 and copied to the window.
    for (int n = 1; n <= k; ++n) DrawCaptionButton(i, n, nullptr, false, false, 0);
    return true;
}

}  // namespace skin
