// The distance lookups of the line characteristics held for a run of many
// force evaluations.
#pragma once

namespace talvex {

// While a CharacteristicHold lives, the characteristic tables, the level
// heights, the line-to-characteristic links and the breaking strengths are
// taken as unchanged: the distance lookup of a line
// (GET_LINESTATIC_FROM_DISTANCE) prepares the line's tables once (the
// abscissas, the rows of tension and components, and the quadratic's
// coefficients of every interval) and serves every later lookup of that
// line from them, with the same operations and so the same results as
// XLZLTEN.  Holds nest; when the last one ends, everything prepared is
// dropped, so a table changed afterwards is read afresh.  Nothing that
// changes a table may run while a hold lives.
class CharacteristicHold {
public:
    CharacteristicHold();
    ~CharacteristicHold();
    CharacteristicHold(const CharacteristicHold&) = delete;
    CharacteristicHold& operator=(const CharacteristicHold&) = delete;
};

}  // namespace talvex
