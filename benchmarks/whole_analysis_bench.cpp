// The README's first command without its build: the whole analysis of the
// shipped semi-submersible (examples/semisub/TALVEX.INP: statics, WF and LF
// motions, equilibrium, restoring, three tension methods, optimum
// pretensions, a line failure's transient and twenty plot files), one run
// of the real talvex in line mode per iteration, in a fresh scratch folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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

}  // namespace

BENCHMARK_MAIN();
