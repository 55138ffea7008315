// The controller is ticked every millisecond; a tick with nothing due must cost next to nothing.
#include "app/HeadlessHost.h"
#include "app/Host.h"
#include "app/MainCanvas.h"
#include "platform/Clock.h"

#include <benchmark/benchmark.h>

static void BM_IdleTick(benchmark::State& state) {
    HeadlessHost host;
    host.start(768, 432);
    host.runMs(100); // booted, title painted
    MainCanvas* mc = g_mcp;
    for (auto _ : state) {
        mc->wm_timer(); // the clock stands still: no frame is due
        benchmark::DoNotOptimize(mc->m_dwCount);
    }
}
BENCHMARK(BM_IdleTick);

static void BM_TitleFrameAndPaint(benchmark::State& state) {
    HeadlessHost host;
    host.start(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    host.runMs(100);
    for (auto _ : state) {
        g_mcp->m_bRepaint = true;
        host.runMs(16);
    }
}
BENCHMARK(BM_TitleFrameAndPaint)
    ->Args({768, 432})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);
