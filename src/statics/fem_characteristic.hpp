// Characteristic table of a finite-element line: one vertical level, stepped
// in the horizontal fairlead force from the force at which the fairlead
// tension reaches the line's maximum tension down to an estimated minimum.
#pragma once

#include <span>

namespace talvex {

// Builds one level of the characteristic of line `line`.  The number of
// points n is the extent of xl (3 to 40); every other output array holds at
// least n values.  Current: ncur levels of zlev (depth), ucur (in the line's
// plane), vcur (normal to it).  zl: vertical distance fairlead to anchor at
// this level; zves is not used.  Per point: xl distance, ten tension, tx, ty,
// tz its components, susp suspended length, tena anchor tension, extra the
// compression at the anchor node.  mode 1 asks the user for the force range;
// -1 reuses the range of the previous call; other values take the estimate.
// status: 0 success (a table completed with dummy entries after the warning
// included), negative after a reported failure or an aborted question.
void LICHA2(int line, int ncur, std::span<const float> zlev, std::span<const float> ucur,
            std::span<const float> vcur, float zves, float zl, std::span<float> xl, std::span<float> ten,
            std::span<float> tx, std::span<float> ty, std::span<float> tz, std::span<float> susp,
            std::span<float> tena, std::span<float> extra, int mode, int& status);

// The line configuration routine LICHA2 calls for each point (LICON2's
// arguments); the form below lets a test put a routine of its own in place.
using FemConfigurationRoutine = void (*)(int, int, float, float, int, std::span<const float>,
                                         std::span<const float>, std::span<const float>, std::span<float>,
                                         std::span<float>, std::span<float>, std::span<float>, float&, float&,
                                         float&, float&, float&, float&, float&, float&, int, float&, int&,
                                         int, int&);

void LICHA2(int line, int ncur, std::span<const float> zlev, std::span<const float> ucur,
            std::span<const float> vcur, float zves, float zl, std::span<float> xl, std::span<float> ten,
            std::span<float> tx, std::span<float> ty, std::span<float> tz, std::span<float> susp,
            std::span<float> tena, std::span<float> extra, int mode, int& status,
            FemConfigurationRoutine configure);

}  // namespace talvex
