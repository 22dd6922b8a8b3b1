// Vessel kinematics and angle helpers.
//
// Global axes: X1 north, X2 east, X3 down.  Vessel axes: x1 bow, x2
// starboard, x3 down.  A position vector has 6 components (X1, X2, X3, roll,
// pitch, yaw) or 3 (X1, X2, heading); a force vector the same count.  The
// rotation from vessel to global axes is Rz(yaw) * T(roll, pitch).
#pragma once

#include <array>
#include <span>

#include "numerics/strided.hpp"
#include "utility/math_constants.hpp"

namespace talvex {

// ---- angles ----
// Into [-pi, pi] by fmod (sign of a).
float ANGLE_PM_PI(float a);
// Into [0, 2pi): -pi gives pi, 2pi gives 0.
float ANGLE_0_2PI(float a);
// Into (-pi, pi] by steps of 2pi (large magnitudes reduced by fmod first).
float ANGLE_PM_PI_STEP(float a);
// Into [0, 2pi) by steps of 2pi (large magnitudes reduced by fmod first).
float ANGLE_0_2PI_STEP(float a);
// Direction of (x, y) in [0, 2pi); 0 when both are below 1e-20.
float ATAN2_0_2PI(float PI, float y, float x);
// Direction of v = (x, y) in degrees in (-180, 180]; 0 for a zero vector.
float DIRECTION_DEG(const float* v);

// ---- vectors ----
// Length of a 2-vector, the squares summed in double precision.
float VECLEN_2D(const float* v);
// c = a x b.  Inline: the force sums call them for every line and sample.
inline void XVECPR(const float* a, const float* b, float* c) {
    const float c1 = a[1] * b[2] - a[2] * b[1];
    const float c2 = a[2] * b[0] - a[0] * b[2];
    const float c3 = a[0] * b[1] - a[1] * b[0];
    c[0] = c1;
    c[1] = c2;
    c[2] = c3;
}
inline std::array<float, 3> CROSS_PRODUCT(const float* a, const float* b) {
    std::array<float, 3> c{};
    XVECPR(a, b, c.data());
    return c;
}

// ---- rotations ----
// out = Rz(angle) * v for the first two components; a 3-component v has its
// third component copied, a 2-component v leaves out(3) untouched.
void ROTATE_2D(float* out, std::span<const float> v, float angle);
// out = Rz(-angle) * v, with the same rule for the third component.
void ROTATE_2D_INV(float* out, std::span<const float> v, float angle);
// out = T(a1, a2) * v, the tilt about a horizontal axis.
void TILT_ROTATE_ANGLES(float* out, const float* v, float a1, float a2);
// out = transpose(T(a1, a2)) * v (undoes TILT_ROTATE_ANGLES).
void TILT_ROTATE(float* out, const float* v, float a1, float a2);
// Vessel to global: out = Rz(yaw) * T(roll, pitch) * v.
void ROTATE_6DOF(float* out, const float* v, float roll, float pitch, float yaw);
// The rotation of one vessel attitude, formed once for many points: the
// tilt matrix T(roll, pitch) and the cosine and sine of the heading.  The
// routines taking it give the same results as those taking the angles.
struct VesselRotation {
    struct Tilt {
        float m[3][3];
    };
    Tilt tilt;
    float cos_yaw, sin_yaw;
};
VesselRotation VESSEL_ROTATION(float roll, float pitch, float yaw);
void ROTATE_6DOF(float* out, const float* v, const VesselRotation& r);
// out = transpose(T(roll, pitch)) * v, as TILT_ROTATE(out, v, roll, pitch).
inline void TILT_ROTATE(float* out, const float* v, const VesselRotation& r) {
    const float x = v[0], y = v[1], z = v[2];
    for (int i = 0; i < 3; ++i) out[i] = r.tilt.m[0][i] * x + r.tilt.m[1][i] * y + r.tilt.m[2][i] * z;
}
// Global to vessel, the inverse of ROTATE_6DOF:
// out = transpose(T(roll, pitch)) * Rz(-yaw) * v.
void UNROTATE_6DOF(float* out, const float* v, float roll, float pitch, float yaw);
// Global horizontal position of the vessel point (xb, yb).
void TPXGL(float x0, float y0, float psi, float xb, float yb, float& xg, float& yg);

// ---- line geometry ----
// The 3-degree-of-freedom form on scalars.
void ANDIST(float PI, float xb, float yb, float x1, float x2, float psi, float anchor_x,
            float anchor_y, float& xg, float& yg, float& horizontal, float& direction);

// ---- loads ----
// The load (F, M) at the vessel origin moved to each of the n points
// (3 x n): column i of out (6 x n) is (F, M - r_i x F).  out is cleared
// first; n <= 0 leaves it untouched.
void SHIFT_LOAD_TO_POINTS(const float* load, int n, const float* points, float* out);

// ---- line list ----
// Position (1-based) of line among the first n entries of list, 0 when
// absent; then, with print flag 1, "* Line nnn does not exist" on unit.
void LINOK(int line, int n, const int* list, int print_flag, int unit, int& position);

}  // namespace talvex
