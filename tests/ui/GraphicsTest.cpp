#include "ui/Graphics.h"

#include "platform/FontFace.h"
#include "platform/PresentTarget.h"
#include "platform/Raster.h"
#include "runtime/J_String.h"
#include "ui/DJFont.h"
#include "ui/Frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>; // (x, y)

Pixels inked(const Raster& r) {
    Pixels p;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            if (r.getPixel(x, y) != 0) p.insert({x, y});
    return p;
}

Pixels box(int x0, int y0, int x1, int y1) { // inclusive corners
    Pixels p;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            p.insert({x, y});
    return p;
}

Pixels minus(Pixels a, const Pixels& b) {
    for (const auto& p : b)
        a.erase(p);
    return a;
}

struct Capture : PresentTarget {
    std::vector<uint32_t> last;
    int w = 0, h = 0, frames = 0;
    void present(const uint32_t* pixels, int width, int height, int stride) override {
        last.clear();
        for (int y = 0; y < height; ++y)
            last.insert(last.end(), pixels + y * stride, pixels + y * stride + width);
        w = width;
        h = height;
        ++frames;
    }
};

// A locked 40 x 30 surface drawing white.
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g._wm_size(30, 40);
        g.lock();
        g.setColor(Graphics::getColorOfRGB(255, 255, 255));
    }
    void TearDown() override { Frame::m_iSizeX = Frame::m_iSizeY = 0; }
    Pixels ink() const { return inked(g.backBuffer()); }
    // Back to black, drawing white again.
    void blank() {
        g.setColor(0);
        g.fillRect(0, 0, g.m_iSizeX, g.m_iSizeY);
        g.setColor(0xFFFFFF);
    }

    Graphics g;
};

} // namespace

