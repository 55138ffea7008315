// Passenger flow over one game day: a 256 x 256 stage-sized town with 50 shuttles, and a
// 1024 x 1024 free map with 200. Before each day the traveler store is filled to its limit
// (7,000 and 32,768 units) with units setting out over the day. The shuttles stop every
// quarter hour by a closed daily record; the travelers walk at 30 steps a game minute (the
// train step calls them after each of its sub-steps), board and alight at every stop, and
// every two hours the demand, destinations and departures are renewed.
#include <benchmark/benchmark.h>

#include "passengers/Destination.h"
#include "passengers/MainCanvasPassenger.h"
#include "passengers/Route.h"
#include "passengers/Transfer.h"
#include "passengers/Traveler.h"
#include "rail/Form.h"
#include "rail/MainCanvasRail.h"
#include "rail/Station.h"
#include "runtime/MainCanvasMath.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "trains/Train.h"
#include "trains/Train_rs.h"
#include "world/Block.h"
#include "world/Building.h"
#include "world/MainCanvasCity.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using P = MainCanvasPassenger;
using W = MainCanvasWorld;

int8_t g_sba[kSbaLength];
int16_t g_swa[kSwaLength];
int32_t g_sdwa[kSdwaLength];
int64_t g_la[kLaLength];

constexpr int64_t kMin = 60000, kDay = 86400000;
constexpr int kStops = 96; // a stop every quarter hour

size_t at(int32_t n) {
    return static_cast<size_t>(n);
}

struct Shuttle {
    int ti;
    int32_t fo[2];
    int offset; // minute of the first stop
};

std::vector<Shuttle> g_trains;
int64_t g_fares = 0;

// Where a day's time goes: boarding, alighting, walking, the two-hourly work. Measured on a
// replay of the first timed day, so that the clock reads cost the timed days nothing; walking
// is read once a game minute, around its 30 steps.
double g_ms[4] = {};
bool g_breakdown = false;
double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
struct Timed {
    int k;
    double t0 = g_breakdown ? nowMs() : 0.0;
    explicit Timed(int what) : k(what) {}
    ~Timed() {
        if (g_breakdown) g_ms[k] += nowMs() - t0;
    }
};

// The travelers' side of the town, rebuilt for each size.
void town(int n, int side, int trains) {
    Sub::create(g_sba, g_swa, g_sdwa, g_la);
    words::setDefaults(g_sba, g_swa);
    g_sba[kTimeScale] = 1;
    Sub::reset();
    MainCanvasMath::RND_reset();
    W::reset();
    MainCanvasCity::reset();
    MainCanvasRail::resetRail();
    Train::reset();
    Train_rs::reset();
    P::resetPassengers();
    W::setMeshSize(100);
    W::setMapSize(n, n);
    P::setPassengerLimits();
    P::setPassengerTimeScale();
    P::m_pfnAddFare = [](int64_t f) { g_fares += f; };
    g_la[kClock] = 100 * kDay;

    // Stations on a grid, shuttles between neighbours along rows and columns, then along
    // diagonals until there are enough.
    const int gap = n / (side + 1);
    std::vector<int32_t> st;
    for (int r = 0; r < side; r++)
        for (int c = 0; c < side; c++)
            st.push_back(Station::add(false, gap * (r + 1), gap * (c + 1)));
    std::vector<std::pair<int, int>> pairs;
    for (int r = 0; r < side; r++)
        for (int c = 0; c + 1 < side; c++) {
            pairs.push_back({r * side + c, r * side + c + 1});
            pairs.push_back({c * side + r, (c + 1) * side + r});
        }
    for (int r = 0; r + 1 < side; r++)
        for (int c = 0; c + 1 < side; c++)
            pairs.push_back({r * side + c, (r + 1) * side + c + 1});
    g_trains.clear();
    for (int k = 0; k < trains && k < static_cast<int>(pairs.size()); k++) {
        const int ti = Train::add(k, 2, 4, 15);
        Shuttle s{ti,
                  {Form::add(st[at(pairs[at(k)].first)]), Form::add(st[at(pairs[at(k)].second)])},
                  k % 15};
        const size_t b = at(ti) * Train::DIA;
        Train::clearDia(ti);
        for (int e = 0; e <= kStops; e++) {
            Train::m_aDiaFo[b + at(e)] = static_cast<int16_t>(s.fo[e % 2]);
            Train::m_aDiaAr[b + at(e)] =
                static_cast<int32_t>((s.offset + 15 * (e % kStops)) * kMin);
            Train::m_aDiaLe[b + at(e)] =
                e < kStops ? static_cast<int32_t>((s.offset + 15 * e + 2) * kMin) : -1;
        }
        Train::m_aDiaLe[b + kStops + 1] = -1;
        // Yesterday's last stop is behind it.
        Train::m_DiaIdx[at(ti)] = kStops - 1;
        Train::m_NF[at(ti)] = Train::NF_NONE;
        Train::m_SP[at(ti)] = 1;
        Train::m_lLastMS[at(ti)] = g_la[kClock] - 15 * kMin + s.offset * kMin;
        g_trains.push_back(s);
    }

    // Level-8 houses on one mesh in 25, offices on one in 50.
    std::mt19937 rng(11);
    int a = 0;
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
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
    const int64_t last = Train::m_lLastMS[at(ti)];
    Train::arrive(ti, static_cast<int32_t>(g_la[kClock] % Train::WEEK_MS), fo);
    Train::m_lLastMS[at(ti)] = last;
    const Timed t(1);
    P::trainGetOff(ti, Form::getSt(fo));
}

