// Finite-element line statics on the OC3 line (level seabed): a 40-point
// one-level characteristic with 20, 50, 100 and 200 elements (time, Newton
// iterations, share of one element loop against one band solve at the last
// configuration), and one configuration at a given distance (848.67 m).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "model/mooring_system.hpp"
#include "statics/cable_band.hpp"
#include "statics/cable_element.hpp"
#include "statics/fem_characteristic.hpp"
#include "statics/fem_config.hpp"

namespace {

using namespace talvex;

void oc3_line(int nel) {
    reset_model_store();
    reset_fem_line_state();
    MOORING_SYSTEM& ms = mooring_system();
    ms.lichar(1) = 1;
    ms.linpty(1) = 3;
    ms.npocha(1) = 40;
    ms.nseg(1) = 1;
    ms.ifseg(1) = 1;
    ms.nelsum(1) = nel;
    ms.ibotco(1) = 1;
    ms.x3ganc(1) = 320.0f;
    ms.tmax(1) = 2000e3f;
    ms.nvl(1) = 1;
    ms.ieltyp(1) = 2;
    ms.nel(1) = nel;
    ms.nea(1) = 1;
    ms.sleng(1) = 902.2f;
    ms.dia(1) = 0.09f;
    ms.emfact(1) = 1.0f;
    ms.emod(1) = 6.039918e10f;
    ms.uwiw(1) = 698.094f;
    ms.watfac(1) = 0.916084f;
    ms.cdn(1) = 1.2f;
    ms.cdl(1) = 0.4f;
}

// Time of one element loop and of one band solve on the model as it stands.
void element_share(benchmark::State& state) {
    // Uses the model left by the last LICHA2 call, so this must run after the timed loop.
    CABLE_MODEL& m = fem_line_state().model;
    using clock = std::chrono::steady_clock;
    const int reps = 100;
    const auto t0 = clock::now();
    for (int r = 0; r < reps; ++r) {
        // Each of the 100 assemblies starts from zeroed arrays, so the last one leaves the matrix
        // and residual of a single assembly.
        std::fill(m.sysmat.begin(), m.sysmat.end(), 0.0);
        std::fill(m.resid.begin(), m.resid.end(), 0.0);
        int st = 0;
        CABSK3(1, 1, 1, m.nel, m.eleng.data(), m.icrsmt.data(), m.ea.data(), m.neq, m.elload.data(),
               m.conn.data(), m.coord.data(), m.epsel, m.idnum.data(), m.sysmat.data(),
               m.resid.data(), m.elfor.data(), 0, st);
    }
    const double element = std::chrono::duration<double>(clock::now() - t0).count() / reps;
    // The band solve gets copies, refreshed before every repetition, so that each solve starts
    // from the same assembled system. Only the solve itself is inside the timed span.
    std::vector<double> k = m.sysmat, r = m.resid;
    double solve = 0.0;
    for (int rep = 0; rep < reps; ++rep) {
        std::copy(m.sysmat.begin(), m.sysmat.end(), k.begin());
        std::copy(m.resid.begin(), m.resid.end(), r.begin());
        int mode = 2, st = 0;
        const auto s0 = clock::now();
        BNDSOL(k.data(), r.data(), double(5e-10f), m.neq, m.mband, 1, 0, mode, st);
        solve += std::chrono::duration<double>(clock::now() - s0).count();
    }
    solve /= reps;
    state.counters["element_loop_us"] = element * 1e6;
    state.counters["bndsol_us"] = solve * 1e6;
    // For example, an element loop of 30 µs and a solve of 10 µs give 30 / 40 = 0.75.
    state.counters["element_share"] = element / (element + solve);
}

// Each pass computes the whole characteristic. The Newton count is the rise in the cumulative
// total_iterations per pass, averaged over the passes.
void BM_Licha2Oc3(benchmark::State& state) {
    const int nel = static_cast<int>(state.range(0));
    oc3_line(nel);
    const int n = 40;
    std::vector<float> xl(n), ten(n), tx(n), ty(n), tz(n), susp(n), tena(n), extra(n);
    const std::vector<float> none;
    long iterations = 0, runs = 0;
    for (auto _ : state) {
        const long before = fem_line_state().total_iterations;
        int status = 0;
        LICHA2(1, 0, none, none, none, 0.0f, 250.0f, xl, ten, tx, ty, tz, susp, tena, extra, 0,
               status);
        // SkipWithError marks the run as failed; the loop ends at its next check.
        if (status != 0) state.SkipWithError("characteristic not computed");
        iterations += fem_line_state().total_iterations - before;
        ++runs;
        benchmark::DoNotOptimize(ten.data());
    }
    state.counters["newton_iterations"] = runs > 0 ? static_cast<double>(iterations) / runs : 0.0;
    element_share(state);
}
BENCHMARK(BM_Licha2Oc3)->Arg(20)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// One configuration at a set horizontal distance on a 50-element line (51 nodes). The reported
// Newton count comes from the last call only.
void BM_Licon2Oc3Distance(benchmark::State& state) {
    oc3_line(50);
    const int nodes = 51;
    std::vector<float> prof(3 * nodes), ntens(nodes), angl(nodes), comp(nodes);
    const std::vector<float> none;
    long iterations = 0;
    for (auto _ : state) {
        // xdist is passed by reference, so it is declared afresh inside the loop and every call
        // starts from 848.67 m.
        float xdist = 848.67f, ttop, fxtop = 0, fytop, fztop, suspl, botlen, tanc, angtop;
        int itdn = 0, istat = 0;
        LICON2(1, 2, 320.0f, 70.0f, 0, none, none, none, prof, ntens, angl, comp, xdist, ttop, fxtop,
               fytop, fztop, suspl, botlen, tanc, 0, angtop, itdn, 0, istat);
        if (istat != 0) state.SkipWithError("no configuration");
        iterations = fem_line_state().iterations;
        benchmark::DoNotOptimize(ttop);
    }
    state.counters["newton_iterations"] = static_cast<double>(iterations);
}
BENCHMARK(BM_Licon2Oc3Distance)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
