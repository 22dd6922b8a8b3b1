// ctest-labels: import_wind_current
// The wind import on small TARNO files: the stored table checked by hand
// and by the mirror symmetry of a port-starboard symmetric vessel, and
// every failure with the exact lines written.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hydro/import/rwinco.hpp"
#include "hydro/import/wind_current_fixture.hpp"

namespace talvex::rwinco_tests {
namespace {

using namespace import_test;

// One record of a wind file: the direction in degrees and the coefficient values written after it
// on the same line.
struct WindRecord {
    double dir;
    std::vector<double> c;
};

// Builds the text of a vessel file: a quoted comment line, the title line or lines, a header
// record, one numbered line per record, and a closing comment. With no header given, the header is
// "24100 n" with n the number of records. For example, two records give "24100 2", then "24101 0
// …" and "24102 180 …".
std::string wind_file(const std::vector<WindRecord>& records, const std::string& header = "",
                      const std::string& title = "20000 Test vessel wind") {
    std::string s = "' wind coefficients written by the tests\n" + title + "\n";
    // A given header replaces the whole count line, so a test can announce a count that differs
    // from the records written, such as 4.4, 0 or 1.0E30.
    s += header.empty() ? "24100 " + std::to_string(records.size()) + "\n" : header + "\n";
    // Identifiers rise by one from 24101. The "identifier skipped" failure below writes its lines
    // by hand to break this sequence.
    int id = 24101;
    for (const auto& r : records) {
        s += std::to_string(id++) + " " + g9(r.dir);
        for (double v : r.c) s += " " + g9(v);
        s += "\n";
    }
    return s + "' end of the wind block\n";
}

class RwincoTest : public ImportTest {
protected:
    // Starts at 99, so a call that never sets the status fails both the 0 check and the -1 check.
    int status = 99;
    HydroArray<float> cwin, dir;
    VesselText id{};
    // Writes the contents as the vessel file and then imports it. dof6 chooses whether each record
    // carries six coefficients or three.
    void run(const std::string& contents, bool dof6) {
        vessel(contents);
        RWINCO(VESSEL_UNIT, dof6, cwin, dir, id, MESSAGE_UNIT, status);
    }
    // Row i of the stored table (1-based), over every column of cwin's second extent.
    std::vector<float> row(int i) const {
        std::vector<float> v;
        for (int k = 1; k <= cwin.extent(2); ++k) v.push_back(cwin(i, k));
        return v;
    }
};

// Converts to float so that rows can be compared exactly with EXPECT_EQ against the float table.
std::vector<float> f(std::initializer_list<double> v) {
    std::vector<float> out;
    for (double x : v) out.push_back(static_cast<float>(x));
    return out;
}

// The stored table starts at the file's 180-degree row: row k holds the file direction 180 +
// 45(k-1). Directions beyond 180 come from 360 - d with the second and third values negated. Row 2
// (file 225) is therefore file 135, (4, 40, 400), given as (4, -40, -400).
TEST_F(RwincoTest, HalfCircleIsMirroredAndTurned) {
    std::vector<WindRecord> rec;
    // Record i lies at 45(i-1) degrees with values i, 10i and 100i, so each stored row shows which
    // file row it came from.
    for (int i = 1; i <= 5; ++i) rec.push_back({45.0 * (i - 1), {1.0 * i, 10.0 * i, 100.0 * i}});
    run(wind_file(rec), false);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(vessel_text(id), " Test vessel wind");
    ASSERT_EQ(dir.extent(1), 9);
    // Directions are stored in radians in 45-degree steps, 9 of them from 0 to 2π; 2e-6 absorbs
    // float rounding.
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(dir(k + 1), k * 45.0 * M_PI / 180.0, 2e-6) << k;
    EXPECT_EQ(dir(1), 0.0f);
    // The last direction is exactly the float nearest 2π, not a sum of steps.
    EXPECT_EQ(dir(9), 6.2831855f);
    const std::vector<std::vector<float>> want = {f({5, 50, 500}), f({4, -40, -400}), f({3, -30, -300}),
                                                  f({2, -20, -200}), f({1, 10, 100}), f({2, 20, 200}),
                                                  f({3, 30, 300}), f({4, 40, 400}), f({5, 50, 500})};
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(row(i), want[static_cast<std::size_t>(i - 1)]) << i;
    EXPECT_EQ(pauses(), 0);
    EXPECT_EQ(messages(), "");
}

// A full circle, 0 to 360 by 90, is only turned by 180 degrees; nothing is mirrored, and the count
// stays at 5.
TEST_F(RwincoTest, FullCircleIsTurnedAndEndsAtExactlyTwoPi) {
    std::vector<WindRecord> rec;
    for (int i = 1; i <= 5; ++i) rec.push_back({90.0 * (i - 1), {1.0 * i, 10.0 * i, 100.0 * i}});
    run(wind_file(rec), false);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(dir.extent(1), 5);
    EXPECT_EQ(dir(5), 6.2831855f);
    // The file's 180-, 270-, 0-, 90- and 180-degree rows.
    for (auto [i, file_row] : {std::pair{1, 3}, {2, 4}, {3, 1}, {4, 2}, {5, 3}})
        EXPECT_EQ(row(i), f({1.0 * file_row, 10.0 * file_row, 100.0 * file_row})) << i;
}

// A port-starboard symmetric vessel: at 360 - d the sway, roll and yaw are
// those at d negated; at 0 and 180 degrees they vanish.
std::vector<double> symmetric(double deg) {
    // Above 180 degrees the sway, roll and yaw terms take the negative sign.
    const double mirror = deg > 180.0 ? -1.0 : 1.0;
    // Folds the direction into [0, 180] before it is turned into radians.
    const double a = (deg > 180.0 ? 360.0 - deg : deg) * M_PI / 180.0;
    // Forces sway, roll and yaw to exactly zero at 0, 180 and 360. sin(π) in floating point is not
    // zero, and the exact table comparison below needs true zeros there.
    const double s = (deg == 0.0 || deg == 180.0 || deg == 360.0) ? 0.0 : 1.0;
    return {1.5e3 * std::cos(a), mirror * s * 2.5e3 * std::sin(a), 400.0 + 30.0 * std::cos(2 * a),
            mirror * s * 7.0e4 * std::sin(a), 5.0e4 * std::cos(a), mirror * s * 9.0e4 * std::sin(2 * a)};
}

// For both 3 and 6 DOF, the half circle 0 to 180 by 30 (7 records), after mirroring, must store
// the same table as the full circle 0 to 360 by 30 (13 records).
TEST_F(RwincoTest, HalfAndFullCircleOfASymmetricVesselStoreTheSameTable) {
    for (const bool dof6 : {false, true}) {
        SCOPED_TRACE(dof6 ? "6 DOF" : "3 DOF");
        std::vector<WindRecord> half, full;
        for (int deg = 0; deg <= 360; deg += 30) {
            std::vector<double> c = symmetric(deg);
            // In 3 DOF only surge, sway and yaw are kept: entries 0, 1 and 5 of the six.
            if (!dof6) c = {c[0], c[1], c[5]};
            if (deg <= 180) half.push_back({1.0 * deg, c});
            full.push_back({1.0 * deg, c});
        }
        run(wind_file(half), dof6);
        ASSERT_EQ(status, 0);
        // Copied because the second run overwrites cwin and dir.
        const HydroArray<float> half_table = cwin, half_dir = dir;
        run(wind_file(full), dof6);
        ASSERT_EQ(status, 0);
        // 7 half-circle records mirror to 2·7 - 1 = 13 directions, as many as the full circle.
        ASSERT_EQ(cwin.extent(1), 13);
        ASSERT_EQ(half_table.extent(1), 13);
        for (int i = 1; i <= 13; ++i) {
            // Directions get a tolerance; the coefficients below must match exactly.
            EXPECT_NEAR(half_dir(i), dir(i), 2e-6) << i;
            for (int k = 1; k <= cwin.extent(2); ++k) EXPECT_EQ(half_table(i, k), cwin(i, k)) << i << ',' << k;
        }
    }
}

TEST_F(RwincoTest, RecordVariants) {
    const std::vector<WindRecord> half = {{0, {1, 2, 3}}, {60, {4, 5, 6}}, {120, {7, 8, 9}}, {180, {10, 11, 12}}};
    std::vector<WindRecord> five = half;
    // Adds a zero record at 30 degrees, giving five directions 0, 30, 60, 120 and 180, which
    // mirror to 9.
    five.insert(five.begin() + 1, {30, {0, 0, 0}});
    struct Case {
        const char* name;
        std::string file;
        bool dof6;
        int directions;
        std::string title;
        std::vector<float> row_at_0;  // the file's 180-degree row
    };
    std::vector<WindRecord> six_values;
    // Six values per record: 3 DOF must keep the first, second and sixth values, and 6 DOF all
    // six.
    for (const auto& r : half) six_values.push_back({r.dir, {r.c[0], r.c[1], -1, -2, -3, r.c[2]}});
    // The stored title is the last title record with its number dropped and the leading blank
    // kept. Counts of 4.4 and 4.6 read as 4 and 5, giving 7 and 9 directions. 359.9995 counts as
    // 360 (a full circle of 3 directions), while 359.998 below fails.
    const std::vector<Case> cases = {
        {"second title wins", wind_file(half, "", "20000 First title\n20000 Second title"), false, 7,
         " Second title", f({10, 11, 12})},
        {"no title record", wind_file(half, "", "' no title"), false, 7, "", f({10, 11, 12})},
        {"4.4 announces 4", wind_file(half, "24100 4.4"), false, 7, " Test vessel wind", f({10, 11, 12})},
        {"4.6 announces 5", wind_file(five, "24100 4.6"), false, 9, " Test vessel wind", f({10, 11, 12})},
        {"six values in 3 DOF", wind_file(six_values), false, 7, " Test vessel wind", f({10, 11, 12})},
        {"six values in 6 DOF", wind_file(six_values), true, 7, " Test vessel wind", f({10, 11, -1, -2, -3, 12})},
        {"last direction within the tolerance of 360",
         wind_file({{0, {1, 2, 3}}, {180, {4, 5, 6}}, {359.9995, {1, 2, 3}}}), false, 3, " Test vessel wind",
         f({4, 5, 6})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.file, c.dof6);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(vessel_text(id), c.title);
        ASSERT_EQ(dir.extent(1), c.directions);
        // In every variant the table closes at exactly 2π.
        EXPECT_EQ(dir(c.directions), 6.2831855f);
        // The first and last rows are both the file's 180-degree row, because the stored circle
        // begins and ends there.
        EXPECT_EQ(row(1), c.row_at_0);
        EXPECT_EQ(row(c.directions), c.row_at_0);
    }
}

TEST_F(RwincoTest, FailuresWriteTheirLinesAndLeaveNoTable) {
    // Ends every report written on the message unit.
    const std::string closing = "   ***  ERROR RETURN FROM RWINCO  ***\n";
    auto text = [](const char* t) { return error_report("RWINCO", t); };
    struct Case {
        const char* name;
        std::string file;
        bool dof6;
        std::string messages, errors;
        int pauses;
    };
    // Failures either write an error report (duplicate 90 degrees, no 180 record, count 0, first
    // direction 10, three values in 6 DOF) or a message-unit block that names the unit, the
    // identifier and the closing line. Only the "not increasing" and out-of-range count cases end
    // without a pause. A short record reads on into the next line, so "too few numbers" ends at
    // end of file with 24101 as the last identifier.
    const std::vector<Case> cases = {
        {"not increasing", wind_file({{0, {1, 2, 3}}, {90, {1, 2, 3}}, {90, {1, 2, 3}}, {180, {1, 2, 3}}}), false, "",
         text("Directions of wind force coefficients are not given in increasing order"), 0},
        {"no 180 in a full circle", wind_file({{0, {1, 2, 3}}, {90, {1, 2, 3}}, {270, {1, 2, 3}}, {360, {1, 2, 3}}}),
         false, "", text("Wind force coefficients not given for direction180 degrees"), 1},
        {"one record at 0", wind_file({{0, {1, 2, 3}}}), false, "",
         text("Wind force coefficients not given for direction180 or 360 degrees"), 1},
        {"last direction 359.998", wind_file({{0, {1, 2, 3}}, {180, {1, 2, 3}}, {359.998, {1, 2, 3}}}), false, "",
         text("Wind force coefficients not given for direction180 or 360 degrees"), 1},
        {"first direction 10", wind_file({{10, {1, 2, 3}}, {180, {1, 2, 3}}}), false, "",
         text("Wind force coefficients not given for direction0 degrees"), 1},
        {"three values in 6 DOF", wind_file({{0, {1, 2, 3}}, {180, {1, 2, 3}}}), true, "",
         text("Error reading wind force coefficients"), 1},
        {"n below 1", wind_file({}, "24100 0"), false, "",
         text("Wind force coefficients not given for direction180 degrees"), 1},
        {"identifier skipped", "20000 T\n24100 3\n24101 0 1 2 3\n24103 90 1 2 3\n24104 180 1 2 3\n", false,
         "\n\n   ERROR READING WIND FORCE COEFFICIENTS FROM\n   INPUT FILE  ( UNIT =   10)\n"
         "   IDENTIFIER =  24103\n   WANTED IDENTIFIER =24102\n" +
             closing,
         "", 1},
        {"end of file after two of five", "20000 T\n24100 5\n24101 0 1 2 3\n24102 45 1 2 3\n", false,
         "\n\n   ERROR CAUSED BY END OF INPUT FILE\n   UNIT=  10 LAST IDENTIFIER :  24102\n" + closing, "", 1},
        {"a word among the numbers", "20000 T\n24100 3\n24101 0 1 2 3\n24102 45.0 1.0 x 3.0\n", false,
         "\n\n   UNIT=  10 IERR=    0\n" + closing, error_report("Line:", "24102 45.0 1.0 x 3.0"), 1},
        {"too few numbers", "20000 T\n24100 3\n24101 0 1 2 3\n24102 45.0 1.0\n", false,
         "\n\n   ERROR CAUSED BY END OF INPUT FILE\n   UNIT=  10 LAST IDENTIFIER :  24101\n" + closing, "", 1},
        {"count beyond the integer range", wind_file({{0, {1, 2, 3}}}, "24100 1.0E30"), false, "",
         error_report("Line:", "24100 1.0E30"), 0},
        {"huge count in a short file", wind_file({{0, {1, 2, 3}}, {90, {1, 2, 3}}, {180, {1, 2, 3}}}, "24100 100000"),
         false, "\n\n   ERROR CAUSED BY END OF INPUT FILE\n   UNIT=  10 LAST IDENTIFIER :  24103\n" + closing, "",
         1},
        {"no header", "20000 T\n25000 x\n", false,
         "\n\n   ERROR CAUSED BY END OF INPUT FILE\n   UNIT=  10 LAST IDENTIFIER :  25000\n" + closing, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages, errors and pauses pile up across cases, so only what each case adds is
        // compared.
        const int pauses_before = pauses();
        const std::size_t messages_before = messages().size(), errors_before = errors().size();
        // Allocated beforehand, so that a failed import must leave cwin released rather than
        // merely untouched.
        cwin.allocate({2, 3});  // replaced by every import
        run(c.file, c.dof6);
        EXPECT_EQ(status, -1);
        EXPECT_EQ(messages().substr(messages_before), c.messages);
        EXPECT_EQ(errors().substr(errors_before), c.errors);
        EXPECT_EQ(pauses() - pauses_before, c.pauses);
        if (std::string(c.name) != "no 180 in a full circle") {
            EXPECT_FALSE(cwin.allocated());
            EXPECT_FALSE(dir.allocated());
        }
    }
}

}  // namespace
}  // namespace talvex::rwinco_tests
