// ctest-labels: tension_tenopt
// OPTIMUM LINE TENSIONS on small spreads with linear tabulated
// characteristics (H(x) = 1000 + 5 (x - 500) kN, total tension 1.25 H), so
// that every table look-up is exact: a hand-solved three-line case and the
// branches that end the command without touching the model.
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/mooring_system.hpp"
#include "services/io_units.hpp"
#include "services/stats_settings.hpp"
#include "support/dialogue_harness.hpp"
#include "tension/tenopt.hpp"
#include "tension/tension_services.hpp"

namespace tenopt_tests {

using namespace talvex;

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

struct Spread {
    float x, y, alfa_deg, h_kn;
    int intact = 1, iwirun = 1;
};

// The lines of the spread on tabulated characteristics of five points,
// x = 400 .. 600 m; each line 700 m from its anchor along the ground, at
// horizontal tension h.
void load_spread(const std::vector<Spread>& lines) {
    reset_model_store();
    MOORING_SYSTEM& m = mooring_system();
    mooring_sizes()(MS_NLIN) = int(lines.size());
    mooring_sizes()(MS_NCHAR) = int(lines.size());
    for (int i = 1; i <= int(lines.size()); ++i) {
        const Spread& s = lines[static_cast<std::size_t>(i - 1)];
        m.line_list(i) = i;
        m.lichar(i) = i;
        m.intact(i) = s.intact;
        m.iwirun(i) = s.iwirun;
        m.alfa(i) = float(s.alfa_deg * kDeg);
        m.line_real(i, LR_WORK3) = s.h_kn * 1000.0f;
        m.tens(i) = 1.25f * s.h_kn * 1000.0f;
        m.xhor(i) = 700.0f;
        m.tpx1(i) = s.x;
        m.tpx2(i) = s.y;
        m.linpty(i) = 1;
        m.npocha(i) = 5;
        m.nvl(i) = 1;
        for (int p = 1; p <= 5; ++p) {
            const float x = 350.0f + 50.0f * float(p);
            const float h = 1000.0e3f + 5.0e3f * (x - 500.0f);
            m.xllc(p, 1, i) = x;
            m.txlc(p, 1, i) = h;
            m.tenslc(p, 1, i) = 1.25f * h;
            m.tzlc(p, 1, i) = 0.75f * h;
            m.susplc(p, 1, i) = 400.0f + 0.5f * x;
        }
    }
}

// The external load -A H, A the coefficient triples of the lines (with
// their 1e-6 terms), formed in double: force magnitude, direction, moment.
struct Load {
    float force, direction, moment;
};
Load balancing_load(const std::vector<Spread>& lines) {
    double fx = 0, fy = 0, mz = 0;
    for (const Spread& s : lines) {
        const double cx = std::cos(s.alfa_deg * kDeg) + 1e-6, cy = std::sin(s.alfa_deg * kDeg) + 1e-6;
        const double h = s.h_kn * 1000.0;
        fx -= h * cx;
        fy -= h * cy;
        mz -= h * (s.x * cy - s.y * cx);
    }
    double dir = std::atan2(fy, fx);
    if (dir < 0) dir += 2.0 * 3.14159265358979323846;
    return {float(std::hypot(fx, fy)), float(dir), float(mz)};
}

class Tenopt : public dlgtest::LineMode {
protected:
    void SetUp() override {
        LineMode::SetUp();
        reset_stats_settings();
        reset_tension_services();
        reset_io_units();
    }
    void TearDown() override {
        reset_tension_services();
        reset_model_store();
        LineMode::TearDown();
    }
    std::vector<float> work = std::vector<float>(10000, 0.0f);
    std::array<float, 4> position{0, 0, 0, 0};
    void run(const Load& l) { TENOPT(l.force, l.direction, l.moment, position, work); }
    std::vector<unsigned char> model_bytes() {
        const MOORING_SYSTEM& m = mooring_system();
        std::vector<unsigned char> b(sizeof m.line_real);
        std::memcpy(b.data(), &m.line_real, sizeof m.line_real);
        return b;
    }
};

const std::vector<Spread> kThree = {{20, -10, 0, 1000}, {-20, 10, 120, 1200}, {0, -20, 240, 900}};

TEST_F(Tenopt, ThreeLinesBalanceTheHandSolution) {
    // Start from other tensions; the command must find H* again.
    std::vector<Spread> start = kThree;
    for (Spread& s : start) s.h_kn = 800;
    load_spread(start);
    begin("100\n5\n\nY\nY\n");
    run(balancing_load(kThree));
    MOORING_SYSTEM& m = mooring_system();
    const double dist[3] = {500, 540, 480};
    for (int i = 1; i <= 3; ++i) {
        const double h = kThree[static_cast<std::size_t>(i - 1)].h_kn * 1000.0;
        EXPECT_NEAR(m.line_real(i, LR_WORK3), h, 10.0) << i;
        EXPECT_NEAR(m.tens(i), 1.25 * h, 15.0) << i;
        EXPECT_NEAR(m.xwinch(i), 700.0 - dist[i - 1], 0.01) << i;
    }
    const std::string report = file("REPORT.DAT");
    EXPECT_NE(report.find("         * OPTIMUM LINE TENSIONS *\n         -------------------------\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("\n     Used in further computations !\n"), std::string::npos);
    // Line 2: 1200 kN horizontal, 1500 kN total, run 160 m, winched 160 m.
    EXPECT_NE(report.find("\n       2     1200.0      1500.0       160.0       (   160.0 )\n"), std::string::npos)
        << report;
}

// The offset direction is printed relative to North within 0-360 deg
// whatever the vessel's heading: heading 200 deg and the direction answered
// as 150 deg (310 deg in vessel axes) prints 150, not 510.
TEST_F(Tenopt, OffsetDirectionIsPrintedWithinAFullCircle) {
    load_spread(kThree);
    position[3] = float(200.0 * kDeg);
    begin("100\n5\n150\nY\nY\n");
    run(balancing_load(kThree));
    const std::string report = file("REPORT.DAT");
    EXPECT_NE(report.find("\n     In Direction rel. North ..... :     150.0 deg\n"), std::string::npos) << report;
}

// An 8-line spread (two lines at each corner of a square) and a 12-line
// spread (three at each corner of a rectangle), fairleads away from the
// lines' directions so that both moment signs occur.
std::vector<Spread> eight_lines() {
    const float corner[4][2] = {{37.5f, 37.5f}, {-37.5f, 37.5f}, {-37.5f, -37.5f}, {37.5f, -37.5f}};
    const float alfa[8] = {40, 50, 130, 140, 220, 230, 310, 320};
    std::vector<Spread> s;
    for (int i = 0; i < 8; ++i) s.push_back({corner[i / 2][0], corner[i / 2][1], alfa[i], 1000});
    return s;
}
std::vector<Spread> twelve_lines() {
    const float corner[4][2] = {{50, 30}, {-50, 30}, {-50, -30}, {50, -30}};
    std::vector<Spread> s;
    for (int i = 0; i < 12; ++i) s.push_back({corner[i / 3][0], corner[i / 3][1], 30.0f + 15.0f * float(i % 3) + 90.0f * float(i / 3), 1000});
    return s;
}

// After acceptance the lines balance the external force and moment, every
// adjustable line keeps the minimum tension, and the critical offset
// tension never rises from pass to pass.
TEST_F(Tenopt, EightAndTwelveLineSpreadsBalanceTheExternalLoad) {
    struct Case {
        const char* name;
        std::vector<Spread> lines;
        Load load;  // force N, direction rad, moment N m
    } cases[] = {
        {"8 lines", eight_lines(), {1.5e6f, float(30 * kDeg), 4.0e6f}},
        {"12 lines", twelve_lines(), {2.0e6f, float(200 * kDeg), -6.0e6f}},
    };
    std::vector<float> hoff;
    tension_services().TENOPT_PASS = [&](int, float h) { hoff.push_back(h); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hoff.clear();
        load_spread(c.lines);
        begin("0\n300\n5\n\nY\nY\n");
        run(c.load);
        const MOORING_SYSTEM& m = mooring_system();
        double fx = c.load.force * std::cos(c.load.direction), fy = c.load.force * std::sin(c.load.direction);
        double mz = c.load.moment, sum_h = 0, sum_hl = 0;
        for (int i = 1; i <= int(c.lines.size()); ++i) {
            const Spread& s = c.lines[static_cast<std::size_t>(i - 1)];
            const double h = m.line_real(i, LR_WORK3), a = s.alfa_deg * kDeg;
            const double lever = s.x * std::sin(a) - s.y * std::cos(a);
            EXPECT_GE(h, 300.0e3 - 1.0) << i;
            fx += h * std::cos(a);
            fy += h * std::sin(a);
            mz += h * lever;
            sum_h += h;
            sum_hl += h * std::fabs(lever);
        }
        EXPECT_NEAR(fx, 0.0, 1e-4 * sum_h);
        EXPECT_NEAR(fy, 0.0, 1e-4 * sum_h);
        EXPECT_NEAR(mz, 0.0, 1e-4 * sum_hl);
        EXPECT_NE(file("REPORT.DAT").find("\n     Used in further computations !\n"), std::string::npos);
        ASSERT_GE(hoff.size(), 2u) << lis();
        for (std::size_t p = 1; p < hoff.size(); ++p) EXPECT_LE(hoff[p], hoff[p - 1]) << "pass " << p;
        fio::reset();
    }
}

// With linear tables the best balancing tensions for an offset form a
// linear programme; its optimum for the 8-line spread, solved by glpsol
// from tenopt_eight_lines.mod (kN), is a lower bound on the critical offset
// tension that the command's passes can reach.
double eight_line_bound_kn() {
    std::ifstream in(std::string(TALVEX_SOURCE_DIR) + "/tests/tension/tenopt_eight_lines.bound");
    std::string word;
    double bound = 0.0;
    while (in >> word)
        if (word == "BOUND" && in >> bound) return bound;
    return -1.0;
}

TEST_F(Tenopt, EightLineSpreadStaysAboveTheLinearProgrammeBound) {
    const double bound = eight_line_bound_kn();
    ASSERT_GT(bound, 0.0) << "tests/tension/tenopt_eight_lines.bound has no BOUND line";
    std::vector<float> hoff;
    tension_services().TENOPT_PASS = [&](int, float h) { hoff.push_back(h); };
    load_spread(eight_lines());
    begin("0\n300\n5\n\nY\nY\n");
    run({1.5e6f, float(30 * kDeg), 4.0e6f});
    ASSERT_FALSE(hoff.empty()) << lis();
    // The last pass is the accepted state; float tables allow a few newtons.
    EXPECT_GE(hoff.back(), bound * 1000.0 - 5.0);
    // The heuristic should come reasonably close to the optimum.
    EXPECT_LE(hoff.back(), bound * 1000.0 * 1.25) << "bound " << bound << " kN";
    RecordProperty("critical_offset_tension_kN", std::to_string(hoff.back() / 1000.0));
}

TEST_F(Tenopt, DecliningLeavesTheModelAsItWas) {
    std::vector<Spread> start = kThree;
    for (Spread& s : start) s.h_kn = 800;
    load_spread(start);
    const auto before = model_bytes();
    begin("100\n5\n\nN\nY\n");
    run(balancing_load(kThree));
    EXPECT_EQ(model_bytes(), before);
    EXPECT_NE(file("REPORT.DAT").find("\n     NOT used in further computations !\n"), std::string::npos);
}

struct FailureCase {
    const char* name;
    std::vector<Spread> lines;
    std::string script;
    std::string expect;  // a line of TALVEX.LIS
};

TEST_F(Tenopt, FailuresEndTheCommandWithoutChanges) {
    std::vector<Spread> broken = kThree;
    broken[2].intact = 0;
    const std::vector<Spread> one_side = {{10, 0, 30, 1000}, {10, 0, 90, 1000}, {10, 0, 150, 1000}};
    const FailureCase cases[] = {
        {"broken", broken, "", "     Minimum 3 lines have to be in use"},
        {"one sign", one_side, "100\n5\n\n", "       All lines give positive moments"},
        {"abort at minimum tension", kThree, "", ""},
        {"abort at the offset", kThree, "100\n", ""},
        {"abort at the direction", kThree, "100\n5\n", ""},
        {"abort at continue", kThree, "100\n5\n\n", ""},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        load_spread(c.lines);
        const auto before = model_bytes();
        begin(c.script, 1);
        run(balancing_load(kThree));
        EXPECT_EQ(model_bytes(), before);
        if (!c.expect.empty()) {
            EXPECT_TRUE(lis_has(c.expect)) << lis();
        }
        fio::reset();
    }
}

TEST_F(Tenopt, SmallIntegerAreaIsRefused) {
    begin("\n");
    std::string t1, t2;
    const int units[11] = {5, 6, 10, 20, 0, 0, 0, 0, 0, 0, 6};
    float r[200] = {};
    int iw[100] = {};
    TENOPT(stats_settings().word.data(), 0, 0, 0, 0, 60, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 40, nullptr, nullptr, nullptr, nullptr,
           nullptr, nullptr, 2, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 3.1415927f, units, t1, t2, 0, r,
           200, iw, iw + 50, 100, 80, 80);
    EXPECT_TRUE(lis_has("  INTEGER WORKING ARRAY IS TO SMALL")) << lis();
    EXPECT_TRUE(lis_has("  Actual  dimension =    100"));
    EXPECT_TRUE(lis_has("  Minimum dimension =    120"));
}

}  // namespace

}  // namespace tenopt_tests
