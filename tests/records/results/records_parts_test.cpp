// ctest-labels: results_records
// Text records unpacked by GTXT73 from hand-built files, long records read
// and written in parts (GREM73_R, PREM73), records of double-word groups,
// and the copy reader GREC73_R on direct-access input.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "records/dhs/cd_arrays.hpp"
#include "results_fixture.hpp"

namespace records_parts_tests {

using namespace brakor;
using results_test::index_of;
using results_test::ResultsTest;
using zvn_test::Word;
using zvn_test::ZvnWriter;

namespace {

using Refs = std::array<int, 3>;

std::vector<Word> reals(std::initializer_list<float> v) {
    std::vector<Word> out;
    // Each value becomes one real word flagged false; the character words built below are flagged
    // true.
    for (float f : v) out.push_back({zvn_test::real_word(f), false});
    return out;
}
void add(std::vector<Word>& to, const std::vector<Word>& more) { to.insert(to.end(), more.begin(), more.end()); }
// n copies of c, used for padding and for the '?' fill that marks output left untouched.
std::string line_of(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

class Texts : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        ASSERT_EQ(open_toolkit(30), 0);
    }
    // Writes the file in the chosen byte order, opens it as input and restores superelement 1,
    // failing the test on any error.
    void open(ZvnWriter& z, bool other_order = false) {
        const std::string file = path(other_order ? "big.zvn" : "little.zvn");
        z.write(file, other_order);
        ASSERT_EQ(old_input(file), "RESULTS");
        int ISUP = 1, IERR = 0;
        CSEL73(ISUP, IERR);
        ASSERT_EQ(IERR, 0) << printed();
    }
    struct Got {
        int IERR = 0, NTNAME = 0, NLINE = 0;
        std::string TNAME;
        std::vector<std::string> LINES;
    };
    // TNAME gets 16 '?' and four elements get length '?' each, so whatever GTXT73 does not write
    // stays visible; the string length is the element length GTXT73 fills.
    Got read(const std::string& name, Refs refs, int niref, int maxlin, int length = 80) {
        Got g;
        g.TNAME = std::string(16, '?');
        g.LINES.assign(4, std::string(static_cast<std::size_t>(length), '?'));
        GTXT73(name, refs, niref, g.TNAME, g.NTNAME, maxlin, g.LINES, g.NLINE, g.IERR);
        return g;
    }
};

// A one-reference "TEXT" record of three 80-character lines: word 3 = 0,
// word 4 = 380.
ZvnWriter three_line_text(std::string& l1, std::string& l2, std::string& l3) {
    ZvnWriter z;
    z.superelement(1);
    // Group TEXT, code 41, extent 2 and highest reference 1, with one record at reference 1.
    const int g = z.group("TEXT", 41, {2, 0, 0}, {1, 0, 0});
    l1 = "IDENTIFICATION " + line_of('A', 65);
    l2 = line_of('b', 80);
    // Ten characters, 69 blanks and a closing '!' make 80, so any trimming of trailing text would
    // show.
    l3 = "THIRD LINE" + line_of(' ', 69) + "!";
    std::vector<Word> body = reals({1.0F, 0.0F, 380.0F});
    // Each line follows the three real words as its own text item.
    for (const std::string* l : {&l1, &l2, &l3}) add(body, ZvnWriter::text_item(*l));
    z.record(g, {1, 0, 0}, body);
    return z;
}

TEST_F(Texts, LinesOfAOneReferenceTextRecordInBothByteOrders) {
    std::string l1, l2, l3;
    ZvnWriter z = three_line_text(l1, l2, l3);
    for (bool other : {false, true}) {
        SCOPED_TRACE(other ? "other order" : "this order");
        open(z, other);
        // One reference and room for three lines; NTNAME stays 0 because this record carries no
        // name item.
        Got g = read("TEXT", {1, 0, 0}, 1, 3);
        EXPECT_EQ(g.IERR, 0) << printed();
        EXPECT_EQ(g.NTNAME, 0);
        ASSERT_EQ(g.NLINE, 3);
        EXPECT_EQ(g.LINES[0], l1);
        EXPECT_EQ(g.LINES[1], l2);
        EXPECT_EQ(g.LINES[2], l3);
        EXPECT_EQ(g.LINES[3], line_of('?', 80));  // beyond NLINE: untouched
    }
}

TEST_F(Texts, TooManyOrTooLongLinesAreCutQuietly) {
    std::string l1, l2, l3;
    ZvnWriter z = three_line_text(l1, l2, l3);
    open(z);
    // trace = 3 makes the cut below print a report, though IERR stays 0.
    result_file_table().trace = 3;
    // MAXLIN 2 against three lines: NLINE is 2 and only the first two lines come back.
    Got g = read("TEXT", {1, 0, 0}, 1, 2);
    EXPECT_EQ(g.IERR, 0);
    ASSERT_EQ(g.NLINE, 2);
    EXPECT_EQ(g.LINES[1], l2);
    EXPECT_NE(printed().find("     Data group longer than buffer.\n"), std::string::npos) << printed();
    // Elements of 20 characters take the first 20 of each line.
    g = read("TEXT", {1, 0, 0}, 1, 3, 20);
    EXPECT_EQ(g.IERR, 0);
    EXPECT_EQ(g.NLINE, 3);
    EXPECT_EQ(g.LINES[0], l1.substr(0, 20));
}

TEST_F(Texts, DateRecordNamedRecordAndRefusals) {
    ZvnWriter z;
    z.superelement(1);
    const int date = z.group("DATE", 40, {1, 0, 0}, {1, 0, 0});
    std::vector<Word> body = reals({0.0F, 0.0F, 1.0F, 24.0F});
    add(body, ZvnWriter::text_item("DATE 2026-12-14 05:00:00"));
    z.record(date, {1, 0, 0}, body);
    // A description with a name and two lines of 12 characters.
    const int td = z.group("TDNODE", 41, {3, 0, 0}, {3, 0, 0});
    body = reals({2.0F, 105.0F, 212.0F});
    add(body, ZvnWriter::text_item("NODES"));
    add(body, ZvnWriter::text_item("FIRST LINE.."));
    add(body, ZvnWriter::text_item("SECOND LINE."));
    z.record(td, {2, 0, 0}, body);
    // The last item claims 21 words but the record ends after 3.
    body = reals({3.0F, 0.0F, 180.0F});
    body.push_back({80 * 256 + 21, false});
    body.push_back({zvn_test::chars4("ABCD"), true});
    body.push_back({zvn_test::chars4("EFGH"), true});
    z.record(td, {3, 0, 0}, body);
    const int w1 = z.group("W1MOTION", 2, {1, 1, 0}, {1, 1, 0});
    z.real_record(w1, {1, 1, 0}, {1.0F, 1.0F, 2.0F});
    open(z);

    // DATE, code 40, is read with NIREF 0; its 24 characters are padded with six blanks to the
    // 30-character element, and NLINE is 1 though MAXLIN is 2.
    Got g = read("DATE", {1, 0, 0}, 0, 2, 30);
    EXPECT_EQ(g.IERR, 0) << printed();
    ASSERT_EQ(g.NLINE, 1);
    EXPECT_EQ(g.LINES[0], "DATE 2026-12-14 05:00:00      ");

    g = read("TDNODE", {2, 0, 0}, 1, 4, 12);
    EXPECT_EQ(g.IERR, 0) << printed();
    // The name item sets NTNAME to 1 and fills TNAME padded to 16 characters.
    EXPECT_EQ(g.NTNAME, 1);
    EXPECT_EQ(g.TNAME, "NODES           ");
    ASSERT_EQ(g.NLINE, 2);
    EXPECT_EQ(g.LINES[0], "FIRST LINE..");
    EXPECT_EQ(g.LINES[1], "SECOND LINE.");

    // Missing records and tables: the status, no texts.
    for (auto [name, ref, status] : {std::tuple{"TDNODE", 1, 7306}, {"TDNODE", 9, 7305}, {"TDELEM", 1, 7309}}) {
        // TDNODE reference 1 was never written (7306), 9 lies past the highest reference 3 (7305),
        // and TDELEM is no group (7309); none of them touch NLINE or NTNAME.
        g = read(name, {ref, 0, 0}, 1, 2);
        EXPECT_EQ(g.IERR, status) << name << ref;
        EXPECT_EQ(g.NLINE, 0);
        EXPECT_EQ(g.NTNAME, 0);
    }

    // The record at reference 3 claims more words than it holds, so unpacking stops with -7335.
    g = read("TDNODE", {3, 0, 0}, 1, 2);
    EXPECT_EQ(g.IERR, -7335);
    // W1MOTION has code 2, not a text code, and is refused as an impossible type with -7301.
    g = read("W1MOTION", {1, 1, 0}, 2, 2);
    EXPECT_EQ(g.IERR, -7301);
    const std::string p = printed();
    EXPECT_NE(p.find("     Error decoding Text record, IDGR:TDNODE  \n     IPB          26 NWR           7"),
              std::string::npos)
        << p;
    EXPECT_NE(p.find("     ILINE           1"), std::string::npos);
    EXPECT_NE(p.find(" *** ERROR RETURN FROM GTXT73, ERROR FLAG = -7335"), std::string::npos);
    EXPECT_NE(p.find("     Impossible data group type.\n *** ERROR RETURN FROM GTXT73, ERROR FLAG = -7301"),
              std::string::npos)
        << p;
}

// A text item's head word, damaged, that gives it fewer than one word (a
// count at the edges of a word: the remainder of its division by 256 is 0
// or negative) would lead the unpacking back into the record or keep it
// where it is: refused as an item that cannot be decoded.
TEST_F(Texts, ItemOfFewerThanOneWordIsRefused) {
    // The remainders by 256 are 0 for INT32_MIN, 0 and 80 * 256, and -255, -1, -129 for the rest,
    // each below one word; 80 * 256 claims 80 characters but zero words.
    const std::int32_t heads[] = {INT32_MIN, INT32_MIN + 1, -1, -129, 0, 80 * 256};
    std::vector<std::string> refusals;
    for (const std::int32_t head : heads) {
        SCOPED_TRACE(head);
        ZvnWriter z;
        z.superelement(1);
        const int td = z.group("TDNODE", 41, {1, 0, 0}, {1, 0, 0});
        // Two lines: the first item damaged, the second whole.
        std::vector<Word> body = reals({1.0F, 0.0F, 212.0F});
        body.push_back({head, false});
        add(body, ZvnWriter::text_item("SECOND LINE."));
        z.record(td, {1, 0, 0}, body);
        open(z);
        Got g = read("TDNODE", {1, 0, 0}, 1, 2, 12);
        EXPECT_EQ(g.IERR, -7335);
        // NLINE still reports the record's two lines, though decoding stopped at the first.
        EXPECT_EQ(g.NLINE, 2);
        EXPECT_EQ(g.LINES[1], line_of('?', 12));  // not reached
        int st = 0;
        CLOS73(0, st);
        // Each head must yield the same report: IPB 5, NWR 9, the '?' name left as filled and a
        // blank first line; expect_in_order checks one copy per pass.
        refusals.push_back("     Error decoding Text record, IDGR:TDNODE  \n     IPB           5 NWR           9 TNAME" +
                           line_of('?', 16) + "\n     ILINE           1" + line_of(' ', 12) +
                           "\n *** ERROR RETURN FROM GTXT73, ERROR FLAG = -7335\n");
    }
    results_test::expect_in_order(printed(), refusals);
}

TEST_F(Texts, NoLinesBlankTheFirstElement) {
    ZvnWriter z;
    z.superelement(1);
    const int td = z.group("TDLOAD", 41, {1, 0, 0}, {1, 0, 0});
    // Only the three real words: a record with no lines.
    z.record(td, {1, 0, 0}, reals({1.0F, 0.0F, 0.0F}));
    open(z);
    Got g = read("TDLOAD", {1, 0, 0}, 1, 2);
    EXPECT_EQ(g.IERR, 0);
    EXPECT_EQ(g.NLINE, 0);
    // Even with no lines the first element is blanked, while the second keeps its '?' fill.
    EXPECT_EQ(g.LINES[0], line_of(' ', 80));
    EXPECT_EQ(g.LINES[1], line_of('?', 80));
}

// Records written and read in parts on a new direct-access file.
class Parts : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        ASSERT_EQ(open_toolkit(30), 0);
        new_output();
    }
    // Builds an L-word record: word 1 holds L, word 2 the reference, and element k holds base + k
    // + 1, so record(12, 1.0F, 100.0F) is 12, 1, 103, 104, ..., 112 with every word distinct.
    static std::vector<float> record(int L, float ref, float base) {
        std::vector<float> r(static_cast<std::size_t>(L));
        r[0] = static_cast<float>(L);
        r[1] = ref;
        for (int k = 2; k < L; ++k) r[static_cast<std::size_t>(k)] = base + static_cast<float>(k + 1);
        return r;
    }
    void as_input() {
        // Unit 1 in BRAKOR format becomes both input and output, so the file just written can be
        // read back.
        int in = 1, out = 1, status = 0;
        SELECT_RESULT_FILES(in, "BRAKOR", out, "BRAKOR", 0, status);
        ASSERT_EQ(status, 0) << printed();
    }
};

