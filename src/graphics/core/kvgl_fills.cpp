/*
 * Fills polygons with hatch lines or a pattern in one of two ways. When the current slot's flags
 * and fill limits allow it, the polygon goes to the device, and the fill definition goes once per
 * workstation slot. Otherwise the polygon is scanned here. HATCH_FILL and PATTERN_FILL choose the
 * path. SCAN_FILL_POLYGON crosses horizontal lines with the polygon's edges, first turning the
 * vertices by the hatch angle in hatch mode, and sends hatch strokes, device spans or
 * PATTERN_PIXEL_RUN calls. The vertex arrays are overwritten in place, and the fill index, hatch
 * spacing and definition marks come from device_interface().
 */
#include "graphics/core/kvgl_fills.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_geometry.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_state.hpp"

namespace kvgl {
namespace {

// The vertex count the arrays can really hold.
int vertex_count(std::span<float> x, std::span<float> y, std::span<float> z, int n) {
    const std::size_t held = std::min({x.size(), y.size(), z.size()});
    // n is clamped to 0 and to the shortest array, then to CLIP_STORE_LIMIT: n = 50 with arrays of
    // 40, 40 and 30 gives 30 when the limit is larger.
    return std::clamp(n, 0, static_cast<int>(std::min<std::size_t>(held, CLIP_STORE_LIMIT)));
}

// A real truncated toward zero into an integer word; out-of-range values
// are held at the word's limits.
std::int32_t trunc_word(float v) {
    // NaN fails v == v and gives 0; the saturation below keeps the final cast from overflowing.
    if (!(v == v)) return 0;
    const double t = std::trunc(static_cast<double>(v));
    if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(t);
}

// a mod b in 0..b-1, also for negative a.
int floor_mod(std::int64_t a, int b) {
    // C++ % keeps the sign of a, so a negative remainder is shifted up by b: a = -3, b = 8 gives
    // -3, then 5.
    const std::int64_t r = a % b;
    return static_cast<int>(r < 0 ? r + b : r);
}

// A current slot of 0 or below has no device: every flag and limit reads 0, so each
// device-capability test fails and the kernel fills by itself.
int slot_flags() {
    const int slot = graphics_state().current_slot;
    return slot > 0 ? device_interface().info(slot, SLOT_FLAGS) : 0;
}
int slot_word(int w) {
    const int slot = graphics_state().current_slot;
    return slot > 0 ? device_interface().info(slot, w) : 0;
}

// The device fills pattern spans for fill index k.
bool device_pattern_spans(int k) {
    // Both tests need the capability flag and a first fill limit of at least k: a limit of 10
    // serves k = 3..10 but not k = 12.
    return (slot_flags() & FLAG_PATTERN_SPANS) != 0 && slot_word(SLOT_FILL_LIMIT_1) >= k;
}
bool device_pattern_polygons(int k) {
    return (slot_flags() & FLAG_PATTERN_POLYGONS) != 0 && slot_word(SLOT_FILL_LIMIT_1) >= k;
}

// The definition mark of (current slot, k); null when there is none.
bool* definition_mark(bool hatch, int k) {
    const int slot = graphics_state().current_slot;
    // Only slots 1..SLOTS and indices FIRST_PATTERN..LAST_PATTERN have marks; for any other slot
    // or k the result is null and nothing can be marked.
    if (slot < 1 || slot > SLOTS || k < FIRST_PATTERN || k > LAST_PATTERN) return nullptr;
    DEVICE_INTERFACE& d = device_interface();
    auto& marks = hatch ? d.hatch_sent : d.pattern_sent;
    return &marks[at(slot - 1)][at(k - FIRST_PATTERN)];
}

void send_point(int subtype, float x, float y, float z) {
    // Instruction 5 carries one vertex; subtype 1 is used for the first point of a path and 3 for
    // each following one, as output_point also does.
    const std::array<float, 3> data{x, y, z};
    SEND_INSTRUCTION_DATA(5, subtype, std::span<const float>(data), 3);
}

// The vertices through the modelling transformation, in place.
void to_window(std::span<float> x, std::span<float> y, std::span<float> z, int n) {
    const GRAPHICS_STATE& g = graphics_state();
    // Without a modelling transformation the coordinates are left untouched.
    if (!g.transform_active) return;
    for (int i = 0; i < n; ++i) {
        const Point4 p = TRANSFORM_POINT4({x[at(i)], y[at(i)], z[at(i)], 1.0f}, g.modelling_matrix);
        // The homogeneous division by w brings a projective matrix's result back to ordinary
        // coordinates.
        x[at(i)] = p[0] / p[3];
        y[at(i)] = p[1] / p[3];
        z[at(i)] = p[2] / p[3];
    }
}

// The device draws the polygon with fill index k selected.
void device_polygon(std::span<float> x, std::span<float> y, std::span<float> z, int n, int k) {
    // The fill index is selected only for this polygon and reset to 0 after it; the first vertex
    // is sent again at the end so the outline is closed, e.g. a triangle sends 4 points.
    SEND_INSTRUCTION(8, 11, k);
    send_point(1, x[0], y[0], z[0]);
    for (int i = 1; i < n; ++i) send_point(3, x[at(i)], y[at(i)], z[at(i)]);
    send_point(3, x[0], y[0], z[0]);
    SEND_INSTRUCTION(8, 11, 0);
}

}  // namespace

int fill_table_index(int k) {
    // k = 2 gives 3, 5 gives 5, 11 gives 3, 18 gives 10 and 19 gives 3 again.
    if (k < 4) return 3;
    if (k > 10) return ((k - 11) % 8) + 3;
    return k;
}

void SEND_FILL_DEFINITION(int kind, int k) {
    // Indices outside the table send nothing and mark nothing.
    if (k < FIRST_PATTERN || k > LAST_PATTERN) return;
    const CHARACTER_CODE_TABLE& t = character_code_table();
    const std::size_t e = at(k - FIRST_PATTERN);
    if (kind == 1) {
        // The angle goes as a whole number of hundredths of the table value (the same value
        // SCAN_FILL_POLYGON feeds to cos and sin): 0.7854 is sent as 78.
        const std::array<std::int32_t, 2> data{k, trunc_word(t.hatch_angle[e] * 100.0f)};
        SEND_INSTRUCTION_DATA(11, 3, std::span<const std::int32_t>(data), 2);
    } else {
        const int w = t.pattern_width[e], h = t.pattern_height[e];
        // Cells beyond PATTERN_CELLS are dropped, and a negative product counts as 0.
        const int cells = std::clamp(w * h, 0, PATTERN_CELLS);
        int sent = 0;
        // Being a do-while, even an empty pattern sends one instruction with its width and height.
        do {
            const int m = std::min(cells - sent, PATTERN_CELLS_PER_INSTRUCTION);
            std::array<std::int32_t, 3 + PATTERN_CELLS_PER_INSTRUCTION> data{};
            // k + 256 flags that another chunk follows: 200 cells go as 116 cells under k + 256,
            // then 84 cells under k.
            data[0] = sent + m < cells ? k + 256 : k;
            data[1] = w;
            data[2] = h;
            for (int c = 0; c < m; ++c) data[at(3 + c)] = t.pattern_cells[e][at(sent + c)];
            SEND_INSTRUCTION_DATA(11, 2, std::span<const std::int32_t>(data), 3 + m);
            sent += m;
        } while (sent < cells);
    }
    // The mark is set after sending, so a later fill of k on this slot skips the definition.
    if (bool* mark = definition_mark(kind == 1, k)) *mark = true;
}

void HATCH_FILL(std::span<float> x, std::span<float> y, std::span<float> z, int n) {
    n = vertex_count(x, y, z, n);
    if (n < 1) return;
    GRAPHICS_STATE& g = graphics_state();
    const int k = device_interface().fill_style;
    // The device hatches only when it has the hatch flag and its second fill limit reaches k.
    const bool device = (slot_flags() & FLAG_HATCHES) != 0 && slot_word(SLOT_FILL_LIMIT_2) >= k;
    // Both paths below work in window coordinates, so the transformation is applied before either
    // runs.
    to_window(x, y, z, n);
    if (device) {
        if (k <= LAST_PATTERN) {
            bool* mark = definition_mark(true, k);
            // Indices above LAST_PATTERN reach the device with no definition sent for them.
            if (mark != nullptr && !*mark) SEND_FILL_DEFINITION(1, k);
        }
        device_polygon(x, y, z, n, k);
        return;
    }
    // Kernel hatch lines are drawn with line code 1; the instruction goes out only when the
    // current code differs, and the state records the change.
    if (g.current_line_code != 1) {
        SEND_INSTRUCTION(8, 1, 1);
        g.current_line_code = 1;
    }
    SCAN_FILL_POLYGON(1, x, y, z, n);
}

void PATTERN_FILL(std::span<float> x, std::span<float> y, std::span<float> z, int n) {
    n = vertex_count(x, y, z, n);
    if (n < 1) return;
    const GRAPHICS_STATE& g = graphics_state();
    const int k = device_interface().fill_style;
    const bool polygons = device_pattern_polygons(k);
    const bool spans = device_pattern_spans(k);
    // The pattern definition goes to the device, once per slot, whether it draws polygons or
    // spans.
    if ((polygons || spans) && k <= LAST_PATTERN) {
        bool* mark = definition_mark(false, k);
        if (mark != nullptr && !*mark) SEND_FILL_DEFINITION(2, k);
    }
    if (polygons) {
        to_window(x, y, z, n);
        device_polygon(x, y, z, n, k);
        return;
    }
    // To the raster, the modelling transformation first; rows are whole.
    const Matrix4 m = MULTIPLY_MATRIX4(RASTER_MATRIX(), g.transform_active ? g.modelling_matrix
                                                                           : IDENTITY_MATRIX4);
    // Each vertex goes through the product, modelling first and raster second; y is truncated so
    // that scan lines stepping whole units down from ymax land on raster rows.
    for (int i = 0; i < n; ++i) {
        const Point4 p = TRANSFORM_POINT4({x[at(i)], y[at(i)], z[at(i)], 1.0f}, m);
        x[at(i)] = p[0] / p[3];
        y[at(i)] = std::trunc(p[1] / p[3]);
        z[at(i)] = p[2] / p[3];
    }
    // A span-capable device gets spans (x1, x2, row) and lays the pattern itself.
    if (spans) {
        SCAN_FILL_POLYGON(0, x, y, z, n);
        return;
    }
    // Otherwise the kernel's pixel runs are bracketed by instruction 12, sent with 1 before the
    // runs and 0 after them.
    SEND_INSTRUCTION(12, 0, 1);
    SCAN_FILL_POLYGON(0, x, y, z, n);
    SEND_INSTRUCTION(12, 0, 0);
}

void SCAN_FILL_POLYGON(int mode, std::span<float> x, std::span<float> y, std::span<float> z, int n) {
    n = vertex_count(x, y, z, n);
    if (n < 1) return;
    const DEVICE_INTERFACE& d = device_interface();
    const int k = d.fill_style;
    Matrix4 r = IDENTITY_MATRIX4;
    float y0 = 0.0f, spacing = 1.0f;
    // Hatch mode turns the vertices by minus the hatch angle so the hatch lines become horizontal;
    // r turns the crossings back (column-major: x = c x' - s y', y = s x' + c y').
    if (mode == 1) {
        const float angle = character_code_table().hatch_angle[at(fill_table_index(k) - FIRST_PATTERN)];
        const float c = std::cos(angle), s = std::sin(angle);
        for (int i = 0; i < n; ++i) {
            const float xi = x[at(i)], yi = y[at(i)];
            x[at(i)] = c * xi + s * yi;
            y[at(i)] = -s * xi + c * yi;
        }
        r[0] = c;
        r[1] = s;
        r[4] = -s;
        r[5] = c;
        spacing = d.hatch_spacing;
        // y0 is the hatch reference point's y after the same turn, so every hatch line lies a
        // whole number of spacings from that shared point.
        y0 = c * d.hatch_reference[1] - s * d.hatch_reference[0];
    }
    const float ymin = *std::min_element(y.begin(), y.begin() + n);
    const float ymax = *std::max_element(y.begin(), y.begin() + n);
    // An infinite or NaN extent gives no usable line range, so nothing is filled.
    if (!std::isfinite(ymin) || !std::isfinite(ymax)) return;
    const bool spans = mode != 1 && device_pattern_spans(k);

    // The first line: the highest at or below ymax.
    double j = 0.0;
    if (mode == 1) {
        // j is the index of the highest hatch line at or below ymax, and the two loops correct any
        // float rounding of the floor: y0 = 0, spacing 0.5 and ymax 1.2 give j = 2, the line at
        // 1.0.
        j = std::floor((static_cast<double>(ymax) - y0) / spacing);
        while (y0 + static_cast<float>(j) * spacing > ymax) j -= 1.0;
        while (y0 + static_cast<float>(j + 1.0) * spacing <= ymax) j += 1.0;
    }
    // Hatch strokes run alternately left to right and right to left, one direction per scan line.
    bool left_to_right = true;
    std::array<float, SCAN_CROSSINGS> cx{}, cz{};
    for (;;) {
        // Raster mode steps whole rows down from ymax: ymax 5 and ymin 2 give rows 5, 4, 3 and 2,
        // and row 1 ends the loop since 1 < 1.9.
        const float line = mode == 1 ? y0 + static_cast<float>(j) * spacing : ymax - static_cast<float>(j);
        if (mode == 1 ? line < ymin : line < ymin - 0.1f) break;

        int count = 0;
        for (int i = 0; i < n; ++i) {
            const int i2 = i + 1 < n ? i + 1 : 0;
            const float ya = y[at(i)], yb = y[at(i2)];
            // The test is half-open: an edge counts when one end is below the line and the other
            // at or above it. Horizontal edges never count, and a vertex on the line counts once
            // where the outline passes through and twice or not at all where it turns back, which
            // keeps the count even.
            if (!((ya < line && yb >= line) || (yb < line && ya >= line))) continue;
            // More crossings than SCAN_CROSSINGS raise error 533, and the fill stops, keeping the
            // lines already sent.
            if (count == SCAN_CROSSINGS) {
                REPORT_GRAPHICS_ERROR(533, 0);
                return;
            }
            const float t = (line - ya) / (yb - ya);
            cx[at(count)] = (1.0f - t) * x[at(i)] + t * x[at(i2)];
            // z is interpolated along the edge with the same fraction as x, measured from the
            // second end.
            cz[at(count)] = z[at(i2)] + (line - yb) * (z[at(i)] - z[at(i2)]) / (ya - yb);
            ++count;
        }
        // An odd count cannot be paired into inside spans, so error 543 is raised and the fill
        // stops.
        if (count % 2 != 0) {
            REPORT_GRAPHICS_ERROR(543, 0);
            return;
        }
        // Exchange sort by x; equal values keep their order.
        for (int a = 0; a + 1 < count; ++a)
            for (int b = 0; b + 1 < count - a; ++b)
                if (cx[at(b)] > cx[at(b + 1)]) {
                    std::swap(cx[at(b)], cx[at(b + 1)]);
                    std::swap(cz[at(b)], cz[at(b + 1)]);
                }

        if (mode == 1) {
            auto emit = [&](int subtype, int c) {
                // Each crossing goes back through r to window coordinates and is sent as a move
                // (1) or a draw (3).
                const Point4 p = TRANSFORM_POINT4({cx[at(c)], line, cz[at(c)], 1.0f}, r);
                send_point(subtype, p[0] / p[3], p[1] / p[3], p[2] / p[3]);
            };
            if (left_to_right) {
                for (int c = 0; c + 1 < count; c += 2) {
                    emit(1, c);
                    emit(3, c + 1);
                }
            } else {
                for (int c = count - 1; c >= 1; c -= 2) {
                    emit(1, c);
                    emit(3, c - 1);
                }
            }
            left_to_right = !left_to_right;
            // Hatch lines proceed downward, one spacing each.
            j -= 1.0;
        } else {
            for (int c = 0; c + 1 < count; c += 2) {
                if (spans) {
                    // Span ends and the row go as integer words: a span from 2.7 to 9.2 on row 4
                    // is sent as 2, 9, 4.
                    const std::array<std::int32_t, 3> data{trunc_word(cx[at(c)]), trunc_word(cx[at(c + 1)]),
                                                           trunc_word(line)};
                    SEND_INSTRUCTION_DATA(11, 8, std::span<const std::int32_t>(data), 3);
                } else {
                    PATTERN_PIXEL_RUN({cx[at(c)], cx[at(c + 1)]}, line, {cz[at(c)], cz[at(c + 1)]});
                }
            }
            j += 1.0;
        }
    }
}

void PATTERN_PIXEL_RUN(const std::array<float, 2>& xs, float y, const std::array<float, 2>&) {
    const CHARACTER_CODE_TABLE& t = character_code_table();
    const std::size_t e = at(fill_table_index(device_interface().fill_style) - FIRST_PATTERN);
    const int w = std::max(t.pattern_width[e], 1), h = std::max(t.pattern_height[e], 1);
    // Only pixels whose centres lie inside the span are drawn: xs = 2.3 and 6.8 give x1 = 2 and x2
    // = 6, five pixels.
    const std::int64_t x1 = trunc_word(xs[0] + 0.5f);
    const std::int64_t x2 = trunc_word(xs[1] - 0.5f);
    const std::int32_t yr = trunc_word(y + 0.5f);
    if (x2 - x1 + 1 < 1) return;
    // Anchored at raster (0, 0), periodic on both sides of it.
    const int row = h - floor_mod(trunc_word(static_cast<float>(yr) + 0.1f), h);
    const int cells = static_cast<int>(t.pattern_cells[e].size());
    // The column is the pixel's x modulo w, so x1 = -1 with w = 4 starts at column 3.
    int column = floor_mod(trunc_word(static_cast<float>(x1) + 0.1f), w);

    std::array<std::int32_t, 2 + PIXELS_PER_INSTRUCTION> data{};
    int held = 0;
    std::int64_t first = x1;
    for (std::int64_t px = x1; px <= x2; ++px) {
        const int cell = (row - 1) * w + column;
        // A cell index beyond the stored cells sends 0.
        data[at(2 + held)] = cell >= 0 && cell < cells ? t.pattern_cells[e][at(cell)] : 0;
        ++held;
        column = column + 1 == w ? 0 : column + 1;
        // Runs go in chunks of at most PIXELS_PER_INSTRUCTION values, each with its first x and
        // the row: 250 pixels go as 117, 117 and 16.
        if (held == PIXELS_PER_INSTRUCTION || px == x2) {
            data[0] = static_cast<std::int32_t>(first);
            data[1] = yr;
            SEND_INSTRUCTION_DATA(11, 6, std::span<const std::int32_t>(data), 2 + held);
            held = 0;
            first = px + 1;
        }
    }
}

}  // namespace kvgl
