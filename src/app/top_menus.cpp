/*
 * Runs the four top menus of the program: system, vessel response, single line and mooring system.
 * Each menu loops showing its items through MENU, which adds Terminate as 99. It dispatches the
 * chosen item to a routine table reached through an accessor: system_menu_commands,
 * motions_commands, loads_commands, statics_commands or tension_commands. A menu returns after
 * setting top_menu_state to the next menu or to STATE_END. A failed command ends the run in batch
 * mode and shows the menu again interactively. The mooring menu's external force, position copy
 * and work arrays live in one function-local static block. That block lasts for the whole run and
 * is cleared by reset_mooring_menu_kept.
 */
#include "app/top_menus.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <string_view>

#include "app/app_main.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "model/vessel_hydro_data.hpp"
#include "numerics/kinematics.hpp"
#include "model/line_geometry.hpp"
#include "menus/loads_commands.hpp"
#include "model/mooring_system.hpp"
#include "menus/system_menu_commands.hpp"
#include "model/thruster_system.hpp"
#include "menus/motions_commands.hpp"
#include "services/stats_settings.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "menus/statics_commands.hpp"
#include "menus/tension_commands.hpp"

namespace talvex {
namespace {

// The unit numbers are looked up on every call, so a change in io_units is seen by the next line
// written.
int output_unit() { return io_units().unit(UV_OUTPUT); }
int input_unit() { return io_units().unit(UV_INPUT); }

void say(std::string_view line) { fio::write_line(output_unit(), line); }
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Two empty lines and the heading, then the menu with "Terminate" (99) and
// no default.  Returns the chosen item, or 0 when the menu was aborted
// (status negative).
int show_menu(std::string_view heading, std::string_view title, const std::vector<std::string>& items,
              int& status) {
    const std::vector<std::string> head{std::string(heading)};
    PRINT_TEXT_BLOCK(2, 0, 1, head);
    int ifile = 0, iresu = 0;
    ResultUnits ru{0, 0};
    int choice = -1;
    status = 0;
    MENU(ifile, iresu, ru, title, static_cast<int>(items.size()), items, MENU_WITH_TERMINATE, choice, status);
    // A 0 matches no case in the callers' switches, although each caller tests status before
    // switching.
    return status < 0 ? 0 : choice;
}

// After a failed command: in batch mode the run must end (RUN_STATUS -1,
// true: leave the menu); interactively the status is reset and the menu
// shown again (false).
bool batch_ends_menu(int& status, int& run_status) {
    // A nonzero SW_IBATCH switch means batch mode.
    if (DLG_GET_SWITCH(SW_IBATCH) != 0) {
        run_status = -1;
        return true;
    }
    status = 0;
    return false;
}

void grtc() { GRTC(input_unit(), output_unit(), 1); }

// Runs f with the position the way the command takes it: all six
// components, or with 3 degrees of freedom the 3-vector X1, X2, yaw, whose
// values are copied back afterwards.
template <class F>
void with_position(std::span<float, 6> position, int six_dof, F&& f) {
    // With six degrees of freedom the position is passed straight through, with no copy.
    if (six_dof != 0) {
        f(std::span<float>(position));
        return;
    }
    // Indexes 0, 1 and 5 are X1, X2 and yaw. For example, {1,2,0,0,0,0.3} is passed as {1,2,0.3};
    // components 2 to 4 are never touched.
    std::array<float, 3> p3{position[0], position[1], position[5]};
    f(std::span<float>(p3));
    position[0] = p3[0];
    position[1] = p3[1];
    position[5] = p3[2];
}

int current_levels() { return system_menu_commands().current_profile().n; }

// ------------------------------------------------------------------ SYSTEM --

constexpr std::string_view kSystemHeading = "SYSTEM                                               TALVEX";

const std::vector<std::string>& system_items() {
    static const std::vector<std::string> items{"READ SYSTEM",
                                                "DEFINE ENVIRONMENT",
                                                "MODIFY SYSTEM",
                                                "PRINT/DRAW/STORE SYSTEM",
                                                "  VESSEL RESPONSE COMPUTATION",
                                                "  SINGLE LINE COMPUTATION",
                                                "  MOORING SYSTEM COMPUTATION"};
    return items;
}

// The precalculation that every item but READ SYSTEM and Terminate runs
// first, after the dialogue switches are refreshed.
void precal(std::span<float, 6> position, int single_line, int& status) {
    int iwait, idisp, ifile, iresu, ibatch, level, macro_in, macro_out, con_in, con_out;
    ResultUnits ru{0, 0};
    DLG_GET_SWITCHES(iwait, idisp, ifile, iresu, ru, ibatch, level, macro_in, macro_out, con_in, con_out);
    // PRECAL's status is passed back, and the caller decides whether the chosen item may run.
    motions_commands().PRECAL(TRANSFER_FUNCTION_DEPTH(), std::span<float>(position), single_line, status);
}

}  // namespace

MooringMenuKept& mooring_menu_kept() {
    // Created on first use and kept for the whole run, so the mooring menu finds its force and
    // work arrays from the previous visit.
    static MooringMenuKept kept;
    return kept;
}

// In place: the work vector keeps its storage, so a reset costs no
// allocation, only the stores of the values back to zero.
void reset_mooring_menu_kept() {
    MooringMenuKept& k = mooring_menu_kept();
    k.external_force = {};
    k.position_copy = {};
    k.work.assign(MOORING_WORK_REALS, 0.0f);
    k.optadm_words = {};
    k.optadm_work.clear();
}

void SYSTM(UnitVector units, std::span<float, 6> position, float& short_term_duration,
           std::span<float, 3> reference_point, int& top_menu_state, int& run_status) {
    std::vector<float> work_real;
    std::vector<int> work_int;
    try {
        // The work arrays live only for this call of SYSTM and are handed to MODSYS and
        // PRINT_SYSTEM_MENU.
        work_real.assign(SYSTM_WORK_REALS, 0.0f);
        work_int.assign(SYSTM_WORK_WORDS, 0);
    } catch (const std::bad_alloc&) {
        // An allocation failure ends the run, whatever the batch switch says.
        TVQERR("SYSTM", 1, {"ALLOCATE error, STAT=" + fio::edit_I(1, 5), " "}, SEVERITY_ERROR, output_unit());
        run_status = -1;
        return;
    }
    SystemMenuCommands& cmd = system_menu_commands();
    // Read once on entry, so a READ SYSTEM inside this call that changes the vessel data does not
    // change what MODSYS receives until SYSTM is entered again.
    const int six_dof = vessel_hydro_data().DOF6;

    for (;;) {
        // Cleared on every pass, so only item 6 passes a single-line flag of 1 to the
        // precalculation.
        int single_line = 0;
        int status = 0;
        const int choice = show_menu(kSystemHeading, "SYSTEM", system_items(), status);
        if (status < 0) {
            if (batch_ends_menu(status, run_status)) return;
            continue;
        }
        switch (choice) {
            case 1:
                cmd.REASYS(units, std::span<float>(position), status);
                // The current profile's level count is copied into the mooring sizes even when
                // REASYS failed.
                mooring_sizes()(MS_NCURLEV) = current_levels();
                if (status < 0 && batch_ends_menu(status, run_status)) return;
                break;
            case 2: {
                precal(position, single_line, status);
                if (status < 0) {
                    if (batch_ends_menu(status, run_status)) return;
                    break;
                }
                const std::array<int, 4> caller_state{0, 0, 0, 0};
                // A negative run status from ENVIRO leaves SYSTM at once, in batch and interactive
                // mode alike.
                cmd.ENVIRO(ENV_FORCES_VALID(), caller_state, run_status);
                if (run_status < 0) return;
                mooring_sizes()(MS_NCURLEV) = current_levels();
                int ifile = 0, iresu = 0, answer = 0;
                ResultUnits ru{0, 0};
                YESNO(ifile, iresu, ru, "Print environment data to file ?", 0, answer, status);
                if (status < 0) break;
                // The print needs both a yes answer and file output switched on (SW_IFILE > 0).
                // UnitVector is indexed from 0, so the 1-based UV_REPORT is lowered by one.
                if (answer == 1 && DLG_GET_SWITCH(SW_IFILE) > 0) cmd.PRINT_ENVIRONMENT(units[UV_REPORT - 1], 0);
                break;
            }
            case 3:
                precal(position, single_line, status);
                if (status < 0) {
                    if (batch_ends_menu(status, run_status)) return;
                    break;
                }
                // MODSYS reports no status, so the menu is shown again whatever happened.
                cmd.MODSYS(units, work_real, work_int, six_dof, std::span<float>(position), reference_point,
                           short_term_duration);
                break;
            case 4:
                precal(position, single_line, status);
                if (status < 0) {
                    if (batch_ends_menu(status, run_status)) return;
                    break;
                }
                // The line count of LINE_VIEWS is element 2 of MOORING_SIZES
                // itself; the current profile takes its level count from there.
                cmd.set_current_profile_levels(mooring_sizes()(MS_NCURLEV));
                cmd.PRINT_SYSTEM_MENU(work_real, std::span<float>(position), TRANSFER_FUNCTION_DEPTH());
                break;
            case 5:
            case 6:
            case 7:
                // Items 5 to 7 choose the next menu: 5 response, 6 single line, 7 mooring system.
                // After a successful precalculation SYSTM returns with that state set.
                top_menu_state = choice == 5 ? STATE_RESPONSE : choice == 6 ? STATE_SINGLE_LINE
                                                                            : STATE_MOORING;
                if (choice == 6) single_line = 1;
                precal(position, single_line, status);
                if (status < 0) {
                    // The chosen menu cannot run on a failed precalculation.
                    top_menu_state = STATE_SYSTEM;
                    if (batch_ends_menu(status, run_status)) return;
                    break;
                }
                return;
            case 99:
                // Terminate: the state asks the caller to end the run.
                top_menu_state = STATE_END;
                return;
            default:
                break;
        }
    }
}

// ------------------------------------------------------- VESSEL RESPONSE --

void RESPONSE_MENU(UnitVector units, std::span<float> position, float& short_term_duration,
                   std::span<float, 3> reference_point, int& top_menu_state, int& run_status) {
    // Here the position comes as a span of any length. It is passed on unchanged.
    static const std::vector<std::string> items{"VESSEL MOTION",
                                                "SPECIFIC FORCE",
                                                "EXTERNAL FORCES (static)",
                                                "MAXIMUM FORCE (worst combination of environment)",
                                                "  SYSTEM",
                                                "  SINGLE LINE COMPUTATION",
                                                "  MOORING SYSTEM COMPUTATION"};
    MotionsCommands& motions = motions_commands();
    for (;;) {
        int status = 0;
        const int choice = show_menu("VESSEL RESPONSE COMPUTATION                          TALVEX",
                                     "VESSEL RESPONSE COMPUTATION", items, status);
        if (status < 0) {
            if (batch_ends_menu(status, run_status)) return;
            continue;
        }
        switch (choice) {
            case 1:
                // Any nonzero status counts as a failure here, not only a negative one.
                motions.VESSEL_MOTION_STATS(units, position, short_term_duration, status);
                if (status != 0 && batch_ends_menu(status, run_status)) return;
                break;
            case 2:
                motions.SPEC_FORCE(units, position, short_term_duration, status);
                break;
            case 3: {
                // EXTFOR writes its force into a local vector of the position's length, which is
                // dropped at the end of this case. The mooring menu's kept external force is not
                // changed.
                std::vector<float> discarded(position.size(), 0.0f);
                loads_commands().EXTFOR(position, reference_point, discarded, units);
                break;
            }
            case 4:
                // Item 4 runs no computation; it only prints the notice.
                say(" *** Routine FORMOM is temporarily removed *** ");
                break;
            case 5:
                top_menu_state = STATE_SYSTEM;
                return;
            case 6:
                top_menu_state = STATE_SINGLE_LINE;
                return;
            case 7:
                top_menu_state = STATE_MOORING;
                return;
            case 99:
                top_menu_state = STATE_END;
                return;
            default:
                break;
        }
    }
}

// ----------------------------------------------------------- SINGLE LINE --

namespace {

void no_mooring_warning() {
    say("");
    say("");
    say(blanks(12) + "** WARNING **");
    say(blanks(7) + "No mooring system exists");
    say("");
    say(blanks(7) + "Return to : SYSTEM READ");
    say(blanks(7) + "       or : SYSTEM MODIFY");
    grtc();
}

void direct_input_warning() {
    say("");
    say("");
    say(blanks(12) + "** WARNING **");
    say(blanks(7) + "The line chatacteristics table is given as direct input");
    say(blanks(7) + "Not possible to compute line data");
    grtc();
}

// The line for an item of the SINGLE LINE menu; false: back to the menu.
// segmented_only: only lines whose characteristic is built from segments.
bool select_line(bool segmented_only, int& line) {
    MOORING_SYSTEM& ms = mooring_system();
    // Clamping to 0..MAX_LINES keeps a bad count in the sizes from reading past line_list.
    const int nlin = std::clamp<int>(mooring_sizes()(MS_NLIN), 0, MAX_LINES);
    if (nlin < 1) {
        no_mooring_warning();
        return false;
    }
    int first_segmented = 0;
    if (segmented_only) {
        // Scans in list order, so the first segmented line in the list becomes the default answer.
        for (int i = 1; i <= nlin && first_segmented == 0; ++i) {
            if (IS_SEGMENTED_LINE(ms.line_list(i))) first_segmented = ms.line_list(i);
        }
        if (first_segmented == 0) {
            direct_input_warning();
            return false;
        }
    }
    // With a single line, that line is taken without asking.
    if (nlin == 1) {
        line = ms.line_list(1);
        return true;
    }
    // The smallest and largest line numbers bound the answer. For example, lines {3,7,5} give the
    // range 3 to 7, with 3 as the default unless a segmented line comes first.
    int lo = ms.line_list(1), hi = ms.line_list(1);
    for (int i = 2; i <= nlin; ++i) {
        lo = std::min<int>(lo, ms.line_list(i));
        hi = std::max<int>(hi, ms.line_list(i));
    }
    const int deflt = first_segmented != 0 ? first_segmented : ms.line_list(1);
    const std::vector<std::string> names{"Line number"};
    const float ranges[2] = {static_cast<float>(lo), static_cast<float>(hi)};
    for (;;) {
        int ifile = 0, iresu = 0, status = 0;
        ResultUnits ru{0, 0};
        float rv[1] = {0.0f};
        int iv[1] = {deflt};
        std::vector<std::string> tv{std::string()};
        READ_PARAMETERS(ifile, iresu, ru, "Line number", 1, "I", names, ranges, rv, iv, tv, status);
        if (status < 0) return false;
        int position = 0;
        LINOK(iv[0], nlin, ms.line_list.data.data(), 1, output_unit(), position);
        // LINOK gives 0 for a number not in the line list, and the question is asked again. The
        // same happens for a line that is not segmented when only segmented lines are allowed.
        if (position == 0) continue;
        if (segmented_only && !IS_SEGMENTED_LINE(iv[0])) {
            direct_input_warning();
            continue;
        }
        line = iv[0];
        break;
    }
    // A broken line is reported but still returned, so the command runs on it.
    if (ms.intact(line) == 0) {
        say("");
        say("");
        say(blanks(5) + "Line" + fio::edit_I(line, 3) + " is broken");
        say("");
        say("");
        grtc();
    }
    return true;
}

void characteristics_command(int line) {
    MOORING_SYSTEM& ms = mooring_system();
    const int c = ms.lichar(line);
    // An index outside 1..MAX_CHARS gives zero points and one level, so every array is empty.
    const bool valid = c >= 1 && c <= MAX_CHARS;
    CharacteristicArrays a;
    a.points = valid ? std::clamp<int>(ms.npocha(c), 0, MAX_TABLE_POINTS) : 0;
    a.levels = valid ? std::clamp<int>(ms.nvl(c), 1, MAX_LEVELS) : 1;
    // Seven arrays of points × levels each. For example, 20 points and 3 levels give 60 floats per
    // array.
    const std::size_t n = static_cast<std::size_t>(a.points) * static_cast<std::size_t>(a.levels);
    try {
        for (auto* v : {&a.distance, &a.tension, &a.tx, &a.ty, &a.tz, &a.suspended, &a.anchor_tension})
            v->assign(n, 0.0f);
    } catch (const std::bad_alloc&) {
        TVQERR_TEXT("SILICO", "Allocation error, ISTAT=" + fio::edit_I(1, 5), SEVERITY_ERROR);
        return;
    }
    StaticsCommands& st = statics_commands();
    st.get_characteristic(line, a);
    int ifile = 0, iresu = 0, status = 0, answer = 0;
    ResultUnits ru{0, 0};
    YESNO(ifile, iresu, ru, "Print ?", 0, answer, status);
    // Cancelling any question skips the remaining ones. The plot flag is 0 for the screen and 1
    // for a file.
    if (status < 0) return;
    if (answer == 1) st.PRINT_CHARACTERISTIC(line, a);
    YESNO(ifile, iresu, ru, "Plot on screen ?", 0, answer, status);
    if (status < 0) return;
    if (answer == 1) st.PLOT_CHARACTERISTIC(line, a, 0);
    YESNO(ifile, iresu, ru, "Plot to file ?", 0, answer, status);
    if (status < 0) return;
    if (answer == 1) st.PLOT_CHARACTERISTIC(line, a, 1);
}

void line_data_command(int line, std::span<float, 6> position) {
    MOORING_SYSTEM& ms = mooring_system();
    StaticsCommands& st = statics_commands();
    const int c = ms.lichar(line);
    int nlev = 0;
    std::vector<float> depth, along, across;
    // Current is applied only when the line's characteristic is valid and flagged with icurli.
    // Otherwise COLIDA receives zero levels and empty vectors.
    if (c >= 1 && c <= MAX_CHARS && ms.icurli(c) != 0) {
        const CurrentProfileLevels cp = system_menu_commands().current_profile();
        // The level count is kept between 0 and the length of the shortest profile array, so the
        // spans below never run past their data.
        nlev = std::clamp(cp.n, 0, static_cast<int>(std::min({cp.depth.size(), cp.speed.size(), cp.direction.size()})));
        depth.assign(cp.depth.begin(), cp.depth.begin() + nlev);
        along.assign(static_cast<std::size_t>(nlev), 0.0f);
        across.assign(static_cast<std::size_t>(nlev), 0.0f);
        // The current resolved along and across the line's horizontal
        // direction: the line's direction in the vessel plus the heading.
        const std::span<const float> r(cp.speed.data(), static_cast<std::size_t>(nlev));
        const std::span<const float> th(cp.direction.data(), static_cast<std::size_t>(nlev));
        int status = 0;
        // position[5] is the vessel heading. If either resolution fails, COLIDA is not called.
        st.CURLI1(nlev, r, th, ms.alfa(line), position[5], along, status);
        if (status < 0) return;
        st.POLAR_TO_X2(nlev, r, th, ms.alfa(line), position[5], across, status);
        if (status < 0) return;
    }
    int status = 0;
    st.COLIDA(line, nlev, depth, along, across, ms.tens(line), status);
}

}  // namespace

void SILICO(std::span<float, 6> position, int& top_menu_state, int& run_status) {
    {
        // The force is local and is dropped at the end of this block; only the status is used
        // here.
        std::array<float, 6> force{};
        int status = 0;
        loads_commands().FMMOOR(std::span<float>(position), force, status);
        if (status < 0) {
            // Without the mooring force the menu cannot run; coming back to
            // it at once would fail again.
            if (DLG_GET_SWITCH(SW_IBATCH) != 0)
                run_status = -1;
            else
                top_menu_state = STATE_SYSTEM;
            return;
        }
    }
    static const std::vector<std::string> items{"CHARACTERISTICS ( Draw/Print )",
                                                "COMPUTATION OF LINE DATA ( Draw/Print line profile )",
                                                "  SYSTEM", "  VESSEL RESPONSE",
                                                "  MOORING SYSTEM COMPUTATION"};
    for (;;) {
        int status = 0;
        const int choice = show_menu("SINGLE LINE COMPUTATIONS                             TALVEX",
                                     "SINGLE LINE COMPUTATIONS", items, status);
        if (status < 0) {
            if (batch_ends_menu(status, run_status)) return;
            continue;
        }
        // Cleared on every pass, so each item chooses its own line.
        int line = 0;
        switch (choice) {
            case 1:
                if (select_line(false, line)) characteristics_command(line);
                break;
            case 2:
                if (select_line(true, line)) line_data_command(line, position);
                break;
            case 3:
                top_menu_state = STATE_SYSTEM;
                return;
            case 4:
                top_menu_state = STATE_RESPONSE;
                return;
            case 5:
                top_menu_state = STATE_MOORING;
                return;
            case 99:
                top_menu_state = STATE_END;
                return;
            default:
                break;
        }
    }
}

// -------------------------------------------------------- MOORING SYSTEM --

namespace {

void no_system_warning() {
    say("");
    say("");
    say(blanks(5) + "*** WARNING ***");
    say(blanks(5) + "No Mooring or Thruster System exists !");
    say(blanks(5) + "Return to  :       SYSTEM.READ");
    say(blanks(5) + "             or    SYSTEM.MODIFY");
    grtc();
}

void no_vessel_data_warning() {
    say("");
    say("");
    say(blanks(5) + "*** WARNING ***");
    say(blanks(5) + "VESSEL MASS and/or CURRENT DRAG COEFFICIENTS do not exist");
    grtc();
}

// A system exists if it has at least one thruster or at least one line.
bool system_exists() { return thruster_arrays().nthrus > 0 || mooring_sizes()(MS_NLIN) > 0; }

void refresh_position_copy(std::span<const float, 6> position) {
    MooringMenuKept& kept = mooring_menu_kept();
    // Keeps X1, X2, X3 and yaw (position indexes 0, 1, 2 and 5), which TENOPT receives.
    kept.position_copy = {position[0], position[1], position[2], position[5]};
}

// STATIC EXTERNAL FORCES: the menu's external force vector at the present
// position.
void external_forces(std::span<float, 6> position, int six_dof, std::span<float, 3> reference_point,
                     UnitVector units) {
    MooringMenuKept& kept = mooring_menu_kept();
    with_position(position, six_dof, [&](std::span<float> p) {
        if (p.size() == 6) {
            loads_commands().EXTFOR(p, reference_point, kept.external_force, units);
        } else {
            // With three degrees of freedom, components 0, 1 and 5 of the kept force go in as a
            // 3-vector and come back into the same places. Components 2 to 4 stay as they were.
            std::array<float, 3> f{kept.external_force[0], kept.external_force[1], kept.external_force[5]};
            loads_commands().EXTFOR(p, reference_point, f, units);
            kept.external_force[0] = f[0];
            kept.external_force[1] = f[1];
            kept.external_force[5] = f[2];
        }
    });
}

}  // namespace

void MOORING_MENU(std::span<float, 6> position, int six_dof, int& top_menu_state,
                  float& short_term_duration, std::span<float, 3> reference_point, UnitVector units,
                  int& run_status) {
    MooringMenuKept& kept = mooring_menu_kept();
    LoadsCommands& loads = loads_commands();
    TensionCommands& tension = tension_commands();

    // The line count of LINE_VIEWS is element 2 of MOORING_SIZES itself.
    refresh_position_copy(position);
    ENV_FORCES_VALID() = 0;
    external_forces(position, six_dof, reference_point, units);

    static const std::vector<std::string> items{
        "RESTORING FORCE/MOMENT",
        "STATIC FORCE FROM MOORING SYSTEM",
        "STATIC EXTERNAL FORCES",
        "MOVE VESSEL",
        "EQUILIBRIUM POSITION",
        "MAXIMUM LINE TENSIONS",
        "MINIMUM LINE TENSIONS",
        "OPTIMUM LINE TENSIONS",
        "OPTIMUM FORCES IN POSITIONING SYSTEM (THRUSTERS, LINES)",
        "TRANSIENT MOTION",
        "  SYSTEM",
        "  SINGLE LINE COMPUTATIONS",
        "  VESSEL RESPONSE COMPUTATIONS"};
    for (;;) {
        int status = 0;
        const int choice = show_menu("MOORING SYSTEM COMPUTATION                          TALVEX",
                                     "MOORING SYSTEM COMPUTATIONS", items, status);
        if (status < 0) {
            if (batch_ends_menu(status, run_status)) return;
            continue;
        }
        switch (choice) {
            case 1:
                if (system_exists())
                    loads.PDRES(six_dof, std::span<float>(position));
                else
                    no_system_warning();
                break;
            case 2:
                // The status of MOORING_STATIC_FORCE is not checked, and the menu is shown again.
                loads.MOORING_STATIC_FORCE(std::span<float>(position), status);
                break;
            case 3:
                external_forces(position, six_dof, reference_point, units);
                break;
            case 4:
                with_position(position, six_dof,
                              [&](std::span<float> p) { loads.MOVE(p, reference_point, units, status); });
                // The copy is refreshed so that item 8 later sees the moved position.
                refresh_position_copy(position);
                break;
            case 5:
                with_position(position, six_dof,
                              [&](std::span<float> p) { loads.EQPOS(p, reference_point, units, status); });
                if (status < 0) {
                    if (batch_ends_menu(status, run_status)) return;
                    break;
                }
                refresh_position_copy(position);
                // While ENV_FORCES_VALID is still 0, the kept external force is recomputed at the
                // new equilibrium position.
                if (ENV_FORCES_VALID() == 0) external_forces(position, six_dof, reference_point, units);
                break;
            case 6:
            case 7:
                // Items 6 and 7 share MAXTEN and differ only in the "MAX" or "MIN" text.
                tension.MAXTEN(units, choice == 6 ? "MAX" : "MIN", std::span<float>(position), six_dof,
                               short_term_duration, status);
                if (status < 0 && batch_ends_menu(status, run_status)) return;
                break;
            case 8: {
                std::array<float, 6> env{}, thr{}, cur{}, wind{}, fixed{}, drift{};
                // The six-element arrays are used only up to n: 6 components, or 3 (X1, X2, yaw).
                const std::size_t n = six_dof != 0 ? 6 : 3;
                with_position(position, six_dof, [&](std::span<float> p) {
                    loads.ENVIRONMENT_FORCE(std::span<float>(env.data(), n), p, std::span<float>(cur.data(), n),
                                            std::span<float>(wind.data(), n), std::span<float>(fixed.data(), n),
                                            std::span<float>(drift.data(), n), run_status);
                });
                // A nonzero run status leaves the menu at once with top_menu_state unchanged.
                if (run_status != 0) return;
                with_position(position, six_dof, [&](std::span<float> p) {
                    loads.FMTHRU(p, std::span<float>(thr.data(), n), run_status);
                });
                if (run_status != 0) return;
                // The kept force becomes environment plus thruster force. With three degrees of
                // freedom, element 2 (yaw) goes to index 5.
                if (six_dof != 0) {
                    for (std::size_t i = 0; i < 6; ++i) kept.external_force[i] = env[i] + thr[i];
                } else {
                    kept.external_force[0] = env[0] + thr[0];
                    kept.external_force[1] = env[1] + thr[1];
                    kept.external_force[5] = env[2] + thr[2];
                }
                const float fx = kept.external_force[0], fy = kept.external_force[1];
                // Horizontal magnitude, for example fx = 3 and fy = 4 give 5. The direction comes
                // from ATAN2_0_2PI of fy and fx.
                const float magnitude = std::sqrt(fx * fx + fy * fy);
                const float direction = ATAN2_0_2PI(PI_F, fy, fx);
                // TENOPT also receives the yaw moment (element 5), the kept position copy and the
                // kept work array.
                tension.TENOPT(magnitude, direction, kept.external_force[5], kept.position_copy, kept.work);
                break;
            }
            case 9:
                if (system_exists()) {
                    std::string text(80, ' ');
                    // The text is 80 blanks, and its length is passed as 80. optadm_words and
                    // optadm_work are kept between calls of the menu.
                    loads.OPTADM_WRAP(std::span<float>(position), kept.optadm_words, units, kept.optadm_work, text,
                                      80);
                } else {
                    no_system_warning();
                }
                break;
            case 10:
                // Transient motion needs both the vessel mass and the current drag coefficients,
                // each with status 1.
                if (vessel_hydro_data().mass_status == 1 && vessel_hydro_data().ccur_status == 1) {
                    motions_commands().TRAADM(units, std::span<float>(position));
                    if (ENV_FORCES_VALID() == 0) external_forces(position, six_dof, reference_point, units);
                } else {
                    no_vessel_data_warning();
                }
                break;
            case 11:
                // Items 11 to 13 and Terminate leave the menu with the next state set.
                top_menu_state = STATE_SYSTEM;
                return;
            case 12:
                top_menu_state = STATE_SINGLE_LINE;
                return;
            case 13:
                top_menu_state = STATE_RESPONSE;
                return;
            case 99:
                top_menu_state = STATE_END;
                return;
            default:
                break;
        }
    }
}

}  // namespace talvex
