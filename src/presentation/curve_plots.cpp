// The restoring-force plot and the drawing routines of the two curve plots:
// restoring force (or moment) with the largest line tension against the
// vessel's offset (or rotation), and the line characteristic.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "graphics/core/kvgl_characters.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_plot.hpp"
#include "graphics/core/kvgl_transforms.hpp"
#include "platform/fio/format.hpp"
#include "presentation/result_plots.hpp"
#include "presentation/result_plots_internal.hpp"
#include "services/report_heading.hpp"

namespace talvex {

// ---- the drawing window ----------------------------------------------------------

DrawingFrame set_drawing_window(const PlotBox& box, int orientation) {
    const float width = box[1] - box[0];
    const float height = box[3] - box[2];
    if (!(width > 0.0f) || !(height > 0.0f)) throw std::logic_error("result plot: an empty drawing box");
    const float r = height / width;
    kvgl::VPORT(box[0], box[1], box[2], box[3]);
    kvgl::WINDW(0.0f, 1.0f, 0.0f, r);
    DrawingFrame f;
    f.r = r;
    if (orientation == 1) {
        kvgl::XLAT(1.0f, 0.0f);
        kvgl::ROTAD(90.0f, 3);
        f.fw = r;
        f.fh = 1.0f;
    } else {
        f.fw = 1.0f;
        f.fh = r;
    }
    return f;
}

void draw_axes(std::string_view x_title, std::string_view y_title) {
    kvgl::AXIS(1, 1);
    kvgl::AXALAB();
    kvgl::AXTIT(x_title);
    kvgl::AXIS(1, -1);
    kvgl::AXIS(1, 2);
    kvgl::AXALAB();
    kvgl::AXTIT(y_title);
    kvgl::AXIS(1, -2);
}

void draw_open_frame(const DrawingFrame& f) {
    kvgl::LINE(0.0f, f.fh, MOVE);
    kvgl::LINE(0.0f, 0.0f, DRAW);
    kvgl::LINE(f.fw, 0.0f, DRAW);
    kvgl::LINE(f.fw, f.fh, DRAW);
}

// ---- restoring plot --------------------------------------------------------------

std::array<std::string, 4> restoring_caption(float pi, int kind, int thrust, float direction_deg, float x1,
                                             float x2, float heading) {
    const std::string position = "  X1=" + fio::edit_F(x1, 8, 1) + " m,   X2=" + fio::edit_F(x2, 8, 1) +
                                 " m,   Heading=" + fio::edit_F(heading / (pi / 180.0f), 8, 1) + " deg.*.";
    const std::string direction = fio::edit_F(direction_deg, 7, 1);
    std::array<std::string, 4> lines{"", "", "", ""};
    if (kind == 0) {
        if (thrust == 0) {
            lines[0] = "  Restoring force due to offset in global direction" + direction + " deg*.";
            lines[1] = "  from current position :*.";
            lines[2] = position;
        } else if (thrust == 1) {
            lines[0] = "  Restoring force incl. thrust due to offset in*.";
            lines[1] = "  global direction" + direction + " deg from current position :*.";
            lines[2] = position;
        }
        lines[3] = "  Restoring force / max. line tension (solid / dashed line)*.";
    } else if (kind == 1) {
        if (thrust == 0) {
            lines[0] = "  Restoring moment due to rotation from current heading:*.";
            lines[1] = position;
            lines[2] = "*.";
        } else if (thrust == 1) {
            lines[0] = "  Restoring moment incl. thrust due to rotation from:*.";
            lines[1] = "  current heading:*.";
            lines[2] = position;
        }
        lines[3] = "  Restoring moment / max. line tension (solid / dashed line)*.";
    }
    for (std::string& l : lines) l.resize(PLOT_TITLE_LENGTH, ' ');
    return lines;
}

void RESTORING_PLOT(float pi, std::span<int, UNIT_VECTOR_LENGTH> units, std::string& text, int /*unused*/,
                    int kind, int thrust, float direction_deg, float x1, float x2, float heading,
                    RestoringSeries abscissa, RestoringSeries force, RestoringSeries moment,
                    RestoringSeries max_tension, bool screen) {
    reset_plot_caption();
    const std::array<std::string, 4> caption = restoring_caption(pi, kind, thrust, direction_deg, x1, x2, heading);
    for (int i = 1; i <= 4; ++i) set_caption_line(plot_caption().text, i, caption[static_cast<std::size_t>(i - 1)]);
    std::string title = plot_title("");
    if (kind == 0) title = plot_title(std::string(16, ' ') + "RESTORING FORCE*.");
    if (kind == 1) title = plot_title(std::string(16, ' ') + "RESTORING MOMENT*.");
    text = PLOT_DEVICE_PROMPT;
    std::array<float, RESTORING_CURVE_POINTS> work{};
    int status = 0;
    plot_in_frame(
        units, screen ? PlotKind::Screen : PlotKind::Numbered, title,
        [&](int orientation, const PlotBox& box) {
            if (kind != 0 && kind != 1) return;
            DRES(orientation, kind, RESTORING_CURVE_POINTS, abscissa, force, moment, max_tension, work, box);
        },
        status);
}

void DRES(int orientation, int kind, int n, std::span<const float> abscissa, std::span<const float> force,
          std::span<const float> moment, std::span<const float> max_tension, std::span<float> work,
          const PlotBox& box) {
    const std::size_t count = static_cast<std::size_t>(std::max(n, 0));
    if (n < 2 || abscissa.size() < count || force.size() < count || moment.size() < count ||
        max_tension.size() < count || work.size() < count)
        throw std::logic_error("restoring curves: fewer than two points or tables shorter than n");
    const DrawingFrame f = set_drawing_window(box, orientation);
    // The page leaves room at the left for two value axes side by side,
    // each with its ticks, numbers and title: the tension axis at the page
    // and the restoring axis next to it, both inside the frame.
    kvgl::DEFPAG(0.27f * f.fw, 0.9f * f.fw, 1);
    kvgl::DEFPAG(0.12f * f.fh, 0.9f * f.fh, 2);
    kvgl::MSIZE(0.01f);
    kvgl::CSIZES(f.r / 70.0f, 1.0f / 40.0f);
    kvgl::BGNPIC(2);
    draw_open_frame(f);

    define_axis_from(abscissa, n, 1);
    for (std::size_t k = 0; k < count; ++k) work[k] = max_tension[k] / 1000.0f;
    define_axis_from(work, n, 2);
    draw_axes(kind == 1 ? "Rotation from current position  (deg)*." : "Offset from current position  (m)*.",
              "Tension (kN)*.");
    // The curves end at the axes box; the axes' ticks stay whole.
    kvgl::CLIPAG(1);
    kvgl::PLOSMO(abscissa, work, n, 1, 4);
    kvgl::CLIPAG(0);

    if (kind == 0 || kind == 1) {
        // The force opposing the offset is drawn positive.
        for (std::size_t k = 0; k < count; ++k) work[k] = kind == 0 ? force[k] / -1000.0f : moment[k] / 1000.0f;
        define_axis_from(work, n, 2);
        kvgl::AXIS(2, 2);
        kvgl::AXALAB();
        kvgl::AXTIT(kind == 0 ? "Restoring force  (kN)*." : "Restoring moment  (KNm)*.");
        // The outer axis has no line of its own on the far side: the box's
        // right edge is drawn, and a second line there would run through
        // this axis's own labels.
        kvgl::CLIPAG(1);
        kvgl::PLOSMO(abscissa, work, n, 1, 1);
        kvgl::CLIPAG(0);
    }
    kvgl::ENDPIC();
    kvgl::IDEN();
}

// ---- line characteristic ---------------------------------------------------------

void DCHAR(int orientation, const PlotBox& box, std::span<const float> horizontal, std::span<const float> total,
           std::span<const float> distance, int n, std::span<float> work) {
    const std::size_t count = static_cast<std::size_t>(std::max(n, 0));
    if (n < 2 || horizontal.size() < count || total.size() < count || distance.size() < count ||
        work.size() < count)
        throw std::logic_error("line characteristic plot: fewer than two points or tables shorter than n");
    const DrawingFrame f = set_drawing_window(box, orientation);
    // The window is set; the turn of a turned plot is already composed.
    kvgl::DEFPAG(0.1f, 0.9f, 1);
    kvgl::DEFPAG(0.1f, 0.9f, 2);
    kvgl::MSIZE(0.01f);
    kvgl::CSIZES(f.r / 70.0f, 1.0f / 35.0f);
    kvgl::BGNPIC(2);
    draw_open_frame(f);

    define_axis_from(distance, n, 1);
    for (std::size_t k = 0; k < count; ++k) work[k] = total[k] / 1000.0f;
    // The tension axis ends at the last (largest distance) tension; a last
    // tension of 0 gets the widened range instead of an empty one.
    float lo = std::min(0.0f, work[count - 1]), hi = std::max(0.0f, work[count - 1]);
    pre_niclab(lo, hi);
    float nmin = 0.0f, nmax = 0.0f, step = 0.0f;
    kvgl::NICLAB(lo, hi, 6, nmin, nmax, step);
    kvgl::DEFAX(lo, hi, step, 2);
    draw_axes("Distance to anchor  (m)*.", "Tension (kN)*.");
    kvgl::CLIPAG(1);
    kvgl::PLOSMO(distance, work, n, 2, 1);
    for (std::size_t k = 0; k < count; ++k) work[k] = horizontal[k] / 1000.0f;
    kvgl::PLOSMO(distance, work, n, 2, 4);
    kvgl::CLIPAG(0);
    kvgl::ENDPIC();
    kvgl::IDEN();
}

}  // namespace talvex
