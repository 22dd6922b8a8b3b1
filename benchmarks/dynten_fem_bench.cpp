// Cost of the element method of the dynamic line tension: one DYNTEN "FEM"
// call on the semi-submersible's line 1 (semisub_model.hpp) divided into
// 100, 300 and 1000 elements, in a long-crested JONSWAP sea (Hs 4 m, Tp
// 10 s) with a 0.5 m/s current, on a vessel with surge and heave transfer
// functions.
// Counters:
//   - s_per_element: the time of one call over the element count; the
//     model is linear in the elements, so the 1000-element figure should
//     stay within 1.5 times the 100-element one;
//   - fd_tvq_share: the share of the call spent in the sea-state solution
//     (FD_TVQ); the set-up of the call adds little when it is near 1 (the
//     target is a call time within 1.2 times the FD_TVQ time, a share of
//     0.83 or more);
//   - heap_per_call_MB: the heap in use during the sea-state solution of a
//     call (where the call's storage peaks: the line model's and the
//     driver's work arrays) above the heap in use before the call; and
//     frequencies, the length of the spectrum handed over.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>

#include "linedyn/freadm.hpp"
#include "linedyn/linedyn_services.hpp"
#include "semisub_model.hpp"
#include "tension/dynten.hpp"

namespace {

using namespace talvex;
using namespace semisub_bench;

double heap_mb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// Surge rolling off above 0.6 rad/s, heave a quarter period behind it.
void surge_heave_transfer_functions() {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    std::vector<float> fre;
    for (int k = 0; k < 40; ++k) fre.push_back(0.1f + 0.05f * static_cast<float>(k));
    const std::vector<float> dir = directions();
    fill_list(h.wfm_fre, fre);
    fill_list(h.wfm_dir, dir);
    const int nf = static_cast<int>(fre.size()), nd = static_cast<int>(dir.size());
    h.wfm.allocate({nf, nd, 6});
    for (int f = 1; f <= nf; ++f) {
        const float w = fre[static_cast<std::size_t>(f - 1)] / 0.6f;
        const float a = 1.0f / (1.0f + w * w * w * w);
        for (int d = 1; d <= nd; ++d) {
            h.wfm(f, d, 1) = std::complex<float>(a, 0.0f);
            h.wfm(f, d, 3) = std::complex<float>(0.0f, 0.8f * a);
        }
    }
    h.wfm_status = 2;
    h.wfm_count = 1;
}

// Line 1's segments divided in the proportion of the example (40, 40, 10)
// into n elements.
void divide_line(int n) {
    MOORING_SYSTEM& m = mooring_system();
    const int c = m.lichar(1), first = m.ifseg(c), nseg = m.nseg(c);
    int total = 0;
    for (int s = 0; s < nseg; ++s) total += m.nel(first + s);
    int left = n;
    for (int s = 0; s < nseg; ++s) {
        const int k = s + 1 < nseg ? (n * m.nel(first + s) + total / 2) / total : left;
        m.nel(first + s) = k;
        left -= k;
    }
    m.nelsum(c) = n;
}

void BM_DyntenFem(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    try {
        ScratchDir dir;
        build_model(0);
        surge_heave_transfer_functions();
        const EnvParameters p{4.0f, 10.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f};
        SET_ENVIRONMENT(SPECTRUM_JONSWAP, &p, 0, 0.0f, 0.0f);
        CurrentProfile& cp = current_profile();
        cp.NLCUR = 2;
        cp.ZLEV[0] = 0.0f;
        cp.ZLEV[1] = 300.0f;
        cp.CURVEL[0] = cp.CURVEL[1] = 0.5f;
        cp.CURDIR[0] = cp.CURDIR[1] = 0.0f;
        divide_line(elements);

        double fd_seconds = 0.0;
        LinedynServices& l = linedyn_services();
        auto fd = l.FD_TVQ;
        l.FD_TVQ = [&fd_seconds, fd](FE_LINE_MODEL& m, float heading, std::span<float> s1, std::span<float> s2,
                                     std::span<float> s3, std::span<float> s4, float dur, int unit, int& status) {
            const auto t0 = std::chrono::steady_clock::now();
            fd(m, heading, s1, s2, s3, s4, dur, unit, status);
            fd_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        };
        double heap_peak = 0.0;
        l.sea_state_pass = [&heap_peak](int, int, const FD_WORK&) { heap_peak = std::max(heap_peak, heap_mb()); };

        const std::array<float, 6> pos{};
        const int nseg = mooring_system().nseg(mooring_system().lichar(1));
        std::vector<float> TFAIR(23), TANCH(21), TSEG(static_cast<std::size_t>(25 * nseg));
        float XMOT = 0, ANGREL = 0, ELEV = 0;
        int status = 0;
        auto one = [&] {
            bool llf = false, newlin = true;
            DYNTEN(1, "MAX", io_units().unit_vector(), 0, 0, true, llf, "FEM", pos, true, newlin, true, 10800.0f,
                   XMOT, ANGREL, ELEV, TFAIR, TANCH, StridedView2<float>(TSEG.data(), 25, nseg), false, status);
        };
        one();  // the transfer-function copy of the line model
        if (status != 0) {
            state.SkipWithError("DYNTEN failed");
            reset_linedyn_services();
            reset_everything();
            return;
        }
        // The line model keeps its arrays between calls: release them so
        // that the measured call allocates what a call of a new line does.
        reset_freadm_work();
        const double heap_before = heap_mb();
        heap_peak = 0.0;
        one();
        const double heap_per_call = heap_peak - heap_before;
        fd_seconds = 0.0;
        double call_seconds = 0.0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            one();
            call_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            benchmark::DoNotOptimize(TFAIR.data());
        }
        if (status != 0) state.SkipWithError("DYNTEN failed");
        const double calls = static_cast<double>(state.iterations());
        state.counters["s_per_element"] = call_seconds / calls / elements;
        state.counters["fd_tvq_share"] = call_seconds > 0.0 ? fd_seconds / call_seconds : 0.0;
        state.counters["heap_per_call_MB"] = heap_per_call;
        state.counters["frequencies"] = GET_WAVESPECTRUM().nfre();
        state.counters["stdev_kN"] = TFAIR[11] / 1000.0f;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    reset_linedyn_services();
    reset_fem_vessel_rao();
    reset_freadm_work();
    reset_everything();
}
BENCHMARK(BM_DyntenFem)->Arg(100)->Arg(300)->Arg(1000)->ArgNames({"elements"})->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
