// Table interpolation at the scale of the specific-force computation, and a
// column interpolation sweep with a search hint.
#include <benchmark/benchmark.h>

#include <complex>
#include <random>
#include <string>
#include <vector>

#include "numerics/table_interp.hpp"
#include "numerics/tables.hpp"

namespace {

using talvex::StridedView;
using talvex::StridedView2;
using talvex::StridedView3;
using cf = std::complex<float>;

// Complex transfer functions on 40 frequencies x 36 directions x 6 motions,
// carried to 500 sorted frequencies x 72 directions reaching beyond both ends.
void BM_TableInterp2D_SpecForce(benchmark::State& state) {
    // Each pass fills 500 x 72 x 6 = 216000 complex values from a table of 40 x 36 x 6 = 8640
    // values.
    const int nx = 40, ny = 36, nf = 6, mx = 500, my = 72;
    std::vector<float> xt(nx), yt(ny), x(mx), y(my);
    // Table frequencies ascend from 0.2 to 0.2 + 0.05 * 39 = 2.15.
    for (int i = 0; i < nx; ++i) xt[static_cast<std::size_t>(i)] = 0.2f + 0.05f * static_cast<float>(i);
    // Table directions ascend from 0 to 35 * 0.17453292, about 6.109.
    for (int j = 0; j < ny; ++j) yt[static_cast<std::size_t>(j)] = 0.17453292f * static_cast<float>(j);
    // Query frequencies run from 0.1 to 0.1 + 0.0045 * 499 = 2.3455, so they pass both table ends,
    // 0.2 and 2.15.
    for (int i = 0; i < mx; ++i) x[static_cast<std::size_t>(i)] = 0.1f + 0.0045f * static_cast<float>(i);
    // Query directions run from -0.5 to -0.5 + 0.1 * 71 = 6.6, so they also pass both ends, 0 and
    // about 6.109.
    for (int j = 0; j < my; ++j) y[static_cast<std::size_t>(j)] = -0.5f + 0.1f * static_cast<float>(j);
    // The fixed seed gives the table the same values on every run, so timings can be compared.
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<cf> ft(static_cast<std::size_t>(nx * ny * nf));
    for (cf& v : ft) v = cf(u(rng), u(rng));
    std::vector<cf> f(static_cast<std::size_t>(mx * my * nf));
    // One 80-character blank buffer is handed to every call; it is not reset between passes.
    std::string msg(80, ' ');
    for (auto _ : state) {
        // The table view and the output view share the last extent nf, so all 6 motions are
        // carried at each grid point.
        talvex::TABLE_INTERP_2D(xt, yt, StridedView3<const cf>(ft.data(), nx, ny, nf), x, y,
                                StridedView3<cf>(f.data(), mx, my, nf), msg);
        // These two calls keep the writes into f from being dropped as unused.
        benchmark::DoNotOptimize(f.data());
        benchmark::ClobberMemory();
    }
    // Inverting the rate turns values per second into time per value: iterations * 216000 values
    // over the total time.
    state.counters["per_value_ns"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * mx * my * nf,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TableInterp2D_SpecForce)->Unit(benchmark::kMillisecond);

// 1000 increasing queries through a 36-key table of 6 columns.
void BM_InterpColumnHint_Sweep(benchmark::State& state) {
    // Each pass makes 1000 queries against 36 keys of 6 columns each.
    const int n = 36, ncol = 6, queries = 1000;
    std::vector<float> xtab(n), table(static_cast<std::size_t>(n * ncol));
    for (int i = 0; i < n; ++i) xtab[static_cast<std::size_t>(i)] = 10.0f * static_cast<float>(i);
    // The flat table cycles through the values 0 to 16, so neighbouring rows differ and the slopes
    // are not all zero.
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<float>(i % 17);
    std::vector<float> yout(ncol), dydx(ncol);
    for (auto _ : state) {
        // The hint starts at 1 on every pass, so each pass begins its search the same way.
        int hint = 1;
        for (int q = 0; q < queries; ++q) {
            // Queries rise from -5 to -5 + 0.36 * 999 = 354.64, starting below key 0 and ending
            // past the last key, 350.
            const float x = -5.0f + 0.36f * static_cast<float>(q);
            talvex::INTERP_COLUMN_HINT(yout, dydx, x, xtab,
                                       StridedView2<const float>(table.data(), n, ncol), n, hint);
            benchmark::DoNotOptimize(yout.data());
        }
    }
    // This reports time per query from iterations * 1000 queries, in the same way as the per-value
    // counter above.
    state.counters["per_query_ns"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * queries,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InterpColumnHint_Sweep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
