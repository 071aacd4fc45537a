/*
 * Checks the skin's window-frame arithmetic and state: colour conversion, outline paths, the
 * caption button strip, the title band and status bar, sizing zones and presses, background
 * placement and sampling, the hover FadeMachine, and bilinear scaling. Caption tests keep the
 * order the code needs: initialStrip, then layoutCaptionButtons, which sets the strip's final left
 * edge and every hit rectangle. Only after that do they ask for hit tests, paint rectangles or
 * separators. FadeMachine tests replay mouse events and timer ticks in sequence and check the
 * draws and timer requests each call returns. Scaling is compared with a reference written channel
 * by channel in plain arithmetic.
 */
#include "skin/skin_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "skin/caption_layout.h"

namespace {

using namespace skin;

// argb swaps the low and high colour bytes, puts alpha on top and clamps alpha to 0..255. For
// example, 0x00DDCA22 at 30 becomes 0x1E22CADD, and alphas of 300 and -5 give 0xFF and 0x00.
TEST(SkinArgb, ExchangesRedAndBlueAndPutsAlphaOnTop) {
    struct Case {
        std::uint32_t colour;
        int alpha;
        std::uint32_t expected;
    } cases[] = {
        {0x00FFFFFF, 120, 0x78FFFFFF}, {0x00C0C0C0, 255, 0xFFC0C0C0}, {0x00DDCA22, 30, 0x1E22CADD},
        {0x000000FF, 255, 0xFFFF0000}, {0x00FF0000, 0, 0x000000FF},   {0x00123456, 300, 0xFF563412},
        {0x00123456, -5, 0x00563412},
    };
    for (const Case& c : cases) EXPECT_EQ(argb(c.colour, c.alpha), c.expected) << std::hex << c.colour;
    EXPECT_EQ(argb(0x00C0C0C0), 0xFFC0C0C0u) << "no alpha given means opaque";
}

TEST(SkinRoundedPath, FourArcsInOrderAndClosed) {
    // The arcs run from the top right at 270 degrees round to the top left at 180, each sweeping
    // 90. With corner 8 on a 100 x 50 box at (10, 20), the top-right arc sits at 110 - 8 = 102 and
    // the bottom-left at 70 - 8 = 62. The bottom-right arc is one larger: 9 x 9 at (101, 61).
    const PathOutline p = roundedPath(10, 20, 100, 50, 8);
    ASSERT_EQ(p.pieces.size(), 4u);
    EXPECT_TRUE(p.closed);
    const float expected[4][6] = {
        {102, 20, 8, 8, 270, 90}, {101, 61, 9, 9, 0, 90}, {10, 62, 8, 8, 90, 90}, {10, 20, 8, 8, 180, 90}};
    for (int i = 0; i < 4; ++i) {
        const PathPiece& a = p.pieces[static_cast<size_t>(i)];
        EXPECT_EQ(a.kind, PathPiece::Arc);
        EXPECT_FLOAT_EQ(a.x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(a.y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(a.w, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(a.h, expected[i][3]) << i;
        EXPECT_FLOAT_EQ(a.start, expected[i][4]) << i;
        EXPECT_FLOAT_EQ(a.sweep, expected[i][5]) << i;
    }
}

// In every case the first arc uses the clamped size and sits that far in from the right edge, and
// the second arc is one larger.
TEST(SkinRoundedPath, CornerIsClampedToOneThroughHundred) {
    struct Case {
        int corner, used;
    } cases[] = {{0, 1}, {-7, 1}, {1, 1}, {5, 5}, {100, 100}, {150, 100}};
    for (const Case& c : cases) {
        const PathOutline p = roundedPath(0, 0, 300, 300, c.corner);
        EXPECT_FLOAT_EQ(p.pieces[0].w, static_cast<float>(c.used)) << c.corner;
        EXPECT_FLOAT_EQ(p.pieces[0].x, 300.0f - static_cast<float>(c.used)) << c.corner;
        EXPECT_FLOAT_EQ(p.pieces[1].w, static_cast<float>(c.used + 1)) << c.corner;
    }
}

TEST(SkinRoundedPath, TopRoundedAndCloseShapesAreOpenOutlines) {
    // For (5, 0, 26, 18) the outline climbs the left side from y 18 to 1, arcs, and runs along y 0
    // from 6 to 30. It then arcs again and descends the right side at x 5 + 26 = 31, leaving the
    // bottom open.
    const PathOutline top = topRoundedPath(5, 0, 26, 18, 1);
    ASSERT_EQ(top.pieces.size(), 5u);
    EXPECT_FALSE(top.closed);
    EXPECT_EQ(top.pieces[0], (PathPiece{PathPiece::Line, 5, 18, 5, 1}));
    EXPECT_FLOAT_EQ(top.pieces[1].start, 180);
    EXPECT_EQ(top.pieces[2], (PathPiece{PathPiece::Line, 6, 0, 30, 0}));
    EXPECT_FLOAT_EQ(top.pieces[3].x, 30);
    EXPECT_FLOAT_EQ(top.pieces[3].start, 270);
    EXPECT_EQ(top.pieces[4], (PathPiece{PathPiece::Line, 31, 1, 31, 18}));

    // closeShapePath rounds only the top-right corner. For (100, 1, 38, 18, 5) the top runs to 100
    // + 38 - 5 = 133, where the size-5 arc starts, and the right side drops from y 1 + 5 to 1 +
    // 18.
    const PathOutline close = closeShapePath(100, 1, 38, 18, 5);
    ASSERT_EQ(close.pieces.size(), 4u);
    EXPECT_EQ(close.pieces[0], (PathPiece{PathPiece::Line, 100, 19, 100, 1}));
    EXPECT_EQ(close.pieces[1], (PathPiece{PathPiece::Line, 100, 1, 133, 1}));
    EXPECT_EQ(close.pieces[2].kind, PathPiece::Arc);
    EXPECT_FLOAT_EQ(close.pieces[2].x, 133);
    EXPECT_FLOAT_EQ(close.pieces[2].w, 5);
    EXPECT_EQ(close.pieces[3], (PathPiece{PathPiece::Line, 138, 6, 138, 19}));
}

TEST(SkinCaption, HeightIsAtLeastTwentyFive) {
    EXPECT_EQ(effectiveCaptionHeight(15), 25);
    EXPECT_EQ(effectiveCaptionHeight(24), 25);
    EXPECT_EQ(effectiveCaptionHeight(25), 25);
    EXPECT_EQ(effectiveCaptionHeight(30), 30);
    EXPECT_EQ(effectiveCaptionHeight(-3), 25);
}

// The main window's five buttons in strip order; findMaximizeButton and the hit tests count
// positions in this list from 1.
std::vector<ButtonGeometry> mainWindowButtons() {
    return {buttonOfKind(kHelp), buttonOfKind(kMainMenu), buttonOfKind(kMinimize), buttonOfKind(kMaximize),
            buttonOfKind(kClose)};
}

// Four 26-wide buttons, the 38-wide close button, 4 and 3 make a strip 149 wide. initialStrip's
// left of 1069 - 3 - 149 - 2 = 915 is provisional. layoutCaptionButtons moves it to 921 and places
// buttons every 27 pixels from 921 + 2, with the close hit rectangle 40 wide. Paint rectangles
// start one pixel left of the hit rectangle.
TEST(SkinCaptionLayout, StripOfTheMainWindow) {
    auto buttons = mainWindowButtons();
    Strip strip = initialStrip(buttons, 1069);
    EXPECT_EQ(strip.width, 4 * 26 + 38 + 4 + 3);
    EXPECT_EQ(strip.left, 1069 - 3 - strip.width - 2);
    layoutCaptionButtons(strip, buttons, 1069);
    EXPECT_EQ(strip.left, 1069 - 149 + 1);
    EXPECT_EQ(strip.height, 22);
    const float xs[] = {923, 950, 977, 1004, 1031};
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_FLOAT_EQ(buttons[i].hit.x, xs[i]) << i;
        EXPECT_FLOAT_EQ(buttons[i].hit.y, 1);
        EXPECT_FLOAT_EQ(buttons[i].hit.w, i == 4 ? 40 : 26) << i;
        EXPECT_FLOAT_EQ(buttons[i].hit.h, 18);
    }
    EXPECT_EQ(buttonPaintRect(strip, buttons[4]), (IntRect{1030, 1, 38, 18}));
    EXPECT_EQ(buttonPaintRect(strip, buttons[0]), (IntRect{922, 1, 26, 18}));
    EXPECT_EQ(findMaximizeButton(buttons), 4);
}

// At 200 % every figure of the strip is doubled, the strip stays at the
// window's right edge and the buttons keep their order and gaps.
TEST(SkinCaptionLayout, StripAtTwiceTheDpiIsTwiceAsLarge) {
    // At 192 DPI buttons and margins double. The strip is 2 * 146 + 6 = 298 wide, and its left is
    // 2138 - 298 + 2. Buttons step 54 from left + 4, and the close button paints 76 wide from 2
    // left of its hit x.
    constexpr int kDpi = 192, kWidth = 2138;
    std::vector<ButtonGeometry> buttons;
    for (int kind : {kHelp, kMainMenu, kMinimize, kMaximize, kClose}) buttons.push_back(buttonOfKind(kind, kDpi));
    Strip strip = initialStrip(buttons, kWidth, kStripMargin, kDpi);
    EXPECT_EQ(strip.width, 2 * (4 * 26 + 38 + 4) + 6);
    layoutCaptionButtons(strip, buttons, kWidth);
    EXPECT_EQ(strip.height, 44);
    EXPECT_EQ(strip.left, kWidth - strip.width + 2);
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_FLOAT_EQ(buttons[i].hit.x, static_cast<float>(strip.left + 4 + 54 * static_cast<int>(i))) << i;
        EXPECT_FLOAT_EQ(buttons[i].hit.y, 2);
        EXPECT_FLOAT_EQ(buttons[i].hit.w, i == 4 ? 80 : 52) << i;
        EXPECT_FLOAT_EQ(buttons[i].hit.h, 36);
    }
    EXPECT_EQ(buttonPaintRect(strip, buttons[4]), (IntRect{static_cast<int>(buttons[4].hit.x) - 2, 2, 76, 36}));
    // The close button's right edge stays as far inside the window as at 96 DPI, doubled.
    EXPECT_EQ(kWidth - (static_cast<int>(buttons[4].hit.x) - 2 + 76), 2 * (1069 - (1030 + 38)));
}

// Edges belong to no button: help spans 923 to 949, but both those x values give 0, as do y 1 and
// y 19. Points at 923.5 and 948.9 do hit it. The close hit rectangle runs from 1031 to 1071, so x
// 1069 and 1070 still hit it, even past the 1069-wide window.
TEST(SkinCaptionLayout, HitTestIsStrictAtEveryEdge) {
    auto buttons = mainWindowButtons();
    Strip strip = initialStrip(buttons, 1069);
    layoutCaptionButtons(strip, buttons, 1069);
    struct Case {
        float x, y;
        int expected;
    } cases[] = {
        {923, 10, 0},                       // left edge of help
        {923.5f, 10, 1},                    // just inside
        {949, 10, 0},                       // right edge of help
        {948.9f, 10, 1},  {936, 1, 0},      // top edge
        {936, 19, 0},                       // bottom edge
        {936, 18.5f, 1},  {950.5f, 10, 2},  // main menu
        {1004.5f, 10, 4},                   // maximize
        {1069, 10, 5},                      // the close rectangle is 40 wide: two pixels past the painted 38
        {1070, 10, 5},    {1071, 10, 0},    // right edge of the close hit rectangle
        {1050, 25, 0},                      // below the strip
        {900, 10, 0},                       // left of the strip
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hitTestCaptionButtons(strip, buttons, c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

// Adding a button is the caller's work. initialStrip was sized for five, so the test widens the
// strip by kButtonPitch itself before laying out six. The new button answers hit tests as 1, and
// maximize moves from 4 to 5. With no maximize button, findMaximizeButton returns 0.
TEST(SkinCaptionLayout, AddedButtonBecomesFirstAndMaximizeMovesUp) {
    auto buttons = mainWindowButtons();
    Strip strip = initialStrip(buttons, 800);
    buttons.insert(buttons.begin(), buttonOfKind(kUserButton));
    strip.width += kButtonPitch;
    layoutCaptionButtons(strip, buttons, 800);
    EXPECT_EQ(findMaximizeButton(buttons), 5);
    EXPECT_EQ(hitTestCaptionButtons(strip, buttons, buttons[0].hit.x + 5, 10), 1);
    std::vector<ButtonGeometry> onlyClose{buttonOfKind(kClose)};
    EXPECT_EQ(findMaximizeButton(onlyClose), 0);
}

// Button 1 gets two separators, 2 pixels left of the first and second buttons' hit x (921 and
// 948); the leftmost is darker at alpha 100. The last button gets one at 60, and 0 or 6, outside
// 1..5, get none.
TEST(SkinCaptionLayout, SeparatorsLeftOfFirstAreDarker) {
    auto buttons = mainWindowButtons();
    Strip strip = initialStrip(buttons, 1069);
    layoutCaptionButtons(strip, buttons, 1069);
    const auto first = separatorsOf(buttons, 1);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].x, 921);
    EXPECT_EQ(first[0].alpha, 100);
    EXPECT_EQ(first[1].x, 948);
    EXPECT_EQ(first[1].alpha, 60);
    const auto last = separatorsOf(buttons, 5);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].alpha, 60);
    EXPECT_TRUE(separatorsOf(buttons, 0).empty());
    EXPECT_TRUE(separatorsOf(buttons, 6).empty());
}

TEST(SkinCaptionLayout, HoverStripReachesTwoPixelsLeft) {
    // The hover area reaches 2 pixels left of the strip (898) and includes its right edge, 900 +
    // 149 = 1049. It also includes both its top and bottom rows, 0 and 22.
    Strip strip{900, 0, 149, 22};
    EXPECT_TRUE(inHoverStrip(strip, 898, 0));
    EXPECT_FALSE(inHoverStrip(strip, 897, 5));
    EXPECT_TRUE(inHoverStrip(strip, 1049, 22));
    EXPECT_FALSE(inHoverStrip(strip, 1050, 5));
    EXPECT_FALSE(inHoverStrip(strip, 950, 23));
    EXPECT_FALSE(inHoverStrip(strip, 950, -1));
}

TEST(SkinTitleAndStatus, RectanglesFollowTheMargin) {
    // At 96 DPI the title band starts at 9, 8 and is 32 high; its width is the window less the
    // strip, 10 and 6. The status bar sits 3 in from each side and 1 above the bottom margin: y =
    // 600 - 22 - 3 - 1, width 800 - 6.
    EXPECT_EQ(titleBand(1069, 149), (IntRect{9, 8, 1069 - 149 - 10 - 6, 32}));
    const IntRect bar = statusBarRect(800, 600, 22);
    EXPECT_EQ(bar, (IntRect{3, 600 - 22 - 3 - 1, 794, 22}));
    // A width of -1 takes the rest up to 3 from the window's right: 800 - 3 - 103 = 694. The panel
    // after it starts at 103 + 694.
    const auto panels = statusPanelRects(bar, {100, -1, 50}, 800);
    ASSERT_EQ(panels.size(), 3u);
    EXPECT_EQ(panels[0], (IntRect{3, bar.y, 100, 22}));
    EXPECT_EQ(panels[1], (IntRect{103, bar.y, 800 - 3 - 103, 22}));
    EXPECT_EQ(panels[2].x, 103 + 694);
    const auto wider = statusPanelRects(statusBarRect(1000, 600, 22), {100, -1}, 1000);
    EXPECT_EQ(wider[1].w, 1000 - 3 - 103) << "the rest grows with the window";
}

// At 144 and 192 DPI the title band, the status bar's height and its
// panels' widths are their 96-DPI figures scaled; the frame's margin is not.
TEST(SkinTitleAndStatus, RectanglesScaleWithTheDpi) {
    // The title band's height (48, 64) and the 10 taken from its width (15, 20) scale, but the 6
    // does not. The status bar doubles to 44 at 192 DPI, and at 144 DPI panel widths 100 and 50
    // become 150 and 75.
    EXPECT_EQ(titleBand(1600, 224, 3, 144), (IntRect{3 + 9, 3 + 8, 1600 - 224 - 15 - 6, 48}));
    EXPECT_EQ(titleBand(2138, 298, 3, 192), (IntRect{3 + 12, 3 + 10, 2138 - 298 - 20 - 6, 64}));
    const IntRect bar = statusBarRect(1600, 1200, 22, 3, 192);
    EXPECT_EQ(bar, (IntRect{3, 1200 - 44 - 3 - 1, 1594, 44}));
    const auto panels = statusPanelRects(bar, {100, -1, 50}, 1600, 3, 144);
    ASSERT_EQ(panels.size(), 3u);
    EXPECT_EQ(panels[0].w, 150);
    EXPECT_EQ(panels[1], (IntRect{153, bar.y, 1600 - 3 - 153, 44}));
    EXPECT_EQ(panels[2].w, 75);
}

TEST(SkinSizing, ZonesInTheirOrder) {
    // With margin 3, x up to 3 is the left edge (x 4 is nothing), and 1066 is on the right edge.
    // The top-left corner runs down the left side to y 10, and the top-right starts at x 1059.
    // Each zone has its own command, and a cursor id it shares with the opposite zone: left with
    // right, top with bottom, and each corner with the diagonally opposite one. Zone 0 has
    // neither.
    const int W = 1069, H = 671, m = 3;
    struct Case {
        int x, y, zone, cursor, command;
    } cases[] = {
        {0, 300, 1, 32644, 0xF001},  {3, 11, 1, 32644, 0xF001},
        {3, 10, 5, 32642, 0xF004},   {1066, 300, 2, 32644, 0xF002},
        {100, 3, 3, 32645, 0xF003},  {11, 3, 3, 32645, 0xF003},
        {5, 3, 5, 32642, 0xF004},    {1058, 3, 3, 32645, 0xF003},
        {1059, 3, 6, 32643, 0xF005}, {100, 668, 4, 32645, 0xF006},
        {5, 665, 7, 32643, 0xF007},  {1065, 665, 8, 32642, 0xF008},
        {100, 20, 0, 0, 0},          {4, 300, 0, 0, 0},
        {3, 661, 7, 32643, 0xF007},
    };
    for (const Case& c : cases) {
        const SizingZone z = sizingZoneAt(c.x, c.y, W, H, m);
        EXPECT_EQ(z.zone, c.zone) << c.x << "," << c.y;
        EXPECT_EQ(z.cursorId, c.cursor) << c.x << "," << c.y;
        EXPECT_EQ(z.command, c.command) << c.x << "," << c.y;
    }
}

// A press in the caption band moves the window, and one on an edge sizes it with that zone's
// command. A press inside the button strip, in the body, or on a window whose first flag is false
// does nothing.
TEST(SkinSizing, PressOutcomes) {
    const StripBox strip{921, 0, 149, 22};
    const int W = 1069, H = 671;
    EXPECT_EQ(pressOutcome(100, 20, W, H, 3, 25, true, true, strip).action, PressAction::Move);
    EXPECT_EQ(pressOutcome(100, 3, W, H, 3, 25, true, true, strip).zone.command, 0xF003);
    EXPECT_EQ(pressOutcome(5, 3, W, H, 3, 25, true, true, strip).zone.command, 0xF004);
    EXPECT_EQ(pressOutcome(1000, 10, W, H, 3, 25, true, true, strip).action, PressAction::Nothing) << "strip";
    EXPECT_EQ(pressOutcome(100, 300, W, H, 3, 25, true, true, strip).action, PressAction::Nothing);
    EXPECT_EQ(pressOutcome(100, 3, W, H, 3, 25, false, true, strip).action, PressAction::Nothing) << "unframed";
    // Not resizable: the caption band moves, the edges below it still size.
    EXPECT_EQ(pressOutcome(100, 3, W, H, 3, 25, true, false, strip).action, PressAction::Move);
    const PressOutcome below = pressOutcome(0, 300, W, H, 3, 25, true, false, strip);
    EXPECT_EQ(below.action, PressAction::Size);
    EXPECT_EQ(below.zone.command, 0xF001);
}

// Mode 0 puts the picture at the left and 1 at the right (1069 - 235). Mode 2 centres it with
// integer halves: (1069 - 235) / 2 = 417. Mode 3 stretches it to the window, and modes 4 and 7
// draw nothing.
TEST(SkinSurface, PicturePlacementByMode) {
    EXPECT_EQ(placePicture(0, 235, 163, 1069, 671).x, 0);
    const Placement right = placePicture(1, 235, 163, 1069, 671);
    EXPECT_EQ(right.x, 1069 - 235);
    EXPECT_EQ(right.width, 235);
    const Placement centre = placePicture(2, 235, 163, 1069, 671);
    EXPECT_EQ(centre.x, (1069 - 235) / 2);
    EXPECT_EQ(centre.y, (671 - 163) / 2);
    const Placement stretch = placePicture(3, 235, 163, 1069, 671);
    EXPECT_EQ(stretch.width, 1069);
    EXPECT_EQ(stretch.height, 671);
    EXPECT_FALSE(placePicture(4, 235, 163, 1069, 671).draw);
    EXPECT_FALSE(placePicture(7, 235, 163, 1069, 671).draw);
}

TEST(SkinSurface, MirrorTilingCopies) {
    // Offsets step by the tile size from 0 while below the total: 100 in 300 gives three, and 301
    // adds a fourth at 300. A tile at least as large as the total gives just 0, and a zero tile
    // gives none.
    EXPECT_EQ(mirrorTileOffsets(500, 300), (std::vector<int>{0}));
    EXPECT_EQ(mirrorTileOffsets(100, 300), (std::vector<int>{0, 100, 200}));
    EXPECT_EQ(mirrorTileOffsets(100, 301), (std::vector<int>{0, 100, 200, 300}));
    EXPECT_TRUE(mirrorTileOffsets(0, 300).empty());
}

TEST(SkinSurface, AverageColourOfSamples) {
    // The fixed seed keeps the samples the same on each run. A uniform picture returns its colour
    // with the low and high bytes exchanged, so 0x336699 comes back as 0x996633.
    std::mt19937 random(7);
    // Uniform picture: its colour exactly, as COLORREF.
    EXPECT_EQ(averageColour(
                  20, 10, [](int, int) { return 0x00336699u; }, random),
              0x00996633u);
    // Left half black, right half white: about mid grey.
    const std::uint32_t grey = averageColour(
        100, 100, [](int x, int) { return x < 50 ? 0u : 0xFFFFFFu; }, random);
    // Black and white halves average near 127, within 12. Red equals green, so the result is a
    // grey rather than a tint.
    EXPECT_NEAR(static_cast<int>(grey & 0xFF), 127, 12);
    EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);
    // A zero width gives 0, even though every sample the picture could give is white.
    EXPECT_EQ(averageColour(
                  0, 10, [](int, int) { return 0xFFFFFFu; }, random),
              0u);
    // Samples stay inside the picture.
    averageColour(
        3, 2,
        [](int x, int y) {
            // These checks run inside the sampler, so every pixel averageColour asks for must lie
            // within the 3 x 2 picture.
            EXPECT_GE(x, 0);
            EXPECT_LT(x, 3);
            EXPECT_GE(y, 0);
            EXPECT_LT(y, 2);
            return 0u;
        },
        random);
}

