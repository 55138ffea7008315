// The train step over one game day: 10, 100 and 1,000 trains on a 256 x 256 terrain covered
// with signalled loops, time scale 1/32, at the largest steps game speed 16 gives (two hours).
#include <benchmark/benchmark.h>

#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/Heisoku.h"
#include "rail/MainCanvasRail.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "trains/MainCanvasMove.h"
#include "trains/Train.h"
#include "trains/Train_rs.h"
#include "world/MainCanvasWorld.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

int8_t g_sba[kSbaLength];
int16_t g_swa[kSwaLength];
int32_t g_sdwa[kSdwaLength];
int64_t g_la[kLaLength];

class Controller : public MainCanvasMove {
public:
    void putMsg(const J_String&, int) override {}
    int getSelectedTrain() const override { return -1; }
    void openTrainPanel(int) override {}
    void setTrainCaption(int) override {}
    void bookRunningCost() override {
        Sub::m_la[kCash] -= Sub::m_la[kRunningCostOwed] / kRunningCostUnit;
        Sub::m_la[kRunningCostOwed] %= kRunningCostUnit;
    }
    uint32_t getRealTimeMs() const override { return 0; }
    uint32_t getLastRefreshMs() const override { return 0; }
    void requestRepaint() override {}
};

void lay(int32_t fy, int32_t fx, int32_t ty, int32_t tx) {
    Heisoku::addRail(0, 24, 0, fy, fx, 0, ty, tx);
    Heisoku::checkSignalAntennaHeisoku(0, fy, fx);
    Heisoku::checkSignalAntennaHeisoku(0, ty, tx);
}

constexpr int kPerLoop = 12;

// cells x cells octagonal loops of 12 signalled sections, a platform on each, drawn on a
// 2,500-unit pattern times scale; trains spread over the loops, one section each.
void network(int trains, int cells = 10, int32_t scale = 1) {
    const int32_t cellSize = 2500 * scale;
    Sub::create(g_sba, g_swa, g_sdwa, g_la);
    words::setDefaults(g_sba, g_swa);
    MainCanvasWorld::reset();
    MainCanvasWorld::setMeshSize(100);
    MainCanvasWorld::setMapSize(256, 256);
    MainCanvasRail::resetRail();
    Train::reset();
    Train_rs::reset();
    Train::m_timesc = 125;
    g_la[kClock] = 9 * 3600000;
    using P = std::pair<int32_t, int32_t>;
    std::vector<P> ring = {{200, 500},   {200, 2000}, {500, 2300}, {2000, 2300},
                           {2300, 2000}, {2300, 500}, {2000, 200}, {500, 200}};
    std::vector<P> mids = {{200, 1250}, {1250, 2300}, {2300, 1250}, {1250, 200}};
    // Section centres and the way round there.
    std::vector<std::pair<P, P>> spots = {
        {{200, 850}, {0, 1}},    {{200, 1650}, {0, 1}},  {{350, 2150}, {1, 1}},
        {{875, 2300}, {1, 0}},   {{1650, 2300}, {1, 0}}, {{2150, 2150}, {1, -1}},
        {{2300, 1650}, {0, -1}}, {{2300, 850}, {0, -1}}, {{2150, 350}, {-1, -1}},
        {{1650, 200}, {-1, 0}},  {{875, 200}, {-1, 0}},  {{350, 350}, {-1, 1}}};
    const auto grow = [scale](P& p) { p = {p.first * scale, p.second * scale}; };
    for (P& p : ring)
        grow(p);
    for (P& p : mids)
        grow(p);
    for (auto& sp : spots)
        grow(sp.first);
    for (int c = 0; c < cells * cells; c++) {
        const int32_t y0 = 400 + (c / cells) * cellSize, x0 = 400 + (c % cells) * cellSize;
        for (size_t k = 0; k < ring.size(); k++) {
            const P a = ring[k], b = ring[(k + 1) % ring.size()];
            lay(y0 + a.first, x0 + a.second, y0 + b.first, x0 + b.second);
        }
        for (const P& p : ring)
            Heisoku::addSignalAntennaHeisoku(0, y0 + p.first, x0 + p.second, 3);
        for (const P& p : mids)
            Heisoku::addSignalAntennaHeisoku(0, y0 + p.first, x0 + p.second, 3);
        const int32_t f = Heisoku::addFoBuild(false, 0, y0 + 200 * scale, x0 + 700 * scale, 0,
                                              y0 + 200 * scale, x0 + 1000 * scale, -1, -1, 15);
        if (f >= 0) {
            const int32_t fo = FoBuild::m_fo[static_cast<size_t>(f)];
            for (int s = 0; s < Form::SLOTS; s++)
                Form::m_DD[static_cast<size_t>(fo) * Form::SLOTS + static_cast<size_t>(s)] =
                    static_cast<int8_t>(s % 3 == 2 ? 8 : 2);
        }
    }
    // Fill the loops round-robin, leaving a free section ahead of every train.
    for (int t = 0; t < trains; t++) {
        const int c = t % (cells * cells), k = (t / (cells * cells)) * 2 % kPerLoop;
        const int32_t y0 = 400 + (c / cells) * cellSize, x0 = 400 + (c % cells) * cellSize;
        const int ti = Train::add(t, 4, 1, 15);
        const auto& [p, v] = spots[static_cast<size_t>(k + (t / (cells * cells * 6)) % 2)];
        Train::setRail(ti, 0, y0 + p.first, x0 + p.second, v.first, v.second);
    }
}

void runDays(benchmark::State& state) {
    Controller mc;
    constexpr int64_t kDayTicks = Train::DAY_MS / 8, kSlice = 900000;
    mc.advanceTrain(kSlice); // under way
    for (auto _ : state) {
        for (int64_t done = 0; done < kDayTicks; done += kSlice)
            mc.advanceTrain(kSlice);
    }
    int placed = 0;
    for (int ti = 0; ti < Train::size(); ti++)
        placed += Train::isArrange(ti);
    state.counters["placed"] = placed;
}

void BM_MoveDay(benchmark::State& state) {
    network(static_cast<int>(state.range(0)));
    runDays(state);
}

// Track as the construction commands leave it: a straight laid in one go, or extended in line,
// is one segment up to the next bend, signal or platform end. Here 25 loops at twice the size,
// segments of 400 to 1,500 units, where the dense network's are 200 to 750.
void BM_MoveDayLongTrack(benchmark::State& state) {
    network(static_cast<int>(state.range(0)), 5, 2);
    runDays(state);
}

BENCHMARK(BM_MoveDay)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveDayLongTrack)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
