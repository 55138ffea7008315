/*
 * Compares the terrain grid, its coordinate conversions and its mesh helpers with results worked
 * out by hand. The sizes, view centre and cursor are static state: setMeshSize and setMapSize
 * write it, and the conversions read it back, so a test puts that state in place before it
 * compares anything. Positions pass from screen pixels to R units to meshes and back, while
 * heights are read from the corner nodes between meshes. The later tests feed in positions and
 * sizes outside the grid, where reads must give a fixed "outside" value and writes must change
 * nothing.
 */
#include "tests/world/WorldFixture.h"

#include "world/Block.h"
#include "world/Crossing.h"
#include "world/Map.h"

#include <vector>

namespace {

using V = std::vector<int32_t>;

// Sizes no terrain in a SetUp of its own, so each test picks the mesh and terrain size it needs.
class MapTest : public WorldTest {};

// One row per mesh size. The screen is 600 x 800 pixels at 10 pixels per mesh, centred on
// R (12345, 23456). Expected values worked out by hand from the conversion formulas.
struct Conv {
    // Side of a mesh in R units, and meshes along a block side. Their product is 800 in each row,
    // so a block covers the same ground at any of these mesh sizes.
    int ms, bms;
    int blocks300;             // blocks a side of a 300-mesh terrain, rounded up
    int myOfRY12345, ryOfMYC7; // mesh of an R row, centre of mesh row 7
    // Plain integer division by bms: at 8 meshes a block, mesh (100, 37) is in block (12, 4).
    int byOf100, bxOf37;       // block of mesh (100, 37)
    // For ms 25, screen column 37 is 363 pixels left of the centre column 400. -363 * 25 / 10
    // truncates toward zero to -907, and 23456 - 907 = 22549.
    int ryOfSY100, rxOfSX37;   // screen to R, truncated step by step
    // For ms 400, (12000 - 12345) * 10 / 400 truncates to -8, giving screen row 300 - 8 = 292.
    // Drawing rows count from the opposite edge: 600 - 292 - 1 = 307.
    int syOfRY12000, pyOfRY12000;
    // Column 3 lies left of the window in these views, hence the negative values: for ms 400, 400
    // + (1200 - 23456) * 10 / 400 gives -156.
    int sxOfMX3, myOfPY499;
    // The same formula without truncation: for ms 400, 12345 + (100.5 - 300) * 40 = 4365.
    double ryOfSYf100_5;
};

const Conv kConv[] = {
    {400, 2, 150, 30, 3000, 50, 18, 4345, 8936, 292, 307, -156, 10, 4365.0},
    {200, 4, 75, 61, 1500, 25, 9, 8345, 16196, 283, 316, -742, 41, 8355.0},
    {100, 8, 38, 123, 750, 12, 4, 10345, 19826, 266, 333, -1915, 103, 10350.0},
    {50, 16, 19, 246, 375, 6, 2, 11345, 21641, 231, 368, -4261, 226, 11347.5},
    {25, 32, 10, 493, 187, 3, 1, 11845, 22549, 162, 437, -8952, 473, 11846.25},
};

TEST_F(MapTest, ConversionsForEveryMeshSize) {
    // bindClientSize receives addresses, so the two values are static and outlive the test body.
    static int h = 600, w = 800;
    W::bindClientSize(&h, &w);
    W::m_iBlockSize = 10;
    for (const Conv& c : kConv) {
        SCOPED_TRACE(c.ms);
        // The mesh size has to come first, because setMapSize derives the block counts from it.
        W::setMeshSize(c.ms);
        ASSERT_TRUE(W::setMapSize(300, 300));
        sdwa[kViewCentreY] = 12345;
        sdwa[kViewCentreX] = 23456;
        EXPECT_EQ(Map::m_bms, c.bms);
        EXPECT_EQ(Sub::m_iBM, c.bms);
        EXPECT_EQ(Sub::m_iBY, c.blocks300);
        EXPECT_EQ(Sub::m_iBX, c.blocks300);
        EXPECT_EQ(Block::size(), c.blocks300 * c.blocks300);
        // Unlike blocks, these patches are 8 meshes a side whatever the mesh size: 300 / 8 = 37.5,
        // rounded up to 38.
        EXPECT_EQ(Map::m_puy, 38);
        EXPECT_EQ(W::getMYfromRY(12345), c.myOfRY12345);
        EXPECT_EQ(W::getMXfromRX(12345), c.myOfRY12345);
        EXPECT_EQ(W::getRYfromMY(7), 7 * c.ms);
        EXPECT_EQ(W::getRYfromMYC(7), c.ryOfMYC7);
        EXPECT_EQ(W::getRXfromMXC(7), c.ryOfMYC7);
        EXPECT_EQ(100 / Map::m_bms, c.byOf100);
        EXPECT_EQ(37 / Map::m_bms, c.bxOf37);
        EXPECT_EQ(W::getRYfromSY(100), c.ryOfSY100);
        EXPECT_EQ(W::getRXfromSX(37), c.rxOfSX37);
        EXPECT_EQ(W::getSYfromRY(12000), c.syOfRY12000);
        EXPECT_EQ(W::getPYfromRY(12000), c.pyOfRY12000);
        // Drawing row 499 is screen row 600 - 499 - 1 = 100, so both must give the same R row.
        EXPECT_EQ(W::getRYfromPY(499), c.ryOfSY100);
        EXPECT_EQ(W::getSXfromMX(3), c.sxOfMX3);
        EXPECT_EQ(W::getSYfromMY(3), W::getSYfromRY(3 * c.ms));
        EXPECT_EQ(W::getPYfromMY(3), 600 - W::getSYfromMY(3) - 1);
        EXPECT_EQ(W::getMYfromPY(499), c.myOfPY499);
        EXPECT_EQ(W::getMYfromSY(100), c.ryOfSY100 / c.ms);
        EXPECT_EQ(W::getMXfromSX(37), c.rxOfSX37 / c.ms);
        EXPECT_DOUBLE_EQ(W::getRYfromSYf(100.5), c.ryOfSYf100_5);
        EXPECT_DOUBLE_EQ(W::getRYfromPYf(498.5), c.ryOfSYf100_5);
        EXPECT_EQ(Map::getRYMax(), 300 * c.ms);
        EXPECT_EQ(Map::getArea(), 300LL * 300 * c.ms / 10);

        // The cursor is kept in meshes. setRYXfromAYX turns it into R units, and the _AY and _AX
        // forms read it directly instead of taking an argument.
        swa[kCursorRow] = 5;
        swa[kCursorCol] = 9;
        W::setRYXfromAYX();
        EXPECT_EQ(sdwa[kTrackCursorY], 5 * c.ms);
        EXPECT_EQ(sdwa[kTrackCursorX], 9 * c.ms);
        EXPECT_EQ(W::getPYfromMY_AY(), W::getPYfromMY(5));
        EXPECT_EQ(W::getSXfromMX_AX(), W::getSXfromMX(9));
    }
}

TEST_F(MapTest, ScreenConversionsOfTheLargestTerrainStayExact) {
    // 8192 meshes of 40 m at 1000 pixels a mesh: R times pixels leaves 32 bits.
    static int h = 2000, w = 2000;
    // Sub::init and Map::m_ms are set by hand, as the conversions need only the sizes and not a
    // grid of 8192 x 8192 meshes. 3,276,800 * 1000 is about 3.3 billion, beyond a signed 32-bit
    // integer. One mesh below the centre is 1000 pixels, which moves row 1000 to row 0.
    W::bindClientSize(&h, &w);
    W::m_iBlockSize = 1000;
    W::setMeshSize(400);
    Sub::init(8192, 8192, 400);
    Map::m_ms = 400;
    sdwa[kViewCentreY] = 8192 * 400;
    EXPECT_EQ(W::getSYfromRY(8192 * 400), 1000);
    EXPECT_EQ(W::getSYfromRY(8192 * 400 - 400), 0);
    EXPECT_EQ(W::getRYfromSY(0), 8192 * 400 - 400);
}

TEST_F(MapTest, UnderlayConversions) {
    static int h = 100, w = 200;
    W::bindClientSize(&h, &w);
    W::m_iBlockSize = 4;
    makeMap(100, 256);
    W::m_iBMPHeight = 512;
    W::m_iBMPWidth = 1024;
    // Half of the terrain's 256 * 100 = 25600 units, so the window centre falls on the centre of
    // the picture.
    sdwa[kViewCentreY] = 12800;
    sdwa[kViewCentreX] = 12800;
    // Drawing row 49 is screen row 50, the centre: the middle of the picture.
    EXPECT_DOUBLE_EQ(W::getBYfromPY(49), 256.0);
    EXPECT_DOUBLE_EQ(W::getBXfromSX(100), 512.0);
    // 8 pixels at 4 a mesh are 2 meshes out of 256, hence 4 of the 512 picture rows.
    EXPECT_DOUBLE_EQ(W::getBHfromSH(8), 512.0 * 8 / 4 / 256);
    EXPECT_DOUBLE_EQ(W::getBWfromSW(8), 1024.0 * 8 / 4 / 256);
    Map::init(0, 0, 100, 100);
    EXPECT_DOUBLE_EQ(W::getBYfromPY(49), 0.0) << "no terrain, no division by zero";
}

TEST_F(MapTest, SizingAndTheGridUnit) {
    int renewed = 0;
    static int* counter = nullptr;
    counter = &renewed;
    // The callback captures nothing, so it reaches the local count through the static pointer.
    W::m_pfnRenewGroundVertex = [] { ++*counter; };

    EXPECT_EQ(swa[kGridUnit], 100);
    W::setMeshSize(50);
    EXPECT_EQ(swa[kMeshSize], 50);
    EXPECT_EQ(swa[kGridUnit], 50) << "a 10 m grid on 5 m meshes is a 5 m grid";
    W::setMeshSize(100);
    EXPECT_EQ(swa[kGridUnit], 50) << "a larger mesh leaves the grid alone";
    // Both calls renewed the ground vertices, including the one that left the grid unit alone.
    EXPECT_EQ(renewed, 2);

    ASSERT_TRUE(W::setMapSize(512, 256));
    EXPECT_EQ(swa[kMapRows], 512);
    EXPECT_EQ(swa[kMapCols], 256);
    EXPECT_EQ(Map::m_my, 512);
    EXPECT_EQ(Map::m_mx, 256);
    EXPECT_EQ(Map::m_ms, 100);
    EXPECT_EQ(Map::m_gs, 50);
    // Nodes bound the intervals, so there is one more of them: 51200 / 50 = 1024 intervals and
    // 1025 nodes.
    EXPECT_EQ(Map::m_gy, 512 * 100 / 50 + 1);
    EXPECT_EQ(Map::m_gx, 256 * 100 / 50 + 1);
    EXPECT_EQ(Map::m_pux, 32);
    EXPECT_EQ(Sub::m_iMY, 512);
    EXPECT_EQ(Sub::m_iMS, 100);
    EXPECT_EQ(Block::size(), 64 * 32);
    EXPECT_EQ(W::m_sdwaMapIdx.size(), 512u * 256u);
    EXPECT_EQ(W::m_sbaSelectRegion.size(), 512u * 256u);
    EXPECT_EQ(Crossing::size(), 0);

    // A fresh grid is all sea at 8.0 m.
    for (int y : {0, 255, 511}) {
        for (int x : {0, 100, 255}) {
            EXPECT_EQ(W::getMapTyp(y, x), 0);
            EXPECT_EQ(Map::getSLv(y, x), 80);
            EXPECT_EQ(W::getMapIdx(y, x), 0);
        }
    }
    EXPECT_EQ(Map::getSLv(512, 256), 80);

    // Sizes the grid cannot take change nothing.
    EXPECT_FALSE(W::setMapSize(8193, 8193));
    EXPECT_FALSE(W::setMapSize(-1, 10));
    // Written past setMeshSize on purpose: setMapSize takes the mesh size from here, and only this
    // 0 makes the next call fail.
    swa[kMeshSize] = 0;
    EXPECT_FALSE(W::setMapSize(256, 256));
    EXPECT_EQ(Map::m_my, 512);
    EXPECT_FALSE(Map::init(10, 10, 801, 1));
    EXPECT_FALSE(Map::init(10, 10, 100, 0));
    EXPECT_EQ(Map::m_my, 512);
}

TEST_F(MapTest, HeightInterpolation) {
    makeMap(100, 4);
    // Mesh (0, 0): south-west 100, north-west 200, south-east 300, north-east raised far.
    Map::setSLv(0, 0, 100);
    Map::setSLv(1, 0, 200);
    Map::setSLv(0, 1, 300);
    Map::setSLv(1, 1, 1000);
    EXPECT_FLOAT_EQ(Map::getZ_RY(50, 0), 150.0f);
    EXPECT_FLOAT_EQ(Map::getZ_RX(0, 25), 150.0f);
    EXPECT_FLOAT_EQ(Map::getZ_RY(100, 0), 200.0f) << "on a node row: the node";
    EXPECT_FLOAT_EQ(Map::getZ_RYX(50, 0), 150.0f);
    // The height follows the plane through three corners: 100 + 0.25 * 100 + 0.75 * 200 = 275. A
    // bilinear blend would take in the 1000 and give 387.5.
    EXPECT_FLOAT_EQ(Map::getZ_RYX(25, 75), 275.0f) << "the north-east corner is not used";
    EXPECT_FLOAT_EQ(Map::getZ_RYX(99, 99), 397.0f);
    EXPECT_FLOAT_EQ(Map::getZ_RYX(0, 0), 100.0f);

    // The far edges are inside; one unit further is below everything.
    Map::setSLv(4, 4, 555);
    Map::setSLv(4, 3, 455);
    EXPECT_FLOAT_EQ(Map::getZ_RYX(400, 400), 555.0f);
    // Halfway between nodes (4, 3) and (4, 4). On the last node row the result must not depend on
    // a row 5, which does not exist.
    EXPECT_FLOAT_EQ(Map::getZ_RYX(400, 350), 505.0f);
    for (auto [y, x] : {std::pair{401, 0}, {0, 401}, {-1, 0}, {0, -1}})
        EXPECT_EQ(Map::getZ_RYX(y, x), Map::Z_OUTSIDE) << y << "," << x;

    EXPECT_EQ(Map::getAZ(0, 0), (100 + 200 + 300 + 1000) / 4);
    // (z10 + z11 - z00 - z01) vy + (z01 + z11 - z00 - z10) vx
    EXPECT_EQ(Map::getZAngle(0, 0, 1, 0), 200 + 1000 - 100 - 300);
    EXPECT_EQ(Map::getZAngle(0, 0, 0, 2), (300 + 1000 - 100 - 200) * 2);
    EXPECT_FALSE(Map::isHorizontal(0, 0));
    // The corners of mesh (2, 2) are nodes 2 and 3 each way, which lie between the raised ones and
    // still hold 80.
    EXPECT_TRUE(Map::isHorizontal(2, 2));

    // Fractions on a fine mesh.
    makeMap(25, 4);
    Map::setSLv(1, 0, 81);
    // 10 of 25 units up a rise of 1 is 0.4; whole-number division would lose it.
    EXPECT_FLOAT_EQ(Map::getZ_RY(10, 0), 80.4f);
    EXPECT_FLOAT_EQ(Map::getZ_RYX(10, 0), 80.4f);
}

TEST_F(MapTest, ElevationBlend) {
    makeMap(100, 4);
    Map::setSLv(1, 1, 100);
    // The old height weighs 1 and the new one 3: (100 * 1 + 200 * 3) / 4 = 175.
    Map::setSLvBlend(1, 1, 200, 1, 3);
    EXPECT_EQ(Map::getSLv(1, 1), 175);
    Map::setSLvBlend(1, 1, 0, 0, 5);
    EXPECT_EQ(Map::getSLv(1, 1), 0) << "no earlier weight: the new value";
    Map::setSLv(1, 1, 100);
    Map::setSLvBlend(1, 1, 50, 2, 1);
    EXPECT_EQ(Map::getSLv(1, 1), 83) << "(100 * 2 + 50) / 3 truncated";
    Map::setSLvBlend(1, 1, 7, 0, 0);
    EXPECT_EQ(Map::getSLv(1, 1), 7) << "no weights at all: no division";
}

TEST_F(MapTest, EveryAccessorChecksBothBounds) {
    makeMap(100, 8);
    // A marker that must survive the refused writes below; it is read back near the end.
    Map::setTyp(3, 3, 5);
    // Row and column need separate checks: counted row by row, (0, 8) would be index 8, which is
    // the valid mesh (1, 0).
    for (auto [y, x] : {std::pair{-1, 0}, {0, -1}, {8, 0}, {0, 8}, {-8, 3}, {3, -9}}) {
        SCOPED_TRACE(testing::Message() << y << "," << x);
        EXPECT_EQ(Map::getTyp(y, x), -1);
        EXPECT_EQ(W::getMapTyp(y, x), -1);
        EXPECT_EQ(W::getMapIdx(y, x), -1);
        EXPECT_EQ(Map::getPrm(y, x, 0), -1);
        EXPECT_FALSE(Map::isRoad(y, x));
        Map::setTyp(y, x, 9);
        Map::setPrm(y, x, 0, 9);
        W::setMapTyp(y, x, 25);
        W::setMapIdx(y, x, 9);
    }
    // Corners run one further than meshes.
    EXPECT_EQ(Map::getSLv(8, 8), 80);
    EXPECT_EQ(Map::getSLv(9, 0), Map::SLV_NO_LAND);
    EXPECT_EQ(Map::getSLv(-1, 0), Map::SLV_NO_LAND);
    EXPECT_EQ(Map::getSLv(0, -1), Map::SLV_NO_LAND);
    Map::setSLv(-1, -1, 5);
    Map::setSLv(9, 9, 5);
    // A mesh has parameters 0 and 1 only, so index 2 is refused for reading and writing.
    EXPECT_EQ(Map::getPrm(3, 3, 2), -1);
    Map::setPrm(3, 3, 2, 5);
    Map::setPrm(-1, 0, 5);
    // This form takes a mesh number; 8 x 8 meshes end at 63.
    Map::setPrm(64, 0, 5);
    EXPECT_EQ(Map::getTyp(3, 3), 5);
    EXPECT_EQ(Map::getZ_RYX(-100, -100), Map::Z_OUTSIDE);
    Map::setSLv(2, 2, 40000);
    EXPECT_EQ(Map::getSLv(2, 2), 32767) << "heights beyond 16 bits are held at the limit";

    // Sizes written without a grid behind them read as "outside", never past the arrays.
    Map::m_my = Map::m_mx = 256;
    // (100, 100) is within 256 x 256, but counted row by row it is entry 25700 while the arrays
    // still hold 64 meshes. The size fields alone cannot decide what is inside.
    EXPECT_EQ(Map::getTyp(100, 100), -1);
    EXPECT_EQ(Map::getPrm(100, 100, 1), -1);
    EXPECT_EQ(Map::getSLv(200, 200), Map::SLV_NO_LAND);
    EXPECT_EQ(W::getMapIdx(100, 100), -1);
    Map::setTyp(100, 100, 3);
    Map::setSLv(200, 200, 3);
    W::setMapTyp(100, 100, 25);
    // These last calls have no result to compare; they pass by returning.
    Map::checkTypSea();
    W::setMapIdxAll();
    W::setMapVal_byx(0, 0, 40);
}

TEST_F(MapTest, SeaFromElevationsAndCompression) {
    makeMap(100, 6);
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 6; x++)
            Map::setTyp(y, x, 4);
    // These nodes take all four corners from meshes (1, 1) and (1, 2), but leave (2, 1) its corner
    // at node (3, 2).
    for (auto [gy, gx] : {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 2}, {1, 3}, {2, 3}, {3, 1}})
        Map::setSLv(gy, gx, Map::SLV_NO_LAND);
    Map::checkTypSea();
    EXPECT_EQ(Map::getTyp(1, 1), 0);
    EXPECT_EQ(Map::getTyp(1, 2), 0);
    EXPECT_EQ(Map::getTyp(2, 1), 4) << "three corners without land are still land";
    EXPECT_EQ(Map::getTyp(0, 0), 4);

    const std::vector<int8_t> typ = Map::m_aTyp;
    const std::vector<int16_t> slv = Map::m_aSLv;
    Map::compress();
    EXPECT_FALSE(Map::m_aTyC.empty());
    EXPECT_LT(Map::m_aTyC.size(), typ.size());
    // The compressed copies survive resizing the grid: a load sizes the grid after them.
    ASSERT_TRUE(W::setMapSize(6, 6));
    ASSERT_TRUE(Map::decompress());
    EXPECT_EQ(Map::m_aTyp, typ);
    EXPECT_EQ(Map::m_aSLv, slv);
    EXPECT_TRUE(Map::m_aTyC.empty());
    EXPECT_TRUE(Map::m_aSLC.empty());

    // A copy of another size is refused and the grid kept.
    Map::compress();
    Map::m_aTyC.push_back(3);
    // Differs from the 4 that was packed, so reading 7 afterwards shows that the refused copy
    // overwrote nothing.
    Map::setTyp(0, 0, 7);
    EXPECT_FALSE(Map::decompress());
    EXPECT_EQ(Map::getTyp(0, 0), 7);
    Map::freeCompressArea();
    EXPECT_TRUE(Map::m_aTyC.empty());
}

