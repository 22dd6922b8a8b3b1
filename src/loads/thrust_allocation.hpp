// Thrust allocation of the automatic thruster assistance: the force asked
// for by the positioning control law is distributed over the thrusters it
// controls (ithrdp 2), checked against their capacities and, when one is
// overloaded, clipped or (with heading priority) scaled down so that as much
// of the yaw moment as possible is kept.
#pragma once

namespace talvex {

// Thruster arrays have T entries (thruster i at index i - 1).
//   force      in: requested (surge N, sway N, yaw N m, vessel axes);
//              out: achieved force of the controlled thrusters
//   mask       control mask (surge, sway, yaw), 1 controlled
//   heading_priority  0 off
//   T, Tmax    thrusters in use and the slot count of the tables
//   gain       gain matrix (2 Tmax x 3); amat component matrix (3 x 2 Tmax);
//   built      the allocation state kept by the caller; factor (Tmax)
//   unit       unit for messages; status 0 or -1 (reported)
//   ytab       table of the partial solutions (2 Tmax x 3)
//   work       work area of work_size words (at least 25 Tmax)
// Writes tforce (and tdir of azimuth thrusters) of the controlled thrusters
// only.
void THRALL(float* force, const int* mask, int heading_priority, int T, int Tmax, const float* cap,
            float* tforce, float* tdir, const float* x, const float* y, const int* type,
            const int* ithrdp, float* gain, float* amat, int& built, int unit, int& status,
            float* factor, float* ytab, float* work, int work_size);

// The cosine and sine of the direction angle of thruster slot i (from 0),
// exactly as std::cos and std::sin give them.  Each of the first
// THRUSTER_TURN_SLOTS slots keeps its last angle with the pair, so that a
// direction that did not change since the slot was last turned (a fixed
// thruster, or the allocation's result turned again for the heel and trim)
// is not worked out again.
struct ThrusterTurn {
    float c, s;
};
inline constexpr int THRUSTER_TURN_SLOTS = 32;
ThrusterTurn THRUSTER_TURN(int i, float angle);

}  // namespace talvex
