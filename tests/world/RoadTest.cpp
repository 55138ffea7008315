#include "tests/world/WorldFixture.h"

#include "world/Block.h"
#include "world/Building.h"
#include "world/Crossing.h"
#include "world/Map.h"
#include "world/PutObj.h"
#include "world/RoadExtend.h"

#include <climits>
#include <random>
#include <vector>

namespace {

using V = std::vector<int32_t>;

class RoadTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        makeMap(100, 32);
        W::setMapTypAll(Map::TYP_FIELD);
    }
    static void roadRow(int y, int x0, int x1) {
        for (int x = x0; x <= x1; x++)
            ASSERT_GE(W::createRoad(y, x), 8);
    }
    static void roadColumn(int x, int y0, int y1) {
        for (int y = y0; y <= y1; y++)
            ASSERT_GE(W::createRoad(y, x), 8);
    }
    // The crossing graph as {NI, NT} of each direction of crossing n.
    static V links(int n) {
        V r;
        for (int d = 0; d < 4; d++)
            r.insert(r.end(), {Crossing::getNI(n, d), Crossing::getNT(n, d)});
        return r;
    }
};

// The search as it was first written: the store scanned level by level.
V levelScan(int si, int di) {
    const int n = Crossing::size();
    std::vector<int> label(n, 0), pred(n, -1);
    label[si] = 1;
    int level = 1;
    while (label[di] == 0) {
        int m = INT_MAX;
        for (int c = 0; c < n; c++) {
            if (label[c] > level) m = std::min(m, label[c]);
            if (label[c] != level) continue;
            for (int d = 0; d < 4; d++) {
                int v = Crossing::m_aNI[c * 4 + d];
                if (v >= 0 && label[v] == 0) {
                    label[v] = label[c] + Crossing::m_aNT[c * 4 + d];
                    pred[v] = c;
                    m = std::min(m, label[v]);
                }
            }
        }
        if (m == level) break;
        level = m;
    }
    if (label[di] == 0) return {};
    V chain;
    for (int c = di; c != si; c = pred[c])
        chain.insert(chain.begin(), c);
    chain.insert(chain.begin(), si);
    if (chain.size() < 3) return {};
    chain.insert(chain.begin(), label[di]);
    return chain;
}

// Crossings 0 ... n - 1 on meshes of their own, no links.
void bareGraph(int n) {
    Crossing::init(n);
    for (int i = 0; i < n; i++) {
        Crossing::m_my[i] = static_cast<int16_t>(i);
        Crossing::m_mx[i] = 0;
    }
}

void link(int a, int d, int b, int cost) {
    Crossing::setNI(a, d, b);
    Crossing::setNT(a, d, cost);
}

TEST_F(RoadTest, PiecesTakeTheirNeighbours) {
    EXPECT_EQ(W::createRoad(5, 5), 8) << "no road neighbour";
    EXPECT_EQ(W::createRoad(5, 6), 12);
    EXPECT_EQ(W::getMapTyp(5, 5), 9);
    EXPECT_EQ(Map::getPrm(5, 5, 0), -1);
    EXPECT_EQ(Map::getPrm(5, 6, 1), -1);
    EXPECT_EQ(Map::getRoadD(5, 5), 135) << "a one-sided piece";
    W::createRoad(5, 4);
    EXPECT_EQ(Map::getRoadD(5, 5), 0);
    EXPECT_EQ(W::getRoadNeighbor(5, 5), 2);
    EXPECT_EQ(W::searchNeiRoad4(5, 5, 1), 2);
    EXPECT_EQ(Map::searchRoadNei4(5, 5, 3), -1);

    // A road replaces a house, its building and its weight; never a station building.
    W::setMapTyp(9, 9, 27);
    Building::add(9, 9, 27, 0, -1);
    EXPECT_EQ(W::createRoad(9, 9), 8);
    EXPECT_EQ(Building::count(), 0);
    EXPECT_EQ(Block::getHP(1, 1), 0);
    W::setMapTyp(9, 10, 24);
    EXPECT_EQ(W::createRoad(9, 10), -1);
    EXPECT_EQ(W::getMapTyp(9, 10), 24);
    EXPECT_EQ(W::createRoad(-1, 3), -2);
    EXPECT_EQ(W::createRoad(3, 32), -2);
    EXPECT_FALSE(W::extendRoad(31, 31, 0, 1));
    EXPECT_TRUE(Map::isRoad(31, 31));

    // Axis angles of two-sided pieces and the heading along them.
    struct Axis {
        int t, axis;
    };
    for (const Axis a : {Axis{13, 0}, {14, 45}, {17, 45}, {18, 90}, {11, 135}, {20, 135}}) {
        Map::setTyp(20, 20, a.t);
        EXPECT_EQ(Map::getRoadD(20, 20), a.axis) << a.t;
    }
    Map::setTyp(20, 20, 18);
    EXPECT_EQ(Map::getRoadNextD360(20, 20, 45), 90);
    EXPECT_EQ(Map::getRoadNextD360(20, 20, 270), 270);
    EXPECT_EQ(Map::getRoadNextD360(20, 20, 180), 90) << "exactly 90 apart keeps the axis";
}

