// Closed-form elastic catenary of one uniform line.
#include "statics/catenary_guess.hpp"

#include <algorithm>
#include <cmath>

namespace talvex {

namespace {

// Vertical force at the touchdown point, where the line runs along the
// seabed.
double touchdown_vertical(const UniformCatenary& c, double H) {
    return c.slope == 0.0 ? 0.0 : H * std::tan(c.slope);
}

// The line rests on the seabed at these fairlead forces.
bool grounded(const UniformCatenary& c, double H, double V) {
    return c.seabed && V - touchdown_vertical(c, H) <= c.w * c.L;
}

}  // namespace

void catenary_span_height(const UniformCatenary& c, double H, double V, double& X, double& h) {
    const double q1 = V / H, s1 = std::sqrt(1.0 + q1 * q1);
    if (grounded(c, H, V)) {
        // Suspended from the touchdown point, the rest straight along the
        // seabed.
        const double v0 = touchdown_vertical(c, H), q0 = v0 / H, s0 = std::sqrt(1.0 + q0 * q0);
        const double hung = (V - v0) / c.w, lb = c.L - hung;
        X = lb * std::cos(c.slope) + H / c.w * (std::asinh(q1) - std::asinh(q0)) + H * c.L / c.EA;
        h = lb * std::sin(c.slope) + H / c.w * (s1 - s0) + (V * V - v0 * v0) / (2.0 * c.EA * c.w);
        return;
    }
    const double q0 = (V - c.w * c.L) / H, s0 = std::sqrt(1.0 + q0 * q0);
    X = H / c.w * (std::asinh(q1) - std::asinh(q0)) + H * c.L / c.EA;
    h = H / c.w * (s1 - s0) + (V * c.L - 0.5 * c.w * c.L * c.L) / c.EA;
}

void catenary_jacobian(const UniformCatenary& c, double H, double V, double J[4]) {
    // Central differences of the closed form: its kink where the line
    // lifts off the seabed is taken from the side the forces lie on.
    const double dh = 1e-6 * std::hypot(H, V), dv = dh;
    double xp = 0.0, zp = 0.0, xm = 0.0, zm = 0.0;
    catenary_span_height(c, H + dh, V, xp, zp);
    catenary_span_height(c, std::max(H - dh, 0.5 * H), V, xm, zm);
    const double hstep = H + dh - std::max(H - dh, 0.5 * H);
    J[0] = (xp - xm) / hstep;
    J[2] = (zp - zm) / hstep;
    catenary_span_height(c, H, V + dv, xp, zp);
    catenary_span_height(c, H, V - dv, xm, zm);
    J[1] = (xp - xm) / (2.0 * dv);
    J[3] = (zp - zm) / (2.0 * dv);
}

bool catenary_forces_for_span(const UniformCatenary& c, double X, double h, double& H, double& V) {
    if (!(c.L > 0.0 && c.w > 0.0 && c.EA > 0.0 && X > 0.0 && h > 0.0)) return false;
    // Start values of the quasi-static line model (Peyrot and Goulois).
    const double chord = std::hypot(X, h);
    double lambda = 0.2;
    if (chord < c.L) lambda = std::sqrt(3.0 * ((c.L * c.L - h * h) / (X * X) - 1.0));
    double h1 = std::max(std::fabs(0.5 * c.w * X / lambda), 1e-6 * c.w * c.L);
    double v1 = 0.5 * c.w * (h / std::tanh(lambda) + c.L);
    for (int it = 0; it < 60; ++it) {
        double x = 0.0, z = 0.0, J[4];
        catenary_span_height(c, h1, v1, x, z);
        const double fx = x - X, fz = z - h;
        if (!std::isfinite(fx) || !std::isfinite(fz)) return false;
        if (std::fabs(fx) <= 1e-10 * (X + 1.0) && std::fabs(fz) <= 1e-10 * (h + 1.0)) {
            H = h1;
            V = v1;
            return true;
        }
        catenary_jacobian(c, h1, v1, J);
        const double det = J[0] * J[3] - J[1] * J[2];
        if (det == 0.0 || !std::isfinite(det)) return false;
        const double dh = (J[3] * fx - J[1] * fz) / det, dv = (J[0] * fz - J[2] * fx) / det;
        // Forces stay positive: at most halved in one step.
        h1 = std::max(h1 - dh, 0.5 * h1);
        v1 = std::max(v1 - dv, 0.5 * v1);
    }
    return false;
}

bool catenary_forces_for_tension(const UniformCatenary& c, double T, double h, double& H, double& V) {
    if (!(c.L > 0.0 && c.w > 0.0 && c.EA > 0.0 && T > 0.0 && h > 0.0)) return false;
    // The height rises with V at a fixed tension: safeguarded Newton in the
    // bracket (0, T).
    double lo = 0.0, hi = T;
    double v = std::min(0.5 * T, c.w * h + 0.5 * c.w * c.L);
    for (int it = 0; it < 80; ++it) {
        const double hh = std::sqrt(std::max(T * T - v * v, 0.0));
        if (hh <= 0.0) {
            v = 0.5 * (lo + hi);
            continue;
        }
        double x = 0.0, z = 0.0, J[4];
        catenary_span_height(c, hh, v, x, z);
        const double f = z - h;
        if (!std::isfinite(f)) return false;
        if (std::fabs(f) <= 1e-10 * (h + 1.0)) {
            H = hh;
            V = v;
            return true;
        }
        (f < 0.0 ? lo : hi) = v;
        catenary_jacobian(c, hh, v, J);
        const double g = J[3] - J[2] * v / hh;
        double next = g > 0.0 ? v - f / g : 0.5 * (lo + hi);
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        v = next;
        if (hi - lo <= 1e-12 * T) break;
    }
    return false;
}

}  // namespace talvex
