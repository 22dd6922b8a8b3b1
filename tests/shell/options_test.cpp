/*
 * Tests the command-line option parser: the fixed option table and its name list, how single texts
 * are parsed into the global argument value store, the messages written on standard output, the
 * store's size limit and text lookup, and reading of an argument file. The store and the log level
 * are global, so every fixture resets them before and after each test. Parsed text reaches the
 * store through parse_words, and stdout is captured around each call so messages can be compared
 * exactly. ArgFileTest first parses a command line that carries /ARGFILE and only then calls
 * read_arg_file, which finds the file through that stored entry.
 */
#include "shell/options.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/scratch.hpp"

namespace options_tests {

namespace {

// Linear search of the store by exact, case-sensitive name; it returns the first match or nullptr,
// so callers must give the name as stored, in upper case.
const talvex::ArgEntry* entry(const std::string& name) {
    for (const auto& e : talvex::arg_value_store()) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

// Parses text as the command line would be and returns what the parser wrote.
std::string parse(const std::string& text) {
    // Capture starts before parsing so that every line, including the closing error summary, lands
    // in the returned string.
    testing::internal::CaptureStdout();
    // One string is passed and the count given is 1, so the whole text is parsed as one command
    // line.
    talvex::parse_words(1, {text});
    return testing::internal::GetCapturedStdout();
}

// Resetting in both SetUp and TearDown keeps entries from a test, or from another suite sharing
// the global store, out of the next one.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override { talvex::reset_options(); }
    void TearDown() override { talvex::reset_options(); }
};

// Fixed positions in the table are pinned here, since the stored keyword index and other tests
// depend on this order.
TEST_F(OptionsTest, TableOrderTypesAndKeywords) {
    const auto& t = talvex::OPTION_TABLE();
    EXPECT_STREQ(t[0].name, "EXECUTABLE");
    EXPECT_STREQ(t[11].name, "PLOT-FORMAT");
    EXPECT_EQ(t[11].keywords[5], "POSTSCRIPT");
    EXPECT_EQ(t[8].keywords.size(), 20u);
    EXPECT_STREQ(t[33].name, "INPUT-FILE");
    EXPECT_EQ(t[31].type, talvex::OPT_INTEGER);
    EXPECT_EQ(t[22].type, talvex::OPT_REAL);
    int negatable = 0;
    for (const auto& r : t) negatable += r.negatable ? 1 : 0;
    // Exactly fifteen table rows accept a NO form.
    EXPECT_EQ(negatable, 15);
    const auto& names = talvex::option_name_list();
    // The fifteen NO forms take indices 34 to 48, after the plain names, which matches the
    // negatable count above.
    ASSERT_EQ(names.size(), 49u);
    EXPECT_EQ(names[34], "NOHEADER");
    EXPECT_EQ(names[48], "NOINPUT-FILE");
    EXPECT_EQ(talvex::option_name_numbers()[34], 1);
}

// For a keyword option, int_value is the keyword's index in the table row: POSTSCRIPT is
// keywords[5] of PLOT-FORMAT, so it stores 5, and HPGL-2 stores 1.
TEST_F(OptionsTest, OptionCases) {
    struct Case {
        const char* text;
        const char* name;  // entry expected (nullptr: none checked)
        int type;
        int int_value;
        std::optional<std::string> value;
        std::string output;  // everything written on standard output
    };
    // Any failed parse ends with this summary line, and its count grows with the number of errors
    // (see the "/ / " case).
    const std::string err1 = "Cmd.Line: 1 error in parsing of command line arguments.\n";
    // Case notes: P-F and NO are ambiguous among option names; a dash option such as -L must be
    // followed by a blank; "/X= " stops the parse; an unquoted value ends at the next "/", so
    // paths must be quoted; quotes keep inner blanks and may give an empty value.
    const Case cases[] = {
        {"/ARGINFO=ALL /PL-F=POST", "PLOT-FORMAT", 2, 5, "POSTSCRIPT", "     /PLOT-FORMAT = POSTSCRIPT\n"},
        {"/P-F=X", nullptr, 0, 0, std::nullopt,
         "Cmd.Line: Ambiguous match: /P-F has been ignored.\n" + err1},
        {"/NO", nullptr, 0, 0, std::nullopt, "Cmd.Line: Ambiguous match: /NO has been ignored.\n" + err1},
        {"/NOHEADER", "HEADER", 2, 0, "NONE", ""},
        {"/NOSTATUS", "NOSTATUS", 4, 0, std::nullopt, ""},
        {"/STATUS=XYZ", "STATUS", 2, -1, "XYZ", ""},
        {"/plot-format = hpgl-2", "PLOT-FORMAT", 2, 1, "HPGL-2", ""},
        {"/WINDOW-SIZE=12.5", nullptr, 0, 0, std::nullopt,
         "Cmd.Line: /WINDOW-SIZE(=12.5) must have an integer value.\n" + err1},
        {"/WINDOW-SIZE", nullptr, 0, 0, std::nullopt,
         "Cmd.Line: /WINDOW-SIZE must have an integer value.\n" + err1},
        {"/WINDOW-SIZE=640", "WINDOW-SIZE", 5, 640, "640", ""},
        {"/EYEDIR-X=1D2", "EYEDIR-X", 6, 0, "1D2", ""},
        {"/EYEDIR-Y=abc", nullptr, 0, 0, std::nullopt,
         "Cmd.Line: /EYEDIR-Y(=abc) must have a numerical value.\n" + err1},
        {"/PLOT-FORMAT", nullptr, 0, 0, std::nullopt, "Cmd.Line: /PLOT-FORMAT must have a value.\n" + err1},
        {"/RUN-MODE=BATCH", "RUN-MODE", 4, 0, "BATCH", ""},
        {"/FORCED-EXIT=whatever", "FORCED-EXIT", 1, 1, "ON", ""},
        {"/NOFORCED-EXIT", "FORCED-EXIT", 1, 0, "OFF", ""},
        {"/NOCOMPANY-NAME", "COMPANY-NAME", 4, 0, std::nullopt, ""},
        {"/NOREAD-SUPER", "READ-SUPERELEMENT", 5, 0, std::nullopt, ""},
        {"-LINE", "INTERFACE", 2, 0, "LINE", ""},
        {"-l", "INTERFACE", 2, 0, "LINE", ""},
        {"-LINEX", nullptr, 0, 0, std::nullopt, "Cmd.Line: -LINE must stand by itself.\n" + err1},
        {"-line2", nullptr, 0, 0, std::nullopt, "Cmd.Line: -line must stand by itself.\n" + err1},
        {"-LX", nullptr, 0, 0, std::nullopt, "Cmd.Line: -L must stand by itself.\n" + err1},
        {"/X= /Y=1", nullptr, 0, 0, std::nullopt, "Cmd.Line: Missing value after /X= \n" + err1},
        {"/COMPANY-NAME='A  B'", "COMPANY-NAME", 4, 0, "A  B", ""},
        {"/COMPANY-NAME=\"\"", "COMPANY-NAME", 4, 0, "", ""},
        {"/ARGFILE=\"my args.txt\"", "ARGFILE", 3, 0, "my args.txt", ""},
        {"/ / ", nullptr, 0, 0, std::nullopt,
         "Cmd.Line: Missing command line argument after / \nCmd.Line: Missing command line argument after / \n"
         "Cmd.Line: 2 errors in parsing of command line arguments.\n"},
        {"/PREFIX=/data/run", nullptr, 0, 0, std::nullopt,  // an unquoted value ends at a "/"
         "Cmd.Line: Missing value after /PREFIX= \n" + err1},
        {"/PREFIX=\"/data/run\"", "PREFIX", 3, 0, "/data/run", ""},
        {"/INPUT-FILE=run.inp/ARGINFO=NONE", "INPUT-FILE", 3, 0, "run.inp", ""},
    };
    // Each case resets because the store accumulates entries across parses.
    for (const auto& c : cases) {
        talvex::reset_options();
        const std::string out = parse(c.text);
        // The output is compared whole, so a successful case must print nothing unless ARGINFO
        // asks for it.
        EXPECT_EQ(out, c.output) << c.text;
        // A failed case has no entry to check, so only its messages are compared.
        if (c.name != nullptr) {
            const auto* e = entry(c.name);
            ASSERT_NE(e, nullptr) << c.text;
            EXPECT_EQ(e->type, c.type) << c.text;
            EXPECT_EQ(e->int_value, c.int_value) << c.text;
            // The text is optional: /NOSTATUS and /NOCOMPANY-NAME store an entry with no text at
            // all, which differs from the empty text of COMPANY-NAME="".
            EXPECT_EQ(e->text, c.value) << c.text;
        }
    }
}

TEST_F(OptionsTest, ValuesAndSideEffectsOfSpecialCases) {
    parse("/EYEDIR-X=1D2");
    // D is taken as an exponent letter: 1D2 is 1 x 10^2 = 100.
    EXPECT_DOUBLE_EQ(entry("EYEDIR-X")->real_value, 100.0);

    talvex::reset_options();
    parse("/X= /Y=1");
    // After a missing value the parser stops, so the following /Y=1 is never stored.
    EXPECT_EQ(entry("Y"), nullptr);  // the rest is not parsed

    talvex::reset_options();
    parse("/INPUT-FILE=run.inp/ARGINFO=NONE");
    // /ARGINFO=NONE directly after "run.inp" with no blank is still parsed, which lowers the log
    // level to 0.
    EXPECT_EQ(talvex::arg_log_level(), 0);

    talvex::reset_options();
    // Bare words are stored as ARG1, ARG2 and so on; with four words only ARG1 to ARG3 appear.
    EXPECT_EQ(parse("a b c d"), "");
    EXPECT_EQ(entry("ARG1")->text, "a");
    EXPECT_EQ(entry("ARG3")->text, "c");
    EXPECT_EQ(entry("ARG4"), nullptr);

    talvex::reset_options();
    // HPG abbreviates several HPGL keywords, so the earlier value stays and, unlike an unknown
    // keyword, nothing is printed.
    parse("/PLOT-FORMAT=POSTSCRIPT /PLOT-FORMAT=HPG");  // ambiguous keyword: unchanged, no message
    EXPECT_EQ(entry("PLOT-FORMAT")->text, "POSTSCRIPT");
}

TEST_F(OptionsTest, LogLevelFollowsArginfo) {
    // The log level starts at 1, and at that level error messages are printed.
    EXPECT_EQ(talvex::arg_log_level(), 1);
    // ARGINFO=NONE silences the parser's messages.
    EXPECT_EQ(parse("/ARGINFO=NONE /P-F=X"), "");
    EXPECT_EQ(talvex::arg_log_level(), 0);
    talvex::reset_options();
    // A keyword that is not in the ARGINFO list sets the level to -1, which suppresses even the
    // error summary.
    EXPECT_EQ(parse("/ARGINFO=LOUD /P-F=X"), "");  // no keyword: -1 silences everything
    EXPECT_EQ(talvex::arg_log_level(), -1);
    talvex::reset_options();
    // A abbreviates ALL, which logs each option as it is stored; an option stored without text is
    // logged as "(Not specified)".
    EXPECT_EQ(parse("/ARGINFO=A /ARGFILE=x.arg /NOCOMPANY"),
              "     /ARGFILE = x.arg\n     /COMPANY-NAME = (Not specified)\n");
    talvex::reset_options();
    // The later /NOARGINFO overrides ALL and leaves the level at 0.
    parse("/ARGINFO=ALL /NOARGINFO /P-F=X");
    EXPECT_EQ(talvex::arg_log_level(), 0);
}

TEST_F(OptionsTest, StoreLimitAndGetArgText) {
    testing::internal::CaptureStdout();
    for (int i = 0; i < talvex::ARG_STORE_MAX; ++i) {
        // Each new name takes the next free slot, so the returned index equals the loop count.
        EXPECT_EQ(talvex::store_arg_value("OPT" + std::to_string(i), 4, 0, 0.0, "v"), i);
    }
    // With the store full, -2 is returned, and the message is held until flush_arg_message prints
    // it.
    EXPECT_EQ(talvex::store_arg_value("ONE-TOO-MANY", 4, 0, 0.0, "v"), -2);
    talvex::flush_arg_message();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Cmd.Line: Too many command line arguments. Max 100 allowed.\n");
    // Names match without regard to case, so "opt5" replaces slot 5 even though the store is full.
    EXPECT_EQ(talvex::store_arg_value("opt5", 4, 0, 0.0, "new"), 5);  // case-free name: replaced

    talvex::reset_options();
    parse("/PL-F=POST /COMPANY-NAME /ARGFILE=a.arg /ARGINFO=ALL");
    struct Case {
        const char* name;
        std::size_t length;
        std::string text;
        int status;
    };
    // Status codes shown here: 0 found and padded with blanks, -4 field too short (the text is cut
    // to the field), 1 absent or stored without text (field blanked), 2 ambiguous abbreviation (A
    // matches ARGFILE and ARGINFO).
    const Case cases[] = {
        {"PLOT-FORMAT", 4, "POST", -4},
        {"PLOT-FORMAT", 12, "POSTSCRIPT  ", 0},
        {"PLOT-FORMAT   ", 10, "POSTSCRIPT", 0},
        {"PL-F", 10, "POSTSCRIPT", 0},  // abbreviations find the entry
        {"ABSENT", 6, "      ", 1},
        {"COMPANY-NAME", 3, "   ", 1},  // stored without text
        {"A", 5, "     ", 2},           // ARGFILE and ARGINFO
    };
    for (const auto& c : cases) {
        // The field is prefilled with '#' so any position the lookup leaves unwritten shows up in
        // the comparison.
        std::string text(c.length, '#');
        // The 99 sentinel proves that every case writes a status.
        int status = 99;
        talvex::get_arg_text(c.name, text, status);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
    }
    // arg_given accepts an abbreviation and reports 1 only for options that were actually stored.
    EXPECT_EQ(talvex::arg_given("PLOT-F"), 1);
    EXPECT_EQ(talvex::arg_given("INTERFACE"), 0);
    // set_int_arg creates an entry for a name the command line never gave.
    talvex::set_int_arg("HWND", 77);
    EXPECT_EQ(entry("HWND")->int_value, 77);
}

class ArgFileTest : public OptionsTest {
protected:
    e2e::ScratchDir dir;
    // The file path is quoted because an unquoted value ends at the first "/" and would cut the
    // path short.
    std::string run(const std::string& command_line, const std::string& file_text, int* result = nullptr) {
        dir.write("talvex.arg", file_text);
        testing::internal::CaptureStdout();
        // The count of 2 covers the program name and the option text; the name becomes the
        // EXECUTABLE entry.
        talvex::parse_arguments("", 2,
                                {"TALVEX", command_line + " /ARGFILE=\"" + (dir.path() / "talvex.arg").string() + "\""});
        int r = talvex::read_arg_file("TALVEX");
        if (result != nullptr) *result = r;
        return testing::internal::GetCapturedStdout();
    }
};

// Only lines under a section that matches the program name, ignoring case, are read, and the ones
// under " [ Vandu ]" are read as well; lines before the first section and under [OTHER] are
// skipped.
TEST_F(ArgFileTest, SectionsAndTheCommandLineFirst) {
    const std::string file =
        "/PLOT-PAGE-SIZE=A1\n"  // before any section: skipped
        "[talvex]\n"
        "/PLOT-FORMAT=HPGL-2\n"
        "\n"
        "PLOT-PAGE-SIZE=A3\n"  // no "/": one is put in front
        "  /EYEDIR-Z=2.5 /WINDOW-SIZE=800\r\n"
        "[OTHER]\n"
        "/PLOT-ORIENTATION=LANDSCAPE\n"
        " [ Vandu ]\n"
        "/HELPFILE=help.txt\n";
    int result = -9;
    const std::string out = run("/PLOT-FORMAT=POSTSCRIPT", file, &result);
    EXPECT_EQ(out, "");
    EXPECT_EQ(result, 0);
    // The file is read after the command line, but an option already given there is not replaced.
    EXPECT_EQ(entry("PLOT-FORMAT")->text, "POSTSCRIPT");
    EXPECT_EQ(entry("PLOT-PAGE-SIZE")->text, "A3");
    // Leading blanks, a CR before the line end and two options on one line are all accepted.
    EXPECT_DOUBLE_EQ(entry("EYEDIR-Z")->real_value, 2.5);
    EXPECT_EQ(entry("WINDOW-SIZE")->int_value, 800);
    EXPECT_EQ(entry("PLOT-ORIENTATION"), nullptr);
    EXPECT_EQ(entry("HELPFILE")->text, "help.txt");
    EXPECT_EQ(entry("EXECUTABLE")->text, "TALVEX");
}

// Bad file lines are reported and skipped without stopping the read; the returned value counts
// them, here the long line and the bad integer.
TEST_F(ArgFileTest, BadLinesAreReportedAndSkipped) {
    // 14 characters of name plus 286 gives 300, above the 255-character line limit.
    const std::string long_line = "/COMPANY-NAME=" + std::string(286, 'Q');
    ASSERT_EQ(long_line.size(), 300u);
    const std::string file = "[TALVEX]\n" + long_line + "\n/WINDOW-SIZE=big\n/STATUS=OLD\n";
    int result = 0;
    const std::string out = run("", file, &result);
    EXPECT_EQ(out, "Cmd.Line: Line 2 of " + (dir.path() / "talvex.arg").string() +
                       " is longer than 255 characters: not read\n"
                       "Cmd.Line: /WINDOW-SIZE(=big) must have an integer value.\n"
                       "Cmd.Line: Cannot interpret: /WINDOW-SIZE=big\n");
    EXPECT_EQ(result, 2);
    EXPECT_EQ(entry("COMPANY-NAME"), nullptr);
    // A line after the bad ones is still read.
    EXPECT_EQ(entry("STATUS")->text, "OLD");
}

TEST_F(ArgFileTest, NameFoundWithoutRegardToCase) {
    dir.write("talvex.arg", "[TALVEX]\n/PLOT-PAGE-SIZE=A2\n");
    testing::internal::CaptureStdout();
    // The name is given in upper case while the file on disk is lower case; the read still finds
    // it.
    talvex::parse_words(1, {"/ARGFILE=\"" + (dir.path() / "TALVEX.ARG").string() + "\""});
    EXPECT_EQ(talvex::read_arg_file("TALVEX"), 0);
    // The captured output is only drained here, not checked.
    testing::internal::GetCapturedStdout();
    ASSERT_NE(entry("PLOT-PAGE-SIZE"), nullptr);
    EXPECT_EQ(entry("PLOT-PAGE-SIZE")->text, "A2");
}

TEST_F(ArgFileTest, LogOfTheArgumentFile) {
    const std::string name = (dir.path() / "talvex.arg").string();
    const std::string out = run("/ARGINFO=ALL", "[TALVEX]\n/PROGRAM=X\n");
    EXPECT_NE(out.find("     /ARGFILE = " + name + "\n"), std::string::npos);
    // At ARGINFO=ALL the file's name is logged before each option read from it.
    EXPECT_NE(out.find("Reading arg. file: " + name + "\n     /PROGRAM = X\n"), std::string::npos);
}

TEST_F(ArgFileTest, MissingFileOrNoArgfile) {
    // -1 is returned both when no ARGFILE was given and when the named file does not exist.
    EXPECT_EQ(talvex::read_arg_file("TALVEX"), -1);  // ARGFILE not given
    testing::internal::CaptureStdout();
    talvex::parse_words(1, {"/ARGINFO=ALL /ARGFILE='" + (dir.path() / "none.arg").string() + "'"});
    const int r = talvex::read_arg_file("TALVEX");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, -1);
    EXPECT_NE(out.find("Arg. file : " + (dir.path() / "none.arg").string() + " not found\n"), std::string::npos);
}

TEST_F(OptionsTest, ErrnoText) {
    char text[40];
    // The buffer is filled to its full size, with zeros after the message text.
    talvex::errno_text(2, text, sizeof text);
    const std::string s(text);
    EXPECT_EQ(s, "No such file or directory");
    for (std::size_t i = s.size(); i < sizeof text; ++i) EXPECT_EQ(text[i], '\0');
    char small[5];
    talvex::errno_text(2, small, sizeof small);
    // With a 5-byte buffer all five bytes hold text, and no terminating zero is written.
    EXPECT_EQ(std::string(small, 5), "No su");
}

}  // namespace

