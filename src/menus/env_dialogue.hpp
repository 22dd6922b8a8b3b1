// The interactive definition of the environment (ENVIRO): wind, current,
// waves and swell, with the long-term picks and the answer redirection
// used by the environment file reader.
#pragma once

#include <array>

namespace talvex {

// caller_state: element 0 equal to 1 means the caller has redirected the
// dialogue input to the next macro level; elements 1..3 then hold its
// values of dialogue switches 8, 11 and 12.
using EnvCallerState = std::array<int, 4>;

// unchanged is set to 0 whenever a question is answered with a new value.
// status: the value left by the last dialogue call when the user leaves
// the menu (negative: aborted), -1 after an error.
void ENVIRO(int& unchanged, const EnvCallerState& caller_state, int& status);

// Lowest admissible reference height (m) of the ISO wind spectrum at the
// mean speed u (m/s), in single precision.
float ISO_WIND_MIN_HEIGHT(float u);

// JONSWAP spectral level alpha from Hs, Tp and gamma, as the dialogue
// derives it (peak frequency of 5 s when Hs < 0.01).
float JONSWAP_ALPHA(float hs, float tp, float gamma);

// The kept defaults of the wave questions and the kept switches back to
// their start values (tests).
void reset_env_dialogue();

// Answers come from the next macro level (switches of the last redirected
// call) / back to the kept switches.
void SET_DIALOGUE_STATE();
void RESTORE_DIALOGUE_STATE();

// Limits of the numerical spectrum file read by the wave item.
inline constexpr int NUMSPEC_MAX_ROWS = 501;
inline constexpr int NUMSPEC_MAX_COLS = 73;
inline constexpr int NUMSPEC_MAX_RESAMPLED = 500;
inline constexpr int NUMSPEC_MIN_RESAMPLED = 100;

}  // namespace talvex
