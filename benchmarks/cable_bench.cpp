// One incremental Newton solution of the suspended OC3 line from the straight
// chord, with 20, 50 and 200 elements: time per solve, Newton iterations, and
// the time of one element loop against one band solve at the equilibrium.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "statics/cable_band.hpp"
#include "statics/cable_element.hpp"
#include "statics/cable_solver.hpp"

namespace {

using namespace talvex;

// Builds the line as a straight chord from the anchor at (0, 0, -320) to the fairlead at (848.67,
// 0, -70), cut into nel equal elements of 902.2/nel each, for example 45.11 for 20 elements, so
// the unstretched line is longer than the chord.
CABLE_MODEL oc3_line(int nel) {
    const double a[3] = {0, 0, -320}, b[3] = {848.67, 0, -70};
    CABLE_MODEL m;
    m.nel = nel;
    m.nnod = nel + 1;
    m.ndof = 3 * m.nnod;
    m.icrsmt.assign(nel, 1);
    m.crsdat = {698.094f, 0.0f, 0.0f, 0.0f};
    m.ea = {384.243e6f};
    m.eleng.assign(nel, static_cast<float>(902.2 / nel));
    m.coord.resize(m.ndof);
    // Node n sits at a + (b - a)·n/nel, so node 0 is the anchor and node nel the fairlead; with
    // nel 20, node 10 lies at x 424.335, z -195.
    for (int n = 0; n < m.nnod; ++n)
        for (int d = 0; d < 3; ++d) m.coord[3 * n + d] = a[d] + (b[d] - a[d]) * n / nel;
    m.conn.resize(2 * nel);
    for (int e = 0; e < nel; ++e) {
        // Node numbers in conn are 1-based: element e joins nodes e+1 and e+2.
        m.conn[2 * e] = e + 1;
        m.conn[2 * e + 1] = e + 2;
    }
    m.idnum.assign(m.ndof, 0);
    int eq = 0;
    // Only interior nodes get equation numbers, 1 to 3·(nel-1), while both end nodes keep 0 and
    // stay fixed; 20 elements give neq 57.
    for (int n = 1; n < m.nnod - 1; ++n)
        for (int d = 0; d < 3; ++d) m.idnum[3 * n + d] = ++eq;
    m.neq = eq;
    // The band width of 6 matches two neighbouring nodes of three degrees of freedom each, and
    // sysmat holds neq·mband entries.
    m.mband = 6;
    m.epsel = 1e-16f;
    m.elfor.assign(6 * nel, 0.0);
    m.elload.assign(3 * nel, 0.0f);
    m.icont.assign(nel, 0);
    m.resid.assign(m.neq, 0.0);
    m.resst.assign(m.neq, 0.0);
    m.res0.assign(m.neq, 0.0);
    m.sysmat.assign(static_cast<size_t>(m.neq) * m.mband, 0.0);
    return m;
}

CablePassControl first_attempt() {
    CablePassControl p;
    p.maxit = 100;
    p.incmet = 2;
    p.ipred = 3.0f;
    p.astif = -1.0f;
    p.ds = 0.049999997f;
    p.tolinc = 0.001f;
    p.dsmin = 0.01f;
    p.dsmax = 0.25f;
    return p;
}

void BM_CableSolveOc3(benchmark::State& state) {
    const int nel = static_cast<int>(state.range(0));
    const CABLE_MODEL start = oc3_line(nel);
    CABLE_MODEL m = start;
    int iterations = 0;
    for (auto _ : state) {
        // The coordinates go back to the straight chord outside the timed region, so each solve
        // starts from the same state rather than from the previous equilibrium, which would
        // converge at once.
        state.PauseTiming();
        m.coord = start.coord;
        state.ResumeTiming();
        int ndump = 0, status = 0;
        iterations = CABSOL(m, first_attempt(), ndump, status);
        if (status != 0) state.SkipWithError("no equilibrium");
        benchmark::DoNotOptimize(m.coord.data());
    }
    // This is the iteration count of the last solve only; every solve starts from the same chord.
    state.counters["newton_iterations"] = iterations;

    // One element loop and one band solve at the equilibrium.
    using clock = std::chrono::steady_clock;
    const int reps = 200;
    auto t0 = clock::now();
    for (int r = 0; r < reps; ++r) {
        // Both arrays are cleared before each assembly, so every repetition begins from the same
        // empty arrays.
        std::fill(m.sysmat.begin(), m.sysmat.end(), 0.0);
        std::fill(m.resid.begin(), m.resid.end(), 0.0);
        int st = 0;
        CABSK3(1, 1, 1, m.nel, m.eleng.data(), m.icrsmt.data(), m.ea.data(), m.neq, m.elload.data(),
               m.conn.data(), m.coord.data(), m.epsel, m.idnum.data(), m.sysmat.data(),
               m.resid.data(), m.elfor.data(), 0, st);
    }
    auto t1 = clock::now();
    // Each solve gets a fresh copy of the last assembly, so all repetitions solve the same system.
    std::vector<double> k = m.sysmat, r = m.resid;
    double solve = 0.0;
    for (int rep = 0; rep < reps; ++rep) {
        std::copy(m.sysmat.begin(), m.sysmat.end(), k.begin());
        std::copy(m.resid.begin(), m.resid.end(), r.begin());
        int mode = 2, st = 0;
        // The clock starts after the copies, so only BNDSOL is timed.
        auto s0 = clock::now();
        BNDSOL(k.data(), r.data(), double(5e-10f), m.neq, m.mband, 1, 0, mode, st);
        solve += std::chrono::duration<double>(clock::now() - s0).count();
    }
    const double element = std::chrono::duration<double>(t1 - t0).count() / reps;
    solve /= reps;
    state.counters["element_loop_us"] = element * 1e6;
    state.counters["bndsol_us"] = solve * 1e6;
    // For example, an element loop of 30 µs and a solve of 10 µs give a share of 0.75.
    state.counters["element_share"] = element / (element + solve);
}
BENCHMARK(BM_CableSolveOc3)->Arg(20)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
