// Elastic-catenary cable element: local axes, in-plane Newton iteration for
// the end forces, global end forces and tangent stiffness, band assembly.
#include "statics/cable_element.hpp"
#include "utility/math_constants.hpp"

#include <cmath>
#include <cstdio>
#include <string>

namespace talvex {

namespace {

// Appends each value after the label in a 15-wide %15.7E field preceded by a blank, for the
// diagnostic lines sent to cable_message.
std::string fmt_values(const char* label, std::initializer_list<double> values) {
    std::string s = label;
    char buf[32];
    for (double v : values) {
        std::snprintf(buf, sizeof buf, " %15.7E", v);
        s += buf;
    }
    return s;
}

// |a| with the sign of b, where b = 0 counts as positive; TAUTST uses it to take real cube roots
// of negative numbers.
double sign_of(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

}  // namespace

namespace {

// Part of the chord across the load direction.
double across_load(const double zl[3], const double c[3], double p[3]) {
    // zl must be a unit vector: zs is the chord's component along it and p the rest, so c = zs*zl
    // + p.
    const double zs = zl[0] * c[0] + zl[1] * c[1] + zl[2] * c[2];
    for (int i = 0; i < 3; ++i) p[i] = c[i] - zs * zl[i];
    return zs;
}

}  // namespace

void CABXAX(const double zl[3], const double chord[3], double xl[3]) {
    double p[3];
    across_load(zl, chord, p);
    const double xs = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    if (xs > 0.0) {
        xl[0] = p[0] / xs;
        xl[1] = p[1] / xs;
        xl[2] = p[2] / xs;
        // For a chord along the load the part across it is rounding noise that
        // need not be perpendicular to the load: project the unit vector once
        // more so that the local axes stay orthonormal.
        const double t = xl[0] * zl[0] + xl[1] * zl[1] + xl[2] * zl[2];
        for (int i = 0; i < 3; ++i) xl[i] -= t * zl[i];
        const double n = std::sqrt(xl[0] * xl[0] + xl[1] * xl[1] + xl[2] * xl[2]);
        // A norm of 0.5 or less after the second projection means the first unit vector lay mostly
        // along the load, so the fallback below is used instead.
        if (n > 0.5) {
            for (int i = 0; i < 3; ++i) xl[i] /= n;
            return;
        }
    }
    // Chord along the load: any axis normal to the load will do; take the one
    // in the global x-z plane when the load has a z component, else global z.
    xl[0] = 0.0;
    xl[1] = 0.0;
    xl[2] = 1.0;
    // Without a z component in zl, global z is already normal to it; otherwise (zl_z, 0, -zl_x)/g
    // is, since its dot product with zl is zero. Example: zl = (0, 0, -1) gives xl = (-1, 0, 0).
    if (zl[2] != 0.0) {
        const double g = std::sqrt(zl[0] * zl[0] + zl[2] * zl[2]);
        xl[0] = zl[2] / g;
        xl[1] = 0.0;
        xl[2] = -zl[0] / g;
    }
}

void CABAX3(double qx, double qy, double qz, double x1, double y1, double z1, double x2, double y2, double z2,
            double xl[3], double yl[3], double zl[3], double& w, double& xs, double& zs) {
    // w must be nonzero; CAST3D sends a zero load to bar_element before reaching here. Example: q
    // = (0, 0, -10) with ends (0,0,0) and (3,0,4) gives w = 10, zl = (0,0,1), zs = 4, xs = 3, xl =
    // (1,0,0) and yl = zl x xl = (0,1,0).
    w = std::sqrt(qx * qx + qy * qy + qz * qz);
    zl[0] = -qx / w;
    zl[1] = -qy / w;
    zl[2] = -qz / w;
    const double c[3] = {x2 - x1, y2 - y1, z2 - z1};
    double p[3];
    zs = across_load(zl, c, p);
    xs = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    CABXAX(zl, c, xl);
    yl[0] = zl[1] * xl[2] - zl[2] * xl[1];
    yl[1] = zl[2] * xl[0] - zl[0] * xl[2];
    yl[2] = zl[0] * xl[1] - zl[1] * xl[0];
}

void TAUTST(double wt, double sel, double ea, double chord, double& t) {
    using namespace cable_f;
    const double L = sel;
    const double c = chord;
    // The same cubic in 1/T that TAUTS2 describes, with one root: Cardano with signed cube roots
    // when d >= 0, otherwise the trigonometric root with angle phi/3, the largest of the three.
    // The depressed root is shifted back by -b/3 before it is inverted.
    const double e = 1.0 / ((c * wt) * (c * wt) * (c * wt));
    const double f = 24.0 * wt * (c - L) * e;
    const double g = -24.0 * wt * L * e / ea;
    const double lc = L / c;
    const double b = -3.0 * (lc * lc * lc) / ea;
    const double p = f * third - b * b * ninth;
    const double q = (b * b * twentyseventh - f * sixth) * b + g / 2.0;
    const double d = q * q + p * p * p;
    double y;
    if (d >= 0.0) {
        const double s = std::sqrt(d);
        y = sign_of(1.0, s - q) * std::pow(std::fabs(s - q), third) +
            sign_of(1.0, -(q + s)) * std::pow(std::fabs(q + s), third);
    } else {
        y = 2.0 * std::sqrt(-p) * std::cos(std::acos(-q / std::sqrt(-p * p * p)) * third);
    }
    t = 1.0 / (y - b * third);
}

void TAUTS2(double wt, double sel, double ea, double chord, double& t) {
    // Same cubic in y = 1/T, written as y^3 + b y^2 + f y + g = 0; every real
    // root is found and the largest positive tension kept.
    const double L = sel;
    const double c = chord;
    const double e = 1.0 / ((c * wt) * (c * wt) * (c * wt));
    const double f = 24.0 * wt * (c - L) * e;
    const double g = -24.0 * wt * L * e / ea;
    const double b = -3.0 * std::pow(L / c, 3) / ea;
    const double p = f / 3.0 - b * b / 9.0;
    const double q = b * b * b / 27.0 - b * f / 6.0 + g / 2.0;
    const double d = q * q + p * p * p;
    double roots[3];
    int nroot = 0;
    if (d >= 0.0) {
        const double s = std::sqrt(d);
        roots[nroot++] = std::cbrt(-q + s) + std::cbrt(-q - s);
    } else {
        const double r = std::sqrt(-p);
        const double phi = std::acos(-q / (r * r * r));
        for (int k = 0; k < 3; ++k) roots[nroot++] = 2.0 * r * std::cos((phi + 2.0 * PI_D * k) / 3.0);
    }
    t = 0.0;
    for (int k = 0; k < nroot; ++k) {
        const double y = roots[k] - b / 3.0;
        // Only roots with positive y, that is positive tension, count; when none has one, t stays
        // 0.
        if (y > 0.0 && 1.0 / y > t) t = 1.0 / y;
    }
}

namespace {

// End tensions of an element with end-1 forces (H, V): what CATEND and
// CATFLX both start from, computed once per step of the element iteration.
struct EndTensions {
    double t1, t2, v2;
};

inline EndTensions end_tensions(double H, double V, double w, double L) {
    // The load w*L over the element moves vertical force between the ends. Example: H = 3, V = 4,
    // w = 1, L = 8 gives t1 = 5, v2 = 4, t2 = 5.
    const double v2 = w * L - V;
    return {std::sqrt(H * H + V * V), std::sqrt(H * H + v2 * v2), v2};
}

inline void chord_of(const EndTensions& e, double H, double V, double w, double L, double ea, double& xc,
                     double& zc) {
    using namespace cable_f;
    const double t1 = e.t1, t2 = e.t2, V2 = e.v2;
    const double r = w * L / (t1 + t2);
    // The general form divides log(A) and t2 - t1 by w, which loses precision when the load over
    // the element is small against the end tensions.
    if (r < c1e_4) {
        // Nearly straight: mean direction of the two end tangents and the chord
        // of a shallow arc.
        const double a = -H / t2 - H / t1;
        const double cc = V2 / t2 - V / t1;
        const double n = std::sqrt(a * a + cc * cc);
        const double rr = r * a / n;
        const double chord = L * (1.0 + (t1 + t2) / (2.0 * ea)) * (1.0 - rr * rr / 6.0);
        xc = (a / n) * chord;
        zc = (cc / n) * chord;
        return;
    }
    double A;
    if (V / t1 >= c0_9 && V2 / t2 <= -c0_9) {
        // Both end tangents steeply downward: the equivalent form avoids the
        // cancellation in T1 - V.
        A = (V + t1) / (t2 - V2);
    } else {
        // t1 >= |V| always, so t1 - V is never negative, but it rounds to 0 when H is tiny against
        // a positive V; the floor keeps A finite.
        A = (V2 + t2) / std::fmax(1e-14 * t1, t1 - V);
    }
    xc = -H * (L / ea + std::log(A) / w);
    zc = ((t2 - t1) / w) * (1.0 + (t1 + t2) / (2.0 * ea));
}

inline void flexibility_of(const EndTensions& e, double w, double sel, double ea, double xs, double hf1,
                           double vf1, double vf2, double& f11, double& f12, double& f21, double& f22) {
    const double t1 = e.t1, t2 = e.t2;
    // f21 is set equal to f12, and f11 takes its span term from the target span xs rather than
    // from the computed chord.
    const double ee = (vf1 / t1 + vf2 / t2) / w;
    f11 = xs / hf1 + ee;
    f12 = hf1 * (1.0 / t2 - 1.0 / t1) / w;
    f21 = f12;
    f22 = -ee - sel / ea;
}

}  // namespace

void CATEND(double hf1, double vf1, double w, double sel, double ea, double& hf2, double& vf2, double& xc,
            double& zc) {
    // The horizontal force at end 2 is equal and opposite; the vertical one is w*sel - vf1.
    const EndTensions e = end_tensions(hf1, vf1, w, sel);
    vf2 = e.v2;
    hf2 = -hf1;
    chord_of(e, hf1, vf1, w, sel, ea, xc, zc);
}

void CATFLX(double w, double sel, double ea, double xs, double hf1, double vf1, double hf2, double vf2,
            double& f11, double& f12, double& f21, double& f22) {
    // t2 is taken from hf2 and vf2 as given, so the result matches LOCAFX's only for end-2 forces
    // as CATEND returns them.
    const EndTensions e{std::sqrt(hf1 * hf1 + vf1 * vf1), std::sqrt(hf2 * hf2 + vf2 * vf2), vf2};
    flexibility_of(e, w, sel, ea, xs, hf1, vf1, vf2, f11, f12, f21, f22);
}

void LOCAFX(double w, double sel, double ea, double& xs, double zs, double epsel, int mode, double& hf1,
            double& vf1, double& hf2, double& vf2, double k2[4], int unit, int& status) {
    using namespace cable_f;
    status = 0;
    const double L = sel;
    const double eps = std::fabs(epsel * L);
    const double stag = c1_5e_6 * L;

    // A vertical element runs with a tiny horizontal span; H and H2 are scaled
    // back to the true span at the end.
    bool vertical = false;
    double xs_saved = xs;
    // Xs = 0 would divide by zero in the catenary start, so the element is solved at a small span,
    // and H and H2 are scaled back linearly by xs_saved/(c1e_12*L) at the end.
    if (xs / L <= c1e_12) {
        vertical = true;
        xs_saved = xs;
        xs = c1e_12 * L;
    }
    const double Xs = xs;
    const double Zs = zs;
    const double c = std::sqrt(Xs * Xs + Zs * Zs);

    double H = 0.0, V = 0.0;
    double m = L;
    bool catenary_start = true;
    if (c > c0_95 * L) {
        const double cx = Xs / c;
        const double cz = Zs / c;
        const double wt = std::fabs(w * cx);
        double T = 0.0;
        TAUTST(wt, L, ea, c, T);
        // For the taut chord, T comes from TAUTST, and m = L + m0 + d estimates the stretched
        // length from the load along the chord and the tension.
        const double m0 = std::fabs(w * cz) * L * L / (2.0 * ea);
        const double wp = 0.5 * w * cx * L;
        const double B = std::sqrt(wp * wp + T * T);
        const double d = L * B / ea;
        m = L + m0 + d;
        // Straight start when the chord exceeds L + m0 and either the span across the load is a
        // sizeable part of the chord or T is large against the load w*L, or when m does not exceed
        // the chord.
        const bool straight = (c > L + m0 && (cx >= c0_1 || T / (std::fabs(w) * L) >= c0_8)) || m <= c;
        if (straight) {
            // Straight start; also taken when the catenary start would need a
            // length shorter than the chord (no real start value there).
            const double o = 0.5 * w * cz * L - T;
            // o and wp act along and across the chord; the rotation by (cx, cz) turns them into H
            // across the load and V along it.
            H = cx * o - cz * wp;
            V = cz * o + cx * wp;
            catenary_start = false;
        }
    }
    if (catenary_start) {
        // From the taut branch m > c >= |Zs|, because the straight start was not chosen, so the
        // root is real there.
        const double b = std::sqrt(m * m - Zs * Zs);
        const double lam = std::sqrt(10.0 * (std::sqrt(c1_2 / (std::fabs(Xs) / b) - c0_2) - 1.0));
        H = -Xs * (w / 2.0) / lam;
        V = (w / 2.0) * (m - Zs / std::tanh(lam));
    }

    double f11 = 0, f12 = 0, f21 = 0, f22 = 0, det = 1;
    double e_prev = 0.0;
    for (int k = 1;; ++k) {
        // CATEND and CATFLX on one set of end tensions.
        double xc, zc;
        // One evaluation gives the chord mismatch (dx, dz) and the flexibility; the Newton step
        // solves F*(dH, dV) = (dx, dz) by Cramer's rule with det.
        const EndTensions et = end_tensions(H, V, w, L);
        vf2 = et.v2;
        hf2 = -H;
        chord_of(et, H, V, w, L, ea, xc, zc);
        const double dx = Xs - xc;
        const double dz = Zs - zc;
        const double err = std::sqrt(dx * dx + dz * dz);
        flexibility_of(et, w, L, ea, Xs, H, V, vf2, f11, f12, f21, f22);
        det = f11 * f22 - f21 * f12;
        const double hn = H + (dx * f22 - dz * f12) / det;
        const double vn = V + (dz * f11 - dx * f21) / det;
        // Converged when the error is within eps, or, from the second step on, when it stopped
        // falling and is below stag; either way the last Newton update is still applied.
        const bool converged = err <= eps || (k > 1 && e_prev <= err && err <= stag);
        H = hn;
        V = vn;
        if (converged) break;
        // On failure the latest forces are returned with xs restored, but k2 and the scaling of a
        // near-vertical element are skipped.
        if (k >= kLocafxMaxIterations) {
            hf1 = H;
            vf1 = V;
            xs = xs_saved;
            status = -1;
            if (unit >= 1) {
                cable_message(unit, "** Error in routine LOCAFX **");
                cable_message(unit, "No convergence in element iteration");
                cable_message(unit, fmt_values(" Error, limit, EA  :", {err, eps, ea}));
                cable_message(unit, fmt_values(" Xs, Zs, chord     :", {Xs, Zs, c}));
                cable_message(unit, fmt_values(" L, w, max. iter.  :", {L, w, double(kLocafxMaxIterations)}));
            }
            return;
        }
        e_prev = err;
    }

    // f and det come from the last evaluation. Mode 1 stores the inverse of the flexibility, the
    // in-plane stiffness; mode 2 stores the flexibility; any other mode leaves k2 as passed.
    if (mode == 1) {
        k2[0] = f22 / det;
        k2[1] = -f12 / det;
        k2[2] = -f12 / det;
        k2[3] = f11 / det;
    } else if (mode == 2) {
        k2[0] = f11;
        k2[1] = f12;
        k2[2] = f12;
        k2[3] = f22;
    }
    if (vertical) {
        // An element with xs_saved = 0 gets scale 0, so H and hf2 return as 0.
        const double scale = xs_saved / (c1e_12 * L);
        H *= scale;
        hf2 *= scale;
        xs = xs_saved;
    }
    hf1 = H;
    vf1 = V;
}

namespace {

// Element without distributed load: an elastic bar along its chord that
// carries tension only.
void bar_element(const double c[3], double clen, int istiff, double sel, double ea, double kel[36],
                 double f1[3], double f2[3]) {
    const double e[3] = {c[0] / clen, c[1] / clen, c[2] / clen};
    // Tension only: a chord not longer than sel gives T = 0 and ka = 0, so the element adds no
    // stiffness. Example: sel = 10, clen = 10.1, ea = 1000 gives T = 10 and ka = 100.
    const double T = std::fmax(ea * (clen - sel) / sel, 0.0);
    for (int i = 0; i < 3; ++i) {
        f1[i] = -T * e[i];
        f2[i] = T * e[i];
    }
    if (istiff == 0) return;
    const double ka = clen > sel ? ea / sel : 0.0;
    const double kg = T / clen;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // kel, stored by columns as i + 6*j, gets ka*e*e^T + kg*(I - e*e^T) in both diagonal
            // 3x3 blocks and its negative in the two coupling blocks.
            const double k = -(ka * e[i] * e[j] + kg * ((i == j ? 1.0 : 0.0) - e[i] * e[j]));
            kel[i + 6 * j] = -k;
            kel[(i + 3) + 6 * (j + 3)] = -k;
            kel[i + 6 * (j + 3)] = k;
            kel[(i + 3) + 6 * j] = k;
        }
    }
}

}  // namespace

