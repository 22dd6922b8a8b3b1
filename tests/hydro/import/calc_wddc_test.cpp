// ctest-labels: model_vessel_editors import_mass_motion_drift
// The wave-drift damping estimate against finite differences worked out by
// hand on small drift tables.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/io_units.hpp"
#include "dialogue/dlg_switches.hpp"
#include "hydro/import/calc_wddc.hpp"
#include "platform/fio/fio.hpp"
#include "support/captured.hpp"
#include "support/scratch.hpp"

namespace calc_wddc_tests {

namespace {

using talvex::HydroArray;

constexpr double PI = 3.14159265358979323846;

HydroArray<float> list(const std::vector<double>& v) {
    HydroArray<float> a;
    a.allocate({static_cast<int>(v.size())});
    for (std::size_t i = 0; i < v.size(); ++i) a(static_cast<int>(i) + 1) = static_cast<float>(v[i]);
    return a;
}

// F(i, j, k) given as rows of frequency i, columns of direction j, per k.
HydroArray<float> drift(const std::vector<std::vector<std::vector<double>>>& f, int nc) {
    const int nf = static_cast<int>(f[0].size()), nd = static_cast<int>(f[0][0].size());
    HydroArray<float> a;
    a.allocate({nf, nd, nc});
    const int comps[3] = {1, 2, nc};
    for (int c = 0; c < 3; ++c)
        for (int i = 1; i <= nf; ++i)
            for (int j = 1; j <= nd; ++j)
                a(i, j, comps[c]) = static_cast<float>(f[static_cast<std::size_t>(c)][static_cast<std::size_t>(i - 1)]
                                                        [static_cast<std::size_t>(j - 1)]);
    return a;
}

// Three frequencies 0.4, 0.6, 1.0 rad/s; directions 0, 90, 180, 270, 360 deg.
const std::vector<std::vector<std::vector<double>>> kF{
    {{10, 4, -6, 2, 10}, {14, 5, -8, 3, 14}, {20, 7, -12, 5, 20}},   // surge
    {{1, 8, 2, -6, 1}, {2, 11, 3, -9, 2}, {4, 15, 5, -13, 4}},       // sway
    {{0.5, 3, -1, -2, 0.5}, {1, 4, -2, -3, 1}, {2, 6, -3, -5, 2}}};  // yaw

class CalcWddc : public ::testing::Test {
protected:
    HydroArray<float> fre = list({0.4, 0.6, 1.0});
    HydroArray<float> dir = list({0, PI / 2, PI, 1.5 * PI, 2 * PI});
    HydroArray<float> wddc;
    void SetUp() override {
        fio::reset();
        talvex::reset_dlg_switches();
        talvex::reset_io_units();
    }
    void TearDown() override { fio::reset(); }
};

TEST_F(CalcWddc, ThreeComponentGridAgainstHandDifferences) {
    const HydroArray<float> cwad = drift(kF, 3);
    CALC_WDDC(wddc, cwad, fre, dir, 60.0f);
    ASSERT_EQ(wddc.rank(), 4);
    EXPECT_EQ(wddc.extent(1), 3);
    EXPECT_EQ(wddc.extent(2), 5);
    EXPECT_EQ(wddc.extent(3), 3);
    EXPECT_EQ(wddc.extent(4), 3);
    struct Case {
        int i, j, k, l;
        double expected;
        const char* how;
    };
    const Case cases[] = {
        // w 0.4, beta 0: DW = (14-10)/0.2 = 20 (one-sided), P = 40 + 8 = 48; 0.4/9.81*48
        {1, 1, 1, 1, 1.9571865443425076, "first frequency, first direction"},
        // DB at 0 deg across the closing point: (8 - (-6)) / pi; P = 4 + 0.4*5 = 6; 0.4/9.81*(2*DB)
        {1, 1, 2, 2, 0.363411898599231, "sway at 0 deg from the direction derivative"},
        // w 0.6, 90 deg: DW = (7-4)/0.6 = 5 (central), DB = (-8-14)/pi; 0.6/9.81*(-2*DB)
        {2, 2, 1, 1, 0.8566137609839015, "surge force from a sway velocity at 90 deg"},
        // P = 20 + 3 = 23; 0.6/9.81*23
        {2, 2, 1, 2, 1.406727828746177, "surge at 90 deg"},
        // w 1.0, 360 deg: DW = (20-14)/0.4 = 15 (one-sided), DB = (7-5)/pi at the closing point
        {3, 5, 1, 2, 0.12978996378543725, "last frequency, last direction"},
        // yaw at 180 deg: DW = (-3-(-1))/0.6, DB = (-3-4)/pi, P = -8 - 2 = -10; -0.6/9.81*P
        {2, 3, 3, 1, 0.6116207951070336, "yaw component, 180 deg"},
        // sway at 270 deg: P = -36 - 7 = -43, value 25.8/9.81; yaw-rate entry * 60*60/12
        {2, 4, 3, 3, 788.9908256880732, "yaw-rate coefficient from the sway entry"},
        // sway at 180 deg: DB = (-6-8)/pi
        {1, 3, 2, 2, 0.36341189859923106, "sway at 180 deg"},
        {3, 1, 3, 1, 1.0703363914373087, "yaw at the last frequency, 0 deg"},
        // only yaw carries a yaw-rate coefficient
        {2, 4, 1, 3, 0.0, "surge has no yaw-rate coefficient"},
        {2, 4, 2, 3, 0.0, "sway has no yaw-rate coefficient"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(wddc(c.i, c.j, c.k, c.l), c.expected, 2e-6 * std::max(1.0, std::fabs(c.expected))) << c.how;
}

TEST_F(CalcWddc, OneFrequencyTwoDirectionsAndSixComponents) {
    // One frequency: no frequency derivative.  Two directions (0 and 2 pi):
    // no direction derivative.  Six components: yaw is component 6, rows 3
    // to 5 stay zero.
    HydroArray<float> f1 = list({0.5});
    HydroArray<float> d2 = list({0, 2 * PI});
    const HydroArray<float> cwad = drift({{{3, 3}}, {{-2, -2}}, {{7, 7}}}, 6);
    CALC_WDDC(wddc, cwad, f1, d2, 12.0f);
    ASSERT_EQ(wddc.extent(3), 6);
    const double wg = 0.5 / 9.81;
    EXPECT_NEAR(wddc(1, 1, 1, 1), wg * 12, 1e-6);  // 4F cos 0
    EXPECT_NEAR(wddc(1, 1, 1, 2), 0.0, 1e-6);      // 4F sin 0
    EXPECT_NEAR(wddc(1, 1, 2, 1), wg * -8, 1e-6);
    EXPECT_NEAR(wddc(1, 1, 6, 1), wg * 28, 1e-6);
    EXPECT_NEAR(wddc(1, 2, 6, 1), wg * 28, 1e-5);  // cos 2 pi
    // Yaw rate: sway entry (0 at these headings) * L^2 / 12.
    EXPECT_NEAR(wddc(1, 1, 6, 3), wddc(1, 1, 2, 2) * 12.0, 1e-6);
    for (int k = 3; k <= 5; ++k)
        for (int l = 1; l <= 3; ++l) EXPECT_EQ(wddc(1, 1, k, l), 0.0f) << k << " " << l;
}

TEST_F(CalcWddc, ZeroLengthGivesNoYawRateTermAndOldTableIsReplaced) {
    wddc.allocate({1, 1, 1, 1});
    wddc(1) = 99.0f;
    const HydroArray<float> cwad = drift(kF, 3);
    CALC_WDDC(wddc, cwad, fre, dir, 0.0f);
    ASSERT_EQ(wddc.extent(1), 3);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 5; ++j) EXPECT_EQ(wddc(i, j, 3, 3), 0.0f);
    EXPECT_NEAR(wddc(1, 1, 1, 1), 1.9571865443425076, 2e-6);
}

TEST_F(CalcWddc, ListingOnTheReportFileFromFileLevelThree) {
    e2e::ScratchDir d;
    for (int level : {2, 3}) {
        fio::reset();
        const std::string name = (d / ("report" + std::to_string(level) + ".dat")).string();
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        ASSERT_EQ(fio::open(20, name, o), 0);
        talvex::dlg_switches()[talvex::SW_IFILE] = level;
        CALC_WDDC(wddc, drift(kF, 3), fre, dir, 60.0f);
        fio::close(20);
        const std::string text = e2e::read_file(name);
        if (level == 2) {
            EXPECT_EQ(text, "");
            continue;
        }
        std::vector<std::string> lines;
        std::string cur;
        for (char ch : text) {
            if (ch == '\n') {
                lines.push_back(cur);
                cur.clear();
            } else {
                cur += ch;
            }
        }
        ASSERT_EQ(lines.size(), 3u + 15u + 1u);
        EXPECT_EQ(lines[1], " Wave-drift damping coefficients");
        EXPECT_EQ(lines[2],
                  " Freq  Dir. wddc11, wddc12, wddc13, wddc21, wddc22, wddc23, wddc31 , wddc32, wddc33");
        // Direction outer, frequency inner: line 4 is 0 deg, 0.4 rad/s.
        EXPECT_EQ(lines[3].substr(0, 20), "     0.400     0.000");
        EXPECT_EQ(lines[3].substr(20, 12), "      1.9572");
        EXPECT_EQ(lines[4].substr(0, 20), "     0.600     0.000");
        EXPECT_EQ(lines[6].substr(0, 20), "     0.400    90.000");
        EXPECT_EQ(lines[3].size(), 20u + 9u * 12u);
    }
}

// Directions 0 .. 360 deg by 30 (radians).
HydroArray<float> thirty_degree_circle() {
    std::vector<double> d;
    for (int j = 0; j <= 12; ++j) d.push_back(j * PI / 6.0);
    return list(d);
}

TEST_F(CalcWddc, LinearFrequencyDependenceGivesTheClosedForm) {
    // F = 1000 w for surge, sway and yaw at every direction: the differences
    // are exact, DB = 0 and P = 4F + w dF/dw = 5000 w, so
    // wddc(k, 1) = 5000 w^2 cos b / g and wddc(k, 2) = 5000 w^2 sin b / g;
    // the yaw-rate entry is the sway-sway entry times L^2 / 12 = 1200.
    const HydroArray<float> w = list({0.3, 0.5, 0.8, 1.2});
    const HydroArray<float> b = thirty_degree_circle();
    HydroArray<float> cwad;
    cwad.allocate({4, 13, 6});
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 13; ++j)
            for (int k : {1, 2, 6}) cwad(i, j, k) = 1000.0f * w(i);
    CALC_WDDC(wddc, cwad, w, b, 120.0f);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 13; ++j) {
            const double om = w(i), beta = j == 13 ? 2 * PI : (j - 1) * PI / 6.0;
            const double c1 = 5000.0 * om * om * std::cos(beta) / 9.81;
            const double c2 = 5000.0 * om * om * std::sin(beta) / 9.81;
            for (int k : {1, 2, 6}) {
                EXPECT_NEAR(wddc(i, j, k, 1), c1, 2e-5 * 5000.0) << i << " " << j << " " << k;
                EXPECT_NEAR(wddc(i, j, k, 2), c2, 2e-5 * 5000.0) << i << " " << j << " " << k;
            }
            EXPECT_NEAR(wddc(i, j, 6, 3), wddc(i, j, 2, 2) * 1200.0, 1e-3 * std::max(1.0, std::fabs(c2) * 1200.0));
        }
}

TEST_F(CalcWddc, CosineOverTheCircleGivesTheCentralDirectionDerivative) {
    // F = cos b on 0 .. 360 by 30 at one frequency: DB = (cos(b+30) -
    // cos(b-30)) / (pi/3) = -(3/pi) sin b = -0.9549297 sin b inside, and 0
    // at 0 and 360 (the difference across the closing point).  With DW = 0,
    // wddc(1) = (w/g)(4F cos b - 2 DB sin b) and wddc(2) = (w/g)(4F sin b +
    // 2 DB cos b).
    const HydroArray<float> w = list({0.7});
    const HydroArray<float> b = thirty_degree_circle();
    HydroArray<float> cwad;
    cwad.allocate({1, 13, 3});
    for (int j = 1; j <= 13; ++j) cwad(1, j, 1) = static_cast<float>(std::cos((j - 1) * PI / 6.0));
    CALC_WDDC(wddc, cwad, w, b, 0.0f);
    for (int j = 1; j <= 13; ++j) {
        const double beta = (j - 1) * PI / 6.0;
        const double db = (j == 1 || j == 13) ? 0.0 : -0.9549297 * std::sin(beta);
        const double f = std::cos(beta), wg = 0.7 / 9.81;
        EXPECT_NEAR(wddc(1, j, 1, 1), wg * (4 * f * std::cos(beta) - 2 * db * std::sin(beta)), 2e-6) << j;
        EXPECT_NEAR(wddc(1, j, 1, 2), wg * (4 * f * std::sin(beta) + 2 * db * std::cos(beta)), 2e-6) << j;
    }
}

TEST_F(CalcWddc, EqualGridPointsGiveZeroDerivativesAndOneWarning) {
    struct Case {
        std::vector<double> fre, dir;
        const char* what;
    };
    const Case cases[] = {
        {{0.4, 0.4, 1.0}, {0, PI / 2, PI, 1.5 * PI, 2 * PI}, "equal frequencies"},
        {{0.4, 0.6, 1.0}, {0, PI / 2, PI / 2, PI / 2, 2 * PI}, "equal directions"},
        {{0.5, 0.5}, {0, 0, 0}, "both"},
    };
    for (const Case& c : cases) {
        const HydroArray<float> f = list(c.fre), d = list(c.dir);
        HydroArray<float> cwad;
        cwad.allocate({f.extent(1), d.extent(1), 3});
        for (std::size_t n = 0; n < cwad.size(); ++n) cwad.data()[n] = static_cast<float>(n % 7) - 3.0f;
        const std::string text = e2e::captured([&] { CALC_WDDC(wddc, cwad, f, d, 50.0f); }, 6);
        std::size_t count = 0;
        for (std::size_t at = 0; (at = text.find("derivative set to 0", at)) != std::string::npos; ++at) ++count;
        EXPECT_EQ(count, 1u) << c.what << "\n"
                             << text;
        EXPECT_NE(text.find("Equal frequencies or directions in drift coefficients: derivative set to 0"),
                  std::string::npos)
            << c.what;
        EXPECT_NE(text.find("CALC_WDDC"), std::string::npos) << c.what;
        for (std::size_t n = 0; n < wddc.size(); ++n) ASSERT_TRUE(std::isfinite(wddc.data()[n])) << c.what;
    }
    // Where the neighbours differ the derivative is the usual one: the
    // surge entry at 0.4 rad/s and 0 deg of the equal-direction case.
    const HydroArray<float> f = list({0.4, 0.6, 1.0});
    const HydroArray<float> d = list({0, PI / 2, PI / 2, PI / 2, 2 * PI});
    HydroArray<float> cwad;
    cwad.allocate({3, 5, 3});
    cwad(1, 1, 1) = 10.0f;
    cwad(2, 1, 1) = 14.0f;
    CALC_WDDC(wddc, cwad, f, d, 0.0f);
    EXPECT_NEAR(wddc(1, 1, 1, 1), 0.4 / 9.81 * (40.0 + 0.4 * 20.0), 1e-5);
}

}  // namespace

}  // namespace calc_wddc_tests