void depart(const Shuttle& s) {
    Train::m_SP[at(s.ti)] = 0;
    Train::leave(s.ti, static_cast<int32_t>(g_la[kClock] % Train::WEEK_MS));
    {
        const Timed t(0);
        P::takeTrain(s.ti);
    }
    Train::m_NF[at(s.ti)] = Train::NF_LEAVING;
    Train::m_SP[at(s.ti)] = 1;
}

void run(int64_t ms) {
    const int64_t h = g_la[kClock] / 3600000;
    g_la[kClock] += ms;
    Traveler::advance(ms / 8);
    if (g_la[kClock] / 3600000 / 2 != h / 2) {
        const Timed t(3);
        P::renewPassenger(static_cast<int>(h % 24));
        P::renewDestination(false);
        P::depart();
    }
}

int32_t g_peak = 0;

void day() {
    for (int m = 0; m < 1440; m++) {
        if (m % 60 == 0) g_peak = std::max(g_peak, Traveler::count());
        for (const Shuttle& s : g_trains) {
            const int q = m - s.offset;
            if (q >= 0 && q % 15 == 0) stop(s, q / 15);
            if (q >= 2 && q % 15 == 2) depart(s);
        }
        const double t0 = g_breakdown ? nowMs() : 0.0;
        const double two = g_ms[3];
        for (int k = 0; k < 30; k++)
            run(2000);
        if (g_breakdown) g_ms[2] += nowMs() - t0 - (g_ms[3] - two);
    }
}

// A timed day, on its own for the profiler (--toggle-collect).
[[gnu::noinline]] void timedDay() {
    day();
}

// The store filled to its limit with units on the town's foot and train trips, setting out
// over the coming day.
void topUp(std::mt19937& rng) {
    std::vector<int32_t> trips;
    for (int32_t d = 0; d < Destination::size(); d++)
        if (Destination::isWalk(d)) trips.push_back(d);
    if (trips.empty()) return;
    for (int32_t c = Traveler::count(); c < Traveler::m_max; c++) {
        const int32_t d = trips[rng() % trips.size()];
        const int32_t delay = static_cast<int32_t>(rng() % (kDay / 8));
        if (Traveler::add(d, -delay,
                          Destination::isTrain(d) ? 1 + static_cast<int32_t>(rng() % 40) : 1) < 0)
            break;
    }
}

double travelerBytes() {
    return static_cast<double>(Traveler::m_swDI.capacity() * 2 + Traveler::m_sbDTI.capacity() +
                               Traveler::m_sbTRI.capacity() + Traveler::m_sdwFT.capacity() * 4 +
                               Traveler::m_swNP.capacity() * 2) +
           static_cast<double>(Traveler::getBookkeepingBytes());
}

// The town as the first timed day finds it: two days to fill its trips, then the store.
void prepare(const benchmark::State& state, std::mt19937& rng) {
    town(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
         static_cast<int>(state.range(2)));
    day();
    day();
    rng.seed(5);
    topUp(rng);
}

void BM_PassengerDay(benchmark::State& state) {
    std::mt19937 rng;
    prepare(state, rng);
    g_peak = 0;
    int64_t boarded = 0;
    for (auto _ : state) {
        int32_t before = 0;
        for (int32_t st = 0; st < Station::size(); st++)
            before += Station::m_PTM[at(st)];
        timedDay();
        int32_t after = 0;
        for (int32_t st = 0; st < Station::size(); st++)
            after += Station::m_PTM[at(st)];
        boarded += after - before;
        state.PauseTiming();
        topUp(rng);
        state.ResumeTiming();
    }
    state.counters["travelers_peak"] = g_peak;
    state.counters["destinations"] = Destination::count();
    state.counters["legs"] = Transfer::count();
    state.counters["routes"] = Route::count();
    state.counters["trains"] = static_cast<double>(g_trains.size());
    state.counters["station_traffic_per_day"] =
        static_cast<double>(boarded) / static_cast<double>(state.iterations());
    state.counters["bytes_per_traveler"] =
        travelerBytes() / std::max<double>(1, static_cast<double>(Traveler::size()));
    // The first timed day again, with the clock read around each part.
    prepare(state, rng);
    std::fill(std::begin(g_ms), std::end(g_ms), 0.0);
    g_breakdown = true;
    day();
    g_breakdown = false;
    state.counters["ms_boarding"] = g_ms[0];
    state.counters["ms_alighting"] = g_ms[1];
    state.counters["ms_walking"] = g_ms[2];
    state.counters["ms_two_hourly"] = g_ms[3];
    P::resetPassengers();
    W::reset();
}
BENCHMARK(BM_PassengerDay)
    ->Args({256, 5, 50})
    ->Args({1024, 10, 200})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The walk step with a full store and nothing due: what every sub-step of the train step
// costs the travelers.
void BM_TravelerStepIdle(benchmark::State& state) {
    town(256, 5, 50);
    day();
    for (auto _ : state)
        Traveler::advance(0);
    state.counters["travelers"] = Traveler::count();
    P::resetPassengers();
    W::reset();
}
BENCHMARK(BM_TravelerStepIdle);

} // namespace
