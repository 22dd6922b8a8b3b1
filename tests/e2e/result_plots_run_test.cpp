// ctest-labels: result_plots
// The result plots through the real program on the shipped semi-submersible:
// the characteristic of line 1 plotted to file, the line data at 1200 kN
// with the profile printed and plotted to file, and the restoring force
// with its defaults plotted to file.  The three numbered plot files of the
// default series must render with ghostscript on an A4 sheet.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/e2e.hpp"

namespace result_plots_run_tests {

namespace {

TEST(ResultPlotsRun, SemisubCharacteristicProfileAndRestoringPlots) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["semisub.tvq"] = e2e::example("semisub/semisub.tvq");
    o.files["TALVEX.INP"] =
        "N\n3\n\nN\nSemi-submersible, 8 lines\nResult plots\n"
        "1\n7\nsemisub.tvq\n\n0\n"  // READ SYSTEM, MOORING SYSTEM
        "6\n\n\n"                   // SINGLE LINE COMPUTATION, default tension range
        "1\n1\nN\nN\nY\n\n"         // CHARACTERISTICS of line 1: plot to file, default code
        "2\n1\n1\n1200\nN\n"        // LINE DATA of line 1 at 1200 kN, not to file
        "Y\n\n\n\n\n\nN\n"          // print profile: 91 rows pause 5 times; not to file
        "N\nY\n\n\n\n0\n"           // plot to file with the defaults; back
        "5\nN\n1\n\n\n\n"           // MOORING SYSTEM COMPUTATION, RESTORING FORCE/MOMENT
        "N\nN\nY\n\n"               // not to file, plot to file
        "99\n";
    auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_EQ(e2e::count_of(lis, "not available"), 0) << lis;
    EXPECT_EQ(e2e::count_of(lis, "   Line profile for line  1. Tension    1200.0 kN"), 1) << lis;
    EXPECT_EQ(e2e::count_of(lis, "Plotting device (Negative value gives portrait page)"), 3) << lis;
    const std::string report = r.file("REPORT.DAT");
    for (const char* marker : {"       ! PLOT NO :   1 !", "       ! PLOT NO :   2 !", "       ! PLOT NO :   3 !"})
        EXPECT_NE(report.find(marker), std::string::npos) << marker;

    for (const std::string name : {"tvq021.eps", "tvq022.eps", "tvq023.eps"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(dir.exists(name));
        const e2e::Ghostscript g = e2e::ghostscript(dir, name, 60);
        if (!g.available) continue;
        ASSERT_TRUE(g.box_found) << g.messages;
        EXPECT_TRUE(g.inside_a4()) << g.drawn[0] << " " << g.drawn[1] << " " << g.drawn[2] << " " << g.drawn[3];
        EXPECT_TRUE(g.rendered) << g.messages;
    }
    if (!e2e::installed("gs")) GTEST_SKIP() << "gs absent (Debian package ghostscript): files not rendered";
}

}  // namespace

}  // namespace result_plots_run_tests
