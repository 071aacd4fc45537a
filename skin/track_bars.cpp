// Track bars and progress bars: drawn entirely by the skin over the
// captured backdrop, a soft panel, a rounded channel or bar and a thumb,
// with the theme colour as the accent.
#include <windows.h>

#include <commctrl.h>

#include "skin/control_borders.h"
#include "skin/control_fonts.h"
#include "skin/control_geometry.h"
#include "skin/control_kinds.h"
#include "skin/control_procedure.h"
#include "skin/painting_kit.h"
#include "skin/skin_engine.h"
#include "skin/track_bars.h"
#include "skin/window_dpi.h"

namespace skin {

namespace {

// Tag handed to isHot and makeHot for a track bar; up-downs use 8, so the two kinds of hot control
// are told apart.
constexpr int kHotTrackBar = 2;

// Draws `draw(g, w, h)` over the control's captured background and copies
// the result onto the control's own DC; false when nothing could be drawn.
template <class Draw>
bool paintOverBackground(HWND control, Draw draw) {
    RECT client;
    GetClientRect(control, &client);
    const int w = client.right, h = client.bottom;
    // A client area with no width or height draws nothing and returns false, so the caller counts
    // no paint.
    if (w <= 0 || h <= 0) return false;
    const CapturedBackground capture(control, client);
    if (!capture.dc()) return false;
    {
        // The Graphics lives only inside this block, so it is gone before BitBlt reads the
        // capture's DC.
        Graphics g = graphicsOn(capture.dc());
        draw(g.get(), w, h);
    }
    WindowDC dc(control);
    // When the window DC cannot be had nothing reaches the screen, yet true is still returned and
    // the paint is counted.
    if (dc.get()) BitBlt(dc.get(), 0, 0, w, h, capture.dc(), 0, 0, SRCCOPY);
    return true;
}

// Drawn only when trackBarStyle is nonzero: a faint dark outline with radius 5, then the inside,
// one pixel in, filled across the control's thickness. The fill runs left to right for a vertical
// bar and top to bottom for a horizontal one, from white at alpha 160 to black at alpha 30.
void drawTrackBarPanel(Gdiplus::GpGraphics* g, int w, int h, bool vertical) {
    Path outline = roundedShape(0, 0, static_cast<float>(w - 1), static_cast<float>(h - 1), 5);
    Pen pen = solidPen(argb(0x00000000, 30));
    gp::GdipDrawPath(g, pen.get(), outline.get());
    Path inner = roundedShape(1, 1, static_cast<float>(w - 2), static_cast<float>(h - 2), 3);
    Brush fill = vertical ? horizontalGradient(0, static_cast<float>(w - 1), 0, argb(0x00FFFFFF, 160), argb(0, 30))
                          : verticalGradient(0, 0, static_cast<float>(h - 1), argb(0x00FFFFFF, 160), argb(0, 30));
    gp::GdipFillPath(g, fill.get(), inner.get());
}

// Paints in layers, each over the last: the channel, the selection outline, the thumb (white
// ellipse, shade, rim), then the value line in the theme colour. Every rectangle comes from
// trackBarFigure, so this only paints.
void drawTrackBarFigure(Gdiplus::GpGraphics* g, const TrackBarFigure& f, const TrackBarState& s, COLORREF theme) {
    const RectF& c = f.channel;
    Path channel = roundedShape(c.x, c.y, c.width, c.height, 1);
    // Across the thickness, from the path's top-left corner.
    Brush channelFill = s.vertical ? horizontalGradient(c.x, c.x + c.width, c.y, argb(0, 50), argb(0, 30))
                                   : verticalGradient(c.x, c.y, c.y + c.height, argb(0, 50), argb(0, 30));
    gp::GdipFillPath(g, channelFill.get(), channel.get());

    // A selection rectangle with a negative width or height is not outlined.
    if (f.hasSelection && f.selection.width >= 0 && f.selection.height >= 0) {
        Pen pen = solidPen(argb(0x00FFFFFF, 160));
        gp::GdipDrawRectangle(g, pen.get(), f.selection.x, f.selection.y, f.selection.width, f.selection.height);
    }

    const RectF& t = f.thumb;
    Path thumb;
    gp::GdipCreatePath(Gdiplus::FillModeAlternate, thumb.out());
    thumb.adopt();
    gp::GdipAddPathEllipse(thumb.get(), t.x, t.y, t.width, t.height);
    Brush white = solidBrush(argb(0x00FFFFFF, 255));
    gp::GdipFillPath(g, white.get(), thumb.get());
    // The shade always runs downward from the thumb's top, over the channel's length, whatever the
    // orientation. With a channel from 10 to 110 (length 100) and a thumb 20 high, the thumb
    // covers only the first fifth of the gradient, so it darkens to about alpha 18 at its foot.
    const float channelLength = static_cast<float>(s.channelRight - s.channelLeft);
    const float thumbLeft = static_cast<float>(s.thumbLeft);
    Brush shade = lineGradient(thumbLeft, t.y, thumbLeft, t.y + channelLength, argb(0x00FFFFFF, 0), argb(0, 90));
    gp::GdipFillPath(g, shade.get(), thumb.get());
    Pen rim = solidPen(argb(0, 50));
    gp::GdipDrawPath(g, rim.get(), thumb.get());

    const RectF& v = f.valueLine;
    if (v.width >= 0 && v.height >= 0) {  // a thumb before the channel's start has no line
        Pen pen = solidPen(argb(theme, 200));
        gp::GdipDrawRectangle(g, pen.get(), v.x, v.y, v.width, v.height);
    }
}

}  // namespace

// Snapshots the control: channel and thumb rectangles, position and maximum are asked of the
// control each time. Orientation, tick placement, selection style and hover come from the entry as
// hookTrackBars and the hover handlers left them.
TrackBarState readTrackBar(const TrackBarEntry& t) {
    TrackBarState s;
    RECT channel{}, thumb{};
    SendMessageW(t.hwnd, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    SendMessageW(t.hwnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // A vertical track bar reports its channel in horizontal terms (the
    // length across left..right); some implementations report it as it lies
    // on the screen, which is taller than wide: turn that into the same terms.
    if (t.vertical && channel.bottom - channel.top > channel.right - channel.left) {
        // Swaps the axes. For example, {left 10, top 5, right 14, bottom 105} (4 wide, 100 tall)
        // becomes {5, 10, 105, 14}, so left..right spans the 100-pixel length.
        channel = RECT{channel.top, channel.left, channel.bottom, channel.right};
    }
    s.channelLeft = channel.left;
    s.channelTop = channel.top;
    s.channelRight = channel.right;
    s.channelBottom = channel.bottom;
    s.thumbLeft = thumb.left;
    s.thumbTop = thumb.top;
    s.vertical = t.vertical;
    s.selectionRange = t.selectionRange;
    s.tickPlacement = t.tickPlacement;
    s.hot = t.hot;
    s.position = static_cast<int>(SendMessageW(t.hwnd, TBM_GETPOS, 0, 0));
    s.rangeMax = static_cast<int>(SendMessageW(t.hwnd, TBM_GETRANGEMAX, 0, 0));
    // Without the selection-range style the start and end keep the defaults of TrackBarState.
    if (t.selectionRange) {
        s.selectionStart = static_cast<int>(SendMessageW(t.hwnd, TBM_GETSELSTART, 0, 0));
        s.selectionEnd = static_cast<int>(SendMessageW(t.hwnd, TBM_GETSELEND, 0, 0));
    }
    return s;
}

// Returns quietly when there is no engine or no entry for the control. The state is read inside
// the drawing lambda, so the control is queried only when there is something to draw on.
void DrawTrackBar(int windowIndex, int control) {
    const SkinEngine* engine = SkinEngine::current();
    const TrackBarEntry* t = placeOf(windowIndex, control, &WindowRecord::trackBarEntries).entry;
    if (!engine || !t) return;
    const SkinSettings& settings = engine->settings();
    const bool painted = paintOverBackground(t->hwnd, [&](Gdiplus::GpGraphics* g, int w, int h) {
        const TrackBarState state = readTrackBar(*t);
        if (settings.trackBarStyle != 0) drawTrackBarPanel(g, w, h, t->vertical);
        drawTrackBarFigure(g, trackBarFigure(state), state, settings.themeColour);
    });
    // Counted only when paintOverBackground reports that it drew.
    if (painted) ++paintCounts().trackBar;
}

// Paints a scaled outline, a panel inside it and, when there is any progress, a theme-coloured
// bar. The position and range are read from the control on each paint.
void DrawProgressBar(int windowIndex, int control) {
    const SkinEngine* engine = SkinEngine::current();
    const ProgressEntry* p = placeOf(windowIndex, control, &WindowRecord::progressEntries).entry;
    if (!engine || !p) return;
    const COLORREF theme = engine->settings().themeColour;
    const bool painted = paintOverBackground(p->hwnd, [&](Gdiplus::GpGraphics* g, int w, int h) {
        PBRANGE range{};
        SendMessageW(p->hwnd, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
        const int position = static_cast<int>(SendMessageW(p->hwnd, PBM_GETPOS, 0, 0));
        // Every figure is given for 96 DPI: the line, the insets and the
        // corners grow with the control at the window's DPI.
        const int dpi = windowDpi(p->hwnd);
        const auto px = [dpi](int figure) { return editor::atDpi(figure, dpi); };
        // The outline's thickness in whole pixels at this DPI, for example 2 at 192 DPI.
        const int line = editor::wholePixelsAtDpi(1, dpi);
        // The pen is centred on the path, so setting it `middle` in keeps the stroke on the
        // control's edge pixels. With a line of 2, middle is 0.5 and the stroke spans -0.5..1.5,
        // covering pixel columns 0 and 1.
        const float lineWidth = static_cast<float>(line), middle = (lineWidth - 1) / 2;  // a line's pixels from the edge in
        // The bar's rectangle, and whether there is one, come from the position within
        // iLow..iHigh; the line thickness is passed along with them.
        const ProgressFill fill = progressFill(w, h, p->vertical, position, range.iLow, range.iHigh, line);
        Path outline = roundedShape(middle, middle, static_cast<float>(w - 1) - 2 * middle,
                                    static_cast<float>(h - 1) - 2 * middle, px(5));
        Pen pen = solidPen(argb(0, 50), lineWidth);
        gp::GdipDrawPath(g, pen.get(), outline.get());
        // Inset by the whole line width, so the panel's fill stays inside the outline.
        Path panel = roundedShape(lineWidth, lineWidth, static_cast<float>(w) - 2 * lineWidth,
                                  static_cast<float>(h) - 2 * lineWidth, px(1));
        Brush panelFill = p->vertical
                              ? horizontalGradient(0, static_cast<float>(w - 1), 0, argb(0x00FFFFFF, 160), argb(0, 30))
                              : verticalGradient(0, 0, static_cast<float>(h - 1), argb(0x00FFFFFF, 160), argb(0, 30));
        gp::GdipFillPath(g, panelFill.get(), panel.get());
        // Leaves only the lambda: with no bar the outline and panel are already drawn, and the
        // paint still counts.
        if (!fill.filled) return;
        const RectF& b = fill.bar;
        Path bar = roundedShape(b.x, b.y, b.width, b.height, px(3));
        // The gradient runs across the bar's thickness, from translucent white to the opaque theme
        // colour.
        Brush barFill = p->vertical
                            ? horizontalGradient(b.x, b.x + b.width, b.y, argb(0x00FFFFFF, 90), argb(theme, 255))
                            : verticalGradient(b.x, b.y, b.y + b.height, argb(0x00FFFFFF, 90), argb(theme, 255));
        gp::GdipFillPath(g, barFill.get(), bar.get());
        Pen edge = solidPen(argb(theme, 150), lineWidth);
        gp::GdipDrawPath(g, edge.get(), bar.get());
    });
    if (painted) ++paintCounts().progress;
}

// Only when skinChildren is set. Each track-bar child gets TrackBarProc, and its style bits are
// read here, once, into the entry.
void hookTrackBars(SkinEngine& engine, int windowIndex, HWND parent) {
    if (!engine.settings().skinChildren) return;
    forEachChildOfClass(parent, TRACKBAR_CLASSW, [&](HWND control) {
        const auto style = static_cast<unsigned>(GetWindowLongW(control, GWL_STYLE));
        TrackBarEntry* t = registerControl(windowIndex, control, &WindowRecord::trackBarEntries, TrackBarProc);
        if (!t) return;
        t->vertical = style & TBS_VERT;
        t->tickPlacement = trackBarTickPlacement(style);
        t->selectionRange = style & TBS_ENABLESELRANGE;
        t->hot = false;
    });
}

void hookProgressBars(SkinEngine& engine, int windowIndex, HWND parent) {
    if (!engine.settings().skinChildren) return;
    forEachChildOfClass(parent, PROGRESS_CLASSW, [&](HWND control) {
        ProgressEntry* p = registerControl(windowIndex, control, &WindowRecord::progressEntries, ProgressBarProc);
        if (p) p->vertical = GetWindowLongW(control, GWL_STYLE) & PBS_VERTICAL;
    });
}

namespace {

using TrackBarPlace = ControlPlace<TrackBarEntry>;
using ProgressPlace = ControlPlace<ProgressEntry>;

// Acts only on the change to hot; further moves over a hot track bar draw nothing. hot is set
// before the draw, because readTrackBar copies it into the state being painted.
void onTrackBarMouseOver(const TrackBarPlace& p, HWND, LPARAM) {
    if (!isHot(p, kHotTrackBar)) {
        p.entry->hot = true;
        DrawTrackBar(p.windowIndex, p.entryIndex);
        makeHot(p, kHotTrackBar);
    }
}

// Runs on every leave: it clears the entry's flag and the record's hotControl, then repaints in
// the plain look.
void onTrackBarMouseLeave(const TrackBarPlace& p, HWND, LPARAM) {
    p.entry->hot = false;
    p.record->hotControl = 0;
    DrawTrackBar(p.windowIndex, p.entryIndex);
}

// The whole control is the skin's: painted in place of the control, then validated.
LRESULT paintAndValidate(HWND control, UINT msg, WPARAM wParam, LPARAM lParam, void (*draw)(int, int), int i, int k) {
    {
        // The PaintDC is held only while draw runs, and is released before the message goes on to
        // DefWindowProcW.
        const PaintDC paint(control);
        draw(i, k);
    }
    return DefWindowProcW(control, msg, wParam, lParam);
}

// The messages of both kinds the skin acts on; a track bar also hovers.
constexpr UINT kPaintingMessages[] = {WM_MOVE, WM_PAINT, WM_ERASEBKGND, WM_NCPAINT};

// The painting messages of both kinds, with their painter.
template <typename Entry>
std::optional<LRESULT> onPainting(const ControlPlace<Entry>& p, HWND control, UINT msg, WPARAM wParam, LPARAM lParam,
                                  void (*draw)(int, int)) {
    // WM_MOVE repaints but leaves the message unanswered here. Erasing is answered with 1 so
    // nothing is wiped over the skin, and WM_NCPAINT repaints and is answered with 1, so no
    // default frame is drawn.
    switch (msg) {
    case WM_MOVE:
        draw(p.windowIndex, p.entryIndex);
        return std::nullopt;
    case WM_PAINT:
        return paintAndValidate(control, msg, wParam, lParam, draw, p.windowIndex, p.entryIndex);
    case WM_ERASEBKGND:
        // Sets a transparent background mode on the DC that arrives in wParam.
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return 1;
    case WM_NCPAINT:
        draw(p.windowIndex, p.entryIndex);
        return 1;
    default:
        return std::nullopt;
    }
}

std::optional<LRESULT> onTrackBarMessage(const TrackBarPlace& p, HWND control, UINT msg, WPARAM wParam, LPARAM lParam) {
    return onPainting(p, control, msg, wParam, lParam, DrawTrackBar);
}

std::optional<LRESULT> onProgressMessage(const ProgressPlace& p, HWND control, UINT msg, WPARAM wParam, LPARAM lParam) {
    return onPainting(p, control, msg, wParam, lParam, DrawProgressBar);
}

}  // namespace

// Only this procedure passes hover handlers; the progress-bar procedure passes none, so progress
// bars never turn hot.
LRESULT CALLBACK TrackBarProc(HWND control, UINT msg, WPARAM wParam, LPARAM lParam) {
    return controlProcedure<TrackBarEntry, &WindowRecord::trackBarEntries, kPaintingMessages, onTrackBarMessage,
                            onTrackBarMouseOver, onTrackBarMouseLeave>(TrackBarProc, control, msg, wParam, lParam);
}

LRESULT CALLBACK ProgressBarProc(HWND control, UINT msg, WPARAM wParam, LPARAM lParam) {
    return controlProcedure<ProgressEntry, &WindowRecord::progressEntries, kPaintingMessages, onProgressMessage>(
        ProgressBarProc, control, msg, wParam, lParam);
}

}  // namespace skin
