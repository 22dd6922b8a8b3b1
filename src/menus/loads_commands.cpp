#include "menus/loads_commands.hpp"

#include <algorithm>
#include <string_view>

#include "loads/envforce_current_wind.hpp"
#include "menus/equilibrium_command.hpp"
#include "menus/move_vessel.hpp"
#include "menus/extfor_command.hpp"
#include "menus/mooring_command.hpp"
#include "loads/mooring_force.hpp"
#include "menus/optimum_command.hpp"
#include "menus/restoring_curves.hpp"
#include "loads/thrust_forces.hpp"
#include "model/mooring_system.hpp"
#include "platform/fio/fio.hpp"

namespace talvex {
namespace {

LoadsCommands defaults() {
    LoadsCommands c;
    c.EXTFOR = [](std::span<float> position, std::span<float, 3> reference_point, std::span<float> total,
                  LoadsUnitVector units) { EXTFOR(position, reference_point, total, units); };
    c.ENVIRONMENT_FORCE = [](std::span<float> force, std::span<float> position, std::span<float> current,
                             std::span<float> wind, std::span<float> fixed, std::span<float> drift,
                             int& status) {
        ENVIRONMENT_FORCE(force, drift, wind, current, fixed, position, io_units().unit(UV_MESSAGE), status);
    };
    // The thruster force of the vessel at rest at the position; errors on
    // the message unit.
    c.FMTHRU = [](std::span<float> position, std::span<float> force, int& status) {
        const std::array<float, 6> still{};
        FMTHRU(position, std::span<const float>(still.data(), position.size() <= 6 ? position.size() : 6), force,
               io_units().unit(UV_MESSAGE), status);
    };
    c.EQPOS = EQPOS;
    c.MOVE = MOVE;
    c.MOORING_STATIC_FORCE = [](std::span<float> position, int& status) {
        MOORING_STATIC_FORCE(position, status);
    };
    c.PDRES = [](int six_dof, std::span<float> position) { PDRES(six_dof != 0, position); };
    c.OPTADM_WRAP = OPTADM_WRAP;
    // The mooring force also brings the total tension of every listed line
    // up to date.
    c.FMMOOR = [](std::span<float> position, std::span<float> force, int& status) {
        FMMOOR(position, force, io_units().unit(UV_MESSAGE), status,
               mooring_system().line_real.column(LR_TENS));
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
