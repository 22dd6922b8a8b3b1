// Export of the vessel's hydrodynamic data as a TARNO vessel data text file
// (mass, hydrostatic stiffness, current and damping, wind, motion transfer
// functions, wave drift and wave-drift damping), readable again through the
// system's own vessel-file import.
#pragma once

#include <span>

namespace talvex {

inline constexpr const char* TARNO_DEFAULT_NAME = "tzofil.tzo";
inline constexpr int TARNO_EXPORT_UNIT = 22;

// Both files carry every table the vessel data hold, the wave-drift damping
// included (its records after the drift records), so that the system's own
// import reads back what was written.
// The six-degree-of-freedom file (rows of 6 values, stiffness block; the
// damping records hold the rows of all six degrees of freedom).
void EXPORT_TARNO_MASS();
// The three-degree-of-freedom file (rows of surge, sway, yaw).
void EXPORT_TARNO_DAMPING();

// index(1..n) receives the positions of values(1..n) in ascending order of
// value, by heap sort with strict comparisons (equal values keep the order
// the sort gives them).  values is not changed; n < 1 does nothing.
void INDEX_HEAPSORT(int n, std::span<const float> values, std::span<int> index);

}  // namespace talvex
