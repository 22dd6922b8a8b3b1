// Closed-form elastic catenary of a line of segments.
#include "statics/catenary_guess.hpp"

#include <algorithm>
#include <cmath>

namespace talvex {

namespace {

// The segments of the line, from the fairlead down.
struct Segments {
    CatenarySegment one;
    const CatenarySegment* s;
    int n;
    explicit Segments(const CatenaryLine& c)
        : one{c.L, c.w, c.EA, 0.0}, s(c.nseg > 0 ? c.seg : &one), n(c.nseg > 0 ? c.nseg : 1) {}
};

// A line that can hang: every segment with length, stiffness and a weight,
// and more weight than buoyancy in all.  Ltot and Wtot: its length and its
// whole weight in water.
bool hangs(const CatenaryLine& c, double& Ltot, double& Wtot) {
    if (c.nseg < 0 || c.nseg > CATENARY_MAX_SEGMENTS) return false;
    const Segments g(c);
    Ltot = 0.0;
    Wtot = 0.0;
    for (int k = 0; k < g.n; ++k) {
        const CatenarySegment& s = g.s[k];
        if (!(s.L > 0.0 && s.EA > 0.0 && s.w != 0.0 && std::isfinite(s.w) && std::isfinite(s.F))) return false;
        Ltot += s.L;
        Wtot += s.w * s.L + (k + 1 < g.n ? s.F : 0.0);
    }
    return Wtot > 0.0 && (c.nseg > 0 || c.w > 0.0);
}

// ln(1 + y) through the logarithm, which is quicker than log1p: the
// rounding of 1 + y is undone by the factor y / ((1 + y) - 1) (Kahan).
double log1p_by_log(double y) {
    const double u = 1.0 + y;
    if (u == 1.0) return y;
    return std::log(u) * (y / (u - 1.0));
}

// asinh(a / H) - asinh(b / H) with sa = sqrt(H^2 + a^2) and sb = sqrt(H^2 +
// b^2) already at hand: one logarithm of (a + sa) / (b + sb), each factor
// formed without cancellation (a negative one as H^2 / (s - v)), and for
// ends on one side of zero the ratio's distance from 1 formed directly.
double asinh_step(double a, double b, double sa, double sb, double H) {
    if (a >= 0.0 && b >= 0.0) return log1p_by_log((a - b) * (1.0 + (a + b) / (sa + sb)) / (b + sb));
    if (a <= 0.0 && b <= 0.0) return log1p_by_log((a - b) * (1.0 - (a + b) / (sa + sb)) / (sa - a));
    if (a > 0.0) return std::log((a + sa) * (sb - b) / (H * H));
    return std::log(H * H / ((sa - a) * (b + sb)));
}

// Span and height of the line for the fairlead forces, and their slopes
// in (H, V) when J is given.  Down from the fairlead the vertical force
// drops by each segment's weight and each point force; where it reaches
// the vertical force of a line running along the seabed, the line touches
// down and the rest lies straight on the seabed.  dip, when given: how far
// the line passes below the seabed (normal to it, m; 0 or less when it
// does not) where it hangs parallel to the seabed above a buoy that lifts
// it again.
void walk(const CatenaryLine& c, double H, double V, double& X, double& h, double* J, double* dip = nullptr) {
    const Segments g(c);
    // The seabed's slope is the same over the many walks of one solution:
    // its tangent, cosine and sine are kept from the last walk.
    thread_local double slope = 0.0, tau = 0.0, ca = 1.0, sa = 0.0;
    if (c.slope != slope) {
        slope = c.slope;
        tau = std::tan(slope);
        ca = std::cos(slope);
        sa = std::sin(slope);
    }
    const double v0 = H * tau;
    double x = 0.0, z = 0.0, xH = 0.0, xV = 0.0, zH = 0.0, zV = 0.0;
    // A buoy lower down may lift the line again after its vertical force
    // has fallen to the seabed's: the line touches down only where no buoy
    // below lifts it back.  last_lift: the last segment whose upper end
    // still rises from the seabed, as hanging freely from the fairlead.
    int last_lift = 0;
    if (c.seabed) {
        double v = V;
        for (int k = 0; k < g.n; ++k) {
            if (v > v0) last_lift = k;
            v -= g.s[k].w * g.s[k].L + g.s[k].F;
        }
    }
    double vt = V, low = -HUGE_VAL;
    for (int k = 0; k < g.n; ++k) {
        const CatenarySegment& s = g.s[k];
        const double vb = vt - s.w * s.L;
        const double st = std::sqrt(H * H + vt * vt);
        if (c.seabed && vb <= v0 && k >= last_lift) {
            // Touchdown within this segment (or at its top).
            double hung = 0.0, hH = 0.0, hV = 0.0;  // hung length and its slopes
            if (vt > v0) {
                hung = (vt - v0) / s.w;
                hH = -tau / s.w;
                hV = 1.0 / s.w;
                const double s0 = std::sqrt(H * H + v0 * v0), a = asinh_step(vt, v0, st, s0, H);
                x += H / s.w * a + H * hung / s.EA;
                z += (st - s0) / s.w + (vt * vt - v0 * v0) / (2.0 * s.EA * s.w);
                xH += a / s.w - vt / (s.w * st) + (hung + H * hH) / s.EA;
                xV += H / (s.w * st) + H * hV / s.EA;
                zH += (H / st - s0 / H) / s.w - v0 * tau / (s.EA * s.w);
                zV += vt / (s.w * st) + vt / (s.EA * s.w);
            }
            // The rest straight along the seabed, its tension falling from
            // the touchdown tension by the weight's component along the
            // bottom and the friction (not below zero).
            double T = std::sqrt(H * H + v0 * v0), TH = T / H, TV = 0.0;
            double lb = 0.0, lbH = 0.0, lbV = 0.0, e = 0.0, eH = 0.0, eV = 0.0;
            for (int j = k; j < g.n; ++j) {
                const CatenarySegment& sj = g.s[j];
                const double lg = j == k ? s.L - hung : sj.L, lgH = j == k ? -hH : 0.0,
                             lgV = j == k ? -hV : 0.0;
                const double gr = sj.w * (sa + c.friction * ca), Te = T - gr * lg;
                if (gr <= 0.0 || Te >= 0.0) {
                    e += lg * (T - 0.5 * gr * lg) / sj.EA;
                    eH += (lgH * Te + lg * TH) / sj.EA;
                    eV += (lgV * Te + lg * TV) / sj.EA;
                    TH -= gr * lgH;
                    TV -= gr * lgV;
                    T = Te;
                } else {
                    e += T * T / (2.0 * gr * sj.EA);
                    eH += T * TH / (gr * sj.EA);
                    eV += T * TV / (gr * sj.EA);
                    T = TH = TV = 0.0;
                }
                lb += lg;
                lbH += lgH;
                lbV += lgV;
            }
            x += (lb + e) * ca;
            z += (lb + e) * sa;
            xH += (lbH + eH) * ca;
            xV += (lbV + eV) * ca;
            zH += (lbH + eH) * sa;
            zV += (lbV + eV) * sa;
            vt = v0;
            break;
        }
        const double sb = std::sqrt(H * H + vb * vb), a = asinh_step(vt, vb, st, sb, H);
        if (dip != nullptr && c.seabed && vt > v0 && vb <= v0) {
            // The lowest point over the seabed: the drop less the seabed's.
            const double l = (vt - v0) / s.w, s0 = std::sqrt(H * H + v0 * v0);
            const double xl = x + H / s.w * asinh_step(vt, v0, st, s0, H) + H * l / s.EA;
            const double zl = z + (st - s0) / s.w + (vt * vt - v0 * v0) / (2.0 * s.EA * s.w);
            low = std::max(low, zl - xl * tau);
        }
        x += H / s.w * a + H * s.L / s.EA;
        z += (st - sb) / s.w + (vt * vt - vb * vb) / (2.0 * s.EA * s.w);
        const double dv = vt / st - vb / sb, dh = H / st - H / sb;
        xH += (a - dv) / s.w + s.L / s.EA;
        xV += dh / s.w;
        zH += dh / s.w;
        zV += dv / s.w + s.L / s.EA;
        vt = vb - s.F;
    }
    X = x;
    h = z;
    if (dip != nullptr) *dip = (low - (z - x * tau)) * ca;
    if (J != nullptr) {
        J[0] = xH;
        J[1] = xV;
        J[2] = zH;
        J[3] = zV;
    }
}

// The uniform inextensible line of length L spanning X with height h, its
// lower part resting on a level seabed: the catenary parameter a = H / w
// and the hung length s (s^2 = h^2 + 2 h a, X = L - s + a asinh(s / a)).
// False when no such shape exists (the line hangs clear of the seabed, or
// is too short to reach it).
bool grounded_catenary(double L, double X, double h, double& a, double& s) {
    if (!(L > h && h > 0.0 && X > L - h)) return false;
    // The span for the parameter p, with the hung length and asinh(hung / p)
    // that the slope uses too.
    double as = 0.0;
    auto span = [&](double p, double& hung) {
        hung = std::sqrt(h * h + 2.0 * h * p);
        as = std::asinh(hung / p);
        return L - hung + p * as;
    };
    // The span grows with a up to the shape that just lifts off the seabed:
    // Newton steps (dX/da = asinh(s / a) - 2 h / s) kept within the bracket.
    double lo = 0.0, hi = (L * L - h * h) / (2.0 * h), hung = 0.0;
    if (!(span(hi, hung) > X)) return false;
    double p = 0.5 * hi;
    for (int it = 0; it < 100; ++it) {
        const double f = span(p, hung) - X;
        if (std::fabs(f) <= 1e-12 * X) break;
        (f < 0.0 ? lo : hi) = p;
        const double slope = as - 2.0 * h / hung;
        double next = slope > 0.0 ? p - f / slope : 0.5 * (lo + hi);
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        if (hi - lo <= 1e-14 * hi) break;
        p = next;
    }
    a = p;
    span(a, s);
    return a > 0.0 && s < L;
}

// First vertical force at the fairlead for the tension T and height h: that
// of the uniform inextensible line of the same length L and weight W, whose
// tension falls by its weight per metre times the height climbed.  Hanging
// free, the anchor tension is Ta = T - w h and V^2 - (V - W)^2 = T^2 - Ta^2;
// resting on a level seabed, the tension at touchdown is the horizontal
// force H = T - w h.  Where neither holds, a plain share of the tension.
double start_for_tension(const CatenaryLine& c, double L, double W, double T, double h) {
    const double w = W / L, ta = T - w * h;
    double v = std::min(0.5 * T, w * (h + 0.5 * L));
    if (ta > 0.0) {
        const double hanging = (T * T - ta * ta + W * W) / (2.0 * W);
        v = c.seabed && hanging < W ? std::sqrt(T * T - ta * ta) : hanging;
    }
    return v > 0.0 && v < T ? v : std::min(0.5 * T, w * (h + 0.5 * L));
}

}  // namespace

void catenary_span_height(const CatenaryLine& c, double H, double V, double& X, double& h) {
    walk(c, H, V, X, h, nullptr);
}

void catenary_jacobian(const CatenaryLine& c, double H, double V, double J[4]) {
    double X = 0.0, h = 0.0;
    walk(c, H, V, X, h, J);
}

double catenary_dip(const CatenaryLine& c, double H, double V) {
    double X = 0.0, h = 0.0, dip = 0.0;
    walk(c, H, V, X, h, nullptr, &dip);
    return dip;
}

bool catenary_forces_for_span(const CatenaryLine& c, double X, double h, double& H, double& V, double* J_out) {
    double L = 0.0, W = 0.0;
    if (!hangs(c, L, W) || !(X > 0.0 && h > 0.0)) return false;
    const double w = W / L;
    // Start values of the quasi-static line model (Peyrot and Goulois), or
    // for a line that rests on the seabed over part of its length, those of
    // the uniform inextensible line partly on a level seabed.
    const double chord = std::hypot(X, h);
    double lambda = 0.2;
    if (chord < L) lambda = std::sqrt(3.0 * ((L * L - h * h) / (X * X) - 1.0));
    double h1 = std::max(std::fabs(0.5 * w * X / lambda), 1e-6 * W);
    double v1 = 0.5 * w * (h / std::tanh(lambda) + L);
    if (c.seabed) {
        double a = 0.0, s = 0.0;
        if (grounded_catenary(L, X, h, a, s)) {
            h1 = w * a;
            v1 = w * s;
        }
    }
    for (int it = 0; it < 60; ++it) {
        double x = 0.0, z = 0.0, J[4];
        walk(c, h1, v1, x, z, J);
        const double fx = x - X, fz = z - h;
        if (!std::isfinite(fx) || !std::isfinite(fz)) return false;
        if (std::fabs(fx) <= 1e-10 * (X + 1.0) && std::fabs(fz) <= 1e-10 * (h + 1.0)) {
            H = h1;
            V = v1;
            if (J_out != nullptr) std::copy(J, J + 4, J_out);
            return true;
        }
        const double det = J[0] * J[3] - J[1] * J[2];
        if (det == 0.0 || !std::isfinite(det)) return false;
        const double dh = (J[3] * fx - J[1] * fz) / det, dv = (J[0] * fz - J[2] * fx) / det;
        // Forces stay positive: at most halved in one step.
        h1 = std::max(h1 - dh, 0.5 * h1);
        v1 = std::max(v1 - dv, 0.5 * v1);
    }
    return false;
}

bool catenary_slack_span(const CatenaryLine& c, double h, double& X) {
    double L = 0.0, W = 0.0;
    if (!c.seabed || !hangs(c, L, W) || !(h > 0.0)) return false;
    // A horizontal force this small leaves the hanging part straight
    // (its span below 1e-9 m) and keeps the closed form finite.
    const double H = 1e-12 * W;
    // The height rises with the vertical force at the fairlead, up to the
    // whole line hanging: safeguarded Newton in that bracket.
    double lo = 0.0, hi = W, x = 0.0, z = 0.0, J[4];
    walk(c, H, hi, x, z, J);
    if (!(z > h)) return false;
    double v = std::min(W, W / L * h);
    for (int it = 0; it < 100; ++it) {
        walk(c, H, v, x, z, J);
        const double f = z - h;
        if (!std::isfinite(f)) return false;
        if (std::fabs(f) <= 1e-10 * (h + 1.0)) {
            X = x;
            return true;
        }
        (f < 0.0 ? lo : hi) = v;
        double next = J[3] > 0.0 ? v - f / J[3] : 0.5 * (lo + hi);
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        if (hi - lo <= 1e-13 * W) break;
        v = next;
    }
    X = x;
    return std::fabs(z - h) <= 1e-6 * (h + 1.0);
}

bool catenary_tension_has_shape(const CatenaryLine& c, double T, double h, double max_dip) {
    double L = 0.0, W = 0.0;
    if (!c.seabed || c.slope != 0.0 || !hangs(c, L, W) || !(T > 0.0 && h > 0.0)) return true;
    // On a level seabed the segment on which the line touches down changes
    // where the vertical force at the fairlead passes the weight (with the
    // point forces) above the top of a segment; between two such values
    // the height rises steadily with the vertical force.  Each stretch is
    // searched for a configuration that keeps above the seabed.
    const Segments g(c);
    double edge[CATENARY_MAX_SEGMENTS + 2];
    int n = 0;
    edge[n++] = 0.0;
    double above = 0.0;
    for (int k = 0; k < g.n; ++k) {
        if (above > 0.0 && above < T) edge[n++] = above;
        above += g.s[k].w * g.s[k].L + g.s[k].F;
    }
    edge[n++] = T;
    std::sort(edge, edge + n);
    auto miss = [&](double v, double& dip) {
        const double hh = std::sqrt(std::max(T * T - v * v, 0.0));
        double x = 0.0, z = 0.0;
        walk(c, hh, v, x, z, nullptr, &dip);
        return z - h;
    };
    for (int i = 0; i + 1 < n; ++i) {
        const double eps = 1e-9 * T;
        double lo = edge[i] + eps, hi = edge[i + 1] - eps, dip = 0.0;
        if (!(hi > lo)) continue;
        const double flo = miss(lo, dip), fhi = miss(hi, dip);
        if (!std::isfinite(flo) || !std::isfinite(fhi)) return true;
        if (flo > 0.0 || fhi < 0.0) continue;
        for (int it = 0; it < 60 && hi - lo > 1e-9 * T; ++it) {
            const double mid = 0.5 * (lo + hi);
            (miss(mid, dip) < 0.0 ? lo : hi) = mid;
        }
        miss(0.5 * (lo + hi), dip);
        if (!(dip > max_dip)) return true;
    }
    return false;
}

bool catenary_forces_for_tension(const CatenaryLine& c, double T, double h, double& H, double& V, double V0,
                                 double* J_out, double* dip) {
    double L = 0.0, W = 0.0;
    if (!hangs(c, L, W) || !(T > 0.0 && h > 0.0)) return false;
    // The height rises with V at a fixed tension: Newton in the bracket
    // (0, T); where a step leaves it, regula falsi (Illinois) between the
    // bracket's ends, the upper end first tried just off the vertical.  (A
    // line hanging nearly slack has its answer close to V = T, which
    // halving the bracket would approach one bit per step.)
    double lo = 0.0, hi = T, flo = std::nan(""), fhi = std::nan("");
    int last_side = 0;  // -1: lo moved last, +1: hi moved last
    double v = V0 > 0.0 && V0 < T ? V0 : start_for_tension(c, L, W, T, h);
    const double v_top = T * (1.0 - 1e-12);
    bool top_tried = false;
    for (int it = 0; it < 80; ++it) {
        const double hh = std::sqrt(std::max(T * T - v * v, 0.0));
        if (hh <= 0.0) {
            v = 0.5 * (lo + hi);
            continue;
        }
        double x = 0.0, z = 0.0, J[4];
        walk(c, hh, v, x, z, J, dip);
        const double f = z - h;
        if (!std::isfinite(f)) return false;
        if (std::fabs(f) <= 1e-10 * (h + 1.0)) {
            H = hh;
            V = v;
            if (J_out != nullptr) std::copy(J, J + 4, J_out);
            return true;
        }
        if (f < 0.0) {
            lo = v;
            flo = f;
            if (last_side == -1) fhi *= 0.5;
            last_side = -1;
        } else {
            hi = v;
            fhi = f;
            if (last_side == 1) flo *= 0.5;
            last_side = 1;
        }
        if (hi - lo <= 1e-12 * T) break;
        const double g = J[3] - J[2] * v / hh;
        double next = g > 0.0 ? v - f / g : std::nan("");
        if (!(next > lo && next < hi)) {
            if (std::isnan(fhi) && !top_tried && v_top > lo) {
                top_tried = true;
                next = v_top;
            } else if (std::isfinite(flo) && std::isfinite(fhi)) {
                next = (lo * fhi - hi * flo) / (fhi - flo);
            }
            if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        }
        v = next;
    }
    return false;
}

}  // namespace talvex
