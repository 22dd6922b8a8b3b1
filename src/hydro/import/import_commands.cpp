#include "hydro/import/import_commands.hpp"

#include "hydro/import/standin_importers.hpp"

#include "hydro/import/calc_wddc.hpp"
#include "model/vessel_hydro_data.hpp"

#include "platform/fio/fio.hpp"

namespace talvex {

namespace {

VesselImporters defaults() {
    VesselImporters v;
    v.READ_MASS_DATA = READ_MASS_DATA;
    v.RDRACO = RDRACO;
    v.RWINCO = RWINCO;
    v.RWFMTRA = RWFMTRA;
    v.RWACOF = RWACOF;
    // The estimate of the wave-drift damping on the present drift table.
    v.CALC_WDDC = [] {
        VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        CALC_WDDC(h.wddc, h.cwad, h.cwad_fre, h.cwad_dir, h.wddc_length);
    };
    return v;
}

}  // namespace

VesselImporters& vessel_importers() {
    static VesselImporters table = defaults();
    return table;
}

void reset_vessel_importers() { vessel_importers() = defaults(); }

}  // namespace talvex
