// The screen driver on the virtual desktop: 1000 hardware texts of 80
// characters redrawn in a 1280 x 1024 window (the dialogue's history
// redraw), and a polyline of 10^5 points through the driver into the layer.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/win_driver.hpp"
#include "graphics/drivers/win_layer.hpp"
#include "platform/winsys/desktop.hpp"

namespace {

using namespace kvgl;

void operate(int op) { SCREEN_DRIVER(op); }

void instruction(int cls, int subtype, int n, std::initializer_list<float> reals) {
    DEVICE_INTERFACE& d = device_interface();
    d.word(1) = make_instruction(cls, subtype, n);
    int k = 2;
    for (float r : reals) d.set_real(k++, r);
    d.count_word() = k - 1;
    operate(OP_EXECUTE);
}

// Opens the driver with window 1 as large as the 1280 x 1024 screen.
void open_screen() {
    winsys::reset_desktop();
    reset_win_state();
    reset_screen_state();
    reset_device_interface();
    DEVICE_INTERFACE& d = device_interface();
    d.device_options.integers[2] = 0;    // x from 0 % ...
    d.device_options.integers[3] = 125;  // ... to 125 % of 1023 pixels
    d.device_options.integers[4] = 0;
    d.device_options.integers[5] = 100;
    d.param(3) = SCREEN_TYPE * 256 + 2;
    d.param(15) = 1;
    d.control_word = CTRL_OPEN;
    operate(OP_CONTROL);
    d.word(1) = 10 + 16;
    d.count_word() = 1;
    operate(OP_EXECUTE);
}

void BM_DriverTexts1000(benchmark::State& state) {
    open_screen();
    DEVICE_INTERFACE& d = device_interface();
    for (auto _ : state)
        for (int k = 0; k < 1000; ++k) {
            const float y = 0.98f - 0.00095f * static_cast<float>(k);
            instruction(5, 1, 0, {0.01f, y});
            instruction(5, 5, 0, {0.9f, y});
            instruction(5, 9, 0, {0.01f, y + 0.012f});
            d.word(1) = make_instruction(7, 1, 80);
            for (int w = 0; w < 40; ++w) d.word(2 + w) = text_pair('A' + w % 26, 'a' + w % 26);
            d.count_word() = 41;
            operate(OP_EXECUTE);
        }
}
BENCHMARK(BM_DriverTexts1000)->Unit(benchmark::kMillisecond);

void BM_DriverPolyline100k(benchmark::State& state) {
    open_screen();
    for (auto _ : state) {
        instruction(5, 1, 0, {0.0f, 0.5f});
        for (int i = 1; i < 100000; ++i)
            instruction(5, 3, 0, {static_cast<float>(i % 1000) / 1000.0f, 0.5f + 0.4f * std::sin(i * 0.01f)});
        device_interface().control_word = CTRL_UPDATE;
        operate(OP_CONTROL);
    }
}
BENCHMARK(BM_DriverPolyline100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
