// The plotting aids of the result plots: widening an empty range, the
// arrow, and the title and caption texts.
#include "presentation/result_plots.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "graphics/core/kvgl_plot.hpp"
#include "presentation/result_plots_internal.hpp"
#include "services/report_heading.hpp"

namespace talvex {

// Worked numbers: 5..5 becomes 4.95..5.05 and -5..-5 becomes -5.05..-4.95, so minimum ends below
// maximum for either sign.
void pre_niclab(float& minimum, float& maximum) {
    if (minimum != maximum) return;
    if (minimum == 0.0f) {
        maximum = 1.0f;
    } else if (minimum > 0.0f) {
        minimum *= 0.99f;
        maximum *= 1.01f;
    } else {
        minimum *= 1.01f;
        maximum *= 0.99f;
    }
}

void DARROW(float a, float x, float y, float d, float L) {
    const float cx = std::cos(d + a), cy = std::sin(d + a);
    const float ex = x - 0.5f * L * cx, ey = y - 0.5f * L * cy;
    kvgl::PLOLIN(x + 0.5f * L * cx, y + 0.5f * L * cy, MOVE);
    kvgl::PLOLIN(ex, ey, DRAW);
    const float barb = 0.15f * L;
    // Each barb starts with a move back to the tip E, so the two barbs are separate strokes and
    // not one path.
    for (float direction : {d + 0.75f * a, d + 1.25f * a}) {
        kvgl::PLOLIN(ex, ey, MOVE);
        kvgl::PLOLIN(ex + barb * std::cos(direction), ey + barb * std::sin(direction), DRAW);
    }
}

std::string plot_title(std::string_view text) {
    std::string t(text);
    t.resize(RESULT_PLOT_TITLE_LENGTH, ' ');
    return t;
}

void set_caption_line(std::string& caption, int i, std::string_view text) {
    const std::size_t length = PLOT_TITLE_LENGTH;
    if (i < 1 || i > PLOT_CAPTION_LINES) throw std::logic_error("caption line outside 1..4");
    // The caption is padded to the full four-line length first, so the replace at offset
    // length*(i-1) stays inside it; text longer than a line is cut to length.
    if (caption.size() < length * PLOT_CAPTION_LINES) caption.resize(PLOT_CAPTION_LENGTH, ' ');
    std::string line(text.substr(0, length));
    line.resize(length, ' ');
    caption.replace(length * static_cast<std::size_t>(i - 1), length, line);
}

void define_axis_from(std::span<const float> table, int n, int axis) {
    float lo = 0.0f, hi = 0.0f;
    kvgl::MIMATB(table, n, 1, lo, hi);
    // A proper range from MIMATB lets DEFAXA choose the axis from the table itself.
    if (lo < hi) {
        kvgl::DEFAXA(table, n, axis);
        return;
    }
    // No defined value at all: the range of an empty table.
    if (!(lo <= hi)) lo = hi = 0.0f;
    pre_niclab(lo, hi);
    float nmin = 0.0f, nmax = 0.0f, step = 0.0f;
    kvgl::NICLAB(lo, hi, 5, nmin, nmax, step);
    kvgl::DEFAX(nmin, nmax, step, axis);
}

}  // namespace talvex
