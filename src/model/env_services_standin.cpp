// STAND-IN of the loads' directional wave spectrum store, behind the
// interface of env_services.hpp.  It keeps only what the environment code
// and its tests need.
#include <string>

#include "app/io_units.hpp"
#include "app/tvqerr.hpp"
#include "model/env_services.hpp"
#include "model/env_state.hpp"
#include "platform/fio/format.hpp"

namespace talvex::env_standin {

namespace {
struct Spec {
    SpectrumTable table;
    int count = 0;
};
Spec& spec() {
    static Spec s;
    return s;
}
}  // namespace

void SET_WAVESPECTRUM(const SpectrumTable& table) {
    const int nfre = table.rows - 1, ndir = table.cols - 1;
    if (nfre < 2 || ndir < 1 || nfre > WAVESPECTRUM_MAX_FREQUENCIES ||
        ndir > WAVESPECTRUM_MAX_DIRECTIONS) {
        TVQERR("SET_WAVESPECTRUM", 1,
               {"Illegal size of wave spectrum table:",
                "frequencies" + fio::edit_I(nfre, 6) + ", directions" + fio::edit_I(ndir, 6)},
               SEVERITY_ERROR, IO_UNITS().error_unit());
        return;
    }
    spec().table = table;
    ++spec().count;
    SET_ENVIRONMENT(SPECTRUM_NUMERIC);
}

const SpectrumTable& wavespectrum_standin_table() { return spec().table; }
int wavespectrum_standin_count() { return spec().count; }

void env_services_standin_reset() {
    spec() = Spec{};
}

}  // namespace talvex::env_standin
