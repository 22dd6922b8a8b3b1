// ctest-labels: statics-tables
// Lookup in line-characteristic tables against hand values, closed forms and
// the published OC3-Hywind mooring line.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "statics/characteristic_fixture.hpp"

namespace characteristic_lookup_tests {

namespace {

using chartest::Characteristic;
using chartest::Lookup;
using chartest::StoreFixture;
using chartest::xlzlten;
using chartest::xlzlten_inverse;

// One level, distances 100..400 m, tensions 10, 20, 40, 80 kN; components,
// suspended length and anchor tension as fixed fractions so that every
// column is checked against the same hand values.
Characteristic hand_table() {
    // Four points on one level, so each interpolation uses a single three-point parabola or the
    // end chord, and every expected value can be worked by hand.
    Characteristic c(4, 1);
    const float xs[4] = {100, 200, 300, 400};
    const float ts[4] = {10000, 20000, 40000, 80000};
    for (int p = 1; p <= 4; ++p) {
        c.xl(p, 1) = xs[p - 1];
        c.ten(p, 1) = ts[p - 1];
        // Every ordinate is a fixed fraction of ten, and the interpolation weights do not depend
        // on the ordinates, so each result must be the same fraction of the interpolated tension:
        // 0.5, 0.25, 0.75, 0.01 and 0.125.
        c.tx(p, 1) = 0.5f * ts[p - 1];
        c.ty(p, 1) = 0.25f * ts[p - 1];
        c.tz(p, 1) = 0.75f * ts[p - 1];
        c.susp(p, 1) = 0.01f * ts[p - 1];
        c.tena(p, 1) = 0.125f * ts[p - 1];
    }
    // The only level height; queries at z = 50 read this level alone.
    c.zl[0] = 50;
    return c;
}

TEST(Xlzlten, HandValuesOneLevel) {
    const Characteristic c = hand_table();
    struct Case {
        float x;
        float ten;
        int outside;
        const char* why;
    };
    // At 150 the Lagrange weights of 100, 200 and 300 are 0.375, 0.75 and -0.125, so 3750 + 15000
    // - 5000 = 13750. At 250 the same weights on 200, 300 and 400 give 27500. Beyond the table,
    // the last chord rises 400 per metre and adds 20000 to 80000 at 450.
    const Case cases[] = {
        {150, 13750, 0, "parabola through the first three points"},
        {50, 10000, -1, "below: the first point's values"},
        {450, 100000, -1, "beyond: the line through the last two points"},
        {100, 10000, 0, "at the first point: inside"},
        {400, 80000, 0, "at the last point: inside, parabola through the last three"},
        {250, 27500, 0, "parabola through 200, 300, 400"},
    };
    for (const Case& k : cases) {
        // Mode 3 asks for every output. outside is 0 inside the tabulated range, end points
        // included, and -1 below or beyond it.
        const Lookup r = xlzlten(c, 3, k.x, 50);
        SCOPED_TRACE(k.why);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.outside, k.outside);
        // The relative tolerance of 1e-6 allows about one float rounding step on each value.
        EXPECT_NEAR(r.ten, k.ten, 1e-6 * k.ten);
        EXPECT_NEAR(r.tx, 0.5 * k.ten, 1e-6 * k.ten);
        EXPECT_NEAR(r.ty, 0.25 * k.ten, 1e-6 * k.ten);
        EXPECT_NEAR(r.tz, 0.75 * k.ten, 1e-6 * k.ten);
        EXPECT_NEAR(r.susp, 0.01 * k.ten, 1e-6 * k.ten);
        EXPECT_NEAR(r.tena, 0.125 * k.ten, 1e-6 * k.ten);
    }
}

TEST(Xlzlten, FallingParabolaGivesTheChord) {
    // Through (100, 10), (200, 11), (300, 30) the parabola falls at the first
    // point (it would give 8.25 at 150); the chord of the first two gives 10.5.
    Characteristic c(3, 1);
    // Three points is the smallest table XLZLTEN accepts; the shape test shows that two points are
    // refused.
    const float xs[3] = {100, 200, 300}, ys[3] = {10, 11, 30};
    for (int p = 1; p <= 3; ++p) {
        c.xl(p, 1) = xs[p - 1];
        c.ten(p, 1) = ys[p - 1];
    }
    // Mode 0 with z = 0 matches the zero-filled level height, so level 1 alone is read. The
    // parabola value 8.25 is 0.375·10 + 0.75·11 - 0.125·30.
    const Lookup r = xlzlten(c, 0, 150, 0);
    EXPECT_NEAR(r.ten, 10.5f, 1e-5f);
}

TEST(Xlzlten, ModeSelectsTheResults) {
    const Characteristic c = hand_table();
    struct Case {
        int mode;
        bool ten, components, rest;
    };
    // Mode 0 gives the total tension, 1 the three components, 2 both, and 3 those plus the
    // suspended length and the anchor tension.
    const Case cases[] = {{0, true, false, false},
                          {1, false, true, false},
                          {2, true, true, false},
                          {3, true, true, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        const Lookup r = xlzlten(c, k.mode, 150, 50);
        // Lookup fields start at -1, so a 0 here shows that XLZLTEN zeroed each output the mode
        // did not ask for rather than leaving it unwritten.
        EXPECT_EQ(r.ten, k.ten ? 13750.0f : 0.0f);
        EXPECT_EQ(r.tx != 0.0f, k.components);
        EXPECT_EQ(r.ty != 0.0f, k.components);
        EXPECT_EQ(r.tz != 0.0f, k.components);
        EXPECT_EQ(r.susp != 0.0f, k.rest);
        EXPECT_EQ(r.tena != 0.0f, k.rest);
    }
}

class XlzltenReport : public StoreFixture {};

TEST_F(XlzltenReport, BadTableShapesAreRefusedWithZeroResults) {
    const Characteristic c = hand_table();
    struct Case {
        int npocha, nvl;
        const char* message;
    };
    // Accepted shapes are 3 to 40 points and 1 or 2 levels; a negative point count is reported as
    // too few.
    const Case cases[] = {
        {2, 1, "Too few points in line characteristic"},
        {-5, 1, "Too few points in line characteristic"},
        {41, 1, "Too many points in line characteristic"},
        {4, 0, "Wrong number of levels in line characteristic"},
        {4, 3, "Wrong number of levels in line characteristic"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        // Reports accumulate in one file, so only the text added by this lookup is compared.
        const std::string before = reports();
        // npocha and nvl override the table's own shape while the arrays stay those of the
        // four-point table.
        const Lookup r = xlzlten(c, 3, 150, 50, chartest::REPORT_UNIT, k.npocha, k.nvl);
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(r.outside, 77) << "outside stays unwritten";
        EXPECT_EQ(r.ten, 0.0f);
        EXPECT_EQ(r.tx, 0.0f);
        EXPECT_EQ(r.ty, 0.0f);
        EXPECT_EQ(r.tz, 0.0f);
        EXPECT_EQ(r.susp, 0.0f);
        EXPECT_EQ(r.tena, 0.0f);
        EXPECT_EQ(reports().substr(before.size()),
                  std::string("\n *********** ERROR  1 in XLZLTEN ************\n ") + k.message +
                      "\n \n");
    }
    // XLZLTEN reports through TVQERR, which leaves the error flag alone.
    EXPECT_EQ(talvex::ERRFLAG_TEST(), 0);
}

// Two levels ZL 50 and 48 m, level 2 holding twice level 1's values.
Characteristic two_level_table() {
    const Characteristic one = hand_table();
    Characteristic c(4, 2);
    for (int p = 1; p <= 4; ++p) {
        for (int l = 1; l <= 2; ++l) {
            // Level 2 keeps level 1's distances and doubles every ordinate, so a blended result is
            // level 1's value times w1 + 2 w2.
            c.xl(p, l) = one.xl.v[static_cast<std::size_t>(p - 1)];
            const float f = static_cast<float>(l);
            c.ten(p, l) = f * one.ten.v[static_cast<std::size_t>(p - 1)];
            c.tx(p, l) = f * one.tx.v[static_cast<std::size_t>(p - 1)];
            c.ty(p, l) = f * one.ty.v[static_cast<std::size_t>(p - 1)];
            c.tz(p, l) = f * one.tz.v[static_cast<std::size_t>(p - 1)];
            c.susp(p, l) = f * one.susp.v[static_cast<std::size_t>(p - 1)];
            c.tena(p, l) = f * one.tena.v[static_cast<std::size_t>(p - 1)];
        }
    }
    // ZL2 lies below ZL1, so the weights divide by ZL2 - ZL1 = -2, and a height above 50
    // extrapolates past level 1.
    c.zl = {50, 48};
    return c;
}

TEST(Xlzlten, LevelsAreMixedLinearlyInZl) {
    const Characteristic c = two_level_table();
    // Factor on level 1's value: w1 + 2 w2 with w1 = (48 - z)/(48 - 50),
    // w2 = (z - 50)/(48 - 50); within 0.001 m of ZL1 level 1 alone.
    struct Case {
        float z;
        double factor;
    };
    // At 49.998 the weights are w1 = 0.999 and w2 = 0.001, giving 0.999 + 0.002 = 1.001. At 47
    // they are w1 = -0.5 and w2 = 1.5, giving -0.5 + 3 = 2.5.
    const Case cases[] = {
        {49.0f, 1.5},  // 0.5 / 0.5
        {47.0f, 2.5},  // -0.5 / 1.5: extrapolation past level 2
        {51.0f, 0.5},  // 1.5 / -0.5: extrapolation past level 1
        {48.0f, 2.0},  // level 2 alone
        {50.0f, 1.0},
        {50.0005f, 1.0},  // level 1 only, weight exactly 1
        {49.9995f, 1.0},
        {49.998f, 1.001},  // just outside the tolerance: both levels
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.z);
        const Lookup r = xlzlten(c, 3, 150, k.z);
        // Blending two levels can double the rounding, hence the 2e-6 tolerance.
        EXPECT_NEAR(r.ten, 13750.0 * k.factor, 2e-6 * 13750.0 * k.factor);
        EXPECT_NEAR(r.tena, 0.125 * 13750.0 * k.factor, 2e-6 * 13750.0 * k.factor);
    }
    // Inside the 0.001 m band the result must equal level 1's bit for bit, not merely agree within
    // the tolerance.
    EXPECT_EQ(xlzlten(c, 0, 150, 50.0005f).ten, xlzlten(c, 0, 150, 50.0f).ten);
    // 13750 × 2.5 = 34375 is exact in float, so the extrapolated tension is compared exactly.
    EXPECT_EQ(xlzlten(c, 0, 150, 47.0f).ten, 34375.0f);
}

TEST(Xlzlten, OutsideFollowsTheLastLevel) {
    // Level 2's abscissas shifted by 50 m.
    Characteristic c = two_level_table();
    // Level 2 now spans 150..450 m while level 1 stays on 100..400 m.
    for (int p = 1; p <= 4; ++p) c.xl(p, 2) += 50.0f;
    EXPECT_EQ(xlzlten(c, 0, 120, 49).outside, -1);  // level 1 inside, level 2 below
    EXPECT_EQ(xlzlten(c, 0, 420, 49).outside, 0);   // level 1 beyond, level 2 inside
    EXPECT_EQ(xlzlten(c, 0, 420, 50).outside, -1);  // level 1 alone, beyond
}

// 40 points spaced quadratically (dense at the start), one or two levels.
std::vector<float> quadratic_spacing(float lo, float hi, int n) {
    // Point j sits at lo + (hi - lo)(j/(n-1))^2. For 300..1200 m on 40 points the first gap is
    // 900/1521, about 0.59 m, and the last is about 45.6 m.
    std::vector<float> x(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        const double s = static_cast<double>(j) / (n - 1);
        x[static_cast<std::size_t>(j)] = static_cast<float>(lo + (hi - lo) * s * s);
    }
    return x;
}

TEST(Xlzlten, RisingQuadraticIsReproduced) {
    // y = a + b x + c x^2 with b, c > 0: every three-point parabola is the
    // function itself.
    const double a = 2000, b = 30, cq = 0.05;
    const std::vector<float> xs = quadratic_spacing(300, 1200, 40);
    Characteristic c(40, 1);
    for (int p = 1; p <= 40; ++p) {
        c.xl(p, 1) = xs[static_cast<std::size_t>(p - 1)];
        const double x = c.xl(p, 1);
        // The ordinate is computed from the float-rounded abscissa, so each tabulated point lies
        // on the quadratic up to the final float store.
        c.ten(p, 1) = static_cast<float>(a + b * x + cq * x * x);
    }
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(300, 1200);
    for (int i = 0; i < 500; ++i) {
        const float x = u(rng);
        // The expected value uses the float query widened to double, the same x that XLZLTEN
        // receives.
        const double y = a + b * x + cq * static_cast<double>(x) * x;
        EXPECT_NEAR(xlzlten(c, 0, x, 0).ten, y, 4e-6 * y) << "x = " << x;
    }
}

// Declared here and defined with the OC3 helpers below, so this test can build its levels from the
// closed form.
Characteristic oc3_characteristic(const std::vector<double>& xs, double zl);

TEST(Xlzlten, ResultsDoNotDependOnTheHint) {
    // Two levels of catenary data; 200 queries spread over and beyond the
    // table, taken sorted, reversed, shuffled and each after a hint reset.
    std::vector<double> xs;
    // Table distances run from 700 to 860 m while queries reach 690..870 m, so some queries fall
    // below and beyond both levels.
    for (float x : quadratic_spacing(700, 860, 40)) xs.push_back(x);
    Characteristic c = oc3_characteristic(xs, 250);
    Characteristic c2 = oc3_characteristic(xs, 248);
    Characteristic both(40, 2);
    for (int p = 1; p <= 40; ++p) {
        const Characteristic* src[2] = {&c, &c2};
        for (int l = 1; l <= 2; ++l) {
            both.xl(p, l) = src[l - 1]->xl(p, 1);
            both.ten(p, l) = src[l - 1]->ten(p, 1);
            both.tx(p, l) = src[l - 1]->tx(p, 1);
            both.ty(p, l) = src[l - 1]->ty(p, 1);
            both.tz(p, l) = src[l - 1]->tz(p, 1);
            both.susp(p, l) = src[l - 1]->susp(p, 1);
            both.tena(p, l) = src[l - 1]->tena(p, 1);
        }
    }
    // Fairlead heights of 250 and 248 m; queries at 249.3 m blend both levels.
    both.zl = {250, 248};

    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(690, 870);
    std::vector<float> queries(200);
    for (float& q : queries) q = u(rng);
    queries[0] = both.xl(1, 1);  // tabulated points too
    queries[1] = both.xl(40, 1);
    queries[2] = both.xl(17, 2);

    // Raw bit patterns are compared, so a result that differs only in its last bit, or in the sign
    // of a zero, fails.
    auto bits = [](const Lookup& r) {
        return std::vector<std::uint32_t>{
            std::bit_cast<std::uint32_t>(r.ten), std::bit_cast<std::uint32_t>(r.tx),
            std::bit_cast<std::uint32_t>(r.ty), std::bit_cast<std::uint32_t>(r.tz),
            std::bit_cast<std::uint32_t>(r.susp), std::bit_cast<std::uint32_t>(r.tena),
            static_cast<std::uint32_t>(r.outside)};
    };
    // Each output is sorted by query so that runs taken in different orders compare pair by pair.
    // With reset_each the hint is cleared before every lookup, giving a reference that no earlier
    // query can influence.
    auto run = [&](const std::vector<float>& order, bool reset_each) {
        std::vector<std::pair<float, std::vector<std::uint32_t>>> out;
        for (float q : order) {
            if (reset_each) talvex::reset_xlzlten_hint();
            out.emplace_back(q, bits(xlzlten(both, 3, q, 249.3f)));
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    std::vector<float> sorted = queries;
    std::sort(sorted.begin(), sorted.end());
    std::vector<float> reversed(sorted.rbegin(), sorted.rend());
    std::vector<float> shuffled = queries;
    std::shuffle(shuffled.begin(), shuffled.end(), rng);

    const auto reference = run(queries, true);
    EXPECT_EQ(run(sorted, false), reference);
    EXPECT_EQ(run(reversed, false), reference);
    EXPECT_EQ(run(shuffled, false), reference);
    // A hint left by a table of another shape.
    talvex::xlzlten_hint().k = 39;
    EXPECT_EQ(run(shuffled, false), reference);
}

TEST(Xlzlten, DistanceTensionDistanceRoundTrip) {
    // The OC3 line tabulated as the characteristic builders space their
    // points: quadratically in tension, dense at the slack end (here in the
    // horizontal tension, 100 kN to 2000 kN).
    const chartest::ElasticCatenary line = chartest::oc3_line();
    Characteristic c(40, 1);
    // Each point starts from a horizontal tension and X comes out of the catenary; spacing in s
    // squared crowds the points at low tension.
    for (int p = 1; p <= 40; ++p) {
        const double s = (p - 1) / 39.0;
        double X = 0;
        // H runs from 1e5 N at p = 1 to 2e6 N at p = 40; at p = 2 it is 1e5 + 1.9e6/1521, about
        // 101.2 kN.
        const chartest::CatenaryState st = line.at_horizontal(1.0e5 + 1.9e6 * s * s, X);
        c.xl(p, 1) = static_cast<float>(X);
        // ty, susp and tena keep the constructor's zeros, since mode 0 reads ten alone.
        c.ten(p, 1) = static_cast<float>(st.T());
        c.tx(p, 1) = static_cast<float>(st.H);
        c.tz(p, 1) = static_cast<float>(st.V);
    }
    c.zl[0] = 250;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(c.xl(1, 1), c.xl(40, 1));
    for (int i = 0; i < 200; ++i) {
        const float x = u(rng);
        const Lookup f = xlzlten(c, 0, x, 250);
        // The forward tension is fed back as the abscissa of the inverse lookup, whose first
        // ordinate is the distance.
        const Lookup b = xlzlten_inverse(c, 0, f.ten, 250);
        EXPECT_EQ(f.outside, 0);
        EXPECT_EQ(b.outside, 0);
        // A relative tolerance of 1e-4, about 8 cm at 800 m, absorbs two float interpolations.
        EXPECT_NEAR(b.ten, x, 1e-4 * x) << "x = " << x;
    }
    // At the first tabulated tension the first tabulated distance.
    EXPECT_EQ(xlzlten_inverse(c, 0, c.ten(1, 1), 250).ten, c.xl(1, 1));
}

// ---- the OC3-Hywind line ----------------------------------------------------------

// One level of the closed-form catenary at the distances xs (N, m).
Characteristic oc3_characteristic(const std::vector<double>& xs, double zl) {
    chartest::ElasticCatenary line = chartest::oc3_line();
    // Each level gets its own fairlead height, so levels at 250 and 248 m are separate catenaries.
    line.h = zl;
    const int n = static_cast<int>(xs.size());
    Characteristic c(n, 1);
    for (int p = 1; p <= n; ++p) {
        // Newton's method starts from the default 5e5 N components for every distance.
        const chartest::CatenaryState s = line.at(xs[static_cast<std::size_t>(p - 1)]);
        c.xl(p, 1) = static_cast<float>(xs[static_cast<std::size_t>(p - 1)]);
        c.ten(p, 1) = static_cast<float>(s.T());
        c.tx(p, 1) = static_cast<float>(s.H);
        // The line lies in one vertical plane, so the transverse component is zero.
        c.ty(p, 1) = 0.0f;
        c.tz(p, 1) = static_cast<float>(s.V);
        c.susp(p, 1) = static_cast<float>(s.suspended);
        c.tena(p, 1) = static_cast<float>(s.anchor);
    }
    c.zl[0] = static_cast<float>(zl);
    return c;
}

// X (m), T, H, V, anchor (kN): the OC3 line force-displacement rows.
struct Oc3Row {
    double x, t, h, v, anchor;
};
// The anchor tension equals H in every row: w Lu = 698.094 × 902.2 ≈ 629.8 kN exceeds each V, so
// part of the line rests on the seabed and the closed form sets the anchor tension to H.
const Oc3Row OC3_ROWS[] = {
    {840.00, 721.098, 546.862, 470.026, 546.862},
    {845.00, 821.476, 647.285, 505.811, 647.285},
    {848.00, 893.563, 719.405, 530.011, 719.405},
    {848.50, 906.589, 732.437, 534.266, 732.437},
    {849.00, 919.927, 745.781, 538.587, 745.781},
    {849.50, 933.585, 759.445, 542.977, 759.445},
    {850.00, 947.574, 773.441, 547.436, 773.441},
    {855.00, 1107.927, 933.866, 596.151, 933.866},
};

TEST(Oc3Line, ClosedFormMatchesThePublishedRows) {
    const chartest::ElasticCatenary line = chartest::oc3_line();
    for (const Oc3Row& r : OC3_ROWS) {
        SCOPED_TRACE(r.x);
        const chartest::CatenaryState s = line.at(r.x);
        // 0.0006 kN is 0.6 N, a little over half a unit in the third decimal of the rows.
        EXPECT_NEAR(s.T() / 1000, r.t, 0.0006);
        EXPECT_NEAR(s.H / 1000, r.h, 0.0006);
        EXPECT_NEAR(s.V / 1000, r.v, 0.0006);
        EXPECT_NEAR(s.anchor / 1000, r.anchor, 0.0006);
    }
}

class Oc3Store : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        std::vector<double> xs;
        for (const Oc3Row& r : OC3_ROWS) xs.push_back(r.x);
        const Characteristic c = oc3_characteristic(xs, 250);
        // Eight points, one per published row, stored under characteristic 4.
        define_line(LINE, 4, 8, 1);
        // set_characteristic takes tena before susp, unlike the storage order that XLZLTEN uses.
        talvex::set_characteristic(LINE, talvex::CharLevelsIn(c.zl.data(), 1), c.xl.in(),
                                   c.ten.in(), c.tx.in(), c.ty.in(), c.tz.in(), c.tena.in(),
                                   c.susp.in());
        ASSERT_EQ(talvex::ERRFLAG_TEST(), 0);
    }
    static constexpr int LINE = 12;
};

TEST_F(Oc3Store, LookupByDistanceAndByTension) {
    float ten = 0, tcomp[3] = {0, 0, 0};
    // 848.67 m falls between the rows at 848.5 and 849.0 m, so the result is interpolated from
    // tabulated neighbours.
    EXPECT_EQ(talvex::GET_LINESTATIC_FROM_DISTANCE(LINE, 848.67f, 250.0f, &ten, tcomp), 0);
    EXPECT_NEAR(ten / 1000, 911.09, 0.05);
    EXPECT_NEAR(tcomp[0] / 1000, 736.94, 0.05);
    EXPECT_NEAR(tcomp[1] / 1000, 0.0, 1e-9);
    EXPECT_NEAR(tcomp[2] / 1000, 535.73, 0.05);

    // The closed form at the same distance.
    const chartest::CatenaryState s = chartest::oc3_line().at(848.67);
    // 20 N allows for the float table interpolation against the double-precision catenary.
    EXPECT_NEAR(ten, s.T(), 20.0);
    EXPECT_NEAR(tcomp[0], s.H, 20.0);
    EXPECT_NEAR(tcomp[2], s.V, 20.0);

    float x = 0;
    // 911088 N is the tension found above; the inverse lookup must return the distance within 1
    // cm.
    EXPECT_EQ(talvex::GET_LINESTATICS_FROM_TENSION(LINE, 911088.0f, 250.0f, &x), 0);
    EXPECT_NEAR(x, 848.67, 0.01);
    EXPECT_EQ(talvex::ERRFLAG_TEST(), 0);
}

// ---- the GET procedures on the model store ----------------------------------------

class GetProcedures : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        const Characteristic c = hand_table();
        // Four points and one level on characteristic 9; a later test shrinks npocha(9) to make it
        // invalid.
        define_line(LINE, 9, 4, 1);
        talvex::set_characteristic(LINE, talvex::CharLevelsIn(c.zl.data(), 1), c.xl.in(),
                                   c.ten.in(), c.tx.in(), c.ty.in(), c.tz.in(), c.tena.in(),
                                   c.susp.in());
        ASSERT_EQ(talvex::ERRFLAG_TEST(), 0);
    }
    static constexpr int LINE = 3;
};

