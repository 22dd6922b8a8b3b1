// Vertical and horizontal projection plots of the mooring system: the
// static shapes of chosen mooring lines, chosen predefined curves and a
// vessel contour, projected onto a vertical plane turned by ROTZ from north
// (VRTMOO) or onto the horizontal plane (HORMOO), each drawn through the plot
// frame on the screen and into a plot file on request.
//
// Node tables of a line are those of the line statics: COORD(3, nodes),
// node 1 at the anchor, row 1 the horizontal distance from the fairlead
// along the line, row 2 the transverse offset, row 3 the depth (positive
// down).  Position vectors are X1 (north), X2 (east), X3 (down), roll,
// pitch, yaw (rad).
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "presentation/plot_frame.hpp"

namespace talvex {

// ---- geometry ----------------------------------------------------------------

// R * point + (X1, X2, X3), R the attitude rotation of roll, pitch and yaw.
std::array<float, 3> VESSEL_POINT_TO_GLOBAL(std::span<const float, 3> point, std::span<const float, 6> position);

// vmin/vmax widened by values(1..n); n <= 0 changes nothing.
void MINMAX(std::span<const float> values, int n, float& vmin, float& vmax);
// values(1..n) *= factor.  n <= 0: a notice on unit and status -1.
void CRMUL(std::span<float> values, int n, float factor, int unit, int& status);

// The vertical projection of a line's node table: with beta = a + yaw,
// abscissa(i) = cR (f1 + r_i cos beta) + sR (f2 + r_i sin beta) and
// depth(i) = row 3.  fairlead: the fairlead's global horizontal point.
// n < 1: a report on unit and status -1.
void TRVPRO(std::span<const float> nodes, int n, std::span<float> abscissa, std::span<float> depth,
            std::span<const float, 2> fairlead, float a, std::span<const float, 6> position, float rotz, int unit,
            int& status);
// The vertical projection of a curve's points (3 per point); kind 1 (LOCAL)
// points are in vessel axes.
void TRVPCU(std::span<const float> points, int n, std::span<float> abscissa, std::span<float> depth, int kind,
            std::span<const float, 6> position, float rotz, int unit, int& status);

// A line's node table in global north and east: the fairlead (tpx1, tpx2)
// and the direction alfa in vessel axes, turned by the heading psi alone.
void LINE_TO_HORIZONTAL_PLANE(std::span<const float> nodes, int n, std::span<float> north, std::span<float> east,
                              float tpx1, float tpx2, float alfa, float x1, float x2, float psi, int unit,
                              int& status);
// A curve's points in global north and east (kind 1 turned by the heading).
void TRHPCU(std::span<const float> points, int n, std::span<float> north, std::span<float> east, int kind,
            float x1, float x2, float psi, int unit, int& status);

// Where the polyline (x, y)(1..n) first crosses the level ylab: searched
// upward when y(1) < ylab, else downward; found only when the crossing lies
// within xmin..xmax.
void XLOCAT(float xmin, float xmax, std::span<const float> x, std::span<const float> y, int n, float ylab,
            float& xlab, bool& found, int unit, int& status);

// ---- what one plot pass draws ------------------------------------------------

// The point tables hold the chosen lines (nelsum + 1 entries each, node 1
// first) and then the chosen curves.  Vertical plot: a the abscissa, b the
// ordinate (minus depth), ranges x of the abscissa and y of the ordinate,
// angle ROTZ (rad).  Horizontal plot: a north, b east, x the north range,
// y the east range, angle the heading (rad).
struct ProjectionPicture {
    std::vector<float> a, b;
    std::vector<int> lines;
    std::vector<int> curves;
    std::vector<float> contour_a, contour_b;
    float xmin = 0, xmax = 1, ymin = 0, ymax = 1;
    float angle = 0;
};

// One pass through the plot frame (screen or numbered file plot).  status
// negative when the plot was left.
void RUN_VERTICAL_PROJECTION_PLOT(std::span<int> units, const ProjectionPicture& p, PlotKind kind, int& status);
// The caption line that states a scale exaggeration of the vertical
// projection's square axes box (x and y ranges), "" when the two scales
// differ by 10 % or less.
std::string vertical_scale_note(float xmin, float xmax, float ymin, float ymax);
void RUN_HORIZONTAL_PROJECTION_PLOT(std::span<int> units, const ProjectionPicture& p, PlotKind kind,
                                    int& status);
// The drawings in the drawing box of the frame.
void DVMOO(int orientation, const PlotBox& box, const ProjectionPicture& p);
void DHMOO(int orientation, const PlotBox& box, const ProjectionPicture& p);

// The defaults of the horizontal plot's range dialogue from the data
// ranges: the shorter extent stretched about its centre to the longer (a
// single point gets 1 m either side), then each limit moved outward by 5 %
// of its magnitude.
void projection_default_ranges(float& xmin, float& xmax, float& ymin, float& ymax);

// The commands of the PRINT/DRAW/STORE menu.
void VRTMOO(std::span<float, 6> position, int& status);
void HORMOO(std::span<float, 6> position, int& status);

// The static configuration the commands ask for each line (the line
// statics by default; tests install known node tables).
struct ProjectionServices {
    std::function<void(int LINE, int MODE, float ZANC, float ZFAIR, int IONEEL, int NCUR, const float* ZLEV,
                       const float* V1, const float* V2, float* COORD, float* TENS, float* ANGLE, float* EXTRA,
                       float& X, float& T, float& FX, float& FY, float& FZ, float& SUSP, float& GROUND,
                       float& TANCH, int ISTART, float& A, int& IBOT, int IUNIT, int& status)>
        LINE_CONFIGURATION;
};
ProjectionServices& projection_services();
void reset_projection_services();

}  // namespace talvex
