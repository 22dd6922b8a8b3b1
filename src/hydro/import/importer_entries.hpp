// The vessel-data importers as the SYSTEM READ menu calls them, behind
// replaceable entries.  Each importer fills VESSEL_HYDRO_DATA and
// VESSEL_DATA_TEXTS itself; the menu hands it the file-type code, the
// open unit or the file name, the output unit and a status (0 on
// success, non-zero after the importer's own report).
//
// Each default entry is the routine of that name on the fields of the
// vessel's records.  Tests install recording doubles in place of any entry
// and reset the table afterwards.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>

namespace talvex {

struct ImporterEntries {
    // Opening of a ZVF interface file: output unit, the four unit numbers
    // (30..33), a 72-character prefix, the file name up to its full stop
    // with its directory, the upper-case extension, status.
    std::function<void(int, const std::array<int, 4>&, const std::string&, const std::string&, const std::string&,
                       int&)>
        WZVFIN;
    // file-type code, input unit, output unit, status.
    std::function<void(int, int, int, int&)> READ_MASS_DATA;
    // the run's unit vector (11 entries: 3 the vessel file, 11 the report
    // unit), status.
    std::function<void(std::span<const int>, int&)> RDRACO;
    // vessel-file unit, message unit, status.
    std::function<void(int, int, int&)> RWINCO;
    // file name, file-type code, water depth (out, m), input unit, output unit, status.
    std::function<void(const std::string&, int, float&, int, int, int&)> RWFMTRA;
    // file name, file-type code, the run's unit vector (11 entries), status;
    // wddc_status of VESSEL_HYDRO_DATA tells afterwards whether damping
    // coefficients were read.
    std::function<void(const std::string&, int, std::span<const int>, int&)> RWACOF;
    // The wave-drift damping estimate from the drift coefficients of
    // VESSEL_HYDRO_DATA (CALC_WDDC on its tables).
    std::function<void()> CALC_WDDC;
};

ImporterEntries& importer_entries();
void reset_importer_entries();

}  // namespace talvex
