// ctest-labels: import_wind_current
// The current and damping import on small TARNO files of both layouts: the
// layout decision, hand-checked stored tables, the mirror of a half circle,
// the reduced 3-DOF readings, the failures and the shared tolerance.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "hydro/import/rdraco.hpp"
#include "hydro/import/wind_current_fixture.hpp"

namespace talvex::rdraco_tests {
namespace {

using namespace import_test;

// Degrees to radians in single precision; the tests compare directions with it and use it for the
// yaw scaling of the older layout (1/DEG and 1/DEG squared).
constexpr float DEG = 0.017453292f;

// Current-table records: identifier base, directions, and per direction
// the row (k + 10 * direction index) for k = 1 .. values.
std::string table(int first, const std::vector<double>& dirs, int values, int sign = 1) {
    // Builds one record per direction: identifier first + i, the direction, then values k + 10 *
    // (i + 1). For example, table(23101, {0, 180}, 3) gives records 23101 with 11 12 13 and 23102
    // with 21 22 23; a sign of -1 negates the values.
    std::string s;
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        s += std::to_string(first + static_cast<int>(i)) + " " + g9(dirs[i]);
        for (int k = 1; k <= values; ++k) s += " " + g9(sign * (k + 10.0 * static_cast<double>(i + 1)));
        s += "\n";
    }
    return s;
}

// The damping of six degrees of freedom after the 23500 record given.
std::string damping6(const std::string& reference = "23500 1.5 -2.5 3.5") {
    // Lays out the reference record, then quadratic records 23501 .. 23506 holding 100 * k, then
    // the 23600 header and rows 23601 .. 23606 holding 10 * i + j, so that cdmpl(2, 6) is expected
    // as 26.
    std::string s = reference + "\n";
    for (int k = 1; k <= 6; ++k) s += std::to_string(23500 + k) + " " + g9(100.0 * k) + "\n";
    s += "23600\n";
    for (int i = 1; i <= 6; ++i) {
        s += std::to_string(23600 + i);
        for (int j = 1; j <= 6; ++j) s += " " + g9(10.0 * i + j);
        s += "\n";
    }
    return s;
}

// Outputs start at values RDRACO must overwrite: status 99, ccur_status 7 and cdmpl_r of fives.
// cdmpq_r starts at -7, -8, -9 so a test can see which entries the reading left alone.
class RdracoTest : public ImportTest {
protected:
    int status = 99, ccur_status = 7;
    HydroArray<float> ccurq, ccurq_dir, ccurl, ccurl_dir, cdmpq, cdmpl;
    std::array<float, 3> cdmpq_r{-7, -8, -9}, cdmpl_r{5, 5, 5};
    VesselText id{};
    // Entry 2 is the vessel unit; InterfaceFileHoldsNoCurrent sets it to zero to reach the
    // interface-file warning.
    const std::array<int, 11> units{5, 6, VESSEL_UNIT, NOTICE_UNIT, -2190, 14, 15, 16, 17, MESSAGE_UNIT, ERROR_UNIT};

