// ctest-labels: kernel_frame
// The graphics test programs and the end of a run: kvgl_testpic on its
// smoke and bad-argument scripts, the closing hook of a run stopped by the
// end of input, and png_probe on hand-rasterised test pictures.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/common/recording_driver.hpp"
#include "graphics/common/testpic_script.hpp"
#include "graphics/core/graphics_dialogue.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "platform/fio/fio.hpp"
#include "support/e2e.hpp"
#include "support/scratch.hpp"
#include "utility/run_stop.hpp"

namespace kernel_frame_programs_tests {

namespace {

using kvgl::testing::compare_listing;
using kvgl::testing::listing_lines;

// ---- closing hook ----------------------------------------------------------

// In a child started with KVGL_HOOK_CHILD set: opens the recording driver,
// then reads an answer from an empty standard input, which closes the
// dialogue window and stops the run, as the end of input does.
const bool hook_child = [] {
    // Runs during static initialisation, before any test, and only when KVGL_HOOK_CHILD is set; it
    // ends with std::_Exit, so the child never reaches the test runner. The exit status is the
    // code carried by talvex::StopRun, or 0 if no stop was thrown.
    if (!std::getenv("KVGL_HOOK_CHILD")) return false;
    static kvgl::testing::RecordingDriver rec;
    int code = 0;
    try {
        kvgl::KVGL();
        rec.install();
        rec.echo_to(stdout);
        kvgl::NITDEV(1);
        // A ten-space buffer for the answer; the empty standard input means no answer ever fills
        // it.
        std::string line(10, ' ');
        int status = 0;
        kvgl::GRAPHICS_READ_LINE(line, " ", {}, 0, 0, status);
    } catch (const talvex::StopRun& stop) {
        code = stop.code();
    }
    // Runs after the catch, so the hooks still finish the workstation once the run has stopped;
    // this produces the trailing "INSTR 8/4 n255" and "CLOSE" lines the parent expects.
    talvex::run_closing_hooks();
    fio::close_all();
    // Flushes every C stream, because _Exit skips atexit handlers and static destructors and would
    // otherwise drop the echoed listing.
    std::fflush(nullptr);
    std::_Exit(code);
}();

// Linux only: resolves /proc/self/exe to this binary's path, or returns an empty string if
// readlink fails. readlink does not terminate the path, so one byte is kept free for the '\0'.
std::string self_exe() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    self[n] = '\0';
    return self;
}

// Starts this same binary with KVGL_HOOK_CHILD set and an empty standard input, which sends it
// down the hook_child path. Exit 1 is the StopRun code expected from reaching the end of input.
TEST(KernelFrameEnd, ClosingHookFinishesWorkstationsAtEndOfInput) {
    e2e::ScratchDir dir;
    const e2e::RunResult r = e2e::run_program(dir, {self_exe()}, {{"KVGL_HOOK_CHILD", "1"}}, "", 30);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(compare_listing({"OPEN", "CTRL 64 q16: 0 0 258 0 0 0 0 0 0 0 0 0 0 0 0 0", "CTRL 67 q1: 0",
                                 "INSTR 8/4 n255", "CLOSE"},
                                listing_lines(r.out)));
}

// ---- kvgl_testpic ----------------------------------------------------------

e2e::RunResult testpic(const e2e::ScratchDir& dir, const std::vector<std::string>& args) {
    // The program path from the build comes first; the script arguments follow unchanged.
    std::vector<std::string> argv{KVGL_TESTPIC_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    return e2e::run_program(dir, argv, {}, "", 30);
}

TEST(KvglTestpic, SmokeListingMatchesTheReviewedOne) {
    e2e::ScratchDir dir;
    const e2e::RunResult r = testpic(dir, {"rec", "--script", "smoke.txt"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string expected = e2e::read_file(std::string(KVGL_TESTPIC_DIR) + "/smoke.listing");
    // A missing or empty reference file fails here instead of being compared against an empty
    // listing.
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(compare_listing(listing_lines(expected), listing_lines(r.out)));
}

TEST(KvglTestpic, BadArgumentPrintsTheBlockAndExits1) {
    e2e::ScratchDir dir;
    const e2e::RunResult r = testpic(dir, {"rec", "--script", "bad_arg.txt"});
    EXPECT_EQ(r.exit_code, 1);
    // The program's own workstation is closed on the fatal path after the block.
    EXPECT_TRUE(compare_listing({"OPEN", "CTRL 64 q16: 0 0 258 0 0 0 0 0 0 0 0 0 0 0 0 0", "CTRL 67 q1: 0",
                                 " **KVGL ERROR 11", " * SEVERITY 3", " * CALL NO. 4", " * ROUTINE NO. 1",
                                 " * ARGUMENT NO. 1", " * VALUE 10000", " **KVGL VERSION 9408", "INSTR 8/4 n255",
                                 "CLOSE"},
                                listing_lines(r.out)));
}

TEST(KvglTestpic, UnknownRoutineStopsWithStatus2) {
    e2e::ScratchDir dir;
    dir.write("s.txt", "# a comment\nNITOPT 2 5 6\nNOSUCH 1 2\nRLSDEV 1\n");
    const e2e::RunResult r = testpic(dir, {"rec", "--script", (dir / "s.txt").string()});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("NOSUCH"), std::string::npos) << r.err;
    // The workstation is still finished by the closing hook.
    const std::vector<std::string> lines = listing_lines(r.out);
    // Needs at least two lines so that lines[size - 2] is in range.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "INSTR 8/4 n255");
    EXPECT_EQ(lines.back(), "CLOSE");
}

TEST(KvglTestpic, ScriptWords) {
    using kvgl::testing::script_words;
    // A quoted word keeps its spaces and punctuation as one word.
    EXPECT_EQ(script_words("CHARC \"KVGL test (a<b & c>d)\""),
              (std::vector<std::string>{"CHARC", "KVGL test (a<b & c>d)"}));
    // Tabs and runs of spaces separate words, and leading or trailing blanks give no empty words.
    EXPECT_EQ(script_words("  LINE 0.1\t0.2 1 "), (std::vector<std::string>{"LINE", "0.1", "0.2", "1"}));
    // A doubled quote inside quotes gives one literal quote, and "" gives an empty word.
    EXPECT_EQ(script_words("T \"say \"\"hi\"\"\" \"\""), (std::vector<std::string>{"T", "say \"hi\"", ""}));
}

// ---- png_probe -------------------------------------------------------------

struct Rgb {
    unsigned char r, g, b;
};

// A hand rasterised test picture: the frame, the red line, the triangle
// (filled or as an outline, in a colour, moved by dy of the unit square)
// and the green outline square, on white.
class Picture {
public:
    // n by n pixels stored row by row, all starting white. Drawing uses unit-square coordinates
    // with y pointing up.
    explicit Picture(int size) : n_(size), px_(static_cast<std::size_t>(size * size), Rgb{255, 255, 255}) {}

    // Samples 4n+1 evenly spaced points. With n = 500, a diagonal of length 1.41 gets 2001 points
    // about 0.0007 apart, closer than one pixel (0.002), so the line has no gaps.
    void line(double x0, double y0, double x1, double y1, Rgb c) {
        const int steps = 4 * n_;
        for (int k = 0; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            dot(x0 + t * (x1 - x0), y0 + t * (y1 - y0), c);
        }
    }
    void fill_triangle(double ax, double ay, double bx, double by, double cx, double cy, Rgb c) {
        // The cross product of PQ and PX, whose sign tells which side of PQ the point lies on.
        auto side = [](double px, double py, double qx, double qy, double x, double y) {
            return (qx - px) * (y - py) - (qy - py) * (x - px);
        };
        for (int row = 0; row < n_; ++row)
            for (int col = 0; col < n_; ++col) {
                const double x = (col + 0.5) / n_, y = 1.0 - (row + 0.5) / n_;
                const double s1 = side(ax, ay, bx, by, x, y), s2 = side(bx, by, cx, cy, x, y),
                             s3 = side(cx, cy, ax, ay, x, y);
                // A pixel centre is filled when all three signs agree, so either vertex order
                // works; centres exactly on an edge count as inside.
                if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) at(col, row) = c;
            }
    }
    // Uses libpng's simplified write API with row stride 0, meaning tightly packed rows. It relies
    // on Rgb being three bytes with no padding, and returns true when the write succeeds.
    bool write(const std::string& file) const {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = static_cast<png_uint_32>(n_);
        png.height = static_cast<png_uint_32>(n_);
        png.format = PNG_FORMAT_RGB;
        return png_image_write_to_file(&png, file.c_str(), 0, px_.data(), 0, nullptr) != 0;
    }

private:
    Rgb& at(int col, int row) { return px_[static_cast<std::size_t>(row * n_ + col)]; }
    void dot(double x, double y, Rgb c) {
        // Truncates toward zero and flips y, so with n = 500 the point (0.5, 0.5) lands on col
        // 250, row 250. Points outside the unit square are dropped.
        const int col = static_cast<int>(x * n_), row = static_cast<int>((1.0 - y) * n_);
        if (col >= 0 && col < n_ && row >= 0 && row < n_) at(col, row) = c;
    }
    int n_;
    std::vector<Rgb> px_;
};

struct PictureCase {
    const char* what;
    bool filled;
    Rgb triangle;
    // Vertical shift of the triangle in unit-square coordinates; the green square is never moved.
    double dy;
    bool pen;
    int exit_code;
    const char* failing;  // the probe named on failure
};

TEST(PngProbe, PassesTheTestPictureAndNamesTheFailingProbe) {
    const Rgb blue{0, 0, 255}, red{255, 0, 0};
    // The frame runs from 0.02 to 0.98, so it is 0.96 wide, and 5 % of it is 0.05 × 0.96 = 0.048.
    const PictureCase cases[] = {
        {"filled triangle", true, blue, 0.0, false, 0, nullptr},
        {"outline triangle, pen form", false, blue, 0.0, true, 0, nullptr},
        {"triangle drawn red", true, red, 0.0, false, 1, "blue triangle"},
        {"outline moved by 5 % of the frame", false, blue, 0.05 * 0.96, true, 1, "blue triangle base"},
        {"outline without the pen form", false, blue, 0.0, false, 1, "blue triangle"},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh picture for each case, so no drawing carries over between cases.
        Picture p(500);
        const Rgb black{0, 0, 0};
        p.line(0.02, 0.02, 0.98, 0.02, black);
        p.line(0.98, 0.02, 0.98, 0.98, black);
        p.line(0.98, 0.98, 0.02, 0.98, black);
        p.line(0.02, 0.98, 0.02, 0.02, black);
        p.line(0.1, 0.2, 0.9, 0.2, red);
        const double d = c.dy;
        if (c.filled) {
            p.fill_triangle(0.1, 0.4 + d, 0.4, 0.4 + d, 0.25, 0.65 + d, c.triangle);
        } else {
            p.line(0.1, 0.4 + d, 0.4, 0.4 + d, c.triangle);
            p.line(0.4, 0.4 + d, 0.25, 0.65 + d, c.triangle);
            p.line(0.25, 0.65 + d, 0.1, 0.4 + d, c.triangle);
        }
        const Rgb green{0, 255, 0};
        p.line(0.55, 0.4, 0.85, 0.4, green);
        p.line(0.85, 0.4, 0.85, 0.7, green);
        p.line(0.85, 0.7, 0.55, 0.7, green);
        p.line(0.55, 0.7, 0.55, 0.4, green);

        e2e::ScratchDir dir;
        ASSERT_TRUE(p.write((dir / "pic.png").string()));
        std::vector<std::string> argv{PNG_PROBE_EXE, (dir / "pic.png").string()};
        // The pen form is requested only in the cases that set pen; one outline case omits it and
        // expects the probe to fail.
        if (c.pen) argv.push_back("--pen");
        const e2e::RunResult r = e2e::run_program(dir, argv, {}, "", 30);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.out;
        // A failing case must print "FAIL <probe> at" to standard output; a passing case must
        // print nothing at all.
        if (c.failing) {
            EXPECT_NE(r.out.find(std::string("FAIL ") + c.failing + " at"), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.out, "");
        }
    }
}

TEST(PngProbe, UnreadableFile) {
    e2e::ScratchDir dir;
    // A file that is not a PNG, for which png_probe is expected to exit with 2.
    dir.write("x.png", "not a png");
    const e2e::RunResult r = e2e::run_program(dir, {PNG_PROBE_EXE, (dir / "x.png").string()}, {}, "", 30);
    EXPECT_EQ(r.exit_code, 2);
}

}  // namespace

}  // namespace kernel_frame_programs_tests
