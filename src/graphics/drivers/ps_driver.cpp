// The PostScript driver: entry, controls, state, mapping, output layer,
// paths, line attributes, colours, markers and arcs.
#include "graphics/drivers/ps_driver.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/core/kvgl_state.hpp"
#include "graphics/drivers/instruction_decoder.hpp"
#include "utility/math_constants.hpp"

namespace kvgl::ps {
namespace {

// Hands the buffered PostScript text to the output and empties the buffer; an empty buffer writes
// nothing.
void write_out() {
    PS_STATE& s = ps_state();
    if (s.line.empty()) return;
    s.output.write(s.line);
    s.line.clear();
}

// Every put ends here, so the buffer is written out once it reaches PS_FLUSH_LIMIT characters.
void check_limit() {
    if (ps_state().line.size() >= static_cast<std::size_t>(PS_FLUSH_LIMIT)) write_out();
}

// Rounds half up to one decimal: 12.345 gives floor(123.95) / 10 = 12.3, and -1.25 gives
// floor(-12.0) / 10 = -1.2.
float round_tenth(float v) { return std::floor(v * 10.0f + 0.5f) / 10.0f; }

void map_point(float x, float y, float& px, float& py) {
    const KernelMapping& m = ps_state().mapping;
    px = m.x(x);
    py = m.y(y);
}

// Degrees of a direction in [0, 360); a value above 359.995 is 0.
float direction_degrees(float dx, float dy) {
    // atan2 gives -180 to 180; example dx 0, dy -1 gives -90, moved to 270.
    float a = std::atan2(dy, dx) * talvex::DEG_PER_RAD_NEAREST;
    if (a < 0.0f) a += 360.0f;
    if (a > 359.995f) a = 0.0f;
    return a;
}

void update_transform() {
    PS_STATE& s = ps_state();
    // Both axes are scaled by the same unit, the drawable's shorter side in 1/300 inch, so kernel
    // coordinates keep their aspect.
    const float u = static_cast<float>(s.unit);
    s.mapping.update(u, u);
}

// A pending path is written with the stroke flag, or an owed arc stroke or
// an open pixel block finished.
bool stroke_long_path() {
    // path_points counts points already written into the current unstroked path; past 500, or for
    // the dotted type 2, a full buffer is stroked instead of continued.
    const PS_STATE& s = ps_state();
    return s.path_points > 500 || s.line_type_in_force == 2;
}

void draw_point(float gx, float gy) {
    PS_STATE& s = ps_state();
    int n = 0;
    // subpath_state nonzero means the pen was lifted since the last point. Two or more buffered
    // points are written: stroked when long, else kept open with state 2 so the next write starts
    // with a relative move from the previous end.
    if (s.subpath_state != 0) {
        int next = 0;
        if (s.path_count >= 2) {
            if (stroke_long_path()) {
                PS_WRITE_PATH(1);
                next = 0;
            } else {
                PS_WRITE_PATH(0);
                next = 2;
            }
        } else {
            // With fewer than two points nothing is written as a path; an arc or pixel block still
            // open is ended, and the new path starts with an absolute KvS.
            next = 0;
            if (s.arc_pending) {
                PS_PUT_TEXT("KvE^");
                s.arc_pending = false;
            } else if (s.pixel_block) {
                PS_PUT_TEXT("PxE^");
                s.pixel_block = false;
            }
        }
        s.path_state = next;
        s.path_x[0] = s.cur_x;
        s.path_y[0] = s.cur_y;
        n = 1;
    } else if (s.arc_pending) {
        s.arc_pending = false;
        s.path_state = 1;
        s.path_x[0] = s.cur_x;
        s.path_y[0] = s.cur_y;
        n = 1;
    } else {
        n = s.path_count;
        // A full buffer is written, and its last point becomes the first point of the next buffer,
        // so the line continues without a gap.
        if (n == PS_PATH_POINTS) {
            const float lx = s.path_x[at(n - 1)], ly = s.path_y[at(n - 1)];
            int next = 1;
            if (stroke_long_path()) {
                PS_WRITE_PATH(1);
                next = 0;
            } else {
                PS_WRITE_PATH(0);
            }
            s.path_state = next;
            s.path_x[0] = lx;
            s.path_y[0] = ly;
            n = 1;
        } else if (n == 0 && s.path_state < 0) {
            // A draw with nothing before it in the page starts a new path.
            s.path_state = 0;
        }
    }
    // Buffered points are rounded to a tenth, the same precision PS_PUT_REAL writes, while cur_x
    // and cur_y keep the exact point.
    s.path_x[at(n)] = round_tenth(gx);
    s.path_y[at(n)] = round_tenth(gy);
    s.path_count = n + 1;
    s.subpath_state = 0;
    s.cur_x = gx;
    s.cur_y = gy;
}

void fill_point(float gx, float gy) {
    PS_STATE& s = ps_state();
    // A full fill buffer is written unstroked and state 11 continues the same polygon, so the next
    // write emits no KvS.
    if (s.path_count == PS_PATH_POINTS) {
        const float lx = s.path_x[PS_PATH_POINTS - 1], ly = s.path_y[PS_PATH_POINTS - 1];
        PS_WRITE_PATH(0);
        s.path_state = 11;
        s.path_x[0] = lx;
        s.path_y[0] = ly;
        s.path_count = 1;
    }
    s.path_x[at(s.path_count)] = round_tenth(gx);
    s.path_y[at(s.path_count)] = round_tenth(gy);
    ++s.path_count;
    // Styles above 1 also track the bounding box of the polygon's points.
    if (s.fill_style > 1) {
        s.fill_min_x = std::min(s.fill_min_x, gx);
        s.fill_max_x = std::max(s.fill_max_x, gx);
        s.fill_min_y = std::min(s.fill_min_y, gy);
        s.fill_max_y = std::max(s.fill_max_y, gy);
    }
    s.cur_x = gx;
    s.cur_y = gy;
}

void picture_reset() {
    PS_STATE& s = ps_state();
    if (!s.mapping.valid) update_transform();
    // Only attributes whose in-force value differs from the default are closed off and rewritten.
    s.line_type_requested = 1;
    s.width_requested = s.nominal_width;
    s.dash_requested = 1.0f;
    s.colour_requested = 1;
    if (s.colour_in_force != s.colour_requested) {
        PS_CLOSE_PENDING();
        PS_SET_ATTRIBUTE(1);
    }
    if (s.line_type_in_force != s.line_type_requested) {
        PS_CLOSE_PENDING();
        PS_SET_ATTRIBUTE(2);
    }
    if (s.width_in_force != s.width_requested) {
        PS_CLOSE_PENDING();
        PS_SET_ATTRIBUTE(3);
    }
    // State -1: no path yet in this picture.
    s.path_state = -1;
    s.path_points = 0;
}

void finish_and_flush() {
    PS_CLOSE_PENDING();
    // Marked as a lifted pen, so the next draw starts a new path instead of joining the one just
    // written.
    ps_state().subpath_state = 2;
    PS_FLUSH();
}

void open_driver() {
    DEVICE_INTERFACE& d = device_interface();
    // Every open starts from a fresh state; options are parameters 7 onwards (option k is
    // parameter 6 + k).
    reset_ps_state();
    PS_STATE& s = ps_state();
    auto option = [&](int k) { return d.param(6 + k); };

    // 1: the output file given as option 1, nothing else.
    const int descriptor = option(1);
    // Without a writable descriptor the status is set for the next status control; the page values
    // are still computed, but nothing is written.
    if (DeviceOutput::writable_descriptor(descriptor))
        s.output.open(descriptor);
    else
        s.pending_status = FILE_ACCESS_STATUS;
    // 2-4.
    s.national_set = std::min(d.param(3) & 255, 11);
    d.param(4) = 0;
    d.param(5) = 0;
    d.param(6) = 683;
    s.showpage = option(2) != 1;
    s.colour = option(3) == 1;
    // 5-7.
    int paper = option(4);
    if (paper > 3 || paper < 0) paper = 0;
    // Example: option 5 of 150 gives a pixel size of 2.0, the same as when it is 0.
    s.pixel_size = option(5) != 0 ? 300.0f / static_cast<float>(option(5)) : 2.0f;
    for (int k = 0; k < 16; ++k) {
        const auto& rgb = DRIVER_DEFAULT_COLOURS[at(k)];
        if (s.colour)
            s.colours[at(k)] = rgb;
        else
            s.colours[at(k)] = {30 * rgb[0] + 59 * rgb[1] + 11 * rgb[2], 0, 0};
    }
    s.predefined_patterns = s.colour ? 672 : 24;
    // 8-12: the page.
    s.left_margin = option(8) > 0 ? static_cast<int>(static_cast<float>(option(8)) / 25.4f * 72.0f + 0.5f) : 20;
    s.bottom_margin = option(9) > 0 ? static_cast<int>(static_cast<float>(option(9)) / 25.4f * 72.0f + 0.5f) : 25;
    // Papers 0 and 2 are the wider sizes (297 by 210 and 420 by 297 mm), kept in landscape; 1 and
    // 3 are the upright ones.
    s.landscape = paper == 0 || paper == 2;
    float first = 0.0f, second = 0.0f;
    if (option(6) > 0 && option(7) > 0) {
        first = static_cast<float>(option(6));
        second = static_cast<float>(option(7));
    } else if (paper == 0) {
        first = 297.0f, second = 210.0f;
    } else if (paper == 1) {
        first = 210.0f, second = 297.0f;
    } else if (paper == 2) {
        first = 420.0f, second = 297.0f;
    } else {
        first = 297.0f, second = 420.0f;
    }
    const int side1 = static_cast<int>(first / 25.4f * 72.0f);
    const int side2 = static_cast<int>(second / 25.4f * 72.0f);
    // The sheet as readers take it, in whole points: the drawing turned onto
    // a portrait sheet in landscape, as it stands otherwise.
    const int across = static_cast<int>(first / 25.4f * 72.0f + 0.5f);
    const int along = static_cast<int>(second / 25.4f * 72.0f + 0.5f);
    s.sheet_width = s.landscape ? along : across;
    s.sheet_height = s.landscape ? across : along;
    // In landscape the margins swap roles: the bottom margin is taken off the long side and the
    // left margin off the short side.
    if (!s.landscape) {
        s.drawable_width = side1 - 2 * s.left_margin;
        s.drawable_height = side2 - 2 * s.bottom_margin;
    } else {
        s.drawable_width = side1 - 2 * s.bottom_margin;
        s.drawable_height = side2 - 2 * s.left_margin;
    }
    // Example, paper 0 with default margins: sides 841 and 595 points, drawable 791 by 555, m 555,
    // unit int(555 / 72 * 300) = 2312.
    const int m = std::max(std::min(s.drawable_width, s.drawable_height), 1);
    s.unit = static_cast<int>(static_cast<float>(m) / 72.0f * 300.0f);
    // 13.
    const float mf = static_cast<float>(m);
    // With that example: 1.425, 1.0, 10000, 2312 / 300 * 0.0254 = 0.196, and pixel_size over the
    // unit, plus 0.1 so a unit of 0 cannot divide by zero.
    s.capability_reals = {static_cast<float>(s.drawable_width) / mf, static_cast<float>(s.drawable_height) / mf,
                          10000.0f, static_cast<float>(s.unit) / 300.0f * 0.0254f,
                          s.pixel_size / (static_cast<float>(s.unit) + 0.1f), 5.0f};
    update_transform();
    // No output file: no prolog and no page, and every instruction is refused by accepts.
    if (!s.output.active()) return;
    // 14.
    PS_PROLOG();
    PS_PAGE(-1);
}

void capabilities() {
    const PS_STATE& s = ps_state();
    // Only word 17 depends on the mode: 0 for colour, 1 for grey.
    const std::array<int, PS_CAPABILITY_INTEGERS> table{0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                                        0, 1, 33, 20, 1, 3, s.colour ? 0 : 1,
                                                        255, 1, 2, 5, 0, 1, 0};
    answer_capabilities(table, s.capability_reals);
}

void escape() {
    DEVICE_INTERFACE& d = device_interface();
    PS_STATE& s = ps_state();
    // Any pending path is finished first, so the new cap, join or miter limit applies only to what
    // follows.
    s.pending_status = 0;
    PS_CLOSE_PENDING();
    const int function = d.param(1);
    const int integers = d.param(2);
    const int reals = d.param(4);
    if (function == 2335) {
        if (integers >= 1) {
            // Cap and join are clamped to 0 to 2, so one digit is enough.
            s.line_cap = std::clamp(d.word(1), 0, 2);
            PS_PUT_CHAR(static_cast<char>('0' + s.line_cap));
            PS_PUT_TEXT(" SlC^");
        }
    } else if (function == 2336) {
        if (integers >= 1) {
            s.line_join = std::clamp(d.word(1), 0, 2);
            PS_PUT_CHAR(static_cast<char>('0' + s.line_join));
            PS_PUT_TEXT(" SlJ^");
        }
        if (reals >= 1) {
            s.miter_limit = d.real(ANSWER_REAL_FIRST);
            PS_PUT_REAL(s.miter_limit, 3);
            PS_PUT_TEXT("SmL^");
        }
    }
}

}  // namespace

PS_STATE& ps_state() {
    static PS_STATE state;
    return state;
}

void reset_ps_state() { ps_state() = PS_STATE{}; }

Driver& postscript_driver() {
    static PostScriptDriver driver;
    return driver;
}

// ---- output layer ----------------------------------------------------------

void PS_PUT_TEXT(std::string_view literal) {
    PS_STATE& s = ps_state();
    for (char c : literal) {
        // '^' ends the output line only when the line holds characters, so runs of operators never
        // leave blank lines.
        if (c == '^') {
            if (s.line_chars > 0) {
                s.line.push_back('\n');
                s.line_chars = 0;
            }
        } else {
            s.line.push_back(c);
            ++s.line_chars;
        }
    }
    check_limit();
}

void PS_PUT_CHAR(char c) {
    PS_STATE& s = ps_state();
    s.line.push_back(c);
    ++s.line_chars;
    check_limit();
}

void PS_PUT_HEX(int byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    PS_STATE& s = ps_state();
    // Always two lowercase digits, high nibble first: 10 gives "0a".
    s.line.push_back(kHex[(byte >> 4) & 15]);
    s.line.push_back(kHex[byte & 15]);
    s.line_chars += 2;
    check_limit();
}

void PS_BREAK_LINE(int n) {
    PS_STATE& s = ps_state();
    // Breaks the line only once more than n characters are on it, keeping long paths readable.
    if (s.line_chars > n) {
        s.line.push_back('\n');
        s.line_chars = 0;
    }
}

void PS_PUT_INT(int n) {
    PS_STATE& s = ps_state();
    if (n < 0) PS_PUT_CHAR('-');
    s.line_chars += append_low_digits(s.line, n);
    // Each number ends in a blank so that the next token stays separate.
    PS_PUT_CHAR(' ');
}

void PS_PUT_REAL(float x, int d) {
    PS_STATE& s = ps_state();
    // Example, x 2.5 and d 2: y is 2.505, whole 2, decimals 50; the zero is stripped, so "2.5 " is
    // written. For x 3.0 and d 1, decimals is 0 and only "3 " goes out.
    d = std::clamp(d, 1, 3);
    static constexpr std::array<float, 4> kHalf{0.0f, 0.05f, 0.005f, 0.0005f};
    static constexpr std::array<float, 4> kScale{1.0f, 10.0f, 100.0f, 1000.0f};
    if (x < 0.0f) PS_PUT_CHAR('-');
    const float y = std::fabs(x) + kHalf[at(d)];
    const float whole = std::floor(y);
    // An infinite or very large whole part is written as 0 rather than overflowing the conversion.
    const long long ip = std::isfinite(whole) && whole < 9.0e15f ? static_cast<long long>(whole) : 0;
    int decimals = static_cast<int>((y - whole) * kScale[at(d)]);
    // Rounding could push decimals to the scale itself, so they are held to at most 9, 99 or 999.
    decimals = std::clamp(decimals, 0, static_cast<int>(kScale[at(d)]) - 1);
    s.line_chars += append_low_digits(s.line, ip);
    // The decimals without trailing zeros.
    int places = d;
    while (places > 0 && decimals % 10 == 0) {
        decimals /= 10;
        --places;
    }
    if (places > 0) {
        s.line.push_back('.');
        ++s.line_chars;
        char dec[4];
        for (int i = places - 1; i >= 0; --i) {
            dec[i] = static_cast<char>('0' + decimals % 10);
            decimals /= 10;
        }
        for (int i = 0; i < places; ++i) {
            s.line.push_back(dec[i]);
            ++s.line_chars;
        }
    }
    PS_PUT_CHAR(' ');
}

void PS_FLUSH() { write_out(); }

void PS_CLOSE_PENDING() {
    PS_STATE& s = ps_state();
    // A path of two or more points is stroked; else an owed arc is ended and the pen marked
    // lifted, or an open pixel block is ended.
    if (s.path_count >= 2) {
        PS_WRITE_PATH(1);
    } else if (s.arc_pending) {
        PS_PUT_TEXT("KvE^");
        s.arc_pending = false;
        s.subpath_state = 2;
    } else if (s.pixel_block) {
        PS_PUT_TEXT("PxE^");
        s.pixel_block = false;
    }
}

// ---- entry -----------------------------------------------------------------

void POSTSCRIPT_DRIVER(int& operation) {
    // Only execute and control do anything here; announce and close are ignored.
    if (operation == OP_EXECUTE)
        PS_EXECUTE();
    else if (operation == OP_CONTROL)
        PS_CONTROL();
}

void PS_CONTROL() {
    DEVICE_INTERFACE& d = device_interface();
    PS_STATE& s = ps_state();
    // 0 open, 1 capabilities, 3 status, 7 end of output, 9 escape; the last two need an open
    // output.
    const int code = d.control_word & 63;
    switch (code) {
        case 0:
            open_driver();
            break;
        case 1:
            capabilities();
            break;
        case 3:
            answer_status(s.pending_status);
            break;
        case 7:
            if (s.output.active()) finish_and_flush();
            break;
        case 9:
            if (s.output.active()) escape();
            break;
        default:
            break;
    }
}

// The instructions, through the file drivers' one decoder.
namespace {

class PostScriptInstructions final : public InstructionHooks {
public:
    // Without a usable output file the driver keeps quiet until its next open.
    bool accepts(std::int32_t) override { return ps_state().output.active(); }

