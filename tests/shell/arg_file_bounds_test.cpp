// ctest-labels: nothing_lost_round4
// Argument-file lines are bounded: a line longer than an argument-file line
// may be is named with its file and line number and left out, and a line
// without an end (a device such as /dev/zero, a file of binary data) refuses
// the file without reading it into memory.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/options.hpp"
#include "support/scratch.hpp"

namespace arg_file_bounds_tests {

namespace {

struct ArgBoundsRun {
    int result = 0;
    std::string out;
    std::string err;
};

// Reads file as the argument file of the program's section, with the
// command line given before it.
ArgBoundsRun arg_bounds_read(const std::string& file, const std::string& command_line = "") {
    talvex::reset_options();
    ArgBoundsRun r;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    talvex::parse_words(1, {command_line + " /ARGFILE=\"" + file + "\""});
    r.result = talvex::read_arg_file("TALVEX");
    r.err = testing::internal::GetCapturedStderr();
    r.out = testing::internal::GetCapturedStdout();
    return r;
}

std::optional<std::string> arg_bounds_value(const std::string& name) {
    int status = 0;
    auto v = talvex::get_arg_value(name, status);
    return status == 0 ? v : std::nullopt;
}

class ArgFileBounds : public ::testing::Test {
protected:
    void TearDown() override { talvex::reset_options(); }
    e2e::ScratchDir dir;
};

TEST_F(ArgFileBounds, OverLongLineIsNamedWithFileAndLineAndTheRestIsRead) {
    // Lines of exactly 255 characters are read; 256 is one too many.  The
    // line numbers count every line of the file, sections and blanks too.
    const std::string fits = "/COMPANY-NAME=" + std::string(255 - 14, 'F');
    const std::string over = "/PROGRAM=" + std::string(256 - 9, 'P');
    ASSERT_EQ(fits.size(), 255u);
    ASSERT_EQ(over.size(), 256u);
    const std::string huge = "/MODE=" + std::string(200000, 'M');  // well below the record bound
    dir.write("run.arg", "[OTHER]\n" + over + "\n\n[TALVEX]\n" + fits + "\n" + over + "\n" + huge +
                             "\n/PLOT-PAGE-SIZE=A2\n");
    const std::string name = (dir.path() / "run.arg").string();
    const ArgBoundsRun r = arg_bounds_read(name);
    EXPECT_EQ(r.result, 2);
    EXPECT_EQ(r.out, "Cmd.Line: Line 6 of " + name + " is longer than 255 characters: not read\n" +
                         "Cmd.Line: Line 7 of " + name + " is longer than 255 characters: not read\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(arg_bounds_value("COMPANY-NAME"), fits.substr(14));
    EXPECT_EQ(arg_bounds_value("PROGRAM"), std::nullopt);
    EXPECT_EQ(arg_bounds_value("MODE"), std::nullopt);
    EXPECT_EQ(arg_bounds_value("PLOT-PAGE-SIZE"), "A2");
}

TEST_F(ArgFileBounds, LineWithoutAnEndRefusesTheFile) {
    struct Case {
        const char* what;
        std::string file;  // the argument file
        std::string line;  // the line named in the message
    };
    // A file that ends two bytes past the record bound with no line end,
    // after options that were read; and the endless device itself.
    const std::string bound = std::to_string(std::size_t{1} << 20);
    dir.write("binary.arg", "[TALVEX]\n/PLOT-PAGE-SIZE=A3\n" + std::string((std::size_t{1} << 20) + 2, '\0'));
    const Case cases[] = {
        {"no line end past the bound", (dir.path() / "binary.arg").string(), "3"},
        {"endless device", "/dev/zero", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ArgBoundsRun r = arg_bounds_read(c.file, "/PLOT-FORMAT=POSTSCRIPT");
        EXPECT_EQ(r.result, talvex::ARG_FILE_REFUSED);
        EXPECT_EQ(r.err, "Error: Line " + c.line + " of the argument file " + c.file +
                             " has no line end within " + bound + " characters: the file is refused and the run ends\n");
        EXPECT_EQ(arg_bounds_value("PLOT-FORMAT"), "POSTSCRIPT");  // the command line stands
    }
}

TEST_F(ArgFileBounds, RefusalReachesTheCallerOfTheStartUp) {
    // The result goes up to the caller that starts the run.
    talvex::reset_options();
    testing::internal::CaptureStderr();
    const int r = talvex::parse_arguments("TALVEX", 2, {"TALVEX", "/ARGFILE=\"/dev/zero\""});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r, talvex::ARG_FILE_REFUSED);
    EXPECT_NE(err.find("/dev/zero has no line end"), std::string::npos) << err;
    talvex::reset_options();
    EXPECT_EQ(talvex::parse_arguments("", 2, {"TALVEX", "/ARGFILE=\"/dev/zero\""}), 0);  // no section: not read
}

}  // namespace

}  // namespace arg_file_bounds_tests
