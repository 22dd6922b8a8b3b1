/*
 * Computes the gamma function, integrates tabulated functions on unequally spaced points, and
 * interpolates multilinearly in tables of one to three keys. NUMINT hands each one-dimensional
 * integral to TRAPZ or SIMPUE through integrate_1d; in two dimensions it first reduces every x
 * column into the front of FUNC, then integrates those values over y. POL3 calls POL2 on two Z
 * slices, POL2 calls POL1 on two Y columns, and a nonzero status stops each level before it reads
 * its result. TRAPZ and NUMINT report bad input on the given unit and end the run through
 * stop_run; the POL routines report an empty key table and return status -1 after the pause hook.
 */
#include "numerics/integration.hpp"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "numerics/unit_output.hpp"
#include "utility/run_stop.hpp"

namespace talvex {

// ---------------------------------------------------------------- gamma ----

float GAMMA(float X) {
    // Coefficients of the power series 1/Gamma(x) = sum c_k x^k
    // (Abramowitz and Stegun 6.1.34).
    static constexpr double c[26] = {
        1.0,
        0.5772156649015329,
        -0.6558780715202538,
        -0.0420026350340952,
        0.1665386113822915,
        -0.0421977345555443,
        -0.0096219715278770,
        0.0072189432466630,
        -0.0011651675918591,
        -0.0002152416741149,
        0.0001280502823882,
        -0.0000201348547807,
        -0.0000012504934821,
        0.0000011330272320,
        -0.0000002056338417,
        0.0000000061160950,
        0.0000000050020075,
        -0.0000000011812746,
        0.0000000001043427,
        0.0000000000077823,
        -0.0000000000036968,
        0.0000000000005100,
        -0.0000000000000206,
        -0.0000000000000054,
        0.0000000000000014,
        0.0000000000000001,
    };
    // Works in double and converts back to float only at the end.
    const double x = X;
    // Below 2.5 the power series is used; from 2.5 up, Stirling's series.
    if (x < 2.5) {
        double sum = 0.0;
        // Horner's scheme with one extra multiplication by x, so c[0] multiplies x, c[1]
        // multiplies x squared, and so on. The sum is 1/Gamma(x); at x = 1 it is the sum of all
        // coefficients, close to 1.
        for (int k = 25; k >= 0; --k) sum = (sum + c[k]) * x;
        return static_cast<float>(1.0 / sum);
    }
    const double series = 1.0 + 1.0 / (12.0 * x) + 1.0 / (288.0 * x * x) -
                          139.0 / (51840.0 * x * x * x) - 571.0 / (2488320.0 * x * x * x * x);
    return static_cast<float>(2.5066282749176 * std::pow(x, x - 0.5) * std::exp(-x) * series);
}

// ----------------------------------------------------------- quadrature ----

void TRAPZ(int N, StridedView<const float> X, StridedView<const float> F, float& RESULT,
           int IUNIT) {
    // At least two points are needed for one interval.
    if (N < 2) {
        write_unit_record(IUNIT, list_record({std::string_view("**** ERROR TERMINATION IN TRAPZ ROUTINE ****")}));
        write_unit_record(IUNIT, list_record({std::string_view("NUMBER OF INTEGRATION POINTS IS "), N}));
        stop_run(EXIT_FAILURE_END, "ERROR TERMINATION IN TRAPZ ROUTINE");
    }
    // The trapezoid rule regrouped per point: each inner F(i) is weighted by the width of its two
    // neighbouring intervals. For N = 2, X = 0, 1 and F = 1, 3, the sum is 1 + 3 = 4 and RESULT is
    // 2.
    float sum = (X(2) - X(1)) * F(1);
    for (int i = 2; i <= N - 1; ++i) sum += (X(i + 1) - X(i - 1)) * F(i);
    sum += (X(N) - X(N - 1)) * F(N);
    RESULT = 0.5f * sum;
}

namespace {

// Integral over [x_a, x_b] of the parabola through a, b and the point c
// after the interval.
float three_point_after(StridedView<const float> X, StridedView<const float> F, int a, int b,
                        int cc) {
    const float h = X(b) - X(a);
    // On equal spacing X(cc) - X(b) equals h, so the last term vanishes and the rule becomes h/12
    // (5 F(a) + 8 F(b) - F(cc)).
    return h / 12.0f *
           (5.0f * F(a) + 8.0f * F(b) - F(cc) -
            (X(cc) - X(b) - h) * (F(a) - F(cc)) / (X(cc) - X(a)));
}

// Integral over [x_a, x_b] of the parabola through the point p before the
// interval, a and b.
float three_point_before(StridedView<const float> X, StridedView<const float> F, int p, int a,
                         int b) {
    const float h = X(b) - X(a);
    // On equal spacing X(p) - 2 X(a) + X(b) is zero and the mirror-image rule remains.
    return h / 12.0f *
           (5.0f * F(b) + 8.0f * F(a) - F(p) -
            (X(p) - 2.0f * X(a) + X(b)) * (F(p) - F(b)) / (X(b) - X(p)));
}

}  // namespace

float SIMPUE(int IL, int IU, int I1, int I2, StridedView<const float> X,
             StridedView<const float> F) {
    const int n = I2 - I1;
    // Covers an empty range and I2 below I1.
    if (n < 1) return 0.0f;
    // A single interval averages the parabola fits that use a neighbour below and a neighbour
    // above, when these lie within IL..IU; with neither neighbour it takes the trapezoid.
    if (n == 1) {
        float sum = 0.0f;
        int count = 0;
        if (IL < I1) {
            sum += three_point_before(X, F, I1 - 1, I1, I2);
            ++count;
        }
        if (I2 < IU) {
            sum += three_point_after(X, F, I1, I2, I2 + 1);
            ++count;
        }
        if (count == 0) return (F(I1) + F(I2)) / 2.0f * (X(I2) - X(I1));
        return sum / static_cast<float>(count);
    }
    float sum = 0.0f;
    const int pairs = n / 2;
    for (int p = 0; p < pairs; ++p) {
        const int i0 = I1 + 2 * p;
        const float x0 = X(i0), x1 = X(i0 + 1), x2 = X(i0 + 2);
        const float f0 = F(i0), f1 = F(i0 + 1), f2 = F(i0 + 2);
        // For x = 0, 1, 3 and f = x this term gives 3.5; the correction below adds (0 - 3)(-1)/3 =
        // 1, which yields the exact 4.5.
        sum += (x2 - x0) * (f0 + 4.0f * f1 + f2) / 6.0f;
        // Correction that makes the pair rule exact for linear functions on
        // unequal spacing (zero on equal spacing).
        const float c = 2.0f * x1 - x0 - x2 + 1.0e-28f;
        // On equal spacing c is only the tiny added constant and the correction is skipped.
        if (std::fabs(c) > 1.0e-10f) sum += (f0 - f2) * c / 3.0f;
    }
    // An odd count of intervals leaves the last one, which is fitted with the point after I2 if it
    // exists and otherwise with the two points before.
    if (n % 2 == 1) {
        if (I2 < IU) {
            sum += three_point_after(X, F, I2 - 1, I2, I2 + 1);
        } else {
            sum += three_point_before(X, F, I2 - 2, I2 - 1, I2);
        }
    }
    return sum;
}

namespace {

// Any method other than 1 or 2 returns previous unchanged, so IMETH 0 or below leaves the caller's
// values as they were.
float integrate_1d(int n, StridedView<const float> x, StridedView<const float> f, int imeth,
                   int unit, float previous) {
    if (imeth == 1) {
        float r = 0.0f;
        TRAPZ(n, x, f, r, unit);
        return r;
    }
    if (imeth == 2) return SIMPUE(1, n, 1, n, x, f);
    return previous;
}

}  // namespace

// In two dimensions FUNC holds NDIM(1) by NDIM(2) values, first index fastest, and ARG holds the x
// keys followed by the y keys.
void NUMINT(int NNDIM, StridedView<const int> NDIM, StridedView<const float> ARG,
            StridedView<float> FUNC, float& RESULT, int IMETH, int ITEST, int IUNIT) {
    if (IMETH > 2) {
        write_unit_record(IUNIT, list_record({std::string_view("*** ERROR TERMINATION IN NUMINT ROUTINE ***")}));
        write_unit_record(IUNIT, list_record({std::string_view("IMETH ="), IMETH, std::string_view(" IS NOT INCLUDED")}));
        stop_run(EXIT_FAILURE_END, "ERROR TERMINATION IN NUMINT ROUTINE");
    }
    const bool two_d = NNDIM == 2;
    // ITEST above 3 writes the header and the result; above 4 it also writes the input table and
    // the leave line.
    if (ITEST > 3) {
        write_unit_record(IUNIT, list_record({std::string_view("ENTER SUBROUTINE  N U M I N T    ")}));
        write_unit_record(IUNIT, list_record({std::string_view("NNDIM  = "), NNDIM}));
        write_unit_record(IUNIT, list_record({std::string_view("IMETH  = "), IMETH}));
        write_unit_record(IUNIT, list_record({std::string_view("ITEST  = "), ITEST}));
        std::vector<ListValue> dims{std::string_view("NDIM   = ")};
        for (int d = 1; d <= (two_d ? 2 : 1); ++d) dims.emplace_back(NDIM(d));
        write_unit_record(IUNIT, list_record(std::span<const ListValue>(dims)));
    }
    if (ITEST > 4) {
        if (two_d) {
            const int nx = NDIM(1), ny = NDIM(2);
            write_unit_record(IUNIT, list_record({std::string_view(" ARGUMENT1  ARGUMENT2     FUNCTION")}));
            for (int j = 1; j <= ny; ++j) {
                for (int i = 1; i <= nx; ++i) {
                    write_unit_record(IUNIT, list_record({ARG(i), ARG(nx + j), FUNC(i + (j - 1) * nx)}));
                }
            }
        } else {
            write_unit_record(IUNIT, list_record({std::string_view("  ARGUMENT      FUNCTION")}));
            for (int i = 1; i <= NDIM(1); ++i) {
                write_unit_record(IUNIT, list_record({ARG(i), FUNC(i)}));
            }
        }
    }

    if (two_d) {
        const int nx = NDIM(1), ny = NDIM(2);
        for (int j = 1; j <= ny; ++j) {
            // Column j starts at position (j - 1) * nx + 1, at or after
            // position j, so storing its integral at j overwrites only
            // values already used.
            StridedView<const float> column(FUNC.data + static_cast<std::ptrdiff_t>(j - 1) * nx * FUNC.stride,
                                            nx, FUNC.stride);
            // The integral of column j is written into FUNC, so after a two-dimensional call
            // FUNC(1..ny) no longer holds the input values.
            const float r = integrate_1d(nx, ARG, column, IMETH, IUNIT, FUNC(j));
            FUNC(j) = r;
        }
        // The y keys start right after the nx x keys in ARG.
        StridedView<const float> yarg(ARG.data + static_cast<std::ptrdiff_t>(nx) * ARG.stride, ny,
                                      ARG.stride);
        // FUNC(1..ny) now holds the x integrals, which are integrated here over y.
        RESULT = integrate_1d(ny, yarg, FUNC, IMETH, IUNIT, RESULT);
    } else {
        RESULT = integrate_1d(NDIM(1), ARG, FUNC, IMETH, IUNIT, RESULT);
    }

    if (ITEST > 3) {
        write_unit_record(IUNIT, list_record({std::string_view("FUNCTION INTEGRAL VALUE = "), RESULT}));
        write_unit_record(IUNIT, list_record({std::string_view("COMPUTATIONS BY NUMINT COMPLETED")}));
    }
    if (ITEST > 4) {
        write_unit_record(IUNIT, list_record({std::string_view("LEAVE SUBROUTINE  N U M I N T    ")}));
    }
}

// ------------------------------------------------ multilinear tables ----

namespace {

// Lower index of the interval used for X in the rising key table of n >= 2
// points: the interval below the first key greater than X, the first
// interval below the table, the last one at or beyond its end.
int pol_interval(float x, const float* tab, int n) {
    for (int k = 1; k <= n; ++k) {
        // With keys 0, 1, 2: x = 1 returns 2 (a key equal to x is not greater), x = -1 returns 1,
        // and x = 5 falls through to 2, so values outside the table are extrapolated from the end
        // intervals.
        if (x < tab[k - 1]) return k == 1 ? 1 : k - 1;
    }
    return n - 1;
}

void pol_empty(int unit_in, int unit_out, int which, int count, int& status) {
    const std::string head = "*** ERROR IN POL" + std::to_string(which) + " *** NX" +
                             std::to_string(which) + "=";
    write_unit_record(unit_out, list_record({std::string_view(head), count}));
    call_pause_hook(unit_in, unit_out);
    status = -1;
}

}  // namespace

// One key gives a constant; otherwise the value is linear in the chosen interval, extrapolated
// outside the keys.
void POL1(int IUNIN, int IUNOUT, float X, const float* XTAB, int NX1, int /*LD1*/,
          const float* FTAB, float& F, int& status) {
    if (NX1 <= 0) {
        pol_empty(IUNIN, IUNOUT, 1, NX1, status);
        return;
    }
    status = 0;
    if (NX1 == 1) {
        F = FTAB[0];
        return;
    }
    const int i = pol_interval(X, XTAB, NX1);
    F = FTAB[i - 1] + (X - XTAB[i - 1]) * (FTAB[i] - FTAB[i - 1]) / (XTAB[i] - XTAB[i - 1]);
}

void POL2(int IUNIN, int IUNOUT, float X, float Y, const float* XTAB, int NX1, int LD1,
          const float* YTAB, int NX2, int /*LD2*/, const float* FTAB, float& F, int& status) {
    if (NX2 <= 0) {
        pol_empty(IUNIN, IUNOUT, 2, NX2, status);
        return;
    }
    // Column j of FTAB starts at (j - 1) * LD1. The routine interpolates along X in columns j and
    // j + 1, then along Y between them.
    const int j = NX2 == 1 ? 1 : pol_interval(Y, YTAB, NX2);
    const std::ptrdiff_t ld1 = LD1;
    float r1 = 0.0f;
    POL1(IUNIN, IUNOUT, X, XTAB, NX1, LD1, FTAB + (j - 1) * ld1, r1, status);
    // A failing POL1, for example with NX1 <= 0, returns its status before F is set.
    if (status != 0) return;
    if (NX2 == 1) {
        F = r1;
        return;
    }
    float r2 = 0.0f;
    POL1(IUNIN, IUNOUT, X, XTAB, NX1, LD1, FTAB + j * ld1, r2, status);
    if (status != 0) return;
    F = r1 + (Y - YTAB[j - 1]) * (r2 - r1) / (YTAB[j] - YTAB[j - 1]);
}

void POL3(int IUNIN, int IUNOUT, float X, float Y, float Z, const float* XTAB, int NX1, int LD1,
          const float* YTAB, int NX2, int LD2, const float* ZTAB, int NX3, int /*LD3*/,
          const float* FTAB, float& F, int& status) {
    if (NX3 <= 0) {
        pol_empty(IUNIN, IUNOUT, 3, NX3, status);
        return;
    }
    const int l = NX3 == 1 ? 1 : pol_interval(Z, ZTAB, NX3);
    // Each Z slice of FTAB holds LD1 * LD2 values, so slice l starts at (l - 1) * LD1 * LD2.
    const std::ptrdiff_t slice = static_cast<std::ptrdiff_t>(LD1) * LD2;
    float r1 = 0.0f;
    POL2(IUNIN, IUNOUT, X, Y, XTAB, NX1, LD1, YTAB, NX2, LD2, FTAB + (l - 1) * slice, r1, status);
    if (status != 0) return;
    if (NX3 == 1) {
        F = r1;
        return;
    }
    float r2 = 0.0f;
    POL2(IUNIN, IUNOUT, X, Y, XTAB, NX1, LD1, YTAB, NX2, LD2, FTAB + l * slice, r2, status);
    if (status != 0) return;
    F = r1 + (Z - ZTAB[l - 1]) * (r2 - r1) / (ZTAB[l] - ZTAB[l - 1]);
}

}  // namespace talvex
