// ctest-labels: plots_read_right
// Plots that read right in front of a client, drawn on a bare workstation
// through the recording driver (the recorded points are normalised device
// coordinates; with the unit square as the drawing box they are the
// frame's own), and the track to a real SVG file.  Truth: the positions
// worked out by hand from the ranges and the data, and lengths measured
// in the written file.
#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/graphics_driver_table.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "model/mooring_system.hpp"
#include "presentation/result_plots.hpp"
#include "presentation/result_plots_support.hpp"
#include "presentation/transient_plots.hpp"
#include "services/io_units.hpp"
#include "utility/math_constants.hpp"
#include "utility/text_words.hpp"

namespace plots_read_right_tests {

namespace {

using namespace talvex;
using kvgl::testing::ListedPoint;

// A text of the recorded stream: where it starts and the step from one
// character to the next (the first column of its text matrix), in the
// window coordinates of the picture it is drawn in, and that picture's
// viewport count (each new viewport, INSTR 4/9, counts one).
struct PlacedText {
    std::string text;
    float x = 0, y = 0;    // start
    float dx = 0, dy = 0;  // one character along the writing
    int viewport = 0;
    float angle() const { return std::atan2(dy, dx); }
    // The far end of the text along its writing.
    float end_x() const { return x + float(text.size()) * dx; }
    float end_y() const { return y + float(text.size()) * dy; }
};

std::vector<PlacedText> placed_texts(const std::vector<std::string>& lines) {
    std::vector<PlacedText> out;
    float x = 0, y = 0, dx = 0, dy = 0;
    int viewport = 0;
    for (const std::string& l : lines) {
        std::istringstream in(l.substr(l.find(':') + 1));
        if (l.starts_with("INSTR 4/9 ")) ++viewport;
        if (l.starts_with("INSTR 5/1:")) in >> x >> y;
        if (l.starts_with("INSTR 4/12 ")) in >> dx >> dy;
        if (!l.starts_with("INSTR 7/")) continue;
        const auto q = l.find('"');
        if (q == std::string::npos) continue;
        out.push_back({l.substr(q + 1, l.size() - q - 2), x, y, dx, dy, viewport});
    }
    return out;
}

bool is_number(const std::string& t) {
    static const std::regex number(R"(\s*-?[0-9]*\.?[0-9]+\s*)");
    return std::regex_match(t, number);
}

class ReadRight : public result_plots_test::Recorded {
protected:
    void SetUp() override {
        Recorded::SetUp();
        reset_transient_plot_graphics();
    }
    void TearDown() override {
        reset_transient_plot_graphics();
        Recorded::TearDown();
    }
};

// ---- the time series -------------------------------------------------------------

// Three panels of a 600 s transient whose series need numbers of four and
// five characters (-0.8, 359.5): in each panel the value numbers are
// written level and one above the other clear of the next (more than a
// character height apart), every panel has its time axis titled, and
// whatever a panel writes stays within its third of the box.
TEST_F(ReadRight, TimeSeriesNumbersStandLevelAndEachPanelKeepsToItsThird) {
    open_bare();
    const int N = 601;
    std::vector<float> roll(N), pitch(N), yaw(N), t(N);
    for (int k = 0; k < N; ++k) {
        const float s = float(k);
        roll[std::size_t(k)] = -0.5f - 0.3f * std::sin(s / 40.0f) * std::exp(-s / 200.0f);
        pitch[std::size_t(k)] = 0.5f + 0.3f * std::cos(s / 30.0f) * std::exp(-s / 150.0f);
        yaw[std::size_t(k)] = 358.5f + 1.5f * std::exp(-s / 60.0f);
    }
    DTRTIM(0, "Roll (deg)*.", "Pitch (deg)*.", "Yaw (deg)*.", N, roll, pitch, yaw, t, 1.0f, {0, 1, 0, 1});
    const std::vector<PlacedText> texts = placed_texts(rec.lines());
    // Viewport 1 is the whole box; the panels follow, each in its window
    // 0..1 by 0..1/3; character height 1/40.
    const float ch = 1.0f / 40.0f, third = 1.0f / 3.0f;
    for (int panel = 1; panel <= 3; ++panel) {
        SCOPED_TRACE(panel);
        std::vector<float> value_numbers;
        int time_titles = 0;
        for (const PlacedText& q : texts) {
            if (q.viewport != panel + 1) continue;
            // Left of the value axis (0.15 of the width): the value
            // numbers, written level.
            if (is_number(q.text) && q.x < 0.15f) {
                EXPECT_NEAR(q.angle(), 0.0f, 1e-4f) << q.text;
                value_numbers.push_back(q.y);
            }
            if (q.text == "Time (seconds) ") ++time_titles;
            // Nothing of this panel reaches into its neighbours: a level
            // text has its height above its start, one written up along
            // the axis its length.
            const bool level = std::fabs(q.angle()) < 0.1f;
            EXPECT_GE(std::min(q.y, q.end_y()), 0.0f) << q.text;
            EXPECT_LE(std::max(q.y + (level ? ch : 0.0f), q.end_y()), third + 1e-4f) << q.text;
        }
        EXPECT_EQ(time_titles, 1) << "each panel's time axis titled";
        ASSERT_GE(value_numbers.size(), 3u);
        std::sort(value_numbers.begin(), value_numbers.end());
        for (std::size_t k = 1; k < value_numbers.size(); ++k)
            EXPECT_GT(value_numbers[k] - value_numbers[k - 1], ch) << "numbers run into each other";
    }
    // No text angle is left behind for the next drawing.
    EXPECT_EQ(kvgl::device_interface().rotation_angle, 0.0f);
}

// ---- the tension chart -----------------------------------------------------------

// The strokes of the recorded stream with the line code they were drawn
// in (the last "INSTR 8/1" before them).
struct CodedStroke {
    float x0, y0, x1, y1;
    int code;
};
std::vector<CodedStroke> coded_strokes(const std::vector<std::string>& lines) {
    std::vector<CodedStroke> out;
    int code = 1;
    ListedPoint last{};
    for (const std::string& l : lines) {
        if (l.starts_with("INSTR 8/1 n")) code = std::stoi(l.substr(11));
        const auto p = kvgl::testing::listed_points({l});
        if (p.empty()) continue;
        if (!p[0].move) out.push_back({last.x, last.y, p[0].x, p[0].y, code});
        last = p[0];
    }
    return out;
}

// Two lines: line 4 with a mean of 400 kN and a maximum of 800 kN, line 7
// with 600 and 1000 kN; breaking strengths 1500 and 1200 kN.  By hand:
// T max 1000 kN gives the nice range 0..1200, so the window is W = 2 / 0.7
// by H = 1200 / 0.7, the axis at y0 = 0.18 H, the column pitch 0.39 W
// (centres 0.355 W and 0.745 W), the half-width h = 0.0975 W.
TEST_F(ReadRight, ChartColumnsAndMarksAreWhatTheLegendSays) {
    open_bare();
    std::vector<int> lines{4, 7}, intact(MAX_LINES, 1);
    std::vector<float> mean(MAX_LINES, 0.0f), extreme(MAX_LINES, 0.0f), breaking(MAX_LINES, 0.0f), at(2);
    mean[3] = 400e3f, extreme[3] = 800e3f, breaking[3] = 1500e3f;
    mean[6] = 600e3f, extreme[6] = 1000e3f, breaking[6] = 1200e3f;
    DTENS(0, {0, 1, 0, 1}, 0, "MAX", lines, intact, 2, mean, extreme, breaking, at);
    const float W = 2 / 0.7f, H = 1200 / 0.7f, y0 = 0.18f * H, h = 0.0975f * W;
    const std::vector<CodedStroke> st = coded_strokes(rec.lines());
    auto has = [&](float x0, float y0_, float x1, float y1, int code) {
        return std::any_of(st.begin(), st.end(), [&](const CodedStroke& s) {
            return s.code == code && std::fabs(s.x0 - x0) < 1e-4f && std::fabs(s.y0 - y0_) < 1e-3f &&
                   std::fabs(s.x1 - x1) < 1e-4f && std::fabs(s.y1 - y1) < 1e-3f;
        });
    };
    auto slanted = [](const CodedStroke& s) {
        return std::fabs(s.x1 - s.x0) > 1e-5f && std::fabs(s.y1 - s.y0) > 1e-5f;
    };
    struct Column {
        float centre, mean, top, third, half;
    };
    for (const Column& c :
         {Column{0.355f * W, 400, 800, 500, 750}, Column{0.745f * W, 600, 1000, 400, 600}}) {
        SCOPED_TRACE(c.centre);
        // The open mean column left of the centre, the hatched extreme
        // column right of it, each topped at its own tension.
        EXPECT_TRUE(has(c.centre - h, y0 + c.mean, c.centre, y0 + c.mean, 1));
        EXPECT_TRUE(has(c.centre, y0 + c.top, c.centre + h, y0 + c.top, 1));
        int hatch = 0;
        for (const CodedStroke& s : st) {
            if (!slanted(s) || s.y0 < y0 || std::fabs(0.5f * (s.x0 + s.x1) - c.centre) > 2 * h) continue;
            ++hatch;
            EXPECT_GE(std::min(s.x0, s.x1), c.centre - 1e-4f) << "hatching in the open mean column";
            EXPECT_LE(std::max(s.x0, s.x1), c.centre + h + 1e-4f);
        }
        EXPECT_GT(hatch, 5);
        // The breaking-strength levels are dashed, unlike the columns' tops.
        EXPECT_TRUE(has(c.centre - 1.5f * h, y0 + c.third, c.centre + 1.5f * h, y0 + c.third, 4));
        EXPECT_TRUE(has(c.centre - 1.5f * h, y0 + c.half, c.centre + 1.5f * h, y0 + c.half, 4));
    }
    // Every dashed stroke above the axis is a level; the tops are solid.
    int dashed = 0;
    for (const CodedStroke& s : st)
        if (s.code == 4 && s.y0 > y0) ++dashed;
    EXPECT_EQ(dashed, 4);
    // The legend below the axis: an open box, a hatched box and a dashed
    // sample, each with its name.
    std::vector<std::string> names;
    for (const PlacedText& q : placed_texts(rec.lines())) names.push_back(q.text);
    for (const char* name : {"Mean tension", "Max. tension", "1/3 and 1/2 of breaking strength"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    int legend_hatch = 0, legend_dashes = 0;
    for (const CodedStroke& s : st) {
        if (std::max(s.y0, s.y1) > y0 - H / 40.0f || std::max(s.x0, s.x1) > 0.2f * W) continue;
        legend_hatch += slanted(s) ? 1 : 0;
        legend_dashes += s.code == 4 ? 1 : 0;
    }
    EXPECT_GT(legend_hatch, 0);
    EXPECT_EQ(legend_dashes, 1);
}

TEST_F(ReadRight, MinimumChartIsTitledAndLabelledAsMinimum) {
    struct Case {
        const char* mode;
        const char* title;
        const char* legend;
        const char* not_legend;
    };
    const Case cases[] = {{"MIN", "MINIMUM LINE TENSION", "Min. tension", "Max. tension"},
                          {"min", "MINIMUM LINE TENSION", "Min. tension", "Max. tension"},
                          {"MAX", "MAXIMUM LINE TENSION", "Max. tension", "Min. tension"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        begin_plot("\n");
        rec.clear();
        std::vector<int> lines{1, 2}, intact(MAX_LINES, 1);
        std::vector<float> mean(MAX_LINES, 0.0f), extreme(MAX_LINES, 0.0f), breaking(MAX_LINES, 0.0f), at(2);
        mean[0] = 900e3f, extreme[0] = 400e3f, breaking[0] = 6000e3f;
        mean[1] = 800e3f, extreme[1] = 300e3f, breaking[1] = 6000e3f;
        std::string prompt;
        int status = 1;
        TENSION_CHART(units(), prompt, lines, intact, 2, mean, extreme, breaking, 0, 3, c.mode, at, 0,
                      status);
        ASSERT_EQ(status, 0) << lis();
        std::vector<std::string> t;
        for (const PlacedText& q : placed_texts(rec.lines())) t.push_back(rtrim(q.text));
        EXPECT_NE(std::find(t.begin(), t.end(), std::string(13, ' ') + c.title), t.end());
        EXPECT_NE(std::find(t.begin(), t.end(), c.legend), t.end());
        EXPECT_EQ(std::find(t.begin(), t.end(), c.not_legend), t.end());
        // Every caption line closes what it opens.
        const std::string& cap = plot_caption().text;
        for (int i = 0; i < 4; ++i) {
            const std::string line = cap.substr(std::size_t(64 * i), 64);
            EXPECT_EQ(std::count(line.begin(), line.end(), '('), std::count(line.begin(), line.end(), ')'))
                << line;
        }
        EXPECT_EQ(rtrim(cap.substr(0, 64)),
                  " Vessel motion: HF + LF (1st order wave induced + slowdrift).*.");
        fio::reset();
        TearDown();
        SetUp();
    }
}

// ---- the restoring-force plot ----------------------------------------------------

// The restoring force (up to 8000 kN) beside the largest tension (up to
// 4500 kN): both value axes with their numbers and titles lie inside the
// frame, whose left side is x = 0, by more than a character height: a
// number or title written along its axis has its height to the left of
// its start.
TEST_F(ReadRight, RestoringPlotKeepsBothValueAxesInsideItsFrame) {
    open_bare();
    const int n = RESTORING_CURVE_POINTS;
    std::vector<float> offset(n), force(n), moment(n, 0.0f), tension(n), work(n);
    for (int k = 0; k < n; ++k) {
        offset[std::size_t(k)] = 20.0f * float(k) / float(n - 1);
        force[std::size_t(k)] = -1000.0f * (1600.0f + 6000.0f * float(k) / float(n - 1));
        tension[std::size_t(k)] = 1000.0f * (1600.0f + 2800.0f * float(k) / float(n - 1));
    }
    DRES(0, 0, n, offset, force, moment, tension, work, {0, 1, 0, 1});
    const float ch = 1.0f / 40.0f;
    const std::vector<PlacedText> texts = placed_texts(rec.lines());
    bool restoring_title = false;
    for (const PlacedText& q : texts) {
        restoring_title = restoring_title || q.text.starts_with("Restoring force");
        const float left = q.x - (std::fabs(q.angle()) > 0.1f ? ch : 0.0f);
        EXPECT_GT(left, ch) << q.text << " at " << q.x;
    }
    EXPECT_TRUE(restoring_title);
    for (const ListedPoint& p : points()) EXPECT_GE(p.x, -1e-6f);
}

// ---- the line profile ------------------------------------------------------------

// A chain-wire line of 2400 m in 300 m of water, its lower 1000 m on the
// seabed: nodes at the anchor (2400 m from the fairlead), at the touchdown
// (1400 m), and on a curve up to the fairlead 15 m below the surface.
struct Semisub {
    std::vector<int> segs;
    std::vector<float> dist, elev;
    Semisub() {
        for (int k = 0; k <= 20; ++k) {
            const float s = float(k) / 20.0f;  // 0 at the anchor
            dist.push_back(s <= 0.5f ? 2400.0f - 2000.0f * s : 1400.0f * (1.0f - s) / 0.5f);
            elev.push_back(s <= 0.5f ? -300.0f : -300.0f + 285.0f * std::pow((s - 0.5f) / 0.5f, 1.5f));
        }
        segs = std::vector<int>(5 * 2, 0);
        segs[1] = 10, segs[6] = 10;  // two segments of 10 elements each
    }
};

// The profile's polyline as recorded: the page point of each node.
std::vector<ListedPoint> profile_points(const std::vector<ListedPoint>& all, std::size_t nodes) {
    // The profile is the first polyline with one point per node.
    for (std::size_t k = 0; k + nodes <= all.size(); ++k) {
        if (!all[k].move) continue;
        bool drawn = true;
        for (std::size_t j = 1; j < nodes && drawn; ++j) drawn = !all[k + j].move;
        if (drawn && (k + nodes == all.size() || all[k + nodes].move))
            return std::vector<ListedPoint>(all.begin() + std::ptrdiff_t(k),
                                            all.begin() + std::ptrdiff_t(k + nodes));
    }
    return {};
}

TEST_F(ReadRight, ProfileShowsSeabedAndAnchorWithMarginAndEqualScalesAreEqual) {
    for (int equal : {0, 1}) {
        SCOPED_TRACE(equal);
        open_bare();
        Semisub s;
        // The default width: a twentieth beyond the anchor.
        DRAW_LINE_PROFILE(0, {0, 1, 0, 1}, s.dist, s.elev, 21, 2, 5, s.segs, 0.0f, 2520.0f, equal);
        const std::vector<ListedPoint> p = profile_points(points(), 21);
        ASSERT_EQ(p.size(), 21u);
        // Metres per page unit along each axis, from the anchor (node 1)
        // and the fairlead (node 21).
        const float sx = (p[0].x - p[20].x) / (s.dist[0] - s.dist[20]);
        const float sz = (p[20].y - p[0].y) / (s.elev[20] - s.elev[0]);
        if (equal == 1) {
            EXPECT_NEAR(sx / sz, 1.0f, 1e-4f) << "a metre the same length both ways";
        }
        const auto& g = kvgl::graphics_state();
        const float left = g.page_limits[0][0], right = g.page_limits[0][1];
        const float bottom = g.page_limits[1][0], top = g.page_limits[1][1];
        // The anchor and the seabed clear of the axes by a few per cent of
        // the box; the surface (0 m) inside it.
        EXPECT_GT(right - p[0].x, 0.03f * (right - left)) << "anchor on the right axis";
        EXPECT_GT(p[0].y - bottom, 0.03f * (top - bottom)) << "seabed on the bottom axis";
        EXPECT_GT(top - (p[20].y + 15.0f * sz), 0.0f) << "surface above the axes";
        // The water (300 m) fills a good part of the elevation axis: no
        // sky of several depths above it.
        EXPECT_GT(300.0f * sz / (top - bottom), 0.4f);
        TearDown();
        SetUp();
    }
}

// The plot width offered by default reaches a twentieth beyond the anchor
// (2400 m out: 2520 m), and the plot made with all defaults (equal scales)
// is drawn.
TEST_F(ReadRight, ProfileWidthDefaultsBeyondTheAnchor) {
    begin_plot("\n\n\n");
    Semisub s;
    std::string prompt;
    int status = 1;
    LINE_PROFILE_PLOT(units(), prompt, 1, s.dist, s.elev, 21, 2, 5, s.segs, 0, 1.2e6f, 0.0f, false, status);
    ASSERT_EQ(status, 0) << lis();
    static const std::regex offered(R"(Xmax on plot \(m\) +\( +([0-9.]+) +\))");
    std::smatch m;
    const std::string l = lis();
    ASSERT_TRUE(std::regex_search(l, m, offered)) << l;
    EXPECT_NEAR(std::stof(m[1]), 2520.0f, 0.01f);
    EXPECT_FALSE(rec.lines().empty());
}

// ---- the track, measured in the SVG file -------------------------------------------

// Absolute line segments of an SVG's path data (M, m, L, l, H, h, V, v, Z,
// z).
struct Segment {
    double x0, y0, x1, y1;
};
std::vector<Segment> svg_segments(const std::string& svg) {
    std::vector<Segment> out;
    static const std::regex path("\\sd=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path); it != std::sregex_iterator(); ++it) {
        const std::string d = (*it)[1];
        double x = 0, y = 0, x_start = 0, y_start = 0;
        char command = 'M';
        std::size_t at = 0;
        auto number = [&]() {
            while (at < d.size() && (d[at] == ' ' || d[at] == '\n' || d[at] == ',')) ++at;
            std::size_t used = 0;
            const double v = std::stod(d.substr(at), &used);
            at += used;
            return v;
        };
        for (;;) {
            while (at < d.size() && (d[at] == ' ' || d[at] == '\n' || d[at] == ',')) ++at;
            if (at >= d.size()) break;
            if (std::isalpha(static_cast<unsigned char>(d[at]))) command = d[at++];
            const bool relative = std::islower(static_cast<unsigned char>(command));
            const double x0 = x, y0 = y;
            switch (std::tolower(static_cast<unsigned char>(command))) {
                case 'm':
                case 'l': {
                    const double a = number(), b = number();
                    x = relative ? x + a : a;
                    y = relative ? y + b : b;
                    if (std::tolower(static_cast<unsigned char>(command)) == 'm') {
                        x_start = x, y_start = y;
                        command = relative ? 'l' : 'L';
                    } else {
                        out.push_back({x0, y0, x, y});
                    }
                    break;
                }
                case 'z':
                    x = x_start, y = y_start;
                    out.push_back({x0, y0, x, y});
                    break;
                case 'h':
                    x = relative ? x + number() : number();
                    out.push_back({x0, y0, x, y});
                    break;
                case 'v':
                    y = relative ? y + number() : number();
                    out.push_back({x0, y0, x, y});
                    break;
                default: ADD_FAILURE() << "path command " << command; return out;
            }
        }
    }
    return out;
}

class TrackFile : public plot_frame_test::CleanLineMode {};

// A track 40 m north and 10 m east (the ranges' nice values come out of
// different lengths), drawn to an SVG file.  Its three heading arrows, of
// one length in metres (3 % of the north axis), point north, east and
// north: their shafts are the axis-parallel strokes inside the axes box,
// and the east one must be as long in the file as the north ones.
TEST_F(TrackFile, AMetreIsAsLongEastAsNorthInTheFile) {
    begin("2195\n");
    install_graphics_drivers();
    const int N = 21;
    std::vector<float> north(N), east(N), heading(N, 0.0f);
    for (int k = 0; k < N; ++k) {
        north[std::size_t(k)] = 2.0f * float(k);
        east[std::size_t(k)] = 0.5f * float(k);
    }
    heading[10] = HALF_PI_F;
    std::string text(80, ' ');
    const std::array<std::string, TRANSIENT_CAPTION_LINES> caption{"  Track*.", "*.", "*.", "*."};
    TRANSIENT_TRACK_PLOT(io_units().unit_vector(), text, 0, PI_F, north, east, heading, caption, N, 1.0f,
                         0.0f, 0.0f, false);
    fio::flush_all();
    ASSERT_TRUE(dir.exists("tvq021.svg")) << lis();
    // The drawing is picture 2.
    const std::string svg = dir.read("tvq021.svg");
    const std::size_t from = svg.find("<g id=\"pic2\""), to = svg.find("<g id=\"pic", from + 1);
    ASSERT_NE(from, std::string::npos);
    const std::vector<Segment> all = svg_segments(svg.substr(from, to - from));
    // The frame's sides are the longest strokes; the axes, 0.7 of the
    // frame, the next.
    double longest = 0;
    for (const Segment& s : all)
        longest = std::max({longest, std::fabs(s.x1 - s.x0), std::fabs(s.y1 - s.y0)});
    auto axis_long = [&](double length) { return length > 0.6 * longest && length < 0.8 * longest; };
    double left = 1e9, right = -1e9, low = 1e9, high = -1e9;
    for (const Segment& s : all) {
        if (s.x0 == s.x1 && axis_long(std::fabs(s.y1 - s.y0)))
            left = std::min(left, s.x0), right = std::max(right, s.x0);
        if (s.y0 == s.y1 && axis_long(std::fabs(s.x1 - s.x0)))
            low = std::min(low, s.y0), high = std::max(high, s.y0);
    }
    ASSERT_LT(left, right);
    ASSERT_LT(low, high);

    // Inside the box, clear of its edges and their ticks.
    const double margin = 0.02 * (right - left);
    std::vector<double> up, across;
    for (const Segment& s : all) {
        const bool inside = std::min(s.x0, s.x1) > left + margin && std::max(s.x0, s.x1) < right - margin &&
                            std::min(s.y0, s.y1) > low + margin && std::max(s.y0, s.y1) < high - margin;
        if (!inside) continue;
        if (s.x0 == s.x1 && s.y0 != s.y1) up.push_back(std::fabs(s.y1 - s.y0));
        if (s.y0 == s.y1 && s.x0 != s.x1) across.push_back(std::fabs(s.x1 - s.x0));
    }
    ASSERT_EQ(up.size(), 2u) << "two arrows north";
    ASSERT_EQ(across.size(), 1u) << "one arrow east";
    EXPECT_NEAR(across[0] / up[0], 1.0, 0.02) << across[0] << " across, " << up[0] << " up";
    EXPECT_NEAR(up[1] / up[0], 1.0, 0.02);
    // The box itself is square.
    EXPECT_NEAR((right - left) / (high - low), 1.0, 0.01);
}

}  // namespace

}  // namespace plots_read_right_tests
