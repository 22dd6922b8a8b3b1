/*
 * Turns the kernel's line, polygon and marker calls into device instructions. LINE_COMMON and the
 * device-drawn polygon path put a point into device_interface() and call OUTPUT_POINT, which keeps
 * the current window point and the move_pending flag in graphics_state(), so a move is written
 * only in front of a draw that needs it. POLYGON_COMMON either lets the device draw the outline
 * between two class 8 subtype 11 instructions, or collects the vertices for HATCH_FILL or
 * PATTERN_FILL. When clipping is on, those collected vertices are clipped and mapped back through
 * the inverted modelling matrix. MARKER, MSIZE and the two enquiries share the same current point
 * and marker size.
 */
#include "graphics/core/kvgl_lines.hpp"

#include <algorithm>
#include <span>
#include <vector>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_fills.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_geometry.hpp"
#include "graphics/core/kvgl_state.hpp"

namespace kvgl {
namespace {

// Homogeneous point to window coordinates: x, y and z divided by w, skipped when w is exactly 1.
std::array<float, 3> divided(const Point4& p) {
    if (p[3] == 1.0f) return {p[0], p[1], p[2]};
    const float r = 1.0f / p[3];
    return {p[0] * r, p[1] * r, p[2] / p[3]};
}

// A class 5 instruction of three floats: subtype 1 is a move, 3 a draw, 5 and 9 the corner points
// that the hit test stores.
void send_line_point(int subtype, const std::array<float, 3>& p) {
    SEND_INSTRUCTION_DATA(5, subtype, std::span<const float>(p), 3);
}

}  // namespace

// Outcodes name the window sides a point lies beyond: both zero means visible as it is, a shared
// bit means invisible. Each end is moved at most three times, once per side it lies beyond. Bit 1
// of the result marks the start, bit 2 the end.
int CLIP_SEGMENT(std::array<float, 3>& start, std::array<float, 3>& end) {
    int c0 = CLIP_OUTCODE(start[0], start[1], start[2]);
    int c1 = CLIP_OUTCODE(end[0], end[1], end[2]);
    if ((c0 | c1) == 0) return 0;
    if ((c0 & c1) != 0) return 4;
    int result = 0;
    for (int step = 0; step < 3 && c0 != 0; ++step) {
        // A start moved onto an extended side line may still lie beyond the same side as the end;
        // the segment then misses the window.
        if ((c0 & c1) != 0) return 4;
        CLIP_ENDPOINT(start, end, c0);
        c0 = CLIP_OUTCODE(start[0], start[1], start[2]);
        result |= 1;
    }
    for (int step = 0; step < 3 && c1 != 0; ++step) {
        CLIP_ENDPOINT(end, start, c1);
        c1 = CLIP_OUTCODE(end[0], end[1], end[2]);
        result |= 2;
    }
    return result;
}

void OUTPUT_POINT() {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    Point4 p = d.new_point;
    if (g.transform_active) p = TRANSFORM_POINT4(p, g.modelling_matrix);
    // A relative point has w 0, so adding the current window point gives it that point's w and
    // moves it by the displacement.
    if (d.point_kind > 0)
        for (std::size_t k = 0; k < 4; ++k) p[k] += g.window_point[k];
    // Code 0 only records the point; the draw that follows sends the move if it needs one.
    if (d.pen_code == 0) {
        g.window_point = p;
        g.move_pending = true;
        return;
    }
    std::array<float, 3> end = divided(p);
    std::array<float, 3> start{};
    // The start is needed only to clip or to send the pending move; otherwise the device continues
    // from the last point it got.
    if (g.clip_on || g.move_pending) start = divided(g.window_point);
    int result = 0;
    if (g.clip_on) {
        result = CLIP_SEGMENT(start, end);
        // Wholly outside: the point still becomes the current one, so the next draw begins with a
        // move from it.
        if (result == 4) {
            g.window_point = p;
            g.move_pending = true;
            return;
        }
    }
    // Example: start outside and end inside gives 1, so a move to the clipped start comes before
    // the draw.
    if (g.move_pending || result == 1 || result == 3) send_line_point(1, start);
    // The line code is sent only when it differs from the last one sent.
    if (d.pen_code != g.current_line_code) {
        g.current_line_code = d.pen_code;
        SEND_INSTRUCTION(8, 1, d.pen_code);
    }
    const int subtype = d.point_kind == 2 ? 5 : d.point_kind == 3 ? 9
                                                                  : 3;
    send_line_point(subtype, end);
    g.move_pending = false;
    // A second corner point leaves the current point where it was.
    if (d.point_kind == 3) return;
    g.window_point = p;
    // A clipped end leaves the device pen short of the true point, so the next draw must move
    // first.
    if (result == 2 || result == 3) g.move_pending = true;
}

// The user point is updated before the entry check, so it moves even when the call is skipped.
void LINE_COMMON(int routine, bool relative, float x, float y, float z, int code) {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    if (relative) {
        g.user_point[0] += x;
        g.user_point[1] += y;
        g.user_point[2] += z;
    } else {
        g.user_point = {x, y, z};
    }
    if (!ENTRY_CHECK(routine, STATE_PICTURE)) return;
    // The unsigned cast makes negative codes exceed 255 as well; the code is the fourth argument
    // of LINE3 and the third of the others.
    if (static_cast<unsigned>(code) > 255u) {
        g.error_argument = routine == 104 ? 4 : 3;
        code = CHECK_INT_ARG(code, 0, 255);
    }
    d.new_point = {x, y, z, relative ? 0.0f : 1.0f};
    d.point_kind = relative ? 1 : 0;
    d.pen_code = code;
    OUTPUT_POINT();
}

void LINE(float x, float y, int code) { LINE_COMMON(106, false, x, y, graphics_state().user_point[2], code); }
void LINER(float dx, float dy, int code) { LINE_COMMON(107, true, dx, dy, 0.0f, code); }
void LINE3(float x, float y, float z, int code) { LINE_COMMON(104, false, x, y, z, code); }

void POLY(std::span<const float> x, std::span<const float> y, int n, int code) {
    if (!ENTRY_CHECK(134, STATE_PICTURE)) return;
    POLYGON_COMMON(x, y, n, code);
}

void POLYGON_COMMON(std::span<const float> x, std::span<const float> y, int n, int code) {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    g.error_argument = 3;
    n = CHECK_INT_ARG(n, 3, POLYGON_VERTICES);
    g.error_argument = 4;
    code = CHECK_INT_ARG(code, 1, 127);
    // The arrays must hold the n vertices the caller names.
    n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});
    if (n < 1) return;
    const int flags = d.info(g.current_slot, SLOT_FLAGS);
    int kind = code;  // 1 solid, 2 hollow, 3 hatched, 4 patterned
    int style = code;
    // Example: code 5 on a device with FLAG_PATTERN_FILL but none of the three pattern-kind flags
    // gives method 2 and kind 4, then falls back to a hollow outline, style 2.
    if (code >= 3) {
        const int method = (flags & FLAG_PATTERN_FILL) != 0 ? 2 : 1;
        kind = method + 2;
        d.fill_style = code;
        SEND_INSTRUCTION(12, 1, method);
        if (kind == 4 && (flags & (FLAG_PATTERN_KIND_2 | FLAG_PATTERN_SPANS | FLAG_PATTERN_POLYGONS)) == 0) {
            kind = 2;  // no pattern kind at all: a hollow outline
            style = 2;
        }
    }
    // Clipping is off during the loop so that OUTPUT_POINT does not clip again; clipped vertices
    // go through CLIP_POLYGON_VERTEX instead, and the flag is restored at the end.
    const bool collect = kind >= 3;
    const bool clip = g.clip_on;
    g.clip_on = false;
    if (!collect) SEND_INSTRUCTION(8, 11, style);

    // Buffers of POLYGON_VERTICES entries, shared by every call, that hold the vertices for the
    // library fills.
    static std::vector<float> cx(POLYGON_VERTICES), cy(POLYGON_VERTICES), cz(POLYGON_VERTICES);
    const float z = g.user_point[2];
    g.user_point = {x[0], y[0], z};
    d.clip_point_count = 0;
    int stored = 0;
    bool full = false;
    // k runs to n so that vertex 1 is visited again and the outline closes.
    for (int k = 0; k <= n; ++k) {
        const int i = k < n ? k : 0;
        d.new_point = {x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)], z, 1.0f};
        if (clip) {
            if (full) continue;
            if (g.transform_active) d.new_point = TRANSFORM_POINT4(d.new_point, g.modelling_matrix);
            // 0 for the first vertex, 1 for the others, -1 for the closing repeat.
            CLIP_POLYGON_VERTEX(k == 0 ? 0 : k < n ? 1
                                                   : -1,
                                collect ? 1 : 0, cx, cy, cz);
            // Code 512 is error 51 at severity 2: printed, and the vertices after a full buffer
            // are skipped.
            if (collect && d.clip_point_count >= POLYGON_VERTICES) {
                REPORT_GRAPHICS_ERROR(512, k + 1);
                full = true;
            }
        } else if (!collect) {
            d.point_kind = 0;
            d.pen_code = k == 0 ? 0 : 1;
            OUTPUT_POINT();
        } else if (k > 0) {
            // Vertices 2..n, then vertex 1.
            cx[static_cast<std::size_t>(stored)] = d.new_point[0];
            cy[static_cast<std::size_t>(stored)] = d.new_point[1];
            cz[static_cast<std::size_t>(stored)] = d.new_point[2];
            ++stored;
        }
    }
    if (!collect) {
        SEND_INSTRUCTION(8, 11, 0);
    } else {
        int count = stored;
        if (clip) {
            // The clipped vertices are in window coordinates after the modelling transform; the
            // inverse takes them back to user coordinates, where the unclipped path stores them.
            count = std::max(d.clip_point_count - 1, 0);  // less the repeated closing vertex
            if (count >= 3 && g.transform_active) {
                Matrix4 inverse = g.modelling_matrix;
                int status = 0;
                INVERT_MATRIX4(inverse, status);
                if (status != 0) {
                    REPORT_GRAPHICS_ERROR(503, status);
                    g.clip_on = clip;
                    return;
                }
                for (int i = 0; i < count; ++i) {
                    const auto u = static_cast<std::size_t>(i);
                    const Point4 p = TRANSFORM_POINT4({cx[u], cy[u], cz[u], 1.0f}, inverse);
                    cx[u] = p[0] / p[3];
                    cy[u] = p[1] / p[3];
                    cz[u] = p[2] / p[3];
                }
            }
        }
        // Fewer than three vertices, for instance after clipping, fill nothing.
        if (count >= 3) {
            if (kind == 3)
                HATCH_FILL(cx, cy, cz, count);
            else
                PATTERN_FILL(cx, cy, cz, count);
        }
    }
    g.x_is_array = g.y_is_array = g.z_is_array = true;
    g.clip_on = clip;
    g.user_point = {x[0], y[0], z};
}

