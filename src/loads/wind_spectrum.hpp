// Spectral densities of the longitudinal wind-gust velocity, per unit
// circular frequency ((m/s)^2 s/rad), for the four wind spectrum forms:
// API (A), ISO (I), Harris (H) and Davenport (D).  Each form is evaluated
// in Hz and divided by 2 pi at the end; each gives 0 for U <= 0.
#pragma once

namespace talvex {

// omega (rad/s), U mean speed (m/s) at height z (m), c the API frequency
// parameter.
float WIND_SPECTRUM_API(float& omega, float& U, float& z, float& c);

// Keeps the 10-m speed of its last profile solution (see WindIsoState).
float WIND_SPECTRUM_ISO(float& omega, float& U, float& z);

// kappa surface drag coefficient, L scale length (m).  A height at or
// below 0 is replaced by 0.001 m in the caller's variable.
float WIND_SPECTRUM_HARRIS(float& omega, float& U, float& z, float& kappa, float& L);

float WIND_SPECTRUM_DAVENPORT(float& omega, float& U, float& z, float& kappa, float& L);

// The ISO form's kept profile solution: U and z of the last solution
// (-999 before the first) and its 10-m one-hour mean speed.
struct WindIsoState {
    float U = -999.0f;
    float z = -999.0f;
    float U10 = 0.0f;
    int solutions = 0;  // profile solutions made (for tests)
};
WindIsoState& wind_iso_state();
void reset_wind_iso();

}  // namespace talvex
