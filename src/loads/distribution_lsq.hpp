// Least-squares distribution of a horizontal force (surge, sway, yaw moment
// in vessel axes) over thruster force components and mooring-line tensions,
// and the small dense-matrix routines it is built from.
//
// The distribution is linear: a gain matrix G (count x 3) is built once from
// the geometry, the weights and the capacities and kept by the caller with
// its built flag; every later request costs one product G * residual.
// Matrices are stored column by column with the leading dimension passed.
// All arithmetic is single precision.
#pragma once

namespace talvex {

// C (N x N) = A (N x M) * diag(D) * A^T; the lower triangle is summed and
// mirrored.
void MULTADAT(const float* A, const float* D, float* C, int N, int M, int LDA, int LDC);
// AINV = inverse of the 3 x 3 matrix A (leading dimension 3) by cofactors
// over the determinant.  status -1 (AINV untouched) when the determinant is
// zero or so small against the product of the row lengths
// (|det| <= 1e-6 * |r1| |r2| |r3|) that the inverse would be meaningless.
void INV3X3(const float* A, float* AINV, int& status);
// AT(i, j) = A(j, i), i up to NCOLA, j up to NROWA.
void MTRSP(const float* A, float* AT, int NROWA, int NCOLA, int LDA, int LDAT);
// C (N x M) = A (N x K) * B (K x M).
void MULT(const float* A, const float* B, float* C, int N, int K, int M, int LDA, int LDB, int LDC);
// C (N x M) = diag(D) * A.
void MULTD(const float* D, const float* A, float* C, int N, int M, int LDA, int LDC);

// Distributes the required force over the thruster components (two per
// thruster, first) and the line tensions (one per line, after them).
//   Line arrays have L entries (L may be 0: the pointers are then unused),
//   thruster arrays T entries.
//   line_dir     line directions relative to the vessel (rad)
//   line_x/y     fairlead positions (m, vessel axes)
//   line_wfac    weight factors; line_level starting levels; line_cap
//                capacities (horizontal tension, N); line_intact 1 or 0
//   thr_cap      thruster capacities (N); thr_type 1 azimuth, other fixed
//   thr_x/y      thruster positions; thr_factor weight or availability
//   force        required (surge N, sway N, yaw N m); mask 1 controlled
//   line_tens    out: line tensions (every line)
//   thr_force    out: forces of thrusters with factor > 0
//   thr_dir      in (fixed thrusters) / out (azimuth thrusters with factor > 0)
//   built        1 when G (and A) are built for this configuration; set to
//                1 only after a successful build
//   ld           leading dimension of G, AT and ATBI (>= L + 2 T)
//   G            gain matrix (ld x 3), kept by the caller with built
//   A            component matrix (3 x count), kept with G
//   AT, D, X0, Y, ATBI  work (ld x 3, count, count, count, ld x 3)
//   status       0, or -1 after a report on unit (nothing written then)
void OPTFOR(float PI, int unit, int L, const float* line_dir, const float* line_x,
            const float* line_y, const float* line_wfac, const float* line_level,
            const float* line_cap, const int* line_intact, const float* thr_cap, int T,
            const int* thr_type, const float* thr_x, const float* thr_y, const float* thr_factor,
            const float* force, const int* mask, float* line_tens, float* thr_force, float* thr_dir,
            int& built, int ld, float* G, float* A, float* AT, float* D, float* X0, float* Y,
            float* ATBI, int& status);

}  // namespace talvex
