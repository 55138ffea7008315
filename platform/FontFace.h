#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Raster;

// A glyph as closed contours for the GL overlay, in units of the font height (1.0 = the
// cell height), origin on the baseline at the left edge of the character's cell, y up.
struct GlyphOutline {
    struct Point {
        float x, y;
    };
    std::vector<std::vector<Point>> contours; // each closed; the first point is not repeated
    float advance = 0;                        // 0.5 for a half-width character, 1.0 full-width
};

// The game's fixed-pitch Japanese face at one cell height, with a cache of rendered glyphs.
// The cell height is the full line (ascent + descent), like a font asked for by a positive
// height; a single-byte character advances exactly halfAdvance() pixels and a two-byte one
// exactly fullAdvance() = 2 * halfAdvance(), whatever the outlines say.
// Text is CP932 bytes; 0x5C shows as the yen sign, as on a Japanese system.
class FontFace {
public:
    // The face for a cell height and weight, shared while anyone holds it. Null for a height
    // below 1 or when no usable font file is found. family "" (or "MS Gothic" and its
    // Japanese name, which the game asks for) is the Japanese system face.
    static std::shared_ptr<FontFace> get(int pixelHeight, bool bold, std::string_view family = {});
    // The font file fontconfig gives for a family after the name mapping above; "" if none.
    static std::string findFile(std::string_view family);

    // Anti-aliased text instead of the crisp one-bit rendering (the default).
    static void setAntialias(bool on);
    static bool antialias();

    // The code point a character code is drawn as (0x5C as U+00A5); 0 for none.
    static char32_t glyphCodePoint(uint16_t code);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int height() const { return m_height; }
    bool bold() const { return m_bold; }
    int ascent() const { return m_ascent; } // the baseline lies this far below the cell top
    int descent() const { return m_height - m_ascent; }
    int halfAdvance() const { return m_half; }
    int fullAdvance() const { return 2 * m_half; }

    // Width in pixels of n bytes of text: every byte is one half-width column.
    int64_t measure(std::string_view text) const {
        return static_cast<int64_t>(text.size()) * m_half;
    }

    // Draws text with its cell's top-left corner at (x, y), transparent background. Bytes
    // that are no character draw nothing but still take their place.
    void draw(Raster& dst, int x, int y, std::string_view text, uint32_t rgb) const;
    void draw(Raster& dst, int x, int y, std::string_view text, uint32_t rgb, bool aa) const;

    // The outline of one character code; false (with the advance still set) when the code is
    // no character or the face has no glyph for it.
    bool outline(uint16_t code, GlyphOutline& out) const;

    struct Impl;

private:
    FontFace(int height, bool bold, std::unique_ptr<Impl> impl);

    int m_height;
    bool m_bold;
    int m_ascent = 0;
    int m_half = 0;
    std::unique_ptr<Impl> m_impl;
};
