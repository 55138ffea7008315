// Laying a large network piece by piece, the way the track command and the imports do it.
#include <benchmark/benchmark.h>

#include "rail/Bunki.h"
#include "rail/Heisoku.h"
#include "rail/MainCanvasRail.h"
#include "rail/Rail.h"
#include "runtime/PkJLib.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"

#include <cstdint>

namespace {

int8_t g_sba[kSbaLength];
int16_t g_swa[kSwaLength];
int32_t g_sdwa[kSdwaLength];
int64_t g_la[kLaLength];

void newTerrain() {
    Sub::create(g_sba, g_swa, g_sdwa, g_la);
    words::setDefaults(g_sba, g_swa);
    MainCanvasWorld::reset();
    MainCanvasRail::resetRail();
    MainCanvasWorld::setMeshSize(100);
    MainCanvasWorld::setMapSize(1024, 1024);
    Map::m_rfy = Map::m_rfx = 0;
    Map::m_rty = Map::m_rtx = 20000;
}

// One piece with junctions, block bookkeeping and both ends reconciled.
void lay(int spd, int32_t fy, int32_t fx, int32_t ty, int32_t tx) {
    const int32_t g = PkJLib::getGCD(ty - fy, tx - fx);
    const int32_t dy = (ty - fy) / g, dx = (tx - fx) / g;
    const int h = PkJLib::getAngleYX360(ty - fy, tx - fx);
    if (Bunki::isSet(0, fy, fx, h, fy + 4 * dy, fx + 4 * dx))
        MainCanvasRail::addPoint(0, fy, fx, h, 1);
    const int h2 = (h + 180) % 360;
    if (Bunki::isSet(0, ty, tx, h2, ty - 4 * dy, tx - 4 * dx))
        MainCanvasRail::addPoint(0, ty, tx, h2, 1);
    Heisoku::addRail(0, spd, 0, fy, fx, 0, ty, tx);
    Heisoku::checkSignalAntennaHeisoku(0, fy, fx);
    Heisoku::checkSignalAntennaHeisoku(0, ty, tx);
}

// 50 east-west lines of 195 pieces whose speed class alternates (so none merges into its
// neighbour), and 250 connectors between neighbouring lines, each with two junctions:
// 10,000 pieces in all.
void layGrid() {
    for (int k = 0; k < 50; k++) {
        const int32_t y = 1000 + k * 2000;
        for (int i = 0; i < 195; i++)
            lay(i % 2 ? 12 : 8, y, 1000 + 500 * i, y, 1500 + 500 * i);
    }
    for (int c = 0; c < 250; c++) {
        const int k = c % 49, j = c / 49;
        const int32_t y = 1000 + k * 2000, x = 1250 + 500 * (j * 30 + k % 7);
        lay(8, y, x, y + 2000, x + 4000);
    }
}

void BM_AddSegments(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        newTerrain();
        state.ResumeTiming();
        layGrid();
    }
    state.counters["segments"] = Rail::count();
    state.counters["junctions"] = Bunki::count();
    state.counters["sections"] = Heisoku::count();
}
BENCHMARK(BM_AddSegments)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RenewConnectPass(benchmark::State& state) {
    newTerrain();
    layGrid();
    for (auto _ : state) {
        for (int32_t n = 0; n < Rail::size(); n++) {
            Rail::renewConnect(n);
            Rail::renewConnect(n | Rail::DIR);
        }
    }
    state.counters["segments"] = Rail::count();
}
BENCHMARK(BM_RenewConnectPass)->Unit(benchmark::kMillisecond);

} // namespace
