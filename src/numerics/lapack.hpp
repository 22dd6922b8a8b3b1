// The LAPACK routines the program uses, through LAPACKE, with thin typed
// wrappers.  Matrices are stored column by column (Fortran order) with a
// leading dimension; every wrapper returns LAPACK's info (0 success, < 0 an
// illegal argument, > 0 the routine's own failure such as a singular or not
// positive definite matrix).
//
// Include this header rather than <lapacke.h>, so that complex values are
// std::complex everywhere.
#pragma once

#include <complex>

#ifndef lapack_complex_float
#define lapack_complex_float std::complex<float>
#endif
#ifndef lapack_complex_double
#define lapack_complex_double std::complex<double>
#endif
#include <lapacke.h>

namespace talvex::lapack {

// Solves A X = B for the n x n matrix A (overwritten by its LU factors,
// pivots in ipiv(n)) and the nrhs right-hand sides in B (overwritten by X).
inline int sgesv(int n, int nrhs, float* a, int lda, int* ipiv, float* b, int ldb) {
    return LAPACKE_sgesv(LAPACK_COL_MAJOR, n, nrhs, a, lda, ipiv, b, ldb);
}

// The same for complex single precision.
inline int cgesv(int n, int nrhs, std::complex<float>* a, int lda, int* ipiv,
                 std::complex<float>* b, int ldb) {
    return LAPACKE_cgesv(LAPACK_COL_MAJOR, n, nrhs, a, lda, ipiv, b, ldb);
}

// Cholesky factorisation of the symmetric positive definite n x n matrix A:
// uplo 'U' gives A = U^T U, 'L' gives A = L L^T in that triangle of a.
inline int spotrf(char uplo, int n, float* a, int lda) {
    return LAPACKE_spotrf(LAPACK_COL_MAJOR, uplo, n, a, lda);
}

// Solves A X = B with the factor from spotrf (same uplo); B overwritten by X.
inline int spotrs(char uplo, int n, int nrhs, const float* a, int lda, float* b, int ldb) {
    return LAPACKE_spotrs(LAPACK_COL_MAJOR, uplo, n, nrhs, a, lda, b, ldb);
}

// Inverse of the symmetric positive definite matrix from its spotrf factor
// (same uplo), written over that triangle of a; the other is not touched.
inline int spotri(char uplo, int n, float* a, int lda) {
    return LAPACKE_spotri(LAPACK_COL_MAJOR, uplo, n, a, lda);
}

// Eigenvalues (wr + i wi) and optionally the left ('V' in jobvl) and right
// ('V' in jobvr) eigenvectors of the general n x n matrix A (overwritten).
// Pass 'N' and a leading dimension of 1 for vectors not wanted.
inline int sgeev(char jobvl, char jobvr, int n, float* a, int lda, float* wr, float* wi, float* vl,
                 int ldvl, float* vr, int ldvr) {
    return LAPACKE_sgeev(LAPACK_COL_MAJOR, jobvl, jobvr, n, a, lda, wr, wi, vl, ldvl, vr, ldvr);
}

}  // namespace talvex::lapack
