// The minimum absolute and vertical distance searches over two curves of
// 4000 points each (about 16 million segment pairs).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "presentation/distance_calc.hpp"

namespace {

using namespace talvex;

constexpr int kPoints = 4000;

struct TwoCurves {
    std::vector<float> work = std::vector<float>(3 * 2 * kPoints, 0.0f);
    PointList p{work, 2 * kPoints};
    TwoCurves() {
        // A catenary-like line and a crossing curve above it.
        for (int i = 0; i < kPoints; ++i) {
            const float s = float(i) / float(kPoints - 1);
            p.set(i, {1000.0f * s, 0.0f, 300.0f - 285.0f * s * s});
            p.set(kPoints + i, {500.0f + 50.0f * std::sin(6.0f * s), -800.0f + 1600.0f * s, 100.0f + 20.0f * s});
        }
    }
};

void BM_DIST2L(benchmark::State& state) {
    TwoCurves c;
    for (auto _ : state) {
        DistanceResult r = DIST2L(c.p, 0, 1, kPoints, kPoints, 1, kPoints);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_DIST2L)->Unit(benchmark::kMillisecond);

void BM_VERTICAL_DISTANCE_SEARCH(benchmark::State& state) {
    TwoCurves c;
    for (auto _ : state) {
        DistanceResult r = VERTICAL_DISTANCE_SEARCH(c.p, 0, 1, kPoints, kPoints, 1, kPoints);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_VERTICAL_DISTANCE_SEARCH)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