    void text_alignment(float fraction) override { ps_state().text_alignment = fraction; }
    void marker_size(float size) override {
        PS_STATE& s = ps_state();
        // Half the size in units; anything under 3 units is replaced by 14.7.
        s.marker_size = 0.5f * size * static_cast<float>(s.unit);
        if (s.marker_size < 3.0f) s.marker_size = 14.7f;
    }
    void character_factors(float width, float height) override {
        PS_STATE& s = ps_state();
        s.char_width_factor = width;
        s.char_height_factor = height;
    }
    KernelMapping* mapping() override { return &ps_state().mapping; }
    void remap() override { update_transform(); }

    void move_to(float x, float y) override {
        PS_STATE& s = ps_state();
        map_point(x, y, s.cur_x, s.cur_y);
        // Only outside a fill does a move lift the pen; inside a fill the polygon keeps collecting
        // its points.
        if (s.fill_style == 0) s.subpath_state = 2;
    }
    void draw_to(float x, float y) override {
        float gx = 0.0f, gy = 0.0f;
        map_point(x, y, gx, gy);
        PS_ADD_POINT(gx, gy);
    }
    void end_point(float x, float y) override {
        PS_STATE& s = ps_state();
        map_point(x, y, s.end_x, s.end_y);
    }
    void third_point(float x, float y) override {
        PS_STATE& s = ps_state();
        map_point(x, y, s.third_x, s.third_y);
    }

