// The tensions along the selected lines (printout) and the column chart of
// their mean and maximum tensions with the levels of one third and one half
// of the breaking strength.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphics/core/kvgl_characters.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_plot.hpp"
#include "graphics/core/kvgl_transforms.hpp"
#include "model/mooring_system.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "presentation/result_plots.hpp"
#include "presentation/result_plots_internal.hpp"
#include "services/io_units.hpp"
#include "services/report_heading.hpp"
#include "statics/catline_solver.hpp"
#include "utility/math_constants.hpp"
#include "utility/text_words.hpp"

namespace talvex {

namespace {

// Most lines drawn in one stage of the hatching sweep.
constexpr int HATCH_STAGE_LIMIT = 99999;

// Builds the service table whose LICON1 member passes every argument unchanged to the free LICON1
// function; result_plot_services starts from this table and reset_result_plot_services restores
// it, so a member replaced by a caller can be put back.
ResultPlotServices default_services() {
    ResultPlotServices s;
    s.LICON1 = [](int LINE, int IBCOND, float Z1DEPTH, float Z2DEPTH, int IONEEL, int UNUSED6, int ISEGT,
                  float* TSEG, int NCUR, const float* ZLEV, const float* CURVEL, const float* CROSSV,
                  float* COORD, float* TENS, float* ANGLE, float* DEFIC, float& X, float& T, float& TX,
                  float& TZ, float& SUSP, float& GROUND, float& TANCH, int IDEFA, float& A, int& ITOUCH,
                  int IUNIT, int& status) {
        LICON1(LINE, IBCOND, Z1DEPTH, Z2DEPTH, IONEEL, UNUSED6, ISEGT, TSEG, NCUR, ZLEV, CURVEL, CROSSV, COORD,
               TENS, ANGLE, DEFIC, X, T, TX, TZ, SUSP, GROUND, TANCH, IDEFA, A, ITOUCH, IUNIT, status);
    };
    return s;
}

// Element of a table indexed by line number.
template <class T>
T by_line(std::span<const T> table, int line, const char* what) {
    if (line < 1 || static_cast<std::size_t>(line) > table.size())
        throw std::logic_error(std::string("line tensions: no ") + what + " for line " + std::to_string(line));
    return table[static_cast<std::size_t>(line - 1)];
}

// The count n must lie in 0..lines.size(); a negative count or one longer than the list throws
// before any element is read.
void check_list(std::span<const int> lines, int n) {
    if (n < 0 || static_cast<std::size_t>(n) > lines.size())
        throw std::logic_error("line tensions: the line list is shorter than its count");
}

// Two spaces, the label, the value edited in a field 8 wide with one decimal, then the unit text.
std::string value_line(std::string_view label, float value, std::string_view unit) {
    return "  " + std::string(label) + fio::edit_F(value, 8, 1) + std::string(unit);
}

}  // namespace

// One table for the whole program, built on the first call; every caller sees and may replace the
// same members.
ResultPlotServices& result_plot_services() {
    static ResultPlotServices services = default_services();
    return services;
}
void reset_result_plot_services() { result_plot_services() = default_services(); }

// ---- printout ----------------------------------------------------------------

void LINE_TENSION_COLUMNS(std::span<int> units, int method, int n, std::span<const int> lines,
                          std::span<const float> extreme, std::span<const float> mean, std::string& mode,
                          float dz, std::span<float> coord, std::span<float> tens, std::span<float> angle,
                          std::span<float> extra, int& status) {
    // status ends up holding the code of the last line that reached the solver, since each solved
    // line overwrites it.
    status = 0;
    check_list(lines, n);
    // Both units[UV_OUTPUT - 1] and units[UV_REPORT - 1] are read below, so the vector is checked
    // for its full length first.
    if (units.size() < static_cast<std::size_t>(UNIT_VECTOR_LENGTH))
        throw std::logic_error("line tensions: the unit vector has fewer than 11 elements");
    // The caller's mode string is uppercased in place; after trailing blanks are trimmed, only
    // "MAX" selects maximum tensions, and any other text selects minimum ones.
    for (char& ch : mode) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const bool maximum = rtrim(mode) == "MAX";
    MOORING_SYSTEM& ms = mooring_system();

    // The segment extremes, zero-filled for this call, as wide as the
    // longest characteristic of the selection.
    int columns = 1;
    // Characteristics outside 1..MAX_CHARS add nothing; columns stays at least 1 and is capped at
    // MAX_SEGS_PER_CHAR, so tseg always holds two values per segment for the widest
    // characteristic.
    for (int k = 0; k < n; ++k) {
        const int c = ms.lichar(lines[static_cast<std::size_t>(k)]);
        if (c >= 1 && c <= MAX_CHARS) columns = std::max(columns, static_cast<int>(ms.nseg(c)));
    }
    columns = std::min(columns, MAX_SEGS_PER_CHAR);
    std::vector<float> tseg(2 * static_cast<std::size_t>(columns), 0.0f);

    // The output unit goes to the solver; the printout goes to the report unit.
    const int out = units[UV_OUTPUT - 1];
    const int report = units[UV_REPORT - 1];
    // The solver is given zero current levels (NCUR 0); these zero arrays stand in for the level,
    // velocity and cross-velocity tables.
    const std::array<float, LICON1_MAX_CURRENT_LEVELS> no_current{};
    for (int k = 0; k < n; ++k) {
        const int l = lines[static_cast<std::size_t>(k)];
        // A number outside 1..MAX_LINES throws, while a broken line (intact 0) or one whose
        // characteristic is out of range is skipped without output.
        if (l < 1 || l > MAX_LINES) throw std::logic_error("line tensions: line number outside 1..100");
        if (ms.intact(l) == 0) continue;
        const int c = ms.lichar(l);
        if (c < 1 || c > MAX_CHARS) continue;
        // Clamped to columns so the segment loop below never reads past tseg.
        const int nseg = std::clamp(static_cast<int>(ms.nseg(c)), 0, columns);
        // Nodes are elements plus one; coord needs three values per node, and the other node
        // arrays need one each.
        const int nodes = ms.nelsum(c) + 1;
        if (coord.size() < 3 * static_cast<std::size_t>(nodes) || tens.size() < static_cast<std::size_t>(nodes) ||
            angle.size() < static_cast<std::size_t>(nodes) || extra.size() < static_cast<std::size_t>(nodes))
            throw std::logic_error("line tensions: node arrays shorter than line " + std::to_string(l));

        const float ext = by_line(extreme, l, "extreme tension");
        const float avg = by_line(mean, l, "mean tension");
        // Static method: the solver gets the extreme tension. Dynamic method: it gets the mean,
        // and E = extreme − mean is added back afterwards; for a mean of 600 kN and an extreme of
        // 900 kN, E is 300 kN. A dynamic line with zero mean is skipped.
        float T = ext, E = 0.0f;
        if (method == TENSION_METHOD_DYNAMIC) {
            if (avg == 0.0f) continue;
            E = ext - avg;
            T = avg;
        }
        float X = 0, TX = 0, TZ = 0, SUSP = 0, GROUND = 0, TANCH = 0, A = 0;
        int ITOUCH = 0, st = 0;
        // Boundary condition 1 between the anchor depth x3ganc(c) and the top depth tpx3(c) + dz,
        // with ISEGT 1 filling tseg. T goes in with the tension chosen above and is read back as
        // the top tension.
        result_plot_services().LICON1(l, 1, ms.x3ganc(c), ms.tpx3(c) + dz, 0, 0, 1, tseg.data(), 0,
                                      no_current.data(), no_current.data(), no_current.data(), coord.data(),
                                      tens.data(), angle.data(), extra.data(), X, T, TX, TZ, SUSP, GROUND, TANCH,
                                      0, A, ITOUCH, out, st);
        status = st;
        // A line whose solve failed prints nothing, but its code stays in status.
        if (st != 0) continue;

        // The last node is the upper end and node 0 the anchor; angles are from vertical in
        // radians. For a top tension of 500 kN at 30°, the horizontal part is 500·sin = 250 kN and
        // the vertical part is 500·cos ≈ 433 kN.
        const float upper = angle[static_cast<std::size_t>(nodes - 1)];
        const float top = method == TENSION_METHOD_DYNAMIC ? T + E : T;
        const float anchor = method == TENSION_METHOD_DYNAMIC ? TANCH + E : TANCH;
        int count = 0;
        PAGE_LINES(units, 0, 0, count);
        fio::write_line(report, "");
        fio::write_line(report, "");
        fio::write_line(report, maximum ? "  *  Maximum tensions along the line *"
                                        : "  *  Minimum tensions along the line *");
        fio::write_line(report, "  " + std::string(36, '-'));
        fio::write_line(report, "");
        fio::write_line(report, "  Line number .................................. :" + fio::edit_I(l, 7));
        // Tensions are held in N; dividing by 1000 gives the kN printed.
        fio::write_line(report, value_line("Top Tension .................................. :", top / 1000.0f, " kN"));
        fio::write_line(report, value_line("Horizontal Component of Top Tension  ......... :",
                                           std::fabs(top) * std::sin(upper) / 1000.0f, " kN"));
        fio::write_line(report, value_line("Vertical Component of Top Tension ............ :",
                                           std::fabs(top) * std::cos(upper) / 1000.0f, " kN"));
        fio::write_line(report, value_line("Tension at Anchor ............................ :", anchor / 1000.0f, " kN"));
        fio::write_line(
            report,
            value_line("Angle at Upper End from vertical ............. :", upper * DEG_PER_RAD_F, " deg"));
        fio::write_line(
            report,
            value_line("Angle at Anchor from vertical ................ :", angle[0] * DEG_PER_RAD_F, " deg"));
        for (int i = 1; i <= nseg; ++i) {
            // tseg holds pairs: index 2(i−1) is read for a minimum printout and 2(i−1)+1 for a
            // maximum one.
            float v = tseg[static_cast<std::size_t>(2 * (i - 1) + (maximum ? 1 : 0))];
            // With a mean of 600 kN and a minimum extreme of 200 kN, E is −400 kN; a segment
            // minimum of 300 kN becomes −100 kN and is printed as 0, a slack segment.
            if (method == TENSION_METHOD_DYNAMIC) {
                v += E;
                if (!maximum && v < 0.0f) v = 0.0f;
            }
            const std::string label = std::string(maximum ? "Maximum" : "Minimum") + " tension in segment no " +
                                      fio::edit_I(i, 2) + " ............. :";
            fio::write_line(report, value_line(label, v / 1000.0f, " kN"));
        }
    }
}

// ---- the chart ---------------------------------------------------------------

namespace {

// "MAX" in any case: the chart of maximum tensions, else of minimum ones.
bool maximum_mode(std::string_view mode) {
    // Works on a copy, so unlike the printout it leaves the caller's mode as it was.
    std::string m(mode);
    for (char& ch : m) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return rtrim(m) == "MAX";
}

}  // namespace

void TENSION_CHART(std::span<int> units, std::string& prompt, std::span<const int> lines,
                   std::span<const int> intact, int n, std::span<const float> mean,
                   std::span<const float> extreme, std::span<const float> breaking, int method,
                   int motion_type, std::string_view mode, std::span<float> positions, int screen,
                   int& status) {
    status = 0;
    // With no lines, nothing is drawn, and the caption and prompt are left untouched.
    if (n <= 0) return;
    check_list(lines, n);
    if (positions.size() < static_cast<std::size_t>(n))
        throw std::logic_error("tension chart: fewer column positions than lines");
    reset_plot_caption();
    std::string& cap = plot_caption().text;
    const char* motion[] = {"  Vessel motion: HF (1st order wave induced motion.)*.",
                            "  Vessel motion: LF (slowdrift, induced by waves and wind).*.",
                            " Vessel motion: HF + LF (1st order wave induced + slowdrift).*."};
    if (motion_type >= 1 && motion_type <= 3) set_caption_line(cap, 1, motion[motion_type - 1]);
    set_caption_line(cap, 2, method == TENSION_METHOD_DYNAMIC ? "  ( including line dynamics )*." : "*.");
    set_caption_line(cap, 3, " Levels corresponding to 1/3 and 1/2 of breaking strength*.");
    set_caption_line(cap, 4, " of upper segments are indicated on the columns.*.");
    const std::string title =
        plot_title(std::string(13, ' ') + (maximum_mode(mode) ? "MAXIMUM" : "MINIMUM") + " LINE TENSION*.");
    // The caller's prompt text is replaced before the frame asks for the device.
    prompt = PLOT_DEVICE_PROMPT;
    // Bit 0 of screen selects the screen plot, otherwise a numbered plot; DTENS fills positions,
    // which the caller keeps after the frame ends.
    plot_in_frame(
        units, (screen & 1) != 0 ? PlotKind::Screen : PlotKind::Numbered, title,
        [&](int orientation, const PlotBox& box) {
            DTENS(orientation, box, method, mode, lines, intact, n, mean, extreme, breaking, positions);
        },
        status);
}

void DTENS(int orientation, const PlotBox& box, int /*method*/, std::string_view mode,
           std::span<const int> lines, std::span<const int> intact, int n, std::span<const float> mean,
           std::span<const float> extreme, std::span<const float> breaking, std::span<float> positions) {
    if (n <= 0) return;
    check_list(lines, n);
    if (positions.size() < static_cast<std::size_t>(n))
        throw std::logic_error("tension chart: fewer column positions than lines");
    auto line_at = [&](int k) { return lines[static_cast<std::size_t>(k)]; };

    // Scale: the largest shown tension, in kN, over the intact lines.
    float tmax = 0.0f;
    // Broken lines do not set the scale. Half the breaking strength is included so the upper level
    // mark fits: a mean of 400 kN, an extreme of 700 kN and a breaking strength of 2000 kN give
    // 1000 kN, and hi is 1010 kN.
    for (int k = 0; k < n; ++k) {
        const int l = line_at(k);
        if (by_line(intact, l, "intact flag") == 0) continue;
        tmax = std::max({tmax, by_line(mean, l, "mean tension"), by_line(extreme, l, "extreme tension"),
                         0.5f * by_line(breaking, l, "breaking strength")});
    }
    float lo = 0.0f, hi = tmax * 1.01f / 1000.0f;
    // No tension at all: an empty range would end the run in NICLAB.
    pre_niclab(lo, hi);
    float nmin = 0, nmax = 0, step = 0;
    kvgl::NICLAB(lo, hi, 5, nmin, nmax, step);

    // The axes box spans 0.7·H = nmax − nmin vertically, so one window unit is one kN;
    // horizontally it spans 0.78·W ≈ 1.114·n. For n = 4, x0 ≈ 0.914, x1 ≈ 5.371 and the column
    // pitch is about 1.114.
    const float W = static_cast<float>(n) / 0.7f;
    const float H = (nmax - nmin) / 0.7f;
    const float x0 = 0.16f * W, x1 = 0.94f * W;
    const float y0 = 0.18f * H, y1 = 0.88f * H;
    const float cw = W / 70.0f, ch = H / 40.0f;

    kvgl::VPORT(box[0], box[1], box[2], box[3]);
    // A turned box gets the window with its sides swapped, shifted by H and turned a quarter about
    // axis 3, so the same drawing code fills it.
    if (orientation == 1) {
        kvgl::WINDW(0.0f, H, 0.0f, W);
        kvgl::XLAT(H, 0.0f);
        kvgl::ROTAD(90.0f, 3);
    } else {
        kvgl::WINDW(0.0f, W, 0.0f, H);
    }
    // Characters are 1/70 of the window width and 1/40 of its height.
    kvgl::CSIZES(cw, ch);
    kvgl::BGNPIC(1);
    // The frame's left, bottom and right sides; the top stays open. Then the axis baseline
    // follows.
    kvgl::LINE(0.0f, H, MOVE);
    kvgl::LINE(0.0f, 0.0f, DRAW);
    kvgl::LINE(W, 0.0f, DRAW);
    kvgl::LINE(W, H, DRAW);
    kvgl::LINE(x0, y0, MOVE);
    kvgl::LINE(x1, y0, DRAW);

    // Column positions and line numbers, intact or not.
    const float p = (x1 - x0) / static_cast<float>(n);
    // Every listed line gets a centre and its number, broken or not; only intact lines get columns
    // below.
    for (int k = 0; k < n; ++k) {
        const float centre = x0 + (static_cast<float>(k + 1) - 0.5f) * p;
        positions[static_cast<std::size_t>(k)] = centre;
        kvgl::LINE(centre - 2.0f * cw, y0 - 1.5f * ch, MOVE);
        kvgl::CHARI(line_at(k), 3);
    }
    kvgl::LINE(x1 - 10.0f * cw, y0 - 2.5f * ch, MOVE);
    kvgl::CHARC("Line no.*.");

    // Tension axes with their ticks on both sides.
    kvgl::LINE(x0, y0, MOVE);
    kvgl::LINE(x0, y1, DRAW);
    kvgl::LINE(x1, y0, MOVE);
    kvgl::LINE(x1, y1, DRAW);
    // Tick count is intervals plus one; the 0.001 keeps a quotient such as 5.9999 from truncating
    // to 5. From 0 to 1200 in steps of 200, this gives 7 ticks.
    const int m = static_cast<int>((nmax - nmin) / step + 0.001f) + 1;
    for (int i = 1; i <= m; ++i) {
        const float y = y0 + static_cast<float>(i - 1) * step;
        kvgl::LINE(x0 - cw, y, MOVE);
        kvgl::LINE(x0, y, DRAW);
        kvgl::LINE(x0 - 10.0f * cw, y - 0.3f * ch, MOVE);
        kvgl::CHARF(nmin + static_cast<float>(i - 1) * step, 8, 1);
        kvgl::LINE(x1, y, MOVE);
        kvgl::LINE(x1 + cw, y, DRAW);
    }
    kvgl::LINE(x0 - 9.0f * cw, y1 + 2.5f * ch, MOVE);
    kvgl::CHARC("Tension*.");
    kvgl::LINE(x0 - 8.0f * cw, y1 + 1.5f * ch, MOVE);
    kvgl::CHARC("(kN)*.");

    // Per intact line, the open column of the mean tension left of the
    // centre and the hatched column of the extreme tension right of it, so
    // that each reads as its legend shows; the levels of the breaking
    // strength are dashed marks across both and a little beyond.  All is
    // cut at the axes box: a tension below zero (a minimum that went slack)
    // ends at the axis instead of running through the line numbers.  The
    // page is the window here.
    const float h = 0.25f * p;
    // Each column is a quarter pitch wide, the mean column left of the centre and the extreme
    // column right of it; the level marks reach 1.5·h on either side. The aspect of the axes box
    // goes to HATCH with the spacing.
    const float spacing = h / 3.3f;
    const float hatch_angle = 0.25f * PI_F;
    const float aspect = (x1 - x0) / (y1 - y0);
    auto outline = [](float left, float right, float bottom, float top) {
        kvgl::DRAW_PAGE_SEGMENT(left, bottom, MOVE);
        kvgl::DRAW_PAGE_SEGMENT(left, top, DRAW);
        kvgl::DRAW_PAGE_SEGMENT(right, top, DRAW);
        kvgl::DRAW_PAGE_SEGMENT(right, bottom, DRAW);
    };
    auto hatched = [&](float left, float right, float bottom, float top) {
        const std::array<float, 4> hx{left, left, right, right};
        const std::array<float, 4> hy{bottom, top, top, bottom};
        HATCH(hx, hy, spacing, hatch_angle, aspect);
        outline(left, right, bottom, top);
    };
    auto level = [](float left, float right, float y) {
        kvgl::DRAW_PAGE_SEGMENT(left, y, MOVE);
        kvgl::DRAW_PAGE_SEGMENT(right, y, DASHED);
    };
    // The page is the axes box, and clipping cuts each DRAW_PAGE_SEGMENT to it; clipping is turned
    // off before the legend, which lies outside the box.
    kvgl::DEFPAG(x0, x1, 1);
    kvgl::DEFPAG(y0, y1, 2);
    kvgl::CLIPAG(1);
    for (int k = 0; k < n; ++k) {
        const int l = line_at(k);
        if (by_line(intact, l, "intact flag") == 0) continue;
        const float c = positions[static_cast<std::size_t>(k)];
        outline(c - h, c, y0, y0 + by_line(mean, l, "mean tension") / 1000.0f);
        hatched(c, c + h, y0, y0 + by_line(extreme, l, "extreme tension") / 1000.0f);
        const float bs = by_line(breaking, l, "breaking strength");
        // Levels are drawn only for a breaking strength above 1 N. Dividing by 3000 and 2000 gives
        // a third and a half in kN: 1.8e6 N marks 600 and 900 units above y0.
        if (bs > 1.0f)
            for (float at : {bs / 3000.0f, bs / 2000.0f}) level(c - 1.5f * h, c + 1.5f * h, y0 + at);
    }
    kvgl::CLIPAG(0);

    // Legend under the axis box: three rows, each a sample and its name.
    const float F = W;
    // The sample width is no wider than a column nor than 0.05 of the window; the rows sit at
    // fractions of M, the height of the line numbers' baseline.
    const float b = std::min(h, 0.05f * F);
    const float lx0 = 0.1f * F, lx1 = 0.1f * F + b;
    const float M = y0 - 1.5f * ch;
    auto name = [&](float bottom, std::string_view text) {
        kvgl::LINE(lx1 + 2.0f * cw, bottom + 0.05f * M, MOVE);
        kvgl::CHARC(text);
    };
    outline(lx0, lx1, 0.64f * M, 0.82f * M);
    // outline leaves the bottom side open (on the chart it is the axis), so the legend box is
    // closed by this extra draw.
    kvgl::LINE(lx0, 0.64f * M, DRAW);
    name(0.64f * M, "Mean tension*.");
    hatched(lx0, lx1, 0.37f * M, 0.55f * M);
    kvgl::LINE(lx0, 0.37f * M, DRAW);
    name(0.37f * M, maximum_mode(mode) ? "Max. tension*." : "Min. tension*.");
    // The dashed sample runs longer than the boxes, so that its dashes show.
    level(lx0 - 1.5f * b, lx1, 0.19f * M);
    name(0.10f * M, "1/3 and 1/2 of breaking strength*.");

    kvgl::ENDPIC();
    kvgl::IDEN();
}

// ---- hatching ----------------------------------------------------------------

void HATCH(std::span<const float, 4> x, std::span<const float, 4> y, float s, float a, float f) {
    // Only x[0], x[3], y[0] and y[1] are read: left, right, bottom and top in the order hatched
    // builds its corners.
    const float X0 = x[0], X1 = x[3], Yb = y[0], Yt = y[1];
    // dx is the gap between lines along the top edge, dy the gap along the left edge, scaled by f.
    // With s 0.1, a = π/4 and f 1, both are ≈0.1414 and the slope is 1.
    const float dx = s / std::cos(a);
    const float dy = s / (std::sin(a) * f);
    // A step that is not a positive number (spacing 0, an angle outside the
    // first quadrant) would never leave the rectangle: nothing is drawn.
    if (!(dx > 0.0f) || !(dy > 0.0f) || !std::isfinite(dx) || !std::isfinite(dy)) return;
    // An empty or inverted rectangle draws nothing.
    if (!(X1 > X0) || !(Yt > Yb)) return;
    const float slope = dy / dx;  // y per x along a hatch line
    const float width = X1 - X0, height = Yt - Yb;

    // Line k runs through (X0, Yt - k dy) and (X0 + k dx, Yt).  Stage 1:
    // lines from the left edge to the top edge; stage 2: those that begin
    // on the bottom edge or end on the right edge.
    auto draw = [&](int k) {
        const float kx = static_cast<float>(k) * dx, ky = static_cast<float>(k) * dy;
        // A start below the bottom edge moves along the line to y = Yb, at x = X0 + k·dx −
        // height/slope; an end past the right edge moves to x = X1, at y = Yt − k·dy +
        // width·slope.
        float xs = X0, ys = Yt - ky;
        if (ys < Yb) {
            xs = X0 + kx - height / slope;
            ys = Yb;
        }
        float xe = X0 + kx, ye = Yt;
        if (xe > X1) {
            xe = X1;
            ye = Yt - ky + width * slope;
        }
        kvgl::DRAW_PAGE_SEGMENT(xs, ys, MOVE);
        kvgl::DRAW_PAGE_SEGMENT(xe, ye, DRAW);
    };
    // k carries on from stage 1 into stage 2. With width 1, height 0.5 and dx = dy = 0.2, stage 1
    // draws k = 1 and 2 (0.6 exceeds the height), and stage 2 draws k = 3 to 7 and stops at k = 8,
    // whose right end Yt − 0.6 falls below Yb.
    int k = 1;
    // Each stage stops after HATCH_STAGE_LIMIT lines even if the edge tests never end it.
    for (int count = 0; count < HATCH_STAGE_LIMIT; ++count, ++k) {
        if (static_cast<float>(k) * dy > height || static_cast<float>(k) * dx > width) break;
        draw(k);
    }
    for (int count = 0; count < HATCH_STAGE_LIMIT; ++count, ++k) {
        // The line meets the rectangle while it passes above the
        // bottom-right corner.
        if (Yt - static_cast<float>(k) * dy + width * slope <= Yb) break;
        draw(k);
    }
}

}  // namespace talvex
