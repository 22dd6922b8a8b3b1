// ctest-labels: spectra
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "loads/stats_short_term.hpp"

namespace stats_short_term_tests {

namespace {

using talvex::SHORT_TERM_EXTREME;
using talvex::SPECTRAL_MOMENTS;

// Fields start at -1 so a value SPECTRAL_MOMENTS leaves unwritten cannot pass all_zero.
struct Moments {
    float m0 = -1, m1 = -1, m2 = -1, m4 = -1, width = -1, width2 = -1;
};

// n is passed apart from the vectors so a case can claim fewer points than it holds.
Moments moments(const std::vector<float>& S, const std::vector<float>& w, int n) {
    Moments m;
    SPECTRAL_MOMENTS(S.data(), w.data(), n, m.m0, m.m1, m.m2, m.m4, m.width, m.width2);
    return m;
}

bool all_zero(const Moments& m) {
    return m.m0 == 0 && m.m1 == 0 && m.m2 == 0 && m.m4 == 0 && m.width == 0 && m.width2 == 0;
}

TEST(SpectralMoments, HandCases) {
    // S = 1 on w = 1, 2 gives m0 = 1, m1 = (1+2)/2, m2 = (1+4)/2 and m4 = (1+16)/2. Then width = 1
    // - m2^2/(m0 m4), and width2 = sqrt(1 - m1^2/(m0 m2)) = sqrt(1 - 2.25/2.5) = sqrt(0.1).
    const Moments m = moments({1.0f, 1.0f}, {1.0f, 2.0f}, 2);
    EXPECT_FLOAT_EQ(m.m0, 1.0f);
    EXPECT_FLOAT_EQ(m.m1, 1.5f);
    EXPECT_FLOAT_EQ(m.m2, 2.5f);
    EXPECT_FLOAT_EQ(m.m4, 8.5f);
    EXPECT_NEAR(m.width, 1.0 - 6.25 / 8.5, 1e-6);
    EXPECT_NEAR(m.width2, std::sqrt(0.1), 1e-6);

    // Unequal steps, S = omega on 0, 1, 3: trapezoids interval by interval.
    const Moments u = moments({0.0f, 1.0f, 3.0f}, {0.0f, 1.0f, 3.0f}, 3);
    EXPECT_FLOAT_EQ(u.m0, 4.5f);    // (0 + 1)/2 + (1 + 3) 2/2
    EXPECT_FLOAT_EQ(u.m1, 10.5f);   // (0 + 1)/2 + (1 + 9) 2/2
    EXPECT_FLOAT_EQ(u.m2, 28.5f);   // (0 + 1)/2 + (1 + 27) 2/2
    EXPECT_FLOAT_EQ(u.m4, 244.5f);  // (0 + 1)/2 + (1 + 243) 2/2
}

TEST(SpectralMoments, DegenerateTablesGiveZeros) {
    // Fewer than 2 points, n = 0, descending frequencies and an all-zero density all give every
    // output 0.
    EXPECT_TRUE(all_zero(moments({1.0f}, {1.0f}, 1)));
    EXPECT_TRUE(all_zero(moments({1.0f, 1.0f}, {1.0f, 2.0f}, 0)));
    EXPECT_TRUE(all_zero(moments({1.0f, 1.0f}, {2.0f, 1.0f}, 2)));  // descending
    EXPECT_TRUE(all_zero(moments({0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f}, 3)));
    // m0 large but m2 below 1e-10 (frequencies near 0).
    EXPECT_TRUE(all_zero(moments({1.0e3f, 1.0e3f}, {0.0f, 1.0e-6f}, 2)));
    // Negative densities: the second width parameter's radicand is not positive.
    const Moments neg = moments({-1.0f, 3.0f}, {1.0f, 2.0f}, 2);  // m1^2 = 6.25 > m0 m2 = 5.5
    EXPECT_GT(neg.m0, 0.0f);
    EXPECT_EQ(neg.width2, 0.0f);
}

TEST(ShortTermExtreme, RayleighClosedForms) {
    const double euler = 0.5772156649015329;
    // With m0 = m2 = 1, Tz = 2 pi and N = 10800/(2 pi), about 1718.9, so sqrt(2 ln N) is about
    // 3.860. Kind 0 adds Euler's constant over that root, and kind 2 is the level not exceeded
    // with probability 0.9.
    const double T = 10800.0, tz = 2 * std::acos(-1.0), N = T / tz, L = std::log(N);
    struct Case {
        int kind;
        double quoted, closed;
    };
    const Case cases[] = {
        {0, 4.0094, std::sqrt(2 * L) + euler / std::sqrt(2 * L)},  // expected largest maximum
        {1, 3.8599, std::sqrt(2 * L)},                             // most probable
        {2, 4.4046, std::sqrt(-2 * std::log(1 - std::pow(0.9, 1 / N)))},
    };
    for (const Case& c : cases) {
        float sig = -1, ext = -1, tzo = -1;
        SHORT_TERM_EXTREME(c.kind, 0.9f, 1.0f, 1.0f, 10800.0f, sig, ext, tzo);
        EXPECT_NEAR(tzo, 6.2832, 1e-4);
        EXPECT_FLOAT_EQ(sig, 2.0f);
        EXPECT_NEAR(ext, c.quoted, 1e-4) << c.kind;
        EXPECT_NEAR(ext, c.closed, 1e-4) << c.kind;
    }
    // Scaling with sigma: m0 = 4 doubles the amplitudes.
    float sig, ext, tzo;
    // m0 = 4 doubles both sig (2 sqrt(m0)) and the most probable extreme.
    SHORT_TERM_EXTREME(1, 0.9f, 4.0f, 4.0f, 10800.0f, sig, ext, tzo);
    EXPECT_NEAR(ext, 2 * 3.8599, 2e-4);
    EXPECT_FLOAT_EQ(sig, 4.0f);
}

TEST(ShortTermExtreme, ZerosAndTheSingleCycle) {
    struct Case {
        int kind;
        float m0, m2, T;
    };
    // Fewer than one cycle, a kind outside 0..2, m2 or m0 at or below 0, and T = 0 all give zeros
    // for all three outputs.
    const Case zeros[] = {
        {0, 1.0f, 1.0f, 3.0f},  // fewer than one cycle
        {3, 1.0f, 1.0f, 10800.0f},
        {-1, 1.0f, 1.0f, 10800.0f},
        {1, 1.0f, 0.0f, 10800.0f},  // infinite period
        {1, 0.0f, 1.0f, 10800.0f},
        {1, 1.0f, -1.0f, 10800.0f},
        {1, 1.0f, 1.0f, 0.0f},
    };
    for (const Case& c : zeros) {
        float sig = -1, ext = -1, tz = -1;
        SHORT_TERM_EXTREME(c.kind, 0.9f, c.m0, c.m2, c.T, sig, ext, tz);
        EXPECT_EQ(sig, 0.0f);
        EXPECT_EQ(ext, 0.0f);
        EXPECT_EQ(tz, 0.0f);
    }
    // Exactly one cycle: the expected maximum is the most probable one, 0.
    float sig = -1, ext = -1, tz = -1;
    // T = 2 pi gives N = 1 and ln N = 0, so kind 0 returns 0, and kind 2 gives sqrt(-2 ln(1 -
    // 0.9)).
    SHORT_TERM_EXTREME(0, 0.9f, 1.0f, 1.0f, 6.2831855f, sig, ext, tz);
    EXPECT_EQ(ext, 0.0f);
    EXPECT_FLOAT_EQ(sig, 2.0f);
    EXPECT_FLOAT_EQ(tz, 6.2831855f);
    SHORT_TERM_EXTREME(2, 0.9f, 1.0f, 1.0f, 6.2831855f, sig, ext, tz);
    EXPECT_NEAR(ext, std::sqrt(-2 * std::log(0.1)), 1e-5);
}

}  // namespace

}  // namespace stats_short_term_tests
