// ctest-labels: import_round5
// The WAMIT imports on the smallest changes of the semi-submersible's run
// that show how they judge a log and a numeric file: a log without the
// infinite period's block (the mass import says whose added mass it takes),
// a one-body log whose tables carry generalised modes beside a log of two
// bodies, numeric files that begin with a UTF-8 byte-order mark or end in a
// fragment of one value, headings that cover neither the circle nor half of
// it, logs whose general data no run can have (refused by the mass, motion
// and drift imports alike), and a log whose period list runs past 10,000
// lines.  The added mass is compared with the run's own added-mass file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "hydro/import/wamit_variants.hpp"
#include "utility/text_words.hpp"

namespace talvex::import_test::wamit_log_checks_tests {
namespace {

// WAMIT's axes (y to port, z up) into the vessel's (y to starboard, z down).
constexpr double AXIS[6] = {1, -1, -1, 1, -1, -1};
constexpr double RHO = 1025.0;

// The non-dimensional added mass of the run's .1 file at `period`.
std::map<std::pair<int, int>, double> added_mass_file(const std::filesystem::path& hydro, double period) {
    std::map<std::pair<int, int>, double> a;
    for (const std::string& line : e2e::split_lines(e2e::read_file(hydro / "semisub.1"))) {
        std::istringstream in(line);
        double per = 0, v = 0;
        int i = 0, j = 0;
        if (in >> per >> i >> j >> v && per == period) a[{i, j}] = v;
    }
    return a;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// The first line from `from` on that holds text.
std::size_t line_with(const std::vector<std::string>& lines, const std::string& text, std::size_t from = 0) {
    for (std::size_t k = from; k < lines.size(); ++k)
        if (lines[k].find(text) != std::string::npos) return k;
    ADD_FAILURE() << text;
    return lines.size();
}

class LogChecks : public VariantImportTest {
protected:
    std::string log_text() const { return e2e::read_file(hydro / "semisub.out"); }
    std::vector<std::string> log_lines() const { return e2e::split_lines(log_text()); }
    // The mass table against the added mass of `period` in the run's .1
    // file, made dimensional and turned into the vessel's axes (the log has
    // no mass matrix: the total mass is the added mass).
    void expect_added_mass(double period) {
        const auto a = added_mass_file(hydro, period);
        ASSERT_EQ(a.size(), 10u) << period;
        ASSERT_EQ(mass_table.extent(1), 6);
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) {
                const auto it = a.find({i, j});
                const double want = it == a.end() ? 0.0 : AXIS[i - 1] * AXIS[j - 1] * it->second * RHO;
                EXPECT_NEAR(mass_table(i, j), want, 1e-6 * std::fabs(want)) << i << "," << j;
            }
    }
};

TEST_F(LogChecks, LogWithoutTheInfinitePeriodSaysWhosePeriodsAddedMassIsRead) {
    std::vector<std::string> lines = log_lines();
    // The period list without -1, and the infinite period's block (from its
    // rule to the rule of the zero period's block) cut out.
    lines.erase(lines.begin() + static_cast<long>(line_with(lines, "   -1.0000    12:18:15")));
    const std::size_t block = line_with(lines, "Wave period = infinite");
    const std::size_t next = line_with(lines, "*******", block);
    lines.erase(lines.begin() + static_cast<long>(block - 2), lines.begin() + static_cast<long>(next));
    dir.write("noinf.out", joined(lines));
    ASSERT_EQ(mass("noinf.out"), 0) << lis();
    EXPECT_EQ(count_containing("WARNING: no infinite period in the WAMIT log: the added mass of period 100 s is read"), 1)
        << lis();
    expect_added_mass(100.0);
    // The run's own log: its infinite period, without a word.
    ASSERT_EQ(mass("semisub.out"), 0) << lis();
    EXPECT_EQ(count_containing("no infinite period"), 1) << lis();
    expect_added_mass(-1.0);
}

TEST_F(LogChecks, BodiesAreCountedFromTheLogsBodyData) {
    // One body whose tables carry the generalised modes 7 and 8.
    std::vector<std::string> one = log_lines();
    const std::size_t row = line_with(one, "     6     6   4.975603E+07");
    one.insert(one.begin() + static_cast<long>(row + 1),
               {"     1     7   2.500000E+02", "     7     7   1.234500E+04", "     8     8   3.000000E+03"});
    // Two bodies, as WAMIT writes them: each with its number, position and
    // restoring block, and tables of twelve modes.
    std::vector<std::string> two = log_lines();
    two.insert(two.begin() + static_cast<long>(line_with(two, "     6     6   4.975603E+07") + 1),
               {"     7     7   1.234500E+04", "    12    12   5.000000E+07"});
    const std::size_t body = line_with(two, " XBODY =");
    const std::size_t gravity_centre = line_with(two, "Center of Gravity", body);
    std::vector<std::string> second(two.begin() + static_cast<long>(body), two.begin() + static_cast<long>(gravity_centre + 1));
    second.insert(second.begin(), {"", " Body number: N=   2"});
    two.insert(two.begin() + static_cast<long>(gravity_centre + 1), second.begin(), second.end());
    two.insert(two.begin() + static_cast<long>(body), " Body number: N=   1");
    struct Case {
        const char* name;
        std::vector<std::string> log;
        int warnings;  // of the bodies
    };
    for (const Case& c : {Case{"one body, generalised modes 7 and 8", one, 0}, Case{"two bodies", two, 1}}) {
        SCOPED_TRACE(c.name);
        const int before = count_containing("WARNING: WAMIT log of 2 bodies: the mass data of body 1 (modes 1 to 6) are read");
        dir.write("bodies.out", joined(c.log));
        ASSERT_EQ(mass("bodies.out"), 0) << lis();
        EXPECT_EQ(count_containing("WAMIT log of"), before + c.warnings) << lis();
        EXPECT_EQ(count_containing("WARNING: WAMIT log of 2 bodies: the mass data of body 1 (modes 1 to 6) are read"),
                  before + c.warnings)
            << lis();
        expect_added_mass(-1.0);
    }
}

TEST_F(LogChecks, ByteOrderMarkBeforeTheFirstRecordIsSkipped) {
    ASSERT_EQ(motions("semisub.4"), 0) << lis();
    const HydroArray<cf> clean_wfm = wfm;
    const HydroArray<float> clean_fre = wfm_fre;
    const std::string clean_title = vessel_text(wfm_id);
    ASSERT_EQ(drift("semisub.9"), 0) << lis();
    const HydroArray<float> clean_cwad = cwad;
    const std::string bom = "\xEF\xBB\xBF";
    write_variant("bom", "4", bom + e2e::read_file(hydro / "semisub.4"));
    write_variant("bom", "9", bom + e2e::read_file(hydro / "semisub.9"));
    ASSERT_EQ(motions("bom.4"), 0) << lis();
    EXPECT_EQ(vessel_text(wfm_id), clean_title);
    expect_same(wfm_fre, clean_fre, 0.0f, "frequencies");
    expect_same(wfm, clean_wfm, 0.0f, "transfer functions");
    ASSERT_EQ(drift("bom.9"), 0) << lis();
    expect_same(cwad, clean_cwad, 0.0f, "drift coefficients");
    // A title after the mark is the title, without the mark.
    write_variant("titled", "4", bom + " Semisub motions\n" + e2e::read_file(hydro / "semisub.4"));
    ASSERT_EQ(motions("titled.4"), 0) << lis();
    EXPECT_EQ(rtrim(vessel_text(wfm_id)), " Semisub motions");
    expect_same(wfm, clean_wfm, 0.0f, "transfer functions");
}

TEST_F(LogChecks, FragmentOfOneValueAfterTheLastLineEndIsACut) {
    for (const char* fragment : {"  0", "  0."})
        for (const bool is_drift : {false, true}) {
            SCOPED_TRACE(std::string(fragment) + (is_drift ? " (drift)" : " (motions)"));
            const std::string ext = is_drift ? "9" : "4";
            const std::string text = e2e::read_file(hydro / ("semisub." + ext));
            const std::size_t lines = e2e::split_lines(text).size();
            write_variant("cut", ext, text + fragment);
            const int status = is_drift ? drift("cut." + ext) : motions("cut." + ext);
            EXPECT_LT(status, 0);
            const std::string want = "     File " + path_of("cut." + ext) + " ends inside the record of line " +
                                     std::to_string(lines + 1) + "; the last complete period is 0.100000E+03 s";
            EXPECT_TRUE(lis_has(want)) << want << "\n"
                                       << lis();
            EXPECT_FALSE(is_drift ? cwad.allocated() : wfm.allocated());
        }
    EXPECT_EQ(count_containing("zero or infinite period"), 0) << lis();
}

TEST_F(LogChecks, HeadingRefusalsNameTheFile) {
    std::set<double> starboard, first_quarter, second_quarter;
    for (double a = 0.0; a <= 90.0; a += 10.0) starboard.insert(a);
    for (double a = 10.0; a <= 90.0; a += 10.0) first_quarter.insert(a);
    for (double a = 90.0; a <= 180.0; a += 10.0) second_quarter.insert(a);
    // -90 ... 90 degrees: no full circle and no half circle.
    write_variant("across", "4", text_of(with_headings(motion_blocks, starboard, first_quarter, false)));
    write_variant("across", "9", text_of(with_headings(drift_blocks, starboard, first_quarter, true)));
    EXPECT_EQ(motions("across.4"), -1) << lis();
    EXPECT_EQ(drift("across.9"), -1) << lis();
    for (const char* file : {"across.4", "across.9"}) {
        const int at = find_line(" File: " + std::string(file));
        ASSERT_GE(at, 2) << lis();
        EXPECT_EQ(lis_lines()[std::size_t(at - 1)], " or 0 to 90 deg, which the vessel's symmetry completes.");
    }
    // 90 ... 180 degrees: the drift import's first heading is not 0.
    write_variant("late", "9", text_of(with_headings(drift_blocks, second_quarter, {}, true)));
    EXPECT_EQ(drift("late.9"), -1) << lis();
    EXPECT_EQ(count_containing("Drift force coeff: First direction must be 0."), 1) << lis();
    EXPECT_EQ(count_containing("The first heading of file late.9 is 90 deg."), 1) << lis();
}

TEST_F(LogChecks, GeneralDataNoRunCanHaveAreRefusedByTheThreeImportsAlike) {
    struct Case {
        const char* from;
        const char* to;
        const char* value;  // as the refusal names it
    };
    const std::vector<Case> cases = {
        {"Water depth:        infinite", "Water depth:             0.0", "Water depth of 0"},
        {"Water depth:        infinite", "Water depth:           -50.0", "Water depth of -50"},
        {"Gravity:     9.81000", "Gravity:    -9.81000", "Gravity of -9.81"},
        {"Length scale:        1.00000", "Length scale:        0.00000", "Length scale of 0"},
        {"Water density:     1025.00000", "Water density:        0.00000", "Water density of 0"},
    };
    const std::string motion_text = e2e::read_file(hydro / "semisub.4"), drift_text = e2e::read_file(hydro / "semisub.9");
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string stem = "general" + std::to_string(++serial);
        const std::string log = replaced(log_text(), c.from, c.to);
        write_variant(stem, "4", motion_text, log);
        write_variant(stem, "9", drift_text, log);
        const int errors = count_containing("Error in reading mass data from WAMIT file");
        EXPECT_LT(motions(stem + ".4"), 0);
        EXPECT_NE(drift(stem + ".9"), 0);
        EXPECT_NE(mass(stem + ".out"), 0);
        EXPECT_EQ(count_containing("***  " + std::string(c.value) + " in WAMIT log " + stem +
                                   ".out is impossible (it must be above 0)"),
                  3)
            << lis();
        EXPECT_EQ(count_containing("Error in reading mass data from WAMIT file"), errors + 1) << lis();
        EXPECT_FALSE(wfm.allocated());
        EXPECT_FALSE(cwad.allocated());
    }
}

TEST_F(LogChecks, LogOfAnyLengthIsReadToItsEnd) {
    ASSERT_EQ(motions("semisub.4"), 0) << lis();
    const HydroArray<cf> clean_wfm = wfm;
    ASSERT_EQ(drift("semisub.9"), 0) << lis();
    const HydroArray<float> clean_cwad = cwad;
    ASSERT_EQ(mass("semisub.out"), 0) << lis();
    const HydroArray<float> clean_mass = mass_table;
    // A run of 10,029 periods: 10,000 more between 20 and 30 s, so that the
    // log's "Gravity" line comes after line 10,000.
    std::vector<std::string> lines = log_lines();
    const std::size_t at = line_with(lines, "   20.0000    12:20:49");
    std::vector<std::string> more;
    for (int k = 0; k < 10000; ++k) {
        char b[80];
        std::snprintf(b, sizeof b, "%10.4f    12:20:49          -1      -1", 20.0005 + 0.0009 * k);
        more.emplace_back(b);
    }
    lines.insert(lines.begin() + static_cast<long>(at + 1), more.begin(), more.end());
    ASSERT_GT(line_with(lines, " Gravity:"), 10000u);
    write_variant("long", "4", e2e::read_file(hydro / "semisub.4"), joined(lines));
    write_variant("long", "9", e2e::read_file(hydro / "semisub.9"), joined(lines));
    ASSERT_EQ(motions("long.4"), 0) << lis();
    expect_same(wfm, clean_wfm, 0.0f, "transfer functions");
    ASSERT_EQ(drift("long.9"), 0) << lis();
    expect_same(cwad, clean_cwad, 0.0f, "drift coefficients");
    ASSERT_EQ(mass("long.out"), 0) << lis();
    expect_same(mass_table, clean_mass, 0.0f, "mass");
}

}  // namespace
}  // namespace talvex::import_test::wamit_log_checks_tests
