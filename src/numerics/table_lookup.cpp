// Piecewise linear table look-up with extrapolation rules, and the small
// helpers that go with it.
#include "numerics/table_lookup.hpp"

#include <string>

#include "numerics/tables.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

namespace {

// Heading shared by every LINEEX message, including the one added after a LINCOF failure, so each
// message names LINEEX after a blank line.
const char* const LINEEX_HEADER = "     ** Error in routine LINEEX **";

// Out-of-range message for a side whose extrapolation is switched off.
void report_out_of_range(int unit, bool upper, float x, int i, float xi, int n) {
    // A negative unit silences the message; the caller has already set y and status, so this call
    // only writes.
    if (unit < 0) return;
    fio::write_line(unit, "");
    fio::write_line(unit, LINEEX_HEADER);
    if (upper) {
        fio::write_line(unit, "     X is out of range , Upper side");
        fio::write_line(unit, "     Upper side extrapolation not allowed (IEXU=0)");
    } else {
        fio::write_line(unit, "     X is out of range , Lower side");
        fio::write_line(unit, "     Lower side extrapolation not allowed (IEXL=0)");
    }
    // The end index is n for an upper miss and 1 for a lower one, and XX(I) is that end key.
    fio::write_line(unit, "X= " + fio::edit_E(x, 10, 4) + " I= " + fio::edit_I(i, 8) + " XX(I)= " +
                              fio::edit_E(xi, 10, 4) + " N= " + fio::edit_I(n, 8));
}

// Reached for any mode outside 0 to 3; the caller has already zeroed y and set status -3.
void report_undefined_mode(int unit, bool upper, int mode) {
    if (unit < 0) return;
    fio::write_line(unit, "");
    fio::write_line(unit, LINEEX_HEADER);
    if (upper) {
        fio::write_line(unit, "     Undefined upper side extrapolation parmeter");
        fio::write_line(unit, "     IEXU = " + fio::edit_I(mode, 8));
    } else {
        fio::write_line(unit, "     Undefined lower side extrapolation parmeter");
        fio::write_line(unit, "     IEXL = " + fio::edit_I(mode, 8));
    }
}

// y on the line through points p and q (1-based); status -3 after LINCOF's
// own message when the two abscissas are equal.
void line_through(const float* XX, const float* YY, int p, int q, float x, float& y, int& status,
                  int unit) {
    float a = 0.0f, b = 0.0f;
    int lcode = 0;
    // On failure LINCOF writes its own message first and this adds the LINEEX heading after it; y
    // is left as it was and LINCOF's -1 becomes -3.
    LINCOF(XX[p - 1], YY[p - 1], XX[q - 1], YY[q - 1], a, b, unit, lcode);
    if (lcode != 0) {
        status = -3;
        if (unit >= 0) {
            fio::write_line(unit, "");
            fio::write_line(unit, LINEEX_HEADER);
        }
        return;
    }
    // Example: points (1, 2) and (3, 6) give a = 2 and b = 0, so x = 2.5 gives y = 5.
    y = a * x + b;
    status = 0;
}

}  // namespace

// Example: (1, 2) and (3, 8) give dx = 2, a = 3 and b = 2 - 3 = -1.
void LINCOF(float x1, float y1, float x2, float y2, float& a, float& b, int unit, int& status) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    if (dx != 0.0f) {
        a = dy / dx;
        b = y1 - a * x1;
        status = 0;
        return;
    }
    status = -1;
    if (unit < 0) return;
    fio::write_line(unit, "");
    fio::write_line(unit, "     ** Error in routine LINCOF **");
    fio::write_line(unit, "");
    fio::write_line(unit, "     Impossible to calculate line coeff. ,");
    // When dy is also zero the two points coincide, which gets its own wording.
    fio::write_line(unit, dy == 0.0f ? "     Input points are equal" : "     X-coord of input points are equal");
}

