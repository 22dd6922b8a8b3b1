// ctest-labels: fuzz_reach
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "pool_fixture.hpp"
#include "records/dhs/buffer_pool.hpp"
#include "records/dhs/md_files.hpp"

namespace pool_order_tests {

using namespace brakor;

namespace {

using Pool = dhs_test::PoolTest;

// Buffers join the pool's free list when first taken: the set-up links
// none, a buffer given back goes after every buffer never taken, and the
// close of every file brings back the order of a fresh pool.
TEST_F(Pool, BuffersNeverTakenComeBeforeBuffersGivenBack) {
    start(2, 7000);  // six buffers
    auto& c = dhs_control();
    const int P0 = c.W_NEXT();
    const int ix = c.W_IXHASH();
    EXPECT_EQ(pool_buffers_taken(), 0);
    EXPECT_EQ(c.W(ix - 1), ix);  // the free list is empty
    std::vector<std::int32_t> w(1024, 5);
    // Which buffer holds block k of the file of packet node M.
    auto buffer_of = [&](int M, int k) {
        for (int j = 0; j < 6; ++j) {
            const int P = P0 + j * LNGTBF();
            if (std::abs(c.W(P + 1)) == M && c.W(P) == k * 1024) return j;
        }
        return -1;
    };
    int ip = 1;
    for (int k = 0; k < 2; ++k) ASSERT_EQ(IBWT02(19, 1024, w, ip), 1024);
    EXPECT_EQ(pool_buffers_taken(), 2);
    MACL02(1);
    ASSERT_EQ(c.IERR, 0);
    EXPECT_EQ(pool_buffers_taken(), 2);
    // File 2 gets the four buffers never taken, then the two given back.
    for (int k = 0; k < 6; ++k) {
        ip = 1 + k * 1024;
        ASSERT_EQ(IBWT02(38, 1024, w, ip), 1024);
    }
    for (int k = 0; k < 4; ++k) EXPECT_EQ(buffer_of(38, k), k + 2) << k;
    EXPECT_TRUE((buffer_of(38, 4) == 0 && buffer_of(38, 5) == 1) || (buffer_of(38, 4) == 1 && buffer_of(38, 5) == 0));
    EXPECT_EQ(HCHK02(false), 0);
    CLOS02();
    ASSERT_EQ(c.IERR, 0);
    EXPECT_EQ(pool_buffers_taken(), 0);
    for (int j = 0; j < 6; ++j) EXPECT_EQ(c.W(P0 + j * LNGTBF() + 1), 0) << j;
    ip = 1;
    ASSERT_EQ(IBRD02(38, 10, w, ip), 10);
    EXPECT_EQ(buffer_of(38, 0), 0);
    EXPECT_EQ(w[0], 5);  // the words reached the file at the close
}

}  // namespace

}  // namespace pool_order_tests
