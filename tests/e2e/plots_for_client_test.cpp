// ctest-labels: plots_for_client
// Every plot kind of the result plots in every file format, made by the
// real program from its menus: the semi-submersible's line characteristic,
// line profile and restoring force, its storm case's tension chart and
// transient plots (track, time series, tension), and the catenary
// fixture's horizontal and vertical projections, each to an EPS, SVG, CGM,
// HP-GL and HP-GL/2 file.  Each file must carry its format's extension, open in its own
// independent reader (ghostscript; xmllint and rsvg-convert; LibreOffice
// for the binary CGM; hp2xx) and read upright in the rendering: a portrait
// page for the turned default code, with the title box (the topmost line
// across the whole page) near its top and nothing cut at the page's edges.
// The readers are started once per format where they take several files.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/common/grey_image.hpp"
#include "support/e2e.hpp"
#include "support/plot_runs.hpp"

namespace plots_for_client_tests {

namespace {

using Grey = kvgl::testing::GreyImage;
using kvgl::testing::load_png;

struct Format {
    const char* name;
    int type;
    const char* extension;
};

const Format kFormats[] = {
    {"EPS", 90, ".eps"},
    {"SVG", 95, ".svg"},
    {"CGM", 35, ".cgm"},
    {"HP-GL", 4, ".hgl"},
    {"HP-GL/2", 93, ".hgl"},
};

TEST(PlotsForClient, EveryPlotKindInEveryFormatOpensUprightInItsReader) {
    const bool gs = e2e::installed("gs"), svg = e2e::installed("xmllint") && e2e::installed("rsvg-convert"),
               lo = e2e::installed("soffice") && e2e::installed("pdftoppm"), hp = e2e::installed("hp2xx");
    if (!(gs && svg && lo && hp)) {
        if (e2e::running_in_ci()) FAIL() << "a reader is missing (tools/deps.sh installs them)";
        GTEST_SKIP() << "gs, xmllint, rsvg-convert, soffice, pdftoppm or hp2xx missing (tools/deps.sh)";
    }
    // All files of one format land in one folder for its reader.
    e2e::ScratchDir readers;
    std::map<std::string, std::vector<std::string>> by_format;  // format -> stems
    for (const Format& f : kFormats) {
        for (const e2e::PlotRun& run : e2e::plot_runs()) {
            SCOPED_TRACE(std::string(f.name) + " " + run.what);
            e2e::ScratchDir dir;
            e2e::RunOptions o;
            o.files = run.files;
            o.files["TALVEX.INP"] = e2e::with_plot_code(run.script, std::to_string(-(2100 + f.type)));
            const auto r = e2e::run_talvex(dir, o);
            ASSERT_FALSE(r.timed_out);
            ASSERT_EQ(r.exit_code, 0) << r.err;
            const std::string lis = r.file("TALVEX.LIS");
            for (std::size_t k = 0; k < run.kinds.size(); ++k) {
                const std::string name = "tvq0" + std::to_string(21 + k) + f.extension;
                ASSERT_TRUE(r.has(name)) << lis;
                EXPECT_NE(lis.find(" Plot file " + name + " written"), std::string::npos) << lis;
                EXPECT_FALSE(r.has("tvq0" + std::to_string(21 + k) + ".ps"));
                const std::string stem = std::string(f.extension + 1) + std::to_string(f.type) + "_" + run.kinds[k];
                std::filesystem::copy_file(dir.path() / name, readers.path() / (stem + f.extension));
                by_format[f.name].push_back(stem);
            }
        }
    }
    const std::string in = "cd '" + readers.path().string() + "' && ";
    auto shell = [&](const std::string& command) {
        return std::system((in + command + " > reader.out 2>&1").c_str()) == 0;
    };
    auto check = [&](const std::string& stem, const std::string& png, bool whole_page) {
        SCOPED_TRACE(stem);
        Grey g;
        ASSERT_TRUE(load_png(readers.path() / png, g)) << png;
        EXPECT_EQ(kvgl::testing::page_problems(g, whole_page), "");
    };

    // EPS: ghostscript renders every file on the A4 portrait sheet in one
    // call (one page each).
    {
        std::string files;
        for (const std::string& s : by_format["EPS"]) files += " " + s + ".eps";
        ASSERT_TRUE(shell(
            "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r40 -sPAPERSIZE=a4 -dFIXEDMEDIA "
            "-sOutputFile=eps-%02d.png" +
            files))
            << e2e::read_file(readers.path() / "reader.out");
        EXPECT_EQ(e2e::read_file(readers.path() / "reader.out"), "");
        int page = 1;
        for (const std::string& s : by_format["EPS"]) {
            char png[32];
            std::snprintf(png, sizeof png, "eps-%02d.png", page++);
            check(s, png, true);
        }
    }
    // SVG: valid XML, an A4 portrait document in millimetres, rendered.
    {
        std::string files;
        for (const std::string& s : by_format["SVG"]) files += " " + s + ".svg";
        EXPECT_TRUE(shell("xmllint --noout" + files)) << e2e::read_file(readers.path() / "reader.out");
        for (const std::string& s : by_format["SVG"]) {
            const std::string text = e2e::read_file(readers.path() / (s + ".svg"));
            EXPECT_NE(text.find("width=\"210mm\" height=\"297mm\""), std::string::npos) << s;
            ASSERT_TRUE(shell("rsvg-convert -b white -o " + s + ".png " + s + ".svg"))
                << e2e::read_file(readers.path() / "reader.out");
            check(s, s + ".png", true);
        }
    }
    // CGM: binary, converted by LibreOffice in one call, each page rendered.
    {
        std::string files;
        for (const std::string& s : by_format["CGM"]) {
            files += " " + s + ".cgm";
            const std::string bytes = e2e::read_file(readers.path() / (s + ".cgm"));
            // BEGIN METAFILE in the binary encoding (class 0, element 1)
            // after any no-op words.
            std::size_t at = 0;
            while (at + 1 < bytes.size() && bytes[at] == 0 && bytes[at + 1] == 0) at += 2;
            ASSERT_LT(at + 1, bytes.size());
            EXPECT_EQ((static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1])) >> 5, 1)
                << s;
        }
        ASSERT_TRUE(shell(
            "soffice --headless --norestore -env:UserInstallation=file://$PWD/lo-profile "
            "--convert-to pdf --outdir ." +
            files))
            << e2e::read_file(readers.path() / "reader.out");
        for (const std::string& s : by_format["CGM"]) {
            ASSERT_TRUE(std::filesystem::exists(readers.path() / (s + ".pdf"))) << e2e::read_file(readers.path() / "reader.out");
            ASSERT_TRUE(shell("pdftoppm -r 40 -gray -png -singlefile " + s + ".pdf " + s));
            check(s, s + ".png", false);
        }
    }
    // HP-GL and HP-GL/2: hp2xx renders the plot (cropped to the drawing).
    for (const char* format : {"HP-GL", "HP-GL/2"}) {
        for (const std::string& s : by_format[format]) {
            ASSERT_TRUE(shell("hp2xx -q -m png -d 40 -f " + s + ".png " + s + ".hgl"))
                << e2e::read_file(readers.path() / "reader.out");
            check(s, s + ".png", false);
        }
    }
}

