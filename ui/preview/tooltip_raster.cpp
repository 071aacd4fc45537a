#include "ui/preview/tooltip_raster.h"

#include <algorithm>

namespace editor {

namespace {

// Per channel, blue, green and red: over × alpha + under × (255 − alpha), divided by 255 and
// rounded; the panel's blue 0x10 at alpha 0xF0 over 0xC6 gives (3840 + 2970 + 127) / 255 = 27.
std::uint32_t blend(std::uint32_t over, int alpha, std::uint32_t under) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>(over >> shift & 0xFF);
        const int b = static_cast<int>(under >> shift & 0xFF);
        out |= static_cast<std::uint32_t>((a * alpha + b * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

// Interpolates each channel at position + ½ of span, so the first and last of 40 rows get 1/80 and
// 79/80 of the way.
std::uint32_t mix(std::uint32_t top, std::uint32_t bottom, int position, int span) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>(top >> shift & 0xFF);
        const int b = static_cast<int>(bottom >> shift & 0xFF);
        // Sampled at the pixel's middle, as the game's shaded quad is.
        out |= static_cast<std::uint32_t>(a + ((b - a) * (2 * position + 1)) / (2 * span)) << shift;
    }
    return out;
}

// Writes nothing outside the image or outside [rowFrom, rowTo): rows beyond the band are not
// repainted with the panel first, so drawing into them would stack on the pixels already there.
struct Clip {
    PixelImage& image;
    int rowFrom, rowTo;
    void put(int x, int y, std::uint32_t colour) {
        if (x < 0 || x >= image.width || y < rowFrom || y >= rowTo || y < 0 || y >= image.height) return;
        image.pixels[static_cast<std::size_t>(y) * image.width + x] = colour;
    }
    void fill(int x0, int y0, int x1, int y1, std::uint32_t colour) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) put(x, y, colour);
        }
    }
};

// The panel's pixel at screen (x, y) over `backdrop`: the game's five
// background rectangles (corners left out) and its four border lines.
std::uint32_t panelPixel(const TooltipGeometry& g, int x, int y, std::uint32_t backdrop) {
    // Game coordinates relative to the text's top-left corner; the 64-pixel offset keeps the
    // dividend positive so that division floors left of or above it: one screen pixel left gives
    // 127 / 2 − 64 = −1.
    const int origin = g.textLeft();
    const int gx = (x - origin + 64 * kTooltipScale) / kTooltipScale - 64;  // floor division
    const int gy = (y - origin + 64 * kTooltipScale) / kTooltipScale - 64;
    const int w = g.gameWidth();
    const int h = g.gameHeight();
    const bool insideX = gx >= -3 && gx < w + 3;
    const bool insideY = gy >= -3 && gy < h + 3;
    // The panel spans three game pixels past the text on each side, plus one-pixel strips at −4
    // and at the far side's +3, which leaves the four outer corner pixels to the backdrop.
    const bool background =
        (insideX && insideY) || (insideX && (gy == -4 || gy == h + 3)) || (insideY && (gx == -4 || gx == w + 3));
    if (!background) return backdrop;
    std::uint32_t colour = blend(kPanelColour, kPanelAlpha, backdrop);
    if (gy == -3 && insideX) return blend(kBorderTop, kBorderAlpha, colour);
    if (gy == h + 2 && insideX) return blend(kBorderBottom, kBorderAlpha, colour);
    // The side borders fade from the top colour to the bottom colour over the h + 4 game pixels
    // between the top and bottom borders, counted in screen rows from two game pixels above the
    // text.
    if ((gx == -3 || gx == w + 2) && gy >= -2 && gy < h + 2) {
        const int top = origin - 2 * kTooltipScale;
        const int span = (h + 4) * kTooltipScale;
        return blend(mix(kBorderTop, kBorderBottom, y - top, span), kBorderAlpha, colour);
    }
    return colour;
}

// The unicode glyphs' italic slant: the top two pixels right, the bottom two left.
int italicShift(int row) { return 2 - (4 * row + 2 + 8) / 16; }

struct Placed {
    char32_t shown;
    int x;
    int advance;
    const TextStyle* style;
};

// Starting at the first inked column puts the ink at x; italic moves rows 0–1 two pixels right,
// falling to two pixels left for rows 14–15.
void drawGlyph(Clip& clip, const Glyph& glyph, int x, int y, bool italic, std::uint32_t colour) {
    for (int row = 0; row < kGlyphRows; ++row) {
        if (!glyph.rows[row]) continue;
        const int shift = italic ? italicShift(row) : 0;
        for (int column = glyph.inkLeft; column < glyph.width; ++column) {
            if (glyph.inked(column, row)) clip.put(x + column - glyph.inkLeft + shift, y + row, colour);
        }
    }
}

