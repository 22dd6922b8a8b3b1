// Geometry, label rule and shared dialogue of the projection plots.
#include <algorithm>
#include <cmath>
#include <new>

#include "dialogue/dlg_questions.hpp"
#include "model/env_state.hpp"
#include "model/line_geometry.hpp"
#include "model/line_selection.hpp"
#include "model/mooring_system.hpp"
#include "model/thruster_system.hpp"
#include "numerics/characteristic_interp.hpp"
#include "numerics/kinematics.hpp"
#include "numerics/table_lookup.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "presentation/projection_internal.hpp"
#include "services/io_units.hpp"
#include "services/report_heading.hpp"
#include "services/tvqerr.hpp"
#include "statics/linecomp_dispatch.hpp"
#include "utility/text_words.hpp"

namespace talvex {

// ---- services ----------------------------------------------------------------

namespace {

// Builds the default service table; only LINE_CONFIGURATION is set, and it is set to the routine
// of that name, so line_shape calls the ordinary line statics unless a caller replaces the entry.
ProjectionServices projection_defaults() {
    ProjectionServices s;
    s.LINE_CONFIGURATION = LINE_CONFIGURATION;
    return s;
}

// Sends the point-count error for a projection routine as one line through TVQERR at error
// severity, with the routine's name as the owner.
void too_few_points(const char* name, int n, int unit) {
    const std::string line =
        fio::list_directed({"NUMBER OF POINTS, NPL MUST BE GREATER THAN ZERO"
                            "NPL = ",
                            n});
    TVQERR(name, 1, {std::string_view(line)}, SEVERITY_ERROR, unit);
}

// Writes the point-count error as three plain lines straight to the given unit, with NPL edited to
// the given field width, instead of going through TVQERR.
void three_line_notice(const char* name, int n, int width, int unit) {
    fio::write_line(unit, std::string("     *** ERROR IN ROUTINE ") + name + " ***");
    fio::write_line(unit, "     NUMBER OF POINTS, NPL MUST BE GREATER THAN ZERO");
    fio::write_line(unit, "     NPL = " + fio::edit_I(n, width));
}

}  // namespace

// The table is a function-local static built once on first use, so a replaced entry stays in force
// for every later line_shape call until reset_projection_services restores the defaults.
ProjectionServices& projection_services() {
    static ProjectionServices s = projection_defaults();
    return s;
}

void reset_projection_services() { projection_services() = projection_defaults(); }

// ---- geometry ----------------------------------------------------------------

std::array<float, 3> VESSEL_POINT_TO_GLOBAL(std::span<const float, 3> point, std::span<const float, 6> position) {
    // Turns the point by the three angles in position[3..5] through ROTATE_6DOF, then shifts it by
    // position[0..2]; with all three angles zero it returns the point plus the vessel position.
    std::array<float, 3> g{};
    ROTATE_6DOF(g.data(), point.data(), position[3], position[4], position[5]);
    for (int k = 0; k < 3; ++k) g[ux(k)] += position[ux(k)];
    return g;
}

// Only widens vmin and vmax and never resets them, so the caller must seed them (HORMOO starts
// from 1e10 and -1e10); at most min(n, size) entries are read, and n <= 0 leaves both untouched.
void MINMAX(std::span<const float> values, int n, float& vmin, float& vmax) {
    const int m = std::min(n, static_cast<int>(values.size()));
    for (int i = 0; i < m; ++i) {
        vmin = std::min(vmin, values[ux(i)]);
        vmax = std::max(vmax, values[ux(i)]);
    }
}

// Scales the first n values in place; n <= 0 writes a two-line error to the unit and sets status
// to -1 without touching the values.
void CRMUL(std::span<float> values, int n, float factor, int unit, int& status) {
    if (n <= 0) {
        fio::write_line(unit, "     *** ERROR IN ROUTINE CRMUL ***");
        fio::write_line(unit, "     NUMBER OF POINT MUST BE GREATER THAN ZERO, NP = " + fio::edit_I(n, 6));
        status = -1;
        return;
    }
    const int m = std::min(n, static_cast<int>(values.size()));
    for (int i = 0; i < m; ++i) values[ux(i)] *= factor;
}

// Projects line nodes (three floats per node) onto the vertical plane whose horizontal axis points
// along rotz; the caller must supply at least 3n node floats and n slots in abscissa and depth.
void TRVPRO(std::span<const float> nodes, int n, std::span<float> abscissa, std::span<float> depth,
            std::span<const float, 2> fairlead, float a, std::span<const float, 6> position, float rotz, int unit,
            int& status) {
    if (n < 1) {
        too_few_points("TRVPRO", n, unit);
        status = -1;
        return;
    }
    // The line runs from the fairlead at angle a from the heading, so adding the heading
    // position[5] gives its global direction.
    const float beta = a + position[5];
    const float cb = std::cos(beta), sb = std::sin(beta);
    const float cr = std::cos(rotz), sr = std::sin(rotz);
    for (int i = 0; i < n; ++i) {
        // The first float of a node is its horizontal run from the fairlead, so its point is
        // fairlead + r·(cos beta, sin beta), and the abscissa is that point's component along
        // rotz; with rotz 0 it is fairlead[0] + r·cos beta.
        const float r = nodes[ux(3 * i)];
        abscissa[ux(i)] = cr * (fairlead[0] + r * cb) + sr * (fairlead[1] + r * sb);
        depth[ux(i)] = nodes[ux(3 * i + 2)];
    }
    status = 0;
}

// Projects curve points onto the same vertical plane as TRVPRO; kind 1 marks points given in
// vessel axes, and any other kind takes them as already global.
void TRVPCU(std::span<const float> points, int n, std::span<float> abscissa, std::span<float> depth, int kind,
            std::span<const float, 6> position, float rotz, int unit, int& status) {
    if (n < 1) {
        too_few_points("TRVPCU", n, unit);
        status = -1;
        return;
    }
    const float cr = std::cos(rotz), sr = std::sin(rotz);
    for (int i = 0; i < n; ++i) {
        std::array<float, 3> g{points[ux(3 * i)], points[ux(3 * i + 1)], points[ux(3 * i + 2)]};
        // Vessel-axis points are first moved with the full six-degree position, so roll and pitch
        // reach the depth as well.
        if (kind == 1) g = VESSEL_POINT_TO_GLOBAL(g, position);
        abscissa[ux(i)] = g[0] * cr + g[1] * sr;
        depth[ux(i)] = g[2];
    }
    status = 0;
}

// A node's first two floats are its run along and across the line's own plane; turning them by
// alfa and shifting by the fairlead (tpx1, tpx2) gives vessel axes, then turning by psi and
// shifting by (x1, x2) gives north and east.
void LINE_TO_HORIZONTAL_PLANE(std::span<const float> nodes, int n, std::span<float> north, std::span<float> east,
                              float tpx1, float tpx2, float alfa, float x1, float x2, float psi, int unit,
                              int& status) {
    if (n < 1) {
        three_line_notice("LINE_TO_HORIZONTAL_PLANE", n, 3, unit);
        status = -1;
        return;
    }
    const float ca = std::cos(alfa), sa = std::sin(alfa);
    const float cp = std::cos(psi), sp = std::sin(psi);
    for (int i = 0; i < n; ++i) {
        const float r = nodes[ux(3 * i)], q = nodes[ux(3 * i + 1)];
        // With alfa and psi both zero this gives north = x1 + tpx1 + r and east = x2 + tpx2 + q.
        const float u = tpx1 + r * ca - q * sa, v = tpx2 + r * sa + q * ca;
        north[ux(i)] = x1 + u * cp - v * sp;
        east[ux(i)] = x2 + u * sp + v * cp;
    }
    status = 0;
}

// Curve points of kind 1 are in vessel axes and are turned by the heading and moved to the vessel
// position; any other kind is copied as north and east unchanged, and the third coordinate is not
// used.
void TRHPCU(std::span<const float> points, int n, std::span<float> north, std::span<float> east, int kind,
            float x1, float x2, float psi, int unit, int& status) {
    if (n < 1) {
        three_line_notice("TRHPCU", n, 3, unit);
        status = -1;
        return;
    }
    const float cp = std::cos(psi), sp = std::sin(psi);
    for (int i = 0; i < n; ++i) {
        const float p1 = points[ux(3 * i)], p2 = points[ux(3 * i + 1)];
        if (kind == 1) {
            north[ux(i)] = x1 + p1 * cp - p2 * sp;
            east[ux(i)] = x2 + p1 * sp + p2 * cp;
        } else {
            north[ux(i)] = p1;
            east[ux(i)] = p2;
        }
    }
    status = 0;
}

// Finds the first place where the polyline y crosses the level ylab and gives the x there; found
// is true only when that x lies within [xmin, xmax], and xlab and status are written only when a
// crossing is met.
void XLOCAT(float xmin, float xmax, std::span<const float> x, std::span<const float> y, int n, float ylab,
            float& xlab, bool& found, int unit, int& status) {
    found = false;
    n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});
    if (n < 2) return;
    // The side of ylab that y[0] lies on decides the direction looked for; a y[0] exactly on ylab
    // counts as above, so only a later point below ylab is a crossing.
    const bool upward = y[0] < ylab;
    for (int i = 1; i < n; ++i) {
        const bool crossed = upward ? y[ux(i)] > ylab : y[ux(i)] < ylab;
        if (!crossed) continue;
        // x as a function of y on the two points of the crossing.
        const float yy[2] = {y[ux(i - 1)], y[ux(i)]};
        const float xx[2] = {x[ux(i - 1)], x[ux(i)]};
        int st = 0;
        float at = 0.0f;
        // LINEEX is asked for x at ylab with the two y values as its abscissa, so the result comes
        // from the segment that holds the crossing only.
        LINEEX(yy, xx, 2, ylab, 0.0f, 0.0f, 0, 0, at, st, unit);
        status = st;
        if (st >= 0) {
            xlab = at;
            // A failing LINEEX leaves found false but still ends the search at this first
            // crossing.
            found = xmin <= at && at <= xmax;
        }
        return;
    }
}

