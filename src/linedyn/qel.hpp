// QEL: the skyline (profile) matrix library of the line-dynamics model.
//
// The library knows nodes, elements, degrees of freedom, linear constraint
// equations and equations, nothing of mooring lines.  Arrays are passed as
// spans and read with 1-based meaning (element i of a control matrix is
// span[i - 1]); element matrices are stored by columns.
//
// Skyline storage: column j of the upper triangle holds rows first(j) .. j
// consecutively, ending with the diagonal at position MSKY(j); the height
// of column j is MSKY(j) - MSKY(j - 1) (MSKY(0) = 0), and (r, j) with
// first(j) <= r <= j lives at MSKY(j) - (j - r).  Complex matrices share the
// real profile: position p holds two doubles, real part first, at
// [2 (p - 1)] and [2 (p - 1) + 1].
//
// Failures lower IERR (by one per message in PRASS and ADDEM); messages are
// written on the unit passed.
#pragma once

#include <span>

namespace talvex {

// ASSEMBLY_PARAMS entries (1-based), see PRASS.
inline constexpr int AP_NNOD = 1, AP_NEL = 2, AP_NDOF = 3, AP_NFREE1 = 4, AP_NFREE2 = 5,
                     AP_NSPEC = 6, AP_NCEQ = 7, AP_NSPEC_FREE = 8, AP_NPRES = 9, AP_NMASTERED = 10,
                     AP_NEQ = 11, AP_NSKY = 12, AP_MAXHEIGHT = 13, AP_MAXHEIGHT_NODE = 14,
                     AP_NELNOD = 15, AP_NCEQPOS = 16;
// Masters a constraint may have.
inline constexpr int QEL_MAX_MASTERS = 20;
// Degrees of freedom of one element that ADDEM handles.
inline constexpr int QEL_MAX_ELEMENT_DOFS = 64;

// Checks the control matrices, numbers the equations into DOF_EQUATION and
// builds the skyline pointers MSKY (which must hold NEQ entries).
// ASSEMBLY_PARAMS entries 1, 2, 3 and 7 (NNOD, NEL, NDOF, NCEQ) must be
// set; entries 4-6 and 8-16 are set here.  IERR 0, or negative after
// messages.
void PRASS(std::span<const int> NODE_DOF_START, std::span<const int> ELEM_NODE_START,
           std::span<const int> ELEM_NODES, std::span<const int> MSC, std::span<const int> MPMCEQ,
           std::span<const int> CEQ_DOFS, int unit, std::span<int> ASSEMBLY_PARAMS,
           std::span<int> DOF_EQUATION, std::span<int> MSKY, int& IERR);

// The parts of PRASS: degree-of-freedom and constraint checks with the
// equation numbering; the profile; the largest column height.
void SKYLINE_DOF_CHECK(std::span<const int> MSC, std::span<const int> MPMCEQ,
                       std::span<const int> CEQ_DOFS, int unit, std::span<int> ASSEMBLY_PARAMS,
                       std::span<int> DOF_EQUATION, int& IERR);
void SKYLINE_PROFILE(std::span<const int> NODE_DOF_START, std::span<const int> ELEM_NODE_START,
                     std::span<const int> ELEM_NODES, std::span<const int> MPMCEQ,
                     std::span<const int> CEQ_DOFS, std::span<int> ASSEMBLY_PARAMS,
                     std::span<const int> DOF_EQUATION, std::span<int> MSKY);
void SKYLINE_MAX_HEIGHT(std::span<const int> NODE_DOF_START, std::span<int> ASSEMBLY_PARAMS,
                        std::span<const int> DOF_EQUATION, std::span<const int> MSKY);

// The equation numbers of element IEL's degrees of freedom, in the element's
// order, into EQ (which must have room); N their count, NMASTERED how many
// belong to constraints with masters, NPRESCRIBED how many to
// prescribed-value constraints.  N = -1 when EQ has no room.
void ELEMENT_EQUATIONS(int IEL, std::span<const int> NODE_DOF_START,
                       std::span<const int> ELEM_NODE_START, std::span<const int> ELEM_NODES,
                       std::span<const int> DOF_EQUATION, std::span<const int> MPMCEQ,
                       std::span<int> EQ, int& N, int& NMASTERED, int& NPRESCRIBED);
// 0 when i < 1 or constraint i has masters; otherwise how many of the
// constraints 1 .. i have none.
int PRESCRIBED_ORDINAL(int i, std::span<const int> MPMCEQ);
// The number of masters of constraint i; their equation numbers into EQ
// (room for QEL_MAX_MASTERS) and their positions in CEQ_DOFS/CEQ_COEFFS
// into POS.
int CONSTRAINT_MASTERS(int i, std::span<const int> MPMCEQ, std::span<const int> CEQ_DOFS,
                       std::span<const int> DOF_EQUATION, int* EQ, int* POS);

// Adds element IEL's matrix EM (NEDOF x NEDOF by columns) into the skyline
// matrix SM and, for constrained degrees of freedom, into the right-hand
// sides R (NEQ by columns).  NSV 0: matrix only; > 0: matrix and
// right-hand sides; < 0: right-hand sides only.  |NSV| 1: one column for all
// constraints with c0 != 0; |NSV| = ASSEMBLY_PARAMS(9): one column per
// prescribed-value constraint.  Adds T^T EM T to the upper triangle, T
// expressing every constrained degree of freedom by its masters.
void ADDEM(std::span<const double> EM, std::span<const double> CEQ_COEFFS,
           std::span<const int> ASSEMBLY_PARAMS, std::span<const int> NODE_DOF_START,
           std::span<const int> DOF_EQUATION, std::span<const int> ELEM_NODE_START,
           std::span<const int> ELEM_NODES, std::span<const int> MPMCEQ,
           std::span<const int> CEQ_DOFS, std::span<const int> MSKY, int IEL, int NEDOF, int unit,
           int NSV, std::span<double> SM, std::span<double> R, int& IERR);

// Factorises the complex symmetric skyline matrix A = U^T D U (no
// conjugation) and/or solves for the NRHS complex right-hand sides in B
// (NEQ2 / 2 complex values a column).  IFLAG: 1 factorise; 2 factorise,
// forward substitution and division by the diagonal; 3 factorise and
// solve; 4 solve with the factors in A; 5 forward and division only; 6 back
// substitution only.  EPS is the stability limit: a column whose reduced
// pivot |D(j)| falls below EPS |A(j,j)| fails.  IERR 0; -1 illegal
// parameters; -2 incorrect MSKY; -3 zero pivot; -4 stability test failed.
void COMSOL(std::span<double> A, std::span<double> B, std::span<const int> MSKY, double EPS,
            int NEQ2, int NRHS, int unit, int IFLAG, int& IERR);

// COMSOL with IFLAG 3 (factorise and solve) on COMSOL_LANE_COUNT matrices of
// one profile at once, held side by side: lane l of the complex value at
// 0-based position p of A, and of B (value i of right-hand side c at
// p = i + NEQ2 / 2 c), has its real part at 2 L p + l and its imaginary part
// at 2 L p + L + l (L lanes).  Each lane gets COMSOL's arithmetic in
// COMSOL's order, so its results are those of COMSOL on its matrix alone, to
// the bit.  Nothing is said: IERR(l) is 0 or COMSOL's code for the lane
// (-2 for all lanes with an incorrect MSKY); a failed lane's values are
// undefined.
inline constexpr int COMSOL_LANE_COUNT = 8;
// The lane code's AVX-512 copies are compiled without contraction into
// fused multiply-adds (which AVX-512 brings), so that every product is
// rounded as in the other copies.  Clang has no such attribute: the files
// of the lane code switch contraction off for the whole file there.
#if defined(__clang__)
#define TALVEX_NO_CONTRACT
#else
#define TALVEX_NO_CONTRACT gnu::optimize("fp-contract=off")
#endif
void COMSOL_LANES(std::span<double> A, std::span<double> B, std::span<const int> MSKY, double EPS, int NEQ2,
                  int NRHS, std::span<int, COMSOL_LANE_COUNT> IERR);

// An entry point of the matrix library (its own solves form these sums in
// place).  Part 1 of the sum over count complex pairs of x * y (no conjugation):
// sum of (Re x Re y - Im x Im y); part 2: sum of (Re x Im y + Im x Re y).
// x and y point at the real parts; strides count complex values.
double COMPLEX_DOT_PART(const double* x, const double* y, int stride_x, int stride_y, int count,
                        int part);

// The library's error report for code with values a and b on unit (> 0);
// IERR is lowered by one on every call.
void SKYLINE_ERROR_REPORT(int code, int a, int b, int unit, int& IERR);

}  // namespace talvex
