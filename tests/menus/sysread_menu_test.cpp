// ctest-labels: model_sysread
// The SYSTEM READ menu, its DP check, the print/draw/store menu and the
// vessel data dump, in scripted line-mode dialogue with recording doubles
// of the importers and the real printouts and export.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/dialogue_harness.hpp"
#include "services/io_units.hpp"
#include "services/lts.hpp"
#include "hydro/import/importer_entries.hpp"
#include "model/vessel_hydro_data.hpp"
#include "model/mooring_system.hpp"
#include "menus/print_menu.hpp"
#include "model/sysread_flags.hpp"
#include "menus/sysread_menu.hpp"
#include "model/thruster_system.hpp"
#include "model/vessel_texts_dump.hpp"
#include "services/stats_settings.hpp"
#include "platform/fio/format.hpp"
#include "support/e2e.hpp"
#include "model/line_rao_data.hpp"

namespace sysread_menu_tests {

namespace {

using namespace talvex;

const std::string kExamples = std::string(TALVEX_SOURCE_DIR) + "/examples/semisub/";

// Clears every shared store that the menus read or write, so each test starts from the same empty
// state. It runs in both SetUp and TearDown, so nothing one test leaves behind reaches the next.
// Tests also call it between scenarios inside one test, before the next begin().
void reset_all() {
    reset_model_store();
    reset_thruster_arrays();
    reset_ata_system();
    reset_curve_sets();
    reset_line_rao_data();
    reset_stats_settings();
    reset_vessel_hydro_data();
    reset_vessel_data_texts();
    reset_reasys_state();
    reset_importer_entries();
    reset_io_units();
    reset_lts();
}

// ---- file-type code ---------------------------------------------------------

TEST(SysreadFileType, CodesFromTheFileNamePartOnly) {
    // Each case pairs a name with the code sysread_file_type must return and the base it must
    // leave. The cases show that case matters for "out" ("wamit.out" gives 3, "wamit.OUT" gives
    // 1), but not for the zv* extensions. The base ends at the first dot of the file-name part
    // ("a.b.out" gives "a"), and a dot in a directory does not count ("run.9/INFILE.DAT" gives
    // "run.9/INFILE").
    struct Case {
        const char* name;
        int code;
        const char* base;
    };
    const Case cases[] = {
        {"wamit.out", 3, "wamit"},
        {"wamit.OUT", 1, "wamit"},
        {"run.8", 3, "run"},
        {"run.9x", 3, "run"},
        {"vessel.ZVU", 2, "vessel"},
        {"a.b.out", 1, "a"},
        {"./run/vessel.zvf", 2, "./run/vessel"},
        {"run.9/INFILE.DAT", 1, "run.9/INFILE"},
        {"vessel.zvn", 2, "vessel"},
        {"INFILE.DAT", 1, "INFILE"},
    };
    // Streaming c.name into each failure message tells which case failed, since the loop runs them
    // all in one test.
    for (const auto& c : cases) {
        std::string base, ext;
        EXPECT_EQ(sysread_file_type(c.name, base, ext), c.code) << c.name;
        EXPECT_EQ(base, c.base) << c.name;
    }
    // The extension is checked once: it comes back upper-cased, so "vessel.zvf" gives "ZVF".
    std::string base, ext;
    sysread_file_type("./run/vessel.zvf", base, ext);
    EXPECT_EQ(ext, "ZVF");
}

// ---- the menu in scripted dialogue -------------------------------------------

class SysreadMenu : public dlgtest::LineMode {
protected:
    // Names of the importer doubles in the order the menu called them, filled by the lambdas of
    // record_importers; tests compare it with whole expected sequences.
    std::vector<std::string> calls;
    // Starts at 9 in every entry, so a test can see which entries REASYS overwrites; the mooring
    // test expects 0 in entries 0, 3 and 4.
    std::array<float, 6> position{9, 9, 9, 9, 9, 9};

