// ctest-labels: statics-fe-line
// The force range of a finite-element characteristic asked from the user.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/dialogue_harness.hpp"
#include "fem_fixture.hpp"
#include "statics/fem_characteristic.hpp"
#include "statics/fem_config.hpp"

namespace fem_dialogue_tests {

namespace {

using namespace talvex;
using namespace fem_fixture;

class FemRangeDialogue : public dlgtest::LineMode {};

TEST_F(FemRangeDialogue, AnswersSetTheLowestForceAndTheTopTension) {
    define_line({oc3(20)}, 1, 0.0f, 0.0f, 320.0f, 2000e3f);
    start("50\n1200\n");
    const int n = 5;
    std::vector<float> xl(n), ten(n), tx(n), ty(n), tz(n), susp(n), tena(n), extra(n);
    const std::vector<float> none;
    int status = 99;
    LICHA2(1, 0, none, none, none, 0.0f, 250.0f, xl, ten, tx, ty, tz, susp, tena, extra, 1, status);
    ASSERT_EQ(status, 0);
    // The top point meets the answer, not tmax; the lowest point is the answer.
    EXPECT_NEAR(ten[n - 1], 1200e3f, 1200e3f * 2e-5f);
    EXPECT_NEAR(tx[0], 50e3f, 5.0f);
    const FEM_LINE_STATE& st = fem_line_state();
    EXPECT_FLOAT_EQ(st.Tt, 1200e3f);
    // The range check still uses the maximum horizontal force from tmax.
    const double r = 250.0 / 902.2;
    EXPECT_NEAR(st.THMAX, 2000e3 * std::sqrt(1.0 - r * r), 1.0);
    EXPECT_TRUE(lis_has("     Line  1 characteristic number :  1")) << lis();
    EXPECT_NE(lis().find("Min. Horizontal Tension (kN)"), std::string::npos) << lis();
    EXPECT_NE(lis().find("Max. Tension (kN)"), std::string::npos) << lis();
    EXPECT_TRUE(lis_has("    TALVEX finite elements computation - WAIT ...")) << lis();
}

}  // namespace

}  // namespace fem_dialogue_tests
