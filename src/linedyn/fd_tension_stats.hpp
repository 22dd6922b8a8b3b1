// Dynamic tension statistics of the line from the displacement transfer
// functions of one sea state: per element the tension transfer function at
// its first end, the tension spectrum, its moments and the short-term
// statistics.
#pragma once

#include <span>

namespace talvex {

// Moments m0, m1, m2, m4 of S over the (possibly uneven) abscissae W by the
// trapezoidal rule; all 0 for N < 2.
void LINE_SPECTRAL_MOMENTS(std::span<const double> S, std::span<const double> W, int N, double& m0, double& m1,
                           double& m2, double& m4);

// The sum of the first L products of a force-matrix column and a
// displacement part (L = 3, 6, 9 or 12 by the element's E).
double ELEMENT_FORCE_DOT(const double* column, const double* part, int E);

// value(r) = sum over NDIRS directions of |R_rj|^2 for the NR responses of
// the response records (STRIDE doubles apart).  status 0.
void DIRSPC(int NR, int STRIDE, int NDIRS, std::span<const double> RESP, std::span<double> VALUES, int unit,
            int& status);

// The tension transfer-function table TF (record length FE_INT_PARAMS_2(19),
// NFREQ records) of element IEL at end IEND from the response columns DISP
// (complex NDOF, NCOL, NFREQ) and the element force matrices.  EDISP (24
// NCOL) and RESP (10 NCOL) are work.  status 0.
void CALFOR(int IEL, int IEND, int NDOF, int NCOL, std::span<const int> ELEM_NODES,
            std::span<const int> ELEM_NODE_START, std::span<const int> NODE_DOF_START,
            std::span<const int> FE_INT_PARAMS_2, std::span<const double> ELEMENT_FORCE_MATRIX,
            std::span<const double> DISP, std::span<double> TF, std::span<double> EDISP, std::span<double> RESP,
            int unit, int& status);

// Standard deviation, significant value, extreme and zero-crossing period
// of the dynamic tension at every node (node e: first end of element e; the
// last node repeats the one before), from the wave spectral density S at
// the frequencies OMEGA, over DURATION seconds, with the extreme kind and
// quantile of the statistics settings.  TF is the transfer-function table
// (work).  status 0, or -1 after a report.
void PRINFD_TVQ(std::span<float> SIGMA, std::span<float> SIGNIF, std::span<float> EXTREME, std::span<float> TZ,
                float DURATION, int NNODE, int NDOF, int NEL, std::span<const int> ELEM_NODES,
                std::span<const int> ELEM_NODE_START, std::span<const int> NODE_DOF_START,
                std::span<const int> FE_INT_PARAMS_2, std::span<const double> ELEMENT_FORCE_MATRIX,
                std::span<const double> DISP, std::span<const double> OMEGA, std::span<const double> S,
                std::span<double> TF, int unit, int& status);

}  // namespace talvex
