// ctest-labels: equilibrium
// Equilibrium and line-state update on the four-line system against its
// closed form.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "menus/equilibrium_command.hpp"
#include "loads/equilibrium_solver.hpp"
#include "numerics/kinematics.hpp"
#include "model/line_geometry.hpp"
#include "loads/mooring_force.hpp"
#include "loads/equilibrium_dialogue_fixture.hpp"
#include "loads/mooring_fixture.hpp"

namespace equilibrium_four_lines_tests {

using namespace talvex;
using namespace mooringtest;

namespace {

class FourLinesEquilibrium : public FourLines {
protected:
    void TearDown() override {
        reset_equilibrium_services();
        FourLines::TearDown();
    }
};

// The mooring force plus a fixed 140.012 kN northwards: the closed form puts
// the root at X1 = 10 m (H(490) - H(510) - 2 H(s) 10 / s = -140.012 kN).
TEST_F(FourLinesEquilibrium, FixedForceIsBalancedAtTenMetres) {
    EXPECT_NEAR(-closed_form(10.0).surge, 140012.0, 1.0);
    equilibrium_services().FMTOT = [](std::span<float> F, std::span<const float> X, std::span<const float>, int unit,
                                      int& status) {
        FMMOOR(X, F, unit, status);
        if (status < 0) return;
        const float fixed[3] = {140012.0f, 0.0f, 0.0f};
        float v[3] = {0, 0, 0};
        ROTATE_2D_INV(v, std::span<const float>(fixed, 3), X[2]);
        for (int i = 0; i < 3; ++i) F[i] += v[i];
    };
    std::array<int, UNIT_VECTOR_LENGTH> units{};
    units.fill(ERROR_UNIT);
    std::vector<float> X0{0, 0, 0}, X(3);
    int st = 9;
    EQLSOLVE(3, X0, X, units, st);
    EXPECT_EQ(st, 0) << errors();
    EXPECT_NEAR(X[0], 10.0f, 0.013f);
    EXPECT_NEAR(X[1], 0.0f, 0.013f);
    EXPECT_NEAR(X[2], 0.0f, 0.001f);
}

TEST_F(FourLinesEquilibrium, LineStateUpdateAgainstClosedForm) {
    const std::vector<float> pos{10.0f, 0.0f, 0.0f};
    int st = 0;
    UPDATE_TENS_ETC(pos, ERROR_UNIT, st);
    EXPECT_EQ(st, 0) << errors();
    const double s = std::sqrt(500.0 * 500.0 + 100.0);
    std::vector<double> want_x{490.0, s, s, 510.0}, want_t{1.25 * H(490), 1.25 * H(s), 1.25 * H(s), 1.25 * H(510)};
    std::vector<double> x, t;
    for (int k = 1; k <= 4; ++k) {
        const int L = mooring_system().line_list(k);
        x.push_back(mooring_system().xhor(L));
        t.push_back(mooring_system().tens(L));
    }
    std::sort(x.begin(), x.end());
    std::sort(t.begin(), t.end());
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(x[i], want_x[i], 1e-3) << i;
        EXPECT_NEAR(t[i], want_t[i], 1e-5 * want_t[i]) << i;
    }
}

TEST_F(FourLinesEquilibrium, FailedUpdateWritesNothing) {
    // A 4-component position makes the distance computation fail.
    const int L = mooring_system().line_list(1);
    mooring_system().tens(L) = 123.0f;
    const std::vector<float> pos{10.0f, 0.0f, 0.0f, 0.0f};
    int st = 0;
    UPDATE_TENS_ETC(pos, ERROR_UNIT, st);
    EXPECT_LT(st, 0);
    EXPECT_EQ(mooring_system().tens(L), 123.0f);
    EXPECT_NE(errors().find("Error in ANDIST_D. Wrong number of DOFS"), std::string::npos);
}

// A line whose characteristic lookup fails raises the error flag, and the
// update stops there with nothing written; a flag left set by an earlier
// report does not stop it, and is still set after.
TEST_F(FourLinesEquilibrium, TheErrorFlagOfALookupStopsTheUpdate) {
    const std::vector<float> pos{10.0f, 0.0f, 0.0f};
    const int L = mooring_system().line_list(1);
    mooring_system().tens(L) = 123.0f;
    ERRFLAG_SET();
    int st = 0;
    UPDATE_TENS_ETC(pos, ERROR_UNIT, st);
    EXPECT_EQ(st, 0) << errors();
    EXPECT_NE(ERRFLAG_TEST(), 0);
    EXPECT_GT(mooring_system().tens(L), 1000.0f) << "the update went through";

    ERRFLAG_CLEAR();
    mooring_system().tens(L) = 123.0f;
    mooring_system().npocha(mooring_system().lichar(L)) = 2;  // too few points to interpolate
    UPDATE_TENS_ETC(std::vector<float>{20.0f, 0.0f, 0.0f}, ERROR_UNIT, st);
    EXPECT_EQ(st, -1);
    EXPECT_NE(ERRFLAG_TEST(), 0);
    EXPECT_EQ(mooring_system().tens(L), 123.0f);
    EXPECT_NE(errors().find("Too few points in line characteristic"), std::string::npos) << errors();
}

// ---------------------------------------------------------------------------
// The command on the four lines with the fixed force of 140.012 kN north.

class EqposFourLines : public eqltest::DialogueFourLines {
protected:
    void SetUp() override {
        DialogueFourLines::SetUp();
        equilibrium_services().FMTOT = [](std::span<float> F, std::span<const float> X, std::span<const float>,
                                          int unit, int& status) {
            FMMOOR(X, F, unit, status);
            if (status < 0) return;
            const float fixed[3] = {140012.0f, 0.0f, 0.0f};
            float v[3] = {0, 0, 0};
            ROTATE_2D_INV(v, std::span<const float>(fixed, 3), X[2]);
            for (int i = 0; i < 3; ++i) F[i] += v[i];
        };
    }
    void TearDown() override {
        reset_equilibrium_services();
        DialogueFourLines::TearDown();
    }
};

TEST_F(EqposFourLines, AcceptedMoveBringsTheLineStateAlong) {
    begin("Y\nN\n");
    std::vector<float> pos{0.0f, 0.0f, 0.0f};
    float rp[3] = {0, 0, 0};
    int st = 0;
    UPDATE_TENS_ETC(pos, ERROR_UNIT, st);
    ASSERT_EQ(st, 0);
    ENV_FORCES_VALID() = 1;
    EQPOS(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, 0) << errors();
    EXPECT_NEAR(pos[0], 10.0f, 0.013f);
    EXPECT_NEAR(pos[1], 0.0f, 0.013f);
    EXPECT_EQ(ENV_FORCES_VALID(), 0);
    // The line state of the position taken, by the closed form.
    const double d = pos[0];
    expect_offset_state(d);
    EXPECT_EQ(report(), "");
}

TEST_F(EqposFourLines, DeclinedMoveLeavesTheModelBitIdentical) {
    begin("N\nY\n");
    std::vector<float> pos{0.0f, 0.0f, 0.0f};
    float rp[3] = {0, 0, 0};
    int st = 0;
    UPDATE_TENS_ETC(pos, ERROR_UNIT, st);
    ASSERT_EQ(st, 0);
    const auto state = snapshot();
    const std::vector<float> before = pos;
    ENV_FORCES_VALID() = 1;
    EQPOS(pos, std::span<float, 3>(rp), units, st);
    EXPECT_EQ(st, 0) << errors();
    EXPECT_EQ(pos, before);
    EXPECT_EQ(ENV_FORCES_VALID(), 1);
    EXPECT_TRUE(same(state, snapshot()));
    const auto rep = lines_of(report());
    ASSERT_GE(rep.size(), 3u);
    EXPECT_EQ(rep[rep.size() - 3], "");
    EXPECT_EQ(rep[rep.size() - 2], "");
    EXPECT_EQ(rep.back(), "         Last position is retained.");
    // The block in the report holds the equilibrium all the same.
    EXPECT_EQ(count_of(report(), "\n" + std::string(15, ' ') + "* EQUILIBRIUM POSITION *\n"), 1) << report();
}

}  // namespace

}  // namespace equilibrium_four_lines_tests
