// ctest-labels: whole_analysis shipped_analysis
// The README's first command, tools/run-example.sh, on the shipped
// semi-submersible: the whole analysis ends with exit code 0, and every plot
// file it lists opens in its reader (ghostscript for PostScript, rsvg-convert
// for SVG).  Its key numbers are checked against references that do not come
// from the program: the mean offset against MoorPy under the same total mean
// force, the WF significant motions against a direct integration of the
// WAMIT transfer functions and the sea spectra, the LF standard deviations
// against the integral of the wind-gust and slow-drift force spectra through
// the listed linear LF model, the element method's dynamic tension against
// MoorPy's dynamicSolve, the transient after a line failure against
// scipy's integration of the equation of motion; and the shipped vessel file
// against the export of its source.  The references are the
// python scripts of tests/oracles/whole_analysis; without Debian's python3
// with numpy and scipy, or without MoorPy in the shared folder, those checks
// are skipped with a message (and fail under CI=true).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e.hpp"
#include "support/shared_fixtures.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kSource(TALVEX_SOURCE_DIR);
const fs::path kOracles = kSource / "tests" / "oracles" / "whole_analysis";
constexpr const char* kPython = "/usr/bin/python3";

// The full path of a tool on PATH ("" when there is none).
std::string tool_path(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string d; std::getline(dirs, d, ':');)
        if (!d.empty() && ::access((fs::path(d) / tool).c_str(), X_OK) == 0) return (fs::path(d) / tool).string();
    return "";
}

bool have_tool(const std::string& tool) { return !tool_path(tool).empty(); }

// Skips (or, under CI, fails) when a reference cannot run here.
#define SKIP_OR_FAIL(why)                                  \
    do {                                                   \
        if (e2e::running_in_ci()) FAIL() << (why);         \
        GTEST_SKIP() << (why);                             \
    } while (0)

bool python_with_numpy() {
    return std::system((std::string(kPython) + " -c 'import numpy, scipy' > /dev/null 2>&1").c_str()) == 0;
}

// The values after the colon of every line holding `label`, in order.
std::vector<double> values_after(const std::string& text, const std::string& label) {
    std::vector<double> v;
    for (const std::string& line : e2e::split_lines(text)) {
        const auto at = line.find(label);
        if (at == std::string::npos) continue;
        const auto colon = line.find(':', at);
        if (colon == std::string::npos) continue;
        std::istringstream in(line.substr(colon + 1));
        double x = 0;
        if (in >> x) v.push_back(x);
    }
    return v;
}

// The whole analysis as the README runs it, once per test program.
class WholeAnalysis : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new e2e::ScratchDir();
        run_ = new e2e::RunResult(e2e::run_program(*scratch_, {(kSource / "tools" / "run-example.sh").string()},
                                                   {{"TALVEX_BIN", TALVEX_EXE}}, "", 120));
        std::smatch m;
        const std::regex print_file("Print file: +(.+)");
        if (std::regex_search(run_->out, m, print_file)) work_ = fs::path(m[1].str()).parent_path();
        const std::regex plot_line("\\n  (\\S+/tvq[0-9]{3}\\.\\S+)  (.+)");
        for (auto it = std::sregex_iterator(run_->out.begin(), run_->out.end(), plot_line);
             it != std::sregex_iterator(); ++it)
            plots_.emplace_back((*it)[1].str(), (*it)[2].str());
    }
    static void TearDownTestSuite() {
        delete run_;
        delete scratch_;
        plots_.clear();
        work_.clear();
    }
    static std::string lis() { return e2e::read_file(work_ / "TALVEX.LIS"); }

    static e2e::ScratchDir* scratch_;
    static e2e::RunResult* run_;
    static fs::path work_;
    static std::vector<std::pair<std::string, std::string>> plots_;
};

e2e::ScratchDir* WholeAnalysis::scratch_ = nullptr;
e2e::RunResult* WholeAnalysis::run_ = nullptr;
fs::path WholeAnalysis::work_;
std::vector<std::pair<std::string, std::string>> WholeAnalysis::plots_;

