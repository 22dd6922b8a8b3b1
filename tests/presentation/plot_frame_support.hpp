// What the plot frame tests share: a clean line-mode fixture and the
// drawing they put in the frame.
#pragma once

#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_transforms.hpp"
#include "app/shared_blocks.hpp"
#include "presentation/plot_frame.hpp"
#include "support/dialogue_harness.hpp"

namespace plot_frame_test {

// Line mode in a scratch directory, from a clean run state and back to it.
class CleanLineMode : public dlgtest::LineMode {
protected:
    void SetUp() override {
        talvex::reset_run_state();
        LineMode::SetUp();
    }
    void TearDown() override {
        LineMode::TearDown();
        talvex::reset_run_state();
    }
};

// An empty square in picture 2, filling most of the drawing box.
inline void square(int /*orientation*/, const talvex::PlotBox& box) {
    kvgl::VPORT(box[0], box[1], box[2], box[3]);
    kvgl::WINDW(0, 1, 0, 1);
    kvgl::BGNPIC(2);
    kvgl::LINE(0.05f, 0.05f, 0);
    const float corners[4][2] = {{0.95f, 0.05f}, {0.95f, 0.95f}, {0.05f, 0.95f}, {0.05f, 0.05f}};
    for (const auto& c : corners) kvgl::LINE(c[0], c[1], 1);
    kvgl::ENDPIC();
}

}  // namespace plot_frame_test
