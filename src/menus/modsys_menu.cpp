/*
 * Runs the SYSTEM.MODIFY menu as a loop in ModifyMenu::run, which shows the item list, sends each
 * choice to an editor or to one of the class's own dialogues, and ends through leave() or when
 * input fails. The editors and dialogues work directly on the shared model accessors
 * (mooring_system, thruster_arrays, ata_system, DP_FLAG and the presence flags), so any change
 * made in one item is seen by the next. Leaving runs in a fixed order: the reference check, the
 * ATA settlement, the breaking-load refresh and then the mooring initialisation. The check and the
 * initialisation are reached through modsys_services, so tests can swap them out.
 */
#include "menus/modsys_menu.hpp"
#include "utility/math_constants.hpp"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "services/report_heading.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dialogue.hpp"
#include "menus/edit_editors.hpp"
#include "menus/env_dialogue.hpp"
#include "model/env_print.hpp"
#include "model/env_state.hpp"
#include "statics/inimoor.hpp"
#include "menus/modify_dp.hpp"
#include "menus/modify_questions.hpp"
#include "menus/modify_statistics.hpp"
#include "menus/modify_thrusters.hpp"
#include "menus/modify_wddc.hpp"
#include "menus/modlin_editor.hpp"
#include "model/mooring_system.hpp"
#include "model/system_reader.hpp"
#include "model/thruster_system.hpp"
#include "services/stats_settings.hpp"
#include "model/fixed_force.hpp"
#include "menus/menu_helpers.hpp"

namespace talvex {
namespace {

// Passed to the thruster editor as its thruster limit; the ATA check in leave() caps its loop with
// MAX_THRUSTERS instead.
constexpr int MAX_EDIT_THRUSTERS = 12;

// Wraps the real RECHCK and INIMOOR in lambdas; reset_modsys_services calls this again to put them
// back.
ModsysServices default_modsys_services() {
    ModsysServices s;
    s.RECHCK = [](int unit, int nlin, int maxlin, int nlchar, int nused, int nbuoy, int& status) {
        talvex::RECHCK(unit, nlin, maxlin, nlchar, nused, nbuoy, status);
    };
    s.INIMOOR = [](int& status, std::span<const float> position, int ask) { talvex::INIMOOR(status, position, ask); };
    return s;
}

// True only when the run is not in batch and macro input is not switched on; it decides whether an
// aborted menu answer ends the menu or asks again.
bool console_input() { return DLG_GET_SWITCH(SW_IBATCH) == 0 && DLG_GET_SWITCH(SW_MACRO_IN) != 1; }

// Formats like a width-3 integer field, so 7 gives "  7"; a value that needs more room, such as
// 1000 or -100, gives "***".
std::string I3(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%3d", v);
    std::string s(b);
    return s.size() > 3 ? std::string("***") : s;
}

// Keeps references into the caller's arrays for one menu session, plus its own fixed-force copies
// and the question helper.
class ModifyMenu {
public:
    // Any nonzero six_dof gives 6 degrees of freedom; zero gives 3.
    ModifyMenu(std::span<int, UNIT_VECTOR_LENGTH> units, std::span<float> rwork, std::span<int> iwork,
               int six_dof, std::span<float> position, std::span<float, 3> refpoint, float& duration)
        : units_(units), rwork_(rwork), iwork_(iwork), ndof_(six_dof != 0 ? 6 : 3), position_(position), refpoint_(refpoint), duration_(duration) {}

    void run();

private:
    std::span<int, UNIT_VECTOR_LENGTH> units_;
    std::span<float> rwork_;
    std::span<int> iwork_;
    int ndof_;
    std::span<float> position_;
    std::span<float, 3> refpoint_;
    // A reference to the caller's duration, which the statistics item edits in place.
    float& duration_;
    // force_ has ndof_ entries: X, Y and the Z moment for 3, or X, Y, Z and the three moments for
    // 6. point_ has 2 or 3 coordinates.
    std::vector<float> force_, point_;
    modify::Questions q_;
    int status_ = 0;