TEST_F(RoadTest, TeeCrossAndRemoval) {
    roadRow(5, 4, 6);
    EXPECT_EQ(Crossing::count(), 0);
    W::createRoad(6, 5);
    EXPECT_EQ(W::getMapTyp(5, 5), 15);
    EXPECT_TRUE(Map::isRoadCross(5, 5));
    ASSERT_EQ(Crossing::count(), 1);
    EXPECT_EQ(Crossing::searchIndex(5, 5), 0);

    static int cleared = 0;
    cleared = 0;
    W::m_pfnClearGroundID = [](int) { cleared++; };
    W::eraseRoad(6, 5);
    EXPECT_EQ(W::getMapTyp(6, 5), 3);
    EXPECT_EQ(W::getMapTyp(5, 5), 13);
    EXPECT_EQ(Crossing::count(), 1) << "a former crossing keeps its entry";
    EXPECT_GE(cleared, 2);
    W::eraseRoad(7, 7);
    EXPECT_EQ(W::getMapTyp(7, 7), 4) << "only a road is erased";

    W::createRoad(6, 5);
    W::createRoad(4, 5);
    EXPECT_EQ(W::getMapTyp(5, 5), 23);
    EXPECT_EQ(Crossing::count(), 1) << "the same mesh, the same crossing";

    // Removing a growth head's mesh frees the head.
    RoadExtend::add(0, 4, 5, -1, 0);
    W::eraseRoad(4, 5);
    EXPECT_FALSE(RoadExtend::isValid(0));
    EXPECT_EQ(W::getMapTyp(5, 5), 15);
}

TEST_F(RoadTest, CrossingGraph) {
    // A: a cross at (5, 3); B: a tee at (5, 9); a loop over row 8 joins their north arms.
    // A crossing scans its roads when it is made, so the two crossing meshes come last.
    roadRow(5, 1, 2);
    roadRow(5, 4, 8);
    roadRow(5, 10, 12);
    roadColumn(3, 2, 4);
    roadColumn(3, 6, 8);
    roadColumn(9, 6, 8);
    roadRow(8, 4, 8);
    W::createRoad(5, 9);
    EXPECT_EQ(links(0), (V{-1, 0, -1, 0, -1, 0, -1, 0})) << "B alone: dead ends only";
    W::createRoad(5, 3);
    const int a = Crossing::searchIndex(5, 3), b = Crossing::searchIndex(5, 9);
    ASSERT_EQ(Crossing::count(), 2);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(W::getMapTyp(5, 3), 23);
    EXPECT_EQ(W::getMapTyp(5, 9), 15);
    // East to B; north round the loop to B (cost by the meshes, not the road); the dead
    // ends west and south are no crossing.
    EXPECT_EQ(links(a), (V{b, 12, b, 12, -1, 0, -1, 0}));
    EXPECT_EQ(links(b), (V{-1, 0, a, 12, a, 12, -1, 0}));
    EXPECT_EQ(Crossing::searchNI(b, a), 1);
    EXPECT_EQ(Crossing::searchNI(b, 7), -1);

    // Cutting the loop: A's north side now ends in a dead end.
    W::eraseRoad(8, 6);
    Crossing::scanNeighbor(a);
    EXPECT_EQ(links(a), (V{b, 12, -1, 0, -1, 0, -1, 0}));
    // B still remembers the loop until it is scanned itself.
    EXPECT_EQ(Crossing::getNI(b, 1), a);
    EXPECT_EQ(Crossing::scanNeighbor_main(b, 1), -1);
    EXPECT_EQ(Crossing::getNI(b, 1), -1);

    // A third crossing on the A-B stretch splits it.
    W::createRoad(4, 6);
    const int c = Crossing::searchIndex(5, 6);
    ASSERT_EQ(c, 2);
    EXPECT_EQ(links(c), (V{b, 6, -1, 0, a, 6, -1, 0}));
    EXPECT_EQ(Crossing::getNI(a, 0), c);
    EXPECT_EQ(Crossing::getNI(b, 2), c);
}

