#include "platform/Raster.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>; // (x, y)

constexpr uint32_t kInk = 0xFFFFFF;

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

// Tiny deterministic generator for the clipping comparisons.
struct Lcg {
    uint32_t s = 12345;
    int next(int lo, int hi) {
        s = s * 1664525u + 1013904223u;
        return lo + static_cast<int>((s >> 8) % static_cast<uint32_t>(hi - lo + 1));
    }
};

} // namespace

TEST(RasterTest, FillRectCoversLeftTopButNotRightBottom) {
    struct Case {
        int x, y, w, h;
        Pixels want;
    };
    const std::vector<Case> cases = {
        {2, 3, 4, 2, box(2, 3, 5, 4)},
        {0, 0, 1, 1, {{0, 0}}},
        {-3, -3, 5, 5, box(0, 0, 1, 1)},       // clipped at the top-left
        {14, 10, 10, 10, box(14, 10, 15, 11)}, // clipped at the bottom-right
        {2, 2, 0, 5, {}},
        {2, 2, -3, 5, {}}, // negative sizes draw nothing
        {2, 2, 5, -1, {}},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, {}}, // ends at -1, -1
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, {}},
        {-10, -5, INT_MAX, INT_MAX, box(0, 0, 15, 11)},
    };
    for (const Case& c : cases) {
        Raster r(16, 12);
        r.fillRect(c.x, c.y, c.w, c.h, kInk);
        EXPECT_EQ(inked(r), c.want) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

TEST(RasterTest, FrameRectIsTheBorderOfTheFilledArea) {
    Raster r(20, 20);
    r.frameRect(10, 10, 5, 5, kInk);
    Pixels want = box(10, 10, 14, 14);
    for (const auto& p : box(11, 11, 13, 13))
        want.erase(p);
    EXPECT_EQ(inked(r), want);

    Raster thin(8, 8);
    thin.frameRect(2, 1, 1, 4, kInk); // one pixel wide: a column
    EXPECT_EQ(inked(thin), box(2, 1, 2, 4));
    thin.clear(0);
    thin.frameRect(1, 2, 4, 1, kInk);
    EXPECT_EQ(inked(thin), box(1, 2, 4, 2));
    thin.clear(0);
    thin.frameRect(1, 1, -4, 4, kInk);
    thin.frameRect(INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX, kInk);
    EXPECT_TRUE(inked(thin).empty());
}

TEST(RasterTest, ThinLinesLightFirstPointNotLast) {
    struct Case {
        int x1, y1, x2, y2;
        Pixels want;
    };
    const std::vector<Case> cases = {
        {1, 2, 5, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}}, // horizontal
        {5, 2, 1, 2, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}}, // leftwards
        {3, 1, 3, 4, {{3, 1}, {3, 2}, {3, 3}}},         // vertical
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},         // diagonal
        // Half-way between two pixels the one with the smaller coordinate is lit.
        {0, 0, 1, 4, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},         // steep, tie at y = 2
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},         // shallow, tie at x = 2
        {1, 4, 0, 0, {{1, 4}, {1, 3}, {0, 2}, {0, 1}}},         // the same, backwards
        {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}}, // no ties
        {2, 2, 2, 2, {}},                                       // no length: nothing
    };
    for (const Case& c : cases) {
        Raster r(8, 8);
        r.line(c.x1, c.y1, c.x2, c.y2, kInk);
        EXPECT_EQ(inked(r), c.want) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
}

TEST(RasterTest, ThinLineAndItsReverseLightTheSamePixels) {
    Lcg g;
    for (int i = 0; i < 300; ++i) {
        const int x1 = g.next(0, 30), y1 = g.next(0, 30), x2 = g.next(0, 30), y2 = g.next(0, 30);
        Raster a(32, 32), b(32, 32);
        a.line(x1, y1, x2, y2, kInk);
        a.setPixel(x2, y2, kInk);
        b.line(x2, y2, x1, y1, kInk);
        b.setPixel(x1, y1, kInk);
        ASSERT_EQ(inked(a), inked(b)) << x1 << "," << y1 << " " << x2 << "," << y2;
    }
}