    void text(int count) override { PS_TEXT(instruction_text(count)); }

    void marker(int type) override { PS_MARKER(type); }
    void line_type(int type) override {
        PS_STATE& s = ps_state();
        // Types above 9 fall back to the solid type 1.
        s.line_type_requested = type > 9 ? 1 : type;
        if (s.line_type_requested != s.line_type_in_force) {
            PS_CLOSE_PENDING();
            PS_SET_ATTRIBUTE(2);
        }
    }
    void line_width_index(int index) override {
        PS_STATE& s = ps_state();
        s.width_requested = width_of_index(index, s.nominal_width);
        // Width changes of 0.1 or less are not written.
        if (std::fabs(s.width_requested - s.width_in_force) > 0.1f) {
            PS_CLOSE_PENDING();
            PS_SET_ATTRIBUTE(3);
        }
    }
    void page_end(int clear_mode) override {
        PS_CLOSE_PENDING();
        PS_PAGE(clear_mode);
    }
    void arc(int direction) override { PS_ARC(direction); }
    void fill_area(int style) override {
        // The same instruction toggles: the first call begins a fill with its style, the next ends
        // it.
        if (ps_state().fill_style == 0)
            PS_FILL_BEGIN(style);
        else
            PS_FILL_END();
    }
    void character_set(int set) override { ps_state().national_set = set > 11 ? 11 : set; }
    void font(int font) override { ps_state().font = font > 19 ? 0 : font; }

