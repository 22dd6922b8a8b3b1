/*
 * Holds one process-wide set of statics command callbacks and fills it with default behaviour. The
 * characteristic command sizes each output array to points times levels and fills it through
 * get_characteristic with no optional selection. The print, plot and line-data commands only write
 * a "not available" line to the output unit. Two current-related callbacks zero their output and
 * report success. statics_commands builds the set once on first use; reset_statics_commands
 * replaces every callback, including any installed by callers, with fresh defaults.
 */
#include "statics/standin_statics_commands.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/io_units.hpp"
#include "platform/fio/fio.hpp"
#include "statics/characteristic_tables.hpp"

namespace talvex {
namespace {

void not_available(std::string_view command) {
    fio::write_line(IO_UNITS().unit(UV_OUTPUT), " *** " + std::string(command) + " is not available yet ***");
}

StaticsCommands defaults() {
    StaticsCommands c;
    c.get_characteristic = [](int line, CharacteristicArrays& a) {
        auto view = [&a](std::vector<float>& v) {
            // Resizing keeps existing values and fills new elements with zero. The view then
            // covers exactly points times levels floats.
            v.resize(static_cast<std::size_t>(a.points) * static_cast<std::size_t>(a.levels), 0.0f);
            return CharTableOut(v.data(), a.points, a.levels);
        };
        get_characteristic(line, std::nullopt, view(a.distance), view(a.tension), view(a.tx), view(a.ty),
                           view(a.tz), view(a.anchor_tension), view(a.suspended));
    };
    c.PRINT_CHARACTERISTIC = [](int, const CharacteristicArrays&) {
        not_available("CHARACTERISTICS ( Draw/Print )");
    };
    c.PLOT_CHARACTERISTIC = [](int, const CharacteristicArrays&, int) {
        not_available("CHARACTERISTICS ( Draw/Print )");
    };
    // The callback clears the whole output span and always sets status 0, whatever the inputs are.
    auto silent = [](int, std::span<const float>, std::span<const float>, float, float, std::span<float> out,
                     int& status) {
        std::fill(out.begin(), out.end(), 0.0f);
        status = 0;
    };
    c.CURLI1 = silent;
    c.POLAR_TO_X2 = silent;
    c.COLIDA = [](int, int, std::span<const float>, std::span<const float>, std::span<const float>, float,
                  int& status) {
        not_available("COMPUTATION OF LINE DATA ( Draw/Print line profile )");
        status = 0;
    };
    return c;
}

}  // namespace

StaticsCommands& statics_commands() {
    // A function-local static is built on first call; C++ makes that initialization thread-safe.
    // Later calls return the same object, so callbacks assigned through the reference persist.
    static StaticsCommands commands = defaults();
    return commands;
}

// Assigning fresh defaults discards any callbacks set since the last reset.
void reset_statics_commands() { statics_commands() = defaults(); }

}  // namespace talvex
