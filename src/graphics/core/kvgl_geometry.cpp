/*
 * Provides 4x4 matrix arithmetic (column-major, element (r, c) at index 4c + r). It converts
 * coordinates between NDC, window and user space, computes outcodes, clips line endpoints, and
 * clips polygons against the window's 4 or 6 planes. The polygon clipper is a chain of planes in
 * POLYGON_CLIPPER: each vertex goes from the top plane down through pass_vertex, every plane
 * keeping its first and last vertex, and whatever leaves plane 1 is stored and/or sent by
 * output_point. A polygon starts with operation 0, feeds its vertices through
 * device_interface().new_point, and ends with a negative operation that closes every plane's edge.
 */
#include "graphics/core/kvgl_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_workstations.hpp"

namespace kvgl {
namespace {

// Element (row r, column c).
float& el(Matrix4& m, int r, int c) { return m[at(4 * c + r)]; }

// Window limit of plane i (1 xmin, 2 xmax, 3 ymin, 4 ymax, 5 zmin, 6 zmax)
// and the axis it bounds (0 x, 1 y, 2 z).
float plane_limit(int plane) { return graphics_state().window_range[at(plane - 1)]; }
// Planes 1 and 2 bound x, 3 and 4 bound y, 5 and 6 bound z; odd planes are minima and even planes
// are maxima.
int plane_axis(int plane) { return (plane - 1) / 2; }

bool inside_plane(int plane, const Point4& p) {
    // The comparison is made in homogeneous form, u against b w, so no division by w is needed.
    const float b = plane_limit(plane) * p[3];
    const float u = p[at(plane_axis(plane))];
    return (plane % 2 == 1) ? u >= b : u <= b;
}

// The point of the edge from v towards s on plane: v + t (s - v) with
// t = d(v) / (d(v) - d(s)), d(p) = b w(p) - u(p); its coordinate on the
// plane's axis is set to exactly b w.
Point4 plane_intersection(int plane, const Point4& v, const Point4& s) {
    const float b = plane_limit(plane);
    const int axis = plane_axis(plane);
    // Example: plane 2 with b = 1, v with x = 0 and s with x = 2, both with w = 1, gives dv = 1,
    // ds = -1, t = 0.5 and r.x = 1.
    const float dv = b * v[3] - v[at(axis)];
    const float ds = b * s[3] - s[at(axis)];
    const float t = dv / (dv - ds);
    Point4 r{};
    for (int k = 0; k < 4; ++k) r[at(k)] = v[at(k)] + t * (s[at(k)] - v[at(k)]);
    // Setting the plane coordinate exactly keeps rounding in t from leaving the point slightly off
    // the plane.
    r[at(axis)] = b * r[3];
    return r;
}

struct ClipOutput {
    int mode;
    std::span<float> xs, ys, zs;
};

void output_point(const ClipOutput& out, float x, float y, float z) {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    POLYGON_CLIPPER& c = polygon_clipper();
    const int capacity = static_cast<int>(std::min({out.xs.size(), out.ys.size(), out.zs.size()}));
    const bool store = out.mode >= 1;
    // Points are stored only while fewer than both the arrays' shortest length and
    // CLIP_STORE_LIMIT are held; once that limit is reached, further points are neither stored nor
    // sent.
    const int limit = store ? std::min(CLIP_STORE_LIMIT, capacity) : CLIP_STORE_LIMIT;
    if (d.clip_point_count >= limit) return;  // the store is full: dropped
    const bool first = c.first_output;
    // A polygon's first output point selects line code 1 (only when the code differs) and is kept
    // so that CLIP_POLYGON_VERTEX can close the outline with it.
    if (first) {
        if (g.current_line_code != 1) {
            SEND_INSTRUCTION(8, 1, 1);
            g.current_line_code = 1;
        }
        c.first_output = false;
        c.first_point = {x, y, z};
    }
    if (store) {
        const std::size_t k = at(d.clip_point_count);
        out.xs[k] = x;
        out.ys[k] = y;
        out.zs[k] = z;
        d.clip_point_count += 1;
    }
    // Mode 0 or below only sends, mode 1 only stores, and mode 2 and above does both; a sent first
    // point uses subtype 1 and every later point uses 3.
    if (out.mode <= 0 || out.mode >= 2) {
        const std::array<float, 3> data{x, y, z};
        SEND_INSTRUCTION_DATA(5, first ? 1 : 3, std::span<const float>(data), 3);
    }
}

// Passes vertex v through plane k and the planes below it; below plane 1
// it is output.
void pass_vertex(const ClipOutput& out, const Point4& v, int k) {
    // Below plane 1 the vertex has passed every plane and is divided by w.
    if (k == 0) {
        output_point(out, v[0] / v[3], v[1] / v[3], v[2] / v[3]);
        return;
    }
    POLYGON_CLIPPER& c = polygon_clipper();
    c.current_plane = k;
    ClipPlane& plane = c.planes[at(k)];
    const bool v_inside = inside_plane(k, v);
    // A plane's first vertex has no edge yet: it is kept for the closing edge and passed on only
    // when inside.
    if (!plane.has_first) {
        plane.has_first = true;
        plane.first = v;
        plane.last = v;
        if (v_inside) pass_vertex(out, v, k - 1);
        return;
    }
    const Point4 s = plane.last;
    plane.last = v;
    // The edge from the previous vertex s to v crosses the plane when their sides differ; the
    // crossing goes down before v, keeping the outline's order.
    if (inside_plane(k, s) != v_inside) pass_vertex(out, plane_intersection(k, v, s), k - 1);
    if (v_inside) pass_vertex(out, v, k - 1);
}

}  // namespace

POLYGON_CLIPPER& polygon_clipper() {
    // One clipper serves the process, and a polygon in progress keeps its plane state here between
    // calls.
    static POLYGON_CLIPPER clipper;
    return clipper;
}

void reset_polygon_clipper() { polygon_clipper() = POLYGON_CLIPPER{}; }

// ---- matrices --------------------------------------------------------------

Matrix4 MULTIPLY_MATRIX4(const Matrix4& a, const Matrix4& b) {
    Matrix4 c{};
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) {
            // This is the column-major product c = a b, with c(r, j) summing a(r, k) b(k, j). A
            // zero element of a is skipped, so it adds nothing even against an infinite or NaN
            // element of b.
            const float bkj = b[at(4 * j + k)];
            for (int r = 0; r < 4; ++r) {
                const float ark = a[at(4 * k + r)];
                if (ark != 0.0f) c[at(4 * j + r)] += ark * bkj;
            }
        }
    return c;
}

