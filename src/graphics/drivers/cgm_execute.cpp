// The CGM instruction interpreter: points, lines, markers, arcs, fill
// areas with generated patterns, text, colours, pattern tables and pixel
// rows, each turned into metafile elements.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/cgm_driver.hpp"
#include "graphics/drivers/instruction_decoder.hpp"

namespace kvgl::cgm {
namespace {

// Interior styles as the attribute cache takes them.
constexpr int HOLLOW = 1, SOLID = 2, PATTERN = 3, HATCH = 4;

// CGM_SHADE_BITMAPS: 12 bitmaps of 8 rows, bit 128 the first cell.
constexpr std::array<std::array<int, 8>, 12> kShadeBitmaps{{
    {0x88, 0x50, 0x22, 0x50, 0x88, 0x00, 0x22, 0x00},
    {0xF8, 0x88, 0x88, 0x88, 0xF8, 0x00, 0x02, 0x00},
    {0x10, 0x28, 0x44, 0x92, 0x44, 0x28, 0x10, 0x01},
    {0x8F, 0x50, 0x20, 0x50, 0x8F, 0x88, 0x88, 0x88},
    {0x08, 0x08, 0x3E, 0x22, 0xE3, 0x22, 0x3E, 0x08},
    {0x1C, 0x22, 0x41, 0x80, 0x80, 0x80, 0x41, 0x22},
    {0x18, 0x24, 0x42, 0x81, 0x18, 0x24, 0x42, 0x81},
    {0x88, 0x44, 0x22, 0x11, 0x11, 0x22, 0x44, 0x88},
    {0x1F, 0x11, 0x11, 0x11, 0xF1, 0x11, 0x11, 0x11},
    {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},
    {0x88, 0x50, 0x20, 0x10, 0x08, 0x04, 0x02, 0x05},
    {0x11, 0x0A, 0x04, 0x08, 0x10, 0x20, 0x40, 0xA0},
}};

// The instruction's data words D1..Dn (0 beyond them).
struct Data {
    // The word count less one, clamped to 0..INSTRUCTION_WORDS-1, as set by data().
    int n = 0;
    std::int32_t word(int k) const {
        // D_k is read from the interface's word k+1; out-of-range k gives 0.
        return k >= 1 && k <= n ? device_interface().word(k + 1) : 0;
    }
    float real(int k) const { return word_real(word(k)); }
};

Data data() {
    const DEVICE_INTERFACE& d = device_interface();
    Data result;
    result.n = std::clamp(d.instruction_block[0] - 1, 0, INSTRUCTION_WORDS - 1);
    return result;
}

// Colour indices in groups of eight and the rest.
void put_indices(const std::vector<int>& values) {
    // Ten values are passed as calls of 8 and 2, so clear text gets a row of eight and a row of
    // two.
    for (std::size_t k = 0; k < values.size(); k += 8) {
        const std::size_t n = std::min<std::size_t>(8, values.size() - k);
        CGM_PUT_INTEGERS(std::span<const int>(values.data() + k, n));
    }
}

// Ends an open PATTERN TABLE: colours it lacks are index 0.
void end_pattern_table() {
    CGM_DRIVER_STATE& s = st();
    if (!s.pattern_open) return;
    // If 16 cells were expected and 10 written, six zero indices complete the table before it
    // ends.
    const int missing = std::max(0, s.pattern_expected - s.pattern_written);
    put_indices(std::vector<int>(at(missing), 0));
    CGM_END_ELEMENT();
    s.pattern_open = false;
}

// Before any element: an open pattern table is ended, and an open fill
// area is closed with the vertices it has.
void settle() {
    end_pattern_table();
    if (st().polygon) cgm_write_pending();
}

void draw(CgmPoint p) {
    CGM_DRIVER_STATE& s = st();
    if (s.polygon) {
        s.points.push_back(p);
        s.current = p;
        return;
    }
    // Changing the colour or width first writes the pending vertices, so they keep the old
    // attributes.
    if (s.cache_line_colour != s.colour || std::fabs(s.cache_line_width - s.line_width) > 1e-5f) {
        cgm_write_pending();
        CGM_PUT_ATTRIBUTE("IPLCOL", s.colour);
        CGM_PUT_ATTRIBUTE("CLWIDT", 0);
    }
    if (s.line_style == 2) {
        // Dots: a POLYLINE of two equal points at each target.
        cgm_write_pending();
        CGM_PUT_ATTRIBUTE("IPLTYP", 1);
        // The point buffer is replaced by the dot's two copies and written at once.
        s.points.assign(2, p);
        CGM_PUT_POINTS();
        s.pen = CGM_PEN_DOWN;
        s.current = p;
        return;
    }
    // A full buffer is written before the new vertex is added.
    if (static_cast<int>(s.points.size()) >= CGM_POLYLINE_POINTS) CGM_PUT_POINTS();
    CGM_PREPARE_POLYLINE(1);
    s.points.push_back(p);
    s.pen = CGM_PEN_DOWN;
    s.current = p;
}

void put_marker(int index) {
    static constexpr std::array<int, 9> kTypes{1, -1, -2, 2, 5, -5, -6, 4, 3};
    CGM_DRIVER_STATE& s = st();
    cgm_write_pending();
    // Indices 0..8 map through kTypes; any other index gives type 1.
    CGM_PUT_ATTRIBUTE("IMKTYP", index >= 0 && index <= 8 ? kTypes[at(index)] : 1);
    CGM_PUT_ATTRIBUTE("IMKCOL", s.colour);
    CGM_PUT_ATTRIBUTE("CMARSZ", 0);
    CGM_ELEMENT_HEADER(4, 3);
    CGM_PUT_POINT(s.current.x, s.current.y);
    CGM_END_ELEMENT();
    s.pen = CGM_PEN_UP;
}

void put_arc(int index) {
    CGM_DRIVER_STATE& s = st();
    const CgmPoint c = s.centre, q = s.current, e = s.end;
    // The radius is the distance from the centre to the current point.
    const float r = std::hypot(q.x - c.x, q.y - c.y);
    cgm_write_pending();
    // An arc whose end meets its start is written as a hollow Circle; other arcs are written as
    // ArcCtr with start and end vectors relative to the centre.
    if (std::fabs(q.x - e.x) <= 1e-5f && std::fabs(q.y - e.y) <= 1e-5f) {
        CGM_PUT_ATTRIBUTE("IFACI", s.colour);
        CGM_PUT_ATTRIBUTE("IFAIS", HOLLOW);
        CGM_ELEMENT_HEADER(4, 12);
        CGM_PUT_POINT(c.x, c.y);
        CGM_PUT_REAL(r);
    } else {
        CGM_PUT_ATTRIBUTE("IPLTYP", s.line_type);
        CGM_PUT_ATTRIBUTE("IPLCOL", s.colour);
        CGM_PUT_ATTRIBUTE("CLWIDT", 0);
        CgmPoint from{q.x - c.x, q.y - c.y}, to{e.x - c.x, e.y - c.y};
        // The arc runs from the first vector to the second, so direction 1 swaps them.
        if (index == 1) std::swap(from, to);
        CGM_ELEMENT_HEADER(4, 15);
        CGM_PUT_POINT(c.x, c.y);
        CGM_PUT_POINT(from.x, from.y);
        CGM_PUT_POINT(to.x, to.y);
        CGM_PUT_REAL(r);
    }
    CGM_END_ELEMENT();
    s.current = e;
    // The current point moves to the arc's end and the pen is lifted.
    s.pen = CGM_PEN_UP;
}

// ---- fill areas --------------------------------------------------------------------------

void shade_pattern(int k, int j, int i) {
    // k 1..12 uses bitmap k; k 13..24 uses the same bitmap with its colours swapped.
    const int t = k <= 12 ? k : k - 12;
    const bool inverted = k > 12;
    CGM_ELEMENT_HEADER(5, 32);
    // 136 bytes: four 2-byte integers (8) plus 64 cells of 2 bytes (128).
    CGM_SET_ELEMENT_LENGTH(136);
    CGM_PUT_INTEGERS(std::array<int, 4>{k + 8, 8, 8, 0});
    for (int row : kShadeBitmaps[at(t - 1)]) {
        std::array<int, 8> cells{};
        for (int bit = 0; bit < 8; ++bit) {
            const bool set = (row & (128 >> bit)) != 0;
            // A set bit takes colour i, a clear bit colour j, and inversion swaps them. Row 0x88
            // sets cells 0 and 4.
            cells[at(bit)] = set != inverted ? i : j;
        }
        CGM_PUT_INTEGERS(cells);
    }
    CGM_END_ELEMENT();
}

// The pattern index of a generated two-colour pattern, defined on first use.
int generated_pattern(int p) {
    // q in 0..671 splits into bitmap k (1..24) and pair number m (0..27). m is unpacked into i
    // with m < i(i+1)/2 and j = m - i(i-1)/2, so 0 ≤ j < i ≤ 7. For p=200: q=72, k=1, m=3, i=3,
    // j=0, index 9. Each k keeps one colour pair and is redefined when the pair changes.
    CGM_DRIVER_STATE& s = st();
    int q = p - 128;
    if (q > 671) q = 0;
    const int k = q % 24 + 1;
    const int m = q / 24;
    int i = 1;
    while (m >= i * (i + 1) / 2) ++i;
    const int j = m - i * (i - 1) / 2;
    if (s.shade_cache[at(k - 1)] != i + 8 * j) {
        s.shade_cache[at(k - 1)] = i + 8 * j;
        shade_pattern(k, j, i);
    }
    return k + 8;
}

void put_fill_area(int code) {
    CGM_DRIVER_STATE& s = st();
    // Zero or a negative code ends the fill area: its vertices are written and collection stops.
    if (code <= 0) {
        if (s.polygon) {
            CGM_PUT_POINTS();
            s.polygon = false;
        }
        s.pen = CGM_PEN_UP;
        return;
    }
    cgm_write_pending();
    int style = HOLLOW;
    int pattern = 0, width = 0, height = 0;
    // Code 2, and any code that matches no case below, stays hollow.
    if (code == 1) {
        style = SOLID;
    } else if (code >= 3) {
        // Codes above 127 are offset by the bank: bank 1 and code 130 give p=258.
        const int p = code > 127 ? s.pattern_bank * 128 + code : code;
        if (s.fill_kind == 1) {
            if (p > 127) {
                // With fill kind 1, p 128 and above becomes hatch p-127; smaller p stays hollow.
                CGM_PUT_ATTRIBUTE("IHTCH", p - 127);
                style = HATCH;
            }
        } else if (p >= 3 && p <= 10) {
            // A pattern this metafile has not defined is drawn hollow.
            if (s.pattern_defined[at(p - 3)]) {
                style = PATTERN;
                // Numbers 3..10 select table patterns 1..8, using the size recorded when the table
                // was defined.
                pattern = p - 2;
                width = cgm_pattern_sizes()[at(p - 3)][0];
                height = cgm_pattern_sizes()[at(p - 3)][1];
            }
        } else if (p >= 128) {
            style = PATTERN;
            pattern = generated_pattern(p);
            width = height = 8;
        }
    }
    if (style == PATTERN) {
        // The pattern size attribute is written only when the size changes.
        if (width != s.pattern_width || height != s.pattern_height) {
            s.pattern_width = width;
            s.pattern_height = height;
            CGM_PUT_ATTRIBUTE("IPSIZ", 0);
        }
        CGM_PUT_ATTRIBUTE("IPATT", pattern);
    }
    CGM_PUT_ATTRIBUTE("IFAIS", style);
    if (style != PATTERN) CGM_PUT_ATTRIBUTE("IFACI", s.colour);
    // The Polygon header opens here; later draws only collect vertices until the area ends.
    CGM_ELEMENT_HEADER(4, 7);
    s.points.clear();
    s.polygon = true;
}

// ---- text ----------------------------------------------------------------------------------

void put_text(int count, const Data& d) {
    CGM_DRIVER_STATE& s = st();
    cgm_write_pending();
    // Two 7-bit characters a word; no more than the data words hold.
    const int n = std::clamp(count, 0, 2 * d.n);
    std::string characters;
    for (int k = 0; k < n; ++k) {
        const std::int32_t w = d.word(k / 2 + 1);
        // The first character comes from the high byte: word 0x4142 gives 'A' and then 'B'.
        characters += static_cast<char>(k % 2 == 0 ? (w / 256) % 128 : w % 128);
    }
    const CgmPoint p = s.current, e = s.end, v = s.centre;
    // The base vector runs from the current point to the end point, and the up vector from the
    // current point to the third point.
    const float bx = e.x - p.x, by = e.y - p.y, ux = v.x - p.x, uy = v.y - p.y;
    const float length = std::hypot(bx, by), up = std::hypot(ux, uy);
    const float h = up * s.height_factor;
    // A text without a base line or a character height keeps the text
    // attributes in force.
    if (n > 0 && length > 0.0f && h > 0.0f) {
        if (std::fabs(h - s.last_height) > 1e-5f) {
            CGM_ELEMENT_HEADER(5, 15);
            CGM_PUT_REAL(h);
            CGM_END_ELEMENT();
            s.last_height = h;
        }
        // With a base of 10 over 5 characters, pitch is 2. A width factor of 0.7 and h of 2 then
        // give spacing 0 and expansion 1.
        const float pitch = length / static_cast<float>(n);
        const float spacing = (1.0f - s.width_factor / 0.7f) * pitch / h;
        if (std::fabs(spacing - s.last_spacing) > 1e-4f) {
            CGM_ELEMENT_HEADER(5, 13);
            CGM_PUT_REAL(spacing);
            CGM_END_ELEMENT();
            s.last_spacing = spacing;
        }
        const float expansion = pitch * s.width_factor / 0.7f / h;
        if (std::fabs(expansion - s.last_expansion) > 1e-4f) {
            CGM_ELEMENT_HEADER(5, 12);
            CGM_PUT_REAL(expansion);
            CGM_END_ELEMENT();
            s.last_expansion = expansion;
        }
        // CharOri takes the up unit vector and then the base unit vector. The guard above keeps up
        // and length non-zero.
        const std::array<float, 4> orientation{ux / up, uy / up, bx / length, by / length};
        bool changed = false;
        for (std::size_t k = 0; k < 4; ++k) changed = changed || std::fabs(orientation[k] - s.last_orientation[k]) > 1e-4f;
        if (changed) {
            CGM_ELEMENT_HEADER(5, 16);
            for (float value : orientation) CGM_PUT_REAL(value);
            CGM_END_ELEMENT();
            s.last_orientation = orientation;
        }
    }
    CGM_PUT_ATTRIBUTE("ITXCOL", s.colour);
    CGM_PUT_ATTRIBUTE("ILANGC", s.set_index);
    CGM_PUT_ATTRIBUTE("IFONTC", s.font);
    // This matches the binary string limit, so every encoding carries the same text.
    if (characters.size() > 254) characters.resize(254);
    CGM_ELEMENT_HEADER(4, 4);
    CGM_PUT_POINT(p.x, p.y);
    CGM_PUT_ENUM(1, "FINAL");
    CGM_PUT_STRING(characters);
    CGM_END_ELEMENT();
    s.pen = CGM_PEN_TEXT;
    // The current point advances to the base line's end.
    s.current = e;
}

// ---- colours, pattern tables, pixel rows ---------------------------------------------------------

void pattern_table(const Data& d) {
    CGM_DRIVER_STATE& s = st();
    const int code = d.word(1);
    const int low = code % 256;
    // Pattern numbers 1..8 only (low bytes 3..10).
    if (low < 3 || low > 10) return;
    if (!s.pattern_open) {
        const int nx = d.word(2), ny = d.word(3);
        // The binary length must fit its 15 bits.
        if (nx < 1 || ny < 1 || nx > 16379 || ny > 16379 || nx * ny > 16379) return;
        cgm_write_pending();
        const int k = low - 2;
        // The size and defined flag recorded here let fill areas use the pattern.
        cgm_pattern_sizes()[at(k - 1)] = {nx, ny};
        s.pattern_defined[at(k - 1)] = true;
        CGM_ELEMENT_HEADER(5, 32);
        CGM_SET_ELEMENT_LENGTH(8 + 2 * nx * ny);
        CGM_PUT_INTEGERS(std::array<int, 4>{k, nx, ny, 0});
        s.pattern_open = true;
        s.pattern_expected = nx * ny;
        s.pattern_written = 0;
    }
    // Colours start at D4. A part carries no more than the table still needs: for a 4×4 table with
    // n=11, eight colours.
    const int c = std::max(0, d.n - 3);
    const int take = std::min(c, s.pattern_expected - s.pattern_written);
    std::vector<int> colours;
    for (int k = 0; k < take; ++k) colours.push_back(d.word(4 + k));
    put_indices(colours);
    s.pattern_written += take;
    // A zero high byte in the code marks the last part and ends the table.
    if (code / 256 == 0) end_pattern_table();
}

void cell_row(const Data& d) {
    CGM_DRIVER_STATE& s = st();
    const int c = std::max(0, d.n - 2);
    if (c < 1) return;
    cgm_write_pending();
    const float sx = s.device_unit_x, sy = s.device_unit_y;
    // D1 and D2 are cell positions scaled by the device unit, and x is offset by the margin.
    const CgmPoint p{s.margin_x + static_cast<float>(d.word(1)) * sx, static_cast<float>(d.word(2)) * sy};
    const float right = p.x + static_cast<float>(c) * sx;
    CGM_ELEMENT_HEADER(4, 9);
    // 32 bytes for three 8-byte points and four 2-byte integers, plus 2 bytes per cell.
    CGM_SET_ELEMENT_LENGTH(32 + 2 * c);
    CGM_PUT_POINT(p.x, p.y);
    // P, Q and R span one row of c cells, one device unit high.
    CGM_PUT_POINT(right, p.y - sy);
    CGM_PUT_POINT(right, p.y);
    CGM_PUT_INTEGERS(std::array<int, 4>{c, 1, 0, 1});
    std::vector<int> colours;
    for (int k = 0; k < c; ++k) colours.push_back(d.word(3 + k));
    put_indices(colours);
    CGM_END_ELEMENT();
}

// The instructions, through the file drivers' one decoder.
class CgmInstructions final : public InstructionHooks {
public:
    // Words with the sign bit set are no instructions of the kernel.
    bool accepts(std::int32_t word) override { return word >= 0; }
    // A pattern definition runs until its last part; anything else that
    // writes ends it first.
    void before(int cls, int subtype, int) override {
        // Only the listed class and subtype pairs end an open table. Others, such as class 8
        // subtypes 1, 2, 12 and 13, leave it open.
        if (!st().pattern_open || (cls == 11 && subtype == 2)) return;
        const bool writes = cls == 7 || cls == 10 || (cls == 5 && subtype == 3) ||
                            (cls == 8 && subtype != 1 && subtype != 2 && subtype != 12 && subtype != 13) ||
                            (cls == 11 && (subtype == 1 || subtype == 6));
        if (writes) end_pattern_table();
    }

