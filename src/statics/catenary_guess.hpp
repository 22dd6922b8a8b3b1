// Closed-form elastic catenary of a line, the first guess and the Newton
// slopes of the shooting solutions.  The line hangs from the fairlead down
// to an anchor X away horizontally and h lower, optionally resting on a
// seabed through the anchor that rises by the angle slope towards the
// fairlead (the grounded part straight, its tension falling towards the
// anchor by the weight's component along the seabed and the friction).  It is one
// uniform segment (unstretched length L, weight in water w per unstretched
// metre, stiffness EA), or a chain of such segments from the fairlead down
// with a point force at the lower end of each (a clump weight or a buoy).
// H and V are the horizontal and vertical force components at the
// fairlead.  Double precision.
#pragma once

namespace talvex {

// Most segments of a line.
inline constexpr int CATENARY_MAX_SEGMENTS = 20;

// One segment: unstretched length, weight in water per unstretched metre
// (not zero), stiffness, and the downward point force at its lower end
// (a clump weight positive, a buoy negative).
struct CatenarySegment {
    double L = 0.0, w = 0.0, EA = 0.0, F = 0.0;
};

struct CatenaryLine {
    double L = 0.0, w = 0.0, EA = 0.0;
    bool seabed = true;
    double slope = 0.0;     // rad
    double friction = 0.0;  // seabed friction coefficient
    // Segments from the fairlead down; none: the one uniform segment of L,
    // w and EA.
    int nseg = 0;
    CatenarySegment seg[CATENARY_MAX_SEGMENTS] = {};
};

// Span and height of the line for the fairlead forces (H > 0).
void catenary_span_height(const CatenaryLine& c, double H, double V, double& X, double& h);

// d(X, h)/d(H, V) at (H, V): J[0] = dX/dH, J[1] = dX/dV, J[2] = dh/dH,
// J[3] = dh/dV; where the line lifts off the seabed, from the side the
// forces lie on.
void catenary_jacobian(const CatenaryLine& c, double H, double V, double J[4]);

// How far the line with the fairlead forces (H, V) passes below the
// seabed (normal to it, m), where it hangs parallel to the seabed above a
// buoy that lifts it again; -infinity where it does not hang so.  Such a
// line would rest on the seabed twice.
double catenary_dip(const CatenaryLine& c, double H, double V);

// False when the line with tension T at the fairlead and height h has no
// configuration that keeps within max_dip of the seabed (every one would
// hang below it above a buoy); true where one exists or the seabed is not
// level (not searched).
bool catenary_tension_has_shape(const CatenaryLine& c, double T, double h, double max_dip);

// Fairlead forces of the line spanning X with height h (Newton on the
// closed form).  False when no solution is found (the line too short, or no
// convergence); H and V are then unchanged.  J, when given, receives the
// slopes at the solution as catenary_jacobian gives them.
bool catenary_forces_for_span(const CatenaryLine& c, double X, double h, double& H, double& V,
                              double* J = nullptr);

// The shortest span at which the line, resting on the seabed, still keeps
// a horizontal force: at that span it hangs straight down from the
// fairlead (height h above the anchor) to the seabed and lies along the
// seabed to the anchor; at a shorter one it is slacker than any catenary.
// False when the line has no seabed or is too short to reach it.
bool catenary_slack_span(const CatenaryLine& c, double h, double& X);

// Fairlead forces of the line with tension T at the fairlead and height h;
// false when none is found.  V0, when within (0, T), is the vertical force
// the iteration starts from (a neighbouring configuration's).  J and dip,
// when given, receive the slopes and the dip at the solution as
// catenary_jacobian and catenary_dip give them.
bool catenary_forces_for_tension(const CatenaryLine& c, double T, double h, double& H, double& V,
                                 double V0 = 0.0, double* J = nullptr, double* dip = nullptr);

}  // namespace talvex
