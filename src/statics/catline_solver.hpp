// Catenary solution of a whole mooring line: one pass over the segments
// (LINCON_D), the bottom tangent point and the grounded part (BOTTAN_D), the
// depth shooting on the start angle (CABLIN_D), the two-point shooting on
// the start tension (CABFIX) and the line configuration from the model
// (LICON1).
//
// Solution frame: x horizontal from the anchor, z upward, water surface at
// z = 0; a direction phi has the unit tangent (sin phi, cos phi).  Node 1 is
// the anchor end.  Segment and cross-section tables as in
// statics/segment_tables.hpp; buoy tables one column per buoy (integer
// column: nfz first; real column: zbuoy(1..nfz), fbuoy(1..nfz), cdh, ...).
// Current profile: NCUR levels ZLEV (z up) with the speed U in the line's
// plane and V normal to it.
//
// Pass settings handed to LINCON_D and BOTTAN_D:
//   RSET(4): |stiff-segment direction limit|, surface level, angle tolerance
//            of the element iteration, total stretched length (out);
//   ISET(6): mid-angle switch, evaluation limit of stiff segments, element
//            iteration setting, previous-shape switch, element type,
//            direction (+1 from the first list entry, -1 from the last).
#pragma once

#include "statics/segment_tables.hpp"

namespace talvex {

// Words of the shooting control blocks.
inline constexpr int ISHCTL_WORDS = 9;
inline constexpr int RSHCTL_WORDS = 8;
// Leading dimensions of the buoy tables.
inline constexpr int CATLINE_BUOY_INT_ROWS = 2;
inline constexpr int CATLINE_BUOY_REAL_ROWS = 17;

// The buoy tables of the solution, NBUOY columns with their leading
// dimensions.  A view: addresses only, never a copy.
struct BuoyTables {
    const int* BUOYI = nullptr;  // (LDBI, NBUOY)
    int LDBI = CATLINE_BUOY_INT_ROWS;
    const float* BUOYR = nullptr;  // (LDBR, NBUOY)
    int LDBR = CATLINE_BUOY_REAL_ROWS;
    int NBUOY = 0;
};

// A current profile of NCUR levels: level ZLEV, speed U in the line's plane
// and V normal to it (the frame is the receiving routine's).  A view:
// addresses only, never a copy.
struct LineCurrent {
    int NCUR = 0;
    const float* ZLEV = nullptr;
    const float* U = nullptr;
    const float* V = nullptr;
};

// One pass over the listed segments from the start node.  status 0 (or +1
// after a stiff segment without equilibrium within its limit), -1 reported,
// -10 and below passed up (listed only with IPRSW 1).
void LINCON_D(const SegmentTables& SEGS, float* RSET, int IPRSW, const int* ISEGL, int NMLSEG,
              const LineCurrent& CUR, float* COORD, int* ISET, const BuoyTables& BUOYS, float* TENS,
              float* ANGLE, int& IFNODE, int& IFSEG, int IUNIT, int& status);

// Touchdown point where the line runs parallel to the bottom of direction A,
// and the grounded part laid along the bottom (MODE 2: with friction FRIC).
// DEFIC: per-node bottom tension deficit.  ITD: touchdown element (0 none);
// BLEN: stretched length on the bottom.  status 0; -1 reported; -2 touchdown
// within a stiff segment (listed with IPRSW 1).
void BOTTAN_D(const SegmentTables& SEGS, float* RSET, int IPRSW, const int* ISEGL, int NMLSEG,
              const LineCurrent& CUR, float* COORD, int* ISET, const BuoyTables& BUOYS, float* TENS,
              float* ANGLE, float* DEFIC, int MODE, float FRIC, float& A, int& ITD, float& BLEN, int ITRACE,
              int& IFNODE, int IUNIT, int& status);

// Depth shooting on the start angle ASTAR.  MSG[0] 1: the non-convergence
// message is written (and the listings of the pass).  status 0; -1 reported;
// -10, -11 passed up; -12 no convergence.
void CABLIN_D(const SegmentTables& SEGS, float* RSHCTL, const int* MSG, const int* ISEGL, int NMLSEG,
              const LineCurrent& CUR, float SMSLIN, float* COORD, int* ISHCTL, const BuoyTables& BUOYS,
              float* TENS, float* ANGLE, float* DEFIC, float XSTART, float ZSTART, float TSTART, float& ASTAR,
              int IASTAR, float ZSTOP, float& XEND, int& IFNODE, int& IFSEG, int IPRINT, int IUNIT,
              int& status);

// Two-point shooting: start tension and angle such that the line meets both
// ends of END = (X1, Z1, X2, Z2).  ICTL = (IASTAR, NITER); RCTL = (XERLIM,
// TSTAR0, ASTAR0).  status 0, +1 accuracy missed (warned), -1..-5 reported,
// below -9 passed up.
void CABFIX(const SegmentTables& SEGS, const int* ICTL, const float* RCTL, int* ISHCTL, float* RSHCTL,
            const BuoyTables& BUOYS, const int* ISEGL, int NMLSEG, const LineCurrent& CUR, float SMSLIN,
            float* COORD, const float* END, float* TENS, float* ANGLE, float* DEFIC, int IPRINT, int IUNIT,
            int& status);

// Static configuration of catenary line LINE from the model (output frame: x
// from the fairlead, depth down).  IBCOND 1: tension T given; 2: distance X
// given.  Arrays COORD(3, nodes), TENS, ANGLE, DEFIC hold at least the
// line's element total + 1 nodes; TSEG(2, nseg) is filled when ISEGT >= 1.
// The current arrays (NCUR levels, at most 30) are read only.  status 0, +1
// (distance accuracy missed), -1 reported, below -9 passed up unreported.
void LICON1(int LINE, int IBCOND, float Z1DEPTH, float Z2DEPTH, int IONEEL, int UNUSED6, int ISEGT,
            float* TSEG, int NCUR, const float* ZLEV, const float* CURVEL, const float* CROSSV, float* COORD,
            float* TENS, float* ANGLE, float* DEFIC, float& X, float& T, float& TX, float& TZ, float& SUSP,
            float& GROUND, float& TANCH, int IDEFA, float& A, int& ITOUCH, int IUNIT, int& status);

// Number of nodes LICON1 fills for LINE (sum of the segments' element
// counts + 1, or nseg + 1 with IONEEL 1); 0 when the line has no valid
// characteristic.
int LICON1_NODE_COUNT(int LINE, int IONEEL);

// Count of line passes (LINCON_D calls) for measurements; one counter per
// thread.
struct CatlineCounters {
    long passes = 0;
};
CatlineCounters& catline_counters();
void reset_catline_counters();

// Most current levels LICON1 takes.
inline constexpr int LICON1_MAX_CURRENT_LEVELS = 30;

}  // namespace talvex
