// ctest-labels: plots_read_right scratch_folder
// Every plot kind of the program (line characteristic, line profile,
// restoring force, both projections, tension chart, transient track, the
// two sheets of the time series, line tension during the transient) in
// every file format and with both signs of the plot code, made by the real
// program from its menus and rendered by the format's independent readers
// as a user calls them: EPS by ghostscript (without -q), ps2pdf -dEPSCrop,
// epstopdf and a CUPS queue of the test's own; SVG by rsvg-convert; CGM by
// LibreOffice; HP-GL and HP-GL/2 by hp2xx.  Each rendering is probed: the
// sheet is landscape for a positive code and portrait for a negative one
// where the reader shows the sheet, the plot frame stands upright (title box
// at its top) and nothing of it is cut at the rendering's edges.  The
// readers run in the test's folder on relative names, wherever that folder
// lies: hp2xx aborts on an output name of 100 bytes or more.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/common/grey_image.hpp"
#include "support/e2e.hpp"
#include "support/plot_runs.hpp"
#include "support/print_server.hpp"

namespace plot_pages_tests {

namespace {

namespace fs = std::filesystem;
using kvgl::testing::GreyImage;

bool ci() {
    const char* v = std::getenv("CI");
    return v != nullptr && std::string(v) == "true";
}

// The programs (and the printer model's description) the readers need.
bool have(const std::vector<const char*>& tools) {
    for (const char* t : tools)
        if (::access(t, std::string_view(t).ends_with(".ppd") ? R_OK : X_OK) != 0) return false;
    return true;
}

#define NEED_TOOLS(...)                                                                     \
    do {                                                                                    \
        if (!have({__VA_ARGS__})) {                                                         \
            if (ci()) FAIL() << "a reader is missing (tools/deps.sh installs the readers)"; \
            GTEST_SKIP() << "a reader is missing (tools/deps.sh)";                          \
        }                                                                                   \
    } while (0)

// One plot file and what it holds.
struct Plot {
    std::string kind;
    int sign = 1;
    fs::path file;  // its name in the test's folder
};

// The program's plots of every kind on workstation type type, the plot
// code's sign as given, copied into dir as <kind><sign><extension>.
std::vector<Plot> make_plots(const e2e::ScratchDir& dir, int type, int sign, const std::string& extension,
                             const std::vector<std::string>& options = {}) {
    std::vector<Plot> plots;
    const std::string code = std::to_string(sign * (2100 + type));
    for (const e2e::PlotRun& run : e2e::plot_runs()) {
        SCOPED_TRACE(std::string(run.what) + " " + code);
        e2e::ScratchDir work;
        e2e::RunOptions o;
        o.args.insert(o.args.end(), options.begin(), options.end());
        o.files = run.files;
        o.files["TALVEX.INP"] = e2e::with_plot_code(run.script, code);
        const e2e::RunResult r = e2e::run_talvex(work, o);
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        for (std::size_t k = 0; k < run.kinds.size(); ++k) {
            const std::string name = "tvq0" + std::to_string(21 + k) + extension;
            if (!r.has(name)) {
                ADD_FAILURE() << name << " missing: " << r.file("TALVEX.LIS");
                continue;
            }
            const fs::path to = run.kinds[k] + (sign > 0 ? "_pos" : "_neg") + extension;
            fs::copy_file(work / name, dir / to, fs::copy_options::overwrite_existing);
            plots.push_back({run.kinds[k], sign, to});
        }
    }
    return plots;
}

std::vector<Plot> both_signs(const e2e::ScratchDir& dir, int type, const std::string& extension,
                             const std::vector<std::string>& options = {}) {
    std::vector<Plot> plots = make_plots(dir, type, 1, extension, options);
    for (Plot& p : make_plots(dir, type, -1, extension, options)) plots.push_back(p);
    return plots;
}

// A reader run in dir (on names in dir); "" when it ended with 0, else what
// it said.
std::string run_reader(const e2e::ScratchDir& dir, const std::vector<std::string>& argv,
                       const std::map<std::string, std::string>& env = {}) {
    const e2e::RunResult r = e2e::run_program(dir, argv, env, "", 240);
    if (r.exit_code == 0 && !r.timed_out) return "";
    return argv[0] + " ended " + std::to_string(r.exit_code) + ": " + r.out + r.err;
}

// The first page of the PDF pdf in dir as grey levels.
bool pdf_page(const e2e::ScratchDir& dir, const fs::path& pdf, GreyImage& g, int dpi = 30) {
    const std::string stem = pdf.stem().string() + "_page";
    if (!run_reader(dir, {"/usr/bin/pdftoppm", "-r", std::to_string(dpi), "-gray", "-png", "-singlefile", pdf.string(),
                          stem})
             .empty())
        return false;
    return kvgl::testing::load_png((dir / (stem + ".png")).string(), g);
}

// The probes: the sheet's way where the reader shows the sheet, then the
// frame upright and whole.
void expect_page(const GreyImage& g, const Plot& p, bool shows_sheet) {
    SCOPED_TRACE(p.file.filename().string());
    ASSERT_GT(g.width, 0);
    if (shows_sheet) {
        if (p.sign > 0)
            EXPECT_GT(g.width, g.height) << "a positive code gives the landscape sheet";
        else
            EXPECT_GT(g.height, g.width) << "a negative code gives the portrait sheet";
    }
    EXPECT_EQ(kvgl::testing::page_problems(g, shows_sheet), "");
}

constexpr const char* GS = "/usr/bin/gs";
constexpr const char* PS2PDF = "/usr/bin/ps2pdf";
constexpr const char* EPSTOPDF = "/usr/bin/epstopdf";
constexpr const char* PDFTOPPM = "/usr/bin/pdftoppm";
constexpr const char* RSVG = "/usr/bin/rsvg-convert";
constexpr const char* SOFFICE = "/usr/bin/soffice";
constexpr const char* HP2XX = "/usr/bin/hp2xx";

// hp2xx's rendering of each plot, probed; sheet_when_positive: a positive
// code's file names its sheet, which hp2xx then renders whole.
void expect_hp2xx_pages(const e2e::ScratchDir& dir, const std::vector<Plot>& plots, bool sheet_when_positive) {
    for (const Plot& p : plots) {
        const std::string png = p.file.stem().string() + ".png";
        ASSERT_EQ(run_reader(dir, {HP2XX, "-q", "-m", "png", "-d", "30", "-f", png, p.file.string()}), "");
        GreyImage g;
        ASSERT_TRUE(kvgl::testing::load_png((dir / png).string(), g));
        expect_page(g, p, sheet_when_positive && p.sign > 0);
    }
}

TEST(PlotPages, EpsReadsWholeAndUprightInGhostscriptPs2pdfAndEpstopdf) {
    NEED_TOOLS(GS, PS2PDF, EPSTOPDF, PDFTOPPM);
    e2e::ScratchDir dir;
    const std::vector<Plot> plots = both_signs(dir, 90, ".eps");
    ASSERT_EQ(plots.size(), 20u);
    for (const Plot& p : plots) {
        SCOPED_TRACE(p.file.filename().string());
        const std::string stem = p.file.stem().string();
        // Ghostscript as a user calls it: no -q, the EPS on its own page.
        const e2e::RunResult gs = e2e::run_program(
            dir, {GS, "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r30", "-sOutputFile=" + stem + "_gs.png", p.file.string()},
            {}, "", 120);
        ASSERT_EQ(gs.exit_code, 0) << gs.out << gs.err;
        EXPECT_EQ(gs.out.find("Error"), std::string::npos) << gs.out;
        EXPECT_EQ(gs.out.find("Warning"), std::string::npos) << gs.out;
        GreyImage g;
        ASSERT_TRUE(kvgl::testing::load_png((dir / (stem + "_gs.png")).string(), g));
        expect_page(g, p, true);
        // ps2pdf cropped to the bounding box, and epstopdf.
        ASSERT_EQ(run_reader(dir, {PS2PDF, "-dEPSCrop", p.file.string(), stem + "_crop.pdf"}), "");
        ASSERT_TRUE(pdf_page(dir, stem + "_crop.pdf", g));
        expect_page(g, p, true);
        ASSERT_EQ(run_reader(dir, {EPSTOPDF, "--outfile=" + stem + "_e2p.pdf", p.file.string()}), "");
        ASSERT_TRUE(pdf_page(dir, stem + "_e2p.pdf", g));
        expect_page(g, p, true);
    }
}

// Each EPS printed with lp on a queue of CUPS's generic PDF printer (a
// portrait sheet): a landscape sheet comes out whole, turned a quarter with
// its top at the paper's left, and reads upright once the paper is turned.
TEST(PlotPages, EpsPrintsWholeThroughACupsQueue) {
    NEED_TOOLS(e2e::CUPSD, e2e::LPADMIN, e2e::PDF_MODEL, e2e::LP, PDFTOPPM);
    e2e::ScratchDir dir;
    e2e::PrintServer server;
    ASSERT_EQ(server.problem(), "");
    ASSERT_FALSE(server.add_queue("plots").has_value()) << server.log();
    const std::vector<Plot> plots = both_signs(dir, 90, ".eps");
    ASSERT_EQ(plots.size(), 20u);
    for (const Plot& p : plots) {
        SCOPED_TRACE(p.file.filename().string());
        ASSERT_EQ(server.print(dir, "plots", p.file.string()), "");
        const fs::path printed = p.file.stem().string() + "_cups.pdf";
        fs::copy_file(server.out("plots.pdf"), dir / printed, fs::copy_options::overwrite_existing);
        GreyImage g;
        ASSERT_TRUE(pdf_page(dir, printed, g, 60));
        ASSERT_GT(g.height, g.width) << "the queue's paper is portrait";
        EXPECT_EQ(kvgl::testing::page_problems(p.sign > 0 ? g.turned_clockwise() : g, true), "");
    }
}

TEST(PlotPages, SvgReadsWholeAndUprightInRsvg) {
    NEED_TOOLS(RSVG);
    e2e::ScratchDir dir;
    const std::vector<Plot> plots = both_signs(dir, 95, ".svg");
    ASSERT_EQ(plots.size(), 20u);
    for (const Plot& p : plots) {
        const std::string png = p.file.stem().string() + ".png";
        ASSERT_EQ(run_reader(dir, {RSVG, "-b", "white", "-z", "0.5", "-o", png, p.file.string()}), "");
        GreyImage g;
        ASSERT_TRUE(kvgl::testing::load_png((dir / png).string(), g));
        expect_page(g, p, true);
    }
}

// LibreOffice puts a CGM picture on a slide of its own size: the page must
// come out whole on it (it used to lose its lower quarter).
TEST(PlotPages, CgmReadsWholeAndUprightInLibreOffice) {
    NEED_TOOLS(SOFFICE, PDFTOPPM);
    e2e::ScratchDir dir;
    const std::vector<Plot> plots = both_signs(dir, 35, ".cgm");
    ASSERT_EQ(plots.size(), 20u);
    std::vector<std::string> argv{SOFFICE, "--headless", "--norestore",
                                  "-env:UserInstallation=file://" + (dir / "lo-profile").string(), "--convert-to",
                                  "pdf", "--outdir", "."};
    for (const Plot& p : plots) argv.push_back(p.file.string());
    ASSERT_EQ(run_reader(dir, argv), "");
    for (const Plot& p : plots) {
        GreyImage g;
        ASSERT_TRUE(pdf_page(dir, p.file.stem().string() + ".pdf", g)) << p.file;
        expect_page(g, p, false);
        // Whole on the slide: clear of its edges.
        const kvgl::testing::InkBox b = kvgl::testing::ink_box(g);
        EXPECT_TRUE(b.x0 > 0 && b.y0 > 0 && b.x1 < g.width - 1 && b.y1 < g.height - 1)
            << p.file.filename() << ": " << b.x0 << " " << b.y0 << " " << b.x1 << " " << b.y1;
    }
}

// hp2xx renders the drawing's extent: the plotters' pages upright whatever
// way each model takes its paper.
TEST(PlotPages, HpglReadsUprightInHp2xxForEveryPlotter) {
    NEED_TOOLS(HP2XX);
    for (int type : {4, 9, 18, 80, 83}) {
        SCOPED_TRACE(type);
        e2e::ScratchDir dir;
        const std::vector<Plot> plots = both_signs(dir, type, ".hgl");
        ASSERT_EQ(plots.size(), 20u);
        expect_hp2xx_pages(dir, plots, false);
    }
}

// Bare HP-GL/2 names its landscape sheet, which hp2xx renders whole; the
// portrait page is rendered to its drawing's extent.
TEST(PlotPages, Hpgl2ReadsUprightInHp2xx) {
    NEED_TOOLS(HP2XX);
    e2e::ScratchDir dir;
    const std::vector<Plot> plots = both_signs(dir, 93, ".hgl");
    ASSERT_EQ(plots.size(), 20u);
    expect_hp2xx_pages(dir, plots, true);
}

}  // namespace

}  // namespace plot_pages_tests
