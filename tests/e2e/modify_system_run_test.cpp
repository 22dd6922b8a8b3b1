// ctest-labels: model_modify
// MODIFY SYSTEM through the real program on the shipped semi-submersible:
// the lines are initialised on the way into the menu, LINE DATA item 10
// sets a new pretension for all lines, and leaving the menu initialises
// the mooring again.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e.hpp"

namespace modify_system_run_tests {

namespace {

TEST(ModifySystemRun, NewPretensionAndTheMooringInitialised) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    for (const char* f : {"semisub.tvq", "thrusters.tvq", "ENV.DAT"}) o.files[f] = e2e::example(std::string("semisub/") + f);
    o.files["TALVEX.INP"] =
        "N\n3\n\nN\nRun one\nSecond line\n"
        "1\n7\nsemisub.tvq\n\n0\n"
        "3\n2\n10\nY\n1500\n\n\n"  // MODIFY SYSTEM, LINE DATA, pretension of all lines
        "99\n";
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_GE(e2e::count_of(lis, "Wait..........< INITIALIZING >"), 1);
    EXPECT_EQ(e2e::count_of(lis, " Computing characteristic of line "), 8) << lis;
    EXPECT_EQ(lis.find("was not computed"), std::string::npos);
    EXPECT_EQ(lis.find("was not performed"), std::string::npos);
    EXPECT_NE(lis.find("Give line tension (kN)"), std::string::npos);
    EXPECT_NE(lis.find("T E R M I N A T E D"), std::string::npos);
}

}  // namespace

}  // namespace modify_system_run_tests
