// Record I/O speed: one million records written with "(1X,5G13.5)" and
// read back list-directed, through our layer and, for comparison, by a
// gfortran program doing the same (benchmarks/fio_bench.f90, compiled on
// first use when gfortran is installed).
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The record count passed as the single argument to both benchmarks, so the library path and the
// gfortran program handle the same number of records.
constexpr int kRecords = 1000000;

// Uses TMPDIR, or /tmp when it is unset or empty, and appends the process id; for example stem
// "fio_bench" with pid 4321 gives "/tmp/fio_bench_4321", which keeps simultaneous runs from
// sharing a file.
std::string scratch_name(const char* stem) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + stem + "_" + std::to_string(::getpid());
}

// The same values as the gfortran program.
float bench_value(int i, int j) {
    // p becomes 10^(2j-6), so columns j = 1..5 scale by 10^-4, 10^-2, 1, 10^2 and 10^4. For i = 10
    // and j = 1 the value is 10 * 0.37 * 1e-4 - 1 = -0.99963.
    float p = 1.0f;
    for (int k = 0; k < std::abs(2 * j - 6); ++k) p *= 10.0f;
    if (2 * j - 6 < 0) p = 1.0f / p;
    return static_cast<float>(i % 9973) * 0.37f * p - static_cast<float>(j);
}

// Each iteration writes n records to unit 10, closes it, reopens it and reads the records back
// list-directed. Each read's first value is summed so the reads cannot be optimised away, and the
// file is then deleted.
void BM_FioWriteReadList(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string file = scratch_name("fio_bench");
    double total = 0;
    for (auto _ : state) {
        fio::OpenOptions o;
        // Unknown lets the open succeed whether or not the scratch file already exists.
        o.status = fio::OpenStatus::Unknown;
        if (fio::open(10, file, o) != 0) {
            state.SkipWithError("cannot open the scratch file");
            return;
        }
        fio::Value v[5];
        for (int i = 1; i <= n; ++i) {
            for (int j = 0; j < 5; ++j) v[j] = bench_value(i, j + 1);
            fio::write_fmt(10, "(1X,5G13.5)", std::span<const fio::Value>(v, 5));
        }
        fio::close(10);
        o.status = fio::OpenStatus::Old;
        fio::open(10, file, o);
        float r[5];
        // The items refer to the elements of r, so each read_list call refills r[0..4] for the
        // next record.
        const fio::ListItem items[] = {fio::ListItem::of(r[0]), fio::ListItem::of(r[1]), fio::ListItem::of(r[2]),
                                       fio::ListItem::of(r[3]), fio::ListItem::of(r[4])};
        total = 0;
        for (int i = 1; i <= n; ++i) {
            // A non-zero status stops reading and marks the run as failed; the close below still
            // deletes the file.
            if (fio::read_list(10, items) != 0) {
                state.SkipWithError("read failed");
                break;
            }
            total += r[0];
        }
        fio::close(10, fio::Disposition::Delete);
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * n);
}
// A single pass over a million records, timed in wall-clock time because the run waits on file
// I/O.
BENCHMARK(BM_FioWriteReadList)->Arg(kRecords)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GfortranWriteReadList(benchmark::State& state) {
    // The Fortran source is found next to this file's compile-time path, so the source tree must
    // still be present when the benchmark runs.
    const std::string source = (std::filesystem::path(__FILE__).parent_path() / "fio_bench.f90").string();
    const std::string exe = scratch_name("fio_bench_gfortran");
    // The paths are single-quoted for the shell, and compiler errors are discarded. The program is
    // compiled on every run of this benchmark.
    const std::string compile = "gfortran -O2 '" + source + "' -o '" + exe + "' 2>/dev/null";
    if (!std::filesystem::exists(source) || std::system(compile.c_str()) != 0) {
        state.SkipWithError("gfortran or fio_bench.f90 not available");
        return;
    }
    const std::string run = "'" + exe + "' '" + scratch_name("fio_bench_gf") + ".txt' " +
                            std::to_string(state.range(0)) + " > /dev/null";
    for (auto _ : state) {
        // The timing covers the whole std::system call, including process start-up. It is reported
        // through SetIterationTime because the benchmark uses manual time.
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = std::system(run.c_str());
        const auto t1 = std::chrono::steady_clock::now();
        if (rc != 0) {
            state.SkipWithError("gfortran program failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    std::filesystem::remove(exe);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GfortranWriteReadList)
    ->Arg(kRecords)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
