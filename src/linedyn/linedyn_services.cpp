// The table of replaceable routines of the line model, filled with the
// real ones.
#include "linedyn/linedyn_services.hpp"

#include <algorithm>

#include "linedyn/freadm.hpp"
#include "linedyn/qel.hpp"
#include "utility/params.hpp"

namespace talvex {

LinedynServices& linedyn_services() {
    static LinedynServices table;
    static bool filled = false;
    if (!filled) {
        // The flag is set before the reset because the reset calls this function again; set
        // afterwards, that inner call would start another reset and recurse without end.
        filled = true;
        reset_linedyn_services();
    }
    return table;
}

void reset_linedyn_services() {
    LinedynServices& t = linedyn_services();
    t.FEM_VESSEL_RAO_PREP = FEM_VESSEL_RAO_PREP;
    t.PRASS = PRASS;
    t.BUILDFEM = buildfem_model;
    t.BUILDSYS = buildsys_model;
    t.COMSOL = COMSOL;
    t.FD_TVQ = fd_tvq_model;
    t.allocation_probe = nullptr;
    t.model_built = nullptr;
    t.sea_state_pass = nullptr;
    t.threads = 0;
}

// Only a positive table count wins; zero or a negative count falls back to THREADS_WANTED().
int LINEDYN_THREADS() {
    if (const int t = linedyn_services().threads; t > 0) return t;
    return THREADS_WANTED();
}

bool REAL_COMSOL() {
    using Pointer = void (*)(std::span<double>, std::span<double>, std::span<const int>, double, int, int, int, int,
                             int&);
    // target yields null when the table holds a lambda or any other callable type, so only a plain
    // pointer to COMSOL counts as real.
    const Pointer* p = linedyn_services().COMSOL.target<Pointer>();
    return p != nullptr && *p == &COMSOL;
}

}  // namespace talvex
