// The one decoder of the kernel's instruction block for the file drivers
// (PostScript, SVG, CGM, HP-GL/2, HP-GL, pen-plot): it reads the
// instruction word and its data once and calls the hook of the device for
// what the instruction asks.  A device overrides the hooks it acts on; the
// others do nothing, as a driver ignores a class or subtype it does not
// name.  Hooks receive the kernel's values as they stand in the block
// (points in the kernel's coordinates, indices unchecked); each device maps,
// limits and records them itself.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/drivers/file_driver_output.hpp"

namespace kvgl {

// What a point instruction (class 5) asks for.
enum class PointKind { none,
                       move,
                       draw,
                       end,
                       third };

// Subtypes 0..2 move, 3 draws, 5 is the end point (of a text base line or
// an arc), 9 the third point (the up point of a text, the centre of an
// arc); any other subtype asks for nothing.
PointKind point_kind_by_subtype(int subtype);
// Subtypes 0..11 read as bits: subtype / 4 picks a line point, the end
// point or the third point, and bit value 2 of a line point draws.
PointKind point_kind_by_bits(int subtype);

class InstructionHooks {
public:
    virtual ~InstructionHooks() = default;

    // False: the device takes no instruction now (no usable output).
    virtual bool accepts(std::int32_t /*word*/) { return true; }
    // Before every accepted instruction, with its class, subtype and index.
    virtual void before(int /*cls*/, int /*subtype*/, int /*index*/) {}
    virtual PointKind point_kind(int subtype) { return point_kind_by_subtype(subtype); }

    // Class 4: real parameters.  The viewport and the window (x extent, x
    // centre, y extent, y centre) go to the device's mapping of kernel
    // points, which a new window has remapped.
    virtual void text_alignment(float /*fraction*/) {}
    virtual void marker_size(float /*size*/) {}
    virtual void character_factors(float /*width*/, float /*height*/) {}
    virtual KernelMapping* mapping() { return nullptr; }
    virtual void remap() {}

    // Class 5: points.
    virtual void move_to(float /*x*/, float /*y*/) {}
    virtual void draw_to(float /*x*/, float /*y*/) {}
    virtual void end_point(float /*x*/, float /*y*/) {}
    virtual void third_point(float /*x*/, float /*y*/) {}

    // Class 7 subtype 1: the text of count characters in the block.
    virtual void text(int /*count*/) {}

    // Class 8: attributes and page control, by the instruction's index.
    virtual void marker(int /*type*/) {}
    virtual void line_type(int /*type*/) {}
    virtual void line_width_index(int /*index*/) {}
    virtual void page_end(int /*clear_mode*/) {}
    virtual void arc(int /*direction*/) {}
    virtual void fill_area(int /*style*/) {}
    virtual void character_set(int /*set*/) {}
    virtual void font(int /*font*/) {}

    // Class 10: a picture begins (n >= 1) or ends.
    virtual void begin_picture(int /*n*/) {}
    virtual void end_picture() {}

    // Class 11: the colour index of data word 2, the colour table, a
    // pattern definition and raster data (subtypes 4 image header, 5 image
    // end, 6 pixel row), their data in the block.
    virtual void colour(std::int32_t /*index*/) {}
    virtual void colour_table() {}
    virtual void pattern_definition() {}
    virtual void raster(int /*subtype*/) {}

    // Class 12: further attributes by the instruction's index.
    virtual void fill_extension(int /*index*/) {}
    virtual void line_width_factor(int /*tenths*/) {}
    virtual void dash_factor(int /*tenths*/) {}
};

// Decodes the instruction in the kernel's block and calls the device's hooks.
void execute_instruction(InstructionHooks& device);

}  // namespace kvgl