void drawPass(Clip& clip, const std::vector<Placed>& placed, const PixelFont& font, int top, bool shadow) {
    // The glyphs' shadows lie half a game pixel off, the lines' a whole one.
    const int glyphOffset = shadow ? 1 : 0;
    const int lineOffset = shadow ? kTooltipScale : 0;
    for (const Placed& p : placed) {
        const TextStyle& style = *p.style;
        const std::uint32_t colour = shadow ? shadowColour(style.colour) : style.colour;
        if (p.shown != U' ') {
            const Glyph& glyph = font.glyph(p.shown);
            drawGlyph(clip, glyph, p.x + glyphOffset, top + glyphOffset, style.italic, colour);
            // Bold is a second copy one screen pixel to the right, matching the extra
            // kTooltipScale that characterAdvance adds.
            if (style.bold) drawGlyph(clip, glyph, p.x + glyphOffset + 1, top + glyphOffset, style.italic, colour);
        }
        const int x = p.x + lineOffset;
        if (style.strikethrough) {
            const int y = top + lineOffset + 3 * kTooltipScale;
            clip.fill(x, y, x + p.advance, y + kTooltipScale, colour);
        }
        if (style.underline) {
            const int y = top + lineOffset + 8 * kTooltipScale;
            clip.fill(x - kTooltipScale, y, x + p.advance, y + kTooltipScale, colour);
        }
    }
}

int characterAdvance(const PixelFont& font, char32_t ch, const TextStyle& style) {
    return font.advance(ch) + (style.bold ? kTooltipScale : 0);
}

}  // namespace

TooltipLine layoutTooltipLine(std::string_view text, const PixelFont& font) {
    TooltipLine line;
    line.runs = parseFormatCodes(text);
    for (const StyledRun& run : line.runs) {
        line.obfuscated = line.obfuscated || run.style.obfuscated;
        for (char32_t ch : run.text) line.width += characterAdvance(font, ch, run.style);
    }
    return line;
}

std::vector<TooltipLine> wrapTooltipLine(const TooltipLine& line, int maxWidth, const PixelFont& font) {
    if (line.width <= maxWidth) return {line};
    // Every character with its style, then cut into rows.
    struct Character {
        char32_t ch;
        const TextStyle* style;
        int advance;
    };
    std::vector<Character> all;
    for (const StyledRun& run : line.runs) {
        for (char32_t ch : run.text) all.push_back({ch, &run.style, characterAdvance(font, ch, run.style)});
    }
    const auto rowOf = [&all](std::size_t from, std::size_t to) {
        TooltipLine row;
        for (std::size_t i = from; i < to; ++i) {
            if (row.runs.empty() || row.runs.back().style != *all[i].style) row.runs.push_back({{}, *all[i].style});
            row.runs.back().text.push_back(all[i].ch);
            row.width += all[i].advance;
            row.obfuscated = row.obfuscated || all[i].style->obfuscated;
        }
        return row;
    };
    std::vector<TooltipLine> rows;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = start;
        int width = 0;
        std::size_t lastSpace = 0;  // 0: none in this row after its first character
        // Greedy fill; the end == start test takes a first character even when it alone exceeds
        // maxWidth, so each pass moves forward.
        while (end < all.size() && (end == start || width + all[end].advance <= maxWidth)) {
            if (all[end].ch == U' ' && end > start) lastSpace = end;
            width += all[end].advance;
            ++end;
        }
        // With advances of 6 per letter and 8 for a space and maxWidth 20, "ab cd" fills up to the
        // space at 20 and stops at c, then breaks at the last space: rows "ab" and "cd", with the
        // space dropped.
        if (end < all.size() && all[end].ch == U' ') {
            rows.push_back(rowOf(start, end));  // the row ends just before a space
            start = end + 1;
        } else if (end < all.size() && lastSpace) {
            rows.push_back(rowOf(start, lastSpace));
            start = lastSpace + 1;
        } else {
            rows.push_back(rowOf(start, end));
            start = end;
        }
    }
    return rows;
}

TooltipGeometry tooltipGeometry(std::span<const TooltipLine> lines) {
    TooltipGeometry g;
    g.lineCount = static_cast<int>(lines.size());
    for (const TooltipLine& line : lines) g.textWidth = std::max(g.textWidth, line.width);
    return g;
}

void paintTooltip(PixelImage& image, std::span<const TooltipLine> lines, const TooltipGeometry& geometry,
                  const PixelFont& font, std::mt19937& random, std::uint32_t backdrop, int rowFrom, int rowTo) {
    rowFrom = std::max(rowFrom, 0);
    rowTo = std::min(rowTo, image.height);
    for (int y = rowFrom; y < rowTo; ++y) {
        std::uint32_t* row = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
        for (int x = 0; x < image.width; ++x) row[x] = panelPixel(geometry, x, y, backdrop);
    }
    Clip clip{image, rowFrom, rowTo};
    std::vector<Placed> placed;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const int top = geometry.lineTop(i);
        if (top >= rowTo) break;
        if (geometry.lineRowsEnd(i) <= rowFrom) continue;
        placed.clear();
        int x = geometry.textLeft();
        for (const StyledRun& run : lines[i].runs) {
            for (char32_t ch : run.text) {
                if (x >= image.width) break;  // the rest lies outside the image
                const int advance = characterAdvance(font, ch, run.style);
                char32_t shown = ch;
                if (run.style.obfuscated) {
                    // Candidates share the real character's unbolded advance, so the line's width
                    // and layout stay put; with no candidate the character is drawn as itself.
                    const std::span<const char32_t> same = font.charactersOfAdvance(font.advance(ch));
                    if (!same.empty()) shown = same[random() % same.size()];
                }
                placed.push_back({shown, x, advance, &run.style});
                x += advance;
            }
        }
        // Shadow first, so the text pass covers it where the two overlap.
        drawPass(clip, placed, font, top, true);
        drawPass(clip, placed, font, top, false);
    }
}

}  // namespace editor
