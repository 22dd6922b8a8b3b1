// The transient motion of the vessel after a line failure: the time
// integration of the rigid-body motion under the total force with the
// mooring in its present state (broken lines are those whose intact flag is
// 0), and the global position of a vessel point along the result.
//
// The result tables are owned by the transient command.  The position
// table is K rows x 6 columns, column by column (X1, X2, X3 in m, global;
// roll, pitch, yaw in rad); row i belongs to the time (i - 1) dt.
#pragma once

#include <cstdint>
#include <span>

#include "model/mooring_system.hpp"
#include "numerics/strided.hpp"
#include "services/io_units.hpp"

namespace talvex {

inline constexpr int TRANSIENT_COLUMNS = 6;
inline constexpr float TRANSIENT_MAX_TIME = 10000.0f;  // s
inline constexpr float TRANSIENT_MIN_STEP = 0.01f;     // s
inline constexpr float TRANSIENT_MAX_STEP = 10.0f;     // s
inline constexpr float TRANSIENT_NO_SAFETY = 1000.0f;  // safety factor before any tension is met

// Simulates K rows from the start position (6 components, also in a
// 3-degree-of-freedom run) at rest, with the time step dt (s), by the
// semi-implicit Euler steps of ACCAL under the motion force model
// (motions_services().FMTOT).  The degrees of freedom and the mass matrix
// come from VESSEL_HYDRO_DATA; in 3 degrees of freedom the force model sees
// (X1, X2, yaw) and X3, roll and pitch keep their start values.
//
// The line tensions of the force model are taken at the start of each step
// (t = 0, dt, ..., (K - 2) dt): for each of the nlin lines of line_list the
// largest tension (N) and the smallest safety factor brklin / T (tensions
// above 0 only) are kept with their first times, in the four per-line tables
// (entry n - 1 for line n, MAX_LINES entries each), updated in place.
//
// units: element 11 receives the error reports and is passed to the force
// model.  status 0, or -1 after a report under "TRACAL": 1 the mass matrix is
// not positive definite (no row written); 2 a step failed in ACCAL; 3 the
// force model failed; 4 the mass table does not hold NDOF x NDOF (no row
// written).  K comes back as the number of rows written (0 after
// error 1, the rows up to the failure after errors 2 and 3).
void TRACAL(std::span<const int, UNIT_VECTOR_LENGTH> units, float dt, int& K, std::span<const float, 6> position,
            StridedView2<float> transient_positions, int nlin, std::span<const std::int32_t> line_list,
            std::span<float, MAX_LINES> line_max_tension, std::span<float, MAX_LINES> line_max_tension_time,
            std::span<float, MAX_LINES> line_min_safety, std::span<float, MAX_LINES> line_min_safety_time,
            int& status);

// P = (X1, X2, X3) + R(PHI, THETA, PSI) (XP, YP, ZP): the global position of
// the vessel point (XP, YP, ZP) (vessel axes, m) at one row of the transient.
void TRANSIENT_POINT_POSITION(float X1, float X2, float X3, float PHI, float THETA, float PSI, float XP, float YP,
                              float ZP, float& P1, float& P2, float& P3);

// The extremes of a point's motion over K rows of its global coordinates
// (columns 1 to 3 of table, m), row i at the time (i - 1) dt: the largest
// offset from row 1 along the direction (rad, from X1 towards X2), the
// largest and the smallest distance from the fixed point, each with the
// time of its first occurrence.  The offset and the largest distance start
// from -1, the smallest distance from 1000000.
struct TransientPointExtremes {
    float offset = -1.0f, offset_time = 0.0f;
    float far = -1.0f, far_time = 0.0f;
    float near = 1000000.0f, near_time = 0.0f;
};
TransientPointExtremes TRANSIENT_POINT_EXTREMES(float dt, int K, StridedView2<const float> table, float direction,
                                                std::span<const float, 3> fixed_point);

// Number of rows of a simulation time T (s) at the step dt (s): int(T / dt) + 1.
int transient_rows(float dt, float T);

}  // namespace talvex
