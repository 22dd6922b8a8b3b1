// Static equilibrium of the vessel: a damped Newton iteration on the total
// force with a central-difference Jacobian.
#pragma once

#include <functional>
#include <span>

#include "services/io_units.hpp"

namespace talvex {

// The force evaluation the solver drives to zero, with FMTOT's arguments:
// force (out, vessel axes), position, velocity, error unit, status.
using EquilibriumForceFunction =
    std::function<void(std::span<float>, std::span<const float>, std::span<const float>, int, int&)>;

// The services the solver calls: the force evaluation, FMTOT by default;
// tests install analytic force fields here and reset afterwards.
struct EquilibriumServices {
    EquilibriumForceFunction FMTOT;
};
EquilibriumServices& equilibrium_services();
void reset_equilibrium_services();

// Per-degree-of-freedom constants (surge, sway, heave, roll, pitch, yaw).
inline constexpr float EQL_NOMINAL_STEP[6] = {1.0f, 1.0f, 0.1f, 0.001f, 0.001f, 0.01f};
inline constexpr float EQL_MAX_STEP[6] = {5.0f, 5.0f, 0.5f, 0.01f, 0.01f, 0.1f};
inline constexpr float EQL_FORCE_SCALE[6] = {100.0f, 100.0f, 100.0f, 1000.0f, 1000.0f, 1000.0f};
inline constexpr float EQL_POSITION_TOLERANCE[6] = {0.001f, 0.001f, 0.001f, 0.0001f, 0.0001f, 0.0001f};
inline constexpr int EQL_MAX_ITERATIONS = 1000;

// Outcome of EQLSOLVE (negative values: the force evaluation failed and
// its status is returned unchanged).
inline constexpr int EQL_CONVERGED = 0;
inline constexpr int EQL_ITERATION_LIMIT = 1;
inline constexpr int EQL_SINGULAR = 2;

// Equilibrium position X (n = 3 or 6 components) from the start X0.
// units: the unit list of the run (element 11 the error unit, element 4 the
// report unit).  status: 0 converged, 1 iteration limit (X the last
// evaluated position, warning given), 2 singular Jacobian or a non-finite
// Newton step (X the position of the pass), negative after a failed force
// evaluation (X undefined).
void EQLSOLVE(int n, std::span<const float> X0, std::span<float> X,
              std::span<const int, UNIT_VECTOR_LENGTH> units, int& status);

// Helpers of the solver, exposed for tests.
// sqrt(sum (v_i / scale_i)^2 / n) with the scales of the n-DOF run.
float EQL_SCALED_RMS(std::span<const float> v, std::span<const float> scale);
// v / c when c = max |v_i / s_i| exceeds 1, else v unchanged.
void EQL_LIMIT_STEP(std::span<float> v, std::span<const float> s);

// Statistics of the last EQLSOLVE call (passes and force evaluations), for
// benchmarks and tests.
struct EquilibriumSolverStats {
    int count = 0;        // iteration count as the solver counts it
    int evaluations = 0;  // force evaluations, Jacobian columns included
    int jacobians = 0;    // Jacobians formed
    int marches = 0;      // force-direction march steps taken
};
const EquilibriumSolverStats& equilibrium_solver_stats();

}  // namespace talvex
