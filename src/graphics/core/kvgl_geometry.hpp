// The numeric core of the graphics kernel: 4 x 4 homogeneous matrices
// (16 floats column by column, element (r, j) at 4j + r), the coordinate
// conversions NDC -> window -> user, the end-point step of the line
// clipper, the reentrant polygon clipper, the window outcode and the
// window-to-raster matrix of the current workstation.
#pragma once

#include <array>
#include <span>

namespace kvgl {

using Matrix4 = std::array<float, 16>;
using Point4 = std::array<float, 4>;

inline constexpr Matrix4 IDENTITY_MATRIX4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// C = A x B: applying C applies B first, then A.  Terms with a zero
// element of A are skipped.
Matrix4 MULTIPLY_MATRIX4(const Matrix4& a, const Matrix4& b);
// q = M x p; zero components of p contribute nothing.
Point4 TRANSFORM_POINT4(const Point4& p, const Matrix4& m);
// Replaces m by its inverse (status 0), or sets status -1 when m is
// singular: a zero row or column, a column chosen twice or a pivot of
// magnitude 1e-6 or less after scaling.  m is then left in an undefined
// state.
void INVERT_MATRIX4(Matrix4& m, int& status);

// Routine 34: the modelling matrix (the identity while it is inactive).
void SAVTRN(Matrix4& m);
// Routine 247: NDC to window coordinates.
void NDCWIN(float x, float y, float z, float& xw, float& yw, float& zw);
// Routine 249: window to user coordinates.  Flag 1 inverts the modelling
// matrix afresh (error 050, fatal, when it is singular) and keeps the
// inverse; flag 0 reuses the kept one.
void WINUSR(int flag, float xw, float yw, float zw, float& xu, float& yu, float& zu);

// True only once WINDW has given a 2D window: until then the window
// counts as three-dimensional and z is clipped too.
bool window_is_2d();
// The window outcode of a point in window coordinates: 1 x < xmin, 2 x >
// xmax, 4 y < ymin, 8 y > ymax, and for a 3D window 16 z < zmin, 32 z >
// zmax.  A point on a limit is inside.
int CLIP_OUTCODE(float x, float y, float z);
// Moves end point p of segment p-q onto the window plane named by the
// highest set bit of its outcode.
void CLIP_ENDPOINT(std::array<float, 3>& p, const std::array<float, 3>& q, int code);

// The reentrant polygon clipper.  operation 0 starts a polygon with the
// vertex in device_interface().new_point, a positive operation adds the
// vertex, a negative one closes the polygon.  Mode <= 0 sends the output
// (class 5 move for the first point, draws after it), mode 1 stores it in
// xs, ys, zs (counted in device_interface().clip_point_count), mode >= 2
// stores and sends.  Once the store holds CLIP_STORE_LIMIT points (or the
// arrays are full) further output points are dropped.
inline constexpr int CLIP_STORE_LIMIT = 10000;
void CLIP_POLYGON_VERTEX(int operation, int mode, std::span<float> xs, std::span<float> ys,
                         std::span<float> zs);
// CLIP_PLANE_SIDE and CLIP_PLANE_INTERSECT are entry points of the polygon
// clipper; its own passes test and cut each vertex in place.
// 0 when the point is inside the clipper's current plane, 1 outside.
int CLIP_PLANE_SIDE(float x, float y, float z, float w);
// The intersection of the current plane with the edge from that plane's
// last vertex to (x, y, z, w), written to device_interface().new_point.
void CLIP_PLANE_INTERSECT(float x, float y, float z, float w);

// The window outcode (0..63) of a point in user coordinates, taken
// relative to the current point.
int POINT_OUTCODE(float x, float y, float z);
// Window coordinates to the raster of the current workstation.
Matrix4 RASTER_MATRIX();

// The polygon clipper's records, kept from one vertex to the next.
struct ClipPlane {
    Point4 first{};
    Point4 last{};
    bool has_first = false;
};
struct POLYGON_CLIPPER {
    int plane_count = 4;                // 4 for a 2D window, else 6
    int current_plane = 1;              // the plane CLIP_PLANE_SIDE/INTERSECT work on
    std::array<ClipPlane, 7> planes{};  // 1..6 used
    bool first_output = true;           // the next output point is the polygon's first
    std::array<float, 3> first_point{};
};
POLYGON_CLIPPER& polygon_clipper();
void reset_polygon_clipper();

}  // namespace kvgl