TEST_F(WholeAnalysis, RunsToTheEndAndEveryListedPlotOpensInItsReader) {
    ASSERT_FALSE(run_->timed_out);
    ASSERT_EQ(run_->exit_code, 0) << run_->out << run_->err;
    ASSERT_FALSE(work_.empty()) << run_->out;
    const std::string l = lis();
    EXPECT_NE(l.find("T E R M I N A T E D"), std::string::npos);
    for (const char* failure : {"ERROR", "Error in", "not available", "have not been read", "UNSTABLE"})
        EXPECT_EQ(l.find(failure), std::string::npos) << failure;
    const std::string report = e2e::read_file(work_ / "REPORT.DAT");
    for (const char* block : {"* Vessel mass and added mass", "* WF-motion transfer functions",
                              "* Wave drift force coefficients", "* Current force coefficients",
                              "* Wind force coefficients", "* EQUILIBRIUM POSITION *", "* RESTORING FORCE *",
                              "* LF MOTION *", "* SPECIFIC FORCE, WF AND LF MOTION *",
                              "MAXIMUM LINE TENSIONS. LF AND WF MOTION", "MAXIMUM ANCHOR LOAD",
                              "MINIMUM LINE TENSIONS", "* OPTIMUM LINE TENSIONS *"})
        EXPECT_NE(report.find(block), std::string::npos) << block;
    // The three tension methods each wrote their table.
    for (const char* method : {"quasistatic model", "simplified dynamic model", "element model"})
        EXPECT_NE(l.find(std::string("WF tensions calculated using ") + method), std::string::npos) << method;

    // Nine plot kinds, each as PostScript and as SVG; the transient's time
    // series takes two sheets.  Plot files are found by their number.
    ASSERT_EQ(plots_.size(), 20u) << run_->out;
    int postscript = 0, svg = 0;
    for (const auto& [path, kind] : plots_) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(fs::exists(path));
        const std::string head = e2e::read_file(path).substr(0, 5);
        if (kind.find("PostScript") != std::string::npos) {
            ++postscript;
            EXPECT_EQ(head, "%!PS-");
            const std::string name = fs::path(path).filename().string();
            fs::copy_file(path, scratch_->path() / name, fs::copy_options::overwrite_existing);
            const e2e::Ghostscript g = e2e::ghostscript(*scratch_, name, 40);
            if (!g.available) continue;
            EXPECT_TRUE(g.rendered) << g.messages;
            EXPECT_TRUE(g.box_found) << g.messages;
        } else {
            ++svg;
            EXPECT_EQ(kind, "SVG");
            EXPECT_EQ(head, "<?xml");
            if (!have_tool("rsvg-convert")) continue;
            const auto r = e2e::run_program(*scratch_, {tool_path("rsvg-convert"), "-o", "plot.png", path}, {}, "", 60);
            EXPECT_EQ(r.exit_code, 0) << r.err;
            EXPECT_TRUE(scratch_->exists("plot.png"));
        }
    }
    EXPECT_EQ(postscript, 10);
    EXPECT_EQ(svg, 10);
    if (!have_tool("gs") || !have_tool("rsvg-convert"))
        SKIP_OR_FAIL("gs (ghostscript) or rsvg-convert (librsvg2-bin) absent: plot files not opened");
}

