#include "hydro/import/standin_importers.hpp"

#include "hydro/import/calc_wddc.hpp"
#include "model/vessel_hydro_data.hpp"

#include "platform/fio/fio.hpp"

namespace talvex {

namespace {

void not_available(int unit, const char* name) {
    fio::write_line(unit, std::string(" *** ") + name + " is not available yet ***");
}

VesselImporters defaults() {
    VesselImporters v;
    v.READ_MASS_DATA = [](int, int, int out, int& status) {
        not_available(out, "READ_MASS_DATA");
        status = -1;
    };
    v.RDRACO = [](std::span<const int> units, int& status) {
        not_available(units.size() > 1 ? units[1] : 6, "RDRACO");
        status = -1;
    };
    v.RWINCO = [](int, int out, int& status) {
        not_available(out, "RWINCO");
        status = -1;
    };
    v.RWFMTRA = [](const std::string&, int, float&, int, int out, int& status) {
        not_available(out, "RWFMTRA");
        status = -1;
    };
    v.RWACOF = [](const std::string&, int, int&, std::span<float>, int, int out, int& status) {
        not_available(out, "RWACOF");
        status = -1;
    };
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
