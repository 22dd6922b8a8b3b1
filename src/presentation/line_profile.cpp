// The profile of one mooring line: the printout node by node from the
// fairlead down to the anchor, and the plot of the line with its segment
// ends and the sea bottom.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogue/dialogue.hpp"
#include "graphics/core/kvgl_characters.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_plot.hpp"
#include "graphics/core/kvgl_transforms.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "presentation/result_plots.hpp"
#include "presentation/result_plots_internal.hpp"
#include "services/report_heading.hpp"
#include "statics/linecomp_dispatch.hpp"
#include "utility/math_constants.hpp"

namespace talvex {

namespace {

// Rows per screen page of the printout; the counter starts at the
// heading's lines.
constexpr int PROFILE_PAGE_ROWS = 19;
constexpr int PROFILE_HEADING_ROWS = 7;
// Most points the plotting layer draws in one table.
constexpr int PLOT_TABLE_LIMIT = 10000;

// Element count and buoy number of segment s (1-based) in a table of
// words integers per segment.
int segment_word(std::span<const int> segments, int words, int s, int row) {
    const std::size_t at = static_cast<std::size_t>(words) * static_cast<std::size_t>(s - 1) +
                           static_cast<std::size_t>(row - 1);
    if (at >= segments.size()) throw std::logic_error("line profile: segment table shorter than its segments");
    return segments[at];
}

// Checks the node and segment counts against the tables: N = 1 + the
// element counts, every table long enough.
void check_profile(std::span<const int> segments, int words, int N, int S,
                   std::initializer_list<std::span<const float>> node_tables) {
    if (N < 2 || S < 1 || words < SEGI_IBUOY)
        throw std::logic_error("line profile: fewer than two nodes or no segment");
    int nodes = 1;
    for (int s = 1; s <= S; ++s) {
        const int nel = segment_word(segments, words, s, SEGI_NEL);
        if (nel < 1) throw std::logic_error("line profile: a segment without elements");
        nodes += nel;
    }
    if (nodes != N) throw std::logic_error("line profile: node count differs from the segments' elements");
    for (auto t : node_tables)
        if (t.size() < static_cast<std::size_t>(N)) throw std::logic_error("line profile: node table shorter than N");
}

// The plot: nice intervals along an axis, the page the axes take of the
// frame (a share of its width and height), and the margin of the
// elevations (a share of their range at both ends).
constexpr int PROFILE_INTERVALS = 6;
constexpr float PROFILE_PAGE_FROM = 0.1f;
constexpr float PROFILE_PAGE_TO = 0.95f;
constexpr float PROFILE_MARGIN = 0.05f;
// With equal scales the shorter axis is never drawn shorter than this
// share of the frame, which its title needs.
constexpr float PROFILE_SHORTEST_AXIS = 0.2f;
// A character of the plot is this share of the frame's width.
constexpr float PROFILE_CHAR_WIDTH = 1.0f / 80.0f;

struct ProfileAxis {
    float from = 0, to = 1, step = 1;
};

// The nice steps (1, 2 or 5 times a power of ten) next above or at, and
// next below, a step.
float nice_step_at_least(float least) {
    float p = std::pow(10.0f, std::floor(std::log10(least)));
    for (;; p *= 10.0f)
        for (float m : {1.0f, 2.0f, 5.0f})
            if (m * p >= least * (1.0f - 1e-6f)) return m * p;
}
float nice_step_below(float step) {
    const float p = std::pow(10.0f, std::floor(std::log10(step) + 1e-6f));
    const float m = step / p;
    return m > 4.0f ? 2.0f * p : (m > 1.5f ? p : 0.5f * p);
}

// Ticks of the step from..to holds.
int ticks_within(const ProfileAxis& a, float step) {
    return static_cast<int>(std::floor(a.to / step + 1e-4f) - std::ceil(a.from / step - 1e-4f)) + 1;
}

// Equal scales: the axes take a page of the ranges' own shape, so that a
// metre has the same length along both.  The longer range spans the full
// page; the shorter one is centred across it, widened (elevations about
// their middle, distances beyond the far end) where it would give an axis
// too short for its title, and ticked as
// finely as its numbers, written along it, keep apart (and at least
// twice).  Returns the page (x from, x to, y from, y to) as shares of the
// frame.
std::array<float, 4> equal_scale_page(ProfileAxis& x, ProfileAxis& z) {
    const float full = PROFILE_PAGE_TO - PROFILE_PAGE_FROM;
    const bool wide = x.to - x.from >= z.to - z.from;
    ProfileAxis& longer = wide ? x : z;
    ProfileAxis& shorter = wide ? z : x;
    const float length = longer.to - longer.from;
    const float least = PROFILE_SHORTEST_AXIS / full * length;
    if (shorter.to - shorter.from < least) {
        if (wide) {
            const float middle = 0.5f * (shorter.from + shorter.to);
            shorter.from = middle - 0.5f * least;
            shorter.to = middle + 0.5f * least;
        } else {
            // Distances still start at the fairlead.
            shorter.to = shorter.from + least;
        }
    }
    const float range = shorter.to - shorter.from;
    const float side = full * range / length;
    // The widest number: the digits of the larger end and its sign, as
    // whole metres; a number is its characters and one more apart.
    const auto chars = [](float v) { return static_cast<float>(std::to_string(std::lround(v)).size()); };
    const float label = (std::max(chars(shorter.from), chars(shorter.to)) + 1.0f) * PROFILE_CHAR_WIDTH;
    float step = nice_step_at_least(label / side * range);
    while (ticks_within(shorter, step) < 2) step = nice_step_below(step);
    shorter.step = step;
    const float lo = 0.5f * (PROFILE_PAGE_FROM + PROFILE_PAGE_TO - side);
    if (wide) return {PROFILE_PAGE_FROM, PROFILE_PAGE_TO, lo, lo + side};
    return {lo, lo + side, PROFILE_PAGE_FROM, PROFILE_PAGE_TO};
}

void profile_heading(int unit, int line, float line_tension) {
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    fio::write_line(unit, "   Line profile for line" + fio::edit_I(line, 3) + ". Tension" +
                              fio::edit_F(line_tension / 1000.0f, 10, 1) + " kN");
    fio::write_line(unit, "   " + std::string(46, '-'));
    fio::write_line(unit, "");
    fio::write_line(unit, "   Distance from  Depth (m)  Lateral   Tension (kN)   Angle from   Segment Node");
    fio::write_line(unit, "   fairlead (m)             displ. (m) in line plane  vertical (deg)");
    fio::write_line(unit, "");
}

}  // namespace

// ---- printout ----------------------------------------------------------------------

void LINE_PROFILE_DATA(std::span<const float> distance, std::span<const float> lateral,
                       std::span<const float> depth, int type, std::span<const float> buoy,
                       std::span<const float> tension, std::span<const float> angle, int N, float line_tension,
                       int line, int S, std::span<const int> segments, std::span<const int> units, int& status) {
    status = 0;
    check_profile(segments, SEGI_ROWS, N, S, {distance, lateral, depth, tension, angle});
    bool buoys = false;
    for (int s = 1; s <= S; ++s) buoys = buoys || segment_word(segments, SEGI_ROWS, s, SEGI_IBUOY) != 0;
    buoys = buoys && S > 1;
    if (buoys && buoy.size() < 2 * static_cast<std::size_t>(S))
        throw std::logic_error("line profile: buoy table shorter than the segments");
    const int out = units[UV_OUTPUT - 1];
    const int report = units[UV_REPORT - 1];
    int ifile = 0, iresu = 0;
    ResultUnits ru{0, 0};

    // One table on a unit; pauses only on the output unit.  False when a
    // pause was aborted.
    auto table = [&](int unit, bool pauses) {
        profile_heading(unit, line, line_tension);
        int counter = PROFILE_HEADING_ROWS;
        auto row = [&](int node, int segment, float t, float a) {
            const std::size_t i = static_cast<std::size_t>(node - 1);
            fio::write_line(unit, "   " + fio::edit_F(distance[i], 8, 2) + "     " +
                                      fio::edit_F(depth[i], 7, 2) + "   " + fio::edit_F(lateral[i], 7, 2) +
                                      "      " + fio::edit_F(t / 1000.0f, 7, 1) + "         " +
                                      fio::edit_F(a * DEG_PER_RAD_F, 7, 2) + fio::edit_I(segment, 8) +
                                      fio::edit_I(node, 8));
        };
        auto own = [&](int node) { return std::pair{tension[static_cast<std::size_t>(node - 1)],
                                                    angle[static_cast<std::size_t>(node - 1)]}; };
        int node = N;
        for (int s = S; s >= 1; --s) {
            const int nel = segment_word(segments, SEGI_ROWS, s, SEGI_NEL);
            const bool has_buoy = buoys && segment_word(segments, SEGI_ROWS, s, SEGI_IBUOY) != 0;
            const float bt = has_buoy ? buoy[2 * static_cast<std::size_t>(s - 1)] : 0.0f;
            const float ba = has_buoy ? buoy[2 * static_cast<std::size_t>(s - 1) + 1] : 0.0f;
            if (s < S) {
                // The junction: the last node of the segment above, again,
                // under this segment's number.
                auto [t, a] = own(node + 1);
                if (has_buoy && type == 3) t = bt, a = ba;
                row(node + 1, s, t, a);
            }
            const int rows = s == S ? nel + 1 : nel;
            for (int k = 1; k <= rows; ++k, --node) {
                ++counter;
                if (pauses && counter % PROFILE_PAGE_ROWS == 0) {
                    int st = 0;
                    PRESS_RETURN(ifile, iresu, ru, 0, st);
                    if (st < 0) {
                        status = st;
                        return false;
                    }
                }
                auto [t, a] = own(node);
                if (has_buoy && type == 2 && s != 1 && k == rows) t = bt, a = ba;
                row(node, s, t, a);
            }
        }
        return true;
    };
    if (!table(out, true)) return;
    int answer = 0, st = 0;
    YESNO(ifile, iresu, ru, "Results to file ?", 0, answer, st);
    if (st < 0) {
        status = st;
        return;
    }
    if (answer == 1) table(report, false);
}

// ---- plot --------------------------------------------------------------------------

void LINE_PROFILE_PLOT(std::span<int> units, std::string& prompt, int line, std::span<const float> distance,
                       std::span<const float> elevation, int N, int S, int words, std::span<const int> segments,
                       int default_node, float line_tension, float slope, bool screen, int& status) {
    status = 0;
    check_profile(segments, words, N, S, {distance, elevation});
    reset_plot_caption();
    std::string& cap = plot_caption().text;
    set_caption_line(cap, 1, "    Profile of line No." + fio::edit_I(line, 3) + " for tension" + fio::edit_F(line_tension / 1000.0f, 9, 1) + " kN.*.");
    set_caption_line(cap, 2, "    Horizontal distance to anchor" + fio::edit_F(distance[0], 8, 1) + " m.*.");
    set_caption_line(cap, 3, "    Water depth" + fio::edit_F(-elevation[0], 8, 1) + " m.*.");
    set_caption_line(cap, 4, "*.");
    const std::string title = plot_title(std::string(16, ' ') + "LINE PROFILE*.");

    const PlotKind kind = screen ? PlotKind::Screen : PlotKind::Numbered;
    int code = units[static_cast<std::size_t>((screen ? UV_SCREEN_PLOT : UV_NEXT_PLOT) - 1)];
    ASK_PLOT_DEVICE(prompt, code, status);
    if (status < 0) return;

    int ifile = 0, iresu = 0;
    ResultUnits ru{0, 0};
    // The default width reaches past the anchor (node 1), which the caption
    // quotes, by a twentieth of its distance, so that the anchor stands
    // clear of the axis; and at least to the node the caller offers.
    const int node = default_node < 2 ? 1 : std::min(default_node, N - 1);
    const std::vector<std::string> names{"Xmax on plot (m)"};
    const std::vector<float> ranges{distance[static_cast<std::size_t>(N - 2)], 2.0f * distance[0]};
    std::vector<float> reals{std::clamp(
        (1.0f + PROFILE_MARGIN) * std::max(distance[0], distance[static_cast<std::size_t>(node - 1)]),
        ranges[0], ranges[1])};
    std::vector<int> ints(1, 0);
    std::vector<std::string> texts(1);
    READ_PARAMETERS(ifile, iresu, ru, "Xmax on plot (m)", 1, "R", names, ranges, reals, ints, texts, status);
    if (status < 0) return;
    const float xmax = reals[0];
    int equal = 1;
    YESNO(ifile, iresu, ru, "Equal scaling of axes?", 1, equal, status);
    if (status < 0) return;

    const int chars = run_heading().plot_title_length;
    const PlotCaptionLines caption{cap, chars, PLOT_CAPTION_LINES, chars};
    plot_in_frame_for_code(
        units, kind, code, title,
        [&](int orientation, const PlotBox& box) {
            DRAW_LINE_PROFILE(orientation, box, distance, elevation, N, S, words, segments, slope, xmax, equal);
        },
        caption, status);
}

void DRAW_LINE_PROFILE(int orientation, const PlotBox& box, std::span<const float> distance,
                       std::span<const float> elevation, int N, int S, int words, std::span<const int> segments,
                       float slope, float xmax, int equal) {
    check_profile(segments, words, N, S, {distance, elevation});
    const std::size_t n = static_cast<std::size_t>(N);
    float xmin = 0.0f, zmin = 0.0f, zmax = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        xmin = std::min(xmin, distance[i]);
        zmin = std::min(zmin, elevation[i]);
        zmax = std::max(zmax, elevation[i]);
    }

