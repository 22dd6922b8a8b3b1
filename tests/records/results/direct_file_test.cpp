// ctest-labels: results_core
// Pointer-table headers written on a new results file, read back word by
// word, and directories of hand-built files restored by CSEL73.
#include <gtest/gtest.h>

#include <string>

#include "results_fixture.hpp"

namespace direct_file_tests {

using namespace brakor;
using results_test::file_words;
using results_test::index_of;
using results_test::ResultsTest;
using zvn_test::chars4;
using zvn_test::ZvnWriter;

namespace {

// Each test starts with open_toolkit(30) returning 0 and new_output() called, so PTAB73 and PHED73
// write to file 1, which file_words reads back.
class Headers : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        ASSERT_EQ(open_toolkit(30), 0);
        new_output();
    }
};

TEST_F(Headers, OneReferenceHeaderAndZeroedTable) {
    int IERR = 0;
    PTAB73("ABCDEFGH", {10, 0, 0}, 1, IERR);
    ASSERT_EQ(IERR, 0);
    const int IND = index_of("ABCDEFGH");
    auto& t = result_file_table();
    const int P = t.G(IND, IPHED);
    ASSERT_GT(P, 0);
    // The table starts right after the eight header words, at P + 8.
    EXPECT_EQ(t.G(IND, IPTAB), P + 8);
    // Nineteen words are read: the eight header words, then the eleven table words for an extent
    // of 10, all zero on a new table.
    std::vector<std::int32_t> w = file_words(1, P, 8 + 11);
    // After the fixed first word come the name as two four-character words, then 5, the reference
    // code 1, the table position P + 8, 0 because no reference is in use yet, and the extent 10.
    const std::vector<std::int32_t> head = {2051, chars4("ABCD"), chars4("EFGH"), 5, 1, P + 8, 0, 10};
    EXPECT_EQ(std::vector<std::int32_t>(w.begin(), w.begin() + 8), head);
    for (int k = 8; k < 19; ++k) EXPECT_EQ(w[static_cast<std::size_t>(k)], 0) << k;
    // The highest reference in use goes into word 4 of the header.
    t.G(IND, NWTAB) = 7;
    // PHED73 rewrites the header from the in-memory table, so the NWTAB set above reaches the file
    // at P + 6.
    PHED73("ABCDEFGH", IND, 1, IERR);
    EXPECT_EQ(IERR, 0);
    EXPECT_EQ(file_words(1, P + 6, 1)[0], 7);
}

TEST_F(Headers, TwoReferencesCompatibleAndExpanded) {
    auto& t = result_file_table();
    int IERR = 0;
    PTAB73("TWOREFS", {30, 40, 0}, 2, IERR);
    ASSERT_EQ(IERR, 0);
    int IND = index_of("TWOREFS");
    int P = t.G(IND, IPHED);
    std::vector<std::int32_t> w = file_words(1, P + 3, 5);
    // Two references with extents 30 and 40 pack into one word, 30 * 100000 + 40 = 3000040, and
    // the header stays eight words long.
    EXPECT_EQ(w, (std::vector<std::int32_t>{5, 2, P + 8, 0, 3000040}));
    // 30000 first references do not fit the packed word.
    t.trace = 1;
    // 30000 * 100000 does not fit a 32-bit word, so PTAB73 writes the expanded header; trace = 1
    // makes it print the format line checked at the end.
    PTAB73("WIDE", {30000, 2, 0}, 2, IERR);
    ASSERT_EQ(IERR, 0);
    IND = index_of("WIDE");
    P = t.G(IND, IPHED);
    // The expanded header is two words longer: word 4 reads 7 instead of 5, and the table moves to
    // P + 10.
    EXPECT_EQ(t.G(IND, IPTAB), P + 3 + 7);
    w = file_words(1, P, 10);
    // Each extent now has its own word, after its highest-reference slot: 0 then 30000 for the
    // first reference, 0 then 2 for the second.
    EXPECT_EQ(std::vector<std::int32_t>(w.begin() + 3, w.end()),
              (std::vector<std::int32_t>{7, 2, P + 10, 0, 30000, 0, 2}));
    // Highest references: compatible packing and expanded words 4 and 6.
    t.G(IND, NWTAB) = 29999;
    t.G(IND, NWTB2) = 2;
    PHED73("WIDE", IND, 2, IERR);
    EXPECT_EQ(IERR, 0);
    // In the expanded form the highest first reference is written whole at P + 6 and the highest
    // second reference two words on, at P + 8.
    w = file_words(1, P + 6, 3);
    EXPECT_EQ(w[0], 29999);
    EXPECT_EQ(w[2], 2);
    EXPECT_NE(printed().find("     Pointer table for WIDE     in expanded format on file."), std::string::npos)
        << printed();
}

