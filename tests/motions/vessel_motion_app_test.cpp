// ctest-labels: motion_command
// The whole program in line mode: VESSEL MOTION, WF + LF at the origin of a
// 3-degree-of-freedom run on the fixtures of the LF tests, results to file.
#include <algorithm>
#include <complex>
#include <string>
#include <vector>

#include "app/app_run_fixture.hpp"
#include "lf_support.hpp"
#include "motions/vessel_motion.hpp"

namespace vessel_motion_app_tests {

using namespace talvex;
using app_test::AppRun;
using app_test::kStart;

namespace {

TEST_F(AppRun, VesselMotionOfWaveAndLowFrequencyMotion) {
    // The vessel data are laid in just before the command runs.
    motions_commands().VESSEL_MOTION_STATS = [](std::span<int, UNIT_VECTOR_LENGTH> units, std::span<float> pos,
                                                float& T, int& status) {
        lftest::set_fixture_sea();
        envtest::fill_wfm({0.1f, 1.0f}, {0.0f, 2.0f * lftest::PI}, [](int, int, int c) {
            return std::complex<float>(c == 1 ? 1.0f : c == 3 ? 0.5f
                                                   : c == 4   ? 0.02f
                                                              : 0.0f,
                                       0.0f);
        });
        PRECAL_STATE() = 2;
        lftest::set_lf_surge_fixture();
        VESSEL_MOTION_STATS(units, pos, T, status);
    };
    // WF + LF, VESSEL ORIGIN, No/No, four pauses, results to file, leave.
    EXPECT_EQ(run(kStart + "5\n1\n3\n1\nN\nN\n\n\n\n\nY\n0\n0\n99\n"), 0);
    const std::vector<std::string> lis = this->lis();
    const std::vector<std::string> report = e2e::split_lines(dir.read("REPORT.DAT"), true);
    const std::string P9(9, ' ');
    for (const std::string& line :
         {P9 + "* WF MOTION *", P9 + "* LF MOTION *", P9 + "* LF + WF MOTION *",
          P9 + "EXPECTED MAX. LF offset, Non-Rayleigh based",
          P9 + "Estimated maximum amplitude (  180 min. ) .. :   2.82 m"}) {
        EXPECT_EQ(std::count(lis.begin(), lis.end(), line), 1) << line;
        EXPECT_EQ(std::count(report.begin(), report.end(), line), 1) << line;
    }
    // The LF surge maximum, non-Rayleigh: 0.33 m.
    const std::string lf_max = P9 + "Estimated maximum amplitude (  180 min. ) .. :   0.33 m";
    EXPECT_EQ(std::count(lis.begin(), lis.end(), lf_max), 1);
    EXPECT_EQ(std::count(report.begin(), report.end(), lf_max), 1);
}

}  // namespace

}  // namespace vessel_motion_app_tests
