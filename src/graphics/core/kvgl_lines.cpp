#include "graphics/core/kvgl_lines.hpp"

#include <span>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_geometry.hpp"
#include "graphics/core/kvgl_state.hpp"

namespace kvgl {
namespace {

std::array<float, 3> divided(const Point4& p) {
    if (p[3] == 1.0f) return {p[0], p[1], p[2]};
    const float r = 1.0f / p[3];
    return {p[0] * r, p[1] * r, p[2] / p[3]};
}

void send_point(int subtype, const std::array<float, 3>& p) {
    SEND_INSTRUCTION_DATA(5, subtype, std::span<const float>(p), 3);
}

}  // namespace

int CLIP_SEGMENT(std::array<float, 3>& start, std::array<float, 3>& end) {
    int c0 = CLIP_OUTCODE(start[0], start[1], start[2]);
    int c1 = CLIP_OUTCODE(end[0], end[1], end[2]);
    if ((c0 | c1) == 0) return 0;
    if ((c0 & c1) != 0) return 4;
    int result = 0;
    for (int step = 0; step < 3 && c0 != 0; ++step) {
        if ((c0 & c1) != 0) return 4;
        CLIP_ENDPOINT(start, end, c0);
        c0 = CLIP_OUTCODE(start[0], start[1], start[2]);
        result |= 1;
    }
    for (int step = 0; step < 3 && c1 != 0; ++step) {
        CLIP_ENDPOINT(end, start, c1);
        c1 = CLIP_OUTCODE(end[0], end[1], end[2]);
        result |= 2;
    }
    return result;
}

void OUTPUT_POINT() {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    Point4 p = d.new_point;
    if (g.transform_active) p = TRANSFORM_POINT4(p, g.modelling_matrix);
    if (d.point_kind > 0)
        for (std::size_t k = 0; k < 4; ++k) p[k] += g.window_point[k];
    if (d.pen_code == 0) {
        g.window_point = p;
        g.move_pending = true;
        return;
    }
    std::array<float, 3> end = divided(p);
    std::array<float, 3> start{};
    if (g.clip_on || g.move_pending) start = divided(g.window_point);
    int result = 0;
    if (g.clip_on) {
        result = CLIP_SEGMENT(start, end);
        if (result == 4) {
            g.window_point = p;
            g.move_pending = true;
            return;
        }
    }
    if (g.move_pending || result == 1 || result == 3) send_point(1, start);
    if (d.pen_code != g.current_line_code) {
        g.current_line_code = d.pen_code;
        SEND_INSTRUCTION(8, 1, d.pen_code);
    }
    const int subtype = d.point_kind == 2 ? 5 : d.point_kind == 3 ? 9 : 3;
    send_point(subtype, end);
    g.move_pending = false;
    if (d.point_kind == 3) return;
    g.window_point = p;
    if (result == 2 || result == 3) g.move_pending = true;
}

}  // namespace kvgl
