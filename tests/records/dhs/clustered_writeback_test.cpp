// ctest-labels: speed_round3
// A modified block leaves the pool together with the modified blocks that
// follow it in its file: a file written from start to end goes out in a few
// long writes, reads and the file after the close equal a model of it, a
// traced run still writes block by block, and a failed joint write keeps
// every block's words for the close.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "pool_fixture.hpp"
#include "records/dhs/buffer_pool.hpp"
#include "records/dhs/md_files.hpp"
#include "records/dhs/word_files.hpp"

namespace clustered_writeback_tests {

using namespace brakor;

namespace {

constexpr int M = 19;  // the packet node of file 1
constexpr int NWR = 1024;
constexpr int BLOCKS = 40;

class ClusteredWriteBack : public dhs_test::PoolTest {
protected:
    // Counts the writes and the blocks they carry; the write number
    // `fail_at` (1-based, 0 for none) fails as on a full disk.
    void count_writes(int fail_at = 0) {
        word_file_seams().pwrite = [this, fail_at](int fd, const void* buf, std::size_t n, off_t off) -> ssize_t {
            ++writes;
            if (n > static_cast<std::size_t>(NWR) * 4) ++joint_writes;
            if (writes == fail_at) {
                errno = ENOSPC;
                return -1;
            }
            return ::pwrite(fd, buf, n, off);
        };
    }
    // Words k * 7 + 1 of the file: written from start to end in pieces of
    // 1 ... 600 words, then some pieces written again at random.
    std::vector<std::int32_t> write_file(std::mt19937& rng, bool& failed) {
        std::vector<std::int32_t> model(static_cast<std::size_t>(BLOCKS) * NWR);
        failed = false;
        accepted = 0;
        auto put = [&](std::int64_t a, int n) {
            std::vector<std::int32_t> w(static_cast<std::size_t>(n));
            for (auto& x : w) x = static_cast<std::int32_t>(rng());
            int ip = static_cast<int>(a + 1);
            if (IBWT02(M, n, w, ip) != n) {
                failed = true;
                return;
            }
            std::copy(w.begin(), w.end(), model.begin() + a);
            accepted = std::max(accepted, static_cast<std::size_t>(a + n));
        };
        for (std::int64_t a = 0; a < static_cast<std::int64_t>(model.size()) && !failed;) {
            const int n = static_cast<int>(std::min<std::int64_t>(1 + rng() % 600, static_cast<std::int64_t>(model.size()) - a));
            put(a, n);
            a += n;
        }
        in_order_writes = writes;
        in_order_joint = joint_writes;
        for (int k = 0; k < 200 && !failed; ++k) {
            const auto a = static_cast<std::int64_t>(rng() % (model.size() - 50));
            put(a, 1 + static_cast<int>(rng() % 50));
        }
        return model;
    }
    void expect_file(const std::vector<std::int32_t>& model) {
        const auto raw = dhs_test::read_words(path("f1"));
        ASSERT_GE(raw.size(), model.size());
        for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(raw[i], model[i]) << "word " << i + 1;
    }
    void expect_reads(const std::vector<std::int32_t>& model, std::mt19937& rng) {
        for (int k = 0; k < 300; ++k) {
            const auto a = static_cast<std::int64_t>(rng() % (model.size() - 3000));
            const int n = 1 + static_cast<int>(rng() % 3000);
            std::vector<std::int32_t> r(static_cast<std::size_t>(n), -1);
            int ip = static_cast<int>(a + 1);
            ASSERT_EQ(IBRD02(M, n, r, ip), n);
            for (int i = 0; i < n; ++i) ASSERT_EQ(r[static_cast<std::size_t>(i)], model[static_cast<std::size_t>(a + i)]);
        }
    }
    int writes = 0;
    int joint_writes = 0;
    std::size_t accepted = 0;
    int in_order_writes = 0, in_order_joint = 0;  // the counts after the writes in order  // the words before the end of the last piece written
};

TEST_F(ClusteredWriteBack, AFileWrittenInOrderGoesOutInLongWrites) {
    for (const int trace : {0, -1, 3}) {
        SCOPED_TRACE("print switch " + std::to_string(trace));
        dhs_test::close_files();
        reset_word_files();
        start(1, 9000);  // eight buffers
        ASSERT_GE(dhs_control().W_NBUF(), 6);
        dhs_buffer_control().LZERO = DHS_FALSE;
        dhs_control().IPSWMD = trace;
        writes = joint_writes = 0;
        count_writes();
        std::mt19937 rng(7);
        bool failed = false;
        const auto model = write_file(rng, failed);
        ASSERT_FALSE(failed);
        // Of the 40 blocks, all but the pool's last eight leave it while
        // the file is written in order.
        if (trace == 3) {
            EXPECT_EQ(joint_writes, 0);  // the trace shows each block written
            EXPECT_GE(in_order_writes, BLOCKS - 8);
        } else {
            EXPECT_GT(in_order_joint, 0);
            EXPECT_LE(in_order_writes, BLOCKS / 4);
        }
        dhs_control().IPSWMD = 0;
        expect_reads(model, rng);
        CLOS02();
        ASSERT_EQ(dhs_control().IERR, 0);
        expect_file(model);
    }
}

TEST_F(ClusteredWriteBack, AFailedJointWriteLosesNoBlock) {
    start(1, 9000);
    dhs_buffer_control().LZERO = DHS_FALSE;
    // The first write, a joint one, fails: the write reports it and every
    // pooled block keeps its words; the close then writes them all.
    count_writes(1);
    std::mt19937 rng(8);
    bool failed = false;
    const auto model = write_file(rng, failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(joint_writes, 1);
    EXPECT_EQ(writes, 1);
    count_writes();
    dhs_control().IERR = 0;
    CLOS02();
    ASSERT_EQ(dhs_control().IERR, 0);
    const auto raw = dhs_test::read_words(path("f1"));
    ASSERT_GE(raw.size(), accepted);
    for (std::size_t i = 0; i < accepted; ++i) ASSERT_EQ(raw[i], model[i]) << "word " << i + 1;
}

}  // namespace

}  // namespace clustered_writeback_tests
