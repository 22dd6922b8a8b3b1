// The shared records of the graphics library: the kernel's state
// (GRAPHICS_STATE), the record through which the kernel and every driver
// talk (DEVICE_INTERFACE) and the character codes and default fill patterns
// the drivers read (CHARACTER_CODE_TABLE).
//
// Every record is one struct behind one accessor, with a reset for tests.
// Words are 32-bit: a real travels through an integer word as the bit
// pattern of a float, and text of instruction class 7 travels two
// characters per word (first x 256 + second).  The command-file driver
// writes these words to disk, so the encodings below are a file format.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace kvgl {

// The slot of a table for an index the caller has checked (not negative).
constexpr std::size_t at(int k) { return static_cast<std::size_t>(k); }

// ---- instruction words -----------------------------------------------------

// class + 16 x subtype + 256 x n.
constexpr std::int32_t make_instruction(int cls, int subtype, int n) {
    return static_cast<std::int32_t>(cls + 16 * subtype + 256 * n);
}

struct DecodedInstruction {
    int cls = 0;      // word mod 16
    int subtype = 0;  // (word / 16) mod 16; for class 10 the picture number
    int n = 0;        // word / 256; 0 for class 10
    int picture = 0;  // class 10 only: word / 16
};

// A class-10 word carries the picture number (up to 2^28 - 1) in its
// upper 28 bits, so it is read as an unsigned value.
constexpr DecodedInstruction decode_instruction(std::int32_t word) {
    DecodedInstruction d;
    const auto bits = static_cast<std::uint32_t>(word);
    d.cls = static_cast<int>(bits % 16);
    if (d.cls == 10) {
        d.picture = static_cast<int>(bits / 16);
        d.subtype = d.picture;
        d.n = 0;
    } else {
        d.subtype = (word / 16) % 16;
        d.n = word / 256;
    }
    return d;
}

// A real in a word and back.
inline std::int32_t real_word(float value) { return std::bit_cast<std::int32_t>(value); }
inline float word_real(std::int32_t word) { return std::bit_cast<float>(word); }

// Two characters in one word of class 7 text.
constexpr std::int32_t text_pair(unsigned char first, unsigned char second) {
    return static_cast<std::int32_t>(first) * 256 + static_cast<std::int32_t>(second);
}

// ---- GRAPHICS_STATE --------------------------------------------------------

inline constexpr int LIBRARY_VERSION = 9408;
inline constexpr int TRANSFORM_LEVELS = 10;

// The seven words of an error block, in the order of the report.
struct ErrorBlock {
    int error_number = 0;
    int error_routine = 0;
    int error_argument = 0;
    int error_severity = 0;
    int call_count = 0;
    int error_value = 0;
    int library_version = 0;
};

