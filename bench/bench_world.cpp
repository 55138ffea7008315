// Terrain, land value and road graph: memory of the largest terrain and the speed of the
// operations that run on every tile change, every development step and every road trip.
#include <benchmark/benchmark.h>

#include "runtime/MainCanvasMath.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "world/Block.h"
#include "world/Building.h"
#include "world/Crossing.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"

#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using W = MainCanvasWorld;

int8_t g_sba[kSbaLength];
int16_t g_swa[kSwaLength];
int32_t g_sdwa[kSdwaLength];
int64_t g_la[kLaLength];
int g_streets = 0; // the town standing, see buildTown

void newTerrain(int ms, int n) {
    g_streets = 0;
    Sub::create(g_sba, g_swa, g_sdwa, g_la);
    words::setDefaults(g_sba, g_swa);
    g_sba[kTimeScale] = 1;
    W::reset();
    W::setMeshSize(ms);
    W::setMapSize(n, n);
}

template <typename T> double bytes(const std::vector<T>& v) {
    return static_cast<double>(v.capacity() * sizeof(T));
}

// 8192 x 8192 meshes of 2.5 m: every per-mesh array, measured by what it holds.
void BM_TerrainMemory(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        newTerrain(static_cast<int>(state.range(1)), n);
        benchmark::DoNotOptimize(Map::m_aTyp.data());
    }
    const double meshes = static_cast<double>(n) * n;
    const double perMesh = bytes(Map::m_aTyp) + bytes(Map::m_aPrm) + bytes(Map::m_aSLv) +
                           bytes(W::m_sdwaMapIdx) + bytes(W::m_sbaSelectRegion);
    const double perBlock = bytes(Block::m_swaValue) + bytes(Block::m_sw) + bytes(Block::m_swLV) +
                            bytes(Block::m_swaDH) + bytes(Block::m_swaDO) + bytes(Block::m_sb);
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["bytes_per_mesh"] = perMesh / meshes;
    state.counters["mesh_MiB"] = perMesh / 1048576.0;
    state.counters["block_KiB"] = perBlock / 1024.0;
    state.counters["blocks"] = Block::size();
    state.counters["peak_rss_MiB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
    W::reset();
}
BENCHMARK(BM_TerrainMemory)->Args({8192, 25})->Iterations(1)->Unit(benchmark::kMillisecond);

// One tile change on a 1024 x 1024 terrain: plain land, and a house rebuilt on a terrain
// with that many buildings (the old record is searched for).
void BM_SetMapTyp(benchmark::State& state) {
    newTerrain(100, 1024);
    W::setMapTypAll(Map::TYP_FIELD);
    const int buildings = static_cast<int>(state.range(0));
    for (int i = 0; i < buildings; i++) {
        int y = i / 1000, x = i % 1000;
        W::setMapTyp(y, x, 25 + i % 12);
        Building::add(y, x, 25 + i % 12, 0, -1);
    }
    const int y = 1000, x = 500;
    W::setMapTyp(y, x, 25);
    Building::add(y, x, 25, 0, -1);
    int t = 0;
    for (auto _ : state) {
        // A house rebuilt one level taller, as city development does.
        t = (t + 1) % 12;
        W::setMapTyp(y, x, 25 + t);
        Building::add(y, x, 25 + t, 0, -1);
    }
    state.counters["buildings"] = Building::count();
    W::reset();
}
BENCHMARK(BM_SetMapTyp)->Arg(0)->Arg(10000)->Arg(100000);

void BM_SetMapTyp_Field(benchmark::State& state) {
    newTerrain(100, 1024);
    int t = 0;
    for (auto _ : state) {
        t ^= 1;
        W::setMapTyp(512, 512, Map::TYP_FIELD + t);
    }
    W::reset();
}
BENCHMARK(BM_SetMapTyp_Field);

