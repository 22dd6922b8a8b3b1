// Per-line segment tables of the catenary solution, one segment's data, and
// the interior nodes of segments hanging under gravity.
//
// ISEGDA(5, NSEG): element type, first element, last element, cross-section,
//   buoy number.  CRSDAT(4, NCRS): weight in air, buoyancy (N/m), normal and
//   tangential drag factors.  IEAPTR(2, NCRS): position in EATAB and number
//   of elasticity points.  EATAB: one EA, or NEA tensions then NEA strains.
//   SLGTH(NSEG): unstretched segment lengths.  All column by column with the
//   given leading dimensions; SegmentTables carries them together.
// Node tables: COORD(3, nodes) with rows x, y, z; TENS; ANGLE (direction of
// travel, unit tangent (sin, cos)).
#pragma once

namespace talvex {

// Number of rows of ISEGDA, CRSDAT and IEAPTR.
inline constexpr int SEGMENT_ISEGDA_ROWS = 5;
inline constexpr int SEGMENT_CRSDAT_ROWS = 4;
inline constexpr int SEGMENT_IEAPTR_ROWS = 2;
// A tension at or below this value marks a segment whose interior nodes
// are still to be placed (the gravity segment leaves -10).
inline constexpr float SEGMENT_UNFILLED_MARK = -5.0f;

// The segment tables of one line of NEL elements, as the catenary routines
// read them.  A view: it holds the tables' addresses, leading dimensions and
// extents, never a copy.
struct SegmentTables {
    const int* ISEGDA = nullptr;  // (LDSEG, NSEG)
    int LDSEG = SEGMENT_ISEGDA_ROWS;
    const float* CRSDAT = nullptr;  // (LDCRS, NCRS)
    int LDCRS = SEGMENT_CRSDAT_ROWS;
    const int* IEAPTR = nullptr;   // (2, NCRS)
    const float* EATAB = nullptr;  // NEATAB values
    int NEATAB = 0;
    const float* SLGTH = nullptr;  // (NSEG)
    int NSEG = 0;
    int NCRS = 0;
    int NEL = 0;
};

// One segment's data.  status -1 with a message for an impossible segment or
// cross-section number (outputs unset) or impossible data (outputs set).
void CABDAT(const SegmentTables& SEGS, int ISEG, int& IEL1, int& IEL2, int& NEA, int& NSEL, float& SSEG,
            float* SEGDAT, int& IELTYP, int& IPEAF, int& IPELO, int& IBUOY, int& status, int IUNIT);

// Interior nodes of a segment of NSEL elements hanging under W per metre,
// each computed from the known end node (the last node for IDIR -1, else
// the first).  COORD, TENS, ANGLE start at the segment's first node.
void CONSEG(float W, int NEA, const float* EA, float SSEG, int NSEL, float* COORD, float* TENS, float* ANGLE,
            int IDIR, int IUNIT, int& status);

// Interior nodes of every listed flexible segment still marked unfilled.
void GRVPOS(const SegmentTables& SEGS, const int* ISEGL, int NSEGL, float* COORD, float* TENS, float* ANGLE,
            int IDIR, float ZSURF, int IUNIT, int& status);

// Quadrant 1..4 of an angle.
int IQUAD(float A);

// Radians to degrees.
float RAD_TO_DEG(float A);

}  // namespace talvex
