// Saving and loading a large game: a 1024 x 1024 terrain with towns, 1,000 trains and
// 32,768 travelers. The file size is reported as a counter.
#include <benchmark/benchmark.h>

#include "passengers/Destination.h"
#include "passengers/Route.h"
#include "passengers/Transfer.h"
#include "passengers/Traveler.h"
#include "persist/MainCanvasSave.h"
#include "platform/SecretStore.h"
#include "rail/MainCanvasRail.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "trains/Train.h"
#include "trains/Train_rs.h"
#include "world/MainCanvasCity.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Times writing and reading back one large saved game. A single game object, kept until the
// process exits, owns the word arrays that are handed to Sub, and buildOnce fills the shared
// world, rail, train and traveler stores the first time either benchmark needs them. Loading
// writes a save of its own first, so it works whichever benchmark is selected.
class BenchGame : public MainCanvasSave {
public:
    int8_t sba[kSbaLength] = {};
    int16_t swa[kSwaLength] = {};
    int32_t sdwa[kSdwaLength] = {};
    int64_t la[kLaLength] = {};
    std::vector<int> clr = std::vector<int>(47, 0xFFFFFF);
    std::vector<int8_t> id = std::vector<int8_t>(15, 0), pass = std::vector<int8_t>(15, 0);
    // Hands out the addresses of the members, so the object must stay in place; the static in
    // game() sees to that.
    SaveFields getSaveFields() override { return {&clr, &id, &pass}; }
    void putMsg(const J_String&, int) override {}
};

BenchGame& game() {
    static BenchGame g;
    return g;
}

// The game is built once, in a directory of its own.
void buildOnce() {
    static bool built = false;
    // The library may call a benchmark function several times while it settles the iteration
    // count, so only the first call builds.
    if (built) return;
    built = true;
    char tmpl[] = "/tmp/sento_bench_save_XXXXXX";
    // mkdtemp writes the final name over the X's, which is why tmpl is a writable array.
    if (!::mkdtemp(tmpl)) std::abort();
    std::filesystem::current_path(tmpl);
    // The exit handler cannot capture, so the path is static; being constructed before the handler
    // is registered, it is destroyed only after the handler has run.
    static std::string dir = tmpl;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    });
    SecretStore::setServiceEnabled(false);
    BenchGame& g = game();
    Sub::create(g.sba, g.swa, g.sdwa, g.la);
    words::setDefaults(g.sba, g.swa);
    g.sba[kTimeScale] = 1;
    MainCanvasWorld::reset();
    MainCanvasRail::resetRail();
    Train::reset();
    Train_rs::reset();
    Traveler::reset();
    Destination::reset();
    Transfer::reset();
    Route::reset();
    MainCanvasWorld::setMeshSize(100);
    MainCanvasWorld::setMapSize(1024, 1024);
    MainCanvasWorld::setMapTypAll(Map::TYP_FIELD);
    for (int y = 0; y < 1024; y++) {
        for (int x = 0; x < 1024; x++) {
            // Sea covers the first 40 to 46 columns; beyond it every fifth diagonal of 16 x 16
            // squares is forest, such as y 16, x 64, where 4 + 1 = 5.
            if (x < 40 + y % 7)
                MainCanvasWorld::setMapTyp(y, x, Map::TYP_SEA);
            else if ((x / 16 + y / 16) % 5 == 0)
                MainCanvasWorld::setMapTyp(y, x, Map::TYP_FOREST);
        }
        Map::setSLv(y, 500, 80 + y % 200);
    }
    for (int k = 64; k < 1024; k += 64)
        for (int i = 60; i < 1020; i++) {
            MainCanvasWorld::createRoad(k, i);
            MainCanvasWorld::createRoad(i, k);
        }
    for (int y = 66; y < 1000; y += 3)
        for (int x = 70; x < 1000; x += 5)
            if (Map::getTyp(y, x) == Map::TYP_FIELD)
                MainCanvasCity::constructBuilding(y, x, Map::TYP_HOUSE1 + (x + y) % 12, -1);
    Train::m_max = 1001;
    for (int t = 0; t < 1000; t++)
        Train::add(t, t % 5, 2 + t % 4, 15);
    const int32_t r = Route::add(67, 70, 67, 75);
    // Routes take meshes but transfers take positions: at mesh size 100, mesh 67, 70 is 6700,
    // 7000. Each record holds the index of the one before, which fixes the order.
    const int32_t tr =
        Transfer::add(Transfer::WALK, 6700, 7000, 6700, 7500, std::vector<int32_t>{r});
    const int32_t d = Destination::add(67, 70, 67, 75, std::vector<int32_t>{tr});
    Traveler::m_max = 32768;
    for (int i = 0; i < 32768; i++)
        if (Traveler::add(d, -(i % 500), 1 + i % 9) < 0) break;
    // The clock counts milliseconds: 90 days and 9 hours.
    g.la[kClock] = 7808400000;
}

void BM_SaveGame(benchmark::State& state) {
    buildOnce();
    for (auto _ : state)
        if (!game().saveGame(0)) state.SkipWithError("save failed");
    state.counters["file_bytes"] = static_cast<double>(game().m_iFileSize);
    state.counters["trains"] = Train::count();
    state.counters["travelers"] = Traveler::count();
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

void BM_LoadGame(benchmark::State& state) {
    buildOnce();
    if (!game().saveGame(0)) state.SkipWithError("save failed");
    for (auto _ : state)
        if (!game().loadGame(1, 0)) state.SkipWithError("load failed");
    state.counters["file_bytes"] = static_cast<double>(game().m_iFileSize);
    state.counters["travelers"] = Traveler::count();
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

} // namespace
