// The shared test picture (tests/graphics/common/test_picture.txt) as the
// kernel sends it to a driver, for the driver tests that render it: a frame,
// a red line, a dashed line, a filled blue triangle, a green outline
// square, the markers 0 to 8 and a text.  Coordinates are the kernel's
// (0..1 on the shorter side).
#pragma once

#include <initializer_list>
#include <utility>

#include "graphics/drivers/driver_harness.hpp"

namespace kvgl::testing {

inline void send_test_picture(DriverHarness& g) {
    auto line = [&](std::initializer_list<std::pair<float, float>> points) {
        bool first = true;
        for (auto [x, y] : points) {
            if (first)
                g.move(x, y);
            else
                g.draw(x, y);
            first = false;
        }
    };
    g.picture(1);
    g.instruction(11, 0, 0, {1});
    line({{0.02f, 0.02f}, {0.98f, 0.02f}, {0.98f, 0.98f}, {0.02f, 0.98f}, {0.02f, 0.02f}});
    g.instruction(11, 0, 0, {2});
    line({{0.1f, 0.2f}, {0.9f, 0.2f}});
    g.instruction(11, 0, 0, {1});
    g.instruction(8, 1, 4);
    line({{0.1f, 0.3f}, {0.9f, 0.3f}});
    g.instruction(8, 1, 1);
    g.instruction(11, 0, 0, {4});
    g.instruction(8, 11, 1);
    line({{0.1f, 0.4f}, {0.1f, 0.4f}, {0.4f, 0.4f}, {0.25f, 0.65f}});
    g.instruction(8, 11, 0);
    g.instruction(11, 0, 0, {3});
    line({{0.55f, 0.4f}, {0.85f, 0.4f}, {0.85f, 0.7f}, {0.55f, 0.7f}, {0.55f, 0.4f}});
    g.instruction(11, 0, 0, {1});
    g.reals(4, 6, {0.03f});
    for (int k = 0; k <= 8; ++k) {
        g.move(0.1f + 0.1f * static_cast<float>(k), 0.8f);
        g.instruction(8, 0, k);
    }
    g.reals(4, 7, {0.7f, 1.0f});
    g.move(0.1f, 0.88f);
    g.reals(5, 5, {0.1f + 21 * 0.03f, 0.88f});
    g.reals(5, 9, {0.1f, 0.93f});
    g.text("KVGL test (a<b & c>d)");
    g.picture(0);
    g.instruction(8, 4, 255);
    g.operate(kvgl::OP_CLOSE);
}

}  // namespace kvgl::testing
