// The HP-GL/2 driver's hot paths: a polyline of 10^5 points through the
// encoded-polyline writer and 1000 labels of 80 characters, each in one
// bare HP-GL/2 job.  Output goes to a temporary file whose size gives the
// bytes per job.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench_output.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/hpgl2_driver.hpp"

namespace {

using bench::output_descriptor;
using bench::take_bytes;
namespace hp = kvgl::hpgl2;

void send(int cls, int subtype, int n, std::initializer_list<std::int32_t> data) {
    bench::send(hp::HPGL2_DRIVER, cls, subtype, n, data);
}

void picture(int n) {
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    d.word(1) = 10 + 16 * n;
    d.count_word() = 1;
    int op = kvgl::OP_EXECUTE;
    hp::HPGL2_DRIVER(op);
}

// A bare HP-GL/2 job, A4 landscape, colour mode 1.
void open_job() {
    kvgl::reset_device_interface();
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    d.param(3) = hp::HPGL2_TYPE * 256 + 2;
    d.param(7) = output_descriptor();
    d.param(9) = 1;
    d.param(10) = 4;
    d.param(11) = 1;
    d.control_word = kvgl::CTRL_OPEN;
    int op = kvgl::OP_CONTROL;
    hp::HPGL2_DRIVER(op);
    picture(1);
}

void close_job() {
    picture(0);
    send(8, 4, 255, {});
}

void BM_Polyline(benchmark::State& state) {
    bench::polyline_case(
        state, hp::HPGL2_DRIVER, [] { open_job(); }, [] { close_job(); });
}

void BM_Labels(benchmark::State& state) {
    const std::string text = "Line 7 tension 1234.5 kN at fairlead, safety factor 1.67 (intact), moored.....";
    bench::texts_case(
        state, hp::HPGL2_DRIVER, text, [] { open_job(); }, [] { close_job(); });
}

BENCHMARK(BM_Polyline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Labels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
