#include "menus/standin_tension_commands.hpp"

#include <string>

#include "platform/fio/fio.hpp"

namespace talvex {
namespace {

void not_available(std::string_view command) {
    fio::write_line(io_units().unit(UV_OUTPUT), " *** " + std::string(command) + " is not available yet ***");
}

}  // namespace

void MAXTEN(std::span<int, UNIT_VECTOR_LENGTH>, std::string_view which, std::span<float>, int, float,
            int& status) {
    not_available(which == "MIN" ? "MINIMUM LINE TENSIONS" : "MAXIMUM LINE TENSIONS");
    status = 0;
}

}  // namespace talvex
