// Until FMTOT is in this build the equilibrium has no force to solve for:
// the stand-in reports that and fails, so no position is ever taken from it.
#include "loads/equilibrium_fmtot_standin.hpp"

#include "app/tvqerr.hpp"

namespace talvex {

void EQUILIBRIUM_FMTOT(std::span<float>, std::span<const float>, std::span<const float>, int unit,
                       int& status) {
    TVQERR("FMTOT", 1, {"The total force is not available in this version"}, SEVERITY_ERROR, unit);
    status = -1;
}

}  // namespace talvex
