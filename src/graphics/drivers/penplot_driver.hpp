// The pen-plot file driver (device index 14, workstation type 13): pen
// movements in plot units (the paper is 80 x 80) stored as items of a
// pen-plot file, lines with their dash patterns, markers as stroke shapes
// and texts stroked from the stroke font.
//
// The pen-plot file: records of 200 little-endian single-precision reals,
// each framed on disk by 4-byte little-endian length markers (800) before
// and after.  The records carry items of three words (x, y, code): 6 start,
// 12 pen, 16 new frame, 3 move, 2 draw, 999 end of plot, 0 padding; an item
// may straddle two records.  A plot ends with padding to the end of its
// record and two marker records (-1.0 .. -200.0); the file is then set back
// one record, so that a next plot replaces the second marker record.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/drivers/file_driver_output.hpp"

namespace kvgl::penplot {

inline constexpr int PEN_PLOT_DEVICE_INDEX = 14;
inline constexpr int PEN_PLOT_TYPE = 13;
inline constexpr int PEN_PLOT_RECORD_WORDS = 200;
// Bytes of one record on disk, length markers included.
inline constexpr int PEN_PLOT_RECORD_BYTES = 4 * PEN_PLOT_RECORD_WORDS + 8;

// Item codes.
inline constexpr int PEN_PLOT_START = 6;
inline constexpr int PEN_PLOT_PEN = 12;
inline constexpr int PEN_PLOT_FRAME = 16;
inline constexpr int PEN_PLOT_MOVE = 3;
inline constexpr int PEN_PLOT_DRAW = 2;
inline constexpr int PEN_PLOT_END = 999;

// The record writer.
struct PEN_PLOT_BUFFER {
    int unit = 0;      // the descriptor in use
    int state = 0;     // 0 before the first open, 1 open
    int position = 1;  // next free word, 1..200
    int record_length = PEN_PLOT_RECORD_WORDS;
    std::array<float, PEN_PLOT_RECORD_WORDS> record{};
    DeviceOutput output;
};
PEN_PLOT_BUFFER& pen_plot_buffer();
void reset_pen_plot_buffer();

// Opens the writer on a descriptor (open code c, the driver passes 0).
void PLOTS(int code, int unit);
// Appends the item; a code of 32 or more also ends the plot.
void PEN_PLOT_PUT(float x, float y, int code);
void PEN_PLOT_NEW_FRAME();
void PEN_PLOT_SET_PEN(int pen);
// The writer writes nothing more until the next PLOTS (an unusable descriptor).
void pen_plot_disconnect();

struct PEN_PLOT_STATE {
    float paper_width = 80.0f, paper_height = 80.0f;
    KernelMapping mapping{.scale_x = 80.0f, .scale_y = 80.0f};  // kernel points to plot units
    float x_limit = 160.0f;                                     // no point lies further right
    float px = 0.0f, py = 0.0f;                                 // current point P
    float ax = 0.0f, ay = 0.0f;                                 // text end point A
    float bx = 0.0f, by = 0.0f;                                 // text up point B
    bool move_pending = false;
    int line_type = 1;
    int dash_type = -1;  // line type of the dash phase, -1 none
    int dash_element = 0;
    float dash_left = 0.0f;
    float dash_scale = 1.0f;
    float marker_size = 0.1f;
    float width_factor = 0.7f, height_factor = 0.5f;
    int character_set = 2;
    int pen = -1;
    bool pen_change = true, new_frame = false, update = true;
    int pending_status = 0;
    bool connected = false;
};
PEN_PLOT_STATE& pen_plot_state();
void reset_pen_plot_state();

void PEN_PLOT_DRIVER(int& operation);

class PenPlotDriver : public Driver {
public:
    void operate(int operation) override { PEN_PLOT_DRIVER(operation); }
};
Driver& pen_plot_driver();

}  // namespace kvgl::penplot
