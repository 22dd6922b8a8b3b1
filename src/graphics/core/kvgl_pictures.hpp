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
// The segment-file operations (kvgl_segment_file.cpp): 1 start a segment
// for picture argument, 2 end it, 3 delete picture argument, 4 append the
// full transfer buffer, 5 close every library file, 6 report an illegal
// code.
void G1LIB(int code, int argument);
// Routine 61: without an open picture error 008 is reported once and
// nothing is sent.
void ENDPIC();

}  // namespace kvgl
