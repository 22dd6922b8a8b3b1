// ctest-labels: system_writer
// The mooring-system and thruster file writer against files written by
// gfortran with the same record formats, read back through SYSTEM READ's
// own readers, and on its abort and failure paths; the fixed external
// force store's edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/shared_blocks.hpp"
#include "model/fixed_force.hpp"
#include "model/mooring_system.hpp"
#include "model/sysread_readers.hpp"
#include "model/system_reader.hpp"
#include "model/thruster_system.hpp"
#include "platform/fio/fio.hpp"
#include "presentation/record_out.hpp"
#include "presentation/system_file_writer.hpp"
#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "support/dialogue_harness.hpp"
#include "support/e2e.hpp"
#include "support/oracle.hpp"
#include "system_fixture.hpp"

namespace system_file_writer_tests {

namespace {

using namespace talvex;

// Reference text for a mode ("mooring" or "thruster") from the system_file_oracle program; the
// tests compare whole written files with it as strings, so any difference in spacing, digits or
// record order fails.
std::string oracle(const std::string& mode) { return e2e::oracle_output("system_file_oracle", mode); }

// The position record writes this heading as -90.000 degrees (see HandValuesOfTheFields), so 270
// degrees goes out in the negative range.
constexpr float kHeading = 4.712389f;  // 3 pi / 2

// Line-mode dialogue fixture whose model stores are cleared both before and after each test, so
// one test's mooring or thruster data cannot reach the next.
class SystemWriter : public dlgtest::LineMode {
protected:
    void SetUp() override {
        LineMode::SetUp();
        // Cleared after the base setup, so the reset runs against a fresh dialogue.
        reset_run_state();
    }
    void TearDown() override {
        // Cleared before the base teardown while the dialogue harness still exists.
        reset_run_state();
        LineMode::TearDown();
    }
    // Runs the writer with the script as the dialogue input (batch: an
    // exhausted script aborts the question).
    void write(const std::string& script, int mode, float x1 = 10.0f, float x2 = -5.25f, float x3 = 0.0f,
               float heading = kHeading) {
        begin(script, 1);
        // Mode -1 writes the mooring system and mode 0 the thrusters, as the tests below use it;
        // x1, x2, x3 and heading become the vessel position record.
        SYSTEM_FILE_WRITER(x1, x2, x3, heading, io_units().unit_vector(), mode);
        // Flushed so that file() sees every record the writer buffered.
        fio::flush_all();
    }
    static std::string mooring_script(const std::string& name, const std::string& text) {
        // Answers in order: the file name, N to appending (the append test answers Y), then the
        // description text.
        return name + "\nN\n" + text + "\n";
    }
    // Reads a mooring-system file into the model; the range check is off
    // so that an inilin 0 line can be read.
    int read_back(const std::string& name, float& x1, float& x2, float& x3, float& heading) {
        dlg_switches()[SW_IRCK] = 0;
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Old;
        // EXPECT rather than ASSERT, so a failed open still closes the unit and returns the
        // reader's status.
        EXPECT_EQ(fio::open(30, name, o), 0);
        std::string text;
        int st = 0;
        // st comes back 0 on a successful read; the tests treat any other value as failure.
        READ_SYSTEM_FILE(30, 6, x1, x2, x3, heading, text, st);
        fio::close(30);
        return st;
    }
    int read_thrusters(const std::string& name, std::string& text) {
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Old;
        EXPECT_EQ(fio::open(31, name, o), 0);
        int st = 0;
        // RTHRUS reads at most MAX_FILE_THRUSTERS thrusters into the shared thruster arrays, so
        // reset them first when the result matters.
        RTHRUS(31, 6, MAX_FILE_THRUSTERS, thruster_arrays(), THRUSTER_SPLIT_LENGTH, text, st);
        fio::close(31);
        return st;
    }
};

// The two record layouts checked against the gfortran oracle on the fixture system, then a second
// dialogue writes the thruster file with the same answers.
TEST_F(SystemWriter, MooringAndThrusterFilesEqualTheFortranRecords) {
    fixture::build_mooring();
    fixture::build_thrusters();
    write(mooring_script("moor.tvq", "Test mooring"), -1);
    const std::string moor = file("moor.tvq");
    EXPECT_EQ(moor, oracle("mooring"));
    // The table rows come from line 2, and the unused table is noted.
    EXPECT_EQ(moor.find("      9.00"), std::string::npos);
    EXPECT_TRUE(lis_has(" ** WARNING ** No line uses line characteristic  4"));

    write(mooring_script("thr.tvq", "Two thrusters"), 0);
    EXPECT_EQ(file("thr.tvq"), oracle("thruster"));
}

TEST_F(SystemWriter, HandValuesOfTheFields) {
    // Single values through the file: heading 3 pi/2, tension 1 234 567 N,
    // alfa 350 deg, capacity 800 kN, a length of -12345.6 m.
    fixture::build_mooring();
    fixture::build_thrusters();
    write(mooring_script("moor.tvq", "x"), -1);
    const std::string moor = file("moor.tvq");
    // Position record: x1 10, x2 -5.25, x3 0 and heading -90.000 degrees.
    EXPECT_NE(moor.find("\n   10.000      -5.2500       0.0000      -90.000    \n"), std::string::npos);
    EXPECT_NE(moor.find("\n  -10.000       1234.6       0.0000    \n"), std::string::npos);
    EXPECT_NE(moor.find("\n  -12346.      0.50000E-01\n"), std::string::npos);
    write(mooring_script("thr.tvq", "x"), 0);
    // Thruster 1: force 100 kN, direction 90.00 degrees, type 1, capacity 800 kN, ithrdp 2.
    EXPECT_NE(file("thr.tvq").find("      100.     90.00   1       800.     2\n"), std::string::npos);
}

TEST_F(SystemWriter, RoundTripThroughTheReaderGivesTheSameFile) {
    fixture::build_mooring();
    write(mooring_script("A.tvq", "Round trip text"), -1);
    // Cleared so every checked value below can only have come from the file.
    reset_model_store();
    float x1 = 0, x2 = 0, x3 = 0, head = 0;
    ASSERT_EQ(read_back("A.tvq", x1, x2, x3, head), 0);

    // The values the file carries, at the precision of their fields.
    MOORING_SYSTEM& m = mooring_system();
    // Relative tolerance of five significant digits plus a small absolute term for zero: for
    // 1234600 it allows about 62 N.
    auto sig5 = [](float a, float b) { return std::fabs(a - b) <= 5.0e-5f * std::fabs(b) + 1e-6f; };
    EXPECT_FLOAT_EQ(x1, 10.0f);
    // The -90 degrees in the file reads back as -pi/2, not the 3 pi/2 given to the writer.
    EXPECT_NEAR(head, -fixture::rad(90.0f), 1e-6f);
    EXPECT_EQ(line_views().nlin(), 4);
    EXPECT_EQ(line_views().nchar(), 4);
    EXPECT_EQ(line_views().nbuoy(), 1);
    // The line list keeps the fixture's order 4, 2, 1, 7, not numeric order.
    const int order[4] = {4, 2, 1, 7};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m.line_list(i + 1), order[i]);
    // Readable only because read_back switched the range check off.
    EXPECT_EQ(m.inilin(7), 0);
    // The file holds kN to one decimal, so 1234567 N comes back as 1234600 N.
    EXPECT_TRUE(sig5(m.tens(4), 1234600.0f)) << m.tens(4);
    EXPECT_NEAR(m.alfa(4), fixture::rad(-10.0f), 1e-6f);
    EXPECT_TRUE(sig5(m.xhor(2), 881.8f));
    EXPECT_TRUE(sig5(m.x2ganc(1), -650.5f));
    EXPECT_TRUE(sig5(m.tpx1(7), -12346.0f));
    EXPECT_EQ(m.nseg(1), 2);
    EXPECT_EQ(m.nea(2), 3);
    EXPECT_TRUE(sig5(m.stress(2, 3), 3.0e8f));
    EXPECT_FLOAT_EQ(m.strain(2, 3), 0.03f);
    EXPECT_NEAR(m.dia(1), 0.0766f, 5e-5f);                                 // F8.4
    EXPECT_TRUE(std::fabs(m.emod(1) - 0.1636e12f) <= 5e-4f * 0.1636e12f);  // G11.4
    EXPECT_NEAR(m.uwiw(1), 973.7f, 0.05f);                                 // F7.4 of kN/m
    EXPECT_EQ(m.linpty(3), 1);
    EXPECT_EQ(m.nvl(3), 1);
    EXPECT_NEAR(m.xllc(3, 1, 2), 300.25f, 0.005f);    // F10.2
    EXPECT_NEAR(m.tenslc(3, 1, 2), 800.5e3f, 50.0f);  // F10.1 of kN
    EXPECT_NEAR(m.susplc(3, 1, 2), 270.75f, 0.005f);
    EXPECT_EQ(m.nfz(1), 2);
    EXPECT_TRUE(sig5(m.bmass(1), 50000.0f));
    EXPECT_TRUE(sig5(m.fbuoy(1, 2), 50.0e3f));