TEST_F(Parts, LongRecordReadInPiecesFromAPosition) {
    const std::vector<float> rec = record(3000, 1.0F, 0.0F);
    int nwmax = 3000, IERR = 0;
    PRES73("LONGONE", 3000, rec, nwmax, IERR);
    ASSERT_EQ(IERR, 0);
    as_input();
    struct Case {
        int ipos, nw, status;
    };
    // With a 1024-word buffer: from 1029 a full buffer comes back with 7304 since words remain;
    // from 2053 the last 3000 - 2053 + 1 = 948 fit with status 0; 3001 lies past the end (7332);
    // from 1, 7304 again.
    for (const Case c : {Case{1029, 1024, 7304}, Case{2053, 948, 0}, Case{3001, 3000, 7332}, Case{1, 1024, 7304}}) {
        std::vector<float> part(1024, -1.0F);
        int NW = 0, max = 1024;
        GREM73_R("LONGONE", NW, {1, 0, 0}, 1, c.ipos, part, max, IERR);
        EXPECT_EQ(IERR, c.status) << c.ipos;
        EXPECT_EQ(NW, c.nw) << c.ipos;
        if (c.status == 7332) continue;
        // Word ipos of the record is element ipos - 1 of rec.
        EXPECT_TRUE(std::equal(part.begin(), part.begin() + NW, rec.begin() + c.ipos - 1)) << c.ipos;
    }
    std::vector<float> part(10);
    int NW = 0, max = 10;
    // Reference 2 is above the highest reference 1 (7305); NOSUCH is no group (7309).
    GREM73_R("LONGONE", NW, {2, 0, 0}, 1, 1, part, max, IERR);
    EXPECT_EQ(IERR, 7305);
    GREM73_R("NOSUCH", NW, {1, 0, 0}, 1, 1, part, max, IERR);
    EXPECT_EQ(IERR, 7309);
}