void LINEEX(const float* XX, const float* YY, int n, float x, float YL, float YU, int IEXL,
            int IEXU, float& y, int& status, int unit) {
    if (n < 1) {
        // No table to look in: nothing is read, y keeps its value.
        status = -3;
        if (unit >= 0) {
            fio::write_line(unit, "");
            fio::write_line(unit, LINEEX_HEADER);
            fio::write_line(unit, "     Empty table , N =" + fio::edit_I(n, 8));
        }
        return;
    }
    int k = 0;
    // k is the last index at or before x in the table's direction. Example: XX = {0, 1, 2} and x =
    // 1.5 give k = 2, so the line through points 2 and 3 is used.
    BISECT_TABLE(StridedView<const float>(XX, n), n, x, k);

    // x exactly on the last key gives k = n, so it lands in the upper branch below rather than
    // here.
    if (k >= 1 && k < n) {
        line_through(XX, YY, k, k + 1, x, y, status, unit);
        return;
    }
    // A one-point table has no end pair: the line step then reports the
    // equal points instead of reading past the table.
    const bool upper = (k == n);
    // end is the table point on the missed side: 1 below and n above.
    const int end = upper ? n : 1;
    const int mode = upper ? IEXU : IEXL;
    switch (mode) {
        case 0:
            // Equality with the last key is a table point, not an extrapolation. The lower side
            // needs no such test because bisection already places x == XX[0] inside the table.
            if (upper && x == XX[n - 1]) {
                y = YY[n - 1];
                status = 0;
                return;
            }
            y = 0.0f;
            // Below the table y becomes 0 with status -1; above it y becomes 0 with status -2.
            status = upper ? -2 : -1;
            report_out_of_range(unit, upper, x, end, XX[end - 1], n);
            return;
        case 1:
            // The end pair is (n - 1, n) above or (1, 2) below. With n = 1 both indices are 1, so
            // LINCOF sees equal points and status becomes -3.
            if (upper)
                line_through(XX, YY, n > 1 ? n - 1 : 1, n, x, y, status, unit);
            else
                line_through(XX, YY, 1, n > 1 ? 2 : 1, x, y, status, unit);
            return;
        case 2:
            // Mode 2 holds the end value, which is YY[0] below and YY[n - 1] above.
            y = YY[end - 1];
            status = 0;
            return;
        case 3:
            y = upper ? YU : YL;
            status = 0;
            return;
        default:
            y = 0.0f;
            status = -3;
            report_undefined_mode(unit, upper, mode);
            return;
    }
}

// Scans from the top down for the first entry above value. Example: table {5, 4, 3, 2} with value
// 3.5 returns 2.
int NWFUNC(int n, const float* table, float value, int unit, int& status) {
    if (n < 1) {
        status = -1;
        if (unit >= 0) {
            fio::write_line(unit, "");
            fio::write_line(unit, "       ***** ERROR IN ROUTINE NWFUNC *****");
            fio::write_line(unit, "");
            fio::write_line(unit, "       NWFUNC = " + fio::edit_I(0, 20) + "       NNW    = " +
                                      fio::edit_I(n, 20) + "       EPS    = " + fio::edit_E(value, 12, 5) +
                                      "       IERR=" + fio::edit_I(0, 5));
        }
        return 0;
    }
    status = 0;
    for (int i = n; i >= 1; --i) {
        if (table[i - 1] > value) return i;
    }
    // 1 comes both when only table[0] exceeds value and when no entry does.
    return 1;
}

void MAX_WITH_INDEX(const float* array, int n, float& largest, int& position, int stride) {
    // The most negative finite float is the start. Strict > keeps the first of equal maxima, and
    // no element equal to the start value can replace it, which leaves position 0.
    largest = -3.4028235e38f;
    position = 0;
    for (int i = 1; i <= n; ++i) {
        // Element i (1-based) sits (i - 1) * stride places from array.
        const float v = array[static_cast<long>(i - 1) * stride];
        if (v > largest) {
            largest = v;
            position = i;
        }
    }
}

}  // namespace talvex