    void run(const std::string& contents, bool dof6) {
        vessel(contents);
        // A stale title shows whether the identifier is replaced, including by blank text in the
        // older layout.
        set_vessel_text(id, "stale title");
        RDRACO(units, dof6, ccurq, ccurq_dir, ccurl, ccurl_dir, cdmpq, cdmpq_r, cdmpl, cdmpl_r, id, ccur_status,
               status);
    }
    std::string report(int number, const std::string& text) { return error_report("RDRACO", text, number); }
};

TEST_F(RdracoTest, LayoutDecidedByTheFirstRecords) {
    struct Case {
        const char* name;
        std::string file;
        int status;
        int number;  // the first report's number, 0 for none
    };
    const std::string full = "23000 Current title\n23100 2 0\n" + table(23101, {0, 180}, 6) + damping6();
    const std::vector<Case> cases = {
        {"23000 first: current", full, 0, 0},
        {"23501 then 24100: older", "20000 Old\n23501 1 2\n24100 3\n", -1, 909},
        {"24100 alone: current, nothing found", "20000 Wind only\n24100 3\n", -1, 915},
        {"empty file: older, no title", "", -1, 915},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // errors() accumulates across runs, so only the text appended after this offset belongs to
        // this case.
        const std::size_t before = errors().size();
        run(c.file, true);
        EXPECT_EQ(status, c.status);
        const std::string reports = errors().substr(before);
        if (c.number == 0)
            EXPECT_EQ(reports, "");
        else
            EXPECT_EQ(reports.find(" *********** ERROR" + std::to_string(c.number) + " in RDRACO ************"), 1u)
                << reports;
        // ccur_status is 1 after a successful read and 0 after any failure.
        EXPECT_EQ(ccur_status, c.status == 0 ? 1 : 0);
    }
}

TEST_F(RdracoTest, CurrentLayoutSixDegreesOfFreedom) {
    // Five quadratic directions from 0 to 180 in 45-degree steps, and four linear ones from 0 to
    // 360 in 120-degree steps.
    run("20000 Old title\n23000 Current title\n23100 5 4\n" + table(23101, {0, 45, 90, 135, 180}, 6) +
            table(23201, {0, 120, 240, 360}, 6) + damping6(),
        true);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ccur_status, 1);
    EXPECT_EQ(vessel_text(id), " Current title");
    // The five given directions plus four mirrored ones (225, 270, 315, 360) make nine.
    ASSERT_EQ(ccurq.extent(1), 9);
    ASSERT_EQ(ccurq.extent(2), 6);
    for (int i = 1; i <= 9; ++i) EXPECT_NEAR(ccurq_dir(i), (i - 1) * 45 * DEG, 2e-6) << i;
    // 225, 270 and 315 degrees: 135, 90 and 45 with sway, roll and yaw negated.
    const std::array<float, 6> sign{1, -1, 1, -1, 1, -1};
    // Each pair is (mirrored index, given index). For example, index 6 (225 degrees) takes index 4
    // (135 degrees): surge 1 + 40 = 41, sway -(2 + 40) = -42.
    for (auto [mirrored, given] : {std::pair{6, 4}, {7, 3}, {8, 2}})
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(ccurq(mirrored, k), sign[static_cast<std::size_t>(k - 1)] * (k + 10.0f * given)) << mirrored;
    for (int i = 1; i <= 5; ++i)
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(ccurq(i, k), k + 10.0f * i);
    // The linear table already reaches 360, so nothing is mirrored; ccurl(3, 6) is 6 + 10 * 3 =
    // 36.
    ASSERT_EQ(ccurl.extent(1), 4);
    EXPECT_NEAR(ccurl_dir(4), 2 * M_PI, 2e-6);
    EXPECT_EQ(ccurl(3, 6), 36.0f);
    EXPECT_EQ(cdmpq_r, (std::array<float, 3>{1.5f, -2.5f, 3.5f}));
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(cdmpq(k), 100.0f * k);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) EXPECT_EQ(cdmpl(i, j), 10.0f * i + j);
    // The linear reference point is zeroed rather than left at the fixture's fives.
    EXPECT_EQ(cdmpl_r, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(errors(), "");
}

