// Hatch and pattern fills of polygons: the device does the work when it
// can (hardware hatches, pattern polygons, pattern spans), otherwise the
// kernel generates hatch lines as moves and draws, and patterns as runs of
// raster pixels.  The fill index k is device_interface().fill_style; the
// hatch angles and patterns 3..10 are those of character_code_table().
//
// Polygons arrive as x, y, z arrays of n vertices without a repeated
// closing vertex; the fills overwrite them with transformed coordinates.
#pragma once

#include <array>
#include <span>

namespace kvgl {

// At most this many crossings of one scan line (error 053 beyond).
inline constexpr int SCAN_CROSSINGS = 20;
// Cells per pattern-definition instruction and values per pixel run.
inline constexpr int PATTERN_CELLS_PER_INSTRUCTION = 116;
inline constexpr int PIXELS_PER_INSTRUCTION = 117;

// The table entry (3..10) serving fill index k in the kernel's own fills:
// below 4 counts as 3, above 10 repeats 3..10.
int fill_table_index(int k);

void HATCH_FILL(std::span<float> x, std::span<float> y, std::span<float> z, int n);
void PATTERN_FILL(std::span<float> x, std::span<float> y, std::span<float> z, int n);
// kind 1: the hatch definition of k; any other kind: the pattern.  Marks
// it sent for the current workstation slot.
void SEND_FILL_DEFINITION(int kind, int k);
// mode 1: hatch lines in window coordinates; mode 0: raster rows.
void SCAN_FILL_POLYGON(int mode, std::span<float> x, std::span<float> y, std::span<float> z, int n);
// One raster span: xs the left and right crossing, y the row.
void PATTERN_PIXEL_RUN(const std::array<float, 2>& xs, float y, const std::array<float, 2>& zs);

}  // namespace kvgl
