// The printer layer: the default printer, its documents and pages, and the
// screen layer's drawing on the printer's page.
#include "graphics/drivers/prn_layer.hpp"

#include <algorithm>
#include <climits>
#include <vector>

#include "graphics/core/kvgl_kernel.hpp"
#include "graphics/drivers/file_driver_output.hpp"
#include "utility/fixed_text.hpp"
#include "utility/print_file.hpp"

namespace kvgl {

namespace prn {
namespace {

using winsys::DevicePoint;

bool printing() {
    const PRN_STATE& s = prn_state();
    return s.printer != 0 && !s.failed;
}

std::uint32_t colour_value(int c) { return win_colour_value(prn_state().colours, prn_state().special, c); }

// Device point of a polyline or polygon point.
DevicePoint line_point(int x, int y) {
    const PRN_STATE& s = prn_state();
    if (s.mode == 1) return {s.H - y - s.mx, s.W - x - s.my};
    if (s.mode == -1) return {s.mx + y, s.my + x};
    return {s.mx + x, s.H - y - s.my};
}

// Device point of a text start or the first pixel of a row.
DevicePoint text_point(int x, int y) {
    const PRN_STATE& s = prn_state();
    if (s.mode == 1) return {s.H - y - s.my, s.W - x - s.mx};
    if (s.mode == -1) return {s.my + y, s.mx + x};
    return {s.mx + x, s.H - y - s.my};
}

std::vector<DevicePoint> line_points(const int* x, const int* y, int n) {
    std::vector<DevicePoint> points(static_cast<std::size_t>(std::max(0, n)));
    for (int i = 0; i < n; ++i) points[static_cast<std::size_t>(i)] = line_point(x[i], y[i]);
    return points;
}

// The name of every print document: the one the run gave, else the
// layer's document name.
std::string document_name() {
    const std::string& given = prn_state().document_name;
    return given.empty() ? std::string(PRN_DOCUMENT_NAME) : given;
}

// What the printer has to tell the user (the job CUPS took, the PDF file
// that keeps a document, where the documents go) goes to the print file.
void say_printer_notices() {
    for (const std::string& text : winsys::printer_take_notices()) talvex::PRINT_TEXT_LINE(0, " *** " + text);
}

// A page or document end that failed: reported once; the rest of this
// open's output is dropped.
void output_failed() {
    PRN_STATE& s = prn_state();
    if (s.failed) return;
    s.failed = true;
    REPORT_GRAPHICS_ERROR(WRITE_FAILURE_CODE, 0);
}

// Ends the page when it was used, then the document; false when either
// failed.
bool end_document() {
    PRN_STATE& s = prn_state();
    bool ok = true;
    if (s.page_used) ok = winsys::printer_end_page(s.printer);
    ok = winsys::printer_end_doc(s.printer) && ok;
    say_printer_notices();
    s.page_used = false;
    return ok;
}

}  // namespace
}  // namespace prn

PRN_STATE& prn_state() {
    static PRN_STATE s;
    return s;
}

void reset_prn_state() { prn_state() = PRN_STATE{}; }

bool PRN_SPLIT_ENTRY(const std::string& entry, std::string& device, std::string& driver, std::string& port) {
    // The device: up to the first ",", blanks around it dropped.
    const std::size_t comma = entry.find(',');
    std::string_view named = std::string_view(entry).substr(0, comma);
    named.remove_prefix(std::min(named.find_first_not_of(' '), named.size()));
    device = talvex::trimmed(named);
    std::size_t at = comma == std::string::npos ? entry.size() : comma + 1;
    // Driver and port: leading delimiters skipped, then up to the next one.
    auto field = [&](std::string& out) {
        at = entry.find_first_not_of(", ", at);
        if (at == std::string::npos) {
            at = entry.size();
            out.clear();
            return false;
        }
        const std::size_t end = std::min(entry.find_first_of(", ", at), entry.size());
        out = entry.substr(at, end - at);
        at = end < entry.size() ? end + 1 : end;
        return true;
    };
    const bool r = field(driver);
    const bool p = field(port);
    return !device.empty() && r && p;
}

void prn_set_document_name(std::string_view name) {
    prn_state().document_name = talvex::trimmed(name);
}

void prn_init(int owner_window, int instance) {
    PRN_STATE& s = prn_state();
    s.owner_window = owner_window;
    s.instance = instance;
    if (s.printer == 0) s.page_used = false;
}

void prn_open(int colour_request, int orientation, int capabilities[5], int& status) {
    PRN_STATE& s = prn_state();
    status = 0;
    // A printer still open from an earlier open is released first.
    if (s.printer != 0) prn_close();
    // The entry whole: its port is the path stem of PDF files, which cut
    // short would name files elsewhere.
    const std::string entry = winsys::printer_profile_device();
    // The printer judges the fields: a missing one, or a driver it does not
    // serve, is said, and the documents go to PDF files all the same.
    std::string device, driver, port;
    PRN_SPLIT_ENTRY(entry, device, driver, port);
    const winsys::PrinterId printer = winsys::printer_create(driver, device, port);
    prn::say_printer_notices();
    if (printer == 0) {
        status = -1;
        return;
    }
    if (!winsys::printer_start_doc(printer, prn::document_name()) || !winsys::printer_start_page(printer)) {
        winsys::printer_delete(printer);
        status = -1;
        return;
    }
    s.printer = printer;
    s.page_used = false;
    s.failed = false;

    const winsys::PrinterPaper paper = winsys::printer_device_paper(printer);
    int h_pixels = paper.width, v_pixels = paper.height;
    int h_mm = std::max(1, paper.width_mm), v_mm = std::max(1, paper.height_mm);
    // 0.15 mm, at least one pixel.
    s.pen_unit = std::max(1, static_cast<int>(static_cast<double>(h_pixels) / h_mm / 10.0 * 1.5));
    s.mode = 0;
    if (orientation == 1 && h_mm > v_mm) s.mode = 1;
    if (orientation == 2 && h_mm < v_mm) s.mode = -1;
    if (s.mode != 0) {
        std::swap(h_pixels, v_pixels);
        std::swap(h_mm, v_mm);
    }
    s.W = h_pixels;
    s.H = v_pixels;
    s.width_mm = h_mm;
    s.height_mm = v_mm;
    s.mx = s.W / s.width_mm;
    s.my = s.H / s.height_mm;

    s.bits_per_pixel = std::clamp(paper.bits_per_pixel, 1, 8);
    s.planes = paper.planes;
    s.colour_count = 1 << s.bits_per_pixel;
    if (colour_request > 0) s.colour_count = colour_request < INT_MAX ? colour_request + 1 : INT_MAX;
    if (colour_request == 0) s.colour_count = std::max(s.colour_count, 256);
    s.palette = colour_request >= 0 && s.colour_count > 2;
    win_open_colours(s.colours, s.special, s.palette, true);

    capabilities[0] = s.W - 2 * s.mx;
    capabilities[1] = s.H - 2 * s.my;
    capabilities[2] = s.width_mm - 2;
    capabilities[3] = s.colour_count - 1;
    capabilities[4] = s.colour_count - 1;
}

void prn_init_font() {
    PRN_STATE& s = prn_state();
    if (s.font) winsys::desktop_delete_font(s.font);
    s.font = winsys::desktop_create_font("Courier New", 15, 0, false);
    s.font_key = {-1, -1, -1, -1};
}

void prn_set_palette(int first, const int* triples, int n) {
    PRN_STATE& s = prn_state();
    win_store_colours(s.colours, s.palette, s.colour_count, first, triples, n);
}

void prn_new_page() {
    PRN_STATE& s = prn_state();
    if (!prn::printing()) return;
    if (!prn::end_document()) {
        prn::output_failed();
        return;
    }
    if (!winsys::printer_start_doc(s.printer, prn::document_name()) || !winsys::printer_start_page(s.printer))
        prn::output_failed();
}

void prn_polyline(const int* x, const int* y, int n, const int pen[3]) {
    PRN_STATE& s = prn_state();
    if (n < 1) return;
    s.page_used = true;
    const int type = pen[1];
    if (!prn::printing() || type == 0) return;
    const std::uint32_t colour = prn::colour_value(pen[0]);
    const int width = std::max(1, pen[2]) * s.pen_unit;
    std::vector<winsys::DevicePoint> points = prn::line_points(x, y, n);
    // Line type 2: the line from the last point to itself, a dot of the pen.
    if (type == 2) points.erase(points.begin(), points.end() - 1);
    winsys::printer_polyline(s.printer, points, colour, width, win_line_style(type));
}

void prn_fill_polygon(const int* x, const int* y, int n, int colour, int edge) {
    PRN_STATE& s = prn_state();
    if (n < 1) return;
    s.page_used = true;
    if (!prn::printing()) return;
    const std::uint32_t fill = prn::colour_value(colour);
    const std::uint32_t edge_colour = edge == 1 ? fill : prn::colour_value(0);
    winsys::printer_polygon(s.printer, prn::line_points(x, y, n), fill, edge_colour);
}

void prn_pixel_row(int x, int y, const int* pixels, int n) {
    PRN_STATE& s = prn_state();
    if (n < 1 || !prn::printing()) return;
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) colours[static_cast<std::size_t>(i)] = s.colours[pixels[i] & 0xFF];
    const winsys::DevicePoint p = prn::text_point(x, y);
    if (s.mode == 0) {
        winsys::printer_pixels(s.printer, p.x, p.y, n, 1, colours);
    } else if (s.mode == -1) {
        // The row runs down the paper from its first pixel.
        winsys::printer_pixels(s.printer, p.x, p.y, 1, n, colours);
    } else {
        // The row runs up the paper from its first pixel.
        std::reverse(colours.begin(), colours.end());
        winsys::printer_pixels(s.printer, p.x, p.y - n + 1, 1, n, colours);
    }
}

