// ctest-labels: tarno_blocks
// The old-type current reader: conversions in single precision and its
// formatted reports.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "dialogue/dlg_switches.hpp"
#include "hydro/readers/rdraco_old.hpp"
#include "hydro/readers/tarno_fixture.hpp"

namespace talvex::rdraco_old_tests {
namespace {

using namespace tarno_test;

// This fixture opens a vessel file and calls the old current reader into fixed arrays of 40.
class RdracoOld : public VesselFileTest {
protected:
    void SetUp() override {
        VesselFileTest::SetUp();
        reset_dlg_switches();
        // The batch switch stops the reader's closing pause, reached on errors, from blocking the
        // test.
        dlg_switches()[SW_IBATCH] = 1;  // the closing pause never waits
    }
    void TearDown() override {
        // Switches are reset on both sides so that one test's batch mode does not carry over to
        // another.
        reset_dlg_switches();
        VesselFileTest::TearDown();
    }
    void read(const std::string& file, int maximum = 40, int unit = VESSEL_UNIT) {
        open_vessel(file);
        // Quadratic and linear coefficients are passed as three separate rows each, and maximum
        // bounds both direction counts.
        RDRACO_OLD(unit, ERR_UNIT, maximum, ndc, dirc, cq[0], cq[1], cq[2], ndl, dirl, cl[0], cl[1], cl[2], q1,
                   l11, q2, l22, l23, q3, l33, l32, status);
    }
    std::array<float, 40> dirc{}, dirl{};
    std::array<std::array<float, 40>, 3> cq{}, cl{};
    // The sentinels -1 and 99 show whether the reader wrote a count or the status.
    int ndc = -1, ndl = -1, status = 99;
    float q1 = 0, l11 = 0, q2 = 0, l22 = 0, l23 = 0, q3 = 0, l33 = 0, l32 = 0;
};

// These are the three damping records, 23501 to 23503, shared by the tests.
const std::string kDamping = "23501 11 12\n23502 21 22 1\n23503 1 1 32\n";

TEST_F(RdracoOld, ConversionsInSinglePrecision) {
    // The comment line starting with a quote and the blank line between records are both skipped.
    read("10000 Old vessel\n' comment\n23100 2.9 1\n23101 0 1 2 3\n\n23102 90 4 5 6\n23201 180 7 8 9\n" + kDamping);
    ASSERT_EQ(status, 0) << reports();
    EXPECT_EQ(ndc, 2);  // 2.9 truncated
    EXPECT_EQ(ndl, 1);
    // Degrees are converted with the single-precision factor 0.017453292, so 90 degrees gives
    // exactly 1.5707964f.
    EXPECT_EQ(dirc[1], 1.5707964f);
    EXPECT_EQ(dirc[1], 90.0f * 0.017453292f);
    EXPECT_EQ(cq[2][1], 6.0f);
    EXPECT_EQ(dirl[0], 180.0f * 0.017453292f);
    EXPECT_EQ(cl[0][0], 7.0f);
    EXPECT_EQ(q1, 11.0f);
    EXPECT_EQ(l11, 12.0f);
    EXPECT_EQ(q2, 21.0f);
    EXPECT_EQ(l22, 22.0f);
    // The value 1 in the 23502 and 23503 records comes back multiplied by 57.29578, the inverse of
    // that factor, and q3 by its square, 3282.8064.
    EXPECT_FLOAT_EQ(l23, 57.29578f);
    EXPECT_FLOAT_EQ(q3, 3282.8064f);
    EXPECT_FLOAT_EQ(l33, 57.29578f);
    EXPECT_EQ(l32, 32.0f);
    EXPECT_EQ(reports(), "");
}

TEST_F(RdracoOld, NoLinearDirectionsAndTwoValueDampingRecords) {
    read("10000 v\n23100 1 0\n23101 0 1 2 3\n23501 11 12\n23502 21 22\n23503 1 1 32\n");
    ASSERT_EQ(status, 0) << reports();
    // Zero linear directions still yield two, 0 and pi, with zero coefficients.
    EXPECT_EQ(ndl, 2);
    EXPECT_EQ(dirl[0], 0.0f);
    EXPECT_EQ(dirl[1], 3.1415927f);
    EXPECT_EQ(cl[1][1], 0.0f);
    EXPECT_EQ(l23, 0.0f);  // a 23502 record of two values
    EXPECT_EQ(l32, 32.0f);
}

TEST_F(RdracoOld, Reports) {
    const std::string closing = "   ***  ERROR RETURN FROM RDRACO_OLD  ***\n";
    struct Case {
        const char* what;
        std::string file;
        std::string report;
    } cases[] = {
        {"too many quadratic directions", "10000 v\n23100 41 1\n", "   NDIRCU =   41   MAX. NDIRCU =   40\n" + closing},
        {"too many linear directions", "10000 v\n23100 0 41\n", "   NDIRLI=   41   MAX. NDIRLI =   40\n" + closing},
        {"23103 where 23102 is expected", "10000 v\n23100 2 1\n23101 0 1 2 3\n23103 9 1 2 3\n",
         "\n\n   ERROR READING CURRENT FORCE COEFFICIENTS FROM\n   INPUT FILE  ( UNIT =   31)\n"
         "   IDENTIFIER =  23103\n   WANTED IDENTIFIER =23102\n" +
             closing},
        {"the first data record is never examined", "23100 1 1\n23101 0 1 2 3\n",
         "\n\n   ERROR CAUSED BY END OF INPUT FILE\n   UNIT=  31 LAST IDENTIFIER :  23101\n" + closing},
        {"a record with too few values", "10000 v\n23100 1 1\n23101 0 1 2\n",
         "\n\n   UNIT=  31 IERR=    0\n    Line: 23101 0 1 2\n" + closing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        read(c.file);
        // Every failure returns status 1 with the exact report and leaves the error flag at 0.
        EXPECT_EQ(status, 1);
        EXPECT_EQ(reports(), c.report);
        EXPECT_EQ(error_flag().flag, 0);
    }
}

// A unit that cannot be rewound: the file administration reports the
// failure, the reader adds its closing line, reads nothing and returns 1.
TEST_F(RdracoOld, UnitThatCannotBeRewound) {
    constexpr int kUnconnected = 32;
    // Counts are preset to 7 so that any write by the reader would be seen.
    ndc = ndl = 7;
    read("10000 v\n23100 1 1\n23101 0 1 2 3\n", 40, kUnconnected);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ndc, 7);
    EXPECT_EQ(ndl, 7);
    const std::string r = reports();
    const std::string head = " *********** ERROR  4 in FILADM ************";
    ASSERT_NE(r.find(head), std::string::npos) << r;
    // The file administration's error header must appear exactly once.
    EXPECT_EQ(r.find(head), r.rfind(head)) << r;
    EXPECT_NE(r.find("     ROUTINE OPTION.............IOP     =     3\n"), std::string::npos) << r;
    // The status line of the failed rewind is followed by the closing line
    // and nothing else: no record was read.
    const std::size_t code = r.find("     ERROR CODE..................IOSTAT =");
    ASSERT_NE(code, std::string::npos) << r;
    const std::size_t next = r.find('\n', code) + 1;
    EXPECT_EQ(r.substr(next), "   ***  ERROR RETURN FROM RDRACO_OLD  ***\n") << r;
}

}  // namespace
}  // namespace talvex::rdraco_old_tests
