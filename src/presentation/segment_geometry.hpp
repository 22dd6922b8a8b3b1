// Geometry of points, plan lines and straight segments for the distance
// calculations between mooring lines and curves.  Everything is single
// precision; points and vectors are three floats (x, y, z), plan lines the
// coefficients of a x + b y = c.  The plan-line routines take two lines'
// coefficients grouped by kind: (a1, a2), (b1, b2), (c1, c2).
#pragma once

#include <array>

namespace talvex {

using Vec3 = std::array<float, 3>;

Vec3 VECP12(const Vec3& p, const Vec3& q);           // q - p
Vec3 VECADD(const Vec3& p, const Vec3& v, float t);  // p + t v
Vec3 UNIVEC(const Vec3& v);                          // v / |v|, zero for the zero vector
float SVECPR(const Vec3& u, const Vec3& v);          // u . v
// VCOPY is an entry point of the vector helpers; the geometry copies in place.
void VCOPY(const float* source, float* destination, int n);
float PLAN_DISTANCE(const Vec3& p, const Vec3& q);

// a = y2 - y1, b = x1 - x2, c = a x1 + b y1.  Two points equal in plan set
// degenerate and leave a, b, c alone.
void LINFUN(const Vec3& p1, const Vec3& p2, float& a, float& b, float& c, bool& degenerate);
bool ONLIN(float a, float b, float c, const Vec3& p);
bool ONELXY(const Vec3& a, const Vec3& b, const Vec3& p);
bool PARAL(const float ab_a[2], const float ab_b[2]);
void SOTLEQ(const float a[2], const float b[2], const float c[2], float& x, float& y);
bool COLIN(const float a[2], const float b[2], const float c[2]);

bool ONELEM(const Vec3& a, const Vec3& b, const Vec3& p);
// Where the line through x along k meets the planes n.x = h1 and n.x = h2.
void PLALO2(const Vec3& x, const Vec3& k, const Vec3& n, float h1, float h2, Vec3& x1, Vec3& x2);
// Distance from p to the line ab in space, the foot, and whether the foot
// lies on the segment.
void DITOL2(const Vec3& a, const Vec3& b, const Vec3& p, float& d, Vec3& foot, bool& inside);
// Signed plan distance from p to the line ab (positive to the left of a->b),
// the projection of p, position code (0 on the segment, 1 before a, 2 beyond
// b) and the inside flag.
void DITOLP(const Vec3& a, const Vec3& b, const Vec3& p, float& s, Vec3& foot, int& code, bool& inside);
// Heights z1 on s1 and z2 on s2 above the plan point x, and |z2 - z1|.  A
// vertical s1 leaves the outputs alone; a vertical s2 takes its end nearer
// to z1 (a tie takes the second end).
void VERDIS(const Vec3& p1, const Vec3& p2, const Vec3& q1, const Vec3& q2, const Vec3& x, float& z1,
            float& z2, float& d);
// Minimum distance between the segments ab and cd with the closest points.
void SEG_SEG_DISTANCE(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, float& dist, Vec3& x1,
                      Vec3& x2);
// Signed horizontal distance from p to the polyline a-b-c near its vertex b
// (code 1: b is the first vertex, -1 the last, 0 inside); the closest point,
// the element offset (-1 on a-b, 0 on b-c) and the status (0 found, 1 before
// the first end, 2 beyond the last end, 3 nothing found).
void DITOLA(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c, int code, float& d, Vec3& closest,
            int& offset, int& status);

}  // namespace talvex
