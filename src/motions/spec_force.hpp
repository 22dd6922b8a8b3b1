// The specific-force command: short-term statistics of the specific force
// (acceleration of a vessel point minus gravity, vessel axes, N/kg) from
// the WF motion, the LF tilt, or both.
#pragma once

#include <array>
#include <span>

#include "services/io_units.hpp"

namespace talvex {

// The point of the last use (m, vessel axes, X3 downwards), offered again.
struct SpecForcePoint {
    std::array<float, 3> X{};
};
SpecForcePoint& spec_force_point();
void reset_spec_force_point();

// units: the unit vector (output element 2, report file element 4);
// position: 6 or 3 values, the last the heading; duration T (s).  status 0
// on success or when the user leaves the menu; -1 after a reported failure;
// otherwise the negative status of a question or of the LF chain.
void SPEC_FORCE(std::span<int, UNIT_VECTOR_LENGTH> units, std::span<float> position, float& duration,
                int& status);

}  // namespace talvex
