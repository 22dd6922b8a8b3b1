// Cost of the total force on a moored, thruster-assisted vessel in wind,
// current and a short-crested sea with swell, and of one static
// equilibrium solution in 6 degrees of freedom.
//
//  - BM_Fmtot_Semisub: FMTOT calls per second on the semi-submersible of
//    examples/semisub (8 lines, characteristics from the mooring
//    initialisation), its four thrusters under allocation by the automatic
//    thruster assistance, and a fixture vessel with current, wind, drift and
//    wave-drift damping coefficients on a JONSWAP cos^2 sea with swell (12
//    spectrum directions, 200 frequencies).
//  - BM_Fmtot_TableLines/n: the same vessel and sea with n lines on
//    tabulated (type 1) characteristics, to show the growth with the line
//    count; BM_Fmmoor_TableLines/n the mooring term alone on the same
//    lines, where the growth is plain.
//  - BM_Eqlsolve_Semisub: one 6-degree-of-freedom EQLSOLVE on the
//    semi-submersible from a 20 m / 5 degree offset; counters: the solver's
//    passes (Jacobians), its iteration count and its FMTOT calls.
//
// The model is read and set up once per benchmark, outside the timed loop,
// in a scratch directory under TMPDIR (the dialogue runs in line mode on a
// script of empty answers there).
#include <benchmark/benchmark.h>

#include "semisub_model.hpp"

namespace {

using namespace talvex;
using namespace semisub_bench;

void run_fmtot(benchmark::State& state, int table_lines) {
    try {
        ScratchDir dir;
        build_model(table_lines);
        std::array<float, 6> F{};
        int status = 0;
        FMTOT(F, kPosition, kVelocity, 6, status);  // the spectrum is built here, once
        if (status != 0) {
            state.SkipWithError("FMTOT failed");
            return;
        }
        for (auto _ : state) {
            FMTOT(F, kPosition, kVelocity, 6, status);
            benchmark::DoNotOptimize(F.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations());
        state.counters["lines"] = mooring_sizes()(MS_NLIN);
        state.counters["spectrum_dirs"] = GET_WAVESPECTRUM().ndir();
        state.counters["spectrum_freqs"] = GET_WAVESPECTRUM().nfre();
        state.counters["surge_kN"] = F[0] / 1000.0f;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    reset_everything();
}

void BM_Fmtot_Semisub(benchmark::State& state) { run_fmtot(state, 0); }
BENCHMARK(BM_Fmtot_Semisub);

void BM_Fmtot_TableLines(benchmark::State& state) { run_fmtot(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_Fmtot_TableLines)->Arg(8)->Arg(25)->Arg(50)->Arg(100);

void BM_Fmmoor_TableLines(benchmark::State& state) {
    try {
        ScratchDir dir;
        build_model(static_cast<int>(state.range(0)));
        std::array<float, 6> F{};
        int status = 0;
        for (auto _ : state) {
            FMMOOR(kPosition, F, 6, status);
            benchmark::DoNotOptimize(F.data());
            benchmark::ClobberMemory();
        }
        if (status != 0) state.SkipWithError("FMMOOR failed");
        state.SetItemsProcessed(state.iterations());
        state.counters["lines"] = mooring_sizes()(MS_NLIN);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    reset_everything();
}
BENCHMARK(BM_Fmmoor_TableLines)->Arg(8)->Arg(25)->Arg(50)->Arg(100);

void BM_Eqlsolve_Semisub(benchmark::State& state) {
    try {
        ScratchDir dir;
        build_model(0);
        // 20 m off in surge, 5 degrees off in yaw.
        const std::array<float, 6> X0{20.0f, 0.0f, 0.0f, 0.0f, 0.0f, 5.0f * DEG};
        std::array<float, 6> X{};
        std::array<int, UNIT_VECTOR_LENGTH> units{};
        units.fill(6);
        int status = 0;
        for (auto _ : state) {
            EQLSOLVE(6, X0, X, units, status);
            benchmark::DoNotOptimize(X.data());
        }
        if (status != EQL_CONVERGED) {
            state.SkipWithError("EQLSOLVE did not converge");
            return;
        }
        const EquilibriumSolverStats& s = equilibrium_solver_stats();
        state.counters["passes"] = s.jacobians;
        state.counters["iteration_count"] = s.count;
        state.counters["fmtot_calls"] = s.evaluations;
        state.counters["march_steps"] = s.marches;
        state.counters["X1_m"] = X[0];
        state.counters["X2_m"] = X[1];
        state.counters["yaw_deg"] = X[5] / DEG;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    reset_everything();
}
BENCHMARK(BM_Eqlsolve_Semisub)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
