// ctest-labels: tension_maxten
// MAXIMUM and MINIMUM LINE TENSIONS through the real program on the shipped
// semi-submersible: the line selection, the calculation options kept from
// one command to the next, Return from the motion menu, and LF motion
// refused for a vessel without wave-drift coefficients.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e.hpp"

namespace maxten_run_tests {

namespace {

TEST(MaxtenRun, OptionsSelectionAndLfWithoutDriftCoefficients) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["semisub.tvq"] = e2e::example("semisub/semisub.tvq");
    o.files["TALVEX.INP"] =
        "N\n3\n\nN\nSemisub\nLine tensions\n"
        "1\n7\nsemisub.tvq\n\n0\n"     // READ SYSTEM
        "7\nN\n"                       // MOORING; static external forces not to file
        "6\n2\n1\n2\nE\n4\nN\nY\n0\n"  // MAXIMUM: lines 1 and 2, options, Return
        "7\n1\n4\n\n\n2\n\n"           // MINIMUM: all lines, options kept, LF motion, pause
        "99\n";
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");

    const auto sel = lis.find(" The following lines are selected:\n");
    ASSERT_NE(sel, std::string::npos) << lis;
    EXPECT_NE(lis.find(" The following lines are selected:\n    1    2\n"), std::string::npos) << lis.substr(sel, 200);

    EXPECT_EQ(e2e::count_of(lis, " Calculation of maximum LF offset can be based on the assumption that\n"), 2);
    EXPECT_EQ(e2e::count_of(lis, " Rayleigh-based extremes are calculated.\n"), 2);
    EXPECT_NE(lis.find(" Assume Rayleigh-distributed LF offset peaks ? (N) : N"), std::string::npos);
    EXPECT_NE(lis.find(" Assume Rayleigh-distributed WF tension peaks? (N) : Y"), std::string::npos);
    // The second time the stored answers are the defaults.
    EXPECT_EQ(e2e::count_of(lis, " Assume Rayleigh-distributed LF offset peaks ? (N) :"), 2);
    EXPECT_EQ(e2e::count_of(lis, " Assume Rayleigh-distributed WF tension peaks? (N) :"), 1);
    EXPECT_EQ(e2e::count_of(lis, " Assume Rayleigh-distributed WF tension peaks? (Y) :"), 1);

    EXPECT_EQ(e2e::count_of(lis, "No wave-drift coefficients: LF motion cannot be included"), 1);
    EXPECT_EQ(e2e::count_of(lis, "MAXTEN"), 1);  // the header of warning 7
    EXPECT_EQ(lis.find("WAIT ---"), std::string::npos);
    EXPECT_EQ(lis.find("is not available yet"), std::string::npos);
}

}  // namespace

}  // namespace maxten_run_tests
