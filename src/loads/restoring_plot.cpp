/*
 * Takes the restoring-plot arguments, ignores every one of them but the unit vector, and writes
 * RESTORING_PLOT_NOTE to the output unit.
 */
#include "loads/restoring_plot.hpp"

#include "platform/fio/fio.hpp"

namespace talvex {

void RESTORING_PLOT(float, std::span<int, UNIT_VECTOR_LENGTH> units, std::string&, int, int, int, float, float,
                    float, float, RestoringSeries, RestoringSeries, RestoringSeries, RestoringSeries, bool) {
    fio::write_line(units[UV_OUTPUT - 1], RESTORING_PLOT_NOTE);
}

}  // namespace talvex
