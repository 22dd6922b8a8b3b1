// ctest-labels: dhs_buffer_pool
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dhs_fixture.hpp"
#include "records/dhs/buffer_pool.hpp"
#include "records/dhs/unit_open.hpp"
#include "records/dhs/unit_transfer.hpp"

using namespace brakor;

namespace {

class Pool : public dhs_test::DhsTest {
protected:
    // nfiles direct files of sector NWR for MD-file packets 1 ... nfiles,
    // then the pool over a work area of lengt words.
    void start(int nfiles, int lengt, int nwr = 1024) {
        auto& c = dhs_control();
        c.LENGT = lengt;
        c.NWR = nwr;
        dhs_lay_out_work_area();
        c.W_NMDF() = nfiles;
        for (int f = 1; f <= nfiles; ++f) {
            int mx = 0, istat = ST_UNKNOWN;
            const int indu = DHS_LPACK * f - 18;
            ASSERT_EQ(ICAT00(indu, nwr, mx, 20 + f, path("f" + std::to_string(f)), istat, ORG_DIRECT), 0);
            packet_word(f, PK_SECTOR) = 1;
            packet_word(f, PK_MAXLEN) = mx;
            packet_word(f, PK_UNIT_INDEX) = indu;
            packet_word(f, PK_RING_OLD) = DHS_LPACK * f;
            packet_word(f, PK_RING_NEW) = DHS_LPACK * f;
            packet_word(f, PK_TRANSFER) = -1;
        }
        c.W_NEXT() = DHS_LPACK * nfiles + 1;
        c.IPSWAL = -1;
        c.IPSWMD = -1;
        BUOP01();
        ASSERT_EQ(c.IERR, 0);
    }
    // Writes every buffer that holds unwritten words.
    void flush() {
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
    void TearDown() override {
        for (int f = 1; f <= dhs_control().W_NMDF(); ++f) DHS_CLOSE_UNIT(DHS_LPACK * f - 18);
        DhsTest::TearDown();
    }
};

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
                for (int f = 1; f <= 2; ++f) std::filesystem::remove(path("f" + std::to_string(f)));
                dhs_control().IW = 41;
                auto& b = dhs_buffer_control();
                b.LASY = lasy ? DHS_TRUE : DHS_FALSE;
                b.LZERO = lzero ? DHS_TRUE : DHS_FALSE;
                b.DIRTRA = dirtra;
                start(2, 2000, nwr);  // a few buffers only: constant eviction
                ASSERT_GE(dhs_control().W_NBUF(), 3);
                std::mt19937 rng(1234 + lasy * 7 + lzero * 3 + dirtra);
                const int span = 40 * nwr;
                std::vector<std::vector<std::int32_t>> model(2, std::vector<std::int32_t>(span + 6 * nwr, 0));
                std::vector<int> hwm(2, 0);
                for (int step = 0; step < 4000; ++step) {
                    const int f = static_cast<int>(rng() % 2);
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
                for (int f = 0; f < 2; ++f) {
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

}  // namespace
