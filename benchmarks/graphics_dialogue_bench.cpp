// The graphics dialogue's history: a full redraw of 36 lines of 80
// characters and 1000 appended lines drawn in batches on the screen (the
// recording driver as the screen, counting mode), and 1000 lines echoed
// while the screen is closed.  The dialogue window discards the lines, so
// that only the dialogue's own work is measured.
#include <benchmark/benchmark.h>

#include <string>

#include "app/shared_blocks.hpp"
#include "graphics/core/graphics_dialogue.hpp"
#include "graphics/core/graphics_dialogue_fake_screen.hpp"

namespace {

class Discard : public kvgl::DialogueWindow {
public:
    void init(std::string_view, std::string_view, float, int, int, int) override {}
    void echo(int, std::string_view) override {}
    int read(std::string&, std::span<const std::string>) override { return 1; }
};

struct Bench {
    kvgl::testing::FakeScreen screen;
    Discard window;
    const std::string line = std::string(80, 'M');
    explicit Bench(bool open) {
        talvex::reset_run_state();
        kvgl::KVGL();
        kvgl::set_dialogue_window(&window);
        kvgl::INIT_GRAPHICS_DIALOGUE("TALVEX", "TALVEX", -10.0f, 8, 20, 0);
        if (open) {
            screen.set_area(1000.0f, 700.0f);
            screen.install(57);
            int changed = 0;
            kvgl::SET_GRAPHICS_MODE("GRAPHICS", "ON", 0, 0, changed);
            kvgl::SET_GRAPHICS_MODE("GRAPHICS", "OFF", 0, 0, changed);
            screen.set_counting(true);
        }
        for (int k = 0; k < 100; ++k) kvgl::GRAPHICS_ECHO_LINE(0, 0, line);
    }
    ~Bench() {
        kvgl::set_dialogue_window(nullptr);
        talvex::reset_run_state();
    }
};

void BM_HistoryFullRedraw(benchmark::State& state) {
    Bench b(true);
    for (auto _ : state) {
        kvgl::GRAPHICS_ECHO_LINE(1, 0, "");
        b.screen.tool_data.clear();
    }
    state.SetItemsProcessed(state.iterations() * kvgl::graphics_input_state().visible_lines);
}
BENCHMARK(BM_HistoryFullRedraw);

void BM_AppendLinesScreenOpen(benchmark::State& state) {
    Bench b(true);
    for (auto _ : state) {
        for (int k = 0; k < 1000; ++k) kvgl::GRAPHICS_ECHO_LINE(0, 0, b.line);
        b.screen.tool_data.clear();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AppendLinesScreenOpen);

void BM_AppendLinesScreenClosed(benchmark::State& state) {
    Bench b(false);
    for (auto _ : state) {
        for (int k = 0; k < 1000; ++k) kvgl::GRAPHICS_ECHO_LINE(0, 0, b.line);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AppendLinesScreenClosed);

}  // namespace

BENCHMARK_MAIN();
