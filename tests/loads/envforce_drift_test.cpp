// ctest-labels: total_force
// Mean wave-drift force against the trapezoidal integral worked by hand.
#include <cmath>

#include "loads/envforce_drift.hpp"
#include "envforce_fixture.hpp"
#include "support/captured.hpp"

namespace envforce_drift_tests {

using namespace talvex;
using namespace envtest;
using e2e::captured;

namespace {

class Wafor : public EnvForceTest {
protected:
    // Per-direction rates for the current interaction. With a rate of 0.1 and a current of 1 along
    // +x1 the surge drift becomes 1.1 times; along -x1 it becomes 0.9 times.
    std::array<float, 2> rates{0.0f, 0.0f};
    int wdcur_on = 0;
    int wddmp_on = 0;
    std::array<float, 3> run(const SpectrumFixture& s, float psi = 0.0f, float Uc = 0.0f, float betac = 0.0f,
                             int* status_out = nullptr, int unit = 6) {
        // The 9s and the status of 7 show whether WAFOR writes each force component and its
        // status. V is zero, so the only relative water velocity comes from the current.
        std::array<float, 3> f{9, 9, 9};
        const float V[3] = {0, 0, 0};
        int status = 7;
        const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        WAFOR(f, V, psi, Uc, betac, s.freq(), s.dirs(), s.dens(), h.cwad_dir, h.cwad_fre, h.cwad, h.wddc,
              wddmp_on, rates, wdcur_on, unit, status);
        // Without a pointer the call must succeed. Error tests pass a pointer and check the status
        // themselves.
        if (status_out)
            *status_out = status;
        else
            EXPECT_EQ(status, 0);
        return f;
    }
};

TEST_F(Wafor, TwoFrequenciesGiveTheTrapezoidTimesTwo) {
    // (w2 - w1)(S1 + S2) a per component.
    fill_drift({0.3f, 1.0f}, kQuarterDirs, 3, [](int, int, int q) { return 100.0f * static_cast<float>(q); });
    // Density 2 at 0.5 rad/s and 3 at 0.7 rad/s. The coefficient is the same at both, so for q =
    // 1: 2 * 0.5 * 0.2 * (2 + 3) * 100 = 200.
    const SpectrumFixture s({0.5f, 0.7f}, {0.0f}, [](int i, int) { return i == 1 ? 2.0f : 3.0f; });
    const auto f = run(s);
    // q is 0-based here but 1-based in the coefficient lambda, hence q + 1.
    for (int q = 0; q < 3; ++q) EXPECT_NEAR(f[q], 0.2f * 5.0f * 100.0f * static_cast<float>(q + 1), 1e-3f);
}

TEST_F(Wafor, DirectionInterpolationFollowsTheRelativeHeading) {
    // Coefficient of direction index d is 10 d (all components).
    fill_drift({0.3f, 1.0f}, kQuarterDirs, 3, [](int, int d, int) { return 10.0f * static_cast<float>(d); });
    // pi/4 lies halfway between the coefficients 10 (at 0) and 20 (at pi/2), so the coefficient is
    // 15 and F = 2 * 15 * 0.2 = 6.
    const SpectrumFixture halfway({0.5f, 0.7f}, {PI / 4}, [](int, int) { return 1.0f; });
    // m0 on the table: 0.5 * 0.2 * (1 + 1) = 0.2; F = 2 * coefficient * m0.
    EXPECT_NEAR(run(halfway)[0], 2.0f * 15.0f * 0.2f, 1e-4f);
    // The same wave seen from heading 1.0 rad arrives at pi/4 - 1.0, i.e.
    // 2 pi + pi/4 - 1.0, between 270 and 360 degrees.
    const float beta = 2.0f * PI + PI / 4 - 1.0f;
    // beta is about 5.498 rad, so w is about 0.137. It weights the 40 at 270 degrees, and the 50
    // at 360 degrees gets about 0.863, giving F of about 19.45.
    const float w = (2.0f * PI - beta) / (PI / 2);
    EXPECT_NEAR(run(halfway, 1.0f)[1], 2.0f * (w * 40.0f + (1.0f - w) * 50.0f) * 0.2f, 1e-3f);
    // A single coefficient direction is used whatever the wave direction.
    fill_drift({0.3f, 1.0f}, {0.0f}, 3, [](int, int, int) { return 7.0f; });
    // 2 * 7 * 0.2 = 2.8 at heading 2.0, the same as at any other heading.
    EXPECT_NEAR(run(halfway, 2.0f)[2], 2.0f * 7.0f * 0.2f, 1e-4f);
}

TEST_F(Wafor, FrequenciesOutsideTheCoefficientListTakeTheEndRows) {
    // 0.1 lies below the coefficient range and takes row 1 (10); 2.0 lies above and takes row 2
    // (20). F = 2 * 0.5 * 1.9 * (10 * 2 + 20 * 3) = 152.
    fill_drift({0.5f, 1.0f}, kQuarterDirs, 3, [](int f, int, int) { return f == 1 ? 10.0f : 20.0f; });
    const SpectrumFixture s({0.1f, 2.0f}, {0.0f}, [](int i, int) { return i == 1 ? 2.0f : 3.0f; });
    EXPECT_NEAR(run(s)[0], 1.9f * (10.0f * 2.0f + 20.0f * 3.0f), 1e-3f);
    // Between the coefficient frequencies the rows are interpolated.
    const SpectrumFixture m({0.6f, 0.9f}, {0.0f}, [](int, int) { return 1.0f; });
    // 0.6 lies a fifth of the way from 0.5 to 1.0, so its coefficient is 12, and 0.9 gives 18. F =
    // 2 * 0.5 * 0.3 * 30 = 9.
    EXPECT_NEAR(run(m)[0], 0.3f * (12.0f + 18.0f), 1e-3f);
}

TEST_F(Wafor, ConstantCoefficientOnJonswapGivesTwiceTheTableMoment) {
    // JONSWAP, Hs 5 m, Tp 10 s, gamma 3.3, long-crested, on 400 frequencies.
    const double hs = 5.0, wp = 2.0 * M_PI / 10.0, gamma = 3.3;
    std::vector<float> w;
    // 400 evenly spaced frequencies from 0.2 to 3.0 rad/s.
    for (int i = 0; i < 400; ++i) w.push_back(static_cast<float>(0.2 + 2.8 * i / 399.0));
    auto S = [&](double om) {
        const double sigma = om <= wp ? 0.07 : 0.09;
        const double a = std::exp(-std::pow(om - wp, 2) / (2 * sigma * sigma * wp * wp));
        return (1 - 0.287 * std::log(gamma)) * 5.0 / 16.0 * hs * hs * std::pow(wp, 4) * std::pow(om, -5) *
               std::exp(-1.25 * std::pow(om / wp, -4)) * std::pow(gamma, a);
    };
    // The density lambda is 1-based, so frequency i reads w[i - 1].
    const SpectrumFixture s(w, {0.3f}, [&](int i, int) { return static_cast<float>(S(w[static_cast<std::size_t>(i - 1)])); });
    // The same trapezoid as WAFOR, worked here in double.
    double m0 = 0.0;
    for (int i = 1; i < 400; ++i)
        m0 += 0.5 * (w[static_cast<std::size_t>(i)] - w[static_cast<std::size_t>(i - 1)]) *
              (S(w[static_cast<std::size_t>(i)]) + S(w[static_cast<std::size_t>(i - 1)]));
    const float C = 12000.0f;
    // The coefficient frequencies 0.1 to 3.5 cover the whole spectrum, so no end rows are used. A
    // wave direction of 0.3 on a heading of 0.3 arrives at 0.
    fill_drift({0.1f, 0.5f, 1.0f, 3.5f}, kQuarterDirs, 3, [&](int, int, int) { return C; });
    const auto f = run(s, 0.3f);
    // The 5e-4 relative tolerance allows for summing 400 terms in single precision.
    EXPECT_NEAR(f[0], 2.0 * C * m0, 5e-4 * 2.0 * C * m0);
    // The spectrum's zeroth moment is close to Hs^2 / 16.
    EXPECT_NEAR(f[0], C * hs * hs / 8.0, 0.01 * C * hs * hs / 8.0);
}

TEST_F(Wafor, CurrentInteractionScalesSurgeByTheRate) {
    fill_drift({0.3f, 1.0f}, kQuarterDirs, 3, [](int, int, int) { return 100.0f; });
    const SpectrumFixture s({0.5f, 0.7f}, {0.0f}, [](int, int) { return 1.0f; });
    rates = {0.1f, 0.0f};
    wdcur_on = 1;
    // m0 = 0.5 * 0.2 * (1 + 1) = 0.2, so plain = 40.
    const float plain = 2.0f * 100.0f * 0.2f;
    EXPECT_NEAR(run(s, 0.0f, 1.0f, 0.0f)[0], 1.1f * plain, 1e-3f);  // along +x1
    EXPECT_NEAR(run(s, 0.0f, 1.0f, PI)[0], 0.9f * plain, 1e-3f);    // along -x1
    EXPECT_NEAR(run(s, 0.0f, 1.0f, PI)[2], plain, 1e-3f);           // yaw untouched
    wdcur_on = 0;
    // With the switch off, the same current leaves surge unchanged.
    EXPECT_NEAR(run(s, 0.0f, 1.0f, 0.0f)[0], plain, 1e-3f);
}

TEST_F(Wafor, DriftDampingAddsTheRelativeVelocityTerm) {
    const float C = 100.0f, B = 30.0f, u = 1.5f;
    fill_drift({0.3f, 1.0f}, kQuarterDirs, 3, [&](int, int, int) { return C; });
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    // Same frequency and direction counts as the drift table. Only velocity column 1 is set to B.
    h.wddc.allocate({2, 5, 3, 3});
    for (int f = 1; f <= 2; ++f)
        for (int d = 1; d <= 5; ++d)
            for (int q = 1; q <= 3; ++q) h.wddc(f, d, q, 1) = B;
    wddmp_on = 1;
    const SpectrumFixture s({0.5f, 0.7f}, {0.0f}, [](int, int) { return 1.0f; });
    const float m0 = 0.2f;
    // A vessel at rest in a current of 1.5 along +x1 has a relative velocity of 1.5 in x1, so F =
    // 2 * (100 + 1.5 * 30) * 0.2 = 58.
    EXPECT_NEAR(run(s, 0.0f, u, 0.0f)[0], 2.0f * (C + u * B) * m0, 1e-3f);
    // The vessel's switch is handed on only while its table is present.
    h.wddc_status = 1;
    EXPECT_EQ(drift_damping_switch(h), 1);
    h.wddc.deallocate();
    EXPECT_EQ(drift_damping_switch(h), 0);
}

TEST_F(Wafor, NoCoefficientDirectionIsAnError) {
    fill_drift({0.3f, 1.0f}, {}, 3, [](int, int, int) { return 1.0f; });
    const SpectrumFixture s({0.5f, 0.7f}, {0.0f}, [](int, int) { return 1.0f; });
    int status = 0;
    std::array<float, 3> f{};
    // captured passes the unit that run writes to and returns the text written there.
    const std::string out = captured([&](int unit) { f = run(s, 0.0f, 0.0f, 0.0f, &status, unit); });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(out,
              "\n *********** ERROR  1 in WAFOR ************\n"
              " Non-positive number of wave directions:           0\n \n");
    // On this error the force is zeroed rather than left at 9.
    EXPECT_EQ(f[0], 0.0f);
}

TEST_F(Wafor, DegenerateSpectraGiveZeroWithoutError) {
    fill_drift({0.3f, 1.0f}, kQuarterDirs, 3, [](int, int, int) { return 100.0f; });
    const SpectrumFixture one({0.5f}, {0.0f}, [](int, int) { return 1.0f; });
    // One frequency leaves no trapezoid interval, so the force is zero.
    EXPECT_EQ(run(one)[0], 0.0f);
    // An empty coefficient frequency list also gives zero. run still expects status 0.
    fill_drift({}, kQuarterDirs, 3, [](int, int, int) { return 100.0f; });
    const SpectrumFixture two({0.5f, 0.7f}, {0.0f}, [](int, int) { return 1.0f; });
    EXPECT_EQ(run(two)[1], 0.0f);
}

}  // namespace

}  // namespace envforce_drift_tests
