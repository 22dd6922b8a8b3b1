// ctest-labels: speed_round3
// The pool finds a block's buffer through its block index: after every load,
// eviction and discard the lookup agrees with a walk of the file's ring, on
// blocks that all share one hashing-table entry, and the words read back and
// the file after the close equal a model of the file, with the file's blocks
// read from its mapping where they are not pooled, and with no mapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <sys/mman.h>

#include "pool_fixture.hpp"
#include "records/dhs/buffer_pool.hpp"
#include "records/dhs/md_files.hpp"
#include "records/dhs/word_files.hpp"

namespace block_index_tests {

using namespace brakor;

namespace {

constexpr int M = 19;  // the packet node of file 1
constexpr int NWR = 1024;

// The lookup of IBTS02 by a walk of M's ring: the buffer of LAD's block, or
// the nearest later block of the NW words from LAD (as -P), or 0.
int walked(int LAD, int& NW) {
    auto& c = dhs_control();
    const std::int64_t b = LAD - LAD % NWR;
    int best = 0;
    std::int64_t limit = NW;
    for (int X = c.W(M - 1); X != M; X = c.W(X - 1)) {
        if (c.W(X) == b) {
            NW = 0;
            return X;
        }
        const std::int64_t d = static_cast<std::int64_t>(c.W(X)) - LAD;
        if (d > 0 && d < limit) {
            limit = d;
            best = -X;
        }
    }
    NW = static_cast<int>(limit);
    return best;
}

class BlockIndex : public dhs_test::PoolTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BlockIndex, AgreesWithTheRingThroughLoadsEvictionsAndTheClose) {
    if (GetParam())
        word_file_seams().map_min_bytes = 0;
    else
        word_file_seams().map = [](int, std::size_t) { return MAP_FAILED; };
    dhs_buffer_control().LZERO = DHS_FALSE;
    dhs_buffer_control().DIRTRA = 3 * NWR;  // long stretches go past the pool and discard its blocks
    start(1, 9000);                         // eight buffers
    auto& c = dhs_control();
    ASSERT_GE(c.W_NBUF(), 6);
    const int n = c.W(c.W_IXHASH() + 1);
    // Block k of the file starts at k * n * NWR words: every block has the
    // same hashing-table entry as block 0.
    constexpr int BLOCKS = 24;
    auto start_of = [&](int k) { return static_cast<std::int64_t>(k) * n * NWR; };
    const std::int64_t length = start_of(BLOCKS - 1) + NWR;
    std::vector<std::int32_t> model(static_cast<std::size_t>(length), 0);
    std::int64_t hwm = 0;
    std::mt19937 rng(104);
    for (int step = 0; step < 4000; ++step) {
        const int k = static_cast<int>(rng() % BLOCKS);
        const int off = static_cast<int>(rng() % NWR);
        const std::int64_t a = start_of(k) + off;
        const int words = rng() % 8 == 0 ? 4 * NWR : 1 + static_cast<int>(rng() % 40);
        if (a + words > length) continue;
        int ip = static_cast<int>(a + 1);
        if (rng() % 2 == 0) {
            std::vector<std::int32_t> w(static_cast<std::size_t>(words));
            for (auto& x : w) x = static_cast<std::int32_t>(rng());
            ASSERT_EQ(IBWT02(M, words, w, ip), words) << step;
            std::copy(w.begin(), w.end(), model.begin() + a);
            hwm = std::max(hwm, a + words);
        } else if (a + words <= hwm) {
            std::vector<std::int32_t> r(static_cast<std::size_t>(words), -1);
            ASSERT_EQ(IBRD02(M, words, r, ip), words) << step;
            for (int i = 0; i < words; ++i) ASSERT_EQ(r[static_cast<std::size_t>(i)], model[static_cast<std::size_t>(a + i)]) << step;
        }
        // Every block, pooled or not, and the stretch after it: the same
        // answer as the walk (the lookup makes a found buffer the newest,
        // so the walk goes first).
        for (int j = 0; j < BLOCKS; ++j) {
            const int lad = static_cast<int>(start_of(j) + 7);
            int nw_walk = 5 * NWR * n;
            const int expect = walked(lad, nw_walk);
            int nw = 5 * NWR * n;
            ASSERT_EQ(IBTS02(M, lad, nw), expect) << "step " << step << " block " << j;
            ASSERT_EQ(nw, nw_walk) << "step " << step << " block " << j;
        }
    }
    // The close writes every buffer that holds words not yet in the file.
    CLOS02();
    ASSERT_EQ(c.IERR, 0);
    const auto raw = dhs_test::read_words(path("f1"));
    for (std::int64_t i = 0; i < hwm; ++i) {
        const std::int32_t disk = i < static_cast<std::int64_t>(raw.size()) ? raw[static_cast<std::size_t>(i)] : 0;
        ASSERT_EQ(disk, model[static_cast<std::size_t>(i)]) << "word " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(MappedAndNot, BlockIndex, ::testing::Bool());

}  // namespace

}  // namespace block_index_tests
