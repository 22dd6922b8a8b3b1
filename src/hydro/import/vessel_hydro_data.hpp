// The vessel's hydrodynamic data.  This file holds the flags the main
// program and the top-level menus use; the import adds its tables here.
#pragma once

#include <cstdint>

namespace talvex {

struct VESSEL_HYDRO_DATA {
    // false (0) for 3 degrees of freedom, true (-1) for 6; set once at
    // start-up from the start question.
    std::int32_t six_dof = 0;
    // 1 after a successful read, 0 after a failed one.
    std::int32_t mass_present = 0;
    std::int32_t current_present = 0;
    std::int32_t wind_present = 0;
    std::int32_t wave_drift_present = 0;
};

VESSEL_HYDRO_DATA& vessel_hydro_data();
// Marks the resizable tables of the block as not allocated (called once at
// start-up; the flags are left alone).
void NULLIFY_MODEL_ARRAYS();
// Back to the start-up values (tests).
void reset_vessel_hydro_data();

}  // namespace talvex
