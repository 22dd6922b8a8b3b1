// Cost of the LF chain on the semi-submersible of the force benchmarks
// (semisub_model.hpp) with a mass matrix added:
//
//  - BM_Lflinrz/6 and /3: one LFLINRZ run from the diagonal start pair (the
//    kept pair is cleared before each iteration) with the real FMTOT as the
//    force model, on the excitation spectra of FOSPLF (NF = 100).
//    Counters: update steps, force evaluations per run and per step, and,
//    measured apart over the same model, the mean time of one EQVLIN and of
//    one COVCAL and the share of the force evaluations in a run.
//  - BM_Wavfor: the slow-drift force spectra alone on that sea (6 DOF).
//  - BM_Lfstat_Stored/0 and /1: LFSTAT on the stored 6-DOF model (no
//    rebuild) for one component at a fairlead point with both angles, with
//    Rayleigh peaks (0) and with the non-Rayleigh extremes of EXTCTS (1);
//    counter: the share of one model build that a call costs.
//  - BM_Lfstat_Build/6 and /3: one whole sea state of LF motion statistics,
//    LFSTAT with a rebuild (force spectra, linearisation, statistics at the
//    fairlead point) from the diagonal start pair each time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "motions/lf_linearisation.hpp"
#include "motions/lf_motion_stats.hpp"
#include "motions/lf_spectra.hpp"
#include "motions/lf_stochastic.hpp"
#include "motions/motion_services.hpp"
#include "semisub_model.hpp"