Point4 TRANSFORM_POINT4(const Point4& p, const Matrix4& m) {
    Point4 q{};
    for (int j = 0; j < 4; ++j) {
        const float pj = p[at(j)];
        // q = m p; a zero component skips its column, so a direction with w = 0 ignores the
        // translation column, which POINT_OUTCODE relies on.
        if (pj == 0.0f) continue;
        for (int r = 0; r < 4; ++r) q[at(r)] += m[at(4 * j + r)] * pj;
    }
    return q;
}

void INVERT_MATRIX4(Matrix4& m, int& status) {
    // status stays -1 on every early return, and m may then be partly scaled or eliminated.
    status = -1;
    // A zero row or column is singular at once: scaling by its zero
    // maximum would only spread NaNs past the pivot test.
    for (int i = 0; i < 4; ++i) {
        bool zero_row = true, zero_col = true;
        for (int k = 0; k < 4; ++k) {
            zero_row = zero_row && el(m, i, k) == 0.0f;
            zero_col = zero_col && el(m, k, i) == 0.0f;
        }
        if (zero_row || zero_col) return;
    }

    // Column scaling, then row scaling of rows whose largest element is
    // below 1.
    std::array<float, 4> s{}, t{};
    // Each column is divided by its largest magnitude, which is nonzero after the test above.
    for (int j = 0; j < 4; ++j) {
        for (int r = 0; r < 4; ++r) s[at(j)] = std::max(s[at(j)], std::fabs(el(m, r, j)));
        if (s[at(j)] > 0.0f)
            for (int r = 0; r < 4; ++r) el(m, r, j) /= s[at(j)];
    }
    for (int r = 0; r < 4; ++r) {
        for (int j = 0; j < 4; ++j) t[at(r)] = std::max(t[at(r)], std::fabs(el(m, r, j)));
        // Rows whose largest element is now below 1 are brought up to 1; rows already reaching 1
        // keep t = 1 and are left alone.
        if (t[at(r)] < 1.0f)
            for (int j = 0; j < 4; ++j) el(m, r, j) /= t[at(r)];
    }

    // Gauss-Jordan elimination with full pivoting.
    std::array<int, 4> used{}, pivot_row{}, pivot_col{};
    int irow = 0, icol = 0;
    for (int step = 0; step < 4; ++step) {
        float big = 0.0f;
        for (int r = 0; r < 4; ++r) {
            if (used[at(r)] == 1) continue;
            for (int c = 0; c < 4; ++c)
                if (used[at(c)] == 0 && std::fabs(el(m, r, c)) > big) {
                    big = std::fabs(el(m, r, c));
                    irow = r;
                    icol = c;
                }
        }
        // used counts the pivots per column. When no nonzero element is left, big stays 0 and
        // irow, icol keep the last pick, so a column is chosen twice and the matrix counts as
        // singular.
        used[at(icol)] += 1;
        if (used[at(icol)] > 1) return;  // a column chosen twice
        // The pivot row is swapped onto the diagonal.
        if (irow != icol)
            for (int c = 0; c < 4; ++c) std::swap(el(m, irow, c), el(m, icol, c));
        pivot_row[at(step)] = irow;
        pivot_col[at(step)] = icol;
        const float pivot = el(m, icol, icol);
        // A pivot of magnitude 1e-6 or less, or a NaN pivot, counts as singular.
        if (!(std::fabs(pivot) > 1e-6f)) return;
        // Setting the pivot to 1 before dividing the row leaves 1/pivot in its place, so the
        // inverse builds up in m itself.
        el(m, icol, icol) = 1.0f;
        for (int c = 0; c < 4; ++c) el(m, icol, c) /= pivot;
        for (int r = 0; r < 4; ++r) {
            if (r == icol) continue;
            const float factor = el(m, r, icol);
            el(m, r, icol) = 0.0f;
            for (int c = 0; c < 4; ++c) el(m, r, c) -= el(m, icol, c) * factor;
        }
    }
    // The row swaps of the elimination are undone as column swaps, in reverse order.
    for (int step = 3; step >= 0; --step)
        if (pivot_row[at(step)] != pivot_col[at(step)])
            for (int r = 0; r < 4; ++r) std::swap(el(m, r, pivot_row[at(step)]), el(m, r, pivot_col[at(step)]));

    // inverse(A) = S^-1 inverse(T^-1 A S^-1) T^-1.
    for (int j = 0; j < 4; ++j)
        if (s[at(j)] > 0.0f)
            for (int c = 0; c < 4; ++c) el(m, j, c) /= s[at(j)];
    // Example: diag(4, 0.5, 1, 1) scales to the identity with s = 4, 0.5, 1, 1 and t all 1; its
    // inverse is the identity, and dividing the rows by s gives diag(0.25, 2, 1, 1).
    for (int r = 0; r < 4; ++r)
        if (t[at(r)] < 1.0f)
            for (int k = 0; k < 4; ++k) el(m, k, r) /= t[at(r)];
    status = 0;
}

