// ctest-labels: total_force
// The static external forces command: the printed tables against loads
// worked out by hand, the copy on the report file, the result level and
// the long-term offers.
#include <cmath>
#include <cstdio>

#include "services/lts.hpp"
#include "support/dialogue_harness.hpp"
#include "menus/extfor_command.hpp"
#include "model/thruster_system.hpp"
#include "services/stats_settings.hpp"
#include "loads/envforce_fixture.hpp"

namespace extfor_command_tests {

using namespace talvex;
using namespace envtest;

namespace {

const std::string P(9, ' ');
const std::string SEP = P + " ------------------------------------------------------------- ";

// A value row: the label in 18 characters, then F10.1 and the unit texts.
std::string row(const std::string& label, double a, double b, double c, const char* u1 = " kN  ",
                const char* u2 = " kN  ", const char* u3 = " kNm ") {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%-18s%10.1f%s%10.1f%s%10.1f%s", label.c_str(), a, u1, b, u2, c, u3);
    return P + buf;
}
std::string dashes(const std::string& label) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%-18s      -              -              -        ", label.c_str());
    return P + buf;
}
std::string f61(double v) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%6.1f", v);
    return buf;
}

class Extfor : public dlgtest::LineMode {
protected:
    // The second and fourth entries, 40 and 41, are the units that run opens on out.txt and
    // rep.txt, so EXTFOR's tables and its report copy land in those files.
    std::array<int, UNIT_VECTOR_LENGTH> units{5, 40, 10, 41, -2190, 14, 15, 16, 17, 72, 40};
    // Thrust in newtons returned by the FMTHRU hook; -200000 prints as -200.0 kN, and the third
    // value goes to the last (yaw) component.
    std::array<float, 3> thrust{-200000.0f, 0.0f, 50000.0f};
    std::array<float, 3> reference{0.0f, 5.0f, 0.0f};
    // Spectrum installed by fixture() for the drift-force lookup.
    SpectrumFixture spectrum{{0.5f, 0.7f}, {0.0f}, [](int i, int) { return i == 1 ? 2.0f : 3.0f; }};

