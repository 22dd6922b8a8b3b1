// Environment file reader speed: 1000 storm records (43 lines of up to 37
// values each) read one record per call, with the wave spectrum store's
// stand-in and the long-term store off.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dialogue/dialogue.hpp"
#include "menus/env_file_reader.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "model/env_state.hpp"
#include "platform/fio/fio.hpp"

namespace {

constexpr int kRecords = 1000;
constexpr int kUnit = 60;

// Writes the file under TMPDIR, or /tmp when TMPDIR is unset or empty, with the process id in the
// name. Each record has six header lines, a line of 0 followed by 36 values from 0 to 350, then 36
// rows of one leading value and 36 spectral values each.
std::string make_storm_file() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string file =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/env_bench_" + std::to_string(::getpid());
    std::ofstream out(file);
    out << "STORM generated\n";
    char buf[64];
    for (int r = 0; r < kRecords; ++r) {
        // The record number varies the header. For example, r = 25 writes hour 1, a value of 15
        // and a direction of 175.
        out << "5.0 60.0\n2024 1 1 " << r % 24 << "\n2024 1 1 6\n6\n0.5 90\n"
            << 10 + r % 20 << " " << (r * 7) % 360 << "\n0";
        for (int j = 0; j < 36; ++j) out << " " << j * 10;
        out << "\n";
        for (int i = 1; i <= 36; ++i) {
            out << 0.01 * i;
            for (int j = 1; j <= 36; ++j) {
                std::snprintf(buf, sizeof buf, " %.5e", 0.001 * j * i + 1e-4 * r);
                out << buf;
            }
            out << "\n";
        }
    }
    return file;
}

// The dialogue is set up once. Each pass resets the reader and the environment state and reopens
// the file, so that every pass reads all 1000 records from the start.
void BM_ReaenvStormRecords(benchmark::State& state) {
    const std::string file = make_storm_file();
    talvex::reset_dialogue();
    talvex::DLG_INIT(0, 0, 0, 0, {0, 0}, 0, 3, 11, 5, 6);
    for (auto _ : state) {
        talvex::reset_reaenv();
        talvex::reset_env_state();
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Old;
        if (fio::open(kUnit, file, o) != 0) {
            state.SkipWithError("cannot open the generated file");
            break;
        }
        int unchanged = 1, status = 0;
        // No record's status is checked; only the last one is kept from being optimised away.
        for (int r = 0; r < kRecords; ++r) talvex::REAENV(kUnit, 1, unchanged, status);
        fio::close(kUnit);
        benchmark::DoNotOptimize(status);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    std::filesystem::remove(file);
}
BENCHMARK(BM_ReaenvStormRecords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
