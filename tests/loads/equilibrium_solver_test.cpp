// ctest-labels: equilibrium
// The equilibrium solver on analytic force fields with known roots.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "loads/equilibrium_harness.hpp"

namespace equilibrium_solver_tests {

using namespace talvex;
using namespace eqltest;

namespace {

class Solver : public EquilibriumFixture {};

TEST_F(Solver, LinearFieldConvergesInOneNewtonPass) {
    begin("");
    struct Case {
        std::vector<float> K, Xe;
    };
    const Case cases[] = {
        {{1e5f, 1e5f, 1e8f}, {2.0f, -1.0f, 0.05f}},
        {{1e5f, 1e5f, 1e6f, 1e8f, 1e8f, 1e8f}, {2.0f, -1.0f, 0.3f, 0.005f, -0.004f, 0.05f}},
    };
    for (const Case& c : cases) {
        const std::size_t n = c.K.size();
        install_global_field([c](std::span<const float> X, std::span<float> G) {
            for (std::size_t i = 0; i < X.size(); ++i) G[i] = -c.K[i] * (X[i] - c.Xe[i]);
        });
        std::vector<float> X0(n, 0.0f), X(n, 99.0f);
        int st = 9;
        EQLSOLVE(static_cast<int>(n), X0, X, units, st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(equilibrium_solver_stats().jacobians, 1) << n;
        for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(X[i], c.Xe[i], 1e-4 * std::fabs(c.Xe[i])) << n << " " << i;
    }
}

// Opposed exponential springs in surge (no closed form: the root is found
// here by bisection), tanh springs with cross-coupling that vanishes at the
// root in sway and yaw.
TEST_F(Solver, NonlinearFieldAgainstBisection) {
    begin("");
    auto surge = [](double x) { return 3e5 * std::exp(-x / 40.0) - 1e5 * std::exp(x / 25.0); };
    double lo = 0, hi = 100;
    for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        (surge(mid) > 0 ? lo : hi) = mid;
    }
    const double xe = 0.5 * (lo + hi);
    const float ye = -3.0f, pe = 0.2f;
    install_global_field([&](std::span<const float> X, std::span<float> G) {
        const double dy = X[1] - ye, dp = X[2] - pe;
        G[0] = static_cast<float>(surge(X[0]));
        G[1] = static_cast<float>(-2e5 * std::tanh(dy / 4.0) * (1.0 + 0.3 * std::sin(X[0]) * std::sin(X[0])) +
                                  5e4 * dp * dy);
        G[2] = static_cast<float>(-5e7 * std::tanh(dp / 0.3) - 2e4 * dy * std::tanh(dp));
    });
    std::vector<float> X0{0, 0, 0}, X(3);
    int st = 9;
    EQLSOLVE(3, X0, X, units, st);
    EXPECT_EQ(st, 0);
    // 100 N over the local surge stiffness is the force tolerance's reach.
    const double k1 = 3e5 / 40 * std::exp(-xe / 40) + 1e5 / 25 * std::exp(xe / 25);
    EXPECT_NEAR(X[0], xe, 200 / k1);
    EXPECT_NEAR(X[1], ye, 0.005);
    EXPECT_NEAR(X[2], pe, 0.0005);
}

// F = 1000 (5 - x + 3 sin x) N stiffens the wrong way at the start (dF/dx =
// +2 kN/m), so the Newton step points against the force and the march runs.
TEST_F(Solver, NewtonStepAgainstTheForceMarches) {
    begin("");
    install_global_field([](std::span<const float> X, std::span<float> G) {
        G[0] = 1000.0f * (5.0f - X[0] + 3.0f * std::sin(X[0]));
        G[1] = -1e5f * X[1];
        G[2] = -1e8f * X[2];
    });
    std::vector<float> X0{0, 0, 0}, X(3);
    int st = 9;
    EQLSOLVE(3, X0, X, units, st);
    EXPECT_EQ(st, 0);
    EXPECT_GT(equilibrium_solver_stats().marches, 0);
    const float r = 1000.0f * (5.0f - X[0] + 3.0f * std::sin(X[0]));
    EXPECT_LT(std::fabs(r), 100.0f * std::sqrt(3.0f));
    EXPECT_GT(X[0], 2.0f);  // the force drove the vessel forward
}

TEST_F(Solver, StartInEquilibriumAndSmallResidual) {
    begin("");
    // 150 N in X1 alone: scaled RMS sqrt(1.5^2 / 3) = 0.866.
    install_global_field([](std::span<const float>, std::span<float> G) {
        G[0] = 150.0f;
        G[1] = 0;
        G[2] = 0;
    });
    const std::vector<float> X0{1.5f, -2.5f, 0.3f};
    std::vector<float> X(3);
    int st = 9;
    EQLSOLVE(3, X0, X, units, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(X, X0);
    EXPECT_EQ(equilibrium_solver_stats().evaluations, 1);
    EXPECT_EQ(equilibrium_solver_stats().jacobians, 0);
    EXPECT_EQ(count_of(lis(), "Equilibrium iteration"), 0);
    const float v[3] = {150, 0, 0}, s[3] = {100, 100, 1000};
    EXPECT_NEAR(EQL_SCALED_RMS(v, s), std::sqrt(1.5 * 1.5 / 3), 1e-6);
}

TEST_F(Solver, LimitStepKeepsTheDirection) {
    float v[3] = {10.0f, -2.0f, 0.05f};
    const float s[3] = {5.0f, 5.0f, 0.1f};
    EQL_LIMIT_STEP(v, s);
    EXPECT_FLOAT_EQ(v[0], 5.0f);
    EXPECT_FLOAT_EQ(v[1], -1.0f);
    EXPECT_FLOAT_EQ(v[2], 0.025f);
    float w[2] = {4.0f, -5.0f};
    EQL_LIMIT_STEP(w, std::span<const float>(s, 2));
    EXPECT_FLOAT_EQ(w[0], 4.0f);
    EXPECT_FLOAT_EQ(w[1], -5.0f);
}

TEST_F(Solver, NoYawStiffnessIsSingular) {
    begin("");
    install_global_field([](std::span<const float> X, std::span<float> G) {
        G[0] = -1e5f * (X[0] - 1);
        G[1] = -1e5f * (X[1] - 1);
        G[2] = 5e4f;
    });
    const std::vector<float> X0{0.5f, 0.25f, 0.1f};
    std::vector<float> X(3);
    int st = 0;
    EQLSOLVE(3, X0, X, units, st);
    EXPECT_EQ(st, EQL_SINGULAR);
    EXPECT_EQ(X, X0);
    EXPECT_EQ(count_of(lis(), "Singular Jacobian"), 1);
}

// 1 MN over 100 N/m in surge: the root lies 10 km away and every step is
// capped at 5 m, so the count reaches the limit long before.
TEST_F(Solver, IterationLimitWarnsOnBothUnits) {
    begin("");
    install_global_field([](std::span<const float> X, std::span<float> G) {
        G[0] = 1e6f - 100.0f * X[0];
        G[1] = -1e5f * X[1];
        G[2] = -1e8f * X[2];
    });
    std::vector<float> X0{0, 0, 0}, X(3);
    int st = 0;
    EQLSOLVE(3, X0, X, units, st);
    EXPECT_EQ(st, EQL_ITERATION_LIMIT);
    const std::string screen = lis();
    for (int k = 100; k <= 1000; k += 100) {
        char line[64];
        std::snprintf(line, sizeof line, " Equilibrium iteration step number %4d\n", k);
        EXPECT_EQ(count_of(screen, line), 1) << k;
    }
    EXPECT_EQ(count_of(screen, "Equilibrium iteration step number"), 10);
    EXPECT_EQ(count_of(screen, "Max number of iterations (1000) exceeded"), 1);
    EXPECT_EQ(count_of(report(), "Max number of iterations (1000) exceeded"), 1);
    EXPECT_NEAR(X[0], 2500.0f, 10.0f);  // 500 passes of 5 m
}

TEST_F(Solver, FailingEvaluationIsPassedUp) {
    begin("");
    for (int fail_at : {1, 3, 8}) {
        int calls = 0;
        equilibrium_services().FMTOT = [&](std::span<float> F, std::span<const float> X,
                                           std::span<const float>, int, int& status) {
            status = ++calls == fail_at ? -7 : 0;
            for (std::size_t i = 0; i < X.size(); ++i) F[i] = -1e5f * (X[i] - 3);
        };
        std::vector<float> X0{0, 0, 0}, X(3);
        int st = 0;
        EQLSOLVE(3, X0, X, units, st);
        EXPECT_EQ(st, -7) << fail_at;
    }
    EXPECT_EQ(count_of(lis(), "EQLSOLVE"), 3);
}

}  // namespace

}  // namespace equilibrium_solver_tests
