// ctest-labels: speed_round3
// What the LF force evaluations keep from call to call is never served
// stale: the drift force's direction brackets of a heading against the
// direct double sum after the heading, the velocity or the spectrum's
// directions changed; the turned thruster directions against their cosines
// and sines after a direction changed; the kept heading turns and vessel
// rotation against their plain forms, bit for bit, whatever was asked
// before.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "drift_oracle.hpp"
#include "loads/envforce_drift.hpp"
#include "loads/thrust_allocation.hpp"
#include "loads/thrust_forces.hpp"
#include "loads/vessel_turn.hpp"
#include "numerics/kinematics.hpp"

namespace lf_force_caches_tests {

using namespace talvex;
using namespace envtest;

namespace {

class DriftHeadingBrackets : public DriftOracleTest {
protected:
    void expect_direct(const Sea& sea, float psi, const float V[6]) {
        DriftOracleTest::expect_direct(sea, psi, V, 0.8f, 1.2f);
    }
};

TEST_F(DriftHeadingBrackets, HeadingsVelocitiesAndDirectionsThatChangeAreSeen) {
    coefficients();
    Sea sea;
    const float still[6] = {0, 0, 0, 0, 0, 0};
    const float moving[6] = {0.4f, -0.3f, 0, 0, 0, 0.02f};
    // The velocity samples of one heading, then other headings (one bracket
    // apart, then across the table's wrap) and back.
    const struct {
        float psi;
        const float* V;
    } calls[] = {{0.4f, still}, {0.4f, moving}, {0.4f, still}, {0.9f, still}, {0.4f, moving}, {6.1f, moving}, {-0.2f, still}, {0.4f, still}};
    for (const auto& c : calls) {
        SCOPED_TRACE(c.psi);
        expect_direct(sea, c.psi, c.V);
    }
    // The spectrum's directions turned in place: the same heading finds
    // other brackets.
    for (int j = 1; j <= sea.s.nd; ++j) {
        sea.s.at(1, j + 1) += 0.7f;
        sea.dirs[static_cast<std::size_t>(j - 1)] += 0.7f;
    }
    expect_direct(sea, 0.4f, still);
    expect_direct(sea, 0.4f, moving);
}

TEST(ThrusterTurn, EqualsCosineAndSineWhateverWasKept) {
    // Slots turned through a sequence of angles that repeat and change,
    // and slots beyond the kept ones.
    const struct {
        int slot;
        float angle;
    } turns[] = {{0, 0.3f}, {0, 0.3f}, {0, 1.9f}, {1, 1.9f}, {0, 0.3f}, {1, -2.5f}, {0, -0.0f}, {0, 0.0f}, {31, 4.0f}, {32, 4.0f}, {-1, 2.0f}, {0, 1.9f}};
    for (const auto& t : turns) {
        SCOPED_TRACE(t.slot);
        const ThrusterTurn r = THRUSTER_TURN(t.slot, t.angle);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(r.c), std::bit_cast<std::uint32_t>(std::cos(t.angle))) << t.angle;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(r.s), std::bit_cast<std::uint32_t>(std::sin(t.angle))) << t.angle;
    }
}

TEST(ThrusterTurn, ForceSumFollowsADirectionThatChanged) {
    // Two thrusters of 100 kN and 50 kN at (10, 5) and (-20, 0) m.
    float force[2] = {1.0e5f, 5.0e4f}, dir[2] = {0.0f, 1.5707964f};
    const float x[2] = {10.0f, -20.0f}, y[2] = {5.0f, 0.0f};
    const int dp[2] = {1, 1};
    auto hand = [&](double& F1, double& F2, double& M) {
        F1 = F2 = M = 0;
        for (int i = 0; i < 2; ++i) {
            const double c = std::cos(double(dir[i])), s = std::sin(double(dir[i]));
            F1 += force[i] * c;
            F2 += force[i] * s;
            M += force[i] * (x[i] * s - y[i] * c);
        }
    };
    for (float turn : {0.0f, 0.0f, 0.8f, 2.6f, 0.8f}) {
        SCOPED_TRACE(turn);
        dir[0] = turn;
        float F1 = 0, F2 = 0, M = 0;
        THRUSTER_FORCE_SUM(2, force, dir, x, y, dp, 3, F1, F2, M);
        double e1 = 0, e2 = 0, em = 0;
        hand(e1, e2, em);
        EXPECT_NEAR(F1, e1, 0.05);
        EXPECT_NEAR(F2, e2, 0.05);
        EXPECT_NEAR(M, em, 2.0);
    }
}

TEST(KeptTurns, EqualThePlainFormsWhateverWasAskedBefore) {
    reset_kept_turns();
    // More angles than slots, repeated out of order, both zeros and angles
    // one bit apart.
    const float one_up = std::nextafter(0.7f, 1.0f);
    const float angles[] = {0.7f, -1.2f, 0.7f, 3.0f, 4.5f, -6.0f, one_up, 0.7f, -0.0f, 0.0f, -1.2f, 2.0f, one_up};
    for (float a : angles) {
        SCOPED_TRACE(a);
        const HeadingTurn t = heading_turn(a);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(t.c), std::bit_cast<std::uint32_t>(std::cos(a)));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(t.s), std::bit_cast<std::uint32_t>(std::sin(a)));
    }
    const float rotations[][3] = {{0.01f, -0.02f, 0.5f}, {0.01f, -0.02f, 0.5f}, {0.01f, -0.02f, 0.6f}, {0.02f, -0.02f, 0.6f}, {0.02f, 0.03f, 0.6f}, {0.01f, -0.02f, 0.5f}};
    for (const auto& r : rotations) {
        const VesselRotation& kept = kept_vessel_rotation(r[0], r[1], r[2]);
        const VesselRotation plain = VESSEL_ROTATION(r[0], r[1], r[2]);
        EXPECT_EQ(std::memcmp(&kept, &plain, sizeof plain), 0) << r[0] << " " << r[1] << " " << r[2];
    }
}

}  // namespace

}  // namespace lf_force_caches_tests
