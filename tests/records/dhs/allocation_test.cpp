// ctest-labels: dhs_md_files
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "pool_fixture.hpp"
#include "records/dhs/allocation.hpp"
#include "records/dhs/cd_arrays.hpp"
#include "records/dhs/md_files.hpp"

namespace allocation_tests {

using namespace brakor;

namespace {

class Allocation : public dhs_test::PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        start(2, 80000, 1024, 12);
        const std::vector<int> units{21, 22}, lengths{100000, 100000};
        ALOP03(1024, units, lengths);
        ASSERT_EQ(dhs_control().IERR, 0);
    }
    int word(int f, int k) { return ICDR00(10, 10 * f + k); }
    int IPL1(int f) { return word(f, 5); }
    // The free areas of the account: the current one and the listed ones.
    std::vector<std::pair<int, int>> free_areas(int f) {
        std::vector<std::pair<int, int>> areas;
        if (word(f, 3) > 0 && word(f, 4) > word(f, 3)) areas.emplace_back(word(f, 3), word(f, 4));
        for (int b = word(f, 8); b > 0; b = ICDR00(10, b)) {
            const int n = ICDR00(10, b + 1);
            for (int k = 1; k <= n; ++k)
                if (ICDR00(10, b + 2 * k) > 0) areas.emplace_back(ICDR00(10, b + 2 * k), ICDR00(10, b + 2 * k + 1));
        }
        return areas;
    }
};

TEST_F(Allocation, TheOpenedAccounts) {
    const int p0 = 10 * 2 + 11;
    EXPECT_EQ(ICDR00(10, 1), 1024);
    EXPECT_EQ(ICDR00(10, 2), 1021);
    EXPECT_EQ(ICDR00(10, 10), p0);
    const int first_block = 1021 * ((p0 + 12 - 2) / 1021 + 1) + 1;
    for (int f = 1; f <= 2; ++f) {
        EXPECT_EQ(word(f, 1), 1);
        EXPECT_EQ(word(f, 5), 1025);
        EXPECT_EQ(word(f, 6), 100001);
        EXPECT_EQ(word(f, 7), 1025);
        EXPECT_EQ(word(f, 8), first_block + (f - 1) * 1021);
    }
    EXPECT_EQ(ICDR00(10, p0 + 9), first_block + 2 * 1021);  // CD-array 10's own next free position
    EXPECT_EQ(ICDR00(10, p0), 1);
}

TEST_F(Allocation, TheWorkedExamples) {
    int f = 1;
    const int a = IAMS03(f, 10);
    EXPECT_EQ(a, 1025);
    EXPECT_EQ(IPL1(1), 1035);
    const int b = IAMS03(f, 10);
    EXPECT_EQ(b, 1035);
    // Second, then first: the mark comes down in two steps.
    EXPECT_EQ(REMS03(1, b, 10), 0);
    EXPECT_EQ(IPL1(1), 1035);
    EXPECT_EQ(REMS03(1, a, 10), 0);
    EXPECT_EQ(IPL1(1), 1025);
    // First, then a smaller request: taken from the current free area.
    const int c1 = IAMS03(f, 10);
    const int c2 = IAMS03(f, 10);
    EXPECT_EQ(REMS03(1, c1, 10), 0);
    EXPECT_EQ(word(1, 3), 1025);
    EXPECT_EQ(word(1, 4), 1035);
    EXPECT_EQ(IAMS03(f, 4), 1025);
    EXPECT_EQ(word(1, 3), 1029);
    EXPECT_EQ(word(1, 4), 1035);
    // A release running past the mark: warning 1, nothing changes.
    dhs_control().IPSWAL = 0;
    EXPECT_EQ(REMS03(1, c2, 20), 1);
    EXPECT_EQ(dhs_control().IERR, 1);
    EXPECT_EQ(IPL1(1), 1045);
    EXPECT_NE(printed().find("     Attempt to release area that was not allocated."), std::string::npos);
}

