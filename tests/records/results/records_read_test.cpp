// ctest-labels: results_records
// Records read from hand-built direct-access results files: counts, records
// by reference, reading orders, chains, cut and destroyed records.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "results_fixture.hpp"
#include "support/oracle.hpp"

namespace records_read_tests {

using namespace brakor;
using results_test::expect_in_order;
using results_test::ResultsTest;
using zvn_test::ZvnWriter;

namespace {

using Refs = std::array<int, 3>;

class Reading : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        ASSERT_EQ(open_toolkit(30), 0);
    }
    // Writes the file in the chosen byte order, opens it and restores superelement 1.
    void open(ZvnWriter& z, bool other_order = false) {
        const std::string file = path(other_order ? "big.zvn" : "little.zvn");
        z.write(file, other_order);
        ASSERT_EQ(old_input(file), "RESULTS");
        int ISUP = 1, IERR = 0;
        CSEL73(ISUP, IERR);
        ASSERT_EQ(IERR, 0) << printed();
    }
    // The references of the records GREC73 returns until the end of the group.
    std::vector<Refs> walk(const std::string& name, int nref, int order) {
        int IERR = 0;
        REWIND_DATA_GROUP(name, order, IERR);
        EXPECT_EQ(IERR, 0);
        std::vector<Refs> seen;
        for (int n = 0; n < 100; ++n) {
            std::string g = name;
            std::vector<float> rec(50);
            int NW = 0;
            int nwmax = 50;
            GREC73(g, NW, rec, nwmax, IERR);
            if (IERR == 7303) break;
            EXPECT_EQ(IERR, 0);
            Refs r{0, 0, 0};
            for (int k = 0; k < nref; ++k) r[static_cast<std::size_t>(k)] = static_cast<int>(rec[static_cast<std::size_t>(k + 1)]);
            seen.push_back(r);
        }
        return seen;
    }
};

TEST_F(Reading, OneReferenceGroupWithAnEmptyEntry) {
    ZvnWriter z;
    z.superelement(1);
    const int g = z.group("ONEREF", 1, {3, 0, 0}, {3, 0, 0});
    z.real_record(g, {1, 0, 0}, {1.0F, 5.5F});
    z.real_record(g, {3, 0, 0}, {3.0F, 9.5F});
    for (bool other : {false, true}) {
        open(z, other);
        int NREC = -1, NREF = -1, IERR = -1;
        Refs IREF{};
        GNRC73("ONEREF", NREC, IREF, NREF, IERR);
        EXPECT_EQ(IERR, 0);
        EXPECT_EQ(NREC, 2);
        EXPECT_EQ(IREF[0], 3);
        EXPECT_EQ(NREF, 1);
        EXPECT_EQ(walk("ONEREF", 1, 0), (std::vector<Refs>{{1, 0, 0}, {3, 0, 0}}));
        // After the end the next call starts again.
        std::string name = "ONEREF";
        std::vector<float> rec(10);
        int ten = 10;
        int NW = 0;
        GREC73(name, NW, rec, ten, IERR);
        GREC73(name, NW, rec, ten, IERR);
        GREC73(name, NW, rec, ten, IERR);
        EXPECT_EQ(IERR, 7303);
        GREC73(name, NW, rec, ten, IERR);
        EXPECT_EQ(IERR, 0);
        EXPECT_EQ(NW, 3);
        EXPECT_EQ(rec[2], 5.5F);
        struct Case {
            int ref, IERR, NW;
        };
        for (const Case& c : {Case{1, 0, 3}, Case{2, 7306, 0}, Case{4, 7305, 0}, Case{0, 7305, 0}}) {
            GRES73("ONEREF", NW, {c.ref, 0, 0}, 1, rec, 10, IERR);
            EXPECT_EQ(IERR, c.IERR) << c.ref;
            EXPECT_EQ(NW, c.NW) << c.ref;
        }
        int st = 0;
        CLOS73(0, st);
    }
}

