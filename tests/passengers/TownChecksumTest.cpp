// The benchmark's stage-sized town, run for game days: the passenger stores must come out the
// same, bit for bit, whatever is done to make them faster.
#include "PassengerFixture.h"

#include <algorithm>
#include <random>

namespace {

// A train going back and forth between two platforms: fo[0] takes the even stops and fo[1] the odd
// ones, in the diagram as in stop(). offset spreads the trains over the 15 minutes between stops.
struct Shuttle {
    int ti;
    int32_t fo[2];
    int offset; // minute of the first stop
};

// Must stay even and equal to 1440 / 15: stop 96 then falls on fo[0] at the offset minute, just
// like stop 0, and day() can start over from stop 0.
constexpr int kStops = 96; // a stop every quarter hour

class TownChecksumTest : public PassengerTest {
protected:
    std::vector<Shuttle> trains;
    int64_t fares = 0;
    // The fare hook's lambda captures nothing, so it reaches the fixture's total through this
    // static. googletest builds a new fixture object for each test, so town() sets it anew.
    static inline int64_t* s_fares = nullptr;

    // 5 x 5 stations, 50 shuttles between neighbours, level-8 houses and offices.
    void town() {
        const int n = 256, side = 5;
        s_fares = &fares;
        P::m_pfnAddFare = [](int64_t f) { *s_fares += f; };
        const int gap = n / (side + 1);
        std::vector<int32_t> st;
        for (int r = 0; r < side; r++)
            for (int c = 0; c < side; c++)
                st.push_back(Station::add(false, gap * (r + 1), gap * (c + 1)));
        // The 40 straight neighbour pairs come first, then 16 diagonal ones. The 50 trains take
        // the first 50 of these 56, which leaves six diagonals without a train.
        std::vector<std::pair<int, int>> pairs;
        for (int r = 0; r < side; r++)
            for (int c = 0; c + 1 < side; c++) {
                pairs.push_back({r * side + c, r * side + c + 1});
                pairs.push_back({c * side + r, (c + 1) * side + r});
            }
        for (int r = 0; r + 1 < side; r++)
            for (int c = 0; c + 1 < side; c++)
                pairs.push_back({r * side + c, (r + 1) * side + c + 1});
        for (int k = 0; k < 50; k++) {
            const int ti = Train::add(k, 2, 4, 15);
            Shuttle s{
                ti,
                {Form::add(st[at(pairs[at(k)].first)]), Form::add(st[at(pairs[at(k)].second)])},
                k % 15};
            const size_t b = at(ti) * Train::DIA;
            Train::clearDia(ti);
            // Entry 96 closes the round: fo[0] again, the arrival wrapped back to the offset
            // minute, and -1 as leaving time. With offset 3, stop 1 arrives at minute 18 and
            // leaves at minute 20.
            for (int e = 0; e <= kStops; e++) {
                Train::m_aDiaFo[b + at(e)] = static_cast<int16_t>(s.fo[e % 2]);
                Train::m_aDiaAr[b + at(e)] =
                    static_cast<int32_t>((s.offset + 15 * (e % kStops)) * kMin);
                Train::m_aDiaLe[b + at(e)] =
                    e < kStops ? static_cast<int32_t>((s.offset + 15 * e + 2) * kMin) : -1;
            }
            Train::m_aDiaLe[b + kStops + 1] = -1;
            Train::m_DiaIdx[at(ti)] = kStops - 1;
            Train::m_NF[at(ti)] = Train::NF_NONE;
            Train::m_SP[at(ti)] = 1;
            // Puts the previous stop 15 minutes before the first one, so that the first hop is
            // charged for the same time as the later ones.
            Train::m_lLastMS[at(ti)] = la[kClock] - 15 * kMin + s.offset * kMin;
            trains.push_back(s);
        }
        std::mt19937 rng(11);
        int a = 0;
        for (int y = 0; y < n; y++)
            for (int x = 0; x < n; x++) {
                // One draw per mesh, made before the station check, so the sequence does not shift
                // with the stations. Of 50 values two give a house and one an office.
                const unsigned v = rng() % 50;
                if (Station::searchIndex_myx(y, x) >= 0 || v >= 3) continue;
                const int t = v < 2 ? Map::TYP_HOUSE1 + 7 : Map::TYP_OFFICE1 + 7;
                MainCanvasCity::constructBuilding_main(y, x, t, 0, -1, a++);
            }
    }

