#include "menus/standin_motions_commands.hpp"

#include <string>
#include <string_view>

#include "platform/fio/fio.hpp"

namespace talvex {
namespace {

void not_available(std::string_view command) {
    fio::write_line(io_units().unit(UV_OUTPUT), " *** " + std::string(command) + " is not available yet ***");
}

}  // namespace

void TRAADM(std::span<int, UNIT_VECTOR_LENGTH>, std::span<float>) { not_available("TRANSIENT MOTION"); }

}  // namespace talvex
