// The screen layer on the virtual desktop: a polyline of 10^5 points and
// 1000 texts of 80 characters into a 1280 x 1024 window, and saving that
// window as a PNG file.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <vector>

#include "graphics/drivers/win_layer.hpp"
#include "platform/winsys/desktop.hpp"

namespace {

// Rebuilds the screen from nothing before each benchmark. It empties the virtual desktop and the
// layer state, initialises and opens the layer, and loads the font. It then creates window 1 and
// selects it, so that later drawing calls go to that window.
void open_window() {
    winsys::reset_desktop();
    kvgl::reset_win_state();
    kvgl::win_init(0, 0);
    int caps[5], status = 0;
    kvgl::win_open(0, 1, caps, status);
    kvgl::win_init_font();
    // The fifth and sixth entries carry the 1280 x 1024 window size. The other entries stay zero.
    const std::array<int, 11> p = {0, 0, 0, 0, 1280, 1024, 0, 0, 0, 0, 0};
    const int title[] = {'B'};
    kvgl::win_create_window(1, 1, 0, p.data(), title, 1, title, 0);
    int mx, my, nx, ny;
    kvgl::win_get_client_size(1, 1, 1, mx, my, nx, ny);
    kvgl::win_select_window(1);
}

void BM_Polyline100k(benchmark::State& state) {
    open_window();
    // The points are built once, outside the timed loop, so only the drawing is measured.
    std::vector<int> x(100000), y(100000);
    for (int i = 0; i < 100000; ++i) {
        // x wraps every 1280 points, so the 10^5 points sweep the window width about 78 times.
        x[i] = i % 1280;
        // y stays between 112 and 912, inside the 1024 rows. For example, i = 157 gives sin(1.57)
        // of about 1, so y = 911.
        y[i] = 512 + static_cast<int>(400 * std::sin(i * 0.01));
    }
    const int pen[3] = {1, 1, 1};
    for (auto _ : state) kvgl::win_polyline(x.data(), y.data(), 100000, pen);
}
BENCHMARK(BM_Polyline100k)->Unit(benchmark::kMillisecond);

void BM_Texts1000(benchmark::State& state) {
    open_window();
    std::vector<int> chars(80);
    for (int i = 0; i < 80; ++i) chars[i] = 'A' + i % 26;
    int width = 0;
    for (auto _ : state)
        for (int k = 0; k < 1000; ++k) {
            // The second attribute counts down from 1000 to 1, so no two texts in one iteration
            // share it.
            const int attr[7] = {0, 1000 - k, 1, 0, 7, 0, 0};
            kvgl::win_text(chars.data(), 80, attr, 0, 1, width);
        }
}
BENCHMARK(BM_Texts1000)->Unit(benchmark::kMillisecond);

void BM_SavePng(benchmark::State& state) {
    open_window();
    // The PNG is written into the current directory, so the benchmark moves into a scratch
    // directory. It moves back before the directory is removed, because removing it while inside
    // would leave the process in a deleted directory.
    const auto dir = std::filesystem::temp_directory_path() / "screen_layer_bench";
    std::filesystem::create_directories(dir);
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    int status = 0;
    for (auto _ : state) kvgl::win_save_png(1, status);
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SavePng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