// WF significant motions at the vessel's origin: the first WF statistics of
// the run against the direct integral of |RAO|^2 S over frequency (the WAMIT
// moduli linear in frequency and between the headings 130 and 140 degrees;
// the sea a JONSWAP spectrum normalised to its Hs, the swell a Gaussian).
// Tolerance 2 % plus half the last printed digit: the program's JONSWAP
// level comes from a closed-form fit to Hs (within 1 %), and its frequency
// grid and heading interpolation differ from the reference's.
TEST_F(WholeAnalysis, WfSignificantMotionsAgreeWithTheDirectIntegral) {
    ASSERT_EQ(run_->exit_code, 0) << run_->out << run_->err;
    if (!python_with_numpy()) SKIP_OR_FAIL("/usr/bin/python3 with numpy and scipy absent: WF reference not run");
    const std::string l = lis();
    const auto block = l.find("* WF MOTION *");
    ASSERT_NE(block, std::string::npos);
    const std::vector<double> program = values_after(l.substr(block, 3000), "Significant amplitude");
    ASSERT_GE(program.size(), 6u);
    // Waves and swell travel towards 225 degrees (south-west) and the vessel
    // heads north: in WAMIT's axes (x forward, y to port) they travel
    // towards 135 degrees.
    e2e::ScratchDir dir;
    const auto r = e2e::run_program(
        dir,
        {kPython, (kOracles / "wf_motion.py").string(), (e2e::semisub_hydro() / "semisub.4").string(), "135", "6",
         "11", "3.3", "2.5", "15", "1"},
        {}, "", 120);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<double> reference = values_after(
        std::regex_replace(r.out, std::regex("significant ([1-6]) "), "significant $1: "), "significant");
    ASSERT_EQ(reference.size(), 6u) << r.out;
    const char* modes[6] = {"surge", "sway", "heave", "roll", "pitch", "yaw"};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(program[k], reference[k], 0.02 * reference[k] + 0.005) << modes[k];
}

