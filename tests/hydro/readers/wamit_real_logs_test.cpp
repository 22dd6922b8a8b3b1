// ctest-labels: import_real_logs
// The WAMIT readers on logs and files as real runs write them, built here
// from the semi-submersible's run in the tree: a full 36-row added-mass
// table of the infinite period with the zero period's block a few lines
// below, a log of two bodies (12 x 12 tables, two restoring blocks), logs
// whose gravity cannot be read or that end before it, numeric files cut
// inside their last value with and without a line end, and files whose
// values are separated by tabs.  The added mass is compared with the run's
// own added-mass file (.1), the restoring with its hydrostatics file (.hst),
// the numeric files with a reading of the clean file.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hydro/readers/rmawam.hpp"
#include "hydro/readers/wamit.hpp"
#include "hydro/readers/wamit_fixture.hpp"
#include "hydro/readers/wamit_text.hpp"

namespace talvex::wamit_real_logs_tests {
namespace {

using namespace wamit_test;

constexpr double RHO = 1025.0, G = 9.81;
using Table = std::map<std::pair<int, int>, double>;

// The non-dimensional added mass of the run's .1 file at `period` (-1 the
// infinite period, 0 the zero period).
Table added_mass_file(double period) {
    std::filesystem::path file = e2e::semisub_hydro() / "semisub.1";
    Table a;
    for (const std::string& line : semisub_lines(file)) {
        std::istringstream in(line);
        double per = 0, v = 0;
        int i = 0, j = 0;
        if (in >> per >> i >> j >> v && per == period) a[{i, j}] = v;
    }
    return a;
}

// The non-dimensional restoring of the run's .hst file.
Table hydrostatics_file() {
    Table c;
    std::istringstream in(e2e::read_file(e2e::semisub_hydro() / "semisub.hst"));
    int i = 0, j = 0;
    double v = 0;
    while (in >> i >> j >> v) c[{i, j}] = v;
    return c;
}

std::string row(int i, int j, double a) {
    char b[64];
    std::snprintf(b, sizeof b, "%6d%6d%15.6E", i, j, a);
    return b;
}

// The rows of a full table of `modes` modes: every pair I, J in order,
// 0 where the table has no value.
std::vector<std::string> full_rows(const Table& a, int modes) {
    std::vector<std::string> rows;
    for (int i = 1; i <= modes; ++i)
        for (int j = 1; j <= modes; ++j) {
            const auto it = a.find({i, j});
            rows.push_back(row(i, j, it == a.end() ? 0.0 : it->second));
        }
    return rows;
}

// The log's lines with the rows of the added-mass table of the block whose
// "Wave period" line holds `period_word` replaced.
void replace_table(std::vector<std::string>& lines, const std::string& period_word,
                   const std::vector<std::string>& rows) {
    std::size_t k = 0;
    while (k < lines.size() && lines[k].find("Wave period = " + period_word) == std::string::npos) ++k;
    ASSERT_LT(k, lines.size()) << period_word;
    while (lines[k].find("ADDED-MASS") == std::string::npos) ++k;
    const std::size_t first = k + 3;
    std::size_t end = first;
    while (end < lines.size() && lines[end].find_first_not_of(" \r") != std::string::npos) ++end;
    lines.erase(lines.begin() + static_cast<long>(first), lines.begin() + static_cast<long>(end));
    lines.insert(lines.begin() + static_cast<long>(first), rows.begin(), rows.end());
}

std::vector<std::string> semisub_log() { return semisub_lines(e2e::semisub_hydro() / "semisub.out"); }

using RealLogs = WamitTest;

TEST_F(RealLogs, FullZeroFrequencyTableWithTheInfiniteFrequencyBlockBelow) {
    std::filesystem::path log;
    TALVEX_REQUIRE_HYDRO(log, "semisub.out");
    const Table infinite_period = added_mass_file(-1.0), zero_period = added_mass_file(0.0);
    ASSERT_EQ(infinite_period.size(), 10u);
    ASSERT_GT(infinite_period.at({1, 1}), 1.5 * zero_period.at({1, 1}));  // the two blocks differ
    // The infinite period's table with all 36 pairs, the zero period's block
    // a few lines below it (as WAMIT writes it); once more with 25 blank
    // lines between the blocks.
    std::vector<std::string> lines = semisub_log();
    replace_table(lines, "infinite", full_rows(infinite_period, 6));
    std::vector<std::string> spaced = lines;
    const auto zero = std::find_if(spaced.begin(), spaced.end(),
                                   [](const std::string& l) { return l.find("Wave period = zero") != std::string::npos; });
    ASSERT_NE(zero, spaced.end());
    spaced.insert(zero, 25, "");
    for (const auto& [name, text] : {std::pair{"close.out", lines}, {"spaced.out", spaced}}) {
        SCOPED_TRACE(name);
        clear_messages();
        open_text(LOG_UNIT, name, join_lines(text));
        const MassTables r = read_mass(LOG_UNIT, 6, MSG_UNIT);
        ASSERT_EQ(r.status, 0) << message_text();
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) {
                const auto it = infinite_period.find({i, j});
                const double want = it == infinite_period.end() ? 0.0 : it->second * RHO;
                EXPECT_NEAR(r.total(i, j), want, 1e-6 * std::fabs(want)) << i << "," << j;
            }
    }
}

TEST_F(RealLogs, TwoBodyLogGivesBodyOneAndSaysSo) {
    std::filesystem::path log;
    TALVEX_REQUIRE_HYDRO(log, "semisub.out");
    const Table a = added_mass_file(-1.0), zero = added_mass_file(0.0), c = hydrostatics_file();
    // 12 x 12 tables: body 2 half of body 1, the couplings a quarter.
    const auto two_bodies = [](const Table& one) {
        Table t;
        for (const auto& [ij, v] : one) {
            const auto [i, j] = ij;
            t[{i, j}] = v;
            t[{i + 6, j + 6}] = 0.5 * v;
            t[{i, j + 6}] = 0.25 * v;
            t[{i + 6, j}] = 0.25 * v;
        }
        return t;
    };
    std::vector<std::string> lines = semisub_log();
    replace_table(lines, "infinite", full_rows(two_bodies(a), 12));
    replace_table(lines, "zero", full_rows(two_bodies(zero), 12));
    // Body 2's restoring block after body 1's, ten times smaller.
    const auto restoring = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("gravitational restoring") != std::string::npos;
    });
    ASSERT_NE(restoring, lines.end());
    const std::vector<std::string> body2 = {
        " Hydrostatic and gravitational restoring coefficients: ",
        " C(3,3),C(3,4),C(3,5):   97.314       0.0000       0.0000    ",
        " C(4,4),C(4,5),C(4,6):               0.28036E+05   0.0000       0.0000    ",
        "        C(5,5),C(5,6):                            0.28036E+05   0.0000    "};
    lines.insert(restoring + 4, body2.begin(), body2.end());
    open_text(LOG_UNIT, "two.out", join_lines(lines));

    for (const int n : {6, 3}) {
        SCOPED_TRACE(n);
        clear_messages();
        open(LOG_UNIT, dir_ / "two.out");
        const MassTables r = read_mass(LOG_UNIT, n, MSG_UNIT);
        ASSERT_EQ(r.status, 0) << message_text();
        EXPECT_EQ(messages(), std::vector<std::string>(
                                  {"     WARNING: no mass matrix in the WAMIT log: only the added mass is read",
                                   "     WARNING: WAMIT log of 2 bodies: the mass data of body 1 (modes 1 to 6) are "
                                   "read, the others ignored"}));
        const int dof[] = {1, 2, n == 6 ? 3 : 6, 4, 5, 6};
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                const auto it = a.find({dof[i - 1], dof[j - 1]});
                const double want = it == a.end() ? 0.0 : it->second * RHO;
                EXPECT_NEAR(r.total(i, j), want, 1e-6 * std::fabs(want)) << i << "," << j;
            }
        // Body 1's restoring (heave, roll, pitch) from the hydrostatics file.
        for (int k = 1; k <= 3; ++k) {
            const double want = c.at({k + 2, k + 2}) * RHO * G;
            EXPECT_NEAR(r.restoring(k, k), want, 1e-5 * want) << k;
        }
    }
}

