#include "ui/PkGrph.h"

#include "platform/Raster.h"
#include "runtime/J_String.h"
#include "ui/DJFont.h"
#include "ui/Frame.h"
#include "ui/Graphics.h"
#include "ui/PkWnd2.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int F = 0x2000;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t BLUE = 0x0000FF;
constexpr uint32_t RED = 0xFF0000;

// Remembers every text the drawing object hands to the surface.
struct Recorder : Graphics {
    struct Line {
        std::string text;
        int x, y;
        bool operator==(const Line&) const = default;
    };
    std::vector<Line> lines;
    void drawString(const char* s, int x, int y) override { lines.push_back({s, x, y}); }
    using Graphics::drawString;
};

void PrintTo(const Recorder::Line& l, std::ostream* os) {
    *os << "(" << l.x << "," << l.y << " " << l.text.size() << " bytes)";
}

std::string bytes(const char* s) {
    return s;
} // a CP932 literal as it reaches the surface

TEST(PkGrphText, CountOfByteNeverSplitsADoubleByteCharacter) {
    struct Case {
        J_String s;
        int start, n, count;
    };
    const Case cases[] = {
        {"あいう", 0, 5, 2},
        {"あいう", 0, 6, 3},
        {"あいう", 2, 5, 1},
        {"あいう", 3, 5, 0},
        {"AあB", 0, 2, 1},
        {"AあB", 0, 3, 2},
        {"ｱｲｳえお", 0, 4, 3},
        {"ｱｲｳえお", 0, 5, 4},
        {"ABC", 0, 0, 0},
        {"ABC", 1, -3, 0},
        {"", 0, 10, 0},
        {J_String(std::vector<int8_t>{'A', 0, 'B'}), 0, 10, 1}, // the text ends at a zero byte
        {J_String(std::vector<int8_t>{'A', static_cast<int8_t>(0x82)}), 0, 2, 2}, // lone lead
    };
    for (const Case& c : cases)
        EXPECT_EQ(PkGrph::getCountOfByte(c.s, c.start, c.n), c.count)
            << c.s.getBytes().size() << " bytes from " << c.start << " in " << c.n;
}

TEST(PkGrphText, WrapsMixedHalfAndFullWidthText) {
    using L = Recorder::Line;
    struct Case {
        const char* text;
        int width, height; // pixels; a half-width column is 6
        std::vector<L> lines;
    };
    const Case cases[] = {
        // Five columns hold two kana; the third goes to the next line.
        {"あいう", 30, 65535, {{bytes("あい"), 10, 20}, {bytes("う"), 10, 32}}},
        {"AあBいC", 24, 65535, {{bytes("AあB"), 10, 20}, {bytes("いC"), 10, 32}}},
        {"ｱｲｳえお", 30, 65535, {{bytes("ｱｲｳえ"), 10, 20}, {bytes("お"), 10, 32}}},
        {"ABCD", 24, 0, {{"ABCD", 10, 20}}},        // fits: one line, whatever the height
        {"ABCDEFGH", 0, 0, {{"ABCDEFGH", 10, 20}}}, // no width: one line
        {"ABCDEFGH", 12, 25, {{"AB", 10, 20}, {"CD", 10, 32}}}, // the height ends it
        {"ABCDEFGH", 12, 5, {{"AB", 10, 20}}},                  // the first line is always drawn
        {"あい", 6, 65535, {}},                                 // not one character fits
        {"", 6, 65535, {}},
    };
    for (const Case& c : cases) {
        Recorder r;
        PkGrph g;
        g.m_g = &r;
        DJFont f;
        f.m_iSize = 12;
        g.setFont(f);
        g.drawStringML(c.text, 10, 20, c.width, c.height);
        EXPECT_EQ(r.lines, c.lines) << c.text << " in " << c.width << " x " << c.height;
    }
}

TEST(PkGrphText, ShadowOfDrawStringExLiesASixteenthOfTheFontBelowRight) {
    using L = Recorder::Line;
    struct Case {
        int size, bc;
        std::vector<L> lines;
    };
    const Case cases[] = {
        {32, 0x1000000, {{"AB", 12, 22}, {"AB", 10, 20}}},
        {12, 0x1FFFFFF, {{"AB", 11, 21}, {"AB", 10, 20}}}, // at least one pixel
        {32, 0x2000000, {{"AB", 12, 22}, {"AB", 10, 20}}}, // any flag above the colour
        {32, -1, {{"AB", 10, 20}}},
    };
    for (const Case& c : cases) {
        Recorder r;
        PkGrph g;
        g.m_g = &r;
        DJFont f;
        f.m_iSize = c.size;
        g.setFont(f);
        g.drawStringEx("AB", 10, 20, 65535, 65535, 0xFFFFFF, c.bc);
        EXPECT_EQ(r.lines, c.lines) << c.size << " " << c.bc;
    }
}

