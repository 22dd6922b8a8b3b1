// The simplified dynamic line model: a one-degree-of-freedom model of the
// transverse response of a mooring line, built from two static
// configurations (mean, and the fairlead moved by twice the standard
// deviation of its motion along the line), whose quadratic drag is
// linearised stochastically.  It gives the transfer function from the
// fairlead motion along the line to the dynamic fairlead tension.
//
// Segment tables as the line's model holds them, one column per segment
// from the anchor up: SEGI(5, nseg) = ieltyp, nel, ibuoy, nea, istrain;
// SEGR(29, nseg) = sleng, dia, emod, emfact, uwiw, watfac, cdn, cdl, brkstr,
// then the nea stresses and the nea strains.
#pragma once

#include <functional>

namespace talvex {

inline constexpr int DYNLIN_MAXFRE = 500;  // frequencies of one call
inline constexpr int DYNLIN_MAXITE = 300;  // steps of the linearisation

// Response of the linearised line at the assumed velocity standard
// deviation x (m/s): per frequency the real and imaginary parts A, B of the
// geometric share H and the velocity integrand C; y is the resulting
// velocity standard deviation (m/s).  NF < 2 gives y = 0.
void LINEARISED_LINE_RESPONSE(float Cq, float Mt, float Mn, float kE, float kG, int NF, const float* omega,
                              const float* Sx, float x, float& y, float* A, float* B, float* C);

// The fixed point x = response(x) by the Pegasus form of regula falsi,
// started from (-0.01 vs, -vs) and (vs, vs) when the true x - response(x)
// at vs is not negative; otherwise the root lies above vs and the bracket
// is widened by doubling from vs until it holds the root.  Returns true on
// convergence with y the last response; steps counts the responses
// evaluated (at most maxite, the one at vs included).
bool PEGASUS_LINEARISE(const std::function<float(float)>& response, float vs, int maxite, float& y,
                       int& steps);

// Elastic stiffness of the segments in series (N/m): 1 / sum L / (A E),
// A = pi (D/2)^2 emfact.  Tmean and Tup hold the node tensions of the mean
// and upper configurations (node 1 at the anchor); a segment with a
// stress-strain curve of several points and istrain other than 1 takes the
// secant modulus between the tensions at its last node.
float ELASTIC_STIFFNESS(int NSEG, const int* SEGI, const float* SEGR, const float* Tmean, const float* Tup);

// Secant modulus (Pa) of the stress-strain curve of nea points (stresses,
// strains) between stresses s1 and s2: strains interpolated, 0 below the
// first stress, extrapolated linearly beyond the last.
float SECANT_MODULUS(int nea, const float* stresses, const float* strains, float s1, float s2);

// The line model of one call: elastic and geometric stiffness (N/m),
// generalised tangential and normal mass (kg), quadratic damping and the
// start velocity vs (m/s) of the linearisation.
struct DynlinModel {
    float kE = 0, kG = 0, Mt = 0, Mn = 0, Cq = 0, vs = 0;
};

// The two static configurations and the model built from them (everything
// of DYNLIN before the linearisation).  status 0, or -1 after a report on
// IUNIT (a failed configuration is reported by the line statics).
void DYNLIN_LINE_MODEL(int LINE, float RHO, float TSTAT, float X, float A, float SIGX, float TZ, int NSEG,
                       int IBOTCO, float ANBOT, float ZF, float ZA, const int* SEGI, const float* SEGR,
                       int LINPTY, float* COORD_UP, float* COORD_MEAN, float* TENS_UP, float* TENS_MEAN,
                       float* WORK, DynlinModel& model, int IUNIT, int& status);

// The transfer function T (N/m) at the NF frequencies omega for the
// fairlead motion spectrum Sx.  Work arrays: COORD_UP, COORD_MEAN (3, n+1),
// TENS_UP, TENS_MEAN, WORK (n+1).  status 0, or -1 after a report on IUNIT;
// on failure T, GDAMPQ, UPSTV, DAMPF and ESHARE are not written.
void DYNLIN(int LINE, float RHO, float TSTAT, float X, float A, int NF, const float* omega, const float* Sx,
            float SIGX, float TZ, int NSEG, int NEL, int IBOTCO, float ANBOT, float ZF, float ZA, int NSI,
            const int* SEGI, const float* SEGR, int LINPTY, float* COORD_UP, float* COORD_MEAN,
            float* TENS_UP, float* TENS_MEAN, float* WORK, float* T, float& GDAMPQ, float& UPSTV,
            float& DAMPF, float& ESHARE, int IUNIT, int& status);

}  // namespace talvex
