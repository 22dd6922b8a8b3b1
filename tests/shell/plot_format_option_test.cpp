// ctest-labels: plots_read_right
// /PLOT-FORMAT takes the formats the plot files know, abbreviated where the
// abbreviation is unique, and refuses any other value with the list of the
// formats (a mistyped CGM-CHARACTR was once kept silently and the plots came
// out binary).  The refusal reaches the user of the real program, whose run
// goes on with the format it had.
#include <gtest/gtest.h>

#include <string>

#include "shell/options.hpp"
#include "support/e2e.hpp"

namespace plot_format_option_tests {

namespace {

const std::string kList =
    "CGM-BINARY, HPGL-2, HPGL-7470, HPGL-7550, LN03-PLUS, POSTSCRIPT, VANDU-NEUTRAL, WINDOWS-PRINTER, "
    "CGM-CHARACTER, HPGL-2-PCL";

// The stored format ("" none) and what the parser wrote.
std::string parsed_format(const std::string& words, std::string& said) {
    talvex::reset_options();
    testing::internal::CaptureStdout();
    talvex::parse_words(1, {words});
    said = testing::internal::GetCapturedStdout();
    std::string text(40, ' ');
    int status = 0;
    talvex::get_arg_text("PLOT-FORMAT", text, status);
    if (status != 0) return "";
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(PlotFormatOption, KnownFormatsAreTakenOthersRefusedWithTheList) {
    struct Case {
        const char* words;
        const char* stored;  // "" none
    };
    const Case cases[] = {
        {"/PLOT-FORMAT=CGM-CHARACTER", "CGM-CHARACTER"},
        {"/PLOT-FORMAT=cgm-char", "CGM-CHARACTER"},
        {"/PLOT-FORMAT=HPGL-2-PCL", "HPGL-2-PCL"},
        {"/PLOT-FORMAT=HPGL-2", "HPGL-2"},  // exact, though HPGL-2-PCL begins with it
        {"/PLOT-FORMAT=post", "POSTSCRIPT"},
        {"/PLOT-FORMAT=CGM-CHARACTR", ""},
        {"/PLOT-FORMAT=BOGUS", ""},
        {"/PLOT-FORMAT=CGM", ""},  // CGM-BINARY or CGM-CHARACTER
        {"/PLOT-FORMAT=POSTSCRIPT /PLOT-FORMAT=BOGUS", "POSTSCRIPT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        std::string said;
        EXPECT_EQ(parsed_format(c.words, said), c.stored);
        const bool refused = std::string(c.words).find("BOGUS") != std::string::npos || *c.stored == 0;
        if (!refused) {
            EXPECT_EQ(said, "");
            continue;
        }
        const std::string value = std::string(c.words).substr(std::string(c.words).rfind('=') + 1);
        EXPECT_NE(said.find("Cmd.Line: /PLOT-FORMAT(=" + value + ") is not a plot format; the formats are " +
                            kList + ".\n"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("1 error in parsing of command line arguments."), std::string::npos) << said;
    }
    talvex::reset_options();
}

TEST(PlotFormatOption, TheProgramSaysSoAndPlotsInTheFormatItHad) {
    e2e::ScratchDir dir;
    e2e::RunOptions o;
    o.args = {"-L", "/PLOT-FORMAT=CGM-CHARACTR"};
    o.files["moor.tvq"] = e2e::read_file(TALVEX_SOURCE_DIR "/tests/presentation/fixtures/three_line_catenary.tvq");
    // The horizontal projection to a CGM file.
    o.files["TALVEX.INP"] =
        "N\n3\n\nN\nRun one\nSecond line\n1\n7\nmoor.tvq\n\n0\n4\n"
        "4\nA\n\n\n\n\n\n\nN\nY\n-2135\nN\n0\n99\n";
    const e2e::RunResult r = e2e::run_talvex(dir, o);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE((r.out + r.err).find("/PLOT-FORMAT(=CGM-CHARACTR) is not a plot format; the formats are " + kList),
              std::string::npos)
        << r.out << r.err;
    ASSERT_TRUE(r.has("tvq021.cgm")) << r.file("TALVEX.LIS");
    // Binary CGM: BEGIN METAFILE (class 0, element 1) after any no-op words.
    const std::string cgm = r.file("tvq021.cgm");
    std::size_t at = 0;
    while (at + 1 < cgm.size() && cgm[at] == 0 && cgm[at + 1] == 0) at += 2;
    ASSERT_LT(at + 1, cgm.size());
    EXPECT_EQ((static_cast<unsigned char>(cgm[at]) << 8 | static_cast<unsigned char>(cgm[at + 1])) >> 5, 1);
}

}  // namespace

}  // namespace plot_format_option_tests
