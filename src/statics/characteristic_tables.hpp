// The module line_characteristic: the characteristic tables of every line
// (static line state against the horizontal fairlead-anchor distance, at one
// or two vertical levels of the fairlead), the procedures that store, fetch
// and copy them, and the lookups by distance and by tension.
//
// The tables live in MOORING_SYSTEM (char_table, (point, level, LINE) =
// (40, 2, 100) each, and char_levels (level, characteristic)); this module
// reaches them through LINE_VIEWS and owns no storage.  npocha, nvl and the
// level heights belong to the characteristic, the tables to the line.
//
// Public argument order of the tables: xl, ten, tx, ty, tz, tena, susp (the
// anchor tension before the suspended length; the store keeps susplc before
// tenalc).  A table argument is a (point, level) array; strided sections of
// larger arrays are accepted.  An absent optional argument is skipped.
//
// set_, get_ and copy_characteristic return nothing: a refused call (a line
// or characteristic number out of range, a wrong point or level count) is
// reported through TVQERR_LINES with severity 1, which raises ERROR_FLAG,
// and stores or copies nothing.  The lookups below return their status.
#pragma once

#include <array>
#include <optional>

#include "model/mooring_system.hpp"
#include "numerics/strided.hpp"

namespace talvex {

using CharLevelsIn = StridedView<const float>;
using CharLevelsOut = StridedView<float>;
using CharTableIn = StridedView2<const float>;
using CharTableOut = StridedView2<float>;

// Stores the tables of one line.  The extents (P, L) of xl fix the part
// written: points 1..P of levels 1..L (P must equal npocha of the line's
// characteristic, at most 40; L at most nvl, at most 2).  zl, when present,
// gives the level heights of levels 1..L of the characteristic.  Points
// beyond P and levels beyond L keep their contents.  A present table or zl
// argument smaller than (P, L) is a programming fault and throws
// std::invalid_argument before anything is stored.
void set_characteristic(int line, std::optional<CharLevelsIn> zl, CharTableIn xl,
                        std::optional<CharTableIn> ten = std::nullopt,
                        std::optional<CharTableIn> tx = std::nullopt,
                        std::optional<CharTableIn> ty = std::nullopt,
                        std::optional<CharTableIn> tz = std::nullopt,
                        std::optional<CharTableIn> tena = std::nullopt,
                        std::optional<CharTableIn> susp = std::nullopt);

// Copies the tables of one line out: each present output is filled to its own
// extents (at most 40 points and 2 levels are read; anything beyond stays as
// it was), with no check against npocha or nvl.
void get_characteristic(int line, std::optional<CharLevelsOut> zl,
                        std::optional<CharTableOut> xl = std::nullopt,
                        std::optional<CharTableOut> ten = std::nullopt,
                        std::optional<CharTableOut> tx = std::nullopt,
                        std::optional<CharTableOut> ty = std::nullopt,
                        std::optional<CharTableOut> tz = std::nullopt,
                        std::optional<CharTableOut> tena = std::nullopt,
                        std::optional<CharTableOut> susp = std::nullopt);

// Copies the level heights of the source line's characteristic to the target
// line's characteristic and the seven tables of the source line to the
// target line; both characteristics must have the same npocha and nvl.
void copy_characteristic(int target_line, int source_line);

// Line state at the horizontal distance x (m) and fairlead-anchor vertical
// distance z (m): total tension ten, components tcomp (3 reals: along the
// line, normal to its plane, vertical), anchor tension tena (N) and
// suspended length susp (m); a null pointer is an absent output.  On failure
// the error flag is raised, a report written and every output left as it
// was.  Returns the lookup status (0, or negative after the report).
int GET_LINESTATIC_FROM_DISTANCE(int line, float x, float z, float* ten = nullptr,
                                 float* tcomp = nullptr, float* tena = nullptr,
                                 float* susp = nullptr);

// The inverse: the horizontal distance x (m) and the rest at a total tension
// t (N).
int GET_LINESTATICS_FROM_TENSION(int line, float t, float z, float* x = nullptr,
                                 float* tcomp = nullptr, float* tena = nullptr,
                                 float* susp = nullptr);

// ---- the table lookup ---------------------------------------------------------

// Interpolation in a characteristic of npocha points and nvl levels:
//   mode  0 total tension, 1 components, 2 both, 3 all six results
//   x     abscissa (distance, or total tension in the inverse use) of x_t
//   z     ZL of the query; levels are mixed linearly in ZL (zlv: ZL of each
//         level), extrapolating outside them; within 0.001 m of level 1's ZL
//         level 1 alone is taken
//   ten .. tena  results (zero first; a result the mode does not ask for
//         stays 0)
//   outside  -1 when x lay below or beyond the abscissas of the last level
//         processed, else 0 (unwritten on failure)
//   status   0, or -1 after a report on unit (fewer than 3 or more than 40
//         points, levels other than 1 or 2)
// Inside the table a three-point quadratic is used; below it the first
// point's values, beyond it the straight line through the last two points.
void XLZLTEN(int mode, float x, float z, CharTableIn ten_t, CharTableIn tx_t, CharTableIn ty_t,
             CharTableIn tz_t, CharTableIn susp_t, CharTableIn tena_t, CharTableIn x_t,
             int npocha, const float* zlv, int nvl, float& ten, float& tx, float& ty, float& tz,
             float& susp, float& tena, int& outside, int& status, int unit);

// The search hint of XLZLTEN: the index of the tabulated point found last
// (-1 before the first search).  It is checked against the table before
// use, so no result depends on it.
struct XLZLTEN_HINT {
    int k = -1;
    // The located index each line's lookups left, by distance (0) and by
    // tension (1): the lines of a mooring are looked up in turn, and each
    // finds its own last place again.
    std::array<std::array<int, MAX_LINES + 1>, 2> line_k{};
};
XLZLTEN_HINT& xlzlten_hint();
void reset_xlzlten_hint();

// Lines whose state was read past the end of their characteristic, or whose
// fairlead tension passed their breaking strength, since the record was
// last reported: one entry per line number, the largest excursion kept.
// The distance lookup fills it; the commands that compute vessel forces
// report it once per command (and clear it).
struct CHARACTERISTIC_EXCURSIONS {
    std::array<float, MAX_LINES> distance{};   // largest distance past the last point, m (0: none)
    std::array<float, MAX_LINES> table_end{};  // last tabulated distance, m
    std::array<float, MAX_LINES> tension{};    // largest tension above the breaking strength, N (0: none)
    std::array<float, MAX_LINES> breaking{};   // breaking strength of the line, N
};
CHARACTERISTIC_EXCURSIONS& characteristic_excursions();
void reset_characteristic_excursions();

// Notes the state of one line: horizontal distance x (m) against the last
// tabulated distance x_end (m), fairlead tension (N) against the smallest
// breaking strength of the line's segments.
void NOTE_LINE_EXCURSION(int line, float x, float x_end, float tension);

// Writes one warning line per noted excursion, on the screen unit and on
// the report unit (a unit that is not open is skipped), in line order, then
// clears the record.  Returns the number of warnings.
int REPORT_CHARACTERISTIC_EXCURSIONS(int screen_unit, int report_unit);

}  // namespace talvex
