#include "tests/construct/BuildFixture.h"

#include <cmath>
#include <cstdlib>

namespace {

int rampUp(int32_t, int32_t rx) {
    return 80 + std::max(0, std::min(30, (rx - 3000) / 100));
}

constexpr TrackKind kLevel = TrackKind::Level, kElevated = TrackKind::Elevated,
                    kEmbankment = TrackKind::Embankment, kTunnel = TrackKind::Tunnel;

} // namespace

TEST_F(BuildTest, GradeItemsSpeedClassesAndTrackCost) {
    V grades;
    for (int item = 1; item <= 9; item++)
        grades.push_back(B::getGradePrm(item));
    EXPECT_EQ(grades, (V{8, 4, 2, 1, 0, -1, -2, -4, -8}));

    V up, down;
    B::m_iRailSpd = 4;
    for (int i = 0; i < 5; i++) {
        B::addRailSpd(1);
        up.push_back(B::m_iRailSpd);
    }
    for (int i = 0; i < 5; i++) {
        B::addRailSpd(-1);
        down.push_back(B::m_iRailSpd);
    }
    EXPECT_EQ(up, (V{6, 8, 12, 24, 4}));
    EXPECT_EQ(down, (V{24, 12, 8, 6, 4}));

    EXPECT_EQ(B::getRailCost(1000, 12), 1440);
    EXPECT_EQ(B::getRailCost(0, 300, 400, 24), 2880); // 500 R
    EXPECT_EQ(B::getRailCost(3, 4, 0, 4), 0);         // 5 R x 16 / 100 truncates
}

// The shown cost is the track; the land under it is bought on top at its price, and the
// track ends where the estimate said.
TEST_F(BuildTest, LevelTrackPaysTheEstimateAndItsLand) {
    const TrackLaid shown = estimate(kLevel, kFollow, {80, 5000, 1000}, {80, 5000, 3000});
    EXPECT_EQ(shown.cost, 2000 * 16 / 100);
    EXPECT_EQ(end(shown), (V{80, 5000, 3000}));
    int64_t land = 0;
    for (int my = 49; my <= 50; my++)
        for (int mx = 9; mx <= 30; mx++)
            land += W::getLandValue_myx(my, mx);

    const TrackLaid laid = lay(kLevel, kFollow, {80, 5000, 1000}, {80, 5000, 3000});
    ASSERT_TRUE(laid.ok);
    EXPECT_EQ(laid.cost, shown.cost);
    EXPECT_EQ(laid.land, land);
    EXPECT_EQ(end(laid), (V{80, 5000, 3000}));
    EXPECT_EQ(laid.made, segmentAt(80, 5000, 2000));
    EXPECT_EQ(kStartCash - cash(), shown.cost + land);
    EXPECT_EQ(la[kStructureBook], shown.cost);
    EXPECT_EQ(la[kLandValue], land);
    EXPECT_EQ(W::getMapTyp(50, 9), Map::TYP_TRACK);
    EXPECT_EQ(W::getMapTyp(49, 30), Map::TYP_TRACK);
    EXPECT_EQ(W::getMapTyp(50, 31), Map::TYP_FIELD);
    EXPECT_EQ(Rail::count(), 1);
}

// A new track leaves the end of a single segment at no more than 27 degrees from its line.
TEST_F(BuildTest, BendAtTheStartOfAnExistingEnd) {
    ground({80, 5000, 1000}, {80, 5000, 3000});
    struct Row {
        int dy, dx;
        bool lays;
    } rows[] = {{1, 3, true}, {1, 2, true}, {4, 7, false}, {1, 1, false}, {-1, 3, true}};
    for (const Row& r : rows) {
        const TrackLaid c =
            estimate(kLevel, kFollow, {80, 5000, 3000}, {80, 5000 + 400 * r.dy, 3000 + 400 * r.dx});
        EXPECT_EQ(c.ok, r.lays) << r.dy << "," << r.dx;
        if (r.lays) {
            EXPECT_EQ(end(c), (V{80, 5000 + 400 * r.dy, 3000 + 400 * r.dx}));
        } else {
            EXPECT_EQ(c.cost, -1);
            EXPECT_EQ(end(c), (V{80, 5000, 3000})) << "the end is the first point";
        }
    }
}

// Ending on the middle of a segment needs a junction there: 40 degrees makes one, 60 stops a
// grid step short.
TEST_F(BuildTest, EndingOnTheMiddleOfASegment) {
    ground({80, 5000, 1000}, {80, 5000, 9000});
    const TrackLaid steep =
        estimate(kLevel, kFollow, {80, 3600, 4200}, {80, 5000, 5000}); // (7, 4): 60 degrees
    EXPECT_GT(steep.cost, 0);
    EXPECT_EQ(end(steep), (V{80, 4300, 4600}));

    const TrackLaid joins =
        estimate(kLevel, kFollow, {80, 4000, 3800}, {80, 5000, 5000}); // (5, 6): 40 degrees
    EXPECT_EQ(end(joins), (V{80, 5000, 5000}));
    ASSERT_TRUE(lay(kLevel, kFollow, {80, 4000, 3800}, {80, 5000, 5000}).ok);
    EXPECT_EQ(Bunki::count(), 1);
    EXPECT_GE(Bunki::searchIndex(80, 5000, 5000), 0);
    EXPECT_EQ(Rail::getAll_StartEnd(80, 5000, 5000).size(), 3u);
    EXPECT_EQ(Antenna::getType(80, 5000, 5000), 2);
}