    // The second element of the unit vector is the output unit.
    int out() const { return units_[1]; }
    void write(std::string_view text) { modify::write_out(out(), text); }
    // The pause's status is thrown away.
    void pause(int show_prompt) {
        int st = 0;
        PRESS_RETURN(q_.ifile, q_.iresu, q_.ru, show_prompt, st);
    }

    void thruster_editor();
    void ata_on_off();
    void statistics();
    void reference_point();
    void new_position();
    void fixed_force();
    // false: the environment dialogue failed and the menu ends at once.
    bool environment();
    // true: the menu is left; false: the ATA check reopened the thruster
    // editor and the menu goes on.
    bool leave();
};

void ModifyMenu::run() {
    ERRFLAG_CLEAR();
    status_ = 0;
    try {
        // If either assign runs out of memory, the error flag is raised and run returns before the
        // menu is shown.
        force_.assign(static_cast<std::size_t>(ndof_), 0.0f);
        point_.assign(ndof_ == 6 ? 3u : 2u, 0.0f);
    } catch (const std::bad_alloc&) {
        ERRFLAG_SET();
        TVQERR_TEXT("MODSYS", "Allocation error", 2);
    }
    if (ERRFLAG_TEST() != 0) return;

    // Case k of the switch handles the k-th entry of this list, and case 0 runs leave(). For
    // example, case 2 is LINE DATA.
    static const std::vector<std::string> items{"VESSEL MASS AND DAMPING DATA",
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
    for (;;) {
        text_block(2, 0, {modify::screen_heading("SYSTEM.MODIFY")});
        int choice = 0;
        if (q_.menu("MODIFY SYSTEM", items, choice) < 0) {
            // An aborted answer runs no item.  Without a user at the
            // console the menu ends here, without the leaving sequence.
            if (!console_input()) return;
            continue;
        }
        MOORING_SIZES& sizes = mooring_sizes();
        switch (choice) {
            case 0:
                if (leave()) return;
                break;
            case 1:
                write("");
                write("This option is no longer available - Sorry");
                write("");
                pause(modsys_pause_prompt_flag());
                break;
            case 2:
                MODLIN(position_[5], out());
                // The line editor may add or remove lines, so the size table takes the count back
                // from line_views.
                sizes(MS_NLIN) = line_views().nlin();
                break;
            case 3:
                MODCHA(out());
                break;
            case 4:
                MODBUO(out());
                break;
            case 5:
                MODWDDMP(status_);
                break;
            case 6:
                thruster_editor();
                break;
            case 7:
                ata_on_off();
                break;
            case 8: {
                ATA_SYSTEM& a = ata_system();
                THRUSTER_ARRAYS& t = thruster_arrays();
                MODIFY_ATA_MENU(a.ata_stiffness, a.ata_damping, a.ata_global_ref, a.ata_vessel_ref,
                                a.ata_static_force, t.control_mask, t.heading_priority, a.ata_state, units_,
                                DEG_PER_RAD_NEAREST);
                // DP_FLAG is kept equal to the ATA state that the ATA data menu set.
                DP_FLAG() = a.ata_state;
                break;
            }
            case 9:
                statistics();
                break;
            case 10:
                reference_point();
                break;
            case 11:
                new_position();
                break;
            case 12:
                fixed_force();
                break;
            case 13:
                if (!environment()) return;
                break;
            default:
                break;
        }
    }
}

// After editing, the ATA state follows whatever DP_FLAG the thruster menu left. THRUSTERS_PRESENT
// becomes 1 only when at least one thruster remains.
void ModifyMenu::thruster_editor() {
    THRUSTER_ARRAYS& t = thruster_arrays();
    MODIFY_THRUSTER_MENU(MAX_EDIT_THRUSTERS, t, DP_FLAG(), run_heading().thruster_mode, units_, DEG_PER_RAD_NEAREST);
    ata_system().ata_state = DP_FLAG();
    // The DP work tables no longer match the thrusters.
    t.dp_work_status = 0;
    THRUSTERS_PRESENT() = t.nthrus > 0 ? 1 : 0;
}

void ModifyMenu::ata_on_off() {
    // A negative DP_FLAG means that no ATA system is defined. Setting the shared flag makes every
    // later item-1 pause show its prompt line.
    if (DP_FLAG() < 0) {
        text_block(1, 1, {"ATA system has not been defined"});
        modsys_pause_prompt_flag() = 1;
        pause(1);
        return;
    }
    text_block(1, 1, {DP_FLAG() >= 1 ? "ATA system is ON" : "ATA system is OFF"});
    int answer = 1;
    // The default answer is yes. An aborted answer leaves both the ATA state and DP_FLAG
    // unchanged.
    if (q_.yesno("Turn ATA system ON ?", 1, answer) < 0) return;
    ata_system().ata_state = answer;
    DP_FLAG() = answer;
}

void ModifyMenu::statistics() {
    STATS_SETTINGS& s = stats_settings();
    SET_STATISTICS_MENU(s.word, s.QUANTILE, duration_);
    const char* text = nullptr;
    // Kinds 0 to 2 each print their note; any other value prints nothing.
    switch (EXTREME_KIND()) {
        case 0: text = " ** EXPECTED MAXIMA will be calculated **"; break;
        case 1: text = " ** MOST PROBABLE MAXIMA will be calculated **"; break;
        case 2: text = " ** MAXIMA will calculated from QUANTILE **"; break;
        default: break;
    }
    if (text != nullptr) {
        write("");
        write(text);
        write("");
    }
}

void ModifyMenu::reference_point() {
    text_block(1, 1, {"Specify reference point for which the", "static positions will be calculated."});
    const char* names[3] = {"Specify X coordinate (m)", "Specify Y coordinate (m)", "Specify Z coordinate (m)"};
    // Each coordinate is limited to ±10000 m. The answers' return values are not checked, so all
    // three questions are always asked.
    for (std::size_t i = 0; i < 3; ++i) q_.real(names[i], refpoint_[i], -10000.0f, 10000.0f);
}

void ModifyMenu::new_position() {
    text_block(1, 1,
               {"Enter a new vessel position. The mooring system will be",
                "re-initialized using the present value of parameter INILIN:", " ",
                "INILIN=1: Tension and horizontal angle (in vessel coordinate",
                "          system) give global anchor coordinates",
                "      =2: Horizontal distance and angle (in vessel coordi-",
                "          nate system) give global anchor coordinates",
                "      =3: Global anchor coordinates give tension"});
    // The old z position is kept so that a change in it can be detected after the questions.
    const float old_x3 = position_[2];
    const char* names[3] = {"Vessel position in global x-direction (m)", "Vessel position in global y-direction (m)",
                            "Vessel position in global z-direction (m)"};
    for (std::size_t i = 0; i < 3; ++i) {
        // An aborted question moves on to the reference-point dialogue. Coordinates that were
        // answered before the abort stay changed, and no line is marked.
        if (q_.real(names[i], position_[i], -10000.0f, 10000.0f) < 0) {
            reference_point();
            return;
        }
    }
    // The heading is stored in radians and asked in degrees. For example, 1.5708 rad is shown as
    // about 90, and the answer is divided back.
    float heading = position_[5] * DEG_PER_RAD_NEAREST;
    if (q_.real("Vessel heading rel. north. (deg)", heading, -180.0f, 360.0f) < 0) {
        reference_point();
        return;
    }
    position_[5] = heading / DEG_PER_RAD_NEAREST;
    // Roll and pitch are set to zero for the new position.
    position_[3] = 0.0f;
    position_[4] = 0.0f;
    ENV_FORCES_VALID() = 0;
    MOORING_SYSTEM& m = mooring_system();
    const int nlin = line_views().nlin();
    // Every listed line is marked for re-initialisation and for new tables. List entries outside
    // 1..MAX_LINES are skipped.
    for (int i = 1; i <= nlin && i <= MAX_LINES; ++i) {
        const int l = m.line_list(i);
        if (l < 1 || l > MAX_LINES) continue;
        m.inireq(l) = 1;
        m.tabok(l) = 0;
    }
    // Only a change in z marks every characteristic as modified; a horizontal move does not.
    if (position_[2] != old_x3) {
        const int nchar = mooring_sizes()(MS_NCHAR);
        for (int c = 1; c <= nchar && c <= MAX_CHARS; ++c) m.chamod(c) = 1;
    }
}

void ModifyMenu::fixed_force() {
    text_block(1, 1, {"The static external force is fixed in global axes"});
    // The current fixed force and point are loaded first, so the questions offer the stored values
    // as defaults.
    get_fixedforce(std::span<float>(force_), std::span<float>(point_));
    // New values are kept here and stored only when every question has an
    // answer: an aborted question ends the item with nothing changed.
    std::vector<float> force = force_, point = point_;
    // The user sees the stored value divided by factor and answers within ±range in those units.
    // For example, a stored 2500 is asked as 2.5 kN, and an answer of 3 stores 3000.
    auto ask = [&](const char* name, float& value, float factor, float range) {
        float v = value / factor;
        if (q_.real(name, v, -range, range) < 0) return false;
        value = v * factor;
        return true;
    };
    const bool six = ndof_ == 6;
    if (!ask("Static force in global X-dir. (kN)", force[0], 1000.0f, 100000.0f)) return;
    if (!ask("Static force in global Y-dir. (kN)", force[1], 1000.0f, 100000.0f)) return;
    if (six && !ask("Static force in global Z-dir. (kN)", force[2], 1000.0f, 100000.0f)) return;
    text_block(1, 1, {"The force's point of attack is in local axes"});
    if (!ask("Point of attack: Vessel X-coordinate (m)", point[0], 1.0f, 100000.0f)) return;
    if (!ask("Point of attack: Vessel Y-coordinate (m)", point[1], 1.0f, 100000.0f)) return;
    if (six && !ask("Point of attack: Vessel Z-coordinate (m)", point[2], 1.0f, 100000.0f)) return;
    text_block(1, 1, {"The static moment is fixed in local axes"});
    // The moment range is ±1e5 kNm for 3 degrees of freedom and ±1e8 kNm for 6.
    float moment_range = 100000.0f;
    if (six) {
        moment_range = 1.0e8f;
        if (!ask("Static moment about vessel X-axis (kNm)", force[3], 1000.0f, moment_range)) return;
        if (!ask("Static moment about vessel Y-axis (kNm)", force[4], 1000.0f, moment_range)) return;
    }
    // The Z moment is the last entry: index 2 with 3 degrees of freedom, index 5 with 6.
    if (!ask("Static moment about vessel Z-axis (kNm)", force[static_cast<std::size_t>(ndof_ - 1)], 1000.0f,
             moment_range))
        return;
    force_ = force;
    point_ = point;
    // Stored environment forces no longer include the new fixed force, so they are marked invalid.
    ENV_FORCES_VALID() = 0;
    set_fixedforce(std::span<const float>(force_), std::span<const float>(point_));
}

bool ModifyMenu::environment() {
    MOORING_SIZES& sizes = mooring_sizes();
    // The current level count is handed to the profile before the dialogue and read back after it,
    // because the dialogue may change it.
    current_profile().NLCUR = sizes(MS_NCURLEV);
    // The dialogue gets a copy of the validity flag, so it cannot change the global flag through
    // this argument.
    int valid_copy = ENV_FORCES_VALID();
    const EnvCallerState caller{0, 0, 0, 0};
    ENVIRO(valid_copy, caller, status_);
    // A negative status makes run return at once, which skips leave() and the mooring
    // initialisation.
    if (status_ < 0) return false;
    sizes(MS_NCURLEV) = current_profile().NLCUR;
    int answer = 0;
    // The data is printed to the report unit only when the user answers yes and q_.ifile is at
    // least 1.
    if (q_.yesno("Print environment data to file ?", 0, answer) >= 0 && answer == 1 && q_.ifile >= 1)
        PRINT_ENVIRONMENT(units_[3], 0);
    return true;
}

bool ModifyMenu::leave() {
    MOORING_SYSTEM& m = mooring_system();
    MOORING_SIZES& sizes = mooring_sizes();
    const int nlin = line_views().nlin();
    modsys_services().RECHCK(out(), nlin, MAX_LINES, sizes(MS_NCHAR), sizes(MS_SEGUSED), sizes(MS_NBUOY),
                             status_);
    // A failed check clears MOORING_PRESENT and resets status_ to 0 before INIMOOR is called. A
    // passing check with no lines leaves the flag as it was.
    if (status_ < 0) {
        MOORING_PRESENT() = 0;
        status_ = 0;
    } else if (nlin > 0) {
        // A system with lines that passes the check is a mooring again, also
        // after an earlier leaving found it broken.
        MOORING_PRESENT() = 1;
    }

    // The ATA system is settled only when thrusters exist and ATA is on.
    if (THRUSTERS_PRESENT() != 0 && DP_FLAG() >= 1) {
        THRUSTER_ARRAYS& t = thruster_arrays();
        ATA_SYSTEM& a = ata_system();
        // When the thruster count is zero or less, ATA is set to plain ON.
        if (t.nthrus <= 0) {
            DP_FLAG() = ATA_ON;
            a.ata_state = ATA_ON;
        } else {
            const int n = t.nthrus < MAX_THRUSTERS ? t.nthrus : MAX_THRUSTERS;
            int components = 0;
            for (int j = 1; j <= n; ++j)
                if (t.ithrdp(j) > 1) components += 3 - t.ithrty(j);
            // Three or more components give ATA_ON_CONTROLLED and none gives ATA_ON. A count of 1
            // or 2 lists the controlled thrusters and reopens the thruster editor, and the false
            // return keeps the menu open without initialising the mooring.
            if (components > 2) {
                DP_FLAG() = ATA_ON_CONTROLLED;
                a.ata_state = ATA_ON_CONTROLLED;
            } else if (components <= 0) {
                DP_FLAG() = ATA_ON;
                a.ata_state = ATA_ON;
            } else {
                write("");
                write(" ** ATA system must control at least 3 thrust components");
                write("  as for example one azimuth and one fixed thruster");
                write("  " + I3(components) + " components is given");
                for (int j = 1; j <= n; ++j)
                    if (t.ithrdp(j) > 1)
                        write("   Thruster" + I3(j) + " is defined to be controlled by ATA system");
                pause(0);
                thruster_editor();
                return false;
            }
        }
    }

    // Breaking load of each line: that of the last segment of its characteristic.
    for (int i = 1; i <= nlin && i <= MAX_LINES; ++i) {
        const int l = m.line_list(i);
        if (l < 1 || l > MAX_LINES) continue;
        const int c = m.lichar(l);
        if (c < 1 || c > MAX_CHARS) continue;
        // k is the characteristic's last segment slot. For example, ifseg 4 with nseg 3 gives slot
        // 6. Lines with an out-of-range characteristic or slot keep their old breaking load.
        const int k = m.ifseg(c) + m.nseg(c) - 1;
        if (k < 1 || k > MAX_SEG_SLOTS) continue;
        m.brklin(l) = m.brkstr(k);
    }

    // Asked with ask 0. status_ carries the result of the check; after a failed check it was reset
    // to 0.
    modsys_services().INIMOOR(status_, std::span<const float>(position_.data(), position_.size()), 0);
    return true;
}

}  // namespace

// Built on first use and shared by every later call, so an installed double stays in place until
// reset.
ModsysServices& modsys_services() {
    static ModsysServices s = default_modsys_services();
    return s;
}

void reset_modsys_services() { modsys_services() = default_modsys_services(); }

// Starts at 0; only ata_on_off sets it to 1, and nothing here clears it.
int& modsys_pause_prompt_flag() {
    static int flag = 0;
    return flag;
}

// A fresh ModifyMenu is built for each call, so its fixed-force copies and question state do not
// carry over between calls.
void MODSYS(std::span<int, UNIT_VECTOR_LENGTH> units, std::span<float> rwork, std::span<int> iwork, int six_dof,
            std::span<float> position, std::span<float, 3> refpoint, float& duration) {
    ModifyMenu(units, rwork, iwork, six_dof, position, refpoint, duration).run();
}

}  // namespace talvex
