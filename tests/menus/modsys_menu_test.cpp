// ctest-labels: model_modify
// Scripted runs of the SYSTEM.MODIFY menu in line mode: its screen, the
// dispatch to the thruster editor, its own dialogues, and the steps run
// when it is left (reference check, ATA check, mooring initialisation),
// recorded through doubles.
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "menus/modsys_menu.hpp"
#include "model/mooring_system.hpp"
#include "modify_fixture.hpp"
#include "model/fixed_force.hpp"
#include "services/tvqerr.hpp"

namespace modsys_menu_tests {

using namespace modtest;

namespace {

class ModsysMenu : public VesselEditors {
protected:
    std::vector<std::string> calls;
    int rechck_status = 0;
    std::array<int, UNIT_VECTOR_LENGTH> units{};
    std::vector<float> rwork = std::vector<float>(25000, 0.0f);
    std::vector<int> iwork = std::vector<int>(1000, 0);
    std::array<float, 6> position{0, 0, 0, 0, 0, 0};
    std::array<float, 3> refpoint{0, 0, 0};

    void SetUp() override {
        VesselEditors::SetUp();
        reset_model_store();
        reset_fixed_force();
        reset_modsys_services();
        modsys_pause_prompt_flag() = 0;
        modsys_services().RECHCK = [this](int, int, int, int, int, int, int& status) {
            calls.push_back("RECHCK");
            status = rechck_status;
        };
        modsys_services().INIMOOR = [this](int&, std::span<const float>, int ask) {
            calls.push_back("INIMOOR ask " + std::to_string(ask) + " MOORING_PRESENT " +
                            std::to_string(MOORING_PRESENT()));
        };
    }
    void TearDown() override {
        reset_modsys_services();
        reset_model_store();
        reset_fixed_force();
        VesselEditors::TearDown();
    }
    void run(int six_dof) {
        auto uv = io_units().unit_vector();
        std::copy(uv.begin(), uv.end(), units.begin());
        MODSYS(units, rwork, iwork, six_dof, position, refpoint, duration);
    }
};

// ---- screen, dispatch to the thruster editor, and leaving --------------------
TEST_F(ModsysMenu, ShowsTheMenuReachesTheThrusterEditorAndRunsTheLeavingSteps) {
    // Thrusters: Return at once; then leave the menu.
    begin("6\n0\n0\n");
    MOORING_PRESENT() = 1;
    run(1);

    EXPECT_GE(find_line(" SYSTEM.MODIFY                                        TALVEX"), 0);
    EXPECT_GE(find_line(" I->  MODIFY SYSTEM"), 0);
    const char* items[13] = {"VESSEL MASS AND DAMPING DATA",
                             "LINE DATA",
                             "LINE CHARACTERISTICS DATA",
                             "BUOY DATA",
                             "WAVE-DRIFT DAMPING",
                             "THRUSTERS",
                             "ATA SYSTEM ON/OFF",
                             "AUTOMATIC THRUSTER ASSISTANCE DATA",
                             "STATISTICAL PARAMETERS",
                             "DEFINE REFERENCE POINT",
                             "RESET VESSEL POSITION",
                             "FIXED FORCE",
                             "ENVIRONMENTAL CONDITIONS"};
    for (int i = 0; i < 13; ++i) {
        char b[80];
        std::snprintf(b, sizeof b, " I     %2d : %s", i + 1, items[i]);
        EXPECT_GE(find_line(b), 0) << b;
    }
    // The thruster editor was reached, then the menu came again.
    const int editor = find_line(" SYSTEM.MODIFY.THRUSTER SYSTEM                        TALVEX");
    ASSERT_GE(editor, 0);
    EXPECT_GE(find_line(" SYSTEM.MODIFY                                        TALVEX", editor), 0);
    // No thrusters defined: none present after the editor.
    EXPECT_EQ(THRUSTERS_PRESENT(), 0);
    // Leaving: reference check, then the initialisation without a question.
    EXPECT_EQ(calls, (std::vector<std::string>{"RECHCK", "INIMOOR ask 0 MOORING_PRESENT 1"}));
}

// A failed reference check marks the mooring as not present; the
// initialisation still runs.
TEST_F(ModsysMenu, FailedReferenceCheckClearsMooringPresent) {
    begin("0\n");
    MOORING_PRESENT() = 1;
    rechck_status = -1;
    run(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"RECHCK", "INIMOOR ask 0 MOORING_PRESENT 0"}));
}

