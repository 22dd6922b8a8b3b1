// ctest-labels: last_mile shipped_analysis plots_read_right
// The README's first command, tools/run-example.sh, on the shipped
// semi-submersible: every plot file it lists is the whole upright A4 page,
// as ghostscript (its bbox device and a PNG rendering) and rsvg-convert show
// it: a portrait rendering whose drawing spans the page's width and height,
// title box at the top, nothing cut at the edges.  The README's chart is
// this run's tension chart (tvq028.svg) as the run writes it, and reads the
// same way, and the README lists the run's files.
#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/common/grey_image.hpp"
#include "support/e2e.hpp"

namespace example_pages_run_tests {

namespace {

namespace fs = std::filesystem;
using Grey = kvgl::testing::GreyImage;

const fs::path kSource(TALVEX_SOURCE_DIR);
const fs::path kChart = kSource / "examples" / "semisub" / "plots" / "maximum-line-tension.svg";

// The part of a rendering's width and height that the page's drawing (its
// frame) covers at least: the frame keeps a margin of about a tenth of the
// page on each side.
constexpr double kSpan = 0.75;

// What a rendering shows that is not the whole upright page; "" when it is.
std::string whole_page_problems(const Grey& g) {
    std::string why;
    if (g.height <= g.width)
        why += "sheet not portrait: " + std::to_string(g.width) + " x " + std::to_string(g.height) + "; ";
    const kvgl::testing::InkBox b = kvgl::testing::ink_box(g);
    if (b.empty()) return why + "nothing drawn";
    if (b.width() < kSpan * g.width)
        why += "drawing spans " + std::to_string(b.width()) + " of " + std::to_string(g.width) + " columns; ";
    if (b.height() < kSpan * g.height)
        why += "drawing spans " + std::to_string(b.height()) + " of " + std::to_string(g.height) + " rows; ";
    return why + kvgl::testing::page_problems(g, true);
}

// The rendering of an SVG file by rsvg-convert, as png in dir.
std::string svg_problems(const e2e::ScratchDir& dir, const fs::path& svg, const std::string& png) {
    const auto r = e2e::run_program(dir, {e2e::on_path("rsvg-convert"), "-o", png, svg.string()}, {}, "", 60);
    if (r.timed_out || r.exit_code != 0) return "rsvg-convert failed: " + r.err;
    Grey g;
    if (!kvgl::testing::load_png(dir.path() / png, g)) return "rsvg-convert wrote no PNG";
    return whole_page_problems(g);
}

TEST(ExamplePages, EveryPlotFileOfTheShippedRunIsTheWholeUprightPage) {
    if (!e2e::installed("gs") || !e2e::installed("rsvg-convert")) {
        if (e2e::running_in_ci()) FAIL() << "gs (ghostscript) or rsvg-convert (librsvg2-bin) absent";
        GTEST_SKIP() << "gs (ghostscript) or rsvg-convert (librsvg2-bin) absent (tools/deps.sh)";
    }
    e2e::ScratchDir scratch;
    const auto run = e2e::run_program(scratch, {(kSource / "tools" / "run-example.sh").string()},
                                      {{"TALVEX_BIN", TALVEX_EXE}}, "", 300);
    ASSERT_FALSE(run.timed_out);
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    std::vector<std::pair<fs::path, std::string>> plots;  // file, kind as listed
    const std::regex plot_line("\\n  (\\S+/tvq[0-9]{3}\\.\\S+)  (.+)");
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), plot_line); it != std::sregex_iterator();
         ++it)
        plots.emplace_back((*it)[1].str(), (*it)[2].str());
    ASSERT_EQ(plots.size(), 20u) << run.out;

    for (const auto& [path, kind] : plots) {
        const std::string name = path.filename().string();
        SCOPED_TRACE(name);
        if (kind == "SVG") {
            const std::string svg = e2e::read_file(path);
            EXPECT_NE(svg.find("width=\"210mm\" height=\"297mm\""), std::string::npos) << svg.substr(0, 400);
            EXPECT_EQ(svg_problems(scratch, path, path.stem().string() + ".png"), "");
            continue;
        }
        ASSERT_NE(kind.find("PostScript"), std::string::npos) << kind;
        EXPECT_NE(e2e::read_file(path).find("%%BoundingBox: 0 0 595 842"), std::string::npos);
        fs::copy_file(path, scratch.path() / name, fs::copy_options::overwrite_existing);
        const e2e::Ghostscript gs = e2e::ghostscript(scratch, name, 50);
        ASSERT_TRUE(gs.rendered) << gs.messages;
        ASSERT_TRUE(gs.box_found) << gs.messages;
        EXPECT_TRUE(gs.inside_a4()) << gs.drawn[0] << " " << gs.drawn[1] << " " << gs.drawn[2] << " " << gs.drawn[3];
        EXPECT_GE(gs.drawn[2] - gs.drawn[0], kSpan * 595.0);
        EXPECT_GE(gs.drawn[3] - gs.drawn[1], kSpan * 842.0);
        Grey g;
        ASSERT_TRUE(kvgl::testing::load_png(scratch.path() / (name.substr(0, 6) + ".png"), g));
        EXPECT_EQ(whole_page_problems(g), "");
    }

    // The README's list of the run's files names each of them once.
    const std::string readme = e2e::read_file(kSource / "README.md");
    const std::size_t table = readme.find("| PostScript | SVG | plot |");
    ASSERT_NE(table, std::string::npos) << "README.md lists no plot files";
    std::vector<std::string> listed;
    const std::string rows = readme.substr(table, readme.find("\n\n", table) - table);
    const std::regex file_name("`(tvq[0-9]{3}\\.[a-z]+)`");
    for (auto it = std::sregex_iterator(rows.begin(), rows.end(), file_name); it != std::sregex_iterator(); ++it)
        listed.push_back((*it)[1].str());
    std::vector<std::string> written;
    for (const auto& [path, kind] : plots) written.push_back(path.filename().string());
    std::sort(listed.begin(), listed.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(listed, written);

    // The README's chart is this run's tension chart of the simplified
    // dynamic model, kept as the run writes it.
    const fs::path chart = plots.at(7).first;
    ASSERT_EQ(chart.filename(), "tvq028.svg");
    EXPECT_TRUE(e2e::read_file(chart) == e2e::read_file(kChart))
        << kChart << " is not this run's " << chart.filename() << ": copy it over";
    EXPECT_EQ(svg_problems(scratch, kChart, "chart.png"), "");
}

}  // namespace

}  // namespace example_pages_run_tests
