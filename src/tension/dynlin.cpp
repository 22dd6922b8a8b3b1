// Simplified dynamic line model: static configurations, stiffness, the
// generalised mass and drag of the suspended part, and the stochastic
// linearisation of the drag.
#include "tension/dynlin.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/mooring_system.hpp"
#include "numerics/tables.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "tension/tension_services.hpp"
#include "utility/math_constants.hpp"
#include "utility/physical_constants.hpp"

namespace talvex {
namespace {

constexpr float SQRT_2_OVER_PI = 0.7978845f;
constexpr float SQRT_8_OVER_PI = 1.595769f;

int seg_int_of(const int* SEGI, int s, int field) { return SEGI[SEG_INT_FIELDS * (s - 1) + field - 1]; }
float seg_real_of(const float* SEGR, int s, int field) { return SEGR[SEG_REAL_FIELDS * (s - 1) + field - 1]; }

// The common head of every failure report.
void error_header(int unit) {
    fio::write_line(unit, "");
    fio::write_line(unit, "");
    fio::write_line(unit, "       ***** ERROR IN ROUTINE DYNLIN *****");
    fio::write_line(unit, "");
}

}  // namespace

void LINEARISED_LINE_RESPONSE(float Cq, float Mt, float Mn, float kE, float kG, int NF, const float* omega,
                              const float* Sx, float x, float& y, float* A, float* B, float* C) {
    const float K = kE + kG;
    const float c = Cq * x;
    float phi = 0.0f;
    for (int i = 0; i < NF; ++i) {
        const float w = omega[i];
        const float m = std::sqrt(Mt * Mt + Mn * Mn * std::cos(phi));
        const float o = kE - m * w * w;
        float h2 = 0.0f;
        if (o <= 0.0f) {
            A[i] = 0.0f;
            B[i] = 0.0f;
            phi = 0.0f;
        } else {
            const float d = K * K + c * c * w * w;
            A[i] = K * o / d;
            B[i] = -o * c * w / d;
            h2 = A[i] * A[i] + B[i] * B[i];
            phi = std::atan(c * w / K);
        }
        C[i] = w * w * Sx[i] * h2;
    }
    // Trapezoidal integral; a single frequency spans no interval.
    float sum = 0.0f;
    for (int i = 1; i < NF; ++i) sum += 0.5f * (C[i - 1] + C[i]) * (omega[i] - omega[i - 1]);
    y = std::sqrt(std::max(sum, 0.0f));
}

bool PEGASUS_LINEARISE(const std::function<float(float)>& response, float vs, int maxite, float& y,
                       int& steps) {
    // f(x) = x - response(x).  The response never exceeds the undamped one,
    // (kE/K) times the velocity deviation of the fairlead, and vs estimates
    // that from sigma_x and Tz; the usual start pair therefore brackets the
    // root with the signs -, + given as (-0.01 vs, -vs) and (vs, vs).  The
    // estimate is only as good as the agreement of sigma_x and Tz with the
    // spectrum that drives the response: when the true f(vs) is negative the
    // root lies beyond vs, where regula falsi on that pair can never go.
    // One response at vs tells which case holds; the bracket is then widened
    // by doubling until f changes sign, and the search runs on true values.
    steps = 0;
    auto converged = [](float f, float yy) {
        if (!std::isfinite(f) || !std::isfinite(yy)) return false;  // an overflowed response settles nothing
        return std::fabs(f) <= 0.01f * std::fabs(yy) || std::fabs(f) <= 1.0e-10f;
    };
    float x1 = -0.01f * vs, f1 = -vs;
    float x2 = vs, f2 = vs;
    if (maxite < 1) return false;
    if (vs > 0.0f) {
        y = response(vs);
        steps = 1;
        float f = vs - y;
        if (!(f >= 0.0f)) {
            // Root above vs: widen until f is no longer negative.
            float xlo = vs, flo = f, x = vs;
            while (!(f >= 0.0f)) {
                if (converged(f, y)) return true;
                if (steps >= maxite) return false;
                xlo = x;
                flo = f;
                x = 2.0f * x;
                y = response(x);
                ++steps;
                f = x - y;
            }
            if (converged(f, y)) return true;
            x1 = xlo;
            f1 = flo;
            x2 = x;
            f2 = f;
        }
    }
    for (int it = steps + 1; it <= maxite; ++it) {
        const float x3 = x2 - f2 * (x2 - x1) / (f2 - f1);
        y = response(x3);
        steps = it;
        const float f3 = x3 - y;
        if (converged(f3, y)) return true;
        if (f2 * f3 > 0.0f) {
            f1 = f1 * f2 / (f2 + f3);
        } else {
            x1 = x2;
            f1 = f2;
        }
        x2 = x3;
        f2 = f3;
    }
    return false;
}

float SECANT_MODULUS(int nea, const float* stresses, const float* strains, float s1, float s2) {
    const StridedView<const float> sv(stresses, nea), ev(strains, nea);
    float e1 = 0.0f, e2 = 0.0f;
    // Below the first stress the strain is 0; beyond the last, linear.
    INTERP_TABLE_1D(sv, ev, nea, s1, 0.0f, 0.0f, 0, 1, e1);
    INTERP_TABLE_1D(sv, ev, nea, s2, 0.0f, 0.0f, 0, 1, e2);
    return (s2 - s1) / (e2 - e1);
}

float ELASTIC_STIFFNESS(int NSEG, const int* SEGI, const float* SEGR, const float* Tmean, const float* Tup) {
    float flex = 0.0f;
    int last = 1;  // node at the upper end of the segment (node 1 at the anchor)
    for (int s = 1; s <= NSEG; ++s) {
        last += seg_int_of(SEGI, s, SI_NEL);
        const float L = seg_real_of(SEGR, s, SR_SLENG);
        const float D = seg_real_of(SEGR, s, SR_DIA);
        const float area = PI_F * (D / 2.0f) * (D / 2.0f) * seg_real_of(SEGR, s, SR_EMFACT);
        const int nea = seg_int_of(SEGI, s, SI_NEA);
        float E = seg_real_of(SEGR, s, SR_EMOD);
        if (nea > 1 && seg_int_of(SEGI, s, SI_ISTRAIN) != 1) {
            const float* curve = SEGR + SEG_REAL_FIELDS * (s - 1) + SR_STRESS0;
            E = SECANT_MODULUS(nea, curve, curve + nea, Tmean[last - 1] / area, Tup[last - 1] / area);
        }
        flex += L / (area * E);
    }
    return 1.0f / flex;
}

void DYNLIN_LINE_MODEL(int LINE, float RHO, float TSTAT, float X, float A, float SIGX, float TZ, int NSEG,
                       int IBOTCO, float ANBOT, float ZF, float ZA, const int* SEGI, const float* SEGR,
                       int LINPTY, float* COORD_UP, float* COORD_MEAN, float* TENS_UP, float* TENS_MEAN,
                       float* WORK, DynlinModel& model, int IUNIT, int& status) {
    status = 0;
    int nodes = 1;
    float total_length = 0.0f;
    for (int s = 1; s <= NSEG; ++s) {
        nodes += seg_int_of(SEGI, s, SI_NEL);
        total_length += seg_real_of(SEGR, s, SR_SLENG);
    }
    // The node correction of the configurations is not used here.
    std::vector<float> extra(static_cast<std::size_t>(std::max(nodes, 1)));
    const float no_current[1] = {0.0f};
    TensionServices& svc = tension_services();

    // Mean configuration at the given distance; the tension it returns is
    // the static tension of the secant stiffness.
    float x_mean = X, t_mean = TSTAT, fx = 0, fy = 0, fz = 0, susp = 0, ground = 0, tanch = 0, a_mean = 0;
    int ibot = 0, st = 0;
    svc.LINE_CONFIGURATION(LINE, 2, ZA, ZF, 0, 0, no_current, no_current, no_current, COORD_MEAN, TENS_MEAN,
                           WORK, extra.data(), x_mean, t_mean, fx, fy, fz, susp, ground, tanch, 0, a_mean, ibot,
                           IUNIT, st);
    if (st < 0) {
        error_header(IUNIT);
        status = -1;
        return;
    }
    const float tstat = t_mean;

    // Upper configuration: the fairlead moved by 2 sigma along the line.
    float x_up = X + 2.0f * SIGX * std::cos(A);
    const float zf_up = ZF + 2.0f * SIGX * std::sin(A);
    float t_up = tstat, a_up = a_mean;
    const int istart = LINPTY == 2 ? 1 : 0;
    fx = fy = fz = susp = ground = tanch = 0;
    int ktd = 0;
    svc.LINE_CONFIGURATION(LINE, 2, ZA, zf_up, 0, 0, no_current, no_current, no_current, COORD_UP, TENS_UP,
                           WORK, extra.data(), x_up, t_up, fx, fy, fz, susp, ground, tanch, istart, a_up, ktd,
                           IUNIT, st);
    if (st < 0) {
        error_header(IUNIT);
        status = -1;
        return;
    }
    if (ktd == 0) ktd = 1;
    const float ls = susp;
    // The distance the configuration was solved for.
    x_up = X + 2.0f * SIGX * std::cos(A);

    // Stiffness: elastic (segments in series), secant, geometric.
    float kE = ELASTIC_STIFFNESS(NSEG, SEGI, SEGR, TENS_MEAN, TENS_UP);
    const float kT = (t_up - tstat) / (2.0f * SIGX);
    if (kE <= kT) kE = 1.001f * kT;
    const float kG = kT * kE / (kE - kT);
    const float dG = 2.0f * SIGX * kE / (kE + kG);

    // Reference point: the anchor, or the touchdown point laid along the
    // bottom from the anchor.
    float xr = x_up, zr = ZA;
    if (IBOTCO != 0) {
        const float lb = total_length - ls;
        xr = x_up - lb * std::cos(ANBOT);
        zr = ZA - lb * std::sin(ANBOT);
    }
    const float dz = zr - zf_up;
    const float c = std::sqrt(xr * xr + dz * dz);
    const float lv = c * std::sin(std::atan(dz / xr));
    // The generalised quantities divide by the lever and the linearisation
    // by the motion period: a line whose reference point is not below and
    // off the fairlead, or a motion without period, has no model.
    if (!(lv > 0.0f) || !(xr > 0.0f) || !(TZ > 0.0f)) {
        error_header(IUNIT);
        fio::write_line(IUNIT, "             Degenerate line geometry or motion period:");
        fio::write_line(IUNIT, "             LV =" + fio::edit_E(lv, 12, 4) + " XR =" + fio::edit_E(xr, 12, 4) +
                                   " TZ =" + fio::edit_E(TZ, 12, 4));
        status = -1;
        return;
    }

    // Node coordinates relative to the reference point.
    for (int k = 0; k < nodes; ++k) {
        COORD_UP[3 * k] = xr - COORD_UP[3 * k];
        COORD_UP[3 * k + 2] = zr - COORD_UP[3 * k + 2];
        COORD_MEAN[3 * k] = xr - COORD_MEAN[3 * k];
        COORD_MEAN[3 * k + 2] = zr - COORD_MEAN[3 * k + 2];
    }

    // Generalised mass and drag of the suspended elements.
    float GM = 0.0f, GS = 0.0f, GD = 0.0f;
    int first = 1;  // first node of the segment
    for (int s = 1; s <= NSEG; ++s) {
        const int nel = seg_int_of(SEGI, s, SI_NEL);
        const float L = seg_real_of(SEGR, s, SR_SLENG);
        const float D = seg_real_of(SEGR, s, SR_DIA);
        const float w = seg_real_of(SEGR, s, SR_UWIW);
        const float watfac = seg_real_of(SEGR, s, SR_WATFAC);
        const float cn = seg_real_of(SEGR, s, SR_CDN);
        const float cl = seg_real_of(SEGR, s, SR_CDL);
        const float le = nel > 0 ? L / static_cast<float>(nel) : 0.0f;
        const float ms = w / (GRAVITY_F * watfac);
        const float mv = w * (2.0f - watfac) / (watfac * GRAVITY_F);
        float sn1 = 0, sn2 = 0, st1 = 0, st2 = 0;
        for (int k = first; k < first + nel; ++k) {
            if (k < ktd) continue;
            const float* u0 = COORD_UP + 3 * (k - 1);
            const float* u1 = COORD_UP + 3 * k;
            const float* m0 = COORD_MEAN + 3 * (k - 1);
            const float* m1 = COORD_MEAN + 3 * k;
            const float xm = 0.5f * (m0[0] + m1[0]), zm = 0.5f * (m0[2] + m1[2]);
            const float px = 0.5f * (u0[0] + u1[0]) - xm, pz = 0.5f * (u0[2] + u1[2]) - zm;
            if (px == 0.0f && pz == 0.0f) continue;
            float tx = 0.5f * ((u1[0] - u0[0]) + (m1[0] - m0[0]));
            float tz = 0.5f * ((u1[2] - u0[2]) + (m1[2] - m0[2]));
            const float tl = std::sqrt(tx * tx + tz * tz);
            if (tl > 0.0f) {
                tx /= tl;
                tz /= tl;
            }
            const float ut = px * tx + pz * tz;
            const float pnx = px - ut * tx, pnz = pz - ut * tz;
            const float un = std::sqrt(pnx * pnx + pnz * pnz);
            const float nx = un > 0.0f ? pnx / un : 0.0f, nz = un > 0.0f ? pnz / un : 0.0f;
            const float wn = nz * xm - nx * zm;
            const float wt = tz * xm - tx * zm;
            sn1 += un * wn;
            sn2 += un * un * wn;
            st1 += ut * wt;
            st2 += ut * ut * wt;
        }
        GM += mv * le * sn1;
        GS += ms * le * st1;
        GD += le * D * (cl * st2 + cn * sn2);
        first += nel;
    }

    model.kE = kE;
    model.kG = kG;
    model.Mn = GM / dG / lv;
    model.Mt = GS / (2.0f * SIGX) / lv;
    model.Cq = std::max(0.0f, RHO * SQRT_2_OVER_PI * GD / (dG * dG) / lv);
    model.vs = kE / (kE + kG) * TWO_PI_F * SIGX / TZ;
}

void DYNLIN(int LINE, float RHO, float TSTAT, float X, float A, int NF, const float* omega, const float* Sx,
            float SIGX, float TZ, int NSEG, int /*NEL*/, int IBOTCO, float ANBOT, float ZF, float ZA,
            int /*NSI*/, const int* SEGI, const float* SEGR, int LINPTY, float* COORD_UP, float* COORD_MEAN,
            float* TENS_UP, float* TENS_MEAN, float* WORK, float* T, float& GDAMPQ, float& UPSTV, float& DAMPF,
            float& ESHARE, int IUNIT, int& status) {
    status = 0;
    if (NF > DYNLIN_MAXFRE) {
        error_header(IUNIT);
        fio::write_line(IUNIT, "             Number of frequencies greater than");
        fio::write_line(IUNIT, "             maximum number of frequencies ! MAXFRE =" + fio::edit_I(DYNLIN_MAXFRE, 5));
        status = -1;
        return;
    }
    DynlinModel m;
    DYNLIN_LINE_MODEL(LINE, RHO, TSTAT, X, A, SIGX, TZ, NSEG, IBOTCO, ANBOT, ZF, ZA, SEGI, SEGR, LINPTY,
                      COORD_UP, COORD_MEAN, TENS_UP, TENS_MEAN, WORK, m, IUNIT, status);
    if (status < 0) return;

    const std::size_t nf = static_cast<std::size_t>(std::max(NF, 1));
    std::vector<float> a(nf), b(nf), cint(nf);
    auto response = [&](float x) {
        float y = 0.0f;
        LINEARISED_LINE_RESPONSE(m.Cq, m.Mt, m.Mn, m.kE, m.kG, NF, omega, Sx, x, y, a.data(), b.data(),
                                 cint.data());
        return y;
    };
    float y = 0.0f;
    int steps = 0;
    if (!PEGASUS_LINEARISE(response, m.vs, DYNLIN_MAXITE, y, steps)) {
        error_header(IUNIT);
        fio::write_line(IUNIT, "             Number of iterations when linearizing");
        fio::write_line(IUNIT, "             dragforces exceeded !  MAXITE =" + fio::edit_I(DYNLIN_MAXITE, 3));
        status = -1;
        return;
    }
    for (int i = 0; i < NF; ++i) {
        const float re = 1.0f - a[static_cast<std::size_t>(i)], im = b[static_cast<std::size_t>(i)];
        T[i] = m.kE * std::sqrt(re * re + im * im);
    }
    const float share = m.kE / (m.kE + m.kG);
    GDAMPQ = m.Cq / SQRT_8_OVER_PI;
    UPSTV = y;
    DAMPF = y * m.Cq * share;
    ESHARE = share;
}

}  // namespace talvex
