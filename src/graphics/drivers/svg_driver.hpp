// The SVG driver (device index 23, workstation type 95): one SVG 1.1
// document per page, written to the descriptor given as open option 1 or
// to a file the driver creates from its connection name.
//
// Positions are in units: 8191 units are the shorter page side.  The
// kernel's y axis points up, the document's down: every y written is the
// viewbox height minus y.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/drivers/file_driver_output.hpp"

namespace kvgl::svg {

inline constexpr int SVG_DEVICE_INDEX = 23;
inline constexpr int SVG_TYPE = 95;
inline constexpr int SVG_POINTS = 100;
inline constexpr int SVG_LINE_LENGTH = 280;
inline constexpr int SVG_FONTS = 20;
inline constexpr int SVG_NAME_LENGTH = 255;

// Pen states.
inline constexpr int SVG_PEN_DOWN = 0;
inline constexpr int SVG_PEN_TEXT = 1;
inline constexpr int SVG_PEN_UP = 2;
// Element states.
enum class SvgElement { fresh,
                        subpath,
                        continued,
                        fill,
                        fill_continued };

struct SVG_STATE {
    // Output.
    DeviceOutput output;
    bool owned = false;
    std::string file_name;
    std::string title;
    std::string line;
    int column = 0;
    int status = 0;
    int pages = 0;
    bool header_pending = false;
    std::map<int, int> picture_ids;  // picture number -> uses in this document

    // Page.
    int width_mm = 150, height_mm = 150;
    float u = 8191.0f / 150.0f;
    int wv = 8191, hv = 8191;
    float nominal = 0.0f, dash_unit = 0.0f, tile = 0.0f;
    int background = 0;
    KernelMapping mapping{.scale_x = 8191.0f, .scale_y = 8191.0f};  // kernel points to units

    // Attributes, requested and in effect.
    int colour_requested = 1, colour_effect = -1;
    int line_type_requested = 1, line_type_effect = 999;
    float dash_requested = 1.0f, dash_effect = -1.0f;
    float width_requested = 0.0f, width_effect = -1.0f;
    int line_cap = 0, line_join = 0;
    float miter_limit = 4.0f;
    int fill_style = 0, fill_high = 0;

    // Points (units, y up).
    float cur_x = 0.0f, cur_y = 0.0f, end_x = 0.0f, end_y = 0.0f, centre_x = 0.0f, centre_y = 0.0f;
    std::array<int, SVG_POINTS> px{}, py{};
    int count = 0;
    int pen = SVG_PEN_UP;
    SvgElement element = SvgElement::fresh;
    int points_written = 0;
    int last_x = 0, last_y = 0;
    bool open_arc = false, open_text = false;
    std::string fill_opening;  // a fill's element opening, written with its path data

    // Text and markers.
    int font = 0;
    int national_set = 2;
    float alignment = 0.0f;
    float width_ratio = 0.7f, height_ratio = 1.0f;
    float marker_size = 0.0f;
    float text_angle = 0.0f, text_skew = 0.0f, text_scale = 1.0f, text_size = 0.0f, text_q = 0.0f;
    int text_font = -1;
    std::set<int> defined_fills;
};

SVG_STATE& svg_state();
// A position in units, truncated.
inline int trunc_int(float v) { return static_cast<int>(v); }
// The whole state back to the run's start, colour table included.
void reset_svg_state();
// The colour table, red, green and blue of indices 0..255 (kept across opens).
std::array<std::array<int, 3>, 256>& svg_colour_table();

void SVG_DRIVER(int& operation);
void SVG_EXECUTE();
void SVG_CONTROL();

class SvgDriver : public Driver {
public:
    void operate(int operation) override { SVG_DRIVER(operation); }
};
Driver& svg_driver();

// ---- output ----------------------------------------------------------------

void SVG_PUT_TEXT(std::string_view text);
void SVG_PUT_CHAR(char c);
void SVG_PUT_INT(int value, bool blank = false);
void SVG_PUT_REAL(float x, int d);
void SVG_PUT_COLOUR(int index);
// The text SVG_PUT_COLOUR writes: "#rrggbb" in double quotes.
std::string svg_colour_text(int index);
void SVG_PUT_CHAR_REF(int code);
void SVG_BREAK_LINE(int n);
void SVG_FLUSH();

// ---- document, paths, text, markers, fills ---------------------------------

void SVG_DOCUMENT(int k);
void SVG_ADD_POINT(float x, float y);
void SVG_CLOSE_PENDING();
void SVG_WRITE_PATH(int close);
void SVG_ARC(int direction);
float SVG_ANGLE(float x, float y);
void SVG_TEXT(const std::string& characters);
void SVG_MARKER(int type);
void SVG_BEGIN_FILL();
// Closes an open text element.
void svg_close_text();
// The width factor of a font (text extent).
float svg_font_width(int font);

}  // namespace kvgl::svg