TEST_F(RoadTest, BentRoadCostsByTheMeshes) {
    // Five meshes from A (2, 2) to B (5, 4), three rows and two columns apart.
    W::createRoad(2, 1);
    W::createRoad(1, 2);
    roadRow(2, 2, 4);
    roadColumn(4, 3, 5);
    W::createRoad(5, 3);
    W::createRoad(5, 5);
    const int a = Crossing::searchIndex(2, 2), b = Crossing::searchIndex(5, 4);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(Crossing::getNI(a, 0), b);
    EXPECT_EQ(Crossing::getNT(a, 0), 10);
    EXPECT_EQ(Crossing::getNI(b, 3), a);
    EXPECT_EQ(Crossing::getNT(b, 3), 10);
}

TEST_F(RoadTest, ScanLeavesOtherCrossingsAlone) {
    // P = crossing 0, far from Q; Q's east arm is a dead end, its west arm leads to R.
    W::createRoad(2, 1);
    W::createRoad(2, 3);
    W::createRoad(3, 2);
    W::createRoad(2, 2);
    const int p = Crossing::searchIndex(2, 2);
    ASSERT_EQ(p, 0);
    roadRow(20, 10, 20);
    W::createRoad(21, 12);
    W::createRoad(21, 18);
    const int r = Crossing::searchIndex(20, 12), q = Crossing::searchIndex(20, 18);
    ASSERT_GE(r, 0);
    ASSERT_GE(q, 0);

    // A dead end reports no crossing, not crossing 0 entered from the west.
    EXPECT_EQ(Crossing::scanNeighbor_main(q, 0), -1);
    EXPECT_EQ(Crossing::getNI(q, 0), -1);
    // The walk west reaches R by R's east side: crossing * 4 + direction.
    EXPECT_EQ(Crossing::scanNeighbor_main(q, 2), r * 4 + 0);

    // A stale link on a side the scan of Q must not touch: crossing 0's east, which a dead
    // end reported as "crossing 0 entered by 0" would have walked again.
    Crossing::setNI(p, 0, 9);
    Crossing::setNI(q, 2, -1);
    Crossing::scanNeighbor(q);
    EXPECT_EQ(Crossing::getNI(p, 0), 9);
    EXPECT_EQ(Crossing::getNI(q, 2), r);
    EXPECT_EQ(Crossing::getNI(r, 0), q);

    // From R east to Q, entered on Q's west side (2): Q's west is refreshed, not the side
    // 2 mod 2 = 0, its east.
    Crossing::setNI(q, 0, 9);
    Crossing::setNI(q, 2, 9);
    Crossing::scanNeighbor_main(r, 0);
    EXPECT_EQ(Crossing::getNI(q, 2), r);
    Crossing::setNI(q, 2, 9);
    Crossing::scanNeighbor(r);
    EXPECT_EQ(Crossing::getNI(q, 2), r);
    EXPECT_EQ(Crossing::getNI(q, 0), 9);
}

TEST_F(RoadTest, StoreIsCappedAtItsSixteenBitReach) {
    Crossing::resize(Crossing::MAX + 10);
    EXPECT_EQ(Crossing::size(), Crossing::MAX);
    Crossing::m_my.assign(Crossing::MAX, 31);
    roadRow(5, 4, 6);
    W::createRoad(6, 5);
    EXPECT_EQ(W::getMapTyp(5, 5), 15);
    EXPECT_EQ(Crossing::searchIndex(5, 5), -1) << "no slot is left";
    EXPECT_EQ(Crossing::size(), Crossing::MAX);
    Crossing::setNI(0, 0, Crossing::MAX);
    EXPECT_EQ(Crossing::getNI(0, 0), -1);
    EXPECT_EQ(Crossing::add(-1, 0), -1);
}

TEST_F(RoadTest, FirstLabelRule) {
    EXPECT_TRUE(Crossing::getTimeNeed(0, 1).empty()) << "empty graph";

    // 0 -> 1 costs 10 directly but 4 through 2; 1 keeps the label it got first.
    bareGraph(4);
    link(0, 0, 1, 10);
    link(0, 1, 2, 2);
    link(2, 0, 1, 2);
    link(1, 0, 3, 2);
    EXPECT_EQ(Crossing::getTimeNeed(0, 3), (V{13, 0, 1, 3}));
    EXPECT_EQ(levelScan(0, 3), (V{13, 0, 1, 3}));
    EXPECT_TRUE(Crossing::getTimeNeed(0, 1).empty()) << "a direct neighbour";
    EXPECT_TRUE(Crossing::getTimeNeed(2, 2).empty());
    EXPECT_TRUE(Crossing::getTimeNeed(3, 0).empty()) << "links are one-way here";
    EXPECT_TRUE(Crossing::getTimeNeed(0, 7).empty());

    // Equal labels: the lower index labels first, even at a higher cost.
    bareGraph(5);
    link(0, 0, 1, 2);
    link(0, 1, 2, 2);
    link(1, 0, 3, 10);
    link(2, 0, 3, 4);
    link(3, 0, 4, 2);
    EXPECT_EQ(Crossing::getTimeNeed(0, 4), (V{15, 0, 1, 3, 4}));
    // Two links to one crossing: the first direction counts.
    link(1, 0, 3, 2);
    link(1, 3, 3, 1);
    EXPECT_EQ(Crossing::getTimeNeed(0, 4), (V{7, 0, 1, 3, 4}));
}

