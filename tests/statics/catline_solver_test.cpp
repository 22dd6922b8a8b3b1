// ctest-labels: statics-catenary
// The catenary line configuration of a whole line (LICON1 and the shooting
// below it) against closed forms and published line data.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "statics/catline_fixture.hpp"
#include "statics/catline_truth.hpp"
#include "support/captured.hpp"

namespace catline_solver_tests {

using namespace talvex;
using namespace catline_test;
using e2e::CapturedUnit;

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

namespace {

TEST(Oc3, TensionGivenReachesTheTableDistance) {
    build_oc3();
    const Result r = licon1(1, 911088.0f, 320.0f, 70.0f);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(r.X, 848.67f, 0.05f);
    EXPECT_NEAR(r.T, 911088.0f, 1.0f);
}

struct PlainRow {
    const char* name;
    int ibotco;
    float fric;
    float X, T, TX, TZ, TANCH;  // kN; negative: not checked
};

class Oc3Variants : public ::testing::TestWithParam<PlainRow> {};

TEST_P(Oc3Variants, MatchClosedForm) {
    const PlainRow row = GetParam();
    build_oc3(row.ibotco, 0.0f, row.fric);
    const Result r = licon1(2, row.X, 320.0f, 70.0f);
    ASSERT_EQ(r.status, 0);
    const auto l = oc3_truth(row.ibotco != 0, row.fric);
    const auto s = catline_truth::solve(l, row.X, 250.0);
    const double tol = tension_tol(l, row.X, s.T);
    // The closed form and the published values agree; both are checked.
    EXPECT_NEAR(r.T, s.T, tol);
    EXPECT_NEAR(r.TX, s.H, tol);
    EXPECT_NEAR(r.TANCH, s.Tanchor, tol);
    if (row.T > 0) {
        EXPECT_NEAR(r.T / 1000.0, row.T, tol / 1000.0 + 0.0005);
    }
    EXPECT_NEAR(r.TX / 1000.0, row.TX, tol / 1000.0 + 0.0005);
    if (row.TZ > 0) {
        EXPECT_NEAR(r.TZ / 1000.0, row.TZ, tol / 1000.0 + 0.0005);
    }
    EXPECT_NEAR(r.TANCH / 1000.0, row.TANCH, tol / 1000.0 + 0.0005);
}

INSTANTIATE_TEST_SUITE_P(
    Oc3, Oc3Variants,
    ::testing::Values(PlainRow{"free_848", 0, 0.0f, 848.67f, 961.530f, 783.998f, 556.675f, 787.403f},
                      PlainRow{"free_800", 0, 0.0f, 800.0f, 605.382f, 395.512f, 458.321f, 431.094f},
                      PlainRow{"friction_848", 1, 1.0f, 848.67f, 911.526f, 737.376f, -1, 643.425f},
                      PlainRow{"friction_800", 1, 1.0f, 800.0f, -1, 179.819f, -1, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Oc3, FrictionLeavesTheMissingTensionAtTheAnchorAsDeficit) {
    build_oc3(1, 0.0f, 1.0f);
    const Result r = licon1(2, 800.0f, 320.0f, 70.0f);
    ASSERT_EQ(r.status, 0);
    const auto s = catline_truth::solve(oc3_truth(true, 1.0), 800.0, 250.0);
    // mu w L_B - H: 144.8 kN.
    EXPECT_NEAR(r.defic[0], OC3_W * s.LB - s.H, 100.0);
    EXPECT_NEAR(r.defic[0] / 1000.0f, 144.8f, 0.1f);
    EXPECT_EQ(r.TANCH, 0.0f);
    // Suspended nodes carry no deficit.
    EXPECT_EQ(r.defic.back(), 0.0f);
}

TEST(Oc3, SlopingBottomGroundedPartFallsTowardsTheAnchor) {
    const float slope = 5.0f * 3.1415927f / 180.0f;
    build_oc3(1, slope, 0.0f);
    const Result r = licon1(2, 848.67f, 320.0f, 70.0f);
    ASSERT_EQ(r.status, 0);
    // Published hand solution (kN); dT/dX about 18 kN/m here.
    EXPECT_NEAR(r.T / 1000.0f, 711.03f, 0.07f + 0.4f);
    EXPECT_NEAR(r.TX / 1000.0f, 555.07f, 0.06f + 0.4f);
    EXPECT_NEAR(r.TANCH / 1000.0f, 536.79f, 0.05f + 0.4f);
    // 335.21 m unstretched on the bottom.
    const float lb_stretched = 335.21f * (1.0f + 547.0e3f / OC3_EA);
    EXPECT_NEAR(r.GROUND, lb_stretched, 0.3f);
    // Grounded nodes: on one straight line rising at 5 degrees towards the
    // fairlead, all pointing along it, the tension rising by w sin 5 deg per
    // unstretched metre away from the anchor.
    ASSERT_GE(r.itouch, 3);
    const float el = 902.2f / 20.0f;
    for (int n = 2; n <= r.itouch; ++n) {
        const float dx = r.x(1) - r.x(n), dd = r.depth(1) - r.depth(n);
        EXPECT_NEAR(dd / dx, std::tan(slope), 1e-4f) << n;
        EXPECT_NEAR(r.angle[n - 1], 1.5707964f - slope, 1e-5f) << n;
        EXPECT_NEAR(r.tens[n - 1] - r.tens[0], OC3_W * std::sin(slope) * el * (n - 1), 2.0f) << n;
    }
    // The touchdown tension is the anchor tension plus the bottom's share.
    const float lb = r.GROUND / (1.0f + 547.0e3f / OC3_EA);
    EXPECT_NEAR((r.TANCH + OC3_W * std::sin(slope) * lb) / 1000.0f, 557.19f, 0.5f);
}

TEST(Oc4, DeepCwindLine) {
    build_line({{835.5f, 1065.3f, 753.6e6f, 0.0766f, 20, 0}}, 200.0f, 14.0f, 1);
    const Result r = licon1(2, 796.732f, 200.0f, 14.0f);
    ASSERT_EQ(r.status, 0);
    const catline_truth::Line l{835.5, 1065.3, 753.6e6, 0.0, true};
    const auto s = catline_truth::solve(l, 796.732, 186.0);
    const double tol = 1e-4 * s.T + std::fabs(catline_truth::slope(l, 796.732, 186.0)) * 0.02;
    EXPECT_NEAR(r.T, s.T, tol);
    EXPECT_NEAR(r.TX, s.H, tol);
    EXPECT_NEAR(r.TZ, s.V, tol);
    EXPECT_NEAR(r.T / 1000.0f, 1098.5f, 0.6f);
    EXPECT_NEAR(r.TX / 1000.0f, 900.6f, 0.6f);
    EXPECT_NEAR(r.TZ / 1000.0f, 629.0f, 0.6f);
    EXPECT_NEAR(r.GROUND, 245.4f, 0.3f);
    // Published vertical fairlead load per line, a coarse check.
    EXPECT_NEAR(r.TZ / 1000.0f, 613.0f, 0.05f * 613.0f);
}

// Line S3: chain 500 m, wire 500 m, chain 100 m; a clump weight on the
// wire's lower end or a buoy on the upper chain's lower end.
enum class S3 { plain,
                clump,
                buoy };
void build_s3(S3 v) {
    build_line({{500, 1200, 600e6f, 0.084f, 10, 0},
                {500, 300, 800e6f, 0.09f, 25, v == S3::clump ? 1 : 0},
                {100, 1200, 600e6f, 0.084f, 5, v == S3::buoy ? 2 : 0}},
               300.0f, 15.0f, 1);
    set_buoy(1, -50.0e3f);
    set_buoy(2, 60.0e3f);
}

struct S3Row {
    float X;
    S3 v;
    float T, TX, TZ, d12, d23;
};

class S3Rows : public ::testing::TestWithParam<S3Row> {};

TEST_P(S3Rows, PiecewiseClosedForm) {
    const S3Row row = GetParam();
    build_s3(row.v);
    const Result r = licon1(2, row.X, 300.0f, 15.0f);
    ASSERT_EQ(r.status, 0);
    // Tolerance from the local slope of the tension curve.
    const float dTdX = (licon1(2, row.X + 0.5f, 300.0f, 15.0f).T -
                        licon1(2, row.X - 0.5f, 300.0f, 15.0f).T) /
                       1.0f;
    const float tol = 1e-4f * row.T + std::fabs(dTdX) / 1000.0f * 0.02f + 0.005f;
    EXPECT_NEAR(r.T / 1000.0f, row.T, tol);
    EXPECT_NEAR(r.TX / 1000.0f, row.TX, tol);
    EXPECT_NEAR(r.TZ / 1000.0f, row.TZ, tol);
    EXPECT_NEAR(r.TANCH, r.TX, 1.0f);
    EXPECT_NEAR(r.depth(11), row.d12, 0.3f);
    EXPECT_NEAR(r.depth(36), row.d23, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(S3, S3Rows,
                         ::testing::Values(S3Row{1030, S3::plain, 569.69f, 416.10f, 389.11f, 286.06f, 76.85f},
                                           S3Row{1040, S3::plain, 871.38f, 709.58f, 505.78f, 268.17f, 68.17f},
                                           S3Row{1040, S3::clump, 993.43f, 819.55f, 561.46f, 270.94f, 67.20f},
                                           S3Row{1040, S3::buoy, 791.61f, 662.02f, 434.02f, 269.24f, 64.14f},
                                           S3Row{1045, S3::clump, 1239.18f, 1057.93f, 645.27f, 259.20f, 63.46f}));

TEST(S3, TensionGivenOnTheClumpLineReachesItsDistance) {
    build_s3(S3::clump);
    const Result r = licon1(1, 993.43e3f, 300.0f, 15.0f);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(r.X, 1040.0f, 0.05f);
}

TEST(S3, SegmentTensionRangeNeverBelowTheHorizontalForce) {
    build_s3(S3::clump);
    const Result r = licon1(2, 1040.0f, 300.0f, 15.0f);
    ASSERT_EQ(r.status, 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(r.tseg[2 * k], r.TX) << k;
        EXPECT_GE(r.tseg[2 * k + 1], r.tseg[2 * k]) << k;
    }
    EXPECT_NEAR(r.tseg[5], r.T, 1.0f);
}

}  // namespace

namespace {

TEST(Oc3, EveryNodeLiesOnTheCatenary) {
    // Interior nodes of the hanging part are placed after the shooting: the
    // tension rises by w per metre of height above the touchdown point
    // (less the small elastic share), the directions follow the nodes.
    build_oc3();
    const Result r = licon1(2, 800.0f, 320.0f, 70.0f);
    ASSERT_EQ(r.status, 0);
    const int nodes = static_cast<int>(r.tens.size());
    ASSERT_EQ(nodes, 21);
    for (int n = 1; n <= nodes; ++n) {
        const float height = 320.0f - r.depth(n);
        EXPECT_NEAR(r.tens[n - 1], r.TX + OC3_W * height, 0.003f * OC3_W * 250.0f) << n;
        EXPECT_GE(r.tens[n - 1], r.TX - 1.0f) << n;
        EXPECT_EQ(r.defic[n - 1], 0.0f) << n;
        if (n > 1) {
            // Node n's direction points from the fairlead side towards the
            // anchor, along the chord to node n - 1 within the element's
            // turning.
            const float chord = std::atan2(r.x(n - 1) - r.x(n), r.depth(n - 1) - r.depth(n));
            EXPECT_NEAR(r.angle[n - 1], chord, 0.12f) << n;
        }
    }
    EXPECT_NEAR(r.angle[nodes - 1], r.A, 1e-6f);
}

}  // namespace

namespace {

// A weightless taut line of 200 m, 100 m from fairlead to anchor, EA 1e8 N.
void build_weightless() {
    build_line({{200.0f, 1e-3f, 1.0e8f, 0.1f, 40, 0}}, 115.0f, 15.0f, 0);
}

TEST(WeightlessLine, StraightWithoutCurrent) {
    build_weightless();
    const Result r = licon1(1, 130.0e3f, 115.0f, 15.0f);
    ASSERT_EQ(r.status, 0);
    const double stretched = 200.0 * (1.0 + 130.0e3 / 1.0e8);
    EXPECT_NEAR(r.X, std::sqrt(stretched * stretched - 100.0 * 100.0), 0.01);
    EXPECT_NEAR(r.TANCH, 130.0e3f, 1.0f);
    EXPECT_NEAR(r.TZ / r.T, 100.0 / stretched, 1e-4);
}

TEST(WeightlessLine, UniformCurrentDragBalancesTheEndForces) {
    // A taut line stays nearly straight: across it the normal drag
    // cn (u sin a)^2 per metre, along it the tangential drag ct (u cos a)^2
    // (a the line's angle to the horizontal); their horizontal and vertical
    // sums equal the differences of the end forces.
    build_weightless();
    const float z[1] = {0.0f}, u[1] = {1.0f}, v[1] = {0.0f};
    const Result r = licon1(1, 130.0e3f, 115.0f, 15.0f, -1, 1, z, u, v);
    ASSERT_EQ(r.status, 0);
    const double stretched = 200.0 * (1.0 + 130.0e3 / 1.0e8);
    const double sina = 100.0 / stretched, cosa = std::sqrt(1.0 - sina * sina);
    const double qn = 512.5 * 1.2 * 0.1 * sina * sina;
    const double qt = 512.5 * 0.2 * 0.1 * cosa * cosa;
    const double ha = r.TANCH * std::sin(r.angle[0]), va = r.TANCH * std::cos(r.angle[0]);
    const double tol = 0.02 * qn * stretched;
    EXPECT_NEAR(r.TX - ha, (qn * sina + qt * cosa) * stretched, tol);
    EXPECT_NEAR(va - r.TZ, (qn * cosa - qt * sina) * stretched, tol);
}

}  // namespace

namespace {

TEST(Oc3, GroundedClumpWeightAddsItsFrictionOnly) {
    // The OC3 line in two halves with a 50 kN clump weight at the junction,
    // which rests on the bottom at 800 m: with friction 0.2 the anchor
    // tension drops by 0.2 x 50 kN, the hanging part does not change.
    auto build = [](int buoy) {
        build_line({{451.1f, OC3_W, OC3_EA, 0.09f, 10, 0, 0.916084f},
                    {451.1f, OC3_W, OC3_EA, 0.09f, 10, buoy, 0.916084f}},
                   320.0f, 70.0f, 1, 0.0f, 0.2f);
        set_buoy(1, -50.0e3f);
    };
    build(0);
    const Result plain = licon1(2, 800.0f, 320.0f, 70.0f);
    build(1);
    const Result clump = licon1(2, 800.0f, 320.0f, 70.0f);
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(clump.status, 0);
    ASSERT_GE(clump.itouch, 11);  // the junction node 11 lies on the bottom
    // The grounded part stretches a little less: the distance accuracy
    // (0.01 m) and that (about 0.012 m) at 4.4 kN/m.
    EXPECT_NEAR(clump.TX, plain.TX, 150.0f);
    EXPECT_NEAR(plain.TANCH - clump.TANCH, 0.2f * 50.0e3f, 150.0f);
    // Closed form of the plain line with friction.
    const auto s = catline_truth::solve(oc3_truth(true, 0.2), 800.0, 250.0);
    EXPECT_NEAR(plain.TANCH, s.Tanchor, tension_tol(oc3_truth(true, 0.2), 800.0, s.T));
}

}  // namespace

}  // namespace catline_solver_tests
