/*
 * Keeps the window, viewport, clipping switch and modelling transformation in the shared graphics
 * state, and converts points between user, window and NDC coordinates. Each public routine passes
 * ENTRY_CHECK with its routine number before touching state. Window and viewport limits are
 * checked pair by pair and stored as extent and centre. Modelling transformations are composed
 * into one 4x4 matrix. BGNTRN and ENDTRN save and restore that matrix, its active flag and the
 * composition mode on a fixed-depth stack.
 */
#include "graphics/core/kvgl_transforms.hpp"

#include <array>
#include <cmath>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "utility/math_constants.hpp"

namespace kvgl {
namespace {

// Checks and stores the (min, max) pairs into box (extent, centre) and, for
// the window, its limits; false (error 015 reported) at the first pair that
// does not increase by 1e-6.
bool set_limits(int n, std::span<const float> limits, std::array<float, 6>& box, std::array<float, 6>* range) {
    // Reads at most n pairs and never past the span. A NaN pair also fails the test, and pairs
    // before a failing one stay stored. Example (0, 10): extent 10, centre 5.
    for (int k = 0; k < n && 2 * k + 1 < static_cast<int>(limits.size()); ++k) {
        const float a = limits[at(2 * k)], b = limits[at(2 * k + 1)];
        if (!(b - a >= 1e-6f)) {
            REPORT_GRAPHICS_ERROR(152, 2 * k + 1);
            return false;
        }
        if (range) {
            (*range)[at(2 * k)] = a;
            (*range)[at(2 * k + 1)] = b;
        }
        box[at(2 * k)] = b - a;
        box[at(2 * k + 1)] = a + 0.5f * (b - a);
    }
    return true;
}

}  // namespace

void SET_WINDOW_LIMITS(int n, std::span<const float> limits) {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    g.error_argument = 1;
    g.window_dims = n;
    if (!set_limits(n, limits, g.window_box, &g.window_range)) return;
    g.window_tolerance = 1e-6f * g.window_box[0];
    // Unless a size was given, characters take 1.25% of the x range and 2.5% of the y range: a
    // 0..800 by 0..600 window gives width 10 and height 15.
    if (!d.size_given) {
        d.char_width = std::fabs(g.window_range[1] - g.window_range[0]) * 0.0125f;
        d.char_height = std::fabs(g.window_range[3] - g.window_range[2]) * 0.025f;
    }
    // The new window box goes to the device only while picture_number is positive.
    if (g.picture_number > 0) SEND_INSTRUCTION_DATA(4, 11, std::span<const float>(g.window_box), 6);
}

void SET_VIEWPORT_LIMITS(int n, std::span<const float> limits) {
    GRAPHICS_STATE& g = graphics_state();
    g.error_argument = 1;
    // Unlike the window, the dimension count changes only when every pair passed.
    if (set_limits(n, limits, g.viewport_box, nullptr)) g.viewport_dims = n;
}

void WINDW(float xmin, float xmax, float ymin, float ymax) {
    if (!ENTRY_CHECK(20, STATE_NONE)) return;
    const std::array<float, 4> limits{xmin, xmax, ymin, ymax};
    SET_WINDOW_LIMITS(2, limits);
}

void VPORT(float xmin, float xmax, float ymin, float ymax) {
    if (!ENTRY_CHECK(40, STATE_NO_PICTURE)) return;
    const std::array<float, 4> limits{xmin, xmax, ymin, ymax};
    SET_VIEWPORT_LIMITS(2, limits);
}

void CLICTL(int mode) {
    if (!ENTRY_CHECK(22, STATE_NONE)) return;
    GRAPHICS_STATE& g = graphics_state();
    g.error_argument = 1;
    g.clip_on = CHECK_INT_ARG(mode, 0, 1) == 1;
}

void MODTRN(int mode) {
    if (!ENTRY_CHECK(23, STATE_NONE)) return;
    GRAPHICS_STATE& g = graphics_state();
    g.error_argument = 1;
    g.compose_mode = CHECK_INT_ARG(mode, 0, 1);
}

void COMPOSE_TRANSFORMATION(const Matrix4& t) {
    GRAPHICS_STATE& g = graphics_state();
    // The first transformation after IDEN replaces the matrix. While transform_active is false,
    // USRWIN and device text skip the multiplication.
    if (!g.transform_active) {
        g.modelling_matrix = t;
        g.transform_active = true;
        return;
    }
    // Mode 0 multiplies the current matrix by t on the right, mode 1 on the left.
    g.modelling_matrix = g.compose_mode == 0 ? MULTIPLY_MATRIX4(g.modelling_matrix, t)
                                             : MULTIPLY_MATRIX4(t, g.modelling_matrix);
}

void COMP(const Matrix4& matrix) {
    if (!ENTRY_CHECK(25, STATE_NONE)) return;
    COMPOSE_TRANSFORMATION(matrix);
}

void IDEN() {
    if (!ENTRY_CHECK(26, STATE_NONE)) return;
    GRAPHICS_STATE& g = graphics_state();
    g.modelling_matrix = IDENTITY_MATRIX4;
    g.transform_active = false;
}

void XLAT(float dx, float dy) {
    if (!ENTRY_CHECK(27, STATE_NONE)) return;
    Matrix4 t = IDENTITY_MATRIX4;
    t[12] = dx;
    t[13] = dy;
    COMPOSE_TRANSFORMATION(t);
}

void ROTAD(float degrees, int axis) {
    if (!ENTRY_CHECK(33, STATE_NONE)) return;
    GRAPHICS_STATE& g = graphics_state();
    const float angle = degrees * talvex::RAD_PER_DEG_F;
    const float s = std::sin(angle), c = std::cos(angle);
    g.error_argument = 2;
    axis = CHECK_INT_ARG(axis, 1, 3);
    Matrix4 t = IDENTITY_MATRIX4;
    if (axis == 1) {
        // Axis 1 rotates in the y-z plane, axis 2 in the x-z plane and axis 3 in the x-y plane.
        t[5] = c, t[6] = s, t[9] = -s, t[10] = c;
    } else if (axis == 2) {
        t[0] = c, t[2] = -s, t[8] = s, t[10] = c;
    } else {
        t[0] = c, t[1] = s, t[4] = -s, t[5] = c;
    }
    COMPOSE_TRANSFORMATION(t);
}

void BGNTRN() {
    if (!ENTRY_CHECK(35, STATE_NONE)) return;
    GRAPHICS_STATE& g = graphics_state();
    if (g.transform_depth >= TRANSFORM_LEVELS) {
        REPORT_GRAPHICS_ERROR(162, g.transform_depth);
        return;
    }
    // Compose modes are pushed as bits, newest lowest: pushing modes 1 then 0 leaves the word at
    // 2, and ENDTRN pops 0 then 1.
    if (g.transform_depth == 0) g.transform_stack_word = 0;
    g.transform_stack[at(g.transform_depth)] = g.modelling_matrix;
    g.transform_stack_active[at(g.transform_depth)] = g.transform_active;
    g.transform_stack_word = g.compose_mode + 2 * g.transform_stack_word;
    g.transform_depth += 1;
}

void ENDTRN() {
    if (!ENTRY_CHECK(36, STATE_NONE)) return;
    GRAPHICS_STATE& g = graphics_state();
    if (g.transform_depth <= 0) {
        REPORT_GRAPHICS_ERROR(162, 0);
        return;
    }
    g.transform_depth -= 1;
    g.modelling_matrix = g.transform_stack[at(g.transform_depth)];
    g.transform_active = g.transform_stack_active[at(g.transform_depth)];
    g.compose_mode = g.transform_stack_word % 2;
    g.transform_stack_word /= 2;
}

void WINNDC(float x, float y, float z, float& xn, float& yn, float& zn) {
    if (!ENTRY_CHECK(248, STATE_NONE)) return;
    const GRAPHICS_STATE& g = graphics_state();
    const std::array<float, 3> in{x, y, z};
    std::array<float, 3> out{};
    // Each axis is placed by its fraction of the window, shifted to centre on 0, scaled by the
    // viewport extent and moved to the viewport centre. Window 0..10 and viewport 0..1 map x = 5
    // to 0.5.
    for (int a = 0; a < 3; ++a)
        out[at(a)] = ((in[at(a)] - g.window_range[at(2 * a)]) / g.window_box[at(2 * a)] - 0.5f) *
                         g.viewport_box[at(2 * a)] +
                     g.viewport_box[at(2 * a + 1)];
    xn = out[0];
    yn = out[1];
    zn = out[2];
}

void USRWIN(float x, float y, float z, float& xw, float& yw, float& zw) {
    if (!ENTRY_CHECK(250, STATE_NONE)) return;
    const GRAPHICS_STATE& g = graphics_state();
    Point4 p{x, y, z, 1.0f};
    // The result is divided by the homogeneous coordinate after the modelling matrix is applied.
    if (g.transform_active) p = TRANSFORM_POINT4(p, g.modelling_matrix);
    xw = p[0] / p[3];
    yw = p[1] / p[3];
    zw = p[2] / p[3];
}

}  // namespace kvgl
