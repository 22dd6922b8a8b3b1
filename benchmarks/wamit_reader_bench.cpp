// Throughput of the WAMIT readers against a plain sequential read of the
// same file from the page cache.
//
// Generated set of 500 periods x 360 headings: BM_WamitRao reads a .4 of
// 1.08 million motion records, BM_WamitDrift a .9 of 1.08 million drift
// records (modes 1-6), each about 100 MB, both passes (scan and read) per
// iteration; BM_RMAWAM reads a log of about 100 MB with 500 period blocks
// whose reference block is the last.  BM_Fread_* read the same files with
// std::fread in 1 MiB blocks.  All report bytes/s.  BM_Semisub* time the
// readers on the semi-submersible run of the example, beside a plain read
// of the same file and numpy's loadtxt of it (python3 with numpy, started
// by the benchmark; skipped where it is missing).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/support/wamit_tables.hpp"
#include "hydro/readers/rmawam.hpp"
#include "platform/fio/fio.hpp"

namespace {

using namespace talvex;
namespace fs = std::filesystem;

// 500 periods × 360 headings × 6 modes gives the 1,080,000 records per numeric file; the log also
// writes one block per period.
constexpr int kPeriods = 500, kHeadings = 360;

// A unique folder under the system temporary directory that holds every generated file; it and its
// contents are removed when the object is destroyed.
struct TempDir {
    fs::path dir;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "wamit_bench_XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, which is why the template is a mutable
        // string; the process aborts when no folder can be made.
        if (!mkdtemp(tmpl.data())) std::abort();
        dir = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // Removal errors are caught through the error_code, so an incomplete cleanup never throws
        // from the destructor.
        fs::remove_all(dir, ec);
    }
};

// A function-local static, so the folder is made on first use and removed at program exit, after
// all benchmarks have run.
const TempDir& temp() {
    static TempDir t;
    return t;
}

// Period for index i in steps of 0.2 from 2.0: index 0 gives 2.0 and index 499 gives 101.8.
double period_of(int i) { return 2.0 + 0.2 * i; }

fs::path motion_file() {
    // The lambda runs once per process; later calls return the same path without writing the file
    // again.
    static const fs::path file = [] {
        const fs::path p = temp().dir / "bench.4";
        std::FILE* f = std::fopen(p.string().c_str(), "w");
        for (int i = 0; i < kPeriods; ++i)
            for (int h = 0; h < kHeadings; ++h)
                for (int m = 1; m <= 6; ++m)
                    std::fprintf(f, "  %.6E  %.6E     %d  %.6E %.6E %.6E %.6E\n", period_of(i), 1.0 * h, m,
                                 0.5 + 1e-3 * m, -91.5 + h * 0.1, 1.0e-2 * m + 1e-5 * i, -0.5 + 1e-6 * h);
        std::fclose(f);
        return p;
    }();
    return file;
}

fs::path drift_file() {
    static const fs::path file = [] {
        const fs::path p = temp().dir / "bench.9";
        std::FILE* f = std::fopen(p.string().c_str(), "w");
        for (int i = 0; i < kPeriods; ++i)
            for (int h = 0; h < kHeadings; ++h)
                for (int m = 1; m <= 6; ++m)
                    std::fprintf(f, "  %.6E  %.6E  %.6E     %d  %.6E %.6E %.6E %.6E\n", period_of(i), 1.0 * h, 1.0 * h,
                                 m, 13.0 + 1e-3 * m, h * 0.5 - 90.0, 1.0e-2 * m, -0.5 + 1e-6 * h);
        std::fclose(f);
        return p;
    }();
    return file;
}

