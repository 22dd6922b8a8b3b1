// ctest-labels: results_records
// Records written with PRES73 on a new direct-access results file: table
// entries, extensions, chains, refusals, and a round trip of random
// records read back by reference and in reading order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "records/dhs/cd_arrays.hpp"
#include "results_fixture.hpp"

namespace records_write_tests {

using namespace brakor;
using results_test::file_words;
using results_test::index_of;
using results_test::ResultsTest;

namespace {

using Refs = std::array<int, 3>;

// Before each test the fixture opens the toolkit with 30 CD-arrays and makes a new direct-access
// output file as MD-file 1. Its helpers write through PRES73 and read raw words back from that
// file.
class Writing : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        ASSERT_EQ(open_toolkit(30), 0);
        new_output();
    }
    // NW defaults to the vector's size and NWMAX defaults to NW. For example, write("LENGTHS",
    // rec, 8, 8) passes eight words of a twelve-word vector.
    int write(const std::string& name, const std::vector<float>& rec, int NW = -1, int NWMAX = -1) {
        int nw = NW < 0 ? static_cast<int>(rec.size()) : NW;
        int nwmax = NWMAX < 0 ? nw : NWMAX;
        int IERR = 0;
        PRES73(name, nw, rec, nwmax, IERR);
        return IERR;
    }
    std::vector<float> read_at(int pos, int n) {
        std::vector<std::int32_t> w = file_words(1, pos, n);
        std::vector<float> f(w.size());
        // The file words are copied bit for bit into floats, four bytes each, so a record can be
        // compared with what was written. Copying the bytes avoids reading an int32 through a
        // float pointer.
        std::memcpy(f.data(), w.data(), w.size() * 4);
        return f;
    }
    // Entry r of a table held in a lent CD-array.
    int cd_entry(int IND, int r) { return ICDR00(result_file_table().G(IND, IATAB), result_file_table().G(IND, IPTAB) + r); }
};

// A one-reference group with no table made beforehand gets NWALL -1. Writing reference 5 (word 2
// of the record) sets the table length NWTAB to 5. Entries 1 to 4 stay zero, and entry 5 holds the
// record's file position.
TEST_F(Writing, OneReferenceRecordsFillTheirEntries) {
    auto& t = result_file_table();
    EXPECT_EQ(write("ONEREF", {3.0F, 5.0F, 1.5F}), 0);
    const int IND = index_of("ONEREF");
    ASSERT_GT(IND, 0);
    EXPECT_EQ(t.G(IND, NWALL), -1);
    EXPECT_EQ(t.G(IND, NWTAB), 5);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(cd_entry(IND, r), 0) << r;
    const int p5 = cd_entry(IND, 5);
    EXPECT_EQ(read_at(p5, 3), (std::vector<float>{3.0F, 5.0F, 1.5F}));
    // Reference 3 lies inside the existing table, so entry 3 is filled and the length stays 5.
    EXPECT_EQ(write("ONEREF", {2.0F, 3.0F}), 0);
    EXPECT_GT(cd_entry(IND, 3), 0);
    EXPECT_EQ(t.G(IND, NWTAB), 5);
    // The same record again: refused, the first kept.
    EXPECT_EQ(write("ONEREF", {3.0F, 5.0F, 9.0F}), 7307);
    EXPECT_EQ(read_at(p5, 3), (std::vector<float>{3.0F, 5.0F, 1.5F}));
    // Word 1 negative: a definition, nothing written.
    EXPECT_EQ(write("ONEREF", {-4.0F, 6.0F}), 0);
    EXPECT_EQ(t.G(IND, NWTAB), 5);
    // A zero reference is refused with -7336, and the message printed on IW names the group, NREF
    // and IREF.
    EXPECT_EQ(write("ONEREF", {2.0F, 0.0F}), -7336);
    const std::string p = printed();
    EXPECT_NE(p.find("     Reference is zero or negative. IDGR:ONEREF  \n     NREF:   1 IREF:       0\n"),
              std::string::npos)
        << p;
}

