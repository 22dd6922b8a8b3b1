/*
 * FMTOT adds up the thruster, wave-drift, current, wind, hydrostatic, mooring and fixed terms into
 * force, each term in its own zeroed array of n components. Length checks and the thruster force
 * come first, and a failing term returns at once with force untouched. The terms that depend on
 * position alone can be served from one process-wide HeldPositionTerms record. That record is
 * filled only while at least one PositionTermsHold lives and is cleared when the last one ends.
 */
#include "loads/total_force.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "services/tvqerr.hpp"
#include "model/vessel_hydro_data.hpp"
#include "loads/envforce_current_wind.hpp"
#include "loads/envforce_drift.hpp"
#include "numerics/kinematics.hpp"
#include "loads/total_force_services.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "loads/vessel_turn.hpp"
#include "model/env_state.hpp"
#include "model/wind_params.hpp"

namespace talvex {

namespace {

// The position terms kept under a PositionTermsHold.
struct HeldPositionTerms {
    // Number of live PositionTermsHold objects; valid is set only by FMTOT while this is above 0.
    int holds = 0;
    bool valid = false;
    std::size_t n = 0;
    std::array<float, 6> position{}, wind{}, hydro{}, mooring{}, fixed{};

    // Bit-for-bit match, so 0.0 and -0.0 count as different positions; a call asking for line
    // tensions never matches, because the mooring term must run to fill them.
    bool serves(std::span<const float> p, bool tensions_wanted) const {
        return holds > 0 && valid && !tensions_wanted && p.size() == n &&
               std::memcmp(p.data(), position.data(), n * sizeof(float)) == 0;
    }
};

HeldPositionTerms& held_terms() {
    static HeldPositionTerms held;
    return held;
}

}  // namespace

PositionTermsHold::PositionTermsHold() { ++held_terms().holds; }

PositionTermsHold::~PositionTermsHold() {
    HeldPositionTerms& h = held_terms();
    // Only the outermost hold ends the kept terms, so a later hold never reuses terms evaluated
    // before it began.
    if (--h.holds == 0) h.valid = false;
}

void HYDROSTATIC_FORCE(std::span<float, 6> force, std::span<const float, 6> position,
                       std::span<const float, 9> stif) {
    // Heave, roll and pitch; with stif diagonal (k1, k2, k3) and heave 0.1 only, r = (0.1 k1, 0,
    // 0).
    const float x[3] = {position[2], position[3], position[4]};
    float r[3];
    for (int i = 0; i < 3; ++i) {
        r[i] = 0.0f;
        for (int j = 0; j < 3; ++j) r[i] += stif[static_cast<std::size_t>(i + 3 * j)] * x[j];
    }
    const float f_global[3] = {0.0f, 0.0f, -r[0]};
    const float m_global[3] = {-r[1], -r[2], 0.0f};
    // Only the tilt of the rotation is used: that of the evaluation's own
    // rotation, kept for the other terms.
    const VesselRotation& tilt = kept_vessel_rotation(position[3], position[4], position[5]);
    TILT_ROTATE(force.data(), f_global, tilt);
    TILT_ROTATE(force.data() + 3, m_global, tilt);
}

void FMTOT(std::span<float> force, std::span<const float> position, std::span<const float> velocity, int unit,
           int& status, std::span<float> line_tensions) {
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    const bool dof6 = h.dof6();
    const std::size_t n = dof6 ? 6 : 3;
    // The run's degrees of freedom fix n; a vector of another length is refused before any term is
    // evaluated.
    if (position.size() != n) {
        TVQERR("FMTOT", 1, {"Number of position components does not match the degrees of freedom of the run"},
               SEVERITY_ERROR, unit);
        status = -1;
        return;
    }
    if (velocity.size() != n || force.size() != n) {
        TVQERR("FMTOT", 2, {"Velocity and force must have as many components as the position"}, SEVERITY_ERROR,
               unit);
        status = -1;
        return;
    }
    TotalForceServices& hooks = total_force_services();
    const float psi = position[n - 1];

    // Velocity in vessel axes: the heading turn undone on the translation
    // rates, the angular rates unchanged.
    std::array<float, 6> Vv{};
    // psi is the last position component (heading in 3 components, yaw in 6); FMTHRU below still
    // gets the global velocity.
    turn_into_vessel(heading_turn(psi), velocity[0], velocity[1], Vv[0], Vv[1]);
    for (std::size_t k = 2; k < n; ++k) Vv[k] = velocity[k];
    const std::span<const float> vv(Vv.data(), n);

    std::array<float, 6> thrust{}, drift{}, current{}, wind{}, hydro{}, mooring{}, fixed{};
    auto term = [n](std::array<float, 6>& a) { return std::span<float>(a.data(), n); };

    hooks.FMTHRU(position, velocity, term(thrust), unit, status);
    if (status < 0) return;

    const CurrentProfile& cp = current_profile();
    // Before any environment the spectrum view is 1 x 1, so nfre() is 0 and the drift term stays
    // zero.
    if (h.cwad_status != 0) {
        const WaveSpectrumView s = GET_WAVESPECTRUM();
        if (s.nfre() >= 1 && s.ndir() >= 1) {
            WAFOR(term(drift), vv, psi, cp.current_speed, cp.current_direction, s.frequencies(), s.directions(),
                  s.densities(), h.cwad_dir, h.cwad_fre,
                  h.cwad, h.wddc, drift_damping_switch(h), h.wddc_rate, h.wddc_extra, unit, status);
            if (status < 0) return;
        }
    }

    // Current direction relative to the heading; with current_direction equal to psi, alpha is (1,
    // 0) and the water moves along vessel x at current_speed.
    const HeadingTurn alpha = heading_turn(cp.current_direction - psi);
    const float water[2] = {cp.current_speed * alpha.c, cp.current_speed * alpha.s};
    CURRENT_FORCE(term(current), water, vv);

    HeldPositionTerms& held = held_terms();
    if (held.serves(position, !line_tensions.empty())) {
        wind = held.wind;
        hydro = held.hydro;
        mooring = held.mooring;
        fixed = held.fixed;
    } else {
        const WindParams& wp = wind_params();
        WIND_FORCE(term(wind), wp.mean_speed, ANGLE_0_2PI(wp.direction - psi));

        if (dof6) {
            HYDROSTATIC_FORCE(std::span<float, 6>(hydro.data(), 6), std::span<const float, 6>(position.data(), 6),
                              std::span<const float, 9>(vessel_data_texts().stif));
        }

        if (hooks.MOORING_PRESENT() != 0) {
            // A copy, so status keeps its earlier value unless the mooring term fails.
            int mooring_status = status;
            hooks.FMMOOR(position, term(mooring), unit, mooring_status, line_tensions);
            if (mooring_status < 0) {
                status = mooring_status;
                return;
            }
        }

        FIXED_FORCE_VESSEL(term(fixed), position);
        // The fixed force reports failure only through the error flag.
        if (ERRFLAG_TEST() != 0) {
            status = -1;
            return;
        }
        // Kept only while a hold lives, with the exact position bits used for matching.
        if (held.holds > 0) {
            held.valid = true;
            held.n = n;
            std::copy(position.begin(), position.end(), held.position.begin());
            held.wind = wind;
            held.hydro = hydro;
            held.mooring = mooring;
            held.fixed = fixed;
        }
    }

    // In 3 components hydro stays zero, since the hydrostatic term is evaluated only in a
    // 6-degree-of-freedom run.
    for (std::size_t k = 0; k < n; ++k)
        force[k] = thrust[k] + drift[k] + current[k] + wind[k] + hydro[k] + mooring[k] + fixed[k];
}

}  // namespace talvex