TEST_F(Parts, RecordCutByTheArrayIsFinishedByPrem73) {
    // Word 1 = 12 with NW = NWMAX = 8: twelve words kept, eight written.
    std::vector<float> rec = record(12, 1.0F, 100.0F);
    int nwmax = 8, IERR = 0;
    // PRES73 keeps 12 as the record length from word 1, though it writes only eight words.
    PRES73("PARTREC", 8, rec, nwmax, IERR);
    EXPECT_EQ(IERR, 0);
    std::vector<float> tail(rec.begin() + 8, rec.end());
    nwmax = 4;
    // PREM73 writes the remaining words 9 to 12: position 9, NWMAX 4.
    PREM73("PARTREC", 12, {1, 0, 0}, 1, 9, tail, nwmax, IERR);
    EXPECT_EQ(IERR, 0) << printed();
    // A record that does not exist: 7306, nothing written.
    PREM73("PARTREC", 12, {2, 0, 0}, 1, 9, tail, nwmax, IERR);
    EXPECT_EQ(IERR, 7305);  // beyond the temporary table's highest reference
    rec = record(5, 3.0F, 0.0F);
    nwmax = 5;
    // A record at reference 3 raises the highest reference, so reference 2 is in range but
    // unwritten and gets 7306.
    PRES73("PARTREC", 5, rec, nwmax, IERR);
    PREM73("PARTREC", 5, {2, 0, 0}, 1, 1, tail, nwmax, IERR);
    EXPECT_EQ(IERR, 7306);
    as_input();
    std::vector<float> back(20);
    int NW = 0;
    // Read as one 12-word record: eight words from PRES73 and four from PREM73.
    GRES73("PARTREC", NW, {1, 0, 0}, 1, back, 20, IERR);
    EXPECT_EQ(IERR, 0);
    ASSERT_EQ(NW, 12);
    EXPECT_EQ(std::vector<float>(back.begin(), back.begin() + 12), record(12, 1.0F, 100.0F));
}

