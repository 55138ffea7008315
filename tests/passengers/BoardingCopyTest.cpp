// Boarding reads each station's waiting units from a copy grouped by next station. Whatever
// happens to the store, the trains and the lists, the copy must agree with the list, and a
// stop must board exactly what the plain rule gives: from the highest index down, every unit
// waiting there whose quickest train to its next station (Train::searchFirstArrive) is the one
// standing, until the train is full.
#include "PassengerFixture.h"

#include <algorithm>
#include <random>

namespace {

class BoardingCopyTest : public PassengerTest {
protected:
    V st, fo, trains;
    V dests;
    std::vector<V> cycles;
    std::mt19937 rng{17};
    int64_t boardedUnits = 0, shortStops = 0;

    uint32_t pick(size_t n) { return static_cast<uint32_t>(rng() % n); }

    // A trip from a house beside station a by train over the stations of via, to an office
    // beside the last one.
    int32_t trip(const V& via) {
        const int32_t a = via.front(), b = via.back();
        const int32_t ms = Map::m_ms;
        const int32_t fy = Station::m_y[at(a)], fx = Station::m_x[at(a)] - 3;
        const int32_t ty = Station::m_y[at(b)], tx = Station::m_x[at(b)] + 3;
        const auto l0 = P::createTransferW(1, fy * ms, fx * ms, Station::m_y[at(a)] * ms,
                                           Station::m_x[at(a)] * ms, true);
        const auto l2 = P::createTransferW(1, Station::m_y[at(b)] * ms, Station::m_x[at(b)] * ms,
                                           ty * ms, tx * ms, true);
        EXPECT_TRUE(l0 && l2);
        V entries;
        for (int32_t s : via)
            entries.push_back(s + Transfer::STATION);
        const int32_t l1 = Transfer::add(Transfer::TRAIN, Station::m_y[at(a)], Station::m_x[at(a)],
                                         Station::m_y[at(b)], Station::m_x[at(b)], entries);
        return Destination::add(fy, fx, ty, tx, {(*l0)[0], l1, (*l2)[0]});
    }

    void SetUp() override {
        PassengerTest::SetUp();
        const int32_t at4[4][2] = {{50, 50}, {50, 150}, {150, 150}, {150, 50}};
        for (const auto& p : at4) {
            fo.push_back(platform(p[0], p[1]));
            st.push_back(stationOf(fo.back()));
            building(p[0], p[1] - 3);
            building(p[0], p[1] + 3, Map::TYP_OFFICE1);
        }
        cycles = {{fo[0], fo[1]},
                  {fo[0], fo[1], fo[2], fo[1]},
                  {fo[1], fo[2], fo[3], fo[0]},
                  {fo[0], fo[2]},
                  {fo[3], fo[1]}};
        for (const V& c : cycles)
            trains.push_back(serviceTrain(c, 1));
        for (const V& via : std::vector<V>{{st[0], st[1]},
                                           {st[0], st[2]},
                                           {st[0], st[1], st[2]},
                                           {st[1], st[3]},
                                           {st[3], st[1], st[0]},
                                           {st[2], st[0]},
                                           {st[1], st[2], st[3]}})
            dests.push_back(trip(via));
        for (int32_t d : dests)
            ASSERT_GE(d, 0);
    }

    // Train k at a random stop of its cycle, its standing time over.
    int32_t place(size_t k) {
        const int32_t ti = trains[k];
        const int stop = static_cast<int>(pick(cycles[k].size()));
        atStop(ti, stop, la[kClock] - static_cast<int64_t>(pick(3)) * kHour);
        return ti;
    }

    static bool listed(int32_t s, int32_t u) {
        const auto& l = Station::m_wrT[at(s)].m_swT;
        return std::find(l.begin(), l.end(), static_cast<int16_t>(u)) != l.end();
    }

    // The plain rule for train ti standing at its platform: the units it should take, highest
    // first.
    V expectedBoarding(int32_t ti) {
        const int32_t s = Form::getSt(Train::m_NF[at(ti)]);
        const int32_t sp = Train::m_SP[at(ti)];
        Train::m_SP[at(ti)] = -1; // standing
        V out;
        for (int32_t u = Traveler::size() - 1; u >= 0; u--) {
            if (!Traveler::isWaiting(u) || Traveler::getStationIndex(u) != s || !listed(s, u))
                continue;
            const int32_t nx = Destination::getStationIndex(
                Traveler::m_swDI[at(u)], Traveler::m_sbDTI[at(u)], Traveler::m_sbTRI[at(u)] + 1);
            if (nx >= 0 && Train::searchFirstArrive(s, nx) == ti) out.push_back(u);
        }
        Train::m_SP[at(ti)] = sp;
        return out;
    }

