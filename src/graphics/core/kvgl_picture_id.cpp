/*
 * Finds the recorded picture and group that lie under an aperture by replaying each record's
 * stored instruction stream. Operation 9 loads polygon points in batches into picture_recorder(),
 * operation 5 builds the aperture and walks the pictures, and operation 7 continues the walk after
 * the last hit. The aperture is a box around a point, or the loaded polygon moved to that point.
 * For each record, identify_record runs a HitTest, which decodes instructions by class and tracks
 * the current point, group nesting and open fills. It tests each primitive with the exported
 * geometry functions, which all read the aperture from picture_recorder(). The picture and group
 * numbers of a hit come back in the device words, and the resume fields let the next request go on
 * after it.
 */
#include "graphics/core/kvgl_picture_id.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_picture_memory.hpp"
#include "graphics/core/kvgl_replay.hpp"
#include "graphics/core/kvgl_segment_store.hpp"
#include "graphics/core/kvgl_state.hpp"

namespace kvgl {
namespace {

// Scales to device units and truncates toward zero; the clamp to ±1e9 keeps the result inside int
// for any float.
int trunc_units(float v, float scale) {
    return static_cast<int>(std::clamp<double>(std::trunc(static_cast<double>(v) * scale), -1e9, 1e9));
}

// Orientation of c against the line a-b: sign of the cross product.
int orient(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t cx, std::int64_t cy) {
    // 64-bit products: coordinate differences up to about 2e9 give products near 4e18, which still
    // fit.
    const std::int64_t v = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    return (v > 0) - (v < 0);
}

bool on_segment(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t cx, std::int64_t cy) {
    return std::min(ax, bx) <= cx && cx <= std::max(ax, bx) && std::min(ay, by) <= cy && cy <= std::max(ay, by);
}

// Whether the closed segments a-b and c-d meet.
bool segments_meet(int ax, int ay, int bx, int by, int cx, int cy, int dx, int dy) {
    // General case: each segment's ends lie on opposite sides of the other. Otherwise a touching
    // or collinear end counts when it falls within the other segment's range.
    const int o1 = orient(ax, ay, bx, by, cx, cy), o2 = orient(ax, ay, bx, by, dx, dy);
    const int o3 = orient(cx, cy, dx, dy, ax, ay), o4 = orient(cx, cy, dx, dy, bx, by);
    if (o1 != o2 && o3 != o4) return true;
    return (o1 == 0 && on_segment(ax, ay, bx, by, cx, cy)) || (o2 == 0 && on_segment(ax, ay, bx, by, dx, dy)) ||
           (o3 == 0 && on_segment(cx, cy, dx, dy, ax, ay)) || (o4 == 0 && on_segment(cx, cy, dx, dy, bx, by));
}

// The state of one record's test.
struct HitTest {
    PICTURE_RECORDER& r;
    RecordReader in;
    // Offset of the record, added to every point read.
    int dx = 0, dy = 0;
    int cx = 0, cy = 0;    // current point
    int c1x = 0, c1y = 0;  // first corner point (class 5 subtype 5)
    int c2x = 0, c2y = 0;  // second corner point (subtype 9)
    // Set by class 8 subtype 1; mode 2 tests draws and arcs as single points.
    int line_mode = 0;
    bool detectable = true;
    // Group nesting, capped at GROUP_DEPTH; primitives outside every group are never tested.
    int depth = 0;
    // Per level: every_inside means each tested primitive was inside so far, found_inside that at
    // least one was.
    std::array<bool, GROUP_DEPTH + 1> every_inside{};
    std::array<bool, GROUP_DEPTH + 1> found_inside{};
    bool testing = false;
    bool fill_open = false;
    int fill_mode = 0;
    // Parity of the open fill's edge crossings with a leftward ray from the test point; odd means
    // the point is enclosed.
    int parity = 0;
    bool fill_drawn = false;
    // fill_all_in_box holds while every edge end of the open fill lies in the aperture box;
    // fill_spoiled is set in inside mode when one does not.
    bool fill_all_in_box = true;
    bool fill_spoiled = false;
    int instruction = 0;  // instructions read so far
    int skip_until = 0;   // resume: tests stay off until a group at or after this instruction
    bool skipping = false;
    // The device is asked for its raster step once per record, at the first pixel run.
    bool pixel_known = false;
    float r5 = 0, r7 = 0;  // the device's raster step

    explicit HitTest(PICTURE_RECORDER& state) : r(state) {}