TEST(SkinSurface, MaximizedSizeLeavesTheTaskbar) {
    // The height loses the taskbar and is held at 0 when the taskbar is taller than the screen;
    // the width is unchanged.
    EXPECT_EQ(maximizedSize(1280, 800, 30), (Size{1280, 770}));
    EXPECT_EQ(maximizedSize(1280, 800, 0), (Size{1280, 800}));
    EXPECT_EQ(maximizedSize(1280, 800, 5000), (Size{1280, 0}));
}

TEST(SkinSurface, TextureBandsAndControlBorders) {
    // With a first argument of 1, the bands are 70 wide, with the side band at x 0 and the bottom
    // band at 163 - 70 + 1 = 94. With 0, the side band moves to 235 - 70 + 1 = 166.
    const TextureBands one = textureBands(1, 235, 163);
    EXPECT_EQ(one.q, 70);
    EXPECT_EQ(one.sideX, 0);
    EXPECT_EQ(one.bottomY, 163 - 70 + 1);
    EXPECT_EQ(textureBands(0, 235, 163).sideX, 235 - 70 + 1);
    // An outer 104 x 24 around an inner 100 x 20 gives a 2-pixel border each way. With the first
    // flag set, 121 wide still gives 2. An outer size smaller than the inner gives 0.
    const Border b = controlBorder(104, 24, 100, 20, false, false);
    EXPECT_EQ(b.horizontal, 2);
    EXPECT_EQ(b.vertical, 2);
    const Border scrolled = controlBorder(121, 24, 100, 20, true, false);
    EXPECT_EQ(scrolled.horizontal, 2);
    EXPECT_EQ(controlBorder(10, 10, 20, 20, true, true).horizontal, 0) << "never negative";
}

