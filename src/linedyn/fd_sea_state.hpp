// One sea state in the frequency domain: the drag linearisation iterated
// with the frequency loop (dynamic matrix, prescribed-motion loads, complex
// solve, displacement transfer functions, node spectra) and the velocity
// variances, until the equivalent drag coefficients settle.
#pragma once

#include <span>
#include <vector>

namespace talvex {

// The work storage of one line analysis, owned by the driver FD_TVQ and
// sized there (numbers in allocation order).  Complex values are pairs of
// doubles, real part first.
struct FD_WORK {
    std::vector<int> IELPT;                  // 1: element of every integration point (NIPT)
    std::vector<double> XYZ;                 // 2: point coordinates X, Y, Z (NIPT each)
    std::vector<double> WAVE_DIRS;           // 3: NWDIR
    std::vector<double> DIRECTION_WEIGHTS;   // 4: NWDIR
    std::vector<double> PRESCRIBED_MOTIONS;  // 5: complex (NWDIR, NPRES, NFREQ)
    std::vector<double> PRES_WORK;           // 6: complex NPRES
    std::vector<double> DAMPING;             // 7: NSKY
    std::vector<double> DYNAMIC;             // 8: complex NSKY
    std::vector<double> COUPLING;            // 9: complex (NEQ, NPRES)
    std::vector<double> DIR_WORK;            // 10: complex NWDIR NDIRW
    std::vector<double> LOADS;               // 11: complex (NEQ, NWDIR)
    std::vector<double> DISPLACEMENTS;       // 12: complex (NDOF, NWDIR, NFREQ)
    std::vector<double> COEFFS;              // 13: c (3, NIPT), then the previous c (3, NIPT)
    std::vector<double> VARIANCES;           // 14: VARR (3, NIPT), then COVRU (3, NIPT)
    std::vector<double> AUTOSPECTRA;         // 15: (NNOD, NFREQ, 3)
    std::vector<double> BLOCKS;              // 16: (NNOD, NFREQ, 3): blocks 10, 11, 12
    std::vector<double> TF_TABLE;            // 17: (TFREC, NFREQ)
    std::vector<double> UCUR;                // 18: current at the points (3, NIPT)
    std::vector<double> POINT_WORK;          // 19: 3 NIPT
    std::vector<double> ELEN;                // 20: element lengths (NEL)
    std::vector<double> EWORK;               // 21: element matrix (12 x 12)
    std::vector<double> RPXYZ;               // 22: RPXYZ, then the interpolation work
    std::vector<double> RAO_AT_FREQS;        // 23: complex (NRD, NFREQ, 6)
    std::vector<double> WXI;                 // 24: Simpson weights (NIP), then local coordinates
    std::vector<double> FREQ_WORK;           // 25: complex NFREQ
    std::vector<double> INTEGRANDS;          // 26: 3 NFREQ NIP
    std::vector<double> NODE_VARIANCES;      // 27: 3 NNOD
};

// Convergence test of the equivalent drag coefficients C (3, NIPT) against
// their previous values CPREV (3, NIPT), which are replaced by the relative
// changes (scale: the mean absolute new value; points whose new values are
// all 0 keep theirs).  CONVERGED 1 when the largest change of each
// component is strictly below TOL, else 0.
void CONTES(int print_level, int NIPT, float TOL, std::span<const double> C, std::span<double> CPREV,
            int& CONVERGED, int unit);

// y := y - A x (MODE -1), A x (0) or y + A x (+1) for the complex matrix A
// (ROWS x COLS by columns) and the complex vector x.
void COMPLEX_MATVEC(std::span<double> Y, std::span<const double> A, std::span<const double> X, int ROWS, int NRHS,
                    int COLS, int MODE);

// Every load vector (LDL doubles apart, from row FIRST_ROW) loses the
// coupling matrix COUP (LDC doubles a column) times the prescribed motion
// PM (LDP doubles per prescribed degree of freedom: one complex value per
// direction) of its direction.  WORK holds NPRES complex values.
void PRESCRIBED_MOTION_LOAD(std::span<double> LOADS, std::span<const double> COUP, std::span<const double> PM,
                            int FIRST_ROW, int LDL, int LDC, int LDP, int NPRES, std::span<double> WORK);

// The displacement transfer functions of one frequency, SLOT (LDD doubles
// per direction): sqrt(weight) times the solved equation values (LDL
// doubles per direction) for free degrees of freedom, times the prescribed
// motion PM (LDP doubles per constraint) for prescribed ones, 0 for fixed.
void EXPAND_DISPLACEMENTS(int print_level, std::span<double> SLOT, std::span<const double> LOADS,
                          std::span<const double> PM, std::span<const double> DIRECTION_WEIGHTS,
                          std::span<const int> DOF_EQUATION, int NPRES, int LDD, int LDL, int LDP,
                          std::span<double> WORK, int unit);

// The line model as the sea-state solution reads it.
struct FD_LINE_ARRAYS {
    std::span<const int> ASSEMBLY_PARAMS, ELEM_NODES, ELEM_NODE_START, FE_KEY_DATA, MSKY, MPMCEQ, CEQ_DOFS;
    std::span<const double> CEQ_COEFFS;
    std::span<const int> NODE_DOF_START, DOF_EQUATION, FE_INT_PARAMS_2;
    std::span<const double> NODE_COORDS;
    std::span<const float> FE_REAL_PARAMS;
    std::span<const double> ELEMENT_AXES;
    std::span<const float> DRAG_FACTORS;
    std::span<const double> SYSTEM_STIFFNESS, PRESCRIBED_RHS, SYSTEM_MASS;
};

// One sea state: the spectral table ANALYSIS_REALS (NFREQ, 2) at the
// frequencies OMEGA, the work storage of the driver.  ITER returns the
// number of the last iteration.  status 0 (also after the iteration limit,
// with a warning); the status of a failed step after its report.
void FD1SEA(int print_level, const FD_LINE_ARRAYS& L, std::span<const double> OMEGA,
            std::span<const double> ANALYSIS_REALS, FD_WORK& W, int& ITER, int unit, int& status);

}  // namespace talvex
