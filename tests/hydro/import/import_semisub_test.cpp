// ctest-labels: import_mass_motion_drift
// The motion and drift imports on the public WAMIT run of the
// semi-submersible (in the semi-submersible example): the frequency and direction lists, the
// infinite depth, the signs of the stored transfer functions, a full-circle
// copy of the file made by mirroring, the direction in which the drift
// pushes, and the gravity warning of a log in feet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "hydro/import/import_fixture.hpp"
#include "hydro/import/rwacof.hpp"
#include "hydro/import/rwfmtra.hpp"
#include "hydro/readers/wamit_fixture.hpp"
#include "hydro/wamit_form.hpp"

namespace talvex::import_test::import_semisub_tests {
namespace {

using Semisub = WamitImportTest;

TEST_F(Semisub, MotionTransferFunctions) {
    TALVEX_REQUIRE_HYDRO(hydro, "");
    copy_run();
    dialogue();
    ASSERT_EQ(motions("semisub.4"), 0) << lis();
    ASSERT_EQ(wfm_fre.extent(1), 29);
    EXPECT_NEAR(wfm_fre(1), 0.0628319, 1e-6);
    EXPECT_NEAR(wfm_fre(29), 1.396263, 1e-6);
    ASSERT_EQ(wfm_dir.extent(1), 37);
    for (int i = 1; i <= 37; ++i) EXPECT_NEAR(wfm_dir(i), rad(10.0 * (i - 1)), 2e-6);
    EXPECT_EQ(depth, 1.0e6f);
    EXPECT_EQ(isympr, 0);
    // 4.5 s at 0 and 360 degrees: surge negated, heave kept.
    for (int i : {1, 37}) {
        EXPECT_NEAR(wfm(29, i, 1).real(), 0.001704207, 1e-9);
        EXPECT_NEAR(wfm(29, i, 1).imag(), 0.05236626, 1e-8);
        EXPECT_NEAR(wfm(29, i, 3).real(), -0.004110812, 1e-9);
        EXPECT_NEAR(wfm(29, i, 3).imag(), 0.01225350, 1e-8);
    }

    // A full-circle copy: headings 190 .. 350 are the port-starboard mirror
    // of 170 .. 10 in the file's axes (sway, roll and yaw change sign).
    const HydroArray<cf> half = wfm;
    // The file holds one block of headings 0 .. 180 per period; each block
    // is followed by its mirror images 190 .. 350.
    std::istringstream in(e2e::read_file(dir.path() / "semisub.4"));
    std::string text, mirrored, line;
    double block_period = -1.0;
    std::vector<std::string> images;
    const auto flush = [&] {
        for (auto it = images.rbegin(); it != images.rend(); it += 6)
            for (int m = 5; m >= 0; --m) text += *(it + m);
        images.clear();
    };
    while (std::getline(in, line)) {
        std::istringstream f(line);
        double per = 0, beta = 0, mod = 0, pha = 0, re = 0, im = 0;
        int mode = 0;
        ASSERT_TRUE(static_cast<bool>(f >> per >> beta >> mode >> mod >> pha >> re >> im)) << line;
        if (per != block_period) {
            flush();
            block_period = per;
        }
        text += line + "\n";
        if (beta <= 0.0 || beta >= 180.0) continue;
        const double s = (mode == 2 || mode == 4 || mode == 6) ? -1.0 : 1.0;
        double phase = s < 0 ? pha + 180.0 : pha;
        if (phase > 180.0) phase -= 360.0;
        char values[120];
        std::snprintf(values, sizeof values, "%6d%14.6E%14.6E%14.6E%14.6E\n", mode, mod, phase, s * re, s * im);
        images.push_back(hydro_test::wamit_e14_6(per) + hydro_test::wamit_e14_6(360.0 - beta) + values);
    }
    flush();
    dir.write("full.4", text);
    std::filesystem::copy_file(dir.path() / "semisub.out", dir.path() / "full.out");
    ASSERT_EQ(motions("full.4"), 0) << lis();
    ASSERT_EQ(wfm.extent(1), 29);
    ASSERT_EQ(wfm.extent(2), 37);
    float largest = 0.0f;
    for (std::size_t n = 0; n < half.size(); ++n) largest = std::max(largest, std::abs(half.data()[n]));
    for (int d = 1; d <= 6; ++d)
        for (int i = 1; i <= 37; ++i)
            for (int f = 1; f <= 29; ++f)
                ASSERT_LE(std::abs(wfm(f, i, d) - half(f, i, d)), 1e-5f * largest) << f << " " << i << " " << d;
}

TEST_F(Semisub, DriftPushesTheWayTheWavesTravel) {
    TALVEX_REQUIRE_HYDRO(hydro, "");
    copy_run();
    dialogue();
    ASSERT_EQ(drift("semisub.9"), 0) << lis();
    EXPECT_EQ(count_containing("gravitational acceleration"), 0);
    EXPECT_EQ(wddc_status, 0);
    ASSERT_EQ(cwad_dir.extent(1), 37);
    ASSERT_EQ(cwad_fre.extent(1), 29);
    const int f = 29;  // 4.5 s
    EXPECT_NEAR(cwad(f, 1, 1), 131646.0, 1e-5 * 131646.0);
    EXPECT_NEAR(cwad(f, 19, 1), -131646.0, 1e-5 * 131646.0);
    EXPECT_NEAR(cwad(f, 10, 2), 146965.0, 1e-5 * 146965.0);
    EXPECT_NEAR(cwad(f, 28, 2), -146965.0, 1e-5 * 146965.0);
    for (std::size_t n = 0; n < wddc.size(); ++n) ASSERT_EQ(wddc.data()[n], 0.0f);
    EXPECT_TRUE(lis_has("  Identifier : Drift force coeff. from WAMIT file")) << lis();
}

TEST_F(Semisub, LogInFeetGivesTheGravityWarningAndTheImportGoesOn) {
    TALVEX_REQUIRE_HYDRO(hydro, "");
    copy_run();
    std::string log = e2e::read_file(dir.path() / "semisub.out");
    const std::size_t at = log.find("Gravity:     9.81000");
    ASSERT_NE(at, std::string::npos);
    log.replace(at, 20, "Gravity:    32.17400");
    dir.write("semisub.out", log);
    dialogue();
    ASSERT_EQ(drift("semisub.9"), 0) << lis();
    EXPECT_EQ(count_containing(" Value of      32.2     was found for the gravitational acceleration"), 1) << lis();
    EXPECT_EQ(count_containing("in file semisub.out Not SI unit"), 1);
    EXPECT_EQ(cwad_dir.extent(1), 37);
}

}  // namespace
}  // namespace talvex::import_test::import_semisub_tests
