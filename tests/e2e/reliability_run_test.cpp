// ctest-labels: reliability
// Whole runs in a scratch folder for the faults where work was lost, a run
// never ended or a failure was reported as success: a macro file that
// answers nothing, the running script named as an output file, a report
// that cannot be written, earlier results overwritten, a record without a
// line end, a file on a read-only mount, and a characteristic that never
// reaches the pretension of its line.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/reader_fixture.hpp"
#include "support/e2e.hpp"

namespace reliability_run_tests {

namespace {

// Pauses off, then the start answers: no long-term run, 3 degrees of
// freedom, the report file (REPORT.DAT unless named), no appending, two
// run lines.
std::string start(const std::string& report = "", const std::string& append = "N") {
    return "@ WAIT OFF\nN\n3\n" + report + "\n" + append + "\nRun one\nRun two\n";
}

// A case of the tables below: an input (a script or a file), the exit code
// or status it ends with, and a message it must give.
struct Case {
    const char* what;
    std::string input;
    int code;
    const char* message;
};

// ---- a macro file that gives no answer ------------------------------------------

TEST(Reliability, MacroThatAnswersNothingEndsItsRepetition) {
    const char* const bodies[] = {" @ CLOSE\n", " @ STATUS\n", "' only a comment\n' and another\n"};
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        e2e::ScratchDir dir;
        const auto r = e2e::run_script(dir, start() + "@ DO E 2000000000\n99\n", {{"E.MAC", body}});
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const std::string lis = r.file("TALVEX.LIS");
        EXPECT_TRUE(e2e::contains(lis, " Macro file E.MAC gave no answer: repetition ended")) << lis.substr(0, 4000);
        EXPECT_LT(lis.size(), 200000u);  // one pass, not a disk filled with passes
    }
}

// A file that answers is repeated as asked.
TEST(Reliability, MacroThatAnswersIsRepeated) {
    e2e::ScratchDir dir;
    // Into the SYSTEM READ menu and back.
    const auto r = e2e::run_script(dir, start() + "@ DO E 3\n99\n", {{"E.MAC", " 1\n 0\n"}});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_FALSE(e2e::contains(lis, "gave no answer"));
    EXPECT_TRUE(e2e::contains(lis, "    Computations performed     3 times")) << lis;
}

// ---- the file being read is never opened for writing ----------------------------

TEST(Reliability, RunningScriptIsNeverAnOutputFile) {
    const Case cases[] = {
        {"@ OPEN", start() + "@ OPEN TALVEX.INP\nY\n99\n", 0, " File TALVEX.INP is in use: not possible to write it"},
        {"@ CREATE", start() + "@ CREATE talvex.inp\nY\n99\n", 0, "is in use: not possible to write it"},
        {"@ MSG_F", start() + "@ MSG_F TALVEX.INP\n@ MSG lost line\n99\n", 0,
         " Not possible to open message file : TALVEX.INP"},
        {"report", start("TALVEX.INP") + "99\n", 1, "File is in use by the program and cannot be written : TALVEX.INP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::ScratchDir dir;
        const auto r = e2e::run_script(dir, c.input);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, c.code) << r.err;
        EXPECT_EQ(r.file("TALVEX.INP"), c.input);  // the script is whole
        EXPECT_TRUE(e2e::contains(r.file("TALVEX.LIS"), c.message)) << r.file("TALVEX.LIS");
        EXPECT_FALSE(r.has("TALVEX.INP.bak"));
    }
}

// ---- a report that cannot be written is not reported as written ----------------

// Runs as an ordinary user when the tests run as root (root may write any
// file), in a folder that user may write.
e2e::RunResult run_unprivileged(const e2e::ScratchDir& dir, const std::string& script) {
    dir.write("TALVEX.INP", script);
    std::vector<std::string> argv{TALVEX_EXE, "-L"};
    if (::geteuid() == 0) {
        ::chmod(dir.path().c_str(), 0777);
        argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    }
    return e2e::run_program(dir, argv, {}, "", 60);
}

TEST(Reliability, ReadOnlyReportIsRefusedAndKept) {
    if (::geteuid() == 0 && ::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "root without setpriv";
    for (const char* append : {"N", "Y"}) {
        SCOPED_TRACE(append);
        e2e::ScratchDir dir;
        dir.write("REPORT.DAT", "earlier results\n");
        ::chmod((dir / "REPORT.DAT").c_str(), 0444);
        const auto r = run_unprivileged(dir, start("", append) + "99\n");
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.file("REPORT.DAT"), "earlier results\n");
        const std::string lis = r.file("TALVEX.LIS");
        EXPECT_TRUE(e2e::contains(lis, "Error opening file")) << lis;
        EXPECT_TRUE(e2e::contains(lis, "FILE NAME: REPORT.DAT"));
        EXPECT_TRUE(e2e::contains(lis, "IOSTAT =   607"));
        EXPECT_FALSE(e2e::contains(lis, "Report written to file:"));
    }
}

TEST(Reliability, FailedReportWritesEndTheRunAsAFailure) {
    e2e::ScratchDir dir;
    const auto r = e2e::run_script(dir, start("/dev/full") + "99\n");
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1);
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_TRUE(e2e::contains(lis, "Writing the Report file failed : /dev/full")) << lis;
    EXPECT_FALSE(e2e::contains(lis, "Report written to file:"));
}

