// Time integration of the transient motion after a line failure.
#include "motions/transient.hpp"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "model/vessel_hydro_data.hpp"
#include "motions/motion_services.hpp"
#include "motions/transient_kinematics.hpp"
#include "services/tvqerr.hpp"

namespace talvex {

namespace {

// Inverse mass matrix (6 x 6, column by column) of the run's degrees of
// freedom; in 3 degrees of freedom the inverse of the surge, sway, yaw block
// is spread over the degrees of freedom 1, 2 and 6.  false when MINPD fails.
bool inverse_mass(int ndof, std::array<float, 36>& minv) {
    // Copies the leading ndof x ndof part of the mass matrix into a, column by column with leading
    // dimension ndof. MINPD then inverts it in place, and a negative ierr means failure.
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    std::array<float, 36> a{};
    for (int j = 1; j <= ndof; ++j)
        for (int i = 1; i <= ndof; ++i) a[static_cast<std::size_t>((i - 1) + ndof * (j - 1))] = h.mass(i, j);
    int ierr = 0;
    MINPD(a.data(), ndof, ndof, ierr);
    if (ierr < 0) return false;
    minv.fill(0.0f);
    if (ndof == 6) {
        minv = a;
        return true;
    }
    // In 3 DOF the 3 x 3 inverse goes to rows and columns 1, 2 and 6 of the 6 x 6 matrix; for
    // example, a[8] goes to minv[35]. All other entries stay zero.
    constexpr int dof[3] = {0, 1, 5};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) minv[static_cast<std::size_t>(dof[i] + 6 * dof[j])] = a[static_cast<std::size_t>(i + 3 * j)];
    return true;
}

}  // namespace

TransientPointExtremes TRANSIENT_POINT_EXTREMES(float dt, int K, StridedView2<const float> table, float direction,
                                                std::span<const float, 3> fixed_point) {
    TransientPointExtremes e;
    const float c = std::cos(direction), s = std::sin(direction);
    for (int i = 1; i <= K; ++i) {
        const float t = static_cast<float>(i - 1) * dt;
        // Horizontal displacement from the first row, projected on the direction. Direction 0
        // gives the x1 displacement.
        const float offset = (table(i, 1) - table(1, 1)) * c + (table(i, 2) - table(1, 2)) * s;
        const float d1 = table(i, 1) - fixed_point[0], d2 = table(i, 2) - fixed_point[1],
                    d3 = table(i, 3) - fixed_point[2];
        const float dist = std::sqrt(d1 * d1 + d2 * d2 + d3 * d3);
        // Strict comparisons keep the first time at which each extreme is reached.
        if (offset > e.offset) {
            e.offset = offset;
            e.offset_time = t;
        }
        if (dist > e.far) {
            e.far = dist;
            e.far_time = t;
        }
        if (dist < e.near) {
            e.near = dist;
            e.near_time = t;
        }
    }
    return e;
}

// Row count including t = 0, with T/dt truncated. T = 100 and dt = 0.5 give 201.
int transient_rows(float dt, float T) { return static_cast<int>(T / dt) + 1; }

