// ctest-labels: wamit_readers
// The dump tool on the semi-submersible run: the motion table as the
// import driver reads it, and the mass reader on a log without a mass
// matrix.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hydro/readers/wamit_fixture.hpp"
#include "support/oracle.hpp"

namespace talvex::hydro_dump_wamit_tests {
namespace {

using namespace wamit_test;

// Runs the dump tool on these arguments and returns its output as lines.
std::vector<std::string> dump(const std::string& arguments) { return e2e::hydro_dump_lines(arguments); }

// The table `name` of the dump, "ij" -> value.
std::map<std::string, double> table_of(const std::vector<std::string>& lines, const std::string& name) {
    // The key joins i and j as text, so (3,3) becomes "33". This stays unambiguous while both
    // indices are single digits, as they are with six degrees of freedom. A repeated pair keeps
    // its last value.
    std::map<std::string, double> t;
    for (const auto& l : e2e::lines_with_prefix(lines, name + " ")) {
        std::istringstream w(l.substr(name.size() + 1));
        int i = 0, j = 0;
        double v = 0;
        w >> i >> j >> v;
        t[std::to_string(i) + std::to_string(j)] = v;
    }
    return t;
}

TEST(HydroDumpWamit, MotionTableOfTheSemisubRun) {
    std::filesystem::path dir;
    TALVEX_REQUIRE_HYDRO(dir, "");
    const auto lines = dump("wamit-rao " + (dir / "semisub.4").string() + " --log " + (dir / "semisub.out").string());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "status 0");
    const auto fre = e2e::lines_with_prefix(lines, "fre ");
    // There are 29 frequencies in strictly rising order. The first, 0.062831856, is 2π/100, the
    // frequency of the 100 s period.
    ASSERT_EQ(fre.size(), 29u);
    EXPECT_EQ(fre[0], "fre 1 0.062831856");
    double previous = 0;
    for (const auto& l : fre) {
        std::istringstream in(l.substr(4));
        int k = 0;
        double w = 0;
        in >> k >> w;
        EXPECT_GT(w, previous) << l;
        previous = w;
    }
    // There are 19 headings.
    EXPECT_EQ(e2e::lines_with_prefix(lines, "dir ").size(), 19u);
    // The prefix "rao 1 1 3 " is 10 characters long, so substr(10) starts at the real part. The
    // test reads this entry as heave at the first frequency and heading: a real part near 1 and an
    // imaginary part near zero.
    const auto heave = e2e::lines_with_prefix(lines, "rao 1 1 3 ");
    ASSERT_EQ(heave.size(), 1u);
    std::istringstream in(heave[0].substr(10));
    double re = 0, im = 0;
    in >> re >> im;
    EXPECT_NEAR(re, 1.000189, 1e-6);
    EXPECT_NEAR(im, 2.848417e-09, 1e-15);
}

TEST(HydroDumpWamit, MassOfTheSemisubLogIsItsAddedMassAtZeroFrequencyWithItsRestoring) {
    std::filesystem::path log;
    TALVEX_REQUIRE_HYDRO(log, "semisub.out");
    const auto lines = dump("wamit-mass " + log.string() + " --dof 6");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "status 0");
    // The log has no mass matrix, so the second line is the reader's warning, and "total" holds
    // only the added mass.
    EXPECT_EQ(lines[1], "message      WARNING: no mass matrix in the WAMIT log: only the added mass is read");
    std::map<std::string, double> total = table_of(lines, "total");
    // A33 of the infinite period in the run's added-mass file: 6.486900E+04.
    EXPECT_NEAR(total["33"], 6.486900e4 * 1025, 1e-6 * 6.486900e4 * 1025);
    std::map<std::string, double> restoring = table_of(lines, "restoring");
    // Restoring is made dimensional by ρg. For example, 973.14 × 1025 × 9.81 ≈ 9.785e6. The
    // tolerances (2 here, 600 for values near 2.819e9) are absolute.
    EXPECT_NEAR(restoring["11"], 973.14 * 1025 * 9.81, 2.0);
    EXPECT_NEAR(restoring["22"], 0.28036e6 * 1025 * 9.81, 600.0);
    EXPECT_NEAR(restoring["33"], 0.28036e6 * 1025 * 9.81, 600.0);
    // operator[] inserts 0.0 for a missing key, so this passes whether the (1,2) entry is printed
    // as zero or is absent.
    EXPECT_EQ(restoring["12"], 0.0);
}

}  // namespace
}  // namespace talvex::hydro_dump_wamit_tests
