#include "menus/loads_commands.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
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
#include "model/line_geometry.hpp"
#include "model/mooring_system.hpp"
#include "platform/fio/fio.hpp"

namespace talvex {
namespace {

LoadsCommands default_loads_commands() {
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
    // up to date.  A line given by its pretension that still stands where it
    // was positioned keeps the pretension asked for: the tension looked up
    // from its distance differs from it only by the round trip through the
    // characteristic, and the dialogues offer the stored tension back.
    c.FMMOOR = [](std::span<float> position, std::span<float> force, int& status) {
        MOORING_SYSTEM& m = mooring_system();
        std::vector<std::pair<int, float>> asked;
        for (int j = 1; j <= std::clamp(mooring_sizes()(MS_NLIN), 0, MAX_LINES); ++j) {
            const int l = m.line_list(j);
            if (l < 1 || l > MAX_LINES || m.inilin(l) != 1 || m.inireq(l) != 0 || m.intact(l) == 0) continue;
            const int ch = m.lichar(l);
            if (ch < 1 || ch > MAX_CHARS) continue;
            const float fairlead[3] = {m.tpx1(l), m.tpx2(l), m.tpx3(ch)};
            const float anchor[3] = {m.x1ganc(l), m.x2ganc(l), m.x3ganc(ch)};
            float hor = 0.0f, dir = 0.0f, dz = 0.0f;
            int st = 0;
            ANDIST_D(fairlead, position, anchor, hor, dir, dz, st);
            if (st == 0 && std::fabs(hor - m.xhor(l)) <= 1.0e-3f &&
                std::fabs(dz - (m.x3ganc(ch) - m.tpx3(ch))) <= 1.0e-3f)
                asked.emplace_back(l, m.tens(l));
        }
        FMMOOR(position, force, io_units().unit(UV_MESSAGE), status, m.line_real.column(LR_TENS));
        if (status >= 0)
            for (const auto& [l, t] : asked) m.tens(l) = t;
    };
    return c;
}

}  // namespace

LoadsCommands& loads_commands() {
    static LoadsCommands commands = default_loads_commands();
    return commands;
}

void reset_loads_commands() { loads_commands() = default_loads_commands(); }

}  // namespace talvex