    void SetUp() override {
        LineMode::SetUp();
        reset_all();
    }
    void TearDown() override {
        reset_all();
        LineMode::TearDown();
    }
    // Each "\n"-separated line of the script is one answer to the dialogue. A non-zero batch sets
    // SW_IBATCH; in batch mode the tests expect a failed read to leave the menu with status -1.
    // Unit 20 is opened on REPORT.DAT so the report lines the menu writes can be read back with
    // file("REPORT.DAT"). Call this before reasys().
    void begin(const std::string& script, int batch = 0) {
        start(script);
        dlg_switches()[SW_IWAIT] = 0;
        if (batch != 0) dlg_switches()[SW_IBATCH] = batch;
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        fio::open(20, "REPORT.DAT", o);
    }
    // Status starts at 99 so a test can tell that REASYS wrote it: 0 after item 0 ends the menu,
    // -1 when a batch read fails, and below 0 when the script runs out.
    int reasys() {
        int status = 99;
        REASYS(io_units().unit_vector(), position, status);
        return status;
    }
    // std::filesystem::copy_file with default options throws if the target exists, so each target
    // name can be copied only once per test directory.
    void copy_example(const std::string& name, const std::string& as) {
        std::filesystem::copy_file(kExamples + name, dir.path() / as);
    }
    // Importer doubles that record their calls and return the statuses given.
    void record_importers(int mass = 0, int current = 0, int wind = 0, int transfer = 0, int drift = 0,
                          float depth = 500.0f, int damping = 0) {
        // Every entry is replaced by a lambda that appends its name to calls, plus the code it got
        // where it takes one, and then sets the status given. The mass double also sets the mass
        // text, so reports show "Mass of test vessel". The transfer double hands back depth.
        ImporterEntries& v = importer_entries();
        v.READ_MASS_DATA = [this, mass](int code, int, int, int& st) {
            calls.push_back("MASS" + std::to_string(code));
            set_vessel_text(vessel_data_texts().mass_id, "Mass of test vessel");
            st = mass;
        };
        v.RDRACO = [this, current](std::span<const int>, int& st) {
            calls.push_back("RDRACO");
            st = current;
        };
        v.RWINCO = [this, wind](int, int, int& st) {
            calls.push_back("RWINCO");
            st = wind;
        };
        v.RWFMTRA = [this, transfer, depth](const std::string&, int code, float& d, int, int, int& st) {
            calls.push_back("RWFMTRA" + std::to_string(code));
            d = depth;
            st = transfer;
        };
        v.RWACOF = [this, drift, damping](const std::string&, int, std::span<const int>, int& st) {
            calls.push_back("RWACOF");
            // The damping status is set only when the drift read succeeds, as a real reader would
            // leave it unset on failure.
            if (drift == 0) vessel_hydro_data().wddc_status = damping;
            st = drift;
        };
        v.CALC_WDDC = [this] { calls.push_back("CALC_WDDC"); };
        // Base, extension and first unit are recorded, so a test can check how the interface file
        // name was split and which unit was passed, e.g. "WZVFIN vessel ZVF 30".
        v.WZVFIN = [this](int, const std::array<int, 4>& u, const std::string&, const std::string& base,
                          const std::string& ext, int& st) {
            calls.push_back("WZVFIN " + base + " " + ext + " " + std::to_string(u[0]));
            st = 0;
        };
    }
};

TEST_F(SysreadMenu, MooringSystemIsReadWithItsReportLines) {
    copy_example("semisub.tvq", "semisub.tvq");
    copy_example("semisub.tvq", "moor.zvf");
    record_importers();
    // Item 7 runs twice: first on semisub.tvq, then on the same content under the name moor.zvf.
    // Item 0 then leaves the menu.
    begin("7\nsemisub.tvq\n7\nmoor.zvf\n0\n");
    EXPECT_EQ(reasys(), 0);
    EXPECT_EQ(MOORING_PRESENT(), 1);
    EXPECT_EQ(mooring_sizes()(MS_NLIN), 8);
    EXPECT_FLOAT_EQ(position[3], 0.0f);
    EXPECT_FLOAT_EQ(position[4], 0.0f);
    EXPECT_FLOAT_EQ(position[0], 0.0f);
    EXPECT_TRUE(calls.empty());  // a mooring file named *.zvf is no interface file
    const std::string report = file("REPORT.DAT");
    const std::string golden =
        "\n\n        Input file:  semisub.tvq\n"
        "\n        * Mooring system data\n"
        "        Text : \n"
        "        Semi-submersible, 8 chain-wire-chain lines, 300 m water depth\n";
    // Only the prefix is compared, because the second read appends a further block to the report.
    EXPECT_EQ(report.substr(0, golden.size()), golden);
    EXPECT_NE(report.find("        Input file:  moor.zvf\n"), std::string::npos);
    EXPECT_TRUE(lis_has("        * Mooring system data"));
}

TEST_F(SysreadMenu, ThrustersDpAndCurvesThenTheDpCheck) {
    copy_example("thrusters.tvq", "thrusters.tvq");
    dir.write("CURVFI.DAT",
              " CURVE DATA\n Curve data\n   2     GLOBAL    \n      1  1.000       2.000       3.000     \n"
              "      2  4.000       5.000       6.000     \n END\n");
    // The two empty answers after item 10 take the defaults. The report shows the ATA data read
    // from thrusters.tvq again, and the single "Is ATA system ON ?" question is answered. Item 11
    // reads the two-point curve set written above.
    begin("9\nthrusters.tvq\n10\n\n\n11\nCURVFI.DAT\n0\n");
    EXPECT_EQ(reasys(), 0);
    EXPECT_EQ(thruster_arrays().nthrus, 4);
    EXPECT_EQ(THRUSTERS_PRESENT(), 1);
    // Four azimuth thrusters in the DP allocation give 8 components for 3 modes.
    EXPECT_EQ(ata_system().ata_state, 2);
    EXPECT_EQ(DP_FLAG(), 2);
    EXPECT_EQ(mooring_sizes()(MS_NCURVESETS), 1);
    EXPECT_EQ(mooring_sizes()(MS_MAXCURVESETS), 10);
    EXPECT_EQ(mooring_sizes()(MS_MAXCURVEPOINTS), 500);
    EXPECT_EQ(mooring_sizes()(MS_CURVESETWORDS), 4);
    // The whole report is compared, so the order of its sections is fixed as well: thrusters, ATA
    // system, curves.
    EXPECT_EQ(file("REPORT.DAT"),
              "\n\n        Input file:  thrusters.tvq\n"
              "\n        * Thruster data\n        Text : \n        Four azimuth thrusters\n"
              "\n\n        Input file:  thrusters.tvq\n"
              "\n        * ATA system data\n        Text : \n        DP controller of the semi-submersible\n"
              "\n\n        Input file:  CURVFI.DAT\n"
              "\n        * Curve data\n        Number of curves read :     1\n");
    EXPECT_EQ(count_containing("Is ATA system ON ?"), 1);
    EXPECT_TRUE(lis_has("        Number of curves read :     1"));
}

// With an all-zero control mask, the menu prints the mask and the "at least one mode" message and
// skips the ON question. The stiffness it read stays (entry (2,2) reads 1000), but the state stays
// ATA_NOT_DEFINED.
TEST_F(SysreadMenu, ControlMaskOfZerosKeepsTheDataWithoutTheQuestion) {
    dir.write("ata.dat",
              "AUTOMATIC THRUSTER ASSISTANCE DATA\nDP\n1 0 0\n0 1 0\n0 0 1\n0 0 0\n0 0 0\n0 0 0\n"
              "0 0 0\n0 0\n0 0 0\n0 0 0\n1\n");
    begin("10\nata.dat\n0\n");
    EXPECT_EQ(reasys(), 0);
    EXPECT_EQ(count_containing("Is ATA system ON ?"), 0);
    EXPECT_EQ(count_containing(" At least one mode must be controlled by ATA system."), 1);
    EXPECT_EQ(count_containing(" Control mask ="), 1);
    EXPECT_FLOAT_EQ(ata_system().ata_stiffness(2, 2), 1000.0f);
    EXPECT_EQ(ata_system().ata_state, ATA_NOT_DEFINED);
}

TEST_F(SysreadMenu, FailedReadsClearTheirWords) {
    dir.write("empty.dat", "nothing here\n");
    // Every word is first set as if data were present, so the test can see each failed read clear
    // it.
    DP_FLAG() = 1;
    ata_system().ata_state = 1;
    THRUSTERS_PRESENT() = 1;
    thruster_arrays().nthrus = 3;
    // Items 9, 10, 11 and 8 each fail: empty.dat holds no data, and the empty answers give no
    // readable file. Item 8 is the line dynamics transfer functions, going by its message.
    begin("9\nempty.dat\n10\n\n11\n\n8\n\n0\n");
    EXPECT_EQ(reasys(), 0);
    EXPECT_EQ(THRUSTERS_PRESENT(), 0);
    EXPECT_EQ(thruster_arrays().nthrus, 0);
    EXPECT_EQ(DP_FLAG(), -1);
    EXPECT_EQ(ata_system().ata_state, -1);
    EXPECT_EQ(mooring_sizes()(MS_NCURVESETS), 0);
    EXPECT_EQ(LINE_RAO_PRESENT(), 0);
    for (const char* text : {"Thruster data were not read", "ATA system data were not read",
                             "Curve data have not been read",
                             "Line dynamics transfer functions have not been read"}) {
        EXPECT_EQ(count_containing(text), 1) << text;
    }
    // In batch mode a failed read leaves the menu.
    reset_all();
    // With batch set, the first failed read returns -1, and the trailing "0" is never reached.
    begin("9\nempty.dat\n0\n", 1);
    EXPECT_EQ(reasys(), -1);
}

TEST_F(SysreadMenu, AllDataFromATarnoFileMakesFiveCallsInOrder) {
    dir.write("vessel.dat", "x\n");
    record_importers();
    // Item 6 on a plain file (type code 1) calls five importers with code 1. The empty answer
    // replies to the "strip" model question.
    begin("6\nvessel.dat\n\n0\n");
    EXPECT_EQ(reasys(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"MASS1", "RDRACO", "RWINCO", "RWFMTRA1", "RWACOF"}));
    const VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    // A total of 4 means each of the four statuses ended at 1.
    EXPECT_EQ(h.mass_status + h.ccur_status + h.cwin_status + h.cwad_status, 4);
    EXPECT_EQ(h.wfm_count, 1);
    EXPECT_EQ(PRECAL_STATE(), 2);
    EXPECT_EQ(count_containing("Do you want to use a \"strip\" model ?"), 1);
    // One "Input file:" line, after the mass data.
    const std::string report = file("REPORT.DAT");
    // find and rfind agree only when the text occurs once.
    EXPECT_EQ(report.find("Input file:"), report.rfind("Input file:"));
    EXPECT_NE(report.find("        * Vessel mass and added mass\n        Text : \n        Mass of test vessel\n"),
              std::string::npos);
}

TEST_F(SysreadMenu, AllDataFromAnInterfaceFileSkipsCurrentAndWind) {
    dir.write("vessel.zvf", "x\n");
    record_importers();
    begin("6\nvessel.zvf\n0\n");
    EXPECT_EQ(reasys(), 0);
    // For an interface file (type code 2), WZVFIN converts it first, with base "vessel", extension
    // "ZVF" and unit 30. Mass and transfer functions are then read with code 2, while current and
    // wind are skipped with a "(Proceeding)" note each.
    EXPECT_EQ(calls, (std::vector<std::string>{"WZVFIN vessel ZVF 30", "MASS2", "RWFMTRA2", "RWACOF"}));
    EXPECT_EQ(count_containing("(Proceeding)"), 2);
    EXPECT_EQ(count_containing("No current load coefficients exist in file vessel.zvf"), 1);
    EXPECT_EQ(count_containing("No wind load coefficients exist in file vessel.zvf"), 1);
}

TEST_F(SysreadMenu, AllDataStopsOnAFailedCurrentReadButNotOnAFailedMassRead) {
    dir.write("vessel.dat", "x\n");
    record_importers(0, -1);
    // With current status -1, item 6 stops after RDRACO and leaves out wind, transfer and drift.
    // The second visit, answered with empty lines, runs mass and current again and stops the same
    // way.
    begin("6\nvessel.dat\n6\n\n\n0\n");
    EXPECT_EQ(reasys(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"MASS1", "RDRACO", "MASS1", "RDRACO"}));
    calls.clear();
    reset_all();
    record_importers(-1);
    begin("6\nvessel.dat\n\n0\n");
    EXPECT_EQ(reasys(), 0);
    // A failed mass read in interactive mode does not stop item 6. All five importers still run,
    // and mass_status stays 0 with its message.
    EXPECT_EQ(calls, (std::vector<std::string>{"MASS1", "RDRACO", "RWINCO", "RWFMTRA1", "RWACOF"}));
    EXPECT_EQ(vessel_hydro_data().mass_status, 0);
    EXPECT_EQ(count_containing("Vessel mass and added mass coefficients have not been read"), 1);
    // Batch: the failed mass read leaves the menu.
    calls.clear();
    reset_all();
    record_importers(-1);
    begin("6\nvessel.dat\n", 1);
    EXPECT_EQ(reasys(), -1);
    EXPECT_EQ(calls, (std::vector<std::string>{"MASS1"}));
}

