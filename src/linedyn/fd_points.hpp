// Integration points, element lengths and the frequency grid of the
// frequency-domain analysis, and the drag damping matrix built on them.
#pragma once

#include <span>

namespace talvex {

// Simpson weights 1, 4, 2, ..., 4, 1 (without step / 3) for NIP points.
void SIMPSON_WEIGHTS(std::span<double> W, int NIP);
// Distance between the points a and b (three coordinates each).
double POINT_DISTANCE(const double* a, const double* b);

// NIP points per element from its first to its last end node (point
// j = (e - 1) NIP + k), element lengths ELEN, point coordinates X, Y, Z,
// weights W, local coordinates XI, point elements IELPT, the current at the
// points in element axes UCUR (3, NIPT; zero unless CURFLG > 0) and the
// analysis frequencies OMEGA from FE_REAL_PARAMS(7) and (8).  NIP other
// than 3, 5, 7, 9 is refused: status -1 after a report on unit.
void BERNT(int print_level, int NFREQ, int NIP, int NEL, int CURFLG, std::span<const int> ELEM_NODES,
           std::span<const int> ELEM_NODE_START, std::span<const double> NODE_COORDS,
           std::span<const double> NODE_STATIC_VECTORS, std::span<const double> ELEMENT_AXES,
           std::span<const float> FE_REAL_PARAMS, std::span<double> ELEN, std::span<double> X,
           std::span<double> Y, std::span<double> Z, std::span<double> W, std::span<double> OMEGA,
           std::span<double> UCUR, std::span<double> XI, std::span<int> IELPT, int NIPT, int unit, int& status);

// The drag damping matrix DAMP (skyline, rebuilt from zero): per element
// and direction the damping per unit length G_d c_d integrated with the
// linear shape functions by Simpson's rule over the immersed points,
// turned into model axes and assembled.  C (3, NIPT) the equivalent
// standard deviations, EWORK room for one element matrix.  status 0, -1
// for an element shorter than 1e-6 m (after a report), or ADDEM's status.
void HYDAMP(int print_level, int NIP, std::span<const int> ASSEMBLY_PARAMS, std::span<const int> ELEM_NODES,
            std::span<const int> ELEM_NODE_START, std::span<const int> NODE_DOF_START,
            std::span<const int> DOF_EQUATION, std::span<const int> MPMCEQ, std::span<const int> CEQ_DOFS,
            std::span<const double> CEQ_COEFFS, std::span<const int> MSKY, std::span<const double> ELEMENT_AXES,
            std::span<const float> DRAG_FACTORS, std::span<const double> W, std::span<const double> C,
            std::span<const double> Z, std::span<const double> ELEN, std::span<double> EWORK,
            std::span<double> DAMP, int unit, int& status);

// Clears the n x n element matrix E and copies the four 3 x 3 blocks of the
// 6 x 6 matrix M to rows and columns 1-3 (node A) and NDOFA + 1 .. + 3 (B).
void EXPAND_ELEMENT_MATRIX(int NDOFA, int ld6, int n, const double* M, double* E);

}  // namespace talvex
