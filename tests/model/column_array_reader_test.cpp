// ctest-labels: model_env
// The column-array reader: scan and read passes, short files, errors.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/column_array_reader.hpp"
#include "platform/fio/fio.hpp"
#include "support/scratch.hpp"

namespace column_array_reader_tests {

using namespace talvex;

namespace {

// Three distinct unit numbers: the data file RASCIIN opens and closes itself, and the screen and
// report units the fixture keeps open, so a test can check the data unit is closed afterwards
// while the message units stay usable.
constexpr int kFile = 40, kScreen = 41, kReport = 42;

// Runs each test inside a scratch directory with fio reset and the screen and report units writing
// SCREEN.TXT and REPORT.TXT, so every message RASCIIN writes can be read back as text.
class Rasciin : public ::testing::Test {
protected:
    e2e::ScratchDir dir;
    std::filesystem::path old;
    // ND1 is the row capacity and ND2 the column capacity of a; the parameter-error cases go one
    // past each (21 rows, 7 columns).
    int ND1 = 20, ND2 = 6;
    // Filled with -1 so an element the reader never wrote shows up, e.g. the zeros expected past
    // the last value read in the single-column test.
    std::vector<float> a = std::vector<float>(static_cast<std::size_t>(ND1 * ND2), -1.0f);
    // ncol and nrow start at -5 and status at 9 so a test can see whether a call wrote them; the
    // header-only test relies on -5 surviving the scan.
    int nsamp = 0, nhead = 0, ncol = -5, nrow = -5, status = 9;
    float samp = 0.25f;

    // The directory change comes first so the relative names given to fio::open and RASCIIN
    // resolve inside the scratch directory.
    void SetUp() override {
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        fio::reset();
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        fio::open(kScreen, "SCREEN.TXT", o);
        fio::open(kReport, "REPORT.TXT", o);
    }
    // fio is reset before the old directory is restored so open units are closed while their files
    // are still in the scratch directory.
    void TearDown() override {
        fio::reset();
        std::filesystem::current_path(old);
    }
    // Reads a as a 1-based, column-major ND1 x ND2 array: at(2,3) is index 1 + 2*20 = 41.
    float at(int i, int k) const {
        return a[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(ND1)];
    }
    // Scan pass with nser 0; the row, column and head counts come back in nrow, ncol and nhead.
    void scan(const std::string& name) {
        std::string n = name;
        RASCIIN(RASCIIN_SCAN, 1, kFile, n, ND1, ND2, 0, nsamp, nhead, a, ncol, nrow, samp, 1, 2,
                kScreen, kReport, status);
    }
    // nsamp carries the requested row count in and, as the tests show, the count actually read
    // back out.
    void read(const std::string& name, int nser, int n) {
        std::string s = name;
        nsamp = n;
        RASCIIN(RASCIIN_READ, 1, kFile, s, ND1, ND2, nser, nsamp, nhead, a, ncol, nrow, samp, 1,
                2, kScreen, kReport, status);
    }
    // Flushes every unit first, or output still buffered by fio would be missing from the file
    // text.
    std::string screen() {
        fio::flush_all();
        return dir.read("SCREEN.TXT");
    }
};

// Three head lines, then ten rows i, 10i, 100i, 1000i, with a comma after the second number so ",
// " also has to work as a separator.
std::string table_file() {
    std::string s = "Spectrum of the test\n\n3 columns follow x\n";
    for (int i = 1; i <= 10; ++i)
        s += std::to_string(i) + " " + std::to_string(10 * i) + ", " + std::to_string(100 * i) +
             " " + std::to_string(1000 * i) + "\n";
    return s;
}

TEST_F(Rasciin, ScanAndReadOfHeadAndRows) {
    dir.write("t.dat", table_file());
    // The leading blanks in the name must be passed over for the open to succeed.
    scan("  t.dat");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nhead, 3);
    EXPECT_EQ(ncol, 4);
    EXPECT_EQ(nrow, 10);
    read("t.dat", 4, 10);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nsamp, 10);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(at(i, 1), static_cast<float>(i));
        EXPECT_EQ(at(i, 4), static_cast<float>(1000 * i));
    }
    EXPECT_EQ(samp, 0.25f);
    EXPECT_EQ(screen(), "");
    EXPECT_FALSE(fio::inquire_unit(kFile).connected);
}

// The first data line "1 2 3" fixes three columns, so "4 5" and "6" join into row 2 and "7 8 9" is
// row 3.
TEST_F(Rasciin, RowSplitOverTwoLinesIsOneRow) {
    dir.write("s.dat", "head\n1 2 3\n4 5\n6\n7 8 9\n");
    scan("s.dat");
    EXPECT_EQ(ncol, 3);
    EXPECT_EQ(nrow, 3);
    read("s.dat", 3, 3);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(at(2, 1), 4.0f);
    EXPECT_EQ(at(2, 3), 6.0f);
    EXPECT_EQ(at(3, 3), 9.0f);
}