// A table far longer than its records: the references there are, in
// order, across the blocks the table is read in; a group of two references
// and an unknown group are said.
TEST_F(Reading, ReferencesOfTheRecordsThereAre) {
    ZvnWriter z;
    z.superelement(1);
    const int g = z.group("LONGTAB", 1, {1000, 0, 0}, {1000, 0, 0});
    const std::vector<int> written = {2, 299, 300, 301, 601, 1000};
    for (int r : written) z.real_record(g, {r, 0, 0}, {static_cast<float>(r), 1.5F});
    const int g2 = z.group("TWOREFS", 2, {2, 2, 0}, {2, 2, 0});
    z.real_record(g2, {1, 1, 0}, {1.0F, 1.0F});
    open(z);
    std::vector<int> refs{7};
    int IERR = -1;
    GREFS73("LONGTAB", refs, IERR);
    EXPECT_EQ(IERR, 0);
    EXPECT_EQ(refs, written);
    int NREC = 0, NREF = 0;
    Refs IREF{};
    GNRC73("LONGTAB", NREC, IREF, NREF, IERR);
    EXPECT_EQ(NREC, static_cast<int>(refs.size()));
    GREFS73("TWOREFS", refs, IERR);
    EXPECT_LT(IERR, 0);
    EXPECT_TRUE(refs.empty());
    refs = {7};
    GREFS73("NOSUCHGR", refs, IERR);
    EXPECT_EQ(IERR, 7331);
    EXPECT_TRUE(refs.empty());
}