    // Writing again from the read-back position must give identical bytes, so writer and reader
    // lose nothing between them at the file's precision.
    write(mooring_script("B.tvq", "Round trip text"), -1, x1, x2, x3, head);
    EXPECT_EQ(file("B.tvq"), file("A.tvq"));
}

TEST_F(SystemWriter, ThrusterRoundTripThroughRthrus) {
    fixture::build_thrusters();
    write(mooring_script("TA.tvq", "Two thrusters"), 0);
    reset_thruster_arrays();
    std::string text;
    ASSERT_EQ(read_thrusters("TA.tvq", text), 0);
    const THRUSTER_ARRAYS& t = thruster_arrays();
    ASSERT_EQ(t.nthrus, 2);
    // The 315 degrees written as -45.00 reads back as -pi/4.
    EXPECT_NEAR(t.tdir(2), fixture::rad(-45.0f), 1e-5f);
    EXPECT_FLOAT_EQ(t.ftmax(2), 600.0e3f);
    EXPECT_EQ(t.ithrdp(1), 2);
    EXPECT_FLOAT_EQ(t.ttpx2(2), 10.5f);
    write(mooring_script("TB.tvq", "Two thrusters"), 0);
    EXPECT_EQ(file("TB.tvq"), file("TA.tvq"));
}

// With no lines at all, the file has a position record, the default description, the end markers
// and the two listing notes.
TEST_F(SystemWriter, EmptySystemGivesPositionAndEndWithTwoNotes) {
    write(mooring_script("e.tvq", ""), -1);
    const auto lines = e2e::split_lines(file("e.tvq"));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], " VESSEL POSITION");
    // An empty description falls back to the default text, padded with blanks to the field width.
    EXPECT_EQ(lines[2], " Mooring system" + std::string(58, ' '));
    EXPECT_EQ(lines[5], " 'End of data");
    EXPECT_EQ(lines[6], " END");
    EXPECT_TRUE(lis_has("     No line data !"));
    EXPECT_TRUE(lis_has("     No line characteristic data !"));
}

