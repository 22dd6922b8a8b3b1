// Initial state of one mooring line from its characteristic tables.
#pragma once

namespace talvex {

// Completes the initial state of a line once its characteristic tables are
// stored.  inilin selects what is given:
//   1 pretension tens and angle alfa: the distance xhor and the anchor
//     position follow;
//   2 distance xhor and angle alfa: the pretension and the anchor follow;
//   3 anchor position: xhor, alfa and the pretension follow.
// The characteristic is used at the distance xhor - xwinch (the run-out
// length of the winch shortens the effective distance).  fairlead is in
// vessel axes, anchor in global axes (X3 down; anchor[2] is always an input),
// pos = (X1, X2, X3, roll, pitch, heading).  tx0, ty0, tz0, susp0 and tena0
// receive the tension components, suspended length and anchor tension at
// the initial state.
// A lookup outside the tabulated range is reported as a warning on unit and
// still gives the extrapolated values.  status is 0, or negative after a
// reported failure; the outputs are then left as they were.
void LININI(int line, int inilin, float& alfa, float& tens, float& tx0, float& ty0, float& tz0,
            float& xhor, float& susp0, float& tena0, const float* fairlead, float* anchor,
            float xwinch, const float* pos, int unit, int& status);

}  // namespace talvex
