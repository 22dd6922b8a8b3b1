// The recording driver as the screen workstation of the dialogue tests and
// benchmarks.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_state.hpp"

namespace kvgl::testing {

// The recording driver as the screen: it answers the drawing area from its
// pixel size, each device window's bounds from the size it was given, and
// keeps the tool data written to it.
class FakeScreen : public RecordingDriver {
public:
    struct Placed {
        int width = 0, height = 0, x = 0, y = 0;
        bool operator==(const Placed&) const = default;
    };
    std::map<int, Placed> placed;        // by window, from RSZDWI and MOVDWI
    std::vector<std::string> tool_data;  // "912: 5 -17"

    void set_area(float width, float height) {
        capability_reals = {width / 700.0f, height / 700.0f, 0.0f, 0.21f, 1.0f / 700.0f, 0.0f, 1.0f / 700.0f};
    }

    void operate(int operation) override {
        DEVICE_INTERFACE& d = device_interface();
        if (operation == OP_EXECUTE) {
            const DecodedInstruction in = decode_instruction(d.instruction_block[1]);
            if (in.cls == 2 && in.subtype == 8) {
                placed[in.n].width = d.word(2);
                placed[in.n].height = d.word(3);
            } else if (in.cls == 2 && in.subtype == 7) {
                placed[in.n].x = d.word(2);
                placed[in.n].y = d.word(3);
            }
        }
        const int code = operation == OP_CONTROL ? d.control_word % 256 : -1;
        if (code == CTRL_WRITE_TOOL) {
            std::string t = std::to_string(d.param(1) % 256 + 100 * (d.param(1) / 256)) + ":";
            for (int k = 1; k <= d.param(2); ++k) t += " " + std::to_string(d.word(k));
            tool_data.push_back(t);
            if (d.param(1) == 2049) asked_window_ = d.word(1);  // tool 801: the window of DATDWI
        }
        RecordingDriver::operate(operation);
        if (code == CTRL_READ_TOOL && d.param(1) == 2060) {  // tool 812: DATDWI's answer
            const Placed p = placed[asked_window_];
            d.word(1) = 0;
            d.word(2) = p.width;
            d.word(3) = 0;
            d.word(4) = p.height;
            d.set_real(ANSWER_REAL_FIRST, static_cast<float>(p.width) / 700.0f);
            d.set_real(ANSWER_REAL_FIRST + 1, static_cast<float>(p.height) / 700.0f);
            d.word(d.param(2) + 1) = asked_window_;
        }
    }

private:
    int asked_window_ = 0;
};

}  // namespace kvgl::testing
