// ctest-labels: zvf_matrices_drift
// The dump tool's matrices and drift commands on generated interface
// files, against the hand-checked values.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "hydro/readers/zvf_fixture.hpp"
#include "support/oracle.hpp"
#include "support/scratch.hpp"

namespace hydro_dump_zvf_matrices_drift_tests {

namespace {

using namespace zvf_test;

// Runs the dump tool with the given command line and returns its output split into lines.
std::vector<std::string> dump(const std::string& arguments) { return e2e::hydro_dump_lines(arguments); }

// The numbers after the first `skip` words of the line that starts with prefix.
std::vector<double> numbers(const std::vector<std::string>& lines, const std::string& prefix, int skip = 0) {
    // Only the first line that starts with prefix is used: rfind at position 0 is a starts-with
    // test, so "drift 1 1 " does not match a line beginning "drift 1 2 ".
    for (const auto& l : lines)
        if (l.rfind(prefix, 0) == 0) {
            std::istringstream in(l.substr(prefix.size()));
            std::vector<double> v;
            std::string w;
            // Words are counted from the end of the prefix, and std::stod throws on a word that is
            // not a number.
            for (int k = 0; in >> w; ++k)
                if (k >= skip) v.push_back(std::stod(w));
            return v;
        }
    ADD_FAILURE() << "no line " << prefix;
    return {};
}

TEST(HydroDumpZvf, DriftAndDampingOfThreeDegreesOfFreedom) {
    e2e::ScratchDir dir;
    DriftContent c;
    c.g = 9.81f;
    // rho is 1025 scaled by 9.81 / 9.80665, the ratio of the file's g to standard gravity.
    c.rho = 1025.0f * 9.81f / 9.80665f;
    c.h = {1, 2, 3};
    c.wdd = {2, 0, 0, 0, 0, 0, 3, 0, 0};
    drift_file(c).write_zvf((dir / "drift.ZVF").string());
    const auto lines = dump("zvf-drift " + (dir / "drift.ZVF").string() + " --body 1 --dof 3");
    EXPECT_EQ(numbers(lines, "status ")[0], 0);
    EXPECT_EQ(numbers(lines, "indicator ")[0], 1);
    const auto drift = numbers(lines, "drift 1 1 ");
    ASSERT_EQ(drift.size(), 3u);
    EXPECT_DOUBLE_EQ(drift[0], 1.0);
    EXPECT_DOUBLE_EQ(drift[1], 2.0);
    EXPECT_DOUBLE_EQ(drift[2], 3.0);
    const auto row1 = numbers(lines, "damping 1 1 1 ");
    ASSERT_EQ(row1.size(), 3u);
    // 0.10193679 equals 1 / 9.81, the reciprocal of c.g.
    EXPECT_NEAR(row1[0], 0.10193679, 1e-7);
    EXPECT_EQ(row1[1], 0.0);
    EXPECT_DOUBLE_EQ(row1[2], 6.0);
}

TEST(HydroDumpZvf, MatricesInSiUnits) {
    e2e::ScratchDir dir;
    // The file's g of 32.174 is gravity in feet per second squared, so the dump must convert to
    // SI, and L below is 0.3048 metres per foot.
    ZvfFile f = matrix_file(32.174f, 0.028567f, {0.5f});
    f.add("W1MATRIX", 1, w1matrix(1, internal_ref(1), internal_ref(1), 0, 11, [](int, int) { return 1.0f; }));
    f.write_zvu((dir / "matrices.ZVU").string());
    const auto lines = dump("zvf-matrices " + (dir / "matrices.ZVU").string() + " --body 1 --dof 6");
    EXPECT_EQ(numbers(lines, "status ")[0], 0);
    const double M = 1016.0469, L = 0.3048;
    const auto row1 = numbers(lines, "mass 1 ");
    const auto row5 = numbers(lines, "mass 5 ");
    ASSERT_EQ(row1.size(), 6u);
    ASSERT_EQ(row5.size(), 6u);
    // Translation terms carry the mass M, the translation-rotation coupling one factor of L and
    // the rotation term L squared, so rows 1 and 5 check all three powers.
    EXPECT_NEAR(row1[0], M, 1e-3);
    EXPECT_NEAR(row1[4], M * L, 1e-3);
    EXPECT_NEAR(row5[0], M * L, 1e-3);
    EXPECT_NEAR(row5[4], M * L * L, 1e-3);
    EXPECT_EQ(numbers(lines, "cog "), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(numbers(lines, "added_mass 1 "), (std::vector<double>(6, 0.0)));
}

}  // namespace

}  // namespace hydro_dump_zvf_matrices_drift_tests
