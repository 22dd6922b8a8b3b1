// ctest-labels: statics-catenary
// The tension range of a catenary characteristic asked through the real
// dialogue in line mode: answers from TALVEX.INP, transcript in TALVEX.LIS.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogue/dialogue.hpp"
#include "platform/fio/fio.hpp"
#include "shell/options.hpp"
#include "statics/catline_fixture.hpp"
#include "support/scratch.hpp"

namespace catline_dialogue_tests {

using namespace talvex;
using namespace catline_test;

namespace {

// Runs LICHA1 through the dialogue in a scratch directory. SetUp moves there and builds the line,
// start writes the answers and opens the transcript, run makes the call, and transcript reads back
// what was written.
class Licha1Dialogue : public ::testing::Test {
protected:
    e2e::ScratchDir dir;
    // Working directory before SetUp, put back in TearDown so later tests do not run inside the
    // scratch directory.
    std::filesystem::path old;

    void SetUp() override {
        old = std::filesystem::current_path();
        // The directory changes before anything is written, so TALVEX.INP and TALVEX.LIS, opened
        // by bare names, are created in the scratch directory.
        std::filesystem::current_path(dir.path());
        // A light wire that any tension from 100 kN up holds.
        build_line({{1000, 300, 800e6f, 0.09f, 20, 0}}, 115.0f, 15.0f, 1, 0.0f, 0.0f, 5, 500.0e3f);
    }
    void TearDown() override {
        fio::reset();
        std::filesystem::current_path(old);
    }
    void start(const std::string& script) {
        // The answers file exists before the resets and DLG_INIT, and LINE is set only after the
        // options reset.
        dir.write("TALVEX.INP", script);
        fio::reset();
        reset_dialogue();
        talvex::reset_options();
        talvex::set_arg("INTERFACE", std::string("LINE"));
        fio::OpenOptions o;
        o.status = fio::OpenStatus::Unknown;
        // The transcript is opened on unit 6 before DLG_INIT, and the test stops if the open
        // fails.
        ASSERT_EQ(fio::open(6, "TALVEX.LIS", o), 0);
        DLG_INIT(1, 1, 1, 1, {0, 0}, 0, 3, 11, 5, 6);
    }
    std::string transcript() {
        fio::flush_all();
        return dir.read("TALVEX.LIS");
    }
    // Each output array holds five points, matching the npocha of 5 given in SetUp. Status starts
    // at 99, so a call that never sets it cannot pass as 0 or -1.
    int run(std::vector<float>& ten, int mode = 1) {
        std::vector<float> xl(5), tx(5), ty(5), tz(5), susp(5), tena(5), extra(5);
        ten.assign(5, 0.0f);
        int units[11] = {5, 6, 10, 20, 0, 14, 15, 16, 17, 72, 6};
        const float none[1] = {0};
        const LineCurrent current{.NCUR = 0, .ZLEV = none, .U = none, .V = none};
        int status = 99;
        LICHA1(1, 0.0f, current, 0.0f, xl.data(), ten.data(), tx.data(), ty.data(), tz.data(), susp.data(),
               tena.data(), extra.data(), mode, units, status);
        return status;
    }
};

TEST_F(Licha1Dialogue, AnsweredRangeGivesThePoints) {
    start("150\n400\n");
    std::vector<float> ten;
    ASSERT_EQ(run(ten), 0);
    EXPECT_NEAR(ten[0], 150.0e3f, 1.0f);
    EXPECT_NEAR(ten[4], 400.0e3f, 1.0f);
    // The middle of the five points lies a quarter of the way from 150 to 400 kN, at 212.5 kN, so
    // the points are not evenly spaced.
    EXPECT_NEAR(ten[2], 150.0e3f + 0.25f * 250.0e3f, 1.0f);
    const std::string lis = transcript();
    EXPECT_NE(lis.find("\n\n     Characteristic of line  1\n"), std::string::npos) << lis;
    EXPECT_NE(lis.find("Min. Tension ( kN )"), std::string::npos) << lis;
    EXPECT_NE(lis.find("Max. Tension ( kN )"), std::string::npos) << lis;
    // The answered range stays for the next level.
    EXPECT_EQ(licha1_state().tmin, 150.0e3f);
    EXPECT_EQ(licha1_state().tmax, 400.0e3f);
}

TEST_F(Licha1Dialogue, EndOfInputEndsTheCommandWithoutAskingAgain) {
    start("");
    int one = 1;
    // Batch mode without waiting: with no answers the command returns -1, and the heading counted
    // below shows the question was put only once.
    DLG_SET_SWITCH(SW_IBATCH, one);
    DLG_SET_SWITCH(SW_IWAIT, 0);
    std::vector<float> ten;
    EXPECT_EQ(run(ten), -1);
    const std::string lis = transcript();
    std::size_t n = 0;
    for (std::size_t p = lis.find("Characteristic of line"); p != std::string::npos;
         p = lis.find("Characteristic of line", p + 1))
        ++n;
    EXPECT_EQ(n, 1u) << lis;
}

}  // namespace

}  // namespace catline_dialogue_tests