TEST(SystemWriterText, DescriptionTexts) {
    struct Case {
        const char* answer;
        const char* expected;
    };
    // Blank usable text falls back to the default: an empty answer, one made only of blanks and
    // quotes, and one whose words start after 31 blanks; a single leading quote is dropped.
    const Case cases[] = {
        {"", "Mooring system"},
        {"                               late text", "Mooring system"},
        {"'quoted", "quoted"},
        {" ' '' ", "Mooring system"},
        {"Plain text", "Plain text"},
    };
    for (const Case& c : cases) {
        // Trimmed because the returned description is padded with blanks.
        EXPECT_EQ(rtrim_blanks(system_file_description(c.answer, "Mooring system")), c.expected)
            << c.answer;
    }
}

TEST_F(SystemWriter, AppendingKeepsOneEndAndBothReadersFindTheirSections) {
    fixture::build_mooring();
    fixture::build_thrusters();
    write(mooring_script("both.tvq", "Moorings"), -1);
    // Y appends the thruster section to the existing mooring file.
    write("both.tvq\nY\nThrusters\n", 0);
    const std::string text = file("both.tvq");
    std::size_t ends = 0;
    for (const auto& l : e2e::split_lines(text))
        if (l == " END") ++ends;
    // Appending replaces the old END, so the file still ends once.
    EXPECT_EQ(ends, 1u);
    reset_model_store();
    reset_thruster_arrays();
    float x1, x2, x3, h;
    EXPECT_EQ(read_back("both.tvq", x1, x2, x3, h), 0);
    EXPECT_EQ(line_views().nlin(), 4);
    std::string t;
    // The thruster reader finds its section in the same file the mooring reader has just read.
    EXPECT_EQ(read_thrusters("both.tvq", t), 0);
    EXPECT_EQ(thruster_arrays().nthrus, 2);
}

