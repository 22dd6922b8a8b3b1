// The vertical projection plot of the mooring system (VRTMOO).
#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "graphics/core/kvgl_characters.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_plot.hpp"
#include "graphics/core/kvgl_transforms.hpp"
#include "model/mooring_system.hpp"
#include "model/thruster_system.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "presentation/projection_internal.hpp"
#include "presentation/result_plots.hpp"
#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "utility/math_constants.hpp"

namespace talvex {

namespace {

constexpr int VERTICAL_CAPTION_LENGTH = 66;
constexpr int CONTOUR_POINTS_MAX = 1000;

}  // namespace

namespace projection {

void drawing_frame(int orientation, const PlotBox& box) {
    const float ratio = (box[3] - box[2]) / (box[1] - box[0]);
    const float W = orientation == 1 ? ratio : 1.0f;
    const float H = orientation == 1 ? 1.0f : ratio;
    kvgl::CSIZES(W / 80.0f, H / 40.0f);
    kvgl::MSIZE(0.006f);
    if (orientation == 1) {
        kvgl::XLAT(1.0f, 0.0f);
        kvgl::ROTAD(90.0f, 3);
    }
    kvgl::VPORT(box[0], box[1], box[2], box[3]);
    kvgl::WINDW(0.0f, 1.0f, 0.0f, ratio);
    kvgl::DEFPAG(0.1f, 0.9f, 1);
    kvgl::DEFPAG(0.1f, 0.9f, 2);
    kvgl::BGNPIC(2);
    kvgl::LINE(0.0f, H, 0);
    kvgl::LINE(0.0f, 0.0f, 1);
    kvgl::LINE(W, 0.0f, 1);
    kvgl::LINE(W, H, 1);
    kvgl::CLICTL(1);
}

// Markers at the segment boundaries of each chosen line: at the line's
// first entry (the anchor, node 1), after each segment's elements, and so
// nseg + 1 markers per line.  east_north: drawn at (b, a), as the
// horizontal plot draws east against north; else at (a, b).
void segment_markers(const ProjectionPicture& p, bool east_north, int type) {
    MOORING_SYSTEM& m = mooring_system();
    int start = 0;
    for (int line : p.lines) {
        const int ich = m.lichar(line);
        const int nodes = line_nodes(line);
        const int last = start + nodes - 1;
        int e = start;
        auto mark = [&](int k) {
            if (k < start || k > last || ux(k) >= p.a.size()) return;
            const std::array<float, 1> a{p.a[ux(k)]}, b{p.b[ux(k)]};
            if (east_north)
                kvgl::PLOMAR(b, a, 1, type);
            else
                kvgl::PLOMAR(a, b, 1, type);
        };
        const int nseg = std::clamp(m.nseg(ich), 0, MAX_SEGS_PER_CHAR);
        for (int j = 0; j < nseg; ++j) {
            mark(e);
            const int slot = m.ifseg(ich) + j;
            if (slot >= 1 && slot <= MAX_SEG_SLOTS) e += m.nel(slot);
        }
        mark(e);
        start += nodes;
    }
}

void end_drawing() {
    kvgl::CLIPAG(0);
    kvgl::CLICTL(0);
    kvgl::ENDPIC();
    kvgl::IDEN();
}

}  // namespace projection

void DVMOO(int orientation, const PlotBox& box, const ProjectionPicture& p) {
    projection::drawing_frame(orientation, box);
    const float ylab = 0.75f * (p.ymin + p.ymax);

    float xmin = p.xmin, xmax = p.xmax, ymin = p.ymin, ymax = p.ymax;
    float nmin = 0, nmax = 0, step = 0;
    pre_niclab(xmin, xmax);
    kvgl::NICLAB(xmin, xmax, 6, nmin, nmax, step);
    kvgl::DEFAX(xmin, xmax, step, 1);
    pre_niclab(ymin, ymax);
    kvgl::NICLAB(ymin, ymax, 6, nmin, nmax, step);
    kvgl::DEFAX(ymin, ymax, step, 2);
    kvgl::AXIS(1, 1);
    kvgl::AXALAB();
    kvgl::AXTIT("Horizontal projection distance (m)*.", 36);
    kvgl::AXIS(1, -1);
    kvgl::AXIS(1, 2);
    kvgl::AXALAB();
    kvgl::AXTIT("  Elevation (m)*.", 17);
    kvgl::AXIS(1, -2);
    // Lines, the contour and the surface end at the axes box.
    kvgl::CLIPAG(1);

    const std::span<const float> a(p.a), b(p.b);
    int s = 0;
    // A label that would print over one already drawn (lines that project
    // onto each other) moves right by three characters until it is clear:
    // a character is 1/80 of the window, the axis 0.8 of it.
    const float char_width = (xmax - xmin) / (0.8f * 80.0f);
    std::vector<float> placed;
    auto polyline = [&](int n, int number) {
        if (n < 1 || ux(s + n) > a.size()) return;
        kvgl::PLOTAB(a.subspan(ux(s), ux(n)), b.subspan(ux(s), ux(n)), n, 1);
        float xlab = 0;
        bool found = false;
        int st = 0;
        XLOCAT(p.xmin, p.xmax, a.subspan(ux(s), ux(n)), b.subspan(ux(s), ux(n)), n, ylab, xlab, found,
               projection::output_unit(), st);
        if (found) {
            for (bool moved = true; moved;) {
                moved = false;
                for (float other : placed)
                    if (std::fabs(xlab - other) < 2.5f * char_width) {
                        xlab = other + 3.0f * char_width;
                        moved = true;
                    }
            }
            placed.push_back(xlab);
            kvgl::PLOLIN(xlab, ylab, 0);
            kvgl::CHARI(number, 2);
        }
        s += n;
    };
    for (int line : p.lines) polyline(projection::line_nodes(line), line);
    for (int c : p.curves) polyline(curve_sets().set_table(c, 1), c);

    projection::segment_markers(p, false, 47);
    const int nc = static_cast<int>(p.contour_a.size());
    if (nc >= 1) kvgl::PLOTAB(p.contour_a, p.contour_b, nc, 1);
    const std::array<float, 2> sx{p.xmin, p.xmax}, sy{0.0f, 0.0f};
    kvgl::PLOTAB(sx, sy, 2, 1);
    projection::end_drawing();
}

std::string vertical_scale_note(float xmin, float xmax, float ymin, float ymax) {
    // Both axes span the same length of the square drawing box.
    if (!(xmax > xmin) || !(ymax > ymin)) return "";
    const float ratio = (xmax - xmin) / (ymax - ymin);
    if (std::fabs(ratio - 1.0f) <= 0.1f) return "";
    if (ratio > 1.0f)
        return "    Vertical scale exaggerated" + fio::edit_F(ratio, 8, 1) + " times.*.";
    return "    Horizontal scale exaggerated" + fio::edit_F(1.0f / ratio, 8, 1) + " times.*.";
}

void RUN_VERTICAL_PROJECTION_PLOT(std::span<int> units, const ProjectionPicture& p, PlotKind kind, int& status) {
    const std::string first =
        "    Orientation of projection plane: " + fio::edit_F(p.angle * DEG_PER_RAD_F, 6, 1) +
        " degrees (from north)*.";
    // The axes as DVMOO draws them: a scale exaggeration is said in the
    // second caption line.
    float xmin = p.xmin, xmax = p.xmax, ymin = p.ymin, ymax = p.ymax;
    pre_niclab(xmin, xmax);
    pre_niclab(ymin, ymax);
    const std::string note = vertical_scale_note(xmin, xmax, ymin, ymax);
    projection::run_projection_plot(
        units, "     VERTICAL PROJECTION OF MOORING SYSTEM*.", first, VERTICAL_CAPTION_LENGTH,
        [&p](int orientation, const PlotBox& box) { DVMOO(orientation, box, p); }, kind, status, note);
}

void VRTMOO(std::span<float, 6> position_in, int& status) {
    const std::span<const float, 6> position(position_in);
    const int out = projection::output_unit();
    ProjectionPicture p;

    // 1-4: the lines and the curves to draw, and their point tables.
    if (!projection::choose_lines(p.lines, status)) return;
    if (!projection::choose_curves("Curves to be included in vertical projection plot", true, p.curves, status))
        return;
    if (!projection::allocate_points("VRTMOO", p, status)) return;

    // 5: the orientation of the projection plane.
    {
        const std::vector<std::string> lines{"ROTZ = Orientation of projection plane (angle about global Z axis)",
                                             "ROTZ = 0 gives gloabal XZ plane"};
        PRINT_TEXT_BLOCK(1, 0, 2, lines);
        int ifile = 0, iresu = 0, st = 0;
        ResultUnits ru{};
        const std::vector<std::string> names{"Angle ROTZ (deg)"};
        const std::vector<float> ranges{-360.0f, 360.0f};
        std::vector<float> reals{0.0f};
        std::vector<int> ints(1, 0);
        std::vector<std::string> texts(1);
        READ_PARAMETERS(ifile, iresu, ru, "Angle ROTZ (deg)", 1, "R", names, ranges, reals, ints, texts, st);
        if (st < 0) {
            status = st;
            return;
        }
        p.angle = reals[0] / DEG_PER_RAD_F;
    }
    const float cr = std::cos(p.angle), sr = std::sin(p.angle);

    // 6: the vessel contour, typed in vessel axes (x, z).
    {
        const std::vector<std::string> lines{"Enter points defining vessel contour in projection plane.",
                                             "The points  must be specified w. r. to vessel origin.",
                                             "If contour is not wanted enter 0 points."};
        PRINT_TEXT_BLOCK(2, 0, 3, lines);
        int count = 0, st = 0;
        const int r = projection::ask_contour(
            "VRTMOO", "Number of points for drawing vessel contour in XZ plane)", CONTOUR_POINTS_MAX, count,
            "XPROJ,ZPROJ for point number = ",
            {"X-coordinate for plot of vessel (m), XPROJ", "Z-coordinate for plot of vessel (m), ZPROJ"},
            [&](float x, float z) {
                const std::array<float, 3> g = VESSEL_POINT_TO_GLOBAL(std::array<float, 3>{x, 0.0f, z}, position);
                return std::array<float, 2>{g[0] * cr + g[1] * sr, g[2]};
            },
            p, st);
        if (r != projection::CONTOUR_DONE) {
            status = r == projection::CONTOUR_ABORTED ? st : -1;
            return;
        }
    }

    // 7: nothing to draw.
    if (p.lines.empty() && p.curves.empty() && p.contour_a.empty()) {
        projection::no_drawing(out);
        return;
    }

    // 8-11: the line shapes, the curves and the abscissa and depth ranges.
    std::array<float, 4> limits{1.0e10f, -1.0e10f, 1.0e10f, -1.0e10f};
    const bool filled = projection::fill_tables(
        "VRTMOO", p, position, true, false,
        [&](int, const projection::LineShape& shape, int n, std::span<float> a, std::span<float> b, int& st) {
            const std::array<float, 2> f{shape.fairlead[0], shape.fairlead[1]};
            TRVPRO(shape.coord, n, a, b, f, shape.direction - position[5], position, p.angle, out, st);
        },
        [&](std::span<const float> points, int n, std::span<float> a, std::span<float> b, int kind, int& st) {
            TRVPCU(points, n, a, b, kind, position, p.angle, out, st);
        },
        limits, status);
    if (!filled) return;

    // 12: depths become ordinates.
    if (!p.a.empty()) CRMUL(p.b, static_cast<int>(p.b.size()), -1.0f, out, status);
    if (!p.contour_b.empty()) CRMUL(p.contour_b, static_cast<int>(p.contour_b.size()), -1.0f, out, status);
    if (status < 0) return;

    // The default depth range reaches up to the sea surface (depth 0),
    // which the plot draws.
    limits[2] = std::min(limits[2], 0.0f);
    // Equal limits (a single point, a vertical line seen edge-on) would be
    // refused by the range check: widen them as the axes do.
    pre_niclab(limits[0], limits[1]);
    pre_niclab(limits[2], limits[3]);

    // 13-14: ranges (depths asked, ordinates drawn) and plot passes.
    std::span<int> units = io_units().unit_vector();
    projection::ranges_and_passes(
        "Lower and upper X and Y ranges",
        {"Lower plot limit of x-axis (m), XPMIN", "Upper plot limit of x-axis (m), XPMAX",
         "Lower plot limit of z-axis (m), ZPMIN", "Upper plot limit of z-axis (m), ZPMAX"},
        "Plot on screen ?", limits,
        [&p](const std::array<float, 4>& l) {
            // The ranges fill the square axes box; the caption states any
            // exaggeration of one scale over the other.
            p.xmin = l[0];
            p.xmax = l[1];
            p.ymin = -l[3];
            p.ymax = -l[2];
        },
        [&](PlotKind kind, int& st) { RUN_VERTICAL_PROJECTION_PLOT(units, p, kind, st); }, status);
}

}  // namespace talvex