// ---- earlier results are kept ---------------------------------------------------

TEST(Reliability, OverwrittenReportAndMessageFilesKeepTheirPredecessors) {
    e2e::ScratchDir dir;
    const auto r = e2e::run_script(dir, start() + "@ MSG_F log.txt\n@ MSG new message\n@ MSG_F CLOSE\n99\n",
                                   {{"REPORT.DAT", "earlier results\n"}, {"log.txt", "earlier messages\n"}});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.file("REPORT.DAT.bak"), "earlier results\n");
    EXPECT_FALSE(e2e::contains(r.file("REPORT.DAT"), "earlier results"));
    EXPECT_TRUE(e2e::contains(r.file("REPORT.DAT"), "Run one"));
    EXPECT_EQ(r.file("log.txt.bak"), "earlier messages\n");
    EXPECT_EQ(r.file("log.txt"), " new message\n");
}

TEST(Reliability, AppendedReportNeedsNoCopy) {
    e2e::ScratchDir dir;
    const auto r = e2e::run_script(dir, start("", "Y") + "99\n", {{"REPORT.DAT", "earlier results\n"}});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_FALSE(r.has("REPORT.DAT.bak"));
    const std::string report = r.file("REPORT.DAT");
    EXPECT_EQ(report.rfind("earlier results\n", 0), 0u);
    EXPECT_TRUE(e2e::contains(report, "Run one"));
}

// ---- input records are bounded --------------------------------------------------

