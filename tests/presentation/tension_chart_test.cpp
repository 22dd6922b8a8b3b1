// ctest-labels: result_plots
// The tension printout and the column chart of line tensions, the
// rectangle hatching, the arrow and the range widening.  Truth: hand
// calculation of the printed values and of the chart's geometry, the
// closed form of the hatch line count and of the arrow's points.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/kvgl_plot.hpp"
#include "model/mooring_system.hpp"
#include "presentation/result_plots.hpp"
#include "presentation/result_plots_support.hpp"
#include "support/e2e.hpp"
#include "utility/text_words.hpp"

namespace tension_chart_tests {

namespace {

using namespace talvex;
using result_plots_test::Recorded;

// ---- range widening -------------------------------------------------------------

TEST(PreNiclab, WidensOnlyEmptyRanges) {
    struct Case {
        float lo, hi, want_lo, want_hi;
    };
    // Only equal limits are widened: 0 becomes 0..1, any other value v becomes v minus and plus 1%
    // of its magnitude (-5 to -5.05..-4.95, 2 to 1.98..2.02); a reversed pair such as 5, 3 is left
    // as it is.
    const Case cases[] = {{0, 0, 0, 1}, {-5, -5, -5.05f, -4.95f}, {3, 5, 3, 5}, {2, 2, 1.98f, 2.02f}, {5, 3, 5, 3}};
    for (const Case& c : cases) {
        float lo = c.lo, hi = c.hi;
        pre_niclab(lo, hi);
        EXPECT_FLOAT_EQ(lo, c.want_lo) << c.lo << " " << c.hi;
        EXPECT_FLOAT_EQ(hi, c.want_hi) << c.lo << " " << c.hi;
    }
}

// ---- arrow and hatching through the recorded stream ------------------------------

class Drawing : public Recorded {};

TEST_F(Drawing, ArrowPointsInAxisUnits) {
    open_bare();
    kvgl::BGNPIC(1);
    // Page = NDC square; axis -2..2 on both: page = (v + 2) / 4.
    kvgl::DEFPAG(0, 1, 1);
    kvgl::DEFPAG(0, 1, 2);
    kvgl::DEFAX(-2, 2, 1, 1);
    kvgl::DEFAX(-2, 2, 1, 2);
    // Cleared so only the arrow's strokes are recorded.
    rec.clear();
    // From the expected points, these arguments give a shaft of length 2 centred on the origin
    // along the x axis with its head at (1, 0).
    DARROW(std::numbers::pi_v<float>, 0, 0, 0, 2);
    kvgl::ENDPIC();
    const float b = 0.3f / std::sqrt(2.0f);  // 0.15 L at 45 degrees
    // Three strokes as move/draw pairs: the shaft, then the two barbs back from the tip at plus
    // and minus 45 degrees.
    const float want[][2] = {{-1, 0}, {1, 0}, {1, 0}, {1 - b, b}, {1, 0}, {1 - b, -b}};
    const auto p = points();
    ASSERT_EQ(p.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) {
        // Even entries are moves and odd entries draws.
        EXPECT_EQ(p[k].move, k % 2 == 0) << k;
        EXPECT_NEAR(p[k].x, (want[k][0] + 2) / 4, 2e-6f) << k;
        EXPECT_NEAR(p[k].y, (want[k][1] + 2) / 4, 2e-6f) << k;
    }
}

TEST_F(Drawing, HatchLinesEndOnTheRectangleAndCountAsClosedForm) {
    open_bare();
    struct Case {
        float X0, X1, Yb, Yt, s, f;
    };
    // The third case, with f = 2, halves the vertical spacing, which tests that the factor scales
    // only the y step.
    const Case cases[] = {{0.1f, 0.7f, 0.2f, 0.5f, 0.05f, 1.0f},
                          {0.2f, 0.3f, 0.1f, 0.9f, 0.013f, 1.0f},
                          {0.1f, 0.9f, 0.45f, 0.55f, 0.02f, 2.0f}};
    const float a = std::numbers::pi_v<float> / 4;
    for (const Case& c : cases) {
        kvgl::BGNPIC(1);
        rec.clear();
        const std::array<float, 4> x{c.X0, c.X0, c.X1, c.X1}, y{c.Yb, c.Yt, c.Yt, c.Yb};
        HATCH(x, y, c.s, a, c.f);
        kvgl::ENDPIC();
        const auto s = strokes();
        // Spacing of the hatch lines along the x and y edges: for case 1 both are 0.05 / cos 45 =
        // 0.0707, giving 0.6/0.0707 + 0.3/0.0707 = 12.7 lines.
        const float dx = c.s / std::cos(a), dy = c.s / (std::sin(a) * c.f);
        const float expected = (c.X1 - c.X0) / dx + (c.Yt - c.Yb) / dy;
        // Within one line, since the count depends on where the first line falls.
        EXPECT_NEAR(static_cast<float>(s.size()), expected, 1.0f);
        auto on_boundary = [&](float px, float py) {
            const float e = 1e-5f;
            // Inside the rectangle with a small tolerance, and on at least one of its four edges.
            const bool inside = px > c.X0 - e && px < c.X1 + e && py > c.Yb - e && py < c.Yt + e;
            const bool edge = std::fabs(px - c.X0) < e || std::fabs(px - c.X1) < e || std::fabs(py - c.Yb) < e ||
                              std::fabs(py - c.Yt) < e;
            return inside && edge;
        };
        for (const auto& st : s) {
            EXPECT_TRUE(on_boundary(st.x0, st.y0)) << st.x0 << " " << st.y0;
            EXPECT_TRUE(on_boundary(st.x1, st.y1)) << st.x1 << " " << st.y1;
            // From the lower-left end to the upper-right end, along the
            // family's slope dy/dx.
            EXPECT_LE(st.x0, st.x1);
            EXPECT_LE(st.y0, st.y1);
            // With f = 2, dy is half of dx, so the strokes rise at slope 0.5 rather than 1.
            EXPECT_NEAR((st.y1 - st.y0), (st.x1 - st.x0) * dy / dx, 1e-5f);
        }
    }
    // A step that never leaves the rectangle draws nothing and returns.
    kvgl::BGNPIC(1);
    rec.clear();
    const std::array<float, 4> x{0, 0, 1, 1}, y{0, 1, 1, 0};
    HATCH(x, y, 0.0f, a, 1.0f);
    // An angle just past a right angle also records no stroke, like the zero spacing before it.
    HATCH(x, y, 0.1f, std::numbers::pi_v<float> / 2 + 0.1f, 1.0f);
    kvgl::ENDPIC();
    EXPECT_TRUE(strokes().empty());
}

// ---- the column chart -------------------------------------------------------------

struct ChartData {
    std::vector<int> lines{4, 2, 7};
    std::vector<int> intact = std::vector<int>(MAX_LINES, 1);
    std::vector<float> mean = std::vector<float>(MAX_LINES, 0.0f);
    std::vector<float> maximum = std::vector<float>(MAX_LINES, 0.0f);
    std::vector<float> breaking = std::vector<float>(MAX_LINES, 0.0f);
    std::vector<float> positions = std::vector<float>(3, 0.0f);
    ChartData() {
        intact[1] = 0;  // line 2 broken
        mean[3] = 400e3f, maximum[3] = 800e3f, breaking[3] = 1500e3f;
        mean[1] = 5000e3f, maximum[1] = 9000e3f, breaking[1] = 30000e3f;  // broken: not scaled
        mean[6] = 600e3f, maximum[6] = 1000e3f, breaking[6] = 1200e3f;
    }
};

TEST_F(Drawing, ColumnChartGeometryByHand) {
    open_bare();
    ChartData d;
    DTENS(0, {0, 1, 0, 1}, 0, "MAX", d.lines, d.intact, 3, d.mean, d.maximum, d.breaking, d.positions);
    // T max 1000 kN: nice 0..1200 step 200 from 0..1010; H = 1200 / 0.7,
    // W = 3 / 0.7; NDC = window / (W, H).  Column pitch 0.26 W, centres
    // 0.29, 0.55, 0.81 W; half-width 0.065 W; y0 = 0.18 H.  The stream
    // carries window coordinates.
    const float W = 3 / 0.7f, H = 1200 / 0.7f;
    const float centre[] = {0.29f, 0.55f, 0.81f};
    // Positions are in window units, so dividing by W gives the NDC centres.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(d.positions[k] / W, centre[k], 1e-5f);
    auto ndc_y = [&](float kn) { return 0.18f + kn / H; };
    auto ndc = [&](const auto& s) { return std::array<float, 4>{s.x0 / W, s.y0 / H, s.x1 / W, s.y1 / H}; };
    // Level strokes: moves across both columns and half a column beyond
    // (three half-widths) at bs/3000 and bs/2000 kN.
    std::vector<std::pair<float, float>> levels;  // (centre, y)
    for (const auto& st : strokes()) {
        const auto s = ndc(st);
        // A level stroke is horizontal and 0.195 long, three half-widths of 0.065.
        if (std::fabs(s[1] - s[3]) < 1e-6f && std::fabs((s[2] - s[0]) - 0.195f) < 1e-5f)
            levels.push_back({0.5f * (s[0] + s[2]), s[1]});
    }
    const std::vector<std::pair<float, float>> want{{0.29f, ndc_y(500)}, {0.29f, ndc_y(750)}, {0.81f, ndc_y(400)}, {0.81f, ndc_y(600)}};
    ASSERT_EQ(levels.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_NEAR(levels[k].first, want[k].first, 1e-5f);
        EXPECT_NEAR(levels[k].second, want[k].second, 1e-5f);
    }
    // Nothing is drawn inside the broken line's column.
    for (auto p : points()) {
        p.x /= W;
        p.y /= H;
        // Strictly inside the middle column above the base, with a margin so the column's own
        // outline does not count.
        const bool in_column = p.x > 0.55f - 0.065f + 1e-4f && p.x < 0.55f + 0.065f - 1e-4f && p.y > 0.18f + 1e-4f;
        EXPECT_FALSE(in_column) << p.x << " " << p.y;
    }
    // Labels under every column, ticks 0..1200 by 200: m = 7.
    const auto t = texts();
    for (const char* label : {"  4", "  2", "  7", "Line no.", "Tension", "(kN)", "Mean tension", "Max. tension"})
        EXPECT_NE(std::find(t.begin(), t.end(), std::string(label)), t.end()) << label;
    int ticks = 0;
    for (const auto& s : t)
        if (s.size() == 8 && s.find(".0") == 6) ++ticks;
    EXPECT_EQ(ticks, 7);
    EXPECT_NE(std::find(t.begin(), t.end(), "  1200.0"), t.end());
}

TEST_F(Drawing, AllZeroTensionsDrawWithoutAGraphicsError) {
    open_bare();
    ChartData d;
    std::fill(d.mean.begin(), d.mean.end(), 0.0f);
    std::fill(d.maximum.begin(), d.maximum.end(), 0.0f);
    std::fill(d.breaking.begin(), d.breaking.end(), 0.0f);
    // True if the drawing ended the run; a zero range must not end it.
    const bool ended = kvgl::testing::ends_run([&] {
        DTENS(1, {0, 1, 0, 1}, 0, "MAX", d.lines, d.intact, 3, d.mean, d.maximum, d.breaking, d.positions);
    });
    EXPECT_FALSE(ended);
    // Range 0..1, step 0.2: six ticks.
    int ticks = 0;
    for (const auto& s : texts())
        if (s.size() == 8 && s[6] == '.') ++ticks;
    EXPECT_EQ(ticks, 6);
}

TEST_F(Drawing, ChartCaptionsAndTheEmptySelection) {
    // The one blank answer takes the default at the device question.
    begin_plot("\n");
    ChartData d;
    std::string prompt;
    int status = 1;
    // No line: nothing asked, nothing drawn.
    TENSION_CHART(units(), prompt, d.lines, d.intact, 0, d.mean, d.maximum, d.breaking, 0, 2, "MAX",
                  d.positions, 0, status);
    // With zero lines, status is still set to 0 and no device question goes to the listing.
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(rec.lines().empty());
    EXPECT_EQ(lis().find("Plotting device"), std::string::npos);

    TENSION_CHART(units(), prompt, d.lines, d.intact, 3, d.mean, d.maximum, d.breaking, 0, 2, "MAX",
                  d.positions, 0, status);
    ASSERT_EQ(status, 0) << lis();
    const std::string& cap = plot_caption().text;
    // The caption is held as 64-character records, each ending in "*.".
    EXPECT_EQ(rtrim(cap.substr(0, 64)), "  Vessel motion: LF (slowdrift, induced by waves and wind).*.");
    EXPECT_EQ(rtrim(cap.substr(64, 64)), "*.");
    EXPECT_EQ(rtrim(cap.substr(128, 64)), " Levels corresponding to 1/3 and 1/2 of breaking strength*.");
    EXPECT_EQ(rtrim(cap.substr(192, 64)), " of upper segments are indicated on the columns.*.");
    const auto t = texts();
    EXPECT_NE(std::find_if(t.begin(), t.end(),
                           [](const std::string& s) { return rtrim(s) == "             MAXIMUM LINE TENSION"; }),
              t.end());
    // The plot is also kept as the numbered EPS file.
    EXPECT_TRUE(dir.exists("tvq021.eps"));
}

TEST_F(Drawing, AbortedDeviceQuestionLeavesThePlot) {
    // An empty script in batch mode aborts the device question.
    begin_plot("", 1);
    ChartData d;
    std::string prompt;
    int status = 0;
    TENSION_CHART(units(), prompt, d.lines, d.intact, 3, d.mean, d.maximum, d.breaking, 1, 1, "MAX",
                  d.positions, 1, status);
    // A negative status reports the abort, and no stroke is recorded.
    EXPECT_LT(status, 0);
    EXPECT_TRUE(rec.lines().empty());
}

// ---- the printout -------------------------------------------------------------------

// A line 3 of characteristic 5 with two segments and four elements; the
// stub configuration puts the upper end at 60 degrees and the anchor at
// 10 degrees, the anchor tension at half the top tension, and segment
// extremes (lowest, highest) of (100, 300) and (-200, 250) kN.
class Printout : public Recorded {
protected:
    // Five node values for the four elements, three coordinates per node; the stub puts the
    // upper-end angle at index 4 and the anchor angle at index 0.
    std::vector<float> coord = std::vector<float>(15), tens = std::vector<float>(5), angle = std::vector<float>(5),
                       extra = std::vector<float>(5);
    std::vector<float> mean = std::vector<float>(MAX_LINES), extreme = std::vector<float>(MAX_LINES);
    std::vector<int> lines{3};
    // calls counts configurations asked for, and stub_status is what the stub reports back.
    int calls = 0, stub_status = 0;
    float given_t = 0;

