// ctest-labels: model_vessel_editors
// Scripted runs of the thruster editor and the DP system editor in line
// mode: what they ask and show, and what they store.
#include "modify_fixture.hpp"

namespace modify_thrusters_tests {

using namespace modtest;

namespace {

// ---- the semi-submersible's four azimuth thrusters and their DP system ----
TEST_F(VesselEditors, SemiSubmersibleThrustersAndDpSystem) {
    // Each thruster's answers come in this order: type 1, direction 0, force 0, capacity 600 kN,
    // then x and y, then y to the ATA question.
    std::string script = "1\n4\n";
    const char* xy[4] = {"40\n30\n", "-40\n30\n", "-40\n-30\n", "40\n-30\n"};
    for (const char* p : xy) script += std::string("1\n0\n0\n600\n") + p + "y\n";
    // 0 leaves the thruster editor; the rest of the script drives the DP editor.
    script += "0\n";
    // DP editor: stiffness diag(100, 100, 2.8E5), damping diag(7000, 7000, 4.4E6).
    script += "1\n100\n0\n0\n0\n100\n0\n0\n0\n2.8e5\n";
    script += "2\n7000\n0\n0\n0\n7000\n0\n0\n0\n4.4e6\n";
    // Item 6 sets the control mask to 1 1 1, item 7 sets heading priority to 1, and 0 returns.
    script += "6\n1 1 1\n7\n1\n0\n";
    begin(script);
    // Flag 1 makes each new thruster ask the ATA question; the y answers raise it to 2.
    DP_FLAG() = 1;
    ata_system().ata_state = 1;
    // The mask and priority are cleared so the values that follow come only from the DP editor's
    // answers.
    thruster_arrays().control_mask.fill(0);
    thruster_arrays().heading_priority = 0;

    run_thruster_editor();
    // The expected dump leaves out the zero force, direction, third coordinate, mask and priority.
    // 600 kN is stored as 600000 N, and ithrdp 2 records the y answers.
    std::string expected = "nthrus = 4\n";
    const char* pos[4][2] = {{"40", "30"}, {"-40", "30"}, {"-40", "-30"}, {"40", "-30"}};
    for (int j = 1; j <= 4; ++j) {
        const std::string n = std::to_string(j);
        expected += "ttpx1(" + n + ") = " + pos[j - 1][0] + "\n" + "ttpx2(" + n + ") = " + pos[j - 1][1] + "\n" +
                    "ftmax(" + n + ") = 600000\n" + "ithrty(" + n + ") = 1\n" + "ithrdp(" + n + ") = 2\n";
    }
    expected += "ata_state = 1\nDP_FLAG = 2\n";
    EXPECT_EQ(thruster_dump(), expected);

    // The SYSTEM.MODIFY menu copies the flag into the ATA state.
    ata_system().ata_state = DP_FLAG();
    run_ata_editor();
    const ATA_SYSTEM& a = ata_system();
    // Each answer in kN units is stored × 1000: 100 → 1.0e5 and 2.8e5 → 2.8e8.
    EXPECT_FLOAT_EQ(a.ata_stiffness(1, 1), 1.0e5f);
    EXPECT_FLOAT_EQ(a.ata_stiffness(2, 2), 1.0e5f);
    EXPECT_FLOAT_EQ(a.ata_stiffness(3, 3), 2.8e8f);
    EXPECT_FLOAT_EQ(a.ata_damping(1, 1), 7.0e6f);
    EXPECT_FLOAT_EQ(a.ata_damping(2, 2), 7.0e6f);
    EXPECT_FLOAT_EQ(a.ata_damping(3, 3), 4.4e9f);
    // The off-diagonal answers of 0 are stored as zeros.
    EXPECT_EQ(a.ata_stiffness(2, 3), 0.0f);
    EXPECT_EQ(a.ata_damping(3, 1), 0.0f);
    EXPECT_EQ(a.ata_state, 1);
    const THRUSTER_ARRAYS& t = thruster_arrays();
    EXPECT_EQ(t.control_mask(1), 1);
    EXPECT_EQ(t.control_mask(2), 1);
    EXPECT_EQ(t.control_mask(3), 1);
    EXPECT_EQ(t.heading_priority, 1);
    EXPECT_GE(find_line(" SYSTEM.MODIFY.THRUSTER SYSTEM                        TALVEX"), 0);
    EXPECT_GE(find_line(" SYSTEM.MODIFY.DP SYSTEM                              TALVEX"), 0);
    EXPECT_GE(find_line(" I->  MODIFY THRUSTER SYSTEM"), 0);
    EXPECT_GE(find_line(" I      6 : ATA THRUSTER"), 0);
    EXPECT_GE(find_line(" I->  MODIFY ATA SYSTEM"), 0);
    EXPECT_GE(find_line(" I      7 : HEADING PRIORITY"), 0);
}

// ---- removal ----------------------------------------------------------------
TEST_F(VesselEditors, RemovingThrusterTwoOfThreeMovesThreeDown) {
    // Item 1 sets the count to 2 of 3, then names thruster 2 to remove, then returns.
    begin("1\n2\n2\n0\n");
    // Thruster j gets x 10j+1, y 10j+2, z 10j+3, force 1000j N, direction 0.1j rad, capacity 1e5·j
    // N, type j%2+1 and ithrdp 2 only when j%3 is 0.
    numbered_thrusters(3);
    run_thruster_editor();
    // Old thruster 3 (all fields worked out from numbered_thrusters) in slot 2.
    EXPECT_EQ(thruster_dump(),
              "nthrus = 2\n"
              "ttpx1(1) = 11\nttpx2(1) = 12\nttpx3(1) = 13\ntforce(1) = 1000\ntdir(1) = 0.1\n"
              "ftmax(1) = 100000\nithrty(1) = 2\nithrdp(1) = 1\n"
              "ttpx1(2) = 31\nttpx2(2) = 32\nttpx3(2) = 33\ntforce(2) = 3000\ntdir(2) = 0.3\n"
              "ftmax(2) = 300000\nithrty(2) = 2\nithrdp(2) = 2\n"
              "control_mask(1) = 1\ncontrol_mask(2) = 1\ncontrol_mask(3) = 1\nheading_priority = 1\n"
              "ata_state = -1\nDP_FLAG = -1\n");
    const auto p = prompts("Removal of thruster");
    ASSERT_EQ(p.size(), 1u);
    // The removal prompt offers 3, the highest thruster number.
    EXPECT_NE(p[0].find(int_default(3)), std::string::npos) << p[0];
}

TEST_F(VesselEditors, RemovingFourThenOneOfFiveKeepsOrder) {
    // The second removal offers 5, the highest still kept; naming 4 again
    // is asked again.
    begin("1\n3\n4\n4\n1\n0\n");
    numbered_thrusters(5);
    run_thruster_editor();
    const THRUSTER_ARRAYS& t = thruster_arrays();
    ASSERT_EQ(t.nthrus, 3);
    // Maps each new slot to the old thruster that now fills it, in the old order.
    const int old_of[3] = {2, 3, 5};
    for (int j = 1; j <= 3; ++j) {
        const int o = old_of[j - 1];
        EXPECT_EQ(t.ttpx1(j), 10.0f * o + 1) << j;
        EXPECT_EQ(t.ttpx2(j), 10.0f * o + 2) << j;
        EXPECT_EQ(t.ttpx3(j), 10.0f * o + 3) << j;
        EXPECT_EQ(t.tforce(j), 1000.0f * o) << j;
        EXPECT_EQ(t.tdir(j), 0.1f * o) << j;
        EXPECT_EQ(t.ftmax(j), 1.0e5f * o) << j;
        // For example, old thruster 5 has type 5%2+1 = 2, and since 5%3 ≠ 0 its ithrdp is 1.
        EXPECT_EQ(t.ithrty(j), o % 2 + 1) << j;
        EXPECT_EQ(t.ithrdp(j), o % 3 == 0 ? 2 : 1) << j;
    }
    const auto p = prompts("Removal of thruster");
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NE(p[0].find(int_default(5)), std::string::npos) << p[0];
    EXPECT_NE(p[1].find(int_default(5)), std::string::npos) << p[1];
    EXPECT_NE(p[2].find(int_default(5)), std::string::npos) << p[2];
}

// ---- adding -----------------------------------------------------------------
TEST_F(VesselEditors, NewThrusterDefaultsWithoutAta) {
    // Every answer takes its default; DP_FLAG -1: no ATA question.
    begin("1\n1\n\n\n\n\n\n\n0\n");
    // A zero capacity and type 2 are stored first. Taking every default still ends with 400 kN and
    // type 1.
    thruster_arrays().ftmax(1) = 0.0f;
    thruster_arrays().ithrty(1) = 2;
    run_thruster_editor();
    const THRUSTER_ARRAYS& t = thruster_arrays();
    EXPECT_EQ(t.nthrus, 1);
    EXPECT_EQ(t.ftmax(1), 4.0e5f);
    EXPECT_EQ(t.ithrty(1), 1);
    EXPECT_EQ(t.ithrdp(1), 1);
    EXPECT_EQ(DP_FLAG(), -1);
    EXPECT_GE(find_line(" Thruster  1 isAZIMUTH"), 0);
    EXPECT_GE(find_line(" ( 1 = Azimuth,   2 = Fixed )"), 0);
    const auto cap = prompts("Capacity of thruster 1 ( kN )");
    ASSERT_EQ(cap.size(), 1u);
    EXPECT_NE(cap[0].find("400.000"), std::string::npos) << cap[0];
    EXPECT_EQ(prompts("Force dir. of thruster 1 ( deg )").size(), 1u);
    EXPECT_EQ(prompts("Force of thruster 1 ( kN )").size(), 1u);
    EXPECT_EQ(prompts("X - coord. of thruster 1 ( m )").size(), 1u);
    EXPECT_EQ(prompts("Y - coord. of thruster 1 ( m )").size(), 1u);
    EXPECT_EQ(count_containing("controlled by ATA system"), 0);
}

TEST_F(VesselEditors, UnitConversionsOfThrusterAnswers) {
    // Direction 90 deg, force 12.5 kN, capacity 250 kN.
    begin("1\n1\n2\n90\n12.5\n250\n-5\n6\nn\n0\n");
    // Flag 0 still asks the ATA question, and the n answer leaves it at 0.
    DP_FLAG() = 0;
    run_thruster_editor();
    const THRUSTER_ARRAYS& t = thruster_arrays();
    // 90 deg is stored in radians (π/2), and the kN answers are stored × 1000 in N.
    EXPECT_FLOAT_EQ(t.tdir(1), 1.5707964f);
    EXPECT_FLOAT_EQ(t.tforce(1), 12500.0f);
    EXPECT_FLOAT_EQ(t.ftmax(1), 250000.0f);
    EXPECT_EQ(t.ttpx1(1), -5.0f);
    EXPECT_EQ(t.ttpx2(1), 6.0f);
    EXPECT_EQ(t.ithrty(1), 2);
    EXPECT_EQ(t.ithrdp(1), 1);
    EXPECT_EQ(DP_FLAG(), 0);
}

// ---- DP flag transitions -------------------------------------------------
TEST_F(VesselEditors, DpFlagTransitions) {
    struct Case {
        const char* what;
        const char* script;
        int flag_before, ata_before, flag_after, ata_after;
        const char* line;  // a line the run must show, or ""
    };
    const Case cases[] = {
        {"yes with flag 1 raises it", "6\n1\ny\n0\n", 1, 1, 2, 2, ""},
        {"no with flag 2 keeps it", "6\n1\nn\n0\n", 2, 2, 2, 1, ""},
        {"count 0 with flag 2 lowers it", "1\n0\n0\n", 2, 2, 1, 2, ""},
        {"item 6 without ATA", "6\n\n0\n", -1, 1, -1, 1, "     * ATA system has NOT been defined"},
    };
    for (const Case& c : cases) {
        // Blocks and file output are reset so each case starts alone.
        reset_blocks();
        fio::reset();
        begin(c.script);
        numbered_thrusters(1);
        thruster_arrays().ithrdp(1) = c.ata_before;
        DP_FLAG() = c.flag_before;
        run_thruster_editor();
        EXPECT_EQ(DP_FLAG(), c.flag_after) << c.what;
        // Case three removes every thruster, so thruster 1's ATA value is checked only while one
        // remains.
        if (thruster_arrays().nthrus > 0) {
            EXPECT_EQ(thruster_arrays().ithrdp(1), c.ata_after) << c.what;
        }
        // An empty expected line skips the listing check.
        if (*c.line) {
            EXPECT_GE(find_line(c.line), 0) << c.what << "\n"
                                            << lis();
        }
    }
}

TEST_F(VesselEditors, AtaQuestionOffersTheOppositeOfThePresentFlag) {
    // Item 6 with thruster number 0 asks about every thruster; the two blanks take each offered
    // default.
    begin("6\n0\n\n\n0\n");
    numbered_thrusters(2);
    thruster_arrays().ithrdp(1) = 1;
    thruster_arrays().ithrdp(2) = 2;
    DP_FLAG() = 1;
    run_thruster_editor();
    // Both defaults taken: thruster 1 becomes controlled, thruster 2 not.
    EXPECT_EQ(thruster_arrays().ithrdp(1), 2);
    EXPECT_EQ(thruster_arrays().ithrdp(2), 1);
    // With thruster 1 now controlled, the flag rises from 1 to 2.
    EXPECT_EQ(DP_FLAG(), 2);
    const auto p1 = prompts("Is thruster 1 controlled by ATA system ? (Y)");
    const auto p2 = prompts("Is thruster 2 controlled by ATA system ? (N)");
    EXPECT_EQ(p1.size(), 1u) << lis();
    EXPECT_EQ(p2.size(), 1u) << lis();
}

TEST_F(VesselEditors, NoThrustersMessage) {
    // Item 3 finds no thrusters; the blank answer and 0 leave the editor.
    begin("3\n\n0\n");
    run_thruster_editor();
    EXPECT_GE(find_line("     * No thrusters exists"), 0) << lis();
}

// ---- list formats ---------------------------------------------------------
TEST_F(VesselEditors, ListLinesOfItemsTwoToSix) {
    // Items 2 to 6 each list the thrusters, and the answer −1 returns from each.
    begin("2\n-1\n3\n-1\n4\n-1\n5\n-1\n6\n-1\n0\n");
    // The arguments run: slot, x, y, z, force in N, direction in rad, capacity in N, type, ATA
    // value.
    put_thruster(1, 40.0f, -30.5f, 0.0f, 12345.0f, 0.5f, 600000.0f, 7, 2);
    put_thruster(2, -1.25f, 2.0f, 0.0f, -260.0f, -0.25f, 1234.5f, 2, 1);
    // The count is set only after both slots are filled.
    thruster_arrays().nthrus = 2;
    DP_FLAG() = 1;
    run_thruster_editor();
    // Each shown after the one blank of the dialogue's text lines.
    const std::vector<std::string> golden{
        // item 2: 3X, I3, 17X, F7.1 of kN
        " Thruster             Force (kN)",
        "      1                    12.3",
        "      2                    -0.3",
        " Thruster           Capacity (kN)",
        "      1                   600.0",
        "      2                     1.2",
        // item 4: 2X, I3, 5X, type name, F13.1 of degrees; type 7 shown as 1
        " Thruster     type    Direction rel. vessel (deg.)",
        "     1     AZIMUTH          28.6",
        "     2     FIXED           -14.3",
        // item 5: 2X, I3, 9X, 2F11.2
        " Thruster            X (m)      Y (m)",
        "     1               40.00     -30.50",
        "     2               -1.25       2.00",
        // item 6
        " Thruster controlled by ATA syst.",
        "      1                 y",
        "      2                 n",
    };
    const auto v = lis_lines();
    for (const auto& g : golden) EXPECT_GE(find_line(g), 0) << "missing: [" << g << "]\n"
                                                            << lis();
    // Listing item 4 stores the unknown type 7 back as 1.
    EXPECT_EQ(thruster_arrays().ithrty(1), 1);
    EXPECT_GE(find_line(" Neg. number => RETURN"), 0);
    EXPECT_GE(find_line(" Neg. number  = > RETURN"), 0);
    EXPECT_GE(find_line("           0 => All thrust forces are modified"), 0);
    EXPECT_GE(find_line("           0 => All thrust capacities are modified"), 0);
    EXPECT_GE(find_line("           0 => New directions of all thrusters"), 0);
    EXPECT_GE(find_line("           0 => New coord. of all thrusters"), 0);
    EXPECT_GE(find_line("           0 => All thrusters are modified"), 0);
    // Items 2 to 6 each ask for a thruster number once.
    EXPECT_EQ(prompts("Thruster number").size(), 5u);
}

TEST_F(VesselEditors, CountAboveTwelveIsRefusedWithRangeCheckOff) {
    // 13 refused at the console and asked again; 16 also; 0 keeps no
    // thrusters.
    begin("@ RANGE OFF\n1\n13\n16\n0\n0\n");
    run_thruster_editor();
    EXPECT_EQ(thruster_arrays().nthrus, 0);
    EXPECT_EQ(prompts("Number of thrusters").size(), 3u) << lis();
    EXPECT_EQ(count_containing(" ** WARNING **"), 2);
    EXPECT_GE(count_containing(" Valid range of parameter  1 is ("), 2);
}

TEST_F(VesselEditors, ThrusterNumberAndTypeGuardedWithRangeCheckOff) {
    // Thruster 3 of 2 is refused; type 3 is refused; then thruster 1 gets
    // type 2 and 45 degrees.
    begin("@ RANGE OFF\n4\n3\n1\n3\n2\n45\n0\n");
    numbered_thrusters(2);
    run_thruster_editor();
    EXPECT_EQ(thruster_arrays().ithrty(1), 2);
    // The direction is stored in radians.
    EXPECT_FLOAT_EQ(thruster_arrays().tdir(1), 45.0f / DEG_PER_RAD);
    EXPECT_EQ(count_containing(" ** WARNING **"), 2) << lis();
}

// ---- end of input in batch ---------------------------------------------------
// Each scenario runs the editor in batch mode on a script that ends inside a
// question; exit 7 when the editor returned with the tables as they were.
void batch_thruster_scenario() {
    reset_blocks();
    // The dialogue is started in batch so that the end of the script ends the item, not the
    // process.
    dlgtest::start_dialogue(true);
    dlg_switches()[SW_IBATCH] = 1;
    numbered_thrusters(3);
    DP_FLAG() = 1;
    const std::string before = thruster_dump();
    run_thruster_editor();
    // Exit 7 means the dump after the run equals the dump before it; 8 means the tables changed.
    RUN_STOP(thruster_dump() == before ? 7 : 8);
}
// Registered under the name that run_child starts in a child process.
dlgtest::ScenarioRegistration batch_thr("modify_batch_thrusters",
                                        [](const std::vector<std::string>&) { batch_thruster_scenario(); });

TEST(ThrusterEditorBatch, EndOfInputEndsTheItemWithTablesUnchanged) {
    struct Case {
        const char* what;
        const char* script;
    };
    const Case cases[] = {
        {"at the count", "1\n"},
        {"at a removal", "1\n1\n3\n"},
        {"inside a new thruster", "1\n5\n1\n90\n10\n"},
        {"at the ATA question of a new thruster", "1\n4\n1\n0\n0\n600\n1\n2\n"},
        {"at item 6's question", "6\n1\n"},
        {"at the thruster number", "2\n"},
        {"count out of range", "@ RANGE OFF\n1\n13\n"},
        {"at the menu", ""},
    };
    for (const Case& c : cases) {
        e2e::ScratchDir d;
        // Each case's script is written to the input file in its own scratch directory.
        d.write("TALVEX.INP", c.script);
        const auto r = dlgtest::run_child(d, "modify_batch_thrusters", "-L", "", 10);
        EXPECT_FALSE(r.timed_out) << c.what;
        // A timeout or a code other than 7 fails the case, and the child's output is printed with
        // it.
        EXPECT_EQ(r.exit_code, 7) << c.what << "\n"
                                  << r.out << r.err;
    }
}

// ---- DP system editor -----------------------------------------------------------
TEST_F(VesselEditors, DpReturnAtOnceSwitchesTheAtaOn) {
    // Both −1 and 0 end with ata_state 1 after an immediate return.
    for (int state : {-1, 0}) {
        reset_blocks();
        fio::reset();
        begin("0\n");
        ata_system().ata_state = state;
        run_ata_editor();
        EXPECT_EQ(thruster_dump(),
                  "control_mask(1) = 1\ncontrol_mask(2) = 1\ncontrol_mask(3) = 1\nheading_priority = 1\n"
                  "ata_state = 1\nDP_FLAG = -1\n")
            << state;
    }
}

TEST_F(VesselEditors, DpQuestionsAndUnits) {
    // Stiffness row by row (element (2,3) is the sixth answer), 90 deg
    // heading, 1500 kN surge force, mask 1 1 0.
    begin("1\n1\n2\n3\n4\n5\n6\n7\n8\n9\n3\n100\n-200\n90\n4\n12\n-3\n5\n1500\n-20\n3000\n6\n1 1 0\n7\n0\n0\n");
    run_ata_editor();
    const ATA_SYSTEM& a = ata_system();
    // Element (1,2) is the second answer: 2 kN/m stored as 2000.
    EXPECT_EQ(a.ata_stiffness(1, 2), 2000.0f);
    EXPECT_EQ(a.ata_stiffness(2, 3), 6000.0f);
    EXPECT_EQ(a.ata_stiffness(3, 1), 7000.0f);
    EXPECT_EQ(a.ata_global_ref(1), 100.0f);
    EXPECT_EQ(a.ata_global_ref(2), -200.0f);
    EXPECT_NEAR(a.ata_global_ref(3), 1.570796f, 1e-6f);
    EXPECT_EQ(a.ata_vessel_ref(1), 12.0f);
    EXPECT_EQ(a.ata_vessel_ref(2), -3.0f);
    // 1500 kN → 1.5e6 N and 3000 kNm → 3.0e6.
    EXPECT_EQ(a.ata_static_force(1), 1.5e6f);
    EXPECT_EQ(a.ata_static_force(2), -2.0e4f);
    EXPECT_EQ(a.ata_static_force(3), 3.0e6f);
    const THRUSTER_ARRAYS& t = thruster_arrays();
    EXPECT_EQ(t.control_mask(1), 1);
    EXPECT_EQ(t.control_mask(2), 1);
    EXPECT_EQ(t.control_mask(3), 0);
    EXPECT_EQ(t.heading_priority, 0);
    EXPECT_EQ(a.ata_state, 1);
    EXPECT_EQ(prompts("Stiffness element 2 3").size(), 1u) << lis();
    EXPECT_GE(find_line(" Elment (3,1) mult. with diff. in Surge position gives Yaw moment"), 0);
    EXPECT_GE(find_line(" Units for stiffness matrix (kN/m) (kN/rad) (kNm/rad)"), 0);
    // List-directed: the text, then each integer in 12 positions.
    EXPECT_GE(find_line("  Present control mask:            1           1           1"), 0);
    EXPECT_GE(find_line("  New control mask:                1           1           0"), 0);
    EXPECT_EQ(prompts("Surge force (kN)").size(), 1u);
    EXPECT_EQ(prompts("Yaw moment (kNm)").size(), 1u);
    EXPECT_EQ(prompts("Heading priority ? (0=no, 1=yes)").size(), 1u);
}

TEST_F(VesselEditors, DpDampingPromptsAndDefaults) {
    // The default shown is the stored value / 1000.
    begin("2\n\n\n\n\n\n\n\n\n\n0\n");
    ata_system().ata_damping(3, 2) = 4.5e6f;
    run_ata_editor();
    EXPECT_EQ(ata_system().ata_damping(3, 2), 4.5e6f);
    const auto p = prompts("Damping element 3 2");
    ASSERT_EQ(p.size(), 1u) << lis();
    // The stored 4.5e6 is offered as 4500.00.
    EXPECT_NE(p[0].find("4500.00"), std::string::npos) << p[0];
    EXPECT_GE(find_line(" Elment (3,1) mult. with Surge velocity gives Yaw moment"), 0);
}

}  // namespace

}  // namespace modify_thrusters_tests
