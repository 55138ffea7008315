#include "tests/world/WorldFixture.h"

#include "world/Block.h"
#include "world/Building.h"
#include "world/MainCanvasCity.h"
#include "world/Map.h"
#include "world/Property.h"
#include "world/RoadExtend.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using C = MainCanvasCity;

// A station store of the test's own, bound through the development hooks.
struct FakeStation {
    int my, mx;
    int32_t plm, pdh, pdo;
};
struct FakeStBuild {
    int st, my, mx;
};
std::vector<FakeStation> g_st;
std::vector<FakeStBuild> g_sb;
int g_cleared = 0;

class CityTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        g_st.clear();
        g_sb.clear();
        g_cleared = 0;
        C::s_stationSize = [] { return static_cast<int>(g_st.size()); };
        C::s_getStation = [](int st, C::Site& s) {
            if (st < 0 || st >= static_cast<int>(g_st.size()) || g_st[st].my < 0) return false;
            FakeStation& x = g_st[st];
            s = {x.my, x.mx, x.plm, &x.pdh, &x.pdo};
            return true;
        };
        C::s_stBuildSize = [] { return static_cast<int>(g_sb.size()); };
        C::s_getStBuild = [](int sb, int& st, int& my, int& mx) {
            if (sb < 0 || sb >= static_cast<int>(g_sb.size()) || g_sb[sb].st < 0) return false;
            st = g_sb[sb].st;
            my = g_sb[sb].my;
            mx = g_sb[sb].mx;
            return true;
        };
        W::m_pfnClearGroundID = [](int) { g_cleared++; };
    }
    void TearDown() override {
        C::reset();
        WorldTest::TearDown();
    }
    // A terrain of n x n rice-field meshes of 10 m.
    void field(int n) {
        makeMap(100, n);
        W::setMapTypAll(Map::TYP_FIELD);
    }
    static bool sameRandom(int32_t count, int32_t type) {
        return MainCanvasMath::RND_count == count && MainCanvasMath::RND_type == type;
    }
};

// ---- construction ----

TEST_F(CityTest, ConstructionKeepsTilesBuildingsAndBlocksInStep) {
    field(64);
    const int b0 = C::constructBuilding(10, 10, 25 + 2, -1); // a level-3 house
    ASSERT_GE(b0, 0);
    EXPECT_EQ(W::getMapTyp(10, 10), 27);
    EXPECT_EQ(W::getMapIdx(10, 10), b0);
    EXPECT_EQ(Block::getHP(1, 1), 3);
    EXPECT_EQ(g_cleared, 1);

    // Replaced by a company office of level 2: the house record is freed, its slot reused.
    const int b1 = C::constructBuilding(10, 10, 37 + 1, 0);
    EXPECT_EQ(b1, b0);
    EXPECT_EQ(Building::count(), 1);
    EXPECT_EQ(Building::m_type[b1], 38);
    EXPECT_EQ(Building::m_owner[b1], 0);
    EXPECT_EQ(Property::count(), 1);
    EXPECT_EQ(Block::getHP(1, 1), 0);
    EXPECT_EQ(Block::getOP(1, 1), 2);
    EXPECT_TRUE(Building::isOwner(10, 10));

    // The generator's form fills the slot it is given and leaves the 3D caches alone.
    EXPECT_EQ(C::constructBuilding_main(20, 20, 25, -1, 7), 7);
    EXPECT_EQ(Building::size(), 8);
    EXPECT_EQ(W::getMapIdx(20, 20), 7);
    EXPECT_EQ(g_cleared, 2);

    // Nothing is built off the terrain or of a type that is no building.
    EXPECT_EQ(C::constructBuilding(-1, 3, 25, -1), -1);
    EXPECT_EQ(C::constructBuilding(3, 64, 25, -1), -1);
    EXPECT_EQ(C::constructBuilding(3, 3, Map::TYP_FOREST, -1), -1);
    EXPECT_EQ(W::getMapTyp(3, 3), Map::TYP_FIELD);
    EXPECT_EQ(Building::count(), 2);
}

TEST_F(CityTest, ConstructibleTilesAndTheirResistance) {
    field(16);
    struct Case {
        int t;
        bool construct;
        int resistance;
    } cases[] = {{Map::TYP_SEA, false, INT_MAX},
                 {Map::TYP_RIVER, false, INT_MAX},
                 {Map::TYP_BOUGHT, false, INT_MAX},
                 {Map::TYP_VACANT, true, 0},
                 {Map::TYP_FIELD, true, 0},
                 {Map::TYP_FOREST, true, 2},
                 {Map::TYP_TRACK, false, INT_MAX},
                 {Map::TYP_DUG, false, INT_MAX},
                 {8, false, INT_MAX},
                 {23, false, INT_MAX},
                 {Map::TYP_STATION, false, INT_MAX},
                 {25, true, 2},
                 {27, true, 4},
                 {36, true, 13},
                 {37, true, 2},
                 {48, true, 13}};
    for (const Case& c : cases) {
        Map::setTyp(5, 5, c.t);
        EXPECT_EQ(C::isConstruct(5, 5), c.construct) << c.t;
        EXPECT_EQ(C::eviction(5, 5), c.resistance) << c.t;
    }
    EXPECT_FALSE(C::isConstruct(-1, 0));
    EXPECT_EQ(C::eviction(16, 0), INT_MAX);
}

