// Picture identification: which recorded picture, and which nested group
// inside it, lies under a pick aperture (a rectangle around the pick
// position, or a pick polygon) on the current workstation.  Records are
// tested topmost first, in integer device units (8192 per normalised
// unit); a second request continues after the last hit.
#pragma once

namespace kvgl {

// Operations 9 (define the pick polygon), 5 (start) and 7 (next) of
// REPLAY_PICTURE; the caller fills the instruction block and the real
// answer words (pick position and aperture) first; the result comes back
// in instruction words 1 to 10.
void IDENTIFY_PICTURE(int operation);

// The geometric tests, on the pick state of the picture memory.
int APERTURE_OUTCODE(int X, int Y);
void CROSSING_PARITY(int X0, int Y0, int X1, int Y1, int& parity);
bool SEGMENT_CROSSES_POLYGON(int X0, int Y0, int X1, int Y1);
bool POINT_IN_POLYGON(int X, int Y);
int CIRCLE_HITS_APERTURE(int cx, int cy, int sx, int sy, int ex, int ey, int direction);

}  // namespace kvgl
