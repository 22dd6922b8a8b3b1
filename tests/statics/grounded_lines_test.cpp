// ctest-labels: speed_round3
// Single-segment lines with much of their length on the seabed, level and
// sloped, against MoorPy's catenary (peers/moorpy, Catenary.catenary with
// Tol 1e-12; its HF and VF below): the fairlead forces with the distance
// given, and the distance with the tension given, each to 0.01 %, and the
// distance within 1 mm of the one asked.  These shapes used to leave the
// closed form's first guess and fall back to the slow shooting.  Lines
// hanging nearly slack (a few newtons of horizontal force) solve the same
// way; a distance shorter than the slack limit is refused with the limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "catenary_truth.hpp"
#include "catline_fixture.hpp"
#include "statics/catenary_elements.hpp"
#include "statics/catenary_guess.hpp"
#include "support/captured.hpp"

namespace catline_test::grounded_lines_tests {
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
    // Nearly slack: the slack limit (below) lies 0.07-2.3 m closer.
    {"OC3 line, seabed rising 5 deg towards the anchor, at 597.8 m", 902.2f, 698.094f, 384.243e6f, 0.09f, 320.0f,
     -5.0f, 597.8f, 4.4078, 210976.3683},
    {"OC3 line, seabed rising 5 deg towards the anchor, at 600 m", 902.2f, 698.094f, 384.243e6f, 0.09f, 320.0f,
     -5.0f, 600.0f, 241.3057, 211193.2278},
    {"OC3 line on a level seabed at 652.4 m", 902.2f, 698.094f, 384.243e6f, 0.09f, 320.0f, 0.0f, 652.4f, 10.6380,
     174494.5165},
    {"OC3 line on a level seabed at 653 m", 902.2f, 698.094f, 384.243e6f, 0.09f, 320.0f, 0.0f, 653.0f, 68.8773,
     174552.7160},
};

// The horizontal force to 0.01 %, or where the line hangs nearly slack (the
// horizontal force a ten-thousandth of the tension or less) to 0.12 N, the
// change that 1 mm of distance makes there (MoorPy: 100-120 N/m).
double h_tolerance(const MoorpyCase& c) { return std::max(1e-4 * c.HF, 0.12); }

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
        EXPECT_NEAR(std::fabs(r.TX), c.HF, h_tolerance(c)) << c.what;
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
        EXPECT_NEAR(std::fabs(r.TX), c.HF, h_tolerance(c)) << c.what;
    }
}

// Shorter than its slack limit a line would have to pile up on the seabed:
// no catenary reaches the anchor, and the refusal names the limit.  The
// limit by hand: the line hangs straight down to the seabed under the
// fairlead (unstretched length sqrt(2 hB EA/w + (EA/w)^2) - EA/w for the
// height hB above the seabed there) and the rest lies on the seabed, its
// tension rising from nothing at the touchdown by w sin(slope) per metre
// towards an anchor uphill; scipy's brentq on the span gives 652.2567 m on
// the level seabed and 597.7333 m with the seabed rising 5 degrees towards
// the anchor.
TEST(GroundedLines, ShorterThanTheSlackLimitIsRefusedWithTheLimit) {
    struct SlackCase {
        float slope_deg, X;
        const char *asked, *limit;
    };
    constexpr SlackCase kSlack[] = {{-5.0f, 580.0f, "580.000", "597.733"},
                                    {-5.0f, 597.7f, "597.700", "597.733"},
                                    {0.0f, 600.0f, "600.000", "652.257"}};
    for (const SlackCase& c : kSlack) {
        build_line({{902.2f, 698.094f, 384.243e6f, 0.09f, 20}}, 320.0f, 70.0f, 1,
                   c.slope_deg * 3.14159265f / 180.0f, 0.0f, 40, 3.0e6f);
        e2e::CapturedUnit out;
        reset_catline_counters();
        const Result r = licon1(2, c.X, 320.0f, 70.0f, out.unit());
        EXPECT_EQ(r.status, -1) << c.asked;
        // Refused from the closed form, without a shot.
        EXPECT_EQ(catline_counters().passes, 0) << c.asked;
        const std::string text = out.text();
        EXPECT_NE(text.find("ERROR  4 in LICON1"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("Line slack at the distance X =    ") + c.asked), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("horizontal force only beyond X =    ") + c.limit), std::string::npos)
            << text;
    }
}

