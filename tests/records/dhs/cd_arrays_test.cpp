// ctest-labels: dhs_buffer_pool
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "pool_fixture.hpp"
#include "records/dhs/cd_arrays.hpp"

namespace cd_arrays_tests {

using namespace brakor;

namespace {

// Words per block, passed to start as its third argument; the header checks below show each
// CD-file block and each index block holding this many words.
constexpr int NWR = 1024;
// Each CD-file block begins with three header words (its first position, then the addresses of the
// previous and next blocks, 0 for none), which leaves 1021 data positions per block.
constexpr int M_DATA = NWR - 3;  // 1021 positions a block

class CdArrays : public dhs_test::PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        start(1, 60000, NWR, 12);
        dhs_control().IW = out_.unit();
    }
    // Four control words per array from D. The tests read W(H(ia)) as the array's written end (5
    // after writing five words) and W(H(ia) - 1) as the pool packet of the array's newest block.
    int H(int ia) const { return dhs_cd_control().D + 4 * ia; }
    // Raw words (1-based addresses) of the master file and the CD-file.
    std::vector<std::int32_t> master() { return dhs_test::read_words(path("master")); }
    std::vector<std::int32_t> cdfile() { return dhs_test::read_words(path("cdfile")); }
    // Addresses are 1-based. An address past the end of the file reads as 0, like a word that was
    // never written.
    static std::int32_t at(const std::vector<std::int32_t>& w, std::int64_t address) {
        return address <= static_cast<std::int64_t>(w.size()) ? w[static_cast<std::size_t>(address - 1)] : 0;
    }
};

TEST_F(CdArrays, BlocksAreCreatedInOrderAndIndexedOnTheMasterFile) {
    // Position 1 of an empty array: CD-file block 0 at address 1, header (1, 0, 0).
    EXPECT_EQ(IWRB01(1, 1, H(1)), 0);
    EXPECT_EQ(dhs_cd_control().CD_BLOCKS, 1);
    // Position 3000 of another empty array: three blocks, in order.
    EXPECT_EQ(IWRB01(2, 3000, H(2)), 3000 - 2043);
    EXPECT_EQ(dhs_cd_control().CD_BLOCKS, 4);
    // The block of the position is the newest of the array's ring.
    const int X = dhs_control().W(H(2) - 1);
    EXPECT_EQ(dhs_control().W(X + 3), 2043);
    EXPECT_EQ(dhs_control().IERR, 0);
    flush();
    const auto cd = cdfile();
    const auto ms = master();
    struct Header {
        std::int64_t address;
        std::int32_t first, previous, next;
    };
    // Array 2's blocks start at positions 1, 1022 and 2043 (steps of 1021) and are chained by
    // their CD addresses. Array 1's single block has no neighbours.
    for (const Header& h : {Header{1, 1, 0, 0}, Header{1025, 1, 0, 2049}, Header{2049, 1022, 1025, 3073},
                            Header{3073, 2043, 2049, 0}}) {
        SCOPED_TRACE(h.address);
        EXPECT_EQ(at(cd, h.address), h.first);
        EXPECT_EQ(at(cd, h.address + 1), h.previous);
        EXPECT_EQ(at(cd, h.address + 2), h.next);
    }
    // Root index blocks: array 1 at address 1, array 2 at 1025.
    EXPECT_EQ(at(ms, 4), 1);
    EXPECT_EQ(at(ms, 5), 0);
    // Array ia's root index block is at master address (ia - 1) * NWR + 1, and its entries start
    // at word 4. Array 2's blocks 0, 1 and 2 lie at CD addresses 1025, 2049 and 3073.
    for (int e = 0; e < 3; ++e) EXPECT_EQ(at(ms, 1025 + 3 + e), 1025 + e * NWR);
    EXPECT_EQ(at(ms, 1025 + 6), 0);
    // Twelve root blocks, one per array. Creating blocks does not add master blocks until a root
    // index block fills.
    EXPECT_EQ(dhs_cd_control().MASTER_BLOCKS, 12);
}

