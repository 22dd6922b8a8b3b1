// The sea state of the run (waves and swell), the current profile and the
// JONSWAP peak-enhancement factor.
//
// ENV_STATE is private to GET_ENVIRONMENT, SET_ENVIRONMENT and
// GET_ENV_CHANGE_COUNT; the change count lets the wave-spectrum evaluation
// rebuild its tables only when the sea state has changed.  CURRENT_PROFILE
// is a plain shared block with one owner (current_profile()).
#pragma once

#include <array>
#include <optional>

namespace talvex {

inline constexpr int ENV_NUMBER_OF_PARAMETERS = 7;
using EnvParameters = std::array<float, ENV_NUMBER_OF_PARAMETERS>;

// Spectrum type codes.
inline constexpr int SPECTRUM_PM1 = 1;
inline constexpr int SPECTRUM_PM2 = 2;
inline constexpr int SPECTRUM_JONSWAP = 3;
inline constexpr int SPECTRUM_NUMERIC = 4;
inline constexpr int SPECTRUM_DPS = 5;
inline constexpr int SPECTRUM_OH = 6;

struct EnvState {
    int spectrum_type = SPECTRUM_JONSWAP;
    EnvParameters spectrum_parameters{0.0f, 5.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f};
    int cos_power = 0;
    float wave_direction = 0.0f;          // rad, propagation from north towards east
    float swell_height = 0.0f;            // m
    float swell_peak_period = 10.0f;      // s
    float swell_period_deviation = 1.0f;  // s
    float swell_direction = 0.0f;         // rad
    int change_count = 0;
};

// Back to the initial state (tests); the change count starts again at 0.
void reset_env_state();

// Every argument is an output; the absent ones are skipped.  The parameters
// are always returned.
void GET_ENVIRONMENT(int* type, EnvParameters& parameters, int* cos_power = nullptr,
                     float* wave_direction = nullptr, float* swell_height = nullptr,
                     float* swell_peak_period = nullptr, float* swell_period_deviation = nullptr,
                     float* swell_direction = nullptr);

// Every argument may be absent (an absent one leaves its field alone).  A
// given value that differs from the stored one (a NaN always differs) is
// stored; the seven parameters are compared element by element and stored
// whole.  The change count rises by one per call that changed anything.
void SET_ENVIRONMENT(std::optional<int> type, const EnvParameters* parameters = nullptr,
                     std::optional<int> cos_power = std::nullopt,
                     std::optional<float> wave_direction = std::nullopt,
                     std::optional<float> swell_height = std::nullopt,
                     std::optional<float> swell_peak_period = std::nullopt,
                     std::optional<float> swell_period_deviation = std::nullopt,
                     std::optional<float> swell_direction = std::nullopt);

void GET_ENV_CHANGE_COUNT(int& count);

// JONSWAP gamma from the significant height and the peak period:
// exp(5.75 - 1.15 tp / sqrt(hs)) clamped to [1, 5]; for hs <= 0 the
// previous result (1 before any).
float GAMJON(float hs, float tp);
// Forgets the previous GAMJON result (tests).
void reset_gamjon();

// ---- current ----------------------------------------------------------------
inline constexpr int MAX_CURRENT_LEVELS = 30;

struct CurrentProfile {
    float current_speed = 0.0f;      // m/s, on the vessel
    float current_direction = 0.0f;  // rad, propagation direction
    int NLCUR = 0;                   // profile levels, 0..MAX_CURRENT_LEVELS
    std::array<float, MAX_CURRENT_LEVELS> ZLEV{};    // m, positive downwards
    std::array<float, MAX_CURRENT_LEVELS> CURVEL{};  // m/s
    std::array<float, MAX_CURRENT_LEVELS> CURDIR{};  // rad
    std::array<float, MAX_CURRENT_LEVELS> curvel_x1{};
    std::array<float, MAX_CURRENT_LEVELS> curvel_x2{};
    int profile_changed = 0;
};

CurrentProfile& current_profile();
void reset_current_profile();

}  // namespace talvex
