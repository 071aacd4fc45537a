// Icon and title, the status bar, and moving and sizing by the skin frame.
#include "skin/painting_kit.h"
#include "skin/skin_engine.h"

namespace skin {

namespace {

// The engine's cached family; a temporary one when no engine runs.
struct FamilyRef {
    // Holds the family only when no engine runs, so that temporary family lives exactly as long as
    // this object; a family taken from the engine is not held here.
    FontFamily owned;
    Gdiplus::GpFontFamily* family = nullptr;
    // Asks the current engine for its family of this name first and returns at once when an engine
    // exists; only without one is a family created from the name. fontOf checks the resulting
    // pointer, so a family that cannot be had yields an empty font rather than a call with null.
    explicit FamilyRef(const std::wstring& name) {
        if (SkinEngine* engine = SkinEngine::current()) {
            family = engine->fontFamily(name);
            return;
        }
        gp::GdipCreateFontFamilyFromName(name.c_str(), nullptr, owned.out());
        owned.adopt();
        family = owned.get();
    }
};

// The font is created only when a family exists, and adopt runs either way, so the result is empty
// when there is no family or creation fails; every caller tests it with `!font` before drawing.
Font fontOf(const FamilyRef& family, float size, int style, Gdiplus::Unit unit) {
    Font font;
    if (family.family) gp::GdipCreateFont(family.family, size, style, unit, font.out());
    font.adopt();
    return font;
}

// Alignments are set only when the format was created; callers pass the format on even when it is
// empty.
StringFormat formatOf(Gdiplus::StringAlignment horizontal, Gdiplus::StringAlignment vertical) {
    StringFormat format;
    gp::GdipCreateStringFormat(0, LANG_NEUTRAL, format.out());
    format.adopt();
    if (format) {
        gp::GdipSetStringFormatAlign(format.get(), horizontal);
        gp::GdipSetStringFormatLineAlign(format.get(), vertical);
    }
    return format;
}

// Widths and heights below 1 become 1, so no size reaches the graphics library as zero or
// negative. For example, DrawGlowText with a 3-pixel-wide rectangle and blur 4 asks for width 0
// and gets 1. Stride 0 with no pixel buffer lets the library allocate the pixels.
Bitmap argbBitmap(int w, int h) {
    Bitmap bitmap;
    gp::GdipCreateBitmapFromScan0(w > 0 ? w : 1, h > 0 ? h : 1, 0, PixelFormat32bppARGB, nullptr, bitmap.out());
    bitmap.adopt();
    return bitmap;
}

// An empty bitmap yields an empty graphics object.
Graphics graphicsOf(const Bitmap& bitmap) {
    Graphics g;
    if (bitmap) gp::GdipGetImageGraphicsContext(bitmap.image(), g.out());
    g.adopt();
    return g;
}

// The casts to short sign-extend each word, so a point left of or above the client area comes out
// negative: a low word of 0xFFFF gives x = -1, not 65535.
POINT pointOf(LPARAM lParam) { return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

}  // namespace

// Draws an outline: the text four times in the halo colour at alpha 150, moved `offset` pixels
// right, left, down and up, then once in the text colour at full opacity over them. Empty text or
// a null graphics draws nothing.
void SkinEngine::DrawHaloText(Gdiplus::GpGraphics* g, const std::wstring& text, const Gdiplus::RectF& layout,
                              COLORREF colour, COLORREF halo, int offset, const std::wstring& fontName, bool bold,
                              float size, Gdiplus::StringAlignment horizontal, Gdiplus::StringAlignment vertical) {
    if (!g || text.empty()) return;
    const FamilyRef family(fontName);
    const Font font =
        fontOf(family, size, bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular, Gdiplus::UnitWorld);
    const StringFormat format = formatOf(horizontal, vertical);
    if (!font) return;
    const Brush haloBrush = solidBrush(argb(halo, 150));
    const auto d = static_cast<float>(offset);
    const float moves[4][2] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}};
    const int length = static_cast<int>(text.size());
    for (const auto& m : moves) {
        const Gdiplus::RectF moved(layout.X + m[0], layout.Y + m[1], layout.Width, layout.Height);
        gp::GdipDrawString(g, text.c_str(), length, font.get(), &moved, format.get(), haloBrush.get());
    }
    const Brush textBrush = solidBrush(argb(colour, 255));
    gp::GdipDrawString(g, text.c_str(), length, font.get(), &layout, format.get(), textBrush.get());
}

