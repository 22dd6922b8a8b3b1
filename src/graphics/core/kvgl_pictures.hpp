// Pictures: all drawing happens inside a picture of the current
// workstation.
#pragma once

namespace kvgl {

// Routine 60: begins picture n (1..268435455) on the current workstation;
// a picture still open is ended first.
void BGNPIC(int n);
// Ends the open picture: class 10/0, control 69 on a storing workstation,
// the picture state cleared, control 66.
void END_PICTURE();
// Routine 61: without an open picture error 008 is reported once and
// nothing is sent.
void ENDPIC();

}  // namespace kvgl
