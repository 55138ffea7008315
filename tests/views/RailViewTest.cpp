#include "tests/views/MapFixture.h"

#include "rail/Antenna.h"
#include "rail/Rail.h"
#include "rail/Signal.h"

namespace {
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00;
constexpr uint32_t kPier = 0xAA4422; // under elevated track
} // namespace

// 28 pixels a mesh: bands of 16 (colour), 8 (centre) and 18 (elevated) pixels.
class RailViewTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        makeMap(100, 64);
        view(1, 12, 3200, 3200);
        sba[kShowGrid] = 0;
    }
};

TEST_F(RailViewTest, SpeedColours) {
    const int cases[][2] = {
        {4, 0xAA9E3F}, {6, 0xB0AE5F}, {8, 0xB6BE7F}, {12, 0xC2DEBF}, {24, 0xE7BF7F}};
    for (const auto& c : cases)
        EXPECT_EQ(M::getRailColor_spd(c[0]), c[1]) << c[0];
    EXPECT_EQ(M::getClrR(0x123456), 0x12);
    EXPECT_EQ(M::getClrG(0x123456), 0x34);
    EXPECT_EQ(M::getClrB(0x123456), 0x56);
}

TEST_F(RailViewTest, BandsByTypeAndSpeedClass) {
    struct Case {
        int typ, spd;
        bool bySpeed, pier;
    };
    // Everything but plain ground track gets the elevated band in the plan view.
    const Case cases[] = {{0, 4, false, false},
                          {0, 12, true, false},
                          {1, 8, true, true},
                          {2, 6, false, true},
                          {3, 24, true, true}};
    for (const Case& c : cases) {
        MainCanvasRail::resetRail();
        lay(c.typ, c.spd, 80, 3200, 2000, 80, 3200, 4400);
        sba[kColourBySpeed] = c.bySpeed ? 1 : 0;
        frame();
        const uint32_t colour =
            c.bySpeed ? static_cast<uint32_t>(M::getRailColor_spd(c.spd)) : kWhite;
        const int x = sx(2800), y = py(3200);
        EXPECT_EQ(px(x, y), kBlack) << c.typ;
        EXPECT_EQ(px(x, y - 6), colour) << c.typ;
        EXPECT_EQ(px(x, y + 5), colour) << c.typ;
        EXPECT_EQ(px(x, y - 9) == kPier, c.pier) << c.typ;
        EXPECT_NE(px(x, y - 11), kPier) << c.typ;
    }
}

TEST_F(RailViewTest, ElevatedTrackIsDrawnOverGroundTrack) {
    sba[kColourBySpeed] = 1;
    // Elevated east-west first in the store, ground north-south under it.
    lay(1, 24, 80, 3200, 2000, 80, 3200, 4400);
    lay(0, 4, 0, 2000, 3200, 0, 4400, 3200);
    frame();
    const int x = sx(3200), y = py(3200);
    // On the elevated band's colour, right over the ground track's black centre.
    EXPECT_EQ(px(x, y - 6), static_cast<uint32_t>(M::getRailColor_spd(24)));
    // Away from the elevated track the ground track is itself.
    EXPECT_EQ(px(x, py(2800)), kBlack);
    EXPECT_EQ(px(x - 6, py(2800)), static_cast<uint32_t>(M::getRailColor_spd(4)));
    // A list of elevated entries only draws all of them.
    MainCanvasRail::resetRail();
    lay(1, 24, 80, 3200, 2000, 80, 3200, 4400);
    lay(1, 24, 80, 2000, 3000, 80, 4400, 3000);
    frame();
    EXPECT_EQ(Rail::m_iaPutList.size(), 24u);
    EXPECT_EQ(px(sx(2400), py(3200)), kBlack);
    EXPECT_EQ(px(sx(3000), py(2800)), kBlack);
}

TEST_F(RailViewTest, SignalsShowTheirAspectBesideTheTrack) {
    lay(0, 4, 0, 3200, 2000, 0, 3200, 3200);
    lay(0, 4, 0, 3200, 3200, 0, 3200, 4400);
    ASSERT_TRUE(Heisoku::addSignalAntennaHeisoku(0, 3200, 3200, 3));
    const int west = Rail::searchIndex(0, 3200, 2000, 0, 3200, 3200);
    const int east = Rail::searchIndex(0, 3200, 3200, 0, 3200, 4400);
    ASSERT_GE(west, 0);
    ASSERT_GE(east, 0);
    const int sigEast = Rail::getSignal(east);             // eastward, leaving the point
    const int sigWest = Rail::getSignal(west | Rail::DIR); // westward, leaving the point
    ASSERT_GE(sigEast, 0);
    ASSERT_GE(sigWest, 0);
    // Eastward: a step of 28 / 8 along the track, 28 / 5 to its left (north): (+3, -5).
    // Westward: (-3, +5). A square of 28 / 6 from the centre less 28 / 10.
    const int x = sx(3200), y = py(3200);
    struct Case {
        int eastAspect, westAspect;
    };
    const Case cases[] = {{5, 5}, {0, 5}, {5, 0}};
    for (const Case& c : cases) {
        Signal::setSt(sigEast, c.eastAspect);
        Signal::setSt(sigWest, c.westAspect);
        frame();
        EXPECT_EQ(px(x + 3 - 2, y - 5 - 2), c.eastAspect == 0 ? kRed : kGreen);
        EXPECT_EQ(px(x + 3 + 1, y - 5 + 1), c.eastAspect == 0 ? kRed : kGreen);
        EXPECT_EQ(px(x - 3 - 2, y + 5 - 2), c.westAspect == 0 ? kRed : kGreen);
        EXPECT_EQ(px(x - 3 + 1, y + 5 + 1), c.westAspect == 0 ? kRed : kGreen);
    }
    // The node of the boundary sits on the point.
    EXPECT_EQ(px(x, y), 0xFFFFCCu);
}

