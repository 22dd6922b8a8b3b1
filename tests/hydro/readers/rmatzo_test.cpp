// ctest-labels: tarno_blocks
// The mass and stiffness reader against hand-calculated matrices, and its
// reports.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "hydro/readers/rmatzo.hpp"
#include "hydro/readers/tarno_fixture.hpp"

namespace talvex::rmatzo_tests {
namespace {

using namespace tarno_test;

// Mass rows 11101.. (structure, element 10p + q) and 11201.. (added, 0.5 of it).
std::string mass_section(int values) {
    // Structure rows are separated by blank lines, a comment line follows the header, and the
    // added rows are indented, so the reader must get past all three.
    std::ostringstream o;
    o << "11000 Mass of the test vessel\n' structure\n";
    for (int p = 1; p <= values; ++p) {
        o << 11100 + p;
        for (int q = 1; q <= values; ++q) o << ' ' << 10 * p + q;
        o << "\n\n";
    }
    for (int p = 1; p <= values; ++p) {
        o << "   " << 11200 + p;
        for (int q = 1; q <= values; ++q) o << ' ' << 0.5 * (10 * p + q);
        o << '\n';
    }
    return o.str();
}
// Record 12100 carries the two values for stif_r, and the three rows give stiffness (i, j) = 3(i -
// 1) + j.
const std::string kStiffness = "12000 Stiffness of the test vessel\n12100 2.5 3.5\n12101 1 2 3\n12102 4 5 6\n12103 7 8 9\n";

class Rmatzo : public VesselFileTest {
protected:
    void read(const std::string& file, bool dof6) {
        const int n = dof6 ? 6 : 3;
        // Mass matrices are n x n for the chosen DOF. Stiffness is always 3 x 3 and prefilled with
        // -1, so an unread stiffness stays visible.
        total.allocate({n, n});
        structure.allocate({n, n});
        stiffness.allocate({3, 3});
        for (std::size_t k = 0; k < stiffness.size(); ++k) stiffness.data()[k] = -1.0f;
        open_vessel(file);
        RMATZO(VESSEL_UNIT, dof6, total, structure, mass_r, stiffness, stif_r, mass_id, stif_id, ERR_UNIT, ierr);
    }
    HydroArray<float> total, structure, stiffness;
    // The sentinels 9 and -7 show whether the reader writes mass_r and stif_r.
    std::array<float, 3> mass_r{9, 9, 9};
    std::array<float, 2> stif_r{-7, -7};
    std::string mass_id, stif_id;
    int ierr = 99;
};

TEST_F(Rmatzo, CurrentKindIn6And3Dof) {
    read(mass_section(6) + kStiffness, true);
    ASSERT_EQ(ierr, 0) << reports();
    for (int p = 1; p <= 6; ++p)
        for (int q = 1; q <= 6; ++q) {
            EXPECT_EQ(structure(p, q), 10.0f * p + q);
            // Total is structure plus added mass, and the added rows are 0.5 of the structure,
            // hence 1.5 times.
            EXPECT_EQ(total(p, q), 1.5f * (10.0f * p + q));
        }
    EXPECT_EQ(stif_r, (std::array<float, 2>{2.5f, 3.5f}));
    EXPECT_EQ(stiffness(2, 3), 6.0f);
    EXPECT_EQ(stiffness(3, 1), 7.0f);
    // The current kind resets mass_r to zero.
    EXPECT_EQ(mass_r, (std::array<float, 3>{0, 0, 0}));
    // The identifiers hold the header text after the record number, starting with its blank.
    EXPECT_EQ(mass_id.substr(0, 25), " Mass of the test vessel ");
    EXPECT_EQ(stif_id.substr(0, 30), " Stiffness of the test vessel ");

    // 3 DOF from 6-value rows: rows and columns 1, 2, 6; stiffness left alone.
    read(mass_section(6) + kStiffness, false);
    ASSERT_EQ(ierr, 0) << reports();
    const int pick[3] = {1, 2, 6};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(structure(i + 1, j + 1), 10.0f * pick[i] + pick[j]);
            EXPECT_EQ(total(i + 1, j + 1), 1.5f * (10.0f * pick[i] + pick[j]));
        }
    EXPECT_EQ(stiffness(1, 1), -1.0f);
}

TEST_F(Rmatzo, OldKindAndReports) {
    // In the old kind, record 22100 gives two masses and three added fractions: 0.1, 0.5 and 0.2.
    read("20000 Old vessel\n22100 1000 5000 0.1 0.5 0.2\n", false);
    ASSERT_EQ(ierr, 0) << reports();
    // The structure diagonal is 1000, 1000 and 5000, and the total adds 0.1 of 1000, 0.5 of 1000
    // and 0.2 of 5000.
    const float t[3] = {1100, 1500, 6000}, s[3] = {1000, 1000, 5000};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            EXPECT_FLOAT_EQ(total(i, j), i == j ? t[i - 1] : 0.0f);
            EXPECT_EQ(structure(i, j), i == j ? s[i - 1] : 0.0f);
        }
    const std::string closing = "\n\n\n   **r*  ERROR RETURN FROM RMATZO  ***\n";
    struct Case {
        const char* what;
        std::string file;
        bool dof6;
        int ierr;
        std::string report;
    } cases[] = {
        {"old kind in 6 DOF", "20000 Old\n22100 1 2 3 4 5\n", true, -1,
         error_report("RMATZO", "Old TARNO file type incompatible with 6-DOF LF")},
        {"15000", "15000\n11000 m\n", true, -1,
         error_report("RMATZO", "Uncoupled roll + pitch extension no longer supported")},
        {"a 12101 line with four values", "12000 k\n12101 1 2 3 4\n", true, -1,
         error_report("RMATZO-R_STIFF", "Expected stiffness matrix on file to be 3 x 3")},
        {"6 DOF without stiffness", mass_section(6), true, 1,
         "\n\n   ERROR CAUSED BY END OF INPUT TARNO FILE\n   UNIT =   31    LAST IDENTIFIER :     0" + closing},
        {"a wrong row identifier", "11000 m\n11101 1 2 3\n11103 4 5 6\n", false, -1,
         error_report("RMATZO(R_MASS)", "Mass data - wrong identifier: 11103 4 5 6")},
        {"no structure", "11000 m\n", false, -1, error_report("RMATZO(R_MASS)", "Structure mass not found")},
        {"6 DOF from 3-value rows", "11000 m\n11101 1 2 3\n11102 4 5 6\n11103 7 8 9\n", true, -1,
         error_report("RMATZO(R_MASS)", "Mass data - too few numbers: 11101 1 2 3")},
        {"3 DOF from 2-value rows", "11000 m\n' rows\n11101 1 2\n11102 4 5\n", false, -1,
         error_report("RMATZO(R_MASS)", "Mass data - too few numbers: 11101 1 2")},
        {"old kind, wrong record", "20000 Old\n22101 1 2 3 4 5\n", false, 1,
         "\n\n   ERROR READING VESSEL MASS FROM\n   INPUT TARNO FILE ( UNIT =   31 )\n   IDENTIFIER =  22101\n"
         "   WANTED IDENTIFIER = 22100" +
             closing},
    };
    // Each case is a fresh read. Refusals give a negative ierr with an error report, while end of
    // file and a wrong old-kind record give 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        read(c.file, c.dof6);
        EXPECT_EQ(ierr, c.ierr);
        EXPECT_EQ(reports(), c.report);
    }
    // The missing stiffness section is found after the mass was filled.
    read(mass_section(6), true);
    EXPECT_EQ(ierr, 1);
    // Structure (6,5) = 65 and total (5,6) = 1.5 x 56 show that both mass sections were read in
    // full before the end.
    EXPECT_EQ(structure(6, 5), 65.0f);
    EXPECT_EQ(total(5, 6), 1.5f * 56.0f);
    // Stiffness before mass: the stiffness only.
    read(kStiffness + mass_section(6), true);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(stiffness(3, 3), 9.0f);
    // Structure (1,1) stays zero, so no mass row was read after the stiffness.
    EXPECT_EQ(structure(1, 1), 0.0f);
}

}  // namespace
}  // namespace talvex::rmatzo_tests
