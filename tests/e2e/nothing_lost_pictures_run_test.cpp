// ctest-labels: nothing_lost_round5
// Screen pictures that must not be lost, through the real program: a run
// in window mode without a display keeps each screen plot as a PNG file;
// a picture cut short by a file-size limit is never left under its name as
// if it were whole (the earlier file of the name stays whole as ".bak"),
// it is named on standard error and the run ends with exit code 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/e2e.hpp"

namespace nothing_lost_pictures_run_tests {

namespace {

namespace fs = std::filesystem;

// Read the semi-submersible, draw its horizontal projection on the screen
// (code 72), pass the pause after it without a plot file, and terminate.
const std::string PICTURE_RUN =
    "N\n3\n\nN\nRun one\nSecond line\n1\n7\nsemisub.tvq\n\n0\n4\n"
    "4\nA\n\n\n\n\n\n\nY\n\n"
    "\nN\nN\n"
    "0\n99\n";
const char* const PICTURE = "tvq_screen_08_001.png";

void copy_semisub(const e2e::ScratchDir& dir) {
    for (const char* f : {"semisub.tvq", "thrusters.tvq", "ENV.DAT"})
        dir.write(f, e2e::example(std::string("semisub/") + f));
}

std::uintmax_t size_in(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    const auto n = fs::file_size(dir / name, ec);
    return ec ? std::uintmax_t{0} : n;
}

bool says(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

TEST(NothingLostPictures, AScreenPictureCutByAFileSizeLimitIsNotLeftAsWholeAndTheRunFails) {
    const std::string prlimit = e2e::on_path("prlimit");
    if (prlimit.empty()) {
        if (e2e::running_in_ci()) FAIL() << "prlimit (util-linux) is needed";
        GTEST_SKIP() << "prlimit (util-linux) not installed";
    }
    // Without a limit: the picture's size when whole, and the largest of
    // the run's other files (its standard output among them).
    e2e::ScratchDir whole_dir;
    copy_semisub(whole_dir);
    e2e::RunOptions o;
    o.args = {};
    o.stdin_text = PICTURE_RUN;
    const auto whole = e2e::run_talvex(whole_dir, o);
    ASSERT_FALSE(whole.timed_out);
    ASSERT_EQ(whole.exit_code, 0) << whole.err;
    const std::uintmax_t picture = size_in(whole_dir.path(), PICTURE);
    const std::uintmax_t others = std::max<std::uintmax_t>(size_in(whole_dir.path(), "REPORT.DAT"), whole.out.size());
    ASSERT_GT(picture, others + 1024) << "the picture is no larger than the run's other files";
    const std::uintmax_t limit = (others + picture) / 2;

    // The same run under a limit between them, with a picture of an
    // earlier run under the name.
    e2e::ScratchDir dir;
    copy_semisub(dir);
    const std::string earlier = "the picture of an earlier run\n";
    dir.write(PICTURE, earlier);
    const auto r =
        e2e::run_program(dir, {prlimit, "--fsize=" + std::to_string(limit), TALVEX_EXE}, {}, PICTURE_RUN, 120);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_TRUE(says(r.err, std::string("Warning: Screen picture not saved: ") + PICTURE +
                                " could not be written (File too large)\n"))
        << r.err;
    EXPECT_TRUE(says(r.err, std::string("Error: Writing ") + PICTURE + " failed: ")) << r.err;
    // Nothing under the name, no part of the picture left beside it; the
    // earlier picture kept whole.
    std::vector<std::string> left;
    for (const auto& f : r.files())
        if (f.rfind(PICTURE, 0) == 0) left.push_back(f);
    EXPECT_EQ(left, std::vector<std::string>{std::string(PICTURE) + ".bak"});
    EXPECT_EQ(r.file(std::string(PICTURE) + ".bak"), earlier);
    // The files within the limit are whole and not named.
    EXPECT_EQ(size_in(dir.path(), "REPORT.DAT"), size_in(whole_dir.path(), "REPORT.DAT"));
    EXPECT_FALSE(says(r.err, "REPORT.DAT")) << r.err;
    // A run that lost a picture does not end as an orderly one.
    EXPECT_TRUE(says(whole.out, "T A L V E X    T E R M I N A T E D"));
    EXPECT_FALSE(says(r.out, "T A L V E X    T E R M I N A T E D")) << r.out;
}

}  // namespace

}  // namespace nothing_lost_pictures_run_tests
