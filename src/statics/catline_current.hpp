// Simplified current force normal to the plane of a catenary line: the
// total force on the line's elements and buoys and the part carried at the
// fairlead by a moment balance, and the check of the resulting angle.
//
// COORD(3, nodes) as LICON1 returns it (x from the fairlead, depth down),
// nodes numbered from the anchor.  Current profile: NCUR levels ZLEV (depth
// down), V1 in the line's plane, V2 normal to it; NCUR 1 a uniform current.
#pragma once

#include "model/mooring_system.hpp"

namespace talvex {

using SegIntTable = decltype(MOORING_SYSTEM::seg_int);
using SegRealTable = decltype(MOORING_SYSTEM::seg_real);
using BuoyIntTable = decltype(MOORING_SYSTEM::buoy_int);
using BuoyRealTable = decltype(MOORING_SYSTEM::buoy_real);

// NSEG segments from slot ISEG1; NTOP elements in all (node NTOP + 1 is the
// fairlead); IRNODE the touchdown node (below 1 counts as 1).  status is
// that of the last segment's current look-up.
void CURFONO(float RHO, int NSEG, int ISEG1, int NTOP, const SegIntTable& SEGI, const SegRealTable& SEGR,
             const BuoyIntTable& BUOYI, const BuoyRealTable& BUOYR, int IRNODE, int NCUR, const float* ZLEV,
             const float* V1, const float* V2, const float* COORD, float& FTOT, float& FTOP, int IUNIT,
             int& status);

// Normal force F and its moment M about the reference node for the NEL
// elements of one segment after node INODE (advanced by NEL).
void CURLINO(const float* COORD, float CDN, float DIA, float RHO, float SLENG, int NEL, int NCUR,
             const float* ZLEV, const float* V1, const float* V2, int IARM, int& INODE, int IRNODE, float& F,
             float& M, int IUNIT, int& status);

// Drag of a buoy at depth ZB in the normal current, and its moment.
void BUOY_NORMAL_DRAG(float CDH, int NCUR, const float* V2, const float* ZLEV, float ZB, float XB,
                      float XREF, float& F, float& M, int IUNIT);

// Warns when the normal force FY turns the in-plane tension FL by more
// than 10 degrees.
void CURRENT_ANGLE_CHECK(float FY, float FL, int IUNIT);

}  // namespace talvex
