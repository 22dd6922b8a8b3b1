/*
 * Holds the run's single MotionsServices object. It is built on first use with an FMTOT hook that
 * passes every argument straight to FMTOT, and with an empty grid-point hook.
 * reset_motions_services() puts that default back.
 */
#include "motions/motion_services.hpp"

#include "loads/total_force.hpp"

namespace talvex {

namespace {
MotionsServices defaults() {
    return MotionsServices{[](std::span<float> force, std::span<const float> position,
                              std::span<const float> velocity, int unit, int& status,
                              std::span<float> tensions) {
                               FMTOT(force, position, velocity, unit, status, tensions);
                           },
                           {}};
}
}  // namespace

MotionsServices& motions_services() {
    static MotionsServices services = defaults();
    return services;
}

void reset_motions_services() { motions_services() = defaults(); }

}  // namespace talvex
