// The horizontal projection plot of the mooring system (HORMOO).
#include <algorithm>
#include <cmath>
#include <new>

#include "dialogue/dlg_questions.hpp"
#include "graphics/core/kvgl_characters.hpp"
#include "graphics/core/kvgl_plot.hpp"
#include "model/mooring_system.hpp"
#include "model/thruster_system.hpp"
#include "numerics/kinematics.hpp"
#include "numerics/waves_angles.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "presentation/projection_internal.hpp"
#include "services/io_units.hpp"
#include "utility/math_constants.hpp"

namespace talvex {

namespace {

constexpr int HORIZONTAL_CAPTION_LENGTH = 64;
constexpr int TYPED_CONTOUR_MAX = 100;

// The default contour: the fairleads of all defined lines in the order of
// their alfa (0 to 2 pi; equal angles keep the list order), closed.
void default_contour(std::span<const float, 6> position, ProjectionPicture& p) {
    MOORING_SYSTEM& m = mooring_system();
    std::vector<int> defined;
    const int nlin = std::clamp(mooring_sizes()(MS_NLIN), 0, MAX_LINES);
    for (int k = 1; k <= nlin; ++k) {
        const int l = m.line_list(k);
        if (l >= 1 && l <= MAX_LINES) defined.push_back(l);
    }
    p.contour_a.clear();
    p.contour_b.clear();
    if (defined.empty()) return;
    const int n = static_cast<int>(defined.size());
    std::vector<float> angle(ux(n));
    for (int k = 0; k < n; ++k) {
        const float a = m.alfa(defined[ux(k)]);
        angle[ux(k)] = a < 0.0f ? a + TWO_PI_F : a;
    }
    std::vector<int> order(ux(n), 0);
    SORT(n, angle, order);
    for (int j = 0; j < n; ++j) {
        const int l = defined[ux(order[ux(j)] - 1)];
        float north = 0, east = 0;
        TPXGL(position[0], position[1], position[5], m.tpx1(l), m.tpx2(l), north, east);
        p.contour_a.push_back(north);
        p.contour_b.push_back(east);
    }
    p.contour_a.push_back(p.contour_a.front());
    p.contour_b.push_back(p.contour_b.front());
}

// One extent stretched about its centre to the other, then each limit
// moved outward by 5 % of its own magnitude.
void stretch(float& lo, float& hi, float extent) {
    const float own = hi - lo;
    const float c = (lo + hi) * 0.5f;
    if (own > 0.0f) {
        lo = (lo - c) * extent / own + c;
        hi = (hi - c) * extent / own + c;
    } else {
        lo = c - 0.5f * extent;
        hi = c + 0.5f * extent;
    }
}

}  // namespace

void projection_default_ranges(float& xmin, float& xmax, float& ymin, float& ymax) {
    const float dx = xmax - xmin, dy = ymax - ymin;
    if (dx <= 0.0f && dy <= 0.0f) {
        // A single point: a range of 1 m either side of it.
        xmin -= 1.0f;
        xmax += 1.0f;
        ymin -= 1.0f;
        ymax += 1.0f;
    } else if (dx <= dy) {
        stretch(xmin, xmax, dy);
    } else {
        stretch(ymin, ymax, dx);
    }
    // Outward from the data, whatever side of zero a limit lies on.
    for (float* lo : {&xmin, &ymin}) *lo -= 0.05f * std::fabs(*lo);
    for (float* hi : {&xmax, &ymax}) *hi += 0.05f * std::fabs(*hi);
}

void DHMOO(int orientation, const PlotBox& box, const ProjectionPicture& p) {
    projection::drawing_frame(orientation, box);
    float nmin = 0, nmax = 0, step = 0;
    kvgl::NICLAB(p.ymin, p.ymax, 6, nmin, nmax, step);
    kvgl::DEFAX(p.ymin, p.ymax, step, 1);
    kvgl::NICLAB(p.xmin, p.xmax, 6, nmin, nmax, step);
    kvgl::DEFAX(p.xmin, p.xmax, step, 2);
    kvgl::AXIS(1, 1);
    kvgl::AXALAB();
    kvgl::AXTIT("  East (m)*.", 12);
    kvgl::AXIS(1, -1);
    kvgl::AXIS(1, 2);
    kvgl::AXALAB();
    kvgl::AXTIT("  North (m)*.", 13);
    kvgl::AXIS(1, -2);
    // Lines and the contour end at the axes box.
    kvgl::CLIPAG(1);

    const std::span<const float> north(p.a), east(p.b);
    int s = 0;
    // label_at: the entry, counted from the polyline's first, that carries
    // its number.
    auto polyline = [&](int n, int number, int label_at) {
        if (n < 1 || ux(s + n) > north.size()) return;
        kvgl::PLOTAB(east.subspan(ux(s), ux(n)), north.subspan(ux(s), ux(n)), n, 1);
        kvgl::PLOLIN(east[ux(s + label_at)], north[ux(s + label_at)], 0);
        kvgl::CHARI(number, 2);
        s += n;
    };
    // A line's number at its fairlead end, its last node.
    for (int line : p.lines) {
        const int n = projection::line_nodes(line);
        polyline(n, line, n - 1);
    }
    // A curve's number at its middle point.
    for (int c : p.curves) {
        const int n = curve_sets().set_table(c, 1);
        polyline(n, c, n / 2);
    }
    projection::segment_markers(p, true, 7);
    const int nc = static_cast<int>(p.contour_a.size());
    if (nc >= 1) kvgl::PLOTAB(p.contour_b, p.contour_a, nc, 1);
    projection::end_drawing();
}

void RUN_HORIZONTAL_PROJECTION_PLOT(std::span<int> units, const ProjectionPicture& p, PlotKind kind,
                                    int& status) {
    const std::string first =
        "    Heading of vessel = " + fio::edit_F(p.angle * DEG_PER_RAD_F, 7, 2) + "   deg. rel. North *.";
    projection::run_projection_plot(
        units, "     HORIZONTAL PROJECTION OF MOORING SYSTEM*.", first, HORIZONTAL_CAPTION_LENGTH,
        [&p](int orientation, const PlotBox& box) { DHMOO(orientation, box, p); }, kind, status);
}

void HORMOO(std::span<float, 6> position_in, int& status) {
    const std::span<const float, 6> position(position_in);
    const int out = projection::output_unit();
    MOORING_SYSTEM& m = mooring_system();
    const float psi = position[5];
    // Every table lives in p and in this call only: all are released on
    // every way out.
    ProjectionPicture p;
    p.angle = psi;

    if (!projection::choose_lines(p.lines, status)) return;
    if (!projection::choose_curves("Curves to be included in horizontal projection plot", false, p.curves,
                                   status))
        return;
    if (!projection::allocate_points("HORMOO", p, status)) return;

    // The vessel contour: none, through the fairleads, or typed in vessel
    // axes and turned by the heading.
    int count_default = 0;
    for (;;) {
        int ifile = 0, iresu = 0, st = 0, choice = 2;
        ResultUnits ru{};
        const std::vector<std::string> items{"No vessel plot ", "Default vessel plot",
                                             "Direct input of vessel coordinates"};
        MENU(ifile, iresu, ru, "DRAW VESSEL", 3, items, MENU_WITH_RETURN, choice, st);
        if (st < 0) {
            status = st;
            return;
        }
        if (choice == 0) return;
        if (choice == 1) {
            p.contour_a.clear();
            p.contour_b.clear();
            break;
        }
        if (choice == 3) {
            const int r = projection::ask_contour(
                "HORMOO", "Number of points for drawing vessel (in projection plane)", TYPED_CONTOUR_MAX,
                count_default, "XPROJ,YPROJ for point number = ",
                {"X-coordinate for plot of vessel (m), XPROJ", "Y-coordinate for plot of vessel (m), YPROJ"},
                [&](float x, float y) {
                    std::array<float, 2> ne{};
                    TPXGL(position[0], position[1], psi, x, y, ne[0], ne[1]);
                    return ne;
                },
                p, st);
            if (r == projection::CONTOUR_NO_MEMORY) {
                status = -1;
                return;
            }
            if (r == projection::CONTOUR_DONE) break;
            continue;  // an aborted answer returns to the menu
        }
        default_contour(position, p);
        PRINT_TEXT_BLOCK(1, 0, 0, std::span<const std::string>());
        break;
    }

    if (p.lines.empty() && p.curves.empty() && p.contour_a.empty()) {
        projection::no_drawing(out);
        return;
    }

    // North (a) and east (b) of the lines, curves and contour.
    std::array<float, 4> limits{1.0e10f, -1.0e10f, 1.0e10f, -1.0e10f};
    const bool filled = projection::fill_tables(
        "HORMOO", p, position, false, true,
        [&](int line, const projection::LineShape& shape, int n, std::span<float> a, std::span<float> b, int& st) {
            LINE_TO_HORIZONTAL_PLANE(shape.coord, n, a, b, m.tpx1(line), m.tpx2(line), m.alfa(line), position[0],
                                     position[1], psi, out, st);
        },
        [&](std::span<const float> points, int n, std::span<float> a, std::span<float> b, int kind, int& st) {
            TRHPCU(points, n, a, b, kind, position[0], position[1], psi, out, st);
        },
        limits, status);
    if (!filled) return;
    projection_default_ranges(limits[0], limits[1], limits[2], limits[3]);

    std::span<int> units = io_units().unit_vector();
    projection::ranges_and_passes(
        "Lower and upper X and Y limits",
        {"Lower plot limit of x-axis (m), XPMIN", "Upper plot limit of x-axis (m), XPMAX",
         "Lower plot limit of y-axis (m), YPMIN", "Upper plot limit of y-axis (m), YPMAX"},
        "Plot on screen?", limits,
        [&p](const std::array<float, 4>& l) {
            p.xmin = l[0];
            p.xmax = l[1];
            p.ymin = l[2];
            p.ymax = l[3];
        },
        [&](PlotKind kind, int& st) { RUN_HORIZONTAL_PROJECTION_PLOT(units, p, kind, st); }, status);
}

}  // namespace talvex
