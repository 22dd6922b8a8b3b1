// Closed-form elastic catenary of one uniform line between an anchor on a
// level seabed and a fairlead, in double precision (the quasi-static line
// model of the NREL/TP-500-41958 report), solved by bisection.
#pragma once

#include <cmath>

namespace catline_truth {

struct Line {
    double L, w, EA;  // unstretched length, weight in water per metre, stiffness
    double CB = 0.0;  // seabed friction coefficient
    bool seabed = true;
};

struct State {
    double H, V, T, LB, Tanchor, suspended, grounded;
};

// Height reached for (H, V) at the fairlead.
inline double height(const Line& l, double H, double V) {
    const double wL = l.w * l.L;
    if (l.seabed && V <= wL)
        return H / l.w * (std::sqrt(1 + (V / H) * (V / H)) - 1) + V * V / (2 * l.EA * l.w);
    const double Va = V - wL;
    return H / l.w * (std::sqrt(1 + (V / H) * (V / H)) - std::sqrt(1 + (Va / H) * (Va / H))) +
           (V * l.L - l.w * l.L * l.L / 2) / l.EA;
}

inline double span(const Line& l, double H, double V) {
    const double wL = l.w * l.L;
    if (l.seabed && V <= wL) {
        const double LB = l.L - V / l.w;
        double X = LB + H / l.w * std::asinh(V / H) + H * l.L / l.EA;
        if (l.CB > 0) {
            const double d = LB - H / (l.CB * l.w);
            X += l.CB * l.w / (2 * l.EA) * (-LB * LB + d * std::max(d, 0.0));
        }
        return X;
    }
    const double Va = V - wL;
    return H / l.w * (std::asinh(V / H) - std::asinh(Va / H)) + H * l.L / l.EA;
}

// V for H such that the height is h.
inline double vertical_for(const Line& l, double H, double h) {
    double lo = 0.0, hi = 1e9;
    for (int i = 0; i < 200; ++i) {
        const double m = 0.5 * (lo + hi);
        (height(l, H, m) < h ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
}

inline State solve(const Line& l, double X, double h) {
    double lo = 1e-3, hi = 1e9;
    for (int i = 0; i < 200; ++i) {
        const double m = 0.5 * (lo + hi);
        (span(l, m, vertical_for(l, m, h)) < X ? lo : hi) = m;
    }
    State s{};
    s.H = 0.5 * (lo + hi);
    s.V = vertical_for(l, s.H, h);
    s.T = std::hypot(s.H, s.V);
    const double wL = l.w * l.L;
    if (l.seabed && s.V <= wL) {
        s.LB = l.L - s.V / l.w;
        s.Tanchor = std::max(s.H - l.CB * l.w * s.LB, 0.0);
        s.suspended = s.V / l.w + (s.V * s.T + s.H * s.H * std::asinh(s.V / s.H)) / (2 * l.w * l.EA);
    } else {
        // Stretched length of the whole hanging line.
        const double Va = s.V - wL, Ta = std::hypot(s.H, Va);
        s.LB = 0;
        s.Tanchor = Ta;
        s.suspended = l.L + (s.V * s.T - Va * Ta +
                             s.H * s.H * (std::asinh(s.V / s.H) - std::asinh(Va / s.H))) /
                                (2 * l.w * l.EA);
    }
    return s;
}

// dT/dX at X by a central difference of the closed form.
inline double slope(const Line& l, double X, double h) {
    return (solve(l, X + 0.05, h).T - solve(l, X - 0.05, h).T) / 0.1;
}

}  // namespace catline_truth