// A 120 x 200 surface, black, with the medium font of a 240 x 240 client (24 pixels).
class PkGrphDraw : public ::testing::Test {
protected:
    void SetUp() override {
        Frame::m_iSizeY = Frame::m_iSizeX = 240;
        font = DJFont::getFont(DJFont::STYLE_PLAIN | DJFont::SIZE_MEDIUM);
        ASSERT_EQ(font.getHeight(), 24);
        ASSERT_NE(font.m_hf, nullptr);
        surface._wm_size(120, 200);
        surface.lock();
        tug.m_g = &surface;
        tug.setFont(font);
        PkWnd2::reset();
        PkWnd2::_wm_size(120, 200, 24);
        PkWnd::setGrph(&tug);
    }
    void TearDown() override {
        PkWnd2::reset();
        PkWnd::setGrph(nullptr);
        Frame::m_iSizeY = Frame::m_iSizeX = 0;
    }
    uint32_t px(int x, int y) const { return surface.backBuffer().getPixel(x, y); }
    std::set<std::pair<int, int>> where(uint32_t rgb) const {
        std::set<std::pair<int, int>> out;
        const Raster& r = surface.backBuffer();
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                if (r.getPixel(x, y) == rgb) out.insert({x, y});
        return out;
    }
    void clear() { tug.setColor(0), tug.fillRect(0, 0, 200, 120); }
    // The white glyph pixels of text drawn alone at (x, y).
    std::set<std::pair<int, int>> glyphs(const J_String& s, int x, int y) {
        clear();
        tug.setColor(WHITE);
        tug.drawString(s, x, y);
        auto g = where(WHITE);
        clear();
        return g;
    }

    DJFont font;
    Graphics surface;
    PkGrph tug;
};

TEST_F(PkGrphDraw, BoxBehindTwoLettersAndAKanaIsFourHalfWidthsWide) {
    tug.drawStringEx("ABあ", 10, 20, 65535, 65535, 0xFFFFFF, 0xFF0000);
    // The box and the text cover exactly 2h x h.
    const auto red = where(RED), white = where(WHITE);
    EXPECT_FALSE(white.empty());
    EXPECT_EQ(red.size() + white.size(), 48u * 24u);
    for (const auto& p : red) {
        EXPECT_TRUE(p.first >= 10 && p.first < 58 && p.second >= 20 && p.second < 44);
    }
    EXPECT_EQ(px(10, 20), RED);
    EXPECT_EQ(px(57, 43), RED);

    // The same text as a window item: its box is as wide as the text.
    clear();
    const int n = PkWnd2::add(F + 12, F + 6, F + 24, F + 60);
    PkWnd2::addText(n, 0, 0, 0xFFFFFF, 0xFF0000, "ABあ");
    PkWnd2::put(n);
    EXPECT_EQ(where(RED).size() + where(WHITE).size(), 48u * 24u);
    EXPECT_EQ(px(12, 24), RED);
    EXPECT_EQ(px(59, 47), RED);
    EXPECT_EQ(px(60, 47), 0u);
}

TEST_F(PkGrphDraw, ShadowIsTheTextOnePixelDownAndRightInItsColour) {
    const auto text = glyphs("線A", 24, 24);
    ASSERT_FALSE(text.empty());

    // A blue window just as large as the text, a white item on a black shadow.
    const int n = PkWnd2::add(F + 12, F + 12, F + 12, F + 18, BLUE);
    ASSERT_EQ(PkWnd::m_iaV[n], 36);
    PkWnd2::addText(n, 0, 0, 0xFFFFFF, 0x1000000, "線A");
    PkWnd2::put(n);
    const auto inWindow = [](const std::set<std::pair<int, int>>& s) {
        std::set<std::pair<int, int>> out;
        for (const auto& p : s)
            if (p.first >= 24 && p.first < 60 && p.second >= 24 && p.second < 48) out.insert(p);
        return out;
    };
    std::set<std::pair<int, int>> shadow;
    for (const auto& [x, y] : text)
        for (const auto& [dx, dy] : {std::pair{1, 1}, {0, 1}, {1, 0}})
            if (!text.count({x + dx, y + dy})) shadow.insert({x + dx, y + dy});
    EXPECT_EQ(where(WHITE), text);
    EXPECT_EQ(inWindow(where(0)), inWindow(shadow));
    EXPECT_FALSE(inWindow(shadow).empty());

    // Without background: no box, no shadow, only the text on the window's colour.
    clear();
    PkWnd::setTextBC(n, 0, -1);
    PkWnd2::put(n);
    EXPECT_EQ(where(WHITE), text);
    EXPECT_EQ(where(BLUE).size(), 36u * 24u - text.size());
}

