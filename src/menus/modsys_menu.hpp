// The SYSTEM.MODIFY menu: dispatches to the model's editors (lines,
// characteristics, buoys, wave-drift damping, thrusters, ATA, statistics,
// environment) and runs the small dialogues of its own (ATA on/off,
// reference point, new vessel position, fixed external force).  Leaving the
// menu checks the characteristic references, settles the ATA state against
// the thrusters, refreshes the breaking loads and brings the mooring up to
// date.  Edits go straight into the shared model.
#pragma once

#include <functional>
#include <span>

#include "services/io_units.hpp"

namespace talvex {

// units: the unit vector (element 2 the output unit, element 4 the report
// unit).  rwork, iwork: work space of the SYSTEM menu.  six_dof: nonzero
// for a 6-degree-of-freedom run.  position: VESSEL_POSITION (6).
// refpoint: REFERENCE_POINT.  duration: SHORT_TERM_DURATION (s).  The
// error flag is cleared on entry; the menu returns at once when its own
// start-up raises it.
void MODSYS(std::span<int, UNIT_VECTOR_LENGTH> units, std::span<float> rwork, std::span<int> iwork,
            int six_dof, std::span<float> position, std::span<float, 3> refpoint, float& duration);

// The routines the menu runs when it is left.  The program uses the real
// ones; tests install recording doubles and reset afterwards.
struct ModsysServices {
    // As RECHCK: unit, nlin, maxlin, nlchar, nused, nbuoy, status.
    std::function<void(int, int, int, int, int, int, int&)> RECHCK;
    // As INIMOOR: status, position, ask.
    std::function<void(int&, std::span<const float>, int)> INIMOOR;
};
ModsysServices& modsys_services();
void reset_modsys_services();

// The flag word shared by the pause of item 1 and the "ATA system has not
// been defined" message: the pause shows its prompt line only once that
// message has been shown in the run.
int& modsys_pause_prompt_flag();

}  // namespace talvex
