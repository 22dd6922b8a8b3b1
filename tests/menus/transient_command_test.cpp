// ctest-labels: transient_motion
// The transient command on the four-line system: the summary against the
// closed-form tensions, the last position against an independent
// integration of the surge equation, the data kept between commands, the
// motion and tension presentations against hand layouts, and the whole
// program through MOORING SYSTEM COMPUTATIONS.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app_run_fixture.hpp"
#include "app/graphics_driver_table.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "loads/envforce_fixture.hpp"
#include "loads/equilibrium_dialogue_fixture.hpp"
#include "menus/equilibrium_command.hpp"
#include "menus/transient_command.hpp"
#include "model/vessel_hydro_data.hpp"
#include "motions/motion_services.hpp"
#include "platform/fio/format.hpp"
#include "presentation/transient_plot_recorder.hpp"
#include "presentation/transient_plots.hpp"
#include "services/stats_settings.hpp"

namespace transient_command_tests {

using namespace talvex;

namespace {

// Tests the transient command, the motion presentation and the line-tension presentation against
// the four-line mooring system, and then through the whole program's menu. TransientCommand lays
// in a fixture vessel, a breaking strength of 5000 kN on every listed line and fresh service
// tables before each test. It drives TRAADM through scripted dialogue answers and reads the
// transcript, report and errors back. TransientMotion and TransientTension build small hand tables
// of positions and call TRAMOT and TRATEN directly, sometimes with recording or scripted doubles
// in place of the plots' graphics and the DYNTEN service. TransientApp replaces the program's
// transient and force commands so that the fixture is laid in just before the real TRAADM runs
// from the menu.
const std::string B5(5, ' '), B6(6, ' '), B9(9, ' ');

// The fixture vessel of the transient: mass diag(1e7, 1e7, 1e10), current
// data present with zero current, linear damping diag(7.5e4, 7.5e4, 1.3e8).
constexpr double MASS = 1e7, DAMPING = 7.5e4;
// Resets the vessel tables before filling them, so no data from an earlier test reaches the
// transient. Damping is stored as float, so reference_surge's double DAMPING differs from it only
// by rounding.
void fixture_vessel() {
    reset_vessel_hydro_data();
    envtest::fill_mass({MASS, MASS, 1e10});
    VESSEL_HYDRO_DATA& h = vessel_hydro_data();
    h.ccur_status = 1;
    h.cdmpl.allocate({3, 3});
    h.cdmpl(1, 1) = static_cast<float>(DAMPING);
    h.cdmpl(2, 2) = static_cast<float>(DAMPING);
    h.cdmpl(3, 3) = 1.3e8f;
    // DOF6 = 0 here; SixDegreesGiveTwoTimeSeriesPlotsOnOneAnswer sets -1 to get six time-series
    // panels.
    h.DOF6 = 0;
}

void set_breaking_strength(float brk) {
    // Runs over the listed lines only, indexing brklin by line number through line_list, so
    // unlisted slots are not touched.
    for (int k = 1; k <= mooring_sizes()(MS_NLIN); ++k) mooring_system().brklin(mooring_system().line_list(k)) = brk;
}

// Surge of the vessel from rest at x0 under the closed-form mooring force
// and the linear damping, by the semi-implicit Euler steps in double.
double reference_surge(double x0, double dt, int steps) {
    // Velocity is updated before position, and the new velocity moves the position (semi-implicit
    // Euler). Callers pass dt 1.0 and 200 steps to match the answers "1" and "200" given to the
    // dialogue.
    double x = x0, v = 0.0;
    for (int n = 0; n < steps; ++n) {
        // The acceleration is (mooring surge force minus damping times velocity) divided by MASS;
        // there is no current because the fixture's current is zero.
        v += (mooringtest::closed_form(x).surge - DAMPING * v) / MASS * dt;
        x += v * dt;
    }
    return x;
}

// Builds the exact summary line, so a test can match it whole with has_line rather than by
// substring.
std::string summary_tension_line(int line, float t) {
    return B5 + "Maximum tension during transient occurs in line" + fio::edit_I(line, 3) + " at t =" +
           fio::edit_F(t, 7, 1) + " s";
}

class TransientCommand : public eqltest::DialogueFourLines {
protected:
    void SetUp() override {
        DialogueFourLines::SetUp();
        fixture_vessel();
        set_breaking_strength(5000e3f);
        reset_motions_services();
        reset_transient_kept();
        reset_transient_services();
        // Marks the environmental forces valid, so a test can see "Y" clear the flag to 0 and "N"
        // leave it at 1.
        ENV_FORCES_VALID() = 1;
    }
    void TearDown() override {
        reset_motions_services();
        reset_transient_kept();
        reset_transient_services();
        reset_transient_plot_graphics();
        kvgl::reset_driver_registry();
        reset_vessel_hydro_data();
        DialogueFourLines::TearDown();
    }
    // The vessel at X1 = d with the line state there.
    std::array<float, 6> at_offset(float d) {
        const std::array<float, 3> p{d, 0.0f, 0.0f};
        int st = 0;
        // Sets the line tensions for the offset, so the transient starts from the matching line
        // state; errors go to the test's error unit.
        UPDATE_TENS_ETC(p, mooringtest::ERROR_UNIT, st);
        EXPECT_EQ(st, 0) << errors();
        // Only X1 is set; the other five degrees stay zero, so the expected tensions come from the
        // closed-form surge case.
        return {d, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    }
    // Ends a dialogue run and removes its transcript and report.
    void restart() {
        end();
        // Removing the transcript and report means the next begin's lis() and report() hold only
        // that run's output.
        std::filesystem::remove(dir_.path() / "TALVEX.LIS");
        std::filesystem::remove(dir_.path() / "REPORT.DAT");
    }
    bool has_line(const std::string& text, const std::string& line) {
        // Compares whole lines, so a line that is only a prefix or a suffix of a longer one does
        // not match.
        const auto v = lines_of(text);
        return std::find(v.begin(), v.end(), line) != v.end();
    }
};

// ---- TRAADM -----------------------------------------------------------------

TEST_F(TransientCommand, SummaryAndNoKeepsThePositionAndLineState) {
    std::array<float, 6> pos = at_offset(20.0f);
    const std::array<float, 6> before = pos;
    const LineSnapshot lines = snapshot();
    // Answers: time step 1 s, 200 s of simulation, 0 to go on, then "N" to the question whether
    // the vessel stays in the last position.
    begin("1\n200\n0\nN\n");
    TRAADM(units, pos);
    const std::string lis = this->lis(), rep = report();
    for (const std::string& line :
         {summary_tension_line(3, 0.0f), B5 + "Maximum tension =   1375.0 kN",
          B5 + "Minimum safety factor during transient occurs in line  3 at t =   0.0 s",
          B5 + "Minimum safety factor =    3.64"}) {
        EXPECT_TRUE(has_line(lis, line)) << line << "\n"
                                         << lis;
        EXPECT_TRUE(has_line(rep, line)) << line;
    }
    EXPECT_NE(lis.find("NOTE !"), std::string::npos);
    EXPECT_NE(lis.find("Present position may be restored after transient."), std::string::npos);
    EXPECT_NE(lis.find("Shall vessel remain in last position of transient ?"), std::string::npos);
    // Compares bytes, so even a float rounding change in the position would fail the test.
    EXPECT_EQ(std::memcmp(pos.data(), before.data(), sizeof pos), 0);
    EXPECT_TRUE(same(lines, snapshot()));
    EXPECT_EQ(ENV_FORCES_VALID(), 1);
    EXPECT_EQ(errors().find("TRACAL"), std::string::npos) << errors();
}

TEST_F(TransientCommand, YesMovesTheVesselAndItsLinesToTheLastRow) {
    std::array<float, 6> pos = at_offset(20.0f);
    begin("1\n200\n0\nY\n");
    TRAADM(units, pos);
    // The command's float integration must match this double reference to within 2e-3 m after 200
    // steps.
    const double want = reference_surge(20.0, 1.0, 200);
    ASSERT_GT(std::fabs(want - 20.0), 1.0);  // the vessel has moved
    EXPECT_NEAR(pos[0], want, 2e-3);
    EXPECT_NEAR(pos[1], 0.0f, 1e-3);
    EXPECT_NEAR(pos[5], 0.0f, 1e-5);
    // Heave, roll and pitch stay exactly zero because the surge-only fixture never moves them.
    for (int c = 2; c <= 4; ++c) EXPECT_EQ(pos[static_cast<std::size_t>(c)], 0.0f);
    // Checks that the line state now matches the new X1, not the 20 m start.
    expect_offset_state(pos[0]);
    // Moving the vessel makes the environmental forces stale, so the command clears the flag.
    EXPECT_EQ(ENV_FORCES_VALID(), 0);
}

TEST_F(TransientCommand, AbortedTimeStepCallsNothing) {
    int calls = 0;
    motions_services().FMTOT = [&calls](std::span<float>, std::span<const float>, std::span<const float>, int, int&,
                                        std::span<float>) { ++calls; };
    std::array<float, 6> pos{20.0f, 0, 0, 0, 0, 0};
    // The second argument makes a batch run; with no input, the time-step question is left before
    // any force evaluation.
    begin("", 1);
    TRAADM(units, pos);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(pos[0], 20.0f);
    EXPECT_EQ(lis().find("Simulation time (s)"), std::string::npos);
}

TEST_F(TransientCommand, TooLongSimulationTimeIsAskedAgain) {
    // Without the range check the answer reaches the command.
    std::array<float, 6> pos = at_offset(0.0f);
    // 20000 s is refused against the 10000 s maximum, and 2 s is then accepted.
    begin("1\n20000\n2\n0\nN\n");
    // Turns off the dialogue's own range check, so the command's check is the one that answers.
    dlg_switches()[SW_IRCK] = 0;
    TRAADM(units, pos);
    const std::string lis = this->lis();
    EXPECT_TRUE(has_line(lis, B5 + "The specified simulation time is too long !")) << lis;
    EXPECT_NE(lis.find(B5 + "Maximum simulation time is   10000.00 s"), std::string::npos) << lis;
    EXPECT_NE(lis.find("Shall vessel remain"), std::string::npos);
}

// Lines 2 and 4 of the list carry the same largest tension: the summary
// names the one listed first.
TEST_F(TransientCommand, EqualExtremesNameTheFirstListedLine) {
    const int l2 = mooring_system().line_list(2), l4 = mooring_system().line_list(4);
    motions_services().FMTOT = [l2, l4](std::span<float> F, std::span<const float>, std::span<const float>, int,
                                        int&, std::span<float> T) {
        for (float& f : F) f = 0.0f;
        for (float& t : T) t = 100e3f;
        T[static_cast<std::size_t>(l2 - 1)] = 500e3f;
        T[static_cast<std::size_t>(l4 - 1)] = 500e3f;
    };
    std::array<float, 6> pos{};
    begin("1\n3\n0\nN\n");
    TRAADM(units, pos);
    const std::string lis = this->lis();
    EXPECT_TRUE(has_line(lis, summary_tension_line(l2, 0.0f))) << lis;
    EXPECT_TRUE(has_line(lis, B5 + "Minimum safety factor during transient occurs in line" + fio::edit_I(l2, 3) +
                                  " at t =   0.0 s"))
        << lis;
    // 5000 kN / 500 kN gives the safety factor 10.00.
    EXPECT_TRUE(has_line(lis, B5 + "Minimum safety factor =   10.00")) << lis;
}

TEST_F(TransientCommand, FailedSimulationAsksNothingAndKeepsThePosition) {
    int calls = 0;
    motions_services().FMTOT = [&calls](std::span<float> F, std::span<const float>, std::span<const float>, int,
                                        int& st, std::span<float>) {
        for (float& f : F) f = 0.0f;
        // The fifth force evaluation reports failure; the test then expects no sixth call, no
        // question about the last position, and no change to the position or the force flag.
        if (++calls == 5) st = -1;
    };
    std::array<float, 6> pos{20.0f, 0, 0, 0, 0, 0};
    begin("1\n200\n0\nY\n");
    TRAADM(units, pos);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(lis().find("Shall vessel remain"), std::string::npos);
    EXPECT_EQ(pos[0], 20.0f);
    EXPECT_EQ(ENV_FORCES_VALID(), 1);
    EXPECT_NE(errors().find("Force evaluation failed"), std::string::npos) << errors();
}

TEST_F(TransientCommand, DataMenuKeepsFixedPointAndDirectionForTheNextTransient) {
    std::array<float, 6> pos = at_offset(0.0f);
    // Data menu: fixed point (100, 200, 0), direction 90 degrees.
    begin("1\n2\n1\n1\n100 200 0\n2\n90\n0\n0\nN\n");
    TRAADM(units, pos);
    restart();
    EXPECT_EQ(transient_kept().fixed_point, (std::array<float, 3>{100.0f, 200.0f, 0.0f}));
    // The direction is kept in radians: 90 degrees is about 1.5707964.
    EXPECT_NEAR(transient_kept().critical_direction, 1.5707964f, 1e-6f);
    // The next transient's motion presentation uses them.
    begin("1\n2\n2\n0 0 0\n1\nN\n0\n0\nN\n");
    TRAADM(units, pos);
    const std::string lis = this->lis();
    EXPECT_TRUE(has_line(lis, B6 + "Maximum offset in direction   90.0 deg :")) << lis;
    EXPECT_TRUE(has_line(lis, B6 + "Maximum distance from point ( 100.00 m, 200.00 m,    0.00 m) :")) << lis;
}

// ---- TRAMOT -----------------------------------------------------------------

class TransientMotion : public TransientCommand {
protected:
    // K rows of positions; columns 1-3 of each row from xyz(i), angles 0.
    void table(int K, const std::function<std::array<float, 3>(int)>& xyz) {
        // Rows and columns are counted from 1 through positions(), so row i, column c maps to pos_
        // view (i, c).
        K_ = K;
        pos_.assign(static_cast<std::size_t>(K) * 6, 0.0f);
        deg_.assign(static_cast<std::size_t>(K) * 6, 0.0f);
        // time_ stays zero here; TRATEN fills it, as
        // DrawLineTensionPlotsTheSeriesOnScreenAndToFile checks.
        time_.assign(static_cast<std::size_t>(K), 0.0f);
        for (int i = 1; i <= K; ++i) {
            const auto p = xyz(i);
            for (int c = 1; c <= 3; ++c) positions()(i, c) = p[static_cast<std::size_t>(c - 1)];
        }
    }
    StridedView2<float> positions() { return StridedView2<float>(pos_.data(), K_, 6); }
    // TRAMOT writes the tracked point's coordinates into columns 1 to 3 of this buffer, as
    // PointFollowsTheVesselRotation reads back.
    StridedView2<float> degrees() { return StridedView2<float>(deg_.data(), K_, 6); }
    // The plot codes of a run (screen 72, numbered -2190) and the program's
    // graphics drivers, so that the device question accepts type 90.
    void plot_codes() {
        units[UV_SCREEN_PLOT - 1] = 72;
        units[UV_NEXT_PLOT - 1] = -2190;
        install_graphics_drivers();
    }
    void run(float direction, std::array<float, 3> fixed) {
        // The time step is 1 s, so row i stands at t = i - 1 s.
        TRAMOT(units, 1.0f, K_, positions(), degrees(), time_, direction, fixed);
    }
    int K_ = 0;
    std::vector<float> pos_, deg_, time_;
};

TEST_F(TransientMotion, PrintResultsGivesTheHandOffsetsAndDistances) {
    // Rows (0, 0, 0), (3, 4, 0), (-1, -2, 2), (3, 4, 0): offsets along 90
    // degrees 0, 4, -2, 4; distances from the origin 0, 5, 3, 5.
    const std::vector<std::array<float, 3>> rows{{0, 0, 0}, {3, 4, 0}, {-1, -2, 2}, {3, 4, 0}};
    // With dt 1 s, row 2 is t = 1 s and row 4 is t = 3 s; both give offset 4 and distance 5, and
    // the report names 1.0 s, so the first row reaching an extreme wins.
    table(4, [&rows](int i) { return rows[static_cast<std::size_t>(i - 1)]; });
    // The point is 0 0 0, item 1 prints the results, and 0 leaves the menu.
    begin("0 0 0\n1\nY\n0\n");
    run(1.5707964f, {0, 0, 0});
    const std::vector<std::string> want{
        B6 + "TRANSIENT MOTION OF POINT (   0.00,   0.00,   0.00) (m) IN THE VESSEL",
        B6 + std::string(70, '-'),
        B6 + "Maximum offset in direction   90.0 deg :",
        B6 + "   4.00 m, after    1.0 s",
        B6 + "Maximum distance from point (   0.00 m,   0.00 m,    0.00 m) :",
        B6 + "   5.00 m, after    1.0 s",
        B6 + "Minimum distance from point (   0.00 m,   0.00 m,    0.00 m) :",
        B6 + "   0.00 m, after    0.0 s"};
    const std::string lis = this->lis(), rep = report();
    for (const std::string& line : want) {
        EXPECT_TRUE(has_line(lis, line)) << line << "\n"
                                         << lis;
        EXPECT_TRUE(has_line(rep, line)) << line;
    }
}

TEST_F(TransientMotion, PointFollowsTheVesselRotation) {
    table(2, [](int) { return std::array<float, 3>{1.0f, 2.0f, 3.0f}; });
    // Column 6 is yaw in radians.
    positions()(2, 6) = 1.5707964f;  // yaw 90 degrees in row 2
    begin("10 0 0\n0\n");
    run(0.0f, {0, 0, 0});
    // The vessel point (10, 0, 0) adds 10 to X1 in row 1; after a 90 degree yaw it lies along X2,
    // giving (1, 12, 3) in row 2.
    const float want[2][3] = {{11.0f, 2.0f, 3.0f}, {1.0f, 12.0f, 3.0f}};
    for (int i = 1; i <= 2; ++i)
        for (int c = 1; c <= 3; ++c) EXPECT_NEAR(degrees()(i, c), want[i - 1][c - 1], 1e-5) << i << c;
}

TEST_F(TransientMotion, PrintTransientPausesBeforeRows25And51) {
    // Row i has X1 = i at time i - 1, so the rows printed with times 23.00 and 24.00 are rows 24
    // and 25.
    table(60, [](int i) { return std::array<float, 3>{static_cast<float>(i), 0.0f, 0.0f}; });
    // Item 2 prints the transient; each empty line answers one "Press <return>" pause.
    begin("0 0 0\n2\n\n\nN\n0\n");
    run(0.0f, {0, 0, 0});
    const std::vector<std::string> v = lines_of(lis());
    std::vector<int> pauses;
    int row25 = -1, row51 = -1, row24 = -1, row50 = -1;
    for (int k = 0; k < static_cast<int>(v.size()); ++k) {
        const std::string& l = v[static_cast<std::size_t>(k)];
        if (l.find("Press <return> to continue") != std::string::npos) pauses.push_back(k);
        if (l.rfind("    23.00", 0) == 0) row24 = k;
        if (l.rfind("    24.00", 0) == 0) row25 = k;
        if (l.rfind("    49.00", 0) == 0) row50 = k;
        if (l.rfind("    50.00", 0) == 0) row51 = k;
    }
    // 60 rows give exactly two pauses: one after row 24 and one after row 50.
    ASSERT_EQ(pauses.size(), 2u) << lis();
    EXPECT_TRUE(row24 < pauses[0] && pauses[0] < row25) << lis();
    EXPECT_TRUE(row50 < pauses[1] && pauses[1] < row51) << lis();
    EXPECT_TRUE(has_line(lis(), "    Time    X1G(m)       X2G(m)       X6G(deg)"));
    // Row 25: X1 = 25 in the general format of width 13 with 5 digits.
    EXPECT_EQ(v[static_cast<std::size_t>(row25)],
              " " + fio::edit_F(24.0, 8, 2) + fio::edit_G(25.0f, 13, 5) + fio::edit_G(0.0f, 13, 5) +
                  fio::edit_G(0.0f, 13, 5));
}

// The plot items through a recording double of the plots' graphics and
// frame: the track plot asks its own device; for the time series the
// command asks (on the real dialogue) and hands the answer over.
TEST_F(TransientMotion, PlotItemsAskTheDeviceAndHandTheAnswerToThePlots) {
    table(3, [](int i) { return std::array<float, 3>{static_cast<float>(i), 0, 0}; });
    transient_plot_test::Recorder rec;
    rec.install();
    // Item 3 draws the track on the device it asks itself (72 on screen); item 4 has the command
    // ask once on the real dialogue, where 190 is answered, and hands that device to the plot.
    begin("0 0 0\n3\nY\nN\n4\nN\nY\n190\n0\n");
    plot_codes();
    run(0.0f, {0, 0, 0});
    const std::string lis = this->lis();
    // plot_codes installed the graphics drivers, so the plot items are offered.
    EXPECT_EQ(lis.find("plots are not available"), std::string::npos) << lis;
    const auto asked = rec.named("ASK_PLOT_DEVICE");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].i[0], 72);
    EXPECT_EQ(count_of(lis, "Plotting device (Negative value gives portrait page)"), 1) << lis;
    const auto frames = rec.named("INIPLO");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].i[0], 72);
    EXPECT_EQ(frames[1].i[0], 190);
    const auto titles = rec.named("TITLE");
    ASSERT_EQ(titles.size(), 2u);
    // The track plot's title has flag 0, and the time-series title has flag 1.
    EXPECT_EQ(titles[0].i[2], 0);
    EXPECT_EQ(titles[1].text, "              TRANSIENT MOTION*.");
    EXPECT_EQ(titles[1].i[2], 1);
    std::vector<std::string> labels;
    for (const auto& c : rec.named("AXTIT")) labels.push_back(c.text);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Yaw (deg)*."), labels.end());
}

