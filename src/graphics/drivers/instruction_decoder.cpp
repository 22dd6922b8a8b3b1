/*
 * Turns the instruction word in the kernel's device block into calls on an InstructionHooks
 * device. execute_instruction reads data word 1 and lets the device refuse it. It then decodes the
 * word into class, subtype, index and picture, calls before, and dispatches by class to small
 * helpers. Each helper reads the block's reals or words and calls one hook. Point subtypes are
 * read through the device's own point_kind, and the two readings the drivers use are defined here.
 */
#include "graphics/drivers/instruction_decoder.hpp"

#include "graphics/core/kvgl_state.hpp"

namespace kvgl {
namespace {

// Class 4. The four reals from data word 2 on are always read as a frame, but only subtypes 8 to
// 11 use it. A viewport (8, 9) only marks the mapping stale, while a window (10, 11) marks it
// stale and calls remap at once. A device that returns no mapping ignores both.
void reals(InstructionHooks& device, const DEVICE_INTERFACE& d, int subtype) {
    const std::array<float, 4> frame{d.real(2), d.real(3), d.real(4), d.real(5)};
    switch (subtype) {
        case 4:
            device.text_alignment(d.real(2));
            break;
        case 6:
            device.marker_size(d.real(2));
            break;
        case 7:
            device.character_factors(d.real(2), d.real(3));
            break;
        case 8:
        case 9:
            if (KernelMapping* m = device.mapping()) {
                m->viewport = frame;
                m->valid = false;
            }
            break;
        case 10:
        case 11:
            if (KernelMapping* m = device.mapping()) {
                m->window = frame;
                m->valid = false;
                device.remap();
            }
            break;
        default:
            break;
    }
}

// Class 5: x and y are reals 2 and 3 in kernel coordinates. The device's point_kind picks the
// hook, and PointKind::none drops the point.
void point(InstructionHooks& device, const DEVICE_INTERFACE& d, int subtype) {
    const float x = d.real(2), y = d.real(3);
    switch (device.point_kind(subtype)) {
        case PointKind::move:
            device.move_to(x, y);
            break;
        case PointKind::draw:
            device.draw_to(x, y);
            break;
        case PointKind::end:
            device.end_point(x, y);
            break;
        case PointKind::third:
            device.third_point(x, y);
            break;
        case PointKind::none:
            break;
    }
}

// Class 8: the index goes unchanged to one hook per listed subtype. Subtypes 8 and 9 both reach
// arc, and any subtype not listed is ignored.
void attribute(InstructionHooks& device, int subtype, int index) {
    switch (subtype) {
        case 0:
            device.marker(index);
            break;
        case 1:
            device.line_type(index);
            break;
        case 2:
            device.line_width_index(index);
            break;
        case 4:
            device.page_end(index);
            break;
        case 8:
        case 9:
            device.arc(index);
            break;
        case 11:
            device.fill_area(index);
            break;
        case 12:
            device.character_set(index);
            break;
        case 13:
            device.font(index);
            break;
        default:
            break;
    }
}

// Class 11: only subtype 0 passes a value, data word 2. The other hooks read their data from the
// block themselves, and raster gets the subtype so that one hook can tell header, end and row
// apart.
void colours(InstructionHooks& device, const DEVICE_INTERFACE& d, int subtype) {
    switch (subtype) {
        case 0:
            device.colour(d.word(2));
            break;
        case 1:
            device.colour_table();
            break;
        case 2:
            device.pattern_definition();
            break;
        case 4:
        case 5:
        case 6:
            device.raster(subtype);
            break;
        default:
            break;
    }
}

void further(InstructionHooks& device, int subtype, int index) {
    if (subtype == 1)
        device.fill_extension(index);
    else if (subtype == 2)
        device.line_width_factor(index);
    else if (subtype == 3)
        device.dash_factor(index);
}

}  // namespace

// Example: subtype 1 gives move, 4 gives none and 9 gives third.
PointKind point_kind_by_subtype(int subtype) {
    if (subtype >= 0 && subtype <= 2) return PointKind::move;
    if (subtype == 3) return PointKind::draw;
    if (subtype == 5) return PointKind::end;
    if (subtype == 9) return PointKind::third;
    return PointKind::none;
}

// Example: subtype 3 has bit value 2 and draws, 6 is an end point, 10 is a third point, and 12 or
// a negative subtype is none.
PointKind point_kind_by_bits(int subtype) {
    if (subtype < 0 || subtype >= 12) return PointKind::none;
    if (subtype >= 8) return PointKind::third;
    if (subtype >= 4) return PointKind::end;
    return (subtype & 2) != 0 ? PointKind::draw : PointKind::move;
}

// accepts sees the raw word before decoding, so a refused instruction reaches neither before nor
// any hook. before runs for every accepted class, including classes with no hook here.
void execute_instruction(InstructionHooks& device) {
    const DEVICE_INTERFACE& d = device_interface();
    const std::int32_t word = d.word(1);
    if (!device.accepts(word)) return;
    const DecodedInstruction ins = decode_instruction(word);
    device.before(ins.cls, ins.subtype, ins.n);
    switch (ins.cls) {
        case 4:
            reals(device, d, ins.subtype);
            break;
        case 5:
            point(device, d, ins.subtype);
            break;
        case 7:
            if (ins.subtype == 1) device.text(ins.n);
            break;
        case 8:
            attribute(device, ins.subtype, ins.n);
            break;
        case 10:
            // A picture number of 0 or less ends the picture.
            if (ins.picture > 0)
                device.begin_picture(ins.picture);
            else
                device.end_picture();
            break;
        case 11:
            colours(device, d, ins.subtype);
            break;
        case 12:
            further(device, ins.subtype, ins.n);
            break;
        default:
            break;
    }
}

}  // namespace kvgl
