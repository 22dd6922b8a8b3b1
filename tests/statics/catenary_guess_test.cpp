// ctest-labels: statics_speed
// The closed-form catenary behind the solver's first guess, against the
// independent bisection solution of the quasi-static line model in
// catline_truth.hpp: forces for a span and for a tension, and slopes
// against central differences of the truth's own span and height.
#include <gtest/gtest.h>

#include <cmath>

#include "statics/catenary_guess.hpp"
#include "statics/catline_truth.hpp"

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
        const UniformCatenary u{.L = c.L, .w = c.w, .EA = c.EA, .seabed = c.seabed};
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
        const UniformCatenary u{.L = c.L, .w = c.w, .EA = c.EA, .seabed = c.seabed};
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

// A sloping seabed: the grounded part runs straight up the slope from the
// anchor, so span and height are those of the level-seabed line hung from
// the touchdown point plus the grounded part's run and rise.
TEST(CatenaryGuess, SlopingSeabedAddsTheGroundedRunAndRise) {
    const double slope = 5.0 * 3.14159265358979 / 180.0;
    const UniformCatenary u{.L = 902.2, .w = 698.094, .EA = 384.243e6, .seabed = true, .slope = slope};
    const double H = 7.0e5, V = 4.0e5;
    double X = 0.0, h = 0.0;
    catenary_span_height(u, H, V, X, h);
    // The suspended part starts where the line runs along the seabed.
    const double v0 = H * std::tan(slope), hung = (V - v0) / u.w, lb = u.L - hung;
    const double x_susp = H / u.w * (std::asinh(V / H) - std::asinh(v0 / H)) + H * u.L / u.EA;
    const double h_susp =
        H / u.w * (std::hypot(1.0, V / H) - std::hypot(1.0, v0 / H)) + (V * V - v0 * v0) / (2.0 * u.EA * u.w);
    EXPECT_NEAR(X, lb * std::cos(slope) + x_susp, 1e-9 * X);
    EXPECT_NEAR(h, lb * std::sin(slope) + h_susp, 1e-9 * X);
    // And the forces for that span and height come back.
    double H2 = 0.0, V2 = 0.0;
    ASSERT_TRUE(catenary_forces_for_span(u, X, h, H2, V2));
    EXPECT_NEAR(H2, H, 1e-6 * H);
    EXPECT_NEAR(V2, V, 1e-6 * H);
}

TEST(CatenaryGuess, ImpossibleLinesGiveNoGuess) {
    const UniformCatenary u{.L = 100.0, .w = 1000.0, .EA = 1e9, .seabed = true};
    double H = 1.0, V = 2.0;
    EXPECT_FALSE(catenary_forces_for_span(u, 0.0, 50.0, H, V));
    EXPECT_FALSE(
        catenary_forces_for_span(UniformCatenary{.L = 100.0, .w = -1.0, .EA = 1e9}, 50.0, 50.0, H, V));
    EXPECT_FALSE(catenary_forces_for_tension(u, -5.0, 50.0, H, V));
    EXPECT_EQ(H, 1.0);
    EXPECT_EQ(V, 2.0);
}

}  // namespace