// ---- the ATA check on leaving ----------------------------------------------
TEST_F(ModsysMenu, OneFixedAtaThrusterWarnsAndReopensTheThrusterEditor) {
    // Leave: warning, pause, thruster editor (Return); ATA off (No); leave again.
    begin("0\n\n0\n7\nn\n0\n");
    put_thruster(1, 10, 0, 0, 0, 0, 8.0e5f, 2, 2);
    thruster_arrays().nthrus = 1;
    THRUSTERS_PRESENT() = 1;
    DP_FLAG() = 1;
    ata_system().ata_state = 1;
    run(1);

    const int warn = find_line(" ** ATA system must control at least 3 thrust components");
    ASSERT_GE(warn, 0);
    EXPECT_GE(find_line("  as for example one azimuth and one fixed thruster", warn), 0);
    EXPECT_GE(find_line("    1 components is given", warn), 0);
    EXPECT_GE(find_line("   Thruster  1 is defined to be controlled by ATA system", warn), 0);
    EXPECT_GE(find_line(" SYSTEM.MODIFY.THRUSTER SYSTEM                        TALVEX", warn), 0);
    EXPECT_GE(find_line(" ATA system is ON"), 0);
    EXPECT_EQ(DP_FLAG(), 0);
    EXPECT_EQ(ata_system().ata_state, 0);
    // The first leave ended in the thruster editor; only the second one
    // initialised the mooring.
    EXPECT_EQ(calls, (std::vector<std::string>{"RECHCK", "RECHCK", "INIMOOR ask 0 MOORING_PRESENT 0"}));
}

struct AtaCase {
    const char* name;
    int nthrus;
    int types[2], ata[2];
    int dp_before, dp_after;
};

TEST_F(ModsysMenu, AtaStateSettledOnLeaving) {
    const AtaCase cases[] = {
        {"azimuth and fixed under ATA", 2, {1, 2}, {2, 2}, 1, 2},
        {"none under ATA", 2, {1, 2}, {1, 1}, 2, 1},
        {"no thrusters", 0, {1, 1}, {1, 1}, 2, 1},
        {"ATA off", 2, {1, 2}, {2, 2}, 0, 0},
        {"ATA undefined", 2, {1, 2}, {2, 2}, -1, -1},
    };
    for (const AtaCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset_blocks();
        begin("0\n");
        for (int j = 1; j <= c.nthrus; ++j) put_thruster(j, 0, 0, 0, 0, 0, 8.0e5f, c.types[j - 1], c.ata[j - 1]);
        thruster_arrays().nthrus = c.nthrus;
        THRUSTERS_PRESENT() = 1;
        DP_FLAG() = c.dp_before;
        ata_system().ata_state = c.dp_before;
        run(1);
        EXPECT_EQ(DP_FLAG(), c.dp_after);
        EXPECT_EQ(ata_system().ata_state, c.dp_after);
    }
}

// The menu clears the error flag on entry and returns at once only when its
// own start-up raised it: a flag left set by an earlier report does not keep
// the menu shut.
TEST_F(ModsysMenu, AnErrorFlagLeftSetEarlierIsClearedOnEntry) {
    begin("0\n");
    ERRFLAG_SET();
    run(0);
    EXPECT_EQ(ERRFLAG_TEST(), 0);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "RECHCK");
}

// ---- own dialogues -------------------------------------------------------------
TEST_F(ModsysMenu, ThreeDofFixedForceAsksFiveQuestions) {
    begin("12\n100\n-200\n3\n4\n500\n0\n");
    ENV_FORCES_VALID() = 1;
    run(0);
    std::array<float, 3> force{};
    std::array<float, 2> point{};
    ASSERT_TRUE(get_fixedforce(std::span<float>(force), std::span<float>(point)));
    EXPECT_FLOAT_EQ(force[0], 1.0e5f);
    EXPECT_FLOAT_EQ(force[1], -2.0e5f);
    EXPECT_FLOAT_EQ(force[2], 5.0e5f);
    EXPECT_FLOAT_EQ(point[0], 3.0f);
    EXPECT_FLOAT_EQ(point[1], 4.0f);
    EXPECT_EQ(ENV_FORCES_VALID(), 0);
    EXPECT_TRUE(prompts("Static force in global Z-dir. (kN)").empty());
    EXPECT_EQ(prompts("Static moment about vessel Z-axis (kNm)").size(), 1u);
}

TEST_F(ModsysMenu, NewPositionMarksLinesAndCharacteristicsOnlyWhenX3Changes) {
    for (int x3 : {0, 5}) {
        SCOPED_TRACE(x3);
        reset_model_store();
        MOORING_SYSTEM& m = mooring_system();
        mooring_sizes()(MS_NLIN) = 2;
        mooring_sizes()(MS_NCHAR) = 2;
        m.line_list(1) = 3;
        m.line_list(2) = 7;
        m.tabok(3) = m.tabok(7) = 1;
        begin("11\n10\n20\n" + std::to_string(x3) + "\n90\n0\n");
        position = {0, 0, 0, 0.1f, 0.2f, 0};
        run(1);
        EXPECT_FLOAT_EQ(position[0], 10.0f);
        EXPECT_FLOAT_EQ(position[1], 20.0f);
        EXPECT_NEAR(position[5], 1.5707963f, 1e-6);
        EXPECT_EQ(position[3], 0.0f);
        EXPECT_EQ(position[4], 0.0f);
        EXPECT_EQ(m.inireq(3), 1);
        EXPECT_EQ(m.inireq(7), 1);
        EXPECT_EQ(m.tabok(3), 0);
        EXPECT_EQ(m.tabok(7), 0);
        EXPECT_EQ(m.chamod(1), x3 != 0 ? 1 : 0);
        EXPECT_EQ(m.chamod(2), x3 != 0 ? 1 : 0);
    }
}