// The columns of a rendering that hold a vertical dark line over at least
// the given share of its height, left to right (neighbouring columns of
// one line count once).
std::vector<int> vertical_lines(const Grey& g, double share) {
    std::vector<int> columns;
    for (int x = 0; x < g.width; ++x) {
        int run = 0, longest = 0;
        for (int y = 0; y < g.height; ++y) {
            run = g.dark(x, y) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest >= share * g.height && (columns.empty() || columns.back() < x - 2)) columns.push_back(x);
    }
    return columns;
}

// The semi-submersible's profile drawn only to 1000 m of its 2416 m: the
// line, the seabed and the markers beyond end at the right axis, and
// nothing is drawn between that axis and the drawing's frame.
TEST(PlotsForClient, ProfileNarrowerThanTheLineStaysInItsAxesBox) {
    if (!e2e::installed("gs")) {
        if (e2e::running_in_ci()) FAIL() << "gs missing (tools/deps.sh)";
        GTEST_SKIP() << "gs missing (Debian ghostscript)";
    }
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["semisub.tvq"] = e2e::example("semisub/semisub.tvq");
    o.files["TALVEX.INP"] =
        "N\n3\n\nN\nSemi-submersible, 8 lines\nResult plots\n"
        "1\n7\nsemisub.tvq\n\n0\n6\n\n\n"
        "2\n1\n1\n1200\nN\nY\n\n\n\n\n\nN\n"
        "N\nY\n\n1000\nN\n0\n"  // to file, 1000 m wide, unequal scales
        "99\n";
    const auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_TRUE(r.has("tvq021.eps")) << r.file("TALVEX.LIS");
    const std::string render = "cd '" + dir.path().string() +
                               "' && gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r75 -sPAPERSIZE=a4 "
                               "-dFIXEDMEDIA -sOutputFile=p.png tvq021.eps > gs.out 2>&1";
    ASSERT_EQ(std::system(render.c_str()), 0) << e2e::read_file(dir.path() / "gs.out");
    Grey g;
    ASSERT_TRUE(load_png(dir.path() / "p.png", g));
    // Long vertical lines: the drawing frame's sides and the axes box's.
    const std::vector<int> lines = vertical_lines(g, 0.35);
    ASSERT_GE(lines.size(), 4u) << "frame and axes sides";
    const int axis = lines[lines.size() - 2], frame = lines.back();
    // The axes box's rows: the right axis line, the longest dark run of its
    // column (a tick label below it may touch the column too).
    int top = 0, bottom = -1;
    for (int y = 0, run = 0; y < g.height; ++y) {
        run = g.dark(axis, y) ? run + 1 : 0;
        if (run > bottom - top + 1) top = y - run + 1, bottom = y;
    }
    // The axis's own ticks reach a few pixels out of it.
    int outside = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = axis + 7; x <= frame - 3; ++x) outside += g.dark(x, y) ? 1 : 0;
    EXPECT_EQ(outside, 0) << "dark pixels between the right axis (" << axis << ") and the frame (" << frame << ")";
}