TEST_F(RoadTest, SearchGivesTheLabelsOfTheLevelScan) {
    std::mt19937 rng(12345);
    for (int g = 0; g < 60; g++) {
        const int n = 5 + static_cast<int>(rng() % 25);
        bareGraph(n);
        for (int c = 0; c < n; c++)
            for (int d = 0; d < 4; d++) {
                if (rng() % 10 < 4) continue;
                // Few distinct costs make ties; a free link now and then.
                int cost =
                    g % 7 == 0 && rng() % 20 == 0 ? 0 : 2 * (1 + static_cast<int>(rng() % 4));
                link(c, d, static_cast<int>(rng() % n), cost);
            }
        for (int si = 0; si < n; si++)
            for (int di = 0; di < n; di++)
                ASSERT_EQ(Crossing::getTimeNeed(si, di), levelScan(si, di))
                    << "graph " << g << ": " << si << " -> " << di;
    }
}

TEST_F(RoadTest, ReferencesAndRoutes) {
    // One road along row 5 with tees at columns 3, 7, 11 and 15: crossings 0 ... 3.
    roadRow(5, 0, 19);
    for (int x : {3, 7, 11, 15})
        W::createRoad(6, x);
    for (int i = 0; i < 4; i++)
        ASSERT_EQ(Crossing::searchIndex(5, 3 + 4 * i), i);
    // A lone tee elsewhere.
    roadRow(20, 10, 12);
    W::createRoad(21, 11);
    const int lone = Crossing::searchIndex(20, 11);

    EXPECT_EQ(Crossing::getTimeNeed(0, 3), (V{1 + 3 * 8, 0, 1, 2, 3}));
    EXPECT_TRUE(Crossing::getTimeNeed(0, 1).empty());
    EXPECT_TRUE(Crossing::getTimeNeed(0, lone).empty());

    // As after a load: every parameter 0. The dead-end stretches must not name crossing 0.
    Map::m_aPrm.assign(Map::m_aPrm.size(), 0);
    Crossing::setRoadCrossingAll();
    EXPECT_EQ(Map::getCrossingShortest(5, 5), (V{1, 0})) << "east-bound names 1, west-bound 0";
    EXPECT_EQ(Map::getCrossingShortest(5, 13), (V{3, 2}));
    EXPECT_EQ(Map::getCrossingShortest(5, 1), (V{-1, -1}));
    EXPECT_EQ(Map::getCrossingShortest(5, 19), (V{-1, -1}));
    EXPECT_EQ(Map::getCrossingShortest(6, 7), (V{-1, -1})) << "a stub";
    EXPECT_EQ(Map::getCrossingShortest(20, 10), (V{-1, -1}));
    EXPECT_EQ(Map::getPrm(4, 4, 0), 0) << "other meshes keep theirs";

    // The first pair of strictly lowest cost: 1 -> 3 (17) before 0 -> 2 (17); then the
    // way from 3 back along the target's stretch: west.
    EXPECT_EQ(Crossing::getViaList(5, 5, 5, 13), (V{17, 1, 2, 3, 2}));
    EXPECT_EQ(Crossing::getViaList(5, 13, 5, 1), V{}) << "the target reaches no crossing";
    EXPECT_EQ(Crossing::getViaList(5, 5, 5, 9), (V{17, 0, 1, 2, 2}))
        << "1 -> 2 is direct, 1 -> 1 empty: 0 -> 2 comes first";

    // Building a road resets the references of its meshes until the next refresh.
    W::createRoad(4, 13);
    EXPECT_EQ(Map::getCrossingShortest(5, 13), (V{-1, -1}));
}

