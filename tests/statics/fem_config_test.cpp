// ctest-labels: statics-fe-line
// Finite-element line configuration against the closed-form and published
// elastic catenary, its model building and its error paths.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fem_fixture.hpp"
#include "statics/fem_config.hpp"
#include "statics/fem_driver.hpp"
#include "support/captured.hpp"

namespace fem_config_tests {

namespace {

using namespace talvex;
using namespace fem_fixture;

constexpr float kDeg = 3.14159265f / 180.0f;

// ---------------------------------------------------------------- numbering

TEST(FemNumbering, DofNumbersAndBandWidthOfATwoElementLine) {
    const std::vector<int> status{1, 1, 1, 0, 0, 0, 0, 1, 1};
    std::vector<int> dofnum(9, 77);
    int neq = -1, nlinked = -1, nfixed = -1;
    NUMBER_DOFS(status, 9, dofnum, neq, nlinked, nfixed);
    EXPECT_EQ(dofnum, (std::vector<int>{0, 0, 0, 1, 2, 3, 4, 0, 0}));
    EXPECT_EQ(neq, 4);
    EXPECT_EQ(nfixed, 5);
    EXPECT_EQ(nlinked, 0);
    const std::vector<int> conn{1, 2, 2, 3};
    int band = 0;
    ELEMENT_BANDWIDTH(std::vector<int>{0, 0, 0, 1, 2, 3}, 6, band);
    EXPECT_EQ(band, 3);
    ELEMENT_BANDWIDTH(std::vector<int>{1, 2, 3, 4, 0, 0}, 6, band);
    EXPECT_EQ(band, 4);
    int mband = 0;
    BAND_WIDTH(conn, 2, dofnum, 2, 6, mband);
    EXPECT_EQ(mband, 4);
    // Linked dofs are copied and counted; they widen nothing.
    const std::vector<int> linked{0, -3, 1, 0};
    std::vector<int> d2(4, 0);
    NUMBER_DOFS(linked, 4, d2, neq, nlinked, nfixed);
    EXPECT_EQ(d2, (std::vector<int>{1, -3, 0, 2}));
    EXPECT_EQ(nlinked, 1);
    // More dofs per element than the list holds are refused.
    BAND_WIDTH(conn, 2, dofnum, 2, 34, mband);
    EXPECT_EQ(mband, -1);
}

TEST(FemNumbering, ModeOneModelOfATwoElementLine) {
    define_line({{100.0f, 500.0f, 1e8f, 0.05f, 2}}, 0, 0.0f, 0.0f, 60.0f, 1e6f);
    (void)licon2(1, 60.0f, 0.0f, 1000.0f);
    const CABLE_MODEL& m = fem_line_state().model;
    EXPECT_EQ(m.idofst, (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(m.neq, 4);
    EXPECT_EQ(m.mband, 4);
    EXPECT_EQ(m.nforc, 1);
    EXPECT_EQ(m.ifordof[0], 7);
}

// ------------------------------------------------------------ driver checks

TEST(FemDriver, CurrentSpecificationIsCheckedFirst) {
    define_line({oc3(4)}, 0, 0.0f, 0.0f, 320.0f, 2e6f);
    ASSERT_EQ(licon2(2, 320.0f, 70.0f, 848.67f).istat, 0);
    CABLE_MODEL& m = fem_line_state().model;
    const CableDriverControl control{};
    struct Case {
        int ncur, lcur, want_ncur, want_lcur, want_status;
    };
    for (const Case& c : {Case{0, 1, 0, 0, 0}, Case{5, 0, 0, 0, 0}, Case{3, -1, 3, -1, -2},
                          Case{5, -1, 5, -1, 0}}) {
        SCOPED_TRACE(c.ncur * 10 + c.lcur);
        m.ncur = c.ncur;
        m.lcur = c.lcur;
        m.cuxvel.assign(5, 0.0f);
        m.cuyvel.assign(5, 0.0f);
        m.cuzvel.assign(5, 0.0f);
        m.curlev.assign(5, 0.0f);
        m.unit = 41;
        int ndump = 0, status = 9;
        const std::string text = e2e::captured([&] { QUOB_CASANA(m, control, ndump, status); }, 41);
        EXPECT_EQ(status, c.want_status);
        EXPECT_EQ(m.ncur, c.want_ncur);
        EXPECT_EQ(m.lcur, c.want_lcur);
        if (c.want_status == -2) {
            EXPECT_EQ(text,
                      "** Error in routine QUOB_CASANA **\nIconsistent current specification\n"
                      "LCUR=   -1 NCUR=    3\n");
        }
        m.unit = 0;
    }
}

TEST(FemDriver, BottomCodeThreeSetsTheContactFlagsBetweenTwoPasses) {
    define_line({oc3(50)}, 1, 0.0f, 0.0f, 320.0f, 2e6f);
    ASSERT_EQ(licon2(2, 320.0f, 70.0f, 848.67f).istat, 0);
    CABLE_MODEL m = fem_line_state().model;
    // Pass 1 lumps every element's load (all flagged); pass 2 only that of
    // the elements near the bottom after pass 1.
    m.ibot = 3;
    std::fill(m.icont.begin(), m.icont.end(), 1);
    CableDriverControl control;
    control.pass[0].ds = 0.049999997f;
    control.pass[1] = control.pass[0];
    int ndump = 0, status = 9;
    long iterations = 0;
    QUOB_CASANA(m, control, ndump, status, &iterations);
    ASSERT_EQ(status, 0);
    EXPECT_GT(iterations, 0);
    const double* f2 = &m.elfor[6 * 49 + 3];
    EXPECT_NEAR(std::sqrt(f2[0] * f2[0] + f2[2] * f2[2]), 911.088e3, 0.01 * 911.088e3);
    // Flags from pass 1's shape: grounded elements lumped, suspended ones not.
    EXPECT_EQ(m.icont[0], 1);
    EXPECT_EQ(m.icont[49], 0);
}

// ---------------------------------------------------------------- errors

TEST(FemConfigErrors, StartWithoutStoredConfigurationTouchesNothing) {
    define_line({oc3(20)}, 1, 0.0f, 0.0f, 320.0f, 2e6f);
    std::string text;
    Result r;
    text = e2e::captured([&] { r = licon2(2, 320.0f, 70.0f, 848.67f, 1, 400, 42); }, 42);
    EXPECT_EQ(r.istat, -1);
    EXPECT_NE(text.find("ERROR  4 in LICON2"), std::string::npos) << text;
    EXPECT_NE(text.find("Arrays containing start configuration are missing"), std::string::npos);
    EXPECT_FLOAT_EQ(r.xdist, 848.67f);
    EXPECT_EQ(r.ttop, 0.0f);
    EXPECT_EQ(r.itdn, -7);
    for (float v : r.ntens) ASSERT_EQ(v, -1.0f);
    for (float v : r.prof) ASSERT_EQ(v, -1.0f);
    // A stored configuration of another model size is no start either.
    ASSERT_EQ(licon2(2, 320.0f, 70.0f, 848.67f).istat, 0);
    define_line({oc3(30)}, 1, 0.0f, 0.0f, 320.0f, 2e6f);
    ASSERT_EQ(licon2(2, 320.0f, 70.0f, 848.67f).istat, 0);
    fem_line_state().stored_nnod = 21;
    EXPECT_EQ(licon2(2, 320.0f, 70.0f, 848.67f, 1).istat, -1);
}

TEST(FemConfigErrors, TooShortAndZeroDistanceAreRefused) {
    struct Case {
        float length, zanc, zfair;
        int mode;
        float given;
        int number;
        std::string text;
    };
    const std::vector<Case> cases = {
        {100.0f, 150.0f, 20.0f, 2, 50.0f, 1, "Line  1 is too short"},
        {100.0f, 150.0f, 20.0f, 1, 1e5f, 1, "Line  1 is too short"},
        {200.0f, 150.0f, 20.0f, 2, 0.0f, 2, "Horizontal distance to anchor is zero"},
        {130.0f, 150.0f, 20.0f, 1, 1e5f, 2, "Horizontal distance to anchor is zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " mode " + std::to_string(c.mode));
        define_line({{c.length, 500.0f, 1e8f, 0.05f, 10}}, 0, 0.0f, 0.0f, c.zanc, 1e6f);
        Result r;
        const std::string text =
            e2e::captured([&] { r = licon2(c.mode, c.zanc, c.zfair, c.given, 0, 400, 43); }, 43);
        EXPECT_EQ(r.istat, -1);
        EXPECT_NE(text.find("ERROR  " + std::to_string(c.number) + " in LICON2"), std::string::npos)
            << text;
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        EXPECT_EQ(r.ttop, 0.0f);
    }
}

TEST(FemConfigErrors, ModeOneEstimateStaysWhenTheSolutionFails) {
    // L 100 m over h 60 m: the start estimate (80 + 40) / 2 = 60 m.  A
    // horizontal force beyond any strength finds no equilibrium in either
    // attempt; the warning names the force and nothing else is written.
    define_line({{100.0f, 500.0f, 1e8f, 0.05f, 10}}, 0, 0.0f, 0.0f, 60.0f, 1e6f);
    Result r;
    const std::string text = e2e::captured([&] { r = licon2(1, 60.0f, 0.0f, 1e30f, 0, 400, 44); }, 44);
    EXPECT_NE(r.istat, 0);
    EXPECT_FLOAT_EQ(r.xdist, 60.0f);
    EXPECT_NE(text.find("WARNING  5 from LICON2"), std::string::npos) << text;
    EXPECT_NE(text.find("for horizontal force"), std::string::npos) << text;
    EXPECT_EQ(r.ttop, 0.0f);
    EXPECT_FALSE(fem_line_state().has_stored);
}

// ------------------------------------------------------------ OC3 line

TEST(FemConfigOc3, SuspendedLineMatchesThePublishedFairleadForces) {
    for (int nel : {20, 80}) {
        SCOPED_TRACE(nel);
        define_line({oc3(nel)}, 0, 0.0f, 0.0f, 320.0f, 2e6f);
        const Result r = licon2(2, 320.0f, 70.0f, 848.67f);
        ASSERT_EQ(r.istat, 0);
        EXPECT_NEAR(r.fxtop, 783.998e3, 1e-3 * 783.998e3);
        EXPECT_NEAR(r.fztop, 556.675e3, 1e-3 * 556.675e3);
        EXPECT_NEAR(r.ttop, std::hypot(783.998e3, 556.675e3), 1e-3 * 961.53e3);
        EXPECT_NEAR(r.fytop, 0.0f, 1.0f);
        // Published anchor tension without seabed.
        EXPECT_NEAR(r.tanc, 787.403e3, 1e-3 * 787.403e3);
        EXPECT_NEAR(r.xdist, 848.67f, 1e-3f);
        // Profile: fairlead at distance 0 and 70 m deep, anchor at 848.67 m, 320 m.
        EXPECT_NEAR(r.prof[3 * nel], 0.0f, 1e-3f);
        EXPECT_NEAR(r.depth(nel + 1), 70.0f, 1e-3f);
        EXPECT_NEAR(r.prof[0], 848.67f, 1e-2f);
        EXPECT_NEAR(r.depth(1), 320.0f, 1e-3f);
        // Angle above the horizontal at the fairlead; from the vertical at nodes.
        EXPECT_NEAR(r.angtop, std::atan2(556.675, 783.998), 1e-3);
        EXPECT_NEAR(r.angl[nel], std::atan2(783.998, 556.675), 1e-3);
        EXPECT_NEAR(r.ntens[nel], r.ttop, 1.0f);
        EXPECT_EQ(r.botlen, 0.0f);
        EXPECT_EQ(r.itdn, -7);  // no touchdown search without bottom
    }
}

TEST(FemConfigOc3, LevelSeabedAgainstThePublishedTable) {
    struct Case {
        float x;
        double t, lb;
    };
    const double elem = 902.2 / 50;
    for (const Case& c : {Case{800.0f, 353.530e3, 465.6}, Case{848.67f, 911.088e3, 134.8},
                          Case{853.0f, 1039.009e3, 77.5}}) {
        SCOPED_TRACE(c.x);
        define_line({oc3(50)}, 1, 0.0f, 0.0f, 320.0f, 2e6f);
        const Result r = licon2(2, 320.0f, 70.0f, c.x);
        ASSERT_EQ(r.istat, 0);
        EXPECT_NEAR(r.ttop, c.t, 0.01 * c.t);
        EXPECT_NEAR(r.botlen, c.lb, elem);
        // The closed form of the test gives the same numbers.
        const Catenary k = seabed_catenary(c.x, 250.0, 902.2, 698.094, 384.243e6);
        EXPECT_NEAR(k.T(), c.t, 1e-4 * c.t);
        EXPECT_NEAR(k.LB, c.lb, 0.3);
        // Frictionless: the anchor carries the horizontal force.
        EXPECT_NEAR(r.tanc, k.H, 0.01 * c.t);
        // Suspended length: the stretched polygon beyond the touchdown node.
        EXPECT_NEAR(r.suspl, 902.2 - k.LB, 1.5 * elem);
        ASSERT_GE(r.itdn, 2);
        EXPECT_NEAR(r.depth(r.itdn), 320.0f, 0.1f);
    }
}

TEST(FemConfigOc3, FrictionReducesTheAnchorTension) {
    // The friction acts on the elements below the touchdown node, so the
    // anchor tension is resolved to one element's friction (12.6 kN with 50
    // elements, 3.1 kN with 200).
    define_line({oc3(200)}, 1, 0.0f, 1.0f, 320.0f, 2e6f);
    const Result r = licon2(2, 320.0f, 70.0f, 848.67f);
    ASSERT_EQ(r.istat, 0);
    EXPECT_NEAR(r.tanc, 643.4e3, 0.01 * 643.4e3);
    // The node tensions fall by the friction towards the anchor.
    EXPECT_LT(r.ntens[0], r.ntens[r.itdn - 1]);
    EXPECT_EQ(r.comp[0], 0.0f);
}

TEST(FemConfigOc3, FrictionLargerThanTheForceGivesCompression) {
    // At 800 m the grounded friction (mu w LB, 324.8 kN) exceeds H (179.1 kN):
    // the anchor tension is 0 and the excess is the node's compression.
    define_line({oc3(50)}, 1, 0.0f, 1.0f, 320.0f, 2e6f);
    const Result r = licon2(2, 320.0f, 70.0f, 800.0f);
    ASSERT_EQ(r.istat, 0);
    EXPECT_EQ(r.tanc, 0.0f);
    EXPECT_EQ(r.ntens[0], 0.0f);
    EXPECT_NEAR(r.comp[0], 144.8e3, 0.05 * 144.8e3);
}

TEST(FemConfigOc3, SlopingSeabed) {
    define_line({oc3(50)}, 1, 5.0f * kDeg, 0.0f, 320.0f, 2e6f);
    const Result r = licon2(2, 320.0f, 70.0f, 848.67f);
    ASSERT_EQ(r.istat, 0);
    EXPECT_NEAR(r.ttop, 711.03e3, 0.01 * 711.03e3);
    EXPECT_NEAR(r.tanc, 536.79e3, 0.01 * 536.79e3);
    // Touchdown found on the sloping plane: grounded unstretched 335.21 m.
    EXPECT_NEAR(r.botlen, 335.21, 902.2 / 50);
}

TEST(FemConfigOc3, BottomWithoutTouchdownSearch) {
    define_line({oc3(50)}, 2, 0.0f, 1.0f, 320.0f, 2e6f);
    const Result r = licon2(2, 320.0f, 70.0f, 848.67f);
    ASSERT_EQ(r.istat, 0);
    EXPECT_EQ(r.itdn, -7);
    EXPECT_EQ(r.botlen, 0.0f);
    // No friction: the anchor carries the end force of the first element.
    EXPECT_FLOAT_EQ(r.tanc, r.ntens[0]);
    EXPECT_NEAR(r.tanc, 736.938e3, 0.01 * 736.938e3);
    // The whole stretched polygon is counted as suspended.
    EXPECT_GT(r.suspl, 902.2f);
    EXPECT_LT(r.suspl, 902.2f * 1.003f);
}

TEST(FemConfigOc3, ModeOneFindsTheDistanceOfAGivenHorizontalForce) {
    define_line({oc3(50)}, 1, 0.0f, 0.0f, 320.0f, 2e6f);
    const Result r = licon2(1, 320.0f, 70.0f, 736.94e3f);
    ASSERT_EQ(r.istat, 0);
    EXPECT_NEAR(r.xdist, 848.67f, 0.5f);
    EXPECT_NEAR(r.fxtop, 736.94e3f, 1.0f);
    EXPECT_NEAR(r.ttop, 911.088e3, 0.01 * 911.088e3);
    // The next point starts from the stored shape.
    const Result r2 = licon2(1, 320.0f, 70.0f, 179.127e3f, 1);
    ASSERT_EQ(r2.istat, 0);
    EXPECT_NEAR(r2.xdist, 800.0f, 1.0f);
}

TEST(FemConfigOc3, CurrentInModeOneKeepsTheDistanceBeforeTheCurrent) {
    define_line({oc3(20)}, 1, 0.0f, 0.0f, 320.0f, 2e6f);
    const Result still = licon2(1, 320.0f, 70.0f, 400e3f);
    ASSERT_EQ(still.istat, 0);
    const Result flow = licon2(1, 320.0f, 70.0f, 400e3f, 0, 400, 0, 1, {0.0f}, {0.0f}, {1.0f});
    ASSERT_EQ(flow.istat, 0);
    EXPECT_FLOAT_EQ(flow.xdist, still.xdist);
    // A current normal to the plane pulls the line sideways; the held
    // fairlead takes a lateral force.
    EXPECT_GT(std::fabs(flow.fytop), 1e3f);
    EXPECT_GT(std::fabs(flow.prof[3 * 10 + 1]), 0.1f);
    // Given distance: the current acts from the start.  The line drifts with
    // the normal current (positive lateral offset in the caller's frame), the
    // fairlead taking the lateral force.
    const Result given =
        licon2(2, 320.0f, 70.0f, still.xdist, 0, 400, 0, 1, {0.0f}, {0.0f}, {1.0f});
    ASSERT_EQ(given.istat, 0);
    EXPECT_GT(given.prof[3 * 10 + 1], 0.1f);
    EXPECT_FLOAT_EQ(given.xdist, still.xdist);
    EXPECT_EQ(fem_line_state().model.lcur, 1);
}

// ------------------------------------------------------------ buoys (S3)

std::vector<Segment> s3(int buoy_segment) {
    std::vector<Segment> s = {{500.0f, 1200.0f, 600e6f, 0.084f, 50},
                              {500.0f, 300.0f, 800e6f, 0.09f, 125},
                              {100.0f, 1200.0f, 600e6f, 0.084f, 25}};
    if (buoy_segment > 0) s[buoy_segment - 1].buoy = 1;
    return s;
}

TEST(FemConfigBuoys, ClumpSinksAndBuoyLiftsItsNode) {
    struct Case {
        int segment;
        float force, t;
        int node;
        float depth, plain_depth;
    };
    for (const Case& c : {Case{2, -50e3f, 993.43e3f, 51, 270.9f, 268.17f},
                          Case{3, 60e3f, 791.61e3f, 176, 64.1f, 68.17f}}) {
        SCOPED_TRACE(c.segment);
        define_line(s3(c.segment), 1, 0.0f, 0.0f, 300.0f, 2e6f, {{1, {100.0f}, {c.force}}});
        const Result r = licon2(2, 300.0f, 15.0f, 1040.0f);
        ASSERT_EQ(r.istat, 0);
        EXPECT_NEAR(r.ttop, c.t, 0.01 * c.t);
        EXPECT_NEAR(r.depth(c.node), c.depth, 0.5f);
        define_line(s3(0), 1, 0.0f, 0.0f, 300.0f, 2e6f);
        const Result plain = licon2(2, 300.0f, 15.0f, 1040.0f);
        ASSERT_EQ(plain.istat, 0);
        EXPECT_NEAR(plain.ttop, 871.38e3, 0.01 * 871.38e3);
        EXPECT_NEAR(plain.depth(c.node), c.plain_depth, 0.5f);
    }
}

TEST(FemConfigBuoys, OneBuoyNumberOnTwoSegmentsIsOneType) {
    auto segs = s3(0);
    segs[1].buoy = 2;
    segs[2].buoy = 2;
    define_line(segs, 1, 0.0f, 0.0f, 300.0f, 2e6f,
                {{2, {10.0f, 20.0f}, {20e3f, 30e3f}}});
    const Result r = licon2(2, 300.0f, 15.0f, 1040.0f);
    ASSERT_EQ(r.istat, 0);
    const CABLE_MODEL& m = fem_line_state().model;
    EXPECT_EQ(m.nspri, 2);
    EXPECT_EQ(m.nbody, 2);
    EXPECT_EQ(m.nsprit, 2);  // the largest buoy number
    EXPECT_EQ(m.isprdat, (std::vector<int>{3 * 51, 2, 3 * 176, 2}));
    EXPECT_EQ(m.ibodat, (std::vector<int>{51, 2, 176, 2}));
    // One curve: 4 points, 5 m beyond each end of the table, lifting.
    ASSERT_EQ(m.sprcur.size(), 8u);
    EXPECT_EQ(m.isptyp[2], 4);
    EXPECT_EQ(m.isptyp[3], 1);
    EXPECT_EQ(std::vector<double>(m.sprcur.begin(), m.sprcur.end()),
              (std::vector<double>{20e3, 20e3, 30e3, 30e3, -5.0, -10.0, -20.0, -25.0}));
}

}  // namespace

}  // namespace fem_config_tests