// The buoyed chain-wire-chain line of the tests below.
void build_buoyed_line() {
    build_line({{500.0f, 1200.0f, 600.0e6f, 0.084f, 10, 0},
                {500.0f, 300.0f, 800.0e6f, 0.09f, 25, 1},
                {100.0f, 1200.0f, 600.0e6f, 0.084f, 5, 0}},
               300.0f, 15.0f, 1);
    set_buoy(1, 50.0e3f);
}

// The chain-wire-chain line (chain 500 m, 1.2 kN/m, EA 600 MN at the
// anchor; wire 500 m, 300 N/m, EA 800 MN; chain 100 m at the fairlead;
// anchor 300 m and fairlead 15 m deep) with a 50 kN buoy between the lower
// chain and the wire, which holds the wire off the seabed and lifts part of
// the lower chain, against MoorPy's System.solveEquilibrium with the buoy a
// free point of that buoyancy (its HF and VF at the fairlead below), with
// the distance and with the tension given.
TEST(GroundedLines, ChainWireChainWithABuoyAgainstMoorpy) {
    struct BuoyCase {
        float X;
        double HF, VF;
    };
    constexpr BuoyCase kBuoyed[] = {{990.0f, 118806.497, 253747.512},
                                    {993.563f, 125956.333, 256626.656},
                                    {1002.165f, 147701.189, 265595.338},
                                    {1022.007f, 252309.378, 310385.669}};
    // The closed form of the first guess, from the fairlead down: it lets
    // the line touch down only below the buoy that lifts it.
    CatenaryLine line{.seabed = true, .nseg = 3};
    line.seg[0] = {100.0, 1200.0, 600.0e6, 0.0};
    line.seg[1] = {500.0, 300.0, 800.0e6, -50.0e3};
    line.seg[2] = {500.0, 1200.0, 600.0e6, 0.0};
    for (const BuoyCase& c : kBuoyed) {
        SCOPED_TRACE(testing::Message() << "X " << c.X);
        double H = 0.0, V = 0.0;
        ASSERT_TRUE(catenary_forces_for_tension(line, std::hypot(c.HF, c.VF), 285.0, H, V));
        EXPECT_NEAR(V, c.VF, 1e-4 * c.VF);
        ASSERT_TRUE(catenary_forces_for_span(line, c.X, 285.0, H, V));
        EXPECT_NEAR(H, c.HF, 1e-4 * c.HF);
        EXPECT_NEAR(V, c.VF, 1e-4 * c.VF);
        for (int ibcond : {2, 1}) {
            build_buoyed_line();
            const double T = std::hypot(c.HF, c.VF);
            const Result r = licon1(ibcond, ibcond == 2 ? c.X : static_cast<float>(T), 300.0f, 15.0f);
            ASSERT_EQ(r.status, 0) << ibcond;
            EXPECT_NEAR(r.X, c.X, ibcond == 2 ? 0.001 : 1e-4 * c.X) << ibcond;
            EXPECT_NEAR(std::fabs(r.TX), c.HF, 1e-4 * c.HF) << ibcond;
            EXPECT_NEAR(std::fabs(r.TZ), c.VF, 1e-4 * c.VF) << ibcond;
        }
    }
}

// The same line at 224-261 kN rests on the seabed twice: MoorPy finds
// 122-37 m of the wire on the seabed at 950-980 m while the buoy holds the
// wire's lower end 8-5 m above it.  A line touches down once in this
// model, so there is no configuration: refused as the depth shooting
// would refuse it (passed up below -9, unreported), without a shot where
// every shape of the closed form passes below the seabed.
TEST(GroundedLines, BuoyedLineRestingOnTheSeabedTwiceHasNoConfiguration) {
    for (float T : {233458.7f, 245566.5f, 260863.4f}) {
        SCOPED_TRACE(testing::Message() << "T " << T);
        build_buoyed_line();
        reset_catline_counters();
        e2e::CapturedUnit out;
        const Result r = licon1(1, T, 300.0f, 15.0f, out.unit());
        EXPECT_EQ(r.status, -12);
        EXPECT_EQ(catline_counters().passes, 0);
        EXPECT_EQ(out.text(), "");
    }
}