// Makes a soft glow by shrinking sharp glow-coloured text by the blur factor and stretching it
// back, adds four faint copies, lays that picture slightly up and left of `rect`, and finally
// draws the text itself.
void SkinEngine::DrawGlowText(Gdiplus::GpGraphics* g, const std::wstring& text, const Gdiplus::RectF& rect,
                              COLORREF colour, COLORREF glow, int blur, const std::wstring& fontName, int style,
                              float size, Gdiplus::StringAlignment horizontal, Gdiplus::StringAlignment vertical) {
    // A blur below 1 returns here, before it is used as a divisor when the shrunken size is
    // computed.
    if (!g || text.empty() || blur < 1) return;
    const FamilyRef family(fontName);
    const Font font = fontOf(family, size, style, Gdiplus::UnitWorld);
    const StringFormat format = formatOf(horizontal, vertical);
    if (!font) return;
    const int L = static_cast<int>(rect.Width), N = static_cast<int>(rect.Height);
    const auto d = static_cast<float>(blur);
    const int length = static_cast<int>(text.size());
    Bitmap a = argbBitmap(L, N);
    {
        Graphics ga = graphicsOf(a);
        gp::GdipSetSmoothingMode(ga.get(), Gdiplus::SmoothingModeAntiAlias);
        gp::GdipSetCompositingQuality(ga.get(), Gdiplus::CompositingQualityGammaCorrected);
        gp::GdipSetInterpolationMode(ga.get(), Gdiplus::InterpolationModeHighQualityBicubic);
        gp::GdipSetPixelOffsetMode(ga.get(), Gdiplus::PixelOffsetModeNone);
        const Brush solid = solidBrush(argb(glow, 255));
        // The sharp text is drawn d/2 pixels in from the top-left corner, leaving room for the
        // glow to spread on those sides.
        const Gdiplus::RectF at(d / 2, d / 2, static_cast<float>(L) + d / 2, static_cast<float>(N) + d / 2);
        gp::GdipDrawString(ga.get(), text.c_str(), length, font.get(), &at, format.get(), solid.get());
    }
    // The shrunken size is the rectangle divided by the blur, truncated: a 200 by 20 rectangle
    // with blur 4 becomes 50 by 5, and stretching that back to 200 by 20 smears the glyphs into a
    // glow.
    const int bw = static_cast<int>(static_cast<float>(L) / d), bh = static_cast<int>(static_cast<float>(N) / d);
    Bitmap b = argbBitmap(bw, bh);
    {
        Graphics gb = graphicsOf(b);
        gp::GdipSetInterpolationMode(gb.get(), Gdiplus::InterpolationModeHighQualityBicubic);
        gp::GdipSetCompositingQuality(gb.get(), Gdiplus::CompositingQualityHighQuality);
        gp::GdipSetPixelOffsetMode(gb.get(), Gdiplus::PixelOffsetModeNone);
        gp::GdipDrawImageRectI(gb.get(), a.image(), 0, 0, bw, bh);
    }
    // Reassigning `a` drops the sharp picture and starts a fresh one, all transparent, to receive
    // the stretched glow.
    a = argbBitmap(L, N);
    {
        Graphics ga = graphicsOf(a);
        gp::GdipSetCompositingQuality(ga.get(), Gdiplus::CompositingQualityGammaCorrected);
        gp::GdipSetInterpolationMode(ga.get(), Gdiplus::InterpolationModeHighQualityBicubic);
        gp::GdipSetSmoothingMode(ga.get(), Gdiplus::SmoothingModeAntiAlias);
        gp::GdipDrawImageRectI(ga.get(), b.image(), 0, 0, L, N);
        // The shrunken bitmap is released once it has been stretched back.
        b.reset();
        const Brush soft = solidBrush(argb(glow, 60));
        // Four copies at alpha 60, one pixel apart around (d/2, 0.7·d), thicken the centre of the
        // glow.
        const float y = 0.7f * d;
        const float places[4][2] = {{d / 2 - 1, y}, {d / 2 + 1, y}, {d / 2, y - 1}, {d / 2, y + 1}};
        for (const auto& p : places) {
            const Gdiplus::RectF at(p[0], p[1], static_cast<float>(L), static_cast<float>(N));
            gp::GdipDrawString(ga.get(), text.c_str(), length, font.get(), &at, format.get(), soft.get());
        }
    }
    // The smoothing mode is set on the caller's graphics and stays set after this method returns.
    gp::GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias);
    // The glow picture is placed d/2 pixels left of the rectangle and 0.6·d pixels above it, so it
    // sits roughly around the sharp text drawn next.
    gp::GdipDrawImageI(g, a.image(), static_cast<INT>(rect.X - d / 2), static_cast<INT>(rect.Y - 0.6f * d));
    const Brush textBrush = solidBrush(argb(colour, 255));
    const Gdiplus::RectF at(rect.X, rect.Y, static_cast<float>(L), static_cast<float>(N));
    gp::GdipDrawString(g, text.c_str(), length, font.get(), &at, format.get(), textBrush.get());
}

