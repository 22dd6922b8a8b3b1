// ctest-labels: desktop_whole screen_driver
// The dialogue's window on the virtual desktop, through the kernel, the
// screen driver and its layer: an answer too long for the pick window is
// shown whole in the strip above the answer field while the mouse is over
// it, and a question whose prompt stands on a line of its own (a long
// question, its present value on the next line) is shown whole in the
// answer field, not only as "(   72 ) :".  The windows are read back at
// the moment the user presses Return.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "app/shared_blocks.hpp"
#include "graphics/core/graphics_dialogue.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/drivers/win_driver.hpp"
#include "graphics/drivers/win_layer.hpp"
#include "platform/winsys/desktop.hpp"
#include "win_layer_support.hpp"

namespace screen_dialogue_desktop_tests {

namespace {

using screen_test::Image;

// Columns of the first and last black (text) pixel of a picture, -1 when
// it has none.
std::pair<int, int> text_columns(const Image& image) {
    int first = -1, last = -1;
    for (int x = 0; x < image.width; ++x)
        for (int y = 0; y < image.height; ++y)
            if (image.at(x, y) == screen_test::BLACK) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

class DialogueOnDesktop : public screen_test::KernelScreen {
protected:
    void SetUp() override {
        screen_test::KernelScreen::SetUp();
        kvgl::set_dialogue_window(&kvgl::window_dialogue());
        kvgl::INIT_GRAPHICS_DIALOGUE("TALVEX", "TALVEX", -10.0f, 8, 20, 0);
    }
};

TEST_F(DialogueOnDesktop, LongAnswersAndTwoLineQuestionsAreShownWhole) {
    const std::string item = "DRAW HORIZONTAL PROJECTION OF VESSEL";
    const std::array<std::string, 2> items{item, "CONTINUE"};
    // The question on a line of its own, the prompt with the present value
    // after it, as the parameter questions write them.
    kvgl::GRAPHICS_ECHO_LINE(0, 0, " Plotting device (Negative value gives rotated plot)");
    kvgl::GRAPHICS_ECHO_LINE(-1, 0, std::string(37, ' ') + "(            72 ) :");
    // The screen dialogue open, the mouse moves over the first answer (the
    // pick window's first row lies just below its top edge) and Return is
    // pressed; the windows are read back as Return arrives.
    kvgl::OPEN_SCREEN_DIALOGUE();
    ASSERT_TRUE(kvgl::screen_dialogue_open());
    Image strip, field;
    int pick_width = 0;
    winsys::desktop_set_window_proc([&](const winsys::Message& m) {
        if (m.type == winsys::Msg::Char && m.wparam == 13) {
            const auto snap = [&](int n, const char* name) {
                EXPECT_TRUE(winsys::desktop_write_png(screen_test::handle_of(n), name));
                return screen_test::read_png(dir_.path() / name);
            };
            strip = snap(3, "strip.png");
            field = snap(2, "field.png");
            int h = 0;
            winsys::desktop_client_size(screen_test::handle_of(7), pick_width, h);
        }
        return kvgl::win_window_proc(m);
    });
    const float row = kvgl::graphics_input_state().dlg_char_height + 6.0f;
    winsys::desktop_post_mouse_move(screen_test::handle_of(7), 20, 5 + static_cast<int>(row / 2));
    winsys::desktop_post_char(screen_test::handle_of(7), 13);
    std::string answer(40, ' ');
    int status = -1;
    kvgl::GRAPHICS_READ_LINE(answer, " ", items, 2, 0, status);
    ASSERT_EQ(status, 0);
    ASSERT_GT(strip.width, 0) << "Return was not taken";
    const float w = kvgl::graphics_input_state().dlg_char_width;
    // The whole answer in the strip: wider than the pick window that cuts it.
    const auto [s0, s1] = text_columns(strip);
    ASSERT_GE(s0, 0) << "nothing in the strip";
    EXPECT_GE(s1 - s0, static_cast<int>((item.size() - 1) * w));
    EXPECT_GT(s1 - s0, pick_width);
    // The question from the field's left: not 37 blanks and the value only.
    const auto [f0, f1] = text_columns(field);
    ASSERT_GE(f0, 0) << "nothing in the answer field";
    EXPECT_LT(f0, static_cast<int>(4 * w));
    EXPECT_GT(f1, static_cast<int>(60 * w));
}

}  // namespace

}  // namespace screen_dialogue_desktop_tests
