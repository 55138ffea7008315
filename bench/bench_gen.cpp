// The new-game terrain generator and the two-hourly city development.
#include <benchmark/benchmark.h>

#include "runtime/MainCanvasMath.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "world/Building.h"
#include "world/MainCanvasCity.h"
#include "world/MainCanvasGen.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"
#include "world/RoadExtend.h"

#include <cstdint>
#include <vector>

namespace {

using W = MainCanvasWorld;
using G = MainCanvasGen;
using C = MainCanvasCity;

// Sub is given these arrays in newGame() and the world code works on them afterwards, so they must
// outlive that call.
int8_t g_sba[kSbaLength];
int16_t g_swa[kSwaLength];
int32_t g_sdwa[kSdwaLength];
int64_t g_la[kLaLength];

// Order matters: the storage is handed over before the defaults are written, and the time scale is
// set after them so that it is not overwritten. The random count restarts at 0, so numbers drawn
// for an earlier map do not shift this one.
void newGame(int n, int seed) {
    Sub::create(g_sba, g_swa, g_sdwa, g_la);
    words::setDefaults(g_sba, g_swa);
    g_sba[kTimeScale] = 6;
    W::reset();
    W::setMeshSize(100);
    W::setMapSize(n, n);
    MainCanvasMath::RND_type = seed;
    MainCanvasMath::RND_count = 0;
}

// The whole generator on a freshly sized terrain of 10 m meshes (sizing is not timed).
void BM_CreateMap(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass gets the next seed, so the average covers different terrains rather than one
        // repeated.
        newGame(n, seed++);
        state.ResumeTiming();
        G::createMap(Sub::m_iBY, Sub::m_iBX);
        benchmark::DoNotOptimize(Map::m_aTyp.data());
    }
}
BENCHMARK(BM_CreateMap)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

// Fifty stations spread over a generated town, each with one station building and its four
// road growth heads; the potentials are topped up before every pass as busy stations are.
struct St {
    // s_getStation copies plm but hands out the addresses of pdh and pdo, so develop() can change
    // those two in place.
    int my, mx;
    int32_t plm, pdh, pdo;
};
// At file scope because the hooks below are lambdas without captures. It must not grow during
// develop(), which holds pointers into it.
std::vector<St> g_st;

void BM_Develop(benchmark::State& state) {
    const int n = 1024;
    newGame(n, 42);
    G::createMap(Sub::m_iBY, Sub::m_iBX);
    g_st.clear();
    for (int k = 0; k < 50; k++) {
        // Seven stations to a row, 128 meshes apart: k = 8 lands at (192, 192), and k = 49 at
        // (960, 64), still inside the 1024 meshes.
        const int my = 64 + (k / 7) * 128, mx = 64 + (k % 7) * 128;
        g_st.push_back({my, mx, 400000, 0, 0});
        W::setMapTyp(my, mx, Map::TYP_STATION, k);
        for (int d = 0; d < 4; d++)
            RoadExtend::add(k, my, mx, Sub::getVY4(d), Sub::getVX4(d));
        // Sixteen points, 8 meshes apart, from 16 before the station to 8 after it.
        for (int y = my - 16; y < my + 16; y += 8)
            for (int x = mx - 16; x < mx + 16; x += 8)
                W::setMapVal_myx(y, x, 60);
    }
    C::s_stationSize = [] { return static_cast<int>(g_st.size()); };
    C::s_getStation = [](int st, C::Site& s) {
        if (st < 0 || st >= static_cast<int>(g_st.size())) return false;
        St& x = g_st[static_cast<size_t>(st)];
        s = {x.my, x.mx, x.plm, &x.pdh, &x.pdo};
        return true;
    };
    C::s_stBuildSize = [] { return static_cast<int>(g_st.size()); };
    // Building sb belongs to the station with the same index, which is why both size hooks return
    // the same count.
    C::s_getStBuild = [](int sb, int& st, int& my, int& mx) {
        if (sb < 0 || sb >= static_cast<int>(g_st.size())) return false;
        st = sb;
        my = g_st[static_cast<size_t>(sb)].my;
        mx = g_st[static_cast<size_t>(sb)].mx;
        return true;
    };
    // The town is not rebuilt between passes: each develop() starts from what the last one left,
    // so the building count depends on the number of iterations.
    for (auto _ : state) {
        for (St& s : g_st) {
            s.pdh = 20000;
            s.pdo = 20000;
        }
        C::develop();
    }
    state.counters["buildings"] = Building::count();
    C::reset();
}
BENCHMARK(BM_Develop)->Unit(benchmark::kMillisecond);

} // namespace
