/*
 * Works out the horizontal force and yaw moment that mooring lines put on the vessel. ROTATE turns
 * a 2-D vector through an angle, and LINFOR sums tensions that are already known. TOTAL_LINE_FORCE
 * first renews each listed line's distance and angle from the vessel position through ANDIST. When
 * mode is positive it also gets the line's tensions from XLTEN, keeps the most loaded line and
 * sums the forces in one frame, then passes them through ROTATE by minus the heading. Lists hold
 * 1-based line numbers, while the per-line arrays are indexed from zero.
 */
#include "loads/optimum_lines_standin.hpp"

#include <cmath>

#include "loads/kinematics.hpp"
#include "tension/xlten.hpp"

namespace talvex::optimum_standin {

// Applies the matrix [c s; -s c]. For example, angle pi/2 turns (1, 0) into (0, -1).
void ROTATE(float x, float y, float angle, float& x_out, float& y_out) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float xo = c * x + s * y;
    const float yo = -s * x + c * y;
    x_out = xo;
    y_out = yo;
}

// Resets the totals, then takes the first n entries of list and skips every line whose intact flag
// is zero. The moment is the cross product of the point (tpx1, tpx2) with the line's force: x*Fy -
// y*Fx.
void LINFOR(int n, std::span<const std::int32_t> list, LineInts intact, LineRealsIn tens_hor,
            LineRealsIn alfa, LineRealsIn tpx1, LineRealsIn tpx2, float& f1, float& f2, float& m) {
    f1 = f2 = m = 0.0f;
    for (int i = 0; i < n; ++i) {
        const int l = list[static_cast<std::size_t>(i)] - 1;
        if (intact[l] == 0) continue;
        const float c = std::cos(alfa[l]), s = std::sin(alfa[l]);
        f1 += tens_hor[l] * c;
        f2 += tens_hor[l] * s;
        m += tens_hor[l] * (tpx1[l] * s - tpx2[l] * c);
    }
}

void TOTAL_LINE_FORCE(int mode, float x1, float x2, float heading, LineRealsIn xwinch,
                      LineRealsIn tpx1, LineRealsIn tpx2, LineRealsIn x1ganc, LineRealsIn x2ganc,
                      const CharGrid& tenslc, const CharGrid& txlc, const CharGrid& susplc,
                      const CharGrid& tenalc, const CharGrid& xllc, int,
                      std::span<const std::int32_t, MAX_CHARS> npocha, int nlist,
                      std::span<const std::int32_t> list, LineInts lichar, LineInts intact,
                      int input_unit, int output_unit, float pi, LineReals xhor, LineReals alfa,
                      LineReals tens, LineReals tens_hor, LineReals tens_anchor,
                      LineReals susp_len, float& f1, float& f2, float& ym, float& tmax, int& lmax) {
    float s1 = 0.0f, s2 = 0.0f;
    ym = tmax = 0.0f;
    lmax = 0;
    for (int i = 0; i < nlist; ++i) {
        const int K = list[static_cast<std::size_t>(i)];
        const int k = K - 1;
        float xg = 0.0f, yg = 0.0f, d = 0.0f, beta = 0.0f;
        // ANDIST's distance d is stored in xhor, and its angle beta, less the heading, is stored
        // in alfa, even when mode is zero or below.
        ANDIST(pi, tpx1[k], tpx2[k], x1, x2, heading, x1ganc[k], x2ganc[k], xg, yg, d, beta);
        xhor[k] = d;
        alfa[k] = beta - heading;
        // With mode at or below zero only the geometry is renewed; the sums, tmax and lmax stay at
        // zero.
        if (mode <= 0) continue;
        float ax = 0.0f, bx = 0.0f, cx = 0.0f, dx = 0.0f;
        int st = 0;
        // Each line's block begins k * MAX_TABLE_POINTS * MAX_LEVELS floats into every grid, so
        // the lines lie one after another.
        const float* A = &tenslc.data[static_cast<std::size_t>(k) * MAX_TABLE_POINTS * MAX_LEVELS];
        const float* B = &txlc.data[static_cast<std::size_t>(k) * MAX_TABLE_POINTS * MAX_LEVELS];
        const float* C = &susplc.data[static_cast<std::size_t>(k) * MAX_TABLE_POINTS * MAX_LEVELS];
        const float* D = &tenalc.data[static_cast<std::size_t>(k) * MAX_TABLE_POINTS * MAX_LEVELS];
        const float* X = &xllc.data[static_cast<std::size_t>(k) * MAX_TABLE_POINTS * MAX_LEVELS];
        // The stored values go into XLTEN's in/out arguments, so any output it leaves alone comes
        // back unchanged.
        ax = tens[k];
        bx = tens_hor[k];
        cx = susp_len[k];
        dx = tens_anchor[k];
        XLTEN(0, K, d - xwinch[k], mode, A, B, C, D, X, npocha[static_cast<std::size_t>(lichar[k] - 1)], ax,
              bx, cx, dx, st, input_unit, output_unit);
        tens_hor[k] = bx;
        // Tension is taken from XLTEN only from mode 2 up, and suspended length and anchor tension
        // only from mode 3 up. A nonzero status takes all of them.
        if (mode >= 2 || st != 0) tens[k] = ax;
        if (mode >= 3 || st != 0) {
            susp_len[k] = cx;
            tens_anchor[k] = dx;
        }
        // intact is used as a factor, so a zero flag drops the line from both the sums and the
        // search for the largest load.
        const float w = static_cast<float>(intact[k]) * tens_hor[k];
        // Mode 1 ranks lines by horizontal tension, higher modes by total tension. Because the
        // test is a strict >, a tie keeps the earlier line, and lmax stays 0 when no measure is
        // above zero.
        const float measure = mode == 1 ? w : static_cast<float>(intact[k]) * tens[k];
        if (measure > tmax) {
            tmax = measure;
            lmax = K;
        }
        const float c = std::cos(beta - heading), s = std::sin(beta - heading);
        s1 += w * c;
        s2 += w * s;
        ym += w * (tpx1[k] * s - tpx2[k] * c);
    }
    // Only the force pair is rotated; ym is left as it is. For example, heading pi/2 with s1 = 1
    // and s2 = 0 gives f1 = 0 and f2 = 1.
    ROTATE(s1, s2, -heading, f1, f2);
}

}  // namespace talvex::optimum_standin
