// The printer driver: open, capabilities, pages, pictures, text extent and
// the controls the kernel sends.
#include "graphics/drivers/prn_driver.hpp"

#include <algorithm>
#include <vector>

#include "graphics/core/kvgl_driver_support.hpp"
#include "graphics/drivers/prn_layer.hpp"
#include "graphics/drivers/file_driver_output.hpp"
#include "graphics/drivers/win_driver.hpp"

namespace kvgl {

// Drives the printer workstation. Open reads the device options, opens the printer layer, and
// derives the page scale and capability reals from the pixel and millimetre sizes the layer
// returns. Control handles the kernel's open, status, capability, update, write-tool and
// text-extent codes. Execute decodes each instruction: it handles picture, clear and window
// instructions here and passes the rest to the shared window drawing. That drawing calls back
// through a layer whose callbacks go to the prn_ functions. State lives in printer_state(), and
// only page_blank outlives a new open.
const std::span<const std::array<int, 3>, 14> WIN_DEFAULT_COLOURS_PRINTER{WIN_DEFAULT_COLOURS_SCREEN.data(), 14};

namespace printer {
namespace {

WIN_LAYER make_printer_layer() {
    WIN_LAYER layer;
    layer.polyline = [](const int* x, const int* y, int n, const int pen[3]) { prn_polyline(x, y, n, pen); };
    layer.fill_polygon = [](const int* x, const int* y, int n, int colour, int edge) {
        prn_fill_polygon(x, y, n, colour, edge);
    };
    layer.pixel_row = [](int x, int y, const int* pixels, int n) { prn_pixel_row(x, y, pixels, n); };
    layer.text = [](const int* c, int n, const int a[7], int angle, int mode, int& width) {
        prn_text(c, n, a, angle, mode, width);
    };
    layer.palette = [](int first, const int* triples, int n) { prn_set_palette(first, triples, n); };
    return layer;
}

const WIN_LAYER& layer() {
    static const WIN_LAYER l = make_printer_layer();
    return l;
}

// Brings out a buffered polyline; a polygon still being collected waits for
// its end.
void update() {
    WIN_DRAWING_STATE& s = printer_state().drawing;
    // fill_state 0 means no polygon is being collected; a single buffered point is kept, since it
    // makes no line.
    if (s.fill_state == 0 && s.xs.size() >= 2) WIN_FLUSH_POLYLINE(s, layer());
}

void open() {
    PRINTER_STATE& s = printer_state();
    DEVICE_INTERFACE& d = device_interface();
    // Only the low byte of parameter 3 is the character set passed on to the drawing reset.
    const int character_set = d.param(3) & 0xFF;
    d.param(4) = 4;
    d.param(5) = 289;
    d.param(6) = 35;
    std::array<int, PRINTER_DEVICE_OPTIONS> o{};
    std::array<float, 1> reals{};
    std::array<int, 1> lengths{};
    std::array<OptionText, 1> texts{};
    FETCH_DEVICE_OPTIONS(o, PRINTER_DEVICE_OPTIONS, reals, 0, lengths, texts, 0);
    prn_init(o[13], 0);
    int caps[5] = {};
    int status = 0;
    // Parameter 16 goes to the layer as the colour request and parameter 15 as the orientation;
    // caps are only read when status comes back 0.
    prn_open(d.param(16), d.param(15), caps, status);
    const bool page_blank = s.page_blank;
    // Whole state reset for the new open; page_blank is carried over so a page cleared before this
    // open is not ended again as empty.
    s = PRINTER_STATE{};
    s.page_blank = page_blank;
    if (status != 0) {
        // Reported by the kernel, which keeps the workstation; nothing is
        // drawn until the next open.
        s.pending_status = FILE_ACCESS_STATUS;
        return;
    }
    s.open = true;
    s.max_x = caps[0] - 1;
    s.max_y = caps[1] - 1;
    s.page_mm = caps[2];
    s.highest_colour = caps[3];
    s.colour_printer = caps[4] > 0;
    // Example: caps 4800 by 6800 give max_x 4799, max_y 6799 and scale 4799, so r[0] is 1.0 and
    // r[1] about 1.417; the shorter side always maps to 1.
    s.page_scale = static_cast<float>(std::max(1, std::min(s.max_x, s.max_y)));
    s.colour = s.highest_colour > 1;
    WIN_RESET_DRAWING(s.drawing, s.highest_colour, character_set);
    s.drawing.S = s.drawing.T = s.page_scale;
    auto& r = s.drawing.capability_reals;
    r[0] = static_cast<float>(s.max_x) / s.page_scale;
    r[1] = static_cast<float>(s.max_y) / s.page_scale;
    r[2] = 10000.0f;
    // Example, continuing: caps[2] of 201 gives 201 * 4799 / 4799 / 1000 = 0.201.
    r[3] = static_cast<float>(s.page_mm) * s.page_scale / static_cast<float>(std::max(s.max_x, 1)) / 1000.0f;
    r[4] = 1.0f / s.page_scale;
    r[5] = 0.1f;
    prn_init_font();
    // At most 14 colours are loaded (2 to 15); with highest colour 8 the count is 7, matching the
    // first 7 entries of the table.
    if (s.colour) WIN_DEFAULT_PALETTE(layer(), WIN_DEFAULT_COLOURS_PRINTER, std::min(s.highest_colour, 15) - 1);
}

void capabilities() {
    const PRINTER_STATE& s = printer_state();
    DEVICE_INTERFACE& d = device_interface();
    const int h = s.highest_colour;
    // Word 19 of the answer: 0 for one colour, 1 for several colours on a device without colour
    // capability, 2 on a colour printer.
    const int w19 = h == 1 ? 0 : (s.colour_printer ? 2 : 1);
    const std::array<int, PRINTER_CAPABILITY_INTEGERS> table = {
        0, 0, 10, 0, 0, 0, 0, 4, 1, 1, 1, 0, 33, 16, 1, 3, h == 1 ? 1 : 0, h, w19, 2, 0, 0, 1, 4095, 1};
    // The kernel's requested counts are clamped to the table sizes, so a larger request is
    // answered only as far as the table goes.
    const int ni = std::clamp(d.param(1), 0, PRINTER_CAPABILITY_INTEGERS);
    for (int k = 0; k < ni; ++k) d.word(k + 1) = table[static_cast<std::size_t>(k)];
    const int nr = std::clamp(d.param(3), 0, PRINTER_CAPABILITY_REALS);
    for (int k = 0; k < nr; ++k)
        d.set_real(ANSWER_REAL_FIRST + k, s.drawing.capability_reals[static_cast<std::size_t>(k)]);
}

void text_extent() {
    PRINTER_STATE& s = printer_state();
    WIN_TEXT_EXTENT(s.drawing, layer(), device_interface(), s.page_scale, s.last_width);
}

void control() {
    PRINTER_STATE& s = printer_state();
    DEVICE_INTERFACE& d = device_interface();
    // The low six bits plus 64 give the CTRL_ code compared below.
    const int code = (d.control_word & 63) + 64;
    if (code == CTRL_OPEN) {
        open();
        return;
    }
    if (code == CTRL_STATUS) {
        d.param(1) = s.pending_status;
        s.pending_status = 0;
        return;
    }
    // While the layer is not open only open and status are answered; every other control is
    // ignored.
    if (!s.open) return;
    switch (code) {
        case CTRL_CAPABILITIES: capabilities(); break;
        case CTRL_UPDATE: update(); break;
        case CTRL_WRITE_TOOL:
            s.pending_status = 0;
            // Write-tool clears the status and brings out the buffered polyline only while a
            // picture is active.
            if (s.picture != 0) update();
            break;
        case CTRL_TEXT_EXTENT: text_extent(); break;
        default: break;
    }
}

void picture(int v) {
    PRINTER_STATE& s = printer_state();
    s.picture = v;
    // Picture 0 or less ends the picture: a buffered polyline of two or more points is drawn, even
    // one held by a polygon being collected.
    if (v < 1) {
        if (s.drawing.xs.size() >= 2) WIN_FLUSH_POLYLINE(s.drawing, layer());
        return;
    }
    WIN_SET_TRANSFORM(s.drawing, 0, 0, 0, 0, 3);
    s.drawing.line_type = 1;
    s.drawing.width = 0;
    s.drawing.colour = 1;
}

void clear(int index) {
    PRINTER_STATE& s = printer_state();
    // Index 255 and above only marks the page blank; below it a new print document is started when
    // the page holds a drawing, so repeated clears never make empty pages.
    if (index < 255) {
        if (!s.page_blank) prn_new_page();
        // The kernel sends the marker size again at the next picture.
        s.drawing.marker_half = -1;
        s.drawing.pen[0] = -1;
        s.drawing.pen[1] = -1;
    }
    s.page_blank = true;
}

void execute() {
    PRINTER_STATE& s = printer_state();
    if (!s.open) return;
    const DEVICE_INTERFACE& d = device_interface();
    const DecodedInstruction ins = decode_instruction(d.word(1));
    if (ins.cls == 2) return;  // no device windows
    if (ins.cls == 10) {
        picture(ins.picture);
        return;
    }
    if (ins.cls == 8 && ins.subtype == 4) {
        clear(ins.n);
        return;
    }
    // Drawing makes the page non-blank; pixel rows and colours do not.
    if ((ins.cls == 5 && ins.subtype == 3) || ins.cls == 7 ||
        (ins.cls == 8 && (ins.subtype == 0 || ins.subtype == 11)))
        s.page_blank = false;
    WIN_SHARED_INSTRUCTION(s.drawing, layer(), d);
}

class PrinterDriver : public Driver {
public:
    void operate(int operation) override {
        // PRINTER_DRIVER takes its operation by reference, so a local copy is passed.
        int op = operation;
        PRINTER_DRIVER(op);
    }
};

}  // namespace
}  // namespace printer

PRINTER_STATE& printer_state() {
    static PRINTER_STATE s;
    return s;
}

void reset_printer_state() { printer_state() = PRINTER_STATE{}; }

void PRINTER_DRIVER(int& operation) {
    if (operation == OP_EXECUTE) printer::execute();
    if (operation == OP_CONTROL) printer::control();
    if (operation == OP_CLOSE) {
        // Close ends the page and document through the layer and marks the driver closed, so
        // execute and most controls ignore input until the next open.
        prn_close();
        printer_state().open = false;
    }
}

Driver& printer_driver() {
    static printer::PrinterDriver driver;
    return driver;
}

}  // namespace kvgl
