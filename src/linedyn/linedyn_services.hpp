// Seams of the line-dynamics routines.
#pragma once

#include <functional>
#include <span>

#include "linedyn/fd_sea_state.hpp"
#include "linedyn/fe_model.hpp"

namespace talvex {

// The routines the line model calls through a table, replaceable by tests
// (recording doubles, forced failures).  allocation_probe is called with
// the number of each work array before it is allocated; it may throw
// std::bad_alloc (FREADM numbers its arrays 1 ..; the frequency-domain
// driver 101 .., its results step 201 ..).  model_built sees the assembled
// model.
struct LinedynServices {
    std::function<void(std::span<float>, std::span<float>, std::span<float>, std::span<const float>,
                       std::span<const float>, std::span<const float>)>
        FEM_VESSEL_RAO_PREP;
    std::function<void(std::span<const int>, std::span<const int>, std::span<const int>, std::span<const int>,
                       std::span<const int>, std::span<const int>, int, std::span<int>, std::span<int>,
                       std::span<int>, int&)>
        PRASS;
    std::function<void(FE_LINE_MODEL&, int unit, int& status)> BUILDFEM;
    std::function<void(FE_LINE_MODEL&, std::span<int> buoy_ints, std::span<float> buoy_reals, int unit,
                       int& status)>
        BUILDSYS;
    std::function<void(std::span<double>, std::span<double>, std::span<const int>, double, int, int, int, int,
                       int&)>
        COMSOL;
    std::function<void(FE_LINE_MODEL&, float heading, std::span<float> SIGMA, std::span<float> SIGNIF,
                       std::span<float> EXTREME, std::span<float> TZ, float DURATION, int unit, int& status)>
        FD_TVQ;
    std::function<void(int array_number)> allocation_probe;
    // Shown every sea-state pass of FD_TVQ (1, 2): its iteration count and
    // the driver's work storage as the pass left it.
    std::function<void(int pass, int iterations, const FD_WORK&)> sea_state_pass;
    std::function<void(const FE_LINE_MODEL&)> model_built;
    // Threads that share the frequencies of a sea-state iteration: 0 takes
    // TALVEX_THREADS from the environment, else the cores of the machine.
    int threads = 0;
};
LinedynServices& linedyn_services();
void reset_linedyn_services();

// The threads of the frequency loop: the table's count when set, else
// THREADS_WANTED() (TALVEX_THREADS or the machine's cores).
int LINEDYN_THREADS();

// True while the table holds the real skyline solver (a test double is run
// on one thread, in frequency order).
bool REAL_COMSOL();

}  // namespace talvex
