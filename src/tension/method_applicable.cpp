/*
 * Looks up the line's characteristic through lichar and its kind through linpty. For QEL on a
 * catenary or element characteristic, it scans that characteristic's segment slots for a buoy.
 */
#include "tension/method_applicable.hpp"

#include "model/mooring_system.hpp"

namespace talvex {

bool METHOD_APPLICABLE(int IL, std::string_view METHOD, int ITRFIL) {
    if (IL < 1 || IL > MAX_LINES) return false;
    MOORING_SYSTEM& m = mooring_system();
    const int k = m.lichar(IL);
    if (k < 1 || k > MAX_CHARS) return false;
    const int type = m.linpty(k);
    if (type == 1) return METHOD == "QS ";
    // This test comes after the table test, so a tension-table characteristic stays quasi-static
    // only even when ITRFIL covers its number.
    if (ITRFIL >= k) return true;
    if (type != 2 && type != 3) return false;
    if (METHOD != "QEL") return true;
    const int first = m.ifseg(k), n = m.nseg(k);
    // Covers slots ifseg to ifseg+nseg-1; a slot number outside 1..MAX_SEG_SLOTS is skipped, not
    // counted as a buoy.
    for (int s = first; s < first + n; ++s)
        if (s >= 1 && s <= MAX_SEG_SLOTS && m.ibuoy(s) > 0) return false;
    return true;
}

}  // namespace talvex
