// ctest-labels: result_plots
// The restoring-force plot, the line-characteristic plot and the line
// profile: caption texts byte for byte, the values drawn against hand
// calculation, the printout's rows and pauses, and degenerate data that
// must draw without a graphics error.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "menus/linecomp_single.hpp"
#include "presentation/result_plots.hpp"
#include "presentation/result_plots_support.hpp"
#include "services/io_units.hpp"
#include "statics/linecomp_dispatch.hpp"
#include "support/e2e.hpp"
#include "utility/text_words.hpp"

namespace curve_plots_tests {

namespace {

using namespace talvex;
using kvgl::testing::ends_run;
using result_plots_test::Recorded;

std::string line64(const std::string& s) { return s + std::string(64 - s.size(), ' '); }

// Numbers among the recorded texts (axis labels).
std::vector<float> numbers(const std::vector<std::string>& texts) {
    std::vector<float> v;
    for (const std::string& t : texts) {
        const std::string s = rtrim(t);
        std::size_t used = 0;
        try {
            const float x = std::stof(s, &used);
            if (used == s.size()) v.push_back(x);
        } catch (...) {
        }
    }
    return v;
}

// ---- restoring plot ---------------------------------------------------------------

TEST(RestoringCaption, FourKindsByteForByte) {
    const float pi = std::numbers::pi_v<float>;
    const std::string pos = "  X1=    12.5 m,   X2=    -3.0 m,   Heading=    30.0 deg.*.";
    struct Case {
        int kind, thrust;
        std::array<std::string, 4> lines;
    };
    const Case cases[] = {
        {0, 0, {"  Restoring force due to offset in global direction   45.0 deg*.", "  from current position :*.", pos, "  Restoring force / max. line tension (solid / dashed line)*."}},
        {0, 1, {"  Restoring force incl. thrust due to offset in*.", "  global direction   45.0 deg from current position :*.", pos, "  Restoring force / max. line tension (solid / dashed line)*."}},
        {1, 0, {"  Restoring moment due to rotation from current heading:*.", pos, "*.", "  Restoring moment / max. line tension (solid / dashed line)*."}},
        {1, 1, {"  Restoring moment incl. thrust due to rotation from:*.", "  current heading:*.", pos, "  Restoring moment / max. line tension (solid / dashed line)*."}},
        {0, 2, {"", "", "", "  Restoring force / max. line tension (solid / dashed line)*."}},
        {2, 0, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        const auto got = restoring_caption(pi, c.kind, c.thrust, 45.0f, 12.5f, -3.0f, 30.0f * pi / 180.0f);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], line64(c.lines[i])) << c.kind << c.thrust << " line " << i;
    }
}

class CurvePlots : public Recorded {};

TEST_F(CurvePlots, RestoringForceOpposingTheOffsetIsDrawnPositive) {
    open_bare();
    std::array<float, 11> x{}, f{}, m{}, t{}, work{};
    for (int k = 0; k < 11; ++k) {
        x[k] = 2.0f * k;
        f[k] = -100e3f * k;  // opposes a positive offset
        m[k] = 50e3f * k;
        t[k] = 1000e3f + 20e3f * k;
    }
    const bool ended = ends_run([&] { DRES(0, 0, 11, x, f, m, t, work, {0, 1, 0, 1}); });
    ASSERT_FALSE(ended);
    for (int k = 0; k < 11; ++k) EXPECT_FLOAT_EQ(work[k], 100.0f * k);
    const auto tx = texts();
    for (const char* title : {"Offset from current position  (m)", "Tension (kN)", "Restoring force  (kN)"})
        EXPECT_NE(std::find(tx.begin(), tx.end(), std::string(title)), tx.end()) << title;
    // The labels of the force axis run from 0 up to 1000 kN; none negative.
    const auto v = numbers(tx);
    ASSERT_FALSE(v.empty());
    EXPECT_GE(*std::min_element(v.begin(), v.end()), 0.0f);
    EXPECT_NE(std::find(v.begin(), v.end(), 1000.0f), v.end());
    // Moments are shown in kNm as they are.
    rec.clear();
    ASSERT_FALSE(ends_run([&] { DRES(1, 1, 11, x, f, m, t, work, {0, 1, 0, 1}); }));
    for (int k = 0; k < 11; ++k) EXPECT_FLOAT_EQ(work[k], 50.0f * k);
    const auto tm = texts();
    EXPECT_NE(std::find(tm.begin(), tm.end(), "Restoring moment  (KNm)"), tm.end());
    EXPECT_NE(std::find(tm.begin(), tm.end(), "Rotation from current position  (deg)"), tm.end());
}

TEST_F(CurvePlots, RestoringPlotThroughTheFrame) {
    begin_plot("\n");
    std::array<float, 11> x{}, f{}, m{}, t{};
    for (int k = 0; k < 11; ++k) x[k] = k, f[k] = -1e3f * k, t[k] = 5e3f;  // constant tension
    std::string text;
    RESTORING_PLOT(std::numbers::pi_v<float>, io_units().unit_vector(), text, 0, 0, 0, 90.0f, 0, 0, 0, x, f, m, t, false);
    EXPECT_EQ(rec.lines().back(), "CLOSE");
    const auto tx = texts();
    auto has = [&](const std::string& s) {
        return std::find_if(tx.begin(), tx.end(), [&](const std::string& e) { return rtrim(e) == s; }) != tx.end();
    };
    EXPECT_TRUE(has("                RESTORING FORCE"));
    EXPECT_TRUE(has("  from current position :"));
    EXPECT_TRUE(dir.exists("tvq021.eps"));
}

// ---- line characteristic -------------------------------------------------------------

TEST_F(CurvePlots, CharacteristicAxisEndsAtTheLastTension) {
    open_bare();
    const std::vector<float> x{0.1f, 0.5f, 0.9f}, total{100e3f, 500e3f, 300e3f}, h{50e3f, 400e3f, 250e3f};
    std::vector<float> work(3);
    ASSERT_FALSE(ends_run([&] { DCHAR(0, {0, 1, 0, 1}, h, total, x, 3, work); }));
    // NICLAB(0, 300, 6): step 50; the axis stops at 300 although 500 is drawn.
    const auto v = numbers(texts());
    ASSERT_FALSE(v.empty());
    EXPECT_FLOAT_EQ(*std::max_element(v.begin(), v.end()), 300.0f);
    const auto tx = texts();
    EXPECT_NE(std::find(tx.begin(), tx.end(), "Distance to anchor  (m)"), tx.end());
}

TEST_F(CurvePlots, CharacteristicPlotThroughTheFrame) {
    const std::vector<float> x{0.1f, 0.5f, 0.9f}, total{100e3f, 500e3f, 300e3f}, h{50e3f, 400e3f, 250e3f},
        extra(40, 0.0f);
    std::string text;
    // Aborted at the device question: nothing drawn.
    begin_plot("", 1);
    PLOT_CHARACTERISTIC(units(), text, 4, 2, 285.0f, total, h, x, 3, extra, true);
    EXPECT_TRUE(rec.lines().empty());
    fio::reset();
    TearDown();
    SetUp();
    begin_plot("\n");
    PLOT_CHARACTERISTIC(units(), text, 4, 2, 285.0f, total, h, x, 3, extra, false);
    ASSERT_FALSE(rec.lines().empty());
    EXPECT_EQ(rec.lines().back(), "CLOSE");
    const auto tx = texts();
    auto has = [&](const std::string& s) {
        return std::find_if(tx.begin(), tx.end(), [&](const std::string& e) { return rtrim(e) == s; }) != tx.end();
    };
    EXPECT_TRUE(has("              LINE CHARACTERISTIC"));
    EXPECT_TRUE(has("    Tension/displacement characteristics of line no.  4"));
    EXPECT_TRUE(has("    Net water depth   285.0 m"));
    EXPECT_TRUE(dir.exists("tvq021.eps"));
}

TEST_F(CurvePlots, DegenerateCurvesDrawWithoutAGraphicsError) {
    open_bare();
    const std::vector<float> x{100, 200, 300}, zero{0, 0, 0};
    std::vector<float> work(3);
    EXPECT_FALSE(ends_run([&] { DCHAR(1, {0, 1, 0, 1}, zero, zero, x, 3, work); }));
    std::array<float, 11> a{}, z{}, w{};
    for (int k = 0; k < 11; ++k) a[k] = k;
    EXPECT_FALSE(ends_run([&] { DRES(0, 0, 11, a, z, z, z, w, {0, 1, 0, 1}); }));
    // Even the abscissae all equal.
    std::array<float, 11> same{};
    same.fill(4.0f);
    EXPECT_FALSE(ends_run([&] { DRES(0, 1, 11, same, z, z, z, w, {0, 1, 0, 1}); }));
}

// ---- line profile ------------------------------------------------------------------

// Segment rows (SEGI_ROWS words per segment) of element counts and buoys.
std::vector<int> segment_rows(const std::vector<std::pair<int, int>>& segs) {
    std::vector<int> rows;
    for (auto [nel, buoy] : segs) rows.insert(rows.end(), {1, nel, buoy, 0, 0});
    return rows;
}

struct Profile {
    std::vector<int> segs;
    int N = 0, S = 0;
    std::vector<float> dist, lat, depth, elev, tens, ang, buoy;
    explicit Profile(const std::vector<std::pair<int, int>>& s) : segs(segment_rows(s)) {
        S = static_cast<int>(s.size());
        N = 1;
        for (auto [nel, b] : s) N += nel;
        for (int i = 0; i < N; ++i) {
            const float u = static_cast<float>(N - 1 - i);  // 0 at the fairlead
            dist.push_back(10.0f * u);
            lat.push_back(0.0f);
            depth.push_back(300.0f - 2.0f * u);
            elev.push_back(-depth.back());
            tens.push_back(1000.0f * (i + 1));  // node i+1 shows (i+1).0 kN
            ang.push_back(0.0f);
        }
        for (int k = 0; k < S; ++k) buoy.insert(buoy.end(), {777e3f, 0.5f});
    }
};

class LineProfile : public Recorded {
protected:
    // Runs the printout; the rows of the output (lines ending in the
    // segment and node columns).
    std::vector<std::string> print(Profile& p, int type, int& status) {
        LINE_PROFILE_DATA(p.dist, p.lat, p.depth, type, p.buoy, p.tens, p.ang, p.N, 1.2e6f, 3, p.S, p.segs,
                          units(), status);
        return rows(lis());
    }
    static std::vector<std::string> rows(const std::string& text) {
        std::vector<std::string> r;
        for (const std::string& l : e2e::split_lines(text))
            if (l.size() == 78 && l.rfind("   ", 0) == 0 && l.find('.') == 8) r.push_back(l);
        return r;
    }
    static int node_of(const std::string& row) { return std::stoi(row.substr(70)); }
    static int seg_of(const std::string& row) { return std::stoi(row.substr(62, 8)); }
    static float tension_of(const std::string& row) { return std::stof(row.substr(39, 7)); }
};

TEST_F(LineProfile, ThreeSegmentsGiveJunctionRowsAndBuoyValues) {
    // Segments from the anchor up: 2, 3 and 2 elements; buoys at segments
    // 2 and 3.  N = 8, two junction rows.
    for (int type : {2, 3}) {
        std::filesystem::remove(dir.path() / "REPORT.DAT");
        begin("\n", 1);
        Profile p({{2, 0}, {3, 1}, {2, 2}});
        int status = 9;
        const auto r = print(p, type, status);
        EXPECT_EQ(status, 0);
        ASSERT_EQ(r.size(), static_cast<std::size_t>(p.N + 2)) << lis();
        const std::vector<int> nodes{8, 7, 6, 6, 5, 4, 3, 3, 2, 1};
        const std::vector<int> segs{3, 3, 3, 2, 2, 2, 2, 1, 1, 1};
        for (std::size_t k = 0; k < r.size(); ++k) {
            EXPECT_EQ(node_of(r[k]), nodes[k]) << k;
            EXPECT_EQ(seg_of(r[k]), segs[k]) << k;
        }
        // Catenary: the lowest row of segments 3 (row 3) and 2 (row 7)
        // shows the buoy; finite elements: the junction row at the top of
        // segment 2 (row 4); segment 1 has no buoy.
        const std::vector<int> with_buoy = type == 2 ? std::vector<int>{2, 6} : std::vector<int>{3};
        for (std::size_t k = 0; k < r.size(); ++k) {
            const bool b = std::find(with_buoy.begin(), with_buoy.end(), static_cast<int>(k)) != with_buoy.end();
            EXPECT_FLOAT_EQ(tension_of(r[k]), b ? 777.0f : static_cast<float>(nodes[k])) << type << " row " << k;
        }
        // "Results to file ?" answered no: nothing on the report.
        EXPECT_EQ(file("REPORT.DAT"), "");
        fio::reset();
        TearDown();
        SetUp();
    }
}

TEST_F(LineProfile, HeadingAndReportCopy) {
    begin("Y\n", 1);
    Profile p({{2, 0}});
    int status = 9;
    const auto r = print(p, 2, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0], std::string("   ") + "    0.00" + "     " + " 300.00" + "   " + "   0.00" + "      " + "    3.0" +
                        "         " + "   0.00" + "       1" + "       3");
    const auto rep = e2e::split_lines(file("REPORT.DAT"));
    ASSERT_EQ(rep.size(), 11u);
    EXPECT_EQ(rep[2], "   Line profile for line  3. Tension    1200.0 kN");
    EXPECT_EQ(rep[3], "   " + std::string(46, '-'));
    EXPECT_EQ(rep[5], "   Distance from  Depth (m)  Lateral   Tension (kN)   Angle from   Segment Node");
    EXPECT_EQ(rep[6], "   fairlead (m)             displ. (m) in line plane  vertical (deg)");
    EXPECT_EQ(rep[8], r[0]);
}