// ---- coordinate routines ---------------------------------------------------

void SAVTRN(Matrix4& m) {
    // When the entry check fails, m is left as it was.
    if (!ENTRY_CHECK(34, STATE_NONE)) return;
    const GRAPHICS_STATE& g = graphics_state();
    m = g.transform_active ? g.modelling_matrix : IDENTITY_MATRIX4;
}

void NDCWIN(float x, float y, float z, float& xw, float& yw, float& zw) {
    if (!ENTRY_CHECK(247, STATE_NONE)) return;
    const GRAPHICS_STATE& g = graphics_state();
    const std::array<float, 3> in{x, y, z};
    std::array<float, 3> out{};
    for (int a = 0; a < 3; ++a) {
        const float dx = g.viewport_box[at(2 * a)], vx = g.viewport_box[at(2 * a + 1)];
        const float wx = g.window_box[at(2 * a)];
        // Per axis, viewport_box holds width and centre in NDC and window_box holds the window
        // width. A viewport width of 0.5 centred at 0.5, with window width 10 starting at 0, maps
        // x = 0.5 to (0.5 - 0.25) * 10 / 0.5 + 0 = 5.
        out[at(a)] = (in[at(a)] - (vx - dx / 2.0f)) * wx / dx + g.window_range[at(2 * a)];
    }
    xw = out[0];
    yw = out[1];
    zw = out[2];
}

