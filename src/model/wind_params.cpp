// The wind block.
#include "model/wind_params.hpp"

namespace talvex {

WindParams& wind_params() {
    static WindParams w;
    return w;
}

void reset_wind_params() { wind_params() = WindParams{}; }

}  // namespace talvex
