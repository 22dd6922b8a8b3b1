// The graphics kernel's numeric core: the polygon clipper on a large star,
// a full page of software pattern fill at 300 dots per inch, and the 4 x 4
// inverse and product.  Output goes to the recording driver in counting
// mode.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "app/shared_blocks.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_fills.hpp"
#include "graphics/core/kvgl_geometry.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_workstations.hpp"

namespace {

using kvgl::testing::RecordingDriver;

// One workstation on the counting recorder.
struct Bench {
    // The recorder is installed and switched to counting before NITDEV(1) opens workstation 1, so
    // everything the kernel sends to it is counted and can be read back through counts().
    RecordingDriver rec;
    Bench() {
        talvex::reset_run_state();
        rec.install();
        rec.set_counting(true);
        kvgl::NITDEV(1);
    }
    // Resetting the run state again leaves nothing behind for the next benchmark in the same
    // process.
    ~Bench() { talvex::reset_run_state(); }
};

void BM_PolygonClipperStar(benchmark::State& state) {
    Bench b;
    kvgl::GRAPHICS_STATE& g = kvgl::graphics_state();
    g.window_dims = 2;
    const int n = 10000;
    // Even vertices lie at radius 0.9 and odd ones at 0.3 around (0.5, 0.5). Vertex 0, for
    // example, is (1.4, 0.5), so the tips reach beyond 0 and 1 on both axes.
    std::vector<std::array<float, 4>> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / n;
        const float r = i % 2 == 0 ? 0.9f : 0.3f;
        v[static_cast<std::size_t>(i)] = {0.5f + r * std::cos(a), 0.5f + r * std::sin(a), 0.0f, 1.0f};
    }
    std::vector<float> xs(kvgl::CLIP_STORE_LIMIT), ys(xs), zs(xs);
    for (auto _ : state) {
        // The clip point count is cleared so that each iteration clips a fresh polygon.
        kvgl::device_interface().clip_point_count = 0;
        for (int i = 0; i < n; ++i) {
            kvgl::device_interface().new_point = v[static_cast<std::size_t>(i)];
            // The first vertex is passed with 0 and every later one with 1. The call with -1 after
            // the loop ends the polygon.
            kvgl::CLIP_POLYGON_VERTEX(i == 0 ? 0 : 1, 1, xs, ys, zs);
        }
        kvgl::CLIP_POLYGON_VERTEX(-1, 1, xs, ys, zs);
        benchmark::DoNotOptimize(xs.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PolygonClipperStar);

// An A4 page (0.21 m x 0.297 m) at 300 dots per inch: about 2480 x 3508
// raster steps, so the unit square is the page's long side.
void BM_PatternFillPage(benchmark::State& state) {
    Bench b;
    // A raster step of 1/3508 makes the polygon's width of 0.707 about 2480 steps and its height
    // of 0.9999 about 3508 steps, matching the A4 page at 300 dots per inch.
    b.rec.capability_reals = {1, 1, 1, 1, 1.0f / 3508.0f, 1, 1.0f / 3508.0f};
    kvgl::device_interface().fill_style = 6;
    long long pixels = 0;
    for (auto _ : state) {
        std::vector<float> x{0.0f, 0.707f, 0.707f, 0.0f}, y{0.0f, 0.0f, 0.9999f, 0.9999f}, z(4, 0.0f);
        kvgl::PATTERN_FILL(x, y, z, 4);
        // The count is cumulative, so the counter below divides it by the number of iterations to
        // give values per page.
        pixels = b.rec.counts().data_words;
    }
    state.counters["values_per_page"] = static_cast<double>(pixels) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PatternFillPage)->Unit(benchmark::kMillisecond);

void BM_InvertMatrix4(benchmark::State& state) {
    // A fixed seed gives the same matrix on every run.
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    kvgl::Matrix4 m{};
    for (float& e : m) e = u(gen);
    // Indices 0, 5, 10 and 15 are the diagonal of the 16-element matrix, so diagonal entries end
    // up in [1.5, 3.5] while the others stay in [-1, 1].
    for (int k = 0; k < 4; ++k) m[static_cast<std::size_t>(5 * k)] += 2.5f;
    for (auto _ : state) {
        for (int i = 0; i < 1000000; ++i) {
            // Each call works on a fresh copy of m, so every inversion starts from the same input.
            kvgl::Matrix4 a = m;
            int status = 0;
            kvgl::INVERT_MATRIX4(a, status);
            benchmark::DoNotOptimize(a);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_InvertMatrix4)->Unit(benchmark::kMillisecond);

void BM_MultiplyMatrix4(benchmark::State& state) {
    // Both matrices start from the identity and are offset per element; for example a[5] = 1.05
    // and b[5] = 0.9.
    kvgl::Matrix4 a = kvgl::IDENTITY_MATRIX4, b = kvgl::IDENTITY_MATRIX4;
    for (int k = 0; k < 16; ++k) {
        a[static_cast<std::size_t>(k)] += 0.01f * static_cast<float>(k);
        b[static_cast<std::size_t>(k)] -= 0.02f * static_cast<float>(k);
    }
    for (auto _ : state) {
        for (int i = 0; i < 1000000; ++i) {
            // Hiding a before each product stops the compiler from computing the constant product
            // once and hoisting it out of the loop.
            benchmark::DoNotOptimize(a);
            kvgl::Matrix4 c = kvgl::MULTIPLY_MATRIX4(a, b);
            benchmark::DoNotOptimize(c);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_MultiplyMatrix4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
