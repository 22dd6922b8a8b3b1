// The services that the total force and the environmental forces take from
// other parts of the loads subsystem and from the run's settings words:
// thruster and positioning force, mooring force, the wave spectrum in force
// and four flags.  Each entry can be replaced (tests install doubles);
// reset_total_force_services() restores the program's own.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "loads/wave_spectrum_store.hpp"

namespace talvex {

// A read-only view of the wave spectrum, numbered from 1, column by column
// with leading dimension ld: (1, 1) has no meaning, (i + 1, 1) is frequency
// i (rad/s), (1, j + 1) direction j (rad), (i + 1, j + 1) the density
// (m^2 s/rad).
struct EnvSpectrumView {
    const float* data = nullptr;
    int rows = 0;
    int cols = 0;
    int ld = 0;
    int nfre() const { return rows > 0 ? rows - 1 : 0; }
    int ndir() const { return cols > 0 ? cols - 1 : 0; }
    // No sea state: no frequencies, or no density above 0 at any of them.
    bool calm() const {
        for (int j = 2; j <= cols; ++j)
            for (int i = 2; i <= rows; ++i)
                if (data[static_cast<std::ptrdiff_t>(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ld] > 0.0f)
                    return false;
        return true;
    }
};

struct TotalForceServices {
    // Position and velocity (global form), force (out, same length), unit, status.
    std::function<void(std::span<const float>, std::span<const float>, std::span<float>, int, int&)> FMTHRU;
    // Position, force (out), unit, status, line tensions by line number
    // (empty: not wanted).
    std::function<void(std::span<const float>, std::span<float>, int, int&, std::span<float>)> FMMOOR;
    std::function<EnvSpectrumView()> GET_WAVESPECTRUM;
    std::function<std::int32_t()> MOORING_PRESENT;
    std::function<std::int32_t()> THRUSTERS_PRESENT;
    std::function<std::int32_t()> DP_FLAG;
    std::function<std::int32_t&()> ENV_FORCES_VALID;
};

TotalForceServices& total_force_services();
void reset_total_force_services();

}  // namespace talvex
