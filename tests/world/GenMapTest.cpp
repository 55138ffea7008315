/*
 * Generates whole terrains from fixed random seeds and checks them against rules instead of stored
 * maps, while smaller tests drive the road walkers, the end curves, the forest and village
 * searches and the starter railway plan by themselves. The fixture hooks into the generator, and
 * the hooks write to or read globals that the tests set and compare. A run needs the terrain sized
 * first, then the random state set, then createMap. Besides ordinary towns there are cases where a
 * search or walk cannot succeed and has to end of its own accord. Some towns are also saved as
 * pictures.
 */
#include "tests/world/WorldFixture.h"

#include "platform/Png.h"
#include "world/Block.h"
#include "world/Building.h"
#include "world/Crossing.h"
#include "world/MainCanvasCity.h"
#include "world/MainCanvasGen.h"
#include "world/Map.h"
#include "world/Property.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using G = MainCanvasGen;

// Buildings and roads span ranges of tile types, so they are sorted out before the switch deals
// with single types. Junctions get the darker grey, and a type not listed, such as sea, comes out
// black.
uint32_t tileColour(int t) {
    if (Map::isHouse(t)) return 0x3355FF;
    if (Map::isOffice(t)) return 0xFF4444;
    if (Map::isRoad(t)) return Map::isRoadCross(t) ? 0x555555 : 0x999999;
    switch (t) {
    case Map::TYP_FOREST:
        return 0x1F6B2A;
    case Map::TYP_FIELD:
        return 0xA8D870;
    default:
        return 0x000000;
    }
}

// One pixel per mesh (scale 1), north up.
void savePicture(const std::string& name, int scale = 1) {
    // Integer division spreads a mesh over scale x scale pixels. At scale 3 a terrain of 256 rows
    // gives 768 pixel rows, of which 0 to 2 show mesh row 255, the northernmost.
    const int h = Map::m_my * scale, w = Map::m_mx * scale;
    std::vector<uint32_t> px(static_cast<size_t>(h) * w);
    for (int r = 0; r < h; r++)
        for (int c = 0; c < w; c++)
            px[static_cast<size_t>(r) * w + c] =
                tileColour(Map::getTyp(Map::m_my - 1 - r / scale, c / scale));
    const char* dir = std::getenv("SENTO_BINARY_DIR");
    const std::string path =
        (dir ? std::string(dir) : std::filesystem::temp_directory_path().string()) + "/" + name;
    std::string err;
    // A fatal check leaves this helper alone: a failed write marks the test as failed, but the
    // caller goes on.
    ASSERT_TRUE(writePng(path, px.data(), w, h, w, &err)) << err;
}

std::vector<int> g_progress;
bool g_empty = false;
std::vector<G::RailPlan> g_plans;

int countTyp(int t) {
    return static_cast<int>(std::count(Map::m_aTyp.begin(), Map::m_aTyp.end(), t));
}

int roadCount() {
    return static_cast<int>(std::count_if(Map::m_aTyp.begin(), Map::m_aTyp.end(),
                                          [](int8_t t) { return Map::isRoad(t); }));
}

// The area is a square of 2r + 1 meshes a side, so a road in its corner counts as well; r = 5
// covers 121 meshes.
bool roadWithin(int my, int mx, int r) {
    for (int y = my - r; y <= my + r; y++)
        for (int x = mx - r; x <= mx + r; x++)
            if (Map::isRoad(y, x)) return true;
    return false;
}

class GenMapTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The hooks capture nothing and work on globals, which are emptied here so that no result
        // of an earlier test carries over.
        g_progress.clear();
        g_empty = false;
        G::s_progress = [](int i) { g_progress.push_back(i); };
        G::s_emptyLand = [] { return g_empty; };
        g_plans.clear();
        G::s_starterRailway = [](const G::RailPlan& p) { g_plans.push_back(p); };
        sba[kTimeScale] = 6;
    }
    void TearDown() override {
        // The hooks are static and would outlive the test, still filling its globals during later
        // ones.
        G::s_progress = nullptr;
        G::s_emptyLand = nullptr;
        G::s_starterRailway = nullptr;
        MainCanvasCity::reset();
        WorldTest::TearDown();
    }
    void generate(int n, int seed, int ms = 100) {
        makeMap(ms, n);
        // The random state has two parts, and both are set: with the count left over from an
        // earlier run, the same seed would not start from the same state.
        MainCanvasMath::RND_type = seed;
        MainCanvasMath::RND_count = 0;
        G::createMap(Sub::m_iBY, Sub::m_iBX);
    }

    // What every generated town holds.
    void expectTown() {
        EXPECT_EQ(la[kCash], 10000000);
        EXPECT_EQ(Building::size(), G::BUILDING_SLOTS);
        EXPECT_EQ(Building::count(), G::BUILDING_SLOTS);
        EXPECT_EQ(Property::count(), 0);
        int hp = 0, op = 0;
        for (int i = 0; i < Building::size(); i++) {
            const int t = Building::m_type[i], my = Building::m_my[i], mx = Building::m_mx[i];
            // Levels 1 and 2 are allowed, houses as 25 and 26, offices as 37 and 38. The check is
            // fatal because the weights below are worked out from the type.
            ASSERT_TRUE(t == 25 || t == 26 || t == 37 || t == 38) << i;
            EXPECT_EQ(W::getMapTyp(my, mx), t) << i;
            EXPECT_EQ(W::getMapIdx(my, mx), i);
            EXPECT_EQ(Building::m_owner[i], -1);
            // Beside a road, or around the centre or a junction or village seed (all roads).
            EXPECT_TRUE(roadWithin(my, mx, 5)) << my << "," << mx;
            (Map::isHouse(t) ? hp : op) += Map::isHouse(t) ? t - 24 : t - 36;
        }
        // The weights booked in the blocks must add up to the building levels, where a house of
        // type 26 counts 2 and an office of type 37 counts 1. Totals over the whole terrain are
        // compared, not single blocks.
        int bhp = 0, bop = 0;
        for (int n = 0; n < Block::size(); n++) {
            bhp += Block::getHP(n);
            bop += Block::getOP(n);
        }
        EXPECT_EQ(bhp, hp);
        EXPECT_EQ(bop, op);
        // Rounded up, so that a partly covered square counts too: 256 meshes give 2 squares a
        // side, 4 in all.
        const int squares = ((Map::m_my + 127) / 128) * ((Map::m_mx + 127) / 128);
        // Roads run over some of the forest.
        EXPECT_LE(countTyp(Map::TYP_FOREST), squares * G::FOREST_COUNT);
        EXPECT_GE(countTyp(Map::TYP_FOREST), squares * G::FOREST_COUNT * 9 / 10);
        EXPECT_EQ(countTyp(Map::TYP_SEA), 0);
        EXPECT_GT(Crossing::count(), 8);
        // The cursors stand on the town centre.
        EXPECT_TRUE(Map::isRoad(swa[kCursorRow], swa[kCursorCol]));
        // The track cursor is in terrain units and the other one in meshes, so row 128 with meshes
        // of 100 corresponds to 12800.
        EXPECT_EQ(sdwa[kTrackCursorY], swa[kCursorRow] * Map::m_ms);
        EXPECT_EQ(sdwa[kTrackCursorX], swa[kCursorCol] * Map::m_ms);
    }
};

// The last mesh a walker built, from its end point and direction.
std::pair<int, int> lastMesh(const std::vector<int32_t>& e) {
    const int ms = Map::m_ms, vy = e[2], vx = e[3];
    const bool straight = vy == 0 || vx == 0;
    // Goes one step back from the end point, a whole mesh when straight and half a mesh on both
    // axes when diagonal; the middle of that step lies in the mesh built. For {12850, 25100, 0, 1}
    // x runs from 25000 to 25100, which gives mesh (128, 250).
    const int py = e[0] - (straight ? vy * ms : vy * ms / 2);
    const int px = e[1] - (straight ? vx * ms : vx * ms / 2);
    return {(py + e[0]) / 2 / ms, (px + e[1]) / 2 / ms};
}

