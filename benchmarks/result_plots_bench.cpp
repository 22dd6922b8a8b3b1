// The result plots through the whole plot frame into the PostScript driver
// writing a plot file in a scratch directory: the restoring-force curves
// (11 points), a line characteristic of 40 points and the profile of a
// line of 1000 elements.  The file's size gives the bytes per plot.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/graphics_driver_table.hpp"
#include "app/shared_blocks.hpp"
#include "bench_support.hpp"
#include "presentation/plot_frame.hpp"
#include "presentation/result_plots.hpp"
#include "services/io_units.hpp"
#include "services/report_heading.hpp"

namespace {

using namespace talvex;

// One numbered plot of the drawing on code 190 (PostScript, file 0); the
// bytes of the file it left.
double plot_once(const PlotDrawing& draw) {
    reset_plot_file_series();
    int status = 0;
    const int chars = run_heading().plot_title_length;
    const PlotCaptionLines caption{plot_caption().text, chars, PLOT_CAPTION_LINES, chars};
    plot_in_frame_for_code(io_units().unit_vector(), PlotKind::Numbered, 190, plot_title("BENCHMARK*."), draw,
                           caption, status);
    if (status != 0) return 0.0;
    return static_cast<double>(std::filesystem::file_size("tvq000.ps"));
}

void run(benchmark::State& state, const PlotDrawing& draw) {
    bench::ScratchDir dir;
    reset_run_state();
    bench::start_line_dialogue("/dev/null", 0);
    install_graphics_drivers();
    double bytes = 0.0;
    for (auto _ : state) bytes = plot_once(draw);
    state.counters["bytes"] = bytes;
    reset_run_state();
}

void BM_RestoringPlot(benchmark::State& state) {
    std::vector<float> x(11), f(11), m(11), t(11), work(11);
    for (int k = 0; k < 11; ++k) {
        x[k] = static_cast<float>(k);
        f[k] = -190e3f * k - 2e3f * k * k;
        m[k] = 5e3f * k;
        t[k] = 1200e3f + 50e3f * k;
    }
    run(state, [&](int orientation, const PlotBox& box) { DRES(orientation, 0, 11, x, f, m, t, work, box); });
}

void BM_CharacteristicPlot40(benchmark::State& state) {
    std::vector<float> x(40), total(40), h(40), work(40);
    for (int k = 0; k < 40; ++k) {
        const float s = static_cast<float>(k) / 39.0f;
        x[k] = 2150.0f + 300.0f * s;
        total[k] = 200e3f + 4800e3f * std::pow(s, 6.0f);
        h[k] = 0.9f * total[k] - 150e3f * (1.0f - s);
    }
    run(state, [&](int orientation, const PlotBox& box) { DCHAR(orientation, box, h, total, x, 40, work); });
}

void BM_ProfilePlot1000(benchmark::State& state) {
    // Two segments of 500 elements: a catenary-like sag towards the anchor.
    const int n = 1001;
    std::vector<float> dist(n), elev(n);
    for (int i = 0; i < n; ++i) {
        const float u = static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);  // 1 at the anchor
        dist[i] = 2400.0f * u;
        elev[i] = -15.0f - 285.0f * std::min(1.0f, 1.6f * u * u);
    }
    const std::vector<int> segs{1, 500, 0, 0, 0, 1, 500, 0, 0, 0};
    run(state, [&](int orientation, const PlotBox& box) {
        DRAW_LINE_PROFILE(orientation, box, dist, elev, n, 2, 5, segs, 0.0f, 2400.0f, 1);
    });
}

BENCHMARK(BM_RestoringPlot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CharacteristicPlot40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfilePlot1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
