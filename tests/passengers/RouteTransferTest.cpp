/*
 * Exercises the two stores a trip is built from: routes, which join two meshes, and legs, which
 * list route indices on foot or by road and stations as 16384 plus the station index on a train.
 * Route ends are given in meshes, the ends of non-train legs in R, here 100 to a mesh. Adding an
 * equal entry returns the index already held, so the tests compare indices to see what counts as
 * equal. Routes come first because legs refer to them, and deleting a leg also frees the routes
 * that no other leg uses.
 */
#include "tests/passengers/PassengerFixture.h"

namespace {

using RouteTest = PassengerTest;

TEST_F(RouteTest, TimesFollowTheScaleAndSaturateBelowTheFreeMark) {
    struct Case {
        int scale;
        int32_t len;
        int32_t time;
    };
    // The expected times are ten per mesh at scale 1 and 32 times that at scale 6: 16 * 10 * 32 =
    // 5120. For 2000 meshes this would be 640000, so the time stops at TIME_MAX. Length 0 gives
    // time 0 and still a valid route, so zero does not mean free.
    for (const Case& c : {Case{1, 10, 100}, Case{6, 10, 3200}, Case{6, 16, 5120},
                          Case{6, 2000, Route::TIME_MAX}, Case{1, 0, 0}}) {
        setTimeScale(c.scale);
        // The first two cases have the same ends; without emptying the store the second add would
        // share the first route instead of making one at the new scale.
        Route::init();
        const int32_t r = Route::add(5, 5, 5, 5 + c.len);
        ASSERT_GE(r, 0);
        EXPECT_EQ(Route::getScheduledSpeed(r), c.time) << c.scale << " " << c.len;
        EXPECT_TRUE(Route::isValid(r)) << "a long route is not taken for a free slot";
    }
}

TEST_F(RouteTest, IdenticalRoutesAreSharedAndFreeSlotsReused) {
    const int32_t a = Route::add(1, 1, 1, 5), b = Route::add(1, 1, 4, 1);
    EXPECT_EQ(Route::add(1, 1, 1, 5), a);
    EXPECT_NE(Route::add(1, 5, 1, 1), a) << "the other way is another route";
    Route::remove(a);
    EXPECT_FALSE(Route::isValid(a));
    EXPECT_EQ(Route::add(9, 9, 9, 12), a) << "lowest free slot";
    EXPECT_EQ(Route::count(), 3);
    // The three routes fill the store and the limit now forbids growth, so only a shared route can
    // still be returned.
    Route::m_max = Route::size();
    EXPECT_EQ(Route::add(20, 20, 20, 30), -1);
    EXPECT_EQ(Route::add(1, 1, 4, 1), b) << "a full store still shares";
}

TEST_F(RouteTest, PositionWalksFromTheStartCornerAndStopsAtTheEnd) {
    const int32_t r = Route::add(10, 20, 10, 10); // westward, 10 meshes = 1000 R
    // 1 m/s at 1/1: 0.08 R a tick.
    EXPECT_EQ(Route::getRYX(r, 0), (V{1000, 2000}));
    // 6250 ticks * 0.08 R = 500 R, taken off the starting x of 2000. At 99999 ticks the walk would
    // be about 8000 R, far past the route's 1000, so it is held at the end.
    EXPECT_EQ(Route::getRYX(r, 6250), (V{1000, 1500}));
    EXPECT_EQ(Route::getRYX(r, 99999), (V{1000, 1000}));
    EXPECT_EQ(Route::getAngle(r), 180);
    EXPECT_EQ(Route::getType(r, 0), Map::TYP_SEA);
}

using TransferTest = PassengerTest;

TEST_F(TransferTest, LegsMatchOnKindFullEndPointsAndLeadingEntries) {
    const int32_t r0 = Route::add(0, 0, 0, 3), r1 = Route::add(0, 3, 2, 3);
    const int32_t t = Transfer::add(1, 100, 200, 300, 400, V{r0, r1, -1});
    EXPECT_EQ(Transfer::add(1, 100, 200, 300, 400, V{r0, r1, -1}), t);
    EXPECT_NE(Transfer::add(0, 100, 200, 300, 400, V{r0, r1, -1}), t);
    EXPECT_NE(Transfer::add(1, 100, 200, 300, 400, V{r0, -1}), t);
    // 16-bit forms equal, the points are not.
    EXPECT_NE(Transfer::add(1, 100 + 65536, 200, 300, 400, V{r0, r1, -1}), t);
    // A train leg is found by its leading stations.
    const int32_t s = Transfer::add(6, 1, 1, 9, 9, 16384 + 2, 16384 + 5);
    // This list has no closing -1, so only its one entry has to agree. Above, the -1 in {r0, -1}
    // stood against r1 and made a different leg.
    EXPECT_EQ(Transfer::add(6, 1, 1, 9, 9, V{16384 + 2}), s);
    EXPECT_EQ(Transfer::getRIEnd(s), 16384 + 5);
    EXPECT_EQ(Transfer::countRoute(s), 2);
}

TEST_F(TransferTest, AListLongerThanALegIsRefused) {
    V nine;
    for (int k = 0; k < 9; k++)
        nine.push_back(Route::add(k, 0, k + 1, 0));
    EXPECT_EQ(Transfer::add(5, 0, 0, 9, 0, nine), -1);
    nine.pop_back();
    const int32_t t = Transfer::add(5, 0, 0, 8, 0, nine);
    ASSERT_GE(t, 0);
    EXPECT_EQ(Transfer::countRoute(t), 8);
    // Eight entries leave no room for a closing -1, so reading one past the last has to report the
    // end itself.
    EXPECT_EQ(Transfer::getRI(t, 8), -1);
}

TEST_F(TransferTest, DeletingALegKeepsRoutesAnotherLegRunsAlong) {
    const int32_t a = Route::add(0, 0, 0, 4), b = Route::add(0, 4, 3, 4),
                  c = Route::add(3, 4, 3, 9);
    const int32_t t0 = Transfer::add(0, 0, 0, 300, 400, V{a, b, -1});
    const int32_t t1 = Transfer::add(0, 0, 400, 300, 900, V{b, c, -1});
    Transfer::del(t0);
    EXPECT_FALSE(Transfer::isValid(t0));
    EXPECT_FALSE(Route::isValid(a));
    EXPECT_TRUE(Route::isValid(b));
    Transfer::del(V{t1});
    EXPECT_FALSE(Route::isValid(b));
    EXPECT_FALSE(Route::isValid(c));
    // Route entries past 16384 are routes too on a walking leg.
    Route::resize(20000);
    const int32_t far = Route::add(7, 7, 7, 8);
    ASSERT_EQ(far, 0);
    // Occupies slot 19000 by hand, since add takes the lowest free slot, 0 here. On a train leg
    // the entry 19000 would mean station 2616; kind 0 makes it a route.
    Route::m_sw[19000 * 5 + 4] = 10;
    const int32_t t2 = Transfer::add(0, 0, 0, 1, 1, V{19000, -1});
    Transfer::del(t2);
    EXPECT_FALSE(Route::isValid(19000));
}

TEST_F(TransferTest, StationRemovalTakesTheTrainLegsThroughIt) {
    const int32_t a = Transfer::add(6, 0, 0, 1, 1, 16384 + 3, 16384 + 4);
    const int32_t b = Transfer::add(6, 0, 0, 2, 2, 16384 + 4, 16384 + 3);
    const int32_t c = Transfer::add(6, 0, 0, 3, 3, 16384 + 5, 16384 + 6);
    const int32_t r = Route::add(0, 0, 0, 3);
    const int32_t w = Transfer::add(0, 3, 0, 0, 0, V{r, -1}); // a route entry equal to 3
    // Station 3 is the first entry of a and the second of b, so both positions are searched.
    EXPECT_EQ(Transfer::remove_Station(3), (V{a, b}));
    EXPECT_TRUE(Transfer::isValid(c));
    EXPECT_TRUE(Transfer::isValid(w));
}

TEST_F(TransferTest, SavedFormRoundTripsAndRestoresFullEndPoints) {
    const int32_t r = Route::add(200, 300, 200, 310);
    const int32_t t = Transfer::add(1, 20000, 30000, 20000, 31000, V{r, -1});
    const int32_t s = Transfer::add(6, 200, 310, 5, 5, 16384 + 1, 16384 + 2);
    Transfer::compress();
    // What a load hands over: the kinds, the 16-bit points and the compressed entries.
    Transfer::m_swaR.assign(3, 0);
    // With the full end points gone, decompress has to rebuild them; the add calls below find the
    // old legs only if it did.
    Transfer::m_iaP.clear();
    ASSERT_TRUE(Transfer::decompress());
    EXPECT_TRUE(Transfer::m_swaC.empty());
    EXPECT_EQ(Transfer::getRI(t, 0), r);
    EXPECT_EQ(Transfer::add(1, 20000, 30000, 20000, 31000, V{r, -1}), t);
    EXPECT_EQ(Transfer::add(6, 200, 310, 5, 5, 16384 + 1, 16384 + 2), s);

    // Beyond 16-bit R coordinates the points come back from the routes' meshes, or not at
    // all when those do not agree with the saved form.
    makeMap(100, 1024);
    Route::init();
    Transfer::init();
    const int32_t r2 = Route::add(700, 500, 700, 520);
    const int32_t t2 = Transfer::add(1, 70000, 50000, 70000, 52000, V{r2, -1});
    const int32_t t3 = Transfer::add(1, 70000, 52000, 70000, 50000, V{r2, -1});
    Transfer::compress();
    ASSERT_TRUE(Transfer::decompress());
    // 70000 is saved in 16 bits as 4464. The route starts at mesh 700, which is 70000 R and has
    // the same low 16 bits, so the full value is recovered. Leg t3 starts at x 52000 but its route
    // at 50000, so its points stay unknown and later match no request.
    EXPECT_EQ(Transfer::m_iaP[at(t2) * 4], 70000);
    EXPECT_EQ(Transfer::add(1, 70000, 50000, 70000, 52000, V{r2, -1}), t2);
    EXPECT_EQ(Transfer::m_iaP[at(t3) * 4], Transfer::P_UNKNOWN);
    EXPECT_NE(Transfer::add(1, 70000, 52000, 70000, 50000, V{r2, -1}), t3);

    // Records that do not fit together are refused and change nothing.
    Transfer::compress();
    // The points are now one value short for the number of legs, which must be noticed before any
    // entry is overwritten.
    Transfer::m_swaP.pop_back();
    const std::vector<int16_t> entries = Transfer::m_swaR;
    EXPECT_FALSE(Transfer::decompress());
    EXPECT_EQ(Transfer::m_swaR, entries);
}

} // namespace
