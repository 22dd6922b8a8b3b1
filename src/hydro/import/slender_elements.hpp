// Linearised viscous wave excitation and damping of one slender element
// (pontoon, column or cylinder) for one wave direction, and the RMS value
// of a transfer function over a wave spectrum.
//
// Axes as in the slender-element model: x, y horizontal, z upwards from the
// still-water level; degrees of freedom surge, sway, heave, roll, pitch,
// yaw with rotations about (0, 0, zref); complex amplitudes per unit wave
// amplitude with the time factor exp(-i w t).
#pragma once

#include <array>
#include <complex>
#include <cstddef>

namespace talvex {

// Sizes of the fixed tables of the viscous precalculation.
inline constexpr int SLENDER_MAX_FRE = 60;
inline constexpr int SLENDER_MAX_DIR = 12;
inline constexpr int SLENDER_MAX_SPEC = 300;
inline constexpr int SLENDER_SEGMENTS = 10;

// Transfer functions, complex (frequency f, direction d, motion k), 60 x 12 x 6, 1-based.
struct SlenderRaoTable {
    std::array<std::complex<float>, static_cast<std::size_t>(SLENDER_MAX_FRE) * SLENDER_MAX_DIR * 6> v{};
    std::complex<float>& operator()(int f, int d, int k) { return v[index(f, d, k)]; }
    const std::complex<float>& operator()(int f, int d, int k) const { return v[index(f, d, k)]; }
    static std::size_t index(int f, int d, int k) {
        return static_cast<std::size_t>(f - 1) +
               static_cast<std::size_t>(SLENDER_MAX_FRE) *
                   (static_cast<std::size_t>(d - 1) + static_cast<std::size_t>(SLENDER_MAX_DIR) * (k - 1));
    }
};

// Element excitation, complex (f, k), 60 x 6.
struct ElementForce {
    std::array<std::complex<float>, static_cast<std::size_t>(SLENDER_MAX_FRE) * 6> v{};
    std::complex<float>& operator()(int f, int k) { return v[index(f, k)]; }
    const std::complex<float>& operator()(int f, int k) const { return v[index(f, k)]; }
    static std::size_t index(int f, int k) {
        return static_cast<std::size_t>(f - 1) + static_cast<std::size_t>(SLENDER_MAX_FRE) * (k - 1);
    }
};

// Element damping, real (f, row r, column c), 60 x 6 x 6; column c is the
// generalised force for a unit velocity in degree of freedom c.
struct ElementDamping {
    std::array<float, static_cast<std::size_t>(SLENDER_MAX_FRE) * 36> v{};
    float& operator()(int f, int r, int c) { return v[index(f, r, c)]; }
    float operator()(int f, int r, int c) const { return v[index(f, r, c)]; }
    static std::size_t index(int f, int r, int c) {
        return static_cast<std::size_t>(f - 1) +
               static_cast<std::size_t>(SLENDER_MAX_FRE) * (static_cast<std::size_t>(r - 1) + 6u * (c - 1));
    }
};

// Interpolates the table y(x) of n points (x strictly increasing) at the m
// values xnew (strictly increasing when m is not 1) into ynew: linear
// inside, linear extrapolation through the two end points outside.  n < 2
// or a table that does not increase is reported on unit 6 and gives no
// results; returns false then.
bool LININ(int n, const float* x, const float* y, int m, const float* xnew, float* ynew);

// The RMS value over the spectrum (nspec points wspec, densities sspec) of
// a transfer function whose n moduli are given at the frequencies omega:
// the moduli interpolated onto wspec, squared, times sspec, integrated by
// the trapezoidal rule, square root.  0 when nspec < 2 and after an
// interpolation error.  n is at most 60 and nspec at most 300.
void RESPONSE_RMS(int n, const float* modulus, const float* omega, int nspec, const float* sspec,
                  const float* wspec, float& sigma);

// Pontoon between (x1, y1, z1) and (x2, y2, z2): drag factors fh1 fh2 for
// the horizontal components of the flow, fv1 fv2 for the vertical one.
// elem_force and elem_damp are zeroed for f = 1..nfre and receive the
// element's loads.  gravity is not used.  An element of zero length
// contributes nothing.
void SLPOND(float x1, float y1, float z1, float x2, float y2, float z2, float zref, float fv2, float fh2,
            float fh1, float fv1, float beta, const float* omega, float pi, float gravity, float rho, int trace,
            int message_unit, int d, int nfre, const float* wavek, int nseg, const SlenderRaoTable& rao_visc,
            int nspec, const float* sspec, const float* wspec, ElementForce& elem_force,
            ElementDamping& elem_damp);

// Column or cylinder between the two ends with the drag factors d_drag and
// cd: only the part below the still-water level counts (the ends are
// reordered and clipped in place, lower end first).  Otherwise as SLPOND.
void SLCYLD(float& x1, float& y1, float& z1, float& x2, float& y2, float& z2, float zref, float d_drag, float cd,
            float beta, const float* omega, int nfre, float pi, float gravity, float rho, int trace,
            int message_unit, int d, const float* wavek, int nseg, const SlenderRaoTable& rao_visc, int nspec,
            const float* sspec, const float* wspec, ElementForce& elem_force, ElementDamping& elem_damp);

}  // namespace talvex
