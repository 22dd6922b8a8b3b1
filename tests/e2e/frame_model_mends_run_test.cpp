// ctest-labels: frame_model_mends
// Whole runs for the frame and model mends: buoy tables that keep their
// points, macro and message files in folders, a new environment file that
// starts clean, recorded texts that replay verbatim, and the courtesy of
// window and line mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/e2e.hpp"

namespace frame_model_mends_run_tests {

namespace {

// Pauses off, no long-term run, 3 degrees of freedom, REPORT.DAT, no
// appending, two run lines.
const std::string kPre = "@ WAIT OFF\nN\n3\n\nN\na\nb\n";

e2e::RunResult run(const e2e::ScratchDir& dir, const std::string& script,
                   const std::map<std::string, std::string>& files = {}, std::vector<std::string> args = {"-L"},
                   const std::string& stdin_text = "") {
    e2e::RunOptions o;
    o.files = files;
    if (!script.empty()) o.files["TALVEX.INP"] = script;
    o.args = std::move(args);
    o.stdin_text = stdin_text;
    return e2e::run_talvex(dir, o);
}

// A buoy force table grown from 1 to 3 points offers the old force for
// point 1 and the old last force for the new points, never a drag
// coefficient.
TEST(FrameModelMendsRun, GrownBuoyTableOffersItsOwnForces) {
    e2e::ScratchDir dir;
    const auto r = run(dir, kPre + "1\n7\nspar.tvq\n0\n3\n4\n3\n1\n3\n\n\n5\n\n10\n\n0\n0\n99\n",
                       {{"spar.tvq", e2e::example("spar/spar.tvq")}});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    for (const char* line : {" Vertical force for point no 1 (kN)   (      250.000     ) : ",
                             " Vertical force for point no 2 (kN)   (      250.000     ) : ",
                             " Vertical force for point no 3 (kN)   (      250.000     ) : "})
        EXPECT_TRUE(e2e::contains(lis, line)) << line << "\n"
                                              << lis;
    EXPECT_FALSE(e2e::contains(lis, "Illegal value of par.: Vertical force"));
}

// After an environment file that failed, the next file is read as what it
// is: a POSITION file is not asked the spectrum type of the first file.
TEST(FrameModelMendsRun, NewEnvironmentFileStartsClean) {
    e2e::ScratchDir dir;
    std::string position = "POSITION 60N 3E\nYear : 2024 1 15 6\n  Wind dir : 270 15.0 x x 0.5 45 x x x\nfr / dir 0 90\n";
    for (int i = 1; i <= 40; ++i) position += std::to_string(0.01 * i) + " 1.0 0.5\n";
    const auto r = run(dir, "Y\n3\n\nN\na\nb\n1\n12\nBAD.DAT\n2\n12\nPOS.DAT\n\n\n99\n",
                       {{"BAD.DAT", "0 0 0 0 0 10 270 4 x 180 0.5 90\n"}, {"POS.DAT", position}});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    const auto second = lis.find(" New 1 : POS.DAT");
    ASSERT_NE(second, std::string::npos) << lis;
    EXPECT_NE(lis.rfind("*** Error when reading from file containing environment data", second), std::string::npos);
    EXPECT_EQ(lis.find("SPECTRUM TYPE", second), std::string::npos) << lis.substr(second);
    EXPECT_NE(lis.find("PICK ONE ITEM FOR SAVING", second), std::string::npos) << lis.substr(second);
}

// Macro, recording and message files in folders: only the file-name part is
// upper-cased and given its extension, and a message file that cannot be
// opened says so.
TEST(FrameModelMendsRun, MacroAndMessageFilesInFolders) {
    e2e::ScratchDir dir;
    std::filesystem::create_directory(dir / "macros");
    std::filesystem::create_directory(dir / "logs");
    const auto r = run(dir,
                       kPre +
                           "@ CREATE macros/rec\n@ STATUS\n@ CLOSE\n@ DO macros/cm.mac\n"
                           "@ MSG_F logs/msg.txt\n@ MSG into the log\n@ MSG_F CLOSE\n"
                           "@ MSG_F nofolder/msg.txt\n99\n",
                       {{"macros/cm.mac", " @ STATUS\n"}});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_FALSE(e2e::contains(lis, "Not possible to open macro file")) << lis;
    EXPECT_FALSE(e2e::contains(lis, "Not possible to open file : MACROS")) << lis;
    EXPECT_TRUE(e2e::contains(e2e::read_file(dir / "macros/REC.MAC"), " @ CLOSE")) << lis;
    EXPECT_TRUE(e2e::contains(lis, " Input is read from file : macros/CM.MAC"));
    EXPECT_EQ(e2e::read_file(dir / "logs/MSG.TXT"), " into the log\n");
    EXPECT_TRUE(e2e::contains(lis, " Not possible to open message file : nofolder/MSG.TXT"));
    EXPECT_FALSE(e2e::contains(r.file("REPORT.DAT"), "into the log"));
}

// Run texts with "&", an apostrophe, "@" and "!" recorded at the start and
// replayed in a second run come back as typed.
TEST(FrameModelMendsRun, RecordedRunTextsReplayVerbatim) {
    e2e::ScratchDir dir;
    const std::string line1 = "Wind & waves, Buoy's chain";
    const std::string line2 = "Tag @ 5 m ! check";
    const auto first = run(dir, "@ WAIT OFF\nN\n3\n\nN\n@ CREATE T\n" + line1 + "\n" + line2 + "\n@ CLOSE\n99\n");
    ASSERT_FALSE(first.timed_out);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    EXPECT_TRUE(e2e::contains(first.file("REPORT.DAT"), line1)) << first.file("REPORT.DAT");
    EXPECT_TRUE(e2e::contains(first.file("REPORT.DAT"), line2));

    const auto second = run(dir, "@ WAIT OFF\nN\n3\n\nN\n@ DO T\n99\n");
    ASSERT_FALSE(second.timed_out);
    ASSERT_EQ(second.exit_code, 0) << second.err;
    const std::string report = second.file("REPORT.DAT");
    EXPECT_TRUE(e2e::contains(report, "               " + line1 + "   ")) << report;
    EXPECT_TRUE(e2e::contains(report, "               " + line2 + "   ")) << report;
}

// Window mode: the end of the run reaches the terminal, and the end of
// standard input is said in one line.
TEST(FrameModelMendsRun, WindowModeShowsTheEndOfTheRun) {
    {
        e2e::ScratchDir dir;
        const auto r = run(dir, "", {}, {}, kPre + "99\n");
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_TRUE(e2e::contains(r.out, "Report written to file:")) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
        EXPECT_TRUE(e2e::contains(r.out, "T A L V E X    T E R M I N A T E D"));
    }
    {
        e2e::ScratchDir dir;
        const auto r = run(dir, "", {}, {}, "N\n");
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 1);
        const auto at = r.out.find("End of input: run ended");
        ASSERT_NE(at, std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("End of input: run ended", at + 1), std::string::npos);
    }
}

// A second environment file named while one is open is not opened, and the
// user is told that the open one is read on.
TEST(FrameModelMendsRun, OpenEnvironmentFileIsKeptAndSaidSo) {
    e2e::ScratchDir dir;
    const auto r = run(dir,
                       "Y\n3\n\nN\nRun one\nSecond line\n1\n12\nENV.DAT\n2\n\n12\nOTHER.DAT\n\n\n0\n99\n",
                       {{"ENV.DAT", e2e::example("semisub/ENV.DAT")}});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string lis = r.file("TALVEX.LIS");
    EXPECT_TRUE(e2e::contains(lis, " Environment file ENV.DAT is open and is read on; OTHER.DAT is not opened")) << lis;
    EXPECT_FALSE(e2e::contains(lis, "System data file is not found"));
}

}  // namespace

}  // namespace frame_model_mends_run_tests
