// Characteristic lookup at the scale of the mooring-force evaluation: 10^7
// lookups of total tension and components in a 40-point, 2-level table,
// once with slowly sweeping distances (the search hint hits) and once with
// random distances (a scan per lookup).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "statics/characteristic_tables.hpp"

namespace {

constexpr int N = 40, L = 2;
constexpr long LOOKUPS = 10'000'000;

struct Tables {
    std::vector<float> xl, ten, tx, ty, tz, susp, tena;
    float zl[2] = {250.0f, 248.0f};
    Tables()
        : xl(N * L), ten(N * L), tx(N * L), ty(N * L), tz(N * L), susp(N * L), tena(N * L) {
        for (int l = 0; l < L; ++l)
            for (int p = 0; p < N; ++p) {
                const float s = static_cast<float>(p) / (N - 1);
                const std::size_t i = static_cast<std::size_t>(l * N + p);
                xl[i] = 700.0f + 160.0f * s * s;
                ten[i] = 1.0e5f + 1.0e6f * s * s * s + 1000.0f * static_cast<float>(l);
                tx[i] = 0.8f * ten[i];
                tz[i] = 0.6f * ten[i];
                susp[i] = 500.0f + 300.0f * s;
                tena[i] = 0.7f * ten[i];
            }
    }
    talvex::CharTableIn v(const std::vector<float>& t) const {
        return talvex::CharTableIn(t.data(), N, L);
    }
};

void run(benchmark::State& state, const std::vector<float>& xs) {
    const Tables t;
    float ten = 0, tx = 0, ty = 0, tz = 0, susp = 0, tena = 0;
    int outside = 0, status = 0;
    const std::size_t n = xs.size();
    for (auto _ : state) {
        for (long i = 0; i < LOOKUPS; ++i) {
            talvex::XLZLTEN(2, xs[static_cast<std::size_t>(i) % n], 249.3f, t.v(t.ten), t.v(t.tx),
                            t.v(t.ty), t.v(t.tz), t.v(t.susp), t.v(t.tena), t.v(t.xl), N, t.zl, L,
                            ten, tx, ty, tz, susp, tena, outside, status, 6);
            benchmark::DoNotOptimize(ten);
            benchmark::DoNotOptimize(tx);
        }
    }
    // items_per_second; ns per lookup = 1e9 / items_per_second.
    state.SetItemsProcessed(static_cast<std::int64_t>(LOOKUPS) * state.iterations());
}

void BM_Xlzlten_Sweep(benchmark::State& state) {
    // A slow sweep up and down the table: consecutive queries mostly fall in
    // the same interval.
    std::vector<float> xs(1 << 16);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const float s = static_cast<float>(i) / static_cast<float>(xs.size());
        xs[i] = 700.0f + 160.0f * (s < 0.5f ? 2.0f * s : 2.0f - 2.0f * s);
    }
    run(state, xs);
}

void BM_Xlzlten_Random(benchmark::State& state) {
    std::vector<float> xs(1 << 16);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(700.0f, 860.0f);
    for (float& x : xs) x = u(rng);
    run(state, xs);
}

}  // namespace

BENCHMARK(BM_Xlzlten_Sweep)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Xlzlten_Random)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
