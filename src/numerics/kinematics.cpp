#include <cmath>
#include <cstdio>
#include <string>

#include "numerics/kinematics.hpp"
#include "utility/math_constants.hpp"
#include "numerics/unit_output.hpp"

namespace talvex {

namespace {

// Beyond this magnitude the stepping reductions first take the remainder,
// so that they end after a step or two for any finite angle.
constexpr float STEP_REDUCTION_LIMIT = 4.0f * TWO_PI_F;

}  // namespace

// ---------------------------------------------------------------- angles ----

float ANGLE_PM_PI(float a) {
    // Within one turn the remainder is the angle itself.
    float r = std::fabs(a) < TWO_PI_F ? a : std::fmod(a, TWO_PI_F);
    if (r > PI_F) r -= TWO_PI_F;
    if (r < -PI_F) r += TWO_PI_F;
    return r;
}

float ANGLE_0_2PI(float a) {
    float r = a;
    if (std::fabs(r) > PI_F) r = ANGLE_PM_PI(r);
    if (r < 0.0f) r += TWO_PI_F;
    return r;
}

float ANGLE_PM_PI_STEP(float a) {
    float r = a;
    if (std::fabs(r) > STEP_REDUCTION_LIMIT) r = std::fmod(r, TWO_PI_F);
    while (r > PI_F) r -= TWO_PI_F;
    while (r <= -PI_F) r += TWO_PI_F;
    return r;
}

float ANGLE_0_2PI_STEP(float a) {
    float r = a;
    if (std::fabs(r) > STEP_REDUCTION_LIMIT) r = std::fmod(r, TWO_PI_F);
    while (r >= TWO_PI_F) r -= TWO_PI_F;
    while (r < 0.0f) r += TWO_PI_F;
    return r;
}

float ATAN2_0_2PI(float PI, float y, float x) {
    if (std::fabs(y) < 1.0e-20f && std::fabs(x) < 1.0e-20f) return 0.0f;
    float r = std::atan2(y, x);
    if (r < 0.0f) r += 2.0f * PI;
    return r;
}

float DIRECTION_DEG(const float* v) {
    constexpr float tiny = 1.1754944e-37f;
    if (std::fabs(v[0]) < tiny && std::fabs(v[1]) < tiny) return 0.0f;
    return std::atan2(v[1], v[0]) * 180.0f / PI_F;
}

// --------------------------------------------------------------- vectors ----

float VECLEN_2D(const float* v) {
    const double x = v[0];
    const double y = v[1];
    return static_cast<float>(std::sqrt(x * x + y * y));
}

// ------------------------------------------------------------- rotations ----

namespace {

// The heading turn with its cosine and sine given.
void turn(float* out, const float* v, float c, float s) {
    const float x = v[0];
    const float y = v[1];
    out[0] = c * x - s * y;
    out[1] = s * x + c * y;
}

}  // namespace

void ROTATE_2D(float* out, std::span<const float> v, float angle) {
    turn(out, v.data(), std::cos(angle), std::sin(angle));
    if (v.size() == 3) out[2] = v[2];
}

void ROTATE_2D_INV(float* out, std::span<const float> v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float x = v[0];
    const float y = v[1];
    out[0] = c * x + s * y;
    out[1] = -s * x + c * y;
    if (v.size() == 3) out[2] = v[2];
}

namespace {

// The tilt T(a1, a2): rotation about the horizontal axis k = (t1, t2, 0)/tau
// by the angle with cosine C = 1/sqrt(1 + tau^2), so that the x3 axis goes
// to C (t2, -t1, 1) with t1 = tan a1, t2 = tan a2.
using Tilt = VesselRotation::Tilt;

Tilt tilt_matrix(float a1, float a2) {
    const float t1 = std::tan(a1);
    const float t2 = std::tan(a2);
    const float tau2 = t1 * t1 + t2 * t2;
    const float tau = std::sqrt(tau2);
    const float C = std::sqrt(1.0f / (1.0f + tau2));
    const float S = std::sqrt(tau2 / (1.0f + tau2));
    float k1 = 1.0f;
    float k2 = 0.0f;
    if (!(std::fabs(tau) < 1.0e-6f)) {
        k1 = t1 / tau;
        k2 = t2 / tau;
    }
    Tilt t{};
    t.m[0][0] = k1 * k1 + C * k2 * k2;
    t.m[0][1] = (1.0f - C) * k1 * k2;
    t.m[0][2] = S * k2;
    t.m[1][0] = (1.0f - C) * k1 * k2;
    t.m[1][1] = C * k1 * k1 + k2 * k2;
    t.m[1][2] = -S * k1;
    t.m[2][0] = -S * k2;
    t.m[2][1] = S * k1;
    t.m[2][2] = C;
    return t;
}

// out = T v (its transpose: TILT_ROTATE).
void tilt_forward(float* out, const Tilt& t, const float* v) {
    const float x = v[0], y = v[1], z = v[2];
    for (int r = 0; r < 3; ++r) out[r] = t.m[r][0] * x + t.m[r][1] * y + t.m[r][2] * z;
}

}  // namespace

void TILT_ROTATE_ANGLES(float* out, const float* v, float a1, float a2) {
    tilt_forward(out, tilt_matrix(a1, a2), v);
}

void TILT_ROTATE(float* out, const float* v, float a1, float a2) {
    TILT_ROTATE(out, v, VesselRotation{tilt_matrix(a1, a2), 1.0f, 0.0f});
}

VesselRotation VESSEL_ROTATION(float roll, float pitch, float yaw) {
    return VesselRotation{tilt_matrix(roll, pitch), std::cos(yaw), std::sin(yaw)};
}

void ROTATE_6DOF(float* out, const float* v, const VesselRotation& r) {
    float tilted[3];
    tilt_forward(tilted, r.tilt, v);
    turn(out, tilted, r.cos_yaw, r.sin_yaw);
    out[2] = tilted[2];
}

void ROTATE_6DOF(float* out, const float* v, float roll, float pitch, float yaw) {
    ROTATE_6DOF(out, v, VESSEL_ROTATION(roll, pitch, yaw));
}

void UNROTATE_6DOF(float* out, const float* v, float roll, float pitch, float yaw) {
    // The inverse of ROTATE_6DOF: the heading turn is taken back first, then
    // the tilt.
    float turned[3];
    ROTATE_2D_INV(turned, std::span<const float>(v, 3), yaw);
    TILT_ROTATE(out, turned, roll, pitch);
}

void TPXGL(float x0, float y0, float psi, float xb, float yb, float& xg, float& yg) {
    const float c = std::cos(psi);
    const float s = std::sin(psi);
    xg = x0 + c * xb - s * yb;
    yg = y0 + s * xb + c * yb;
}

// ---------------------------------------------------------- line geometry ----

void ANDIST(float PI, float xb, float yb, float x1, float x2, float psi, float anchor_x,
            float anchor_y, float& xg, float& yg, float& horizontal, float& direction) {
    TPXGL(x1, x2, psi, xb, yb, xg, yg);
    const float dx = anchor_x - xg;
    const float dy = anchor_y - yg;
    horizontal = std::sqrt(dx * dx + dy * dy);
    direction = ATAN2_0_2PI(PI, dy, dx);
}

// ------------------------------------------------------------------ loads ----

void SHIFT_LOAD_TO_POINTS(const float* load, int n, const float* points, float* out) {
    if (n <= 0) return;
    // The load is read before the output is cleared, so that the output may
    // be the load's own storage.
    const float F1 = load[0], F2 = load[1], F3 = load[2];
    const float M1 = load[3], M2 = load[4], M3 = load[5];
    for (int i = 0; i < 6 * n; ++i) out[i] = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float x = points[3 * i], y = points[3 * i + 1], z = points[3 * i + 2];
        float* o = out + 6 * i;
        o[0] = F1;
        o[1] = F2;
        o[2] = F3;
        o[3] = M1 - F3 * y + F2 * z;
        o[4] = M2 + F3 * x - F1 * z;
        o[5] = M3 - F2 * x + F1 * y;
    }
}

// -------------------------------------------------------------- line list ----

void LINOK(int line, int n, const int* list, int print_flag, int unit, int& position) {
    for (int i = 0; i < n; ++i) {
        if (list[i] == line) {
            position = i + 1;
            return;
        }
    }
    position = 0;
    if (print_flag == 1) {
        char number[16];
        if (line >= -99 && line <= 999) {
            std::snprintf(number, sizeof number, "%3d", line);
        } else {
            std::snprintf(number, sizeof number, "***");
        }
        write_unit_record(unit, "");
        write_unit_record(unit, "");
        write_unit_record(unit, std::string("     * Line") + number + " does not exist");
        write_unit_record(unit, "");
    }
}

}  // namespace talvex
