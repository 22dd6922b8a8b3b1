// The HP-GL/2 driver (device index 62, workstation type 93): a PCL 5 job
// that switches into HP-GL/2 for the drawing, or bare HP-GL/2 (open
// option 3 not 0), written to the descriptor given as open option 1.
//
// Plotter units are 0.025 mm (40 to the millimetre); the kernel's unit
// square maps onto the shorter side s of the page frame.  Attributes are
// recorded when set and written, only where they differ from those last
// sent, just before the next thing is drawn; moves wait in the same way.
// Relative points go out as encoded polylines (PE, base 32); while one is
// open a ";" is owed before any other command.
//
// Everything lives in kvgl::hpgl2, apart from the pen-plotter driver's
// routines of the same kind.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/drivers/file_driver_output.hpp"

namespace kvgl::hpgl2 {

inline constexpr int HPGL2_DEVICE_INDEX = 62;
inline constexpr int HPGL2_TYPE = 93;
// Where the output line is cut before a label.
inline constexpr int HPGL2_LINE_LENGTH = 228;
inline constexpr int HPGL2_CAPABILITY_INTEGERS = 24;
inline constexpr int HPGL2_CAPABILITY_REALS = 6;
inline constexpr int HPGL2_GREY_ENTRIES = 256;
inline constexpr float HPGL2_BASE_WIDTH = 0.2f;
// User paper sides (mm) that leave a drawing area and fit the integers.
inline constexpr int HPGL2_USER_SIDE_MIN = 16;
inline constexpr int HPGL2_USER_SIDE_MAX = 1000000;

// Move states.
inline constexpr int MOVE_NONE = 0;
inline constexpr int MOVE_AFTER_TEXT = 1;
inline constexpr int MOVE_PENDING = 2;
// Fill states.
inline constexpr int FILL_NONE = 0;
inline constexpr int FILL_SOLID = 1;
inline constexpr int FILL_SHADING = 10;
inline constexpr int FILL_PATTERN = 11;

// Pens 0..7: white, black, red, green, blue, cyan, magenta, yellow.
inline constexpr std::array<std::array<int, 3>, 8> HPGL2_DEFAULT_PALETTE{
    {{255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 255, 255}, {255, 0, 255}, {255, 255, 0}}};

struct HPGL2_STATE {
    // Output: a growable line written out at the open's end, control 71,
    // picture and page ends and before a label that would pass the line
    // length.
    DeviceOutput output;
    std::string line;
    int pending_status = 0;

    // Options and limits.
    bool full_pcl = true;
    bool portrait = false;
    int colour_mode = 0;
    int highest_pen = 1;
    int highest_grey = 255;
    int shade_count = 7;
    std::array<int, HPGL2_GREY_ENTRIES> grey{};

    // Frame: sides in plotter units, the short side s.
    int x_side = 11200, y_side = 7800;
    float s = 7800.0f;
    std::array<float, HPGL2_CAPABILITY_REALS> capability_reals{};

    KernelMapping mapping;  // kernel points to plotter units

    // Points.
    int target_x = 0, target_y = 0;
    int cur_x = 0, cur_y = 0;
    float cur_rx = 0.0f, cur_ry = 0.0f;
    int sent_x = 0, sent_y = 0;  // survives an open
    float end_x = 0.0f, end_y = 0.0f;
    float ref_x = 0.0f, ref_y = 0.0f;
    int move_state = MOVE_NONE;

    // Attributes requested and sent (-1: none sent).
    int pen_requested = 1, pen_sent = -1;
    int colour_index = 1;
    int saved_pen = -1;  // pen saved by a shaded fill, -1 none
    int line_type_requested = 1, line_type_sent = -1;
    float scale_requested = 1.0f, scale_sent = -1.0f;
    float width_requested = HPGL2_BASE_WIDTH, width_sent = -1.0f;
    float marker_size = 80.0f;
    float width_factor = 0.67f, height_factor = 0.5f;
    int character_set = 2;
    int font = 0;  // survives an open
    std::array<int, 4> font_sent{-1, -1, -1, -1};
    float size_w_sent = 0.0f, size_h_sent = 0.0f;
    float run_sent = -1.0f, rise_sent = -1.0f;
    float extra_sent = 0.0f, slant_sent = 0.0f;
    int fill_state = FILL_NONE;
    int fill_code_sent = -1;
    bool pattern_open = false;  // a raster pattern continues

    // Flags.
    bool pending = false;   // attributes to write
    bool owed = false;      // an encoded polyline is open
    bool absolute = false;  // the next point goes out absolute
    bool pen_down = false;
};

HPGL2_STATE& hpgl2_state();
void reset_hpgl2_state();

void HPGL2_DRIVER(int& operation);
void HPGL2_CONTROL();
void HPGL2_OPEN();
void HPGL2_EXECUTE();

class Hpgl2Driver : public Driver {
public:
    void operate(int operation) override { HPGL2_DRIVER(operation); }
};
Driver& hpgl2_driver();

// ---- output and number forms --------------------------------------------------

void PUT_TEXT(std::string_view text);
void PUT_CHAR(char c);
// ESC, then the text: a PCL command.
void PUT_ESCAPE(std::string_view text);
// At most eight digits, the lowest kept.
void PUT_INT(long long value);
// "-", integer part without a leading 0, ".", tenths, then hundredths and
// thousandths only when needed.
void PUT_REAL(float value);
// One coordinate of an encoded polyline (7-bit, base 32).
void PUT_ENCODED(long long value);
// The ";" owed by an open encoded polyline.
void PAY_OWED();
// Writes the line out and empties it.
void WRITE_OUT();
// The grey level in percent of a colour (0..255 channels).
int grey_level(int r, int g, int b);

// ---- drawing -------------------------------------------------------------------

void HPGL2_SET_TRANSFORM();
void HPGL2_UPDATE_ATTRIBUTES();
void PUT_POINT(int x, int y, bool pen_up);
void DRAW_MARKER(int shape, int cx, int cy, int half);
void PUT_LABEL(int n);
void DEFINE_COLOURS(int first, int triples);

}  // namespace kvgl::hpgl2
