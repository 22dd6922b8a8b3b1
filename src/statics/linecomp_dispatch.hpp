// The one entry to the static configuration of a single line (catenary or
// finite elements, chosen by the line's characteristic type), the line
// forces on the far side of the buoys at the segment connections, and the
// current profile resolved into a line's plane.
//
// Configuration tables, owned and sized by the caller, one column per node
// from the anchor (node 1) to the fairlead: COORD(3, nodes) with row 1 the
// horizontal distance from the fairlead, row 2 the lateral offset, row 3 the
// depth (positive down); TENS node tensions (N); ANGLE node angles (rad,
// from the vertical).
#pragma once

#include <vector>

namespace talvex {

// Static configuration of line LINE.  MODE 1: the upper-end tension T is
// given (catenary) or the horizontal fairlead force FX (finite elements);
// MODE 2: the horizontal distance X.  ZANC, ZFAIR: anchor and fairlead
// depths (m, down).  IONEEL 1: every catenary segment one element.  NCUR
// current levels: depths ZLEV, in-plane V1, normal V2.  EXTRA: per-node
// bottom tension deficit (catenary) or compression part (finite elements).
// FY is left as it was for a catenary line.  ISTART 1: start from A
// (catenary) or from the stored configuration (finite elements).  IBOT: the
// touchdown node (catenary) or the first node above the bottom less one.
// status: 0, +1 accepted with a warning (catenary), negative failure.  A line
// whose characteristic is neither catenary nor finite elements gets the
// "Wrong value" message on IUNIT and status -1, nothing else set.
void LICONF(int LINE, int MODE, float ZANC, float ZFAIR, int IONEEL, int NCUR, const float* ZLEV,
            const float* V1, const float* V2, float* COORD, float* TENS, float* ANGLE, float* EXTRA, float& X,
            float& T, float& FX, float& FY, float& FZ, float& SUSP, float& GROUND, float& TANCH, int ISTART,
            float& A, int& IBOT, int IUNIT, int& status);

// The same routine under the name other parts of the program use.
void LINE_CONFIGURATION(int LINE, int MODE, float ZANC, float ZFAIR, int IONEEL, int NCUR, const float* ZLEV,
                        const float* V1, const float* V2, float* COORD, float* TENS, float* ANGLE,
                        float* EXTRA, float& X, float& T, float& FX, float& FY, float& FZ, float& SUSP,
                        float& GROUND, float& TANCH, int ISTART, float& A, int& IBOT, int IUNIT, int& status);

// Rows of the segment integer table handed to F_NODE: one column of
// SEGI_ROWS words per segment, from the anchor up (row 2 element count,
// row 3 buoy number at the segment's lower end).
inline constexpr int SEGI_ROWS = 5;
inline constexpr int SEGI_NEL = 2;
inline constexpr int SEGI_IBUOY = 3;

// The segment integer rows of characteristic c (empty when its segment
// slots are not valid).
std::vector<int> segment_rows(int c);

// For every segment connection that carries a buoy, the line tension and
// direction on the other side of the buoy: FNODE(2, NSEG), row 1 tension
// (N), row 2 angle (rad); all other pairs 0.  Catenary (LINPTY 2): column j
// of the segment above the connection; finite elements (3): column j - 1 of
// the segment below.  NNODE must be 1 + the sum of the element counts.
// status 0, or -1 after a report on IUNIT.
void F_NODE(int NSEG, int LINPTY, const int* SEGI, float* FNODE, const float* TENS, const float* ANGN,
            int NNODE, const float* COORD, const float* V1, const float* V2, const float* ZLEV, int NCUR,
            int IUNIT, int& status);

// Current components relative to a line of horizontal direction A + B
// (rad): V1(i) = CURVEL(i) cos(A + B - CURDIR(i)) along the line (CURLI1),
// V2(i) = CURVEL(i) sin(CURDIR(i) - A - B) across it (CURLI2).  N < 0: a
// message on IUNIT and status -1; otherwise status is not touched.
void CURLI1(int N, const float* CURVEL, const float* CURDIR, float* V1, float A, float B, int IUNIT,
            int& status);
void CURLI2(int N, const float* CURVEL, const float* CURDIR, float* V2, float A, float B, int IUNIT,
            int& status);
// CURLI2 under the name other parts of the program use.
void POLAR_TO_X2(int N, const float* CURVEL, const float* CURDIR, float* V2, float A, float B, int IUNIT,
                 int& status);

}  // namespace talvex
