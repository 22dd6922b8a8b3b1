// Thruster tables, the automatic thruster assistance (DP) settings and the
// predefined curve sets of the model store.
//
// One instance of each block for the run: thruster_arrays(), ata_system()
// and curve_sets().  The reset_* routines restore the start-up state.
#pragma once

#include <array>
#include <cstdint>

#include "model/model_tables.hpp"
#include "model/mooring_system.hpp"

namespace talvex {

inline constexpr int MAX_THRUSTERS = 16;       // size of the thruster arrays
inline constexpr int MAX_FILE_THRUSTERS = 12;  // thrusters a file or the editor may define
inline constexpr int DP_WORK_A_SIZE = 72;
inline constexpr int DP_WORK_B_SIZE = 72;
inline constexpr int DP_WORK_C_SIZE = 24;

inline constexpr float THRUSTER_DEFAULT_FTMAX = 800.0e3f;  // N
inline constexpr std::int32_t THRUSTER_DEFAULT_ITHRTY = 2;
inline constexpr std::int32_t THRUSTER_DEFAULT_ITHRDP = 1;

struct THRUSTER_ARRAYS {
    std::int32_t nthrus = 0;
    Vec1<float, MAX_THRUSTERS> ttpx1, ttpx2, ttpx3;  // position in vessel axes, m
    Vec1<float, MAX_THRUSTERS> tforce;               // N
    Vec1<float, MAX_THRUSTERS> tdir;                 // rad
    Vec1<float, MAX_THRUSTERS> ftmax;                // capacity, N
    Vec1<std::int32_t, MAX_THRUSTERS> ithrty;        // 1 or 2
    Vec1<std::int32_t, MAX_THRUSTERS> ithrdp;        // 2 = takes part in the DP allocation
    Vec1<std::int32_t, 3> control_mask;              // surge, sway, yaw: 1 controlled
    std::int32_t heading_priority = 1;
    // Work tables of the DP force allocation; their layout is that code's.
    Vec1<float, DP_WORK_A_SIZE> dp_work_a;
    Vec1<float, DP_WORK_B_SIZE> dp_work_b;
    Vec1<float, DP_WORK_C_SIZE> dp_work_c;
    std::int32_t dp_work_status = 0;
};

THRUSTER_ARRAYS& thruster_arrays();
// No thrusters, arrays zero with the defaults ftmax 800 kN, ithrty 2,
// ithrdp 1, control mask (1, 1, 1), heading priority 1.
void reset_thruster_arrays();

// ata_state values
inline constexpr std::int32_t ATA_NOT_DEFINED = -1;
inline constexpr std::int32_t ATA_OFF = 0;
inline constexpr std::int32_t ATA_ON = 1;
inline constexpr std::int32_t ATA_ON_CONTROLLED = 2;
inline constexpr int ATA_REALS = 26;

struct ATA_SYSTEM {
    Grid2<float, 3, 3> ata_stiffness;  // column by column
    Grid2<float, 3, 3> ata_damping;
    Vec1<float, 3> ata_global_ref;    // x1, x2 (m), heading (rad)
    Vec1<float, 2> ata_vessel_ref;    // x, y (m)
    Vec1<float, 3> ata_static_force;  // N, N, N m
    std::int32_t ata_state = ATA_NOT_DEFINED;
};

ATA_SYSTEM& ata_system();
// The 26 reals 0 and ata_state -1 (the main program's start-up clearing).
void reset_ata_system();

struct CURVE_SETS {
    // Per set: number of points, kind (0 GLOBAL, 1 LOCAL), index of its first
    // point in the point table, number of its first node.
    FieldTable<std::int32_t, MAX_CURVE_SETS, CURVE_SET_WORDS> set_table;
    std::array<std::array<char, 72>, MAX_CURVE_SETS> text{};
    // x, y, z (m) of the points of all sets in set order: (coordinate, point).
    Grid2<float, 3, MAX_CURVE_POINTS> points;
};

CURVE_SETS& curve_sets();
void reset_curve_sets();

}  // namespace talvex
