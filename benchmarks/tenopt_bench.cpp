// OPTIMUM LINE TENSIONS on spreads of 12, 50 and 100 lines with linear
// tabulated characteristics (horizontal tension 1000 + 5 (x - 500) kN,
// total 1.25 times it) and an external force and moment, the dialogue
// answered in line mode from a prepared answer file (line number 0,
// minimum tension 300 kN, offset 5 m, the default direction, tensions
// declined so that every call starts from the same model, nothing to file;
// a call that exhausts its budget of 200 trials and passes ends with "no
// solution" after the same work).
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

// n lines evenly spread in direction, each at 1000 kN on its own
// five-point table; the fairleads on a circle of 40 m, 30 degrees to one
// side of the line's direction or the other by turns, so that neighbouring
// lines pull with opposite yaw moments.
void spread(int n) {
    reset_model_store();
    reset_stats_settings();
    MOORING_SYSTEM& m = mooring_system();
    mooring_sizes()(MS_NLIN) = n;
    mooring_sizes()(MS_NCHAR) = n;
    for (int l = 1; l <= n; ++l) {
        const float alfa = 360.0f * float(l) / float(n), at = (alfa + (l % 2 == 0 ? 30.0f : -30.0f)) * kRad;
        m.line_list(l) = l;
        m.lichar(l) = l;
        m.intact(l) = 1;
        m.iwirun(l) = 1;
        m.alfa(l) = alfa * kRad;
        m.tpx1(l) = 40.0f * std::cos(at);
        m.tpx2(l) = 40.0f * std::sin(at);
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
    // One call's answers; a call that finds no solution stops at its pause,
    // so the dialogue starts afresh (untimed) before every call.
    const std::string answers = "0\n300\n5\n\nN\nN\n\n\n";
    spread(n);
    long passes = 0, triples = 0;
    reset_tension_services();
    tension_services().TENOPT_PASS = [&](int, float) { ++passes; };
    tension_services().TENOPT_PASS_END = [&](int t) { triples += t; };
    std::vector<float> work(10000, 0.0f);
    std::array<float, 4> position{0, 0, 0, 0};
    // 150 kN per line of the spread at 30 degrees, 20 kNm per line.
    const float force = 150.0e3f * float(n) / 8.0f, moment = 20.0e3f * float(n);
    for (auto _ : state) {
        state.PauseTiming();
        bench::line_dialogue(answers, "/dev/null");
        reset_io_units();
        state.ResumeTiming();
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
