/*
 * Point, vector and segment geometry for the distance calculations, working only on its arguments
 * and output references with no shared state. Small vector helpers (difference, scaled sum, unit
 * vector, dot product) feed the plan-line tests and the projections DITOL2 and DITOLP.
 * SEG_SEG_DISTANCE builds on these: it tries the common perpendicular of the two lines first, then
 * falls back to end-point candidates. DITOLA combines two DITOLP projections on the sides that
 * meet at a vertex.
 */
#include "presentation/segment_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "numerics/kinematics.hpp"
#include "numerics/waves_angles.hpp"

namespace talvex {
namespace {

Vec3 cross(const Vec3& u, const Vec3& v) {
    Vec3 w{};
    XVECPR(u.data(), v.data(), w.data());
    return w;
}

float length(const Vec3& v) { return VECLEN(v.data()); }

}  // namespace

Vec3 VECP12(const Vec3& p, const Vec3& q) { return {q[0] - p[0], q[1] - p[1], q[2] - p[2]}; }

Vec3 VECADD(const Vec3& p, const Vec3& v, float t) { return {p[0] + t * v[0], p[1] + t * v[1], p[2] + t * v[2]}; }

// A zero or NaN length gives the zero vector instead of a division. DITOL2 relies on this when p
// lies on the line, so its foot stays at p.
Vec3 UNIVEC(const Vec3& v) {
    const float l = length(v);
    if (!(l > 0.0f)) return {0.0f, 0.0f, 0.0f};
    return {v[0] / l, v[1] / l, v[2] / l};
}

float SVECPR(const Vec3& u, const Vec3& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

void VCOPY(const float* source, float* destination, int n) {
    for (int i = 0; i < n; ++i) destination[i] = source[i];
}

// Horizontal distance only; z is ignored.
float PLAN_DISTANCE(const Vec3& p, const Vec3& q) {
    const float dx = q[0] - p[0], dy = q[1] - p[1];
    return std::sqrt(dx * dx + dy * dy);
}

// Example: p1 = (1, 2) and p2 = (4, 6) give a = 4, b = -3, c = 4 - 6 = -2. Checking p2 gives 16 -
// 18 = -2.
void LINFUN(const Vec3& p1, const Vec3& p2, float& a, float& b, float& c, bool& degenerate) {
    if (p1[0] == p2[0] && p1[1] == p2[1]) {
        degenerate = true;
        return;
    }
    degenerate = false;
    a = p2[1] - p1[1];
    b = p1[0] - p2[0];
    c = a * p1[0] + b * p1[1];
}

// Exact float comparison, so a point that comes from arithmetic can miss the line by rounding.
bool ONLIN(float a, float b, float c, const Vec3& p) { return a * p[0] + b * p[1] == c; }

bool ONELXY(const Vec3& a, const Vec3& b, const Vec3& p) {
    const Vec3 a0{a[0], a[1], 0.0f}, b0{b[0], b[1], 0.0f}, p0{p[0], p[1], 0.0f};
    return ONELEM(a0, b0, p0);
}

// det is the determinant of the two lines' (a, b) pairs. It counts as zero relative to the shorter
// pair, so scaling the coefficients gives the same answer.
bool PARAL(const float a[2], const float b[2]) {
    const float det = a[0] * b[1] - a[1] * b[0];
    const float na = std::sqrt(a[0] * a[0] + a[1] * a[1]);
    const float nb = std::sqrt(b[0] * b[0] + b[1] * b[1]);
    return std::fabs(det) < 1.0e-4f * std::min(na, nb);
}

// Cramer's rule for a1 x + b1 y = c1, a2 x + b2 y = c2, where d is the determinant that PARAL
// tests.
void SOTLEQ(const float a[2], const float b[2], const float c[2], float& x, float& y) {
    const float d = a[0] * b[1] - a[1] * b[0];
    x = (b[1] * c[0] - b[0] * c[1]) / d;
    y = (a[0] * c[1] - a[1] * c[0]) / d;
}

// Two lines are the same when their coefficient triples are proportional. With both c nonzero, the
// ratios a/c and b/c must match. With both c zero, both lines pass through the origin and need
// only be parallel. c1 nonzero with c2 zero never matches.
bool COLIN(const float a[2], const float b[2], const float c[2]) {
    if (c[0] != 0.0f && c[1] != 0.0f) return a[0] / c[0] == a[1] / c[1] && b[0] / c[0] == b[1] / c[1];
    if (c[0] == 0.0f) return c[1] == 0.0f && a[0] * b[1] - a[1] * b[0] == 0.0f;
    return false;
}

// p counts as on the segment when neither end is farther from it than the segment is long. For a
// point on the line through a and b that is exactly the segment; off the line it accepts a
// lens-shaped region.
bool ONELEM(const Vec3& a, const Vec3& b, const Vec3& p) {
    const float ab = length(VECP12(a, b));
    return length(VECP12(a, p)) <= ab && length(VECP12(b, p)) <= ab;
}

// Each point solves n.(x + t k) = h, so t = (h - n.x) / (n.k).
void PLALO2(const Vec3& x, const Vec3& k, const Vec3& n, float h1, float h2, Vec3& x1, Vec3& x2) {
    const float nx = SVECPR(n, x), nk = SVECPR(n, k);
    x1 = VECADD(x, k, (h1 - nx) / nk);
    x2 = VECADD(x, k, (h2 - nx) / nk);
}

// The length of c is the area spanned by w and dv, so dividing by |dv| gives the distance. e
// points from p toward the line, so the foot is p moved d along it.
void DITOL2(const Vec3& a, const Vec3& b, const Vec3& p, float& d, Vec3& foot, bool& inside) {
    const Vec3 dv = VECP12(a, b), w = VECP12(a, p);
    const Vec3 c = cross(w, dv), e = cross(c, dv);
    d = length(c) / length(dv);
    foot = VECADD(p, UNIVEC(e), d);
    inside = ONELEM(a, b, foot);
}

// With u of unit length, foot = p - (u x w) x u = a + (u.w) u. s is the z part of u x w. The end
// tests compare plan squared distances. Example: a = (0,0), b = (10,0), p = (-2,3) gives s = 3 and
// foot (-2,0); fb = 144 > l = 100, so the result is code 1.
void DITOLP(const Vec3& a, const Vec3& b, const Vec3& p, float& s, Vec3& foot, int& code, bool& inside) {
    const Vec3 u = UNIVEC(VECP12(a, b)), w = VECP12(a, p);
    const Vec3 uw = cross(u, w);
    s = uw[2];
    const Vec3 t = cross(uw, u);
    foot = {p[0] - t[0], p[1] - t[1], p[2] - t[2]};
    const float l = (b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]);
    const float fb = (foot[0] - b[0]) * (foot[0] - b[0]) + (foot[1] - b[1]) * (foot[1] - b[1]);
    const float fa = (foot[0] - a[0]) * (foot[0] - a[0]) + (foot[1] - a[1]) * (foot[1] - a[1]);
    if (fb > l) {
        code = 1;
        inside = false;
    } else if (fa > l) {
        code = 2;
        inside = false;
    } else {
        code = 0;
        inside = true;
    }
}

void VERDIS(const Vec3& p1, const Vec3& p2, const Vec3& q1, const Vec3& q2, const Vec3& x, float& z1,
            float& z2, float& d) {
    float h1;
    if (p2[0] != p1[0]) {
        // Example: p1 = (0,0,0), p2 = (10,0,-5) and x at 4 give h1 = -2. When both ends share x, y
        // is used instead.
        h1 = p1[2] + (p2[2] - p1[2]) / (p2[0] - p1[0]) * (x[0] - p1[0]);
    } else if (p2[1] != p1[1]) {
        h1 = p1[2] + (p2[2] - p1[2]) / (p2[1] - p1[1]) * (x[1] - p1[1]);
    } else {
        return;
    }
    float h2;
    if (q2[0] != q1[0]) {
        h2 = q1[2] + (q2[2] - q1[2]) / (q2[0] - q1[0]) * (x[0] - q1[0]);
    } else if (q2[1] != q1[1]) {
        h2 = q1[2] + (q2[2] - q1[2]) / (q2[1] - q1[1]) * (x[1] - q1[1]);
    } else {
        h2 = std::fabs(q2[2] - h1) > std::fabs(q1[2] - h1) ? q1[2] : q2[2];
    }
    z1 = h1;
    z2 = h2;
    d = std::fabs(h2 - h1);
}

void SEG_SEG_DISTANCE(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, float& dist, Vec3& x1,
                      Vec3& x2) {
    // Larger than any expected candidate, so the first accepted one replaces it.
    dist = 1000000.0f;
    const Vec3 u1 = UNIVEC(VECP12(b, a)), u2 = UNIVEC(VECP12(d, c));
    const float cosang = std::fabs(SVECPR(u1, u2)) / (length(u1) * length(u2));
    // Nearly parallel lines, within about 0.8 degrees, skip the perpendicular and go straight to
    // the end-point candidates.
    if (!(cosang > 0.9999f)) {
        const Vec3 n = cross(u1, u2);
        // h1 and h2 place the parallel planes with normal n through each segment, so their gap
        // over |n| is the perpendicular distance. m1 and m2 are the planes holding each line and
        // n, and k lies along their meeting line.
        const float h1 = SVECPR(n, a), h2 = SVECPR(n, c);
        const float dperp = std::fabs(h1 - h2) / length(n);
        const Vec3 m1 = cross(u1, n), m2 = cross(u2, n);
        const float g1 = SVECPR(m1, a), g2 = SVECPR(m2, c);
        const Vec3 k = cross(m1, m2);
        // A point of the common perpendicular: the coordinate of n's largest
        // component set to zero, the other two from the planes m1 and m2.
        int zero;
        if (std::fabs(n[0]) >= std::fabs(n[1]) && std::fabs(n[0]) >= std::fabs(n[2])) {
            zero = 0;
        } else if (std::fabs(n[1]) > std::fabs(n[2])) {
            zero = 1;
        } else {
            zero = 2;
        }
        // i and j are the other two coordinates, in increasing order.
        const int i = zero == 0 ? 1 : 0, j = zero == 2 ? 1 : 2;
        const float pa[2] = {m1[static_cast<std::size_t>(i)], m2[static_cast<std::size_t>(i)]};
        const float pb[2] = {m1[static_cast<std::size_t>(j)], m2[static_cast<std::size_t>(j)]};
        const float pc[2] = {g1, g2};
        Vec3 x{0.0f, 0.0f, 0.0f};
        // Solves m1_i x_i + m1_j x_j = g1 and m2_i x_i + m2_j x_j = g2, giving a point on both
        // planes.
        SOTLEQ(pa, pb, pc, x[static_cast<std::size_t>(i)], x[static_cast<std::size_t>(j)]);
        // x1 and x2 are where the perpendicular meets each segment's plane. Only when both lie
        // within their segments is dperp the answer.
        PLALO2(x, k, n, h1, h2, x1, x2);
        if (ONELEM(a, b, x1) && ONELEM(c, d, x2)) {
            dist = dperp;
            return;
        }
    }
    // The nearest points of the two segments then include an end point:
    // either the foot of its perpendicular on the other segment, or an end
    // of the other segment.  Both kinds are compared, since an accepted
    // perpendicular from one end can be farther than a pair of ends.
    auto perpendicular = [&](const Vec3& s, const Vec3& e, const Vec3& p, bool on_first) {
        float dd = 0.0f;
        Vec3 f{};
        bool in = false;
        DITOL2(s, e, p, dd, f, in);
        if (in && dd < dist) {
            dist = dd;
            x1 = on_first ? f : p;
            x2 = on_first ? p : f;
        }
    };
    perpendicular(a, b, c, true);
    perpendicular(a, b, d, true);
    perpendicular(c, d, a, false);
    perpendicular(c, d, b, false);
    auto pair = [&](const Vec3& p, const Vec3& q) {
        const float dd = length(VECP12(p, q));
        if (dd < dist) {
            dist = dd;
            x1 = p;
            x2 = q;
        }
    };
    // End pairs replace dist whenever they are nearer than 1e6, so the points get set even when no
    // foot qualifies.
    pair(a, c);
    pair(a, d);
    pair(b, c);
    pair(b, d);
}

void DITOLA(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c, int code, float& d, Vec3& closest,
            int& offset, int& status) {
    status = 0;
    // 10000 lets the first foot found on a side replace it.
    d = 10000.0f;
    bool found = false, beyond = false;
    auto zero_length = [](const Vec3& s, const Vec3& e) { return s[0] == e[0] && s[1] == e[1] && s[2] == e[2]; };
    // A side of zero length has no direction and is passed over.
    if (code != 1 && !zero_length(a, b)) {
        float s = 0.0f;
        Vec3 f{};
        int pos = 0;
        bool in = false;
        DITOLP(a, b, p, s, f, pos, in);
        if (in && s < d) {
            d = s;
            closest = f;
            offset = -1;
            found = true;
        } else if (!in && pos == 2) {
            beyond = true;
        }
    }
    // b is the last vertex, so only a-b exists.
    if (code == -1) {
        if (!found) status = 2;
        return;
    }
    if (!zero_length(b, c)) {
        float s = 0.0f;
        Vec3 f{};
        int pos = 0;
        bool in = false;
        DITOLP(b, c, p, s, f, pos, in);
        // The b-c side wins when it is nearer than a-b in absolute value.
        if (in && std::fabs(d) > std::fabs(s)) {
            d = s;
            closest = f;
            offset = 0;
            found = true;
        } else if (!in && pos == 1 && beyond) {
            const Vec3 turn = UNIVEC(cross(VECP12(a, b), VECP12(b, c)));
            d = length(VECP12(b, p)) * (-turn[2]);
            closest = b;
            offset = 0;
            return;
        }
    }
    // With code 1 only the b-c side was tried, so the status is 1 there and 3 otherwise.
    if (!found) status = code == 1 ? 1 : 3;
}

}  // namespace talvex
