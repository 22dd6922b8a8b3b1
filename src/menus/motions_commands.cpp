/*
 * Keeps a single command table for the vessel-motions menus, built with the defaults on first use.
 * The reset function copies a fresh default table over any entries a caller has replaced.
 */
#include "menus/motions_commands.hpp"

#include "menus/precal_command.hpp"
#include "menus/transient_command.hpp"
#include "motions/spec_force.hpp"
#include "motions/vessel_motion.hpp"

namespace talvex {
namespace {

MotionsCommands default_motions_commands() {
    MotionsCommands c;
    // The transfer functions' water depth is not the precalculation's.
    c.PRECAL = [](float, std::span<float> position, int single_line, int& status) {
        PRECAL(position, single_line, status);
    };
    c.VESSEL_MOTION_STATS = VESSEL_MOTION_STATS;
    c.SPEC_FORCE = SPEC_FORCE;
    c.TRAADM = TRAADM;
    return c;
}

}  // namespace

MotionsCommands& motions_commands() {
    static MotionsCommands commands = default_motions_commands();
    return commands;
}

void reset_motions_commands() { motions_commands() = default_motions_commands(); }

}  // namespace talvex