TEST_F(CityTest, PlugInModelsOfTheSameKindAndLevel) {
    C::m_iMPHL = {3, 0, 3, 0, 5};
    C::m_iMPOL = {0, 3, 2, 0, 0};
    C::m_iMPCnt = 5;
    EXPECT_EQ(C::getBuildingList(24 + 3), (std::vector<int32_t>{0, 65536}));
    EXPECT_EQ(C::getBuildingList(36 + 3), (std::vector<int32_t>{0, 65537}));
    EXPECT_EQ(C::getBuildingList(24 + 5), (std::vector<int32_t>{0, 65540}));
    EXPECT_EQ(C::getBuildingList(24 + 1), (std::vector<int32_t>{0}));
    // A model with both levels 0 is never offered; one counted past the tables is ignored.
    C::m_iMPCnt = 9;
    EXPECT_EQ(C::getBuildingList(24 + 3), (std::vector<int32_t>{0, 65536}));

    // One draw picks among the candidates, every one of them in time.
    std::vector<int> seen;
    for (int i = 0; i < 200; i++) {
        const int id = C::rndID(27);
        ASSERT_TRUE(id == 0 || id == 65536) << id;
        seen.push_back(id);
    }
    EXPECT_NE(std::count(seen.begin(), seen.end(), 0), 0);
    EXPECT_NE(std::count(seen.begin(), seen.end(), 65536), 0);
}

// ---- development ----

// What one development step at a station does, worked out from the draws alone.
struct Expected {
    int my = -1, mx = -1; // the spot, -1 when the attempt stopped before
    int type = -1;        // the building put up, -1 none
    int32_t spent = 0;
};

int sqrtRound(int32_t v) {
    return static_cast<int>(std::sqrt(static_cast<float>(v)) + 0.5f);
}

Expected expectHouse(int cy, int cx, int32_t pdh, int timeScale) {
    Expected r;
    auto rnd = [](int n) { return MainCanvasMath::RND_get(n); };
    rnd(32);
    if (pdh < 16) return r;
    const int R = (30 - 2 * timeScale) * (30 - 2 * timeScale);
    int a = rnd(R), b = rnd(R);
    const int dy = a * b / 4096 * (rnd(2) * 2 - 1);
    a = rnd(R);
    b = rnd(R);
    const int dx = a * b / 4096 * (rnd(2) * 2 - 1);
    r.my = cy + dy;
    r.mx = cx + dx;
    const int t = W::getMapTyp(r.my, r.mx);
    int e;
    if (t == 3 || t == 4)
        e = 0;
    else if (t == 5)
        e = 2;
    else if (t >= 25 && t <= 36)
        e = t - 24 + 1;
    else if (t >= 37 && t <= 48)
        e = t - 36 + 1;
    else
        return r;
    int roads = 0;
    for (int d = 0; d < 4; d++)
        roads += Map::isRoad(r.my + Sub::getVY4(d), r.mx + Sub::getVX4(d));
    const int f = 5 / (roads + 1);
    const int32_t D = std::min(pdh, 2386092);
    const int root = sqrtRound(sqrtRound(rnd(D * 500) + D * 400));
    int L = root / ((std::abs(dy) + std::abs(dx)) * f + 5) - e;
    if (L < 1 || (L < e && t != 5)) return r;
    L = std::min(L, 12);
    r.type = 24 + L;
    r.spent = std::min(pdh, L * L * 128);
    return r;
}

