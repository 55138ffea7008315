#include "tests/passengers/PassengerFixture.h"

#include <map>

namespace {

// A small town: houses around station A, offices around B and C, 100 meshes apart on one
// line; shuttle 1 runs A - B, shuttle 2 runs B - C. The trains' stops are driven here in the
// order the train step makes them: arrival (record, fares and alighting), standing, departure
// (record, boarding). Every two game hours the passenger work of the simulation step runs.
class ScenarioTest : public PassengerTest {
protected:
    static constexpr int64_t kStop = 2 * kMin; // standing time
    static constexpr int64_t kHop = 30 * kMin; // arrival to arrival

    struct Shuttle {
        int32_t ti;
        int32_t fo[2];
        int at = 0; // platform it heads for next
    };
    std::vector<Shuttle> trains;
    int32_t st[3] = {};

    // What the run saw, checked against the counters.
    int64_t fares = 0;
    int64_t boarded = 0, alighted = 0;
    std::map<int32_t, int64_t> ptm;
    bool changedTrains = false, walkedOn = false, waited = false, walked = false;

    void town() {
        int32_t fo[3];
        const int32_t xs[3] = {40, 140, 240};
        for (int k = 0; k < 3; k++) {
            fo[k] = platform(60, xs[k]);
            st[k] = stationOf(fo[k]);
        }
        for (int k = 0; k < 2; k++) {
            const int ti = Train::add(k, 2, 2, 15);
            ASSERT_GE(ti, 0);
            Train::m_NF[at(ti)] = Train::NF_NONE; // placed, on its way
            trains.push_back({ti, {fo[k], fo[k + 1]}});
        }
    }

    void arrive(Shuttle& s) {
        const int32_t ti = s.ti, fo = s.fo[s.at];
        Train::m_NF[at(ti)] = static_cast<int16_t>(fo);
        Train::m_NP[at(ti)] = 0;
        Train::m_SP[at(ti)] = -static_cast<int32_t>(kStop / 8);
        // The fare's hop time runs from the previous arrival, which the record must not move.
        const int64_t last = Train::m_lLastMS[at(ti)];
        Train::arrive(ti, static_cast<int32_t>(la[kClock] % Train::WEEK_MS), fo);
        Train::m_lLastMS[at(ti)] = last;
        const bool service = !Train::isTestRun(ti);
        const int32_t aboard = Train::getTakeP(ti);
        if (service) {
            const float l = P::distance(Train::getStartStation(ti), Form::getSt(fo));
            const int32_t sp = P::getScheduledSpeed(l, la[kClock] - last);
            fares += static_cast<int32_t>(static_cast<float>(sp) * l * aboard * 2 / 40000);
        }
        const int32_t waitingBefore = Station::getWaitingNum(Form::getSt(fo));
        P::trainGetOff(ti, Form::getSt(fo));
        if (service) {
            const int32_t off = aboard - Train::getTakeP(ti);
            alighted += off;
            ptm[Form::getSt(fo)] += off;
            if (Station::getWaitingNum(Form::getSt(fo)) > waitingBefore) changedTrains = true;
            if (off > 0) walkedOn = walkedOn || hasWalkerAfterTrain();
        }
    }
    void leave(Shuttle& s) {
        const int32_t ti = s.ti;
        Train::m_SP[at(ti)] = 0;
        Train::leave(ti, static_cast<int32_t>(la[kClock] % Train::WEEK_MS));
        const int32_t aboard = Train::getTakeP(ti);
        P::takeTrain(ti);
        const int32_t on = Train::getTakeP(ti) - aboard;
        boarded += on;
        ptm[Form::getSt(s.fo[s.at])] += on;
        Train::m_NF[at(ti)] = Train::NF_LEAVING;
        s.at ^= 1;
    }
    static bool hasWalkerAfterTrain() {
        for (int32_t n = 0; n < Traveler::size(); n++)
            if (Traveler::isValid(n) && Traveler::m_sbDTI[at(n)] == 2) return true;
        return false;
    }
    void observe() {
        for (int32_t n = 0; n < Traveler::size(); n++) {
            if (!Traveler::isValid(n)) continue;
            waited = waited || Traveler::isWaiting(n);
            walked = walked || (Traveler::isStart(n) && Traveler::m_sbDTI[at(n)] == 0);
        }
    }
    // Game time moves by ms: the travelers walk, then the periodic work at a two-hour
    // boundary, with the hour at which this last chunk began.
    void run(int64_t ms) {
        const int64_t h = la[kClock] / kHour;
        la[kClock] += ms;
        Traveler::advance(ms / 8);
        if (la[kClock] / kHour / 2 != h / 2) {
            P::renewPassenger(static_cast<int>(h % 24));
            P::renewDestination(false);
            P::depart();
        }
    }