// The first numbers of the lines after `from` that hold any (a table's rows).
std::vector<std::vector<double>> rows_after(const std::string& text, std::size_t from, int count) {
    std::vector<std::vector<double>> rows;
    std::istringstream in(text.substr(from));
    std::string line;
    std::getline(in, line);
    while (static_cast<int>(rows.size()) < count && std::getline(in, line)) {
        std::istringstream cells(line);
        std::vector<double> row;
        for (double x = 0; cells >> x;) row.push_back(x);
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

// Every anchor-load table of the run (quasi-static, simplified dynamic and
// element method, LF and WF motion): the maximum total at the anchor is the
// WF base tension there plus the WF maximum above it, never below the base.
// The correction that turns fairlead amplitudes into anchor amplitudes is
// taken once, from the WF part only.
TEST_F(WholeAnalysis, AnchorMaximumIsTheBasePlusTheWfMaximum) {
    const std::string l = lis();
    int tables = 0;
    for (std::size_t at = l.find("MAXIMUM ANCHOR LOAD (kN). LF AND WF MOTION"); at != std::string::npos;
         at = l.find("MAXIMUM ANCHOR LOAD (kN). LF AND WF MOTION", at + 1)) {
        ++tables;
        const auto rows = rows_after(l, at, 8);
        ASSERT_EQ(rows.size(), 8u);
        for (const auto& row : rows) {
            ASSERT_EQ(row.size(), 8u);
            const double base = row[4], max_wf = row[6], total = row[7];
            EXPECT_NEAR(total, std::max(0.0, base + max_wf), 0.15) << "line " << row[0] << ", table " << tables;
            EXPECT_GE(total + 0.05, base) << "line " << row[0] << ", table " << tables;
        }
    }
    EXPECT_EQ(tables, 3);
}

// The transient after line 2 (the most loaded) fails: the vessel's peak
// distance from the field origin against scipy's integration of the
// horizontal equation of motion from the same start (the intact equilibrium)
// with the same mass (structural plus zero-frequency added mass), the same
// mean force and the seven remaining lines' catenary forces from MoorPy.
// The program's damping depends on the velocity (linear hull damping, wave
// drift damping, the current and wind on the relative velocity); the
// reference brackets it: with the hull's linear damping alone (the least the
// program applies: the peak from above) and with the LF model's statistically
// linearised damping (from below).  3 % on either side for MoorPy's lines
// (some 3 % softer, see the mean offset) and the program's one-second steps;
// the time of the peak within 5 s.
TEST_F(WholeAnalysis, TransientPeakLiesBetweenTheScipyIntegrations) {
    ASSERT_EQ(run_->exit_code, 0) << run_->out << run_->err;
    const std::string l = lis();
    // The intact equilibrium and the external force there.
    const auto eq = l.find("* EQUILIBRIUM POSITION *");
    ASSERT_NE(eq, std::string::npos);
    const auto start = rows_after(l, l.find("(deg)", eq), 1);
    ASSERT_EQ(start.size(), 1u);
    const auto forces = l.find("Ext. Forces       Surge comp.", eq);
    ASSERT_NE(forces, std::string::npos);
    std::istringstream total(l.substr(l.find("Total", forces) + 5, 80));
    double fx = 0, fy = 0;
    std::string unit;
    ASSERT_TRUE(total >> fx >> unit >> fy);
    // The LF model's mass and linearised damping, and the hull's linear
    // damping of the vessel file.
    const auto mass = rows_after(l, l.find("**** Mass matrix ***"), 2);
    const auto damping = rows_after(l, l.find("**** Damping matrix ***"), 2);
    ASSERT_EQ(mass.size(), 2u);
    ASSERT_EQ(damping.size(), 2u);
    const std::string tzo = e2e::example("semisub/semisub.tzo");
    const auto hull = rows_after(tzo, tzo.find("\n23600 ") + 1, 2);
    ASSERT_EQ(hull.size(), 2u);
    // The program's peak.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(l, m, std::regex("Maximum distance from point[^\n]*\n +(\\S+) m, after +(\\S+) s")));
    const double peak = std::stod(m[1].str()), when = std::stod(m[2].str());

    if (!python_with_numpy()) SKIP_OR_FAIL("/usr/bin/python3 with numpy and scipy absent: transient not checked");
    const fs::path moorpy = e2e::shared_dir() / "peers" / "moorpy";
    if (!fs::exists(moorpy / "moorpy" / "system.py"))
        SKIP_OR_FAIL("MoorPy absent from the shared folder (" + moorpy.string() + "): transient not checked");
    auto text = [](double x) { return std::to_string(x); };
    const auto r = e2e::run_program(
        *scratch_,
        {kPython, (kOracles / "transient.py").string(), moorpy.string(),
         (kSource / "examples" / "semisub" / "semisub.tvq").string(), "2", text(start[0][0]), text(start[0][1]),
         text(fx), text(fy), text(mass[0][0]), text(mass[1][1]), "600",
         text(damping[0][0]) + "," + text(damping[1][1]), text(hull[0][1]) + "," + text(hull[1][2])},
        {}, "", 240);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    std::vector<std::pair<double, double>> ref;
    const std::regex peak_line("peak (\\S+) (\\S+)");
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), peak_line);
         it != std::sregex_iterator(); ++it)
        ref.emplace_back(std::stod((*it)[1].str()), std::stod((*it)[2].str()));
    ASSERT_EQ(ref.size(), 2u) << r.out;
    EXPECT_GE(peak, 0.97 * ref[0].first) << "reference with the linearised damping " << ref[0].first << " m";
    EXPECT_LE(peak, 1.03 * ref[1].first) << "reference with the hull's damping alone " << ref[1].first << " m";
    EXPECT_NEAR(when, ref[1].second, 5.0);
}

// The storm case of the example in line mode: the vessel and the mooring
// system read, wind, `current` (answers of the current dialogue, "" for
// none), sea and swell towards 225 degrees, the vessel moved to its
// equilibrium; then `commands` at the MOORING SYSTEM menu and the end.
e2e::RunOptions storm_case(const std::string& title, const std::string& current, const std::string& commands) {
    e2e::RunOptions o;
    o.files["semisub.tzo"] = e2e::example("semisub/semisub.tzo");
    o.files["semisub.tvq"] = e2e::example("semisub/semisub.tvq");
    o.files["TALVEX.INP"] = "@ WAIT OFF\nN\n6\n\nN\nSemi-submersible\n" + title +
                            "\n"
                            "1\n6\nsemisub.tzo\nN\n7\nsemisub.tvq\n0\n"  // READ SYSTEM: the vessel, the mooring system
                            "2\n1\nI\n24\n10\n225\n" +                   // wind, ISO spectrum at 10 m
                            current +
                            "3\nJO\n6\n11\n\n3.3\n\n\n225\n0\n"  // sea
                            "4\n2.5\n15\n1\n225\n0\nN\n"         // swell
                            "7\nN\n5\nY\nY\nN\n" +               // MOORING: EQUILIBRIUM POSITION, moved there
                            commands + "99\n";
    return o;
}

