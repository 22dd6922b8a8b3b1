// The precalculation that the SYSTEM menu runs before every item but READ
// SYSTEM: the listing of the vessel's wave-frequency motion transfer
// functions, and the mooring initialisation at the present position.
#pragma once

#include <functional>
#include <span>

namespace talvex {

// The listing file, written on unit 52 when the file level IFILE is 5.
inline constexpr const char* WFMTRAN_FILE = "wfmtran.out";
inline constexpr int WFMTRAN_UNIT = 52;

// While PRECAL_STATE() is pending, the viscous precalculation runs first.
// position: the vessel position (3 or 6 components); single_line: 1 when
// the user goes on to the single-line computations, handed on unchanged to
// the mooring initialisation.  status: 0, or the negative status of the
// mooring initialisation.  A listing that cannot be written is a warning
// (under "PRECAL" on the message unit) and changes nothing else.
void PRECAL(std::span<const float> position, int single_line, int& status);

// PRECAL_STATE() values: the viscous precalculation is pending (1), or it
// has stored its transfer functions (2).
inline constexpr int PRECAL_PENDING = 1;
inline constexpr int PRECAL_DONE = 2;

// The viscous precalculation that PRECAL runs first while PRECAL_STATE() is
// pending: on a unidirectional sea, WAMADM with the model file "wam.inp"
// and the present wave spectrum; after its success PRECAL_STATE() and
// wfm_status are 2.  Any other sea is refused with a warning and nothing
// changes.  A failure of WAMADM has been reported and leaves the state
// pending and the transfer functions as they were.
void VISCOUS_PRECALCULATION();

// Writes the listing of the transfer functions of VESSEL_HYDRO_DATA on
// WFMTRAN_FILE.  Returns false (after closing the unit) when the file could
// not be opened or written.
bool WRITE_WFMTRAN_FILE();

// The mooring initialisation that PRECAL runs when a mooring system has
// been read: (status, position, single-line flag).  Tests install doubles.
using InimoorRoutine = std::function<void(int&, std::span<const float>, int)>;
struct PrecalServices {
    InimoorRoutine INIMOOR;
};
PrecalServices& precal_services();
// Back to the program's own routine.
void reset_precal_services();

}  // namespace talvex
