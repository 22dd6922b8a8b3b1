// ctest-labels: statics_speed
// The catenary line statics on a table of one-segment lines, the cases the
// solver's speed is measured on: every characteristic row and the single
// points with the distance or the tension given agree with the closed-form
// elastic catenary within 0.1 % in force or 0.01 m in distance, whichever
// is wider (on a stiff line 0.01 m is several tenths of a per cent).  The
// distance-given solve lands within 0.001 m of the distance asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "statics/catline_fixture.hpp"
#include "statics/catline_truth.hpp"

namespace catline_cases_tests {

using namespace talvex;
using namespace catline_test;

namespace {

struct Case {
    const char* name;
    float length, weight, ea, anchor_depth, fairlead_depth, fric, X;
};

// OC3-Hywind at its published distance; a slack chain with more than half
// its length on the seabed; the OC3 line with a short grounded part; lifted
// off the seabed; a short taut line; with seabed friction.
const Case kCases[] = {
    {"OC3", 902.2f, 698.094f, 384.243e6f, 320.0f, 70.0f, 0.0f, 848.67f},
    {"slack chain", 1000.0f, 1200.0f, 600.0e6f, 100.0f, 0.0f, 0.0f, 986.6f},
    {"near taut", 902.2f, 698.094f, 384.243e6f, 320.0f, 70.0f, 0.0f, 856.0f},
    {"anchor uplift", 902.2f, 698.094f, 384.243e6f, 320.0f, 70.0f, 0.0f, 868.0f},
    {"taut", 500.0f, 300.0f, 800.0e6f, 300.0f, 15.0f, 0.0f, 405.0f},
    {"friction", 902.2f, 698.094f, 384.243e6f, 320.0f, 70.0f, 1.0f, 848.67f},
};

void build(const Case& c) {
    build_line({{c.length, c.weight, c.ea, 0.09f, 20, 0, 0.87f}}, c.anchor_depth, c.fairlead_depth, 1, 0.0f,
               c.fric, 40, 3.0e6f);
}

catline_truth::Line truth(const Case& c) { return {c.length, c.weight, c.ea, c.fric}; }

TEST(CatlineCases, SinglePointsAgreeWithTheClosedForm) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        build(c);
        const double h = c.anchor_depth - c.fairlead_depth;
        const catline_truth::State s = catline_truth::solve(truth(c), c.X, h);
        // Distance given.
        const Result d = licon1(2, c.X, c.anchor_depth, c.fairlead_depth);
        ASSERT_EQ(d.status, 0);
        EXPECT_NEAR(d.X, c.X, 1e-3 + 1e-7 * c.X);
        // The anchor end at the anchor depth.
        EXPECT_NEAR(d.depth(1), c.anchor_depth, 1e-3);
        EXPECT_NEAR(d.T, s.T, 1e-3 * s.T);
        EXPECT_NEAR(d.TX, s.H, 1e-3 * s.T);
        EXPECT_NEAR(d.TANCH, s.Tanchor, 1e-3 * s.T);
        // The stretched length from the fairlead to the touchdown point.
        EXPECT_NEAR(d.SUSP, s.suspended, 0.01);
        // Tension given: the distance where the closed form has it.
        build(c);
        const Result t = licon1(1, float(s.T), c.anchor_depth, c.fairlead_depth);
        ASSERT_EQ(t.status, 0);
        // 0.1 % in force is this much distance on the line's stiffness.
        const double dx = 1e-3 * s.T / catline_truth::slope(truth(c), c.X, h);
        EXPECT_NEAR(t.X, c.X, std::max(0.01, dx));
    }
}

