/*
 * Keeps one function-local static each of the thruster tables, the DP assistance block and the
 * curve sets, each built on its first use. The reset routines assign a newly built value over that
 * same instance, so references returned earlier stay valid and see the start-up state.
 */
#include "model/thruster_system.hpp"

namespace talvex {

namespace {

THRUSTER_ARRAYS make_default_thrusters() {
    THRUSTER_ARRAYS t;
    // The thruster defaults are filled into all MAX_THRUSTERS slots, not only the first nthrus, so
    // a thruster added later starts from them.
    t.ftmax.fill(THRUSTER_DEFAULT_FTMAX);
    t.ithrty.fill(THRUSTER_DEFAULT_ITHRTY);
    t.ithrdp.fill(THRUSTER_DEFAULT_ITHRDP);
    t.control_mask.fill(1);
    t.heading_priority = 1;
    return t;
}

CURVE_SETS make_empty_curves() {
    CURVE_SETS c;
    // Curve-set texts start as blanks rather than zero bytes.
    for (auto& t : c.text) t.fill(' ');
    return c;
}

}  // namespace

THRUSTER_ARRAYS& thruster_arrays() {
    static THRUSTER_ARRAYS thrusters = make_default_thrusters();
    return thrusters;
}

void reset_thruster_arrays() { thruster_arrays() = make_default_thrusters(); }

ATA_SYSTEM& ata_system() {
    static ATA_SYSTEM ata;
    return ata;
}

void reset_ata_system() { ata_system() = ATA_SYSTEM{}; }

CURVE_SETS& curve_sets() {
    static CURVE_SETS curves = make_empty_curves();
    return curves;
}

void reset_curve_sets() { curve_sets() = make_empty_curves(); }

}  // namespace talvex
