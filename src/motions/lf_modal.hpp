// The linear low-frequency (LF) model of the vessel, M x'' + B x' + K x = F,
// in state form y = (x, x') with 2N components: its modal representation,
// the covariances of the response to force spectra, and the transformation
// of the model and of its force spectra to a point and rotated axes.
//
// Matrices are column by column (HydroArray, 1-based), single precision;
// force spectra are S(frequency, N, N) over rising frequencies in rad/s,
// one-sided, and integrated over the tabulated band only.
#pragma once

#include <complex>
#include <span>

#include "numerics/hydro_array.hpp"

namespace talvex {

using LfMatrix = HydroArray<float>;                 // (N, N)
using LfComplex = HydroArray<std::complex<float>>;  // vectors and matrices of the modes

// Eigen-solution of the state matrix A = [[0, I], [-M^-1 K, -M^-1 B]] and
// the modal force matrix MODFRC = Psi^-1 P, P = [0; M^-1].  EIGVAL (2N) and
// EIGVEC (2N, 2N) hold the modes in the order LAPACK returns them: a real
// eigenvalue in one column, a complex pair in two adjacent columns with the
// positive imaginary part first; the velocity half of every column is the
// eigenvalue times its displacement half.  N is the order of M; B and K must
// have the same.  On failure (reported under MODALREP) ISTAT is -1; on
// success it is left as it was.  unit is not used: the reports go to the
// error unit.
void MODALREP(int unit, const LfMatrix& M, const LfMatrix& B, const LfMatrix& K, LfComplex& EIGVAL,
              LfComplex& EIGVEC, LfComplex& MODFRC, int& ISTAT);

// Covariance CQ (Mm, Mm) of the modal coordinates q_j' = lambda_j q_j +
// Gamma_j F for the force spectra SFORCE (nf, NF, NF) at FREQ, the spectra
// taken linear between the table frequencies and every interval integrated
// in closed form.  Mm and NF are the extents of MODFRC.  CQ is Hermitian;
// with fewer than two frequencies it is zero.
void MODAL_COVARIANCE(const LfComplex& EIGVAL, const LfComplex& MODFRC, const HydroArray<float>& SFORCE,
                      std::span<const float> FREQ, LfComplex& CQ);

// Z = X Y X^H for X (NROW, NCOL), Y (NCOL, NCOL) and Z (NROW, NROW), all
// column by column with those leading dimensions: computed on the lower
// triangle, mirrored as conjugates, the diagonal made real.  NROW < 1 leaves
// Z alone; NCOL < 1 gives Z = 0.
void HERMITIAN_CONGRUENCE(const std::complex<float>* X, const std::complex<float>* Y, std::complex<float>* Z,
                          int NROW, int NCOL);

// The smallest damping ratio a mode is integrated with: a mode damped less
// (or not at all) is given this ratio, so that its response stays finite.
inline constexpr float LF_DAMPING_FLOOR = 1.0e-4f;

// Covariances Cxx and Cvv (N, N) of the LF displacements and velocities for
// the force spectra SFORCE (nf, N, N) at FREQ; EIGVAL, EIGVEC and MODFRC
// receive the modal representation (as it came, before the damping floor).  Clears the error flag first; ISTAT 0,
// or -1 after a report (Cxx and Cvv then untouched).
void COVCAL(const LfMatrix& M, const LfMatrix& B, const LfMatrix& K, std::span<const float> FREQ,
            const HydroArray<float>& SFORCE, LfMatrix& Cxx, LfMatrix& Cvv, LfComplex& EIGVAL, LfComplex& EIGVEC,
            LfComplex& MODFRC, int unit, int& ISTAT);

// The mass, damping and stiffness matrices (3 x 3 or 6 x 6) re-expressed for
// the motion of POINT (x, y, z) along the output axes turned by ANGLES (the
// first about the vertical axis, for 6 degrees of freedom the second about
// the new transverse axis): X := T X T^T when the point is not the origin,
// then X := R X R^T when an angle is not zero.  Sizes other than 3 x 3 or
// 6 x 6, or matrices of different sizes, give ISTAT -1 and change nothing;
// otherwise ISTAT is left as it was.  Nothing is reported.
void MODTRF(const float* POINT, std::span<const float> ANGLES, LfMatrix& M, LfMatrix& B, LfMatrix& K,
            int& ISTAT);

// The same transformation of the force spectra SFORCE (NF, m, m), frequency
// by frequency.
void SPCTRF(const float* POINT, std::span<const float> ANGLES, HydroArray<float>& SFORCE, int& ISTAT);

// A covariance C (n x n, n = 6 or 3) of the rigid-body motion at the
// reference point carried to the motion of POINT (x, y, z) and, when an
// angle is not zero, into axes turned by ANGLES(1) about the vertical and
// ANGLES(2) about the new transverse axis: C := T C T^T, then R C R^T.  In 6
// degrees of freedom R holds only the translations, so the rotational
// entries of a turned matrix are 0.  ISTAT 0; -1 for another size, C
// untouched.  Nothing is reported.
void COVTRF(const float* POINT, std::span<const float> ANGLES, LfMatrix& C, int& ISTAT);

}  // namespace talvex
