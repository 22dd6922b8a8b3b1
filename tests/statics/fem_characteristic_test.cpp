// ctest-labels: statics-fe-line
// Finite-element characteristic tables: range estimate, stepping, dummy
// entries and the OC3 table against the closed-form catenary.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "services/io_units.hpp"
#include "fem_fixture.hpp"
#include "statics/characteristic_tables.hpp"
#include "statics/fem_characteristic.hpp"
#include "statics/fem_config.hpp"
#include "support/captured.hpp"

namespace fem_characteristic_tests {

namespace {

using namespace talvex;
using namespace fem_fixture;

struct Table {
    explicit Table(int n) : xl(n), ten(n), tx(n), ty(n), tz(n), susp(n), tena(n), extra(n) {}
    std::vector<float> xl, ten, tx, ty, tz, susp, tena, extra;
    int status = 99;
};

void licha2(Table& t, float zl, int mode, FemConfigurationRoutine routine = nullptr) {
    const std::vector<float> none;
    LICHA2(1, 0, none, none, none, 0.0f, zl, t.xl, t.ten, t.tx, t.ty, t.tz, t.susp, t.tena,
           t.extra, mode, t.status, routine);
}

// Runs body with the error unit on a scratch file; returns what was written.
template <class F>
std::string errors_of(F body) {
    reset_io_units();
    io_units().error_unit() = 45;
    const std::string text = e2e::captured(body, 45);
    reset_io_units();
    return text;
}

class FemCharacteristic : public ::testing::Test {
protected:
    void TearDown() override { reset_io_units(); }
};

TEST_F(FemCharacteristic, Oc3TableMatchesTheClosedForm) {
    // 100 elements: at the slack end the bend at the touchdown (radius
    // H / w = 4.4 m) is far shorter than an element, and the load of the
    // touchdown element, lumped half to its grounded node, moves the fairlead
    // tension by a fraction of one element's weight (1.1 % with 50 elements
    // of 18 m at the slackest point, 0.7 % with 100).
    define_line({oc3(100)}, 1, 0.0f, 0.0f, 320.0f, 2000e3f);
    Table t(40);
    licha2(t, 250.0f, 0);
    ASSERT_EQ(t.status, 0);
    EXPECT_NEAR(t.ten[39], 2000e3f, 2000e3f * 2e-5f);
    for (int j = 0; j < 40; ++j) {
        SCOPED_TRACE(j + 1);
        if (j > 0) {
            EXPECT_GT(t.xl[j], t.xl[j - 1]);
            EXPECT_GT(t.tx[j], t.tx[j - 1]);
        }
        const Catenary k = seabed_catenary(t.xl[j], 250.0, 902.2, 698.094, 384.243e6);
        EXPECT_NEAR(t.ten[j], k.T(), 0.01 * k.T());
        EXPECT_NEAR(t.tx[j], k.H, 0.01 * k.T());
        EXPECT_NEAR(t.tz[j], k.V, 0.01 * k.T());
        EXPECT_NEAR(t.tena[j], std::hypot(k.H, std::max(0.0, k.V - 698.094 * 902.2)), 0.01 * k.T());
        EXPECT_EQ(t.ty[j], 0.0f);
        EXPECT_EQ(t.extra[j], 0.0f);
    }
    // The lowest force is the estimate 0.01745 x the hanging weight of
    // 250 m of line (174.5 kN).
    EXPECT_NEAR(t.tx[0], 0.01745f * 250.0f * 698.094f, 0.01f * 3.05e3f);

    // Stored as the line's characteristic, the table answers lookups by
    // distance with the published OC3 tensions.
    const float level[1] = {250.0f};
    auto col = [](std::vector<float>& v) { return CharTableIn(v.data(), 40, 1); };
    set_characteristic(1, CharLevelsIn(level, 1), col(t.xl), col(t.ten), col(t.tx), col(t.ty),
                       col(t.tz), col(t.tena), col(t.susp));
    struct Row {
        float x;
        double t, tx;
    };
    for (const Row& r : {Row{700.0f, 188.966e3, 14.489e3}, Row{750.0f, 230.486e3, 56.027e3},
                         Row{800.0f, 353.530e3, 179.127e3}, Row{848.67f, 911.088e3, 736.938e3},
                         Row{853.0f, 1039.009e3, 864.917e3}}) {
        SCOPED_TRACE(r.x);
        float ten = 0.0f, tcomp[3] = {0, 0, 0};
        ASSERT_EQ(GET_LINESTATIC_FROM_DISTANCE(1, r.x, 250.0f, &ten, tcomp), 0);
        EXPECT_NEAR(ten, r.t, 0.01 * r.t);
        EXPECT_NEAR(tcomp[0], r.tx, 0.01 * r.t);
    }
}

TEST_F(FemCharacteristic, ReusedRangeStepsQuadraticallyFromTheTop) {
    define_line({oc3(20)}, 1, 0.0f, 0.0f, 320.0f, 2000e3f);
    Table first(5);
    licha2(first, 250.0f, 0);
    ASSERT_EQ(first.status, 0);
    // Range of the previous call, reused: from 420 kN down to 20 kN.
    FEM_LINE_STATE& st = fem_line_state();
    st.THMIN = 20e3f;
    st.THMAX = 420e3f;
    st.Tt = 0.0f;  // no search for the top: it stays at THMAX
    Table t(5);
    licha2(t, 250.0f, -1);
    ASSERT_EQ(t.status, 0);
    const float want[5] = {20e3f, 45e3f, 120e3f, 245e3f, 420e3f};
    for (int j = 0; j < 5; ++j) {
        EXPECT_NEAR(t.tx[j], want[j], 1.0f) << j;
        if (j > 0) {
            EXPECT_GT(t.xl[j], t.xl[j - 1]);
        }
    }
}

// The real configuration routine, except that call number g_fail_at ends
// with status 1 (no convergence) and writes nothing.
int g_calls = 0;
int g_fail_at = 0;
void failing_licon2(int line, int mode, float zanc, float zfair, int ncurp,
                    std::span<const float> d, std::span<const float> x, std::span<const float> y,
                    std::span<float> prof, std::span<float> ntens, std::span<float> angl,
                    std::span<float> comp, float& xdist, float& ttop, float& fxtop, float& fytop,
                    float& fztop, float& suspl, float& botlen, float& tanc, int istart,
                    float& angtop, int& itdn, int lunit, int& istat) {
    if (++g_calls == g_fail_at) {
        istat = 1;
        return;
    }
    LICON2(line, mode, zanc, zfair, ncurp, d, x, y, prof, ntens, angl, comp, xdist, ttop, fxtop,
           fytop, fztop, suspl, botlen, tanc, istart, angtop, itdn, lunit, istat);
}

TEST_F(FemCharacteristic, FailuresBelowTheTopGiveDummyEntries) {
    struct Case {
        int failing_point;  // 1..5
        std::string text;
    };
    for (const Case& c : {Case{3, "Lowest  3 points of the characteristic could not be computed"},
                          Case{1, "Lowest point of the characteristic could not be computed"}}) {
        SCOPED_TRACE(c.failing_point);
        define_line({oc3(20)}, 1, 0.0f, 0.0f, 320.0f, 2000e3f);
        Table ref(5);
        licha2(ref, 250.0f, 0);
        ASSERT_EQ(ref.status, 0);
        // Count the calls of the top search in a run without failure, then
        // fail the call of the chosen point.
        reset_fem_line_state();
        g_calls = 0;
        g_fail_at = 0;
        Table probe(5);
        licha2(probe, 250.0f, 0, &failing_licon2);
        const int search_calls = g_calls - 5;
        Table t(5);
        g_calls = 0;
        g_fail_at = search_calls + (5 - c.failing_point) + 1;
        const std::string text = errors_of([&] { licha2(t, 250.0f, 0, &failing_licon2); });
        EXPECT_EQ(t.status, 0);
        EXPECT_NE(text.find("WARNING  6 from LICHA2"), std::string::npos) << text;
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        EXPECT_NE(text.find("Dummy entries inserted"), std::string::npos) << text;
        const int k = c.failing_point - 1;
        float factor = 1.0f;
        for (int j = k; j >= 0; --j) {
            factor *= 0.9999f;
            SCOPED_TRACE(j + 1);
            EXPECT_NEAR(t.xl[j], factor * t.xl[k + 1], 1e-5f * t.xl[k + 1]);
            EXPECT_NEAR(t.ten[j], factor * t.ten[k + 1], 1e-5f * t.ten[k + 1]);
            EXPECT_NEAR(t.tx[j], factor * t.tx[k + 1], 1e-5f * t.tx[k + 1]);
            EXPECT_NEAR(t.tena[j], factor * t.tena[k + 1], 1e-5f * t.tena[k + 1]);
        }
        // The points above are the computed ones.
        for (int j = k + 1; j < 5; ++j) EXPECT_NEAR(t.ten[j], ref.ten[j], 1e-4f * ref.ten[j]);
    }
}

TEST_F(FemCharacteristic, FailureAtTheTopIsAnError) {
    define_line({oc3(20)}, 1, 0.0f, 0.0f, 320.0f, 2000e3f);
    Table t(5);
    g_calls = 0;
    g_fail_at = 1;
    const std::string text = errors_of([&] { licha2(t, 250.0f, 0, &failing_licon2); });
    EXPECT_EQ(t.status, -1);
    EXPECT_NE(text.find("ERROR  5 in LICHA2"), std::string::npos) << text;
    EXPECT_NE(text.find("Characteristic of line   1 colud not be computed"), std::string::npos)
        << text;
}

TEST_F(FemCharacteristic, RangeEstimateAndItsErrors) {
    struct Case {
        std::vector<Segment> segs;
        int ibotco;
        float zl, tmax;
        int npoints, number;
        std::string text;
        float thmin, thmax;  // expected state (0: not checked)
    };
    const std::vector<Case> cases = {
        // Heavy line: THMIN above THMAX (800 kN for zl 300, Y 500, tmax 1000 kN).
        {{{500.0f, 1e5f, 1e9f, 0.1f, 10}}, 0, 300.0f, 1000e3f, 5, 4, "Estimated minimum horizontal line force larger than specified max horizontal", 0.01745f * 500.0f * 1e5f, 800e3f},
        // Light line: THMIN from 10000 N (174.5 N); THMAX 80 N.
        {{{500.0f, 10.0f, 1e9f, 0.1f, 10}}, 0, 300.0f, 100.0f, 5, 4, "THMIN = 0.1745    kN,     THMAX = 0.8000E-01kN", 174.5f, 80.0f},
        // Without bottom a line that cannot reach the anchor.
        {{{300.0f, 100.0f, 1e9f, 0.1f, 10}}, 0, 300.0f, 1000e3f, 5, 1, "Length (    300. m) of line No.  1 is too short", 0, 0},
        // With bottom, shorter than the depth.
        {{{250.0f, 100.0f, 1e9f, 0.1f, 10}}, 1, 300.0f, 1000e3f, 5, 1, "Length (    250. m) of line No.  1 is too short", 0, 0},
        // Point counts outside the table.
        {{{500.0f, 100.0f, 1e9f, 0.1f, 10}}, 1, 300.0f, 1000e3f, 2, 7, "Number of points (  2) in characteristic of line  1 must be 3 to 40", 0, 0},
        {{{500.0f, 100.0f, 1e9f, 0.1f, 10}}, 1, 300.0f, 1000e3f, 41, 7, "Number of points ( 41) in characteristic of line  1 must be 3 to 40", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        define_line(c.segs, c.ibotco, 0.0f, 0.0f, 400.0f, c.tmax);
        Table t(c.npoints);
        const std::string text = errors_of([&] { licha2(t, c.zl, 0); });
        EXPECT_EQ(t.status, -1);
        EXPECT_NE(text.find("ERROR  " + std::to_string(c.number) + " in LICHA2"), std::string::npos)
            << text;
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        if (c.thmax > 0.0f) {
            EXPECT_NEAR(fem_line_state().THMIN, c.thmin, 1e-5f * c.thmin);
            EXPECT_NEAR(fem_line_state().THMAX, c.thmax, 1e-5f * c.thmax);
        }
    }
}

TEST_F(FemCharacteristic, BuoyWeightRuleAveragesOverTheSegments) {
    // With a buoy: W = (sum of min(sleng, G) |uwiw|) / nseg with G = Y = 600 m
    // (no bottom): (400 x 2000 + 200 x 500) / 2 = 450 kN -> THMIN 7.8525 kN.
    // tmax is set low to stop after the estimate.
    define_line({{400.0f, 2000.0f, 1e9f, 0.1f, 10}, {200.0f, -500.0f, 1e9f, 0.1f, 10, 1}}, 0,
                0.0f, 0.0f, 400.0f, 1.0f, {{1, {10.0f}, {5e3f}}});
    Table t(5);
    errors_of([&] { licha2(t, 300.0f, 0); });
    EXPECT_EQ(t.status, -1);
    EXPECT_NEAR(fem_line_state().THMIN, 0.01745f * 450e3f, 1.0f);
    // Without the buoy the walk from the fairlead adds the weights until G
    // runs out: 200 x (-500) + 400 x 2000 = 700 kN.
    define_line({{400.0f, 2000.0f, 1e9f, 0.1f, 10}, {200.0f, -500.0f, 1e9f, 0.1f, 10}}, 0, 0.0f,
                0.0f, 400.0f, 1.0f);
    errors_of([&] { licha2(t, 300.0f, 0); });
    EXPECT_NEAR(fem_line_state().THMIN, 0.01745f * 700e3f, 1.0f);
}

TEST_F(FemCharacteristic, ZeroLengthLineWritesItsBlock) {
    define_line({{0.0f, 100.0f, 1e9f, 0.1f, 10}}, 0, 0.0f, 0.0f, 400.0f, 1000e3f);
    reset_io_units();
    io_units().unit(UV_OUTPUT) = 46;
    Table t(5);
    const std::string text = e2e::captured([&] { licha2(t, 300.0f, 0); }, 46);
    EXPECT_EQ(t.status, -1);
    EXPECT_EQ(text,
              "\n\n     Line  1 characteristic number :  1\n\n\n"
              "     *** ERROR in routine LICHA2 ***\n"
              "     Total line length less or equal to zero\n");
}

}  // namespace

}  // namespace fem_characteristic_tests