TEST(RasterTest, WideLinesHaveTheirWidthAndRoundEnds) {
    Raster r(40, 30);
    r.line(10, 10, 20, 10, kInk, 3);
    // Three rows; the round ends reach 1.5 pixels past both end points.
    EXPECT_EQ(inked(r), box(9, 9, 21, 11));

    r.clear(0);
    r.line(10, 5, 10, 20, kInk, 2);
    const Pixels p = inked(r);
    for (int y = 6; y <= 19; ++y) {
        EXPECT_TRUE(p.count({9, y}) && p.count({10, y})) << y;
        EXPECT_FALSE(p.count({8, y}) || p.count({11, y})) << y;
    }

    // A diagonal wide line is symmetric about its axis: mirror x <-> y.
    r.clear(0);
    r.line(5, 5, 20, 20, kInk, 5);
    const Pixels d = inked(r);
    for (const auto& [x, y] : d)
        EXPECT_TRUE(d.count({y, x})) << x << "," << y;
    // Radius 2.5: 1.4 and 2 pixels away are in, 2.8 (beside or beyond an end) is out.
    EXPECT_TRUE(d.count({4, 6}) && d.count({5, 3}) && d.count({22, 20}));
    EXPECT_FALSE(d.count({3, 7}) || d.count({3, 3}) || d.count({22, 22}));
}

TEST(RasterTest, PolygonFillExcludesRightAndBottomEdges) {
    Raster r(12, 12);
    const int sx[] = {2, 6, 6, 2}, sy[] = {1, 1, 5, 5};
    r.fillPolygon(sx, sy, 4, kInk);
    EXPECT_EQ(inked(r), box(2, 1, 5, 4));

    // Right triangle: row y holds the pixel centres with x < 2 + (y - 1).
    r.clear(0);
    const int tx[] = {2, 2, 6}, ty[] = {1, 5, 5};
    r.fillPolygon(tx, ty, 3, kInk);
    Pixels want;
    for (int y = 1; y < 5; ++y)
        for (int x = 2; x < 2 + (y - 1); ++x)
            want.insert({x, y});
    EXPECT_EQ(inked(r), want);

    r.clear(0);
    r.fillPolygon(sx, sy, 2, kInk); // too few points
    const int cx[] = {1, 5, 9}, cy[] = {1, 5, 9};
    r.fillPolygon(cx, cy, 3, kInk); // no area
    EXPECT_TRUE(inked(r).empty());
}

TEST(RasterTest, SelfIntersectingStarLeavesItsCentreEmpty) {
    Raster r(64, 64);
    // Pentagram: points in star order around (32, 32).
    const int xs[] = {32, 51, 2, 62, 13}, ys[] = {2, 60, 23, 23, 60};
    r.fillPolygon(xs, ys, 5, kInk);
    EXPECT_EQ(r.getPixel(32, 36), 0u);   // the inner pentagon is crossed twice
    EXPECT_EQ(r.getPixel(32, 10), kInk); // a tip
    EXPECT_EQ(r.getPixel(10, 25), kInk);
}

// Against the rule itself: a pixel centre is inside when an odd number of sides cross its row
// at or left of it, a side covering the rows from its upper end to just above its lower end.
TEST(RasterTest, PolygonFillFollowsTheEvenOddRuleExactly) {
    constexpr int W = 64, H = 48;
    Lcg g;
    for (int i = 0; i < 300; ++i) {
        const int n = g.next(3, 16);
        const int spread = i % 2 ? 40 : 400; // tall ones take the other way through the fill
        std::vector<int> xs, ys;
        for (int k = 0; k < n; ++k) {
            xs.push_back(W / 2 + g.next(-spread, spread));
            ys.push_back(H / 2 + g.next(-spread, spread));
        }
        Raster r(W, H);
        r.fillPolygon(xs.data(), ys.data(), n, kInk);
        Pixels want;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                bool inside = false;
                for (int k = 0; k < n; ++k) {
                    int64_t xa = xs[k], ya = ys[k], xb = xs[(k + 1) % n], yb = ys[(k + 1) % n];
                    if (ya > yb) {
                        std::swap(xa, xb);
                        std::swap(ya, yb);
                    }
                    if (ya <= y && y < yb && (y - ya) * (xb - xa) <= (x - xa) * (yb - ya))
                        inside = !inside;
                }
                if (inside) want.insert({x, y});
            }
        ASSERT_EQ(inked(r), want) << "polygon " << i;
    }
}

