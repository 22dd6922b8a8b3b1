// Helpers shared by the two halves of the plotting layer.
#pragma once

namespace kvgl {

// A real truncated toward zero, held to +-2e9 (NaN gives 0).
int trunc_int(float v);
// Reports a plotting-layer error under the number of the routine on top
// of the caller stack (a kernel call inside it has recorded its own).
void plot_error(int code, int value);
// SET_ERROR_ARGUMENT(position), then the range check (error 011, fatal).
int check_plot_arg(int position, int value, int low, int high);

}  // namespace kvgl