    void marker_size(float size) override {
        CGM_DRIVER_STATE& s = st();
        const float smallest = s.metric ? 0.3f : 0.003f;
        s.marker_size = size * s.unit;
        // Only sizes below a third of the floor are raised to it. For example, when not metric,
        // 0.0005 becomes 0.003, while 0.002 stays.
        if (s.marker_size < smallest / 3.1f) s.marker_size = smallest;
    }
    void character_factors(float width, float height) override {
        CGM_DRIVER_STATE& s = st();
        s.width_factor = width;
        s.height_factor = height;
    }
    KernelMapping* mapping() override { return &st().mapping; }
    void remap() override { CGM_UPDATE_TRANSFORM(); }

    void move_to(float x, float y) override {
        CGM_DRIVER_STATE& s = st();
        s.pen = CGM_PEN_UP;
        s.current = cgm_map(x, y);
    }
    void draw_to(float x, float y) override { draw(cgm_map(x, y)); }
    void end_point(float x, float y) override { st().end = cgm_map(x, y); }
    void third_point(float x, float y) override { st().centre = cgm_map(x, y); }

    void text(int count) override { put_text(count, data()); }

    void marker(int type) override { put_marker(type); }
    void line_type(int type) override {
        CGM_DRIVER_STATE& s = st();
        s.line_style = type;
        // Types 0..6 map through the table (4 becomes 3), larger types are negated (9 becomes -9),
        // and negatives give 0.
        s.line_type = type <= 6 ? std::array<int, 7>{0, 1, 1, 3, 2, 4, 5}[at(std::max(type, 0))] : -type;
    }
    void line_width_index(int index) override {
        // Up to 128 the width is a fraction: 64 gives 0.5 and 128 gives 1.0. Above 128 it grows by
        // sixteenths from 1, so 143 gives 2.0.
        st().line_width = index <= 128 ? static_cast<float>(index) / 128.0f
                                       : 1.0f + static_cast<float>(index - 127) / 16.0f;
    }
    void page_end(int clear_mode) override {
        settle();
        CGM_BEGIN_PICTURE(clear_mode);
    }
    void arc(int direction) override { put_arc(direction); }
    void fill_area(int style) override { put_fill_area(style); }
    void character_set(int set) override { st().set_index = set; }
    void font(int font) override { st().font = font + 1; }

