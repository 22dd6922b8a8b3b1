/*
 * Holds the single instances of the kernel state, the device interface record and the character
 * code table, each a function-local static built on first use and returned by reference, with
 * resets that assign a default-constructed value. Set-up helpers restore only the text and fill
 * attributes of the interface and fill the character codes and the eight default fill patterns
 * from constant rows.
 */
#include "graphics/core/kvgl_state.hpp"
#include "utility/math_constants.hpp"

#include <algorithm>

namespace kvgl {

GRAPHICS_STATE& graphics_state() {
    static GRAPHICS_STATE state;
    return state;
}

void reset_graphics_state() { graphics_state() = GRAPHICS_STATE{}; }

// k is 1-based, so a k outside 1..10 throws from at(). The stored length is clamped to 0..40, so a
// negative length gives an empty view; the view points into the record's own array and changes
// when the option is rewritten.
std::string_view DEVICE_INTERFACE::option_text(int k) const {
    const auto& text = option_texts.at(static_cast<std::size_t>(k - 1));
    const int n = std::clamp(device_options.text_lengths.at(static_cast<std::size_t>(k - 1)), 0,
                             OPTION_TEXT_LENGTH);
    return {text.data(), static_cast<std::size_t>(n)};
}

DEVICE_INTERFACE& device_interface() {
    static DEVICE_INTERFACE record;
    return record;
}

void reset_device_interface() { device_interface() = DEVICE_INTERFACE{}; }

// Copies single fields from a default-constructed record so that the instruction block, slots,
// pens, recording flags and text-run buffers keep their values; only the listed text and fill
// fields return to their initial values, such as escape_char to 42.
void set_default_attributes(DEVICE_INTERFACE& d) {
    const DEVICE_INTERFACE fresh{};
    d.escape_char = fresh.escape_char;
    d.char_width = fresh.char_width;
    d.char_height = fresh.char_height;
    d.glyph_width_factor = fresh.glyph_width_factor;
    d.glyph_height_factor = fresh.glyph_height_factor;
    d.rotation_sine = fresh.rotation_sine;
    d.rotation_cosine = fresh.rotation_cosine;
    d.rotation_angle = fresh.rotation_angle;
    d.char_shear = fresh.char_shear;
    d.size_given = fresh.size_given;
    d.software_chars = fresh.software_chars;
    d.just_h = fresh.just_h;
    d.just_v = fresh.just_v;
    d.shape_changed = fresh.shape_changed;
    d.just_changed = fresh.just_changed;
    d.font_changed = fresh.font_changed;
    d.language_requested = fresh.language_requested;
    d.language = fresh.language;
    d.font_requested = fresh.font_requested;
    d.font = fresh.font;
    d.fill_style = fresh.fill_style;
    d.interior_style = fresh.interior_style;
    d.hatch_spacing = fresh.hatch_spacing;
    d.hatch_reference = fresh.hatch_reference;
}

CHARACTER_CODE_TABLE& character_code_table() {
    static CHARACTER_CODE_TABLE table;
    return table;
}

void reset_character_code_table() { character_code_table() = CHARACTER_CODE_TABLE{}; }

namespace {

// One row of kDefaultPatterns; a 2 x 2 pattern uses the first four cells and leaves the other
// twelve at 0.
struct DefaultPattern {
    int width;
    int height;
    std::array<int, PATTERN_CELLS> cells;  // cell values in sending order
    float angle;
};

// Patterns 3 to 10: which cells are set (numbered in sending order) and
// the hatch angle of the same index.
constexpr std::array<DefaultPattern, 8> kDefaultPatterns{{
    {2, 2, {0, 1, 1, 0}, 2.3561945f},
    {2, 2, {0, 1, 0, 1}, talvex::HALF_PI_F},
    {2, 2, {0, 0, 0, 0}, 0.7853982f},
    {4, 4, {1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0}, 0.0f},
    {4, 4, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0}, 2.7488937f},
    {4, 4, {0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 1, 0}, 1.9634955f},
    {4, 4, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, 1.1780972f},
    {4, 4, {0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0}, 0.3926991f},
}};

}  // namespace

// Each character code maps to itself. Row i of kDefaultPatterns fills slot i of every pattern
// array, which holds pattern i + 3, so the rows give patterns 3 to 10 in order.
void set_default_character_table(CHARACTER_CODE_TABLE& table) {
    for (int k = 0; k < CHARACTER_CODES; ++k) table.codes[static_cast<std::size_t>(k)] = k;
    for (std::size_t i = 0; i < kDefaultPatterns.size(); ++i) {
        table.pattern_width[i] = kDefaultPatterns[i].width;
        table.pattern_height[i] = kDefaultPatterns[i].height;
        table.pattern_cells[i] = kDefaultPatterns[i].cells;
        table.hatch_angle[i] = kDefaultPatterns[i].angle;
    }
}

}  // namespace kvgl