// ---- the shared dialogue -----------------------------------------------------

namespace projection {

namespace {

// The curve-set count from the model sizes, held within 0 and MAX_CURVE_SETS so the choice loop
// never offers numbers beyond the curve table.
int curve_count() { return std::clamp(mooring_sizes()(MS_NCURVESETS), 0, MAX_CURVE_SETS); }

}  // namespace

int output_unit() { return io_units().unit(UV_OUTPUT); }

// Reports a failed allocation through TVQERR on the message unit with a fixed STAT value of 1, as
// the caught bad_alloc carries no status code.
void allocation_error(const char* owner) {
    const std::string line = fio::list_directed({"Allocation error. STAT=", 1});
    TVQERR(owner, 1, {std::string_view(line)}, SEVERITY_ERROR, error_unit());
}
int error_unit() { return io_units().unit(UV_MESSAGE); }

// Returns false only when the selection dialogue aborts (status then holds its code); when no line
// qualifies it prints a notice and returns true with an empty list.
bool choose_lines(std::vector<int>& lines, int& status) {
    lines.clear();
    MOORING_SYSTEM& m = mooring_system();
    std::vector<int> offered;
    const int nlin = std::clamp(mooring_sizes()(MS_NLIN), 0, MAX_LINES);
    for (int i = 1; i <= nlin; ++i) {
        const int l = m.line_list(i);
        // A line is offered only if its number is in range, it is still intact and it is
        // segmented, so every chosen line has nodes for line_shape.
        if (l >= 1 && l <= MAX_LINES && m.intact(l) != 0 && IS_SEGMENTED_LINE(l)) offered.push_back(l);
    }
    if (offered.empty()) {
        text_block(1, 1, {"No lines to be plotted"});
        return true;
    }
    std::array<int, MAX_LINES> sel{};
    int nsel = 0, st = 0;
    std::string prompt;
    std::array<std::string, 3> help;
    REAMIL(MAX_LINES, static_cast<int>(offered.size()), offered.data(), nsel, sel.data(), MAX_LINES, 1, prompt,
           help, output_unit(), st);
    if (st < 0) {
        status = st;
        return false;
    }
    // Answers outside 1..MAX_LINES are dropped rather than reported.
    for (int i = 0; i < std::clamp(nsel, 0, MAX_LINES); ++i) {
        const int l = sel[ux(i)];
        if (l >= 1 && l <= MAX_LINES) lines.push_back(l);
    }
    return true;
}

// Returns false only on an aborted read; on every other path the chosen list (possibly empty) is
// printed, and blank_after_none only changes the spacing of the "none" notice.
bool choose_curves(const std::string& heading, bool blank_after_none, std::vector<int>& curves, int& status) {
    curves.clear();
    const int ncurves = curve_count();
    if (ncurves >= 1) {
        text_block(2, 1,
                   {heading, "IL = A        : All (possibles) curves included", "IL = E        : End of input",
                    "IC = integer  : Curve number IC will be included"});
        // The first prompt offers "A"; after one valid number the default turns to "E", so an
        // empty reply then ends the list instead of adding all curves.
        std::string answer_default = "A";
        for (;;) {
            int ifile = 0, iresu = 0, st = 0;
            ResultUnits ru{};
            const std::vector<std::string> names{"Curve number"};
            const std::vector<float> ranges{0.0f, 0.0f};
            std::vector<float> reals(1, 0.0f);
            std::vector<int> ints(1, 0);
            std::vector<std::string> texts{answer_default};
            READ_PARAMETERS(ifile, iresu, ru, "Curve number", 1, "C", names, ranges, reals, ints, texts, st);
            if (st < 0) {
                // An abort or the end of the input ends the command.
                status = st;
                return false;
            }
            std::string answer = texts[0];
            // Padding to 16 characters makes answer[0] defined even for an empty reply.
            answer.resize(16, ' ');
            const char c = answer[0];
            if (c == 'A' || c == 'a') {
                // "A" appends every curve after any numbers already taken, so a number typed
                // before "A" appears twice.
                for (int k = 1; k <= ncurves; ++k) curves.push_back(k);
                break;
            }
            if (c == 'E' || c == 'e') break;
            float real = 0.0f;
            int ic = 0, dst = 0;
            DECODE_NUMBER(real, ic, std::string_view(answer), dst);
            if (dst >= 0 && ic >= 1 && ic <= ncurves) {
                curves.push_back(ic);
                // A number outside 1..ncurves or an unreadable reply is ignored silently and the
                // question is asked again.
                answer_default = "E";
            }
        }
    }
    if (curves.empty()) {
        text_block(1, blank_after_none ? 1 : 0, {"No curves will be plotted"});
    } else {
        text_block(1, 0, {"The following curves will be plotted:"});
        std::vector<fio::Value> values;
        for (int c : curves) values.emplace_back(c);
        // The format prints up to 16 curve numbers per record.
        fio::write_fmt(output_unit(), "(16(2X,I3),/)", std::span<const fio::Value>(values));
    }
    return true;
}

// Column 1 of the set table holds the point count, column 2 the kind passed to the curve
// projection, and column 3 the first index in the point table.
bool curve_points(int ic, std::vector<float>& points, int& kind, int unit) {
    const CURVE_SETS& cs = curve_sets();
    const int n = cs.set_table(ic, 1);
    kind = cs.set_table(ic, 2);
    const int first = cs.set_table(ic, 3);
    points.clear();
    if (n < 1) return true;  // reported by the projection
    // The points first..first+n-1 must all lie in the point table; with n = 4 and first = 10 they
    // are 10 to 13, giving 12 floats.
    if (first < 1 || first + n - 1 > MAX_CURVE_POINTS) {
        fio::write_line(unit, " Curve " + fio::edit_I(ic, 2) + ": its points lie outside the curve point table");
        return false;
    }
    // Points are stored as three coordinates per point, the layout TRVPCU and TRHPCU read.
    points.reserve(ux(3 * n));
    for (int i = 0; i < n; ++i)
        for (int k = 1; k <= 3; ++k) points.push_back(cs.points(k, first + i));
    return true;
}

// A line has one node more than the element total of its characteristic; 20 elements give 21
// nodes, the count allocate_points and fill_tables reserve for it.
int line_nodes(int line) {
    MOORING_SYSTEM& m = mooring_system();
    return m.nelsum(m.lichar(line)) + 1;
}

// Returns SHAPE_FAILED with status set from the failing step, SHAPE_NO_MEMORY with status -1, or
// SHAPE_OK with distance, direction, the global fairlead and 3 floats per node in shape.coord.
int line_shape(const char* owner, int line, std::span<const float, 6> position, bool relative_direction,
               LineShape& shape, int& status) {
    MOORING_SYSTEM& m = mooring_system();
    const int out = output_unit();
    const int ich = m.lichar(line);
    // The horizontal fairlead and anchor coordinates are per line, but their depths come through
    // the characteristic index ich.
    const std::array<float, 3> F{m.tpx1(line), m.tpx2(line), m.tpx3(ich)};
    const std::array<float, 3> A{m.x1ganc(line), m.x2ganc(line), m.x3ganc(ich)};
    float d = 0.0f, beta = 0.0f, vertical = 0.0f;
    int st = 0;
    ANDIST_D(F.data(), position, A.data(), d, beta, vertical, st);
    if (st < 0) {
        status = st;
        return SHAPE_FAILED;
    }
    shape.distance = d;
    shape.direction = beta;
    // The current acts along and across the line's plane: the direction of
    // the anchor relative to the heading (vertical plot) or the line's alfa.
    const float a = relative_direction ? beta - position[5] : m.alfa(line);
    const CurrentProfile& cp = current_profile();
    // A characteristic with a zero current flag gets no current levels, so the statics run in
    // still water.
    const int ncur = m.icurli(ich) != 0 ? std::clamp(cp.NLCUR, 0, MAX_CURRENT_LEVELS) : 0;
    std::array<float, MAX_CURRENT_LEVELS> v1{}, v2{};
    CURLI1(ncur, cp.CURVEL.data(), cp.CURDIR.data(), v1.data(), a, position[5], out, st);
    // The second conversion runs only when the first succeeded, so the single check below covers
    // both.
    if (st >= 0) POLAR_TO_X2(ncur, cp.CURVEL.data(), cp.CURDIR.data(), v2.data(), a, position[5], out, st);
    if (st < 0) {
        status = st;
        return SHAPE_FAILED;
    }
    shape.fairlead = VESSEL_POINT_TO_GLOBAL(F, position);
    const int nodes = line_nodes(line);
    std::vector<float> tens, angle, extra;
    try {
        // All four tables are sized before the statics call, which writes one entry per node into
        // each; the coordinate table holds three floats per node.
        shape.coord.assign(ux(3 * nodes), 0.0f);
        tens.assign(ux(nodes), 0.0f);
        angle.assign(ux(nodes), 0.0f);
        extra.assign(ux(nodes), 0.0f);
    } catch (const std::bad_alloc&) {
        allocation_error(owner);
        status = -1;
        return SHAPE_NO_MEMORY;
    }
    // Starting forces from the characteristic table, as the line statics
    // expect them.
    float t = 0, fx = 0, fy = 0, fz = 0;
    int xst = 0;
    XLTEN(0, line, d, 3, &m.tenslc(1, 1, line), &m.txlc(1, 1, line), &m.tylc(1, 1, line), &m.tzlc(1, 1, line),
          &m.xllc(1, 1, line), m.npocha(ich), t, fx, fy, fz, xst, io_units().unit(UV_INPUT), out);
    float susp = 0, ground = 0, tanch = 0, astart = 0;
    int ibot = 0;
    st = 0;
    // Called through the service table so a replaced routine is used; only shape.coord is kept,
    // and the tension, angle and extra tables are dropped on return.
    projection_services().LINE_CONFIGURATION(line, 2, m.x3ganc(ich), shape.fairlead[2], 0, ncur, cp.ZLEV.data(),
                                             v1.data(), v2.data(), shape.coord.data(), tens.data(), angle.data(),
                                             extra.data(), d, t, fx, fy, fz, susp, ground, tanch, 0, astart, ibot,
                                             out, st);
    if (st < 0) {
        status = st;
        return SHAPE_FAILED;
    }
    return SHAPE_OK;
}

// The current limits are offered as defaults; the loop asks again until both pairs are strictly
// increasing, and the outputs change only on an accepted answer.
bool ask_ranges(const std::string& heading, const std::array<std::string, 4>& names, float& xmin, float& xmax,
                float& ymin, float& ymax, int& status) {
    for (;;) {
        int ifile = 0, iresu = 0, st = 0;
        ResultUnits ru{};
        const std::vector<std::string> n(names.begin(), names.end());
        const std::vector<float> ranges{-1.0e10f, 1.0e10f, -1.0e10f, 1.0e10f,
                                        -1.0e10f, 1.0e10f, -1.0e10f, 1.0e10f};
        std::vector<float> reals{xmin, xmax, ymin, ymax};
        std::vector<int> ints(4, 0);
        std::vector<std::string> texts(4);
        READ_PARAMETERS(ifile, iresu, ru, heading, 4, "RRRR", n, ranges, reals, ints, texts, st);
        if (st < 0) {
            status = st;
            return false;
        }
        // Equal limits are rejected too, so 5 to 5 is asked again.
        if (reals[0] < reals[1] && reals[2] < reals[3]) {
            xmin = reals[0];
            xmax = reals[1];
            ymin = reals[2];
            ymax = reals[3];
            return true;
        }
        text_block(1, 0, {"*** ERROR INPUT ***, Value(s) out of range!"});
    }
}

namespace {

// The three plot questions; true when new ranges are wanted.
bool plot_passes(const std::string& first_question, const std::function<void(PlotKind, int&)>& pass,
                 int& status) {
    int ifile = 0, iresu = 0;
    ResultUnits ru{};
    // The first question defaults to yes and the file question to no; a yes runs one pass of the
    // matching kind, and its status is ignored.
    const std::pair<const char*, int> questions[] = {{first_question.c_str(), 1}, {"Plot to file ?", 0}};
    for (int k = 0; k < 2; ++k) {
        int answer = 0, st = 0, default_answer = questions[k].second;
        YESNO(ifile, iresu, ru, questions[k].first, default_answer, answer, st);
        if (st < 0) {
            status = st;
            return false;
        }
        if (answer == 1) {
            int pst = 0;
            pass(k == 0 ? PlotKind::Screen : PlotKind::Numbered, pst);
        }
    }
    int answer = 0, st = 0;
    // A yes sends ranges_and_passes back to the range question, with the last accepted limits as
    // defaults.
    YESNO(ifile, iresu, ru, "Do you want to set NEW RANGES on plot?", 0, answer, st);
    if (st < 0) {
        status = st;
        return false;
    }
    return answer == 1;
}

}  // namespace

// Repeats ask ranges, apply, plot passes until the user wants no new ranges or a read aborts;
// status is written only on an abort.
void ranges_and_passes(const std::string& heading, const std::array<std::string, 4>& names,
                       const std::string& first_question, std::array<float, 4>& limits,
                       const std::function<void(const std::array<float, 4>&)>& apply,
                       const std::function<void(PlotKind, int&)>& pass, int& status) {
    for (;;) {
        // ask_ranges writes the limits only when the answer is accepted, so apply always sees
        // increasing pairs.
        if (!ask_ranges(heading, names, limits[0], limits[1], limits[2], limits[3], status)) return;
        apply(limits);
        if (!plot_passes(first_question, pass, status)) return;
    }
}

// Sizes a and b to the sum of all line node counts and curve point counts, in the order
// fill_tables fills them; a negative curve count adds nothing.
bool allocate_points(const char* owner, ProjectionPicture& p, int& status) {
    long long total = 0;
    for (int line : p.lines) total += line_nodes(line);
    // Curves are counted from the set table without the range check of curve_points, which
    // fill_tables applies later.
    for (int c : p.curves) total += std::max(curve_sets().set_table(c, 1), 0);
    try {
        p.a.assign(static_cast<std::size_t>(std::max(total, 0LL)), 0.0f);
        p.b.assign(p.a.size(), 0.0f);
    } catch (const std::bad_alloc&) {
        allocation_error(owner);
        status = -1;
        return false;
    }
    return true;
}

// Reads a point count in 0..max, then that many points, each mapped by place into the plot plane;
// count is updated to the clamped value so the next call offers it as the default.
int ask_contour(const char* owner, const std::string& count_name, int max, int& count,
                const std::string& point_heading, const std::array<std::string, 2>& names,
                const std::function<std::array<float, 2>(float, float)>& place, ProjectionPicture& p, int& st) {
    int ifile = 0, iresu = 0;
    ResultUnits ru{};
    std::vector<float> reals{0.0f};
    std::vector<int> ints{count};
    std::vector<std::string> texts(1);
    st = 0;
    READ_PARAMETERS(ifile, iresu, ru, count_name, 1, "I", std::vector<std::string>{count_name},
                    std::vector<float>{0.0f, float(max)}, reals, ints, texts, st);
    if (st < 0) return CONTOUR_ABORTED;
    // A typed count above max is cut down to max rather than rejected.
    const int N = std::clamp(ints[0], 0, max);
    count = N;
    try {
        p.contour_a.assign(ux(N), 0.0f);
        p.contour_b.assign(ux(N), 0.0f);
    } catch (const std::bad_alloc&) {
        allocation_error(owner);
        return CONTOUR_NO_MEMORY;
    }
    const std::vector<std::string> point_names(names.begin(), names.end());
    const std::vector<float> ranges{-1.0e10f, 1.0e10f, -1.0e10f, 1.0e10f};
    // The point values live outside the loop, so each point is offered the previous one as its
    // default.
    std::vector<float> xy{0.0f, 0.0f};
    for (int i = 1; i <= N; ++i) {
        std::vector<int> pi(2, 0);
        std::vector<std::string> pt(2);
        st = 0;
        READ_PARAMETERS(ifile, iresu, ru, point_heading + fio::edit_I(i, 3), 2, "RR", point_names, ranges, xy, pi,
                        pt, st);
        if (st < 0) {
            // An abort during the points clears the contour, leaving nothing half-filled; an abort
            // at the count question leaves the old contour in place.
            p.contour_a.clear();
            p.contour_b.clear();
            return CONTOUR_ABORTED;
        }
        // place turns the typed pair into plot coordinates; HORMOO turns vessel axes into north
        // and east with the heading.
        const std::array<float, 2> ab = place(xy[0], xy[1]);
        p.contour_a[ux(i - 1)] = ab[0];
        p.contour_b[ux(i - 1)] = ab[1];
    }
    return CONTOUR_DONE;
}

// Fills a and b with the projected lines, then curves, in the order allocate_points counted them,
// and widens limits over them and over the contour, which stays in its own tables.
bool fill_tables(const char* owner, ProjectionPicture& p, std::span<const float, 6> position,
                 bool relative_direction, bool keep_config_status, const LineProjection& project_line,
                 const CurveProjection& project_curve, std::array<float, 4>& limits, int& status) {
    const int out = output_unit();
    int s = 0;
    // The next n entries from s: projected, then taken into the limits.
    auto take = [&](int n, const std::function<void(std::span<float>, std::span<float>, int&)>& project) {
        const std::span<float> a = std::span<float>(p.a).subspan(ux(s), ux(n));
        const std::span<float> b = std::span<float>(p.b).subspan(ux(s), ux(n));
        int st = 0;
        project(a, b, st);
        if (st < 0) {
            status = -1;
            return false;
        }
        MINMAX(a, n, limits[0], limits[1]);
        MINMAX(b, n, limits[2], limits[3]);
        // s is the running offset into a and b, so each projection writes right after the one
        // before.
        s += n;
        return true;
    };
    LineShape shape;
    for (int line : p.lines) {
        const int n = line_nodes(line);
        int st = 0;
        const int r = line_shape(owner, line, position, relative_direction, shape, st);
        if (r == SHAPE_NO_MEMORY) {
            status = -1;
            return false;
        }
        if (r != SHAPE_OK) {
            fio::write_line(out, "");
            fio::write_line(out, std::string("            *** ERROR IN ROUTINE ") + owner + " ***");
            int ifile = 0, iresu = 0, pst = 0;
            ResultUnits ru{};
            PRESS_RETURN(ifile, iresu, ru, 1, pst);
            // Only callers asking to keep the statics status get its code; every other failure
            // reports -1.
            status = keep_config_status && st < 0 ? st : -1;
            return false;
        }
        if (!take(n, [&](std::span<float> a, std::span<float> b, int& pst) {
                project_line(line, shape, n, a, b, pst);
            }))
            return false;
    }
    for (int c : p.curves) {
        std::vector<float> points;
        int kind = 0;
        if (!curve_points(c, points, kind, out)) {
            status = -1;
            return false;
        }
        // A curve without points gives n = 0 and reaches the projection, which reports it as
        // curve_points leaves it to do.
        const int n = static_cast<int>(points.size() / 3);
        if (!take(n, [&](std::span<float> a, std::span<float> b, int& pst) {
                project_curve(points, n, a, b, kind, pst);
            }))
            return false;
    }
    // The contour counts toward the limits so that it is not clipped by the default ranges.
    const int nc = static_cast<int>(p.contour_a.size());
    if (nc >= 1) {
        MINMAX(p.contour_a, nc, limits[0], limits[1]);
        MINMAX(p.contour_b, nc, limits[2], limits[3]);
    }
    return true;
}

void no_drawing(int unit) {
    fio::write_line(unit, "");
    fio::write_line(unit, "            ** WARNING **");
    fio::write_line(unit, "       No drawing specified");
    fio::write_line(unit, "");
}

// Stores the caption in the shared plot_caption state before drawing, so the drawing and the frame
// both see the caption of this plot.
void run_projection_plot(std::span<int> units, const std::string& title_text, const std::string& first, int length,
                         const PlotDrawing& draw, PlotKind kind, int& status, const std::string& second) {
    plot_caption().text = caption_block(first, length, second);
    std::string title = title_text;
    // The title is padded or cut to exactly 50 characters.
    title.resize(50, ' ');
    // Lines longer than the run's caption lines get narrower characters,
    // so that the widest of them still keeps within the caption box.
    const PlotCaptionLines caption{plot_caption().text, std::max(run_heading().plot_title_length, length),
                                   PLOT_CAPTION_LINES, length};
    plot_in_frame(units, kind, title, draw, caption, status);
}

// Builds a fixed-width block of PLOT_CAPTION_LINES lines, each padded or cut to length, so with
// length 64 line i starts at character 64·(i−1).
std::string caption_block(const std::string& first, int length, const std::string& second) {
    const std::size_t L = ux(length);
    std::string text;
    std::string line = first;
    line.resize(L, ' ');
    text += line;
    for (int i = 2; i <= PLOT_CAPTION_LINES; ++i) {
        line = i == 2 && !second.empty() ? second : "*.";
        line.resize(L, ' ');
        text += line;
    }
    // The block is padded to at least PLOT_CAPTION_LENGTH characters but never shortened.
    text.resize(std::max(ux(PLOT_CAPTION_LENGTH), text.size()), ' ');
    return text;
}

}  // namespace projection
}  // namespace talvex
