// The SVG driver: entry, controls, open, documents and pictures, output
// line, paths, attributes and arcs.
#include "graphics/drivers/svg_driver.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/core/kvgl_state.hpp"
#include "graphics/core/kvgl_workstations.hpp"
#include "graphics/drivers/instruction_decoder.hpp"
#include "utility/file_names.hpp"
#include "utility/math_constants.hpp"

namespace kvgl::svg {
namespace {

// Sends the buffered text to the output and empties the buffer; does nothing when the buffer is
// empty. Only this and SVG_FLUSH move text out of the line buffer.
void write_out() {
    SVG_STATE& s = svg_state();
    if (s.line.empty()) return;
    s.output.write(s.line);
    s.line.clear();
}

void check_limit() {
    // A buffer flush, not a line break: once 280 characters are buffered they are written out, but
    // the column keeps counting, so the document's own lines are still set by '^' and
    // SVG_BREAK_LINE.
    if (svg_state().line.size() >= static_cast<std::size_t>(SVG_LINE_LENGTH)) write_out();
}

void line_end() {
    SVG_STATE& s = svg_state();
    // The column check means a run of '^' markers gives one newline, never an empty line.
    if (s.column > 0) {
        s.line.push_back('\n');
        s.column = 0;
    }
}

// Called lazily wherever mapping.valid is false, and whenever the kernel asks for a remap.
void update_transform() { svg_state().mapping.update(8191.0f, 8191.0f); }

// Creates the owned file of the current name; false when it cannot be made.
bool create_owned_file() {
    SVG_STATE& s = svg_state();
    // The name goes to create_output_file as one word per character, each masked to its byte
    // value.
    std::vector<std::int32_t> words(s.file_name.begin(), s.file_name.end());
    for (auto& w : words) w &= 255;
    const int descriptor = create_output_file(words, static_cast<int>(words.size()));
    // On failure the output is stopped, so accepts() turns down every later instruction until the
    // next open.
    if (descriptor < 0) {
        s.output.stop();
        s.owned = false;
        return false;
    }
    s.output.open(descriptor);
    s.owned = true;
    return true;
}

void close_owned_file() {
    SVG_STATE& s = svg_state();
    // Only a file the driver created is closed here; a descriptor passed as option 1 is left open
    // for its caller.
    if (!s.owned) return;
    talvex::close_descriptor(s.output.descriptor());
    s.output.stop();
    s.owned = false;
}

// The next character of the name cycle: digits, then capitals, then small
// letters, then digits again.
char next_name_char(char ch) {
    // Worked example: '9' + 1 is ':', which lies in the second range, so it becomes 'A'; 'Z' + 1
    // becomes 'a'; 'z' + 1 wraps to '0'.
    int c = static_cast<unsigned char>(ch) + 1;
    if (c > 'z')
        c = '0';
    else if (c > 'Z' && c < 'a')
        c = 'a';
    else if (c > '9' && c <= 'A')
        c = 'A';
    return static_cast<char>(c);
}

// Text of the title: markup characters as references, control bytes blank.
void put_escaped(std::string_view text) {
    for (char ch : text) {
        // Every byte of 128 or above and the four markup characters become numeric references, so
        // '&' is written as "&#38;".
        const int c = static_cast<unsigned char>(ch);
        if (c < 32)
            SVG_PUT_CHAR(' ');
        else if (c >= 128 || c == '"' || c == '&' || c == '<' || c == '>')
            SVG_PUT_CHAR_REF(c);
        else
            SVG_PUT_CHAR(ch);
    }
}

void write_header() {
    SVG_STATE& s = svg_state();
    // '^' in the literals is the line-end marker that SVG_PUT_TEXT turns into a newline.
    SVG_PUT_TEXT("<?xml version=\"1.0\" standalone=\"no\"?>^");
    SVG_PUT_TEXT(
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"^  "
        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">^");
    SVG_PUT_TEXT("<svg width=\"");
    SVG_PUT_INT(s.width_mm);
    SVG_PUT_TEXT("mm\" height=\"");
    SVG_PUT_INT(s.height_mm);
    SVG_PUT_TEXT("mm\" version=\"1.1\"^");
    SVG_PUT_TEXT("     viewBox=\"0 0 ");
    // The viewBox is wv by hv units, while the page is given in millimetres; preserveAspectRatio
    // none lets the units fill the page exactly.
    SVG_PUT_INT(s.wv, true);
    SVG_PUT_INT(s.hv);
    SVG_PUT_TEXT("\" preserveAspectRatio=\"none\"^");
    SVG_PUT_TEXT("     xmlns=\"http://www.w3.org/2000/svg\">^");
    SVG_PUT_TEXT("<title>");
    // Trailing blanks of the title are trimmed before it is escaped.
    std::string_view title = s.title;
    while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
    put_escaped(title);
    SVG_PUT_TEXT("</title>^");
    // The background is a colour index; any value outside 0..255 means no background rectangle is
    // written.
    if (s.background >= 0 && s.background <= 255) {
        SVG_PUT_TEXT("<rect x=\"0\" y=\"0\" width=\"");
        SVG_PUT_INT(s.wv);
        SVG_PUT_TEXT("\" height=\"");
        SVG_PUT_INT(s.hv);
        SVG_PUT_TEXT("\" fill=");
        SVG_PUT_COLOUR(s.background);
        SVG_PUT_TEXT(" />^");
    }
}

void open_driver() {
    DEVICE_INTERFACE& d = device_interface();
    SVG_STATE& s = svg_state();
    // Whatever the last open left is finished with.
    close_owned_file();
    // Resets every field of the state. The colour table lives outside the state, so entries
    // 16..255 keep their values across opens; only reset_svg_state clears them.
    s = SVG_STATE{};
    // Open option k is interface parameter 6 + k.
    auto option = [&](int k) { return d.param(6 + k); };

    // 1-3: the output.  A connection name too long for its option is
    // refused whole, never made into a file under its first characters.
    const std::string_view title = d.option_text(2);
    const int descriptor = option(1);
    std::string name;
    // A descriptor that is already writable is used as it is and never owned. Otherwise the
    // connection name becomes "<name>.svg", created and owned by the driver.
    if (DeviceOutput::writable_descriptor(descriptor)) {
        s.output.open(descriptor);
    } else if (option_file_name(1, name) && !name.empty()) {
        s.file_name = name + ".svg";
        if (!create_owned_file()) s.status = FILE_ACCESS_STATUS;
    } else {
        s.status = FILE_ACCESS_STATUS;
    }
    // 4-7.
    s.title = title.empty() ? std::string("KVGL-F SVG") : std::string(title);
    s.background = option(2);
    // Only the first 16 colour indices go back to their defaults at each open.
    for (int k = 0; k < 16; ++k) svg_colour_table()[at(k)] = DRIVER_DEFAULT_COLOURS[at(k)];
    s.national_set = std::min(d.param(3) & 255, 11);
    // Parameters 4 to 6 are written back to the caller as answers of the open.
    d.param(4) = 0;
    d.param(5) = 0;
    d.param(6) = 33;
    // 8: the page.
    s.width_mm = option(6);
    s.height_mm = option(7);
    // If either side is missing or not positive, both sides fall back to 150 mm.
    if (s.width_mm < 1 || s.height_mm < 1) s.width_mm = s.height_mm = 150;
    const int m = std::min(s.width_mm, s.height_mm);
    s.u = 8191.0f / static_cast<float>(m);
    // Example: a 200 by 100 mm page gives m = 100, u = 81.91 units per mm, wv = 16382 and hv =
    // 8191.
    s.wv = trunc_int(8191.0f * static_cast<float>(s.width_mm) / static_cast<float>(m) + 0.5f);
    s.hv = trunc_int(8191.0f * static_cast<float>(s.height_mm) / static_cast<float>(m) + 0.5f);
    // In millimetres, the nominal line width is 0.2 mm and the dash unit is 2 mm. The fill tile is
    // option 5 tenths of a millimetre, or 2.5 mm when option 5 is zero.
    s.nominal = 0.2f * s.u;
    s.dash_unit = 2.0f * s.u;
    s.tile = option(5) != 0 ? 0.1f * s.u * static_cast<float>(option(5)) : 2.5f * s.u;
    s.width_requested = s.nominal;
    // 9-10.
    SVG_DOCUMENT(-1);
    s.header_pending = true;
}

void capabilities() {
    const SVG_STATE& s = svg_state();
    static constexpr std::array<int, 24> kTable{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0,
                                                33, 20, 1, 4, 0, 255, 1, 2, 0, 0, 0, 0};
    const float m = static_cast<float>(std::min(s.width_mm, s.height_mm));
    // The real answers follow from the page aspect ratios, the shorter side scaled by 0.001, and
    // the tile size, next to fixed values.
    const std::array<float, 6> reals{static_cast<float>(s.width_mm) / m, static_cast<float>(s.height_mm) / m,
                                     10000.0f, 0.001f * m, s.tile / (8.0f * 8191.0f), 50.0f};
    answer_capabilities(kTable, reals);
}

void escape() {
    DEVICE_INTERFACE& d = device_interface();
    SVG_STATE& s = svg_state();
    s.status = 0;
    // Any path still buffered is closed first, so a new cap or join only affects elements opened
    // after it.
    SVG_CLOSE_PENDING();
    const int function = d.param(1);
    if (function == 2335) {
        // Function 2335 sets the line cap from word 1, and function 2336 sets the line join. Both
        // are clamped to 0..2, and each is applied only when its parameter count is positive.
        if (d.param(2) > 0) s.line_cap = std::clamp(d.word(1), 0, 2);
    } else if (function == 2336) {
        if (d.param(2) > 0) s.line_join = std::clamp(d.word(1), 0, 2);
        // The miter limit comes from the first real of the request.
        if (d.param(4) > 0) s.miter_limit = d.real(ANSWER_REAL_FIRST);
    }
}

void svg_begin_picture(int n) {
    SVG_STATE& s = svg_state();
    // The first picture after an open or a page end starts the document.
    if (s.header_pending) {
        SVG_DOCUMENT(1);
        s.header_pending = false;
    }
    if (!s.mapping.valid) update_transform();
    s.line_type_requested = 1;
    s.width_requested = s.nominal;
    s.dash_requested = 1.0f;
    s.colour_requested = 1;
    // The effects are reset to the group's values: colour 1, and the nominal width that the <g>
    // declares as stroke-width. Paths that use those values then leave out their own attributes.
    s.colour_effect = 1;
    if (s.line_type_effect != 1) {
        s.line_type_effect = 1;
        s.dash_effect = 1.0f;
    }
    s.width_effect = s.nominal;
    s.element = SvgElement::fresh;
    s.points_written = 0;
    // Ids are XML names, unique in the document.
    const int uses = ++s.picture_ids[n];
    SVG_PUT_TEXT("<g id=\"pic");
    SVG_PUT_INT(n);
    if (uses > 1) {
        SVG_PUT_CHAR('-');
        SVG_PUT_INT(uses);
    }
    SVG_PUT_TEXT("\" stroke-width=\"");
    SVG_PUT_REAL(s.nominal, 1);
    SVG_PUT_TEXT("\">^");
}

void svg_end_picture() {
    // Any open path, arc or text element is closed before the group ends, and the group is flushed
    // to the output at once.
    SVG_CLOSE_PENDING();
    SVG_PUT_TEXT("</g>^");
    SVG_FLUSH();
}

void map_point(float x, float y, float& ux, float& uy) {
    const KernelMapping& m = svg_state().mapping;
    ux = m.x(x);
    uy = m.y(y);
}

void restart_with(int x, int y) {
    SVG_STATE& s = svg_state();
    // Makes the buffer one point long. Callers pass the last written point, so the next chunk's
    // segments continue from it.
    s.px[0] = x;
    s.py[0] = y;
    s.count = 1;
}

void close_arc_element() {
    SVG_STATE& s = svg_state();
    // Ends the d attribute and the element that an arc left open.
    SVG_PUT_TEXT("\" />^");
    s.open_arc = false;
}

void fill_begin_or_end(int index) {
    SVG_STATE& s = svg_state();
    // While a fill is active, any fill-area instruction ends it. The outline is closed, and an
    // opening that was never written with path data is dropped.
    if (s.fill_style > 0) {
        SVG_CLOSE_PENDING();
        // A fill whose outline never started leaves nothing behind.
        s.fill_opening.clear();
        s.count = 0;
        s.element = SvgElement::fresh;
        s.fill_style = 0;
        s.pen = SVG_PEN_UP;
        return;
    }
    // Index 0 is ignored, 1 selects style 1, 2..127 give no fill, and 128 and above are extended
    // by fill_high. Example: fill_high 2 with index 130 gives style 386.
    if (index == 0) return;
    if (index == 1)
        s.fill_style = 1;
    else if (index < 128)
        s.fill_style = 0;
    else
        s.fill_style = 128 * s.fill_high + index;
    if (s.fill_style <= 0) {
        s.fill_style = 0;
        return;
    }
    SVG_CLOSE_PENDING();
    s.count = 0;
    s.element = SvgElement::fill;
    SVG_BEGIN_FILL();
}

void set_colours() {
    DEVICE_INTERFACE& d = device_interface();
    SVG_STATE& s = svg_state();
    // Word 2 is the first index, and each following triple of words is red, green and blue.
    // Example: a count word of 8 gives (8 - 2) / 3 = 2 colours.
    const int first = d.word(2);
    if (first > 255 || first < 0) return;
    const int count = (d.count_word() - 2) / 3;
    // The range is cut at index 255, and every component is clamped to 0..255.
    const int last = std::min(first + count - 1, 255);
    for (int k = first; k <= last; ++k) {
        const int w = 3 + 3 * (k - first);
        svg_colour_table()[at(k)] = {std::clamp(d.word(w), 0, 255), std::clamp(d.word(w + 1), 0, 255),
                                     std::clamp(d.word(w + 2), 0, 255)};
    }
    // When the colour in effect has just been redefined, the pending path is closed and flushed.
    // The next drawing then opens a new element.
    if (s.colour_effect >= first && s.colour_effect <= last) {
        SVG_CLOSE_PENDING();
        s.colour_effect = s.colour_requested;
        SVG_FLUSH();
    }
}

}  // namespace

SVG_STATE& svg_state() {
    // A function-local static, so the state exists on first use and is shared by every function
    // here.
    static SVG_STATE state;
    return state;
}

std::array<std::array<int, 3>, 256>& svg_colour_table() {
    static std::array<std::array<int, 3>, 256> table{};
    return table;
}

void reset_svg_state() {
    // The only reset that also clears the colour table.
    svg_state() = SVG_STATE{};
    svg_colour_table() = {};
}

Driver& svg_driver() {
    static SvgDriver driver;
    return driver;
}

// ---- output ----------------------------------------------------------------

void SVG_PUT_TEXT(std::string_view text) {
    SVG_STATE& s = svg_state();
    for (char c : text) {
        // '^' is not written; it ends the current output line instead.
        if (c == '^') {
            line_end();
        } else {
            s.line.push_back(c);
            ++s.column;
            check_limit();
        }
    }
}

void SVG_PUT_CHAR(char c) {
    SVG_STATE& s = svg_state();
    s.line.push_back(c);
    ++s.column;
    check_limit();
}

void SVG_PUT_INT(int value, bool blank) {
    SVG_STATE& s = svg_state();
    // The sign is written here, and append_low_digits adds the digits and returns how many it
    // added to the column count.
    if (value < 0) SVG_PUT_CHAR('-');
    s.column += append_low_digits(s.line, value);
    // With blank set, a space follows the number, which separates coordinate pairs.
    if (blank) SVG_PUT_CHAR(' ');
}

void SVG_PUT_REAL(float x, int d) {
    SVG_STATE& s = svg_state();
    // Between 1 and 3 decimals are written, rounded by adding half of the last place. Example:
    // 2.347 with d = 1 gives r = 2.397 and is written "2.3".
    d = std::clamp(d, 1, 3);
    static constexpr std::array<float, 4> kHalf{0.0f, 0.05f, 0.005f, 0.0005f};
    if (x < 0.0f) SVG_PUT_CHAR('-');
    const float r = std::fabs(x) + kHalf[at(d)];
    const float whole = std::floor(r);
    // Non-finite or huge values are written with 0 as their whole part, and only the low six
    // digits of the whole part are written.
    const long long ip = std::isfinite(whole) && whole < 9.0e15f ? static_cast<long long>(whole) : 0;
    SVG_PUT_INT(static_cast<int>(ip % 1000000));
    float fraction = r - whole;
    std::array<int, 3> digits{};
    int last = 0;
    for (int k = 0; k < d; ++k) {
        fraction *= 10.0f;
        const int digit = std::clamp(static_cast<int>(fraction), 0, 9);
        fraction -= static_cast<float>(digit);
        digits[at(k)] = digit;
        // Trailing zero decimals are dropped, and so is the point when every decimal is zero.
        // Example: 1.0 with d = 1 is written "1".
        if (digit != 0) last = k + 1;
    }
    if (last > 0) {
        s.line.push_back('.');
        ++s.column;
        for (int k = 0; k < last; ++k) {
            s.line.push_back(static_cast<char>('0' + digits[at(k)]));
            ++s.column;
        }
    }
    check_limit();
}

std::string svg_colour_text(int index) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Out-of-range indices are clamped. Example: (255, 128, 0) gives "\"#ff8000\"", with the
    // quotes included.
    const auto& c = svg_colour_table()[at(std::clamp(index, 0, 255))];
    std::string text = "\"#";
    for (int v : c) {
        text.push_back(kHex[(v >> 4) & 15]);
        text.push_back(kHex[v & 15]);
    }
    text.push_back('"');
    return text;
}