TEST_F(Headers, ThreeReferencesPackTheirHighestAndExtents) {
    auto& t = result_file_table();
    int IERR = 0;
    PTAB73("THREE", {10, 20, 30}, 3, IERR);
    ASSERT_EQ(IERR, 0);
    const int IND = index_of("THREE");
    t.G(IND, NWTAB) = 2;
    t.G(IND, NWTB2) = 3;
    t.G(IND, NWTB3) = 4;
    PHED73("THREE", IND, 3, IERR);
    ASSERT_EQ(IERR, 0);
    const int P = t.G(IND, IPHED);
    // Three references pack three-digit fields: highest values 2, 3, 4 give 2 * 1000000 + 3 * 1000
    // + 4 = 2003004 at P + 6, and extents 10, 20, 30 give 10020030 at P + 7.
    const std::vector<std::int32_t> w = file_words(1, P + 3, 5);
    EXPECT_EQ(w[3], 2003004);
    EXPECT_EQ(w[4], 10020030);
}

TEST_F(Headers, CodesOfTheHundredsAreStoredLessAHundred) {
    int IERR = 0;
    PTAB73("XYZGROUP", {4, 0, 0}, 121, IERR);
    ASSERT_EQ(IERR, 0);
    const int IND = index_of("XYZGROUP");
    auto& t = result_file_table();
    // Code 121 is kept whole in memory but written to the file as 121 - 100 = 21.
    EXPECT_EQ(t.G(IND, NRTAB), 121);
    EXPECT_EQ(file_words(1, t.G(IND, IPHED) + 4, 1)[0], 21);
}

TEST_F(Headers, AHeaderOfAnotherNameIsReportedAsCorrupted) {
    int IERR = 0;
    PTAB73("FIRST", {4, 0, 0}, 1, IERR);
    PTAB73("SECOND", {4, 0, 0}, 1, IERR);
    auto& t = result_file_table();
    const int first = index_of("FIRST"), second = index_of("SECOND");
    // Pointing SECOND at FIRST's header makes PHED73 find another name there; it returns -7337 and
    // prints the name and IATAB before the error line.
    t.G(second, IPHED) = t.G(first, IPHED);
    PHED73("SECOND", second, 1, IERR);
    EXPECT_EQ(IERR, -7337);
    const std::string p = printed();
    EXPECT_NE(p.find("     Pointer table is empty or corrupted, IDGR:SECOND  \n         IATAB         0\n"),
              std::string::npos)
        << p;
    EXPECT_NE(p.find(" *** ERROR RETURN FROM PHED73, ERROR FLAG = -7337"), std::string::npos);
}

// A file with three groups of one, two and three references (the second
// in the expanded form) in superelement 3.
ZvnWriter three_groups() {
    // Each group call takes the name, the reference count, the allocated extents, then the highest
    // references, and returns the handle that real_record uses.
    ZvnWriter z;
    z.superelement(3);
    const int a = z.group("ONEREF", 1, {5, 0, 0}, {3, 0, 0});
    const int b = z.group("W1MOTION", 2, {4, 6, 0}, {2, 5, 0}, true);
    const int c = z.group("THREEREF", 3, {2, 3, 4}, {2, 3, 4});
    z.real_record(a, {3, 0, 0}, {3.0F, 1.5F});
    z.real_record(b, {2, 5, 0}, {2.0F, 5.0F, 9.0F});
    z.real_record(c, {2, 3, 4}, {2.0F, 3.0F, 4.0F});
    return z;
}