TEST_F(RealLogs, MassReaderRefusesWhatItCannotReadNamingTheLog) {
    std::filesystem::path log;
    TALVEX_REQUIRE_HYDRO(log, "semisub.out");
    const std::string text = e2e::read_file(log);
    const auto changed = [&](const std::string& from, const std::string& to) {
        std::string s = text;
        const std::size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    struct Case {
        const char* name;
        std::string log;
        const char* line;  // the line of the refusal before the closing lines
    };
    const std::vector<Case> cases = {
        {"gravity with a letter", changed("Gravity:     9.81000", "Gravity:     9.8l000"),
         "   ***  Error in reading parameter GRAV"},
        {"gravity blank", changed("Gravity:     9.81000", "Gravity:            "),
         "   ***  Error in reading parameter GRAV"},
        {"length scale unreadable", changed("Length scale:        1.00000", "Length scale:        1.0o000"),
         "   ***  Error in reading parameter RLPP"},
        {"water density unreadable", changed("Water density:     1025.00000", "Water density:     1O25.00000"),
         "   ***  Error in reading parameter RHOW"},
        {"cut before the gravity line", text.substr(0, text.find(" Gravity:")), "       68 lines read"},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_messages();
        const std::string name = "refused" + std::to_string(++k) + ".out";
        open_text(LOG_UNIT, name, c.log);
        const MassTables r = read_mass(LOG_UNIT, 6, MSG_UNIT);
        EXPECT_EQ(r.status, 1);
        const std::vector<std::string> lines = messages();
        ASSERT_GE(lines.size(), 5u) << message_text();
        EXPECT_EQ(lines[lines.size() - 5], c.line) << message_text();
        EXPECT_EQ(lines[lines.size() - 1], "   ***  WAMIT log: " + (dir_ / name).string());
        // The motion and drift imports' reader of the log refuses it as well.
        clear_messages();
        open(LOG_UNIT, dir_ / name);
        float g = 0, l = 0, depth = 0, rho = 0;
        int ierr = 0;
        WAMPAR(LOG_UNIT, g, l, depth, rho, MSG_UNIT, ierr);
        EXPECT_EQ(ierr, -1);
        const std::vector<std::string> par = messages();
        ASSERT_GE(par.size(), 5u);
        EXPECT_EQ(par[par.size() - 5], c.line) << message_text();
        EXPECT_EQ(par.back(), "   ***  WAMIT log: " + (dir_ / name).string());
    }
}

// ---- numbers ------------------------------------------------------------------------

// Every number the readers convert is the single-precision number nearest
// to its text, as the C library's strtof gives it: WAMIT's form over the
// whole range of single precision, shorter and longer forms, and the
// exponents of the Fortran forms (D, a bare sign).
TEST(RealLogsNumbers, ConvertedAsStrtofRoundsThem) {
    std::mt19937_64 gen(112);
    std::uniform_real_distribution<double> exponent(-44.0, 38.5), unit(0.0, 1.0);
    const char* formats[] = {"%.6E", "%14.6E", "%.8E", "%.3f", "%.9g", "%.17g", "%.12E"};
    long checked = 0;
    for (int k = 0; k < 200000; ++k) {
        const double v = (unit(gen) < 0.5 ? -1.0 : 1.0) * std::pow(10.0, exponent(gen));
        char b[64];
        std::snprintf(b, sizeof b, formats[k % 7], v);
        std::string t(b);
        t.erase(0, t.find_first_not_of(' '));
        errno = 0;
        const float want = std::strtof(t.c_str(), nullptr);
        const bool range = errno == ERANGE && std::isinf(want);
        float got = 0.0f;
        const bool read = wamit::parse_real(t, got);
        if (range) {
            EXPECT_FALSE(read) << t;
            continue;
        }
        ASSERT_TRUE(read) << t;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want == 0.0f ? std::copysign(0.0f, want) : want)) << t;
        ++checked;
        // The Fortran spellings of the same number.
        const std::size_t e = t.find('E');
        if (e != std::string::npos) {
            for (const std::string& other : {t.substr(0, e) + "D" + t.substr(e + 1), t.substr(0, e) + t.substr(e + 1)}) {
                if (other.find_first_of("+-", 1) == std::string::npos && other.find('D') == std::string::npos) continue;
                float f = 0.0f;
                ASSERT_TRUE(wamit::parse_real(other, f)) << other;
                ASSERT_EQ(std::bit_cast<std::uint32_t>(f), std::bit_cast<std::uint32_t>(got)) << other;
            }
        }
    }
    EXPECT_GT(checked, 190000);
    // Just above the middle between 1 and the next single-precision number:
    // the nearest double is that middle, whose rounding would give 1.
    for (const char* t : {"1.00000005960464478", "-1.00000005960464478", "1.00000005960464477", "0.5000000298023224",
                          "-0.5000000298023224", "5.000000298023224E-01"}) {
        float f = 0.0f;
        ASSERT_TRUE(wamit::parse_real(t, f)) << t;
        EXPECT_EQ(f, std::strtof(t, nullptr)) << t;
    }
    // A value beyond single precision is no number; one below it is zero.
    float x = 1.0f;
    EXPECT_FALSE(wamit::parse_real("3.500000E+38", x));
    EXPECT_FALSE(wamit::parse_real("1.000000E+39", x));
    EXPECT_TRUE(wamit::parse_real("1.000000E-50", x));
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(wamit::plain_number("3.500000E+38"));
    EXPECT_TRUE(wamit::plain_number("-3.000000E+37"));
}

