// Conventions of the mass, motion transfer-function and wave-drift imports:
// the angles, the decision how much of the circle a heading list covers,
// the direction maps and every sign table that turns ZVF, WAMIT and TARNO
// data into the vessel's axes (X1 forward, X2 to starboard, X3 downwards).
//
// ZVF and WAMIT data have their second axis to port and their third axis
// upwards, and count headings the other way round; TARNO data are in the
// vessel's axes but give the direction the waves come from.  A table of six
// signs is indexed by surge, sway, heave, roll, pitch, yaw; a table of three
// by surge, sway, yaw.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "utility/math_constants.hpp"

namespace talvex::hydro_import {

using Signs6 = std::array<int, 6>;
using Signs3 = std::array<int, 3>;

// ---- coverage of a heading list ----------------------------------------------

// How much of the circle the headings of a ZVF or WAMIT file cover, decided
// from the last heading: the symmetry code of the completion (0 full, 1 half,
// 2 quarter), or Append when a 360-degree heading holding the first
// heading's values completes the full circle, or None.
enum class Coverage { Full = 0,
                      Half = 1,
                      Quarter = 2,
                      Append = 3,
                      None = -1 };

constexpr bool near(float a, float b, float tolerance) {
    const float d = a - b;
    return (d < 0.0f ? -d : d) < tolerance;
}

// A gap in a list of headings (radians, ascending) that runs to `end`: a
// step between neighbours (the last to `end` included) wider than 45
// degrees and wider than twice the middle step of the list.  The rest of
// the circle cannot be had from the headings on both sides of such a gap.
inline bool heading_gap(std::span<const float> h, float end) {
    std::vector<float> steps;
    for (std::size_t k = 1; k < h.size(); ++k) steps.push_back(h[k] - h[k - 1]);
    if (!h.empty() && end > h.back()) steps.push_back(end - h.back());
    if (steps.size() < 2) return false;
    std::vector<float> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    const float middle = sorted[sorted.size() / 2];
    const float widest = sorted.back();
    return widest > 0.25f * PI_F && widest > 2.0f * middle;
}

// The coverage of the headings h (radians, as read, ascending); tolerance
// the absolute angle tolerance of the comparisons.  The first heading must
// be 0 (the completions and the appended 360-degree heading take its
// values), the last decides, and a list with a gap covers nothing: -90 ...
// 90 degrees is no full circle, whatever its last heading.
inline Coverage heading_coverage(std::span<const float> h, float tolerance) {
    const int nh = static_cast<int>(h.size());
    if (nh < 1 || !near(h.front(), 0.0f, tolerance)) return Coverage::None;
    const float last = h.back();
    Coverage c = Coverage::None;
    float end = last;
    if (near(last, PI_F, tolerance)) {
        c = Coverage::Half;
    } else if (near(last, HALF_PI_F, tolerance)) {
        c = Coverage::Quarter;
    } else if (near(last, TWO_PI_F, tolerance)) {
        c = Coverage::Full;
    } else if (nh >= 2 && last > PI_F && last < TWO_PI_F) {
        c = Coverage::Append;
        end = TWO_PI_F;
    }
    if (c == Coverage::None) return c;
    std::vector<float> sorted(h.begin(), h.end());
    std::sort(sorted.begin(), sorted.end());
    return heading_gap(sorted, end) ? Coverage::None : c;
}

// Number of stored directions after the completion of nh headings.
constexpr int completed_directions(Coverage c, int nh) {
    switch (c) {
        case Coverage::Half: return 2 * nh - 1;
        case Coverage::Quarter: return 4 * nh - 3;
        case Coverage::Full: return nh;
        case Coverage::Append: return nh + 1;
        case Coverage::None: break;
    }
    return 0;
}

// ---- direction maps (radians, before the reduction into [0, 2pi)) -------------

// A ZVF or WAMIT heading over the full circle: counted the other way round.
constexpr float zvf_full_circle(float h) { return TWO_PI_F - h; }
// A TARNO direction over the full circle: turned by 180 degrees.
constexpr float tarno_turned(float d) { return d + PI_F; }
// A TARNO direction over the half circle.
constexpr float tarno_half(float d) { return PI_F - d; }
// The fore-aft mirror and the port-starboard mirror.
constexpr float fore_aft_mirror(float h) { return PI_F - h; }
constexpr float port_starboard_mirror(float h) { return TWO_PI_F - h; }

// ---- axis change of ZVF and WAMIT data -----------------------------------------

// One sign per degree of freedom; a matrix element (i, j) takes s(i) s(j).
inline constexpr Signs6 ZVF_SIGN_6 = {1, -1, -1, 1, -1, -1};
inline constexpr Signs3 ZVF_SIGN_3 = {1, -1, -1};

// ---- motion transfer functions (always six degrees of freedom) ---------------

// ZVF or WAMIT headings over the full circle (heading h becomes 2pi - h).
inline constexpr Signs6 MOTION_ZVF_FULL = {-1, 1, 1, -1, 1, 1};
// ZVF or WAMIT headings over a half or quarter circle (headings kept).
inline constexpr Signs6 MOTION_ZVF_PART = {-1, -1, 1, 1, 1, -1};
// TARNO directions over the half circle (direction h becomes pi - h).
inline constexpr Signs6 MOTION_TARNO_HALF = {1, -1, 1, -1, 1, -1};
// TARNO directions over the quarter circle (directions kept).
inline constexpr Signs6 MOTION_TARNO_QUARTER = {-1, -1, 1, -1, -1, 1};

// ---- mean wave drift and wave-drift damping -------------------------------------

// The signs of one use: s over the stored degrees of freedom (3 or 6) and v
// over the velocity components surge, sway, yaw of the damping; a damping
// coefficient of force d and velocity k takes s(d) v(k).
struct DriftSigns {
    Signs3 s3;
    Signs6 s6;
    Signs3 v;
    constexpr int s(bool dof6, int d) const { return dof6 ? s6[d - 1] : s3[d - 1]; }
};

// Axis change of data given over the full circle.
inline constexpr DriftSigns DRIFT_ZVF_FULL = {ZVF_SIGN_3, ZVF_SIGN_6, {1, -1, -1}};
// Axis change combined with the port-starboard mirror (half or quarter circle).
inline constexpr DriftSigns DRIFT_ZVF_PART = {{1, 1, 1}, {1, 1, -1, -1, -1, 1}, {1, 1, 1}};
// Fore-aft mirror (direction h to pi - h).
inline constexpr DriftSigns DRIFT_FORE_AFT = {{-1, 1, -1}, {-1, 1, 1, 1, -1, -1}, {-1, 1, -1}};
// Port-starboard mirror (direction h to 2pi - h).
inline constexpr DriftSigns DRIFT_PORT_STARBOARD = {{1, -1, -1}, {1, -1, 1, -1, 1, -1}, {1, -1, -1}};

// ---- stiffness of a ZVF body -------------------------------------------------

// Signs of heave, roll and pitch of the restoring matrix.
inline constexpr Signs3 STIFFNESS_ZVF = {1, -1, 1};

}  // namespace talvex::hydro_import