void WINUSR(int flag, float xw, float yw, float zw, float& xu, float& yu, float& zu) {
    if (!ENTRY_CHECK(249, STATE_NONE)) return;
    GRAPHICS_STATE& g = graphics_state();
    g.error_argument = 1;
    // flag is checked against 0..1 as argument 1; flag 0 reuses the inverse kept by the last call
    // with flag 1.
    flag = CHECK_INT_ARG(flag, 0, 1);
    if (flag == 1) {
        // The nested call leaves no trace in the error block.
        Matrix4 m{};
        const int calls = g.call_count, routine = g.error_routine, argument = g.error_argument;
        SAVTRN(m);
        g.call_count = calls;
        g.error_routine = routine;
        g.error_argument = argument;
        int status = 0;
        INVERT_MATRIX4(m, status);
        // A singular modelling matrix is reported with the inversion status, and the previous
        // inverse stays in use.
        if (status != 0) {
            REPORT_GRAPHICS_ERROR(503, status);
        } else {
            g.kept_inverse = m;
        }
    }
    // The window point goes back to user coordinates through the kept inverse, then is divided by
    // w.
    const Point4 p = TRANSFORM_POINT4({xw, yw, zw, 1.0f}, g.kept_inverse);
    xu = p[0] / p[3];
    yu = p[1] / p[3];
    zu = p[2] / p[3];
}

// ---- clipping --------------------------------------------------------------

bool window_is_2d() { return graphics_state().window_dims == 2; }

int CLIP_OUTCODE(float x, float y, float z) {
    const auto& r = graphics_state().window_range;
    // Bits 1 and 2 mark x below or above the window, 4 and 8 mark y, and 16 and 32 mark z (z only
    // for a 3-D window); 0 means inside.
    int code = 0;
    if (x < r[0]) code |= 1;
    if (x > r[1]) code |= 2;
    if (y < r[2]) code |= 4;
    if (y > r[3]) code |= 8;
    if (!window_is_2d()) {
        if (z < r[4]) code |= 16;
        if (z > r[5]) code |= 32;
    }
    return code;
}

void CLIP_ENDPOINT(std::array<float, 3>& p, const std::array<float, 3>& q, int code) {
    // The highest set bit chooses the plane, from z maximum down to x maximum: code 10 (2 + 8)
    // clips against plane 4, the y maximum, and code 0 or 1 uses plane 1.
    int plane = 1;
    for (int bit = 5; bit >= 1; --bit)
        if (code & (1 << bit)) {
            plane = bit + 1;
            break;
        }
    const float b = plane_limit(plane);
    const int axis = plane_axis(plane);
    // p moves along the line towards q until its plane coordinate equals the limit, and the other
    // coordinates follow with the same fraction.
    const float t = (p[at(axis)] - b) / (p[at(axis)] - q[at(axis)]);
    p[at(axis)] = b;
    for (int a = 0; a < 3; ++a)
        if (a != axis) p[at(a)] = p[at(a)] + (q[at(a)] - p[at(a)]) * t;
}