void TRACAL(std::span<const int, UNIT_VECTOR_LENGTH> units, float dt, int& K, std::span<const float, 6> position,
            StridedView2<float> transient_positions, int nlin, std::span<const std::int32_t> line_list,
            std::span<float, MAX_LINES> line_max_tension, std::span<float, MAX_LINES> line_max_tension_time,
            std::span<float, MAX_LINES> line_min_safety, std::span<float, MAX_LINES> line_min_safety_time,
            int& status) {
    status = 0;
    const int unit = units[UV_MESSAGE - 1];
    // Tables smaller than the requested simulation are a calling error. This throws instead of
    // reporting.
    if (K > transient_positions.extent1 || transient_positions.extent2 < TRANSIENT_COLUMNS ||
        nlin > static_cast<int>(line_list.size()) || nlin > MAX_LINES)
        throw std::logic_error("TRACAL: result tables smaller than the simulation");
    const int ndof = vessel_hydro_data().ndof();

    // The mass status says the table is there; a table of another size
    // would be read past its end.
    const HydroArray<float>& mass = vessel_hydro_data().mass;
    if (mass.rank() != 2 || mass.extent(1) != ndof || mass.extent(2) != ndof) {
        TVQERR("TRACAL", 4, {"Mass matrix of the vessel is not defined for " + std::to_string(ndof) + " DOF"},
               SEVERITY_ERROR, unit);
        status = -1;
        K = 0;
        return;
    }
    std::array<float, 36> minv{};
    if (!inverse_mass(ndof, minv)) {
        TVQERR("TRACAL", 1, {"Mass matrix is not positive definite", "Error in MINPD"}, SEVERITY_ERROR, unit);
        status = -1;
        K = 0;
        return;
    }
    // With no rows requested, the call returns after the mass checks and writes nothing into the
    // tables.
    if (K < 1) return;

    std::array<float, 6> X{}, V{}, F{};
    for (int c = 0; c < 6; ++c) X[static_cast<std::size_t>(c)] = position[static_cast<std::size_t>(c)];
    // Row 1 holds the start position; the velocity V starts at zero.
    for (int c = 1; c <= TRANSIENT_COLUMNS; ++c) transient_positions(1, c) = X[static_cast<std::size_t>(c - 1)];

    // 3-degree-of-freedom vectors handed to the force model.
    std::array<float, 3> x3{}, v3{}, f3{};
    std::array<float, MAX_LINES> tension{};
    const MotionForceFunction& force = motions_services().FMTOT;
    MOORING_SYSTEM& ms = mooring_system();

    // Each step evaluates the force at the state stored in row i-1. It hands that force to ACCAL
    // and stores X as ACCAL leaves it in row i.
    for (int i = 2; i <= K; ++i) {
        int fst = 0;
        if (ndof == 6) {
            force(F, X, V, unit, fst, tension);
        } else {
            // The 3-DOF force model works on surge, sway and yaw. Its forces go back to slots 1, 2
            // and 6, with the other slots zero.
            x3 = {X[0], X[1], X[5]};
            v3 = {V[0], V[1], V[5]};
            force(f3, x3, v3, unit, fst, tension);
            F = {f3[0], f3[1], 0.0f, 0.0f, 0.0f, f3[2]};
        }
        if (fst < 0) {
            TVQERR("TRACAL", 3, {"Force evaluation failed", "Transient simulation not completed"}, SEVERITY_ERROR,
                   unit);
            status = -1;
            // K is cut down to the rows already written, so callers see only the completed part.
            K = i - 1;
            return;
        }

        // Extremes of the line tensions at the start of the step; strict
        // comparisons keep the first time of a recurring extreme.
        const float t = static_cast<float>(i - 2) * dt;
        for (int n = 0; n < nlin; ++n) {
            const int L = line_list[static_cast<std::size_t>(n)];
            // Line numbers outside 1..MAX_LINES are skipped.
            if (L < 1 || L > MAX_LINES) continue;
            const std::size_t l = static_cast<std::size_t>(L - 1);
            const float T = tension[l];
            if (T > line_max_tension[l]) {
                line_max_tension[l] = T;
                line_max_tension_time[l] = t;
            }
            // The safety factor is breaking strength over tension, taken only for a positive
            // tension. Example: 5000 over 1250 gives 4.
            if (T > 0.0f) {
                const float sf = ms.brklin(L) / T;
                if (sf < line_min_safety[l]) {
                    line_min_safety[l] = sf;
                    line_min_safety_time[l] = t;
                }
            }
        }

        int ierr = 0;
        ACCAL(i, dt, minv.data(), F.data(), X.data(), V.data(), unit, ierr);
        if (ierr < 0) {
            TVQERR("TRACAL", 2, {"Transient simulation not completed", ""}, SEVERITY_ERROR, unit);
            status = -1;
            K = i - 1;
            return;
        }
        // In 3 DOF, heave, roll and pitch are reset to their start values at every row.
        if (ndof == 3)
            for (int c = 2; c <= 4; ++c) X[static_cast<std::size_t>(c)] = position[static_cast<std::size_t>(c)];
        for (int c = 1; c <= TRANSIENT_COLUMNS; ++c) transient_positions(i, c) = X[static_cast<std::size_t>(c - 1)];
    }
}

void TRANSIENT_POINT_POSITION(float X1, float X2, float X3, float PHI, float THETA, float PSI, float XP, float YP,
                              float ZP, float& P1, float& P2, float& P3) {
    float R[9];
    // Rotates the body point by the Euler matrix and adds the result to the origin position to get
    // the point's position.
    EULER_ROTATION_MATRIX(PHI, THETA, PSI, R);
    const float p[3] = {XP, YP, ZP};
    float g[3];
    MATRIX_VECTOR_3(R, p, g);
    P1 = X1 + g[0];
    P2 = X2 + g[1];
    P3 = X3 + g[2];
}

}  // namespace talvex
