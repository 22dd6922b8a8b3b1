// ctest-labels: linedyn_sea_state
// One sea state and its tension statistics: the convergence test and the
// small kernels by hand, the quasi-static two-element line against its
// closed form, and the failure paths of the driver with their records.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "sea_state_fixture.hpp"
#include "linedyn/fd_sea_state.hpp"
#include "linedyn/fd_tension_stats.hpp"
#include "linedyn/freadm.hpp"
#include "linedyn/linedyn_services.hpp"
#include "linedyn/qel.hpp"
#include "loads/spectrum_sea.hpp"
#include "loads/stats_short_term.hpp"
#include "services/stats_settings.hpp"
#include "support/captured.hpp"

namespace talvex::fd_sea_state_tests {
namespace {

using cd = std::complex<double>;
using e2e::captured;
using namespace linedyn_test;

TEST(LineSpectralMoments, HandValuesAndTooFewPoints) {
    const std::vector<double> s = {1.0, 1.0}, w = {1.0, 2.0};
    double m0 = -1, m1 = -1, m2 = -1, m4 = -1;
    // Trapezoid over one interval of width 1: m0 = (1 + 1)/2 = 1, m1 = (1 + 2)/2 = 1.5, m2 = (1 +
    // 4)/2 = 2.5, m4 = (1 + 16)/2 = 8.5.
    LINE_SPECTRAL_MOMENTS(s, w, 2, m0, m1, m2, m4);
    EXPECT_DOUBLE_EQ(m0, 1.0);
    EXPECT_DOUBLE_EQ(m1, 1.5);
    EXPECT_DOUBLE_EQ(m2, 2.5);
    EXPECT_DOUBLE_EQ(m4, 8.5);
    // One point gives no interval, and all four moments come back 0.
    LINE_SPECTRAL_MOMENTS(s, w, 1, m0, m1, m2, m4);
    EXPECT_EQ(m0 + m1 + m2 + m4, 0.0);
}

TEST(Contes, RelativeChangesAgainstTheSinglePrecisionTolerance) {
    // The single-precision 0.005 widened to double is the value CONTES receives, so the boundary
    // case hits it exactly.
    const double tol = 0.005f;
    struct Case {
        const char* what;
        std::vector<double> now, prev;
        int converged;
    };
    // A change of exactly the tolerance does not converge, so the test is strict. Values come in
    // groups of three. A group of all-zero new values passes against a previous 0.001 but not
    // 0.01.
    const Case cases[] = {
        {"0.4 per cent", {1, 1, 1}, {1, 1, 0.996}, 1},
        {"0.6 per cent", {1, 1, 1}, {1, 0.994, 1}, 0},
        {"exactly the tolerance", {1, 1, 1}, {1 - tol, 1, 1}, 0},
        {"all new values 0 keep small previous ones", {0, 0, 0, 1, 1, 1}, {0.001, 0, 0, 1, 1, 1}, 1},
        {"all new values 0 keep large previous ones", {0, 0, 0, 1, 1, 1}, {0.01, 0, 0, 1, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        std::vector<double> prev = c.prev;
        int conv = 9;
        CONTES(0, static_cast<int>(c.now.size() / 3), 0.005f, c.now, prev, conv, -1);
        EXPECT_EQ(conv, c.converged) << c.what;
    }
}

TEST(SeaStateKernels, MatvecLoadsAndExpandedDisplacements) {
    // A (2 x 2 by columns), x, y.
    const std::vector<cd> A = {{1, 2}, {0, -1}, {3, 0.5}, {-2, 1}}, x = {{0.5, 1}, {2, -1}};
    std::vector<double> a, xv;
    for (const cd& v : A) a.insert(a.end(), {v.real(), v.imag()});
    for (const cd& v : x) xv.insert(xv.end(), {v.real(), v.imag()});
    const cd y0[2] = {{1, 1}, {-1, 2}};
    // Mode -1 subtracts A x from y, 0 overwrites y with it, and 1 adds it.
    for (int mode : {-1, 0, 1}) {
        std::vector<double> y = {y0[0].real(), y0[0].imag(), y0[1].real(), y0[1].imag()};
        COMPLEX_MATVEC(y, a, xv, 2, 1, 2, mode);
        for (int r = 0; r < 2; ++r) {
            const cd s = A[static_cast<std::size_t>(r)] * x[0] + A[static_cast<std::size_t>(r + 2)] * x[1];
            const cd want = mode < 0 ? y0[r] - s : mode == 0 ? s
                                                             : y0[r] + s;
            EXPECT_NEAR(y[static_cast<std::size_t>(2 * r)], want.real(), 1e-14) << mode;
            EXPECT_NEAR(y[static_cast<std::size_t>(2 * r + 1)], want.imag(), 1e-14) << mode;
        }
    }
    // Degrees of freedom: free (equation 1), prescribed (constraint 2),
    // fixed, free (equation 2); one direction of weight 4.
    const std::vector<int> eq = {1, -2, 0, 2};
    const std::vector<double> loads = {1, -1, 3, 0.5}, pm = {7, 8, 5, 6}, weights = {4.0};
    std::vector<double> slot(8, 9.0), work(4);
    // Values are scaled by sqrt of weight 4 = 2. Equation 1 gives 2 (1, -1). Constraint 2 takes
    // the second prescribed pair, 2 (5, 6) = (10, 12). The fixed freedom gives 0, and equation 2
    // gives 2 (3, 0.5) = (6, 1).
    EXPAND_DISPLACEMENTS(0, slot, loads, pm, weights, eq, 2, 8, 4, 2, work, -1);
    EXPECT_EQ(slot, (std::vector<double>{2, -2, 10, 12, 0, 0, 6, 1}));
    // The load loses the coupling matrix times the prescribed motion.
    std::vector<double> lv = {1, 1, -1, 2};
    // lv starts as y0 interleaved, so the expected result is y0 - A x, as in mode -1.
    PRESCRIBED_MOTION_LOAD(lv, a, xv, 1, 4, 4, 2, 2, work);
    for (int r = 0; r < 2; ++r) {
        const cd want = y0[r] - (A[static_cast<std::size_t>(r)] * x[0] + A[static_cast<std::size_t>(r + 2)] * x[1]);
        EXPECT_NEAR(lv[static_cast<std::size_t>(2 * r)], want.real(), 1e-14);
        EXPECT_NEAR(lv[static_cast<std::size_t>(2 * r + 1)], want.imag(), 1e-14);
    }
}

TEST(Fd1sea, WrongElementTypeIsRefusedWithItsRecord) {
    std::vector<int> p2(50, 0), ap(50, 0), kd(100, 0);
    // Entry 18 of p2 is the NNODIS named in the record. 4 is not 3, 6 or 12, so FD1SEA stops at
    // label 7010.
    p2[18 - 1] = 4;
    std::vector<float> rp(50, 0.0f);
    FD_LINE_ARRAYS L;
    L.FE_INT_PARAMS_2 = p2;
    L.ASSEMBLY_PARAMS = ap;
    L.FE_KEY_DATA = kd;
    L.FE_REAL_PARAMS = rp;
    FD_WORK W;
    int iter = 9, status = 9;
    const std::string out = captured([&](int u) { FD1SEA(0, L, {}, {}, W, iter, u, status); });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(out,
              "\n   *** ERROR RETURN FROM ROUTINE - FD1SEA - ***\n   *** AT OR NEAR LABEL 7010, IERR =   -1   ***\n\n"
              "       WRONG ELEMENT TYPE - NNODIS =    4\n       LEGAL VALUES 3, 6 AND 12 ( BAR AND BEAM )\n"
              "       CHECK FEM PROGRAM OF KALDUR INTERFACE !\n\n");
}

class SeaState : public LineAnalysisTest {};

TEST_F(SeaState, TwoElementsAtLowFrequencyCarryTheQuasiStaticTension) {
    const float T = 1.0e6f;
    Line l = horizontal_line(2, 0.0f, T);
    // EA of a 0.1 m diameter rod: pi/4 d^2 E, with E = 2e11.
    const float EA = 3.14159265f / 4.0f * 0.1f * 0.1f * 2.0e11f;
    // Two frequencies 0.001 apart at density 1; the second half of sdens is zero.
    const std::vector<float> sfreq = {0.001f, 0.002f}, sdens = {1.0f, 1.0f, 0.0f, 0.0f};
    RAYLEIGH_WF() = 1;
    const SeaStateRun r = run_sea_state(l, sfreq, sdens);
    ASSERT_EQ(r.status, 0) << r.out;
    // Half the fairlead motion stretches each element: tension (EA + T) U / (2 h);
    // sigma^2 is its square over the trapezoid of the two frequencies.
    const double tf = (static_cast<double>(EA) + T) / (2.0 * 50.0);
    const double dw = static_cast<double>(0.002f - 0.001f);
    EXPECT_NEAR(r.sigma[0] / (tf * std::sqrt(dw)), 1.0, 1e-6);
    // Three results for two elements, the last repeating element 2. Both elements carry nearly the
    // same tension.
    EXPECT_EQ(r.sigma[2], r.sigma[1]);
    EXPECT_NEAR(r.sigma[1], r.sigma[0], 1e-6 * r.sigma[0]);
}

TEST_F(SeaState, NonRayleighPeaksKeepTheSignificantValueOfTheRealSea) {
    // The second pass runs in a scaled sea only to find the extreme; the
    // significant value stays twice the standard deviation of the real sea
    // (the scaled sea would give sqrt 2 times the extreme).
    Line l = horizontal_line(2, 0.0f, 1.0e6f);
    const std::vector<float> sfreq = {0.001f, 0.002f}, sdens = {1.0f, 1.0f, 0.0f, 0.0f};
    // RAYLEIGH_WF 0 selects the non-Rayleigh path described above.
    RAYLEIGH_WF() = 0;
    const SeaStateRun r = run_sea_state(l, sfreq, sdens);
    ASSERT_EQ(r.status, 0) << r.out;
    for (std::size_t n = 0; n < r.sigma.size(); ++n) {
        ASSERT_GT(r.sigma[n], 0.0f) << n;
        EXPECT_NEAR(r.signif[n], 2.0f * r.sigma[n], 1e-5f * r.sigma[n]) << n;
    }
}

TEST_F(SeaState, ThreeSegmentLineInAJonswapSeaWithCurrentGivesFiniteResults) {
    Line l = three_segment_line(4, true);
    // A current of 0.5 along x at every node, so the relative speed is nonzero from the start.
    for (int n = 0; n < l.NNOD; ++n) l.curr[static_cast<std::size_t>(3 * n)] = 0.5f;
    std::vector<float> sfreq, sdens;
    // 40 evenly spaced frequencies from 0.2 to 1.76, since uneven grids are refused (last case of
    // the next test).
    for (int i = 0; i < 40; ++i) sfreq.push_back(0.2f + 0.04f * i);
    // JONSWAP density at each frequency. sdens is then padded with zeros to twice the frequency
    // count, as in the other runs.
    for (float w : sfreq) sdens.push_back(JOSPEC(0.6283185f, 0.0081f, 1.25f, 3.3f, 0.07f, 0.09f, w, 9.81f));
    sdens.resize(2 * sfreq.size(), 0.0f);
    const SeaStateRun r = run_sea_state(l, sfreq, sdens);
    ASSERT_EQ(r.status, 0) << r.out;
    for (std::size_t n = 0; n < r.sigma.size(); ++n) {
        for (float v : {r.sigma[n], r.signif[n], r.extreme[n], r.tz[n]}) {
            EXPECT_TRUE(std::isfinite(v)) << n;
            EXPECT_GE(v, 0.0f) << n;
        }
    }
    EXPECT_GT(r.sigma.back(), 0.0f);
}

TEST_F(SeaState, FailuresOfTheDriverAndItsStepsWithTheirRecords) {
    // No current: the drag coefficients grow from 0 over several iterations.
    Line l = three_segment_line(4, false);
    std::vector<float> sfreq, sdens;
    for (int i = 0; i < 10; ++i) sfreq.push_back(0.3f + 0.1f * i);
    for (int i = 0; i < 20; ++i) sdens.push_back(i < 10 ? 1.0f : 0.0f);

    // The solve failing at frequency 7 of iteration 3.
    int calls = 0;
    // The replacement forwards to COMSOL and counts calls. With 10 frequencies and one solve each,
    // call 2 x 10 + 7 = 27 is frequency 7 of iteration 3, where ierr is forced to -3.
    linedyn_services().COMSOL = [&](std::span<double> A, std::span<double> B, std::span<const int> msky, double eps,
                                    int neq2, int nrhs, int unit, int iflag, int& ierr) {
        COMSOL(A, B, msky, eps, neq2, nrhs, unit, iflag, ierr);
        if (++calls == 2 * 10 + 7) ierr = -3;
    };
    SeaStateRun r = run_sea_state(l, sfreq, sdens);
    EXPECT_EQ(r.status, -1);
    // FD_TVQ reports at 7200 with the same IERR, FD1SEA at 7300 with iteration and frequency, then
    // the sea-state block trailer; FREADM adds its own line.
    const std::string fd1sea =
        "\n   *** ERROR RETURN FROM ROUTINE - FD1SEA - ***\n   *** AT OR NEAR LABEL 7300, IERR =   -3   ***\n\n"
        "       Iteration no    3\n       Frequency no     7\n"
        "\n   *** ERROR RETURN FROM ROUTINE - FD_TVQ - ***\n   *** AT OR NEAR LABEL 7200, IERR =   -3   ***\n\n"
        "\n        Sea state block number     1\n";
    EXPECT_NE(r.out.find(fd1sea), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" ERROR in FREADM: Error return from FD_TVQ"), std::string::npos);
    // Without the reset the failing solver would stay in place for the later runs.
    reset_linedyn_services();

    // Vessel frequencies out of order (a new vessel copy): TRANOM's
    // failure, 7020, no trailer.
    reset_fem_vessel_rao();
    // With this vessel data TRANOM fails at 1001 and FD_TVQ stops at 7020; the sea-state trailer
    // is absent on this path.
    r = run_sea_state(l, sfreq, sdens, {0.2f, 0.2f, 1.0f, 2.0f});
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(r.out.find("ROUTINE - TRANOM - ***\n   *** AT OR NEAR LABEL 1001"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ROUTINE - FD_TVQ - ***\n   *** AT OR NEAR LABEL 7020"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Sea state block number"), std::string::npos);
    reset_fem_vessel_rao();

    // The fifth work array of the driver cannot be had.
    std::vector<int> asked;
    // The probe records every size requested and throws std::bad_alloc at 105. asked.back() then
    // shows nothing was requested after the failure.
    linedyn_services().allocation_probe = [&](int n) {
        asked.push_back(n);
        if (n == 105) throw std::bad_alloc();
    };
    r = run_sea_state(l, sfreq, sdens);
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(r.out.find("ERROR in FD: Memory allocation failed"), std::string::npos) << r.out;
    EXPECT_EQ(asked.back(), 105);
    reset_linedyn_services();

    // Uneven frequencies are refused before anything is built.
    std::vector<float> uneven = sfreq;
    // Moving one frequency by 0.03 breaks the spacing. The whole output is then the single FREADM
    // line.
    uneven[4] += 0.03f;
    r = run_sea_state(l, uneven, sdens);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.out, " ERROR in FREADM: Frequencies of the wave spectrum are not evenly spaced\n");
}

}  // namespace
}  // namespace talvex::fd_sea_state_tests