class Directory : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        ASSERT_EQ(open_toolkit(30), 0);
    }
    // A group as CSEL73 restores it: code, highest references, then extents; the defaulted == lets
    // whole lists be compared.
    struct Seen {
        std::string name;
        int nrtab, nwtab, nwtb2, nwtb3, nwall, nwal2, nwal3;
        bool operator==(const Seen&) const = default;
    };
    // Walks slots 1 to NGROUP through group_index and leaves out slots named with eight blanks,
    // which hold no group.
    std::vector<Seen> groups() {
        std::vector<Seen> out;
        auto& t = result_file_table();
        for (int g = 1; g <= t.NGROUP; ++g) {
            const int IND = group_index(g);
            if (t.group_name(IND) == "        ") continue;
            out.push_back({t.group_name(IND), t.G(IND, NRTAB), t.G(IND, NWTAB), t.G(IND, NWTB2), t.G(IND, NWTB3),
                           t.G(IND, NWALL), t.G(IND, NWAL2), t.G(IND, NWAL3)});
        }
        return out;
    }
    const std::vector<Seen> expected_three = {
        {"ONEREF  ", 1, 3, 0, 0, 5, 0, 0},
        {"W1MOTION", 2, 2, 5, 0, 4, 6, 0},
        {"THREEREF", 3, 2, 3, 4, 2, 3, 4},
    };
};

TEST_F(Directory, FirstSuperelementFoundInEitherByteOrder) {
    ZvnWriter z = three_groups();
    // One file is written in both byte orders; CSEL73 must restore the same tables from either.
    for (bool other : {false, true}) {
        const std::string file = path(other ? "big.zvn" : "little.zvn");
        z.write(file, other);
        ASSERT_EQ(old_input(file), "RESULTS") << other;
        // ISUP = 0 asks for the first superelement on the file, and CSEL73 returns its number, 3.
        int ISUP = 0, IERR = -1;
        CSEL73(ISUP, IERR);
        EXPECT_EQ(IERR, 0) << printed();
        EXPECT_EQ(ISUP, 3);
        EXPECT_EQ(groups(), expected_three) << other;
        auto& t = result_file_table();
        const int IND = index_of("W1MOTION");
        EXPECT_EQ(t.G(IND, IPHED), z.group_info(1).iphed);
        EXPECT_EQ(t.G(IND, IPTAB), z.group_info(1).iptab);
        EXPECT_EQ(t.G(IND, ISUPE), 3);
        EXPECT_EQ(t.G(IND, IPDIR), z.directory_of(3) + 3 + 5 + 2);  // entry 2 of the directory
        EXPECT_EQ(t.G(IND, IOSEQ), 1);
        int status = 0;
        // Closing the file before the next pass lets the other byte order be opened.
        CLOS73(0, status);
        EXPECT_EQ(status, 0);
    }
}

TEST_F(Directory, ZeroedHeaderIsLeftOutAndTheOthersRestored) {
    ZvnWriter z = three_groups();
    // With W1MOTION's header zeroed, CSEL73 returns the positive 7337, leaves that group out and
    // still restores the other two.
    z.zero_header(1);
    z.write(path("zero.zvn"));
    ASSERT_EQ(old_input(path("zero.zvn")), "RESULTS");
    int ISUP = 3, IERR = 0;
    CSEL73(ISUP, IERR);
    EXPECT_EQ(IERR, 7337);
    EXPECT_EQ(groups(), (std::vector<Seen>{expected_three[0], expected_three[2]}));
    EXPECT_NE(printed().find(" *** Pointer table header is empty or destroyed."), std::string::npos);
}

