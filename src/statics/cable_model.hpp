// The finite-element cable model: the arrays and values the incremental
// Newton solution works on.  Arrays are flat, first index fastest, and hold
// 1-based numbers (nodes, elements, types, equation numbers, dofs); a global
// dof k (1..ndof) belongs to node (k-1)/3+1, direction (k-1)%3+1.
//
// The caller sizes every array before the solution (work arrays included,
// except step, prev and icont0, which the solver sizes itself once per call); the
// solver checks the sizes and the band width once and allocates nothing per
// iteration.
#pragma once

#include <vector>

namespace talvex {

struct CABLE_MODEL {
    int iprint = 0;  // test-print level
    int unit = 0;    // output unit of prints and messages (none when < 1)

    int nel = 0;                                    // number of elements
    int ldcrs = 4;                                  // rows of crsdat
    int ncrsmt = 0;                                 // number of cross-section types (information)
    int ncur = 0;                                   // current levels (or nodes with lcur = -1)
    std::vector<int> icrsmt;                        // (nel) cross-section type
    std::vector<float> crsdat;                      // (ldcrs, types): w, b, cdn, cdt
    std::vector<float> ea;                          // (types) axial stiffness EA (N)
    std::vector<float> eleng;                       // (nel) unstretched length (m)
    std::vector<float> cuxvel;                      // (ncur)
    std::vector<float> cuyvel;                      // (ncur)
    std::vector<float> cuzvel;                      // (ncur)
    std::vector<float> curlev;                      // (ncur) z of each level
    int lcur = 0;                                   // 0 none, 1 x/y profile, 2 x/y/z profile, -1 per node
    std::vector<double> coord;                      // (3, nnod) node coordinates
    std::vector<int> conn;                          // (2, nel) end-1 node, end-2 node
    std::vector<int> idofst;                        // (3, nnod) dof status (printed only)
    int ndof = 0;                                   // 3 * nnod
    int neq = 0;                                    // number of unknowns
    int mband = 0;                                  // band width
    int ibot = 0;                                   // bottom code
    float botdat[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};  // xb yb zb an bn cn bostif redfac (9th printed)
    int nnod = 0;                                   // number of nodes
    int nsprit = 0;                                 // spring types
    int nspri = 0;                                  // springs
    std::vector<int> isprdat;                       // (2, nspri) global dof, spring type
    std::vector<int> isptyp;                        // (2, nsprit) nsp, start index in sprcur
    std::vector<double> sprcur;                     // per type force(1..nsp) then co(1..nsp)
    int nbody = 0;
    int nbtyp = 0;
    int nforc = 0;
    std::vector<int> ifordof;    // (nforc) global dof
    std::vector<double> force;   // (nforc) N
    std::vector<int> ibodat;     // (2, nbody) node, body type
    std::vector<float> btydat;   // (3, nbtyp) w, b, cd
    float epsel = 1e-6f;         // relative accuracy of the element iteration
    int inorm = 3;               // 1 sum, 2 Euclid, other max
    float tolnor = 1e-4f;        // norm limit of the final increment
    int icon = 1;                // 1 displacement norm, other force norm
    std::vector<double> elfor;   // (6, nel) end forces
    std::vector<float> elload;   // (3, nel) element loads
    int ilump = 0;               // load lumping switch
    std::vector<int> icont;      // (nel) contact flags
    float rlump = 1.0f;          // kept fraction of a flagged element's load
    std::vector<int> idnum;      // (3, nnod) equation numbers, 0 suppressed
    std::vector<double> resid;   // (neq) work
    std::vector<double> sysmat;  // (neq, mband) work
    std::vector<double> resst;   // (neq) work
    std::vector<double> res0;    // (neq) work
    std::vector<double> step;    // (neq) work: last Newton step, kept for the line search
    std::vector<double> prev;    // (ndof, 2) work: converged coordinates of the increments before
    std::vector<int> icont0;     // (nel) work: contact flags on entry, kept for the increments
    int iudump = 0;              // dump unit
    int idump = 0;               // 1 per increment, 2 per iteration, other none
    int iramp = 0;               // 1 ramps cofac down over fixed increments
};

// Control values of one pass of the incremental solution.
struct CablePassControl {
    int maxit = 100;       // iterations per increment
    int idiag = 0;         // increments with artificial diagonal springs
    int incmet = 2;        // 1 fixed, 2 adaptive, other one step
    float cofac = 0.0f;    // constant factor of the artificial stiffness
    float vafac = 0.0f;    // variable factor
    float ipred = 0.0f;    // form of the variable factor (nearest integer)
    float pred = 0.0f;     // exponent or base of the variable factor
    float astif = 0.0f;    // artificial stiffness; <= 0 mean diagonal at it = 1
    float ds = 0.05f;      // basis increment
    float tolinc = 1e-3f;  // norm limit of intermediate increments
    float dsmin = 0.01f;
    float dsmax = 0.25f;
    // Adaptive incrementation only: most Newton iterations asked of the whole
    // start unbalance at once before the increments run (0: none).
    int maxdir = 40;
};

}  // namespace talvex
