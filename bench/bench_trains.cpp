// The record queries travelers make: the quickest train between two stations and a route of
// up to seven rides, over a network of many stations and trains in service.
#include <benchmark/benchmark.h>

#include "rail/Form.h"
#include "rail/MainCanvasRail.h"
#include "rail/Station.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "trains/Train.h"
#include "trains/Train_rs.h"
#include "world/MainCanvasWorld.h"

#include <cstdint>
#include <vector>

namespace {

// Times two timetable queries on an artificial ring of stations. network() resets the shared
// stores, writes each train's daily record straight into Train's flat arrays and leaves the
// station indices in g_st; the benchmarks then step around the ring, so that successive queries
// start from different stations.
int8_t g_sba[kSbaLength];
int16_t g_swa[kSwaLength];
int32_t g_sdwa[kSdwaLength];
int64_t g_la[kLaLength];

std::vector<int32_t> g_st;

// n stations on a ring, one platform each; train k serves stations k, k + 1, ..., k + stops - 1
// (mod n) in a daily cycle.
void network(int n, int trains, int stops) {
    Sub::create(g_sba, g_swa, g_sdwa, g_la);
    words::setDefaults(g_sba, g_swa);
    MainCanvasWorld::reset();
    MainCanvasWorld::setMeshSize(100);
    MainCanvasWorld::setMapSize(256, 256);
    MainCanvasRail::resetRail();
    Train::reset();
    Train_rs::reset();
    g_st.clear();
    std::vector<int32_t> fo;
    for (int i = 0; i < n; i++) {
        // Rows of 120 keep the ring inside the 256 x 256 map: station 130 lands on 24, 6.
        g_st.push_back(Station::add(false, 4 + 2 * (i % 120), 4 + 2 * (i / 120)));
        fo.push_back(Form::add(g_st.back()));
    }
    for (int k = 0; k < trains; k++) {
        const int ti = Train::add(k, 0, 2, 15);
        Train::m_NF[static_cast<size_t>(ti)] = Train::NF_NONE;
        // Each train owns DIA consecutive entries from b on. The code below writes up to entry
        // stops + 1, so stops + 2 must not exceed DIA.
        const size_t b = static_cast<size_t>(ti) * Train::DIA;
        for (int s = 0; s < stops; s++) {
            Train::m_aDiaFo[b + static_cast<size_t>(s)] =
                static_cast<int16_t>(fo[static_cast<size_t>((k + s) % n)]);
            // Stops are 20 minutes apart with a one-minute halt: stop 3 arrives at minute 60 and
            // leaves at 61.
            Train::m_aDiaAr[b + static_cast<size_t>(s)] = s * 1200000;
            Train::m_aDiaLe[b + static_cast<size_t>(s)] = s * 1200000 + 60000;
        }
        // The entry after the last stop repeats the first platform to close the cycle, and has -1
        // in place of a departure time.
        Train::m_aDiaFo[b + static_cast<size_t>(stops)] = Train::m_aDiaFo[b];
        Train::m_aDiaLe[b + static_cast<size_t>(stops)] = -1;
        Train::m_aDiaLe[b + static_cast<size_t>(stops) + 1] = -1;
        Train::m_DiaIdx[static_cast<size_t>(ti)] = 0;
        Train::m_lLastMS[static_cast<size_t>(ti)] = 1000000;
    }
}

void BM_SearchFirstArrive(benchmark::State& state) {
    network(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 12);
    const int n = static_cast<int>(g_st.size());
    int i = 0;
    for (auto _ : state) {
        // With as many trains as stations, seven trains serve both ends directly: those starting
        // at station i - 6 up to i.
        benchmark::DoNotOptimize(Train::searchFirstArrive(g_st[static_cast<size_t>(i % n)],
                                                          g_st[static_cast<size_t>((i + 5) % n)]));
        i++;
    }
}
BENCHMARK(BM_SearchFirstArrive)->Args({200, 200})->Args({1000, 1000});

void BM_SearchRoute(benchmark::State& state) {
    network(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 12);
    const int n = static_cast<int>(g_st.size());
    int i = 0;
    for (auto _ : state) {
        // One ride spans at most 11 stations. With 200 stations the goal is 66 ahead, at least six
        // rides; with 1,000 it is 333 ahead, at least 31, beyond the seven a route may have.
        benchmark::DoNotOptimize(Train::searchRoute(g_st[static_cast<size_t>(i % n)],
                                                    g_st[static_cast<size_t>((i + n / 3) % n)]));
        i++;
    }
}
BENCHMARK(BM_SearchRoute)->Args({200, 200})->Args({1000, 1000});

} // namespace
