/*
 * Lays out caption buttons and runs their hover fades, with no window calls. Buttons get
 * DPI-scaled sizes, the strip is sized from them and placed at the client's right edge, and each
 * button's hit rectangle is set one pitch further along. Hit tests and separators use 1-based
 * button numbers, with 0 meaning none. FadeMachine turns mouse moves, timer ticks and mouse leave
 * into lists of (button, alpha) redraws, with at most one button fading in and one fading out.
 */
#include "skin/caption_layout.h"

#include <algorithm>

namespace skin {

namespace {
// A point must be inside a hit rectangle by more than this margin, so points on an edge miss.
constexpr float kTolerance = 1e-7f;
}

using editor::atDpi;

ButtonGeometry buttonOfKind(int kind, int dpi) {
    ButtonGeometry b;
    b.kind = kind;
    b.width = atDpi(kind == kClose ? kCloseWidth : kButtonWidth, dpi);
    b.height = atDpi(kButtonHeight, dpi);
    return b;
}

Strip initialStrip(const std::vector<ButtonGeometry>& buttons, int clientWidth, int margin, int dpi) {
    Strip strip;
    strip.dpi = dpi;
    int sum = 0;
    for (const ButtonGeometry& b : buttons) sum += b.width;
    const int count = static_cast<int>(buttons.size());
    const int gap = buttonPitch(dpi) - atDpi(kButtonWidth, dpi);
    // The width is the sum of the button widths, plus one gap between each pair of neighbours,
    // plus 3 scaled pixels. With no buttons, only the 3 remain.
    strip.width = sum + std::max(count - 1, 0) * gap + atDpi(3, dpi);
    strip.height = atDpi(kStripHeight, dpi);
    strip.top = 0;
    // layoutCaptionButtons sets left again from the width alone.
    strip.left = clientWidth - margin - strip.width - 2;
    return strip;
}

void layoutCaptionButtons(Strip& strip, std::vector<ButtonGeometry>& buttons, int clientWidth) {
    const int dpi = strip.dpi;
    strip.left = clientWidth - strip.width + atDpi(1, dpi);
    strip.height = atDpi(kStripHeight, dpi);
    const float x0 = static_cast<float>(strip.left + atDpi(2, dpi));
    const float y0 = static_cast<float>(strip.top + atDpi(1, dpi));
    for (size_t i = 0; i < buttons.size(); ++i) {
        ButtonGeometry& b = buttons[i];
        const int w = atDpi(b.kind == kClose ? kCloseHitWidth : kButtonWidth, dpi);
        // Buttons are placed one pitch apart by index, so the close button's own hit width doesn't
        // move the others.
        b.hit = {x0 + static_cast<float>(buttonPitch(dpi) * static_cast<int>(i)), y0, static_cast<float>(w),
                 static_cast<float>(atDpi(kButtonHeight, dpi))};
    }
}

int hitTestCaptionButtons(const Strip& strip, const std::vector<ButtonGeometry>& buttons, float x, float y) {
    // Only the strip's left, top and bottom are checked; the buttons' own rectangles bound the
    // right.
    if (x < static_cast<float>(strip.left) || y < static_cast<float>(strip.top) ||
        y > static_cast<float>(strip.top + strip.height)) {
        return 0;
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        const HitRect& r = buttons[i].hit;
        if (x - r.x > kTolerance && r.x + r.w - x > kTolerance && y - r.y > kTolerance && r.y + r.h - y > kTolerance) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

int findMaximizeButton(const std::vector<ButtonGeometry>& buttons) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].kind == kMaximize) return static_cast<int>(i) + 1;
    }
    return 0;
}

bool inHoverStrip(const Strip& strip, int x, int y) {
    // Allows two pixels of slack on the left. The vertical range starts at 0 and ignores
    // strip.top.
    return x >= strip.left - 2 && x <= strip.left + strip.width && y <= strip.height && y >= 0;
}

IntRect buttonPaintRect(const Strip& strip, const ButtonGeometry& button) {
    const int hairline = atDpi(1, strip.dpi);
    return {static_cast<int>(button.hit.x) - hairline, strip.top + hairline, button.width, button.height};
}

