// A one-line mooring for the dynamic line tension: a characteristic of one
// level tabulated from a tension law T(X), the anchor column and the
// friction reserve from a law of the anchor tension less the free friction
// (the anchor column where it is positive, the reserve where it is
// negative), and doubles of the motion statistics,
// the simplified dynamic model and the segment safety factors that return
// chosen values and statuses.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "loads/wave_spectrum_store.hpp"
#include "model/env_state.hpp"
#include "model/mooring_system.hpp"
#include "model/vessel_hydro_data.hpp"
#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "tension/dynten.hpp"
#include "tension/tension_services.hpp"

namespace dyntest {

using namespace talvex;

struct Stats {
    float sigma = 0, signif = 0, extreme = 0, tz = 0;
};

class Dynten : public ::testing::Test {
public:
    int line = 1;
    int nseg = 2;

    void SetUp() override { build(); }
    void TearDown() override { reset(); }
    static void reset() {
        reset_model_store();
        reset_tension_services();
        reset_vessel_hydro_data();
        reset_current_profile();
        reset_wave_spectrum();
        reset_env_state();
        ERRFLAG_CLEAR();
    }

    // The characteristic of line `line`: npts distances from x0 every dx,
    // tension law t; the anchor tension less the free friction of the
    // grounded line `net` (0.8 t by default): the anchor column max(0, net),
    // the friction reserve max(0, -net).
    void build(
        std::function<double(double)> t = [](double x) { return 1e6 + 5e4 * (x - 1000.0); },
        double x0 = 900.0, double dx = 20.0, int npts = 11, std::function<double(double)> net = nullptr) {
        if (!net) net = [t](double x) { return 0.8 * t(x); };
        reset();
        // A numerical sea of three frequencies from one direction.
        SpectrumTable sea(4, 2);
        for (int i = 2; i <= 4; ++i) {
            sea(i, 1) = 0.4f + 0.1f * static_cast<float>(i);
            sea(i, 2) = 1.0f;
        }
        SET_WAVESPECTRUM(sea);
        vessel_hydro_data().cwad_status = 1;
        MOORING_SYSTEM& m = mooring_system();
        mooring_sizes()(MS_NLIN) = line;
        for (int l = 1; l <= line; ++l) m.line_list(l) = l;
        m.lichar(line) = 1;
        m.linpty(1) = 2;
        m.npocha(1) = npts;
        m.nvl(1) = 1;
        m.nseg(1) = nseg;
        m.ifseg(1) = 1;
        m.nelsum(1) = 2 * nseg;
        for (int s = 1; s <= nseg; ++s) m.nel(s) = 2;
        m.x1ganc(line) = 1000.0f;  // fairlead at the origin: X = 1000 m
        m.x3ganc(1) = 200.0f;
        LINE_VIEWS& v = line_views();
        for (int i = 1; i <= npts; ++i) {
            const double x = x0 + dx * (i - 1);
            (*v.xllc)(i, 1, line) = static_cast<float>(x);
            (*v.tenslc)(i, 1, line) = static_cast<float>(t(x));
            (*v.txlc)(i, 1, line) = static_cast<float>(t(x));
            (*v.tenalc)(i, 1, line) = static_cast<float>(std::max(0.0, net(x)));
            m.char_aux(i, 1, line) = static_cast<float>(std::max(0.0, -net(x)));
        }
        install();
    }

