// The Encapsulated PostScript driver (device index 58, workstation type
// 90): turns the kernel's instruction stream into one EPS document per
// workstation open, written to the descriptor given as open option 1.
//
// Dots are the document's drawing units of 1/300 inch; the kernel's unit
// is the shorter side of the drawable area.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/drivers/file_driver_output.hpp"

namespace kvgl::ps {

inline constexpr int POSTSCRIPT_DEVICE_INDEX = 58;
inline constexpr int POSTSCRIPT_TYPE = 90;
inline constexpr int PS_PATH_POINTS = 100;
inline constexpr int PS_FONTS = 20;
inline constexpr int PS_USER_PATTERN_COUNT = 5;  // patterns 3..7
inline constexpr int PS_PATTERN_CELLS = 1024;
inline constexpr int PS_FLUSH_LIMIT = 300;
inline constexpr int PS_CAPABILITY_INTEGERS = 24;
inline constexpr int PS_CAPABILITY_REALS = 6;
// Widest row the prolog's strings hold.
inline constexpr int PS_ROW_LIMIT = 1024;

struct PsUserPattern {
    int width = 0;
    int height = 0;
    std::array<int, PS_PATTERN_CELLS> cells{};
    bool written = false;
};

struct PS_STATE {
    // Output.
    DeviceOutput output;
    std::string line;    // characters not yet written out
    int line_chars = 0;  // characters since the last line end
    int pending_status = 0;

    // Page and mapping.
    bool landscape = true;
    bool showpage = true;
    bool colour = false;
    int left_margin = 20;
    int bottom_margin = 25;
    int sheet_width = 0;  // the sheet the document describes (points)
    int sheet_height = 0;
    int drawable_width = 0;
    int drawable_height = 0;
    int unit = 0;
    float pixel_size = 2.0f;
    KernelMapping mapping{.scale_x = 0.0f, .scale_y = 0.0f};  // kernel points to dots
    std::array<float, PS_CAPABILITY_REALS> capability_reals{};

    // Points (dots).
    float cur_x = 0.0f, cur_y = 0.0f;
    float end_x = 0.0f, end_y = 0.0f;
    float third_x = 0.0f, third_y = 0.0f;
    float prev_end_x = 0.0f, prev_end_y = 0.0f;

    // Paths.
    int subpath_state = 0;
    std::array<float, PS_PATH_POINTS> path_x{};
    std::array<float, PS_PATH_POINTS> path_y{};
    int path_count = 0;
    int path_state = -1;
    int path_points = 0;
    bool arc_pending = false;

    // Images.
    bool image_mode = false;
    bool pixel_block = false;
    int block_pixels = 0;
    int row_pixels = 0;       // pixels in the current image row
    int image_row_width = 0;  // pixels per image row
    // An image wider than a row string: its rows are held and written in
    // strips at its end.
    bool image_held = false;
    float image_pixel_w = 0.0f, image_row_h = 0.0f;
    int image_x = 0, image_y = 0;
    std::vector<std::vector<int>> held_rows;

    // Attributes.
    int colour_requested = 1, colour_in_force = -1;
    int line_type_requested = 1, line_type_in_force = 999;
    float dash_requested = 1.0f, dash_in_force = -1.0f;
    float nominal_width = 1.5f;
    float width_requested = 1.5f, width_in_force = -1.0f;
    int line_cap = 0, line_join = 0;
    float miter_limit = 2.613f;
    float marker_size = 14.7f;
    float text_alignment = 0.0f;
    float char_width_factor = 1.0f, char_height_factor = 1.0f;
    int national_set = 2;
    int font = 0;
    int font_in_force = -1;
    float matrix_h = -1.0f, matrix_t = -1.0f, matrix_k = 0.0f;
    float last_angle = 0.0f;

    // Fills.
    int fill_style = 0;
    int fill_extension = 0;
    int predefined_patterns = 24;
    float fill_min_x = 0.0f, fill_max_x = 0.0f, fill_min_y = 0.0f, fill_max_y = 0.0f;
    std::array<std::array<int, 3>, 256> colours{};  // red, green, blue; grey value in [0] in grey mode
    std::array<PsUserPattern, PS_USER_PATTERN_COUNT> patterns{};
    int pattern_in_definition = 0;  // 3..7 while a definition continues
    int pattern_position = 0;       // next cell (1-based); 0 none
    std::array<bool, PS_FONTS> font_defined{};

    // Document.
    int pages = 0;
};

PS_STATE& ps_state();
void reset_ps_state();

// The entry: 2 executes the instruction in the block, 4 answers the control
// word; 1 and 3 do nothing.
void POSTSCRIPT_DRIVER(int& operation);
void PS_EXECUTE();
void PS_CONTROL();

// The driver object that the program's device table registers.
class PostScriptDriver : public Driver {
public:
    void operate(int operation) override { POSTSCRIPT_DRIVER(operation); }
};
Driver& postscript_driver();

// ---- output layer ----------------------------------------------------------

// A stored literal: "^" is a line end, written only when the line holds
// characters.
void PS_PUT_TEXT(std::string_view literal);
void PS_PUT_CHAR(char c);
void PS_PUT_HEX(int byte);
// A line end when the current line holds more than n characters.
void PS_BREAK_LINE(int n);
// The lowest six digits and a blank.
void PS_PUT_INT(int n);
// Single precision, d = 1, 2 or 3 decimals, trailing zeros dropped, a blank.
void PS_PUT_REAL(float x, int d);
void PS_FLUSH();

// Finishes a collected path, an owed arc stroke or an open pixel block.
void PS_CLOSE_PENDING();

// ---- document --------------------------------------------------------------

void PS_PROLOG();
// -1 starts the first page, 0..254 ends the page and starts the next, 255
// ends the document.
void PS_PAGE(int code);

// ---- drawing ---------------------------------------------------------------

void PS_ADD_POINT(float x, float y);
void PS_WRITE_PATH(int flag);
// 1 colour, 2 line type, 3 line width.
void PS_SET_ATTRIBUTE(int kind);
void PS_MARKER(int type);
void PS_ARC(int direction);
void PS_TEXT(const std::string& characters);
void PS_FILL_BEGIN(int style);
void PS_FILL_END();
void PS_FILL_PATTERN(float min_x, float max_x, float min_y, float max_y);
void PS_DEFINE_PATTERN();
void PS_IMAGE_ROW(int x, int y, const int* pixels, int n);
// Class 11 subtypes 4 (image header), 5 (image end) and 6 (pixel row).
void PS_EXECUTE_IMAGE(int subtype);

}  // namespace kvgl::ps
