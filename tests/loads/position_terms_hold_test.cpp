// ctest-labels: speed_round3
// The total force on the semi-submersible of the force benchmarks (eight
// lines, four allocated thrusters, sea, swell, wind and current) while the
// terms of the position alone are held: every force equals, bit for bit,
// the force of the same call without a hold, whatever the order of
// positions and velocities; a position that moves by one unit in the last
// place, a wish for line tensions, and a line broken or a wind changed
// between two holds are never served the terms kept before.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "../../benchmarks/semisub_model.hpp"

namespace position_terms_hold_tests {

namespace {

using namespace talvex;
using namespace semisub_bench;

using Vec = std::array<float, 6>;

Vec force_at(const Vec& x, const Vec& v, std::span<float> tensions = {}) {
    Vec F{};
    int status = 0;
    FMTOT(F, x, v, 6, status, tensions);
    EXPECT_EQ(status, 0);
    return F;
}

bool same_bits(const Vec& a, const Vec& b) { return std::memcmp(a.data(), b.data(), sizeof a) == 0; }

class PositionTermsHoldTest : public ::testing::Test {
protected:
    ScratchDir dir;
    void SetUp() override { build_model(0); }
    void TearDown() override { reset_everything(); }
};

TEST_F(PositionTermsHoldTest, HeldForcesEqualTheForcesWithoutAHold) {
    std::mt19937 rng(104);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<Vec> positions;
    for (int i = 0; i < 4; ++i) {
        Vec x = kPosition;
        for (std::size_t k = 0; k < 3; ++k) x[k] += 4.0f * u(rng);
        for (std::size_t k = 3; k < 6; ++k) x[k] += 0.03f * u(rng);
        positions.push_back(x);
    }
    // The neighbour of the first position one unit in the last place away
    // in heading: the mooring and wind terms differ.
    Vec near = positions[0];
    near[5] = std::nextafter(near[5], 1.0f);
    positions.push_back(near);
    std::vector<std::pair<int, Vec>> calls;
    for (int i = 0; i < 60; ++i) {
        Vec v{};
        for (float& c : v) c = 0.5f * u(rng);
        // Runs at one position broken by jumps to another.
        calls.emplace_back(i % 7 == 6 ? (i / 7) % 5 : (i / 14) % 5, v);
    }
    std::vector<Vec> expected;
    for (const auto& [p, v] : calls) expected.push_back(force_at(positions[static_cast<std::size_t>(p)], v));
    ASSERT_FALSE(same_bits(force_at(positions[0], {}), force_at(near, {})));

    const PositionTermsHold hold;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Vec F = force_at(positions[static_cast<std::size_t>(calls[i].first)], calls[i].second);
        EXPECT_TRUE(same_bits(F, expected[i])) << "call " << i << " at position " << calls[i].first;
    }
}

TEST_F(PositionTermsHoldTest, LineTensionsAreComputedUnderAHold) {
    std::array<float, MAX_LINES> before{}, held{};
    const Vec v{0.2f, -0.1f, 0.0f, 0.0f, 0.0f, 0.001f};
    const Vec F0 = force_at(kPosition, v, before);
    const PositionTermsHold hold;
    force_at(kPosition, {});  // keeps the terms of this position
    const Vec F1 = force_at(kPosition, v, held);
    EXPECT_TRUE(same_bits(F0, F1));
    for (int line = 1; line <= 8; ++line) {
        EXPECT_GT(before[static_cast<std::size_t>(line - 1)], 0.0f) << "line " << line;
        EXPECT_EQ(held[static_cast<std::size_t>(line - 1)], before[static_cast<std::size_t>(line - 1)]) << "line " << line;
    }
}

TEST_F(PositionTermsHoldTest, ChangesBetweenHoldsAreSeen) {
    const Vec v{0.1f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f};
    Vec intact{};
    {
        const PositionTermsHold outer;
        {
            const PositionTermsHold inner;
            intact = force_at(kPosition, v);
        }
        // The inner hold's end keeps the terms for the outer one.
        EXPECT_TRUE(same_bits(force_at(kPosition, v), intact));
    }
    // A line broken and the wind turned after the holds ended.
    mooring_system().intact(3) = 0;
    wind_params().direction += 0.5f;
    const Vec changed_free = force_at(kPosition, v);
    const PositionTermsHold hold;
    const Vec changed = force_at(kPosition, v);
    EXPECT_TRUE(same_bits(changed, changed_free));
    EXPECT_FALSE(same_bits(changed, intact));
    // The broken line's pull is gone: the difference is no rounding.
    double diff = 0.0;
    for (std::size_t k = 0; k < 3; ++k) diff += std::fabs(double(changed[k]) - intact[k]);
    EXPECT_GT(diff, 1.0e4);
}

}  // namespace

}  // namespace position_terms_hold_tests
