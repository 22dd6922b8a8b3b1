/*
 * Spreads a requested surge, sway and yaw force over the thrusters under positioning control and
 * keeps each thruster within its capacity. THRALL checks the tables, sets the control factors
 * while built is not 1, and takes the unconstrained allocation from OPTFOR. If a thruster is
 * overloaded, it either clips the force or runs search() three times. Each search bisects on the
 * yaw fraction, while interval() intersects the ranges of a scaling multiplier allowed by each
 * thruster. The achieved total is then summed back into force through the angle cache of
 * THRUSTER_TURN.
 */
#include "loads/thrust_allocation.hpp"
#include "utility/math_constants.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "services/tvqerr.hpp"
#include "dialogue/dlg_switches.hpp"
#include "loads/distribution_lsq.hpp"
#include "numerics/kinematics.hpp"
#include "platform/fio/format.hpp"

namespace talvex {
namespace {

constexpr float BIG = 1.0e30f;
constexpr float TINY = 1.0e-6f;
constexpr int HALVINGS = 14;

// Keeps divisors off zero: a magnitude up to 1e-6 becomes 1e-6 with its sign kept, and exact zero
// becomes +1e-6.
float keep_off_zero(float a) {
    if (std::fabs(a) <= TINY) return a < 0.0f ? -TINY : TINY;
    return a;
}

struct SearchResult {
    float s = 0.0f;
    float L = 0.0f;
    float U = 0.0f;
};

// The intervals of the multiplier t, for the yaw fraction s, that keep
// every controlled thruster within capacity in search kind (1 surge
// scaled, 2 sway scaled, 3 both).
bool interval(int kind, float s, int T, int ld, const float* ytab, const float* factor,
              const int* type, const float* signed_cap, float& L, float& U) {
    // Each controlled thruster narrows [L, U]. With no thruster controlled, the interval stays
    // [-1e30, 1e30] and counts as feasible.
    L = -BIG;
    U = BIG;
    bool azimuth_ok = true;
    auto Yv = [ytab, ld](int k, int r) { return ytab[k + (r - 1) * ld]; };
    for (int i = 0; i < T; ++i) {
        if (!(factor[i] > 0.0f)) continue;
        const float c = signed_cap[i];
        const int k1 = 2 * i, k2 = 2 * i + 1;
        // For an azimuth thruster, t (p, q) + (P, Q) must have length at most |c|, so a t^2 + b t
        // + cc <= 0. Example: p = 1, q = 0, P = 0, Q = 3, c = 5 give a = 1, b = 0, cc = -16, h =
        // 0, root 4, so t lies in [-4, 4].
        if (type[i] == 1) {
            float p, q, P, Q;
            const float e1 = s * Yv(k1, 3), e2 = s * Yv(k2, 3);
            if (kind == 1) {
                p = Yv(k1, 1), q = Yv(k2, 1), P = Yv(k1, 2) + e1, Q = Yv(k2, 2) + e2;
            } else if (kind == 2) {
                p = Yv(k1, 2), q = Yv(k2, 2), P = Yv(k1, 1) + e1, Q = Yv(k2, 1) + e2;
            } else {
                p = Yv(k1, 1) + Yv(k1, 2), q = Yv(k2, 1) + Yv(k2, 2), P = e1, Q = e2;
            }
            const float a = keep_off_zero(p * p + q * q);
            const float b = 2.0f * (p * P + q * Q);
            const float cc = P * P + Q * Q - c * c;
            const float h = b / (2.0f * a);
            const float d = h * h - cc / a;
            // No real root, or a single touching one, means no multiplier brings this thruster
            // within capacity. The loop still narrows [L, U] over the other thrusters, but the
            // result is infeasible.
            if (d <= 0.0f) {
                azimuth_ok = false;
                continue;
            }
            const float root = std::sqrt(d);
            const float lo = -h - root, hi = -h + root;
            if (lo > L) L = lo;
            if (hi < U) U = hi;
        } else {
            // A fixed-direction thruster uses only its first component, with -|c| <= a t + b + e
            // <= |c|. Example: a = 2, b = 1, e = 0, c = 5 give t1 = 2 and t2 = -3, so t lies in
            // [-3, 2].
            const float y1 = Yv(k1, 1), y2 = Yv(k1, 2), e = s * Yv(k1, 3);
            float a, b;
            if (kind == 1) {
                a = y1, b = y2;
            } else if (kind == 2) {
                a = y2, b = y1;
            } else {
                a = y1 + y2, b = 0.0f;
            }
            a = keep_off_zero(a);
            const float t1 = (c - b - e) / a, t2 = (-c - b - e) / a;
            const float lo = t1 < t2 ? t1 : t2, hi = t1 < t2 ? t2 : t1;
            if (lo > L) L = lo;
            if (hi < U) U = hi;
        }
    }
    return azimuth_ok && L <= U;
}

// Bisection over the yaw fraction from s = 1.  The result is the last
// feasible evaluation; with none, s = 0 and the multiplier 0 (no thrust),
// so that an infeasible search can never hand out unbounded forces.
SearchResult search(int kind, int T, int ld, const float* ytab, const float* factor, const int* type,
                    const float* signed_cap) {
    SearchResult best;
    bool found = false;
    float s = 1.0f, step = 1.0f, L = 0.0f, U = 0.0f;
    bool feasible = interval(kind, s, T, ld, ytab, factor, type, signed_cap, L, U);
    if (feasible) return SearchResult{s, L, U};
    // Each halving moves s up after a feasible step and down after an infeasible one: 0.5, then
    // 0.75 or 0.25, and so on. Fourteen halvings end at steps of 1/16384.
    for (int n = 0; n < HALVINGS; ++n) {
        step *= 0.5f;
        s = feasible ? s + step : s - step;
        feasible = interval(kind, s, T, ld, ytab, factor, type, signed_cap, L, U);
        if (feasible) {
            best = SearchResult{s, L, U};
            found = true;
        }
    }
    if (!found) best = SearchResult{0.0f, 0.0f, 0.0f};
    return best;
}

}  // namespace

ThrusterTurn THRUSTER_TURN(int i, float angle) {
    struct Kept {
        bool valid = false;
        std::uint32_t bits = 0;
        ThrusterTurn turn{};
    };
    // One slot per thruster index, shared by every caller. An entry is reused only when the bit
    // pattern of the angle matches, so 0.0 and -0.0 count as different angles.
    static std::array<Kept, THRUSTER_TURN_SLOTS> kept;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &angle, sizeof bits);
    if (i < 0 || i >= THRUSTER_TURN_SLOTS) return {std::cos(angle), std::sin(angle)};
    Kept& k = kept[static_cast<std::size_t>(i)];
    if (!k.valid || k.bits != bits) {
        k.turn = {std::cos(angle), std::sin(angle)};
        k.bits = bits;
        k.valid = true;
    }
    return k.turn;
}

