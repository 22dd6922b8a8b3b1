// ctest-labels: projections
// The vertical and horizontal projection plots: the projections against
// hand calculation, the label rule, the default contour and ranges, the
// dialogue (line mode, aborts included) and the drawing stream through the
// recording driver, with known node tables in place of the line statics.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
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
#include "statics/inimoor.hpp"
#include "graphics/drivers/ps_driver.hpp"
#include "dialogue/dlg_switches.hpp"

namespace projection_plots_tests {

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
                const float want = cs.which == 1 ? x1[i] : cs.which == 2 ? x2[i]
                                                                         : -x2[i];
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

// ---- whole commands through the recording driver ---------------------------------

// The three-line catenary fixture: anchors at radius 837.6 m, azimuths 60,
// 180 and 300 degrees, 200 m deep; fairleads 14 m deep at radius 40.868 m.
std::string fixture() {
    std::ifstream in(std::string(TALVEX_SOURCE_DIR "/tests/presentation") + "/fixtures/three_line_catenary.tvq");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
constexpr float AZIMUTH[3] = {60, 180, 300};
std::array<float, 2> anchor_ne(int k) {
    return {837.6f * std::cos(AZIMUTH[k] * DEG), 837.6f * std::sin(AZIMUTH[k] * DEG)};
}
std::array<float, 2> fairlead_ne(int k) {
    return {40.868f * std::cos(AZIMUTH[k] * DEG), 40.868f * std::sin(AZIMUTH[k] * DEG)};
}

// A picture of the listing: its polylines (NDC) and texts with the point
// they start at.
struct Polyline {
    std::vector<std::array<float, 2>> p;
};
struct Text {
    std::string text;
    std::array<float, 2> at;
};
struct Picture {
    std::vector<Polyline> lines;
    std::vector<Text> texts;
    std::vector<std::string> instructions;
};

// Picture n of a listing (the last one of that number).
Picture picture(const std::vector<std::string>& listing, int n) {
    Picture pic;
    const std::string begin = "INSTR 10 pic " + std::to_string(n);
    std::size_t first = listing.size();
    for (std::size_t i = 0; i < listing.size(); ++i)
        if (listing[i] == begin) first = i;
    std::array<float, 2> current{};
    for (std::size_t i = first + 1; i < listing.size() && listing[i] != "INSTR 10/0"; ++i) {
        const std::string& l = listing[i];
        pic.instructions.push_back(l);
        const bool move = l.starts_with("INSTR 5/1:"), draw = l.starts_with("INSTR 5/3:");
        if (move || draw) {
            std::istringstream in(l.substr(l.find(':') + 1));
            in >> current[0] >> current[1];
            if (move || pic.lines.empty()) pic.lines.emplace_back();
            pic.lines.back().p.push_back(current);
        } else if (l.starts_with("INSTR 7/")) {
            const auto a = l.find('"'), b = l.rfind('"');
            pic.texts.push_back({l.substr(a + 1, b - a - 1), current});
        }
    }
    return pic;
}

// Axis coordinates of an NDC point: the frame (the picture's first
// polyline: (0,H), (0,0), (W,0), (W,H)) gives the box; the page spans 0.1 to
// 0.9 of it; u and v run over the abscissa and the ordinate ranges.
struct AxisMap {
    std::array<float, 2> o{}, ex{}, ey{};
    float x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    AxisMap(const Picture& pic, float xa, float xb, float ya, float yb) : x0(xa), x1(xb), y0(ya), y1(yb) {
        const auto& f = pic.lines.at(0).p;
        o = f.at(1);
        ex = {f.at(2)[0] - o[0], f.at(2)[1] - o[1]};
        ey = {f.at(0)[0] - o[0], f.at(0)[1] - o[1]};
    }
    // Frame coordinates (0..1 across the box) of an NDC point.
    std::array<double, 2> frame(const std::array<float, 2>& q) const {
        const double qx = q[0] - o[0], qy = q[1] - o[1];
        const double det = double(ex[0]) * ey[1] - double(ex[1]) * ey[0];
        return {(qx * ey[1] - qy * ey[0]) / det, (ex[0] * qy - ex[1] * qx) / det};
    }
    std::array<float, 2> data(const std::array<float, 2>& q) const {
        const auto [a, b] = frame(q);
        return {float(x0 + (a - 0.1) / 0.8 * (x1 - x0)), float(y0 + (b - 0.1) / 0.8 * (y1 - y0))};
    }
    // Whether a number of two characters (a blank and one digit) stands at
    // the data point: the digit's strokes fill the second character cell
    // (characters W/80 by H/40 of the frame).
    bool digit_at(const Picture& pic, const std::array<float, 2>& d) const {
        const double lx = 0.1 + 0.8 * (d[0] - x0) / (x1 - x0), ly = 0.1 + 0.8 * (d[1] - y0) / (y1 - y0);
        const double cw = 1.0 / 80, ch = 1.0 / 40, tol = 0.002;
        for (const Polyline& l : pic.lines) {
            if (l.p.size() < 2) continue;
            bool in = true;
            for (const auto& q : l.p) {
                const auto f = frame(q);
                in = in && f[0] >= lx + cw - tol && f[0] <= lx + 2 * cw + tol && f[1] >= ly - tol &&
                     f[1] <= ly + ch + tol;
            }
            if (in) return true;
        }
        return false;
    }
};

bool near(const std::array<float, 2>& a, const std::array<float, 2>& b, float tol) {
    return std::hypot(a[0] - b[0], a[1] - b[1]) <= tol;
}

class ProjectionRun : public plot_frame_test::CleanLineMode {
protected:
    RecordingDriver rec;
    std::array<float, 6> position{};
    int status = 0;

    void TearDown() override {
        const int fd = kvgl::device_interface().device_options.integers[0];
        if (fd > 2) ::close(fd);
        CleanLineMode::TearDown();
    }
    // The script, the recording driver in place of the PostScript device;
    // batch 1 makes the end of the script an abort.  A system text is read
    // and initialised first.
    void begin_run(const std::string& script, const std::string& system) {
        const bool read_fixture = !system.empty();
        if (read_fixture) dir.write("moor.tvq", system);
        begin(std::string(read_fixture ? "7\nmoor.tvq\n0\n" : "") + script, 1);
        dlg_switches()[SW_IWAIT] = 0;
        rec.open_answer = {0, kvgl::CAP_TRANSFORMED_TEXT, 1};
        rec.capability_reals = {PS_WIDTH, 1.0f};
        rec.install(kvgl::ps::POSTSCRIPT_DEVICE_INDEX);
        if (read_fixture) {
            int st = 0;
            REASYS(io_units().unit_vector(), position, st);
            ASSERT_GE(st, 0);
            st = 0;
            INIMOOR(st, position, 0);
            ASSERT_GE(st, 0);
        }
    }
    // Straight lines from the anchor (node 1) to the fairlead in place of
    // the line statics.
    void straight_lines() {
        projection_services().LINE_CONFIGURATION =
            [](int line, int, float ZANC, float ZFAIR, int, int, const float*, const float*, const float*,
               float* COORD, float*, float*, float*, float& X, float&, float&, float&, float&, float&, float&,
               float&, int, float&, int&, int, int& st) {
                MOORING_SYSTEM& m = mooring_system();
                const int N = m.nelsum(m.lichar(line)) + 1;
                for (int i = 0; i < N; ++i) {
                    const float t = float(i) / float(N - 1);
                    COORD[3 * i] = X * (1 - t);
                    COORD[3 * i + 1] = 0;
                    COORD[3 * i + 2] = ZANC + (ZFAIR - ZANC) * t;
                }
                st = 0;
            };
    }
    // Three segments of 40, 40 and 10 elements in place of the one of 40.
    static std::string three_segments(std::string text) {
        const std::string one =
            " ' iseg    ieltyp  nel   ibuoy  sleng     nea   brkstr   istrain\n"
            "      1      0     40      0   835.50      1     6000.0     2\n";
        const std::string three =
            " ' iseg    ieltyp  nel   ibuoy  sleng     nea   brkstr   istrain\n"
            "      1      0     40      0   400.00      1     6000.0     2\n"
            "      2      0     40      0   335.50      1     6000.0     2\n"
            "      3      0     10      0   100.00      1     6000.0     2\n";
        text.replace(text.find(one), one.size(), three);
        const std::string seg = text.substr(text.find("   1  0.0766"));
        const std::string row = seg.substr(0, seg.find('\n') + 1);
        std::string rows = row;
        for (char c : {'2', '3'}) {
            std::string r = row;
            r[3] = c;
            rows += r;
        }
        text.replace(text.find(row), row.size(), rows);
        text.replace(text.find("      1      1      0\n"), 21, "      3      1      0\n");
        return text;
    }
    // One global curve of five points: north -500, east -400..400,
    // depth 20..180.
    static void one_curve() {
        CURVE_SETS& cs = curve_sets();
        cs.set_table(1, 1) = 5;
        cs.set_table(1, 2) = 0;
        cs.set_table(1, 3) = 1;
        cs.set_table(1, 4) = 1;
        for (int i = 1; i <= 5; ++i) {
            cs.points(1, i) = -500;
            cs.points(2, i) = -400 + 200.0f * float(i - 1);
            cs.points(3, i) = 20 + 40.0f * float(i - 1);
        }
        mooring_sizes()(MS_NCURVESETS) = 1;
    }
    Picture drawing() { return picture(rec.lines(), 2); }
};

TEST_F(ProjectionRun, FixtureLinesStartAtTheirAnchorsInPlan) {
    // All lines, default contour, explicit ranges, a file plot only.
    begin_run("A\n2\n-1000 600 -800 800\nN\nY\n190\nN\n", fixture());
    HORMOO(position, status);
    EXPECT_GE(status, 0) << lis();
    const Picture pic = drawing();
    ASSERT_FALSE(pic.lines.empty());
    const AxisMap map(pic, -800, 800, -1000, 600);  // east across, north up
    int found = 0;
    for (int k = 0; k < 3; ++k) {
        const auto a = anchor_ne(k);
        for (const Polyline& l : pic.lines) {
            if (l.p.size() != 41) continue;
            const auto first = map.data(l.p.front());  // (east, north)
            if (near(first, {a[1], a[0]}, 0.1f)) {
                ++found;
                // ... and ends at its fairlead.
                const auto f = fairlead_ne(k);
                EXPECT_TRUE(near(map.data(l.p.back()), {f[1], f[0]}, 0.1f)) << k;
            }
        }
    }
    EXPECT_EQ(found, 3);
    // The default contour joins the fairleads by alfa and closes.
    bool contour = false;
    for (const Polyline& l : pic.lines) {
        if (l.p.size() != 4) continue;
        std::vector<std::array<float, 2>> d;
        for (const auto& q : l.p) d.push_back(map.data(q));
        if (!near(d[0], d[3], 0.01f)) continue;
        bool all = true;
        for (int k = 0; k < 3; ++k) {
            const auto f = fairlead_ne(k);
            all = all && near(d[std::size_t(k)], {f[1], f[0]}, 0.1f);
        }
        contour = contour || all;
    }
    EXPECT_TRUE(contour);
    EXPECT_EQ(count_containing("not available yet"), 0);
}

TEST_F(ProjectionRun, HorizontalStreamPolylinesMarkersAndNumbers) {
    begin_run("A\nA\n2\n-1000 600 -800 800\nN\nY\n190\nN\n", three_segments(fixture()));
    ASSERT_EQ(mooring_system().nelsum(1), 90);
    one_curve();
    straight_lines();
    HORMOO(position, status);
    EXPECT_GE(status, 0) << lis();

    const Picture pic = drawing();
    const AxisMap map(pic, -800, 800, -1000, 600);
    const float span = 1600;
    // Long polylines inside the ranges and off their edges: 3 lines, the
    // curve and the contour.
    int polylines = 0;
    std::vector<std::array<float, 2>> marks;
    for (const Polyline& l : pic.lines) {
        if (l.p.size() < 2) continue;
        float lo0 = 1e9f, hi0 = -1e9f, lo1 = 1e9f, hi1 = -1e9f;
        bool inside = true, interior = false;
        for (const auto& q : l.p) {
            const auto d = map.data(q);
            lo0 = std::min(lo0, d[0]);
            hi0 = std::max(hi0, d[0]);
            lo1 = std::min(lo1, d[1]);
            hi1 = std::max(hi1, d[1]);
            inside = inside && d[0] >= -800.5f && d[0] <= 800.5f && d[1] >= -1000.5f && d[1] <= 600.5f;
            interior = interior || (d[0] > -799 && d[0] < 799 && d[1] > -999 && d[1] < 599);
        }
        if (!inside || !interior) continue;
        const float extent = std::max(hi0 - lo0, hi1 - lo1);
        if (extent > 0.02f * span)
            ++polylines;
        else
            marks.push_back({(lo0 + hi0) / 2, (lo1 + hi1) / 2});
    }
    EXPECT_EQ(polylines, 3 + 1 + 1);
    // Markers of type 7 at nodes 1, 41, 81 and 91 of each line: clusters of
    // small strokes at those points, nothing else.
    std::vector<std::array<float, 2>> want;
    for (int k = 0; k < 3; ++k) {
        const auto a = anchor_ne(k), f = fairlead_ne(k);
        for (int node : {1, 41, 81, 91}) {
            const float t = float(node - 1) / 90.0f;
            want.push_back({a[1] + (f[1] - a[1]) * t, a[0] + (f[0] - a[0]) * t});
        }
    }
    // The numbers' digits stand in the second character cell (25 m by 50 m
    // here) after the label point.
    std::vector<std::array<float, 2>> digits{{0 + 37.5f, -500 + 25}};
    for (int k = 0; k < 3; ++k) digits.push_back({fairlead_ne(k)[1] + 37.5f, fairlead_ne(k)[0] + 25});
    for (const auto& m : marks) {
        bool known = false;
        for (const auto& w : want) known = known || near(m, w, 0.02f * span);
        for (const auto& w : digits) known = known || near(m, w, 0.02f * span);
        EXPECT_TRUE(known) << "stroke at " << m[0] << " " << m[1];
    }
    for (const auto& w : want) {
        bool seen = false;
        for (const auto& m : marks) seen = seen || near(m, w, 0.02f * span);
        EXPECT_TRUE(seen) << "no marker at " << w[0] << " " << w[1];
    }
    // Line numbers at the fairleads, the curve's number at its middle point
    // (north -500, east 0).
    for (int k = 0; k < 3; ++k) {
        const auto f = fairlead_ne(k);
        EXPECT_TRUE(map.digit_at(pic, {f[1], f[0]})) << "line " << k + 1;
    }
    EXPECT_TRUE(map.digit_at(pic, {0, -500}));
    EXPECT_FALSE(map.digit_at(pic, {-200, -500}));  // not at the curve's other points
    // The caption shows the heading between its texts.
    EXPECT_NE(plot_caption().text.find("    Heading of vessel =    0.00   deg. rel. North *."), std::string::npos);
}

TEST_F(ProjectionRun, VerticalStreamLinesLabelsMarkersAndSeaSurface) {
    // Lines, curve 1 then end, ROTZ 0, no contour, ranges, file plot.
    begin_run("A\n1\nE\n0\n0\n-1000 600 -50 250\nN\nY\n190\nN\n", three_segments(fixture()));
    one_curve();
    straight_lines();
    VRTMOO(position, status);
    EXPECT_GE(status, 0) << lis();
    EXPECT_TRUE(lis_has(" The following curves will be plotted:"));
    EXPECT_TRUE(lis_has("    1"));

    const Picture pic = drawing();
    const AxisMap map(pic, -1000, 600, -250, 50);  // abscissa, ordinate = -depth
    int lines = 0, sea = 0;
    for (const Polyline& l : pic.lines) {
        if (l.p.size() == 91) {
            ++lines;
            // Node 1 at the anchor: abscissa X1 of the anchor, 200 m deep.
            bool at_anchor = false;
            for (int k = 0; k < 3; ++k)
                at_anchor = at_anchor || near(map.data(l.p.front()), {anchor_ne(k)[0], -200}, 0.1f);
            EXPECT_TRUE(at_anchor);
        }
        if (l.p.size() == 2 && near(map.data(l.p[0]), {-1000, 0}, 0.1f) && near(map.data(l.p[1]), {600, 0}, 0.1f))
            ++sea;
    }
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(sea, 1);
    // Labels at the level 0.75 (ymin + ymax) = -150 where each straight
    // line crosses it; the curve (north -500) crosses it at -500.
    const float ylab = -150;
    for (int k = 0; k < 3; ++k) {
        const float a = anchor_ne(k)[0], f = fairlead_ne(k)[0];
        const float x = a + (f - a) * (200 - 150) / (200 - 14);
        EXPECT_TRUE(map.digit_at(pic, {x, ylab})) << "line " << k + 1;
    }
    EXPECT_TRUE(map.digit_at(pic, {-500, ylab}));
    EXPECT_NE(plot_caption().text.find("    Orientation of projection plane:    0.0 degrees (from north)*."),
              std::string::npos);
}

TEST_F(ProjectionRun, VerticalContourAlonePointsAndDefaults) {
    // No lines, no curves; vessel at X2 = 100, X3 = 2; ROTZ 90; contour
    // points (0, 5) and (0, 15): abscissa 100, ordinates -7 and -17.  The
    // equal abscissa limits are widened, so the defaults are accepted; the
    // default depth range reaches up to the surface.
    begin_run("90\n2\n0 5\n0 15\n\n\n\n\n\nN\nY\n190\nN\n", "");
    position = {0, 100, 2, 0, 0, 0};
    VRTMOO(position, status);
    EXPECT_GE(status, 0) << lis();
    EXPECT_TRUE(lis_has(" No lines to be plotted"));
    EXPECT_EQ(count_containing("XPROJ,ZPROJ for point number = 2"), 1);
    EXPECT_EQ(count_containing("*** ERROR INPUT ***"), 0);
    const Picture pic = drawing();
    const AxisMap map(pic, 99, 101, -17, 0);
    bool contour = false;
    for (const Polyline& l : pic.lines)
        contour = contour || (l.p.size() == 2 && near(map.data(l.p[0]), {100, -7}, 0.01f) &&
                              near(map.data(l.p[1]), {100, -17}, 0.01f));
    EXPECT_TRUE(contour);
    EXPECT_NE(plot_caption().text.find("plane:   90.0 degrees"), std::string::npos);
}

TEST_F(ProjectionRun, NothingChosenWarnsAndDrawsNothing) {
    begin_run("0\n0\n", "");
    VRTMOO(position, status);
    const auto v = lis_lines();
    const int at = find_line("            ** WARNING **");
    ASSERT_GE(at, 1);
    EXPECT_EQ(v[std::size_t(at - 1)], "");
    EXPECT_EQ(v[std::size_t(at + 1)], "       No drawing specified");
    EXPECT_TRUE(lis_has(" No curves will be plotted"));
    EXPECT_TRUE(rec.lines().empty());
}

TEST_F(ProjectionRun, AbortedAnswersEndTheCommand) {
    // Each script ends at a different question; batch mode makes the end
    // an abort.  The command returns (no question asked in a loop), with a
    // negative status, and draws nothing.
    struct Case {
        const char* what;
        bool horizontal;
        const char* script;
    };
    const Case cases[] = {
        {"line choice", false, ""},
        {"curve number", false, "A\n"},
        {"ROTZ", false, "A\nE\n"},
        {"contour count", false, "A\nE\n0\n"},
        {"contour point", false, "A\nE\n0\n2\n1 1\n"},
        {"ranges", false, "A\nE\n0\n0\n"},
        {"bad ranges then the end", false, "A\nE\n0\n0\n5 1 0 1\n"},
        {"vessel menu", true, "A\nE\n"},
        {"direct contour count, then the menu", true, "A\nE\n3\n"},
        {"horizontal ranges", true, "A\nE\n1\n"},
        {"plot questions", true, "A\nE\n1\n\n\n\n\n\n"},
    };
    for (const Case& c : cases) {
        reset_run_state();
        rec.clear();
        begin_run(c.script, fixture());
        one_curve();
        straight_lines();
        status = 0;
        if (c.horizontal)
            HORMOO(position, status);
        else
            VRTMOO(position, status);
        EXPECT_LT(status, 0) << c.what;
        EXPECT_EQ(picture(rec.lines(), 2).lines.size(), 0u) << c.what;
        fio::reset();
    }
}

TEST_F(ProjectionRun, DefaultContourOrderAndHeading) {
    struct Case {
        const char* what;
        std::array<float, 3> alfa_deg;
        std::array<int, 3> order;
        float yaw_deg;
    };
    const Case cases[] = {
        {"ascending alfa", {45, 135, 315}, {1, 2, 3}, 0},
        {"-45 counts as 315", {-45, 135, 45}, {3, 2, 1}, 0},
        {"equal alfa keep the list order", {100, 50, 100}, {2, 1, 3}, 0},
        {"heading 90 turns the contour about the vessel", {45, 135, 315}, {1, 2, 3}, 90},
    };
    for (const Case& c : cases) {
        reset_run_state();
        rec.clear();
        // No line chosen, the default contour, ranges +-100 m, a file plot.
        begin_run("E\n2\n-100 100 -100 100\nN\nY\n190\nN\n", fixture());
        MOORING_SYSTEM& m = mooring_system();
        for (int l = 1; l <= 3; ++l) m.alfa(l) = c.alfa_deg[std::size_t(l - 1)] * DEG;
        position = {10, 20, 0, 0, 0, c.yaw_deg * DEG};
        status = 0;
        HORMOO(position, status);
        EXPECT_GE(status, 0) << c.what;
        const Picture pic = drawing();
        const AxisMap map(pic, -100, 100, -100, 100);
        std::vector<std::array<float, 2>> want;  // (east, north)
        const float cy = std::cos(c.yaw_deg * DEG), sy = std::sin(c.yaw_deg * DEG);
        for (int j : c.order) {
            const auto f = fairlead_ne(j - 1);
            want.push_back({20 + f[0] * sy + f[1] * cy, 10 + f[0] * cy - f[1] * sy});
        }
        want.push_back(want.front());
        bool seen = false;
        for (const Polyline& l : pic.lines) {
            if (l.p.size() != 4) continue;
            bool all = true;
            for (std::size_t i = 0; i < 4; ++i) all = all && near(map.data(l.p[i]), want[i], 0.01f);
            seen = seen || all;
        }
        EXPECT_TRUE(seen) << c.what;
        const std::string heading = c.yaw_deg == 0 ? "   0.00" : "  90.00";
        EXPECT_NE(plot_caption().text.find("    Heading of vessel = " + heading + "   deg. rel. North *."),
                  std::string::npos)
            << c.what;
        fio::reset();
    }
}

}  // namespace

}  // namespace projection_plots_tests
