// Element matrices of the line model at its static state and their
// assembly into the skyline system matrices.
//
// Element degrees of freedom (x1, y1, z1, x2, y2, z2); 6 x 6 matrices by
// columns.  R is the 3 x 3 matrix of element axes stored by columns, its
// rows the tangent and the two normal axes: R(i, j) = R[(i - 1) + 3 (j - 1)].
#pragma once

#include <span>

namespace talvex {

// Builds every element's matrices and assembles stiffness (with the six
// right-hand sides of the prescribed end displacements), mass and, when the
// line has bottom contact, the sea-bed springs.  status 0, or -1 after a
// report on unit; elements after a failing one are not assembled.
void BUILDSYS(std::span<const int> FE_KEY_DATA, std::span<const int> ASSEMBLY_PARAMS,
              std::span<const int> ELEM_NODES, std::span<const int> ELEM_NODE_START,
              std::span<const int> NODE_DOF_START, std::span<const int> CEQ_DOFS,
              std::span<const double> CEQ_COEFFS, std::span<const int> MPMCEQ,
              std::span<const int> DOF_EQUATION, std::span<const int> MSKY,
              std::span<const int> SEGMENT_TABLE, std::span<const float> SEGMENT_PROPERTIES,
              std::span<const float> EA_TABLE, std::span<const int> EA_TABLE_START,
              std::span<const double> ELEMENT_GEOMETRY, std::span<const int> ELEMENT_SEGMENT,
              std::span<const int> BUOY_ATTACH, std::span<const float> BUOY_PROPERTIES,
              std::span<const double> NODE_COORDS, std::span<const float> FE_ENVIRONMENT, int ld_segtab,
              int ld_segprop, int ld_state, std::span<double> ELEMENT_STIFFNESS,
              std::span<double> ELEMENT_MASS, std::span<double> ELEMENT_FORCE_MATRIX,
              std::span<double> SYSTEM_STIFFNESS, std::span<double> SYSTEM_MASS,
              std::span<double> PRESCRIBED_RHS, std::span<double> ELEMENT_STATE,
              std::span<double> ELEMENT_AXES, std::span<int> buoy_ints, int ld_buoy_ints,
              std::span<float> buoy_reals, int ld_buoy_reals, int unit, int& status);

// Matrices of element e: stiffness (with a buoy at its first node), force
// recovery (R6 K)^T of the stiffness before the buoy term, axes, static
// state and consistent mass.  seg_table / seg_props are the element's
// segment columns, ea its EA_TABLE entries (nea_count of them).
void ELEMENTMAT(int e, double L0, float gravity_ratio, std::span<const int> seg_table,
                std::span<const float> seg_props, std::span<const float> ea, int nea_count,
                std::span<const int> BUOY_ATTACH, std::span<const float> BUOY_PROPERTIES,
                const double* node1, const double* node2, int mass_option, double* axes, double* mass,
                double* stiffness, double* state, double* force, int nedof,
                std::span<const int> buoy_ints, int ld_buoy_ints, std::span<const float> buoy_reals,
                int ld_buoy_reals, int unit, int& status);

// Bar stiffness at the static state: k = (Et / L) t t^T + (T / L) I per
// block, K = [[k, -k], [-k, k]]; state(1) = T, state(7) = strain.  status
// -2 for a deformed length above 1e12 m or below 1e-6 m, or an axial failure.
void BARSTIFF(double L0, std::span<const int> seg_table, std::span<const float> ea, int nea_count,
              const double* node1, const double* node2, double* state, double* K, int unit, int& status);

// Axial force T and tangent stiffness Et at strain eps: linear for nea 1,
// from the strain-force table otherwise (end intervals extended).
void AXIALSTIFF(double eps, std::span<const float> ea, int nea_count, int nea, double& T, double& Et,
                int unit, int& status);

// Linear interpolation in the n-point table (x, y) at x0 with its slope;
// the end intervals are extended outside the table.  n >= 2.
void LINT1(std::span<const float> x, std::span<const float> y, int n, double x0, double& y0,
           double& slope, int unit, int& status);
// Largest i with x(i) <= x0 in a rising table (x(i) >= x0 falling); 0 before it.
int BISECT_INDEX(std::span<const float> x, int n, double x0);

// Element axes from the node positions.
void ELEMENT_AXES_SETUP(double* R, const double* node1, const double* node2);

// Vertical stiffness of a buoy at the given depth: minus the slope of its
// force table (0 for a one-point table).  status -1 after a report.
double BUOY_STIFFNESS(double depth, std::span<const int> buoy_int_col, std::span<const float> buoy_real_col,
                      int unit, int& status);
// Interpolation in the n-point table (x, y) at the m points x0: values and
// slopes, end intervals extended.  Reports under "INTLIN": 1 for n <= 1,
// 2 for abscissae not strictly increasing; status -1.
void BUOY_TABLE_INTERP(int unit, int n, std::span<const float> x, std::span<const float> y, int m,
                       std::span<const double> x0, std::span<double> y0, std::span<double> slope,
                       int& status);

// Immersion of an element below level: state 2 wet, 0 dry, 1 cut (node 1
// the lower), -1 cut (node 2 the lower); f1, f2 the wet fractions of the
// halves at nodes 1 and 2.
void ELEMENT_IMMERSION(const double* node1, const double* node2, double level, double& f1, double& f2,
                       int& state);

// Consistent mass with added mass over the wet part and the buoy at node 1
// (buoy 0: none), in model axes.  added[3]: added mass per unit length
// along and across the element.
void CONSISTENT_MASS(int buoy, double L0, double m, const float* added, std::span<const int> BUOY_ATTACH,
                     std::span<const float> BUOY_PROPERTIES, float gravity_ratio, int state, double f1,
                     double f2, const double* R, double* M);

// M := R6^T M R6 (M read from its upper triangle, written full).
void ROTATE_MATRIX6(double* M, const double* R);
// A 6-column (u, w) becomes (R u, R w).
void ROTATE_COLUMNS6(double* column, const double* R);
// Transposes the n x n matrix in place.
void TRANSPOSE6(double* M, int n);

// Sea-bed springs of element e at the nodes below the contact level.
void BOTSTIFF(int e, double kv, double kt, double kl, double level, double deq,
              std::span<const int> ASSEMBLY_PARAMS, std::span<const int> ELEM_NODES,
              std::span<const int> ELEM_NODE_START, std::span<const int> NODE_DOF_START,
              std::span<const int> CEQ_DOFS, std::span<const int> MPMCEQ,
              std::span<const int> DOF_EQUATION, std::span<const int> MSKY,
              std::span<const double> CEQ_COEFFS, std::span<const double> NODE_COORDS,
              std::span<double> SYSTEM_STIFFNESS, std::span<double> PRESCRIBED_RHS, int unit, int& status);

}  // namespace talvex
