// The README's first command without its build: the whole analysis of the
// shipped semi-submersible (examples/semisub/TALVEX.INP: statics, WF and LF
// motions, equilibrium, restoring, three tension methods, optimum
// pretensions, a line failure's transient and twenty plot files), one run
// of the real talvex in line mode per iteration, in a fresh scratch folder.
//
// BM_ElementMethodStep/threads: the maximum line tensions of the eight lines
// by the element method in the example's storm, with the line model's
// frequencies shared over 1, 2 or 4 threads (TALVEX_THREADS).  Every
// iteration runs the storm case to its equilibrium with and without that
// command; the counters give the command's share, the difference of the
// two runs: element_method_cpu_s (the processor time of all threads) and
// element_method_wall_s.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_paths.hpp"

namespace {

namespace fs = std::filesystem;

void BM_WholeAnalysis(benchmark::State& state) {
    const fs::path example = bench::source_dir() / "examples" / "semisub";
    const fs::path base = fs::temp_directory_path() / ("talvex-whole-bench-" + std::to_string(::getpid()));
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path dir = base / std::to_string(run++);
        fs::create_directories(dir);
        for (const char* f : {"TALVEX.INP", "semisub.tzo", "semisub.tvq"}) fs::copy_file(example / f, dir / f);
        const std::string command =
            "cd '" + dir.string() + "' && '" + std::string(TALVEX_BENCH_EXE) + "' -L > /dev/null 2>&1";
        state.ResumeTiming();
        const int code = std::system(command.c_str());
        state.PauseTiming();
        fs::remove_all(dir);
        if (code != 0) state.SkipWithError("talvex ended with a failure");
        state.ResumeTiming();
    }
    fs::remove_all(base);
}
BENCHMARK(BM_WholeAnalysis)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The example's storm case (the vessel and mooring read, wind, current, sea
// and swell, the vessel moved to its equilibrium), then the given commands.
std::string storm_case(const std::string& commands) {
    return "@ WAIT OFF\nN\n6\n\nN\nSemi-submersible\nElement method\n"
           "1\n6\nsemisub.tzo\nN\n7\nsemisub.tvq\n0\n"
           "2\n1\nI\n24\n10\n225\n2\n0.7\n225\n1\n0 0.7 225\n"
           "3\nJO\n6\n11\n\n3.3\n\n\n225\n0\n4\n2.5\n15\n1\n225\n0\nN\n"
           "7\nN\n5\nY\nY\nN\n" +
           commands + "99\n";
}

double children_cpu_seconds() {
    rusage u{};
    ::getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

void BM_ElementMethodStep(benchmark::State& state) {
    const fs::path example = bench::source_dir() / "examples" / "semisub";
    const fs::path base = fs::temp_directory_path() / ("talvex-fem-bench-" + std::to_string(::getpid()));
    // MAXIMUM LINE TENSIONS: all lines, WF motion, the element method, no
    // transfer function or segment results, nothing to file or plot.
    const std::string with = storm_case("6\n1\n1\n3\nN\nN\nN\nN\nN\nN\n"), without = storm_case("");
    const std::string threads = std::to_string(state.range(0));
    int run = 0;
    double cpu[2] = {0.0, 0.0}, wall[2] = {0.0, 0.0};
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const fs::path dir = base / std::to_string(run++);
            fs::create_directories(dir);
            for (const char* f : {"semisub.tzo", "semisub.tvq"}) fs::copy_file(example / f, dir / f);
            std::ofstream(dir / "TALVEX.INP") << (k == 0 ? with : without);
            const std::string command = "cd '" + dir.string() + "' && TALVEX_THREADS=" + threads + " '" +
                                        std::string(TALVEX_BENCH_EXE) + "' -L > /dev/null 2>&1";
            const double c0 = children_cpu_seconds();
            const auto t0 = std::chrono::steady_clock::now();
            const int code = std::system(command.c_str());
            wall[k] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            cpu[k] += children_cpu_seconds() - c0;
            fs::remove_all(dir);
            if (code != 0) state.SkipWithError("talvex ended with a failure");
        }
    }
    fs::remove_all(base);
    const double n = static_cast<double>(state.iterations());
    state.counters["element_method_cpu_s"] = (cpu[0] - cpu[1]) / n;
    state.counters["element_method_wall_s"] = (wall[0] - wall[1]) / n;
}
BENCHMARK(BM_ElementMethodStep)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->ArgNames({"threads"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
