// Motion transfer functions with the linearised viscous drag of the
// slender elements: for every wave direction the potential solution, then a
// fixed-point iteration on the RMS motions, since the drag linearisation
// depends on the motions.
#pragma once

#include <array>
#include <complex>
#include <cstddef>

#include "hydro/import/slender_elements.hpp"
#include "hydro/import/slender_model.hpp"

namespace talvex {

inline constexpr float SLENDER_TOLERANCE = 1.0E-4f;  // largest relative change of an RMS motion
inline constexpr float SLENDER_RMS_ZERO = 1.0E-9f;   // RMS motions at or below count as no change
inline constexpr int SLENDER_MAX_ITERATIONS = 50;

// Mass, damping or restoring matrices per frequency, real (r, c, f), 6 x 6 x 60.
struct SlenderMatrixTable {
    std::array<float, static_cast<std::size_t>(36) * SLENDER_MAX_FRE> v{};
    float& operator()(int r, int c, int f) { return v[index(r, c, f)]; }
    float operator()(int r, int c, int f) const { return v[index(r, c, f)]; }
    // The 6 x 6 matrix of frequency f, column by column.
    const float* matrix(int f) const { return v.data() + index(1, 1, f); }
    static std::size_t index(int r, int c, int f) {
        return static_cast<std::size_t>(r - 1) + 6u * static_cast<std::size_t>(c - 1) +
               36u * static_cast<std::size_t>(f - 1);
    }
};

// Viscous damping summed over the elements, real (f, d, r, c), 60 x 12 x 6 x 6.
struct SlenderViscDamping {
    std::array<float, static_cast<std::size_t>(SLENDER_MAX_FRE) * SLENDER_MAX_DIR * 36> v{};
    float& operator()(int f, int d, int r, int c) { return v[index(f, d, r, c)]; }
    float operator()(int f, int d, int r, int c) const { return v[index(f, d, r, c)]; }
    static std::size_t index(int f, int d, int r, int c) {
        return static_cast<std::size_t>(f - 1) +
               static_cast<std::size_t>(SLENDER_MAX_FRE) *
                   (static_cast<std::size_t>(d - 1) +
                    static_cast<std::size_t>(SLENDER_MAX_DIR) * (static_cast<std::size_t>(r - 1) + 6u * (c - 1)));
    }
};

// Gauss-Jordan elimination with full pivoting: solves A X = Bm for n
// unknowns and m right-hand sides (A n x n, Bm n x m, both column by column
// with leading dimension lda).  On return Bm holds the solution and A its
// inverse; flag 1 for a regular matrix, 2 for a singular one (the contents
// are then what the elimination left).  work holds 3 lda integers.  n < 1
// gives flag 1 and changes nothing.  The two ignored arguments are kept for
// the callers' argument order.
void GAUSS_JORDAN_SOLVE(float* A, int lda, int n, float* Bm, int m, int ignored1, int ignored2, int& flag,
                        int* work);

// Solves (C - w^2 M - i w (B + Bv)) X = F + Fv; M, B, Bv, C are 6 x 6 column
// by column.  F is overwritten with F + Fv.  A singular matrix is reported
// on message_unit and X is then what the solver left; returns false then.
bool CMOT(float w, const float* M, const float* B, const float* Bv, const float* C, std::complex<float>* F,
          const std::complex<float>* Fv, int message_unit, std::complex<float>* X);

// Fills visc_force(., d, .) and visc_damp(., d, ., .) for the nfre
// frequencies of direction d (direction value beta) with the sum of the
// element loads, in the order pontoons, cylinders, columns.  ndir and
// gravity are not used.
void SLENDER_VISCOUS_LOADS(int d, int npon, int ncol, int ncyl, float zref, const PontoonTable& pontoons,
                           const ColumnTable& columns, const CylinderTable& cylinders, int ndir, int nfre,
                           const float* omega, const float* wavek, float beta, int message_unit, int trace,
                           float pi, float rho, float gravity, const SlenderRaoTable& rao_visc,
                           SlenderRaoTable& visc_force, SlenderViscDamping& visc_damp, int nspec,
                           const float* sspec, const float* wspec);

// The transfer functions of nfre frequencies (omega, wave numbers wavek)
// and ndir directions (beta, radians) with the viscous terms of the model:
// rao_pot the potential solution, rao_visc the converged (or last, after
// 50 iterations with a warning on message_unit) iterate.  fexc (f, d, k)
// is the wave excitation; mass, damp and stiff the matrices per frequency.
// At most 60 frequencies, 12 directions, 300 spectrum points (checked by the
// caller; larger values are a programming fault).  status 0, or -1 when a
// solve met a singular matrix (reported on message_unit; the computation
// still runs to its end).  At file level 5 the RMS motions of every
// iteration are listed on the report unit.
void SLENDER_RAO(int nfre, const float* omega, const float* wavek, int ndir, const float* beta, float zref,
                 float rho, const SlenderRaoTable& fexc, const SlenderMatrixTable& mass,
                 const SlenderMatrixTable& damp, const SlenderMatrixTable& stiff, int npon,
                 const PontoonTable& pontoons, int ncol, const ColumnTable& columns, int ncyl,
                 const CylinderTable& cylinders, int nspec, const float* wspec, const float* sspec,
                 SlenderRaoTable& rao_pot, SlenderRaoTable& rao_visc, int message_unit, int& status);

// What the last SLENDER_RAO did per direction.
struct SlenderRunInfo {
    std::array<int, SLENDER_MAX_DIR> iterations{};
    std::array<bool, SLENDER_MAX_DIR> converged{};
    int singular_solves = 0;
};
const SlenderRunInfo& slender_rao_last_run();

}  // namespace talvex