// When `compose` is set and a graphics is given, it draws into that graphics, as composeCaption
// does, and leaves presenting to the composition. Otherwise it makes its own graphics on the
// surface, calls RestoreCaptionRect over the title band, draws, and then, when `compose` is false,
// copies the band to the window. A set `compose` with a null `g` draws on the surface without
// copying.
void SkinEngine::DrawTitle(int windowIndex, Gdiplus::GpGraphics* g, bool compose, const wchar_t* text) {
    WindowRecord* r = record(windowIndex);
    backdropChanged();
    if (!r || !r->surface.dc()) return;
    RECT client;
    GetClientRect(r->hwnd, &client);
    const int m = stripMargin_, dpi = r->strip.dpi;
    const IntRect band = titleBand(client.right, r->strip.width, m, dpi);
    Graphics own;
    if (!compose || !g) {
        own = graphicsOn(r->surface.dc());
        g = own.get();
        RestoreCaptionRect(windowIndex, {band.x, band.y, band.x + band.w, band.y + band.h});
    }
    // The icon's 48-pixel picture drawn at the DPI's size: never enlarged.
    const int iconSize = editor::atDpi(kTitleIconSize, dpi);
    // The icon goes straight onto the surface DC through GDI, not through `g`, three scaled pixels
    // above the band's top.
    if (settings_.appIcon) {
        DrawIconEx(r->surface.dc(), band.x, band.y - editor::atDpi(3, dpi), settings_.appIcon, iconSize, iconSize, 0,
                   nullptr, DI_NORMAL);
    }
    std::wstring title;
    if (text) {
        title = text;
    } else {
        // Room for the text plus its terminator, then trimmed to the count actually copied, which
        // also drops the terminator; an empty title makes DrawHaloText draw nothing.
        title.resize(static_cast<size_t>(GetWindowTextLengthW(r->hwnd)) + 1);
        title.resize(static_cast<size_t>(GetWindowTextW(r->hwnd, title.data(), static_cast<int>(title.size()))));
    }
    const Gdiplus::RectF layout(static_cast<float>(band.x + editor::atDpi(kTitleTextOffset, dpi)),
                                static_cast<float>(band.y), static_cast<float>(band.w), static_cast<float>(band.h));
    DrawHaloText(g, title, layout, r->titleColour, r->titleHaloColour, 1, r->titleFontName, r->titleBold != 0,
                 static_cast<float>(editor::atDpi(r->titleFontSize, dpi)), Gdiplus::StringAlignmentNear,
                 Gdiplus::StringAlignmentNear);
    if (!compose) {
        // The own graphics is released before the copy, so that its drawing on the surface is
        // ended when the band is copied out.
        own.reset();
        const WindowDC target(r->hwnd);
        // The copy starts two scaled pixels above the band and is band.h tall.
        const int top = band.y - editor::atDpi(2, dpi);
        BitBlt(ExcludeChildrenDC(r->hwnd, target.get()), band.x, top, band.w, band.h, r->surface.dc(), band.x, top,
               SRCCOPY);
    }
}

// Only the style parts that are given change. The function returns false when the handle maps to
// no record or to another window's record, and otherwise redraws the title at once through
// DrawTitle's standalone path.
bool SkinEngine::SetTitleStyle(HWND hwnd, std::optional<std::wstring> font, std::optional<int> size,
                               std::optional<COLORREF> colour, std::optional<COLORREF> halo, std::optional<int> bold) {
    const int i = registry_.indexOf(hwnd);
    WindowRecord* r = record(i);
    if (!r || r->hwnd != hwnd) return false;
    if (font) r->titleFontName = *font;
    if (size) r->titleFontSize = *size;
    if (colour) r->titleColour = *colour;
    if (halo) r->titleHaloColour = *halo;
    if (bold) r->titleBold = *bold;
    DrawTitle(i, nullptr, false);
    return true;
}

