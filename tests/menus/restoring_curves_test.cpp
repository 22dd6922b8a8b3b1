// ctest-labels: equilibrium
// Restoring-force curves and the mooring stiffness on the four-line system
// (and a twelve-line spread) against their closed forms.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "services/io_units.hpp"
#include "support/dialogue_harness.hpp"
#include "loads/mooring_fixture.hpp"
#include "menus/restoring_curves.hpp"
#include "loads/restoring_stiffness.hpp"
#include "model/mooring_system.hpp"
#include "model/thruster_system.hpp"
#include "services/stats_settings.hpp"
#include "support/scratch.hpp"
#include "app/graphics_driver_table.hpp"

namespace restoring_curves_tests {

using namespace talvex;
using namespace mooringtest;

namespace {

constexpr int REPORT_UNIT = 44;
constexpr double PI = 3.14159265358979;

// One row of the printed table or of restor.npl.
struct Row {
    double a = 0, f1 = 0, f2 = 0, m = 0, tmax = 0;
    int line = -1;
};

Row parse_row(const std::string& s) {
    Row r;
    std::istringstream in(s);
    in >> r.a >> r.f1 >> r.f2 >> r.m >> r.tmax >> r.line;
    return r;
}

// The eleven rows of the table that follows the first occurrence of title.
std::vector<Row> table_rows(const std::string& text, const std::string& title) {
    std::vector<Row> rows;
    const std::vector<std::string> v = e2e::split_lines(text);
    std::size_t i = 0;
    while (i < v.size() && v[i].find(title) == std::string::npos) ++i;
    while (i < v.size() && v[i].find("(kNm)") == std::string::npos) ++i;
    i += 2;  // the unit line and the dashes under it
    for (int k = 0; k < 11 && i < v.size(); ++k, ++i) rows.push_back(parse_row(v[i]));
    return rows;
}

int count_of(const std::string& text, const std::string& what) {
    int c = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++c;
    return c;
}

// Tension of a line whose fairlead is 10 m and anchor 510 m from the origin
// at angle th, with the vessel at (x, y) heading 0 (N).
double line_tension(double th, double x, double y) {
    const double ux = 500.0 * std::cos(th) - x, uy = 500.0 * std::sin(th) - y;
    return 1.25 * H(std::hypot(ux, uy));
}

class Restoring : public FourLines {
protected:
    std::filesystem::path old_;

