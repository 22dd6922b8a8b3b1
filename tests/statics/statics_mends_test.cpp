// ctest-labels: statics_loads_mends
// Line statics outside a valid configuration: impossible lines are refused
// with a message that names the cause, and lines read past their
// characteristic or above their breaking strength are noted and reported.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shared_blocks.hpp"
#include "statics/catline_fixture.hpp"
#include "statics/catline_truth.hpp"
#include "statics/characteristic_tables.hpp"
#include "support/captured.hpp"

namespace statics_mends_tests {

using namespace talvex;
using namespace catline_test;
using e2e::CapturedUnit;

namespace {

struct Table {
    std::vector<float> xl, ten, tx, ty, tz, susp, tena, extra;
    int status = 99;
    explicit Table(int n = 40) : xl(n), ten(n), tx(n), ty(n), tz(n), susp(n), tena(n), extra(n) {}
};

Table licha1(int unit) {
    Table t;
    int units[11] = {5, unit, 10, 20, 0, 14, 15, 16, 17, 72, unit};
    static const float none[1] = {0};
    const LineCurrent current{.NCUR = 0, .ZLEV = none, .U = none, .V = none};
    LICHA1(1, 0.0f, current, 0.0f, t.xl.data(), t.ten.data(), t.tx.data(), t.ty.data(), t.tz.data(),
           t.susp.data(), t.tena.data(), t.extra.data(), 0, units, t.status);
    return t;
}

// The chain-wire-chain line of the semi-submersible example: 1000 m of chain
// at the anchor, 1300 m of wire, 150 m of chain at the fairlead; anchor 300 m
// deep, fairlead 15 m deep, friction 1, tensions up to 5000 kN.
void semisub_line(float anbot_deg) {
    const float area = 0.7853982f * 0.084f * 0.084f;
    build_line({{1000, 1198, 0.5437e11f * 2.0f * area, 0.084f, 40, 0},
                {1300, 270, 0.1120e12f * area, 0.084f, 40, 0},
                {150, 1198, 0.5437e11f * 2.0f * area, 0.084f, 10, 0}},
               300.0f, 15.0f, 1, anbot_deg * 3.14159265f / 180.0f, 1.0f, 30, 5.0e6f);
}

// The OC3 line: one uniform segment, 250 m from fairlead to anchor.
void oc3_line(float anchor_depth, float fairlead_depth) {
    build_line({{902.2f, 698.094f, 384.243e6f, 0.09f, 20, 0, 0.916084f}}, anchor_depth, fairlead_depth, 1,
               0.0f, 0.0f, 10, 2.0e6f);
}

}  // namespace

// Valid slopes give a rising table whose points obey the line's statics; a
// slope the line cannot lie on is refused with its reason.
TEST(StaticsMendsSlope, TableOfSlopesOnTheSemisubLine) {
    struct Case {
        float anbot_deg;
        bool valid;
    };
    const Case cases[] = {{0, true}, {5, true}, {6, true}, {7, false}, {10, false}};
    for (const Case& c : cases) {
        semisub_line(c.anbot_deg);
        CapturedUnit out;
        const Table t = licha1(out.unit());
        const std::string text = out.text();
        if (!c.valid) {
            EXPECT_LT(t.status, 0) << c.anbot_deg;
            EXPECT_NE(text.find("Line  1: no configuration reaches the anchor for this bottom slope"),
                      std::string::npos)
                << c.anbot_deg << "\n"
                << text;
            continue;
        }
        ASSERT_EQ(t.status, 0) << c.anbot_deg << "\n"
                               << text;
        const float slope = c.anbot_deg * 3.14159265f / 180.0f;
        for (int j = 0; j < 30; ++j) {
            EXPECT_NEAR(t.ten[j], std::hypot(t.tx[j], t.tz[j]), 1e-4f * t.ten[j]) << c.anbot_deg << " " << j;
            // The anchor pulls no harder than the fairlead, less the bottom
            // friction and the weight of the line up the slope.
            EXPECT_LE(t.tena[j], t.ten[j] * 1.0001f) << c.anbot_deg << " " << j;
            EXPECT_GT(t.susp[j], 0.0f) << c.anbot_deg << " " << j;
            if (j > 0) {
                EXPECT_GT(t.xl[j], t.xl[j - 1]) << c.anbot_deg << " " << j;
            }
        }
        if (c.anbot_deg == 0.0f) {
            // Flat bottom: the vertical tension carries the weight of the
            // hanging part.  Its unstretched length, taken from the top: 150 m
            // of chain, then wire, then chain.
            for (int j : {0, 15, 29}) {
                const double V = t.tz[j];
                double rest = V - 150.0 * 1198.0;
                const double wire = std::min(std::max(rest / 270.0, 0.0), 1300.0);
                rest -= wire * 270.0;
                const double hanging = 150.0 + wire + std::max(rest / 1198.0, 0.0);
                // The stretched suspended length lies within 1 % above it.
                EXPECT_GE(t.susp[j], hanging * 0.999) << j;
                EXPECT_LE(t.susp[j], hanging * 1.01) << j;
            }
        }
        (void)slope;
    }
}

// On a flat bottom the OC3 line agrees with the closed-form catenary point
// by point (the slope cases above use the same solver).
TEST(StaticsMendsSlope, FlatOc3TableAgainstTheClosedForm) {
    oc3_line(320.0f, 70.0f);
    const Table t = licha1(-1);
    ASSERT_EQ(t.status, 0);
    const catline_truth::Line l{902.2, 698.094, 384.243e6, 0.0, true};
    for (int j = 0; j < 10; ++j) {
        const auto s = catline_truth::solve(l, t.xl[j], 250.0);
        EXPECT_NEAR(t.ten[j], s.T, 1e-3 * s.T + std::fabs(catline_truth::slope(l, t.xl[j], 250.0)) * 0.05) << j;
    }
}

// The anchor at or above the fairlead is named as the cause at once, and a
// long message line is broken between words, never inside one.
TEST(StaticsMendsAnchor, AnchorAboveFairleadIsNamed) {
    oc3_line(60.0f, 70.0f);
    CapturedUnit out;
    const Table t = licha1(out.unit());
    EXPECT_EQ(t.status, -1);
    const std::string text = out.text();
    EXPECT_NE(text.find(" Line  1: anchor above fairlead: no catenary configuration\n"
                        " Anchor      10.0 m above the fairlead\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Estimated minimum tension"), std::string::npos) << text;
    EXPECT_EQ(licha1_state().tmin, 0.0f);  // no tension range was tried
}

TEST(StaticsMendsAnchor, LongMessageLinesBreakBetweenWords) {
    oc3_line(320.0f, 70.0f);
    licha1_state() = Licha1State{};
    mooring_system().tmax(1) = 1000.0f;  // below any minimum
    CapturedUnit out;
    EXPECT_EQ(licha1(out.unit()).status, -1);
    const std::string text = out.text();
    EXPECT_NE(text.find(" Estimated minimum tension in line           1  is larger than specified\n"
                        " maximum tension:\n"),
              std::string::npos)
        << text;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        EXPECT_LE((end == std::string::npos ? text.size() : end) - start, 80u);
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

// A line read past the end of its table, or above its breaking strength, is
// reported once, with the largest excursion, naming the line and the end of
// the table; the report clears the record.
TEST(StaticsMendsExcursions, NotedOnceWithTheLargestExcursion) {
    reset_run_state();
    auto& ms = mooring_system();
    mooring_sizes()(MS_NLIN) = 3;
    ms.lichar(3) = 1;
    ms.npocha(1) = 4;
    ms.nvl(1) = 1;
    ms.nseg(1) = 2;
    ms.ifseg(1) = 1;
    ms.brkstr(1) = 90000.0f;
    ms.brkstr(2) = 120000.0f;
    LINK_LINE_VIEWS();
    const float zl[1] = {50.0f};
    const float xl[4] = {100, 200, 300, 400}, ten[4] = {10000, 20000, 40000, 80000};
    const float zero[4] = {};
    auto col = [](const float* v) { return CharTableIn(v, 4, 1); };
    set_characteristic(3, CharLevelsIn(zl, 1), col(xl), col(ten), col(ten), col(zero), col(zero), col(zero),
                       col(zero));
    float T = 0;
    for (float x : {350.0f, 450.0f, 425.0f}) ASSERT_EQ(GET_LINESTATIC_FROM_DISTANCE(3, x, 50.0f, &T), 0);
    // 450 m: 80000 + 50/100 * 40000 = 100000 N, above the weaker 90000 N.
    CapturedUnit screen(101), report(102);
    EXPECT_EQ(REPORT_CHARACTERISTIC_EXCURSIONS(screen.unit(), report.unit()), 2);
    const std::string expected =
        " Warning: Line 3 is beyond its characteristic (450.0 m > 400.0 m): forces are extrapolated\n"
        " Warning: Line 3 tension 100.0 kN exceeds its breaking strength 90.0 kN\n";
    EXPECT_EQ(screen.text(), expected);
    EXPECT_EQ(report.text(), expected);
    // Within the table nothing is noted; the record was cleared.
    ASSERT_EQ(GET_LINESTATIC_FROM_DISTANCE(3, 250.0f, 50.0f, &T), 0);
    CapturedUnit again(103);
    EXPECT_EQ(REPORT_CHARACTERISTIC_EXCURSIONS(again.unit(), again.unit()), 0);
    EXPECT_EQ(again.text(), "");
}

}  // namespace statics_mends_tests
