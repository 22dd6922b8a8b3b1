// ctest-labels: speed_round3
// The characteristic lookup interpolates its columns together and finds its
// place by walking from the last one: on two levels tabulated at different
// distances, queries in any order give each column's closed form, and a
// column not asked for stays 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "statics/characteristic_fixture.hpp"

namespace characteristic_walk_tests {

namespace {

using chartest::Characteristic;
using chartest::Lookup;
using chartest::two_grids;
using chartest::xlzlten;

TEST(XlzltenWalk, EveryModeGivesTheClosedFormsOfTwoLevelsInAnyOrder) {
    const Characteristic c = two_grids();
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(300.0f, 1200.0f);
    std::vector<float> queries(150);
    for (float& q : queries) q = u(rng);
    std::vector<float> sorted = queries;
    std::sort(sorted.begin(), sorted.end());
    std::vector<float> reversed(sorted.rbegin(), sorted.rend());
    // z = 105 m: three quarters of level 1, one quarter of level 2.
    const float z = 105.0f;
    const double w1 = 0.75, w2 = 0.25;
    // Which results each mode gives: ten, the components, susp and tena.
    const struct {
        int mode;
        bool ten, components, all;
    } modes[] = {{0, true, false, false}, {1, false, true, false}, {2, true, true, false}, {3, true, true, true}};
    talvex::reset_xlzlten_hint();
    for (const auto& m : modes)
        for (const std::vector<float>* order : {&queries, &sorted, &reversed}) {
            for (float x : *order) {
                SCOPED_TRACE(testing::Message() << "mode " << m.mode << " x " << x);
                const Lookup r = xlzlten(c, m.mode, x, z);
                ASSERT_EQ(r.status, 0);
                EXPECT_EQ(r.outside, 0);
                const float got[6] = {r.ten, r.tx, r.ty, r.tz, r.susp, r.tena};
                const bool asked[6] = {m.ten, m.components, m.components, m.components, m.all, m.all};
                for (int k = 0; k < 6; ++k) {
                    if (!asked[k]) {
                        EXPECT_EQ(got[k], 0.0f) << k;
                        continue;
                    }
                    const double want =
                        w1 * chartest::quadratic_column(k, 1, x) + w2 * chartest::quadratic_column(k, 2, x);
                    EXPECT_NEAR(got[k], want, 4e-6 * want) << k;
                }
            }
        }
}

TEST(XlzltenWalk, BeyondAndBelowEitherLevelAfterAnInsideQuery) {
    // Outside the table the first point's values below and the line through
    // the last two points beyond, whatever the previous query left.
    const Characteristic c = two_grids();
    const float z = 100.0f;  // level 1 alone
    for (float x : {700.0f, 1300.0f, 800.0f, 200.0f, 1199.0f}) {
        SCOPED_TRACE(x);
        const Lookup r = xlzlten(c, 2, x, z);
        ASSERT_EQ(r.status, 0);
        double want = 0;
        if (x < c.xl(1, 1)) {
            want = c.ten(1, 1);
            EXPECT_EQ(r.outside, -1);
        } else if (x > c.xl(40, 1)) {
            const double a1 = c.xl(39, 1), a2 = c.xl(40, 1);
            want = ((x - a1) * c.ten(40, 1) + (a2 - x) * c.ten(39, 1)) / (a2 - a1);
            EXPECT_EQ(r.outside, -1);
        } else {
            want = chartest::quadratic_column(0, 1, x);
            EXPECT_EQ(r.outside, 0);
        }
        EXPECT_NEAR(r.ten, want, 4e-6 * want);
    }
}

}  // namespace

}  // namespace characteristic_walk_tests
