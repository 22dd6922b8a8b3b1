// ctest-labels: distribution
// The optimum forces command, run in line mode from a script on a small
// mooring model with linear line characteristics.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "support/dialogue_harness.hpp"
#include "services/lts.hpp"
#include "menus/optimum_command.hpp"
#include "model/mooring_system.hpp"
#include "model/thruster_system.hpp"

namespace distribution_optimum_tests {

using namespace talvex;

namespace {

constexpr float PI = 3.1415927f;

// Characteristic of every line: 40 points from 900 m on in steps of 5 m,
// horizontal tension 100 kN + 20 kN per point, total tension 1.25 times it.
void set_line(int l, float fx, float fy, float ax, float ay, int iwirun = 1, int intact = 1) {
    MOORING_SYSTEM& ms = mooring_system();
    ms.line_list(l) = l;
    ms.lichar(l) = 1;
    ms.iwirun(l) = iwirun;
    ms.intact(l) = intact;
    ms.tpx1(l) = fx, ms.tpx2(l) = fy, ms.x1ganc(l) = ax, ms.x2ganc(l) = ay;
    ms.brklin(l) = 3000e3f;
    for (int p = 1; p <= MAX_TABLE_POINTS; ++p) {
        ms.xllc(p, 1, l) = 900.0f + 5.0f * (p - 1);
        ms.txlc(p, 1, l) = 100e3f + 20e3f * (p - 1);
        ms.tenslc(p, 1, l) = 1.25f * ms.txlc(p, 1, l);
        ms.susplc(p, 1, l) = 800.0f;
        ms.tenalc(p, 1, l) = 50e3f;
    }
}

// Horizontal tension of the table at distance d (linear table).
float table_hor(float d) { return 100e3f + 20e3f * (d - 900.0f) / 5.0f; }

class Optimum : public dlgtest::LineMode {
protected:
    std::array<int, UNIT_VECTOR_LENGTH> units{5, 6, 10, 20, -2190, 14, 15, 16, 17, 72, 6};
    std::array<float, 6> position{0, 0, 0, 0, 0, 0};

    void SetUp() override {
        LineMode::SetUp();
        reset_model_store();
        reset_lts();
    }
    void TearDown() override {
        reset_model_store();
        reset_lts();
        LineMode::TearDown();
    }
    void lines(int n) {
        mooring_sizes()(MS_NLIN) = n;
        mooring_system().npocha(1) = MAX_TABLE_POINTS;
    }
    // Four lines, anchors at uneven distances so that the lines pull a net
    // force and moment.
    void four_lines() {
        lines(4);
        const float fx[4] = {40, -40, -40, 40}, fy[4] = {30, 30, -30, -30};
        const float dist[4] = {1000, 990, 1010, 1030};
        for (int i = 0; i < 4; ++i) {
            const float r = std::sqrt(fx[i] * fx[i] + fy[i] * fy[i]);
            set_line(i + 1, fx[i], fy[i], fx[i] + dist[i] * fx[i] / r, fy[i] + dist[i] * fy[i] / r);
        }
    }
    void run() {
        std::array<int, 3> words{};
        std::vector<float> work;
        std::string text(80, ' ');
        OPTADM_WRAP(position, words, units, work, text, 80);
    }
    int find(const std::string& text) {
        const auto v = lis_lines();
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i] == text) return static_cast<int>(i);
        return -1;
    }
    bool contains(const std::string& text) { return lis().find(text) != std::string::npos; }
};

std::array<double, 3> line_sum() {
    MOORING_SYSTEM& ms = mooring_system();
    std::array<double, 3> f{0, 0, 0};
    for (int k = 1; k <= mooring_sizes()(MS_NLIN); ++k) {
        const int l = ms.line_list(k);
        if (ms.intact(l) == 0) continue;
        const double t = ms.line_real(l, LR_WORK3), c = std::cos(ms.alfa(l)), s = std::sin(ms.alfa(l));
        f[0] += t * c;
        f[1] += t * s;
        f[2] += t * (ms.tpx1(l) * s - ms.tpx2(l) * c);
    }
    return f;
}

