// The program's own entries of the total-force services.
//
// The thruster and dynamic-positioning force and the mooring force are not
// part of the program yet: their entries give a zero force (status 0 and
// unchanged).  The wave spectrum and the flags come from their owners: the
// wave spectrum store and the run's settings words.
#include "loads/total_force_hooks.hpp"

#include <algorithm>

#include "loads/wave_spectrum_store.hpp"
#include "motions/stats_settings.hpp"

namespace talvex {
namespace {

// Settings words: 6 thrusters defined, 7 mooring system read, 9 the copy of
// the thruster-assistance state.
constexpr int kThrustersWord = 6;
constexpr int kMooringWord = 7;
constexpr int kDpWord = 9;

TotalForceHooks defaults() {
    TotalForceHooks h;
    h.FMTHRU = [](std::span<const float>, std::span<const float>, std::span<float> force, int, int& status) {
        std::fill(force.begin(), force.end(), 0.0f);
        status = 0;
    };
    h.FMMOOR = [](std::span<const float>, std::span<float> force, int, int&, std::span<float>) {
        std::fill(force.begin(), force.end(), 0.0f);
    };
    h.GET_WAVESPECTRUM = [] {
        const WaveSpectrumView v = GET_WAVESPECTRUM();
        return EnvSpectrumView{v.data, v.rows, v.cols, v.ld};
    };
    h.MOORING_PRESENT = [] { return stats_settings()(kMooringWord); };
    h.THRUSTERS_PRESENT = [] { return stats_settings()(kThrustersWord); };
    h.DP_FLAG = [] { return stats_settings()(kDpWord); };
    h.ENV_FORCES_VALID = []() -> std::int32_t& { return ENV_FORCES_VALID(); };
    return h;
}

}  // namespace

TotalForceHooks& total_force_hooks() {
    static TotalForceHooks hooks = defaults();
    return hooks;
}

void reset_total_force_hooks() {
    total_force_hooks() = defaults();
}

}  // namespace talvex
