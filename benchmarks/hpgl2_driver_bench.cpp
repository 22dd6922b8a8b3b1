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

void send(int cls, int subtype, int n, const std::vector<std::int32_t>& data) {
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    d.word(1) = kvgl::make_instruction(cls, subtype, n);
    for (std::size_t k = 0; k < data.size(); ++k) d.word(static_cast<int>(k) + 2) = data[k];
    d.count_word() = static_cast<std::int32_t>(data.size()) + 1;
    int op = kvgl::OP_EXECUTE;
    hp::HPGL2_DRIVER(op);
}

void point(int subtype, float x, float y) { send(5, subtype, 0, {kvgl::real_word(x), kvgl::real_word(y)}); }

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
    std::mt19937 random(3);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<float> xs(100000), ys(100000);
    for (std::size_t k = 0; k < xs.size(); ++k) xs[k] = u(random), ys[k] = u(random);
    std::size_t bytes = 0;
    for (auto _ : state) {
        open_job();
        point(1, xs[0], ys[0]);
        for (std::size_t k = 1; k < xs.size(); ++k) point(3, xs[k], ys[k]);
        close_job();
        bytes += take_bytes();
    }
    state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

void BM_Labels(benchmark::State& state) {
    const std::string text = "Line 7 tension 1234.5 kN at fairlead, safety factor 1.67 (intact), moored.....";
    std::vector<std::int32_t> words;
    for (std::size_t k = 0; k < 80; k += 2)
        words.push_back(kvgl::text_pair(static_cast<unsigned char>(k < text.size() ? text[k] : ' '),
                                        static_cast<unsigned char>(k + 1 < text.size() ? text[k + 1] : ' ')));
    std::size_t bytes = 0;
    for (auto _ : state) {
        open_job();
        for (int k = 0; k < 1000; ++k) {
            const float y = 0.001f * static_cast<float>(k);
            point(1, 0.05f, y);
            point(5, 0.85f, y);
            point(9, 0.05f, y + 0.01f);
            send(7, 1, 80, words);
        }
        close_job();
        bytes += take_bytes();
    }
    state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_Polyline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Labels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
