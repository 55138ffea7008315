/*
 * Checks text drawing and CP932 conversion by properties of the results, with no stored reference
 * pictures. Japanese literals pass through cp932() because draw and measure take CP932 bytes; the
 * drawn ink is then read back from a Raster as a bounding box or compared pixel by pixel with a
 * second drawing. Antialiasing is one switch for the whole process and is expected to be off, so a
 * test that turns it on has to turn it off again.
 */
#include "platform/Cp932.h"
#include "platform/FontFace.h"
#include "platform/Raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kInk = 0xFFFFFF;

struct Ink {
    // The box starts inside out so that the first lit pixel sets all four sides. A picture without
    // ink keeps it that way and would pass a "stays within the cell" check, which is why the
    // pixels are counted too.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30); // inclusive box
    int count = 0;
};

Ink inkOf(const Raster& r) {
    Ink k;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            if (r.getPixel(x, y) != 0) {
                ++k.count;
                k.x0 = std::min(k.x0, x);
                k.x1 = std::max(k.x1, x);
                k.y0 = std::min(k.y0, y);
                k.y1 = std::max(k.y1, y);
            }
    return k;
}

bool samePixels(const Raster& a, const Raster& b) {
    // The sizes are compared first because std::equal reads as many pixels from b as a holds.
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.pixels(), a.pixels() + a.width() * a.height(), b.pixels());
}

std::string cp932(const char* utf8) {
    std::string out;
    // A failed conversion marks the test as failed but does not stop it.
    EXPECT_TRUE(Cp932::fromUtf8(utf8, out)) << utf8;
    return out;
}

} // namespace

TEST(FontTest, GameFaceNamesFindTheJapaneseFace) {
    // The empty name gives the default file, which the ASCII, full-width UTF-8 and CP932 spellings
    // below must all resolve to.
    const std::string file = FontFace::findFile("");
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(FontFace::findFile("MS Gothic"), file);
    EXPECT_EQ(FontFace::findFile("ＭＳ ゴシック"), file);
    EXPECT_EQ(FontFace::findFile("\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E"),
              file); // CP932
    EXPECT_EQ(FontFace::findFile("IPAGothic"), file);
    ASSERT_NE(FontFace::get(20, false), nullptr);
    EXPECT_EQ(FontFace::get(0, false), nullptr);
    EXPECT_EQ(FontFace::get(-3, true), nullptr);
    EXPECT_EQ(FontFace::get(20, false), FontFace::get(20, false)); // shared
}

TEST(FontTest, AdvancesAreExactCellsAtEverySize) {
    const std::string half = "A", full = cp932("駅"), kana = cp932("ｱ");
    for (int h = 6; h <= 64; ++h) {
        for (bool bold : {false, true}) {
            auto f = FontFace::get(h, bold);
            ASSERT_NE(f, nullptr);
            // Integer division: height 7 gives a half cell of 3 and a full cell of 6, one pixel
            // narrower than the height.
            EXPECT_EQ(f->halfAdvance(), h / 2);
            EXPECT_EQ(f->fullAdvance(), 2 * f->halfAdvance());
            EXPECT_EQ(f->ascent() + f->descent(), h);
            // Two full-width and two half-width characters make 2 + 2 + 1 + 1 = 6 half cells, 60
            // pixels at height 20.
            EXPECT_EQ(f->measure(cp932("駅前ｱA")), 6 * f->halfAdvance());
            // Drawing a string equals drawing its characters one cell after the other.
            Raster whole(4 * h + 8, h + 8), parts(4 * h + 8, h + 8);
            // Six half cells are at most 3h pixels, so from x = 2 the text fits the width of 4h +
            // 8 and clipping cannot hide a difference.
            const std::string s = full + half + kana + full;
            f->draw(whole, 2, 2, s, kInk);
            int x = 2;
            for (const std::string& c : {full, half, kana, full}) {
                f->draw(parts, x, 2, c, kInk);
                x += static_cast<int>(f->measure(c));
            }
            EXPECT_TRUE(samePixels(whole, parts)) << h << (bold ? " bold" : "");
        }
    }
}

