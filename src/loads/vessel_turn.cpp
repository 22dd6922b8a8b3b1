/*
 * Keeps the cosine and sine of the last few angles in a least-recently-used table, and one vessel
 * rotation, each keyed by the exact bits of its angles. A kept result is therefore the same value
 * a fresh evaluation would give. The state is process-wide and is cleared by reset_kept_turns.
 */
#include "loads/vessel_turn.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace talvex {
namespace {

// Bit pattern used as the key, so 0.0 and -0.0 occupy different slots.
std::uint32_t bits_of(float a) {
    std::uint32_t b = 0;
    std::memcpy(&b, &a, sizeof b);
    return b;
}

struct KeptTurns {
    struct Slot {
        bool valid = false;
        std::uint32_t bits = 0;
        std::uint64_t used = 0;  // when last asked for
        HeadingTurn turn{};
    };
    std::array<Slot, HEADING_TURN_SLOTS> slots{};
    std::uint64_t clock = 0;
    bool rotation_valid = false;
    std::array<std::uint32_t, 3> rotation_bits{};
    VesselRotation rotation{};
};

KeptTurns& kept() {
    static KeptTurns k;
    return k;
}

}  // namespace

HeadingTurn heading_turn(float angle) {
    KeptTurns& k = kept();
    const std::uint32_t b = bits_of(angle);
    // The clock grows by one on every call, so a smaller used value means asked for longer ago.
    ++k.clock;
    // The angle's slot, or else the one asked for longest ago.
    KeptTurns::Slot* oldest = &k.slots[0];
    for (KeptTurns::Slot& s : k.slots) {
        if (s.valid && s.bits == b) {
            s.used = k.clock;
            return s.turn;
        }
        // An empty slot is taken before any filled one, since its used stays 0.
        if (!s.valid || s.used < oldest->used) oldest = &s;
    }
    KeptTurns::Slot& s = *oldest;
    s.used = k.clock;
    s.turn = {std::cos(angle), std::sin(angle)};
    s.bits = b;
    s.valid = true;
    return s.turn;
}

const VesselRotation& kept_vessel_rotation(float roll, float pitch, float yaw) {
    KeptTurns& k = kept();
    const std::array<std::uint32_t, 3> b = {bits_of(roll), bits_of(pitch), bits_of(yaw)};
    // Only one rotation is kept; any change in roll, pitch or yaw recomputes it.
    if (!k.rotation_valid || k.rotation_bits != b) {
        k.rotation = VESSEL_ROTATION(roll, pitch, yaw);
        k.rotation_bits = b;
        k.rotation_valid = true;
    }
    return k.rotation;
}

void reset_kept_turns() { kept() = KeptTurns{}; }

}  // namespace talvex