TEST_F(SystemWriter, AbortsAndFailuresLoseNothing) {
    fixture::build_mooring();
    dir.write("keep.tvq", "old contents\n");
    // Script ends at the description question; then at the name question.
    write("keep.tvq\nN\n", -1);
    // Aborting at the description leaves the existing file untouched, so the writer must not open
    // it for writing before that answer.
    EXPECT_EQ(file("keep.tvq"), "old contents\n");
    write("", -1);
    // An empty script aborts the name question, so the default file new_moor.tvq is never created.
    EXPECT_FALSE(dir.exists("new_moor.tvq"));

    // Thruster mode without thrusters never opens the default file.
    dir.write("new_moor.tvq", "previous\n");
    // An empty name answer takes the default file name.
    write("\nN\nx\n", 0);
    EXPECT_EQ(file("new_moor.tvq"), "previous\n");
    EXPECT_TRUE(lis_has("     No thrusters !"));

    // More thrusters than a file takes.
    thruster_arrays().nthrus = 13;
    write("\nN\nx\n", 0);
    EXPECT_EQ(file("new_moor.tvq"), "previous\n");
    EXPECT_TRUE(lis_has(" ** WARNING ** At most 12 thrusters can be written"));
}

TEST_F(SystemWriter, FullDeviceIsReported) {
    // Writes to /dev/full fail for lack of space, which exercises the writer's error report.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    fixture::build_mooring();
    // Cleared first so the -1 can only come from this write.
    ERRFLAG_CLEAR();
    write(mooring_script("/dev/full", "x"), -1);
    EXPECT_EQ(ERRFLAG_TEST(), -1);
    EXPECT_GT(count_containing("Error writing file /dev/full"), 0) << lis();
}

TEST(SystemWriterRun, WrittenFilesReadBackAndWriteTheSameBytes) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.files["spar.tvq"] = e2e::example("spar/spar.tvq");
    o.files["thrusters.tvq"] = e2e::example("semisub/thrusters.tvq");
    const std::string start = "N\n3\n\nN\nRun one\nSecond line\n";
    // Each helper is one menu visit ending with 0; store answers N to appending and gives a
    // description.
    auto read = [](const char* item, const char* name) { return std::string("1\n") + item + "\n" + name + "\n\n0\n"; };
    auto store = [](const char* item, const char* name) {
        return std::string("4\n") + item + "\n" + name + "\nN\nSpar system\n0\n";
    };
    // Mooring: read the example, store A, read A, store B; thrusters likewise with TA and TB; 99
    // ends the run.
    o.files["TALVEX.INP"] = start + read("7", "spar.tvq") + store("6", "A.tvq") + read("7", "A.tvq") +
                            store("6", "B.tvq") + read("9", "thrusters.tvq") + store("7", "TA.tvq") +
                            read("9", "TA.tvq") + store("7", "TB.tvq") + "99\n";
    const auto r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    // Guards against the run reaching the placeholder message instead of the writer.
    EXPECT_EQ(lis.find("SYSTEM_FILE_WRITER is not available yet"), std::string::npos);
    EXPECT_EQ(lis.find("INPUT NOT ACCEPTED"), std::string::npos);
    ASSERT_TRUE(r.has("A.tvq") && r.has("TA.tvq"));
    EXPECT_NE(r.file("A.tvq").find(" LINE CHARACTERISTIC DATA\n"), std::string::npos);
    // A file stored, read back and stored again must keep the same bytes in the full program too.
    EXPECT_EQ(r.file("A.tvq"), r.file("B.tvq"));
    EXPECT_NE(r.file("TA.tvq").find(" THRUSTER DATA\n"), std::string::npos);
    EXPECT_EQ(r.file("TA.tvq"), r.file("TB.tvq"));
}

