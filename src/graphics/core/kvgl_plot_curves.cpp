// The plotting layer's curves, tables and markers: polylines through the
// defined points of a table, a smooth curve (a cubic spline in the chord
// length over a sliding window of four points), markers built from a grid
// of figures, and the hatching of filled markers.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_plot.hpp"
#include "graphics/core/kvgl_plot_internal.hpp"

namespace kvgl {

namespace {

// The number of elements both tables hold, at most n.
int usable(std::span<const float> x, std::span<const float> y, int n) {
    // Clamps n to what both spans hold, so a table shorter than n is read only as far as it goes;
    // e.g. n = 10 with x of 8 and y of 6 elements gives 6.
    return std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});
}

// ---- marker tables -----------------------------------------------------------

constexpr std::array<int, MARKER_TYPES> kMarkerTypes{
    0, 1, 51, 7, 8, 2, 3, 4, 708, 703, 700, 901, 5951, 1205, 3730, 702, 703, 704,
    904, 5904, 800, 901, 5951, 5, 30, 802, 1003, 1104, 104, 5104, 1300, 1301, 1351, 1305, 1330, 1302,
    1303, 1304, 504, 3004, 0, 1, 51, 5, 30, 2, 3, 4, 1702, 4202, 0, 1401, 6551, 2105,
    630, 1602, 2203, 2304, 1804, 4304, 0, 1501, 6451, 7105, 5630, 6602, 7203, 7304, 104, 5104, 0, 1901,
    7051, 8105, 9630, 9102, 9703, 9804, 504, 3004, 0, 2001, 6951, 3105, 4630, 4102, 4703, 4804, 502, 3002};

using P = MarkerPoint;
// Figure points lie on a grid from -40 to 40 that DRAW_MARKER scales by size / 80, so a shape
// spanning the whole grid (shape 2) is one marker size across; shape 0 is half that width and
// shape 13 a twentieth.
constexpr P kShape0[]{{-20, -20, ' '}, {-20, 20, ' '}, {20, 20, ' '}, {20, -20, '#'}};
constexpr P kShape1[]{{-34, -20, ' '}, {34, -20, ' '}, {0, 40, '#'}};
constexpr P kShape2[]{{-40, -40, ' '}, {40, -40, ' '}, {40, 40, ' '}, {-40, 40, '#'}};
constexpr P kShape3[]{{0, -40, ' '}, {40, 0, ' '}, {0, 40, ' '}, {-40, 0, '#'}};
constexpr P kShape4[]{{-37, -15, ' '}, {-28, -28, ' '}, {-15, -37, ' '}, {0, -40, ' '}, {15, -37, ' '}, {28, -28, ' '}, {37, -15, ' '}, {40, 0, ' '}, {37, 15, ' '}, {28, 28, ' '}, {15, 37, ' '}, {0, 40, ' '}, {-15, 37, ' '}, {-28, 28, ' '}, {-37, 15, ' '}, {-40, 0, '#'}};
constexpr P kShape5[]{{0, -25, ' '}, {40, 0, ' '}, {0, 25, ' '}, {-40, 0, '#'}};
constexpr P kShape6[]{{25, 0, ' '}, {0, 40, ' '}, {-25, 0, '#'}};
constexpr P kShape7[]{{0, -40, ' '}, {0, 40, '/'}, {-40, 0, ' '}, {40, 0, '/'}};
constexpr P kShape8[]{{-40, -40, ' '}, {40, 40, '/'}, {-40, 40, ' '}, {40, -40, '/'}};
constexpr P kShape9[]{{-34, -20, ' '}, {0, 0, ' '}, {34, -20, '/'}, {0, 0, ' '}, {0, 40, '/'}};
constexpr P kShape10[]{{-20, -20, ' '}, {20, 20, '/'}, {-20, 20, ' '}, {20, -20, '/'}};
constexpr P kShape11[]{{-28, -28, ' '}, {28, 28, '/'}, {-28, 28, ' '}, {28, -28, '/'}};
constexpr P kShape12[]{{-40, 0, ' '}, {40, 0, '/'}, {0, 25, ' '}, {0, -25, '/'}};
constexpr P kShape13[]{{-2, -2, ' '}, {2, -2, ' '}, {2, 2, ' '}, {-2, 2, '#'}};
constexpr P kShape14[]{{23, 0, ' '}, {0, 40, ' '}, {-23, 0, '#'}};
constexpr P kShape15[]{{-23, 0, ' '}, {-34, -20, ' '}, {34, -20, ' '}, {23, 0, '#'}};
constexpr P kShape16[]{{40, 0, ' '}, {40, 40, ' '}, {-40, 40, ' '}, {-40, 0, '#'}};
constexpr P kShape17[]{{-40, -40, ' '}, {40, -40, ' '}, {0, 0, ' '}, {40, 40, ' '}, {-40, 40, ' '}, {0, 0, '#'}};
constexpr P kShape18[]{{28, 28, ' '}, {15, 37, ' '}, {0, 40, ' '}, {-15, 37, ' '}, {-28, 28, ' '}, {0, 0, ' '}, {-28, -28, ' '}, {-15, -37, ' '}, {0, -40, ' '}, {15, -37, ' '}, {28, -28, ' '}, {0, 0, '#'}};
constexpr P kShape19[]{{-34, -20, ' '}, {0, -20, ' '}, {0, 40, '#'}};
constexpr P kShape20[]{{0, -20, ' '}, {34, -20, ' '}, {0, 40, '#'}};
constexpr P kShape21[]{{40, 0, ' '}, {0, 25, ' '}, {-40, 0, '#'}};
constexpr P kShape22[]{{40, 0, ' '}, {0, 40, ' '}, {-40, 0, '#'}};
constexpr P kShape23[]{{40, 0, ' '}, {37, 15, ' '}, {28, 28, ' '}, {15, 37, ' '}, {0, 40, ' '}, {-15, 37, ' '}, {-28, 28, ' '}, {-37, 15, ' '}, {-40, 0, '#'}};