    void begin_picture(int) override { picture_reset(); }
    void end_picture() override { finish_and_flush(); }

    void colour(std::int32_t index) override {
        PS_STATE& s = ps_state();
        // Indexes outside 0 to 255 select colour 1.
        const int colour = index > 255 || index < 0 ? 1 : index;
        s.colour_requested = colour;
        if (colour != s.colour_in_force) {
            PS_CLOSE_PENDING();
            PS_SET_ATTRIBUTE(1);
        }
    }
    void colour_table() override {
        DEVICE_INTERFACE& d = device_interface();
        PS_STATE& s = ps_state();
        const int first = d.word(2);
        if (first < 0 || first > 255) return;
        // The count word's remainder after two words holds the triples: count 8 and first 5 give
        // two triples, colours 5 and 6.
        const int last = std::min(first + (d.count_word() - 2) / 3 - 1, 255);
        for (int k = first; k <= last; ++k) {
            const int w = 3 + 3 * (k - first);
            const int r = std::clamp(d.word(w), 0, 255);
            const int g = std::clamp(d.word(w + 1), 0, 255);
            const int b = std::clamp(d.word(w + 2), 0, 255);
            if (s.colour)
                s.colours[at(k)] = {r, g, b};
            else
                s.colours[at(k)] = {30 * r + 59 * g + 11 * b, 0, 0};
        }
        // The colour in force was redefined: -1 forces it to be written again with its new value.
        if (s.colour_in_force >= first && s.colour_in_force <= last) {
            s.colour_in_force = -1;
            PS_CLOSE_PENDING();
            PS_SET_ATTRIBUTE(1);
            PS_FLUSH();
        }
        // Every user pattern is rewritten before its next use, as it may use the changed colours.
        for (PsUserPattern& p : s.patterns) p.written = false;
    }
    void pattern_definition() override { PS_DEFINE_PATTERN(); }
    // Images: the fill file.
    void raster(int subtype) override { PS_EXECUTE_IMAGE(subtype); }

