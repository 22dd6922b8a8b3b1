// ctest-labels: speed_round3
// The shipped semi-submersible's whole analysis (its element-method line
// tensions included) with the frequencies of the line model shared over one,
// two and four threads: the print files are the same byte for byte but for
// the run's clock.  The element method's result itself is checked against
// MoorPy in the whole-analysis test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e.hpp"

namespace element_method_threads_run_tests {

namespace {

// The print file without its time-stamp lines.
std::string without_clock(const std::string& lis) {
    std::string kept;
    for (const std::string& line : e2e::split_lines(lis))
        if (line.find("Access time") == std::string::npos) kept += line + "\n";
    return kept;
}

TEST(ElementMethodThreads, PrintFileIsTheSameOnOneTwoAndFourThreads) {
    std::vector<std::string> prints;
    for (const char* threads : {"1", "2", "4"}) {
        SCOPED_TRACE(threads);
        e2e::ScratchDir dir;
        e2e::RunOptions o;
        for (const char* f : {"TALVEX.INP", "semisub.tzo", "semisub.tvq"})
            o.files[f] = e2e::example(std::string("semisub/") + f);
        o.env["TALVEX_THREADS"] = threads;
        o.timeout_seconds = 120;
        const e2e::RunResult r = e2e::run_talvex(dir, o);
        ASSERT_FALSE(r.timed_out);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        prints.push_back(without_clock(r.file("TALVEX.LIS")));
        ASSERT_NE(prints.back().find("WF tensions calculated using element model"), std::string::npos);
    }
    EXPECT_TRUE(prints[1] == prints[0]) << "two threads differ from one";
    EXPECT_TRUE(prints[2] == prints[0]) << "four threads differ from one";
}

}  // namespace

}  // namespace element_method_threads_run_tests
