// ctest-labels: speed_round3
// Single-segment lines with much of their length on the seabed, level and
// sloped, against MoorPy's catenary (peers/moorpy, Catenary.catenary with
// Tol 1e-12; its HF and VF below): the fairlead forces with the distance
// given, and the distance with the tension given, each to 0.01 %, and the
// distance within 1 mm of the one asked.  These shapes used to leave the
// closed form's first guess and fall back to the slow shooting.
#include <gtest/gtest.h>

#include <cmath>

#include "catline_fixture.hpp"

namespace catline_test {
namespace {

struct MoorpyCase {
    const char* what;
    float length, weight, ea, dia, anchor_depth, slope_deg, X;
    double HF, VF;  // MoorPy's fairlead forces (N)
};

// The slack chain: 1000 m, 1.2 kN/m in water, EA 600 MN, fairlead at the
// surface; the OC3-Hywind line: 902.2 m, 698.094 N/m, EA 384.243 MN,
// fairlead 70 m and anchor 320 m deep.
constexpr MoorpyCase kCases[] = {
    {"slack chain 100 m deep at 930 m", 1000.0f, 1200.0f, 600.0e6f, 0.084f, 100.0f, 0.0f, 930.0f, 22102.3163,
     140356.2985},
    {"slack chain 100 m deep at 950 m", 1000.0f, 1200.0f, 600.0e6f, 0.084f, 100.0f, 0.0f, 950.0f, 71920.5272,
     177906.7260},
    {"slack chain 150 m deep at 898 m", 1000.0f, 1200.0f, 600.0e6f, 0.084f, 150.0f, 0.0f, 898.0f, 37637.2455,
     214319.2682},
    {"slack chain 100 m deep at 986.6 m", 1000.0f, 1200.0f, 600.0e6f, 0.084f, 100.0f, 0.0f, 986.6f, 1105375.5526,
     528318.2201},
    {"OC3 line, seabed rising 5 deg towards the anchor", 902.2f, 698.094f, 384.243e6f, 0.09f, 320.0f, -5.0f, 780.0f,
     187695.4750, 338191.8388},
    {"OC3 line, seabed rising 5 deg towards the fairlead", 902.2f, 698.094f, 384.243e6f, 0.09f, 320.0f, 5.0f,
     848.67f, 555064.8870, 444372.9179},
};

float fairlead_depth(const MoorpyCase& c) { return c.length > 950.0f ? 0.0f : 70.0f; }

void build(const MoorpyCase& c) {
    build_line({{c.length, c.weight, c.ea, c.dia, 20}}, c.anchor_depth, fairlead_depth(c), 1,
               c.slope_deg * 3.14159265f / 180.0f, 0.0f, 40, 3.0e6f);
}

TEST(GroundedLines, DistanceGivenAgainstMoorpy) {
    for (const MoorpyCase& c : kCases) {
        build(c);
        const Result r = licon1(2, c.X, c.anchor_depth, fairlead_depth(c));
        ASSERT_EQ(r.status, 0) << c.what;
        EXPECT_NEAR(r.X, c.X, 0.001f) << c.what;
        EXPECT_NEAR(std::fabs(r.TX), c.HF, 1e-4 * c.HF) << c.what;
        EXPECT_NEAR(std::fabs(r.TZ), c.VF, 1e-4 * c.VF) << c.what;
        EXPECT_NEAR(r.T, std::hypot(c.HF, c.VF), 1e-4 * std::hypot(c.HF, c.VF)) << c.what;
    }
}

TEST(GroundedLines, TensionGivenAgainstMoorpy) {
    for (const MoorpyCase& c : kCases) {
        build(c);
        const float T = static_cast<float>(std::hypot(c.HF, c.VF));
        const Result r = licon1(1, T, c.anchor_depth, fairlead_depth(c));
        ASSERT_EQ(r.status, 0) << c.what;
        // The distance moves with the tension by dX/dT; 0.01 % of the
        // tension may move it by that share of T dX/dT.
        EXPECT_NEAR(r.X, c.X, 1e-4 * c.X) << c.what;
        EXPECT_NEAR(std::fabs(r.TX), c.HF, 1e-4 * c.HF) << c.what;
    }
}

}  // namespace
}  // namespace catline_test