// The fades, step by step.
TEST(SkinFades, HoverFadesInOverEightTicks) {
    // The first move onto button 2 asks to start the timer and track the mouse, but draws nothing.
    // After hoverNotice, each tick draws it 30 stronger, reaching 240 on the eighth; later ticks
    // draw nothing. A move while the timer runs does not ask to start it again.
    FadeMachine f;
    auto move = f.mouseMove(2, true);
    EXPECT_TRUE(move.startTimer);
    EXPECT_TRUE(move.trackMouse);
    EXPECT_TRUE(move.draws.empty());
    f.hoverNotice();
    for (int step = 1; step <= 8; ++step) {
        const auto t = f.tick();
        ASSERT_EQ(t.draws.size(), 1u) << step;
        EXPECT_EQ(t.draws[0], (FadeDraw{2, step * 30}));
        EXPECT_FALSE(t.stopTimer);
    }
    EXPECT_TRUE(f.tick().draws.empty()) << "full strength reached";
    EXPECT_FALSE(f.mouseMove(2, true).startTimer) << "timer already running";
}

// Moving from button 1 to button 2 starts both fades at once: 2 fades in from 0, and 1 fades out
// from 240, though it had reached only 90 after three ticks. Each tick draws the fade-in first,
// then the fade-out.
TEST(SkinFades, MovingToTheNextButtonFadesBothAtOnce) {
    FadeMachine f;
    f.mouseMove(1, true);
    f.hoverNotice();
    for (int i = 0; i < 3; ++i) f.tick();
    const auto move = f.mouseMove(2, true);
    EXPECT_TRUE(move.draws.empty()) << "no earlier fade-out to cut short";
    EXPECT_EQ(f.fadeOut(), (Fade{1, 0}));
    EXPECT_EQ(f.fadeIn(), (Fade{2, 0}));
    for (int step = 1; step <= 8; ++step) {
        const auto t = f.tick();
        ASSERT_EQ(t.draws.size(), 2u);
        EXPECT_EQ(t.draws[0], (FadeDraw{2, step * 30}));
        EXPECT_EQ(t.draws[1], (FadeDraw{1, 240 - step * 30}));
    }
    // A third button while the second's fade-out runs cuts it to rest.
    f.mouseMove(3, true);
    f.tick();
    // Button 2's fade-out has run one tick when the mouse returns to button 1. So button 2 is
    // drawn at rest (0) at once, and button 3, now being left, takes the fade-out.
    const auto cut = f.mouseMove(1, true);
    ASSERT_EQ(cut.draws.size(), 1u);
    EXPECT_EQ(cut.draws[0], (FadeDraw{2, 0}));
    EXPECT_EQ(f.fadeOut(), (Fade{3, 0}));
}

