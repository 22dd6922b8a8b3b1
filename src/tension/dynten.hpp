// Dynamic tension of one mooring line: the static, LF, WF and combined
// extreme tension at the fairlead and at the anchor, and the governing
// tension and safety factor of every segment, for the quasi-static ("QS "),
// the simplified dynamic ("QEL") and the finite-element ("FEM", the
// frequency-domain line model on a long-crested sea) wave-frequency methods.
#pragma once

#include <span>
#include <string_view>

#include "numerics/strided.hpp"
#include "services/io_units.hpp"

namespace talvex {

inline constexpr int DYNTEN_FAIR_SLOTS = 23;  // TFAIR holds at least this many
inline constexpr int DYNTEN_ANCH_SLOTS = 21;  // TANCH holds at least this many
inline constexpr int DYNTEN_SEG_SLOTS = 22;   // TSEG rows needed with LSEG

// The element method takes long-crested waves only: false, with the error
// said, when the sea state holds two or more wave directions (a calm sea
// passes).  The tension commands ask once, before their loop over the lines.
bool FEM_WAVES_ACCEPTED();

// IL line; MODE "MAX" or "MIN"; IUNITS the unit vector (2 output, 4 report,
// 11 table look-up errors); ITRFIL, IPRINT passed to the simplified dynamic
// model; LWF, LLF the WF and LF motion included (LLF cleared when the vessel
// has no wave-drift coefficients); METHOD "QS ", "QEL" or "FEM"; POS the
// six-word vessel position (word 6 the heading); L6DOF six degrees of
// freedom, else (X1, X2, heading); NEWLIN (re)builds the LF model and comes
// back false; LSEG also fills TSEG; DURATION of the sea state (s).
// Outputs: XMOT the governing fairlead motion (m), ANGREL the direction from
// fairlead to anchor relative to the heading, ELEV the elevation of the WF
// motion (set with WF motion by "QS " and "QEL" only), TFAIR (>= 23) and
// TANCH (>= 21) the result slots (1-based slot k in element k - 1),
// TSEG(slot, segment).
// TFAIR, TANCH and TSEG (within its own extents) are zeroed once the entry
// checks have passed.  LCOMB takes the LF significant position as the WF
// reference.  ISTAT 0, or negative after a reported failure.
void DYNTEN(int IL, std::string_view MODE, std::span<const int, UNIT_VECTOR_LENGTH> IUNITS, int ITRFIL,
            int IPRINT, bool LWF, bool& LLF, std::string_view METHOD, std::span<const float> POS, bool L6DOF,
            bool& NEWLIN, bool LSEG, float DURATION, float& XMOT, float& ANGREL, float& ELEV,
            std::span<float> TFAIR, std::span<float> TANCH, StridedView2<float> TSEG, bool LCOMB, int& ISTAT);

}  // namespace talvex
