// ctest-labels: lf_chain
// The whole program in line mode: SPECIFIC FORCE, WF + LF MOTION at the
// origin on the fixtures of the LF chain tests, every block written to the
// report file as well.
#include <algorithm>
#include <string>
#include <vector>

#include "app/app_run_fixture.hpp"
#include "lf_support.hpp"

namespace lf_chain_app_tests {

using namespace talvex;
using app_test::AppRun;

namespace {

TEST_F(AppRun, SpecificForceOfWaveAndLowFrequencyMotion) {
    // The vessel data are laid in just before the command runs.
    motions_commands().SPEC_FORCE = [](std::span<int, UNIT_VECTOR_LENGTH> units, std::span<float> pos, float& T,
                                       int& status) {
        lftest::set_wf_fixture();
        lftest::set_lf_fixture();
        SPEC_FORCE(units, pos, T, status);
    };
    const std::string start6 = "N\n6\n\nN\nRun one\nSecond line\n";
    EXPECT_EQ(run(start6 + "5\n2\n3\n0\n0\n0\nY\nY\nY\n99\n"), 0);
    const std::vector<std::string> lis = this->lis();
    const std::vector<std::string> report = e2e::split_lines(dir.read("REPORT.DAT"), true);
    const std::string P9(9, ' ');
    for (const std::string& line :
         {P9 + "* SPECIFIC FORCE, WF MOTION *", P9 + "* SPECIFIC FORCE, LF MOTION *",
          P9 + "* SPECIFIC FORCE, WF AND LF MOTION *",
          P9 + "Estimated maximum amplitude (  180 min. ) ...:   2.60 N/kg",
          P9 + "Zero crossing period  ........................: 128.78 s",
          P9 + "Estimated maximum amplitude (  180 min. ) ...:   2.77 N/kg"}) {
        EXPECT_EQ(std::count(lis.begin(), lis.end(), line), 1) << line;
        EXPECT_EQ(std::count(report.begin(), report.end(), line), 1) << line;
    }
}

}  // namespace

}  // namespace lf_chain_app_tests