namespace {

// Random texts drawn from the characters the parser reacts to check that parsing always returns
// and keeps the store within its limit.
TEST(OptionParser, ArbitraryTextNeverCrashesOrHangs) {
    // Texts made of the characters the parser reacts to, in every mix.
    const std::string alphabet = "/ =-'\"LlNOoAaPF1.\t";
    // A fixed seed makes each run produce the same 3000 texts, so a failure can be repeated.
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // A linear congruential step; the shift and mask keep 15 bits of the new state.
        return (seed >> 16) & 0x7FFF;
    };
    for (int n = 0; n < 3000; ++n) {
        talvex::reset_options();
        std::string text;
        // Texts have 0 to 39 characters, so the empty text is also exercised.
        const unsigned len = next() % 40;
        for (unsigned i = 0; i < len; ++i) text += alphabet[next() % alphabet.size()];
        testing::internal::CaptureStdout();
        const int errors = talvex::parse_arg_string(text);
        testing::internal::GetCapturedStdout();
        // The error count is never negative, except that the empty text may return -1.
        EXPECT_GE(errors, text.empty() ? -1 : 0) << text;
        EXPECT_LE(talvex::arg_value_store().size(), static_cast<std::size_t>(talvex::ARG_STORE_MAX));
    }
    talvex::reset_options();
}

}  // namespace

}  // namespace options_tests