TEST_F(GetProcedures, OutputsPresentChooseTheMode) {
    // Only ten: the total tension, nothing else written.
    float ten = -1, tcomp[3] = {-1, -1, -1}, tena = -1, susp = -1;
    // With only ten given the lookup runs in mode 0, and the other outputs keep their -1.
    EXPECT_EQ(talvex::GET_LINESTATIC_FROM_DISTANCE(LINE, 150, 50, &ten), 0);
    EXPECT_FLOAT_EQ(ten, 13750);
    EXPECT_EQ(tcomp[0], -1);
    EXPECT_EQ(tena, -1);
    EXPECT_EQ(susp, -1);

    // tena alone: mode 3 (a component-only mode would leave it 0).
    EXPECT_EQ(talvex::GET_LINESTATIC_FROM_DISTANCE(LINE, 150, 50, nullptr, nullptr, &tena), 0);
    EXPECT_FLOAT_EQ(tena, 0.125f * 13750);
    EXPECT_EQ(talvex::GET_LINESTATIC_FROM_DISTANCE(LINE, 150, 50, nullptr, nullptr, nullptr, &susp),
              0);
    EXPECT_FLOAT_EQ(susp, 0.01f * 13750);

    // Components alone, and both.
    EXPECT_EQ(talvex::GET_LINESTATIC_FROM_DISTANCE(LINE, 150, 50, nullptr, tcomp), 0);
    EXPECT_FLOAT_EQ(tcomp[0], 0.5f * 13750);
    EXPECT_FLOAT_EQ(tcomp[1], 0.25f * 13750);
    EXPECT_FLOAT_EQ(tcomp[2], 0.75f * 13750);
    ten = -1;
    // 450 m lies beyond the table, so the last chord gives 100000, and the z component is 0.75 of
    // that.
    EXPECT_EQ(talvex::GET_LINESTATIC_FROM_DISTANCE(LINE, 450, 50, &ten, tcomp), 0);
    EXPECT_FLOAT_EQ(ten, 100000);
    EXPECT_FLOAT_EQ(tcomp[2], 75000);

    // The inverse: distance at a tension; at the first tension the first
    // distance.
    float x = -1;
    EXPECT_EQ(talvex::GET_LINESTATICS_FROM_TENSION(LINE, 10000, 50, &x), 0);
    EXPECT_EQ(x, 100.0f);
    float t_comp[3] = {-1, -1, -1};
    x = -1;
    EXPECT_EQ(talvex::GET_LINESTATICS_FROM_TENSION(LINE, 28750, 50, &x, t_comp, &tena), 0);
    // Parabola through (20, 200), (40, 300), (80, 400) (kN, m) at 28.75 kN;
    // the components lie on a straight line through the same points.
    EXPECT_NEAR(x, 247.8516f, 0.01f);
    EXPECT_NEAR(t_comp[0], 14375.0f, 0.02f);
    EXPECT_NEAR(tena, 0.125f * 28750, 0.01f);
    EXPECT_EQ(talvex::ERRFLAG_TEST(), 0);
    // A successful lookup writes no report.
    EXPECT_EQ(reports(), "");
}

