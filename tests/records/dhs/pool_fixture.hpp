// The buffer-pool and CD-array tests on a small running system (files f1,
// f2, ..., "master" and "cdfile" in the test's scratch directory).
#pragma once

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "dhs_fixture.hpp"
#include "support/dhs_files.hpp"
#include "records/dhs/buffer_pool.hpp"
#include "records/dhs/cd_arrays.hpp"
#include "records/dhs/unit_transfer.hpp"

namespace dhs_test {

// Overwrites word `address` (1-based) of a raw file in the machine's order.
inline void patch_word(const std::string& path, std::int64_t address, std::int32_t value) {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp((address - 1) * 4);
    f.write(reinterpret_cast<const char*>(&value), 4);
}

class PoolTest : public DhsTest {
protected:
    void start(int nfiles, int lengt, int nwr = 1024, int ncda = 0) {
        start_files(dir_.path().string(), nfiles, lengt, nwr, ncda);
    }
    // The accounts of CD-array 10 as start-up opens them: word 10 is P0 =
    // 10 NMDF + 11, the MD-file accounts before it are zero, the next free
    // position of every CD-array 1.  Returns P0.
    int open_cd_accounts() {
        using namespace brakor;
        const int ncda = dhs_cd_control().NCDA;
        const int p0 = 10 * dhs_control().W_NMDF() + 11;
        std::vector<std::int32_t> words(static_cast<std::size_t>(p0 - 1 + ncda), 0);
        std::fill(words.begin() + (p0 - 1), words.end(), 1);
        words[9] = p0;
        int ip = 1;
        EXPECT_EQ(NCDW01(10, ip, static_cast<int>(words.size()), words), 0);
        return p0;
    }
    // Writes every buffer that holds unwritten words.
    void flush() {
        using namespace brakor;
        auto& c = dhs_control();
        const int nwr = c.W_NWR();
        for (int j = 0; j < c.W_NBUF(); ++j) {
            const int P = c.W_NEXT() + j * LNGTBF();
            const int owner = c.W(P + 1);
            if (owner > 0) {
                ASSERT_EQ(IOUT00(owner - 18, nwr, w_span(P + 3, nwr), c.W(P), owner - 18), nwr);
                c.W(P + 1) = -owner;
            }
        }
    }
    // Flushes, then gives every buffer back to the free list.
    void drop_buffers() {
        using namespace brakor;
        flush();
        auto& c = dhs_control();
        for (int j = 0; j < c.W_NBUF(); ++j) {
            const int P = c.W_NEXT() + j * LNGTBF();
            const int owner = std::abs(c.W(P + 1));
            if (owner == 0) continue;
            ASSERT_TRUE(hash_remove(P, hash_of(owner, c.W(P))));
            ring_unlink(P);
            ring_link_oldest(c.W_IXHASH(), P);
            c.W(P) = 0;
            c.W(P + 1) = 0;
            c.W(P + 2) = 0;
        }
    }
    void TearDown() override {
        close_files();
        DhsTest::TearDown();
    }
};

}  // namespace dhs_test
