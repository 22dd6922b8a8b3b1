// Finite-element configuration of one mooring line: the cable model is built
// from the line's characteristic (segments, buoys, bottom), solved in stages
// (first stage, bottom continuation, current) and turned into the fairlead
// forces, anchor tension, suspended and grounded lengths and the node
// profile.  Also the dof numbering and band width of the cable model.
#pragma once

#include <span>
#include <vector>

#include "statics/cable_model.hpp"
#include "statics/fem_driver.hpp"

namespace talvex {

// Largest number of dofs of one element that BAND_WIDTH handles.
inline constexpr int FEM_MAX_ELEMENT_DOFS = 32;
// Most runs of the bottom continuation.
inline constexpr int FEM_MAX_CONTINUATION_RUNS = 20;

// The state that lives from call to call of the finite-element line routines
// (one for the whole program; calls must not interleave).
struct FEM_LINE_STATE {
    CABLE_MODEL model;           // arrays reused while their sizes stay
    CableDriverControl control;  // parameters of the attempt in force
    std::vector<double> stored;  // configuration of the last successful first stage
    bool has_stored = false;
    int stored_nnod = 0;         // its number of nodes
    int stored_line = 0;         // and the line it was computed for
    std::vector<double> backup;  // coordinates kept by the bottom continuation
    float rlump_step = 0.0f;     // step of the bottom continuation
    int continuation_count = 0;
    int ndump = 0;              // dump records of the solver (not written here)
    long iterations = 0;        // Newton iterations of the last LICON2 call
    long total_iterations = 0;  // Newton iterations since the last reset
    // Force range of the finite-element characteristic (N).
    float THMIN = 0.0f;
    float THMAX = 0.0f;
    float Tt = 0.0f;
};

FEM_LINE_STATE& fem_line_state();
// Back to the start-up state: no model arrays, no stored configuration, no
// force range.
void reset_fem_line_state();

// Turns dof status codes into equation numbers: 0 free (numbered 1, 2, ...
// and counted in neq), 1 held (0, counted in nfixed), negative linked (copied,
// counted in nlinked); any other code is left alone.
void NUMBER_DOFS(std::span<const int> status, int n, std::span<int> dofnum, int& neq, int& nlinked,
                 int& nfixed);

// Band width of an element's list of n dof numbers: largest minus smallest
// positive equation number plus 1 (0 when none is positive).
void ELEMENT_BANDWIDTH(std::span<const int> list, int n, int& band);

// Band width of the system: conn holds nnpe node numbers per element, dofnum
// ndpe / nnpe dofs per node.  mband is -1 when an element has more than
// FEM_MAX_ELEMENT_DOFS dofs or ndpe is not a multiple of nnpe.
void BAND_WIDTH(std::span<const int> conn, int nel, std::span<const int> dofnum, int nnpe, int ndpe,
                int& mband);

// Static configuration of line `line` (its characteristic must be of the
// finite-element type).  mode 1: the horizontal fairlead force fxtop is
// given; any other mode: the horizontal distance xdist.  Depths positive
// down.  Current: ncurp levels of curdep (depth), curx (in the line's plane)
// and cury (normal to it).  Node outputs prof (3, nodes), ntens, angl and
// comp must hold at least the line's number of nodes.  istart 1 starts from
// the configuration stored by the last successful call (of the same line).
// status: 0 every output written; otherwise nothing of the results written
// (xdist may hold the start estimate or the distance before the current):
// -1 an error reported, a positive value or other status after the warning
// "Computation of cable configuration failed", or a negative status of the
// current stage returned without a report.
void LICON2(int line, int mode, float zanc, float zfair, int ncurp, std::span<const float> curdep,
            std::span<const float> curx, std::span<const float> cury, std::span<float> prof,
            std::span<float> ntens, std::span<float> angl, std::span<float> comp, float& xdist, float& ttop,
            float& fxtop, float& fytop, float& fztop, float& suspl, float& botlen, float& tanc, int istart,
            float& angtop, int& itdn, int lunit, int& status);

}  // namespace talvex