void SVG_PUT_COLOUR(int index) { SVG_PUT_TEXT(svg_colour_text(index)); }

void SVG_PUT_CHAR_REF(int code) {
    SVG_PUT_TEXT("&#");
    SVG_PUT_INT(code);
    SVG_PUT_CHAR(';');
}

void SVG_BREAK_LINE(int n) {
    // Breaks the output line only when it is already longer than n columns. This keeps path data
    // near 60 to 63 columns.
    if (svg_state().column > n) line_end();
}

void SVG_FLUSH() { write_out(); }

// ---- entry -----------------------------------------------------------------

void SVG_DRIVER(int& operation) {
    // Every other operation is ignored.
    if (operation == OP_EXECUTE)
        SVG_EXECUTE();
    else if (operation == OP_CONTROL)
        SVG_CONTROL();
}

void SVG_CONTROL() {
    DEVICE_INTERFACE& d = device_interface();
    SVG_STATE& s = svg_state();
    // The low six bits of the control word select the request; unlisted requests do nothing.
    switch (d.control_word & 63) {
        case 0:
            open_driver();
            break;
        case 1:
            capabilities();
            break;
        case 3:
            answer_status(s.status);
            break;
        case 7:
            // Ends the current drawing: the pending element is closed, the pen is lifted and the
            // buffer is written. This happens only while there is an output.
            if (!s.output.active()) break;
            SVG_CLOSE_PENDING();
            s.pen = SVG_PEN_UP;
            SVG_FLUSH();
            break;
        case 9:
            if (s.output.active()) escape();
            break;
        case 10: {
            const float f = svg_font_width(s.font);
            // Parameters 2 and 3 are reals stored in words. Both are scaled by the width factor of
            // the current font.
            d.param(2) = real_word(word_real(d.param(2)) * f);
            d.param(3) = real_word(word_real(d.param(3)) * f);
            break;
        }
        default:
            break;
    }
}

