// Finite-element configuration of one mooring line.
//
// Model frame: origin at the water surface above the anchor, x horizontal
// from the anchor towards the fairlead, y normal to the line's plane, z up.
// Nodes run from the anchor (node 1) to the fairlead; element ie joins nodes
// ie and ie + 1.
#include "statics/fem_config.hpp"
#include "utility/math_constants.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "services/tvqerr.hpp"
#include "numerics/kinematics.hpp"
#include "model/mooring_system.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

namespace {

constexpr const char* LICON2_NAME = "LICON2";

// A function-local static holds the single model state that LICON2, fem_line_state and
// reset_fem_line_state all share; it is built on first use and keeps its arrays, stored
// configuration and counters from one call to the next.
FEM_LINE_STATE& state_instance() {
    static FEM_LINE_STATE s;
    return s;
}

void report_licon2(int number, const std::string& l1, const std::string& l2, int severity, int unit) {
    TVQERR(LICON2_NAME, number, {std::string_view(l1), std::string_view(l2)}, severity, unit);
}

// Reports at error severity and sets status to -1; every caller returns right after.
void report_error(int number, const std::string& l1, const std::string& l2, int unit, int& status) {
    report_licon2(number, l1, l2, SEVERITY_ERROR, unit);
    status = -1;
}

// fxtop is divided by 1000 and printed with one decimal in 7 columns, so 250000 is reported as
// 250.0 kN.
void warn_force(float fxtop, int unit) {
    report_licon2(5, " Computation of cable configuration failed",
                  "for horizontal force" + fio::edit_F(fxtop / 1000.0f, 7, 1) + " kN", SEVERITY_WARNING, unit);
}

void warn_distance(float xdist, int unit) {
    report_licon2(5, " Computation of cable configuration failed",
                  "for horizontal distance" + fio::edit_F(xdist, 7, 1) + " m", SEVERITY_WARNING, unit);
}

// Resizes v to n entries only when its size differs (the arrays live on from
// call to call).
template <class T>
void fit(std::vector<T>& v, std::size_t n) {
    // assign zeroes every entry only when the size changes; with an unchanged size the old
    // contents stay, which is why coord, btydat and isptyp are cleared explicitly after sizing.
    if (v.size() != n) v.assign(n, T{});
}

// Solution parameters of the first and the second attempt; both load-case
// columns alike.
CableDriverControl attempt_control(int attempt) {
    // Both passes get the same settings; only the attempt number changes them.
    CablePassControl p;
    p.maxit = 100;
    p.ipred = 3.0f;
    p.pred = 0.0f;
    p.astif = -1.0f;
    p.tolinc = 0.001f;
    p.dsmin = 0.01f;
    // The first attempt uses a larger starting step (ds) that may grow to 0.25; the second keeps
    // ds and dsmax both at 0.01, with idiag 99, incmet 1 and cofac 1.
    if (attempt == 1) {
        p.idiag = 0;
        p.incmet = 2;
        p.cofac = 0.0f;
        p.vafac = 0.0f;
        p.ds = 0.049999997f;
        p.dsmax = 0.25f;
    } else {
        p.idiag = 99;
        p.incmet = 1;
        p.cofac = 1.0f;
        p.vafac = 0.0f;
        p.ds = 0.01f;
        p.dsmax = 0.01f;
    }
    CableDriverControl c;
    c.pass[0] = p;
    c.pass[1] = p;
    return c;
}

// Node numbers are 1-based and c packs x, y, z per node; nodes at (0,0,0) and (3,0,4) give 5.
double node_distance(const std::vector<double>& c, int i, int j) {
    const double dx = c[3 * (j - 1)] - c[3 * (i - 1)];
    const double dy = c[3 * (j - 1) + 1] - c[3 * (i - 1) + 1];
    const double dz = c[3 * (j - 1) + 2] - c[3 * (i - 1) + 2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

FEM_LINE_STATE& fem_line_state() { return state_instance(); }

// Replaces the whole state with a default one, discarding the stored start configuration and the
// total iteration count as well.
void reset_fem_line_state() { state_instance() = FEM_LINE_STATE{}; }

// Status 0 gets the next equation number from 1 upwards, 1 gets 0 and counts as fixed, and a
// negative status is copied and counts as linked; other positive values leave dofnum unchanged.
// {1,0,0,1} gives dofnum {0,1,2,0}, neq 2, nfixed 2.
void NUMBER_DOFS(std::span<const int> status, int n, std::span<int> dofnum, int& neq, int& nlinked,
                 int& nfixed) {
    neq = 0;
    nlinked = 0;
    nfixed = 0;
    const int m = std::min<int>(n, static_cast<int>(std::min(status.size(), dofnum.size())));
    for (int i = 0; i < m; ++i) {
        const int s = status[i];
        if (s == 0) {
            dofnum[i] = ++neq;
        } else if (s == 1) {
            dofnum[i] = 0;
            ++nfixed;
        } else if (s < 0) {
            dofnum[i] = s;
            ++nlinked;
        }
    }
}

// The band is the span of the positive equation numbers; zeros and negatives are skipped, and a
// list without any leaves band 0. {0,3,4,7,8,9} gives 9 − 3 + 1 = 7.
void ELEMENT_BANDWIDTH(std::span<const int> list, int n, int& band) {
    band = 0;
    const int m = std::min<int>(n, static_cast<int>(list.size()));
    int lo = 0, hi = 0;
    for (int i = 0; i < m; ++i) {
        const int v = list[i];
        if (v > 0) {
            // lo of 0 means no positive number has been seen yet.
            lo = lo == 0 ? v : std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    if (lo > 0) band = hi - lo + 1;
}

// For each element, gathers the equation numbers of all its nodes' dofs and keeps the largest
// element band; a layout that cannot fill the fixed list gives mband -1.
void BAND_WIDTH(std::span<const int> conn, int nel, std::span<const int> dofnum, int nnpe, int ndpe,
                int& mband) {
    mband = 0;
    if (nnpe < 1 || ndpe < 1 || ndpe > FEM_MAX_ELEMENT_DOFS || ndpe % nnpe != 0) {
        mband = -1;
        return;
    }
    const int per_node = ndpe / nnpe;
    int list[FEM_MAX_ELEMENT_DOFS];
    for (int e = 0; e < nel; ++e) {
        int k = 0;
        for (int j = 0; j < nnpe; ++j) {
            const std::size_t ci = static_cast<std::size_t>(e) * nnpe + j;
            const int node = ci < conn.size() ? conn[ci] : 0;
            for (int d = 1; d <= per_node; ++d) {
                // Dof d of node n sits at (n − 1)·per_node + d − 1, so with 3 per node, node 2 dof
                // 1 is index 3. Nodes missing from conn or beyond dofnum give 0, which the band
                // ignores.
                const long idx = static_cast<long>(node - 1) * per_node + d - 1;
                list[k++] = (node >= 1 && idx < static_cast<long>(dofnum.size())) ? dofnum[idx] : 0;
            }
        }
        int band = 0;
        ELEMENT_BANDWIDTH(std::span<const int>(list, static_cast<std::size_t>(ndpe)), ndpe, band);
        mband = std::max(mband, band);
    }
}

// Checks the line's data, builds the element model in the shared state, and sets a start shape
// from the stored configuration or a straight chord. It then solves, retrying once, stores the
// result, runs a bottom continuation, and in mode 1 adds the current. Mode 1 loads the fairlead
// with fxtop horizontally; other modes fix it at xdist. status is 0, -1 after a reported error,
// the solver's status, or 1 when the continuation stops short.
void LICON2(int line, int mode, float zanc, float zfair, int ncurp, std::span<const float> curdep,
            std::span<const float> curx, std::span<const float> cury, std::span<float> prof,
            std::span<float> ntens, std::span<float> angl, std::span<float> comp, float& xdist, float& ttop,
            float& fxtop, float& fytop, float& fztop, float& suspl, float& botlen, float& tanc, int istart,
            float& angtop, int& itdn, int lunit, int& status) {
    FEM_LINE_STATE& st = state_instance();
    CABLE_MODEL& m = st.model;
    status = 0;
    // iterations counts this call only; total_iterations keeps growing across calls until the
    // state is reset.
    st.iterations = 0;

    // 1. Start flag.
    if (istart == 1 && !st.has_stored) {
        // This check comes before any array is touched, so a failed start request leaves the model
        // as it was.
        report_error(4, " Arrays containing start configuration are missing", "", lunit, status);
        return;
    }

    // 2. Sizes from the characteristic.
    MOORING_SYSTEM& ms = mooring_system();
    const std::string line_no = fio::edit_I(line, 3);
    if (line < 1 || line > MAX_LINES) {
        report_error(6, " Line number" + line_no + " is out of range", "", lunit, status);
        return;
    }
    const int ch = ms.lichar(line);
    if (ch < 1 || ch > MAX_CHARS) {
        report_error(6, " Line" + line_no + " has no line characteristic", "", lunit, status);
        return;
    }
    // A characteristic's segments occupy consecutive slots iseg0 to iseg0 + nseg − 1.
    const int nseg = ms.nseg(ch);
    const int iseg0 = ms.ifseg(ch);
    if (nseg < 1 || nseg > MAX_SEGS_PER_CHAR || iseg0 < 1 || iseg0 + nseg - 1 > MAX_SEG_SLOTS) {
        report_error(6, " Line" + line_no + " has no valid segments", "", lunit, status);
        return;
    }
    const int ibotco = ms.ibotco(ch);
    const float anbot = ms.anbot(ch);
    const float fric = ms.fric(ch);
    int nel = 0, nspri = 0, nsprit = 0;
    float L = 0.0f;
    // Validates each segment and sums elements and length L. nspri counts segments with a buoy,
    // one spring each. nsprit is the highest buoy number, which sizes the arrays indexed by buoy
    // number.
    for (int k = 1; k <= nseg; ++k) {
        const int s = iseg0 + k - 1;
        const int ne = ms.nel(s);
        const std::string seg_no = fio::edit_I(k, 3);
        if (ne < 1 || ne > MAX_ELEMENTS_PER_SEG) {
            report_error(6,
                         " Segment" + seg_no + " of line" + line_no + " needs 1 to " +
                             std::to_string(MAX_ELEMENTS_PER_SEG) + " elements",
                         "", lunit, status);
            return;
        }
        // Written as !(x > 0) so NaN is rejected too.
        if (!(ms.watfac(s) > 0.0f) || !(ms.dia(s) > 0.0f)) {
            report_error(
                6, " Segment" + seg_no + " of line" + line_no + " needs a positive diameter and weight ratio",
                "", lunit, status);
            return;
        }
        const int ib = ms.ibuoy(s);
        if (ib > 0) {
            if (ib > MAX_BUOYS || ms.nfz(ib) < 1 || ms.nfz(ib) > MAX_BUOY_POINTS) {
                report_error(
                    6, " Buoy" + fio::edit_I(ib, 3) + " of line" + line_no + " has no valid force table", "",
                    lunit, status);
                return;
            }
            ++nspri;
            nsprit = std::max(nsprit, ib);
        }
        nel += ne;
        L += ms.sleng(s);
    }
    // Segments of 10 and 5 elements give 16 nodes and 48 dofs.
    const int nnod = nel + 1;
    const int ndof = 3 * nnod;
    if (prof.size() < 3 * static_cast<std::size_t>(nnod) || ntens.size() < static_cast<std::size_t>(nnod) ||
        angl.size() < static_cast<std::size_t>(nnod) || comp.size() < static_cast<std::size_t>(nnod)) {
        report_error(6, " Node arrays hold fewer than the" + fio::edit_I(nnod, 6) + " nodes",
                     " of line" + line_no, lunit, status);
        return;
    }
    // The usable level count is ncurp, capped by the shortest current array; any shortfall is an
    // error.
    const int ncur_levels = ncurp > 0 ? static_cast<int>(std::min({static_cast<std::size_t>(ncurp),
                                                                   curdep.size(), curx.size(), cury.size()}))
                                      : 0;
    if (ncurp > 0 && ncur_levels < ncurp) {
        report_error(6, " Current profile holds fewer than" + fio::edit_I(ncurp, 4) + " levels", "", lunit,
                     status);
        return;
    }
    // A stored configuration of another line (or another model size) is no
    // start for this one.
    if (istart == 1 && (st.stored_nnod != nnod || st.stored_line != line ||
                        st.stored.size() != 3 * static_cast<std::size_t>(nnod))) {
        report_error(4, " Arrays containing start configuration are missing", "", lunit, status);
        return;
    }

    // Model flags are set again on every call, so nothing from an earlier line carries over.
    st.ndump = 0;
    m.lcur = 0;
    m.ibot = 0;
    std::fill(std::begin(m.botdat), std::end(m.botdat), 0.0f);
    m.iprint = 0;
    m.unit = 0;
    m.idump = 0;
    m.iudump = 0;
    m.ilump = 1;
    m.epsel = 1e-16f;
    m.inorm = 3;
    m.tolnor = 1e-4f;
    m.icon = 1;

    // 3 and 4. Current levels and the model arrays.
    const std::size_t unel = static_cast<std::size_t>(nel);
    const std::size_t unnod = static_cast<std::size_t>(nnod);
    // Any fit below may throw bad_alloc, which is reported as error 0 with status -1.
    try {
        if (ncurp > 0) {
            const std::size_t nc = static_cast<std::size_t>(ncurp);
            fit(m.curlev, nc);
            fit(m.cuxvel, nc);
            fit(m.cuyvel, nc);
            fit(m.cuzvel, nc);
            for (std::size_t i = 0; i < nc; ++i) {
                // Depth and cross-current change sign to match the model frame, whose z points up;
                // the returned profile flips y and z back.
                m.curlev[i] = -curdep[i];
                m.cuxvel[i] = curx[i];
                m.cuyvel[i] = -cury[i];
                m.cuzvel[i] = 0.0f;
            }
        }
        fit(m.icrsmt, unel);
        fit(m.eleng, unel);
        fit(m.conn, 2 * unel);
        fit(m.icont, unel);
        fit(m.elfor, 6 * unel);
        fit(m.elload, 3 * unel);
        fit(m.idofst, 3 * unnod);
        fit(m.idnum, 3 * unnod);
        fit(m.resid, 3 * unnod);
        fit(m.resst, 3 * unnod);
        fit(m.res0, 3 * unnod);
        fit(m.ea, static_cast<std::size_t>(nseg));
        fit(m.crsdat, 6 * static_cast<std::size_t>(nseg));
        fit(m.coord, 3 * unnod);
        fit(st.backup, 3 * unnod);
        fit(m.ibodat, 2 * static_cast<std::size_t>(nspri));
        fit(m.isprdat, 2 * static_cast<std::size_t>(nspri));
        fit(m.btydat, 3 * static_cast<std::size_t>(nsprit));
        fit(m.isptyp, 2 * static_cast<std::size_t>(nsprit));
        // Only mode 1 applies a nodal force, the fairlead's horizontal force, so the force arrays
        // are otherwise empty.
        const std::size_t nforc = mode == 1 ? 1 : 0;
        fit(m.ifordof, nforc);
        fit(m.force, nforc);
        // A call that does not start from the stored shape discards it. A later istart = 1 call
        // then fails unless this call reaches the storing step.
        if (istart != 1) {
            st.stored.clear();
            st.stored.shrink_to_fit();
            st.has_stored = false;
            st.stored_nnod = 0;
            st.stored_line = 0;
        }
    } catch (const std::bad_alloc&) {
        report_error(0, "Allocation error: ISTAT = " + fio::edit_I(1, 5), "", lunit, status);
        return;
    }
    std::fill(m.coord.begin(), m.coord.end(), 0.0);
    std::fill(m.btydat.begin(), m.btydat.end(), 0.0f);
    std::fill(m.isptyp.begin(), m.isptyp.end(), 0);
    m.nel = nel;
    m.nnod = nnod;
    m.ndof = ndof;
    m.ldcrs = 6;
    m.ncrsmt = nseg;
    m.nspri = nspri;
    m.nbody = nspri;
    m.nsprit = nsprit;
    m.nbtyp = nsprit;

    // 5. Segments: buoys, cross sections, elements.
    {
        // First pass sizes sprcur: each distinct buoy needs force and coordinate for nfz points
        // plus one extra point at each end, 2·(nfz + 2) values; nfz = 4 needs 12.
        std::vector<int> seen;  // buoy numbers in order of first occurrence
        std::size_t curve_values = 0;
        for (int k = 1; k <= nseg; ++k) {
            const int ib = ms.ibuoy(iseg0 + k - 1);
            if (ib > 0 && std::find(seen.begin(), seen.end(), ib) == seen.end()) {
                seen.push_back(ib);
                curve_values += 2 * static_cast<std::size_t>(ms.nfz(ib) + 2);
            }
        }
        try {
            fit(m.sprcur, curve_values);
        } catch (const std::bad_alloc&) {
            report_error(0, "Allocation error: ISTAT = " + fio::edit_I(1, 5), "", lunit, status);
            return;
        }
        seen.clear();
        // g counts the elements before segment k, so g + 1 is its first node. ispr counts spring
        // entries, and next_start is the 1-based position of the next buoy table in sprcur.
        int g = 0, ispr = 0, next_start = 1;
        for (int k = 1; k <= nseg; ++k) {
            const int s = iseg0 + k - 1;
            const int ib = ms.ibuoy(s);
            if (ib > 0) {
                // The spring acts on dof 3·(g + 1), the 1-based z dof of the segment's first node.
                m.isprdat[2 * ispr] = 3 * (g + 1);
                m.isprdat[2 * ispr + 1] = ib;
                m.ibodat[2 * ispr] = g + 1;
                m.ibodat[2 * ispr + 1] = ib;
                ++ispr;
                // A buoy used by several segments gets one table; row ib of isptyp holds its point
                // count and start.
                if (std::find(seen.begin(), seen.end(), ib) == seen.end()) {
                    seen.push_back(ib);
                    const int nfz = ms.nfz(ib);
                    const int nsp = nfz + 2;
                    m.isptyp[2 * (ib - 1)] = nsp;
                    m.isptyp[2 * (ib - 1) + 1] = next_start;
                    // Each table holds nsp forces followed by nsp coordinates.
                    double* force = m.sprcur.data() + (next_start - 1);
                    double* co = force + nsp;
                    // The buoy's force table in the model's upward z, extended 5 m
                    // beyond each end with the end force held.  A positive fbuoy
                    // lifts the node.
                    force[0] = ms.fbuoy(ib, 1);
                    // zbuoy of 10 and 20 with nfz = 2 gives co {-5, -10, -20, -25} and forces {f1,
                    // f1, f2, f2}.
                    co[0] = 5.0f - ms.zbuoy(ib, 1);
                    for (int j = 1; j <= nfz; ++j) {
                        force[j] = ms.fbuoy(ib, j);
                        co[j] = -ms.zbuoy(ib, j);
                    }
                    force[nfz + 1] = ms.fbuoy(ib, nfz);
                    co[nfz + 1] = -ms.zbuoy(ib, nfz) - 5.0f;
                    m.btydat[3 * (ib - 1)] = 0.0f;
                    m.btydat[3 * (ib - 1) + 1] = 0.0f;
                    m.btydat[3 * (ib - 1) + 2] = ms.cdh(ib);
                    next_start += 2 * nsp;
                }
            }
            const float dia = ms.dia(s);
            // Axial stiffness per cross-section k comes from the segment's modulus, its factor and
            // the square of its diameter.
            m.ea[k - 1] = ms.emod(s) * ms.emfact(s) * 0.7853982f * dia * dia;
            float* c = m.crsdat.data() + 6 * (k - 1);
            c[0] = ms.uwiw(s) / ms.watfac(s);
            c[1] = c[0] - ms.uwiw(s);
            c[2] = 512.5f * ms.cdn(s) * dia;
            c[3] = 512.5f * ms.cdl(s) * dia;
            const int ne = ms.nel(s);
            // The segment's length is split evenly, so 100 m over 4 elements gives 25 m each.
            const float el = ms.sleng(s) / static_cast<float>(ne);
            for (int i = 0; i < ne; ++i) {
                const int ie = g + i + 1;
                m.icrsmt[ie - 1] = k;
                m.eleng[ie - 1] = el;
                // Element ie joins nodes ie and ie + 1, and icrsmt points it at its segment's
                // cross-section k.
                m.conn[2 * (ie - 1)] = ie;
                m.conn[2 * (ie - 1) + 1] = ie + 1;
                m.icont[ie - 1] = 1;
            }
            g += ne;
        }
    }

    // 6. Length check.
    const float h = std::fabs(zanc - zfair);
    if (L < h) {
        report_error(1, "Line" + line_no + " is too short", "", lunit, status);
        return;
    }

    // 7. Bottom: the plane through the anchor with slope anbot.
    if (ibotco > 0) {
        const int s1 = iseg0;
        // A point (0, 0, -zanc) at the anchor and the unit normal (sin(-anbot), 0, cos(-anbot)) of
        // the sloped plane, followed by values from the first segment's element length, unit
        // weight and diameter.
        const float b[9] = {0.0f,
                            0.0f,
                            -zanc,
                            std::sin(-anbot),
                            0.0f,
                            std::cos(-anbot),
                            m.eleng[0] * ms.uwiw(s1) / (0.5f * ms.dia(s1)),
                            0.1f,
                            1e-6f};
        std::copy(b, b + 9, m.botdat);
        m.ibot = 2;
    }

    // 8. Solution parameters of the first attempt.
    st.control = attempt_control(1);
    // iramp is 0 for the first attempt and 1 for the retry.
    m.iramp = 0;

    // 9. Start configuration.
    if (mode != 1 && !(xdist > 0.0f)) {
        // A fixed fairlead needs a positive xdist; NaN is rejected as well.
        report_error(2, " Horizontal distance to anchor is zero", "", lunit, status);
        return;
    }
    if (istart == 1) {
        // In a fixed-fairlead mode every stored x is scaled so the fairlead lands at xdist, with y
        // and z kept: a span of 800 and an xdist of 820 give f = 1.025.
        std::copy(st.stored.begin(), st.stored.end(), m.coord.begin());
        if (mode != 1) {
            const double span = m.coord[3 * (nnod - 1)] - m.coord[0];
            if (!(std::fabs(span) > 0.0)) {
                report_error(2, " Horizontal distance to anchor is zero", "", lunit, status);
                return;
            }
            const double f = static_cast<double>(xdist) / span;
            for (int i = 0; i < nnod; ++i) m.coord[3 * i] *= f;
        }
    } else {
        if (mode == 1) {
            // The estimate is the mean of the taut chord sqrt(L² − h²) and L − h. L = 500 and h =
            // 300 give (400 + 200) / 2 = 300.
            xdist = (std::sqrt(L * L - h * h) + L - h) / 2.0f;
            if (!(xdist > 0.0f)) {
                report_error(2, " Horizontal distance to anchor is zero", "", lunit, status);
                return;
            }
        }
        // Nodes lie on the chord from (0, 0, -zanc) to (xdist, 0, -zfair), spaced by arc length.
        // With L = 500 and xdist = 300, the node at run 250 gets x = 150 and a z midway between
        // the ends.
        double run = 0.0;
        for (int ie = 1; ie <= nel; ++ie) {
            const double x = static_cast<double>(xdist) * run / static_cast<double>(L);
            m.coord[3 * (ie - 1)] = x;
            m.coord[3 * (ie - 1) + 1] = 0.0;
            m.coord[3 * (ie - 1) + 2] =
                static_cast<double>(-zanc) + x * static_cast<double>(zanc - zfair) / xdist;
            run += m.eleng[ie - 1];
        }
        // The fairlead is set exactly rather than relying on the float sum of element lengths to
        // reach L.
        m.coord[3 * (nnod - 1)] = xdist;
        m.coord[3 * (nnod - 1) + 1] = 0.0;
        m.coord[3 * (nnod - 1) + 2] = -zfair;
    }
    // Mode 1 solves first without current and adds it in step 16; the other modes include the
    // current from the start.
    if (mode == 1) {
        m.ncur = 0;
    } else {
        m.ncur = std::max(ncurp, 0);
        if (ncurp > 0) m.lcur = 1;
    }

    // 10 and 11. Boundary conditions, equation numbers, band width.
    std::fill(m.idofst.begin(), m.idofst.end(), 0);
    // The anchor's three dofs are always fixed.
    for (int d = 0; d < 3; ++d) m.idofst[d] = 1;
    if (mode == 1) {
        // 0-based y and z of the last node are fixed, and the force goes on ifordof ndof − 2, the
        // 1-based x dof of that node.
        m.idofst[ndof - 2] = 1;
        m.idofst[ndof - 1] = 1;
        m.nforc = 1;
        m.ifordof[0] = ndof - 2;
        m.force[0] = fxtop;
    } else {
        for (int d = 3; d >= 1; --d) m.idofst[ndof - d] = 1;
        m.nforc = 0;
    }
    int nlinked = 0, nfixed = 0;
    NUMBER_DOFS(m.idofst, ndof, m.idnum, m.neq, nlinked, nfixed);
    // Elements have 2 nodes with 3 dofs each; the system matrix then takes ndof × mband values.
    BAND_WIDTH(m.conn, nel, m.idnum, 2, 6, m.mband);
    try {
        fit(m.sysmat, static_cast<std::size_t>(ndof) * static_cast<std::size_t>(m.mband));
    } catch (const std::bad_alloc&) {
        report_error(0, "Allocation error: ISTAT = " + fio::edit_I(1, 5), "", lunit, status);
        return;
    }

    // Runs the solver on the shared model with the current control settings and adds its dumps and
    // iterations to the counters; a nonzero result means failure.
    auto solve = [&](int& result) {
        int nd = 0;
        long its = 0;
        QUOB_CASANA(m, st.control, nd, result, &its);
        st.ndump += nd;
        st.iterations += its;
        st.total_iterations += its;
    };

    // 12. First stage, with a second attempt from the same start.
    std::copy(m.coord.begin(), m.coord.end(), st.backup.begin());
    m.rlump = 1.0f;
    int solve_status = 0;
    solve(solve_status);
    if (solve_status != 0) {
        st.control = attempt_control(2);
        m.iramp = 1;
        std::copy(st.backup.begin(), st.backup.end(), m.coord.begin());
        solve(solve_status);
        // When both attempts fail, the solver's status is returned with no stored configuration
        // written by this call.
        if (solve_status != 0) {
            warn_force(fxtop, lunit);
            status = solve_status;
            return;
        }
    }

    // 13. Store the configuration.
    st.stored.assign(m.coord.begin(), m.coord.end());
    st.has_stored = true;
    st.stored_nnod = nnod;
    st.stored_line = line;

    // 14. Bottom continuation: the load kept by the elements near the bottom
    // is lowered from all of it to 1 % in steps, halved at every run.
    m.rlump = 0.01f;
    st.rlump_step = 1.0f - 0.01f;
    if (m.ibot > 0) {
        std::copy(m.coord.begin(), m.coord.end(), st.backup.begin());
        st.continuation_count = 1;
        bool done = false;
        // continuation_count stays in the state after the loop and shows how many runs were
        // needed.
        while (st.continuation_count <= FEM_MAX_CONTINUATION_RUNS) {
            solve(solve_status);
            st.rlump_step *= 0.5f;
            if (solve_status == 0) {
                if (m.rlump < 0.0101f) {
                    done = true;
                    break;
                }
                m.rlump = std::max(m.rlump - st.rlump_step, 0.01f);
                std::copy(m.coord.begin(), m.coord.end(), st.backup.begin());
            } else {
                std::copy(st.backup.begin(), st.backup.end(), m.coord.begin());
                m.rlump += st.rlump_step;
            }
            ++st.continuation_count;
        }
        if (!done) {
            warn_distance(xdist, lunit);
            // The last run may have converged at a larger kept fraction: that is
            // not the line's configuration, so it is reported as a failure.
            status = solve_status != 0 ? solve_status : 1;
            return;
        }
    }

    // 15. Distance before the current.
    xdist = static_cast<float>(m.coord[3 * (nnod - 1)] - m.coord[0]);

    // 16. Current stage (force given).
    if (mode == 1 && ncurp > 0) {
        m.ncur = ncurp;
        m.lcur = 1;
        // A negative status returns without a warning; a positive one warns with the distance.
        solve(solve_status);
        if (solve_status < 0) {
            status = solve_status;
            return;
        }
        if (solve_status > 0) {
            warn_distance(xdist, lunit);
            status = solve_status;
            return;
        }
    }

    // 17. Results.
    const std::size_t nf = ntens.size();
    // f holds the bottom friction built up from the touchdown node towards the anchor, subtracted
    // from tension below; it stays zero unless ibotco is 1.
    std::vector<float> f(nf, 0.0f);
    suspl = 0.0f;
    botlen = 0.0f;
    // elfor holds six values per element: the force at its first end, then at its second.
    auto F1 = [&](int ie) { return m.elfor.data() + 6 * (ie - 1); };
    auto F2 = [&](int ie) { return m.elfor.data() + 6 * (ie - 1) + 3; };
    if (ibotco == 1) {
        // Touchdown on the solver's own bottom plane z = -zanc + x tan(anbot).
        const double slope = std::tan(static_cast<double>(anbot));
        int k = 0;
        // itdn is the node before the first one above the plane, at least 1; with no node above,
        // it is nnod − 1.
        for (int i = 1; i <= nnod; ++i) {
            if (m.coord[3 * (i - 1) + 2] > static_cast<double>(-zanc) + m.coord[3 * (i - 1)] * slope) {
                k = i;
                break;
            }
        }
        itdn = k == 0 ? nnod - 1 : std::max(k - 1, 1);
        if (itdn >= 2) {
            const float cb = std::cos(anbot);
            for (int ie = itdn - 1; ie >= 1; --ie) {
                const float uw = ms.uwiw(iseg0 + m.icrsmt[ie - 1] - 1);
                // Each grounded element adds fric·cos(anbot)·weight·length to the element before
                // it. fric 1, anbot 0, 1000 N/m and 10 m add 10000; f at the touchdown node itself
                // stays 0.
                f[ie - 1] = f[ie] + fric * cb * uw * m.eleng[ie - 1];
                botlen += m.eleng[ie - 1];
            }
        }
        double s = 0.0;
        // The suspended length is the sum of node-to-node chords from the touchdown node to the
        // fairlead.
        for (int i = itdn; i <= nnod - 1; ++i) s += node_distance(m.coord, i, i + 1);
        suspl = static_cast<float>(s);
    } else {
        double s = 0.0;
        for (int i = 1; i <= nnod - 1; ++i) s += node_distance(m.coord, i, i + 1);
        suspl = static_cast<float>(s);
    }
    // The fairlead force is the second-end force of the last element.
    const double* ft = F2(nel);
    fxtop = static_cast<float>(ft[0]);
    fytop = static_cast<float>(ft[1]);
    fztop = static_cast<float>(ft[2]);
    ttop = static_cast<float>(std::sqrt(ft[0] * ft[0] + ft[1] * ft[1] + ft[2] * ft[2]));
    const float H = std::sqrt(fxtop * fxtop + fytop * fytop);
    // The fairlead angle uses the vertical component and the horizontal magnitude H.
    angtop = ATAN2_0_2PI(PI_F, fztop, H);
    auto norm3 = [](const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); };
    // Anchor tension is the first-end force of element 1 less the friction there, never below
    // zero.
    tanc = std::max(static_cast<float>(norm3(F1(1))) - f[0], 0.0f);
    for (int ie = 1; ie <= nel; ++ie) {
        const double* a = F1(ie);
        angl[ie - 1] = ATAN2_0_2PI(PI_F, static_cast<float>(std::sqrt(a[0] * a[0] + a[1] * a[1])),
                                   static_cast<float>(-a[2]));
    }
    angl[nnod - 1] = ATAN2_0_2PI(PI_F, static_cast<float>(std::sqrt(ft[0] * ft[0] + ft[1] * ft[1])),
                                 static_cast<float>(ft[2]));
    for (int i = 1; i <= nnod; ++i) {
        // A node's tension is its element's first-end force less friction, and the last node takes
        // the fairlead force; a non-positive result goes to comp as compression.
        const float d = i <= nel ? static_cast<float>(norm3(F1(i))) - f[i - 1]
                                 : static_cast<float>(norm3(ft)) - f[nnod - 1];
        if (d > 0.0f) {
            ntens[i - 1] = d;
            comp[i - 1] = 0.0f;
        } else {
            ntens[i - 1] = 0.0f;
            comp[i - 1] = -d;
        }
    }
    const double xtop = m.coord[3 * (nnod - 1)];
    for (int i = 1; i <= nnod; ++i) {
        // x is measured back from the fairlead, and y and z change sign, so z becomes depth. With
        // the fairlead at x 820, the anchor's prof x is 820.
        prof[3 * (i - 1)] = static_cast<float>(xtop - m.coord[3 * (i - 1)]);
        prof[3 * (i - 1) + 1] = static_cast<float>(-m.coord[3 * (i - 1) + 1]);
        prof[3 * (i - 1) + 2] = static_cast<float>(-m.coord[3 * (i - 1) + 2]);
    }
    status = 0;
}

}  // namespace talvex
