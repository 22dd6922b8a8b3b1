// ctest-labels: results_core
// Pointer tables created, extended and completed on a new results file,
// record chunks, the selection, opening and closing of results files, the
// release of a selection, and hydro_dump results-list on written files.
#include <gtest/gtest.h>

#include <string>

#include "platform/fio/fio.hpp"
#include "records/dhs/allocation.hpp"
#include "records/dhs/cd_arrays.hpp"
#include "results_fixture.hpp"
#include "support/oracle.hpp"

namespace tables_files_tests {

using namespace brakor;
using results_test::file_words;
using results_test::index_of;
using results_test::ResultsTest;
using zvn_test::real_word;
using zvn_test::ZvnWriter;

namespace {

class Tables : public ResultsTest {
protected:
    // Opens the toolkit with 30 CD arrays and then a new output file; an ASSERT failure in SetUp
    // stops the test before its body runs, so no test works on a half-made file.
    void SetUp() override {
        ResultsTest::SetUp();
        ASSERT_EQ(open_toolkit(30), 0);
        new_output();
    }
    // Writes the single word v at word position pos of MD-file 1 and fails the test if MAWI02
    // returns nonzero.
    void put(int pos, std::int32_t v) {
        std::vector<std::int32_t> w{v};
        int ipt = pos;
        ASSERT_EQ(MAWI02(1, ipt, 1, w), 0);
    }
    // Reads back one word at position pos of MD-file 1.
    int get(int pos) { return file_words(1, pos, 1)[0]; }
    // A record of reals on the file (with a link word before it when
    // linked); returns its position.
    int record(const std::vector<float>& words, bool linked = false) {
        // Words needed are the reals, one length word and, if linked, one link word: three reals
        // linked give n = 5.
        const int n = static_cast<int>(words.size()) + 1 + (linked ? 1 : 0);
        int f = 1;
        // Takes an area of n words on file 1; the record is then written from its first word.
        const int area = IAMS03(f, n);
        std::vector<std::int32_t> w;
        if (linked) w.push_back(0);
        // The length word is a real counting itself, so {2, 3, 7} is stored as 4.0, 2.0, 3.0, 7.0.
        w.push_back(real_word(static_cast<float>(words.size() + 1)));
        for (float v : words) w.push_back(real_word(v));
        int ipt = area;
        EXPECT_EQ(MAWS02(1, ipt, n, w), 0);
        // A linked record's position is one past its link word, which is why the chained test
        // reads the link at p1 - 1.
        return linked ? area + 1 : area;
    }
};

TEST_F(Tables, CreateRepeatRefuseAndExtendATwoReferenceTable) {
    auto& t = result_file_table();
    t.trace = 1;
    int IERR = -1;
    // Two references of extent 10 each make a table of 100 entries after one leading word, T0 to
    // T0 + 100.
    PTAB73("W1MOTION", {10, 10, 10}, 2, IERR);
    ASSERT_EQ(IERR, 0);
    const int IND = index_of("W1MOTION");
    EXPECT_EQ(IND, 1);
    EXPECT_EQ(t.G(IND, NWALL), 10);
    EXPECT_EQ(t.G(IND, NWAL2), 10);
    // NRTAB reads back as 102 although the code passed was 2.
    EXPECT_EQ(t.G(IND, NRTAB), 102);
    const int P = t.G(IND, IPHED), T0 = t.G(IND, IPTAB);
    EXPECT_EQ(get(P + 3), 5);        // compatible
    EXPECT_EQ(get(P + 7), 1000010);  // 10 x 10
    for (int e = 0; e <= 100; ++e) EXPECT_EQ(get(T0 + e), 0) << e;

    // Asking again for the same sizes is not an error but returns 7310 with a notice.
    PTAB73("W1MOTION", {10, 10, 10}, 2, IERR);
    EXPECT_EQ(IERR, 7310);
    EXPECT_NE(printed().find("     Pointer table already has requested size. IDGR: W1MOTION"), std::string::npos);

    // Records with first references up to 8 are in the table.
    for (int i1 = 1; i1 <= 8; ++i1)
        for (int i2 = 1; i2 <= 10; ++i2) put(T0 + 10 * (i1 - 1) + i2, 1000 * i1 + i2);
    // Marks references up to 8 by 10 as in use, so a request below 8 can be checked against the
    // used part.
    t.G(IND, NWTAB) = 8;
    t.G(IND, NWTB2) = 10;
    // Extent 5 would cut off the used first references 6 to 8, so it is refused with 7333 and the
    // table stays where it was.
    PTAB73("W1MOTION", {5, 10, 10}, 2, IERR);
    EXPECT_EQ(IERR, 7333);
    EXPECT_EQ(t.G(IND, IPTAB), T0);

    // Growing to 20 also answers 7310, yet moves the table, keeps NWALL at the new extent and
    // leaves the used counts as set.
    PTAB73("W1MOTION", {20, 10, 10}, 2, IERR);
    EXPECT_EQ(IERR, 7310);
    const int T1 = t.G(IND, IPTAB);
    EXPECT_NE(T1, T0);
    EXPECT_EQ(t.G(IND, NWALL), 20);
    EXPECT_EQ(t.G(IND, NWTAB), 8);
    EXPECT_EQ(t.G(IND, NWTB2), 10);
    // 201 words: the leading word plus 20 x 10 entries; entry (i1, i2) stays at offset 10 * (i1 -
    // 1) + i2, so (8, 10) is at 80 and rows 9 to 20 are zero.
    const std::vector<std::int32_t> table = file_words(1, T1, 201);
    for (int i1 = 1; i1 <= 20; ++i1)
        for (int i2 = 1; i2 <= 10; ++i2)
            EXPECT_EQ(table[static_cast<std::size_t>(10 * (i1 - 1) + i2)], i1 <= 8 ? 1000 * i1 + i2 : 0) << i1 << i2;
    // The old header and table were given back: releasing them again is refused.
    EXPECT_NE(REMI03(1, P, T0 + 100 - P + 1), 0);
    // Clears the error flag the refused release can leave, so later steps start without it.
    dhs_control().IERR = 0;
}

TEST_F(Tables, TemporaryOneReferenceTablesShareTheLentArrays) {
    auto& t = result_file_table();
    // Only slot 1 can be lent.
    for (int k = 2; k <= 99; ++k) toolkit_file_slots().state[static_cast<std::size_t>(k)] = SLOT_KEPT;
    int IERR = -1;
    PTAB73("TEMPA", {-1, 0, 0}, 1, IERR);
    ASSERT_EQ(IERR, 0);
    const int A = index_of("TEMPA");
    // NWALL -1 marks a temporary table kept in a lent CD array, here slot 1.
    EXPECT_EQ(t.G(A, NWALL), -1);
    EXPECT_EQ(t.G(A, IATAB), 1);
    EXPECT_EQ(toolkit_file_slots().description[1], padded("POINTER TABLE TEMPA", 50));
    // Entries 1, 2 and 5 written into the lent array.
    std::vector<std::int32_t> entries{111, 222, 0, 0, 555};
    // Entry e sits at IPTAB + e, so entries are written from IPTAB + 1.
    int ip = t.G(A, IPTAB) + 1;
    ASSERT_EQ(NCDW01(1, ip, 5, entries), 0);
    // NWTAB = 5 tells the completion how many entries to copy to the file.
    t.G(A, NWTAB) = 5;

    // Trace level 2 makes the completion print its notice.
    t.trace = 2;
    // TEMPB needs slot 1, so TEMPA is first completed to a file table and gives its slot up.
    PTAB73("TEMPB", {-1, 0, 0}, 1, IERR);
    ASSERT_EQ(IERR, 0) << printed();
    const int B = index_of("TEMPB");
    EXPECT_EQ(t.G(B, IATAB), 1);
    EXPECT_EQ(t.G(B, NWALL), -1);
    // TEMPA was completed into a file table of five entries.
    EXPECT_EQ(t.G(A, IATAB), 0);
    EXPECT_EQ(t.G(A, NWALL), 5);
    // The file copy keeps the leading word at index 0, so entries 1 to 5 read 111, 222, 0, 0, 555.
    EXPECT_EQ(file_words(1, t.G(A, IPTAB), 6), (std::vector<std::int32_t>{0, 111, 222, 0, 0, 555}));
    EXPECT_EQ(get(t.G(A, IPHED) + 6), 5);  // NWTAB in the header
    EXPECT_NE(printed().find("     Pointer table completed. IDGR: TEMPA          5"), std::string::npos) << printed();
}

TEST_F(Tables, CompletionOfTwoReferenceListsByType) {
    auto& t = result_file_table();
    t.trace = 1;
    struct Case {
        const char* name;
        int code;
    };
    // Code 2 gives plain records; code 52 gives linked records read as type 5.
    for (const Case& c : {Case{"PLAINTWO", 2}, Case{"CHAINTWO", 52}}) {
        const bool chained = c.code == 52;
        int IERR = -1;
        PTAB73(c.name, {0, 0, 0}, c.code, IERR);
        ASSERT_EQ(IERR, 0);
        const int IND = index_of(c.name);
        // Zero extents make a temporary list table; its size is fixed only at completion.
        ASSERT_EQ(t.G(IND, NWALL), -1);
        // Records (2, 3), (1, 1), (2, 3); type 5 keeps the second reference in word 6.
        auto rec = [&](float i1, float i2) {
            return chained ? record({i1, 0.0F, 0.0F, 0.0F, i2, 7.0F}, true) : record({i1, i2, 7.0F}, false);
        };
        // p1 and p3 carry the same references (2, 3), so completing the list meets a duplicate.
        const int p1 = rec(2, 3), p2 = rec(1, 1), p3 = rec(2, 3);
        std::vector<std::int32_t> list{p1, p2, p3};
        int ip = t.G(IND, IPTAB) + 1;
        ASSERT_EQ(NCDW01(t.G(IND, IATAB), ip, 3, list), 0);
        // The list holds three record positions; NWTAB and NWTB2 give the highest references 2 and
        // 3.
        t.G(IND, IDSEQ) = 3;
        t.G(IND, NWTAB) = 2;
        t.G(IND, NWTB2) = 3;
        // Completion sizes the table 2 x 3 and puts record (i1, i2) at entry 3 * (i1 - 1) + i2:
        // (1, 1) goes to 1, and (2, 3) goes to 6 with p1, the first listed.
        PTCL73(c.name, IERR);
        EXPECT_EQ(IERR, 0) << c.name;
        EXPECT_EQ(t.G(IND, NWALL), 2);
        EXPECT_EQ(t.G(IND, NWAL2), 3);
        EXPECT_EQ(t.G(IND, IATAB), 0);
        const std::vector<std::int32_t> table = file_words(1, t.G(IND, IPTAB), 7);
        EXPECT_EQ(table, (std::vector<std::int32_t>{0, p2, 0, 0, 0, 0, p1})) << c.name;
        // For linked records the duplicate p3 is chained behind p1, and a zero link ends the
        // chain.
        if (chained) {
            EXPECT_EQ(file_words(1, p1 - 1, 1)[0], p3);
            EXPECT_EQ(file_words(1, p3 - 1, 1)[0], 0);
        }
    }
    const std::string p = printed();
    const auto first = p.find("     Record is already established. IDGR:PLAINTWO       2       2       3");
    EXPECT_NE(first, std::string::npos) << p;
    // Only the plain type reports the duplicate; the chained type takes it into the chain without
    // a message.
    EXPECT_EQ(p.find("     Record is already established. IDGR:CHAINTWO"), std::string::npos) << p;
}

TEST_F(Tables, TheTwoHundredAndFirstGroupIsRefused) {
    auto& t = result_file_table();
    int IERR = 0;
    // Two hundred groups fill the table; each must succeed.
    for (int g = 1; g <= 200; ++g) {
        PTAB73("G" + std::to_string(g), {1, 0, 0}, 1, IERR);
        ASSERT_EQ(IERR, 0) << g;
    }
    PTAB73("G201", {1, 0, 0}, 1, IERR);
    // The 201st is refused with -7334, and NGROUP stays at 200.
    EXPECT_EQ(IERR, -7334);
    EXPECT_EQ(t.NGROUP, 200);
    EXPECT_NE(printed().find(" *** ERROR PTAB73, ERROR FLAG= -7334 NGROUP: 201\n     Too many pointer tables. IDGR: G201"),
              std::string::npos);
}

TEST_F(Tables, ProductsOfExtentsBeyondTheLimitAreRefused) {
    int IERR = 0;
    // 50000 x 50000 is 2,500,000,000 entries, far above the limit, so no group is made.
    PTAB73("HUGETAB", {50000, 50000, 0}, 2, IERR);
    EXPECT_EQ(IERR, -7335);
    EXPECT_EQ(index_of("HUGETAB"), 0);
    EXPECT_EQ(result_file_table().NGROUP, 0);
    // A table is written out when made: one that would need more than
    // 2^25 entries (128 MiB) is refused, with one, two or three references.
    struct Case {
        std::array<int, 3> extents;
        int NTAB;
    };
    // 33554433 is 2^25 + 1; 10 x 60300000 is 603,000,000; 2 x 4096 x 4097 is 33,562,624; each
    // exceeds 33,554,432.
    for (const Case& c : {Case{{33554433, 0, 0}, 1}, Case{{10, 60300000, 0}, 102}, Case{{2, 4096, 4097}, 3}}) {
        PTAB73("BIGTAB", c.extents, c.NTAB, IERR);
        EXPECT_EQ(IERR, -7335) << c.extents[0];
        EXPECT_EQ(index_of("BIGTAB"), 0);
        // A refused request leaves no group behind, so NGROUP stays 0 after each case.
        EXPECT_EQ(result_file_table().NGROUP, 0);
    }
    EXPECT_NE(printed().find("     Maximum reference value exceeded. IDGR: BIGTAB   NTAB: 102 ITAB:    10 60300000\n"
                             "     A pointer table has at most  33554432 entries."),
              std::string::npos)
        << printed();
    // Just inside the limit the table is made.
    PTAB73("BIGTAB", {2, 4096, 4096}, 3, IERR);
    EXPECT_EQ(IERR, 0);
    EXPECT_NE(index_of("BIGTAB"), 0);
}

// A temporary table of three references completed on the file, whose
// highest references (those of a damaged file's records) give it more
// entries than 64 bits count: 2^22 cubed is 2^66, and the largest integer a
// real word carries is 2147483520.  No table is made and the completion is
// refused as a table beyond the limit.
TEST_F(Tables, CompletionOfMoreEntriesThan64BitsCountIsRefused) {
    int k = 0;
    std::vector<std::string> refusals;
    for (const float r : {4194304.0F, 2147483520.0F}) {
        SCOPED_TRACE(r);
        const std::string name = "THREE" + std::to_string(++k);
        int IERR = -1;
        // Zero extents make a temporary three-reference table whose size comes from the stored
        // records.
        PTAB73(name, {0, 0, 0}, 3, IERR);
        ASSERT_EQ(IERR, 0);
        const int IND = index_of(name);
        ASSERT_EQ(result_file_table().G(IND, NWALL), -1);
        // All three references are r, so the completed table would need r cubed entries.
        std::vector<float> rec{5.0F, r, r, r, 7.0F};
        int nwmax = 5;
        // Storing the record into the temporary table succeeds; the refusal comes only at
        // completion.
        PRES73(name, 5, rec, nwmax, IERR);
        ASSERT_EQ(IERR, 0) << printed();
        PTCL73(name, IERR);
        EXPECT_EQ(IERR, -7335);
        // IPHED stays 0: no header is written for the refused table.
        EXPECT_EQ(result_file_table().G(IND, IPHED), 0);
        refusals.push_back("     Maximum reference value exceeded. IDGR: " + padded(name, 8) +
                           "\n *** ERROR RETURN FROM PHED73, ERROR FLAG = -7335\n");
    }
    // Both refusals must appear, the first name's before the second's.
    results_test::expect_in_order(printed(), refusals);
}

TEST_F(Tables, ChunksEndOnBlocksAndLargeAreasStandAlone) {
    int IPT = 0, IERR = -1;
    // A request of 100 words for an owner with extent 3 sets up three chunks (K = 3) of blocks of
    // 1024 words.
    CHNK73("OWNER", {3, 0, 0}, 2, 1, IPT, 100, IERR);
    ASSERT_EQ(IERR, 0);
    auto& s = chunk_state();
    EXPECT_EQ(s.C, 1024);
    EXPECT_EQ(s.K, 3);
    // The area is cut from the end of chunk 3's used part: next[3] has moved just past it.
    EXPECT_EQ(IPT, s.next[3] - 100);
    // Each chunk's end next + left sits one past a multiple of 1024, so every chunk ends on a
    // block boundary.
    for (int j = 1; j <= 3; ++j) EXPECT_EQ((s.next[static_cast<std::size_t>(j)] + s.left[static_cast<std::size_t>(j)]) % 1024, 1) << j;
    const int first = IPT;
    CHNK73("OWNER", {3, 0, 0}, 2, 1, IPT, 100, IERR);
    // A second small request follows the first directly in the same chunk.
    EXPECT_EQ(IPT, first + 100);
    // 2000 words do not fit a 1024-word chunk, so the area is taken on its own.
    CHNK73("OWNER", {3, 0, 0}, 2, 1, IPT, 2000, IERR);
    EXPECT_EQ(IERR, 0);
    for (int j = 1; j <= 3; ++j) {
        // start is the first word of each chunk's last block; the large area must lie wholly
        // before or after it.
        const int start = s.next[static_cast<std::size_t>(j)] + s.left[static_cast<std::size_t>(j)] - 1024;
        EXPECT_TRUE(IPT + 2000 <= start || IPT >= start + 1024) << j;
    }
    // The rests go back at the close.
    CHNK73("", {0, 0, 0}, 0, 0, IPT, 0, IERR);
    EXPECT_EQ(s.owner_file, 0);
    EXPECT_EQ(s.K, 0);
}

TEST_F(Tables, SelectingTheOutputAsInputCompletesItsTemporaryTables) {
    auto& t = result_file_table();
    int IERR = 0;
    PTAB73("TEMPONE", {-1, 0, 0}, 1, IERR);
    const int IND = index_of("TEMPONE");
    std::vector<std::int32_t> e{0, 4321};
    int ip = t.G(IND, IPTAB) + 1;
    // Entry 1 is 0 and entry 2 is 4321.
    NCDW01(t.G(IND, IATAB), ip, 2, e);
    t.G(IND, NWTAB) = 2;
    int in = 1, out = 0, status = -1;
    // Taking file 1, the output, as input completes its temporary tables before reading.
    SELECT_RESULT_FILES(in, "BRAKOR", out, "DEFAULT", 0, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(t.G(IND, NWALL), 2);
    EXPECT_EQ(t.G(IND, IATAB), 0);
    EXPECT_EQ(file_words(1, t.G(IND, IPTAB), 3), (std::vector<std::int32_t>{0, 0, 4321}));
    int st = 0;
    // Closing with 0 removes every group and clears the file number of slot 1.
    CLOS73(0, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(t.NGROUP, 0);
    EXPECT_EQ(t.number[1], 0);
}

TEST_F(Tables, ReleaseOfTheSelectionKeepsHierarchyGroupsUnlessSplit) {
    auto& t = result_file_table();
    int IERR = 0;
    for (const char* n : {"HIERARCH", "HSUPTRAN", "OTHERGRP"}) PTAB73(n, {2, 0, 0}, 1, IERR);
    // Releasing the selection drops OTHERGRP but keeps HIERARCH and HSUPTRAN.
    RSEL73(IERR);
    EXPECT_EQ(IERR, 0);
    EXPECT_NE(index_of("HIERARCH"), 0);
    EXPECT_NE(index_of("HSUPTRAN"), 0);
    EXPECT_EQ(index_of("OTHERGRP"), 0);
    EXPECT_EQ(t.NGROUP, 2);
    int mode = 1;
    // After split mode is set, a release drops the hierarchy groups as well.
    SPLIT_MODE("PUT", "", mode);
    RSEL73(IERR);
    EXPECT_EQ(t.NGROUP, 0);
}

class Slots : public ResultsTest {
protected:
    // Opens the toolkit only, so each test starts with no result file selected.
    void SetUp() override {
        ResultsTest::SetUp();
        ASSERT_EQ(open_toolkit(30), 0);
    }
};

TEST_F(Slots, TenSlotsInUseRefuseEveryNewRequest) {
    auto& t = result_file_table();
    int status = 0;
    // Units 41 to 50 take input slots 1 to 10.
    for (int u = 41; u <= 50; ++u) {
        int in = u, out = 0;
        SELECT_RESULT_FILES(in, "UNFORMATTED", out, "DEFAULT", 0, status);
        // The tenth file takes the last slot; the output side then finds none.
        EXPECT_EQ(status, u < 50 ? 0 : 7399) << u;
    }
    EXPECT_EQ(t.input_slot, 10);
    // With every slot taken, any kind of file is refused and the input slot is unchanged.
    for (const char* kind : {"FORMATTED", "DEFAULT", "CURRENT"}) {
        int in = 51, out = 0;
        SELECT_RESULT_FILES(in, kind, out, "DEFAULT", 0, status);
        EXPECT_EQ(status, 7399) << kind;
        EXPECT_EQ(t.input_slot, 10) << kind;
    }
    // Releasing a file frees its slot for the next one.
    int in = -45, out = 0;
    SELECT_RESULT_FILES(in, "UNFORMATTED", out, "DEFAULT", 0, status);
    EXPECT_EQ(t.input_slot, 0);
    in = 51;
    // Unit 51 reuses slot 5, the one freed.
    SELECT_RESULT_FILES(in, "FORMATTED", out, "DEFAULT", 0, status);
    EXPECT_EQ(status, 7399);  // the output side again
    EXPECT_EQ(t.input_slot, 5);
}

TEST_F(Slots, CurrentWithoutASlotAnswersZero) {
    int in = 5, out = 9, status = -1;
    // CURRENT with no file selected answers unit 0 on both sides.
    SELECT_RESULT_FILES(in, "CURRENT", out, "CURRENT", 0, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(in, 0);
    EXPECT_EQ(out, 0);
    in = 44;
    // Print switch 3 makes the selection print the file and maintenance lines checked below.
    SELECT_RESULT_FILES(in, "FORMATTED", out, "DEFAULT", 3, status);
    in = 0;
    // CURRENT with in = 0 returns the input file now selected, unit 44.
    SELECT_RESULT_FILES(in, "CURRENT", out, "DEFAULT", 0, status);
    EXPECT_EQ(in, 44);
    EXPECT_NE(printed().find("     Input  result file is FORMATTED unit  44"), std::string::npos) << printed();
    EXPECT_NE(printed().find("     Maintenance file is  unit 101 Printswitch   3"), std::string::npos) << printed();
}

TEST_F(Slots, OpenRefusesBadNumbersAndLongNames) {
    // Only MD-file numbers 1 and 2 are shown to be accepted here; 0 and 3 are refused.
    for (int n : {0, 3}) {
        std::string status = "NEW";
        OPEN73(n, "", path("x.zvn"), "", status);
        EXPECT_EQ(status, "ERROR");
    }
    std::string status = "NEW";
    // A 600-character name cannot be opened and is refused.
    OPEN73(1, path(""), std::string(600, 'n'), ".zvn", status);
    EXPECT_EQ(status, "ERROR");
    const std::string p = printed();
    EXPECT_NE(p.find(" Error from OPEN73: Could not open file.\n File name: " + path("x.zvn")), std::string::npos);
    EXPECT_NE(p.find(" Illegal MD-file number=    0\n"), std::string::npos) << p;
    EXPECT_NE(p.find(" Illegal MD-file number=    3\n"), std::string::npos) << p;
    // Refused opens leave the data handling system's error flag at zero.
    EXPECT_EQ(dhs_control().IERR, 0);
}

TEST_F(Slots, OldHeaderOnlyFileIsEmptyButTakenAsResults) {
    std::string status = "NEW";
    // A new file holding only a header opens as EMPTY.
    OPEN73(1, "", path("empty.zvn"), "", status);
    ASSERT_EQ(status, "EMPTY");
    int st = 0;
    CLOS73(0, st);
    ASSERT_EQ(st, 0);
    // Reopened as old, the header-only file is taken as a results file, with a warning.
    EXPECT_EQ(old_input(path("empty.zvn")), "RESULTS");
    EXPECT_NE(printed().find(" Warning from OPEN73: Old file is empty.\n File name: " + path("empty.zvn")),
              std::string::npos)
        << printed();
    // A missing file is an error, with the data handling system's flag cleared.
    EXPECT_EQ(old_input(path("missing.zvn"), 2), "ERROR");
    EXPECT_EQ(dhs_control().IERR, 0);
}

TEST_F(Slots, FirstMdFileSelectionWalksItsHeader) {
    struct Case {
        const char* what;
        bool results;
        bool loop;
        int status;
        const char* line;
    };
    const Case cases[] = {
        {"results file", true, false, 0, "     MD-file:    1 is direct access Results file."},
        {"no results item", false, false, 7341, "     MD-file:    1 is empty."},
        {"chain in a loop", false, true, 7341, "     MD-file:    1 is empty."},
    };
    int n = 0;
    std::string expected;
    for (const Case& c : cases) {
        // Each case starts with an empty group table, so groups of one case do not leak into the
        // next.
        reset_result_file_table();
        ZvnWriter z;
        z.group("ONEREF", 1, {5, 0, 0}, {3, 0, 0});
        z.set_results_item(c.results);
        if (c.loop) z.loop_chain();
        std::string name = path("walk" + std::to_string(++n) + ".zvn");
        z.write(name);
        std::string status = "OLD";
        MACL02(1);  // opened as a scratch file when the toolkit started
        // Clears any positive flag the close left, so the next ASSERT sees only the open's result.
        if (dhs_control().IERR > 0) dhs_control().IERR = 0;
        // The written file is opened as old on MD-file 1.
        MAOP02(1, 1, 21, name, status);
        ASSERT_EQ(dhs_control().IERR, 0) << c.what;
        int in = 1, out = 0, st = -1;
        // The walk of the header reports 7341 both when no results item exists and when the chain
        // loops; the loop still ends the walk.
        SELECT_RESULT_FILES(in, "BRAKOR", out, "DEFAULT", 1, st);
        EXPECT_EQ(st, c.status) << c.what;
        expected += std::string(c.line) + "\n     Input  result file is BRAKOR MD-file   1\n";
        // layer_cd is 7 after each selection, whatever the header holds.
        EXPECT_EQ(result_file_table().layer_cd, 7);
        MACL02(1);
    }
    std::string ours;
    for (const auto& line : e2e::split_lines(printed()))
        if (line.rfind("     MD-file:", 0) == 0 || line.rfind("     Input ", 0) == 0) ours += line + "\n";
    EXPECT_EQ(ours, expected);
}

TEST_F(Slots, CloseWithoutMdFilesOnlyClosesFormattedFiles) {
    auto& t = result_file_table();
    fio::OpenOptions o;
    o.status = fio::OpenStatus::Unknown;
    ASSERT_EQ(fio::open(44, path("seq.zvf"), o), 0);
    int in = 44, out = 0, status = 0;
    SELECT_RESULT_FILES(in, "FORMATTED", out, "DEFAULT", 0, status);
    // A group on the formatted unit 44 is set up by hand.
    t.NGROUP = 1;
    t.group_name(1) = "KEPTGRP ";
    t.G(1, IFTAB) = 44;
    int st = -1;
    // Closing with no MD-file keeps the group and the input slot, clears the slot's file number
    // and disconnects unit 44.
    CLOS73(0, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(t.NGROUP, 1);
    EXPECT_EQ(t.number[1], 0);
    EXPECT_EQ(t.input_slot, 1);
    EXPECT_FALSE(fio::inquire_unit(44).connected);
}

TEST(ResultsList, ListsTheGroupsOfAFileInEitherByteOrder) {
    e2e::ScratchDir dir;
    ZvnWriter z;
    z.superelement(1);
    z.group("ONEREF", 1, {5, 0, 0}, {3, 0, 0});
    z.group("W1MOTION", 2, {4, 6, 0}, {2, 5, 0}, true);
    z.group("THREEREF", 3, {2, 3, 4}, {2, 3, 4});
    const std::string little = (dir / "little.zvn").string(), big = (dir / "big.zvn").string();
    z.write(little);
    // The second write uses the other byte order; both files must give the same listing.
    z.write(big, true);
    // Header positions come from the writer, since they are not fixed by the groups alone.
    const int p1 = z.group_info(0).iphed, p2 = z.group_info(1).iphed, p3 = z.group_info(2).iphed;
    const std::string expected =
        "open RESULTS\n"
        "superelement 1 status 0\n"
        "group ONEREF IND 1 NRTAB 1 NWTAB 3 NWTB2 0 NWTB3 0 NWALL 5 NWAL2 0 NWAL3 0 IPHED " +
        std::to_string(p1) +
        "\n"
        "group W1MOTION IND 19 NRTAB 2 NWTAB 2 NWTB2 5 NWTB3 0 NWALL 4 NWAL2 6 NWAL3 0 IPHED " +
        std::to_string(p2) +
        "\n"
        "group THREEREF IND 37 NRTAB 3 NWTAB 2 NWTB2 3 NWTB3 4 NWALL 2 NWAL2 3 NWAL3 4 IPHED " +
        std::to_string(p3) + "\n";
    for (const std::string& file : {little, big}) {
        const std::string out = e2e::command_output(std::string(HYDRO_DUMP_EXE) + " results-list " + file);
        // Only the start of the output is compared, so lines after the three groups are ignored.
        EXPECT_EQ(out.substr(0, expected.size()), expected) << file << "\n"
                                                            << out;
    }
}

}  // namespace

}  // namespace tables_files_tests
