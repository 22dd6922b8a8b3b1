// ctest-labels: lf_chain
// The LF chain: slow-drift force spectra against hand sums of the
// four-frequency sea, the wind-gust spectra, the stochastic linearisation
// with a linear force model against SDOF band integrals, the covariance
// transfer to a point against rigid-body round trips, and the specific
// force command in line mode against closed-form statistics.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "lf_fixture.hpp"
#include "lf_support.hpp"
#include "loads/wind_spectrum.hpp"
#include "motions/lf_modal.hpp"
#include "motions/lf_spectra.hpp"
#include "motions/lf_stochastic.hpp"
#include "motions/spec_force.hpp"
#include "services/stats_settings.hpp"
#include "services/tvqerr.hpp"
#include "support/captured.hpp"
#include "support/dialogue_harness.hpp"

namespace lf_chain_tests {

namespace {

using namespace talvex;
using namespace lftest;
using cf = std::complex<float>;

// reset_lf_state runs before and after each test so the fixture sea, the coefficients and the kept
// linearisation pair of one test do not carry into the next.
class LfChain : public ::testing::Test {
protected:
    void SetUp() override { reset_lf_state(); }
    void TearDown() override { reset_lf_state(); }
};

// Outputs of one WAVFOR call: the difference frequencies mu, the nLF by n by n force spectra SF,
// the status and the captured messages.
struct Spectra {
    std::vector<float> mu;
    HydroArray<float> SF;
    int status = 0;
    std::string text;
};

Spectra wavfor(int nLF, float psi = 0.0f, int n = 3) {
    Spectra r;
    // mu starts at -1 so any frequency that WAVFOR leaves unwritten fails the spacing check.
    r.mu.assign(static_cast<std::size_t>(nLF), -1.0f);
    r.SF.allocate({nLF, n, n});
    // captured hands WAVFOR a unit whose output becomes r.text.
    r.text = e2e::captured([&](int unit) { WAVFOR(psi, r.mu, r.SF, unit, r.status); });
    return r;
}

// Every entry but SF(k, 1, 1) is zero.
void expect_surge_only(const HydroArray<float>& SF) {
    // The loops visit every frequency and component pair and skip only (1, 1).
    for (int k = 1; k <= SF.extent(1); ++k)
        for (int a = 1; a <= SF.extent(2); ++a)
            for (int b = 1; b <= SF.extent(3); ++b)
                if (a != 1 || b != 1) {
                    EXPECT_EQ(SF(k, a, b), 0.0f) << k << a << b;
                }
}

// ---- slow-drift spectra ------------------------------------------------------

TEST_F(LfChain, SlowDriftSpectraAgainstHandSums) {
    struct Case {
        const char* what;
        float low, high;  // surge coefficient at 0.1 and 0.6 rad/s
        int nLF;
        std::vector<double> sf11;
    };
    // Constant 1000: 0.8 * 1e6 * (0.5 + 4 + 4 + 0.5) and (1 + 4 + 1).
    // 1e4 omega at omega_i + mu/2: 0.8 (2e6 + 3.6e7 + 6.4e7 + 1.25e7) and
    // 0.8 (6.25e6 + 4.9e7 + 2.025e7).
    const std::vector<Case> cases{{"constant", 1000.0f, 1000.0f, 2, {7.2e6, 4.8e6}},
                                  {"linear in frequency", 1000.0f, 6000.0f, 2, {9.16e7, 6.04e7}},
                                  {"mean only", 1000.0f, 1000.0f, 1, {7.2e6}}};
    // Each case rebuilds the fixture sea and sets only the surge drift coefficient: low at
    // frequency 1, high at the others, and zero for the other components.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_lf_state();
        set_fixture_sea();
        fill_fixture_drift(3, [&](int f, int q) { return q == 1 ? (f == 1 ? c.low : c.high) : 0.0f; });
        const Spectra r = wavfor(c.nLF);
        ASSERT_EQ(r.status, 0) << r.text;
        for (int k = 1; k <= c.nLF; ++k) {
            // The difference frequencies run 0, 0.1, ... rad/s; with nLF 1 only the mean term at 0
            // is formed, 7.2e6 as in the constant case.
            EXPECT_NEAR(r.mu[static_cast<std::size_t>(k - 1)], 0.1 * (k - 1), 1e-6);
            // The tolerance is taken from the mean term, which is the largest value in each case.
            EXPECT_NEAR(r.SF(k, 1, 1), c.sf11[static_cast<std::size_t>(k - 1)], 1e-5 * c.sf11[0]);
        }
        expect_surge_only(r.SF);
    }
}

TEST_F(LfChain, EachDirectionIsWeightedByTheInverseOfItsVarianceShare) {
    // Column 1 S at 0 and column 2 S/2 at pi: D = 0.6 and 0.3, e = 1.5 and 3,
    // SF11(0) = 1.5 * 7.2e6 + 3 * 7.2e6 / 4 (an unweighted sum gives 9.0e6).
    set_sea(kSeaFreq, {0.0f, PI}, kSeaS, {1.0f, 0.5f});
    fill_fixture_drift(3, [](int, int q) { return q == 1 ? 1000.0f : 0.0f; });
    Spectra r = wavfor(1);
    ASSERT_EQ(r.status, 0) << r.text;
    EXPECT_NEAR(r.SF(1, 1, 1), 1.62e7, 20.0);

    // A column below 1e-6 of the variance adds nothing.
    set_sea(kSeaFreq, {0.0f, PI}, kSeaS, {1.0f, 1.0e-8f});
    // With the second column dropped, the single-direction 7.2e6 of the constant case comes back.
    r = wavfor(1);
    EXPECT_NEAR(r.SF(1, 1, 1), 7.2e6, 10.0);
}

// The force spectrum goes with the coefficient squared: damping raises the coefficient by
// 1200/1000, giving 1.44, and interaction by 1 + 0.1 * 1 = 1.1, giving 1.21.
TEST_F(LfChain, WaveDriftDampingAndCurrentInteraction) {
    struct Case {
        const char* what;
        int damping_status;
        int interaction;
        float current;
        double sf11;
    };
    // T_eff = 1000 + 1 m/s * 200 = 1200; interaction factor 1 + 0.1 * 1.
    const std::vector<Case> cases{{"damping", 1, 0, 1.0f, 7.2e6 * 1.44},
                                  {"damping off", 0, 0, 1.0f, 7.2e6},
                                  {"interaction", 0, 1, 1.0f, 7.2e6 * 1.21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_lf_state();
        set_fixture_sea();
        fill_fixture_drift(3, [](int, int q) { return q == 1 ? 1000.0f : 0.0f; });
        envtest::fill_wddc(3, [](int, int, int q, int v) { return q == 1 && v == 1 ? 200.0f : 0.0f; });
        VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        h.wddc_status = c.damping_status;
        h.wddc_extra = c.interaction;
        h.wddc_rate = {0.1f, 0.1f};
        // It is the 1 m/s current along heading 0 that makes either correction act.
        current_profile().current_speed = c.current;
        current_profile().current_direction = 0.0f;
        const Spectra r = wavfor(1);
        ASSERT_EQ(r.status, 0) << r.text;
        EXPECT_NEAR(r.SF(1, 1, 1), c.sf11, 1e-5 * c.sf11);
    }
    // Without current neither correction changes a bit.
    reset_lf_state();
    // With no current set, filling every damping entry and switching interaction on still leaves
    // SF equal bit for bit to the plain run.
    set_fixture_sea();
    fill_fixture_drift(3, [](int, int q) { return q == 1 ? 1000.0f : 0.0f; });
    const Spectra plain = wavfor(2);
    envtest::fill_wddc(3, [](int, int, int, int) { return 200.0f; });
    vessel_hydro_data().wddc_extra = 1;
    vessel_hydro_data().wddc_rate = {0.1f, 0.1f};
    const Spectra corrected = wavfor(2);
    for (std::size_t q = 0; q < plain.SF.size(); ++q) EXPECT_EQ(plain.SF.data()[q], corrected.SF.data()[q]);
}

// Three separate failures, each giving -1: sea frequencies 0.2, 0.3, 0.45, 0.5 with unequal steps;
// more LF frequencies than the fixture sea supports, which is reported as truncation yet still
// fails; and cwad_status 0, marking that there are no drift coefficients.
TEST_F(LfChain, SlowDriftFailures) {
    fill_fixture_drift(3, [](int, int) { return 1000.0f; });
    set_sea({0.2f, 0.3f, 0.45f, 0.5f}, {0.0f}, kSeaS, {1.0f});
    Spectra r = wavfor(2);
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(r.text.find("ERROR  1 in WAVFOR"), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("Sea spectrum given for non-equidistant frequencies."), std::string::npos);

    set_fixture_sea();
    r = wavfor(3);
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(r.text.find("To little space reserved for slowdrift spectra(   3). Truncates."), std::string::npos)
        << r.text;

    vessel_hydro_data().cwad_status = 0;
    r = wavfor(2);
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(r.text.find("There are no wave-drift coefficients"), std::string::npos) << r.text;
}

// ---- excitation spectra --------------------------------------------------------

struct Excitation {
    // SF is the total, SFd the slow-drift part and SFw the wind-gust part; the test below checks
    // that SF = SFd + SFw.
    std::vector<float> mu;
    HydroArray<float> SF, SFd, SFw;
    int status = 99;
    std::string text;
};

Excitation fosplf(int nLF = 2, float psi = 0.0f) {
    Excitation e;
    e.mu.assign(static_cast<std::size_t>(nLF), 0.0f);
    for (auto* a : {&e.SF, &e.SFd, &e.SFw}) a->allocate({nLF, 3, 3});
    e.SF(1, 1, 1) = -5.0f;  // marks an array that was not formed
    e.text = e2e::captured([&](int unit) {
        // The error unit goes to the same capture so failures reported there also show in e.text.
        io_units().error_unit() = unit;
        FOSPLF(psi, e.mu, e.SF, e.SFd, e.SFw, unit, e.status);
    });
    return e;
}

TEST_F(LfChain, ExcitationSpectraAddTheWindGusts) {
    set_fixture_sea();
    fill_fixture_drift(3, [](int, int q) { return q == 1 ? 1000.0f : 0.0f; });
    WindParams& wp = wind_params();
    wp.mean_speed = 20.0f;
    wp.direction = PI / 4;

    // No wind coefficients: SF is the slow-drift part to the bit.
    Excitation e = fosplf();
    // With no wind coefficients, SF equals SFd bit for bit and SFw is zero.
    ASSERT_EQ(e.status, 0) << e.text;
    for (std::size_t q = 0; q < e.SF.size(); ++q) {
        EXPECT_EQ(e.SF.data()[q], e.SFd.data()[q]);
        EXPECT_EQ(e.SFw.data()[q], 0.0f);
    }

    // (1, 0, 2) at 0 and (3, 0, 4) at pi/2: C = (2, 0, 3) at pi/4.
    envtest::fill_wind({0.0f, PI / 2}, 3, [](int d, int q) {
        const float v[2][3] = {{1, 0, 2}, {3, 0, 4}};
        return v[d - 1][q - 1];
    });
    // Each spectrum letter is checked against the matching spectrum function at w = 0.1 rad/s, the
    // second difference frequency.
    for (char letter : {'D', 'H', 'I', 'A'}) {
        SCOPED_TRACE(letter);
        wp.spectrum_type = letter;
        e = fosplf();
        ASSERT_EQ(e.status, 0);
        float w = 0.1f, U = wp.mean_speed, z = wp.reference_height, kappa = wp.surface_drag, L = wp.scale_length,
              c = wp.frequency_factor;
        const float su = letter == 'D'   ? WIND_SPECTRUM_DAVENPORT(w, U, z, kappa, L)
                         : letter == 'H' ? WIND_SPECTRUM_HARRIS(w, U, z, kappa, L)
                         : letter == 'I' ? WIND_SPECTRUM_ISO(w, U, z)
                                         : WIND_SPECTRUM_API(w, U, z, c);
        // Traced: 4 * U^2 * C1^2 * S_u = 4 * 400 * 4 * su with U = 20 and C1 = 2. The component-3
        // to surge ratio is C1^2/C3^2 = 4/9. The cross term squared equals the product of the
        // diagonals because one gust drives both. Sway has C2 = 0.
        EXPECT_NEAR(e.SFw(2, 1, 1), 4.0f * 400.0f * su * 4.0f, 1e-4f * e.SFw(2, 1, 1));
        EXPECT_NEAR(e.SFw(2, 1, 1) / e.SFw(2, 3, 3), 4.0f / 9.0f, 1e-6f);
        EXPECT_NEAR(e.SFw(2, 1, 3) * e.SFw(2, 1, 3), e.SFw(2, 1, 1) * e.SFw(2, 3, 3),
                    1e-5f * e.SFw(2, 1, 1) * e.SFw(2, 3, 3));
        EXPECT_EQ(e.SFw(2, 2, 2), 0.0f);
        EXPECT_EQ(e.SF(2, 1, 1), e.SFd(2, 1, 1) + e.SFw(2, 1, 1));
        // Of the four forms, only Davenport gives zero at the first frequency, 0 rad/s.
        if (letter == 'D')
            EXPECT_EQ(e.SFw(1, 1, 1), 0.0f);
        else
            EXPECT_GT(e.SFw(1, 1, 1), 0.0f);
    }

    // Mean speed 0: no gusts.
    wp.mean_speed = 0.0f;
    // With a mean speed of 0 every entry of SFw is zero.
    e = fosplf();
    for (std::size_t q = 0; q < e.SFw.size(); ++q) EXPECT_EQ(e.SFw.data()[q], 0.0f);

    // The Harris form's repair of the height works on a copy.
    wp.mean_speed = 20.0f;
    wp.spectrum_type = 'H';
    wp.reference_height = 0.0f;
    e = fosplf();
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(wind_params().reference_height, 0.0f);
}

// Type 'X' gives status -2 and a message: SFd is formed (7.2e6 as before), SF keeps its -5 marker,
// and the error flag is set to -1.
TEST_F(LfChain, UnknownWindSpectrumLeavesTheTotalUnformed) {
    set_fixture_sea();
    fill_fixture_drift(3, [](int, int q) { return q == 1 ? 1000.0f : 0.0f; });
    envtest::fill_wind({0.0f}, 3, [](int, int) { return 1.0f; });
    wind_params().mean_speed = 10.0f;
    wind_params().spectrum_type = 'X';
    const Excitation e = fosplf();
    EXPECT_EQ(e.status, -2);
    EXPECT_NE(e.text.find("Unknown type of wind spectrum."), std::string::npos) << e.text;
    EXPECT_NEAR(e.SFd(1, 1, 1), 7.2e6f, 10.0f);
    EXPECT_EQ(e.SF(1, 1, 1), -5.0f);
    EXPECT_EQ(ERRFLAG_TEST(), -1);

    // A failing slow-drift part returns its status before the wind.
    vessel_hydro_data().cwad_status = 0;
    EXPECT_EQ(fosplf().status, -1);
}

// ---- stochastic linearisation --------------------------------------------------

struct Linear {
    // Outputs of LFLINRZ: the linearised damping and stiffness, the covariances of displacement
    // (Cx) and velocity (Cv), three complex arrays, the stability flag, the status and the
    // captured messages.
    Mat B, K, Cx, Cv;
    LfComplex ev, evec, gam;
    bool stable = false;
    int status = 99;
    std::string text;
};

// Constant spectra diag(S) on 0, 0.01, ..., 1.0 rad/s.
struct Decoupled {
    std::vector<double> m, b, k, s;
    std::vector<float> freq;
    HydroArray<float> SF;
    Decoupled(std::vector<double> m_, std::vector<double> b_, std::vector<double> k_, std::vector<double> s_)
        : m(std::move(m_)), b(std::move(b_)), k(std::move(k_)), s(std::move(s_)) {
        const int n = static_cast<int>(m.size());
        for (int i = 0; i <= 100; ++i) freq.push_back(0.01f * static_cast<float>(i));
        SF.allocate({101, n, n});
        for (int f = 1; f <= 101; ++f)
            for (int i = 1; i <= n; ++i) SF(f, i, i) = static_cast<float>(s[static_cast<std::size_t>(i - 1)]);
    }
    // Installs a linear force model with zero mean force, stiffness diag(k) and damping diag(b),
    // counting its evaluations in calls when given. n_pos sets how many position components
    // LFLINRZ gets; all of them are zero.
    Linear run(int* calls = nullptr, int n_pos = -1) {
        const int n = static_cast<int>(m.size());
        const std::vector<float> pos(static_cast<std::size_t>(n_pos < 0 ? n : n_pos), 0.0f);
        install_linear(std::vector<float>(static_cast<std::size_t>(n), 0.0f), diagonal(k), diagonal(b), calls);
        Linear r;
        const Mat M = diagonal(m);
        r.text = e2e::captured([&](int unit) {
            io_units().error_unit() = unit;
            LFLINRZ(pos, SF, freq, M, r.B, r.K, r.ev, r.evec, r.gam, r.Cx, r.Cv, r.stable, unit, r.status);
        });
        return r;
    }
};

Decoupled three_dof() {
    // The damping ratios are b / (2 sqrt(k m)): yaw 1.4142e8 / (2 sqrt(2e8 * 1e10)) = 0.05, surge
    // 4e5 / (2 sqrt(1e6 * 2e7)) about 0.045.
    return Decoupled({2e7, 2.5e7, 1e10}, {4e5, 5e5, 1.4142e8}, {1e6, 8e5, 2e8}, {1e10, 5e9, 1e14});
}

TEST_F(LfChain, LinearModelIsRecoveredWithItsBandCovariances) {
    Decoupled d = three_dof();
    // A linear force model linearises to itself, so B and K come back within 1e-4; the covariances
    // are compared with band integrals over 0 to 1 rad/s to within 0.5 per cent.
    const Linear r = d.run();
    ASSERT_EQ(r.status, 0) << r.text;
    EXPECT_TRUE(r.stable);
    const double cxx[3] = {0.0392610, 0.0196322, 5.55332e-3}, cvv[3] = {1.93763e-3, 6.20144e-4, 1.10060e-4};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(r.B(i, i), d.b[static_cast<std::size_t>(i - 1)], 1e-4 * d.b[static_cast<std::size_t>(i - 1)]);
        EXPECT_NEAR(r.K(i, i), d.k[static_cast<std::size_t>(i - 1)], 1e-4 * d.k[static_cast<std::size_t>(i - 1)]);
        EXPECT_NEAR(r.Cx(i, i), cxx[i - 1], 5e-3 * cxx[i - 1]) << i;
        EXPECT_NEAR(r.Cv(i, i), cvv[i - 1], 5e-3 * cvv[i - 1]) << i;
    }
    // A successful run keeps its pair for the next call.
    EXPECT_TRUE(lf_kept_pair().valid);

    // The next call starts from the kept pair: two update steps of 54 force
    // evaluations each.
    int calls = 0;
    const Linear again = d.run(&calls);
    ASSERT_EQ(again.status, 0);
    EXPECT_EQ(calls, 108);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(again.Cx(i, i), cxx[i - 1], 1e-3 * cxx[i - 1]);
}

TEST_F(LfChain, LinearisationLimitsAndFailures) {
    // Zero excitation: the covariances halve at every step until the limit.
    Decoupled quiet = three_dof();
    // Allocating SF again zero-fills it, so the excitation is zero at every frequency.
    quiet.s = {0, 0, 0};
    quiet.SF.allocate({101, 3, 3});
    Linear r = quiet.run();
    // Status 1 reports the iteration limit, and the pair is still kept as valid.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.text.find("Maximum number of iterations exceeded. MAXITE = "), std::string::npos) << r.text;
    const LfKeptPair before = lf_kept_pair();
    ASSERT_TRUE(before.valid);
    // From that tiny pair the first step has no response left.
    r = quiet.run();
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(r.text.find("No motion response"), std::string::npos) << r.text;
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(lf_kept_pair().pair.Cx(i, i), before.pair.Cx(i, i));

    // Negative surge damping: results, but not stable.
    reset_lf_kept_pair();
    // The kept pair is cleared first so the run with negative surge damping starts afresh; it
    // still gives a non-negative status, but with stable set to false.
    Decoupled negative = three_dof();
    negative.b[0] = -1e4;
    r = negative.run();
    EXPECT_GE(r.status, 0) << r.text;
    EXPECT_FALSE(r.stable);

    // Four components.
    r = three_dof().run(nullptr, 4);
    // Four position components are refused; the message accepts only 3 or 6.
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(r.text.find("Number of degrees of freedom must be 3 or 6"), std::string::npos);
}

// ---- covariance at a point -----------------------------------------------------

TEST(Covtrf, RigidBodyEdgeCases) {
    // Each case puts variance s2 on one motion and carries it to a point. Roll at y = 5 gives
    // heave 25 s2 and heave-roll 5 s2. Yaw at x = 50 gives sway 2500 s2 and sway-yaw 50 s2. At the
    // origin nothing moves.
    const float s2 = 0.04f;
    const std::array<float, 2> none{0, 0};
    struct Case {
        const char* what;
        int n;
        int dof;  // the one non-zero variance
        std::array<float, 3> point;
        std::array<float, 2> angles;
        std::vector<std::array<float, 3>> expect;  // (i, j, value)
    };
    const std::vector<Case> cases{
        {"roll at (0, 5, 0)", 6, 4, {0, 5, 0}, none, {{3, 3, 25 * s2}, {3, 4, 5 * s2}, {4, 4, s2}, {1, 1, 0}}},
        {"yaw at (50, 0, 0)", 3, 3, {50, 0, 0}, none, {{2, 2, 2500 * s2}, {1, 1, 0}, {2, 3, 50 * s2}}},
        {"origin", 6, 5, {0, 0, 0}, none, {{5, 5, s2}, {1, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mat C;
        C.allocate({c.n, c.n});
        C(c.dof, c.dof) = s2;
        int st = 9;
        COVTRF(c.point.data(), c.angles, C, st);
        EXPECT_EQ(st, 0);
        for (const auto& e : c.expect) {
            const int i = static_cast<int>(e[0]), j = static_cast<int>(e[1]);
            EXPECT_NEAR(C(i, j), e[2], 1e-6f);
            // The result stays symmetric.
            EXPECT_EQ(C(i, j), C(j, i));
        }
    }

    // A quarter turn swaps surge and sway, flips their covariance and drops
    // the rotations.
    Mat C = diagonal({1, 2, 3, 4, 5, 6});
    // Surge and sway variances 1 and 2 with covariance 0.5, on a 6x6 diagonal matrix.
    C(1, 2) = C(2, 1) = 0.5f;
    int st = 9;
    const std::array<float, 3> origin{0, 0, 0};
    COVTRF(origin.data(), std::array<float, 2>{PI / 2, 0}, C, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(C(1, 1), 2.0f, 1e-5f);
    EXPECT_NEAR(C(2, 2), 1.0f, 1e-5f);
    EXPECT_NEAR(C(1, 2), -0.5f, 1e-5f);
    EXPECT_NEAR(C(3, 3), 3.0f, 1e-5f);
    for (int i = 4; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) EXPECT_EQ(C(i, j), 0.0f);

    // A 4x4 matrix is refused with -1 and left as it was.
    Mat four = diagonal({1, 1, 1, 1});
    COVTRF(origin.data(), none, four, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(four(1, 1), 1.0f);
}

TEST_F(LfChain, CovarianceAtAPointEqualsTheModelAtThePoint) {
    // The coupled 3-degree-of-freedom model: COVTRF of its covariance equals
    // the covariance of the model carried to the point.
    const Mat M = mat(3, {1e8, 0, 0, 0, 1.2e8, 2e9, 0, 2e9, 1.5e11});
    // M and B couple sway and yaw; K couples sway and yaw and also surge and yaw.
    const Mat B = mat(3, {5e5, 0, 0, 0, 6e5, 1e6, 0, 1e6, 4e8});
    const Mat K = mat(3, {5e5, 0, 2e6, 0, 6e5, 1e6, 2e6, 1e6, 3e8});
    const Mat S0 = mat(3, {1e10, 2e9, 5e10, 2e9, 4e9, 1e10, 5e10, 1e10, 1e13});
    const std::vector<float> freq{0.0f, 0.25f, 0.5f};
    HydroArray<float> S;
    S.allocate({3, 3, 3});
    for (int f = 1; f <= 3; ++f)
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) S(f, i, j) = S0(i, j);
    const std::array<float, 3> point{20, -5, 0};
    const std::array<float, 2> none{0, 0};
    Mat Cx, Cv, Cx2, Cv2;
    LfComplex a, b, c;
    int st = 0;
    // COVCAL gives the covariance at the reference point, which COVTRF then carries to (20, -5,
    // 0).
    COVCAL(M, B, K, freq, S, Cx, Cv, a, b, c, 6, st);
    ASSERT_EQ(st, 0);
    COVTRF(point.data(), none, Cx, st);
    ASSERT_EQ(st, 0);
    // The copies keep the reference-point model for the first path, while MODTRF and SPCTRF move
    // the second path's model and spectra to the point.
    Mat M2 = M, B2 = B, K2 = K;
    HydroArray<float> S2 = S;
    MODTRF(point.data(), none, M2, B2, K2, st);
    SPCTRF(point.data(), none, S2, st);
    COVCAL(M2, B2, K2, freq, S2, Cx2, Cv2, a, b, c, 6, st);
    ASSERT_EQ(st, 0);
    // The tolerance is scaled by sqrt(Cii Cjj) so off-diagonal terms near zero are compared on the
    // scale of the diagonal.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_NEAR(Cx(i, j), Cx2(i, j), 1e-4 * std::sqrt(Cx2(i, i) * Cx2(j, j))) << i << j;
    // By hand from the model's covariance at the reference point.
    EXPECT_NEAR(Cx(1, 1), 0.0641400, 1e-4 * 0.0641400);
    EXPECT_NEAR(Cx(2, 2), 0.0839197, 1e-4 * 0.0839197);
}

// ---- the specific-force command ------------------------------------------------

class SpecForce : public dlgtest::LineMode {
protected:
    // A position of six components, all zero; the duration of 10800 s is the 180 min quoted in
    // each maximum amplitude line.
    std::array<float, 6> pos6{};
    float duration = 10800.0f;
    int status = 99;
    void SetUp() override {
        LineMode::SetUp();
        reset_lf_state();
    }
    void TearDown() override {
        reset_lf_state();
        LineMode::TearDown();
    }
    // SPEC_FORCE takes its answers from the line-mode input set by begin.
    void run(std::span<float> position) {
        SPEC_FORCE(io_units().unit_vector(), position, duration, status);
    }
};

const std::string kMax = "Estimated maximum amplitude (  180 min. ) ...:";
const std::string kSig = "Significant amplitude ........................:";
const std::string kTz = "Zero crossing period  ........................:";
const std::string kWidth = "Spectrum width parameter .....................:";
const std::string kSd = "Standard deviation ...........................:";

TEST_F(SpecForce, WaveFrequencySpecificForceAtTheOrigin) {
    set_wf_fixture();
    // Answers: 1 for WF motion, the point 0, 0, 0, and Y to write the result to file.
    begin("1\n0\n0\n0\nY\n");
    run(pos6);
    EXPECT_EQ(status, 0) << lis();
    // Surge: g H5 = 0.981 constant: sigma^2 = 0.981^2 * 0.5, Tz = 2 pi
    // sqrt(0.5/0.0645), width 1 - 0.0645^2/(0.5 * 0.009945).
    // Heave: omega^2 H3: sigma^2 = m4 of the sea = 0.009945.
    const std::vector<std::string> wanted{
        P9 + "* SPECIFIC FORCE, WF MOTION *", P9 + std::string(29, '-'), "",
        P9 + "Specified point : X1 =   0.00 m       (vessel long. axis)",
        P9 + "                  X2 =   0.00 m       (vessel transv. axis)",
        P9 + "                  X3 =   0.00 m       (positive downwards)", "",
        P9 + "Component of motion:   SURGE", line(kMax, "   2.60 N/kg"), line(kSig, "   1.39 N/kg"),
        line(kTz, "  17.49 s"), line(kWidth, "   0.1633"), line(kSd, "   0.69 N/kg"), "",
        P9 + "Component of motion:   SWAY ", line(kMax, "   0.00 N/kg"), line(kSig, "   0.00 N/kg"),
        line(kTz, "   0.00 s"), line(kWidth, "   0.0000"), line(kSd, "   0.00 N/kg"), "",
        P9 + "Component of motion:   HEAVE", line(kMax, "   0.38 N/kg"), line(kSig, "   0.20 N/kg"),
        line(kTz, "  14.98 s"), line(kWidth, "   0.0939"), line(kSd, "   0.10 N/kg")};
    // Traced: surge sd 0.981 * sqrt(0.5) = 0.69 with a significant amplitude of twice that, 1.39;
    // heave sd sqrt(0.009945) = 0.0997, printed 0.10. The block must follow a blank line and then
    // match line by line.
    const auto lines = lis_lines();
    const int at = find_line(wanted[0]);
    ASSERT_GE(at, 2) << lis();
    EXPECT_EQ(lines[static_cast<std::size_t>(at - 1)], "");
    for (std::size_t i = 0; i < wanted.size(); ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(at) + i], wanted[i]) << i;
    // Once more on the report file.
    const std::string report = file("REPORT.DAT");
    // The Y answer also writes every wanted line to REPORT.DAT.
    for (const std::string& w : wanted) EXPECT_NE(report.find(w), std::string::npos) << w;
    // spec_force_point keeps the last point asked for.
    EXPECT_EQ(spec_force_point().X, (std::array<float, 3>{0, 0, 0}));
}

TEST_F(SpecForce, PointOnThePitchAxisHasNoVerticalForce) {
    set_wf_fixture();
    // Point x = 10 on the pitch axis with N for the file: the heave standard deviation, five lines
    // below the heave heading, is 0, and REPORT.DAT stays empty.
    begin("1\n10\n0\n0\nN\n");
    run(pos6);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(lis_has(P9 + "Specified point : X1 =  10.00 m       (vessel long. axis)")) << lis();
    const int heave = find_line(P9 + "Component of motion:   HEAVE");
    ASSERT_GE(heave, 0);
    EXPECT_EQ(lis_lines()[static_cast<std::size_t>(heave + 5)], line(kSd, "   0.00 N/kg"));
    EXPECT_EQ(file("REPORT.DAT"), "");
    EXPECT_EQ(spec_force_point().X[0], 10.0f);
}

TEST_F(SpecForce, LowFrequencyAndCombinedForce) {
    set_wf_fixture();
    set_lf_fixture();
    // 3 asks for WF, LF and their combination; each block asks its own file question, answered N
    // three times.
    begin("3\n0\n0\n0\nN\nN\nN\n");
    run(pos6);
    ASSERT_EQ(status, 0) << lis();
    EXPECT_TRUE(lis_has("WAIT....linearizing LF model...."));
    // LF pitch: sigma^2 = 7.5683e-5 rad^2 (band integral), Tz 128.78 s;
    // component 1 is g times the pitch statistics.
    const int lf = find_line(P9 + "* SPECIFIC FORCE, LF MOTION *");
    ASSERT_GE(lf, 0) << lis();
    // The LF surge sd is g times the pitch sd sqrt(7.5683e-5) = 0.0087 rad, about 0.085, printed
    // 0.09; the significant amplitude 0.17 is twice that.
    const auto l = lis_lines();
    const std::vector<std::string> surge{P9 + "Component of motion:   SURGE", line(kMax, "   0.27 N/kg"),
                                         line(kSig, "   0.17 N/kg"), line(kTz, " 128.78 s"),
                                         line(kSd, "   0.09 N/kg"), "", P9 + "Component of motion:   SWAY ",
                                         line(kMax, "   0.00 N/kg")};
    // The surge lines start seven lines below the LF heading.
    for (std::size_t i = 0; i < surge.size(); ++i) EXPECT_EQ(l[static_cast<std::size_t>(lf + 7) + i], surge[i]) << i;
    // WF + LF: max(2.5984 + 0.1707, 0.2706 + 1.3873) and the WF heave maximum.
    const int both = find_line(P9 + "* SPECIFIC FORCE, WF AND LF MOTION *");
    ASSERT_GT(both, lf);
    EXPECT_EQ(l[static_cast<std::size_t>(both + 1)], P9 + std::string(36, '-'));
    EXPECT_EQ(l[static_cast<std::size_t>(both + 8)], line(kMax, "   2.77 N/kg"));
    // The combined heave maximum equals the WF one, 0.38.
    EXPECT_EQ(l[static_cast<std::size_t>(both + 14)], line(kMax, "   0.38 N/kg"));
    EXPECT_EQ(count_containing("Write result to file (N)?"), 3);
}

TEST_F(SpecForce, UnknownWindSpectrumWaitsOnce) {
    // One empty line answers the single wait for return.
    begin("\n");
    set_fixture_sea();
    fill_fixture_drift(3, [](int, int q) { return q == 1 ? 1000.0f : 0.0f; });
    envtest::fill_wind({0.0f}, 3, [](int, int) { return 1.0f; });
    wind_params().mean_speed = 10.0f;
    wind_params().spectrum_type = 'X';
    EXPECT_EQ(fosplf().status, -2);
    EXPECT_EQ(count_containing("Press <return> to continue"), 1) << lis();
}

TEST_F(SpecForce, CommandPaths) {
    // A 3-component position cannot have LF: message, menu again; then WF
    // without transfer functions.
    std::array<float, 3> pos3{};
    // Answer 2 (LF) is refused for a 3-component position and the menu comes back; answer 1 then
    // asks for WF with no transfer functions read.
    begin("2\n1\n0\n0\n0\n");
    run(pos3);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(count_containing("LF specific force only if 6-dof LF model is chosen"), 1) << lis();
    EXPECT_EQ(count_containing("CALCULATION OF SPECIFIC FORCE"), 2);
    EXPECT_EQ(count_containing("Wave to motion transfer functions have not been read"), 1);

    // Leaving the menu.
    begin("0\n");
    // Answer 0 leaves the menu with status 0 and a note.
    run(pos6);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count_containing("Specification of type of motion failed"), 1) << lis();

    // An aborted file question.
    set_wf_fixture();
    // The input stops before the Y/N answer to the file question, so the WF result is not written
    // and status is negative.
    begin("1\n0\n0\n0\n", 1);
    run(pos6);
    EXPECT_LT(status, 0);
    EXPECT_EQ(count_containing("Error in writing result WF-motion"), 1) << lis();

    // An aborted point question asks nothing further.
    begin("1\n", 1);
    // Only the menu answer is given, so the point question fails and X2 is never asked.
    run(pos6);
    EXPECT_LT(status, 0);
    EXPECT_EQ(count_containing("X2-coordinate"), 0) << lis();

    // LF without mass data.
    vessel_hydro_data().mass_status = 0;
    // Choosing LF with mass_status 0 fails because the vessel mass has not been read.
    begin("2\n0\n0\n0\n");
    run(pos6);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(count_containing("Vessel mass has not been read"), 1) << lis();
}

}  // namespace

}  // namespace lf_chain_tests