    // Doubles: LF and WF statistics, the simplified dynamic model, SAFFAC.
    Stats lf, wf, tangential, dyn;
    bool lf_stable = true;
    int lf_status = 0, wf_status = 0, dyn_status = 0, saffac_status = 0, saffac_fail_at = 0;
    int lf_calls = 0, wf_calls = 0, dyn_calls = 0, saffac_calls = 0;
    std::vector<float> wf_elevations;
    std::vector<std::array<float, 3>> saffac_args;  // flag, T1, T2
    // R1 of segment s = t1 * share[s], R3 = correction, R4 = factor
    std::vector<float> share{1.0f, 0.9f}, seg_corr{0.0f, 0.0f}, factor{5.0f, 4.0f};
    void install() {
        TensionServices& s = tension_services();
        s.LFSTAT = [this](std::span<const int, UNIT_VECTOR_LENGTH>, int NDOF, bool& NEWLIN, bool, float,
                          std::span<const float>, const float*, std::span<const float>, std::span<float> SIGMA,
                          std::span<float> SIGNIF, std::span<float> XMAX, std::span<float> TZERO, std::span<float>,
                          std::span<float>, bool& STABLE, int& ISTAT) {
            ++lf_calls;
            EXPECT_EQ(NDOF, 1);
            NEWLIN = false;
            SIGMA[0] = lf.sigma;
            SIGNIF[0] = lf.signif;
            XMAX[0] = lf.extreme;
            TZERO[0] = lf.tz;
            STABLE = lf_stable;
            ISTAT = lf_status;
        };
        s.WFSTAT = [this](std::span<const int>, int NDOF, int power, float, const HydroArray<std::complex<float>>&,
                          StridedView<const float>, StridedView<const float>, StridedView2<const float>,
                          StridedView<const float>, StridedView<const float>, float, const std::array<float, 3>&,
                          float, float elevation, float* sdev, float* significant, float* extreme, float* tz,
                          float*, StridedView2<float> RESP, int& status) {
            for (std::ptrdiff_t i = 1; i <= RESP.extent1; ++i) RESP(i, 1) = 1.0f;
            EXPECT_EQ(NDOF, 1);
            EXPECT_EQ(power, 0);
            const Stats& x = wf_calls == 0 ? wf : tangential;
            ++wf_calls;
            wf_elevations.push_back(elevation);
            *sdev = x.sigma;
            *significant = x.signif;
            *extreme = x.extreme;
            *tz = x.tz;
            status = wf_status;
        };
        s.SIMPLEDYN = [this](int, std::span<const int, UNIT_VECTOR_LENGTH>, int, int, int, float, float, float,
                             float, float, float, int, const float*, const float*, const int*, const float*, int,
                             int, int, int, float, float, float, float& SIGT, float& SIGNIF, float& EXTREME,
                             float& TZT, float&, float&, float&, float&, int& status) {
            ++dyn_calls;
            SIGT = dyn.sigma;
            SIGNIF = dyn.signif;
            EXTREME = dyn.extreme;
            TZT = dyn.tz;
            status = dyn_status;
        };
        s.SAFFAC = [this](int, int, std::string_view, int IFLAG, float T1, float T2, std::span<const float>, int,
                          const float*, const float*, const float*, float*, float*, float*, float* R1, float* R2,
                          float* R3, float* R4, int& status) {
            ++saffac_calls;
            saffac_args.push_back({float(IFLAG), T1, T2});
            for (int k = 0; k < nseg; ++k) {
                const std::size_t u = static_cast<std::size_t>(k);
                R1[k] = T1 * share[u];
                R2[k] = (IFLAG == 1 ? T2 : T1) * share[u];
                R3[k] = seg_corr[u];
                R4[k] = factor[u];
            }
            status = saffac_calls == saffac_fail_at ? -1 : saffac_status;
        };
    }

    // One call and its results.
    std::array<float, 6> pos{};
    std::vector<float> TFAIR = std::vector<float>(23, -7.0f), TANCH = std::vector<float>(21, -7.0f);
    std::vector<float> TSEG = std::vector<float>(25 * 2, -7.0f);
    float XMOT = -1, ANGREL = -1, ELEV = -5;
    int ISTAT = 9;
    bool newlin = true;
    float fair(int k) const { return TFAIR[static_cast<std::size_t>(k - 1)]; }
    float anch(int k) const { return TANCH[static_cast<std::size_t>(k - 1)]; }
    float seg(int k, int s) const { return TSEG[static_cast<std::size_t>(25 * (s - 1) + k - 1)]; }

    void call(const char* mode, const char* method, bool lwf, bool llf, bool lseg = false, bool lcomb = false) {
        bool LLF = llf;
        wf_calls = 0;
        wf_elevations.clear();
        std::array<int, UNIT_VECTOR_LENGTH> units{};
        units.fill(io_units().error_unit());
        DYNTEN(line, mode, units, 0, 0, lwf, LLF, method, pos, false, newlin, lseg, 10800.0f, XMOT, ANGREL, ELEV,
               TFAIR, TANCH, StridedView2<float>(TSEG.data(), 25, 2), lcomb, ISTAT);
        llf_out = LLF;
    }
    bool llf_out = true;
};

}  // namespace dyntest
