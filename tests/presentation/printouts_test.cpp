// ctest-labels: printouts
// The positioning-system, characteristic and buoy printouts against the
// lines gfortran writes with the same formats, at full and model scale;
// hand values of the scale conversions; the dialogue around the printouts
// (result level, waits, long-term picks); the transfer-function printout
// against closed forms.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shared_blocks.hpp"
#include "model/mooring_system.hpp"
#include "model/thruster_system.hpp"
#include "model/vessel_hydro_data.hpp"
#include "platform/fio/format.hpp"
#include "presentation/printouts.hpp"
#include "services/io_units.hpp"
#include "services/lts.hpp"
#include "services/stats_settings.hpp"
#include "services/tvqerr.hpp"
#include "support/dialogue_harness.hpp"
#include "support/e2e.hpp"
#include "support/oracle.hpp"
#include "system_fixture.hpp"

namespace printouts_tests {

namespace {

using namespace talvex;

std::string oracle(const std::string& mode) { return e2e::oracle_output("printout_oracle", mode); }

const std::array<float, 6> kPosition{10.0f, -5.25f, 0.0f, 0.0f, 0.0f, 4.712389f};

class Printouts : public dlgtest::LineMode {
protected:
    void SetUp() override {
        LineMode::SetUp();
        reset_run_state();
    }
    void TearDown() override {
        reset_run_state();
        LineMode::TearDown();
    }
    void fixture_system() {
        fixture::build_mooring();
        fixture::build_thrusters();
        MOORING_PRESENT() = 1;
        ata_system().ata_state = ATA_OFF;
    }
    void prsys(const std::string& script, float scale, float density = 1.025f, int iresu = 4) {
        begin(script, 1);
        dlg_switches()[SW_IRESU] = iresu;
        const std::array<float, 2> sd{scale, density};
        PRSYS(sd, kPosition);
    }
    void char_buoy(const std::string& script, float scale, float density = 1.025f) {
        begin(script, 1);
        const std::array<float, 2> sd{scale, density};
        PRINT_CHAR_BUOY(sd, 57.295776f, 72, io_units().unit_vector());
    }
    std::string report() { return file("REPORT.DAT"); }
};

TEST_F(Printouts, ReportCopiesEqualTheFortranLines) {
    for (const char* mode : {"full", "model"}) {
        const std::string expected = oracle(mode);
        const std::size_t cut = expected.find("=====CHARACTERISTICS=====\n");
        ASSERT_NE(cut, std::string::npos);
        const float scale = std::string(mode) == "model" ? 50.0f : 1.0f;
        fixture_system();
        prsys("Y\n", scale);
        EXPECT_EQ(report(), expected.substr(0, cut)) << mode;
        char_buoy("Y\n", scale);
        EXPECT_EQ(report(), expected.substr(cut + 26)) << mode;
    }
}

TEST_F(Printouts, HandValuesOfTheScaleConversions) {
    // One line, one segment, one thruster with round numbers.
    MOORING_SYSTEM& m = mooring_system();
    mooring_sizes()(MS_NLIN) = 1;
    mooring_sizes()(MS_NCHAR) = 1;
    MOORING_PRESENT() = 1;
    fixture::line(1, 1, 1, 1, 1, 1, 25.0f, 0.0f);
    m.tens(1) = 1281250.0f;
    m.linpty(1) = 2;
    m.nseg(1) = 1;
    m.ifseg(1) = 1;
    fixture::segment(1, 0, 10, 0, 100.0f, 1, 1281250.0f, 2, 0.1f, 1.0e11f, 1198.0f, 1.0f, 0.1f);
    THRUSTER_ARRAYS& t = thruster_arrays();
    t.nthrus = 1;
    t.ttpx1(1) = 10.0f;
    t.tforce(1) = 100.0e3f;
    t.tdir(1) = fixture::rad(90.0f);

    prsys("Y\n", 50.0f);
    std::string r = report();
    EXPECT_NE(r.find("    1     0.0 *)   10.000 *)    0.000"), std::string::npos) << r;  // N at model scale
    EXPECT_NE(r.find("Intact    0.500    0.000\n"), std::string::npos);
    prsys("Y\n", 1.0f);
    r = report();
    EXPECT_NE(r.find(" 1281.25 *) "), std::string::npos);
    EXPECT_EQ(r.find("SCALE"), std::string::npos);
    EXPECT_NE(r.find("   1000.0    "), std::string::npos);  // kN m

    char_buoy("Y\n", 50.0f);
    r = report();
    EXPECT_NE(r.find("       10.000\n"), std::string::npos) << r;    // F13.3 breaking load
    EXPECT_NE(r.find("\n       1        2.00"), std::string::npos);  // F12.2 diameter (mm)
    EXPECT_NE(r.find("    0.468    47.66"), std::string::npos);      // N/m and p/m
}

TEST_F(Printouts, DialogueOfThePositioningPrintout) {
    fixture_system();
    // Result level 0: nothing on the screen, the question still asked.
    prsys("Y\n", 1.0f, 1.025f, 0);
    EXPECT_EQ(count_containing("POSITIONING SYSTEM"), 0);
    EXPECT_EQ(count_containing("Results to file ?"), 1);
    EXPECT_NE(report().find("     * POSITIONING SYSTEM *\n"), std::string::npos);
    // An aborted question copies nothing.
    std::filesystem::remove(dir / "REPORT.DAT");
    prsys("", 1.0f);
    EXPECT_EQ(report(), "");
    EXPECT_TRUE(lis_has("     * POSITIONING SYSTEM *"));

    struct Case {
        int ata;
        const char* line;
    };
    const Case cases[] = {{-2, nullptr},
                          {-1, "     (ATA system has not been defined)"},
                          {0, "     ATA system has been defined. System is OFF"},
                          {2, "     ATA system is ON"}};
    for (const Case& c : cases) {
        ata_system().ata_state = c.ata;
        prsys("N\n", 1.0f);
        EXPECT_EQ(count_containing("ATA system"), c.line ? 1 : 0) << c.ata;
        if (c.line) {
            EXPECT_TRUE(lis_has(c.line)) << c.ata;
        }
    }
    MOORING_PRESENT() = 0;
    thruster_arrays().nthrus = 0;
    prsys("N\n", 1.0f);
    EXPECT_TRUE(lis_has("     NO mooring system !"));
    EXPECT_TRUE(lis_has("     (NO THRUSTERS)"));
}

TEST_F(Printouts, WaitsAfterTheFirstSegmentTableOnlyBeyondSixSegments) {
    for (int nseg : {6, 7}) {
        reset_run_state();
        MOORING_SYSTEM& m = mooring_system();
        mooring_sizes()(MS_NCHAR) = 1;
        m.linpty(1) = 2;
        m.nseg(1) = nseg;
        m.ifseg(1) = 1;
        for (int k = 1; k <= nseg; ++k) fixture::segment(k, 0, 1, 0, 10.0f, 1, 1.0e6f, 2, 0.1f, 1e11f, 1000.0f, 1, 0);
        begin(std::string(10, '\n') + "N\n", 0);
        dlg_switches()[SW_IWAIT] = 1;
        const std::array<float, 2> sd{1.0f, 1.025f};
        PRINT_CHAR_BUOY(sd, 57.295776f, 72, io_units().unit_vector());
        // Geometry, segment table 2 and "(No buoy data)", and the first
        // table beyond six segments.
        EXPECT_EQ(count_containing("Press <return> to continue"), nseg > 6 ? 4 : 3) << nseg;
    }
}

TEST_F(Printouts, LongTermPicksSaveTheChosenValues) {
    fixture_system();
    LTS_SET_FLAG(-1);
    // No copy; no position item; "Tension": line 1 (third in the list, broken)
    // and line 4; back; "Force" of thruster 2; back.
    prsys("N\n0\n2\n3\n1\n0\n0\n1\n2\n0\n0\n", 1.0f);
    const LtsSavedValues& l = lts_saved_values();
    ASSERT_EQ(l.count, 3);
    EXPECT_EQ(l.names[0].substr(0, 19), "Line 1 Tension (kN)");
    EXPECT_EQ(l.values[0], 0.0f);
    EXPECT_EQ(l.names[1].substr(0, 19), "Line 4 Tension (kN)");
    EXPECT_NEAR(l.values[1], 1234.567f, 1e-3f);
    EXPECT_EQ(l.names[2].substr(0, 21), "Thruster 2 Force (kN)");
    EXPECT_FLOAT_EQ(l.values[2], 250.0f);

    // A full list is reported and the dialogue goes on to the menus.
    lts_saved_values().count = LTS_MAX_VALUES;
    ERRFLAG_CLEAR();
    prsys("N\n0\n0\n", 1.0f);
    EXPECT_EQ(ERRFLAG_TEST(), -1);
    EXPECT_GT(count_containing("Number of values to be saved is exceeded"), 0);
    EXPECT_GE(count_containing("SAVE THRUSTER DATA"), 1);
}

// ---- transfer functions --------------------------------------------------------------

class TransferPrintout : public Printouts {
protected:
    // One direction (0), the frequencies given, every component H.
    void table(const std::vector<float>& freqs, std::complex<float> H) {
        VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        const int nf = static_cast<int>(freqs.size());
        h.wfm.allocate({nf, 1, 6});
        h.wfm_fre.allocate({nf});
        h.wfm_dir.allocate({1});
        for (int f = 1; f <= nf; ++f) {
            h.wfm_fre(f) = freqs[static_cast<std::size_t>(f - 1)];
            for (int j = 1; j <= 6; ++j) h.wfm(f, 1, j) = H;
        }
    }
    std::string print(const std::string& script, float depth) {
        begin(script, 1);
        const int nf = vessel_hydro_data().wfm_fre.extent(1);
        PRINT_TRANSFER_FUNCS(io_units().unit_vector(), nf, 1, depth, std::string(132, 'x'));
        return report();
    }
    static std::string row(float w, float period, float amp, float phase) {
        return fio::format("(17X,F5.3,8X,F5.2,6X,G8.3,6X,F6.1)", {w, period, amp, phase});
    }
};

TEST_F(TransferPrintout, ClosedForms) {
    table({1.0f}, {3.0f, 4.0f});
    std::string r = print("1\nN\nY\n0\n", 1000.0f);
    EXPECT_NE(r.find("                    TRANSFER FUNCTIONS IN SURGE\n"), std::string::npos);
    EXPECT_NE(r.find("   \"" + std::string(72, 'x') + "\"\n"), std::string::npos);
    EXPECT_NE(r.find("                    WAVE DIRECTION    0.0 DEG.\n"), std::string::npos);
    EXPECT_NE(r.find(row(1.0f, 6.2831855f, 5.0f, 53.130104f) + "\n"), std::string::npos) << r;
    EXPECT_EQ(row(1.0f, 6.2831855f, 5.0f, 53.130104f).substr(41), "5.00" + std::string(12, ' ') + "53.1");

    table({1.0f}, {0.0f, 0.0f});
    r = print("2\nN\nY\n0\n", 1000.0f);
    EXPECT_NE(r.find(row(1.0f, 6.2831855f, 0.0f, 0.0f) + "\n"), std::string::npos) << r;
    EXPECT_NE(r.find("0.00" + std::string(13, ' ') + "0.0\n"), std::string::npos);

    // Dimensionless roll in deep water: |H| / k with k = w^2 / g; a depth
    // below 10 m counts as 10000 m.
    table({1.0f}, {1.0f, 0.0f});
    for (float depth : {10000.0f, 5.0f}) {
        r = print("4\nY\nN\nY\n0\n", depth);
        EXPECT_NE(r.find("9.81    "), std::string::npos) << depth << r;
    }
    // ROLL dimensionless, then PITCH plain in the same call.
    r = print("4\nY\nN\nY\n5\nN\nN\nY\n0\n", 10000.0f);
    const std::size_t pitch = r.find("TRANSFER FUNCTIONS IN PITCH");
    ASSERT_NE(pitch, std::string::npos);
    EXPECT_NE(r.find(row(1.0f, 6.2831855f, 1.0f, 0.0f), pitch), std::string::npos) << r;
}

TEST_F(TransferPrintout, FiniteDepthWaveNumberAndZeroFrequency) {
    // k from w^2 = g k tanh(k h) by bisection, h = 50 m, w = 0.5 rad/s.
    const double w = 0.5, g = 9.81, h = 50.0;
    double lo = 1e-6, hi = 1.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (g * mid * std::tanh(mid * h) > w * w ? hi : lo) = mid;
    }
    table({0.5f, 0.0f}, {1.0f, 0.0f});
    const std::string r = print("4\nY\nN\nY\n0\n", 50.0f);
    EXPECT_NE(r.find(row(0.5f, 12.566371f, static_cast<float>(1.0 / lo), 0.0f)), std::string::npos) << r;
    // Zero frequency: infinite period, the amplitude left undivided.
    EXPECT_NE(r.find("0.000          Inf      1.00"), std::string::npos) << r;
}

TEST_F(TransferPrintout, AbortedAnswersEndThePrintout) {
    table({1.0f}, {1.0f, 0.0f});
    EXPECT_EQ(print("4\n", 1000.0f), "");
    EXPECT_EQ(print("", 1000.0f), "");
}

// ---- whole run -------------------------------------------------------------------------

TEST(PrintoutsRun, SemisubPrintoutsReachTheReport) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["semisub.tvq"] = e2e::example("semisub/semisub.tvq");
    o.files["thrusters.tvq"] = e2e::example("semisub/thrusters.tvq");
    o.files["TALVEX.INP"] = std::string("N\n3\n\nN\nRun one\nSecond line\n") +
                            "1\n7\nsemisub.tvq\n\n9\nthrusters.tvq\n\n0\n"
                            // Three waits in each printout on the screen.
                            "4\n1\n\n\n\nY\n2\n\n\n\nY\n0\n99\n";
    const auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_EQ(lis.find("is not available yet ***"), std::string::npos);
    // The report from the first printout on (the run heading, date and
    // read notes before it are left out), against the reviewed copy.
    const std::string rep = r.file("REPORT.DAT");
    const std::size_t at = rep.find("\n\n\n     * POSITIONING SYSTEM *");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(rep.substr(at + 1), e2e::read_file(std::string(TALVEX_SOURCE_DIR "/tests/presentation") + "/golden/semisub_printouts.txt"));
}

}  // namespace

}  // namespace printouts_tests
