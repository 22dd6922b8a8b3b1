// Stand-ins until the text routines with the proportional fonts exist: the
// box test works from the stroke font's fixed advance, and fonts 1 to 7
// are drawn with the stroke font.
#include "graphics/core/kvgl_geometry.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_text.hpp"

namespace kvgl {

int CLIP_BOX_TEST() {
    const GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    const float w = d.char_width, h = d.char_height, cs = d.rotation_cosine, sn = d.rotation_sine;
    const float length = static_cast<float>(d.text_count) * w;
    d.text_advance = {length * cs, length * sn};
    d.text_up = {(cs * d.char_shear - sn) * h, (cs + sn * d.char_shear) * h};
    if (!g.clip_on) return 2;
    const auto& p = g.user_point;
    const auto& a = d.text_advance;
    const auto& u = d.text_up;
    const int c0 = POINT_OUTCODE(p[0], p[1], p[2]);
    const int c1 = POINT_OUTCODE(p[0] + a[0], p[1] + a[1], p[2]);
    const int c2 = POINT_OUTCODE(p[0] + u[0], p[1] + u[1], p[2]);
    const int c3 = POINT_OUTCODE(p[0] + a[0] + u[0], p[1] + a[1] + u[1], p[2]);
    if ((c0 | c1 | c2 | c3) == 0) return 0;
    if ((c0 & c1 & c2 & c3) != 0) return 4;
    return 1;
}

void DRAW_STROKE_TEXT() {
    GRAPHICS_STATE& g = graphics_state();
    const DEVICE_INTERFACE& d = device_interface();
    STROKE_TEXT_RUN();
    g.user_point[0] += d.text_advance[0];
    g.user_point[1] += d.text_advance[1];
}

}  // namespace kvgl