    void update_testing() { testing = !skipping && depth >= 1 && detectable && every_inside[static_cast<std::size_t>(depth)]; }

    // A tested primitive inside (group mode marks) or not inside (spoils).
    void mark(bool inside) {
        // Only group mode keeps per-level results. a below -30 is also below -20 and -10, so group
        // mode always comes with a polygon in inside mode.
        if (!r.group_mode) return;
        for (int l = 1; l <= depth; ++l) {
            if (inside)
                found_inside[static_cast<std::size_t>(l)] = true;
            else
                every_inside[static_cast<std::size_t>(l)] = false;
        }
        // One primitive outside spoils the innermost group and every enclosing one, so testing
        // stays off until the next group instruction recomputes it.
        if (!inside) testing = false;
    }

    // The outcome of one primitive: true is a hit that ends the test.
    bool primitive(bool hit, bool inside) {
        // In group mode a single primitive never ends the test; the verdict comes when the group
        // closes.
        if (r.group_mode) {
            mark(inside);
            return false;
        }
        return hit;
    }

    bool point_test(int X, int Y) {
        if (!r.polygon_kind) return primitive(APERTURE_OUTCODE(X, Y) == 0, false);
        const bool in = APERTURE_OUTCODE(X, Y) == 0 && POINT_IN_POLYGON(X, Y);
        return primitive(in, in);
    }

    bool segment_test(int X0, int Y0, int X1, int Y1) {
        const int a = APERTURE_OUTCODE(X0, Y0), b = APERTURE_OUTCODE(X1, Y1);
        // Inside mode: the segment must lie wholly in the polygon, with both ends in its box, no
        // edge crossing and the end point inside.
        if (r.inside_mode) {
            if (a != 0 || b != 0) return primitive(false, false);
            const bool in = !SEGMENT_CROSSES_POLYGON(X0, Y0, X1, Y1) && POINT_IN_POLYGON(X1, Y1);
            return primitive(in, in);
        }
        if ((a & b) != 0) return primitive(false, false);
        // A product of 8 is 1×8 or 2×4: the ends lie beyond opposite sides in one axis and within
        // the box in the other, so the segment crosses it.
        if (a * b == 8) return primitive(true, true);
        if (!r.polygon_kind) {
            if (a * b == 0) return primitive(true, true);
            // The horizontal distance, at the centre's height, from the
            // centre to the segment's line, against the aperture's reach.
            if (Y1 == Y0) return primitive(false, false);
            const double N = static_cast<double>(X1 - X0) / (Y1 - Y0);
            const double S = X0 + N * (r.ay - Y0) - r.ax;
            // Example: ends (0,0) and (10,10), centre (6,4), hx = hy = 1: outcodes 3 and 12, N =
            // 1, S = 0 + 1×(4−0) − 6 = −2. The reach is 1×1 + 1 = 2, and 2 < 2 fails, so the line
            // touches the corner (5,5) and hits.
            return primitive(!(std::abs(N * r.hy) + r.hx < std::abs(S)), true);
        }
        // Polygon aperture: an edge crossing hits. With both ends in the box, the segment also
        // hits when its end lies in the polygon, except inside an open fill, which is judged at
        // its close.
        bool hit = SEGMENT_CROSSES_POLYGON(X0, Y0, X1, Y1);
        if (!hit && a == 0 && b == 0 && !fill_open) hit = POINT_IN_POLYGON(X1, Y1);
        return primitive(hit, hit);
    }

    bool read_point(int w, int& X, int& Y) {
        std::array<std::int32_t, 4> v{};
        // Above 1024 (index 4 or more) is the long form: each coordinate is two words, high×16384
        // + low, capped at INT32_MAX.
        if (w > 1024) {
            if (!in.get(v.data(), 4)) return false;
            X = static_cast<int>(std::min<std::int64_t>(std::int64_t{v[0]} * 16384 + v[1], INT32_MAX));
            Y = static_cast<int>(std::min<std::int64_t>(std::int64_t{v[2]} * 16384 + v[3], INT32_MAX));
        } else {
            if (!in.get(v.data(), 2)) return false;
            X = v[0];
            Y = v[1];
        }
        X += dx;
        Y += dy;
        return true;
    }

