// Fixture of the environment tests: the dialogue in line mode in a scratch
// directory (answers from TALVEX.INP, transcript in TALVEX.LIS), the
// report file open on unit 20, and every environment block back at its
// start values.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "support/dialogue_harness.hpp"
#include "services/io_units.hpp"
#include "services/lts.hpp"
#include "menus/env_dialogue.hpp"
#include "menus/env_file_reader.hpp"
#include "model/env_print.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "model/env_state.hpp"
#include "model/wind_params.hpp"

namespace envtest {

using namespace talvex;

// Recomputations of the spectrum that stored_spectrum() itself caused (the
// first read after a numerical spectrum was stored recomputes once, which
// leaves the table as it was stored).
inline int& spectrum_reads() {
    static int n = 0;
    return n;
}

// The numerical spectrum in the store, as the table that was handed to it.
inline SpectrumTable stored_spectrum() {
    int before = 0, after = 0;
    GET_WAVESPECTRUM_CHANGE_COUNT(before);
    const WaveSpectrumView w = GET_WAVESPECTRUM();
    GET_WAVESPECTRUM_CHANGE_COUNT(after);
    spectrum_reads() += after - before;
    SpectrumTable t(w.rows, w.cols);
    for (int i = 1; i <= w.rows; ++i)
        for (int j = 1; j <= w.cols; ++j) t(i, j) = w(i, j);
    return t;
}
// How often the store took a spectrum.
inline int stored_spectrum_count() {
    int count = 0;
    GET_WAVESPECTRUM_CHANGE_COUNT(count);
    return count - spectrum_reads();
}

inline constexpr double kPi = 3.14159265358979323846;

inline void reset_environment() {
    reset_env_state();
    reset_gamjon();
    reset_wind_params();
    reset_current_profile();
    reset_env_dialogue();
    reset_reaenv();
    reset_wave_spectrum();
    spectrum_reads() = 0;
    reset_io_units();
    reset_lts();
}

class EnvDialogue : public dlgtest::LineMode {
protected:
    void SetUp() override {
        LineMode::SetUp();
        reset_environment();
    }
    void TearDown() override {
        reset_environment();
        LineMode::TearDown();
    }
    int enviro(int& unchanged) {
        int status = 0;
        ENVIRO(unchanged, {0, 0, 0, 0}, status);
        return status;
    }
    int enviro() {
        int u = 1;
        return enviro(u);
    }
};

// A directional JONSWAP sea: Hs 4, Tp 8, gamma exp(1.15), cos^2
// spreading over directions in steps of dtheta.  Density per rad/s and rad
// at w (rad/s) and relative direction th, in double precision.
inline double jonswap_density(double w, double hs, double tp, double gamma, double alpha) {
    const double g = 9.81, wp = 2 * kPi / tp;
    (void)hs;
    const double sigma = w <= wp ? 0.07 : 0.09;
    const double r = std::exp(-(w - wp) * (w - wp) / (2 * sigma * sigma * wp * wp));
    return alpha * g * g / std::pow(w, 5) * std::exp(-1.25 * std::pow(wp / w, 4)) *
           std::pow(gamma, r);
}

}  // namespace envtest