TEST_F(Parts, GrowingRecordMovesWithItsWords) {
    int IERR = 0;
    PTAB73("GROWING", {4, 0, 0}, 1, IERR);
    ASSERT_EQ(IERR, 0);
    const std::vector<float> rec = record(1000, 2.0F, 0.5F);
    int nwmax = 1000;
    PRES73("GROWING", 1000, rec, nwmax, IERR);
    ASSERT_EQ(IERR, 0);
    const int IND = index_of("GROWING");
    // The table entry for reference 2 lies at IPTAB + 2, reference 1 being at IPTAB + 1, as used
    // for DBLCHAIN below.
    const int before = results_test::file_words(1, result_file_table().G(IND, IPTAB) + 2, 1)[0];
    std::vector<float> more(500);
    for (int k = 0; k < 500; ++k) more[static_cast<std::size_t>(k)] = -static_cast<float>(k);
    nwmax = 500;
    // Total length 1500 with 500 words from position 1001: the record grows past its 1000 words,
    // so it must move and its table entry change.
    PREM73("GROWING", 1500, {2, 0, 0}, 1, 1001, more, nwmax, IERR);
    EXPECT_EQ(IERR, 0) << printed();
    const int after = results_test::file_words(1, result_file_table().G(IND, IPTAB) + 2, 1)[0];
    EXPECT_NE(after, before);
    // A part that stops short of the end of the record: 7304.
    std::vector<float> head(rec.begin(), rec.begin() + 10);
    // Ten words from position 1 against a total of 1500 leave the rest unwritten, reported as
    // 7304.
    head[0] = 1500.0F;
    nwmax = 10;
    PREM73("GROWING", 1500, {2, 0, 0}, 1, 1, head, nwmax, IERR);
    EXPECT_EQ(IERR, 7304);
    // Chained records cannot grow.
    nwmax = 3;
    // BLDEP gets no PTAB73 call; the refusal below prints it as type 5, NWR 3, NWG 6, which PREM73
    // will not extend.
    PRES73("BLDEP", 3, std::vector<float>{3.0F, 1.0F, 7.0F}, nwmax, IERR);
    ASSERT_EQ(IERR, 0);
    PREM73("BLDEP", 6, {1, 0, 0}, 1, 4, more, nwmax, IERR);
    EXPECT_EQ(IERR, -7353);
    EXPECT_NE(printed().find("     Data group type 5. IDGR: BLDEP    NWR:       3 NWG:       6 cannot be extended by "
                             "PREM73\n *** ERROR RETURN FROM PREM73, ERROR FLAG = -7353"),
              std::string::npos)
        << printed();
    as_input();
    std::vector<float> back(1500);
    int NW = 0;
    GRES73("GROWING", NW, {2, 0, 0}, 1, back, 1500, IERR);
    EXPECT_EQ(IERR, 0);
    ASSERT_EQ(NW, 1500);
    // Word 1 holds the grown length, words 2 to 1000 the first record and words 1001 to 1500 the
    // appended values.
    EXPECT_EQ(back[0], 1500.0F);
    EXPECT_TRUE(std::equal(rec.begin() + 1, rec.end(), back.begin() + 1));
    EXPECT_TRUE(std::equal(more.begin(), more.end(), back.begin() + 1000));
}