TEST(CatlineCases, CharacteristicRowsAgreeWithTheClosedForm) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        build(c);
        std::vector<float> xl(40), ten(40), tx(40), ty(40), tz(40), susp(40), tena(40), extra(40);
        int units[11] = {5, -1, 10, 20, 0, 14, 15, 16, 17, 72, -1};
        static const float none[1] = {0};
        const LineCurrent current{.NCUR = 0, .ZLEV = none, .U = none, .V = none};
        int status = 9;
        reset_catline_counters();
        LICHA1(1, 0.0f, current, 0.0f, xl.data(), ten.data(), tx.data(), ty.data(), tz.data(), susp.data(),
               tena.data(), extra.data(), 0, units, status);
        ASSERT_EQ(status, 0);
        const double h = c.anchor_depth - c.fairlead_depth;
        for (int p = 0; p < 40; ++p) {
            SCOPED_TRACE(p);
            const double x = xl[static_cast<std::size_t>(p)];
            const catline_truth::State s = catline_truth::solve(truth(c), x, h);
            // 0.1 % in force, or what 0.01 m in distance makes of it on a
            // stiff line.
            const double tol = std::max(1e-3 * s.T, 0.01 * catline_truth::slope(truth(c), x, h));
            EXPECT_NEAR(ten[static_cast<std::size_t>(p)], s.T, tol);
            EXPECT_NEAR(tx[static_cast<std::size_t>(p)], s.H, tol);
            EXPECT_NEAR(tena[static_cast<std::size_t>(p)], s.Tanchor, tol);
        }
    }
}

// Lines the closed form does not cover: on a bottom rising 5 degrees
// towards the fairlead, and chain-wire-chain with a 50 kN clump weight.
// Each distance-given solve lands within 0.001 m and its tension, given
// back, finds the same distance again (0.1 % in force on the line's
// stiffness, measured by the solver's own neighbouring points).
TEST(CatlineCases, DistanceAndTensionSolvesMeetOnLinesBeyondTheClosedForm) {
    struct Beyond {
        const char* name;
        std::vector<SegSpec> segs;
        float anchor_depth, fairlead_depth, anbot, X;
        float clump;
    };
    const Beyond cases[] = {
        {"5 degree slope",
         {{902.2f, 698.094f, 384.243e6f, 0.09f, 20, 0, 0.87f}},
         320.0f,
         70.0f,
         0.0872665f,
         848.67f,
         0.0f},
        {"chain-wire-chain with clump",
         {{500, 1200, 600e6f, 0.084f, 10, 0, 0.87f},
          {500, 300, 800e6f, 0.09f, 25, 1, 0.87f},
          {100, 1200, 600e6f, 0.084f, 5, 0, 0.87f}},
         300.0f,
         15.0f,
         0.0f,
         1040.0f,
         -50.0e3f},
    };
    for (const Beyond& b : cases) {
        SCOPED_TRACE(b.name);
        auto build_it = [&] {
            build_line(b.segs, b.anchor_depth, b.fairlead_depth, 1, b.anbot, 0.0f, 40, 3.0e6f);
            if (b.clump != 0.0f) set_buoy(1, b.clump);
        };
        build_it();
        const Result d = licon1(2, b.X, b.anchor_depth, b.fairlead_depth);
        ASSERT_EQ(d.status, 0);
        EXPECT_NEAR(d.X, b.X, 1e-3 + 1e-7 * b.X);
        // Stiffness from two more distances, 0.5 m either side.
        build_it();
        const Result lo = licon1(2, b.X - 0.5f, b.anchor_depth, b.fairlead_depth);
        build_it();
        const Result hi = licon1(2, b.X + 0.5f, b.anchor_depth, b.fairlead_depth);
        ASSERT_EQ(lo.status, 0);
        ASSERT_EQ(hi.status, 0);
        const double k = (hi.T - lo.T) / (hi.X - lo.X);
        ASSERT_GT(k, 0.0);
        EXPECT_LT(lo.T, d.T);
        EXPECT_GT(hi.T, d.T);
        build_it();
        const Result t = licon1(1, d.T, b.anchor_depth, b.fairlead_depth);
        ASSERT_EQ(t.status, 0);
        EXPECT_NEAR(t.X, d.X, std::max(0.01, 1e-3 * d.T / k));
        EXPECT_NEAR(t.TX, d.TX, 1e-3 * d.T);
        EXPECT_NEAR(t.TANCH, d.TANCH, 1e-3 * d.T);
    }
}

