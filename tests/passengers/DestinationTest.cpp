#include "tests/passengers/PassengerFixture.h"

#include "world/Crossing.h"

namespace {

using PlanTest = PassengerTest;

TEST_F(PlanTest, WalkingReachFollowsTheTimeScale) {
    struct Case {
        int scale;
        int32_t dist;
        bool reach;
    };
    for (const Case& c :
         {Case{1, 96, true}, Case{1, 97, false}, Case{6, 16, true}, Case{6, 17, false}}) {
        setTimeScale(c.scale);
        // An offset in both axes, so that the walk turns once.
        const int32_t dy = c.dist / 3, dx = c.dist - dy;
        EXPECT_EQ(
            P::createTransferW(0, 1000, 1000, 1000 + dy * 100, 1000 + dx * 100, false).has_value(),
            c.reach)
            << c.scale << " " << c.dist;
        const auto w = P::createTransferW(0, 1000, 1000, 1000 + dy * 100, 1000 + dx * 100, true);
        ASSERT_EQ(w.has_value(), c.reach);
        if (c.reach) {
            EXPECT_EQ(Transfer::countRoute((*w)[0]), 2);
        }
    }
}

TEST_F(PlanTest, AWalkIsAnLWithTheShorterSideFirst) {
    const auto w = P::createTransferW(0, 1000, 1000, 1300, 2000, true);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->size(), 8u);
    EXPECT_EQ(w->at(1), -1);
    const int32_t t = (*w)[0];
    EXPECT_EQ(Transfer::countRoute(t), 2);
    const int32_t r0 = Transfer::getRI(t, 0), r1 = Transfer::getRI(t, 1);
    EXPECT_EQ((V{Route::getFY(r0), Route::getFX(r0), Route::getTY(r0), Route::getTX(r0)}),
              (V{10, 10, 13, 10}));
    EXPECT_EQ((V{Route::getFY(r1), Route::getFX(r1), Route::getTY(r1), Route::getTX(r1)}),
              (V{13, 10, 13, 20}));
    // Equal offsets go along x first; one row or column is one route.
    EXPECT_EQ(P::createRoute_min(5, 5, 8, 2), (V{5, 5, 5, 2, 8, 2}));
    EXPECT_EQ(P::createRoute_min(5, 5, 5, 9), (V{5, 5, 5, 9}));
    EXPECT_EQ(P::createRoute_min(5, 5, 5, 5), (V{5, 5}));
}

TEST_F(PlanTest, AFullStoreLeavesNoHalfMadeWalk) {
    Route::add(0, 0, 0, 1);
    Route::m_max = 2; // room for one more route, the walk needs two
    EXPECT_FALSE(P::createTransferW(0, 1000, 1000, 1300, 2000, true));
    EXPECT_EQ(Route::count(), 1);
    Route::m_max = 10;
    Transfer::m_max = 0;
    EXPECT_FALSE(P::createTransferW(0, 1000, 1000, 1300, 2000, true));
    EXPECT_EQ(Route::count(), 1);
}

TEST_F(PlanTest, CloseBuildingsWalkOnlyWhenWalkingIsAllowed) {
    const int32_t f = building(10, 10), t = building(20, 30, Map::TYP_OFFICE1);
    EXPECT_EQ(P::createDestination(f, f, true, false), -1);
    EXPECT_EQ(P::createDestination(-1, t, true, false), -1);
    EXPECT_EQ(P::createDestination(f, t, false, false), -1);
    const int32_t d = P::createDestination(f, t, true, false);
    ASSERT_GE(d, 0);
    EXPECT_TRUE(Destination::isWalk(d));
    EXPECT_FALSE(Destination::isTrain(d));
    EXPECT_EQ(Destination::countTI(d), 1);
    EXPECT_EQ(Destination::getBI(d, 1), block(20, 30));
    EXPECT_EQ(Destination::getTypeEnd(d), Map::TYP_OFFICE1);
    EXPECT_EQ(str(Destination::getSXY(d)), "(10,10)");
    EXPECT_EQ(str(Destination::getEXY(d)), "(30,20)");
    // The same trip again shares everything.
    const int32_t routes = Route::count(), legs = Transfer::count();
    EXPECT_EQ(P::createDestination(f, t, true, false), d);
    EXPECT_EQ(Route::count(), routes);
    EXPECT_EQ(Transfer::count(), legs);
    EXPECT_EQ(Destination::count(), 1);
}

