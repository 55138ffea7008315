// The 2D map view of a busy 1024 x 1024 game: every tile type, a road grid, houses and
// offices, forty lines of track with stations, signals and elevated stretches, a six-car
// train in every block section and thousands of travelers on foot. One plan-view frame at
// 768 x 432 and 1920 x 1080, zoom 12 and 60, with the grid shown; one overview frame. The
// tick's step before the paint is part of a frame.
#include "passengers/MainCanvasPassenger.h"
#include "passengers/Traveler.h"
#include "platform/Raster.h"
#include "rail/Heisoku.h"
#include "rail/MainCanvasRail.h"
#include "rail/Station.h"
#include "rail/SubRail.h"
#include "runtime/MainCanvasMath.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "trains/Train.h"
#include "trains/Train_rs.h"
#include "ui/DJFont.h"
#include "ui/Frame.h"
#include "ui/Graphics.h"
#include "ui/PkGrph.h"
#include "views/MainCanvasMap.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using M = MainCanvasMap;
using W = MainCanvasWorld;

constexpr int N = 1024;
// Map units per mesh: track, trains and the view centre are placed in units (mesh * MS), while
// tiles and travelers use mesh numbers.
constexpr int MS = 100;

// The one game that all the benchmarks in this file paint. Sub works on the arrays held here, so
// the object must stay in place until the destructor has detached it.
struct Game {
    int8_t sba[kSbaLength] = {};
    int16_t swa[kSwaLength] = {};
    int32_t sdwa[kSdwaLength] = {};
    int64_t la[kLaLength] = {};
    int trains = 0, walkers = 0;

    Game() {
        Sub::create(sba, swa, sdwa, la);
        words::setDefaults(sba, swa);
        words::setBootDisplay(sba);
        sba[kTimeScale] = 1;
        sba[kColourBySpeed] = 1;
        // The addresses are bound, not the values, so the sizes frame() writes later are seen
        // without binding again.
        W::bindClientSize(&Frame::m_iSizeY, &Frame::m_iSizeX);
        W::setMeshSize(MS);
        W::setMapSize(N, N);
        uint32_t s = 12345;
        const auto rnd = [&s](int n) {
            // The seed is fixed so that runs are comparable. The low 8 bits are dropped because
            // they repeat after short periods in a generator that wraps at 2^32.
            s = s * 1664525u + 1013904223u;
            return static_cast<int>((s >> 8) % static_cast<uint32_t>(n));
        };
        for (int y = 0; y < N; y++)
            for (int x = 0; x < N; x++) {
                static const int kinds[] = {1, 2, 3, 4, 4, 4, 5, 5};
                // Blocks of 16 x 16 meshes share a kind: at x = 32, y = 16 the index is (2 * 7 + 1
                // * 3) % 8 = 1, which gives kind 2. Every sixteenth row and column, starting at 8,
                // is then overwritten with a type from 8 to 23, and about a third of the kind 4
                // meshes become 25 to 48.
                int t = kinds[((x / 16) * 7 + (y / 16) * 3) % 8];
                if (x % 16 == 8 || y % 16 == 8)
                    t = 8 + rnd(16);
                else if (t == 4 && rnd(3) == 0)
                    t = 25 + rnd(24);
                W::setMapTyp(y, x, t);
            }
        // Forty lines east-west, each of segments a few meshes long, every other stretch
        // elevated, a station every 120 meshes.
        for (int line = 0; line < 40; line++) {
            // Rows 12, 37 and so on up to 987, so the last line still fits on the map.
            const int y = (line * 25 + 12) * MS;
            for (int x = 20; x < N - 40; x += 20) {
                // The height changes every 100 meshes: columns 0 to 99 lie at 0, 100 to 199 at 80.
                // Each segment keeps one height, so neighbouring stretches do not meet.
                const int typ = (x / 100) % 2;
                Heisoku::addRail(typ, 4 + 2 * (line % 4), typ * 80, y, x * MS, typ * 80, y,
                                 (x + 20) * MS);
                if (x % 120 == 0) Heisoku::addSignalAntennaHeisoku(typ * 80, y, x * MS, 3);
            }
            for (int x = 100; x < N - 100; x += 240) {
                const int k = Heisoku::addFoBuild(false, 80, y, (x + 3) * MS, 80, y, (x + 13) * MS,
                                                  -1, -1, 0);
                // Without a platform there is no index to store in the tiles, so its meshes keep
                // their type.
                if (k < 0) continue;
                const std::vector<int32_t> cells =
                    SubRail::getUseMeshRail(y, (x + 3) * MS, y, (x + 13) * MS, 19);
                // The list is flat, row then column, hence the step of 2; the bound keeps the pair
                // complete.
                for (size_t i = 0; i + 1 < cells.size(); i += 2)
                    W::setMapTyp(cells[i], cells[i + 1], Map::TYP_TRACK, k);
            }
        }
        // A train in every block section, labelled with its load.
        Train::reset();
        Train_rs::reset();
        Train::init();
        sba[kShowPassengers] = 1;
        int no = 0;
        for (int line = 0; line < 40; line++) {
            const int y = (line * 25 + 12) * MS;
            // The columns 56, 176, 296 and so on each fall between two signals, which stand at
            // multiples of 120.
            for (int x = 56; x + 20 < N - 40; x += 120) {
                // Must match the height the track was laid at: column 176 gives 1 * 80.
                const int z = (x / 100) % 2 * 80;
                // Column 416 comes closest to failing: 416 - 14 = 402 is still in the stretch that
                // starts at 400. Check this again when the start or the step changes.
                if ((x - 14) / 100 != x / 100) continue; // the cars would reach the next stretch
                const int ti = Train::add(no, line % 5, 6, 0);
                if (ti < 0) continue;
                if (!Train::setRail(ti, z, y, x * MS, 0, 1)) {
                    // A train that cannot be placed is removed and its number used again, so no
                    // ends up as the count of placed trains.
                    Train::sell(ti);
                    continue;
                }
                Train::m_iPassenger[static_cast<size_t>(ti)] = (no * 37) % 1500;
                no++;
            }
        }
        trains = no;
        // Travelers on their way on foot: half of them round the view, half all over.
        MainCanvasPassenger::resetPassengers();
        MainCanvasPassenger::setPassengerLimits();
        MainCanvasPassenger::setPassengerTimeScale();
        for (int k = 0; k < 4000; k++) {
            const bool near = k % 2 == 0;
            // Rows 470 to 553 and columns 300 to 499 surround the view centre that frame() sets,
            // (512, 400). The others keep 10 meshes from the edge, so a destination up to 3 meshes
            // away stays on the map.
            const int fy = near ? 470 + rnd(84) : 10 + rnd(N - 20);
            const int fx = near ? 300 + rnd(200) : 10 + rnd(N - 20);
            const int d = MainCanvasPassenger::createDestination(fy, fx, fy + rnd(7) - 3,
                                                                 fx + rnd(7) - 3, true, false);
            if (d >= 0) Traveler::add(d, -rnd(3000), 1);
        }
        Traveler::advance(3000);
        // Counts just the travelers that have started, so the figure can be below the 4,000 tried.
        for (int n = 0; n < Traveler::size(); n++)
            walkers += Traveler::isStart(n);
    }
    // Runs at program exit, since the object is a function static. Sub is reset last, after the
    // modules that were filled on top of its arrays.
    ~Game() {
        MainCanvasPassenger::resetPassengers();
        Train::reset();
        Train_rs::reset();
        MainCanvasRail::resetRail();
        W::reset();
        W::bindClientSize(nullptr, nullptr);
        M::resetMap();
        Sub::reset();
    }
};