void CAST3D(double qx, double qy, double qz, double x1, double y1, double z1, double x2, double y2, double z2,
            int istiff, double sel, double ea, double epsel, double kel[36], double& f1x, double& f1y,
            double& f1z, double& f2x, double& f2y, double& f2z, int unit, int& status) {
    status = 0;
    const double c[3] = {x2 - x1, y2 - y1, z2 - z1};
    const double clen = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    if (!(clen > 0.0) || !(sel > 0.0) || !(ea > 0.0)) {
        // A zero chord, length or axial stiffness leaves the element undefined.
        status = -1;
        if (unit >= 1) {
            cable_message(unit, "** Error in routine CAST3D **");
            cable_message(unit, fmt_values(" Zero or invalid chord, length or EA:", {clen, sel, ea}));
        }
        return;
    }
    double f1[3], f2[3];
    // A zero load makes the element a straight bar; any other load goes through the catenary
    // solution in local axes.
    if (qx == 0.0 && qy == 0.0 && qz == 0.0) {
        bar_element(c, clen, istiff, sel, ea, kel, f1, f2);
    } else {
        double xl[3], yl[3], zl[3], w, xs, zs;
        CABAX3(qx, qy, qz, x1, y1, z1, x2, y2, z2, xl, yl, zl, w, xs, zs);
        double H, V, H2, V2, k2[4] = {0, 0, 0, 0};
        int st = 0;
        // istiff doubles as LOCAFX's mode and so selects what k2 holds.
        LOCAFX(w, sel, ea, xs, zs, epsel, istiff, H, V, H2, V2, k2, unit, st);
        if (st != 0) {
            status = -1;
            if (unit >= 1) cable_message(unit, "** Error in routine CAST3D **");
            return;
        }
        // The in-plane forces act along xl and zl only; nothing acts along yl.
        for (int i = 0; i < 3; ++i) {
            f1[i] = H * xl[i] + V * zl[i];
            f2[i] = H2 * xl[i] + V2 * zl[i];
        }
        if (istiff != 0) {
            // kt is the stiffness along yl, across the load plane. Example: H2 = 3, V2 = 4, xs =
            // 3, zs = 4 gives kt = -(9 + 16)/25 = -1. k2[2] serves both off-diagonal terms.
            const double kt = -(std::fabs(H2 * xs) + std::fabs(V2 * zs)) / (xs * xs + zs * zs);
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) {
                    const double k = k2[0] * xl[i] * xl[j] + k2[2] * (xl[i] * zl[j] + zl[i] * xl[j]) +
                                     k2[3] * zl[i] * zl[j] + kt * yl[i] * yl[j];
                    kel[i + 6 * j] = -k;
                    kel[(i + 3) + 6 * (j + 3)] = -k;
                    kel[i + 6 * (j + 3)] = k;
                    kel[(i + 3) + 6 * j] = k;
                }
            }
        }
    }
    f1x = f1[0];
    f1y = f1[1];
    f1z = f1[2];
    f2x = f2[0];
    f2y = f2[1];
    f2z = f2[2];
}