TEST_F(TransientMotion, SixDegreesGiveTwoTimeSeriesPlotsOnOneAnswer) {
    table(3, [](int i) { return std::array<float, 3>{static_cast<float>(i), 0, 0}; });
    // With all six degrees, two frames are drawn, three panels each, and both use the single
    // device answer.
    vessel_hydro_data().DOF6 = -1;
    transient_plot_test::Recorder rec;
    rec.install();
    begin("0 0 0\n4\nN\nY\n-190\n0\n");
    plot_codes();
    run(0.0f, {0, 0, 0});
    const auto frames = rec.named("INIPLO");
    ASSERT_EQ(frames.size(), 2u);
    // A negative device number is kept as given on both frames.
    EXPECT_EQ(frames[0].i[0], -190);
    EXPECT_EQ(frames[1].i[0], -190);
    std::vector<std::string> labels;
    for (const auto& c : rec.named("AXTIT")) labels.push_back(c.text);
    // Each panel titles its time axis, then its value axis.
    std::vector<std::string> want;
    for (const char* value : {"X1: Northwards (m)*.", "X2: Eastwards (m)*.", "Z-position (m)*.", "Roll (deg)*.",
                              "Pitch (deg)*.", "Yaw (deg)*."}) {
        want.push_back("Time (seconds) *.");
        want.push_back(value);
    }
    EXPECT_EQ(labels, want);
}

