// The program's own entries of the total-force services.
//
// Every entry forwards to the owner of the service: the thruster and
// positioning force, the mooring force and the run's settings words.
#include "loads/total_force_services.hpp"

#include "loads/mooring_force.hpp"
#include "loads/thrust_forces.hpp"
#include "model/mooring_system.hpp"
#include "services/stats_settings.hpp"

namespace talvex {
namespace {

TotalForceServices defaults() {
    TotalForceServices h;
    h.FMTHRU = [](std::span<const float> X, std::span<const float> V, std::span<float> force, int unit,
                  int& status) { FMTHRU(X, V, force, unit, status); };
    h.FMMOOR = [](std::span<const float> position, std::span<float> force, int unit, int& status,
                  std::span<float> tensions) {
        if (tensions.size() >= static_cast<std::size_t>(MAX_LINES)) {
            FMMOOR(position, force, unit, status, std::span<float, MAX_LINES>(tensions.data(), MAX_LINES));
        } else {
            FMMOOR(position, force, unit, status);
        }
    };
    h.MOORING_PRESENT = [] { return MOORING_PRESENT(); };
    h.THRUSTERS_PRESENT = [] { return THRUSTERS_PRESENT(); };
    h.DP_FLAG = [] { return DP_FLAG(); };
    h.ENV_FORCES_VALID = []() -> std::int32_t& { return ENV_FORCES_VALID(); };
    return h;
}

}  // namespace

TotalForceServices& total_force_services() {
    static TotalForceServices hooks = defaults();
    return hooks;
}

void reset_total_force_services() {
    total_force_services() = defaults();
}

}  // namespace talvex
