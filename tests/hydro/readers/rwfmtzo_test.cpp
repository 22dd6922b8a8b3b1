// ctest-labels: tarno_rao
// The transfer-function reader against files written from known functions,
// and its failure reports.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "hydro/readers/rao_store.hpp"
#include "hydro/readers/rwfmtzo.hpp"
#include "hydro/readers/tarno_fixture.hpp"

namespace talvex::rwfmtzo_tests {
namespace {

using namespace tarno_test;

// Fixture whose members receive every output of RWFMTZO; value, isympr and status start at values
// the reader is expected to overwrite, and FailureReports uses value to see which cases reach the
// point where it is set.
class Rwfmtzo : public VesselFileTest {
protected:
    // open_vessel supplies the text as the vessel file on VESSEL_UNIT, and RWFMTZO reports to
    // ERR_UNIT; the members are reused, so a second read in one test starts from what the first
    // left behind.
    void read(const std::string& file) {
        open_vessel(file);
        RWFMTZO(wfm, fre, dir, value, title, isympr, VESSEL_UNIT, ERR_UNIT, status);
    }
    // Indexed (frequency, direction, motion) with six motions, as the loops below walk them.
    HydroArray<std::complex<float>> wfm;
    HydroArray<float> fre, dir;
    // Filled from record 30300: 7.5 when that record holds 7.5, and 1.0e6 when the directions are
    // read but no 30300 follows.
    float value = 1000.0f;
    std::string title;
    // Symmetry code from the second word of 30200: 1 for the half-circle file, and 0 once
    // RAO_STORE has completed the circle.
    int isympr = -5;
    int status = 99;
};

// A half circle written from the analytic functions, read and completed,
// equals the analytic full circle.
TEST_F(Rwfmtzo, HalfCircleRoundTripEqualsTheAnalyticFullCircle) {
    const std::vector<double> freqs = twelve_frequencies();
    // Directions 0 to 180 degrees in 45-degree steps with symmetry code 1, so only the half circle
    // is in the file.
    read(tarno_rao_file(freqs, {0, 45, 90, 135, 180}, 1));
    ASSERT_EQ(status, 0) << reports();
    EXPECT_EQ(reports(), "");
    EXPECT_EQ(title, std::string(" Symmetric test vessel") + std::string(132 - 22, ' '));
    EXPECT_EQ(value, 250.0f);
    EXPECT_EQ(isympr, 1);
    ASSERT_EQ(fre.size(), 12u);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(fre(i), static_cast<float>(freqs[static_cast<std::size_t>(i - 1)]));
    ASSERT_EQ(dir.size(), 5u);
    // Directions come back in radians: 180 degrees reads as float pi.
    EXPECT_EQ(dir(5), 3.1415927f);

    // Mirrors the half circle onto the other half: the 5 directions become 9, from 0 to 2 pi in
    // pi/4 steps, and isympr drops to 0.
    RAO_STORE(wfm, dir, fre, isympr);
    EXPECT_EQ(isympr, 0);
    ASSERT_EQ(dir.size(), 9u);
    EXPECT_EQ(dir(9), 6.2831855f);
    for (int k = 1; k <= 9; ++k) {
        EXPECT_NEAR(dir(k), (k - 1) * M_PI / 4.0, 1e-6) << k;
        if (k > 1) {
            EXPECT_GT(dir(k), dir(k - 1));
        }
    }
    for (int l = 1; l <= 6; ++l)
        for (int k = 1; k <= 9; ++k)
            for (int i = 1; i <= 12; ++i) {
                const std::complex<double> t = transfer(l, freqs[static_cast<std::size_t>(i - 1)], dir(k));
                const std::complex<double> got(wfm(i, k, l));
                // A mixed bound, 1e-5 times (1 + |t|), so both small and large transfer values are
                // held to a fitting tolerance.
                EXPECT_LE(std::abs(got - t), 1e-5 * (1.0 + std::abs(t))) << "motion " << l << " dir " << k;
            }
}

// Each 311nn record is an amplitude and a phase in degrees, six in a row per direction (31101 to
// 31118 for three directions); the value is amplitude times exp(i phase): 2 at 90 gives 2i, 1 at
// -90 gives -i, 3 at 45 gives 3/sqrt 2 on both parts.
TEST_F(Rwfmtzo, AmplitudeAndPhaseInClosedForm) {
    read(
        "30000 closed form\n30100 1\n30101 0.5\n30200 3 0\n30201 0 90 180\n"
        "31101 2 90\n31102 2 0\n31103 1 180\n31104 1 -90\n31105 3 45\n31106 0 0\n"
        "31107 2 90\n31108 2 0\n31109 1 180\n31110 1 -90\n31111 3 45\n31112 0 0\n"
        "31113 2 90\n31114 2 0\n31115 1 180\n31116 1 -90\n31117 3 45\n31118 0 0\n");
    ASSERT_EQ(status, 0) << reports();
    EXPECT_EQ(value, 1.0e6f);  // no record 30300
    EXPECT_EQ(isympr, 0);
    ASSERT_EQ(dir.size(), 3u);
    EXPECT_EQ(dir(1), 0.0f);
    EXPECT_EQ(dir(2), 3.1415927f / 2.0f);
    EXPECT_EQ(dir(3), 3.1415927f);
    for (int j = 1; j <= 3; ++j) {
        EXPECT_NEAR(wfm(1, j, 1).real(), 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ(wfm(1, j, 1).imag(), 2.0f);
        EXPECT_EQ(wfm(1, j, 2), std::complex<float>(2.0f, 0.0f));
        EXPECT_FLOAT_EQ(wfm(1, j, 3).real(), -1.0f);
        EXPECT_NEAR(wfm(1, j, 4).imag(), -1.0f, 1e-6f);
        EXPECT_NEAR(wfm(1, j, 5).real(), 3.0f / std::sqrt(2.0f), 1e-6f);
        EXPECT_NEAR(wfm(1, j, 5).imag(), 3.0f / std::sqrt(2.0f), 1e-6f);
    }
}

// The second word of 30200 is rounded half away from zero: 0.6 gives 1, 0.4 gives 0, 2.5 gives 3.
TEST_F(Rwfmtzo, SymmetryCodeIsRoundedHalfAwayFromZero) {
    struct Case {
        const char* code;
        int expected;
    } cases[] = {{"1.0", 1}, {"0.6", 1}, {"0.4", 0}, {"2.5", 3}, {"1.5", 2}};
    for (const Case& c : cases) {
        // One frequency and one direction, so six 311nn records, one per motion, complete the
        // block.
        read(std::string("30000 t\n30100 1\n30101 0.5\n30200 1 ") + c.code +
             "\n30201 0\n31101 1 0\n31102 1 0\n31103 1 0\n31104 1 0\n31105 1 0\n31106 1 0\n");
        EXPECT_EQ(status, 0) << c.code;
        EXPECT_EQ(isympr, c.expected) << c.code;
    }
}

// One case per failure of the reader: the exact report, its severity and
// the status.
TEST_F(Rwfmtzo, FailureReports) {
    // head gives two frequencies, dirs one direction at 0 with symmetry code 0, and six the twelve
    // records that two frequencies times one direction times six motions need.
    const std::string head = "30000 t\n30100 2\n30101 0.1 0.2\n";
    const std::string dirs = "30200 1 0\n30201 0\n";
    std::string six;
    for (int k = 1; k <= 12; ++k) six += std::to_string(31100 + k) + " 1 0\n";
    // 30100 announces seven frequencies; 30101 holds five, and the next record is 30103 where
    // READ5 expects 30102.
    const std::string read5_wrong = error_report("READ5", "ERROR wrong identifier - Expected 30102 got 30103", 1);
    // Status -1 for a missing block or a malformed line, -2 for ordering, allocation and read
    // failures; 1398102 directions times two frequencies times six motions is 16777224 values,
    // just over 16777216.
    struct Case {
        const char* what;
        std::string file;
        int status;
        std::string report;
        float value;
    } cases[] = {
        {"a 30000 line that starts with a blank", " 30000 t\n30100 1\n", -1,
         warning_report("RWFMTZO", "Transfer functions (ID 30000) not found in vessel file."), 1000.0f},
        {"no block at all", "10000 x\n", -1,
         warning_report("RWFMTZO", "Transfer functions (ID 30000) not found in vessel file."), 1000.0f},
        {"30101 right after 30000", "30000 t\n30101 0.1\n", -1,
         error_report("RWFMTZO", "ERROR wrong identifier - Expected 30100, got 30101"), 1000.0f},
        {"30200 missing after the frequencies", head + "30300 1\n", -1,
         error_report("RWFMTZO", "ERROR wrong identifier - Expected 30200, got 30300"), 1000.0f},
        {"31102 after the directions", head + dirs + "31102 1 0\n", -1,
         error_report("RWFMTZO", " Reading transfer functions: Error on line       31102"), 1.0e6f},
        {"frequencies 0.2, 0.2", "30000 t\n30100 2\n30101 0.2 0.2\n", -2,
         error_report("RWFMTZO", "Frequencies of transfer functions are not in increasing order"), 1000.0f},
        {"directions 90, 90", head + "30200 2 1\n30201 90 90\n", -2,
         error_report("RWFMTZO", "Directions of transfer functions are not in increasing order"), 1000.0f},
        {"a 30300 record with only its identifier", head + dirs + "30300\n" + six, -1,
         error_report("RWFMTZO", " Reading transfer functions: Error on line       30300"), 1000.0f},
        {"a frequency list that fails", "30000 t\n30100 7\n30101 1 2 3 4 5\n30103 6 7\n", -2,
         read5_wrong + error_report("RWFMTZO", "ERROR return from READ5"), 1000.0f},
        {"end of file among the transfer functions", head + dirs + "30300 7.5\n31101 1 0\n", -2,
         error_report("RWFMTZO", "ERROR in reading TRANSFER function"), 7.5f},
        {"a transfer function that is no number", head + dirs + "31101 1 x\n", -2,
         error_report("RWFMTZO", "ERROR in reading TRANSFER function"), 1.0e6f},
        {"end of file after 30000", "30000 t\n", -1,
         error_report("RWFMTZO", "Unexpected end of vessel file in transfer-function block"), 1000.0f},
        {"end of file after the directions", head + dirs, -1,
         error_report("RWFMTZO", "Unexpected end of vessel file in transfer-function block"), 1000.0f},
        {"a blank line inside the block", "30000 t\n\n30100 1\n", -1,
         error_report("RWFMTZO", " Reading transfer functions: Error on line       30000"), 1000.0f},
        {"30100 without its count", "30000 t\n30100\n", -1,
         error_report("RWFMTZO", " Reading transfer functions: Error on line       30100"), 1000.0f},
        {"30200 with fewer than three values", head + "30200 1\n30201 0\n", -1,
         error_report("RWFMTZO", " Reading transfer functions: Error on line       30200"), 1000.0f},
        {"a table beyond 16777216 values", head + "30200 1398102 1\n", -2,
         error_report("RWFMTZO", "Memory allocation error increasing order"), 1000.0f},
        {"a frequency count beyond any table", "30000 t\n30100 1e30\n", -2,
         error_report("RWFMTZO", "Memory allocation error increasing order"), 1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset before each case so that the expected value is measured against the untouched 1000
        // and not against the previous case.
        value = 1000.0f;
        read(c.file);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(reports(), c.report);
        EXPECT_EQ(value, c.value);
        // Errors raise the run-wide flag; the warning of a missing block does not.
        EXPECT_EQ(error_flag().flag, c.status == -1 && c.report.find("WARNING") != std::string::npos ? 0 : -1);
    }
}

// The flag is raised and wfm holds an old 4 by 4 by 6 table before the read; a file with zero
// directions must leave the flag cleared and both dir and wfm empty.
TEST_F(Rwfmtzo, ClearsTheErrorFlagAndReleasesOldTables) {
    ERRFLAG_SET();
    wfm.allocate({4, 4, 6});
    read("30000 t\n30100 1\n30101 0.5\n30200 0 1\n31101 1 0\n");
    EXPECT_EQ(status, 0) << reports();
    EXPECT_EQ(error_flag().flag, 0);
    EXPECT_EQ(fre.size(), 1u);
    EXPECT_EQ(dir.size(), 0u);
    EXPECT_EQ(wfm.size(), 0u);
}

}  // namespace
}  // namespace talvex::rwfmtzo_tests
