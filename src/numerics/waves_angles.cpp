#include "numerics/waves_angles.hpp"
#include "utility/math_constants.hpp"

#include <cmath>
#include <vector>

#include "numerics/unit_output.hpp"
#include "utility/run_stop.hpp"

namespace talvex {

namespace {

[[noreturn]] void wavn_failure(float omega, float h, int iterations, float k) {
    for (int i = 0; i < 3; ++i) write_unit_record(6, "");
    write_unit_record(6, list_record({std::string_view("ERROR IN WAVN.:"), omega, h, iterations, k}));
    stop_run(EXIT_FAILURE_END, "ERROR IN WAVN.:");
}

}  // namespace

float WAVN(float PI, float OMEGA, float G, float H) {
    // A frequency of zero is the still-water limit; the iteration below
    // would divide zero by zero.
    if (OMEGA == 0.0f) return 0.0f;
    if (!(H > 0.0f)) wavn_failure(OMEGA, H, 0, 0.0f);

    const float k0 = OMEGA * OMEGA / G;
    if (2.0f * PI / k0 / H < 0.3f) return k0;

    // Newton on K - K0 / tanh(K H) = 0.  The function is increasing and
    // concave, so an iteration started below the root rises monotonically to
    // it.  Both the deep-water value K0 and the shallow-water value
    // OMEGA / sqrt(G H) lie below the root; starting from the larger of the
    // two converges in a few steps even at very low frequencies, where K0
    // alone is orders of magnitude too small.
    const float k_shallow = std::fabs(OMEGA) / std::sqrt(G * H);
    float k = k0 > k_shallow ? k0 : k_shallow;
    constexpr int max_iterations = 10;
    for (int it = 1; it <= max_iterations; ++it) {
        const float kh = k * H;
        const float t = kh >= 160.0f ? 1.0f : std::tanh(kh);
        const float k_new = k - (k - k0 / t) / (H * k0 * (1.0f - t * t) / (t * t) + 1.0f);
        if (std::fabs((k_new - k) / k) < 1.0e-4f) return k_new;
        k = k_new;
    }
    wavn_failure(OMEGA, H, max_iterations, k);
}

float ARCTAN(float Y, float X) {
    if (Y == 0.0f && X == 0.0f) return 0.0f;
    return std::atan2(Y, X);
}

float VECLEN(const float* V) { return std::sqrt(V[0] * V[0] + V[1] * V[1] + V[2] * V[2]); }

float PIPI(float PI, float A) {
    const float c = 2.0f * PI;
    const float a1 = A - std::trunc(A / c) * c;
    return a1 - std::trunc(a1 / PI) * c;
}

float DEG_TO_RAD(float A) { return A * RAD_PER_DEG_F; }

void SORT(int N, StridedView<const float> X, StridedView<int> IDX) {
    if (N <= 0) return;
    // Selection by repeated minimum search.  "No candidate yet" is a flag
    // rather than a sentinel value, so values near the float maximum sort.
    std::vector<char> placed(static_cast<std::size_t>(N) + 1, 0);
    for (int l = 1; l <= N; ++l) {
        int best = 0;
        for (int m = 1; m <= N; ++m) {
            if (placed[static_cast<std::size_t>(m)]) continue;
            if (best == 0 || X(m) < X(best)) best = m;
        }
        IDX(l) = best;
        placed[static_cast<std::size_t>(best)] = 1;
    }
}

}  // namespace talvex
