// The public routines of the coordinate pipeline: window, viewport,
// clipping switch, the modelling transformation with its stack of ten
// levels, and the conversions user -> window -> NDC.
#pragma once

#include <span>

#include "graphics/core/kvgl_geometry.hpp"

namespace kvgl {

void WINDW(float xmin, float xmax, float ymin, float ymax);               // routine 20
void CLICTL(int mode);                                                    // 22
void MODTRN(int mode);                                                    // 23
void COMP(const Matrix4& matrix);                                         // 25
void IDEN();                                                              // 26
void XLAT(float dx, float dy);                                            // 27
void ROTAD(float degrees, int axis);                                      // 33
void BGNTRN();                                                            // 35
void ENDTRN();                                                            // 36
void VPORT(float xmin, float xmax, float ymin, float ymax);               // 40, not inside a picture
void WINNDC(float x, float y, float z, float& xn, float& yn, float& zn);  // 248
void USRWIN(float x, float y, float z, float& xw, float& yw, float& zw);  // 250

// Common bodies: n axes of (min, max) pairs.
void SET_WINDOW_LIMITS(int n, std::span<const float> limits);
void SET_VIEWPORT_LIMITS(int n, std::span<const float> limits);
// Composes t into the modelling matrix by the composition mode.
void COMPOSE_TRANSFORMATION(const Matrix4& t);

}  // namespace kvgl
