// ctest-labels: projections
// The vertical and horizontal projection plots: the projections against
// hand calculation, the label rule, the default contour and ranges, the
// dialogue (line mode, aborts included) and the drawing stream through the
// recording driver, with known node tables in place of the line statics.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "app/shared_blocks.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "menus/sysread_menu.hpp"
#include "model/mooring_system.hpp"
#include "model/thruster_system.hpp"
#include "platform/fio/fio.hpp"
#include "presentation/plot_frame_support.hpp"
#include "presentation/projection_plots.hpp"
#include "services/io_units.hpp"

namespace {

using namespace talvex;
using kvgl::testing::RecordingDriver;

constexpr float DEG = 3.1415927f / 180.0f;
constexpr float PS_WIDTH = 791.0f / 555.0f;

// ---- projections against hand calculation ------------------------------------

class Projections : public plot_frame_test::CleanLineMode {
protected:
    void SetUp() override {
        CleanLineMode::SetUp();
        begin("");
    }
};

TEST_F(Projections, VerticalProjectionOfALineByRotz) {
    // Three nodes 0, 100 and 250 m from the fairlead (10, 20) along beta =
    // a + yaw = 30 degrees: global points by hand.
    const std::vector<float> nodes{0, 0, 14, 100, 0, 100, 250, 0, 200};
    const std::array<float, 2> f{10, 20};
    const float c = std::cos(30 * DEG), s = std::sin(30 * DEG);
    const float x1[3] = {10, 10 + 100 * c, 10 + 250 * c}, x2[3] = {20, 20 + 100 * s, 20 + 250 * s};
    struct Case {
        float rotz_deg;
        int which;  // 1 abscissa X1, 2 X2, -2 minus X2
    };
    for (const Case cs : {Case{0, 1}, Case{90, 2}, Case{-90, -2}}) {
        // The same beta from a = 30, yaw 0 and from a = 15, yaw 15.
        for (const auto& [a, yaw] : {std::pair{30.0f, 0.0f}, std::pair{15.0f, 15.0f}}) {
            const std::array<float, 6> pos{0, 0, 0, 0, 0, yaw * DEG};
            std::vector<float> ab(3), de(3);
            int st = 9;
            TRVPRO(nodes, 3, ab, de, f, a * DEG, pos, cs.rotz_deg * DEG, 6, st);
            EXPECT_EQ(st, 0);
            for (int i = 0; i < 3; ++i) {
                const float want = cs.which == 1 ? x1[i] : cs.which == 2 ? x2[i] : -x2[i];
                EXPECT_NEAR(ab[std::size_t(i)], want, 1e-3) << cs.rotz_deg << " node " << i;
                EXPECT_FLOAT_EQ(de[std::size_t(i)], nodes[std::size_t(3 * i + 2)]);
            }
        }
    }
}

TEST_F(Projections, LocalCurvesFollowTheVesselGlobalOnesDoNot) {
    // Vessel at (100, 50, 2) headed east (yaw 90): the vessel's x axis
    // points east, so the local point (10, 0, 5) lies at (100, 60, 7).
    const std::array<float, 6> pos{100, 50, 2, 0, 0, 90 * DEG};
    const std::vector<float> pts{10, 0, 5};
    for (const auto& [kind, rotz, want_ab, want_de] :
         {std::tuple{1, 0.0f, 100.0f, 7.0f}, std::tuple{1, 90.0f, 60.0f, 7.0f}, std::tuple{0, 0.0f, 10.0f, 5.0f},
          std::tuple{0, 90.0f, 0.0f, 5.0f}}) {
        std::vector<float> ab(1), de(1);
        int st = 9;
        TRVPCU(pts, 1, ab, de, kind, pos, rotz * DEG, 6, st);
        EXPECT_EQ(st, 0);
        EXPECT_NEAR(ab[0], want_ab, 1e-4) << kind << " " << rotz;
        EXPECT_NEAR(de[0], want_de, 1e-4);
    }
    // A pitched vessel tilts a local point; the turned point keeps its
    // distance from the vessel origin.
    const std::array<float, 6> pitched{0, 0, 0, 0, 10 * DEG, 0};
    const std::array<float, 3> g = VESSEL_POINT_TO_GLOBAL(std::array<float, 3>{10, 0, 0}, pitched);
    EXPECT_NEAR(std::hypot(g[0], g[2]), 10.0f, 1e-4);
    EXPECT_NEAR(std::fabs(g[2]), 10 * std::sin(10 * DEG), 1e-4);

    // Horizontal plane: the same local point, heading alone.
    std::vector<float> north(1), east(1);
    int st = 9;
    TRHPCU(pts, 1, north, east, 1, 100, 50, 90 * DEG, 6, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(north[0], 100.0f, 1e-4);
    EXPECT_NEAR(east[0], 60.0f, 1e-4);
    TRHPCU(pts, 1, north, east, 0, 100, 50, 90 * DEG, 6, st);
    EXPECT_FLOAT_EQ(north[0], 10.0f);
    EXPECT_FLOAT_EQ(east[0], 0.0f);
}

TEST_F(Projections, LineToHorizontalPlane) {
    // alfa 90 degrees, zero heading: the line runs east from its fairlead;
    // the transverse offset q turns with it (to the north-west side).
    const std::vector<float> nodes{0, 0, 14, 100, 5, 200};
    std::vector<float> north(2), east(2);
    int st = 9;
    LINE_TO_HORIZONTAL_PLANE(nodes, 2, north, east, 10, 3, 90 * DEG, 0, 0, 0, 6, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(north[0], 10, 1e-4);
    EXPECT_NEAR(east[0], 3, 1e-4);
    EXPECT_NEAR(north[1], 10 - 5, 1e-4);
    EXPECT_NEAR(east[1], 3 + 100, 1e-4);
    // Heading 90 at (1000, 2000): vessel x is east, vessel y is south.
    LINE_TO_HORIZONTAL_PLANE(nodes, 2, north, east, 10, 3, 0, 1000, 2000, 90 * DEG, 6, st);
    EXPECT_NEAR(north[1], 1000 - 3 - 5, 1e-3);
    EXPECT_NEAR(east[1], 2000 + 10 + 100, 1e-3);
}

TEST_F(Projections, EmptyTablesAreRefusedWithTheirNotices) {
    std::vector<float> none;
    std::vector<float> v{1, 2};
    const std::array<float, 6> pos{};
    const std::array<float, 2> f{};
    int st = 0;
    TRVPRO(none, 0, none, none, f, 0, pos, 0, 6, st);
    EXPECT_EQ(st, -1);
    st = 0;
    TRVPCU(none, 0, none, none, 1, pos, 0, 6, st);
    EXPECT_EQ(st, -1);
    st = 0;
    TRHPCU(none, 0, none, none, 1, 0, 0, 0, 6, st);
    EXPECT_EQ(st, -1);
    st = 0;
    CRMUL(v, 0, -1.0f, 6, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(v, (std::vector<float>{1, 2}));
    st = 0;
    CRMUL(v, 2, -1.0f, 6, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(v, (std::vector<float>{-1, -2}));

    const std::string l = lis();
    EXPECT_NE(l.find("NUMBER OF POINTS, NPL MUST BE GREATER THAN ZERONPL ="), std::string::npos);
    EXPECT_NE(l.find("TRVPRO"), std::string::npos);
    EXPECT_NE(l.find("TRVPCU"), std::string::npos);
    EXPECT_TRUE(lis_has("     *** ERROR IN ROUTINE TRHPCU ***"));
    EXPECT_TRUE(lis_has("     NPL =   0"));
    EXPECT_TRUE(lis_has("     *** ERROR IN ROUTINE CRMUL ***"));
    EXPECT_TRUE(lis_has("     NUMBER OF POINT MUST BE GREATER THAN ZERO, NP =      0"));

    float lo = 1e10f, hi = -1e10f;
    MINMAX(v, 0, lo, hi);
    EXPECT_EQ(lo, 1e10f);
    MINMAX(v, 2, lo, hi);
    EXPECT_EQ(lo, -2.0f);
    EXPECT_EQ(hi, -1.0f);
}

// ---- the label rule ----------------------------------------------------------------

TEST(ProjectionLabels, XlocatCases) {
    struct Case {
        const char* what;
        std::vector<float> x, y;
        float xmin, xmax;
        bool found;
        float xlab;
    };
    const Case cases[] = {
        {"downward crossing, by hand", {0, 10}, {-10, -30}, -100, 100, true, 5},
        {"upward crossing", {0, 10}, {-30, -10}, -100, 100, true, 5},
        {"first of two crossings", {0, 10, 20, 30}, {-10, -30, -10, -30}, -100, 100, true, 5},
        {"start at the level searches downward", {0, 4, 10}, {-20, -20, -40}, -100, 100, true, 4},
        {"no crossing", {0, 10}, {-10, -15}, -100, 100, false, 0},
        {"crossing left of XPMIN", {0, 10}, {-10, -30}, 6, 100, false, 0},
        {"crossing right of XPMAX", {0, 10}, {-10, -30}, -100, 4, false, 0},
        {"one point", {0}, {-20}, -100, 100, false, 0},
    };
    for (const Case& c : cases) {
        float xlab = 0;
        bool found = !c.found;
        int st = 0;
        XLOCAT(c.xmin, c.xmax, c.x, c.y, static_cast<int>(c.x.size()), -20, xlab, found, -1, st);
        EXPECT_EQ(found, c.found) << c.what;
        if (c.found) {
            EXPECT_NEAR(xlab, c.xlab, 1e-5) << c.what;
        }
    }
}

// ---- default ranges of the horizontal plot ------------------------------------------

TEST(ProjectionRanges, HorizontalDefaults) {
    struct Case {
        const char* what;
        std::array<float, 4> in, out;  // north min, max, east min, max
    };
    const Case cases[] = {
        {"east stretched to the north extent, then widened", {0, 100, 0, 50}, {0, 105, -26.25f, 78.75f}},
        {"north stretched", {0, 50, 0, 100}, {-26.25f, 78.75f, 0, 105}},
        {"a range away from zero keeps its data", {100, 200, 0, 50}, {95, 210, -26.25f, 78.75f}},
        {"negative limits widen outward", {-200, -100, -50, 0}, {-210, -95, -78.75f, 26.25f}},
        {"a single line due north", {10, 500, 0, 0}, {9.5f, 525, -257.25f, 257.25f}},
        {"a single point", {3, 3, 4, 4}, {1.9f, 4.2f, 2.85f, 5.25f}},
    };
    for (const Case& c : cases) {
        auto r = c.in;
        projection_default_ranges(r[0], r[1], r[2], r[3]);
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(std::isfinite(r[std::size_t(k)])) << c.what;
            EXPECT_NEAR(r[std::size_t(k)], c.out[std::size_t(k)], 1e-3) << c.what << " limit " << k;
        }
        // The data stay inside.
        EXPECT_LE(r[0], c.in[0]);
        EXPECT_GE(r[1], c.in[1]);
        EXPECT_LE(r[2], c.in[2]);
        EXPECT_GE(r[3], c.in[3]);
    }
}

}  // namespace
