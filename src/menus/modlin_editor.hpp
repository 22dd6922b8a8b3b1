// The line data editor of the SYSTEM.MODIFY menu: which lines exist, their
// characteristic, winch, break state, fairlead, initialisation option and
// parameters.  Changes that need the line positioned again set inireq (and
// tabok where the line's tables must be renewed); the mooring
// initialisation acts on these marks when the modify menu is left.
#pragma once

namespace talvex {

// Edits the lines of MOORING_SYSTEM in place (line count: element 2 of
// MOORING_SIZES).  heading: the vessel heading (rad).  unit: output unit.
// On leaving, MOORING_PRESENT is 1 when lines exist, else 0.
void MODLIN(float heading, int unit);

// The editor's one value kept between calls: the characteristic number
// last given in the characteristic item.
struct ModlinKept {
    int last_characteristic = 1;
};
ModlinKept& modlin_kept();
void reset_modlin_kept();

}  // namespace talvex
