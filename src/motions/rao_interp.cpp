// Interpolation of tables and the point and direction forms of the motion
// transfer functions.
#include "motions/rao_interp.hpp"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "platform/fio/format.hpp"
#include "services/tvqerr.hpp"

namespace talvex {

namespace {

// Reports under routine INTLIN with error severity and sets status -1. Every caller returns at
// once afterwards, so YI is never written after a failure.
void intlin_error(int unit, int number, const std::string& line, int& status) {
    TVQERR("INTLIN", number, {line}, SEVERITY_ERROR, unit);
    status = -1;
}

// Extents of a transfer-function table of six components.
void check_rao_table(const HydroArray<std::complex<float>>& H) {
    // The loops below treat each component as one block of extent(1)*extent(2) values. This check
    // makes sure a third, component axis exists with at least six entries.
    if (H.rank() != 3 || H.extent(3) < 6)
        throw std::invalid_argument("transfer-function table must have extents (frequency, direction, 6)");
}

}  // namespace

void INTLIN(int unit, int N, StridedView<const float> X, StridedView<const float> Y, int M,
            StridedView<const float> XI, StridedView<float> YI, int flag, int& status) {
    status = 0;
    if (N < 2) {
        intlin_error(unit, 1, "Number of arguments in array :" + fio::edit_I(N, 3), status);
        return;
    }
    // A difference of zero passes, so repeated abscissae are accepted here. Only a strictly
    // falling pair fails.
    for (int j = 1; j < N; ++j) {
        if (X(j + 1) - X(j) < 0.0f) {
            intlin_error(unit, 2, "Arguments not in increasing order", status);
            return;
        }
    }
    for (int k = 1; k < M; ++k) {
        if (XI(k + 1) - XI(k) < 0.0f) {
            intlin_error(unit, 2, "Arguments not in increasing order", status);
            return;
        }
    }
    // Extrapolation divides by the width of an end pair, so a pair of equal
    // abscissae at either end cannot be used for it.
    if (flag != 0 && (X(2) == X(1) || X(N) == X(N - 1))) {
        intlin_error(unit, 2, "Arguments not in increasing order", status);
        return;
    }
    // With no queries, the call returns after the checks with status 0.
    if (M < 1) return;

    int e = 2;  // the search only moves forward, as the queries rise
    for (int k = 1; k <= M; ++k) {
        const float v = XI(k);
        if (v - X(N) > 0.0f) {
            // Above the table, extrapolation follows the last pair. Example: X = 0,1,2 and Y =
            // 0,10,20 give 30 at v = 3.
            YI(k) = flag == 0 ? Y(N) : Y(N - 1) + (Y(N) - Y(N - 1)) / (X(N) - X(N - 1)) * (v - X(N - 1));
        } else if (v - X(1) < 0.0f) {
            YI(k) = flag == 0 ? Y(1) : Y(1) + (Y(2) - Y(1)) / (X(2) - X(1)) * (v - X(1));
        } else {
            while (e <= N && !(v - X(e) < 0.0f)) ++e;
            // This case is reached only when v equals X(N). Setting e back to N lets later queries
            // equal to X(N) take the same branch again.
            if (e > N) {
                // Only the last abscissa itself is left.
                e = N;
                YI(k) = Y(N);
            } else {
                YI(k) = Y(e - 1) + (Y(e) - Y(e - 1)) / (X(e) - X(e - 1)) * (v - X(e - 1));
            }
        }
    }
}

void TRANSLATE_RAO_TO_POINT(const std::array<float, 3>& point, HydroArray<std::complex<float>>& H) {
    check_rao_table(H);
    const std::size_t n = static_cast<std::size_t>(H.extent(1)) * static_cast<std::size_t>(H.extent(2));
    std::complex<float>* c[7];
    // c[k] points at component k's block; entry 0 is unused so that the indices match the 1-based
    // component numbers.
    for (int k = 1; k <= 6; ++k) c[k] = H.data() + static_cast<std::size_t>(k - 1) * n;
    const float x = point[0], y = point[1], z = point[2];
    for (std::size_t i = 0; i < n; ++i) {
        const std::complex<float> r1 = c[4][i], r2 = c[5][i], r3 = c[6][i];
        // The rotations (components 4 to 6) are read before any write and are never changed.
        // Translations become u + theta x r with r = (x, y, z); for example, component 1 gains
        // theta2*z - theta3*y.
        c[1][i] = c[1][i] + z * r2 - y * r3;
        c[2][i] = c[2][i] + x * r3 - z * r1;
        c[3][i] = c[3][i] + y * r1 - x * r2;
    }
}

void PROJECT_RAO_ON_DIRECTION(float a, float e, HydroArray<std::complex<float>>& H) {
    check_rao_table(H);
    const float c1 = std::cos(e) * std::cos(a);
    const float c2 = std::cos(e) * std::sin(a);
    const float c3 = std::sin(e);
    const std::size_t n = static_cast<std::size_t>(H.extent(1)) * static_cast<std::size_t>(H.extent(2));
    std::complex<float>* h1 = H.data();
    const std::complex<float>* h2 = h1 + n;
    const std::complex<float>* h3 = h2 + n;
    // Only component 1 is overwritten; components 2 and 3 are kept. Example: a = 0 and e = pi/2
    // give H1 = -H3, because x3 points down.
    for (std::size_t i = 0; i < n; ++i) h1[i] = c1 * h1[i] + c2 * h2[i] - c3 * h3[i];
}

}  // namespace talvex
