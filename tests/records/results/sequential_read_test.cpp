// ctest-labels: results_sequential
// Records read from hand-written formatted and unformatted sequential
// results files: record layouts by group type, control lines, definition
// lines, cuts and the end of the data.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fio/fio.hpp"
#include "results_fixture.hpp"

using namespace brakor;
using results_test::index_of;
using results_test::ResultsTest;

namespace {

constexpr int IN_UNIT = 40;

// A formatted line as the files carry it: the name in 8 columns, then the
// values in fields of w columns (C's exponent form, one digit before the point).
std::string zvf(const std::string& name, std::initializer_list<double> values, int w = 16) {
    std::string s = name;
    s.resize(8, ' ');
    char b[64];
    for (double v : values) {
        std::snprintf(b, sizeof b, "%*.*E", w, w == 24 ? 16 : 8, v);
        s += b;
    }
    return s;
}

// An unformatted line: 8 name bytes and four 4-byte reals; or bare reals.
std::vector<char> zvu(const std::string& name, std::initializer_list<float> values) {
    std::string n = name;
    n.resize(8, ' ');
    std::vector<char> r(n.begin(), n.end());
    for (float v : values) {
        const char* p = reinterpret_cast<const char*>(&v);
        r.insert(r.end(), p, p + 4);
    }
    return r;
}
std::vector<char> bare(const std::vector<float>& values) {
    std::vector<char> r(values.size() * 4);
    std::memcpy(r.data(), values.data(), r.size());
    return r;
}

class Sequential : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        ASSERT_EQ(open_toolkit(30), 0);
        new_output();
    }
    void TearDown() override {
        fio::close(IN_UNIT);
        ResultsTest::TearDown();
    }
    void formatted(const std::vector<std::string>& lines) {
        const std::string file = path("in.zvf");
        std::ofstream f(file);
        for (const auto& l : lines) f << l << "\n";
        f.close();
        select(file, true);
    }
    void unformatted(const std::vector<std::vector<char>>& records) {
        const std::string file = path("in.zvu");
        std::ofstream f(file, std::ios::binary);
        for (const auto& r : records) {
            const std::uint32_t n = static_cast<std::uint32_t>(r.size());
            f.write(reinterpret_cast<const char*>(&n), 4);
            f.write(r.data(), static_cast<std::streamsize>(r.size()));
            f.write(reinterpret_cast<const char*>(&n), 4);
        }
        f.close();
        select(file, false);
    }
    void select(const std::string& file, bool is_formatted) {
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Old;
        o.form = is_formatted ? fio::Form::Formatted : fio::Form::Unformatted;
        ASSERT_EQ(fio::open(IN_UNIT, file, o), 0);
        int in = IN_UNIT, out = 1, status = 0;
        SELECT_RESULT_FILES(in, is_formatted ? "FORMATTED" : "UNFORMATTED", out, "BRAKOR", 0, status);
        ASSERT_EQ(status, 0) << printed();
    }
    struct Got {
        std::string name;
        int NW = 0, NWMAX = 0, IERR = 0;
        std::vector<float> rec;
    };
    Got next(int nwmax = 200, bool copy_reader = true) {
        Got g;
        std::vector<float> rec(static_cast<std::size_t>(std::max(nwmax, 5)), -99.0F);
        g.NWMAX = nwmax;
        if (copy_reader)
            GREC73_R(g.name, g.NW, rec, g.NWMAX, g.IERR);
        else
            GREC73(g.name, g.NW, rec, g.NWMAX, g.IERR);
        g.rec.assign(rec.begin(), rec.begin() + std::max(g.NW, 0));
        return g;
    }
};

