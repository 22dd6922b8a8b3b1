// Distance calculations between mooring lines and predefined curves, the
// curve choice they share with the curve data file, and the curve data file.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "presentation/segment_geometry.hpp"

namespace talvex {

// The work area of the menu as a point list: three areas of `capacity`
// reals, x, y and z (z positive downwards, like the line node tables).
struct PointList {
    std::span<float> x, y, z;
    PointList(std::span<float> work, int capacity);
    int capacity() const { return static_cast<int>(x.size()); }
    Vec3 at(int i) const;  // 0-based
    void set(int i, const Vec3& p);
};

// A search result: distance, element (node at which the segment starts) and
// closest point on each curve.
struct DistanceResult {
    float d = 0.0f;
    int e1 = 0, e2 = 0;
    Vec3 x1{}, x2{};
    int status = 0;      // horizontal distance: 0 computed, 1 before the first end, 2 beyond the last, 3 none
    bool found = false;  // a candidate was found
};

// The list holds w1 points of curve 1 (nodes c1 on) from index first1 and
// w2 points of curve 2 (nodes c2 on) from index first2.  Segments of zero
// length are passed over.
DistanceResult DIST2L(const PointList& p, int first1, int c1, int w1, int first2, int c2, int w2);
// d = -1 when the curves do not cross in plan.
DistanceResult VERTICAL_DISTANCE_SEARCH(const PointList& p, int first1, int c1, int w1, int first2, int c2,
                                        int w2);
// From the first point of curve 1 to curve 2.
DistanceResult HORIZONTAL_DISTANCE_SEARCH(const PointList& p, int first1, int c1, int w1, int first2, int c2,
                                          int w2);

// One chosen curve.
struct CurveChoice {
    int v = 1;         // node number of the curve's first point
    int w = 0;         // points taken
    int c = 1;         // start node
    float d = 0.0f;    // length along the secants from node v to node c
    std::string text;  // identifying text (72 characters)
};

// Chooses a mooring line (lines_only, or by the answer) or a predefined
// curve, and writes its chosen nodes in global coordinates into p from
// index first on.  capacity: the points left in p from first on, reduced by
// w.  max_end_span: the most points one curve may take (0 no limit).
// status -1 after an abort or a reported failure.
void GETCUR(bool lines_only, float x1, float x2, float x3, float heading, PointList& p, int first,
            int& capacity, CurveChoice& choice, int in_unit, int out_unit, int& status, int max_points = 0);

// The static configuration GETCUR asks for a mooring line: node coordinates
// (3 per node, from the anchor) of line `line` at horizontal distance r
// with the fairlead at height fz.  Replaceable for tests.
struct GetcurServices {
    std::function<void(int line, float zanc, float zfair, int ncur, const float* zlev, const float* v1,
                       const float* v2, float* coord, float* tens, float* angle, float* extra, float& r, float& t,
                       float& fx, float& fy, float& fz, int out_unit, int& status)>
        LINE_CONFIGURATION;
};
GetcurServices& getcur_services();
void reset_getcur_services();

void DISTCA(std::span<int> units, int length, std::span<float> work, float x1, float x2, float x3, float heading,
            int& status);
void STCUDA(std::span<int> units, int length, std::span<float> work, float x1, float x2, float x3, float heading,
            int& status);

}  // namespace talvex