// A negative height is stored as 0, which DrawBackground's callers treat as no status bar. Without
// `rebuild`, only the bar's rectangle is recomputed, while the panels and their rectangles stay as
// they were. With it, every panel is replaced by a fresh one holding only its requested width,
// losing its text, picture and colour.
void SkinEngine::SetStatusBar(int windowIndex, int height, const std::vector<int>& widths, bool rebuild) {
    WindowRecord* r = record(windowIndex);
    if (!r) return;
    RECT client;
    GetClientRect(r->hwnd, &client);
    r->statusBarHeight = std::max(height, 0);
    r->statusBar = statusBarRect(client.right, client.bottom, r->statusBarHeight, stripMargin_, r->strip.dpi);
    if (!rebuild) return;
    r->statusPanels.clear();
    for (int w : widths) {
        StatusPanel panel;
        panel.requestedWidth = w;
        r->statusPanels.push_back(std::move(panel));
    }
    r->statusPanelRects = statusPanelRects(r->statusBar, widths, client.right, stripMargin_, r->strip.dpi);
}

// Recomputes the bar and every panel rectangle from the current client size and the panels' stored
// requested widths, leaving the panels' contents as they are.
void SkinEngine::LayoutStatusBar(int windowIndex) {
    WindowRecord* r = record(windowIndex);
    if (!r) return;
    RECT client;
    GetClientRect(r->hwnd, &client);
    r->statusBar = statusBarRect(client.right, client.bottom, r->statusBarHeight, stripMargin_, r->strip.dpi);
    std::vector<int> widths;
    for (const StatusPanel& p : r->statusPanels) widths.push_back(p.requestedWidth);
    r->statusPanelRects = statusPanelRects(r->statusBar, widths, client.right, stripMargin_, r->strip.dpi);
}

