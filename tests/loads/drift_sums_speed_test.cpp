// ctest-labels: statics_speed
// The mean wave-drift force with its frequency sums formed once per sea
// state: equal to the direct double sum over spectrum frequencies and
// directions (worked here in double precision) at random headings and
// velocities, with wave-drift damping and the current interaction, and
// formed again when the spectrum or the coefficients change in place.
#include <cmath>
#include <random>

#include "drift_oracle.hpp"
#include "loads/envforce_drift.hpp"

namespace drift_sums_speed_tests {

using namespace talvex;
using namespace envtest;

namespace {

using DriftSums = DriftOracleTest;

TEST_F(DriftSums, EqualToTheDirectSumAtRandomHeadingsAndVelocities) {
    coefficients();
    const Sea sea;
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> heading(-7.0f, 7.0f), speed(-1.5f, 1.5f);
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        const float V[6] = {speed(rng), speed(rng), 0, 0, 0, 0.02f * speed(rng)};
        expect_direct(sea, heading(rng), V, 0.8f, 1.2f);
    }
}

TEST_F(DriftSums, ChangesInPlaceAreSeen) {
    coefficients();
    Sea sea;
    const float V[6] = {0.3f, -0.2f, 0, 0, 0, 0.01f};
    expect_direct(sea, 0.4f, V, 0.8f, 1.2f);
    // The same storage with a doubled spectrum.
    for (int i = 1; i <= sea.s.nf; ++i)
        for (int j = 1; j <= sea.s.nd; ++j) sea.s.at(i + 1, j + 1) *= 2.0f;
    expect_direct(sea, 0.4f, V, 0.8f, 1.2f);
    // One coefficient changed in place.
    vessel_hydro_data().cwad(10, 2, 1) += 5.0e4f;
    vessel_hydro_data().wddc(12, 1, 2, 1) -= 4.0e3f;
    expect_direct(sea, 0.4f, V, 0.8f, 1.2f);
    // Without damping the damping table is not used.
    const std::array<float, 6> with = run(sea, 0.4f, V, 0.8f, 1.2f);
    std::array<float, 6> without{};
    int status = 7;
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    WAFOR(without, std::span<const float>(V, 6), 0.4f, 0.8f, 1.2f, sea.s.freq(), sea.s.dirs(), sea.s.dens(),
          h.cwad_dir, h.cwad_fre, h.cwad, h.wddc, 0, rates, 1, 6, status);
    EXPECT_NE(with[0], without[0]);
}

}  // namespace

}  // namespace drift_sums_speed_tests
