// Stochastic linearisation of the low-frequency (LF) motion: the covariance
// of the LF displacements and velocities iterated through the equivalent
// linearisation of the forces (EQVLIN) and the response of the linear model
// (COVCAL) until the displacement variances settle.
#pragma once

#include <span>

#include "motions/lf_modal.hpp"

namespace talvex {

inline constexpr int LFLINRZ_MAXITE = 100;  // update steps of one call
inline constexpr float LFLINRZ_TOLERANCE = 0.01f;
inline constexpr float LFLINRZ_NO_RESPONSE = 1.0e-14f;

// A covariance pair: Cx of the LF displacements and Cv of the velocities (n x n).
struct LfCovariancePair {
    LfMatrix Cx, Cv;
};

// The pair of the last linearisation that produced results, kept for the
// whole run as the start of the next one.
struct LfKeptPair {
    bool valid = false;
    LfCovariancePair pair;
};
LfKeptPair& lf_kept_pair();
void reset_lf_kept_pair();

// POS (n = 3 or 6 values) the mean position; SF (nf, n, n) the force spectra
// at FREQ (rad/s); M the LF mass matrix (n x n).  Outputs: BLIN, KLIN of the
// last update step, its modal representation (EIGVAL, EIGVEC, MODFRC as
// COVCAL gives them), the final Cx, Cv, and stable (every eigenvalue with a
// negative real part).  status 0; 1 at the iteration limit (warned, results
// valid); -1 or the failing service's negative status after a report
// (outputs not valid, kept pair unchanged).  Reports under LFLINRZ.
void LFLINRZ(std::span<const float> POS, const HydroArray<float>& SF, std::span<const float> FREQ,
             const LfMatrix& M, LfMatrix& BLIN, LfMatrix& KLIN, LfComplex& EIGVAL, LfComplex& EIGVEC,
             LfComplex& MODFRC, LfMatrix& Cx, LfMatrix& Cv, bool& stable, int unit, int& status);

// The weighted measures of the iteration over the displacement diagonals:
// sqrt(sum w(i) |Cx_a(i,i) - Cx_b(i,i)| / n) and sqrt(sum w(i) |Cx_a(i,i)| / n).
float LF_COV_CHANGE(const LfCovariancePair& a, const LfCovariancePair& b, std::span<const float> w);
float LF_COV_SIZE(const LfCovariancePair& a, std::span<const float> w);

}  // namespace talvex