TEST_F(CdArrays, ANeighbourBlockIsFoundThroughItsLinkWithoutTheIndex) {
    ASSERT_EQ(IWRB01(3, 1022, H(3)), 0);  // blocks 0 and 1
    // The pool is emptied so that the next access must read the blocks back from the files.
    drop_buffers();
    ASSERT_EQ(IWRB01(3, 1, H(3)), 0);  // block 0 back in through the index
    // The index entry of block 1 is wiped on the file: an index walk would
    // create a new block.  The link in word 3 of block 0 is followed instead.
    dhs_test::patch_word(path("master"), 2 * NWR + 5, 0);
    auto& c = dhs_control();
    const int mp = dhs_cd_control().MASTER_PACKET;
    // The walk follows the ring links W(X - 1) from the master packet until it returns to the
    // head. Word 5 of the pooled root block is at X + 3 + 4.
    for (int X = c.W(mp - 1); X != mp; X = c.W(X - 1))
        if (c.W(X) == 2 * NWR) c.W(X + 3 + 4) = 0;  // and in its pooled copy
    const int blocks = dhs_cd_control().CD_BLOCKS;
    // Position 1029 is offset 7 in block 1. The block count stays the same, so no new block was
    // made.
    EXPECT_EQ(IWRB01(3, 1022 + 7, H(3)), 7);
    EXPECT_EQ(dhs_cd_control().CD_BLOCKS, blocks);
    EXPECT_EQ(c.W(c.W(H(3) - 1) + 3), 1022);
}

TEST_F(CdArrays, DataBlock1021OpensTheSecondIndexBlock) {
    // Blocks 0 to 1020 hold 1021 * 1021 positions, so p is the first position of block 1021. That
    // block needs the 1022nd index entry, and the root's words 4 to 1024 hold only 1021 entries.
    const int p = M_DATA * M_DATA + 1;
    ASSERT_EQ(IWRB01(4, p, H(4)), 0);
    EXPECT_EQ(dhs_cd_control().CD_BLOCKS, 1022);
    EXPECT_EQ(dhs_cd_control().MASTER_BLOCKS, 13);
    flush();
    const auto ms = master();
    const auto cd = cdfile();
    // Array 4's root, plus the thirteenth master block that is opened when the root is full.
    const std::int64_t root = 3 * NWR + 1;
    const std::int64_t second = 12 * NWR + 1;
    EXPECT_EQ(at(ms, root + 2), second);
    // The second index block's header is: first 0, previous the root, next 0.
    EXPECT_EQ(at(ms, second), 0);
    EXPECT_EQ(at(ms, second + 1), root);
    EXPECT_EQ(at(ms, second + 2), 0);
    const std::int64_t last = at(ms, second + 3);
    // Array 4 is the only array with blocks, so its block k sits at CD address k * NWR + 1.
    EXPECT_EQ(last, 1021 * NWR + 1);
    EXPECT_EQ(at(ms, second + 4), 0);
    EXPECT_EQ(at(cd, last), p);
    EXPECT_EQ(at(cd, last + 1), 1020 * NWR + 1);
    // The new block's previous link equals the root's last entry, word 3 + 1021.
    EXPECT_EQ(at(ms, root + 3 + 1020), 1020 * NWR + 1);
}