TEST_F(RoadTest, GrowthHeads) {
    W::setMapTyp(10, 10, Map::TYP_STATION);
    for (int n = 0; n < Block::size(); n++)
        Block::setLandValue(n, 3);
    ASSERT_EQ(RoadExtend::add(0, 10, 11, 0, 1), 0);
    for (int i = 0; i < 3000; i++)
        W::developRoad(0, 10, 10);
    // Value 3 carries the head to four meshes from its station building, and no further.
    EXPECT_TRUE(RoadExtend::isValid(0));
    EXPECT_EQ(RoadExtend::m_my[0], 10);
    EXPECT_EQ(RoadExtend::m_mx[0], 14);
    for (int x = 11; x <= 14; x++)
        EXPECT_TRUE(Map::isRoad(10, x)) << x;
    EXPECT_FALSE(Map::isRoad(10, 15));

    // A richer neighbourhood lets it go on, and a poor block the head grows from catches
    // up with its neighbours but for the time scale.
    for (int n = 0; n < Block::size(); n++)
        Block::setLandValue(n, 30);
    Block::setLandValue(Block::getIndex(1, 2), 20);
    sba[kTimeScale] = 1;
    for (int i = 0; i < 1000 && RoadExtend::m_mx[0] < 16; i++)
        W::developRoad(0, 10, 10);
    ASSERT_EQ(RoadExtend::m_mx[0], 16);
    EXPECT_EQ(W::getMapVal_byx(1, 1), 30) << "no neighbour above it";
    EXPECT_EQ(W::getMapVal_byx(1, 2), 20);
    for (int i = 0; i < 1000 && RoadExtend::m_mx[0] < 17; i++)
        W::developRoad(0, 10, 10);
    ASSERT_EQ(RoadExtend::m_mx[0], 17);
    EXPECT_EQ(W::getMapVal_byx(1, 2), 20 + (30 - 20 - 1));

    // Track land ahead: the head waits. The terrain's edge: the head is freed.
    W::setMapTyp(10, RoadExtend::m_mx[0] + 1, Map::TYP_TRACK);
    for (int i = 0; i < 200; i++)
        W::developRoad(0, 10, 10);
    EXPECT_TRUE(RoadExtend::isValid(0));
    ASSERT_EQ(RoadExtend::add(1, 0, 31, 0, 1), 1);
    for (int i = 0; i < 300 && RoadExtend::isValid(1); i++)
        W::developRoad(1, 0, 29);
    EXPECT_FALSE(RoadExtend::isValid(1));
    EXPECT_TRUE(Map::isRoad(0, 31));

    RoadExtend::add(7, 3, 3, 1, 0);
    RoadExtend::add(7, 4, 4, 1, 0);
    EXPECT_EQ(RoadExtend::count(), 3);
    RoadExtend::removeStBuild(7);
    EXPECT_EQ(RoadExtend::count(), 1);
    EXPECT_EQ(RoadExtend::add(5, 9, 9, 0, -1), 1) << "the first free slot";
}

TEST_F(RoadTest, RoadsInvalidateTheirGroundPatch) {
    PutObj::get(0).init(0, 0);
    PutObj::get(0).add(24, 80, 50, 50, 0);
    PutObj::get(Map::m_pux + 1).init(800, 800);
    PutObj::get(Map::m_pux + 1).add(24, 80, 850, 850, 0);
    W::createRoad(2, 2);
    EXPECT_EQ(PutObj::get(0).size(), 0);
    EXPECT_EQ(PutObj::get(Map::m_pux + 1).size(), 1);
    W::clearGroundID();
    EXPECT_EQ(PutObj::get(Map::m_pux + 1).size(), 0);

    // Flat rice fields get a decoration each, on the patch's own 8 x 8 meshes.
    W::setMapTyp(9, 9, 5);
    Map::setSLv(10, 10, 90);
    W::renewPutObj(Map::m_pux + 1, 800, 800);
    PutObj& p = PutObj::get(Map::m_pux + 1);
    EXPECT_EQ(p.size(), 64 - 1 - 3) << "the forest and the sloped meshes have none";
    EXPECT_EQ(p.m_id[0], 24);
    EXPECT_EQ(p.getRY(0), 850);
    EXPECT_EQ(p.getRX(0), 850);
    EXPECT_EQ(p.getRZ(0), 80);
    EXPECT_FLOAT_EQ(p.m_a[0], 0.0f);
    EXPECT_FLOAT_EQ(p.m_a[1], 90.0f);
    EXPECT_FLOAT_EQ(p.m_a[8], 270.0f) << "odd rows: 270 minus";
    EXPECT_EQ(p.getRX(9), 1150) << "the forest and a sloped mesh skipped";
    EXPECT_FLOAT_EQ(p.m_a[9], 180.0f);
}

} // namespace