TEST(SkinFades, LeavingFadesOutThenStopsTheTimer) {
    FadeMachine f;
    f.mouseMove(4, true);
    f.hoverNotice();
    for (int i = 0; i < 8; ++i) f.tick();
    // Leaving after a finished fade-in draws nothing at once, stops tracking and forgets the
    // hovered button. Button 4 then fades out over eight ticks; the eighth draws 0, stops the
    // timer and clears both fades.
    const auto leave = f.mouseLeave();
    EXPECT_TRUE(leave.empty()) << "the fade-in had finished";
    EXPECT_FALSE(f.tracking());
    EXPECT_EQ(f.fadeOut(), (Fade{4, 0}));
    EXPECT_EQ(f.lastHovered(), 0);
    for (int step = 1; step <= 7; ++step) {
        const auto t = f.tick();
        EXPECT_EQ(t.draws.back(), (FadeDraw{4, 240 - step * 30}));
        EXPECT_FALSE(t.stopTimer) << step;
    }
    const auto last = f.tick();
    EXPECT_EQ(last.draws.back(), (FadeDraw{4, 0}));
    EXPECT_TRUE(last.stopTimer);
    EXPECT_FALSE(f.timerActive());
    EXPECT_EQ(f.fadeIn(), (Fade{}));
    EXPECT_EQ(f.fadeOut(), (Fade{}));
}

