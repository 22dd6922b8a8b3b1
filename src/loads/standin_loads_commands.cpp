/*
 * Keeps the process-wide table of loads command callables and its default contents. defaults()
 * fills every slot. EQPOS gets the real equilibrium routine. Each other slot either prints a
 * not-available notice on the output unit or zeroes its output spans and reports status 0.
 * loads_commands() builds the table on first use and returns a reference that callers may
 * overwrite, and reset_loads_commands() puts the defaults back.
 */
#include "loads/standin_loads_commands.hpp"

#include <algorithm>
#include <string_view>

#include "loads/equilibrium_command.hpp"
#include "platform/fio/fio.hpp"

namespace talvex {
namespace {

void not_available(std::string_view command) {
    fio::write_line(IO_UNITS().unit(UV_OUTPUT), " *** " + std::string(command) + " is not available yet ***");
}

void zero(std::span<float> v) { std::fill(v.begin(), v.end(), 0.0f); }

LoadsCommands defaults() {
    LoadsCommands c;
    // Notice-only slots leave their spans untouched. The force-producing slots below return
    // all-zero forces with status 0, so load summations that call them keep running.
    c.EXTFOR = [](std::span<float>, std::span<float, 3>, std::span<float>, LoadsUnitVector) {
        not_available("STATIC EXTERNAL FORCES");
    };
    c.ENVIRONMENT_FORCE = [](std::span<float> force, std::span<float>, std::span<float> current,
                             std::span<float> wind, std::span<float> fixed, std::span<float> drift,
                             int& status) {
        zero(force);
        zero(current);
        zero(wind);
        zero(fixed);
        zero(drift);
        status = 0;
    };
    c.FMTHRU = [](std::span<float>, std::span<float> force, int& status) {
        zero(force);
        status = 0;
    };
    c.EQPOS = EQPOS;
    c.MOVE = [](std::span<float>, std::span<float, 3>, LoadsUnitVector, int& status) {
        not_available("MOVE VESSEL");
        status = 0;
    };
    c.MOORING_STATIC_FORCE = [](std::span<float>, int& status) {
        not_available("STATIC FORCE FROM MOORING SYSTEM");
        status = 0;
    };
    c.PDRES = [](int, std::span<float>) { not_available("RESTORING FORCE/MOMENT"); };
    c.OPTADM_WRAP = [](std::span<float>, std::array<int, 3>&, LoadsUnitVector, std::vector<float>&,
                       std::string&, int) {
        not_available("OPTIMUM FORCES IN POSITIONING SYSTEM (THRUSTERS, LINES)");
    };
    c.FMMOOR = [](std::span<float>, std::span<float> force, int& status) {
        zero(force);
        status = 0;
    };
    return c;
}

}  // namespace

LoadsCommands& loads_commands() {
    static LoadsCommands commands = defaults();
    return commands;
}

void reset_loads_commands() { loads_commands() = defaults(); }

}  // namespace talvex