TEST_F(RailViewTest, NodesOfTrackEnds) {
    lay(0, 4, 0, 3200, 2000, 0, 3200, 4400);
    ASSERT_GE(Antenna::searchIndex(0, 3200, 2000), 0);
    frame();
    // 28 / 8 = 3 pixels square round the end point.
    EXPECT_EQ(px(sx(2000) - 1, py(3200) - 1), 0xFFFFCCu);
    EXPECT_EQ(px(sx(2000) + 1, py(3200) + 1), 0xFFFFCCu);
    EXPECT_EQ(px(sx(2000) + 2, py(3200)), kBlack);
}

TEST_F(RailViewTest, GridPointsOnTrack) {
    lay(0, 4, 0, 3200, 2000, 0, 3200, 2600);
    lay(0, 4, 0, 2800, 2000, 0, 3100, 2400); // steps of (3, 4): on the 10 m grid only at its ends
    M::m_bRailGrid = true;
    frame();
    // Outlines 5 x 5 and 3 x 3 round every grid point: their left edges are red.
    for (int x = 2000; x <= 2600; x += 100)
        EXPECT_EQ(px(sx(x) - 2, py(3200)), kRed) << x;
    EXPECT_NE(px(sx(2050) - 2, py(3200)), kRed);
    EXPECT_EQ(px(sx(2000) - 2, py(2800)), kRed);
    EXPECT_EQ(px(sx(2400) - 2, py(3100)), kRed);
    EXPECT_NE(px(sx(2200) - 2, py(2950)), kRed);
    // A finer grid marks more points.
    swa[kGridUnit] = 50;
    frame();
    EXPECT_EQ(px(sx(2050) - 2, py(3200)), kRed);
    M::m_bRailGrid = false;
    frame();
    EXPECT_NE(px(sx(2000) - 2, py(3200)), kRed);
}

TEST_F(RailViewTest, SelectedTrackIsBlueWhereTheListSays) {
    lay(0, 4, 0, 3200, 2000, 0, 3200, 4400);
    const int n = Rail::searchIndex(0, 3200, 2000, 0, 3200, 4400);
    ASSERT_GE(n, 0);
    // Only the part inside one mesh, as range removal lists it.
    M::m_iaRailList = {n, 3200, 3000, 3200, 3100};
    frame();
    EXPECT_EQ(px(sx(3050), py(3200) - 6), 0x0000FFu);
    EXPECT_EQ(px(sx(3050), py(3200)), kBlack);
    EXPECT_EQ(px(sx(2500), py(3200) - 6), kWhite);
}

TEST_F(RailViewTest, PreviewIsThickInThePlanViewAndThinInTheOverview) {
    frame();
    M::putRail(0, 3200, 2000, 0, 3200, 4400, 0x0000FF, false);
    M::putRailPreview(tug);
    EXPECT_EQ(px(sx(3000), py(3200) - 6), 0x0000FFu);
    EXPECT_EQ(px(sx(3000), py(3200)), kBlack);
    // Overview: 3 pixels of colour on the mesh row, one pixel a mesh.
    sba[kViewMode] = 0;
    frame();
    M::putRail(0, 3200, 2000, 0, 3200, 4400, 0x0000FF, false);
    M::putRailPreview(tug);
    const int left = 768 / 2 - 32, top = 432 / 2 - 32;
    EXPECT_EQ(px(left + 30, top + 63 - 32), 0x0000FFu);
    EXPECT_EQ(px(left + 30, top + 63 - 32 - 1), 0x0000FFu);
    EXPECT_NE(px(left + 30, top + 63 - 32 - 3), 0x0000FFu);
    // Elevated in the overview: black, colour and black round the line.
    M::putRail(80, 3200, 2000, 80, 3200, 4400, 0x0000FF, true);
    M::putRailPreview(tug);
    const int y = top + 63 - 32;
    EXPECT_EQ(px(left + 30, y - 1), 0x0000FFu); // 3 of colour
    EXPECT_EQ(px(left + 30, y - 3), kBlack);    // 7 black
    EXPECT_EQ(px(left + 30, y - 4), 0x0000FFu); // 9 of colour
    EXPECT_EQ(px(left + 30, y - 6), kBlack);    // 13 black
    EXPECT_NE(px(left + 30, y - 8), kBlack);
}