TEST_F(Directory, SecondSuperelementBehindAContinuation) {
    ZvnWriter z;
    z.superelement(1);
    z.group("FIRSTGRP", 1, {2, 0, 0}, {1, 0, 0});
    z.superelement(3);
    z.group("SECONDGR", 1, {4, 0, 0}, {4, 0, 0});
    z.continue_after(1);
    z.write(path("two.zvn"));
    ASSERT_EQ(old_input(path("two.zvn")), "RESULTS");
    int ISUP = 3, IERR = 0;
    CSEL73(ISUP, IERR);
    EXPECT_EQ(IERR, 0) << printed();
    EXPECT_EQ(groups(), (std::vector<Seen>{{"SECONDGR", 1, 4, 0, 0, 4, 0, 0}}));
    // Back to superelement 1: the groups of 3 are forgotten.
    ISUP = 1;
    // Selecting superelement 1 replaces the table: only FIRSTGRP remains, highest reference 1,
    // extent 2.
    CSEL73(ISUP, IERR);
    EXPECT_EQ(IERR, 0);
    EXPECT_EQ(groups(), (std::vector<Seen>{{"FIRSTGRP", 1, 1, 0, 0, 2, 0, 0}}));
}

TEST_F(Directory, WalksThatFindNothingEnd) {
    struct Case {
        const char* what;
        int unknown_items;
        bool loop;
        int ISUP;
        int IERR;
    };
    // 1000 unknown items end the walk with -7346 while 999 still reach superelement 3, so the
    // limit lies between them; a looping chain also gives -7346.
    const Case cases[] = {
        {"missing superelement", 0, false, 7, 7345},
        {"a thousand unknown items", 1000, false, 3, -7346},
        {"999 unknown items", 999, false, 3, 0},
        {"IEXT loop", 0, true, 3, -7346},
    };
    int n = 0;
    for (const Case& c : cases) {
        ZvnWriter z(c.unknown_items > 0 ? 5000 : 1024);
        for (int k = 0; k < c.unknown_items; ++k) z.control_item("UNKNOWN", {});
        if (c.loop) z.loop_chain();
        z.superelement(3);
        z.group("ONEREF", 1, {5, 0, 0}, {3, 0, 0});
        const std::string file = path("walk" + std::to_string(++n) + ".zvn");
        z.write(file);
        ASSERT_NE(old_input(file), "ERROR") << c.what;
        result_file_table().trace = 1;
        // IERR starts at 99, so every expected value, 0 included, must come from CSEL73.
        int ISUP = c.ISUP, IERR = 99;
        CSEL73(ISUP, IERR);
        EXPECT_EQ(IERR, c.IERR) << c.what << printed();
        // A walk that fails must not leave the lower layer's error flag set.
        EXPECT_EQ(dhs_control().IERR, 0) << c.what;
        int status = 0;
        CLOS73(0, status);
    }
    const std::string p = printed();
    EXPECT_NE(p.find("     Specified Reference not found. IREF:       7"), std::string::npos) << p;
    EXPECT_NE(p.find("     Superelement result data not found. IREF:       3"), std::string::npos) << p;
    EXPECT_NE(p.find(" *** ERROR RETURN FROM CSEL73, ERROR FLAG = -7346"), std::string::npos) << p;
}

TEST_F(Directory, SequentialInputChangesNothing) {
    auto& t = result_file_table();
    int in = 40, out = 0, status = 0;
    SELECT_RESULT_FILES(in, "FORMATTED", out, "DEFAULT", 0, status);
    ASSERT_EQ(status, 0);
    // A group slot is planted on the sequential unit 40; CSEL73 must return 0, keep ISUP at 0 and
    // leave NGROUP and the name as they were.
    t.NGROUP = 1;
    t.group_name(1) = "KEEPME  ";
    t.G(1, IFTAB) = 40;
    int ISUP = 0, IERR = 5;
    CSEL73(ISUP, IERR);
    EXPECT_EQ(IERR, 0);
    EXPECT_EQ(ISUP, 0);
    EXPECT_EQ(t.NGROUP, 1);
    EXPECT_EQ(t.group_name(1), "KEEPME  ");
}

}  // namespace

}  // namespace direct_file_tests