    // Every test starts from reset model and long-term stores, so loads, flags and saved values
    // from another test cannot leak into the printed tables.
    void SetUp() override {
        LineMode::SetUp();
        reset_all();
        reset_lts();
    }
    void TearDown() override {
        reset_all();
        reset_lts();
        LineMode::TearDown();
    }
    // Wind (10, -5, 100) kN, drift (30, 20, 0), current (4, 2, 8), fixed
    // (0.05 N, 0, 0) at the origin; thrusters (-200, 0, 50).
    void fixture() {
        // The tables hold coefficients that the expected rows scale by speed squared: wind 25 ×
        // 20² = 10000 N gives 10.0 kN, and current 1000 × 2² = 4000 N gives 4.0 kN.
        VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        const float wind[3] = {25.0f, -12.5f, 250.0f};
        fill_dir_table(h.cwin, h.cwin_dir, kQuarterDirs, 3, [&](int, int q) { return wind[q - 1]; });
        h.cwin_status = 1;
        wind_params().mean_speed = 20.0f;
        const float cur[3] = {1000.0f, 500.0f, 2000.0f};
        fill_dir_table(h.ccurq, h.ccurq_dir, kQuarterDirs, 3, [&](int, int q) { return cur[q - 1]; });
        h.ccur_status = 1;
        current_profile().current_speed = 2.0f;
        const float drift[3] = {30000.0f, 20000.0f, 0.0f};
        // The drift values are forces as they stand: 30000 N prints as 30.0 kN in the Wave row.
        fill_drift({0.3f, 1.0f}, kQuarterDirs, 3, [&](int, int, int q) { return drift[q - 1]; });
        spectrum.install();
        const float fixed[3] = {0.05f, 0.0f, 0.0f};
        // Fixed 0.05 N is too small to print at the origin (dashes) yet still enters the total as
        // the .05 in 44000.05.
        set_fixedforce(std::span<const float>(fixed));
        thrusters_hook();
        // Setting 6 switches the thruster lines on; the test at 371 clears it and they vanish.
        stats_settings()(6) = 1;
    }
    void thrusters_hook() {
        // The hook checks that every velocity it gets is zero, a static call, and writes yaw to
        // the last slot, so the same hook serves 3- and 6-component calls.
        total_force_services().FMTHRU = [this](std::span<const float>, std::span<const float> v, std::span<float> f,
                                               int, int& status) {
            for (float x : v) EXPECT_EQ(x, 0.0f);
            std::fill(f.begin(), f.end(), 0.0f);
            f[0] = thrust[0];
            f[1] = thrust[1];
            f[f.size() - 1] = thrust[2];
            status = 0;
        };
    }
    std::string run(std::vector<float> position, std::span<float> total) {
        // The files are opened with status New, so leftovers from an earlier run must be removed
        // first or the open would fail.
        std::filesystem::remove(dir / "out.txt");
        std::filesystem::remove(dir / "rep.txt");
        fio::OpenOptions o;
        o.status = fio::OpenStatus::New;
        EXPECT_EQ(fio::open(40, (dir / "out.txt").string(), o), 0);
        EXPECT_EQ(fio::open(41, (dir / "rep.txt").string(), o), 0);
        // Requiring a clear error flag before the call ties any flag seen afterwards to EXTFOR.
        EXPECT_TRUE(ERRFLAG_TEST() == 0);
        EXTFOR(position, reference, total, units);
        // Closing both units before reading makes sure everything written is in the files.
        fio::close(40);
        fio::close(41);
        return dir.read("out.txt");
    }
    // Joins expected lines with a newline after each, matching the file text including its final
    // newline.
    static std::string text(const std::vector<std::string>& lines) {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
};

TEST_F(Extfor, ThreeDofTablesAboutTheOriginAndTheReferencePoint) {
    start("N\n");
    fixture();
    std::array<float, 3> total{};
    const std::string out = run({10.0f, 0.0f, 0.0f}, total);
    // Surge 10 + 30 + 4 kN plus the fixed 0.05 N; sway -5 + 20 + 2 = 17 kN; yaw 100 + 0 + 8 = 108
    // kNm.
    EXPECT_NEAR(total[0], 44000.05f, 0.01f);
    EXPECT_NEAR(total[1], 17000.0f, 0.01f);
    EXPECT_NEAR(total[2], 108000.0f, 0.1f);
    // With heading 0 the direction relative to the vessel and to north is the same, about 21.1
    // deg; the magnitude sqrt(44² + 17²) ≈ 47.17 prints as 47.2 kN.
    const double beta = std::atan2(17000.0, 44000.05) * 180.0 / M_PI;
    const std::string expected = text({
        "",
        "",
        P + "*       STATIC EXTERNAL FORCES        *",
        P + "--------------------------------------",
        "",
        SEP,
        P + "  Ext. Forces       Surge comp.     Sway comp.     Yaw comp.    ",
        SEP,
        row("  Wind", 10.0, -5.0, 100.0),
        row("  Wave", 30.0, 20.0, 0.0),
        row("  Current", 4.0, 2.0, 8.0),
        dashes("  Fixed"),
        SEP,
        row("  Total", 44.0, 17.0, 108.0),
        SEP,
        "",
        P + "Tot. horizontal",
        P + "External Forces  :      47.2 kN  Dir. rel. vessel : " + f61(beta) + " deg",
        P + "-------------------------------  Dir. rel. north  : " + f61(beta) + " deg",
        "",
        SEP,
        row("  Thrusters", -200.0, 0.0, 50.0),
        SEP,
        " ",
        P + "Tot. horizontal",
        P + "ATA + man. thrust:     200.0 kN  Dir. rel. vessel :  180.0 deg",
        P + "-------------------------------  Dir. rel. north  :  180.0 deg",
        "",
        // About the reference point (0, 5, 0): yaw moment M3 + 5 F1.
        "",
        "",
        P + "* STATIC EXTERNAL FORCES AND MOMENT ABOUT  *",
        P + "  REFERENCE POINT (   0.00,   5.00,   0.00)",
        P + "--------------------------------------------",
        "",
        SEP,
        P + "  Ext. Forces       Surge comp.     Sway comp.     Yaw comp.    ",
        SEP,
        row("  Wind", 10.0, -5.0, 150.0),
        row("  Wave", 30.0, 20.0, 150.0),
        row("  Current", 4.0, 2.0, 28.0),
        row("  Fixed", 0.0, 0.0, 0.0),  // 0.25 N m about the point: numbers
        SEP,
        row("  Total", 44.0, 17.0, 328.0),
        SEP,
        " ",
        SEP,
        row("  Thrusters", -200.0, 0.0, -950.0),
        SEP,
    });
    EXPECT_EQ(out, expected);
    // Answer N leaves the report file empty; the environment-force valid flag is left at 1 after
    // printing.
    EXPECT_EQ(dir.read("rep.txt"), "");
    EXPECT_EQ(ENV_FORCES_VALID(), 1);
    EXPECT_TRUE(lis_has(" Result to file ? (N) : N") || lis().find("Result to file ?") != std::string::npos);
}

TEST_F(Extfor, YesWritesExactlyOneCopyOnTheReportFile) {
    start("Y\n");
    fixture();
    std::array<float, 3> total{};
    // Any nonzero heading serves here; only the equality of the two files is checked.
    const std::string out = run({10.0f, 0.0f, 0.3f}, total);
    EXPECT_FALSE(out.empty());
    EXPECT_EQ(dir.read("rep.txt"), out);
}

TEST_F(Extfor, NoThrusterLinesWithoutThrustersAndNoReferenceSectionAtTheOrigin) {
    start("N\n");
    fixture();
    stats_settings()(6) = 0;  // DP flag stays -1
    // A 0.0005 m offset is taken as the origin, so the reference-point section is skipped.
    reference = {0.0f, 0.0005f, 0.0f};
    std::array<float, 3> total{};
    const std::string out = run({10.0f, 0.0f, 0.0f}, total);
    EXPECT_EQ(out.find("Thrusters"), std::string::npos);
    EXPECT_EQ(out.find("ATA + man. thrust"), std::string::npos);
    EXPECT_EQ(out.find("REFERENCE POINT"), std::string::npos);
    EXPECT_NE(out.find("External Forces  :"), std::string::npos);
    // Thrust assistance switched on prints them again.
    stats_settings()(9) = 1;
    start("N\n");
    EXPECT_NE(run({10.0f, 0.0f, 0.0f}, total).find("  Thrusters"), std::string::npos);
}

// A thrust of 10 N or less gives dashes for both directions; 10.1 N in sway still prints 0.0 kN
// but has a direction of 90 deg to the vessel, plus the 30 deg heading to give 120 deg to north.
TEST_F(Extfor, ThrustOfTenNewtonsOrLessShowsDashes) {
    struct Case {
        std::array<float, 3> thrust;
        std::string line1, line2;
    };
    const std::vector<Case> cases = {
        {{10.0f, 0.0f, 0.0f},
         P + "ATA + man. thrust:       0.0 kN  Dir. rel. vessel :    -    deg",
         P + "-------------------------------  Dir. rel. north  :    -    deg"},
        {{0.0f, 10.1f, 0.0f},
         P + "ATA + man. thrust:       0.0 kN  Dir. rel. vessel :   90.0 deg",
         P + "-------------------------------  Dir. rel. north  :  120.0 deg"},
    };
    for (const Case& c : cases) {
        start("N\n");
        fixture();
        thrust = c.thrust;
        std::array<float, 3> total{};
        // The heading 30 deg in radians is the offset between the vessel and north directions in
        // the second case.
        const std::string out = run({10.0f, 0.0f, 30.0f * PI / 180.0f}, total);
        EXPECT_NE(out.find(c.line1 + "\n" + c.line2 + "\n"), std::string::npos) << out;
    }
}

TEST_F(Extfor, ResultLevelZeroPrintsNothingButReturnsTheTotal) {
    // No answers are given: with result level 0 no question is asked and no table is printed.
    start("");
    fixture();
    DLG_SET_SWITCH(SW_IRESU, 0);
    std::array<float, 3> total{};
    EXPECT_EQ(run({10.0f, 0.0f, 0.0f}, total), "");
    EXPECT_NEAR(total[0], 44000.05f, 0.01f);
    // Unlike the printed run in the first test, the valid flag ends at 0 here.
    EXPECT_EQ(ENV_FORCES_VALID(), 0);
    EXPECT_EQ(lis().find("Result to file"), std::string::npos);
}

TEST_F(Extfor, FullLongTermListIsReportedForBothOffers) {
    start("N\n");
    fixture();
    // A long-term flag of -1 with the saved-value list already full makes each of the two save
    // offers report error 11; the two reports are the last text written.
    LTS_SET_FLAG(-1);
    lts_saved_values().count = LTS_MAX_VALUES;
    std::array<float, 3> total{};
    const std::string out = run({10.0f, 0.0f, 0.0f}, total);
    const std::string report =
        "\n *********** ERROR 11 in EXTFOR ************\n Number of values to be saved is exceeded\n \n";
    const auto first = out.find(report);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(out.find(report, first + 1), std::string::npos);
    // Checks that both copies sit at the very end of the output, back to back.
    EXPECT_EQ(out.substr(out.size() - 2 * report.size()), report + report);
}

TEST_F(Extfor, SixDofPrintOrderAndMomentsAboutTheReferencePoint) {
    // DOF6 = -1 selects 6-component forces, so tables split into force and moment blocks.
    vessel_hydro_data().DOF6 = -1;
    start("N\n");
    // Wind only, (1000, 0, 0, 0, 0, 2000) N: the fixed force is 6-component.
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    // With mean speed 10 these give 10 × 10² = 1000 N in surge and 2000 N m in yaw.
    const float wind[6] = {10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 20.0f};
    fill_dir_table(h.cwin, h.cwin_dir, kQuarterDirs, 6, [&](int, int q) { return wind[q - 1]; });
    h.cwin_status = 1;
    wind_params().mean_speed = 10.0f;
    thrusters_hook();
    thrust = {0.0f, 0.0f, 0.0f};
    stats_settings()(9) = 1;
    reference = {0.0f, 0.0f, 2.0f};
    std::array<float, 6> total{};
    // A total of six components is needed to match the 6-DOF force vector.
    const std::string out = run({0, 0, 0, 0, 0, 0}, total);
    const std::string HF = P + "  Ext. Forces       Surge comp.    Sway comp.     Heave comp.  ";
    const std::string HM = P + "  Ext. Forces       Roll comp.     Pitch comp.    Yaw comp.    ";
    // A blank Total row precedes the Thrusters row in each 6-DOF block.
    const std::string TL = P + "  Total" + std::string(56, ' ');
    const char* kN = " kN  ";
    const char* kNm = " kNm ";
    // About (0, 0, 2): M - r x F = (0, 0, 2000) - (0, 2000, 0) N m.
    const std::string expected = text({
        "",
        "",
        P + "*       STATIC EXTERNAL FORCES        *",
        P + "--------------------------------------",
        "",
        SEP,
        HF,
        SEP,
        row("  Wind", 1.0, 0.0, 0.0, kN, kN, kN),
        dashes("  Wave"),
        dashes("  Current"),
        dashes("  Fixed"),
        SEP,
        row("  Total", 1.0, 0.0, 0.0, kN, kN, kN),
        SEP,
        " ",
        SEP,
        TL,
        row("  Thrusters", 0.0, 0.0, 0.0, kN, kN, kN),
        SEP,
        "",
        P + "Tot. horizontal",
        P + "External Forces  :       1.0 kN  Dir. rel. vessel :    0.0 deg",
        P + "-------------------------------  Dir. rel. north  :    0.0 deg",
        "",
        P + "Tot. horizontal",
        P + "ATA + man. thrust:       0.0 kN  Dir. rel. vessel :    -    deg",
        P + "-------------------------------  Dir. rel. north  :    -    deg",
        "",
        " ",
        SEP,
        HM,
        SEP,
        row("  Wind", 0.0, 0.0, 2.0, kNm, kNm, kNm),
        dashes("  Wave"),
        dashes("  Current"),
        dashes("  Fixed"),
        SEP,
        row("  Total", 0.0, 0.0, 2.0, kNm, kNm, kNm),
        SEP,
        " ",
        SEP,
        TL,
        row("  Thrusters", 0.0, 0.0, 0.0, kNm, kNm, kNm),
        SEP,
        "",
        "",
        P + "* STATIC EXTERNAL FORCES AND MOMENT ABOUT  *",
        P + "  REFERENCE POINT (   0.00,   0.00,   2.00)",
        P + "--------------------------------------------",
        "",
        SEP,
        HF,
        SEP,
        row("  Wind", 1.0, 0.0, 0.0, kN, kN, kN),
        dashes("  Wave"),
        dashes("  Current"),
        dashes("  Fixed"),
        row("  Total", 1.0, 0.0, 0.0, kN, kN, kN),
        SEP,
        " ",
        SEP,
        TL,
        row("  Thrusters", 0.0, 0.0, 0.0, kN, kN, kN),
        SEP,
        " ",
        SEP,
        HM,
        SEP,
        row("  Wind", 0.0, -2.0, 2.0, kNm, kNm, kNm),
        dashes("  Wave"),
        dashes("  Current"),
        dashes("  Fixed"),
        SEP,
        row("  Total", 0.0, -2.0, 2.0, kNm, kNm, kNm),
        SEP,
        " ",
        SEP,
        TL,
        row("  Thrusters", 0.0, 0.0, 0.0, kNm, kNm, kNm),
        SEP,
    });
    EXPECT_EQ(out, expected);
}

TEST_F(Extfor, PositioningForceOfTheRealThrusterSystem) {
    // Thrust assistance on, force applied directly: stiffness 100 kN/m in
    // surge and sway, reference at the origin, vessel at X1 = 10 m:
    // 100 kN/m x -10 m = -1000 kN in surge.
    start("N\n");
    // The thruster and positioning-assistance stores are reset before and after, so the stiffness
    // set here cannot reach other tests.
    reset_thruster_arrays();
    reset_ata_system();
    ATA_SYSTEM& ata = ata_system();
    // Stiffness 1e5 N/m is 100 kN/m, so the offset of 10 m from the origin reference yields -1000
    // kN in surge, pointing 180 deg.
    ata.ata_stiffness(1, 1) = 1.0e5f;
    ata.ata_stiffness(2, 2) = 1.0e5f;
    ata.ata_stiffness(3, 3) = 1.0e7f;
    ata.ata_state = ATA_ON;
    DP_FLAG() = ATA_ON;
    reference = {0.0f, 0.0f, 0.0f};
    std::array<float, 3> total{};
    // Only the thruster hook from fixture() is absent: the real thruster system supplies the
    // force.
    const std::string out = run({10.0f, 0.0f, 0.0f}, total);
    reset_thruster_arrays();
    reset_ata_system();
    const std::string expected = text({
        SEP,
        row("  Thrusters", -1000.0, 0.0, 0.0),
        SEP,
        " ",
        P + "Tot. horizontal",
        P + "ATA + man. thrust:    1000.0 kN  Dir. rel. vessel :  180.0 deg",
        P + "-------------------------------  Dir. rel. north  :  180.0 deg",
        "",
    });
    // Only the tail holding the thruster block is compared exactly.
    ASSERT_GE(out.size(), expected.size());
    EXPECT_EQ(out.substr(out.size() - expected.size()), expected);
    // Without fixture() no environment load is set: the Total row is zero and Wind shows dashes.
    EXPECT_NE(out.find(row("  Total", 0.0, 0.0, 0.0)), std::string::npos);
    EXPECT_NE(out.find(dashes("  Wind")), std::string::npos);
}

}  // namespace

}  // namespace extfor_command_tests