TEST_F(RdracoTest, CasesOfTheCurrentLayout) {
    struct Case {
        const char* name;
        std::string file;
        bool dof6;
        int status;
        std::string reports;  // "" for none
    };
    const std::string head = "23000 T\n";
    const std::vector<Case> cases = {
        {"no damping records", head + "23100 2 0\n" + table(23101, {0, 180}, 3), false, 0, ""},
        {"linear table only", head + "23100 0 4\n" + table(23201, {0, 120, 240, 360}, 3), false, 0, ""},
        {"linear table only, wrong first record", head + "23100 0 4\n" + table(23101, {0, 120, 240, 360}, 3), false,
         -1,
         report(904, "Wrong identifier encountered when reading linear current coefficients") +
             report(914, "23101 0 11 12 13")},
        {"three damping records then the end", head + "23500 1 2 3\n23501 1\n23502 2\n23503 3\n", false, -1,
         report(902, "Unexpected end of TARNO-file")},
        {"undecodable counts", head + "23100 x 2\n", false, -1, report(911, "Wrong data in Tarno file: 23100 x 2")},
        {"count beyond the integer range", head + "23100 1.0E30 2\n", false, -1,
         report(911, "Wrong data in Tarno file: 23100 1.0E30 2")},
        {"huge count in a short file", head + "23100 100000 0\n" + table(23101, {0, 180}, 3), false, -1,
         report(902, "Unexpected end of TARNO-file")},
        {"6 DOF linear damping of 3 values", head + "23500 1\n23501 1\n23502 1\n23503 1\n23504 1\n23505 1\n23506 1\n23601 1 2 3\n",
         true, -1, report(906, "TARNO file near line 23601: Wrong number of coefficients") + report(914, "23601 1 2 3")},
        {"last direction 170", head + "23100 2 0\n23101 0 1 2 3\n23102 170 1 2 3\n", false, -1,
         report(907, "Current coefficients must be given for direction 180 deg or 360 deg") +
             report(914, "23102 170 1 2 3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = errors().size();
        // cdmpq_r is reset for each case because successful cases check that it stays untouched.
        cdmpq_r = {-7, -8, -9};
        run(c.file, c.dof6);
        EXPECT_EQ(status, c.status);
        // A successful case must append no report at all.
        if (!c.reports.empty() || c.status == 0) {
            EXPECT_EQ(errors().substr(before), c.reports);
        }
        if (c.status != 0) continue;
        // Without damping records, the damping matrices still have the run's DOF count (3 or 6),
        // are filled with zeros, and leave the reference untouched.
        const int d = c.dof6 ? 6 : 3;
        ASSERT_EQ(cdmpl.extent(1), d);
        for (int i = 1; i <= d; ++i) {
            EXPECT_EQ(cdmpq(i), 0.0f);
            for (int j = 1; j <= d; ++j) EXPECT_EQ(cdmpl(i, j), 0.0f);
        }
        EXPECT_EQ(cdmpq_r, (std::array<float, 3>{-7, -8, -9}));
    }
    // The stored linear table keeps its order; a quadratic one must increase.
    run(head + "23100 0 3\n" + table(23201, {0, 200, 180}, 3), false);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ccurl.extent(1), 5);
    const std::size_t before = errors().size();
    // The same directions in the quadratic table fail at the third record, because 180 follows
    // 200.
    run(head + "23100 3 0\n" + table(23101, {0, 200, 180}, 3), false);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(errors().substr(before),
              report(912, "Direction of current coefficients are not given in increasing order") +
                  report(914, "23103 180 31 32 33"));
}

TEST_F(RdracoTest, ThreeDegreesOfFreedomFromSixDegreeData) {
    // In the 3-DOF reduction, rows and columns 1, 2 and 6 are kept, so cdmpq(3) takes 600 from
    // record 23506 and cdmpl(3, 3) takes 66.
    run("23000 T\n23100 2 0\n" + table(23101, {0, 180}, 6) + damping6("23500 1.5 -2.5"), false);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(cdmpq_r, (std::array<float, 3>{1.5f, -2.5f, -9}));  // two values leave the third
    EXPECT_EQ(cdmpq(1), 100.0f);
    EXPECT_EQ(cdmpq(2), 200.0f);
    EXPECT_EQ(cdmpq(3), 600.0f);
    const int rows[3] = {1, 2, 6}, cols[3] = {1, 2, 6};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(cdmpl(i + 1, j + 1), 10.0f * rows[i] + cols[j]) << i << j;
    // Quadratic current table of six values: the 1st, 2nd and 6th.
    ASSERT_EQ(ccurq.extent(2), 3);
    // Value 6 of the second direction (180 degrees) is 6 + 20 = 26. Index 3 mirrors index 1 (0
    // degrees) to 360, so its sway value 2 + 10 = 12 is negated.
    EXPECT_EQ(ccurq(2, 3), 26.0f);
    EXPECT_EQ(ccurq(3, 2), -12.0f);  // mirrored sway

    // Five reference values: three are taken.
    run("23000 T\n23500 1 2 3 4 5\n23501 1\n23502 2\n23503 3\n23601 1 0 0\n23602 0 1 0\n23603 0 0 1\n", false);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(cdmpq_r, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(cdmpl(3, 3), 1.0f);
}

TEST_F(RdracoTest, OlderLayout) {
    // Each 235xx record gives quadratic and linear damping for one mode. Yaw entries come back in
    // radian units: the third value of 23502 becomes 1/DEG, and 23503 gives 1/DEG squared and
    // 2/DEG, while its 32 stays unscaled in cdmpl(3, 2).
    const std::string old_file =
        "20000 Old vessel\n23100 2 0\n23101 0 1 2 3\n23102 180 4 5 6\n23501 11 12\n23502 21 22 1\n23503 1 2 32\n";
    run(old_file, false);
    ASSERT_EQ(status, 0);
    // With no 23000 record, the stale title is replaced by blank text.
    EXPECT_EQ(vessel_text(id), "");
    EXPECT_EQ(cdmpq(1), 11.0f);
    EXPECT_EQ(cdmpl(1, 1), 12.0f);
    EXPECT_EQ(cdmpq(2), 21.0f);
    EXPECT_EQ(cdmpl(2, 2), 22.0f);
    EXPECT_FLOAT_EQ(cdmpl(2, 3), 1.0f / DEG);
    EXPECT_FLOAT_EQ(cdmpq(3), 1.0f / (DEG * DEG));
    EXPECT_FLOAT_EQ(cdmpl(3, 3), 2.0f / DEG);
    EXPECT_EQ(cdmpl(3, 2), 32.0f);
    ASSERT_EQ(ccurq.extent(1), 3);  // 0, 180 mirrored to 360
    EXPECT_EQ(ccurq(3, 2), -2.0f);
    ASSERT_EQ(ccurl.extent(1), 3);  // no linear records: 0 and 180 with zeros
    const std::vector<std::string> notice = {"* AN OLD TARNO FILE HAS BEEN READ",
                                             "* NOTE THAT YAW VELOCITY IS GIVEN IN (deg/s) AND",
                                             "* THAT DAMPING COEFFICIENTS MUST BE GIVEN ACCORDINGLY"};
    for (const auto& l : notice) EXPECT_EQ(count_containing(l), 1) << l;
    // The notice file holds exactly the three lines, indented by eight spaces and framed by blank
    // lines.
    EXPECT_EQ(file("notice.txt"), "\n        " + notice[0] + "\n        " + notice[1] + "\n        " + notice[2] + "\n\n");

    const std::size_t before = errors().size();
    // The same older file read for 6 DOF fails with report 909, which quotes the file's first
    // record.
    run(old_file, true);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(errors().substr(before),
              report(909, "Old Tarno file type does not contain 6 dof data") + report(914, "20000 Old vessel"));
}

TEST_F(RdracoTest, OwnToleranceWhateverTheSharedOne) {
    // The last direction is 0.03 degrees short of 180; RDRACO's own tolerance rejects it under
    // both shared tolerances tried.
    const std::string tolerance_file = "23000 T\n23100 2 0\n23101 0 1 2 3\n23102 180.03 1 2 3\n";
    for (const float shared : {1.0e-5f, 1.0e-3f}) {
        SCOPED_TRACE(shared);
        SET_EQUAL_TOL(shared);
        const std::size_t before = errors().size();
        run(tolerance_file, false);
        EXPECT_EQ(status, -1);
        EXPECT_NE(errors().substr(before).find("ERROR907 in RDRACO"), std::string::npos);
        // The shared tolerance is left as the test set it.
        EXPECT_EQ(equal_tol().tolerance, shared);
    }
}

TEST_F(RdracoTest, InterfaceFileHoldsNoCurrent) {
    // With a zero vessel unit, the call is made directly without writing a file; it must warn with
    // 901 and return -1.
    std::array<int, 11> zvf = units;
    zvf[2] = 0;
    RDRACO(zvf, false, ccurq, ccurq_dir, ccurl, ccurl_dir, cdmpq, cdmpq_r, cdmpl, cdmpl_r, id, ccur_status, status);
    EXPECT_EQ(status, -1);
    EXPECT_NE(errors().find("WARNING901 from RDRACO"), std::string::npos) << errors();
}

}  // namespace
}  // namespace talvex::rdraco_tests
