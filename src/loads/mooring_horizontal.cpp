/*
 * Sums the horizontal pull of mooring lines on the vessel in the plane of X1, X2 and heading.
 * LINFOR only reads the tensions and directions already stored for each line. TOTAL_LINE_FORCE
 * first refreshes them: ANDIST gives each line's horizontal distance and direction, and XLTEN
 * reads its tensions from the level-1 characteristic tables. It then sums in vessel axes and turns
 * the result into global axes with ROTATE. Per-line spans are reached through at, which checks the
 * line number before mapping line n to entry n - 1.
 */
#include "loads/mooring_horizontal.hpp"

#include <cmath>
#include <stdexcept>

#include "numerics/kinematics.hpp"
#include "numerics/characteristic_interp.hpp"
#include "statics/characteristic_tables.hpp"

namespace talvex {

namespace {

// Entry of a per-line span for line number `line` (checked).
template <class T>
T& at(std::span<T, MAX_LINES> s, int line) {
    model_check_index("line number", line, MAX_LINES);
    return s[static_cast<std::size_t>(line - 1)];
}

void check_list(int n, std::span<const std::int32_t> list, const char* who) {
    // Fewer lines than the list holds is accepted; only the first n entries are read.
    if (n > static_cast<int>(list.size()))
        throw std::invalid_argument(std::string(who) + ": more lines than the list holds");
}

}  // namespace

// Example with angle pi/2: c = 0 and s = 1, so (1, 0) becomes (0, -1).
void ROTATE(float x, float y, float angle, float& x_out, float& y_out) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    x_out = c * x + s * y;
    y_out = -s * x + c * y;
}

void LINFOR(int n, std::span<const std::int32_t> list, LineInts intact, LineRealsIn tens_hor,
            LineRealsIn alfa, LineRealsIn tpx1, LineRealsIn tpx2, float& f1, float& f2,
            float& m) {
    check_list(n, list, "LINFOR");
    f1 = f2 = m = 0.0f;
    for (int i = 0; i < n; ++i) {
        const int line = list[static_cast<std::size_t>(i)];
        // A broken line adds nothing, but its number is still checked by at.
        if (at(intact, line) == 0) continue;
        const float T = at(tens_hor, line);
        const float c = std::cos(at(alfa, line));
        const float s = std::sin(at(alfa, line));
        f1 += T * c;
        f2 += T * s;
        m += T * (at(tpx1, line) * s - at(tpx2, line) * c);
    }
}

void TOTAL_LINE_FORCE(int mode, float x1, float x2, float heading, const LineTablesView& lines, int nlist,
                      std::span<const std::int32_t> list, int input_unit, int output_unit, float pi,
                      const LineStateView& state, float& f1, float& f2, float& ym, float& tmax, int& lmax) {
    check_list(nlist, list, "TOTAL_LINE_FORCE");
    if (lines.npoints != MAX_TABLE_POINTS)
        throw std::invalid_argument("TOTAL_LINE_FORCE: the tables hold 40 points per line");
    f1 = f2 = ym = tmax = 0.0f;
    lmax = 0;
    // Sums in vessel axes first.
    float g1 = 0.0f, g2 = 0.0f;
    for (int i = 0; i < nlist; ++i) {
        const int K = list[static_cast<std::size_t>(i)];
        float xg = 0.0f, yg = 0.0f, d = 0.0f, beta = 0.0f;
        ANDIST(pi, at(lines.tpx1, K), at(lines.tpx2, K), x1, x2, heading, at(lines.x1ganc, K),
               at(lines.x2ganc, K), xg, yg, d, beta);
        at(state.xhor, K) = d;
        // Stored relative to the heading, the form LINFOR reads back as alfa.
        at(state.alfa, K) = beta - heading;
        // Mode 0 or below stops here, so tensions, tmax and the sums stay untouched.
        if (mode <= 0) continue;

        const int c = at(lines.lichar, K);
        model_check_index("characteristic number", c, MAX_CHARS);
        const int n = lines.npocha[static_cast<std::size_t>(c - 1)];
        // Level 1 of line K in each table.
        auto level1 = [K](const CharGrid* table) { return &(*table)(1, 1, K); };
        int status = 0;
        XLTEN(0, K, d - at(lines.xwinch, K), mode, level1(lines.tenslc), level1(lines.txlc),
              level1(lines.susplc), level1(lines.tenalc), level1(lines.xllc), n, at(state.tens, K),
              at(state.tens_hor, K), at(state.susp_len, K), at(state.tens_anchor, K), status, input_unit,
              output_unit);
        // Only a lookup that did not fail is noted, with the last of the n level-1 xllc points.
        if (status >= 0)
            NOTE_LINE_EXCURSION(K, d - at(lines.xwinch, K), level1(lines.xllc)[n - 1], at(state.tens, K));

        // Tensions of a broken line are still refreshed, but its intact flag 0 zeroes its force
        // and its tmax measure.
        const float W = static_cast<float>(at(lines.intact, K)) * at(state.tens_hor, K);
        const float measure = mode == 1 ? W : static_cast<float>(at(lines.intact, K)) * at(state.tens, K);
        if (measure > tmax) {
            tmax = measure;
            lmax = K;
        }
        const float a = beta - heading;
        const float cs = std::cos(a);
        const float sn = std::sin(a);
        g1 += W * cs;
        g2 += W * sn;
        ym += W * (at(lines.tpx1, K) * sn - at(lines.tpx2, K) * cs);
    }
    // Minus the heading turns the vessel-axes sums g1, g2 into global f1, f2; ym is a moment and
    // is not turned.
    ROTATE(g1, g2, -heading, f1, f2);
}

}  // namespace talvex