// The mean offset under the storm case's total mean force against MoorPy.
// The program's run here keeps the lines in still water (no current profile)
// so that both carry the same loads: wind, current and mean wave drift on
// the vessel, balanced by the eight lines.  Tolerance 5 % of the offset:
// this MoorPy revision drops the seabed friction of a line whose end lies on
// the seabed (the program's friction coefficient is 1.0), so its grounded
// chain stretches under the full horizontal tension and its lines are some
// 3 % softer; the program's equilibrium is also free in heave, roll and
// pitch (fairleads move some 0.1 m).
TEST(WholeAnalysisMeanOffset, AgreesWithMoorPyUnderTheSameMeanForce) {
    e2e::ScratchDir dir;
    // The current on the vessel, none on the lines.
    const auto r = e2e::run_talvex(dir, storm_case("Mean offset", "2\n0.7\n225\n0\n", ""));
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    const auto eq = lis.find("* EQUILIBRIUM POSITION *");
    ASSERT_NE(eq, std::string::npos) << lis;
    double x = 0, y = 0;
    {
        const auto row = lis.find("(deg)", eq);
        std::istringstream in(lis.substr(lis.find("\n", lis.find("-----", row)) + 1));
        ASSERT_TRUE(in >> x >> y);
    }
    // The total external force at the equilibrium: the last force table.
    const auto table = lis.rfind("Ext. Forces       Surge comp.");
    ASSERT_NE(table, std::string::npos);
    const auto total = lis.find("Total", table);
    ASSERT_NE(total, std::string::npos);
    std::istringstream t(lis.substr(total + 5, 80));
    double fx = 0, fy = 0;
    std::string unit;
    ASSERT_TRUE(t >> fx >> unit >> fy) << lis.substr(lis.rfind("Surge comp."), 800);
    ASSERT_GT(std::hypot(fx, fy), 1000.0);

    if (!python_with_numpy()) SKIP_OR_FAIL("/usr/bin/python3 with numpy and scipy absent: MoorPy not run");
    const fs::path moorpy = e2e::shared_dir() / "peers" / "moorpy";
    if (!fs::exists(moorpy / "moorpy" / "system.py"))
        SKIP_OR_FAIL("MoorPy absent from the shared folder (" + moorpy.string() + "): mean offset not checked");
    const auto m = e2e::run_program(dir,
                                    {kPython, (kOracles / "mean_offset.py").string(), moorpy.string(),
                                     (kSource / "examples" / "semisub" / "semisub.tvq").string(),
                                     std::to_string(fx), std::to_string(fy)},
                                    {}, "", 240);
    ASSERT_EQ(m.exit_code, 0) << m.out << m.err;
    std::smatch s;
    ASSERT_TRUE(std::regex_search(m.out, s, std::regex("offset (\\S+) (\\S+)"))) << m.out;
    const double mx = std::stod(s[1].str()), my = std::stod(s[2].str());
    const double size = std::hypot(mx, my);
    EXPECT_GT(size, 3.0);
    EXPECT_LT(std::hypot(x - mx, y - my), 0.05 * size)
        << "program (" << x << ", " << y << ") m, MoorPy (" << mx << ", " << my << ") m";
}