// Word 1 gives the record length (12) while only NW = 8 words are passed. A later record must
// still start at least twelve words after the first.
TEST_F(Writing, LengthsAndCuts) {
    auto& t = result_file_table();
    std::vector<float> rec(12, 0.0F);
    rec[0] = 12.0F;
    rec[1] = 1.0F;
    for (int k = 2; k < 12; ++k) rec[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
    EXPECT_EQ(write("LENGTHS", rec, 8, 8), 0);
    std::vector<float> ten(10, 4.0F);
    ten[0] = 10.0F;
    ten[1] = 2.0F;
    // Ten words are offered with NWMAX 6. The code expected is 7304, and only the first six words
    // are looked for on file.
    EXPECT_EQ(write("LENGTHS", ten, 10, 6), 7304);
    const int IND = index_of("LENGTHS");
    const int p1 = cd_entry(IND, 1), p2 = cd_entry(IND, 2);
    EXPECT_GE(p2 - p1, 12);  // twelve words kept for the first record
    EXPECT_EQ(read_at(p1, 8), std::vector<float>(rec.begin(), rec.begin() + 8));
    EXPECT_EQ(read_at(p2, 6), std::vector<float>(ten.begin(), ten.begin() + 6));
    (void)t;
}

TEST_F(Writing, AllocatedTwoReferenceTableIsExtended) {
    auto& t = result_file_table();
    int IERR = 0;
    // The table for two references is allocated at 2 by 5 with code 2, before any record is
    // written.
    PTAB73("TWOTAB", {2, 5, 0}, 2, IERR);
    ASSERT_EQ(IERR, 0);
    EXPECT_EQ(write("TWOTAB", {4.0F, 1.0F, 1.0F, 11.0F}), 0);
    t.trace = 1;
    // References (3, 7) pass the allocated 2 by 5, so the table is extended to 3 by 7 and 7305 is
    // expected. The trace set above is needed for the printed extension line checked below.
    EXPECT_EQ(write("TWOTAB", {4.0F, 3.0F, 7.0F, 37.0F}), 7305);
    const int IND = index_of("TWOTAB");
    EXPECT_EQ(t.G(IND, NWALL), 3);
    EXPECT_EQ(t.G(IND, NWAL2), 7);
    EXPECT_EQ(t.G(IND, NWTAB), 3);
    EXPECT_EQ(t.G(IND, NWTB2), 7);
    const int T = t.G(IND, IPTAB);
    // Entries are laid out row by row with NWTB2 words per first reference. Entry (3, 7) is at T +
    // (3-1)*7 + 7 = T + 21, and entry (1, 1) is at T + 1.
    const int p37 = file_words(1, T + 7 * 2 + 7, 1)[0];
    const int p11 = file_words(1, T + 1, 1)[0];
    EXPECT_EQ(read_at(p37, 4), (std::vector<float>{4.0F, 3.0F, 7.0F, 37.0F}));
    EXPECT_EQ(read_at(p11, 4), (std::vector<float>{4.0F, 1.0F, 1.0F, 11.0F}));
    EXPECT_NE(printed().find("     Pointer table extended. IDGR: TWOTAB         2"), std::string::npos);
}

// A table never grows past the entry limit: a temporary one-reference
// table asked to reach beyond it by one record's reference is refused, and
// an allocated table whose growth by half would pass the limit grows only
// as far as the record needs.
TEST_F(Writing, TablesStayWithinTheEntryLimit) {
    // The entry limit is saved here and restored when the test leaves, even through a failed
    // ASSERT, so the lowered limit of 3000 does not reach other tests.
    struct Limit {
        std::int64_t kept = MAX_TABLE_ENTRIES();
        ~Limit() { MAX_TABLE_ENTRIES() = kept; }
    } limit;
    MAX_TABLE_ENTRIES() = 3000;
    auto& t = result_file_table();
    EXPECT_EQ(write("TEMPONE", {3.0F, 2000.0F, 1.0F}), 0);
    const int A = index_of("TEMPONE");
    ASSERT_GT(A, 0);
    ASSERT_EQ(t.G(A, NWALL), -1);
    // Reference 3001 is one past the limit. The write is refused with -7335, and the table keeps
    // its 2000 entries.
    EXPECT_EQ(write("TEMPONE", {3.0F, 3001.0F, 2.0F}), -7335);
    EXPECT_EQ(t.G(A, NWTAB), 2000);
    EXPECT_NE(printed().find("ITAB:  3001\n     A pointer table has at most      3000 entries.\n"), std::string::npos)
        << printed();
    // A damaged reference far beyond the limit is refused before anything is filled.
    EXPECT_EQ(write("TEMPONE", {3.0F, 2.0e9F, 2.0F}), -7335);
    EXPECT_EQ(t.G(A, NWTAB), 2000);
    // Exactly the limit is allowed. The table grows to 3000 entries, and the record at entry 2000
    // is still found.
    EXPECT_EQ(write("TEMPONE", {3.0F, 3000.0F, 3.0F}), 0);
    EXPECT_EQ(t.G(A, NWTAB), 3000);
    EXPECT_EQ(read_at(cd_entry(A, 3000), 3), (std::vector<float>{3.0F, 3000.0F, 3.0F}));
    EXPECT_EQ(read_at(cd_entry(A, 2000), 3), (std::vector<float>{3.0F, 2000.0F, 1.0F}));

    int IERR = 0;
    PTAB73("ALLOCONE", {2500, 0, 0}, 1, IERR);
    ASSERT_EQ(IERR, 0);
    const int B = index_of("ALLOCONE");
    // Half again of 2500 would pass the limit: the table grows to 2900.
    EXPECT_EQ(write("ALLOCONE", {3.0F, 2900.0F, 4.0F}), 7305);
    EXPECT_EQ(t.G(B, NWALL), 2900);
    // Past the limit, the allocated table is refused and keeps its 2900 entries. A later reference
    // of exactly 3000 then extends it to the limit.
    EXPECT_EQ(write("ALLOCONE", {3.0F, 3001.0F, 5.0F}), -7335);
    EXPECT_EQ(t.G(B, NWALL), 2900);
    EXPECT_EQ(write("ALLOCONE", {3.0F, 3000.0F, 6.0F}), 7305);
    EXPECT_EQ(t.G(B, NWALL), 3000);
}

// BLDEP takes the same reference again without refusal: three writes with reference 4 all return 0
// and are read back as a chain.
TEST_F(Writing, ChainedRecordGrowsPartByPart) {
    for (float part : {1.0F, 2.0F, 3.0F}) EXPECT_EQ(write("BLDEP", {3.0F, 4.0F, part}), 0);
    const int IND = index_of("BLDEP");
    // The table entry points at the first part written. The word just before each part holds the
    // position of the next part, and a non-positive value ends the chain.
    int p = cd_entry(IND, 4);
    std::vector<float> parts;
    // The cap of five steps stops the walk if the links ever loop.
    for (int k = 0; k < 5 && p > 0; ++k) {
        parts.push_back(read_at(p, 3)[2]);
        p = file_words(1, p - 1, 1)[0];
    }
    EXPECT_EQ(parts, (std::vector<float>{1.0F, 2.0F, 3.0F}));
}

// Random records of every kind and of lengths up to 3000 words written
// through an array of 1024 words (longer records finished with PREM73), the
// file selected for reading, and everything read back by reference, in
// every reading order the group allows, and in parts.
TEST_F(Writing, RandomRecordsRoundTrip) {
    constexpr int ARRAY = 1024;
    struct Group {
        const char* name;
        int nref, type;
        int pretable;  // 0: none, 1: a complete table first, 2: a temporary table first
        int code;      // of the table made first
        int longest;
    };
    // Each row gives a name, number of references, type, the table made first and its code, and
    // the longest record. Type 5 groups stay within one array, so they never need PREM73.
    const Group groups[] = {
        {"CPDATA", 0, 0, 0, 0, 3000},
        {"RTONE", 1, 0, 0, 0, 3000},
        {"GNODE", 1, 3, 0, 0, 3000},
        {"AMDMASS", 3, 0, 0, 0, 3000},
        {"W1MOTION", 2, 0, 0, 0, 3000},
        {"BSELL", 2, 2, 0, 0, 3000},
        {"GIORH", 0, 2, 0, 0, 3000},
        {"RTYPE12", 2, 1, 1, 12, 3000},
        {"BNDISPL", 2, 5, 0, 0, ARRAY},
        {"BLDEP", 1, 5, 0, 0, ARRAY},
        {"RTYPE11", 1, 1, 1, 11, 3000},
        {"RTTHREE", 3, 0, 2, 3, 3000},
        {"RTPTWO", 2, 0, 1, 2, 3000},
        {"DBLZERO", 0, 0, 1, 200, 3000},
        {"DBLONE", 1, 0, 1, 201, 3000},
        {"DBLTWO", 2, 0, 1, 202, 3000},
        {"DBLTHREE", 3, 0, 2, 203, 3000},
        {"DBLTYPE2", 2, 2, 2, 222, 3000},
    };
    int IERR = 0;
    for (const Group& g : groups) {
        if (g.pretable == 0) continue;
        // A temporary table is made with maxima {-1, 0, 0}. Otherwise a complete table gets small
        // maxima of 3, 3 and 2, so random references up to 12 (or 4) force extensions and 7305.
        const std::array<int, 3> maxima = g.pretable == 2 ? std::array<int, 3>{-1, 0, 0}
                                                          : std::array<int, 3>{3, g.nref >= 2 ? 3 : 0, g.nref == 3 ? 2 : 0};
        PTAB73(g.name, maxima, g.code, IERR);
        ASSERT_EQ(IERR, 0) << g.name;
    }
    // A fixed seed makes every run write the same records.
    std::mt19937 rng(20261214);
    auto uniform = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    // Expected records per group, by references; chains as lists of parts.
    std::map<std::string, std::map<Refs, std::vector<std::vector<float>>>> expected;
    std::map<std::string, int> sequence;
    int written = 0, finished = 0;
    while (written < 1000) {
        const Group& g = groups[static_cast<std::size_t>(uniform(0, static_cast<int>(std::size(groups)) - 1))];
        Refs r{0, 0, 0};
        // Three references are drawn from 1 to 4 (64 combinations), and fewer references from 1 to
        // 12, so groups fill up and their tables must grow.
        const int top = g.nref == 3 ? 4 : 12;
        for (int k = 0; k < g.nref; ++k) r[static_cast<std::size_t>(k)] = uniform(1, top);
        // Groups without references are keyed by a running sequence number 1, 2, 3, and so on,
        // which matches the order they are read back in.
        if (g.nref == 0) r[0] = sequence[g.name] + 1;
        auto& slot = expected[g.name][r];
        // A repeated reference would be refused with 7307 (as in the first test), so it is
        // skipped. Type 5 groups take repeats as further parts of a chain.
        if (!slot.empty() && g.type != 5) continue;
        if (g.nref == 0) ++sequence[g.name];
        // About one record in four is longer than the array in groups that allow it, so PREM73 is
        // exercised.
        const bool long_one = g.longest > ARRAY && uniform(1, 4) == 1;
        const int L = long_one ? uniform(ARRAY + 1, g.longest) : uniform(7, 300);
        std::vector<float> rec(static_cast<std::size_t>(std::max(L, ARRAY)));
        rec[0] = static_cast<float>(L);
        for (int k = 1; k < L; ++k) rec[static_cast<std::size_t>(k)] = std::uniform_real_distribution<float>(-1e4F, 1e4F)(rng);
        // References go where each type expects them. One reference sits in word 3 for type 3 and
        // in word 2 otherwise. Two references sit in words 2 and 3, or words 2 and 6 for type 5.
        // Three references sit in words 2 to 4.
        if (g.nref == 1) rec[g.type == 3 ? 2 : 1] = static_cast<float>(r[0]);
        if (g.nref == 2) {
            rec[1] = static_cast<float>(r[0]);
            rec[g.type == 5 ? 5 : 2] = static_cast<float>(r[1]);
        }
        if (g.nref == 3)
            for (int k = 0; k < 3; ++k) rec[static_cast<std::size_t>(k + 1)] = static_cast<float>(r[static_cast<std::size_t>(k)]);
        rec.resize(static_cast<std::size_t>(L));
        // Through the array: the first 1024 words by PRES73, the rest by PREM73.
        std::vector<float> array(rec.begin(), rec.begin() + std::min(L, ARRAY));
        int nwmax = static_cast<int>(array.size());
        // Only the first min(L, 1024) words go through PRES73. 7305 is accepted because the tables
        // made first are extended by the random references.
        PRES73(g.name, nwmax, array, nwmax, IERR);
        ASSERT_TRUE(IERR == 0 || IERR == 7305) << g.name << " " << IERR << printed();
        // ipos is the 1-based first word of each remaining part. For L = 2500 the parts start at
        // 1025 (words 1025 to 2048, code 7304 since 2048 < 2500) and at 2049 (452 words, code 0).
        for (int ipos = ARRAY + 1; ipos <= L; ipos += ARRAY) {
            std::vector<float> part(rec.begin() + ipos - 1, rec.begin() + std::min(L, ipos + ARRAY - 1));
            int n = static_cast<int>(part.size());
            // Groups without references pass all-zero references to PREM73.
            PREM73(g.name, L, g.nref == 0 ? Refs{0, 0, 0} : r, g.nref, ipos, part, n, IERR);
            ASSERT_EQ(IERR, ipos + ARRAY - 1 < L ? 7304 : 0) << g.name << " " << ipos << printed();
            ++finished;
        }
        slot.push_back(rec);
        ++written;
    }
    EXPECT_GT(finished, 100);
    int in = 1, out = 0, status = 0;
    // The output file just written is selected as the input, and every read below comes from it.
    SELECT_RESULT_FILES(in, "BRAKOR", out, "DEFAULT", 0, status);
    ASSERT_EQ(status, 0) << printed();
    // A whole record: the array's words, then the rest by GREM73_R.
    auto rest = [&](const Group& g, const Refs& refs, std::vector<float> got) {
        // Word 1 holds the full length. The parts after the first array are fetched 1024 words at
        // a time, with 7304 expected while more words follow.
        const int L = static_cast<int>(got[0]);
        for (int ipos = ARRAY + 1; ipos <= L; ipos += ARRAY) {
            std::vector<float> part(ARRAY);
            int NW = 0, max = ARRAY;
            GREM73_R(g.name, NW, refs, g.nref, ipos, part, max, IERR);
            EXPECT_EQ(IERR, ipos + ARRAY - 1 < L ? 7304 : 0) << g.name;
            got.insert(got.end(), part.begin(), part.begin() + NW);
        }
        return got;
    };
    std::vector<float> rec(ARRAY);
    for (const Group& g : groups) {
        SCOPED_TRACE(g.name);
        const auto& recs = expected[g.name];
        // The count.
        int NREC = 0, NREF = 0;
        Refs IREF{};
        GNRC73(g.name, NREC, IREF, NREF, IERR);
        EXPECT_EQ(IERR, 0);
        EXPECT_EQ(NREF, g.nref);
        std::size_t count = 0;
        // For a type 5 group with two references, each chained part counts as a record. Otherwise,
        // each reference combination counts once.
        for (const auto& [refs, parts] : recs) count += g.type == 5 && g.nref == 2 ? parts.size() : 1;
        EXPECT_EQ(static_cast<std::size_t>(NREC), count);
        // By reference: the first part.
        for (const auto& [refs, parts] : recs) {
            int NW = 0;
            // At least one reference is passed, so a group without references is read by its
            // sequence number in refs[0].
            GRES73(g.name, NW, refs, std::max(g.nref, 1), rec, ARRAY, IERR);
            const int L = static_cast<int>(parts[0].size());
            // The first read returns 7351 for a chain with more parts and 7352 for a single part.
            // Other records longer than the array return 7304, and the rest return 0.
            EXPECT_EQ(IERR, g.type == 5 ? (parts.size() > 1 ? 7351 : 7352) : L > ARRAY ? 7304
                                                                                       : 0);
            ASSERT_EQ(NW, std::min(L, ARRAY));
            EXPECT_EQ(rest(g, refs, std::vector<float>(rec.begin(), rec.begin() + NW)), parts[0]);
        }
        // In every reading order: the references by the order's digits, chains part by part.
        const std::vector<int> orders = g.nref == 3 ? std::vector<int>{1, 2, 3} : g.nref == 2 ? std::vector<int>{1, 2}
                                                                                              : std::vector<int>{1};
        for (int order : orders) {
            std::vector<std::pair<Refs, const std::vector<std::vector<float>>*>> sorted;
            for (const auto& [refs, parts] : recs) sorted.push_back({refs, &parts});
            // The key reorders the references for each reading order. For references (1, 3, 2),
            // order 2 sorts by (3, 1, 2) and order 3 by (2, 3, 1). std::array then compares them
            // element by element.
            auto key = [&](const Refs& r) {
                if (order == 2) return Refs{r[1], r[0], r[2]};
                if (order == 3) return Refs{r[2], r[1], r[0]};
                return r;
            };
            std::sort(sorted.begin(), sorted.end(), [&](auto& x, auto& y) { return key(x.first) < key(y.first); });
            std::vector<std::vector<float>> want, got;
            for (const auto& [refs, parts] : sorted)
                for (const auto& p : *parts) want.push_back(p);
            REWIND_DATA_GROUP(g.name, order, IERR);
            ASSERT_EQ(IERR, 0);
            // Five reads past the expected count let extra records show up as a size mismatch.
            // Code 7303 ends the group.
            for (std::size_t k = 0; k < want.size() + 5; ++k) {
                std::string name = g.name;
                int NW = 0, max = ARRAY;
                GREC73(name, NW, rec, max, IERR);
                if (IERR == 7303) break;
                ASSERT_TRUE(IERR == 0 || IERR == 7304 || IERR == 7351 || IERR == 7352) << order << " " << IERR;
                // The references of the record just read come from the table's IDSEQ, IDSQ2 and
                // IDSQ3 fields. They are what rest needs to fetch the record's remaining parts by
                // GREM73_R.
                const Refs current = {result_file_table().G(index_of(g.name), IDSEQ),
                                      result_file_table().G(index_of(g.name), IDSQ2),
                                      result_file_table().G(index_of(g.name), IDSQ3)};
                got.push_back(rest(g, current, std::vector<float>(rec.begin(), rec.begin() + NW)));
            }
            // Reads must give every chain part in the sorted order of their references, part by
            // part, and nothing more.
            EXPECT_EQ(got.size(), want.size()) << order;
            EXPECT_TRUE(got == want) << order;
        }
    }
}

}  // namespace

}  // namespace records_write_tests
