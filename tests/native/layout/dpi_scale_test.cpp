/*
 * Checks the DPI helpers. atDpi scales a 96 DPI figure and rounds it to the nearest pixel, and
 * wholePixelsAtDpi keeps nonzero lines at least one pixel wide. boxAtDpi scales a box so that
 * touching boxes keep touching. at96 and boxMovedToDpi carry figures back or across, so that they
 * agree with scaling straight from 96. The layout is then held to these rules: unchanged at 96, a
 * window grown by the factor, and children still inside their parents.
 */
#include "layout/dpi_scale.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "layout/layout.h"

namespace {

using editor::atDpi;
using editor::Box;

// Figures scale by dpi/96, with halves going away from zero: 1069 at 144 is 1603.5, giving 1604,
// and -3 at 144 is -4.5, giving -5.
TEST(DpiScale, FiguresAreScaledAndRoundedToTheNearestPixel) {
    struct Case {
        int figure, dpi, expected;
    };
    // clang-format off
    const Case cases[] = {
        {0, 144, 0},
        {1, 96, 1},
        {1069, 96, 1069},
        {1069, 120, 1336},  // 1336.25
        {1069, 144, 1604},  // 1603.5: halves up
        {1069, 168, 1871},  // 1870.75
        {1069, 192, 2138},
        {671, 144, 1007},   // 1006.5
        {1, 120, 1},        // 1.25
        {2, 120, 3},        // 2.5
        {3, 120, 4},        // 3.75
        {-3, 144, -5},      // -4.5: mirrored
        {13, 72, 10},       // 9.75: below 100 % too
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(atDpi(c.figure, c.dpi), c.expected) << c.figure << " at " << c.dpi;
}

// Unlike atDpi, a nonzero figure never rounds to zero: 1 at 72 is 0.75 yet stays 1, and 2 at 168
// is 3.5, giving 4.
TEST(DpiScale, WholePixelsNeverVanish) {
    EXPECT_EQ(editor::wholePixelsAtDpi(1, 72), 1) << "a hairline at 75 %";
    EXPECT_EQ(editor::wholePixelsAtDpi(1, 144), 2);
    EXPECT_EQ(editor::wholePixelsAtDpi(2, 120), 3) << "the preview's game pixel at 125 %";
    EXPECT_EQ(editor::wholePixelsAtDpi(2, 168), 4);
    EXPECT_EQ(editor::wholePixelsAtDpi(0, 192), 0) << "no line stays none";
}

TEST(DpiScale, BoxesThatTouchKeepTouchingAndInsideStaysInside) {
    // Two neighbours of odd widths: at 150 % each alone would round up and overlap.
    const Box left{1, 1, 3, 1}, right{4, 1, 3, 1}, outer{0, 0, 7, 3};
    for (int dpi : {96, 120, 144, 168, 192}) {
        // Worked at 144: left spans 1 to 4, and edges 1.5 and 6 give 2 and 6, width 4. Right spans
        // 4 to 7, and edges 6 and 10.5 give 6 and 11, width 5. Scaling a width alone, 3 to 4.5 to
        // 5, would end left at 7, past right's start at 6.
        const Box a = editor::boxAtDpi(left, dpi), b = editor::boxAtDpi(right, dpi), o = editor::boxAtDpi(outer, dpi);
        EXPECT_EQ(a.left + a.width, b.left) << dpi;
        EXPECT_GE(a.left, o.left) << dpi;
        EXPECT_LE(b.left + b.width, o.left + o.width) << dpi;
    }
    EXPECT_EQ(editor::boxAtDpi(Box{5, 6, 7, 8}, 96), (Box{5, 6, 7, 8}));
    EXPECT_EQ(editor::boxAtDpi(Box{5, 6, 7, 8}, 192), (Box{10, 12, 14, 16}));
}

// A window moved to a screen of another DPI places its controls again from
// where they lie: given back at 96 DPI, every figure is the one it came from.
TEST(DpiScale, FiguresComeBackAt96FromEveryDpiOf96AndMore) {
    for (int dpi : {96, 120, 144, 168, 192, 240, 288}) {
        for (int figure = -600; figure <= 3000; ++figure) {
            // At 96 DPI and above, scaling never shrinks, so distinct figures stay distinct and
            // at96 can find each one again. Below 96 this fails: 14 and 15 at 72 both scale to 11.
            ASSERT_EQ(editor::at96(atDpi(figure, dpi), dpi), figure) << figure << " at " << dpi;
        }
    }
    EXPECT_EQ(editor::at96(15, 144), 10);
    EXPECT_EQ(editor::at96(16, 144), 11) << "10.67";
}

TEST(DpiScale, ABoxMovedToAnotherDpiLiesWhereBoxAtDpiPutsIt) {
    const Box boxes[] = {{0, 0, 1069, 671}, {13, 7, 3, 21}, {252, 18, 92, 20}, {348, 302, 200, 24}};
    for (const Box& box : boxes) {
        for (int from : {96, 120, 144, 192}) {
            for (int to : {96, 120, 144, 168, 192}) {
                // A box already at one DPI, moved to another, must land exactly where scaling it
                // straight from 96 would put it.
                EXPECT_EQ(editor::boxMovedToDpi(editor::boxAtDpi(box, from), from, to), editor::boxAtDpi(box, to))
                    << box.left << "," << box.top << " from " << from << " to " << to;
            }
        }
    }
}

TEST(LayoutAtDpi, At96EveryControlKeepsItsPixels) {
    for (const editor::Control& c : editor::controls()) {
        // Box fields are left, top, width and height, in that order.
        EXPECT_EQ(editor::boxAtDpi(c, 96), (Box{c.left, c.top, c.width, c.height})) << c.name;
    }
    EXPECT_EQ(editor::windowBoxAtDpi(96),
              (Box{editor::kWindowLeft, editor::kWindowTop, editor::kWindowWidth, editor::kWindowHeight}));
}

TEST(LayoutAtDpi, TheWindowGrowsByTheFactor) {
    // At 96 this box holds the window constants, so these are left and top 50 and the 1069 by 671
    // window, scaled by 1.5 and by 2.
    EXPECT_EQ(editor::windowBoxAtDpi(144), (Box{75, 75, 1604, 1007}));
    EXPECT_EQ(editor::windowBoxAtDpi(192), (Box{100, 100, 2138, 1342}));
}

// What lies inside its group box (or the window) at 96 DPI lies inside it at every DPI.
TEST(LayoutAtDpi, ContainmentHoldsAtEveryScale) {
    for (int dpi : {120, 144, 168, 192}) {
        const Box window = editor::windowBoxAtDpi(dpi);
        for (const editor::Control& c : editor::controls()) {
            // Timers and file dialogs are skipped; in the layout they have zero width and height.
            if (c.kind == editor::ControlKind::Timer || c.kind == editor::ControlKind::FileDialog) continue;
            const Box box = editor::boxAtDpi(c, dpi);
            // Positions are relative to the parent, so a control in a group is checked against the
            // group's scaled size, and a top-level one against the window's.
            int parentWidth = window.width, parentHeight = window.height;
            if (!c.parent.empty()) {
                const Box parent = editor::boxAtDpi(editor::controlNamed(c.parent), dpi);
                parentWidth = parent.width;
                parentHeight = parent.height;
            }
            // Containment is judged first at 96 DPI with unscaled figures; only controls inside
            // there must stay inside once scaled.
            const bool insideAt96 =
                c.left >= 0 && c.top >= 0 &&
                c.left + c.width <= (c.parent.empty() ? editor::kWindowWidth : editor::controlNamed(c.parent).width) &&
                c.top + c.height <= (c.parent.empty() ? editor::kWindowHeight : editor::controlNamed(c.parent).height);
            if (!insideAt96) continue;  // placed outside on purpose (hidden overlays)
            EXPECT_GE(box.left, 0) << c.name << " at " << dpi;
            EXPECT_GE(box.top, 0) << c.name << " at " << dpi;
            EXPECT_LE(box.left + box.width, parentWidth) << c.name << " at " << dpi;
            EXPECT_LE(box.top + box.height, parentHeight) << c.name << " at " << dpi;
        }
    }
}

}  // namespace