TEST_F(SysreadMenu, TransferFunctionDepthLines) {
    dir.write("vessel.dat", "x\n");
    record_importers(0, 0, 0, 0, 0, 500.0f);
    begin("4\nvessel.dat\n0\n");
    EXPECT_EQ(reasys(), 0);
    EXPECT_FLOAT_EQ(wfm_depth(), 500.0f);
    EXPECT_TRUE(lis_has("        * Transfer functions correspond to a water depth of     500.0 m"));
    reset_all();
    // A depth of 100000 m is reported as infinite water depth, both on the screen and in the
    // report. 500 m is printed with its value.
    record_importers(0, 0, 0, 0, 0, 100000.0f);
    begin("4\nvessel.dat\n0\n");
    EXPECT_EQ(reasys(), 0);
    EXPECT_TRUE(lis_has("        * Transfer functions correspond to infinite water depth"));
    EXPECT_NE(file("REPORT.DAT").find("        * Transfer functions correspond to infinite water depth\n"),
              std::string::npos);
}

TEST_F(SysreadMenu, DriftDampingToBeComputedIsEstimated) {
    dir.write("vessel.dat", "x\n");
    // The drift double sets wddc_status to 2. Item 5 answers this by calling CALC_WDDC, after
    // which the status is 1 and the environmental forces are marked invalid.
    record_importers(0, 0, 0, 0, 0, 500.0f, 2);
    ENV_FORCES_VALID() = 1;
    begin("5\nvessel.dat\n0\n");
    EXPECT_EQ(reasys(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"RWACOF", "CALC_WDDC"}));
    EXPECT_EQ(vessel_hydro_data().wddc_status, 1);
    EXPECT_EQ(ENV_FORCES_VALID(), 0);
    EXPECT_EQ(count_containing("Wave-drift damping coefficients are calculatedusing Aranha's method"), 1);
}

