// The SVG driver's hot paths: a polyline of 10^5 points and 1000 texts of
// 80 characters into one document.  Output goes to a temporary file whose
// size gives the bytes per document.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench_output.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/svg_driver.hpp"

namespace {

using bench::output_descriptor;
using bench::take_bytes;

// Forwards to bench::send with the SVG driver fixed, so calls give only the instruction class,
// subtype, count and data.
void send(int cls, int subtype, int n, std::initializer_list<std::int32_t> data) {
    bench::send(kvgl::svg::SVG_DRIVER, cls, subtype, n, data);
}

// The control call must come first: it opens the document on the output descriptor, and only then
// is the single instruction word 10 + 16 executed.
void open_document() {
    kvgl::reset_device_interface();
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    d.param(3) = 95 * 256 + 2;
    d.param(7) = output_descriptor();
    d.control_word = kvgl::CTRL_OPEN;
    int op = kvgl::OP_CONTROL;
    kvgl::svg::SVG_DRIVER(op);
    d.word(1) = 10 + 16;
    d.count_word() = 1;
    op = kvgl::OP_EXECUTE;
    kvgl::svg::SVG_DRIVER(op);
}

// Executes word 10, then sends class 8, subtype 4 with count 255. Only after both does the
// document end.
void close_document() {
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    d.word(1) = 10;
    d.count_word() = 1;
    int op = kvgl::OP_EXECUTE;
    kvgl::svg::SVG_DRIVER(op);
    send(8, 4, 255, {});
}

// Open and close are passed as lambdas, so the helper can frame each document with the same
// opening and closing sequence.
void BM_Polyline(benchmark::State& state) {
    bench::polyline_case(
        state, kvgl::svg::SVG_DRIVER, [] { open_document(); }, [] { close_document(); });
}

void BM_Texts(benchmark::State& state) {
    // The text contains '<', '>' and '&', which XML requires to be escaped. This exercises that
    // path in the driver.
    const std::string text = "Line 7 tension 1234.5 kN at fairlead, safety factor 1.67 <intact> & moored...";
    bench::texts_case(
        state, kvgl::svg::SVG_DRIVER, text, [] { open_document(); }, [] { close_document(); });
}

BENCHMARK(BM_Polyline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Texts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
