#include "ui/preview/preview_canvas.h"

#include <algorithm>

#include "res/resource_ids.h"
#include "skin/handle_owners.h"
#include "skin/picture_pixels.h"
#include "skin/skin_engine.h"
#include "skin/window_dpi.h"
#include "ui/kit/form_controls.h"

namespace ui {

namespace {

constexpr wchar_t kCanvasClass[] = L"RPGitemPreviewCanvas";
constexpr UINT_PTR kObfuscationTimer = 1;
// Widths grow in steps: typing in the widest line resizes the window seldom.
constexpr int kWidthStep = 32;
constexpr int kMinimumWidth = 160;

bool registerCanvasClass(HINSTANCE instance, WNDPROC proc) {
    WNDCLASSEXW wc{sizeof(wc)};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.lpszClassName = kCanvasClass;
    return registerClassOnce(wc);
}

// The widest text whose tooltip image is at most `imageWidth` wide.
int textWidthWithin(int imageWidth) { return imageWidth - 2 * editor::kTooltipMargin - 8 * editor::kTooltipScale - 1; }

// A failed inflate or a table that parse rejects yields a default PixelFont with no glyphs, and
// layout and painting still run with it.
editor::PixelFont loadPreviewFont() {
    const std::vector<BYTE> packed = skin::resourceBytes(IDR_UNIFONT_GLYPHS);
    const auto bytes = skin::inflateZlib(packed);
    if (!bytes) return {};
    return editor::PixelFont::parse(*bytes).value_or(editor::PixelFont{});
}

}  // namespace

// Function-local static: the font is unpacked on the first call, then shared by every later layout
// and paint.
const editor::PixelFont& previewFont() {
    static const editor::PixelFont font = loadPreviewFont();
    return font;
}

// The window starts at 0×0 and gets its size from setTexts; `this` is the creation parameter that
// windowProc picks up at WM_NCCREATE.
PreviewCanvas::PreviewCanvas(HWND parent, int left, int top)
    : zoom_(editor::wholePixelsAtDpi(1, skin::windowDpi(parent))), random_(GetTickCount()) {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    if (!registerCanvasClass(instance, windowProc)) return;
    hwnd_ =
        CreateWindowExW(0, kCanvasClass, L"", WS_CHILD | WS_VISIBLE, left, top, 0, 0, parent, nullptr, instance, this);
    // An empty list draws the bare panel: at zoom 1 this gives width 160 and height min(100, 48),
    // 48 being an eight-game-pixel panel, (8 + 8) × 2 + 2 × 8.
    setTexts({}, {kMinimumWidth, 100});
}

void PreviewCanvas::moveToDpi(int dpi, int left, int top) {
    zoom_ = editor::wholePixelsAtDpi(1, dpi);
    // Clearing largest_ makes the next setTexts see a new limit and lay every line out again.
    largest_ = {};
    image_ = {};  // sized and painted again at the new multiple
    if (hwnd_) SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

PreviewCanvas::~PreviewCanvas() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

bool PreviewCanvas::setTexts(const std::vector<std::string>& texts, SIZE largest) {
    // `largest` is in screen pixels; the image is drawn at its whole multiple.
    largest = {largest.cx / zoom_, largest.cy / zoom_};
    largest.cx = std::max<LONG>(largest.cx, kMinimumWidth);
    const bool sameLargest = largest.cx == largest_.cx && largest.cy == largest_.cy;
    // The empty-image test lets the first call, and the first call after moveToDpi, paint even
    // when the inputs are equal.
    if (!hwnd_ || (texts == texts_ && sameLargest && !image_.pixels.empty())) return false;
    if (!sameLargest) texts_.clear();  // every line is wrapped anew
    largest_ = largest;
    const editor::PixelFont& font = previewFont();
    std::vector<editor::TooltipLine> lines;
    lines.reserve(texts.size());
    std::vector<int> changed;
    for (size_t i = 0; i < texts.size(); ++i) {
        // A text equal to the one at the same index takes over its old layout; the moved-from
        // entries vanish when lines_ is replaced.
        if (i < texts_.size() && texts_[i] == texts[i]) {
            lines.push_back(std::move(lines_[i]));
        } else {
            lines.push_back(editor::layoutTooltipLine(texts[i], font));
            changed.push_back(static_cast<int>(i));
        }
    }
    texts_ = texts;
    lines_ = std::move(lines);
    rows_.clear();
    // Each text's first row, then the total: texts of one and three rows give {0, 1, 4}.
    std::vector<int> firstRows;
    for (const editor::TooltipLine& line : lines_) {
        firstRows.push_back(static_cast<int>(rows_.size()));
        // At the 160 minimum the text may be 127 wide: game width (127 + 1) / 2 = 64, image width
        // (64 + 8) × 2 + 16 = 160.
        for (editor::TooltipLine& row : editor::wrapTooltipLine(line, textWidthWithin(largest.cx), font)) {
            rows_.push_back(std::move(row));
        }
    }
    firstRows.push_back(static_cast<int>(rows_.size()));
    const editor::TooltipGeometry before = geometry_;
    geometry_ = editor::tooltipGeometry(rows_);
    // A new panel width, line count or split of texts into rows moves the border or other rows,
    // which a partial repaint would leave stale.
    const bool panelChanged = geometry_.gameWidth() != before.gameWidth() || geometry_.lineCount != before.lineCount ||
                              firstRows != firstRows_;
    firstRows_ = std::move(firstRows);
    // Rounded up to a multiple of kWidthStep, at least the minimum and at most the limit: 177
    // becomes 192, or 180 under a limit of 180.
    const int width = std::min<int>(
        largest.cx, std::max(kMinimumWidth, (geometry_.imageWidth() + kWidthStep - 1) / kWidthStep * kWidthStep));
    const int height = std::min<int>(largest.cy, geometry_.imageHeight());
    const bool resized = width != image_.width || height != image_.height;
    if (resized || panelChanged) {
        // The panel itself changes: everything is painted again.
        if (resized) image_ = editor::PixelImage(width, height);
        SetWindowPos(hwnd_, nullptr, 0, 0, width * zoom_, height * zoom_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        repaintRows(0, height);
    } else {
        for (int line : changed) {
            for (int row = firstRows_[line]; row < firstRows_[line + 1]; ++row) repaintRow(row);
        }
    }
    updateTimer();
    return resized;
}

void PreviewCanvas::repaintRow(int row) { repaintRows(geometry_.lineTop(row) - 2, geometry_.lineRowsEnd(row)); }

void PreviewCanvas::repaintRows(int from, int to) {
    from = std::max(from, 0);
    to = std::min(to, image_.height);
    if (from >= to) return;
    editor::paintTooltip(image_, rows_, geometry_, previewFont(), random_, kBackdrop, from, to);
    const RECT band{0, from * zoom_, image_.width * zoom_, to * zoom_};
    InvalidateRect(hwnd_, &band, FALSE);
}

bool PreviewCanvas::anyObfuscated() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const editor::TooltipLine& r) { return r.obfuscated; });
}