// The longest run of dark pixels in a row: its length and where it
// starts.
struct DarkRun {
    int length = 0, from = 0;
};
DarkRun longest_run(const Grey& g, int y) {
    DarkRun best;
    for (int x = 0, run = 0; x < g.width; ++x) {
        run = g.dark(x, y) ? run + 1 : 0;
        if (run > best.length) best = {run, x - run + 1};
    }
    return best;
}

// The catenary fixture's vertical projection over x -1000..1000 m and
// depths 0..250 m (2000 m by 250 m) to an SVG file: the ranges fill a
// square axes box (the caption states the exaggeration).  The caption's
// words are drawn in strokes; the caption lines are checked where they are
// made.
TEST(PlotsForClient, VerticalProjectionRangesFillASquareBox) {
    if (!e2e::installed("rsvg-convert")) {
        if (e2e::running_in_ci()) FAIL() << "rsvg-convert missing (tools/deps.sh)";
        GTEST_SKIP() << "rsvg-convert missing (Debian librsvg2-bin)";
    }
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["moor.tvq"] = e2e::read_file(std::filesystem::path(TALVEX_SOURCE_DIR) /
                                         "tests/presentation/fixtures/three_line_catenary.tvq");
    // All lines, ROTZ 0, no contour, the ranges, to file.
    o.files["TALVEX.INP"] =
        "N\n3\n\nN\nRun one\nSecond line\n1\n7\nmoor.tvq\n\n0\n4\n"
        "5\nA\n0\n0\n-1000 1000 0 250\nN\nY\n-2195\nN\n0\n99\n";
    const auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_TRUE(r.has("tvq021.svg")) << r.file("TALVEX.LIS");
    const std::string render =
        "cd '" + dir.path().string() + "' && rsvg-convert -b white -w 1400 -o p.png tvq021.svg > r.out 2>&1";
    ASSERT_EQ(std::system(render.c_str()), 0) << e2e::read_file(dir.path() / "r.out");
    Grey g;
    ASSERT_TRUE(load_png(dir.path() / "p.png", g));
    // The title, caption and frame lines run across the page; the axes
    // box's top and bottom (the sea surface on the top) over 0.8 of it,
    // a tick at a corner making some rows a little longer.
    int page = 0;
    for (int y = 0; y < g.height; ++y) page = std::max(page, longest_run(g, y).length);
    int top = -1, bottom = -1, width = g.width;
    for (int y = 0; y < g.height; ++y) {
        const int run = longest_run(g, y).length;
        if (run <= 0.5 * page || run >= 0.9 * page) continue;
        if (top < 0) top = y;
        bottom = y;
        width = std::min(width, run);
    }
    ASSERT_GT(bottom, top) << "no axes box";
    EXPECT_NEAR(double(width) / (bottom - top), 1.0, 0.04) << width << " wide, " << bottom - top << " high";
}

// A run title longer than the 50 characters the plots and the report
// carry is cut with one warning, not silently.
TEST(PlotsForClient, ACutRunTitleIsWarnedAboutOnce) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    const std::string first = "Semi-submersible in 100-year storm, eight lines, intact";  // 55
    const std::string second = "Second line of the title that also runs past its field";  // 54
    o.files["TALVEX.INP"] = "N\n3\n\nN\n" + first + "\n" + second + "\n99\n";
    const auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    const std::string warning = " ** WARNING ** Text longer than 50 characters: cut to \"" + first.substr(0, 50) + "\"";
    const auto at = lis.find(warning);
    EXPECT_NE(at, std::string::npos) << lis;
    EXPECT_EQ(lis.find("** WARNING ** Text longer", at + warning.size()), std::string::npos) << "said once";
    const std::string report = r.file("REPORT.DAT");
    EXPECT_NE(report.find(first.substr(0, 50)), std::string::npos) << report;
    EXPECT_EQ(report.find(first), std::string::npos) << report;
}

}  // namespace

}  // namespace plots_for_client_tests
