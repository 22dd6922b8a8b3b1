// Current at a level and buoy forces at a node.
#include "statics/catenary_node_forces.hpp"

#include <array>
#include <cmath>

#include "numerics/waves_angles.hpp"
#include "statics/catenary_listing.hpp"
#include "numerics/table_lookup.hpp"
#include "numerics/tables.hpp"

namespace talvex {

using catenary_listing::put;

void CURV1V2(const float* ZLEV, const float* V1, const float* V2, int NCUR, float Z, float& V1Z, float& V2Z,
             int& status, int IUNIT) {
    V1Z = 0.0f;
    V2Z = 0.0f;
    if (NCUR < 1) return;
    if (NCUR == 1) {
        // A single level is a profile only at that level.
        if (Z == ZLEV[0]) {
            status = 0;
            V1Z = V1[0];
            V2Z = V2[0];
        }
        return;
    }
    const bool rising = ZLEV[1] > ZLEV[0];
    if (rising ? (Z < ZLEV[0] || Z > ZLEV[NCUR - 1]) : (Z > ZLEV[0] || Z < ZLEV[NCUR - 1])) return;

    int n = NCUR;
    if (NCUR > CURV1V2_MAX_LEVELS) {
        put(IUNIT, "");
        put(IUNIT, "     ** Warning from routine CURV1V2 **");
        put(IUNIT, "");
        put(IUNIT, "     Too many levels of sea current");
        put(IUNIT, "     NCUR =" + fio::edit_I(NCUR, 3));
        n = CURV1V2_MAX_LEVELS;
    }
    status = 0;
    // The level lies within the profile, so the end options only decide the
    // value exactly at the last level, which the look-up counts as past the
    // table: the end value there, as at the first level.  Past a cut
    // profile's 200th level the value is 0.
    const bool cut = n < NCUR;
    float sz = 0.0f, u = 0.0f, v = 0.0f;
    auto speed_at = [&](int i) { return std::sqrt(V1[i] * V1[i] + V2[i] * V2[i]); };
    int k = 0;
    BISECT_TABLE(StridedView<const float>(ZLEV, n), n, Z, k);
    if (k >= 1 && k < n && ZLEV[k - 1] != ZLEV[k]) {
        // Within a layer: the three profiles share one bracket, each value
        // on the line through the layer's two levels.
        auto on_line = [&](float y1, float y2) {
            float a = 0.0f, b = 0.0f;
            int ls = 0;
            LINCOF(ZLEV[k - 1], y1, ZLEV[k], y2, a, b, -1, ls);
            return a * Z + b;
        };
        sz = on_line(speed_at(k - 1), speed_at(k));
        u = on_line(V1[k - 1], V1[k]);
        v = on_line(V2[k - 1], V2[k]);
    } else if (k == n) {
        if (!cut) {
            sz = speed_at(n - 1);
            u = V1[n - 1];
            v = V2[n - 1];
        }
    } else {
        // Two levels at one depth (or a bracket the look-up refuses): the
        // table look-up reports it.
        std::array<float, CURV1V2_MAX_LEVELS> speed;
        for (int i = 0; i < n; ++i) speed[i] = speed_at(i);
        const int end_option = cut ? 3 : 2;
        LINEEX(ZLEV, speed.data(), n, Z, 0.0f, 0.0f, 3, end_option, sz, status, IUNIT);
        if (status == 0) LINEEX(ZLEV, V1, n, Z, 0.0f, 0.0f, 3, end_option, u, status, IUNIT);
        if (status == 0) LINEEX(ZLEV, V2, n, Z, 0.0f, 0.0f, 3, end_option, v, status, IUNIT);
        if (status != 0) {
            put(IUNIT, "");
            put(IUNIT, "     ** Error in routine CURV1V2 **");
            return;
        }
    }
    // Direction from the interpolated components, speed from the
    // interpolated speeds: a turning current keeps its speed.
    const float h = std::sqrt(u * u + v * v);
    if (h >= 1e-10f) {
        u *= sz / h;
        v *= sz / h;
    }
    V1Z = u;
    V2Z = v;
}

namespace {

void adbuoy_label(int IUNIT, int label) {
    put(IUNIT, "");
    put(IUNIT, "     ERROR IN ROUTINE ADBUOY, AT  LABEL = " + fio::edit_I(label, 6));
}

// Buoy records hold 17 reals: the force table and five coefficients.
constexpr int BUOY_RECORD_LENGTH = 17;

}  // namespace

void ADBUOY(int& ISIGN, int NFZ, const float* BUOY, const float* V1, const float* V2, const float* ZLEV,
            int NCUR, float Z, float& T, float& ANG, int IUNIT, int& status) {
    if (T < 0.0f) {
        status = -10;
        adbuoy_label(IUNIT, 10);
        put(IUNIT, "");
        put(IUNIT, "     TOO LOW TENSION , T= " + fio::edit_E(T, 14, 6));
        return;
    }
    if (ISIGN != -1) ISIGN = 1;
    const float s = static_cast<float>(ISIGN);

    // A force table that does not fit the buoy record is refused like a
    // failed look-up.
    float fb = 0.0f;
    int lookup = -3;
    if (NFZ >= 1 && 2 * NFZ + 1 <= BUOY_RECORD_LENGTH)
        LINEEX(BUOY, BUOY + NFZ, NFZ, Z, 0.0f, 0.0f, 2, 2, fb, lookup, IUNIT);
    if (lookup != 0) {
        status = -1;
        adbuoy_label(IUNIT, 100);
        return;
    }
    const float cdh = BUOY[2 * NFZ];

    float fd = 0.0f;
    if (NCUR >= 1 && Z <= 0.0f) {
        float u1 = 0.0f, u2 = 0.0f;
        if (NCUR == 1) {
            u1 = V1[0];
            u2 = V2[0];
        } else {
            int cstatus = 0;
            CURV1V2(ZLEV, V1, V2, NCUR, Z, u1, u2, cstatus, IUNIT);
            if (cstatus != 0) {
                status = -1;
                adbuoy_label(IUNIT, 200);
                return;
            }
        }
        fd = cdh * std::sqrt(u1 * u1 + u2 * u2) * u1;
    }
    // The carried state is the force of the part ahead on the part behind:
    // a buoy (positive fbuoy) lifts the line, a clump weight pulls it down.
    const float h = s * T * std::sin(ANG) - fd;
    const float v = s * T * std::cos(ANG) - fb;
    T = std::sqrt(h * h + v * v);
    ANG = ARCTAN(s * h, s * v);
    status = 0;
}

}  // namespace talvex