// The LF standard deviations of surge, sway and yaw at the vessel's origin
// against the direct integral of H S_F H^H over the LF frequency, with H from
// the mass, linearised damping and stiffness matrices that the run lists and
// S_F built by the reference: the wind-gust force from the ISO gust spectrum
// and the vessel's wind coefficients, the slow-drift force by Newman's
// approximation from the drift coefficients and the sea plus swell spectrum.
// The run has wind, sea and swell but no current, so the drift coefficients
// carry no current correction (the wave-drift damping enters only through the
// listed damping).  The reference's reading of the drift table is checked
// first by its mean drift force against the run's static wave force (2 %:
// the program's JONSWAP level is a closed-form fit to Hs within 1 %).
// Tolerance on the deviations 3 % plus half the last printed digit: that fit
// moves the slow-drift spectrum (quadratic in the sea spectrum) by up to 2 %
// and its deviation by 1 %; the program integrates on the sea spectrum's
// frequency step, the reference on a fine grid; the matrices are listed to
// five digits.  Leaving out the wind gusts alone would move the surge by 9 %
// and the sway by 33 %.
TEST(WholeAnalysisLfMotion, StandardDeviationsAgreeWithTheDirectIntegral) {
    e2e::ScratchDir dir;
    // VESSEL MOTION: LF motion of the origin.
    const auto r = e2e::run_talvex(dir, storm_case("LF motion", "", "13\n1\n2\n1\nN\nN\nN\n0\n"));
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    const auto block = lis.find("* LF MOTION *");
    ASSERT_NE(block, std::string::npos) << lis;
    ASSERT_NE(lis.find("**** Stiffness matrix ***"), std::string::npos);
    const std::vector<double> program = values_after(lis.substr(block, 3000), "Standard deviation");
    ASSERT_EQ(program.size(), 6u);
    // The mean wave drift force of the static force table (kN).
    const auto table = lis.find("Ext. Forces       Surge comp.");
    ASSERT_NE(table, std::string::npos);
    std::istringstream wave(lis.substr(lis.find("Wave", table) + 4, 80));
    double wx = 0, wy = 0;
    std::string unit;
    ASSERT_TRUE(wave >> wx >> unit >> wy);

    if (!python_with_numpy()) SKIP_OR_FAIL("/usr/bin/python3 with numpy and scipy absent: LF reference not run");
    // The vessel heads north: the wind comes from 45 degrees off the bow, to
    // starboard; the drift table is entered by where the waves come from,
    // relative to the bow, the same 45 degrees.
    const auto m = e2e::run_program(dir,
                                    {kPython, (kOracles / "lf_motion.py").string(), (dir.path() / "TALVEX.LIS").string(),
                                     (dir.path() / "semisub.tzo").string(), "24", "10", "45", "45", "6", "11", "3.3",
                                     "2.5", "15", "1"},
                                    {}, "", 120);
    ASSERT_EQ(m.exit_code, 0) << m.out << m.err;
    std::smatch d;
    ASSERT_TRUE(std::regex_search(m.out, d, std::regex("drift (\\S+) (\\S+)"))) << m.out;
    EXPECT_NEAR(wx, std::stod(d[1].str()) / 1000, 0.02 * std::abs(std::stod(d[1].str()) / 1000));
    EXPECT_NEAR(wy, std::stod(d[2].str()) / 1000, 0.02 * std::abs(std::stod(d[2].str()) / 1000));
    const std::vector<double> reference =
        values_after(std::regex_replace(m.out, std::regex("std (\\w+) "), "std $1: "), "std");
    ASSERT_EQ(reference.size(), 3u) << m.out;
    const int index[3] = {0, 1, 5};
    const char* modes[3] = {"surge", "sway", "yaw"};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(program[index[k]], reference[k], 0.03 * reference[k] + 0.005) << modes[k];
}

