// The DP system editor of the SYSTEM.MODIFY menu: the automatic thruster
// assistance (ATA), a linear controller acting in surge, sway and yaw.
// Stored in SI units; asked in kN, kNm and degrees.
#pragma once

#include <cstdint>
#include <span>

#include "model/thruster_system.hpp"

namespace talvex {

// Edits the controller's matrices, references, static force, control mask
// and heading priority.  Leaving with Return switches the ATA on
// (ata_state 1) whatever it was; an aborted menu answer leaves ata_state
// as it was.  units: the unit list (element 2 the output unit).
void MODIFY_ATA_MENU(Grid2<float, 3, 3>& ata_stiffness, Grid2<float, 3, 3>& ata_damping,
                     Vec1<float, 3>& ata_global_ref, Vec1<float, 2>& ata_vessel_ref,
                     Vec1<float, 3>& ata_static_force, Vec1<std::int32_t, 3>& control_mask,
                     std::int32_t& heading_priority, std::int32_t& ata_state, std::span<const int> units,
                     float deg_per_rad);

}  // namespace talvex
