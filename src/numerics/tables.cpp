/*
 * Searches and linear interpolation over 1-based strided key tables. BISECT_TABLE is the bisection
 * INTERP_TABLE_1D uses to pick its interval, while FIND_BRACKET and the two column routines scan
 * upward linearly. The column routines share end_row for the clamped ends and interval_rows for
 * the inside, so both fill YOUT and DYDX alike. The only state carried between calls is the
 * caller's IHINT.
 */
#include "numerics/tables.hpp"

namespace talvex {

void BISECT_TABLE(StridedView<const float> XX, int N, float X, int& J) {
    if (N <= 0) {
        J = 0;
        return;
    }
    // Equal end keys count as falling.
    const bool rising = XX(N) > XX(1);
    int jl = 0;
    // jl and ju start one outside each end so that J can come out as 0 or N. Example: rising {1,
    // 2, 3} with X = 2.5 takes jm = 2, then jm = 3, and gives J = 2.
    int ju = N + 1;
    while (ju - jl > 1) {
        const int jm = (jl + ju) / 2;
        const bool move_low = rising ? (X >= XX(jm)) : (X <= XX(jm));
        if (move_low) {
            jl = jm;
        } else {
            ju = jm;
        }
    }
    J = jl;
}

void FIND_BRACKET(int& IX, float& W, float X, StridedView<const float> XTAB) {
    const auto n = static_cast<int>(XTAB.size());
    if (n <= 1 || X <= XTAB(1)) {
        IX = 1;
        W = 1.0f;
        return;
    }
    if (X >= XTAB(n)) {
        IX = n - 1;
        W = 0.0f;
        return;
    }
    int i = 2;
    while (i < n && !(XTAB(i) > X)) ++i;
    // Example: XTAB {0, 2, 4} and X = 1 stop at i = 2, so IX = 1 and W = (2 - 1) / (2 - 0) = 0.5.
    IX = i - 1;
    W = (XTAB(i) - X) / (XTAB(i) - XTAB(i - 1));
}

float LINEAR_2POINT(float X0, float Y0, float X1, float Y1, float X) {
    return ((X1 - X) * Y0 + (X - X0) * Y1) / (X1 - X0);
}

float SLOPE_2POINT(float X0, float Y0, float X1, float Y1) { return (Y1 - Y0) / (X1 - X0); }

void INTERP_TABLE_1D(StridedView<const float> X, StridedView<const float> Y, int N, float XV,
                     float YLOW, float YHIGH, int IOPLOW, int IOPHIG, float& YV) {
    // A single point is returned whatever the options, so X(2) is never read.
    if (N == 1) {
        YV = Y(1);
        return;
    }
    int j = 0;
    BISECT_TABLE(X, N, XV, j);
    if (j == 0) {
        if (IOPLOW == 1) {
            YV = LINEAR_2POINT(X(1), Y(1), X(2), Y(2), XV);
        } else if (IOPLOW == 2) {
            YV = Y(1);
        } else {
            YV = YLOW;
        }
    } else if (j == N) {
        if (IOPHIG == 1) {
            YV = LINEAR_2POINT(X(N - 1), Y(N - 1), X(N), Y(N), XV);
        } else if (IOPHIG == 2) {
            YV = Y(N);
        } else {
            YV = YHIGH;
        }
    } else {
        YV = LINEAR_2POINT(X(j), Y(j), X(j + 1), Y(j + 1), XV);
    }
}

namespace {

void end_row(StridedView<float> YOUT, StridedView<float> DYDX, StridedView2<const float> TABLE,
             int row) {
    // Each output is filled over its own extent: YOUT takes the row and DYDX takes zeros.
    for (std::ptrdiff_t k = 1; k <= YOUT.size(); ++k) YOUT(k) = TABLE(row, k);
    for (std::ptrdiff_t k = 1; k <= DYDX.size(); ++k) DYDX(k) = 0.0f;
}

// Interpolation between rows i - 1 and i.  The value needs the slope of its
// own column, so it is formed from the slope even when DYDX is shorter.
void interval_rows(StridedView<float> YOUT, StridedView<float> DYDX, float X,
                   StridedView<const float> XTAB, StridedView2<const float> TABLE, int i) {
    const float dx = XTAB(i) - XTAB(i - 1);
    for (std::ptrdiff_t k = 1; k <= DYDX.size(); ++k) {
        DYDX(k) = (TABLE(i, k) - TABLE(i - 1, k)) / dx;
    }
    for (std::ptrdiff_t k = 1; k <= YOUT.size(); ++k) {
        const float slope = (TABLE(i, k) - TABLE(i - 1, k)) / dx;
        YOUT(k) = slope * (X - XTAB(i - 1)) + TABLE(i - 1, k);
    }
}

}  // namespace

void INTERP_COLUMN_CLAMPED(StridedView<float> YOUT, StridedView<float> DYDX, float X,
                           StridedView<const float> XTAB, StridedView2<const float> TABLE, int N) {
    if (N < 1) return;  // no table: nothing to give
    if (X <= XTAB(1)) {
        end_row(YOUT, DYDX, TABLE, 1);
        return;
    }
    if (X >= XTAB(N)) {
        end_row(YOUT, DYDX, TABLE, N);
        return;
    }
    int i = 2;
    while (i < N && !(XTAB(i) > X)) ++i;
    interval_rows(YOUT, DYDX, X, XTAB, TABLE, i);
}

void INTERP_COLUMN_HINT(StridedView<float> YOUT, StridedView<float> DYDX, float X,
                        StridedView<const float> XTAB, StridedView2<const float> TABLE, int N,
                        int& IHINT) {
    if (N < 1) return;  // no table: nothing to give
    // A hint below 1 is taken as 1. The scan only moves upward, so a hint above X's interval is
    // not undone.
    int i = IHINT < 1 ? 1 : IHINT;
    while (i <= N && XTAB(i) <= X) ++i;
    if (i == 1) {
        end_row(YOUT, DYDX, TABLE, 1);
        IHINT = 1;
    } else if (i > N) {
        end_row(YOUT, DYDX, TABLE, N);
        IHINT = N;
    } else {
        interval_rows(YOUT, DYDX, X, XTAB, TABLE, i);
        // Storing the lower row lets the next call start there, so rising queries pass each key
        // once.
        IHINT = i - 1;
    }
}

}  // namespace talvex