TEST_F(Allocation, RefusalsAndTheSpillToALikeFile) {
    int f = 1;
    EXPECT_EQ(IAMS03(f, 0), 0);
    EXPECT_EQ(dhs_control().IERR, -2);
    dhs_control().IERR = 0;
    f = 3;
    EXPECT_EQ(IAMS03(f, 5), 0);
    EXPECT_EQ(dhs_control().IERR, -2);
    // A read-only account.
    dhs_control().IERR = 0;
    std::vector<std::int32_t> three{3};
    int ip = 21;
    ASSERT_EQ(NCDW01(10, ip, 1, three), 0);
    f = 2;
    EXPECT_EQ(IAMS03(f, 5), 0);
    EXPECT_EQ(dhs_control().IERR, -319);
    EXPECT_NE(printed().find("     File is protected against writing. IFILE=    2"), std::string::npos);
}

TEST_F(Allocation, ANegativeFileNumberMovesOnAt80Percent) {
    dhs_control().IPSWAL = 0;
    int f = -1;
    // 80 % of the limit 100001 is 80000: file 1 takes areas up to there.
    EXPECT_EQ(IAMS03(f, 70000), 1025);
    EXPECT_EQ(f, 1);
    f = -1;
    EXPECT_EQ(IAMS03(f, 10000), 1025);  // file 2
    EXPECT_EQ(f, 2);
    f = -1;
    EXPECT_EQ(IAMS03(f, 60000), 11025);  // still room at 80 % of file 2
    EXPECT_EQ(f, 2);
    // Both at 80 %: one warning, then file 1 up to its full limit.
    f = -1;
    EXPECT_EQ(IAMS03(f, 10000), 71025);
    EXPECT_EQ(f, 1);
    EXPECT_EQ(dhs_control().IERR, 3);
    f = -1;
    EXPECT_EQ(IAMS03(f, 10000), 81025);
    f = -1;
    EXPECT_EQ(IAMS03(f, 10000), 0);  // beyond the full limit
    EXPECT_EQ(dhs_control().IERR, -3);
    const std::string text = printed();
    EXPECT_NE(text.find("   * WARNING from IAMS03 *\n     Remaining space in MD-file    1 is small.\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("WARNING"), text.rfind("WARNING"));  // once a run
    EXPECT_NE(text.find("     Allocation not possible or space not available in file    1"), std::string::npos);
}

// Random allocations and releases against a set of intervals.
TEST_F(Allocation, RandomAllocationAgreesWithAnIntervalModel) {
    std::mt19937 rng(99);
    std::vector<std::pair<int, int>> held;  // areas handed out, in allocation order
    for (int step = 0; step < 10000; ++step) {
        if (held.empty() || rng() % 3 != 0) {
            int f = 1;
            const int nw = 1 + static_cast<int>(rng() % 200);
            const int a = IAMS03(f, nw);
            if (a == 0) {
                ASSERT_EQ(dhs_control().IERR, -3) << step;
                dhs_control().IERR = 0;
                continue;
            }
            held.emplace_back(a, a + nw);
        } else {
            const auto k = static_cast<std::size_t>(rng() % held.size());
            ASSERT_EQ(REMS03(1, held[k].first, held[k].second - held[k].first), 0) << step;
            held.erase(held.begin() + static_cast<std::ptrdiff_t>(k));
        }
        // Held and free areas never overlap and cover [IPLU, IPL1) exactly.
        auto all = held;
        for (const auto& a : free_areas(1)) all.push_back(a);
        std::sort(all.begin(), all.end());
        int at = 1025;
        for (const auto& [s, e] : all) {
            ASSERT_EQ(s, at) << "step " << step;
            ASSERT_LT(s, e);
            at = e;
        }
        ASSERT_EQ(at, IPL1(1)) << step;
        ASSERT_LE(IPL1(1), 100001);
    }
    for (auto it = held.rbegin(); it != held.rend(); ++it) ASSERT_EQ(REMS03(1, it->first, it->second - it->first), 0);
    EXPECT_EQ(IPL1(1), 1025);
}

// The dump lists the current free area and then the listed ones with their
// distance to the end of the one before; releases by items warn on a file
// that is not open and on a file without allocation.
TEST_F(Allocation, TheAccountDumpAndTheItemReleaseWarnings) {
    int f = 1;
    const int a = IAMS03(f, 10), b = IAMS03(f, 20), c = IAMS03(f, 30), d = IAMS03(f, 5), e = IAMS03(f, 40);
    ASSERT_EQ(a, 1025);
    ASSERT_EQ(b, 1035);
    ASSERT_EQ(c, 1055);
    ASSERT_EQ(d, 1085);
    ASSERT_EQ(e, 1090);
    EXPECT_EQ(REMS03(1, a, 10), 0);  // becomes the current free area
    EXPECT_EQ(REMS03(1, c, 30), 0);  // listed
    EXPECT_EQ(REMS03(1, e, 10), 0);  // the first 10 words of e
    // The latest release becomes the current free area and pushes the one
    // before it into the list, so the list holds [1025, 1035) and
    // [1055, 1085) in that order, the current area [1090, 1100).
    ACCOUNT_DUMP(1);
    // Releases by items: an account of status 0 warns with flag 2, a file
    // that is not open with flag 0; neither changes an account.
    std::vector<std::int32_t> zero{0};
    int ip = 21;  // status word of file 2's account
    ASSERT_EQ(NCDW01(10, ip, 1, zero), 0);
    dhs_control().IPSWAL = 0;
    EXPECT_EQ(REMD03(2, 1025, 10), 2);
    EXPECT_EQ(dhs_control().IERR, 2);
    MACL02(2);
    dhs_control().IERR = 0;
    EXPECT_EQ(REMD03(2, 1025, 10), 0);
    EXPECT_EQ(dhs_control().IERR, 0);
    // The print unit is read once, at the end (reading it closes it).
    const std::string text = dhs_test::without_trailing_blanks(printed());
    EXPECT_NE(text.find("      Dump of allocation account of file  1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("     Main parameters: ISAV=     0 IPSL1=           1090 IPSL2=           1100\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("     Internal free areas:   START      LENGTH    DISTANCE\n"
                        "                             1090          10\n"
                        "                             1025          10           0\n"
                        "                             1055          30          20\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("     Internal free areas total length:        50   Number of empty entries     0\n"),
              std::string::npos)
        << text;

    EXPECT_NE(text.find("\n\n *** WARNING FROM REMD03 ***\n     Attempt to release area on file without "
                        "allocation.\n\n     STATUS FLAG =  2 IFILE=    2"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" *** WARNING FROM REMD03 ***\n     Attempt to release area on file that was not open."),
              std::string::npos)
        << text;
    EXPECT_EQ(IPL1(1), 1130);
    (void)b;
    (void)d;
}

// An account taken from a file (an MD-file opened OLD brings its own) may
// hold any words: the dump gives the lengths and the total of its areas as
// they are, whatever the words at the edges of 32 bits make of them.
TEST_F(Allocation, TheDumpOfADamagedAccount) {
    constexpr std::int32_t most = INT32_MAX, least = INT32_MIN;
    struct Case {
        const char* what;
        std::int32_t cs, ce;                                        // the current free area
        std::vector<std::pair<std::int32_t, std::int32_t>> listed;  // in the block of the account
        const char* lines;                                          // the dump after its main parameters
    };
    const Case cases[] = {
        {"the current area across the whole word", least, most, {}, "                      -2147483648  4294967295\n                          None\n"},
        {"the current area turned round", most, least, {}, "                          None\n"},
        {"listed areas at the edges", 0, 0, {{most, least}, {1, most}, {1, most}},
         "                       2147483647 -4294967295           0\n"
         "                                1  2147483646  2147483649\n"
         "                                1  2147483646 -2147483646\n"
         "\n     Internal free areas total length:        -3   Number of empty entries     0\n"},
    };
    const int block = word(1, 8);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<std::int32_t> current{k.cs, k.ce};
        int ip = 13;
        ASSERT_EQ(NCDW01(10, ip, 2, current), 0);
        std::vector<std::int32_t> list{0, static_cast<std::int32_t>(k.listed.size())};
        for (const auto& [s, e] : k.listed) list.insert(list.end(), {s, e});
        ip = block;
        ASSERT_EQ(NCDW01(10, ip, static_cast<int>(list.size()), list), 0);
        const std::string text = dhs_test::without_trailing_blanks(e2e::captured(
            [&](int unit) {
                dhs_control().IW = unit;
                ACCOUNT_DUMP(1);
                dhs_control().IW = out_.unit();
            },
            45));
        EXPECT_EQ(dhs_control().IERR, 0);
        const std::string head = "     Internal free areas:   START      LENGTH    DISTANCE\n";
        ASSERT_NE(text.find(head), std::string::npos) << text;
        EXPECT_EQ(text.substr(text.find(head) + head.size()), k.lines) << text;
    }
}

// The count word of a free-area block says how many of its entries are in
// use; a block holds (L - 2) div 2 of them.  A count that cannot be right
// (negative, or beyond the block) never leads a filed area outside the
// block: a negative count is taken as none in use, one beyond the block as
// a full block, whose successor then takes the area.
TEST_F(Allocation, AFreeAreaIsFiledWithinItsBlockWhateverItsCount) {
    constexpr int L = 1021, holds = (L - 2) / 2;
    struct Case {
        const char* what;
        std::int32_t count;
        bool full;  // every entry the block holds is in use
    };
    const Case cases[] = {
        {"the largest word over a full block", INT32_MAX, true},
        {"one beyond what a block holds", holds + 1, true},
        {"all a block holds", holds, true},
        {"zero", 0, false},
        {"minus one", -1, false},
        {"the least word", INT32_MIN, false},
    };
    const int b1 = word(1, 8), b2 = word(2, 8);
    ASSERT_EQ(b2, b1 + L);
    const int p0 = ICDR00(10, 10);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        dhs_control().IERR = 0;
        // Both files' blocks empty, then file 1's as the case has it; file 1
        // has a current free area, so that the area goes into its list.
        int ip = b1;
        ASSERT_EQ(CDAC01(10, ip, 2 * L, 0), 0);
        std::vector<std::int32_t> head{0, k.count};
        for (int e = 1; e <= holds && k.full; ++e) head.insert(head.end(), {100000 + 2 * e, 100001 + 2 * e});
        ip = b1;
        ASSERT_EQ(NCDW01(10, ip, static_cast<int>(head.size()), head), 0);
        std::vector<std::int32_t> current{5000, 5010};
        ip = 13;
        ASSERT_EQ(NCDW01(10, ip, 2, current), 0);
        const int fresh = ICDR00(10, p0 + 9);  // where CD-array 10 gives its next block

        FILE_FREE_AREA(1, 7000, 7100);
        EXPECT_EQ(dhs_control().IERR, 0);
        dhs_control().IERR = 0;
        // File 2's block is left alone, and so is file 1's current area.
        for (int p = b2; p < b2 + 4; ++p) EXPECT_EQ(ICDR00(10, p), 0) << p;
        EXPECT_EQ(word(1, 3), 5000);
        EXPECT_EQ(word(1, 4), 5010);
        if (k.full) {
            // The area in a new block linked from the full one.
            EXPECT_EQ(ICDR00(10, b1), fresh);
            EXPECT_EQ(ICDR00(10, b1 + 1), k.count);
            EXPECT_EQ(ICDR00(10, fresh), 0);
            EXPECT_EQ(ICDR00(10, fresh + 1), 1);
            EXPECT_EQ(ICDR00(10, fresh + 2), 7000);
            EXPECT_EQ(ICDR00(10, fresh + 3), 7100);
            EXPECT_EQ(ICDR00(10, b1 + 2 * holds + 2), 0);  // the block's last word
        } else {
            // The block's first entry, which is now in use.
            EXPECT_EQ(ICDR00(10, b1), 0);
            EXPECT_EQ(ICDR00(10, b1 + 1), 1);
            EXPECT_EQ(ICDR00(10, b1 + 2), 7000);
            EXPECT_EQ(ICDR00(10, b1 + 3), 7100);
        }
    }
}

}  // namespace

}  // namespace allocation_tests
