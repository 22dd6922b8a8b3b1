// The PostScript driver's hot paths: the run-length encodings of a
// 1000 x 1000 image (grey and colour) and the path writer on a polyline of
// 10^5 random segments.  Output goes to a temporary file whose size gives
// the bytes per document.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench_output.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/ps_driver.hpp"

namespace {

using bench::output_descriptor;
using bench::take_bytes;

// Resets the device interface, puts the output descriptor in parameter 7 and the colour flag in
// parameter 9, then sends the open control. The driver is opened at the start of each pass, so
// each pass writes one whole document.
void open_driver(bool colour) {
    kvgl::reset_device_interface();
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    d.param(3) = 90 * 256 + 2;
    d.param(7) = output_descriptor();
    d.param(9) = colour ? 1 : 0;
    d.control_word = kvgl::CTRL_OPEN;
    int op = kvgl::OP_CONTROL;
    kvgl::ps::POSTSCRIPT_DRIVER(op);
}

void image(benchmark::State& state, bool colour) {
    // Rows are generated once with a fixed seed. On about one pixel in eight the value changes to
    // a new one from 0 to 15, so runs average about eight pixels, which gives the run-length
    // encoder something to compress.
    std::mt19937 random(7);
    std::vector<std::vector<int>> rows(1000, std::vector<int>(1000));
    for (auto& row : rows) {
        int value = 0;
        for (int& p : row) {
            if (random() % 8 == 0) value = static_cast<int>(random() % 16);
            p = value;
        }
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        open_driver(colour);
        for (int y = 0; y < 1000; ++y) {
            kvgl::ps::PS_IMAGE_ROW(0, y, rows[static_cast<std::size_t>(y)].data(), 1000);
        }
        // The pending output is closed and flushed before the bytes are taken, so the count covers
        // the complete document.
        kvgl::ps::PS_CLOSE_PENDING();
        kvgl::ps::PS_FLUSH();
        bytes += take_bytes();
    }
    // The mean number of bytes taken per pass.
    state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

void BM_GreyImage(benchmark::State& state) { image(state, false); }
void BM_ColourImage(benchmark::State& state) { image(state, true); }

void BM_Polyline(benchmark::State& state) {
    // 100001 points drawn from a fixed seed in a 2000 × 2000 square give 100000 segments. The
    // first point is written directly into the driver state, and each later one goes through
    // PS_ADD_POINT.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> u(0.0f, 2000.0f);
    std::vector<float> xs(100001), ys(100001);
    for (std::size_t k = 0; k < xs.size(); ++k) xs[k] = u(random), ys[k] = u(random);
    std::size_t bytes = 0;
    for (auto _ : state) {
        open_driver(true);
        kvgl::ps::PS_STATE& s = kvgl::ps::ps_state();
        s.cur_x = xs[0], s.cur_y = ys[0];
        s.subpath_state = 2;
        for (std::size_t k = 1; k < xs.size(); ++k) {
            kvgl::ps::PS_ADD_POINT(xs[k], ys[k]);
        }
        kvgl::ps::PS_CLOSE_PENDING();
        kvgl::ps::PS_FLUSH();
        bytes += take_bytes();
    }
    state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_GreyImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Polyline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
