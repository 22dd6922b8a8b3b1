// Wave-frequency tension of one line from the spectrum of its fairlead
// motion along the line: the motion-to-tension transfer function from the
// simplified dynamic line model or from the "RAO - LINE" table, and the
// tension statistics formed with it.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "services/io_units.hpp"

namespace talvex {

// The transfer function T (N/m) of line LINE at the NF spectrum
// frequencies omega, interpolated in LINE_RAO_DATA at the static tension
// TSTAT (N), the motion standard deviation SIGX (m) and the depth (m);
// negative values become 0.  IUNIN, IUNERR: input and error-report units of
// the interpolation.  IPRINT 1 prints the interpolated table on IPUNIT.  A
// table with a count below 1 is reported once on IUNERR, status -1, T not
// written.
void TABLE_TENSION_TF(int LINE, int IUNIN, int IUNERR, int IPRINT, int IPUNIT, float TSTAT, float SIGX,
                      float DEPTH, const float* omega, int NF, float* T, int& status);

// Extreme of a WF tension with quadratic drag (non-Rayleigh peaks): from the
// drag coefficient GDAMPQ, the response velocity UPSTV (m/s), the standard
// deviation sigT (N), the zero-crossing period TZ (s) and the duration (s).
struct NonRayleighExtreme {
    float DCONST = 0, RNMAX = 0, FQ = 0, Q0 = 0, QQ = 0, extreme = 0;
};
NonRayleighExtreme NON_RAYLEIGH_EXTREME(float GDAMPQ, float UPSTV, float sigT, float TZ, float duration);

// Dynamic WF tension statistics of one line.  ITRFIL 0: transfer function
// from the simplified dynamic line model, 1: from the "RAO - LINE" table.
// Outputs: SIGT, SIGNIF, EXTREME (N), TZT (s), WIDTH, DCONST, and from the
// line model the damping force scale DAMPF (N) and the elastic share ESHARE.
// status 0, or -1 after a report.
void SIMPLEDYN(int LINE, std::span<const int, UNIT_VECTOR_LENGTH> IUNITS, int ITRFIL, int IPRINT, int IPUNIT,
               float TSTAT, float ANGLE, float XHOR, float SIGX, float TZX, float DURATION, int NF,
               const float* omega, const float* Sx, const int* SEGI, const float* SEGR, int LINPTY, int NSEG,
               int NEL, int IBOTCO, float ANBOT, float ZF, float ZA, float& SIGT, float& SIGNIF, float& EXTREME,
               float& TZT, float& WIDTH, float& DCONST, float& DAMPF, float& ESHARE, int& status);

// Governing tension and safety factor of every segment of line LINE at the
// fairlead tension T1 (IFLAG 1: configuration at T2, reported tension T1).
// MODE "MAX": the larger end tension of a segment governs, otherwise the
// smaller.  POS: vessel position (3 or 6 components); NCUR, ZLEV, V1, V2:
// the current of the configuration; COORD(3, NN), TENS, ANGLE: node tables
// filled by the configuration.  R1 governing tension with the offset T1 -
// T2, R2 of the configuration itself, R3 node correction at the governing
// node, R4 safety factor (at most 99.99).  status 0, -1 after a failed
// configuration, or the status of a failing node-force computation.
void SAFFAC(int IUNIT, int LINE, std::string_view MODE, int IFLAG, float T1, float T2, std::span<const float> POS,
            int NCUR, const float* ZLEV, const float* V1, const float* V2, float* COORD, float* TENS,
            float* ANGLE, float* R1, float* R2, float* R3, float* R4, int& status);

// Segment tables of characteristic c in the layout of the line model: 5
// integers and 29 reals per segment, from the anchor up.
void LINE_SEGMENT_TABLES(int c, std::vector<int>& segi, std::vector<float>& segr);

}  // namespace talvex
