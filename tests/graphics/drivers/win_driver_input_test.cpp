// ctest-labels: screen_driver
// The screen driver's input: escapes, input requests and replies, fed
// through the virtual desktop's event queue.
#include "graphics/drivers/win_driver.hpp"

#include "driver_harness.hpp"
#include "win_layer_support.hpp"

namespace win_driver_input_tests {

namespace {

using namespace screen_test;
using kvgl::testing::DriverHarness;

// Each code below is written as 256 times one number plus another, so PICK_BUTTON is 2 x 256 + 11
// = 523 and INPUT_WINDOWS is 8 x 256 + 2 = 2050.
constexpr int LOCATOR = 3;
constexpr int PICK_CHARACTER = 2 * 256 + 1;
constexpr int PICK_BUTTON = 2 * 256 + 11;
constexpr int INPUT_WINDOWS = 8 * 256 + 2;
constexpr int INQUIRE = 8 * 256 + 1;
constexpr int WINDOW_DATA = 8 * 256 + 12;

class ScreenInputDriver : public ScreenLayer {
protected:
    void SetUp() override {
        ScreenLayer::SetUp();
        // The harness calls the screen driver's entry point, which takes its operation code by
        // reference.
        harness = std::make_unique<DriverHarness>([](int& op) { kvgl::SCREEN_DRIVER(op); });
        harness->set_option(9, 1);
        // SetUp stops the test here unless open answers 0, so each test starts with window 1 on
        // the desktop.
        ASSERT_EQ(harness->open(kvgl::SCREEN_TYPE), 0);
    }
    void TearDown() override {
        // The harness is released before the layer's own teardown, in the reverse order of SetUp.
        harness.reset();
        ScreenLayer::TearDown();
    }
    void create(int n) {
        // The words {2, 1} are the new window's kind and its parent, here a child of window 1.
        harness->instruction(2, 0, n, {2, 1});
        ASSERT_EQ(harness->status(), 0);
    }
    int escape(int function, std::vector<int> words, std::vector<float> reals = {}) {
        return harness->escape(function, words, reals);
    }
    int request(int function) { return harness->input_request(function); }
    int read(int function, int wanted) { return harness->read_input(function, wanted); }
    // Only the first input_count entries of input_list are in use, so the copy stops there.
    std::vector<int> list() {
        const auto& s = kvgl::screen_state();
        return {s.input_list.begin(), s.input_list.begin() + s.input_count};
    }
    std::unique_ptr<DriverHarness> harness;
};

TEST_F(ScreenInputDriver, InputWindowList) {
    create(2);
    create(5);
    // Window 0 with flag 1 adds every created window, in order; flag 0 with window 2 takes that
    // one out again.
    EXPECT_EQ(escape(INPUT_WINDOWS, {0, 1}), 0);
    EXPECT_EQ(list(), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(escape(INPUT_WINDOWS, {2, 0}), 0);
    EXPECT_EQ(list(), (std::vector<int>{1, 5}));
    // Window 9 was never created and answers 1001, while 31 answers 1051; neither changes the
    // list.
    EXPECT_EQ(escape(INPUT_WINDOWS, {9, 1}), 1001);
    EXPECT_EQ(escape(INPUT_WINDOWS, {31, 1}), 1051);
    EXPECT_EQ(list(), (std::vector<int>{1, 5}));
    // A window added again goes to the end of the list, not back to its old place.
    EXPECT_EQ(escape(INPUT_WINDOWS, {2, 1}), 0);
    EXPECT_EQ(list(), (std::vector<int>{1, 5, 2}));
    EXPECT_EQ(escape(INPUT_WINDOWS, {-1, 0}), 0);
    EXPECT_EQ(list(), (std::vector<int>{5}));  // the current window (the last created)
    EXPECT_EQ(escape(9 * 256 + 13, {1, 0}), 411);
}

TEST_F(ScreenInputDriver, PickAnswersWithTheWindowAndItsUnits) {
    for (int n = 2; n <= 8; ++n) create(n);
    ASSERT_EQ(escape(INPUT_WINDOWS, {0, 1}), 0);
    // Window 3: the default child of window 1, 367 x 306 (scale 305).
    winsys::desktop_post_button(handle_of(3), 1, true, 61, 100);
    winsys::desktop_post_button(handle_of(3), 1, false, 61, 100);
    ASSERT_EQ(request(PICK_BUTTON), 1);
    ASSERT_EQ(read(PICK_BUTTON, 4), 0);
    const kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    EXPECT_EQ(d.word(1), 1);
    EXPECT_EQ(d.word(2), 1);
    EXPECT_EQ(d.word(5), 3);
    // Window 3's scale is 305, and y is flipped from the bottom: (305 - 100) / 305 = 0.672.
    EXPECT_NEAR(d.real(kvgl::ANSWER_REAL_FIRST), 61.0 / 305, 1e-6);
    EXPECT_NEAR(d.real(kvgl::ANSWER_REAL_FIRST + 1), (305.0 - 100) / 305, 1e-6);

    winsys::desktop_post_char(handle_of(3), 'x');
    ASSERT_EQ(request(PICK_CHARACTER), 1);
    ASSERT_EQ(read(PICK_CHARACTER, 2), 0);
    EXPECT_EQ(d.word(1), 120 + 538976256);
    EXPECT_EQ(d.word(2), 2);
    EXPECT_EQ(d.word(3), 3);
}

TEST_F(ScreenInputDriver, LocatorReplyAfterAWait) {
    winsys::desktop_post_button(handle_of(1), 1, true, 100, 200);
    winsys::desktop_post_button(handle_of(1), 1, false, 100, 200);
    ASSERT_EQ(request(LOCATOR), 1);
    ASSERT_EQ(read(LOCATOR, 3), 0);
    const kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    EXPECT_EQ((std::array<int, 4>{d.word(1), d.word(2), d.word(3), d.word(4)}), (std::array<int, 4>{-1, -1, -1, 1}));
    // Window 1's scale is 612, so x is 100 / 612 = 0.163 and y is (612 - 200) / 612 = 0.673.
    EXPECT_NEAR(d.real(kvgl::ANSWER_REAL_FIRST), 100.0 / 612, 1e-6);
    EXPECT_NEAR(d.real(kvgl::ANSWER_REAL_FIRST + 1), (612.0 - 200) / 612, 1e-6);
    EXPECT_NEAR(d.real(kvgl::ANSWER_REAL_FIRST + 2), 0.0184944, 1e-6);
    EXPECT_NEAR(d.real(kvgl::ANSWER_REAL_FIRST + 3), 0.0184944, 1e-6);
    // No input can come: the wait ends with window 1's close.
    ASSERT_EQ(request(PICK_BUTTON), 1);
    EXPECT_EQ(kvgl::screen_state().pick_result[1], 13);
    EXPECT_EQ(kvgl::screen_state().input_window, 1);
}

TEST_F(ScreenInputDriver, SampleReadsTheMouseWithoutWaiting) {
    // The escape with -2 makes the next read take the mouse position at once rather than wait for
    // an event.
    EXPECT_EQ(escape(4 * 256 + 1, {-2}), 0);
    winsys::desktop_post_mouse_move(handle_of(1), 306, 306);
    ASSERT_EQ(read(PICK_BUTTON, 0), 0);
    const kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    EXPECT_EQ(d.word(1), 1);
    // The pointer at (306, 306) in window 1 reads as 306 / 612 = 0.5 on both axes.
    EXPECT_NEAR(d.real(kvgl::ANSWER_REAL_FIRST), 0.5, 1e-6);
    EXPECT_NEAR(d.real(kvgl::ANSWER_REAL_FIRST + 1), 0.5, 1e-6);
    // Sampling holds for a single read, and the flag is cleared afterwards.
    EXPECT_FALSE(kvgl::screen_state().sample);
    EXPECT_EQ(escape(PICK_BUTTON, {-2}), 0);
    EXPECT_EQ(read(7, 1), 411);
    EXPECT_FALSE(kvgl::screen_state().sample);
}

TEST_F(ScreenInputDriver, WindowDataOfTheInquiryWindow) {
    create(2);
    // INQUIRE names the window that WINDOW_DATA reads describe, here window 2.
    EXPECT_EQ(escape(INQUIRE, {2}), 0);
    ASSERT_EQ(read(WINDOW_DATA, 4), 0);
    const kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    // 367 x 306 at 153 .. 459 pixels up the parent of maxima 817 x 612.
    EXPECT_EQ((std::array<int, 4>{d.word(1), d.word(2), d.word(3), d.word(4)}),
              (std::array<int, 4>{0, 366, 612 - 305, 612}));
    // The width of 366 pixels over the scale of 305 gives 1.2.
    EXPECT_NEAR(d.real(kvgl::ANSWER_REAL_FIRST), 366.0 / 305, 1e-6);
    // Naming an uncreated window is accepted, but the read that follows answers 1001.
    EXPECT_EQ(escape(INQUIRE, {9}), 0);
    EXPECT_EQ(read(WINDOW_DATA, 4), 1001);
}

}  // namespace

}  // namespace win_driver_input_tests
