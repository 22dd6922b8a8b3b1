// The HP-GL pen-plotter driver's hot path: a polyline of 10^5 points off-line
// on a 7580 (A4).  Output goes to a temporary file whose size gives the bytes
// per plot.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench_output.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/hpgl_driver.hpp"

namespace {

using bench::output_descriptor;
using bench::take_bytes;

void send(int cls, int subtype, int n, const std::vector<std::int32_t>& data) {
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    d.word(1) = kvgl::make_instruction(cls, subtype, n);
    for (std::size_t k = 0; k < data.size(); ++k) d.word(static_cast<int>(k) + 2) = data[k];
    d.count_word() = static_cast<std::int32_t>(data.size()) + 1;
    int op = kvgl::OP_EXECUTE;
    kvgl::hpgl::HPGL_DRIVER_T18(op);
}

void point(int subtype, float x, float y) { send(5, subtype, 0, {kvgl::real_word(x), kvgl::real_word(y)}); }

void open_plot() {
    kvgl::reset_device_interface();
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    d.param(3) = 18 * 256 + 2;
    d.param(7) = output_descriptor();
    d.param(9) = 1;       // off-line
    d.param(10) = 4;      // A4
    d.param(11) = 7580;
    d.control_word = kvgl::CTRL_OPEN;
    int op = kvgl::OP_CONTROL;
    kvgl::hpgl::HPGL_DRIVER_T18(op);
    d.word(1) = 10 + 16;
    d.count_word() = 1;
    op = kvgl::OP_EXECUTE;
    kvgl::hpgl::HPGL_DRIVER_T18(op);
}

void close_plot() {
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    d.word(1) = 10;
    d.count_word() = 1;
    int op = kvgl::OP_EXECUTE;
    kvgl::hpgl::HPGL_DRIVER_T18(op);
    send(8, 4, 255, {});
    op = kvgl::OP_CLOSE;
    kvgl::hpgl::HPGL_DRIVER_T18(op);
}

void BM_Polyline(benchmark::State& state) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<float> xs(100000), ys(100000);
    for (std::size_t k = 0; k < xs.size(); ++k) xs[k] = u(random), ys[k] = u(random);
    std::size_t bytes = 0;
    for (auto _ : state) {
        open_plot();
        point(1, xs[0], ys[0]);
        for (std::size_t k = 1; k < xs.size(); ++k) point(3, xs[k], ys[k]);
        close_plot();
        bytes += take_bytes();
    }
    state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_Polyline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
