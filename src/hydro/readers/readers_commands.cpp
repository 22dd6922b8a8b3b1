/*
 * Keeps one replaceable WZVFIN entry, created on first call; reset_wzvfin_entry puts WZVFIN back.
 */
#include "hydro/readers/readers_commands.hpp"

#include "hydro/readers/standin_wzvfin.hpp"

namespace talvex {

WzvfinEntry& wzvfin_entry() {
    static WzvfinEntry entry = WZVFIN;
    return entry;
}

void reset_wzvfin_entry() { wzvfin_entry() = WZVFIN; }

}  // namespace talvex
