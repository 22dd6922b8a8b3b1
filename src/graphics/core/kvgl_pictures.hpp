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
// The segment-file operations.  No segment file is ever opened in this
// system, so codes 1 to 5 find nothing to do; code 6 reports an illegal
// code on the print unit.
void G1LIB(int code, int argument);
// Routine 61: without an open picture error 008 is reported once and
// nothing is sent.
void ENDPIC();

}  // namespace kvgl