TEST_F(CityTest, HouseLevelsFollowDistanceRoadsAndResistance) {
    // Spots on every kind of ground the rule tells apart, roads beside them in four patterns.
    struct Ground {
        const char* name;
        int tile;
        int roads; // 0 none, 1 one neighbour, 2 two, 4 four
    } grounds[] = {{"field", 4, 0},           {"field one road", 4, 1},
                   {"field two roads", 4, 2}, {"field four roads", 4, 4},
                   {"forest", 5, 0},          {"forest two roads", 5, 2},
                   {"house 3", 27, 0},        {"house 3 four roads", 27, 4},
                   {"office 1", 37, 2},       {"vacant", 3, 1}};
    for (int ts : {1, 6}) {
        for (const Ground& g : grounds) {
            SCOPED_TRACE(::testing::Message() << g.name << " time scale " << ts);
            sba[kTimeScale] = static_cast<int8_t>(ts);
            makeMap(100, 320);
            for (int y = 0; y < 320; y++) {
                for (int x = 0; x < 320; x++) {
                    const bool road = (g.roads == 1 && x % 3 == 0) ||
                                      (g.roads == 2 && x % 2 == 0) ||
                                      (g.roads == 4 && (x + y) % 2 == 0);
                    Map::setTyp(y, x, road ? 8 : g.tile);
                }
            }
            int built = 0;
            for (int i = 0; i < 150; i++) {
                g_st.assign(1, {160, 160, 0, 16 + i * 977, 0});
                const int32_t count = MainCanvasMath::RND_count, type = MainCanvasMath::RND_type;
                const Expected e = expectHouse(160, 160, g_st[0].pdh, ts);
                const int before = e.my >= 0 ? W::getMapTyp(e.my, e.mx) : -1;
                MainCanvasMath::RND_count = count;
                MainCanvasMath::RND_type = type;
                const int32_t pdh = g_st[0].pdh;
                C::develop_main(0, -1);
                if (e.type >= 0) {
                    ASSERT_EQ(W::getMapTyp(e.my, e.mx), e.type) << i;
                    ASSERT_EQ(g_st[0].pdh, pdh - e.spent) << i;
                    built++;
                    Map::setTyp(e.my, e.mx, g.tile); // the ground as it was
                } else {
                    if (e.my >= 0) {
                        ASSERT_EQ(W::getMapTyp(e.my, e.mx), before) << i;
                    }
                    ASSERT_EQ(g_st[0].pdh, pdh) << i;
                }
            }
            if (g.tile != 27) {
                EXPECT_GT(built, 0);
            }
        }
    }
}

TEST_F(CityTest, PotentialBelowSixteenBuildsNothing) {
    field(128);
    for (int32_t pd : {15, 16}) {
        g_st.assign(1, {64, 64, 0, pd, pd});
        const int32_t count = MainCanvasMath::RND_count, type = MainCanvasMath::RND_type;
        MainCanvasMath::RND_get(32);
        const int32_t count1 = MainCanvasMath::RND_count, type1 = MainCanvasMath::RND_type;
        MainCanvasMath::RND_count = count;
        MainCanvasMath::RND_type = type;
        C::develop_main(0, -1);
        // Below 16 the only draw is the land-value one; from 16 on both attempts draw.
        EXPECT_EQ(sameRandom(count1, type1), pd == 15) << pd;
    }
}

TEST_F(CityTest, SpotsStayWithinTheTimeScalesReach) {
    struct Case {
        int ts, reach;
    } cases[] = {{6, 25}, {1, 149}};
    for (const Case& c : cases) {
        sba[kTimeScale] = static_cast<int8_t>(c.ts);
        makeMap(100, 400);
        // Roads on every other mesh make distance weigh least (f = 1), so far spots build.
        for (int y = 0; y < 400; y++)
            for (int x = 0; x < 400; x++)
                Map::setTyp(y, x, (x + y) % 2 == 0 ? 8 : Map::TYP_FIELD);
        int far = 0;
        for (int i = 0; i < 1500; i++) {
            g_st.assign(1, {200, 200, 0, 2000000, 0});
            C::develop_main(0, -1);
        }
        for (int i = 0; i < Building::size(); i++) {
            if (!Building::isValid(i)) continue;
            const int d =
                std::max(std::abs(Building::m_my[i] - 200), std::abs(Building::m_mx[i] - 200));
            ASSERT_LE(d, c.reach) << c.ts;
            far = std::max(far, d);
        }
        EXPECT_GE(far, c.reach * 2 / 5) << c.ts;
    }
}

TEST_F(CityTest, LevelTwelveSpendsItsSquare) {
    field(128);
    bool seen = false;
    for (int i = 0; i < 400 && !seen; i++) {
        g_st.assign(1, {64, 64, 0, 1000000000, 0});
        C::develop_main(0, -1);
        if (g_st[0].pdh != 1000000000) {
            const int32_t spent = 1000000000 - g_st[0].pdh;
            const int L = static_cast<int>(std::lround(std::sqrt(spent / 128)));
            ASSERT_EQ(L * L * 128, spent);
            if (L == 12) {
                EXPECT_EQ(spent, 18432);
                seen = true;
            }
        }
    }
    EXPECT_TRUE(seen);
    // Never above level 12, however large the potential.
    for (int i = 0; i < Building::size(); i++) {
        if (Building::isValid(i)) {
            EXPECT_LE(Building::m_type[i], 36);
        }
    }
}