// Shape 24 is empty, so a figure that selects it draws nothing; figure f of a marker code picks
// shape f % 25 turned f / 25 quarter turns, e.g. figure 51 is shape 1 turned twice.
const std::array<std::span<const MarkerPoint>, MARKER_SHAPES> kShapes{
    kShape0, kShape1, kShape2, kShape3, kShape4, kShape5, kShape6, kShape7, kShape8,
    kShape9, kShape10, kShape11, kShape12, kShape13, kShape14, kShape15, kShape16, kShape17,
    kShape18, kShape19, kShape20, kShape21, kShape22, kShape23, std::span<const MarkerPoint>{}};

// ---- spline of a window ------------------------------------------------------

struct Vec2 {
    float x = 0.0f, y = 0.0f;
};
Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator*(float s, Vec2 a) { return {s * a.x, s * a.y}; }

constexpr int kWindow = 4;

// The window of at most four points, its chords and tangents.
struct SplineWindow {
    // The points of the window in page coordinates, in curve order.
    std::array<Vec2, kWindow> p{};
    // h[i] is the chord length from p[i] to p[i + 1].
    std::array<float, kWindow - 1> h{};
    // t[i] is the curve's derivative at p[i] with respect to chord length, as SPLINE_SOLVE finds
    // it.
    std::array<Vec2, kWindow> t{};
    // The points held, 0 to 4; only the first m entries of p and t, and m - 1 of h, are
    // meaningful.
    int m = 0;
};

