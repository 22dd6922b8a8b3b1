/*
 * Computes the current, wind and fixed forces on the vessel in vessel axes and sums them with the
 * wave-drift force into the environmental force on a vessel at rest. Current and wind coefficients
 * come from the shared vessel hydro data. One helper interpolates a coefficient table at a
 * direction and scales it by a speed or its square. ENVIRONMENT_FORCE zeroes every output first,
 * then calls drift, current, wind and fixed force in turn. It returns status -1, with the total
 * left at zero, when the drift force or the fixed-force query fails.
 */
#include "loads/envforce_current_wind.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "services/tvqerr.hpp"
#include "model/vessel_hydro_data.hpp"
#include "loads/envforce_drift.hpp"
#include "numerics/kinematics.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "model/env_state.hpp"
#include "model/wind_params.hpp"
#include "numerics/tables.hpp"
#include "model/fixed_force.hpp"
#include "loads/vessel_turn.hpp"

namespace talvex {
namespace {

void zero(std::span<float> v) { std::fill(v.begin(), v.end(), 0.0f); }

// Adds scale * (coefficients of table at key) to force.  A table that is
// absent or does not fit its direction list contributes nothing.
void add_interpolated(std::span<float> force, const HydroArray<float>& table, const HydroArray<float>& keys,
                      float key, float scale) {
    const int n = static_cast<int>(force.size());
    if (!table.allocated() || !keys.allocated()) return;
    const int nk = keys.extent(1);
    // The table holds nk directions by at least n components. values has room for 6 components, so
    // callers must keep n at 6 or below.
    if (nk < 1 || table.extent(1) != nk || table.extent(2) < n) return;
    // The slopes are not wanted: an empty slope view leaves them unformed.
    float values[6], slopes[1];
    // Column k + 1 of the table view, which has leading dimension nk, holds component k over the
    // direction keys.
    INTERP_COLUMN_CLAMPED(StridedView<float>(values, n), StridedView<float>(slopes, 0), key,
                          StridedView<const float>(keys.data(), nk),
                          StridedView2<const float>(table.data(), nk, n, nk), nk);
    for (int k = 0; k < n; ++k) force[static_cast<std::size_t>(k)] += values[k] * scale;
}

}  // namespace

void CURRENT_FORCE(std::span<float> force, std::span<const float> current, std::span<const float> V) {
    zero(force);
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    const int n = static_cast<int>(force.size());
    // The force stays zero without current data, for a count other than 3 or 6, or when V or
    // current is too short.
    if (h.ccur_status == 0 || (n != 3 && n != 6) || V.size() < force.size() || current.size() < 2) return;

    // Example: current (1, 0) and V (0.5, 0) give ur (0.5, 0), U2 0.25, U 0.5 and beta 0. The
    // quadratic table is then scaled by 0.25 and the linear table by 0.5.
    const float ur1 = current[0] - V[0], ur2 = current[1] - V[1];
    const float U2 = ur1 * ur1 + ur2 * ur2;
    const float U = std::sqrt(U2);
    const float beta = ATAN2_0_2PI(PI_F, ur2, ur1);
    add_interpolated(force, h.ccurq, h.ccurq_dir, beta, U2);
    add_interpolated(force, h.ccurl, h.ccurl_dir, beta, U);

    // Linear damping over all columns of the matrix.
    if (h.cdmpl.allocated() && h.cdmpl.extent(1) >= n) {
        // The matrix is stored column by column with its row count as the leading dimension, and
        // only its first n columns act on V.
        const int rows = h.cdmpl.extent(1);
        const int cols = std::min(h.cdmpl.extent(2), n);
        for (int k = 0; k < n; ++k) {
            float d = 0.0f;
            for (int m = 0; m < cols; ++m) d += h.cdmpl.data()[k + m * rows] * V[static_cast<std::size_t>(m)];
            force[static_cast<std::size_t>(k)] -= d;
        }
    }

    // Quadratic damping driven by the velocity of the point r.
    float cq[6] = {0, 0, 0, 0, 0, 0};
    if (h.cdmpq.allocated()) {
        // Coefficients past the stored size stay 0.
        const int m = std::min(static_cast<int>(h.cdmpq.size()), n);
        for (int k = 0; k < m; ++k) cq[k] = h.cdmpq.data()[k];
    }
    const std::array<float, 3>& r = vessel_data_texts().cdmpq_r;
    if (n == 6) {
        const float omega[3] = {V[3], V[4], V[5]};
        // The point velocity is v + omega x r. The damping force there gives the moment r x Fq
        // about the origin, added to the rotational quadratic damping.
        const auto wr = CROSS_PRODUCT(omega, r.data());
        float Fq[3];
        for (int k = 0; k < 3; ++k) {
            const float p = V[static_cast<std::size_t>(k)] + wr[static_cast<std::size_t>(k)];
            Fq[k] = cq[k] * std::fabs(p) * p;
        }
        const auto Mq = CROSS_PRODUCT(r.data(), Fq);
        for (int k = 0; k < 3; ++k) {
            force[static_cast<std::size_t>(k)] -= Fq[k];
            force[static_cast<std::size_t>(k + 3)] -=
                cq[k + 3] * std::fabs(omega[k]) * omega[k] + Mq[static_cast<std::size_t>(k)];
        }
    } else {
        const float omega = V[2];
        // The planar velocity at r is scaled by its magnitude rather than by the absolute value of
        // each component. For example, (3, 4) gives p 5 and Fx = cq[0] * 5 * 3.
        const float p1 = V[0] - omega * r[1], p2 = V[1] + omega * r[0];
        const float p = std::sqrt(p1 * p1 + p2 * p2);
        const float Fx = cq[0] * p * p1, Fy = cq[1] * p * p2;
        force[0] -= Fx;
        force[1] -= Fy;
        force[2] -= r[0] * Fy - r[1] * Fx + cq[2] * std::fabs(omega) * omega;
    }
}

void WIND_FORCE(std::span<float> force, float speed, float direction) {
    zero(force);
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    if (h.cwin_status == 0 || force.size() > 6) return;
    add_interpolated(force, h.cwin, h.cwin_dir, ANGLE_0_2PI(direction), speed * speed);
}

void FIXED_FORCE_VESSEL(std::span<float> force, std::span<const float> position) {
    const std::size_t n = position.size();
    if (force.size() != n) throw std::invalid_argument("FIXED_FORCE_VESSEL: force and position differ in length");
    zero(force);
    float F[6] = {0, 0, 0, 0, 0, 0};
    float a[3] = {0, 0, 0};
    // The query clears the error flag and raises it when it fails.
    if (!get_fixedforce(std::span<float>(F, n), std::span<float>(a, 3))) return;
    if (n == 6) {
        // The heading turn taken back first, then the tilt.
        const VesselRotation& r = kept_vessel_rotation(position[3], position[4], position[5]);
        float turned[3], Fv[3];
        // The turns do not commute, so the order matters.
        turn_into_vessel(HeadingTurn{r.cos_yaw, r.sin_yaw}, F[0], F[1], turned[0], turned[1]);
        turned[2] = F[2];
        TILT_ROTATE(Fv, turned, r);
        float M[3];
        XVECPR(a, Fv, M);
        for (int k = 0; k < 3; ++k) {
            force[static_cast<std::size_t>(k)] = Fv[k];
            // The moment of the turned force about the origin from the attack point a, plus the
            // fixed moment.
            force[static_cast<std::size_t>(k + 3)] = M[k] + F[k + 3];
        }
    } else {
        float f[3] = {0, 0, 0};
        turn_into_vessel(heading_turn(position[2]), F[0], F[1], f[0], f[1]);
        force[0] = f[0];
        force[1] = f[1];
        force[2] = a[0] * f[1] - a[1] * f[0] + F[2];
    }
}

void ENVIRONMENT_FORCE(std::span<float> total, std::span<float> drift, std::span<float> wind,
                       std::span<float> current, std::span<float> fixed, std::span<const float> position,
                       int unit, int& status) {
    zero(total);
    zero(drift);
    zero(wind);
    zero(current);
    zero(fixed);
    status = 0;
    const std::size_t n = position.size();
    // An empty position leaves every output zero with status 0.
    if (n == 0) return;
    const float psi = position[n - 1];
    const float zero_velocity[6] = {0, 0, 0, 0, 0, 0};
    // The velocity is zero because the vessel is at rest, so the damping terms vanish and only the
    // water velocity acts.
    const std::span<const float> V(zero_velocity, std::min<std::size_t>(n, 6));
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    const CurrentProfile& cp = current_profile();

    if (h.cwad_status == 1) {
        const WaveSpectrumView s = GET_WAVESPECTRUM();
        if (s.nfre() >= 1) {
            WAFOR(drift, V, psi, cp.current_speed, cp.current_direction, s.frequencies(), s.directions(),
                  s.densities(), h.cwad_dir, h.cwad_fre,
                  h.cwad, h.wddc, drift_damping_switch(h), h.wddc_rate, h.wddc_extra, unit, status);
            if (status < 0) {
                status = -1;
                return;
            }
        }
    }

    // The current direction is taken relative to the heading, which turns the water velocity into
    // vessel axes.
    const float alpha = cp.current_direction - psi;
    const float water[2] = {cp.current_speed * std::cos(alpha), cp.current_speed * std::sin(alpha)};
    CURRENT_FORCE(current, water, V);

    const WindParams& wp = wind_params();
    float x = wp.direction - psi;
    // Adding 2 pi once covers x down to -2 pi, and fmod covers values of 2 pi and above. For
    // example, direction 0.5 and psi 6.0 give -5.5 + 6.283 = 0.783.
    if (x < 0.0f) x += 2.0f * PI_F;
    x = std::fmod(x, 2.0f * PI_F);
    WIND_FORCE(wind, wp.mean_speed, x);

    FIXED_FORCE_VESSEL(fixed, position);
    if (ERRFLAG_TEST() != 0) {
        status = -1;
        return;
    }
    // Only the components that every vector has are summed.
    const std::size_t m = std::min({total.size(), drift.size(), current.size(), wind.size(), fixed.size()});
    for (std::size_t k = 0; k < m; ++k) total[k] = drift[k] + current[k] + wind[k] + fixed[k];
}

}  // namespace talvex
