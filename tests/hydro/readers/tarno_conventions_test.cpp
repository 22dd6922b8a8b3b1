// ctest-labels: tarno_rao
// The shared pieces of the vessel-file readers: the index sort, the run-wide
// tolerance, the degree-of-freedom tag and the reading of five-value lists.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "hydro/readers/index_sort.hpp"
#include "hydro/readers/real_equal_tol.hpp"
#include "hydro/readers/tarno_read5.hpp"
#include "hydro/readers/tarno_fixture.hpp"

namespace talvex::tarno_conventions_tests {
namespace {

using namespace tarno_test;

// Each case fills a 1-based index with the positions of the values in sorted order. With no order
// or order 1 it is ascending, so {3,1,2} gives {2,3,1}: value 1 is at position 2, 2 at 3 and 3 at
// 1. Order 0 or a negative order gives descending, {1,3,2}.
TEST(IndexSort, HandTracesOfTheExchangeSort) {
    struct Case {
        std::vector<float> values;
        std::optional<int> order;
        std::vector<int> expected;
    } cases[] = {
        {{3.0f, 1.0f, 2.0f}, std::nullopt, {2, 3, 1}},
        {{3.0f, 1.0f, 2.0f}, 1, {2, 3, 1}},
        {{3.0f, 1.0f, 2.0f}, 0, {1, 3, 2}},
        {{3.0f, 1.0f, 2.0f}, -4, {1, 3, 2}},
        // Not stable: the two 2.0 end up in reverse order of their positions.
        {{2.0f, 1.0f, 2.0f, 1.0f}, std::nullopt, {2, 4, 3, 1}},
        {{5.0f}, std::nullopt, {1}},
    };
    for (const Case& c : cases) {
        // Filled with 99, a value no expected index holds, so any slot the sort leaves unwritten
        // fails the comparison.
        std::vector<int> index(c.values.size(), 99);
        INDEX_SORT(c.values, index, c.order);
        EXPECT_EQ(index, c.expected);
    }
}

TEST(IndexSort, EmptyListLeavesTheIndexAlone) {
    std::vector<int> index{7, 8};
    // With no values not even the first slot is written, so the index keeps 7 and 8.
    INDEX_SORT(std::span<const float>{}, index);
    EXPECT_EQ(index, (std::vector<int>{7, 8}));
}

TEST(EqualTolerance, StrictlyBelowTheSharedTolerance) {
    // The tolerance is run-wide state, so the test starts from the default and resets again at the
    // end, which keeps the 1e-3 set here from leaking into later tests.
    reset_equal_tol();
    EXPECT_FALSE(REAL_EQUAL_TOL(1.0f, 1.00001f));  // the difference is not below 1e-5
    EXPECT_TRUE(REAL_EQUAL_TOL(0.0f, 0.000009f));
    // A negative tolerance is stored by its magnitude. A difference of 0.0009 then counts as equal
    // and 0.0011 does not.
    SET_EQUAL_TOL(-1.0e-3f);
    EXPECT_EQ(equal_tol().tolerance, 1.0e-3f);
    EXPECT_TRUE(REAL_EQUAL_TOL(1.0f, 1.0009f));
    EXPECT_FALSE(REAL_EQUAL_TOL(1.0f, 1.0011f));
    reset_equal_tol();
}

TEST(DofTag, SixThreeOrRefused) {
    struct Case {
        const char* text;
        bool flag;
        int status;
    } cases[] = {
        {"6DOF", true, 0},
        {"   6dof run", true, 0},
        {"3DOF", false, 0},
        {"3dof", false, 0},
        {"6Dof", false, -1},
        {"", false, -1},
        {"  4DOF", false, -1},
    };
    for (const Case& c : cases) {
        // The flag starts opposite to its expected value and the status at 99, so each case proves
        // the check wrote both. A 6DOF tag sets the flag and a 3DOF tag clears it, both with
        // status 0. Anything else, such as mixed-case 6Dof, a blank text or 4DOF, clears it with
        // status -1.
        bool flag = !c.flag;
        int status = 99;
        DOF_TAG_CHECK(flag, c.text, status);
        EXPECT_EQ(flag, c.flag) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
    }
    // Only the first 72 characters count: a tag beyond them is not seen.
    bool flag = true;
    int status = 0;
    // 70 blanks put the tag at characters 71 to 74, past the 72 that count, so it is refused like
    // an empty text and the flag that started at true is cleared.
    DOF_TAG_CHECK(flag, std::string(70, ' ') + "6DOF", status);
    EXPECT_FALSE(flag);
    EXPECT_EQ(status, -1);
}

class Read5 : public VesselFileTest {};

TEST_F(Read5, ListsAndTheirReports) {
    const std::string wrong = "ERROR wrong identifier - Expected ";
    struct Case {
        const char* what;
        std::string file;
        int n;
        int ierr;
        std::vector<float> expected;  // the leading values that must be read
        std::string report;           // "" when no report
        std::string next_line;        // the line the unit is positioned at afterwards
    } cases[] = {
        {"12 values in three records",
         "30101 1 2 3 4 5\n30102 6 7 8 9 10\n30103 11 12\nNEXT\n",
         12,
         0,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         "",
         "NEXT"},
        {"10 values in exactly two records", "30101 1 2 3 4 5\n30102 6 7 8 9 10\nNEXT\n", 10, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "", "NEXT"},
        {"an empty list reads nothing", "NEXT\n", 0, 0, {}, "", "NEXT"},
        {"a sixth value is ignored", "30101 1 2 3 4 5 99\n30102 6 7\nNEXT\n", 7, 0, {1, 2, 3, 4, 5, 6, 7}, "", "NEXT"},
        {"a short record swallows the next identifier",
         "30101 1 2 3\n30102 6 7 8 9 10\n30103 11 12\n30104 13 14 15 16 17\n",
         12,
         -1,
         {1, 2, 3, 30102, 6},
         error_report("READ5", wrong + "30102 got 30103", 1),
         ""},
        {"30101 then 30103", "30101 1 2 3 4 5\n30103 6 7\n", 7, -1, {1, 2, 3, 4, 5}, error_report("READ5", wrong + "30102 got 30103", 1), ""},
        {"end of file inside the list", "30201 0 45 90\n", 7, -1, {}, error_report("READ5", "Unexpected end of TARNO-file encountered& reading WF-directions", 1), ""},
        {"a value that is no number", "30201 0 4x5 90\nNEXT\n", 3, -1, {}, error_report("READ5", "ERROR reading TARNO-file, IOSTAT:   616", 1), "NEXT"},
    };
    // READ5 takes five values per record across line ends. In the short-record case, after 1 2 3
    // it takes the next line's 30102 and 6 as values, then finds 30103 where 30102 is due.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_vessel(c.file);
        // The identifier passed is the one before the first record, whose records must then carry
        // id+1, id+2 and so on.
        const int id = c.file.rfind("302", 0) == 0 ? 30200 : 30100;
        std::vector<float> values(static_cast<std::size_t>(c.n), -7.0f);
        int ierr = 5;
        READ5(values, id, "WF-directions   ", VESSEL_UNIT, ERR_UNIT, ierr);
        EXPECT_EQ(ierr, c.ierr);
        for (std::size_t k = 0; k < c.expected.size(); ++k) EXPECT_EQ(values[k], c.expected[k]) << k;
        EXPECT_EQ(reports(), c.report);
        // An empty next_line means the position of the unit afterwards is not checked.
        if (!c.next_line.empty()) {
            std::string line;
            ASSERT_EQ(fio::read_line(VESSEL_UNIT, line), 0);
            EXPECT_EQ(line, c.next_line);
        }
    }
    // READ5 reports on the unit it is given and leaves the error flag alone.
    EXPECT_EQ(error_flag().flag, 0);
}

}  // namespace
}  // namespace talvex::tarno_conventions_tests
