// Shared helpers of the wave spectrum tests: a SPEC call with its own
// table, and the closed forms of the spectra.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "loads/spectrum_sea.hpp"

namespace spectra_test {

constexpr double PI = 3.14159265358979323846;

// The arguments of one SPEC call, JONSWAP defaults, no swell.
struct Sea {
    int wave = 1, swell = 0, type = 3, ncos = 0;
    float theta0 = 0.0f;
    talvex::EnvParameters p{0.0f, 5.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f};
    float hss = 0.0f, tps = 10.0f, dts = 1.0f, swell_dir = 0.0f;
    int maxfre = 500, maxdir = 72;
    int nfre = -7, ndir = -7;
    std::vector<float> S;
    int print = 0, err_unit = 6, report_unit = 6, status = 0;

    Sea() : S(501 * 73, 0.0f) {}
    void run() {
        talvex::SPEC(wave, swell, type, theta0, ncos, p, hss, tps, dts, swell_dir, maxfre, maxdir,
                     nfre, ndir, S, print, err_unit, report_unit, status);
    }
    float& operator()(int i, int j) { return S[static_cast<std::size_t>(i + j * (maxfre + 1))]; }
    // Trapezoidal integral of column j (or of the row sums, j = -1) over
    // the rows 1..nfre, in double.
    double trapezoid(int j) {
        auto value = [&](int i) {
            if (j >= 0) return static_cast<double>((*this)(i, j));
            double s = 0.0;
            for (int k = 1; k <= ndir; ++k) s += (*this)(i, k);
            return s;
        };
        double sum = 0.0;
        for (int i = 1; i < nfre; ++i)
            sum += 0.5 * (value(i) + value(i + 1)) * ((*this)(i + 1, 0) - (*this)(i, 0));
        return sum;
    }
};

// Independent double evaluations of the closed forms.
inline double pm_closed(double hs, double tz, double w) {
    const double tz4 = std::pow(tz, 4);
    return 4.0 * std::pow(PI, 3) * hs * hs / (tz4 * std::pow(w, 5)) *
           std::exp(-16.0 * std::pow(PI, 3) / (tz4 * std::pow(w, 4)));
}

inline double jonswap_closed(double hs, double tp, double gamma, double w) {
    const double wp = 2.0 * PI / tp;
    const double alpha = std::pow(hs * wp * wp / 39.24, 2) / (0.065 * std::pow(gamma, 0.803) + 0.135);
    const double s = w <= wp ? 0.07 : 0.09;
    return alpha * 9.81 * 9.81 / std::pow(w, 5) *
           std::exp(std::log(gamma) * std::exp(-std::pow(w - wp, 2) / (2 * s * s * wp * wp)) -
                    1.25 * std::pow(wp / w, 4));
}

}  // namespace spectra_test
