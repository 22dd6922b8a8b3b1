// Quadrature, gamma function and multilinear tables.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "numerics/integration.hpp"
#include "numerics/unit_output.hpp"
#include "utility/run_stop.hpp"

namespace talvex::integration_tests {
namespace {

// Collects every record written through the unit record writer, with its unit, for the lifetime of
// the object. The destructor removes the writer so the lambda never refers to a destroyed object.
struct CaptureRecords {
    std::vector<std::pair<int, std::string>> records;
    CaptureRecords() {
        set_unit_record_writer(
            [this](int unit, std::string_view r) { records.emplace_back(unit, std::string(r)); });
    }
    ~CaptureRecords() { set_unit_record_writer(nullptr); }
};

TEST(Gamma, AgainstTheStandardLibrary) {
    // The reference uses the float-rounded argument, so only the error of GAMMA is measured.
    // Comparing the ratio makes the tolerance relative, and it is looser on [2, 4).
    for (double x = 0.05; x <= 12.0; x += 0.05) {
        const double tol = (x >= 2.0 && x < 4.0) ? 1e-5 : 1e-6;
        const float g = GAMMA(static_cast<float>(x));
        const double exact = std::tgamma(static_cast<double>(static_cast<float>(x)));
        EXPECT_NEAR(g / exact, 1.0, tol) << x;
    }
    EXPECT_EQ(GAMMA(1.0f), 1.0f);
    // GAMMA(0.5) is the square root of pi.
    EXPECT_FLOAT_EQ(GAMMA(0.5f), 1.7724539f);
    EXPECT_NEAR(GAMMA(5.0f), 24.0f, 24.0f * 1e-6f);
}

TEST(Trapz, ExactForLinearDataOnUnequalSpacing) {
    // Steps of at least 0.05 from -1 keep x strictly increasing, and n runs from 2 to 21 points.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> step(0.05f, 2.0f);
    for (int t = 0; t < 20; ++t) {
        const int n = 2 + t;
        std::vector<float> x(static_cast<std::size_t>(n)), f(x.size());
        float v = -1.0f;
        for (auto& e : x) e = (v += step(rng));
        for (std::size_t i = 0; i < x.size(); ++i) f[i] = 3.0f - 2.0f * x[i];
        float r = 0;
        TRAPZ(n, x, f, r, 6);
        const double a = x.front(), b = x.back();
        // The integral of 3 - 2x from a to b is 3(b - a) - (b² - a²). The trapezoid rule
        // reproduces it for linear data up to float rounding.
        const double exact = 3.0 * (b - a) - (b * b - a * a);
        EXPECT_NEAR(r, exact, 2e-5 * (1 + std::fabs(exact)));
    }
    // A constant 1 over [0, 2] has an integral of exactly 2.
    const std::vector<float> x2{0, 2}, f2{1, 1};
    float r = 0;
    TRAPZ(2, x2, f2, r, 6);
    EXPECT_EQ(r, 2.0f);
}

TEST(Trapz, OnePointEndsTheRun) {
    // A single point writes two records to the given unit 21, throws StopRun with code 1 and
    // leaves the result untouched.
    CaptureRecords cap;
    const std::vector<float> x{1}, f{1};
    float r = -5;
    try {
        TRAPZ(1, x, f, r, 21);
        FAIL() << "no stop";
    } catch (const StopRun& stop) {
        EXPECT_EQ(stop.code(), 1);
    }
    EXPECT_EQ(r, -5.0f);
    ASSERT_EQ(cap.records.size(), 2u);
    EXPECT_EQ(cap.records[0].first, 21);
    EXPECT_NE(cap.records[0].second.find("**** ERROR TERMINATION IN TRAPZ ROUTINE ****"), std::string::npos);
    EXPECT_NE(cap.records[1].second.find("NUMBER OF INTEGRATION POINTS IS "), std::string::npos);
}

TEST(Simpue, ExactCases) {
    // Cubics on equal spacing over an even number of intervals.
    std::vector<float> x, f;
    for (int i = 0; i <= 8; ++i) {
        x.push_back(0.5f * static_cast<float>(i));
        f.push_back(x.back() * x.back() * x.back() - 2 * x.back() + 1);
    }
    const double b = 4.0;
    // In these calls, the first pair of 1-based indices bounds the points the rule may use and the
    // second pair bounds the integration interval, as the end-rule comments below show. x from 0
    // to 4 in steps of 0.5 gives 8 intervals, and the integral of x³ - 2x + 1 over [0, 4] is 64 -
    // 16 + 4 = 52.
    EXPECT_NEAR(SIMPUE(1, 9, 1, 9, x, f), b * b * b * b / 4 - b * b + b, 1e-4);
    // Quadratics on equal spacing over an odd number of intervals, both
    // end rules (point after available or not).
    std::vector<float> q(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) q[i] = x[i] * x[i];
    // Seven intervals up to 3.5 are an odd number, so an end rule is needed. The exact value is
    // 3.5³/3, about 14.29.
    EXPECT_NEAR(SIMPUE(1, 9, 1, 8, x, q), 3.5 * 3.5 * 3.5 / 3, 1e-4);  // uses point 9
    EXPECT_NEAR(SIMPUE(1, 8, 1, 8, x, q), 3.5 * 3.5 * 3.5 / 3, 1e-4);  // uses point 6
    // Linear data on unequal spacing, every path.
    const std::vector<float> xu{0, 0.3f, 1.0f, 1.2f, 2.5f, 2.6f, 4.0f};
    std::vector<float> fu(xu.size());
    // For f = 2x - 1, the integral from a to c is (c² - c) - (a² - a). The loops cover every
    // interval, first with all seven points available and then with only the interval's own
    // points.
    for (std::size_t i = 0; i < xu.size(); ++i) fu[i] = 2 * xu[i] - 1;
    auto exact = [&](int i1, int i2) {
        const double a = xu[static_cast<std::size_t>(i1 - 1)], c = xu[static_cast<std::size_t>(i2 - 1)];
        return (c * c - c) - (a * a - a);
    };
    for (int i1 = 1; i1 <= 7; ++i1) {
        for (int i2 = i1; i2 <= 7; ++i2) {
            EXPECT_NEAR(SIMPUE(1, 7, i1, i2, xu, fu), exact(i1, i2), 2e-5) << i1 << ".." << i2;
            EXPECT_NEAR(SIMPUE(i1, i2, i1, i2, xu, fu), exact(i1, i2), 2e-5) << i1 << ".." << i2;
        }
    }
    const std::vector<float> x3{0, 1, 3};
    // f = x on {0, 1, 3} integrates to 9/2. x² integrates to 8/3 on [0, 2], 1/3 on [0, 1] and 7/3
    // on [1, 2], all exact for a quadratic through three points.
    EXPECT_NEAR(SIMPUE(1, 3, 1, 3, x3, x3), 4.5f, 1e-6f);
    const std::vector<float> x2{0, 1, 2}, sq{0, 1, 4};
    EXPECT_NEAR(SIMPUE(1, 3, 1, 3, x2, sq), 8.0f / 3, 1e-6f);
    EXPECT_NEAR(SIMPUE(1, 3, 1, 2, x2, sq), 1.0f / 3, 1e-6f);  // point after the interval
    EXPECT_NEAR(SIMPUE(1, 3, 2, 3, x2, sq), 7.0f / 3, 1e-6f);  // point before the interval
    // Both neighbours available: the mean of the two estimates, here on an
    // unequally spaced cubic where the two differ.
    const std::vector<float> x4{0, 1, 2, 4}, cube{0, 1, 8, 64};
    // With h = 1, the parabola through x = 0, 1, 2 gives (5·8 + 8·1 - 0)/12 = 4 on [1, 2], above
    // the exact 3.75. The test expects the mean of this and the estimate from the points 1, 2 and
    // 4.
    const float before = 1.0f / 12 * (5 * 8 + 8 * 1 - 0);  // parabola through 0, 1, 2
    const float after = 1.0f / 12 * (5 * 1 + 8 * 8 - 64 - (4 - 2 - 1) * (1 - 64) / (4 - 1.0f));
    EXPECT_NEAR(SIMPUE(1, 4, 2, 3, x4, cube), 0.5f * (before + after), 1e-5f);
    // An interval of one point integrates to zero.
    EXPECT_EQ(SIMPUE(1, 3, 2, 2, x2, sq), 0.0f);
}

TEST(Numint, OneAndTwoDimensionsBothRules) {
    // x on 0..2 (5 points), y on 1..3 (3 points), equal spacing;
    // f(x) = x^3 (Simpson exact), g(y) = y^2 (Simpson exact).
    const std::vector<float> xs{0, 0.5f, 1, 1.5f, 2}, ys{1, 2, 3};
    // The arguments of all dimensions lie end to end, x then y, and the table is stored with x
    // varying fastest.
    std::vector<float> arg = xs;
    arg.insert(arg.end(), ys.begin(), ys.end());
    const int dims[2] = {5, 3};
    std::vector<float> table;
    for (float y : ys)
        for (float x : xs) table.push_back(x * x * x * y * y);
    float r = 0;
    // The arguments after the result select the rule (2 Simpson, 1 trapezoid), the trace level and
    // the output unit. The table is overwritten in place, so each case below builds its own.
    NUMINT(2, dims, arg, table, r, 2, 0, 6);
    EXPECT_NEAR(r, 4.0 * 26.0 / 3.0, 1e-4);
    // The first NY positions now hold the column integrals 4 * y^2.
    EXPECT_NEAR(table[0], 4.0f, 1e-5f);
    EXPECT_NEAR(table[1], 16.0f, 1e-5f);
    EXPECT_NEAR(table[2], 36.0f, 1e-4f);

    // Trapezoid on linear factors with unequal spacing: f(x) = x + 1, g(y) = 2y.
    const std::vector<float> xu{0, 0.4f, 1.5f, 2}, yu{0, 1, 3};
    std::vector<float> argu = xu;
    argu.insert(argu.end(), yu.begin(), yu.end());
    const int dimsu[2] = {4, 3};
    std::vector<float> tu;
    for (float y : yu)
        for (float x : xu) tu.push_back((x + 1) * 2 * y);
    // Linear factors make the trapezoid rule exact on any spacing. x + 1 over [0, 2] gives 4 and
    // 2y over [0, 3] gives 9, so the product is 36.
    NUMINT(2, dimsu, argu, tu, r, 1, 0, 6);
    EXPECT_NEAR(r, 4.0 * 9.0, 1e-4);

    // One dimension.
    std::vector<float> f1{0, 0.125f, 1, 3.375f, 8};
    NUMINT(1, dims, xs, f1, r, 2, 0, 6);
    EXPECT_NEAR(r, 4.0, 1e-5);
    // The trapezoid rule with h = 0.5 gives 0.5 · (0/2 + 0.125 + 1 + 3.375 + 8/2) = 4.25, against
    // Simpson's exact 4.
    NUMINT(1, dims, xs, f1, r, 1, 0, 6);
    EXPECT_NEAR(r, 4.25, 1e-5);  // trapezoid of x^3 with h = 0.5
}

TEST(Numint, TraceAndUnknownMethod) {
    CaptureRecords cap;
    const std::vector<float> x{0, 1};
    std::vector<float> f{1, 3};
    const int n[1] = {2};
    float r = 0;
    // Trace level 5 writes the entry and leave lines, the input listing and the result, all to
    // unit 9. f from 1 to 3 over [0, 1] gives 2.
    NUMINT(1, n, x, f, r, 1, 5, 9);
    EXPECT_FLOAT_EQ(r, 2.0f);
    std::string all;
    for (const auto& [unit, rec] : cap.records) {
        EXPECT_EQ(unit, 9);
        all += rec + "\n";
    }
    for (const char* text : {"ENTER SUBROUTINE  N U M I N T    ", "NNDIM  = ", "IMETH  = ", "ITEST  = ",
                             "NDIM   = ", "  ARGUMENT      FUNCTION", "FUNCTION INTEGRAL VALUE = ",
                             "COMPUTATIONS BY NUMINT COMPLETED", "LEAVE SUBROUTINE  N U M I N T    "}) {
        EXPECT_NE(all.find(text), std::string::npos) << text;
    }
    cap.records.clear();
    NUMINT(1, n, x, f, r, 1, 4, 9);  // level 4: no input listing, no leave line
    all.clear();
    for (const auto& rec : cap.records) all += rec.second + "\n";
    EXPECT_EQ(all.find("ARGUMENT"), std::string::npos);
    EXPECT_EQ(all.find("LEAVE"), std::string::npos);
    EXPECT_NE(all.find("COMPUTATIONS BY NUMINT COMPLETED"), std::string::npos);

    cap.records.clear();
    try {
        // Method 3 is not provided. The call writes two records and throws StopRun with code 1.
        NUMINT(1, n, x, f, r, 3, 0, 9);
        FAIL() << "no stop";
    } catch (const StopRun& stop) {
        EXPECT_EQ(stop.code(), 1);
    }
    ASSERT_EQ(cap.records.size(), 2u);
    EXPECT_NE(cap.records[0].second.find("*** ERROR TERMINATION IN NUMINT ROUTINE ***"), std::string::npos);
    EXPECT_NE(cap.records[1].second.find("IS NOT INCLUDED"), std::string::npos);
}

// Multilinear tables reproduce multilinear functions everywhere.
TEST(Pol, LinearBilinearTrilinearInsideAndOutside) {
    // The function is linear in each variable separately, so multilinear interpolation and
    // extrapolation reproduce it.
    auto f3 = [](float x, float y, float z) {
        return 1.0f + 2.0f * x - 0.5f * y + 0.25f * z + 0.5f * x * y - 0.125f * y * z + 0.0625f * x * z +
               0.03125f * x * y * z;
    };
    const std::vector<float> xt{0, 1, 3, 4}, yt{-1, 0, 2}, zt{0, 2};
    // The leading dimensions are larger than the counts, and the unused slots keep 1e30, so
    // reading any of them would spoil the match.
    const int ld1 = 6, ld2 = 5;  // larger than the counts
    std::vector<float> ft(static_cast<std::size_t>(ld1 * ld2 * 2), 1e30f);
    // Entry (i, j, l) is stored at i + ld1 · (j + ld2 · l).
    for (int l = 0; l < 2; ++l)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 4; ++i)
                ft[static_cast<std::size_t>(i + ld1 * (j + ld2 * l))] = f3(xt[static_cast<std::size_t>(i)], yt[static_cast<std::size_t>(j)], zt[static_cast<std::size_t>(l)]);
    // The points include nodes, an interior point and points outside the table on every side.
    const float pts[][3] = {{0.5f, 1.0f, 1.0f}, {-1.0f, -2.0f, -1.0f}, {5.0f, 3.0f, 3.0f}, {3.0f, 0.0f, 2.0f}, {2.2f, 1.7f, 0.3f}, {4.0f, 2.0f, 0.0f}};
    for (const auto& p : pts) {
        float f = 0;
        int ierr = 5;
        // ierr starts at 5, so the check shows that a successful call writes 0.
        POL3(5, 6, p[0], p[1], p[2], xt.data(), 4, ld1, yt.data(), 3, ld2, zt.data(), 2, 0, ft.data(), f, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_NEAR(f, f3(p[0], p[1], p[2]), 1e-4f * (1 + std::fabs(f))) << p[0] << " " << p[1] << " " << p[2];
        // Slice z = 0 through POL2, line y = -1, z = 0 through POL1.
        POL2(5, 6, p[0], p[1], xt.data(), 4, ld1, yt.data(), 3, ld2, ft.data(), f, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_NEAR(f, f3(p[0], p[1], 0), 1e-4f * (1 + std::fabs(f)));
        // POL1 reads the first row of the table, where y = -1 and z = 0.
        POL1(5, 6, p[0], xt.data(), 4, ld1, ft.data(), f, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_NEAR(f, f3(p[0], -1, 0), 1e-4f * (1 + std::fabs(f)));
    }
    const float xt2[2] = {0, 1}, ft2[2] = {0, 10};
    float f = 0;
    int ierr = 0;
    // The two-point table f = 10x is extrapolated linearly: 2 gives 20 and -1 gives -10. In the
    // next call, a count of 1 gives 0.
    POL1(5, 6, 2.0f, xt2, 2, 2, ft2, f, ierr);
    EXPECT_FLOAT_EQ(f, 20.0f);
    POL1(5, 6, -1.0f, xt2, 2, 2, ft2, f, ierr);
    EXPECT_FLOAT_EQ(f, -10.0f);
    POL1(5, 6, -1.0f, xt2, 1, 2, ft2, f, ierr);
    EXPECT_EQ(f, 0.0f);
    // A single y row returns the x interpolation.
    POL2(5, 6, 0.5f, 7.0f, xt2, 2, 2, xt2, 1, 1, ft2, f, ierr);
    EXPECT_FLOAT_EQ(f, 5.0f);
}

TEST(Pol, EmptyTableReportsAndPauses) {
    CaptureRecords cap;
    int pauses = 0;
    // The hook is called once per reported error with the two units passed to the routine. It is
    // cleared before the count is checked.
    set_pause_hook([&](int in, int out) {
        EXPECT_EQ(in, 5);
        EXPECT_EQ(out, 16);
        ++pauses;
    });
    const float t[2] = {0, 1};
    float f = 42;
    int ierr = 0;
    // An empty or negative count sets ierr to -1 and leaves f unchanged.
    POL1(5, 16, 0.5f, t, 0, 2, t, f, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(f, 42.0f);
    POL2(5, 16, 0.5f, 0.5f, t, 2, 2, t, -3, 2, t, f, ierr);
    EXPECT_EQ(ierr, -1);
    POL3(5, 16, 0.5f, 0.5f, 0.5f, t, 2, 2, t, 2, 2, t, 0, 0, t, f, ierr);
    EXPECT_EQ(ierr, -1);
    // Inner failure of POL3 (empty x table) reported by POL1.
    POL3(5, 16, 0.5f, 0.5f, 0.5f, t, 0, 2, t, 2, 2, t, 2, 0, t, f, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(f, 42.0f);
    set_pause_hook(nullptr);
    // Four errors give four pauses and four records on unit 16: one each from POL1, POL2 and POL3,
    // and one from the inner POL1 of the last POL3.
    EXPECT_EQ(pauses, 4);
    ASSERT_EQ(cap.records.size(), 4u);
    EXPECT_NE(cap.records[0].second.find("*** ERROR IN POL1 *** NX1="), std::string::npos);
    EXPECT_NE(cap.records[0].second.find(" 0"), std::string::npos);
    EXPECT_NE(cap.records[1].second.find("*** ERROR IN POL2 *** NX2="), std::string::npos);
    EXPECT_NE(cap.records[1].second.find("-3"), std::string::npos);
    EXPECT_NE(cap.records[2].second.find("*** ERROR IN POL3 *** NX3="), std::string::npos);
    EXPECT_NE(cap.records[3].second.find("*** ERROR IN POL1 *** NX1="), std::string::npos);
    EXPECT_EQ(cap.records[0].first, 16);
}

}  // namespace
}  // namespace talvex::integration_tests