    void SetUp() override {
        Recorded::SetUp();
        begin("");
        MOORING_SYSTEM& m = mooring_system();
        m.lichar(3) = 5;
        m.intact(3) = 1;
        m.nseg(5) = 2;
        m.nelsum(5) = 4;
        // The line configuration service is replaced by a stub whose angles, anchor tension and
        // segment extremes are fixed, so each printed value can be checked by hand.
        result_plot_services().LICON1 = [this](int, int ibcond, float, float, int, int, int, float* TSEG, int,
                                               const float*, const float*, const float*, float*, float*,
                                               float* ANGLE, float*, float&, float& T, float&, float&, float&,
                                               float&, float& TANCH, int, float&, int&, int, int& status) {
            ++calls;
            EXPECT_EQ(ibcond, 1);
            // Records the top tension the printout asks for, which shows whether the mean or the
            // extreme was used.
            given_t = T;
            ANGLE[4] = 60.0f * std::numbers::pi_v<float> / 180.0f;
            ANGLE[0] = 10.0f * std::numbers::pi_v<float> / 180.0f;
            TANCH = 0.5f * T;
            // Lowest and highest tension per segment in N: segment 1 (100, 300) kN and segment 2
            // (-200, 250) kN.
            const float seg[] = {100e3f, 300e3f, -200e3f, 250e3f};
            std::copy(seg, seg + 4, TSEG);
            status = stub_status;
        };
    }
    std::string run(int method, std::string mode) {
        // Preset to 9 so the check after the call shows that the stub's status was passed back.
        int status = 9;
        LINE_TENSION_COLUMNS(units(), method, 1, lines, extreme, mean, mode, 0.0f, coord, tens, angle, extra,
                             status);
        EXPECT_EQ(status, stub_status);
        return file("REPORT.DAT");
    }
};

TEST_F(Printout, QuasiStaticMaximumBlock) {
    extreme[2] = 1000e3f;
    const auto l = e2e::split_lines(run(0, "max"));
    const std::vector<std::string> block{
        "",
        "",
        "  *  Maximum tensions along the line *",
        "  ------------------------------------",
        "",
        "  Line number .................................. :      3",
        "  Top Tension .................................. :  1000.0 kN",
        "  Horizontal Component of Top Tension  ......... :   866.0 kN",
        "  Vertical Component of Top Tension ............ :   500.0 kN",
        "  Tension at Anchor ............................ :   500.0 kN",
        "  Angle at Upper End from vertical ............. :    60.0 deg",
        "  Angle at Anchor from vertical ................ :    10.0 deg",
        "  Maximum tension in segment no  1 ............. :   300.0 kN",
        "  Maximum tension in segment no  2 ............. :   250.0 kN"};
    ASSERT_GE(l.size(), block.size());
    // The run heading of PAGE_LINES comes first.
    EXPECT_EQ(std::vector<std::string>(l.end() - static_cast<long>(block.size()), l.end()), block);
    EXPECT_FLOAT_EQ(given_t, 1000e3f);
}

TEST_F(Printout, DynamicMinimumAddsTheIncrementAndClipsAtZero) {
    mean[2] = 800e3f;
    extreme[2] = 700e3f;  // E = -100 kN
    const auto l = e2e::split_lines(run(1, "min"));
    // The dynamic method configures the line at its mean of 800 kN, not at the extreme.
    EXPECT_FLOAT_EQ(given_t, 800e3f);
    auto has = [&](const std::string& s) { return std::find(l.begin(), l.end(), s) != l.end(); };
    EXPECT_TRUE(has("  *  Minimum tensions along the line *"));
    // E = 700 - 800 = -100 kN is added to each configured value: top 700, anchor 400 - 100 = 300,
    // segment 1 lowest 100 - 100 = 0, segment 2 lowest -200 - 100 = -300, printed as 0.
    EXPECT_TRUE(has("  Top Tension .................................. :   700.0 kN"));
    EXPECT_TRUE(has("  Tension at Anchor ............................ :   300.0 kN"));  // 400 - 100
    EXPECT_TRUE(has("  Minimum tension in segment no  1 ............. :     0.0 kN"));  // 100 - 100
    EXPECT_TRUE(has("  Minimum tension in segment no  2 ............. :     0.0 kN"));  // -300 raised
}

TEST_F(Printout, SkippedLinesWriteNoBlock) {
    // Method 1 with a mean of exactly 0: no configuration, no block.
    extreme[2] = 500e3f;
    // With the dynamic method, a mean of exactly 0 skips both the stub and the block.
    EXPECT_EQ(run(1, "MAX"), "");
    EXPECT_EQ(calls, 0);
    // A failed configuration: no block, its status passed back.
    stub_status = -1;
    // The stub ran once and failed, and its -1 comes back as the status checked in run.
    EXPECT_EQ(run(0, "MAX"), "");
    EXPECT_EQ(calls, 1);
    // A broken line is not configured.
    stub_status = 0;
    mooring_system().intact(3) = 0;
    // A broken line is not configured, so calls stays at 1.
    EXPECT_EQ(run(0, "MAX"), "");
    EXPECT_EQ(calls, 1);
}

}  // namespace

}  // namespace tension_chart_tests
