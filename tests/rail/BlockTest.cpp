#include "tests/rail/RailFixture.h"

#include <set>

namespace {

using BlockTest = RailTest;

TEST_F(BlockTest, TrackEndMarkersMoveAlongAndJoinedEndsLeaveNoBoundary) {
    ASSERT_EQ(lay(8, 1000, 1000, 1000, 2000), 0);
    EXPECT_EQ(markerType(1000, 1000), 0);
    EXPECT_EQ(markerType(1000, 2000), 0);
    EXPECT_EQ(signalCount(1000, 2000), 1) << "a track end carries a signal";
    ASSERT_EQ(lay(8, 1000, 2000, 1000, 3000), 0);
    EXPECT_EQ(markerType(1000, 2000), -1);
    EXPECT_EQ(markerType(1000, 3000), 0);
    EXPECT_EQ(Rail::getSignal(0 | D), Rail::m_iSE[0]);
    EXPECT_GE(Rail::m_iSE[0], 0);

    ASSERT_EQ(lay(8, 1000, 4000, 1000, 5000), 1);
    EXPECT_NE(hs(0), hs(1));
    // The piece between the two ends extends the first and joins the second's section.
    EXPECT_EQ(lay(8, 1000, 3000, 1000, 4000), 0);
    EXPECT_EQ(ends(0), (V{1000, 1000, 1000, 4000}));
    EXPECT_EQ(hs(0), hs(1));
    EXPECT_EQ(Heisoku::count(), 1);
    EXPECT_EQ(markerType(1000, 3000), -1);
    EXPECT_EQ(markerType(1000, 4000), -1);
    EXPECT_EQ(signalCount(1000, 4000), 0);
    EXPECT_EQ(Antenna::count(), 2);
    EXPECT_EQ(Signal::count(), 2);
}

TEST_F(BlockTest, ABendJoiningTwoSectionsMakesOne) {
    ASSERT_EQ(lay(8, 1000, 0, 1000, 1000), 0);
    ASSERT_EQ(lay(8, 1500, 1500, 1500, 2500), 1);
    ASSERT_EQ(lay(8, 1000, 1000, 1500, 1500), 2);
    EXPECT_EQ(hs(0), hs(2));
    EXPECT_EQ(hs(1), hs(2));
    EXPECT_EQ(Heisoku::count(), 1);
    EXPECT_EQ(markerType(1000, 1000), -1);
    EXPECT_EQ(markerType(1500, 1500), -1);
}

TEST_F(BlockTest, SpeedClassesMeetAtASignalledBoundary) {
    ASSERT_EQ(lay(8, 1000, 1000, 1000, 2000), 0);
    ASSERT_EQ(lay(12, 1000, 2000, 1000, 3000), 1);
    EXPECT_EQ(markerType(1000, 2000), 3);
    EXPECT_EQ(signalsAt(1000, 2000), (V{Rail::m_iSE[0], Rail::m_iSS[1]}));
    EXPECT_EQ(signalCount(1000, 2000), 2);
    EXPECT_NE(hs(0), hs(1));
    EXPECT_EQ(Heisoku::m_si0[static_cast<size_t>(hs(1))], Rail::m_iSS[1]);
    EXPECT_EQ(markerType(1000, 3000), 0);
    // Sections that already differ still get the marker and signals of their boundary.
    const int32_t a = Rail::add_main(0, 8, 0, 3000, 1000, 0, 3000, 2000);
    const int32_t b = Rail::add_main(0, 12, 0, 3000, 2000, 0, 3000, 3000);
    Rail::setHS(a, Heisoku::add());
    Rail::setHS(b, Heisoku::add());
    Heisoku::checkSignalAntennaHeisoku(0, 3000, 2000);
    EXPECT_EQ(markerType(3000, 2000), 3);
    EXPECT_EQ(signalCount(3000, 2000), 2);
}

TEST_F(BlockTest, PlayersSignals) {
    ASSERT_EQ(lay(8, 1000, 1000, 1000, 4000), 0);
    // On plain track: the segment is divided and the section split.
    EXPECT_TRUE(Heisoku::addSignalAntennaHeisoku(0, 1000, 2000, 3));
    EXPECT_EQ(Rail::count(), 2);
    EXPECT_EQ(Heisoku::count(), 2);
    EXPECT_EQ(markerType(1000, 2000), 3);
    EXPECT_EQ(signalCount(1000, 2000), 2);
    // On an existing boundary only the type changes.
    EXPECT_TRUE(Heisoku::addSignalAntennaHeisoku(0, 1000, 3000, 3));
    ASSERT_EQ(Heisoku::count(), 3);
    EXPECT_TRUE(Heisoku::addSignalAntennaHeisoku(0, 1000, 3000, 3));
    EXPECT_EQ(Heisoku::count(), 3);
    // A track end and open ground refuse.
    EXPECT_FALSE(Heisoku::addSignalAntennaHeisoku(0, 1000, 1000, 3));
    EXPECT_FALSE(Heisoku::addSignalAntennaHeisoku(0, 5000, 5000, 3));
    EXPECT_EQ(markerType(1000, 1000), 0);

    // Erasing one joins its two sections and segments; the other placed signal stays.
    Heisoku::eraseSignalAntennaHeisoku(0, 1000, 2000);
    EXPECT_EQ(markerType(1000, 2000), -1);
    EXPECT_EQ(signalCount(1000, 2000), 0);
    EXPECT_EQ(Rail::count(), 2);
    EXPECT_EQ(Heisoku::count(), 2);
    EXPECT_EQ(markerType(1000, 3000), 3);
    EXPECT_EQ(signalCount(1000, 3000), 2);
    const V run = Rail::getAll_StartEnd(0, 1000, 1000);
    ASSERT_EQ(run.size(), 1u);
    EXPECT_EQ(Rail::getEndZYX(run[0]), (V{0, 1000, 3000}));
    // A boundary that has a reason of its own is not given up.
    ASSERT_GE(lay(12, 1000, 4000, 1000, 5000), 0);
    Heisoku::eraseSignalAntennaHeisoku(0, 1000, 4000);
    EXPECT_EQ(markerType(1000, 4000), 3);
    EXPECT_EQ(signalCount(1000, 4000), 2);
}

TEST_F(BlockTest, ABranchFromTheMiddleMakesAJunctionOfThreeSections) {
    ASSERT_EQ(lay(8, 1000, 1000, 1000, 5000), 0);
    const int32_t b = lay(8, 1000, 3000, 1500, 4000);
    ASSERT_EQ(b, 2);
    EXPECT_EQ(ends(0), (V{1000, 1000, 1000, 3000}));
    EXPECT_EQ(ends(1), (V{1000, 3000, 1000, 5000}));
    EXPECT_EQ(markerType(1000, 3000), 2);
    EXPECT_EQ(signalCount(1000, 3000), 3);
    const std::set<int32_t> sections{hs(0), hs(1), hs(2)};
    EXPECT_EQ(sections.size(), 3u);
    ASSERT_EQ(Bunki::count(), 1);
    EXPECT_EQ(Bunki::searchIndex(0, 1000, 3000), 0);
    EXPECT_EQ(Bunki::m_my[0], 10);
    EXPECT_EQ(Bunki::m_mx[0], 30);
    // Straight on from both sides, the branch only from the main line.
    EXPECT_EQ(Rail::getConnect(0, 0), 1);
    EXPECT_EQ(Rail::getConnect(0, 1), 2);
    EXPECT_EQ(Rail::getConnect(1 | D, 0), 0 | D);
    EXPECT_EQ(Rail::getConnect(1 | D, 1), -1);
    EXPECT_EQ(Rail::getConnect(2 | D, 0), 0 | D);
    // No junction where one already stands, nor at a track end, nor along the line.
    EXPECT_FALSE(Bunki::isSet(0, 1000, 3000, 26, 1004, 3008));
    EXPECT_FALSE(Bunki::isSet(0, 1000, 1000, 26, 1004, 1008));
    EXPECT_FALSE(Bunki::isSet(0, 1000, 4000, 0, 1000, 4004));
    EXPECT_FALSE(Bunki::isSet(0, 1000, 4000, 60, 1004, 4002)) << "60 degrees is too steep";
    EXPECT_TRUE(Bunki::isSet(0, 1000, 4000, 180 + 26, 998, 3996));
}

TEST_F(BlockTest, JunctionDaysRouteBySlot) {
    ASSERT_EQ(lay(8, 1000, 1000, 1000, 5000), 0);
    ASSERT_EQ(lay(8, 1000, 3000, 1500, 4000), 2);
    const V p{0, 1000, 3000};
    for (int slot : {0, 71, 143})
        EXPECT_TRUE(Bunki::isStraight(p, slot));
    // First slot after the last: the setting wraps over midnight.
    Bunki::setDia(0, 138, 5, 1);
    int diverging = 0;
    for (int slot = 0; slot < 144; slot++)
        if (!Bunki::isStraight(p, slot)) diverging++;
    EXPECT_EQ(diverging, 12);
    EXPECT_FALSE(Bunki::isStraight(0, 138));
    EXPECT_FALSE(Bunki::isStraight(0, 5));
    EXPECT_TRUE(Bunki::isStraight(0, 6));
    EXPECT_TRUE(Bunki::isStraight(0, 137));
    EXPECT_EQ(static_cast<uint8_t>(Bunki::m_sbaDia[0]), 0x3Fu);
    EXPECT_EQ(static_cast<uint8_t>(Bunki::m_sbaDia[17]), 0xFCu);
    // A point without a junction sends trains onto the branch.
    EXPECT_FALSE(Bunki::isStraight(V{0, 1000, 2000}, 10));
    // Copy and paste through the clipboard.
    Bunki::copyDia(0, MainCanvasRail::m_sbaDiaBunki);
    ASSERT_EQ(lay(8, 1000, 2000, 1500, 3000), 4);
    const int32_t j = Bunki::searchIndex(0, 1000, 2000);
    ASSERT_EQ(j, 1);
    EXPECT_TRUE(Bunki::isStraight(j, 140));
    Bunki::pasteDia(j, MainCanvasRail::m_sbaDiaBunki);
    EXPECT_FALSE(Bunki::isStraight(j, 140));
    Bunki::setDia(j, 140, 140, 0);
    EXPECT_TRUE(Bunki::isStraight(j, 140));
}

TEST_F(BlockTest, AFullJunctionStoreLaysTheBranchWithoutJoining) {
    Bunki::init(1);
    ASSERT_EQ(lay(8, 1000, 1000, 1000, 5000), 0);
    ASSERT_EQ(lay(8, 1000, 3000, 1500, 4000), 2);
    EXPECT_EQ(Bunki::addIndex(), -1);
    EXPECT_EQ(MainCanvasRail::addPoint(0, 1000, 2000, 26, 1), -1);
    EXPECT_EQ(Rail::count(), 3) << "nothing divided";
    EXPECT_EQ(MainCanvasRail::addPoint(0, 1000, 2000, 26, 0), -1);
}

TEST_F(BlockTest, OccupiedSectionsShowRedUntilTheTrainLeaves) {
    ASSERT_EQ(lay(8, 1000, 1000, 1000, 4000), 0);
    ASSERT_TRUE(Heisoku::addSignalAntennaHeisoku(0, 1000, 2000, 3));
    const int32_t s0 = hs(0), s1 = hs(1);
    const size_t i0 = static_cast<size_t>(s0);
    EXPECT_EQ(Heisoku::m_si0[i0], Rail::m_iSS[0]);
    EXPECT_EQ(Heisoku::m_si1[i0], Rail::m_iSE[0]);
    Heisoku::setTI(s0, 5);
    EXPECT_EQ(Signal::getSt(Rail::m_iSS[0]), Signal::STOP);
    EXPECT_EQ(Signal::getSt(Rail::m_iSE[0]), Signal::STOP);
    EXPECT_EQ(Signal::getSt(Rail::m_iSS[1]), Signal::PROCEED);
    EXPECT_EQ(Heisoku::getTI_ri(0), 5);
    EXPECT_EQ(Heisoku::getTI_ri(1), -1);
    Heisoku::delTrain(5);
    EXPECT_EQ(Signal::getSt(Rail::m_iSS[0]), Signal::PROCEED);
    EXPECT_EQ(Signal::getSt(Rail::m_iSE[0]), Signal::PROCEED);
    // Placing by hand writes the occupant only.
    Heisoku::setTI_Rail(1, 2);
    EXPECT_EQ(Heisoku::getTI(s1), 2);
    EXPECT_EQ(Signal::getSt(Rail::m_iSS[1]), Signal::PROCEED);
    // Stale and free signals are ignored.
    Signal::setSt(-1, 0);
    Signal::setSt(999, 0);
    Signal::remove(Rail::m_iSS[1]);
    Signal::setSt(Rail::m_iSS[1], 0);
    EXPECT_EQ(Signal::getSt(Rail::m_iSS[1]), -1);
}

TEST_F(BlockTest, RemovingASegmentSplitsItsRunAndTakesItsSignals) {
    ASSERT_EQ(lay(8, 1000, 1000, 1000, 2000), 0);
    ASSERT_EQ(lay(8, 1000, 2000, 2000, 2000), 1);
    ASSERT_EQ(lay(8, 2000, 2000, 2000, 3000), 2);
    ASSERT_EQ(Heisoku::count(), 1);
    ASSERT_EQ(Signal::count(), 2);
    Heisoku::removeRail(1);
    EXPECT_FALSE(Rail::isValid(1));
    EXPECT_NE(hs(0), hs(2));
    EXPECT_EQ(Heisoku::count(), 2);
    EXPECT_EQ(markerType(1000, 2000), 0);
    EXPECT_EQ(markerType(2000, 2000), 0);
    EXPECT_EQ(Signal::count(), 4) << "one at each of the four track ends";
    // The last segment of a section takes the section with it.
    Heisoku::removeRail(2);
    EXPECT_EQ(Heisoku::count(), 1);
    EXPECT_EQ(Antenna::count(), 2);
    EXPECT_EQ(Signal::count(), 2);
    // Removing a junction's branch removes the junction.
    ASSERT_GE(lay(8, 5000, 1000, 5000, 5000), 0);
    const int32_t br = lay(8, 5000, 3000, 5500, 4000);
    ASSERT_EQ(Bunki::count(), 1);
    Heisoku::removeRail(br);
    EXPECT_EQ(Bunki::count(), 0);
    EXPECT_EQ(markerType(5000, 3000), -1);
    EXPECT_EQ(signalCount(5000, 3000), 0);
}

TEST_F(BlockTest, ThreeEndsInOneSectionAreSplitIntoThree) {
    const int32_t s = Heisoku::add();
    for (const V& t : {V{1000, 2000}, V{1000, 0}, V{1500, 2000}}) {
        const int32_t n = Rail::add_main(0, 8, 0, 1000, 1000, 0, t[0], t[1]);
        Rail::setHS(n, s);
    }
    const int32_t a = Heisoku::division(0, 1000, 1000);
    ASSERT_GE(a, 0);
    EXPECT_EQ(Antenna::getType(a), 1) << "the junction type is the reconciliation's to set";
    EXPECT_EQ(std::set<int32_t>({hs(0), hs(1), hs(2)}).size(), 3u);
    EXPECT_EQ(signalCount(1000, 1000), 3);
    // Each section has the signal guarding its entry at the point registered.
    for (int32_t h : Rail::getAll_StartEnd(0, 1000, 1000)) {
        const size_t sec = static_cast<size_t>(hs(h));
        EXPECT_TRUE(Heisoku::m_si0[sec] == Rail::getSignal(h) ||
                    Heisoku::m_si1[sec] == Rail::getSignal(h));
    }
    Heisoku::checkSignalAntennaHeisoku(0, 1000, 1000);
    EXPECT_EQ(markerType(1000, 1000), 2);
    // The player's signal on it turns the marker to type 3; the next reconciliation restores 2.
    EXPECT_TRUE(Heisoku::addSignalAntennaHeisoku(0, 1000, 1000, 3));
    EXPECT_EQ(markerType(1000, 1000), 3);
    Heisoku::checkSignalAntennaHeisoku(0, 1000, 1000);
    EXPECT_EQ(markerType(1000, 1000), 2);
    EXPECT_EQ(Heisoku::count(), 3);
}

TEST_F(BlockTest, AFourthBranchIsGuardedLikeTheThird) {
    // Four segments leave P in one section, as an import can lay them.
    const int32_t s = Heisoku::add();
    for (const V& t : {V{1000, 2000}, V{2000, 1000}, V{1000, 0}, V{0, 1000}}) {
        const int32_t n = Rail::add_main(0, 8, 0, 1000, 1000, 0, t[0], t[1]);
        Rail::setHS(n, s);
    }
    Heisoku::division(0, 1000, 1000);
    const std::set<int32_t> sections{hs(0), hs(1), hs(2), hs(3)};
    EXPECT_EQ(sections.size(), 4u);
    EXPECT_EQ(signalCount(1000, 1000), 4);
    EXPECT_EQ(Rail::investigateAntenna(0, 1000, 1000), 2);
    Heisoku::checkSignalAntennaHeisoku(0, 1000, 1000);
    EXPECT_EQ(markerType(1000, 1000), 2);
    for (int32_t n = 0; n < 4; n++) {
        const int32_t sec = hs(n);
        EXPECT_GE(Heisoku::m_si0[static_cast<size_t>(sec)], 0) << "section " << sec;
    }
    // A fifth piece laid onto the point keeps the junction a boundary.
    const int32_t fifth = Heisoku::addRail(0, 8, 0, 1000, 1000, 0, 2000, 2000);
    Heisoku::checkSignalAntennaHeisoku(0, 1000, 1000);
    EXPECT_EQ(markerType(1000, 1000), 2);
    EXPECT_EQ(signalCount(1000, 1000), 5);
    EXPECT_EQ(std::set<int32_t>({hs(0), hs(1), hs(2), hs(3), hs(fifth)}).size(), 5u);
}

TEST_F(BlockTest, SectionAndSignalNumbersStopAtTheirLimits) {
    ASSERT_EQ(lay(8, 1000, 1000, 1000, 2000), 0);
    const int32_t used = hs(0);
    while (Heisoku::size() < Heisoku::MAX)
        ASSERT_GE(Heisoku::add(), 0);
    // Full: the sections no segment uses are handed back, the used one is kept.
    const int32_t s = Heisoku::add();
    EXPECT_GE(s, 0);
    EXPECT_NE(s, used);
    EXPECT_LE(Heisoku::size(), Heisoku::MAX);
    EXPECT_TRUE(Heisoku::isValid(used));
    EXPECT_EQ(Heisoku::count(), 2);

    while (Signal::size() < Signal::MAX)
        ASSERT_GE(Signal::add(), 0);
    EXPECT_EQ(Signal::add(), -1);
    EXPECT_EQ(Signal::size(), Signal::MAX);
    EXPECT_EQ(Rail::addSignal(0 | D), Rail::m_iSE[0]) << "an existing signal is kept";
    Signal::remove(77);
    EXPECT_EQ(Signal::add(), 77);
}

} // namespace
