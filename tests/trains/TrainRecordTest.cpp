#include "tests/trains/TrainFixture.h"

namespace {

constexpr int32_t kMin = 60000, kHour = 3600000, kDay = 86400000;
constexpr int64_t kDayL = kDay;

// Stations with one platform each (no track needed for the record), and trains standing by.
class TrainRecordTest : public TrainTest {
protected:
    std::vector<int32_t> st, fo;

    void stations(int n) {
        for (int i = 0; i < n; i++) {
            st.push_back(Station::add(false, 10 + 3 * (i % 60), 10 + 3 * (i / 60)));
            ASSERT_GE(st.back(), 0);
            fo.push_back(Form::add(st.back()));
        }
    }
    // A train placed on the track (its motion state is not looked at here).
    static int placedTrain(int no) {
        const int ti = Train::add(no, 0, 2, 15);
        Train::m_NF[at(ti)] = Train::NF_NONE;
        return ti;
    }
    // A closed cycle over the platforms: stop k arrives at k hours, leaves 5 minutes later.
    static void serve(int ti, const std::vector<int32_t>& forms) {
        Train::clearDia(ti);
        const size_t b = at(ti) * Train::DIA;
        for (size_t k = 0; k < forms.size(); k++) {
            Train::m_aDiaFo[b + k] = static_cast<int16_t>(forms[k]);
            Train::m_aDiaAr[b + k] = static_cast<int32_t>(k) * kHour;
            Train::m_aDiaLe[b + k] = static_cast<int32_t>(k) * kHour + 5 * kMin;
        }
        Train::m_aDiaFo[b + forms.size()] = static_cast<int16_t>(forms[0]);
        Train::m_aDiaLe[b + forms.size()] = -1;
        Train::m_aDiaLe[b + forms.size() + 1] = -1;
        Train::m_DiaIdx[at(ti)] = 0;
    }
    // Arrival and departure with the clock at the same instant.
    void stop(int ti, int64_t arrive, int64_t leave, int form) {
        la[kClock] = arrive;
        Train::arrive(ti, static_cast<int32_t>(arrive % Train::WEEK_MS), form);
        la[kClock] = leave;
        Train::leave(ti, static_cast<int32_t>(leave % Train::WEEK_MS));
    }
};

TEST_F(TrainRecordTest, TwoPlatformsServedDailyCloseIntoACycle) {
    stations(2);
    const int A = fo[0], B = fo[1];
    const int ti = placedTrain(0);
    EXPECT_TRUE(Train::isTestRun(ti));
    stop(ti, 10 * kHour, 10 * kHour + 5 * kMin, A);
    stop(ti, 10 * kHour + 30 * kMin, 10 * kHour + 35 * kMin, B);
    stop(ti, kDay + 10 * kHour, kDay + 10 * kHour + 5 * kMin, A);
    EXPECT_TRUE(Train::isTestRun(ti));
    EXPECT_EQ(Train::getDiaIdx(ti), 2);
    // The departure from B on the second day matches the first: stops B, A with B's repeat
    // as the end mark. The record starts at the stop where the cycle was found, not at A.
    stop(ti, kDay + 10 * kHour + 30 * kMin, kDay + 10 * kHour + 35 * kMin, B);
    EXPECT_FALSE(Train::isTestRun(ti));
    EXPECT_TRUE(Train::isService(ti));
    EXPECT_EQ(Train::getDiaIdx(ti), 0);
    EXPECT_EQ(Train::getDiaSize(ti), 2);
    EXPECT_EQ(Train::getDiaFo(ti, 0), B);
    EXPECT_EQ(Train::getDiaFo(ti, 1), A);
    EXPECT_EQ(Train::getDiaFo(ti, 2), B);
    EXPECT_EQ(Train::getDiaLe(ti, 2), -1);
    EXPECT_EQ(Train::getDiaLe(ti, 3), -1);
    EXPECT_EQ(Train::getDiaAr(ti, 0), kDay + 10 * kHour + 30 * kMin) << "the arrival just made";
    EXPECT_EQ(Train::getDiaLe(ti, 0), 10 * kHour + 35 * kMin);
    EXPECT_EQ(Train::getDiaLe_Last(ti), kDay + 10 * kHour + 5 * kMin);
    EXPECT_EQ(Train::getRotationDay(ti), 1);
    EXPECT_EQ(Train::getDiaSt(ti, 1), st[0]);
    EXPECT_EQ(Train::getStartDiaIdx(ti), 1) << "before the first stop comes the last";
    EXPECT_EQ(Train::getStartStation(ti), st[0]);
    EXPECT_EQ(Train::getDiaMin2(ti, 0), 10 * 60 + 30);
    EXPECT_EQ(Train::getDiaMin2(ti, 3), 10 * 60 + 5);
    EXPECT_EQ(Train::getDiaMin2(ti, 5), -1);

    // In service: the next day's stops match, the end mark leads back to 0.
    la[kClock] = 2 * kDay + 10 * kHour;
    EXPECT_TRUE(Train::arrive(ti, static_cast<int32_t>(la[kClock]), A));
    EXPECT_EQ(Train::getDiaIdx(ti), 1);
    Train::leave(ti, static_cast<int32_t>(la[kClock] + 5 * kMin));
    EXPECT_EQ(Train::getDiaLe(ti, 1), kDay + 10 * kHour + 5 * kMin) << "nothing recorded";
    EXPECT_TRUE(Train::arrive(ti, 2 * kDay + 10 * kHour + 30 * kMin, B));
    EXPECT_EQ(Train::getDiaIdx(ti), 0);
    EXPECT_TRUE(Train::isService(ti));

    // One millisecond late: a new test run with this arrival first.
    EXPECT_TRUE(Train::arrive(ti, 3 * kDay + 10 * kHour + 1, A));
    EXPECT_TRUE(Train::isTestRun(ti));
    EXPECT_EQ(Train::getDiaIdx(ti), 0);
    EXPECT_EQ(Train::getDiaFo(ti, 0), A);
    EXPECT_EQ(Train::getDiaAr(ti, 0), 3 * kDay + 10 * kHour + 1);
    EXPECT_EQ(Train::getDiaAr(ti, 1), -2);
    EXPECT_EQ(Train::getDiaLe(ti, 0), -2);
}

TEST_F(TrainRecordTest, ADepartureBeforeTheFirstIsInTheNextWeek) {
    stations(1);
    const int ti = placedTrain(0);
    stop(ti, Train::WEEK_MS - kHour, Train::WEEK_MS - kHour + kMin, fo[0]);
    stop(ti, Train::WEEK_MS + kHour, Train::WEEK_MS + kHour + kMin, fo[0]);
    EXPECT_EQ(Train::getDiaLe(ti, 1), Train::WEEK_MS + kHour + kMin);
}

TEST_F(TrainRecordTest, AFullTestRunStopsAtItsOwnLastEntry) {
    stations(1);
    const int ti = placedTrain(0), next = placedTrain(1);
    // Departures never repeat a time of day: no cycle closes.
    for (int k = 0; k < Train::DIA - 1; k++) {
        ASSERT_TRUE(Train::arrive(ti, k * 1000, fo[0])) << k;
        Train::leave(ti, k * 1000 + 1);
    }
    EXPECT_FALSE(Train::arrive(ti, 5000000, fo[0])) << "entry 1023 makes the record full";
    EXPECT_EQ(Train::getDiaIdx(ti), Train::DIA - 1);
    EXPECT_FALSE(Train::arrive(ti, 5000001, 7));
    EXPECT_EQ(Train::getDiaIdx(ti), Train::DIA - 1);
    EXPECT_EQ(Train::getDiaFo(next, 0), -1) << "the next train's record is untouched";
    EXPECT_EQ(Train::getDiaAr(next, 0), -2);
    // A departure before any arrival writes nothing either.
    Train::leave(next, 1234);
    EXPECT_EQ(Train::getDiaLe(ti, Train::DIA - 1), -2);
    EXPECT_EQ(Train::getDiaLe(next, 0), -2);
}

TEST_F(TrainRecordTest, ArrivalSearchWalksTheCycleFromWhereTheTrainIs) {
    stations(3);
    const int ti = placedTrain(0);
    serve(ti, {fo[0], fo[1], fo[2]}); // arrivals 0:00, 1:00, 2:00
    Train::m_lLastMS[at(ti)] = 100 * kDayL;
    // Standing at stop 0.
    Train::m_SP[at(ti)] = -10;
    Train::m_NP[at(ti)] = 0;
    Train::m_NF[at(ti)] = static_cast<int16_t>(fo[0]);
    EXPECT_EQ(Train::searchArrive(ti, st[0], st[2]), 100 * kDayL + 2 * kHour);
    EXPECT_EQ(Train::searchArrive(ti, st[1], st[2]), 100 * kDayL + 2 * kHour);
    // From stop 2 to stop 0 the walk passes the current stop: one rotation later.
    EXPECT_EQ(Train::searchArrive(ti, st[2], st[0]), 100 * kDayL + kDay);
    // Having left stop 0, the walk starts at stop 1: stop 0 is reached again only after
    // coming back to where the train is.
    Train::m_SP[at(ti)] = 500;
    EXPECT_EQ(Train::searchArrive(ti, st[0], st[1]), 0);
    EXPECT_EQ(Train::searchArrive(ti, st[1], st[0]), 100 * kDayL + kDay);
    EXPECT_EQ(Train::getArriveDT(ti, 2), 100 * kDayL + 2 * kHour);
    EXPECT_EQ(Train::getDiaIdx2(ti), 0);
    Train::m_DiaIdx[at(ti)] = 1;
    EXPECT_EQ(Train::getDiaIdx2(ti), 3) << "on its way after stop 1";
    Train::m_DiaIdx[at(ti)] = 0;

    // The quicker of two trains; -1 between stations no train links.
    const int tj = placedTrain(1);
    serve(tj, {fo[2], fo[0]});
    Train::m_lLastMS[at(tj)] = 100 * kDayL - kHour;
    Train::m_SP[at(tj)] = -10;
    Train::m_NF[at(tj)] = static_cast<int16_t>(fo[2]);
    EXPECT_EQ(Train::searchFirstArrive(st[2], st[0]), tj);
    Train::m_aDiaAr[at(tj) * Train::DIA + 1] = 2 * kHour;
    EXPECT_EQ(Train::searchArrive(tj, st[2], st[0]), 100 * kDayL + kHour);
    stations(1);
    EXPECT_EQ(Train::searchFirstArrive(st[0], st[3]), -1);
    Train::clearDia(tj);
    EXPECT_EQ(Train::searchArrive(tj, st[2], st[0]), 0) << "a test run answers nothing";
}

TEST_F(TrainRecordTest, RoutesTakeAtMostSevenRides) {
    stations(10);
    // A chain 0 - 1 - ... - 8, one train per pair, and a yard beside station 9.
    for (int k = 0; k < 8; k++)
        serve(placedTrain(k), {fo[at(k)], fo[at(k + 1)]});
    EXPECT_TRUE(Train::isConnect(st[0], st[1]));
    EXPECT_FALSE(Train::isConnect(st[0], st[2]));
    EXPECT_FALSE(Train::isConnect(st[0], st[0]));
    EXPECT_TRUE(Train::isConnect(0, st[0], st[1]));
    EXPECT_FALSE(Train::isConnect(1, st[0], st[1]));

    std::vector<int32_t> want;
    for (int k = 0; k <= 7; k++)
        want.push_back(st[at(k)] | 16384);
    EXPECT_EQ(Train::searchRoute(st[0], st[7]), want);
    EXPECT_TRUE(Train::searchRoute(st[0], st[8]).empty()) << "eight rides";
    EXPECT_EQ(Train::searchRoute(st[8], st[6]),
              (std::vector<int32_t>{st[8] | 16384, st[7] | 16384, st[6] | 16384}));
    EXPECT_TRUE(Train::searchRoute(st[0], st[9]).empty());

    // A second way of the same length: the lower station of each level is taken.
    serve(placedTrain(20), {fo[0], fo[9]});
    serve(placedTrain(21), {fo[9], fo[2]});
    EXPECT_EQ(Train::searchRoute(st[2], st[0]),
              (std::vector<int32_t>{st[2] | 16384, st[1] | 16384, st[0] | 16384}));

    // Yards carry nobody.
    Station::m_PLM[at(st[9])] = -1;
    EXPECT_FALSE(Train::isConnect(st[0], st[9]));
    EXPECT_FALSE(Train::isConnect(20, st[0], st[9]));
}

} // namespace
