#include "hydro/import/vessel_hydro_data.hpp"

namespace talvex {

VESSEL_HYDRO_DATA& vessel_hydro_data() {
    static VESSEL_HYDRO_DATA block;
    return block;
}

void NULLIFY_MODEL_ARRAYS() {
    // No resizable table is held yet: nothing to release.
}

void reset_vessel_hydro_data() { vessel_hydro_data() = VESSEL_HYDRO_DATA{}; }

}  // namespace talvex