void PreviewCanvas::setAnimated(bool animated) {
    animated_ = animated;
    updateTimer();
}

// timerRunning_ mirrors whether the timer is set, so repeated calls neither restart it nor kill an
// absent one.
void PreviewCanvas::updateTimer() {
    const bool wanted = animated_ && anyObfuscated();
    if (wanted == timerRunning_ || !hwnd_) return;
    timerRunning_ = wanted;
    if (wanted) {
        SetTimer(hwnd_, kObfuscationTimer, kObfuscationIntervalMs, nullptr);
    } else {
        KillTimer(hwnd_, kObfuscationTimer);
    }
}

void PreviewCanvas::onObfuscationTick() {
    if (!animated_ || !IsWindowVisible(hwnd_)) return;
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        if (rows_[i].obfuscated) repaintRow(i);
    }
    ++frames_;
}

void PreviewCanvas::paint() {
    const skin::PaintDC paint(hwnd_);
    const RECT& dirty = paint.dirty();
    // Top rounded down and bottom up, so partly dirty image rows are copied whole: at zoom 2,
    // screen rows 5 to 9 become image rows 2 to 5.
    const int from = std::clamp<int>(dirty.top / zoom_, 0, image_.height);
    const int to = std::clamp<int>((dirty.bottom + zoom_ - 1) / zoom_, 0, image_.height);
    if (from >= to) return;
    // Only the dirty rows go to the screen: a top-down bitmap of the band.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = image_.width;
    info.bmiHeader.biHeight = -(to - from);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Each 0xRRGGBB value sits in memory as blue, green, red, zero, the layout a 32-bit BI_RGB
    // bitmap reads.
    const auto* rows = image_.pixels.data() + static_cast<size_t>(from) * static_cast<size_t>(image_.width);
    if (zoom_ == 1) {
        SetDIBitsToDevice(paint.get(), 0, from, static_cast<DWORD>(image_.width), static_cast<DWORD>(to - from), 0, 0,
                          0, static_cast<UINT>(to - from), rows, &info, DIB_RGB_COLORS);
        return;
    }
    // Each pixel becomes a square of whole screen pixels: no filter, no blur.
    SetStretchBltMode(paint.get(), COLORONCOLOR);
    StretchDIBits(paint.get(), 0, from * zoom_, image_.width * zoom_, (to - from) * zoom_, 0, 0, image_.width,
                  to - from, rows, &info, DIB_RGB_COLORS, SRCCOPY);
}

LRESULT CALLBACK PreviewCanvas::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<PreviewCanvas*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<PreviewCanvas*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT:
        self->paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // every pixel comes from the image
    case WM_TIMER:
        if (wParam == kObfuscationTimer) self->onObfuscationTick();
        return 0;
    case WM_NCDESTROY:
        // Detaching here keeps later messages away from the object, and the null hwnd_ stops the
        // destructor and updateTimer from using the handle.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace ui