    const DrawingFrame f = set_drawing_window(box, orientation);
    kvgl::CSIZES(f.fw / 80.0f, f.fh / 40.0f);
    kvgl::BGNPIC(2);
    draw_open_frame(f);
    kvgl::CLICTL(1);

    // A flat profile, or a plot width at the smallest distance, would give
    // an empty range: widened first.  The elevations get a margin of a
    // twentieth of their range at both ends, so that neither the seabed
    // with the grounded line and the anchor nor the sea surface lies on an
    // axis line.
    float xlo = xmin, xhi = std::max(xmax, xmin);
    pre_niclab(xlo, xhi);
    pre_niclab(zmin, zmax);
    const float margin = PROFILE_MARGIN * (zmax - zmin);
    const float zlo = zmin - margin, zhi = zmax + margin;
    ProfileAxis x, z;
    kvgl::NICLAB(xlo, xhi, PROFILE_INTERVALS, x.from, x.to, x.step);
    kvgl::NICLAB(zlo, zhi, PROFILE_INTERVALS, z.from, z.to, z.step);
    if (xlo == 0.0f) x.from = 0.0f;
    // The distance axis ends at the width asked for.
    x.to = xhi;
    std::array<float, 4> page{PROFILE_PAGE_FROM, PROFILE_PAGE_TO, PROFILE_PAGE_FROM, PROFILE_PAGE_TO};
    if (equal == 1) page = equal_scale_page(x, z);
    kvgl::DEFPAG(page[0] * f.fw, page[1] * f.fw, 1);
    kvgl::DEFPAG(page[2] * f.fh, page[3] * f.fh, 2);
    kvgl::DEFAX(x.from, x.to, x.step, 1);
    kvgl::DEFAX(z.from, z.to, z.step, 2);
    // The ordinates are elevations (negative below the surface).
    draw_axes("Horizontal distance (m)*.", "  Elevation (m)*.");
    kvgl::CLIPAG(1);

