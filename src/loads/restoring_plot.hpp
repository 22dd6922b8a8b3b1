// The notice of the transient-motion plot stand-ins, the last plots that
// are not drawn yet; it goes with them.
#pragma once

namespace talvex {

inline constexpr const char* RESTORING_PLOT_NOTE = " *** NOTE: plots are not available in this version";

}  // namespace talvex
