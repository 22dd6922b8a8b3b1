// The CGM driver (device index 56, workstation type 35): one Computer
// Graphics Metafile per open, in the character (ISO 8632-2, mode 2),
// binary (ISO 8632-3, mode 3) or clear-text (ISO 8632-4, mode 4) encoding,
// written to the descriptor given as open option 1.
//
// VDC are reals: the kernel's unit length is the shorter page side (cm on a
// metric page, the page size in hundredths on an abstract one).
//
// Every element is assembled whole in the byte buffer and its length is
// patched there before the buffer is written, so no element is ever split
// across a write that would need seeking back.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/core/kvgl_device.hpp"
#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/drivers/file_driver_output.hpp"

namespace kvgl::cgm {

inline constexpr int CGM_DEVICE_INDEX = 56;
inline constexpr int CGM_TYPE = 35;
// Colour tables never exceed 256 entries, and readers (LibreOffice among
// them) refuse binary files that declare a larger maximum colour index.
inline constexpr int CGM_MAX_COLOUR_INDEX = 255;
inline constexpr int CGM_FLUSH_THRESHOLD = 288;
inline constexpr int CGM_POLYLINE_POINTS = 128;
inline constexpr int CGM_SHADE_SLOTS = 24;
inline constexpr int CGM_USER_PATTERNS = 8;

// Pen states.
inline constexpr int CGM_PEN_DOWN = 0;
inline constexpr int CGM_PEN_TEXT = 1;
inline constexpr int CGM_PEN_UP = 2;

struct CgmPoint {
    float x = 0.0f, y = 0.0f;
};

struct CGM_DRIVER_STATE {
    // ---- encoder ----
    int mode = 2;  // 2 character, 3 binary, 4 clear text
    DeviceOutput output;
    std::vector<std::int32_t> bytes;  // CGM_BYTE_BUFFER, one byte per cell
    int threshold = CGM_FLUSH_THRESHOLD;
    std::size_t header_position = 0, parameter_start = 0;
    std::size_t saved_header_position = 0, saved_parameter_start = 0;
    bool element_open = false;  // a header was written, its end not yet
    bool length_done = false;
    int announced_length = -1;  // CGM_SET_ELEMENT_LENGTH, -1 none
    bool defaults_open = false;
    int status = 0;

    // ---- metafile and pictures ----
    std::array<std::array<int, 3>, 8> initial_colours{};
    std::array<int, 3> background{255, 255, 255};
    int max_colour_index = CGM_MAX_COLOUR_INDEX;
    int picture_count = 0;
    bool picture_open = false;
    bool metric = false;
    bool vdc_extent = true;
    float page_width = 1.42f, page_height = 1.0f;
    float margin_x = 0.0f;  // the page's place in a picture widened to 16 : 9
    int character_set = 2;

    // ---- page and mapping ----
    float unit = 1.0f;
    int resolution_x = 512, resolution_y = 512;
    float device_unit_x = 1.0f / 512.0f, device_unit_y = 1.0f / 512.0f;
    KernelMapping mapping;  // kernel points to VDC

    // ---- attribute caches (last written in the picture) ----
    int cache_line_type = 1;
    float cache_line_width = 1.0f;
    int cache_line_colour = 1;
    int cache_marker_type = 3;
    float cache_marker_size = -1.0f;
    int cache_marker_colour = 1;
    int cache_font = 1;
    int cache_text_colour = 1;
    int cache_character_set = 1;
    int cache_interior_style = 1;
    int cache_fill_colour = 1;
    int cache_hatch = 1;
    int cache_pattern = 1;
    // Text attributes last written.
    float last_height = -1.0f, last_spacing = 0.0f, last_expansion = 1.0f;
    std::array<float, 4> last_orientation{0.0f, 1.0f, 1.0f, 0.0f};

    // ---- interpreter ----
    float line_width = 1.0f;
    float marker_size = 0.0f;
    int line_style = 1;
    int line_type = 1;
    int colour = 1;
    int font = 1;
    int set_index = 2;
    float width_factor = 0.7f, height_factor = 1.0f;
    int fill_kind = 0, pattern_bank = 0;
    int pattern_width = -1, pattern_height = -1;
    std::vector<CgmPoint> points;  // CGM_POINT_LIST
    CgmPoint current, end, centre;
    int pen = CGM_PEN_DOWN;
    bool polygon = false;
    std::array<int, CGM_SHADE_SLOTS> shade_cache{};         // CGM_SHADE_CACHE
    std::array<bool, CGM_USER_PATTERNS> pattern_defined{};  // in this metafile
    bool pattern_open = false;                              // a PATTERN TABLE awaits its colours
    int pattern_expected = 0, pattern_written = 0;
};

CGM_DRIVER_STATE& cgm_driver_state();
// The state, as the driver's files name it.
inline CGM_DRIVER_STATE& st() { return cgm_driver_state(); }
void reset_cgm_driver_state();
// CGM_PATTERN_SIZES: (nx, ny) of the last definition of patterns 1..8 in the
// run; kept across opens.
std::array<std::array<int, 2>, CGM_USER_PATTERNS>& cgm_pattern_sizes();

void CGM_DRIVER(int& operation);
void CGM_CONTROL();
void CGM_EXECUTE();

class CgmDriver : public Driver {
public:
    void operate(int operation) override { CGM_DRIVER(operation); }
};
Driver& cgm_driver();

// ---- encoder ------------------------------------------------------------------

void CGM_ELEMENT_HEADER(int cls, int id);
void CGM_END_ELEMENT();
void CGM_PUT_INTEGERS(std::span<const int> values);
void CGM_PUT_INTEGER(int value);
void CGM_PUT_REAL(float value);
void CGM_PUT_POINT(float x, float y);
void CGM_PUT_COLOUR(int red, int green, int blue);
void CGM_PUT_STRING(std::string_view characters);
void CGM_PUT_ENUM(int value, std::string_view keyword);
// Binary encoding: the parameter length of the current element, known
// before its parameters are written.
void CGM_SET_ELEMENT_LENGTH(int length);
void CGM_FLUSH();
// Binary encoding: the 32-bit IEEE form of a real (the SCALING MODE factor).
void cgm_put_ieee_real(float value);

// ---- metafile and pictures -----------------------------------------------------

void CGM_BEGIN_METAFILE(int colour_scheme);
void CGM_BEGIN_PICTURE(int code);
// colours: red, green, blue triples; n colours from index start.
void CGM_COLOUR_TABLE(int start, std::span<const int> colours, int n);
void CGM_INITIAL_COLOUR_TABLE(int start, std::span<const std::array<int, 3>> colours, int n);
// "CGM " and the 24-character date and time text.
std::string CGM_METAFILE_NAME();

// ---- open, mapping ---------------------------------------------------------------

void CGM_OPEN();
void CGM_CAPABILITIES();
void CGM_RESET_STATE();
void CGM_UPDATE_TRANSFORM();
CgmPoint cgm_map(float x, float y);

// ---- attribute cache and point list -------------------------------------------------

void CGM_PUT_ATTRIBUTE(std::string_view name, int value);
void CGM_PUT_POINTS();
void CGM_PREPARE_POLYLINE(int level);
// Writes the point list when it holds more than one point; an open fill
// area is ended with the vertices it has.
void cgm_write_pending();

}  // namespace kvgl::cgm
