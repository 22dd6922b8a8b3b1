// The force model that the motion computations evaluate: the total force on
// the vessel, FMTOT by default.  Tests install analytic models and put the
// default back with reset_motions_services().  It is kept apart from the
// equilibrium solver's force seam, so that a model installed here never
// changes an equilibrium.
#pragma once

#include <functional>
#include <span>

namespace talvex {

// force (vessel axes of position), position, velocity, unit, status,
// per-line tensions (may be empty): the arguments of FMTOT.
using MotionForceFunction = std::function<void(std::span<float>, std::span<const float>, std::span<const float>,
                                               int, int&, std::span<float>)>;

struct MotionsServices {
    MotionForceFunction FMTOT;
    // Told of every grid frequency of the LF extreme computation with the
    // drift-induced response ordinates of its components; empty by default
    // (tests record the grid through it).
    std::function<void(float, std::span<const float>)> EXTCTS_GRID_POINT;
};
MotionsServices& motions_services();
void reset_motions_services();

}  // namespace talvex
