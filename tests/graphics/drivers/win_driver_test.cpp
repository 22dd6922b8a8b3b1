// ctest-labels: screen_driver
// The screen driver on the virtual desktop, driven through DriverHarness:
// open, capabilities, device windows, pictures and their PNG files, with
// values hand-computed from the default 1280 x 1024, 339 mm screen.
#include "graphics/drivers/win_driver.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "driver_harness.hpp"
#include "shell/options.hpp"
#include "win_layer_support.hpp"

namespace win_driver_tests {

namespace {

using namespace screen_test;
using kvgl::testing::DriverHarness;
namespace fs = std::filesystem;

class ScreenDriver : public ScreenLayer {
protected:
    void SetUp() override {
        ScreenLayer::SetUp();
        harness = std::make_unique<DriverHarness>([](int& op) { kvgl::SCREEN_DRIVER(op); });
        harness->set_option(9, 1);  // white background
    }
    void TearDown() override {
        harness.reset();
        ScreenLayer::TearDown();
    }
    int status() { return harness->status(); }
    int create(int n, int kind, int parent) {
        harness->instruction(2, 0, n, {kind, parent});
        return status();
    }
    std::unique_ptr<DriverHarness> harness;
};

TEST_F(ScreenDriver, OpenCreatesWindowOneAndAnswersTheCapabilities) {
    ASSERT_EQ(harness->open(kvgl::SCREEN_TYPE), 0);
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    EXPECT_EQ(d.param(4), 4);
    EXPECT_EQ(d.param(5), 417);
    EXPECT_EQ(d.param(6), 35);
    const int w = handle_of(1);
    int x = 0, y = 0, cw = 0, ch = 0;
    winsys::desktop_position(w, x, y);
    winsys::desktop_client_size(w, cw, ch);
    EXPECT_EQ((std::array<int, 4>{x, y, cw, ch}), (std::array<int, 4>{409, 410, 818, 613}));
    EXPECT_EQ(winsys::desktop_window_title(w), "KVGL-F 01");

    d.word(28) = -5;
    harness->control(65, {30, 0, 0});
    EXPECT_EQ(d.word(1), 0);
    EXPECT_EQ(d.word(13), 33);
    EXPECT_EQ(d.word(17), 0);
    EXPECT_EQ(d.word(18), 255);
    EXPECT_EQ(d.word(19), 2);
    EXPECT_EQ(d.word(26), 30);
    EXPECT_EQ(d.word(27), 235);
    EXPECT_EQ(d.word(28), -5);

    harness->picture(1);
    harness->control(65, {0, 0, 6});
    const float expected[6] = {817.0f / 612, 1.0f, 10000.0f, 339.0f * 612 / 1279 / 1000, 1.0f / 612.1f, 0.1f};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(d.real(kvgl::ANSWER_REAL_FIRST + k), expected[k], 1e-6 * std::max(1.0f, expected[k])) << k;
    EXPECT_NEAR(d.real(kvgl::ANSWER_REAL_FIRST + 3), 0.162211, 1e-6);
    EXPECT_NEAR(d.real(kvgl::ANSWER_REAL_FIRST + 4), 0.00163372, 1e-8);
}

TEST_F(ScreenDriver, DeviceWindowChecks) {
    ASSERT_EQ(harness->open(kvgl::SCREEN_TYPE), 0);
    struct Case {
        const char* name;
        int subtype, n, kind, parent, status;
    };
    const Case cases[] = {
        {"window 31", 0, 31, 1, 0, 1051},
        {"window 0", 3, 0, 0, 0, 1051},
        {"existing window", 0, 1, 1, 0, 1011},
        {"free parent", 0, 2, 2, 7, 1071},
        {"parent 31", 0, 2, 2, 31, 1071},
        {"window 12 kind 1", 0, 12, 1, 0, 1051},
        {"clear a free slot", 2, 5, 0, 0, 1001},
        {"child of window 1", 0, 2, 2, 1, 0},
    };
    for (const Case& c : cases) {
        harness->instruction(2, c.subtype, c.n, {c.kind, c.parent});
        EXPECT_EQ(status(), c.status) << c.name;
        EXPECT_EQ(status(), 0) << c.name;  // read and cleared
    }
    EXPECT_EQ(kvgl::screen_state().windows[12].kind, 0);
    EXPECT_EQ(winsys::desktop_parent(handle_of(2)), handle_of(1));
}

TEST_F(ScreenDriver, MoveByCornerAndResize) {
    ASSERT_EQ(harness->open(kvgl::SCREEN_TYPE), 0);
    ASSERT_EQ(create(2, 2, 1), 0);
    // Default child rectangle in window 1 (maxima 817 x 612, m = 612):
    // 122 .. 489 by 153 .. 459, a client of 367 x 306.
    int cw = 0, ch = 0;
    winsys::desktop_client_size(handle_of(2), cw, ch);
    EXPECT_EQ(cw, 367);
    EXPECT_EQ(ch, 306);
    // Corner 1, pixels (10, 10): the bottom-left corner 10 pixels from the
    // parent's left and bottom edges.
    harness->instruction(2, 7, 2, {10, 10, 1, 1});
    int x = 0, y = 0;
    winsys::desktop_position(handle_of(2), x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y + ch - 1, 612 - 10);
    // Corner 3 (top right), per cent of 612: 10 % = 61 pixels.
    harness->instruction(2, 7, 2, {10, 10, 0, 3});
    winsys::desktop_position(handle_of(2), x, y);
    EXPECT_EQ(x + cw - 1, 817 - 61);
    EXPECT_EQ(y, 61);
    // Corner 4 in pixels: straight to (5, 6).
    harness->instruction(2, 7, 2, {5, 6, 1, 4});
    winsys::desktop_position(handle_of(2), x, y);
    EXPECT_EQ((std::pair{x, y}), (std::pair{5, 6}));
    harness->instruction(2, 8, 2, {200, 100, 1});
    winsys::desktop_client_size(handle_of(2), cw, ch);
    EXPECT_EQ((std::pair{cw, ch}), (std::pair{200, 100}));
}

TEST_F(ScreenDriver, SixteenColourScreenGetsColoursTwoToFifteen) {
    winsys::desktop_screen().bits_per_pixel = 4;
    ASSERT_EQ(harness->open(kvgl::SCREEN_TYPE), 0);
    const auto& c = kvgl::win_state().colours;
    EXPECT_EQ(c[15] & 0xFFFFFF, 165u | (42u << 8) | (42u << 16));
    EXPECT_EQ(c[2] & 0xFFFFFF, 255u);
    EXPECT_EQ(c[16], 0u);
}

TEST_F(ScreenDriver, SecondPictureReusesTheWindowUntilCleared) {
    ASSERT_EQ(harness->open(kvgl::SCREEN_TYPE), 0);
    harness->picture(1);
    harness->picture(0);
    // The user makes the window larger: nothing re-reads it...
    winsys::desktop_post_resize(handle_of(1), 500, 400);
    int x, y, w, st;
    kvgl::win_poll_input(x, y, w, 1, st);
    harness->picture(2);
    EXPECT_EQ(kvgl::screen_state().windows[1].max_x, 817);
    EXPECT_EQ(kvgl::win_state().slots[1].max_y, 612);
    harness->picture(0);
    // ... until it is cleared.
    harness->instruction(2, 2, 1);
    harness->picture(3);
    EXPECT_EQ(kvgl::screen_state().windows[1].max_x, 499);
    EXPECT_EQ(kvgl::win_state().slots[1].max_y, 399);
    EXPECT_EQ(kvgl::win_state().flip_base, 399);
}

std::vector<std::string> pngs_in(const fs::path& dir) {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".png") files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Two pictures of one plot: a line at y 0.5, then one at y 0.25.
void draw_two_pictures(DriverHarness& harness) {
    for (const float y : {0.5f, 0.25f}) {
        harness.picture(1);
        harness.move(0.1f, y);
        harness.draw(0.9f, y);
        harness.picture(0);
    }
}

TEST_F(ScreenDriver, OnlyTheCompletePictureOfAPlotWindowIsSaved) {
    ASSERT_EQ(harness->open(kvgl::SCREEN_TYPE), 0);
    draw_two_pictures(*harness);
    harness->picture(1);  // draws nothing
    harness->picture(0);
    EXPECT_TRUE(pngs_in(".").empty());
    ASSERT_EQ(create(3, 2, 1), 0);
    harness->instruction(2, 3, 3);
    harness->picture(1);
    harness->move(0.1f, 0.5f);
    harness->draw(0.9f, 0.5f);
    harness->picture(0);
    // Clearing window 1 for the next plot keeps the whole of the last one
    // (window 3 is no plot window).
    harness->instruction(2, 2, 1);
    EXPECT_EQ(pngs_in("."), (std::vector<std::string>{"tvq_screen_01_001.png"}));
    // Both lines: x 0.1 .. 0.9 of 612 pixels (61 .. 551), y 0.5 (row
    // 612 - 306) and y 0.25 (row 612 - 153); probed right of window 3
    // (x 122 .. 489, rows 153 .. 458), which the picture shows too.
    const Image image = read_png("tvq_screen_01_001.png");
    EXPECT_EQ(image.at(61, 306), BLACK);
    EXPECT_EQ(image.at(551, 306), BLACK);
    EXPECT_EQ(image.at(520, 459), BLACK);
    EXPECT_EQ(image.at(520, 305), WHITE);
    EXPECT_EQ(image.at(520, 307), WHITE);
    EXPECT_EQ(image.at(560, 306), WHITE);
    // A cleared window that is drawn in again is saved when the
    // workstation closes; one not drawn in since adds nothing.
    harness->instruction(2, 3, 1);
    harness->picture(1);
    harness->move(0.1f, 0.5f);
    harness->draw(0.9f, 0.5f);
    harness->picture(0);
    harness->instruction(8, 4, 255);
    EXPECT_EQ(pngs_in("."), (std::vector<std::string>{"tvq_screen_01_001.png", "tvq_screen_01_002.png"}));
    EXPECT_EQ(kvgl::win_state().slots[1].handle, 0);
    EXPECT_EQ(read_png("tvq_screen_01_002.png").at(520, 459), WHITE);
}

TEST_F(ScreenDriver, EveryFrameIsSavedWhenTheRunAsksForIt) {
    talvex::set_arg("SCREEN-FRAMES", std::string("ALL"));
    ASSERT_EQ(harness->open(kvgl::SCREEN_TYPE), 0);
    draw_two_pictures(*harness);
    harness->instruction(8, 4, 255);
    EXPECT_EQ(pngs_in("."), (std::vector<std::string>{"tvq_screen_01_001.png", "tvq_screen_01_002.png"}));
    // The first frame has the first line only.
    EXPECT_EQ(read_png("tvq_screen_01_001.png").at(300, 306), BLACK);
    EXPECT_EQ(read_png("tvq_screen_01_001.png").at(300, 459), WHITE);
    EXPECT_EQ(read_png("tvq_screen_01_002.png").at(300, 459), BLACK);
}

TEST_F(ScreenDriver, FailedOpenIsReportedAndDrawsNothing) {
    winsys::desktop_screen().width = 0;
    EXPECT_EQ(harness->open(kvgl::SCREEN_TYPE), 342);
    harness->picture(1);
    harness->move(0.1f, 0.5f);
    harness->draw(0.9f, 0.5f);
    harness->picture(0);
    EXPECT_EQ(handle_of(1), 0);
    EXPECT_EQ(status(), 0);
}

TEST_F(ScreenDriver, TextExtentInNormalisedUnits) {
    ASSERT_EQ(harness->open(kvgl::SCREEN_TYPE), 0);
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    for (int k = 1; k <= 4; ++k) d.word(k) = 'H';
    // Baseline 0.1 along x, up 0.04 (24 pixels of 612): size 24, so
    // Courier New cells of 48 pixels, each character 0.6 em of 48 / 1.133.
    harness->control(74, {-4, kvgl::real_word(0.1f), kvgl::real_word(0.0f), kvgl::real_word(0.0f),
                          kvgl::real_word(0.04f)});
    const float width = kvgl::word_real(d.param(2)) * 612;
    EXPECT_NEAR(width, 4 * 0.6 * 48 / 1.133, 1.0);
    EXPECT_EQ(kvgl::word_real(d.param(3)), 0.0f);
    // A degenerate text answers the last width.
    harness->control(74, {-4, kvgl::real_word(0.1f), 0, 0, 0});
    EXPECT_NEAR(kvgl::word_real(d.param(2)) * 612, width, 1e-3);
}

TEST_F(ScreenDriver, TestProgramWritesOnePictureOfWindowOne) {
    // The frame and the red-line position of the test picture, through the
    // kernel: one PNG, the frame at 0.02 .. 0.98 of 612 pixels.
    dir_.write("frame.txt",
               "BGNPIC 1\nLINE 0.02 0.02 0\nLINE 0.98 0.02 1\nLINE 0.98 0.98 1\n"
               "LINE 0.02 0.98 1\nLINE 0.02 0.02 1\nLINE 0.1 0.2 0\nLINE 0.9 0.2 1\nENDPIC\n");
    const std::string command = "cd '" + dir_.path().string() + "' && " + KVGL_TESTPIC_EXE +
                                " 72 - 0 0 0 0 0 0 0 1 --script frame.txt > out.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << dir_.read("out.txt");
    EXPECT_EQ(pngs_in(dir_.path()), (std::vector<std::string>{"tvq_screen_01_001.png"}));
    const Image image = read_png(dir_ / "tvq_screen_01_001.png");
    ASSERT_EQ(image.width, 818);
    int x0, y0, x1, y1;
    ASSERT_TRUE(image.ink_box(WHITE, x0, y0, x1, y1));
    // int(0.02 x 612 + 0.5) = 12 and int(0.98 x 612 + 0.5) = 600, y flipped.
    EXPECT_EQ((std::array<int, 4>{x0, y0, x1, y1}), (std::array<int, 4>{12, 612 - 600, 600, 612 - 12}));
    EXPECT_EQ(image.at(300, 612 - 122), BLACK);
}

// The whole test picture through the kernel: one PNG that the probe
// accepts (blue triangle, white inside the outline square, the green
// square's edge and the red line at their places in the frame).
TEST_F(ScreenDriver, TestProgramDrawsTheWholeTestPicture) {
    const std::string in = "cd '" + dir_.path().string() + "' && ";
    ASSERT_EQ(std::system((in + KVGL_TESTPIC_EXE + " 72 - 0 0 0 0 0 0 0 1 > out.txt 2>&1").c_str()), 0)
        << dir_.read("out.txt");
    EXPECT_EQ(pngs_in(dir_.path()), (std::vector<std::string>{"tvq_screen_01_001.png"}));
    EXPECT_EQ(std::system((in + PNG_PROBE_EXE + " tvq_screen_01_001.png > probe.txt 2>&1").c_str()), 0)
        << dir_.read("probe.txt");
}

}  // namespace

}  // namespace win_driver_tests