    void board(size_t k) {
        const int32_t ti = place(k);
        const V want = expectedBoarding(ti);
        std::vector<uint8_t> rode(at(Traveler::size()), 0);
        for (int32_t u = 0; u < Traveler::size(); u++)
            rode[at(u)] = Traveler::getTrain(u) == ti;
        const int32_t before = Train::m_iPassenger[at(ti)];
        const V r = Traveler::takeTrain(ti);
        // What boarded is a leading run of the expected units, and only a full train stops
        // the run.
        size_t run = 0;
        int32_t taken = 0;
        while (run < want.size() && Traveler::getTrain(want[run]) == ti) {
            taken += Traveler::m_swNP[at(want[run])];
            run++;
        }
        int32_t boarded = 0;
        for (int32_t u = 0; u < static_cast<int32_t>(rode.size()); u++)
            boarded += !rode[at(u)] && Traveler::getTrain(u) == ti;
        ASSERT_EQ(static_cast<size_t>(boarded), run) << "only the due units board";
        boardedUnits += boarded;
        shortStops += run < want.size();
        for (size_t q = run; q < want.size(); q++)
            ASSERT_TRUE(Traveler::isWaiting(want[q])) << q;
        ASSERT_EQ(r[0], taken);
        ASSERT_EQ(Train::m_iPassenger[at(ti)], before + taken);
        if (run < want.size()) {
            ASSERT_EQ(Train::addPassenger(ti, 1), 0) << "stopped short of a full train";
        }
        Train::m_NF[at(ti)] = Train::NF_LEAVING;
    }

    void alight(size_t k) {
        const int32_t ti = place(k);
        const int32_t s = Form::getSt(Train::m_NF[at(ti)]);
        V riders;
        for (int32_t u = 0; u < Traveler::size(); u++)
            if (Traveler::getTrain(u) == ti && Traveler::getStationIndex(u) == s)
                riders.push_back(u);
        Traveler::trainGetOff(ti, s);
        for (int32_t u : riders)
            ASSERT_NE(Traveler::getTrain(u), ti);
    }

    // Every waiting list counts the persons of the units waiting there.
    void checkLists() {
        ASSERT_TRUE(Traveler::isBookkeepingSound());
        for (int32_t s : st) {
            int32_t waiting = 0;
            for (int32_t u = 0; u < Traveler::size(); u++)
                if (Traveler::isWaiting(u) && Traveler::getStationIndex(u) == s && listed(s, u))
                    waiting += Traveler::m_swNP[at(u)];
            ASSERT_EQ(Station::getWaitingNum(s), waiting) << s;
        }
    }

    void run(int steps) {
        for (int step = 0; step < steps; step++) {
            SCOPED_TRACE(step);
            const uint32_t what = pick(100);
            if (what < 25) {
                Traveler::add(dests[pick(dests.size())], -static_cast<int32_t>(pick(3000)),
                              1 + static_cast<int32_t>(pick(120)));
            } else if (what < 45) {
                Traveler::advance(pick(4000));
            } else if (what < 65) {
                board(pick(trains.size()));
            } else if (what < 80) {
                alight(pick(trains.size()));
            } else if (what < 84 && Traveler::size() > 0) {
                Traveler::remove(static_cast<int32_t>(pick(at(Traveler::size()))));
            } else if (what < 86) {
                Traveler::resize(Traveler::size() * 3 / 4); // a store cut
            } else if (what < 89) {
                // A record replaced: the train runs its cycle the other way round, or shuttles
                // between two other platforms.
                const size_t k = pick(trains.size());
                if (rng() % 2) {
                    std::reverse(cycles[k].begin(), cycles[k].end());
                } else {
                    const size_t a = pick(fo.size()), b = (a + 1 + pick(fo.size() - 1)) % fo.size();
                    cycles[k] = {fo[a], fo[b]};
                }
                // As a train does it: a test run starts afresh at an arrival, and a later
                // departure closes the new record into a cycle; each is told.
                const int32_t ti = trains[k];
                Train::clearDia(ti);
                Traveler::forgetRecord(ti);
                board(k);
                serviceTrainRecord(ti, cycles[k]);
                Traveler::forgetRecord(ti);
            } else if (what < 91) {
                // Taken off the track and placed again.
                const size_t k = pick(trains.size());
                Traveler::setTrainNonPlacement(trains[k]);
                Train::m_NF[at(trains[k])] = static_cast<int16_t>(cycles[k][0]);
            } else if (what < 93) {
                reload();
            } else if (what < 95) {
                // A list changed behind the store's back.
                const int32_t s = st[pick(st.size())];
                Station::clearWaitingRide(s);
            } else {
                Traveler::advance(0);
            }
            checkLists();
        }
    }

