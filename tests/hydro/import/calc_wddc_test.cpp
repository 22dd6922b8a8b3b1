// ctest-labels: model_vessel_editors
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
#include "support/scratch.hpp"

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
    {{10, 4, -6, 2, 10}, {14, 5, -8, 3, 14}, {20, 7, -12, 5, 20}},          // surge
    {{1, 8, 2, -6, 1}, {2, 11, 3, -9, 2}, {4, 15, 5, -13, 4}},              // sway
    {{0.5, 3, -1, -2, 0.5}, {1, 4, -2, -3, 1}, {2, 6, -3, -5, 2}}};         // yaw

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
    EXPECT_NEAR(wddc(1, 1, 1, 1), wg * 12, 1e-6);   // 4F cos 0
    EXPECT_NEAR(wddc(1, 1, 1, 2), 0.0, 1e-6);       // 4F sin 0
    EXPECT_NEAR(wddc(1, 1, 2, 1), wg * -8, 1e-6);
    EXPECT_NEAR(wddc(1, 1, 6, 1), wg * 28, 1e-6);
    EXPECT_NEAR(wddc(1, 2, 6, 1), wg * 28, 1e-5);   // cos 2 pi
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

}  // namespace
