// ctest-labels: dhs_md_files
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "pool_fixture.hpp"
#include "records/dhs/md_files.hpp"

namespace md_close_tests {

using namespace brakor;

namespace {

using dhs_test::chars;

TEST(TextItems, CodingAndDecoding) {
    std::string text = "IEND    ";
    std::vector<std::int32_t> w(21, 0);
    int nchar = 0, nwords = 0;
    TEXT_WORDS_CODE(text, nchar, w, nwords, 1);
    EXPECT_EQ(w[0], 2051);
    EXPECT_EQ(w[1], chars("IEND"));
    EXPECT_EQ(w[2], chars("    "));
    EXPECT_EQ(nchar, 8);
    EXPECT_EQ(nwords, 3);
    // A long name keeps its first 80 characters: 21 words, head 20501.
    std::string name(120, 'x');
    for (std::size_t i = 0; i < name.size(); ++i) name[i] = static_cast<char>('a' + i % 26);
    TEXT_WORDS_CODE(name, nchar, w, nwords, 1);
    EXPECT_EQ(w[0], 20501);
    EXPECT_EQ(nwords, 21);
    std::string back(80, '?');
    TEXT_WORDS_CODE(back, nchar, w, nwords, 2);
    EXPECT_EQ(back, name.substr(0, 80));
    EXPECT_EQ(nchar, 80);
    // Invalid heads decode to blanks with no characters.
    struct Case {
        std::int32_t head;
        int nwords;
    };
    for (const Case& k : {Case{5, 5}, Case{2, 2}, Case{1020 * 256 + 255, 255}, Case{9 * 256 + 3, 3}}) {
        std::vector<std::int32_t> item(3, chars("ABCD"));
        item[0] = k.head;
        std::string t = "zzzz";
        TEXT_WORDS_CODE(t, nchar, item, nwords, 2);
        EXPECT_EQ(t, "    ") << k.head;
        EXPECT_EQ(nchar, 0) << k.head;
        EXPECT_EQ(nwords, k.nwords) << k.head;
    }
}

class Closing : public dhs_test::PoolTest {
protected:
    // A file whose chain is "BRAKOR  " (value 5, HWM, width 1, type), an
    // optional "ALLOCATE" item of the account kept at word isav, and
    // "IEND    ".
    void write_chain(int M, int type, int isav = 0) {
        std::vector<std::int32_t> chain{2051, chars("BRAK"), chars("OR  "), 5, 0, 1, type, 0};
        if (isav > 0) {
            for (std::int32_t w : {2051, chars("ALLO"), chars("CATE"), 11}) chain.push_back(w);
            for (int i = 0; i < 10; ++i) chain.push_back(0);
        }
        for (std::int32_t w : {2051, chars("IEND"), chars("    "), 5, 0, 0, 0, 0}) chain.push_back(w);
        int ip = 1;
        ASSERT_EQ(IBWT02(M, static_cast<int>(chain.size()), chain, ip), static_cast<int>(chain.size()));
    }
    void write_data(int M, int from, int n, int first) {
        std::vector<std::int32_t> w(static_cast<std::size_t>(n));
        std::iota(w.begin(), w.end(), first);
        int ip = from;
        ASSERT_EQ(IBWT02(M, n, w, ip), n);
    }
    // File 1 with its chain (the account item at word 13) and 975 data
    // words, its account in the accounts' file, then everything closed.
    void close_with_account(std::vector<std::int32_t> account) {
        start(1, 60000, 1024, 12);
        open_cd_accounts();
        int ip = 11;
        ASSERT_EQ(NCDW01(10, ip, 10, account), 0);
        write_chain(19, 1, 13);
        write_data(19, 1025, 975, 1);
        MACL02(0);
        EXPECT_EQ(dhs_control().IERR, 0);
    }
    std::vector<std::int32_t> raw(int f) { return dhs_test::read_words(path("f" + std::to_string(f))); }
};

TEST_F(Closing, ClosingAllWritesTheMarkAndEmptiesThePool) {
    start(2, 40000);
    write_chain(19, 1);
    write_data(19, 1025, 3 * 1024, 1);
    write_chain(38, 2);
    write_data(38, 1025, 10, 500);
    MACL02(0);
    auto& c = dhs_control();
    EXPECT_EQ(c.IERR, 0);
    const auto f1 = raw(1);
    ASSERT_EQ(f1.size(), 4U * 1024);
    EXPECT_EQ(f1[4], 4 * 1024);  // value word 2: the high-water mark
    EXPECT_EQ(f1[1024], 1);
    EXPECT_EQ(f1[4095], 3 * 1024);
    // Integer data type 2: the mark as a two-word integer in value words 5 and 6.
    const auto f2 = raw(2);
    EXPECT_EQ(f2[4], 0);
    EXPECT_EQ(f2[7], 1034);
    EXPECT_EQ(f2[8], 2051);  // the next item is left alone
    for (int j = 0; j < c.W_NBUF(); ++j) {
        const int P = c.W_NEXT() + j * LNGTBF();
        for (int k = 0; k < LNGTBF() - 2; ++k) ASSERT_EQ(c.W(P + k), 0) << "buffer " << j << " word " << k;
    }
    for (int t = 0; t < c.W(c.W_IXHASH() + 1); ++t) ASSERT_EQ(hash_entry(t), 0);
    EXPECT_EQ(dhs_buffer_control().USE_CLOCK, 1);
    EXPECT_EQ(packet_word(1, PK_MAXLEN), 0);
    EXPECT_EQ(packet_word(1, PK_HWM), 0);
    // A second close of everything finds nothing to do.
    MACL02(0);
    EXPECT_EQ(c.IERR, 0);
}

TEST_F(Closing, TheAccountGoesBackIntoTheFile) {
    const std::vector<std::int32_t> account{2, 13, 0, 0, 2000, 3000, 1025, 0, 0, 0};
    close_with_account(account);
    const auto f1 = raw(1);
    ASSERT_GE(f1.size(), 2000U);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(f1[static_cast<std::size_t>(12 + i)], account[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(f1[4], 1999);
    EXPECT_EQ(dhs_control().W_NCDF(), 0);
}

// A damaged account naming a word far beyond everything written: the close
// leaves the file as it was instead of growing it to that word (a false
// address near the largest integer would write gigabytes).
TEST_F(Closing, AnAccountBeyondTheFileIsNotWritten) {
    close_with_account({2, 5000000, 0, 0, 2000, 3000, 1025, 0, 0, 0});
    const auto f1 = raw(1);
    EXPECT_EQ(f1.size(), 2048U);
    EXPECT_EQ(f1[4], 1999);  // the mark is still written
}

TEST_F(Closing, OneFileAtATime) {
    start(3, 40000);
    for (int f = 1; f <= 3; ++f) {
        write_chain(19 * f, 1);
        write_data(19 * f, 1025, 100, f * 1000);
    }
    // 2**30 + 3 is file 3.
    MACL02((1 << 30) + 3);
    EXPECT_EQ(dhs_control().IERR, 0);
    EXPECT_EQ(raw(3).at(4), 1124);
    EXPECT_EQ(raw(3).at(1024), 3000);
    EXPECT_EQ(packet_word(3, PK_MAXLEN), 0);
    EXPECT_TRUE(raw(2).empty());  // only that file's buffers were written
    EXPECT_EQ(HCHK02(false), 0);
    // A negative block setting: closed without writing its buffers.
    packet_word(2, PK_SECTOR) = -1024;
    MACL02(2);
    EXPECT_EQ(dhs_control().IERR, 0);
    EXPECT_TRUE(raw(2).empty());
    EXPECT_EQ(packet_word(2, PK_MAXLEN), 0);
    // A file that is no longer open: the warning 209, silent at a negative level.
    MACL02(3);
    EXPECT_EQ(dhs_control().IERR, 209);
    EXPECT_EQ(printed().find("IS NOT OPEN"), std::string::npos);
}

TEST_F(Closing, WrongNumbersAndTheNotOpenWarning) {
    start(2, 40000);
    auto& c = dhs_control();
    for (const int f : {3, -1}) {
        c.IERR = 0;
        MACL02(f);
        EXPECT_EQ(c.IERR, -201) << f;
    }
    c.IERR = 0;
    c.IPSWMD = 0;
    MACL02(2);
    MACL02(2);
    EXPECT_EQ(c.IERR, 209);
    const std::string text = printed();
    EXPECT_NE(text.find(" *** FILE NUMBER IS WRONG       3 MAXIMUM       2\n\n\n\n *** ERROR RETURN FROM MACL02 ***\n\n"
                        "     ERROR FLAG = -201\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" *** FILE NUMBER IS WRONG      -1 MAXIMUM       2"), std::string::npos);
    EXPECT_NE(text.find(" *** MD-FILE    2 IS NOT OPEN."), std::string::npos);
}

TEST_F(Closing, BeforeStartUpNothingHappens) {
    reset_dhs_blocks();
    dhs_control().IW = out_.unit();
    MACL02(0);
    CLOS02();
    EXPECT_EQ(dhs_control().IERR, 0);
    EXPECT_TRUE(printed().empty());
}

}  // namespace

}  // namespace md_close_tests