TEST_F(TransientMotion, LeftDeviceQuestionDrawsNoTimeSeries) {
    table(3, [](int) { return std::array<float, 3>{0, 0, 0}; });
    transient_plot_test::Recorder rec;
    rec.install();
    // Batch: the input ends at the device question, which is left.
    begin("0 0 0\n4\nN\nY\n", 1);
    run(0.0f, {0, 0, 0});
    EXPECT_TRUE(rec.calls.empty());
}

// ---- TRATEN -----------------------------------------------------------------

struct DyntenCall {
    // Fields hold the DYNTEN arguments of one call, compared field by field in
    // MaximumTensionAddsTheSignificantDynamicTensions.
    std::string mode, method;
    bool lwf = false, llf = false, newlin = false, lcomb = false;
    float duration = 0.0f, x1 = 0.0f;
    int line = 0;
};

class TransientTension : public TransientMotion {
protected:
    void SetUp() override {
        TransientMotion::SetUp();
        // Rows at X1 = 20, 19, 18, 17, 16 m.
        table(5, [](int i) { return std::array<float, 3>{21.0f - static_cast<float>(i), 0.0f, 0.0f}; });
        tension_.assign(5, 0.0f);
        max_t_.fill(0.0f);
        max_tt_.fill(0.0f);
        max_t_[2] = 1375e3f;
        max_tt_[2] = 3.0f;
    }
    // A double returning s_LF and s_WF (N), failing where asked.
    void dynten(float s_lf, float s_wf, bool wf_fails, bool lf_fails) {
        // Copies s_lf, s_wf and the failure switches into the double, so later test changes to
        // them do not affect it; each call is logged in calls_.
        transient_services().DYNTEN = [=, this](int IL, std::string_view MODE, std::span<const int, UNIT_VECTOR_LENGTH>,
                                                int, int, bool LWF, bool& LLF, std::string_view METHOD,
                                                std::span<const float> POS, bool, bool& NEWLIN, bool, float DURATION,
                                                float&, float&, float&, std::span<float> TFAIR, std::span<float>,
                                                StridedView2<float>, bool LCOMB, int& ISTAT) {
            calls_.push_back({std::string(MODE), std::string(METHOD), LWF, LLF, NEWLIN, LCOMB, DURATION, POS[0], IL});
            std::fill(TFAIR.begin(), TFAIR.end(), 0.0f);
            // Clearing NEWLIN on the QS call means the later QEL call sees a model that already
            // exists, which the want table expects as newlin false in the third call.
            if (METHOD == "QS ") NEWLIN = false;  // the LF model is built here
            // The WF-only call (LWF without LLF) fails when wf_fails is set; any call with LLF
            // fails when lf_fails is set; QS calls never fail.
            const bool fail = METHOD == "QEL" && ((LWF && !LLF && wf_fails) || (LLF && lf_fails));
            if (fail) {
                ISTAT = -1;
                return;
            }
            TFAIR[2] = s_lf;
            TFAIR[12] = s_wf;
            ISTAT = 0;
        };
    }
    void run_traten(std::array<int, 2> pair) {
        TRATEN(units, 1.0f, 5, positions(), time_, pair, max_t_, max_tt_, tension_, true);
    }
    std::vector<float> tension_;
    std::array<float, MAX_LINES> max_t_{}, max_tt_{};
    std::vector<DyntenCall> calls_;
};

