// ctest-labels: statics-tables
// Initial state of a line from its characteristic, against hand geometry.
#include "statics/line_state_init.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "statics/characteristic_fixture.hpp"

namespace line_state_init_tests {

namespace {

using chartest::Characteristic;
using chartest::REPORT_UNIT;
using chartest::StoreFixture;

// Every output starts at a value LININI would not produce: the -1 sentinels on the force fields
// and status 77, so a test can see whether the routine wrote each one. The anchor z of 110 over
// the fairlead z of 10 gives ZL 100 m, the ZL of level 1 below.
struct LineState {
    float alfa = 0, tens = 0, tx0 = -1, ty0 = -1, tz0 = -1, xhor = 0, susp0 = -1, tena0 = -1;
    float fairlead[3] = {50, 0, 10};
    float anchor[3] = {0, 0, 110};
    float xwinch = 0;
    float pos[6] = {0, 0, 0, 0, 0, 0};
    int status = 77;
};

// Passes each field by reference in the argument order LININI takes. Inilin picks how the line is
// placed: 1 from the pretension, 2 from the horizontal distance, 3 from the anchor position.
// Messages go to REPORT_UNIT, which reports() reads back.
void run(int line, int inilin, LineState& s) {
    talvex::LININI(line, inilin, s.alfa, s.tens, s.tx0, s.ty0, s.tz0, s.xhor, s.susp0, s.tena0,
                   s.fairlead, s.anchor, s.xwinch, s.pos, REPORT_UNIT, s.status);
}

class Linini : public StoreFixture {
protected:
    // Line 1: linear characteristic, tension 1000 N per metre of distance
    // over 700..900 m, at ZL 100 m (and, with two levels, level 2 at ZL 98 m
    // carrying twice the values).  Components 0.8 T, 0, 0.6 T, suspended
    // length x / 2, anchor tension T / 2.
    void linear_line(int line, int c, int levels) {
        define_line(line, c, 5, levels);
        Characteristic ch(5, levels);
        for (int l = 1; l <= levels; ++l) {
            for (int p = 1; p <= 5; ++p) {
                // For p = 1..5 this gives x = 700, 750, 800, 850, 900 m, so every column is linear
                // in x and the lookups in the tests can be checked by hand.
                const float x = 650.0f + 50.0f * p;
                const float f = static_cast<float>(l);
                ch.xl(p, l) = x;
                ch.ten(p, l) = f * 1000.0f * x;
                ch.tx(p, l) = f * 800.0f * x;
                ch.ty(p, l) = 0.0f;
                ch.tz(p, l) = f * 600.0f * x;
                ch.susp(p, l) = f * 0.5f * x;
                ch.tena(p, l) = f * 500.0f * x;
            }
            // For l = 1 this gives 100 m and for l = 2 it gives 98 m. In the roll test the lookup
            // interpolates between these two ZL values, or extrapolates past them.
            ch.zl[static_cast<std::size_t>(l - 1)] = 102.0f - 2.0f * l;
        }
        talvex::set_characteristic(line, talvex::CharLevelsIn(ch.zl.data(), levels), ch.xl.in(),
                                   ch.ten.in(), ch.tx.in(), ch.ty.in(), ch.tz.in(), ch.tena.in(),
                                   ch.susp.in());
        ASSERT_EQ(talvex::ERRFLAG_TEST(), 0);
    }
    // Line 1 again: distances 300, 600, 900, 1200 m, tension x^2 / 2.
    void convex_line() {
        define_line(1, 2, 4, 1);
        Characteristic ch(4, 1);
        for (int p = 1; p <= 4; ++p) {
            const float x = 300.0f * p;
            ch.xl(p, 1) = x;
            ch.ten(p, 1) = 0.5f * x * x;
        }
        ch.zl[0] = 100;
        talvex::set_characteristic(1, talvex::CharLevelsIn(ch.zl.data(), 1), ch.xl.in(),
                                   ch.ten.in());
        ASSERT_EQ(talvex::ERRFLAG_TEST(), 0);
    }
};

// With distance 800 m and a 20 m winch run-out, the table is read at 780 m. That gives T = 780000
// N, components 0.8 T and 0.6 T, susp 390 m and anchor tension T / 2. The anchor lands at fairlead
// x 50 + 800 = 850.
TEST_F(Linini, DistanceGivenIsLookedUpLessTheWinchRunOut) {
    linear_line(1, 3, 1);
    LineState s;
    s.xhor = 800;
    s.xwinch = 20;
    run(1, 2, s);
    EXPECT_EQ(s.status, 0);
    EXPECT_NEAR(s.tens, 780000, 0.1);
    EXPECT_NEAR(s.tx0, 624000, 0.1);
    EXPECT_NEAR(s.ty0, 0, 1e-6);
    EXPECT_NEAR(s.tz0, 468000, 0.1);
    EXPECT_NEAR(s.susp0, 390, 1e-4);
    EXPECT_NEAR(s.tena0, 390000, 0.1);
    EXPECT_FLOAT_EQ(s.xhor, 800);
    EXPECT_FLOAT_EQ(s.anchor[0], 850);
    EXPECT_FLOAT_EQ(s.anchor[1], 0);
    EXPECT_FLOAT_EQ(s.anchor[2], 110);
    EXPECT_EQ(reports(), "");
}

// Placing the line by pretension reverses the previous test. 780000 N reads back as 780 m, and
// adding the 20 m winch gives xhor 800. The anchor then follows from pos[0], pos[1] and the
// heading pos[5].
TEST_F(Linini, PretensionGivenPlacesTheAnchor) {
    linear_line(1, 3, 1);
    struct Case {
        float heading, alfa, x1, x2;
    };
    const Case cases[] = {{0.0f, 0.0f, 0.0f, 0.0f}, {0.3f, 0.2f, 5.0f, -3.0f}, {3.0f, 0.5f, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.heading);
        LineState s;
        s.tens = 780000;
        s.xwinch = 20;
        s.alfa = k.alfa;
        s.pos[0] = k.x1;
        s.pos[1] = k.x2;
        s.pos[5] = k.heading;
        run(1, 1, s);
        EXPECT_EQ(s.status, 0);
        EXPECT_NEAR(s.xhor, 800, 1e-3);
        EXPECT_NEAR(s.tx0, 624000, 0.1);
        // Fairlead (50, 0) turned by the heading, then xhor along
        // heading + alfa.
        const double h = k.heading, th = k.heading + k.alfa;
        EXPECT_NEAR(s.anchor[0], k.x1 + 50 * std::cos(h) + 800 * std::cos(th), 2e-3);
        EXPECT_NEAR(s.anchor[1], k.x2 + 50 * std::sin(h) + 800 * std::sin(th), 2e-3);
        EXPECT_NEAR(s.anchor[2], 110, 1e-4);
    }
    EXPECT_EQ(reports(), "");
}

TEST_F(Linini, RolledFairleadChangesZlAndTheAnchorOffset) {
    // Two levels; the lookup mixes them by the ZL of the rolled fairlead.
    linear_line(1, 3, 2);
    LineState s;
    s.xhor = 800;
    s.xwinch = 20;
    // pos[3] rolls the vessel by 0.1 rad. The fairlead (50, 0, 10) then rises to z = 10 cos 0.1
    // and moves to y = -10 sin 0.1, about -0.998. That y shows up as the anchor's y offset.
    s.pos[3] = 0.1f;
    s.anchor[2] = 105;
    run(1, 2, s);
    EXPECT_EQ(s.status, 0);
    const double zl = 105 - 10 * std::cos(0.1);
    // zl is about 95.05, so w2 is about 2.475, beyond level 2. The expected tension 780000 (1 +
    // w2), about 2.71 MN, shows the levels are extrapolated linearly rather than clamped.
    const double w2 = (zl - 100) / (98 - 100);  // weight of level 2
    EXPECT_NEAR(s.tens, 780000 * (1 + w2), 1.0);
    EXPECT_NEAR(s.anchor[0], 850, 1e-3);
    EXPECT_NEAR(s.anchor[1], -10 * std::sin(0.1), 1e-5);
    EXPECT_NEAR(s.anchor[1], -0.998, 5e-4);
    EXPECT_NEAR(s.anchor[2], 105, 1e-4);
}

TEST_F(Linini, AnchorGivenGivesDistanceAngleAndPretension) {
    linear_line(1, 3, 1);
    for (const float fx : {0.0f, 50.0f}) {
        SCOPED_TRACE(fx);
        LineState s;
        s.fairlead[0] = fx;
        s.xwinch = 20;
        s.pos[5] = 0.5f;
        // Due east of the fairlead, 800 m away, ZL 100 m.
        s.anchor[0] = fx * std::cos(0.5f);
        s.anchor[1] = fx * std::sin(0.5f) + 800;
        s.anchor[2] = 110;
        run(1, 3, s);
        EXPECT_EQ(s.status, 0);
        EXPECT_NEAR(s.xhor, 800, 1e-3);
        EXPECT_NEAR(s.alfa, std::numbers::pi / 2 - 0.5, 1e-5);
        EXPECT_NEAR(s.tens, 780000, 2.0);
        EXPECT_NEAR(s.tena0, 390000, 1.0);
    }
    EXPECT_EQ(reports(), "");
}

// The convex table holds 45000, 180000, 405000 and 720000 N at 300 to 1200 m. Its last slope is
// (720000 - 405000) / 300 = 1050 N/m.
TEST_F(Linini, OutOfRangeLookupsWarnAndExtrapolate) {
    convex_line();
    // Distance beyond the table: the straight line through the last two
    // points, 405 kN + 334.7 m x 1.05 kN/m.
    LineState s;
    // There is no winch run-out here, so 405000 + 334.7 * 1050 = 756435 N. The warning prints the
    // distance as 1234.
    s.xhor = 1234.7f;
    run(1, 2, s);
    EXPECT_EQ(s.status, 0);
    EXPECT_NEAR(s.tens, 756435, 1.0);
    EXPECT_EQ(reports(),
              "\n ********** WARNING  2 from LININI ************\n"
              " Line  1: Horizontal distance (  1234 m ) to anchor outside tabulated range\n"
              " [   300,  1200]\n \n");

    // Pretension above the largest tension: distance from the last two
    // points, 900 m + 495 kN / 1.05 kN/m.
    const std::string before = reports();
    LineState p;
    p.tens = 900000;
    p.xwinch = 10;
    run(1, 1, p);
    EXPECT_EQ(p.status, 0);
    // The pretension is 900000 N, above the last point of 720000 N. That gives 900 + 495000 /
    // 1050, about 1371.4 m, and then the 10 m of winch is added.
    EXPECT_NEAR(p.xhor, 900 + 495000.0 * 300 / 315000 + 10, 1e-2);
    EXPECT_EQ(reports().substr(before.size()),
              "\n ********** WARNING  1 from LININI ************\n"
              " Pretension of line  1 outside allowable range\n \n");

    // Below the table: the first point's values, and the warning.
    LineState b;
    b.xhor = 250;
    const std::string before2 = reports();
    run(1, 2, b);
    EXPECT_EQ(b.status, 0);
    // Below the first point the tension is not extrapolated. 250 m reads back the first point's
    // 45000 N.
    EXPECT_FLOAT_EQ(b.tens, 45000);
    EXPECT_NE(reports().find("Horizontal distance (   250 m )", before2.size()), std::string::npos);
}

TEST_F(Linini, FailuresLeaveANegativeStatusAndTheLineAsItWas) {
    linear_line(1, 3, 1);
    linear_line(4, 5, 1);
    talvex::mooring_system().npocha(5) = 2;
    struct Case {
        int line, inilin;
        const char* report;
    };
    const Case cases[] = {
        {1, 4, " *********** ERROR  5 in LININI ************\n  Wrong value of INILIN:            4\n"},
        {1, 0, " *********** ERROR  5 in LININI ************\n  Wrong value of INILIN:            0\n"},
        {4, 2, " *********** ERROR  1 in XLZLTEN ************\n Too few points in line characteristic\n"},
        {4, 1, " *********** ERROR  1 in XLZLTEN ************\n Too few points in line characteristic\n"},
        {4, 3, " *********** ERROR  1 in XLZLTEN ************\n Too few points in line characteristic\n"},
        {0, 2, " *********** ERROR in LININI ************\n Line number   0 is outside 1 to 100\n"},
        {7, 2, " *********** ERROR in LININI ************\n Characteristic   0 of line   7 is outside 1 to 100\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.line) + "/" + std::to_string(k.inilin));
        const std::string before = reports();
        LineState s;
        s.alfa = 0.25f;
        s.tens = 780000;
        s.xhor = 800;
        s.anchor[0] = 1;
        s.anchor[1] = 2;
        s.anchor[2] = 110;
        run(k.line, k.inilin, s);
        // For each failing case, the caller's inputs must come back unchanged and tx0 and tena0
        // must still hold their -1 sentinels, so nothing is written before the check fails.
        EXPECT_LT(s.status, 0);
        EXPECT_EQ(reports().substr(before.size()), "\n" + std::string(k.report) + " \n");
        EXPECT_EQ(s.alfa, 0.25f);
        EXPECT_EQ(s.tens, 780000);
        EXPECT_EQ(s.xhor, 800);
        EXPECT_EQ(s.tx0, -1);
        EXPECT_EQ(s.tena0, -1);
        EXPECT_EQ(s.anchor[0], 1);
        EXPECT_EQ(s.anchor[1], 2);
        EXPECT_EQ(s.anchor[2], 110);
    }
}

// A characteristic whose look-up gives no number leaves the caller's line
// state as it was and fails with a message naming line and characteristic,
// for each way of placing the line.
TEST_F(Linini, LookupWithoutANumberLeavesTheLineStateAlone) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    define_line(1, 3, 5, 1);
    Characteristic ch(5, 1);
    for (int p = 1; p <= 5; ++p) {
        const float x = 650.0f + 50.0f * p;
        ch.xl(p, 1) = x;
        ch.ten(p, 1) = 1000.0f * x;
        // Only the third point, x = 800 m, carries NaN. All three placements reach exactly that
        // point: a tension of 800000 N, a distance of 800 m with no winch, and an anchor at 850,
        // which is 800 m from the fairlead at 50.
        ch.tx(p, 1) = p == 3 ? nan : 800.0f * x;
        ch.tz(p, 1) = 600.0f * x;
        ch.susp(p, 1) = 0.5f * x;
        ch.tena(p, 1) = 500.0f * x;
    }
    ch.zl[0] = 100.0f;
    talvex::set_characteristic(1, talvex::CharLevelsIn(ch.zl.data(), 1), ch.xl.in(), ch.ten.in(), ch.tx.in(),
                               ch.ty.in(), ch.tz.in(), ch.tena.in(), ch.susp.in());
    for (int inilin : {1, 2, 3}) {
        SCOPED_TRACE(inilin);
        const std::string before = reports();
        LineState s;
        s.alfa = 0.25f;
        s.tens = 800000;
        s.xhor = 800;
        s.anchor[0] = 850;
        s.anchor[1] = 0;
        s.anchor[2] = 110;
        run(1, inilin, s);
        EXPECT_EQ(s.status, -1);
        EXPECT_EQ(reports().substr(before.size()),
                  "\n *********** ERROR  6 in LININI ************\n"
                  " Line  1: characteristic   3 gives no line state (not a number)\n \n");
        EXPECT_EQ(s.alfa, 0.25f);
        EXPECT_EQ(s.tens, 800000);
        EXPECT_EQ(s.xhor, 800);
        EXPECT_EQ(s.tx0, -1);
        EXPECT_EQ(s.anchor[0], 850);
        EXPECT_EQ(s.anchor[2], 110);
    }
}

}  // namespace

}  // namespace line_state_init_tests
