// ctest-labels: mooring_force
// Horizontal line forces of the plane computations against the four-line
// closed form, the hand rules of the largest tension, and the plane turn.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "loads/mooring_force.hpp"
#include "loads/mooring_horizontal.hpp"
#include "loads/mooring_fixture.hpp"

namespace mooring_horizontal_tests {

namespace {

using namespace talvex;
using mooringtest::FourLines;
using mooringtest::H;

struct Sums {
    float f1 = -1, f2 = -1, ym = -1, tmax = -1;
    int lmax = -1;
};

Sums total(int mode, float x1, float x2, float heading) {
    MOORING_SYSTEM& m = mooring_system();
    Sums s;
    const int nlist = mooring_sizes()(MS_NLIN);
    TOTAL_LINE_FORCE(mode, x1, x2, heading, line_tables_view(m), nlist, m.line_list.span(), 5,
                     mooringtest::ERROR_UNIT, 3.1415927f, line_state_view(m), s.f1, s.f2, s.ym, s.tmax,
                     s.lmax);
    return s;
}

void linfor(float& f1, float& f2, float& m) {
    MOORING_SYSTEM& ms = mooring_system();
    LINFOR(mooring_sizes()(MS_NLIN), ms.line_list.span(), ms.line_int.column(LI_INTACT),
           tens_hor_field(ms), ms.line_real.column(LR_ALFA), ms.line_real.column(LR_TPX1),
           ms.line_real.column(LR_TPX2), f1, f2, m);
}

TEST_F(FourLines, TotalLineForceAtHeadingZeroIsTheClosedForm) {
    const float d = 10.0f;
    const Sums s = total(3, d, 0.0f, 0.0f);
    const auto cf = mooringtest::closed_form(d);
    EXPECT_NEAR(s.f1, cf.surge, 1e-5 * 4.0e6);
    EXPECT_NEAR(s.f2, 0.0, 1e-5 * 4.0e6);
    EXPECT_NEAR(s.ym, 0.0, 1e-5 * 4.0e7);
    // The line state written into the model, by hand for line 3 (aft,
    // anchor 510 m astern of the vessel's fairlead, direction pi).
    MOORING_SYSTEM& m = mooring_system();
    EXPECT_NEAR(m.xhor(3), 510.0f, 1e-3);
    EXPECT_NEAR(m.alfa(3), 3.1415927f, 1e-6);
    EXPECT_NEAR(tens_hor_field(m)[2], H(510.0), 1.0);
    EXPECT_NEAR(m.tens(3), 1.25 * H(510.0), 1.0);
    EXPECT_NEAR(susp_len_field(m)[2], 505.0f, 1e-3);
    EXPECT_NEAR(tens_anchor_field(m)[2], H(510.0), 1.0);
    // The largest tension is line 3's.
    EXPECT_EQ(s.lmax, 3);
    EXPECT_NEAR(s.tmax, 1.25 * H(510.0), 1.0);
    // At heading 0 the global sums are the vessel-axes sums of the stored
    // line state.
    float f1 = 0, f2 = 0, ym = 0;
    linfor(f1, f2, ym);
    EXPECT_NEAR(s.f1, f1, 1.0);
    EXPECT_NEAR(s.f2, f2, 1.0);
    EXPECT_NEAR(s.ym, ym, 10.0);
}

TEST_F(FourLines, TotalLineForceAtAHeadingIsTheMooringForceInGlobalAxes) {
    // Two independent paths: the table lookup of the plane routine and the
    // characteristic lookup of the mooring force (no transverse tension).
    const float x1 = 6.0f, x2 = -8.0f, psi = 0.5f;
    const Sums s = total(1, x1, x2, psi);
    int st = 0;
    std::array<float, 3> f{};
    FMMOOR(std::array<float, 3>{x1, x2, psi}, f, mooringtest::ERROR_UNIT, st);
    const double g1 = std::cos(psi) * f[0] - std::sin(psi) * f[1];
    const double g2 = std::sin(psi) * f[0] + std::cos(psi) * f[1];
    EXPECT_NEAR(s.f1, g1, 1e-5 * 4.0e6);
    EXPECT_NEAR(s.f2, g2, 1e-5 * 4.0e6);
    EXPECT_NEAR(s.ym, f[2], 1e-5 * 4.0e7);
    // Mode 1 measures the horizontal tension.
    EXPECT_GT(s.lmax, 0);
    EXPECT_NEAR(s.tmax, tens_hor_field(mooring_system())[static_cast<std::size_t>(s.lmax - 1)], 0.5);
}

TEST_F(FourLines, ModeZeroUpdatesOnlyTheGeometry) {
    MOORING_SYSTEM& m = mooring_system();
    for (int l = 1; l <= 4; ++l) {
        m.tens(l) = 11.0f;
        tens_hor_field(m)[static_cast<std::size_t>(l - 1)] = 12.0f;
        susp_len_field(m)[static_cast<std::size_t>(l - 1)] = 13.0f;
        tens_anchor_field(m)[static_cast<std::size_t>(l - 1)] = 14.0f;
    }
    const Sums s = total(0, 10.0f, 0.0f, 0.25f);
    EXPECT_EQ(s.f1, 0.0f);
    EXPECT_EQ(s.f2, 0.0f);
    EXPECT_EQ(s.ym, 0.0f);
    EXPECT_EQ(s.tmax, 0.0f);
    EXPECT_EQ(s.lmax, 0);
    for (int l = 1; l <= 4; ++l) {
        EXPECT_EQ(m.tens(l), 11.0f);
        EXPECT_EQ(tens_hor_field(m)[static_cast<std::size_t>(l - 1)], 12.0f);
        EXPECT_EQ(susp_len_field(m)[static_cast<std::size_t>(l - 1)], 13.0f);
        EXPECT_EQ(tens_anchor_field(m)[static_cast<std::size_t>(l - 1)], 14.0f);
    }
    // Line 1: fairlead at (10 + 10 cos .25, 10 sin .25), anchor (510, 0).
    const double fx = 10.0 + 10.0 * std::cos(0.25), fy = 10.0 * std::sin(0.25);
    EXPECT_NEAR(m.xhor(1), std::hypot(510.0 - fx, fy), 1e-3);
    const double beta = 2.0 * 3.14159265358979 + std::atan2(-fy, 510.0 - fx);
    EXPECT_NEAR(m.alfa(1), beta - 0.25, 1e-5) << "not reduced to a range";
}

TEST_F(FourLines, BrokenLinesNeverPullNorCarryTheLargestTension) {
    MOORING_SYSTEM& m = mooring_system();
    m.intact(3) = 0;
    const Sums s = total(2, 10.0f, 0.0f, 0.0f);
    // Lines 2 and 4 carry the same tension: the first listed wins.
    EXPECT_EQ(s.lmax, 2);
    const double r = std::sqrt(500.0 * 500.0 + 100.0);
    EXPECT_NEAR(s.tmax, 1.25 * H(r), 1.0);
    EXPECT_NEAR(m.tens(3), 1.25 * H(510.0), 1.0) << "its tensions are still looked up";
    EXPECT_NEAR(s.f1, H(490.0) - 2.0 * H(r) * 10.0 / r, 1e-5 * 4.0e6);
    // Every line broken: nothing pulls, no line is the largest.
    for (int l = 1; l <= 4; ++l) m.intact(l) = 0;
    const Sums z = total(2, 10.0f, 0.0f, 0.0f);
    EXPECT_EQ(z.lmax, 0);
    EXPECT_EQ(z.tmax, 0.0f);
    EXPECT_EQ(z.f1, 0.0f);
}

TEST_F(FourLines, LinforSkipsBrokenLines) {
    MOORING_SYSTEM& m = mooring_system();
    // Stored state by hand: line 1 1000 N at 0 rad from (10, 0), line 2
    // 2000 N at pi/2 from (0, 10), line 3 broken.
    auto th = tens_hor_field(m);
    th[0] = 1000.0f;
    m.alfa(1) = 0.0f;
    th[1] = 2000.0f;
    m.alfa(2) = 1.5707964f;
    th[2] = 5.0e6f;
    m.alfa(3) = 1.0f;
    m.intact(3) = 0;
    th[3] = 0.0f;
    float f1 = 0, f2 = 0, ym = 0;
    linfor(f1, f2, ym);
    EXPECT_NEAR(f1, 1000.0, 1e-3);
    EXPECT_NEAR(f2, 2000.0, 1e-3);
    // Line 1 pulls along its own arm, line 2 along x2 from (0, 10): no
    // moment from either.
    EXPECT_NEAR(ym, 0.0, 1e-2);
    // Turned to pull along x1 from (0, 10): moment -10 T.
    m.alfa(2) = 0.0f;
    linfor(f1, f2, ym);
    EXPECT_NEAR(ym, -20000.0, 1e-2);
    // No listed line: all zero.
    LINFOR(0, m.line_list.span(), m.line_int.column(LI_INTACT), th, m.line_real.column(LR_ALFA),
           m.line_real.column(LR_TPX1), m.line_real.column(LR_TPX2), f1, f2, ym);
    EXPECT_EQ(f1, 0.0f);
    EXPECT_EQ(f2, 0.0f);
    EXPECT_EQ(ym, 0.0f);
}

TEST(MooringRotate, TurnAndTurnBack) {
    struct Case {
        float x, y, a;
    };
    for (const Case& c : {Case{1, 0, 1.5707964f}, Case{3, -4, 0.7f}, Case{-2, 5, -2.9f}}) {
        float u = 0, v = 0, x = 0, y = 0;
        ROTATE(c.x, c.y, c.a, u, v);
        EXPECT_NEAR(std::hypot(u, v), std::hypot(c.x, c.y), 1e-5);
        ROTATE(u, v, -c.a, x, y);
        EXPECT_NEAR(x, c.x, 1e-5);
        EXPECT_NEAR(y, c.y, 1e-5);
    }
    // A global vector along X2 seen from a vessel heading east lies along x1.
    float u = 0, v = 0;
    ROTATE(0.0f, 1.0f, 1.5707964f, u, v);
    EXPECT_NEAR(u, 1.0, 1e-6);
    EXPECT_NEAR(v, 0.0, 1e-6);
}

}  // namespace

}  // namespace mooring_horizontal_tests
