/*
 * Keeps one process-wide table of system-menu command callbacks, whose defaults only report on the
 * output unit that the command is not available. The REASYS and ENVIRO defaults set status 0, the
 * default current profile is empty, and setting its levels does nothing. Callers may replace
 * entries in the table that system_menu_commands returns, and reset_system_menu_commands restores
 * the defaults.
 */
#include "model/standin_system_menu.hpp"

#include <string>
#include <string_view>

#include "platform/fio/fio.hpp"

namespace talvex {
namespace {

void not_available(std::string_view command) {
    fio::write_line(IO_UNITS().unit(UV_OUTPUT), " *** " + std::string(command) + " is not available yet ***");
}

SystemMenuCommands defaults() {
    SystemMenuCommands c;
    c.REASYS = [](std::span<int, UNIT_VECTOR_LENGTH>, std::span<float>, int& status) {
        not_available("READ SYSTEM");
        status = 0;
    };
    c.ENVIRO = [](int&, const std::array<int, 4>&, int& status) {
        not_available("DEFINE ENVIRONMENT");
        status = 0;
    };
    c.PRINT_ENVIRONMENT = [](int, int) { not_available("DEFINE ENVIRONMENT"); };
    c.MODSYS = [](std::span<int, UNIT_VECTOR_LENGTH>, std::span<float>, std::span<int>, int,
                  std::span<float>, std::span<float, 3>, float&) { not_available("MODIFY SYSTEM"); };
    c.PRINT_SYSTEM_MENU = [](std::span<float>, std::span<float>, float&) {
        not_available("PRINT/DRAW/STORE SYSTEM");
    };
    c.current_profile = [] { return CurrentProfileLevels{}; };
    c.set_current_profile_levels = [](int) {};
    return c;
}

}  // namespace

SystemMenuCommands& system_menu_commands() {
    // Built from the defaults on the first call.
    static SystemMenuCommands commands = defaults();
    return commands;
}

void reset_system_menu_commands() { system_menu_commands() = defaults(); }

}  // namespace talvex