// The instructions, through the file drivers' one decoder.
namespace {

// A kernel point in units.
void mapped(float x, float y, float& ux, float& uy) {
    // Maps lazily, so points arriving before any picture still use a valid mapping.
    if (!svg_state().mapping.valid) update_transform();
    map_point(x, y, ux, uy);
}

class SvgInstructions final : public InstructionHooks {
public:
    // With no active output, for example after a failed open or file creation, every instruction
    // is turned down.
    bool accepts(std::int32_t) override { return svg_state().output.active(); }

    void text_alignment(float fraction) override { svg_state().alignment = fraction; }
    void marker_size(float size) override {
        SVG_STATE& s = svg_state();
        // Sizes are fractions of 8191 units. A marker smaller than half a millimetre is set to 3
        // mm.
        s.marker_size = size * 8191.0f;
        if (s.marker_size < 0.5f * s.u) s.marker_size = 3.0f * s.u;
    }
    void character_factors(float width, float height) override {
        SVG_STATE& s = svg_state();
        s.width_ratio = width;
        s.height_ratio = height;
    }
    KernelMapping* mapping() override { return &svg_state().mapping; }
    void remap() override { update_transform(); }

    void move_to(float x, float y) override {
        SVG_STATE& s = svg_state();
        mapped(x, y, s.cur_x, s.cur_y);
        // Inside a fill the pen stays down, so the outline keeps its one path across moves.
        if (s.fill_style == 0) s.pen = SVG_PEN_UP;
    }
    void draw_to(float x, float y) override {
        SVG_STATE& s = svg_state();
        float ux = 0.0f, uy = 0.0f;
        mapped(x, y, ux, uy);
        SVG_ADD_POINT(ux, uy);
        // The current position keeps the unrounded unit values, while SVG_ADD_POINT stores rounded
        // ones.
        s.cur_x = ux;
        s.cur_y = uy;
    }
    void end_point(float x, float y) override {
        SVG_STATE& s = svg_state();
        // The end and the centre, taken from third_point, are the data that SVG_ARC reads together
        // with the current position.
        mapped(x, y, s.end_x, s.end_y);
    }
    void third_point(float x, float y) override {
        SVG_STATE& s = svg_state();
        mapped(x, y, s.centre_x, s.centre_y);
    }

