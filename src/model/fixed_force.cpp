/*
 * Keeps one fixed force and point of attack for the whole run in a function-local static block,
 * and copies them in and out on request. set_fixedforce and get_fixedforce check each argument's
 * size. On a bad size they report through TVQERR_TEXT under kName and return false. They map a
 * 3-component force onto stored components 0, 1 and 5 through kThreeMap.
 */
#include "model/fixed_force.hpp"

#include "services/tvqerr.hpp"

namespace talvex {
namespace {

constexpr const char* kName = "set_fixedforce";

bool force_size_ok(std::size_t n) {
    if (n == 6 || n == 3) return true;
    TVQERR_TEXT(kName, "Number of components must be 6 or 3", SEVERITY_ERROR);
    return false;
}

bool point_size_ok(std::size_t n) {
    if (n == 3 || n == 2) return true;
    TVQERR_TEXT(kName, "Number of components must be 2 or 3", SEVERITY_ERROR);
    return false;
}

// Stored component of element i of a 3-component force vector.
constexpr std::size_t kThreeMap[3] = {0, 1, 5};

}  // namespace

FIXED_FORCE_BLOCK& fixed_force() {
    static FIXED_FORCE_BLOCK block;
    return block;
}

void reset_fixed_force() { fixed_force() = FIXED_FORCE_BLOCK{}; }

bool set_fixedforce(std::optional<std::span<const float>> force,
                    std::optional<std::span<const float>> point) {
    ERRFLAG_CLEAR();
    FIXED_FORCE_BLOCK& b = fixed_force();
    if (force) {
        // A bad force size returns before the point is looked at; in set_fixedforce a bad point
        // size returns after a good force is already stored.
        if (!force_size_ok(force->size())) return false;
        if (force->size() == 6) {
            for (std::size_t i = 0; i < 6; ++i) b.force[i] = (*force)[i];
        } else {
            // Example: {10, 20, 30} sets force[0] = 10, force[1] = 20 and force[5] = 30; the other
            // three stored components keep their values.
            for (std::size_t i = 0; i < 3; ++i) b.force[kThreeMap[i]] = (*force)[i];
        }
    }
    if (point) {
        if (!point_size_ok(point->size())) return false;
        // A 2-component point writes x and y only, so the stored z is kept.
        for (std::size_t i = 0; i < point->size(); ++i) b.point[i] = (*point)[i];
    }
    return true;
}

bool get_fixedforce(std::optional<std::span<float>> force, std::optional<std::span<float>> point) {
    ERRFLAG_CLEAR();
    const FIXED_FORCE_BLOCK& b = fixed_force();
    if (force) {
        if (!force_size_ok(force->size())) return false;
        if (force->size() == 6) {
            for (std::size_t i = 0; i < 6; ++i) (*force)[i] = b.force[i];
        } else {
            for (std::size_t i = 0; i < 3; ++i) (*force)[i] = b.force[kThreeMap[i]];
        }
    }
    if (point) {
        if (!point_size_ok(point->size())) return false;
        for (std::size_t i = 0; i < point->size(); ++i) (*point)[i] = b.point[i];
    }
    return true;
}

}  // namespace talvex
