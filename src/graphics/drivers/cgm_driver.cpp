// The CGM driver: entry, controls, open, the metafile and picture frame,
// colour tables, the attribute cache and the point-list writer.
#include "graphics/drivers/cgm_driver.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/core/kvgl_state.hpp"

namespace kvgl::cgm {
namespace {

// The element without parameters.
void bare_element(int cls, int id) {
    CGM_ELEMENT_HEADER(cls, id);
    CGM_END_ELEMENT();
}

// Writes one element whose parameters are the listed integers in order, so integer_element(1, 9,
// {255}) gives MAXIMUM COLOUR INDEX with the single value 255.
void integer_element(int cls, int id, std::initializer_list<int> values) {
    CGM_ELEMENT_HEADER(cls, id);
    CGM_PUT_INTEGERS(std::span<const int>(values.begin(), values.size()));
    CGM_END_ELEMENT();
}

// Both the number and the keyword go to CGM_PUT_ENUM.
void enum_element(int cls, int id, int value, std::string_view keyword) {
    CGM_ELEMENT_HEADER(cls, id);
    CGM_PUT_ENUM(value, keyword);
    CGM_END_ELEMENT();
}

// REAL PRECISION and VDC REAL PRECISION: 16-bit fixed point.
void real_precision(int cls, int id) {
    // Used for REAL PRECISION (1, 5) and VDC REAL PRECISION (3, 2), so both state the same
    // precision in every encoding.
    const CGM_DRIVER_STATE& s = st();
    CGM_ELEMENT_HEADER(cls, id);
    // The character encoding writes four integers, the binary three, and any other mode (clear
    // text) a real range and an integer.
    if (s.mode == 2) {
        CGM_PUT_INTEGERS(std::array<int, 4>{16, -16, -16, 1});
    } else if (s.mode == 3) {
        CGM_PUT_INTEGERS(std::array<int, 3>{1, 16, 16});
    } else {
        CGM_PUT_REAL(-32767.0f);
        CGM_PUT_REAL(32767.0f);
        CGM_PUT_INTEGER(5);
    }
    CGM_END_ELEMENT();
}

// Returns every attribute cache to the value assumed at a picture's start, so the first attribute
// that differs is written again in each picture; the marker size of -1 makes the first CMARSZ of a
// picture differ for any marker size that is not -1.
void reset_picture_caches() {
    CGM_DRIVER_STATE& s = st();
    s.cache_line_type = 1;
    s.cache_line_width = 1.0f;
    s.cache_line_colour = 1;
    s.cache_marker_type = 3;
    s.cache_marker_size = -1.0f;
    s.cache_marker_colour = 1;
    s.cache_font = 1;
    s.cache_text_colour = 1;
    s.cache_character_set = s.character_set;
    s.cache_interior_style = 1;
    s.cache_fill_colour = 1;
    s.cache_hatch = 1;
    s.cache_pattern = 1;
    s.last_height = -1.0f;
    s.last_spacing = 0.0f;
    s.last_expansion = 1.0f;
    s.last_orientation = {0.0f, 1.0f, 1.0f, 0.0f};
}

}  // namespace

// ---- state and entry ---------------------------------------------------------------

CGM_DRIVER_STATE& cgm_driver_state() {
    // One driver state for the program, built on the first call.
    static CGM_DRIVER_STATE state;
    return state;
}

// Kept apart from the state: CGM_OPEN leaves it alone and only reset_cgm_driver_state clears it.
std::array<std::array<int, 2>, CGM_USER_PATTERNS>& cgm_pattern_sizes() {
    static std::array<std::array<int, 2>, CGM_USER_PATTERNS> sizes{};
    return sizes;
}

void reset_cgm_driver_state() {
    cgm_driver_state() = CGM_DRIVER_STATE{};
    cgm_pattern_sizes() = {};
}

// One driver object; its operate passes the operation on to CGM_DRIVER.
Driver& cgm_driver() {
    static CgmDriver driver;
    return driver;
}

// Any operation other than execute and control is ignored.
void CGM_DRIVER(int& operation) {
    if (operation == OP_EXECUTE)
        CGM_EXECUTE();
    else if (operation == OP_CONTROL)
        CGM_CONTROL();
}

void CGM_CONTROL() {
    DEVICE_INTERFACE& d = device_interface();
    CGM_DRIVER_STATE& s = st();
    // The low six bits pick the control: 0 opens, 1 answers capabilities, 3 answers the status, 7
    // writes pending points; other codes do nothing.
    switch (d.control_word & 63) {
        case 0:
            CGM_OPEN();
            break;
        case 1:
            CGM_CAPABILITIES();
            break;
        case 3:
            // The status CGM_OPEN left, FILE_ACCESS_STATUS when its descriptor was not writable.
            answer_status(s.status);
            break;
        case 7:
            // The vertices of an open fill area stay for its end.
            if (!s.polygon) cgm_write_pending();
            break;
        default:
            break;
    }
}

// ---- open and capabilities -------------------------------------------------------------

void CGM_OPEN() {
    DEVICE_INTERFACE& d = device_interface();
    CGM_DRIVER_STATE& s = st();
    // option(k) reads param(6 + k), so open option 1 is param(7).
    auto option = [&](int k) { return d.param(6 + k); };
    // Whatever an earlier metafile left in the buffer goes to its own output.
    s.element_open = false;
    s.defaults_open = false;
    CGM_FLUSH();
    // The buffer is emptied only after the flush, so none of the earlier metafile's bytes reach
    // the new descriptor.
    s.bytes.clear();

    s.character_set = d.param(3) & 255;
    s.status = 0;
    // With an unwritable descriptor the output is stopped, but the metafile below is still
    // assembled in the buffer.
    if (DeviceOutput::writable_descriptor(option(1))) {
        s.output.open(option(1));
    } else {
        s.output.stop();
        s.status = FILE_ACCESS_STATUS;
    }
    // These answers are written only after the options they overlap have been read.
    d.param(4) = 0;
    d.param(5) = 0;
    d.param(6) = 1067;

    // Any mode other than 3 or 4 falls back to the character encoding, so option 3 = 0 gives mode
    // 2.
    s.mode = option(3) == 3 || option(3) == 4 ? option(3) : 2;
    // An abstract page takes its sides in hundredths (142 gives 1.42); a metric page takes
    // centimetres, and a negative side keeps its size but drops the VDC extent: option 6 = -21
    // gives width 21 with vdc_extent false.
    if (option(2) <= 0) {
        s.metric = false;
        s.vdc_extent = true;
        s.page_width = option(6) > 0 ? static_cast<float>(option(6)) / 100.0f : 1.42f;
        s.page_height = option(7) > 0 ? static_cast<float>(option(7)) / 100.0f : 1.0f;
    } else {
        s.metric = true;
        s.page_width = option(6) != 0 ? static_cast<float>(std::abs(option(6))) : 27.0f;
        s.page_height = option(7) != 0 ? static_cast<float>(std::abs(option(7))) : 19.0f;
        s.vdc_extent = option(6) >= 0 && option(7) >= 0;
    }
    // The y resolution follows x when not given; both default to 512.
    if (option(4) != 0) {
        s.resolution_x = option(4);
        s.resolution_y = option(5) != 0 ? option(5) : option(4);
    } else {
        s.resolution_x = s.resolution_y = 512;
    }
    // The reset comes first because the metafile header reads mode, vdc_extent and margin_x, and
    // the first picture then counts from 0 to "PICTURE 001".
    CGM_RESET_STATE();
    CGM_BEGIN_METAFILE(option(8));
    CGM_BEGIN_PICTURE(0);
}

void CGM_RESET_STATE() {
    CGM_DRIVER_STATE& s = st();
    s.unit = std::min(s.page_width, s.page_height);
    // Only an abstract page with an extent gets a margin: for 1.42 x 1.0, 1.0 x 16/9 = 1.778,
    // minus 1.42 gives 0.358, half of it 0.179 on each side.
    s.margin_x = s.metric || !s.vdc_extent ? 0.0f : 0.5f * std::max(0.0f, s.page_height * 16.0f / 9.0f - s.page_width);
    s.mapping.viewport = {1.0f, 0.5f, 1.0f, 0.5f};
    s.mapping.window = {1.0f, 0.5f, 1.0f, 0.5f};
    // Size of one device step in VDC, e.g. 1.0 / 512; IPSIZ scales pattern cells by it.
    s.device_unit_x = s.unit / static_cast<float>(s.resolution_x);
    s.device_unit_y = s.unit / static_cast<float>(s.resolution_y);
    s.shade_cache = {};
    s.pattern_width = s.pattern_height = -1;
    s.points.clear();
    s.mapping.valid = false;
    s.picture_open = false;
    s.picture_count = 0;
    s.pen = CGM_PEN_DOWN;
    s.polygon = false;
    s.pattern_open = false;
    s.pattern_defined = {};
    s.threshold = CGM_FLUSH_THRESHOLD;
    s.defaults_open = false;
    s.element_open = false;
    CGM_UPDATE_TRANSFORM();
    // Marked invalid again after the update, so the next CGM_UPDATE_TRANSFORM computes the mapping
    // afresh.
    s.mapping.valid = false;
}

void CGM_CAPABILITIES() {
    DEVICE_INTERFACE& d = device_interface();
    const CGM_DRIVER_STATE& s = st();
    static constexpr std::array<int, 24> kTable{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                                33, 1, 1, 4, 0, 255, 1, 2, 8, 0, 1, 0};
    // Page sides in units of the shorter side (1.42 and 1.0 for the default page); a metric unit
    // is divided by 100; device steps are 1 / (resolution + 0.1), e.g. 1 / 512.1.
    const std::array<float, 7> reals{s.page_width / s.unit,
                                     s.page_height / s.unit,
                                     10000.0f,
                                     s.metric ? s.unit / 100.0f : s.unit,
                                     1.0f / (static_cast<float>(s.resolution_x) + 0.1f),
                                     10.0f,
                                     1.0f / (static_cast<float>(s.resolution_y) + 0.1f)};
    // All seven reals unless fewer are asked for.
    put_capabilities(kTable, d.param(1), reals, d.param(3) <= 0 ? 7 : d.param(3));
}

void CGM_UPDATE_TRANSFORM() {
    CGM_DRIVER_STATE& s = st();
    // The mapping is rebuilt only when invalid, scaled by unit on both axes and shifted by
    // margin_x.
    if (!s.mapping.valid) s.mapping.update(s.unit, s.unit, s.margin_x);
}

CgmPoint cgm_map(float x, float y) {
    const CGM_DRIVER_STATE& s = st();
    // Uses the mapping as it stands; CGM_UPDATE_TRANSFORM must run first after it is invalidated.
    return {s.mapping.x(x), s.mapping.y(y)};
}

// ---- metafile and pictures ------------------------------------------------------------

std::string CGM_METAFILE_NAME() {
    std::array<char, 40> text{};
    int length = 0;
    PLOT_FILE_HEADER_TEXT(5, text, length);
    std::string name = "CGM ";
    // The length is clamped to 0..40, so a bad answer never reads past the array.
    name.append(text.data(), static_cast<std::size_t>(std::clamp(length, 0, 40)));
    if (name.size() > 64) name.resize(64);
    return name;
}

void CGM_BEGIN_METAFILE(int colour_scheme) {
    CGM_DRIVER_STATE& s = st();
    const std::array<int, 3> white{255, 255, 255}, black{0, 0, 0};
    // A non-zero scheme gives a white index 0 and black index 1, zero the reverse; indices 2 to 7
    // are fixed.
    s.initial_colours = {colour_scheme != 0 ? white : black,
                         colour_scheme != 0 ? black : white,
                         std::array<int, 3>{255, 0, 0},
                         std::array<int, 3>{0, 255, 0},
                         std::array<int, 3>{0, 0, 255},
                         std::array<int, 3>{0, 255, 255},
                         std::array<int, 3>{255, 0, 255},
                         std::array<int, 3>{255, 255, 0}};
    // The colour tables stop at 255, and so does the index the file declares.
    s.max_colour_index = CGM_MAX_COLOUR_INDEX;
    const int m = s.mode;

    // BEGIN METAFILE with the name, then the metafile descriptor elements of class 1.
    CGM_ELEMENT_HEADER(0, 1);
    CGM_PUT_STRING(CGM_METAFILE_NAME());
    CGM_END_ELEMENT();
    integer_element(1, 1, {1});
    CGM_ELEMENT_HEADER(1, 2);
    CGM_PUT_STRING("KVGL-F: CGM driver 1994-06");
    CGM_END_ELEMENT();
    enum_element(1, 3, 1, "REAL");
    if (m == 4)
        integer_element(1, 4, {-32767, 32767});
    else
        integer_element(1, 4, {16});
    real_precision(1, 5);
    if (m == 4)
        integer_element(1, 6, {-8191, 8191});
    else
        integer_element(1, 6, {m == 2 ? 14 : 16});
    // Clear text states colour and colour-index precision as the largest value (255, 32767), the
    // other encodings as bit counts (8, 16).
    integer_element(1, 7, {m == 4 ? 255 : 8});
    integer_element(1, 8, {m == 4 ? 32767 : 16});
    integer_element(1, 9, {s.max_colour_index});
    CGM_ELEMENT_HEADER(1, 10);
    CGM_PUT_COLOUR(0, 0, 0);
    CGM_PUT_COLOUR(255, 255, 255);
    CGM_END_ELEMENT();
    CGM_ELEMENT_HEADER(1, 11);
    if (m == 2)
        CGM_PUT_STRING("A");
    else if (m == 3)
        CGM_PUT_INTEGERS(std::array<int, 3>{1, -1, 1});
    else
        CGM_PUT_STRING("DRAWINGPLUS");
    CGM_END_ELEMENT();
    CGM_ELEMENT_HEADER(1, 14);
    for (char designation : std::string_view("B`GKfAYZL`H")) {
        CGM_PUT_ENUM(0, "STD94");
        CGM_PUT_STRING(std::string_view(&designation, 1));
    }
    CGM_END_ELEMENT();

    // This header and the pair at the end bracket the METAFILE DEFAULTS REPLACEMENT; the elements
    // between are its defaults.
    CGM_ELEMENT_HEADER(1, 12);
    real_precision(3, 2);
    enum_element(2, 4, 0, "ABSOLUTE");
    if (s.vdc_extent) {
        // An abstract page lies in the middle of a picture at least 16 : 9
        // wide: LibreOffice maps every picture into a 28 x 21 cm area and
        // puts it on a slide of 28 x 15.75 cm, which cuts any picture less
        // wide.  A metric page keeps its own extent.
        // The page stands margin_x in from the left (LibreOffice reads no
        // negative coordinate of the extent).
        CGM_ELEMENT_HEADER(2, 6);
        CGM_PUT_POINT(0.0f, 0.0f);
        // Width with both margins: 1.42 + 2 x 0.179 = 1.778, that is 16 : 9 of the height 1.0.
        CGM_PUT_POINT(s.page_width + 2.0f * s.margin_x, s.page_height);
        CGM_END_ELEMENT();
    }
    enum_element(5, 11, 2, "STROKE");
    // Set to 1 first so ILANGC is written unless the character set is 1.
    s.cache_character_set = 1;
    CGM_PUT_ATTRIBUTE("ILANGC", s.character_set);
    // Eight colours from index 0; this also sets the background to colour 0.
    CGM_INITIAL_COLOUR_TABLE(0, s.initial_colours, 8);
    // The colour index 1 of lines, markers, texts and fills, restated:
    // readers that start from colours of their own (LibreOffice among
    // them) would otherwise draw index 1 in a colour not in the table.
    for (int id : {4, 8, 14, 23}) integer_element(5, id, {1});
    CGM_ELEMENT_HEADER(1, 12);
    CGM_END_ELEMENT();
}

void CGM_BEGIN_PICTURE(int code) {
    CGM_DRIVER_STATE& s = st();
    // An open picture is always ended first; code 255 then ends the metafile and flushes instead
    // of starting a new picture.
    if (s.picture_open) {
        bare_element(0, 5);
        s.picture_open = false;
    }
    if (code == 255) {
        bare_element(0, 2);
        CGM_FLUSH();
        return;
    }
    reset_picture_caches();
    ++s.picture_count;
    char digits[16];
    // Pictures 1 to 999 get three digits, e.g. 7 gives "PICTURE 007"; from 1000 the number is
    // "***".
    if (s.picture_count <= 999)
        std::snprintf(digits, sizeof digits, "%03d", s.picture_count);
    else
        std::snprintf(digits, sizeof digits, "***");
    CGM_ELEMENT_HEADER(0, 3);
    CGM_PUT_STRING(std::string("PICTURE ") + digits);
    CGM_END_ELEMENT();
    CGM_ELEMENT_HEADER(2, 7);
    // The background is the colour last set for index 0.
    CGM_PUT_COLOUR(s.background[0], s.background[1], s.background[2]);
    CGM_END_ELEMENT();
    // Metric scaling states millimetres per VDC unit; VDC are centimetres here, hence 10.
    if (s.metric) {
        CGM_ELEMENT_HEADER(2, 1);
        CGM_PUT_ENUM(1, "METRIC");
        // ISO 8632-3 writes this factor as a 32-bit IEEE real.
        if (s.mode == 3)
            cgm_put_ieee_real(10.0f);
        else
            CGM_PUT_REAL(10.0f);
        CGM_END_ELEMENT();
    }
    bare_element(0, 4);
    CGM_FLUSH();
    // Lets the next call end this picture before starting another.
    s.picture_open = true;
}

namespace {
// The COLOUR TABLE element of indices start_index .. last from colour(0..).
template <typename Colour>
void colour_table(int start_value, int start_index, int last, Colour colour) {
    CGM_DRIVER_STATE& s = st();
    // Outside the defaults the table is flushed before and after, so it goes out as its own write.
    if (!s.defaults_open) CGM_FLUSH();
    CGM_ELEMENT_HEADER(5, 34);
    // Three per colour plus five: indices 0 to 7 announce 3 x 7 + 5 = 26.
    CGM_SET_ELEMENT_LENGTH(3 * (last - start_index) + 5);
    CGM_PUT_INTEGER(start_value);
    if (s.mode == 2) CGM_PUT_INTEGER(0);
    for (int k = 0; k <= last - start_index; ++k) {
        const std::array<int, 3> c = colour(k);
        CGM_PUT_COLOUR(c[0], c[1], c[2]);
    }
    CGM_END_ELEMENT();
    if (!s.defaults_open) CGM_FLUSH();
}
}  // namespace

void CGM_COLOUR_TABLE(int start, std::span<const int> colours, int n) {
    CGM_DRIVER_STATE& s = st();
    // Bounded by the whole triples given; start 250 with n = 10 writes indices 250 to 255 and
    // drops the rest.
    n = std::min(n, static_cast<int>(colours.size() / 3));
    // A table outside 0..255, or without colours, is not written: a
    // negative index would make the file unreadable.
    if (start > s.max_colour_index || start < 0 || n < 1) return;
    const int last = std::min(start + n - 1, s.max_colour_index);
    colour_table(start, start, last, [&](int k) {
        return std::array<int, 3>{colours[at(3 * k)], colours[at(3 * k + 1)], colours[at(3 * k + 2)]};
    });
    // Setting index 0 also changes the background of later pictures.
    if (start == 0) s.background = {colours[0], colours[1], colours[2]};
}

void CGM_INITIAL_COLOUR_TABLE(int start, std::span<const std::array<int, 3>> colours, int n) {
    CGM_DRIVER_STATE& s = st();
    n = std::min(n, static_cast<int>(colours.size()));
    if (n < 1) return;
    // Indices count from 0 whatever start is; n is cut to 256 colours at most.
    const int last = std::min(n - 1, s.max_colour_index);
    colour_table(start, 0, last, [&](int k) { return colours[at(k)]; });
    s.background = colours[0];
}

// ---- attribute cache and point list ------------------------------------------------------

void CGM_PUT_ATTRIBUTE(std::string_view name, int value) {
    CGM_DRIVER_STATE& s = st();
    struct IntegerAttribute {
        std::string_view name;
        int id;
        int CGM_DRIVER_STATE::*cache;
    };
    static constexpr std::array<IntegerAttribute, 11> kIntegers{{
        {"IPLTYP", 2, &CGM_DRIVER_STATE::cache_line_type},
        {"IPLCOL", 4, &CGM_DRIVER_STATE::cache_line_colour},
        {"IMKTYP", 6, &CGM_DRIVER_STATE::cache_marker_type},
        {"IMKCOL", 8, &CGM_DRIVER_STATE::cache_marker_colour},
        {"IFONTC", 10, &CGM_DRIVER_STATE::cache_font},
        {"ITXCOL", 14, &CGM_DRIVER_STATE::cache_text_colour},
        {"ILANGC", 19, &CGM_DRIVER_STATE::cache_character_set},
        {"IFAIS", 22, &CGM_DRIVER_STATE::cache_interior_style},
        {"IFACI", 23, &CGM_DRIVER_STATE::cache_fill_colour},
        {"IHTCH", 24, &CGM_DRIVER_STATE::cache_hatch},
        {"IPATT", 25, &CGM_DRIVER_STATE::cache_pattern},
    }};
    // Both reals ignore value and use the current state, written when it differs from the cache by
    // more than 1e-5.
    if (name == "CLWIDT" || name == "CMARSZ") {
        const bool line = name == "CLWIDT";
        float& cache = line ? s.cache_line_width : s.cache_marker_size;
        const float current = line ? s.line_width : s.marker_size;
        if (std::fabs(current - cache) > 1e-5f) {
            CGM_ELEMENT_HEADER(5, line ? 3 : 7);
            CGM_PUT_REAL(current);
            CGM_END_ELEMENT();
            cache = current;
        }
        return;
    }
    // Always written, with no cache: a height vector (0, h) and a width vector (w, 0), e.g. an
    // 8-cell pattern at 1/512 gives 0.015625.
    if (name == "IPSIZ") {
        CGM_ELEMENT_HEADER(5, 33);
        CGM_PUT_REAL(0.0f);
        CGM_PUT_REAL(static_cast<float>(s.pattern_height) * s.device_unit_y);
        CGM_PUT_REAL(static_cast<float>(s.pattern_width) * s.device_unit_x);
        CGM_PUT_REAL(0.0f);
        CGM_END_ELEMENT();
        return;
    }
    // Names not in the table write nothing.
    for (const IntegerAttribute& a : kIntegers) {
        if (a.name != name) continue;
        int& cache = s.*a.cache;
        if (value == cache) return;
        CGM_ELEMENT_HEADER(5, a.id);
        if (a.id == 22) {
            static constexpr std::array<std::string_view, 5> kStyles{"HOLLOW", "SOLID", "PAT", "HATCH", "EMPTY"};
            // Written as value - 1: value 2 gives 1 "SOLID".
            CGM_PUT_ENUM(value - 1, value >= 1 && value <= 5 ? kStyles[at(value - 1)] : std::string_view("HOLLOW"));
        } else {
            CGM_PUT_INTEGER(value);
        }
        CGM_END_ELEMENT();
        cache = value;
        return;
    }
}

void CGM_PUT_POINTS() {
    CGM_DRIVER_STATE& s = st();
    const std::size_t n = s.points.size();
    // With a fill area open no header is written here; otherwise the points form a POLYLINE.
    if (!s.polygon) CGM_ELEMENT_HEADER(4, 1);
    // Binary: eight bytes per point, capped at the largest int.
    if (s.mode == 3) CGM_SET_ELEMENT_LENGTH(static_cast<int>(std::min<std::size_t>(8 * n, 0x7FFFFFFF)));
    for (std::size_t k = 0; k < n; ++k) {
        const CgmPoint p = s.points[k];
        // E.g. (1, 1), (3, 2) is written as (1, 1), (2, 1).
        if (s.mode == 2 && k > 0) {
            // The character encoding codes a list after its first point as steps.
            CGM_PUT_POINT(p.x - s.points[k - 1].x, p.y - s.points[k - 1].y);
        } else {
            CGM_PUT_POINT(p.x, p.y);
        }
    }
    CGM_END_ELEMENT();
    s.points.clear();
    // After a list is written the pen is up, so the next polyline starts a new list.
    s.pen = CGM_PEN_UP;
}

void cgm_write_pending() {
    CGM_DRIVER_STATE& s = st();
    // An open fill area is written even with one vertex; a polyline needs at least two points, and
    // a single point stays in the list.
    if (s.polygon) {
        CGM_PUT_POINTS();
        s.polygon = false;
    } else if (s.points.size() > 1) {
        CGM_PUT_POINTS();
    }
}

void CGM_PREPARE_POLYLINE(int level) {
    CGM_DRIVER_STATE& s = st();
    // Pending points are written before the type changes, so they keep the old line type.
    if (s.line_type != s.cache_line_type) {
        cgm_write_pending();
        CGM_PUT_ATTRIBUTE("IPLTYP", s.line_type);
    }
    // With pen up (2) any level up to 2 starts a new list at the current point; with pen down (0)
    // only level 0 or below does.
    if (level <= s.pen) {
        cgm_write_pending();
        s.points.assign(1, s.current);
    }
}

}  // namespace kvgl::cgm