// Chord lengths and the tridiagonal system of the tangents; fixed: the
// first tangent is the carried one.  Solved by elimination without
// pivoting (a step with a zero sub-diagonal element is skipped) and back
// substitution.
void SPLINE_SOLVE(SplineWindow& w, bool fixed, Vec2 carried) {
    const int m = w.m;
    for (int i = 0; i + 1 < m; ++i) {
        const Vec2 d = w.p[at(i + 1)] - w.p[at(i)];
        w.h[at(i)] = std::hypot(d.x, d.y);
    }
    std::array<float, kWindow> a{}, b{}, c{};
    std::array<Vec2, kWindow> r{};
    // With fixed set, the first row reads t[0] = carried, which keeps the tangent continuous where
    // a slid window meets the segment already drawn.
    if (fixed) {
        b[0] = 1.0f;
        r[0] = carried;
    } else {
        // Otherwise the first row is t[0] + 0.5 t[1] = 1.5 (p[1] - p[0]) / h[0], a zero second
        // derivative at the start.
        b[0] = 1.0f;
        c[0] = 0.5f;
        r[0] = (1.5f / w.h[0]) * (w.p[1] - w.p[0]);
    }
    // Interior rows make the second derivative continuous at each inner point, weighting the
    // neighbouring chords by their lengths.
    for (int i = 1; i + 1 < m; ++i) {
        const float h0 = w.h[at(i - 1)], h1 = w.h[at(i)];
        a[at(i)] = h1;
        b[at(i)] = 2.0f * (h0 + h1);
        c[at(i)] = h0;
        r[at(i)] = 3.0f * ((h1 / h0) * (w.p[at(i)] - w.p[at(i - 1)]) + (h0 / h1) * (w.p[at(i + 1)] - w.p[at(i)]));
    }
    // The last row, 2 t[m-2] + 4 t[m-1] = 6 d / h, is a zero second derivative at the end. For two
    // free points elimination gives b[1] = 3 and r[1] = 3 d / h, so t[0] = t[1] = d / h, a
    // straight segment.
    a[at(m - 1)] = 2.0f;
    b[at(m - 1)] = 4.0f;
    r[at(m - 1)] = (6.0f / w.h[at(m - 2)]) * (w.p[at(m - 1)] - w.p[at(m - 2)]);
    for (int i = 1; i < m; ++i) {
        if (a[at(i)] == 0.0f) continue;
        const float q = a[at(i)] / b[at(i - 1)];
        b[at(i)] -= q * c[at(i - 1)];
        r[at(i)] = r[at(i)] - q * r[at(i - 1)];
    }
    w.t[at(m - 1)] = (1.0f / b[at(m - 1)]) * r[at(m - 1)];
    for (int i = m - 2; i >= 0; --i) w.t[at(i)] = (1.0f / b[at(i)]) * (r[at(i)] - c[at(i)] * w.t[at(i + 1)]);
}

// Segment i of the window as k pieces, to s = h/k, 2h/k, ..., h.
void SPLINE_DRAW(const SplineWindow& w, int i, int k, int code) {
    const float h = w.h[at(i)];
    const Vec2 p = w.p[at(i)], t0 = w.t[at(i)], t1 = w.t[at(i + 1)];
    const Vec2 d = w.p[at(i + 1)] - p;
    // a and b are the quadratic and cubic coefficients of the Hermite cubic q(s) = p + s t0 + s² a
    // + s³ b, chosen so that q(h) = p[i + 1] and q'(h) = t1.
    const Vec2 a = (3.0f / (h * h)) * d - (1.0f / h) * (2.0f * t0 + t1);
    const Vec2 b = (1.0f / (h * h)) * (t0 + t1) - (2.0f / (h * h * h)) * d;
    const float ds = h / static_cast<float>(k);
    float s = 0.0f;
    // The start point is not drawn: the pen must already stand at p[i], so segments go in order
    // after a move to the first point; with k = 1 a segment is the straight chord.
    for (int j = 1; j <= k; ++j) {
        s += ds;
        const Vec2 q = p + s * t0 + (s * s) * a + (s * s * s) * b;
        DRAW_PAGE_SEGMENT(q.x, q.y, code);
    }
}

// The quarter turns of a marker figure.
void turn(int q, float& dx, float& dy) {
    const float x = dx, y = dy;
    // Quarter turns are clockwise: q = 1 maps (x, y) to (y, -x), so the apex (0, 40) of a triangle
    // goes to (40, 0); only the low two bits of q count.
    switch (q & 3) {
        case 1: dx = y, dy = -x; break;
        case 2: dx = -x, dy = -y; break;
        case 3: dx = -y, dy = x; break;
        default: break;
    }
}

}  // namespace

