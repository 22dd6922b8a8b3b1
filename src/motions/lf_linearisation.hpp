// Gauss-Hermite quadrature over independent standard normal variables, and
// the equivalent (statistical) linearisation of the LF forces on the vessel
// that it serves.
#pragma once

#include <span>

#include "numerics/hydro_array.hpp"

namespace talvex {

inline constexpr int GAUSHERM_MAX_POINTS = 10;           // points per dimension
inline constexpr long long GAUSHERM_MAX_GRID = 1000000;  // points of the whole grid

// The tensor-product rule of NPTS points in each of NDIM dimensions for the
// expectation over standard normal variables: GHP (NDIM, NPTS^NDIM), the
// first coordinate varying fastest, and GHW (NPTS^NDIM) the products of the
// one-dimensional weights.  Errors are reported on IUNIT (routine GAUSHERM,
// severity 1) with ISTAT -1 and both arrays as they were: 1 NPTS outside
// 2..10, 2 NDIM < 1, 3 more than GAUSHERM_MAX_GRID points.
void GAUSHERM(int NDIM, int NPTS, HydroArray<float>& GHP, HydroArray<float>& GHW, int IUNIT, int& ISTAT);

// Equivalent linear damping BLIN = -E[F v^T] Cvv^-1 and stiffness
// KLIN = -E[F x^T] Cxx^-1 (NDOF x NDOF, vessel axes of POS) of the total
// force of the motions' force model about the mean position POS (NDOF = 3
// or 6 values), over Gaussian LF velocities and displacements with the
// covariances Cvv and Cxx, the expectations taken with the rule GHP, GHW.
// FMEAN (up to NDOF values) receives the mean force over the displaced
// samples.  Reports under EQVLIN (severity 1) with ISTAT -1; the first
// failing force evaluation ends the call with its own status.
void EQVLIN(std::span<const float> POS, const HydroArray<float>& Cxx, const HydroArray<float>& Cvv,
            const HydroArray<float>& GHP, const HydroArray<float>& GHW, HydroArray<float>& BLIN,
            HydroArray<float>& KLIN, std::span<float> FMEAN, int IUNIT, int& ISTAT);

}  // namespace talvex
