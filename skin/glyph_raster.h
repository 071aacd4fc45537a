// The skin's small pictures (caption glyphs, check boxes, arrows) drawn at
// the size they are shown at, for screens above 96 DPI: every edge lies on a
// whole pixel and every pixel is one of the glyph's colours at full strength,
// so a stroke stays as sharp as the 96-DPI picture instead of the smear a
// scaled bitmap gives. At 96 DPI the skin keeps its bitmaps (res/).
#pragma once

#include <optional>

#include "skin/picture_pixels.h"

namespace skin {

enum class Glyph {
    Help,       // speech bubble with a question mark (caption, 26 x 18 at 96 DPI)
    Menu,       // small window with menu lines (26 x 18)
    Minimize,   // bar (26 x 18)
    Maximize,   // one window frame (26 x 18)
    Restore,    // two overlapping window frames (26 x 18)
    Close,      // cross (38 x 18)
    CheckBox,   // white box with a dark border (13 x 13)
    CheckMark,  // the same box with a blue tick (13 x 13)
    ArrowUp,    // filled arrows of combo boxes and up-down controls (7 x 4, 4 x 7)
    ArrowDown,
    ArrowLeft,
    ArrowRight,
};

// The colours glyphs are drawn in (0xAARRGGBB, not premultiplied).
inline constexpr std::uint32_t kGlyphStroke = 0xFFFFFFFF;   // caption glyphs
inline constexpr std::uint32_t kGlyphShadow = 0x8C000000;   // their dark edge, to read on light themes
inline constexpr std::uint32_t kBoxGround = 0xFFFFFFFF;
inline constexpr std::uint32_t kBoxLine = 0xFF333333;
inline constexpr std::uint32_t kBoxCorner = 0x73333333;     // softened corners
inline constexpr std::uint32_t kTickColour = 0xFF1E5AD2;
inline constexpr std::uint32_t kArrowColour = 0xFF000000;

// The size the glyph's picture has at 96 DPI.
struct GlyphSize {
    int width, height;
};
GlyphSize naturalSize(Glyph glyph);

// The glyph drawn into `width` x `height` pixels: its 96-DPI figures scaled
// by height / natural height (a box or an arrow fills the size given; a
// caption glyph is centred across it), lines a whole number of pixels wide.
PicturePixels drawGlyph(Glyph glyph, int width, int height);

}  // namespace skin