TEST_F(SysreadMenu, AbortedMenuRunsNoItem) {
    record_importers();
    // An empty batch script ends the dialogue at the first question, so no importer runs and the
    // status is negative.
    begin("", 1);
    EXPECT_LT(reasys(), 0);
    EXPECT_TRUE(calls.empty());
}

// ---- DP check -------------------------------------------------------------------

class DpCheck : public SysreadMenu {
protected:
    // Builds the thruster arrays from (type, dp) pairs, indexed from 1. It marks thrusters, DP and
    // ATA as on (1) and runs the check on unit 6. Going by the tests, a type 1 thruster gives 2
    // components and a type 2 thruster gives 1.
    int check(std::initializer_list<std::pair<int, int>> thrusters) {
        THRUSTER_ARRAYS& t = thruster_arrays();
        t.nthrus = 0;
        for (auto [type, dp] : thrusters) {
            ++t.nthrus;
            t.ithrty(t.nthrus) = type;
            t.ithrdp(t.nthrus) = dp;
        }
        THRUSTERS_PRESENT() = 1;
        DP_FLAG() = 1;
        ata_system().ata_state = 1;
        int status = 0;
        REASYS_DP_CHECK(6, status);
        return status;
    }
};

TEST_F(DpCheck, ComponentsAgainstControlledModes) {
    begin("");
    // With all 3 modes controlled, at least 3 components are needed. One type 1 thruster (2) or
    // one type 2 thruster (1) fails with -1.
    EXPECT_EQ(check({{1, 2}}), -1);
    EXPECT_TRUE(lis_has("  ATA system must control at least 3 components of thrust,"));
    EXPECT_TRUE(lis_has("  but only 2 components are available."));
    EXPECT_EQ(check({{2, 2}}), -1);
    EXPECT_TRUE(lis_has("  but only one component is available."));
    // With dp 1 the check returns 0 and leaves state and flag at 1. Four type 1 thrusters with dp
    // 2 give 8 components, and both move to 2.
    EXPECT_EQ(check({{1, 1}, {2, 1}}), 0);
    EXPECT_EQ(ata_system().ata_state, 1);
    EXPECT_EQ(DP_FLAG(), 1);
    EXPECT_EQ(check({{1, 2}, {1, 2}, {1, 2}, {1, 2}}), 0);
    EXPECT_EQ(ata_system().ata_state, 2);
    EXPECT_EQ(DP_FLAG(), 2);
    // Two controlled modes: one azimuth thruster is enough.
    thruster_arrays().control_mask(3) = 0;
    EXPECT_EQ(check({{1, 2}}), 0);
    EXPECT_EQ(ata_system().ata_state, 2);
    // No check without thrusters or with DP off.
    THRUSTERS_PRESENT() = 0;
    int status = 0;
    ata_system().ata_state = 1;
    REASYS_DP_CHECK(6, status);
    EXPECT_EQ(ata_system().ata_state, 1);
}