    // The bank above the index's two low bits.
    void fill_extension(int index) override { ps_state().fill_extension = index >> 2; }
    void line_width_factor(int tenths) override {
        PS_STATE& s = ps_state();
        const float f = static_cast<float>(tenths) / 10.0f;
        // A factor of 0 gives the thinnest line, 0.01, not a zero width.
        s.width_requested = f == 0.0f ? 0.01f : s.nominal_width * f;
        if (s.width_requested != s.width_in_force) {
            PS_CLOSE_PENDING();
            PS_SET_ATTRIBUTE(3);
        }
    }
    void dash_factor(int tenths) override {
        PS_STATE& s = ps_state();
        s.dash_requested = tenths == 0 ? 1.0f : static_cast<float>(tenths) / 10.0f;
        // Only the dashed types above 2 use the dash length, so for solid and dotted lines the
        // change waits.
        if (s.dash_requested != s.dash_in_force && s.line_type_requested > 2) {
            PS_CLOSE_PENDING();
            PS_SET_ATTRIBUTE(2);
        }
    }
};

}  // namespace

void PS_EXECUTE() {
    static PostScriptInstructions instructions;
    execute_instruction(instructions);
}

// ---- paths -----------------------------------------------------------------

void PS_ADD_POINT(float x, float y) {
    // In a fill every point joins the polygon, moves included; otherwise moves and draws make
    // strokes.
    if (ps_state().fill_style != 0)
        fill_point(x, y);
    else
        draw_point(x, y);
}

void PS_WRITE_PATH(int flag) {
    PS_STATE& s = ps_state();
    const int n = s.path_count;
    auto& px = s.path_x;
    auto& py = s.path_y;
    // Path states of 10 and above are fill paths; the dotted type 2 is written without the stroke
    // flag.
    const bool fill = s.path_state >= 10;
    const bool dots = !fill && s.line_type_in_force == 2;
    // 1: a segment shorter than the line width is lengthened.
    const float w = s.width_in_force > 0.0f ? s.width_in_force : s.width_requested;
    // Only a solid two-point segment with butt caps that starts a path is lengthened, so it still
    // shows as a dot or short dash.
    if (s.line_type_in_force == 1 && n == 2 && s.line_cap == 0 && (s.path_state == 0 || s.path_state == 2)) {
        const float dx = px[1] - px[0], dy = py[1] - py[0];
        if (std::fabs(dx) < 0.09f && std::fabs(dy) < 0.09f) {
            // A near-zero segment becomes horizontal and centred: with width 2, x0 moves left by
            // 1.0 and x1 = x0 + 2.0.
            px[0] -= std::trunc(5.0f * w) / 10.0f;
            px[1] = px[0] + std::trunc(10.0f * w) / 10.0f;
            py[1] = py[0];
        } else {
            const float len = std::sqrt(dx * dx + dy * dy);
            if (len < w) {
                // Each end moves out by half the shortfall, truncated to a tenth: dx 1, dy 0,
                // width 3 gives 1.0, so the segment runs from -1 to 2.
                const float ex = std::trunc(dx * 5.0f * (w / len - 1.0f)) / 10.0f;
                const float ey = std::trunc(dy * 5.0f * (w / len - 1.0f)) / 10.0f;
                px[0] -= ex;
                py[0] -= ey;
                px[1] += ex;
                py[1] += ey;
            }
        }
    }
    // 2.
    if (s.path_state == 0 || s.path_state == 10) {
        PS_PUT_REAL(px[0], 1);
        PS_PUT_REAL(py[0], 1);
        PS_PUT_TEXT("KvS^");
    }
    // 3.
    if (!dots) {
        PS_PUT_CHAR(static_cast<char>('0' + flag));
        PS_PUT_CHAR(' ');
    }
    // 4-5.
    for (int i = n - 1; i >= 1; --i) {
        PS_PUT_REAL(px[at(i)] - px[at(i - 1)], 1);
        PS_PUT_REAL(py[at(i)] - py[at(i - 1)], 1);
        PS_BREAK_LINE(63);
    }
    PS_PUT_INT(n - 1);
    // 6.
    if (s.path_state == 2) {
        PS_BREAK_LINE(60);
        PS_PUT_REAL(px[0] - s.prev_end_x, 1);
        PS_PUT_REAL(py[0] - s.prev_end_y, 1);
        PS_PUT_TEXT("KvR^");
    } else if (fill) {
        PS_PUT_TEXT("KvP^");
    } else if (dots) {
        PS_PUT_TEXT("Kv2^");
    } else {
        PS_PUT_TEXT("KvV^");
    }
    // 7.
    s.prev_end_x = px[at(n - 1)];
    s.prev_end_y = py[at(n - 1)];
    s.path_count = 0;
    // Flag 1 strokes and ends the path; flag 0 keeps it open and counts its points towards the 500
    // limit.
    if (flag == 1) {
        s.path_state = -1;
        s.path_points = 0;
        s.subpath_state = 2;
    } else {
        s.path_points += n;
    }
}

void PS_SET_ATTRIBUTE(int kind) {
    PS_STATE& s = ps_state();
    if (kind == 1) {
        s.colour_in_force = s.colour_requested;
        const auto& c = s.colours[at(s.colour_in_force)];
        if (s.colour) {
            // Colour mode writes three fractions with two decimals; grey mode writes the weighted
            // sum over 25500 with three.
            for (int k = 0; k < 3; ++k) PS_PUT_REAL(static_cast<float>(c[at(k)]) / 255.0f, 2);
            PS_PUT_TEXT("RGB^");
        } else {
            PS_PUT_REAL(static_cast<float>(c[0]) / 25500.0f, 3);
            PS_PUT_TEXT("Gv^");
        }
    } else if (kind == 2) {
        const int t = s.line_type_requested;
        // Unless the cap is already round, the dotted type 2 gets a round cap, and leaving type 2
        // restores the chosen cap.
        if (s.line_cap != 1) {
            if (s.line_type_in_force == 2) {
                PS_PUT_CHAR(static_cast<char>('0' + s.line_cap));
                PS_PUT_TEXT(" SlC^");
            } else if (t == 2) {
                PS_PUT_TEXT("1 SlC^");
            }
        }
        // Solid and dotted only need a reset when a dashed type is in force.
        if (t <= 2) {
            if (s.line_type_in_force > 2) PS_PUT_TEXT("Lt1^");
        } else {
            // Type 6 is written as 4 with a base length of 15; others use 30. Example: type 3 with
            // dash factor 1.0 writes "3 30 Ldef".
            const int shown = t == 6 ? 4 : t;
            const float length = s.dash_requested * (t == 6 ? 15.0f : 30.0f);
            PS_PUT_CHAR(static_cast<char>('0' + shown));
            PS_PUT_CHAR(' ');
            PS_PUT_INT(static_cast<int>(length + 0.5f));
            PS_PUT_TEXT("Ldef^");
        }
        s.line_type_in_force = t;
        s.dash_in_force = s.dash_requested;
    } else if (kind == 3) {
        s.width_in_force = s.width_requested;
        PS_PUT_REAL(s.width_in_force, 2);
        PS_PUT_TEXT("SlW^");
    }
}

void PS_MARKER(int type) {
    PS_STATE& s = ps_state();
    PS_CLOSE_PENDING();
    // Types outside 0 to 8 are written as 0.
    if (type > 8 || type < 0) type = 0;
    PS_PUT_CHAR(static_cast<char>('0' + type));
    PS_PUT_CHAR(' ');
    PS_PUT_REAL(s.marker_size, 1);
    PS_PUT_REAL(s.cur_x, 1);
    PS_PUT_REAL(s.cur_y, 1);
    PS_PUT_TEXT("Mark^");
    // A marker lifts the pen, so the next draw starts a new path.
    s.subpath_state = 2;
}

void PS_ARC(int direction) {
    PS_STATE& s = ps_state();
    // 1: join what is open.
    int newpath = 1;
    // With under two points: an owed arc followed by a move is ended and a new path begun; one
    // without a move is continued (newpath 0).
    if (s.path_count < 2) {
        if (s.arc_pending && s.subpath_state == 2) {
            PS_PUT_TEXT("KvE^");
        } else if (s.arc_pending) {
            newpath = 0;
        } else if (s.pixel_block) {
            PS_PUT_TEXT("PxE^");
            s.pixel_block = false;
        }
    } else if (s.subpath_state == 2) {
        PS_WRITE_PATH(1);
    } else {
        PS_WRITE_PATH(0);
        newpath = 0;
    }
    s.arc_pending = false;
    const float cx = s.third_x, cy = s.third_y;
    const float sx = s.cur_x, sy = s.cur_y;
    const float ex = s.end_x, ey = s.end_y;
    // 2.
    if (!(std::fabs(sx - cx) <= 1.0f && std::fabs(sy - cy) <= 1.0f)) {
        // 3.
        const float r = std::sqrt((sx - cx) * (sx - cx) + (sy - cy) * (sy - cy));
        const float a1 = direction_degrees(sx - cx, sy - cy);
        float a2 = 0.0f;
        // An end within two units of the start is taken as a full circle from a1 to a1 + 360.
        const bool full = std::fabs(ex - sx) <= 2.0f && std::fabs(ey - sy) <= 2.0f;
        a2 = full ? a1 + 360.0f : direction_degrees(ex - cx, ey - cy);
        // 4.
        PS_PUT_REAL(cx, 1);
        PS_PUT_REAL(cy, 1);
        PS_PUT_REAL(r, 1);
        PS_PUT_REAL(a1, 1);
        PS_PUT_REAL(a2, 1);
        PS_PUT_CHAR(direction == 0 ? '0' : '1');
        PS_PUT_CHAR(' ');
        PS_PUT_CHAR(static_cast<char>('0' + newpath));
        PS_PUT_TEXT(" GcA^");
        // 5.
        s.path_points += static_cast<int>(std::fabs(a2 - a1) / 5.0f);
    }
    // 6.
    s.cur_x = ex;
    s.cur_y = ey;
    s.subpath_state = 0;
    // The arc stays open; the next draw, arc or close decides whether it is continued or ended
    // with KvE.
    s.arc_pending = true;
}

}  // namespace kvgl::ps
