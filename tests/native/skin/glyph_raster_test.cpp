/*
 * Checks glyphs drawn straight at their scaled size: drawGlyph gets a size from editor::atDpi
 * applied to naturalSize. The tests then check the colours used, line widths and the exact shape
 * of arrows. When RPGITEM_RES_DIR is defined, arrows drawn at a shipped bitmap's size must also
 * match that bitmap's alpha, read through decodePicturePixels.
 */
#include "skin/glyph_raster.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "layout/dpi_scale.h"

namespace {

using skin::Glyph;

const Glyph kAll[] = {Glyph::Help,     Glyph::Menu,      Glyph::Minimize, Glyph::Maximize,  Glyph::Restore,
                      Glyph::Close,    Glyph::CheckBox,  Glyph::CheckMark, Glyph::ArrowUp,  Glyph::ArrowDown,
                      Glyph::ArrowLeft, Glyph::ArrowRight};

// Row-major lookup, y * width + x, computed in size_t. There is no bounds check, so callers keep x
// and y inside the picture.
std::uint32_t pixel(const skin::PicturePixels& p, int x, int y) {
    return p.argb[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)];
}

// Scales both natural dimensions at the same DPI before drawing. The qualified editor::atDpi is
// needed because this helper has the same name.
skin::PicturePixels atDpi(Glyph glyph, int dpi) {
    const skin::GlyphSize natural = skin::naturalSize(glyph);
    return skin::drawGlyph(glyph, editor::atDpi(natural.width, dpi), editor::atDpi(natural.height, dpi));
}

// Sharp: no pixel is a blend of a line and what lies beside it, as a scaled
// bitmap's edges are.
TEST(GlyphRaster, EveryPixelIsOneOfTheGlyphsColoursAtFullStrength) {
    const std::set<std::uint32_t> colours{0,           skin::kGlyphStroke, skin::kGlyphShadow, skin::kBoxGround,
                                          skin::kBoxLine, skin::kBoxCorner, skin::kTickColour,  skin::kArrowColour};
    for (Glyph glyph : kAll) {
        // 120 to 288 DPI is 1.25 to 3 times 96, so every glyph is checked well above its natural
        // size.
        for (int dpi : {120, 144, 168, 192, 288}) {
            const skin::PicturePixels p = atDpi(glyph, dpi);
            ASSERT_EQ(p.argb.size(), static_cast<size_t>(p.width) * p.height);
            int inked = 0;
            for (std::uint32_t c : p.argb) {
                EXPECT_TRUE(colours.count(c)) << std::hex << c << " in glyph " << static_cast<int>(glyph) << " at " << std::dec << dpi;
                // Only foreground colours count as ink, so a glyph left blank, or drawn only in
                // box or shadow colours, fails the check below.
                if (c == skin::kGlyphStroke || c == skin::kTickColour || c == skin::kArrowColour) ++inked;
            }
            EXPECT_GT(inked, 0) << "glyph " << static_cast<int>(glyph) << " at " << dpi;
        }
    }
}

// Lines are a whole number of pixels wide, as the factor makes them.
TEST(GlyphRaster, LinesAreAsWideAsTheFactorMakesThem) {
    struct Case {
        int dpi, bar, frame;
    };
    // The minimize bar should be 3, 3 and 4 pixels thick, and the check box frame 1, 2 and 2
    // pixels, at 120, 144 and 192 DPI.
    for (const Case& c : {Case{120, 3, 1}, Case{144, 3, 2}, Case{192, 4, 2}}) {
        const skin::PicturePixels minimize = atDpi(Glyph::Minimize, c.dpi);
        int white = 0;
        // The middle column crosses the bar once, so its stroke pixels give the bar's thickness.
        for (int y = 0; y < minimize.height; ++y) white += pixel(minimize, minimize.width / 2, y) == skin::kGlyphStroke;
        EXPECT_EQ(white, c.bar) << "the minimize bar at " << c.dpi;
        const skin::PicturePixels box = atDpi(Glyph::CheckBox, c.dpi);
        int line = 0;
        // The middle row crosses the frame's left and right sides, hence twice the frame width.
        for (int x = 0; x < box.width; ++x) line += pixel(box, x, box.height / 2) == skin::kBoxLine;
        EXPECT_EQ(line, 2 * c.frame) << "the box's left and right lines at " << c.dpi;
        EXPECT_EQ(pixel(box, box.width / 2, box.height / 2), skin::kBoxGround);
    }
    const skin::PicturePixels ticked = atDpi(Glyph::CheckMark, 144);
    int tick = 0;
    for (std::uint32_t c : ticked.argb) tick += c == skin::kTickColour;
    EXPECT_GT(tick, 30) << "a tick two pixels wide or more";
    EXPECT_EQ(pixel(ticked, 0, 0), skin::kBoxCorner);
}