TEST_F(CityTest, OfficesGrowBesideOffices) {
    // Offices with level-2 offices around them: the potential doubles for each, up to its
    // 32-bit limit without overflow; without any office beside, a level is lost.
    field(128);
    for (int y = 0; y < 128; y++)
        for (int x = 0; x < 128; x++)
            if ((x + y) % 2 == 0) Map::setTyp(y, x, 38);
    int offices = 0;
    for (int i = 0; i < 300; i++) {
        g_st.assign(1, {64, 64, 0, 0, INT32_MAX});
        C::develop_main(0, -1);
        offices += g_st[0].pdo != INT32_MAX;
    }
    EXPECT_GT(offices, 0);

    // A potential of 16 gives a root term of 9 to 11: without an office beside, the lost level
    // leaves only the station's own mesh, at level 1.
    field(128);
    Building::reset();
    int lone = 0;
    for (int i = 0; i < 300; i++) {
        g_st.assign(1, {64, 64, 0, 0, 16});
        C::develop_main(0, -1);
    }
    for (int i = 0; i < Building::size(); i++) {
        if (!Building::isValid(i)) continue;
        EXPECT_EQ(Building::m_type[i], 37);
        EXPECT_EQ(Building::m_my[i], 64);
        EXPECT_EQ(Building::m_mx[i], 64);
        lone++;
    }
    EXPECT_EQ(lone, 1);
}

TEST_F(CityTest, LandValueFollowsTheStationsTraffic) {
    field(128);
    // Traffic of 320000 a month aims at round(sqrt(10000)) = 100: +3 while below, -1 after.
    g_st.assign(1, {64, 64, 320000, 0, 0});
    for (int i = 0; i < 32 * 200; i++)
        C::develop_main(0, -1);
    const int v = W::getMapVal_myx(64, 64);
    EXPECT_GE(v, 99);
    EXPECT_LT(v, 103);

    // A yard's station building wears the value down, never below 0.
    g_st.assign(1, {10, 10, -1, 0, 0});
    g_sb.assign(1, {0, 64, 64});
    for (int i = 0; i < 32 * 400; i++)
        C::develop_main(-1, 0);
    EXPECT_EQ(W::getMapVal_myx(64, 64), 0);
}

TEST_F(CityTest, LandValueIsHeldBelowItsLimit) {
    field(64);
    W::setMapVal_myx(32, 32, C::LAND_VALUE_MAX - 2);
    g_st.assign(1, {32, 32, INT32_MAX, 0, 0});
    for (int i = 0; i < 32 * 50; i++) {
        C::develop_main(0, -1);
        ASSERT_LE(W::getMapVal_myx(32, 32), C::LAND_VALUE_MAX);
    }
    EXPECT_GE(W::getMapVal_myx(32, 32), C::LAND_VALUE_MAX - 1);
    // Company land there is still priced within 64 bits, block by block.
    W::setMapTyp(32, 32, Map::TYP_BOUGHT);
    EXPECT_GT(W::getLandValue(C::LAND_VALUE_MAX), 0);
    EXPECT_LT(W::getLandValue(C::LAND_VALUE_MAX), INT64_MAX / (8192LL * 8192));
}

TEST_F(CityTest, DevelopVisitsStationsBuildingsAndRoadHeads) {
    field(256);
    // A yard far away whose building stands in the town, and a plain station.
    g_st.push_back({20, 20, -1, 50000, 0});
    g_st.push_back({200, 200, 1000, 50000, 0});
    g_st.push_back({-1, 0, 0, 50000, 0}); // a free slot
    g_sb.push_back({0, 128, 128});
    g_sb.push_back({-1, 0, 0});
    RoadExtend::add(0, 128, 131, 0, 1);
    W::setMapVal_myx(128, 131, 200);
    for (int i = 0; i < 300; i++) {
        for (FakeStation& s : g_st)
            s.pdh = 50000;
        C::develop();
    }
    int nearYard = 0, nearBuilding = 0, nearStation = 0;
    for (int i = 0; i < Building::size(); i++) {
        if (!Building::isValid(i)) continue;
        const int y = Building::m_my[i], x = Building::m_mx[i];
        nearYard += std::abs(y - 20) <= 25 && std::abs(x - 20) <= 25;
        nearBuilding += std::abs(y - 128) <= 25 && std::abs(x - 128) <= 25;
        nearStation += std::abs(y - 200) <= 25 && std::abs(x - 200) <= 25;
    }
    EXPECT_EQ(nearYard, 0) << "a yard is skipped";
    EXPECT_GT(nearBuilding, 0) << "its station building is not";
    EXPECT_GT(nearStation, 0);
    // The growth head moved east along a new road.
    EXPECT_GT(RoadExtend::m_mx[0], 131);
    EXPECT_TRUE(Map::isRoad(128, 132));
}

} // namespace
