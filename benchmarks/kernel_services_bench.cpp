// Stroke text through the kernel: 10^5 characters of the stroke font
// through TEXT_OUTPUT into the null device (workstation type 1).
#include <benchmark/benchmark.h>

#include "app/shared_blocks.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_text.hpp"
#include "graphics/core/kvgl_workstations.hpp"

namespace {

void BM_StrokeTextNullDevice(benchmark::State& state) {
    talvex::reset_run_state();
    kvgl::NITDEV(1);
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    kvgl::GRAPHICS_STATE& g = kvgl::graphics_state();
    const char* line = "Mooring line 7: tension 1234.5 kN at fairlead; anchor (-412.0, 88.25) m ok";
    d.text_count = 0;
    // Copying stops at TEXT_CODES, so a line longer than the buffer is cut short and per_run
    // counts only what was copied.
    for (const char* c = line; *c != '\0' && d.text_count < kvgl::TEXT_CODES; ++c)
        d.text_codes[static_cast<std::size_t>(d.text_count++)] = static_cast<unsigned char>(*c);
    const int per_run = d.text_count;
    // With the 74-character line, 100000 / 74 + 1 gives 1352 runs, which is 100 048 characters, at
    // least 10^5.
    const int runs = 100000 / per_run + 1;
    for (auto _ : state) {
        for (int r = 0; r < runs; ++r) {
            // Each run restores the start point and sets a pending move, so every run draws from
            // the same position rather than continuing from where the previous text ended.
            g.user_point = {0.0f, 0.5f, 0.0f};
            g.window_point = {0.0f, 0.5f, 0.0f, 1.0f};
            g.move_pending = true;
            kvgl::TEXT_OUTPUT();
        }
        benchmark::DoNotOptimize(g.window_point);
    }
    state.SetItemsProcessed(state.iterations() * runs * per_run);
    talvex::reset_run_state();
}
BENCHMARK(BM_StrokeTextNullDevice)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