TEST(Reliability, RecordWithoutLineEndIsAReadError) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
    };
    const Case cases[] = {{"/dev/zero", {}}, {"big.tvq", {{"big.tvq", std::string(3u << 20, 'x')}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::ScratchDir dir;
        const auto r = e2e::run_script(dir, start() + "1\n7\n" + c.name + "\n0\n99\n", c.files);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const std::string lis = r.file("TALVEX.LIS");
        EXPECT_TRUE(e2e::contains(lis, "A record longer than 1048576 characters")) << lis.substr(0, 4000);
    }
}

// ---- files on a read-only file system are read -----------------------------------

TEST(Reliability, MooringFileOnAReadOnlyMountIsRead) {
    e2e::ScratchDir dir;
    std::filesystem::create_directory(dir / "ro");
    dir.write("ro/semisub.tvq", e2e::example("semisub/semisub.tvq"));
    const std::string script = start() + "1\n7\nro/semisub.tvq\n0\n99\n";
    dir.write("TALVEX.INP", script);
    std::vector<std::string> argv;
    if (::geteuid() == 0) {
        // A private mount namespace in which the folder is a read-only bind
        // mount of itself.
        const std::string ro = (dir / "ro").string();
        argv = {"/usr/bin/unshare", "-m", "/bin/sh", "-c",
                "mount --bind '" + ro + "' '" + ro + "' && mount -o remount,bind,ro '" + ro + "' && exec '" +
                    TALVEX_EXE + "' -L"};
    } else {
        ::chmod((dir / "ro/semisub.tvq").c_str(), 0444);
        ::chmod((dir / "ro").c_str(), 0555);
        argv = {TALVEX_EXE, "-L"};
    }
    const auto r = e2e::run_program(dir, argv, {}, "", 60);
    ::chmod((dir / "ro").c_str(), 0755);
    if (::geteuid() == 0 && r.exit_code != 0 && !r.has("TALVEX.LIS"))
        GTEST_SKIP() << "no read-only mount possible here: " << r.err;
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_FALSE(e2e::contains(lis, "FILADM")) << lis;
    EXPECT_TRUE(e2e::contains(r.file("REPORT.DAT"), "        * Mooring system data")) << lis;
}

// ---- a characteristic that never reaches the pretension --------------------------

// One record per "/" of `V / 0 / 0 / L D / 2 1 1 / 1 0 / 0 / L C / 1 / 1 3 /
// 0 1 9 0 6 / 1 / 3 / E`: line 2 pretensioned to the default 800 kN, its
// table reaching 1 kN.
const std::string kBelowPretension = "V\n0\n0\nL D\n2 1 1\n1 0\n0\nL C\n1\n1 3\n0 1 9 0 6\n1\n3\nE";

class CharacteristicTension : public talvex::test::ReaderTest {};

TEST_F(CharacteristicTension, TablesAndMaximaBelowThePretensionAreRefused) {
    using talvex::test::line_group;
    using talvex::test::seg_char_group;
    using talvex::test::vessel_group;
    ASSERT_EQ(kBelowPretension.size(), 47u);
    const Case cases[] = {
        {"table below the pretension", kBelowPretension, -1, "     below the pretension       800.0 kN of line  2"},
        {"maximum tension 0", vessel_group() + line_group(1, 1) + seg_char_group(1).replace(seg_char_group(1).find("0 10 100 5000 1"), 15, "0 10 100 0 1") + "END\n",
         -1, "     A characteristic must reach a tension above 0"},
        {"maximum below the pretension", vessel_group() + line_group(1, 1, "10 0", "45 6000 0") + seg_char_group(1) + "END\n",
         -1, "     below the pretension      6000.0 kN of line  1"},
        {"sound characteristic", vessel_group() + line_group(1, 1) + seg_char_group(1) + "END\n", 0, ""},
        // A line given by its distance needs no pretension from the table.
        {"distance given", vessel_group() + line_group(1, 1, "10 0", "45 600 0", 2) + seg_char_group(1) + "END\n", 0,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        talvex::reset_model_store();
        const auto r = talvex::test::read_system(c.input);
        EXPECT_EQ(r.status, c.code) << r.out;
        if (c.code < 0) {
            EXPECT_TRUE(e2e::contains(r.out, " ** Line characteristic  1 reaches a largest tension of")) << r.out;
            EXPECT_TRUE(e2e::contains(r.out, c.message)) << r.out;
        }
    }
    // With the range check off the pretension is not tested against the
    // table; a characteristic that reaches no tension at all still is.
    talvex::DLG_SET_SWITCH(talvex::SW_IRCK, 0);
    talvex::reset_model_store();
    EXPECT_EQ(talvex::test::read_system(kBelowPretension).status, 0);
    talvex::reset_model_store();
    EXPECT_EQ(talvex::test::read_system(cases[1].input).status, -1);
}

TEST(Reliability, CharacteristicBelowThePretensionIsRefusedInARun) {
    e2e::ScratchDir dir;
    const auto r = e2e::run_script(dir, start() + "1\n7\nbad.tvq\n0\n99\n", {{"bad.tvq", kBelowPretension}});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_TRUE(e2e::contains(lis, " ** Line characteristic  1 reaches a largest tension of         1.0 kN")) << lis;
    EXPECT_FALSE(e2e::contains(lis, "NaN"));
    EXPECT_FALSE(e2e::contains(lis, "nan"));
}

}  // namespace

}  // namespace reliability_run_tests
