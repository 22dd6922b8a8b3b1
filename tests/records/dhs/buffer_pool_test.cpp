// ctest-labels: dhs_buffer_pool
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "pool_fixture.hpp"
#include "records/dhs/buffer_pool.hpp"
#include "records/dhs/unit_open.hpp"
#include "records/dhs/unit_transfer.hpp"

namespace buffer_pool_tests {

using namespace brakor;

namespace {

using Pool = dhs_test::PoolTest;

TEST_F(Pool, GeometryOfTheDefaultWorkArea) {
    auto& c = dhs_control();
    c.LENGT = 1000000;
    dhs_lay_out_work_area();
    c.W_NEXT() = 2000;
    BUOP01();
    EXPECT_EQ(c.IERR, 0);
    EXPECT_EQ(c.W_IXHASH(), 2002);
    EXPECT_EQ(c.W(2003), 2903);  // 2901 = 3 x 967 is passed over
    EXPECT_EQ(c.W_NEXT(), 4910);
    EXPECT_EQ(c.W_NBUF(), 966);
    const std::string text = printed();
    EXPECT_NE(text.find("     HASHING TABLE WITH   2903 ENTRIES AT INDEX 2002\n"), std::string::npos) << text;
    EXPECT_NE(text.find("     BUFFER AREA=  995090 BUFFER SIZE=  1024 NUMBER OF BUFFERS=  966\n"), std::string::npos);
}

TEST_F(Pool, TooSmallAWorkAreaAndTheFreeListOrder) {
    auto& c = dhs_control();
    c.LENGT = 3000;
    dhs_lay_out_work_area();
    c.W_NEXT() = 100;
    c.IPSWAL = -1;
    BUOP01();
    EXPECT_EQ(c.IERR, -5);
    EXPECT_EQ(c.W_NEXT(), 103);
    EXPECT_NE(printed().find(" *** ERROR RETURN FROM BUOP01 *** ERROR FLAG = -5"), std::string::npos);
}

TEST_F(Pool, FreeBuffersComeInOrderAndEvictionTakesTheOldest) {
    start(2, 7000);  // six buffers of 1029 words
    auto& c = dhs_control();
    const int P0 = c.W_NEXT();
    EXPECT_EQ(c.W_NBUF(), 6);
    std::vector<std::int32_t> w(1024, 5);
    // File 1 fills three buffers, file 2 three more, in this order.
    int ip = 1;
    for (int k = 0; k < 3; ++k) ASSERT_EQ(IBWT02(19, 1024, w, ip), 1024);
    for (int k = 0; k < 3; ++k) {
        ip = 1 + k * 1024;
        ASSERT_EQ(IBWT02(38, 1024, w, ip), 1024);
    }
    EXPECT_EQ(c.W(P0), 0);
    EXPECT_EQ(c.W(P0 + 1), 19);
    EXPECT_EQ(c.W(P0 + LNGTBF()), 1024);
    // Touch every block of file 1: file 2's oldest becomes the victim, and
    // its unwritten words reach the disk before the buffer is reused.
    std::vector<std::int32_t> r(10);
    for (int k = 0; k < 3; ++k) {
        ip = 1 + k * 1024;
        ASSERT_EQ(IBRD02(19, 10, r, ip), 10);
    }
    ip = 3 * 1024 + 1;
    ASSERT_EQ(IBWT02(19, 1024, w, ip), 1024);
    const auto raw = dhs_test::read_words(path("f2"));
    ASSERT_GE(raw.size(), 1024U);
    EXPECT_EQ(raw[0], 5);
    EXPECT_EQ(c.W(P0 + 3 * LNGTBF() + 1), 19);
    // A file with a negative block setting keeps its buffers.
    packet_word(1, PK_SECTOR) = -1;
    ip = 4 * 1024 + 1;
    ASSERT_EQ(IBWT02(38, 1024, w, ip), 1024);
    int kept = 0;
    for (int j = 0; j < 6; ++j)
        if (std::abs(c.W(P0 + j * LNGTBF() + 1)) == 19) ++kept;
    EXPECT_EQ(kept, 4);
    EXPECT_EQ(HCHK02(false), 0);
}

// Random stretches written and read through the pool against a plain
// in-memory copy of each file, in every combination of the switches.
TEST_F(Pool, RandomTransfersAgreeWithAReferenceModel) {
    const int nwr = 64;
    for (int lasy : {0, 1})
        for (int lzero : {0, 1})
            for (int dirtra : {-1, 128, 16000}) {
                SCOPED_TRACE("LASY " + std::to_string(lasy) + " LZERO " + std::to_string(lzero) + " DIRTRA " +
                             std::to_string(dirtra));
                for (int f = 1; f <= dhs_control().W_NMDF(); ++f) DHS_CLOSE_UNIT(DHS_LPACK * f - 18);
                brakor::reset_dhs_blocks();
                for (int f = 1; f <= 3; ++f) std::filesystem::remove(path("f" + std::to_string(f)));
                dhs_control().IW = 41;
                auto& b = dhs_buffer_control();
                b.LASY = lasy ? DHS_TRUE : DHS_FALSE;
                b.LZERO = lzero ? DHS_TRUE : DHS_FALSE;
                b.DIRTRA = dirtra;
                start(3, 2000, nwr);  // a few buffers only: constant eviction
                ASSERT_GE(dhs_control().W_NBUF(), 3);
                std::mt19937 rng(1234 + lasy * 7 + lzero * 3 + dirtra);
                const int span = 40 * nwr;
                std::vector<std::vector<std::int32_t>> model(3, std::vector<std::int32_t>(span + 6 * nwr, 0));
                std::vector<int> hwm(3, 0);
                for (int step = 0; step < 100000; ++step) {
                    const int f = static_cast<int>(rng() % 3);
                    const int M = DHS_LPACK * (f + 1);
                    const int n = 1 + static_cast<int>(rng() % (5 * nwr));
                    int ip = (rng() % 4 == 0) ? static_cast<int>(rng() % 40) * nwr + 1
                                              : 1 + static_cast<int>(rng() % span);
                    if (rng() % 2 == 0) {
                        std::vector<std::int32_t> w(static_cast<std::size_t>(n));
                        for (auto& x : w) x = static_cast<std::int32_t>(rng());
                        const int ip0 = ip;
                        ASSERT_EQ(IBWT02(M, n, w, ip), n) << step;
                        EXPECT_EQ(ip, ip0 + n);
                        std::copy(w.begin(), w.end(), model[f].begin() + (ip0 - 1));
                        hwm[f] = std::max(hwm[f], ip0 - 1 + n);
                        EXPECT_EQ(packet_word(f + 1, PK_HWM), hwm[f]);
                    } else {
                        std::vector<std::int32_t> r(static_cast<std::size_t>(n), -77);
                        const int ip0 = ip;
                        const int got = IBRD02(M, n, r, ip);
                        if (hwm[f] - n - (ip0 - 1) < -1) {
                            EXPECT_EQ(got, -20);
                            continue;
                        }
                        ASSERT_EQ(got, n) << step;
                        for (int i = 0; i < n; ++i)
                            ASSERT_EQ(r[static_cast<std::size_t>(i)], model[f][static_cast<std::size_t>(ip0 - 1 + i)])
                                << "step " << step << " word " << ip0 + i;
                    }
                    ASSERT_EQ(HCHK02(false), 0) << step;
                }
                // Every block equals the model in its unwritten buffer or on disk.
                flush();
                for (int f = 0; f < 3; ++f) {
                    const auto raw = dhs_test::read_words(path("f" + std::to_string(f + 1)));
                    for (int i = 0; i < hwm[f]; ++i) {
                        const std::int32_t disk = i < static_cast<int>(raw.size()) ? raw[static_cast<std::size_t>(i)] : 0;
                        ASSERT_EQ(disk, model[f][static_cast<std::size_t>(i)]) << "file " << f + 1 << " word " << i + 1;
                    }
                }
            }
}

TEST_F(Pool, DirectSplitAndClearingOfSkippedBlocks) {
    start(1, 40000);
    std::vector<std::int32_t> w(20000);
    for (std::size_t i = 0; i < w.size(); ++i) w[i] = static_cast<std::int32_t>(i + 1);
    int ip = 1;
    ASSERT_EQ(IBWT02(19, 20000, w, ip), 20000);
    // 19 blocks went directly to the file, the last 544 words wait in a buffer.
    auto raw = dhs_test::read_words(path("f1"));
    EXPECT_EQ(raw.size(), 19456U);
    EXPECT_EQ(raw[19455], 19456);
    flush();
    std::vector<std::int32_t> r(20000);
    ip = 1;
    ASSERT_EQ(IBRD02(19, 20000, r, ip), 20000);
    EXPECT_EQ(r, w);
}

// Buffers owned by the file of packet node M (its ring).
int owned(int M) {
    int n = 0;
    for (int X = dhs_control().W(M - 1); X != M; X = dhs_control().W(X - 1)) ++n;
    return n;
}

// Two blocks of file 1 that share a hash entry, the first of them then
// evicted: the entry marks one previous collision.
class Collision : public Pool {
protected:
    void SetUp() override {
        Pool::SetUp();
        dhs_buffer_control().LZERO = DHS_FALSE;
        start(1, 7000);  // six buffers
        auto& c = dhs_control();
        n_ = c.W(c.W_IXHASH() + 1);
        std::vector<std::int32_t> w{42};
        int ip = 1;
        ASSERT_EQ(IBWT02(19, 1, w, ip), 1);
        ip = 1024 * n_ + 1;  // (19 + 1024 n) mod n = 19
        w[0] = 43;
        ASSERT_EQ(IBWT02(19, 1, w, ip), 1);
        EXPECT_EQ(hash_entry(19), -2);
        for (int k = 1; k <= 5; ++k) {
            ip = 1024 * k + 1;
            ASSERT_EQ(IBWT02(19, 1, w, ip), 1);
        }
        ASSERT_EQ(hash_entry(19), -1);
        for (int X = c.W(18); X != 19; X = c.W(X - 1))
            if (c.W(X) == 1024 * n_) other_ = X;
        ASSERT_GT(other_, 0);
    }
    int n_ = 0;
    int other_ = 0;
};

TEST_F(Collision, ALookupFindsTheRemainingBlockThroughTheRing) {
    int nw = 1;
    EXPECT_EQ(IBTS02(19, 1024 * n_ + 5, nw), other_);
    EXPECT_EQ(hash_entry(19), other_);
    EXPECT_EQ(dhs_control().W(18), other_);  // now the newest
    std::vector<std::int32_t> r(1);
    int ip = 1024 * n_ + 1;
    ASSERT_EQ(IBRD02(19, 1, r, ip), 1);
    EXPECT_EQ(r[0], 43);
}

TEST_F(Collision, TheCheckCountsThePreviousCollisionAndRepairsIt) {
    EXPECT_EQ(HCHK02(), 0);
    EXPECT_EQ(hash_entry(19), other_);
    const std::string text = printed();
    EXPECT_NE(text.find("     Previous collision     1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("     Active entries         5\n"), std::string::npos);
    EXPECT_NE(text.find("     Free Buffers           0\n"), std::string::npos);
}

// File 1 with one block in the pool: its buffer.
int one_pooled_block() {
    std::vector<std::int32_t> w(1, 1);
    int ip = 1;
    EXPECT_EQ(IBWT02(19, 1, w, ip), 1);
    return dhs_control().W(18);
}

TEST_F(Pool, TheCheckFindsAWrongEntryAndALoop) {
    start(1, 7000);
    const int P = one_pooled_block();
    auto& c = dhs_control();
    // The entry of the block names no buffer: the walk refuses it.
    hash_entry(hash_of(19, 0)) = 0;
    hash_entry(hash_of(19, 0) + 1) = P;
    EXPECT_EQ(HCHK02(false), -255);
    EXPECT_EQ(c.IERR, -255);
    const std::string text = printed();
    EXPECT_NE(text.find(" ERROR  HCHK02 Hash table entry is wrong."), std::string::npos) << text;
    EXPECT_NE(text.find(" HCHK02 Undetected error in hashing table.\n        Hash value              19\n"),
              std::string::npos);
    EXPECT_NE(text.find(" *** ERROR RETURN FROM HCHK02 ***\n\n     ERROR FLAG = -255"), std::string::npos);
}

TEST_F(Pool, ARingLinkedInALoopIsReported) {
    start(1, 7000);
    const int P = one_pooled_block();
    auto& c = dhs_control();
    c.W(P - 1) = P;  // the buffer's backward link points to itself
    EXPECT_EQ(HCHK02(false), -204);
    EXPECT_NE(printed().find("     CHAIN OF BUFFERS IS LINKED IN LOOP. N:       7"), std::string::npos);
}

TEST_F(Pool, ALookupReportsALaterPooledBlockOfTheStretch) {
    start(1, 7000);
    std::vector<std::int32_t> w(1, 9);
    int ip = 2 * 1024 + 1;
    ASSERT_EQ(IBWT02(19, 1, w, ip), 1);
    const int P = dhs_control().W(18);
    int nw = 3000;
    EXPECT_EQ(IBTS02(19, 5, nw), -P);
    EXPECT_EQ(nw, 2048 - 5);
    nw = 2043;  // the stretch ends before the pooled block
    EXPECT_EQ(IBTS02(19, 5, nw), 0);
}

TEST_F(Pool, DirectTransfersFollowTheBlockSettingAndTheThreshold) {
    auto& b = dhs_buffer_control();
    b.DIRTRA = 1024;
    start(1, 40000);
    std::vector<std::int32_t> w(4096);
    std::iota(w.begin(), w.end(), 1);
    int ip = 1;
    ASSERT_EQ(IBWT02(19, 4096, w, ip), 4096);
    EXPECT_EQ(owned(19), 0);  // all of it went directly
    // Block setting 256 (the file's sectors of 256 words): a read from IP
    // 257 starts directly.
    packet_word(1, PK_SECTOR) = 256;
    unit_word(1, PK_NWS) = 256;
    std::vector<std::int32_t> r(2048);
    ip = 257;
    ASSERT_EQ(IBRD02(19, 2048, r, ip), 2048);
    EXPECT_EQ(r[0], 257);
    EXPECT_EQ(r[2047], 2304);
    EXPECT_EQ(owned(19), 1);  // only the last 256 words came through a buffer
    // An unwritten pooled block wins over the file's words in a direct read.
    packet_word(1, PK_SECTOR) = 1;
    unit_word(1, PK_NWS) = 1024;
    std::vector<std::int32_t> changed(10, -3);
    ip = 1025;
    ASSERT_EQ(IBWT02(19, 10, changed, ip), 10);
    std::vector<std::int32_t> all(4096);
    ip = 1;
    ASSERT_EQ(IBRD02(19, 4096, all, ip), 4096);
    EXPECT_EQ(all[1023], 1024);
    EXPECT_EQ(all[1024], -3);
    EXPECT_EQ(all[1033], -3);
    EXPECT_EQ(all[1034], 1035);
}

TEST_F(Pool, ANegativeThresholdWritesDirectlyButNeverReadsDirectly) {
    dhs_buffer_control().DIRTRA = -1;
    start(1, 40000);
    std::vector<std::int32_t> w(2048, 6);
    int ip = 1;
    ASSERT_EQ(IBWT02(19, 2048, w, ip), 2048);
    EXPECT_EQ(owned(19), 0);
    EXPECT_EQ(dhs_test::read_words(path("f1")).size(), 2048U);
    std::vector<std::int32_t> r(2048);
    ip = 1;
    ASSERT_EQ(IBRD02(19, 2048, r, ip), 2048);
    EXPECT_EQ(owned(19), 2);
    EXPECT_EQ(r, w);
}

// A new pool on file 1 (an old file of the given words where there are
// some) with the zeroing and fill value given, and word 77 written at word
// 1 and at block 10: blocks 1 ... 9 are the gap.
class Gap : public Pool {
protected:
    void write_past_a_gap(bool lzero, int fill, const std::vector<std::int32_t>& old_words = {}) {
        TearDown();
        SetUp();
        std::filesystem::remove(path("f1"));
        if (!old_words.empty())
            std::ofstream(path("f1"), std::ios::binary)
                .write(reinterpret_cast<const char*>(old_words.data()),
                       static_cast<std::streamsize>(old_words.size() * 4));
        dhs_buffer_control().LZERO = lzero ? DHS_TRUE : DHS_FALSE;
        dhs_buffer_control().IZERO = fill;
        start(1, 40000);
        std::vector<std::int32_t> w{77};
        for (int ip : {1, 10 * 1024 + 1}) ASSERT_EQ(IBWT02(19, 1, w, ip), 1);
    }
};

TEST_F(Gap, SkippedBlocksAreClearedOnlyWithLzero) {
    for (const bool lzero : {true, false}) {
        SCOPED_TRACE(lzero);
        write_past_a_gap(lzero, -5);
        const auto raw = dhs_test::read_words(path("f1"));
        if (lzero) {
            // Blocks 1 ... 9 were written with the fill value before the call returned.
            ASSERT_EQ(raw.size(), 10U * 1024);
            for (std::size_t i = 1024; i < raw.size(); ++i) ASSERT_EQ(raw[i], -5) << i;
        } else {
            EXPECT_TRUE(raw.empty());
        }
        flush();
        const auto after = dhs_test::read_words(path("f1"));
        ASSERT_EQ(after.size(), 11U * 1024);
        EXPECT_EQ(after[0], 77);
        EXPECT_EQ(after[1], -5);
        EXPECT_EQ(after[5000], lzero ? -5 : 0);  // a hole reads as zeros
        EXPECT_EQ(after[10240], 77);
    }
}

// With the zero fill value a gap past the file's end is left to the file
// system (it reads back as zeros), but a gap over an old file's words is
// still cleared: no stale word shows through.
TEST_F(Gap, ZeroFilledGapsReadAsZerosOnNewAndOldFiles) {
    for (const bool old_file : {false, true}) {
        SCOPED_TRACE(old_file);
        write_past_a_gap(true, 0, old_file ? std::vector<std::int32_t>(12 * 1024, 0x55555555) : std::vector<std::int32_t>{});
        flush();
        const auto after = dhs_test::read_words(path("f1"));
        ASSERT_GE(after.size(), 11U * 1024);
        EXPECT_EQ(after[0], 77);
        for (std::size_t i = 1; i < 10240; ++i) ASSERT_EQ(after[i], 0) << i;
        EXPECT_EQ(after[10240], 77);
        std::vector<std::int32_t> r(10240, -1);
        int ip = 1;
        ASSERT_EQ(IBRD02(19, 10240, r, ip), 10240);
        for (std::size_t i = 1; i < r.size(); ++i) ASSERT_EQ(r[i], 0) << i;
    }
}

TEST_F(Pool, WriteBehindStartsWithTheOldestUnwrittenBuffer) {
    dhs_buffer_control().LASY = DHS_TRUE;
    start(1, 40000);
    std::vector<std::int32_t> w{31};
    int ip = 1;
    ASSERT_EQ(IBWT02(19, 1, w, ip), 1);
    EXPECT_EQ(packet_word(1, PK_WRITE_BEHIND), 0);  // one buffer: nothing behind
    const int X = dhs_control().W(18);
    ip = 1025;
    ASSERT_EQ(IBWT02(19, 1, w, ip), 1);
    EXPECT_EQ(packet_word(1, PK_WRITE_BEHIND), -X);
    EXPECT_EQ(dhs_test::read_words(path("f1")).at(0), 31);  // on the file already
    EXPECT_EQ(owned(19), 1);                                // detached from the ring
    // The next lookup of another block completes it and links it back as the oldest.
    ip = 1030;
    ASSERT_EQ(IBWT02(19, 1, w, ip), 1);  // a pooled block: nothing completed
    EXPECT_EQ(packet_word(1, PK_WRITE_BEHIND), -X);
    ip = 2049;
    ASSERT_EQ(IBWT02(19, 1, w, ip), 1);
    EXPECT_EQ(packet_word(1, PK_WRITE_BEHIND), 0);
    EXPECT_EQ(dhs_control().W(X + 1), -19);
    EXPECT_EQ(packet_word(1, PK_RING_OLD), X);
    EXPECT_EQ(HCHK02(false), 0);
}

TEST_F(Pool, AddressesNearTheTopOfA32BitFileUse64BitSums) {
    dhs_buffer_control().LZERO = DHS_FALSE;
    start(1, 4000);  // three buffers
    ASSERT_EQ(dhs_control().W_NBUF(), 3);
    std::vector<std::int32_t> w{-123};
    int ip = 2147483000;
    ASSERT_EQ(IBWT02(19, 1, w, ip), 1);
    const int P = dhs_control().W(18);
    const std::int64_t b = 2147482624;  // 2097151 x 1024
    EXPECT_EQ(dhs_control().W(P), b);
    EXPECT_EQ(hash_entry((19 + b) % dhs_control().W(dhs_control().W_IXHASH() + 1)), P);
    std::vector<std::int32_t> r(1);
    ip = 2147483000;
    ASSERT_EQ(IBRD02(19, 1, r, ip), 1);
    EXPECT_EQ(r[0], -123);
    // That block ends beyond the largest word address of a unit: writing
    // it back fails, and the report gives the file's size.
    for (int k = 0; k < 3; ++k) {
        ip = 1 + 1024 * k;
        IBWT02(19, 1, w, ip);
    }
    const std::string text = printed();
    EXPECT_NE(text.find(" *** Error writing to file 1 at pointer          2147482624 length      1024 file size  16.000GB"),
              std::string::npos)
        << text;
}

TEST_F(Pool, TheTraceRepeatsItsHeaderEvery25Lines) {
    start(1, 40000);
    dhs_control().IPSWMD = 3;
    std::vector<std::int32_t> w(1, 2);
    for (int k = 0; k < 15; ++k) {
        int ip = 1 + 7 * k;
        ASSERT_EQ(IBWT02(19, 1, w, ip), 1);
    }
    const std::string text = printed();
    std::vector<int> headers;
    int lines = 0;
    for (const auto& line : e2e::split_lines(text, true)) {
        if (line.rfind(" TEXT OP UNIT INDX", 0) == 0)
            headers.push_back(lines);
        else if (line.rfind(" IBWT", 0) == 0)
            ++lines;
    }
    EXPECT_EQ(lines, 30);  // a start and a copy each
    EXPECT_EQ(headers, (std::vector<int>{0, 25}));
    EXPECT_NE(text.find(" TEXT OP UNIT INDX    N      IP   IA    LAD     IST       MRC     L       IRD    ISKR    IBUF "
                        "NBUF   IACCL LADASY\n IBWT  0    1   19    1       0    1      0       0         0"),
              std::string::npos)
        << text;
}

}  // namespace

}  // namespace buffer_pool_tests