void CABSK3(int istiff, int iasm, int istore, int nel, const float* eleng, const int* icrsmt, const float* ea,
            int neq, const float* elload, const int* conn, const double* coord, float epsel, const int* idnum,
            double* sysmat, double* resid, double* elfor, int unit, int& status) {
    status = 0;
    double kel[36];
    double fel[6];
    int lm[6];
    for (int e = 1; e <= nel; ++e) {
        const double sel = eleng[e - 1];
        const int type = icrsmt[e - 1];
        // Cross-section numbers in icrsmt index ea from 1, and node numbers in conn index coord
        // from 1 with three values per node.
        const double eav = ea[type - 1];
        const double qx = elload[3 * (e - 1)];
        const double qy = elload[3 * (e - 1) + 1];
        const double qz = elload[3 * (e - 1) + 2];
        const int nodes[2] = {conn[2 * (e - 1)], conn[2 * (e - 1) + 1]};
        const double* p1 = coord + 3 * (nodes[0] - 1);
        const double* p2 = coord + 3 * (nodes[1] - 1);
        int st = 0;
        CAST3D(qx, qy, qz, p1[0], p1[1], p1[2], p2[0], p2[1], p2[2], istiff, sel, eav, epsel, kel, fel[0],
               fel[1], fel[2], fel[3], fel[4], fel[5], unit, st);
        if (st != 0) {
            status = -1;
            if (unit >= 1) {
                char buf[160];
                cable_message(unit, "** Error in routine CABSK3 **");
                std::snprintf(buf, sizeof buf, " Element %6d  cross-section %4d  nodes %6d %6d", e, type,
                              nodes[0], nodes[1]);
                cable_message(unit, buf);
                cable_message(unit, fmt_values(" Loads QX, QY, QZ   :", {qx, qy, qz}));
                cable_message(unit, fmt_values(" End 1 coordinates  :", {p1[0], p1[1], p1[2]}));
                cable_message(unit, fmt_values(" End 2 coordinates  :", {p2[0], p2[1], p2[2]}));
                cable_message(unit, fmt_values(" SEL, EA            :", {sel, eav}));
            }
            // Stops at the first failing element; the elements before it are already stored and
            // assembled.
            return;
        }
        if (istore == 1) {
            for (int i = 0; i < 6; ++i) elfor[6 * (e - 1) + i] = fel[i];
        }
        if (iasm == 1) {
            // The forces are negated before they go into resid; elfor above holds them as CAST3D
            // returned them.
            VSCALE(fel, 6, -1.0);
            ELEQNO(idnum, nodes, 2, 6, lm);
            // istiff 1 adds stiffness and forces, other values the forces only; without iasm 1
            // only the stiffness is added, and only for istiff 1.
            if (istiff == 1) {
                BNDASM(lm, 6, neq, kel, sysmat, fel, resid);
            } else {
                VECASM(lm, 6, fel, resid);
            }
        } else if (istiff == 1) {
            ELEQNO(idnum, nodes, 2, 6, lm);
            BNDASK(lm, 6, neq, kel, sysmat);
        }
    }
}