TEST_F(GetProcedures, TwoPointCharacteristicFailsWithAReport) {
    // Shrinks the stored characteristic after set_characteristic, so the lookup itself has to
    // refuse it.
    talvex::mooring_system().npocha(9) = 2;
    struct Case {
        bool inverse;
        const char* name;  // as the report header carries it, 40 characters
    };
    const Case cases[] = {{false, "GET_LINESTATIC_FROM_DISTANCE(LINE_CHARAC"},
                          {true, "GET_LINESTATICS_FROM_TENSION (LINE_CHARA"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        talvex::ERRFLAG_CLEAR();
        const std::string before = reports();
        float first = -1, tcomp[3] = {-1, -1, -1}, tena = -1, susp = -1;
        const int status =
            k.inverse ? talvex::GET_LINESTATICS_FROM_TENSION(LINE, 20000, 50, &first, tcomp, &tena, &susp)
                      : talvex::GET_LINESTATIC_FROM_DISTANCE(LINE, 150, 50, &first, tcomp, &tena, &susp);
        EXPECT_EQ(status, -1);
        // Unlike a direct XLZLTEN call, the GET procedures set the error flag and add their own
        // header below XLZLTEN's report.
        EXPECT_EQ(talvex::ERRFLAG_TEST(), -1);
        // No output is written on failure, so each one keeps its -1.
        EXPECT_EQ(first, -1);
        EXPECT_EQ(tcomp[0], -1);
        EXPECT_EQ(tcomp[2], -1);
        EXPECT_EQ(tena, -1);
        EXPECT_EQ(susp, -1);
        EXPECT_EQ(reports().substr(before.size()),
                  "\n *********** ERROR  1 in XLZLTEN ************\n"
                  " Too few points in line characteristic\n \n"
                  "\n ********** ERROR in " +
                      std::string(k.name) + " *************\n Returned from lower level\n \n");
    }
}

TEST_F(GetProcedures, LineNumbersOutsideTheStoreAreRefused) {
    for (int line : {0, 101, -3}) {
        SCOPED_TRACE(line);
        talvex::ERRFLAG_CLEAR();
        const std::string before = reports();
        float ten = -1;
        EXPECT_EQ(talvex::GET_LINESTATIC_FROM_DISTANCE(line, 150, 50, &ten), -1);
        EXPECT_EQ(ten, -1);
        EXPECT_EQ(talvex::ERRFLAG_TEST(), -1);
        char expected[40];
        // %4d pads the number to four columns: 0 gets three leading spaces and -3 gets two.
        std::snprintf(expected, sizeof expected, "Line number%4d is outside 1 to 100", line);
        EXPECT_NE(reports().find(expected, before.size()), std::string::npos) << reports();
    }
    // A line without a characteristic.
    talvex::ERRFLAG_CLEAR();
    float x = -1;
    EXPECT_EQ(talvex::GET_LINESTATICS_FROM_TENSION(40, 150, 50, &x), -1);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(talvex::ERRFLAG_TEST(), -1);
    EXPECT_NE(reports().find("Characteristic   0 of line  40 is outside 1 to 100"), std::string::npos);
}

}  // namespace

}  // namespace characteristic_lookup_tests
