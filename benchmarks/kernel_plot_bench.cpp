// The plotting layer's curve routines on the counting recorder: PLOTAB of
// 10 000 points (ten times per iteration), PLOSMO of 10 000 points with 10
// pieces per segment, and 1000 filled markers of type 47 (hatched circles).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/shared_blocks.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_plot.hpp"
#include "graphics/core/kvgl_workstations.hpp"

namespace {

using kvgl::testing::RecordingDriver;

struct Plot {
    RecordingDriver rec;
    std::vector<float> x, y;
    // Takes n samples with x running over [0, 100) and y a sine-plus-cosine wave within ±1.3. The
    // axes are then set to 0..100 and -2..2, so the whole curve lies inside them.
    explicit Plot(int n) {
        talvex::reset_run_state();
        rec.install();
        rec.set_counting(true);
        rec.capability_reals = {1, 1, 1, 0.2f};
        kvgl::NITDEV(1);
        kvgl::BGNPIC(1);
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            x.push_back(100.0f * t);
            y.push_back(std::sin(40.0f * t) + 0.3f * std::cos(170.0f * t));
        }
        kvgl::DEFAX(0, 100, 20, 1);
        kvgl::DEFAX(-2, 2, 1, 2);
    }
    ~Plot() { talvex::reset_run_state(); }
    // Divides the recorder's cumulative instruction count by the iteration count, giving
    // instructions per iteration.
    void report(benchmark::State& state) const {
        state.counters["instructions"] = static_cast<double>(rec.counts().instructions) /
                                         static_cast<double>(state.iterations());
    }
};

void BM_PlotTable(benchmark::State& state) {
    Plot p(10000);
    for (auto _ : state)
        for (int r = 0; r < 10; ++r) kvgl::PLOTAB(p.x, p.y, 10000, 1);
    p.report(state);
}
BENCHMARK(BM_PlotTable)->Unit(benchmark::kMillisecond);

void BM_PlotSmooth(benchmark::State& state) {
    Plot p(10000);
    // 10 000 points make 9999 segments, and at 10 pieces each that is 99 990 pieces per call.
    for (auto _ : state) kvgl::PLOSMO(p.x, p.y, 10000, 10, 1);
    p.report(state);
}
BENCHMARK(BM_PlotSmooth)->Unit(benchmark::kMillisecond);

void BM_FilledMarkers(benchmark::State& state) {
    // Only 1000 samples are made here, one marker per point.
    Plot p(1000);
    for (auto _ : state) kvgl::PLOMAR(p.x, p.y, 1000, 47);
    p.report(state);
}
BENCHMARK(BM_FilledMarkers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