// ---- numeric files ------------------------------------------------------------------

// The semi-submersible's .4 or .9 file and the line of its last record of
// period `period`.
struct NumericText {
    std::vector<std::string> lines;
    std::size_t last_of(double period) const {
        std::size_t at = 0;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            double per = 0;
            std::istringstream(lines[k]) >> per;
            if (per == period) at = k;
        }
        return at;
    }
    // The text of the lines up to and with `last`, the last one cut to
    // `keep` characters and without its line end.
    std::string cut(std::size_t last, std::size_t keep) const {
        std::string s;
        for (std::size_t k = 0; k < last; ++k) s += lines[k] + "\n";
        return s + lines[last].substr(0, keep);
    }
};

TEST_F(RealLogs, NumericFileCutInsideItsLastValueIsRefused) {
    for (const char* file : {"semisub.4", "semisub.9"}) {
        const bool drift = std::string(file) == "semisub.9";
        SCOPED_TRACE(file);
        std::filesystem::path path;
        TALVEX_REQUIRE_HYDRO(path, file);
        const NumericText t{semisub_lines(path)};
        const std::size_t end_of_10s = t.last_of(10.0), end = t.lines.size() - 1;
        const std::size_t width = t.lines[end].size();
        struct Case {
            const char* name;
            std::string text;
            long cut_line;  // 0: read as the clean file
        };
        const std::vector<Case> cases = {
            {"cut inside the last value of 10 s", t.cut(end_of_10s, t.lines[end_of_10s].size() - 5),
             static_cast<long>(end_of_10s) + 1},
            {"cut inside the file's last value", t.cut(end, width - 5), static_cast<long>(end) + 1},
            {"cut after the first digits of the last value", t.cut(end, width - 9), static_cast<long>(end) + 1},
            {"whole, without the last line end", t.cut(end, width), 0},
        };
        const std::size_t fields = drift ? 8 : 7;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            clear_messages();
            const std::string name = std::string("cut") + (drift ? ".9" : ".4");
            open_text(NUMERIC_UNIT, name, c.text);
            // The cut value is still a number: the record has all its fields.
            std::istringstream last(c.text.substr(c.text.rfind('\n') + 1));
            std::size_t values = 0;
            for (std::string v; last >> v;) ++values;
            ASSERT_EQ(values, fields);
            const int status = drift ? read_drift(NUMERIC_UNIT, MSG_UNIT, 1.0f, 9.81f, 1025.0f, 6).status
                                     : read_rao(NUMERIC_UNIT, MSG_UNIT, 1.0f).status;
            if (c.cut_line == 0) {
                EXPECT_EQ(status, 0) << message_text();
                EXPECT_TRUE(messages().empty() || drift) << message_text();
                continue;
            }
            EXPECT_EQ(status, -1);
            const std::string want = "     File " + (dir_ / name).string() + " ends inside the record of line " +
                                     std::to_string(c.cut_line) + "; the last complete period is ";
            EXPECT_NE(message_text().find(want), std::string::npos) << want << "\n"
                                                                    << message_text();
        }
    }
}

