#include "tests/rail/RailFixture.h"

namespace {

using MeshTest = RailTest;

TEST_F(MeshTest, LineCellsInOrderWithoutTheEndPoint) {
    EXPECT_EQ(SubRail::getUseMeshLine(50, 50, 50, 350), (V{0, 0, 0, 1, 0, 2, 0, 3}));
    EXPECT_EQ(SubRail::getUseMeshLine(50, 50, 50, 300), (V{0, 0, 0, 1, 0, 2}));
    EXPECT_EQ(SubRail::getUseMeshLine(250, 250, 50, 50), (V{2, 2, 1, 1, 0, 0}));
    EXPECT_TRUE(SubRail::getUseMeshLine(5, 5, 5, 5).empty());
    // Cells off the terrain are skipped.
    EXPECT_EQ(SubRail::getUseMeshLine(50, 25550, 50, 25750), (V{0, 255}));
}

TEST_F(MeshTest, TrackCorridor) {
    // Inside one row of meshes: the band reaches 1.9 m past both ends.
    EXPECT_EQ(SubRail::getUseMeshRail(150, 150, 150, 450, 19), (V{1, 1, 1, 2, 1, 3, 1, 4}));
    // Along a mesh line it takes both rows.
    const V on = SubRail::getUseMeshRail(100, 150, 100, 450, 19);
    EXPECT_EQ(on, (V{0, 1, 1, 1, 1, 2, 1, 3, 1, 4, 0, 4, 0, 3, 0, 2}));
    // A point: the meshes around it.
    EXPECT_EQ(SubRail::getUseMeshRail(200, 300, 200, 300, 19), (V{2, 3, 2, 2, 1, 3, 1, 2}));
}

TEST_F(MeshTest, NarrowMeshesUnderTheTrackAreAllInTheCorridor) {
    makeMap(25, 256);
    const V c = SubRail::getUseMeshRail(37, 0, 37, 200, 19);
    for (int32_t mx = 0; mx <= 8; mx++)
        EXPECT_GE(PkJLib::searchIndex2(c, 1, mx), 0) << "mesh (1, " << mx << ") under the track";
}

TEST_F(MeshTest, DivisionAtMeshLines) {
    EXPECT_EQ(SubRail::divisionMesh(0, 50, 50, 40, 250, 150),
              (V{0, 50, 50, 10, 100, 75, 20, 150, 100, 30, 200, 125, 40, 250, 150}));
    // Along one axis; an end on a mesh line is not repeated.
    EXPECT_EQ(SubRail::divisionMesh(0, 50, 0, 0, 50, 200), (V{0, 50, 0, 0, 50, 100, 0, 50, 200}));
    // Southward and westward the next line is found by truncating division.
    EXPECT_EQ(SubRail::divisionMesh(0, 250, 150, 0, 50, 50),
              (V{0, 250, 150, 0, 100, 75, 0, 50, 50}));
}

TEST_F(MeshTest, BookValueOverFortyYears) {
    EXPECT_EQ(SubRail::getAssets(300000, 40, 0), 300000);
    EXPECT_EQ(SubRail::getAssets(300000, 40, 1), 299375);
    EXPECT_EQ(SubRail::getAssets(300000, 40, 480), 0);
    EXPECT_EQ(SubRail::getAssets(300000, 40, 481), 0);
    // Large platforms pass 32 bits on the way.
    EXPECT_EQ(SubRail::getAssets(int64_t{10000000000}, 40, 240), int64_t{5000000000});
    EXPECT_EQ(SubRail::getAssets(3200000, 40, 479), 3200000 - 3200000LL * 479 / 480);
}

} // namespace