    void text(int count) override { SVG_TEXT(instruction_text(count)); }

    void marker(int type) override { SVG_MARKER(type); }
    void line_type(int type) override {
        SVG_STATE& s = svg_state();
        // Line types above 5 become 1, and a change closes the pending element so the new type
        // starts a new one.
        s.line_type_requested = type > 5 ? 1 : type;
        if (s.line_type_requested != s.line_type_effect) {
            SVG_CLOSE_PENDING();
            s.line_type_effect = s.line_type_requested;
            s.dash_effect = s.dash_requested;
        }
    }
    void line_width_index(int index) override {
        SVG_STATE& s = svg_state();
        s.width_requested = width_of_index(index, s.nominal);
        // Width changes of 0.1 units or less are treated as no change.
        if (std::fabs(s.width_requested - s.width_effect) > 0.1f) {
            SVG_CLOSE_PENDING();
            s.width_effect = s.width_requested;
        }
    }
    void page_end(int clear_mode) override {
        // 255 ends the last document and closes the driver's file. Any other clear mode defers the
        // next document to the next picture.
        if (clear_mode == 255)
            SVG_DOCUMENT(255);
        else
            svg_state().header_pending = true;
    }
    void arc(int direction) override { SVG_ARC(direction); }
    void fill_area(int style) override { fill_begin_or_end(style); }
    void character_set(int set) override { svg_state().national_set = set > 11 ? 11 : set; }
    void font(int font) override { svg_state().font = font > 19 ? 0 : font; }