    static void serviceTrainRecord(int32_t ti, const V& forms) {
        const size_t b = at(ti) * Train::DIA;
        Train::clearDia(ti);
        for (size_t k = 0; k < forms.size(); k++) {
            Train::m_aDiaFo[b + k] = static_cast<int16_t>(forms[k]);
            Train::m_aDiaAr[b + k] = static_cast<int32_t>(k * kHour);
            Train::m_aDiaLe[b + k] = static_cast<int32_t>(k * kHour + 5 * kMin);
        }
        Train::m_aDiaFo[b + forms.size()] = static_cast<int16_t>(forms[0]);
        Train::m_aDiaAr[b + forms.size()] = 0;
        Train::m_aDiaLe[b + forms.size()] = -1;
        Train::m_aDiaLe[b + forms.size() + 1] = -1;
        Train::m_DiaIdx[at(ti)] = 0;
    }

    // A save and a load: the arrays written out and read back into an emptied store.
    static void reload() {
        Traveler::flush();
        const auto di = Traveler::m_swDI;
        const auto dti = Traveler::m_sbDTI;
        const auto tri = Traveler::m_sbTRI;
        const auto ft = Traveler::m_sdwFT;
        const auto np = Traveler::m_swNP;
        Traveler::init();
        Traveler::m_swDI = di;
        Traveler::m_sbDTI = dti;
        Traveler::m_sbTRI = tri;
        Traveler::m_sdwFT = ft;
        Traveler::m_swNP = np;
        Traveler::renewStationWaitingRide();
        Traveler::renewTrainPassenger();
    }
};

TEST_F(BoardingCopyTest, StopsBoardByThePlainRuleWhateverHappensToTheStore) {
    run(3000);
    EXPECT_GT(boardedUnits, 300);
    EXPECT_GT(shortStops, 0);
}

TEST_F(BoardingCopyTest, CrowdedStationsFillTheTrainsAndLeaveClonesWaiting) {
    // Many large units and few stops: trains fill and units split.
    for (int k = 0; k < 300; k++)
        Traveler::add(dests[pick(dests.size())], 0, 200);
    for (int k = 0; k < 20; k++)
        Traveler::advance(4000);
    checkLists();
    const int32_t units = Traveler::count();
    for (int k = 0; k < 200; k++) {
        board(pick(trains.size()));
        checkLists();
        alight(pick(trains.size()));
        checkLists();
    }
    EXPECT_GT(Traveler::count(), units) << "some units were split";
    EXPECT_GT(boardedUnits, 100);
}

} // namespace

// The waiting list finds its reusable entries without a scan; it must fill and free exactly
// the entries the plain list would.
TEST(WaitingRideTest, ReusableEntriesMatchThePlainList) {
    std::mt19937 rng(23);
    WaitingRide w;
    std::vector<int16_t> plain;
    uint64_t gen = w.getGeneration();
    for (int step = 0; step < 20000; step++) {
        const uint32_t what = rng() % 100;
        const int16_t t = static_cast<int16_t>(rng() % 90);
        if (what < 50) {
            auto it = std::find(plain.begin(), plain.end(), int16_t{-1});
            const size_t k = static_cast<size_t>(it - plain.begin());
            if (it == plain.end())
                plain.push_back(t);
            else
                *it = t;
            ASSERT_EQ(w.addTraveler(t), static_cast<int32_t>(k)) << step;
        } else if (what < 80) {
            for (size_t i = plain.size(); i-- > 0;)
                if (plain[i] == t) {
                    plain[i] = -1;
                    break;
                }
            w.delTraveler(t);
        } else if (what < 99) {
            const size_t k = plain.empty() ? 0 : rng() % (plain.size() + 2);
            if (k < plain.size()) plain[k] = -1;
            w.clearEntry(k);
        } else {
            plain.clear();
            w.clearTraveler();
        }
        ASSERT_EQ(w.m_swT, plain) << step;
        ASSERT_NE(w.getGeneration(), gen) << "every change is a new generation";
        gen = w.getGeneration();
    }
    EXPECT_NE(WaitingRide().getGeneration(), WaitingRide().getGeneration());
}
