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

#include <array>

namespace talvex::hydro_import {

inline constexpr float PI = 3.1415927f;
inline constexpr float HALF_PI = 1.5707964f;
inline constexpr float TWO_PI = 6.2831855f;

using Signs6 = std::array<int, 6>;
using Signs3 = std::array<int, 3>;

// ---- coverage of a heading list ----------------------------------------------

// How much of the circle the headings of a ZVF or WAMIT file cover, decided
// from the last heading: the symmetry code of the completion (0 full, 1 half,
// 2 quarter), or Append when a 360-degree heading holding the first
// heading's values completes the full circle, or None.
enum class Coverage { Full = 0, Half = 1, Quarter = 2, Append = 3, None = -1 };

constexpr bool near(float a, float b, float tolerance) {
    const float d = a - b;
    return (d < 0.0f ? -d : d) < tolerance;
}

// last is the last of nh headings (radians); tolerance the absolute angle
// tolerance of the comparison.  No heading at all covers nothing.
constexpr Coverage heading_coverage(float last, int nh, float tolerance) {
    if (nh < 1) return Coverage::None;
    if (near(last, PI, tolerance)) return Coverage::Half;
    if (near(last, HALF_PI, tolerance)) return Coverage::Quarter;
    if (near(last, TWO_PI, tolerance)) return Coverage::Full;
    if (nh >= 2 && last > PI && last < TWO_PI) return Coverage::Append;
    return Coverage::None;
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
constexpr float zvf_full_circle(float h) { return TWO_PI - h; }
// A TARNO direction over the full circle: turned by 180 degrees.
constexpr float tarno_turned(float d) { return d + PI; }
// A TARNO direction over the half circle.
constexpr float tarno_half(float d) { return PI - d; }
// The fore-aft mirror and the port-starboard mirror.
constexpr float fore_aft_mirror(float h) { return PI - h; }
constexpr float port_starboard_mirror(float h) { return TWO_PI - h; }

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
