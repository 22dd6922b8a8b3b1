// ctest-labels: statics-catenary
// The catenary line configuration of a whole line (LICON1 and the shooting
// below it) against closed forms and published line data.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "statics/catline_fixture.hpp"
#include "statics/catline_truth.hpp"
#include "tension/lookups_support.hpp"

using namespace talvex;
using namespace catline_test;
using lookups_test::CapturedUnit;

namespace {

// OC3-Hywind mooring line: 902.2 m, 698.094 N/m in water, EA 384.243 MN,
// anchor 320 m and fairlead 70 m deep.
constexpr float OC3_W = 698.094f;
constexpr float OC3_EA = 384.243e6f;
void build_oc3(int ibotco = 1, float anbot = 0.0f, float fric = 0.0f) {
    build_line({{902.2f, OC3_W, OC3_EA, 0.09f, 20, 0, 0.916084f}}, 320.0f, 70.0f, ibotco, anbot,
               fric);
}
catline_truth::Line oc3_truth(bool seabed = true, double fric = 0.0) {
    return {902.2, 698.094, 384.243e6, fric, seabed};
}

double tension_tol(const catline_truth::Line& l, double X, double T) {
    return 1e-4 * T + std::fabs(catline_truth::slope(l, X, 250.0)) * 0.02;
}

struct Oc3Row {
    float X, T, TX, TZ, TANCH, SUSP, GROUND;  // kN and m
};

class Oc3Rows : public ::testing::TestWithParam<Oc3Row> {};

TEST_P(Oc3Rows, DistanceGivenMatchesClosedFormAndPublishedTable) {
    const Oc3Row row = GetParam();
    build_oc3();
    const Result r = licon1(2, row.X, 320.0f, 70.0f);
    ASSERT_EQ(r.status, 0);
    const auto l = oc3_truth();
    const auto s = catline_truth::solve(l, row.X, 250.0);
    const double tol = tension_tol(l, row.X, s.T);
    EXPECT_NEAR(r.T, s.T, tol);
    EXPECT_NEAR(r.TX, s.H, tol);
    EXPECT_NEAR(r.TZ, s.V, tol);
    EXPECT_NEAR(r.TANCH, s.Tanchor, tol);
    // The published table, to its last digit within the same tolerance.
    EXPECT_NEAR(r.T / 1000.0, row.T, tol / 1000.0 + 0.0005);
    EXPECT_NEAR(r.TX / 1000.0, row.TX, tol / 1000.0 + 0.0005);
    EXPECT_NEAR(r.TZ / 1000.0, row.TZ, tol / 1000.0 + 0.0005);
    EXPECT_NEAR(r.TANCH / 1000.0, row.TANCH, tol / 1000.0 + 0.0005);
    EXPECT_NEAR(r.SUSP, row.SUSP, 0.3);
    EXPECT_NEAR(r.GROUND, row.GROUND, 0.3);
    EXPECT_NEAR(r.X, row.X, 0.01);
    // Output frame: the fairlead at x 0 and its depth, the anchor at X and
    // its depth.
    const int top = static_cast<int>(r.tens.size());
    EXPECT_NEAR(r.x(top), 0.0f, 1e-3f);
    EXPECT_NEAR(r.depth(top), 70.0f, 1e-3f);
    EXPECT_NEAR(r.x(1), row.X, 0.011f);
    EXPECT_NEAR(r.depth(1), 320.0f, 0.011f);
}

INSTANTIATE_TEST_SUITE_P(
    Oc3, Oc3Rows,
    ::testing::Values(Oc3Row{700, 188.966f, 14.489f, 188.410f, 14.489f, 269.959f, 632.332f},
                      Oc3Row{750, 230.486f, 56.027f, 223.572f, 56.027f, 320.369f, 582.024f},
                      Oc3Row{800, 353.530f, 179.127f, 304.790f, 179.127f, 436.881f, 465.814f},
                      Oc3Row{848.67f, 911.088f, 736.938f, 535.727f, 736.938f, 769.007f, 135.044f},
                      Oc3Row{853, 1039.009f, 864.917f, 575.724f, 864.917f, 826.695f, 77.665f},
                      Oc3Row{864, 1592.979f, 1415.554f, 730.610f, 1419.137f, 905.688f, 0.0f}));

}  // namespace
