// ctest-labels: results_sequential
// Records read from hand-written formatted and unformatted sequential
// results files: record layouts by group type, control lines, definition
// lines, cuts and the end of the data.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fio/fio.hpp"
#include "results_fixture.hpp"
#include "support/oracle.hpp"

namespace sequential_read_tests {

using namespace brakor;
using results_test::index_of;
using results_test::ResultsTest;

namespace {

// Unit of every test's input file. TearDown closes it, tests close it before writing a new input,
// and the read-error test expects " Unit  40" in the log.
constexpr int IN_UNIT = 40;

// A formatted line as the files carry it: the name in 8 columns, then the
// values in fields of w columns (C's exponent form, one digit before the point).
std::string zvf(const std::string& name, std::initializer_list<double> values, int w = 16) {
    // resize pads a short name with blanks and also cuts a longer one to 8 columns, so each line
    // starts with exactly 8 name columns.
    std::string s = name;
    s.resize(8, ' ');
    char b[64];
    for (double v : values) {
        // Precision is 8 for width 16 and 16 for width 24, so the number fills 14 or 22 columns,
        // right-aligned. For example, 1 at width 16 becomes "  1.00000000E+00", and the same value
        // at width 24 becomes "  1.0000000000000000E+00".
        std::snprintf(b, sizeof b, "%*.*E", w, w == 24 ? 16 : 8, v);
        s += b;
    }
    return s;
}

// An unformatted line: 8 name bytes and four 4-byte reals; or bare reals.
std::vector<char> zvu(const std::string& name, std::initializer_list<float> values) {
    // The name is padded or cut to 8 bytes here as well, so a header of four values is 8 + 4 × 4 =
    // 24 bytes.
    std::string n = name;
    n.resize(8, ' ');
    std::vector<char> r(n.begin(), n.end());
    for (float v : values) {
        // Copies the float's bytes in host byte order, with no conversion.
        const char* p = reinterpret_cast<const char*>(&v);
        r.insert(r.end(), p, p + 4);
    }
    return r;
}
std::vector<char> bare(const std::vector<float>& values) {
    // Raw words with no name, for the continuation records that follow a header. Four values give
    // 16 bytes.
    std::vector<char> r(values.size() * 4);
    std::memcpy(r.data(), values.data(), r.size());
    return r;
}

// Fixture for the reading tests. SetUp starts the toolkit and an output before any input is
// selected, and each helper that writes a file opens and selects it at once.
class Sequential : public ResultsTest {
protected:
    void SetUp() override {
        // The base SetUp must run first. The toolkit status is asserted as 0 so that a failed
        // start stops the test before any read.
        ResultsTest::SetUp();
        ASSERT_EQ(open_toolkit(30), 0);
        new_output();
    }
    void TearDown() override {
        // Closes the input before the base TearDown, since several tests leave the last file they
        // wrote still open.
        fio::close(IN_UNIT);
        ResultsTest::TearDown();
    }
    void formatted(const std::vector<std::string>& lines) {
        const std::string file = path("in.zvf");
        std::ofstream f(file);
        for (const auto& l : lines) f << l << "\n";
        // The stream is closed before select so that every line is on disk when fio opens the file
        // as Old.
        f.close();
        select(file, true);
    }
    void unformatted(const std::vector<std::vector<char>>& records) {
        const std::string file = path("in.zvu");
        std::ofstream f(file, std::ios::binary);
        // Each record is framed by its byte count before and after, in host order, the framing of
        // sequential unformatted files. A 24-byte header therefore takes 4 + 24 + 4 = 32 bytes in
        // the file.
        for (const auto& r : records) {
            const std::uint32_t n = static_cast<std::uint32_t>(r.size());
            f.write(reinterpret_cast<const char*>(&n), 4);
            f.write(r.data(), static_cast<std::streamsize>(r.size()));
            f.write(reinterpret_cast<const char*>(&n), 4);
        }
        f.close();
        select(file, false);
    }
    // Opens the file as Old and makes it the input, with unit 1 of kind "BRAKOR" as the output. A
    // failed ASSERT here leaves only this helper, not the calling test.
    void select(const std::string& file, bool is_formatted) {
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Old;
        o.form = is_formatted ? fio::Form::Formatted : fio::Form::Unformatted;
        ASSERT_EQ(fio::open(IN_UNIT, file, o), 0);
        int in = IN_UNIT, out = 1, status = 0;
        SELECT_RESULT_FILES(in, is_formatted ? "FORMATTED" : "UNFORMATTED", out, "BRAKOR", 0, status);
        ASSERT_EQ(status, 0) << printed();
    }
    // What one read call returned: name, counts and status as the reader left them, and the first
    // NW words of its buffer.
    struct Got {
        std::string name;
        int NW = 0, NWMAX = 0, IERR = 0;
        std::vector<float> rec;
    };
    Got next(int nwmax = 200, bool copy_reader = true) {
        Got g;
        // The buffer holds at least 5 words whatever the requested size. It is prefilled with −99
        // so that words the reader did not write would show up in a comparison.
        std::vector<float> rec(static_cast<std::size_t>(std::max(nwmax, 5)), -99.0F);
        // NWMAX is passed by reference and can come back changed. The text test expects 30 to come
        // back as 24.
        g.NWMAX = nwmax;
        // The copy reader (GREC73_R) is the default. The read-error test passes false to get the
        // GREC73 path and its error printout.
        if (copy_reader)
            GREC73_R(g.name, g.NW, rec, g.NWMAX, g.IERR);
        else
            GREC73(g.name, g.NW, rec, g.NWMAX, g.IERR);
        // A negative NW leaves rec empty instead of building a range with a negative length.
        g.rec.assign(rec.begin(), rec.begin() + std::max(g.NW, 0));
        return g;
    }
};

TEST_F(Sequential, LengthWordRecordsAndTheirCut) {
    // The first word, 10, is the record length: 4 + 4 + 2 values over three lines, with the name
    // only on the first line.
    const std::vector<std::string> lines = {zvf("WDRESREF", {10, 1, 0, 0}), zvf("", {5, 6, 7, 8}), zvf("", {9, 10}),
                                            zvf("IEND", {0, 0, 0, 0})};
    formatted(lines);
    // A catalogue group without a table on the files: its lookup status stays.
    Got g = next();
    EXPECT_EQ(g.IERR, 7309);
    EXPECT_EQ(g.name, "WDRESREF");
    EXPECT_EQ(g.rec, (std::vector<float>{10, 1, 0, 0, 5, 6, 7, 8, 9, 10}));
    // The "IEND" line with code 0 comes back as status 7301, not as a record.
    EXPECT_EQ(next().IERR, 7301);
    fio::close(IN_UNIT);
    formatted(lines);
    // With room for 6 words the reader returns only the 4 of the first line, because the next
    // line's 4 would make 8.
    g = next(6);
    EXPECT_EQ(g.IERR, 7304);
    EXPECT_EQ(g.NW, 4);
    // The input slot's first pending value is the count of words still to come: 10 − 4 = 6.
    EXPECT_EQ(result_file_table().pending_values[static_cast<std::size_t>(result_file_table().input_slot)][0], 6.0F);
}

TEST_F(Sequential, LinesWithoutLengthWordArePaddedToWholeLines) {
    formatted({zvf("GCOORD", {1, 2.5, 3.5, 4.5}), zvf("", {5.5, 6.5}), zvf("IEND", {0, 0, 0, 0})});
    Got g = next();
    EXPECT_EQ(g.IERR, 7309);
    // The first value, 1, is not a length. The two lines give 4 + 2 values, the second line padded
    // with two zeros to a whole line, so 8 values plus a leading length word of 9.
    EXPECT_EQ(g.rec, (std::vector<float>{9, 1, 2.5, 3.5, 4.5, 5.5, 6.5, 0, 0}));
    EXPECT_EQ(next().IERR, 7301);
    // Running into the physical end: the record whole, then the end.
    fio::close(IN_UNIT);
    formatted({zvf("GCOORD", {2, 1, 1, 1}), zvf("", {2, 2, 2, 2})});
    g = next();
    EXPECT_EQ(g.IERR, 7309);
    EXPECT_EQ(g.NW, 9);
    // Without an "IEND" line the read after the record reports −7301, and the log carries the
    // end-of-data message.
    EXPECT_EQ(next().IERR, -7301);
    EXPECT_NE(printed().find("     End of result file data.\n"), std::string::npos);
}

TEST_F(Sequential, ControlLinesAndWidths) {
    // "FORMAT24" switches the next lines to 24-column fields and "FORMAT16" switches back. The
    // blank-named line after "FORMAT16" belongs to no record the reader returns.
    formatted({zvf("FORMAT24", {2, 24.16}), zvf("WDRESREF", {5, 1, 0.125, 1e-20}, 24), zvf("", {3.25}, 24),
               zvf("FORMAT16", {16.8}), zvf("", {1, 2, 3, 4}), zvf("WDRESREF", {4, 2, 0, 0}),
               zvf("IEND", {1, 0, 0, 0}), zvf("IEND", {4, 0, 0, 0})});
    Got g = next();
    // A control line comes back as 7354 with no words, and the next call goes on with the data.
    EXPECT_EQ(g.IERR, 7354);
    EXPECT_EQ(g.NW, 0);
    g = next();
    EXPECT_EQ(g.IERR, 7309);
    // 1e−20 survives because the 24-column fields carry 16 digits. The record is 4 values on the
    // first line and 3.25 on the second.
    EXPECT_EQ(g.rec, (std::vector<float>{5, 1, 0.125F, 1e-20F, 3.25F}));
    g = next();
    EXPECT_EQ(g.name, "WDRESREF");
    EXPECT_EQ(g.rec, (std::vector<float>{4, 2, 0, 0}));
    // "IEND" with code 1 gives 7302. The following "IEND" with code 4 gives 7301, and running past
    // the last line gives −7301.
    EXPECT_EQ(next().IERR, 7302);
    EXPECT_EQ(next().IERR, 7301);
    EXPECT_EQ(next().IERR, -7301);
    EXPECT_NE(printed().find("     Unsupported data type ignored.\n"), std::string::npos) << printed();
    // A width that is neither 16 nor 24: refused.
    fio::close(IN_UNIT);
    formatted({zvf("FORMAT20", {20, 20})});
    // The bad width is refused on the first read, with a negative status and no record.
    EXPECT_EQ(next().IERR, -7326);
}

TEST_F(Sequential, TextRecordsPackTheirLines) {
    // The header {0, 0, 3, 72} is followed by three text lines. The empty third line still counts
    // as one of them.
    formatted({zvf("TEXT", {0, 0, 3, 72}), "FIRST LINE", std::string(72, 'x'), "", zvf("IEND", {0, 0, 0, 0})});
    Got g = next();
    EXPECT_EQ(g.IERR, 0) << printed();
    // 62 words = 5 header words + 3 lines × 19 words. The long-record copy test expects 5 + 60 ×
    // 19 words for 60 lines by the same rule.
    ASSERT_EQ(g.NW, 62);
    EXPECT_EQ(g.rec[0], 62.0F);
    EXPECT_EQ(g.rec[3], 3.0F);
    // The record words are reinterpreted bit for bit as 32-bit integers before decoding, so the
    // characters are not read through float values.
    std::vector<std::int32_t> words(g.rec.size());
    std::memcpy(words.data(), g.rec.data(), words.size() * 4);
    std::string text(72, ' ');
    int nchar = 0, nw = 0;
    // Skipping 5 + 19 = 24 words starts the decoding at the second line, which must come back as
    // 72 'x' characters.
    TEXT_WORDS_CODE(text, nchar, std::span<std::int32_t>(words).subspan(24), nw, 2);
    EXPECT_EQ(text, std::string(72, 'x'));
    // Cut between lines: the line count and the next line kept for the continuation.
    fio::close(IN_UNIT);
    formatted({zvf("TEXT", {0, 0, 3, 72}), "A", "B", "C"});
    // With room for 30 words, only 5 + 19 = 24 fit, because a second line would need 43. The
    // reader returns 24 and also writes 24 back into NWMAX.
    g = next(30);
    EXPECT_EQ(g.IERR, 7304);
    EXPECT_EQ(g.NW, 24);
    EXPECT_EQ(g.NWMAX, 24);
}

TEST_F(Sequential, DefinitionLinesDefineTablesOnTheOutput) {
    // The first W1MOTION line is a definition (first word −4) and is followed by a data record of
    // 16 words over four lines of 4.
    unformatted({zvu("W1MOTION", {-4, 2, 20, 36}), zvu("W1MOTION", {16, 1, 1, 0.5F}), zvu("", {1, 2, 3, 4}),
                 zvu("", {5, 6, 7, 8}), zvu("", {9, 10, 11, 12}), zvu("IEND", {0, 0, 0, 0})});
    // The definition line itself is not returned. The first read already yields the 16-word data
    // record.
    Got g = next();
    EXPECT_EQ(g.IERR, 0) << printed();
    EXPECT_EQ(g.name, "W1MOTION");
    EXPECT_EQ(g.NW, 16);
    EXPECT_EQ(g.rec[15], 12.0F);
    const int IND = index_of("W1MOTION");
    ASSERT_GT(IND, 0);
    // The definition's third and fourth values, 20 and 36, land in the new table's NWALL and NWAL2
    // fields, and its second value, 2, shows as NRTAB mod 100.
    EXPECT_EQ(result_file_table().G(IND, NWALL), 20);
    EXPECT_EQ(result_file_table().G(IND, NWAL2), 36);
    EXPECT_EQ(result_file_table().G(IND, NRTAB) % 100, 2);
    // On a formatted input whose output holds the table: an ordinary line.
    fio::close(IN_UNIT);
    // The output kept the table from the unformatted pass, so the same definition read from a
    // formatted file comes back as an ordinary record starting with −4.
    formatted({zvf("W1MOTION", {-4, 2, 20, 36})});
    g = next();
    EXPECT_EQ(g.IERR, 0);
    EXPECT_EQ(g.rec[0], -4.0F);
}

TEST_F(Sequential, UnformattedRecordsInBareRecordsOfTheRecordSize) {
    std::vector<float> words(2100);
    for (int k = 0; k < 2100; ++k) words[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
    words[0] = 2100;
    // After "IRECSIZE" sets a record size of 1024, the long record is a 4-word header followed by
    // bare records of 1024, 1024 and 48 words: 4 + 1024 + 1024 + 48 = 2100.
    unformatted({zvu("IRECSIZE", {2, 1024, 0, 0}), zvu("RTLONG", {2100, 2, 3, 4}),
                 bare(std::vector<float>(words.begin() + 4, words.begin() + 1028)),
                 bare(std::vector<float>(words.begin() + 1028, words.begin() + 2052)),
                 bare(std::vector<float>(words.begin() + 2052, words.end())), zvu("IEND", {0, 0, 0, 0})});
    // 1028 words are exactly the header plus the first bare record, and the last of them is 1028.
    Got g = next(1028);
    EXPECT_EQ(g.IERR, 7304) << printed();
    EXPECT_EQ(g.NW, 1028);
    EXPECT_EQ(g.rec[1027], 1028.0F);
    // The pending count is 2100 − 1028 = 1072 words still to come.
    EXPECT_EQ(result_file_table().pending_values[static_cast<std::size_t>(result_file_table().input_slot)][0], 1072.0F);
}

TEST_F(Sequential, ValuesBeyondSinglePrecisionAreReportedAndTheRecordReturned) {
    // The second line sets 1e99, too large for a float, as the record's fifth word and 2 as its
    // sixth.
    formatted({zvf("WDRESREF", {6, 1, 0, 0}), "          1.00000000E+99  2.00000000E+00", zvf("IEND", {0, 0, 0, 0})});
    Got o = next();
    // The record is still returned in full, and only a message in the log reports the overflow.
    EXPECT_EQ(o.NW, 6);
    EXPECT_EQ(o.rec[5], 2.0F);
    EXPECT_EQ(next().IERR, 7301);
    EXPECT_NE(printed().find("     Overflow or Underflow occurred when reading formatted results file.   981\n"),
              std::string::npos);
}

TEST_F(Sequential, ReadErrorsAreReported) {
    formatted({zvf("WDRESREF", {6, 1, 0, 0}), "        xyz"});
    // Uses GREC73 directly, whose failure prints the error text, the unit and GREC73's
    // error-return line.
    Got g = next(200, false);
    EXPECT_EQ(g.IERR, -7326);
    const std::string p = printed();
    EXPECT_NE(p.find("     Error reading formatted results file.\n"), std::string::npos) << p;
    EXPECT_NE(p.find(" Unit  40"), std::string::npos) << p;
    EXPECT_NE(p.find(" *** ERROR RETURN FROM GREC73, ERROR FLAG = -7326"), std::string::npos) << p;
}

// Cut sequential records continued by GREM73_R.
TEST_F(Sequential, CutRecordsContinueInParts) {
    std::vector<std::string> lines = {zvf("RTLONG", {2100, 1, 0, 0})};
    // One header line plus lines from k = 5 in steps of 4 up to 2097 hold words 1 to 2100. Each
    // word equals its position, so any part of the record can be checked by its first and last
    // word.
    for (int k = 5; k <= 2100; k += 4) lines.push_back(zvf("", {double(k), double(k + 1), double(k + 2), double(k + 3)}));
    // A type-2 record of 1 + 4 x 256 words ends exactly where an array of 1025 words cuts it.
    lines.push_back(zvf("GCOORD", {1, 2, 3, 4}));
    for (int k = 1; k < 256; ++k) lines.push_back(zvf("", {double(k), 0, 0, 0}));
    lines.push_back(zvf("WDRESREF", {10, 1, 0, 0}));
    lines.push_back(zvf("", {5, 6, 7, 8}));
    lines.push_back(zvf("", {9, 10}));
    lines.push_back(zvf("IEND", {0, 0, 0, 0}));
    formatted(lines);
    Got g = next(1028);
    EXPECT_EQ(g.IERR, 7304);
    EXPECT_EQ(g.NW, 1028);
    struct Part {
        int nw, status;
        float first;
    };
    int ipos = 1029;
    // After the first 1028 words, the continuation yields 1024 words from position 1029, status
    // 7304, and then the last 48 from 2053, status 0: 1028 + 1024 + 48 = 2100.
    for (const Part p : {Part{1024, 7304, 1029}, Part{48, 0, 2053}}) {
        std::vector<float> rec(1024, -1.0F);
        int NW = 0, NWMAX = 1024, IERR = 0;
        // ipos is the 1-based position of the first word wanted. It moves on by each part's NW.
        GREM73_R("RTLONG", NW, {1, 0, 0}, 1, ipos, rec, NWMAX, IERR);
        EXPECT_EQ(IERR, p.status);
        ASSERT_EQ(NW, p.nw);
        EXPECT_EQ(rec[0], p.first);
        EXPECT_EQ(rec[static_cast<std::size_t>(NW - 1)], float(p.first + NW - 1));
        ipos += NW;
    }
    // The header line plus 255 lines of 4 give 1024 values, plus the length word makes 1025. All
    // of them fit, yet the status is still 7304.
    g = next(1025);
    EXPECT_EQ(g.IERR, 7304);
    EXPECT_EQ(g.NW, 1025);
    std::vector<float> rec(1024);
    int NW = 1025, NWMAX = 1024, IERR = 0;
    // Asking for words from 1026 finds none left and yields 7332.
    GREM73_R("GCOORD", NW, {1, 0, 0}, 1, 1026, rec, NWMAX, IERR);
    EXPECT_EQ(IERR, 7332);
    // The next record comes from the line kept; cut at 6 words, 6 words left.
    g = next(6);
    EXPECT_EQ(g.name, "WDRESREF");
    EXPECT_EQ(g.IERR, 7304);
    EXPECT_EQ(g.NW, 4);
    // NWMAX is set back to 1024 before reuse, because the reader calls can write it back.
    NWMAX = 1024;
    // Continues from word 5 of the cut WDRESREF record: the 6 remaining words 5 to 10, in one
    // part.
    GREM73_R("WDRESREF", NW, {1, 0, 0}, 1, 5, rec, NWMAX, IERR);
    EXPECT_EQ(IERR, 0);
    ASSERT_EQ(NW, 6);
    EXPECT_EQ(std::vector<float>(rec.begin(), rec.begin() + 6), (std::vector<float>{5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(next().IERR, 7301);
}

// The whole-file copy of a formatted input into the direct-access output,
// read back from it.
class Copy : public Sequential {
protected:
    // Copies, then selects the output as the input.
    int copy() {
        // Copies the whole input into MD-file 1 with option 0, then selects that file as the input
        // with a default output, so that GRES73 reads the copy.
        int IERR = 0;
        MRES73(0, IERR);
        int in = 1, out = 0, status = 0;
        SELECT_RESULT_FILES(in, "BRAKOR", out, "DEFAULT", 0, status);
        EXPECT_EQ(status, 0) << printed();
        return IERR;
    }
    // Reads one record by name and reference numbers into a 4000-word buffer. Passing status is
    // optional. A negative NW yields an empty vector.
    std::vector<float> record(const std::string& name, std::array<int, 3> refs, int niref, int* status = nullptr) {
        std::vector<float> rec(4000);
        int NW = 0, IERR = 0;
        GRES73(name, NW, refs, niref, rec, 4000, IERR);
        if (status) *status = IERR;
        rec.resize(static_cast<std::size_t>(std::max(NW, 0)));
        return rec;
    }
};

TEST_F(Copy, SmallInterfaceFileArrivesWhole) {
    // The copy's input: an 8-word header, a 5-word record, a 3-line text, the W1MOTION definition,
    // and six 16-word W1MOTION records (cases c 1 to 3 times b 1 to 2), each a header line plus 3
    // lines of 4.
    std::vector<std::string> lines = {zvf("WGLOBDEF", {8, 1, 9.80665, 1025}), zvf("", {1, 300, 0, 0}),
                                      zvf("WBODCON", {5, 1, 1, 0}), zvf("", {7}),
                                      zvf("TEXT", {0, 0, 3, 72}), "HULL ONE", "SECOND", "",
                                      zvf("W1MOTION", {-4, 2, 10, 10})};
    for (int c = 1; c <= 3; ++c)
        for (int b = 1; b <= 2; ++b) {
            lines.push_back(zvf("W1MOTION", {16, double(c), double(b), 1}));
            for (int l = 0; l < 3; ++l) lines.push_back(zvf("", {c + 0.25 * l, b + 0.5, -1.0 * l, 1e-3 * c}));
        }
    lines.push_back(zvf("IEND", {0, 0, 0, 0}));
    formatted(lines);
    // The copy ends at the "IEND" line with code 0, so MRES73 reports 7301.
    EXPECT_EQ(copy(), 7301) << printed();
    EXPECT_EQ(record("WGLOBDEF", {1, 0, 0}, 1), (std::vector<float>{8, 1, 9.80665F, 1025, 1, 300, 0, 0}));
    EXPECT_EQ(record("WBODCON", {1, 0, 0}, 1), (std::vector<float>{5, 1, 1, 0, 7}));
    for (int c = 1; c <= 3; ++c)
        for (int b = 1; b <= 2; ++b) {
            const std::vector<float> r = record("W1MOTION", {c, b, 0}, 2);
            ASSERT_EQ(r.size(), 16u);
            EXPECT_EQ(r[1], float(c));
            EXPECT_EQ(r[2], float(b));
            // Words 12 to 15 are the third continuation line (l = 2), so r[12] = c + 0.25 × 2 = c
            // + 0.5.
            EXPECT_EQ(r[12], float(c + 0.5));
            EXPECT_EQ(r[15], float(1e-3 * c));
        }
    int NREC = 0, NREF = 0, IERR = 0;
    std::array<int, 3> IREF{};
    // GNRC73 must count exactly the six data records. The definition line adds none.
    GNRC73("W1MOTION", NREC, IREF, NREF, IERR);
    EXPECT_EQ(NREC, 6);
    const std::vector<float> text = record("TEXT", {1, 0, 0}, 0);
    ASSERT_EQ(text.size(), 62u);
    EXPECT_EQ(text[3], 3.0F);
    std::vector<std::string> got(3, std::string(72, '?'));
    std::string tname(8, ' ');
    int ntname = 0, nline = 0;
    GTXT73("TEXT", {1, 0, 0}, 0, tname, ntname, 3, got, nline, IERR);
    EXPECT_EQ(IERR, 0);
    EXPECT_EQ(nline, 3);
    // GTXT73 pads each returned line with blanks to 72 characters: 8 + 64.
    EXPECT_EQ(got[0], "HULL ONE" + std::string(64, ' '));
}

TEST_F(Copy, LongRecordsArriveInParts) {
    std::vector<std::string> lines;
    // A 3000-word record with its length word, a type-2 record of 301 lines,
    // a text record of 60 lines.
    lines.push_back(zvf("RTLONG", {3000, 1, 3, 4}));
    // k runs from 5 to 2997 in steps of 4, so the lines hold words 5 to 3000.
    for (int k = 5; k <= 3000; k += 4) lines.push_back(zvf("", {double(k), double(k + 1), double(k + 2), double(k + 3)}));
    lines.push_back(zvf("GCOORD", {1, 2, 3, 4}));
    // A 4-value header line plus 300 lines give 1204 values. With the length word the record has
    // 1205 words, and word k is k from k = 6 on.
    for (int k = 6; k < 6 + 4 * 300; k += 4) lines.push_back(zvf("", {double(k), double(k + 1), double(k + 2), double(k + 3)}));
    lines.push_back(zvf("TEXT", {0, 0, 60, 72}));
    for (int k = 1; k <= 60; ++k) lines.push_back("LINE " + std::to_string(k));
    lines.push_back(zvf("IEND", {0, 0, 0, 0}));
    formatted(lines);
    EXPECT_EQ(copy(), 7301) << printed();
    std::vector<float> r = record("RTLONG", {1, 0, 0}, 1);
    ASSERT_EQ(r.size(), 3000u);
    EXPECT_EQ(r[0], 3000.0F);
    EXPECT_EQ(r[3], 4.0F);
    for (int k = 5; k <= 3000; ++k) ASSERT_EQ(r[static_cast<std::size_t>(k - 1)], float(k)) << k;
    r = record("GCOORD", {1, 0, 0}, 1);
    ASSERT_EQ(r.size(), 1205u);
    EXPECT_EQ(r[0], 1205.0F);
    for (int k = 6; k <= 1205; ++k) ASSERT_EQ(r[static_cast<std::size_t>(k - 1)], float(k)) << k;
    r = record("TEXT", {1, 0, 0}, 0);
    // 5 + 60 × 19 = 1145 words, more than the 1024 that a single record part carries, so the
    // record arrives in parts.
    ASSERT_EQ(r.size(), 5u + 60 * 19);
    std::vector<std::string> got(60, std::string(72, '?'));
    std::string tname(8, ' ');
    int ntname = 0, nline = 0, IERR = 0;
    GTXT73("TEXT", {1, 0, 0}, 0, tname, ntname, 60, got, nline, IERR);
    // The routine's buffer of 1024 words holds the first 53 lines.
    EXPECT_EQ(IERR, -7335);
    EXPECT_EQ(got[52], "LINE 53" + std::string(65, ' '));
}

TEST_F(Copy, AFileIntoItselfIsRefused) {
    formatted({zvf("IEND", {0, 0, 0, 0})});
    // The same unit as input and output, both formatted, which MRES73 must refuse.
    int in = IN_UNIT, out = IN_UNIT, status = 0;
    SELECT_RESULT_FILES(in, "FORMATTED", out, "FORMATTED", 0, status);
    int IERR = 0;
    MRES73(0, IERR);
    EXPECT_EQ(IERR, 7308);
    const std::string p = printed();
    EXPECT_NE(p.find(" *** Impossible file type for operation.\nInput  file: FORMATTED   Unit  40\n"
                     "Output file: FORMATTED   Unit  40\n *** ERROR RETURN FROM MRES73, ERROR FLAG =  7308"),
              std::string::npos)
        << p;
}

// Writing sequential files: definition lines and whole copies between the
// three file kinds.
class Chain : public Sequential {
protected:
    // Skips Sequential::SetUp, so no output is created in advance. Every test selects its own
    // input and output. The toolkit is started with 3 as well as 30.
    void SetUp() override {
        ResultsTest::SetUp();
        ASSERT_EQ(open_toolkit(30, 3), 0);
    }
    void TearDown() override {
        // The writers' units are closed before Sequential's TearDown closes the input unit.
        for (int u : {41, 42, 43}) fio::close(u);
        Sequential::TearDown();
    }
    void open_unit(int unit, const std::string& file, bool is_formatted, bool old) {
        fio::OpenOptions o;
        // New for files being written, Old when a written file is read back.
        o.status = old ? fio::OpenStatus::Old : fio::OpenStatus::New;
        o.form = is_formatted ? fio::Form::Formatted : fio::Form::Unformatted;
        ASSERT_EQ(fio::open(unit, file, o), 0) << file;
    }
    // EXPECT rather than ASSERT on the selection status, so MRES73 runs and its status is returned
    // even when the selection failed.
    int copy(int in, const char* in_kind, int out, const char* out_kind) {
        int status = 0;
        SELECT_RESULT_FILES(in, in_kind, out, out_kind, 0, status);
        EXPECT_EQ(status, 0) << printed();
        int IERR = 0;
        MRES73(0, IERR);
        return IERR;
    }
    // Selects an MD-file as both input and output, before it is read or copied on after a copy
    // into it.
    void complete(int md) {
        int in = md, out = md, status = 0;
        SELECT_RESULT_FILES(in, "BRAKOR", out, "BRAKOR", 0, status);
        EXPECT_EQ(status, 0);
    }
    // The whole file as bytes, so that whole outputs can be compared exactly.
    static std::string bytes(const std::string& file) {
        std::ifstream f(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

TEST_F(Chain, DefinitionLinesOnAFormattedOutput) {
    open_unit(41, path("def.zvf"), true, false);
    int in = 0, out = 41, status = 0;
    SELECT_RESULT_FILES(in, "DEFAULT", out, "FORMATTED", 0, status);
    int IERR = 0;
    // IERR is checked only after the last call, because each call overwrites it.
    PTAB73("W1MOTION", {10, 10, 10}, 2, IERR);
    PTAB73("MYTABLE", {10, 10, 10}, 2, IERR);
    PTAB73("MYWIDE", {3, 4, 0}, 202, IERR);
    EXPECT_EQ(IERR, 0);
    fio::close(41);
    // W1MOTION writes no line. MYTABLE gets its definition line. MYWIDE gets its line, a width
    // line of 24.16 and a "FORMAT24" control line, the last in fixed-point form.
    const std::string want = zvf("MYTABLE", {-4, 2, 10, 10}) + "\n" + zvf("MYWIDE", {-5, 202, 3, 4}) + "\n" +
                             zvf("", {double(24.16F)}) + "\n" + "FORMAT24            2.00           24.16\n";
    EXPECT_EQ(bytes(path("def.zvf")), want);
}

TEST_F(Chain, FormattedToDirectToUnformattedToDirectToFormatted) {
    // The MYWIDE records between "FORMAT24" and "FORMAT16" are read in 24-column fields, and the
    // rest in 16 columns.
    std::vector<std::string> lines = {zvf("WGLOBDEF", {8, 1, 9.80665, 1025}), zvf("", {1, 300, 0, 0}),
                                      zvf("TEXT", {0, 0, 2, 72}), "FIRST TEXT LINE", "SECOND",
                                      zvf("W1MOTION", {-4, 2, 10, 10}), zvf("MYWIDE", {-5, 202, 3, 4}), zvf("", {24.16}),
                                      zvf("FORMAT24", {2, 24.16})};
    for (int c = 1; c <= 2; ++c) {
        lines.push_back(zvf("MYWIDE", {8, double(c), 1, 1.0 / 3.0}, 24));
        lines.push_back(zvf("", {1e-30, -0.5, 123456.789, -9.9999999e37}, 24));
    }
    lines.push_back(zvf("FORMAT16", {16.8}));
    for (int c = 1; c <= 2; ++c)
        for (int b = 1; b <= 2; ++b) {
            lines.push_back(zvf("W1MOTION", {9, double(c), double(b), 0.1}));
            lines.push_back(zvf("", {c * 1.5, -b * 2.25, 1e-7, 1e7}));
            lines.push_back(zvf("", {42}));
        }
    lines.push_back(zvf("GCOORD", {1, 2, 3, 4}));
    lines.push_back(zvf("", {5, 6, 7}));
    lines.push_back(zvf("BLDEP", {3, 1.5, 0, 0}));
    lines.push_back(zvf("BLDEP", {3, 2.5, 0, 0}));
    lines.push_back(zvf("BNWALO", {1, 7, 1, 2}));
    lines.push_back(zvf("", {0.5, 1.5, 2.5, 3.5}));
    lines.push_back(zvf("TDNODE", {0, 1, 105, 212}));
    for (const char* l : {"        NODES", "        FIRST LINE..", "        SECOND LINE."}) lines.push_back(l);
    lines.push_back(zvf("IEND", {0, 0, 0, 0}));
    formatted(lines);  // unit 40 in, MD-file 1 out
    // Formatted input into MD-file 1. The input's "IEND" code 0 gives 7301.
    EXPECT_EQ(copy(IN_UNIT, "FORMATTED", 1, "BRAKOR"), 7301) << printed();
    complete(1);
    open_unit(41, path("first.zvf"), true, false);
    EXPECT_EQ(copy(1, "BRAKOR", 41, "FORMATTED"), 0) << printed();
    fio::close(41);
    open_unit(42, path("copy.zvu"), false, false);
    EXPECT_EQ(copy(1, "BRAKOR", 42, "UNFORMATTED"), 0) << printed();
    fio::close(42);
    // The unformatted copy is closed after writing and reopened as Old to be read back.
    open_unit(42, path("copy.zvu"), false, true);
    std::string st = "NEW";
    OPEN73(2, "", path("second.zvn"), "", st);
    ASSERT_EQ(st, "EMPTY");
    // The unformatted copy ends with "IEND" code 1 (checked below), so reading it back reports
    // 7302.
    EXPECT_EQ(copy(42, "UNFORMATTED", 2, "BRAKOR"), 7302) << printed();
    complete(2);
    open_unit(43, path("last.zvf"), true, false);
    EXPECT_EQ(copy(2, "BRAKOR", 43, "FORMATTED"), 0) << printed();
    fio::close(43);
    const std::string first = bytes(path("first.zvf")), last = bytes(path("last.zvf"));
    // Two round trips, through unformatted and through a second direct-access file, must not
    // change a single byte of the formatted form.
    EXPECT_EQ(last, first);
    EXPECT_NE(first.find("BNWALO    1.00000000E+00  7.00000000E+00  1.00000000E+00  2.00000000E+00\n"
                         "          5.00000000E-01  1.50000000E+00  2.50000000E+00  3.50000000E+00\n"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("\n        NODES\n        FIRST LINE..\n        SECOND LINE.\n"), std::string::npos) << first;
    EXPECT_NE(first.find(zvf("MYWIDE", {8, 1, 1, double(float(1.0 / 3.0))}, 24)), std::string::npos) << first;
    EXPECT_NE(first.find("IEND                1.00            0.00            0.00            0.00\n"),
              std::string::npos)
        << first;
    // The unformatted copy begins with the record size and ends with "IEND" 1.
    const std::string u = bytes(path("copy.zvu"));
    // The last record takes 4 + 24 + 4 bytes, so its name starts 28 bytes before the end and its
    // first value 20 bytes before. The first record's name follows the 4-byte marker, and its
    // second value sits at offset 16.
    ASSERT_GT(u.size(), 56u);
    EXPECT_EQ(u.substr(4, 8), "IRECSIZE");
    float size = 0;
    std::memcpy(&size, u.data() + 16, 4);
    EXPECT_EQ(size, 1024.0F);
    EXPECT_EQ(u.substr(u.size() - 28, 8), "IEND    ");
    float code = 0;
    std::memcpy(&code, u.data() + u.size() - 20, 4);
    EXPECT_EQ(code, 1.0F);
}

// Option 2 copies only the hierarchy groups of a direct-access input.
TEST_F(Chain, OptionTwoCopiesTheHierarchyOnly) {
    // Superelement 1 with three groups, each holding two records: {1, 11} under reference 1 and
    // {2, 22} under reference 2.
    zvn_test::ZvnWriter z;
    z.superelement(1);
    for (const char* name : {"HIERARCH", "RTGROUP", "HSUPTRAN"}) {
        const int g = z.group(name, 1, {2, 0, 0}, {2, 0, 0});
        z.real_record(g, {1, 0, 0}, {1.0F, 11.0F});
        z.real_record(g, {2, 0, 0}, {2.0F, 22.0F});
    }
    z.write(path("in.zvn"));
    // The file must open as RESULTS before a superelement can be selected on it.
    ASSERT_EQ(old_input(path("in.zvn")), "RESULTS");
    int ISUP = 1, IERR = 0;
    CSEL73(ISUP, IERR);
    ASSERT_EQ(IERR, 0);
    std::string st = "NEW";
    OPEN73(2, "", path("out.zvn"), "", st);
    ASSERT_EQ(st, "EMPTY");
    int in = 1, out = 2, status = 0;
    SELECT_RESULT_FILES(in, "BRAKOR", out, "BRAKOR", 0, status);
    MRES73(2, IERR);
    EXPECT_EQ(IERR, 0) << printed();
    std::vector<std::string> copied;
    auto& t = result_file_table();
    for (int g = 1; g <= t.NGROUP; ++g)
        if (t.G(group_index(g), IFTAB) == 2) copied.push_back(t.group_name(group_index(g)));
    // RTGROUP is not copied by option 2.
    EXPECT_EQ(copied, (std::vector<std::string>{"HIERARCH", "HSUPTRAN"}));
    complete(2);
    std::vector<float> rec(4);
    int NW = 0;
    GRES73("HSUPTRAN", NW, {2, 0, 0}, 1, rec, 4, IERR);
    EXPECT_EQ(IERR, 0);
    EXPECT_EQ(rec[2], 22.0F);
    // Option 0 copies every group, also into a table defined on the output first.
    st = "NEW";
    OPEN73(3, "", path("all.zvn"), "", st);
    ASSERT_EQ(st, "EMPTY");
    in = 1;
    out = 3;
    SELECT_RESULT_FILES(in, "BRAKOR", out, "BRAKOR", 0, status);
    // RTGROUP is defined on the output before the copy, so it comes first among file 3's groups.
    PTAB73("RTGROUP", {5, 0, 0}, 1, IERR);
    ASSERT_EQ(IERR, 0);
    MRES73(0, IERR);
    EXPECT_EQ(IERR, 0) << printed();
    copied.clear();
    for (int g = 1; g <= t.NGROUP; ++g)
        if (t.G(group_index(g), IFTAB) == 3) copied.push_back(t.group_name(group_index(g)));
    // group_name gives 8 columns, hence the blank in "RTGROUP ".
    EXPECT_EQ(copied, (std::vector<std::string>{"RTGROUP ", "HIERARCH", "HSUPTRAN"}));
    int on3 = 0;
    for (int g = 1; g <= t.NGROUP; ++g)
        if (t.G(group_index(g), IFTAB) == 3 && t.group_name(group_index(g)) == "RTGROUP ") on3 = group_index(g);
    ASSERT_GT(on3, 0);
    // After the copy, the group defined first on file 3 has NWTAB 2, not the first dimension 5
    // passed to PTAB73.
    EXPECT_EQ(t.G(on3, NWTAB), 2);
    complete(3);
    GRES73("RTGROUP", NW, {2, 0, 0}, 1, rec, 4, IERR);
    EXPECT_EQ(IERR, 0);
    EXPECT_EQ(rec[2], 22.0F);
}

// gfortran as an independent reader and writer of unformatted files.
TEST_F(Chain, GfortranReadsOurUnformattedFileAndWeReadItsFile) {
    // Values chosen to test rounding: 123456.789, and −9.9999999e37, which as a float is written
    // −9.99999968E+37.
    const std::vector<std::string> lines = {zvf("WDRESREF", {11, 4, -0.5, 1.0e-30}),
                                            zvf("", {123456.789, -9.9999999e37, 0, 7.25}), zvf("", {1, 2, 3}),
                                            zvf("TEXT", {0, 0, 2, 72}), "FIRST LINE OF OURS", std::string(72, 'z'),
                                            zvf("GCOORD", {1, 2, 3, 4}), zvf("", {5, 6, 7, 8}), zvf("IEND", {1, 0, 0, 0})};
    formatted(lines);
    open_unit(41, path("ours.zvf"), true, false);
    EXPECT_EQ(copy(IN_UNIT, "FORMATTED", 41, "FORMATTED"), 7302) << printed();
    fio::close(41);
    // The first copy read the formatted input through to its end, so the file is written again and
    // reopened before the second copy.
    fio::close(IN_UNIT);
    formatted(lines);
    open_unit(42, path("ours.zvu"), false, false);
    EXPECT_EQ(copy(IN_UNIT, "FORMATTED", 42, "UNFORMATTED"), 7302) << printed();
    fio::close(42);
    const std::string ours = bytes(path("ours.zvf"));
    EXPECT_NE(ours.find("          1.23456789E+05 -9.99999968E+37  0.00000000E+00  7.25000000E+00\n"), std::string::npos)
        << ours;
    // zvu_oracle reads our unformatted file and must print exactly our own formatted copy.
    EXPECT_EQ(e2e::oracle_output("zvu_oracle", "read " + path("ours.zvu")), ours);
    // The file gfortran writes, copied into a formatted file by us: the lines it printed.
    const std::string printed_by_oracle = e2e::oracle_output("zvu_oracle", "write " + path("oracle.zvu"));
    open_unit(42, path("oracle.zvu"), false, true);
    open_unit(43, path("oracle.zvf"), true, false);
    // Reading the oracle's unformatted file and writing it formatted must reproduce the lines the
    // oracle printed.
    EXPECT_EQ(copy(42, "UNFORMATTED", 43, "FORMATTED"), 7302) << printed();
    fio::close(43);
    EXPECT_EQ(bytes(path("oracle.zvf")), printed_by_oracle);
}

// hydro_dump lists the same records of a formatted file and of its copy.
TEST(ResultsCopyTool, CopyListsTheRecordsOfTheFormattedFile) {
    e2e::ScratchDir dir;
    // The ".ZVF" extension makes hydro_dump treat the file as formatted, and ".ZVN" for the copy's
    // output makes it direct-access.
    const std::string small = (dir / "small.ZVF").string();
    {
        std::ofstream f(small);
        for (const std::string& l :
             {zvf("WGLOBDEF", {8, 1, 9.80665, 1025}), zvf("", {1, 300, 0, 0}), zvf("WBODCON", {5, 1, 1, 0}), zvf("", {7}),
              zvf("TEXT", {0, 0, 1, 72}), std::string("HELLO"), zvf("W1MOTION", {-4, 2, 10, 10}),
              zvf("W1MOTION", {5, 1, 1, 2}), zvf("", {3}), zvf("IEND", {0, 0, 0, 0})})
            f << l << "\n";
    }
    // Collects the lines that start with "record " and sorts them. The sequential dump lists
    // records in file order while the copy is listed group by group, so only the sorted sets can
    // be compared.
    auto records = [](const std::string& out) {
        std::vector<std::string> r;
        std::size_t at = 0;
        while ((at = out.find("record ", at)) != std::string::npos) {
            const std::size_t end = out.find('\n', at);
            r.push_back(out.substr(at, end - at));
            at = end;
        }
        std::sort(r.begin(), r.end());
        return r;
    };
    const std::string dumped = e2e::command_output(std::string(HYDRO_DUMP_EXE) + " results-dump " + small);
    const std::string copied =
        e2e::command_output(std::string(HYDRO_DUMP_EXE) + " results-copy " + small + " " + (dir / "out.ZVN").string());
    EXPECT_NE(copied.find("copy 7301\n"), std::string::npos) << copied;
    // Four records are expected from this file.
    EXPECT_EQ(records(dumped).size(), 4u) << dumped;
    EXPECT_EQ(records(copied), records(dumped)) << copied;
}

// The writer's three line forms against gfortran for a table of values.
TEST_F(Chain, WriterLinesEqualGfortran) {
    open_unit(41, path("lines.zvf"), true, false);
    int in = 0, out = 41, status = 0;
    SELECT_RESULT_FILES(in, "DEFAULT", out, "FORMATTED", 0, status);
    const std::vector<float> rec = {6.0F, 0.0F, -0.5F, 1.0e-30F, 123456.789F, -9.9999999e37F};
    int IERR = 0, nwmax = 6;
    // The first GCOORD line is written at the default width.
    PRES73("GCOORD", 6, rec, nwmax, IERR);
    EXPECT_EQ(IERR, 0);
    // Sets the output slot's field width to 24 directly, so the second GCOORD is written in
    // 24-column fields.
    result_file_table().field_width[static_cast<std::size_t>(result_file_table().output_slot)] = 24;
    nwmax = 6;
    PRES73("GCOORD", 6, rec, nwmax, IERR);
    nwmax = 4;
    // "IEND" gets words 2 to 5 of rec: 0, −0.5, 1e−30 and 123456.789.
    PRES73("IEND", 4, std::vector<float>(rec.begin() + 1, rec.begin() + 5), nwmax, IERR);
    EXPECT_EQ(IERR, 0);
    fio::close(41);
    EXPECT_EQ(bytes(path("lines.zvf")), e2e::oracle_output("zvu_oracle", "lines"));
}

// Refusals of the sequential writers and readers.
TEST_F(Chain, ImpossibleWidthsLengthsAndRecordSizesAreRefused) {
    open_unit(42, path("refused.zvu"), false, false);
    int in = 0, out = 42, status = 0;
    SELECT_RESULT_FILES(in, "DEFAULT", out, "UNFORMATTED", 0, status);
    int IERR = 0, nwmax = 4;
    // A width of 20 is refused on the unformatted writer with −7317, and the log names the width.
    PRES73("FORMAT20", 4, std::vector<float>{2, 20, 0, 0}, nwmax, IERR);
    EXPECT_EQ(IERR, -7317);
    nwmax = 4;
    // "IRECSIZE" is refused as a group through PREM73 with −7339.
    PREM73("IRECSIZE", 4, {0, 0, 0}, 0, 1, std::vector<float>{2, 8, 0, 0}, nwmax, IERR);
    EXPECT_EQ(IERR, -7339);
    fio::close(42);
    const std::string p = printed();
    EXPECT_NE(p.find("     Impossible field width:      20\n"), std::string::npos) << p;
    EXPECT_NE(p.find("     Impossible data group type. IDGR:IRECSIZE\n *** ERROR RETURN FROM PREM73, ERROR FLAG = -7339"),
              std::string::npos)
        << p;
    // A text group whose lines claim more than 80 characters.
    formatted({zvf("TDNODE", {5, 1, 0, 181}), "        x"});
    Got g = next();
    EXPECT_EQ(g.IERR, -7326);
}

}  // namespace

}  // namespace sequential_read_tests
