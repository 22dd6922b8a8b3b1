// The plotting layer: caller stack and traceback, pages, axes, the nice
// scale and label format, labels and titles, and the millimetre lengths.
#include "graphics/core/kvgl_plot.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <vector>

#include "graphics/core/kvgl_characters.hpp"
#include "graphics/core/kvgl_geometry.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_plot_internal.hpp"
#include "graphics/core/kvgl_transforms.hpp"
#include "graphics/core/kvgl_workstations.hpp"

namespace kvgl {

namespace {

// Label turning for labels that would touch (radians).
constexpr float kLabelTurn = 0.5340708f;
// More ticks than this are not drawn: a step far below the axis range
// would otherwise keep the axis routines busy for billions of ticks.
constexpr int kTickLimit = 100000;

// Index of element (r, j), both 1-based, in a 4 x 4 matrix column by column.
std::size_t m4(int r, int j) { return static_cast<std::size_t>(4 * (j - 1) + (r - 1)); }

// Page point of an axis point (along, across).
void axis_to_page(const PlotAxisRecord& a, float along, float across, float& px, float& py) {
    // Uses the first two rows of the column-major matrix. Column 4 is the origin, column 1 is the
    // direction along the axis and column 2 is the direction across it.
    const auto& m = a.axis_matrix;
    px = m[m4(1, 4)] + m[m4(1, 1)] * along + m[m4(1, 2)] * across;
    py = m[m4(2, 4)] + m[m4(2, 1)] * along + m[m4(2, 2)] * across;
}

// Keeps axis_offset of the current axis for a later axis "next to previous".
void save_axis_offset() {
    GRAPHICS_STATE& g = graphics_state();
    // An axis placed by AXIS code 0 has current_side 0, so its offset is never saved.
    if (g.current_axis > 0 && g.current_side > 0)
        g.axis_offset_saved[at(g.current_side - 1)][at(g.current_axis - 1)] = g.CURRENT_AXIS_RECORD.axis_offset;
}

void read_text_attributes() {
    std::array<int, 4> ints{};
    DATCHR(ints, 0, graphics_state().text_attribute_copy, 10);
}

}  // namespace

// ---- shared helpers of the layer ---------------------------------------------

int trunc_int(float v) {
    // The negated comparison also catches NaN and infinity. NaN gives 0 and anything at or beyond
    // 2e9 in size saturates to plus or minus 2e9, so the cast never overflows.
    if (!(std::fabs(v) < 2.0e9f)) return std::isnan(v) ? 0 : (v > 0 ? 2000000000 : -2000000000);
    return static_cast<int>(v);
}

void plot_error(int code, int value) {
    GRAPHICS_STATE& g = graphics_state();
    // A kernel call made inside the routine has recorded its own number.
    if (g.plot_depth > 0) g.error_routine = g.plot_stack[at(g.plot_depth - 1)];
    REPORT_GRAPHICS_ERROR(code, value);
}

int check_plot_arg(int position, int value, int low, int high) {
    SET_ERROR_ARGUMENT(position);
    return CHECK_INT_ARG(value, low, high);
}

// ---- caller stack ----------------------------------------------------------

void PUSH_ROUTINE(int routine) {
    GRAPHICS_STATE& g = graphics_state();
    // The first plotting call initialises the library and then the plot layer, each only once.
    if (!g.library_initialised) {
        g.library_initialised = true;
        INIT_LIBRARY_STATE();
    }
    if (!g.plot_layer_ready) {
        PLOT_SETUP();
        g.plot_layer_ready = true;
    }
    g.call_count += 1;
    g.error_argument = 0;
    // When the stack is full the routine is not pushed, but error_routine still names it for the
    // report.
    if (g.plot_depth >= PLOT_STACK_DEPTH) {
        g.error_routine = routine;
        REPORT_GRAPHICS_ERROR(163, 0);
        return;
    }
    g.plot_stack[at(g.plot_depth)] = routine;
    g.plot_depth += 1;
    g.error_routine = routine;
    // The count at the outermost entry is kept. POP_ROUTINE restores call_count to it, so nested
    // plotting calls do not advance the count that error reports show.
    if (g.plot_depth == 1) g.outer_call_count = g.call_count;
}

void POP_ROUTINE() {
    GRAPHICS_STATE& g = graphics_state();
    if (g.plot_depth < 1) {
        REPORT_GRAPHICS_ERROR(163, 0);
        return;
    }
    g.plot_depth -= 1;
    g.call_count = g.outer_call_count;
    if (g.plot_depth > 0) g.error_routine = g.plot_stack[at(g.plot_depth - 1)];
    g.error_argument = 0;
}

// Records how many exceptions are in flight at entry, so the destructor can tell whether it is
// being run by an exception raised during this call.
PlotCall::PlotCall(int routine) : unwinding_(std::uncaught_exceptions()) { PUSH_ROUTINE(routine); }

PlotCall::~PlotCall() {
    GRAPHICS_STATE& g = graphics_state();
    // The stack cannot be empty here unless the library was re-initialised
    // inside the call; nothing is reported then.
    if (g.plot_depth < 1) return;
    if (std::uncaught_exceptions() > unwinding_) {
        // A fatal error is ending the run: the entry goes, the error block
        // stays as it was reported.
        g.plot_depth -= 1;
        return;
    }
    POP_ROUTINE();
}

void SET_ERROR_ARGUMENT(int position) { graphics_state().error_argument = position; }

void PLOT_SETUP() {
    GRAPHICS_STATE& g = graphics_state();
    g.undefined_limit = 1.0e30f;
    // Only the first setup resets pages, axes and the data-to-page matrix (plot_defaults_set
    // becomes 2). Every setup resets the marker fill and hatch settings and the axis line code.
    if (g.plot_defaults_set == 0) {
        g.plot_defaults_set = 2;
        g.plot_depth = 0;
        PLOT_PAGE_DEFAULTS();
        g.axis_changed = {false, false, false};
        g.axis_defined = {false, false, false};
        g.data_to_page = IDENTITY_MATRIX4;
    }
    g.marker_fill_pattern = 0;
    g.marker_hatch_spacing = 0.3f;
    g.marker_hatch_lines = 1;
    g.marker_hatch_angle = 0.0f;
    g.axis_line_code = 1;
}

void ERROR_TRACEBACK(const ErrorBlock& block) {
    const GRAPHICS_STATE& g = graphics_state();
    // Before plot setup, or outside any plotting routine, the block is printed unchanged with no
    // traceback.
    if (g.plot_defaults_set == 0 || g.plot_depth < 1) {
        PRINT_ERROR_BLOCK(block);
        return;
    }
    ErrorBlock b = block;
    b.call_count = g.outer_call_count;
    PRINT_ERROR_BLOCK(b);
    // A failing plotting routine is itself the top entry.
    const int n = g.plot_depth - (b.error_routine >= 500 ? 1 : 0);
    // Callers are printed innermost first. At depth 3, an error from a kernel routine (number
    // below 500) prints three lines, while an error from a plotting routine (600 and up) prints
    // two.
    for (int k = n; k >= 1; --k) PRINT_ERROR_LINE("* Called by   ", g.plot_stack[at(k - 1)], 10, 14);
}

// ---- pages and axes --------------------------------------------------------

void PLOT_PAGE_DEFAULTS() {
    GRAPHICS_STATE& g = graphics_state();
    // Each of the three directions gets the page range 0.15 to 0.85 and is marked changed, so the
    // next mapping recomputes it.
    for (auto& p : g.page_limits) p = {0.15f, 0.85f};
    g.page_changed = {true, true, true};
    g.current_axis = 0;
    g.mapping_valid = false;
}

void DEFPAG(float pmin, float pmax, int dir) {
    PlotCall call(600);
    GRAPHICS_STATE& g = graphics_state();
    save_axis_offset();
    dir = check_plot_arg(3, dir, 1, 3);
    // The negated comparison rejects pmax equal to pmin as well as NaN.
    if (!(pmax > pmin)) {
        SET_ERROR_ARGUMENT(2);
        plot_error(623, 0);
        return;
    }
    // Changing a page range drops the axis selection and forces UPDATE_AXIS_MAPPING on the next
    // AXIS or PLOPAG.
    g.mapping_valid = false;
    g.current_axis = 0;
    g.page_limits[at(dir - 1)] = {pmin, pmax};
    g.page_changed[at(dir - 1)] = true;
}

void DEFAX(float start, float end, float step, int axis) {
    PlotCall call(601);
    GRAPHICS_STATE& g = graphics_state();
    axis = check_plot_arg(4, axis, 1, 3);
    // Equal ends, or an end that does not compare (NaN), give no axis.
    if (!(start < end || start > end)) {
        SET_ERROR_ARGUMENT(2);
        plot_error(623, 0);
        return;
    }
    g.axis_limits[at(axis - 1)] = {start, end};
    // The step's sign must follow the axis direction: 0 to 10 needs a positive step and 10 to 0 a
    // negative one, and a zero or NaN step fails both. The limits are already stored when the step
    // is rejected, but the axis is not marked defined.
    if ((start < end && !(step > 0.0f)) || (start > end && !(step < 0.0f))) {
        SET_ERROR_ARGUMENT(3);
        plot_error(623, 0);
        return;
    }
    g.axis_step[at(axis - 1)] = step;
    AXIS_DEFINED(axis);
}

void DEFAXA(std::span<const float> table, int n, int axis) {
    PlotCall call(670);
    GRAPHICS_STATE& g = graphics_state();
    // The sign of n selects the direction and its size is the table length, 1 to 10000.
    check_plot_arg(2, std::abs(n), 1, 10000);
    axis = check_plot_arg(3, axis, 1, 3);
    float lo = 0.0f, hi = 0.0f;
    MIMATB(table, std::abs(n), 1, lo, hi);
    float nmin = 0.0f, nmax = 0.0f, step = 0.0f;
    NICLAB(lo, hi, 5, nmin, nmax, step);
    // A negative n swaps the nice limits and negates the step, giving a descending axis over the
    // same range.
    if (n > 0) {
        g.axis_limits[at(axis - 1)] = {nmin, nmax};
        g.axis_step[at(axis - 1)] = step;
    } else {
        g.axis_limits[at(axis - 1)] = {nmax, nmin};
        g.axis_step[at(axis - 1)] = -step;
    }
    AXIS_DEFINED(axis);
}

void AXIS_DEFINED(int axis) {
    GRAPHICS_STATE& g = graphics_state();
    g.mapping_valid = false;
    g.axis_changed[at(axis - 1)] = true;
    g.axis_defined[at(axis - 1)] = true;
    save_axis_offset();
    g.current_axis = 0;
    DRAW_PAGE_SEGMENT(0.5f, 1.0f, 0);
}

void SELAX(int k) {
    PlotCall call(603);
    GRAPHICS_STATE& g = graphics_state();
    save_axis_offset();
    SET_ERROR_ARGUMENT(1);
    // |k| selects axis 1 or 2 and the sign selects the side: positive is side 1, negative is side
    // 2.
    if (k == 0 || std::abs(k) > 2) {
        plot_error(113, k);
        return;
    }
    const int axis = std::abs(k);
    const int side = k > 0 ? 1 : 2;
    g.current_axis = axis;
    g.current_side = side;
    PlotAxisRecord& a = g.CURRENT_AXIS_RECORD;
    // side_sign points ticks and labels away from the page area. Axis 1 on side 1 sits at the
    // bottom page limit, its across direction is +y and its sign is -1, so ticks point down. Axis
    // 2 on side 1 sits at the left limit, its across direction is -x and its sign is +1, so ticks
    // point left.
    if (axis == 1)
        a.side_sign = side == 1 ? -1.0f : 1.0f;
    else
        a.side_sign = side == 1 ? 1.0f : -1.0f;
    a.axis_offset = g.axis_offset_saved[at(side - 1)][at(axis - 1)];
    a.axis_matrix = IDENTITY_MATRIX4;
    const auto& px = g.page_limits[0];
    const auto& py = g.page_limits[1];
    // Axis 1 runs along x from the left page limit. Axis 2 is turned so that along is +y and
    // across is -x.
    if (axis == 1) {
        a.axis_matrix[m4(1, 4)] = px[0];
        a.axis_matrix[m4(2, 4)] = side == 1 ? py[0] : py[1];
    } else {
        a.axis_matrix[m4(1, 1)] = 0.0f;
        a.axis_matrix[m4(2, 1)] = 1.0f;
        a.axis_matrix[m4(1, 2)] = -1.0f;
        a.axis_matrix[m4(2, 2)] = 0.0f;
        a.axis_matrix[m4(1, 4)] = side == 1 ? px[0] : px[1];
        a.axis_matrix[m4(2, 4)] = py[0];
    }
    const std::size_t j = at(axis - 1);
    a.data_start = g.axis_limits[j][0];
    a.data_end = g.axis_limits[j][1];
    a.step = g.axis_step[j];
    a.first_tick = g.first_tick[j];
    a.first_tick_offset = g.first_tick_offset[j];
    a.tick_spacing = g.tick_spacing[j];
    a.tick_count = g.tick_count[j];
    // The page length is taken in the axis's own direction and is the along coordinate of the
    // axis's far end.
    a.page_length = g.page_limits[j][1] - g.page_limits[j][0];
}

void UPDATE_AXIS_MAPPING() {
    GRAPHICS_STATE& g = graphics_state();
    for (int j = 1; j <= 2; ++j) {
        const std::size_t i = at(j - 1);
        // Both axes must be defined. Otherwise error 613 reports the axis number and the mapping
        // stays invalid.
        if (!g.axis_defined[i]) {
            plot_error(613, j);
            return;
        }
        // Only a direction whose axis or page changed is recomputed.
        if (!g.axis_changed[i] && !g.page_changed[i]) continue;
        const float start = g.axis_limits[i][0];
        const float end = g.axis_limits[i][1];
        const float step = g.axis_step[i];
        const float pmin = g.page_limits[i][0];
        const float pmax = g.page_limits[i][1];
        // Example: axis 0 to 10 with step 2 on page 0.15 to 0.85 gives scale 0.07, offset 0.15 and
        // a tick spacing of 0.14 page units.
        const float scale = (pmax - pmin) / (end - start);
        const float offset = pmin - start * scale;
        g.data_to_page[m4(j, j)] = scale;
        g.data_to_page[m4(j, 4)] = offset;
        g.tick_spacing[i] = step * scale;
        // The first multiple of the step not before the start, with a
        // tolerance.
        const float gq = start / step;
        // The tolerance rounds start/step up to the next integer unless it is already (almost)
        // one. Start 1 with step 2 gives gq 0.5, trunc(1.4999) = 1 and a first tick at 2. Start -3
        // gives gq -1.5, h -0.0001, trunc(-1.5001) = -1 and a first tick at -2.
        float h = std::fabs(gq) <= 1000.0f ? 0.9999f : 0.99f;
        if (gq < 0.0f) h -= 1.0f;
        const float first =
            std::fabs(gq) < 32000.0f ? static_cast<float>(trunc_int(gq + h)) * step : start;
        g.first_tick[i] = first;
        // The count includes both ends: (10 - 0)/2 + 1.0001 gives 6 ticks. It is clamped to
        // 0..kTickLimit.
        g.tick_count[i] = std::clamp(trunc_int((end - first) / step + 1.0001f), 0, kTickLimit);
        g.first_tick_offset[i] = scale * (first - start);
        g.axis_changed[i] = false;
        g.page_changed[i] = false;
    }
    g.mapping_valid = true;
}

void AXIS(int code, int k) {
    PlotCall call(610);
    GRAPHICS_STATE& g = graphics_state();
    // The mapping is refreshed before SELAX so the selected axis copies the current ticks.
    if (!g.mapping_valid) UPDATE_AXIS_MAPPING();
    // A negative code sets up the axis without drawing it, and code 3 acts as code 0.
    code = check_plot_arg(1, code, -3, 3);
    const bool draw = code >= 0;
    code = std::abs(code);
    if (code == 3) code = 0;
    SELAX(k);
    const int axis = g.current_axis;
    PlotAxisRecord& a = g.CURRENT_AXIS_RECORD;
    // Code 0 places the axis through the point DATUSR returns. current_side 0 keeps its offset out
    // of the saved offsets.
    if (code == 0) {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        DATUSR(x, y, z);
        g.current_side = 0;
        a.axis_offset = 0.0f;
        if (axis == 1) {
            a.axis_matrix[m4(1, 4)] = g.page_limits[0][0];
            a.axis_matrix[m4(2, 4)] = y;
        } else {
            a.axis_matrix[m4(1, 4)] = x;
            a.axis_matrix[m4(2, 4)] = g.page_limits[1][0];
        }
    } else {
        const std::size_t s = at(g.current_side - 1), ax = at(axis - 1);
        // Code 2 continues a side already drawn, at its saved offset, so new items stack outward.
        // On a side not yet drawn, error 642 is reported and the call falls back to code 1, which
        // starts the side at offset 0.
        if (code == 2 && !g.axis_drawn[s][ax]) {
            SET_ERROR_ARGUMENT(1);
            plot_error(642, 2);
            code = 1;
        }
        if (code == 1) {
            g.axis_drawn[s][ax] = true;
            g.axis_offset_saved[s][ax] = 0.0f;
        }
        a.axis_offset = g.axis_offset_saved[s][ax];
    }
    if (draw) DRAW_AXIS_LINE();
}

void DRAW_AXIS_LINE() {
    GRAPHICS_STATE& g = graphics_state();
    read_text_attributes();
    PlotAxisRecord& a = g.CURRENT_AXIS_RECORD;
    const float char_height = g.text_attribute_copy[1];
    std::array<float, 2> xs{}, ys{};
    axis_to_page(a, a.page_length, a.axis_offset, xs[0], ys[0]);
    axis_to_page(a, 0.0f, a.axis_offset, xs[1], ys[1]);
    DRAW_PAGE_POLYLINE(xs, ys, 2, false, g.axis_line_code);
    // Ticks are half a character height long and point along side_sign.
    const float t = a.side_sign * 0.5f * char_height;
    for (int k = 1; k <= a.tick_count; ++k) {
        const float along = a.first_tick_offset + static_cast<float>(k - 1) * a.tick_spacing;
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        axis_to_page(a, along, a.axis_offset, x0, y0);
        axis_to_page(a, along, a.axis_offset + t, x1, y1);
        DRAW_PAGE_SEGMENT(x0, y0, 0);
        DRAW_PAGE_SEGMENT(x1, y1, g.axis_line_code);
    }
    // The offset moves past the ticks so that labels and titles drawn afterwards start beyond
    // them.
    a.axis_offset += t;
}

// ---- nice scale and label format -----------------------------------------

void NICLAB(float xmin, float xmax, int n, float& nmin, float& nmax, float& step) {
    PlotCall call(642);
    // The negated comparison rejects an empty, reversed or NaN range.
    if (!(xmax > xmin)) {
        SET_ERROR_ARGUMENT(1);
        plot_error(113, 0);
        return;
    }
    n = check_plot_arg(3, n, 1, 1000);
    const float d = (xmax - xmin) / static_cast<float>(n);
    // trunc rounds toward zero, so for d below 1 the exponent is lowered by one. For d = 0.3 this
    // gives e = -1, p = 0.1, m = 3, a multiplier of 2 and a step of 0.2.
    int e = trunc_int(std::log(d) / 2.3025851f);
    if (d < 1.0f) e -= 1;
    const float p = std::pow(10.0f, static_cast<float>(e));
    const float m = d / p;
    float multiplier = 10.0f;
    if (m < 1.414214f)
        multiplier = 1.0f;
    else if (m < 3.162278f)
        multiplier = 2.0f;
    else if (m < 7.071068f)
        multiplier = 5.0f;
    step = p * multiplier;
    const float a = xmin / step;
    int i = trunc_int(a);
    if (a < 0.0f) i -= 1;
    // A value within 2e-5 of the next integer is snapped up, so floating error does not add an
    // extra step below xmin.
    if (std::fabs(static_cast<float>(i + 1) - a) < 2e-5f) i += 1;
    const float b = xmax / step;
    // Example: xmin 0, xmax 10, n 5 gives d = 2 and step 2. i = 0; b = 5, j = 6, snapped to 5, so
    // nmin = 0 and nmax = 10.
    int j = b < -1.0f ? trunc_int(b) : trunc_int(b) + 1;
    if (std::fabs((b + 1.0f) - static_cast<float>(j)) < 2e-5f) j -= 1;
    // The nice limits never lie inside the data range.
    nmin = std::min(static_cast<float>(i) * step, xmin);
    nmax = std::max(static_cast<float>(j) * step, xmax);
}

void NICFMT(float first, float last, float step, int& kind, int& width, int& decimals) {
    PlotCall call(644);
    int dmax = 0, imax = 0, gmax = 0;
    int es = 0;
    // The step comes first and its exponent becomes the floor. A later value whose exponent is
    // below the step's is skipped.
    const std::array<float, 3> values{step, last, first};
    for (std::size_t k = 0; k < values.size(); ++k) {
        const float v = values[k];
        const float av = std::fabs(v);
        // Zero, tiny values and NaN add nothing to the format.
        if (!(av >= 1e-30f)) continue;
        const float l = std::log10(av) + 0.0001f;
        int e = trunc_int(l);
        // For values below 1, trunc rounds toward zero, so a non-integer logarithm needs one less
        // to reach the floor.
        if (av < 1.0f && l != std::trunc(l)) e -= 1;
        if (k == 0)
            es = e;
        else if (e < es)
            continue;
        float m = av / std::pow(10.0f, static_cast<float>(e));
        int digits = 1;
        float t = 0.0001f, u = 0.9999f;
        float f = m - std::trunc(m);
        // Significant digits are counted up to 6, stopping once the fraction is within the growing
        // tolerance of a whole number.
        while (f >= t && f <= u && digits < 6) {
            t *= 10.0f;
            digits += 1;
            m *= 10.0f;
            f = m - std::trunc(m);
            u = 1.0f - t;
        }
        // dec counts digits after the point and iw counts digits before it, plus one for a minus
        // sign.
        const int dec = digits - (e + 1);
        const int iw = std::max(e + 1, 1) + (v < 0.0f ? 1 : 0);
        dmax = std::max(dmax, dec);
        imax = std::max(imax, iw);
        gmax = std::max(gmax, digits);
    }
    if (first < 0.0f) imax = std::max(imax, 1);
    // Example: first 0, last 10, step 2. The step gives digits 1, dec 0 and iw 1, and last gives
    // iw 2, so kind 1 with width 2. A step of 0.5 has e = -1 and dec 1, which leads to kind 2.
    const int limit = gmax + 5;
    if (imax <= limit && dmax == 0) {
        kind = 1;
        width = imax;
        decimals = 0;
    } else if (imax <= limit && dmax + 1 + imax <= limit) {
        kind = 2;
        width = dmax + 1 + imax;
        decimals = dmax;
    } else {
        kind = 3;
        // A limit of 6 is widened to 7, and a negative first value adds one more for the sign.
        width = limit == 6 ? 7 : limit;
        if (first < 0.0f) width += 1;
        decimals = std::max(gmax - 1, 1);
    }
}

std::string FORMAT_LABEL(float value, int kind, int width, int decimals) {
    width = std::clamp(width, 1, 30);
    std::string field;
    if (kind == 1) {
        // Halves away from zero; values beyond the integer range show as stars.
        const float r = std::trunc(value + std::copysign(0.5f, value));
        if (!(std::fabs(r) < 2.0e9f)) return std::string(static_cast<std::size_t>(width), '*');
        // FORMAT_INTEGER's return value, when not negative, is the number of leading characters to
        // drop.
        const int lead = FORMAT_INTEGER(static_cast<int>(r), 10, width, field);
        return lead < 0 ? field : field.substr(static_cast<std::size_t>(lead));
    }
    if (kind == 3) {
        const int lead = FORMAT_REAL(value, 'E', decimals, width, field);
        return lead < 0 ? field : field.substr(static_cast<std::size_t>(lead));
    }
    // Fixed point, laid out in a wide field; a tight width drops the
    // leading zero (.5, -.5).
    FORMAT_REAL(value, 'F', decimals, 30, field);
    // The value is formatted in a 30-wide field and the leading blanks are stripped before the
    // width test.
    std::string text = field.substr(field.find_first_not_of(' '));
    // Kind 2 with width 2 and 1 decimal turns 0.5 from 0.5 into .5, because width minus decimals
    // is 1.
    if (width - decimals == 1 && text.starts_with("0."))
        text.erase(0, 1);
    else if (width - decimals == 2 && text.starts_with("-0."))
        text.erase(1, 1);
    // Text that is still longer than the width becomes a row of stars.
    if (static_cast<int>(text.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
    return text;
}

// ---- labels and titles -----------------------------------------------------

void AXALAB() {
    PlotCall call(672);
    GRAPHICS_STATE& g = graphics_state();
    if (g.current_axis == 0) {
        plot_error(633, 0);
        return;
    }
    const PlotAxisRecord& a = g.CURRENT_AXIS_RECORD;
    int kind = 0, width = 0, decimals = 0;
    // The last value passed is one step beyond the last tick, not the last tick itself.
    NICFMT(a.first_tick, a.first_tick + static_cast<float>(a.tick_count) * a.step, a.step, kind, width, decimals);
    AXLAB(kind, width, decimals);
}

void AXLAB(int kind, int width, int decimals) {
    PlotCall call(611);
    GRAPHICS_STATE& g = graphics_state();
    kind = check_plot_arg(1, kind, 1, 3);
    // The label field holds 30 characters.
    width = check_plot_arg(2, width, 1, 30);
    // Decimals are checked only for kinds 2 and 3, which use them.
    if (kind > 1) decimals = check_plot_arg(3, decimals, 0, 29);
    if (g.current_axis == 0) {
        SET_ERROR_ARGUMENT(0);
        plot_error(633, 0);
        return;
    }
    read_text_attributes();
    const std::array<float, 10> saved = g.text_attribute_copy;
    PlotAxisRecord& a = g.CURRENT_AXIS_RECORD;
    const int axis = g.current_axis;
    auto value_at = [&](int k) { return a.first_tick + static_cast<float>(k - 1) * a.step; };
    auto text_width = [](const std::string& text) {
        float w = 0.0f;
        int lines = 0;
        DATCXC(text, static_cast<int>(text.size()), w, lines);
        return w;
    };

    bool turned = false;
    // Labels on horizontal text (sine near 0) are turned when the spacing does not exceed the
    // wider of the end labels plus attribute 0. Axis 1 turns by +kLabelTurn and axis 2 by
    // -kLabelTurn from the saved angle, and the angle is restored after drawing.
    if (std::fabs(g.text_attribute_copy[4]) < 0.05f && a.tick_count > 0) {
        const float w1 = text_width(FORMAT_LABEL(value_at(1), kind, width, decimals));
        const float w2 = text_width(FORMAT_LABEL(value_at(a.tick_count), kind, width, decimals));
        if (!(a.tick_spacing > std::max(w1, w2) + g.text_attribute_copy[0])) {
            turned = true;
            CROTA(saved[7] + (axis == 1 ? kLabelTurn : -kLabelTurn));
            read_text_attributes();
        }
    }
    const auto& c = g.text_attribute_copy;
    const float char_height = c[1];
    const float f = c[3];
    const float sine = c[4], cosine = c[5];

    // Composing the axis matrix into a new transformation lets LINE3 below take along and across
    // positions directly.
    BGNTRN();
    MODTRN(0);
    COMP(a.axis_matrix);
    const float s = a.side_sign * char_height;
    a.axis_offset += 0.25f * s;

    std::vector<std::string> labels;
    for (int k = 1; k <= a.tick_count; ++k) labels.push_back(FORMAT_LABEL(value_at(k), kind, width, decimals));
    std::vector<float> widths;
    for (const std::string& l : labels) widths.push_back(text_width(l));

    std::vector<float> across(labels.size(), a.axis_offset);
    float growth = 0.0f;
    // There are three layouts: horizontal text centred a half line out, slanted text centred on
    // its projected extent, and vertical text justified to the end nearest the axis.
    if (std::fabs(sine) < 0.05f) {
        CJUST(0.5f, 0.5f * f);
        std::fill(across.begin(), across.end(), a.axis_offset + 0.5f * f * s);
        growth = f * s;
    } else if (std::fabs(cosine) >= 0.05f) {
        CJUST(0.5f, 0.5f * f);
        float farthest = 0.0f;
        for (std::size_t k = 0; k < labels.size(); ++k) {
            // The label's extent across the axis is its width times |sine| plus its line height
            // times |cosine|. The farthest extent sets how far the offset grows.
            const float extent = widths[k] * std::fabs(sine) + f * char_height * std::fabs(cosine);
            across[k] = a.axis_offset + 0.5f * a.side_sign * extent;
            farthest = std::max(farthest, extent);
        }
        growth = a.side_sign * farthest;
    } else {
        CJUST(a.side_sign * sine <= 0.0f ? 1.0f : 0.0f, 0.5f * f);
        float widest = 0.0f;
        for (float w : widths) widest = std::max(widest, w);
        growth = a.side_sign * widest;
    }
    for (int k = 1; k <= a.tick_count; ++k) {
        const float along = a.first_tick_offset + static_cast<float>(k - 1) * a.tick_spacing;
        const std::string& text = labels[at(k - 1)];
        LINE3(along, across[at(k - 1)], 0.0f, 0);
        CHARC(text, static_cast<int>(text.size()));
    }
    // The offset ends beyond the labels plus a quarter character height on each side, ready for
    // AXTIT.
    a.axis_offset += 0.5f * s + growth;
    ENDTRN();
    if (turned) CROTA(saved[7]);
    CJUST(saved[8], saved[9]);
}

void AXTIT(std::string_view text, int length) {
    PlotCall call(614);
    GRAPHICS_STATE& g = graphics_state();
    if (g.current_axis == 0) {
        plot_error(633, 0);
        return;
    }
    read_text_attributes();
    const auto c = g.text_attribute_copy;
    const float sine = c[4], cosine = c[5], f = c[3];
    // Titles are drawn only on nearly horizontal or nearly vertical text. Any other angle gives
    // error 651 and nothing is drawn.
    if (std::fabs(cosine) > 0.05f && std::fabs(cosine) < 0.95f) {
        plot_error(651, 0);
        return;
    }
    PlotAxisRecord& a = g.CURRENT_AXIS_RECORD;
    // A title trimmed to nothing still uses length 1.
    const int n = std::max(TEXT_TRIM_LENGTH(text, length), 1);
    float w = 0.0f;
    int lines = 0;
    DATCXC(text, n, w, lines);
    const float nl = static_cast<float>(lines);
    const float s = a.side_sign * c[1];
    a.axis_offset += 0.25f * s;
    const float along = a.page_length;
    float hj = 0.0f, vj = 0.0f, across = 0.0f, growth = 0.0f;
    // Vertical text grows the offset by the text width. Horizontal text grows it by the height of
    // all its lines, with f counting one line.
    if (std::fabs(sine) >= 0.5f) {
        hj = a.side_sign * sine > 0.0f ? 0.0f : 1.0f;
        vj = sine * a.page_length < 0.0f ? f : -(nl - 1.0f);
        across = a.axis_offset;
        growth = w * a.side_sign;
    } else {
        hj = a.page_length * cosine < 0.0f ? 0.0f : 1.0f;
        const float q = f + (nl - 1.0f);
        growth = q * s;
        vj = (f - (nl - 1.0f)) * 0.5f;
        across = a.axis_offset + 0.5f * q * s;
    }
    // The title is placed at the far end of the axis (along = page length).
    a.axis_offset += growth;
    CJUST(hj, vj);
    BGNTRN();
    MODTRN(0);
    COMP(a.axis_matrix);
    LINE3(along, across, 0.0f, 0);
    CHARC(text, n);
    ENDTRN();
    a.axis_offset += 0.5f * s;
    CJUST(c[8], c[9]);
}

void AXTIT(std::string_view text) { AXTIT(text, static_cast<int>(text.size())); }

// ---- page coordinates and millimetres ----------------------------------------

void PLOPAG(float x, float y, float& px, float& py) {
    PlotCall call(650);
    GRAPHICS_STATE& g = graphics_state();
    if (!g.mapping_valid) UPDATE_AXIS_MAPPING();
    const auto& m = g.data_to_page;
    // Only the diagonal scale and the translation are used, so each page coordinate depends on one
    // data coordinate.
    px = m[m4(1, 1)] * x + m[m4(1, 4)];
    py = m[m4(2, 2)] * y + m[m4(2, 4)];
}

int MATCH_KEYWORD(std::string_view list, int count, std::string_view text) {
    if (count < 1) return 0;
    // The list is cut into count equal fields, and a blank ends a keyword. For example,
    // "PLOPAGWINNDC" with 4 gives PLO, PAG, WIN and NDC.
    const std::size_t size = list.size() / static_cast<std::size_t>(count);
    auto keyword = [&](int k) {
        std::string_view w = list.substr(static_cast<std::size_t>(k - 1) * size, size);
        return w.substr(0, std::min(w.find(' '), w.size()));
    };
    auto upper = [](char ch) { return static_cast<char>(std::toupper(static_cast<unsigned char>(ch))); };
    // An exact-case pass runs before a case-blind one. A keyword matches when it is a prefix of
    // text, and the first match wins.
    for (int pass = 1; pass <= 2; ++pass) {
        for (int k = 1; k <= count; ++k) {
            const std::string_view w = keyword(k);
            if (w.empty() || w.size() > text.size()) continue;
            bool same = true;
            for (std::size_t i = 0; i < w.size() && same; ++i)
                same = pass == 1 ? text[i] == w[i] : upper(text[i]) == upper(w[i]);
            if (same) return k;
        }
    }
    return 0;
}

void MMLENG(std::string_view name, float& ux, float& uy) {
    PlotCall call(699);
    const int k = MATCH_KEYWORD("PLOPAGWINNDC", 4, name);
    if (k == 0) {
        SET_ERROR_ARGUMENT(1);
        plot_error(682, -1);
        return;
    }
    std::array<int, 1> ints{};
    std::array<float, 4> reals{};
    DATDEV(ints, 0, reals, 4);
    const float r4 = reals[3];
    float lx = 1.0f, ly = 1.0f;
    // PLO measures one data unit (through PLOPAG) and PAG one page unit. Each is carried through
    // USRWIN and WINNDC, and its NDC distance from the origin is taken for each direction.
    if (k <= 2) {
        float dx = 1.0f, dy = 1.0f;
        if (k == 1) {
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            PLOPAG(0.0f, 0.0f, x0, y0);
            PLOPAG(1.0f, 1.0f, x1, y1);
            dx = x1 - x0;
            dy = y1 - y0;
        }
        const std::array<std::array<float, 2>, 3> user{{{0.0f, 0.0f}, {dx, 0.0f}, {0.0f, dy}}};
        std::array<std::array<float, 3>, 3> ndc{};
        for (std::size_t i = 0; i < 3; ++i) {
            float xw = 0, yw = 0, zw = 0;
            USRWIN(user[i][0], user[i][1], 0.0f, xw, yw, zw);
            WINNDC(xw, yw, zw, ndc[i][0], ndc[i][1], ndc[i][2]);
        }
        auto dist = [&](std::size_t i) {
            return std::hypot(ndc[i][0] - ndc[0][0], ndc[i][1] - ndc[0][1], ndc[i][2] - ndc[0][2]);
        };
        lx = dist(1);
        ly = dist(2);
    } else if (k == 3) {
        float x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
        WINNDC(0.0f, 0.0f, 0.0f, x0, y0, z0);
        WINNDC(1.0f, 1.0f, 0.0f, x1, y1, z1);
        lx = x1 - x0;
        ly = y1 - y0;
    }
    const float mm = 0.001f / r4;
    // A zero length gives 1.0e6 instead of dividing by zero.
    ux = lx == 0.0f ? 1.0e6f : mm / lx;
    uy = ly == 0.0f ? 1.0e6f : mm / ly;
}

}  // namespace kvgl