void CLIP_POLYGON_VERTEX(int operation, int mode, std::span<float> xs, std::span<float> ys,
                         std::span<float> zs) {
    POLYGON_CLIPPER& c = polygon_clipper();
    const ClipOutput out{mode, xs, ys, zs};
    // Operation 0 starts a polygon with 4 planes for a 2-D window, 6 otherwise, none of them
    // holding a first vertex yet.
    if (operation == 0) {
        c.plane_count = window_is_2d() ? 4 : 6;
        for (ClipPlane& plane : c.planes) plane.has_first = false;
        c.first_output = true;
    }
    if (operation >= 0) {
        // Any operation of 0 or above passes the vertex in new_point into the top plane.
        pass_vertex(out, device_interface().new_point, c.plane_count);
        return;
    }
    // Close: each plane's closing edge, from its last vertex back to its
    // first, top plane first, so that the planes below take the crossing
    // as their newest vertex before their own edge is closed.
    for (int k = c.plane_count; k >= 1; --k) {
        c.current_plane = k;
        const ClipPlane& plane = c.planes[at(k)];
        if (!plane.has_first) continue;
        if (inside_plane(k, plane.last) != inside_plane(k, plane.first))
            pass_vertex(out, plane_intersection(k, plane.first, plane.last), k - 1);
    }
    // When anything came out, the first output point is repeated to close the outline, stored
    // and/or sent like the others.
    if (!c.first_output) {
        const std::array<float, 3> f = c.first_point;
        output_point(out, f[0], f[1], f[2]);
    }
}

int CLIP_PLANE_SIDE(float x, float y, float z, float w) {
    // Returns 0 when the point is inside the clipper's current plane and 1 when it is outside.
    return inside_plane(polygon_clipper().current_plane, {x, y, z, w}) ? 0 : 1;
}

void CLIP_PLANE_INTERSECT(float x, float y, float z, float w) {
    const POLYGON_CLIPPER& c = polygon_clipper();
    // new_point receives the crossing of the edge from the given point to the current plane's last
    // vertex.
    device_interface().new_point =
        plane_intersection(c.current_plane, {x, y, z, w}, c.planes[at(c.current_plane)].last);
}

int POINT_OUTCODE(float x, float y, float z) {
    const GRAPHICS_STATE& g = graphics_state();
    // The offset from the user point has w = 0, so the modelling transformation turns it without
    // translating it; added to the window point, it gives the new point in homogeneous form.
    Point4 d{x - g.user_point[0], y - g.user_point[1], z - g.user_point[2], 0.0f};
    if (g.transform_active) d = TRANSFORM_POINT4(d, g.modelling_matrix);
    Point4 h{};
    for (int k = 0; k < 4; ++k) h[at(k)] = d[at(k)] + g.window_point[at(k)];
    if (h[3] != 1.0f) {
        // In 3-D a w below 1e-6 gives 63, all six bits set.
        if (!window_is_2d() && h[3] < 1e-6f) return 63;
        return CLIP_OUTCODE(h[0] / h[3], h[1] / h[3], h[2] / h[3]);
    }
    return CLIP_OUTCODE(h[0], h[1], h[2]);
}

Matrix4 RASTER_MATRIX() {
    const GRAPHICS_STATE& g = graphics_state();
    std::array<float, 7> reals{};
    INQUIRE_CAPABILITIES({}, 0, reals, 7);
    // Raster steps per NDC unit, whole numbers (kept as floats: a step of
    // 0 gives an infinite count, not an undefined conversion).
    const float nx = std::trunc(1.0f / reals[4]);
    const float ny = std::trunc(1.0f / reals[6]);
    const float wx = g.viewport_box[0] * nx, cx = g.viewport_box[1] * nx;
    const float wy = g.viewport_box[2] * ny, cy = g.viewport_box[3] * ny;
    // ax scales window units to raster steps, and ex moves the window's left edge onto the
    // viewport's left edge. With viewport width 0.5 centred at 0.5, step 0.25, window width 10 and
    // centre 5: wx = 2, cx = 2, ax = 0.2 and ex = 1, so window x 0 goes to 1 and x 10 goes to 3.
    const float ax = wx / g.window_box[0];
    const float ex = (cx - wx / 2.0f) - (g.window_box[1] - g.window_box[0] / 2.0f) * ax;
    const float ay = wy / g.window_box[2];
    const float ey = (cy - wy / 2.0f) - (g.window_box[3] - g.window_box[2] / 2.0f) * ay;
    // Only x and y are scaled and moved (m[0] and m[5] on the diagonal, m[12] and m[13] in the
    // translation column); z passes through unchanged.
    Matrix4 m = IDENTITY_MATRIX4;
    m[0] = ax;
    m[5] = ay;
    m[12] = ex;
    m[13] = ey;
    return m;
}

}  // namespace kvgl