// Double-word groups pass through the routine's buffer in pieces: a record
// longer than the buffer and an array of any size.
TEST_F(Parts, DoubleWordRecordsOfAnyLength) {
    int IERR = 0;
    // Code 201, extent 3: a 2500-word record at reference 1 and a 7-word one at reference 2.
    PTAB73("DOUBLES", {3, 0, 0}, 201, IERR);
    ASSERT_EQ(IERR, 0);
    const std::vector<float> big = record(2500, 1.0F, 0.25F), small = record(7, 2.0F, 9.0F);
    int nwmax = 2500;
    PRES73("DOUBLES", 2500, big, nwmax, IERR);
    EXPECT_EQ(IERR, 0) << printed();
    nwmax = 7;
    PRES73("DOUBLES", 7, small, nwmax, IERR);
    EXPECT_EQ(IERR, 0);
    as_input();
    // The -1 fill shows any word written past the record.
    std::vector<float> back(2600, -1.0F);
    int NW = 0;
    GRES73("DOUBLES", NW, {1, 0, 0}, 1, back, 2600, IERR);
    EXPECT_EQ(IERR, 0) << printed();
    ASSERT_EQ(NW, 2500);
    EXPECT_TRUE(std::equal(big.begin(), big.end(), back.begin()));
    EXPECT_EQ(back[2500], -1.0F);  // nothing beyond the record
    // Room for only 1200 words: those 1200 come back with 7304.
    GRES73("DOUBLES", NW, {1, 0, 0}, 1, back, 1200, IERR);
    EXPECT_EQ(IERR, 7304);
    EXPECT_EQ(NW, 1200);
    int max = 1024;
    // From 2001 the last 500 words fit in 1024, status 0.
    GREM73_R("DOUBLES", NW, {1, 0, 0}, 1, 2001, back, max, IERR);
    EXPECT_EQ(IERR, 0);
    EXPECT_EQ(NW, 500);
    EXPECT_TRUE(std::equal(big.begin() + 2000, big.end(), back.begin()));
    // After rewinding in order 1, GREC73 returns reference 1 whole, then reference 2.
    REWIND_DATA_GROUP("DOUBLES", 1, IERR);
    std::string name = "DOUBLES";
    max = 2600;
    GREC73(name, NW, back, max, IERR);
    EXPECT_EQ(NW, 2500);
    GREC73(name, NW, back, max, IERR);
    EXPECT_EQ(NW, 7);
    EXPECT_EQ(std::vector<float>(back.begin(), back.begin() + 7), small);
    // Chained double-word records are answered as established, not written.
    PTAB73("DBLCHAIN", {-1, 0, 0}, 251, IERR);
    ASSERT_EQ(IERR, 0);
    nwmax = 3;
    PRES73("DBLCHAIN", 3, std::vector<float>{3.0F, 1.0F, 5.0F}, nwmax, IERR);
    EXPECT_EQ(IERR, 7307);
    // Extent -1 and code 251 give 7307, NWTAB becomes 1, and the entry for reference 1, read at
    // IPTAB + 1 through NCDR01, stays 0.
    EXPECT_EQ(result_file_table().G(index_of("DBLCHAIN"), NWTAB), 1);
    std::vector<std::int32_t> entry(1, -1);
    int IND = index_of("DBLCHAIN"), ip = result_file_table().G(IND, IPTAB) + 1;
    NCDR01(result_file_table().G(IND, IATAB), ip, 1, entry);
    EXPECT_EQ(entry[0], 0);
}

