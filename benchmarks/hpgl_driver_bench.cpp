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

void send(int cls, int subtype, int n, std::initializer_list<std::int32_t> data) {
    bench::send(kvgl::hpgl::HPGL_DRIVER_T18, cls, subtype, n, data);
}

void open_plot() {
    kvgl::reset_device_interface();
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    d.param(3) = 18 * 256 + 2;
    d.param(7) = output_descriptor();
    d.param(9) = 1;   // off-line
    d.param(10) = 4;  // A4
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
    bench::polyline_case(
        state, kvgl::hpgl::HPGL_DRIVER_T18, [] { open_plot(); }, [] { close_plot(); });
}

BENCHMARK(BM_Polyline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
