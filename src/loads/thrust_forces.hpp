// Force of the thruster system on the vessel: the thrusters set by the user
// and, while the automatic thruster assistance is on, the dynamic-positioning
// force of a linear control law, applied directly or allocated over the
// thrusters it controls.
#pragma once

#include <span>

namespace talvex {

// The DP work area: 400 words, of which the allocation is offered 396.
inline constexpr int DP_WORK_WORDS = 400;
inline constexpr int DP_WORK_OFFERED = 396;
// Thruster slots the allocation tables are laid out for.
inline constexpr int ALLOC_TMAX = 12;

// Sum over the thrusters chosen by selector (2: ithrdp 2; 3: all; any other
// value: ithrdp 1) of the horizontal force and yaw moment, vessel axes.
// Arrays have T entries; all sums 0 when T <= 0.
void THRUSTER_FORCE_SUM(int T, const float* tforce, const float* tdir, const float* ttpx1,
                        const float* ttpx2, const int* ithrdp, int selector, float& F1, float& F2,
                        float& M);

// Control law.  pos and vel: (X1, X2, heading) and their rates, global
// axes; stiff and damp 3 x 3 column by column; ref_global (X1, X2, heading),
// ref_vessel (x, y), static_force (3).  F (3, vessel axes) out.
void DPFOR(const float* pos, const float* vel, const float* stiff, const float* damp,
           const float* ref_global, const float* ref_vessel, const float* static_force, float* F);

// DP force of the thruster system for ata_state 1 (control force masked)
// and 2 (allocated over the thrusters with ithrdp 2, whose tforce and tdir
// are written); any other state gives zero.
void DPFOTH(const float* pos, const float* vel, const float* stiff, const float* damp,
            const float* ref_global, const float* ref_vessel, const float* static_force, int ata_state,
            int T, int Tmax, const float* ftmax, float* tforce, float* tdir, const float* ttpx1,
            const float* ttpx2, int& built, float* gain, float* amat, float* factor, const int* ithrty,
            const int* ithrdp, const int* ctrl_mask, int heading_priority, float* work, int work_size,
            float& F1, float& F2, float& F3, int unit, int& status);

// Force and moment of the thruster system (3 or 6 components, vessel axes)
// at position X with velocity V (global form, same length).  A length other
// than 3 or 6 is refused (status -1, F untouched); a DP failure gives
// status -1 (already reported).  Allocation-free.
void FMTHRU(std::span<const float> X, std::span<const float> V, std::span<float> F, int unit,
            int& status);

// The settings words FMTHRU consults: thrusters defined (1) and the DP
// flag (the copy of ata_state kept with the run's settings).
int thrusters_present_flag();
int dp_flag();

}  // namespace talvex