TEST_F(TransientTension, SeriesFromTheLineForcesInKilonewtons) {
    begin("\n1\nN\n0\n");
    run_traten({3, 1});
    // Row 1 is the 20 m start, which gives the summary's 1375 kN, stored in kilonewtons.
    EXPECT_FLOAT_EQ(tension_[0], 1375.0f);
    // Row 5 is at X1 = 16 m, compared with the fixture's closed form scaled to kilonewtons.
    EXPECT_NEAR(tension_[4], 1.25 * mooringtest::H(516.0) / 1000.0, 1e-3);
    const std::string lis = this->lis();
    EXPECT_TRUE(has_line(lis, B9 + "TENSION IN LINE  3 DURING TRANSIENT")) << lis;
    EXPECT_TRUE(has_line(lis, B9 + "  Time (s)    Tension (kN )"));
    EXPECT_TRUE(has_line(lis, std::string(10, ' ') + "     0.00        1375.0")) << lis;
    EXPECT_TRUE(has_line(lis, B9 + "Maximum tension in line  3"));
    EXPECT_TRUE(has_line(lis, B9 + "    1375.00 kN at time      3.0 s")) << lis;
}

TEST_F(TransientTension, DrawLineTensionPlotsTheSeriesOnScreenAndToFile) {
    transient_plot_test::Recorder rec;
    rec.install();
    begin("\n2\nY\nY\n0\n");
    plot_codes();
    run_traten({3, 1});
    const auto asked = rec.named("ASK_PLOT_DEVICE");
    // The tension plot asks twice: first for the screen (72), then for the numbered plot file
    // (-2190).
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].i[0], 72);
    EXPECT_EQ(asked[1].i[0], -2190);
    const auto curves = rec.named("PLOSMO");
    ASSERT_EQ(curves.size(), 2u);
    // The plot is handed the series buffer itself, with its 5 points, not a copy.
    EXPECT_EQ(curves[0].y, tension_.data());
    EXPECT_EQ(curves[0].i[0], 5);
    EXPECT_EQ(time_, (std::vector<float>{0.0f, 1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(plot_caption().text.substr(0, 27), "  Tension in line no:   3*.");
}

TEST_F(TransientTension, MaximumTensionAddsTheSignificantDynamicTensions) {
    // s_LF = 50 kN and s_WF = 100 kN: 1375 + 100 = 1475 kN (5000 / 1475 = 3.39) and 1375 + 50 =
    // 1425 kN (3.51). Combined, 1375 + sqrt(50² + 100²) = 1486.8 kN (3.36).
    dynten(50e3f, 100e3f, false, false);
    LTS_SET_FLAG(-1);
    begin("\n3\nN\n0\n0\n");
    run_traten({3, 1});
    const std::string lis = this->lis();
    const std::string dots = " .............";
    for (const std::string& line : {
             B9 + "Line No.  3 at time ................................  :     3.0 s",
             B9 + "Max. static tension .................................. :  1375.0 kN",
             B9 + "Corresponding safety factor .......................... :    3.64",
             B9 + "Max. tension incl. significant WF motion" + dots + " :  1475.0 kN",
             B9 + "Corresponding safety factor .......................... :    3.39",
             B9 + "Max. tension incl. significant LF motion" + dots + " :  1425.0 kN",
             B9 + "Corresponding safety factor .......................... :    3.51",
             B9 + "Max. tension incl. sign. LF and sign. WF motion ...... :  1486.8 kN",
             B9 + "Corresponding safety factor .......................... :    3.36"})
        EXPECT_TRUE(has_line(lis, line)) << line << "\n"
                                         << lis;
    // Rows: tmax = 3 s at dt 1 s is row 4 (X1 = 17 m); the LF model at row 1.
    ASSERT_EQ(calls_.size(), 3u);
    // The first call takes the WF motion and the third takes both; only the QS call uses row 1's
    // X1 = 20 m, and the QEL calls use row 4's 17 m.
    const std::vector<DyntenCall> want{{"MAX", "QEL", true, false, true, true, 3600.0f, 17.0f, 3},
                                       {"MAX", "QS ", false, true, true, true, 3600.0f, 20.0f, 3},
                                       {"MAX", "QEL", true, true, false, true, 3600.0f, 17.0f, 3}};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(calls_[k].mode, want[k].mode) << k;
        EXPECT_EQ(calls_[k].method, want[k].method) << k;
        EXPECT_EQ(calls_[k].lwf, want[k].lwf) << k;
        EXPECT_EQ(calls_[k].llf, want[k].llf) << k;
        EXPECT_EQ(calls_[k].newlin, want[k].newlin) << k;
        EXPECT_EQ(calls_[k].lcomb, want[k].lcomb) << k;
        EXPECT_EQ(calls_[k].duration, want[k].duration) << k;
        EXPECT_EQ(calls_[k].x1, want[k].x1) << k;
        EXPECT_EQ(calls_[k].line, want[k].line) << k;
    }
    for (const char* item : {"TRANSIENT Line T_max", "TRANSIENT Safety T_static", "TRANSIENT T_max sign_WF incl",
                             "TRANSIENT Safety sign_WF incl", "TRANSIENT T_max sign_LF incl",
                             "TRANSIENT Safety LF and WF incl"})
        EXPECT_NE(lis.find(item), std::string::npos) << item;
}

struct FailureCase {
    bool wf_fails, lf_fails;
    bool wf_line, lf_line;  // "Not possible" lines
    std::vector<std::string> offered, absent;
};

TEST_F(TransientTension, FailedDynamicTensionsOfferOnlyWhatWasComputed) {
    // Each case gives: WF fails, LF fails, expected "Not possible" lines, items offered, and label
    // parts that must not appear.
    const std::vector<FailureCase> cases{
        {true, true, true, true, {"TRANSIENT Safety T_static"}, {"sign_WF incl", "sign_LF incl", "LF and WF incl"}},
        {true, false, true, false, {"TRANSIENT T_max sign_LF incl", "TRANSIENT Safety LF and WF incl"}, {"sign_WF incl"}},
        {false, true, false, true, {"TRANSIENT Safety sign_WF incl"}, {"sign_LF incl", "LF and WF incl"}},
    };
    int n = 0;
    for (const FailureCase& c : cases) {
        // The log and the double are renewed in each case, and restart() clears the transcript, so
        // cases do not see one another's output.
        calls_.clear();
        dynten(50e3f, 100e3f, c.wf_fails, c.lf_fails);
        LTS_SET_FLAG(-1);
        begin("\n3\nN\n0\n0\n");
        // LTS_SET_FLAG(-1) before each run matches the setting of the passing test above, so only
        // the failure switches differ.
        run_traten({3, 1});
        const std::string lis = this->lis();
        restart();
        EXPECT_EQ(lis.find(B9 + "Not possible to calculate WF tension") != std::string::npos, c.wf_line) << n;
        EXPECT_EQ(lis.find(B9 + "Not possible to calculate LF tension") != std::string::npos, c.lf_line) << n;
        for (const std::string& item : c.offered) EXPECT_NE(lis.find(item), std::string::npos) << n << item;
        for (const std::string& item : c.absent) EXPECT_EQ(lis.find(item), std::string::npos) << n << item;
        ++n;
    }
}

TEST_F(TransientTension, BrokenLinesAreRefused) {
    const int first = mooring_system().line_list(1);
    // A zero intact flag marks the first listed line as broken, so asking for its tension is
    // refused by number.
    mooring_system().intact(first) = 0;
    begin("\n2\n0\n");
    run_traten({first, 2});
    EXPECT_TRUE(has_line(lis(), "** Line number" + fio::edit_I(first, 4) + " is broken **")) << lis();
    restart();
    // With every listed line broken, the command refuses at once and never asks for a line number.
    for (int k = 1; k <= 4; ++k) mooring_system().intact(mooring_system().line_list(k)) = 0;
    begin("");
    run_traten({first, 2});
    EXPECT_TRUE(has_line(lis(), "** All lines are broken **")) << lis();
    EXPECT_EQ(lis().find("Line number"), std::string::npos);
}

}  // namespace

