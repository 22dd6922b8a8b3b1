// ctest-labels: lookups
// Interpolation in a line characteristic: exactness on polynomials, the
// rules below and beyond the table, the messages, and a round trip on a
// closed-form catenary characteristic.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "lookups_oracle.hpp"
#include "support/captured.hpp"
#include "support/lookup_dialogue.hpp"
#include "numerics/characteristic_interp.hpp"

namespace xlten_tests {

using namespace talvex;
using e2e::CapturedUnit;
using lookups_test::DialogueScope;
using lookups_test::ScriptedDialogue;

namespace {

struct Table {
    std::vector<float> A, B, C, D, X;
    int n() const { return static_cast<int>(X.size()); }
};

struct Result {
    float A = -111.0f, B = -222.0f, C = -333.0f, D = -444.0f;
    int status = -99;
};

Result lookup(const Table& t, float x, int mode = 0, int print = 0, int unit = -1) {
    Result r;
    XLTEN(print, 7, x, mode, t.A.data(), t.B.data(), t.C.data(), t.D.data(), t.X.data(), t.n(), r.A,
          r.B, r.C, r.D, r.status, 5, unit);
    return r;
}

void expect_rel(double got, double want, double tol) {
    EXPECT_NEAR(got, want, tol * std::max(1.0, std::fabs(want))) << "want " << want;
}

}  // namespace

TEST(QuadInterp3pt, ParabolaAndLinearFallback) {
    float y = 0.0f;
    QUAD_INTERP_3PT(0, 0.0f, 1.0f, 1.0f, 0.0f, 2.0f, 1.0f, 0.5f, y);
    EXPECT_FLOAT_EQ(y, 0.5f);  // dipping parabola dropped: the line through points 1 and 2
    QUAD_INTERP_3PT(1, 0.0f, 1.0f, 1.0f, 0.0f, 2.0f, 1.0f, 0.5f, y);
    EXPECT_FLOAT_EQ(y, 0.25f);  // (x - 1)^2 kept in mode 1
    // A rising parabola is reproduced in either mode, also between points 2 and 3.
    QUAD_INTERP_3PT(0, 1.0f, 2.0f, 2.0f, 5.0f, 4.0f, 17.0f, 3.0f, y);
    EXPECT_FLOAT_EQ(y, 10.0f);  // 1 + x^2
}

TEST(Xlten, ReproducesPolynomialColumnsInside) {
    Table t;
    for (int i = 0; i <= 4; ++i) {
        const float x = static_cast<float>(i);
        t.X.push_back(x);
        t.B.push_back(1 + 2 * x + 0.5f * x * x);
        t.A.push_back(3 + 4 * x);
        t.C.push_back(x * x);
        t.D.push_back(7);
    }
    for (float x : {0.0f, 0.5f, 1.7f, 3.2f, 4.0f}) {
        SCOPED_TRACE(x);
        const Result r = lookup(t, x);
        EXPECT_EQ(r.status, 0);
        expect_rel(r.B, 1 + 2 * x + 0.5 * x * x, 1e-5);
        expect_rel(r.A, 3 + 4 * x, 1e-5);
        expect_rel(r.C, x * x, 1e-5);
        expect_rel(r.D, 7, 1e-5);
    }
}

class XltenHand : public ::testing::Test {
protected:
    Table t{{100, 200, 300}, {50, 150, 250}, {1, 2, 4}, {-1, -2, -4}, {10, 20, 30}};
};

TEST_F(XltenHand, BelowClampsAndBeyondExtrapolates) {
    Result r = lookup(t, 0.0f, 1);  // column mode does not matter outside
    EXPECT_EQ(r.status, -1);
    EXPECT_FLOAT_EQ(r.A, 50.0f);  // A1 - B1 wins over the linear 0
    EXPECT_FLOAT_EQ(r.B, 0.0f);   // never negative
    EXPECT_FLOAT_EQ(r.C, 0.0f);   // plain linear: 1 - (2 - 1)
    EXPECT_FLOAT_EQ(r.D, 0.0f);

    r = lookup(t, 5.0f);  // t = -0.5: linear values above the clamps
    EXPECT_EQ(r.status, -1);
    EXPECT_FLOAT_EQ(r.A, 50.0f);
    EXPECT_FLOAT_EQ(r.B, 0.0f);

    r = lookup(t, 8.0f);  // t = -0.2: A = 80, B = 30
    EXPECT_FLOAT_EQ(r.A, 80.0f);
    EXPECT_FLOAT_EQ(r.B, 30.0f);

    r = lookup(t, 40.0f, 1);
    EXPECT_EQ(r.status, 1);
    EXPECT_FLOAT_EQ(r.A, 400.0f);
    EXPECT_FLOAT_EQ(r.B, 350.0f);
    EXPECT_FLOAT_EQ(r.C, 6.0f);
    EXPECT_FLOAT_EQ(r.D, -6.0f);
}

TEST_F(XltenHand, WarningBeyondTableMatchesOracle) {
    const auto blocks = lookups_test::oracle_blocks();
    ASSERT_TRUE(blocks.count("xlten_beyond"));
    CapturedUnit out;
    ScriptedDialogue dlg;
    DialogueScope scope(dlg);
    const Result r = lookup(t, 40.0f, 0, 1, out.unit());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(out.text(), blocks.at("xlten_beyond"));
    EXPECT_EQ(dlg.pauses, 0);

    CapturedUnit quiet;
    lookup(t, 40.0f, 0, 0, quiet.unit());
    EXPECT_EQ(quiet.text(), "");
}

TEST_F(XltenHand, ColumnModesInsideLeaveTheOtherResults) {
    Result r = lookup(t, 15.0f, 1);
    EXPECT_EQ(r.status, 0);
    EXPECT_FLOAT_EQ(r.B, 100.0f);
    EXPECT_EQ(r.A, -111.0f);
    EXPECT_EQ(r.C, -333.0f);
    EXPECT_EQ(r.D, -444.0f);
    r = lookup(t, 15.0f, 2);
    EXPECT_FLOAT_EQ(r.A, 150.0f);
    EXPECT_EQ(r.C, -333.0f);
    EXPECT_EQ(r.D, -444.0f);
    r = lookup(t, 10.0f, 0);  // first point exactly: inside
    EXPECT_EQ(r.status, 0);
    EXPECT_FLOAT_EQ(r.A, 100.0f);
    EXPECT_FLOAT_EQ(r.C, 1.0f);
    r = lookup(t, 30.0f, 0);  // last point exactly: inside
    EXPECT_EQ(r.status, 0);
    EXPECT_FLOAT_EQ(r.B, 250.0f);
    EXPECT_FLOAT_EQ(r.C, 4.0f);
    // D falls ever faster: its parabola is dropped for the line through the
    // first two of the last three points, extended to the last point.
    EXPECT_FLOAT_EQ(r.D, -3.0f);
}

TEST_F(XltenHand, TooFewPointsReportsPausesAndTouchesNothing) {
    CapturedUnit out;
    ScriptedDialogue dlg;
    DialogueScope scope(dlg);
    Result r;
    XLTEN(0, 7, 15.0f, 0, t.A.data(), t.B.data(), t.C.data(), t.D.data(), t.X.data(), 2, r.A, r.B,
          r.C, r.D, r.status, 5, out.unit());
    EXPECT_EQ(out.text(), "\n Errror in routine XLTEN\n\n  NPOCHA =       2\n\n");
    EXPECT_EQ(dlg.pauses, 1);
    EXPECT_EQ(r.status, -99);
    EXPECT_EQ(r.A, -111.0f);
    EXPECT_EQ(r.B, -222.0f);
}

TEST(Xlten, EqualAbscissasAmongUsedPointsFail) {
    // A tension column used as abscissa can repeat values.
    Table t{{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {10, 20, 20, 30}};
    for (float x : {15.0f, 25.0f}) {
        CapturedUnit out;
        const Result r = lookup(t, x, 0, 0, out.unit());
        EXPECT_EQ(r.status, -2);
        EXPECT_EQ(r.A, -111.0f);
        EXPECT_EQ(r.B, -222.0f);
        EXPECT_EQ(out.text(), "\n ***** Module XLTEN \n     EQUAL ABSCISSAS IN TABLE OF LINE  7\n");
    }
    Table low{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {10, 10, 30}};
    EXPECT_EQ(lookup(low, 0.0f).status, -2);
    Table high{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {10, 30, 30}};
    EXPECT_EQ(lookup(high, 40.0f).status, -2);
}

namespace {

// Inelastic catenary with seabed contact: fairlead distance from the anchor
// for horizontal tension H.
double catenary_x(double H) {
    const double L = 1000.0, h = 200.0, w = 1000.0;
    const double a = H / w;
    return L - std::sqrt(h * h + 2.0 * h * a) + a * std::acosh(1.0 + h / a);
}

double catenary_h(double x) {
    double lo = 1e3, hi = 1e8;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (catenary_x(mid) < x ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

}  // namespace

TEST(Xlten, CatenaryCharacteristicRoundTrip) {
    const double h = 200.0, w = 1000.0;
    Table t;  // A total tension, B horizontal, C suspended length, D vertical
    for (int i = 0; i < 20; ++i) {
        const double H = 50e3 * std::pow(1500.0 / 50.0, i / 19.0);
        const double s = std::sqrt(h * h + 2.0 * h * H / w);
        t.X.push_back(static_cast<float>(catenary_x(H)));
        t.B.push_back(static_cast<float>(H));
        t.A.push_back(static_cast<float>(H + w * h));
        t.C.push_back(static_cast<float>(s));
        t.D.push_back(static_cast<float>(w * s));
    }
    const double x0 = t.X.front(), x1 = t.X.back();
    for (int k = 0; k < 50; ++k) {
        const double x = x0 + (x1 - x0) * (k + 0.5) / 50.0;
        const double H = catenary_h(x);
        const Result r = lookup(t, static_cast<float>(x));
        ASSERT_EQ(r.status, 0);
        EXPECT_NEAR(r.B, H, 0.005 * H) << "x " << x;
        EXPECT_NEAR(r.A, H + w * h, 0.005 * (H + w * h)) << "x " << x;

        // Inverse use: the horizontal tension as abscissa gives the distance.
        Table inv{t.A, t.X, t.C, t.D, t.B};
        const Result d = lookup(inv, static_cast<float>(H), 1);
        ASSERT_EQ(d.status, 0);
        EXPECT_NEAR(d.B, x, 0.2) << "H " << H;
    }
}

}  // namespace xlten_tests