std::vector<Separator> separatorsOf(const std::vector<ButtonGeometry>& buttons, int n) {
    std::vector<Separator> out;
    if (n < 1 || n > static_cast<int>(buttons.size())) return out;
    // The first button's left line is darker (alpha 100) than the others (60).
    out.push_back({static_cast<int>(buttons[static_cast<size_t>(n - 1)].hit.x) - 2, n == 1 ? 100 : 60});
    if (n < static_cast<int>(buttons.size())) {
        out.push_back({static_cast<int>(buttons[static_cast<size_t>(n)].hit.x) - 2, 60});
    }
    return out;
}

IntRect titleBand(int clientWidth, int buttonsWidth, int margin, int dpi) {
    return {margin + atDpi(6, dpi), margin + atDpi(5, dpi), clientWidth - buttonsWidth - atDpi(10, dpi) - 2 * margin,
            atDpi(32, dpi)};
}

IntRect statusBarRect(int clientWidth, int clientHeight, int barHeight, int margin, int dpi) {
    const int height = atDpi(barHeight, dpi);
    return {margin, clientHeight - height - margin - 1, clientWidth - 2 * margin, height};
}

std::vector<IntRect> statusPanelRects(const IntRect& bar, const std::vector<int>& widths, int clientWidth, int margin,
                                      int dpi) {
    std::vector<IntRect> rects;
    int x = margin;
    for (int w : widths) {
        // A width of -1 takes what is left up to clientWidth - margin. After one panel scaled to
        // 100 px at x 5, in a 500-wide client with margin 5, it gets 390.
        const int width = w == -1 ? clientWidth - margin - x : std::max(atDpi(w, dpi), 0);
        rects.push_back({x, bar.y, width, bar.h});
        x += width;
    }
    return rects;
}

FadeMachine::MoveResult FadeMachine::mouseMove(int hovered, bool inStrip) {
    MoveResult result;
    // Tracking is requested on every move while tracking_ is false, and the timer is started only
    // once per run.
    result.trackMouse = !tracking_;
    if (inStrip && !running_) {
        result.startTimer = true;
        running_ = true;
        timerActive_ = true;
    } else if (!inStrip) {
        running_ = false;
    }
    // Leaving a button snaps any unfinished fade-out of another button to alpha 0, then starts the
    // button just left fading out from step 0.
    if (lastHovered_ >= 1 && lastHovered_ != hovered) {
        if (out_.step < kSteps && out_.button >= 1) result.draws.push_back({out_.button, 0});
        out_ = {lastHovered_, 0};
    }
    if (hovered >= 1 && hovered != lastHovered_) in_ = {hovered, 0};
    lastHovered_ = hovered;
    return result;
}

FadeMachine::TickResult FadeMachine::tick() {
    TickResult result;
    if (in_.button >= 1 && in_.step <= kSteps - 1) {
        ++in_.step;
        result.draws.push_back({in_.button, in_.step * kAlphaStep});
    }
    if (out_.button >= 1 && out_.step <= kSteps - 1) {
        ++out_.step;
        // The fade-out alpha falls from kSteps * kAlphaStep; after its third tick it is (kSteps -
        // 3) * kAlphaStep.
        result.draws.push_back({out_.button, kSteps * kAlphaStep - out_.step * kAlphaStep});
    }
    // Stops once tracking or running is off and no fade-out remains unfinished, then clears all
    // hover state.
    if ((!tracking_ || !running_) && (out_.step > kSteps - 1 || out_.button == 0)) {
        running_ = false;
        timerActive_ = false;
        result.stopTimer = true;
        lastHovered_ = 0;
        in_ = {};
        out_ = {};
    }
    return result;
}

std::vector<FadeDraw> FadeMachine::mouseLeave() {
    std::vector<FadeDraw> draws;
    tracking_ = false;
    if (lastHovered_ >= 1) {
        // If both fades are unfinished, the old fade-out snaps to 0 and the fade-in is dropped.
        // The last hovered button then fades out on later ticks.
        if (out_.step < kSteps && in_.step < kSteps) {
            if (out_.button >= 1) draws.push_back({out_.button, 0});
            in_ = {};
        }
        out_ = {lastHovered_, 0};
        lastHovered_ = 0;
    }
    return draws;
}

}  // namespace skin
