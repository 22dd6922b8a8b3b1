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

// The seven spectrum parameters p1 .. p7 of the sea state, stored, compared
// and handed out whole.  What each one means depends on the spectrum type;
// each is read and written by its name for that type:
//
//   type           p1          p2            p3        p4      p5       p6        p7
//   1 PM-1         Hs          Tz (derived)
//   2 PM-2         Hs          Tz
//   3 JONSWAP      Hs          Tp            beta      gamma   sigma_a  sigma_b   alpha (derived)
//   4 numerical    directions  frequencies   (the counts of the stored table, as reals)
//   5 DPS          Hs          Tp
//   6 Ochi-Hubble  Hs1         Tp1           lambda1   Hs2     Tp2      lambda2   direction2
//
// Heights in m, periods in s, direction2 in rad (the direction of the first
// Ochi-Hubble system is the wave direction); beta, gamma, the sigmas, alpha
// and the lambdas have no unit.  A p1 of 0 or less means no wind sea.  A
// parameter that the type does not use keeps whatever value it had.
class EnvParameters {
public:
    EnvParameters() = default;
    EnvParameters(float p1, float p2, float p3, float p4, float p5, float p6, float p7)
        : p_{p1, p2, p3, p4, p5, p6, p7} {}

    float& Hs() { return p_[0]; }
    float Hs() const { return p_[0]; }
    float& Tz() { return p_[1]; }
    float Tz() const { return p_[1]; }
    float& Tp() { return p_[1]; }
    float Tp() const { return p_[1]; }
    float& beta() { return p_[2]; }
    float beta() const { return p_[2]; }
    float& gamma() { return p_[3]; }
    float gamma() const { return p_[3]; }
    float& sigma_a() { return p_[4]; }
    float sigma_a() const { return p_[4]; }
    float& sigma_b() { return p_[5]; }
    float sigma_b() const { return p_[5]; }
    float& alpha() { return p_[6]; }
    float alpha() const { return p_[6]; }

    float& directions() { return p_[0]; }
    float directions() const { return p_[0]; }
    float& frequencies() { return p_[1]; }
    float frequencies() const { return p_[1]; }

    float& Hs1() { return p_[0]; }
    float Hs1() const { return p_[0]; }
    float& Tp1() { return p_[1]; }
    float Tp1() const { return p_[1]; }
    float& lambda1() { return p_[2]; }
    float lambda1() const { return p_[2]; }
    float& Hs2() { return p_[3]; }
    float Hs2() const { return p_[3]; }
    float& Tp2() { return p_[4]; }
    float Tp2() const { return p_[4]; }
    float& lambda2() { return p_[5]; }
    float lambda2() const { return p_[5]; }
    float& direction2() { return p_[6]; }
    float direction2() const { return p_[6]; }

    // p1 .. p7 in order, for what stores or compares them whole.
    const std::array<float, ENV_NUMBER_OF_PARAMETERS>& values() const { return p_; }
    bool operator==(const EnvParameters&) const = default;

private:
    std::array<float, ENV_NUMBER_OF_PARAMETERS> p_{};
};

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
    float current_speed = 0.0f;                      // m/s, on the vessel
    float current_direction = 0.0f;                  // rad, propagation direction
    int NLCUR = 0;                                   // profile levels, 0..MAX_CURRENT_LEVELS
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
