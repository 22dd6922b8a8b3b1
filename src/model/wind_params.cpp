// The wind block.
#include "model/wind_params.hpp"

namespace talvex {

WindParams& WIND_PARAMS() {
    static WindParams w;
    return w;
}

void wind_params_reset() { WIND_PARAMS() = WindParams{}; }

}  // namespace talvex
