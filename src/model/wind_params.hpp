// Wind of the run: mean speed, reference height, direction and the
// parameters of the wind spectrum.  One block, one owner.
#pragma once

namespace talvex {

struct WindParams {
    float mean_speed = 0.0f;          // m/s
    float reference_height = 10.0f;   // m
    float direction = 0.0f;           // rad, propagation from north towards east
    float scale_length = 1200.0f;     // m (Davenport, Harris)
    float surface_drag = 0.0025f;     // surface drag coefficient (Davenport, Harris)
    float frequency_factor = 0.025f;  // API frequency parameter
    char spectrum_type = 'H';         // D Davenport, H Harris, I ISO, A API
};

WindParams& wind_params();
void reset_wind_params();

}  // namespace talvex
