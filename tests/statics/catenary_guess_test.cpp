// ctest-labels: statics_speed
// The closed-form catenary behind the solver's first guess, against the
// independent bisection solution of the quasi-static line model in
// catline_truth.hpp: forces for a span and for a tension, and slopes
// against central differences of the truth's own span and height.
#include <gtest/gtest.h>

#include <cmath>

#include "statics/catenary_guess.hpp"
#include "statics/catline_truth.hpp"

namespace catenary_guess_tests {

using namespace talvex;

namespace {

struct Case {
    const char* name;
    double L, w, EA, X, h;
    bool seabed;
};

// OC3-Hywind; a slack chain mostly on the seabed; a line lifted off the
// seabed; a short taut line; a hanging line without seabed.
const Case kCases[] = {
    {"OC3", 902.2, 698.094, 384.243e6, 848.67, 250.0, true},
    {"slack chain", 1000.0, 1200.0, 600.0e6, 986.6, 100.0, true},
    {"anchor uplift", 902.2, 698.094, 384.243e6, 868.0, 250.0, true},
    {"taut", 500.0, 300.0, 800.0e6, 405.0, 285.0, true},
    {"hanging", 500.0, 1000.0, 1e12, 450.0, 90.0, false},
};

catline_truth::Line truth_line(const Case& c) {
    catline_truth::Line l{c.L, c.w, c.EA};
    l.seabed = c.seabed;
    return l;
}

TEST(CatenaryGuess, ForcesForASpanAndForATensionAgreeWithTheTruth) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const CatenaryLine u{.L = c.L, .w = c.w, .EA = c.EA, .seabed = c.seabed};
        const catline_truth::State s = catline_truth::solve(truth_line(c), c.X, c.h);
        double H = 0.0, V = 0.0;
        ASSERT_TRUE(catenary_forces_for_span(u, c.X, c.h, H, V));
        EXPECT_NEAR(H, s.H, 1e-6 * s.T);
        EXPECT_NEAR(V, s.V, 1e-6 * s.T);
        double Ht = 0.0, Vt = 0.0;
        ASSERT_TRUE(catenary_forces_for_tension(u, s.T, c.h, Ht, Vt));
        EXPECT_NEAR(Ht, s.H, 1e-6 * s.T);
        EXPECT_NEAR(Vt, s.V, 1e-6 * s.T);
        // Span and height back from the forces, by the truth's formulas.
        double X = 0.0, h = 0.0;
        catenary_span_height(u, s.H, s.V, X, h);
        EXPECT_NEAR(X, catline_truth::span(truth_line(c), s.H, s.V), 1e-9 * c.X);
        EXPECT_NEAR(h, catline_truth::height(truth_line(c), s.H, s.V), 1e-9 * c.X);
    }
}

TEST(CatenaryGuess, SlopesAgreeWithDifferencesOfTheTruth) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const CatenaryLine u{.L = c.L, .w = c.w, .EA = c.EA, .seabed = c.seabed};
        const catline_truth::Line l = truth_line(c);
        const catline_truth::State s = catline_truth::solve(l, c.X, c.h);
        double J[4];
        catenary_jacobian(u, s.H, s.V, J);
        const double d = 1e-3 * s.T;
        const double dXdH =
            (catline_truth::span(l, s.H + d, s.V) - catline_truth::span(l, s.H - d, s.V)) / (2 * d);
        const double dXdV =
            (catline_truth::span(l, s.H, s.V + d) - catline_truth::span(l, s.H, s.V - d)) / (2 * d);
        const double dhdH =
            (catline_truth::height(l, s.H + d, s.V) - catline_truth::height(l, s.H - d, s.V)) / (2 * d);
        const double dhdV =
            (catline_truth::height(l, s.H, s.V + d) - catline_truth::height(l, s.H, s.V - d)) / (2 * d);
        const double scale = std::fabs(dXdH) + std::fabs(dXdV) + std::fabs(dhdH) + std::fabs(dhdV);
        EXPECT_NEAR(J[0], dXdH, 1e-3 * scale);
        EXPECT_NEAR(J[1], dXdV, 1e-3 * scale);
        EXPECT_NEAR(J[2], dhdH, 1e-3 * scale);
        EXPECT_NEAR(J[3], dhdV, 1e-3 * scale);
    }
}

