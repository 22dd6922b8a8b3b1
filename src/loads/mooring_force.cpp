#include "loads/mooring_force.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "services/tvqerr.hpp"
#include "numerics/kinematics.hpp"
#include "model/line_geometry.hpp"
#include "statics/characteristic_tables.hpp"
#include "loads/vessel_turn.hpp"

namespace talvex {

namespace {

void mooring_force(std::span<const float> pos, std::span<float> force, int unit, int& status,
                   float* tensions) {
    const bool six = pos.size() == 6;
    const std::size_t ncomp = six ? 6 : 3;
    if (force.size() < ncomp) throw std::invalid_argument("FMMOOR: force vector too short");
    const float psi = six ? pos[5] : (pos.size() >= 3 ? pos[2] : 0.0f);

    MOORING_SYSTEM& ms = mooring_system();
    const int nlin = std::clamp<int>(mooring_sizes()(MS_NLIN), 0, MAX_LINES);

    // The sum is built here and handed out only when every line succeeded,
    // so a failed lookup never leaves a partial force with the caller.
    std::array<float, 6> sum{};
    std::array<float, MAX_LINES> slot{};
    bool any_intact = false;
    // The vessel's rotation is the same for every line.
    const VesselRotation rotation = six ? kept_vessel_rotation(pos[3], pos[4], pos[5]) : VesselRotation{};
    const HeadingTurn heading = six ? HeadingTurn{rotation.cos_yaw, rotation.sin_yaw} : heading_turn(psi);
    const float cos_psi = heading.c;
    const float sin_psi = heading.s;

    // The error flag is tested for the lookups of this call: one left set
    // by an earlier report does not stop the sum (and is still set after).
    const ErrorFlagWatch flag;
    for (int i = 1; i <= nlin; ++i) {
        const int line = ms.line_list(i);
        const bool intact = ms.intact(line) != 0;  // also checks the line number
        slot[static_cast<std::size_t>(line - 1)] = 0.0f;
        if (!intact) continue;
        any_intact = true;
        const int c = ms.lichar(line);
        const float fairlead[3] = {ms.tpx1(line), ms.tpx2(line), ms.tpx3(c)};
        const float anchor[3] = {ms.x1ganc(line), ms.x2ganc(line), ms.x3ganc(c)};

        float d[2] = {0.0f, 0.0f}, v = 0.0f;
        int geo = 0;
        if (six)
            ANCHOR_VECTOR(fairlead, pos.first<6>(), rotation, anchor, d, v);
        else
            ANCHOR_VECTOR(fairlead, pos, anchor, d, v, geo);
        if (geo < 0) {
            TVQERR("FMMOOR", 1, {"Error in ANDIST_D. Wrong number of DOFS"}, SEVERITY_ERROR, unit);
            status = -1;
            return;
        }
        const float h = std::sqrt(d[0] * d[0] + d[1] * d[1]);

        // A lookup that fails has written its report and raised the error
        // flag: the sum stops at that line.
        float T = 0.0f;
        float tc[3] = {0.0f, 0.0f, 0.0f};
        GET_LINESTATIC_FROM_DISTANCE(line, h - ms.xwinch(line), v, &T, tc);
        if (flag.raised()) {
            status = -1;
            return;
        }
        slot[static_cast<std::size_t>(line - 1)] = T;

        // Direction to the anchor in vessel axes, its cosine and sine taken
        // from the horizontal vector and the heading; TY lies a quarter
        // turn further from x1 towards x2 than TX.  A fairlead right above
        // its anchor has the direction 0.
        float cb = 1.0f, sb = 0.0f;
        if (!(std::fabs(d[0]) < 1.0e-20f && std::fabs(d[1]) < 1.0e-20f)) {
            cb = d[0] / h;
            sb = d[1] / h;
        }
        const float ca = cb * cos_psi + sb * sin_psi;
        const float sa = sb * cos_psi - cb * sin_psi;
        const float D = tc[0] * ca - tc[1] * sa;
        const float E = tc[0] * sa + tc[1] * ca;
        if (!six) {
            sum[0] += D;
            sum[1] += E;
            sum[2] += fairlead[0] * E - fairlead[1] * D;
        } else {
            const float pull[3] = {D, E, tc[2]};
            float F[3];
            TILT_ROTATE(F, pull, rotation);
            float M[3];
            XVECPR(fairlead, F, M);
            for (int k = 0; k < 3; ++k) {
                sum[static_cast<std::size_t>(k)] += F[k];
                sum[static_cast<std::size_t>(k + 3)] += M[k];
            }
        }
    }

    std::copy_n(sum.begin(), ncomp, force.begin());
    if (any_intact) status = 0;
    if (tensions != nullptr) {
        for (int i = 1; i <= nlin; ++i) {
            const int line = ms.line_list(i);
            tensions[line - 1] = ms.intact(line) != 0 ? slot[static_cast<std::size_t>(line - 1)] : 0.0f;
        }
    }
}

}  // namespace

void FMMOOR(std::span<const float> pos, std::span<float> force, int unit, int& status) {
    mooring_force(pos, force, unit, status, nullptr);
}

void FMMOOR(std::span<const float> pos, std::span<float> force, int unit, int& status,
            std::span<float, MAX_LINES> line_tension_at_fairlead) {
    mooring_force(pos, force, unit, status, line_tension_at_fairlead.data());
}

}  // namespace talvex