TEST_F(PkGrphDraw, UnderlinesBelowTheText) {
    // Foreground underline: row f - 2, x .. x + L - 1 (L = 4 columns of 12).
    const size_t text = glyphs("AB  ", 24, 24).size();
    const int n = PkWnd2::add(F + 12, F + 12, F + 24, F + 48);
    PkWnd2::addText(n, 0, 0, 0x2000000 | 0x00FF00, "AB  ");
    PkWnd2::put(n);
    for (int x = 24; x < 72; ++x)
        EXPECT_EQ(px(x, 24 + 22), 0x00FF00u) << x;
    EXPECT_EQ(px(23, 46), 0u);
    EXPECT_EQ(px(72, 46), 0u);
    EXPECT_EQ(where(0x00FF00).size(), text + 48u);

    // Background line: row f - 1, x + 1 .. x + L, besides the box.
    clear();
    PkWnd::setTextFC(n, 0, 0xFFFFFF);
    PkWnd::setTextBC(n, 0, 0x2000000 | 0xFF0000);
    PkWnd::setString(n, 0, "    ");
    PkWnd2::put(n);
    EXPECT_EQ(where(RED).size(), 48u * 24u + 1u);
    EXPECT_EQ(px(72, 47), RED);
    EXPECT_EQ(px(72, 46), 0u);
}

TEST_F(PkGrphDraw, BottomQuarterFillAndFrameWithOpenCorners) {
    // 40 high and 48 wide at (24, 24).
    const int n = PkWnd2::add(F + 12, F + 12, 160, F + 24, 0x4000000 | 0x00FF00);
    ASSERT_EQ(PkWnd::m_iaW[n], 40);
    PkWnd2::put(n);
    EXPECT_EQ(where(0x00FF00).size(), 48u * 10u);
    EXPECT_EQ(px(24, 54), 0x00FF00u);
    EXPECT_EQ(px(24, 53), 0u);
    EXPECT_EQ(px(71, 63), 0x00FF00u);

    clear();
    PkWnd::m_iaC[n] = -1;
    PkWnd2::setFrame(n, 0xFFFFFF);
    PkWnd2::put(n);
    const int x = 24, y = 24, w = 48, h = 40;
    std::set<std::pair<int, int>> frame;
    for (int i = x + 2; i <= x + w - 3; ++i)
        frame.insert({i, y + 1}), frame.insert({i, y + h - 2});
    for (int j = y + 2; j <= y + h - 3; ++j)
        frame.insert({x + 1, j}), frame.insert({x + w - 2, j});
    EXPECT_EQ(where(WHITE), frame);
}

TEST_F(PkGrphDraw, ThickLinesAndPolygonsFromYxPairs) {
    tug.setColor(WHITE);
    tug.drawLineD(10, 50, 60, 50, 6);
    EXPECT_EQ(px(30, 50), WHITE);
    EXPECT_EQ(px(30, 48), WHITE);
    EXPECT_EQ(px(30, 58), 0u);
    const size_t band = where(WHITE).size();
    tug.drawLineD(100, 100, 100, 100, 6); // a point: nothing
    EXPECT_EQ(where(WHITE).size(), band);

    // A flat triangle, y first: (0, 100), (0, 140), (10, 100).
    clear();
    tug.setColor(RED);
    tug.fillPolygon({0, 100, 0, 140, 10, 100});
    EXPECT_EQ(px(120, 2), RED);
    EXPECT_EQ(px(102, 8), RED);
    EXPECT_EQ(px(102, 20), 0u);
    tug.fillPolygon({});

    tug.setPixel(3, 4, 0x123456);
    EXPECT_EQ(px(3, 4), 0x123456u);
}

} // namespace
