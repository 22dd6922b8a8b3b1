// Text through the kernel on the counting recorder: 10 000 stroke
// characters in the proportional font 1 and in the kernel font 0, and
// 10 000 device texts of 80 characters.
#include <benchmark/benchmark.h>

#include <string>

#include "app/shared_blocks.hpp"
#include "graphics/common/recording_driver.hpp"
#include "graphics/core/kvgl_characters.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_workstations.hpp"

namespace {

using kvgl::testing::RecordingDriver;

// Builds the drawing context each benchmark needs: the run state is reset, the recorder is
// installed in counting mode, and only then are device 1 and picture 1 opened with NITDEV and
// BGNPIC. The destructor resets the run state again.
struct Picture {
    RecordingDriver rec;
    Picture() {
        talvex::reset_run_state();
        rec.install();
        rec.set_counting(true);
        kvgl::NITDEV(1);
        kvgl::BGNPIC(1);
    }
    ~Picture() { talvex::reset_run_state(); }
};

// The line is 82 characters long, so both the 50- and the 80-character prefixes taken below are
// full length.
const std::string kLine = "Line 7: T 1234.5 kN; anchor (-412.0, 88.25) m; OK ABCDEFGHIJKLMNOPQRSTUVWXYZ 01234";

void stroke_characters(benchmark::State& state, int font) {
    Picture p;
    kvgl::CFONT(font);
    const std::string text = kLine.substr(0, 50);
    // With 50 characters this gives 10000 / 50 = 200 texts, so each iteration draws 200 x 50 =
    // 10000 characters.
    const int runs = 10000 / static_cast<int>(text.size());
    for (auto _ : state) {
        for (int r = 0; r < runs; ++r) {
            kvgl::LINE(0.0f, 0.5f, 0);
            kvgl::CHARC(text);
        }
    }
    // Items are characters: iterations x 200 x 50.
    state.SetItemsProcessed(state.iterations() * runs * static_cast<long long>(text.size()));
}

void BM_StrokeCharactersFont1(benchmark::State& state) { stroke_characters(state, 1); }
void BM_StrokeCharactersFont0(benchmark::State& state) { stroke_characters(state, 0); }

void BM_HardwareTexts80(benchmark::State& state) {
    Picture p;
    kvgl::SOFCHA(0);
    const std::string text = kLine.substr(0, 80);
    for (auto _ : state) {
        for (int r = 0; r < 10000; ++r) {
            kvgl::LINE(0.0f, 0.5f, 0);
            kvgl::CHARC(text);
        }
    }
    // Items here are whole texts (10000 per iteration), not characters.
    state.SetItemsProcessed(state.iterations() * 10000);
}

BENCHMARK(BM_StrokeCharactersFont1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokeCharactersFont0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HardwareTexts80)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
