// Band solver of the cable model: symmetric matrix stored as its upper band
// by rows, sysmat(neq, mband) with sysmat(i, k) = K(i, i+k-1), flat with the
// first index fastest.  Root-free L*D*L^T factorisation in place.
#pragma once

namespace talvex {

// mode 1 factorise, 2 factorise and solve, 3 solve with a kept factorisation,
// 4 forward reduction and division by D only, 5 back substitution only.  A
// negative mode does the same and returns in mode the number of negative
// pivots of the factorisation.  rhs holds nrhs columns of neq values.
// status: 0, -1 bad arguments, -2 a pivot exactly 0, -3 |pivot| <= tol*|a_ii|.
void BNDSOL(double* sysmat, double* rhs, double tol, int neq, int mband, int nrhs, int unit, int& mode,
            int& status);

}  // namespace talvex
