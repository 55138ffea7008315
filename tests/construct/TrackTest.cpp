#include "tests/construct/BuildFixture.h"

#include <cmath>
#include <cstdlib>

namespace {

int rampUp(int32_t, int32_t rx) {
    return 80 + std::max(0, std::min(30, (rx - 3000) / 100));
}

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
// player carries on from the end.
TEST_F(BuildTest, LevelTrackPaysThePreviewAndItsLand) {
    const int64_t shown =
        preview(B::kCmdGround, B::kFollowCursor, 0, {80, 5000, 1000}, {80, 5000, 3000});
    EXPECT_EQ(shown, 2000 * 16 / 100);
    EXPECT_EQ(previewEnd(), (V{80, 5000, 3000}));
    int64_t land = 0;
    for (int my = 49; my <= 50; my++)
        for (int mx = 9; mx <= 30; mx++)
            land += W::getLandValue_myx(my, mx);

    ASSERT_TRUE(B::selectTrack());
    EXPECT_EQ(kStartCash - cash(), shown + land);
    EXPECT_EQ(la[kStructureBook], shown);
    EXPECT_EQ(la[kLandValue], land);
    EXPECT_EQ(W::getMapTyp(50, 9), Map::TYP_TRACK);
    EXPECT_EQ(W::getMapTyp(49, 30), Map::TYP_TRACK);
    EXPECT_EQ(W::getMapTyp(50, 31), Map::TYP_FIELD);
    EXPECT_EQ(Rail::count(), 1);
    EXPECT_EQ((V{M::m_iFZ, M::m_iFY, M::m_iFX}), (V{80, 5000, 3000}));
    EXPECT_EQ((V{sdwa[kTrackCursorZ], sdwa[kTrackCursorY], sdwa[kTrackCursorX]}),
              (V{80, 5000, 5000}));
    EXPECT_EQ(sdwa[kViewCentreX], 2000);
    EXPECT_EQ(la[kViewCentreFineX], 2000 * 1000);
}

// A new track leaves the end of a single segment at no more than 27 degrees from its line.
TEST_F(BuildTest, BendAtTheStartOfAnExistingEnd) {
    ground({80, 5000, 1000}, {80, 5000, 3000});
    struct Row {
        int dy, dx;
        bool lays;
    } rows[] = {{1, 3, true}, {1, 2, true}, {4, 7, false}, {1, 1, false}, {-1, 3, true}};
    for (const Row& r : rows) {
        const int64_t c = preview(B::kCmdGround, B::kFollowCursor, 0, {80, 5000, 3000},
                                  {80, 5000 + 400 * r.dy, 3000 + 400 * r.dx});
        EXPECT_EQ(c > 0, r.lays) << r.dy << "," << r.dx;
        if (r.lays) {
            EXPECT_EQ(previewEnd(), (V{80, 5000 + 400 * r.dy, 3000 + 400 * r.dx}));
        }
    }
}

// Ending on the middle of a segment needs a junction there: 40 degrees makes one, 60 stops a
// grid step short.
TEST_F(BuildTest, EndingOnTheMiddleOfASegment) {
    ground({80, 5000, 1000}, {80, 5000, 9000});
    const int64_t steep = preview(B::kCmdGround, B::kFollowCursor, 0, {80, 3600, 4200},
                                  {80, 5000, 5000}); // (7, 4): 60 degrees
    EXPECT_GT(steep, 0);
    EXPECT_EQ(previewEnd(), (V{80, 4300, 4600}));

    preview(B::kCmdGround, B::kFollowCursor, 0, {80, 4000, 3800},
            {80, 5000, 5000}); // (5, 6): 40 degrees
    EXPECT_EQ(previewEnd(), (V{80, 5000, 5000}));
    ASSERT_TRUE(B::selectTrack());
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
        int cmd, prm, typ;
        V f, c, end;
    } rows[] = {
        // the straight line to the cursor more than 0.1 m off the ground ends the track
        {"level",
         B::kCmdGround,
         B::kFollowCursor,
         0,
         {80, 5000, 1000},
         {80, 5000, 8000},
         {80, 5000, 3100}},
        // a level track never starts uphill of its first point
        {"level uphill",
         B::kCmdGround,
         B::kFollowCursor,
         0,
         {80, 5000, 3000},
         {110, 5000, 6000},
         {80, 5000, 3000}},
        {"elevated flat",
         B::kCmdElevated,
         0,
         1,
         {80, 5000, 1000},
         {80, 5000, 8000},
         {80, 5000, 3100}},
        {"elevated climbing",
         B::kCmdElevated,
         1,
         1,
         {80, 5000, 1000},
         {0, 5000, 8000},
         {150, 5000, 8000}},
        {"embankment", B::kCmdMorido, 0, 0, {80, 5000, 1000}, {80, 5000, 8000}, {80, 5000, 8000}},
        {"tunnel under the ramp",
         B::kCmdTunnel,
         0,
         2,
         {80, 5000, 1000},
         {80, 5000, 8000},
         {80, 5000, 8000}},
        // never above the ground ...
        {"tunnel out of the ramp",
         B::kCmdTunnel,
         0,
         2,
         {110, 5000, 8000},
         {110, 5000, 1000},
         {110, 5000, 6000}},
        // ... nor below -1.9 m
        {"tunnel down", B::kCmdTunnel, -8, 2, {0, 5000, 1000}, {0, 5000, 8000}, {-16, 5000, 1200}},
    };
    for (const Row& r : rows) {
        preview(r.cmd, r.prm, r.typ, r.f, r.c);
        EXPECT_EQ(previewEnd(), r.end) << r.what;
        EXPECT_EQ(sdwa[kTrackCursorZ], r.end[0]) << r.what;
    }
}

