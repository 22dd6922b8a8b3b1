// The CGM driver's hot paths through CGM_EXECUTE: a polyline of 10^5 points
// and a fill area of 10 000 vertices, in the character, binary and
// clear-text encodings.  Output goes to a temporary file whose size gives
// the bytes per metafile.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench_output.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/cgm_driver.hpp"

namespace {

using bench::output_descriptor;
using bench::take_bytes;

// Binds the shared instruction helpers to the CGM driver entry.
void send(int cls, int subtype, int n, std::initializer_list<std::int32_t> data) {
    bench::send(kvgl::cgm::CGM_DRIVER, cls, subtype, n, data);
}

void point(int subtype, float x, float y) { bench::point(kvgl::cgm::CGM_DRIVER, subtype, x, y); }

// The device interface is reset first so no state carries over between iterations; parameter 7
// points the driver at the shared temporary file, and mode is the encoding chosen by the benchmark
// argument.
void open_metafile(int mode) {
    kvgl::reset_device_interface();
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    d.param(3) = kvgl::cgm::CGM_TYPE * 256 + 2;
    d.param(7) = output_descriptor();
    d.param(9) = mode;
    d.control_word = kvgl::CTRL_OPEN;
    int op = kvgl::OP_CONTROL;
    kvgl::cgm::CGM_DRIVER(op);
}

// This runs before take_bytes reads the file size, so the count covers the closed metafile.
void close_metafile() {
    send(10, 0, 0, {});
    send(8, 4, 255, {});
}

void BM_Polyline(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    bench::polyline_case(
        state, kvgl::cgm::CGM_DRIVER, [&] { open_metafile(mode); }, [] { close_metafile(); });
}

void BM_FillArea(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        open_metafile(mode);
        // The vertices are bracketed by class 8 subtype 11, sent with n 1 before them and n 0
        // after them.
        send(8, 11, 1, {});
        point(1, 0.9f, 0.5f);
        // The vertices lie on a circle of radius 0.4 about (0.5, 0.5); k 2500 gives an angle of
        // π/2 and the point (0.5, 0.9).
        for (int k = 0; k < 10000; ++k) {
            const double a = 2.0 * M_PI * k / 10000.0;
            point(3, static_cast<float>(0.5 + 0.4 * std::cos(a)), static_cast<float>(0.5 + 0.4 * std::sin(a)));
        }
        send(8, 11, 0, {});
        close_metafile();
        bytes += take_bytes();
    }
    // Bytes per metafile, averaged over the iterations.
    state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_Polyline)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillArea)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
