// The transient plots: the frame each runs, the track with its heading
// arrows, the three time series and the line tension.
#include "presentation/transient_plots.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "graphics/core/kvgl_characters.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_plot.hpp"
#include "graphics/core/kvgl_transforms.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "platform/fio/format.hpp"
#include "presentation/result_plots.hpp"
#include "presentation/result_plots_internal.hpp"
#include "services/report_heading.hpp"
#include "shell/windows.hpp"
#include "utility/math_constants.hpp"
#include "utility/text_words.hpp"

namespace talvex {

namespace {

TransientPlotGraphics default_graphics() {
    TransientPlotGraphics g;
    g.DEFPAG = [](float a, float b, int d) { kvgl::DEFPAG(a, b, d); };
    g.DEFAX = [](float a, float b, float s, int d) { kvgl::DEFAX(a, b, s, d); };
    g.DEFAXA = [](std::span<const float> t, int n, int d) { kvgl::DEFAXA(t, n, d); };
    g.MIMATB = [](std::span<const float> t, int n, int s, float& lo, float& hi) { kvgl::MIMATB(t, n, s, lo, hi); };
    g.NICLAB = [](float a, float b, int n, float& lo, float& hi, float& s) { kvgl::NICLAB(a, b, n, lo, hi, s); };
    g.AXIS = [](int code, int k) { kvgl::AXIS(code, k); };
    g.AXALAB = [] { kvgl::AXALAB(); };
    g.AXTIT = [](std::string_view t, int n) { kvgl::AXTIT(t, n); };
    g.PLOSMO = [](std::span<const float> x, std::span<const float> y, int n, int k, int code) {
        kvgl::PLOSMO(x, y, n, k, code);
    };
    g.PLOLIN = [](float x, float y, int code) { kvgl::PLOLIN(x, y, code); };
    g.CLIPAG = [](int mode) { kvgl::CLIPAG(mode); };
    g.VPORT = [](float a, float b, float c, float d) { kvgl::VPORT(a, b, c, d); };
    g.WINDW = [](float a, float b, float c, float d) { kvgl::WINDW(a, b, c, d); };
    g.CSIZES = [](float w, float h) { kvgl::CSIZES(w, h); };
    g.MSIZE = [](float s) { kvgl::MSIZE(s); };
    g.BGNPIC = [](int n) { kvgl::BGNPIC(n); };
    g.ENDPIC = [] { kvgl::ENDPIC(); };
    g.LINE = [](float x, float y, int code) { kvgl::LINE(x, y, code); };
    g.CHARC = [](std::string_view t, int n) { kvgl::CHARC(t, n); };
    g.CROTA = [](float angle) { kvgl::CROTA(angle); };
    g.MARKER = [](int type) { kvgl::MARKER(type); };
    g.IDEN = [] { kvgl::IDEN(); };
    g.XLAT = [](float dx, float dy) { kvgl::XLAT(dx, dy); };
    g.ROTAD = [](float angle, int axis) { kvgl::ROTAD(angle, axis); };
    g.pre_niclab = [](float& lo, float& hi) { pre_niclab(lo, hi); };
    g.DARROW = [](float a, float x, float y, float d, float length) { DARROW(a, x, y, d, length); };
    g.ASK_PLOT_DEVICE = [](std::string& prompt, int& code, int& status) { ASK_PLOT_DEVICE(prompt, code, status); };
    g.PAGE_LINES = [](std::span<const int> units, int size, int n, int& count) { PAGE_LINES(units, size, n, count); };
    g.INIPLO = [](std::span<int> units, int& code, int& file, int& status) { INIPLO(units, code, file, status); };
    g.OPEN_PLOT_DEVICE = [](int device) {
        OPEN_PLOT_DEVICE(device);
        // The screen outside line mode is the dialogue's graphics window,
        // open already; a workstation is checked, since a failed open has
        // been reported by the library and leaves nothing to draw into.
        if (device == SCREEN_PLOT_DEVICE && !line_mode()) return true;
        int current = -1;
        kvgl::DATDNO(current);
        return current == device;
    };
    g.A4VIEW = [](std::span<float> data, int count, int& orient, PlotBox& title, PlotBox& drawing, PlotBox& caption,
                  PlotBox& run, int code) { A4VIEW(data, count, orient, title, drawing, caption, run, code); };
    g.RUNPL = [](const PlotBox& run, int orient) { RUNPL(run, orient); };
    g.TITLE = [](int unit, const PlotBox& box, std::string_view title, int orient, int number, int length) {
        TITLE(unit, box, title, orient, number, length);
    };
    g.FIGURE = [](const PlotBox& box, std::string_view text, int chars, int lines, int orient, int length) {
        FIGURE(box, text, chars, lines, orient, length);
    };
    g.ENDPLO = [](std::span<int> units, int code, int file, int number) { ENDPLO(units, code, file, number); };
    return g;
}

TransientPlotGraphics& G() { return transient_plot_graphics(); }

// The intervals DEFAXA asks NICLAB for when it defines an axis itself.
constexpr int AUTO_AXIS_INTERVALS = 5;
constexpr int TITLE_LENGTH = 50;
// A fixed point within this distance of 0 along both axes is not in use (m).
constexpr float FIXED_POINT_LIMIT = 0.01f;

std::size_t at(int k) { return static_cast<std::size_t>(k); }

void require(std::span<const float> s, int n, const char* what) {
    if (s.size() < at(n)) throw std::logic_error(std::string("transient plot: ") + what + " holds fewer than N values");
}

std::string padded(std::string_view text, int length) {
    std::string s(text.substr(0, std::min(text.size(), at(length))));
    s.resize(at(length), ' ');
    return s;
}

// Four caption lines, each cut or padded to the caption line length.
std::string caption_text(TransientCaption lines) {
    const int length = run_heading().plot_title_length;
    std::string text;
    for (const std::string& l : lines) text += padded(l, length);
    return text;
}

// The range of n values of a table, taken in pieces the plotting layer
// accepts.
void series_range(std::span<const float> t, int n, float& lo, float& hi) {
    for (int first = 0; first < n; first += PLOT_TABLE_LIMIT) {
        const int count = std::min(PLOT_TABLE_LIMIT, n - first);
        float a = 0.0f, b = 0.0f;
        G().MIMATB(t.subspan(at(first), at(count)), count, 1, a, b);
        lo = first == 0 ? a : std::min(lo, a);
        hi = first == 0 ? b : std::max(hi, b);
    }
}

// Nice values for a range, widened first when it is degenerate, with the
// wanted number of intervals.
struct NiceRange {
    float from = 0.0f, to = 0.0f, step = 0.0f;
};
NiceRange nice_range(float lo, float hi, int intervals) {
    G().pre_niclab(lo, hi);
    NiceRange r;
    G().NICLAB(lo, hi, intervals, r.from, r.to, r.step);
    return r;
}

// The axis in a direction defined over the nice values of a range.
void nice_axis(float lo, float hi, int intervals, int direction) {
    const NiceRange r = nice_range(lo, hi, intervals);
    G().DEFAX(r.from, r.to, r.step, direction);
}

// An axis defined from the data range of a series as DEFAXA defines it;
// a series longer than a table, or whose values are all equal (one point,
// a constant tension), gets the same axis through DEFAX over its range.
void define_axis(std::span<const float> t, int n, int direction) {
    float lo = 0.0f, hi = 0.0f;
    series_range(t, n, lo, hi);
    if (n <= PLOT_TABLE_LIMIT && hi > lo)
        G().DEFAXA(t.first(at(n)), n, direction);
    else
        nice_axis(lo, hi, AUTO_AXIS_INTERVALS, direction);
}

// A smoothed curve through n points, in consecutive pieces of at most one
// table that share their end points; one point draws nothing.  The curve
// is cut at the axes box: the axes reach the values, but a smoothed curve
// passes between them.
void plot_series(std::span<const float> x, std::span<const float> y, int n, int mode, int code) {
    if (n < 2) return;
    G().CLIPAG(1);
    for (int first = 0;; first += PLOT_TABLE_LIMIT - 1) {
        const int count = std::min(PLOT_TABLE_LIMIT, n - first);
        G().PLOSMO(x.subspan(at(first), at(count)), y.subspan(at(first), at(count)), count, mode, code);
        if (first + count >= n) break;
    }
    G().CLIPAG(0);
}

// Viewport on the box and window (0, width, 0, height).
void view(const PlotBox& box, float width, float height) {
    G().VPORT(box[0], box[1], box[2], box[3]);
    G().WINDW(0.0f, width, 0.0f, height);
}

// A turned picture: the quarter turn about the window's horizontal extent.
void turn(int orient, float width) {
    if (orient != 1) return;
    G().XLAT(width, 0.0f);
    G().ROTAD(90.0f, 3);
}

// The character height of the drawings, in window units.
constexpr float CHAR_HEIGHT = 1.0f / 40.0f;
// The character size of the drawings, from the window (0, 1, 0, a).
void character_size(float a) { G().CSIZES(a / 70.0f, CHAR_HEIGHT); }

float aspect(const PlotBox& box) { return (box[3] - box[2]) / (box[1] - box[0]); }

// Left, bottom and right side of the picture; the top stays open.
void open_frame(float a, int orient) {
    const float xr = orient == 1 ? a : 1.0f;
    const float yr = orient == 1 ? 1.0f : a;
    G().LINE(0.0f, yr, MOVE);
    G().LINE(0.0f, 0.0f, DRAW);
    G().LINE(xr, 0.0f, DRAW);
    G().LINE(xr, yr, DRAW);
}

void axis_title(std::string_view text) { G().AXTIT(text, static_cast<int>(text.size())); }

// Axis k with its numbers and title, and again on the opposite side.
void both_sides(int k, std::string_view title) {
    G().AXIS(1, k);
    G().AXALAB();
    axis_title(title);
    G().AXIS(1, -k);
}

void end_picture() {
    G().ENDPIC();
    G().IDEN();
}

// Steps 2 to 5 of every transient plot with a decoded code: plot number,
// device, page, run lines, title, the drawing, caption and end.
void run_frame(std::span<int, UNIT_VECTOR_LENGTH> units, int code, bool screen, std::string_view title,
               std::string_view caption, const PlotDrawing& draw) {
    int plot_number = 0;
    if (!screen) G().PAGE_LINES(units, 0, 1, plot_number);
    int file_number = 0, status = 0;
    G().INIPLO(units, code, file_number, status);
    if (status < 0) return;
    if (!G().OPEN_PLOT_DEVICE(std::abs(code))) return;
    std::array<float, 4> data{};
    int orient = 0;
    PlotBox title_box{}, drawing{}, caption_box{}, run_box{};
    G().A4VIEW(data, 4, orient, title_box, drawing, caption_box, run_box, code);
    G().RUNPL(run_box, orient);
    G().TITLE(units[UV_REPORT - 1], title_box, title, orient, plot_number, static_cast<int>(title.size()));
    draw(orient, drawing);
    const int length = run_heading().plot_title_length;
    G().FIGURE(caption_box, caption, length, TRANSIENT_CAPTION_LINES, orient, length);
    G().ENDPLO(units, code, file_number, plot_number);
}

// The plot code of the track and tension plots, asked with the screen or
// the numbered-plot code as default; false when the question was left.
bool ask_code(std::span<int, UNIT_VECTOR_LENGTH> units, std::string& text, bool screen, int& code) {
    code = units[(screen ? UV_SCREEN_PLOT : UV_NEXT_PLOT) - 1];
    int status = 0;
    G().ASK_PLOT_DEVICE(text, code, status);
    return status >= 0;
}

}  // namespace

TransientPlotGraphics& transient_plot_graphics() {
    static TransientPlotGraphics graphics = default_graphics();
    return graphics;
}
void reset_transient_plot_graphics() { transient_plot_graphics() = default_graphics(); }

void transient_time_axis(int N, float DT, std::span<float> TWORK) {
    if (N < 1) return;
    if (TWORK.size() < at(N)) throw std::logic_error("transient plot: the time axis holds fewer than N values");
    TWORK[0] = 0.0f;
    for (int k = 1; k < N; ++k) TWORK[at(k)] = TWORK[at(k - 1)] + DT;
}

// ---- the plots -----------------------------------------------------------

void TRANSIENT_TRACK_PLOT(std::span<int, UNIT_VECTOR_LENGTH> IUNITS, std::string& TEXT, int, float PI,
                          std::span<const float> X1, std::span<const float> X2, std::span<const float> PSI,
                          TransientCaption CAPTION, int N, float DT, float XF1, float XF2, bool SCREEN) {
    if (N < 1) return;
    require(X1, N, "X1");
    require(X2, N, "X2");
    require(PSI, N, "PSI");
    int code = 0;
    if (!ask_code(IUNITS, TEXT, SCREEN, code)) return;
    const std::string title = padded(std::string(14, ' ') + "TRANSIENT MOTION*.", TITLE_LENGTH);
    const std::array<std::string, TRANSIENT_CAPTION_LINES> lines{
        CAPTION[0], "  The arrows indicate the vessel heading.*.",
        "  Time interval between arrows :" + fio::edit_F(float(TRACK_ARROW_STEPS) * DT, 8, 1) + " seconds*.", "*."};
    run_frame(IUNITS, code, SCREEN, title, caption_text(lines), [&](int orient, const PlotBox& box) {
        DTRAMO(orient, PI, box, X1, X2, PSI, N, TRACK_ARROW_STEPS, XF1, XF2);
    });
}

void PLTRTI(int PLOTCODE, std::span<int, UNIT_VECTOR_LENGTH> IUNITS, std::string_view TITLE,
            std::string_view LABEL1, std::string_view LABEL2, std::string_view LABEL3, TransientCaption CAPTION,
            std::span<const float> Y1, std::span<const float> Y2, std::span<const float> Y3, int N, float DT,
            std::span<float> TWORK, bool SCREEN) {
    if (N < 1) return;
    require(Y1, N, "Y1");
    require(Y2, N, "Y2");
    require(Y3, N, "Y3");
    require(TWORK, N, "TWORK");
    run_frame(IUNITS, PLOTCODE, SCREEN, TITLE, caption_text(CAPTION), [&](int orient, const PlotBox& box) {
        DTRTIM(orient, LABEL1, LABEL2, LABEL3, N, Y1, Y2, Y3, TWORK, DT, box);
    });
}

void TRANSIENT_TENSION_PLOT(std::span<int, UNIT_VECTOR_LENGTH> IUNITS, std::string& TEXT, int, int N, float DT,
                            std::span<const float> TENSION, std::span<float> TWORK, int LINENO, bool SCREEN) {
    if (N < 1) return;
    require(TENSION, N, "TENSION");
    transient_time_axis(N, DT, TWORK);
    int code = 0;
    if (!ask_code(IUNITS, TEXT, SCREEN, code)) return;
    const std::string title = padded(std::string(9, ' ') + "LINE TENSION DURING TRANSIENT*.", TITLE_LENGTH);
    const std::array<std::string, TRANSIENT_CAPTION_LINES> lines{
        "  Tension in line no:" + fio::edit_I(LINENO, 4) + "*.", "*.", "*.", "*."};
    std::string& caption = plot_caption().text;
    caption = caption_text(lines);
    caption.resize(PLOT_CAPTION_LENGTH, ' ');
    run_frame(IUNITS, code, SCREEN, title, caption,
              [&](int orient, const PlotBox& box) { DTRATE(orient, N, TWORK, TENSION, box); });
}

// ---- the drawings ----------------------------------------------------------

void DTRAMO(int ORIENT, float PI, const PlotBox& BOX, std::span<const float> X1, std::span<const float> X2,
            std::span<const float> PSI, int N, int NSTEP, float XF1, float XF2) {
    if (N < 1) return;
    if (NSTEP < 1) throw std::logic_error("DTRAMO: NSTEP below 1");
    require(X1, N, "X1");
    require(X2, N, "X2");
    require(PSI, N, "PSI");

    // Ranges from the fixed point when in use, else from the start.
    const bool fixed = std::fabs(XF2) > FIXED_POINT_LIMIT || std::fabs(XF1) > FIXED_POINT_LIMIT;
    float lo1 = fixed ? XF1 : X1[0], hi1 = lo1;
    float lo2 = fixed ? XF2 : X2[0], hi2 = lo2;
    for (int k = 0; k < N; ++k) {
        lo1 = std::min(lo1, X1[at(k)]);
        hi1 = std::max(hi1, X1[at(k)]);
        lo2 = std::min(lo2, X2[at(k)]);
        hi2 = std::max(hi2, X2[at(k)]);
    }
    // A margin of 5 % at both ends, then equal scales: the shorter range
    // widened about its middle to the length of the longer.
    const float m1 = 0.05f * (hi1 - lo1), m2 = 0.05f * (hi2 - lo2);
    lo1 -= m1;
    hi1 += m1;
    lo2 -= m2;
    hi2 += m2;
    const float l1 = hi1 - lo1, l2 = hi2 - lo2;
    if (l1 > l2) {
        const float w = 0.5f * (l1 - l2);
        lo2 -= w;
        hi2 += w;
    } else if (l2 > l1) {
        const float w = 0.5f * (l2 - l1);
        lo1 -= w;
        hi1 += w;
    }

    const float a = aspect(BOX);
    const float cw = a / 70.0f, ch = 1.0f / 40.0f;
    view(BOX, 1.0f, a);
    character_size(a);
    G().MSIZE(0.015f * (BOX[3] - BOX[2]));
    G().DEFPAG(0.15f, 0.85f, 1);
    G().DEFPAG(0.15f, 0.85f, 2);
    turn(ORIENT, 1.0f);
    G().BGNPIC(2);
    open_frame(a, ORIENT);

    // East across (direction 1), north up (direction 2), to equal scales
    // also after the ranges are rounded to nice values: the shorter nice
    // range grows to the longer one's length, by whole steps where they
    // make it up, else about its middle.  The axes' page is square.
    std::array<NiceRange, 2> r{nice_range(lo2, hi2, 6), nice_range(lo1, hi1, 6)};
    const float side = std::max(r[0].to - r[0].from, r[1].to - r[1].from);
    for (NiceRange& q : r) {
        const float more = side - (q.to - q.from);
        if (!(more > 0.0f)) continue;
        const float steps = std::round(more / q.step);
        if (std::fabs(more - steps * q.step) <= 1e-3f * q.step) {
            const float below = std::floor(0.5f * steps) * q.step;
            q.from -= below;
            q.to = q.from + side;
        } else {
            q.from -= 0.5f * more;
            q.to += 0.5f * more;
        }
    }
    G().DEFAX(r[0].from, r[0].to, r[0].step, 1);
    G().DEFAX(r[1].from, r[1].to, r[1].step, 2);
    const float north_length = r[1].to - r[1].from;
    both_sides(1, "X2 ;  Eastwards  (m)*.");
    both_sides(2, "X1 ;  Northwards  (m)*.");

    plot_series(X2, X1, N, 2, 1);
    G().CLIPAG(1);
    G().PLOLIN(X2[0], X1[0], MOVE);
    G().MARKER(6);
    if (fixed) {
        G().PLOLIN(XF2, XF1, 2);
        G().MARKER(5);
    }

    // Heading arrows: the heading runs from north towards east, the arrow
    // angle from the horizontal (east) axis.
    const float length = 0.03f * north_length;
    const int arrows = (N + NSTEP - 1) / NSTEP;
    for (int i = 0; i < arrows; ++i) {
        const std::size_t k = at(i * NSTEP);
        G().PLOLIN(X2[k], X1[k], MOVE);
        G().DARROW(PI, X2[k], X1[k], PI / 2.0f - PSI[k], length);
    }
    G().CLIPAG(0);

    // Legend, in window units.
    const std::string_view start = "Start position*.";
    G().LINE(8.0f * cw, 3.0f * ch, MOVE);
    G().MARKER(6);
    G().LINE(10.0f * cw, 2.5f * ch, MOVE);
    G().CHARC(start, static_cast<int>(start.size()));
    if (fixed) {
        const std::string_view point = "Fixed point*.";
        G().LINE(8.0f * cw, 2.0f * ch, 2);
        G().MARKER(5);
        G().LINE(10.0f * cw, 1.5f * ch, MOVE);
        G().CHARC(point, static_cast<int>(point.size()));
    }
    end_picture();
}

void DTRTIM(int ORIENT, std::string_view LABEL1, std::string_view LABEL2, std::string_view LABEL3, int N,
            std::span<const float> Y1, std::span<const float> Y2, std::span<const float> Y3, std::span<float> TWORK,
            float DT, const PlotBox& BOX) {
    if (N < 1) return;
    require(Y1, N, "Y1");
    require(Y2, N, "Y2");
    require(Y3, N, "Y3");
    const float a = aspect(BOX);
    // The open frame over the whole box.
    view(BOX, 1.0f, a);
    character_size(a);
    turn(ORIENT, 1.0f);
    G().BGNPIC(2);
    open_frame(a, ORIENT);
    end_picture();

    transient_time_axis(N, DT, TWORK);
    const std::span<const float> time(TWORK.data(), at(N));
    const std::array<std::span<const float>, 3> series{Y1, Y2, Y3};
    const std::array<std::string_view, 3> labels{LABEL1, LABEL2, LABEL3};
    const float width = BOX[1] - BOX[0], height = BOX[3] - BOX[2];
    // A panel's frame, upright or turned: the width of the picture and a
    // third of its height.  Each panel keeps within its own third the
    // numbers and the titles of its axes: the time numbers and "Time
    // (seconds)" below its time axis, the value numbers and the series'
    // name left of its value axis.
    const float pw = ORIENT == 1 ? a : 1.0f;
    const float ph = ORIENT == 1 ? 1.0f / 3.0f : a / 3.0f;
    for (int p = 1; p <= 3; ++p) {
        // Upright: horizontal strips, panel 1 on top; turned: vertical
        // strips, panel 1 on the left (the top of the turned picture).
        if (ORIENT == 1) {
            const PlotBox strip{BOX[0] + float(p - 1) * width / 3.0f, BOX[0] + float(p) * width / 3.0f, BOX[2],
                                BOX[3]};
            view(strip, 1.0f / 3.0f, a);
            turn(ORIENT, 1.0f / 3.0f);
        } else {
            const PlotBox strip{BOX[0], BOX[1], BOX[3] - float(p) * height / 3.0f,
                                BOX[3] - float(p - 1) * height / 3.0f};
            view(strip, 1.0f, a / 3.0f);
        }
        G().BGNPIC(p == 1 ? 3 : 4);
        // The value axis over four nice intervals of the series' range;
        // left of it the page leaves room for its widest number (as the
        // labels' format gives it, one character a/70 wide) with its tick
        // and gaps, and the title: at least 0.15 of the panel's width.
        const std::span<const float> y = series[at(p - 1)];
        float lo = 0.0f, hi = 0.0f;
        series_range(y, N, lo, hi);
        const NiceRange v = nice_range(lo, hi, 4);
        int kind = 0, digits = 0, decimals = 0;
        kvgl::NICFMT(v.from, v.to, v.step, kind, digits, decimals);
        const float left = std::max(0.15f * pw, 3.5f * CHAR_HEIGHT + float(digits) * a / 70.0f);
        G().DEFPAG(left, 0.96f * pw, 1);
        G().DEFPAG(4.0f * CHAR_HEIGHT, ph - CHAR_HEIGHT, 2);
        define_axis(time, N, 1);
        G().DEFAX(v.from, v.to, v.step, 2);
        G().AXIS(1, 1);
        G().AXALAB();
        axis_title("Time (seconds) *.");
        // The value numbers stand level, one above the other beside the
        // short value axis: written along it they would run into each
        // other (and the layer would slant them).  The title runs along
        // the axis.
        G().AXIS(1, 2);
        G().CROTA(-HALF_PI_F);
        G().AXALAB();
        G().CROTA(0.0f);
        axis_title(labels[at(p - 1)]);
        G().AXIS(1, -2);
        plot_series(time, y, N, 1, 1);
        end_picture();
    }
}

void DTRATE(int ORIENT, int N, std::span<const float> TWORK, std::span<const float> TENSION, const PlotBox& BOX) {
    if (N < 1) return;
    require(TWORK, N, "TWORK");
    require(TENSION, N, "TENSION");
    const float a = aspect(BOX);
    view(BOX, 1.0f, a);
    character_size(a);
    G().MSIZE(0.01f);
    turn(ORIENT, 1.0f);
    G().BGNPIC(2);
    open_frame(a, ORIENT);
    define_axis(TWORK, N, 1);
    define_axis(TENSION, N, 2);
    both_sides(1, "Time (seconds)*.");
    both_sides(2, "Tension (kN)*.");
    plot_series(TWORK, TENSION, N, 1, 1);
    end_picture();
}

}  // namespace talvex