// ---- print/draw/store menu ----------------------------------------------------------

TEST(PrintMenuSplit, WorkSpaceForTheCurveWorkers) {
    // With 25000 words and 10 elements, length is 25000 - 56 + 1 = 24945, and area is a third of
    // it, 24945 / 3 = 8315. With 5000 or 20000 elements no area is left.
    const CurveWorkSplit s = curve_work_split(25000, 10);
    EXPECT_EQ(s.start, 56);
    EXPECT_EQ(s.length, 24945);
    EXPECT_EQ(s.area, 8315);
    EXPECT_LT(curve_work_split(25000, 5000).area, 1);
    EXPECT_LT(curve_work_split(25000, 20000).area, 1);
}

class PrintMenu : public SysreadMenu {
protected:
    // The same 25000 words as the split test above, passed to the menu as its work space.
    std::vector<float> work = std::vector<float>(25000, 0.0f);
    float depth = 1000.0f;
    void run() { PRINT_SYSTEM_MENU(work, position, depth); }
    // A vessel with its mass only, in six or three degrees of freedom.
    static void mass_only(bool six) {
        VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        h.DOF6 = six ? -1 : 0;
        const int n = six ? 6 : 3;
        h.mass_status = 1;
        h.smass.allocate({n, n});
        h.mass.allocate({n, n});
        for (int i = 1; i <= n; ++i) h.smass(i, i) = h.mass(i, i) = 1.0e6f;
        set_vessel_text(vessel_data_texts().mass_id, "Mass of test vessel");
    }
};

