/*
 * Draws a decoded text run either by handing its codes to a workstation that draws transformed
 * text itself, or by stroking each code with the kernel's stroke font as relative pen moves.
 * TEXT_OUTPUT chooses the path from the run's box against the window, the font number and the
 * slot's capabilities. It turns clipping off for a box wholly inside and restores the caller's
 * setting before returning. The device and stroke-font paths both advance user_point by
 * text_advance. The device path also emits a pen-up vector of that advance, because the stroke
 * path has already moved the pen there.
 */
#include "graphics/core/kvgl_text.hpp"

#include <array>
#include <span>

#include "graphics/core/kvgl_characters.hpp"
#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_geometry.hpp"
#include "graphics/core/kvgl_lines.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_stroke_font.hpp"

namespace kvgl {
namespace {

// A relative step of the pen (user units, weight 0) through the point step.
void advance_user_point() {
    GRAPHICS_STATE& g = graphics_state();
    const DEVICE_INTERFACE& d = device_interface();
    g.user_point[0] += d.text_advance[0];
    g.user_point[1] += d.text_advance[1];
}

void device_text() {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    if (d.shape_changed == 1) {
        const std::array<float, 2> shape{d.glyph_width_factor, d.glyph_height_factor};
        SEND_INSTRUCTION_DATA(4, 7, std::span<const float>(shape), 2);
        d.shape_changed = 0;
    }
    if (g.move_pending) {
        const Point4& p = g.window_point;
        // The pending move is sent as the window point divided by its homogeneous coordinate.
        const std::array<float, 3> at{p[0] / p[3], p[1] / p[3], p[2] / p[3]};
        SEND_INSTRUCTION_DATA(5, 1, std::span<const float>(at), 3);
        g.move_pending = false;
    }
    if (g.current_line_code != 1) {
        SEND_INSTRUCTION(8, 1, 1);
        g.current_line_code = 1;
    }
    const float w = d.char_width, h = d.char_height, cs = d.rotation_cosine, sn = d.rotation_sine;
    Matrix4 t = IDENTITY_MATRIX4;
    // Elements 0-1 hold the width axis turned by the rotation, and elements 4-5 the rotated vector
    // (shear, 1) times the height. The modelling matrix, when active, is applied on top.
    t[0] = w * cs;
    t[1] = w * sn;
    t[4] = (cs * d.char_shear - sn) * h;
    t[5] = (cs + sn * d.char_shear) * h;
    if (g.transform_active) t = MULTIPLY_MATRIX4(g.modelling_matrix, t);
    SEND_INSTRUCTION_DATA(4, 12, std::span<const float>(t), 16);

    const int n = d.text_count;
    std::array<std::int32_t, TEXT_CODES / 2> pairs{};
    for (int k = 0; k < n; k += 2) {
        const int first = d.text_codes[static_cast<std::size_t>(k)] & 255;
        const int second = k + 1 < n ? d.text_codes[static_cast<std::size_t>(k + 1)] & 255 : 0;
        pairs[static_cast<std::size_t>(k / 2)] = text_pair(static_cast<unsigned char>(first), static_cast<unsigned char>(second));
    }
    // Codes are packed two to a word, with a 0 second byte when n is odd: n = 5 gives 3 words and
    // a count word of 4.
    const int words = (n + 1) / 2;
    for (int k = 0; k < words; ++k) d.word(k + 2) = pairs[static_cast<std::size_t>(k)];
    d.word(1) = make_instruction(7, 2, n);
    d.count_word() = words + 1;
    OUTPUT_INSTRUCTION();
    SEND_INSTRUCTION(4, 14, 0);
}

}  // namespace

void DRAW_STROKE_CHARACTER(int code, float& u, float& v) {
    const DEVICE_INTERFACE& d = device_interface();
    // An x step of 4 spans the character width and a y step of 6 the height, each scaled by its
    // glyph factor.
    const float ux = 0.25f * d.glyph_width_factor * d.char_width;
    const float uy = d.glyph_height_factor * d.char_height / 6.0f;
    const float cs = d.rotation_cosine, sn = d.rotation_sine, shear = d.char_shear;
    float up = 0.0f, vp = 0.0f;
    for (const StrokeStep& s : stroke_glyph_steps(STROKE_CHAR_INDEX(code, d.language))) {
        const float e = static_cast<float>(s.x) * ux + shear * static_cast<float>(s.y) * uy;
        const float g = static_cast<float>(s.y) * uy;
        const float un = cs * e - sn * g, vn = sn * e + cs * g;
        // Each step is emitted relative to the previous pen position, starting at the glyph
        // origin.
        OUTPUT_VECTOR(un - up, vn - vp, s.draw ? 1 : 0);
        up = un;
        vp = vn;
    }
    u = up;
    v = vp;
}

void STROKE_TEXT_RUN() {
    const DEVICE_INTERFACE& d = device_interface();
    const float w = d.char_width, cs = d.rotation_cosine, sn = d.rotation_sine;
    const int n = d.text_count;
    for (int k = 0; k < n && k < TEXT_CODES; ++k) {
        float u = 0.0f, v = 0.0f;
        DRAW_STROKE_CHARACTER(d.text_codes[static_cast<std::size_t>(k)], u, v);
        // Pen-up move from the glyph's last point to one character width along the rotated
        // baseline, the next glyph's origin.
        OUTPUT_VECTOR(w * cs - u, w * sn - v, 0);
    }
}

void TEXT_OUTPUT() {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    d.point_kind = 1;
    const bool clip = g.clip_on;
    const int box = TEXT_SEGMENT_EXTENT();
    if (d.font >= 1 && d.font <= 7) {
        if (box == 0) g.clip_on = false;
        DRAW_STROKE_TEXT();
        g.clip_on = clip;
        return;
    }
    bool device_may_draw = true;
    if (clip) {
        if (box == 4) {
            // Wholly outside the window: only the advance.
            advance_user_point();
            OUTPUT_VECTOR(d.text_advance[0], d.text_advance[1], 0);
            g.clip_on = clip;
            return;
        }
        if (box == 0) g.clip_on = false;        // wholly inside: no clipping needed
        if (box == 1) device_may_draw = false;  // partly outside: strokes, clipped
    }
    const int slot = g.current_slot;
    // The workstation draws only runs of at least 3 codes that are not partly clipped, in a slot
    // whose capabilities include transformed text; anything else is stroked.
    if (device_may_draw && d.text_count >= 3 && slot > 0 &&
        (d.info(slot, SLOT_CAPS) & CAP_TRANSFORMED_TEXT) != 0) {
        device_text();
        advance_user_point();
        OUTPUT_VECTOR(d.text_advance[0], d.text_advance[1], 0);
    } else {
        STROKE_TEXT_RUN();
        advance_user_point();
    }
    g.clip_on = clip;
}

}  // namespace kvgl