// Points at the 90 codes, indexed by type modulo 100 as DRAW_MARKER reads them.
const int* MARKER_TYPE_TABLE() { return kMarkerTypes.data(); }

std::span<const MarkerPoint> MARKER_FIGURE_TABLE(int shape) {
    // A shape outside 0..24 gives an empty span, so it draws nothing.
    return shape >= 0 && shape < MARKER_SHAPES ? kShapes[at(shape)] : std::span<const MarkerPoint>{};
}

// ---- tables ------------------------------------------------------------------

bool value_defined(float v) { return v < graphics_state().undefined_limit; }

float TABLE_VALUE(int axis, std::span<const float> table, int i) {
    const float v = table[at(i)];
    if (!value_defined(v)) return v;
    const auto& m = graphics_state().data_to_page;
    const std::size_t j = at(axis - 1);
    // Only the scale at data_to_page[5 j] and the offset at [12 + j] are used: axis 1 reads
    // elements 0 and 12, axis 2 elements 5 and 13.
    return m[5 * j] * v + m[12 + j];
}

void MIMATB(std::span<const float> table, int n, int stride, float& minimum, float& maximum) {
    PlotCall call(640);
    n = check_plot_arg(2, n, 1, 10000);
    const float limit = graphics_state().undefined_limit;
    // Starting from the limit means a table with no defined value read returns minimum =
    // undefined_limit and maximum = -undefined_limit, the minimum above the maximum.
    float lo = limit, hi = -limit;
    const long long size = static_cast<long long>(table.size());
    // Element k x stride is read for k in 0..n-1, e.g. n = 3 and stride 2 read elements 0, 2 and
    // 4; a zero stride reads element 0 n times, and a negative stride reaches only element 0.
    for (int k = 0; k < n; ++k) {
        // Only elements the table holds are read.
        const long long at = static_cast<long long>(k) * stride;
        if (at < 0 || at >= size) continue;
        const float v = table[static_cast<std::size_t>(at)];
        if (!value_defined(v)) continue;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    minimum = lo;
    maximum = hi;
}

// Any mode but 1 switches clipping off.
void CLIPAG(int mode) { graphics_state().clip_to_axes = mode == 1; }

void DRAW_PAGE_SEGMENT(float x, float y, int code) {
    if (code == -1) return;
    const GRAPHICS_STATE& g = graphics_state();
    // Moves are never clipped, so the current point always reaches (x, y) and the next draw clips
    // from there.
    if (!g.clip_to_axes || code == 0) {
        LINE(x, y, code);
        return;
    }
    // The segment from the current point, cut at the box (Liang-Barsky):
    // its part inside is drawn, the pen ends at (x, y) in any case.
    const float x0 = g.user_point[0], y0 = g.user_point[1];
    const float dx = x - x0, dy = y - y0;
    float t0 = 0.0f, t1 = 1.0f;
    auto edge = [&](float p, float q) {
        // edge(p, q) handles one boundary: p = 0 is a line parallel to it, rejected when its start
        // lies outside (q < 0); otherwise t = q / p raises t0 where the line enters and lowers t1
        // where it leaves, and crossing t0 past t1 means no part is inside.
        if (p == 0.0f) return q >= 0.0f;
        const float t = q / p;
        if (p < 0.0f) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    const auto& px = g.page_limits[0];
    const auto& py = g.page_limits[1];
    // Wholly outside, only a move is made. Example: from (0.1, 0.5) to (0.5, 0.5) with x limits
    // 0.15..0.85, dx = 0.4 and the left edge gives t0 = 0.125, so a move goes to (0.15, 0.5) and
    // the draw to (0.5, 0.5).
    if (!(edge(-dx, x0 - px[0]) && edge(dx, px[1] - x0) && edge(-dy, y0 - py[0]) && edge(dy, py[1] - y0))) {
        LINE(x, y, 0);
        return;
    }
    if (t0 > 0.0f) LINE(x0 + t0 * dx, y0 + t0 * dy, 0);
    LINE(t1 < 1.0f ? x0 + t1 * dx : x, t1 < 1.0f ? y0 + t1 * dy : y, code);
    // After an exit before the end, a move takes the pen on to the true end point outside the box.
    if (t1 < 1.0f) LINE(x, y, 0);
}

void DRAW_PAGE_POLYLINE(std::span<const float> x, std::span<const float> y, int n, bool closed, int code) {
    n = usable(x, y, n);
    if (n < 1) return;
    // The first point is a move and the rest are drawn with code; closed draws back to the first
    // point.
    DRAW_PAGE_SEGMENT(x[0], y[0], 0);
    for (int k = 1; k < n; ++k) DRAW_PAGE_SEGMENT(x[at(k)], y[at(k)], code);
    if (closed) DRAW_PAGE_SEGMENT(x[0], y[0], code);
}

void END_CURVE() {
    DRAW_PAGE_SEGMENT(0.0f, 0.0f, -1);
    // Only the y that DATUSR gives is used, the move going to the page's x maximum at that height.
    float x = 0.0f, y = 0.0f, z = 0.0f;
    DATUSR(x, y, z);
    DRAW_PAGE_SEGMENT(graphics_state().page_limits[0][1], y, 0);
}

// ---- curves ------------------------------------------------------------------

void PLOTAB(std::span<const float> x, std::span<const float> y, int n, int code) {
    PlotCall call(621);
    GRAPHICS_STATE& g = graphics_state();
    n = check_plot_arg(3, n, 1, 10000);
    // The data-to-page mapping is rebuilt only when marked invalid, before TABLE_VALUE reads it.
    if (!g.mapping_valid) UPDATE_AXIS_MAPPING();
    n = usable(x, y, n);
    // pen is 0 for the first defined point of each piece and code after it; an undefined x or y
    // resets it, so y = {1, 1e30, 2, 3} gives a move to point 0, a move to point 2 and a draw to
    // point 3.
    int pen = 0;
    for (int i = 0; i < n; ++i) {
        const float px = TABLE_VALUE(1, x, i), py = TABLE_VALUE(2, y, i);
        if (value_defined(px) && value_defined(py)) {
            DRAW_PAGE_SEGMENT(px, py, pen);
            pen = code;
        } else {
            pen = 0;
        }
    }
    END_CURVE();
}

void PLOLIN(float x, float y, int code) {
    PlotCall call(625);
    float px = 0.0f, py = 0.0f;
    // Data to page first, so the point is clipped against CLIPAG's box in page coordinates like
    // the tables.
    PLOPAG(x, y, px, py);
    DRAW_PAGE_SEGMENT(px, py, code);
}

void PLOSMO(std::span<const float> x, std::span<const float> y, int n, int k, int code) {
    PlotCall call(622);
    GRAPHICS_STATE& g = graphics_state();
    // A curve needs at least two points; k, the pieces per segment, is 1 to 100.
    n = check_plot_arg(3, n, 2, 10000);
    k = check_plot_arg(4, k, 1, 100);
    if (!g.mapping_valid) UPDATE_AXIS_MAPPING();
    n = usable(x, y, n);

    SplineWindow w;
    bool fixed = false;    // start condition of the window
    bool started = false;  // the piece has moved to its first point
    Vec2 carried;
    // Draws what the window holds when its piece ends, then starts afresh.
    auto end_piece = [&] {
        if (w.m >= 2) {
            SPLINE_SOLVE(w, fixed, carried);
            // A piece that never filled a window still needs its move to the first point.
            if (!started) DRAW_PAGE_SEGMENT(w.p[0].x, w.p[0].y, 0);
            for (int i = 0; i + 1 < w.m; ++i) SPLINE_DRAW(w, i, k, code);
        }
        w.m = 0;
        fixed = false;
        started = false;
    };
    for (int i = 0; i < n; ++i) {
        const Vec2 p{TABLE_VALUE(1, x, i), TABLE_VALUE(2, y, i)};
        // An undefined point ends the piece; a piece left with a single point draws nothing.
        if (!value_defined(p.x) || !value_defined(p.y)) {
            end_piece();
            continue;
        }
        if (w.m > 0) {
            const Vec2 d = p - w.p[at(w.m - 1)];
            if (std::fabs(d.x) + std::fabs(d.y) == 0.0f) {
                // A corner: the piece ends here and the next one starts
                // with this point.
                end_piece();
            }
        }
        w.p[at(w.m)] = p;
        w.m += 1;
        // Until four points are held nothing is drawn; a piece of two or three points is drawn
        // whole by end_piece.
        if (w.m < kWindow) continue;
        SPLINE_SOLVE(w, fixed, carried);
        if (!started) {
            DRAW_PAGE_SEGMENT(w.p[0].x, w.p[0].y, 0);
            started = true;
        }
        // Only the first segment of a full window is drawn, its tangents having seen the points
        // after it. For five points: window 0..3 draws 0-1, the slid window 1..4 draws 1-2, and
        // end_piece draws 2-3 and 3-4 from the three points left.
        SPLINE_DRAW(w, 0, k, code);
        // Slide: the tangent at the second point starts the next window.
        carried = w.t[1];
        fixed = true;
        for (int j = 0; j + 1 < kWindow; ++j) w.p[at(j)] = w.p[at(j + 1)];
        w.m = kWindow - 1;
    }
    end_piece();
    END_CURVE();
}

// ---- markers -----------------------------------------------------------------

void PLOMAR(std::span<const float> x, std::span<const float> y, int n, int type) {
    PlotCall call(624);
    GRAPHICS_STATE& g = graphics_state();
    n = check_plot_arg(3, n, 1, 10000);
    type = check_plot_arg(4, type, -255, 255);
    if (!g.mapping_valid) UPDATE_AXIS_MAPPING();
    n = usable(x, y, n);
    // A negative size asks DRAW_MARKER for the current marker size, which it writes back here, so
    // it is found once per call and reused for every marker.
    float size = -1.0f;
    // With no defined point the final move goes to (0.5, 0.5); otherwise to the centre of the last
    // marker, whose y END_CURVE then keeps.
    float lx = 0.5f, ly = 0.5f;
    for (int i = 0; i < n; ++i) {
        const float px = TABLE_VALUE(1, x, i), py = TABLE_VALUE(2, y, i);
        if (!value_defined(px) || !value_defined(py)) continue;
        DRAW_MARKER(type, px, py, size, false);
        lx = px;
        ly = py;
    }
    LINE(lx, ly, 0);
    END_CURVE();
}

void DRAW_MARKER(int type, float x, float y, float& size, bool /*blank*/) {
    GRAPHICS_STATE& g = graphics_state();
    int t = 0;
    bool filled = false;
    if (type >= 0) {
        // Type modulo 100 picks the marker, 90..99 falling back to 0; a negative type draws type 0
        // unfilled. Filled are 0..7 above 100 and 40..89 at any hundred: 105 and 45 are filled, 5
        // is not.
        t = type % 100;
        if (t >= 90) t = 0;
        filled = (type >= 100 && t <= 7) || t >= 40;
    }
    if (size < 0.0f) {
        float current = 0.0f;
        DATMAR(current);
        float ux = 0.0f, uy = 0.0f;
        float mm = 3.0f;
        // With no current size the marker is 3 mm; otherwise the size is turned into millimetres
        // by the NDC units per millimetre, then into page units.
        if (current != 0.0f) {
            MMLENG("NDC", ux, uy);
            mm = current / ux;
        }
        MMLENG("PAGE", ux, uy);
        size = mm * ux;
    }
    // The figures span -40..40, so unit = size / 80 makes them size across.
    const float unit = size / 80.0f;
    float spacing = 0.0f;
    if (filled) {
        float ux = 0.0f, uy = 0.0f;
        MMLENG("PAGE", ux, uy);
        // marker_hatch_spacing is taken as millimetres and turned into page units.
        spacing = g.marker_hatch_spacing * ux;
    }

    const int code = kMarkerTypes[at(t)];
    // A code gives figures F1 = code / 100 and F2 = code % 100, drawn in that order, or only F2
    // below 100; only the first figure drawn is filled. E.g. type 52 uses code 6551: figure 65
    // (shape 15 turned twice) hatched, then figure 51 outlined.
    std::array<int, 2> figures{code / 100, code % 100};
    const int first = code < 100 ? 1 : 0;
    std::vector<float> xs, ys;
    for (int f = first; f < 2; ++f) {
        const int figure = figures[at(f)];
        const bool fill = filled && f == first;
        xs.clear();
        ys.clear();
        for (const MarkerPoint& mp : MARKER_FIGURE_TABLE(figure % 25)) {
            float dx = mp.x, dy = mp.y;
            turn(figure / 25, dx, dy);
            xs.push_back(x + unit * dx);
            ys.push_back(y + unit * dy);
            // Points gather until a mark: '/' draws them as an open polyline, '#' as a closed
            // polygon, hatched first when filling with marker_fill_pattern 0; each then starts a
            // new list.
            if (mp.mark == '/') {
                DRAW_PAGE_POLYLINE(xs, ys, static_cast<int>(xs.size()), false, 1);
                xs.clear();
                ys.clear();
            } else if (mp.mark == '#') {
                if (fill && g.marker_fill_pattern == 0)
                    HATCH_POLYGON(xs, ys, static_cast<int>(xs.size()), spacing, 1);
                DRAW_PAGE_POLYLINE(xs, ys, static_cast<int>(xs.size()), true, 1);
                xs.clear();
                ys.clear();
            }
        }
    }
}

void HATCH_POLYGON(std::span<const float> x, std::span<const float> y, int n, float spacing, int code) {
    n = usable(x, y, n);
    // Fewer than two vertices, or a spacing not above zero (NaN included), hatch nothing.
    if (n < 2 || !(spacing > 0.0f)) return;
    float ymin = y[0], ymax = y[0];
    for (int k = 1; k < n; ++k) {
        ymin = std::min(ymin, y[at(k)]);
        ymax = std::max(ymax, y[at(k)]);
    }
    const float y1 = y[0];
    const float lines = (ymax - ymin) / spacing;
    // A spacing far below the polygon's height would hatch for ever.
    if (!(lines < 1.0e6f)) return;
    // Line indices j cover ymin..ymax relative to y1: y1 = ymin = 0, ymax = 1 and spacing 0.3 give
    // j = 0..4 and lines at 0, 0.3, 0.6 and 0.9, the one at 1.2 being skipped below.
    int j = trunc_int(std::floor((ymin - y1) / spacing));
    const int jlast = trunc_int(std::ceil((ymax - y1) / spacing));
    constexpr int kMaxCrossings = 40;
    std::array<float, kMaxCrossings + 1> xc{};
    bool left_to_right = true;
    for (; j <= jlast; ++j) {
        const float yl = y1 + static_cast<float>(j) * spacing;
        if (yl < ymin || yl > ymax) continue;
        int count = 0;
        for (int k = 0; k < n; ++k) {
            const int k2 = (k + 1) % n;
            const float ya = y[at(k)], yb = y[at(k2)];
            // The half-open test counts a vertex on the line once and a horizontal edge never, so
            // a line meets a closed polygon an even number of times.
            if (!((ya <= yl && yb > yl) || (yb <= yl && ya > yl))) continue;
            // More than 40 crossings, or an odd count, end the hatching of the whole polygon, the
            // lines drawn so far staying.
            if (count == kMaxCrossings) return;
            xc[at(count++)] = x[at(k)] + (yl - ya) * (x[at(k2)] - x[at(k)]) / (yb - ya);
        }
        if (count % 2 != 0) return;
        std::sort(xc.begin(), xc.begin() + count);
        // Sorted crossings pair up as inside spans; on every other line both the order of the
        // spans and each span's direction are reversed, so successive lines run in alternating
        // directions.
        for (int p = 0; p < count / 2; ++p) {
            const int q = left_to_right ? p : count / 2 - 1 - p;
            std::array<float, 2> px{xc[at(2 * q)], xc[at(2 * q + 1)]};
            if (!left_to_right) std::swap(px[0], px[1]);
            const std::array<float, 2> py{yl, yl};
            DRAW_PAGE_POLYLINE(px, py, 2, false, code);
        }
        left_to_right = !left_to_right;
    }
}

}  // namespace kvgl