namespace {

using namespace talvex;
using namespace semisub_bench;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

struct Spectra {
    std::vector<float> mu;
    HydroArray<float> SF, SFd, SFw;
};

bool excitation(int n, float psi, Spectra& s) {
    const int NF = GET_WAVESPECTRUM().nfre() / 2;
    s.mu.assign(static_cast<std::size_t>(NF), 0.0f);
    for (auto* a : {&s.SF, &s.SFd, &s.SFw}) a->allocate({NF, n, n});
    int status = 0;
    FOSPLF(psi, s.mu, s.SF, s.SFd, s.SFw, 6, status);
    return status == 0;
}

// The model in n = 6 or 3 degrees of freedom with its mass; the mean
// position of that order.
std::vector<float> model_of_order(int n) {
    build_model(0);
    if (n == 3) vessel_hydro_data().DOF6 = 0;
    fixture_mass(n);
    if (n == 3) return {kPosition[0], kPosition[1], kPosition[5]};
    return {kPosition.begin(), kPosition.end()};
}

void BM_Lflinrz(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    try {
        ScratchDir dir;
        const std::vector<float> pos = model_of_order(n);
        Spectra s;
        if (!excitation(n, pos.back(), s)) {
            state.SkipWithError("FOSPLF failed");
            return;
        }
        long long calls = 0;
        double force_time = 0.0;
        const MotionForceFunction real = motions_services().FMTOT;
        motions_services().FMTOT = [&](std::span<float> F, std::span<const float> x, std::span<const float> v, int u,
                                       int& st, std::span<float> t) {
            ++calls;
            const auto t0 = Clock::now();
            real(F, x, v, u, st, t);
            force_time += seconds_since(t0);
        };
        LfMatrix B, K, Cx, Cv;
        LfComplex ev, evec, gam;
        bool stable = false;
        int status = 0;
        long long runs = 0;
        double run_time = 0.0;
        for (auto _ : state) {
            reset_lf_kept_pair();
            const auto t0 = Clock::now();
            LFLINRZ(pos, s.SF, s.mu, vessel_hydro_data().mass, B, K, ev, evec, gam, Cx, Cv, stable, 6, status);
            run_time += seconds_since(t0);
            ++runs;
            if (status < 0) {
                state.SkipWithError("LFLINRZ failed");
                break;
            }
        }
        long long per_step = 1;
        for (int i = 0; i < n; ++i) per_step *= 3;
        per_step *= 2;
        const double steps = static_cast<double>(calls) / static_cast<double>(per_step) / static_cast<double>(runs);
        state.counters["update_steps"] = steps;
        state.counters["hook_calls_per_run"] = static_cast<double>(calls) / static_cast<double>(runs);
        state.counters["hook_calls_per_step"] = static_cast<double>(per_step);
        state.counters["force_share"] = force_time / run_time;
        state.counters["ms_per_step"] = 1e3 * run_time / static_cast<double>(runs) / steps;
        state.counters["stable"] = stable ? 1 : 0;

        // One EQVLIN and one COVCAL on the final pair, timed apart.
        motions_services().FMTOT = real;
        HydroArray<float> GHP, GHW;
        GAUSHERM(n, 3, GHP, GHW, 6, status);
        std::vector<float> fmean(static_cast<std::size_t>(n));
        constexpr int reps = 5;
        auto t0 = Clock::now();
        for (int r = 0; r < reps; ++r) EQVLIN(pos, Cx, Cv, GHP, GHW, B, K, fmean, 6, status);
        state.counters["eqvlin_ms"] = 1e3 * seconds_since(t0) / reps;
        LfMatrix Cx2, Cv2;
        t0 = Clock::now();
        for (int r = 0; r < reps; ++r)
            COVCAL(vessel_hydro_data().mass, B, K, s.mu, s.SF, Cx2, Cv2, ev, evec, gam, 6, status);
        state.counters["covcal_ms"] = 1e3 * seconds_since(t0) / reps;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    reset_motions_services();
    reset_lf_kept_pair();
    reset_everything();
}
BENCHMARK(BM_Lflinrz)->Arg(6)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_Wavfor(benchmark::State& state) {
    try {
        ScratchDir dir;
        build_model(0);
        const int NF = GET_WAVESPECTRUM().nfre() / 2;
        std::vector<float> mu(static_cast<std::size_t>(NF));
        HydroArray<float> SF;
        SF.allocate({NF, 6, 6});
        int status = 0;
        for (auto _ : state) {
            WAVFOR(kPosition[5], mu, SF, 6, status);
            benchmark::DoNotOptimize(SF.data());
        }
        if (status != 0) state.SkipWithError("WAVFOR failed");
        state.counters["NF"] = NF;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    reset_everything();
}
BENCHMARK(BM_Wavfor)->Unit(benchmark::kMillisecond);

void BM_Lfstat_Stored(benchmark::State& state) {
    const bool rayleigh = state.range(0) == 0;
    try {
        ScratchDir dir;
        build_model(0);
        fixture_mass(6);
        const std::array<float, 3> fairlead{35.0f, -30.0f, -12.0f};
        const std::array<float, 2> angles{2.4f, 0.3f};
        std::array<float, 1> sigma{}, signif{}, xmax{}, tz{}, bw{}, pk{};
        bool newlin = true, stable = false;
        int status = 0;
        const auto t0 = Clock::now();
        LFSTAT(io_units().unit_vector(), 1, newlin, false, 10800.0f, kPosition, fairlead.data(), angles, sigma, signif,
               xmax, tz, bw, pk, stable, status);
        const double build = seconds_since(t0);
        if (status != 0 || !stable) {
            state.SkipWithError("LF model build failed or unstable");
            return;
        }
        stats_settings()(SS_RAYLEIGH_LF) = rayleigh ? 1 : 0;
        long long calls = 0;
        double spent = 0.0;
        for (auto _ : state) {
            const auto t1 = Clock::now();
            LFSTAT(io_units().unit_vector(), 1, newlin, false, 10800.0f, kPosition, fairlead.data(), angles, sigma,
                   signif, xmax, tz, bw, pk, stable, status);
            spent += seconds_since(t1);
            ++calls;
            benchmark::DoNotOptimize(xmax.data());
        }
        if (status != 0) state.SkipWithError("LFSTAT failed");
        state.counters["build_ms"] = 1e3 * build;
        state.counters["share_of_build"] = spent / static_cast<double>(calls) / build;
        state.counters["xmax_m"] = xmax[0];
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    reset_lf_stored_model();
    reset_lf_kept_pair();
    reset_everything();
}
BENCHMARK(BM_Lfstat_Stored)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Lfstat_Build(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    try {
        ScratchDir dir;
        const std::vector<float> pos = model_of_order(n);
        const std::array<float, 3> fairlead{35.0f, -30.0f, -12.0f};
        const std::array<float, 2> angles{2.4f, 0.3f};
        std::array<float, 1> sigma{}, signif{}, xmax{}, tz{}, bw{}, pk{};
        bool stable = false;
        int status = 0;
        for (auto _ : state) {
            reset_lf_kept_pair();
            bool newlin = true;
            LFSTAT(io_units().unit_vector(), 1, newlin, false, 10800.0f, pos, fairlead.data(), angles, sigma, signif,
                   xmax, tz, bw, pk, stable, status);
            if (status != 0 || !stable) {
                state.SkipWithError("LF model build failed or unstable");
                break;
            }
            benchmark::DoNotOptimize(xmax.data());
        }
        state.counters["sigma_m"] = sigma[0];
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    reset_lf_stored_model();
    reset_lf_kept_pair();
    reset_everything();
}
BENCHMARK(BM_Lfstat_Build)->Arg(6)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
