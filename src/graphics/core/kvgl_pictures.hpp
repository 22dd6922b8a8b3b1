// Pictures: all drawing happens inside a picture of the current
// workstation.
#pragma once

namespace kvgl {

// Ends the open picture: class 10/0, control 69 on a storing workstation,
// the picture state cleared, control 66.
void END_PICTURE();
// Routine 61: without an open picture error 008 is reported once and
// nothing is sent.
void ENDPIC();

}  // namespace kvgl
