// ctest-labels: statics_loads_mends
// Equilibrium of a turret-like spread: all fairleads at one point, so the
// yaw moment and its stiffness vanish; the horizontal equilibrium is found
// with the heading held.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "loads/equilibrium_harness.hpp"

namespace loads_mends_tests {

using namespace talvex;
using namespace eqltest;

namespace {

class Turret : public EquilibriumFixture {};

// Four lines from the turret at the vessel origin to anchors at R along
// +x1, +x2, -x1, -x2; tension T0 + k (d - R) at fairlead-anchor distance d,
// pulling towards the anchor; a fixed force F along x1.
constexpr double R = 800.0, T0 = 1.0e6, K = 2.0e4, F = 1.5e6;

void turret_force(double x, double y, double& fx, double& fy) {
    const double ax[4] = {R, 0, -R, 0}, ay[4] = {0, R, 0, -R};
    fx = F;
    fy = 0;
    for (int i = 0; i < 4; ++i) {
        const double dx = ax[i] - x, dy = ay[i] - y, d = std::hypot(dx, dy);
        const double t = T0 + K * (d - R);
        fx += t * dx / d;
        fy += t * dy / d;
    }
}

TEST_F(Turret, HeldHeadingAndTheClosedFormOffset) {
    begin("");
    install_global_field([](std::span<const float> X, std::span<float> G) {
        double fx = 0, fy = 0;
        turret_force(X[0], X[1], fx, fy);
        G[0] = static_cast<float>(fx);
        G[1] = static_cast<float>(fy);
        G[2] = 0.0f;
    });
    // By symmetry the offset lies on the x1 axis, where the net force is
    // F - 2 k x - 2 (T0 + k (sqrt(R^2 + x^2) - R)) x / sqrt(R^2 + x^2):
    // its root by bisection.
    double lo = 0, hi = R / 2;
    for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        double fx = 0, fy = 0;
        turret_force(mid, 0, fx, fy);
        (fx > 0 ? lo : hi) = mid;
    }
    const double xe = 0.5 * (lo + hi);
    const std::vector<float> X0{0.0f, 3.0f, 0.4f};
    std::vector<float> X(3);
    int st = 9;
    EQLSOLVE(3, X0, X, units, st);
    EXPECT_EQ(st, 0);
    // 100 N residual over about 2k + 2 T0 / R of stiffness: a few mm.
    EXPECT_NEAR(X[0], xe, 0.01);
    EXPECT_NEAR(X[1], 0.0, 0.01);
    EXPECT_EQ(X[2], 0.4f);
    const std::string screen = lis();
    EXPECT_EQ(count_of(screen, "Heading has neither stiffness nor load: held at its present value"), 1) << screen;
    EXPECT_EQ(count_of(screen, "Singular Jacobian"), 0) << screen;
}

}  // namespace

}  // namespace loads_mends_tests