// Two stations served by a shuttle in service, far apart.
class TrainPlanTest : public PassengerTest {
protected:
    int32_t fa = -1, fb = -1, sa = -1, sb = -1, ti = -1;
    void SetUp() override {
        PassengerTest::SetUp();
        fa = platform(50, 50);
        fb = platform(50, 200);
        sa = stationOf(fa);
        sb = stationOf(fb);
        ti = serviceTrain({fa, fb});
    }
};

TEST_F(TrainPlanTest, FarBuildingsRideFromTheNearStations) {
    const int32_t f = building(60, 40), t = building(40, 210, Map::TYP_OFFICE1);
    const int32_t d = P::createDestination(f, t, true, false);
    ASSERT_GE(d, 0);
    EXPECT_TRUE(Destination::isTrain(d));
    EXPECT_TRUE(Destination::isWalk(d));
    EXPECT_EQ(Destination::countTI(d), 3);
    EXPECT_EQ(Destination::getStationIndex(d, 1, 0), sa);
    EXPECT_EQ(Destination::getStationIndex(d, 1, 1), sb);
    EXPECT_EQ(Destination::getStationIndex(d, 1, 2), -1);
    EXPECT_EQ(Destination::getTransferTyp(d, 0), Transfer::WALK_STATION);
    // The walk to the station starts at the house and ends at the station's mesh.
    const int32_t r = Destination::getRoute(d, 0, 0);
    EXPECT_EQ((V{Route::getFY(r), Route::getFX(r)}), (V{60, 40}));
    EXPECT_EQ(Transfer::getRYXEnd(Destination::getTI(d, 0)), (V{5000, 5000}));
}

TEST_F(TrainPlanTest, TrainTripsFollowTheTrainsInService) {
    const int32_t f = building(60, 40), t = building(40, 210, Map::TYP_OFFICE1);
    ASSERT_TRUE(Destination::isTrain(P::createDestination(f, t, true, false)));
    // The shuttle goes out of service: the next far trip finds no ride.
    Train::clearDia(ti);
    P::trainGetOff(ti, sa);
    const int32_t g = building(61, 40), u = building(41, 210, Map::TYP_OFFICE1);
    EXPECT_EQ(P::createDestination(g, u, true, false), -1);
    // Taken off the track, or back in service, it is asked again.
    serviceTrain({fa, fb});
    const int32_t v = building(62, 40);
    EXPECT_TRUE(Destination::isTrain(P::createDestination(v, u, true, false)));
    Traveler::setTrainNonPlacement(1);
    Traveler::setTrainNonPlacement(ti);
    const int32_t w = building(63, 40);
    EXPECT_EQ(P::createDestination(w, u, true, false), -1);
}

TEST_F(TrainPlanTest, OneStationAtBothEndsIsNoTrainTrip) {
    // At 1/32 two buildings 30 meshes apart are beyond walking reach but both within 15 of
    // one station.
    setTimeScale(6);
    const int32_t f = building(50, 36), t = building(50, 64, Map::TYP_OFFICE1);
    EXPECT_EQ(P::createDestination(f, t, true, false), -1) << "no road either";
    EXPECT_EQ(Destination::count(), 0);
    EXPECT_EQ(Transfer::count(), 0);
    EXPECT_EQ(Route::count(), 0);
}

