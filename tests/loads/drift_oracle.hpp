// The drift-force oracle of the WAFOR tests: a directional sea on 200
// frequencies and 12 directions, drift and wave-drift damping coefficients
// on 30 frequencies and 13 directions, and the direct double sum over the
// spectrum's frequencies and directions, worked in double precision.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "envforce_fixture.hpp"
#include "loads/envforce_drift.hpp"

namespace envtest {

constexpr double kPi = 3.14159265358979323846;

struct Sea {
    std::vector<float> w, dirs;
    SpectrumFixture s;
    static std::vector<float> freqs() {
        std::vector<float> w;
        for (int i = 0; i < 200; ++i) w.push_back(0.25f + 1.35f * float(i) / 199.0f);
        return w;
    }
    static std::vector<float> directions() {
        std::vector<float> d;
        for (int j = 0; j < 12; ++j) d.push_back(float(-1.0 + 2.0 * j / 11.0));  // -57 to +57 degrees
        return d;
    }
    // A directional JONSWAP-like sea with swell from 3.0 rad.
    explicit Sea(double scale = 1.0)
        : w(freqs()), dirs(directions()), s(w, dirs, [&](int i, int j) {
              const double om = w[static_cast<std::size_t>(i - 1)],
                           th = dirs[static_cast<std::size_t>(j - 1)];
              const double sea = 5.0 * std::pow(om, -5) * std::exp(-1.25 * std::pow(om / 0.6, -4)) *
                                 std::pow(std::cos(th / 2), 2);
              const double swell = 0.4 * std::exp(-std::pow((om - 0.4) / 0.05, 2)) * (j == 3 ? 1.0 : 0.0);
              return float(scale * (sea + swell));
          }) {}
};

// Drift coefficients on 30 frequencies and 13 directions (0 to 360
// degrees), six components, and wave-drift damping coefficients on the
// same grid.
inline void coefficients() {
    std::vector<float> fre, dir;
    for (int k = 0; k < 30; ++k) fre.push_back(0.2f + 0.05f * float(k));
    for (int k = 0; k <= 12; ++k) dir.push_back(float(k * kPi / 6.0));
    fill_drift(fre, dir, 6, [&](int f, int d, int q) {
        const double om = fre[static_cast<std::size_t>(f - 1)], b = dir[static_cast<std::size_t>(d - 1)];
        return float(1.0e4 * om * om / (1 + om * om) * (std::cos(q * b) + 0.3 * q) + 50.0 * d);
    });
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    h.wddc.allocate({30, 13, 6, 3});
    for (int f = 1; f <= 30; ++f)
        for (int d = 1; d <= 13; ++d)
            for (int q = 1; q <= 6; ++q)
                for (int m = 1; m <= 3; ++m)
                    h.wddc(f, d, q, m) = float(1.0e3 * (q + m) * std::sin(0.3 * f + d));
    h.wddc_status = 1;
}

// The direct sum, in double: per spectrum direction and frequency the
// coefficient interpolated in relative direction and frequency (with the
// damping term of the relative water velocity), times the density, by the
// trapezoidal rule, twice; then the current interaction.
inline std::array<double, 6> direct(const Sea& sea, double psi, const float V[6], double Uc, double betac,
                                    const std::array<float, 2>& rates) {
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    const double ur[3] = {Uc * std::cos(betac - psi) - V[0], Uc * std::sin(betac - psi) - V[1], -V[5]};
    auto coef = [&](double om, double beta, int q) {
        const double step = kPi / 6.0;
        const int d = std::min(int(beta / step), 11) + 1;
        const double wd = 1.0 - (beta - (d - 1) * step) / step;
        const int f = std::min(std::max(int((om - 0.2) / 0.05), 0), 28) + 1;
        const double wf = (om - (0.2 + 0.05 * (f - 1))) / 0.05;
        auto at_dir = [&](int dd) {
            auto one = [&](int ff) {
                double c = h.cwad(ff, dd, q);
                for (int m = 0; m < 3; ++m) c += ur[m] * h.wddc(ff, dd, q, m + 1);
                return c;
            };
            return (1 - wf) * one(f) + wf * one(f + 1);
        };
        return wd * at_dir(d) + (1 - wd) * at_dir(d + 1);
    };
    std::array<double, 6> F{};
    for (int j = 1; j <= 12; ++j) {
        double beta = std::fmod(sea.dirs[static_cast<std::size_t>(j - 1)] - psi, 2 * kPi);
        if (beta < 0) beta += 2 * kPi;
        for (int q = 1; q <= 6; ++q) {
            double D = 0;
            for (int i = 1; i < 200; ++i) {
                const double a = sea.w[static_cast<std::size_t>(i - 1)],
                             b = sea.w[static_cast<std::size_t>(i)];
                const double sa = sea.s.dens()(i, j), sb = sea.s.dens()(i + 1, j);
                D += 0.5 * (b - a) * (coef(a, beta, q) * sa + coef(b, beta, q) * sb);
            }
            D *= 2;
            if (q <= 2)
                D *= 1 + rates[static_cast<std::size_t>(q - 1)] * (ur[q - 1] * D >= 0 ? 1 : -1) *
                             std::fabs(ur[q - 1]);
            F[static_cast<std::size_t>(q - 1)] += D;
        }
    }
    return F;
}

// WAFOR with damping and the current interaction, and its check against
// the direct sum.
class DriftOracleTest : public EnvForceTest {
protected:
    std::array<float, 2> rates{0.05f, 0.08f};
    std::array<float, 6> run(const Sea& sea, float psi, const float V[6], float Uc, float betac) {
        std::array<float, 6> f{};
        int status = 7;
        const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        WAFOR(f, std::span<const float>(V, 6), psi, Uc, betac, sea.s.freq(), sea.s.dirs(), sea.s.dens(),
              h.cwad_dir, h.cwad_fre, h.cwad, h.wddc, 1, rates, 1, 6, status);
        EXPECT_EQ(status, 0);
        return f;
    }
    void expect_direct(const Sea& sea, float psi, const float V[6], float Uc, float betac) {
        const std::array<float, 6> f = run(sea, psi, V, Uc, betac);
        const std::array<double, 6> d = direct(sea, psi, V, Uc, betac, rates);
        double scale = 0;
        for (double x : d) scale = std::max(scale, std::fabs(x));
        for (int q = 0; q < 6; ++q)
            EXPECT_NEAR(f[static_cast<std::size_t>(q)], d[static_cast<std::size_t>(q)], 1e-5 * scale) << q;
    }
};

}  // namespace envtest