// Arrows are rows of 1, 3, 5, ... pixels from their point: their edges run
// at 45 degrees on whole pixels at every size.
TEST(GlyphRaster, ArrowsAreRowsOfOddWidthsFromTheirPoint) {
    struct Case {
        Glyph glyph;
        int width, height;
        std::vector<std::string> rows;
    };
    // An 11-wide down arrow is centred rows of 11, 9, 7, 5, 3 and 1. At 8 wide only 7 columns are
    // used, and with 3 rows the widest row is dropped, keeping 5, 3, 1 and the point. Side arrows
    // run the same way in columns: 4 wide by 7 high gives row lengths 1, 2, 3, 4, 3, 2, 1.
    const Case cases[] = {
        {Glyph::ArrowDown, 11, 6, {"###########", ".#########.", "..#######..", "...#####...", "....###....", ".....#....."}},
        {Glyph::ArrowUp, 9, 5, {"....#....", "...###...", "..#####..", ".#######.", "#########"}},
        // An even width keeps its last column free; a height too small cuts the rows.
        {Glyph::ArrowDown, 8, 3, {".#####..", "..###...", "...#...."}},
        {Glyph::ArrowRight, 4, 7, {"#...", "##..", "###.", "####", "###.", "##..", "#..."}},
        {Glyph::ArrowLeft, 4, 7, {"...#", "..##", ".###", "####", ".###", "..##", "...#"}},
    };
    for (const Case& c : cases) {
        const skin::PicturePixels p = skin::drawGlyph(c.glyph, c.width, c.height);
        std::vector<std::string> rows;
        for (int y = 0; y < p.height; ++y) {
            std::string row;
            // Turns each row into text, so a failing case prints the drawn arrow beside the
            // expected one.
            for (int x = 0; x < p.width; ++x) row += pixel(p, x, y) == skin::kArrowColour ? '#' : '.';
            rows.push_back(row);
        }
        EXPECT_EQ(rows, c.rows) << static_cast<int>(c.glyph) << " " << c.width << "x" << c.height;
    }
}

#ifdef RPGITEM_RES_DIR
// At their 96-DPI size the arrows are the pictures of res/ pixel for pixel.
TEST(GlyphRaster, At96TheArrowsAreTheBitmapsOfTheSkin) {
    // Only the top byte, alpha, is compared, so the drawn colour may differ from the file's while
    // the shape must match pixel for pixel. The glyph is drawn at the bitmap's own size, so both
    // buffers index alike.
    const std::pair<Glyph, const char*> arrows[] = {{Glyph::ArrowUp, "updown_up.png"},
                                                    {Glyph::ArrowDown, "updown_down.png"},
                                                    {Glyph::ArrowLeft, "updown_left.png"},
                                                    {Glyph::ArrowRight, "updown_right.png"}};
    for (const auto& [glyph, file] : arrows) {
        // A missing file leaves the bytes empty, which decodePicturePixels turns into nothing, so
        // the assertion below names the file.
        std::ifstream in(std::string(RPGITEM_RES_DIR) + "/" + file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        const auto bitmap = skin::decodePicturePixels(bytes);
        ASSERT_TRUE(bitmap) << file;
        const skin::PicturePixels drawn = skin::drawGlyph(glyph, bitmap->width, bitmap->height);
        for (size_t i = 0; i < drawn.argb.size(); ++i) {
            EXPECT_EQ(drawn.argb[i] >> 24, bitmap->argb[i] >> 24) << file << " pixel " << i;
        }
    }
}
#endif

}  // namespace
