// ctest-labels: motions_tension_mends
// The trailer of a failed sea state gives the sea as the user defined it:
// the significant height and the period entered (not a period read off the
// peak of the discretised spectrum), and the swell where there is one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linedyn/qel.hpp"
#include "model/env_state.hpp"
#include "sea_state_fixture.hpp"

namespace talvex::sea_state_trailer_tests {
namespace {

using namespace linedyn_test;

class SeaStateTrailer : public LineAnalysisTest {
protected:
    void TearDown() override {
        reset_env_state();
        LineAnalysisTest::TearDown();
    }
};

// The line's solve fails at the first frequency: the driver's report, the
// trailer of sea-state block 1 (returned) and the line model's error.
std::string failed_run_trailer() {
    linedyn_services().COMSOL = [](std::span<double>, std::span<double>, std::span<const int>, double, int, int,
                                   int, int, int& ierr) { ierr = -3; };
    Line l = horizontal_line(4, 0.0f);
    std::vector<float> sfreq, sdens;
    for (int i = 0; i < 10; ++i) sfreq.push_back(0.3f + 0.1f * i);
    for (int i = 0; i < 20; ++i) sdens.push_back(i < 10 ? 1.0f : 0.0f);
    const SeaStateRun r = run_sea_state(l, sfreq, sdens);
    EXPECT_EQ(r.status, -1);
    const auto at = r.out.find("\n        Sea state block number     1\n");
    EXPECT_NE(at, std::string::npos) << r.out;
    const std::string after = "\n ERROR in FREADM: Error return from FD_TVQ\n";
    const auto end = r.out.find(after, at);
    EXPECT_NE(end, std::string::npos) << r.out;
    return at == std::string::npos || end == std::string::npos ? "" : r.out.substr(at, end + 1 - at);
}

TEST_F(SeaStateTrailer, GivesTheSeaStateAsDefined) {
    struct Case {
        const char* what;
        int type;
        EnvParameters p;
        float swell_hs, swell_tp;
        std::string lines;  // after the block number
    };
    const std::vector<Case> cases{
        {"JONSWAP, Tp 10 s", SPECTRUM_JONSWAP, {4.0f, 10.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f}, 0.0f, 10.0f, "        Hs =      4.000 Tp =     10.000\n\n"},
        {"Pierson-Moskowitz by Tz", SPECTRUM_PM2, {3.0f, 8.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f}, 0.0f, 10.0f, "        Hs =      3.000 Tz =      8.000\n\n"},
        {"JONSWAP with swell", SPECTRUM_JONSWAP, {6.0f, 11.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f}, 2.5f, 15.0f, "        Hs =      6.000 Tp =     11.000\n        Swell Hs =      2.500 Tp =     15.000\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_env_state();
        SET_ENVIRONMENT(c.type, &c.p, 0, 0.0f, c.swell_hs, c.swell_tp);
        EXPECT_EQ(failed_run_trailer(), "\n        Sea state block number     1\n" + c.lines);
    }
}

// Without a sea state from the environment (the spectrum handed in
// directly) the trailer gives 4 sqrt(m0) and the period of the spectral
// peak: here a flat spectrum of density 1 on 0.3 to 1.2 rad/s, m0 = 0.9 m2,
// its peak (the first of equal densities) at 0.3 rad/s.
TEST_F(SeaStateTrailer, WithoutAnEnvironmentGivesTheSpectralValues) {
    reset_env_state();
    EXPECT_EQ(failed_run_trailer(),
              "\n        Sea state block number     1\n        Hs =      3.795 Tp =     20.944\n\n");
}

}  // namespace
}  // namespace talvex::sea_state_trailer_tests