// GREC73_R reads a direct-access input group by group exactly as GREC73.
TEST_F(Parts, CopyReaderFollowsTheReadingOrder) {
    int IERR = 0;
    PTAB73("TWOREFS", {2, 3, 0}, 2, IERR);
    ASSERT_EQ(IERR, 0);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) {
            int nwmax = 4;
            // Six records, reference (i, j) holding 10 * i + j in word 4.
            PRES73("TWOREFS", 4, std::vector<float>{4.0F, float(i), float(j), float(10 * i + j)}, nwmax, IERR);
            ASSERT_EQ(IERR, 0);
        }
    as_input();
    for (int order : {1, 2}) {
        REWIND_DATA_GROUP("TWOREFS", order, IERR);
        std::vector<float> seen;
        // Eight tries for six records: the loop leaves on 7303 at the end of the group.
        for (int k = 0; k < 8; ++k) {
            std::string name = "TWOREFS";
            std::vector<float> rec(4);
            int NW = 0, max = 4;
            GREC73_R(name, NW, rec, max, IERR);
            if (IERR == 7303) break;
            ASSERT_EQ(IERR, 0);
            seen.push_back(rec[3]);
        }
        const std::vector<float> want =
            order == 1 ? std::vector<float>{11, 12, 13, 21, 22, 23} : std::vector<float>{11, 21, 12, 22, 13, 23};
        EXPECT_EQ(seen, want);
    }
    // Reading order 3 does not exist for two references, so GREC73_R refuses with -7357.
    result_file_table().G(index_of("TWOREFS"), IOSEQ) = 3;
    std::string name = "TWOREFS";
    std::vector<float> rec(4);
    int NW = 0, max = 4;
    GREC73_R(name, NW, rec, max, IERR);
    EXPECT_EQ(IERR, -7357);
}

}  // namespace

}  // namespace records_parts_tests
