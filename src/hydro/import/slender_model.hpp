// The slender-element hull model: horizontal pontoons, vertical columns and
// cylinders of any orientation, on which the viscous precalculation
// evaluates linearised drag.  Coordinates in metres in the vessel's axes,
// x and y horizontal, z upwards from the still-water level.
#pragma once

#include <array>

namespace talvex {

// Sizes of the element tables.
inline constexpr int SLENDER_MAX_PONTOONS = 20;
inline constexpr int SLENDER_MAX_COLUMNS = 16;
inline constexpr int SLENDER_MAX_CYLINDERS = 50;
inline constexpr int PONTOON_VALUES = 9;
inline constexpr int COLUMN_VALUES = 6;
inline constexpr int CYLINDER_VALUES = 9;

// Record i of a table holds element i, fields in file order.
using PontoonTable = std::array<std::array<float, PONTOON_VALUES>, SLENDER_MAX_PONTOONS>;
using ColumnTable = std::array<std::array<float, COLUMN_VALUES>, SLENDER_MAX_COLUMNS>;
using CylinderTable = std::array<std::array<float, CYLINDER_VALUES>, SLENDER_MAX_CYLINDERS>;

// Fields of a pontoon record: axis height, the two ends, and the drag
// factors; fh1 x fh2 acts on horizontal flow, fv1 x fv2 on vertical flow.
enum PontoonField { PON_Z,
                    PON_X1,
                    PON_Y1,
                    PON_X2,
                    PON_Y2,
                    PON_FH1,
                    PON_FV1,
                    PON_FV2,
                    PON_FH2 };
// Fields of a column record: axis position, the two end heights (either
// order), diameter and drag coefficient.
enum ColumnField { COL_X,
                   COL_Y,
                   COL_ZA,
                   COL_ZB,
                   COL_D,
                   COL_CD };
// Fields of a cylinder record: the two ends, diameter, a spare value that
// is read and never used, drag coefficient.
enum CylinderField { CYL_X1,
                     CYL_Y1,
                     CYL_Z1,
                     CYL_X2,
                     CYL_Y2,
                     CYL_Z2,
                     CYL_D,
                     CYL_SPARE,
                     CYL_CD };

// READ_SLENDER_MODEL statuses (nothing is reported here; the caller reports).
inline constexpr int SLENDER_READ_ERROR = -1;  // end of file or a value that is no number
inline constexpr int SLENDER_TOO_MANY = -2;    // a count beyond its table

// Reads the model from unit, which the caller has opened (and closes): the
// three counts, zref, then npon pontoons of 9 values, ncol columns of 6 and
// ncyl cylinders of 9, each with one list-directed read that may run over
// several lines and drops the rest of its last line.  A count of 0 or less
// reads nothing of its kind.  The tables are cleared by the caller; a count
// beyond its table is refused (SLENDER_TOO_MANY) before any element is read.
// status: 0, or one of the negative statuses above.
void READ_SLENDER_MODEL(int unit, int& npon, int& ncol, int& ncyl, float& zref, PontoonTable& pontoons,
                        ColumnTable& columns, CylinderTable& cylinders, int& status);

}  // namespace talvex
