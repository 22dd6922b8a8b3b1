// ctest-labels: statics_speed
// The total force on the semi-submersible of the force benchmarks (eight
// lines, four allocated thrusters, sea, swell, wind and current) with the
// mean drift force taken from frequency sums formed once per sea state: the
// drift part of FMTOT equals the direct double sum over the stored
// spectrum's frequencies and directions, worked here in double, at random
// positions, headings and velocities; and a drift table or sea state that
// changes between two calls (in place, through its own write routines, or
// reallocated) changes the force accordingly.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "../../benchmarks/semisub_model.hpp"

namespace fmtot_drift_speed_tests {

namespace {

using namespace talvex;
using namespace semisub_bench;

constexpr double kTwoPi = 6.283185307179586;

// The direct sum, in double: per spectrum direction and frequency the drift
// coefficient plus the wave-drift damping coefficients times the relative
// water velocity, interpolated linearly in the wave direction relative to
// the heading and in frequency (the end values outside the coefficient
// frequencies), times the density, by the trapezoidal rule, twice.
std::array<double, 6> direct_drift(const std::array<float, 6>& x, const std::array<float, 6>& v) {
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    const WaveSpectrumView view = GET_WAVESPECTRUM();  // the spectrum of the present sea state
    // (i, j) of the table: frequency i in column 0, direction j in row 0.
    struct {
        const WaveSpectrumView& v;
        int nfre, ndir;
        float at(int i, int j) const { return v(i + 1, j + 1); }
    } s{view, view.nfre(), view.ndir()};
    const CurrentProfile& cp = current_profile();
    const double psi = x[5];
    // Vessel velocity in vessel axes and the relative water velocity.
    const double vx = std::cos(psi) * v[0] + std::sin(psi) * v[1];
    const double vy = -std::sin(psi) * v[0] + std::cos(psi) * v[1];
    const double ur[3] = {cp.current_speed * std::cos(cp.current_direction - psi) - vx,
                          cp.current_speed * std::sin(cp.current_direction - psi) - vy, -double(v[5])};
    const int nfc = h.cwad_fre.extent(1), ndc = h.cwad_dir.extent(1);
    auto coefficient = [&](double om, double beta, int q) {
        int d = 1;
        while (d < ndc - 1 && h.cwad_dir(d + 1) <= beta) ++d;
        const double wd = (beta - h.cwad_dir(d)) / (h.cwad_dir(d + 1) - h.cwad_dir(d));
        om = std::clamp(om, double(h.cwad_fre(1)), double(h.cwad_fre(nfc)));
        int f = 1;
        while (f < nfc - 1 && h.cwad_fre(f + 1) <= om) ++f;
        const double wf = (om - h.cwad_fre(f)) / (h.cwad_fre(f + 1) - h.cwad_fre(f));
        auto at = [&](int ff, int dd) {
            double c = h.cwad(ff, dd, q);
            for (int m = 1; m <= 3; ++m) c += ur[m - 1] * h.wddc(ff, dd, q, m);
            return c;
        };
        auto at_dir = [&](int dd) { return (1 - wf) * at(f, dd) + wf * at(f + 1, dd); };
        return (1 - wd) * at_dir(d) + wd * at_dir(d + 1);
    };
    std::array<double, 6> F{};
    for (int j = 1; j <= s.ndir; ++j) {
        double beta = std::fmod(double(s.at(0, j)) - psi, kTwoPi);
        if (beta < 0) beta += kTwoPi;
        for (int q = 1; q <= 6; ++q) {
            double D = 0;
            for (int i = 1; i < s.nfre; ++i) {
                const double a = s.at(i, 0), b = s.at(i + 1, 0);
                D += 0.5 * (b - a) * (coefficient(a, beta, q) * s.at(i, j) + coefficient(b, beta, q) * s.at(i + 1, j));
            }
            F[static_cast<std::size_t>(q - 1)] += 2 * D;
        }
    }
    return F;
}

class FmtotDrift : public ::testing::Test {
protected:
    ScratchDir dir;
    void SetUp() override { build(); }
    void TearDown() override { reset_everything(); }

    // The sizes of the thrust and mooring terms of the calls since the last
    // clear: FMTOT sums its terms in single precision, so the drift part of
    // two totals is known only to the rounding of those sums.
    static std::array<double, 6>& term_sizes() {
        static std::array<double, 6> sizes{};
        return sizes;
    }
    // The model, with the thrust and mooring hooks recording their terms.
    static void build() {
        build_model(0);
        TotalForceServices& s = total_force_services();
        auto record = [](std::span<const float> f) {
            for (std::size_t q = 0; q < f.size() && q < 6; ++q) term_sizes()[q] += std::fabs(f[q]);
        };
        s.FMTHRU = [thru = s.FMTHRU, record](std::span<const float> x, std::span<const float> v, std::span<float> f,
                                             int unit, int& status) {
            thru(x, v, f, unit, status);
            record(f);
        };
        s.FMMOOR = [moor = s.FMMOOR, record](std::span<const float> x, std::span<float> f, int unit, int& status,
                                             std::span<float> tensions) {
            moor(x, f, unit, status, tensions);
            record(f);
        };
    }

