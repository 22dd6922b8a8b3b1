/*
 * Computes the linearised viscous drag of one slender element for one wave direction.
 * element_loads cuts the axis into segments. At each segment midpoint it finds the undisturbed
 * wave velocity and the body velocity from the given transfer functions. RESPONSE_RMS, which
 * interpolates with LININ, reduces the modulus of their relative normal part to an RMS value. That
 * value gives each segment a drag coefficient, which scales the wave velocity into complex
 * excitation and the unit body motions into a damping matrix that is the same at every frequency.
 * SLPOND and SLCYLD check the sizes, clear the element tables and only then call element_loads, so
 * each call leaves just its own element's loads.
 */
#include "hydro/import/slender_elements.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

namespace talvex {
namespace {

// LININ always reports on this fixed unit, whatever message unit the caller uses elsewhere.
constexpr int LININ_UNIT = 6;

// Reports only the first failing pair with its difference: x = {1, 3, 3} fails at i = 1 and prints
// the indices 2 and 3 with the difference 0.
void not_increasing(const float* x, int i) {
    // i is 0-based here; the message counts from 1.
    fio::write_line(LININ_UNIT, "          *** ERROR IN LININ *** ");
    fio::write_line(LININ_UNIT, "ARGUMENTS NOT IN INCREASING ORDER" + fio::edit_I(i + 1, 3) + fio::edit_I(i + 2, 3) +
                                    fio::edit_F(x[i], 6, 3) + fio::edit_F(x[i + 1], 6, 3) +
                                    fio::edit_F(x[i + 1] - x[i], 6, 3));
}

bool increasing(int n, const float* x) {
    for (int i = 0; i + 1 < n; ++i) {
        // The test is written as !(> 0), so equal neighbours and NaN both count as not increasing.
        if (!(x[i + 1] - x[i] > 0.0f)) {
            not_increasing(x, i);
            return false;
        }
    }
    return true;
}

// Exceeding a limit throws instead of reporting, because the per-frequency and per-spectrum arrays
// have these fixed sizes.
void check_table_size(int n, int limit, const char* what) {
    if (n > limit) throw std::invalid_argument(std::string("slender elements: too many ") + what);
}

void trace_line(int trace, int unit, bool enter, const char* name) {
    // Trace levels below 10 print nothing. An entry line is preceded by two blank lines, and both
    // kinds are indented by 100 spaces.
    if (trace < 10) return;
    if (enter) {
        fio::write_line(unit, "");
        fio::write_line(unit, "");
    }
    fio::write_line(unit, std::string(100, ' ') + (enter ? "ENTER " : "LEAVE ") + name);
}

// Only frequencies 1..nfre are zeroed; entries above nfre keep their values.
void clear_loads(int nfre, ElementForce& force, ElementDamping& damp) {
    for (int k = 1; k <= 6; ++k)
        for (int f = 1; f <= nfre; ++f) force(f, k) = {0.0f, 0.0f};
    for (int c = 1; c <= 6; ++c)
        for (int r = 1; r <= 6; ++r)
            for (int f = 1; f <= nfre; ++f) damp(f, r, c) = 0.0f;
}

struct Vec3 {
    float x, y, z;
};

Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The part of a perpendicular to the unit axis e: e x (a x e).
Vec3 normal_part(const Vec3& e, const Vec3& a) { return cross(e, cross(a, e)); }

// The common scheme of pontoons and cylinders: 10 (nseg) segments along the
// axis from P1 to P2, drag factor p_xy for the x and y components of the
// flow and p_z for the z component.
void element_loads(const Vec3& p1, const Vec3& p2, float zref, float p_xy, float p_z, float beta,
                   const float* omega, float pi, float rho, int d, int nfre, const float* wavek, int nseg,
                   const SlenderRaoTable& rao, int nspec, const float* sspec, const float* wspec,
                   ElementForce& force, ElementDamping& damp) {
    const Vec3 axis{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
    const float L = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    // A zero or NaN length, no segments or no frequencies return at once, leaving the tables as
    // the callers cleared them.
    if (!(L > 0.0f) || nseg < 1 || nfre < 1) return;
    const Vec3 e{axis.x / L, axis.y / L, axis.z / L};
    // Midpoint rule along the axis: with L = 20 and nseg = 10, ds = 2 and the segments are centred
    // at s = 1, 3, ..., 19.
    const float ds = L / static_cast<float>(nseg);
    const float cb = std::cos(beta);
    const float sb = std::sin(beta);
    // Per-segment factor of the equivalent linear drag; the drag factor and the RMS relative
    // velocity multiply it below.
    const float linearisation = rho * ds * std::sqrt(2.0f / pi);

    // Per frequency: the normal wave velocity (real and imaginary parts of
    // x, y, z) and the moduli of the relative normal velocity.
    std::array<float, SLENDER_MAX_FRE> unr[3], uni[3], modulus[3];

    for (int j = 1; j <= nseg; ++j) {
        const float s = (static_cast<float>(j - 1) + 0.5f) * ds;
        const float x = p1.x + s * e.x;
        const float y = p1.y + s * e.y;
        const float z = p1.z + s * e.z;
        // The moment arms use heights relative to zref, while the wave decay below uses the
        // absolute z.
        const float zr = z - zref;

        for (int f = 0; f < nfre; ++f) {
            const float w = omega[f];
            const float k = wavek[f];
            // Deep-water velocity amplitude w e^(kz) per unit wave amplitude; theta is the wave
            // phase at the midpoint for heading beta.
            const float A = w * std::exp(k * z);
            const float theta = k * (x * cb + y * sb);
            const float ct = std::cos(theta);
            const float st = std::sin(theta);
            const Vec3 ur{-A * cb * st, -A * sb * st, A * ct};
            const Vec3 ui{A * cb * ct, A * sb * ct, A * st};
            // Only flow normal to the axis drags: normal_part removes the axial part (u·e) e.
            const Vec3 nr = normal_part(e, ur);
            const Vec3 ni = normal_part(e, ui);

            const std::complex<float> X1 = rao(f + 1, d, 1), X2 = rao(f + 1, d, 2), X3 = rao(f + 1, d, 3);
            const std::complex<float> X4 = rao(f + 1, d, 4), X5 = rao(f + 1, d, 5), X6 = rao(f + 1, d, 6);
            // Displacement of the midpoint: the translation plus the rotation (X4, X5, X6) crossed
            // with the arm (x, y, zr).
            const std::complex<float> xi_x = X1 + X5 * zr - X6 * y;
            const std::complex<float> xi_y = X2 - X4 * zr + X6 * x;
            const std::complex<float> xi_z = X3 + X4 * y - X5 * x;
            // V = -i w xi.
            const Vec3 vr{w * xi_x.imag(), w * xi_y.imag(), w * xi_z.imag()};
            const Vec3 vi{-w * xi_x.real(), -w * xi_y.real(), -w * xi_z.real()};
            const Vec3 vnr = normal_part(e, vr);
            const Vec3 vni = normal_part(e, vi);

            unr[0][f] = nr.x;
            unr[1][f] = nr.y;
            unr[2][f] = nr.z;
            uni[0][f] = ni.x;
            uni[1][f] = ni.y;
            uni[2][f] = ni.z;
            // Each component's modulus is taken separately, so x, y and z get their own RMS and
            // their own coefficient.
            modulus[0][f] = std::hypot(nr.x - vnr.x, ni.x - vni.x);
            modulus[1][f] = std::hypot(nr.y - vnr.y, ni.y - vni.y);
            modulus[2][f] = std::hypot(nr.z - vnr.z, ni.z - vni.z);
        }

        float sigma[3];
        // Because sigma comes from the relative velocity, the linearisation depends on the
        // transfer functions passed in.
        for (int c = 0; c < 3; ++c) RESPONSE_RMS(nfre, modulus[c].data(), omega, nspec, sspec, wspec, sigma[c]);
        // x and y share p_xy and z uses p_z; for a cylinder both are the same product.
        const float B[3] = {p_xy * sigma[0] * linearisation, p_xy * sigma[1] * linearisation,
                            p_z * sigma[2] * linearisation};

        // Excitation and its moments about (0, 0, zref).
        for (int f = 0; f < nfre; ++f) {
            // The excitation uses the wave velocity alone; the body's own velocity enters through
            // the damping below.
            const std::complex<float> Fx(B[0] * unr[0][f], B[0] * uni[0][f]);
            const std::complex<float> Fy(B[1] * unr[1][f], B[1] * uni[1][f]);
            const std::complex<float> Fz(B[2] * unr[2][f], B[2] * uni[2][f]);
            force(f + 1, 1) += Fx;
            force(f + 1, 2) += Fy;
            force(f + 1, 3) += Fz;
            // Moments are r x F with r = (x, y, zr), the arm about (0, 0, zref).
            force(f + 1, 4) += y * Fz - zr * Fy;
            force(f + 1, 5) += zr * Fx - x * Fz;
            force(f + 1, 6) += x * Fy - y * Fx;
        }

        // Damping: column c from the unit motion in degree of freedom c,
        // the same at every frequency.
        const Vec3 r{x, y, zr};
        // For degree c the unit velocity at the midpoint is t + rot x r. Its normal part times B
        // is the force of column c, and r x force is the moment.
        for (int c = 1; c <= 6; ++c) {
            const Vec3 t{c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f, c == 3 ? 1.0f : 0.0f};
            const Vec3 rot{c == 4 ? 1.0f : 0.0f, c == 5 ? 1.0f : 0.0f, c == 6 ? 1.0f : 0.0f};
            const Vec3 turn = cross(rot, r);
            const Vec3 g{t.x + turn.x, t.y + turn.y, t.z + turn.z};
            const Vec3 gn = normal_part(e, g);
            const Vec3 fq{B[0] * gn.x, B[1] * gn.y, B[2] * gn.z};
            const Vec3 m = cross(r, fq);
            const float col[6] = {fq.x, fq.y, fq.z, m.x, m.y, m.z};
            for (int row = 1; row <= 6; ++row) {
                // Frequency is the fastest index of ElementDamping, so the nfre entries of (row,
                // c) lie next to each other.
                float* dst = &damp(1, row, c);
                const float v = col[row - 1];
                for (int f = 0; f < nfre; ++f) dst[f] += v;
            }
        }
    }
}

// element_loads does not check sizes itself, so both public entries call this first to keep nfre
// within the SLENDER_MAX_FRE arrays.
void check_arguments(int nfre, int nspec, int d) {
    check_table_size(nfre, SLENDER_MAX_FRE, "frequencies");
    check_table_size(nspec, SLENDER_MAX_SPEC, "spectrum points");
    if (d < 1 || d > SLENDER_MAX_DIR) throw std::invalid_argument("slender elements: direction index");
}

}  // namespace

bool LININ(int n, const float* x, const float* y, int m, const float* xnew, float* ynew) {
    if (n < 2) {
        // With fewer than two points there is no interval; the count is printed as N1.
        fio::write_line(LININ_UNIT, "          *** ERROR IN LININ *** N1=" + fio::edit_I(n, 4));
        return false;
    }
    if (!increasing(n, x)) return false;
    // A single new value needs no order. For m of 0 or less the check passes and the function
    // returns with ynew untouched.
    if (m != 1 && !increasing(m, xnew)) return false;
    if (m < 1) return true;

    // p only moves forward, which works because xnew increases. With x = {0, 1, 2}, y = {0, 10,
    // 40} and v = 1.5, p stops at 2, giving 10 + 0.5 * 30 = 25.
    int p = 1;  // 0-based index of the upper point of the present interval
    for (int k = 0; k < m; ++k) {
        const float v = xnew[k];
        if (v < x[0]) {
            ynew[k] = y[0] - (y[1] - y[0]) * (x[0] - v) / (x[1] - x[0]);
        } else if (v > x[n - 1]) {
            // This equals extending the last interval: y[n-1] plus (v - x[n-1]) times its slope.
            ynew[k] = y[n - 1] - (x[n - 1] - v) / (x[n - 2] - x[n - 1]) * (y[n - 2] - y[n - 1]);
        } else {
            while (p < n - 1 && !(x[p] > v)) ++p;
            ynew[k] = y[p - 1] + (v - x[p - 1]) / (x[p] - x[p - 1]) * (y[p] - y[p - 1]);
        }
    }
    return true;
}

void RESPONSE_RMS(int n, const float* modulus, const float* omega, int nspec, const float* sspec,
                  const float* wspec, float& sigma) {
    check_table_size(nspec, SLENDER_MAX_SPEC, "spectrum points");
    sigma = 0.0f;
    if (nspec < 2) return;
    // The static buffer makes RESPONSE_RMS non-re-entrant; the nspec check above keeps it within
    // its size.
    static std::array<float, SLENDER_MAX_SPEC> Y;
    // LININ has already reported the error, and sigma stays 0.
    if (!LININ(n, omega, modulus, nspec, wspec, Y.data())) return;
    float sum = 0.0f;
    // Trapezoidal rule of Y² S: with wspec {0, 1}, Y {1, 2} and S {1, 1} the sum is 0.5 * (4 + 1)
    // * 1 = 2.5, so sigma is about 1.58.
    for (int j = 0; j + 1 < nspec; ++j)
        sum += 0.5f * (Y[j + 1] * Y[j + 1] * sspec[j + 1] + Y[j] * Y[j] * sspec[j]) * (wspec[j + 1] - wspec[j]);
    // A spectrum with negative densities could make the sum negative.
    sigma = sum > 0.0f ? std::sqrt(sum) : 0.0f;
}

void SLPOND(float x1, float y1, float z1, float x2, float y2, float z2, float zref, float fv2, float fh2,
            float fh1, float fv1, float beta, const float* omega, float pi, float /*gravity*/, float rho,
            int trace, int message_unit, int d, int nfre, const float* wavek, int nseg,
            const SlenderRaoTable& rao_visc, int nspec, const float* sspec, const float* wspec,
            ElementForce& elem_force, ElementDamping& elem_damp) {
    check_arguments(nfre, nspec, d);
    trace_line(trace, message_unit, true, "SLPOND");
    clear_loads(nfre, elem_force, elem_damp);
    // Each end keeps its own z. The factors pair as fh1 * fh2 for x and y and fv1 * fv2 for z.
    element_loads({x1, y1, z1}, {x2, y2, z2}, zref, fh1 * fh2, fv1 * fv2, beta, omega, pi, rho, d, nfre, wavek,
                  nseg, rao_visc, nspec, sspec, wspec, elem_force, elem_damp);
    trace_line(trace, message_unit, false, "SLPOND");
}

void SLCYLD(float& x1, float& y1, float& z1, float& x2, float& y2, float& z2, float zref, float d_drag, float cd,
            float beta, const float* omega, int nfre, float pi, float /*gravity*/, float rho, int trace,
            int message_unit, int d, const float* wavek, int nseg, const SlenderRaoTable& rao_visc, int nspec,
            const float* sspec, const float* wspec, ElementForce& elem_force, ElementDamping& elem_damp) {
    check_arguments(nfre, nspec, d);
    trace_line(trace, message_unit, true, "SLCYLD");
    clear_loads(nfre, elem_force, elem_damp);
    // An element with both ends at or above the still-water level gets no loads beyond the cleared
    // tables.
    if (!(z1 >= 0.0f && z2 >= 0.0f)) {
        // After the swap z1 <= z2, and z1 is below zero.
        if (z2 < z1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            std::swap(z1, z2);
        }
        if (z2 > 0.0f) {
            // Upper end moved along the axis down to the still-water level.
            const float t = z2 / (z1 - z2);
            x2 = x2 - (x1 - x2) * t;
            y2 = y2 - (y1 - y2) * t;
            z2 = 0.0f;
        }
        const float p = d_drag * cd;
        element_loads({x1, y1, z1}, {x2, y2, z2}, zref, p, p, beta, omega, pi, rho, d, nfre, wavek, nseg,
                      rao_visc, nspec, sspec, wspec, elem_force, elem_damp);
    }
    trace_line(trace, message_unit, false, "SLCYLD");
}

}  // namespace talvex
