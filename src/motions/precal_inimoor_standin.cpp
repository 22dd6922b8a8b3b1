// Stand-in for the mooring initialisation, until the real INIMOOR is in
// place (see precal_command.hpp).
#include "model/mooring_system.hpp"
#include "motions/precal_command.hpp"

namespace talvex {

void INIMOOR_STANDIN(int& status, std::span<const float> position, int /*single_line*/) {
    LINK_LINE_VIEWS();
    if (position.size() == 6) line_views().vessel_x3_init = position[2];
    status = 0;
}

}  // namespace talvex