// The characteristic of the chain-wire-chain line with clump, in still
// water, in a uniform current (1 m/s along the line's plane, 0.5 m/s across
// it) and in a current falling off with depth over three levels, the last
// up to 5 MN where the line is taut and the depth miss of a shot settles at
// the rounding of its coordinates: each row's tension, given back as a
// single point, finds the row's distance again.  In a current the rows come
// from the Newton steps of the tension-given point and the check from the
// two-point shooting of the distance-given one; a row's in-plane tension is
// its tension without the cross force.
TEST(CatlineCases, ClumpLineCharacteristicRowsAreSinglePointSolutions) {
    struct Water {
        const char* name;
        int ncur;
        float zlev[3], u[3], v[3];
        float tmax;
        int every;
        int max_passes;
    };
    const Water waters[] = {
        {"still water", 0, {0}, {0}, {0}, 2.0e6f, 3, 60},
        {"uniform current", 1, {0.0f}, {1.0f}, {0.5f}, 2.0e6f, 3, 140},
        {"three-level current",
         3,
         {0.0f, 150.0f, 300.0f},
         {1.0f, 0.6f, 0.2f},
         {0.5f, 0.3f, 0.1f},
         5.0e6f,
         1,
         140},
    };
    for (const Water& w : waters) {
        SCOPED_TRACE(w.name);
        auto build_it = [&] {
            build_line({{500, 1200, 600e6f, 0.084f, 10, 0, 0.87f},
                        {500, 300, 800e6f, 0.09f, 25, 1, 0.87f},
                        {100, 1200, 600e6f, 0.084f, 5, 0, 0.87f}},
                       300.0f, 15.0f, 1, 0.0f, 0.0f, 40, w.tmax);
            set_buoy(1, -50.0e3f);
        };
        build_it();
        std::vector<float> xl(40), ten(40), tx(40), ty(40), tz(40), susp(40), tena(40), extra(40);
        int units[11] = {5, -1, 10, 20, 0, 14, 15, 16, 17, 72, -1};
        const LineCurrent current{.NCUR = w.ncur, .ZLEV = w.zlev, .U = w.u, .V = w.v};
        int status = 9;
        reset_catline_counters();
        LICHA1(1, 0.0f, current, 0.0f, xl.data(), ten.data(), tx.data(), ty.data(), tz.data(), susp.data(),
               tena.data(), extra.data(), 0, units, status);
        ASSERT_EQ(status, 0);
        // In a current each point starts from the run's extrapolation of
        // what the closed form leaves out: about three passes a point, where
        // the start from the run's vertical forces alone took four.
        EXPECT_LE(catline_counters().passes, w.max_passes);
        EXPECT_GT(ten[39], 0.99f * w.tmax);
        for (int p = 0; p < 40; p += w.every) {
            SCOPED_TRACE(p);
            const auto i = static_cast<std::size_t>(p);
            build_it();
            const Result d = w.ncur == 0 ? licon1(2, xl[i], 300.0f, 15.0f)
                                         : licon1(2, xl[i], 300.0f, 15.0f, -1, w.ncur, w.zlev, w.u, w.v);
            ASSERT_EQ(d.status, 0);
            const double in_plane = std::sqrt(double(ten[i]) * ten[i] - double(ty[i]) * ty[i]);
            EXPECT_NEAR(d.T, in_plane, std::max(1e-3 * in_plane, 2.0e3));
            EXPECT_NEAR(d.TX, tx[i], std::max(1e-3 * in_plane, 2.0e3));
        }
    }
}

}  // namespace

namespace {

// Chain 100 m from the fairlead, wire 500 m with a 50 kN clump weight at its
// lower end, chain 500 m to the anchor resting on the level seabed: span
// and height from the fairlead forces by the one-line closed form of each
// piece, the vertical force dropping by each piece's weight and the clump.
struct Composite {
    catline_truth::Line top{100.0, 1200.0, 600e6, 0.0, false}, wire{500.0, 300.0, 800e6, 0.0, false},
        bottom{500.0, 1200.0, 600e6, 0.0, true};
    double clump = 50.0e3;
    void reach(double H, double V, double& X, double& h) const {
        X = h = 0.0;
        double v = V;
        for (const catline_truth::Line* l : {&top, &wire, &bottom}) {
            X += catline_truth::span(*l, H, v);
            h += catline_truth::height(*l, H, v);
            v -= l->w * l->L + (l == &wire ? clump : 0.0);
        }
    }
    // Fairlead forces for the span X and height h: Newton on differences.
    void solve(double X, double h, double& H, double& V) const {
        H = 5.0e5;
        V = 6.0e5;
        for (int it = 0; it < 100; ++it) {
            double x, z, xh, zh, xv, zv;
            reach(H, V, x, z);
            if (std::fabs(x - X) < 1e-9 && std::fabs(z - h) < 1e-9) return;
            const double d = 1e-3;
            reach(H + d, V, xh, zh);
            reach(H, V + d, xv, zv);
            const double a = (xh - x) / d, b = (xv - x) / d, c = (zh - z) / d, e = (zv - z) / d;
            const double det = a * e - b * c;
            H = std::max(H - (e * (x - X) - b * (z - h)) / det, 0.5 * H);
            V = std::max(V - (a * (z - h) - c * (x - X)) / det, 0.5 * V);
        }
    }
};

}  // namespace