    void stop(const Shuttle& s, int k) {
        const int32_t ti = s.ti, fo = s.fo[k % 2];
        Train::m_NF[at(ti)] = static_cast<int16_t>(fo);
        Train::m_NP[at(ti)] = 0;
        Train::m_SP[at(ti)] = -15000;
        // trainGetOff charges by the time since m_lLastMS, so the value from the previous stop is
        // put back after arrive.
        const int64_t last = Train::m_lLastMS[at(ti)];
        Train::arrive(ti, static_cast<int32_t>(la[kClock] % Train::WEEK_MS), fo);
        Train::m_lLastMS[at(ti)] = last;
        P::trainGetOff(ti, Form::getSt(fo));
    }

    void depart(const Shuttle& s) {
        Train::m_SP[at(s.ti)] = 0;
        Train::leave(s.ti, static_cast<int32_t>(la[kClock] % Train::WEEK_MS));
        P::takeTrain(s.ti);
        Train::m_NF[at(s.ti)] = Train::NF_LEAVING;
        Train::m_SP[at(s.ti)] = 1;
    }

    void run(int64_t ms) {
        const int64_t h = la[kClock] / kHour;
        la[kClock] += ms;
        Traveler::advance(ms / 8);
        // Going from 01:59:58 to 02:00:00, h is 1: renewPassenger gets the hour that has just
        // ended, once per two-hour boundary.
        if (la[kClock] / kHour / 2 != h / 2) {
            P::renewPassenger(static_cast<int>(h % 24));
            P::renewDestination(false);
            P::depart();
        }
    }

    void day() {
        for (int m = 0; m < 1440; m++) {
            for (const Shuttle& s : trains) {
                const int q = m - s.offset;
                if (q >= 0 && q % 15 == 0) stop(s, q / 15);
                if (q >= 2 && q % 15 == 2) depart(s);
            }
            for (int k = 0; k < 30; k++)
                run(2000);
        }
    }

    void topUp(std::mt19937& rng) {
        std::vector<int32_t> trips;
        for (int32_t d = 0; d < Destination::size(); d++)
            if (Destination::isWalk(d)) trips.push_back(d);
        ASSERT_FALSE(trips.empty());
        while (Traveler::count() < Traveler::m_max) {
            // The C++ standard fixes the mt19937 sequence, and a plain % keeps the picks the same
            // with any library, which a standard distribution would not. The order of the draws is
            // part of the checksum.
            const int32_t d = trips[rng() % trips.size()];
            const int32_t delay = static_cast<int32_t>(rng() % (kDay / 8));
            if (Traveler::add(d, -delay,
                              Destination::isTrain(d) ? 1 + static_cast<int32_t>(rng() % 40) : 1) <
                0)
                break;
        }
    }

    // Each value is xored in and the hash then multiplied, so order and element count matter as
    // well as content: a unit in another slot or a store one zero longer gives another result.
    // Reordering the lists below needs a new expected value.
    uint64_t checksum() {
        uint64_t h = 1469598103934665603ULL;
        auto mix = [&h](int64_t v) { h = (h ^ static_cast<uint64_t>(v)) * 1099511628211ULL; };
        // The raw time array is read below, and it is exact only after a flush.
        Traveler::flush();
        for (const auto* a : {&Traveler::m_swDI, &Traveler::m_swNP, &Route::m_sw,
                              &Destination::m_swaP, &Destination::m_swaT, &Transfer::m_swaR,
                              &Block::m_sw, &Block::m_swLV, &Block::m_swaDH, &Block::m_swaDO})
            for (int16_t v : *a)
                mix(v);
        for (const auto* a :
             {&Traveler::m_sbDTI, &Traveler::m_sbTRI, &Transfer::m_typ, &Block::m_sb})
            for (int8_t v : *a)
                mix(v);
        for (const auto* a : {&Traveler::m_sdwFT, &Transfer::m_iaP, &Station::m_PTM,
                              &Station::m_PDH, &Station::m_PDO, &Train::m_iPassenger})
            for (int32_t v : *a)
                mix(v);
        for (int32_t y = 0; y < Map::m_my; y++)
            for (int32_t x = 0; x < Map::m_mx; x++)
                mix(Map::getTyp(y, x));
        mix(fares);
        mix(MainCanvasMath::RND_count);
        return h;
    }
};

// Taken from the unoptimised code: two days to fill the town's trips, the traveler store
// topped up to its limit, and one more day.
TEST_F(TownChecksumTest, ThreeDaysOfTheBenchmarkTownKeepTheirChecksum) {
    town();
    day();
    day();
    std::mt19937 rng(5);
    topUp(rng);
    day();
    EXPECT_TRUE(P::isPassengerDataSound());
    EXPECT_GT(Traveler::count(), 1000);
    EXPECT_GT(fares, 0);
    EXPECT_EQ(checksum(), 10138860596545475432u);
}

} // namespace
