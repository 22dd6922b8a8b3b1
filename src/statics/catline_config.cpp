// One pass of the line over its segments, and the bottom tangent point with
// the grounded part of the line.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "numerics/kinematics.hpp"
#include "utility/math_constants.hpp"
#include "numerics/tables.hpp"
#include "statics/catenary_elements.hpp"
#include "statics/catenary_listing.hpp"
#include "statics/catenary_node_forces.hpp"
#include "statics/catline_solver.hpp"
#include "statics/segment_integration.hpp"
#include "statics/segment_tables.hpp"

namespace talvex {

using catenary_listing::int_line;
using catenary_listing::put;
using catenary_listing::real_line;

namespace {

// One segment's data through CABDAT.
struct Seg {
    int iel1 = 0, iel2 = 0, nea = 0, nsel = 0, ieltyp = 0, ipeaf = 0, ipelo = 0, ibuoy = 0;
    float sseg = 0.0f;
    float segdat[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float* eatab = nullptr;
    float ea() const { return eatab[ipeaf - 1]; }
    const float* ttab() const { return eatab + (ipeaf - 1); }
    const float* stab() const { return eatab + (ipeaf - 1) + nea; }
};

bool load_segment(const SegmentTables& SEGS, int iseg, Seg& s, int IUNIT) {
    int status = 0;
    CABDAT(SEGS, iseg, s.iel1, s.iel2, s.nea, s.nsel, s.sseg, s.segdat, s.ieltyp, s.ipeaf, s.ipelo, s.ibuoy,
           status, IUNIT);
    s.eatab = SEGS.EATAB;
    return status == 0;
}

// Strain at tension t: t/EA, or the tension-strain table with the first
// strain below it and linear extrapolation beyond it.
float strain_at(const Seg& s, float t) {
    if (s.nea <= 1) return t / s.ea();
    float e = 0.0f;
    INTERP_TABLE_1D(StridedView<const float>(s.ttab(), s.nea),
                    StridedView<const float>(s.stab(), s.nea), s.nea, t, 0.0f, 0.0f, 2, 1, e);
    return e;
}

// Bottom test value sin(a - phi): it changes sign where the line runs
// parallel to the bottom of direction a.  The bottom's unit vector is
// formed once for all the directions tested against it.
struct TangentTest {
    float u[2];
    explicit TangentTest(float a) { ANGUV2(a - HALF_PI_F, u); }
    float operator()(float phi) const {
        float v[2];
        ANGUV2(phi, v);
        return DOTPR2(u, v);
    }
};

void lincon_header(int IUNIT) {
    put(IUNIT, "");
    put(IUNIT, "     ** Error in routine LINCON_D **");
}

void bottan_label(int IUNIT, int label) {
    put(IUNIT, "");
    put(IUNIT, "     ** Error in routine BOTTAN_D **, LABEL = " + fio::edit_I(label, 5));
}

}  // namespace

CatlineCounters& catline_counters() {
    // One per thread: characteristics are computed on several at once.
    thread_local CatlineCounters c;
    return c;
}

void reset_catline_counters() { catline_counters() = CatlineCounters{}; }

void LINCON_D(const SegmentTables& SEGS, float* RSET, int IPRSW, const int* ISEGL, int NMLSEG,
              const LineCurrent& CUR, float* COORD, int* ISET, const BuoyTables& BUOYS, float* TENS,
              float* ANGLE, int& IFNODE, int& IFSEG, int IUNIT, int& status) {
    auto impossible = [&] {
        status = -1;
        lincon_header(IUNIT);
        put(IUNIT, int_line("IMPOSSIBLE INPUT PARAMETER : NMLSEG =", NMLSEG));
    };
    const int IDIR = ISET[5];
    if (NMLSEG < 1 || (IDIR != 1 && IDIR != -1)) {
        impossible();
        return;
    }
    status = 0;
    IFNODE = 0;
    IFSEG = 0;
    ++catline_counters().passes;
    const int start = IDIR == -1 ? SEGS.NEL + 1 : 1;
    float phi = ANGLE_PM_PI(ANGLE[start - 1]);
    ANGLE[start - 1] = phi;
    float total = 0.0f;
    const float zsurf = RSET[1];

    for (int e = 0; e < NMLSEG; ++e) {
        const int entry = IDIR == 1 ? e + 1 : NMLSEG - e;
        const int iseg = ISEGL[entry - 1];
        Seg s;
        if (!load_segment(SEGS, iseg, s, IUNIT)) {
            impossible();
            return;
        }
        float* coord = COORD + 3 * (s.iel1 - 1);
        float* tens = TENS + (s.iel1 - 1);
        float* ang = ANGLE + (s.iel1 - 1);
        const int nfz = s.ibuoy > 0 ? BUOYS.BUOYI[(s.ibuoy - 1) * BUOYS.LDBI] : 0;
        const float* brec = s.ibuoy > 0 ? BUOYS.BUOYR + (s.ibuoy - 1) * BUOYS.LDBR : nullptr;
        // The buoy force acts at the segment's lower node: before the segment
        // when travelling up, after it when travelling down.  A positive
        // fbuoy is an upward force in both directions.
        auto add_buoy = [&](float& dir) {
            int sign = 1, bs = 0;
            ADBUOY(sign, nfz, brec, CUR.U, CUR.V, CUR.ZLEV, CUR.NCUR, coord[2], tens[0], dir, IUNIT, bs);
            ang[0] = dir;
            if (bs < 0) status = bs;
            return bs >= 0;
        };
        if (s.ibuoy > 0 && IDIR == 1 && !add_buoy(phi)) return;

        float phiend = phi, slen = 0.0f;
        int seg_status = 0;
        int failnode = IFNODE;
        if (s.ieltyp == 1) {
            float alfco = phi, width = 0.0f;
            int neval = 0;
            RIGEL2(s.segdat, coord, tens, phi, s.sseg, std::fabs(RSET[0]), std::max(ISET[1], 1), CUR.NCUR,
                   s.nsel, CUR.U, CUR.V, CUR.ZLEV, IDIR, alfco, phiend, neval, width, IPRSW, IUNIT,
                   seg_status);
            failnode = s.nsel;
            if (seg_status >= 0) {
                // Every element of the stiff segment has its direction; the
                // segment's last node holds the running direction it started with.
                for (int n = 1; n <= s.nsel; ++n) ang[n - 1] = alfco;
                ang[s.nsel] = phi;
                slen = s.sseg;
            }
        } else if (CUR.NCUR > 0 || s.nea > 1) {
            int ifail = 0;
            CURSEG(s.segdat, s.nea, s.ea(), s.ttab(), s.stab(), s.sseg, s.nsel, zsurf, CUR.NCUR, CUR.ZLEV,
                   CUR.U, CUR.V, phi, IDIR, 1, ISET[3], ISET[4], ISET[0], RSET[2], 1, coord, tens, ang,
                   phiend, slen, ifail, IPRSW, IUNIT, seg_status);
            failnode = ifail;
        } else {
            GRVSEG(s.segdat, s.nea, s.ea(), s.ttab(), s.stab(), s.sseg, s.nsel, zsurf, phi, IDIR, coord, tens,
                   ang, phiend, slen, IUNIT, seg_status);
        }
        if (seg_status < 0) {
            status = seg_status;
            IFSEG = iseg;
            IFNODE = failnode;
            if (seg_status <= -10 && IPRSW != 1) return;
            lincon_header(IUNIT);
            if (s.ieltyp == 1)
                put(IUNIT, "     ERROR IN EQULIBRIUM CALCULATIONS FOR RIGID SEGMENT NO : " +
                               fio::edit_I(iseg, 5));
            else
                put(IUNIT, "     ERROR IN CATENARY CALCULATIONS FOR SEGMENT NO : " +
                               fio::edit_I(iseg, 5));
            return;
        }
        if (seg_status > 0) status = seg_status;
        if (s.ieltyp != 1 && seg_status == 0 && status > 0) status = 0;
        if (s.ibuoy > 0 && IDIR == -1 && !add_buoy(phiend)) return;
        phi = phiend;
        total += slen;
    }
    RSET[3] = total;
}

void BOTTAN_D(const SegmentTables& SEGS, float* RSET, int IPRSW, const int* ISEGL, int NMLSEG,
              const LineCurrent& CUR, float* COORD, int* ISET, const BuoyTables& BUOYS, float* TENS,
              float* ANGLE, float* DEFIC, int MODE, float FRIC, float& A, int& ITD, float& BLEN,
              int /*ITRACE*/, int& IFNODE, int IUNIT, int& status) {
    if (NMLSEG < 1) {
        status = -1;
        bottan_label(IUNIT, 7010);
        put(IUNIT, "     IMPOSSIBLE INPUT PARAMETERS :");
        put(IUNIT, int_line("NMLSEG =", NMLSEG));
        return;
    }
    for (int i = 0; i <= SEGS.NEL; ++i) DEFIC[i] = 0.0f;
    BLEN = 0.0f;
    ITD = 0;
    status = 0;
    A = ANGLE_PM_PI(A);
    const float a = A;
    auto x = [&](int n) -> float& { return COORD[3 * (n - 1)]; };
    auto z = [&](int n) -> float& { return COORD[3 * (n - 1) + 2]; };
    const TangentTest tangent_test(a);
    auto t_of = [&](int n) { return tangent_test(ANGLE[n - 1]); };

    if (t_of(1) <= 0.0f || x(1) >= x(SEGS.NEL + 1)) return;
    const float zsurf = RSET[1];
    auto fail7000 = [&] {
        status = -1;
        bottan_label(IUNIT, 7000);
    };

    // Scan for the first segment that still descends at its upper node.
    int ktd = 0, n = 0;
    Seg std_seg;
    for (int k = 1; k <= NMLSEG && ktd == 0; ++k) {
        Seg s;
        if (!load_segment(SEGS, ISEGL[k - 1], s, IUNIT)) {
            fail7000();
            return;
        }
        if (!(t_of(s.iel2 + 1) < 0.0f)) continue;
        if (s.ieltyp != 1 && s.nsel > 1 && TENS[s.iel1] <= SEGMENT_UNFILLED_MARK) {
            const float w = z(s.iel1) > zsurf ? s.segdat[0] : s.segdat[0] - s.segdat[1];
            int cs = 0;
            CONSEG(w, s.nea, s.ttab(), s.sseg, s.nsel, COORD + 3 * (s.iel1 - 1),
                   TENS + (s.iel1 - 1), ANGLE + (s.iel1 - 1), -1, IUNIT, cs);
            if (cs != 0) {
                fail7000();
                return;
            }
        }
        for (int m = s.iel1; m <= s.iel2 + 1; ++m) {
            if (t_of(m) < 0.0f) {
                n = m;
                break;
            }
        }
        ktd = k;
        std_seg = s;
    }
    if (ktd == 0 || n < 2) return;
    ITD = n - 1;
    const Seg& sg = std_seg;
    const float s = sg.sseg / static_cast<float>(sg.nsel);
    const bool stiff = sg.ieltyp == 1;
    const int noint = std::max(ISET[2], 1);

    // One piece of length len integrated downward from node n.
    struct Piece {
        float x, z, t, phi, slen;
    };
    auto closed_form = [&](const Seg& g, int top, float len, Piece& out) {
        // Without current a gravity segment of constant stiffness, wholly
        // under water, hangs as one catenary: its elements, each an exact
        // catenary under its weight in water, add up to the catenary of the
        // whole piece, which is formed in one step.
        if (CUR.NCUR == 0 && g.nea <= 1 && g.ieltyp != 1 && ISET[4] == 2 && ISET[0] != 1) {
            // Each element lies under water when the piece descends all
            // along from under the surface (its direction turns one way
            // only), or when it starts an element length below the surface
            // (the catenary's highest point is one of its ends).
            const float t = TENS[top - 1], phi = ANGLE[top - 1], s_el = g.sseg / static_cast<float>(g.nsel);
            float t1 = 0.0f, t2 = 0.0f, h2 = 0.0f, v2 = 0.0f, dx = 0.0f, dz = 0.0f, sl = 0.0f;
            if (t > 0.0f) {
                MLOCAB(t1, t * std::sin(phi + PI_F), t * std::cos(phi + PI_F), g.segdat[0] - g.segdat[1], len,
                       g.ea(), t2, h2, v2, dx, dz, sl);
                const bool descends = std::cos(phi) < 0.0f && v2 < 0.0f && z(top) <= zsurf;
                if (descends || std::max(z(top), z(top) + dz) + s_el <= zsurf) {
                    out = {x(top) + dx, z(top) + dz, t2, std::atan2(h2, v2), sl};
                    return true;
                }
            }
        }
        return false;
    };
    auto integrate_from = [&](const Seg& g, int top, int nsel, float len, Piece& out) {
        if (closed_form(g, top, len, out)) return true;
        // Scratch node arrays of the thread, kept from call to call.
        thread_local std::vector<float> c, tn, an;
        c.assign(3 * static_cast<std::size_t>(nsel + 1), 0.0f);
        tn.assign(nsel + 1, 0.0f);
        an.assign(nsel + 1, 0.0f);
        c[3 * nsel] = x(top);
        c[3 * nsel + 2] = z(top);
        tn[nsel] = TENS[top - 1];
        an[nsel] = ANGLE[top - 1];
        float phiend = 0.0f, slen = 0.0f;
        int ifail = 0, cs = 0;
        CURSEG(g.segdat, g.nea, g.ea(), g.ttab(), g.stab(), len, nsel, zsurf, CUR.NCUR, CUR.ZLEV, CUR.U,
               CUR.V, ANGLE[top - 1], -1, noint, 0, ISET[4], ISET[0], RSET[2], 0, c.data(), tn.data(),
               an.data(), phiend, slen, ifail, IPRSW, IUNIT, cs);
        if (cs != 0) {
            IFNODE = ifail;
            fail7000();
            return false;
        }
        out = {c[0], c[2], tn[0], phiend, slen};
        return true;
    };

    // Touchdown point: distance DP from node n down the line.
    Piece td{x(n), z(n), TENS[n - 1], ANGLE[n - 1], 0.0f};
    float DP = 0.0f;
    bool need_iteration = !stiff;
    if (!stiff && n - 1 == sg.iel1 && sg.ibuoy > 0) {
        Piece p{};
        if (!integrate_from(sg, n, 1, s, p)) return;
        if (!(tangent_test(p.phi) > 0.0f)) {
            td = p;
            DP = s;
            need_iteration = false;
        }
    }
    if (need_iteration) {
        const float tn = t_of(n), tm = t_of(n - 1);
        DP = s * tn / (tn - tm);
        if (CUR.NCUR == 0 && sg.nea <= 1 && ISET[4] == 2 && ISET[0] != 1 && TENS[n - 1] > 0.0f) {
            // A gravity piece without current hangs as one catenary whose
            // vertical force falls by its weight in water per metre: the
            // line runs along the bottom (direction a) where that force
            // has fallen to H cot(a).  Near the vertical the line turns
            // within centimetres there, which interpolating the test value
            // over the element would take many steps to find.
            const float phi = ANGLE[n - 1] + PI_F, w = sg.segdat[0] - sg.segdat[1];
            const float h = TENS[n - 1] * std::sin(phi), v = TENS[n - 1] * std::cos(phi);
            const float dp = (v - h * std::cos(a) / std::sin(a)) / w;
            if (w > 0.0f && dp > 0.0f && dp <= s) DP = dp;
        }
        float ret_dp = s, ret_t = tm, prev_dp = 0.0f, prev_t = tn;
        float r_old = 0.0f, dr_old = 0.0f;
        int count = 1;
        float t = 0.0f;
        for (;;) {
            bool ok = DP > 0.0f && DP <= s;
            Piece p{};
            if (ok) {
                if (!integrate_from(sg, n, 1, DP, p)) return;
                t = tangent_test(p.phi);
                const float r = std::fabs(DP / s);
                const float dr = r - r_old;
                const bool conv = (count > 2 && std::fabs(dr) >= std::fabs(dr_old) &&
                                   std::fabs(dr) <= 0.001f) ||
                                  std::fabs(t) <= 1.0e-4f ||
                                  (std::fabs(t) >= std::fabs(prev_t) && std::fabs(t) <= 0.001f);
                dr_old = dr;
                r_old = r;
                if (conv) {
                    td = p;
                    break;
                }
                ok = count < 30;
            }
            if (!ok) {
                status = -1;
                bottan_label(IUNIT, 7050);
                put(IUNIT, "     THE TANGENT POINT IS CALCULATED TO BE IN GLOBAL");
                put(IUNIT, "     ELEMENT NO : " + fio::edit_I(n - 1, 5) +
                               " IN GLOBAL SEGMENT NO : " + fio::edit_I(ISEGL[ktd - 1], 5) +
                               " , ");
                put(IUNIT, "     BUT NO TANGENT POINT OBTAINED IN THE ITERATION WITHIN");
                put(IUNIT, "     SPECIFIED ERROR LIMIT");
                put(IUNIT, int_line("ISHOTT = ", count));
                put(IUNIT, "     DP  = " + fio::edit_E(t, 12, 5) + fio::edit_E(DP, 12, 5));
                put(IUNIT, "     DP2 = " + fio::edit_E(ret_t, 12, 5) + fio::edit_E(ret_dp, 12, 5));
                put(IUNIT, "     DP1 = " + fio::edit_E(prev_t, 12, 5) + fio::edit_E(prev_dp, 12, 5));
                put(IUNIT, real_line("ALFL   = ", RAD_TO_DEG(a)));
                put(IUNIT, real_line("EPS1   = ", 1.0e-4f));
                if (n - 1 == sg.iel1 && sg.ibuoy > 0) {
                    put(IUNIT, "     ERROR IS MOST PROBABLY CAUSED BY NODE COMPONENT");
                    put(IUNIT, "      AT 1. SEGMENT END");
                }
                return;
            }
            // Pegasus form of regula falsi.
            if (ret_t * t <= 0.0f)
                ret_t = ret_t * prev_t / (t + prev_t);
            else {
                ret_dp = prev_dp;
                ret_t = prev_t;
            }
            prev_dp = DP;
            prev_t = t;
            DP = (ret_dp * t - DP * ret_t) / (t - ret_t);
            ++count;
        }
    }

    // Stretched length of the suspended part, from the line's upper end
    // down to the touchdown point, where every hanging piece is a closed-form
    // catenary; else (susp < 0) that of the grounded part as it hung,
    // integrated, to be taken from the pass's total.
    float susp = td.slen;
    for (int k = NMLSEG; k >= ktd && susp >= 0.0f; --k) {
        Seg g;
        if (!load_segment(SEGS, ISEGL[k - 1], g, IUNIT)) {
            fail7000();
            return;
        }
        const int nsel = g.iel2 + 1 - (k == ktd ? n : g.iel1);
        if (nsel < 1) continue;
        const float len = g.sseg * static_cast<float>(nsel) / static_cast<float>(g.nsel);
        Piece p{};
        if (g.ieltyp == 1)
            susp += len;
        else if (closed_form(g, g.iel2 + 1, len, p))
            susp += p.slen;
        else
            susp = -1.0f;
    }
    float hung = -td.slen;
    for (int k = ktd; k >= 1 && susp < 0.0f; --k) {
        Seg g;
        if (!load_segment(SEGS, ISEGL[k - 1], g, IUNIT)) {
            fail7000();
            return;
        }
        const int top = k == ktd ? n : g.iel2 + 1;
        const int nsel = top - g.iel1;
        if (nsel < 1) continue;
        const float len = g.sseg * static_cast<float>(nsel) / static_cast<float>(g.nsel);
        if (g.ieltyp == 1) {
            hung += len;
            continue;
        }
        Piece p{};
        if (!integrate_from(g, top, nsel, len, p)) return;
        hung += p.slen;
    }

    // Bottom direction towards the anchor.
    const float abot = std::fabs(ANGDIF(a, td.phi)) > HALF_PI_F ? a - PI_F : a;
    const float sa = std::sin(abot), ca = std::cos(abot);
    const float ttd = td.t;
    const bool friction = MODE == 2;
    // cum: the touchdown tension with every element change so far, unclamped.
    float T = ttd, cum = ttd, blen = 0.0f;
    float px = td.x, pz = td.z;
    for (int k = ktd; k >= 1; --k) {
        Seg g;
        if (!load_segment(SEGS, ISEGL[k - 1], g, IUNIT)) {
            fail7000();
            return;
        }
        const float se = g.sseg / static_cast<float>(g.nsel);
        const float net_up = g.segdat[1] - g.segdat[0];  // b - w per metre
        const float wt = net_up * ca;
        const float fr = std::max(FRIC * net_up * sa, 0.0f);
        const float strain0 = strain_at(g, ttd);
        const int top = k == ktd ? n : g.iel2 + 1;
        for (int m = top - 1; m >= g.iel1; --m) {
            // Unstretched length of the element part from the previous
            // point to node m.
            const float len = (k == ktd && m == n - 1) ? (stiff ? s : s - DP) : se;
            float strain = strain0;
            if (friction) {
                const float dT = -len * (wt + fr);
                const float Tn = std::max(T + dT, 0.0f);
                cum += dT;
                strain = strain_at(g, 0.5f * (T + Tn));
                T = Tn;
            }
            const float ds = len * (1.0f + strain);
            px += ds * sa;
            pz += ds * ca;
            blen += ds;
            x(m) = px;
            COORD[3 * (m - 1) + 1] = 0.0f;
            z(m) = pz;
            ANGLE[m - 1] = abot;
            TENS[m - 1] = T;
            DEFIC[m - 1] = T - cum;
        }
        if (friction && g.ibuoy > 0) {
            // Signed vertical force of the buoy (up positive) at the node.
            const int nfz = BUOYS.BUOYI[(g.ibuoy - 1) * BUOYS.LDBI];
            float fb = 0.0f, fa = 0.0f;
            int sign = 1, bs = 0;
            ADBUOY(sign, nfz, BUOYS.BUOYR + (g.ibuoy - 1) * BUOYS.LDBR, CUR.U, CUR.V, CUR.ZLEV, 0, z(g.iel1),
                   fb, fa, IUNIT, bs);
            if (bs < 0) {
                fail7000();
                return;
            }
            const float P = -fb * std::cos(fa);
            T = std::max(T - (P * ca + std::max(FRIC * P * sa, 0.0f)), 0.0f);
            TENS[g.iel1 - 1] = T;
            DEFIC[g.iel1 - 1] = T - cum;
        }
    }
    BLEN = blen;
    RSET[3] = susp >= 0.0f ? susp + blen : RSET[3] - hung + blen;

    if (stiff) {
        status = -2;
        if (IPRSW == 1) {
            bottan_label(IUNIT, 7020);
            put(IUNIT, "     BOTTOM NODE WITHIN A STIFF SEGMENT");
            put(IUNIT, int_line("GLOBAL SEGMENT NO: ", ISEGL[ktd - 1]));
        }
    }
}

}  // namespace talvex
