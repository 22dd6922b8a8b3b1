// ctest-labels: model_modify
// A long-term run on the shipped semi-submersible: the mooring system and
// both records of ENV.DAT are read at SYSTEM READ (each READ ENVIRONMENT
// FILE reads one record: the first the sea state with a uniform current,
// the second the scripted three-level current profile), then MODIFY SYSTEM
// is entered.  The current acts on the lines, so every line's
// characteristic is computed on the way into the menu, none copied, and
// leaving the menu finds nothing stale.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e.hpp"

namespace modify_system_longterm_run_tests {

namespace {

TEST(ModifySystemLongTermRun, EnvironmentFileReadThenEveryCharacteristicComputed) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    for (const char* f : {"semisub.tvq", "ENV.DAT"}) o.files[f] = e2e::example(std::string("semisub/") + f);
    o.files["TALVEX.INP"] =
        "Y\n3\n\nN\nRun one\nSecond line\n"  // long-term, 3 DOF, report file, run text
        "1\n7\nsemisub.tvq\n\n"              // READ SYSTEM, MOORING SYSTEM
        "12\nENV.DAT\n\n0\n"                 // first record: default spectrum, save nothing
        "12\n\n0\n0\n"                       // second record: current profile, save nothing
        "0\n"                                // leave SYSTEM READ
        "3\n0\n"                             // MODIFY SYSTEM, Return
        "99\n";
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    // The second record set up the three current levels.
    EXPECT_NE(lis.find("Number of current depths, NLCUR:     (                0 ) > 3"), std::string::npos)
        << lis;
    EXPECT_EQ(e2e::count_of(lis, "Wait..........< INITIALIZING >"), 1);
    EXPECT_EQ(e2e::count_of(lis, " Computing characteristic of line "), 8) << lis;
    for (int line = 1; line <= 8; ++line)
        EXPECT_EQ(e2e::count_of(lis, " Computing characteristic of line   " + std::to_string(line)), 1) << line;
    EXPECT_EQ(lis.find("was not computed"), std::string::npos);
    EXPECT_EQ(lis.find("was not performed"), std::string::npos);
    EXPECT_NE(lis.find("T E R M I N A T E D"), std::string::npos);
}

}  // namespace

}  // namespace modify_system_longterm_run_tests
