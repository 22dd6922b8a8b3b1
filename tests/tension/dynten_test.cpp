// ctest-labels: tension_dynten shipped_analysis
// Dynamic line tension of one line: the combination of LF and WF motion
// (API RP 2SK: mean + the larger of LF extreme + WF significant and LF
// significant + WF extreme) worked by hand on a linear characteristic, the
// quasi-static tension against the closed-form catenary, the simplified
// dynamic branch, the range warning, the failures and the segment stage.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogue/dlg_switches.hpp"
#include "support/dialogue_harness.hpp"
#include "tension/dynten_fixture.hpp"

namespace dynten_tests {

using namespace talvex;
using dyntest::Dynten;
using dyntest::Stats;

namespace {

// ---- the combination rule on a linear characteristic -----------------------

struct CombinationCase {
    const char* name;
    const char* mode;
    Stats lf, wf;
    bool lcomb;
    // expected slots (N); NaN: not checked
    float f2, f3, f4, f11, f12, f13, f14, f21, a21, xmot;
};

constexpr float NA = NAN;

TEST_F(Dynten, CombinationRuleByHandOnALinearCharacteristic) {
    const std::vector<CombinationCase> cases{
        {"LF extreme with WF significant", "MAX", {2, 4, 7.5f, 100}, {0.5f, 1.0f, 1.9f, 9}, false, 100000, 200000, 375000, 1330000, 25000, 50000, 95000, 1425000, 1140000, 8.5f},
        {"motions swapped: LF significant with WF extreme", "MAX", {0.5f, 1.0f, 1.9f, 100}, {2, 4, 7.5f, 9}, false, NA, NA, NA, 1050000, NA, NA, NA, 1425000, NA, 8.5f},
        {"a tie takes the LF significant position", "MAX", {1, 2, 4, 100}, {1, 2, 4, 9}, false, NA, NA, NA, 1100000, NA, NA, NA, 1300000, NA, 6.0f},
        {"MIN moves towards the anchor", "MIN", {2, 4, 7.5f, 100}, {0.5f, 1.0f, 1.9f, 9}, false, 100000, 200000, -375000, 670000, 25000, 50000, -95000, 575000, 460000, 8.5f},
        {"LCOMB: the LF significant position without sign", "MAX", {2, 4, 7.5f, 100}, {0.5f, 1.0f, 1.9f, 9}, true, NA, NA, NA, 1200000, NA, NA, NA, 1295000, NA, 0.0f},
    };
    for (const CombinationCase& c : cases) {
        SCOPED_TRACE(c.name);
        lf = c.lf;
        wf = c.wf;
        wf_calls = 0;
        call(c.mode, "QS ", true, true, false, c.lcomb);
        ASSERT_EQ(ISTAT, 0);
        EXPECT_NEAR(fair(1), 1e6, 1.0);
        EXPECT_NEAR(anch(1), 8e5, 1.0);
        const std::vector<std::pair<int, float>> fs{{2, c.f2}, {3, c.f3}, {4, c.f4}, {11, c.f11}, {12, c.f12}, {13, c.f13}, {14, c.f14}, {21, c.f21}};
        for (auto [k, want] : fs)
            if (!std::isnan(want)) {
                EXPECT_NEAR(fair(k), want, 2.0) << "slot " << k;
            }
        if (!std::isnan(c.a21)) {
            EXPECT_NEAR(anch(21), c.a21, 2.0);
        }
        EXPECT_NEAR(XMOT, c.xmot, 1e-4);
        EXPECT_FLOAT_EQ(fair(5), c.lf.tz);
        EXPECT_FLOAT_EQ(fair(15), c.wf.tz);
        EXPECT_FLOAT_EQ(fair(16), c.wf.sigma);
        EXPECT_FLOAT_EQ(ELEV, 0.0f);      // horizontal gradient
        EXPECT_NEAR(ANGREL, 0.0f, 1e-6);  // the anchor lies ahead
    }
}

TEST_F(Dynten, LfOnlyAndNeitherMotion) {
    lf = {2, 4, 7.5f, 100};
    call("MAX", "QS ", false, true);
    ASSERT_EQ(ISTAT, 0);
    EXPECT_NEAR(fair(21), 1375000, 2.0);
    EXPECT_NEAR(anch(21), 1100000, 2.0);
    EXPECT_FLOAT_EQ(XMOT, 7.5f);
    EXPECT_EQ(ELEV, -5.0f);  // untouched without WF motion
    EXPECT_EQ(wf_calls, 0);
    EXPECT_EQ(fair(11), 0.0f);

    XMOT = -1;
    call("MAX", "QS ", false, false);
    ASSERT_EQ(ISTAT, 0);
    EXPECT_NEAR(fair(1), 1e6, 1.0);
    for (int k : {2, 3, 4, 5, 11, 12, 13, 14, 21}) EXPECT_EQ(fair(k), 0.0f) << k;
    for (int k = 2; k <= 21; ++k) EXPECT_EQ(anch(k), 0.0f) << k;
    // The segment stage takes the static tension when no motion is included.
    EXPECT_FLOAT_EQ(saffac_args.back()[1], fair(1));
}

TEST_F(Dynten, FlatCharacteristicTakesTheMotionHorizontal) {
    // -0.005 N/m: below the 0.01 N/m threshold.  The normalised gradient
    // would point towards the anchor (elevation -pi, a falling extreme).
    build([](double x) { return 1000.0 - 0.005 * (x - 1000.0); });
    wf = {1, 2, 4, 9};
    call("MAX", "QS ", true, false);
    ASSERT_EQ(ISTAT, 0);
    EXPECT_FLOAT_EQ(ELEV, 0.0f);  // u = (1, 0): elevation 0
    EXPECT_NEAR(fair(14), -0.02, 0.004);
}

// ---- closed-form catenary ---------------------------------------------------

// Inelastic catenary with seabed contact: L 1000 m, h 200 m, w 1000 N/m.
double catenary_x(double H) {
    const double L = 1000, h = 200, w = 1000, a = H / w;
    return L - std::sqrt(h * h + 2 * h * a) + a * std::acosh(1 + h / a);
}
double catenary_t(double x) {
    double lo = 1e4, hi = 1e8;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (catenary_x(mid) < x ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi) + 1000.0 * 200.0;
}

TEST_F(Dynten, QuasiStaticWfTensionFollowsTheCatenary) {
    // 40 points, H geometric from 100 to 1500 kN.
    std::vector<double> xs, ts;
    for (int i = 0; i < 40; ++i) {
        const double H = 1e5 * std::pow(15.0, i / 39.0);
        xs.push_back(catenary_x(H));
        ts.push_back(H + 2e5);
    }
    build([&](double x) {
        for (std::size_t i = 0; i < xs.size(); ++i)
            if (std::fabs(xs[i] - x) < 1e-6) return ts[i];
        return 0.0;
    });
    LINE_VIEWS& v = line_views();
    for (int i = 1; i <= 40; ++i) {
        const double x = xs[static_cast<std::size_t>(i - 1)], t = ts[static_cast<std::size_t>(i - 1)];
        (*v.xllc)(i, 1, line) = static_cast<float>(x);
        (*v.tenslc)(i, 1, line) = static_cast<float>(t);
        (*v.txlc)(i, 1, line) = static_cast<float>(t);
        (*v.tenalc)(i, 1, line) = static_cast<float>(t);
    }
    mooring_system().npocha(1) = 40;
    const double X0 = catenary_x(6e5);
    ASSERT_NEAR(X0, 948.069, 1e-3);
    mooring_system().x1ganc(line) = static_cast<float>(X0);
    for (auto [sigma, want] : std::vector<std::pair<float, double>>{{0.5f, 12.864e3}, {1.0f, 26.110e3}, {2.0f, 53.807e3}}) {
        SCOPED_TRACE(sigma);
        wf = {sigma, 2 * sigma, 4 * sigma, 9};
        wf_calls = 0;
        call("MAX", "QS ", true, false);
        ASSERT_EQ(ISTAT, 0);
        EXPECT_NEAR(fair(1), 8e5, 80.0);
        const double truth = catenary_t(X0 + sigma) - catenary_t(X0);
        EXPECT_NEAR(truth, want, 5.0);  // the published hand values
        EXPECT_NEAR(fair(12), truth, 0.002 * truth);
    }
}

// ---- the simplified dynamic model -------------------------------------------

TEST_F(Dynten, SimplifiedDynamicTensionAtFairleadAndAnchor) {
    // The anchor starts to take load at 1007.5 m, between two points of the
    // table (1000 and 1020 m): at the reference distance 1006.6 m the anchor
    // takes nothing and the friction holds 0.8 * 1330 - 1100 = -36 kN in
    // reserve.  A look-up of the anchor column and of the reserve each
    // would give both some 130 and 170 kN.
    build([](double x) { return 1e6 + 5e4 * (x - 1000.0); }, 900.0, 20.0, 11,
          [](double x) { return 0.8 * (1e6 + 5e4 * (x - 1000.0)) - 1.1e6; });
    lf = {2, 4, 7.5f, 100};
    wf = {0.5f, 1.0f, 1.9f, 9};
    tangential = {0.6f, 1.2f, 2.2f, 8};
    dyn = {40e3f, 80e3f, 150e3f, 7};
    call("MAX", "QEL", true, true);
    ASSERT_EQ(ISTAT, 0);
    EXPECT_EQ(dyn_calls, 1);
    ASSERT_EQ(wf_elevations.size(), 2u);
    EXPECT_FLOAT_EQ(ELEV, 0.0f);
    EXPECT_NEAR(fair(11), 1330000, 2.0);
    EXPECT_FLOAT_EQ(fair(12), 40e3f);
    EXPECT_FLOAT_EQ(fair(13), 80e3f);
    EXPECT_FLOAT_EQ(fair(14), 150e3f);
    EXPECT_FLOAT_EQ(fair(15), 7.0f);
    EXPECT_NEAR(fair(21), 1330000 + 150000, 2.0);
    EXPECT_EQ(anch(1), 0.0f);  // the static position, a table point with a reserve of 300 kN
    EXPECT_EQ(anch(11), 0.0f);
    EXPECT_NEAR(anch(12), 40e3 - 36e3, 1.0);
    EXPECT_NEAR(anch(13), 80e3 - 36e3, 1.0);
    EXPECT_NEAR(anch(14), 150e3 - 36e3, 1.0);
    // The anchor's total: its own static tension (none) plus the extreme
    // less the reserve (the reserve taken once, from the dynamic part).
    EXPECT_NEAR(anch(21), 150e3 - 36e3, 2.0);
    // XMOT: the tangential extreme from the reference, (6.6 + 2.2) m.
    EXPECT_NEAR(XMOT, 8.8, 1e-4);

    dyn.extreme = 10e3f;  // below the reserve
    call("MAX", "QEL", true, true);
    EXPECT_EQ(anch(14), 0.0f);
    EXPECT_EQ(anch(21), 0.0f);

    // An anchor that takes load has no reserve: it sees the whole dynamic
    // tension on its own static tension.
    build([](double x) { return 1e6 + 5e4 * (x - 1000.0); }, 900.0, 20.0, 11,
          [](double x) { return 0.8 * (1e6 + 5e4 * (x - 1000.0)) - 1.0e6; });
    dyn.extreme = 150e3f;
    call("MAX", "QEL", true, true);
    ASSERT_EQ(ISTAT, 0);
    EXPECT_NEAR(anch(11), 64e3, 1.0);
    EXPECT_NEAR(anch(12), 40e3, 1.0);
    EXPECT_NEAR(anch(14), 150e3, 1.0);
    EXPECT_NEAR(anch(21), 64e3 + 150e3, 2.0);

    // "MIN" with the reference tension below the extreme: never below 0.
    dyn.extreme = 2e6f;
    call("MIN", "QEL", true, true);
    ASSERT_EQ(ISTAT, 0);
    EXPECT_FLOAT_EQ(fair(14), -2e6f);
    EXPECT_EQ(fair(21), 0.0f);
    EXPECT_EQ(anch(21), 0.0f);

    // A failing line model fails the line.
    dyn_status = -1;
    call("MAX", "QEL", true, true);
    EXPECT_EQ(ISTAT, -1);
    EXPECT_EQ(fair(11), 0.0f);
    EXPECT_EQ(fair(14), 0.0f);
    EXPECT_NEAR(fair(21), 1375000, 2.0);  // the LF extreme, filled before the failure
}

// ---- the range warning ------------------------------------------------------

class DyntenRange : public dlgtest::LineMode {};

TEST_F(DyntenRange, OutsideTheTableWarnsAndPausesOnce) {
    begin("\n\n\n\n");
    io_units().error_unit() = 6;
    struct Harness : Dynten {
        void TestBody() override {}
    } h;
    h.line = 5;
    // 1000 N/m: line 5 at X = 1234 m lies beyond the table's 1100 m.
    h.build([](double x) { return 1e6 + 1e3 * (x - 1000.0); });
    mooring_system().x1ganc(5) = 1234.0f;
    h.call("MAX", "QS ", false, false);
    EXPECT_EQ(h.ISTAT, 0);
    EXPECT_NEAR(h.fair(1), 1234000, 2.0);
    EXPECT_EQ(count_containing("Tension in Line  5 ( 1234. kN) is outside"), 1) << lis();
    EXPECT_EQ(count_containing("range of tabulated values in characteristic."), 1) << lis();
    EXPECT_EQ(count_containing("Press <return> to continue"), 1) << lis();

    // Inside the table: no warning, no pause.
    mooring_system().x1ganc(5) = 1050.0f;
    h.call("MAX", "QS ", false, false);
    EXPECT_EQ(h.ISTAT, 0);
    EXPECT_EQ(count_containing("is outside"), 1);
    EXPECT_EQ(count_containing("Press <return> to continue"), 1);
    h.TearDown();
}

// ---- failures ---------------------------------------------------------------

TEST_F(Dynten, EntryChecksLeaveTheResultsAsTheCallerHadThem) {
    struct Case {
        const char* mode;
        const char* method;
        bool lwf;
    };
    for (const Case& c : std::vector<Case>{{"MAX", "QSX", true}, {"MAX", "QS", true}, {"AVG", "QS ", true}, {"MAX", "QEL", false}, {"MIN", "FEM", false}}) {
        SCOPED_TRACE(std::string(c.mode) + "/" + c.method);
        ERRFLAG_CLEAR();
        call(c.mode, c.method, c.lwf, true);
        EXPECT_EQ(ISTAT, -1);
        EXPECT_EQ(ERRFLAG_TEST(), -1);
        for (float x : TFAIR) EXPECT_EQ(x, -7.0f);
        for (float x : TANCH) EXPECT_EQ(x, -7.0f);
        for (float x : TSEG) EXPECT_EQ(x, -7.0f);
    }
    EXPECT_EQ(saffac_calls + lf_calls + wf_calls, 0);
}

TEST_F(Dynten, LfFailuresAndMissingDriftCoefficients) {
    lf = {2, 4, 7.5f, 100};
    // No wave-drift coefficients: LLF comes back false, LF slots stay 0.
    vessel_hydro_data().cwad_status = 0;
    call("MAX", "QS ", false, true);
    EXPECT_EQ(ISTAT, 0);
    EXPECT_FALSE(llf_out);
    EXPECT_EQ(lf_calls, 0);
    EXPECT_EQ(fair(4), 0.0f);
    vessel_hydro_data().cwad_status = 1;

    // Failing and unstable LF computations both fail the line; a later call
    // shows nothing of the earlier line's anchor values.
    for (auto [status, stable] : std::vector<std::pair<int, bool>>{{-1, true}, {0, false}}) {
        call("MAX", "QS ", false, true);
        ASSERT_EQ(ISTAT, 0);
        ASSERT_GT(anch(21), 0.0f);
        lf_status = status;
        lf_stable = stable;
        call("MAX", "QS ", false, true);
        EXPECT_EQ(ISTAT, -1);
        for (float x : TANCH) EXPECT_EQ(x, 0.0f);
        for (float x : TFAIR) EXPECT_EQ(x, 0.0f);
        lf_status = 0;
        lf_stable = true;
    }
}

TEST_F(Dynten, WfFailureEndsTheCallWithItsStatus) {
    lf = {2, 4, 7.5f, 100};
    wf = {0.5f, 1.0f, 1.9f, 9};
    wf_status = -3;
    for (const char* method : {"QS ", "QEL"}) {
        SCOPED_TRACE(method);
        call("MAX", method, true, true, true);
        EXPECT_EQ(ISTAT, -3);
        for (float x : TFAIR) EXPECT_EQ(x, 0.0f);
        EXPECT_EQ(dyn_calls + saffac_calls, 0);
    }
}

// ---- the segment stage ------------------------------------------------------

TEST_F(Dynten, SegmentStageQuasiStatic) {
    lf = {2, 4, 7.5f, 100};
    wf = {0.5f, 1.0f, 1.9f, 9};
    factor = {3.0f, 3.0f};  // equal lowest factors: the lower number
    call("MAX", "QS ", true, true, true);
    ASSERT_EQ(ISTAT, 0);
    EXPECT_FLOAT_EQ(fair(22), 3.0f);
    EXPECT_FLOAT_EQ(fair(23), 1.0f);
    factor = {5.0f, 2.5f};
    call("MAX", "QS ", true, true, true);
    EXPECT_FLOAT_EQ(fair(22), 2.5f);
    EXPECT_FLOAT_EQ(fair(23), 2.0f);
    // First call: the total and reference tensions, one-tension flag for "QS ".
    EXPECT_FLOAT_EQ(saffac_args[saffac_args.size() - 9][1], fair(21));
    for (int s = 1; s <= 2; ++s) {
        const float k = share[static_cast<std::size_t>(s - 1)];
        EXPECT_NEAR(seg(1, s), 1e6 * k, 2.0);
        EXPECT_NEAR(seg(11, s), 1330000 * k, 2.0);
        EXPECT_NEAR(seg(2, s), 100000 * k, 2.0);
        EXPECT_NEAR(seg(4, s), 375000 * k, 2.0);  // absolute
        EXPECT_FLOAT_EQ(seg(5, s), 100.0f);
        EXPECT_NEAR(seg(12, s), 25000 * k, 2.0);
        EXPECT_NEAR(seg(14, s), 95000 * k, 2.0);
        EXPECT_FLOAT_EQ(seg(15, s), 9.0f);
        EXPECT_NEAR(seg(21, s), 1425000 * k, 2.0);
        EXPECT_FLOAT_EQ(seg(22, s), factor[static_cast<std::size_t>(s - 1)]);
        for (int slot : {6, 16, 23, 24, 25}) EXPECT_EQ(seg(slot, s), 0.0f);
    }

    // Without LF motion: slots 2 to 5 stay 0 and slot 11 equals slot 1.
    call("MAX", "QS ", true, false, true);
    ASSERT_EQ(ISTAT, 0);
    for (int s = 1; s <= 2; ++s) {
        for (int slot = 2; slot <= 5; ++slot) EXPECT_EQ(seg(slot, s), 0.0f);
        EXPECT_EQ(seg(11, s), seg(1, s));
    }
}

TEST_F(Dynten, SegmentStageSimplifiedDynamic) {
    lf = {2, 4, 7.5f, 100};
    wf = {0.5f, 1.0f, 1.9f, 9};
    tangential = {0.6f, 1.2f, 2.2f, 8};
    dyn = {40e3f, 80e3f, 150e3f, 7};
    // Segment 1: b = A2 - A12 > 0; segment 2: correction above its tension.
    share = {1.0f, 0.1f};
    seg_corr = {1e5f, 2e5f};
    call("MIN", "QEL", true, true, true);
    ASSERT_EQ(ISTAT, 0);
    const float Tr = fair(11);
    EXPECT_FLOAT_EQ(saffac_args.front()[0], 1.0f);  // two tensions
    EXPECT_FLOAT_EQ(saffac_args.front()[2], Tr);
    const float b1 = Tr - 1e5f, b2 = 0.1f * Tr - 2e5f;
    ASSERT_GT(b1, 0.0f);
    ASSERT_LT(b2, 0.0f);
    EXPECT_NEAR(seg(12, 1), 40e3, 1.0);
    EXPECT_NEAR(seg(14, 1), -150e3, 1.0);
    EXPECT_NEAR(seg(21, 1), Tr - 150e3, 2.0);
    EXPECT_EQ(seg(12, 2), 0.0f);
    EXPECT_EQ(seg(14, 2), 0.0f);  // max(0, b - ED) - max(0, b) with b <= 0

    // "MAX" with b <= 0: A10 = max(0, b + ED).
    seg_corr = {1e5f, 0.1f * 1330000.0f + 50e3f};
    call("MAX", "QEL", true, true, true);
    ASSERT_EQ(ISTAT, 0);
    EXPECT_NEAR(seg(14, 2), 100e3, 2.0);
    EXPECT_NEAR(seg(13, 2), 30e3, 2.0);
}

TEST_F(Dynten, FailingSegmentComputationEndsTheCall) {
    lf = {2, 4, 7.5f, 100};
    wf = {0.5f, 1.0f, 1.9f, 9};
    for (int at : {1, 2, 5}) {
        SCOPED_TRACE(at);
        saffac_calls = 0;
        saffac_fail_at = at;
        call("MAX", "QS ", true, true, true);
        EXPECT_EQ(ISTAT, -1);
        EXPECT_EQ(saffac_calls, at);
        EXPECT_EQ(seg(21, 1), 0.0f);
    }
}

TEST_F(Dynten, TransientCallerTableIsZeroedAndNeverWrittenPast) {
    // 23 x 2 inside a larger buffer: the guard words keep their value.
    std::vector<float> buf(23 * 2 + 4, -7.0f);
    bool LLF = true;
    std::array<int, UNIT_VECTOR_LENGTH> units{};
    wf = {0.5f, 1.0f, 1.9f, 9};
    lf = {2, 4, 7.5f, 100};
    DYNTEN(line, "MAX", units, 0, 0, true, LLF, "QS ", pos, false, newlin, false, 10800.0f, XMOT, ANGREL, ELEV,
           TFAIR, TANCH, StridedView2<float>(buf.data() + 2, 23, 2), false, ISTAT);
    ASSERT_EQ(ISTAT, 0);
    EXPECT_EQ(buf[0], -7.0f);
    EXPECT_EQ(buf[1], -7.0f);
    for (std::size_t i = 2; i < 2 + 46; ++i) EXPECT_EQ(buf[i], 0.0f) << i;
    EXPECT_EQ(buf[48], -7.0f);
    EXPECT_EQ(buf[49], -7.0f);
    EXPECT_NEAR(TFAIR[20], 1425000, 2.0);

    // A table too small for LSEG is refused before anything is written.
    DYNTEN(line, "MAX", units, 0, 0, true, LLF, "QS ", pos, false, newlin, true, 10800.0f, XMOT, ANGREL, ELEV,
           TFAIR, TANCH, StridedView2<float>(buf.data() + 2, 21, 2), false, ISTAT);
    EXPECT_EQ(ISTAT, -1);
    EXPECT_NEAR(TFAIR[20], 1425000, 2.0);
}

}  // namespace

}  // namespace dynten_tests