TEST_F(PrintMenu, EntriesByResultLevel) {
    begin("0\n");
    // Result level 4 hides the scale and water density entry, which level 5 shows. The TARNO file
    // entry appears at level 4.
    dlg_switches()[SW_IRESU] = 4;
    run();
    EXPECT_EQ(count_containing("SET SCALE AND WATER DENSITY"), 0);
    EXPECT_EQ(count_containing("WRITE DATA TO TARNO FILE"), 1);
    EXPECT_TRUE(lis_has(" PRINT/DRAW/STORE SYSTEM DATA                         TALVEX"));
    reset_all();
    begin("0\n");
    dlg_switches()[SW_IRESU] = 5;
    run();
    EXPECT_EQ(count_containing("SET SCALE AND WATER DENSITY"), 1);
}

TEST_F(PrintMenu, ScaleOffersFiftyAgainAfterTheAnswerOne) {
    // Scale 1 prints in full scale; the next visit of item 12 offers 50,
    // which the positioning system printout then shows.
    begin("12\n1.0 1.1\n1\nN\n12\n/ /\n1\nN\n0\n");
    dlg_switches()[SW_IRESU] = 5;
    run();
    EXPECT_EQ(count_containing("     * POSITIONING SYSTEM *"), 2);
    EXPECT_EQ(count_containing("SCALE     = 1 :"), 1);
    EXPECT_TRUE(lis_has("     SCALE     = 1 : 50.0"));
    EXPECT_TRUE(lis_has("     Water density :1.100 (ton/m**3)"));
    // Every visit starts again from scale 1.
    begin("1\nN\n0\n");
    run();
    EXPECT_EQ(count_containing("SCALE     = 1 :"), 0);
    EXPECT_EQ(count_containing("     * POSITIONING SYSTEM *"), 1);
}

