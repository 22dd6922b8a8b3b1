// The frequency-domain line model up to its assembled system: FREADM on a
// straight chain-wire-chain line (one buoy, bottom contact on) of 100, 300
// and 1000 elements, i.e. the model set-up, the skyline profile and the
// element matrices with their assembly.  The vessel transfer functions are
// copied on the first call only (the key stays the same), as in a run of
// many sea states.
// Counters:
//   - s_per_element: the time of one call divided by the element count;
//     set-up and assembly are linear in it, so the 1000-element figure
//     should stay close to the 100-element one;
//   - matrix_bytes: the bytes of the system stiffness and mass as held
//     (two skyline arrays of doubles), with expected_bytes = 2 x 8 x
//     (15 NEL - 24) beside it.
// Every call allocates and releases its arrays (about 1 MB at 1000
// elements).  With glibc's default trim and mmap thresholds the larger ones
// go back to the kernel on return and the next call pays the page faults
// again; GLIBC_TUNABLES=glibc.malloc.trim_threshold=268435456:
// glibc.malloc.mmap_threshold=268435456 shows the cost of the computation
// alone.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "linedyn/fe_model.hpp"
#include "linedyn/freadm.hpp"
#include "linedyn/linedyn_services.hpp"
#include "linedyn/qel.hpp"

namespace {

using namespace talvex;

struct Seg {
    int nel;
    int ibuoy;
    float length, dia, emod, uwiw, watfac, cdn, cdl;
};

// One line as FREADM takes it: segment rows (5, NSEG) and (29, NSEG), the
// buoy tables (2, 20) and (17, 20), the static shape in the caller's axes
// (z is depth, down), the current at the nodes.
struct Line {
    int NSEG = 0, NNOD = 0;
    std::vector<int> segi, buoyi = std::vector<int>(2 * 20);
    std::vector<float> segr, buoyr = std::vector<float>(17 * 20);
    std::vector<float> coords, tens, curr, vespos = std::vector<float>(6);
};

// Anchor at 150 m depth, fairlead 10 m below the surface 600 m away; the
// nodes on the straight chord, evenly spaced, under a uniform tension.
Line straight_line(int nel) {
    const int n1 = nel / 3, n2 = nel - 2 * n1;
    const float chain_len = 200.0f, wire_len = 216.5f;
    const std::vector<Seg> segs = {
        {n1, 0, chain_len, 0.12f, 6.0e10f, 2500.0f, 0.87f, 2.4f, 1.15f},
        {n2, 1, wire_len, 0.09f, 1.0e11f, 350.0f, 0.85f, 1.2f, 0.4f},
        {n1, 0, chain_len, 0.12f, 6.0e10f, 2500.0f, 0.87f, 2.4f, 1.15f},
    };
    Line l;
    l.NSEG = static_cast<int>(segs.size());
    for (const Seg& s : segs) {
        l.segi.insert(l.segi.end(), {1, s.nel, s.ibuoy, 1, 0});
        std::vector<float> r(29, 0.0f);
        r[0] = s.length;
        r[1] = s.dia;
        r[2] = s.emod;
        r[3] = 1.0f;  // emfact
        r[4] = s.uwiw;
        r[5] = s.watfac;
        r[6] = s.cdn;
        r[7] = s.cdl;
        r[8] = 1e7f;
        l.segr.insert(l.segr.end(), r.begin(), r.end());
        l.NNOD += s.nel;
    }
    l.NNOD += 1;

    // Buoy 1: force table over depth and its coefficients.
    const std::vector<float> z = {0.0f, 50.0f, 100.0f}, f = {2.0e5f, 1.9e5f, 1.7e5f};
    l.buoyi[0] = 3;
    l.buoyi[1] = 1;
    for (std::size_t k = 0; k < 3; ++k) {
        l.buoyr[k] = z[k];
        l.buoyr[3 + k] = f[k];
    }
    l.buoyr[6] = 0.6f;      // cdh
    l.buoyr[7] = 0.8f;      // cdv
    l.buoyr[8] = 20000.0f;  // bmass
    l.buoyr[9] = 0.5f;      // cmh
    l.buoyr[10] = 0.7f;     // cmv

    const auto nn = static_cast<std::size_t>(l.NNOD);
    l.coords.assign(3 * nn, 0.0f);
    l.tens.assign(nn, 1.0e6f);
    l.curr.assign(3 * nn, 0.0f);
    for (std::size_t n = 0; n < nn; ++n) {
        const double s = static_cast<double>(n) / static_cast<double>(nn - 1);
        l.coords[3 * n] = static_cast<float>(600.0 * s);
        l.coords[3 * n + 1] = 0.0f;
        l.coords[3 * n + 2] = static_cast<float>(150.0 + (10.0 - 150.0) * s);
        l.curr[3 * n] = 0.2f;
    }
    return l;
}

void BM_FreadmAssembly(benchmark::State& state) {
    const int nel = static_cast<int>(state.range(0));
    Line l = straight_line(nel);
    const std::vector<float> vdir = {0.0f, 1.5707964f, 3.1415927f}, vfreq = {0.2f, 0.5f, 1.0f, 1.5f};
    const std::vector<float> vrao(2 * vdir.size() * vfreq.size() * 6, 0.5f);
    const std::vector<float> sfreq = {0.2f, 0.4f, 0.6f, 0.8f};
    const std::vector<float> sdens(2 * sfreq.size(), 1.0f);
    const auto nn = static_cast<std::size_t>(l.NNOD);
    std::vector<float> sigma(nn), signif(nn), extreme(nn), tz(nn);

    reset_linedyn_services();
    reset_fem_vessel_rao();
    std::size_t held = 0, nsky = 0;
    linedyn_services().model_built = [&](const FE_LINE_MODEL& m) {
        held = (m.SYSTEM_STIFFNESS.size() + m.SYSTEM_MASS.size()) * sizeof(double);
        nsky = static_cast<std::size_t>(m.ASSEMBLY_PARAMS[AP_NSKY - 1]);
    };

    for (auto _ : state) {
        int status = 0;
        FREADM(sigma, signif, extreme, tz, 10800.0f, l.vespos, 0.3f, l.NSEG, l.segi, l.segr, l.coords, l.tens,
               l.buoyi, l.buoyr, l.curr, 1, vrao, vfreq, vdir, sfreq, sdens, 1000.0f, 140.0f, 1, 6, status);
        if (status != 0) {
            state.SkipWithError("FREADM failed");
            break;
        }
        benchmark::DoNotOptimize(held);
    }
    reset_linedyn_services();
    reset_fem_vessel_rao();

    state.counters["elements"] = nel;
    state.counters["s_per_element"] =
        benchmark::Counter(nel, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["matrix_bytes"] = static_cast<double>(held);
    state.counters["expected_bytes"] = 2.0 * 8.0 * (15.0 * nel - 24.0);
    state.counters["skyline_length"] = static_cast<double>(nsky);
}
BENCHMARK(BM_FreadmAssembly)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