TEST_F(Optimum, WorkArrayLimit) {
    begin("");
    lines(53);
    for (int l = 1; l <= 53; ++l) set_line(l, 0, 0, 1000, 0, 0);
    run();
    EXPECT_GE(find("   REAL WORKING ARRAY IS TO SMALL"), 0);
    EXPECT_GE(find("   Actual  dimension =   1000"), 0);
    EXPECT_GE(find("   Minimum dimension =   1007"), 0);
    // 52 fixed lines fit (988 words) and end with the no-optimisation note.
    reset_model_store();
    begin("");
    lines(52);
    for (int l = 1; l <= 52; ++l) set_line(l, 0, 0, 1000, 0, 0);
    run();
    EXPECT_FALSE(contains("REAL WORKING ARRAY"));
    EXPECT_GE(find("     NB! No optimization possible."), 0);
    EXPECT_GE(find("     All lines fixed. No thrusters exist."), 0);
}

TEST_F(Optimum, TwoFreeLinesAreTooFew) {
    begin("-1\n-1\n-1\n");
    lines(2);
    set_line(1, 40, 0, 1040, 0);
    set_line(2, -40, 0, -1040, 0);
    run();
    EXPECT_GE(find(" *** Error: Too few thrusters and mooring lines"), 0);
    EXPECT_GE(find("            to do optimization ***"), 0);
}

TEST_F(Optimum, AcceptedTensionsCarryTheSameForce) {
    begin("-1\n-1\n-1\ny\ny\n");
    four_lines();
    run();
    MOORING_SYSTEM& ms = mooring_system();
    // The force before, from the table by hand.
    std::array<double, 3> before{0, 0, 0};
    const float dist[4] = {1000, 990, 1010, 1030};
    for (int l = 1; l <= 4; ++l) {
        const double t = table_hor(dist[l - 1]), c = std::cos(ms.alfa(l)), s = std::sin(ms.alfa(l));
        before[0] += t * c;
        before[1] += t * s;
        before[2] += t * (ms.tpx1(l) * s - ms.tpx2(l) * c);
    }
    const auto after = line_sum();
    EXPECT_NEAR(after[0], before[0], 1e-3 * 500e3);
    EXPECT_NEAR(after[1], before[1], 1e-3 * 500e3);
    EXPECT_NEAR(after[2], before[2], 1e-3 * 500e3 * 50);
    // Each line's new state is consistent with its table: total = 1.25 hor,
    // and the run length puts the line where the table gives that tension.
    for (int l = 1; l <= 4; ++l) {
        const float hor = ms.line_real(l, LR_WORK3);
        EXPECT_NEAR(ms.tens(l), 1.25f * hor, 1.0f);
        EXPECT_NEAR(table_hor(ms.xhor(l) - ms.xwinch(l)), hor, 5.0f);
    }
    EXPECT_GE(find("         * LINE TENSIONS :"), 0);
    EXPECT_GE(find("                   Tension (kN)        Run length of     Relative to"), 0);
    EXPECT_GE(find("         Line     Hor.      Total       winches (m)     initial length (m) "), 0);
    const std::string report = file("REPORT.DAT");
    EXPECT_NE(report.find("         * OPTIMUM DISTRIBUTION OF FORCES IN POSITIONING SYSTEM *"), std::string::npos);
    EXPECT_NE(report.find("         Line tensions are used in further computations !"), std::string::npos);
}

TEST_F(Optimum, SymmetricSpreadKeepsTheWantedLevel) {
    // Lines at equal distances: the wanted level itself carries the (zero)
    // force, so every line goes to 600 kN total.
    begin("-1\n-1\n-1\ny\nn\n-1\n-1\n-1\ny\nn\n");
    lines(4);
    const float fx[4] = {40, -40, -40, 40}, fy[4] = {30, 30, -30, -30};
    // Diagonal lines, mirror-symmetric about both axes: no net force or
    // moment, but a yaw arm.
    for (int i = 0; i < 4; ++i) {
        const float c = fx[i] > 0 ? 0.70710678f : -0.70710678f, s = fy[i] > 0 ? 0.70710678f : -0.70710678f;
        set_line(i + 1, fx[i], fy[i], fx[i] + 1000.0f * c, fy[i] + 1000.0f * s);
    }
    run();
    MOORING_SYSTEM& ms = mooring_system();
    for (int l = 1; l <= 4; ++l) {
        EXPECT_NEAR(ms.tens(l), 600e3f, 1.0f);
        EXPECT_NEAR(ms.line_real(l, LR_WORK3), 480e3f, 1.0f);
        // 480 kN lies at 995 m of the table; the line is 1000 m long.
        EXPECT_NEAR(ms.xwinch(l), 5.0f, 1e-3f);
    }
    EXPECT_GE(find("           1      480.0       600.0           5.0        (     5.0 )"), 0);
    // A second run finds the lines at their wanted level: no change.
    run();
    EXPECT_GE(find("           1      480.0       600.0           5.0        (     0.0 )"), 0);
    EXPECT_NEAR(ms.xwinch(1), 5.0f, 1e-3f);
}

