// Response spectra and variances of the line in the frequency domain: the
// complex dynamic matrix of one frequency, the displacement spectra at the
// nodes from the response columns, and their integration over frequency to
// the velocity variances and covariances at the integration points.
//
// Complex values are pairs of doubles, real part first.  Spectra are laid
// out node-fastest: value(node, frequency).
#pragma once

#include <span>

#include "linedyn/qel.hpp"

namespace talvex {

// SYS (2, NSKY) = K - omega^2 M + i (-omega C - omega alpha M - omega beta K)
// and the coupling matrix COUP (LDC / 2 complex rows, NPRES) = Kc (1 - i
// omega beta), Kc (NROWS, NPRES) real; COEFFS(2) is alpha, COEFFS(3) beta.
// The coupling to the prescribed motion carries stiffness only.
void FORM_DYNAMIC_MATRIX(std::span<double> SYS, std::span<double> COUP, std::span<const double> K,
                         std::span<const double> KC, std::span<const double> M, std::span<const double> C,
                         std::span<const float> COEFFS, double OMEGA, int NSKY, int LDC, int NROWS, int NPRES);

// SYS of FORM_DYNAMIC_MATRIX for COMSOL_LANE_COUNT frequencies OMEGA at
// once, in COMSOL_LANES's side-by-side layout (lane l of value p: real part
// at 2 L p + l, imaginary part at 2 L p + L + l), each lane to the bit what
// FORM_DYNAMIC_MATRIX gives for its frequency.
void FORM_DYNAMIC_LANES(std::span<double> SYS, std::span<const double> K, std::span<const double> M,
                        std::span<const double> C, std::span<const float> COEFFS,
                        std::span<const double, COMSOL_LANE_COUNT> OMEGA, int NSKY);

// Sums over the NLRV response columns from C0 (leading dimension LDR) of one
// node: SUMS = A1, A2, A3 (|u_m|^2, unweighted: the responses carry the
// square root of the direction weight already) and R10, R11, R12 (the real
// cross products xy, xz, yz weighted by sqrt(S_j), or by 1 when NLRV = 1 and
// NLDIR > 1).  POS (6) holds the positions of the real and imaginary parts
// of u1, u2, u3 in a column.  Inconsistent counts: status -1 (NLRV 0) or -2
// (NLDIR 0) after a report; both 0 leave SUMS untouched.
void DIRINT(std::span<const int> POS, int C0, int LDR, int NLDIR, int NLRV, std::span<const double> R,
            std::span<const double> S, std::span<double> SUMS, int unit, int& status);

// The node spectra of one frequency: autospectra AX, AY, AZ and the cross
// blocks B10, B11, B12 (NNODES each) from the response columns R (LDR per
// column), group 1 times F1 and, when NDIRT exceeds NLDIR1, group 2 times
// F2.  LB is the length of a block array.  status 0, or -1 after a report.
void PRISPC(int NDIRT, int NLDIR1, int LDR, int NNODES, int LB, int NLRV2, int NLRV1,
            std::span<const int> NODE_DOF_START, double F2, double F1, std::span<const double> R,
            std::span<const double> S, std::span<double> AX, std::span<double> AY, std::span<double> AZ,
            std::span<double> B10, std::span<double> B11, std::span<double> B12, int unit, int& status);

// The integral of F over the evenly spaced X (N points): trapezoidal rule
// for RULE < 2, Simpson's for RULE >= 2 (odd N >= 3).  An unsuitable N
// (below 2, or even or below 3 for Simpson): status -1 after a report,
// RESULT unchanged.
void INTSP(std::span<const double> F, std::span<const double> X, double& RESULT, int RULE, int N, int unit,
           int& status);

// Velocity variances VARR (3, NIPT: x, y, z) and covariances COVRU (3,
// NIPT: xy, xz, yz) at the integration points, from the autospectra AX, AY,
// AZ (NNODES, NFREQ) and the blocks B10, B11, B12 (LB, NFREQ) at the
// frequencies OMEGA: the node velocity variances interpolated linearly
// along each element, the blocks interpolated first and integrated per
// point.  WK1..3 (NFREQ NIP) and VN1..3 (NNODES) are work arrays.  status 0,
// -1 (NIP < 2, or the node integration failing) or -2 (an element's) after
// a report.
void RESVA2(int RULE, int NEL, int NIPT, int NNODES, int LB, int NFREQ, int NIP, std::span<const int> ELEM_NODES,
            std::span<const int> ELEM_NODE_START, std::span<double> WK1, std::span<double> WK2,
            std::span<double> WK3, std::span<const double> B10, std::span<const double> B11,
            std::span<const double> B12, std::span<const double> OMEGA, std::span<const double> AX,
            std::span<const double> AY, std::span<const double> AZ, std::span<double> VN1, std::span<double> VN2,
            std::span<double> VN3, std::span<double> COVRU, std::span<double> VARR, int unit, int& status);

}  // namespace talvex
