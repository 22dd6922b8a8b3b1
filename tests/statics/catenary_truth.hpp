// Closed-form elastic catenary in double precision: the independent truth
// of the catenary element and segment tests.
//
// A line leaves a point with tension components (Hc, Vb) along its
// direction of travel (Hc = T sin phi, Vb = T cos phi) and carries the load
// W per unstretched metre along -z.  After the unstretched arc length s the
// vertical component is Vb + W s.
#pragma once

#include <cmath>

namespace catenary_truth {

struct State {
    double x, z, t, phi, stretched;
};

inline State along(double Hc, double Vb, double W, double EA, double s) {
    const double vt = Vb + W * s;
    const double t0 = std::hypot(Hc, Vb), t1 = std::hypot(Hc, vt);
    State r{};
    const double ah = std::fabs(Hc);
    if (W == 0.0) {
        r.x = Hc / t0 * s * (1.0 + t0 / EA);
        r.z = Vb / t0 * s * (1.0 + t0 / EA);
        r.stretched = s * (1.0 + t0 / EA);
    } else {
        r.x = Hc * ((std::asinh(vt / ah) - std::asinh(Vb / ah)) / W + s / EA);
        r.z = (t1 - t0) / W + (vt * vt - Vb * Vb) / (2.0 * W * EA);
        r.stretched = s + (vt * t1 - Vb * t0 + Hc * Hc * (std::asinh(vt / ah) - std::asinh(Vb / ah))) /
                              (2.0 * W * EA);
    }
    r.t = t1;
    r.phi = std::atan2(Hc, vt);
    return r;
}

}  // namespace catenary_truth