TEST_F(CdArrays, ABlockBeyondTheWrittenPartIsLookedUpAgainUntilTheWarningsRunOut) {
    ASSERT_EQ(IWRB01(5, 1022, H(5)), 0);
    drop_buffers();
    // The CD-file's written part ends before the block: a warning and a
    // second look-up each time, until the warnings run out.
    dhs_control().W(dhs_cd_control().D) = 0;
    EXPECT_EQ(IWRB01(5, 1022, H(5)), -2);
    const std::string text = printed();
    EXPECT_NE(text.find(" *** WARNING FROM IWRB01 ***\n     FLAG =-20\n\n     INPUT ARGUMENTS : IA=   5 JJ=    1022"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("     FLAG =-40\n"), std::string::npos);
    EXPECT_NE(text.find("     Error reading from CD-file. ISTUS="), std::string::npos);
    EXPECT_NE(text.find(" *** ERROR RETURN FROM IWRB01 ***\n     ERROR FLAG = -2"), std::string::npos);
}

TEST_F(CdArrays, ARootEntryThatIsNoBlockStartIsAnError) {
    ASSERT_EQ(IWRB01(5, 1, H(5)), 0);
    drop_buffers();
    // Word 4 of array 5's root is block 0's entry. Block starts are k * NWR + 1, so 7 points
    // inside a block.
    dhs_test::patch_word(path("master"), 4 * NWR + 4, 7);
    EXPECT_EQ(IWRB01(5, 1, H(5)), -2);
    EXPECT_NE(printed().find("     Error reading from CD-file. ISTUS="), std::string::npos);
}

TEST_F(CdArrays, ReadsStopAtTheWrittenEnd) {
    std::vector<std::int32_t> w{11, 12, 13, 14, 15, 0};
    int ip = 1;
    // The write moves IP past the five words it wrote.
    ASSERT_EQ(NCDW01(1, ip, 5, w), 0);
    EXPECT_EQ(ip, 6);
    EXPECT_EQ(dhs_control().W(H(1)), 5);
    std::vector<std::int32_t> r(6, -1);
    ip = 1;
    ASSERT_EQ(NCDR01(1, ip, 5, r), 0);
    EXPECT_EQ(ip, 6);
    EXPECT_EQ(r, (std::vector<std::int32_t>{11, 12, 13, 14, 15, -1}));
    ip = 3;
    ASSERT_EQ(NCDR01(1, ip, 0, r), 0);  // nothing to move: IP stays
    EXPECT_EQ(ip, 3);
    EXPECT_EQ(ICDR00(1, 5), 15);
    ip = 1;
    // Reading six words reaches past the written end of 5. IP keeps its value and IERR takes the
    // flag.
    EXPECT_EQ(NCDR01(1, ip, 6, r), -3);
    EXPECT_EQ(ip, 1);
    EXPECT_EQ(dhs_control().IERR, -3);
    const std::string text = printed();
    EXPECT_NE(text.find("\n *** Attempt to read outside written data.\n *** ERROR RETURN FROM NCDR01 ***\n"
                        "     ERROR FLAG = -3\n     ENTERING NCDR01 : IA=   1 IP=       1 NW="),
              std::string::npos)
        << text;
}

TEST_F(CdArrays, ArgumentErrorsAndTheWordBeyondTheEnd) {
    struct Case {
        int ia, ip, nw;
    };
    std::vector<std::int32_t> r(4);
    // Array 0, array 13 (only twelve arrays exist), position 0 and a negative count are each
    // rejected with -2.
    for (const Case& k : {Case{0, 1, 1}, Case{13, 1, 1}, Case{1, 0, 1}, Case{1, 1, -1}}) {
        // The flag is cleared before each case, because calls return at once while it is negative.
        dhs_control().IERR = 0;
        int ip = k.ip;
        EXPECT_EQ(NCDR01(k.ia, ip, k.nw, r), -2) << k.ia << " " << k.ip << " " << k.nw;
    }
    dhs_control().IERR = 0;
    std::vector<std::int32_t> w{1, 2, 3};
    int ip = 1;
    ASSERT_EQ(NCDW01(2, ip, 3, w), 0);
    // Position 4 is one past the written end, so the read gives 0 and sets IERR to -3.
    EXPECT_EQ(ICDR00(2, 4), 0);
    EXPECT_EQ(dhs_control().IERR, -3);
    // Every later call returns at once while the flag is negative.
    EXPECT_EQ(ICDR00(2, 1), 0);
    const std::string text = printed();
    EXPECT_NE(text.find(" *** Input argument in error."), std::string::npos);
    EXPECT_NE(text.find(" *** ERROR RETURN FROM ICDR00 ***\n\n     ERROR FLAG = -3\n     ENTERING ICDR00 : IA=   2 IP="),
              std::string::npos)
        << text;
}

TEST_F(CdArrays, ALongWriteSpansThreeBlocks) {
    // 2043 words fill positions 1 to 1021 and 1022 to 2042, and the last word starts a third
    // block.
    const int n = 2 * M_DATA + 1;
    std::vector<std::int32_t> w(n);
    std::iota(w.begin(), w.end(), 100);
    int ip = 1;
    ASSERT_EQ(NCDW01(6, ip, n, w), 0);
    EXPECT_EQ(ip, n + 1);
    EXPECT_EQ(dhs_cd_control().CD_BLOCKS, 3);
    std::vector<std::int32_t> r(n);
    ip = 1;
    ASSERT_EQ(NCDR01(6, ip, n, r), 0);
    EXPECT_EQ(r, w);
    flush();
    const auto cd = cdfile();
    EXPECT_EQ(at(cd, 2 * NWR + 1), 2 * M_DATA + 1);  // the third block holds one word
    // The data word for position 2043 sits just after the three header words at 2 * NWR + 1.
    EXPECT_EQ(at(cd, 2 * NWR + 4), w.back());
    EXPECT_EQ(at(cd, 2 * NWR + 5), 0);
    // Block 1's first data word is position 1022, which is w[1021].
    EXPECT_EQ(at(cd, NWR + 4), w[M_DATA]);
}

TEST_F(CdArrays, FillWritesInPiecesOf300) {
    // With IPSWCD = 2 each NCDW01 call is traced, which shows the fill split into 300 words and
    // then 1.
    dhs_control().IPSWCD = 2;
    int ip = 5;
    ASSERT_EQ(CDAC01(7, ip, 301, -9), 0);
    EXPECT_EQ(ip, 306);
    const std::string text = printed();
    EXPECT_NE(text.find("ENTERING NCDW01 : IA=   7 IP=      5 NW=   300"), std::string::npos) << text;
    EXPECT_NE(text.find("ENTERING NCDW01 : IA=   7 IP=    305 NW=     1"), std::string::npos);
    dhs_control().IPSWCD = 0;
    std::vector<std::int32_t> r(305);
    ip = 1;
    ASSERT_EQ(NCDR01(7, ip, 305, r), 0);
    // Positions 1 to 4 were never written but lie below the written end, so they read as 0.
    for (int i = 0; i < 305; ++i) EXPECT_EQ(r[static_cast<std::size_t>(i)], i < 4 ? 0 : -9) << i;
}

TEST_F(CdArrays, AreasAreAllocatedAndReleasedAtTheTop) {
    open_cd_accounts();
    // IACD03(k, n) takes n positions from account k and returns the first. With n = 0 it only
    // reports the next free position.
    const int a = IACD03(3, 10);
    const int b = IACD03(3, 20);
    const int top = IACD03(3, 5);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 11);
    EXPECT_EQ(top, 31);
    EXPECT_EQ(IACD03(3, 0), 36);  // the next free position, nothing taken
    EXPECT_EQ(IACD03(3, 0), 36);
    // An area below the top: nothing released, nothing reported.
    EXPECT_EQ(RECD03(3, a, 10), 0);
    EXPECT_EQ(IACD03(3, 0), 36);
    // Middle then top: the middle stays allocated.
    EXPECT_EQ(RECD03(3, b, 20), 0);
    EXPECT_EQ(RECD03(3, top, 5), 0);
    EXPECT_EQ(IACD03(3, 0), 31);
    // Top then the one below: both go.
    EXPECT_EQ(RECD03(3, b, 20), 0);
    EXPECT_EQ(IACD03(3, 0), 11);
    EXPECT_EQ(RECD03(3, a, 10), 0);
    EXPECT_EQ(IACD03(3, 0), 1);
    EXPECT_EQ(dhs_control().IERR, 0);
    // An area above the top.
    EXPECT_EQ(RECD03(3, 1, 5), -3);
    const std::string text = printed();
    EXPECT_EQ(text.find("WARNING"), std::string::npos);
    EXPECT_NE(text.find(" *** ERROR RETURN FROM RECD03 ***"), std::string::npos);
    EXPECT_NE(text.find("     FIRST FREE ELEMENT IN CD-ARRAY:     1"), std::string::npos) << text;
}

TEST_F(CdArrays, ANegativeAllocationPointerStartsAgainAtOne) {
    const int p0 = open_cd_accounts();
    std::vector<std::int32_t> v{-4};
    // Account k's allocation pointer is position p0 + k - 1 of array 10. The write sets account
    // 2's pointer to -4.
    int ip = p0 + 2 - 1;
    ASSERT_EQ(NCDW01(10, ip, 1, v), 0);
    // When the pointer is negative, a warning is printed and allocation restarts at 1, so the next
    // free position is 4.
    EXPECT_EQ(IACD03(2, 3), 1);
    EXPECT_EQ(dhs_control().IERR, 0);
    EXPECT_EQ(IACD03(2, 0), 4);
    EXPECT_NE(printed().find(" *** WARNING FROM IACD03 *** FLAG =  2 ALLOCATION POINTER IS NEGATIVE. IP=    -4"),
              std::string::npos);
}

}  // namespace

}  // namespace cd_arrays_tests