TEST_F(LineProfile, PausesWhenTheCountReachesMultiplesOf19) {
    // Rows counted from 7: 30 rows pause once (at 19), 31 rows twice (19,
    // 38).  Each pause takes one answer line; the answer after the pauses
    // is "Results to file ?".
    struct Case {
        int elements;
        std::string script;
        bool report;
    };
    const Case cases[] = {{29, "\nY\n", true}, {30, "\n\nY\n", true}, {30, "\nY\nN\n", false}};
    for (const Case& c : cases) {
        std::filesystem::remove(dir.path() / "REPORT.DAT");
        begin(c.script);
        Profile p({{c.elements, 0}});
        int status = 0;
        print(p, 2, status);
        EXPECT_EQ(!file("REPORT.DAT").empty(), c.report) << c.elements << " " << lis();
        fio::reset();
        TearDown();
        SetUp();
    }
}

// A deep, short line: 50 m across, 300 m deep.
struct ShortLine {
    std::vector<int> segs = segment_rows({{2, 0}});
    std::vector<float> dist{50, 25, 0}, elev{-300, -150, -10};
};

TEST_F(LineProfile, RangesShowTheSeabedAndTheAnchorWithMargin) {
    // Elevations -300..0 with a twentieth at both ends, -315..15: nice
    // -350..50 (step 50), so the seabed at the anchor stands 50 m above
    // the bottom axis.  Free scales: distances 0..50 (Xmax) over the page
    // 0.1..0.95 both ways.  Equal scales: the elevations over the full
    // page height, the distances on a page of the same metres: at least a
    // fifth of the frame (0.2 / 0.85 x 400 = 94.1 m from the fairlead),
    // centred across.  The bottom line starts at the anchor, 50 m out.
    struct Case {
        int equal;
        float anchor_x, anchor_y;  // the anchor on the page
        float x_from, x_to;        // the page across
    };
    const float y = 0.1f + 0.85f * 50.0f / 400.0f;
    const float side = 0.2f;
    const Case cases[] = {{0, 0.95f, y, 0.1f, 0.95f},
                          {1, 0.525f - 0.5f * side + side * 50.0f / (0.2f / 0.85f * 400.0f), y,
                           0.525f - 0.5f * side, 0.525f + 0.5f * side}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equal);
        open_bare();
        ShortLine s;
        ASSERT_FALSE(ends_run([&] {
            DRAW_LINE_PROFILE(0, {0, 1, 0, 1}, s.dist, s.elev, 3, 1, 5, s.segs, 0, 50, c.equal);
        }));
        const auto st = strokes();
        ASSERT_FALSE(st.empty());
        EXPECT_NEAR(st.back().x0, c.anchor_x, 1e-5f);
        EXPECT_NEAR(st.back().y0, c.anchor_y, 1e-5f);
        const auto& g = kvgl::graphics_state();
        EXPECT_NEAR(g.page_limits[0][0], c.x_from, 1e-6f);
        EXPECT_NEAR(g.page_limits[0][1], c.x_to, 1e-6f);
        EXPECT_NEAR(g.page_limits[1][0], 0.1f, 1e-6f);
        EXPECT_NEAR(g.page_limits[1][1], 0.95f, 1e-6f);
        const auto tx = texts();
        EXPECT_NE(std::find(tx.begin(), tx.end(), "Horizontal distance (m)"), tx.end());
        EXPECT_NE(std::find(tx.begin(), tx.end(), "  Elevation (m)"), tx.end());
        TearDown();
        SetUp();
    }
}