TEST_F(BuildTest, FiveMetreMeshDoublesTheGrade) {
    makeMap(50, 128);
    for (int g : {50, 10}) {
        swa[kGridUnit] = static_cast<int16_t>(g);
        preview(B::kCmdElevated, B::getGradePrm(1), 1, {80, 3000, 1000}, {0, 3000, 2000});
        EXPECT_EQ(previewEnd(), (V{80 + 160, 3000, 2000})) << g; // 160 per mille
    }
}

TEST_F(BuildTest, TrackStopsOneStepBeforeAStationBuilding) {
    meshCursor(50, 50);
    ASSERT_GE(B::constructStation(), 0);
    preview(B::kCmdGround, B::kFollowCursor, 0, {80, 5000, 1000}, {80, 5000, 8000});
    EXPECT_EQ(previewEnd(), (V{80, 5000, 4900}));
}

// A cursor past the far edge: the track ends on the edge, and what was shown is what is paid.
TEST_F(BuildTest, TheFarEdgeIsNeverPassed) {
    const int64_t shown =
        preview(B::kCmdElevated, 0, 1, {80, 5000, 12000}, {80, 5000, 13000}); // edge at 12800
    EXPECT_EQ(previewEnd(), (V{80, 5000, 12800}));
    const int64_t before = cash();
    const int64_t landBefore = la[kLandValue];
    ASSERT_TRUE(B::selectTrack());
    EXPECT_EQ(Rail::count(), 1);
    EXPECT_EQ(before - cash(), shown + (la[kLandValue] - landBefore));
}

