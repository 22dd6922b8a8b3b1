// The frequency-domain line model up to its assembled system: FREADM (its
// sea-state analysis left out) on a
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
// FREADM keeps its work arrays between calls, so the repeated calls pay no
// allocation (nor the page faults of memory handed back to the kernel).
//
// The frequency-domain kernels on the assembled straight lines (NIP 3):
//   - BM_DragUpdate: one drag update, STADEV then HYDAMP;
//   - BM_SpectraAndVariances: PRISPC at 200 frequencies, then RESVA2;
// each with ns_per_element: the time per element should stay the same from
// 100 to 1000 elements.
//
// One sea state (FD_TVQ) on the chain-wire-chain line with a parabolic sag
// (an approximation of its catenary), JONSWAP Hs 6 m, Tp 10 s on 200
// frequencies, current 0.5 m/s so that the drag iteration runs:
//   - BM_SeaState/<elements>/<passes>: one pass (Rayleigh peaks) or both
//     (non-Rayleigh: the second pass is the difference); counters
//     iterations and iterations_pass2, s_per_iteration and
//     ns_per_iteration_element over all iterations;
//   - BM_ComsolFactoriseSolve: COMSOL factorise-and-solve of the 100-element
//     line's dynamic matrix (NEQ 297) at one frequency, with the copy of the
//     matrix it factorises in place.
#include <benchmark/benchmark.h>

#include <cmath>
#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "linedyn/drag_linearisation.hpp"
#include "linedyn/fd_points.hpp"
#include "linedyn/fd_spectra.hpp"
#include "loads/spectrum_sea.hpp"
#include "services/stats_settings.hpp"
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