TEST_F(Reading, CutRecordsDestroyedRecordsAndUnknownGroups) {
    ZvnWriter z;
    z.superelement(1);
    const int g = z.group("LONGREC", 1, {2, 0, 0}, {2, 0, 0});
    std::vector<float> body(19);
    for (int k = 0; k < 19; ++k) body[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
    z.real_record(g, {1, 0, 0}, body);           // 20 words, word 2 = 1
    z.real_record(g, {2, 0, 0}, {7.0F, 1.25F});  // word 2 is not the reference
    open(z);
    std::vector<float> rec(8);
    int NW = 0, IERR = 0;
    GRES73("LONGREC", NW, {1, 0, 0}, 1, rec, 8, IERR);
    EXPECT_EQ(IERR, 7304);
    EXPECT_EQ(NW, 8);
    EXPECT_EQ(rec[0], 20.0F);
    EXPECT_EQ(rec[7], 7.0F);
    GRES73("LONGREC", NW, {2, 0, 0}, 1, rec, 8, IERR);
    EXPECT_EQ(IERR, -7356);
    int NREC = 0, NREF = 0;
    Refs IREF{9, 9, 9};
    GNRC73("NOSUCHGR", NREC, IREF, NREF, IERR);
    EXPECT_EQ(IERR, 7331);
    EXPECT_EQ(NREC, 0);
    const std::string p = printed();
    EXPECT_NE(p.find("     Record is empty or destroyed. IDGR:LONGREC \n"
                     "     POINTER:"),
              std::string::npos)
        << p;
    EXPECT_NE(p.find("     NREF:   1 IREF:       2\n     RECORD:  3.0000E+00  7.0000E+00  1.2500E+00\n"
                     " *** ERROR RETURN FROM GRES73, ERROR FLAG = -7356"),
              std::string::npos)
        << p;
}

TEST_F(Reading, ReadingOrdersOfTwoAndThreeReferences) {
    ZvnWriter z;
    z.superelement(1);
    const int two = z.group("TWOREFS", 2, {2, 3, 0}, {2, 3, 0});
    const int three = z.group("THREEREF", 3, {2, 2, 2}, {2, 2, 2});
    for (int i1 = 1; i1 <= 2; ++i1)
        for (int i2 = 1; i2 <= 3; ++i2) z.real_record(two, {i1, i2, 0}, {float(i1), float(i2)});
    for (int i1 = 1; i1 <= 2; ++i1)
        for (int i2 = 1; i2 <= 2; ++i2)
            for (int i3 = 1; i3 <= 2; ++i3) z.real_record(three, {i1, i2, i3}, {float(i1), float(i2), float(i3)});
    open(z);
    EXPECT_EQ(walk("TWOREFS", 2, 1), (std::vector<Refs>{{1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {2, 1, 0}, {2, 2, 0}, {2, 3, 0}}));
    EXPECT_EQ(walk("TWOREFS", 2, 2), (std::vector<Refs>{{1, 1, 0}, {2, 1, 0}, {1, 2, 0}, {2, 2, 0}, {1, 3, 0}, {2, 3, 0}}));
    // Three references: order 1 runs the third fastest, then the second;
    // order 2 the third, then the first; order 3 the first, then the second.
    std::vector<Refs> o1, o2, o3;
    for (int a = 1; a <= 2; ++a)
        for (int b = 1; b <= 2; ++b)
            for (int c = 1; c <= 2; ++c) {
                o1.push_back({a, b, c});
                o2.push_back({b, a, c});
                o3.push_back({c, b, a});
            }
    EXPECT_EQ(walk("THREEREF", 3, 1), o1);
    EXPECT_EQ(walk("THREEREF", 3, 2), o2);
    EXPECT_EQ(walk("THREEREF", 3, 3), o3);
    // Order 3 does not exist for two references; 4 for none.
    int IERR = 0;
    REWIND_DATA_GROUP("TWOREFS", 3, IERR);
    EXPECT_EQ(IERR, 0);
    std::string name = "TWOREFS";
    std::vector<float> rec(10);
    int ten = 10;
    int NW = 0;
    GREC73(name, NW, rec, ten, IERR);
    EXPECT_EQ(IERR, -7357);
    REWIND_DATA_GROUP("TWOREFS", 4, IERR);
    EXPECT_EQ(IERR, -7357);
    EXPECT_EQ(result_file_table().default_order, 3);
    // A wrong number of references is reported and both are used.
    GRES73("TWOREFS", NW, {2, 3, 0}, 1, rec, 10, IERR);
    EXPECT_EQ(IERR, 0);
    EXPECT_EQ(rec[1], 2.0F);
    EXPECT_EQ(rec[2], 3.0F);
    EXPECT_NE(printed().find("     Wrong number of Reference values. IDGR:TWOREFS  NIREF:   1 NREF:   2"),
              std::string::npos);
}

TEST_F(Reading, ChainedRecordsComePartByPart) {
    ZvnWriter z;
    z.superelement(1);
    const int g = z.group("CHAINED", 52, {2, 2, 0}, {2, 2, 0});
    // Type 5: the second reference in word 6.
    for (float part : {1.0F, 2.0F, 3.0F}) z.real_record(g, {1, 2, 0}, {1.0F, part, 0.0F, 0.0F, 2.0F});
    z.real_record(g, {2, 1, 0}, {2.0F, 9.0F, 0.0F, 0.0F, 1.0F});
    open(z);
    int IERR = 0, NW = 0;
    REWIND_DATA_GROUP("CHAINED", 1, IERR);
    std::string name = "CHAINED";
    std::vector<float> rec(10);
    int ten = 10;
    std::vector<std::pair<int, float>> seen;
    for (int k = 0; k < 5; ++k) {
        GREC73(name, NW, rec, ten, IERR);
        seen.push_back({IERR, IERR == 7303 ? 0.0F : rec[2]});
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, float>>{{7351, 1.0F}, {7351, 2.0F}, {7352, 3.0F}, {7352, 9.0F}, {7303, 0.0F}}));
    int NREC = 0, NREF = 0;
    Refs IREF{};
    GNRC73("CHAINED", NREC, IREF, NREF, IERR);
    EXPECT_EQ(NREC, 4);
}

constexpr std::int32_t MAX = INT32_MAX, MIN = INT32_MIN;
// The largest integer a real word carries.
constexpr int LONGEST_REAL_INTEGER = 2147483520;

// One read of a damaged file: its status and the lines it prints.
struct Damaged {
    const char* what;
    std::function<int()> read;
    int status;
    std::string lines;
};

// Runs the reads, each by itself (a failed transfer leaves the system's
// flag set); the lines each prints are kept in order.
void run(std::span<const Damaged> reads, std::vector<std::string>& lines) {
    for (const Damaged& d : reads) {
        dhs_control().IERR = 0;
        EXPECT_EQ(d.read(), d.status) << d.what;
        lines.push_back(d.lines);
    }
    dhs_control().IERR = 0;
}

// Header words at the edges of a word (a damaged file): a table position
// whose entries lie beyond the words a file can have.  Reading an entry
// there fails as a read outside the file does, with each routine's own
// status and lines.
TEST_F(Reading, TablePositionsBeyondTheFileAreFailedReads) {
    std::vector<std::string> lines;
    for (const std::int32_t iptab : {MAX, MAX - 1, MIN, MIN + 1}) {
        SCOPED_TRACE(iptab);
        ZvnWriter z;
        z.superelement(1);
        const int g = z.group("ONEREF", 1, {3, 0, 0}, {3, 0, 0});
        z.real_record(g, {1, 0, 0}, {1.0F, 5.5F});
        z.real_record(g, {3, 0, 0}, {3.0F, 9.5F});
        z.header_word(g, 3, iptab);
        open(z);
        std::vector<int> refs{7};
        std::vector<float> rec(10);
        int NW = 0, NREC = 0, NREF = 0, ten = 10;
        Refs IREF{};
        std::string name = "ONEREF";
        const Damaged reads[] = {
            {"GREFS73", [&] { int IERR = 0; GREFS73(name, refs, IERR); return IERR; }, -7324,
             " *** ERROR GREFS73, FLAG= -7324     Error reading pointer table.\n"},
            {"GNRC73", [&] { int IERR = 0; GNRC73(name, NREC, IREF, NREF, IERR); return IERR; }, -7324,
             " *** ERROR GNRC73, FLAG= -7324     Error reading pointer table.\n"},
            {"GRES73", [&] { int IERR = 0; GRES73(name, NW, {1, 0, 0}, 1, rec, 10, IERR); return IERR; }, -7324,
             "     Error reading from pointer table.\n *** ERROR RETURN FROM GRES73, ERROR FLAG = -7324\n"},
            {"GREC73", [&] { int IERR = 0; GREC73(name, NW, rec, ten, IERR); return IERR; }, -7324,
             "     Error reading pointer table.\n *** ERROR RETURN FROM GREC73, ERROR FLAG = -7324\n"},
        };
        run(reads, lines);
        EXPECT_TRUE(refs.empty());
        EXPECT_EQ(NW, 0);
        int st = 0;
        CLOS73(0, st);
    }
    expect_in_order(printed(), lines);
}

// Three references whose allocated extents, damaged, put entries inside
// them past 64 bits (17 x 2^30 x 2^30 is 2^64 entries on from entry 1):
// such an entry is on no file.  Reading or writing at it is refused as a
// transfer outside the file, never done at the entry a wrapped position
// would name.
TEST_F(Reading, EntriesOfHugeExtentsAreFailedReads) {
    struct Case {
        std::int32_t NWALL, NWAL2, NWAL3;
    };
    std::vector<std::string> lines;
    for (const Case& c : {Case{4, MAX, MAX}, Case{17, 1 << 30, 1 << 30}, Case{MAX, MAX, MAX}}) {
        SCOPED_TRACE(std::to_string(c.NWALL) + " " + std::to_string(c.NWAL2) + " " + std::to_string(c.NWAL3));
        ZvnWriter z;
        z.superelement(1);
        const int g = z.group("THREEREF", 3, {2, 2, 2}, {2, 2, 2}, true);
        z.real_record(g, {1, 1, 1}, {1.0F, 1.0F, 1.0F, 11.0F});
        z.real_record(g, {1, 1, 2}, {1.0F, 1.0F, 2.0F, 12.0F});
        z.header_word(g, 5, c.NWALL);
        z.header_word(g, 7, c.NWAL2);
        z.header_word(g, 9, c.NWAL3);
        open(z);
        // The last first reference a real word can carry.
        const int r1 = std::min(c.NWALL, LONGEST_REAL_INTEGER);
        const float f1 = static_cast<float>(r1);
        std::vector<float> rec(10);
        int NW = 0, NREC = 0, NREF = 0, ten = 10;
        Refs IREF{};
        std::string name = "THREEREF";
        const std::vector<float> record{5.0F, f1, 1.0F, 1.0F, 99.0F};
        const Damaged calls[] = {
            {"GNRC73", [&] { int IERR = 0; GNRC73(name, NREC, IREF, NREF, IERR); return IERR; }, -7324,
             " *** ERROR GNRC73, FLAG= -7324     Error reading pointer table.\n"},
            {"GRES73", [&] { int IERR = 0; GRES73(name, NW, {r1, 1, 1}, 3, rec, 10, IERR); return IERR; }, -7324,
             "     Error reading from pointer table.\n *** ERROR RETURN FROM GRES73, ERROR FLAG = -7324\n"},
            // On from the references GRES73 set: (r1, 1, 2).
            {"GREC73", [&] { int IERR = 0; GREC73(name, NW, rec, ten, IERR); return IERR; }, -7324,
             "     Error reading pointer table.\n *** ERROR RETURN FROM GREC73, ERROR FLAG = -7324\n"},
            {"PRES73", [&] { int IERR = 0, nwmax = 5; PRES73(name, 5, record, nwmax, IERR); return IERR; }, -7324,
             "     Error reading from pointer table.\n *** ERROR RETURN FROM PRES73, ERROR FLAG = -7324"},
            {"PREM73",
             [&] { int IERR = 0, nwmax = 4;
                   PREM73(name, 5, {r1, 1, 1}, 3, 2, std::span<const float>(record).subspan(1), nwmax, IERR);
                   return IERR; },
             -7324, "     Error reading from pointer table.\n *** ERROR RETURN FROM PREM73, ERROR FLAG = -7324\n"},
        };
        // The file is the output too, as the interface-file open selects it.
        int in = 1, out = 1, st = 0;
        SELECT_RESULT_FILES(in, "BRAKOR", out, "BRAKOR", 0, st);
        run(calls, lines);
        // The record at the first entry stays as it was.
        GRES73(name, NW, {1, 1, 1}, 3, rec, 10, st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(std::vector<float>(rec.begin(), rec.begin() + 5), (std::vector<float>{5.0F, 1.0F, 1.0F, 1.0F, 11.0F}));
        CLOS73(0, st);
    }
    expect_in_order(printed(), lines);
}

// A third extent below one holds no entries: the count is 0 and the rows of
// the first two references (here 2^31 - 1 of them) are not walked for it.
TEST_F(Reading, ThirdExtentWithoutEntriesCountsNothing) {
    for (const std::int32_t nwal3 : {0, -1, MIN}) {
        SCOPED_TRACE(nwal3);
        ZvnWriter z;
        z.superelement(1);
        const int g = z.group("THREEREF", 3, {2, 2, 2}, {2, 2, 2}, true);
        z.real_record(g, {1, 1, 1}, {1.0F, 1.0F, 1.0F, 11.0F});
        for (const auto& [k, v] : {std::pair{4, MAX}, {5, MAX}, {6, 1}, {7, MAX}, {8, 0}, {9, nwal3}}) z.header_word(g, k, v);
        open(z);
        int NREC = -1, NREF = 0, IERR = -1;
        Refs IREF{};
        GNRC73("THREEREF", NREC, IREF, NREF, IERR);
        EXPECT_EQ(IERR, 0);
        EXPECT_EQ(NREC, 0);
        EXPECT_EQ(IREF, (Refs{MAX, 1, 0}));
        int st = 0;
        CLOS73(0, st);
    }
}

// A record whose length word, damaged, is the largest integer a real word
// carries: its words from a position near that length lie beyond any file,
// and reading or writing them is refused as a transfer outside the file.
TEST_F(Reading, PartsOfARecordBeyondTheFileAreFailedTransfers) {
    ZvnWriter z;
    z.superelement(1);
    const int g = z.group("ONEREF", 1, {1, 0, 0}, {1, 0, 0});
    const int p = z.real_record(g, {1, 0, 0}, {1.0F, 5.5F});
    z.set_word(p, zvn_test::real_word(static_cast<float>(LONGEST_REAL_INTEGER)));
    open(z);
    int in = 1, out = 1, st = 0;
    SELECT_RESULT_FILES(in, "BRAKOR", out, "BRAKOR", 0, st);
    // The last word, the first beyond the words of a file, and the last word a file can have.
    std::vector<std::string> lines;
    for (const int ipos : {LONGEST_REAL_INTEGER, MAX - p + 2, MAX - p + 1}) {
        SCOPED_TRACE(ipos);
        std::vector<float> part(8, -1.0F);
        int NW = -1, nwmax = 8;
        const Damaged calls[] = {
            {"GREM73_R", [&] { int IERR = 0; GREM73_R("ONEREF", NW, {1, 0, 0}, 1, ipos, part, nwmax, IERR); return IERR; },
             -7325,
             "     Error reading from results file. IDGR:ONEREF   IPOS:******** NWMAX:       8\n"
             " *** ERROR RETURN FROM GREM73_R, ERROR FLAG = -7325\n"},
            {"PREM73", [&] { int IERR = 0; PREM73("ONEREF", 1, {1, 0, 0}, 1, ipos, part, nwmax, IERR); return IERR; },
             -7315, "     Error writing to addressable results file.\n *** ERROR RETURN FROM PREM73, ERROR FLAG = -7315\n"},
        };
        run(calls, lines);
        EXPECT_EQ(NW, 0);
    }
    expect_in_order(printed(), lines);
    dhs_control().IERR = 0;
    CLOS73(0, st);
}

}  // namespace

namespace {

TEST(ResultsDump, PrintsEveryRecordInReadingOrderOne) {
    e2e::ScratchDir dir;
    ZvnWriter z;
    z.superelement(1);
    const int a = z.group("ONEREF", 1, {3, 0, 0}, {3, 0, 0});
    const int b = z.group("TWOREFS", 2, {2, 2, 0}, {2, 2, 0}, true);
    z.real_record(a, {3, 0, 0}, {3.0F, 0.125F});
    z.real_record(a, {1, 0, 0}, {1.0F, 1234567.8F});
    z.real_record(b, {2, 1, 0}, {2.0F, 1.0F, -2.5F});
    z.real_record(b, {1, 2, 0}, {1.0F, 2.0F, 1e-7F});
    const std::string expected =
        "record ONEREF 3 1 1234567.8\n"
        "record ONEREF 3 3 0.125\n"
        "record TWOREFS 4 1 2 1e-07\n"
        "record TWOREFS 4 2 1 -2.5\n";
    for (bool other : {false, true}) {
        const std::string file = (dir / (other ? "big.zvn" : "little.zvn")).string();
        z.write(file, other);
        const std::string out = e2e::command_output(std::string(HYDRO_DUMP_EXE) + " results-dump " + file);
        const auto at = out.find("record ");
        ASSERT_NE(at, std::string::npos) << out;
        EXPECT_EQ(out.substr(at, expected.size()), expected) << out;
    }
}

// A text record read from a file of the other byte order comes back with
// its characters in order (numbers turned by the word layer, the text
// item's character words turned back by the repair).
TEST_F(Reading, TextRecordsReadTheSameInBothByteOrders) {
    ZvnWriter z;
    z.superelement(1);
    const int g = z.group("TEXT", 1, {2, 0, 0}, {1, 0, 0});
    std::vector<zvn_test::Word> body{{zvn_test::real_word(1.0F), false}, {0, false}, {0, false}, {0, false}, {8 * 256 + 3, false}, {zvn_test::chars4("ABCD"), true}, {zvn_test::chars4("EFGH"), true}};
    z.record(g, {1, 0, 0}, body);
    for (bool other : {false, true}) {
        SCOPED_TRACE(other ? "other order" : "this order");
        open(z, other);
        std::vector<float> rec(20);
        int NW = 0, IERR = 0;
        GRES73("TEXT", NW, {1, 0, 0}, 1, rec, 20, IERR);
        ASSERT_EQ(IERR, 0) << printed();
        ASSERT_EQ(NW, 8);
        std::string text(8, ' ');
        std::memcpy(text.data(), &rec[6], 8);
        EXPECT_EQ(text, "ABCDEFGH");
        EXPECT_EQ(rec[1], 1.0F);
    }
}

}  // namespace

}  // namespace records_read_tests
