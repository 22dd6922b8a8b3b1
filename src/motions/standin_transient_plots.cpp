// Stand-ins of the transient plots until the plotting layer draws them:
// each says once that plots are not available and draws nothing.  The
// real routines replace these in place, under the same names.
#include "motions/transient_plots.hpp"

#include "loads/restoring_plot.hpp"
#include "platform/fio/fio.hpp"

namespace talvex {

void TRANSIENT_TRACK_PLOT(std::span<int, UNIT_VECTOR_LENGTH> IUNITS, std::string&, int, float, std::span<const float>,
                          std::span<const float>, std::span<const float>, TransientCaption, int, float, float, float,
                          bool) {
    fio::write_line(IUNITS[UV_OUTPUT - 1], RESTORING_PLOT_NOTE);
}

void PLTRTI(int, std::span<int, UNIT_VECTOR_LENGTH> IUNITS, std::string_view, std::string_view, std::string_view,
            std::string_view, TransientCaption, std::span<const float>, std::span<const float>,
            std::span<const float>, int, float, std::span<float>, bool) {
    fio::write_line(IUNITS[UV_OUTPUT - 1], RESTORING_PLOT_NOTE);
}

void TRANSIENT_TENSION_PLOT(std::span<int, UNIT_VECTOR_LENGTH> IUNITS, std::string&, int, int, float,
                            std::span<const float>, std::span<float>, int, bool) {
    fio::write_line(IUNITS[UV_OUTPUT - 1], RESTORING_PLOT_NOTE);
}

}  // namespace talvex
