// Output of one decoded text run (device_interface().text_codes): drawn by
// a workstation that draws transformed text, with the kernel's stroke font
// (font 0), or with a proportional software font (1..7).  In every case
// the current point then stands at the end of the run.
#pragma once

#include "graphics/core/kvgl_characters.hpp"

namespace kvgl {

// Draws the run from the current point and advances it by the run's
// advance A; a run whose box lies wholly outside the window (clipping on)
// only advances.
void TEXT_OUTPUT();
// Draws one glyph of the stroke font from the current point as relative
// moves and draws; u, v: the glyph's last pen position (window units,
// relative to the glyph's origin).
void DRAW_STROKE_CHARACTER(int code, float& u, float& v);
// Strokes every code of the run with the stroke font, each followed by the
// pen-up step to the next character's origin.
void STROKE_TEXT_RUN();

}  // namespace kvgl
