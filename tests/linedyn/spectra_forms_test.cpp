// ctest-labels: speed_round3
// The forms that the frequency loop takes once instead of per frequency or
// per node give, to the bit, what the one-frequency and one-node routines
// give: the dynamic matrices of a lane block of frequencies in the solver's lanes, and
// the node spectra with the direction weights taken once for all nodes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "linedyn/fd_spectra.hpp"
#include "linedyn/qel.hpp"

namespace talvex::spectra_forms_tests {
namespace {

std::vector<double> pseudo_random(std::size_t n, std::uint32_t seed) {
    std::vector<double> v(n);
    for (double& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
    }
    return v;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

TEST(FormDynamicLanes, EachLaneIsTheOneFrequencyMatrix) {
    constexpr int L = COMSOL_LANE_COUNT;
    const int nsky = 23;
    const std::vector<double> K = pseudo_random(nsky, 1), M = pseudo_random(nsky, 2), C = pseudo_random(nsky, 3);
    const double base[4] = {0.2, 0.7330000000000001, 1.1, 1.9};
    std::array<double, L> omega{};
    for (int l = 0; l < L; ++l) omega[l] = base[l % 4] + 0.13 * (l / 4);
    for (const std::vector<float>& coeffs : {std::vector<float>{0, 0.1f, 0.05f}, std::vector<float>{0, 0, 0.3f}}) {
        std::vector<double> lanes(2 * L * nsky, 9.0);
        FORM_DYNAMIC_LANES(lanes, K, M, C, coeffs, omega, nsky);
        for (int l = 0; l < L; ++l) {
            std::vector<double> one(2 * nsky, 7.0), coup;
            FORM_DYNAMIC_MATRIX(one, coup, K, {}, M, C, coeffs, omega[l], nsky, 0, 0, 0);
            for (int p = 0; p < nsky; ++p) {
                EXPECT_TRUE(same_bits(lanes[2 * L * p + l], one[2 * p])) << l << ' ' << p;
                EXPECT_TRUE(same_bits(lanes[2 * L * p + L + l], one[2 * p + 1])) << l << ' ' << p;
            }
        }
    }
}

TEST(Prispc, ManyNodesEqualDirintNodeByNode) {
    // Four nodes of three degrees of freedom: twelve complex responses, so
    // a column holds 24 reals (LDR 24).  Three response columns: two of the
    // wind sea, one of the swell.
    const int nodes = 4, ldr = 24, columns = 3;
    const std::vector<double> R = pseudo_random(static_cast<std::size_t>(ldr * columns), 7);
    const std::vector<double> S = {0.25, 2.0, 0.6};
    const std::vector<int> start = {1, 4, 7, 10};
    struct Case {
        int NDIRT, NLDIR1, NLRV1, NLRV2;
    };
    for (const Case& c : {Case{3, 2, 2, 1}, Case{2, 2, 2, 0}, Case{2, 2, 1, 0}}) {
        const double f1 = 0.7, f2 = 1.3;
        std::vector<double> out(6 * nodes, 5.0);
        auto part = [&](int k) { return std::span(out).subspan(static_cast<std::size_t>(k * nodes), nodes); };
        int status = 9;
        PRISPC(c.NDIRT, c.NLDIR1, ldr, nodes, nodes, c.NLRV2, c.NLRV1, start, f2, f1, R, S, part(0), part(1),
               part(2), part(3), part(4), part(5), -1, status);
        ASSERT_EQ(status, 0);
        for (int n = 0; n < nodes; ++n) {
            const int d = start[static_cast<std::size_t>(n)];
            const int pos[6] = {2 * d - 1, 2 * d, 2 * d + 1, 2 * d + 2, 2 * d + 3, 2 * d + 4};
            double s1[6] = {}, s2[6] = {};
            int st = 0;
            DIRINT(pos, 1, ldr, c.NLDIR1, c.NLRV1, R, S, s1, -1, st);
            ASSERT_EQ(st, 0);
            if (c.NDIRT > c.NLDIR1) {
                DIRINT(pos, c.NLRV1 + 1, ldr, c.NDIRT - c.NLDIR1, c.NLRV2, R, S, s2, -1, st);
                ASSERT_EQ(st, 0);
            }
            for (int k = 0; k < 6; ++k) {
                const double want = c.NDIRT > c.NLDIR1 ? f1 * s1[k] + f2 * s2[k] : f1 * s1[k];
                EXPECT_TRUE(same_bits(out[static_cast<std::size_t>(k * nodes + n)], want))
                    << c.NLRV1 << ' ' << n << ' ' << k;
            }
        }
    }
}

}  // namespace
}  // namespace talvex::spectra_forms_tests
