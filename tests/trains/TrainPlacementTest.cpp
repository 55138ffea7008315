/*
 * Checks what placing a train on track sets up: the position of each car, the hold on the section,
 * the platform ahead and the phase of motion. setRail takes z, y, x and then a direction as dy,
 * dx, and it succeeds only on track running that way in a section no other train holds. Tests
 * therefore sell a train or take it off before placing another on the same line. Distances are in
 * um and count down to the end of the segment ahead, while coordinates are in R.
 */
#include "tests/trains/TrainFixture.h"

namespace {

using TrainPlacementTest = TrainTest;

constexpr int64_t kUm = 1800000; // um per R

TEST_F(TrainPlacementTest, CarsAreLaidCentredOnThePointRunningTheChosenWay) {
    layLine();
    const int ti = Train::add(0, 2, 2, 15);
    ASSERT_TRUE(Train::setRail(ti, 0, kLineY, 6000, 0, 1));
    EXPECT_TRUE(Train::isArrange(ti));
    EXPECT_EQ(Train::m_NF[at(ti)], Train::NF_NONE) << "no platform ahead";
    const int32_t seg = Rail::getRB_rzyxwv(0, kLineY, 6000, 0, 1);
    ASSERT_EQ(seg & Rail::MASK, 0);
    EXPECT_EQ(seg & Rail::DIR, Rail::DIR) << "the reference starts where the points leave it";
    EXPECT_EQ(Train::m_NP[at(ti)], Rail::length_um(seg));
    EXPECT_EQ(Heisoku::getTI_ri(0), ti);
    // Running east, distances count from the east end: the leading point 9.9 m east of x 6000.
    const int64_t p = (20000 - 6000) * kUm - 178200000;
    EXPECT_EQ(Train::getRP(ti, 0), p);
    // Even indices are car fronts and odd ones rears. Points nearer the tail have a larger
    // distance, since they are further from the end ahead.
    EXPECT_EQ(Train::getRP(ti, 1), p + Train_rs::LENGTH_UM);
    EXPECT_EQ(Train::getRP(ti, 2), p + Train_rs::PITCH_UM);
    EXPECT_EQ(Train::getRI(ti, 3), seg);
    EXPECT_EQ(Train::getRX(ti, 0), 6099);
    EXPECT_EQ(Train::getRX(ti, 1), 5901);
    EXPECT_EQ(Train::getRCX(ti, 0), 6000);
    // A negative car index counts from the tail, so -1 is the second of the two cars.
    EXPECT_EQ(Train::getRCX(ti, -1), 5800);
    EXPECT_EQ(Train::getRCY(ti, 1), kLineY);
    EXPECT_EQ(Train::getVectorYX(ti, 0), (std::vector<int32_t>{0, 198}));
    EXPECT_EQ(Train::getAngleYX360(ti, 0), 0);
    EXPECT_FLOAT_EQ(Train::getAngleYX360f(ti, 1), 0.0f);
    EXPECT_EQ(Train::getMYX(ti, 0), (std::vector<int32_t>{50, 60}));
    EXPECT_FALSE(Train::isElevated(ti));
    const std::vector<float> seat = Train::getSeat(ti, false);
    // The seats lie 1/32 of a car length, 6.1875 R, inside the train's ends: 6092.8125 at the
    // front, and the same distance in from the last car's rear at 5701.
    EXPECT_NEAR(seat[2], 6099.0f - 198.0f / 32.0f, 0.01f);
    EXPECT_NEAR(Train::getSeat(ti, true)[2], 5701.0f + 198.0f / 32.0f, 0.01f);

    // The other way round the references are the stored segment, the leader to the west.
    const int tj = Train::add(1, 2, 1, 15);
    Train::sell(ti);
    // Only the sign of the direction matters here, so -3 means west just as -1 does. The front is
    // now 99 R below the point, at 5901.
    ASSERT_TRUE(Train::setRail(tj, 0, kLineY, 6000, 0, -3));
    EXPECT_EQ(Train::getRI(tj, 0), 0);
    EXPECT_EQ(Train::getRX(tj, 0), 5901);
    EXPECT_EQ(Train::getAngleYX360(tj, 0), 180);
}

TEST_F(TrainPlacementTest, PlacementNeedsTrackThatWayAndAFreeSection) {
    layLine();
    ASSERT_GE(lay(12, 8000, 2000, 8000, 9000), 0);
    const int a = Train::add(0, 0, 1, 15), b = Train::add(1, 0, 1, 15);
    EXPECT_FALSE(Train::setRail(a, 0, kLineY + 10, 6000, 0, 1)) << "off the track";
    EXPECT_FALSE(Train::setRail(a, 0, kLineY, 6000, 1, 1)) << "across the track";
    ASSERT_TRUE(Train::setRail(a, 0, kLineY, 6000, 0, 1));
    EXPECT_FALSE(Train::setRail(b, 0, kLineY, 9000, 0, 1)) << "the section is held by train a";
    EXPECT_TRUE(Train::isNonPlacement(b));
    EXPECT_EQ(Heisoku::getTI_ri(0), a);
    EXPECT_FALSE(Train::setRail(7, 0, kLineY, 9000, 0, 1)) << "no such train";
    // Another section is free.
    ASSERT_TRUE(Train::setRail(b, 0, 8000, 3000, 0, 1));
    // Taken off: the section is free again, the car unpickable.
    Train::setAS4R();
    // Train b stands at y 8000, so only a can be found at this point.
    EXPECT_EQ(Train::searchIndex_syx(kLineY, 6000), (std::vector<int32_t>{a}));
    EXPECT_TRUE(Train::searchIndex_syx(kLineY + 100, 6000).empty());
    Train::setNonPlacement(a);
    EXPECT_TRUE(Train::isNonPlacement(a));
    EXPECT_EQ(Heisoku::getTI_ri(0), -1);
    EXPECT_TRUE(Train::searchIndex_syx(kLineY, 6000).empty());
    // Removing track takes the trains on it off.
    ASSERT_TRUE(Train::setRail(a, 0, kLineY, 6000, 0, 1));
    Train::setNonPlacement_Rail(std::vector<int32_t>{1, 0, 0, 0, 0, 99, 0, 0, 0, 0});
    EXPECT_TRUE(Train::isArrange(a));
    EXPECT_TRUE(Train::isNonPlacement(b));
    // The same segment 0 with the direction bit set, which is how an eastbound train refers to it.
    Train::setNonPlacement_Rail(0 | Rail::DIR);
    EXPECT_TRUE(Train::isNonPlacement(a));
}

TEST_F(TrainPlacementTest, APlatformAheadBecomesTheTargetWithItsStopPoint) {
    layLine();
    const int32_t st = platform(11000, 12000);
    ASSERT_GE(st, 0);
    const int32_t fo = Form::searchIndex(0, kLineY, 11500);
    ASSERT_GE(fo, 0);
    // Set before placing, because setRail already chooses the phase of motion from the distances.
    Train::m_timesc = 125;
    const int ti = Train::add(0, 0, 1, 15);
    // The leading point at 11399, inside the platform's first segment.
    ASSERT_TRUE(Train::setRail(ti, 0, kLineY, 11300, 0, 1));
    EXPECT_EQ(Train::m_NF[at(ti)], fo);
    // Centred on the platform the leader stands at 11600: 201 R to go.
    EXPECT_EQ(Train::m_NP[at(ti)], 201 * kUm);
    EXPECT_EQ(Train::m_ac[at(ti)], 3) << "creeping in from a standstill";
    EXPECT_EQ(Train::m_di[at(ti)], -16);
    // Running west on the same segment it enters the platform at its east end; beyond the
    // platform, running east, there is none ahead.
    const int tj = Train::add(1, 0, 1, 15);
    Train::setNonPlacement(ti);
    ASSERT_TRUE(Train::setRail(tj, 0, kLineY, 11300, 0, -1));
    EXPECT_EQ(Train::m_NF[at(tj)], fo);
    Train::setNonPlacement(tj);
    ASSERT_TRUE(Train::setRail(tj, 0, kLineY, 15000, 0, 1));
    EXPECT_EQ(Train::m_NF[at(tj)], Train::NF_NONE);
}

TEST_F(TrainPlacementTest, BrakingDistanceDecidesThePhase) {
    layLine();
    Train::m_timesc = 125;
    ASSERT_EQ(Train::getAcceleration(), 2);
    const int ti = Train::add(0, 0, 1, 15);
    ASSERT_TRUE(Train::setRail(ti, 0, kLineY, 6000, 0, 1));
    // Losing 2 a tick, a speed of 1000 lasts 500 ticks and covers half of 1000 * 500.
    Train::m_SP[at(ti)] = 1000; // b = 1000 * 500 / 2
    EXPECT_EQ(Train::getBrakingDistance(ti, 0), 250000);
    Train::m_NP[at(ti)] = 250001;
    Train::searchForm_checkBD(ti, true);
    EXPECT_EQ(Train::m_ac[at(ti)], 3) << "below 15 km/h it creeps";
    Train::m_SP[at(ti)] = 150 * 125; // 15 km/h
    EXPECT_EQ(Train::getBrakingDistance(ti, 0), int64_t{18750} * 9375 / 2);
    // One um more than the braking distance of 87,890,625. That is just enough not to brake yet,
    // and m_NP is then cut down to the distance left before braking must begin, here 1.
    Train::m_NP[at(ti)] = int64_t{18750} * 9375 / 2 + 1;
    Train::searchForm_checkBD(ti, true);
    EXPECT_EQ(Train::m_ac[at(ti)], 4) << "too fast to creep";
    EXPECT_EQ(Train::m_NP[at(ti)], 1);
    // Has to be set again, as the call before reduced it. A distance exactly equal to the braking
    // distance already means braking.
    Train::m_NP[at(ti)] = int64_t{18750} * 9375 / 2;
    Train::searchForm_checkBD(ti, true);
    EXPECT_EQ(Train::m_ac[at(ti)], 5);
}

} // namespace
