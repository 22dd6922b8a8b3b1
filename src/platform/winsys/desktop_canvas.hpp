// Drawing on a Cairo context in device pixels, y downwards: the drawing of
// the virtual desktop's windows, shared by the pages of the virtual
// printer.  Internal to platform/winsys (it needs the Cairo headers).
// Colours are Windows colour values (red in bits 0-7); the high byte is
// ignored.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/winsys/desktop.hpp"

namespace winsys {

void canvas_source(cairo_t* cr, std::uint32_t colour);
void canvas_fill_rect(cairo_t* cr, int x, int y, int width, int height, std::uint32_t colour);
// The pen of the system: width at least 1, square ends for solid lines,
// dash lengths in multiples of the width.  A solid line whose points all
// coincide is a dot: a square of the width.
void canvas_polyline(cairo_t* cr, const std::vector<DevicePoint>& points, std::uint32_t colour, int width,
                     LineStyle style);
void canvas_polyline(cairo_t* cr, const std::vector<DevicePointF>& points, std::uint32_t colour, int width,
                     LineStyle style);
// Even-odd filled polygon with a one-pixel edge.
void canvas_polygon(cairo_t* cr, const std::vector<DevicePoint>& points, std::uint32_t fill, std::uint32_t edge);
// A text in a font of desktop_create_font, its top-left corner (in the
// text's own rotated frame) at (x, y); nothing for an unknown font.
void canvas_text(cairo_t* cr, int font, int x, int y, const std::string& text, std::uint32_t colour);

}  // namespace winsys