// FREADM without its sea-state analysis (measured on its own).
void skip_sea_state() {
    linedyn_services().FD_TVQ = [](FE_LINE_MODEL&, float, std::span<float>, std::span<float>, std::span<float>,
                                   std::span<float>, float, int, int& status) { status = 0; };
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
    skip_sea_state();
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

// The assembled model of a straight line with its integration points (NIP 3)
// and velocity variances of a few cm/s.
struct Kernels {
    FE_LINE_MODEL m;
    int NEL = 0, NNOD = 0, NDOF = 0, NIPT = 0, NSKY = 0;
    std::vector<double> elen, x, y, z, w, om, ucur, xi, varr, covru, c, ework, damp;
    std::vector<int> ielpt;
    explicit Kernels(int nel, int nfreq) {
        Line l = straight_line(nel);
        const std::vector<float> vdir = {0.0f}, vfreq = {0.5f}, vrao(12, 0.5f), sfreq = {0.2f, 0.4f},
                                 sdens(4, 1.0f);
        std::vector<float> r(static_cast<std::size_t>(l.NNOD));
        reset_linedyn_services();
        skip_sea_state();
        linedyn_services().model_built = [&](const FE_LINE_MODEL& built) { m = built; };
        int status = 0;
        FREADM(r, r, r, r, 10800.0f, l.vespos, 0.3f, l.NSEG, l.segi, l.segr, l.coords, l.tens, l.buoyi, l.buoyr,
               l.curr, 1, vrao, vfreq, vdir, sfreq, sdens, 1000.0f, 140.0f, 0, -1, status);
        reset_linedyn_services();
        NEL = m.ASSEMBLY_PARAMS[AP_NEL - 1];
        NNOD = m.ASSEMBLY_PARAMS[AP_NNOD - 1];
        NDOF = m.ASSEMBLY_PARAMS[AP_NDOF - 1];
        NSKY = m.ASSEMBLY_PARAMS[AP_NSKY - 1];
        NIPT = 3 * NEL;
        const auto pts = static_cast<std::size_t>(NIPT);
        elen.resize(static_cast<std::size_t>(NEL));
        x.resize(pts), y.resize(pts), z.resize(pts), w.resize(3), xi.resize(3), ielpt.resize(pts);
        om.resize(static_cast<std::size_t>(nfreq)), ucur.resize(3 * pts);
        m.FE_REAL_PARAMS[6] = 0.1f;
        m.FE_REAL_PARAMS[7] = 2.0f;
        BERNT(0, nfreq, 3, NEL, 1, m.ELEM_NODES, m.ELEM_NODE_START, m.NODE_COORDS, m.NODE_STATIC_VECTORS,
              m.ELEMENT_AXES, m.FE_REAL_PARAMS, elen, x, y, z, w, om, ucur, xi, ielpt, NIPT, -1, status);
        varr.assign(3 * pts, 0.0);
        covru.assign(3 * pts, 0.0);
        for (std::size_t j = 0; j < pts; ++j) {
            varr[3 * j] = 0.01, varr[3 * j + 1] = 0.02, varr[3 * j + 2] = 0.015;
            covru[3 * j] = 0.002;
        }
        c.assign(3 * pts, 0.0);
        ework.assign(36, 0.0);
        damp.assign(static_cast<std::size_t>(NSKY), 0.0);
    }
};

// The element count and the time per element (ns) of one iteration.
void per_element(benchmark::State& state, int nel) {
    state.counters["elements"] = nel;
    state.counters["ns_per_element"] =
        benchmark::Counter(nel * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DragUpdate(benchmark::State& state) {
    const int nel = static_cast<int>(state.range(0));
    Kernels k(nel, 2);
    std::vector<double> v(k.varr.size());
    for (auto _ : state) {
        int status = 0;
        v = k.varr;
        STADEV(0, k.NIPT, k.ielpt, k.ucur, v, k.covru, k.z, k.m.ELEMENT_AXES, -1, k.c, status);
        HYDAMP(0, 3, k.m.ASSEMBLY_PARAMS, k.m.ELEM_NODES, k.m.ELEM_NODE_START, k.m.NODE_DOF_START,
               k.m.DOF_EQUATION, k.m.MPMCEQ, k.m.CEQ_DOFS, k.m.CEQ_COEFFS, k.m.MSKY, k.m.ELEMENT_AXES,
               k.m.DRAG_FACTORS, k.w, k.c, k.z, k.elen, k.ework, k.damp, -1, status);
        if (status != 0) {
            state.SkipWithError("drag update failed");
            break;
        }
        benchmark::DoNotOptimize(k.damp.data());
    }
    per_element(state, nel);
}
BENCHMARK(BM_DragUpdate)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SpectraAndVariances(benchmark::State& state) {
    const int nel = static_cast<int>(state.range(0)), NFREQ = 200;
    Kernels k(nel, NFREQ);
    const auto nn = static_cast<std::size_t>(k.NNOD), nf = static_cast<std::size_t>(NFREQ);
    std::vector<double> resp(2 * static_cast<std::size_t>(k.NDOF));
    for (std::size_t i = 0; i < resp.size(); ++i) resp[i] = 1e-3 * static_cast<double>(i % 17) - 0.005;
    const std::vector<double> weights = {1.0};
    std::vector<double> ax(nn * nf), ay(ax), az(ax), b10(ax), b11(ax), b12(ax), wk1(3 * nf), wk2(wk1), wk3(wk1),
        vn1(nn), vn2(nn), vn3(nn);
    for (auto _ : state) {
        int status = 0;
        for (std::size_t i = 0; i < nf && status == 0; ++i) {
            const double f1 = 1.0 / (1.0 + static_cast<double>(i));
            auto at = [&](std::vector<double>& a) { return std::span<double>(a).subspan(i * nn, nn); };
            PRISPC(1, 1, 2 * k.NDOF, k.NNOD, k.NNOD, 0, 1, k.m.NODE_DOF_START, 0.0, f1, resp, weights, at(ax),
                   at(ay), at(az), at(b10), at(b11), at(b12), -1, status);
        }
        RESVA2(1, k.NEL, k.NIPT, k.NNOD, k.NNOD, NFREQ, 3, k.m.ELEM_NODES, k.m.ELEM_NODE_START, wk1, wk2, wk3, b10,
               b11, b12, k.om, ax, ay, az, vn1, vn2, vn3, k.covru, k.varr, -1, status);
        if (status != 0) {
            state.SkipWithError("spectra failed");
            break;
        }
        benchmark::DoNotOptimize(k.varr.data());
    }
    per_element(state, nel);
}
BENCHMARK(BM_SpectraAndVariances)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The bench line with a sag of 20 m and a current of 0.5 m/s along x, its
// model built by FREADM (sea state left out), a vessel with surge, heave
// and pitch motions, and the JONSWAP sea scaled to Hs 6 m.
struct SeaStateCase {
    FE_LINE_MODEL m;
    std::vector<double> freqs, reals;
    explicit SeaStateCase(int nel) {
        Line l = straight_line(nel);
        const auto nn = static_cast<std::size_t>(l.NNOD);
        for (std::size_t n = 0; n < nn; ++n) {
            const double s = static_cast<double>(n) / static_cast<double>(nn - 1);
            l.coords[3 * n + 2] += static_cast<float>(20.0 * 4.0 * s * (1.0 - s));
            l.curr[3 * n] = 0.5f;
        }
        const std::vector<float> vdir = {0.0f, 1.5707964f, 3.1415927f}, vfreq = {0.1f, 0.5f, 1.0f, 2.5f};
        std::vector<float> vrao(2 * vdir.size() * vfreq.size() * 6, 0.0f);
        for (std::size_t r = 0; r < vfreq.size(); ++r)
            for (std::size_t g = 0; g < vdir.size(); ++g) {
                const float a = 1.0f / (1.0f + vfreq[r] * vfreq[r]);
                auto at = [&](std::size_t dof) { return 2 * (g + vdir.size() * (r + vfreq.size() * dof)); };
                vrao[at(0)] = a;             // surge
                vrao[at(2) + 1] = 0.8f * a;  // heave
                vrao[at(4)] = 0.02f * a;     // pitch
            }
        std::vector<float> sfreq, sdens;
        const int NF = 200;
        for (int i = 0; i < NF; ++i) sfreq.push_back(0.2f + 1.8f * static_cast<float>(i) / (NF - 1));
        double m0 = 0.0;
        for (int i = 0; i < NF; ++i) {
            sdens.push_back(JOSPEC(0.62831853f, 0.0081f, 1.25f, 3.3f, 0.07f, 0.09f, sfreq[static_cast<std::size_t>(i)], 9.81f));
            if (i > 0) m0 += 0.5 * (sdens[static_cast<std::size_t>(i)] + sdens[static_cast<std::size_t>(i - 1)]) * (sfreq[1] - sfreq[0]);
        }
        const double scale = 36.0 / (16.0 * m0);
        for (float& v : sdens) v = static_cast<float>(v * scale);
        sdens.resize(2 * static_cast<std::size_t>(NF), 0.0f);
        freqs.assign(sfreq.begin(), sfreq.end());
        reals.assign(sdens.begin(), sdens.end());

        reset_linedyn_services();
        reset_fem_vessel_rao();
        skip_sea_state();
        linedyn_services().model_built = [&](const FE_LINE_MODEL& built) { m = built; };
        std::vector<float> r(nn);
        int status = 0;
        FREADM(r, r, r, r, 10800.0f, l.vespos, 0.3f, l.NSEG, l.segi, l.segr, l.coords, l.tens, l.buoyi, l.buoyr,
               l.curr, 1, vrao, vfreq, vdir, sfreq, sdens, 1000.0f, 140.0f, 0, -1, status);
        reset_linedyn_services();
    }
};

void BM_SeaState(benchmark::State& state) {
    const int nel = static_cast<int>(state.range(0)), passes = static_cast<int>(state.range(1));
    SeaStateCase c(nel);
    const auto nn = static_cast<std::size_t>(c.m.ASSEMBLY_PARAMS[AP_NNOD - 1]);
    std::vector<float> sigma(nn), signif(nn), extreme(nn), tz(nn);
    int iterations[3] = {0, 0, 0};
    linedyn_services().sea_state_pass = [&](int pass, int it, const FD_WORK&) { iterations[pass] = it; };
    reset_stats_settings();
    RAYLEIGH_WF() = passes == 1 ? 1 : 0;
    for (auto _ : state) {
        std::copy(c.freqs.begin(), c.freqs.end(), c.m.ANALYSIS_FREQS.begin());
        std::copy(c.reals.begin(), c.reals.end(), c.m.ANALYSIS_REALS.begin());
        int status = 0;
        fd_tvq_model(c.m, 0.3f, sigma, signif, extreme, tz, 10800.0f, -1, status);
        if (status != 0) {
            state.SkipWithError("FD_TVQ failed");
            break;
        }
        benchmark::DoNotOptimize(sigma.data());
    }
    reset_stats_settings();
    reset_linedyn_services();
    state.counters["elements"] = nel;
    const int all = iterations[1] + iterations[2];
    state.counters["iterations"] = iterations[1];
    state.counters["iterations_pass2"] = iterations[2];
    state.counters["s_per_iteration"] =
        benchmark::Counter(all, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["ns_per_iteration_element"] = benchmark::Counter(
        all * nel * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SeaState)
    ->Args({100, 1})
    ->Args({100, 2})
    ->Args({300, 1})
    ->Args({300, 2})
    ->Args({1000, 1})
    ->Args({1000, 2})
    ->Unit(benchmark::kMillisecond);

void BM_ComsolFactoriseSolve(benchmark::State& state) {
    SeaStateCase c(100);
    const FE_LINE_MODEL& m = c.m;
    const int NSKY = m.ASSEMBLY_PARAMS[AP_NSKY - 1], NEQ = m.ASSEMBLY_PARAMS[AP_NEQ - 1],
              NPRES = m.ASSEMBLY_PARAMS[AP_NPRES - 1];
    const std::vector<double> damp(static_cast<std::size_t>(NSKY), 0.0);
    std::vector<double> dyn(2 * static_cast<std::size_t>(NSKY)), coup(2 * static_cast<std::size_t>(NEQ * NPRES)),
        a(dyn.size()), b(2 * static_cast<std::size_t>(NEQ));
    FORM_DYNAMIC_MATRIX(dyn, coup, m.SYSTEM_STIFFNESS, m.PRESCRIBED_RHS, m.SYSTEM_MASS, damp, m.FE_REAL_PARAMS, 0.6,
                        NSKY, 2 * NEQ, NEQ, NPRES);
    for (auto _ : state) {
        a = dyn;
        std::fill(b.begin(), b.end(), 1.0);
        int ierr = 0;
        COMSOL(a, b, m.MSKY, 1.0e-6, 2 * NEQ, 1, -1, 3, ierr);
        if (ierr != 0) {
            state.SkipWithError("COMSOL failed");
            break;
        }
        benchmark::DoNotOptimize(b.data());
    }
    state.counters["NEQ"] = NEQ;
}
BENCHMARK(BM_ComsolFactoriseSolve)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
