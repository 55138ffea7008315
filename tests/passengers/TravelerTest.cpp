/*
 * Takes travelers through their trips and checks the stored state after each move: walking by
 * elapsed ticks, joining a station's waiting list, boarding, getting off and being removed. A
 * unit's time field also tells its phase: negative before the start, ticks walked on the current
 * route, or a code for waiting or for the train it rides. Random adds, removals and steps are
 * compared with a plain model that visits every unit at each step. The boarding tests queue a
 * unit, call takeTrain, move the clock and then call trainGetOff, in that order.
 */
#include "tests/passengers/PassengerFixture.h"

#include <random>

namespace {

class WalkTest : public PassengerTest {
protected:
    void compareWithWholeStoreWalk(uint32_t maxDelay, uint32_t maxStep);
};

// 1/1: ten seconds a mesh, 1250 ticks.
constexpr int32_t kMeshTicks = 1250;

// The delay goes in as a negative time and counts up to 0, where the walk starts. Route 0 is 3
// meshes long and ends at exactly 3750 ticks: 3749 still belong to it, and one more moves the unit
// to route 1 with time 0.
TEST_F(WalkTest, AUnitWalksItsRoutesAfterItsDelayAndIsFreedOnArrival) {
    const int32_t d = P::createDestination(building(10, 10), building(13, 20), true, false);
    ASSERT_GE(d, 0); // 3 meshes north, then 10 east
    const int32_t u = Traveler::add(d, -1000, 1);
    EXPECT_FALSE(Traveler::isStart(u));
    EXPECT_EQ(Traveler::getRYX(u), (V{1000, 1000})) << "waits at the start";
    Traveler::advance(1000);
    EXPECT_TRUE(Traveler::isStart(u));
    Traveler::advance(3 * kMeshTicks - 1);
    EXPECT_EQ(Traveler::m_sbTRI[at(u)], 0);
    EXPECT_EQ(Traveler::getFT(u), 3 * kMeshTicks - 1);
    Traveler::advance(1);
    EXPECT_EQ(Traveler::m_sbTRI[at(u)], 1);
    EXPECT_EQ(Traveler::getFT(u), 0);
    // Half of the ten meshes east takes x from 1000 to 1500, as positions are in hundredths of a
    // mesh.
    Traveler::advance(5 * kMeshTicks);
    EXPECT_EQ(Traveler::getRYX(u), (V{1300, 1500}));
    EXPECT_EQ(Traveler::getAngle(u), 0);
    EXPECT_EQ(Traveler::searchIndex(1300, 1500, 50), (V{u}));
    EXPECT_TRUE(Traveler::searchIndex(1300, 1600, 50).empty());
    Traveler::advance(5 * kMeshTicks + 123);
    EXPECT_FALSE(Traveler::isValid(u));
    EXPECT_EQ(Traveler::count(), 0);
    // Its slot is the first one handed out again.
    EXPECT_EQ(Traveler::add(d, 0, 1), u);
    EXPECT_EQ(Traveler::add(-1, 0, 1), -1);
    // With the limit at the present size no slot is left, which has its own answer, apart from the
    // -1 for a bad destination.
    Traveler::m_max = Traveler::size();
    EXPECT_EQ(Traveler::add(d, 0, 1), Traveler::FULL);
}

// The walk uses 6250 of the 10250 ticks. The other 4000 are kept as time on leg 1 but not acted
// on, so joining the waiting list takes another advance, even one of 0 ticks.
TEST_F(WalkTest, ALegWalkedEndsTheStepAndAWalkingUnitReachesItsTrainLegNext) {
    const int32_t fa = platform(50, 50), fb = platform(50, 200);
    const int32_t d = trainTrip(50, 45, 50, 205, stationOf(fa), stationOf(fb));
    const int32_t u = Traveler::add(d, 0, 7);
    // Five meshes to the station and much more time than that: the leg ends, and the unit
    // reaches the waiting list only in the next step.
    Traveler::advance(5 * kMeshTicks + 4000);
    EXPECT_EQ(Traveler::m_sbDTI[at(u)], 1);
    EXPECT_EQ(Traveler::getFT(u), 4000);
    EXPECT_FALSE(Traveler::isWaiting(u));
    EXPECT_EQ(Station::getWaitingNum(stationOf(fa)), 0);
    Traveler::advance(0);
    EXPECT_TRUE(Traveler::isWaiting(u));
    EXPECT_EQ(Station::getWaitingNum(stationOf(fa)), 7) << "counted in persons";
    EXPECT_EQ(Traveler::getStationIndex(u), stationOf(fa));
    EXPECT_EQ(Traveler::getStationIndexEnd(u), stationOf(fb));
    EXPECT_EQ(Traveler::getRYX(u), (V{5050, 5050})) << "the middle of the station's mesh";
    Traveler::advance(1000000);
    EXPECT_TRUE(Traveler::isWaiting(u)) << "waiting does not count time";
    EXPECT_EQ(Traveler::getStationWaitingList(stationOf(fa)), (V{stationOf(fb), 7}));
}

// The walk step as written for the whole store at every step; the store's own bookkeeping
// must give the same units, times and waiting lists for any sequence of steps.
struct Reference {
    std::vector<int32_t> di, leg, e, ft, np;