TEST_F(GraphicsTest, RectanglesCoverLeftTopButNotRightBottom) {
    g.drawRect(10, 10, 5, 5);
    EXPECT_EQ(ink(), minus(box(10, 10, 14, 14), box(11, 11, 13, 13)));

    struct Case {
        int x, y, w, h;
        Pixels fill;
    };
    const std::vector<Case> cases = {
        {10, 10, 5, 5, box(10, 10, 14, 14)},
        {3, 4, 1, 1, {{3, 4}}},
        {36, 27, 10, 10, box(36, 27, 39, 29)},
        {-5, -5, 7, 6, box(0, 0, 1, 0)},
        {5, 5, 0, 4, {}},
        {5, 5, -4, 4, {}},
    };
    for (const Case& c : cases) {
        blank();
        g.fillRect(c.x, c.y, c.w, c.h);
        EXPECT_EQ(ink(), c.fill) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

TEST_F(GraphicsTest, LinesPaintBothEndPoints) {
    struct Case {
        int x1, y1, x2, y2;
        Pixels want;
    };
    const std::vector<Case> cases = {
        {2, 3, 6, 3, box(2, 3, 6, 3)}, // horizontal
        {6, 3, 2, 3, box(2, 3, 6, 3)},
        {4, 1, 4, 5, box(4, 1, 4, 5)},                                  // vertical
        {1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},                 // diagonal
        {5, 0, 2, 3, {{5, 0}, {4, 1}, {3, 2}, {2, 3}}},                 // the other diagonal
        {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}}, // steep
        {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}}, // shallow
        {7, 7, 7, 7, {}}, // there and back to the same point paints nothing
    };
    for (const Case& c : cases) {
        blank();
        g.drawLine(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(ink(), c.want) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
}

TEST_F(GraphicsTest, WideLinesAndPolylines) {
    g.drawLine(10, 10, 20, 10, 3);
    EXPECT_EQ(ink(), box(9, 9, 21, 11));

    blank();
    const int xs[] = {1, 5, 5}, ys[] = {1, 1, 4};
    g.drawPolyline(xs, ys, 3);
    // Each segment leaves out its end; the next one starts there; the last point stays out.
    EXPECT_EQ(ink(), (Pixels{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {5, 3}}));

    // Only 16 points are used.
    std::vector<int> px, py;
    for (int i = 0; i < 18; ++i) {
        px.push_back(i * 2);
        py.push_back(20);
    }
    g.drawPolyline(px.data(), py.data(), 18);
    EXPECT_EQ(g.backBuffer().getPixel(29, 20), 0xFFFFFFu);
    EXPECT_EQ(g.backBuffer().getPixel(30, 20), 0u);
}

TEST_F(GraphicsTest, PolygonsFillAlternatelyWithoutRightAndBottomEdges) {
    const int sx[] = {5, 10, 10, 5}, sy[] = {5, 5, 10, 10};
    g.fillPolygon(sx, sy, 4);
    EXPECT_EQ(ink(), box(5, 5, 9, 9));

    blank();
    const int xs[] = {20, 31, 2, 38, 9}, ys[] = {1, 28, 11, 11, 28}; // pentagram
    g.fillPolygon(xs, ys, 5);
    EXPECT_EQ(g.backBuffer().getPixel(20, 16), 0u); // centre, inside twice
    EXPECT_NE(g.backBuffer().getPixel(20, 5), 0u);  // a tip
    EXPECT_NE(g.backBuffer().getPixel(6, 12), 0u);

    // A 17th point is ignored: the polygon closes at the 16th.
    blank();
    std::vector<int> px(17, 0), py(17, 0);
    for (int i = 0; i < 16; ++i) {
        px[i] = i < 8 ? 2 + i : 10;
        py[i] = i < 8 ? 2 : 2 + (i - 7);
    }
    px[16] = 39;
    py[16] = 29;
    g.fillPolygon(px.data(), py.data(), 17);
    EXPECT_EQ(g.backBuffer().getPixel(30, 25), 0u);
    EXPECT_NE(g.backBuffer().getPixel(9, 3), 0u);
}

TEST_F(GraphicsTest, ColoursAreWindowsColourValues) {
    EXPECT_EQ(Graphics::getColorOfRGB(0x12, 0x34, 0x56), 0x563412);
    EXPECT_EQ(Graphics::getColorOfRGB(0x112, -1, 0x100), 0x00FF12);
    g.setColor(Graphics::getColorOfRGB(255, 0, 0));
    g.fillRect(0, 0, 1, 1);
    g.setPixel(1, 0);
    g.setPixel(2, 0, Graphics::getColorOfRGB(0, 0, 255));
    EXPECT_EQ(g.backBuffer().getPixel(0, 0), 0xFF0000u);
    EXPECT_EQ(g.backBuffer().getPixel(1, 0), 0xFF0000u);
    EXPECT_EQ(g.backBuffer().getPixel(2, 0), 0x0000FFu);
}

TEST_F(GraphicsTest, EverythingClipsToTheSurface) {
    g.drawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    g.drawLine(-100, 5, 100, 5, 9);
    g.drawRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    g.fillRect(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    g.setPixel(-1, 0);
    g.setPixel(40, 29);
    const int xs[] = {INT_MIN, INT_MAX, 0}, ys[] = {INT_MIN, 0, INT_MAX};
    g.fillPolygon(xs, ys, 3);
    g.drawPolyline(xs, ys, 3);
    g.drawString("\x89\x77\x89\x77\x89\x77", INT_MAX - 5, INT_MIN + 5);
    g.drawString("\x89\x77\x89\x77\x89\x77", -15, 25);
    EXPECT_EQ(g.backBuffer().width(), 40);
    EXPECT_EQ(g.backBuffer().getPixel(0, 5), 0xFFFFFFu);
}

TEST_F(GraphicsTest, TextSitsAtItsTopLeftCornerInFixedCells) {
    Frame::m_iSizeY = 432;
    Frame::m_iSizeX = 768;
    g.setFont(DJFont::getFont(DJFont::SIZE_SMALL)); // 28
    ASSERT_NE(g.m_font.m_hf, nullptr);
    const FontFace& f = *g.m_font.m_hf;
    EXPECT_EQ(f.fullAdvance(), 28);
    EXPECT_EQ(f.halfAdvance() * 2, f.fullAdvance());

    g._wm_size(60, 120);
    g.lock();
    g.drawString("駅", 10, 20);
    Pixels k = ink();
    ASSERT_FALSE(k.empty());
    for (const auto& [x, y] : k) {
        EXPECT_TRUE(x >= 10 && x < 10 + 28 && y >= 20 && y < 20 + 28) << x << "," << y;
    }
    // The same glyph one full cell on, after a half-width pair, lands exactly 28 further.
    blank();
    g.drawString("AB駅", 10, 20);
    Pixels second;
    for (const auto& [x, y] : ink())
        if (x >= 10 + 28) second.insert({x - 28, y});
    EXPECT_EQ(second, k);

    // A J_String draws its bytes the same way; an empty one draws nothing.
    const Raster before = g.backBuffer();
    blank();
    g.drawString(J_String("AB駅"), 10, 20);
    EXPECT_TRUE(std::equal(before.pixels(), before.pixels() + 120 * 60, g.backBuffer().pixels()));
    blank();
    g.drawString(J_String(""), 10, 20);
    g.drawString(static_cast<const char*>(nullptr), 10, 20);
    EXPECT_TRUE(ink().empty());
}

TEST(DJFontTest, SizesFollowTheClientArea) {
    Frame::m_iSizeY = 432;
    Frame::m_iSizeX = 768;
    const DJFont m = DJFont::getFont(DJFont::STYLE_PLAIN | DJFont::SIZE_MEDIUM);
    const DJFont s = DJFont::getFont(DJFont::STYLE_BOLD | DJFont::SIZE_SMALL);
    const DJFont t = DJFont::getFont(DJFont::STYLE_PLAIN | DJFont::SIZE_TINY);
    EXPECT_EQ(m.getHeight(), 42);
    EXPECT_EQ(s.getHeight(), 28);
    EXPECT_EQ(t.getHeight(), 20);
    EXPECT_EQ(t.getAscent(), 0);
    ASSERT_TRUE(m.m_hf && s.m_hf && t.m_hf);
    EXPECT_EQ(m.m_hf->height(), 42);
    EXPECT_FALSE(m.m_hf->bold());
    EXPECT_FALSE(s.m_hf->bold());    // the style bits are not used
    EXPECT_EQ(t.m_hf->height(), 18); // sizes 14 .. 23 are made 2 lower and bold
    EXPECT_TRUE(t.m_hf->bold());
    EXPECT_EQ(DJFont::getFont(0).getHeight(), 20); // any other size code is tiny

    struct Case {
        int h, w, type, wi, he, size, faceHeight;
    };
    const std::vector<Case> cases = {
        {432, 768, DJFont::SIZE_MEDIUM, 16, 9, 76, 76}, // s = min(432 * 16 / 9, 768) = 768
        {432, 768, DJFont::SIZE_MEDIUM, 4, 3, 56, 56},  // s = 576
        {432, 768, DJFont::SIZE_SMALL, 1, 1, 28, 28},   // s = 432
        {600, 300, DJFont::SIZE_TINY, 1, 1, 14, 12},    // s = 300: 14 is made 12, bold
        {480, 640, DJFont::SIZE_TINY, 1, 1, 24, 24},    // 24 stays plain
        {432, 768, DJFont::SIZE_SMALL, 3, 0, 28, 28},   // no reference height: the client's
    };
    for (const Case& c : cases) {
        Frame::m_iSizeY = c.h;
        Frame::m_iSizeX = c.w;
        const DJFont f = DJFont::getFont(c.type, c.wi, c.he);
        EXPECT_EQ(f.getHeight(), c.size) << c.wi << "/" << c.he;
        ASSERT_NE(f.m_hf, nullptr);
        EXPECT_EQ(f.m_hf->height(), c.faceHeight);
    }

    // Before the first size message fonts have size 0 and draw nothing.
    Frame::m_iSizeY = Frame::m_iSizeX = 0;
    const DJFont none = DJFont::getFont(DJFont::SIZE_MEDIUM);
    EXPECT_EQ(none.getHeight(), 0);
    EXPECT_EQ(none.m_hf, nullptr);
    Graphics g;
    g._wm_size(10, 10);
    g.lock();
    g.setFont(none);
    g.setColor(0xFFFFFF);
    g.drawString("ABC", 0, 0);
    EXPECT_TRUE(inked(g.backBuffer()).empty());
}

TEST(GraphicsBufferTest, BackBufferPersistsAndResizeRecreatesIt) {
    Capture screen;
    Graphics g;
    g.m_hDCO = &screen;
    g._wm_size(20, 30);
    EXPECT_EQ(g.backBuffer().width(), 0); // made by the first lock
    g.setColor(0xFFFFFF);
    g.fillRect(0, 0, 5, 5); // not locked: nowhere to draw
    g.lock();
    EXPECT_EQ(g.backBuffer().width(), 30);
    EXPECT_EQ(g.backBuffer().height(), 20);
    EXPECT_TRUE(inked(g.backBuffer()).empty()); // a new buffer starts black
    g.fillRect(2, 3, 4, 5);
    g.unlock(true);
    ASSERT_EQ(screen.frames, 1);
    EXPECT_EQ(screen.w, 30);
    EXPECT_EQ(screen.h, 20);
    EXPECT_EQ(screen.last[3 * 30 + 2], 0xFFFFFFu);

    // The next paint finds the picture as the last one left it and draws only over it.
    g.fillRect(10, 10, 2, 2); // between paints: dropped
    g.lock();
    g.drawLine(20, 0, 20, 19);
    g.unlock(false);
    ASSERT_EQ(screen.frames, 2);
    EXPECT_EQ(screen.last[3 * 30 + 2], 0xFFFFFFu);
    EXPECT_EQ(screen.last[0 * 30 + 20], 0xFFFFFFu);
    EXPECT_EQ(screen.last[10 * 30 + 10], 0u);

    // A new size drops the buffer; the next lock makes a black one of the new size.
    g._wm_size(12, 16);
    EXPECT_EQ(g.backBuffer().width(), 0);
    g.fillRect(0, 0, 16, 12);
    g.lock();
    EXPECT_EQ(g.backBuffer().width(), 16);
    EXPECT_EQ(g.backBuffer().height(), 12);
    EXPECT_TRUE(inked(g.backBuffer()).empty());
    g.unlock(true);
    EXPECT_EQ(screen.w, 16);
    EXPECT_EQ(screen.h, 12);

    // Resized while locked: drawing stops until the next lock.
    g.lock();
    g._wm_size(8, 8);
    g.fillRect(0, 0, 8, 8);
    g.lock();
    EXPECT_TRUE(inked(g.backBuffer()).empty());
}
