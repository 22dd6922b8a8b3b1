// RESTORING FORCE/MOMENT: the force of the mooring system (and, on request,
// of the thrusters) on the vessel at eleven offsets along a horizontal
// direction or at eleven rotations about the vertical axis, with the
// largest line tension at each, and the stiffness matrix of the mooring
// system at the present position.
#pragma once

#include <span>

namespace talvex {

// six_dof: the run's six-degrees-of-freedom flag.  position: the vessel
// position vector of 6 components (X1, X2, X3 in m; roll, pitch, yaw in
// rad); in 3 degrees of freedom X1, X2 and yaw are used.  The vessel is not
// moved: every offset and rotation is applied to a working copy.  Questions
// on the dialogue, tables on the output unit and on request on the report
// unit; curve files "restor.npl" and "ten_res.npl" on the curve-file unit
// when the results go to the report file at file level 5.  Failures are
// reported under "PDRES"; a negative dialogue status ends the command.
void PDRES(bool six_dof, std::span<const float> position);

}  // namespace talvex
