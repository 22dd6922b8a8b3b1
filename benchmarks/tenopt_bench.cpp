// OPTIMUM LINE TENSIONS on spreads of 12, 50 and 100 lines with linear
// tabulated characteristics (horizontal tension 1000 + 5 (x - 500) kN,
// total 1.25 times it) and an external force and moment, the dialogue
// answered in line mode from a prepared answer file (line number 0,
// minimum tension 300 kN, offset 5 m, the default direction, tensions
// declined so that every call starts from the same model, nothing to file).
// Each improvement pass examines up to O(n^3) line triples with a 3 x 3
// solve each.  Counters per call: passes and triples examined; rates:
// seconds per pass and per triple.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "model/mooring_system.hpp"
#include "services/io_units.hpp"
#include "services/stats_settings.hpp"
#include "tension/tenopt.hpp"
#include "tension/tension_services.hpp"

namespace {

using namespace talvex;

constexpr float kRad = 3.14159265f / 180.0f;

// n lines in four groups, one group at each corner of a 75 m square, each
// group fanned over 60 degrees about the corner's diagonal; every line at
// 1000 kN on its own five-point table.
void corner_spread(int n) {
    reset_model_store();
    reset_stats_settings();
    MOORING_SYSTEM& m = mooring_system();
    mooring_sizes()(MS_NLIN) = n;
    mooring_sizes()(MS_NCHAR) = n;
    const int per = (n + 3) / 4;
    for (int l = 1; l <= n; ++l) {
        const int corner = (l - 1) / per, k = (l - 1) % per;
        const float diagonal = 45.0f + 90.0f * float(corner);
        const float fan = per > 1 ? -30.0f + 60.0f * float(k) / float(per - 1) : 0.0f;
        m.line_list(l) = l;
        m.lichar(l) = l;
        m.intact(l) = 1;
        m.iwirun(l) = 1;
        m.alfa(l) = (diagonal + fan) * kRad;
        m.tpx1(l) = 37.5f * std::cos(diagonal * kRad) * std::sqrt(2.0f);
        m.tpx2(l) = 37.5f * std::sin(diagonal * kRad) * std::sqrt(2.0f);
        m.line_real(l, LR_WORK3) = 1000.0e3f;
        m.tens(l) = 1250.0e3f;
        m.xhor(l) = 700.0f;
        m.linpty(l) = 1;
        m.npocha(l) = 5;
        m.nvl(l) = 1;
        for (int p = 1; p <= 5; ++p) {
            const float x = 350.0f + 50.0f * float(p), h = 1000.0e3f + 5.0e3f * (x - 500.0f);
            m.xllc(p, 1, l) = x;
            m.txlc(p, 1, l) = h;
            m.tenslc(p, 1, l) = 1.25f * h;
            m.tzlc(p, 1, l) = 0.75f * h;
            m.susplc(p, 1, l) = 400.0f + 0.5f * x;
        }
    }
}

void BM_Tenopt(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bench::ScratchDir dir;
    std::string answers;
    for (std::int64_t i = 0; i < state.max_iterations + 2; ++i) answers += "0\n300\n5\n\nN\nN\n";
    bench::line_dialogue(answers);
    reset_io_units();
    corner_spread(n);
    long passes = 0, triples = 0;
    reset_tension_services();
    tension_services().TENOPT_PASS = [&](int, float) { ++passes; };
    tension_services().TENOPT_PASS_END = [&](int t) { triples += t; };
    std::vector<float> work(10000, 0.0f);
    std::array<float, 4> position{0, 0, 0, 0};
    // 150 kN per line of the spread at 30 degrees, 20 kNm per line.
    const float force = 150.0e3f * float(n) / 8.0f, moment = 20.0e3f * float(n);
    for (auto _ : state) {
        TENOPT(force, 30.0f * kRad, moment, position, work);
        benchmark::ClobberMemory();
    }
    reset_tension_services();
    state.counters["passes"] = benchmark::Counter(double(passes), benchmark::Counter::kAvgIterations);
    state.counters["triples"] = benchmark::Counter(double(triples), benchmark::Counter::kAvgIterations);
    state.counters["s_per_pass"] =
        benchmark::Counter(double(passes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["s_per_triple"] =
        benchmark::Counter(double(triples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Tenopt)->Arg(12)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tenopt)->Arg(50)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tenopt)->Arg(100)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
