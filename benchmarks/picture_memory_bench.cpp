// Picture memory: the segment index under 10^5 inserts and deletes, a
// replay walk over 10 000 recorded pictures of random priority (about
// P / 50 passes), and a 10^6-word segment written to and read from a
// segment file.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/shared_blocks.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/core/kvgl_picture_memory.hpp"
#include "graphics/core/kvgl_pictures.hpp"
#include "graphics/core/kvgl_replay.hpp"
#include "graphics/core/kvgl_segment_file.hpp"
#include "graphics/core/kvgl_segment_store.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "platform/fio/fio.hpp"

using namespace kvgl;

namespace {

// A workspace of one block of n words, laid out as the store expects.
int workspace(int n) {
    // Builds block b of n words: words 3 and 8 hold n, word 6 holds -1, and word 2 holds
    // FIRST_RECORD_POSITION, all set before INIT_BLOCK_INDEX runs.
    const int b = ALLOCATE_WORDS(n);
    block_word(b, 2) = FIRST_RECORD_POSITION;
    block_word(b, 3) = n;
    block_word(b, 6) = -1;
    block_word(b, 8) = n;
    const int offset = INIT_BLOCK_INDEX(b, n);
    // The word at FIRST_RECORD_POSITION and word 4 both get n - 13 + offset; for n = 1 << 23 =
    // 8388608, that is 8388595 + offset.
    block_word(b, FIRST_RECORD_POSITION) = n - 13 + offset;
    block_word(b, 4) = n - 13 + offset;
    // These globals make b the block that every later call in this file works on, so workspace
    // must run before any index, segment or replay call.
    graphics_state().picture_memory_handle = b;
    graphics_state().segment_storage_selector = 1;
    graphics_state().workspace_mode = 1;
    segment_store().current_block = b;
    return b;
}

// Counts only OP_EXECUTE operations and ignores every other operation, so the counter measures
// instructions replayed.
struct CountingDriver : Driver {
    long long instructions = 0;
    void operate(int operation) override {
        if (operation == OP_EXECUTE) ++instructions;
    }
};

void BM_IndexInsertDelete(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::int32_t> keys(static_cast<std::size_t>(n));
    // Keys 1 to n are shuffled with a fixed seed; the same order is used on every pass, and
    // deletes follow the same order as inserts.
    std::iota(keys.begin(), keys.end(), 1);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(1));
    for (auto _ : state) {
        // Resetting and building the 8388608-word workspace are left out of the timing; only the n
        // inserts and n deletes are timed.
        state.PauseTiming();
        talvex::reset_run_state();
        const int h = BLOCK_INDEX_HEADER(workspace(1 << 23));
        state.ResumeTiming();
        // Each key is also stored as its own value.
        for (std::int32_t k : keys) INDEX_INSERT(h, k, k);
        for (std::int32_t k : keys) INDEX_DELETE(h, k);
    }
    // Each pass counts 2n items, which is 200000 for the registered argument.
    state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_IndexInsertDelete)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReplayWalk(benchmark::State& state) {
    const int pictures = static_cast<int>(state.range(0));
    talvex::reset_run_state();
    CountingDriver driver;
    // The local driver is registered on the null device, and slot 1 is pointed at that device and
    // window 1, so replay output reaches the counter.
    register_driver(NULL_DEVICE_INDEX, &driver);
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    g.current_slot = 1;
    d.slot_device[0] = NULL_DEVICE_INDEX;
    d.device_index = NULL_DEVICE_INDEX;
    d.slot_window[0] = 1;
    const int b = workspace(1 << 22);
    std::mt19937 rng(2);
    for (int p = 1; p <= pictures; ++p) {
        // The picture number goes through the local a, so the loop counter p is not passed to
        // SEGMENT_CONTROL.
        int a = p;
        SEGMENT_CONTROL(1, a);
        // After control call 1, current_record is the offset u of the new picture's record inside
        // block b.
        const int u = segment_store().current_record;
        // Window 1, a random priority, one point in the value stream.
        block_word(b, u + 2) = 1;
        // The priority is drawn uniformly from 1 to 32767.
        block_word(b, u + 3) = static_cast<int>(rng() % 32767) + 1;
        block_word(b, u + 6) = make_instruction(5, 1, 0) | (4096 << 16);
        block_word(b, u + 7) = 4096;
        // Param 1 is set to 8 just before control call 2.
        d.param(1) = 8;
        int none = 0;
        SEGMENT_CONTROL(2, none);
    }
    // Replay is limited to window 1, the window every recorded picture was given.
    picture_recorder().replay_window = 1;
    for (auto _ : state) {
        WALK_PICTURES(1, 1, REPLAY_RECORD);
    }
    // driver.instructions adds up over all passes, so dividing by the iteration count gives
    // instructions per walk.
    state.counters["instructions"] = static_cast<double>(driver.instructions) / static_cast<double>(state.iterations());
    // Unregistering before return keeps the registry from holding the address of driver, a local
    // that is about to go out of scope.
    register_driver(NULL_DEVICE_INDEX, nullptr);
    talvex::reset_run_state();
}
BENCHMARK(BM_ReplayWalk)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SegmentFileWriteRead(benchmark::State& state) {
    const int words = static_cast<int>(state.range(0));
    // The process id in the directory name keeps concurrent runs from sharing a file.
    const auto dir = std::filesystem::temp_directory_path() / ("kvgl_pm_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "bench.lib").string();
    constexpr int unit = 140;
    // Every write sends the same chunk holding 0, 1, 2 and so on; back receives all the words in
    // one read.
    std::vector<std::int32_t> chunk(LIBRARY_TRANSFER_WORDS), back(static_cast<std::size_t>(words));
    std::iota(chunk.begin(), chunk.end(), 0);
    for (auto _ : state) {
        talvex::reset_run_state();
        // Removing the file first means each pass opens it fresh with status Unknown.
        std::filesystem::remove(file);
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        o.form = fio::Form::Unformatted;
        o.access = fio::Access::Direct;
        // The record length is PAGE_WORDS * 4 bytes, four bytes per word.
        o.recl = PAGE_WORDS * 4;
        fio::open(unit, file, o);
        // Descriptor 0 is set up directly as an open library on this unit, with no free list and
        // never used.
        auto& desc = segment_file_state().descriptors[0];
        desc[DESC_STATE] = LIBRARY_OPEN;
        desc[DESC_UNIT] = unit;
        desc[DESC_FREE_HEAD] = -1;
        desc[DESC_NEVER_USED] = 1;
        graphics_state().library_unit = unit;
        G1LIB(1, 5);
        // Writes go in chunks of LIBRARY_TRANSFER_WORDS; the last chunk is only the words - done
        // that remain.
        for (int done = 0; done < words; done += LIBRARY_TRANSFER_WORDS)
            SEGMENT_TRANSFER(unit, 5, 0, std::min(LIBRARY_TRANSFER_WORDS, words - done), chunk.data(), true);
        SEGMENT_TRANSFER(unit, 5, 1, words, back.data(), false);
        benchmark::DoNotOptimize(back.data());
        G1LIB(5, 0);
        fio::close(unit);
    }
    // Bytes count both directions: 2 * 1000000 words * 4 = 8000000 bytes per pass.
    state.SetBytesProcessed(state.iterations() * 2LL * words * 4);
    std::filesystem::remove_all(dir);
    talvex::reset_run_state();
}
BENCHMARK(BM_SegmentFileWriteRead)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