    // Starts the line-mode dialogue with the answers of script in the
    // scratch directory; error and report files reopened there.
    void begin(const std::string& script, int ifile = 1, int iresu = 1, int batch = 0) {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        dir_.write("TALVEX.INP", script);
        dlgtest::start_dialogue(true);
        dlg_switches()[SW_IFILE] = ifile;
        dlg_switches()[SW_IRESU] = iresu;
        if (batch != 0) dlg_switches()[SW_IBATCH] = batch;
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        ASSERT_EQ(fio::open(ERROR_UNIT, errors_, o), 0);
        ASSERT_EQ(fio::open(REPORT_UNIT, "REPORT.DAT", o), 0);
        io_units().unit(UV_REPORT) = REPORT_UNIT;
        io_units().unit(UV_OUTPUT) = 6;
    }
    void TearDown() override {
        FourLines::TearDown();
        reset_thruster_arrays();
        fio::reset();
        kvgl::set_dialogue_window(nullptr);
        if (!old_.empty()) std::filesystem::current_path(old_);
    }
    std::string file(const std::string& name) {
        fio::flush_all();
        return std::filesystem::exists(dir_ / name) ? dir_.read(name) : std::string();
    }
    std::string lis() { return file("TALVEX.LIS"); }
    bool exists(const std::string& name) { return std::filesystem::exists(dir_ / name); }
};

// Offsets of the vessel at X1 = 10 m northwards: the force along X1 is
// H(500 - d) - H(500 + d) - 2 H(s) d / s at d = 10 ... 20 m, the largest
// tension 1.25 H(500 + d) on line 3, in 3 and in 6 degrees of freedom.
TEST_F(Restoring, OffsetRowsFollowTheClosedForm) {
    for (const bool six : {false, true}) {
        SCOPED_TRACE(six ? "6 DOF" : "3 DOF");
        begin("N\n0\n10\nY\nN\nN\n", 5);
        const std::vector<float> pos{10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        PDRES(six, pos);
        const std::string out = lis();
        EXPECT_EQ(errors(), "");
        EXPECT_NE(out.find("         * RESTORING FORCE *\n         -------------------\n"), std::string::npos);
        EXPECT_NE(out.find("         Offset in Direction    0. deg. rel. North\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("Thrust"), std::string::npos);
        // The table on the screen, in the report file and in restor.npl.
        const std::vector<std::vector<Row>> tables{
            table_rows(out, "* RESTORING FORCE *"), table_rows(file("REPORT.DAT"), "* RESTORING FORCE *"),
            [&] {
                std::vector<Row> r;
                const auto v = e2e::split_lines(file("restor.npl"));
                for (std::size_t i = 9; i < v.size(); ++i) r.push_back(parse_row(v[i]));
                return r;
            }()};
        for (const auto& rows : tables) {
            ASSERT_EQ(rows.size(), 11u);
            for (int k = 0; k < 11; ++k) {
                const double d = 10.0 + k;
                EXPECT_NEAR(rows[k].a, k, 1e-9) << k;
                EXPECT_NEAR(rows[k].f1, closed_form(d).surge / 1000.0, 0.06) << k;
                EXPECT_NEAR(rows[k].f2, 0.0, 0.06) << k;
                EXPECT_NEAR(rows[k].m, 0.0, 0.01) << k;
                EXPECT_NEAR(rows[k].tmax, 1.25 * H(500.0 + d) / 1000.0, 0.06) << k;
                EXPECT_EQ(rows[k].line, 3) << k;
            }
        }
        EXPECT_NEAR(tables[0][0].f1, -140.0, 0.06);
        EXPECT_NEAR(tables[0][10].f1, -280.1, 0.06);
        EXPECT_NEAR(tables[0][0].tmax, 1312.5, 0.06);
        EXPECT_NEAR(tables[0][10].tmax, 1375.0, 0.06);
        // The table rows and their frame, 9 blanks in.
        const std::vector<std::string> v = e2e::split_lines(out);
        int framed = 0;
        for (const std::string& s : v)
            if (s == "          " + std::string(65, '-') + " ") ++framed;
        EXPECT_EQ(framed, 3);  // two header rules and the closing line

        // restor.npl: the heading records.
        const std::vector<std::string> r = e2e::split_lines(file("restor.npl"));
        ASSERT_EQ(r.size(), 20u);
        EXPECT_EQ(r[0], " Restoring force in    0.0 deg.");
        EXPECT_EQ(r[1], "      6    1");
        EXPECT_EQ(r[2], " Offset (m)                 ");
        EXPECT_EQ(r[3], " Force (kN) in    0.0 deg.");
        EXPECT_EQ(r[4], " Force in transv. dir. (kN) ");
        EXPECT_EQ(r[5], " Moment (kNm)               ");
        EXPECT_EQ(r[6], " Max. tens. (kN)            ");
        EXPECT_EQ(r[7], " Line number                ");
        EXPECT_EQ(r[8], "   11");

        // ten_res.npl: one record per step, the abscissa and four tensions.
        const std::vector<std::string> t = e2e::split_lines(file("ten_res.npl"));
        ASSERT_EQ(t.size(), 19u);
        EXPECT_EQ(t[0], " Line tens. as a function of offset in    0.0 deg.");
        EXPECT_EQ(t[1], "      5    1");
        EXPECT_EQ(t[2], " Offset (m)                 ");
        EXPECT_EQ(t[3], " Tension in line  1 (kN)");
        EXPECT_EQ(t[6], " Tension in line  4 (kN)");
        EXPECT_EQ(t[7], "   11");
        const double th[4] = {0.0, PI / 2, PI, 3 * PI / 2};
        for (int k = 0; k < 11; ++k) {
            std::istringstream in(t[8 + k]);
            double a = -1;
            in >> a;
            EXPECT_NEAR(a, k, 1e-4);
            for (int j = 0; j < 4; ++j) {
                double T = 0;
                in >> T;
                const double want = line_tension(th[j], 10.0 + k, 0.0) / 1000.0;
                EXPECT_NEAR(T, want, 1e-4 * want) << k << " " << j;
            }
        }
        const std::string o = lis();
        EXPECT_NE(o.find("\n *** Restoring force has been written to file : restor.npl\n\n"), std::string::npos);
        EXPECT_NE(o.find("\n *** Line tensions have been written to file : ten_res.npl\n\n"), std::string::npos);
        fio::reset();
        std::filesystem::current_path(old_);
        std::filesystem::remove(dir_ / "restor.npl");
        std::filesystem::remove(dir_ / "ten_res.npl");
    }
}

// An offset direction of 90 deg moves the working position along X2: the
// force in the given direction is F2, the largest tension on line 4.
TEST_F(Restoring, DirectionNinetyMovesAlongX2) {
    begin("N\n90\n10\nN\nN\nN\n");
    const std::vector<float> pos{0.0f, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    PDRES(false, pos);
    const std::vector<Row> rows = table_rows(lis(), "* RESTORING FORCE *");
    ASSERT_EQ(rows.size(), 11u) << lis();
    for (int k = 0; k < 11; ++k) {
        EXPECT_NEAR(rows[k].f1, closed_form(10.0 + k).surge / 1000.0, 0.06) << k;
        EXPECT_NEAR(rows[k].f2, 0.0, 0.06) << k;
        EXPECT_NEAR(rows[k].tmax, 1.25 * H(510.0 + k) / 1000.0, 0.06) << k;
        EXPECT_EQ(rows[k].line, 4) << k;
    }
    EXPECT_NE(lis().find("Offset in Direction   90. deg. rel. North"), std::string::npos);
    // Not to file: no curve file, nothing in the report.
    EXPECT_FALSE(exists("restor.npl"));
    EXPECT_EQ(file("REPORT.DAT"), "");
    // The vessel was not moved.
    EXPECT_EQ(pos[1], 10.0f);
}

// Rotations at the origin: the yaw moment of the four lines is
// -4 x 5100 m x sin(psi) H(l) / l with l the turned line's length.
TEST_F(Restoring, RotationRowsFollowTheClosedForm) {
    begin("Y\n10\nY\nN\nN\n", 4);
    const std::vector<float> pos{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    PDRES(false, pos);
    const std::string out = lis();
    EXPECT_NE(out.find("         * RESTORING MOMENT *\n         --------------------\n"), std::string::npos) << out;
    const std::vector<Row> rows = table_rows(out, "* RESTORING MOMENT *");
    ASSERT_EQ(rows.size(), 11u);
    for (int k = 0; k < 11; ++k) {
        const double psi = k * PI / 180.0;
        const double l = std::hypot(510.0 - 10.0 * std::cos(psi), 10.0 * std::sin(psi));
        const double M = -4.0 * 5100.0 * std::sin(psi) * H(l) / l / 1000.0;
        EXPECT_NEAR(rows[k].a, k, 1e-9);
        EXPECT_NEAR(rows[k].f1, 0.0, 0.06) << k;  // no net force by symmetry
        EXPECT_NEAR(rows[k].m, M, 1e-3 * std::fabs(M) + 0.01) << k;
        EXPECT_NEAR(rows[k].tmax, 1.25 * H(l) / 1000.0, 0.06) << k;
    }
    EXPECT_NEAR(rows[10].m, -7088.1, 0.5);
    // Results to file at IFILE 4: the block in the report, no curve files.
    EXPECT_EQ(table_rows(file("REPORT.DAT"), "* RESTORING MOMENT *").size(), 11u);
    EXPECT_FALSE(exists("restor.npl"));
    EXPECT_FALSE(exists("ten_res.npl"));
}

// Twelve lines: every row of ten_res.npl holds the abscissa and twelve
// tensions, ten values to a record.
TEST_F(Restoring, TwelveLinesWrapLineTensionRows) {
    std::ostringstream sys;
    sys << "VESSEL POSITION\nTwelve lines\n0.0 0.0 0.0 0.0\n";
    for (int n = 1; n <= 12; ++n) {
        const double th = (n - 1) * PI / 6.0;
        sys << "LINE DATA\n"
            << n << " " << n << " 3 1 1\n";
        sys.precision(10);
        sys << 10.0 * std::cos(th) << " " << 10.0 * std::sin(th) << "\n";
        sys << 510.0 * std::cos(th) << " " << 510.0 * std::sin(th) << " 0\n";
        sys << "LINE CHARACTERISTICS\n"
            << n << "\n1 5\n"
            << "400 625 500 0 375 450 500\n450 937.5 750 0 562.5 475 750\n500 1250 1000 0 750 500 1000\n"
            << "550 1562.5 1250 0 937.5 525 1250\n600 1875 1500 0 1125 550 1500\n";
    }
    sys << "END\n";
    reset_model_store();
    {
        dir_.write("twelve.txt", sys.str());
        const int in = 150;
        ASSERT_EQ(fio::open(in, (dir_ / "twelve.txt").string(), {.status = fio::OpenStatus::Old}), 0);
        float x1 = 0, x2 = 0, x3 = 0, heading = 0;
        std::string text;
        int status = 0;
        READ_SYSTEM_FILE(in, ERROR_UNIT, x1, x2, x3, heading, text, status);
        fio::close(in);
        ASSERT_EQ(status, 0) << errors();
        ASSERT_EQ(mooring_sizes()(MS_NLIN), 12);
        LINK_LINE_VIEWS();
        line_views().vessel_x3_init = 0.0f;
    }
    begin("N\n0\n10\nY\nN\nN\n", 5);
    const std::vector<float> pos{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    PDRES(false, pos);
    const std::vector<std::string> t = e2e::split_lines(file("ten_res.npl"));
    ASSERT_EQ(t.size(), 3u + 12u + 1u + 22u) << lis();
    EXPECT_EQ(t[1], "     13    1");
    EXPECT_EQ(t[14], " Tension in line 12 (kN)");
    EXPECT_EQ(t[15], "   11");
    for (int k = 0; k < 11; ++k) {
        const std::string& first = t[16 + 2 * k];
        const std::string& second = t[17 + 2 * k];
        EXPECT_EQ(first.size(), 130u) << k;
        EXPECT_EQ(second.size(), 39u) << k;
        std::istringstream in(first + second);
        double a = -1;
        in >> a;
        EXPECT_NEAR(a, k, 1e-4);
        for (int n = 1; n <= 12; ++n) {
            double T = 0;
            in >> T;
            const double want = line_tension((n - 1) * PI / 6.0, k, 0.0) / 1000.0;
            EXPECT_NEAR(T, want, 1e-4 * want) << k << " line " << n;
        }
    }
    // The largest tension is on line 7, which points away from the offset.
    const std::vector<Row> rows = table_rows(lis(), "* RESTORING FORCE *");
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[10].line, 7);
    EXPECT_NEAR(rows[10].tmax, 1.25 * H(510.0) / 1000.0, 0.06);
}

// Thrusters: included, the thrust line is printed and the force shifts;
// declined, the table is the mooring alone and no thrust line is printed.
TEST_F(Restoring, ThrustersIncludedOrNot) {
    THRUSTER_ARRAYS& th = thruster_arrays();
    th.nthrus = 1;
    th.tforce(1) = 100.0e3f;         // 100 kN
    th.tdir(1) = 3.1415927f / 2.0f;  // towards starboard
    th.ttpx1(1) = 10.0f;             // 10 m forward: 1000 kNm
    th.ttpx2(1) = 0.0f;
    th.ithrdp(1) = 1;
    THRUSTERS_PRESENT() = 1;
    for (const bool include : {true, false}) {
        SCOPED_TRACE(include ? "included" : "not included");
        begin(std::string(include ? "Y" : "N") + "\nN\n0\n10\nN\nN\nN\n");
        const std::vector<float> pos{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        PDRES(false, pos);
        const std::string out = lis();
        const std::size_t at = out.find("         Thrust    100.0 kN in   90.0 deg. rel. vessel. Moment =");
        EXPECT_EQ(at != std::string::npos, include) << out;
        if (include) {
            std::istringstream in(out.substr(out.find('=', at) + 1));
            double m = 0;
            std::string unit;
            in >> m >> unit;
            EXPECT_NEAR(m, 1000.0, 1e-6);
            EXPECT_EQ(unit, "kNm");
        }
        const std::vector<Row> rows = table_rows(out, "* RESTORING FORCE *");
        ASSERT_EQ(rows.size(), 11u);
        for (int k = 0; k < 11; ++k) {
            EXPECT_NEAR(rows[k].f1, closed_form(k).surge / 1000.0, 0.06) << k;
            EXPECT_NEAR(rows[k].f2, include ? 100.0 : 0.0, 0.06) << k;
            EXPECT_NEAR(rows[k].m, include ? 1000.0 : 0.0, 0.01) << k;
        }
        fio::reset();
        std::filesystem::current_path(old_);
    }
}

// A negative status from a question ends the command: nothing is asked
// again and nothing is printed.
TEST_F(Restoring, AbortedQuestionEndsTheCommand) {
    begin("N\n0\n", 1, 1, 1);  // batch mode: the script running dry aborts
    const std::vector<float> pos{10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    PDRES(false, pos);
    const std::string out = lis();
    EXPECT_EQ(count_of(out, "Maximum offset (m)"), 1) << out;
    EXPECT_EQ(out.find("* RESTORING FORCE *"), std::string::npos);
    EXPECT_EQ(out.find("Results to file ?"), std::string::npos);
}

// A failed force evaluation ends the command before any output.
TEST_F(Restoring, FailedMooringForceEndsBeforeOutput) {
    const int c = mooring_system().lichar(mooring_system().line_list(2));
    mooring_system().char_int(c, CI_NPOCHA) = 2;  // too few points to look up
    begin("N\n0\n10\nY\nN\nN\n", 5);
    const std::vector<float> pos{10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    PDRES(false, pos);
    const std::string out = lis(), err = errors();
    EXPECT_NE(err.find("ERROR in PDRES"), std::string::npos) << err;
    EXPECT_NE(err.find("Returned from lower level"), std::string::npos) << err;
    EXPECT_EQ(out.find("* RESTORING FORCE *"), std::string::npos);
    EXPECT_EQ(out.find("Results to file ?"), std::string::npos);
    EXPECT_FALSE(exists("restor.npl"));
}

// A curve file that cannot be opened: the warning, no second file, the
// table still in the report.
TEST_F(Restoring, UnopenableCurveFileWarns) {
    std::filesystem::create_directory(dir_ / "restor.npl");
    begin("N\n0\n10\nY\nN\nN\n", 5);
    const std::vector<float> pos{10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    PDRES(false, pos);
    const std::string out = lis();
    EXPECT_NE(out.find("\n *** WARNING ***\n Unsuccessful attempt to open file  restor.npl\n"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("has been written"), std::string::npos);
    EXPECT_FALSE(exists("ten_res.npl"));
    EXPECT_EQ(table_rows(file("REPORT.DAT"), "* RESTORING FORCE *").size(), 11u);
}

// The plot questions say that plots are not available; the stiffness
// question is asked only at result level 4 or more.
TEST_F(Restoring, PlotsAndStiffnessQuestionLevel) {
    // The screen plot goes to a plot file (code 190), the numbered plot
    // takes the default code (-2190).
    begin("N\n0\n10\nN\nY\n190\n\nY\n\n", 1, 3);
    install_graphics_drivers();
    const std::vector<float> pos{10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    PDRES(false, pos);
    const std::string out = lis();
    EXPECT_EQ(count_of(out, "Plotting device (Negative value gives portrait page)"), 2) << out;
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "tvq000.eps"));
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "tvq021.eps"));
    EXPECT_EQ(out.find("Compute stiffness matrix"), std::string::npos);
}

// ---- stiffness -------------------------------------------------------------

// The horizontal stiffness (surge, sway, yaw) of the four lines at (x, y),
// heading 0, by differentiating the closed-form line forces about the
// vessel origin: K[r][c] = -dG_r/dq_c.
std::array<std::array<double, 3>, 3> closed_form_stiffness(double x, double y) {
    std::array<std::array<double, 3>, 3> K{};
    const double th[4] = {0.0, PI / 2, PI, 3 * PI / 2};
    for (double t : th) {
        const double rx = 10.0 * std::cos(t), ry = 10.0 * std::sin(t);
        const double ux = 500.0 * std::cos(t) - x, uy = 500.0 * std::sin(t) - y;
        const double l = std::hypot(ux, uy), ex = ux / l, ey = uy / l;
        const double h = H(l), dh = 5.0e3, a = h / l;
        // dF/du
        const double J[2][2] = {{dh * ex * ex + a * (1 - ex * ex), (dh - a) * ex * ey},
                                {(dh - a) * ex * ey, dh * ey * ey + a * (1 - ey * ey)}};
        const double Fx = h * ex, Fy = h * ey;
        // du/dq for surge, sway and yaw (the fairlead turns about the origin).
        const double du[3][2] = {{-1, 0}, {0, -1}, {ry, -rx}};
        for (int c = 0; c < 3; ++c) {
            const double dFx = J[0][0] * du[c][0] + J[0][1] * du[c][1];
            const double dFy = J[1][0] * du[c][0] + J[1][1] * du[c][1];
            double dM = rx * dFy - ry * dFx;
            if (c == 2) dM += -ry * Fy - rx * Fx;
            K[0][c] -= dFx;
            K[1][c] -= dFy;
            K[2][c] -= dM;
        }
    }
    return K;
}

TEST_F(Restoring, StiffnessMatchesTheClosedForm) {
    const int idx[3] = {0, 1, 5};
    for (const auto& at : {std::array<double, 2>{0, 0}, std::array<double, 2>{10, 0}, std::array<double, 2>{10, -6}}) {
        SCOPED_TRACE("at " + std::to_string(at[0]) + ", " + std::to_string(at[1]));
        const std::array<float, 6> p0{static_cast<float>(at[0]), static_cast<float>(at[1]), 0, 0, 0, 0};
        StiffnessMatrix K{};
        int st = 9;
        MOORING_STIFFNESS(p0, K, ERROR_UNIT, st);
        ASSERT_EQ(st, 0) << errors();
        const auto want = closed_form_stiffness(at[0], at[1]);
        // Scales: 14 kN/m, 140 kN/rad (10 m lever) and 40.8 MN m/rad.
        const double scale[3] = {1.4e4, 1.4e5, 4.08e7};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(K[idx[r]][idx[c]], want[r][c], 0.005 * std::sqrt(scale[r] * scale[c]))
                    << r << " " << c;
    }
}

// At the origin through the command: K11 = K22 = 14000 N/m, K66 = 4 H r
// (r + L) / L = 4.08e7 N m/rad, the horizontal block symmetric; printed on
// the screen and, on request, in the report.
TEST_F(Restoring, StiffnessPrintedAtTheOrigin) {
    begin("N\n0\n10\nN\nN\nN\nY\nY\n", 1, 4);
    const std::vector<float> pos{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    PDRES(false, pos);
    for (const std::string& text : {lis(), file("REPORT.DAT")}) {
        const std::vector<std::string> v = e2e::split_lines(text);
        std::size_t i = 0;
        while (i < v.size() && v[i].find(" ***** Mooring stiffness at position") == std::string::npos) ++i;
        ASSERT_LT(i + 7, v.size()) << text;
        EXPECT_EQ(v[i].substr(v[i].size() - 6), " *****");
        double K[6][6];  // K[r][c]; printed line c holds column c
        for (int c = 0; c < 6; ++c) {
            const std::string& s = v[i + 2 + c];
            ASSERT_EQ(s.size(), 78u) << s;
            for (int r = 0; r < 6; ++r) K[r][c] = std::stod(s.substr(13 * r, 13));
        }
        EXPECT_NEAR(K[0][0], 14000.0, 70.0);
        EXPECT_NEAR(K[1][1], 14000.0, 70.0);
        EXPECT_NEAR(K[5][5], 4.08e7, 0.005 * 4.08e7);
        const int h[3] = {0, 1, 5};
        for (int a : h)
            for (int b : h) EXPECT_NEAR(K[a][b], K[b][a], 1e-3 * std::sqrt(std::fabs(K[a][a] * K[b][b]))) << a << b;
    }
}

}  // namespace

namespace {

// A curve file that cannot be written whole is not reported as written.
TEST_F(Restoring, UnwritableCurveFileIsNotReportedAsWritten) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    std::filesystem::create_symlink("/dev/full", dir_ / "restor.npl");
    begin("N\n0\n10\nY\nN\nN\n", 5);
    const std::vector<float> pos{10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    PDRES(false, pos);
    const std::string out = lis();
    EXPECT_NE(out.find("\n *** WARNING ***\n Unsuccessful attempt to write file  restor.npl\n"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("has been written"), std::string::npos);
    EXPECT_FALSE(exists("ten_res.npl"));
}

}  // namespace

}  // namespace restoring_curves_tests