TEST_F(PrintMenu, EntriesTwoEightNineTenEleven) {
    // No mooring system, no transfer functions, room for the curve work:
    // the curve workers run on their share of the work space (a wrong
    // share makes them report an error), the export writes 3 degrees of
    // freedom.
    mass_only(false);
    // Items 2, 8, 9, 10 and 11 in turn, with item 11 writing out.tzo. MS_MAXNELSUM is set after
    // begin(), which leaves it in place, and before run(), which reads it. With 10 elements the
    // split above leaves room for the curve workers.
    begin("2\n8\n\nN\n9\n0\n10\n11\nout.tzo\n0\n");
    mooring_sizes()(MS_MAXNELSUM) = 10;
    run();
    EXPECT_TRUE(lis_has("      NO MOORING SYSTEM !"));
    EXPECT_TRUE(lis_has(" Motion transfer functions have not been read"));
    EXPECT_EQ(count_containing("CHOOSE CURVE DATA TO BE WRITTEN TO FILE"), 1);
    EXPECT_EQ(count_containing("DISTANCE CALCULATIONS                                TALVEX"), 1);
    EXPECT_EQ(count_containing("ERROR IN ROUTINE DISTCA"), 0);
    EXPECT_EQ(count_containing("Work space too small"), 0);
    const auto three = e2e::split_lines(file("out.tzo"));
    ASSERT_FALSE(three.empty());
    EXPECT_EQ(three[0], "11000  Mass of test vessel");

    // Too little work space for the curves; transfer functions read; the
    // export writes 6 degrees of freedom (139-character titles).
    reset_all();
    mass_only(true);
    PRECAL_STATE() = 2;
    // With 5000 elements the split leaves no area. Items 8 and 9 each report the small work space,
    // which makes the count of 2, and the curve choice is never offered.
    mooring_sizes()(MS_MAXNELSUM) = 5000;
    begin("8\n9\n10\n0\n11\nsix.tzo\n0\n");
    run();
    EXPECT_EQ(count_containing(" Work space too small for the curve data of finite-element lines"), 2);
    EXPECT_EQ(count_containing("CHOOSE CURVE DATA TO BE WRITTEN TO FILE"), 0);
    const auto six = e2e::split_lines(file("six.tzo"));
    ASSERT_FALSE(six.empty());
    EXPECT_EQ(six[0].size(), 139u);
    EXPECT_EQ(six[0].substr(0, 26), "11000  Mass of test vessel");
}

// ---- vessel data dump -------------------------------------------------------------

class VesselDump : public SysreadMenu {
protected:
    // Unit 6 is opened on dump.txt so the dump goes to a file. Closing it before reading makes
    // sure the written text is in the file.
    std::string dump(int code) {
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        fio::open(6, "dump.txt", o);
        DUMP_VESSEL_DAT(code);
        fio::close(6);
        return dir.read("dump.txt");
    }
    // Builds one expected list-directed record, followed by its line end.
    static std::string list(std::initializer_list<fio::Value> v) { return fio::list_directed(v) + "\n"; }
};

TEST_F(VesselDump, TitlesOnlyForOtherCodes) {
    // Codes 7 and 0 select no section, so only the two title lines are written.
    EXPECT_EQ(dump(7), "\n ###### VESSEL_DAT-DUMP #####\n ###### END VESSEL_DAT-DUMP #####\n");
    EXPECT_EQ(dump(0), dump(7));
}

