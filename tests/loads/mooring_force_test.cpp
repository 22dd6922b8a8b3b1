// ctest-labels: mooring_force
// The mooring force on the vessel against the closed form of the four-line
// system, hand geometry of single lines, and its failure paths.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "loads/mooring_force.hpp"
#include "loads/mooring_fixture.hpp"

namespace mooring_force_tests {

namespace {

using namespace talvex;
using mooringtest::closed_form;
using mooringtest::FourLines;
using mooringtest::H;

constexpr double kRel = 1e-5;

void expect_rel(double got, double want, double scale, const char* what) {
    EXPECT_NEAR(got, want, kRel * scale) << what;
}

std::array<float, 3> force3(std::array<float, 3> pos, int& status) {
    std::array<float, 3> f{};
    FMMOOR(pos, f, mooringtest::ERROR_UNIT, status);
    return f;
}
std::array<float, 6> force6(std::array<float, 6> pos, int& status) {
    std::array<float, 6> f{};
    FMMOOR(pos, f, mooringtest::ERROR_UNIT, status);
    return f;
}

TEST_F(FourLines, ClosedFormAtOffsetsIn3And6Dof) {
    // A tabulated characteristic has its fairlead and anchor at depth 0.
    for (int c = 1; c <= 4; ++c) {
        ASSERT_EQ(mooring_system().tpx3(c), 0.0f);
        ASSERT_EQ(mooring_system().x3ganc(c), 0.0f);
    }
    for (float d : {0.0f, 10.0f, -30.0f, 60.0f}) {
        const auto cf = closed_form(d);
        const double scale = 4.0 * H(500.0);
        int st = 9;
        auto f = force3({d, 0.0f, 0.0f}, st);
        EXPECT_EQ(st, 0);
        expect_rel(f[0], cf.surge, scale, "surge 3 dof");
        EXPECT_NEAR(f[1], 0.0, kRel * scale) << d;
        EXPECT_NEAR(f[2], 0.0, kRel * scale * 10.0) << d;

        st = 9;
        auto g = force6({d, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, st);
        EXPECT_EQ(st, 0);
        expect_rel(g[0], cf.surge, scale, "surge 6 dof");
        EXPECT_NEAR(g[1], 0.0, kRel * scale);
        expect_rel(g[2], cf.heave, scale, "heave");
        EXPECT_NEAR(g[3], 0.0, kRel * scale * 10.0) << "roll";
        expect_rel(g[4], cf.pitch, scale * 10.0, "pitch");
        EXPECT_NEAR(g[5], 0.0, kRel * scale * 10.0) << "yaw";
    }
    // The values quoted for the command's print.
    int st = 0;
    auto g = force6({10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, st);
    EXPECT_NEAR(g[0] / 1000.0, -140.012, 1e-5 * 4000.0);
    EXPECT_NEAR(g[2] / 1000.0, 3000.75, 1e-5 * 4000.0);
    EXPECT_NEAR(g[4] / 1000.0, 750.0, 1e-5 * 40000.0);
}

TEST_F(FourLines, RestoringStiffnessMatchesTheCharacteristicSlope) {
    // dF1/dX1 at the centre by hand: the two in-line lines change by the
    // slope 5 kN/m each, the two cross lines turn their 1000 kN by d/500.
    const float delta = 0.5f;
    int st = 0;
    const double kx = (force3({delta, 0, 0}, st)[0] - force3({-delta, 0, 0}, st)[0]) / (2.0 * delta);
    EXPECT_NEAR(kx, -(5.0e3 + 5.0e3 + 2.0 * H(500.0) / 500.0), 1e-3 * 14.0e3);
    // The same in sway by symmetry, and the yaw stiffness: turning the
    // vessel by a small angle tilts each line by about 10/500 of it.
    const double ky = (force3({0, delta, 0}, st)[1] - force3({0, -delta, 0}, st)[1]) / (2.0 * delta);
    EXPECT_NEAR(ky, kx, 1e-3 * 14.0e3);
    const float a = 1e-3f;
    const double kpsi = (force3({0, 0, a}, st)[2] - force3({0, 0, -a}, st)[2]) / (2.0 * a);
    // Each line: moment 10 * (force across the line) = 10 * H * (10 a / 500 + a) ... by hand:
    // the fairlead moves 10 a across the line and the line direction turns
    // by 10 a / 500 in the global frame, a in the vessel frame; the net
    // transverse angle is a (10 + 500) / 500 opposite to the turn.
    EXPECT_NEAR(kpsi, -4.0 * 10.0 * H(500.0) * 510.0 / 500.0, 1e-3 * 4.1e7);
}

TEST_F(FourLines, RotatingTheWholeSystemLeavesTheVesselForceUnchanged) {
    int st = 0;
    const auto ref3 = force3({10.0f, 3.0f, 0.1f}, st);
    const auto ref6 = force6({10.0f, 3.0f, 0.0f, 0.02f, -0.01f, 0.1f}, st);
    const double r = 30.0 * 3.14159265358979 / 180.0;
    MOORING_SYSTEM& m = mooring_system();
    for (int l = 1; l <= 4; ++l) {
        const double x = m.x1ganc(l), y = m.x2ganc(l);
        m.x1ganc(l) = static_cast<float>(x * std::cos(r) - y * std::sin(r));
        m.x2ganc(l) = static_cast<float>(x * std::sin(r) + y * std::cos(r));
    }
    const float X1 = static_cast<float>(10.0 * std::cos(r) - 3.0 * std::sin(r));
    const float X2 = static_cast<float>(10.0 * std::sin(r) + 3.0 * std::cos(r));
    const auto rot3 = force3({X1, X2, static_cast<float>(0.1 + r)}, st);
    const auto rot6 = force6({X1, X2, 0.0f, 0.02f, -0.01f, static_cast<float>(0.1 + r)}, st);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(rot3[k], ref3[k], 1e-4 * 4.0e7) << k;
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(rot6[k], ref6[k], 1e-4 * 4.0e7) << k;
}

TEST_F(FourLines, SingleLineByHandGeometry) {
    MOORING_SYSTEM& m = mooring_system();
    for (int l : {1, 3, 4}) m.intact(l) = 0;
    // Line 2 (fairlead (0, 10)) with its anchor 500 m ahead on the same
    // track: a pull D = H(500) along x1 gives the yaw moment -10 D.
    m.x1ganc(2) = 500.0f;
    m.x2ganc(2) = 10.0f;
    int st = 0;
    auto f = force3({0, 0, 0}, st);
    EXPECT_NEAR(f[0], H(500.0), 1e-6 * H(500.0));
    EXPECT_NEAR(f[1], 0.0, 1e-6 * H(500.0));
    EXPECT_NEAR(f[2], -10.0 * H(500.0), 1e-6 * 10.0 * H(500.0));

    // Anchor due north of the fairlead, vessel at heading pi/2: the pull is
    // towards port (-x2) in vessel axes.  The fairlead (0, 10) sits at
    // global (-10, 0) then; anchor at (490, 0) gives 500 m.
    m.x1ganc(2) = 490.0f;
    m.x2ganc(2) = 0.0f;
    f = force3({0, 0, 1.5707964f}, st);
    EXPECT_NEAR(f[0], 0.0, 1e-5 * H(500.0));
    EXPECT_NEAR(f[1], -H(500.0), 1e-5 * H(500.0));

    // A winch run equal to the geometric distance asks the characteristic
    // at distance 0, below the table: its first point's values.
    m.x1ganc(2) = 500.0f;
    m.x2ganc(2) = 10.0f;
    m.xwinch(2) = 500.0f;
    f = force3({0, 0, 0}, st);
    EXPECT_NEAR(f[0], H(400.0), 1e-6 * H(400.0));
}

TEST_F(FourLines, SixDofWithoutTiltMatchesThreeDof) {
    line_views().vessel_x3_init = 5.0f;
    int st = 0;
    const auto f3 = force3({7.0f, -4.0f, 0.3f}, st);
    const auto f6 = force6({7.0f, -4.0f, 5.0f, 0.0f, 0.0f, 0.3f}, st);
    EXPECT_NEAR(f6[0], f3[0], 1e-5 * 4.0e6);
    EXPECT_NEAR(f6[1], f3[1], 1e-5 * 4.0e6);
    EXPECT_NEAR(f6[5], f3[2], 1e-5 * 4.0e7);
    // The heave is the sum of the vertical tensions, 0.75 of the horizontal.
    double sum_h = 0.0;
    std::array<float, MAX_LINES> t{};
    std::array<float, 6> again{};
    FMMOOR(std::array<float, 6>{7.0f, -4.0f, 5.0f, 0.0f, 0.0f, 0.3f}, again, 0, st, t);
    for (int l = 1; l <= 4; ++l) sum_h += t[static_cast<std::size_t>(l - 1)] / 1.25;
    EXPECT_NEAR(f6[2], 0.75 * sum_h, 1e-5 * 4.0e6);
}

TEST_F(FourLines, LineTensionTableHoldsListedLinesOnly) {
    std::array<float, MAX_LINES> t;
    t.fill(-7.0f);
    mooring_system().intact(3) = 0;
    std::array<float, 3> f{};
    int st = 0;
    FMMOOR(std::array<float, 3>{10.0f, 0.0f, 0.0f}, f, mooringtest::ERROR_UNIT, st, t);
    EXPECT_EQ(st, 0);
    const double s = std::sqrt(500.0 * 500.0 + 100.0);
    EXPECT_NEAR(t[0], 1.25 * H(490.0), 1.0);
    EXPECT_NEAR(t[1], 1.25 * H(s), 1.0);
    EXPECT_EQ(t[2], 0.0f) << "a broken line has no tension";
    EXPECT_NEAR(t[3], 1.25 * H(s), 1.0);
    EXPECT_EQ(t[4], -7.0f) << "line 5 is not listed";
    EXPECT_EQ(t[99], -7.0f);
    // Without line 3 the surge is H(490) - 2 H(s) d/s.
    EXPECT_NEAR(f[0], H(490.0) - 2.0 * H(s) * 10.0 / s, 1e-5 * 4.0e6);
}

TEST_F(FourLines, AllLinesBrokenGivesZeroForceAndStatusUntouched) {
    for (int l = 1; l <= 4; ++l) mooring_system().intact(l) = 0;
    std::array<float, 6> f;
    f.fill(3.0f);
    std::array<float, MAX_LINES> t;
    t.fill(-1.0f);
    int st = 17;
    FMMOOR(std::array<float, 6>{10, 0, 0, 0, 0, 0}, f, mooringtest::ERROR_UNIT, st, t);
    EXPECT_EQ(st, 17);
    for (float v : f) EXPECT_EQ(v, 0.0f);
    for (int l = 0; l < 4; ++l) EXPECT_EQ(t[static_cast<std::size_t>(l)], 0.0f);
    EXPECT_EQ(t[4], -1.0f);
    // Not even a wrong position length is noticed then.
    std::array<float, 3> g;
    FMMOOR(std::array<float, 4>{1, 2, 3, 4}, g, mooringtest::ERROR_UNIT, st);
    EXPECT_EQ(st, 17);
    EXPECT_EQ(errors(), "");
}

TEST_F(FourLines, WrongPositionLengthIsReported) {
    std::array<float, 4> f;
    f.fill(2.5f);
    int st = 0;
    FMMOOR(std::array<float, 4>{10, 0, 0, 0}, f, mooringtest::ERROR_UNIT, st);
    EXPECT_EQ(st, -1);
    EXPECT_NE(errors().find("\n *********** ERROR  1 in FMMOOR ************\n"
                            " Error in ANDIST_D. Wrong number of DOFS\n"),
              std::string::npos)
        << errors();
    for (float v : f) EXPECT_EQ(v, 2.5f) << "the caller's force is not written";
}

TEST_F(FourLines, FailedLookupLeavesTheForceUntouched) {
    // Characteristic 3 with only 2 points cannot be interpolated.
    mooring_system().npocha(3) = 2;
    std::array<float, 6> f;
    f.fill(4.5f);
    std::array<float, MAX_LINES> t;
    t.fill(-3.0f);
    int st = 0;
    FMMOOR(std::array<float, 6>{10, 0, 0, 0, 0, 0}, f, mooringtest::ERROR_UNIT, st, t);
    EXPECT_EQ(st, -1);
    for (float v : f) EXPECT_EQ(v, 4.5f);
    for (int l = 0; l < 4; ++l) EXPECT_EQ(t[static_cast<std::size_t>(l)], -3.0f);
    EXPECT_NE(ERRFLAG_TEST(), 0) << "line statics leaves its flag set";
    EXPECT_NE(errors().find("Too few points in line characteristic"), std::string::npos) << errors();
}

TEST_F(FourLines, StaleErrorFlagDoesNotCutTheSum) {
    int st = 0;
    const auto clean = force3({10.0f, 0.0f, 0.0f}, st);
    ERRFLAG_SET();
    st = 5;
    const auto stale = force3({10.0f, 0.0f, 0.0f}, st);
    EXPECT_EQ(st, 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(stale[k], clean[k]) << k;
    EXPECT_NE(ERRFLAG_TEST(), 0) << "the flag is not FMMOOR's to clear";
}

}  // namespace

}  // namespace mooring_force_tests
