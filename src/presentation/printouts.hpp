// The printouts of the positioning system: vessel position, ATA state,
// lines and thrusters; line characteristics and buoys; the motion transfer
// functions.  Each prints on the output unit first and, when the user asks
// for it, once more on the report unit.
#pragma once

#include <span>
#include <string>

namespace talvex {

// scale_density: the scale (full over model; model scale above 1) and the
// water density (t/m3).  position: X1, X2, X3 (m), roll, pitch, heading
// (rad).  In a long-term run it also offers values for the save list.
void PRSYS(std::span<const float, 2> scale_density, std::span<const float, 6> position);

// deg_per_rad: the degree factor of the angles; text_length: the length of
// the text buffer of the caller (not used beyond it); units: the unit table
// from the input unit on (entry 2 output, entry 4 report).
void PRINT_CHAR_BUOY(std::span<const float, 2> scale_density, float deg_per_rad, int text_length,
                     std::span<int> units);

// The vessel's motion transfer functions, one motion component per choice:
// nfre frequencies and ndir directions of the imported table, the water
// depth (m) of the wave number, the 132-character identification (72
// printed).
void PRINT_TRANSFER_FUNCS(std::span<int> units, int nfre, int ndir, float depth, const std::string& text);

}  // namespace talvex
