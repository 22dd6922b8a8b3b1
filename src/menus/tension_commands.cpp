/*
 * Builds the process-wide tension command table on first use, with each entry set to the routine
 * of that name. A reset rebuilds those defaults over whatever entries were installed.
 */
#include "menus/tension_commands.hpp"

#include "menus/maxten.hpp"
#include "tension/tenopt.hpp"

#include <string>

#include "platform/fio/fio.hpp"

namespace talvex {
namespace {

TensionCommands default_tension_commands() {
    TensionCommands c;
    c.MAXTEN = MAXTEN;
    c.TENOPT = [](float force, float direction, float moment, std::span<float, 4> position,
                  std::span<float> work) { TENOPT(force, direction, moment, position, work); };
    return c;
}

}  // namespace

TensionCommands& tension_commands() {
    static TensionCommands commands = default_tension_commands();
    return commands;
}

void reset_tension_commands() { tension_commands() = default_tension_commands(); }

}  // namespace talvex
