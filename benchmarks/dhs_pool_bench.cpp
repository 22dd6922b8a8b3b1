// The buffer pool of the record library: single-word reads and writes at
// random addresses of a 10^7-word file (uniform and 90/10 hot set), long
// sequential transfers below and above the direct-transfer threshold next
// to plain pread/pwrite, and an append to a CD-array.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "records/dhs/buffer_pool.hpp"
#include "records/dhs/cd_arrays.hpp"
#include "records/dhs/dhs_blocks.hpp"
#include "records/dhs/dhs_control.hpp"
#include "records/dhs/md_files.hpp"
#include "records/dhs/start_up.hpp"
#include "records/dhs/unit_transfer.hpp"

using namespace brakor;

namespace {

constexpr int NWR = 1024;
constexpr int FILE_WORDS = 10000000;
constexpr int M = DHS_LPACK;  // MD-file 1

std::string scratch_dir() {
    static const std::string dir = [] {
        std::string t = (std::filesystem::temp_directory_path() / "dhs_pool_bench_XXXXXX").string();
        return std::string(mkdtemp(t.data()));
    }();
    return dir;
}

// The system started as the program starts it, with 30 CD-arrays and
// MD-file 1 a scratch file of the default work area (966 buffers).
void start(int dirtra = 16000) {
    reset_dhs_blocks();
    setenv("TMPDIR", scratch_dir().c_str(), 1);
    auto& c = dhs_control();
    c.IPSWAL = -1;
    c.IPSWMD = -1;
    c.IPSWCD = -1;
    dhs_buffer_control().DIRTRA = dirtra;
    int nsf = 0, nwr = 0;
    const std::vector<int> mnws{1}, mcdfu{30, 31}, mmdfu{21};
    OPEN00(30, 1, nsf, nwr, {}, mnws, mcdfu, mmdfu, {});
    if (c.IERR != 0) std::abort();
    unit_word(M - 18, PK_PENDING) = 0;  // counts the words the file's unit moves
}

void stop() {
    MACL02(0);
    reset_dhs_blocks();
}

void fill_file() {
    std::vector<std::int32_t> w(1000000, 1);
    int ip = 1;
    for (int k = 0; k < FILE_WORDS / 1000000; ++k) IBWT02(M, 1000000, w, ip);
}

// Single-word transfers; hot: 90 % of them in the first 10 % of the file,
// pooled: all of them in 100 blocks that stay in the pool.  Misses are
// counted from the words the file unit moved: a read miss reads one block,
// a write miss also writes the block it evicts.
void random_access(benchmark::State& state, bool write, bool hot, bool pooled = false) {
    start();
    fill_file();
    auto& moved = unit_word(M - 18, PK_PENDING);
    moved = 0;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> all(0, FILE_WORDS - 1);
    std::uniform_int_distribution<int> hot_part(0, FILE_WORDS / 10 - 1);
    std::uniform_int_distribution<int> pick(0, 9);
    std::vector<std::int32_t> w(1, 5);
    std::int64_t n = 0;
    for (auto _ : state) {
        const int a = pooled ? all(rng) % (100 * NWR) : hot && pick(rng) != 0 ? hot_part(rng)
                                                                              : all(rng);
        ++n;
        int ip = a + 1;
        const int s = write ? IBWT02(M, 1, w, ip) : IBRD02(M, 1, w, ip);
        if (s != 1) state.SkipWithError("transfer failed");
        benchmark::DoNotOptimize(w[0]);
    }
    state.counters["accesses/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
    const double misses = static_cast<double>(moved) / (write ? 2.0 * NWR : NWR);
    state.counters["hit_ratio"] = n > 0 ? 1.0 - misses / static_cast<double>(n) : 0.0;
    state.counters["buffers"] = dhs_control().W_NBUF();
    stop();
}

void BM_ReadUniform(benchmark::State& s) { random_access(s, false, false); }
void BM_ReadHotSet(benchmark::State& s) { random_access(s, false, true); }
void BM_WriteUniform(benchmark::State& s) { random_access(s, true, false); }
void BM_WriteHotSet(benchmark::State& s) { random_access(s, true, true); }
void BM_ReadPooled(benchmark::State& s) { random_access(s, false, false, true); }
BENCHMARK(BM_ReadUniform)->Iterations(200000);
BENCHMARK(BM_ReadHotSet)->Iterations(200000);
BENCHMARK(BM_WriteUniform)->Iterations(200000);
BENCHMARK(BM_WriteHotSet)->Iterations(200000);
BENCHMARK(BM_ReadPooled)->Iterations(1000000);

// 10^7 words written then read in chunks of state.range(0) words.
void BM_Sequential(benchmark::State& state) {
    const int chunk = static_cast<int>(state.range(0));
    std::vector<std::int32_t> w(static_cast<std::size_t>(chunk), 3);
    for (auto _ : state) {
        start();
        int ip = 1;
        for (int done = 0; done < FILE_WORDS; done += chunk) IBWT02(M, chunk, w, ip);
        ip = 1;
        for (int done = 0; done < FILE_WORDS; done += chunk) IBRD02(M, chunk, w, ip);
        stop();
    }
    state.SetBytesProcessed(state.iterations() * 2LL * FILE_WORDS * 4);
}
BENCHMARK(BM_Sequential)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same words through the MD-file transfers, which add only their checks.
void BM_MdSequential(benchmark::State& state) {
    const int chunk = static_cast<int>(state.range(0));
    std::vector<std::int32_t> w(static_cast<std::size_t>(chunk), 3);
    for (auto _ : state) {
        start();
        int ip = 1;
        for (int done = 0; done < FILE_WORDS; done += chunk) MAWS02(1, ip, chunk, w);
        ip = 1;
        for (int done = 0; done < FILE_WORDS; done += chunk) MARS02(1, ip, chunk, w);
        if (dhs_control().IERR != 0) state.SkipWithError("MD transfer failed");
        stop();
    }
    state.SetBytesProcessed(state.iterations() * 2LL * FILE_WORDS * 4);
}
BENCHMARK(BM_MdSequential)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same words with plain pwrite and pread.
void BM_PlainPreadPwrite(benchmark::State& state) {
    const int chunk = static_cast<int>(state.range(0));
    std::vector<std::int32_t> w(static_cast<std::size_t>(chunk), 3);
    const std::string name = scratch_dir() + "/plain";
    for (auto _ : state) {
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        const auto bytes = static_cast<std::size_t>(chunk) * 4;
        for (std::int64_t done = 0; done < FILE_WORDS; done += chunk)
            if (::pwrite(fd, w.data(), bytes, static_cast<off_t>(done * 4)) < 0) state.SkipWithError("pwrite");
        for (std::int64_t done = 0; done < FILE_WORDS; done += chunk)
            if (::pread(fd, w.data(), bytes, static_cast<off_t>(done * 4)) < 0) state.SkipWithError("pread");
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * 2LL * FILE_WORDS * 4);
}
BENCHMARK(BM_PlainPreadPwrite)->Arg(100000)->Unit(benchmark::kMillisecond);

// 10^6 words appended to a CD-array in pieces of 1000.
void BM_CdArrayAppend(benchmark::State& state) {
    std::vector<std::int32_t> w(1000, 4);
    for (auto _ : state) {
        start();
        int ip = 1;
        for (int k = 0; k < 1000; ++k) NCDW01(7, ip, 1000, w);
        if (dhs_control().IERR != 0) state.SkipWithError("CD-array write failed");
        stop();
    }
    state.SetItemsProcessed(state.iterations() * 1000000LL);
}
BENCHMARK(BM_CdArrayAppend)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
