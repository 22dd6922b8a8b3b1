// The simplified dynamic line model for line 1 of the shipped
// semi-submersible at its static position (characteristics from the
// mooring initialisation), fairlead motion standard deviation 0.05 m along
// the line, a 200-frequency motion spectrum from 0.01 to 2.0 rad/s:
//   - BM_Dynlin: one whole DYNLIN call;
//   - BM_DynlinLineModel: its two static line configurations and the model
//     built from them;
//   - BM_DynlinPegasus: the stochastic linearisation alone (counter: the
//     responses evaluated per call).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "bench_paths.hpp"
#include "bench_support.hpp"
#include "model/mooring_system.hpp"
#include "services/io_units.hpp"
#include "statics/characteristic_tables.hpp"
#include "statics/inimoor.hpp"
#include "tension/dynlin.hpp"
#include "tension/line_tension_models.hpp"

namespace {

using namespace talvex;

struct Case {
    bench::ScratchDir dir;
    int nodes = 0, nseg = 0, ibotco = 0, linpty = 0;
    float X = 0, a = 0, zf = 0, za = 0, anbot = 0, tstat = 0, sigx = 0.05f, tz = 10.0f;
    std::vector<int> segi;
    std::vector<float> segr, omega, Sx, cu, cm, tu, tm, wk, T;

    Case() {
        // Gives the dialogue 200 empty answers for any questions raised while the system is read.
        bench::line_dialogue(std::string(200, '\n'));
        reset_io_units();
        reset_model_store();
        bench::read_system(bench::source_dir() / "examples/semisub/semisub.tvq");
        const std::array<float, 6> position{};
        int status = 0;
        INIMOOR(status, position, 0);
        MOORING_SYSTEM& m = mooring_system();
        const int c = m.lichar(1);
        nseg = m.nseg(c);
        ibotco = m.ibotco(c);
        linpty = m.linpty(c);
        anbot = m.anbot(c);
        zf = m.tpx3(c);
        za = m.x3ganc(c);
        X = m.xhor(1) - m.xwinch(1);
        tstat = m.tens(1);
        nodes = m.nelsum(c) + 1;
        // The line's direction at the fairlead from its table.
        float t0 = 0, comp[3] = {0, 0, 0};
        GET_LINESTATIC_FROM_DISTANCE(1, X, za - zf, &t0, comp);
        // The fairlead angle comes from the tension components, with the sign flipped. For
        // example, comp = (1, 0, 1) gives a = -π/4.
        a = -std::atan2(comp[2], comp[0]);
        LINE_SEGMENT_TABLES(c, segi, segr);
        for (int i = 0; i < 200; ++i) {
            // w runs from 0.01 to 2.00 rad/s in steps of 0.01. Sx is a bump of height 0.01 centred
            // on 0.5 rad/s; at w = 0.6, d = 0.1 gives 0.01·exp(-0.5) ≈ 0.0061.
            const float w = 0.01f + 0.01f * float(i), d = w - 0.5f;
            omega.push_back(w);
            Sx.push_back(0.01f * std::exp(-d * d / 0.02f));
        }
        // cu and cm hold three values per node; tu, tm and wk hold one per node; T holds one per
        // frequency.
        const auto n = static_cast<std::size_t>(nodes);
        cu.resize(3 * n);
        cm.resize(3 * n);
        tu.resize(n);
        tm.resize(n);
        wk.resize(n);
        T.resize(omega.size());
    }
    // Builds the line model with density 1025 and messages on unit 6. The caller's status is not
    // cleared here, so it shows the last call's result.
    DynlinModel model(int& status) {
        DynlinModel md;
        DYNLIN_LINE_MODEL(1, 1025.0f, tstat, X, a, sigx, tz, nseg, ibotco, anbot, zf, za, segi.data(),
                          segr.data(), linpty, cu.data(), cm.data(), tu.data(), tm.data(), wk.data(), md, 6,
                          status);
        return md;
    }
};

void BM_Dynlin(benchmark::State& state) {
    Case k;
    float gdampq = 0, upstv = 0, dampf = 0, share = 0;
    int status = 0;
    for (auto _ : state) {
        // DYNLIN takes the element count, which is the node count less one.
        DYNLIN(1, 1025.0f, k.tstat, k.X, k.a, int(k.omega.size()), k.omega.data(), k.Sx.data(), k.sigx, k.tz,
               k.nseg, k.nodes - 1, k.ibotco, k.anbot, k.zf, k.za, SEG_INT_FIELDS, k.segi.data(),
               k.segr.data(), k.linpty, k.cu.data(), k.cm.data(), k.tu.data(), k.tm.data(), k.wk.data(),
               k.T.data(), gdampq, upstv, dampf, share, 6, status);
        benchmark::DoNotOptimize(k.T.data());
    }
    // Only the status of the last call is checked.
    if (status != 0) state.SkipWithError("DYNLIN failed");
}
BENCHMARK(BM_Dynlin)->Unit(benchmark::kMicrosecond);

void BM_DynlinLineModel(benchmark::State& state) {
    Case k;
    int status = 0;
    for (auto _ : state) {
        DynlinModel md = k.model(status);
        benchmark::DoNotOptimize(md);
    }
    if (status != 0) state.SkipWithError("line model failed");
}
BENCHMARK(BM_DynlinLineModel)->Unit(benchmark::kMicrosecond);

void BM_DynlinPegasus(benchmark::State& state) {
    Case k;
    int status = 0;
    // The model is built once, outside the timed loop, so only the linearisation is timed.
    const DynlinModel md = k.model(status);
    if (status != 0) {
        state.SkipWithError("line model failed");
        return;
    }
    const int nf = int(k.omega.size());
    std::vector<float> A(k.omega.size()), B(k.omega.size()), C(k.omega.size());
    // Evaluates the linearised response for a trial value x. A, B and C are scratch arrays of one
    // value per frequency, reused on every evaluation.
    auto response = [&](float x) {
        float y = 0.0f;
        LINEARISED_LINE_RESPONSE(md.Cq, md.Mt, md.Mn, md.kE, md.kG, nf, k.omega.data(), k.Sx.data(), x, y,
                                 A.data(), B.data(), C.data());
        return y;
    };
    long steps_total = 0;
    for (auto _ : state) {
        float y = 0.0f;
        int steps = 0;
        PEGASUS_LINEARISE(response, md.vs, DYNLIN_MAXITE, y, steps);
        steps_total += steps;
        benchmark::DoNotOptimize(y);
    }
    // kAvgIterations divides the total by the iteration count. For example, 7000 steps over 1000
    // calls reports 7 steps per call.
    state.counters["pegasus_steps"] =
        benchmark::Counter(double(steps_total), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DynlinPegasus)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
