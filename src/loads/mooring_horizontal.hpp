// Horizontal line forces for the computations in the horizontal plane
// (X1, X2, heading), and the plane turn of a horizontal vector.
//
// Per-line arrays are indexed by line number: entry n - 1 of a span holds
// line n, as the columns of the model's line tables are laid out.
#pragma once

#include <cstdint>
#include <span>

#include "model/mooring_system.hpp"

namespace talvex {

using LineReals = std::span<float, MAX_LINES>;
using LineRealsIn = std::span<const float, MAX_LINES>;
using LineInts = std::span<const std::int32_t, MAX_LINES>;

// (x out, y out) = (c x + s y, -s x + c y), c and s the cosine and sine of
// angle: with the heading it turns a global vector into vessel axes, with
// minus the heading a vessel-axes vector into global axes.
void ROTATE(float x, float y, float angle, float& x_out, float& y_out);

// Horizontal force (f1, f2, vessel axes) and yaw moment m of the first n
// lines of list from their stored horizontal tensions and directions
// relative to the heading; broken lines (intact 0) are skipped.
void LINFOR(int n, std::span<const std::int32_t> list, LineInts intact, LineRealsIn tens_hor,
            LineRealsIn alfa, LineRealsIn tpx1, LineRealsIn tpx2, float& f1, float& f2, float& m);

// Brings the geometry and, by mode, the tensions of the first nlist lines
// of list up to date for the vessel at (x1, x2, heading) and sums their
// horizontal force (global axes, f1 and f2) and yaw moment (ym).
//   mode  <= 0 geometry only (xhor, alfa); 1 also tens_hor; 2 also tens;
//         3 or more also susp_len and tens_anchor
//   The characteristic tables are read at level 1 of each line; npoints is
//   the number of table points per line (40); npocha is per characteristic.
//   tmax, lmax: the largest tension (tens_hor in mode 1, tens otherwise) of
//   an intact line and its line number (0 when none is positive; the first
//   line wins a tie).
void TOTAL_LINE_FORCE(int mode, float x1, float x2, float heading, LineRealsIn xwinch,
                      LineRealsIn tpx1, LineRealsIn tpx2, LineRealsIn x1ganc, LineRealsIn x2ganc,
                      const CharGrid& tenslc, const CharGrid& txlc, const CharGrid& susplc,
                      const CharGrid& tenalc, const CharGrid& xllc, int npoints,
                      std::span<const std::int32_t, MAX_CHARS> npocha, int nlist,
                      std::span<const std::int32_t> list, LineInts lichar, LineInts intact,
                      int input_unit, int output_unit, float pi, LineReals xhor, LineReals alfa,
                      LineReals tens, LineReals tens_hor, LineReals tens_anchor,
                      LineReals susp_len, float& f1, float& f2, float& ym, float& tmax,
                      int& lmax);

// The model's own fields for TOTAL_LINE_FORCE's per-line arguments:
// horizontal tension, suspended length and anchor tension are the third,
// fifth and sixth reals of line_real.
inline LineReals tens_hor_field(MOORING_SYSTEM& m) { return m.line_real.column(LR_WORK3); }
inline LineReals susp_len_field(MOORING_SYSTEM& m) { return m.line_real.column(LR_WORK5); }
inline LineReals tens_anchor_field(MOORING_SYSTEM& m) { return m.line_real.column(LR_WORK6); }

}  // namespace talvex
