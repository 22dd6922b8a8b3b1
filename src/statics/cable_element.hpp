// Three-dimensional two-node elastic-catenary cable element and the band
// assembly of its stiffness and end forces.
//
// Arrays follow the cable model's layout: 1-based numbers (nodes, elements,
// equation numbers), stored flat with the first index running fastest
// (coord(3, nnod) -> coord[3*(n-1) + d]).  Coordinates, end forces,
// stiffnesses and the system are double; element loads and cross-section
// data are single precision.
#pragma once

#include <string>

namespace talvex {

// Single-precision constants that enter double arithmetic widened, exactly as
// the float value (not the decimal).
namespace cable_f {
inline constexpr double c0_95 = double(0.95f);
inline constexpr double c0_1 = double(0.1f);
inline constexpr double c0_8 = double(0.8f);
inline constexpr double c1_2 = double(1.2f);
inline constexpr double c0_2 = double(0.2f);
inline constexpr double c1e_12 = double(1e-12f);
inline constexpr double c1_5e_6 = double(1.5e-6f);
inline constexpr double c1e_4 = double(1e-4f);
inline constexpr double c0_9 = double(0.9f);
inline constexpr double third = double(1.0f / 3.0f);
inline constexpr double ninth = double(1.0f / 9.0f);
inline constexpr double twentyseventh = double(1.0f / 27.0f);
inline constexpr double sixth = double(1.0f / 6.0f);
}  // namespace cable_f

// Largest number of local Newton steps of the in-plane element iteration.
inline constexpr int kLocafxMaxIterations = 60;

// Writes one message line on an output unit (nothing when unit < 1).
void cable_message(int unit, const std::string& line);

// Local axes of one element, load magnitude w = |q| and the local spans.
void CABAX3(double qx, double qy, double qz, double x1, double y1, double z1, double x2, double y2, double z2,
            double xl[3], double yl[3], double zl[3], double& w, double& xs, double& zs);

// The local x axis of CABAX3 alone.
void CABXAX(const double zl[3], const double chord[3], double xl[3]);

// Start tension of a nearly straight element from its cubic (Cardano).
void TAUTST(double wt, double sel, double ea, double chord, double& t);

// Alternative start tension: real roots of the same cubic by Cardano's formula
// or its trigonometric form; returns the largest positive tension found
// (0 when there is none).
void TAUTS2(double wt, double sel, double ea, double chord, double& t);

// End-2 forces and chord components produced by the end-1 forces (H, V).
void CATEND(double hf1, double vf1, double w, double sel, double ea, double& hf2, double& vf2, double& xc,
            double& zc);

// Flexibility: derivatives of the chord components with respect to (H, V).
// An entry point of the cable library: the solver forms the same
// derivatives inside its own element step and does not call it.
void CATFLX(double w, double sel, double ea, double xs, double hf1, double vf1, double hf2, double vf2,
            double& f11, double& f12, double& f21, double& f22);

// In-plane elastic catenary: end forces for the chord (xs, zs).  mode 1
// returns the stiffness in k2, mode 2 the flexibility, other values leave k2.
// k2 is stored by columns: k2[0]=k11, k2[1]=k21, k2[2]=k12, k2[3]=k22.
void LOCAFX(double w, double sel, double ea, double& xs, double zs, double epsel, int mode, double& hf1,
            double& vf1, double& hf2, double& vf2, double k2[4], int unit, int& status);

// One element: global end forces and, when istiff != 0, the 6x6 stiffness
// kel (by columns, dof order u1x u1y u1z u2x u2y u2z).
void CAST3D(double qx, double qy, double qz, double x1, double y1, double z1, double x2, double y2, double z2,
            int istiff, double sel, double ea, double epsel, double kel[36], double& f1x, double& f1y,
            double& f1z, double& f2x, double& f2y, double& f2z, int unit, int& status);

// Element loop: stiffness into sysmat, negated end forces into resid, end
// forces into elfor, as the three switches select.
void CABSK3(int istiff, int iasm, int istore, int nel, const float* eleng, const int* icrsmt, const float* ea,
            int neq, const float* elload, const int* conn, const double* coord, float epsel, const int* idnum,
            double* sysmat, double* resid, double* elfor, int unit, int& status);

// Equation-number list of one element: ndpe/nnpe entries of idnum per node.
void ELEQNO(const int* idnum, const int* nodes, int nnpe, int ndpe, int* lm);

// Band assembly of an element matrix (n x n by columns) and force vector.
void BNDASM(const int* lm, int n, int neq, const double* kel, double* sysmat, const double* fel,
            double* resid);
void BNDASK(const int* lm, int n, int neq, const double* kel, double* sysmat);
void VECASM(const int* lm, int n, const double* fel, double* resid);

void VSCALE(double* x, int n, double a);
void VCOPYD(const double* x, double* y, int n);

}  // namespace talvex