TEST_F(VesselDump, MassSectionInThreeDegreesOfFreedom) {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    h.mass.allocate({3, 3});
    h.mass(1, 1) = 1.5f;
    h.mass(2, 2) = 2.25f;
    h.mass(3, 3) = -1234567.0f;
    h.mass(1, 3) = 10.0f;
    VESSEL_DATA_TEXTS& t = vessel_data_texts();
    set_vessel_text(t.mass_id, "Mass id");
    set_vessel_text(t.stif_id, "");
    // The nine values fill the 3x3 stiffness matrix column by column, so its first printed row is
    // 1, 4, 7.
    t.stif = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    t.mass_r = {1.0f, 2.0f, 3.0f};
    t.stif_r = {4.0f, 5.0f};
    const std::string out = dump(1);
    // Matrices print row by row in fields 12 wide, so mass(1,3) shows at the end of the first row.
    // DOF6 prints as F. An empty stif_id prints as an empty string.
    const std::string expected =
        "\n ###### VESSEL_DAT-DUMP #####\n" + list({std::string_view("# DOF6:    "), false}) +
        list({std::string_view("# mass_id: "), std::string_view("Mass id")}) +
        list({std::string_view("# mass_r:  "), 1.0f, 2.0f, 3.0f}) +
        "        1.50        0.00       10.00\n"
        "        0.00        2.25        0.00\n"
        "        0.00        0.00 -1234567.00\n" +
        list({std::string_view("# stif_id: "), std::string_view("")}) +
        list({std::string_view("# stif_r:  "), 4.0f, 5.0f}) +
        "        1.00        4.00        7.00\n"
        "        2.00        5.00        8.00\n"
        "        3.00        6.00        9.00\n"
        " ###### END VESSEL_DAT-DUMP #####\n";
    EXPECT_EQ(out, expected);
    EXPECT_NE(out.find(" F\n"), std::string::npos);
}

TEST_F(VesselDump, DirectionsInDegreesAndFrequencyListAsPeriods) {
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    h.wfm_dir.allocate({2});
    h.wfm_dir(1) = 0.0f;
    h.wfm_dir(2) = 1.5707964f;  // pi/2
    h.wfm_fre.allocate({1});
    h.wfm_fre(1) = 6.2831855f;  // 2 pi
    h.wfm_isympr = 1;
    // Code 6 converts the directions from radians to degrees, so pi/2 prints as 90. The frequency
    // 2 pi prints as 1.0.
    const std::string out = dump(6);
    EXPECT_EQ(out, "\n ###### VESSEL_DAT-DUMP #####\n" + list({std::string_view("# wfm:")}) +
                       list({std::string_view("ndir"), 2}) + list({std::string_view("nfre"), 1}) +
                       list({std::string_view("isympr"), 1}) +
                       list({std::string_view("dir"), 0.0f, 90.0f}) +
                       list({std::string_view("fre"), 1.0f}) + " ###### END VESSEL_DAT-DUMP #####\n");

    // Current section: per direction the direction (F9.1) and its row.
    h.ccurq_dir.allocate({1});
    h.ccurq_dir(1) = 1.5707964f;
    h.ccurq.allocate({1, 3});
    h.ccurq(1, 1) = 1.0f;
    h.ccurq(1, 2) = 2.0f;
    h.ccurq(1, 3) = 3.0f;
    // Code 2 prints each current direction in degrees, then its row of coefficients.
    EXPECT_NE(dump(2).find("\n     90.0        1.00        2.00        3.00\n"), std::string::npos);
    // Drift: two indices of width 3 before the coefficients.
    h.cwad.allocate({1, 2, 3});
    h.cwad(1, 2, 3) = 7.0f;
    // Code 4 prints the first two indices of cwad before its coefficients; entries left unset
    // print as 0.00.
    EXPECT_NE(dump(4).find("\n  1  2        0.00        0.00        7.00\n"), std::string::npos);
    // Codes 3 and 5 still close with the END title.
    for (int code : {3, 5}) EXPECT_NE(dump(code).find("END VESSEL_DAT-DUMP"), std::string::npos);
}

}  // namespace

}  // namespace sysread_menu_tests
