/*
 * Builds the table of vessel-data importers that the menu calls, and keeps one instance of it for
 * the process. Each default entry except WZVFIN is a lambda that binds the importer of that name
 * to the fields of the vessel's hydro and text records. WZVFIN is stored as it is. The records are
 * looked up on each call rather than captured, so a wrapped entry writes into whatever the record
 * accessors return at that moment.
 */
#include "hydro/import/importer_entries.hpp"

#include "hydro/import/calc_wddc.hpp"
#include "hydro/import/rdraco.hpp"
#include "hydro/import/rmass.hpp"
#include "hydro/import/rwacof.hpp"
#include "hydro/import/rwfmtra.hpp"
#include "hydro/import/rwinco.hpp"
#include "hydro/readers/zvf_readers.hpp"
#include "model/vessel_hydro_data.hpp"

namespace talvex {

namespace {

ImporterEntries default_entries() {
    ImporterEntries v;
    v.WZVFIN = WZVFIN;
    v.READ_MASS_DATA = [](int code, int unit, int out, int& status) {
        VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        VESSEL_DATA_TEXTS& t = vessel_data_texts();
        // The record's own dof6() is passed on, so the degrees of freedom follow the record as it
        // stands when the call is made.
        READ_MASS_DATA(code, unit, h.dof6(), h.mass, h.smass, t.mass_r, t.stif, t.stif_r, t.mass_id, t.stif_id, out,
                       status);
    };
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
    v.RWFMTRA = [](const std::string& file, int code, float& depth, int unit, int out, int& status) {
        VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        // The depth goes back to the caller's variable and is not stored in the record.
        RWFMTRA(file, code, h.wfm, h.wfm_fre, h.wfm_dir, vessel_data_texts().wfm_id, h.wfm_isympr, depth, unit, out,
                status);
    };
    v.RWACOF = [](const std::string& file, int code, std::span<const int> units, int& status) {
        VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        RWACOF(file, code, h.dof6(), h.cwad, h.cwad_dir, h.cwad_fre, h.wddc, h.wddc_status,
               vessel_data_texts().cwad_id, units, status);
    };
    // The estimate of the wave-drift damping on the present drift table.
    v.CALC_WDDC = [] {
        VESSEL_HYDRO_DATA& h = vessel_hydro_data();
        // Works on whatever drift table, frequencies and directions the record holds when it is
        // called.
        CALC_WDDC(h.wddc, h.cwad, h.cwad_fre, h.cwad_dir, h.wddc_length);
    };
    return v;
}

}  // namespace

ImporterEntries& importer_entries() {
    static ImporterEntries table = default_entries();
    return table;
}

void reset_importer_entries() { importer_entries() = default_entries(); }

}  // namespace talvex
