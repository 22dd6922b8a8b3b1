// ctest-labels: motion_command
// VESSEL MOTION in line mode: WF statistics of constant transfer functions
// against the moments of the four-frequency sea, WF + LF with the linear
// surge model of the LF tests, the fairlead of the four-line system, the
// long-term offers and the paths that end the command.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <complex>
#include <string>
#include <vector>

#include "dialogue/dlg_switches.hpp"
#include "lf_support.hpp"
#include "loads/mooring_fixture.hpp"
#include "model/mooring_system.hpp"
#include "motions/lf_motion_stats.hpp"
#include "motions/vessel_motion.hpp"
#include "services/lts.hpp"
#include "services/stats_settings.hpp"
#include "support/dialogue_harness.hpp"

namespace vessel_motion_tests {

namespace {

using namespace talvex;
using namespace lftest;
using cf = std::complex<float>;

class VesselMotion : public dlgtest::LineMode {
protected:
    std::array<float, 3> pos3{};
    std::array<float, 6> pos6{};
    float duration = 10800.0f;
    int status = 99;
    void SetUp() override {
        LineMode::SetUp();
        reset_lf_state();
        reset_lf_stored_model();
        reset_vessel_motion_kept();
        reset_lts();
    }
    void TearDown() override {
        reset_lf_state();
        reset_lf_stored_model();
        reset_vessel_motion_kept();
        reset_lts();
        reset_model_store();
        LineMode::TearDown();
    }
    // Constant transfer functions: surge 1 m/m, heave 0.5 m/m, roll 0.02 rad/m.
    static void raos() {
        set_fixture_sea();
        envtest::fill_wfm({0.1f, 1.0f}, {0.0f, 2.0f * PI}, [](int, int, int c) {
            return c == 1 ? cf(1.0f, 0.0f) : c == 3 ? cf(0.5f, 0.0f)
                                         : c == 4   ? cf(0.02f, 0.0f)
                                                    : cf(0.0f, 0.0f);
        });
        PRECAL_STATE() = 2;
    }
    void run(std::span<float> position) { VESSEL_MOTION_STATS(io_units().unit_vector(), position, duration, status); }
    // The TALVEX.LIS lines, trailing blanks dropped, from the first equal
    // to `first`.
    std::vector<std::string> from(const std::string& first) {
        const auto l = e2e::split_lines(lis(), true);
        const auto at = std::find(l.begin(), l.end(), first);
        return std::vector<std::string>(at, l.end());
    }
};

const std::string kMax = "Estimated maximum amplitude (  180 min. ) .. :";
const std::string kSig = "Significant amplitude ...................... :";
const std::string kTz = "Zero crossing period  ...................... :";
const std::string kWidth = "Spectrum width parameter ................... :";
const std::string kSd = "Standard deviation ......................... :";

TEST_F(VesselMotion, WaveFrequencyMotionOfTheOrigin) {
    raos();
    // WF MOTION, VESSEL ORIGIN, IEXPD 0, two pauses, no file, leave.
    begin("1\n1\n0\n\n\nN\n0\n");
    run(pos6);
    EXPECT_EQ(status, 0) << lis();
    // Surge: sigma^2 = m0 of the sea = 0.5, Tz = 2 pi sqrt(0.5/0.0645),
    // expected maximum of 10800 s; heave half of it; roll 0.02 rad in degrees.
    const std::vector<std::string> b = from(P9 + "* WF MOTION *");
    ASSERT_GE(b.size(), 40u) << lis();
    const std::vector<std::string> surge{"",
                                         P9 + "Statistics of       :   POSITION",
                                         P9 + "1. degree of freedom:    SURGE",
                                         line(kMax, "   2.65 m"),
                                         line(kSig, "   1.41 m"),
                                         line(kTz, "  17.49 s"),
                                         line(kWidth, " 0.1633"),
                                         line(kSd, "   0.71 m")};
    for (std::size_t i = 0; i < surge.size(); ++i) EXPECT_EQ(b[2 + i], surge[i]) << i;
    const std::vector<std::string> heave = from(P9 + "3. degree of freedom:    HEAVE");
    ASSERT_GE(heave.size(), 6u);
    EXPECT_EQ(heave[1], line(kMax, "   1.32 m"));
    EXPECT_EQ(heave[2], line(kSig, "   0.71 m"));
    EXPECT_EQ(heave[5], line(kSd, "   0.35 m"));
    const std::vector<std::string> roll = from(P9 + "4. degree of freedom:    ROLL");
    ASSERT_GE(roll.size(), 6u) << lis();
    EXPECT_EQ(roll[1], line(kMax, "   3.04 deg"));
    EXPECT_EQ(roll[2], line(kSig, "   1.62 deg"));
    EXPECT_EQ(roll[5], line(kSd, "   0.81 deg"));
    EXPECT_EQ(count_containing("Press <return> to continue"), 2);
    EXPECT_EQ(file("REPORT.DAT"), "");

    // Velocities.
    begin("1\n1\n1\n\n\nN\n0\n");
    run(pos6);
    EXPECT_EQ(count_containing("Statistics of       :   VELOCITY"), 6) << lis();
    EXPECT_EQ(count_containing(" m/s"), 3 * 3);
    EXPECT_EQ(count_containing(" deg/s"), 3 * 3);
}

TEST_F(VesselMotion, WaveAndLowFrequencyMotionIn3Dof) {
    raos();
    set_lf_surge_fixture();
    duration = 10790.0f;
    LTS_SET_FLAG(-1);
    // WF + LF, VESSEL ORIGIN, No/No to the model questions, four pauses,
    // results to file, no long-term pick, leave.
    begin("3\n1\nN\nN\n\n\n\n\nY\n0\n0\n");
    run(pos3);
    EXPECT_EQ(status, 0) << lis();
    const std::string wf = P9 + "* WF MOTION *", lf = P9 + "* LF MOTION *", both = P9 + "* LF + WF MOTION *";
    const std::string offset = P9 + "EXPECTED MAX. LF offset, Non-Rayleigh based";
    for (const std::string& text : {wf, lf, both, offset}) {
        EXPECT_EQ(count_containing(text), 1) << text << lis();
        EXPECT_NE(file("REPORT.DAT").find(text), std::string::npos) << text;
    }
    EXPECT_EQ(count_containing("degree of freedom:"), 6 + 3 + 3);
    EXPECT_EQ(count_containing("(  179 min. )"), 6 + 3 + 3);
    const std::vector<std::string> c = from(both);
    ASSERT_GE(c.size(), 14u);
    EXPECT_EQ(c[4], P9 + "1. degree of freedom:    SURGE");
    // max(1.41421 + 0.33011, 2.64870 + 0.17399).
    EXPECT_EQ(c[5], P9 + "Estimated maximum amplitude (  179 min. ) .. :   2.82 m");
    EXPECT_EQ(count_containing(P9 + "3. degree of freedom:    YAW"), 2) << lis();  // LF and combined
    // Long-term offers: 4 per WF component, 5 per LF component, 1 per total.
    EXPECT_EQ(count_containing(" : WF  "), 6 * 4) << lis();
    EXPECT_EQ(count_containing(" : LF  "), 3 * 3);
    EXPECT_EQ(count_containing("_BW"), 3);
    EXPECT_EQ(count_containing("_TP"), 3);
    EXPECT_EQ(count_containing(" : TOT"), 3);
}

TEST_F(VesselMotion, UnstableModelLeavesOutTheLfItems) {
    raos();
    set_lf_surge_fixture(nullptr, -1e4);
    LTS_SET_FLAG(-1);
    begin("3\n1\nN\nN\n\n\nN\n0\n0\n");
    run(pos3);
    EXPECT_EQ(status, 0) << lis();
    EXPECT_TRUE(lis_has(" *** SYSTEM IS UNSTABLE ***"));
    EXPECT_EQ(count_containing("* LF MOTION *"), 0);
    EXPECT_EQ(count_containing("LF offset"), 0);
    EXPECT_EQ(count_containing("_BW"), 0);
    EXPECT_EQ(count_containing("TOT"), 0);
}

TEST_F(VesselMotion, FairleadOfTheFourLineSystem) {
    raos();
    begin("1\n4\n3\n0\nY\n4\n0\n4\n0\n0\n0\n");
    dlg_switches()[SW_IWAIT] = 0;
    std::string out;
    ASSERT_EQ(mooringtest::load_fixture(out), 0) << out;
    LINK_LINE_VIEWS();
    dlg_switches()[SW_IWAIT] = 1;
    LTS_SET_FLAG(-1);
    std::array<float, 6> at{10, 0, 0, 0, 0, 0};
    run(at);
    EXPECT_EQ(status, 0) << lis();
    // Line 3 runs south from (-10, 0): the motion along the line is the
    // surge of the fairlead, turned by 0.
    EXPECT_NE(file("REPORT.DAT").find(P9 + "Fairlead No.  3 along hor. projection of line."), std::string::npos)
        << file("REPORT.DAT");
    EXPECT_GE(count_containing("Dir= 0.0, 0."), 1) << lis();
    EXPECT_EQ(vessel_motion_kept().fairlead_line, 3);
    // Answer 0 to the line number: the location menu again.
    EXPECT_EQ(count_containing("I->  VESSEL MOTION"), 3);
}

TEST_F(VesselMotion, PathsThatEndTheCommand) {
    // No transfer functions.
    begin("1\n1\n0\n\n");
    run(pos6);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(count_containing(" ********** WARNING 21 from MOTION"), 1) << lis();
    EXPECT_EQ(count_containing(" No transfer functions read - Motion calculation impossible"), 1);

    // An aborted point question.
    raos();
    begin("1\n2\n", 1);
    run(pos6);
    EXPECT_LT(status, 0);
    EXPECT_EQ(count_containing("X2-coordinate"), 0) << lis();

    // The LF option sets the Rayleigh choice; leaving the menu returns.
    begin("4\nY\n0\n");
    run(pos6);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stats_settings()(SS_RAYLEIGH_LF), 1);
    EXPECT_TRUE(lis_has(" or NOT.")) << lis();
}

}  // namespace

}  // namespace vessel_motion_tests
