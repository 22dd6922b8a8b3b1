// Stochastic linearisation of the drag on the line: at every integration
// point and for each element direction an equivalent standard deviation of
// the velocity relative to the water (the water moves with the current).
#pragma once

#include <span>

namespace talvex {

// Single-precision constants of the linearisation, as doubles.
inline constexpr double DRAG_SQRT_8_PI = 1.5957690994025704;
inline constexpr double DRAG_SQRT_2PI = 2.5066283095076436;
inline constexpr double KUMMER_TOLERANCE = 1.000000013351432e-10;
inline constexpr int KUMMER_TERM_LIMIT = 500;

// Equivalent standard deviations C (3, NIPT: along the element, across)
// from the velocity variances VARR (3, NIPT: x, y, z; negative values are
// set to 0 with a warning) and covariances COVRU (3, NIPT: xy, xz, yz) in
// model axes, the current UCUR (3, NIPT) in element axes, the point levels
// Z (NIPT) and elements IELPT (NIPT), the element axes (9, NEL).  Points
// above the still-water level get zeros.  status 0.
void STADEV(int print_level, int NIPT, std::span<const int> IELPT, std::span<const double> UCUR,
            std::span<double> VARR, std::span<const double> COVRU, std::span<const double> Z,
            std::span<const double> ELEMENT_AXES, int unit, std::span<double> C, int& status);

// Two independent components (variance, current): flag 1 no current, c = sigma;
// flag 2: c = E[2 |U + u|] / sqrt(8 / pi).
void LINCUR(int flag, double var1, double var2, double U1, double U2, double& c1, double& c2);

// The standard normal distribution function (1 or 0 beyond |x| >= 5).
double NORMAL_CDF(double x);

// The confluent hypergeometric series 1F1(a; b; z), ended when a term falls
// below tol; past nmax terms a record on unit, status -1 and the partial sum.
void KUMMER_SERIES(double a, double b, double z, int unit, int nmax, double tol, double& value, int& status);

// C := R C R^T for the symmetric 3 x 3 matrix C (by columns) and the
// element axes R (by columns).
void COVARIANCE_TO_LOCAL(double* C, const double* R);

}  // namespace talvex