TEST_F(TrainPlanTest, AFullDestinationStoreLeavesNoLegsBehindUnlessForced) {
    const int32_t f = building(60, 40), t = building(40, 210, Map::TYP_OFFICE1);
    Destination::m_max = 0;
    EXPECT_EQ(P::createDestination(f, t, true, false), Destination::FULL);
    EXPECT_EQ(Transfer::count(), 0);
    EXPECT_EQ(Route::count(), 0);

    // Forced: one unused destination is deleted to make room, and the trip planned again.
    Destination::m_max = 1;
    const int32_t g = building(61, 41), u = building(41, 211, Map::TYP_OFFICE1);
    const int32_t d0 = P::createDestination(g, u, true, false);
    ASSERT_EQ(d0, 0);
    // Every ring names it: the deletion finds it at its first draw.
    std::fill(Block::m_swaDH.begin(), Block::m_swaDH.end(), static_cast<int16_t>(d0));
    std::fill(Block::m_swaDO.begin(), Block::m_swaDO.end(), static_cast<int16_t>(d0));
    const int32_t d = P::createDestination(f, t, true, true);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(Destination::getSY(d), 60);
    EXPECT_EQ(Destination::count(), 1);
    for (int k = 0; k < Destination::countTI(d); k++)
        EXPECT_TRUE(Transfer::isValid(Destination::getTI(d, k)));
    EXPECT_EQ(Transfer::count(), 3);
}

TEST_F(PlanTest, RoadTripsGoFromCrossingToCrossing) {
    // A road along row 100 from x 10 to 220 with side roads making crossings at 50, 100, 150
    // and 190. Each building stands beside a stretch between two crossings.
    for (int32_t x = 10; x <= 220; x++)
        W::createRoad(100, x);
    for (int32_t x : {50, 100, 150, 190})
        W::createRoad(101, x);
    Crossing::setRoadCrossingAll();
    const int32_t f = building(99, 70), t = building(99, 170, Map::TYP_OFFICE1);
    const int32_t d = P::createDestination(f, t, true, false);
    ASSERT_GE(d, 0);
    EXPECT_FALSE(Destination::isWalk(d));
    EXPECT_EQ(Destination::countTI(d), 5);
    const V kinds{2, 3, 5, 4, 2};
    for (int k = 0; k < 5; k++)
        EXPECT_EQ(Destination::getTransferTyp(d, k), kinds[at(k)]) << k;
    // The cheapest chain runs 100, 150, 190; the last crossing leads back west to the end.
    EXPECT_EQ(Transfer::countRoute(Destination::getTI(d, 2)), 2) << "two hops between three";
    auto ends = [](int32_t r) {
        return V{Route::getFY(r), Route::getFX(r), Route::getTY(r), Route::getTX(r)};
    };
    EXPECT_EQ(ends(Destination::getRoute(d, 0, 0)), (V{99, 70, 100, 70}));
    EXPECT_EQ(ends(Destination::getRoute(d, 1, 0)), (V{100, 70, 100, 100}));
    EXPECT_EQ(ends(Destination::getRoute(d, 2, 1)), (V{100, 150, 100, 190}));
    EXPECT_EQ(ends(Destination::getRoute(d, 3, 0)), (V{100, 190, 100, 189}));
    EXPECT_EQ(ends(Destination::getRoute(d, 3, 1)), (V{100, 189, 100, 170}));
    EXPECT_EQ(ends(Destination::getRoute(d, 4, 0)), (V{100, 170, 99, 170}));

    // A building without a road beside it gets no road trip.
    const int32_t lone = building(10, 240);
    EXPECT_EQ(P::createDestination(f, lone, true, false), -1);
}

TEST_F(PlanTest, DeletingADestinationKeepsALegAnotherOneUses) {
    const int32_t f = building(10, 10), t1 = building(10, 30), t2 = building(40, 10);
    const int32_t d1 = P::createDestination(f, t1, true, false);
    const int32_t d2 = P::createDestination(f, t2, true, false);
    // A third trip sharing d1's leg.
    const int32_t d3 = Destination::add(10, 10, 99, 99, {Destination::getTI(d1, 0)});
    ASSERT_TRUE(d1 >= 0 && d2 >= 0 && d3 >= 0);
    const int32_t leg = Destination::getTI(d1, 0), r = Destination::getRoute(d1, 0, 0);
    Destination::del(d1);
    EXPECT_FALSE(Destination::isValid(d1));
    EXPECT_TRUE(Transfer::isValid(leg));
    EXPECT_TRUE(Route::isValid(r));
    Destination::del(d3);
    EXPECT_FALSE(Transfer::isValid(leg));
    EXPECT_FALSE(Route::isValid(r));
    EXPECT_TRUE(Destination::isValid(d2));
    EXPECT_FALSE(Destination::removeTransfer(Destination::getTI(d2, 0)));
}

