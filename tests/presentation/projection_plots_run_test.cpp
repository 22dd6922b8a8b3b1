// ctest-labels: projections
// Whole runs of talvex in line mode: the three-line catenary fixture drawn
// as a horizontal projection (default contour) and a vertical projection
// (ROTZ 0) into the default plot-file series, both files rendered by
// ghostscript.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/e2e.hpp"

namespace {

std::string fixture() {
    std::ifstream in(std::string(TALVEX_TEST_DIR) + "/fixtures/three_line_catenary.tvq");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using e2e::bounding_box;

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
    ASSERT_TRUE(r.has("tvq021.ps")) << lis;
    ASSERT_TRUE(r.has("tvq022.ps")) << lis;

    if (::access("/usr/bin/gs", X_OK) != 0) GTEST_SKIP() << "gs absent (Debian package ghostscript)";
    for (const std::string name : {"tvq021.ps", "tvq022.ps"}) {
        SCOPED_TRACE(name);
        const auto bbox =
            e2e::run_program(dir, {"/usr/bin/gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", name},
                             {}, "", 60);
        EXPECT_EQ(bbox.exit_code, 0) << bbox.err;
        EXPECT_EQ(bbox.err.find("Error"), std::string::npos) << bbox.err;
        std::array<double, 4> drawn{};
        bool found = false;
        for (const std::string& l : e2e::split_lines(bbox.err))
            if (bounding_box(l, drawn)) found = true;
        ASSERT_TRUE(found) << bbox.err;
        EXPECT_GE(drawn[0], 0.0);
        EXPECT_GE(drawn[1], 0.0);
        EXPECT_LE(drawn[2], 595.0);
        EXPECT_LE(drawn[3], 842.0);
        const auto png = e2e::run_program(dir,
                                          {"/usr/bin/gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                           "-sDEVICE=png16m", "-r75", "-sOutputFile=" + name.substr(0, 6) + ".png",
                                           name},
                                          {}, "", 60);
        EXPECT_EQ(png.exit_code, 0) << png.err;
        EXPECT_EQ(png.err.find("Error"), std::string::npos) << png.err;
    }
}

}  // namespace