TEST(FontTest, GlyphsSitInTheirCells) {
    for (int h : {12, 16, 18, 20, 28, 42}) {
        auto f = FontFace::get(h, false);
        // The cell starts at (h, h) in a picture three times its height, so ink leaving it on any
        // side shows up instead of being clipped.
        Raster r(3 * h, 3 * h);
        f->draw(r, h, h, cp932("駅"), kInk);
        const Ink k = inkOf(r);
        EXPECT_GT(k.count, h) << h;
        EXPECT_GE(k.x0, h);
        EXPECT_LT(k.x1, h + f->fullAdvance());
        EXPECT_GE(k.y0, h);
        EXPECT_LT(k.y1, h + f->height());

        r.clear(0);
        f->draw(r, h, h, "Ag", kInk);
        const Ink a = inkOf(r);
        EXPECT_GE(a.x0, h);
        // Two half-width letters fill exactly one full cell.
        EXPECT_LT(a.x1, h + f->fullAdvance());
        EXPECT_LT(a.y1, h + f->height()); // the descender stays inside the cell
        // Row h + ascent - 1 is the last one above the baseline, so the tail of the g must reach
        // below it.
        EXPECT_GT(a.y1, h + f->ascent() - 1);
    }
}

TEST(FontTest, BackslashByteShowsTheYenSign) {
    // The yen sign is a matter of display only: Cp932 still converts 0x5C to a backslash.
    EXPECT_EQ(FontFace::glyphCodePoint(0x5C), U'\u00A5');
    EXPECT_EQ(FontFace::glyphCodePoint('~'), U'~');
    auto f = FontFace::get(20, false);
    Raster r(40, 40);
    f->draw(r, 10, 10, "\\", kInk);
    const Ink k = inkOf(r);
    EXPECT_GE(k.x0, 10);
    EXPECT_LT(k.x1, 10 + f->halfAdvance()); // narrowed into the half-width cell
    // A yen sign has both arms at its top and a crossbar; a backslash has neither.
    bool topLeft = false, topRight = false;
    // Splits the top row: for a box from 10 to 18 the middle is 14, so 10 to 13 count as left and
    // 14 to 18 as right.
    const int mid = (k.x0 + k.x1) / 2;
    for (int x = k.x0; x <= k.x1; ++x)
        if (r.getPixel(x, k.y0) != 0) (x < mid ? topLeft : topRight) = true;
    EXPECT_TRUE(topLeft && topRight);
    int longestRun = 0;
    for (int y = k.y0; y <= k.y1; ++y) {
        int run = 0;
        for (int x = k.x0; x <= k.x1; ++x) {
            run = r.getPixel(x, y) ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
    }
    // The box is x1 - x0 + 1 pixels wide, so the crossbar may fall short by one.
    EXPECT_GE(longestRun, k.x1 - k.x0); // nearly the full width
}

TEST(FontTest, BytesThatAreNoCharacterDrawNothingButAdvance) {
    auto f = FontFace::get(20, false);
    Raster a(120, 30), b(120, 30);
    // The literal is split because a hex escape would swallow the following A, B, C or D as
    // another digit. Each bad byte must advance like one space; the last is a lead byte without
    // its trail.
    f->draw(a, 0, 0,
            std::string("\x80"
                        "A\xA0"
                        "B\xFD"
                        "C\x01"
                        "D\x81",
                        9),
            kInk);
    f->draw(b, 0, 0, std::string(" A B C D ", 9), kInk);
    EXPECT_TRUE(samePixels(a, b));
    // A lead byte with an unassigned trail byte is one empty full-width character.
    a.clear(0);
    b.clear(0);
    f->draw(a, 0, 0, "\x85\x40X", kInk);
    f->draw(b, 0, 0, "  X", kInk);
    EXPECT_TRUE(samePixels(a, b));
}

TEST(FontTest, DrawingClipsAtTheEdgesAndFarAway) {
    auto f = FontFace::get(20, true);
    const std::string s = cp932("線都計画ABC");
    Raster r(30, 15);
    // These draws only have to return: positions near the int limits must neither overflow nor
    // write outside the picture. An even x also turns on blending through the last argument.
    for (auto [x, y] : {std::pair{-10, -8},
                        {20, 8},
                        {-2147483647, 0},
                        {2147483647, 0},
                        {0, -2147483647},
                        {0, 2147483647},
                        {-100, 5}})
        f->draw(r, x, y, s, kInk, x % 2 == 0);
    // Partly outside: the visible part equals the same text drawn whole and cut out.
    Raster big(200, 100), cut(30, 15), part(30, 15);
    f->draw(big, 40, 40, s, kInk);
    // The window starts 10 right of and 7 below the text origin at (40, 40), which matches drawing
    // at (-10, -7).
    cut.blit(big, 50, 47, 30, 15, 0, 0);
    f->draw(part, -10, -7, s, kInk);
    EXPECT_TRUE(samePixels(cut, part));
}

TEST(FontTest, AntialiasingIsAGlobalSwitch) {
    auto f = FontFace::get(20, false);
    const std::string s = cp932("駅");
    // Draws without the blending argument, so the global switch decides, and counts pixels that
    // are neither background nor full ink. The switch is reset on each call to keep it from
    // leaking into other tests.
    auto greys = [&](bool aa) {
        Raster r(30, 30);
        if (aa) FontFace::setAntialias(true);
        f->draw(r, 2, 2, s, kInk);
        FontFace::setAntialias(false);
        int n = 0;
        for (int i = 0; i < 30 * 30; ++i)
            n += r.pixels()[i] != 0 && r.pixels()[i] != kInk;
        return n;
    };
    EXPECT_FALSE(FontFace::antialias());
    EXPECT_EQ(greys(false), 0);
    EXPECT_GT(greys(true), 10);
    // Blending mixes the text colour into what lies beneath.
    Raster r(30, 30);
    r.clear(0x0000FF);
    // The explicit argument asks for blending although the global switch is off again.
    f->draw(r, 2, 2, s, 0xFF0000, true);
    bool mixed = false;
    for (int i = 0; i < 30 * 30; ++i) {
        const uint32_t p = r.pixels()[i];
        // Partial cover leaves some red and some blue: 0x80007F, with red 128 and blue 127, would
        // count.
        mixed = mixed || ((p >> 16) > 0 && (p >> 16) < 255 && (p & 0xFF) > 0);
    }
    EXPECT_TRUE(mixed);
}

TEST(FontTest, BoldIsHeavierButKeepsTheCells) {
    auto plain = FontFace::get(18, false), bold = FontFace::get(18, true);
    Raster a(60, 30), b(60, 30);
    plain->draw(a, 0, 0, cp932("線都"), kInk);
    bold->draw(b, 0, 0, cp932("線都"), kInk);
    // At least a quarter more ink: 400 plain pixels require more than 500 bold ones.
    EXPECT_GT(inkOf(b).count, inkOf(a).count * 5 / 4);
    EXPECT_EQ(bold->fullAdvance(), plain->fullAdvance());
    EXPECT_LE(inkOf(b).y1, 17);
}

TEST(FontTest, OutlinesAreNormalisedToTheFontHeight) {
    auto f = FontFace::get(20, false);
    GlyphOutline g;
    // The code is the CP932 byte pair 89 77, not a Unicode value. Lengths are in units of the font
    // height, so a full cell is 1.0 wide and a half cell 0.5.
    ASSERT_TRUE(f->outline(0x8977, g)); // 駅
    EXPECT_EQ(g.advance, 1.0f);
    ASSERT_FALSE(g.contours.empty());
    // y is 0 on the baseline and grows upwards. The slack of 0.02 is 0.4 pixels at height 20.
    const float descent = static_cast<float>(f->descent()) / f->height() + 0.02f;
    const float ascent = static_cast<float>(f->ascent()) / f->height() + 0.02f;
    size_t points = 0;
    for (const auto& c : g.contours) {
        ASSERT_GE(c.size(), 3u);
        // Contours close implicitly: the last point does not repeat the first, so whoever draws
        // them must add the closing side.
        EXPECT_FALSE(c.front().x == c.back().x && c.front().y == c.back().y);
        for (const auto& p : c) {
            EXPECT_GE(p.x, 0.0f);
            EXPECT_LE(p.x, 1.0f);
            EXPECT_GE(p.y, -descent);
            EXPECT_LE(p.y, ascent);
        }
        points += c.size();
    }
    EXPECT_GT(points, 40u);

    // The letter O is round: flattened curves give many points, all within the half cell.
    ASSERT_TRUE(f->outline('O', g));
    EXPECT_EQ(g.advance, 0.5f);
    ASSERT_EQ(g.contours.size(), 2u);
    for (const auto& c : g.contours) {
        EXPECT_GT(c.size(), 16u);
        for (const auto& p : c)
            EXPECT_TRUE(p.x > 0 && p.x < 0.5f) << p.x;
    }
    ASSERT_TRUE(f->outline(0x5C, g)); // the yen sign, narrowed into its cell
    for (const auto& c : g.contours)
        for (const auto& p : c)
            EXPECT_TRUE(p.x >= 0 && p.x <= 0.5f) << p.x;

    // A space succeeds with no contours, and those left in g by the yen sign must be gone.
    EXPECT_TRUE(f->outline(' ', g));
    EXPECT_TRUE(g.contours.empty());
    // Even on failure the advance is set, half a cell for a single byte and a full one for a byte
    // pair, so layout can go on.
    EXPECT_FALSE(f->outline(0x80, g));
    EXPECT_EQ(g.advance, 0.5f);
    EXPECT_FALSE(f->outline(0x8540, g));
    EXPECT_EQ(g.advance, 1.0f);
}

TEST(Cp932Test, ConvertsWithTheWindowsTable) {
    std::u32string u;
    // 0x5C and 0x7E are ASCII, 81 60 the full-width tilde: where CP932 and SHIFT_JIS differ.
    EXPECT_TRUE(Cp932::toUtf32("\\~\x81\x60\x89\x77\xB1", u));
    // Seven bytes give five characters: two single bytes, the pairs 81 60 and 89 77, and the
    // half-width kana B1.
    EXPECT_EQ(u, U"\\~\uFF5E\u99C5\uFF71");
    EXPECT_EQ(Cp932::toUtf8("\x90\xFC\x93\x73\x8C\x76\x89\xE6"), "線都計画");
    EXPECT_EQ(Cp932::codeToUnicode(0x8977), U'\u99C5');
    EXPECT_EQ(Cp932::codeToUnicode(0xB1), U'\uFF71');
    EXPECT_EQ(Cp932::codeToUnicode('A'), U'A');
    EXPECT_EQ(Cp932::codeToUnicode(0x80), 0u);
    EXPECT_EQ(Cp932::codeToUnicode(0x81), 0u); // a lead byte alone
    // 0x41 is no lead byte, so the pair has no character although both bytes are valid alone.
    EXPECT_EQ(Cp932::codeToUnicode(0x4142), 0u);
    EXPECT_EQ(Cp932::codeToUnicode(0x8540), 0u);

    // Unreadable bytes become U+FFFD and say so; a lead byte takes its trail with it.
    EXPECT_FALSE(Cp932::toUtf32("A\x80"
                                "B\x85\x40"
                                "C\x81",
                                u));
    // A false return still delivers the readable text, whereas a failing fromUtf8 empties its
    // output.
    EXPECT_EQ(u, U"A\uFFFDB\uFFFDC\uFFFD");
    std::string s;
    EXPECT_FALSE(Cp932::toUtf8("x\xFFy", s));
    EXPECT_EQ(s, "x\uFFFDy");
}

TEST(Cp932Test, RefusesWhatHasNoCp932Form) {
    std::string out;
    size_t bad = 99;
    EXPECT_TRUE(Cp932::fromUtf8("駅～\\", out, &bad));
    EXPECT_EQ(out, "\x89\x77\x81\x60\\");
    EXPECT_FALSE(Cp932::fromUtf8("駅😀前", out, &bad));
    // The position counts UTF-8 bytes: the first character takes three, so the emoji starts at 3.
    EXPECT_EQ(bad, 3u);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(Cp932::fromUtf8("ab\xC3", out, &bad)); // cut UTF-8
    EXPECT_EQ(bad, 2u);
    EXPECT_FALSE(Cp932::fromUtf8("한", out)); // Hangul has no CP932 form

    // Counts dropped characters, not bytes: the four-byte emoji, the Hangul syllable and the stray
    // FF make 3.
    EXPECT_EQ(Cp932::fromUtf8Dropping("駅😀前한A\xFF"
                                      "B",
                                      out),
              3);
    EXPECT_EQ(out, "\x89\x77\x91\x4F"
                   "AB");
    EXPECT_EQ(Cp932::fromUtf8Dropping("\xE3"
                                      "A",
                                      out),
              1); // a cut sequence drops only itself
    EXPECT_EQ(out, "A");
}