    bool text_test(int n) {
        // The device measures the text: two vectors a and b from the current point.
        DEVICE_INTERFACE& d = device_interface();
        // The device's text-extent control gets the character count and the corner points relative
        // to the current point, and answers the text box's two side vectors a and b.
        d.param(1) = n;
        d.set_real(ANSWER_REAL_FIRST, static_cast<float>(c1x - cx) / DEVICE_UNITS);
        d.set_real(ANSWER_REAL_FIRST + 1, static_cast<float>(c1y - cy) / DEVICE_UNITS);
        d.set_real(ANSWER_REAL_FIRST + 2, static_cast<float>(c2x - cx) / DEVICE_UNITS);
        d.set_real(ANSWER_REAL_FIRST + 3, static_cast<float>(c2y - cy) / DEVICE_UNITS);
        d.control_word = CTRL_TEXT_EXTENT + 256 * 5;
        DEVICE_DISPATCH(OP_CONTROL);
        const int ax = trunc_units(d.real(ANSWER_REAL_FIRST), DEVICE_UNITS);
        const int ay = trunc_units(d.real(ANSWER_REAL_FIRST + 1), DEVICE_UNITS);
        const int bx = trunc_units(d.real(ANSWER_REAL_FIRST + 2), DEVICE_UNITS);
        const int by = trunc_units(d.real(ANSWER_REAL_FIRST + 3), DEVICE_UNITS);
        // Corners: the current point, +a, +a+b and +b, with the first repeated to close the
        // outline.
        const std::array<int, 5> qx{cx, cx + ax, cx + ax + bx, cx + bx, cx};
        const std::array<int, 5> qy{cy, cy + ay, cy + ay + by, cy + by, cy};
        const int l = *std::min_element(qx.begin(), qx.end() - 1), rr = *std::max_element(qx.begin(), qx.end() - 1);
        const int b = *std::min_element(qy.begin(), qy.end() - 1), t = *std::max_element(qy.begin(), qy.end() - 1);
        if (!r.polygon_kind) {
            // Box aperture: the centre must lie in the text's bounding box and inside the
            // quadrilateral by crossing parity.
            if (r.ax < l || r.ax > rr || r.ay < b || r.ay > t) return primitive(false, false);
            int parity_text = 0;
            for (int k = 0; k < 4; ++k)
                CROSSING_PARITY(qx[static_cast<std::size_t>(k)], qy[static_cast<std::size_t>(k)],
                                qx[static_cast<std::size_t>(k + 1)], qy[static_cast<std::size_t>(k + 1)], parity_text);
            return primitive(parity_text != 0, true);
        }
        const bool meets = !(rr < r.box_left || l > r.box_right || t < r.box_bottom || b > r.box_top);
        const bool within = l >= r.box_left && rr <= r.box_right && b >= r.box_bottom && t <= r.box_top;
        // The text box must meet the polygon's box and, in inside mode, lie within it.
        if (!meets || (r.inside_mode && !within)) return primitive(false, false);
        // An outline edge crossing the polygon hits in the normal mode and fails in inside mode.
        for (int k = 0; k < 4; ++k)
            if (SEGMENT_CROSSES_POLYGON(qx[static_cast<std::size_t>(k)], qy[static_cast<std::size_t>(k)],
                                        qx[static_cast<std::size_t>(k + 1)], qy[static_cast<std::size_t>(k + 1)]))
                return primitive(!r.inside_mode, false);
        // The midpoint of opposite corners is the text box's centre.
        if (POINT_IN_POLYGON((qx[0] + qx[2]) / 2, (qy[0] + qy[2]) / 2)) return primitive(true, true);
        if (r.inside_mode) return primitive(false, false);
        // Otherwise the polygon may lie wholly inside the text: its first point is tested against
        // the quadrilateral with the same leftward ray as CROSSING_PARITY.
        int inside = 0;
        const int tx = r.px[1], ty = r.py[1];
        for (int k = 0; k < 4; ++k) {
            const auto x0 = qx[static_cast<std::size_t>(k)], y0 = qy[static_cast<std::size_t>(k)];
            const auto x1 = qx[static_cast<std::size_t>(k + 1)], y1 = qy[static_cast<std::size_t>(k + 1)];
            if ((y0 > ty) != (y1 > ty) && x0 + static_cast<double>(ty - y0) * (x1 - x0) / (y1 - y0) <= tx) inside ^= 1;
        }
        return primitive(inside != 0, false);
    }

    bool arc_test(int index) {
        if (line_mode == 2) return point_test(cx, cy);
        const int direction = index != 0 ? 1 : 0;
        // Centre c2, start c1, end the current point; a nonzero index reverses the direction.
        const int hit = CIRCLE_HITS_APERTURE(c2x, c2y, c1x, c1y, cx, cy, direction);
        // Inside mode also needs both arc ends in the box.
        if (r.inside_mode && (APERTURE_OUTCODE(c1x, c1y) != 0 || APERTURE_OUTCODE(cx, cy) != 0))
            return primitive(false, false);
        return primitive(hit == 1, hit == 1);
    }

