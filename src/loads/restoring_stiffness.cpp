#include "loads/restoring_stiffness.hpp"
#include "utility/math_constants.hpp"

#include "numerics/kinematics.hpp"
#include "loads/mooring_force.hpp"

namespace talvex {

namespace {

}  // namespace

void MOORING_STIFFNESS(std::span<const float, 6> p0, StiffnessMatrix& K, int unit, int& status) {
    const float dx[6] = {2.0f, 2.0f, 2.0f, 2.0f / DEG_PER_RAD_F, 2.0f / DEG_PER_RAD_F, 2.0f / DEG_PER_RAD_F};
    const float roll0 = p0[3], pitch0 = p0[4], yaw0 = p0[5];

    // The vessel origin in the reference vessel axes.
    float t[3], xb[3];
    ROTATE_2D_INV(t, std::span<const float>(p0.data(), 3), yaw0);
    TILT_ROTATE(xb, t, roll0, pitch0);

    // G: the force and moment at x in the reference vessel axes.
    auto reaction = [&](const std::array<float, 6>& x, std::array<float, 6>& G) {
        // Translations along the reference axes; a rotation turns the vessel
        // about its own origin, which stays where it is.
        std::array<float, 6> p{};
        ROTATE_6DOF(p.data(), x.data(), roll0, pitch0, yaw0);
        p[3] = x[3];
        p[4] = x[4];
        p[5] = x[5];
        std::array<float, 6> f{};
        int st = 0;
        FMMOOR(p, f, unit, st);
        if (st < 0) return false;
        for (int part = 0; part < 2; ++part) {
            float g[3], h[3];
            ROTATE_6DOF(g, f.data() + 3 * part, x[3], x[4], x[5]);
            ROTATE_2D_INV(h, std::span<const float>(g, 3), yaw0);
            TILT_ROTATE(G.data() + 3 * part, h, roll0, pitch0);
        }
        return true;
    };

    StiffnessMatrix k{};
    for (int c = 0; c < 6; ++c) {
        std::array<float, 6> xp{xb[0], xb[1], xb[2], roll0, pitch0, yaw0}, xm = xp;
        xp[c] += 0.5f * dx[c];
        xm[c] -= 0.5f * dx[c];
        std::array<float, 6> gp{}, gm{};
        if (!reaction(xp, gp) || !reaction(xm, gm)) {
            status = -1;
            return;
        }
        for (int r = 0; r < 6; ++r) k[r][c] = (gm[r] - gp[r]) / dx[c];
    }
    K = k;
    status = 0;
}

}  // namespace talvex
