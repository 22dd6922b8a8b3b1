// ctest-labels: whole_analysis shipped_analysis
// ctest-properties: TIMEOUT 1500 PROCESSORS 2
// The README's first command, tools/run-example.sh, on the shipped
// semi-submersible: the whole analysis ends with exit code 0, and every plot
// file it lists opens in its reader (ghostscript for PostScript, rsvg-convert
// for SVG).  Its key numbers are checked against references built from the
// source data, never from what the program printed: the WAMIT run
// (examples/semisub/hydro), MoorPy in the shared folder and the storm case,
// written once in tests/oracles/whole_analysis/storm_case.txt for the runs
// here and for the references.  The references are the python scripts of
// tests/oracles/whole_analysis; without Debian's python3 with numpy and
// scipy, or without MoorPy in the shared folder, those checks are skipped
// with a message (and fail under CI=true).
#include <gtest/gtest.h>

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
#include "support/storm_case.hpp"

namespace whole_analysis_run_tests {

namespace {

namespace fs = std::filesystem;

const fs::path kSource(TALVEX_SOURCE_DIR);
const fs::path kOracles = kSource / "tests" / "oracles" / "whole_analysis";
const fs::path kTvq = kSource / "examples" / "semisub" / "semisub.tvq";
constexpr const char* kPython = "/usr/bin/python3";
// The references run single-threaded: their time does not depend on what
// else the machine runs, only on the share of a core they get.
const std::map<std::string, std::string> kOneThread{{"OPENBLAS_NUM_THREADS", "1"}, {"OMP_NUM_THREADS", "1"}};
// A reference's time limit, for a core shared with a busy test run; the
// longest (the element method's MoorPy model) takes some 25 s on a core of
// its own.
constexpr int kReferenceSeconds = 600;

// Skips (or, under CI, fails) when a reference cannot run here.
#define SKIP_OR_FAIL(why)                          \
    do {                                           \
        if (e2e::running_in_ci()) FAIL() << (why); \
        GTEST_SKIP() << (why);                     \
    } while (0)

bool python_with_numpy() {
    return std::system((std::string(kPython) + " -c 'import numpy, scipy' > /dev/null 2>&1").c_str()) == 0;
}

fs::path moorpy_dir() { return e2e::shared_dir() / "peers" / "moorpy"; }

#define REQUIRE_PYTHON()                                                                        \
    do {                                                                                        \
        if (!python_with_numpy()) SKIP_OR_FAIL("/usr/bin/python3 with numpy and scipy absent"); \
    } while (0)
#define REQUIRE_MOORPY()                                                                          \
    do {                                                                                          \
        REQUIRE_PYTHON();                                                                         \
        if (!fs::exists(moorpy_dir() / "moorpy" / "system.py"))                                   \
            SKIP_OR_FAIL("MoorPy absent from the shared folder (" + moorpy_dir().string() + ")"); \
    } while (0)

// Runs a reference of tests/oracles/whole_analysis with its arguments.
e2e::RunResult oracle(const e2e::ScratchDir& dir, const std::string& script, std::vector<std::string> args) {
    args.insert(args.begin(), {kPython, (kOracles / script).string()});
    return e2e::run_program(dir, args, kOneThread, "", kReferenceSeconds);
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

// The numbers after `key` on the lines of a reference's output that begin
// with it ("std surge 2.04" -> {2.04} for "std surge").
std::vector<double> numbers(const std::string& out, const std::string& key) {
    for (const std::string& line : e2e::split_lines(out))
        if (line.rfind(key + " ", 0) == 0) {
            std::istringstream in(line.substr(key.size()));
            std::vector<double> v;
            for (double x = 0; in >> x;) v.push_back(x);
            return v;
        }
    return {};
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

// A force row of a "STATIC EXTERNAL FORCES" table: its surge and sway (kN).
std::pair<double, double> force_row(const std::string& lis, std::size_t table, const std::string& name) {
    std::istringstream in(lis.substr(lis.find("\n           " + name, table) + 12 + name.size(), 80));
    double x = 0, y = 0;
    std::string unit;
    in >> x >> unit >> y;
    return {x, y};
}

// The semi-submersible read, the storm case's environment with `current`,
// then `commands` from the SYSTEM menu and the end.
e2e::RunOptions storm_run(const std::string& title, e2e::StormCurrent current, const std::string& commands,
                          const std::string& waves_towards = "") {
    e2e::RunOptions o;
    o.files["semisub.tzo"] = e2e::example("semisub/semisub.tzo");
    o.files["semisub.tvq"] = e2e::example("semisub/semisub.tvq");
    o.files["TALVEX.INP"] = "@ WAIT OFF\nN\n6\n\nN\nSemi-submersible\n" + title + "\n" +
                            "1\n6\nsemisub.tzo\nN\n7\nsemisub.tvq\n0\n" +  // READ SYSTEM: the vessel, the mooring system
                            e2e::storm_environment(current, false, waves_towards) + commands + "99\n";
    o.timeout_seconds = 120;
    return o;
}

// MOORING SYSTEM COMPUTATION: the equilibrium, the vessel moved there.
const std::string kToEquilibrium = "7\nN\n5\nY\nY\nN\n";

// The whole analysis as the README runs it, once per test program.
class WholeAnalysis : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new e2e::ScratchDir();
        run_ = new e2e::RunResult(e2e::run_program(*scratch_, {(kSource / "tools" / "run-example.sh").string()},
                                                   {{"TALVEX_BIN", TALVEX_EXE}}, "", 300));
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
    void SetUp() override {
        ASSERT_FALSE(run_->timed_out);
        ASSERT_EQ(run_->exit_code, 0) << run_->out << run_->err;
        ASSERT_FALSE(work_.empty()) << run_->out;
    }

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
            if (!e2e::installed("rsvg-convert")) continue;
            const auto r = e2e::run_program(*scratch_, {e2e::on_path("rsvg-convert"), "-o", "plot.png", path}, {}, "", 60);
            EXPECT_EQ(r.exit_code, 0) << r.err;
            EXPECT_TRUE(scratch_->exists("plot.png"));
        }
    }
    EXPECT_EQ(postscript, 10);
    EXPECT_EQ(svg, 10);
    if (!e2e::installed("gs") || !e2e::installed("rsvg-convert"))
        SKIP_OR_FAIL("gs (ghostscript) or rsvg-convert (librsvg2-bin) absent: plot files not opened");
}

// The shipped answers are the storm case that the references check, and the
// vessel file's wave-drift damping is read with the vessel.
TEST_F(WholeAnalysis, ShippedRunIsTheStormCaseWithTheVesselsWaveDriftDamping) {
    const std::string answers = e2e::example("semisub/TALVEX.INP");
    EXPECT_NE(answers.find("\n" + e2e::storm_environment(e2e::StormCurrent::VesselAndLines, true)),
              std::string::npos)
        << "examples/semisub/TALVEX.INP does not define the storm of " << e2e::storm_case_file();
    const std::string report = e2e::read_file(work_ / "REPORT.DAT");
    EXPECT_NE(report.find("Wave-drift damping coefficients found"), std::string::npos);
    EXPECT_EQ(report.find("No wave-drift damping coefficients found"), std::string::npos);
}

// WF significant motions at the vessel's origin in the shipped storm (waves
// towards 225 degrees, 135 in WAMIT's axes, between the table's headings 130
// and 140) against the direct integral of |RAO|^2 S of the WAMIT transfer
// functions, their complex values interpolated linearly between the two
// headings and between the table's periods; the sea a JONSWAP spectrum
// scaled to its Hs, the swell a Gaussian.  Tolerance 2 % plus half the last
// printed digit (the program's JONSWAP level is a closed-form fit to Hs,
// within 1 %), but 10 % in yaw: between two headings the program
// interpolates the moduli, which for yaw here gives 10 % more than the
// complex values do (WAMIT has no value at 135 degrees to tell which is
// nearer); at a heading the table holds they agree (WfMotionAtAHeldHeading).
TEST_F(WholeAnalysis, WfSignificantMotionsAgreeWithTheDirectIntegral) {
    REQUIRE_PYTHON();
    const std::string l = lis();
    const auto block = l.find("* WF MOTION *");
    ASSERT_NE(block, std::string::npos);
    const std::vector<double> program = values_after(l.substr(block, 3000), "Significant amplitude");
    ASSERT_GE(program.size(), 6u);
    e2e::ScratchDir dir;
    const auto r = oracle(dir, "wf_motion.py", {});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const char* modes[6] = {"surge", "sway", "heave", "roll", "pitch", "yaw"};
    for (int k = 0; k < 6; ++k) {
        const auto ref = numbers(r.out, "significant " + std::to_string(k + 1));
        ASSERT_EQ(ref.size(), 1u) << r.out;
        EXPECT_NEAR(program[k], ref[0], (k == 5 ? 0.10 : 0.02) * ref[0] + 0.005) << modes[k];
    }
}

// Every anchor-load table of the run (quasi-static, simplified dynamic and
// element method, LF and WF motion): the maximum total at the anchor is the
// WF base tension there plus the WF maximum above it, never below the base;
// the reserve of friction is taken once, from the WF part only.  And the
// anchor quantities agree with each other: where the anchor takes load at
// the WF base position no friction is left in reserve, so the simplified
// dynamic model hands it the fairlead's whole WF deviation and maximum.
TEST_F(WholeAnalysis, AnchorLoadsAgreeWithThemselves) {
    const std::string l = lis();
    int tables = 0, loaded = 0;
    for (std::size_t at = l.find("MAXIMUM ANCHOR LOAD (kN). LF AND WF MOTION"); at != std::string::npos;
         at = l.find("MAXIMUM ANCHOR LOAD (kN). LF AND WF MOTION", at + 1)) {
        ++tables;
        SCOPED_TRACE("table " + std::to_string(tables));
        const auto rows = rows_after(l, at, 8);
        const auto fair_at = l.rfind("MAXIMUM LINE TENSIONS. LF AND WF MOTION", at);
        ASSERT_NE(fair_at, std::string::npos);
        const auto fair = rows_after(l, l.find("No.  Static", fair_at), 8);
        // The simplified dynamic model hands the anchor its fairlead's WF
        // tension less the reserve (the element method its anchor node's).
        const bool simplified = l.find("WF tensions calculated using simplified dynamic model", at) ==
                                l.find("WF tensions calculated using", at);
        ASSERT_EQ(rows.size(), 8u);
        ASSERT_EQ(fair.size(), 8u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            ASSERT_EQ(row.size(), 8u);
            const double base = row[4], deviation = row[5], max_wf = row[6], total = row[7];
            EXPECT_NEAR(total, std::max(0.0, base + max_wf), 0.15) << "line " << row[0];
            EXPECT_GE(total + 0.05, base) << "line " << row[0];
            if (!simplified || base <= 0.0) continue;
            ++loaded;
            EXPECT_NEAR(deviation, fair[i][5], 0.15) << "line " << row[0];
            EXPECT_NEAR(max_wf, fair[i][6], 0.15) << "line " << row[0];
        }
    }
    EXPECT_EQ(tables, 3);
    EXPECT_GT(loaded, 0);
}

// The mean position of the shipped storm against MoorPy under mean forces
// built from the source data (mean_offset.py, case storm): the wind on the
// vessel file's coefficients at the wind speed of their centre of pressure
// (28 m, on the ISO profile from the storm's wind), the current on the
// hull's coefficients, the mean wave drift from the WAMIT run corrected for
// the current by Aranha's formula; the current on the lines, whose
// fairleads take the share of the drag on the suspended lengths that a
// tensioned string passes to its ends; the vessel free in six modes on the
// WAMIT run's hydrostatics.  Each mean force within 1.5 % (the program's
// JONSWAP level is a fit to Hs within 1 %); the offset within 3 % (this
// MoorPy revision drops the seabed friction, which the program's lines have,
// and the share of the line drag is a model of its own); heave within 5 cm,
// roll and pitch within 0.03 degrees (printed to 0.01).
TEST_F(WholeAnalysis, MeanPositionOfTheStormAgreesWithMoorPy) {
    REQUIRE_MOORPY();
    const std::string l = lis();
    const auto eq = l.find("* EQUILIBRIUM POSITION *");
    ASSERT_NE(eq, std::string::npos);
    const auto pos = rows_after(l, l.find("-----", l.find("(deg)", eq)), 1);
    ASSERT_EQ(pos.size(), 1u);
    ASSERT_EQ(pos[0].size(), 6u);
    const auto table = l.find("STATIC EXTERNAL FORCES", eq);
    ASSERT_NE(table, std::string::npos);

    e2e::ScratchDir dir;
    const auto r = oracle(dir, "mean_offset.py", {moorpy_dir().string(), kTvq.string(), "storm"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // The program's rows and the reference's names of the mean forces.
    const std::pair<const char*, const char*> forces[] = {{"Wind", "wind"}, {"Current", "current"}, {"Wave", "drift"}};
    for (const auto& [name, key] : forces) {
        const auto [fx, fy] = force_row(l, table, name);
        const auto ref = numbers(r.out, key);
        ASSERT_EQ(ref.size(), 2u) << name << "\n"
                                  << r.out;
        EXPECT_NEAR(fx, ref[0], 0.015 * std::hypot(ref[0], ref[1])) << name << " surge";
        EXPECT_NEAR(fy, ref[1], 0.015 * std::hypot(ref[0], ref[1])) << name << " sway";
    }
    const auto offset = numbers(r.out, "offset");
    const auto turn = numbers(r.out, "rotation");
    ASSERT_EQ(offset.size(), 2u) << r.out;
    ASSERT_EQ(turn.size(), 4u) << r.out;
    const double size = std::hypot(offset[0], offset[1]);
    EXPECT_GT(size, 5.0);
    EXPECT_LT(std::hypot(pos[0][0] - offset[0], pos[0][1] - offset[1]), 0.03 * size)
        << "program (" << pos[0][0] << ", " << pos[0][1] << ") m, MoorPy (" << offset[0] << ", " << offset[1]
        << ") m";
    EXPECT_NEAR(pos[0][2], turn[0], 0.05) << "heave";
    EXPECT_NEAR(pos[0][3], turn[1], 0.03) << "roll";
    EXPECT_NEAR(pos[0][4], turn[2], 0.03) << "pitch";
}

// The LF standard deviations of all six modes at the vessel's origin in the
// shipped storm against the direct integral of H S_F H^H with every matrix
// built from the source data (lf_motion.py): mass from the WAMIT run, the
// lines' stiffness from MoorPy at the mean position with the hydrostatic
// restoring and the mean forces' change with the attitude, the hull's
// damping with the current's and Aranha's wave-drift damping, the wind-gust
// and Newman slow-drift force spectra.  Tolerance 5 % plus half the last
// printed digit: MoorPy's lines without seabed friction are some 1.5 %
// stiffer in surge and sway; the program linearises the forces over the
// motion's Gaussian spread, the reference at the mean position (the
// current's damping over the velocity's spread), and its JONSWAP level is
// a fit to Hs within 1 %.  Leaving out the wave-drift damping raises the
// surge by some 20 %, the coupling terms of the wrong sign move roll and
// pitch by 20 to 30 %, and the gust spectrum at the wrong height moves sway
// and roll by 8 %.
TEST_F(WholeAnalysis, LfStandardDeviationsAgreeWithTheDirectIntegral) {
    REQUIRE_MOORPY();
    const std::string l = lis();
    const auto block = l.find("* LF MOTION *");
    ASSERT_NE(block, std::string::npos);
    const std::vector<double> program = values_after(l.substr(block, 3000), "Standard deviation");
    ASSERT_EQ(program.size(), 6u);
    e2e::ScratchDir dir;
    const auto r = oracle(dir, "lf_motion.py", {moorpy_dir().string(), kTvq.string()});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const char* modes[6] = {"surge", "sway", "heave", "roll", "pitch", "yaw"};
    for (int k = 0; k < 6; ++k) {
        const auto ref = numbers(r.out, std::string("std ") + modes[k]);
        ASSERT_EQ(ref.size(), 1u) << r.out;
        EXPECT_NEAR(program[static_cast<std::size_t>(k)], ref[0], 0.05 * ref[0] + 0.005) << modes[k];
    }
}

// The transient after line 2 (the most loaded) fails, against scipy's
// integration of the horizontal equations of motion (transient.py) with the
// same terms as the program's total force, built from the source data: the
// mass of the WAMIT run, the seven remaining lines' catenaries from MoorPy,
// the storm's mean wind, the current and the current-corrected drift on the
// water's velocity relative to the moving vessel, the wave-drift damping
// and the hull's damping, from rest at the intact equilibrium.  The peak
// distance from the field origin and line 1's peak tension within 3 %: the
// reference keeps heave, roll and pitch at their mean, the program moves
// them, and the program steps by 1 s; the times within 3 s.
TEST_F(WholeAnalysis, TransientPeakAgreesWithTheIntegratedEquationsOfMotion) {
    REQUIRE_MOORPY();
    const std::string l = lis();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(l, m, std::regex("Maximum distance from point[^\n]*\n +(\\S+) m, after +(\\S+) s")));
    const double peak = std::stod(m[1].str()), when = std::stod(m[2].str());
    ASSERT_TRUE(std::regex_search(l, m, std::regex("Maximum tension during transient occurs in line +1 at t = +(\\S+) s\n"
                                                   " +Maximum tension = +(\\S+) kN")));
    const double tension_at = std::stod(m[1].str()), tension = std::stod(m[2].str());
    e2e::ScratchDir dir;
    const auto r = oracle(dir, "transient.py", {moorpy_dir().string(), kTvq.string(), "2", "600"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const auto ref = numbers(r.out, "peak");
    const auto line1 = numbers(r.out, "tension 1");
    ASSERT_EQ(ref.size(), 2u) << r.out;
    ASSERT_EQ(line1.size(), 2u) << r.out;
    EXPECT_NEAR(peak, ref[0], 0.03 * ref[0]) << "reference " << ref[0] << " m after " << ref[1] << " s";
    EXPECT_NEAR(when, ref[1], 3.0);
    EXPECT_NEAR(tension, line1[0], 0.03 * line1[0]) << "reference " << line1[0] << " kN after " << line1[1] << " s";
    EXPECT_NEAR(tension_at, line1[1], 3.0);
}

// WF significant motions with the storm's sea and swell turned to travel
// towards 220 degrees, 140 in WAMIT's axes, a heading the WAMIT table holds:
// at the vessel's origin (six modes) and at a point on deck 50 m forward,
// 35 m to starboard and 25 m up (three translations, the rotations' share
// depending on the phases and signs of every mode), against the direct
// integral of the WAMIT run's complex transfer functions at that heading
// (wf_motion.py), turned into the vessel's axes by the reference itself.
// Tolerance 2 % plus half the last printed digit.
TEST(WholeAnalysisWfMotion, AtAHeldHeadingAgreesWithComplexTransferFunctions) {
    e2e::ScratchDir dir;
    const auto r = e2e::run_talvex(
        dir, storm_run("WF motion", e2e::StormCurrent::Still,
                       "5\n1\n1\n1\n0\nN\n"          // VESSEL MOTION, WF MOTION at the origin, positions
                       "2\n50\n35\n-25\n0\nN\n0\n",  // and at the point
                       "220"));
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<double> program = values_after(r.file("TALVEX.LIS"), "Significant amplitude");
    ASSERT_EQ(program.size(), 9u) << r.file("TALVEX.LIS");
    REQUIRE_PYTHON();
    const auto o = oracle(dir, "wf_motion.py", {"220", "50", "35", "-25"});
    ASSERT_EQ(o.exit_code, 0) << o.err;
    std::vector<double> ref;
    for (int k = 1; k <= 6; ++k) ref.push_back(numbers(o.out, "significant " + std::to_string(k)).at(0));
    for (const char* axis : {"x", "y", "z"}) ref.push_back(numbers(o.out, std::string("point ") + axis).at(0));
    const char* what[9] = {"surge", "sway", "heave", "roll", "pitch", "yaw", "point x", "point y", "point z"};
    for (std::size_t k = 0; k < 9; ++k) EXPECT_NEAR(program[k], ref[k], 0.02 * ref[k] + 0.005) << what[k];
}

// The mean offset under the storm's total mean force with the lines in
// still water (the current on the vessel alone) against MoorPy's lines under
// that force: a check of the mooring alone.  Tolerance 5 % of the offset:
// this MoorPy revision drops the seabed friction of a line whose end lies on
// the seabed (the program's friction coefficient is 1.0), and the program's
// equilibrium is also free in heave, roll and pitch (fairleads move some
// 0.1 m).
TEST(WholeAnalysisMeanOffset, AgreesWithMoorPyUnderTheSameMeanForce) {
    e2e::ScratchDir dir;
    const auto r = e2e::run_talvex(dir, storm_run("Mean offset", e2e::StormCurrent::Vessel, kToEquilibrium));
    ASSERT_FALSE(r.timed_out);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    const auto eq = lis.find("* EQUILIBRIUM POSITION *");
    ASSERT_NE(eq, std::string::npos) << lis;
    const auto pos = rows_after(lis, lis.find("-----", lis.find("(deg)", eq)), 1);
    ASSERT_EQ(pos.size(), 1u);
    // The total external force at the equilibrium: the last force table.
    const auto [fx, fy] = force_row(lis, lis.rfind("Ext. Forces       Surge comp."), "Total");
    ASSERT_GT(std::hypot(fx, fy), 1000.0);

    REQUIRE_MOORPY();
    const auto m = oracle(dir, "mean_offset.py",
                          {moorpy_dir().string(), kTvq.string(), "total", std::to_string(fx), std::to_string(fy)});
    ASSERT_EQ(m.exit_code, 0) << m.out << m.err;
    const auto offset = numbers(m.out, "offset");
    ASSERT_EQ(offset.size(), 2u) << m.out;
    const double size = std::hypot(offset[0], offset[1]);
    EXPECT_GT(size, 3.0);
    EXPECT_LT(std::hypot(pos[0][0] - offset[0], pos[0][1] - offset[1]), 0.05 * size)
        << "program (" << pos[0][0] << ", " << pos[0][1] << ") m, MoorPy (" << offset[0] << ", " << offset[1]
        << ") m";
}

// The element method's WF dynamic tension at the top of line 1 (the most
// loaded) against MoorPy's frequency-domain line model (Line.dynamicSolve on
// the line's three segments), the line driven at its top by the vessel's WF
// motion at the fairlead from the WAMIT run and held at the anchor, in the
// storm's sea and swell without current, from the same static top tension.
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
    const auto r = e2e::run_talvex(
        dir, storm_run("Dynamic tension", e2e::StormCurrent::Still, kToEquilibrium + "6\n1\n1\n3\nN\nN\nN\nN\nN\nN\n"));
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

    REQUIRE_MOORPY();
    const auto m = oracle(dir, "dynamic_tension.py",
                          {moorpy_dir().string(), kTvq.string(), "1", std::to_string(static_top)});
    ASSERT_EQ(m.exit_code, 0) << m.out << m.err;
    const auto ref = numbers(m.out, "std top");
    ASSERT_EQ(ref.size(), 1u) << m.out;
    EXPECT_NEAR(program, ref[0], 0.08 * ref[0]) << "program " << program << " kN, MoorPy " << ref[0] << " kN";
}

// The shipped vessel file is what the program's export writes today from its
// source script and the WAMIT run (a round trip through the importers and the
// export): a change to either shows here.  It carries the wave-drift damping
// that the program estimates, with its records; that the import reads them
// back and that the analysis uses them show in the shipped run (its report
// and its current-corrected mean drift force, MeanPositionOfTheStorm...).
TEST(WholeAnalysisVessel, ShippedFileIsTheExportOfItsSource) {
    if (!fs::exists(kPython)) SKIP_OR_FAIL("/usr/bin/python3 absent: the vessel source cannot be written");
    e2e::ScratchDir dir;
    const fs::path made = dir.path() / "semisub.tzo";
    const auto r = e2e::run_program(
        dir, {"/bin/bash", (kSource / "examples" / "semisub" / "vessel" / "make_vessel.sh").string(), TALVEX_EXE, made.string()},
        {}, "", 120);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string shipped = e2e::example("semisub/semisub.tzo");
    const std::string now = e2e::read_file(made);
    ASSERT_FALSE(now.empty());
    EXPECT_TRUE(shipped == now) << "examples/semisub/semisub.tzo differs from the export of vessel/make_source.py";
    // Mass, stiffness, current and damping, wind, motions, drift and its damping.
    for (const char* record : {"\n11101 ", "\n12101 ", "\n23101 ", "\n23601 ", "\n24101 ", "\n30100 ", "\n40100 ",
                               "\n42101 "})
        EXPECT_NE(now.find(record), std::string::npos) << record;
    EXPECT_NE(now.find(" DAMPCOEFF ", now.find("\n40100 ")), std::string::npos);
}

// The vessel file's structural mass, added mass and hydrostatic stiffness are
// the WAMIT run's, turned into the program's axes (x forward, y to
// starboard, z down) by the reference itself (vessel_matrices.py): with the
// centre of gravity below the waterline the surge-pitch coupling is positive
// there, the sway-roll coupling negative.
TEST(WholeAnalysisVessel, MatricesAreTheWamitRunsInTheProgramsAxes) {
    REQUIRE_PYTHON();
    e2e::ScratchDir dir;
    const auto r = oracle(dir, "vessel_matrices.py", {});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out.find("differs"), std::string::npos) << r.out;
    EXPECT_EQ(numbers(r.out, "checked"), std::vector<double>{81.0}) << r.out;
}

}  // namespace

}  // namespace whole_analysis_run_tests
