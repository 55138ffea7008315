/*
 * Checks the segment store of Rail: laying, dividing and merging track, the links from one segment
 * to the next, lengths and heights, and the queries by point, mesh and line. Pieces go straight to
 * Rail::add, which first tries to lengthen a segment already there, or to Rail::add_main, which
 * takes a slot of its own. The calls return segment indices, so many expectations depend on the
 * order in which slots are filled and freed. A final test compares the indexed queries with a
 * plain scan of the arrays after random changes.
 */
#include "tests/rail/RailFixture.h"

#include <algorithm>
#include <random>

namespace {

using TrackTest = RailTest;

TEST_F(TrackTest, CollinearPieceOfTheSameKindExtendsTheSegmentElseBecomesOne) {
    ASSERT_EQ(Rail::add(0, 8, 0, 1000, 1000, 0, 1000, 2000), 0);
    // The result is the index of the segment that now carries the piece, so 0 here means that
    // segment 0 was lengthened and no slot was used.
    EXPECT_EQ(Rail::add(0, 8, 0, 1000, 2000, 0, 1000, 3000), 0);
    EXPECT_EQ(ends(0), (V{1000, 1000, 1000, 3000}));
    EXPECT_EQ(Rail::length_cm(0), 2000);
    // Touching the segment with its far end only: the swapped try extends it.
    EXPECT_EQ(Rail::add(0, 8, 0, 1000, 4000, 0, 1000, 3000), 0);
    EXPECT_EQ(ends(0), (V{1000, 1000, 1000, 4000}));
    // Another speed class or type stands alone.
    EXPECT_EQ(Rail::add(0, 12, 0, 1000, 4000, 0, 1000, 5000), 1);
    EXPECT_EQ(Rail::add(1, 12, 0, 1000, 5000, 0, 1000, 6000), 2);
    // Not collinear: a segment of its own.
    EXPECT_EQ(Rail::add(1, 12, 0, 1000, 6000, 0, 1500, 7000), 3);
    EXPECT_EQ(Rail::size(), 4);
    EXPECT_EQ(Rail::count(), 4);
}

TEST_F(TrackTest, ARefusalAtTheNearEndIsFinal) {
    ASSERT_EQ(Rail::add(0, 8, 0, 1000, 1000, 0, 1000, 2000), 0);
    // This leaves a gap from 500 to 1000, which the next piece fills from the east end.
    ASSERT_EQ(Rail::add(0, 12, 0, 1000, 0, 0, 1000, 500), 1);
    // At F one segment leaves, of another class: the matching one at T is not tried.
    EXPECT_EQ(Rail::add(0, 12, 0, 1000, 1000, 0, 1000, 500), 2);
    EXPECT_EQ(ends(1), (V{1000, 0, 1000, 500}));
}

TEST_F(TrackTest, APieceDoublingBackOverASegmentLeavesItWhole) {
    ASSERT_EQ(Rail::add(0, 8, 0, 1000, 1000, 0, 1000, 3000), 0);
    // The piece touches the T end in line with the segment but runs back over it. Moving that end
    // to 2000 would shorten the segment, so the piece gets slot 1.
    EXPECT_EQ(Rail::add(0, 8, 0, 1000, 3000, 0, 1000, 2000), 1);
    EXPECT_EQ(ends(0), (V{1000, 1000, 1000, 3000}));
}

TEST_F(TrackTest, PiecesOutsideTheTerrainOrWithoutExtentAreRefused) {
    const int32_t top = Map::getRYMax();
    // One piece starts below each lower edge, one ends a unit beyond each upper edge, and the last
    // has equal ends. The terrain is square, so top serves for both axes.
    for (const V& p : {V{-1, 0, 100, 0}, V{0, -5, 0, 100}, V{0, 0, top + 1, 0}, V{0, 0, 0, top + 1},
                       V{500, 500, 500, 500}}) {
        EXPECT_EQ(Rail::add(0, 8, 0, p[0], p[1], 0, p[2], p[3]), -1) << p[0] << " " << p[1];
    }
    EXPECT_EQ(Rail::size(), 0);
    EXPECT_EQ(Rail::add(0, 8, 0, 0, 0, 0, top, top), 0) << "the far edges are inside";
}

TEST_F(TrackTest, DivisionSplitsInsideAndRefusesTheEnds) {
    ASSERT_EQ(Rail::add(0, 8, 0, 1000, 1000, 0, 1000, 3000), 0);
    // The section number and the T-end signal are set by hand to show where each goes: the number
    // is copied to both halves, the signal belongs to the end and moves with it.
    Rail::setHS(0, 7);
    const int32_t g = Signal::add();
    Rail::setSignal(0 | D, g);
    // A cut at an end would leave a half without length, so it is refused and no slot is taken.
    EXPECT_EQ(Rail::division(0, 0, 1000, 1000), -1);
    EXPECT_EQ(Rail::division(0, 0, 1000, 3000), -1);
    EXPECT_EQ(Rail::size(), 1);
    const int32_t k = Rail::division(0, 0, 1000, 2000);
    ASSERT_EQ(k, 1);
    EXPECT_EQ(ends(0), (V{1000, 1000, 1000, 2000}));
    EXPECT_EQ(ends(1), (V{1000, 2000, 1000, 3000}));
    EXPECT_EQ(hs(1), 7);
    EXPECT_EQ(Rail::getSignal(1 | D), g) << "the T-end signal moves to the second half";
    EXPECT_EQ(Rail::getSignal(0 | D), -1);
    // The halves are linked in both directions: running on from 0 leads to 1, and running back
    // from 1 leads to 0 reversed.
    EXPECT_EQ(Rail::getConnect(0, 0), 1);
    EXPECT_EQ(Rail::getConnect(1 | D, 0), 0 | D);
    EXPECT_EQ(Rail::length_cm(0), 1000);
    // A point with several segments through it divides each of them.
    ASSERT_EQ(Rail::add(0, 8, 0, 500, 1500, 0, 1500, 1500), 2);
    Rail::division(0, 1000, 1500);
    EXPECT_EQ(Rail::count(), 5);
    EXPECT_EQ(Rail::getAll_StartEnd(0, 1000, 1500).size(), 4u);
}

TEST_F(TrackTest, DivisionAtACrossingLine) {
    ASSERT_EQ(Rail::add(0, 8, 0, 0, 0, 100, 1000, 1000), 0);
    // The line from (1000, 0) to (0, 1000) meets the diagonal at (500, 500), halfway along, so the
    // height there is half of 100. The line at row 2000 misses it and gives -1.
    EXPECT_EQ(Rail::divisionSegment(0, 1000, 0, 0, 1000), 1);
    EXPECT_EQ(ends(0), (V{0, 0, 500, 500}));
    EXPECT_EQ(Rail::m_iTZ[0], 50);
    EXPECT_EQ(Rail::divisionSegment(0, 2000, 0, 2000, 1000), -1);
}

TEST_F(TrackTest, MergeJoinsOnlyAStraightRunOfOneKind) {
    ASSERT_EQ(Rail::add(0, 8, 0, 1000, 0, 0, 1000, 1000), 0);
    // The other speed class keeps add from lengthening segment 0. The merge below joins the two
    // all the same, since it goes by type and direction.
    ASSERT_EQ(Rail::add(0, 12, 0, 1000, 1000, 0, 1000, 2000), 1);
    const int32_t g = Signal::add();
    Rail::setSignal(1 | D, g);
    EXPECT_EQ(Rail::merge(0, 1000, 1000), 0);
    EXPECT_EQ(ends(0), (V{1000, 0, 1000, 2000}));
    EXPECT_FALSE(Rail::isValid(1));
    EXPECT_EQ(Rail::getSignal(0 | D), g) << "the far end keeps its signal";
    EXPECT_EQ(Rail::length_cm(0), 2000);

    // A bend, a trench beside a tunnel, and a point with one or three ends stay as they are.
    ASSERT_EQ(Rail::add(0, 8, 0, 3000, 0, 0, 3000, 1000), 1);
    ASSERT_EQ(Rail::add(0, 8, 0, 3000, 1000, 0, 3500, 2000), 2);
    EXPECT_EQ(Rail::merge(0, 3000, 1000), -1);
    ASSERT_EQ(Rail::add(2, 8, 0, 5000, 0, 0, 5000, 1000), 3);
    ASSERT_EQ(Rail::add(3, 8, 0, 5000, 1000, 0, 5000, 2000), 4);
    EXPECT_EQ(Rail::merge(0, 5000, 1000), -1);
    // One end stands at this point, so there is nothing to join it with.
    EXPECT_EQ(Rail::merge(0, 5000, 0), -1);
    // Two segments folded onto each other from one point are not one run.
    ASSERT_EQ(Rail::add_main(0, 8, 0, 7000, 0, 0, 7000, 1000), 5);
    ASSERT_EQ(Rail::add_main(0, 8, 0, 7000, 0, 0, 7000, 2000), 6);
    EXPECT_EQ(Rail::merge(0, 7000, 0), -1);
    EXPECT_EQ(ends(6), (V{7000, 0, 7000, 2000}));
    EXPECT_EQ(Rail::count(), 7);
}

TEST_F(TrackTest, ContinuationsFollowTheHeadingRule) {
    // A arrives at P = (1000, 1000); B goes straight on, C leaves at 60 degrees.
    const int32_t A = Rail::add(0, 8, 0, 1000, 0, 0, 1000, 1000);
    const int32_t B = Rail::add(0, 12, 0, 1000, 1000, 0, 1000, 2000);
    // 1732 north for 1000 east is a heading of 60 degrees, against 0 for A.
    const int32_t C = Rail::add(0, 12, 0, 1000, 1000, 0, 2732, 2000);
    // The second argument selects the link: 0 is the main continuation, 1 the diverging one.
    EXPECT_EQ(Rail::getConnect(A, 0), B);
    EXPECT_EQ(Rail::getConnect(A, 1), -1) << "60 degrees is never a continuation";
    EXPECT_EQ(Rail::getConnect(C | D, 0), -1);
    EXPECT_EQ(Rail::getConnect(C | D, 1), -1);
    // A branch at 30 degrees is the diverging continuation.
    const int32_t E = Rail::add(0, 12, 0, 1000, 1000, 0, 1577, 2000);
    Rail::renewConnect(0, 1000, 1000);
    EXPECT_EQ(Rail::getConnect(A, 0), B);
    EXPECT_EQ(Rail::getConnect(A, 1), E);
    EXPECT_EQ(Rail::getConnect(B | D, 0), A | D);

    // Two segments at a sharp angle still continue into each other.
    const int32_t F = Rail::add(0, 8, 0, 5000, 0, 0, 5000, 1000);
    // G goes 1000 south for 100 east, a turn of about 84 degrees. With only two ends at the point
    // it is accepted, although 60 degrees was refused where three segments met.
    const int32_t G = Rail::add(0, 8, 0, 5000, 1000, 0, 4000, 1100);
    EXPECT_EQ(Rail::getConnect(F, 0), G);
    EXPECT_EQ(Rail::getConnect(G | D, 0), F | D);
    // Once erased, the neighbour's end is a dead end.
    Rail::erase(G);
    EXPECT_EQ(Rail::getConnect(F, 0), -1);
    EXPECT_TRUE(Rail::isStop(F));
    EXPECT_EQ(Rail::getConnect(G, 0), -1);
}

TEST_F(TrackTest, ElevatedTrackAboveAGroundEndDoesNotJoinIt) {
    const int32_t g = Rail::add(0, 8, 0, 1000, 0, 0, 1000, 1000);
    const int32_t e = Rail::add(1, 8, 100, 1000, 1000, 100, 1000, 2000);
    // With a height, the query returns just the ends at that height; without one, both ends
    // standing over the same point.
    EXPECT_EQ(Rail::getAll_StartEnd(0, 1000, 1000), (V{g | D}));
    EXPECT_EQ(Rail::getAll_StartEnd(1000, 1000), (V{g | D, e}));
    EXPECT_EQ(Rail::getConnect(g, 0), -1);
    EXPECT_EQ(Rail::searchNext(e | D), -2);
    EXPECT_TRUE(Rail::isElevated(e));
    EXPECT_FALSE(Rail::isElevated(g));
}

TEST_F(TrackTest, AFullStoreRefusesNewSegmentsAndChangesNothing) {
    EXPECT_FALSE(Rail::resize(16384));
    for (int32_t i = 0; i < Rail::MAX_SIZE; i++) {
        // Rows of 160 segments, each 100 long and 150 apart, leave gaps of 50, so no two touch.
        // Fewer than 16384 segments end at row 10 + 102 * 150 = 15310 at most, clear of the pieces
        // tried at row 20000.
        const int32_t y = 10 + (i / 160) * 150, x = 10 + (i % 160) * 150;
        ASSERT_EQ(Rail::add_main(0, 8, 0, y, x, 0, y, x + 100), i);
    }
    EXPECT_EQ(Rail::add_main(0, 8, 0, 20000, 20000, 0, 20000, 20500), -1);
    EXPECT_EQ(Rail::size(), Rail::MAX_SIZE);
    // The track-end marker at F stays where it is when the piece cannot be laid.
    const int32_t a = Antenna::add(0, 0, 20000, 20000);
    EXPECT_EQ(Rail::add(0, 8, 0, 20000, 20000, 0, 20000, 20500), -1);
    EXPECT_EQ(Antenna::searchIndex(0, 20000, 20000), a);
    EXPECT_EQ(Antenna::searchIndex(0, 20000, 20500), -1);
    // Extending still works, and an erased slot is taken again.
    EXPECT_EQ(Rail::add(0, 8, 0, 10, 110, 0, 10, 130), 0);
    Rail::erase(5);
    EXPECT_EQ(Rail::add(0, 8, 0, 20000, 20000, 0, 20000, 20500), 5);
}

// A point in plan and the height expected there.
struct GeomCase {
    int32_t y, x;
    int32_t z;
};

TEST_F(TrackTest, LengthsHeightsAndPositions) {
    // 300 north, 400 east, 30 up.
    const int32_t n = Rail::add(0, 8, 0, 0, 0, 30, 300, 400);
    // In plan the sides 300 and 400 give 500. With the rise of 30 the length is about 500.9, which
    // is rounded to 501.
    EXPECT_EQ(Rail::length_h_cm(n), 500);
    EXPECT_EQ(Rail::length_cm(n), 501);
    EXPECT_EQ(Rail::length_um(n), int64_t{501} * 1800000);
    // Heights are interpolated and rounded half away from the F end's height.
    for (const GeomCase& c : {GeomCase{3, 4, 0}, GeomCase{6, 8, 1}, GeomCase{150, 200, 15},
                              GeomCase{300, 400, 30}, GeomCase{0, 0, 0}})
        EXPECT_EQ(Rail::getZ(n, c.y, c.x), c.z) << c.y << "," << c.x;
    const int32_t r = Rail::add(0, 8, 30, 1000, 0, 0, 1300, 400);
    EXPECT_EQ(Rail::getZ(r, 1006, 8), 29);
    // By distance the height is cut off, not rounded: 30 * 250 / 501 is 14.97 and gives 14. The
    // row and column below are rounded: 149.7 gives 150.
    EXPECT_EQ(Rail::getPosRZ(n, 250), 14);
    EXPECT_EQ(Rail::getPosRY(n | D, 501), 0);
    EXPECT_EQ(Rail::getPosRYX(n, 250), (V{150, 200}));
    EXPECT_EQ(Rail::getStartZYX(n | D), (V{30, 300, 400}));
    EXPECT_EQ(Rail::getEndZYX(n | D), (V{0, 0, 0}));
    EXPECT_EQ(Rail::getVectorZYX(n | D), (V{-30, -300, -400}));
    EXPECT_EQ(Rail::getAngleYX360(n), 36);
    EXPECT_EQ(Rail::getAngleYX360(n | D), 216);
    EXPECT_EQ(Rail::diffAngleYX360(n, n | D), 180);
    // A position counted from one end becomes the rest of the length when counted from the other.
    EXPECT_EQ(Rail::getRP(n | D, 1000), Rail::length_um(n) - 1000);
    EXPECT_EQ(Rail::getPos_h_cm(n | D, 0, 0), 500);
    EXPECT_EQ(Rail::getMaxSP_km(n), 400);
    EXPECT_EQ(Rail::getCost(24), 576);
    // Invalid references answer with the agreed fallbacks.
    EXPECT_EQ(Rail::getZ(99, 0, 0), -1);
    EXPECT_EQ(Rail::length_h_cm(99), -1);
    EXPECT_EQ(Rail::getPosRZ(99, 5), 0);
    EXPECT_TRUE(Rail::getVectorZYX(99).empty());
    // The vector (3, 4) points from F to T, yet the answer is the reversed reference; the opposite
    // vector gives the plain one.
    EXPECT_EQ(Rail::getRB_rzyxwv(15, 150, 200, 3, 4), n | D);
    EXPECT_EQ(Rail::getRB_rzyxwv(15, 150, 200, -3, -4), n);
}

TEST_F(TrackTest, MeshCrossingsAndTheDrawList) {
    const int32_t a = Rail::add(0, 8, 0, 50, 0, 0, 50, 300);   // through mesh (0, 1)
    const int32_t b = Rail::add(1, 8, 0, 60, 0, 0, 60, 150);   // ends inside it
    const int32_t c = Rail::add(1, 8, 40, 40, 0, 40, 40, 300); // elevated through it
    const int32_t d = Rail::add(0, 8, 0, 20000, 0, 0, 20000, 300);
    // The part inside the mesh is returned, here from its west edge at 100 to its east edge at
    // 200. Segment b stops at 150 and does not cross, so its result is empty.
    EXPECT_EQ(Rail::getCrossM(a, 0, 1), (V{50, 100, 50, 200}));
    EXPECT_TRUE(Rail::getCrossM(b, 0, 1).empty());
    EXPECT_EQ(Rail::getAllM(0, 1, false), (V{a}));
    EXPECT_EQ(Rail::getAllM(0, 1, true), (V{c}));
    EXPECT_EQ(Rail::getAllM_main(0, 1, 0, 10), (V{a}));
    EXPECT_EQ(Rail::getAllR(50, 120, false), (V{a}));
    // Unlike the mesh query above, this one also reports b, which ends inside the area, and it
    // lists the highest index first.
    EXPECT_EQ(Rail::getAllR(0, 100, 100, 200, true), (V{c, b}));

    // Ground before elevated, each from the highest index down.
    const std::vector<int32_t>& all = Rail::getPutList();
    // Each segment takes 12 values, and offset 4 holds its row. The rows 20000, 50, 40 and 60
    // therefore show the order d, a, c, b.
    ASSERT_EQ(all.size(), 4u * 12);
    EXPECT_EQ(all[4], 20000);
    EXPECT_EQ(all[12 + 4], 50);
    EXPECT_EQ(all[24 + 4], 40);
    EXPECT_EQ(all[36 + 4], 60);
    EXPECT_EQ(all[9], 300);
    Map::m_rty = 10000;
    EXPECT_EQ(Rail::getPutList().size(), 3u * 12) << "the list follows the drawn area";
    // Both changes have to show in the next list: d stays out although the area is wide again, and
    // the first record, now a, carries the new section number.
    Rail::erase(d);
    Rail::setHS(a, 3);
    Map::m_rty = Map::getRYMax();
    EXPECT_EQ(Rail::getPutList().size(), 3u * 12);
    EXPECT_EQ(Rail::getPutList()[2], 3);
}

TEST_F(TrackTest, ArraysWrittenByALoadAreFoundAfterInitAry) {
    // The loop writes the arrays directly, past add and its bookkeeping. Until init_ary rebuilds
    // lengths, links and the lookup by place, the queries below cannot be relied on.
    ASSERT_TRUE(Rail::resize(3));
    // Segment 2 starts at row 10000000, far beyond the terrain, and must still be found from that
    // end and from a point along it.
    const V f{0, 0, 10000000}, t{500, 1000, 0};
    for (int32_t n = 0; n < 3; n++) {
        Rail::m_iFY[static_cast<size_t>(n)] = f[static_cast<size_t>(n)];
        Rail::m_iFX[static_cast<size_t>(n)] = 100 * n;
        Rail::m_iTY[static_cast<size_t>(n)] = t[static_cast<size_t>(n)];
        Rail::m_iTX[static_cast<size_t>(n)] = 100 * n;
    }
    Rail::init_ary();
    EXPECT_EQ(Rail::getAll_StartEnd(0, 0, 0), (V{0}));
    EXPECT_EQ(Rail::getAll_RYX(300, 100), (V{1}));
    EXPECT_EQ(Rail::getAll_StartEnd(0, 10000000, 200), (V{2}));
    EXPECT_EQ(Rail::getAll_RYX(1000, 200), (V{2}));
    EXPECT_EQ(Rail::getConnect(0, 0), -1);
    EXPECT_EQ(Rail::length_cm(1), 1000);
}

// The bucket grid must answer exactly what a scan of every slot answers, in the same order.
TEST_F(TrackTest, QueriesMatchAScanOfAllSlots) {
    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    // A grid of 24 by 24 points for 400 segments makes shared ends and crossings frequent.
    const auto pt = [&rng](int m) { return static_cast<int32_t>(rng() % 24) * m; };
    for (int i = 0; i < 400; i++) {
        const int32_t fy = pt(300), fx = pt(300);
        int32_t ty = pt(300), tx = pt(300);
        // Equal ends would be a piece without extent, so T is moved one grid step east.
        if (ty == fy && tx == fx) tx += 300;
        Rail::add_main(0, 8, pt(1) % 3, fy, fx, pt(1) % 3, ty, tx);
    }
    // Erasing leaves holes in the slots, which the queries have to skip.
    for (int i = 0; i < 60; i++)
        Rail::erase(static_cast<int32_t>(rng() % 400));
    for (int i = 0; i < 60; i++) {
        const int32_t n = static_cast<int32_t>(rng() % 400);
        if (!Rail::isValid(n)) continue;
        const V e = Rail::getStartZYX(n), t = Rail::getEndZYX(n);
        // Ends are multiples of 300, so their middle is an exact multiple of 150 and lies on the
        // line. The query points below use the same step of 150 and so also hit these cuts.
        Rail::division(n, Rail::getZ(n, (e[1] + t[1]) / 2, (e[2] + t[2]) / 2), (e[1] + t[1]) / 2,
                       (e[2] + t[2]) / 2);
    }
    for (int q = 0; q < 600; q++) {
        const int32_t z = pt(1) % 3, y = static_cast<int32_t>(rng() % 47) * 150,
                      x = static_cast<int32_t>(rng() % 47) * 150;
        V se, re, rz, ryx;
        for (int32_t n = 0; n < Rail::size(); n++) {
            if (!Rail::isValid(n)) continue;
            const size_t i = static_cast<size_t>(n);
            // A bare index is a segment that leaves the point from its F end; one that has its T
            // end there is entered reversed.
            if (Rail::m_iFZ[i] == z && Rail::m_iFY[i] == y && Rail::m_iFX[i] == x)
                se.push_back(n);
            else if (Rail::m_iTZ[i] == z && Rail::m_iTY[i] == y && Rail::m_iTX[i] == x)
                se.push_back(n | D);
            if (Rail::isPointOnLine(n, y, x)) ryx.push_back(n);
            if (Rail::isPointOnLine(n, z, y, x)) rz.push_back(n);
        }
        // The expectation for searchRailEnd is the reverse in two ways: slots run from the highest
        // down, and a bare index is a segment that arrives at the point with its T end.
        for (int32_t n = Rail::size() - 1; n >= 0; n--) {
            if (!Rail::isValid(n)) continue;
            const size_t i = static_cast<size_t>(n);
            if (Rail::m_iTZ[i] == z && Rail::m_iTY[i] == y && Rail::m_iTX[i] == x)
                re.push_back(n);
            else if (Rail::m_iFZ[i] == z && Rail::m_iFY[i] == y && Rail::m_iFX[i] == x)
                re.push_back(n | D);
        }
        // getAll_RZYX answers from the highest index down, while getAll_RYX answers upwards.
        std::reverse(rz.begin(), rz.end());
        ASSERT_EQ(Rail::getAll_StartEnd(z, y, x), se);
        ASSERT_EQ(Rail::searchRailEnd(z, y, x), re);
        ASSERT_EQ(Rail::getAll_RZYX(z, y, x), rz);
        ASSERT_EQ(Rail::getAll_RYX(y, x), ryx);
        const int32_t ty = pt(300), tx = pt(300);
        V cross;
        for (int32_t n = 0; n < Rail::size(); n++)
            if (Rail::isValid(n) &&
                !PkJLib::getCrossOfSegment(Rail::m_iFY[static_cast<size_t>(n)],
                                           Rail::m_iFX[static_cast<size_t>(n)],
                                           Rail::m_iTY[static_cast<size_t>(n)],
                                           Rail::m_iTX[static_cast<size_t>(n)], y, x, ty, tx)
                     .empty())
                cross.push_back(n);
        ASSERT_EQ(Rail::getAll_Cross(y, x, ty, tx), cross);
    }
}

} // namespace
