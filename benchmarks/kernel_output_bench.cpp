// Lines and polygons through the kernel on the counting recorder: 10^6
// clipped LINE calls (half of them crossing the window edge) and a POLY of
// 10 000 vertices, code 2, with clipping on.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/shared_blocks.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_transforms.hpp"
#include "graphics/core/kvgl_workstations.hpp"

namespace {

using kvgl::testing::RecordingDriver;

struct Picture {
    RecordingDriver rec;
    // The recorder counts, workstation 1 is opened, the window is set, clipping is switched on and
    // a picture is begun, all before any LINE or POLY call.
    Picture() {
        talvex::reset_run_state();
        rec.install();
        rec.set_counting(true);
        kvgl::NITDEV(1);
        kvgl::WINDW(0, 1, 0, 1);
        kvgl::CLICTL(1);
        kvgl::BGNPIC(1);
    }
    ~Picture() { talvex::reset_run_state(); }
};

void BM_ClippedLines(benchmark::State& state) {
    Picture p;
    const int n = 1000000;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            // y cycles through 1000 steps from 0.1 up to 0.8992.
            const float y = 0.1f + 0.8f * static_cast<float>(i % 1000) / 1000.0f;
            // Calls alternate: i = 0 gives LINE(0.2, 0.1, 0) and i = 1 gives LINE(1.4, 0.1008, 1),
            // so only the odd calls pass the third argument 1.
            kvgl::LINE(i % 2 == 0 ? 0.2f : 1.4f, y, i % 2);  // every draw crosses x = 1
        }
    }
    // The instruction count covers all iterations, and kIsRate divides it by the elapsed time.
    state.counters["instructions_per_second"] = benchmark::Counter(
        static_cast<double>(p.rec.counts().instructions), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ClippedLines)->Unit(benchmark::kMillisecond);

void BM_ClippedPolygon(benchmark::State& state) {
    Picture p;
    const int n = kvgl::POLYGON_VERTICES;
    std::vector<float> x(n), y(n);
    // The radii alternate between 0.6 and 0.3 around (0.5, 0.5), so the outer vertices reach -0.1
    // and 1.1 and the outline crosses the window edges.
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / n;
        const float r = i % 2 == 0 ? 0.6f : 0.3f;
        x[static_cast<std::size_t>(i)] = 0.5f + r * std::cos(a);
        y[static_cast<std::size_t>(i)] = 0.5f + r * std::sin(a);
    }
    for (auto _ : state) kvgl::POLY(x, y, n, 2);
    state.counters["instructions_per_second"] = benchmark::Counter(
        static_cast<double>(p.rec.counts().instructions), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ClippedPolygon)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
