// Stiffness matrix of the mooring system at a vessel position.
#pragma once

#include <array>
#include <span>

namespace talvex {

// K[r][c]: reaction in degree of freedom r per unit displacement in degree
// of freedom c, SI units (N/m, N/rad, N m/m, N m/rad), reference vessel axes.
using StiffnessMatrix = std::array<std::array<float, 6>, 6>;

// Central differences of the mooring force at the 6-component position p0
// (X1, X2, X3 in m; roll, pitch, yaw in rad): 2 m along each vessel axis of
// the reference attitude and 2 deg about each rotation axis through the
// vessel origin.  Forces and moments of the displaced positions are taken
// back to the reference vessel axes; column c = (G- - G+) / dx_c, so that a
// restoring reaction gives positive diagonal terms.  Thrusters are not
// included.  status -1 when a force evaluation failed (reported by FMMOOR on
// unit); K is then left unchanged.
void MOORING_STIFFNESS(std::span<const float, 6> p0, StiffnessMatrix& K, int unit, int& status);

}  // namespace talvex
