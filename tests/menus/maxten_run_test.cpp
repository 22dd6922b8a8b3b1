// ctest-labels: tension_maxten
// The tension command with the real dynamic line tension on the four-line
// system (tension tables T(x) = 1250 + 6.25 (x - 500) kN, anchor column
// 1000 + 5 (x - 500) kN), the vessel at the origin, a surge transfer
// function of modulus 0.9 at every frequency and direction, and a sea of
// density 2.0 m^2 s/rad at 0.5, 0.6, ..., 1.0 rad/s from one direction.
//
// By hand: m0 = 0.9^2 * 2.0 * 0.5 = 0.81 m^2, m2 = 1.62 * 0.2925 = 0.47385
// (trapezoidal rule), Tz = 2 pi sqrt(m0 / m2) = 8.2149 s, sigma = 0.9 m,
// N = 10800 / Tz = 1314.7, expected extreme sigma (sqrt(2 ln N) + 0.5772 /
// sqrt(2 ln N)) = 3.5479 m.  Along the surge lines: StD 6.25 * 0.9 = 5.6
// kN, extreme 6.25 * 3.5479 = 22.2 kN, total 1272.2 kN; at the anchor 4.5,
// 17.7 and 1017.7 kN.  Across the surge: 0.0 and 1250.0 kN.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "loads/envforce_fixture.hpp"
#include "loads/wave_spectrum_store.hpp"
#include "menus/maxten_fixture.hpp"

namespace maxten_run_tests {

using namespace talvex;
using maxtentest::MaxtenRun;

namespace {

class MaxtenRealRun : public MaxtenRun {
protected:
    void TearDown() override {
        reset_wave_spectrum();
        MaxtenRun::TearDown();
    }
    void vessel_and_sea() {
        std::vector<float> dirs;
        for (int k = 0; k <= 12; ++k) dirs.push_back(static_cast<float>(k) * 3.14159265f / 6.0f);
        envtest::fill_wfm({0.2f, 0.5f, 1.0f, 1.5f}, dirs, [](int, int, int c) {
            return c == 1 ? std::complex<float>(0.9f, 0.0f) : std::complex<float>(0.0f, 0.0f);
        });
        SpectrumTable sea(7, 2);
        for (int i = 2; i <= 7; ++i) {
            sea(i, 1) = 0.4f + 0.1f * static_cast<float>(i - 1);
            sea(i, 2) = 2.0f;
        }
        SET_WAVESPECTRUM(sea);
    }
};

TEST_F(MaxtenRealRun, FourLinesInASurgeSeaMatchTheHandCalculation) {
    begin("1\n1\n1\nN\nY\nY\nN\nN\n");
    load();
    vessel_and_sea();
    command("MAX");
    EXPECT_EQ(status, 0) << lis();
    std::ifstream golden(TALVEX_SOURCE_DIR "/tests/menus/maxten_four_lines_report.txt");
    ASSERT_TRUE(golden.good());
    std::stringstream want;
    want << golden.rdbuf();
    EXPECT_EQ(file("REPORT.DAT"), want.str());
    // On the screen the same table, after the line selection and the
    // computing notes of each line.
    EXPECT_EQ(count_containing("WAIT --- TALVEX is computing dynamic tension for Line"), 4);
    EXPECT_EQ(count_containing("   1   1250.0      5.6     22.2   1272.2    1.47   1"), 1);
}

}  // namespace

}  // namespace maxten_run_tests
