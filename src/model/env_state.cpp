// The sea state, its change count, GAMJON and the current profile.
#include "model/env_state.hpp"

#include <cmath>

namespace talvex {

namespace {

// Holds the one sea state, built on first use; reset_env_state replaces it with a fresh EnvState.
EnvState& state() {
    static EnvState s;
    return s;
}

// Remembers the last GAMJON result. It starts at 1, so a call with hs <= 0 before any other call
// returns 1.
float& previous_gamma() {
    static float g = 1.0f;
    return g;
}

// Reals differ when they are not equal; a NaN on either side always differs.
bool differs(float stored, float given) {
    // A NaN on either side counts as a difference, so storing NaN over NaN is a change every time.
    return std::isnan(stored) || std::isnan(given) || stored != given;
}

}  // namespace

void reset_env_state() { state() = EnvState{}; }

void GET_ENVIRONMENT(int* type, EnvParameters& parameters, int* cos_power, float* wave_direction,
                     float* swell_height, float* swell_peak_period,
                     float* swell_period_deviation, float* swell_direction) {
    const EnvState& s = state();
    parameters = s.spectrum_parameters;
    if (type) *type = s.spectrum_type;
    if (cos_power) *cos_power = s.cos_power;
    if (wave_direction) *wave_direction = s.wave_direction;
    if (swell_height) *swell_height = s.swell_height;
    if (swell_peak_period) *swell_peak_period = s.swell_peak_period;
    if (swell_period_deviation) *swell_period_deviation = s.swell_period_deviation;
    if (swell_direction) *swell_direction = s.swell_direction;
}

void SET_ENVIRONMENT(std::optional<int> type, const EnvParameters* parameters,
                     std::optional<int> cos_power, std::optional<float> wave_direction,
                     std::optional<float> swell_height, std::optional<float> swell_peak_period,
                     std::optional<float> swell_period_deviation,
                     std::optional<float> swell_direction) {
    EnvState& s = state();
    bool changed = false;
    // An absent optional is skipped with no comparison.
    if (type && *type != s.spectrum_type) {
        s.spectrum_type = *type;
        changed = true;
    }
    if (parameters) {
        bool any = false;
        // Each of the seven values is compared through differs rather than operator==, so a NaN
        // parameter forces a store and a count.
        for (std::size_t i = 0; i < ENV_NUMBER_OF_PARAMETERS; ++i)
            if (differs(s.spectrum_parameters.values()[i], parameters->values()[i])) any = true;
        if (any) {
            s.spectrum_parameters = *parameters;
            changed = true;
        }
    }
    if (cos_power && *cos_power != s.cos_power) {
        s.cos_power = *cos_power;
        changed = true;
    }
    auto real = [&changed](float& field, const std::optional<float>& given) {
        if (given && differs(field, *given)) {
            field = *given;
            changed = true;
        }
    };
    real(s.wave_direction, wave_direction);
    real(s.swell_height, swell_height);
    real(s.swell_peak_period, swell_peak_period);
    real(s.swell_period_deviation, swell_period_deviation);
    real(s.swell_direction, swell_direction);
    // The count rises at most once per call, however many fields changed.
    if (changed) ++s.change_count;
}

void GET_ENV_CHANGE_COUNT(int& count) { count = state().change_count; }

float GAMJON(float hs, float tp) {
    float gamma = previous_gamma();
    // For hs 4 and tp 10 the exponent is 5.75 - 1.15*10/2 = 0, giving gamma 1. For hs 9 and tp 9
    // it is 5.75 - 3.45 = 2.3, so gamma is about 9.97 and is clamped to 5.
    if (hs > 0.0f) gamma = std::exp(5.75f - 1.15f * tp / std::sqrt(hs));
    if (gamma < 1.0f) gamma = 1.0f;
    if (gamma > 5.0f) gamma = 5.0f;
    // The clamped value is stored even when it was the reused one.
    previous_gamma() = gamma;
    return gamma;
}

void reset_gamjon() { previous_gamma() = 1.0f; }

// Shared by reference with no change counting; writers change its fields directly.
CurrentProfile& current_profile() {
    static CurrentProfile c;
    return c;
}

void reset_current_profile() { current_profile() = CurrentProfile{}; }

}  // namespace talvex
