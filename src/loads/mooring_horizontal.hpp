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

// The mooring tables the line positioning reads: per line the winch run,
// the fairlead (tpx1, tpx2), the anchor (x1ganc, x2ganc), the characteristic
// number and the intact flag; per characteristic the number of table
// points; and the characteristic tables (point, level, line) with npoints
// points per level (40), the store's own or a copy of them.  A view: it
// holds spans and addresses, never a copy.
struct LineTablesView {
    LineRealsIn xwinch, tpx1, tpx2, x1ganc, x2ganc;
    LineInts lichar, intact;
    std::span<const std::int32_t, MAX_CHARS> npocha;
    const CharGrid* tenslc = nullptr;
    const CharGrid* txlc = nullptr;
    const CharGrid* susplc = nullptr;
    const CharGrid* tenalc = nullptr;
    const CharGrid* xllc = nullptr;
    int npoints = MAX_TABLE_POINTS;
};

// The per-line state the line positioning writes: horizontal distance and
// direction, tension, horizontal tension, anchor tension and suspended
// length.  A view over the model's fields or over work columns.
struct LineStateView {
    LineReals xhor, alfa, tens, tens_hor, tens_anchor, susp_len;
};

// Brings the geometry and, by mode, the tensions of the first nlist lines
// of list up to date for the vessel at (x1, x2, heading) and sums their
// horizontal force (global axes, f1 and f2) and yaw moment (ym).
//   mode  <= 0 geometry only (xhor, alfa); 1 also tens_hor; 2 also tens;
//         3 or more also susp_len and tens_anchor
//   The characteristic tables are read at level 1 of each line.
//   tmax, lmax: the largest tension (tens_hor in mode 1, tens otherwise) of
//   an intact line and its line number (0 when none is positive; the first
//   line wins a tie).
void TOTAL_LINE_FORCE(int mode, float x1, float x2, float heading, const LineTablesView& lines, int nlist,
                      std::span<const std::int32_t> list, int input_unit, int output_unit, float pi,
                      const LineStateView& state, float& f1, float& f2, float& ym, float& tmax, int& lmax);

// The model's own fields for TOTAL_LINE_FORCE's per-line arguments:
// horizontal tension, suspended length and anchor tension are the third,
// fifth and sixth reals of line_real.
inline LineReals tens_hor_field(MOORING_SYSTEM& m) { return m.line_real.column(LR_WORK3); }
inline LineReals susp_len_field(MOORING_SYSTEM& m) { return m.line_real.column(LR_WORK5); }
inline LineReals tens_anchor_field(MOORING_SYSTEM& m) { return m.line_real.column(LR_WORK6); }

// The model's own tables and state for TOTAL_LINE_FORCE.
inline LineTablesView line_tables_view(MOORING_SYSTEM& m) {
    return {.xwinch = m.line_real.column(LR_XWINCH),
            .tpx1 = m.line_real.column(LR_TPX1),
            .tpx2 = m.line_real.column(LR_TPX2),
            .x1ganc = m.line_real.column(LR_X1GANC),
            .x2ganc = m.line_real.column(LR_X2GANC),
            .lichar = m.line_int.column(LI_LICHAR),
            .intact = m.line_int.column(LI_INTACT),
            .npocha = m.char_int.column(CI_NPOCHA),
            .tenslc = &m.char_table[CT_TENSLC - 1],
            .txlc = &m.char_table[CT_TXLC - 1],
            .susplc = &m.char_table[CT_SUSPLC - 1],
            .tenalc = &m.char_table[CT_TENALC - 1],
            .xllc = &m.char_table[CT_XLLC - 1]};
}
inline LineStateView line_state_view(MOORING_SYSTEM& m) {
    return {.xhor = m.line_real.column(LR_XHOR),
            .alfa = m.line_real.column(LR_ALFA),
            .tens = m.line_real.column(LR_TENS),
            .tens_hor = tens_hor_field(m),
            .tens_anchor = tens_anchor_field(m),
            .susp_len = susp_len_field(m)};
}

}  // namespace talvex