    void begin_picture(int n) override { svg_begin_picture(n); }
    void end_picture() override { svg_end_picture(); }

    void colour(std::int32_t index) override {
        SVG_STATE& s = svg_state();
        // An index outside 0..255 selects colour 1.
        const int colour = index > 255 || index < 0 ? 1 : index;
        s.colour_requested = colour;
        if (colour != s.colour_effect) {
            SVG_CLOSE_PENDING();
            s.colour_effect = colour;
        }
    }
    void colour_table() override { set_colours(); }

    // Only index / 4 is kept. It becomes the high part of the next fill style of 128 or above.
    void fill_extension(int index) override { svg_state().fill_high = index / 4; }
    void line_width_factor(int tenths) override {
        SVG_STATE& s = svg_state();
        const float f = static_cast<float>(tenths) / 10.0f;
        // A factor of zero gives a hairline of 0.01 units. Example: 15 tenths gives 1.5 times the
        // nominal width.
        s.width_requested = f == 0.0f ? 0.01f : s.nominal * f;
        if (s.width_requested != s.width_effect) {
            SVG_CLOSE_PENDING();
            s.width_effect = s.width_requested;
        }
    }
    void dash_factor(int tenths) override {
        SVG_STATE& s = svg_state();
        float f = static_cast<float>(tenths) / 10.0f;
        if (f == 0.0f) f = 1.0f;
        s.dash_requested = f;
        // Dash factors only reach line types above 2. For lines, for dots or with an equal factor,
        // only the requested value changes.
        if (f != s.dash_effect && s.line_type_requested > 2) {
            SVG_CLOSE_PENDING();
            s.line_type_effect = s.line_type_requested;
            s.dash_effect = s.dash_requested;
        }
    }
};

}  // namespace

void SVG_EXECUTE() {
    // One static hook object serves every call; all of its state lives in svg_state().
    static SvgInstructions instructions;
    execute_instruction(instructions);
}

// ---- document --------------------------------------------------------------

