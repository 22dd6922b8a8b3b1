// One cold import of a large WAMIT motion (.4) or drift (.9) file through
// the import drivers, as SYSTEM READ runs it: the log beside the file, the
// scan and read passes, the directions and signs of the vessel's axes and
// the completion of the half circle.  Each benchmark runs its import once
// (Iterations(1)), so that a process started for one benchmark measures a
// first import with fresh buffers; benchmarks/wamit_import_vs_numpy.py
// starts one process per measurement, pinned to one core, and times
// numpy.loadtxt on the same files in the same run.
//
// The files lie in $TALVEX_WAMIT_IMPORT_DIR (made when missing): 600
// periods x 181 headings (0 to 180 degrees) x 6 modes, about 59 MB (.4)
// and 68 MB (.9), written in WAMIT's fixed format by a child process, so
// that the measuring process has touched no memory for them.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support.hpp"
#include "dialogue/dlg_switches.hpp"
#include "hydro/import/rwacof.hpp"
#include "hydro/import/rwfmtra.hpp"
#include "platform/fio/fio.hpp"

namespace {

using namespace talvex;
namespace fs = std::filesystem;

constexpr int kPeriods = 600, kHeadings = 181;

fs::path files_dir() {
    const char* env = std::getenv("TALVEX_WAMIT_IMPORT_DIR");
    return fs::path(env && *env ? env : (fs::temp_directory_path() / "talvex_wamit_import").string());
}

// A reproducible spread of values over many decades, as WAMIT's columns
// hold them.
struct Values {
    unsigned long long state = 88172645463325252ULL;
    double next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
    double magnitude() { return std::pow(10.0, -9.0 + 12.0 * next()); }
    double phase() { return -180.0 + 360.0 * next(); }
};

void write_files(const fs::path& dir) {
    fs::create_directories(dir);
    Values v;
    std::FILE* f4 = std::fopen((dir / "bench.4").c_str(), "w");
    std::FILE* f9 = std::fopen((dir / "bench.9").c_str(), "w");
    if (!f4 || !f9) std::_Exit(1);
    for (int p = 0; p < kPeriods; ++p) {
        const double period = 2.0 + 0.25 * p;
        for (int h = 0; h < kHeadings; ++h)
            for (int m = 1; m <= 6; ++m) {
                const double mod = v.magnitude(), pha = v.phase();
                const double re = mod * std::cos(pha * 0.017453292519943295), im = mod * std::sin(pha * 0.017453292519943295);
                std::fprintf(f4, "%14.6E%14.6E%6d%14.6E%14.6E%14.6E%14.6E\n", period, 1.0 * h, m, mod, pha, re, im);
                std::fprintf(f9, "%14.6E%14.6E%14.6E%6d%14.6E%14.6E%14.6E%14.6E\n", period, 1.0 * h, 1.0 * h, m,
                             v.magnitude(), v.next() < 0.5 ? 0.0 : 180.0, re, im);
            }
    }
    std::fclose(f4);
    std::fclose(f9);
    std::FILE* log = std::fopen((dir / "bench.out").c_str(), "w");
    if (!log) std::_Exit(1);
    std::fprintf(log, " Input from Potential Control File:      bench.pot\n Benchmark hull\n\n");
    std::fprintf(log, " POTEN run date and starting time:        15-May-2008  --  12:18:04\n");
    std::fprintf(log, "    Period       Time           RAD      DIFF  (max iterations)\n");
    for (int p = 0; p < kPeriods; ++p) std::fprintf(log, "  %9.4f    12:18:15          -1      -1\n", 2.0 + 0.25 * p);
    std::fprintf(log, "\n Gravity:     9.81000                Length scale:        1.00000\n");
    std::fprintf(log, " Water depth:        infinite       Water density:     1025.00000\n");
    std::fclose(log);
}

// The files, written by a child process when they are missing.
const fs::path& files() {
    static const fs::path dir = [] {
        const fs::path d = files_dir();
        if (fs::exists(d / "bench.4") && fs::exists(d / "bench.9") && fs::exists(d / "bench.out")) return d;
        const pid_t child = fork();
        if (child == 0) {
            write_files(d);
            std::_Exit(0);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::abort();
        return d;
    }();
    return dir;
}

// The menu's side of one import: the numeric file on unit 10, the
// dialogue in batch mode (pauses do not wait), its lines to /dev/null.
struct Session {
    bench::ScratchDir scratch;
    explicit Session() {
        bench::start_line_dialogue("/dev/null", 1);
        dlg_switches()[SW_IBATCH] = 1;
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        fio::open(20, "/dev/null", o);
    }
    bool open(const fs::path& file) {
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Old;
        o.read_only = true;
        return fio::open(10, file.string(), o) == 0;
    }
};

void cold_import(benchmark::State& state, bool drift) {
    const fs::path file = files() / (drift ? "bench.9" : "bench.4");
    const auto bytes = static_cast<std::int64_t>(fs::file_size(file));
    Session session;
    for (auto _ : state) {
        if (!session.open(file)) return state.SkipWithError("cannot open the file");
        int status = 0;
        if (drift) {
            HydroArray<float> cwad, cwad_dir, cwad_fre, wddc;
            std::int32_t wddc_status = 0;
            VesselText id{};
            const std::array<int, 11> units{5, 6, 10, 20, -2190, 14, 15, 16, 17, 72, 6};
            RWACOF(file.string(), FILE_TYPE_WAMIT, true, cwad, cwad_dir, cwad_fre, wddc, wddc_status, id, units,
                   status);
            benchmark::DoNotOptimize(cwad.data());
        } else {
            HydroArray<std::complex<float>> wfm;
            HydroArray<float> fre, dir;
            VesselText id{};
            std::int32_t isympr = 0;
            float depth = 0.0f;
            RWFMTRA(file.string(), FILE_TYPE_WAMIT, wfm, fre, dir, id, isympr, depth, 10, 6, status);
            benchmark::DoNotOptimize(wfm.data());
        }
        fio::close(10);
        if (status != 0) return state.SkipWithError("import failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_ColdImport_Motion(benchmark::State& s) { cold_import(s, false); }
void BM_ColdImport_Drift(benchmark::State& s) { cold_import(s, true); }
BENCHMARK(BM_ColdImport_Motion)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ColdImport_Drift)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
