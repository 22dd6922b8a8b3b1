// Incremental Newton-Raphson solution of the finite-element cable model.
#pragma once

#include <cstddef>
#include <vector>

#include "statics/cable_model.hpp"

namespace talvex {

// One increment as CABSOL ran it (for tests and diagnostics).
struct CableIncrementTrace {
    int increment = 0;       // 1-based increment number; 0 the attempt on the whole start unbalance
    float delta = 0.0f;      // increment of the scaling factor
    float scale = 0.0f;      // remaining fraction s of the start unbalance
    double tolerance = 0.0;  // norm limit in force for this increment
    bool springs = false;    // artificial diagonal springs added
    int iterations = 0;      // assemblies used
    int status = 0;          // status of the increment
};

// Finds the equilibrium of the model for one pass; returns the total number
// of iterations (those of a failed attempt on the whole start unbalance
// included).  status: 0 converged, 1 the last increment did not converge,
// -1 failure (element, band solver, or a model the solver cannot take).
// ndump is increased by the dump records written.  When trace is given, one
// entry per increment is appended.
int CABSOL(CABLE_MODEL& m, const CablePassControl& pass, int& ndump, int& status,
           std::vector<CableIncrementTrace>* trace = nullptr);

// The Newton iteration of one increment on the target vector resid (the
// model's resid, or res0 for the start assembly).  maxit: in the maximum,
// out the assemblies done (trials of the line search included).  status 0
// converged (or no iteration asked), 1 not converged, -1 error.
//
// Each Newton step is checked at the next assembly: when the unbalanced
// force has not fallen enough, the coordinates go back along the step
// (backtracking line search).  predicted > 0 says that the caller has moved
// the coordinates by m.step from a state whose unbalanced force for this
// increment had the norm `predicted`; that move is checked the same way.
void BCAFE3(CABLE_MODEL& m, std::vector<double>& resid, double tol, bool springs, int ipred, float cofac,
            float vafac, float pred, float& astif, int& maxit, bool use_start, int iudump,
            std::vector<std::byte>* dumpbuf, int& status, double predicted = 0.0);

// Checks that the model's arrays, numbers and band width fit together;
// returns 0, or -1 after writing the reason (unit >= 1).
int cable_model_check(const CABLE_MODEL& m);

double VNORM(const double* x, int n, int inorm);
double ARTSTF(float cofac, float vafac, float pred, int ipred, int it, int maxit, float astif);
double EXPDEC(double x, double p, double pred);
void ADDDIA(int n, double* sysmat, double a);
double DIAMEA(const double* sysmat, int n);
void UPDCRD(int ndof, const int* idnum, double* coord, const double* resid);

void NODPRT(const CABLE_MODEL& m);
void ELFPRT(const CABLE_MODEL& m);
void ELQPRT(const CABLE_MODEL& m);

}  // namespace talvex