TEST_F(MapTest, SubMeshHelpers) {
    Sub::init(10, 10, 100);
    struct Case {
        int y, x;
        V expect;
    };
    // Results are flat y, x pairs. A point on a mesh border belongs to the meshes on both sides,
    // higher index first: 200 gives rows 2 and 1. At 0 there is no mesh below, so only row 0
    // remains.
    const Case cases[] = {
        {150, 250, {1, 2}},       {200, 250, {2, 2, 1, 2}},
        {150, 300, {1, 3, 1, 2}}, {200, 300, {2, 3, 1, 3, 2, 2, 1, 2}},
        {0, 0, {0, 0}},           {0, 300, {0, 3, 0, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sub::RtoM(c.y, c.x), c.expect) << c.y << "," << c.x;

    // The mesh itself comes first, then its neighbours row by row; those off the 10 x 10 terrain
    // are left out.
    EXPECT_EQ(Sub::extendMesh9(5, 5), (V{5, 5, 4, 4, 4, 5, 4, 6, 5, 4, 5, 6, 6, 4, 6, 5, 6, 6}));
    EXPECT_EQ(Sub::extendMesh9(0, 9), (V{0, 9, 0, 8, 1, 8, 1, 9}));
    // The given meshes stay in front and no mesh appears twice: (0, 1) adds only (0, 2) and (1,
    // 2), as (0, 0) has already brought in the others.
    EXPECT_EQ(Sub::extendMesh9(V{0, 0, 0, 1}), (V{0, 0, 0, 1, 1, 0, 1, 1, 0, 2, 1, 2}));

    // Directions 0 to 3 are east, north, west and south, a quarter turn each, with y growing
    // northward.
    const int vy[4] = {0, 1, 0, -1}, vx[4] = {1, 0, -1, 0};
    for (int d = 0; d < 4; d++) {
        EXPECT_EQ(Sub::getVY4(d), vy[d]);
        EXPECT_EQ(Sub::getVX4(d), vx[d]);
        EXPECT_EQ(Sub::getVY360(d * 90), vy[d]);
        EXPECT_EQ(Sub::getVX360(d * 90), vx[d]);
    }
    // An angle between the axes, or a direction past 3, gives no movement.
    EXPECT_EQ(Sub::getVY360(45), 0);
    EXPECT_EQ(Sub::getVX4(4), 0);
    EXPECT_FALSE(Sub::init(10, 10, 0));
    EXPECT_EQ(Sub::m_iMS, 100);
}

} // namespace
