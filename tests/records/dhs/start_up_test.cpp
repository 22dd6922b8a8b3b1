// ctest-labels: dhs_md_files
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dhs_fixture.hpp"
#include "records/dhs/allocation.hpp"
#include "records/dhs/cd_arrays.hpp"
#include "records/dhs/md_files.hpp"
#include "records/dhs/start_up.hpp"

namespace start_up_tests {

using namespace brakor;

namespace {

using dhs_test::chars;

// Each test starts from the blocks a new process holds, with IW set to the fixture's output unit
// so that printed() can be checked for the start-up messages; TearDown closes every file with
// MACL02(0) before the base tear-down.
class StartUp : public dhs_test::DhsTest {
protected:
    void SetUp() override {
        DhsTest::SetUp();
        reset_dhs_blocks();
        dhs_control().IW = out_.unit();
    }
    void TearDown() override {
        MACL02(0);
        DhsTest::TearDown();
    }
    int files_in_scratch() {
        int n = 0;
        // rfind(..., 0) == 0 is a prefix test: entries whose names begin with "captured" are not
        // counted, so only files left by the run itself count.
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            if (e.path().filename().string().rfind("captured", 0) != 0) ++n;
        return n;
    }
};

TEST_F(StartUp, AsTheToolkitStartsIt) {
    int nsf = 0, nwr = 0;
    const std::vector<int> mnws{1}, mcdfu{30, 31}, mmdfu{0};
    // nwr goes in as 0 and comes back as 1024, the default block size the later messages print.
    OPEN00(30, 1, nsf, nwr, {}, mnws, mcdfu, mmdfu, {});
    EXPECT_EQ(dhs_control().IERR, 0);
    EXPECT_EQ(nwr, 1024);
    EXPECT_EQ(dhs_control().W_NCDF(), 2);
    EXPECT_EQ(dhs_control().W(dhs_cd_control().MASTER_PACKET), 30 * 1024);
    // CD-array 10 holds the accounts: P0 = 21, the account of array 7 is 1.
    EXPECT_EQ(ICDR00(10, 10), 21);
    // IACD03 returns the next free position of CD-array 7 before the allocation: 1, then 101 after
    // the 100 words, which the call with 0 shows without moving it.
    EXPECT_EQ(IACD03(7, 100), 1);
    EXPECT_EQ(IACD03(7, 0), 101);
    const std::string text = dhs_test::without_trailing_blanks(printed());
    const std::string ident = DHS_LIBRARY_IDENT();
    // The ident has 29 characters: a fixed 15-character prefix, 11 unchecked characters at
    // positions 15 to 25, then "/DP" at 26 to 28.
    EXPECT_EQ(ident.size(), 29U);
    EXPECT_EQ(ident.substr(0, 15), "BRAKOR 8.4-02 /");
    EXPECT_EQ(ident.substr(26), "/DP");
    EXPECT_NE(text.find("1    CONTROL INFORMATION FROM BRAKOR DATA HANDLING SYSTEM.\n     " + std::string(53, '*') +
                        "\n\n     Subroutine library version : " + ident + "\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("     MD-FILE    1 RESERVED IO PACKET WITH INDEX    1\n"), std::string::npos);
    EXPECT_NE(text.find("     MASTER-FILE AND CD-FILE OPENED ON UNITS  30 AND  31 FOR  30 CD-ARRAYS WITH BLOCKSIZE   1024"),
              std::string::npos);
    // The scratch files of the run go with the close.
    MACL02(0);
    // The close with 0 removes every scratch file of the run, so only the captured output remains
    // in the directory.
    EXPECT_EQ(files_in_scratch(), 0);
}

TEST_F(StartUp, AnMdFileOpenedAtStartUpGetsItsChainAndAccount) {
    int nsf = 0, nwr = 0;
    // MD unit 21 instead of 0, so MD-file 1 is opened during start-up and gets its control chain
    // and allocation account.
    const std::vector<int> mnws{1}, mcdfu{30, 31}, mmdfu{21};
    OPEN00(30, 1, nsf, nwr, {}, mnws, mcdfu, mmdfu, {});
    ASSERT_EQ(dhs_control().IERR, 0);
    std::vector<std::int32_t> chain(31);
    int ipt = 1;
    ASSERT_EQ(MARS02(1, ipt, 31, chain), 0);
    const std::vector<std::int32_t> head{2051, chars("SCRA"), chars("TCH "), 6, 0, 1001, 1, 0, 0,
                                         2051, chars("ALLO"), chars("CATE"), 11, 1};
    EXPECT_EQ(std::vector<std::int32_t>(chain.begin(), chain.begin() + 14), head);
    EXPECT_EQ(chain[17], 1025);  // IPL1
    EXPECT_EQ(chain[19], 1025);  // IPLU
    EXPECT_EQ(std::vector<std::int32_t>(chain.begin() + 23, chain.end()),
              (std::vector<std::int32_t>{2051, chars("IEND"), chars("    "), 5, 0, 0, 0, 0}));
    int f = 1;
    // The first allocation gets word 1025, the first word after the 1024-word sector that holds
    // the chain, in line with IPL1 and IPLU.
    EXPECT_EQ(IAMS03(f, 10), 1025);
}

TEST_F(StartUp, TheChecksInTheirOrder) {
    struct Case {
        const char* what;
        int ncda, nmdf, nsf, nwr;
        std::vector<int> mnwsr, mnws, mcdfu, mmdfu, msfu;
        int expected;
    };
    // Each case breaks one start-up rule and expects its own flag, -2 to -8; the blocks are not
    // reset between cases.
    const std::vector<Case> cases{
        {"201 CD-arrays", 201, 0, 0, 0, {}, {}, {30, 31}, {}, {}, -2},
        {"26 MD-files", 0, 26, 0, 0, {}, std::vector<int>(26, 1), {}, std::vector<int>(26, 0), {}, -3},
        {"26 save files", 0, 0, 26, 0, std::vector<int>(26, 10), {}, {}, {}, std::vector<int>(26, 0), -4},
        {"sector of 32 words", 30, 0, 0, 32, {}, {}, {30, 31}, {}, {}, -5},
        {"save-file record 0", 0, 0, 1, 0, {0}, {}, {}, {}, {0}, -6},
        {"negative CD unit", 30, 0, 0, 0, {}, {}, {30, -1}, {}, {}, -8},
        {"account without CD-array 10", 5, 1, 0, 0, {}, {1}, {30, 31}, {20}, {}, -2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        int nsf = k.nsf, nwr = k.nwr;
        OPEN00(k.ncda, k.nmdf, nsf, nwr, k.mnwsr, k.mnws, k.mcdfu, k.mmdfu, k.msfu);
        EXPECT_EQ(dhs_control().IERR, k.expected);
    }
    EXPECT_NE(printed().find(" *** ERROR RETURN FROM OPEN00 ***\n     ERROR FLAG = -5\n"), std::string::npos);
}

TEST_F(StartUp, ReservedPacketsAndATooSmallWorkArea) {
    int nsf = 0, nwr = 0;
    // With IPSWMD 0 and no MD units, both packets are reserved but nothing is opened, so their
    // length and high-water words stay 0.
    dhs_control().IPSWMD = 0;
    const std::vector<int> mnws{1, 1}, none{0, 0}, mcdfu{30, 31};
    OPEN00(30, 2, nsf, nwr, {}, mnws, mcdfu, none, {});
    EXPECT_EQ(dhs_control().IERR, 0);
    EXPECT_EQ(packet_word(1, PK_MAXLEN), 0);
    EXPECT_EQ(packet_word(2, PK_HWM), 0);
    // A 3000-word area cannot hold the buffers for unit 21: MDOP00 fails with -2 and OPEN00
    // reports -1.
    dhs_control().LENGT = 3000;
    const std::vector<int> one{21};
    OPEN00(30, 1, nsf, nwr, {}, std::vector<int>{1}, mcdfu, one, {});
    EXPECT_EQ(dhs_control().IERR, -1);
    const std::string text = printed();
    EXPECT_NE(text.find("RESERVED IO PACKET WITH INDEX   20"), std::string::npos) << text;
    EXPECT_NE(text.find("     *** BUFFER AREA"), std::string::npos) << text;
    EXPECT_NE(text.find(" *** ERROR RETURN FROM MDOP00 ***\n     ERROR FLAG = -2"), std::string::npos);
    EXPECT_NE(text.find(" *** ERROR RETURN FROM OPEN00 ***\n     ERROR FLAG = -1"), std::string::npos);
}

// A negative number of save files asks for a restart: the caller gets the
// count back positive, the master file is not cleared, the accounts are
// restored from the lengths and no control items are written.
TEST_F(StartUp, ANegativeSaveFileCountRestarts) {
    int nsf = -2, nwr = 0;
    const std::vector<int> mnwsr{10, 10}, msfu{0, 0}, mnws{1}, mcdfu{30, 31}, mmdfu{21};
    OPEN00(30, 1, nsf, nwr, mnwsr, mnws, mcdfu, mmdfu, msfu);
    ASSERT_EQ(dhs_control().IERR, 0) << printed();
    // The count comes back positive, as the restart rule above says.
    EXPECT_EQ(nsf, 2);
    const std::string text = printed();
    EXPECT_NE(text.find("     ALLOCATION ACCOUNT MODIFIED FOR MD-FILE NO.   1"), std::string::npos) << text;
    // No chain at the start of the MD-file: nothing was written there.
    std::vector<std::int32_t> chain(4, -1);
    int ipt = 1;
    // The return code is not checked because nothing was written at the start of the file; IERR is
    // cleared afterwards because this read may set it.
    MARS02(1, ipt, 4, chain);
    EXPECT_NE(chain[0], 2051);
    dhs_control().IERR = 0;
    // A fresh start writes the chain (the same call with a positive count).
    MACL02(0);
    // SetUp will not run again, so its reset and its IW setting are done here before the fresh
    // start.
    reset_dhs_blocks();
    dhs_control().IW = out_.unit();
    nsf = 2;
    OPEN00(30, 1, nsf, nwr, mnwsr, mnws, mcdfu, mmdfu, msfu);
    ASSERT_EQ(dhs_control().IERR, 0);
    ipt = 1;
    ASSERT_EQ(MARS02(1, ipt, 4, chain), 0);
    EXPECT_EQ(chain[0], 2051);
}

}  // namespace

}  // namespace start_up_tests
