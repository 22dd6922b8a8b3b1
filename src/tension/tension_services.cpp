/*
 * Keeps one process-wide table of the line-statics, motion-statistics and line-model routines used
 * by the tension code; it is filled on first use, callers may overwrite entries through the
 * returned reference, and reset_tension_services puts the real routines back.
 */
#include "tension/tension_services.hpp"

#include "linedyn/freadm.hpp"
#include "motions/lf_motion_stats.hpp"
#include "motions/wf_stats.hpp"
#include "statics/linecomp_dispatch.hpp"
#include "tension/line_tension_models.hpp"

namespace talvex {
namespace {

// The two optimisation observers are not set here, so they start empty.
TensionServices real_services() {
    TensionServices s;
    s.LINE_CONFIGURATION = LINE_CONFIGURATION;
    s.F_NODE = F_NODE;
    s.WFSTAT = WFSTAT;
    s.LFSTAT = LFSTAT;
    s.SIMPLEDYN = SIMPLEDYN;
    s.SAFFAC = SAFFAC;
    s.FREADM = FREADM;
    return s;
}

}  // namespace

TensionServices& tension_services() {
    // Built once on the first call; every later call returns this same object.
    static TensionServices services = real_services();
    return services;
}

void reset_tension_services() { tension_services() = real_services(); }

}  // namespace talvex