TEST(SkinFades, LeavingMidFadeRestsTheButtonAndDropsTheFadeIn) {
    FadeMachine f;
    f.mouseMove(1, true);
    f.hoverNotice();
    f.tick();
    f.tick();
    // Leaving two ticks into a fade-in drops that fade-in and moves button 1 to the fade-out at
    // step 0.
    const auto leave = f.mouseLeave();
    EXPECT_TRUE(leave.empty()) << "no fade-out button yet";
    EXPECT_EQ(f.fadeIn(), (Fade{}));
    EXPECT_EQ(f.fadeOut(), (Fade{1, 0}));
    EXPECT_TRUE(f.mouseLeave().empty()) << "a second leave with nothing hovered changes nothing";
}

TEST(SkinFades, OutsideTheStripTheTimerStopsWhenFadesEnd) {
    FadeMachine f;
    f.mouseMove(0, false);
    EXPECT_FALSE(f.running());
    // With the mouse outside the strip and nothing fading, the first tick asks to stop the timer.
    const auto t = f.tick();
    EXPECT_TRUE(t.stopTimer) << "nothing to fade";
    f.mouseMove(2, true);
    f.hoverNotice();
    f.mouseMove(0, false);  // off the strip onto the caption
    EXPECT_EQ(f.fadeOut(), (Fade{2, 0}));
    int ticks = 0;
    while (!f.tick().stopTimer && ticks < 20) ++ticks;
    EXPECT_EQ(ticks, 7) << "eight ticks: seven running, the eighth stops";
    f.press();
    EXPECT_EQ(f.fadeIn().button, 0);
}

}  // namespace