// Chain-wire-chain with a clump weight against the composite of the
// closed forms of its pieces: single points with the distance and with the
// tension given, with the bottom chain partly on the seabed and lifted off it
// near taut, within 0.1 % in force.
TEST(CatlineCases, ChainWireChainAgreesWithTheClosedFormsOfItsPieces) {
    const Composite truth;
    const float anchor = 300.0f, fairlead = 15.0f;
    const double h = anchor - fairlead;
    for (const float X : {1020.0f, 1040.0f, 1075.0f}) {
        SCOPED_TRACE(X);
        auto build_it = [&] {
            build_line({{500, 1200, 600e6f, 0.084f, 10, 0, 0.87f},
                        {500, 300, 800e6f, 0.09f, 25, 1, 0.87f},
                        {100, 1200, 600e6f, 0.084f, 5, 0, 0.87f}},
                       anchor, fairlead, 1, 0.0f, 0.0f, 40, 3.0e6f);
            set_buoy(1, -50.0e3f);
        };
        double H = 0.0, V = 0.0;
        truth.solve(X, h, H, V);
        const double T = std::hypot(H, V);
        build_it();
        const Result d = licon1(2, X, anchor, fairlead);
        ASSERT_EQ(d.status, 0);
        EXPECT_NEAR(d.X, X, 1e-3 + 1e-7 * X);
        EXPECT_NEAR(d.T, T, 1e-3 * T);
        EXPECT_NEAR(d.TX, H, 1e-3 * T);
        EXPECT_NEAR(d.TZ, V, 1e-3 * T);
        build_it();
        const Result t = licon1(1, static_cast<float>(T), anchor, fairlead);
        ASSERT_EQ(t.status, 0);
        EXPECT_NEAR(t.TX, H, 1e-3 * T);
        EXPECT_NEAR(t.TZ, V, 1e-3 * T);
    }
}

// A run of tension-given points of the chain-wire-chain line in the
// three-level current, each continuing from the last as a characteristic
// does, up to 5 MN where the line is taut: every configuration ends at the
// anchor depth within the shooting's limit of 0.01 m, and most within
// 0.001 m (the rest where the rounding of the node coordinates holds the
// miss above it).
TEST(CatlineCases, TensionRunInACurrentEndsAtTheAnchorDepth) {
    const float zlev[3] = {0.0f, 150.0f, 300.0f}, u[3] = {1.0f, 0.6f, 0.2f}, v[3] = {0.5f, 0.3f, 0.1f};
    build_line({{500, 1200, 600e6f, 0.084f, 10, 0, 0.87f},
                {500, 300, 800e6f, 0.09f, 25, 1, 0.87f},
                {100, 1200, 600e6f, 0.084f, 5, 0, 0.87f}},
               300.0f, 15.0f, 1, 0.0f, 0.0f, 40, 5.0e6f);
    set_buoy(1, -50.0e3f);
    float a = 0.0f;
    int within_aim = 0;
    reset_catline_counters();
    for (int p = 0; p < 40; ++p) {
        SCOPED_TRACE(p);
        const float t = 3.0e5f + static_cast<float>(p * p) * (5.0e6f - 3.0e5f) / (39.0f * 39.0f);
        const Result r = licon1(1, t, 300.0f, 15.0f, -1, 3, zlev, u, v, p == 0 ? 0 : 1, a);
        ASSERT_EQ(r.status, 0);
        a = r.A;
        const float miss = std::fabs(r.depth(1) - 300.0f);
        EXPECT_LE(miss, 0.01f);
        if (miss <= 1.0e-3f) ++within_aim;
    }
    EXPECT_GE(within_aim, 32);
    // Each point starts from the run's extrapolation of what the closed form
    // leaves out and its slope: about two passes a point, where the start
    // from the run's vertical forces alone took three.
    EXPECT_LE(catline_counters().passes, 100);
}

}  // namespace catline_cases_tests
