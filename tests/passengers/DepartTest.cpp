#include "tests/passengers/PassengerFixture.h"

#include "world/Crossing.h"

namespace {

using DepartTest = PassengerTest;

// The generator's state, to tell in advance what the next draws give.
struct Rnd {
    int32_t c = MainCanvasMath::RND_count, t = MainCanvasMath::RND_type;
    void restore() const {
        MainCanvasMath::RND_count = c;
        MainCanvasMath::RND_type = t;
    }
};

TEST_F(DepartTest, NobodyLeavesABlockWithoutDeparturesLeft) {
    for (int k = 0; k < 4; k++)
        building(10, 10 + k);
    building(10, 30, Map::TYP_OFFICE1);
    const int32_t b = block(10, 10);
    Block::setHOut(b, Block::getHP(b) * 16);
    Block::setOOut(block(10, 30), Block::getOP(block(10, 30)) * 16);
    for (int h = 0; h < 24; h += 2) {
        la[kClock] = 100 * kDay + h * kHour;
        P::depart();
    }
    EXPECT_EQ(Traveler::count(), 0);
    EXPECT_EQ(Destination::count(), 0);
    EXPECT_EQ(Block::getDestinationIdxH(b), 0);
}

// Houses of weight 20 in block (6, 6) beside station A, offices of weight 24 beside a far
// station B, a shuttle in service between them.
class DepartTownTest : public PassengerTest {
protected:
    int32_t home = -1, work = -1, sa = -1, sb = -1;
    void SetUp() override {
        PassengerTest::SetUp();
        building(50, 50, Map::TYP_HOUSE1 + 9);
        building(51, 50, Map::TYP_HOUSE1 + 9);
        building(50, 210, Map::TYP_OFFICE1 + 11);
        building(51, 210, Map::TYP_OFFICE1 + 11);
        home = block(50, 50);
        work = block(50, 210);
        ASSERT_EQ(Block::getHP(home), 20);
        ASSERT_EQ(Block::getOP(work), 24);
        const int32_t fa = platform(52, 52), fb = platform(52, 212);
        sa = stationOf(fa);
        sb = stationOf(fb);
        serviceTrain({fa, fb});
        Block::setOOut(work, 24 * 16); // the offices send nobody
    }
};

TEST_F(DepartTownTest, DeparturesFollowTheWeightOfTheChosenHour) {
    la[kClock] = 100 * kDay + 6 * kHour;
    // Find a state in which the home block draws the later hour: every block from the top
    // draws its hour first.
    for (;;) {
        const Rnd r;
        int32_t a = 0;
        for (int32_t i = Block::size() - 1; i >= home; i--)
            a = MainCanvasMath::RND_get(2);
        r.restore();
        if (a == 1) break;
        MainCanvasMath::RND_get(2);
    }
    P::depart();
    // v = 320 * 50 = 16000: between 160 and 319 persons, all on one train trip.
    const int32_t p = Block::getHOut(home);
    EXPECT_GE(p, 160);
    EXPECT_LE(p, 319);
    EXPECT_EQ(Block::getOIn(work), p);
    ASSERT_EQ(Traveler::count(), 1);
    EXPECT_EQ(Traveler::m_swNP[0], p);
    const int32_t d = Traveler::m_swDI[0];
    EXPECT_TRUE(Destination::isTrain(d));
    EXPECT_EQ(Block::m_swaDH[at(home) * 8], d);
    EXPECT_EQ(Block::getDestinationIdxH(home), 2) << "a stored destination moves it by two";
    // The unit sets out within the second hour.
    EXPECT_LE(Traveler::getFT(0), -P::kHourTicks);
    EXPECT_GT(Traveler::getFT(0), -2 * P::kHourTicks);
}

TEST_F(DepartTownTest, BlockedSlotsCountUpAndAFailedPlanBlocksItsSlot) {
    std::fill_n(Block::m_swaDH.begin() + static_cast<std::ptrdiff_t>(home) * 8, 8,
                static_cast<int16_t>(-8));
    for (int visit = 0; visit < 7 * 8; visit++)
        P::departH(home, 50, 0);
    EXPECT_EQ(Traveler::count(), 0);
    for (int k = 0; k < 8; k++)
        EXPECT_EQ(Block::m_swaDH[at(home) * 8 + at(k)], -1) << k;
    EXPECT_EQ(Block::getDestinationIdxH(home), 0);

    // With no office left to go to, the plan fails and blocks its slot.
    Block::setDestinationIdxH(home, 1);
    Building::remove(50, 210);
    Building::remove(51, 210);
    P::departH(home, 50, 0);
    EXPECT_EQ(Block::m_swaDH[at(home) * 8 + 1], -8);
    EXPECT_EQ(Block::getDestinationIdxH(home), 2);
    EXPECT_EQ(Destination::count(), 0);
}

TEST_F(DepartTownTest, PlacingPersonsMovesTheCountersAndMakesUnitsForFootTrips) {
    const int32_t h = Building::searchIndex(50, 50);
    // A walk to a level-2 house nearby: a unit of one person whatever was asked, and
    // arrivals capped by the house weight.
    const int32_t n = building(50, 60, Map::TYP_HOUSE1 + 1);
    const int32_t walk = P::createDestination(h, n, true, false);
    ASSERT_TRUE(Destination::isWalk(walk) && !Destination::isTrain(walk));
    EXPECT_EQ(P::createTraveler(walk, 20, 0), 1);
    EXPECT_EQ(Block::getHIn(block(50, 60)), 20) << "the counters take all of them";
    EXPECT_EQ(Block::getHOut(home), 20);
    EXPECT_EQ(Traveler::m_swNP[0], 1);
    EXPECT_EQ(P::createTraveler(walk, 1000, 1), 1);
    EXPECT_EQ(Block::getHIn(block(50, 60)), 16 * 2) << "house weight 2 is full";
    EXPECT_EQ(P::createTraveler(walk, 5, 0), 0);
    EXPECT_EQ(P::createTraveler(-1, 5, 0), 0);

    // A train trip puts all of them in one unit, no more than 16 bits hold.
    Block::setOIn(work, -40000);
    const int32_t train = P::createDestination(h, Building::searchIndex(50, 210), false, false);
    ASSERT_TRUE(Destination::isTrain(train));
    const int32_t before = Traveler::count();
    EXPECT_EQ(P::createTraveler(train, 100000, 0), Traveler::PERSONS_MAX);
    ASSERT_EQ(Traveler::count(), before + 1);
    EXPECT_EQ(Traveler::m_swNP[at(Traveler::size() - 1)], Traveler::PERSONS_MAX);

    // A full store: the persons still count, and the player is told.
    Traveler::m_max = Traveler::size();
    Block::setOIn(work, 0);
    EXPECT_EQ(P::createTraveler(train, 10, 0), 10);
    ASSERT_EQ(s_msgs.size(), 1u);
    EXPECT_EQ(s_msgs[0], str("旅人ユニット数上限！"));
}

TEST_F(DepartTest, RoadTripsOnlyMoveTheCounters) {
    for (int32_t x = 10; x <= 220; x++)
        W::createRoad(100, x);
    for (int32_t x : {50, 100, 150, 190})
        W::createRoad(101, x);
    Crossing::setRoadCrossingAll();
    const int32_t d =
        P::createDestination(building(99, 70), building(99, 170, Map::TYP_OFFICE1), true, false);
    ASSERT_GE(d, 0);
    ASSERT_FALSE(Destination::isWalk(d));
    EXPECT_EQ(P::createTraveler(d, 9, 0), 9);
    EXPECT_EQ(Block::getOIn(block(99, 170)), 9);
    EXPECT_EQ(Block::getHOut(block(99, 70)), 9);
    EXPECT_EQ(Traveler::count(), 0);
}

TEST_F(DepartTest, BuildingsNobodyComesToDeclineOnlyAtMidnight) {
    // A 16 x 16 terrain of houses: whichever mesh is drawn holds one.
    makeMap(100, 16);
    for (int32_t y = 0; y < 16; y++)
        for (int32_t x = 0; x < 16; x++)
            building(y, x);
    for (int32_t b = 0; b < Block::size(); b++) {
        Block::setHIn(b, -1);
        Block::setLandValue(b, 10);
    }
    P::renewPassenger(1);
    EXPECT_EQ(Building::count(), 256);
    EXPECT_EQ(Block::getHIn(0), -1) << "decay keeps it at -1";
    P::renewPassenger(0);
    EXPECT_EQ(Building::count(), 255);
    int vacant = 0, lowered = 0;
    for (int32_t y = 0; y < 16; y++)
        for (int32_t x = 0; x < 16; x++)
            vacant += Map::getTyp(y, x) == Map::TYP_VACANT;
    for (int32_t b = 0; b < Block::size(); b++)
        lowered += Block::getLandValue(b) == 8;
    EXPECT_EQ(vacant, 1);
    EXPECT_EQ(lowered, 1);
}

TEST_F(DepartTest, CuttingAStoreToItsLimitDropsWhatRefersPastTheCut) {
    // A 1024-mesh terrain allows 32768; a 256-mesh one 7000.
    makeMap(100, 1024);
    Route::resize(7005);
    const int32_t r = Route::add(5, 5, 5, 9);
    ASSERT_EQ(r, 0);
    Route::m_sw[7002 * 5 + 4] = 10; // a route past the coming cut, as a load leaves it
    Route::renewIndex();
    const int32_t near = Transfer::add(0, 500, 500, 500, 900, V{r, -1});
    const int32_t far = Transfer::add(0, 500, 500, 700, 900, V{7002, -1});
    const int32_t dn = Destination::add(5, 5, 5, 9, {near});
    const int32_t df = Destination::add(5, 5, 7, 9, {far});
    Destination::resize(7003);
    const int32_t dpast = 7001;
    Destination::m_swaT[at(dpast) * 8] = static_cast<int16_t>(near);
    Destination::renewIndex();
    const int32_t u = Traveler::add(df, 0, 3), v = Traveler::add(dpast, 0, 3),
                  w = Traveler::add(dn, 0, 3);
    makeMap(100, 256);
    EXPECT_EQ(Route::m_max, 7000);
    EXPECT_EQ(Route::size(), 7000);
    EXPECT_EQ(Destination::size(), 7000);
    EXPECT_FALSE(Transfer::isValid(far));
    EXPECT_FALSE(Destination::isValid(df));
    EXPECT_TRUE(Destination::isValid(dn));
    EXPECT_TRUE(Transfer::isValid(near)) << "still used below the cut";
    EXPECT_FALSE(Traveler::isValid(u));
    EXPECT_FALSE(Traveler::isValid(v));
    EXPECT_TRUE(Traveler::isValid(w));
    EXPECT_TRUE(P::isPassengerDataSound());
}

} // namespace