void ELEQNO(const int* idnum, const int* nodes, int nnpe, int ndpe, int* lm) {
    // idnum holds per_node equation numbers per node. Example: nnpe = 2, ndpe = 6 gives per_node =
    // 3, and node 5 reads idnum[12] to idnum[14].
    const int per_node = nnpe > 0 ? ndpe / nnpe : 0;
    int k = 0;
    for (int n = 0; n < nnpe; ++n) {
        for (int d = 0; d < per_node; ++d) lm[k++] = idnum[per_node * (nodes[n] - 1) + d];
    }
}

void BNDASM(const int* lm, int n, int neq, const double* kel, double* sysmat, const double* fel,
            double* resid) {
    VECASM(lm, n, fel, resid);
    BNDASK(lm, n, neq, kel, sysmat);
}

void BNDASK(const int* lm, int n, int neq, const double* kel, double* sysmat) {
    for (int i = 0; i < n; ++i) {
        const int I = lm[i];
        if (I <= 0) continue;
        for (int j = 0; j < n; ++j) {
            const int J = lm[j];
            if (J < I) continue;
            sysmat[(I - 1) + static_cast<long>(neq) * (J - I)] += kel[i + n * j];
        }
    }
}

void VECASM(const int* lm, int n, const double* fel, double* resid) {
    for (int i = 0; i < n; ++i) {
        // An equation number of 0 or below takes no force.
        if (lm[i] > 0) resid[lm[i] - 1] += fel[i];
    }
}

void VSCALE(double* x, int n, double a) {
    for (int i = 0; i < n; ++i) x[i] *= a;
}

void VCOPYD(const double* x, double* y, int n) {
    for (int i = 0; i < n; ++i) y[i] = x[i];
}

}  // namespace talvex
