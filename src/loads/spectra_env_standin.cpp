// Stand-in sea-state block; see spectra_env_standin.hpp.
#include "loads/spectra_env_standin.hpp"

namespace talvex {

namespace {

// One block shared by the whole program. Its defaults are what GET_ENVIRONMENT returns before any
// SET_ENVIRONMENT and again after env_state_reset.
struct EnvStateStandin {
    int spectrum_type = SPECTRUM_JONSWAP;
    EnvParameters parameters{0.0f, 5.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f};
    int cos_power = 0;
    float wave_direction = 0.0f;
    float swell_height = 0.0f;
    float swell_peak_period = 10.0f;
    float swell_period_deviation = 1.0f;
    float swell_direction = 0.0f;
    // Counts the SET_ENVIRONMENT calls that changed at least one value, not the number of values
    // changed.
    int change_count = 0;
};

// A function-local static, built on first use and then shared by every caller.
EnvStateStandin& state() {
    static EnvStateStandin s;
    return s;
}

// Returns whether the field took a new value. An absent optional, or a value equal to the stored
// one, leaves the field alone and reports no change.
template <class T>
bool store(T& field, const std::optional<T>& value) {
    // A NaN always differs, so it is stored and counted as a change.
    if (!value || (*value == field)) return false;
    field = *value;
    return true;
}

}  // namespace

// Puts back every default, change_count included, so the count starts from zero again.
void env_state_reset() { state() = EnvStateStandin{}; }

// A null pointer skips that output, but parameters is always filled.
void GET_ENVIRONMENT(int* type, EnvParameters& parameters, int* cos_power, float* wave_direction,
                     float* swell_height, float* swell_peak_period, float* swell_period_deviation,
                     float* swell_direction) {
    const EnvStateStandin& s = state();
    if (type) *type = s.spectrum_type;
    parameters = s.parameters;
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
    EnvStateStandin& s = state();
    bool changed = false;
    changed |= store(s.spectrum_type, type);
    // The array is compared element by element but always copied. Through the negated ==, a NaN
    // element counts as a change.
    if (parameters) {
        for (int i = 0; i < ENV_NUMBER_OF_PARAMETERS; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (!((*parameters)[k] == s.parameters[k])) changed = true;
        }
        s.parameters = *parameters;
    }
    changed |= store(s.cos_power, cos_power);
    changed |= store(s.wave_direction, wave_direction);
    changed |= store(s.swell_height, swell_height);
    changed |= store(s.swell_peak_period, swell_peak_period);
    changed |= store(s.swell_period_deviation, swell_period_deviation);
    changed |= store(s.swell_direction, swell_direction);
    // Adds at most one per call, however many fields changed.
    if (changed) ++s.change_count;
}

void GET_ENV_CHANGE_COUNT(int& count) { count = state().change_count; }

}  // namespace talvex
