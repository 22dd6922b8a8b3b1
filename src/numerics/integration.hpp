// Integration of tabulated values, the gamma function and multilinear
// interpolation with linear extrapolation in tables of up to three
// dimensions.  Arrays are 1-based, tables stored column by column.
#pragma once

#include "numerics/strided.hpp"

namespace talvex {

// Gamma function of a positive argument, computed in double precision:
// below 2.5 from the power series of 1/Gamma, from 2.5 on by Stirling's
// series.
float GAMMA(float X);

// Trapezoidal integral of the N points (X, F), unequal spacing allowed.
// N < 2 writes the error on IUNIT and ends the run (code 1).
void TRAPZ(int N, StridedView<const float> X, StridedView<const float> F, float& RESULT,
           int IUNIT);

// Simpson integral, for unequally spaced points, from point I1 to point I2
// of data available at points IL..IU; the points outside [I1, I2] serve only
// the end corrections of an odd or single interval.
float SIMPUE(int IL, int IU, int I1, int I2, StridedView<const float> X,
             StridedView<const float> F);

// Integration of tabulated values in one (NNDIM = 1) or two (NNDIM = 2)
// dimensions with the trapezoidal (IMETH 1) or Simpson (IMETH 2) rule.  In
// two dimensions ARG holds the NDIM(1) abscissas of the first coordinate
// followed by the NDIM(2) of the second, FUNC the table F(NX, NY); FUNC(1..NY)
// is overwritten with the column integrals.  ITEST > 3 traces on IUNIT.
// IMETH > 2 writes the error on IUNIT and ends the run (code 1).
void NUMINT(int NNDIM, StridedView<const int> NDIM, StridedView<const float> ARG,
            StridedView<float> FUNC, float& RESULT, int IMETH, int ITEST, int IUNIT);

// Linear interpolation and extrapolation in a rising table of NX1 points
// (POL1), NX1 x NX2 points with leading dimension LD1 (POL2) and
// NX1 x NX2 x NX3 points with leading dimensions LD1, LD2 (POL3).  The
// leading dimension after the last used one is not used (LD1 of POL1, LD2
// of POL2, the 14th argument of POL3).  An empty table writes
// "*** ERROR IN POLn *** NXn=" on IUNOUT, pauses, and returns status = -1 with
// F unset; status = 0 on success.
void POL1(int IUNIN, int IUNOUT, float X, const float* XTAB, int NX1, int LD1, const float* FTAB,
          float& F, int& status);
void POL2(int IUNIN, int IUNOUT, float X, float Y, const float* XTAB, int NX1, int LD1,
          const float* YTAB, int NX2, int LD2, const float* FTAB, float& F, int& status);
void POL3(int IUNIN, int IUNOUT, float X, float Y, float Z, const float* XTAB, int NX1, int LD1,
          const float* YTAB, int NX2, int LD2, const float* ZTAB, int NX3, int LD3,
          const float* FTAB, float& F, int& status);

}  // namespace talvex
