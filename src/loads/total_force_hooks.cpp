// The program's own entries of the total-force services.
//
// The thruster and dynamic-positioning force is not built yet: its entry
// gives a zero force with status 0.  The entries for the mooring force, the
// wave spectrum and the settings words forward to their owners once those
// are part of the program; until then they are quiet stand-ins (no mooring
// force, no wave spectrum, flags from the thruster tables).
#include "loads/total_force_hooks.hpp"

#include <algorithm>

#include "model/thruster_system.hpp"

namespace talvex {
namespace {

std::int32_t& standin_env_forces_valid() {
    static std::int32_t word = 0;
    return word;
}

TotalForceHooks defaults() {
    TotalForceHooks h;
    h.FMTHRU = [](std::span<const float>, std::span<const float>, std::span<float> force, int, int& status) {
        std::fill(force.begin(), force.end(), 0.0f);
        status = 0;
    };
    h.FMMOOR = [](std::span<const float>, std::span<float> force, int, int&, std::span<float>) {
        std::fill(force.begin(), force.end(), 0.0f);
    };
    h.GET_WAVESPECTRUM = [] {
        static const float zero[1] = {0.0f};
        return EnvSpectrumView{zero, 1, 1, 1};
    };
    h.MOORING_PRESENT = [] { return std::int32_t{0}; };
    h.THRUSTERS_PRESENT = [] { return std::int32_t{thruster_arrays().nthrus > 0 ? 1 : 0}; };
    h.DP_FLAG = [] { return ata_system().ata_state; };
    h.ENV_FORCES_VALID = []() -> std::int32_t& { return standin_env_forces_valid(); };
    return h;
}

}  // namespace

TotalForceHooks& total_force_hooks() {
    static TotalForceHooks hooks = defaults();
    return hooks;
}

void reset_total_force_hooks() {
    total_force_hooks() = defaults();
    standin_env_forces_valid() = 0;
}

}  // namespace talvex
