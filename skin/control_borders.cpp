/*
 * Border geometry and painting for framed controls, read from window styles and GetScrollBarInfo.
 * innerArea and scrollBarRegion report a scroll bar only while its style bit is set and it is
 * neither invisible nor offscreen. innerArea gives window coordinates, while scrollBarRegion gives
 * screen coordinates for WM_NCPAINT. paintControlBorder renders a ring through paintBorderRing and
 * copies it to the whole-window DC outside innerArea. widenClientEdge narrows the client rectangle
 * after the system's WM_NCCALCSIZE, and frameClientEdgeForDpi triggers that recalculation.
 */
#include "skin/control_borders.h"

#include <algorithm>

#include "skin/painting_kit.h"
#include "skin/skin_engine.h"
#include "skin/window_dpi.h"

namespace skin {

namespace {

// A combined style such as WS_EX_OVERLAPPEDWINDOW counts only when all its bits are set.
bool hasAllBits(LONG value, LONG bits) { return (value & bits) == bits; }

}  // namespace

bool hasBorder(HWND control) {
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const LONG ex = GetWindowLongW(control, GWL_EXSTYLE);
    return (style & WS_BORDER) || hasAllBits(ex, WS_EX_WINDOWEDGE) || hasAllBits(ex, WS_EX_OVERLAPPEDWINDOW) ||
           hasAllBits(ex, WS_EX_CLIENTEDGE) || hasAllBits(ex, WS_EX_DLGMODALFRAME) ||
           hasAllBits(ex, WS_EX_PALETTEWINDOW);
}

bool hasScrollBars(HWND control) { return (GetWindowLongW(control, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)) != 0; }

namespace {

// The visible scroll bar `id` (OBJID_VSCROLL / OBJID_HSCROLL) in screen
// coordinates, or an empty rectangle.
RECT scrollBarRect(HWND control, LONG id) {
    // cbSize must be filled in before GetScrollBarInfo is called.
    SCROLLBARINFO info{sizeof(info)};
    if (!GetScrollBarInfo(control, id, &info)) return {};
    // rgstate[0] describes the whole bar, so a hidden or scrolled-away bar gives an empty
    // rectangle.
    if (info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) return {};
    return info.rcScrollBar;
}

}  // namespace

RECT innerArea(HWND control) {
    RECT window, client;
    GetWindowRect(control, &window);
    GetClientRect(control, &client);
    POINT origin{0, 0};
    ClientToScreen(control, &origin);
    RECT area{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    for (const LONG id : {OBJID_VSCROLL, OBJID_HSCROLL}) {
        if (!(style & (id == OBJID_VSCROLL ? WS_VSCROLL : WS_HSCROLL))) continue;
        const RECT bar = scrollBarRect(control, id);
        if (!IsRectEmpty(&bar)) UnionRect(&area, &area, &bar);
    }
    // This converts screen coordinates to window coordinates. Example: a window at (100,100) with
    // client origin (102,102), a 50x20 client and a vertical bar at (152,102,169,122) gives
    // (2,2,69,22).
    OffsetRect(&area, -window.left, -window.top);
    return area;
}

GdiObject scrollBarRegion(HWND control) {
    GdiObject region;
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const RECT vertical = (style & WS_VSCROLL) ? scrollBarRect(control, OBJID_VSCROLL) : RECT{};
    const RECT horizontal = (style & WS_HSCROLL) ? scrollBarRect(control, OBJID_HSCROLL) : RECT{};
    // With both bars the square between them is the system's as well.
    RECT corner{};
    if (!IsRectEmpty(&vertical) && !IsRectEmpty(&horizontal)) {
        corner = {vertical.left, horizontal.top, vertical.right, horizontal.bottom};
    }
    // The first non-empty piece becomes the region and later ones are ORed into it. Pieces that
    // fail to be created are skipped, and with none the result stays null.
    for (const RECT& bar : {vertical, horizontal, corner}) {
        if (IsRectEmpty(&bar)) continue;
        GdiObject piece(CreateRectRgnIndirect(&bar));
        if (!region) {
            region = std::move(piece);
        } else if (piece) {
            CombineRgn(static_cast<HRGN>(region.get()), static_cast<HRGN>(region.get()), static_cast<HRGN>(piece.get()),
                       RGN_OR);
        }
    }
    return region;
}

LRESULT paintScrollBarsOnly(HWND control, LPARAM lParam) {
    GdiObject bars = scrollBarRegion(control);
    if (!bars) return 0;
    // Passing the region as wParam confines the system's painting to the bars, leaving the rest of
    // the frame to the skin.
    return DefWindowProcW(control, WM_NCPAINT, reinterpret_cast<WPARAM>(bars.get()), lParam);
}

void paintVeiledBackground(HWND control, HDC dc) {
    const RECT area = VeiledArea(control);
    const VeiledPicture veiled(control, area);
    if (veiled.dc()) BitBlt(dc, 0, 0, area.right - area.left, area.bottom - area.top, veiled.dc(), 0, 0, SRCCOPY);
}

namespace {
// This is set around one list's paint and cleared after it, so at most one list holds it at a
// time.
HWND g_listPaintedOverVeil = nullptr;
}  // namespace

HWND listPaintedOverVeil() { return g_listPaintedOverVeil; }

void setListPaintedOverVeil(HWND list) { g_listPaintedOverVeil = list; }

namespace {

// Areas above which the strips are cheaper than whole-rectangle drawing.
constexpr int kStripArea = 16384;

void fillFrame(Gdiplus::GpGraphics* g, Gdiplus::GpBrush* brush, int w, int h, int thickness) {
    // Example: w=100, h=30, t=2 fills rows 0-1 and 28-29, then columns 0-1 and 98-99 over rows
    // 2-27. When h <= 2t, the top and bottom strips already cover everything.
    const int t = std::min({thickness, w, h});
    gp::GdipFillRectangleI(g, brush, 0, 0, w, t);
    if (h > t) gp::GdipFillRectangleI(g, brush, 0, h - t, w, t);
    if (h > 2 * t) {
        gp::GdipFillRectangleI(g, brush, 0, t, t, h - 2 * t);
        if (w > t) gp::GdipFillRectangleI(g, brush, w - t, t, t, h - 2 * t);
    }
}

void fillRing(Gdiplus::GpGraphics* g, Gdiplus::GpBrush* brush, int w, int h, const RECT& inner) {
    // Clamping keeps each strip non-negative even when inner lies partly outside the picture. The
    // side strips span only the rows between top and bottom, so no pixel is filled twice.
    const int top = std::clamp<int>(inner.top, 0, h), bottom = std::clamp<int>(inner.bottom, top, h);
    const int left = std::clamp<int>(inner.left, 0, w), right = std::clamp<int>(inner.right, left, w);
    if (top > 0) gp::GdipFillRectangleI(g, brush, 0, 0, w, top);
    if (bottom < h) gp::GdipFillRectangleI(g, brush, 0, bottom, w, h - bottom);
    if (left > 0) gp::GdipFillRectangleI(g, brush, 0, top, left, bottom - top);
    if (right < w) gp::GdipFillRectangleI(g, brush, right, top, w - right, bottom - top);
}

}  // namespace

void paintBorderRing(Gdiplus::GpGraphics* g, int w, int h, const RECT& inner, std::uint32_t ringColour,
                     std::uint32_t lineColour, int thickness) {
    if (w <= 0 || h <= 0) return;
    Brush ring = solidBrush(ringColour);
    // The stroke below covers the strips' pixels for thicknesses 1 and 2 only.
    if (w * h > kStripArea || thickness > 2) {
        // Example: a 200x100 control (20000 pixels) takes the strips even with a 1-pixel line.
        fillRing(g, ring.get(), w, h, inner);
        Brush line = solidBrush(lineColour);
        fillFrame(g, line.get(), w, h, thickness);
        return;
    }
    // Excluding inner lets one full-size fill paint just the ring, and the clip is reset before
    // the stroke.
    gp::GdipSetClipRectI(g, inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top,
                         Gdiplus::CombineModeExclude);
    gp::GdipFillRectangleI(g, ring.get(), 0, 0, w, h);
    gp::GdipResetClip(g);
    // A pen of the thickness along the rectangle half a thickness inside
    // covers the same pixels as the strips.
    Pen line = solidPen(lineColour, static_cast<float>(thickness));
    if (thickness == 2) {
        gp::GdipDrawRectangleI(g, line.get(), 1, 1, w - 2, h - 2);
    } else {
        gp::GdipDrawRectangleI(g, line.get(), 0, 0, w - 1, h - 1);
    }
}

void paintControlBorder(HWND control, std::uint32_t line, bool hot) {
    RECT window;
    GetWindowRect(control, &window);
    const int w = window.right - window.left, h = window.bottom - window.top;
    if (w <= 0 || h <= 0) return;
    const RECT inner = innerArea(control);
    // No ring between the edge and the text area (the edit part of a combo
    // box): nothing to draw.
    if (inner.left <= 0 && inner.top <= 0 && inner.right >= w && inner.bottom >= h) return;
    // The ring is white, at veilAlpha while the veil is on and opaque otherwise.
    const std::uint32_t ring = argb(0x00FFFFFF, veilEnabled() ? veilAlpha() : 255);
    const int thickness = editor::wholePixelsAtDpi(hot ? 2 : 1, windowDpi(control));
    // The variant carries every value the lambda draws from.
    const BackdropPicture picture(control, KeptPicture::Border, {0, 0, w, h},
                                  variantOf({line, ring, thickness, inner.left, inner.top, inner.right, inner.bottom}),
                                  [&](HDC made) {
                                      Graphics g = graphicsOn(made);
                                      paintBorderRing(g.get(), w, h, inner, ring, line, thickness);
                                  });
    if (!picture.dc()) return;
    WholeWindowDC dc(control);
    if (!dc.get()) return;
    // The client area and scroll bars stay as the control and the system painted them.
    ExcludeClipRect(dc.get(), inner.left, inner.top, inner.right, inner.bottom);
    BitBlt(dc.get(), 0, 0, w, h, picture.dc(), 0, 0, SRCCOPY);
}

namespace {

// What the window's DPI adds to the system's client edge, on each side.
int addedEdge(HWND control) {
    if (!(GetWindowLongW(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) return 0;
    constexpr int kClientEdge = 2;  // at 96 DPI
    // Example: if atDpi gives 3 and SM_CXEDGE is 2, each side gains 1 pixel. A smaller scaled edge
    // gives 0.
    return std::max(0, editor::atDpi(kClientEdge, windowDpi(control)) - GetSystemMetrics(SM_CXEDGE));
}

}  // namespace

void widenClientEdge(HWND control, WPARAM wParam, LPARAM lParam) {
    const int added = addedEdge(control);
    if (!added || !lParam) return;
    // A nonzero wParam means lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the
    // proposed client area. Otherwise lParam is a plain RECT.
    RECT& client = wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : *reinterpret_cast<RECT*>(lParam);
    // Each side moves in but never past its opposite: client (0,0,3,10) with added 2 becomes
    // (2,2,2,8), which is empty rather than inverted.
    client.left = std::min(client.left + added, client.right);
    client.top = std::min(client.top + added, client.bottom);
    client.right = std::max(client.right - added, client.left);
    client.bottom = std::max(client.bottom - added, client.top);
}

void frameClientEdgeForDpi(HWND control) {
    if (addedEdge(control)) {
        // SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE again, so widenClientEdge takes
        // effect without the control moving or resizing.
        SetWindowPos(control, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

}  // namespace skin
