// The pen-plot file driver and the command file driver on a polyline of
// 10^5 random points: time and bytes per file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/cmdfile_driver.hpp"
#include "graphics/drivers/penplot_driver.hpp"

namespace {

// The polyline has 10^5 points, stored as 2 * 10^5 interleaved x, y floats.
constexpr int POINTS = 100000;

// The function-local static builds the points only on the first call, so both benchmarks draw the
// same polyline; that first call pays for generating them inside its timed loop.
const std::vector<float>& points() {
    static const std::vector<float> xy = [] {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        std::vector<float> v(2 * POINTS);
        for (float& p : v) p = u(random);
        return v;
    }();
    return xy;
}

// Fills the device interface for one execute call: word 1 comes from the subtype (subtype 1 gives
// 21, subtype 3 gives 53), words 2 to 4 hold x, y and zero, and the count is 4.
void point(void (*entry)(int&), int subtype, float x, float y) {
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    d.word(1) = 5 + 16 * subtype;
    d.set_real(2, x);
    d.set_real(3, y);
    d.set_real(4, 0.0f);
    d.count_word() = 4;
    int op = kvgl::OP_EXECUTE;
    // The entry point is called with a named int, not a constant.
    entry(op);
}

void polyline(void (*entry)(int&)) {
    const std::vector<float>& xy = points();
    // The first point uses subtype 1 and the other 99999 use subtype 3.
    point(entry, 1, xy[0], xy[1]);
    for (int k = 1; k < POINTS; ++k) point(entry, 3, xy[2 * static_cast<std::size_t>(k)], xy[2 * static_cast<std::size_t>(k) + 1]);
}

// Calls OP_OPEN first, then fills params 3 and 7 and the control word, then calls OP_CONTROL; the
// values are only set after the open call has returned.
void control_open(void (*entry)(int&), int type, int descriptor) {
    kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
    int op = kvgl::OP_OPEN;
    entry(op);
    // Packs the type above the low byte; for example, type 3 gives 3 * 256 + 2 = 770.
    d.param(3) = type * 256 + 2;
    d.param(7) = descriptor;
    d.control_word = kvgl::CTRL_OPEN;
    op = kvgl::OP_CONTROL;
    entry(op);
}

void BM_PenPlotPolyline(benchmark::State& state) {
    // std::tmpfile gives an unnamed file that is deleted on fclose; the driver gets only its
    // descriptor.
    std::FILE* file = std::tmpfile();
    const int fd = fileno(file);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // These resets fall inside the timed region, so each pass includes them and starts from
        // fresh driver state.
        kvgl::reset_device_interface();
        kvgl::penplot::reset_pen_plot_state();
        kvgl::penplot::reset_pen_plot_buffer();
        // Truncating to empty makes the size read afterwards that of one pass only; if truncation
        // fails, the loop stops.
        if (::ftruncate(fd, 0) != 0) break;
        ::lseek(fd, 0, SEEK_SET);
        control_open(kvgl::penplot::PEN_PLOT_DRIVER, kvgl::penplot::PEN_PLOT_TYPE, fd);
        polyline(kvgl::penplot::PEN_PLOT_DRIVER);
        int op = kvgl::OP_CLOSE;
        // Closes the driver before fstat reads the size.
        kvgl::penplot::PEN_PLOT_DRIVER(op);
        struct stat st {};
        ::fstat(fd, &st);
        // Only the size from the last pass is kept for the counter.
        bytes = static_cast<std::size_t>(st.st_size);
    }
    std::fclose(file);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PenPlotPolyline)->Unit(benchmark::kMillisecond);

void BM_CommandFilePolyline(benchmark::State& state) {
    // The fixed name in the temporary directory is reused and overwritten on every pass.
    const std::filesystem::path name = std::filesystem::temp_directory_path() / "penplot_cmdfile_bench.kvg";
    std::size_t bytes = 0;
    for (auto _ : state) {
        kvgl::reset_device_interface();
        kvgl::cmdfile::reset_command_file_state();
        kvgl::DEVICE_INTERFACE& d = kvgl::device_interface();
        const std::string text = name.string();
        // std::string::copy adds no terminator; the length is stored separately and clamped to the
        // buffer size, so a longer path is cut short.
        text.copy(d.option_texts[0].data(), d.option_texts[0].size());
        d.device_options.text_lengths[0] = static_cast<int>(std::min(text.size(), d.option_texts[0].size()));
        // The descriptor is 0 here; this driver is given its file by the name in option text 0.
        control_open(kvgl::cmdfile::COMMAND_FILE_DRIVER, kvgl::cmdfile::COMMAND_FILE_TYPE, 0);
        polyline(kvgl::cmdfile::COMMAND_FILE_DRIVER);
        int op = kvgl::OP_CLOSE;
        kvgl::cmdfile::COMMAND_FILE_DRIVER(op);
        // This overload of file_size throws if the file is missing, which ends the benchmark with
        // an exception.
        bytes = static_cast<std::size_t>(std::filesystem::file_size(name));
    }
    std::filesystem::remove(name);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CommandFilePolyline)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
