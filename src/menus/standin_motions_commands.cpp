#include "menus/standin_motions_commands.hpp"

#include <string>
#include <string_view>

#include "menus/precal_command.hpp"
#include "platform/fio/fio.hpp"

namespace talvex {
namespace {

void not_available(std::string_view command) {
    fio::write_line(io_units().unit(UV_OUTPUT), " *** " + std::string(command) + " is not available yet ***");
}

MotionsCommands defaults() {
    MotionsCommands c;
    // The transfer functions' water depth is not the precalculation's.
    c.PRECAL = [](float, std::span<float> position, int single_line, int& status) {
        PRECAL(position, single_line, status);
    };
    c.VESSEL_MOTION_STATS = [](std::span<int, UNIT_VECTOR_LENGTH>, std::span<float>, float&, int& status) {
        not_available("VESSEL MOTION");
        status = 0;
    };
    c.SPEC_FORCE = [](std::span<int, UNIT_VECTOR_LENGTH>, std::span<float>, float&, int& status) {
        not_available("SPECIFIC FORCE");
        status = 0;
    };
    c.TRAADM = [](std::span<int, UNIT_VECTOR_LENGTH>, std::span<float>) { not_available("TRANSIENT MOTION"); };
    return c;
}

}  // namespace

MotionsCommands& motions_commands() {
    static MotionsCommands commands = defaults();
    return commands;
}

void reset_motions_commands() { motions_commands() = defaults(); }

}  // namespace talvex