// One spreading pass over every block of a 1024 x 1024 terrain, all of them pending, a
// tenth of the meshes company land (re-valued on every step).
void BM_LandValueSpread(benchmark::State& state) {
    newTerrain(static_cast<int>(state.range(0)), 1024);
    std::mt19937 rng(7);
    for (int y = 0; y < 1024; y++)
        for (int x = 0; x < 1024; x++)
            if (rng() % 10 == 0) Map::setTyp(y, x, Map::TYP_BOUGHT);
    for (int n = 0; n < Block::size(); n++)
        Block::setLandValue(n, static_cast<int>(rng() % 200));
    for (auto _ : state) {
        for (int n = 0; n < Block::size(); n++)
            Block::orLandValue(n, 1);
        for (int n = 0; n < Block::size(); n++)
            W::checkMapVal(n);
    }
    state.counters["blocks"] = Block::size();
    state.SetItemsProcessed(state.iterations() * Block::size());
    W::reset();
}
BENCHMARK(BM_LandValueSpread)->Arg(100)->Arg(25)->Unit(benchmark::kMicrosecond);

// A town of streets x streets roads 5 meshes apart from mesh 20 on: 45 on a 256 x 256
// terrain make about 2,000 crossings, 181 on 1024 x 1024 fill the crossing store.
int g_far0 = -1, g_far1 = -1;

void buildTown(int streets) {
    if (g_streets == streets && Crossing::count() > 0) return;
    const int last = 20 + 5 * (streets - 1);
    newTerrain(100, streets <= 45 ? 256 : 1024);
    W::setMapTypAll(Map::TYP_FIELD);
    for (int i = 0; i < streets; i++) {
        const int p = 20 + 5 * i;
        for (int q = 20; q <= last; q++) {
            W::createRoad(p, q);
            W::createRoad(q, p);
        }
    }
    g_streets = streets;
    g_far0 = Crossing::searchIndex(20, 25);
    g_far1 = Crossing::searchIndex(last, last - 5);
}

std::vector<std::pair<int, int>> tripPairs() {
    std::mt19937 rng(11);
    std::vector<std::pair<int, int>> p;
    const int n = Crossing::size();
    for (int i = 0; i < 64; i++)
        p.emplace_back(static_cast<int>(rng() % n), static_cast<int>(rng() % n));
    return p;
}

// range(0): streets; range(1): 0 corner to corner, 1 random trips.
void BM_TravelTime(benchmark::State& state) {
    buildTown(static_cast<int>(state.range(0)));
    const auto pairs = tripPairs();
    size_t i = 0;
    int64_t found = 0;
    for (auto _ : state) {
        std::vector<int32_t> r = state.range(1) == 0
                                     ? Crossing::getTimeNeed(g_far0, g_far1)
                                     : Crossing::getTimeNeed(pairs[i].first, pairs[i].second);
        found += !r.empty();
        i = (i + 1) % pairs.size();
        benchmark::DoNotOptimize(r.data());
    }
    state.counters["crossings"] = Crossing::count();
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TravelTime)
    ->Args({45, 0})
    ->Args({45, 1})
    ->Args({181, 0})
    ->Args({181, 1})
    ->Unit(benchmark::kMicrosecond);

// The same search as a scan of the store level by level, for comparison.
std::vector<int32_t> levelScan(int si, int di) {
    const int n = Crossing::size();
    std::vector<int> label(n, 0), pred(n, -1);
    label[si] = 1;
    int level = 1;
    while (label[di] == 0) {
        int m = INT_MAX;
        for (int c = 0; c < n; c++) {
            if (label[c] > level) m = std::min(m, label[c]);
            if (label[c] != level) continue;
            for (int d = 0; d < 4; d++) {
                int v = Crossing::m_aNI[c * 4 + d];
                if (v >= 0 && label[v] == 0) {
                    label[v] = label[c] + Crossing::m_aNT[c * 4 + d];
                    pred[v] = c;
                    m = std::min(m, label[v]);
                }
            }
        }
        if (m == level) break;
        level = m;
    }
    std::vector<int32_t> r;
    if (label[di] != 0)
        for (int c = di; c >= 0; c = pred[c])
            r.push_back(c);
    return r;
}

void BM_TravelTime_LevelScan(benchmark::State& state) {
    buildTown(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<int32_t> r = levelScan(g_far0, g_far1);
        benchmark::DoNotOptimize(r.data());
    }
    state.counters["crossings"] = Crossing::count();
}
BENCHMARK(BM_TravelTime_LevelScan)->Arg(45)->Arg(181)->Unit(benchmark::kMicrosecond);

} // namespace