    // -1 not interpretable, 0 no hit, 1 hit.
    int run() {
        std::array<std::int32_t, INSTRUCTION_WORDS> v{};
        for (;;) {
            std::int32_t w = 0;
            if (!in.get(&w, 1)) return 0;
            ++instruction;
            // Class in bits 0..3, subtype in bits 4..7, index from bit 8. Example: 0x235 is class
            // 5, subtype 3, index 2, a short-form draw.
            const int cls = w & 15, subtype = (w >> 4) & 15, index = w / 256;
            switch (cls) {
                case 0:
                case 12:
                    break;
                case 3: {
                    // A nonzero w/16 opens the group of that number; 0 closes the innermost group.
                    const int g = w / 16;
                    if (g != 0) {
                        // On the record of the previous hit, tests restart at the first group
                        // opened after the instruction of that hit.
                        if (skipping && instruction > skip_until) skipping = false;
                        depth = std::min(depth + 1, GROUP_DEPTH);
                        // result[1] is kept for the picture number, so the group at depth d goes
                        // to result[d+1].
                        r.result[static_cast<std::size_t>(depth + 1)] = g;
                        every_inside[static_cast<std::size_t>(depth)] = true;
                        found_inside[static_cast<std::size_t>(depth)] = false;
                    } else if (depth > 0) {
                        // Group mode: a group hits at its close when no tested primitive fell
                        // outside and at least one fell inside.
                        if (!skipping && r.group_mode && every_inside[static_cast<std::size_t>(depth)] &&
                            found_inside[static_cast<std::size_t>(depth)])
                            return 1;
                        --depth;
                    }
                    update_testing();
                    break;
                }
                // Subtypes 4 and 7 carry two words and 6 carries one; any other subtype stops the
                // record as not interpretable.
                case 4:
                    if (subtype == 4 || subtype == 7) {
                        if (!in.get(v.data(), 2)) return -1;
                    } else if (subtype == 6) {
                        if (!in.get(v.data(), 1)) return -1;
                    } else {
                        return -1;
                    }
                    break;
                case 5: {
                    int X = 0, Y = 0;
                    if (!read_point(w, X, Y)) return -1;
                    // Corner points are only stored, draws (subtype 3) are tested, and every
                    // subtype moves the current point.
                    if (subtype == 5) {
                        c1x = X;
                        c1y = Y;
                    } else if (subtype == 9) {
                        c2x = X;
                        c2y = Y;
                    } else if (subtype == 3) {
                        // Edges of an open fill feed the parity for its closing test; in inside
                        // mode an edge end outside the box spoils the fill.
                        if (fill_open) {
                            fill_drawn = true;
                            if (APERTURE_OUTCODE(cx, cy) != 0 || APERTURE_OUTCODE(X, Y) != 0) {
                                fill_all_in_box = false;
                                if (r.inside_mode) fill_spoiled = true;
                            }
                            if (fill_mode != 2 && !r.inside_mode) CROSSING_PARITY(cx, cy, X, Y, parity);
                        }
                        if (testing && !(fill_open && fill_spoiled)) {
                            const bool hit = line_mode == 2 ? point_test(X, Y) : segment_test(cx, cy, X, Y);
                            if (hit) return 1;
                        }
                    }
                    cx = X;
                    cy = Y;
                    break;
                }
                case 7: {
                    const int n = index;
                    // Two characters per word, at most 45 words.
                    if (!in.get(v.data(), std::min((n + 1) / 2, 45))) return -1;
                    if (testing && text_test(n)) return 1;
                    break;
                }
                case 8:
                    switch (subtype) {
                        case 0:
                            if (testing && point_test(cx, cy)) return 1;
                            break;
                        case 1:
                            line_mode = index;
                            break;
                        case 7:
                            // Index 0 turns detection off for the primitives that follow.
                            detectable = index >= 1;
                            update_testing();
                            break;
                        case 8:
                        case 9:
                            if (testing && arc_test(index)) return 1;
                            break;
                        case 11:
                            if (index >= 1) {
                                fill_open = true;
                                fill_mode = index;
                                parity = 0;
                                fill_drawn = false;
                                fill_all_in_box = true;
                                fill_spoiled = false;
                            } else if (fill_open) {
                                fill_open = false;
                                if (!testing) break;
                                // An empty or spoiled fill counts as a primitive outside.
                                if (!fill_drawn) {
                                    mark(false);
                                    break;
                                }
                                if (fill_spoiled) {
                                    mark(false);
                                    break;
                                }
                                // Box: odd parity means the centre lies in the fill. Polygon in
                                // inside mode, or with every edge end in the box: the fill's last
                                // point is tested against the polygon. Otherwise odd parity means
                                // the polygon's first point lies in the fill.
                                if (!r.polygon_kind) {
                                    if (primitive(parity != 0, true)) return 1;
                                } else if (r.inside_mode || fill_all_in_box) {
                                    const bool in_poly = POINT_IN_POLYGON(cx, cy);
                                    if (primitive(in_poly, in_poly)) return 1;
                                } else if (primitive(parity != 0, parity != 0)) {
                                    return 1;
                                }
                            }
                            break;
                        case 14:
                            // A box from corner c1 to c2, tested only against a box aperture, by
                            // overlap.
                            if (testing && !r.polygon_kind) {
                                const bool overlap = !(c2x < r.box_left || c1x > r.box_right || c2y < r.box_bottom || c1y > r.box_top);
                                if (primitive(overlap, overlap)) return 1;
                            }
                            break;
                        case 4:
                        case 10:
                            return -1;
                        default:
                            break;
                    }
                    break;
                case 11: {
                    // The index is the count of data words, capped to the buffer.
                    const int n = std::min(index, INSTRUCTION_WORDS - 1);
                    if (!in.get(v.data(), n)) return -1;
                    // Subtypes 6..8 carry a pixel run whose first three words are the first pixel,
                    // the length and the row.
                    if (subtype >= 6 && subtype <= 8 && n >= 3 && testing && run_test(v[0], v[1], v[2])) return 1;
                    break;
                }
                default:
                    return -1;
            }
        }
    }