    // Copies a unit just added, so the model starts from the store's own values and tests what the
    // steps make of them. A new slot makes the model grow; a reused one is overwritten.
    void sync(int32_t n) {
        const size_t k = static_cast<size_t>(n);
        if (di.size() <= k) {
            for (auto* v : {&di, &leg, &e, &ft, &np})
                v->resize(k + 1, 0);
            di[k] = -1;
        }
        di[k] = Traveler::m_swDI[k];
        leg[k] = Traveler::m_sbDTI[k];
        e[k] = Traveler::m_sbTRI[k];
        ft[k] = Traveler::getFT(n);
        np[k] = Traveler::m_swNP[k];
    }
    void advance(int32_t aft) {
        for (int32_t n = static_cast<int32_t>(di.size()) - 1; n >= 0; n--) {
            const size_t k = static_cast<size_t>(n);
            if (di[k] < 0) continue;
            // A train leg uses up no time. What was left over from the walk turns into WAITING
            // here, one step after the walk ended.
            if (Destination::isTrain(di[k], leg[k])) {
                if (ft[k] >= 0) ft[k] = Traveler::WAITING;
                continue;
            }
            ft[k] += aft;
            for (;;) {
                // The limit is the route's seconds times 125 ticks: 3 meshes at ten seconds each
                // give 30 * 125 = 3750. The product is taken in 64 bits so that it cannot
                // overflow. A unit still in its delay has a negative time and stays below it.
                const int64_t lim =
                    int64_t{Destination::getScheduledSpeedRoute(di[k], leg[k], e[k])} * 125;
                if (ft[k] < lim) break;
                ft[k] = static_cast<int32_t>(ft[k] - lim);
                // Within a leg one step may cross several routes, each taking its ticks off the
                // time. A leg has at most 8 entries, and an end mark closes a shorter one.
                if (++e[k] < 8 && !Destination::isEndRoute(di[k], leg[k], e[k])) continue;
                e[k] = 0;
                // The end of a leg also ends the step: the ticks left stay in ft for the next one.
                // After the last leg, or the eighth, the slot is marked free.
                if (++leg[k] >= 8 || Destination::isEndTransfer(di[k], leg[k])) di[k] = -1;
                break;
            }
        }
    }
};

// Start delays and steps up to the given ticks: short ones stay near the clock, long ones
// reach past a turn of the store's bucket wheel.
void WalkTest::compareWithWholeStoreWalk(uint32_t maxDelay, uint32_t maxStep) {
    // No train runs in this test and the three train trips all start at A, so a unit that reaches
    // its train leg waits at A until it is removed.
    const int32_t fa = platform(50, 50), fb = platform(50, 150), fc = platform(120, 150);
    const int32_t sa = stationOf(fa), sb = stationOf(fb), sc = stationOf(fc);
    V dests;
    for (int k = 0; k < 6; k++)
        dests.push_back(P::createDestination(building(10 + k, 10), building(12 + 3 * k, 14 + 7 * k),
                                             true, false));
    dests.push_back(trainTrip(52, 45, 50, 155, sa, sb));
    dests.push_back(trainTrip(50, 42, 125, 150, sa, sc));
    dests.push_back(trainTrip(57, 50, 121, 160, sa, sc));
    for (int32_t d : dests)
        ASSERT_GE(d, 0);

    std::mt19937 rng(7);
    Reference ref;
    std::vector<int32_t> units;
    for (int step = 0; step < 3000; step++) {
        // Of ten values three add a unit, one removes, one steps by 0 ticks and five step by a
        // random time. A removal drawn while the store is empty becomes a step.
        const int what = static_cast<int>(rng() % 10);
        if (what < 3) {
            const int32_t d = dests[rng() % dests.size()];
            const int32_t u = Traveler::add(d, -static_cast<int32_t>(rng() % maxDelay),
                                            1 + static_cast<int32_t>(rng() % 50));
            ASSERT_GE(u, 0);
            ref.sync(u);
        } else if (what == 3 && Traveler::count() > 0) {
            const int32_t u = static_cast<int32_t>(rng() % static_cast<uint32_t>(Traveler::size()));
            if (Traveler::isValid(u)) {
                Traveler::remove(u);
                ref.di[at(u)] = -1;
            }
        } else {
            const int32_t aft = what == 4 ? 0 : static_cast<int32_t>(rng() % maxStep);
            Traveler::advance(aft);
            ref.advance(aft);
        }
        ASSERT_EQ(static_cast<size_t>(Traveler::size()), ref.di.size());
        for (int32_t n = 0; n < Traveler::size(); n++) {
            ASSERT_EQ(Traveler::isValid(n), ref.di[at(n)] >= 0) << step << " " << n;
            if (!Traveler::isValid(n)) continue;
            ASSERT_EQ(Traveler::m_sbDTI[at(n)], ref.leg[at(n)]) << step << " " << n;
            ASSERT_EQ(Traveler::m_sbTRI[at(n)], ref.e[at(n)]) << step << " " << n;
            ASSERT_EQ(Traveler::getFT(n), ref.ft[at(n)]) << step << " " << n;
        }
        // As each waiting unit is at A, one sum over the whole model gives that station's count,
        // in persons and not in units.
        int32_t waitingA = 0;
        for (size_t n = 0; n < ref.di.size(); n++)
            if (ref.di[n] >= 0 && ref.ft[n] == Traveler::WAITING) waitingA += ref.np[n];
        ASSERT_EQ(Station::getWaitingNum(sa), waitingA) << step;
    }
    // The saved form is exact once flushed.
    Traveler::flush();
    for (int32_t n = 0; n < Traveler::size(); n++) {
        if (Traveler::isValid(n)) {
            EXPECT_EQ(Traveler::m_sdwFT[at(n)], ref.ft[at(n)]);
        }
    }
}

TEST_F(WalkTest, StepsOfTheStoreMatchTheWholeStoreWalk) {
    // At 8 ms a tick these are delays below 160 seconds and steps below 48.
    compareWithWholeStoreWalk(20000, 6000);
}

TEST_F(WalkTest, LongDelaysAndLongStepsMatchTheWholeStoreWalk) {
    // Delays reach to 13 hours 20 minutes, steps to about 93 minutes.
    compareWithWholeStoreWalk(6000000, 700000);
}

// Stations A (50, 50) and B (50, 200), a one-car shuttle in service A -> B -> A.
class BoardTest : public PassengerTest {
protected:
    // Trip d has three legs: 0 walks five meshes to A, 1 rides from A to B, 2 walks five meshes to
    // the office. Each test begins with ti standing at A, stop 0 of its diagram, having arrived at
    // the present clock.
    int32_t fa = -1, fb = -1, sa = -1, sb = -1, ti = -1, d = -1;
    void SetUp() override {
        PassengerTest::SetUp();
        fa = platform(50, 50);
        fb = platform(50, 200);
        sa = stationOf(fa);
        sb = stationOf(fb);
        ti = serviceTrain({fa, fb});
        building(50, 45);
        building(50, 205, Map::TYP_OFFICE1);
        d = trainTrip(50, 45, 50, 205, sa, sb);
        atStop(ti, 0, la[kClock]);
    }
};

// The one car takes up to 255 persons, so with 200 aboard 55 of the 150 fit. The unit is split: u
// keeps its slot and rides with 55, while a new unit waits on with the other 95. m_PTM counts the
// 55 who boarded.
TEST_F(BoardTest, AFullTrainTakesWhatFitsAndACloneWaitsOn) {
    Train::m_iPassenger[at(ti)] = 200;
    const int32_t u = waitingUnit(d, 150);
    Station::m_PDH[at(sa)] = 5;
    P::takeTrain(ti);
    EXPECT_EQ(Train::getTakeP(ti), 255);
    EXPECT_EQ(Traveler::m_swNP[at(u)], 55);
    EXPECT_EQ(Traveler::getTrain(u), ti);
    EXPECT_EQ(Traveler::m_sbTRI[at(u)], 1);
    ASSERT_EQ(Traveler::count(), 2);
    const int32_t c = u == 0 ? 1 : 0;
    EXPECT_TRUE(Traveler::isWaiting(c));
    EXPECT_EQ(Traveler::m_swNP[at(c)], 95);
    EXPECT_EQ(Station::getWaitingNum(sa), 95);
    EXPECT_EQ(Station::m_PTM[at(sa)], 55);
    // 255 % full: housing near the station stops growing.
    EXPECT_EQ(Station::m_PDH[at(sa)], 128 - 255);
    EXPECT_EQ(Traveler::getTakeTrainList(ti), (V{u}));
    EXPECT_EQ(Traveler::getPassengerListSort(ti), (V{sb, 55}));
    // Nothing more fits: the clone stays.
    P::takeTrain(ti);
    EXPECT_TRUE(Traveler::isWaiting(c));
}

// In the first case 150 are aboard, and housing is set to 128 - 150 = -22 in place of 7. In the
// others 10 are aboard: they are added first and a negative sum is raised to 0, so -50 gives 0 and
// 40 gives 50. The office value goes from -9 to 0, while 2 and 3 stay.
TEST_F(BoardTest, DevelopmentPotentialFollowsTheFillRate) {
    struct Case {
        int32_t aboard, persons, pdh, pdo, wantPdh, wantPdo;
    };
    for (const Case& c :
         {Case{140, 10, 7, 3, -22, 3}, Case{0, 10, -50, -9, 0, 0}, Case{0, 10, 40, 2, 50, 2}}) {
        P::initTravelers();
        Train::m_iPassenger[at(ti)] = c.aboard;
        waitingUnit(d, c.persons);
        Station::m_PDH[at(sa)] = c.pdh;
        Station::m_PDO[at(sa)] = c.pdo;
        P::takeTrain(ti);
        EXPECT_EQ(Station::m_PDH[at(sa)], c.wantPdh) << c.aboard;
        EXPECT_EQ(Station::m_PDO[at(sa)], c.wantPdo) << c.aboard;
    }
}

// Splitting needs a free slot for those left behind. Without one nobody boards, not even the 55
// who would fit; otherwise the other 95 would be lost.
TEST_F(BoardTest, AFailedCloneLeavesTheUnitWaitingWithAllItsPersons) {
    Train::m_iPassenger[at(ti)] = 200;
    const int32_t u = waitingUnit(d, 150);
    Traveler::m_max = Traveler::size();
    P::takeTrain(ti);
    EXPECT_EQ(Train::getTakeP(ti), 200);
    EXPECT_TRUE(Traveler::isWaiting(u));
    EXPECT_EQ(Traveler::m_swNP[at(u)], 150);
    EXPECT_EQ(Station::m_PTM[at(sa)], 0);
}

TEST_F(BoardTest, OnlyTheQuickestTrainToTheNextStationIsBoarded) {
    // A second shuttle standing at A that arrived half an hour earlier reaches B sooner.
    const int32_t tj = serviceTrain({fa, fb});
    // Both trains have the same timetable, so a lead of 30 minutes at A is one of 30 minutes at B.
    // The unit waits for tj although ti stands ready.
    atStop(tj, 0, la[kClock] - 30 * kMin);
    Train::m_SP[at(tj)] = -100;
    const int32_t u = waitingUnit(d, 3);
    P::takeTrain(ti);
    EXPECT_TRUE(Traveler::isWaiting(u));
    EXPECT_EQ(Train::getTakeP(ti), 0);
    // Without it, the standing train is the quickest.
    Train::setNonPlacement(tj);
    P::takeTrain(ti);
    EXPECT_EQ(Traveler::getTrain(u), ti);
}

// A train without a diagram counts as a test run: nobody boards, and no fare is charged although
// 100 are aboard and an hour has passed. The clock must still be noted, or the next paid hop would
// count this hour too.
TEST_F(BoardTest, ATestRunTakesNobodyAndCollectsNoFare) {
    const int32_t u = waitingUnit(d, 10);
    Train::clearDia(ti);
    P::takeTrain(ti);
    EXPECT_TRUE(Traveler::isWaiting(u));
    Train::m_iPassenger[at(ti)] = 100;
    la[kClock] += kHour;
    P::trainGetOff(ti, sb);
    EXPECT_EQ(la[kCash], 0);
    EXPECT_EQ(Train::m_lLastMS[at(ti)], la[kClock]) << "the clock is noted all the same";
}

// One call settles the money and the people: the fare for the hop, then the move of the unit from
// the train to leg 2. The fare comes to 450000 / 40000 = 11.25 and is cut to 11.
TEST_F(BoardTest, ArrivalChargesTheHopAndTravelersWalkOnOrWait) {
    const int32_t u = waitingUnit(d, 100);
    P::takeTrain(ti);
    ASSERT_EQ(Traveler::getTrain(u), ti);
    // One hour later the train stands at B.
    la[kClock] += kHour;
    Train::m_DiaIdx[at(ti)] = 1;
    Train::m_NF[at(ti)] = static_cast<int16_t>(fb);
    s_selected = ti;
    P::trainGetOff(ti, sb);
    // l = 150 meshes, s = 150 * 360000 / 3600000 = 15, fare = 15 * 150 * 100 * 2 / 40000.
    EXPECT_EQ(la[kCash], 11);
    EXPECT_EQ(la[kTaxableIncome], 11);
    EXPECT_EQ(sdwa[kIncomeDay], 11);
    EXPECT_EQ(Train::m_IncomeD[at(ti)], 11 * 300000);
    EXPECT_EQ(Train::m_IncomeY[at(ti)], 11 * 300000);
    ASSERT_EQ(s_fareText.size(), 1u);
    EXPECT_EQ(s_fareText[0], "0.037x1x100=11");
    EXPECT_EQ(Train::getTakeP(ti), 0);
    EXPECT_EQ(Traveler::m_sbDTI[at(u)], 2);
    EXPECT_EQ(Traveler::getFT(u), 0);
    EXPECT_EQ(Station::m_PTM[at(sb)], 100);
    EXPECT_EQ(Station::m_PDO[at(sb)], 100 + 0) << "arrivals at an office";
    EXPECT_EQ(Station::m_PDH[at(sb)], 100) << "a new station's 100, no house arrivals";
    EXPECT_EQ(P::m_iTakeTrainNum, 0);
    // The walk from B reaches the office, and the unit is gone.
    Traveler::advance(5 * kMeshTicks);
    EXPECT_FALSE(Traveler::isValid(u));

    // An arrival no time after the last one pays nothing and divides by nothing.
    Train::m_iPassenger[at(ti)] = 50;
    P::trainGetOff(ti, sb);
    EXPECT_EQ(la[kCash], 11);
}

// The ride leg runs A, B, C, but this train turns back at B, so the unit gets off there and waits
// for another. B counts it as traffic but not as an arrival.
TEST_F(BoardTest, ChangingTrainsWaitsAtTheMiddleStation) {
    const int32_t fc = platform(50, 230);
    const int32_t sc = stationOf(fc);
    const int32_t l1 =
        Transfer::add(6, 50, 50, 50, 230,
                      V{sa + Transfer::STATION, sb + Transfer::STATION, sc + Transfer::STATION});
    const int32_t leg0 = Destination::getTI(d, 0), leg2 = Destination::getTI(d, 2);
    const int32_t d2 = Destination::add(50, 45, 50, 235, {leg0, l1, leg2});
    const int32_t u = waitingUnit(d2, 4);
    P::takeTrain(ti);
    ASSERT_EQ(Traveler::getTrain(u), ti);
    la[kClock] += kHour;
    Train::m_DiaIdx[at(ti)] = 1;
    P::trainGetOff(ti, sb);
    EXPECT_TRUE(Traveler::isWaiting(u));
    EXPECT_EQ(Traveler::getStationIndex(u), sb);
    EXPECT_EQ(Station::getWaitingNum(sb), 4);
    EXPECT_EQ(Station::m_PTM[at(sb)], 4);
    EXPECT_EQ(Station::m_PDO[at(sb)], 0) << "nobody arrived yet";
    // A train that rides elsewhere leaves nobody here.
    P::trainGetOff(ti, sc);
    EXPECT_EQ(Station::m_PTM[at(sc)], 0);
}

// Taking a train away removes those who ride it, not those who wait for it. Removing B removes the
// trips that use B, so units waiting at A or still walking there go as well.
TEST_F(BoardTest, RemovalsTakeTheirTravelersAlong) {
    const int32_t rider = waitingUnit(d, 20);
    P::takeTrain(ti);
    const int32_t waiter = waitingUnit(d, 5);
    const int32_t walker = Traveler::add(d, 0, 2);
    Traveler::setTrainNonPlacement(ti);
    EXPECT_FALSE(Traveler::isValid(rider));
    EXPECT_TRUE(Traveler::isValid(waiter));
    EXPECT_TRUE(Train::isNonPlacement(ti));

    // A station that goes takes its legs, destinations, ring entries and travelers.
    Block::setDestinationH(block(50, 45), d);
    const int32_t other = P::createDestination(building(10, 10), building(12, 12), true, false);
    Traveler::remove_Station(sb);
    EXPECT_FALSE(Destination::isValid(d));
    EXPECT_FALSE(Traveler::isValid(waiter));
    EXPECT_FALSE(Traveler::isValid(walker));
    EXPECT_EQ(Station::getWaitingNum(sa), 0);
    EXPECT_EQ(Block::m_swaDH[at(block(50, 45)) * 8], -1);
    EXPECT_TRUE(Destination::isValid(other));
    EXPECT_EQ(Transfer::count(), 1) << "the walks of the gone trip went too";
}

TEST_F(BoardTest, ALoadedStoreRebuildsWaitingListsAndLoads) {
    const int32_t rider = waitingUnit(d, 20);
    P::takeTrain(ti);
    const int32_t waiter = waitingUnit(d, 5);
    const int32_t walker = Traveler::add(d, -300, 2);
    Traveler::advance(1000);
    Traveler::flush();
    // What a load hands over: the five arrays, nothing else.
    const auto di = Traveler::m_swDI;
    const auto leg = Traveler::m_sbDTI;
    const auto e = Traveler::m_sbTRI;
    const auto ft = Traveler::m_sdwFT;
    const auto np = Traveler::m_swNP;
    // Clears what the store keeps beside the arrays, so that nothing of the old state can help.
    // The waiting lists and train loads checked below have to come from the two renew calls.
    Traveler::init();
    Traveler::m_swDI = di;
    Traveler::m_sbDTI = leg;
    Traveler::m_sbTRI = e;
    Traveler::m_sdwFT = ft;
    Traveler::m_swNP = np;
    EXPECT_TRUE(P::isPassengerDataSound());
    Traveler::renewStationWaitingRide();
    Traveler::renewTrainPassenger();
    EXPECT_EQ(Station::getWaitingNum(sa), 5);
    EXPECT_EQ(Train::getTakeP(ti), 20);
    EXPECT_EQ(Traveler::getTakeTrainList(ti), (V{rider}));
    // 1000 ticks less the delay of 300; the next step must count on from there.
    EXPECT_EQ(Traveler::getFT(walker), 700);
    Traveler::advance(100);
    EXPECT_EQ(Traveler::getFT(walker), 800);
    EXPECT_TRUE(Traveler::isWaiting(waiter));
    // A unit riding a train that does not exist is refused.
    Traveler::m_sdwFT[at(rider)] = -1 - 999;
    EXPECT_FALSE(P::isPassengerDataSound());
}

} // namespace