TEST_F(PlanTest, RenewalDeletesOnlyUnusedDestinationsAndGivesUp) {
    const int32_t f = building(10, 10), t = building(10, 30);
    const int32_t d = P::createDestination(f, t, true, false);
    Block::setDestinationH(block(10, 10), d);
    Block::setDestinationIdxH(block(10, 10), 0);
    const int32_t u = Traveler::add(d, 0, 1);
    // Forced, with the only destination in use: a bounded search that finds nothing.
    P::renewDestination(true);
    EXPECT_TRUE(Destination::isValid(d));
    Traveler::remove(u);
    for (int i = 0; i < 200 && Destination::isValid(d); i++) {
        Block::setDestinationIdxH(block(10, 10), 0);
        Block::setDestinationIdxO(block(10, 10), 0);
        P::renewDestination(true);
    }
    EXPECT_FALSE(Destination::isValid(d));
    EXPECT_EQ(Block::m_swaDH[at(block(10, 10)) * 8], -1) << "erased from the ring";
    EXPECT_EQ(Transfer::count(), 0);
}

TEST_F(PlanTest, UnforcedRenewalDrawsWithinRangeOnHugeTerrains) {
    // More blocks than the draw range has room for: it is 1, and the renewal goes on.
    Block::init(2686322);
    const int32_t c = MainCanvasMath::RND_count, ty = MainCanvasMath::RND_type;
    MainCanvasMath::RND_get(1);
    MainCanvasMath::RND_get(Block::size());
    MainCanvasMath::RND_get(2);
    const int32_t c1 = MainCanvasMath::RND_count, ty1 = MainCanvasMath::RND_type;
    MainCanvasMath::RND_count = c;
    MainCanvasMath::RND_type = ty;
    P::renewDestination(false);
    EXPECT_EQ(MainCanvasMath::RND_count, c1);
    EXPECT_EQ(MainCanvasMath::RND_type, ty1);
    // No blocks at all: nothing to draw from.
    Block::init(0);
    P::renewDestination(false);
    P::renewDestination(true);
    EXPECT_EQ(MainCanvasMath::RND_count, c1);
}

TEST_F(PlanTest, RingsAreRefilledFromTheDestinations) {
    const int32_t h = building(10, 10), o = building(30, 10, Map::TYP_OFFICE1);
    const int32_t t = building(10, 40);
    const int32_t dh = P::createDestination(h, t, true, false);
    const int32_t dof = P::createDestination(o, t, true, false);
    ASSERT_TRUE(dh >= 0 && dof >= 0);
    Block::setDestinationH(block(30, 10), 77);   // rings are not saved: whatever was there goes
    Block::setDestinationIdxO(block(30, 10), 5); // their cursors are
    Destination::renewBlockDestiantion();
    EXPECT_EQ(Block::getDestinationIdxO(block(30, 10)), 5);
    EXPECT_EQ(Block::getDestinationIdxH(block(30, 10)), 2);
    EXPECT_EQ(Block::m_swaDH[at(block(10, 10)) * 8], dh);
    EXPECT_EQ(Block::m_swaDO[at(block(30, 10)) * 8], dof);
    EXPECT_EQ(Block::m_swaDH[at(block(30, 10)) * 8], -1);
    EXPECT_EQ(P::searchDestinationH(block(10, 10), block(10, 40)), dh);
    EXPECT_EQ(P::searchDestinationO(block(30, 10), block(10, 40)), dof);
    EXPECT_EQ(P::searchDestinationH(block(10, 10), block(30, 10)), -1);
    EXPECT_EQ(P::searchDestinationH(block(10, 10), -1), -1);
}

} // namespace