TEST_F(Sequential, LengthWordRecordsAndTheirCut) {
    const std::vector<std::string> lines = {zvf("WDRESREF", {10, 1, 0, 0}), zvf("", {5, 6, 7, 8}), zvf("", {9, 10}),
                                            zvf("IEND", {0, 0, 0, 0})};
    formatted(lines);
    // A catalogue group without a table on the files: its lookup status stays.
    Got g = next();
    EXPECT_EQ(g.IERR, 7309);
    EXPECT_EQ(g.name, "WDRESREF");
    EXPECT_EQ(g.rec, (std::vector<float>{10, 1, 0, 0, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(next().IERR, 7301);
    fio::close(IN_UNIT);
    formatted(lines);
    g = next(6);
    EXPECT_EQ(g.IERR, 7304);
    EXPECT_EQ(g.NW, 4);
    EXPECT_EQ(result_file_table().pending_values[static_cast<std::size_t>(result_file_table().input_slot)][0], 6.0F);
}

TEST_F(Sequential, LinesWithoutLengthWordArePaddedToWholeLines) {
    formatted({zvf("GCOORD", {1, 2.5, 3.5, 4.5}), zvf("", {5.5, 6.5}), zvf("IEND", {0, 0, 0, 0})});
    Got g = next();
    EXPECT_EQ(g.IERR, 7309);
    EXPECT_EQ(g.rec, (std::vector<float>{9, 1, 2.5, 3.5, 4.5, 5.5, 6.5, 0, 0}));
    EXPECT_EQ(next().IERR, 7301);
    // Running into the physical end: the record whole, then the end.
    fio::close(IN_UNIT);
    formatted({zvf("GCOORD", {2, 1, 1, 1}), zvf("", {2, 2, 2, 2})});
    g = next();
    EXPECT_EQ(g.IERR, 7309);
    EXPECT_EQ(g.NW, 9);
    EXPECT_EQ(next().IERR, -7301);
    EXPECT_NE(printed().find("     End of result file data.\n"), std::string::npos);
}

TEST_F(Sequential, ControlLinesAndWidths) {
    formatted({zvf("FORMAT24", {2, 24.16}), zvf("WDRESREF", {5, 1, 0.125, 1e-20}, 24), zvf("", {3.25}, 24),
               zvf("FORMAT16", {16.8}), zvf("", {1, 2, 3, 4}), zvf("WDRESREF", {4, 2, 0, 0}),
               zvf("IEND", {1, 0, 0, 0}), zvf("IEND", {4, 0, 0, 0})});
    Got g = next();
    EXPECT_EQ(g.IERR, 7354);
    EXPECT_EQ(g.NW, 0);
    g = next();
    EXPECT_EQ(g.IERR, 7309);
    EXPECT_EQ(g.rec, (std::vector<float>{5, 1, 0.125F, 1e-20F, 3.25F}));
    g = next();
    EXPECT_EQ(g.name, "WDRESREF");
    EXPECT_EQ(g.rec, (std::vector<float>{4, 2, 0, 0}));
    EXPECT_EQ(next().IERR, 7302);
    EXPECT_EQ(next().IERR, 7301);
    EXPECT_EQ(next().IERR, -7301);
    EXPECT_NE(printed().find("     Unsupported data type ignored.\n"), std::string::npos) << printed();
    // A width that is neither 16 nor 24: refused.
    fio::close(IN_UNIT);
    formatted({zvf("FORMAT20", {20, 20})});
    EXPECT_EQ(next().IERR, -7326);
}

TEST_F(Sequential, TextRecordsPackTheirLines) {
    formatted({zvf("TEXT", {0, 0, 3, 72}), "FIRST LINE", std::string(72, 'x'), "", zvf("IEND", {0, 0, 0, 0})});
    Got g = next();
    EXPECT_EQ(g.IERR, 0) << printed();
    ASSERT_EQ(g.NW, 62);
    EXPECT_EQ(g.rec[0], 62.0F);
    EXPECT_EQ(g.rec[3], 3.0F);
    std::vector<std::int32_t> words(g.rec.size());
    std::memcpy(words.data(), g.rec.data(), words.size() * 4);
    std::string text(72, ' ');
    int nchar = 0, nw = 0;
    TEXT_WORDS_CODE(text, nchar, std::span<std::int32_t>(words).subspan(24), nw, 2);
    EXPECT_EQ(text, std::string(72, 'x'));
    // Cut between lines: the line count and the next line kept for the continuation.
    fio::close(IN_UNIT);
    formatted({zvf("TEXT", {0, 0, 3, 72}), "A", "B", "C"});
    g = next(30);
    EXPECT_EQ(g.IERR, 7304);
    EXPECT_EQ(g.NW, 24);
    EXPECT_EQ(g.NWMAX, 24);
}

TEST_F(Sequential, DefinitionLinesDefineTablesOnTheOutput) {
    unformatted({zvu("W1MOTION", {-4, 2, 20, 36}), zvu("W1MOTION", {16, 1, 1, 0.5F}), zvu("", {1, 2, 3, 4}),
                 zvu("", {5, 6, 7, 8}), zvu("", {9, 10, 11, 12}), zvu("IEND", {0, 0, 0, 0})});
    Got g = next();
    EXPECT_EQ(g.IERR, 0) << printed();
    EXPECT_EQ(g.name, "W1MOTION");
    EXPECT_EQ(g.NW, 16);
    EXPECT_EQ(g.rec[15], 12.0F);
    const int IND = index_of("W1MOTION");
    ASSERT_GT(IND, 0);
    EXPECT_EQ(result_file_table().G(IND, NWALL), 20);
    EXPECT_EQ(result_file_table().G(IND, NWAL2), 36);
    EXPECT_EQ(result_file_table().G(IND, NRTAB) % 100, 2);
    // On a formatted input whose output holds the table: an ordinary line.
    fio::close(IN_UNIT);
    formatted({zvf("W1MOTION", {-4, 2, 20, 36})});
    g = next();
    EXPECT_EQ(g.IERR, 0);
    EXPECT_EQ(g.rec[0], -4.0F);
}

TEST_F(Sequential, UnformattedRecordsInBareRecordsOfTheRecordSize) {
    std::vector<float> words(2100);
    for (int k = 0; k < 2100; ++k) words[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
    words[0] = 2100;
    unformatted({zvu("IRECSIZE", {2, 1024, 0, 0}), zvu("RTLONG", {2100, 2, 3, 4}),
                 bare(std::vector<float>(words.begin() + 4, words.begin() + 1028)),
                 bare(std::vector<float>(words.begin() + 1028, words.begin() + 2052)),
                 bare(std::vector<float>(words.begin() + 2052, words.end())), zvu("IEND", {0, 0, 0, 0})});
    Got g = next(1028);
    EXPECT_EQ(g.IERR, 7304) << printed();
    EXPECT_EQ(g.NW, 1028);
    EXPECT_EQ(g.rec[1027], 1028.0F);
    EXPECT_EQ(result_file_table().pending_values[static_cast<std::size_t>(result_file_table().input_slot)][0], 1072.0F);
}

TEST_F(Sequential, ReadErrorsAreReported) {
    formatted({zvf("WDRESREF", {6, 1, 0, 0}), "        xyz"});
    Got g = next(200, false);
    EXPECT_EQ(g.IERR, -7326);
    const std::string p = printed();
    EXPECT_NE(p.find("     Error reading formatted results file.\n"), std::string::npos) << p;
    EXPECT_NE(p.find(" Unit  40"), std::string::npos) << p;
    EXPECT_NE(p.find(" *** ERROR RETURN FROM GREC73, ERROR FLAG = -7326"), std::string::npos) << p;
}

}  // namespace
