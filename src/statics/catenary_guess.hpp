// Closed-form elastic catenary of one uniform line, the first guess and the
// Newton slopes of the shooting solutions.  The line (unstretched length L,
// weight in water w per unstretched metre, stiffness EA) hangs from the
// fairlead down to an anchor X away horizontally and h lower, optionally
// resting on a seabed through the anchor that rises by the angle slope
// towards the fairlead (the grounded part straight and without friction).  H and V are the horizontal
// and vertical force components at the fairlead.  Double precision.
#pragma once

namespace talvex {

struct UniformCatenary {
    double L = 0.0, w = 0.0, EA = 0.0;
    bool seabed = true;
    double slope = 0.0;  // rad
};

// Span and height of the line for the fairlead forces (H > 0).
void catenary_span_height(const UniformCatenary& c, double H, double V, double& X, double& h);

// d(X, h)/d(H, V) at (H, V): J[0] = dX/dH, J[1] = dX/dV, J[2] = dh/dH,
// J[3] = dh/dV.
void catenary_jacobian(const UniformCatenary& c, double H, double V, double J[4]);

// Fairlead forces of the line spanning X with height h (Newton on the
// closed form).  False when no solution is found (the line too short, or no
// convergence); H and V are then unchanged.
bool catenary_forces_for_span(const UniformCatenary& c, double X, double h, double& H, double& V);

// Fairlead forces of the line with tension T at the fairlead and height h;
// false when none is found.
bool catenary_forces_for_tension(const UniformCatenary& c, double T, double h, double& H, double& V);

}  // namespace talvex
