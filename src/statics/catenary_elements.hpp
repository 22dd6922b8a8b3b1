// Cable elements of the catenary solution and their small angle helpers.
// Plane (x, z), z up; a direction phi has the unit tangent (sin phi, cos phi).
#pragma once

namespace talvex {

// Exact elastic catenary element under W per unstretched metre along -z
// (W < 0: net buoyancy).  (H, V1) is the force of the rest of the line on
// the element at end 1; (H2, V2) = (-H, W S - V1) the force at end 2.
// DX, DZ run from end 1 to end 2.  The inputs are never changed.
void MLOCAB(float& T1, float H, float V1, float W, float S, float EA, float& T2, float& H2,
            float& V2, float& DX, float& DZ, float& SLEN);

// Shallow arc element under the tangential load QT, the normal weight QNW
// (per unstretched metre) and the normal drag QND (per stretched metre).
// ITYPE 1 takes the logarithmic chord.  status is written only on failure:
// -10 too low tension, -11 deformation limit; listings with IPRINT 1.
void CABEL1(float PHI1, float T1, float S, float QT, float QNW, float QND, float EA, int ITYPE, float& CHORD,
            float& CHDIR, float& PHI2, float& T2, float& SLEN, int IPRINT, int IUNIT, int& status);

// The same loads summed into one vector (QN the whole normal load) and the
// element solved as an elastic catenary in the frame of that load, for an
// element of mean direction Z.
void CABEL2(float PHI1, float T1, float S, float QT, float QN, float Z, float EA, float& CHORD,
            float& CHDIR, float& PHI2, float& T2, float& SLEN);

// End point of a chord of the given length and direction.
void ELCOOR(float X1, float Z1, float DIR, float LENGTH, float& X2, float& Z2);

// Difference a - b of two directions, in [-pi, pi].
float ANGDIF(float A, float B);

// Brings two angles of opposite sign to one side of the +-pi cut.
void ANGESI(float& A1, float& A2);

// Unit vector (cos a, sin a).
void ANGUV2(float A, float* U);

// Two-dimensional dot product.
float DOTPR2(const float* U, const float* V);

}  // namespace talvex