// How far each command goes on a ramp rising 0.1 m per mesh from x = 3000 to x = 6000.
TEST_F(BuildTest, HeightLimitsOfEachCommand) {
    terrain(rampUp);
    struct Row {
        const char* what;
        TrackKind kind;
        int grade;
        V f, c, end;
    } rows[] = {
        // the straight line to the cursor more than 0.1 m off the ground ends the track
        {"level", kLevel, kFollow, {80, 5000, 1000}, {80, 5000, 8000}, {80, 5000, 3100}},
        // a level track never starts uphill of its first point
        {"level uphill", kLevel, kFollow, {80, 5000, 3000}, {110, 5000, 6000}, {80, 5000, 3000}},
        {"elevated flat", kElevated, 0, {80, 5000, 1000}, {80, 5000, 8000}, {80, 5000, 3100}},
        {"elevated climbing", kElevated, 1, {80, 5000, 1000}, {0, 5000, 8000}, {150, 5000, 8000}},
        {"embankment", kEmbankment, 0, {80, 5000, 1000}, {80, 5000, 8000}, {80, 5000, 8000}},
        {"tunnel under the ramp", kTunnel, 0, {80, 5000, 1000}, {80, 5000, 8000}, {80, 5000, 8000}},
        // never above the ground ...
        {"tunnel out of the ramp",
         kTunnel,
         0,
         {110, 5000, 8000},
         {110, 5000, 1000},
         {110, 5000, 6000}},
        // ... nor below -1.9 m
        {"tunnel down", kTunnel, -8, {0, 5000, 1000}, {0, 5000, 8000}, {-16, 5000, 1200}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(end(estimate(r.kind, r.grade, r.f, r.c)), r.end) << r.what;
}

TEST_F(BuildTest, FiveMetreMeshDoublesTheGrade) {
    makeMap(50, 128);
    for (int g : {50, 10}) {
        swa[kGridUnit] = static_cast<int16_t>(g);
        const TrackLaid r =
            estimate(kElevated, B::getGradePrm(1), {80, 3000, 1000}, {0, 3000, 2000});
        EXPECT_EQ(end(r), (V{80 + 160, 3000, 2000})) << g; // 160 per mille
    }
}

TEST_F(BuildTest, TrackStopsOneStepBeforeAStationBuilding) {
    ASSERT_TRUE(B::buildStation({50, 50}, CmdMode::Execute).ok);
    EXPECT_EQ(end(estimate(kLevel, kFollow, {80, 5000, 1000}, {80, 5000, 8000})),
              (V{80, 5000, 4900}));
}

// A cursor past the far edge: the track ends on the edge, and what was shown is what is paid.
TEST_F(BuildTest, TheFarEdgeIsNeverPassed) {
    const TrackLaid shown = estimate(kElevated, 0, {80, 5000, 12000}, {80, 5000, 13000});
    EXPECT_EQ(end(shown), (V{80, 5000, 12800})); // the edge
    const int64_t before = cash();
    const int64_t landBefore = la[kLandValue];
    const TrackLaid laid = lay(kElevated, 0, {80, 5000, 12000}, {80, 5000, 13000});
    ASSERT_TRUE(laid.ok);
    EXPECT_EQ(Rail::count(), 1);
    EXPECT_EQ(before - cash(), shown.cost + (la[kLandValue] - landBefore));
    EXPECT_EQ(laid.land, la[kLandValue] - landBefore);
}

// Where the hill covers the track by 5 m at both ends of a mesh piece it is a tunnel, elsewhere
// a trench; only the trench buys land.
TEST_F(BuildTest, TunnelThroughAHillBecomesTrenchAtThePortals) {
    terrain([](int32_t, int32_t rx) {
        return 80 + std::max(0, 300 - std::abs(rx - 5000) * 300 / 2000);
    });
    const TrackLaid shown = estimate(kTunnel, 0, {80, 5000, 3000}, {80, 5000, 7000});
    EXPECT_EQ(end(shown), (V{80, 5000, 7000}));
    EXPECT_EQ(shown.cost, 4000 * 16 / 100);
    const int64_t landBefore = la[kLandValue];
    const TrackLaid laid = lay(kTunnel, 0, {80, 5000, 3000}, {80, 5000, 7000});
    ASSERT_TRUE(laid.ok);

    auto typeAt = [](int32_t x) { return Rail::m_typ[at(segmentAt(80, 5000, x))]; };
    EXPECT_EQ(typeAt(3200), 2);
    EXPECT_EQ(typeAt(3500), 3);
    EXPECT_EQ(typeAt(6500), 3);
    EXPECT_EQ(typeAt(6800), 2);
    EXPECT_EQ(Rail::count(), 3); // the pieces of one kind join into one segment
    EXPECT_EQ(W::getMapTyp(50, 31), Map::TYP_DUG);
    EXPECT_EQ(W::getMapTyp(50, 50), Map::TYP_FIELD);
    EXPECT_EQ(W::getMapTyp(50, 68), Map::TYP_DUG);
    EXPECT_EQ(la[kStructureBook], shown.cost);
    EXPECT_EQ(kStartCash - cash(), shown.cost + (la[kLandValue] - landBefore));
    EXPECT_EQ(end(laid), (V{80, 5000, 7000}));
}

// The embankment gives every cell corner under the track the track's height, on coarse meshes
// as on 10 m ones.
TEST_F(BuildTest, EmbankmentShapesTheGroundOnEveryMeshSize) {
    for (int size : {100, 400}) {
        makeMap(size, 12800 / size);
        terrain([](int32_t, int32_t rx) {
            return 80 - std::max(0, 60 - std::abs(rx - 6000) * 60 / 2000);
        });
        MainCanvasRail::resetRail();
        EXPECT_EQ(end(estimate(kEmbankment, 0, {80, 6200, 2000}, {80, 6200, 10000})),
                  (V{80, 6200, 10000}))
            << size;
        ASSERT_TRUE(lay(kEmbankment, 0, {80, 6200, 2000}, {80, 6200, 10000}).ok) << size;
        for (int32_t x = 2000; x <= 10000; x += 100)
            EXPECT_NEAR(Map::getZ_RYX(6200, x), 80.0f, 0.01f) << size << " at " << x;
        EXPECT_EQ(Rail::m_typ[at(segmentAt(80, 6200, 6000))], 0);
    }
}

// A trench laid piece by piece across mesh lines buys each of its cells once: the cells two
// pieces share are the company's after the first.
TEST_F(BuildTest, ATrenchPaysForEachCellOnce) {
    terrain([](int32_t ry, int32_t rx) { return 80 + (rx * 7 + ry * 3) % 23; });
    int64_t price = 0;
    const std::vector<int32_t> cells = SubRail::getUseMeshRail(5000, 1000, 7000, 3000, -1);
    std::vector<int32_t> seen;
    for (size_t i = 0; i + 1 < cells.size(); i += 2) {
        const int32_t key = cells[i] * 100000 + cells[i + 1];
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(key);
        price += W::getLandValue_myx(cells[i], cells[i + 1]);
    }
    const int64_t landBefore = la[kLandValue];
    const TrackLaid laid = lay(kTunnel, 0, {80, 5000, 1000}, {80, 7000, 3000});
    ASSERT_TRUE(laid.ok);
    EXPECT_EQ(end(laid), (V{80, 7000, 3000}));
    EXPECT_EQ(Rail::m_typ[at(segmentAt(80, 6000, 2000))], 2);
    EXPECT_EQ(la[kLandValue] - landBefore, price);
}

// Level track aimed lower than its start follows the line to the target height; laid, it is
// charged as estimated and ends where the estimate said.
TEST_F(BuildTest, LevelTrackDownhillIsChargedAsEstimated) {
    terrain([](int32_t, int32_t rx) { return 110 - std::max(0, std::min(30, (rx - 3000) / 50)); });
    const TrackLaid shown =
        estimate(kLevel, kFollow, {110, 5000, 1000}, {80, 5000, 4000}); // 1 R down every 100 R
    EXPECT_EQ(end(shown), (V{109, 5000, 1100}));
    const int64_t before = cash(), landBefore = la[kLandValue];
    ASSERT_TRUE(lay(kLevel, kFollow, {110, 5000, 1000}, {80, 5000, 4000}).ok);
    EXPECT_EQ(before - cash(), shown.cost + (la[kLandValue] - landBefore));
    EXPECT_EQ(Rail::getEndZYX(0), (V{109, 5000, 1100}));
}

// The importers' piece: track and land, but no track cost.
TEST_F(BuildTest, ImportedPieceBuysItsLandOnly) {
    EXPECT_GE(B::addRail(0, 12, 80, 5000, 1000, 80, 5000, 3000), 0);
    EXPECT_EQ(Rail::count(), 1);
    EXPECT_EQ(Rail::getSpd(0), 12);
    EXPECT_EQ(la[kStructureBook], 0);
    EXPECT_GT(la[kLandValue], 0);
    EXPECT_EQ(kStartCash - cash(), la[kLandValue]);
}

TEST_F(BuildTest, TheTrackBookSaturatesAtItsTop) {
    la[kStructureBook] = INT64_MAX - 1;
    ASSERT_TRUE(lay(kLevel, kFollow, {80, 5000, 1000}, {80, 5000, 3000}).ok);
    EXPECT_EQ(la[kStructureBook], INT64_MAX);
}
