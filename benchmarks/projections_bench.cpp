// The projection drawings at size: DHMOO and DVMOO for 100 lines of 1000
// elements each (10^5 polyline points), each a whole numbered plot through
// the plot frame into the PostScript driver.  The plot files go to a
// scratch directory; the counter "bytes" is the size of one plot file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/graphics_driver_table.hpp"
#include "app/shared_blocks.hpp"
#include "bench_support.hpp"
#include "model/mooring_system.hpp"
#include "presentation/projection_plots.hpp"
#include "services/io_units.hpp"

namespace {

using namespace talvex;

constexpr int LINES = 100;
constexpr int ELEMENTS = 1000;

// 100 catenary-like lines radiating from the vessel, one characteristic
// of one segment of 1000 elements.
ProjectionPicture spokes(bool vertical) {
    MOORING_SYSTEM& m = mooring_system();
    mooring_sizes()(MS_NLIN) = LINES;
    m.nelsum(1) = ELEMENTS;
    m.nseg(1) = 1;
    m.ifseg(1) = 1;
    m.nel(1) = ELEMENTS;
    ProjectionPicture p;
    for (int l = 1; l <= LINES; ++l) {
        m.line_list(l) = l;
        m.lichar(l) = 1;
        p.lines.push_back(l);
        const float az = 6.2831855f * float(l) / float(LINES);
        for (int i = ELEMENTS; i >= 0; --i) {  // node 1 at the anchor
            const float r = 40.0f + 0.8f * float(i);
            const float depth = 200.0f - 186.0f * std::pow(1.0f - float(i) / float(ELEMENTS), 2.0f);
            if (vertical) {
                p.a.push_back(r * std::cos(az));
                p.b.push_back(-depth);
            } else {
                p.a.push_back(r * std::cos(az));
                p.b.push_back(r * std::sin(az));
            }
        }
    }
    p.xmin = -900;
    p.xmax = 900;
    p.ymin = vertical ? -210 : -900;
    p.ymax = vertical ? 10 : 900;
    return p;
}

void plots(benchmark::State& state, bool vertical) {
    bench::ScratchDir dir;
    reset_run_state();
    // One answer per plot: the default plot code (the next file of the
    // series).
    bench::line_dialogue(std::string(200, '\n'), "/dev/null");
    install_graphics_drivers();
    const ProjectionPicture p = spokes(vertical);
    std::size_t bytes = 0;
    int file = 21;
    for (auto _ : state) {
        int status = 0;
        if (vertical)
            RUN_VERTICAL_PROJECTION_PLOT(io_units().unit_vector(), p, PlotKind::Numbered, status);
        else
            RUN_HORIZONTAL_PROJECTION_PLOT(io_units().unit_vector(), p, PlotKind::Numbered, status);
        if (status < 0) {
            state.SkipWithError("plot not drawn");
            break;
        }
        const std::string name = "tvq" + std::string(file < 100 ? "0" : "") + std::to_string(file) + ".ps";
        std::error_code ec;
        bytes = static_cast<std::size_t>(std::filesystem::file_size(dir.path() / name, ec));
        std::filesystem::remove(dir.path() / name, ec);
        ++file;
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    reset_run_state();
}

void BM_DHMOO(benchmark::State& state) { plots(state, false); }
void BM_DVMOO(benchmark::State& state) { plots(state, true); }

BENCHMARK(BM_DHMOO)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DVMOO)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