    // A pixel run: first pixel, length, row, in device pixels.
    bool run_test(int first, int length, int row) {
        if (!pixel_known) {
            DEVICE_RASTER_STEP(r5, r7);
            pixel_known = true;
        }
        // A raster step that is not positive gives no hit.
        if (!(r5 > 0) || !(r7 > 0)) return false;
        const double px = static_cast<double>(DEVICE_UNITS) * r5, py = static_cast<double>(DEVICE_UNITS) * r7;
        // The record offset is in device units and is converted to whole pixels.
        const int x0 = first + static_cast<int>(dx / px), y = row + static_cast<int>(dy / py);
        const int x1 = x0 + length - 1;
        if (!r.polygon_kind) {
            // Box: overlap in pixel space, with the box widened outward to whole pixels.
            const bool overlap = !(x1 < std::floor(r.box_left / px) || x0 > std::ceil(r.box_right / px) ||
                                   y < std::floor(r.box_bottom / py) || y > std::ceil(r.box_top / py));
            return primitive(overlap, overlap);
        }
        // Polygon: the run is mapped back to device units and tested as a horizontal segment and
        // its midpoint.
        const int X0 = static_cast<int>(x0 * px), X1 = static_cast<int>(x1 * px), Y = static_cast<int>(y * py);
        const bool hit = SEGMENT_CROSSES_POLYGON(X0, Y, X1, Y) || POINT_IN_POLYGON((X0 + X1) / 2, Y);
        return primitive(hit, hit);
    }
};

// Words position+4 and +5 hold the offset added to every point, and position+1 the picture number
// under PICTURE_MASK. Returns 1 to pass on, as the records skipped in identify do, and -1 for a
// record that is not interpretable or holds a hit.
int identify_record(int block, int position) {
    PICTURE_RECORDER& r = picture_recorder();
    HitTest t(r);
    t.in.start(block, position);
    t.dx = block_word(block, position + 4);
    t.dy = block_word(block, position + 5);
    // The record of the previous hit is replayed with tests off up to that hit, so a continued
    // request finds the next group after it.
    if (r.resume && block == r.resume_block && position == r.resume_position) {
        t.skipping = true;
        t.skip_until = r.resume_count;
    }
    r.result_count = 0;
    const int outcome = t.run();
    if (outcome < 0) {
        // A count of -1 makes identify return every result word as zero.
        r.result_count = -1;
        return -1;
    }
    // A hit keeps depth plus one words: the picture number and the open group numbers, outermost
    // first, and where to resume.
    if (outcome > 0 && t.depth > 0) {
        r.result_count = t.depth + 1;
        r.result[1] = block_word(block, position + 1) & PICTURE_MASK;
        r.resume = true;
        r.resume_block = block;
        r.resume_position = position;
        r.resume_count = t.instruction;
        return -1;
    }
    // The record ran to its end without a hit: nothing to resume in it.
    r.resume = false;
    return 1;
}

// Word 3 is the first point index k (from 1) and word 4 the count n; a positive n also closes the
// polygon. Points come as real pairs from real 5 on. Example: k = 1, n = −3, then k = 4, n = 2
// loads points 1..5 and copies point 1 to index 6.
void define_polygon() {
    DEVICE_INTERFACE& d = device_interface();
    PICTURE_RECORDER& r = picture_recorder();
    const int k = d.word(3), signed_n = d.word(4);
    const int n = std::abs(signed_n);
    // The points and the closing copy must fit the table and the block.
    const std::int64_t last = std::int64_t{k} + n - 1 + (signed_n > 0 ? 1 : 0);
    // k from 1, the last index with its closing copy within POLYGON_POINTS, and 2n + 4 words
    // within INSTRUCTION_WORDS.
    if (k < 1 || last > POLYGON_POINTS || 2 * std::int64_t{n} + 4 > INSTRUCTION_WORDS) {
        REPORT_GRAPHICS_ERROR(112, k < 1 ? k : static_cast<int>(std::min<std::int64_t>(last, INT32_MAX)));
        return;
    }
    // The first batch starts the bounds from crossed values, so its points set them.
    if (k == 1) {
        r.poly_left = r.poly_bottom = 10000;
        r.poly_right = r.poly_top = -10000;
    }
    for (int i = 0; i < n; ++i) {
        const int X = trunc_units(d.real(5 + 2 * i), DEVICE_UNITS), Y = trunc_units(d.real(6 + 2 * i), DEVICE_UNITS);
        r.px[static_cast<std::size_t>(k + i)] = X;
        r.py[static_cast<std::size_t>(k + i)] = Y;
        r.poly_left = std::min(r.poly_left, X);
        r.poly_right = std::max(r.poly_right, X);
        r.poly_bottom = std::min(r.poly_bottom, Y);
        r.poly_top = std::max(r.poly_top, Y);
    }
    if (signed_n > 0) {
        r.polygon_end = k + n;
        r.px[static_cast<std::size_t>(k + n)] = r.px[1];
        r.py[static_cast<std::size_t>(k + n)] = r.py[1];
        // With the reference at 0, the next aperture moves the whole polygon by the aperture
        // point.
        r.ref_x = 0;
        r.ref_y = 0;
    }
}

void build_aperture() {
    DEVICE_INTERFACE& d = device_interface();
    PICTURE_RECORDER& r = picture_recorder();
    const float x = d.real(ANSWER_REAL_FIRST), y = d.real(ANSWER_REAL_FIRST + 1);
    const float a = d.real(ANSWER_REAL_FIRST + 2), b = d.real(ANSWER_REAL_FIRST + 3);
    const int X = trunc_units(x, DEVICE_UNITS), Y = trunc_units(y, DEVICE_UNITS);
    // Below −10 the aperture is a polygon, below −20 inside mode, below −30 group mode. Otherwise
    // a and b are the box's width and height, halved into hx and hy.
    r.polygon_kind = a < -10.0f;
    r.inside_mode = a < -20.0f;
    r.group_mode = a < -30.0f;
    if (!r.polygon_kind) {
        r.ax = X;
        r.ay = Y;
        r.hx = trunc_units(a, DEVICE_UNITS / 2);
        r.hy = trunc_units(b, DEVICE_UNITS / 2);
        r.box_left = X - r.hx;
        r.box_right = X + r.hx;
        r.box_bottom = Y - r.hy;
        r.box_top = Y + r.hy;
        return;
    }
    // The polygon is moved only by the change since the last reference, so repeated requests do
    // not add up offsets.
    const int mx = X - r.ref_x, my = Y - r.ref_y;
    for (int k = 1; k <= r.polygon_end; ++k) {
        r.px[static_cast<std::size_t>(k)] += mx;
        r.py[static_cast<std::size_t>(k)] += my;
    }
    r.poly_left += mx;
    r.poly_right += mx;
    r.poly_bottom += my;
    r.poly_top += my;
    r.ref_x = X;
    r.ref_y = Y;
    r.box_left = r.poly_left;
    r.box_right = r.poly_right;
    r.box_bottom = r.poly_bottom;
    r.box_top = r.poly_top;
    // The box is the polygon's bounds, with their centre and half sizes for the box tests.
    r.ax = (r.box_left + r.box_right) / 2;
    r.ay = (r.box_bottom + r.box_top) / 2;
    r.hx = (r.box_right - r.box_left) / 2;
    r.hy = (r.box_top - r.box_bottom) / 2;
}

void identify(bool next) {
    GRAPHICS_STATE& g = graphics_state();
    DEVICE_INTERFACE& d = device_interface();
    PICTURE_RECORDER& r = picture_recorder();
    const int slot = g.current_slot;
    if (!next) {
        r.resume = false;
        build_aperture();
        // Word 1 names the window to search; the device is switched to it for the walk and back to
        // the slot's own window after.
        r.id_window = d.word(1);
    }
    const int own = slot >= 1 && slot <= SLOTS ? d.slot_window[static_cast<std::size_t>(slot - 1)] : 0;
    r.replay_window = r.id_window;
    if (r.id_window != own) SEND_TO_DEVICE(2, 3, r.id_window);
    r.result.fill(0);
    r.result_count = 0;
    // A continued request walks to the record of the last hit again; the
    // records before it were already passed.
    bool reached = !next;
    const int rb = r.resume_block, rp = r.resume_position;
    // The record still being recorded is passed over.
    const auto recording_block = r.recording_picture != 0 ? r.block : 0;
    const auto recording_position = r.first_position;
    WALK_PICTURES(slot, 3, [&](int block, int position) {
        if (block == recording_block && position == recording_position) return 1;
        if (!reached) {
            if (block != rb || position != rp) return 1;
            reached = true;
        }
        return identify_record(block, position);
    });
    if (r.id_window != own) SEND_TO_DEVICE(2, 3, own);
    // Result words beyond the hit's count are zeroed.
    for (int k = 1; k <= RESULT_WORDS; ++k) d.word(k) = k <= r.result_count ? r.result[static_cast<std::size_t>(k)] : 0;
}

}  // namespace

// Bits: 1 left, 8 right, 2 below, 4 above; a point left of and above the box gives 5.
int APERTURE_OUTCODE(int X, int Y) {
    const PICTURE_RECORDER& r = picture_recorder();
    int code = 0;
    if (X < r.box_left) code = 1;
    if (X > r.box_right) code = 8;
    if (Y < r.box_bottom) code += 2;
    if (Y > r.box_top) code += 4;
    return code;
}

// The test point is the polygon's first point for a polygon aperture and the centre for a box. The
// half-open test on y counts a vertex on the ray once. Example: test point (5,5), segment
// (0,0)–(2,10): the crossing at x = 1 ≤ 5 flips the parity.
void CROSSING_PARITY(int X0, int Y0, int X1, int Y1, int& parity) {
    const PICTURE_RECORDER& r = picture_recorder();
    const int tx = r.polygon_kind ? r.px[1] : r.ax;
    const int ty = r.polygon_kind ? r.py[1] : r.ay;
    if ((Y0 > ty) == (Y1 > ty)) return;
    if (X0 == X1) {
        if (X0 <= tx) parity ^= 1;
        return;
    }
    const double x = X0 + static_cast<double>(ty - Y0) * (X1 - X0) / (Y1 - Y0);
    if (x <= tx) parity ^= 1;
}

// Edges run from point k to k+1 for k = 1..polygon_end−1, the last one to the closing copy of
// point 1; a range check rejects far edges first.
bool SEGMENT_CROSSES_POLYGON(int X0, int Y0, int X1, int Y1) {
    const PICTURE_RECORDER& r = picture_recorder();
    const int l = std::min(X0, X1), rr = std::max(X0, X1), b = std::min(Y0, Y1), t = std::max(Y0, Y1);
    for (int k = 1; k < r.polygon_end; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const int ex0 = r.px[i], ey0 = r.py[i], ex1 = r.px[i + 1], ey1 = r.py[i + 1];
        if (std::max(ex0, ex1) < l || std::min(ex0, ex1) > rr || std::max(ey0, ey1) < b || std::min(ey0, ey1) > t) continue;
        if (segments_meet(X0, Y0, X1, Y1, ex0, ey0, ex1, ey1)) return true;
    }
    return false;
}

// Even-odd rule in 64-bit integers, so no rounding decides a point near an edge.
bool POINT_IN_POLYGON(int X, int Y) {
    const PICTURE_RECORDER& r = picture_recorder();
    bool inside = false;
    for (int k = 1; k < r.polygon_end; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const std::int64_t x0 = r.px[i], y0 = r.py[i], x1 = r.px[i + 1], y1 = r.py[i + 1];
        if ((y0 > Y) == (y1 > Y)) continue;
        if (x0 == x1) {
            if (x0 < X) inside = !inside;
            continue;
        }
        // The crossing at or left of X, in exact arithmetic.
        const std::int64_t num = (x0 - X) * (y1 - y0) + (Y - y0) * (x1 - x0);  // (xcross - X) x (y1 - y0)
        // Example: edge (0,0)–(10,10) and point (8,5): num = (0−8)×10 + 5×10 = −30. y1 > y0 and
        // num ≤ 0, so the crossing at x = 5 lies left of 8 and inside flips.
        if ((y1 > y0 && num <= 0) || (y1 < y0 && num >= 0)) inside = !inside;
    }
    return inside;
}

// The centre is cx,cy and the radius the distance to the start, rounded up. Returns 1 when the arc
// meets the aperture, 0 otherwise.
int CIRCLE_HITS_APERTURE(int cx, int cy, int sx, int sy, int ex, int ey, int direction) {
    const PICTURE_RECORDER& r = picture_recorder();
    const double R = std::trunc(std::hypot(static_cast<double>(sx - cx), static_cast<double>(sy - cy)) + 0.9999);
    if (cx + R < r.box_left || cx - R > r.box_right || cy + R < r.box_bottom || cy - R > r.box_top) return 0;
    const auto angle = [&](double x, double y) {
        double a = std::atan2(y - cy, x - cx);
        if (a < 0) a += 2 * std::numbers::pi;
        return a;
    };
    // The arc runs counter-clockwise from start to end (the other way for direction 1).
    double a0 = angle(sx, sy), a1 = angle(ex, ey);
    // Direction 1 swaps the ends, so the counter-clockwise sweep runs from end to start.
    if (direction != 0) std::swap(a0, a1);
    const bool full = sx == ex && sy == ey;
    const auto within = [&](double a) {
        if (full) return true;
        double span = a1 - a0;
        if (span < 0) span += 2 * std::numbers::pi;
        double off = a - a0;
        if (off < 0) off += 2 * std::numbers::pi;
        return off <= span;
    };
    // Box aperture: an arc end inside the box is a hit.
    if (!r.polygon_kind && (APERTURE_OUTCODE(sx, sy) == 0 || APERTURE_OUTCODE(ex, ey) == 0)) return 1;
    // The circle against the edges: the aperture box's sides or the polygon's.
    const auto meets = [&](double x0, double y0, double x1, double y1) {
        // The circle equation is solved for s along each edge; a root in [0,1] whose angle lies on
        // the arc is a hit.
        const double fx = x0 - cx, fy = y0 - cy, gx = x1 - x0, gy = y1 - y0;
        const double A = gx * gx + gy * gy, B = 2 * (fx * gx + fy * gy), C = fx * fx + fy * fy - R * R;
        if (A == 0) return false;
        const double disc = B * B - 4 * A * C;
        if (disc < 0) return false;
        for (const double s : {(-B - std::sqrt(disc)) / (2 * A), (-B + std::sqrt(disc)) / (2 * A)})
            if (s >= 0 && s <= 1 && within(angle(x0 + s * gx, y0 + s * gy))) return true;
        return false;
    };
    if (!r.polygon_kind) {
        const double l = r.box_left, rr = r.box_right, b = r.box_bottom, t = r.box_top;
        return meets(l, b, rr, b) || meets(rr, b, rr, t) || meets(rr, t, l, t) || meets(l, t, l, b) ? 1 : 0;
    }
    for (int k = 1; k < r.polygon_end; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (meets(r.px[i], r.py[i], r.px[i + 1], r.py[i + 1])) return 1;
    }
    return 0;
}

void IDENTIFY_PICTURE(int operation) {
    PICTURE_RECORDER& r = picture_recorder();
    // Operation 9 loads polygon points, 5 starts a search and 7 continues after the last hit;
    // other values do nothing.
    if (operation == 9) {
        define_polygon();
    } else if (operation == 5) {
        identify(false);
    } else if (operation == 7) {
        if (!r.resume) {
            // −1 in word 1 answers a continue that has nothing to resume.
            device_interface().word(1) = -1;
            return;
        }
        identify(true);
    }
}

}  // namespace kvgl