namespace {

// The quickest-train question of boarding, answered for every station at once, against the
// record's own answer for each pair.
TEST_F(PassengerTest, ArrivalsFromAStationAgreeWithTheRecord) {
    std::mt19937 rng(3);
    V fo;
    for (int k = 0; k < 5; k++)
        fo.push_back(platform(10 + 10 * k, 10));
    fo.push_back(Form::add(stationOf(fo[1]))); // a second platform at station 1
    const int ti = Train::add(0, 0, 1, 15);
    for (int round = 0; round < 400; round++) {
        const int len = 2 + static_cast<int>(rng() % 9);
        const size_t b = at(ti) * Train::DIA;
        Train::clearDia(ti);
        int64_t t = static_cast<int64_t>(rng() % kDay);
        for (int e = 0; e <= len; e++) {
            // The entry after the last stop repeats the first platform and has no leaving time,
            // which closes the round.
            const int32_t f = e < len ? fo[rng() % fo.size()] : Train::m_aDiaFo[b];
            Train::m_aDiaFo[b + at(e)] = static_cast<int16_t>(f);
            Train::m_aDiaAr[b + at(e)] = static_cast<int32_t>(t % Train::WEEK_MS);
            Train::m_aDiaLe[b + at(e)] =
                e < len ? static_cast<int32_t>((t + kMin) % Train::WEEK_MS) : -1;
            t += static_cast<int64_t>(rng() % (kDay / 2));
        }
        Train::m_aDiaLe[b + at(len) + 1] = -1;
        // The draws from here on vary where the train is in its round and whether it stands or
        // runs. In 8 of the 400 rounds NF_NOT_PLACED then replaces the drawn platform.
        Train::m_DiaIdx[at(ti)] = static_cast<int16_t>(rng() % static_cast<unsigned>(len));
        Train::m_NF[at(ti)] = static_cast<int16_t>(rng() % 2 ? fo[0] : Train::NF_NONE);
        Train::m_SP[at(ti)] = rng() % 2 ? -5 : 7;
        Train::m_NP[at(ti)] = rng() % 3 ? 0 : 9;
        Train::m_lLastMS[at(ti)] = 50 * kDay + static_cast<int64_t>(rng() % kDay);
        if (round % 50 == 0) Train::m_NF[at(ti)] = Train::NF_NOT_PLACED;
        // The stations are 0 to 4, so -1 and 5 ask about stations that do not exist.
        for (int32_t fs = -1; fs < 6; fs++) {
            const auto arr = Traveler::arrivalsFrom(ti, fs);
            for (int32_t ts = -1; ts < 6; ts++) {
                // A station missing from the list counts as 0, which is what searchArrive must
                // give when there is no arrival.
                int64_t mine = 0;
                for (const auto& a : arr)
                    if (a.first == ts) mine = a.second;
                ASSERT_EQ(mine, Train::searchArrive(ti, fs, ts)) << round << " " << fs << " " << ts;
            }
        }
    }
}

} // namespace