    // The profile, in pieces the plotting layer takes, each starting at
    // the last point of the one before.
    for (std::size_t from = 0; from + 1 < n; from += PLOT_TABLE_LIMIT - 1) {
        const int count = static_cast<int>(std::min<std::size_t>(PLOT_TABLE_LIMIT, n - from));
        kvgl::PLOTAB(distance.subspan(from), elevation.subspan(from), count, 1);
    }
    kvgl::MSIZE(0.009f);
    kvgl::PLOMAR(distance, elevation, 1, 9);
    kvgl::MSIZE(0.006f);
    int top = 1;
    for (int s = 1; s <= S; ++s) {
        top += segment_word(segments, words, s, SEGI_NEL);
        const std::size_t i = static_cast<std::size_t>(top - 1);
        kvgl::PLOMAR(distance.subspan(i, 1), elevation.subspan(i, 1), 1, 7);
    }
    // The sea bottom from the anchor towards the fairlead.
    kvgl::PLOLIN(distance[0], elevation[0], MOVE);
    kvgl::PLOLIN(distance[n - 1], elevation[0] + std::tan(slope) * (distance[0] - distance[n - 1]), DRAW);
    kvgl::CLIPAG(0);
    kvgl::CLICTL(0);
    kvgl::ENDPIC();
    kvgl::IDEN();
}

}  // namespace talvex
