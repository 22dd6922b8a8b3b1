// The screen dialogue's tests on the fake screen driver: the kernel with
// the recording driver, the fake screen of 1000 x 700 pixels of 0.3 mm (so
// the dialogue's characters are h = 17 by w = 8 pixels) and the terminal
// back in place after each test; and the input events of its read loop.
#pragma once

#include "graphics/common/kernel_fixture.hpp"
#include "graphics/core/graphics_dialogue.hpp"
#include "graphics/core/graphics_dialogue_fake_screen.hpp"

namespace kvgl::testing {

class FakeScreenKernel : public RecordingKernel {
protected:
    void SetUp() override {
        RecordingKernel::SetUp();
        KVGL();
        screen.set_area(1000.0f, 700.0f);
    }
    void TearDown() override {
        set_dialogue_window(nullptr);
        RecordingKernel::TearDown();
    }

    FakeScreen screen;
};

// A key, button or window event of the read loop.
inline InputEvent key(int code, int cls = 2) { return InputEvent{1, {code, cls, 0, 0}, {0.0f, 0.0f}, 2}; }
inline InputEvent button(int window, float y_pixels, int code = 1) {
    return InputEvent{1, {code, 1, 0, 0}, {0.1f, y_pixels / 700.0f}, window};
}

}  // namespace kvgl::testing
