// ctest-labels: frame_model_mends
// Faults found by running the shipped examples as an engineer would: a
// mooring that comes back once the model is mended, buoy tables that keep
// their points, "E" that is a word and not a number, the capacity offered
// for a thruster in an empty slot, a table typed anew that keeps no columns
// of the computed one, and the printout of a spectrum read from a file.
#include <gtest/gtest.h>

#include <string>

#include "edit_fixture.hpp"
#include "model/env_fixture.hpp"
#include "modify_fixture.hpp"
#include "menus/edit_editors.hpp"
#include "support/e2e.hpp"
#include "utility/text_words.hpp"

namespace frame_model_mends_tests {

namespace {

// The start answers of a line-mode run with the pauses off.
const char* const kStart = "@ WAIT OFF\nN\n3\n\nN\na\nb\n";

std::string answers(std::initializer_list<const char*> words) {
    std::string s = kStart;
    for (const char* w : words) s += std::string(w) + "\n";
    return s;
}

e2e::RunResult run_example(const e2e::ScratchDir& dir, const std::string& example,
                           std::initializer_list<const char*> files, const std::string& script) {
    e2e::RunOptions o;
    for (const char* f : files) o.files[f] = e2e::example(example + "/" + f);
    o.files["TALVEX.INP"] = script;
    return e2e::run_talvex(dir, o);
}

// A line whose characteristic is missing clears the mooring on leaving
// SYSTEM.MODIFY; once the characteristic exists and the menu is left
// again, the mooring is back and the static mooring force is computed.
TEST(FrameModelMends, MooringIsBackWhenTheModelIsMended) {
    e2e::ScratchDir dir;
    const auto r = run_example(dir, "semisub", {"semisub.tvq", "thrusters.tvq", "ENV.DAT"},
                               answers({"1", "7", "semisub.tvq", "0", "3", "2", "3", "N", "8", "E", "5", "0", "0",
                                        "3", "3", "2", "E", "4", "1", "0", "0", "7", "N", "2", "N", "99"}));
    ASSERT_FALSE(r.timed_out);
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_EQ(lis.find("No mooring system exists"), std::string::npos) << lis;
    EXPECT_EQ(lis.find("Singular Jacobian"), std::string::npos);
    EXPECT_NE(lis.find("* STATIC MOORING FORCE *"), std::string::npos) << lis;
}

// "E" ends a selection; it is no number and creates no characteristic.
TEST(FrameModelMends, BareEIsNotANumber) {
    struct Case {
        const char* text;
        int status;  // 0 a number, 1 not a number
        float value;
    };
    const Case cases[] = {
        {"E", 1, 0.0f},
        {"1E", 1, 0.0f},
        {"E5", 1, 0.0f},
        {"-E", 1, 0.0f},
        {"1E-", 1, 0.0f},
        {"1E5", 0, 1.0e5f},
        {"1.E+2", 0, 100.0f},
        {"1D2", 0, 100.0f},
        {"-2.5e-1", 0, -0.25f},
        {"7", 0, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        float real = -99.0f;
        int integer = -99, status = -99;
        talvex::DECODE_NUMBER(real, integer, std::string_view(c.text), status);
        EXPECT_EQ(status, c.status);
        if (c.status == 0)
            EXPECT_FLOAT_EQ(real, c.value);
        else
            EXPECT_EQ(real, -99.0f);
    }

    e2e::ScratchDir dir;
    const auto r = run_example(dir, "semisub", {"semisub.tvq", "thrusters.tvq", "ENV.DAT"},
                               answers({"1", "7", "semisub.tvq", "0", "3", "3", "2", "E", "E", "0", "0", "0", "99"}));
    ASSERT_FALSE(r.timed_out);
    const std::string lis = r.file("TALVEX.LIS");
    // "E" at "How many NEW line characteristics ?" is refused, not read as
    // 1; at the console alone the refusal is the plain one and the question
    // is asked again (here answered 0).
    const auto at = lis.find("How many NEW line characteristics ?");
    ASSERT_NE(at, std::string::npos) << lis;
    EXPECT_NE(lis.find(" Not a number: E", at), std::string::npos) << lis;
    EXPECT_NE(lis.find("No line characteristics have been selected", at), std::string::npos) << lis;
    EXPECT_EQ(lis.find("The following line characteristics have been selected:\n    2"), std::string::npos) << lis;
}

using FrameModelEditors = modtest::VesselEditors;

// A new thruster in a slot beyond the old count is offered 400 kN, whatever
// a reader left in that slot.
TEST_F(FrameModelEditors, NewThrusterInAnEmptySlotIsOffered400kN) {
    begin("1\n1\n\n\n\n\n\n\n0\n");
    talvex::thruster_arrays().ftmax(1) = 8.0e5f;  // a reader's record default
    modtest::run_thruster_editor();
    const auto cap = prompts("Capacity of thruster 1 ( kN )");
    ASSERT_EQ(cap.size(), 1u);
    EXPECT_NE(cap[0].find("400.000"), std::string::npos) << cap[0];
    EXPECT_EQ(talvex::thruster_arrays().ftmax(1), 4.0e5f);
}

using FrameModelBuoys = edittest::EditorTest;

// A buoy force table that grows keeps its points: point l is offered the
// old point l, a new point the old last one, and the coefficients stay.
TEST_F(FrameModelBuoys, LongerForceTableKeepsItsPoints) {
    // Buoy 1 from 2 to 3 points; every default kept but the new position.
    start("3\n1\n3\n\n\n\n\n5\n\n0\n");
    add_buoys(1);
    m.nfz(1) = 2;
    m.zbuoy(1, 1) = -5.0f;
    m.zbuoy(1, 2) = 0.0f;
    m.fbuoy(1, 1) = 1.0E5f;
    m.fbuoy(1, 2) = 2.5E5f;
    const float coef[5] = {2000.0f, 3000.0f, 15000.0f, 1.0f, 0.5f};
    for (int w = 0; w < 5; ++w) m.buoy_real(1, 5 + w) = coef[w];
    talvex::MODBUO(6);
    ASSERT_EQ(m.nfz(1), 3);
    EXPECT_EQ(m.zbuoy(1, 1), -5.0f);
    EXPECT_EQ(m.zbuoy(1, 2), 0.0f);
    EXPECT_EQ(m.zbuoy(1, 3), 5.0f);
    EXPECT_EQ(m.fbuoy(1, 1), 1.0E5f);
    EXPECT_EQ(m.fbuoy(1, 2), 2.5E5f);
    EXPECT_EQ(m.fbuoy(1, 3), 2.5E5f);  // the old last force, not a coefficient
    EXPECT_EQ(m.cdh(1), 2000.0f);
    EXPECT_EQ(m.cdv(1), 3000.0f);
    EXPECT_EQ(m.bmass(1), 15000.0f);
    EXPECT_EQ(m.cmh(1), 1.0f);
    EXPECT_EQ(m.cmv(1), 0.5f);
}

// A computed characteristic switched to direct input and typed anew keeps
// none of the computed table's transverse and vertical tensions or its
// second level.
TEST_F(FrameModelBuoys, TableTypedAnewCarriesNoStaleColumns) {
    // Method of characteristic 1: direct input, 3 entries, all data given.
    start(
        "3\n1\n1\n3\ny\n"
        "100\n500\n400\n10\n50\n"
        "200\n900\n800\n20\n90\n"
        "300\n1500\n1400\n30\n150\nE\n0\n");
    add_cat(1, 1);
    add_line(4, 1);
    m.nvl(1) = 2;
    for (int p = 1; p <= talvex::MAX_TABLE_POINTS; ++p)
        for (int v = 1; v <= talvex::MAX_LEVELS; ++v) {
            m.tenslc(p, v, 4) = 3.0e6f;
            m.tylc(p, v, 4) = 2.0e5f;
            m.tzlc(p, v, 4) = 1.79e6f;
        }
    talvex::MODCHA(6);
    EXPECT_EQ(m.linpty(1), 1);
    EXPECT_EQ(m.nvl(1), 1);
    const float typed[3] = {5.0e5f, 9.0e5f, 1.5e6f};
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(m.tenslc(p, 1, 4), typed[p - 1]) << p;
        EXPECT_EQ(m.txlc(p, 1, 4), typed[p - 1] - 1.0e5f) << p;
    }
    for (int p = 1; p <= talvex::MAX_TABLE_POINTS; ++p)
        for (int v = 1; v <= talvex::MAX_LEVELS; ++v) {
            EXPECT_EQ(m.tylc(p, v, 4), 0.0f) << p << " " << v;
            EXPECT_EQ(m.tzlc(p, v, 4), 0.0f) << p << " " << v;
        }
    EXPECT_EQ(m.tenslc(1, 2, 4), 0.0f);
}

// The printout of a spectrum read from a POSITION file names the stored
// table's numbers of directions and frequencies.
class FrameModelEnvironment : public envtest::EnvDialogue {};

TEST_F(FrameModelEnvironment, FileSpectrumPrintoutShowsTheStoredTable) {
    std::string text = "POSITION 60N 3E\nYear : 2024 1 15 6\n  Wind dir : 270 15.0 x x 0.5 45 x x x\nfr / dir 0 90\n";
    for (int i = 1; i <= 100; ++i) text += std::to_string(0.005 * i) + " 1.0 0.5\n";
    dir.write("ENV.DAT", text);
    begin("5\n7\n0\n4\n0\n");
    talvex::LTS_SET_FLAG(-1);
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Old;
    ASSERT_EQ(fio::open(16, "ENV.DAT", o), 0);
    int unchanged = 1, status = 0;
    try {
        talvex::REAENV(16, 1, unchanged, status);
    } catch (const talvex::StopRun&) {
    }
    ASSERT_EQ(status, 0) << lis();
    // 100 rows of the file and the zero row before them.
    ASSERT_EQ(talvex::GET_WAVESPECTRUM().ndir(), 2);
    ASSERT_EQ(talvex::GET_WAVESPECTRUM().nfre(), 101);
    talvex::PRINT_ENVIRONMENT(20, 0);
    const std::string report = file("REPORT.DAT");
    EXPECT_NE(report.find("Number of directions .............. :       2"), std::string::npos) << report;
    EXPECT_NE(report.find("Number of frequencies  .............:     101"), std::string::npos) << report;
}

}  // namespace

}  // namespace frame_model_mends_tests
