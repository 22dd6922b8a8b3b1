// The services that the total force and the environmental forces take from
// other parts of the loads subsystem and from the run's settings words:
// thruster and positioning force, mooring force and four flags.  Each entry
// can be replaced (tests install doubles); reset_total_force_services()
// restores the program's own.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace talvex {

struct TotalForceServices {
    // Position and velocity (global form), force (out, same length), unit, status.
    std::function<void(std::span<const float>, std::span<const float>, std::span<float>, int, int&)> FMTHRU;
    // Position, force (out), unit, status, line tensions by line number
    // (empty: not wanted).
    std::function<void(std::span<const float>, std::span<float>, int, int&, std::span<float>)> FMMOOR;
    std::function<std::int32_t()> MOORING_PRESENT;
    std::function<std::int32_t()> THRUSTERS_PRESENT;
    std::function<std::int32_t()> DP_FLAG;
    std::function<std::int32_t&()> ENV_FORCES_VALID;
};

TotalForceServices& total_force_services();
void reset_total_force_services();

}  // namespace talvex
