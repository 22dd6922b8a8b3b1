/*
 * Builds the default table of system-menu hooks and keeps one shared copy of it. Each default
 * entry forwards straight to the routine of the same name or reads and writes the current profile.
 * Callers reach the table through system_menu_commands and may replace entries.
 * reset_system_menu_commands puts every entry back to its default.
 */
#include "menus/system_menu_commands.hpp"

#include <algorithm>

#include "menus/env_dialogue.hpp"
#include "model/env_print.hpp"
#include "model/env_state.hpp"
#include "menus/modsys_menu.hpp"
#include "menus/print_menu.hpp"
#include "menus/sysread_menu.hpp"

namespace talvex {
namespace {

SystemMenuCommands default_system_menu_commands() {
    SystemMenuCommands c;
    c.REASYS = [](std::span<int, UNIT_VECTOR_LENGTH> units, std::span<float> position, int& status) {
        REASYS(units, position, status);
    };
    c.ENVIRO = [](int& env_forces_valid, const std::array<int, 4>& caller_state, int& status) {
        ENVIRO(env_forces_valid, caller_state, status);
    };
    c.PRINT_ENVIRONMENT = [](int unit, int pause) { PRINT_ENVIRONMENT(unit, pause); };
    c.MODSYS = [](std::span<int, UNIT_VECTOR_LENGTH> units, std::span<float> rwork, std::span<int> iwork,
                  int six_dof, std::span<float> position, std::span<float, 3> refpoint, float& duration) {
        MODSYS(units, rwork, iwork, six_dof, position, refpoint, duration);
    };
    c.PRINT_SYSTEM_MENU = [](std::span<float> work, std::span<float> position, float& depth) {
        PRINT_SYSTEM_MENU(work, position, depth);
    };
    // Copies only the first n levels of the profile, with n being NLCUR clamped to
    // 0..MAX_CURRENT_LEVELS; for example, NLCUR 3 gives three depths, three speeds and three
    // directions, and a negative NLCUR gives empty vectors.
    c.current_profile = [] {
        const CurrentProfile& cp = current_profile();
        CurrentProfileLevels levels;
        levels.n = std::clamp(cp.NLCUR, 0, MAX_CURRENT_LEVELS);
        const auto n = static_cast<std::ptrdiff_t>(levels.n);
        levels.depth.assign(cp.ZLEV.begin(), cp.ZLEV.begin() + n);
        levels.speed.assign(cp.CURVEL.begin(), cp.CURVEL.begin() + n);
        levels.direction.assign(cp.CURDIR.begin(), cp.CURDIR.begin() + n);
        return levels;
    };
    // A count beyond the profile's table is not taken.
    c.set_current_profile_levels = [](int n) {
        // A negative count or one above MAX_CURRENT_LEVELS is ignored and NLCUR keeps its value.
        if (n >= 0 && n <= MAX_CURRENT_LEVELS) current_profile().NLCUR = n;
    };
    return c;
}

}  // namespace

SystemMenuCommands& system_menu_commands() {
    // The table is built on the first call, and every later call returns the same object.
    static SystemMenuCommands commands = default_system_menu_commands();
    return commands;
}

void reset_system_menu_commands() { system_menu_commands() = default_system_menu_commands(); }

}  // namespace talvex
