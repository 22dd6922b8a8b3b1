// ctest-labels: zvf_motion scratch_folder
// The dump tool on the generated interface file: the open, and the motion
// table read as the import driver reads it, the same from every variant;
// two runs sharing TMPDIR leave no scratch copy behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "hydro/readers/zvf_fixture.hpp"
#include "support/oracle.hpp"
#include "support/scratch.hpp"

namespace hydro_dump_zvf_motion_tests {

namespace {

using namespace zvf_test;

std::vector<std::string> dump(const std::string& arguments) { return e2e::hydro_dump_lines(arguments); }

TEST(HydroDumpZvf, MotionTableOfEveryVariant) {
    e2e::ScratchDir dir;
    const ZvfFile f = onebody();
    f.write_zvf((dir / "onebody.ZVF").string());
    f.write_zvu((dir / "onebody.ZVU").string());
    f.write_zvn((dir / "onebody.ZVN").string());
    const auto zvf = dump("zvf-motion " + (dir / "onebody.ZVF").string() + " --body 1");
    EXPECT_EQ(e2e::lines_with_prefix(zvf, "open ")[0], "open 0");
    EXPECT_EQ(e2e::lines_with_prefix(zvf, "status ")[0], "status 0");
    EXPECT_EQ(e2e::lines_with_prefix(zvf, "text ")[0], "text 7 ABC DEF");
    ASSERT_EQ(e2e::lines_with_prefix(zvf, "dir ").size(), 3u);
    ASSERT_EQ(e2e::lines_with_prefix(zvf, "fre ").size(), 4u);
    const auto wfm = e2e::lines_with_prefix(zvf, "wfm ");
    ASSERT_EQ(wfm.size(), 3u * 4u * 6u);
    // Every value against the generator at its direction and frequency.
    const float dirs[3] = {0.0f, PI / 2, PI};
    const float freqs[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    for (const auto& line : wfm) {
        std::istringstream in(line.substr(4));
        int d = 0, u = 0, k = 0;
        double re = 0, im = 0;
        in >> d >> u >> k >> re >> im;
        const auto want = motion(1, d, dirs[k - 1], freqs[u - 1]);
        EXPECT_NEAR(re, want.real(), 1e-5) << line;
        EXPECT_NEAR(im, want.imag(), 1e-5) << line;
    }
    for (const char* other : {"onebody.ZVU", "onebody.ZVN"}) {
        const auto lines = dump("zvf-motion " + (dir / other).string() + " --body 1");
        EXPECT_EQ(e2e::lines_with_prefix(lines, "wfm "), wfm) << other;
        EXPECT_EQ(e2e::lines_with_prefix(lines, "dir "), e2e::lines_with_prefix(zvf, "dir ")) << other;
    }
}

TEST(HydroDumpZvf, OpenReportsItsFailures) {
    e2e::ScratchDir dir;
    const auto lines = dump("zvf-open " + (dir / "missing.ZVN").string());
    EXPECT_EQ(e2e::lines_with_prefix(lines, "open ")[0], "open -1");
    // The message lines, a line that the message library continued (" &"
    // at its end, "& " at the start of the next, where a long scratch path
    // runs past 80 characters) joined again.
    std::string messages;
    for (const auto& l : e2e::lines_with_prefix(lines, "open-message ")) {
        const std::size_t text = l.find_first_not_of(' ', std::string("open-message ").size());
        const bool continued = messages.size() >= 3 && messages.compare(messages.size() - 3, 3, " &\n") == 0;
        if (continued && text != std::string::npos && l.compare(text, 2, "& ") == 0)
            messages.replace(messages.size() - 3, 3, l.substr(text + 2) + "\n");
        else
            messages += l + "\n";
    }
    // The message, then the file-name line.
    const auto at = messages.find("Cannot open Results Interface File\n");
    ASSERT_NE(at, std::string::npos) << messages;
    EXPECT_NE(messages.find((dir / "missing.ZVN").string(), at), std::string::npos) << messages;
    std::string unknown;
    for (const auto& l : e2e::lines_with_prefix(dump("zvf-open " + (dir / "x.ZVX").string()), "open-message ")) unknown += l;
    EXPECT_NE(unknown.find("Result file ZVX type does not exist"), std::string::npos) << unknown;
}

TEST(HydroDumpZvf, RunsSharingTmpdirDoNotMeet) {
    e2e::ScratchDir dir;
    std::filesystem::create_directory(dir / "tmp");
    onebody().write_zvu((dir / "onebody.ZVU").string());
    const std::string run = "TMPDIR=" + (dir / "tmp").string() + " " + HYDRO_DUMP_EXE + " zvf-motion " +
                            (dir / "onebody.ZVU").string() + " --body 1";
    const std::string both = "(" + run + " > " + (dir / "a.txt").string() + " & " + run + " > " +
                             (dir / "b.txt").string() + "; wait)";
    ASSERT_EQ(std::system(both.c_str()), 0);
    const std::string a = dir.read("a.txt"), b = dir.read("b.txt");
    EXPECT_NE(a.find("status 0"), std::string::npos) << a;
    EXPECT_EQ(a, b);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp"));
}

}  // namespace

}  // namespace hydro_dump_zvf_motion_tests