Game& game() {
    // Built on the first call, which frame() makes before its timed loop, so the cost of
    // construction is not measured.
    static Game g;
    return g;
}

void frame(benchmark::State& state, int mode, int w, int h, int zoom) {
    Game& gm = game();
    // The client size, zoom and view centre have to be in place before renewBlockSize() and the
    // first paint.
    Frame::m_iSizeX = w;
    Frame::m_iSizeY = h;
    Graphics g;
    // Takes the height first, unlike frame() itself.
    g._wm_size(h, w);
    g.lock();
    PkGrph tug;
    tug.m_g = &g;
    tug.setFont(DJFont::getFont(DJFont::STYLE_PLAIN | DJFont::SIZE_MEDIUM));
    const DJFont small = DJFont::getFont(DJFont::STYLE_PLAIN | DJFont::SIZE_SMALL);
    gm.sba[kViewMode] = static_cast<int8_t>(mode);
    gm.sba[kShowStationNames] = 1;
    gm.swa[kZoom] = static_cast<int16_t>(zoom);
    gm.sdwa[kViewCentreY] = gm.sdwa[kTrackCursorY] = 512 * MS;
    gm.sdwa[kViewCentreX] = gm.sdwa[kTrackCursorX] = 400 * MS;
    gm.swa[kCursorRow] = gm.swa[kCursorCol] = 512;
    M::renewBlockSize(0);
    for (auto _ : state) {
        M::prePaintMap();
        M::putMap(tug, small);
        benchmark::DoNotOptimize(g.backBuffer().pixels());
    }
    state.counters["trains"] = gm.trains;
    state.counters["walkers"] = gm.walkers;
}

void BM_Plan768Zoom12(benchmark::State& s) {
    frame(s, 1, 768, 432, 12);
}
void BM_Plan768Zoom60(benchmark::State& s) {
    frame(s, 1, 768, 432, 60);
}
void BM_Plan1920Zoom12(benchmark::State& s) {
    frame(s, 1, 1920, 1080, 12);
}
void BM_Plan1920Zoom60(benchmark::State& s) {
    frame(s, 1, 1920, 1080, 60);
}
void BM_Overview1920(benchmark::State& s) {
    // Mode 0 selects the overview; the zoom of 12 is stored all the same.
    frame(s, 0, 1920, 1080, 12);
}

} // namespace

BENCHMARK(BM_Plan768Zoom12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plan768Zoom60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plan1920Zoom12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plan1920Zoom60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Overview1920)->Unit(benchmark::kMillisecond);
