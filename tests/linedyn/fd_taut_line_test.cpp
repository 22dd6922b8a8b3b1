// ctest-labels: linedyn_sea_state
// The sea-state analysis on a horizontal taut line driven axially at the
// fairlead, against the exact solution of the discrete equations; the
// second pass for non-Rayleigh peaks; the iteration limit and the failing
// damping step through the driver.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "sea_state_fixture.hpp"
#include "linedyn/drag_linearisation.hpp"
#include "linedyn/fd_driver.hpp"
#include "linedyn/freadm.hpp"
#include "linedyn/linedyn_services.hpp"
#include "services/stats_settings.hpp"
#include "support/captured.hpp"

namespace talvex::fd_taut_line_tests {
namespace {

using cd = std::complex<double>;
using e2e::captured;
using namespace linedyn_test;

const std::vector<float> kVdir = {0.0f}, kVfreq = {0.01f, 100.0f};

// Unit surge (axial) or sway (transverse) motion at every vessel frequency.
std::vector<float> unit_rao(int dof) {
    std::vector<float> v(2 * kVdir.size() * kVfreq.size() * 6, 0.0f);
    for (std::size_t r = 0; r < kVfreq.size(); ++r) v[2 * (r + kVfreq.size() * static_cast<std::size_t>(dof - 1))] = 1.0f;
    return v;
}

struct LineRun {
    int status = 9;
    std::string out;
    std::vector<float> sigma, signif, extreme, tz;
    FE_LINE_MODEL model;  // as FREADM left it (analysis frequencies of the driver)
    FD_WORK work;         // the driver's work storage after the first pass
};

LineRun freadm(Line& l, const std::vector<float>& sfreq, const std::vector<float>& sdens, int dof = 1) {
    LineRun r;
    const auto n = static_cast<std::size_t>(l.NNOD);
    r.sigma.assign(n, -1.0f);
    r.signif = r.extreme = r.tz = r.sigma;
    const std::vector<float> rao = unit_rao(dof);
    linedyn_services().sea_state_pass = [&](int pass, int, const FD_WORK& w) {
        if (pass == 1) r.work = w;
    };
    r.out = captured([&](int u) {
        FREADM(r.sigma, r.signif, r.extreme, r.tz, 10800.0f, l.vespos, 0.0f, l.NSEG, l.segi, l.segr, l.coords, l.tens,
               l.buoyi, l.buoyr, l.curr, dof, rao, kVfreq, kVdir, sfreq, sdens, 1000.0f, 200.0f, 0, u, r.status);
    });
    linedyn_services().sea_state_pass = nullptr;
    r.model = freadm_work().model;
    return r;
}

// The complex displacement of degree of freedom dof (1-based) at frequency
// i (0-based) of the first pass.
cd displacement(const LineRun& r, int dof, std::size_t i) {
    const auto NDOF = static_cast<std::size_t>(r.model.ASSEMBLY_PARAMS[2]);
    const std::size_t o = 2 * (static_cast<std::size_t>(dof - 1) + NDOF * i);
    return {r.work.DISPLACEMENTS[o], r.work.DISPLACEMENTS[o + 1]};
}

// The driver alone on a model FREADM built (control words may be changed
// by the test), with the spectrum given again.
LineRun driver(FE_LINE_MODEL m, const std::vector<float>& sfreq, const std::vector<float>& sdens) {
    LineRun r;
    const auto n = static_cast<std::size_t>(m.ASSEMBLY_PARAMS[0]);
    r.sigma.assign(n, -1.0f);
    r.signif = r.extreme = r.tz = r.sigma;
    for (std::size_t i = 0; i < sfreq.size(); ++i) m.ANALYSIS_FREQS[i] = sfreq[i];
    for (std::size_t i = 0; i < sdens.size(); ++i) m.ANALYSIS_REALS[i] = sdens[i];
    r.out = captured([&](int u) {
        linedyn_services().FD_TVQ(m, 0.0f, r.sigma, r.signif, r.extreme, r.tz, 10800.0f, u, r.status);
    });
    r.model = m;
    return r;
}

// n evenly spaced frequencies from w0 by dw with the wind-sea densities
// s0 + ds i and no swell.
struct Spectrum {
    std::vector<float> freqs, dens;
};
Spectrum even_spectrum(int n, float w0, float dw, float s0, float ds = 0.0f) {
    Spectrum sp;
    for (int i = 0; i < n; ++i) {
        sp.freqs.push_back(w0 + dw * static_cast<float>(i));
        sp.dens.push_back(s0 + ds * static_cast<float>(i));
    }
    sp.dens.resize(2 * static_cast<std::size_t>(n), 0.0f);
    return sp;
}

class TautLine : public LineAnalysisTest {};

// Exact discrete solution of the uniform line with N elements, stiffness
// kappa (per element kappa / h, structural damping beta) and consistent mass
// mu h0 / 6 [[2, 1], [1, 2]]: u_j = a / (a + b) U sin(j theta) / sin(N theta)
// at the free nodes (the coupling to the fairlead carries stiffness only),
// u_N = U = 1.
std::vector<cd> discrete_solution(int N, double kappa, double mu, double h, double h0, double beta, double w) {
    const cd a = kappa * cd(1.0, -w * beta) / h;
    const double b = w * w * mu * h0 / 6.0;
    const cd theta = std::acos((a - 2.0 * b) / (a + b));
    std::vector<cd> u(static_cast<std::size_t>(N + 1));
    for (int j = 0; j < N; ++j) u[static_cast<std::size_t>(j)] = a / (a + b) * std::sin(double(j) * theta) / std::sin(double(N) * theta);
    u[static_cast<std::size_t>(N)] = 1.0;
    return u;
}

TEST_F(TautLine, AxialTensionStatisticsFollowTheExactDiscreteSolution) {
    const int N = 10;
    Line l = horizontal_line(N, 0.0f);
    // The model's own values: EA, the element tension, mass, lengths.
    RAYLEIGH_WF() = 1;
    LineRun probe = freadm(l, {0.1f, 0.2f, 0.3f}, std::vector<float>(6, 1.0f));
    ASSERT_EQ(probe.status, 0) << probe.out;
    const FE_LINE_MODEL& pm = probe.model;
    const double kappa = pm.EA_TABLE[0] + pm.ELEMENT_STATE[0];
    const double mu = pm.SEGMENT_PROPERTIES[2], h = 50.0, h0 = pm.ELEMENT_GEOMETRY[0];
    const double beta = pm.FE_REAL_PARAMS[2];
    ASSERT_EQ(pm.FE_REAL_PARAMS[1], 0.0f);  // no mass-proportional damping
    auto resonance = [&](int n) {
        const double c = std::cos(n * 3.14159265358979323846 / N);
        return std::sqrt(6.0 * kappa * (1.0 - c) / (mu * h * h0 * (2.0 + c)));
    };
    const double w1 = resonance(1), w2 = resonance(2), dw = (w2 - w1) / 20.0;
    std::vector<float> sfreq, sdens;
    // Points 10 and 30 lie 1 per cent of w1 above the two resonances (close
    // enough to dominate the undamped response, far enough for the solve's
    // stability test).
    for (int i = 0; i < 40; ++i) sfreq.push_back(static_cast<float>(1.01 * w1 + (i - 10) * dw));
    for (int i = 0; i < 40; ++i) sdens.push_back(0.5f + 0.01f * i);
    sdens.resize(80, 0.0f);
    reset_freadm_work();
    const LineRun r = freadm(l, sfreq, sdens);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<double>& om = r.model.ANALYSIS_FREQS;
    ASSERT_EQ(om.size(), 40u);
    EXPECT_NEAR(om[10], w1, 0.0101 * w1);
    EXPECT_NEAR(om[30], w2, 0.01 * w2);

    // sigma_e^2: trapezoid of |kappa / h (u_e - u_(e-1))|^2 S over the
    // driver's frequencies, S the densities as handed over.
    auto check = [&](const LineRun& run, double b, const char* what) {
        const std::vector<double>& w = run.model.ANALYSIS_FREQS;
        std::vector<double> var(N, 0.0), prev(N);
        for (std::size_t i = 0; i < w.size(); ++i) {
            const std::vector<cd> u = discrete_solution(N, kappa, mu, h, h0, b, w[i]);
            for (std::size_t e = 1; e <= N; ++e) {
                const double tf = std::abs(kappa / h * (u[e] - u[e - 1]));
                const double f = tf * tf * sdens[i];
                if (i > 0) var[e - 1] += 0.5 * (f + prev[e - 1]) * (w[i] - w[i - 1]);
                prev[e - 1] = f;
            }
        }
        for (std::size_t e = 1; e <= N; ++e)
            EXPECT_NEAR(run.sigma[e - 1] / std::sqrt(var[e - 1]), 1.0, 1e-6) << what << ' ' << e;
        EXPECT_EQ(run.sigma[N], run.sigma[N - 1]) << what;
    };
    check(r, beta, "beta 0.05");
    // The displacement transfer functions themselves (x of every node).
    for (std::size_t i = 0; i < om.size(); ++i) {
        const std::vector<cd> u = discrete_solution(N, kappa, mu, h, h0, beta, om[i]);
        const cd U = displacement(r, r.model.NODE_DOF_START[N], i);
        ASSERT_NEAR(std::abs(U), 1.0, 1e-12);
        for (int j = 1; j < N; ++j) {
            const cd got = displacement(r, r.model.NODE_DOF_START[static_cast<std::size_t>(j)], i);
            EXPECT_LT(std::abs(got - u[static_cast<std::size_t>(j)] * U), 1e-8 * std::abs(u[static_cast<std::size_t>(j)])) << i << ' ' << j;
        }
    }
    // Undamped: grid points within 1 per cent of the first two resonances
    // carry the variance; the structure of the solution must put them there.
    FE_LINE_MODEL undamped = r.model;
    undamped.FE_REAL_PARAMS[2] = 0.0f;
    const LineRun r0 = driver(undamped, sfreq, sdens);
    ASSERT_EQ(r0.status, 0) << r0.out;
    EXPECT_GT(r0.sigma[0], 10.0f * r.sigma[0]);
    check(r0, 0.0, "beta 0");
}

// Sway at the fairlead: the line moves across under its tension alone
// (kappa = T) with the mass and the added mass (mu = m + 805.03314 D^2);
// no tension to first order, so the displacements are compared.
TEST_F(TautLine, TransverseDisplacementsFollowTheExactDiscreteSolution) {
    const int N = 10;
    Line l = horizontal_line(N, 0.0f);
    const Spectrum sp = even_spectrum(40, 0.05f, 0.02f, 1.0f);
    const std::vector<float>& sfreq = sp.freqs;
    const std::vector<float>& sdens = sp.dens;
    RAYLEIGH_WF() = 1;
    const LineRun r = freadm(l, sfreq, sdens, 2);
    ASSERT_EQ(r.status, 0) << r.out;
    const FE_LINE_MODEL& m = r.model;
    const double kappa = m.ELEMENT_STATE[0], h = 50.0, h0 = m.ELEMENT_GEOMETRY[0], beta = m.FE_REAL_PARAMS[2];
    const double mu = static_cast<double>(m.SEGMENT_PROPERTIES[2]) + m.SEGMENT_PROPERTIES[11];
    ASSERT_NEAR(m.SEGMENT_PROPERTIES[11], 805.03314 * 0.1 * 0.1, 1e-5);
    int peaks = 0;
    for (std::size_t i = 0; i < m.ANALYSIS_FREQS.size(); ++i) {
        const std::vector<cd> u = discrete_solution(N, kappa, mu, h, h0, beta, m.ANALYSIS_FREQS[i]);
        const cd U = displacement(r, m.NODE_DOF_START[N] + 1, i);
        ASSERT_NEAR(std::abs(U), 1.0, 1e-12);
        for (int j = 1; j < N; ++j) {
            const cd got = displacement(r, m.NODE_DOF_START[static_cast<std::size_t>(j)] + 1, i);
            EXPECT_LT(std::abs(got - u[static_cast<std::size_t>(j)] * U), 1e-8 * std::abs(u[static_cast<std::size_t>(j)])) << i << ' ' << j;
            EXPECT_LT(std::abs(displacement(r, m.NODE_DOF_START[static_cast<std::size_t>(j)], i)), 1e-9);  // no x motion
        }
        peaks += std::abs(u[5]) > 5.0 ? 1 : 0;
    }
    EXPECT_GT(peaks, 0);  // the range crosses a transverse resonance
    for (float v : r.sigma) EXPECT_LT(v, 1e-3f * 1.0e6f);
}

// After convergence the coefficients are those of the velocity variances
// of the returned transfer functions (no current: c = sigma), within the
// convergence tolerance.
TEST_F(TautLine, ConvergedCoefficientsMatchTheReturnedTransferFunctions) {
    const int N = 4, NIP = 3;
    Line l = horizontal_line(N, 1.2f);
    const Spectrum sp = even_spectrum(25, 0.2f, 0.05f, 2.0f);
    const std::vector<float>& sfreq = sp.freqs;
    const std::vector<float>& sdens = sp.dens;
    RAYLEIGH_WF() = 1;
    const LineRun r = freadm(l, sfreq, sdens);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");  // converged
    const std::vector<double>& w = r.model.ANALYSIS_FREQS;
    std::vector<double> V;
    for (int n = 1; n <= N + 1; ++n) {
        double v = 0.0, prev = 0.0;
        for (std::size_t i = 0; i < w.size(); ++i) {
            const double f = w[i] * w[i] * std::norm(displacement(r, r.model.NODE_DOF_START[static_cast<std::size_t>(n - 1)], i)) * sdens[i];
            if (i > 0) v += 0.5 * (f + prev) * (w[i] - w[i - 1]);
            prev = f;
        }
        V.push_back(v);
    }
    for (int e = 0; e < N; ++e)
        for (int k = 0; k < NIP; ++k) {
            const double t = 0.5 * k;
            const std::size_t p = static_cast<std::size_t>(NIP * e + k);
            double c = 0.0, unused = 0.0;
            LINCUR(1, (1 - t) * V[static_cast<std::size_t>(e)] + t * V[static_cast<std::size_t>(e + 1)], 0.0, 0.0, 0.0, c,
                   unused);
            const double got = r.work.COEFFS[3 * p];
            EXPECT_NEAR(got, c, 0.005 / 3.0 * got + 1e-12) << e << ' ' << k;
            EXPECT_EQ(r.work.COEFFS[3 * p + 1], 0.0);
            EXPECT_EQ(r.work.COEFFS[3 * p + 2], 0.0);
        }
}

// Two soft elements with axial drag and no current: the free node's
// damping depends on its own velocity variance V (Simpson over each
// element, the variance linear between anchor 0, V and the fairlead's V_f,
// c = sqrt of the variance):
//   C(V) = G L / 6 (sqrt(V / 2) + 2 sqrt(V) + sqrt((V + V_f) / 2)),
// and the converged analysis solves V = F(V) of the one-degree-of-freedom
// response.  The test finds V by bisection.
TEST_F(TautLine, DragLinearisationConvergesToTheFixedPointOfTheFreeNode) {
    Line l = horizontal_line(2, 0.0f, 1.0e3f);
    l.segr[2] = 1.0e6f;  // emod: a soft line
    l.segr[7] = 5.0f;    // cdl
    const Spectrum sp = even_spectrum(30, 0.1f, 0.03f, 0.5f, 0.02f);
    const std::vector<float>& sfreq = sp.freqs;
    const std::vector<float>& sdens = sp.dens;
    RAYLEIGH_WF() = 1;
    const LineRun r = freadm(l, sfreq, sdens);
    ASSERT_EQ(r.status, 0) << r.out;
    const FE_LINE_MODEL& m = r.model;
    const double kappa = m.EA_TABLE[0] + m.ELEMENT_STATE[0], h = 50.0, h0 = m.ELEMENT_GEOMETRY[0];
    const double mu = m.SEGMENT_PROPERTIES[2], G = m.DRAG_FACTORS[0], beta = m.FE_REAL_PARAMS[2];
    const std::vector<double>& w = r.model.ANALYSIS_FREQS;
    auto trapz = [&](auto f) {
        double sum = 0.0;
        for (std::size_t i = 1; i < w.size(); ++i)
            sum += 0.5 * (f(i) * sdens[i] + f(i - 1) * sdens[i - 1]) * (w[i] - w[i - 1]);
        return sum;
    };
    const double Vf = trapz([&](std::size_t i) { return w[i] * w[i]; });
    auto response = [&](double V, std::size_t i) {
        const double C = G * h / 6.0 * (std::sqrt(V / 2) + 2 * std::sqrt(V) + std::sqrt((V + Vf) / 2));
        const double K = 2 * kappa / h, M = 2 * mu * h0 / 3;
        const cd Z(K - w[i] * w[i] * M, -w[i] * C - w[i] * beta * K);
        return kappa / h * cd(1.0, -w[i] * beta) / Z;  // unit fairlead motion
    };
    double lo = 0.0, hi = Vf;
    for (int k = 0; k < 200; ++k) {
        const double V = 0.5 * (lo + hi);
        const double F = trapz([&](std::size_t i) { return w[i] * w[i] * std::norm(response(V, i)); });
        (F > V ? lo : hi) = V;
    }
    const double V = 0.5 * (lo + hi);
    const double s1 = std::sqrt(trapz([&](std::size_t i) { return std::norm(kappa / h * response(V, i)); }));
    const double s2 = std::sqrt(trapz([&](std::size_t i) { return std::norm(kappa / h * (1.0 - response(V, i))); }));
    // Without drag the answer would be far off: the damping matters here.
    const double s1_free = std::sqrt(trapz([&](std::size_t i) { return std::norm(kappa / h * response(0.0, i)); }));
    ASSERT_GT(std::abs(s1_free / s1 - 1.0), 0.1);
    EXPECT_NEAR(r.sigma[0] / s1, 1.0, 0.01);
    EXPECT_NEAR(r.sigma[1] / s2, 1.0, 0.01);
}

// Finer lines approach the continuous rod u = U sin(k x) / sin(k L),
// k^2 = omega^2 mu' / (kappa (1 - i omega beta)), mu' the mass per metre of
// the stretched line: the tension of the first element against kappa u' at
// its middle (the error falls by about four when the elements halve).
TEST_F(TautLine, FinerLinesApproachTheContinuousRod) {
    const Spectrum sp = even_spectrum(30, 2.0f, 2.0f, 1.0f);
    const std::vector<float>& sfreq = sp.freqs;
    const std::vector<float>& sdens = sp.dens;
    RAYLEIGH_WF() = 1;
    std::vector<double> error;
    for (int N : {10, 20, 40}) {
        const float h = 500.0f / static_cast<float>(N);
        Segment s{N};
        s.length = 500.0f;
        s.cdn = s.cdl = 0.0f;
        Line l = make_line({s});
        for (int n = 0; n < l.NNOD; ++n) {
            l.coords[static_cast<std::size_t>(3 * n)] = h * static_cast<float>(n);
            l.coords[static_cast<std::size_t>(3 * n + 2)] = 50.0f;
            l.tens[static_cast<std::size_t>(n)] = 1.0e6f;
        }
        reset_freadm_work();
        const LineRun r = freadm(l, sfreq, sdens);
        ASSERT_EQ(r.status, 0) << r.out;
        const FE_LINE_MODEL& m = r.model;
        const double kappa = m.EA_TABLE[0] + m.ELEMENT_STATE[0], beta = m.FE_REAL_PARAMS[2];
        const double mu = m.SEGMENT_PROPERTIES[2] * m.ELEMENT_GEOMETRY[0] / h, L = 500.0, x = 0.5 * h;
        const std::vector<double>& w = m.ANALYSIS_FREQS;
        double var = 0.0, prev = 0.0;
        for (std::size_t i = 0; i < w.size(); ++i) {
            const cd k = std::sqrt(w[i] * w[i] * mu / (kappa * cd(1.0, -w[i] * beta)));
            const double f = std::norm(kappa * k * std::cos(k * x) / std::sin(k * L)) * sdens[i];
            if (i > 0) var += 0.5 * (f + prev) * (w[i] - w[i - 1]);
            prev = f;
        }
        error.push_back(std::abs(r.sigma[0] / std::sqrt(var) - 1.0));
    }
    EXPECT_LT(error[1], 0.6 * error[0]);
    EXPECT_LT(error[2], 0.6 * error[1]);
    EXPECT_LT(error[2], 0.02);
}

TEST_F(TautLine, SecondPassScalesTheSeaStateToTheExtremeRatio) {
    Line l = horizontal_line(4, 0.0f);
    std::vector<float> sfreq, sdens;
    for (int i = 0; i < 30; ++i) sfreq.push_back(0.2f + 0.05f * i);
    for (int i = 0; i < 30; ++i) sdens.push_back(1.0f + 0.1f * static_cast<float>(i % 7));
    sdens.resize(60, 0.0f);
    RAYLEIGH_WF() = 1;
    const LineRun one = freadm(l, sfreq, sdens);
    ASSERT_EQ(one.status, 0) << one.out;
    reset_freadm_work();
    RAYLEIGH_WF() = 0;
    const LineRun two = freadm(l, sfreq, sdens);
    ASSERT_EQ(two.status, 0) << two.out;
    const std::size_t last = one.sigma.size() - 1;
    const double r = one.extreme[last] / one.sigma[last];
    ASSERT_GT(r, 2.0);
    for (std::size_t n = 0; n <= last; ++n) {
        EXPECT_EQ(two.sigma[n], one.sigma[n]) << n;
        EXPECT_NEAR(two.extreme[n] / (r * one.sigma[n]), 1.0, 1e-6) << n;
        // The significant value stays that of the real sea, below the extreme.
        EXPECT_EQ(two.signif[n], one.signif[n]) << n;
        EXPECT_LT(two.signif[n], two.extreme[n]) << n;
    }
    // No dynamic tension at the last node: the first pass stands, no NaN.
    reset_freadm_work();
    const LineRun calm = freadm(l, sfreq, std::vector<float>(60, 0.0f));
    ASSERT_EQ(calm.status, 0) << calm.out;
    for (std::size_t n = 0; n <= last; ++n) {
        EXPECT_EQ(calm.sigma[n], 0.0f);
        EXPECT_EQ(calm.extreme[n], 0.0f);
    }
}

TEST_F(TautLine, IterationLimitWarnsAndATooShortElementFailsThroughTheDriver) {
    Line l = horizontal_line(4, 1.2f);
    const Spectrum sp = even_spectrum(10, 0.3f, 0.1f, 1.0f);
    const std::vector<float>& sfreq = sp.freqs;
    const std::vector<float>& sdens = sp.dens;
    const LineRun built = freadm(l, sfreq, sdens);
    ASSERT_EQ(built.status, 0) << built.out;

    // One iteration only: the warning with IERR 1, status 0 (one pass).
    RAYLEIGH_WF() = 1;
    // Without current the first iteration has no drag damping.
    FE_LINE_MODEL m = built.model;
    m.FE_INT_PARAMS_2[14 - 1] = 1;
    double damping = -1.0;
    linedyn_services().sea_state_pass = [&](int, int, const FD_WORK& w) {
        damping = 0.0;
        for (double v : w.DAMPING) damping += std::abs(v);
    };
    const LineRun limited = driver(m, sfreq, sdens);
    linedyn_services().sea_state_pass = nullptr;
    EXPECT_EQ(damping, 0.0);
    EXPECT_EQ(limited.status, 0);
    EXPECT_EQ(limited.out,
              "\n   *** WARNING FROM ROUTINE - FD1SEA -      ***\n   *** AT OR NEAR LABEL 7200, IERR =    1   ***\n\n"
              "       Iteration no    1\n");
    for (float v : limited.sigma) EXPECT_TRUE(std::isfinite(v) && v > 0.0f);

    // Two nodes 5e-7 m apart: the damping step fails, FD1SEA reports its
    // error and the driver its own report with the sea-state trailer.
    m = built.model;
    m.NODE_COORDS[3 * 2] = m.NODE_COORDS[3 * 1] + 5.0e-7;
    const LineRun failed = driver(m, sfreq, sdens);
    EXPECT_EQ(failed.status, -1);
    const std::string want =
        "\n   *** ERROR RETURN FROM ROUTINE - HYDAMP - ***\n   *** AT OR NEAR LABEL  910, IERR =   -1   ***\n\n"
        "       *** ELEMENT LENGTH IS TOO SMALL\n       *** ELEMENT NUMBER :    2\n\n\n"
        "\n   *** ERROR RETURN FROM ROUTINE - FD1SEA - ***\n   *** AT OR NEAR LABEL 7200, IERR =   -1   ***\n\n"
        "       Iteration no    1\n"
        "\n   *** ERROR RETURN FROM ROUTINE - FD_TVQ - ***\n   *** AT OR NEAR LABEL 7200, IERR =   -1   ***\n\n"
        "\n        Sea state block number     1\n";
    EXPECT_EQ(failed.out.substr(0, want.size()), want);
    EXPECT_NE(failed.out.find("        Hs = "), std::string::npos);
}

}  // namespace
}  // namespace talvex::fd_taut_line_tests
