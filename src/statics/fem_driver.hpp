// Entry of the finite-element cable solver: checks the current data of a
// cable model, runs one pass of the incremental Newton solution (two passes
// when the bottom contact flags are to be set between them) and, on request,
// prints the model and the resulting element and node tables.
#pragma once

#include "statics/cable_model.hpp"

namespace talvex {

// Number of load-case columns of the solution parameters.
inline constexpr int CABLE_PASSES = 2;

// Control values of the passes: pass p uses column p (1-based).
struct CableDriverControl {
    CablePassControl pass[CABLE_PASSES];
};

// Solves the model for one load case.  The model's own fields carry the
// print level and output unit (m.iprint, m.unit), the current data (m.ncur
// and m.lcur are reset when inconsistent, see below) and the bottom code: the
// solution runs two passes when m.ibot is 3 (contact flags recomputed from
// the first pass's coordinates before the second), else one.
// ndump: out, dump records written over all passes.
// status: 0 equilibrium found; 1 the last increment did not converge;
// -1 failure of the element iteration, the band solver or the
// incrementation; -2 a current given per node whose count is not the number
// of nodes.  iterations, when given, receives the total Newton iterations.
void QUOB_CASANA(CABLE_MODEL& m, const CableDriverControl& control, int& ndump, int& status,
                 long* iterations = nullptr);

// The readable model print: key sizes, elements, cross sections, springs,
// bodies, coordinates, dof status, bottom, current and specified forces, and
// the parameters of every pass.  Written on m.unit (nothing when < 1).
void CABECH(const CABLE_MODEL& m, const CableDriverControl& control, int passes);

// Element tables: end coordinates, end forces and element loads, each on its
// own switch.
void ELPRNT(const CABLE_MODEL& m, bool coordinates, bool forces, bool loads);

}  // namespace talvex