// Its 40-point characteristic: the slack end's points fail within the band
// above, and each failure raises the lowest tension by 5 %, ten times from
// 175.5 kN; the table then starts at 175.5 kN x 1.05^10, the line's first
// tension with one touchdown, at MoorPy's distance for it (993.563 m).
TEST(GroundedLines, BuoyedCharacteristicStartsAboveTheDoubleTouchdown) {
    build_buoyed_line();
    std::vector<float> xl(40), ten(40), tx(40), ty(40), tz(40), susp(40), tena(40), extra(40);
    int units[11] = {5, -1, 10, 20, 0, 14, 15, 16, 17, 72, -1};
    int status = 0;
    LICHA1(1, 0.0f, LineCurrent{}, 0.0f, xl.data(), ten.data(), tx.data(), ty.data(), tz.data(), susp.data(),
           tena.data(), extra.data(), 0, units, status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(ten[0], 175500.0 * std::pow(1.05, 10), 1.0);
    EXPECT_NEAR(xl[0], 993.563, 0.01);
    EXPECT_NEAR(tx[0], 125956.333, 1e-4 * 125956.333);
    for (int j = 1; j < 40; ++j) EXPECT_GT(xl[j], xl[j - 1]) << j;
}

// The bottom of a line hanging nearly slack: an element leaving the
// vertical by a few newtons of horizontal force, its weight all of the
// vertical force, so that the line turns through 90 degrees within
// centimetres at its lower end.  T1 - V1 (a millionth of a newton here)
// decides the horizontal span; formed as a plain difference in single
// precision it kept no digit, and the span came out centimetres off, which
// moved the distance of the whole line by as much.  Against the double
// precision closed form of the elastic catenary.
TEST(GroundedLines, NearlyVerticalElementDownToItsLowestPointKeepsItsSpan) {
    for (float H : {0.05f, 0.5f, 5.0f, 50.0f}) {
        SCOPED_TRACE(testing::Message() << "H " << H);
        const float V1 = 17035.0f, W = 698.094f, S = 24.4027f, EA = 384.243e6f;
        float t1 = 0, t2 = 0, h2 = 0, v2 = 0, dx = 0, dz = 0, slen = 0;
        MLOCAB(t1, H, V1, W, S, EA, t2, h2, v2, dx, dz, slen);
        // MLOCAB's end-1 force is minus the tension along the direction of
        // travel.
        const auto t = catenary_truth::along(-double(H), -double(V1), W, EA, S);
        EXPECT_NEAR(dx, t.x, 1e-3 * std::fabs(t.x));
        EXPECT_NEAR(dz, t.z, 1e-5 * S);
        EXPECT_NEAR(slen, t.stretched, 1e-5 * S);
    }
}

// The closed form of the first guess for these lines, with the tension
// given from its own first estimate (no neighbouring point): the vertical
// force against MoorPy's to 0.01 %; and the slopes and the dip it hands
// out with a solution are those of the line at that solution.
TEST(GroundedLines, ClosedFormFromItsOwnStartHandsOutItsSlopesAtTheSolution) {
    auto same_as_at_solution = [](const CatenaryLine& u, double H, double V, const double* J) {
        double Jc[4];
        catenary_jacobian(u, H, V, Jc);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(J[i], Jc[i]) << i;
    };
    for (const MoorpyCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const CatenaryLine u{.L = c.length, .w = c.weight, .EA = c.ea, .seabed = true, .slope = c.slope_deg * std::numbers::pi / 180.0};
        const double h = c.anchor_depth - fairlead_depth(c);
        double H = 0.0, V = 0.0, J[4] = {}, dip = 0.0;
        ASSERT_TRUE(catenary_forces_for_tension(u, std::hypot(c.HF, c.VF), h, H, V, 0.0, J, &dip));
        EXPECT_NEAR(V, c.VF, 1e-4 * c.VF);
        same_as_at_solution(u, H, V, J);
        EXPECT_EQ(dip, catenary_dip(u, H, V));
        if (c.HF > 1e-3 * c.VF) {
            ASSERT_TRUE(catenary_forces_for_span(u, c.X, h, H, V, J));
            EXPECT_NEAR(H, c.HF, 1e-4 * c.HF);
            same_as_at_solution(u, H, V, J);
        }
    }
}

}  // namespace
}  // namespace catline_test::grounded_lines_tests
