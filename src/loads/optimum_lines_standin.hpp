// Stand-in for the horizontal line forces (ROTATE, LINFOR, TOTAL_LINE_FORCE)
// that the optimum forces command uses, with the same signatures as the
// real routines of loads/mooring_horizontal.hpp.  It lives in its own
// namespace so that it cannot clash with them; the command switches to the
// real ones when they are part of the program.
#pragma once

#include <cstdint>
#include <span>

#include "model/mooring_system.hpp"

namespace talvex::optimum_standin {

using LineReals = std::span<float, MAX_LINES>;
using LineRealsIn = std::span<const float, MAX_LINES>;
using LineInts = std::span<const std::int32_t, MAX_LINES>;

void ROTATE(float x, float y, float angle, float& x_out, float& y_out);
void LINFOR(int n, std::span<const std::int32_t> list, LineInts intact, LineRealsIn tens_hor,
            LineRealsIn alfa, LineRealsIn tpx1, LineRealsIn tpx2, float& f1, float& f2, float& m);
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
inline LineReals tens_hor_field(MOORING_SYSTEM& m) { return m.line_real.column(LR_WORK3); }
inline LineReals susp_len_field(MOORING_SYSTEM& m) { return m.line_real.column(LR_WORK5); }
inline LineReals tens_anchor_field(MOORING_SYSTEM& m) { return m.line_real.column(LR_WORK6); }

}  // namespace talvex::optimum_standin