TEST_F(Optimum, DecliningKeepsTheModelAndResultLevelZeroHidesTables) {
    begin("-1\n-1\n-1\nn\nn\n");
    four_lines();
    MOORING_SYSTEM& ms = mooring_system();
    ms.tens(2) = 123.0f;
    ms.xwinch(2) = 4.0f;
    run();
    EXPECT_EQ(ms.tens(2), 123.0f);
    EXPECT_EQ(ms.xwinch(2), 4.0f);
    // The line state was refreshed at the position.
    EXPECT_NEAR(ms.line_real(1, LR_WORK3), table_hor(1000.0f), 1.0f);
    EXPECT_NEAR(ms.xhor(1), 1000.0f, 1e-2f);

    reset_model_store();
    begin("-1\n-1\n-1\ny\nn\n");
    dlg_switches()[SW_IRESU] = 0;
    four_lines();
    run();
    EXPECT_FALSE(contains("* LINE TENSIONS :"));
    EXPECT_NE(mooring_system().xwinch(1), 0.0f);
}

TEST_F(Optimum, InputRunningDryEndsTheCommandWithNothingTaken) {
    begin("-1\n-1\n-1\n", 1);
    four_lines();
    run();
    MOORING_SYSTEM& ms = mooring_system();
    for (int l = 1; l <= 4; ++l) EXPECT_EQ(ms.xwinch(l), 0.0f);
    EXPECT_FALSE(contains("Results to file ?"));
}

TEST_F(Optimum, ThrustersAndLinesTogether) {
    // Two user thrusters and four lines: both included, the thrusters get
    // forces, the sum of everything equals the force before.
    begin("y\ny\n-1\n-1\n-1\n-1\n\ny\ny\nn\n");
    four_lines();
    THRUSTER_ARRAYS& th = thruster_arrays();
    th.nthrus = 2;
    th.ttpx1(1) = 50, th.ttpx2(1) = 0, th.ithrty(1) = 1, th.ithrdp(1) = 1, th.ftmax(1) = 500e3f;
    th.ttpx1(2) = -50, th.ttpx2(2) = 0, th.ithrty(2) = 2, th.ithrdp(2) = 1, th.ftmax(2) = 500e3f;
    th.tforce(2) = 50e3f, th.tdir(2) = PI / 2;
    MOORING_SYSTEM& ms = mooring_system();
    std::array<double, 3> before{0, 0, 0};
    const float dist[4] = {1000, 990, 1010, 1030};
    for (int l = 1; l <= 4; ++l) {
        const float fx = ms.tpx1(l), fy = ms.tpx2(l);
        const double a = std::atan2(fy, fx), t = table_hor(dist[l - 1]);
        before[0] += t * std::cos(a);
        before[1] += t * std::sin(a);
        before[2] += t * (fx * std::sin(a) - fy * std::cos(a));
    }
    before[1] += 50e3;
    before[2] += 50e3 * (-50.0);
    run();
    auto f = line_sum();
    for (int i = 1; i <= 2; ++i) {
        const double c = std::cos(th.tdir(i)), s = std::sin(th.tdir(i));
        f[0] += th.tforce(i) * c;
        f[1] += th.tforce(i) * s;
        f[2] += th.tforce(i) * (th.ttpx1(i) * s - th.ttpx2(i) * c);
    }
    EXPECT_NEAR(f[0], before[0], 1e-3 * 500e3);
    EXPECT_NEAR(f[1], before[1], 1e-3 * 500e3);
    EXPECT_NEAR(f[2], before[2], 1e-3 * 500e3 * 50);
    EXPECT_GE(find("         * THRUSTER FORCES :"), 0);
    EXPECT_GE(find("       Thruster     Type       Force (kN)     vessel  (deg.)"), 0);
}

}  // namespace

}  // namespace distribution_optimum_tests