namespace skin {
namespace {

TEST(ScaleBilinear, SameSizeKeepsEveryPixel) {
    const std::vector<std::uint32_t> source{0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00, 0x01020304, 0xF0E0D0C0};
    EXPECT_EQ(scaleBilinear(source.data(), 3, 2, 3, 2), source);
}

// Traced through the reference's tap, target pixel 1 of 4 maps to 1.5 * 2 / 4 - 0.5 = 0.25, weight
// 64, giving (255 * 64 + 128) >> 8 = 64, or 0x40. Pixel 2 maps to 0.75, weight 192, giving 191, or
// 0xBF. Pixels 0 and 3 map to -0.25 and 1.25, which are clamped to the edge pixels.
TEST(ScaleBilinear, DoublingBlendsNeighboursAtPixelCentresAndHoldsTheEdges) {
    // Each channel on its own: 0x00 and 0xFF at the two source pixels.
    const std::vector<std::uint32_t> source{0x00000000, 0xFFFFFFFF};
    const std::vector<std::uint32_t> expected{0x00000000, 0x40404040, 0xBFBFBFBF, 0xFFFFFFFF};
    EXPECT_EQ(scaleBilinear(source.data(), 2, 1, 4, 1), expected);
    // The same down a column.
    EXPECT_EQ(scaleBilinear(source.data(), 1, 2, 1, 4), expected);
}

// Every channel of every pixel blended on its own, in plain arithmetic.
std::vector<std::uint32_t> scaledChannelByChannel(const std::vector<std::uint32_t>& source, int sw, int sh, int w,
                                                  int h) {
    // Maps the target pixel's centre into source coordinates and clamps it between the first and
    // last source pixel. It returns the fraction toward the next pixel in 256ths, rounded. The
    // second index stays on the last pixel at the far edge.
    auto tap = [](int sourceSize, int targetSize, int t, int& first, int& second) {
        double at = (t + 0.5) * sourceSize / targetSize - 0.5;
        at = std::clamp(at, 0.0, static_cast<double>(sourceSize - 1));
        first = static_cast<int>(at);
        second = std::min(first + 1, sourceSize - 1);
        return static_cast<int>((at - first) * 256.0 + 0.5);
    };
    // Blends each 8-bit channel separately, adding 128 before the shift to round, so no channel's
    // result can spill into the next.
    auto mix = [](std::uint32_t a, std::uint32_t b, int weight) {
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
            out |= static_cast<std::uint32_t>((ca * (256 - weight) + cb * weight + 128) >> 8) << shift;
        }
        return out;
    };
    std::vector<std::uint32_t> out;
    for (int y = 0; y < h; ++y) {
        int y0 = 0, y1 = 0;
        const int wy = tap(sh, h, y, y0, y1);
        for (int x = 0; x < w; ++x) {
            int x0 = 0, x1 = 0;
            const int wx = tap(sw, w, x, x0, x1);
            // Blends along x within both rows first, then between the two rows. Each blend rounds,
            // so scaleBilinear has to take the same order to match to the bit.
            const std::uint32_t top = mix(source[y0 * sw + x0], source[y0 * sw + x1], wx);
            const std::uint32_t bottom = mix(source[y1 * sw + x0], source[y1 * sw + x1], wx);
            out.push_back(mix(top, bottom, wy));
        }
    }
    return out;
}

TEST(ScaleBilinear, EveryChannelIsBlendedOnItsOwnWithoutCarriesBetweenThem) {
    std::mt19937 random(7);
    // The sizes cover enlarging, shrinking, and shrinking along one axis while enlarging along the
    // other.
    const struct {
        int sw, sh, w, h;
    } sizes[] = {{235, 163, 1069, 671}, {7, 5, 3, 2}, {3, 9, 40, 17}, {16, 16, 17, 15}};
    for (const auto& size : sizes) {
        std::vector<std::uint32_t> source(static_cast<size_t>(size.sw * size.sh));
        // mt19937 yields 32-bit values, so every channel, alpha included, is random.
        for (std::uint32_t& pixel : source) pixel = random();
        // Extremes too: full channels beside empty ones.
        source.front() = 0xFF00FF00;
        source.back() = 0x00FF00FF;
        EXPECT_EQ(scaleBilinear(source.data(), size.sw, size.sh, size.w, size.h),
                  scaledChannelByChannel(source, size.sw, size.sh, size.w, size.h))
            << size.sw << "x" << size.sh << " to " << size.w << "x" << size.h;
    }
}

// Pieces of rows give the whole scaled picture's pixels where they lie and
// touch nothing else; pieces outside the picture are left out.
TEST(ScaleBilinear, RowPiecesGiveTheWholePicturesPixelsAndNothingElse) {
    std::mt19937 random(11);
    const int sw = 23, sh = 17, w = 97, h = 61;
    std::vector<std::uint32_t> source(static_cast<size_t>(sw * sh));
    for (std::uint32_t& pixel : source) pixel = random();
    const std::vector<std::uint32_t> whole = scaleBilinear(source.data(), sw, sh, w, h);
    // Each span gives a row, a first x and an exclusive end x. Rows -1 and 61 lie outside the
    // 61-row picture, and the span ending at 98 runs past the 97-wide row; all three are left out
    // whole rather than clipped. {8, 9, 9} is empty.
    const std::vector<RowSpan> spans = {{0, 0, w}, {5, 3, 4}, {5, 90, 97}, {60, 10, 50}, {30, 0, 1},
                                        {-1, 0, 5}, {61, 0, 5}, {7, 20, 98}, {8, 9, 9}};
    constexpr std::uint32_t kUntouched = 0x12345678;
    std::vector<std::uint32_t> target(static_cast<size_t>(w * h), kUntouched);
    // The callback gives the address in target where row y's pixels from x0 go.
    scaleBilinearSpans(source.data(), sw, sh, w, h, spans,
                       [&](int y, int x0) { return target.data() + static_cast<size_t>(y * w + x0); });
    auto inSpan = [&](int x, int y) {
        for (const RowSpan& s : spans) {
            if (s.y == y && x >= s.x0 && x < s.x1 && s.x1 <= w && s.y >= 0 && s.y < h) return true;
        }
        return false;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y * w + x);
            ASSERT_EQ(target[i], inSpan(x, y) ? whole[i] : kUntouched) << x << "," << y;
        }
    }
}

// With equal neighbours the blend gives back the channel: c * (256 - w) + c * w + 128 is c * 256 +
// 128, and shifting right by 8 leaves c.
TEST(ScaleBilinear, UniformPictureStaysUniformAtAnySize) {
    const std::vector<std::uint32_t> source(235 * 163, 0xFF336699);
    const std::vector<std::uint32_t> scaled = scaleBilinear(source.data(), 235, 163, 1069, 671);
    ASSERT_EQ(scaled.size(), 1069u * 671u);
    EXPECT_TRUE(std::all_of(scaled.begin(), scaled.end(), [](std::uint32_t p) { return p == 0xFF336699; }));
}

TEST(ScaleBilinear, EmptyInputGivesNothing) {
    const std::uint32_t one = 1;
    EXPECT_TRUE(scaleBilinear(nullptr, 1, 1, 4, 4).empty());
    EXPECT_TRUE(scaleBilinear(&one, 0, 1, 4, 4).empty());
    EXPECT_TRUE(scaleBilinear(&one, 1, 1, 0, 4).empty());
}

}  // namespace
}  // namespace skin
