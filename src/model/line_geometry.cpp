// The line geometry helpers that read the mooring model.
#include <cmath>

#include "numerics/kinematics.hpp"
#include "model/line_geometry.hpp"
#include "model/mooring_system.hpp"

namespace talvex {

// A 3-component pos is read as x, y and the turn angle pos[2]. The vertical distance then uses
// line_views().vessel_x3_init in place of a vessel z, with the rotated fairlead's r[2].
void ANCHOR_VECTOR(const float* fairlead, std::span<const float> pos, const float* anchor, float* d,
                   float& vertical, int& status) {
    if (pos.size() == 3) {
        // Heading turn only; the fairlead keeps its own x3.
        float r[3];
        ROTATE_2D(r, std::span<const float>(fairlead, 3), pos[2]);
        d[0] = anchor[0] - r[0] - pos[0];
        d[1] = anchor[1] - r[1] - pos[1];
        vertical = anchor[2] - line_views().vessel_x3_init - r[2];
    } else if (pos.size() == 6) {
        // The overload below never touches status, so the status = 0 after the branches covers
        // both the 3- and the 6-component case.
        ANCHOR_VECTOR(fairlead, pos.first<6>(), VESSEL_ROTATION(pos[3], pos[4], pos[5]), anchor, d, vertical);
    } else {
        status = -1;
        return;
    }
    status = 0;
}

void ANCHOR_VECTOR(const float* fairlead, std::span<const float, 6> pos, const VesselRotation& rotation,
                   const float* anchor, float* d, float& vertical) {
    float r[3];
    ROTATE_6DOF(r, fairlead, rotation);
    d[0] = anchor[0] - r[0] - pos[0];
    d[1] = anchor[1] - r[1] - pos[1];
    vertical = anchor[2] - r[2] - pos[2];
}

void ANDIST_D(const float* fairlead, std::span<const float> pos, const float* anchor,
              float& horizontal, float& direction, float& vertical, int& status) {
    float d[2];
    ANCHOR_VECTOR(fairlead, pos, anchor, d, vertical, status);
    // On a bad component count, horizontal and direction are left unchanged.
    if (status < 0) return;
    direction = ATAN2_0_2PI(PI_F, d[1], d[0]);
    // Example: d = (3, 4) gives a horizontal distance of 5.
    horizontal = std::sqrt(d[0] * d[0] + d[1] * d[1]);
}

bool IS_SEGMENTED_LINE(int line) {
    // A line number outside the store, or a line without a characteristic,
    // has no segments.
    if (line < 1 || line > MAX_LINES) return false;
    MOORING_SYSTEM& ms = mooring_system();
    const int c = ms.lichar(line);
    // The characteristic number from lichar is range-checked before it indexes linpty.
    if (c < 1 || c > MAX_CHARS) return false;
    const int type = ms.linpty(c);
    // Any other type, including 1, counts as not segmented.
    return type == 2 || type == 3;
}

}  // namespace talvex
