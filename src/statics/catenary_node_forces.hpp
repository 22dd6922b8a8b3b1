// Current and buoy forces at a node of a line, in the plane of the catenary
// solution (x horizontal from the anchor, z up, water surface at z = 0;
// direction 0 straight up, unit tangent (sin, cos)).
#pragma once

namespace talvex {

// Most current levels a profile may use; further levels are ignored.
inline constexpr int CURV1V2_MAX_LEVELS = 200;

// Current components at level Z of the profile (ZLEV, V1, V2) of NCUR levels,
// rising or falling: V1Z in the line's plane, V2Z normal to it.  Outside the
// profile (0, 0) with status untouched; otherwise status 0, or the look-up's
// negative status (components 0) after a message on IUNIT.
void CURV1V2(const float* ZLEV, const float* V1, const float* V2, int NCUR, float Z, float& V1Z, float& V2Z,
             int& status, int IUNIT);

// Adds the vertical force of a buoy (positive fbuoy) or clump weight
// (negative) and the current drag on it to the line force (T, ANG) at a node
// of level Z.  BUOY is the buoy's record: zbuoy(1..NFZ), fbuoy(1..NFZ), cdh.
// ISIGN -1: the force acts against ANG; any other value is made +1.
// status 0; -10 for T < 0, -1 for a failed look-up (T and ANG unchanged).
void ADBUOY(int& ISIGN, int NFZ, const float* BUOY, const float* V1, const float* V2, const float* ZLEV,
            int NCUR, float Z, float& T, float& ANG, int IUNIT, int& status);

}  // namespace talvex