void prn_text(const int* characters, int n, const int attributes[7], int angle, int draw, int& width) {
    PRN_STATE& s = prn_state();
    n = std::clamp(n, 0, WIN_MAX_TEXT);
    const int escapement = angle + 900 * s.mode;
    win_text_font(s.font, s.font_key, attributes[3], attributes[4], attributes[5], escapement);
    const int ascent = winsys::desktop_font_ascent(s.font);
    if (draw == 1) s.text_colour = attributes[2];
    std::string text;
    for (int i = 0; i < n; ++i) text += static_cast<char>(characters[i] & 0xFF);
    width = winsys::desktop_text_width(s.font, text);
    s.page_used = true;
    // Left by the aligned part of the width along the text's direction.
    winsys::DevicePoint p = prn::text_point(attributes[0], attributes[1]);
    const int shift = attributes[6] * width / 1000;
    if (s.mode == 0)
        p.x -= shift;
    else
        p.y += s.mode * shift;
    win_text_corner(escapement, ascent, p.x, p.y);
    if (draw != 1 || !prn::printing()) return;
    winsys::printer_text(s.printer, s.font, p.x, p.y, text, prn::colour_value(attributes[2]));
}

void prn_close() {
    PRN_STATE& s = prn_state();
    if (s.font) winsys::desktop_delete_font(s.font);
    s.font = 0;
    s.font_key = {-1, -1, -1, -1};
    if (s.printer == 0) return;
    if (!s.failed && !prn::end_document()) prn::output_failed();
    winsys::printer_delete(s.printer);
    s.printer = 0;
    s.page_used = false;
    s.failed = false;
}

}  // namespace kvgl
