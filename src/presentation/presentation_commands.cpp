/*
 * Holds one shared table of presentation workers, filled on first use with the routines of the
 * same names. Callers can replace single entries through the returned reference, and the reset
 * puts every default back.
 */
#include "presentation/presentation_commands.hpp"

#include "presentation/distance_calc.hpp"
#include "presentation/printouts.hpp"
#include "presentation/projection_plots.hpp"
#include "presentation/system_file_writer.hpp"
#include "presentation/vessel_export.hpp"


namespace talvex {

namespace {

PresentationWorkers defaults() {
    PresentationWorkers w;
    w.PRSYS = PRSYS;
    w.PRINT_CHAR_BUOY = PRINT_CHAR_BUOY;
    w.PRINT_TRANSFER_FUNCS = PRINT_TRANSFER_FUNCS;
    w.HORMOO = HORMOO;
    w.VRTMOO = VRTMOO;
    w.SYSTEM_FILE_WRITER = SYSTEM_FILE_WRITER;
    w.STCUDA = STCUDA;
    w.DISTCA = DISTCA;
    w.EXPORT_TARNO_MASS = EXPORT_TARNO_MASS;
    w.EXPORT_TARNO_DAMPING = EXPORT_TARNO_DAMPING;
    return w;
}

}  // namespace

PresentationWorkers& presentation_workers() {
    // A function-local static is built once, on the first call, and the same object is returned to
    // every later caller. Entries replaced through this reference stay in place until the next
    // reset.
    static PresentationWorkers table = defaults();
    return table;
}

// Assigns a fresh default table over the shared one, so any entry replaced earlier is dropped.
void reset_presentation_workers() { presentation_workers() = defaults(); }

}  // namespace talvex
