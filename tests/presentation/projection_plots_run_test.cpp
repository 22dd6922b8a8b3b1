// ctest-labels: projections
// Whole runs of talvex in line mode: the three-line catenary fixture drawn
// as a horizontal projection (default contour) and a vertical projection
// (ROTZ 0) into the default plot-file series, both files rendered by
// ghostscript.

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/e2e.hpp"

namespace projection_plots_run_tests {

namespace {

std::string fixture() {
    std::ifstream in(std::string(TALVEX_SOURCE_DIR "/tests/presentation") + "/fixtures/three_line_catenary.tvq");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ProjectionPlotsRun, BothProjectionsOfTheFixtureToPlotFiles) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["moor.tvq"] = fixture();
    // Read the system; PRINT/DRAW/STORE; horizontal: all lines, default
    // contour, default ranges, to file with the default code; vertical:
    // all lines, ROTZ 0, no contour, default ranges, to file.
    o.files["TALVEX.INP"] =
        "N\n3\n\nN\nRun one\nSecond line\n1\n7\nmoor.tvq\n\n0\n4\n"
        "4\nA\n\n\n\n\n\n\nN\nY\n\nN\n"
        "5\nA\n\n\n\n\n\n\n\nN\nY\n\nN\n"
        "0\n99\n";
    o.timeout_seconds = 30;
    const auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_EQ(lis.find(" *** HORMOO is not available yet ***"), std::string::npos);
    EXPECT_EQ(lis.find(" *** VRTMOO is not available yet ***"), std::string::npos);
    EXPECT_NE(lis.find(" No curves will be plotted"), std::string::npos);
    ASSERT_TRUE(r.has("tvq021.eps")) << lis;
    ASSERT_TRUE(r.has("tvq022.eps")) << lis;

    for (const std::string name : {"tvq021.eps", "tvq022.eps"}) {
        SCOPED_TRACE(name);
        const e2e::Ghostscript g = e2e::ghostscript(dir, name);
        if (!g.available) GTEST_SKIP() << "gs absent (Debian package ghostscript)";
        ASSERT_TRUE(g.box_found) << g.messages;
        EXPECT_TRUE(g.inside_a4()) << g.drawn[0] << " " << g.drawn[1] << " " << g.drawn[2] << " " << g.drawn[3];
        EXPECT_TRUE(g.rendered) << g.messages;
    }
}

}  // namespace

}  // namespace projection_plots_run_tests