fs::path log_file() {
    static const fs::path file = [] {
        const fs::path p = temp().dir / "bench.out";
        std::FILE* f = std::fopen(p.string().c_str(), "w");
        // Header, then the period table with one row per period; the same periods are used later
        // in the per-period blocks.
        std::fprintf(f, " Input from Potential Control File:      bench.pot\n Benchmark body\n\n");
        std::fprintf(f, " POTEN run date and starting time:        15-May-2008  --  12:18:04\n");
        std::fprintf(f, "    Period       Time           RAD      DIFF  (max iterations)\n");
        for (int i = 0; i < kPeriods; ++i) std::fprintf(f, "  %9.4f    12:18:15          -1      -1\n", period_of(i));
        std::fprintf(f, "\n Gravity:     9.81000                Length scale:        1.00000\n");
        std::fprintf(f, " Water depth:        infinite       Water density:     1025.00000\n");
        std::fprintf(f, " Hydrostatic and gravitational restoring coefficients:\n");
        std::fprintf(f, " C(3,3),C(3,4),C(3,5):   973.14       0.0000       0.0000\n");
        std::fprintf(f, " C(4,4),C(4,5),C(4,6):               0.28036E+06   0.0000       0.0000\n");
        std::fprintf(f, "        C(5,5),C(5,6):                            0.28036E+06   0.0000\n");
        std::fprintf(f, " External mass matrix:\n");
        // Six rows of an external mass matrix, each ending in its row index 1 to 6.
        for (int i = 1; i <= 6; ++i) std::fprintf(f, " 1.0E+07 0 0 0 0 %d\n", i);
        for (int i = 0; i < kPeriods; ++i) {
            std::fprintf(f, "\n Wave period (sec) =  %.6E        Wavenumber (kL) =  1.0E-01\n\n", period_of(i));
            std::fprintf(f, "    ADDED-MASS AND DAMPING COEFFICIENTS\n     I     J         A(I,J)         B(I,J)\n\n");
            // One diagonal added-mass and damping row per mode; the filler lines that follow make
            // each period block large.
            for (int r = 1; r <= 6; ++r) std::fprintf(f, "     %d     %d   1.313544E+04   6.579959E-02\n", r, r);
            // The rest of a period block: excitation, motion and drift tables.
            for (int k = 0; k < 2900; ++k)
                std::fprintf(f, "  Wave Heading (deg) :    %3d     I  Mod  Pha    %d   2.557340E+01             90\n",
                             k % 360, k % 6 + 1);
        }
        std::fclose(f);
        return p;
    }();
    return file;
}

std::size_t fread_all(const fs::path& file) {
    // One 1 MiB buffer shared by every call, so the timed reads do not allocate.
    static std::vector<char> buf(1 << 20);
    std::FILE* f = std::fopen(file.string().c_str(), "rb");
    std::size_t bytes = 0, n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) bytes += n;
    std::fclose(f);
    return bytes;
}

void plain_read(benchmark::State& state, const fs::path& file) {
    // The first read loads the file into the page cache and gives the byte count when the loop
    // does not run.
    std::size_t bytes = fread_all(file);  // warm-up: the page cache holds the file
    for (auto _ : state) {
        bytes = fread_all(file);
        benchmark::DoNotOptimize(bytes);
    }
    // Bytes per second is derived from the file size times the number of iterations.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Opens an existing file read-only on the given fio unit; true only when fio::open returns 0.
bool open_unit(int unit, const fs::path& file) {
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Old;
    o.read_only = true;
    return fio::open(unit, file.string(), o) == 0;
}

// Scan and read of a numeric file, once per iteration.
void numeric(benchmark::State& state, const fs::path& file, bool drift) {
    // Gets the size and warms the cache before the unit is opened, so the reader's first iteration
    // does not pay for disk reads.
    const std::size_t bytes = fread_all(file);
    if (!open_unit(31, file)) return state.SkipWithError("cannot open");
    for (auto _ : state) {
        // Rewinding each iteration makes every read start at the first record, so all iterations
        // parse the whole file.
        fio::rewind(31);
        const int status = drift ? wamit_test::read_drift(31, 6, 1.0f, 9.81f, 1025.0f, 6).status
                                 : wamit_test::read_rao(31, 6, 1.0f).status;
        if (status != 0) state.SkipWithError("read failed");
    }
    fio::close(31);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void mass(benchmark::State& state, const fs::path& file) {
    const std::size_t bytes = fread_all(file);
    if (!open_unit(32, file)) return state.SkipWithError("cannot open");
    // The output arrays are allocated once before the loop and reused by every RMAWAM call.
    HydroArray<float> total, structure, restoring;
    total.allocate({6, 6});
    structure.allocate({6, 6});
    restoring.allocate({3, 3});
    std::array<float, 3> mass_r{};
    std::array<float, 2> stif_r{};
    std::string mass_id, stif_id;
    for (auto _ : state) {
        int status = 0;
        RMAWAM(32, 6, total, structure, mass_r, restoring, stif_r, mass_id, stif_id, 6, status);
        if (status != 0) state.SkipWithError("read failed");
    }
    fio::close(32);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Each reader benchmark is registered next to a plain fread of the same file, so their
// bytes-per-second figures can be compared directly.
void BM_Fread_Motion(benchmark::State& s) { plain_read(s, motion_file()); }
void BM_WamitRao(benchmark::State& s) { numeric(s, motion_file(), false); }
void BM_Fread_Drift(benchmark::State& s) { plain_read(s, drift_file()); }
void BM_WamitDrift(benchmark::State& s) { numeric(s, drift_file(), true); }
void BM_Fread_Log(benchmark::State& s) { plain_read(s, log_file()); }
void BM_RMAWAM(benchmark::State& s) { mass(s, log_file()); }
BENCHMARK(BM_Fread_Motion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WamitRao)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fread_Drift)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WamitDrift)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fread_Log)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RMAWAM)->Unit(benchmark::kMillisecond);

