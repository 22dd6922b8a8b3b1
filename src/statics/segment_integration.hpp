// Integration of the line state over one segment: under gravity (GRVSEG),
// with current or a tension-strain law (CURSEG), and a stiff segment that
// does not bend (RIGEL2).
//
// Node arrays of the segment run over nodes 1..NSEL+1: COORD (3 rows per
// node, x and z used), TENS, ANG.  IDIR -1 travels from node NSEL+1 down to
// node 1, any other value from node 1 up.  The start node holds its
// coordinates and tension on entry; the other nodes are written.
// SEGDAT: weight in air w, buoyancy b (N/m), normal and tangential drag
// factors cn, ct.  The elasticity is EA (NEA 1) or NEA tensions TTAB and
// strains STAB.
#pragma once

namespace talvex {

// Marker left at the node before the last when a segment was solved in one
// piece (its interior nodes are placed later).
inline constexpr float SEGMENT_INTERIOR_MARKER = -10.0f;

void GRVSEG(const float* SEGDAT, int NEA, float EA, const float* TTAB, const float* STAB, float SSEG,
            int NSEL, float ZSURF, float PHI0, int IDIR, float* COORD, float* TENS, float* ANG, float& PHIEND,
            float& SLEN, int IUNIT, int& status);

// NCUR levels ZLEV with in-plane current U and normal current V.
// IPREV 1: first direction estimates from the coordinates held on entry;
// ITYPE 2: CABEL2, 1: CABEL1 with the logarithmic chord, other: CABEL1
// with the series chord; IMID 1: mid-direction correction of the estimate;
// ISTORE 1: write the direction array.  NOINT >= 1.
// status 0; -2 input error; -10/-11 from the element (listing with IPRINT
// 1); -1 other failures; IFAIL the element's start node.
void CURSEG(const float* SEGDAT, int NEA, float EA, const float* TTAB, const float* STAB, float SSEG,
            int NSEL, float ZSURF, int NCUR, const float* ZLEV, const float* U, const float* V, float PHI0,
            int IDIR, int NOINT, int IPREV, int ITYPE, int IMID, float ATOL, int ISTORE, float* COORD,
            float* TENS, float* ANG, float& PHIEND, float& SLEN, int& IFAIL, int IPRINT, int IUNIT,
            int& status);

// Stiff segment: direction ALFCO (in: start value; out: found) from moment
// equilibrium for the force T1 at direction AT1 on the first node; nodes
// laid along the straight segment.  status unchanged on success, -1 input
// or current failure, -10 no equilibrium or too low tension (listing with
// IPRINT 1), +1 evaluation limit reached in the bracket (always listed;
// nodes unchanged).  MAXINT >= 1.
void RIGEL2(const float* SEGDAT, float* COORD, float* TENS, float AT1, float SSEG, float ALIM, int MAXINT,
            int NCUR, int NSEL, const float* U, const float* V, const float* ZLEV, int IDIR, float& ALFCO,
            float& PHIEND, int& NEVAL, float& WIDTH, int IPRINT, int IUNIT, int& status);

}  // namespace talvex
