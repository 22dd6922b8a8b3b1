// ctest-labels: app
// The top-level menus with recording and failing doubles in place of the
// commands: which command runs with which position vector, the status
// checks in interactive and batch mode, and the preconditions.
#include "app_run_fixture.hpp"

namespace top_menus_doubles_tests {

using namespace talvex;
using app_test::AppRun;
using app_test::kMooringHeading;
using app_test::kResponseHeading;
using app_test::kSingleLineHeading;
using app_test::kStart;
using app_test::kSystemHeading;

namespace {

using Headings = std::vector<std::string>;
using Position = std::array<float, 6>;

// A READ SYSTEM double that places the vessel and optionally defines lines.
void read_system_sets(Position pos, int lines = 0, int thrusters = 0) {
    system_menu_commands().REASYS = [=](std::span<int, UNIT_VECTOR_LENGTH>, std::span<float> p, int& status) {
        ASSERT_EQ(p.size(), 6u);
        std::copy(pos.begin(), pos.end(), p.begin());
        mooring_sizes()(MS_NLIN) = lines;
        for (int l = 1; l <= lines; ++l) {
            mooring_system().line_list(l) = l;
            mooring_system().intact(l) = 1;
        }
        thruster_arrays().nthrus = thrusters;
        status = 0;
    };
}

// Copies the span into a zero-filled array, so a three-component vector from MOVE compares as {1,
// 2, 3, 0, 0, 0}.
Position to6(std::span<const float> p) {
    Position a{};
    std::copy(p.begin(), p.end(), a.begin());
    return a;
}

// With no lines defined, SINGLE LINE still runs the precalculation with single-line flag 1 at
// depth 1000. It then shows the notice, pauses and returns to the system menu without computing
// mooring forces.
TEST_F(AppRun, SingleLineWithoutLinesPausesAndShowsTheSystemMenuAgain) {
    std::vector<int> precal_flags;
    motions_commands().PRECAL = [&](float depth, std::span<float> p, int single_line, int& status) {
        EXPECT_EQ(depth, 1000.0f);
        EXPECT_EQ(p.size(), 6u);
        precal_flags.push_back(single_line);
        status = 0;
    };
    int fmmoor_calls = 0;
    loads_commands().FMMOOR = [&](std::span<float>, std::span<float>, int& status) {
        ++fmmoor_calls;
        status = 0;
    };
    // Here 6 picks SINGLE LINE, the empty line answers the pause and 99 terminates.
    EXPECT_EQ(run(kStart + "6\n\n99\n"), 0);
    EXPECT_EQ(precal_flags, (std::vector<int>{1}));  // and none for "Terminate"
    EXPECT_EQ(fmmoor_calls, 0);
    EXPECT_EQ(headings(), (Headings{kSystemHeading, kSystemHeading}));
    // In the transcript the pause prompt sits two lines below the notice.
    const auto after = lines_after(" ** NO MOORING SYSTEM EXISTS **");
    ASSERT_GE(after.size(), 3u);
    EXPECT_EQ(after[2], " Press <return> to continue :");  // the blank answer line consumed
    EXPECT_EQ(count(app_test::kBox), 1);
}

// Every move from the system menu to another menu runs the precalculation. RESPONSE and MOORING
// give flag 0, SINGLE LINE gives 1, and the later MOORING entry gives 0 again, so the single-line
// flag does not stick. The two returns to the system menu add no call, which gives four flags for
// four departures.
TEST_F(AppRun, MenuChangesRunThePrecalculationWithTheSingleLineFlagReset) {
    std::vector<int> precal_flags;
    motions_commands().PRECAL = [&](float, std::span<float>, int single_line, int& status) {
        precal_flags.push_back(single_line);
        status = 0;
    };
    // SYSTEM -> RESPONSE -> SYSTEM -> MOORING -> SYSTEM -> SINGLE LINE
    // (no lines: SYSTEM again) -> MOORING -> Terminate.
    EXPECT_EQ(run(kStart + "5\n5\n7\n11\n6\n\n7\n99\n"), 0);
    EXPECT_EQ(precal_flags, (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(headings(), (Headings{kSystemHeading, kResponseHeading, kSystemHeading, kMooringHeading,
                                    kSystemHeading, kSystemHeading, kMooringHeading}));
}

// In this mode the commands get a three-component vector that carries position components 1, 2 and
// 6. Components 3 to 5 keep the values REASYS put there.
TEST_F(AppRun, ThreeDegreesOfFreedomHandTheThreeVectorAndKeepTheRest) {
    // There is one thruster and no lines, so the MOORING menu does not refuse its commands for
    // want of a system.
    read_system_sets({0.0f, 0.0f, 7.0f, 0.1f, 0.2f, 0.0f}, 0, 1);
    std::vector<std::size_t> vms_sizes, extfor_sizes;
    motions_commands().VESSEL_MOTION_STATS = [&](std::span<int, UNIT_VECTOR_LENGTH>, std::span<float> p, float& t,
                                                 int& status) {
        // 10800 is the short-term duration the motion statistics receive when nothing has changed
        // it.
        EXPECT_EQ(t, 10800.0f);
        vms_sizes.push_back(p.size());
        // Only a three-component call writes, so a six-component call would leave the position
        // unchanged and fail the checks below.
        if (p.size() == 3) std::copy_n(std::array<float, 3>{1, 2, 3}.begin(), 3, p.begin());
        status = 0;
    };
    loads_commands().EXTFOR = [&](std::span<float> p, std::span<float, 3>, std::span<float> f,
                                  std::span<int, UNIT_VECTOR_LENGTH>) {
        extfor_sizes.push_back(p.size());
        EXPECT_EQ(f.size(), p.size());
    };
    Position move_got{};
    loads_commands().MOVE = [&](std::span<float> p, std::span<float, 3>, std::span<int, UNIT_VECTOR_LENGTH>,
                                int& status) {
        // The vector is recorded before the double overwrites it. It holds {1, 2, 3}, written by
        // the motion statistics and carried by the menu into the position.
        move_got = to6(p);
        ASSERT_EQ(p.size(), 3u);
        p[0] = 4;
        p[1] = 5;
        p[2] = 6;
        status = 0;
    };
    std::vector<Position> pdres_got;
    std::vector<int> pdres_flag;
    // PDRES always gets the full six-component position, with mode flag 0 here.
    loads_commands().PDRES = [&](int six_dof, std::span<float> p) {
        EXPECT_EQ(p.size(), 6u);
        pdres_flag.push_back(six_dof);
        pdres_got.push_back(to6(p));
    };
    // READ SYSTEM; RESPONSE: VESSEL MOTION, EXTERNAL FORCES; MOORING:
    // RESTORING FORCE, MOVE VESSEL, RESTORING FORCE; Terminate.
    EXPECT_EQ(run(kStart + "1\n5\n1\n3\n7\n1\n4\n1\n99\n"), 0);
    EXPECT_EQ(vms_sizes, (std::vector<std::size_t>{3}));
    EXPECT_EQ(extfor_sizes, (std::vector<std::size_t>{3, 3}));  // RESPONSE item 3, MOORING entry
    EXPECT_EQ(move_got, (Position{1, 2, 3, 0, 0, 0}));
    ASSERT_EQ(pdres_got.size(), 2u);
    // In the first call the statistics' {1, 2, 3} sit in components 1, 2 and 6, giving {1, 2, 7,
    // 0.1, 0.2, 3}. In the second call MOVE's {4, 5, 6} sit there instead, giving {4, 5, 7, 0.1,
    // 0.2, 6}.
    EXPECT_EQ(pdres_got[0], (Position{1, 2, 7, 0.1f, 0.2f, 3}));
    EXPECT_EQ(pdres_got[1], (Position{4, 5, 7, 0.1f, 0.2f, 6}));
    EXPECT_EQ(pdres_flag, (std::vector<int>{0, 0}));
    EXPECT_EQ(state().VESSEL_POSITION, (Position{4, 5, 7, 0.1f, 0.2f, 6}));
    // The kept copy holds only components 1, 2, 3 and 6 of the final position.
    EXPECT_EQ(mooring_menu_kept().position_copy, (std::array<float, 4>{4, 5, 7, 6}));
}

// These start answers differ from kStart. With them both commands receive all six components and
// write straight into them: the statistics set component 3 to 9, and MOVE sets component 4 to 0.5.
TEST_F(AppRun, SixDegreesOfFreedomHandAllComponents) {
    std::vector<std::size_t> sizes;
    motions_commands().VESSEL_MOTION_STATS = [&](std::span<int, UNIT_VECTOR_LENGTH>, std::span<float> p, float&,
                                                 int& status) {
        sizes.push_back(p.size());
        p[2] = 9;
        status = 0;
    };
    loads_commands().MOVE = [&](std::span<float> p, std::span<float, 3>, std::span<int, UNIT_VECTOR_LENGTH>,
                                int& status) {
        sizes.push_back(p.size());
        p[3] = 0.5f;
        status = 0;
    };
    EXPECT_EQ(run("N\n6\n\nN\nRun one\nSecond line\n5\n1\n7\n7\n0\n4\n99\n"), 0);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{6, 6}));
    EXPECT_EQ(state().VESSEL_POSITION, (Position{0, 0, 9, 0.5f, 0, 0}));
}

// Interactively a failing equilibrium only shows the MOORING menu again, with no fatal message,
// and a later choice may succeed.
TEST_F(AppRun, FailingEquilibriumShowsTheMenuAgainInteractively) {
    int eqpos_calls = 0, extfor_calls = 0;
    loads_commands().EQPOS = [&](std::span<float>, std::span<float, 3>, std::span<int, UNIT_VECTOR_LENGTH>,
                                 int& status) {
        ++eqpos_calls;
        status = eqpos_calls == 1 ? -1 : 0;  // fails once, then succeeds
    };
    loads_commands().EXTFOR = [&](std::span<float>, std::span<float, 3>, std::span<float>,
                                  std::span<int, UNIT_VECTOR_LENGTH>) {
        ++extfor_calls;
        // Marking the forces valid keeps the menu from computing them again until something clears
        // the flag.
        ENV_FORCES_VALID() = 1;
    };
    // The successful equilibrium leaves the external forces stale: they are
    // computed again at once.
    loads_commands().EQPOS = [&, inner = loads_commands().EQPOS](std::span<float> p, std::span<float, 3> r,
                                                                 std::span<int, UNIT_VECTOR_LENGTH> u, int& status) {
        inner(p, r, u, status);
        if (status == 0) ENV_FORCES_VALID() = 0;
    };
    // Here 7 enters MOORING and computes the forces. The first 5 fails; the second 5 succeeds and
    // clears the flag, which makes the menu call EXTFOR again.
    EXPECT_EQ(run(kStart + "7\n5\n5\n99\n"), 0);
    EXPECT_EQ(eqpos_calls, 2);
    EXPECT_EQ(extfor_calls, 2);  // on entry and after the successful equilibrium
    EXPECT_EQ(headings(), (Headings{kSystemHeading, kMooringHeading, kMooringHeading, kMooringHeading}));
    EXPECT_EQ(count(app_test::kFatal), 0);
}

// In batch mode each failing command ends the run at once with exit code 1, one fatal message and
// RUN_STATUS -1, and no heading follows the menu where it failed.
TEST_F(AppRun, FailingCommandsEndTheRunInBatchMode) {
    struct Case {
        const char* name;
        const char* answers;
        Headings shown;
    };
    const Case cases[] = {
        {"EQPOS", "@ BATCH ON\n7\n5\n", {kSystemHeading, kMooringHeading}},
        {"MAXTEN", "@ BATCH ON\n7\n7\n", {kSystemHeading, kMooringHeading}},
        {"PRECAL", "@ BATCH ON\n5\n", {kSystemHeading}},
        {"REASYS", "@ BATCH ON\n1\n", {kSystemHeading}},
        {"VESSEL_MOTION_STATS", "@ BATCH ON\n5\n1\n", {kSystemHeading, kResponseHeading}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const std::string name = c.name;
        int failing_calls = 0;
        auto fail = [&](int& status) {
            ++failing_calls;
            status = name == "VESSEL_MOTION_STATS" ? 1 : -1;  // any non-zero status fails there
        };
        if (name == "EQPOS")
            loads_commands().EQPOS = [&](std::span<float>, std::span<float, 3>, std::span<int, UNIT_VECTOR_LENGTH>,
                                         int& s) { fail(s); };
        if (name == "MAXTEN")
            tension_commands().MAXTEN = [&](std::span<int, UNIT_VECTOR_LENGTH>, std::string_view which,
                                            std::span<float>, int, float, int& s) {
                EXPECT_EQ(which, "MIN");
                fail(s);
            };
        if (name == "PRECAL") motions_commands().PRECAL = [&](float, std::span<float>, int, int& s) { fail(s); };
        if (name == "REASYS")
            system_menu_commands().REASYS = [&](std::span<int, UNIT_VECTOR_LENGTH>, std::span<float>, int& s) {
                fail(s);
            };
        if (name == "VESSEL_MOTION_STATS")
            motions_commands().VESSEL_MOTION_STATS = [&](std::span<int, UNIT_VECTOR_LENGTH>, std::span<float>,
                                                         float&, int& s) { fail(s); };
        EXPECT_EQ(run(kStart + c.answers), 1);
        EXPECT_EQ(failing_calls, 1);
        EXPECT_EQ(headings(), c.shown);
        EXPECT_EQ(count(app_test::kFatal), 1);
        EXPECT_EQ(count(app_test::kBox), 0);
        EXPECT_EQ(state().RUN_STATUS, -1);
    }
}

// An interactive precalculation failure keeps the run in the system menu instead of entering
// RESPONSE, and 99 still ends it with code 0.
TEST_F(AppRun, FailingPrecalculationKeepsTheSystemMenuInteractively) {
    int calls = 0;
    motions_commands().PRECAL = [&](float, std::span<float>, int, int& status) {
        ++calls;
        status = -1;
    };
    EXPECT_EQ(run(kStart + "5\n99\n"), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(headings(), (Headings{kSystemHeading, kSystemHeading}));
}

// With one line defined, SINGLE LINE computes the mooring force exactly once, and on failure the
// single-line menu is never shown. Interactively the system menu comes back, giving three
// headings: start-up, READ and the failure. In batch mode the run ends with code 1 after two.
TEST_F(AppRun, SingleLineMenuNeverLoopsOnAFailingMooringForce) {
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "interactive");
        fresh();
        // The position is all zeros, with one intact line numbered 1.
        read_system_sets({}, 1);
        int calls = 0;
        loads_commands().FMMOOR = [&](std::span<float> p, std::span<float> f, int& status) {
            EXPECT_EQ(p.size(), 6u);
            EXPECT_EQ(f.size(), 6u);
            ++calls;
            status = -1;
        };
        const int code = run(kStart + (batch ? "@ BATCH ON\n1\n6\n" : "1\n6\n99\n"));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(count(kSingleLineHeading), 0);
        if (batch) {
            EXPECT_EQ(code, 1);
            EXPECT_EQ(count(app_test::kFatal), 1);
            EXPECT_EQ(headings(), (Headings{kSystemHeading, kSystemHeading}));
        } else {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(headings(), (Headings{kSystemHeading, kSystemHeading, kSystemHeading}));
        }
    }
}

// With no lines and no thrusters, MOORING items 1 and 9 show the no-system notice and pause, while
// item 2 still runs the static force. Item 10 refuses for want of vessel mass and current drag
// data, and PDRES, OPTADM and TRAADM never run.
TEST_F(AppRun, MooringMenuWithoutLinesOrThrusters) {
    int pdres = 0, static_force = 0, optadm = 0, traadm = 0;
    loads_commands().PDRES = [&](int, std::span<float>) { ++pdres; };
    loads_commands().OPTADM_WRAP = [&](std::span<float>, std::array<int, 3>&, std::span<int, UNIT_VECTOR_LENGTH>,
                                       std::vector<float>&, std::string&, int) { ++optadm; };
    loads_commands().MOORING_STATIC_FORCE = [&](std::span<float> p, int& status) {
        EXPECT_EQ(p.size(), 6u);
        ++static_force;
        status = 0;
    };
    motions_commands().TRAADM = [&](std::span<int, UNIT_VECTOR_LENGTH>, std::span<float>) { ++traadm; };
    EXPECT_EQ(run(kStart + "7\n1\n\n2\n9\n\n10\n\n99\n"), 0);
    EXPECT_EQ(pdres, 0);
    EXPECT_EQ(optadm, 0);
    EXPECT_EQ(traadm, 0);
    EXPECT_EQ(static_force, 1);
    EXPECT_EQ(count("     No Mooring or Thruster System exists !"), 2);
    EXPECT_EQ(count("     VESSEL MASS and/or CURRENT DRAG COEFFICIENTS do not exist"), 1);

    // With the vessel data present the transient menu runs.
    fresh();
    // Both status flags at 1 let item 10 reach TRAADM with the six-component position, though
    // there are still no lines or thrusters.
    vessel_hydro_data().mass_status = 1;
    vessel_hydro_data().ccur_status = 1;
    motions_commands().TRAADM = [&](std::span<int, UNIT_VECTOR_LENGTH>, std::span<float> p) {
        EXPECT_EQ(p.size(), 6u);
        ++traadm;
    };
    EXPECT_EQ(run(kStart + "7\n10\n99\n"), 0);
    EXPECT_EQ(traadm, 1);
}

// When a batch run runs out of answers at a menu, the run ends with code 1 and the menu does not
// fall back to its first item. This holds both at the system menu and inside RESPONSE.
TEST_F(AppRun, AbortedMenuNeverRunsItsFirstItem) {
    int reasys = 0, vms = 0;
    system_menu_commands().REASYS = [&](std::span<int, UNIT_VECTOR_LENGTH>, std::span<float>, int& s) {
        ++reasys;
        s = 0;
    };
    motions_commands().VESSEL_MOTION_STATS = [&](std::span<int, UNIT_VECTOR_LENGTH>, std::span<float>, float&,
                                                 int& s) {
        ++vms;
        s = 0;
    };
    EXPECT_EQ(run(kStart + "@ BATCH ON\n"), 1);
    // There is no fresh() between the two runs, so the calls of both would add up in the same
    // counters.
    EXPECT_EQ(run(kStart + "5\n@ BATCH ON\n"), 1);
    EXPECT_EQ(reasys, 0);
    EXPECT_EQ(vms, 0);
}

TEST_F(AppRun, SystemMenuCommandsAndTheCurrentLevels) {
    // The menu copies the reported 4 levels into MS_NCURLEV and calls set_current_profile_levels
    // once with 4.
    system_menu_commands().current_profile = [] {
        CurrentProfileLevels c;
        c.n = 4;
        return c;
    };
    std::vector<int> levels_set;
    system_menu_commands().set_current_profile_levels = [&](int n) { levels_set.push_back(n); };
    int reasys = 0, modsys = 0, print_menu = 0;
    std::vector<int> printed_on;
    system_menu_commands().REASYS = [&](std::span<int, UNIT_VECTOR_LENGTH> u, std::span<float>, int& s) {
        EXPECT_EQ(u[0], 5);
        ++reasys;
        s = 0;
    };
    system_menu_commands().ENVIRO = [&](int& valid, const std::array<int, 4>& caller, int& s) {
        EXPECT_EQ(caller, (std::array<int, 4>{}));
        valid = 0;
        s = 0;
    };
    // The environment is printed on unit 20 without a pause, and only after the Y answer.
    system_menu_commands().PRINT_ENVIRONMENT = [&](int unit, int pause) {
        EXPECT_EQ(pause, 0);
        printed_on.push_back(unit);
    };
    // MODSYS gets work arrays of 25000 reals and 1000 integers, and the duration it writes back
    // becomes SHORT_TERM_DURATION.
    system_menu_commands().MODSYS = [&](std::span<int, UNIT_VECTOR_LENGTH>, std::span<float> wr, std::span<int> wi,
                                        int six_dof, std::span<float> p, std::span<float, 3>, float& t) {
        EXPECT_EQ(wr.size(), 25000u);
        EXPECT_EQ(wi.size(), 1000u);
        EXPECT_EQ(six_dof, 0);
        EXPECT_EQ(p.size(), 6u);
        t = 3600.0f;  // the statistics settings may change the duration
        ++modsys;
    };
    system_menu_commands().PRINT_SYSTEM_MENU = [&](std::span<float> w, std::span<float> p, float& depth) {
        EXPECT_EQ(w.size(), 25000u);
        EXPECT_EQ(p.size(), 6u);
        EXPECT_EQ(depth, 1000.0f);
        ++print_menu;
    };
    // READ; ENVIRONMENT printed; ENVIRONMENT not printed; MODIFY; PRINT; Terminate.
    EXPECT_EQ(run(kStart + "1\n2\nY\n2\nN\n3\n4\n99\n"), 0);
    EXPECT_EQ(reasys, 1);
    EXPECT_EQ(printed_on, (std::vector<int>{20}));
    EXPECT_EQ(modsys, 1);
    EXPECT_EQ(print_menu, 1);
    EXPECT_EQ(mooring_sizes()(MS_NCURLEV), 4);
    EXPECT_EQ(levels_set, (std::vector<int>{4}));  // before PRINT/DRAW/STORE
    EXPECT_EQ(state().SHORT_TERM_DURATION, 3600.0f);
    EXPECT_EQ(count(app_test::kBox), 1);

    // A failing environment dialogue ends the run.
    fresh();
    // A failing environment dialogue ends even an interactive run with code 1 and a fatal message,
    // unlike a failing precalculation or equilibrium.
    system_menu_commands().ENVIRO = [](int&, const std::array<int, 4>&, int& s) { s = -1; };
    EXPECT_EQ(run(kStart + "2\n"), 1);
    EXPECT_EQ(count(app_test::kFatal), 1);
}

TEST_F(AppRun, SingleLineSelectionWarningsAndBrokenLine) {
    // Lines 1 and 3 on a direct-input characteristic; line 3 broken.
    system_menu_commands().REASYS = [](std::span<int, UNIT_VECTOR_LENGTH>, std::span<float>, int& s) {
        MOORING_SYSTEM& ms = mooring_system();
        mooring_sizes()(MS_NLIN) = 2;
        ms.line_list(1) = 1;
        ms.line_list(2) = 3;
        for (int l : {1, 3}) ms.lichar(l) = 1;
        ms.intact(1) = 1;
        ms.intact(3) = 0;
        ms.linpty(1) = 1;
        ms.npocha(1) = 5;
        ms.nvl(1) = 2;
        s = 0;
    };
    std::vector<std::array<int, 3>> fetched;
    statics_commands().get_characteristic = [&](int line, CharacteristicArrays& a) {
        fetched.push_back({line, a.points, a.levels});
        EXPECT_EQ(a.distance.size(), 10u);
        EXPECT_EQ(a.anchor_tension.size(), 10u);
    };
    int printed = 0, colida = 0;
    std::vector<int> plots;
    statics_commands().PRINT_CHARACTERISTIC = [&](int, const CharacteristicArrays&) { ++printed; };
    statics_commands().PLOT_CHARACTERISTIC = [&](int, const CharacteristicArrays&, int to_file) {
        plots.push_back(to_file);
    };
    statics_commands().COLIDA = [&](int, int, std::span<const float>, std::span<const float>,
                                    std::span<const float>, float, int& s) {
        ++colida;
        s = 0;
    };
    // READ; SINGLE LINE: CHARACTERISTICS of line 2 (not defined), then line 3
    // (broken: notice and pause), print and plot to file; LINE DATA (direct
    // input: warning and pause); SYSTEM; Terminate.
    EXPECT_EQ(run(kStart + "1\n6\n1\n2\n3\n\nY\nN\nY\n2\n\n3\n99\n"), 0);
    EXPECT_EQ(fetched, (std::vector<std::array<int, 3>>{{3, 5, 2}}));
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(plots, (std::vector<int>{1}));
    // LINE DATA refuses a direct-input characteristic, so COLIDA never runs.
    EXPECT_EQ(colida, 0);
    const auto asked = lines_after(" Line number                          (                1 ) : 2");
    ASSERT_GE(asked.size(), 4u);
    // Two lines below the answer 2 comes the notice that the line does not exist.
    EXPECT_EQ(asked[2], "     * Line  2 does not exist");
    EXPECT_NE(std::find(asked.begin(), asked.end(), " Line number                          (                1 ) : 3"),
              asked.end());  // asked again
    const auto broken = lines_after("     Line  3 is broken");
    ASSERT_GE(broken.size(), 3u);
    EXPECT_EQ(broken[2], " Press <return> to continue     :");
    const auto direct = lines_after("       The line chatacteristics table is given as direct input");
    ASSERT_GE(direct.size(), 2u);
    EXPECT_EQ(direct[0], "       Not possible to compute line data");
    EXPECT_EQ(direct[1], " Press <return> to continue     :");
    // The headings come at start-up, after READ, on entering SINGLE LINE, after each of its two
    // commands, and for the system menu again after item 3.
    EXPECT_EQ(headings(), (Headings{kSystemHeading, kSystemHeading, kSingleLineHeading, kSingleLineHeading,
                                    kSingleLineHeading, kSystemHeading}));
}

}  // namespace

}  // namespace top_menus_doubles_tests
