/*
 * Mirrors half-circle coefficient tables to the full circle: a shared helper extends the direction
 * list and returns the mirror axis place n, then each routine copies row n - k into row n + k with
 * a sign for each component.
 */
#include "hydro/readers/mirror_coef.hpp"
#include "utility/math_constants.hpp"

#include <span>

namespace talvex {
namespace {

// Port-starboard sign of each component for a 6- or 3-component table;
// empty for any other count.
std::span<const float> component_signs(int count) {
    static constexpr float six[6] = {1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f};
    static constexpr float three[3] = {1.0f, -1.0f, -1.0f};
    if (count == 6) return six;
    if (count == 3) return three;
    return {};
}

// Extends the direction list and returns n, the place of the mirror axis.
int mirror_directions(HydroArray<float>& DIR) {
    const int N = static_cast<int>(DIR.size());
    // For N = 7, n = 4, and DIR(5), DIR(6), DIR(7) become 2pi minus DIR(3), DIR(2), DIR(1), so a
    // list from 0 to pi ends at 2pi.
    const int n = (N + 1) / 2;
    for (int k = 1; k <= n - 1; ++k) DIR(n + k) = TWO_PI_F - DIR(n - k);
    return n;
}

}  // namespace

void MIRROR_CURRENT_COEF(HydroArray<float>& DIR, HydroArray<float>& C) {
    const int n = mirror_directions(DIR);
    // For a component count other than 3 or 6 the sign list is empty, and the loop leaves the
    // table alone.
    const std::span<const float> sign = component_signs(C.extent(2));
    for (int k = 1; k <= n - 1; ++k)
        for (std::size_t m = 0; m < sign.size(); ++m) {
            const int l = static_cast<int>(m) + 1;
            C(n + k, l) = sign[m] * C(n - k, l);
        }
}

void MIRROR_DRIFT_COEF(HydroArray<float>& DIR, HydroArray<float>& D) {
    const int n = mirror_directions(DIR);
    const std::span<const float> sign = component_signs(D.extent(3));
    const int nf = D.extent(1);
    for (int k = 1; k <= n - 1; ++k)
        for (std::size_t m = 0; m < sign.size(); ++m)
            for (int i = 1; i <= nf; ++i) {
                const int l = static_cast<int>(m) + 1;
                D(i, n + k, l) = sign[m] * D(i, n - k, l);
            }
}

void MIRROR_COEF_MATRICES(HydroArray<float>& DIR, HydroArray<float>& B) {
    const int n = mirror_directions(DIR);
    // Element (i, j) changes sign when exactly one of i and j is 2 or 3, e.g. (1, 2) flips and (2,
    // 3) keeps its sign.
    static constexpr float s[3] = {1.0f, -1.0f, -1.0f};
    const int nl = B.extent(1);
    for (int k = 1; k <= n - 1; ++k)
        for (int j = 1; j <= 3; ++j)
            for (int i = 1; i <= 3; ++i)
                for (int a = 1; a <= nl; ++a) B(a, n + k, i, j) = s[i - 1] * s[j - 1] * B(a, n - k, i, j);
}

}  // namespace talvex
