// The PRINT/DRAW/STORE POSITIONING SYSTEM DATA menu of the SYSTEM menu.
#pragma once

#include <span>

namespace talvex {

// work: the work array (its length is the span's); position: the vessel
// position (6); depth: the water depth of the motion transfer functions.
// The workers report their own failures; the menu is shown again until
// Return (or an aborted answer).
void PRINT_SYSTEM_MENU(std::span<float> work, std::span<float> position, float& depth);

// The split of the work array for the curve workers: with m the largest
// number of finite elements of a characteristic, the workers get the array
// from element 5m + 6 on (n - 5m - 5 values, `length`) in three areas of
// `area` values each.  area < 1 when the array is too small.
struct CurveWorkSplit {
    long long start = 0;  // 1-based element of the work array
    long long length = 0;
    long long area = 0;
};
CurveWorkSplit curve_work_split(long long n, long long m);

}  // namespace talvex
