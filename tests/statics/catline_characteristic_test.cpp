// ctest-labels: statics-catenary
// The catenary characteristic (LICHA1): its tension range and points, the
// OC3 line's table against the closed form, and the normal current force.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "statics/catline_current.hpp"
#include "statics/characteristic_tables.hpp"
#include "statics/catline_fixture.hpp"
#include "statics/catline_truth.hpp"
#include "support/captured.hpp"

namespace catline_characteristic_tests {

using namespace talvex;
using namespace catline_test;
using e2e::CapturedUnit;

namespace {

// One characteristic as LICHA1 fills it: eight columns of n rows, 40 by default. Status starts at
// 99, which is neither the 0 nor the -1 the tests expect, so a call that never writes it fails the
// assertions.
struct Table {
    std::vector<float> xl, ten, tx, ty, tz, susp, tena, extra;
    int status = 99;
    explicit Table(int n = 40)
        : xl(n), ten(n), tx(n), ty(n), tz(n), susp(n), tena(n), extra(n) {}
};

Table licha1(int mode, int unit, int ncur = 0, const float* z = nullptr, const float* u = nullptr,
             const float* v = nullptr) {
    Table t;
    int units[11] = {5, unit, 10, 20, 0, 14, 15, 16, 17, 72, unit};
    static const float none[1] = {0};
    // Null level or speed pointers are replaced by a one-element zero array, so LICHA1 always gets
    // readable arrays. With the default ncur of 0 the line is in still water.
    const LineCurrent current{.NCUR = ncur, .ZLEV = z ? z : none, .U = u ? u : none, .V = v ? v : none};
    LICHA1(1, 0.0f, current, 0.0f, t.xl.data(), t.ten.data(), t.tx.data(), t.ty.data(), t.tz.data(),
           t.susp.data(), t.tena.data(), t.extra.data(), mode, units, t.status);
    return t;
}

// The two-segment line of the range estimates: 300 m of 1000 N/m at the
// anchor, 500 m of 800 N/m at the fairlead, 200 m from fairlead to anchor.
void build_estimate_line(int ibotco, int buoy_on_upper = 0) {
    // Anchor depth 215 m and fairlead depth 15 m give the 200 m height. The last argument, the
    // maximum tension, is 1.0, so every estimated minimum in the range test exceeds it and LICHA1
    // refuses with status -1.
    build_line({{300, 1000, 600e6f, 0.08f, 6, 0}, {500, 800, 600e6f, 0.08f, 10, buoy_on_upper}},
               215.0f, 15.0f, ibotco, 0.0f, 0.0f, 5, 1.0f);
}

// Each case checks the same refusal and report but a different estimated minimum. Bottom contact
// lowers it from 400 to 160 kN, a 50 kN clump raises it to 450 kN, and a 30 kN buoy lowers it to
// 370 kN.
TEST(Licha1Range, EstimatesAndTheirReportWhenAboveTheMaximum) {
    struct Case {
        const char* name;
        int ibotco;
        float buoy;  // fbuoy at the upper segment's lower end, 0 none
        float tmin_kN;
    };
    const Case cases[] = {{"suspended", 0, 0.0f, 400.0f},
                          {"bottom", 1, 0.0f, 160.0f},
                          {"clump", 0, -50.0e3f, 450.0f},
                          {"buoy", 0, 30.0e3f, 370.0f}};
    for (const Case& c : cases) {
        // The upper segment is flagged for a buoy only when the case has a buoy force, and
        // set_buoy then gives that force.
        build_estimate_line(c.ibotco, c.buoy != 0.0f ? 1 : 0);
        if (c.buoy != 0.0f) set_buoy(1, c.buoy);
        CapturedUnit out;
        const Table t = licha1(0, out.unit());
        EXPECT_EQ(t.status, -1) << c.name;
        // The estimate is read back from licha1_state after the call, in newtons, and scaled to
        // kN.
        EXPECT_NEAR(licha1_state().tmin / 1000.0f, c.tmin_kN, 1e-3f) << c.name;
        const std::string text = out.text();
        // The list-directed line, broken by the report between words.
        EXPECT_NE(text.find("Estimated minimum tension in line           1  is larger than "
                            "specified\n maximum tension:"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(" TMIN = "), std::string::npos) << text;
        EXPECT_NE(text.find("kN,  TMAX = "), std::string::npos) << text;
    }
    // A nearly weightless line: at least 100 N.
    build_line({{800, 1e-4f, 600e6f, 0.08f, 6, 0}}, 215.0f, 15.0f, 0, 0.0f, 0.0f, 5, 50.0f);
    // The maximum of 50 N is below the 100 N floor, so this line is refused too. The report prints
    // the floor as 0.1000 kN.
    CapturedUnit out;
    EXPECT_EQ(licha1(0, out.unit()).status, -1);
    EXPECT_EQ(licha1_state().tmin, 100.0f);
    EXPECT_NE(out.text().find("TMIN = 0.1000    kN"), std::string::npos);
}

// Mode -1 takes tmin and tmax from licha1_state instead of estimating them. Row j gets tmin +
// (tmax - tmin)(j/(n-1))^2. With 100 and 500 kN and n = 5, row 1 is 100 + 400/16 = 125 kN and row
// 3 is 100 + 400*9/16 = 325 kN.
TEST(Licha1Range, PointsSpacedQuadraticallyOverTheGivenRange) {
    // A light wire: any tension from 100 kN up holds it.
    build_line({{1000, 300, 800e6f, 0.09f, 20, 0}}, 115.0f, 15.0f, 1, 0.0f, 0.0f, 5);
    licha1_state().tmin = 100.0e3f;
    licha1_state().tmax = 500.0e3f;
    const Table t = licha1(-1, -1);
    ASSERT_EQ(t.status, 0);
    const float expected[5] = {100, 125, 200, 325, 500};
    for (int j = 0; j < 5; ++j) {
        EXPECT_NEAR(t.ten[j] / 1000.0f, expected[j], 1e-3f) << j;
        EXPECT_EQ(t.ty[j], 0.0f);
    }
}

// The starting minimum is below the weight of the 250 m hanging depth. The expected result is that
// two failures raise it by 5 % each and write it back to licha1_state, so the second call starts
// from the raised value.
TEST(Licha1Range, ModeMinusOneReusesAMinimumRaisedByFailures) {
    build_line({{902.2f, 698.094f, 384.243e6f, 0.09f, 20, 0, 0.916084f}}, 320.0f, 70.0f, 1, 0.0f,
               0.0f, 10);
    // 95 % of the weight of the hanging depth: this minimum and the next cannot
    // hold the line.
    const float start = 0.95f * 698.094f * 250.0f;
    licha1_state().tmin = start;
    licha1_state().tmax = 1.0e6f;
    CapturedUnit out;
    const Table first = licha1(-1, out.unit());
    ASSERT_EQ(first.status, 0);
    // The multiplication order is the same as the expected raise, so the float result can be
    // compared exactly.
    const float raised = 1.05f * (1.05f * start);
    EXPECT_EQ(licha1_state().tmin, raised);
    EXPECT_EQ(first.ten[0], raised);
    const Table again = licha1(-1, out.unit());
    ASSERT_EQ(again.status, 0);
    EXPECT_EQ(again.ten[0], raised);
}

TEST(Licha1Range, PointCountOutsideThreeToFortyIsRefused) {
    for (int npocha : {2, 41}) {
        build_estimate_line(0);
        mooring_system().npocha(1) = npocha;
        CapturedUnit out;
        EXPECT_EQ(licha1(0, out.unit()).status, -1);
        const std::string text = out.text();
        // The count is right-aligned in three characters: 2 prints as "  2" and 41 as " 41".
        EXPECT_NE(text.find("Number of points (" + std::to_string(npocha).insert(0, 3 - std::to_string(npocha).size(), ' ') +
                            ") in characteristic of line  1 must be 3 to 40"),
                  std::string::npos)
            << text;
    }
}

// The height is 320 - 70 = 250 m. The last row must reach the 2 MN maximum, and the distances must
// rise strictly from row to row.
TEST(Licha1Oc3, FortyPointsAgainstTheClosedForm) {
    build_line({{902.2f, 698.094f, 384.243e6f, 0.09f, 20, 0, 0.916084f}}, 320.0f, 70.0f, 1, 0.0f,
               0.0f, 40, 2.0e6f);
    const Table t = licha1(0, -1);
    ASSERT_EQ(t.status, 0);
    const catline_truth::Line l{902.2, 698.094, 384.243e6, 0.0, true};
    EXPECT_NEAR(t.ten[39], 2.0e6f, 1.0f);
    for (int j = 0; j < 40; ++j) {
        const auto s = catline_truth::solve(l, t.xl[j], 250.0);
        // 0.1 % of the closed-form tension, plus what 0.05 m of distance makes of force on the
        // line's local stiffness.
        const double tol = 1e-3 * s.T + std::fabs(catline_truth::slope(l, t.xl[j], 250.0)) * 0.05;
        EXPECT_NEAR(t.ten[j], s.T, tol) << j;
        EXPECT_NEAR(t.tx[j], s.H, tol) << j;
        EXPECT_NEAR(t.tz[j], s.V, tol) << j;
        EXPECT_NEAR(t.tena[j], s.Tanchor, tol) << j;
        EXPECT_NEAR(t.susp[j], s.suspended, 0.3) << j;
        EXPECT_EQ(t.ty[j], 0.0f);
        if (j > 0) {
            EXPECT_GT(t.xl[j], t.xl[j - 1]) << j;
        }
    }
}

// LINK_LINE_VIEWS runs before the table is built and stored. The lookups then interpolate between
// rows, which is why the tolerances are looser than on the rows themselves (0.3 % in force, 1 m in
// suspended length).
TEST(Licha1Oc3, StoredTableAnswersDistanceLookups) {
    // The table as the mooring initialisation stores it, then looked up at
    // distances between its points.
    build_line({{902.2f, 698.094f, 384.243e6f, 0.09f, 20, 0, 0.916084f}}, 320.0f, 70.0f, 1, 0.0f,
               0.0f, 40, 2.0e6f);
    LINK_LINE_VIEWS();
    const Table t = licha1(0, -1);
    ASSERT_EQ(t.status, 0);
    const float zl[1] = {250.0f};
    auto col = [](const std::vector<float>& v) { return CharTableIn(v.data(), 40, 1); };
    // The columns go in the order distance, tension, its three components, anchor tension, then
    // suspended length. The single level is 250 m.
    set_characteristic(1, CharLevelsIn(zl, 1), col(t.xl), col(t.ten), col(t.tx), col(t.ty),
                       col(t.tz), col(t.tena), col(t.susp));
    const catline_truth::Line l{902.2, 698.094, 384.243e6, 0.0, true};
    for (float x : {760.0f, 820.0f, 848.67f}) {
        float ten = 0.0f, tcomp[3] = {}, tena = 0.0f, susp = 0.0f;
        // A zero return means the lookup succeeded. tcomp[0] and tcomp[2] are checked against the
        // horizontal and vertical forces.
        ASSERT_EQ(GET_LINESTATIC_FROM_DISTANCE(1, x, 250.0f, &ten, tcomp, &tena, &susp), 0);
        const auto s = catline_truth::solve(l, x, 250.0);
        EXPECT_NEAR(ten, s.T, 3e-3 * s.T) << x;
        EXPECT_NEAR(tcomp[0], s.H, 3e-3 * s.T) << x;
        EXPECT_NEAR(tcomp[2], s.V, 3e-3 * s.T) << x;
        EXPECT_NEAR(susp, s.suspended, 1.0) << x;
    }
}

// A cross current of 0.5 m/s gives every row a positive ty. The tension is the in-plane resultant
// of tx and tz combined with ty.
TEST(Licha1Current, NormalForceCombinesWithTheInPlaneTension) {
    build_line({{902.2f, 698.094f, 384.243e6f, 0.09f, 20, 0, 0.916084f}}, 320.0f, 70.0f, 1, 0.0f,
               0.0f, 5, 2.0e6f);
    const float z[1] = {0.0f}, u[1] = {1.0f}, v[1] = {0.5f};
    CapturedUnit out;
    const Table t = licha1(0, out.unit(), 1, z, u, v);
    ASSERT_EQ(t.status, 0);
    for (int j = 0; j < 5; ++j) {
        EXPECT_GT(t.ty[j], 0.0f) << j;
        const float inplane = std::hypot(t.tx[j], t.tz[j]);
        EXPECT_NEAR(t.ten[j], std::hypot(inplane, t.ty[j]), 1e-4f * t.ten[j]) << j;
    }
}

// ---- normal current force ---------------------------------------------------

// One segment of nel elements with the given node coordinates (x from the
// fairlead, depth), anchor node first.
struct Geometry {
    // Flat x, y, z triples with y always zero, so the line lies in the x-z plane.
    std::vector<float> coord;
    void add(float x, float depth) {
        coord.push_back(x);
        coord.push_back(0.0f);
        coord.push_back(depth);
    }
};

void one_segment(float sleng, int nel) {
    build_line({{sleng, 500, 600e6f, 0.09f, nel, 0}}, 300.0f, 20.0f, 0);
}

struct Force {
    float ftot = 0, ftop = 0;
    int ierr = 99;
};

Force curfono(const Geometry& g, int nel, int ncur, const float* z, const float* u,
              const float* v, int unit = -1, int irnode = 0) {
    auto& ms = mooring_system();
    Force f;
    CURFONO(1025.0f, 1, 1, nel, ms.seg_int, ms.seg_real, ms.buoy_int, ms.buoy_real, irnode, ncur,
            z, u, v, g.coord.data(), f.ftot, f.ftop, unit, f.ierr);
    return f;
}

TEST(NormalCurrent, UniformNormalCurrentOnASubmergedLine) {
    one_segment(600.0f, 10);
    Geometry g;
    for (int n = 0; n <= 10; ++n) g.add(500.0f - 50.0f * n, 300.0f - 28.0f * n);
    const float z[1] = {0}, u[1] = {0.0f}, v[1] = {1.0f};
    const Force f = curfono(g, 10, 1, z, u, v);
    // The nodes span 500 m across and 280 m down, about 573 m of chord. The expected force still
    // uses the 600 m segment length: 0.5 * 1.2 * 0.09 * 1025 * 600 = 33210 N at 1 m/s across.
    EXPECT_NEAR(f.ftot, 0.5f * 1.2f * 0.09f * 1025.0f * 600.0f, 0.01f);
    // No current: nothing.
    const Force none = curfono(g, 10, 0, z, u, v);
    EXPECT_EQ(none.ftot, 0.0f);
    EXPECT_EQ(none.ftop, 0.0f);
}

// Both cases expect c times the cross speed 0.8 times the normal speed magnitude. On the vertical
// line both u and v are normal, so the magnitude is |(0.6, 0.8)| = 1.0. On the horizontal line u
// runs along the element, leaving 0.8.
TEST(NormalCurrent, InPlaneCurrentCountsAcrossTheElementOnly) {
    const float z[1] = {0}, u[1] = {0.6f}, v[1] = {0.8f};
    const float c = 0.5f * 1.2f * 0.09f * 1025.0f * 100.0f;
    one_segment(100.0f, 4);
    Geometry vertical, horizontal;
    for (int n = 0; n <= 4; ++n) {
        vertical.add(10.0f, 150.0f - 25.0f * n);
        horizontal.add(100.0f - 25.0f * n, 150.0f);
    }
    EXPECT_NEAR(curfono(vertical, 4, 1, z, u, v).ftot, c * 0.8f * 1.0f, 0.01f);
    EXPECT_NEAR(curfono(horizontal, 4, 1, z, u, v).ftot, c * 0.8f * 0.8f, 0.01f);
}

// The only element's chord is about 0.41 m (0.1 across, 0.4 down), which is below one metre.
TEST(NormalCurrent, ShortLeverSpanCountsAsOneMetre) {
    one_segment(0.5f, 1);
    Geometry g;
    g.add(0.1f, 10.4f);
    g.add(0.0f, 10.0f);
    const float z[1] = {0}, u[1] = {0.0f}, v[1] = {1.0f};
    const Force f = curfono(g, 1, 1, z, u, v);
    // Lever -0.2 m about the anchor node, span replaced by 1.
    EXPECT_NEAR(f.ftop, -0.2f * f.ftot, 1e-5f);
}

// The anchor node at x = 10 and the middle node at x = -15 put the lever outside the
// fairlead-to-anchor span. The top force exceeds the total and is halved to 0.5 times the total.
TEST(NormalCurrent, TopForceAboveTheTotalIsWarnedAndHalved) {
    one_segment(40.0f, 2);
    Geometry g;
    g.add(10.0f, 50.0f);
    g.add(-15.0f, 45.0f);
    g.add(0.0f, 45.0f);
    const float z[1] = {0}, u[1] = {0.0f}, v[1] = {1.0f};
    CapturedUnit out;
    const Force f = curfono(g, 2, 1, z, u, v, out.unit());
    const float total = 0.5f * 1.2f * 0.09f * 1025.0f * 40.0f;
    EXPECT_NEAR(f.ftot, total, 0.01f);
    EXPECT_NEAR(f.ftop, 0.5f * total, 0.01f);
    const std::string text = out.text();
    EXPECT_NE(text.find(" *** WARNING from routine CURFONO ***"), std::string::npos) << text;
    EXPECT_NE(text.find("  moment with X or Z distance. IARM = 1"), std::string::npos) << text;
    EXPECT_NE(text.find(" Force at top end is set to  : "), std::string::npos);
}

// Equal forces of 1000 give 45 degrees. Forces of 100 and 1000 give about 5.7 degrees, the
// arctangent of the first over the second, which is within the 10 degree limit, so nothing is
// printed.
TEST(NormalCurrent, AngleCheckWarnsBeyondTenDegrees) {
    {
        CapturedUnit out;
        CURRENT_ANGLE_CHECK(1000.0f, 1000.0f, out.unit());
        const std::string text = out.text();
        EXPECT_NE(text.find(" ****** WARNING ******"), std::string::npos);
        EXPECT_NE(text.find(" Angle between forces FL and FY :   45.0 deg."), std::string::npos)
            << text;
        EXPECT_NE(text.find(" is larger than TEST ANGLE      :   10.0 deg."), std::string::npos);
    }
    CapturedUnit quiet;
    CURRENT_ANGLE_CHECK(100.0f, 1000.0f, quiet.unit());
    EXPECT_EQ(quiet.text(), "");
}

}  // namespace

namespace {

// The 2 MN maximum is above this line's 400 kN estimate, so the refusal comes from nea = 11 on
// segment 2. Its message must appear exactly once.
TEST(Licha1Range, RefusedLineDataIsReportedOnce) {
    build_estimate_line(0);
    mooring_system().tmax(1) = 2.0e6f;
    mooring_system().nea(2) = 11;
    CapturedUnit out;
    EXPECT_EQ(licha1(0, out.unit()).status, -1);
    const std::string text = out.text();
    const auto first = text.find("Line data out of range: nea = 11");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("Line data out of range", first + 1), std::string::npos) << text;
}

}  // namespace

}  // namespace catline_characteristic_tests