// Where the hill covers the track by 5 m at both ends of a mesh piece it is a tunnel, elsewhere
// a trench; only the trench buys land.
TEST_F(BuildTest, TunnelThroughAHillBecomesTrenchAtThePortals) {
    terrain([](int32_t, int32_t rx) {
        return 80 + std::max(0, 300 - std::abs(rx - 5000) * 300 / 2000);
    });
    const int64_t shown = preview(B::kCmdTunnel, 0, 2, {80, 5000, 3000}, {80, 5000, 7000});
    EXPECT_EQ(previewEnd(), (V{80, 5000, 7000}));
    EXPECT_EQ(shown, 4000 * 16 / 100);
    const int64_t landBefore = la[kLandValue];
    ASSERT_TRUE(B::selectTrack());

    auto typeAt = [](int32_t x) { return Rail::m_typ[at(segmentAt(80, 5000, x))]; };
    EXPECT_EQ(typeAt(3200), 2);
    EXPECT_EQ(typeAt(3500), 3);
    EXPECT_EQ(typeAt(6500), 3);
    EXPECT_EQ(typeAt(6800), 2);
    EXPECT_EQ(Rail::count(), 3); // the pieces of one kind join into one segment
    EXPECT_EQ(W::getMapTyp(50, 31), Map::TYP_DUG);
    EXPECT_EQ(W::getMapTyp(50, 50), Map::TYP_FIELD);
    EXPECT_EQ(W::getMapTyp(50, 68), Map::TYP_DUG);
    EXPECT_EQ(la[kStructureBook], shown);
    EXPECT_EQ(kStartCash - cash(), shown + (la[kLandValue] - landBefore));
    EXPECT_EQ((V{M::m_iFZ, M::m_iFY, M::m_iFX}), (V{80, 5000, 7000}));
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
        preview(B::kCmdMorido, 0, 0, {80, 6200, 2000}, {80, 6200, 10000});
        EXPECT_EQ(previewEnd(), (V{80, 6200, 10000})) << size;
        ASSERT_TRUE(B::selectTrack()) << size;
        for (int32_t x = 2000; x <= 10000; x += 100)
            EXPECT_NEAR(Map::getZ_RYX(6200, x), 80.0f, 0.01f) << size << " at " << x;
        EXPECT_EQ(Rail::m_typ[at(segmentAt(80, 6200, 6000))], 0);
    }
}

// The preview leaves the cursor on the height of the end it found; a level track aimed lower
// keeps its grade through later previews and the build, so the shown cost is the one charged.
TEST_F(BuildTest, LevelTrackPreviewIsStableAndChargedAsShown) {
    terrain([](int32_t, int32_t rx) { return 110 - std::max(0, std::min(30, (rx - 3000) / 50)); });
    const int64_t shown = preview(B::kCmdGround, B::kFollowCursor, 0, {110, 5000, 1000},
                                  {80, 5000, 4000}); // 1 R down every 100 R
    EXPECT_EQ(previewEnd(), (V{109, 5000, 1100}));
    B::gesturePreview(0);
    EXPECT_EQ(previewEnd(), (V{109, 5000, 1100}));
    EXPECT_EQ(books.m_sqwCost, shown);
    const int64_t before = cash(), landBefore = la[kLandValue];
    ASSERT_TRUE(B::selectTrack());
    EXPECT_EQ(before - cash(), shown + (la[kLandValue] - landBefore));
    EXPECT_EQ(Rail::getEndZYX(0), (V{109, 5000, 1100}));
}

// The importers' piece: track and land, but no track cost and no first point left behind.
TEST_F(BuildTest, ImportedPieceBuysItsLandOnly) {
    first(80, 5000, 1000);
    B::constructRail(0, 12, 80, 5000, 1000, 80, 5000, 3000);
    EXPECT_EQ(Rail::count(), 1);
    EXPECT_EQ(Rail::getSpd(0), 12);
    EXPECT_EQ(M::m_iFY, -1);
    EXPECT_EQ(la[kStructureBook], 0);
    EXPECT_GT(la[kLandValue], 0);
    EXPECT_EQ(kStartCash - cash(), la[kLandValue]);
}

TEST_F(BuildTest, TheTrackBookSaturatesAtItsTop) {
    la[kStructureBook] = INT64_MAX - 1;
    preview(B::kCmdGround, B::kFollowCursor, 0, {80, 5000, 1000}, {80, 5000, 3000});
    ASSERT_TRUE(B::selectTrack());
    EXPECT_EQ(la[kStructureBook], INT64_MAX);
}