    static std::array<float, 6> fmtot(const std::array<float, 6>& x, const std::array<float, 6>& v) {
        std::array<float, 6> F{};
        int status = 7;
        FMTOT(F, x, v, 6, status);
        EXPECT_EQ(status, 0);
        return F;
    }
    // The drift part of FMTOT: the total less the total without drift
    // coefficients, and the rounding that difference can carry.
    static std::array<double, 6> drift(const std::array<float, 6>& x, const std::array<float, 6>& v,
                                       std::array<double, 6>& rounding) {
        term_sizes().fill(0.0);
        const std::array<float, 6> with = fmtot(x, v);
        VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        h.cwad_status = 0;
        const std::array<float, 6> without = fmtot(x, v);
        h.cwad_status = 1;
        std::array<float, 6> hydro{};
        HYDROSTATIC_FORCE(hydro, x, vessel_data_texts().stif);
        std::array<double, 6> d{};
        for (std::size_t q = 0; q < 6; ++q) {
            d[q] = double(with[q]) - double(without[q]);
            rounding[q] = 8 * 6e-8 *
                          (term_sizes()[q] + 2 * std::fabs(hydro[q]) + std::fabs(with[q]) + std::fabs(without[q]));
        }
        return d;
    }
    // The drift of FMTOT at (x, v) equals the direct sum to 1e-5 of its
    // largest component (and the rounding of the totals); returns those
    // tolerances.
    static std::array<double, 6> expect_direct(const std::array<float, 6>& x, const std::array<float, 6>& v) {
        std::array<double, 6> tolerance{};
        const std::array<double, 6> got = drift(x, v, tolerance);
        const std::array<double, 6> want = direct_drift(x, v);
        double scale = 0;
        for (double w : want) scale = std::max(scale, std::fabs(w));
        EXPECT_GT(scale, 1.0e4);  // a drift force worth checking
        for (std::size_t q = 0; q < 6; ++q) {
            tolerance[q] += 1e-5 * scale;
            EXPECT_NEAR(got[q], want[q], tolerance[q]) << "component " << q;
        }
        return tolerance;
    }
};

TEST_F(FmtotDrift, EqualsTheDirectSumAtRandomPositionsHeadingsAndVelocities) {
    std::mt19937 rng(88);
    std::uniform_real_distribution<float> offset(-8.0f, 8.0f), tilt(-1.0f * DEG, 1.0f * DEG),
        heading(-180.0f * DEG, 180.0f * DEG), speed(-0.5f, 0.5f);
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        const std::array<float, 6> x{offset(rng), offset(rng), 0.1f * offset(rng), tilt(rng), tilt(rng), heading(rng)};
        const std::array<float, 6> v{speed(rng), speed(rng), 0.0f, 0.0f, 0.0f, 0.01f * speed(rng)};
        expect_direct(x, v);
    }
}

// Each change keeps the table sizes; the first call forms the frequency sums
// of the old inputs, the second must see the new ones.
TEST_F(FmtotDrift, ChangesBetweenTwoCallsAreSeen) {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"one drift coefficient in place", [&] { h.cwad(12, 4, 1) += 4.0e4f; }},
        {"one damping coefficient in place", [&] { h.wddc(14, 3, 2, 1) -= 3.0e6f; }},
        {"one coefficient through the table's data", [&] { h.cwad.data()[14 + 30 * 3 + 390 * 1] += 1.0e5f; }},
        {"the coefficient frequencies in place", [&] { h.cwad_fre(8) = 0.59f; }},
        {"the drift table reallocated with one value changed",
         [&] {
             const HydroArray<float> old = h.cwad;
             h.cwad.deallocate();
             h.cwad.allocate({old.extent(1), old.extent(2), old.extent(3)});
             std::copy_n(old.data(), old.size(), h.cwad.data());
             h.cwad(8, 3, 6) += 2.0e6f;
         }},
        {"the vessel data reset and built again with one value changed",
         [&] {
             reset_vessel_hydro_data();
             fixture_vessel();
             h.cwad(10, 2, 2) -= 3.0e4f;
         }},
        {"one stored spectral density",
         [&] {
             const WaveSpectrumView s = GET_WAVESPECTRUM();
             SpectrumTable t(s.rows, s.cols);
             for (int i = 1; i <= s.rows; ++i)
                 for (int j = 1; j <= s.cols; ++j) t(i, j) = s(i, j);
             t(60, 4) *= 20.0f;
             SET_WAVESPECTRUM(t);
         }},
        {"the sea state", [] {
             const EnvParameters p{7.5f, 12.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f};
             SET_ENVIRONMENT(SPECTRUM_JONSWAP, &p, 2, 70.0f * DEG, 2.0f, 14.0f, 1.0f, 100.0f * DEG);
         }},
        {"the spectrum store reset and the sea state set again", [] {
             reset_wave_spectrum();
             reset_env_state();
             const EnvParameters p{5.0f, 10.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f};
             SET_ENVIRONMENT(SPECTRUM_JONSWAP, &p, 2, 40.0f * DEG, 2.0f, 14.0f, 1.0f, 100.0f * DEG);
         }},
    };
    const std::array<float, 6> x{2.0f, -3.0f, 0.1f, 0.2f * DEG, -0.1f * DEG, 25.0f * DEG};
    const std::array<float, 6> v{0.2f, -0.1f, 0.0f, 0.0f, 0.0f, 0.002f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        const std::array<double, 6> tolerance = expect_direct(x, v);
        const std::array<double, 6> before = direct_drift(x, v);
        c.change();
        const std::array<double, 6> after = direct_drift(x, v);
        double moved = 0;  // in tolerances
        for (std::size_t q = 0; q < 6; ++q) moved = std::max(moved, std::fabs(after[q] - before[q]) / tolerance[q]);
        ASSERT_GT(moved, 50.0) << "the change hardly moves the drift force";
        expect_direct(x, v);
    }
}

}  // namespace

}  // namespace fmtot_drift_speed_tests
