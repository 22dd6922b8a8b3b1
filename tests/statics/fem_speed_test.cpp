// ctest-labels: statics_speed
// Finite-element lines with the line-searched, predicted Newton iteration:
// single solves and characteristic rows against the closed-form elastic
// catenary, characteristic rows against single solves at the same
// distances, and the Newton iteration counts held down.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catenary_truth.hpp"
#include "fem_fixture.hpp"
#include "services/io_units.hpp"
#include "statics/cable_solver.hpp"
#include "statics/fem_characteristic.hpp"
#include "statics/fem_config.hpp"

namespace fem_speed_tests {

namespace {

using namespace talvex;
using namespace fem_fixture;

// A line in the fixture's model store: its segments, seabed switch and
// anchor depth.
struct LineCase {
    std::string name;
    std::vector<Segment> segs;
    int ibotco;
    float anchor, fairlead;
    std::vector<Buoy> buoys;
};

// Closed-form elastic catenary of a fully suspended line of uniform
// segments with point forces at the segment joints, from the anchor up:
// for the anchor force (H, Va) the fairlead lies at catenary_truth::along of
// each segment in turn, the vertical force dropping by the uplift at a
// joint.  The height rises with Va and, at the height h, the span with H:
// nested bisection.
struct Suspended {
    double H = 0, Va = 0, Vtop = 0;
    double T() const { return std::hypot(H, Vtop); }
};

Suspended suspended_truth(const std::vector<Segment>& segs, const std::vector<double>& uplift, double X,
                          double h) {
    auto end = [&](double H, double Va, double& x, double& z) {
        x = 0;
        z = 0;
        double V = Va;
        for (std::size_t k = 0; k < segs.size(); ++k) {
            V -= uplift[k];
            const catenary_truth::State s = catenary_truth::along(H, V, segs[k].weight, segs[k].ea, segs[k].length);
            x += s.x;
            z += s.z;
            V += segs[k].weight * segs[k].length;
        }
        return V;
    };
    auto va_for = [&](double H) {
        double lo = -1e9, hi = 1e9, x = 0, z = 0;
        for (int i = 0; i < 200; ++i) {
            const double mid = 0.5 * (lo + hi);
            end(H, mid, x, z);
            (z < h ? lo : hi) = mid;
        }
        return 0.5 * (lo + hi);
    };
    double lo = std::log(1.0), hi = std::log(1e9), x = 0, z = 0;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        end(std::exp(mid), va_for(std::exp(mid)), x, z);
        (x < X ? lo : hi) = mid;
    }
    Suspended r;
    r.H = std::exp(0.5 * (lo + hi));
    r.Va = va_for(r.H);
    r.Vtop = end(r.H, r.Va, x, z);
    return r;
}

void define(const LineCase& c, float tmax = 2000e3f) {
    define_line(c.segs, c.ibotco, 0.0f, 0.0f, c.anchor, tmax, c.buoys);
}

float total_length(const std::vector<Segment>& segs) {
    float l = 0;
    for (const Segment& s : segs) l += s.length;
    return l;
}

// Longest element of the line and the heaviest weight per metre: the
// touchdown of a grounded line is resolved to one element, so its suspended
// weight is known to one element's weight.
double element_weight(const std::vector<Segment>& segs) {
    double e = 0;
    for (const Segment& s : segs) e = std::max(e, double(s.weight) * s.length / s.nel);
    return e;
}

struct Table {
    explicit Table(int n) : xl(n), ten(n), tx(n), ty(n), tz(n), susp(n), tena(n), extra(n) {}
    std::vector<float> xl, ten, tx, ty, tz, susp, tena, extra;
    int status = 99;
};

void licha2(Table& t, float zl) {
    const std::vector<float> none;
    LICHA2(1, 0, none, none, none, 0.0f, zl, t.xl, t.ten, t.tx, t.ty, t.tz, t.susp, t.tena, t.extra, 0,
           t.status);
}

class FemSpeed : public ::testing::Test {
protected:
    void SetUp() override {
        // The dialogue's wait line goes to a scratch unit, not the test output.
        reset_io_units();
    }
    void TearDown() override {
        reset_io_units();
        reset_fem_line_state();
    }
};

// Every row of the 40-point characteristic of a line on a level seabed
// against the closed form at the row's distance: within 0.1 % where the
// line hangs free of the seabed; where it touches down, within 0.1 % plus
// one element's weight (the touchdown resolved to one element).  Rows rise
// in distance and tension; the top row holds the line's maximum tension.
TEST_F(FemSpeed, CharacteristicRowsMatchTheClosedForm) {
    struct Case {
        LineCase line;
        float zl, tmax;
    };
    const Case cases[] = {
        {{"OC3, 20 elements", {oc3(20)}, 1, 320.0f, 70.0f, {}}, 250.0f, 2000e3f},
        {{"OC3, 50 elements", {oc3(50)}, 1, 320.0f, 70.0f, {}}, 250.0f, 2000e3f},
        {{"OC3, 200 elements", {oc3(200)}, 1, 320.0f, 70.0f, {}}, 250.0f, 2000e3f},
        // Studless chain, 800 m long, anchor 105 m and fairlead 5 m deep: most
        // of it on the seabed over the lower half of the table.
        {{"slack chain", {{800.0f, 1400.0f, 1.0e9f, 0.12f, 40}}, 1, 105.0f, 5.0f, {}}, 100.0f, 3000e3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.name);
        define(c.line, c.tmax);
        Table t(40);
        licha2(t, c.zl);
        ASSERT_EQ(t.status, 0);
        EXPECT_NEAR(t.ten[39], c.tmax, 2e-5 * c.tmax);
        const Segment& s = c.line.segs[0];
        const double allowance = element_weight(c.line.segs);
        int suspended_rows = 0;
        for (int j = 0; j < 40; ++j) {
            SCOPED_TRACE(j + 1);
            if (j > 0) {
                EXPECT_GT(t.xl[j], t.xl[j - 1]);
                EXPECT_GT(t.ten[j], t.ten[j - 1]);
            }
            const Catenary k = seabed_catenary(t.xl[j], c.zl, s.length, s.weight, s.ea);
            const double tol = 1e-3 * k.T() + (k.LB > 0.0 ? allowance : 0.0);
            suspended_rows += k.LB > 0.0 ? 0 : 1;
            EXPECT_NEAR(t.ten[j], k.T(), tol);
            EXPECT_NEAR(t.tx[j], k.H, tol);
            EXPECT_NEAR(t.tz[j], k.V, tol);
        }
        if (c.line.name.rfind("OC3", 0) == 0) {
            EXPECT_GE(suspended_rows, 5);
        }
    }
}

// Single solves, distance given and force given, of lines that hang free
// of the seabed (taut or with a buoy), where the element model is exact:
// within 0.01 % of the closed form in every force (a tenth of the 0.1 %
// allowed; the solves land within 1e-6) and 0.01 m in distance.
TEST_F(FemSpeed, SingleSolvesOfSuspendedLinesMatchTheClosedForm) {
    struct Case {
        LineCase line;
        double X;
        std::vector<double> uplift;  // point force at the first node of each segment (N, up)
    };
    const Case cases[] = {
        // OC3 without seabed contact at its published distance.
        {{"OC3 free, 50 elements", {oc3(50)}, 0, 320.0f, 70.0f, {}}, 848.67, {0.0}},
        // Polyester taut leg: 1000 m over a 1040 m chord, stretched 4 %.
        {{"taut polyester", {{1000.0f, 60.0f, 1.0e8f, 0.16f, 30}}, 0, 620.0f, 20.0f, {}}, 850.0, {0.0}},
        // Chain - wire with a 100 kN buoy at the joint (constant uplift
        // over its whole table).
        {{"chain-wire with buoy",
          {{300.0f, 1100.0f, 8.0e8f, 0.1f, 15}, {500.0f, 300.0f, 6.0e8f, 0.08f, 25, 1}},
          0,
          300.0f,
          20.0f,
          {{1, {0.0f, 400.0f}, {100e3f, 100e3f}}}},
         600.0,
         {0.0, 100e3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.name);
        define(c.line);
        const double h = c.line.anchor - c.line.fairlead;
        const Suspended k = suspended_truth(c.line.segs, c.uplift, c.X, h);
        const int nodes = 400;
        {
            const Result r = licon2(2, c.line.anchor, c.line.fairlead, static_cast<float>(c.X), 0, nodes);
            ASSERT_EQ(r.istat, 0);
            EXPECT_NEAR(r.fxtop, k.H, 1e-4 * k.T());
            EXPECT_NEAR(r.fztop, k.Vtop, 1e-4 * k.T());
            EXPECT_NEAR(r.ttop, k.T(), 1e-4 * k.T());
            EXPECT_NEAR(r.tanc, std::hypot(k.H, k.Va), 1e-4 * k.T());
            EXPECT_NEAR(r.suspl, total_length(c.line.segs), 0.05 * total_length(c.line.segs));
        }
        {
            const Result r = licon2(1, c.line.anchor, c.line.fairlead, static_cast<float>(k.H), 0, nodes);
            ASSERT_EQ(r.istat, 0);
            EXPECT_NEAR(r.xdist, c.X, 0.01);
            EXPECT_NEAR(r.ttop, k.T(), 1e-4 * k.T());
        }
    }
}

// A slack chain with most of its length on the seabed, distance given:
// the closed form within 0.1 % plus one element's weight, and the grounded
// length within one element.
TEST_F(FemSpeed, SlackChainOnTheSeabed) {
    const LineCase line{"slack chain", {{800.0f, 1400.0f, 1.0e9f, 0.12f, 40}}, 1, 105.0f, 5.0f, {}};
    define(line);
    for (double X : {720.0, 760.0, 790.0}) {
        SCOPED_TRACE(X);
        const Catenary k = seabed_catenary(X, 100.0, 800.0, 1400.0, 1.0e9);
        ASSERT_GT(k.LB, 200.0);
        const Result r = licon2(2, 105.0f, 5.0f, static_cast<float>(X));
        ASSERT_EQ(r.istat, 0);
        const double tol = 1e-3 * k.T() + element_weight(line.segs);
        EXPECT_NEAR(r.ttop, k.T(), tol);
        EXPECT_NEAR(r.fxtop, k.H, tol);
        EXPECT_NEAR(r.botlen, k.LB, 800.0 / 40 + 0.5);
    }
}

// Each row of a characteristic is the line's configuration at that row's
// distance: a single solve there from the straight chord gives the same
// tension (0.1 % or one element's weight at touchdown) and horizontal force.
TEST_F(FemSpeed, CharacteristicRowsEqualSingleSolves) {
    define_line({oc3(50)}, 1, 0.0f, 0.0f, 320.0f, 2000e3f);
    Table t(40);
    licha2(t, 250.0f);
    ASSERT_EQ(t.status, 0);
    const double allowance = 698.094 * 902.2 / 50;
    for (int j : {0, 5, 10, 20, 30, 39}) {
        SCOPED_TRACE(j + 1);
        const Result r = licon2(2, 320.0f, 70.0f, t.xl[j]);
        ASSERT_EQ(r.istat, 0);
        const double tol = 1e-3 * t.ten[j] + (j < 30 ? allowance : 0.0);
        EXPECT_NEAR(r.ttop, t.ten[j], tol);
        EXPECT_NEAR(r.fxtop, t.tx[j], tol);
        EXPECT_NEAR(r.tanc, t.tena[j], tol);
    }
}

// The OC3 line without seabed as LICON2 builds it, put back on the straight
// chord from the anchor (0, -320) to the fairlead (848.67, -70), its
// elements keeping all their load.
const LineCase kOc3Free{"OC3 free", {oc3(50)}, 0, 320.0f, 70.0f, {}};

CABLE_MODEL oc3_on_the_chord() {
    define(kOc3Free);
    EXPECT_EQ(licon2(2, 320.0f, 70.0f, 848.67f).istat, 0);
    CABLE_MODEL m = fem_line_state().model;
    m.rlump = 1.0f;
    for (int n = 0; n < m.nnod; ++n) {
        const double f = double(n) / m.nel;
        m.coord[3 * n] = 848.67 * f;
        m.coord[3 * n + 1] = 0.0;
        m.coord[3 * n + 2] = -320.0 + 250.0 * f;
    }
    return m;
}

void expect_oc3_equilibrium(const CABLE_MODEL& m) {
    const Suspended k = suspended_truth(kOc3Free.segs, {0.0}, 848.67, 250.0);
    const double* f2 = &m.elfor[6 * (m.nel - 1) + 3];
    EXPECT_NEAR(f2[0], k.H, 1e-4 * k.T());
    EXPECT_NEAR(f2[2], k.Vtop, 1e-4 * k.T());
}

// Without incrementation, one line-searched Newton iteration from the
// straight chord (first steps some 180 m long) reaches the closed-form
// equilibrium.
TEST_F(FemSpeed, OneStepFromTheStraightChordConverges) {
    CABLE_MODEL m = oc3_on_the_chord();
    CablePassControl p;
    p.maxit = 100;
    p.incmet = 0;
    int ndump = 0, status = 9;
    const int its = CABSOL(m, p, ndump, status);
    ASSERT_EQ(status, 0);
    EXPECT_LT(its, 40);
    expect_oc3_equilibrium(m);
}

// Adaptive incrementation asks first for the whole start unbalance within
// maxdir iterations (trace entry 0).  When that is enough, no increment
// runs; when it is not, the increments run from the start configuration and
// reach the same equilibrium; the iterations of both count.
TEST_F(FemSpeed, WholeUnbalanceFirstThenIncrements) {
    for (int maxdir : {40, 3}) {
        SCOPED_TRACE(maxdir);
        CABLE_MODEL m = oc3_on_the_chord();
        CablePassControl p;  // the first attempt of LICON2
        p.maxit = 100;
        p.incmet = 2;
        p.ds = 0.049999997f;
        p.tolinc = 0.001f;
        p.dsmin = 0.01f;
        p.dsmax = 0.25f;
        p.maxdir = maxdir;
        std::vector<CableIncrementTrace> trace;
        int ndump = 0, status = 9;
        const int its = CABSOL(m, p, ndump, status, &trace);
        ASSERT_EQ(status, 0);
        ASSERT_GE(trace.size(), 1u);
        EXPECT_EQ(trace[0].increment, 0);
        EXPECT_EQ(trace[0].scale, 0.0f);
        int sum = 0;
        for (const CableIncrementTrace& t : trace) sum += t.iterations;
        EXPECT_EQ(its, sum);
        if (maxdir == 40) {
            EXPECT_EQ(trace.size(), 1u);
            EXPECT_EQ(trace[0].status, 0);
        } else {
            EXPECT_EQ(trace[0].status, 1);
            EXPECT_EQ(trace[0].iterations, 3);
            ASSERT_GE(trace.size(), 3u);
            EXPECT_EQ(trace[1].increment, 1);
            EXPECT_EQ(trace[1].delta, 0.049999997f);
            EXPECT_NEAR(trace[1].scale, 0.95f, 1e-6f);
            EXPECT_EQ(trace.back().scale, 0.0f);
        }
        expect_oc3_equilibrium(m);
    }
}

// Regression guard on the work of the iteration (counts, not times): the
// 40-point OC3 characteristic once needed 25,757 Newton iterations with 20
// elements (its slack rows ran into 100 increments of 100 iterations each)
// and 12,666 with 50; one solve of the 50-element line at a given distance
// from the straight chord 122.
TEST_F(FemSpeed, NewtonIterationsStayBounded) {
    for (int nel : {20, 50, 200}) {
        SCOPED_TRACE(nel);
        define_line({oc3(nel)}, 1, 0.0f, 0.0f, 320.0f, 2000e3f);
        Table t(40);
        const long before = fem_line_state().total_iterations;
        licha2(t, 250.0f);
        ASSERT_EQ(t.status, 0);
        EXPECT_LT(fem_line_state().total_iterations - before, 800);
    }
    // CABSOL on the suspended OC3 line from its straight chord.
    define_line({oc3(50)}, 0, 0.0f, 0.0f, 320.0f, 2000e3f);
    const Result r = licon2(2, 320.0f, 70.0f, 848.67f);
    ASSERT_EQ(r.istat, 0);
    EXPECT_LT(fem_line_state().iterations, 50);
}

}  // namespace

}  // namespace fem_speed_tests