// Asks for 12 rows of a 10-row file: status 1 and nsamp cut to 10. The failing line is 14 = 3 head
// lines + 10 rows + 1, the first line past the data.
TEST_F(Rasciin, ShortFileGivesWarningAndCount) {
    dir.write("t.dat", table_file());
    scan("t.dat");
    read("t.dat", 4, 12);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(nsamp, 10);
    EXPECT_EQ(at(10, 2), 100.0f);
    const std::string s = screen();
    EXPECT_NE(s.find("\n *** WARNING from routine RASCIIN\n"), std::string::npos) << s;
    EXPECT_NE(s.find(" *** ERROR in reading from file: t.dat\n"), std::string::npos);
    EXPECT_NE(s.find("     Not possible to decode line      14\n"), std::string::npos) << s;
    EXPECT_NE(s.find("     First number read from previous line="), std::string::npos);
    EXPECT_EQ(dir.read("REPORT.TXT"), s);  // file level 2: also on the report unit
}

// With one column, the scan counts line records (6), but the read takes values, so "2 3" gives two
// rows: 1.5, 2, 3, -99999, 5, 6, 7 is seven values. Rows 8 to 10 end up 0, not the fixture's -1.
TEST_F(Rasciin, SingleColumnCountsWhatWasRead) {
    dir.write("c.dat", "values\n1.5\n2 3\n-99999.0\n5\n6\n7\n");
    scan("c.dat");
    EXPECT_EQ(ncol, 1);
    EXPECT_EQ(nrow, 6);  // one value per line record: "2 3" counts once
    read("c.dat", 1, 10);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(nsamp, 7);
    const float expected[] = {1.5f, 2, 3, -99999.0f, 5, 6, 7, 0, 0, 0};
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(at(i, 1), expected[i - 1]) << i;
    const std::string s = screen();
    EXPECT_NE(s.find("     Number of samples read without error=      7\n"), std::string::npos) << s;
    EXPECT_NE(s.find("     Last sample read ="), std::string::npos);
    EXPECT_NE(s.find("      Parameter NSAMP  =  10 is changed to   7\n"), std::string::npos) << s;
}

// Rows beyond ND1 (21 > 20), columns beyond ND2 (7 > 6) and zero counts are each rejected with
// status -1 before the data unit is left connected.
TEST_F(Rasciin, ParameterErrorsAndMissingFile) {
    dir.write("t.dat", table_file());
    struct Case {
        int nser, n;
        std::string expected;
    };
    const std::vector<Case> cases{
        {4, 0, "\n *** ERROR in routine RASCIIN\n\n      Parameter NSAMP  =   0 NOT allowed\n"},
        {0, 5, "\n *** ERROR in routine RASCIIN\n\n      Parameter NSER   =   0 NOT allowed\n"},
        {4, 21,
         "\n *** ERROR in routine RASCIIN\n\n      Parameter ND1    =  20\n"
         "      Parameter NSAMP  =  21 NOT allowed\n"},
        {7, 5,
         "\n *** ERROR in routine RASCIIN\n\n      Parameter ND2    =   6\n"
         "      Parameter NSER   =   7 NOT allowed\n"},
    };
    for (const auto& c : cases) {
        // The screen file is removed and reopened for each case so screen() returns only that
        // case's message, compared whole.
        fio::close(kScreen);
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        std::filesystem::remove(dir.path() / "SCREEN.TXT");
        fio::open(kScreen, "SCREEN.TXT", o);
        read("t.dat", c.nser, c.n);
        EXPECT_EQ(status, -1);
        EXPECT_EQ(screen(), c.expected);
        EXPECT_FALSE(fio::inquire_unit(kFile).connected);
    }
    read("missing.dat", 4, 5);
    EXPECT_EQ(status, -1);
    EXPECT_NE(screen().find(" *** ERROR ** CANNOT OPEN FILE missing.dat\n"), std::string::npos);
}

// A file with only head lines: the scan returns nhead -1, leaves ncol and nrow at their -5 and
// writes nothing.
TEST_F(Rasciin, NoDataRowLeavesCountsAndReadShowsFileFormat) {
    dir.write("h.dat", "only\nhead lines\n");
    scan("h.dat");
    EXPECT_EQ(nhead, -1);
    EXPECT_EQ(ncol, -5);
    EXPECT_EQ(nrow, -5);
    EXPECT_EQ(screen(), "");
    nhead = 0;
    read("h.dat", 2, 2);
    EXPECT_EQ(status, -1);
    const std::string s = screen();
    EXPECT_NE(s.find(" *** ERROR reading line     3 from file\n"), std::string::npos) << s;
    EXPECT_NE(s.find("       NROW    Number of rows (number of samples in each series)\n"),
              std::string::npos);
    EXPECT_NE(s.find("           Arr(NROW,1) Arr(NROW,3)   .    .  Arr(NROW,NCOL)\n"),
              std::string::npos);
}

}  // namespace

}  // namespace column_array_reader_tests
