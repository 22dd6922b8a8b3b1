// Cost of the dynamic line tension per line on spreads of copies of the
// semi-submersible's line 1 (semisub_model.hpp with the fixture mass and
// unit surge, sway and heave transfer functions), in its JONSWAP sea:
//
//  - BM_Dynten/<lines>/<method>/<segments>: DYNTEN over every line of a
//    spread of 12 or 100 copies (evenly turned about the vessel origin);
//    method 0 "QS ", 1 "QEL"; segments 1 with the per-segment results.
//    The LF model is built once, outside the timed loop.  Counter
//    per_line: the time of one line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <complex>

#include "motions/lf_motion_stats.hpp"
#include "semisub_model.hpp"
#include "statics/characteristic_tables.hpp"
#include "tension/dynten.hpp"

namespace {

using namespace talvex;
using namespace semisub_bench;

// Unit surge, sway and heave transfer functions on 30 frequencies.
void unit_transfer_functions() {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    std::vector<float> fre;
    for (int k = 0; k < 30; ++k) fre.push_back(0.2f + 0.05f * static_cast<float>(k));
    const std::vector<float> dir = directions();
    fill_list(h.wfm_fre, fre);
    fill_list(h.wfm_dir, dir);
    const int nf = static_cast<int>(fre.size()), nd = static_cast<int>(dir.size());
    h.wfm.allocate({nf, nd, 6});
    for (int f = 1; f <= nf; ++f)
        for (int d = 1; d <= nd; ++d)
            for (int c = 1; c <= 6; ++c) h.wfm(f, d, c) = c <= 3 ? std::complex<float>(1.0f, 0.0f) : 0.0f;
    h.wfm_status = 2;
}

// n copies of line 1, turned about the vessel origin by 2 pi k / n.
void spread_of_copies(int n) {
    MOORING_SYSTEM& m = mooring_system();
    const float f1 = m.tpx1(1), f2 = m.tpx2(1), a1 = m.x1ganc(1), a2 = m.x2ganc(1);
    const float base = std::atan2(f2, f1);
    for (int l = 1; l <= n; ++l) {
        const float t = 2.0f * PI * static_cast<float>(l - 1) / static_cast<float>(n) - base;
        const float c = std::cos(t), s = std::sin(t);
        if (l > 1) {
            m.lichar(l) = m.lichar(1);
            m.xwinch(l) = m.xwinch(1);
            copy_characteristic(l, 1);
        }
        m.line_list(l) = l;
        m.tpx1(l) = c * f1 - s * f2;
        m.tpx2(l) = s * f1 + c * f2;
        m.x1ganc(l) = c * a1 - s * a2;
        m.x2ganc(l) = s * a1 + c * a2;
    }
    mooring_sizes()(MS_NLIN) = n;
}

void BM_Dynten(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const char* method = state.range(1) == 0 ? "QS " : "QEL";
    const bool lseg = state.range(2) != 0;
    try {
        ScratchDir dir;
        build_model(0);
        fixture_mass(6);
        unit_transfer_functions();
        const EnvParameters p{4.0f, 10.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f};
        SET_ENVIRONMENT(SPECTRUM_JONSWAP, &p, 0, 0.0f, 0.0f);
        spread_of_copies(lines);
        const std::array<float, 6> pos{};
        const int nseg = mooring_system().nseg(mooring_system().lichar(1));
        std::vector<float> TFAIR(23), TANCH(21), TSEG(static_cast<std::size_t>(25 * std::max(nseg, 1)));
        float XMOT = 0, ANGREL = 0, ELEV = 0;
        int status = 0;
        auto one = [&](int il, bool& newlin) {
            bool llf = true;
            DYNTEN(il, "MAX", io_units().unit_vector(), 0, 0, true, llf, method, pos, true, newlin, lseg, 10800.0f,
                   XMOT, ANGREL, ELEV, TFAIR, TANCH, StridedView2<float>(TSEG.data(), 25, std::max(nseg, 1)), false,
                   status);
        };
        bool newlin = true;
        one(1, newlin);  // builds the LF model and the spectrum
        if (status != 0) {
            state.SkipWithError("DYNTEN failed");
            return;
        }
        for (auto _ : state) {
            for (int il = 1; il <= lines; ++il) one(il, newlin);
            benchmark::DoNotOptimize(TFAIR.data());
        }
        if (status != 0) state.SkipWithError("DYNTEN failed");
        state.counters["per_line"] = benchmark::Counter(static_cast<double>(state.iterations()) * lines,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["fairlead_kN"] = TFAIR[20] / 1000.0f;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    reset_lf_stored_model();
    reset_everything();
}
BENCHMARK(BM_Dynten)
    ->ArgsProduct({{12, 100}, {0, 1}, {0, 1}})
    ->ArgNames({"lines", "qel", "lseg"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
