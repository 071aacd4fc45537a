// The painters of skinned BUTTON controls. Each paint captures what lies
// behind the control, draws the control over it with GDI+ and copies the
// result to the target DC in one BitBlt; every object lives for one paint.
#include "res/resource_ids.h"
#include "skin/buttons.h"
#include "skin/painting_kit.h"
#include "skin/skin_engine.h"
#include "skin/window_dpi.h"

namespace skin {

namespace {

// Colours are COLORREF values that argb pairs with an alpha from 0 to 255. kBoxSize is the check
// box's side at 96 DPI, and PaintCheckBox scales it for each control.
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kGlowColour = 0x00DDCA22;
constexpr COLORREF kDisabledFill = 0x00C0C0C0;
constexpr COLORREF kDotSurround = 0x00808000;
constexpr int kBoxSize = 13;

// Counts only the paints that get past paintButton's entry and canvas checks. buttonPaints reads
// it, and nothing here resets it.
long g_paints = 0;

// The captured background of a control and a GDI+ graphics on it.
class Canvas {
public:
    // All drawing goes to the captured client background, not to the target DC. If graphicsOn
    // fails, the canvas tests false and paintButton draws nothing.
    explicit Canvas(HWND control) {
        GetClientRect(control, &client_);
        capture_ = CaptureBackground(control, client_);
        graphics_ = graphicsOn(capture_);
    }
    ~Canvas() {
        // The graphics is dropped before the captured DC is released, so it never outlives the
        // surface it draws on.
        graphics_.reset();
        ReleaseBackground(capture_);
    }
    // Copying is barred because two canvases would release one capture twice.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Gdiplus::GpGraphics* g() const { return graphics_.get(); }
    explicit operator bool() const { return static_cast<bool>(graphics_); }
    // Copies the finished picture to `dc` at (0, 0), client size.
    void present(HDC dc) const {
        // The synchronous flush makes GDI+ finish its pending drawing in the capture before GDI's
        // BitBlt reads it.
        gp::GdipFlush(graphics_.get(), Gdiplus::FlushIntentionSync);
        // GetClientRect gives a left and top of 0, so right and bottom are the width and height.
        // The `rect` handed to the painter plays no part here.
        BitBlt(dc, 0, 0, client_.right, client_.bottom, capture_, 0, 0, SRCCOPY);
    }

private:
    RECT client_{};
    HDC capture_ = nullptr;
    Graphics graphics_;
};

Path ellipsePath(float x, float y, float w, float h) {
    Path path = newPath();
    if (path) gp::GdipAddPathEllipse(path.get(), x, y, w, h);
    return path;
}

void fillPath(Gdiplus::GpGraphics* g, const Brush& brush, const Path& path) {
    if (brush && path) gp::GdipFillPath(g, brush.get(), path.get());
}

void drawPath(Gdiplus::GpGraphics* g, std::uint32_t colour, const Path& path) {
    Pen outline = solidPen(colour);
    if (outline && path) gp::GdipDrawPath(g, outline.get(), path.get());
}

// The look of every disabled BUTTON control.
void paintDisabledLook(Gdiplus::GpGraphics* g, int x, int y, int w, int h) {
    // The opaque grey fill covers whatever a painter drew before calling this, so the disabled
    // look replaces the rest of its look.
    Brush grey = solidBrush(argb(kDisabledFill, 255));
    gp::GdipFillRectangleI(g, grey.get(), x, y, w, h);
    // The body is one pixel short in width and height so that its outline's right and bottom edges
    // stay inside the control.
    const Path body = roundedShape(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w - 1),
                                   static_cast<float>(h - 1), 5);
    // The brush is made with two equal stops and then given a three-stop blend: lighter at the top
    // and bottom, darkest at 60% of the height. The cast treats it as a line gradient.
    Brush shade = verticalGradient(static_cast<float>(x), static_cast<float>(y), static_cast<float>(y + h),
                                   argb(kWhite, 50), argb(kWhite, 50));
    if (shade) {
        const Gdiplus::ARGB colours[] = {argb(kWhite, 50), argb(kBlack, 10), argb(kWhite, 50)};
        const Gdiplus::REAL positions[] = {0.0f, 0.6f, 1.0f};
        gp::GdipSetLinePresetBlend(reinterpret_cast<Gdiplus::GpLineGradient*>(shade.get()), colours, positions, 3);
    }
    fillPath(g, shade, body);
    drawPath(g, argb(kBlack, 80), body);
}

// Lines are always centred vertically, and `centred` picks centre or near alignment horizontally.
// If creation fails, an empty format is returned.
StringFormat captionFormat(bool centred) {
    StringFormat format;
    gp::GdipCreateStringFormat(0, LANG_NEUTRAL, format.out());
    format.adopt();
    if (format) {
        gp::GdipSetStringFormatAlign(format.get(),
                                     centred ? Gdiplus::StringAlignmentCenter : Gdiplus::StringAlignmentNear);
        gp::GdipSetStringFormatLineAlign(format.get(), Gdiplus::StringAlignmentCenter);
    }
    return format;
}

// The lines `caption` takes at `size` in a box `width` wide (its height unbounded).
int captionLines(Gdiplus::GpGraphics* g, const ButtonEntry& entry, float size, float width, bool centred) {
    SkinEngine* engine = SkinEngine::current();
    // Returns 0 when there is no engine or when the font or format can't be made.
    if (!engine) return 0;
    Font font;
    gp::GdipCreateFont(engine->fontFamily(entry.fontFamily), size, entry.fontStyle, Gdiplus::UnitPixel, font.out());
    font.adopt();
    const StringFormat format = captionFormat(centred);
    if (!font || !format) return 0;
    // The layout is a million pixels high so that nothing is cut off and the count reflects only
    // wrapping at `width`.
    const Gdiplus::RectF layout(0, 0, width, 1e6f);
    Gdiplus::RectF bound;
    INT fitted = 0, lines = 0;
    gp::GdipMeasureString(g, entry.caption.c_str(), static_cast<int>(entry.caption.size()), font.get(), &layout,
                          format.get(), &bound, &fitted, &lines);
    return lines;
}

// The caption's size at `dpi`: the entry's, less half a pixel at a time
// (to four fifths of it at most) while the caption takes more lines in
// `width` than it takes at 96 DPI. Chosen once for a caption, size and width.
float drawnCaptionSize(ButtonEntry& entry, float width, bool centred, int dpi) {
    // At the base DPI, or with an empty caption, the entry's size is used as is and no cache is
    // written.
    if (dpi == editor::kBaseDpi || entry.caption.empty()) return entry.fontSize;
    // The cached size is reused while the caption, font size and width match those of the last
    // computation.
    if (entry.drawnSize > 0 && entry.drawnFor == entry.caption && entry.drawnFrom == entry.fontSize &&
        entry.drawnWidth == width) {
        return entry.drawnSize;
    }
    // Measuring uses a memory DC of its own rather than the control's. If no graphics can be made,
    // the entry's size is kept and still cached.
    const MemoryDC dc(nullptr);
    const Graphics g = graphicsOn(dc.get());
    float size = entry.fontSize;
    if (g) {
        // Scaling the size and width by kBaseDpi/dpi measures how the caption wraps at the base
        // DPI in the equivalent box.
        const float toBase = static_cast<float>(editor::kBaseDpi) / static_cast<float>(dpi);
        const int atBase = captionLines(g.get(), entry, entry.fontSize * toBase, width * toBase, centred);
        // Example: fontSize 12 at 144 DPI measures the base count at 8 px in two thirds of the
        // width. The floor is 9.6, so the loop can step to 11.5, 11, 10.5 and 10, and it stops
        // there because 9.5 is below 9.6.
        while (size - 0.5f >= entry.fontSize * 0.8f && captionLines(g.get(), entry, size, width, centred) > atBase) {
            size -= 0.5f;
        }
    }
    // Every call past the early checks overwrites these four fields, which is why the entry is
    // taken by non-const reference.
    entry.drawnSize = size;
    entry.drawnFor = entry.caption;
    entry.drawnFrom = entry.fontSize;
    entry.drawnWidth = width;
    return size;
}

// The caption's box in the control's client area, each 96-DPI figure scaled.
CaptionLook captionBox(HWND control, const ButtonEntry& entry, int dpi) {
    RECT rect{};
    GetClientRect(control, &rect);
    const auto px = [dpi](int figure) { return static_cast<float>(editor::atDpi(figure, dpi)); };
    const auto width = static_cast<float>(rect.right - rect.left), height = static_cast<float>(rect.bottom - rect.top);
    CaptionLook look;
    // The box starts px(2) down but keeps the full client height.
    look.y = px(2);
    look.height = height;
    switch (entry.kind) {
    // Check boxes and radio buttons leave room on the left for their box or ring. Every other kind
    // keeps x at 0 and centres its text across the full width.
    case kCheckBox:
        look.x = static_cast<float>(rect.left) + px(17);
        look.width = width - px(19);
        break;
    case kRadioButton:
        look.x = static_cast<float>(rect.left) + px(18);
        look.width = width;
        break;
    default:
        look.width = width;
        look.centred = true;
        break;
    }
    return look;
}

// The caption of a BUTTON control as captionLookOf describes it.
void drawCaption(Gdiplus::GpGraphics* g, HWND control) {
    // Draws nothing without an entry, a caption, a positive font size and an engine.
    ButtonEntry* entry = buttonEntryOf(control);
    SkinEngine* engine = SkinEngine::current();
    if (!entry || entry->caption.empty() || entry->fontSize <= 0 || !engine) return;
    // captionLookOf may measure and cache a new drawn size here, so the size, family and style
    // come from the look rather than straight from the entry.
    const CaptionLook look = captionLookOf(control);
    Font font;
    gp::GdipCreateFont(engine->fontFamily(look.family), look.size, look.style, Gdiplus::UnitPixel, font.out());
    font.adopt();
    const StringFormat format = captionFormat(look.centred);
    if (!font || !format) return;
    Brush text = solidBrush(argb(textColourOf(control), 255));
    const Gdiplus::RectF layout(look.x, look.y, look.width, look.height);
    gp::GdipDrawString(g, entry->caption.c_str(), static_cast<int>(entry->caption.size()), font.get(), &layout,
                       format.get(), text.get());
}

// The picture at `size` pixels square, scaled once for that size.
void drawResourcePicture(Gdiplus::GpGraphics* g, int resource, int x, int y, int size) {
    SkinEngine* engine = SkinEngine::current();
    if (!engine) return;
    // The engine supplies the picture already sized to size by size. A picture that didn't decode
    // is skipped.
    const Picture& picture = engine->builtInPicture(resource, size, size);
    if (picture.decoded) gp::GdipDrawImageRectI(g, picture.decoded.image(), x, y, size, size);
}

// Only BST_CHECKED counts, so an indeterminate box draws as unchecked.
bool isChecked(HWND control) { return SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// What every painter shares: the captured background, the control's own look
// drawn by `drawLook` (g, x, y, w, h), its caption in `captionBox`, one copy to `dc`.
template <class DrawLook>
void paintButton(HWND control, HDC dc, const RECT& rect, DrawLook drawLook) {
    const ButtonEntry* entry = buttonEntryOf(control);
    // The canvas is made before the entry check. A control with no entry still has its background
    // captured and released, but nothing reaches `dc`.
    Canvas canvas(control);
    if (!entry || !canvas) return;
    ++g_paints;
    // The look is drawn first and the caption over it, followed by one copy to `dc`. The look gets
    // `rect`'s coordinates, while the copy always lands at the client origin.
    drawLook(canvas.g(), static_cast<int>(rect.left), static_cast<int>(rect.top),
             static_cast<int>(rect.right - rect.left), static_cast<int>(rect.bottom - rect.top));
    drawCaption(canvas.g(), control);
    canvas.present(dc);
}

}  // namespace

CaptionLook captionLookOf(HWND control) {
    ButtonEntry* entry = buttonEntryOf(control);
    // Without an entry the look is all defaults: an empty family, size 0 and a zero box.
    if (!entry) return {};
    const int dpi = windowDpi(control);
    CaptionLook look = captionBox(control, *entry, dpi);
    look.family = entry->fontFamily;
    look.style = entry->fontStyle;
    look.size = drawnCaptionSize(*entry, look.width, look.centred, dpi);
    return look;
}

long buttonPaints() { return g_paints; }

void PaintPushButton(HWND control, HDC dc, UINT state, const RECT& rect) {
    paintButton(
        control, dc, rect,
        [state](Gdiplus::GpGraphics* g, int x, int y, int w, int h) {
            // State bits combine. For example, 65 (hot and pressed) gets the theme tint and
            // outline first, then the inset pressed fill over them.
            const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
            const COLORREF theme = themeColour();
            const Path body = roundedShape(fx, fy, static_cast<float>(w - 1), static_cast<float>(h - 1), 5);
            fillPath(g, solidBrush(argb(kWhite, 120)), body);
            if (state & kStateDisabled) return paintDisabledLook(g, x, y, w, h);
            fillPath(g, verticalGradient(fx, fy, static_cast<float>(y + h - 1), argb(kWhite, 0), argb(0x00808080, 60)),
                     body);
            Path gloss = newPath();
            // The gloss covers only the top half, h / 2 in whole pixels.
            if (gloss) TopRoundedPath(gloss.get(), fx, fy, static_cast<float>(w - 1), static_cast<float>(h / 2), 5);
            fillPath(g, verticalGradient(fx, fy, static_cast<float>(y + h / 2), argb(kWhite, 50), argb(kWhite, 10)),
                     gloss);
            // Hot outranks focused: a button that is both hot and focused gets the theme outline
            // and no glow.
            if (state & kStateHot) {
                fillPath(g, verticalGradient(fx, fy, static_cast<float>(y + h), argb(theme, 60), argb(theme, 10)),
                         body);
                drawPath(g, argb(theme, 255), body);
            } else if (state & kStateFocused) {
                if (body) Glow(g, body.get(), 3, kGlowColour, 120);
                drawPath(g, argb(kBlack, 70), body);
            } else {
                drawPath(g, argb(kBlack, 120), body);
            }
            if (state & kStatePressed) {
                // The pressed shape is inset by 2 on the left and top, while its right and bottom
                // edges meet the body's. Its gradient runs from 2 to h - 2 without adding x or y.
                const Path inner = roundedShape(static_cast<float>(x + 2), static_cast<float>(y + 2),
                                                static_cast<float>(w - 3), static_cast<float>(h - 3), 5);
                fillPath(g, verticalGradient(2, 2, static_cast<float>(h - 2), argb(theme, 60), argb(kWhite, 100)),
                         inner);
            }
        });
}

// The figures of the check box and radio button are given for 96 DPI and
// scaled to the control's DPI.
void PaintCheckBox(HWND control, HDC dc, UINT state, const RECT& rect) {
    // px is copied into the lambda, so each paint scales its figures with the DPI read when the
    // painter was called.
    const int dpi = windowDpi(control);
    const auto px = [dpi](int figure) { return editor::atDpi(figure, dpi); };
    paintButton(control, dc, rect,
                [control, state, px](Gdiplus::GpGraphics* g, int x, int y, int w, int h) {
                    // A disabled check box shows only the disabled look: no box and no check mark.
                    if (state & kStateDisabled) return paintDisabledLook(g, x, y, w, h);
                    const int boxSize = px(kBoxSize);
                    // The box is centred vertically; with boxSize 13 and h 17, boxY is y + 2.
                    const int boxY = y + (h - boxSize) / 2;
                    drawResourcePicture(g, IDR_CHECK_BOX_UNCHECKED_PNG, x, boxY, boxSize);
                    // The checked picture is drawn over the unchecked one rather than in its
                    // place.
                    if (isChecked(control)) drawResourcePicture(g, IDR_CHECK_BOX_CHECKED_PNG, x, boxY, boxSize);
                    if (!(state & kStateHot)) return;
                    const auto top = static_cast<float>(y + (h - px(12)) / 2 + px(1));
                    // The hot light runs diagonally across the box from the theme colour at alpha
                    // 100 to transparent, and a faint glow is then traced round the box.
                    Brush light = lineGradient(static_cast<float>(x + px(3)), top, static_cast<float>(x + px(11)),
                                               static_cast<float>(y + (h - px(12)) / 2 + px(12)),
                                               argb(themeColour(), 100), argb(kBlack, 0));
                    Path box = newPath();
                    if (box) gp::GdipAddPathRectangleI(box.get(), x, boxY, boxSize, boxSize);
                    fillPath(g, light, box);
                    if (box) Glow(g, box.get(), 2, kGlowColour, 30);
                });
}

namespace {

// The checked radio button's dot: a sphere lit from its centre.
void drawRadioDot(Gdiplus::GpGraphics* g, float x, float y, float size) {
    // The outline comes first, then a path gradient built from the same ellipse, fading from a
    // lighter centre to one surround colour at the rim.
    const Path dot = ellipsePath(x, y, size, size);
    drawPath(g, argb(kBlack, 200), dot);
    Brush centre;
    if (dot) {
        gp::GdipCreatePathGradientFromPath(dot.get(), reinterpret_cast<Gdiplus::GpPathGradient**>(centre.out()));
        centre.adopt();
    }
    if (centre) {
        auto* gradient = reinterpret_cast<Gdiplus::GpPathGradient*>(centre.get());
        gp::GdipSetPathGradientCenterColor(gradient, argb(kWhite, 100));
        Gdiplus::ARGB surround = argb(kDotSurround, 255);
        INT count = 1;
        gp::GdipSetPathGradientSurroundColorsWithCount(gradient, &surround, &count);
    }
    fillPath(g, centre, dot);
}

}  // namespace

void PaintRadioButton(HWND control, HDC dc, UINT state, const RECT& rect) {
    const int dpi = windowDpi(control);
    const auto px = [dpi](int figure) { return editor::atDpi(figure, dpi); };
    paintButton(
        control, dc, rect,
        [control, state, px](Gdiplus::GpGraphics* g, int x, int y, int w, int h) {
            // The disabled return comes before smoothing is switched on, so that path has nothing
            // to restore.
            if (state & kStateDisabled) return paintDisabledLook(g, x, y, w, h);
            gp::GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias);
            const auto ring12 = static_cast<float>(px(12)), inner9 = static_cast<float>(px(9));
            const Path ring =
                ellipsePath(static_cast<float>(x + px(2)), static_cast<float>(y + (h - px(12)) / 2), ring12, ring12);
            drawPath(g, argb(kBlack, 200), ring);
            const auto ix = static_cast<float>(x + px(3)), iy = static_cast<float>(y + (h - px(11)) / 2 + px(1));
            const Path inner = ellipsePath(ix, iy, inner9, inner9);
            drawPath(g, argb(kWhite, 255), inner);
            // The inner disc is outlined and filled white, then shaded diagonally from translucent
            // black to clear.
            fillPath(g, solidBrush(argb(kWhite, 255)), inner);
            fillPath(g, lineGradient(ix, iy, ix + inner9, iy + inner9, argb(kBlack, 100), argb(kBlack, 0)), inner);
            if (state & kStateHot) {
                fillPath(g, lineGradient(ix, iy, ix + inner9, iy + inner9, argb(themeColour(), 100), argb(kBlack, 0)),
                         inner);
                if (inner) Glow(g, inner.get(), 2, kGlowColour, 30);
            }
            if (isChecked(control))
                drawRadioDot(g, static_cast<float>(x + px(5)), static_cast<float>(y + (h - px(12)) / 2 + px(3)),
                             static_cast<float>(px(6)));
            // Smoothing goes back to none before paintButton draws the caption with the same
            // graphics.
            gp::GdipSetSmoothingMode(g, Gdiplus::SmoothingModeNone);
        });
}

}  // namespace skin
