// Wind gust spectra.
#include "loads/wind_spectrum.hpp"
#include "utility/math_constants.hpp"

#include <cmath>

namespace talvex {

namespace {

// U10 from U at height z on the ISO profile U = U10 (1 + C ln(z/10)),
// C = 0.0573 sqrt(1 + 0.15 U10).  The Newton iteration runs in double
// precision: its end test asks for the two estimates of U10 to agree to
// 1e-6 m/s, below the resolution of a single-precision speed of some
// 10 m/s and more, which would never be met and would end in U10 = U.
float iso_u10(float speed, float height) {
    if (height == 10.0f) return speed;
    const double U = speed;
    const double lz = std::log(static_cast<double>(height) / 10.0);
    double c = 0.0573 * std::sqrt(1.0 + 0.15 * U);
    double h = 1.0 + c * lz;
    double d = U / h;
    if (U - d <= 1.0e-6) return static_cast<float>(d);  // every height below 10 m ends here
    // Newton iteration on C: l(C) is the 10-m speed that C belongs to, d(C)
    // the one the profile gives; 0.00049249356 = 0.0573^2 * 0.15.
    double l = U;
    for (int it = 0; it < 100; ++it) {
        c = c - (l - d) / (2.0 * c / 0.00049249356 + U * lz / (h * h));
        const double r = c / 0.0573;
        l = (r * r - 1.0) / 0.15;
        h = 1.0 + c * lz;
        d = U / h;
        if (l - d <= 1.0e-6) return static_cast<float>(d);
    }
    return speed;
}

}  // namespace

WindIsoState& wind_iso_state() {
    static WindIsoState state;
    return state;
}

void reset_wind_iso() { wind_iso_state() = WindIsoState{}; }

float WIND_SPECTRUM_API(float& omega, float& U, float& z, float& c) {
    // A height at or below 0 has no power law; the environment dialogue
    // refuses such heights, so 0 is returned rather than NaN.
    if (U <= 0.0f || z <= 0.0f) return 0.0f;
    const float f = omega / TWO_PI_F;
    const float sigma = 0.15f * U * std::pow(z / 20.0f, z <= 20.0f ? -0.125f : -0.275f);
    const float fp = c * U / z;
    return sigma * sigma / fp / std::pow(1.0f + 1.5f * f / fp, 1.6666666f) / TWO_PI_F;
}

float WIND_SPECTRUM_ISO(float& omega, float& U, float& z) {
    if (U <= 0.0f || z <= 0.0f) return 0.0f;
    WindIsoState& st = wind_iso_state();
    if (!(U == st.U && z == st.z)) {
        st.U10 = iso_u10(U, z);
        st.U = U;
        st.z = z;
        ++st.solutions;
    }
    const float u10 = st.U10;
    float f = omega / TWO_PI_F;
    if (f > 0.5f) return 0.0f;
    f = std::fmax(f, 0.0016666667f);
    const float zr = z / 10.0f;
    const float ur = u10 / 10.0f;
    const float ft = 172.0f * f * std::pow(zr, 2.0f / 3.0f) * std::pow(ur, -0.75f);
    return 320.0f * ur * ur * std::pow(zr, 0.45f) / std::pow(1.0f + std::pow(ft, 0.468f), 3.5612535f) /
           TWO_PI_F;
}

float WIND_SPECTRUM_HARRIS(float& omega, float& U, float& z, float& kappa, float& L) {
    if (z <= 0.0f) z = 0.001f;
    if (U <= 0.0f) return 0.0f;
    const float f = omega / TWO_PI_F;
    const float u10 = U * std::pow(10.0f / z, 0.125f);
    const float x = f * L / u10;
    // The Harris form shares the scale length L with Davenport.
    return 4.0f * kappa * L * u10 / std::pow(2.0f + x * x, 0.8333333f) / TWO_PI_F;
}

float WIND_SPECTRUM_DAVENPORT(float& omega, float& U, float& z, float& kappa, float& L) {
    if (U <= 0.0f || z <= 0.0f) return 0.0f;
    const float f = omega / TWO_PI_F;
    const float u10 = U * std::pow(10.0f / z, 0.125f);
    const float x = f * L / u10;
    return 4.0f * kappa * L * u10 * x / std::pow(1.0f + x * x, 1.3333334f) / TWO_PI_F;
}

}  // namespace talvex