TEST_F(LineProfile, FlatBottomAndFlatProfile) {
    open_bare();
    ShortLine s;
    ASSERT_FALSE(ends_run([&] { DRAW_LINE_PROFILE(0, {0, 1, 0, 1}, s.dist, s.elev, 3, 1, 5, s.segs, 0, 50, 0); }));
    // The bottom is the last stroke: level at the anchor's elevation.
    auto st = strokes();
    ASSERT_FALSE(st.empty());
    EXPECT_FLOAT_EQ(st.back().y0, st.back().y1);
    EXPECT_LT(st.back().x1, st.back().x0);  // drawn from the anchor towards the fairlead
    // A sloping bottom rises towards the fairlead by tan(slope) x span.
    rec.clear();
    DRAW_LINE_PROFILE(0, {0, 1, 0, 1}, s.dist, s.elev, 3, 1, 5, s.segs, 0.1f, 50, 0);
    st = strokes();
    const float rise_page = st.back().y1 - st.back().y0, run_page = st.back().x0 - st.back().x1;
    // Page scales: x 0..50 and z -350..50 on the same page extent.
    EXPECT_NEAR(rise_page / run_page, std::tan(0.1f) * 50.0f / 400.0f, 1e-4f);
    // All elevations 0 and Xmax at the smallest distance: no empty range.
    const std::vector<float> flat{0, 0, 0}, at0{0, 0, 0};
    EXPECT_FALSE(ends_run([&] { DRAW_LINE_PROFILE(1, {0, 1, 0, 1}, at0, flat, 3, 1, 5, s.segs, 0, 0, 1); }));
    EXPECT_FALSE(ends_run([&] { DRAW_LINE_PROFILE(0, {0, 1, 0, 1}, at0, flat, 3, 1, 5, s.segs, 0, 0, 0); }));
}