// A sloping seabed with friction: the grounded part runs straight up the
// slope from the anchor, its tension falling from the touchdown tension
// H / cos(slope) towards the anchor by w (sin(slope) + mu cos(slope)) per
// metre; span and height are those of the level-seabed line hung from the
// touchdown point plus the grounded part's run and rise with its stretch.
TEST(CatenaryGuess, SlopingSeabedAddsTheGroundedRunAndRise) {
    const double slope = 5.0 * 3.14159265358979 / 180.0;
    for (const double mu : {0.0, 1.0, 30.0}) {
        SCOPED_TRACE(mu);
        const CatenaryLine u{
            .L = 902.2, .w = 698.094, .EA = 384.243e6, .seabed = true, .slope = slope, .friction = mu};
        const double H = 7.0e5, V = 4.0e5;
        double X = 0.0, h = 0.0;
        catenary_span_height(u, H, V, X, h);
        // The suspended part starts where the line runs along the seabed.
        const double v0 = H * std::tan(slope), hung = (V - v0) / u.w, lb = u.L - hung;
        const double x_susp = H / u.w * (std::asinh(V / H) - std::asinh(v0 / H)) + H * hung / u.EA;
        const double h_susp = H / u.w * (std::hypot(1.0, V / H) - std::hypot(1.0, v0 / H)) +
                              (V * V - v0 * v0) / (2.0 * u.EA * u.w);
        // Stretch of the grounded part: the integral of T / EA along it,
        // by the trapezoidal rule on a fine grid.
        const double T0 = H / std::cos(slope), fall = u.w * (std::sin(slope) + mu * std::cos(slope));
        double stretch = 0.0;
        const int n = 200000;
        for (int i = 0; i < n; ++i) {
            const double s0 = lb * i / n, s1 = lb * (i + 1) / n;
            stretch += 0.5 * (std::max(T0 - fall * s0, 0.0) + std::max(T0 - fall * s1, 0.0)) * (s1 - s0) / u.EA;
        }
        EXPECT_NEAR(X, (lb + stretch) * std::cos(slope) + x_susp, 1e-7 * X);
        EXPECT_NEAR(h, (lb + stretch) * std::sin(slope) + h_susp, 1e-7 * X);
        // The slopes are those of the span and height themselves.
        double J[4];
        catenary_jacobian(u, H, V, J);
        const double d = 1.0;
        double xp, hp, xm, hm;
        catenary_span_height(u, H + d, V, xp, hp);
        catenary_span_height(u, H - d, V, xm, hm);
        EXPECT_NEAR(J[0], (xp - xm) / (2 * d), 1e-6 * std::fabs(J[0]) + 1e-12);
        EXPECT_NEAR(J[2], (hp - hm) / (2 * d), 1e-6 * std::fabs(J[2]) + 1e-12);
        catenary_span_height(u, H, V + d, xp, hp);
        catenary_span_height(u, H, V - d, xm, hm);
        EXPECT_NEAR(J[1], (xp - xm) / (2 * d), 1e-6 * std::fabs(J[1]) + 1e-12);
        EXPECT_NEAR(J[3], (hp - hm) / (2 * d), 1e-6 * std::fabs(J[3]) + 1e-12);
        // And the forces for that span and height come back.
        double H2 = 0.0, V2 = 0.0;
        ASSERT_TRUE(catenary_forces_for_span(u, X, h, H2, V2));
        EXPECT_NEAR(H2, H, 1e-6 * H);
        EXPECT_NEAR(V2, V, 1e-6 * H);
    }
}

// A chain of segments with a clump weight is the same line as its pieces:
// the span and height of chain-wire-chain from the fairlead forces are the
// sums of the closed forms of its segments hung one below the other, the
// vertical force dropping by each segment's weight and the clump; and two
// equal segments are the uniform line.
TEST(CatenaryGuess, SegmentsAddUpToTheWholeLine) {
    const double H = 6.0e5, V = 1.1e6, clump = 50.0e3;
    CatenaryLine line{.seabed = false};
    line.nseg = 3;
    line.seg[0] = {.L = 100.0, .w = 1200.0, .EA = 600e6};
    line.seg[1] = {.L = 500.0, .w = 300.0, .EA = 800e6, .F = clump};
    line.seg[2] = {.L = 500.0, .w = 1200.0, .EA = 600e6};
    double X = 0.0, h = 0.0;
    catenary_span_height(line, H, V, X, h);
    double Xs = 0.0, hs = 0.0, v = V;
    for (int k = 0; k < 3; ++k) {
        const CatenarySegment& s = line.seg[k];
        const CatenaryLine one{.L = s.L, .w = s.w, .EA = s.EA, .seabed = false};
        double x = 0.0, z = 0.0;
        catenary_span_height(one, H, v, x, z);
        Xs += x;
        hs += z;
        v -= s.w * s.L + s.F;
    }
    EXPECT_NEAR(X, Xs, 1e-9 * X);
    EXPECT_NEAR(h, hs, 1e-9 * X);

    CatenaryLine halves{.seabed = true};
    halves.nseg = 2;
    halves.seg[0] = halves.seg[1] = {.L = 451.1, .w = 698.094, .EA = 384.243e6};
    const CatenaryLine whole{.L = 902.2, .w = 698.094, .EA = 384.243e6, .seabed = true};
    for (const double Hq : {3.0e5, 1.2e6}) {
        double x1, z1, x2, z2;
        catenary_span_height(halves, Hq, 4.0e5, x1, z1);
        catenary_span_height(whole, Hq, 4.0e5, x2, z2);
        EXPECT_NEAR(x1, x2, 1e-9 * x2);
        EXPECT_NEAR(z1, z2, 1e-9 * x2);
    }
}

TEST(CatenaryGuess, ImpossibleLinesGiveNoGuess) {
    const CatenaryLine u{.L = 100.0, .w = 1000.0, .EA = 1e9, .seabed = true};
    double H = 1.0, V = 2.0;
    EXPECT_FALSE(catenary_forces_for_span(u, 0.0, 50.0, H, V));
    EXPECT_FALSE(
        catenary_forces_for_span(CatenaryLine{.L = 100.0, .w = -1.0, .EA = 1e9}, 50.0, 50.0, H, V));
    EXPECT_FALSE(catenary_forces_for_tension(u, -5.0, 50.0, H, V));
    EXPECT_EQ(H, 1.0);
    EXPECT_EQ(V, 2.0);
}

}  // namespace

}  // namespace catenary_guess_tests
