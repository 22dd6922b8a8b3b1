// ctest-labels: hpgl_driver device_codes
// An HP-GL plotter opened without an output it may write to: the open is
// refused with the file-access status, nothing is written, and the
// capability reply still gives the surface of the plotter's paper, so
// that a page laid out on it is never empty.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "app/shared_blocks.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/driver_harness.hpp"
#include "graphics/drivers/file_driver_output.hpp"
#include "graphics/drivers/hpgl_driver.hpp"

namespace hpgl_refused_open_tests {

namespace {

using kvgl::testing::DriverHarness;

TEST(HpglRefusedOpen, AnswersTheSurfaceOfItsPaper) {
    struct Case {
        int type;
        int offline;  // open option 3
        int paper;    // open option 4
        float width, height;
    };
    // Extents from the plot limits of each model's paper (plotter units,
    // divided by the shorter side); the 7440 and 7470 answer a fixed sheet.
    const Case cases[] = {
        {4, 0, 0, 11040.0f / 7721.0f, 1.0f},    // 7475, A4 when no plotter answers
        {4, 1, 3, 16158.0f / 11040.0f, 1.0f},   // 7475 off-line on A3
        {80, 0, 0, 10870.0f / 7600.0f, 1.0f},   // 7550, A4
        {18, 0, 0, 1.0f, 10860.0f / 6600.0f},   // 7580, A4 standing
        {18, 1, 1, 31440.0f / 22720.0f, 1.0f},  // 7580 off-line on A1
        {9, 0, 0, 1.424f, 1.0f},
        {83, 0, 0, 1.424f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " option 3 = " + std::to_string(c.offline));
        talvex::reset_run_state();
        DriverHarness g{[](int& op) { kvgl::hpgl::HPGL_DRIVER_T18(op); }};
        g.set_option(1, -1);
        g.set_option(3, c.offline);
        g.set_option(4, c.paper);
        EXPECT_EQ(g.open(c.type), kvgl::FILE_ACCESS_STATUS);
        g.control(kvgl::CTRL_CAPABILITIES, {0, 0, 2});
        const kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
        EXPECT_NEAR(d.real(kvgl::ANSWER_REAL_FIRST), c.width, 1e-5f);
        EXPECT_NEAR(d.real(kvgl::ANSWER_REAL_FIRST + 1), c.height, 1e-5f);
        // A picture drawn on it goes nowhere, and the status read clears.
        g.picture(1);
        g.move(0.1f, 0.1f);
        g.draw(0.2f, 0.2f);
        g.picture(0);
        g.operate(kvgl::OP_CLOSE);
        EXPECT_EQ(g.output(), "");
        EXPECT_EQ(g.status(), 0);
    }
    talvex::reset_run_state();
}

}  // namespace

}  // namespace hpgl_refused_open_tests
