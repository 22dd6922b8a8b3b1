// ctest-labels: mooring_force speed_round3
// The direction of each line's pull on the vessel, formed from the
// horizontal fairlead-to-anchor vector: one line of the four-line system
// with its anchor at bearings all round the fairlead (the quadrant
// boundaries included) and at several headings, against the hand geometry
// in double precision, in 3 and 6 degrees of freedom; and a fairlead right
// above its anchor.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "loads/mooring_force.hpp"
#include "loads/mooring_fixture.hpp"

namespace mooring_direction_tests {

namespace {

using namespace talvex;
using mooringtest::FourLines;
using mooringtest::H;

constexpr double kPi = 3.14159265358979323846;

TEST_F(FourLines, PullDirectionAllRoundTheFairlead) {
    MOORING_SYSTEM& m = mooring_system();
    for (int l : {1, 3, 4}) m.intact(l) = 0;
    // Line 2 has its fairlead at (0, 10) in vessel axes.
    const double bearings[] = {0.0, kPi / 2, kPi, 3 * kPi / 2, 0.3, 2.5, 4.0, 5.9, 2 * kPi - 1e-4};
    const double headings[] = {0.0, 0.7, -2.0, 3.0};
    const double distances[] = {450.0, 520.0};
    for (double psi : headings)
        for (double theta : bearings)
            for (double r : distances) {
                const double fx = -10.0 * std::sin(psi), fy = 10.0 * std::cos(psi);
                m.x1ganc(2) = static_cast<float>(fx + r * std::cos(theta));
                m.x2ganc(2) = static_cast<float>(fy + r * std::sin(theta));
                const double D = H(r) * std::cos(theta - psi), E = H(r) * std::sin(theta - psi);
                const double tol = 2e-5 * H(r);
                int st = 0;
                std::array<float, 3> f3{};
                FMMOOR(std::array<float, 3>{0, 0, static_cast<float>(psi)}, f3, mooringtest::ERROR_UNIT, st);
                ASSERT_EQ(st, 0);
                EXPECT_NEAR(f3[0], D, tol) << "3 DOF psi " << psi << " bearing " << theta << " r " << r;
                EXPECT_NEAR(f3[1], E, tol) << "3 DOF psi " << psi << " bearing " << theta << " r " << r;
                EXPECT_NEAR(f3[2], -10.0 * D, 10.0 * tol) << "3 DOF psi " << psi << " bearing " << theta;
                std::array<float, 6> f6{};
                FMMOOR(std::array<float, 6>{0, 0, 0, 0, 0, static_cast<float>(psi)}, f6, mooringtest::ERROR_UNIT,
                       st);
                ASSERT_EQ(st, 0);
                EXPECT_NEAR(f6[0], D, tol) << "6 DOF psi " << psi << " bearing " << theta << " r " << r;
                EXPECT_NEAR(f6[1], E, tol) << "6 DOF psi " << psi << " bearing " << theta << " r " << r;
                EXPECT_NEAR(f6[5], -10.0 * D, 10.0 * tol) << "6 DOF psi " << psi << " bearing " << theta;
            }
}

TEST_F(FourLines, FairleadRightAboveItsAnchorPullsAlongNorth) {
    MOORING_SYSTEM& m = mooring_system();
    for (int l : {1, 3, 4}) m.intact(l) = 0;
    // The anchor exactly below the fairlead (0, 10): distance 0 lies below
    // the table, whose first point (400 m) serves, and a zero horizontal
    // vector has the direction north (global x1); no NaN from 0 / 0.
    m.x1ganc(2) = 0.0f;
    m.x2ganc(2) = 10.0f;
    int st = 0;
    std::array<float, 3> f3{};
    FMMOOR(std::array<float, 3>{0, 0, 0}, f3, mooringtest::ERROR_UNIT, st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(f3[0], H(400.0), 1e-6 * H(400.0));
    EXPECT_EQ(f3[1], 0.0f);
    EXPECT_NEAR(f3[2], -10.0 * H(400.0), 1e-5 * H(400.0));
    std::array<float, 6> f6{};
    FMMOOR(std::array<float, 6>{0, 0, 0, 0, 0, 0}, f6, mooringtest::ERROR_UNIT, st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(f6[0], H(400.0), 1e-6 * H(400.0));
    EXPECT_EQ(f6[1], 0.0f);
    for (float v : f6) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace

}  // namespace mooring_direction_tests