void SVG_DOCUMENT(int k) {
    SVG_STATE& s = svg_state();
    // A negative k only resets the page count; open_driver uses it.
    if (k < 0) {
        s.pages = 0;
        return;
    }
    ++s.pages;
    // From the second page on, the previous document is ended first.
    if (s.pages >= 2) {
        line_end();
        SVG_PUT_TEXT("</svg>^");
        SVG_FLUSH();
        // 255 ends the run: the last document is closed and no new header is written.
        if (k == 255) {
            close_owned_file();
            return;
        }
        // Only the driver's own files roll over to a new file per page. A caller's descriptor
        // receives the next document in the same stream.
        if (s.owned) {
            close_owned_file();
            // The character before ".svg" is advanced through the name cycle. Example: "plot.svg"
            // becomes "plou.svg".
            const std::size_t dot = s.file_name.size() - 4;
            if (dot >= 1) s.file_name[dot - 1] = next_name_char(s.file_name[dot - 1]);
            if (!create_owned_file()) {
                // The next page has nowhere to go: said once, then quiet.
                REPORT_GRAPHICS_ERROR(FILE_ACCESS_STATUS, 0);
                return;
            }
        }
    } else if (k == 255) {
        close_owned_file();
        return;
    }
    // Reached on the first page, and on later pages that have an output.
    write_header();
    // Values that no request can equal, so no attribute is taken as already in effect.
    s.colour_effect = -1;
    s.line_type_effect = 999;
    s.width_effect = -1.0f;
    s.dash_effect = -1.0f;
    // Fill definitions and picture ids belong to one document, so both start again with each new
    // document.
    s.defined_fills.clear();
    s.picture_ids.clear();
}

// ---- paths -----------------------------------------------------------------

void SVG_ADD_POINT(float x, float y) {
    SVG_STATE& s = svg_state();
    // Points are rounded to the nearest unit before they are stored.
    const int ix = trunc_int(x + 0.5f), iy = trunc_int(y + 0.5f);
    // After more than 500 points in one element, or for the dotted type 2, each chunk that gets
    // written also closes its element, so long or dotted drawings are split into several elements.
    const bool stroke_it = s.points_written > 500 || s.line_type_effect == 2;
    if (s.fill_style > 0) {
        // A full fill buffer is written without closing. The fill then continues from the last
        // point, so the outline stays one closed shape.
        if (s.count == SVG_POINTS) {
            const int hx = s.px[SVG_POINTS - 1], hy = s.py[SVG_POINTS - 1];
            SVG_WRITE_PATH(0);
            s.element = SvgElement::fill_continued;
            restart_with(hx, hy);
        }
    } else if (s.pen != SVG_PEN_DOWN) {
        // The pen was lifted. A buffer of fewer than 2 points has no segment, so only an open arc
        // or text element is closed. Otherwise the old points are written, either closed or as the
        // start of a new subpath.
        if (s.count < 2) {
            if (s.open_arc)
                close_arc_element();
            else if (s.open_text)
                svg_close_text();
            s.element = SvgElement::fresh;
        } else if (stroke_it) {
            SVG_WRITE_PATH(1);
            s.element = SvgElement::fresh;
        } else {
            SVG_WRITE_PATH(0);
            s.element = SvgElement::subpath;
        }
        // The new run starts at the current position, which is the target of the last move.
        restart_with(trunc_int(s.cur_x + 0.5f), trunc_int(s.cur_y + 0.5f));
    } else if (s.count == SVG_POINTS) {
        const int hx = s.px[SVG_POINTS - 1], hy = s.py[SVG_POINTS - 1];
        if (stroke_it) {
            SVG_WRITE_PATH(1);
            s.element = SvgElement::fresh;
        } else {
            SVG_WRITE_PATH(0);
            s.element = SvgElement::continued;
        }
        restart_with(hx, hy);
    }
    // An empty buffer outside a fill gets the current position as its first point, so the new
    // point has a segment to start from.
    if (s.count == 0 && s.fill_style == 0) restart_with(trunc_int(s.cur_x + 0.5f), trunc_int(s.cur_y + 0.5f));
    s.px[at(s.count)] = ix;
    s.py[at(s.count)] = iy;
    ++s.count;
    s.open_arc = false;
    s.open_text = false;
    s.pen = SVG_PEN_DOWN;
}

void SVG_CLOSE_PENDING() {
    SVG_STATE& s = svg_state();
    // Two or more buffered points are written and the element closed. Otherwise a pending arc or
    // text element is ended.
    if (s.count >= 2) {
        SVG_WRITE_PATH(1);
    } else if (s.open_arc) {
        close_arc_element();
        s.element = SvgElement::fresh;
    } else if (s.open_text) {
        svg_close_text();
        s.element = SvgElement::fresh;
    }
}

