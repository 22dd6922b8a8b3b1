// ctest-labels: plots_for_client fuzz_reach
// Plot files in a working folder where their names are taken, through the
// real program: a folder named like the first plot file, a symbolic link
// to the mooring file named like the second, and an earlier run's plot
// named like the third.  The plots pass over the folder and the link
// (each warned about once, the mooring file untouched), the earlier plot
// is kept as ".bak", and the program names the files it wrote.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/e2e.hpp"

namespace plot_file_safety_tests {

namespace {

TEST(PlotFileSafety, TakenNamesPassToTheNextNumberAndNothingIsOverwritten) {
    e2e::ScratchDir dir;
    const std::string mooring =
        e2e::read_file(std::filesystem::path(TALVEX_SOURCE_DIR) / "tests/presentation/fixtures/three_line_catenary.tvq");
    std::filesystem::create_directory(dir.path() / "tvq021.eps");
    std::filesystem::create_symlink("moor.tvq", dir.path() / "tvq022.eps");
    {
        std::ofstream(dir.path() / "tvq023.eps") << "%!PS earlier run\n";
    }
    e2e::RunOptions o;
    o.files["moor.tvq"] = mooring;
    // Both projections of the fixture to file with the default codes.
    o.files["TALVEX.INP"] =
        "N\n3\n\nN\nRun one\nSecond line\n1\n7\nmoor.tvq\n\n0\n4\n"
        "4\nA\n\n\n\n\n\n\nN\nY\n\nN\n"
        "5\nA\n\n\n\n\n\n\n\nN\nY\n\nN\n"
        "0\n99\n";
    const auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_EQ(e2e::count_of(lis, " ** WARNING ** Plot file tvq021.eps cannot be created"), 1) << lis;
    EXPECT_EQ(e2e::count_of(lis, " ** WARNING ** Plot file tvq022.eps cannot be created"), 1) << lis;
    EXPECT_EQ(e2e::count_of(lis, " Plot file tvq023.eps written"), 1) << lis;
    EXPECT_EQ(e2e::count_of(lis, " Plot file tvq024.eps written"), 1) << lis;
    // The mooring file behind the link is as it was, the link a link.
    EXPECT_EQ(e2e::read_file(dir.path() / "moor.tvq"), mooring);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "tvq022.eps"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "tvq021.eps"));
    // The earlier plot is kept; the new ones are whole PostScript files.
    EXPECT_EQ(e2e::read_file(dir.path() / "tvq023.eps.bak"), "%!PS earlier run\n");
    for (const char* name : {"tvq023.eps", "tvq024.eps"}) {
        const std::string ps = e2e::read_file(dir.path() / name);
        EXPECT_EQ(ps.rfind("%!PS-Adobe", 0), 0u) << name;
        EXPECT_NE(ps.find("%%Trailer"), std::string::npos) << name;
    }
}

}  // namespace

}  // namespace plot_file_safety_tests
