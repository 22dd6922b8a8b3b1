// ctest-labels: wamit_readers scratch_folder
// The WAMIT mass reader on the public semi-submersible log (which holds no
// mass matrix), on that log with the run's mass matrix put in, and on small
// logs that show the unit factor, the scaling and the period choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hydro/readers/rmawam.hpp"
#include "hydro/readers/wamit_fixture.hpp"
#include "services/tvqerr.hpp"

namespace talvex::rmawam_tests {
namespace {

using namespace wamit_test;

// Adds the first line of each identifier to the reader's tables, and the stiffness label is empty
// when no stiffness identifier was set.
struct MassResult : MassTables {
    MassResult(MassTables t) : MassTables(std::move(t)) {}
    std::string mass_label() const { return e2e::split_lines(mass_id, true).at(0); }
    std::string stif_label() const { return stif_id.empty() ? "" : e2e::split_lines(stif_id, true).at(0); }
};

// Reads mass and restoring from unit with n degrees of freedom, sending messages to MSG_UNIT.
MassResult read_mass(int unit, int n) { return MassResult(wamit_test::read_mass(unit, n, MSG_UNIT)); }

// Every refusal report starts with two empty lines and then the closing line.
const std::vector<std::string> kClosing = {"", "", "   **r*  ERROR RETURN FROM RMAWAM  ***"};
// Builds a refusal for text not found in the log: the closing lines followed by the not-found
// line.
std::vector<std::string> missing(const std::string& text) {
    std::vector<std::string> v = kClosing;
    v.push_back("   ***  Text: <" + text + "> not found");
    return v;
}
// The lines with the name of the log after the closing line of a refusal.
std::vector<std::string> named(std::vector<std::string> lines, const std::filesystem::path& log) {
    // Only lists with a closing line get the log-name line, placed right after it, so
    // warnings-only lists stay unchanged.
    const auto at = std::find(lines.begin(), lines.end(), kClosing.back());
    if (at != lines.end()) lines.insert(at + 1, "   ***  WAMIT log: " + log.string());
    return lines;
}

// The non-dimensional added mass of the run's added-mass file at period
// `period` (-1: the infinite period, zero frequency).
std::map<std::pair<int, int>, double> added_mass_file(double period) {
    // Each line of the run's added-mass file begins with period, I, J and A, and only rows whose
    // period equals the argument exactly are kept.
    std::filesystem::path added = e2e::semisub_hydro() / "semisub.1";
    std::map<std::pair<int, int>, double> a;
    for (const std::string& line : semisub_lines(added)) {
        std::istringstream in(line);  // period, I, J, A (and B but at the zero and infinite periods)
        double per = 0, v = 0;
        int i = 0, j = 0;
        // Lines whose first four fields do not parse are skipped.
        if (in >> per >> i >> j >> v && per == period) a[{i, j}] = v;
    }
    return a;
}

TEST_F(WamitTest, SemisubLogWithoutMassMatrixGivesItsRestoringAndTheAddedMassAtZeroFrequency) {
    std::filesystem::path log, hst;
    TALVEX_REQUIRE_HYDRO(log, "semisub.out");
    TALVEX_REQUIRE_HYDRO(hst, "semisub.hst");
    open(LOG_UNIT, log);
    // The flag is set to -1 beforehand to show that the reader clears it.
    error_flag().flag = -1;
    const MassResult r = read_mass(LOG_UNIT, 6);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(error_flag().flag, 0);  // cleared on entry
    EXPECT_EQ(messages(), std::vector<std::string>{"     WARNING: no mass matrix in the WAMIT log: only the added mass is read"});
    // rho g in SI, since restoring values are the non-dimensional coefficients times rho g at
    // length scale 1.
    const double rg = 1025.0 * 9.81;
    EXPECT_NEAR(r.restoring(1, 1), 973.14 * rg, 2.0);
    EXPECT_NEAR(r.restoring(2, 2), 0.28036e6 * rg, 600.0);
    EXPECT_NEAR(r.restoring(3, 3), 0.28036e6 * rg, 600.0);
    // The off-diagonal restoring terms are zero for this log.
    for (auto [i, j] : {std::pair{1, 2}, {1, 3}, {2, 1}, {3, 1}, {2, 3}, {3, 2}}) EXPECT_EQ(r.restoring(i, j), 0.0f);
    // The run's hydrostatics file: C(3,3), C(4,4), C(5,5) non-dimensional.
    std::map<std::pair<int, int>, double> c;
    std::istringstream in(e2e::read_file(hst));
    int i = 0, j = 0;
    double v = 0;
    while (in >> i >> j >> v) c[std::pair(i, j)] = v;
    for (const auto& [place, k] : {std::pair{1, 3}, {2, 4}, {3, 5}}) {
        const double hst_value = c[std::pair(k, k)];
        // Places 1 to 3 correspond to modes 3, 4 and 5 of the hydrostatics file, and each, divided
        // by rho g, must match to a relative 1e-5.
        EXPECT_NEAR(r.restoring(place, place) / rg, hst_value, 1e-5 * hst_value) << k;
    }
    EXPECT_EQ(r.stif_label(), "Semisub Lpp = 115.0, B = 80.0, T = 21.0, NCOL=2,");
    // The stiffness identifier holds 132 characters, of which only the first line is the label.
    EXPECT_EQ(r.stif_id.size(), 132u);
    EXPECT_EQ(r.mass_label(), "WAMIT mass data (amass_LF, no struct.)");
    EXPECT_EQ(r.mass_r, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(r.stif_r, (std::array<float, 2>{0, 0}));
    // The structural mass stays as passed (zero); the total is the added
    // mass of the infinite period, the first block of the log.
    const auto a = added_mass_file(-1.0);
    // The infinite period has ten listed entries, and any pair not listed is expected to be zero
    // in the total.
    ASSERT_EQ(a.size(), 10u);
    for (int p = 1; p <= 6; ++p)
        for (int q = 1; q <= 6; ++q) {
            EXPECT_EQ(r.structure(p, q), 0.0f);
            const auto it = a.find({p, q});
            // The added mass is the non-dimensional value times 1025.
            const double want = it == a.end() ? 0.0 : it->second * 1025.0;
            EXPECT_NEAR(r.total(p, q), want, 1e-6 * std::fabs(want)) << p << ',' << q;
        }
}

TEST_F(WamitTest, SemisubLogWithTheRunsMassMatrix) {
    std::filesystem::path log, frc, added;
    TALVEX_REQUIRE_HYDRO(log, "semisub.out");
    TALVEX_REQUIRE_HYDRO(frc, "semisub.frc");
    TALVEX_REQUIRE_HYDRO(added, "semisub.1");
    std::vector<std::string> lines = semisub_lines(log);
    const std::vector<std::string> frc_lines = semisub_lines(frc);
    std::vector<std::string> mass = {" External mass matrix:"};
    mass.insert(mass.end(), frc_lines.begin() + 5, frc_lines.begin() + 11);
    lines.insert(lines.begin() + 95, mass.begin(), mass.end());
    dir_.write("with_mass.out", join_lines(lines));
    // The rows of the infinite period of the added-mass file, non-dimensional:
    // the log holds that block, so its added mass is taken.
    const auto a = added_mass_file(-1.0);
    ASSERT_EQ(a.size(), 10u);
    // The infinite-period A(3,3) must differ from the period-100 value, so taking the wrong block
    // would fail.
    ASSERT_NE(a.at({3, 3}), added_mass_file(100.0).at({3, 3}));

    open(LOG_UNIT, dir_ / "with_mass.out");
    const MassResult r = read_mass(LOG_UNIT, 6);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(r.mass_label(), "WAMIT mass data (struct.+amass_LF)");
    EXPECT_EQ(r.structure(1, 1), 51979800.0f);
    EXPECT_EQ(r.structure(1, 5), -25989900.0f);
    EXPECT_EQ(r.structure(6, 6), 73096593750.0f);
    // Added mass is taken as total minus structure, computed in double.
    const auto added_at = [&](int p, int q) { return static_cast<double>(r.total(p, q)) - r.structure(p, q); };
    for (const auto& [ij, value] : a)
        EXPECT_NEAR(added_at(ij.first, ij.second), value * 1025.0, 1e-5 * std::fabs(value * 1025.0))
            << ij.first << ',' << ij.second;
    // The (1,2) entry is zero in both the mass and the added mass.
    EXPECT_EQ(r.total(1, 2), 0.0f);

    open(LOG_UNIT, dir_ / "with_mass.out");
    // The file is reopened because the first read used up the unit.
    const MassResult r3 = read_mass(LOG_UNIT, 3);
    EXPECT_EQ(r3.status, 0);
    // In 3 DOF the places are modes 1, 2 and 6, so (3,3) sums structure (6,6) and added (6,6).
    // Each tolerance is 1e-6 of that total.
    EXPECT_NEAR(r3.total(1, 1), 51979800.0 + 1025.0 * a.at({1, 1}), 1e-6 * 65443626.0);
    EXPECT_NEAR(r3.total(2, 2), 51979800.0 + 1025.0 * a.at({2, 2}), 1e-6 * 98885040.0);
    EXPECT_NEAR(r3.total(3, 3), 73096593750.0 + 1025.0 * a.at({6, 6}), 1e-6 * 1.2415344e11);
    EXPECT_EQ(r3.structure(3, 3), 73096593750.0f);
    EXPECT_EQ(r3.structure(1, 3), 0.0f);  // (1,6) of the six
}

// ---- small logs ---------------------------------------------------------------

struct LogSpec {
    // Periods as written in the POTEN list. Both 0 and -1 are listed but get no period block, and
    // -1 marks the infinite period.
    std::vector<std::string> periods = {"0.0000", "5.0000", "10.0000", "20.0000"};
    bool infinite_last = false;  // the block of the infinite period after the others
    std::string length = "1.00000", density = "1025.00000";
    bool poten = true, density_line = true, mass = true, added = true;
    // Rows appended after the fixed added-mass rows of each period block.
    std::vector<std::string> extra_rows;  // added to every table
};

// A log in WAMIT's layout.  Mass row i is 10i + j at column j; every period
// block P has the added mass A(1,1) = P, A(1,5) = P/10, A(5,5) = P/100,
// A(2,6) = 0.5, A(6,6) = 2P; the block of the infinite period (listed as
// -1) has A(1,1) = 9.9E+09 alone.
std::string small_log(const LogSpec& s) {
    std::ostringstream o;
    // The second line is the body title with uneven spacing, which the reader turns into the
    // stiffness label.
    o << " Input from Potential Control File:      small.pot\n";
    o << "   Small   test  body,   two  columns  \n\n";
    if (s.poten) {
        o << " POTEN run date and starting time:        15-May-2008  --  12:18:04\n";
        o << "    Period       Time           RAD      DIFF  (max iterations)\n";
        // One POTEN row is written for each listed period.
        for (const auto& p : s.periods) o << "   " << p << "    12:18:15          -1\n";
        o << "\n";
    }
    o << " Gravity:     9.81000                Length scale:        " << s.length << "\n";
    if (s.density_line)
        o << " Water depth:        infinite       Water density:     " << s.density << "\n";
    else
        o << " Water depth:        infinite\n";
    o << " Hydrostatic and gravitational restoring coefficients:\n";
    o << " C(3,3),C(3,4),C(3,5):   100.00       1.0000       2.0000\n";
    o << " C(4,4),C(4,5),C(4,6):               3.0000       4.0000       0.0000\n";
    o << "        C(5,5),C(5,6):                            5.0000       0.0000\n";
    if (s.mass) {
        o << " External mass matrix:\n";
        for (int i = 1; i <= 6; ++i) {
            for (int j = 1; j <= 6; ++j) o << ' ' << 10 * i + j;
            o << '\n';
        }
    }
    // The infinite block is written only when -1.0000 is among the periods, and it goes before the
    // period blocks unless infinite_last is set.
    bool infinite = false;
    for (const auto& p : s.periods) infinite = infinite || p == "-1.0000";
    const std::string infinite_block =
        "\n Wave period = infinite                                 Wavenumber = zero\n"
        "\n    ADDED-MASS COEFFICIENTS\n     I     J         A(I,J)\n\n     1     1   9.9E+09\n\n";
    if (infinite && !s.infinite_last) o << infinite_block;
    for (const auto& p : s.periods) {
        float value = 0;
        std::istringstream(p) >> value;
        // Non-positive periods, 0 and -1, get no block of their own.
        if (value <= 0) continue;
        char line[128];
        // Periods print in %.6E form, so 20 becomes 2.000000E+01, the text the end-of-file test
        // cuts at.
        std::snprintf(line, sizeof line, " Wave period (sec) =  %.6E        Wavenumber (kL) =  1.0E-01\n", value);
        o << "\n ************************************************************************\n\n"
          << line;
        o << " ------------------------------------------------------------------------\n\n\n";
        if (s.added) {
            o << "    ADDED-MASS AND DAMPING COEFFICIENTS\n     I     J         A(I,J)         B(I,J)\n\n";
            o << "     1     1   " << value << "   0.1\n";
            o << "     1     5   " << value / 10 << "   0.1\n";
            o << "     5     5   " << value / 100 << "   0.1\n";
            o << "     2     6   0.5   0.1\n";
            o << "     6     6   " << 2 * value << "   0.1\n";
            for (const auto& r : s.extra_rows) o << r << '\n';
            o << "\n\n\n    DIFFRACTION EXCITING FORCES AND MOMENTS\n";
        } else {
            // Without added mass, each block is padded with 25 filler lines so that no
            // coefficients lie near it.
            for (int k = 0; k < 25; ++k) o << "    filler line\n";
        }
    }
    if (infinite && s.infinite_last) o << infinite_block;
    return o.str();
}

TEST_F(WamitTest, MassUnitFactorFromTheDensity) {
    const std::vector<std::pair<std::string, float>> cases = {
        {"1025.0", 1.0f}, {"1.025", 1000.0f}, {"1.0", 1000.0f}, {"1000.0", 1.0f}, {"500.0", 2.05f}};
    int k = 0;
    for (const auto& [density, f] : cases) {
        SCOPED_TRACE(density);
        LogSpec s;
        s.density = density;
        // Each case writes its own log file.
        open_text(LOG_UNIT, "unit" + std::to_string(++k) + ".out", small_log(s));
        const MassResult r = read_mass(LOG_UNIT, 6);
        EXPECT_EQ(r.status, 0);
        EXPECT_FLOAT_EQ(r.structure(1, 1), 11.0f * f);
        EXPECT_FLOAT_EQ(r.structure(6, 2), 62.0f * f);
        float rho = 0;
        std::istringstream(density) >> rho;
        // Added mass A(1,1) = 20 at the 20 s reference: f rho L^3.
        EXPECT_FLOAT_EQ(r.total(1, 1) - r.structure(1, 1), 20.0f * f * rho);
        // Restoring (1,1) is C(3,3) = 100 times rho g times the same factor.
        EXPECT_FLOAT_EQ(r.restoring(1, 1), 100.0f * rho * 9.81f * f);
    }
}

TEST_F(WamitTest, LengthScaleScalesAddedMassAndRestoringByPowers) {
    LogSpec s;
    s.length = "2.0";
    // The 10 s period gives A(1,1) = 10, A(1,5) = 1 and A(5,5) = 0.1.
    s.periods = {"5.0000", "10.0000", "0.5000"};  // reference: the longest, 10 s
    open_text(LOG_UNIT, "scaled.out", small_log(s));
    const MassResult r = read_mass(LOG_UNIT, 6);
    ASSERT_EQ(r.status, 0);
    const float rho = 1025.0f, g = 9.81f;
    auto added = [&](int i, int j) { return r.total(i, j) - r.structure(i, j); };
    EXPECT_FLOAT_EQ(added(1, 1), 10.0f * rho * 8);  // L^3
    EXPECT_FLOAT_EQ(added(1, 5), 1.0f * rho * 16);  // L^4
    EXPECT_FLOAT_EQ(added(5, 5), 0.1f * rho * 32);  // L^5
    EXPECT_FLOAT_EQ(added(2, 6), 0.5f * rho * 16);
    // With L = 2, restoring scales by 4 for C(3,3), by 8 for the C(3,4) and C(3,5) couplings and
    // by 16 for the C(4,x) and C(5,5) terms.
    EXPECT_FLOAT_EQ(r.restoring(1, 1), 100.0f * rho * g * 4);  // L^2
    EXPECT_FLOAT_EQ(r.restoring(1, 2), 1.0f * rho * g * 8);    // L^3
    EXPECT_FLOAT_EQ(r.restoring(3, 1), 2.0f * rho * g * 8);
    EXPECT_FLOAT_EQ(r.restoring(2, 2), 3.0f * rho * g * 16);  // L^4
    EXPECT_FLOAT_EQ(r.restoring(3, 2), 4.0f * rho * g * 16);
    EXPECT_FLOAT_EQ(r.restoring(3, 3), 5.0f * rho * g * 16);
    // The label is the log's title line with each run of blanks collapsed to one and the ends
    // trimmed.
    EXPECT_EQ(r.stif_label(), "Small test body, two columns");
}

TEST_F(WamitTest, MassReaderCasesOnSmallLogs) {
    struct Case {
        const char* name;
        LogSpec spec;
        int n, status;
        std::string label;
        float added11, added22;  // total - structure at (1,1), (2,2)
        std::vector<std::string> lines;
    };
    auto spec = [](auto change) {
        LogSpec s;
        change(s);
        return s;
    };
    // Density of the small logs. With L = 1, the added mass is A times rho.
    const float rho = 1025.0f;
    // A run without the infinite period: the reference period's added mass
    // is read, said.
    const auto reference = [](const char* period) {
        return "     WARNING: no infinite period in the WAMIT log: the added mass of period " + std::string(period) +
               " s is read";
    };
    // The period 31.4159 must match between the POTEN list and the block header, and a 7 7 row is
    // ignored. Without POTEN, or without both mass and added mass, the reader refuses with status
    // 1 and keeps the default label.
    const std::vector<Case> cases = {
        {"reference is the largest positive period, matched at four decimals",
         spec([](LogSpec& s) { s.periods = {"0.0000", "31.4159", "20.0000", "10.0000"}; }),
         6,
         0,
         "WAMIT mass data (struct.+amass_LF)",
         31.4159f * rho,
         0.0f,
         {reference("31.4159")}},
        {"no added mass near the block", spec([](LogSpec& s) { s.added = false; }), 6, 0, "WAMIT mass data (struct.)", 0.0f, 0.0f, {}},
        {"a generalised mode of the one body: left, no second body", spec([](LogSpec& s) { s.extra_rows = {"     7     7   1.0   0.0"}; }), 6, 0, "WAMIT mass data (struct.+amass_LF)", 20.0f * rho, 0.0f, {reference("20")}},
        {"three degrees of freedom", LogSpec{}, 3, 0, "WAMIT mass data (struct.+amass_LF)", 20.0f * rho, 0.0f, {reference("20")}},
        {"the infinite period listed: its block is taken",
         spec([](LogSpec& s) { s.periods = {"-1.0000", "0.0000", "5.0000", "10.0000", "20.0000"}; }),
         6,
         0,
         "WAMIT mass data (struct.+amass_LF)",
         9.9e9f * rho,
         0.0f,
         {}},
        {"the infinite period's block after the others",
         spec([](LogSpec& s) {
             // An infinite block written after the others is still found and taken.
             s.periods = {"5.0000", "10.0000", "20.0000", "-1.0000"};
             s.infinite_last = true;
         }),
         6,
         0,
         "WAMIT mass data (struct.+amass_LF)",
         9.9e9f * rho,
         0.0f,
         {}},
        {"no POTEN list", spec([](LogSpec& s) { s.poten = false; }), 6, 1, "Mass from WAMIT file", 0, 0,
         missing("POTEN")},
        {"no mass matrix and no added mass",
         spec([](LogSpec& s) {
             s.mass = false;
             s.added = false;
         }),
         6,
         1,
         "Mass from WAMIT file",
         0,
         0,
         {"     WARNING: no mass matrix in the WAMIT log: only the added mass is read", "", "",
          "   **r*  ERROR RETURN FROM RMAWAM  ***", "   ***  Text: <mass matrix> not found"}},
        {"no block of the reference period", spec([](LogSpec& s) { s.periods = {"5.0000", "7.0000"}; }), 6, 0, "WAMIT mass data (struct.+amass_LF)", 7.0f * rho, 0.0f, {reference("7")}},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages are cleared so that each case compares only its own.
        clear_messages();
        const std::string name = "case" + std::to_string(++k) + ".out";
        open_text(LOG_UNIT, name, small_log(c.spec));
        const MassResult r = read_mass(LOG_UNIT, c.n);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.mass_label(), c.label);
        // Refusals also name the log after the closing line.
        EXPECT_EQ(messages(), named(c.lines, dir_ / name));
        // Matrices are checked only when the read succeeded.
        if (c.status != 0) continue;
        EXPECT_FLOAT_EQ(r.total(1, 1) - r.structure(1, 1), c.added11);
        if (c.n == 3) {
            // In 3 DOF, structure (1,3) is row 1 column 6, which is 16, and (3,2) is row 6 column
            // 2, which is 62.
            EXPECT_EQ(r.structure(1, 3), 16.0f);                                    // (1,6)
            EXPECT_EQ(r.structure(3, 2), 62.0f);                                    // (6,2)
            EXPECT_FLOAT_EQ(r.total(2, 3) - r.structure(2, 3), 0.5f * rho * 1.0f);  // A(2,6), L^4 with L = 1
            // A(6,6) = 2P = 40 at the 20 s reference.
            EXPECT_FLOAT_EQ(r.total(3, 3) - r.structure(3, 3), 40.0f * rho);
        }
    }
}

TEST_F(WamitTest, MassReaderLogsWithoutDensityInFeetOrWithImpossibleValues) {
    struct Case {
        const char* name;
        LogSpec spec;
        int status;
        std::vector<std::string> wanted;  // texts the messages must hold
        float factor;                     // of the masses, when read
    };
    auto spec = [](auto change) {
        LogSpec s;
        change(s);
        return s;
    };
    // A density of 1.9905 scales the masses by 1025 / 1.9905. A zero density, or a zero or
    // negative length scale, is refused.
    const std::vector<Case> cases = {
        {"no water density: sea water, said", spec([](LogSpec& s) { s.density_line = false; }), 0, {"Water density not given in file", "1025 kg/m3 taken for the masses"}, 1.0f},
        {"a log in feet: the masses scaled, said",
         spec([](LogSpec& s) { s.density = "1.9905"; }),
         0,
         {"was found for the gravitational acceleration", "Not SI unit", "Masses scaled by"},
         1025.0f / 1.9905f},
        {"density zero", spec([](LogSpec& s) { s.density = "0.0"; }), 1, {"***  Water density of 0 in WAMIT log", "is impossible (it must be above 0)"}, 0.0f},
        {"length scale zero", spec([](LogSpec& s) { s.length = "0.0"; }), 1, {"***  Length scale of 0 in WAMIT log", "is impossible (it must be above 0)"}, 0.0f},
        {"length scale negative", spec([](LogSpec& s) { s.length = "-2.5"; }), 1, {"***  Length scale of -2.5 in WAMIT log"}, 0.0f},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_messages();
        const std::string name = "units" + std::to_string(++k) + ".out";
        open_text(LOG_UNIT, name, small_log(c.spec));
        const MassResult r = read_mass(LOG_UNIT, 6);
        EXPECT_EQ(r.status, c.status);
        // The warnings name the log, whose scratch path may break their lines.
        const std::string text = message_flow();
        // Each wanted text only has to appear somewhere in the joined flow, and the raw message
        // text is shown on failure.
        for (const std::string& w : c.wanted) EXPECT_NE(text.find(w), std::string::npos) << w << "\n"
                                                                                         << message_text();
        if (c.status != 0) {
            // A refusal must name the log.
            EXPECT_NE(text.find((dir_ / name).string()), std::string::npos) << text;
            continue;
        }
        // Structure masses carry the case's factor, checked to a relative 1e-5.
        EXPECT_NEAR(r.structure(1, 1), 11.0f * c.factor, 1e-5f * 11.0f * c.factor);
        // Added mass A(1,1) = 20 at the 20 s reference: f rho L^3, 1025 kg/m3 in all.
        EXPECT_NEAR(r.total(1, 1) - r.structure(1, 1), 20.0f * 1025.0f, 1.0f);
    }
}

TEST_F(WamitTest, MassReaderEndOfFileBeforeTheReferenceBlock) {
    LogSpec s;
    std::string text = small_log(s);
    // The 20 s block header starts with "2.0" in %.6E form, so cutting there removes the reference
    // block and everything after it.
    text = text.substr(0, text.find(" Wave period (sec) =  2.0"));  // the 20 s block is cut away
    open_text(LOG_UNIT, "cut.out", text);
    const MassResult r = read_mass(LOG_UNIT, 6);
    EXPECT_EQ(r.status, 1);
    const auto lines = messages();
    // Eight lines: the end-of-file notice third, the count of lines read fourth, the closing line
    // seventh and the log name last.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[7], "   ***  WAMIT log: " + (dir_ / "cut.out").string());
    EXPECT_EQ(lines[2], "   End of file reached");
    EXPECT_EQ(
        lines[3], "   " + [&] {
            char b[16];
            // The line count is printed in a field six wide.
            std::snprintf(b, sizeof b, "%6zu", e2e::split_lines(text).size());
            return std::string(b);
        }() + " lines read");
    EXPECT_EQ(lines[6], "   **r*  ERROR RETURN FROM RMAWAM  ***");
    // The title read before the end is kept in the mass identifier.
    EXPECT_EQ(r.mass_label(), "Small test body, two columns");  // what was read stays
}

}  // namespace
}  // namespace talvex::rmawam_tests
