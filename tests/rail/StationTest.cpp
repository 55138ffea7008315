/*
 * Checks how platforms, yards and buildings create, share and give up stations, and how the track
 * below follows. A piece laid through Heisoku::addFoBuild divides the track at its edges, is
 * stored in FoBuild, joined to a platform in Form and attached to a station in Station. The tests
 * lay pieces and then read those stores, markers, signals and block sections to see that they
 * agree. Removal is followed the same way, down to the release of a station that has lost its last
 * platform or building.
 */
#include "tests/rail/RailFixture.h"

#include "runtime/J_String.h"

#include <set>

namespace {

class StationTest : public RailTest {
protected:
    // A platform or yard piece along the level track at row y.
    static int32_t piece(int32_t y, int32_t x0, int32_t x1, bool yard = false, int32_t ym = 15) {
        // The ym given here is what Station::getGYM hands back and the month from which getValue
        // counts the loss in value.
        return Heisoku::addFoBuild(yard, 0, y, x0, 0, y, x1, -1, -1, ym);
    }
    static J_String name(int32_t st) { return Station::getName(st); }
};

TEST_F(StationTest, NamesFollowThePlaceThenPrefixesAffixesAndNumbers) {
    // 256 meshes a side: regions of 32; the south-west region is entry 56.
    ASSERT_EQ(Station::add(false, 10, 10), 0);
    EXPECT_EQ(name(0), J_String("多摩"));
    ASSERT_EQ(Station::add(false, 20, 12), 1);
    EXPECT_EQ(name(1), J_String("西多摩"));
    ASSERT_EQ(Station::add(false, 30, 15), 2);
    EXPECT_EQ(name(2), J_String("北多摩"));
    EXPECT_EQ(Station::add(false, 30, 15), 2) << "one station per reference mesh";

    // The affixes are tried in a random order of the second generator.
    const int32_t c = Sub::RND_count, t = Sub::RND_type;
    const std::vector<int32_t> order = Sub::RND_getAry(8);
    Sub::RND_count = c;
    Sub::RND_type = t;
    const char* const affix[8] = {"新", "上", "中", "下", "武蔵", "本町", "公園", "台"};
    const auto affixed = [&](int k) {
        // Entries 0 to 4 go before the place name, entries 5 to 7 after it.
        return k < 5 ? J_String(affix[k]) + "多摩" : J_String("多摩") + affix[k];
    };
    ASSERT_EQ(Station::add(false, 31, 16), 3);
    EXPECT_EQ(name(3), affixed(order[0]));

    // With every affix taken: the place with a number and 丁目.
    for (int k = 0; k < 8; k++) {
        // The meshes (1, 1) to (1, 8) are new, because a mesh that already has a station would be
        // refused. Whatever name add chose is replaced, until each affixed form is in use and the
        // next two stations have to fall back on numbers.
        const int32_t s = Station::add(false, 1, 1 + k);
        ASSERT_GE(s, 0);
        Station::setName(s, affixed(k));
    }
    const int32_t a = Station::add(false, 2, 1), b = Station::add(false, 2, 2);
    EXPECT_EQ(name(a), J_String("多摩1丁目"));
    EXPECT_EQ(name(b), J_String("多摩2丁目"));

    // The northern band, the far east, and the place name the table holds twice.
    EXPECT_EQ(name(Station::add(false, 250, 0)), J_String("坂戸"));
    EXPECT_EQ(name(Station::add(false, 0, 255)), J_String("浦安"));
    // Mesh (130, 200) is in entry 3 * 8 + 6 = 30 and mesh (170, 230) in entry 2 * 8 + 7 = 23. Both
    // entries hold the same place name, so the second station needs a prefix although it is the
    // first in its region.
    EXPECT_EQ(name(Station::add(false, 130, 200)), J_String("流山"));
    EXPECT_EQ(name(Station::add(false, 170, 230)), J_String("西流山"));
    EXPECT_EQ(Station::searchIndex_Name(J_String("北多摩")), 2);
    EXPECT_EQ(Station::searchIndex_Name(J_String("新宿")), -1);
    // An index without a station answers with dashes instead of failing.
    EXPECT_EQ(Station::getName(999), J_String("----"));
}

TEST_F(StationTest, YardNamesEndInTheYardWordOnlyTheFirstTime) {
    ASSERT_EQ(Station::add(true, 10, 40), 0);
    EXPECT_EQ(name(0), J_String("稲城操車場"));
    EXPECT_TRUE(Station::isYard(0));
    // A yard starts at 0 here, while the ordinary station added below starts at 100.
    EXPECT_EQ(Station::m_PDH[0], 0);
    ASSERT_EQ(Station::add(true, 12, 42), 1);
    EXPECT_EQ(name(1), J_String("西稲城"));
    // The first yard holds the place name with the yard word attached, so the plain name is still
    // free for this station.
    ASSERT_EQ(Station::add(false, 14, 50), 2);
    EXPECT_EQ(name(2), J_String("稲城"));
    EXPECT_EQ(Station::m_PDH[2], 100);
    EXPECT_EQ(Station::countYard(), 2);
    EXPECT_EQ(Station::countNoYard(), 1);
    // A long name is cut at 18 bytes without a half character.
    Station::setName(2, J_String("とても長い駅の名前です"));
    EXPECT_EQ(name(2), J_String("とても長い駅の名前"));
}

TEST_F(StationTest, APlatformDividesTheTrackAndBoundsItsSection) {
    ASSERT_EQ(lay(8, 1000, 1000, 1000, 6000), 0);
    const int32_t p = piece(1000, 2000, 3000);
    ASSERT_EQ(p, 0);
    // The cuts at 2000 and 3000 turn the one segment into three: before, under and after the
    // platform.
    EXPECT_EQ(Rail::count(), 3);
    ASSERT_EQ(Station::count(), 1);
    // The reference mesh is the middle of the piece: (1000, 2500) divided by the mesh size of 100
    // gives (10, 25).
    EXPECT_EQ(Station::m_y[0], 10);
    EXPECT_EQ(Station::m_x[0], 25);
    EXPECT_EQ(Form::m_no[0], 1);
    const int32_t seg = FoBuild::m_ri[0];
    EXPECT_EQ(ends(seg), (V{1000, 2000, 1000, 3000}));
    // The second argument picks the direction of travel: 0 gives the segment as it lies, 1 the
    // same segment reversed.
    EXPECT_EQ(Form::getRI(0, 0), seg);
    EXPECT_EQ(Form::getRI(0, 1), seg | D);
    EXPECT_EQ(markerType(1000, 2000), 1);
    EXPECT_EQ(markerType(1000, 3000), 1);
    // Two segment ends meet at the platform edge and each carries a signal, which makes the
    // platform a block section of its own between two others.
    EXPECT_EQ(signalCount(1000, 2000), 2);
    EXPECT_EQ(Heisoku::count(), 3);
    EXPECT_EQ(Form::searchIndex_rib(seg | D, -1), 0);
    EXPECT_EQ(Form::searchIndex_rib(seg | D, 0), -1);
    EXPECT_FALSE(Rail::isStopForm(0));

    // Continuing the platform moves its edge: the old edge stops being a boundary.
    ASSERT_EQ(piece(1000, 3000, 4000), 1);
    EXPECT_EQ(Form::count(), 1);
    EXPECT_EQ(markerType(1000, 3000), -1);
    EXPECT_EQ(signalCount(1000, 3000), 0);
    EXPECT_EQ(markerType(1000, 4000), 1);
    EXPECT_EQ(Rail::count(), 4) << "segments under pieces are never merged";
    EXPECT_EQ(hs(seg), hs(FoBuild::m_ri[1]));
    EXPECT_EQ(Heisoku::count(), 3);
    EXPECT_EQ(Form::getFB(0, 0), 0);
    EXPECT_EQ(Form::getFB(0, 1), 1 | D);
    EXPECT_EQ(Form::getRZYX(0), (V{0, 1000, 2000, 0, 1000, 4000}));
    EXPECT_EQ(Form::getLength(0), 2000);
    // A platform piece of length 1000 costs 100000. Two are worth 200000 in the month they were
    // built and half of that 240 months later, a straight loss of 1/480 a month.
    EXPECT_EQ(FoBuild::getCost(1), 100000);
    EXPECT_EQ(Station::getValue(0, 15), 200000);
    EXPECT_EQ(Station::getValue(0, 15 + 240), 100000);
    EXPECT_EQ(Station::getGYM(0), 15);
    // A piece identical to one standing is refused and leaves nothing behind.
    EXPECT_EQ(Station::addFoBuild(false, seg, 0, 1000, 2000, 0, 1000, 3000, -1, -1, 15), -1);
    EXPECT_EQ(Form::count(), 1);
    EXPECT_EQ(Station::count(), 1);
    // So is one laid the other way over it, and the track under the first stays as it was.
    EXPECT_EQ(Heisoku::addFoBuild(false, 0, 1000, 3000, 0, 1000, 2000, -1, -1, 15), -1);
    EXPECT_EQ(ends(seg), (V{1000, 2000, 1000, 3000}));
    EXPECT_EQ(Form::getRI(0, 0), seg);
    EXPECT_EQ(FoBuild::count(), 2);
    // Without track there is no piece.
    EXPECT_EQ(Heisoku::addFoBuild(false, 0, 9000, 2000, 0, 9000, 3000, -1, -1, 15), -1);
}

TEST_F(StationTest, PlatformNumbersLeaveGaps) {
    for (int32_t y : {1000, 1200, 1400, 1600})
        ASSERT_GE(lay(8, y, 1000, y, 6000), 0);
    ASSERT_GE(piece(1000, 2000, 3000), 0);
    ASSERT_GE(piece(1200, 2000, 3000), 0);
    ASSERT_GE(piece(1400, 2000, 3000), 0);
    ASSERT_EQ(Station::count(), 1) << "neighbouring pieces join one station";
    EXPECT_EQ(Form::m_no[0], 1);
    EXPECT_EQ(Form::m_no[1], 2);
    EXPECT_EQ(Form::m_no[2], 3);
    Heisoku::removeFoBuild(0, 1200, 2000, 0, 1200, 3000);
    EXPECT_FALSE(Form::isValid(1));
    // Slot 1 is free again, but numbers 1 and 3 are still in use, so the new platform counts on
    // from the highest and gets 4, not the vacant 2.
    ASSERT_EQ(piece(1600, 2000, 3000), 1);
    EXPECT_EQ(Form::count(), 3);
    EXPECT_EQ(Form::m_no[1], 4) << "the freed slot is reused, the number is new";
}

TEST_F(StationTest, RemovingTheMiddlePieceRemovesThePlatform) {
    ASSERT_EQ(lay(8, 1000, 1000, 1000, 7000), 0);
    for (int32_t x : {2000, 3000, 4000})
        ASSERT_GE(piece(1000, x, x + 1000), 0);
    ASSERT_EQ(FoBuild::count(), 3);
    ASSERT_EQ(Form::count(), 1);
    // The result is the length of all that went, three pieces of 1000, not the 1000 that were
    // marked.
    EXPECT_EQ(Heisoku::removeFoBuild(0, 1000, 3000, 0, 1000, 4000), 3000);
    EXPECT_EQ(FoBuild::count(), 0);
    EXPECT_EQ(Form::count(), 0);
    EXPECT_EQ(Station::count(), 0) << "nothing left to own";
    // No platform edge is left behind as a boundary.
    EXPECT_EQ(markerType(1000, 2000), -1);
    EXPECT_EQ(markerType(1000, 5000), -1);
    EXPECT_EQ(Heisoku::count(), 1);
    // With no piece left at the place, the same call removes nothing and answers 0.
    EXPECT_EQ(Heisoku::removeFoBuild(0, 1000, 3000, 0, 1000, 4000), 0);
}

TEST_F(StationTest, RemovingAnEndPartShortensThePieceAndAnInnerPartRemovesIt) {
    ASSERT_EQ(lay(8, 1000, 1000, 1000, 7000), 0);
    ASSERT_EQ(piece(1000, 2000, 4000), 0);
    // The result is the length the piece had before the cut, not the part taken off: 2000 here,
    // then 1500 for the piece from 2500 to 4000, and 1000 for the one from 2500 to 3500.
    EXPECT_EQ(Heisoku::removeFoBuild(0, 1000, 2000, 0, 1000, 2500), 2000);
    ASSERT_TRUE(FoBuild::isValid(0));
    EXPECT_EQ(FoBuild::getEnds(0), (V{0, 1000, 2500, 0, 1000, 4000}));
    EXPECT_EQ(markerType(1000, 2000), -1);
    EXPECT_EQ(markerType(1000, 2500), 1);
    // Read only after the cut, since dividing the track can put the remaining piece on another
    // segment index.
    const int32_t seg = FoBuild::m_ri[0];
    EXPECT_EQ(ends(seg), (V{1000, 2500, 1000, 4000})) << "the track is divided at the new edge";
    EXPECT_EQ(Form::getRI(0, 0), seg);
    // The other end of the marked part first.
    EXPECT_EQ(Heisoku::removeFoBuild(0, 1000, 3500, 0, 1000, 4000), 1500);
    EXPECT_EQ(FoBuild::getEnds(0), (V{0, 1000, 2500, 0, 1000, 3500}));
    // Strictly inside: the whole piece goes, and with it platform and station.
    EXPECT_EQ(Heisoku::removeFoBuild(0, 1000, 2800, 0, 1000, 3200), 1000);
    EXPECT_EQ(FoBuild::count(), 0);
    EXPECT_EQ(Station::count(), 0);
}

TEST_F(StationTest, ErasingTheTrackUnderTheOnlyPieceFreesPlatformAndStation) {
    ASSERT_EQ(lay(8, 1000, 1000, 1000, 6000), 0);
    ASSERT_EQ(piece(1000, 2000, 3000), 0);
    const int32_t seg = FoBuild::m_ri[0];
    // Taking the segment away removes its piece, the platform left without pieces and the station
    // left without a platform, in one call.
    Heisoku::removeRail(seg);
    EXPECT_EQ(FoBuild::count(), 0);
    EXPECT_EQ(Form::count(), 0);
    EXPECT_EQ(Station::count(), 0);
    EXPECT_EQ(Station::getName(0), J_String("----"));
    EXPECT_EQ(Station::m_sName[0], ' ');
    // With a building the station stays and takes the building's mesh.
    ASSERT_GE(lay(8, 3000, 1000, 3000, 6000), 0);
    ASSERT_EQ(piece(3000, 2000, 3000), 0);
    const int32_t st = Form::m_st[0];
    // The station now has a platform around mesh (30, 25) and a building at (32, 20). When the
    // platform goes, the building keeps it alive and its reference mesh moves there.
    ASSERT_EQ(Station::addStBuild(false, 32, 20, st, 15), 0);
    Heisoku::removeRail(FoBuild::m_ri[0]);
    ASSERT_TRUE(Station::isValid(st));
    EXPECT_EQ(Station::m_y[static_cast<size_t>(st)], 32);
    EXPECT_EQ(Station::m_x[static_cast<size_t>(st)], 20);
}

TEST_F(StationTest, DividingInsideAPieceLeavesItWithoutASegment) {
    ASSERT_EQ(lay(8, 1000, 1000, 1000, 6000), 0);
    ASSERT_EQ(piece(1000, 2000, 4000), 0);
    const int32_t seg = FoBuild::m_ri[0];
    // Rail::division is called directly, without the piece bookkeeping of Heisoku. The cut at 3000
    // is strictly inside 2000 to 4000, so no single segment spans the piece any more and its
    // reference becomes -1.
    ASSERT_GE(Rail::division(seg, 0, 1000, 3000), 0);
    EXPECT_EQ(FoBuild::m_ri[0], -1);
    EXPECT_EQ(Form::getRI(0, 0), -1);
    EXPECT_FALSE(Rail::isStopForm(0));
}

TEST_F(StationTest, BuildingsCarryTheReferenceMesh) {
    const int32_t b0 = Station::addStBuild(false, 30, 30, -1, 15);
    ASSERT_EQ(b0, 0);
    const int32_t st = StBuild::m_st[0];
    // Given an existing station, the building joins it, and the reference stays at the mesh of the
    // first building.
    EXPECT_EQ(Station::addStBuild(false, 30, 31, st, 16), 1);
    EXPECT_EQ(Station::m_x[static_cast<size_t>(st)], 30);
    EXPECT_EQ(Station::searchStIndex(0, 3050, 3150), st) << "the meshes around an R point";
    // This point is a mesh corner. Of the four meshes meeting there, (30, 31) holds a building,
    // which is enough to find the station.
    EXPECT_EQ(Station::searchStIndex(0, 3100, 3200), st);
    EXPECT_EQ(Station::searchStIndex(0, 3250, 3250), -1);
    EXPECT_EQ(Station::getGYM(st), 15);
    // In month 16 the first building is one month old and has lost 1/480 of its 300000, while the
    // second was built in that month and counts in full.
    EXPECT_EQ(Station::getValue(st, 16), 300000 + 300000 - 300000 / 480);
    EXPECT_EQ(Station::removeStBuild(30, 30), 0);
    // The station survives on its second building and takes over that building's mesh.
    EXPECT_EQ(Station::m_x[static_cast<size_t>(st)], 31);
    EXPECT_EQ(Station::removeStBuild(30, 30), -1);
    EXPECT_EQ(Station::removeStBuild(30, 31), 1);
    EXPECT_FALSE(Station::isValid(st));
    EXPECT_EQ(StBuild::count(), 0);
}

TEST_F(StationTest, TheStationLimitRefusesNewStations) {
    // With room for one station, anything too far from it to join has to be refused.
    Station::m_max = 1;
    ASSERT_EQ(lay(8, 1000, 1000, 1000, 6000), 0);
    ASSERT_EQ(Station::addStBuild(false, 50, 50, -1, 15), 0);
    EXPECT_EQ(Station::addStBuild(false, 150, 150, -1, 15), -1);
    EXPECT_EQ(StBuild::count(), 1);
    // The piece would need a station near mesh (10, 25), and the one that exists is at (50, 50).
    // The refusal comes after the track was divided at both edges, which is why three segments
    // remain.
    EXPECT_EQ(piece(1000, 2000, 3000), -1);
    EXPECT_EQ(FoBuild::count(), 0);
    EXPECT_EQ(Form::count(), 0);
    EXPECT_EQ(Rail::count(), 3) << "the track stays divided";
    // Near the existing station the piece still joins it.
    ASSERT_GE(lay(8, 4900, 4000, 4900, 6000), 0);
    // The middle of this piece is in mesh (49, 50), next to the station's (50, 50), so no new
    // station is needed.
    EXPECT_GE(piece(4900, 4500, 5500), 0);
    EXPECT_EQ(Form::m_st[0], 0);
}

TEST_F(StationTest, YardsJoinNearStationsAndFarOnesMakeTheirOwn) {
    ASSERT_EQ(lay(8, 1000, 1000, 1000, 6000), 0);
    ASSERT_GE(lay(8, 1200, 1000, 1200, 6000), 0);
    ASSERT_GE(lay(8, 20000, 1000, 20000, 6000), 0);
    ASSERT_EQ(piece(1000, 2000, 3000), 0);
    // The yard lies two meshes from the platform and joins its station, which stays an ordinary
    // one.
    const int32_t y = piece(1200, 2000, 3000, true);
    ASSERT_GE(y, 0);
    EXPECT_TRUE(FoBuild::isYard(y));
    EXPECT_EQ(Form::getSt(FoBuild::m_fo[static_cast<size_t>(y)]), 0);
    EXPECT_FALSE(Station::isYard(0));
    // A yard costs 1 for each unit of length, a platform 100.
    EXPECT_EQ(FoBuild::getCost(y), 1000);
    // Far from station 0, this yard gets a station of its own, and that one counts as a yard.
    const int32_t far = piece(20000, 2000, 4000, true);
    ASSERT_GE(far, 0);
    const int32_t st = Form::getSt(FoBuild::m_fo[static_cast<size_t>(far)]);
    EXPECT_TRUE(Station::isYard(st));
    EXPECT_TRUE(Station::isYard_fi(FoBuild::m_fo[static_cast<size_t>(far)]));
    EXPECT_EQ(name(st), J_String("高麗川操車場"));
}

TEST_F(StationTest, TrafficCountersAndTheWaitingList) {
    ASSERT_EQ(Station::add(false, 10, 10), 0);
    ASSERT_EQ(Station::add(true, 10, 100), 1);
    ASSERT_EQ(Station::add(false, 100, 10), 2);
    Station::m_PTM[0] = 40;
    Station::m_PTM[1] = 7;
    // The month's count moves to m_PLM and m_PTM starts again from 0. The yard keeps its -1 in
    // m_PLM, so its 7 is not carried over.
    Station::nextMonth();
    EXPECT_EQ(Station::m_PLM[0], 40);
    EXPECT_EQ(Station::m_PTM[0], 0);
    EXPECT_EQ(Station::m_PLM[1], -1) << "a yard stays a yard";
    for (int t : {3, 4})
        Station::addWaitingRide(2, t);
    Station::addWaitingRide(0, 9);
    // The list holds pairs of station and number of waiting rides, largest number first. Station 1
    // has none and is left out.
    EXPECT_EQ(Station::getList(), (V{2, 2, 0, 1}));
    Station::delWaitingRide(2, 3);
    EXPECT_EQ(Station::getList(), (V{0, 1, 2, 1})) << "ties keep the index order";
    Station::addWaitingRide(2, 8);
    // The newest ride goes to the front, so 8 stands before the 4 that was left.
    EXPECT_EQ(Station::m_wrT[2].m_swT, (std::vector<int16_t>{8, 4}));
    WaitingRide::m_pfnPersons = [](int t) { return t * 10; };
    // The function set above gives 8 * 10 + 4 * 10 = 120. The pointer is static, so it is cleared
    // again for the tests that follow.
    EXPECT_EQ(Station::getWaitingNum(2), 120);
    WaitingRide::m_pfnPersons = nullptr;
    // Station 0 is two meshes from (10, 12); the others are about 90 away, far outside the radius
    // of 5.
    EXPECT_EQ(Station::getStList(10, 12, 5), (V{0}));
    Station::clearWaitingRide();
    EXPECT_EQ(Station::getWaitingNum(2), 0);
}

} // namespace
