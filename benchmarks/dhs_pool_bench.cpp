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
#include "records/dhs/unit_open.hpp"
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

void open_packet(int node, const std::string& name) {
    auto& c = dhs_control();
    int mx = 0, istat = ST_UNKNOWN;
    std::filesystem::remove(scratch_dir() + "/" + name);
    if (ICAT00(node - 18, NWR, mx, 20 + node / DHS_LPACK, scratch_dir() + "/" + name, istat, ORG_DIRECT) != 0)
        std::abort();
    auto pw = [&](int w) -> std::int32_t& { return c.W(node - DHS_LPACK + w); };
    pw(PK_SECTOR) = 1;
    pw(PK_MAXLEN) = mx;
    pw(PK_UNIT_INDEX) = node - 18;
    pw(PK_RING_OLD) = node;
    pw(PK_RING_NEW) = node;
    unit_word(node - 18, PK_PENDING) = 0;  // counts the words moved
}

// One MD-file and, with ncda > 0, the master file and the CD-file, then the
// pool over the default work area.
void start(int ncda, int dirtra = 16000) {
    reset_dhs_blocks();
    auto& c = dhs_control();
    c.IW = 6;
    c.IPSWAL = -1;
    c.IPSWMD = 0;
    dhs_buffer_control().DIRTRA = dirtra;
    dhs_lay_out_work_area();
    c.W_NMDF() = 1;
    open_packet(M, "f1");
    int next = DHS_LPACK + 1;
    if (ncda > 0) {
        auto& cd = dhs_cd_control();
        cd.MASTER_PACKET = next + 18;
        cd.D = next + 37;
        cd.NCDA = ncda;
        cd.MASTER_BLOCKS = ncda;
        c.NCDA = ncda;
        c.W_NCDF() = 2;
        open_packet(cd.MASTER_PACKET, "master");
        open_packet(cd.D, "cdfile");
        for (int k = 1; k <= ncda; ++k) {
            const int H = cd.D + 4 * k;
            c.W(H - 3) = cd.D - 18;
            c.W(H - 2) = H;
            c.W(H - 1) = H;
        }
        std::vector<std::int32_t> zeros(NWR, 0);
        for (int k = 0; k < ncda; ++k) IOUT00(cd.MASTER_PACKET - 18, NWR, zeros, k * NWR, 0);
        c.W(cd.MASTER_PACKET) = NWR * ncda;
        next = cd.D + 4 * ncda + 1;
    }
    c.W_NEXT() = next;
    BUOP01();
}

void stop() {
    auto& c = dhs_control();
    DHS_CLOSE_UNIT(M - 18);
    if (c.W_NCDF() > 0) {
        DHS_CLOSE_UNIT(dhs_cd_control().MASTER_PACKET - 18);
        DHS_CLOSE_UNIT(dhs_cd_control().D - 18);
    }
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
    start(0);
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
        const int a = pooled ? all(rng) % (100 * NWR) : hot && pick(rng) != 0 ? hot_part(rng) : all(rng);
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
        start(0);
        int ip = 1;
        for (int done = 0; done < FILE_WORDS; done += chunk) IBWT02(M, chunk, w, ip);
        ip = 1;
        for (int done = 0; done < FILE_WORDS; done += chunk) IBRD02(M, chunk, w, ip);
        stop();
    }
    state.SetBytesProcessed(state.iterations() * 2LL * FILE_WORDS * 4);
}
BENCHMARK(BM_Sequential)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
        start(30);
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
