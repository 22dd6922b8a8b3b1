// ctest-labels: tarno_blocks shipped_analysis
// The drift reader against files written from functions with the
// port-starboard symmetry, its record variants and its reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/dlg_switches.hpp"
#include "hydro/readers/rwctzo.hpp"
#include "hydro/readers/tarno_fixture.hpp"
#include "support/oracle.hpp"

namespace talvex::rwctzo_tests {
namespace {

using namespace tarno_test;

constexpr double kDeg = M_PI / 180.0;

// Drift per frequency i: surge cos, sway sin, heave 1 + cos 2b, roll sin,
// pitch cos, yaw sin 2b (3 DOF: surge, sway, yaw).
double drift6(int l, int i, double b) {
    const double s[6] = {std::cos(b), std::sin(b), 1 + std::cos(2 * b), std::sin(b), std::cos(b), std::sin(2 * b)};
    return (1.0 + 0.5 * i) * s[l - 1];
}
double drift3(int l, int i, double b) { return drift6(l == 3 ? 6 : l, i, b); }
double damp(int a, int c, int i, double b) {
    const double m[3][3] = {{1 + std::cos(b), std::sin(b), std::sin(2 * b)},
                            {std::sin(b), 2 + std::cos(2 * b), std::cos(b)},
                            {std::sin(2 * b), std::cos(b), 3 + std::cos(b)}};
    return (0.1 * i + 1.0) * m[a - 1][c - 1];
}
// The damping of degree of freedom a (1 to 6) against velocity component c
// (surge, sway, yaw): surge, sway and yaw as above; heave, pitch (even under
// the port-starboard mirror) and roll (odd) of their own.
double damp6(int a, int c, int i, double b) {
    if (a == 1 || a == 2) return damp(a, c, i, b);
    if (a == 6) return damp(3, c, i, b);
    // Even and odd under the mirror as the surge, sway and yaw velocities.
    const double v[3] = {std::cos(b), std::sin(b), std::sin(2 * b)};
    const double odd[3] = {std::sin(b), std::cos(b), std::cos(b)};
    return (0.2 * i + a) * (a == 4 ? odd[c - 1] : v[c - 1]);
}

struct DriftFile {
    std::vector<double> freqs{0.2, 0.4, 0.6};
    std::vector<double> dirs{0, 90, 180};
    int values = 3;  // values per drift record
    bool damping = false;
    int damping_rows = 3;  // 3: surge, sway, yaw; 6: every degree of freedom
    std::string keyword;   // fourth word of 40100
    std::string comment = "' a comment\n\n";
    std::string text() const {
        std::ostringstream o;
        o << "10000 Vessel\n"
          << comment << "40000 Drift test vessel\n"
          << comment;
        o << "40100 " << freqs.size() << ' ' << dirs.size() << (keyword.empty() ? "" : " " + keyword) << '\n';
        write_list(o, 40200, freqs);
        o << comment;
        write_list(o, 40300, dirs);
        int id = 1;
        for (std::size_t j = 0; j < dirs.size(); ++j)
            for (std::size_t i = 0; i < freqs.size(); ++i) {
                o << id++;
                for (int l = 1; l <= values; ++l)
                    o << ' ' << g9(values == 3 ? drift3(l, static_cast<int>(i + 1), dirs[j] * kDeg) : drift6(l, static_cast<int>(i + 1), dirs[j] * kDeg));
                o << '\n';
                if (i == 0) o << comment;
            }
        if (damping)
            for (std::size_t j = 0; j < dirs.size(); ++j)
                for (std::size_t i = 0; i < freqs.size(); ++i) {
                    o << 77;
                    for (int a = 1; a <= damping_rows; ++a)
                        for (int c = 1; c <= 3; ++c)
                            o << ' '
                              << g9(damping_rows == 6 ? damp6(a, c, static_cast<int>(i + 1), dirs[j] * kDeg)
                                                      : damp(a, c, static_cast<int>(i + 1), dirs[j] * kDeg));
                    o << '\n';
                }
        return o.str();
    }
};

class Rwctzo : public VesselFileTest {
protected:
    void SetUp() override {
        VesselFileTest::SetUp();
        reset_dlg_switches();
        dlg_switches()[SW_IBATCH] = 1;  // pauses never wait
    }
    void TearDown() override {
        reset_dlg_switches();
        VesselFileTest::TearDown();
    }
    void read(const std::string& file, bool dof6) {
        open_vessel(file);
        RWCTZO(VESSEL_UNIT, dof6, drift, dir, fre, damping, damping_status, title, ERR_UNIT, status);
    }
    HydroArray<float> drift, dir, fre, damping;
    int damping_status = 0;
    std::string title;
    int status = 99;
};

// Damping records of three rows (surge, sway, yaw) or of six, read in a 3-
// and in a 6-DOF run: the rows surge, sway and yaw of the table are those of
// the file, and a 6-DOF run keeps all six rows of a six-row file.
TEST_F(Rwctzo, HalfCircleFilesEqualTheFunctionsOnTheFullCircle) {
    for (int rows : {3, 6})
        for (bool dof6 : {false, true}) {
            SCOPED_TRACE(std::string(dof6 ? "6-DOF run" : "3-DOF run") + ", damping rows " +
                         std::to_string(rows));
            DriftFile f;
            f.values = dof6 ? 6 : 3;
            f.damping = true;
            f.damping_rows = rows;
            f.keyword = "DAMPCOEFF";
            read(f.text(), dof6);
            ASSERT_EQ(status, 0) << reports();
            EXPECT_EQ(damping_status, 1);
            EXPECT_EQ(title.substr(0, 20), " Drift test vessel  ");
            EXPECT_EQ(title.size(), 132u);
            EXPECT_EQ(equal_tol().tolerance, 0.001f);
            ASSERT_EQ(dir.size(), 5u);
            EXPECT_EQ(dir(5), 6.2831855f);
            for (int k = 1; k <= 5; ++k) EXPECT_NEAR(dir(k), (k - 1) * M_PI / 2, 1e-6);
            const int ndof = dof6 ? 6 : 3;
            ASSERT_EQ(drift.extent(3), ndof);
            for (int k = 1; k <= 5; ++k)
                for (int i = 1; i <= 3; ++i) {
                    for (int l = 1; l <= ndof; ++l)
                        EXPECT_NEAR(drift(i, k, l), dof6 ? drift6(l, i, dir(k)) : drift3(l, i, dir(k)), 1e-5)
                            << k << ' ' << i << ' ' << l;
                    // Table row of surge, sway and yaw.
                    const int row[3] = {1, 2, ndof};
                    for (int a = 1; a <= 3; ++a)
                        for (int c = 1; c <= 3; ++c)
                            EXPECT_NEAR(damping(i, k, row[a - 1], c), damp(a, c, i, dir(k)), 1e-5)
                                << a << ' ' << c;
                    for (int a = 3; a <= 5 && dof6; ++a)
                        for (int c = 1; c <= 3; ++c)
                            EXPECT_NEAR(damping(i, k, a, c), rows == 6 ? damp6(a, c, i, dir(k)) : 0.0, 1e-5)
                                << a << ' ' << c;
                }
            // 270 degrees: the 90-degree matrix with (1,2), (1,3), (2,1), (3,1) negated.
            EXPECT_EQ(damping(2, 4, 1, 2), -damping(2, 2, 1, 2));
            EXPECT_EQ(damping(2, 4, ndof, 1), -damping(2, 2, ndof, 1));
            EXPECT_EQ(damping(2, 4, 2, 3), damping(2, 2, 2, 3));
            EXPECT_EQ(reports(), "");
        }
}

TEST_F(Rwctzo, FullCircleIsUsedAsReadAndTwoCallsAgree) {
    DriftFile f;
    f.dirs = {0, 90, 180, 270, 360};
    read(f.text(), false);
    ASSERT_EQ(status, 0) << reports();
    ASSERT_EQ(dir.size(), 5u);
    EXPECT_EQ(damping.size(), 0u);
    EXPECT_EQ(damping.extent(1), 0);
    std::vector<float> first(drift.data(), drift.data() + drift.size());
    for (int k = 1; k <= 5; ++k) EXPECT_NEAR(drift(3, k, 2), drift3(2, 3, dir(k)), 1e-5);
    RWCTZO(VESSEL_UNIT, false, drift, dir, fre, damping, damping_status, title, ERR_UNIT, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::vector<float>(drift.data(), drift.data() + drift.size()), first);
}

TEST_F(Rwctzo, The40100RecordAndTheDampingStatus) {
    struct Case {
        std::string keyword;
        int incoming;
        int expected;
    } cases[] = {{"", 0, 0}, {"", 1, 0}, {"DAMPCOEFF", 0, 1}, {"dampcoeff", 0, 1}, {"NONE", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("40100 3 3 " + c.keyword + ", incoming status " + std::to_string(c.incoming));
        damping_status = c.incoming;
        DriftFile f;
        f.keyword = c.keyword;
        f.damping = c.expected == 1;
        // Without damping records a stray record after the drift block is never read.
        read(f.text() + (f.damping ? "" : "garbage line\n"), false);
        EXPECT_EQ(status, 0) << reports();
        EXPECT_EQ(damping_status, c.expected);
    }
}

TEST_F(Rwctzo, RecordVariants) {
    // 3 DOF from seven-word records: values 1, 2 and 6.
    DriftFile f;
    f.values = 6;
    read(f.text(), false);
    ASSERT_EQ(status, 0) << reports();
    for (int k = 1; k <= 5; ++k)
        for (int l = 1; l <= 3; ++l) EXPECT_NEAR(drift(2, k, l), drift3(l, 2, dir(k)), 1e-5);
    // 3 DOF from four or five values: the values after the third are ignored.
    std::string text = DriftFile{}.text();
    for (int id = 1; id <= 9; ++id) {
        const std::size_t p = text.find("\n" + std::to_string(id) + " ");
        const std::size_t e = text.find('\n', p + 1);
        text.insert(e, id % 2 ? " 99 98" : " 99");
    }
    read(text, false);
    ASSERT_EQ(status, 0) << reports();
    for (int k = 1; k <= 5; ++k)
        for (int i = 1; i <= 3; ++i)
            for (int l = 1; l <= 3; ++l) EXPECT_NEAR(drift(i, k, l), drift3(l, i, dir(k)), 1e-5);
    // A first direction of 0.0005 passes the tolerance of 0.001 and is kept.
    DriftFile g;
    g.dirs = {0.0005, 90, 180};
    read(g.text(), false);
    EXPECT_EQ(status, 0) << reports();
    EXPECT_EQ(dir(1), 0.0005f * 3.1415927f / 180.0f);
}

TEST_F(Rwctzo, Reports) {
    const std::string closing = "\n\n\n   *** ERROR RETURN FROM RWACOF ***\n";
    DriftFile base;
    const std::string good = base.text();
    DriftFile six3;  // a 6-DOF run given three values
    DriftFile d350;
    d350.dirs = {0, 90, 350};
    DriftFile one;
    one.freqs = {0.3};
    std::string eof_in_freqs = "40000 t\n40100 7 3\n40201 1 2 3 4 5\n";
    struct Case {
        const char* what;
        std::string file;
        bool dof6;
        std::string report;
    } cases[] = {
        {"15000 first", "15000 x\n40000 t\n", false,
         warning_report("RWCTZO", "Uncoupled roll + pitch extension no  longer supported")},
        {"no block", "10000 x\n", false,
         "\n\n   ERROR CAUSED BY END OF INPUT TARNO FILE\n   UNIT =  31  LAST IDENTIFIER :  10000" + closing},
        {"end of file in the frequency list", eof_in_freqs, false,
         "\n\n   ERROR CAUSED BY END OF INPUT TARNO FILE\n   UNIT =  31  LAST IDENTIFIER :  40201" + closing},
        {"6 DOF with three values", six3.text(), true,
         "\n\n   ERROR READING INPUT TARNO FILE\n   UNIT =  31 IERR =    0\n   AT OR NEAR IDENTIFIER =   40301" +
             closing + error_report("Line:", "1 1.5 0 0")},
        {"a wrong frequency identifier", "40000 t\n40100 2 3\n40202 0.1 0.2\n", false,
         "\n\n   ERROR READING DRIFT COEFFICIENTS FROM\n   INPUT TARNO FILE ( UNIT =   31)\n"
         "   IDENTIFIER =  40202\n   EXPECTED IDENTIFIER =40201" +
             closing},
        {"a last direction of 350", d350.text(), false,
         error_report("RWCTZO", "Directions 0, 180 or 360 of wave drift coefficients are missing")},
        {"one frequency", one.text(), false,
         error_report("RWCTZO", " Wrong number of frequencies read from file:           1")},
        {"an unreadable 40100", "40000 t\n40100 x 3\n", false, error_report("Line:", "40100 x 3")},
        {"frequencies not increasing", "40000 t\n40100 2 3\n40201 0.2 0.2\n", false,
         error_report("RWCTZO", "Frequencies of wavedrift coefficients are not in increasing order")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        read(c.file, c.dof6);
        EXPECT_EQ(status, -1);
        EXPECT_EQ(reports(), c.report);
    }
}

TEST(HydroDumpDrift, HalfCircleDampingFileIn3Dof) {
    e2e::ScratchDir scratch;
    DriftFile f;
    f.damping = true;
    f.keyword = "DAMPCOEFF";
    scratch.write("drift.dat", f.text());
    const std::string cmd = std::string(HYDRO_DUMP_EXE) + " tarno-drift " + (scratch / "drift.dat").string() + " --dof 3";
    const std::string out = e2e::command_output(cmd);
    EXPECT_NE(out.find("status 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("damping_status 1\n"), std::string::npos);
    EXPECT_NE(out.find("dir count 5\ndir 1 0\n"), std::string::npos);
    EXPECT_NE(out.find("dir 5 6.2831855\n"), std::string::npos);
    // 270 degrees: sway of frequency 2 is minus the one at 90 degrees, -(1 + 0.5 * 2) = -2.
    EXPECT_NE(out.find("drift 2 4 2 -2\n"), std::string::npos) << out;
    // The damping (1,2) element at 270 degrees, frequency 1: -(1.1 * sin 90) = -1.1.
    EXPECT_NE(out.find("damping 1 4 1 2 -1.1\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace talvex::rwctzo_tests