TEST_F(RealLogs, TabSeparatedFilesReadAsTheirBlankSeparatedOriginals) {
    for (const char* file : {"semisub.4", "semisub.9"}) {
        const bool drift = std::string(file) == "semisub.9";
        SCOPED_TRACE(file);
        std::filesystem::path path;
        TALVEX_REQUIRE_HYDRO(path, file);
        // Every run of blanks between values becomes one tab.
        std::string tabbed;
        for (const std::string& line : semisub_lines(path)) {
            std::istringstream in(line);
            std::string v, out;
            while (in >> v) out += (out.empty() ? "" : "\t") + v;
            tabbed += out + "\n";
        }
        open(NUMERIC_UNIT, path);
        const DriftTables clean_drift = read_drift(NUMERIC_UNIT, MSG_UNIT, 1.0f, 9.81f, 1025.0f, 6);
        const RaoTables clean_rao = read_rao(NUMERIC_UNIT, MSG_UNIT, 1.0f);
        ASSERT_EQ((drift ? clean_drift.status : clean_rao.status), 0);
        open_text(NUMERIC_UNIT, drift ? "tabs.9" : "tabs.4", tabbed);
        if (drift) {
            const DriftTables r = read_drift(NUMERIC_UNIT, MSG_UNIT, 1.0f, 9.81f, 1025.0f, 6);
            ASSERT_EQ(r.status, 0) << message_text();
            EXPECT_EQ(r.title_flag, 0);
            EXPECT_EQ(r.fre, clean_drift.fre);
            EXPECT_EQ(r.dir, clean_drift.dir);
            EXPECT_EQ(r.drift, clean_drift.drift);
        } else {
            const RaoTables r = read_rao(NUMERIC_UNIT, MSG_UNIT, 1.0f);
            ASSERT_EQ(r.status, 0) << message_text();
            EXPECT_EQ(r.title_flag, 0);
            EXPECT_EQ(r.fre, clean_rao.fre);
            EXPECT_EQ(r.dir, clean_rao.dir);
            EXPECT_EQ(r.motion, clean_rao.motion);
        }
    }
}

}  // namespace
}  // namespace talvex::wamit_real_logs_tests