fs::path semisub(const char* name) {
    // TALVEX_BENCH_SOURCE_DIR is a compile-time path to the source tree; the example's
    // hydrodynamic files are under it.
    return fs::path(TALVEX_BENCH_SOURCE_DIR) / "examples/semisub/hydro" / name;
}
void BM_SemisubRao(benchmark::State& s) {
    // Skips with a message, rather than failing, when the example file is absent.
    if (!fs::exists(semisub("semisub.4"))) return s.SkipWithError("semi-submersible example missing");
    numeric(s, semisub("semisub.4"), false);
}
void BM_SemisubDrift(benchmark::State& s) {
    if (!fs::exists(semisub("semisub.9"))) return s.SkipWithError("semi-submersible example missing");
    numeric(s, semisub("semisub.9"), true);
}
void BM_Fread_SemisubRao(benchmark::State& s) { plain_read(s, semisub("semisub.4")); }
void BM_Fread_SemisubDrift(benchmark::State& s) { plain_read(s, semisub("semisub.9")); }

// numpy's loadtxt on the same file, timed inside python (the mean of 20
// reads after one warm-up), reported as the time of one read.
void numpy_loadtxt(benchmark::State& state, const fs::path& file) {
    const std::size_t bytes = fread_all(file);
    // Python loads the file once untimed, then times 20 loads and prints their mean in seconds;
    // the file path is passed as argv[1] inside single quotes, and stderr is discarded.
    const std::string command =
        "/usr/bin/python3 -c \"import sys, time, numpy\n"
        "numpy.loadtxt(sys.argv[1])\n"
        "t = time.perf_counter()\n"
        "for k in range(20): numpy.loadtxt(sys.argv[1])\n"
        "print((time.perf_counter() - t) / 20)\" '" +
        file.string() + "' 2>/dev/null";
    for (auto _ : state) {
        std::FILE* p = popen(command.c_str(), "r");
        double seconds = 0.0;
        // The measurement counts only when popen succeeded and one number was read.
        const bool read = p && std::fscanf(p, "%lf", &seconds) == 1;
        if (p) pclose(p);
        // A missing interpreter, a missing numpy, or output that cannot be parsed all produce no
        // positive number, so each case leads to this skip.
        if (!read || !(seconds > 0.0)) return state.SkipWithError("python3 with numpy not available");
        // Reports Python's own per-load time in place of the wall time of the child process, which
        // would include interpreter start-up.
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
void BM_NumpyLoadtxt_SemisubRao(benchmark::State& s) { numpy_loadtxt(s, semisub("semisub.4")); }
void BM_NumpyLoadtxt_SemisubDrift(benchmark::State& s) { numpy_loadtxt(s, semisub("semisub.9")); }

BENCHMARK(BM_Fread_SemisubRao)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SemisubRao)->Unit(benchmark::kMillisecond);
// UseManualTime makes the time given to SetIterationTime the reported time; one iteration starts
// Python only once, and that run already does 21 loads.
BENCHMARK(BM_NumpyLoadtxt_SemisubRao)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Fread_SemisubDrift)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SemisubDrift)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumpyLoadtxt_SemisubDrift)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
