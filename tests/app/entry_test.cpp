/*
 * Tests the program entry. It covers the exit code carried out by the stop exception, the option
 * text built from the arguments, argument files, closing hooks after a stopped run, and two runs
 * of the real program. EntryTest resets options, registry, version counter and params around every
 * test. Its run helper puts a program name in front of the arguments, calls program_entry in a
 * scratch working folder with stdout captured, and returns the code from StopRun.
 */
#include "app/entry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fio/fio.hpp"
#include "shell/options.hpp"
#include "utility/file_names.hpp"
#include "shell/registry.hpp"
#include "support/e2e.hpp"
#include "support/scratch.hpp"
#include "utility/params.hpp"
#include "utility/run_stop.hpp"
#include "utility/text_utils.hpp"

namespace entry_tests {

namespace {

class EntryTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // The reset runs in both SetUp and TearDown, so options parsed in one test do not reach the
    // next.
    static void reset() {
        talvex::reset_options();
        talvex::reset_registry();
        talvex::reset_version_counter();
        talvex::reset_params();
    }
    // Runs the entry with the given arguments in a scratch working folder
    // (a line-mode run opens its print file there); returns the exit code.
    static int run(std::vector<std::string> args, const talvex::AppMainRoutine& app_main = {},
                   std::string* out = nullptr) {
        // Both objects live until run returns, so the working folder is changed for the whole
        // call, including the thrown exit.
        const e2e::ScratchDir work;
        const e2e::WorkingFolder here(work.path());
        // argv[0] is the program name; the given arguments start at argv[1].
        args.insert(args.begin(), "talvex");
        std::vector<char*> argv;
        // The pointers stay valid because args is not changed after this loop.
        for (auto& a : args) argv.push_back(a.data());
        testing::internal::CaptureStdout();
        int code = -1;
        try {
            talvex::program_entry(static_cast<int>(argv.size()), argv.data(), app_main);
            // The entry must not return normally; if it does, a failure is recorded and code stays
            // -1.
            ADD_FAILURE() << "the entry must end through the stop exception";
        } catch (const talvex::StopRun& stop) {
            code = stop.code();
        }
        const std::string o = testing::internal::GetCapturedStdout();
        if (out != nullptr) *out = o;
        return code;
    }
};

TEST_F(EntryTest, ExitCodeIsWhatTheMainProgramReturns) {
    EXPECT_EQ(run({}, [] { return 1; }), 1);
    EXPECT_EQ(run({}, [] { return 0; }), 0);
}

TEST_F(EntryTest, RegistersBeforeParsingAndTheMainProgramSeesTheOptions) {
    std::string interface_text;
    bool batch = false;
    // The callback runs after parsing, so it sees -L as INTERFACE LINE (blank-padded to 10) and
    // batch mode.
    int code = run({"-L", "/PL-F=POST"}, [&] {
        std::string t(10, ' ');
        int status = 0;
        talvex::get_arg_text("INTERFACE", t, status);
        interface_text = t;
        batch = talvex::RUN_MODE_BATCH();
        // The identification routine and the main program are registered.
        return talvex::registry_find("VERSION_0") != nullptr && talvex::registry_find("appmain") != nullptr ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(interface_text, "LINE      ");
    EXPECT_TRUE(batch);
}

TEST_F(EntryTest, OptionText) {
    std::vector<std::string> args{"talvex", "-L", "/ARGFILE=my args.txt", "/PREFIX=/data/run/", "a b",
                                  "/COMPANY-NAME=say \"hi\"", "/NOHEADER"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // A fixed prefix comes before the arguments. ARGFILE and PREFIX values are put in double
    // quotes, a value holding double quotes goes in single quotes, and "a b" is copied as it is.
    // With argc 1, only the prefix is left.
    EXPECT_EQ(talvex::build_option_text(static_cast<int>(argv.size()), argv.data()),
              "/NOHEADER /INTERFACE=PICK /NAME=TALVEX -L /ARGFILE=\"my args.txt\" /PREFIX=\"/data/run/\" a b "
              "/COMPANY-NAME='say \"hi\"' /NOHEADER");
    EXPECT_EQ(talvex::build_option_text(1, argv.data()), "/NOHEADER /INTERFACE=PICK /NAME=TALVEX");
}

TEST_F(EntryTest, FirstArgumentDoesNotRunIntoTheProgramName) {
    // NAME must still read TALVEX, not TALVEX joined with "-L".
    run({"-L"});
    std::string name(10, ' ');
    int status = 0;
    talvex::get_arg_text("NAME", name, status);
    EXPECT_EQ(name, "TALVEX    ");
    EXPECT_EQ(talvex::RUN_MODE_BATCH(), true);
}

TEST_F(EntryTest, ArgumentFileWithPathAndBlanks) {
    e2e::ScratchDir dir;
    // The file's [TALVEX] section gives PLOT-FORMAT, and the file's path contains a blank.
    dir.write("my args.arg", "[TALVEX]\n/PLOT-FORMAT=HPGL-2\n");
    run({"/ARGFILE=" + (dir.path() / "my args.arg").string()});
    std::string text(10, ' ');
    int status = 0;
    talvex::get_arg_text("PLOT-FORMAT", text, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(text, "HPGL-2    ");
}

TEST_F(EntryTest, UnitsAreClosedByTheClosingHooksAfterTheRun) {
    e2e::ScratchDir dir;
    const std::string prefix = dir.path().string() + "/";
    talvex::reset_closing_hooks();
    int code = run({}, [&] {
        int iostat = -1;
        talvex::OPEN_SEQ_FILE(30, prefix, "LEFT", ".OPEN", "NEW", "FORMATTED", iostat);
        if (iostat != 0) return 1;
        fio::write_line(30, " written before the end");
        // RUN_STOP throws, so the return below is not reached and unit 30 stays connected until
        // the hooks run.
        talvex::RUN_STOP(1);  // ends the run without closing the unit
        return 0;
    });
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(fio::inquire_unit(30).connected);
    talvex::run_closing_hooks();  // what main() does after the run
    EXPECT_FALSE(fio::inquire_unit(30).connected);
    EXPECT_EQ(dir.read("LEFT.OPEN"), " written before the end\n");
    // Clears the unit table for later tests.
    fio::reset();
}

TEST(RunStop, ThrowsTheStopException) {
    // Both RUN_STOP and exit_with_code are checked with codes 0 and 1.
    for (int code : {0, 1}) {
        try {
            talvex::RUN_STOP(code);
        } catch (const talvex::StopRun& s) {
            EXPECT_EQ(s.code(), code);
        }
        try {
            talvex::exit_with_code(code);
        } catch (const talvex::StopRun& s) {
            EXPECT_EQ(s.code(), code);
        }
    }
}

TEST(ProgramRun, ArginfoLogAndLineModeOnTheRealProgram) {
    e2e::ScratchDir dir;
    e2e::RunOptions opt;
    // ARGINFO=ALL prints the resolved options, showing the short /PL-F and POST expanded to
    // PLOT-FORMAT and POSTSCRIPT.
    opt.args = {"/ARGINFO=ALL", "/PL-F=POST", "-L"};
    opt.files["TALVEX.INP"] = "N\n3\n\nN\nRun one\nSecond line\n99\n";  // start questions, Terminate
    auto r = e2e::run_talvex(dir, opt);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("     /PLOT-FORMAT = POSTSCRIPT\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("     /INTERFACE = LINE\n"), std::string::npos) << r.out;
}

TEST(ProgramRun, AmbiguousOptionIsReported) {
    e2e::ScratchDir dir;
    e2e::RunOptions opt;
    // /P-F matches more than one option, so it is ignored with a message, and the run still ends
    // with code 0.
    opt.args = {"/P-F=X"};
    opt.stdin_text = "N\n3\n\nN\nRun one\nSecond line\n99\n";  // start questions, Terminate
    auto r = e2e::run_talvex(dir, opt);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("Cmd.Line: Ambiguous match: /P-F has been ignored.\n"), std::string::npos) << r.out;
}

}  // namespace

}  // namespace entry_tests