void SVG_WRITE_PATH(int close) {
    SVG_STATE& s = svg_state();
    const int n = s.count;
    auto& px = s.px;
    auto& py = s.py;
    const int hv = s.hv;
    const bool dots = s.line_type_effect == 2;
    // 1-2.
    const int b = s.line_cap == 0 ? std::max(trunc_int(s.width_effect), 1) : 1;
    // A solid segment of zero length is widened to b units. Example: x = 100 and b = 3 give 99 to
    // 102.
    if (s.line_type_effect == 1 && n == 2 &&
        (s.element == SvgElement::fresh || s.element == SvgElement::subpath) && px[0] == px[1] &&
        py[0] == py[1]) {
        const int x = px[0];
        px[0] = x - b / 2;
        px[1] = x + b - b / 2;
    }
    // 3: the element opening.
    if (s.element == SvgElement::fresh) {
        SVG_PUT_TEXT("<path fill=\"none\" stroke=");
        const std::string colour = svg_colour_text(s.colour_effect);
        // The closing quote is left off. Each following attribute begins with the quote that
        // closes the one before it.
        SVG_PUT_TEXT(std::string_view(colour).substr(0, colour.size() - 1));
        if (s.width_effect != s.nominal) {
            SVG_PUT_TEXT("\" stroke-width=\"");
            SVG_PUT_REAL(s.width_effect, 1);
        }
        if (s.line_type_effect > 2) {
            SVG_BREAK_LINE(60);
            SVG_PUT_TEXT("\" stroke-dasharray=\"");
            // Example: dash unit 163.82 and factor 1 give dd = 163. With b = 1, type 3 gives
            // "1,162", type 4 gives "163,163", and type 5 gives "163,81,1,80".
            const int dd = trunc_int(s.dash_effect * s.dash_unit);
            std::vector<int> list;
            if (s.line_type_effect == 3)
                list = {b, dd - b};
            else if (s.line_type_effect == 4)
                list = {dd, dd};
            else
                list = {dd, dd / 2 - b / 2, b, dd / 2 + b / 2 - b};
            for (std::size_t k = 0; k < list.size(); ++k) {
                if (k > 0) SVG_PUT_CHAR(',');
                // A negative length would make the document invalid.
                SVG_PUT_INT(std::max(list[k], 0));
            }
        }
        if (s.line_cap == 1 || s.line_cap == 2) {
            SVG_PUT_CHAR('"');
            SVG_BREAK_LINE(60);
            SVG_PUT_TEXT(s.line_cap == 1 ? " stroke-linecap=\"round" : " stroke-linecap=\"square");
        }
        SVG_PUT_CHAR('"');
        SVG_BREAK_LINE(60);
        if (s.line_join == 1) {
            SVG_PUT_TEXT(" stroke-linejoin=\"round\"");
        } else if (s.line_join == 2) {
            SVG_PUT_TEXT(" stroke-linejoin=\"bevel\"");
        } else if (s.miter_limit != 4.0f) {
            SVG_PUT_TEXT(" stroke-miterlimit=\"");
            SVG_PUT_REAL(s.miter_limit, 2);
            SVG_PUT_CHAR('"');
        }
    }
    // 4-5: where the data start.
    if (s.element == SvgElement::fresh || s.element == SvgElement::fill) {
        // A fill's opening, prepared in fill_opening, is written once, together with its first
        // path data.
        if (s.element == SvgElement::fill) {
            SVG_PUT_TEXT(s.fill_opening);
            s.fill_opening.clear();
        }
        SVG_BREAK_LINE(60);
        SVG_PUT_TEXT(" d=\"M");
        // Dotted paths leave out the move coordinates; the first dot supplies them below.
        if (!dots) {
            SVG_PUT_INT(px[0], true);
            SVG_PUT_INT(hv - py[0]);
        }
    } else if (s.element == SvgElement::subpath) {
        SVG_BREAK_LINE(60);
        // After an arc the subpath moves to an absolute position. Otherwise it moves relative to
        // the last written point.
        if (s.open_arc) {
            SVG_PUT_CHAR('M');
            SVG_PUT_INT(px[0], true);
            SVG_PUT_INT(hv - py[0]);
        } else {
            SVG_PUT_CHAR('m');
            SVG_PUT_INT(px[0] - s.last_x, true);
            SVG_PUT_INT(-(py[0] - s.last_y));
        }
    }
    // 6: the segments.
    int xprev = px[0];
    // Segments are relative. dy is negated because the document's y axis points down, and pure
    // vertical or horizontal moves use v or h.
    for (int i = 1; i < n; ++i) {
        const int dx = px[at(i)] - xprev;
        const int dy = py[at(i)] - py[at(i - 1)];
        if (!dots) {
            if (dx == 0) {
                SVG_PUT_CHAR('v');
                SVG_PUT_INT(-dy);
            } else if (dy == 0) {
                SVG_PUT_CHAR('h');
                SVG_PUT_INT(dx);
            } else {
                SVG_PUT_CHAR('l');
                SVG_PUT_INT(dx, true);
                SVG_PUT_INT(-dy);
            }
            xprev = px[at(i)];
        } else {
            // Each point becomes a short horizontal dash of b units, centred on the point; xprev
            // follows the pen to the dash's right end.
            if (i == 1 && (s.element == SvgElement::fresh || s.element == SvgElement::fill)) {
                SVG_PUT_INT(px[at(i)] - b / 2, true);
                SVG_PUT_INT(hv - py[at(i)]);
            } else {
                SVG_PUT_CHAR('m');
                SVG_PUT_INT(dx - b / 2, true);
                SVG_PUT_INT(-dy);
            }
            SVG_PUT_CHAR('h');
            SVG_PUT_INT(b);
            xprev = px[at(i)] + b - b / 2;
        }
        SVG_BREAK_LINE(63);
    }
    // 7-8.
    s.last_x = n > 1 ? xprev : px[0];
    s.last_y = py[at(std::max(n - 1, 0))];
    s.points_written += n;
    s.count = 0;
    // With close 1 the element ends. Otherwise the d attribute stays open so later chunks or arcs
    // can extend it.
    if (close == 1) {
        SVG_PUT_TEXT("\" />^");
        s.element = SvgElement::fresh;
        s.points_written = 0;
        s.pen = SVG_PEN_UP;
    }
}