void MARKER(int type) {
    if (!ENTRY_CHECK(146, STATE_PICTURE)) return;
    GRAPHICS_STATE& g = graphics_state();
    g.error_argument = 1;
    type = CHECK_INT_ARG(type, 0, 255);
    const Point4& w = g.window_point;
    const std::array<float, 3> at = divided(w);
    // With clipping on, no marker is drawn at a point outside the window, or at one whose w is
    // below 1e-6 in a 3D window.
    if (g.clip_on && (CLIP_OUTCODE(at[0], at[1], at[2]) != 0 || (!window_is_2d() && w[3] < 1e-6f))) return;
    // The size is sent as a class 4 subtype 6 instruction only after MSIZE changed it.
    if (g.marker_size_changed) {
        const std::array<float, 1> size{g.marker_size};
        SEND_INSTRUCTION_DATA(4, 6, std::span<const float>(size), 1);
        g.marker_size_changed = false;
    }
    // The pending move places the marker at the current point.
    if (g.move_pending) {
        send_line_point(1, at);
        g.move_pending = false;
    }
    SEND_INSTRUCTION(8, 0, type);
}

void MSIZE(float size) {
    if (!ENTRY_CHECK(198, STATE_NONE)) return;
    GRAPHICS_STATE& g = graphics_state();
    // The negated test also rejects NaN; code 112 is error 11 at severity 2, so it is printed and
    // the size stays unchanged.
    if (!(size >= 0.0f)) {
        g.error_argument = 1;
        REPORT_GRAPHICS_ERROR(112, -1);
        return;
    }
    g.marker_size = size;
    g.marker_size_changed = true;
}

void DATUSR(float& x, float& y, float& z) {
    if (!ENTRY_CHECK(320, STATE_NONE)) return;
    const GRAPHICS_STATE& g = graphics_state();
    // With no picture open the answer is zeros, although LINE may have moved user_point.
    if (g.picture_number == 0) {
        x = y = z = 0.0f;
        return;
    }
    x = g.user_point[0];
    y = g.user_point[1];
    z = g.user_point[2];
}

void DATMAR(float& size) {
    if (!ENTRY_CHECK(318, STATE_NONE)) return;
    size = graphics_state().marker_size;
}

}  // namespace kvgl