    void begin_picture(int) override {
        CGM_DRIVER_STATE& s = st();
        CGM_UPDATE_TRANSFORM();
        s.line_style = 1;
        s.line_type = 1;
        s.colour = 1;
        s.line_width = 1.0f;
    }
    void end_picture() override {
        // The vertices of an open fill area stay for its end.
        if (!st().polygon) {
            end_pattern_table();
            cgm_write_pending();
        }
        CGM_FLUSH();
    }

    void colour(std::int32_t) override {
        const Data d = data();
        // Colour indices above 255 fall back to 1.
        st().colour = d.word(1) <= 255 ? d.word(1) : 1;
    }
    void colour_table() override {
        const Data d = data();
        std::vector<int> colours;
        // Only complete triples after D1 are passed: n=8 gives two triples from D2..D7, and D8 is
        // dropped.
        const int triples = std::max(0, (d.n - 1) / 3);
        for (int k = 0; k < 3 * triples; ++k) colours.push_back(d.word(2 + k));
        CGM_COLOUR_TABLE(d.word(1), colours, triples);
    }
    void pattern_definition() override { pattern_table(data()); }
    void raster(int subtype) override {
        if (subtype == 6) cell_row(data());
    }

    void fill_extension(int index) override {
        CGM_DRIVER_STATE& s = st();
        // For example, index 9 gives fill kind 1 and bank 2.
        s.fill_kind = index % 4;
        s.pattern_bank = index / 4;
    }
    void line_width_factor(int tenths) override {
        // Zero or negative factors give the floor of 0.1.
        st().line_width = std::max(static_cast<float>(tenths) * 0.1f, 0.1f);
    }
};

}  // namespace

void CGM_EXECUTE() {
    // One instance serves every call; all state it touches lives in st().
    static CgmInstructions instructions;
    execute_instruction(instructions);
}

}  // namespace kvgl::cgm