// `panel` counts from 1; 0 or anything past the last panel returns without drawing. It follows the
// same compose or standalone pattern as DrawTitle, with RestoreStatusRect over the panel's box.
void SkinEngine::DrawStatusPanel(Gdiplus::GpGraphics* g, int windowIndex, bool compose, int panel) {
    WindowRecord* r = record(windowIndex);
    backdropChanged();
    if (!r || !r->surface.dc() || panel < 1 || panel > static_cast<int>(r->statusPanels.size())) return;
    const StatusPanel& p = r->statusPanels[static_cast<size_t>(panel - 1)];
    const IntRect& box = r->statusPanelRects[static_cast<size_t>(panel - 1)];
    Graphics own;
    if (!compose || !g) {
        own = graphicsOn(r->surface.dc());
        g = own.get();
        RestoreStatusRect(windowIndex, {box.x, box.y, box.x + box.w, box.y + box.h});
    }
    // A white gradient from alpha 60 at the top to alpha 10 at the bottom shades the panel over
    // what is already there.
    const Brush shade = verticalGradient(static_cast<float>(box.x), static_cast<float>(box.y),
                                         static_cast<float>(box.y + box.h), argb(0x00FFFFFF, 60), argb(0x00FFFFFF, 10));
    gp::GdipFillRectangleI(g, shade.get(), box.x, box.y, box.w, box.h);
    // With inversion, the colour is the complement of the base colour's RGB: a base of 0x00202020
    // gives 0x00DFDFDF. Otherwise the panel's own colour is used.
    const COLORREF colour = r->statusInvert ? (~settings_.baseColour & 0x00FFFFFF) : p.colour;
    const int dpi = r->strip.dpi, fontSize = editor::atDpi(r->statusFontSize, dpi);
    // textTop centres a 12-pixel line, scaled for DPI: at a scale where that line stays 12, a box
    // at y 100 that is 22 tall puts the text at 105.
    const int inset = editor::atDpi(3, dpi), textTop = box.y + (box.h - editor::atDpi(12, dpi)) / 2;
    Gdiplus::RectF text(static_cast<float>(box.x + inset), static_cast<float>(textTop), static_cast<float>(box.w),
                        static_cast<float>(box.h));
    // The picture is drawn at its own size, two pixels from the left and centred vertically. The
    // text rectangle then starts past its width plus the inset.
    if (p.picture.decoded) {
        gp::GdipDrawImageRectI(g, p.picture.decoded.image(), box.x + 2, box.y + (box.h - p.picture.height) / 2,
                               p.picture.width, p.picture.height);
        text = Gdiplus::RectF(static_cast<float>(box.x + p.picture.width + inset), static_cast<float>(textTop),
                              static_cast<float>(box.w - p.picture.width - inset), static_cast<float>(box.h));
    }
    // The glow path uses statusTextColour, not the inverted or per-panel colour, with a fixed blur
    // of 4 and world units. The plain path below uses pixel units and skips empty text itself.
    if (r->statusGlow) {
        DrawGlowText(g, p.text, text, r->statusTextColour, r->statusGlowColour, 4, r->statusFontName,
                     Gdiplus::FontStyleRegular, static_cast<float>(fontSize), Gdiplus::StringAlignmentNear,
                     Gdiplus::StringAlignmentNear);
    } else if (!p.text.empty()) {
        const FamilyRef family(r->statusFontName);
        const Font font =
            fontOf(family, static_cast<float>(fontSize), Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        const StringFormat format = formatOf(Gdiplus::StringAlignmentNear, Gdiplus::StringAlignmentNear);
        const Brush brush = solidBrush(argb(colour, 255));
        if (font) {
            gp::GdipDrawString(g, p.text.c_str(), static_cast<int>(p.text.size()), font.get(), &text, format.get(),
                               brush.get());
        }
    }
    if (!compose) {
        own.reset();
        const WindowDC target(r->hwnd);
        BitBlt(ExcludeChildrenDC(r->hwnd, target.get()), box.x, box.y, box.w, box.h, r->surface.dc(), box.x, box.y,
               SRCCOPY);
    }
}

// The text is always replaced, while the picture and colour change only when given. The panel is
// redrawn and copied to the window at once.
bool SkinEngine::SetStatusPanel(HWND hwnd, int panel, const std::wstring& text,
                                std::optional<std::vector<BYTE>> picture, std::optional<COLORREF> colour) {
    const int i = registry_.indexOf(hwnd);
    WindowRecord* r = record(i);
    if (!r || r->hwnd != hwnd || panel < 1 || panel > static_cast<int>(r->statusPanels.size())) return false;
    StatusPanel& p = r->statusPanels[static_cast<size_t>(panel - 1)];
    p.text = text;
    if (picture) p.picture = pictureFrom(*picture);
    if (colour) p.colour = *colour;
    DrawStatusPanel(nullptr, i, false, panel);
    return true;
}

// The style is only stored, not redrawn; it shows the next time the panels are drawn.
bool SkinEngine::SetStatusStyle(HWND hwnd, bool invert, bool glow, COLORREF textColour, COLORREF glowColour,
                                std::optional<std::wstring> font, std::optional<int> size) {
    WindowRecord* r = record(registry_.indexOf(hwnd));
    if (!r || r->hwnd != hwnd) return false;
    r->statusInvert = invert;
    r->statusGlow = glow;
    r->statusTextColour = textColour;
    r->statusGlowColour = glowColour;
    if (font) r->statusFontName = *font;
    if (size) r->statusFontSize = *size;
    return true;
}

// pressOutcome decides what a press at this point does. For a move, it sends the caption hit to
// the window so the system's own move loop runs. For sizing, it marks the window for
// recomposition, shows the zone's cursor, and sends the zone's system command. Any other outcome
// does nothing.
void SkinEngine::BeginMoveOrSize(int windowIndex, LPARAM point, const RECT& client) {
    WindowRecord* r = record(windowIndex);
    if (!r) return;
    const POINT p = pointOf(point);
    const StripBox strip{r->strip.left, r->strip.top, r->strip.width, r->strip.height};
    const PressOutcome outcome = pressOutcome(p.x, p.y, client.right, client.bottom, stripMargin_, r->captionHeight,
                                              r->framed, r->resizable, strip);
    HWND hwnd = r->hwnd;
    if (outcome.action == PressAction::Move) {
        SendMessageW(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    } else if (outcome.action == PressAction::Size) {
        r->recomposeNeeded = true;
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(outcome.zone.cursorId)));
        SendMessageW(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(outcome.zone.command), 0);
    }
}

// Only resizable windows change the cursor, and only over a sizing zone; zone 0 leaves the cursor
// as it is.
void SkinEngine::UpdateSizingCursor(int windowIndex, LPARAM point, const RECT& client) {
    WindowRecord* r = record(windowIndex);
    if (!r || !r->resizable) return;
    const POINT p = pointOf(point);
    const SizingZone zone = sizingZoneAt(p.x, p.y, client.right, client.bottom, stripMargin_);
    if (zone.zone != 0) SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(zone.cursorId)));
}

// Converts the strip's position and size into a RECT whose right and bottom edges are exclusive;
// an unknown index gives an all-zero RECT.
RECT SkinEngine::GetCaptionStripRect(int windowIndex) const {
    const WindowRecord* r = record(windowIndex);
    if (!r) return {};
    return {r->strip.left, r->strip.top, r->strip.left + r->strip.width, r->strip.top + r->strip.height};
}

}  // namespace skin