void THRALL(float* force, const int* mask, int heading_priority, int T, int Tmax, const float* cap,
            float* tforce, float* tdir, const float* x, const float* y, const int* type,
            const int* ithrdp, float* gain, float* amat, int& built, int unit, int& status,
            float* factor, float* ytab, float* work, int work_size) {
    // Too small a work area or too many thrusters is reported, and status -1 is returned before
    // any output is written.
    if (work_size < 25 * Tmax) {
        TVQERR("THRALL", 2,
               {"Insufficient workspace. Needed:" + fio::edit_I(25 * Tmax, 5) + ". Available:" +
                fio::edit_I(work_size, 5)},
               SEVERITY_ERROR, unit);
        status = -1;
        return;
    }
    if (T > Tmax) {
        TVQERR("THRALL", 3,
               {"Too many thrusters for the allocation tables:" + fio::edit_I(T, 5) + ". Room for:" +
                fio::edit_I(Tmax, 5)},
               SEVERITY_ERROR, unit);
        status = -1;
        return;
    }
    if (T < 0) T = 0;

    // The factors and the component count are worked out only while built is not 1. An azimuth
    // thruster gives two force components and any other thruster one, and there must be at least
    // as many components as controlled directions.
    if (built != 1) {
        int components = 0;
        for (int i = 0; i < T; ++i) {
            factor[i] = ithrdp[i] == 2 ? 1.0f : 0.0f;
            if (ithrdp[i] == 2) components += type[i] == 1 ? 2 : 1;
        }
        int controlled = 0;
        for (int r = 0; r < 3; ++r)
            if (mask[r] != 0) ++controlled;
        if (components < controlled) {
            TVQERR("THRALL", 1, {"Not enough available thrusters to do allocation"}, SEVERITY_ERROR, unit);
            status = -1;
            return;
        }
    }

    const int ld = 2 * Tmax;
    // The request is copied because force is overwritten with the achieved force at the end, while
    // the partial solutions still need the request.
    const float request[3] = {force[0], force[1], force[2]};
    // Work area: A^T (6 Tmax), weights (2 Tmax), starting values (2 Tmax),
    // solution (2 Tmax), A^T B^-1 (6 Tmax).
    float* w_at = work;
    float* w_d = work + 6 * Tmax;
    float* w_x0 = work + 8 * Tmax;
    float* w_y = work + 10 * Tmax;
    float* w_atbi = work + 12 * Tmax;
    int opt_status = 0;
    OPTFOR(PI_F, unit, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, cap, T, type, x,
           y, factor, request, mask, nullptr, tforce, tdir, built, ld, gain, amat, w_at, w_d, w_x0, w_y,
           w_atbi, opt_status);
    if (opt_status != 0) {
        status = -1;
        return;
    }
    status = 0;

    bool overloaded = false;
    for (int i = 0; i < T; ++i)
        if (factor[i] > 0.0f && std::fabs(tforce[i]) > std::fabs(cap[i])) overloaded = true;

    // Without heading priority, or with yaw uncontrolled, each overloaded thruster is set to its
    // capacity with its sign kept. The other thrusters keep their unconstrained forces, so the
    // total can miss the request in any direction.
    if (overloaded && (heading_priority == 0 || mask[2] == 0)) {
        for (int i = 0; i < T; ++i) {
            if (factor[i] > 0.0f && std::fabs(tforce[i]) > std::fabs(cap[i]))
                tforce[i] = tforce[i] >= 0.0f ? std::fabs(cap[i]) : -std::fabs(cap[i]);
        }
    } else if (overloaded) {
        // Partial solutions per degree of freedom; the capacity carries the
        // sign of the unconstrained force.  The signed capacities use the
        // solution column of the work area, no longer needed.
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 2 * T; ++k) ytab[k + r * ld] = gain[k + r * ld] * request[r];
        float* signed_cap = w_y;
        for (int i = 0; i < T; ++i) signed_cap[i] = tforce[i] >= 0.0f ? std::fabs(cap[i]) : -std::fabs(cap[i]);

        // Kind 1 scales surge by t, kind 2 scales sway and kind 3 scales both, each with the yaw
        // part scaled by s. Each search returns the last feasible s it found and the interval of t
        // at that s.
        SearchResult res[3];
        for (int kind = 1; kind <= 3; ++kind)
            res[kind - 1] = search(kind, T, ld, ytab, factor, type, signed_cap);

        int chosen;
        float s;
        // If any search had to cut yaw, the largest s wins; a tie between the first two goes to
        // sway, and the third wins only when strictly larger. If all keep full yaw, the search
        // whose upper multiplier U loses the least force wins, and e3 measures that loss on the
        // horizontal resultant.
        if (res[0].s <= 0.9999f || res[1].s <= 0.9999f || res[2].s <= 0.9999f) {
            chosen = res[0].s > res[1].s ? 1 : 2;
            if (res[2].s > res[chosen - 1].s) chosen = 3;
            s = res[chosen - 1].s;
        } else {
            s = 1.0f;
            const float e1 = std::fabs((1.0f - res[0].U) * request[0]);
            const float e2 = std::fabs((1.0f - res[1].U) * request[1]);
            const float e3 =
                std::fabs(1.0f - res[2].U) * std::sqrt(request[0] * request[0] + request[1] * request[1]);
            chosen = e2 <= e1 ? 2 : 1;
            const float e_taken = chosen == 2 ? e2 : e1;
            if (e3 < e_taken) chosen = 3;
        }
        float t1 = 1.0f, t2 = 1.0f;
        if (chosen == 1) {
            t1 = res[0].U;
        } else if (chosen == 2) {
            t2 = res[1].U;
        } else {
            t1 = t2 = res[2].U;
        }
        for (int i = 0; i < T; ++i) {
            if (!(factor[i] > 0.0f)) continue;
            const int k1 = 2 * i, k2 = 2 * i + 1;
            // The chosen directions take the upper end U of their interval, and an unscaled
            // direction keeps 1. An azimuth thruster gets its magnitude and direction from its two
            // components, and a fixed one takes its first component as a signed force.
            const float c1 = t1 * ytab[k1] + t2 * ytab[k1 + ld] + s * ytab[k1 + 2 * ld];
            const float c2 = t1 * ytab[k2] + t2 * ytab[k2 + ld] + s * ytab[k2 + 2 * ld];
            if (type[i] == 1) {
                tforce[i] = std::sqrt(c1 * c1 + c2 * c2);
                tdir[i] = ATAN2_0_2PI(PI_F, c2, c1);
            } else {
                tforce[i] = c1;
            }
        }
    }

    // Achieved force of the controlled thrusters.
    float f1 = 0.0f, f2 = 0.0f, m = 0.0f;
    // Only controlled thrusters count, so force now holds what they deliver. This can fall short
    // of the request after clipping or scaling.
    for (int i = 0; i < T; ++i) {
        if (!(factor[i] > 0.0f)) continue;
        const ThrusterTurn turn = THRUSTER_TURN(i, tdir[i]);
        const float fc = tforce[i] * turn.c;
        const float fs = tforce[i] * turn.s;
        f1 += fc;
        f2 += fs;
        m += x[i] * fs - y[i] * fc;
    }
    force[0] = f1;
    force[1] = f2;
    force[2] = m;

    // With the results switch above 3, each thruster at 99.9 % of capacity or more is listed,
    // numbered from 1.
    if (DLG_GET_SWITCH(SW_IRESU) > 3) {
        for (int i = 0; i < T; ++i) {
            if (factor[i] > 0.0f && std::fabs(tforce[i]) > 0.999f * std::fabs(cap[i]))
                fio::write_fmt(unit, "(/,' **** Thruster',I3,' reaches capacity')", {i + 1});
        }
    }
}

}  // namespace talvex
