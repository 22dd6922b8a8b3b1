/*
 * Computes the thrust forces on the vessel for the equations of motion. FMTHRU sums the forces of
 * the fixed thrusters (ithrdp 1) and, when positioning is active, adds the force from DPFOTH.
 * DPFOR forms a stiffness-damping force from the position and velocity errors. DPFOTH then
 * allocates that force with THRALL (state 2), masks it (state 1) or drops it. The allocation
 * state, the gain tables and the thruster forces live in the shared thruster arrays and are
 * updated in place, and the allocation scratch comes from one static array.
 */
#include "loads/thrust_forces.hpp"
#include "utility/math_constants.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "services/tvqerr.hpp"
#include "loads/thrust_allocation.hpp"
#include "loads/vessel_turn.hpp"
#include "model/thruster_system.hpp"
#include "services/stats_settings.hpp"
#include "numerics/waves_angles.hpp"
#include "platform/fio/format.hpp"

namespace talvex {
namespace {

// The tables and the offered work area must fit THRALL for ALLOC_TMAX thrusters. The last check
// allows for the 6 ALLOC_TMAX words that DPFOTH takes off the front.
static_assert(2 * ALLOC_TMAX * 3 <= DP_WORK_A_SIZE, "gain matrix table");
static_assert(3 * 2 * ALLOC_TMAX <= DP_WORK_B_SIZE, "component matrix table");
static_assert(ALLOC_TMAX <= DP_WORK_C_SIZE, "factor table");
static_assert(DP_WORK_OFFERED - 6 * ALLOC_TMAX >= 25 * ALLOC_TMAX, "DP work area");

// Scratch of the allocation for one force evaluation; nothing in it
// outlives a call.
std::array<float, DP_WORK_WORDS>& dp_work() {
    static std::array<float, DP_WORK_WORDS> work{};
    return work;
}

}  // namespace

int thrusters_present_flag() { return THRUSTERS_PRESENT(); }
int dp_flag() { return DP_FLAG(); }

void THRUSTER_FORCE_SUM(int T, const float* tforce, const float* tdir, const float* ttpx1,
                        const float* ttpx2, const int* ithrdp, int selector, float& F1, float& F2,
                        float& M) {
    F1 = F2 = M = 0.0f;
    for (int i = 0; i < T; ++i) {
        // Selector 3 takes every thruster, 2 takes those under positioning control, and any other
        // value takes those with ithrdp 1.
        const bool take = selector == 3 ? true : selector == 2 ? ithrdp[i] == 2
                                                               : ithrdp[i] == 1;
        if (!take) continue;
        const ThrusterTurn turn = THRUSTER_TURN(i, tdir[i]);
        const float c = turn.c, s = turn.s;
        F1 += tforce[i] * c;
        F2 += tforce[i] * s;
        // Moment about the vessel origin: the lever (ttpx1, ttpx2) crossed with the force (F cos,
        // F sin).
        M += tforce[i] * (ttpx1[i] * s - ttpx2[i] * c);
    }
}

void DPFOR(const float* pos, const float* vel, const float* stiff, const float* damp,
           const float* ref_global, const float* ref_vessel, const float* static_force, float* F) {
    float e[3], u[3];
    const HeadingTurn heading = heading_turn(pos[2]);
    // Position error in vessel axes: the offset of the global reference from the vessel, turned by
    // the heading, less the vessel-fixed reference. The heading error is wrapped by PIPI.
    turn_into_vessel(heading, ref_global[0] - pos[0], ref_global[1] - pos[1], e[0], e[1]);
    e[0] -= ref_vessel[0];
    e[1] -= ref_vessel[1];
    e[2] = PIPI(PI_F, ref_global[2] - pos[2]);
    turn_into_vessel(heading, vel[0], vel[1], u[0], u[1]);
    u[2] = vel[2];
    for (int r = 0; r < 3; ++r) {
        float f = static_force[r];
        // stiff and damp are 3 x 3 matrices stored column by column, with entry (r, c) at r + 3 c,
        // so F = static + K e - D u.
        for (int c = 0; c < 3; ++c) f += stiff[r + 3 * c] * e[c] - damp[r + 3 * c] * u[c];
        F[r] = f;
    }
}

void DPFOTH(const float* pos, const float* vel, const float* stiff, const float* damp,
            const float* ref_global, const float* ref_vessel, const float* static_force, int ata_state,
            int T, int Tmax, const float* ftmax, float* tforce, float* tdir, const float* ttpx1,
            const float* ttpx2, int& built, float* gain, float* amat, float* factor, const int* ithrty,
            const int* ithrdp, const int* ctrl_mask, int heading_priority, float* work, int work_size,
            float& F1, float& F2, float& F3, int unit, int& status) {
    status = 0;
    float F[3];
    DPFOR(pos, vel, stiff, damp, ref_global, ref_vessel, static_force, F);
    if (ata_state == 2) {
        // The first 6 Tmax words become THRALL's partial-solution table and the rest its work
        // area, which THRALL checks against 25 Tmax.
        const int rest = work_size - 6 * Tmax;
        if (rest <= 0) {
            TVQERR("DPFOTH", 2,
                   {"   Insufficient workspace. Needed:" + fio::edit_I(6 * Tmax, 5) + ". Available:" +
                    fio::edit_I(work_size, 5)},
                   SEVERITY_ERROR, unit);
            status = -1;
            return;
        }
        THRALL(F, ctrl_mask, heading_priority, T, Tmax, ftmax, tforce, tdir, ttpx1, ttpx2, ithrty, ithrdp,
               gain, amat, built, unit, status, factor, work, work + 6 * Tmax, rest);
        if (status != 0) {
            status = -1;
            return;
        }
        // THRALL has replaced F with the force the controlled thrusters deliver.
        F1 = F[0];
        F2 = F[1];
        F3 = F[2];
    } else if (ata_state == 1) {
        // Without allocation, each control-law component is multiplied by its mask entry.
        F1 = F[0] * static_cast<float>(ctrl_mask[0]);
        F2 = F[1] * static_cast<float>(ctrl_mask[1]);
        F3 = F[2] * static_cast<float>(ctrl_mask[2]);
    } else {
        F1 = F2 = F3 = 0.0f;
    }
}

void FMTHRU(std::span<const float> X, std::span<const float> V, std::span<float> F, int unit,
            int& status) {
    const std::size_t n = X.size();
    // Positions, velocities and forces must all have 3 or 6 entries, and yaw is the last entry in
    // both layouts.
    if ((n != 3 && n != 6) || V.size() != n || F.size() != n) {
        TVQERR("FMTHRU", 1, {"Number of DOFS must be 3 or 6"}, SEVERITY_ERROR, unit);
        status = -1;
        return;
    }
    status = 0;
    std::fill(F.begin(), F.end(), 0.0f);
    THRUSTER_ARRAYS& th = thruster_arrays();
    const int T = std::clamp(th.nthrus, 0, MAX_THRUSTERS);

    float fixed[3] = {0.0f, 0.0f, 0.0f};
    if (thrusters_present_flag() != 0) {
        THRUSTER_FORCE_SUM(T, th.tforce.data.data(), th.tdir.data.data(), th.ttpx1.data.data(),
                           th.ttpx2.data.data(), th.ithrdp.data.data(), 1, fixed[0], fixed[1], fixed[2]);
    }
    float dp[3] = {0.0f, 0.0f, 0.0f};
    const int state = dp_flag();
    if (state >= 1) {
        ATA_SYSTEM& ata = ata_system();
        // Yaw is entry n - 1, which is 2 in three degrees of freedom and 5 in six.
        const float pos[3] = {X[0], X[1], X[n - 1]};
        const float vel[3] = {V[0], V[1], V[n - 1]};
        int dp_status = 0;
        DPFOTH(pos, vel, ata.ata_stiffness.data.data(), ata.ata_damping.data.data(),
               ata.ata_global_ref.data.data(), ata.ata_vessel_ref.data.data(),
               ata.ata_static_force.data.data(), state, T, ALLOC_TMAX, th.ftmax.data.data(),
               th.tforce.data.data(), th.tdir.data.data(), th.ttpx1.data.data(), th.ttpx2.data.data(),
               th.dp_work_status, th.dp_work_a.data.data(), th.dp_work_b.data.data(),
               th.dp_work_c.data.data(), th.ithrty.data.data(), th.ithrdp.data.data(),
               th.control_mask.data.data(), th.heading_priority, dp_work().data(), DP_WORK_OFFERED, dp[0],
               dp[1], dp[2], unit, dp_status);
        if (dp_status != 0) {
            status = -1;
            return;
        }
    }
    F[0] = fixed[0] + dp[0];
    F[1] = fixed[1] + dp[1];
    // In six degrees of freedom, heave stays 0 from the fill above.
    F[n - 1] = fixed[2] + dp[2];

    if (n == 6) {
        // Thrust acting at the thrusters' depth heels and trims the vessel.
        float roll = 0.0f, pitch = 0.0f;
        // Every thruster up to T contributes whatever its control kind, with ttpx3 as the depth
        // lever. The 1-based accessors match slot i - 1 of the angle cache.
        for (int i = 1; i <= T; ++i) {
            const ThrusterTurn turn = THRUSTER_TURN(i - 1, th.tdir(i));
            roll -= th.tforce(i) * th.ttpx3(i) * turn.s;
            pitch += th.tforce(i) * th.ttpx3(i) * turn.c;
        }
        F[3] = roll;
        F[4] = pitch;
    }
}

}  // namespace talvex