// The axis selected in the plotting layer (SELAX, AXIS).
inline constexpr int PLOT_STACK_DEPTH = 5;
struct PlotAxisRecord {
    float data_start = 0.0f;
    float data_end = 0.0f;
    float step = 0.0f;
    float first_tick = 0.0f;
    float page_length = 0.0f;
    float first_tick_offset = 0.0f;
    float tick_spacing = 0.0f;
    int tick_count = 0;
    float axis_offset = 0.0f;  // distance from the axis line at which the next element goes
    float side_sign = 1.0f;    // -1 or +1: the across direction pointing away from the plot
    // Axis to page coordinates, column by column.
    std::array<float, 16> axis_matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct GRAPHICS_STATE {
    // Coordinate pipeline.
    bool transform_active = false;
    std::array<float, 16> modelling_matrix{};  // column by column
    int transform_stack_word = 0;              // the saved composition modes, one binary digit per level
    int compose_mode = 0;
    int transform_depth = 0;  // levels saved by BGNTRN, 0..TRANSFORM_LEVELS
    std::array<std::array<float, 16>, TRANSFORM_LEVELS> transform_stack{};
    std::array<bool, TRANSFORM_LEVELS> transform_stack_active{};
    bool clip_on = false;
    int window_dims = 0;
    std::array<float, 6> window_range{0, 1, 0, 1, 0, 1};
    std::array<float, 6> window_box{1, 0.5f, 1, 0.5f, 1, 0.5f};
    int viewport_dims = 0;
    std::array<float, 6> viewport_box{1, 0.5f, 1, 0.5f, 1, 0.5f};
    float window_tolerance = 1e-6f;
    bool move_pending = false;
    std::array<float, 3> user_point{};
    std::array<float, 4> window_point{};
    // The inverse of the modelling matrix as WINUSR last computed it; the
    // identity until then, so that a conversion before the first one passes
    // the point unchanged.
    std::array<float, 16> kept_inverse{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Workstation and picture.
    int current_slot = 0;    // 1..4; 0 = no workstation current
    int picture_number = 0;  // 0 = no picture open
    int picture_memory_state = 0;
    int picture_error_flag = -1;       // -1 none since set-up/ENDPIC, 0 begun, 1 error 008 reported
    int picture_memory_handle = 0;     // the workspace chain head, 0 none
    int segment_storage_selector = 0;  // 0 none, 1 workspace, 2 library file
    int workspace_mode = 0;            // 1 one fixed block, 2 blocks may be added
    int library_unit = 0;              // the current library file, 0 none
    int echo_level = 0;                // the kernel's input echo level

    // Output and input attributes.
    int current_line_code = 1;
    bool x_is_array = false;
    bool y_is_array = false;
    bool z_is_array = false;
    bool marker_size_changed = false;
    float marker_size = 0.0f;
    int input_word = 0;
    int current_colour = 1;
    int input_tool_word = 0;
    bool hidden_line_on = false;

    // Set-up words.
    bool library_initialised = false;
    int plot_defaults_set = 0;  // 2 once the plotting layer has set its defaults
    bool plot_layer_ready = false;

    // Error block.
    int error_number = 0;
    int error_routine = 0;
    int error_argument = 0;
    int error_severity = 0;
    int call_count = 0;
    int error_value = 0;
    int library_version = LIBRARY_VERSION;

    // Plotting layer: caller stack, page and axes (set by PLOT_SETUP).
    // Tables of axes and page directions are indexed [axis - 1], sides
    // [side - 1][axis - 1].
    std::array<std::array<float, 2>, 3> page_limits{{{0.15f, 0.85f}, {0.15f, 0.85f}, {0.15f, 0.85f}}};
    // CLIPAG: the plotting layer's lines are cut at the axes box (the page
    // limits of x and y).
    bool clip_to_axes = false;
    std::array<std::array<float, 2>, 3> axis_limits{};
    std::array<float, 3> axis_step{};
    int current_side = 0;
    int current_axis = 0;
    std::array<float, 16> data_to_page{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<int, PLOT_STACK_DEPTH> plot_stack{};
    int plot_depth = 0;
    bool mapping_valid = false;
    std::array<bool, 3> axis_changed{};
    std::array<bool, 3> axis_defined{};
    std::array<bool, 3> page_changed{true, true, true};
    float undefined_limit = 1.0e30f;
    std::array<float, 2> first_tick{};
    std::array<int, 2> tick_count{};
    int outer_call_count = 0;
    std::array<std::array<float, 3>, 2> axis_offset_saved{};
    PlotAxisRecord CURRENT_AXIS_RECORD;
    std::array<float, 2> tick_spacing{};
    std::array<float, 2> first_tick_offset{};
    std::array<std::array<bool, 3>, 2> axis_drawn{};
    std::array<float, 10> text_attribute_copy{};  // the ten reals of DATCHR
    int marker_fill_pattern = 0;                  // 0: filled markers are hatched
    float marker_hatch_spacing = 0.3f;            // millimetres
    int marker_hatch_lines = 1;                   // lines per band
    float marker_hatch_angle = 0.0f;
    int axis_line_code = 1;

    ErrorBlock error_block() const {
        return {error_number, error_routine, error_argument, error_severity,
                call_count, error_value, library_version};
    }
};

GRAPHICS_STATE& graphics_state();
void reset_graphics_state();

// ---- DEVICE_INTERFACE ------------------------------------------------------

inline constexpr int INSTRUCTION_WORDS = 120;  // words after the count word
inline constexpr int ANSWER_INTEGERS = 80;     // integer answers from word 1
inline constexpr int ANSWER_REAL_FIRST = 81;   // real answers from word 81
inline constexpr int ANSWER_REALS = 40;
inline constexpr int OPTION_TEXTS = 10;
inline constexpr int OPTION_TEXT_LENGTH = 40;
inline constexpr int OPTION_INTEGERS = 20;
inline constexpr int OPTION_REALS = 20;
inline constexpr int SLOTS = 4;
inline constexpr int SLOT_INFO_WORDS = 5;
inline constexpr int DEVICE_COUNT = 62;
inline constexpr int CONTROL_PARAMS = 16;
inline constexpr int PEN_TABLE_SIZE = 8;
inline constexpr int FILL_MARKS = 8;
inline constexpr int TEXT_CODES = 80;

// slot_info words (1-based, as the segment store counts them).
inline constexpr int SLOT_STORAGE_KIND = 1;
inline constexpr int SLOT_CAPS = 2;
inline constexpr int SLOT_FLAGS = 3;
inline constexpr int SLOT_FILL_LIMIT_1 = 4;
inline constexpr int SLOT_FILL_LIMIT_2 = 5;

// Capability bits (slot word caps).
inline constexpr int CAP_TRANSFORMED_TEXT = 2;
inline constexpr int CAP_ERASE_BY_REPLAY = 32;
inline constexpr int CAP_DEVICE_MEASURES_TEXT = 256;
// Device flags (slot word flags).
inline constexpr int FLAG_COLOUR_TABLE = 1;
inline constexpr int FLAG_PATTERN_KIND_2 = 2;
inline constexpr int FLAG_PATTERN_SPANS = 4;
inline constexpr int FLAG_PATTERN_POLYGONS = 8;
inline constexpr int FLAG_HATCHES = 16;
inline constexpr int FLAG_PATTERN_FILL = 32;

struct DeviceOptions {
    std::array<int, OPTION_INTEGERS> integers{};
    std::array<float, OPTION_REALS> reals{};
    std::array<int, OPTION_TEXTS> text_lengths{};
};

struct DEVICE_INTERFACE {
    int instruction_status = 0;
    // Word 0 is the count word; words 1..120 follow it.
    std::array<std::int32_t, INSTRUCTION_WORDS + 1> instruction_block{};
    std::array<std::array<char, OPTION_TEXT_LENGTH>, OPTION_TEXTS> option_texts{};
    // A text option given longer than its OPTION_TEXT_LENGTH characters:
    // the whole text, empty when the text fits.  The option itself holds
    // the first characters, which serve a title; a driver that takes the
    // option as a file name refuses it by this name and never opens a cut
    // one.
    std::array<std::string, OPTION_TEXTS> uncut_texts{};
    int device_index = 0;                  // 1..62; 0 = none
    std::array<int, SLOTS> slot_device{};  // device index per slot, 0 = free
    std::array<std::array<int, SLOT_INFO_WORDS>, SLOTS> slot_info{};
    int device_count = 0;
    std::array<int, DEVICE_COUNT> device_types{};  // workstation type per device index
    int current_type = -1;
    std::array<int, SLOTS> slot_window{};
    bool device_output = true;
    bool recording = false;
    bool recording_with_output = false;
    bool replay_into_picture = false;  // replays become pictures of their own
    int storing_switch = -1;
    int control_word = 0;  // code + 256 x qualifier
    std::array<std::int32_t, CONTROL_PARAMS> control_params{};
    DeviceOptions device_options;
    std::array<std::array<int, PEN_TABLE_SIZE>, SLOTS> pen_table{};
    std::array<std::array<bool, FILL_MARKS>, SLOTS> pattern_sent{};
    std::array<std::array<bool, FILL_MARKS>, SLOTS> hatch_sent{};
    std::int64_t window_handle = 0;

    // The point handed to the polygon clipper (x, y, z, w); the clipper's
    // plane intersection is written back here.
    std::array<float, 4> new_point{0, 0, 0, 1};
    // Points the polygon clipper has stored (the caller clears it before a
    // polygon starts).
    int clip_point_count = 0;
    // The point step: 0 move, 1..255 draw with that line code; 0 absolute,
    // 1 relative to the current point (2 and 3 for the text routines).
    int pen_code = 0;
    int point_kind = 0;

    // Text attributes (window units, radians).
    int escape_char = 42;
    float char_width = 0.0125f;
    float char_height = 0.025f;
    float glyph_width_factor = 0.7f;
    float glyph_height_factor = 0.5f;
    float rotation_sine = 0.0f;
    float rotation_cosine = 1.0f;
    float rotation_angle = 0.0f;
    float char_shear = 0.0f;
    bool size_given = false;
    int software_chars = 1;
    float just_h = 0.0f;
    float just_v = 0.0f;
    // 1: to be sent before the next device text, 0: sent, 2: only recorded.
    int shape_changed = 0;
    int just_changed = 0;
    int font_changed = 0;
    int language_requested = 2;
    int language = 2;
    int font_requested = 0;
    int font = 0;
    // The decoded text of one run (codes 0..255), its advance and up vector.
    std::array<int, TEXT_CODES> text_codes{};
    int text_count = 0;
    std::array<float, 2> text_advance{};
    std::array<float, 2> text_up{};
    // Why the scan of the last run stopped: 1 the run is full, 2 end of
    // text, 3 carriage return, 4 new line, 6 error.
    int segment_state = 0;
    // The displacement accumulated on the current text line.
    std::array<float, 2> line_offset{};
    // The device window that came with the last tool data read.
    int last_input_window = 0;

    // Fill attributes: the fill code of the polygon being filled, the
    // interior style, the hatch spacing and the point one hatch line passes.
    int fill_style = 0;
    int interior_style = 1;
    float hatch_spacing = 0.01f;
    std::array<float, 2> hatch_reference{0, 0};

    // 1-based word k (1..120) of the instruction block.
    std::int32_t& word(int k) { return instruction_block.at(static_cast<std::size_t>(k)); }
    std::int32_t word(int k) const { return instruction_block.at(static_cast<std::size_t>(k)); }
    float real(int k) const { return word_real(word(k)); }
    void set_real(int k, float value) { word(k) = real_word(value); }
    std::int32_t& count_word() { return instruction_block[0]; }
    // 1-based control parameter k (1..16).
    std::int32_t& param(int k) { return control_params.at(static_cast<std::size_t>(k - 1)); }
    std::int32_t param(int k) const { return control_params.at(static_cast<std::size_t>(k - 1)); }
    // Slot words, slot 1..4 and word 1..5.
    int& info(int slot, int w) {
        return slot_info.at(static_cast<std::size_t>(slot - 1)).at(static_cast<std::size_t>(w - 1));
    }
    // Text option k (1..10) at its stored length.
    std::string_view option_text(int k) const;
    // The whole of text option k when it was given longer than the option
    // holds; empty when it fits.
    std::string_view uncut_text(int k) const { return uncut_texts.at(static_cast<std::size_t>(k - 1)); }
};

DEVICE_INTERFACE& device_interface();
void reset_device_interface();
// The text and fill attributes at their set-up values (library set-up).
void set_default_attributes(DEVICE_INTERFACE& d);

// ---- CHARACTER_CODE_TABLE --------------------------------------------------

inline constexpr int CHARACTER_CODES = 128;
inline constexpr int FIRST_PATTERN = 3;
inline constexpr int LAST_PATTERN = 10;
inline constexpr int PATTERN_CELLS = 16;

struct CHARACTER_CODE_TABLE {
    std::array<int, CHARACTER_CODES> codes{};
    // Patterns 3..10 at [k - 3]: width, height, the cells in sending order.
    std::array<int, LAST_PATTERN - FIRST_PATTERN + 1> pattern_width{};
    std::array<int, LAST_PATTERN - FIRST_PATTERN + 1> pattern_height{};
    std::array<std::array<int, PATTERN_CELLS>, LAST_PATTERN - FIRST_PATTERN + 1> pattern_cells{};
    std::array<float, LAST_PATTERN - FIRST_PATTERN + 1> hatch_angle{};
};

CHARACTER_CODE_TABLE& character_code_table();
void reset_character_code_table();

// Sets the character codes and the default fill patterns (library set-up).
void set_default_character_table(CHARACTER_CODE_TABLE& table);

}  // namespace kvgl