// ---- fixed external force ----------------------------------------------------------

TEST(FixedForce, StoreEdgeCases) {
    // Started from a clean store, so the first read must give all zeros.
    reset_fixed_force();
    using F = std::vector<float>;
    std::vector<float> f6(6), f3(3), p3(3), p2(2);

    ASSERT_TRUE(get_fixedforce(std::span<float>(f6), std::span<float>(p3)));
    EXPECT_EQ(f6, F(6, 0.0f));
    EXPECT_EQ(p3, F(3, 0.0f));

    // An empty optional leaves that argument out of the call; ok is the expected return, and the
    // *_after vectors are the six force and three point values read back after the step.
    struct Step {
        std::optional<F> force, point;
        bool ok;
        F force_after, point_after;
    };
    // A 3-component force sets components 1, 2 and 6 (7, 8, 9 go to places 1, 2, 6), and a
    // 2-component point sets only x and y; a valid force with a bad point is kept, so the force is
    // stored before the point is checked.
    const Step steps[] = {
        {F{1, 2, 3, 4, 5, 6}, F{1, 2, 3}, true, {1, 2, 3, 4, 5, 6}, {1, 2, 3}},
        {F{7, 8, 9}, std::nullopt, true, {7, 8, 3, 4, 5, 9}, {1, 2, 3}},
        {std::nullopt, F{10, 20}, true, {7, 8, 3, 4, 5, 9}, {10, 20, 3}},
        // A wrong force size stops before the point is looked at.
        {F{1, 1, 1, 1}, F{0, 0, 0}, false, {7, 8, 3, 4, 5, 9}, {10, 20, 3}},
        {F{1, 1, 1, 1, 1, 1}, F{5}, false, {1, 1, 1, 1, 1, 1}, {10, 20, 3}},
        {std::nullopt, std::nullopt, true, {1, 1, 1, 1, 1, 1}, {10, 20, 3}},
    };
    for (const Step& s : steps) {
        // Raised before every step, so the 0 read after a successful call shows that success
        // clears the flag.
        ERRFLAG_SET();
        std::optional<std::span<const float>> fo, po;
        if (s.force) fo = std::span<const float>(*s.force);
        if (s.point) po = std::span<const float>(*s.point);
        EXPECT_EQ(set_fixedforce(fo, po), s.ok);
        EXPECT_EQ(ERRFLAG_TEST(), s.ok ? 0 : -1);
        ASSERT_TRUE(get_fixedforce(std::span<float>(f6), std::span<float>(p3)));
        EXPECT_EQ(f6, s.force_after);
        EXPECT_EQ(p3, s.point_after);
    }
    // Reading through 3 components and a 2-component point.
    ASSERT_TRUE(set_fixedforce(std::span<const float>(F{1, 2, 3, 4, 5, 6})));
    ASSERT_TRUE(get_fixedforce(std::span<float>(f3), std::span<float>(p2)));
    EXPECT_EQ(f3, (F{1, 2, 6}));
    // The point still holds the 10, 20 set in the steps, since this call passes no point.
    EXPECT_EQ(p2, (F{10, 20}));
    // A wrong size on reading leaves the output alone and raises the flag.
    std::vector<float> f4(4, -1.0f);
    // Four components is neither 3 nor 6.
    EXPECT_FALSE(get_fixedforce(std::span<float>(f4)));
    EXPECT_EQ(f4, F(4, -1.0f));
    EXPECT_EQ(ERRFLAG_TEST(), -1);
    reset_fixed_force();
}

}  // namespace

}  // namespace system_file_writer_tests