// The element method's WF dynamic tension at the top of line 1 (the most
// loaded) against MoorPy's frequency-domain line model (Line.dynamicSolve on
// the line's three segments), the line driven at its top by the vessel's WF
// motion at the fairlead from the WAMIT run and held at the anchor, in the
// same sea and swell without current, from the same static top tension.
// Both models linearise the drag stochastically (the factor sqrt(8/pi)) and
// take the same mass, added mass and drag per metre and the same element
// counts.  They differ in conventions: the program adds a fixed
// stiffness-proportional damping (0.05 s) to its elements and uses consistent
// element masses, MoorPy none and lumped masses; the seabed springs differ
// (MoorPy's result moves by under 0.2 % between a tenfold range of its
// spring); the program takes the fairlead motion from its own transfer-function
// table.  MoorPy's result lies some 4.5 % below the program's here; halving
// MoorPy's element counts moves it by 1 %.  Tolerance 8 %.
TEST(WholeAnalysisDynamicTension, ElementMethodAgreesWithMoorPyDynamicSolve) {
    e2e::ScratchDir dir;
    // MAXIMUM LINE TENSIONS: all lines, WF motion, the element method.
    const auto r = e2e::run_talvex(dir, storm_case("Dynamic tension", "", "6\n1\n1\n3\nN\nN\nN\nN\nN\nN\n"));
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    const auto table = lis.find("* MAXIMUM LINE TENSIONS. WF MOTION *");
    ASSERT_NE(table, std::string::npos) << lis;
    const auto rows = rows_after(lis, lis.find("No.  Static", table), 1);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_GE(rows[0].size(), 3u);
    ASSERT_EQ(rows[0][0], 1.0);
    const double static_top = rows[0][1], program = rows[0][2];
    ASSERT_GT(program, 10.0);

    if (!python_with_numpy()) SKIP_OR_FAIL("/usr/bin/python3 with numpy and scipy absent: MoorPy not run");
    const fs::path moorpy = e2e::shared_dir() / "peers" / "moorpy";
    if (!fs::exists(moorpy / "moorpy" / "subsystem.py"))
        SKIP_OR_FAIL("MoorPy absent from the shared folder (" + moorpy.string() + "): dynamic tension not checked");
    const auto m = e2e::run_program(dir,
                                    {kPython, (kOracles / "dynamic_tension.py").string(), moorpy.string(),
                                     (kSource / "examples" / "semisub" / "semisub.tvq").string(), "1",
                                     (e2e::semisub_hydro() / "semisub.4").string(), std::to_string(static_top)},
                                    {{"OPENBLAS_NUM_THREADS", "1"}, {"OMP_NUM_THREADS", "1"}}, "", 240);
    ASSERT_EQ(m.exit_code, 0) << m.out << m.err;
    std::smatch t;
    ASSERT_TRUE(std::regex_search(m.out, t, std::regex("std top (\\S+)"))) << m.out;
    const double reference = std::stod(t[1].str());
    EXPECT_NEAR(program, reference, 0.08 * reference) << "program " << program << " kN, MoorPy " << reference << " kN";
}

}  // namespace

namespace {

// The shipped vessel file is what the program's export writes today from its
// source script and the WAMIT run (a round trip through the importers and the
// export): a change to either shows here.
TEST(WholeAnalysisVessel, ShippedFileIsTheExportOfItsSource) {
    if (!fs::exists(kPython)) SKIP_OR_FAIL("/usr/bin/python3 absent: the vessel source cannot be written");
    e2e::ScratchDir dir;
    const fs::path made = dir.path() / "semisub.tzo";
    const auto r = e2e::run_program(
        dir, {"/bin/bash", (kSource / "examples" / "semisub" / "vessel" / "make_vessel.sh").string(), TALVEX_EXE,
              made.string()},
        {}, "", 120);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string shipped = e2e::example("semisub/semisub.tzo");
    const std::string now = e2e::read_file(made);
    ASSERT_FALSE(now.empty());
    EXPECT_TRUE(shipped == now) << "examples/semisub/semisub.tzo differs from the export of vessel/make_source.py";
    // Mass, stiffness, current and damping, wind, motions, drift and its damping.
    for (const char* record : {"\n11101 ", "\n12101 ", "\n23101 ", "\n23601 ", "\n24101 ", "\n30100 ", "\n40100 "})
        EXPECT_NE(now.find(record), std::string::npos) << record;
    // The drift block carries Aranha's damping with its characteristic length.
    EXPECT_NE(now.find("115.0\n", now.find("\n40100 ")), std::string::npos);
}

}  // namespace