TEST_F(LineProfile, PlotQuestionsAndCaptions) {
    // Device (default), Xmax 40, equal scaling no.
    begin_plot("\n40\nN\n");
    ShortLine s;
    std::string prompt;
    int status = 9;
    LINE_PROFILE_PLOT(units(), prompt, 7, s.dist, s.elev, 3, 1, 5, s.segs, 0, 1.2345e6f, 0.0f, false, status);
    ASSERT_EQ(status, 0) << lis();
    const std::string& cap = plot_caption().text;
    EXPECT_EQ(cap.substr(0, 64), line64("    Profile of line No.  7 for tension   1234.5 kN.*."));
    EXPECT_EQ(cap.substr(64, 64), line64("    Horizontal distance to anchor    50.0 m.*."));
    EXPECT_EQ(cap.substr(128, 64), line64("    Water depth   300.0 m.*."));
    EXPECT_EQ(cap.substr(192, 64), line64("*."));
    EXPECT_TRUE(dir.exists("tvq021.eps"));
    EXPECT_EQ(rec.lines().back(), "CLOSE");
    // Xmax outside 25..100 is refused and asked again.
    const std::string l = lis();
    EXPECT_NE(l.find("Xmax on plot (m)"), std::string::npos);
    EXPECT_NE(l.find("Equal scaling of axes?"), std::string::npos);
}

TEST_F(LineProfile, AbortedQuestionsLeaveThePlot) {
    // End of input at the device question, at Xmax, at the scaling.
    for (const char* script : {"", "\n", "\n40\n"}) {
        begin_plot(script, 1);
        ShortLine s;
        std::string prompt;
        int status = 0;
        LINE_PROFILE_PLOT(units(), prompt, 7, s.dist, s.elev, 3, 1, 5, s.segs, 0, 1e6f, 0.0f, true, status);
        EXPECT_LT(status, 0) << script;
        EXPECT_TRUE(rec.lines().empty()) << script;
        fio::reset();
        TearDown();
        SetUp();
    }
}

}  // namespace

}  // namespace curve_plots_tests
