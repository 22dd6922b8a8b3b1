// Stand-in for the sea-state block of the environment (ENV_STATE with
// GET_ENVIRONMENT, SET_ENVIRONMENT, GET_ENV_CHANGE_COUNT), with the same
// interface as the model's own, so that the wave spectrum store can be
// built and tested before the environment is in place.  Remove this file
// and its .cpp and include "model/env_state.hpp" instead once the
// environment has landed.
#pragma once

#include <array>
#include <optional>

namespace talvex {

inline constexpr int ENV_NUMBER_OF_PARAMETERS = 7;
using EnvParameters = std::array<float, ENV_NUMBER_OF_PARAMETERS>;

inline constexpr int SPECTRUM_PM1 = 1;
inline constexpr int SPECTRUM_PM2 = 2;
inline constexpr int SPECTRUM_JONSWAP = 3;
inline constexpr int SPECTRUM_NUMERIC = 4;
inline constexpr int SPECTRUM_DPS = 5;
inline constexpr int SPECTRUM_OH = 6;

void env_state_reset();

void GET_ENVIRONMENT(int* type, EnvParameters& parameters, int* cos_power = nullptr,
                     float* wave_direction = nullptr, float* swell_height = nullptr,
                     float* swell_peak_period = nullptr, float* swell_period_deviation = nullptr,
                     float* swell_direction = nullptr);

void SET_ENVIRONMENT(std::optional<int> type, const EnvParameters* parameters = nullptr,
                     std::optional<int> cos_power = std::nullopt,
                     std::optional<float> wave_direction = std::nullopt,
                     std::optional<float> swell_height = std::nullopt,
                     std::optional<float> swell_peak_period = std::nullopt,
                     std::optional<float> swell_period_deviation = std::nullopt,
                     std::optional<float> swell_direction = std::nullopt);

void GET_ENV_CHANGE_COUNT(int& count);

}  // namespace talvex