// Whatever is drawn on a small picture must be exactly the window of the same drawing on a
// picture large enough to hold it all.
TEST(RasterTest, ClippingMatchesTheUnclippedDrawing) {
    constexpr int W = 40, H = 30, Off = 100;
    Lcg g;
    for (int i = 0; i < 400; ++i) {
        Raster small(W, H), big(W + 2 * Off, H + 2 * Off);
        const int kind = i % 4;
        const int x1 = g.next(-60, 100), y1 = g.next(-60, 90);
        const int x2 = g.next(-60, 100), y2 = g.next(-60, 90);
        const int x3 = g.next(-60, 100), y3 = g.next(-60, 90);
        if (kind == 0 || kind == 1) {
            const int w = kind == 0 ? 1 : g.next(2, 9);
            small.line(x1, y1, x2, y2, kInk, w);
            big.line(x1 + Off, y1 + Off, x2 + Off, y2 + Off, kInk, w);
        } else if (kind == 2) {
            const int xs[] = {x1, x2, x3}, ys[] = {y1, y2, y3};
            const int bx[] = {x1 + Off, x2 + Off, x3 + Off}, by[] = {y1 + Off, y2 + Off, y3 + Off};
            small.fillPolygon(xs, ys, 3, kInk);
            big.fillPolygon(bx, by, 3, kInk);
        } else {
            small.frameRect(x1, y1, x2 - x1, y2 - y1, kInk);
            big.frameRect(x1 + Off, y1 + Off, x2 - x1, y2 - y1, kInk);
        }
        Raster window(W, H);
        window.blit(big, Off, Off, W, H, 0, 0);
        ASSERT_EQ(inked(small), inked(window)) << "case " << i;
    }
}

TEST(RasterTest, HugeCoordinatesStayInside) {
    Raster r(16, 16);
    r.line(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kInk); // the main diagonal
    Pixels want;
    for (int k = 0; k < 16; ++k)
        want.insert({k, k});
    EXPECT_EQ(inked(r), want);

    r.clear(0);
    r.line(INT_MIN, 3, INT_MAX, 3, kInk);
    EXPECT_EQ(inked(r), box(0, 3, 15, 3));

    r.clear(0);
    r.line(INT_MIN, INT_MIN, INT_MIN, INT_MAX, kInk);
    r.line(INT_MAX, 0, 0, INT_MAX, kInk, 7);
    r.line(INT_MIN, INT_MAX, INT_MAX, INT_MIN, kInk, INT_MAX);
    r.setPixel(INT_MIN, 0, kInk);
    const int xs[] = {INT_MIN, INT_MAX, INT_MAX, INT_MIN},
              ys[] = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    r.fillPolygon(xs, ys, 4, 0x123456);
    EXPECT_EQ(r.getPixel(7, 7), 0x123456u); // the whole picture lies inside
    EXPECT_EQ(r.getPixel(15, 15), 0x123456u);
    r.blit(r, INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, 0);
}

TEST(RasterTest, BlitClipsAndHandlesOverlap) {
    Raster src(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            src.setPixel(x, y, static_cast<uint32_t>(1 + y * 4 + x));
    Raster dst(6, 6);
    dst.blit(src, 3, -1);
    EXPECT_EQ(dst.getPixel(3, 0), 5u); // source row 1
    EXPECT_EQ(dst.getPixel(5, 2), 15u);
    EXPECT_EQ(dst.getPixel(2, 0), 0u);

    // Shifting a picture within itself reads every source pixel before overwriting it.
    src.blit(src, 0, 0, 4, 4, 1, 1);
    EXPECT_EQ(src.getPixel(1, 1), 1u);
    EXPECT_EQ(src.getPixel(3, 3), 11u);
    EXPECT_EQ(src.getPixel(0, 0), 1u);
    src.blit(src, 1, 1, 3, 3, 0, 0);
    EXPECT_EQ(src.getPixel(0, 0), 1u);
    EXPECT_EQ(src.getPixel(2, 2), 11u);
}

TEST(RasterTest, ResizeClearsAndNegativeSizesAreEmpty) {
    Raster r(3, 2);
    r.clear(0xABCDEF);
    EXPECT_EQ(r.getPixel(2, 1), 0xABCDEFu);
    EXPECT_EQ(r.getPixel(3, 1), 0u);
    r.resize(5, 4);
    EXPECT_EQ(r.width(), 5);
    EXPECT_EQ(r.stride(), 5);
    EXPECT_EQ(r.getPixel(2, 1), 0u);
    r.resize(-1, 7);
    EXPECT_EQ(r.width(), 0);
    r.fillRect(0, 0, 10, 10, kInk);
    r.line(0, 0, 5, 5, kInk, 3);
}
