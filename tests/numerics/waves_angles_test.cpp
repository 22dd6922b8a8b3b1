// Wave number, angles, vector length and sorting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "numerics/unit_output.hpp"
#include "numerics/waves_angles.hpp"
#include "utility/run_stop.hpp"

namespace talvex::waves_angles_tests {
namespace {

constexpr float PI = 3.1415927f;
constexpr float G = 9.81f;

// Root of omega^2 = g k tanh(k h) by bisection in long double.
long double dispersion_root(long double omega, long double h) {
    const long double g = 9.81L;
    // The bracket starts at [0, 1]: f(0) = -omega^2 is never positive, and the loop below doubles
    // hi until f(hi) is no longer negative, so the root always lies inside the bracket.
    long double lo = 0.0L, hi = 1.0L;
    auto f = [&](long double k) { return g * k * std::tanh(k * h) - omega * omega; };
    while (f(hi) < 0) hi *= 2;
    // Each step halves the bracket, and 200 halvings narrow it far below long double resolution.
    // For example, with omega = 1 and h = 1000, f(1) is already positive, so bisection runs on [0,
    // 1] and settles at about 1/g = 0.1019.
    for (int i = 0; i < 200; ++i) {
        const long double mid = 0.5L * (lo + hi);
        (f(mid) < 0 ? lo : hi) = mid;
    }
    return 0.5L * (lo + hi);
}

// While the object lives, every unit record goes into records as a (unit, text) pair instead of
// being written out. The destructor clears the writer, so one capture cannot outlive its test.
struct CaptureRecords {
    std::vector<std::pair<int, std::string>> records;
    CaptureRecords() {
        set_unit_record_writer(
            [this](int unit, std::string_view r) { records.emplace_back(unit, std::string(r)); });
    }
    ~CaptureRecords() { set_unit_record_writer(nullptr); }
};

TEST(Wavn, MatchesTheDispersionRootOverFrequenciesAndDepths) {
    // Six depths times 60 frequencies (omega from 0.05 to 3.0 in steps of 0.05) are checked. Each
    // float result must match the long double bisection root to a relative 1e-5.
    for (float h : {5.0f, 10.0f, 30.0f, 100.0f, 300.0f, 1000.0f}) {
        for (int i = 1; i <= 60; ++i) {
            const float omega = 0.05f * static_cast<float>(i);
            const long double exact = dispersion_root(omega, h);
            const float k = WAVN(PI, omega, G, h);
            EXPECT_NEAR(k / static_cast<double>(exact), 1.0, 1e-5) << "omega " << omega << " h " << h;
        }
    }
}

TEST(Wavn, KnownValuesAndLimits) {
    // In deep water tanh(kh) is about 1, so k = omega^2/g = 1/9.81 = 0.1019368.
    EXPECT_NEAR(WAVN(PI, 1.0f, G, 1000.0f), 0.1019368f, 2e-7f);  // deep water: 1/g
    EXPECT_NEAR(WAVN(PI, 1.0f, G, 10.0f), 0.1215823f, 2e-6f);
    EXPECT_EQ(WAVN(PI, 0.0f, G, 10.0f), 0.0f);
    // Very low frequencies converge to the shallow-water limit omega/sqrt(g h).
    for (float omega : {0.01f, 0.003f, 0.0005f}) {
        const float k = WAVN(PI, omega, G, 5.0f);
        EXPECT_NEAR(k / static_cast<double>(dispersion_root(omega, 5.0L)), 1.0, 1e-5) << omega;
        // In shallow water tanh(kh) is about kh, so k = omega/sqrt(g h). For omega = 0.01 and h =
        // 5 this is 0.01/7.0036, about 0.001428, within 0.1%.
        EXPECT_NEAR(k, omega / std::sqrt(G * 5.0f), 1e-3 * k);
    }
}

TEST(Wavn, ZeroDepthEndsTheRunWithItsMessage) {
    CaptureRecords cap;
    try {
        WAVN(PI, 1.0f, G, 0.0f);
        FAIL() << "no stop";
    } catch (const StopRun& stop) {
        EXPECT_EQ(stop.code(), 1);
    }
    // Before the run stops, a zero depth produces three empty records and then one on unit 6 that
    // begins with the WAVN error text.
    ASSERT_EQ(cap.records.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cap.records[static_cast<std::size_t>(i)].second, "");
    EXPECT_EQ(cap.records[3].first, 6);
    EXPECT_EQ(cap.records[3].second.rfind(" ERROR IN WAVN.:", 0), 0u) << cap.records[3].second;
}

TEST(Arctan, ZeroVectorAndHalfTurn) {
    // The expected values match atan2 with the first argument as y. The zero vector gives exactly
    // 0.
    EXPECT_EQ(ARCTAN(0.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(ARCTAN(0.0f, -1.0f), PI);
    EXPECT_FLOAT_EQ(ARCTAN(-1.0f, 0.0f), -PI / 2);
    EXPECT_FLOAT_EQ(ARCTAN(1.0f, 1.0f), PI / 4);
}

TEST(Pipi, ReductionAndTheEndsOfTheRange) {
    // The input is shifted by a whole number of turns: 1.5π minus 2π gives -0.5π, and -3.5π plus
    // 4π gives 0.5π. The expectations below show that each end of the range maps exactly onto the
    // other end, so PI becomes -PI and -PI becomes PI.
    EXPECT_NEAR(PIPI(PI, 1.5f * PI), -0.5f * PI, 1e-6f);
    EXPECT_NEAR(PIPI(PI, -3.5f * PI), 0.5f * PI, 2e-6f);
    EXPECT_EQ(PIPI(PI, PI), -PI);
    EXPECT_EQ(PIPI(PI, -PI), PI);
    EXPECT_NEAR(PIPI(PI, 0.3f), 0.3f, 1e-7f);
    EXPECT_NEAR(PIPI(PI, 0.3f + 4 * PI), 0.3f, 2e-6f);
}

TEST(SmallHelpers, DegreesAndLength) {
    EXPECT_FLOAT_EQ(DEG_TO_RAD(180.0f), 180.0f * 0.017453292f);
    EXPECT_NEAR(DEG_TO_RAD(90.0f), PI / 2, 1e-6f);
    const float v[3] = {2, 3, 6};
    // 2² + 3² + 6² = 49, whose square root is exactly 7.
    EXPECT_FLOAT_EQ(VECLEN(v), 7.0f);
}

// Builds the reference permutation for SORT. Indices are 1-based, and because the sort is stable,
// equal values keep their input order.
std::vector<int> stable_order(const std::vector<float>& x) {
    std::vector<int> idx(x.size());
    std::iota(idx.begin(), idx.end(), 1);
    std::stable_sort(idx.begin(), idx.end(),
                     [&](int a, int b) { return x[static_cast<std::size_t>(a - 1)] < x[static_cast<std::size_t>(b - 1)]; });
    return idx;
}

TEST(Sort, IndexPermutationWithTiesInInputOrder) {
    const std::vector<float> x{3, 1, 2, 1};
    std::vector<int> idx(4, 0);
    SORT(4, x, idx);
    // In {3, 1, 2, 1} the two 1s sit at positions 2 and 4 and stay in that order, followed by the
    // 2 at position 3 and the 3 at position 1. The input itself must come back unchanged.
    EXPECT_EQ(idx, (std::vector<int>{2, 4, 3, 1}));
    EXPECT_EQ(x, (std::vector<float>{3, 1, 2, 1}));
    const std::vector<float> one{5};
    std::vector<int> i1{0};
    SORT(1, one, i1);
    EXPECT_EQ(i1[0], 1);
    std::vector<int> untouched{7, 7};
    // A count of zero must leave the index array exactly as it was.
    SORT(0, x, untouched);
    EXPECT_EQ(untouched, (std::vector<int>{7, 7}));

    std::mt19937 rng(3);
    std::uniform_int_distribution<int> pick(0, 4);
    // Only five distinct values are used, including ones near ±float max, so vectors of length 1
    // to 17 are full of ties and extremes.
    const float values[5] = {-3.4e38f, -1.0f, 0.0f, 3.3e38f, 3.4e38f};
    for (int t = 0; t < 50; ++t) {
        std::vector<float> v(1 + static_cast<std::size_t>(t % 17));
        for (float& e : v) e = values[pick(rng)];
        std::vector<int> got(v.size(), 0);
        SORT(static_cast<int>(v.size()), v, got);
        EXPECT_EQ(got, stable_order(v));
    }
}

}  // namespace
}  // namespace talvex::waves_angles_tests
