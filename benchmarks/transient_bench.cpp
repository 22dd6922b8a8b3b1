// Cost of the transient simulation after a line failure and of its motion
// presentation.
//
//  - BM_Tracal_Semisub: one TRACAL run of 10^5 steps (dt 0.1 s, T 10000 s,
//    K = 100001 rows) with the real FMTOT on the semi-submersible of
//    equilibrium_bench (8 lines, thrusters, wind, current and a short-crested
//    sea), its fixture vessel with the 6-degree-of-freedom mass and linear
//    damping.  items_per_second is steps per second; counters: the bytes of
//    the result tables (K x 14 floats) and the growth of the peak resident
//    set over the run (kB), which should be the tables alone.
//  - BM_TransientPointPass: the motion presentation's pass over K = 2001
//    rows: the point's global position in every row and the PRINT RESULTS
//    extremes; items_per_second is rows per second.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <vector>

#include "motions/transient.hpp"
#include "semisub_model.hpp"

namespace {

using namespace talvex;
using namespace semisub_bench;

long peak_rss_kb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_Tracal_Semisub(benchmark::State& state) {
    try {
        ScratchDir dir;
        build_model(0);
        fixture_mass(6);
        const float dt = 0.1f;
        const int rows = transient_rows(dt, 10000.0f);
        std::array<int, UNIT_VECTOR_LENGTH> units{};
        units.fill(6);
        std::array<float, MAX_LINES> max_t{}, max_tt{}, min_s{}, min_st{};
        const int nlin = mooring_sizes()(MS_NLIN);
        long growth = 0;
        int K = rows;
        for (auto _ : state) {
            const long before = peak_rss_kb();
            // The command's tables: positions and degrees (K x 6), time axis
            // and line tension (K).
            std::vector<float> positions(static_cast<std::size_t>(rows) * 6), degrees(positions.size()),
                time_axis(static_cast<std::size_t>(rows)), tension(static_cast<std::size_t>(rows));
            max_t.fill(0.0f);
            min_s.fill(TRANSIENT_NO_SAFETY);
            K = rows;
            int status = 0;
            TRACAL(units, dt, K, kPosition, StridedView2<float>(positions.data(), rows, 6), nlin,
                   std::span<const std::int32_t>(mooring_system().line_list.data), max_t, max_tt, min_s, min_st,
                   status);
            if (status != 0) {
                state.SkipWithError("TRACAL failed");
                break;
            }
            benchmark::DoNotOptimize(positions.data());
            benchmark::DoNotOptimize(degrees.data());
            benchmark::DoNotOptimize(time_axis.data());
            benchmark::DoNotOptimize(tension.data());
            growth = std::max(growth, peak_rss_kb() - before);
        }
        state.SetItemsProcessed(state.iterations() * static_cast<long>(rows - 1));
        state.counters["rows"] = K;
        state.counters["table_bytes"] = static_cast<double>(rows) * 14.0 * sizeof(float);
        state.counters["rss_growth_kB"] = static_cast<double>(growth);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    reset_everything();
}
BENCHMARK(BM_Tracal_Semisub)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TransientPointPass(benchmark::State& state) {
    const int K = 2001;
    std::vector<float> pos(static_cast<std::size_t>(K) * 6), deg(pos.size());
    StridedView2<float> P(pos.data(), K, 6), D(deg.data(), K, 6);
    for (int i = 1; i <= K; ++i) {
        const float t = 0.1f * static_cast<float>(i - 1);
        P(i, 1) = 5.0f * std::sin(0.05f * t);
        P(i, 2) = 2.0f * std::cos(0.03f * t);
        P(i, 4) = 0.01f * std::sin(0.3f * t);
        P(i, 5) = 0.01f * std::cos(0.2f * t);
        P(i, 6) = 0.05f * std::sin(0.01f * t);
    }
    const std::array<float, 3> fixed{100.0f, 50.0f, 0.0f};
    for (auto _ : state) {
        for (int i = 1; i <= K; ++i)
            TRANSIENT_POINT_POSITION(P(i, 1), P(i, 2), P(i, 3), P(i, 4), P(i, 5), P(i, 6), 30.0f, -10.0f, 5.0f,
                                     D(i, 1), D(i, 2), D(i, 3));
        const TransientPointExtremes e = TRANSIENT_POINT_EXTREMES(0.1f, K, D, 0.7f, fixed);
        benchmark::DoNotOptimize(e);
    }
    state.SetItemsProcessed(state.iterations() * K);
}
BENCHMARK(BM_TransientPointPass);

}  // namespace

BENCHMARK_MAIN();