namespace talvex::fd_sea_state_tests {
namespace {

// Two bar elements (three nodes of three degrees of freedom), one response
// column at three frequencies.
struct StatsFixture {
    // Element 1 joins nodes 1-2 and element 2 joins nodes 2-3. dofs lists each node's first
    // freedom, 1, 4, 7, and a closing 10.
    std::vector<int> nodes = {1, 2, 2, 3}, start = {1, 3, 5}, dofs = {1, 4, 7, 10}, p2 = std::vector<int>(50, 0);
    // force holds 36 values per element, of which only the first 6 (column 1) are read. disp is
    // complex: 9 freedoms at 3 frequencies spaced 0.5.
    std::vector<double> force = std::vector<double>(72, 0.0), disp = std::vector<double>(2 * 9 * 3),
                        om = {0.5, 1.0, 1.5}, s = {1.0, 2.0, 1.0}, tf = std::vector<double>(18);
    std::vector<float> sigma = std::vector<float>(3, -1.0f), signif = sigma, extreme = sigma, tz = sigma;
    StatsFixture() {
        // Entry 18 is NNODIS = 3, a bar. Clearing entry 12, as done below, turns the direction sum
        // off.
        p2[6 - 1] = 3;
        p2[8 - 1] = 1;
        p2[11 - 1] = 1;
        p2[12 - 1] = 1;
        p2[18 - 1] = 3;
        p2[19 - 1] = 6;
        for (std::size_t k = 0; k < 6; ++k) {
            force[k] = 1.0 + 0.5 * static_cast<double>(k);       // element 1, column 1
            force[36 + k] = 2.0 - 0.3 * static_cast<double>(k);  // element 2, column 1
            force[6 + k] = 99.0;                                 // column 2 is not used
        }
        for (std::size_t i = 0; i < disp.size(); ++i) disp[i] = std::sin(0.7 * static_cast<double>(i)) * 1e-2;
    }
    int run(int unit = -1) {
        int status = 9;
        // The duration 10800 is the same value the test passes to SHORT_TERM_EXTREME.
        PRINFD_TVQ(sigma, signif, extreme, tz, 10800.0f, 3, 9, 2, nodes, start, dofs, p2, force, disp, om, s, tf, unit,
                   status);
        return status;
    }
};

TEST_F(SeaState, TensionStatisticsOfTheElementsFirstEnds) {
    StatsFixture f;
    ASSERT_EQ(f.run(), 0);
    for (int e = 0; e < 2; ++e) {
        std::vector<double> st;
        for (int i = 0; i < 3; ++i) {
            cd t = 0.0;
            // Element e's tension transfer function: its six column-1 force coefficients times the
            // complex displacements of nodes e + 1 and e + 2.
            for (int k = 0; k < 6; ++k) {
                const std::size_t dof = static_cast<std::size_t>(3 * e + k);  // nodes e + 1 and e + 2
                const std::size_t o = 2 * (dof + 9 * static_cast<std::size_t>(i));
                t += f.force[static_cast<std::size_t>(36 * e + k)] * cd(f.disp[o], f.disp[o + 1]);
            }
            // The spectrum is |t|^2 times the wave density s at that frequency.
            st.push_back(std::norm(t) * f.s[static_cast<std::size_t>(i)]);
        }
        // Trapezoid with step 0.5: 0.5 (st0/2 + st1 + st2/2) = 0.25 (st0 + 2 st1 + st2). m2
        // weights the same terms by omega^2 = 0.25, 1, 2.25.
        const double m0 = 0.25 * (st[0] + 2 * st[1] + st[2]);
        const double m2 = 0.25 * (0.25 * st[0] + 2 * st[1] + 2.25 * st[2]);
        float sig = 0, ext = 0, tzw = 0;
        SHORT_TERM_EXTREME(EXTREME_KIND(), stats_settings().QUANTILE, static_cast<float>(m0), static_cast<float>(m2),
                           10800.0f, sig, ext, tzw);
        EXPECT_NEAR(f.sigma[static_cast<std::size_t>(e)] / std::sqrt(m0), 1.0, 1e-7) << e;
        EXPECT_NEAR(f.signif[static_cast<std::size_t>(e)], sig, 1e-6 * sig) << e;
        EXPECT_NEAR(f.extreme[static_cast<std::size_t>(e)], ext, 1e-6 * ext) << e;
        EXPECT_NEAR(f.tz[static_cast<std::size_t>(e)], tzw, 1e-6 * tzw) << e;
    }
    EXPECT_EQ(f.sigma[2], f.sigma[1]);
    EXPECT_EQ(f.extreme[2], f.extreme[1]);
    EXPECT_EQ(f.tz[2], f.tz[1]);

    // No direction summed: every result 0.
    StatsFixture none;
    // With entry 12 cleared, every output is 0 and status is still 0.
    none.p2[12 - 1] = 0;
    ASSERT_EQ(none.run(), 0);
    for (std::size_t n = 0; n < 3; ++n) EXPECT_EQ(none.sigma[n] + none.signif[n] + none.extreme[n] + none.tz[n], 0.0f);

    // A work array that cannot be had.
    StatsFixture short_of_memory;
    // Refusing the request of 202 makes PRINFD_TVQ return -1 with its memory record.
    linedyn_services().allocation_probe = [](int n) {
        if (n == 202) throw std::bad_alloc();
    };
    int status = 0;
    const std::string out = captured([&](int u) { status = short_of_memory.run(u); });
    EXPECT_EQ(status, -1);
    EXPECT_NE(out.find("PRINFD_TVQ"), std::string::npos) << out;
    EXPECT_NE(out.find("Memory allocation failed"), std::string::npos) << out;
}

}  // namespace
}  // namespace talvex::fd_sea_state_tests
