// Interpolation in a line characteristic table.
#include "numerics/characteristic_interp.hpp"

#include <algorithm>
#include <string>

#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "numerics/lookup_dialogue.hpp"

namespace talvex {

// Forms the abscissa part once and then the value for the single ordinate column, so the result
// matches what XLTEN gets per column.
void QUAD_INTERP_3PT(int mode, float x1, float y1, float x2, float y2, float x3, float y3,
                     float x, float& y) {
    y = QUAD_INTERP_3PT_VALUE(mode, QUAD_INTERP_3PT_PLACE(x1, x2, x3, x), y1, y2, y3);
}

namespace {

// Writes the note shared by the three places in XLTEN that find equal abscissas among the points
// they would divide by.
void report_equal_abscissas(int IOUT, int LINE) {
    fio::write_line(IOUT, "");
    fio::write_line(IOUT, " ***** Module XLTEN ");
    fio::write_line(IOUT, "     EQUAL ABSCISSAS IN TABLE OF LINE" + fio::edit_I(LINE, 3));
}

}  // namespace

void XLTEN(int IPRINT, int LINE, float x, int MODE, const float* A, const float* B,
           const float* C, const float* D, const float* XABS, int NPOCHA, float& AX, float& BX,
           float& CX, float& DX, int& status, int INU, int IOUT) {
    // With two points or fewer no three-point window exists, so the routine writes the message,
    // pauses, and leaves status and all four results as they were.
    if (NPOCHA <= 2) {
        fio::write_line(IOUT, "");
        fio::write_line(IOUT, " Errror in routine XLTEN");
        fio::write_line(IOUT, "");
        fio::write_line(IOUT, "  NPOCHA =" + fio::edit_I(NPOCHA, 8));
        fio::write_line(IOUT, "");
        tension_pause(INU, IOUT);
        return;
    }
    // The tables are used 1-based below, as the characteristic is numbered.
    auto d = [&](int i) { return XABS[i - 1]; };

    // Below the first abscissa the four columns are extrapolated on the line through points 1 and
    // 2, with t negative; AX is kept at or above A[0] - B[0] and BX at or above 0.
    if (x < d(1)) {
        if (d(1) == d(2)) {
            report_equal_abscissas(IOUT, LINE);
            status = -2;
            return;
        }
        const float t = (x - d(1)) / (d(2) - d(1));
        AX = std::max(A[0] - B[0], A[0] * (1.0f - t) + A[1] * t);
        BX = std::max(0.0f, B[0] * (1.0f - t) + B[1] * t);
        CX = C[0] * (1.0f - t) + C[1] * t;
        DX = D[0] * (1.0f - t) + D[1] * t;
        status = -1;
        return;
    }

    // i becomes the first point whose abscissa is at or above x; it stays 0 only when x lies
    // beyond the last point.
    int i = 0;
    for (int k = 1; k <= NPOCHA; ++k) {
        if (d(k) >= x) {
            i = k;
            break;
        }
    }

    // Beyond the table the line through the last two points is extrapolated, with no limits on the
    // results.
    if (i == 0) {
        const int n = NPOCHA;
        if (d(n - 1) == d(n)) {
            report_equal_abscissas(IOUT, LINE);
            status = -2;
            return;
        }
        const float t = (x - d(n - 1)) / (d(n) - d(n - 1));
        AX = A[n - 2] * (1.0f - t) + A[n - 1] * t;
        BX = B[n - 2] * (1.0f - t) + B[n - 1] * t;
        CX = C[n - 2] * (1.0f - t) + C[n - 1] * t;
        DX = D[n - 2] * (1.0f - t) + D[n - 1] * t;
        status = 1;
        if (IPRINT == 1) {
            fio::write_line(IOUT, "");
            fio::write_line(IOUT, "");
            fio::write_line(IOUT, " ***** Module XLTEN ");
            fio::write_line(IOUT, "     ATTEMPT TO PLACE UPPER TERMINAL POINT OF LINE" + fio::edit_I(LINE, 3) +
                                      fio::edit_E(x, 15, 5) + " M");
            fio::write_line(IOUT, "     AWAY FROM ANCHOR.");
            fio::write_line(IOUT, "MAX DISTANCE IS" + fio::edit_E(d(n), 15, 5) + " M ");
        }
        return;
    }

    // Picks the three points j, j+1, j+2 around x and keeps them inside the table: with NPOCHA =
    // 5, i = 1 gives points 1 to 3, i = 3 gives 2 to 4, and i = 5 gives 3 to 5.
    int j = i - 1;
    if (i == NPOCHA) j = NPOCHA - 2;
    if (i == 1) j = 1;
    // Any two equal abscissas among the three would make a divisor of the quadratic zero.
    if (d(j) == d(j + 1) || d(j + 1) == d(j + 2) || d(j) == d(j + 2)) {
        report_equal_abscissas(IOUT, LINE);
        status = -2;
        return;
    }
    const int k = j - 1;  // 0-based index of the first point used
    // The abscissa part is shared by every column, so only the ordinates change per call of quad.
    const QuadInterpPlace place = QUAD_INTERP_3PT_PLACE(XABS[k], XABS[k + 1], XABS[k + 2], x);
    auto quad = [&](const float* col, float& out) {
        // Mode 0 lets a column whose parabola dips near the first point fall back to the line
        // through the first two points.
        out = QUAD_INTERP_3PT_VALUE(0, place, col[k], col[k + 1], col[k + 2]);
    };
    // MODE 1 and 2 return early and leave the other results untouched.
    status = 0;
    quad(B, BX);
    if (MODE == 1) return;
    quad(A, AX);
    if (MODE == 2) return;
    quad(C, CX);
    quad(D, DX);
}

}  // namespace talvex