// ---- the whole program ------------------------------------------------------

namespace {

using app_test::AppRun;

// MOORING SYSTEM COMPUTATIONS, item 10, on the four-line system with the
// vessel at X1 = 20 m: the fixture is laid in just before the command.
class TransientApp : public AppRun {
protected:
    // extfor_after_transient counts force recomputations made after a transient has started;
    // transients counts entries to the command.
    int extfor_calls = 0, extfor_after_transient = 0, transients = 0;
    // The system file is read through SYSTEM / READ SYSTEM / MOORING SYSTEM
    // (four break-load warnings and the text, each with a pause); the
    // vessel data and the vessel at X1 = 20 m with its line state are laid
    // in just before the command (the start-up clears the vessel tables).
    const std::string kReadSystem = "1\n7\nSYS.DAT\n\n\n\n\n\n0\n";
    void install() {
        dir.write("SYS.DAT", e2e::read_file(mooringtest::fixture_path()));
        vessel_hydro_data().mass_status = 1;
        vessel_hydro_data().ccur_status = 1;
        // The double marks forces valid on every call and counts only what happens after a
        // transient has run.
        loads_commands().EXTFOR = [this](std::span<float>, std::span<float, 3>, std::span<float>, LoadsUnitVector) {
            ++extfor_calls;
            if (transients > 0) ++extfor_after_transient;
            ENV_FORCES_VALID() = 1;
        };
        motions_commands().TRAADM = [this](std::span<int, UNIT_VECTOR_LENGTH> units, std::span<float> position) {
            // Asserts that the system file was read, so the fixture meets the four-line system.
            ASSERT_EQ(mooring_sizes()(MS_NLIN), 4);
            fixture_vessel();
            set_breaking_strength(5000e3f);
            // The program's position vector is overwritten with X1 = 20 m, and the lines are set
            // to match, before the real TRAADM runs.
            std::fill(position.begin(), position.end(), 0.0f);
            position[0] = 20.0f;
            const std::array<float, 3> p{20.0f, 0.0f, 0.0f};
            int st = 0;
            UPDATE_TENS_ETC(p, units[UV_MESSAGE - 1], st);
            ASSERT_EQ(st, 0);
            ++transients;
            TRAADM(units, position);
        };
    }
};

TEST_F(TransientApp, NoLeavesTheVesselAndYesMovesItWithTheForcesRecomputed) {
    install();
    // Answers: menu 7, item 10, time step 1 s, 200 s, 0, "N", then 99 to leave.
    EXPECT_EQ(run(app_test::kStart + kReadSystem + "7\n10\n1\n200\n0\nN\n99\n"), 0);
    EXPECT_EQ(transients, 1);
    EXPECT_EQ(count(summary_tension_line(3, 0.0f)), 1);
    EXPECT_EQ(count(B5 + "Maximum tension =   1375.0 kN"), 1);
    EXPECT_EQ(count(B5 + "Minimum safety factor =    3.64"), 1);
    EXPECT_EQ(state().VESSEL_POSITION[0], 20.0f);
    // "N" keeps the position, so the force flag stays valid and no recomputation follows.
    EXPECT_EQ(extfor_after_transient, 0);
    // The menu is shown again after the command.
    const auto after = lines_after(B5 + "Minimum safety factor =    3.64");
    EXPECT_NE(std::find(after.begin(), after.end(), app_test::kMooringHeading), after.end());

    // Starts a new program run; the counters are zeroed because install() captures this fixture
    // and keeps adding to them.
    fresh();
    extfor_calls = extfor_after_transient = transients = 0;
    install();
    EXPECT_EQ(run(app_test::kStart + kReadSystem + "7\n10\n1\n200\n0\nY\n99\n"), 0);
    EXPECT_NEAR(state().VESSEL_POSITION[0], reference_surge(20.0, 1.0, 200), 2e-3);
    // "Y" moved the vessel and cleared the force flag, so the program recomputes the forces
    // exactly once afterwards.
    EXPECT_EQ(extfor_after_transient, 1);
}

}  // namespace

}  // namespace transient_command_tests