TEST_F(GenMapTest, GeneratedTownsAcrossSizes) {
    struct Case {
        int ms, n, timeScale, seed;
    } cases[] = {{100, 256, 6, 1}, {25, 256, 1, 2}, {400, 512, 3, 3}, {50, 1024, 6, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ms " << c.ms << " n " << c.n << " seed " << c.seed);
        sba[kTimeScale] = static_cast<int8_t>(c.timeScale);
        // SetUp runs once for all the cases, so the progress list is emptied between them.
        g_progress.clear();
        generate(c.n, c.seed, c.ms);
        expectTown();
        // One progress step per forest square, the count the progress screen divides by.
        const int squares = (c.n / 128 * c.n) / 128;
        ASSERT_EQ(static_cast<int>(g_progress.size()), squares);
        for (int i = 0; i < squares; i++)
            EXPECT_EQ(g_progress[i], i + 1);
        EXPECT_TRUE(g_plans.empty()) << "no railway outside a stage";
    }
}

TEST_F(GenMapTest, SameSeedSameTown) {
    generate(256, 12345);
    // Copies are needed, since the next run rebuilds the same static arrays.
    const std::vector<int8_t> typ = Map::m_aTyp;
    const std::vector<int8_t> btyp = Building::m_type;
    const std::vector<int16_t> by = Building::m_my;
    generate(256, 12345);
    EXPECT_EQ(Map::m_aTyp, typ);
    EXPECT_EQ(Building::m_type, btyp);
    EXPECT_EQ(Building::m_my, by);
    generate(256, 12346);
    EXPECT_NE(Map::m_aTyp, typ);
}

TEST_F(GenMapTest, EmptyLandIsRiceFieldOnly) {
    generate(256, 5); // a town played before, its buildings and a far cursor
    // Row 900 lies beyond the 256 rows and must be pulled in to 255, while column 20 is valid and
    // stays. Empty land has no town centre for the cursor to move to.
    swa[kCursorRow] = 900;
    swa[kCursorCol] = 20;
    g_empty = true;
    g_progress.clear();
    generate(256, 6);
    EXPECT_EQ(countTyp(Map::TYP_FIELD), 256 * 256);
    EXPECT_EQ(Building::count(), 0);
    EXPECT_EQ(Property::count(), 0);
    EXPECT_EQ(Crossing::count(), 0);
    for (int n = 0; n < Block::size(); n++) {
        ASSERT_EQ(Block::getLandValue(n), 0);
        ASSERT_EQ(Block::getHP(n) + Block::getOP(n), 0);
    }
    EXPECT_TRUE(g_progress.empty());
    EXPECT_EQ(la[kCash], 10000000);
    EXPECT_EQ(swa[kCursorRow], 255) << "kept on the terrain";
    EXPECT_EQ(swa[kCursorCol], 20);
}

TEST_F(GenMapTest, TrunkRoadsEndFiveMeshesFromAnEdge) {
    for (int ts : {1, 6}) {
        for (int seed = 1; seed <= 30; seed++) {
            sba[kTimeScale] = static_cast<int8_t>(ts);
            makeMap(100, 256);
            W::setMapTypAll(Map::TYP_FIELD);
            MainCanvasMath::RND_type = seed;
            const int C = 128 * 100 + 50, D = 100 * 100 + 50;
            // C and D give the centre of mesh (128, 100). The walkers start from the middle of its
            // east, north, west and south edges and head away from it. A braced list is evaluated
            // from left to right, so they also run in this order.
            const std::vector<int32_t> ends[] = {G::createMap_extendRoadN(C, D + 50, 0, 1),
                                                 G::createMap_extendRoadN(C + 50, D, 1, 0),
                                                 G::createMap_extendRoadN(C, D - 50, 0, -1),
                                                 G::createMap_extendRoadN(C - 50, D, -1, 0)};
            for (const std::vector<int32_t>& e : ends) {
                const auto [my, mx] = lastMesh(e);
                // Meshes run from 0 to 255, so 5 and 250 lie five from either edge. Both axes are
                // accepted, as a road drifting sideways may come to the edge beside it first.
                EXPECT_TRUE(my == 5 || my == 250 || mx == 5 || mx == 250)
                    << "seed " << seed << " ends at " << my << "," << mx;
                EXPECT_TRUE(Map::isRoad(my, mx));
            }
            // A trunk road only ever drifts sideways: its run along its axis stays.
            EXPECT_EQ(ends[0][3], 1);
            EXPECT_EQ(ends[1][2], 1);
            EXPECT_EQ(ends[2][3], -1);
            EXPECT_EQ(ends[3][2], -1);
        }
    }
}

TEST_F(GenMapTest, DiagonalWalkersBuildStaircases) {
    makeMap(100, 256);
    W::setMapTypAll(Map::TYP_FIELD);
    // From the east edge midpoint of mesh (100, 100), north-east; ten steps keep the heading.
    EXPECT_TRUE(G::createMap_extendRoadP_main({100 * 100 + 50, 101 * 100, 1, 1}, 105, 105));
    const int stairs[][2] = {{100, 101}, {101, 101}, {101, 102}, {102, 102}, {102, 103},
                             {103, 103}, {103, 104}, {104, 104}, {104, 105}, {105, 105}};
    for (const auto& m : stairs)
        EXPECT_TRUE(Map::isRoad(m[0], m[1])) << m[0] << "," << m[1];
    EXPECT_EQ(roadCount(), 10);
    // A road tile is 8 plus a bit per link: 1 east, 2 north, 4 west, 8 south. The first mesh has
    // no west bit because the walker began on its edge and (100, 100) carries no road.
    EXPECT_EQ(W::getMapTyp(100, 101), 8 + 2) << "leads north only";
    EXPECT_EQ(W::getMapTyp(101, 101), 8 + 1 + 8) << "east and south";
    EXPECT_EQ(W::getMapTyp(101, 102), 8 + 2 + 4) << "north and west";
    EXPECT_EQ(W::getMapTyp(105, 105), 8 + 8);
}

TEST_F(GenMapTest, CurveTurnsTheTrunkEnds) {
    makeMap(100, 256);
    // The east trunk ended at the edge x = 25100 running east: back to the centre of its last
    // mesh, a quarter turn, half a mesh on.
    const std::vector<int32_t> p = {12850, 25100, 0, 1,  25100, 12850, 1,  0,
                                    12850, 500,   0, -1, 500,   12850, -1, 0};
    // The second argument is the offset of an end in p, at four values an end, and the third the
    // turn in degrees, positive from east to north. Here x goes back from 25100 to 25050, heading
    // (0, 1) becomes (1, 0), and y goes on from 12850 to 12900.
    EXPECT_EQ(G::curve(p, 0, 90), (std::vector<int32_t>{12900, 25050, 1, 0}));
    EXPECT_EQ(G::curve(p, 4, -90), (std::vector<int32_t>{25050, 12900, 0, 1}));
    EXPECT_EQ(G::curve(p, 8, 90), (std::vector<int32_t>{12800, 550, -1, 0}));
    EXPECT_EQ(G::curve(p, 12, -90), (std::vector<int32_t>{550, 12800, 0, -1}));
    // A diagonal end turns diagonally.
    const std::vector<int32_t> d = {20000, 20050, 1, 1};
    // Both axes move by half a mesh: back to (19950, 20000), turned to (1, -1), on to (20000,
    // 19950).
    EXPECT_EQ(G::curve(d, 0, 90), (std::vector<int32_t>{20000, 19950, 1, -1}));
}

TEST_F(GenMapTest, StageLaysTheStarterRailwayPlan) {
    sba[kStage] = 1;
    generate(256, 77);
    ASSERT_EQ(g_plans.size(), 1u);
    const G::RailPlan& p = g_plans[0];
    // In a stage the cursor stands at the plan's row and column instead of on the town centre.
    EXPECT_EQ(swa[kCursorRow], p.row);
    EXPECT_EQ(swa[kCursorCol], p.col);
    // The centre, where the trunk roads start, lies 7 rows below or 6 above the track.
    const int cy = p.s < 0 ? p.row - 7 : p.row + 6, cx = p.col - 4 * p.u;
    EXPECT_TRUE(Map::isRoadCross(cy, cx));
    EXPECT_GE(std::min(p.railFX, p.railTX), 0);
    EXPECT_LE(std::max(p.railFX, p.railTX), Map::getRXMax());
}

TEST_F(GenMapTest, StarterRailwayGeometry) {
    makeMap(100, 256);
    const G::RailPlan a = G::getRailPlan(100, 100); // south-west of the middle
    EXPECT_EQ(a.row, 107);
    EXPECT_EQ(a.s, -1);
    EXPECT_EQ(a.col, 104);
    EXPECT_EQ(a.u, 1);
    EXPECT_EQ(a.y, 10700);
    EXPECT_EQ(a.x, 10400);
    EXPECT_EQ(a.stationRow, 105);
    // The rails start one mesh behind column 104 and run 10800 in the direction of u: 10300 +
    // 10800 = 21100, inside the terrain's width of 25600.
    EXPECT_EQ(a.railFX, 10300);
    EXPECT_EQ(a.railTX, 21100);
    for (int k = 0; k < 5; k++) {
        // The five spans are 200 long and start 25 meshes apart, the same distance as between
        // station columns 104 and 129.
        EXPECT_EQ(a.formFX[k], 10300 + 2500 * k);
        EXPECT_EQ(a.formTX[k], 10500 + 2500 * k);
    }
    EXPECT_EQ(a.stationCol[0], 104);
    EXPECT_EQ(a.stationCol[1], 129);
    EXPECT_EQ(a.yardFX, 20900);
    EXPECT_EQ(a.yardTX, 21100);
    EXPECT_EQ(a.z, 80);
    EXPECT_EQ(a.railSpd, 11);

    // East of column 200 there is no room for 10800, so u = -1 mirrors the x offsets: 19700 -
    // 10800 = 8900. The rows are no exact mirror image; the track lies 6 rows from the centre
    // instead of 7.
    const G::RailPlan b = G::getRailPlan(200, 200); // north-east
    EXPECT_EQ(b.row, 194);
    EXPECT_EQ(b.s, 1);
    EXPECT_EQ(b.col, 196);
    EXPECT_EQ(b.u, -1);
    EXPECT_EQ(b.stationRow, 195);
    EXPECT_EQ(b.railFX, 19700);
    EXPECT_EQ(b.railTX, 8900);
    EXPECT_EQ(b.formFX[1], 19700 - 2500);
    EXPECT_EQ(b.formTX[1], 19500 - 2500);
    EXPECT_EQ(b.stationCol[1], 171);
    EXPECT_EQ(b.yardFX, 19700 - 10600);
}

// ---- bounds ----

TEST_F(GenMapTest, ForestSearchGivesUpWithoutRiceField) {
    makeMap(100, 256); // all sea
    // Sea offers no mesh to plant, so the search has to return false rather than go on looking for
    // ever.
    EXPECT_FALSE(G::createMap_hayashi(0, 0));
    EXPECT_EQ(countTyp(Map::TYP_FOREST), 0);
    W::setMapTypAll(Map::TYP_FIELD);
    EXPECT_TRUE(G::createMap_hayashi(128, 128));
    EXPECT_EQ(countTyp(Map::TYP_FOREST), G::FOREST_COUNT);
}

TEST_F(GenMapTest, VillageSeedGivesUpWhenEveryMeshHasARoad) {
    makeMap(100, 256);
    W::setMapTypAll(Map::TYP_FIELD);
    // Roads fill rows and columns 20 to 59. Seen from (30, 25), the nearest mesh without one is in
    // column 19, six meshes away. The failed search is reported as {-1, -1}.
    for (int y = 20; y < 60; y++)
        for (int x = 20; x < 60; x++)
            Map::setTyp(y, x, 8);
    EXPECT_EQ(G::createMap_extendRoadC(30, 25, 30, 25), (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(countTyp(8), 40 * 40) << "nothing built";
    EXPECT_EQ(countTyp(Map::TYP_FIELD), 256 * 256 - 40 * 40);
}

TEST_F(GenMapTest, WalkersStopAtTheTerrainEdge) {
    makeMap(100, 256);
    W::setMapTypAll(Map::TYP_FIELD);
    // Started south of row 5 heading south, a trunk road never meets its stop rows.
    const std::vector<int32_t> e = G::createMap_extendRoadN(350, 12850, -1, 0);
    EXPECT_LT(e[0], 0);
    EXPECT_EQ(roadCount(), 4) << "rows 3 to 0";
    for (int y = 0; y < 4; y++)
        EXPECT_TRUE(Map::isRoad(y, 128));
    // A junction off the terrain cannot be reached.
    EXPECT_FALSE(G::createMap_extendRoadP_main({12850, 12850, 0, 1}, 400, 400));
    // walkLimit caps the steps, so a walker that cannot arrive adds a bounded number of road
    // meshes before it returns false.
    EXPECT_LE(roadCount(), 4 + G::walkLimit());
}

TEST_F(GenMapTest, TerrainsTooSmallForATownStillEnd) {
    // Forest squares overhang them, the trunk roads' stop rows are missing, the junctions
    // lie outside and rice field beside a road is scarce.
    for (int n : {1, 3, 16, 40}) {
        SCOPED_TRACE(n);
        generate(n, 3);
        // An upper bound, unlike the exact count in expectTown, because the fill may stop early
        // when it runs out of rice field.
        EXPECT_LE(Building::count(), G::BUILDING_SLOTS);
        // On one mesh the town centre's road leaves no rice field at all: the fill gives up.
        if (n == 1) {
            EXPECT_TRUE(Map::isRoad(0, 0));
            EXPECT_EQ(Building::count(), 0);
        }
        for (int i = 0; i < Building::size(); i++) {
            // Slots the fill did not reach are skipped, but a building that does exist must still
            // match its tile.
            if (!Building::isValid(i)) continue;
            EXPECT_EQ(W::getMapTyp(Building::m_my[i], Building::m_mx[i]), Building::m_type[i]);
        }
    }
}

TEST_F(GenMapTest, PicturesOfGeneratedTowns) {
    for (int seed : {1, 4711, 30000}) {
        generate(256, seed);
        // The fatal checks in expectTown leave just that helper, so the pictures of a failing town
        // are still written and can be looked at.
        expectTown();
        savePicture("gen_256_" + std::to_string(seed) + ".png");
        savePicture("gen_256_" + std::to_string(seed) + "_x3.png", 3);
    }
    generate(1024, 777);
    expectTown();
    savePicture("gen_1024_777.png");
}

} // namespace
