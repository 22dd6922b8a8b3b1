// ctest-labels: plots_read_right
// The real program on stored answer scripts: the vertical projection's
// dialogue as users' scripts answer it (lines, curves, ROTZ, contour,
// ranges, screen, file, new ranges) runs to its end and draws every plot
// it asks for, as do the shipped examples' scripts; and the line tension
// during the transient drawn after the time series is the same drawing,
// in the written SVG file, as the one drawn alone.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/e2e.hpp"
#include "support/storm_case.hpp"

namespace plots_read_right_run_tests {

namespace {

// The names of the plot files a run reports, in order.
std::vector<std::string> written_plots(const std::string& lis) {
    std::vector<std::string> names;
    static const std::regex written(" Plot file (\\S+) written");
    for (auto it = std::sregex_iterator(lis.begin(), lis.end(), written); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

// The catenary fixture read, then the PRINT/DRAW/STORE menu's vertical
// projection: all lines, ROTZ 30, a contour of two points, the ranges, no
// screen plot, a file plot, new ranges, a second file plot, and back.
TEST(PlotsReadRightRun, StoredVerticalProjectionScriptRunsToItsEnd) {
    e2e::ScratchDir dir;
    const std::string script =
        "N\n3\n\nN\nRun one\nSecond line\n1\n7\nmoor.tvq\n\n0\n4\n"
        "5\nA\n30\n2\n-40 0\n40 0\n"          // lines, ROTZ, contour
        "-1200 1200 0 300\nN\nY\n2195\n"      // ranges; not on screen; to file
        "Y\n-600 600 0 300\nN\nY\n2195\nN\n"  // new ranges; to file again
        "0\n99\n";
    std::ifstream in(std::filesystem::path(TALVEX_SOURCE_DIR) /
                     "tests/presentation/fixtures/three_line_catenary.tvq");
    std::stringstream fixture;
    fixture << in.rdbuf();
    const auto r = e2e::run_script(dir, script, {{"moor.tvq", fixture.str()}});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_EQ(e2e::count_of(lis, "Equal scaling of axes?"), 0) << lis;
    EXPECT_EQ(e2e::count_of(lis, "Not a number"), 0) << lis;
    EXPECT_EQ(e2e::count_of(lis, "Do you want to set NEW RANGES on plot? (N) : "), 2) << lis;
    EXPECT_EQ(written_plots(lis), (std::vector<std::string>{"tvq021.svg", "tvq022.svg"})) << lis;
    EXPECT_NE(lis.find("T A L V E X    T E R M I N A T E D"), std::string::npos);
}

// Every shipped example script answers its dialogues as they are: it runs
// to the orderly end, no answer lands on a question it was not written
// for, and the semi-submersible draws its twenty plot files (two of them
// vertical projections).
TEST(PlotsReadRightRun, ShippedExampleScriptsRunUnchanged) {
    struct Example {
        const char* name;
        std::vector<std::string> files;
        std::size_t plots;
    };
    const Example examples[] = {
        {"semisub", {"semisub.tvq", "semisub.tzo"}, 20},
        {"oc3", {"OC3.TVQ"}, 0},
        {"basic", {}, 0},
    };
    for (const Example& x : examples) {
        SCOPED_TRACE(x.name);
        e2e::ScratchDir dir;
        e2e::RunOptions o;
        o.files["TALVEX.INP"] = e2e::example(std::string(x.name) + "/TALVEX.INP");
        for (const std::string& f : x.files) o.files[f] = e2e::example(std::string(x.name) + "/" + f);
        o.timeout_seconds = 240;
        const auto r = e2e::run_talvex(dir, o);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const std::string lis = r.file("TALVEX.LIS");
        EXPECT_EQ(e2e::count_of(lis, "Not a number"), 0);
        EXPECT_EQ(e2e::count_of(lis, "input parameters are required"), 0);
        EXPECT_EQ(written_plots(lis).size(), x.plots);
    }
}

// The storm case on the semi-submersible, line 2 broken and the transient
// over 600 s; then the line tension of line 1 to an SVG file, once right
// after the transient and once after the time series (two sheets) and
// the track.  Apart from the title box, which carries the plot number,
// the two files are the same.
TEST(PlotsReadRightRun, LineTensionAfterTheTimeSeriesIsThePlotAlone) {
    const std::string head =
        "@ WAIT OFF\nN\n6\n\nN\nSemi-submersible\nStorm\n"
        "1\n6\nsemisub.tzo\nN\n7\nsemisub.tvq\n0\n" +                         // READ SYSTEM
        e2e::storm_environment(e2e::StormCurrent::Still) +                    // wind, sea, swell
        "7\nN\n5\nY\nY\nN\n"                                                  // equilibrium
        "6\n1\n3\n1\nN\nY\nY\nN\nN\n0\n"                                      // tensions, no chart
        "3\n3\n2\n5\n2\nE\n0\n0\n"                                            // break line 2
        "7\nN\n10\n1\n600\n2\n0 0 0\n1\nY\n";                                 // TRANSIENT over 600 s
    const std::string series = "3\nN\nY\n-2195\n4\nN\nY\n-2195\n";            // track, time series
    const std::string tail = "0\n3\n1\n1\nY\n2\nN\nY\n-2195\n0\n0\nN\n99\n";  // line 1's tension
    std::vector<std::string> drawings;
    for (const std::string& middle : {std::string(), series}) {
        SCOPED_TRACE(middle.empty() ? "alone" : "after the time series");
        e2e::ScratchDir dir;
        const auto r = e2e::run_script(dir, head + middle + tail,
                                       {{"semisub.tzo", e2e::example("semisub/semisub.tzo")},
                                        {"semisub.tvq", e2e::example("semisub/semisub.tvq")}});
        ASSERT_FALSE(r.timed_out);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        const std::vector<std::string> plots = written_plots(r.file("TALVEX.LIS"));
        ASSERT_EQ(plots.size(), middle.empty() ? 1u : 4u) << r.file("TALVEX.LIS");
        std::string svg = r.file(plots.back());
        ASSERT_NE(svg.find("</svg>"), std::string::npos);
        // Without the title box (picture 1), whose plot number differs.
        const std::size_t from = svg.find("<g id=\"pic1\""), to = svg.find("</g>", from);
        ASSERT_NE(from, std::string::npos);
        svg.erase(from, to - from);
        drawings.push_back(svg);
    }
    ASSERT_EQ(drawings.size(), 2u);
    EXPECT_TRUE(drawings[0] == drawings[1]) << "the tension plot changes after the time series";
}

}  // namespace

}  // namespace plots_read_right_run_tests
