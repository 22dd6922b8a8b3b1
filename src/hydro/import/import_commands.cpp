/*
 * Builds a table of import functions whose default entries bind the current, wind and wave-drift
 * damping routines to the vessel's shared hydro data and texts. vessel_importers creates the table
 * once, on first use, and hands out that one instance, so an entry replaced through it is what
 * later callers get. reset_vessel_importers writes the defaults back over any replaced entry.
 */
#include "hydro/import/import_commands.hpp"

#include "hydro/import/standin_importers.hpp"

#include "hydro/import/calc_wddc.hpp"
#include "hydro/import/rdraco.hpp"
#include "hydro/import/rwinco.hpp"
#include "model/vessel_hydro_data.hpp"

#include "platform/fio/fio.hpp"

namespace talvex {

namespace {

VesselImporters defaults() {
    VesselImporters v;
    v.READ_MASS_DATA = READ_MASS_DATA;
    // The current, damping and wind imports into the vessel's tables.
    v.RDRACO = [](std::span<const int> units, int& status) {
        VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        VESSEL_DATA_TEXTS& t = vessel_data_texts();
        RDRACO(units, h.dof6(), h.ccurq, h.ccurq_dir, h.ccurl, h.ccurl_dir, h.cdmpq, t.cdmpq_r, h.cdmpl, t.cdmpl_r,
               t.ccurd_id, h.ccur_status, status);
    };
    v.RWINCO = [](int unit, int message_unit, int& status) {
        VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        RWINCO(unit, h.dof6(), h.cwin, h.cwin_dir, vessel_data_texts().cwin_id, message_unit, status);
    };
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