// An aborted heading question ends the item and goes on with the reference
// point; nothing is marked for a new initialisation.
TEST_F(ModsysMenu, AbortAtTheHeadingGoesToTheReferencePoint) {
    MOORING_SYSTEM& m = mooring_system();
    mooring_sizes()(MS_NLIN) = 1;
    mooring_sizes()(MS_NCHAR) = 1;
    m.line_list(1) = 2;
    m.tabok(2) = 1;
    m.inireq(2) = 0;
    ENV_FORCES_VALID() = 1;
    // In batch mode a failed @-command aborts the question it answers.
    begin("11\n1\n2\n3\n@ DO NOSUCHFILE\n7\n8\n9\n0\n", 1);
    position = {0, 0, 0, 0.1f, 0.2f, 0.5f};
    run(1);
    EXPECT_FLOAT_EQ(position[0], 1.0f);
    EXPECT_FLOAT_EQ(position[1], 2.0f);
    EXPECT_FLOAT_EQ(position[2], 3.0f);
    EXPECT_FLOAT_EQ(position[3], 0.1f);
    EXPECT_FLOAT_EQ(position[4], 0.2f);
    EXPECT_FLOAT_EQ(position[5], 0.5f);
    EXPECT_EQ(refpoint, (std::array<float, 3>{7.0f, 8.0f, 9.0f}));
    EXPECT_GE(find_line(" Specify reference point for which the"), 0);
    EXPECT_EQ(m.inireq(2), 0);
    EXPECT_EQ(m.tabok(2), 1);
    EXPECT_EQ(m.chamod(1), 0);
    EXPECT_EQ(ENV_FORCES_VALID(), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"RECHCK", "INIMOOR ask 0 MOORING_PRESENT 1"}));
}

// A failed environment dialogue ends the menu at once: no reference check,
// no initialisation, and the answers after it stay unread.
TEST_F(ModsysMenu, AbortedEnvironmentDialogueReturnsWithoutInitialising) {
    begin("13\n@ DO NOSUCHFILE\n0\n", 1);
    MOORING_PRESENT() = 1;
    run(1);
    EXPECT_GE(find_line(" SYSTEM.MODIFY.ENVIRONMENTAL CONDITIONS                  TALVEX"), 0) << lis();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(MOORING_PRESENT(), 1);
}

// After the warning the user adds an azimuth thruster under the ATA: with
// three components the second leave settles the ATA as allocated.
TEST_F(ModsysMenu, AddingAnAzimuthAtaThrusterAfterTheWarningAllocatesTheAta) {
    // Leave: warning, pause; thruster editor: two thrusters, the new one an
    // azimuth thruster of 600 kN at (40, 30) under the ATA; Return; leave.
    begin("0\n\n1\n2\n1\n0\n0\n600\n40\n30\ny\n0\n0\n");
    put_thruster(1, 10, 0, 0, 0, 0, 8.0e5f, 2, 2);
    thruster_arrays().nthrus = 1;
    THRUSTERS_PRESENT() = 1;
    DP_FLAG() = 1;
    ata_system().ata_state = 1;
    run(1);
    EXPECT_GE(find_line("    1 components is given"), 0);
    ASSERT_EQ(thruster_arrays().nthrus, 2);
    EXPECT_EQ(thruster_arrays().ithrty(2), 1);
    EXPECT_EQ(thruster_arrays().ithrdp(2), 2);
    EXPECT_EQ(find_line("    3 components is given"), -1);
    EXPECT_EQ(DP_FLAG(), 2);
    EXPECT_EQ(ata_system().ata_state, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"RECHCK", "RECHCK", "INIMOOR ask 0 MOORING_PRESENT 0"}));
}

// End of input in batch mode at a fixed-force question ends the item with
// nothing stored, and the menu then ends without its leaving steps.  Run
// in a child process with an alarm: a question asked again and again would
// never end.
TEST_F(ModsysMenu, BatchEndOfInputAtAFixedForceQuestionEndsTheItem) {
    begin("12\n100\n", 1);
    ENV_FORCES_VALID() = 1;
    auto child = [this] {
        alarm(20);
        run(0);
        std::array<float, 3> force{-1, -1, -1};
        std::array<float, 2> point{-1, -1};
        get_fixedforce(std::span<float>(force), std::span<float>(point));
        int bad = 0;
        if (force[0] != 0.0f || force[1] != 0.0f) bad |= 1;
        if (ENV_FORCES_VALID() != 1) bad |= 2;
        if (!calls.empty()) bad |= 4;
        if (count_containing("Static force in global Y-dir. (kN)") != 1) bad |= 8;
        std::_Exit(bad);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

}  // namespace

}  // namespace modsys_menu_tests