float SVG_ANGLE(float x, float y) {
    // The result is in degrees, within [0, 360), and values within 0.005 of 360 are taken as 0.
    // Example: (0, -1) gives 270.
    float a = std::atan2(y, x) * 180.0f / talvex::PI_F;
    if (a < 0.0f) a += 360.0f;
    if (a > 359.995f) a = 0.0f;
    return a;
}

void SVG_ARC(int direction) {
    SVG_STATE& s = svg_state();
    const int cx0 = trunc_int(s.cur_x + 0.5f), cy0 = trunc_int(s.cur_y + 0.5f);
    // 1: join what is open.
    if (s.pen == SVG_PEN_TEXT) {
        SVG_CLOSE_PENDING();
        restart_with(cx0, cy0);
        s.element = SvgElement::fresh;
    } else if (s.pen == SVG_PEN_UP) {
        if (s.count < 2 || s.open_arc) {
            restart_with(cx0, cy0);
            if (s.element == SvgElement::continued) s.element = SvgElement::subpath;
        } else {
            SVG_WRITE_PATH(0);
            restart_with(cx0, cy0);
            s.element = SvgElement::subpath;
        }
    } else if (s.count == 0) {
        restart_with(cx0, cy0);
    }
    // 2: the path stands at the arc's start.
    SVG_WRITE_PATH(0);
    // 3.
    const float dx = s.cur_x - s.centre_x, dy = s.cur_y - s.centre_y;
    // A start within 1 unit of the centre draws nothing, but the position still moves to the end.
    if (!(std::fabs(dx) < 1.0f && std::fabs(dy) < 1.0f)) {
        // 4.
        const int r = trunc_int(std::sqrt(dx * dx + dy * dy) + 0.5f);
        const float a1 = SVG_ANGLE(dx, dy);
        bool split = false;
        int large = 0;
        // SVG draws nothing for an arc whose ends coincide, and near 180 degrees the large-arc
        // flag is ambiguous. Both cases are split at the point a quarter turn from the start.
        if (std::fabs(s.cur_x - s.end_x) < 2.0f && std::fabs(s.cur_y - s.end_y) < 2.0f) {
            split = true;
            large = 1;
        } else {
            float a2 = SVG_ANGLE(s.end_x - s.centre_x, s.end_y - s.centre_y);
            // Direction 0 runs with increasing angle and any other direction with decreasing
            // angle. Example: a1 = 30 and a2 = 10 in direction 0 make a2 370, a sweep of 340 and
            // large 1.
            if (direction == 0 && a1 > a2) a2 += 360.0f;
            if (direction != 0 && a1 < a2) a2 -= 360.0f;
            const float sweep = std::fabs(a2 - a1);
            if (sweep > 181.0f)
                large = 1;
            else if (sweep >= 179.0f)
                split = true;
        }
        s.last_x = trunc_int(s.end_x + 0.5f);
        s.last_y = trunc_int(s.end_y + 0.5f);
        const char sweep_digit = direction == 0 ? '0' : '1';
        auto arc_head = [&] {
            SVG_PUT_CHAR('A');
            SVG_PUT_INT(r, true);
            SVG_PUT_INT(r, true);
            SVG_PUT_REAL(a1, 1);
            SVG_PUT_CHAR(' ');
        };
        SVG_BREAK_LINE(60);
        SVG_PUT_CHAR(' ');
        arc_head();
        if (split) {
            int qx = 0, qy = 0;
            if (direction == 0) {
                // The start radius is turned a quarter turn in the arc's direction, and y is
                // flipped for the document.
                qx = trunc_int(s.centre_x + 0.5f - dy);
                qy = s.hv - trunc_int(s.centre_y + dx + 0.5f);
            } else {
                qx = trunc_int(s.centre_x + dy + 0.5f);
                qy = s.hv - trunc_int(s.centre_y - dx + 0.5f);
            }
            SVG_PUT_TEXT("0 ");
            SVG_PUT_CHAR(sweep_digit);
            SVG_PUT_CHAR(' ');
            SVG_PUT_INT(qx, true);
            SVG_PUT_INT(qy);
            arc_head();
        }
        SVG_PUT_CHAR(large == 1 ? '1' : '0');
        SVG_PUT_CHAR(' ');
        SVG_PUT_CHAR(sweep_digit);
        SVG_PUT_CHAR(' ');
        SVG_PUT_INT(s.last_x, true);
        SVG_PUT_INT(s.hv - s.last_y);
    }
    // 5.
    s.cur_x = s.end_x;
    s.cur_y = s.end_y;
    // The arc's end becomes the only buffered point. open_arc makes the next move absolute, or
    // makes the next close end the element after the arc.
    restart_with(s.last_x, s.last_y);
    s.element = SvgElement::continued;
    s.pen = SVG_PEN_DOWN;
    s.open_arc = true;
}

}  // namespace kvgl::svg
