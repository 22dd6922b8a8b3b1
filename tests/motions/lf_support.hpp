// Fixtures shared by the LF chain and motion command tests: the
// four-frequency sea stored through the wave-spectrum store, the drift table
// on (0.1, 0.6) rad/s x (0, 2 pi), and a clean state of everything the LF
// chain reads.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <complex>

#include "../loads/envforce_fixture.hpp"
#include "lf_fixture.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "motions/lf_extremes.hpp"
#include "motions/lf_motion_stats.hpp"
#include "motions/lf_stochastic.hpp"
#include "motions/motion_services.hpp"
#include "motions/spec_force.hpp"
#include "services/stats_settings.hpp"
#include "support/captured.hpp"
#include "support/dialogue_harness.hpp"

namespace lftest {

using namespace talvex;

constexpr float PI = 3.1415927f;

// Result lines of the commands: 9 blanks, a label, a value.
inline const std::string P9(9, ' ');
inline std::string line(const std::string& label, const std::string& value) { return P9 + label + value; }
inline const std::vector<float> kSeaFreq{0.2f, 0.3f, 0.4f, 0.5f};
inline const std::vector<float> kSeaS{1.0f, 2.0f, 2.0f, 1.0f};

// A sea of the given frequencies and directions; column j holds
// scale[j] times the density list.
inline void set_sea(const std::vector<float>& freq, const std::vector<float>& dirs, const std::vector<float>& S,
                    const std::vector<float>& scale) {
    const int nf = static_cast<int>(freq.size()), nd = static_cast<int>(dirs.size());
    SpectrumTable t(nf + 1, nd + 1);
    for (int i = 1; i <= nf; ++i) t(i + 1, 1) = freq[static_cast<std::size_t>(i - 1)];
    for (int j = 1; j <= nd; ++j) {
        t(1, j + 1) = dirs[static_cast<std::size_t>(j - 1)];
        for (int i = 1; i <= nf; ++i)
            t(i + 1, j + 1) = scale[static_cast<std::size_t>(j - 1)] * S[static_cast<std::size_t>(i - 1)];
    }
    SET_WAVESPECTRUM(t);
}

// The four-frequency sea, one direction 0.
inline void set_fixture_sea() { set_sea(kSeaFreq, {0.0f}, kSeaS, {1.0f}); }

// Drift coefficients on (0.1, 0.6) x (0, 2 pi): component q at frequency
// index f is value(f, q).
inline void fill_fixture_drift(int n, const std::function<float(int, int)>& value) {
    envtest::fill_drift({0.1f, 0.6f}, {0.0f, 2.0f * PI}, n, [&](int f, int, int q) { return value(f, q); });
}

// The fixture sea, constant transfer functions (pitch 0.1 rad/m, heave
// 1 m/m) and precalculation state 2.
inline void set_wf_fixture() {
    set_fixture_sea();
    envtest::fill_wfm({0.1f, 1.0f}, {0.0f, 2.0f * PI}, [](int, int, int c) {
        return c == 5 ? std::complex<float>(0.1f, 0.0f) : c == 3 ? std::complex<float>(1.0f, 0.0f)
                                                                 : std::complex<float>(0.0f, 0.0f);
    });
    PRECAL_STATE() = 2;
}

// 6 degrees of freedom: pitch drift 1e5 N m/m^2, the mass and a decoupled
// linear force model (pitch: I 1e10 kg m^2, k 2.5e7 N m/rad, c 5e7 N m s/rad).
inline void set_lf_fixture() {
    set_fixture_sea();
    vessel_hydro_data().DOF6 = -1;
    fill_fixture_drift(6, [](int, int q) { return q == 5 ? 1.0e5f : 0.0f; });
    envtest::fill_mass({1e7, 1e7, 1e7, 5e9, 1e10, 1e10});
    install_linear(std::vector<float>(6, 0.0f), diagonal({2.5e4, 2.5e4, 1e6, 1e8, 2.5e7, 2.5e7}),
                   diagonal({5e4, 5e4, 1e6, 1e8, 5e7, 5e7}));
}

// 3 degrees of freedom: surge drift 1000 N/m^2 and the decoupled linear
// model of surge (w0 0.05 rad/s, zeta 0.05 with b11 5e4), sway and yaw.
inline void set_lf_surge_fixture(int* calls = nullptr, double b11 = 5e4) {
    set_fixture_sea();
    fill_fixture_drift(3, [](int, int q) { return q == 1 ? 1000.0f : 0.0f; });
    envtest::fill_mass({1e7, 1e7, 1e10});
    install_linear({0, 0, 0}, diagonal({2.5e4, 2.5e4, 2.5e7}), diagonal({b11, 2e5, 2e8}), calls);
}

// The non-Rayleigh extremes of P components of an LF model (members M, B,
// K, ev, evec, gam, SD, SW and freq) at the origin over 3 hours: six values
// per output (-1 where not written), the status and what was said.
struct Extremes {
    std::vector<float> xmax, respbw, peakfr;
    int status = 99;
    std::string text;
};

template <class Model>
Extremes extcts(const Model& m, int P, std::vector<float> sigma, float driftdir = 0.0f,
                std::array<float, 2> angles = {0, 0}) {
    Extremes e;
    e.xmax.assign(6, -1.0f);
    e.respbw.assign(6, -1.0f);
    e.peakfr.assign(6, -1.0f);
    sigma.resize(6, 0.0f);
    const std::array<float, 3> point{0, 0, 0};
    const std::array<float, 3> pos{0, 0, 0};
    e.text = e2e::captured([&](int unit) {
        EXTCTS(unit, P, m.M, m.B, m.K, m.ev, m.evec, m.gam, m.SD, m.SW, m.freq, point.data(), angles, sigma, 10800.0f,
               driftdir, pos, e.xmax, e.respbw, e.peakfr, e.status);
    });
    return e;
}

inline void reset_lf_state() {
    envtest::reset_all();
    reset_wave_spectrum();
    reset_lf_kept_pair();
    reset_motions_services();
    reset_spec_force_point();
    reset_io_units();
    ERRFLAG_CLEAR();
}

// Line mode with the LF state and the stored LF model clean before and
// after each test.
class LfLineMode : public dlgtest::LineMode {
protected:
    void SetUp() override {
        LineMode::SetUp();
        reset_lf_state();
        reset_lf_stored_model();
    }
    void TearDown() override {
        reset_lf_state();
        reset_lf_stored_model();
        LineMode::TearDown();
    }
};

}  // namespace lftest