    void buildings() {
        for (int k = 0; k < 12; k++)
            building(50 + k % 4 * 5, 20 + k / 4 * 6, Map::TYP_HOUSE1 + 2);
        for (int k = 0; k < 6; k++) {
            building(66 + k % 3 * 4, 130 + k / 3 * 8, Map::TYP_OFFICE1 + 4);
            building(66 + k % 3 * 4, 232 + k / 3 * 8, Map::TYP_OFFICE1 + 4);
        }
    }

    uint64_t play(int days) {
        town();
        la[kClock] = 100 * kDay + 9 * kHour;
        // A day of test runs puts both shuttles in service before the town moves in.
        for (int k = 0;
             k < 60 && !(Train::isService(trains[0].ti) && Train::isService(trains[1].ti)); k++)
            runFor(kHop);
        EXPECT_TRUE(Train::isService(trains[0].ti) && Train::isService(trains[1].ti));
        buildings();
        runFor(days * kDay);
        return checksum();
    }

    void runFor(int64_t ms) {
        const int64_t end = la[kClock] + ms;
        // Both shuttles stop every half hour: arrival on the hour and half hour, departure two
        // minutes later; the chunks between are cut at every event and two-hour boundary.
        while (la[kClock] < end) {
            for (Shuttle& s : trains)
                arrive(s);
            run(kStop);
            for (Shuttle& s : trains)
                leave(s);
            observe();
            int64_t left = kHop - kStop;
            while (left > 0) {
                const int64_t toBoundary = 2 * kHour - la[kClock] % (2 * kHour);
                const int64_t step = std::min(left, toBoundary);
                run(step);
                left -= step;
            }
        }
    }

    uint64_t checksum() {
        uint64_t h = 1469598103934665603ULL;
        auto mix = [&h](int64_t v) { h = (h ^ static_cast<uint64_t>(v)) * 1099511628211ULL; };
        Traveler::flush();
        for (const auto* a : {&Traveler::m_swDI, &Traveler::m_swNP, &Route::m_sw,
                              &Destination::m_swaT, &Transfer::m_swaR, &Block::m_sw})
            for (int16_t v : *a)
                mix(v);
        for (int32_t v : Traveler::m_sdwFT)
            mix(v);
        for (int k = 0; k < 3; k++)
            mix(Station::m_PTM[at(st[k])]);
        mix(la[kCash]);
        return h;
    }
};

TEST_F(ScenarioTest, TravelersRideTheShuttlesAndPayTheirFares) {
    const uint64_t first = play(4);

    EXPECT_GT(Destination::count(), 0);
    EXPECT_TRUE(walked) << "units set out on foot";
    EXPECT_TRUE(waited) << "and waited at stations";
    EXPECT_GT(boarded, 0);
    EXPECT_GT(alighted, 0);
    EXPECT_TRUE(changedTrains) << "A to C changes at B";
    EXPECT_TRUE(walkedOn) << "and walks on from the last station";
    // Boarding and alighting persons, station by station, are this month's counters.
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(Station::m_PTM[at(st[k])], ptm[st[k]]) << k;
    int32_t aboard = 0;
    for (const Shuttle& s : trains)
        aboard += Train::getTakeP(s.ti);
    EXPECT_EQ(boarded - alighted, aboard);
    // Every fare went into the fund and the year's revenue, and into the trains' incomes.
    EXPECT_GT(fares, 0);
    EXPECT_EQ(la[kCash], fares);
    EXPECT_EQ(la[kTaxableIncome], fares);
    EXPECT_EQ((Train::m_IncomeY[at(trains[0].ti)] + Train::m_IncomeY[at(trains[1].ti)]),
              fares * P::kIncomeUnit);
    EXPECT_TRUE(P::isPassengerDataSound());

    // The same town and the same days give the same state.
    TearDown();
    std::fill(std::begin(sba), std::end(sba), 0);
    std::fill(std::begin(swa), std::end(swa), 0);
    std::fill(std::begin(sdwa), std::end(sdwa), 0);
    std::fill(std::begin(la), std::end(la), 0);
    SetUp();
    trains.clear();
    ptm.clear();
    EXPECT_EQ(play(4), first);
}

} // namespace
