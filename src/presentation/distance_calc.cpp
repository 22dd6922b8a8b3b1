// Distance calculations, curve choice and the curve data file.
#include "presentation/distance_calc.hpp"

#include <cmath>
#include <new>
#include <vector>

#include "dialogue/dlg_questions.hpp"
#include "model/env_state.hpp"
#include "model/line_geometry.hpp"
#include "model/line_selection.hpp"
#include "model/mooring_system.hpp"
#include "model/thruster_system.hpp"
#include "numerics/characteristic_interp.hpp"
#include "numerics/kinematics.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "presentation/record_out.hpp"
#include "services/filadm.hpp"
#include "services/tvqerr.hpp"
#include "statics/linecomp_dispatch.hpp"
#include "utility/file_names.hpp"

namespace talvex {

// Splits work into three consecutive columns of capacity floats each. For example, capacity 4
// gives x = work[0..3], y = work[4..7] and z = work[8..11], so work must hold at least 3 ×
// capacity floats (DISTCA and STCUDA check this).
PointList::PointList(std::span<float> work, int capacity) {
    const std::size_t n = static_cast<std::size_t>(std::max(capacity, 0));
    x = work.subspan(0, n);
    y = work.subspan(n, n);
    z = work.subspan(2 * n, n);
}

// i is a zero-based slot in the columns; it is not checked against the capacity.
Vec3 PointList::at(int i) const {
    const std::size_t k = static_cast<std::size_t>(i);
    return {x[k], y[k], z[k]};
}

void PointList::set(int i, const Vec3& p) {
    const std::size_t k = static_cast<std::size_t>(i);
    x[k] = p[0];
    y[k] = p[1];
    z[k] = p[2];
}

namespace {

// Exact equality; it is used to skip segments of zero length.
bool same(const Vec3& a, const Vec3& b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// Length of the chord between two points, from the vector VECP12 gives for them; used for lengths
// along a curve.
float secant(const Vec3& a, const Vec3& b) {
    const Vec3 d = VECP12(a, b);
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

}  // namespace

// ---- searches ------------------------------------------------------------------------

DistanceResult DIST2L(const PointList& p, int first1, int c1, int w1, int first2, int c2, int w2) {
    DistanceResult r;
    // The large start value lets the first non-degenerate segment pair win. If no pair exists,
    // found stays false and d keeps this value.
    r.d = 999999.9f;
    // Segment i of a curve joins its slots first+i and first+i+1, so w points give w−1 segments.
    for (int i = 0; i + 1 < w1; ++i) {
        const Vec3 a = p.at(first1 + i + 1), b = p.at(first1 + i);
        if (same(a, b)) continue;
        for (int j = 0; j + 1 < w2; ++j) {
            const Vec3 c = p.at(first2 + j + 1), d = p.at(first2 + j);
            if (same(c, d)) continue;
            float dist = 0.0f;
            Vec3 x1{}, x2{};
            SEG_SEG_DISTANCE(a, b, c, d, dist, x1, x2);
            // Strict < keeps the earliest pair on ties.
            if (dist < r.d) {
                r.d = dist;
                r.x1 = x1;
                r.x2 = x2;
                // Element numbers follow node numbers: with c1 = 5, segment i = 1 (nodes 6 to 7)
                // is element 6.
                r.e1 = c1 + i;
                r.e2 = c2 + j;
                r.found = true;
            }
        }
    }
    return r;
}

DistanceResult VERTICAL_DISTANCE_SEARCH(const PointList& p, int first1, int c1, int w1, int first2, int c2,
                                        int w2) {
    DistanceResult r;
    r.d = 999999.9f;
    for (int i = 0; i + 1 < w1; ++i) {
        const Vec3 P = p.at(first1 + i), P2 = p.at(first1 + i + 1);
        if (same(P, P2)) continue;
        float a1 = 0, b1 = 0, k1 = 0;
        bool deg1 = false;
        // LINFUN gives the segment's plan line as coefficients a, b, k, plus a flag deg that
        // selects the branches below.
        LINFUN(P, P2, a1, b1, k1, deg1);
        for (int j = 0; j + 1 < w2; ++j) {
            const Vec3 Q = p.at(first2 + j), Q2 = p.at(first2 + j + 1);
            if (same(Q, Q2)) continue;
            float a2 = 0, b2 = 0, k2 = 0;
            bool deg2 = false;
            LINFUN(Q, Q2, a2, b2, k2, deg2);
            bool cand = false;
            float d = 0.0f;
            Vec3 x1{}, x2{};
            const float pa[2] = {a1, a2}, pb[2] = {b1, b2}, pc[2] = {k1, k2};
            // With both flags set, a distance is taken only when the two segments start at the
            // same plan point.
            if (deg1 && deg2) {
                if (P[0] == Q[0] && P[1] == Q[1]) {
                    SEG_SEG_DISTANCE(P, P2, Q, Q2, d, x1, x2);
                    cand = true;
                }
            } else if (deg1) {
                // With only the first flag set, the other segment's plan line must pass through P,
                // and P must lie within it in plan; the distance is then measured at P's plan
                // position.
                if (ONLIN(a2, b2, k2, P) && ONELXY(Q, Q2, P)) {
                    float zj = 0, zi = 0;
                    VERDIS(Q, Q2, P, P2, P, zj, zi, d);
                    x1 = {P[0], P[1], zi};
                    x2 = {P[0], P[1], zj};
                    cand = true;
                }
            } else if (deg2) {
                // The same case with the roles swapped: the point Q must lie on the first
                // segment's plan line and within it.
                if (ONLIN(a1, b1, k1, Q) && ONELXY(P, P2, Q)) {
                    float zi = 0, zj = 0;
                    VERDIS(P, P2, Q, Q2, Q, zi, zj, d);
                    x1 = {Q[0], Q[1], zi};
                    x2 = {Q[0], Q[1], zj};
                    cand = true;
                }
            } else if (PARAL(pa, pb) || a1 * b2 - a2 * b1 == 0.0f) {
                // Parallel in plan (a zero determinant included): only the
                // same plan line with overlapping segments gives a distance.
                if (COLIN(pa, pb, pc) && (ONELXY(P, P2, Q) || ONELXY(P, P2, Q2))) {
                    SEG_SEG_DISTANCE(P, P2, Q, Q2, d, x1, x2);
                    cand = true;
                }
            } else {
                // SOTLEQ solves the two plan line equations for their crossing X; it counts only
                // when X lies within both segments in plan.
                Vec3 X{0, 0, 0};
                SOTLEQ(pa, pb, pc, X[0], X[1]);
                if (ONELXY(P, P2, X) && ONELXY(Q, Q2, X)) {
                    float zi = 0, zj = 0;
                    VERDIS(P, P2, Q, Q2, X, zi, zj, d);
                    x1 = {X[0], X[1], zi};
                    x2 = {X[0], X[1], zj};
                    cand = true;
                }
            }
            if (cand && d < r.d) {
                r.d = d;
                r.x1 = x1;
                r.x2 = x2;
                r.e1 = c1 + i;
                r.e2 = c2 + j;
                r.found = true;
            }
        }
    }
    // A result of −1 means no pair crosses in plan; print_result tests d < 0 to report that the
    // curves do not intersect.
    if (!r.found) r.d = -1.0f;
    return r;
}

// Only the first point of curve 1 is checked, so w1 is not needed; the nearest plan node of curve
// 2 picks the elements DITOLA examines.
DistanceResult HORIZONTAL_DISTANCE_SEARCH(const PointList& p, int first1, int c1, int /*w1*/, int first2, int c2,
                                          int w2) {
    DistanceResult r;
    const Vec3 P = p.at(first1);
    int k = 1;
    float best = PLAN_DISTANCE(P, p.at(first2));
    // k is the 1-based number of the nearest node in plan; on ties the lowest number stays.
    for (int i = 2; i <= w2; ++i) {
        const float c = PLAN_DISTANCE(P, p.at(first2 + i - 1));
        if (c < best) {
            best = c;
            k = i;
        }
    }
    // code tells DITOLA where the nearest node sits. With w2 = 5, k = 5 gives −1 (last node, C =
    // B), k = 1 gives 1 (first node, A = B), and k = 3 gives 0 (neighbours on both sides).
    const int code = k == w2 ? -1 : (k == 1 ? 1 : 0);
    const Vec3 B = p.at(first2 + k - 1);
    const Vec3 A = code == 1 ? B : p.at(first2 + k - 2);
    const Vec3 C = code == -1 ? B : p.at(first2 + k);
    r.e1 = c1;
    r.x1 = P;
    if (best > 0.0f) {
        int offset = 0;
        // DITOLA gives the distance, the foot point, an element offset from node k, and a status.
        // A status of 1 or 2 means the point lies beyond the first or last end; print_result
        // reports both.
        DITOLA(P, A, B, C, code, r.d, r.x2, offset, r.status);
        r.e2 = c2 + k - 1 + offset;
    } else {
        // The point coincides with node B in plan, so the distance is zero, the foot point is B
        // and no projection is needed.
        r.d = 0.0f;
        r.x2 = B;
        r.e2 = c2 + k - 1;
        r.status = 0;
    }
    r.found = r.status == 0;
    return r;
}

// ---- GETCUR --------------------------------------------------------------------------

namespace {

// Wraps the full LINE_CONFIGURATION with fixed extra arguments and discards its extra outputs
// (suspended length, ground values, anchor tension, ibot), leaving the narrower signature GETCUR
// calls.
GetcurServices getcur_defaults() {
    GetcurServices d;
    d.LINE_CONFIGURATION = [](int line, float zanc, float zfair, int ncur, const float* zlev, const float* v1,
                              const float* v2, float* coord, float* tens, float* angle, float* extra, float& r,
                              float& t, float& fx, float& fy, float& fz, int out, int& status) {
        float susp = 0, ground = 0, tanch = 0, a = 0;
        int ibot = 0;
        LINE_CONFIGURATION(line, 2, zanc, zfair, 0, ncur, zlev, v1, v2, coord, tens, angle, extra, r, t, fx, fy, fz,
                           susp, ground, tanch, 0, a, ibot, out, status);
    };
    return d;
}

}  // namespace

// One replaceable table of services for the process; reset_getcur_services rebuilds it from the
// defaults.
GetcurServices& getcur_services() {
    static GetcurServices s = getcur_defaults();
    return s;
}

void reset_getcur_services() { getcur_services() = getcur_defaults(); }

namespace {

// Callers use it in a return statement, so each abort writes the banner and leaves status −1.
void getcur_error(int out, int& status) {
    fio::write_line(out, "");
    fio::write_line(out, "       ***** ERROR IN ROUTINE GETCUR *****");
    status = -1;
}

// One integer parameter; false when aborted.
bool ask_int(const char* heading, const char* name, int lo, int hi, int& value) {
    // Asks for a single integer field ("I") limited to lo..hi, with value shown as the default;
    // value is left unchanged when the dialogue is aborted.
    int ifile = 0, iresu = 0, st = 0;
    ResultUnits ru{};
    const std::vector<std::string> names{name};
    const std::vector<float> ranges{float(lo), float(hi)};
    std::vector<float> reals(1, 0.0f);
    std::vector<int> ints{value};
    std::vector<std::string> texts(1);
    READ_PARAMETERS(ifile, iresu, ru, heading, 1, "I", names, ranges, reals, ints, texts, st);
    if (st < 0) return false;
    value = ints[0];
    return true;
}

}  // namespace

// Stores nodes c..c+w−1 of the chosen curve in global coordinates at p slots first.. and lowers
// capacity by w, so a second call can use the rest. In ch it sets c, w, the first node number v,
// the text, and d, the secant length from node v to node c.
void GETCUR(bool lines_only, float x1, float x2, float x3, float heading, PointList& p, int first, int& capacity,
            CurveChoice& ch, int in_unit, int out, int& status, int max_points) {
    status = 0;
    int ifile = 0, iresu = 0;
    ResultUnits ru{};
    // When only mooring lines are wanted, there is no menu and kind stays 1.
    int kind = 1;
    if (!lines_only) {
        int st = 0;
        const std::vector<std::string> items{"MOORING LINE", "PREDEFINED CURVE"};
        MENU(ifile, iresu, ru, "WHAT TYPE OF CURVE ?", 2, items, 0, kind, st);
        if (st < 0 || (kind != 1 && kind != 2)) return getcur_error(out, status);
    }
    MOORING_SYSTEM& m = mooring_system();
    int H = 0, line = 0, set = 0;
    if (kind == 1) {
        text_block(2, 0, {"SELECT LINE NUMBER"});
        // Only intact lines with a segmented characteristic have nodes.
        std::vector<int> list;
        const int nlin = line_views().nlin();
        for (int i = 1; i <= nlin && i <= MAX_LINES; ++i) {
            const int l = m.line_list(i);
            if (l >= 1 && l <= MAX_LINES && m.intact(l) == 1 && IS_SEGMENTED_LINE(l)) list.push_back(l);
        }
        // An empty choice ends with status −1 but without the GETCUR error banner.
        if (list.empty()) {
            fio::write_line(out, " No mooring line can be chosen");
            status = -1;
            return;
        }
        int nsel = 0, sel[1] = {0}, st = 0;
        std::string prompt;
        std::vector<std::string> help(3);
        REAMIL(MAX_LINES, static_cast<int>(list.size()), list.data(), nsel, sel, 1, 1, prompt, help, out, st);
        if (st < 0 || nsel < 1) return getcur_error(out, status);
        line = sel[0];
        // A segmented line of n elements has n + 1 nodes, numbered from 1 (ch.v = 1).
        H = m.nelsum(m.lichar(line)) + 1;
        ch.v = 1;
        ch.text = "Mooring line" + fio::edit_I(line, 2);
    } else {
        text_block(2, 1, {"PRE-DEFINED CURVES"});
        const CURVE_SETS& cs = curve_sets();
        const int ncurves = mooring_sizes()(MS_NCURVESETS);
        if (ncurves <= 0) {
            TVQERR("GETCUR", std::nullopt, {"No curves exist"}, SEVERITY_WARNING, out);
            status = -1;
            return;
        }
        std::vector<std::string> rows;
        for (int k = 1; k <= ncurves && k <= MAX_CURVE_SETS; ++k) {
            const auto& t = cs.text[static_cast<std::size_t>(k - 1)];
            rows.push_back(fio::edit_I(k, 2) + "   " + std::string(t.begin(), t.end()));
        }
        PRINT_TEXT_BLOCK(0, 0, static_cast<int>(rows.size()), rows);
        set = 1;
        if (!ask_int("SPECIFY CURVE NUMBER", "Curve number", 1, std::min(ncurves, MAX_CURVE_SETS), set))
            return getcur_error(out, status);
        // For a predefined curve, set_table column 1 holds the node count, column 4 the first node
        // number, column 3 the curve's first index in points, and column 2 whether its coordinates
        // are local to the vessel.
        H = cs.set_table(set, 1);
        ch.v = cs.set_table(set, 4);
        const auto& t = cs.text[static_cast<std::size_t>(set - 1)];
        ch.text = std::string(t.begin(), t.end());
    }
    // The text is padded to 72 characters for the printed and filed headings.
    ch.text.resize(72, ' ');
    const int v = ch.v;
    // max_points caps the nodes taken; STCUDA passes 999.
    if (max_points > 0 && capacity > max_points) capacity = max_points;
    if (H < 2 || capacity < 2) {
        fio::write_line(out, " Not enough nodes or work space for this curve");
        status = -1;
        return;
    }
    // Start nodes run from v to H+v−2, so at least one node always follows.
    int c = v;
    if (!ask_int("START NODE", "START NODE", v, H + v - 2, c)) return getcur_error(out, status);
    int end = H + v - 1;
    // The end node is limited by both the curve's last node and the free slots. Example: v = 1, H
    // = 10, capacity 4, start 3: end_hi = min(6, 10) = 6, giving w = 4. Since capacity ≥ 2 and c ≤
    // H+v−2, end_hi ≥ c+1, so the range is never empty.
    const int end_hi = std::min(capacity + c - 1, H + v - 1);
    end = std::min(end, end_hi);
    if (!ask_int("END NODE", "END NODE", c + 1, end_hi, end)) return getcur_error(out, status);
    const int w = end - c + 1;
    ch.c = c;
    ch.w = w;
    capacity -= w;

    if (kind == 2) {
        const CURVE_SETS& cs = curve_sets();
        const int K = cs.set_table(set, 3);
        const bool local = cs.set_table(set, 2) == 1;
        for (int i = 0; i < w; ++i) {
            // Node c lies c−v entries after the curve's first table entry K.
            const int idx = K + (c - v) + i;
            Vec3 q{cs.points(1, idx), cs.points(2, idx), cs.points(3, idx)};
            // Local curve points are moved to global coordinates using the vessel's x1, x2 and
            // heading; z is kept.
            if (local) TPXGL(x1, x2, heading, q[0], q[1], q[0], q[1]);
            p.set(first + i, q);
        }
        ch.d = 0.0f;
        // d sums the chords from node v to node c; along adds it so that reported lengths are
        // measured from node v.
        for (int idx = K; idx < K + c - v; ++idx) {
            const Vec3 a{cs.points(1, idx), cs.points(2, idx), cs.points(3, idx)};
            const Vec3 b{cs.points(1, idx + 1), cs.points(2, idx + 1), cs.points(3, idx + 1)};
            ch.d += secant(a, b);
        }
        return;
    }

    // A mooring line in its static configuration at the present position.
    const int lc = m.lichar(line);
    const CurrentProfile& cp = current_profile();
    const int nlev = std::clamp(cp.NLCUR, 0, MAX_CURRENT_LEVELS);
    // At least one element, so the data pointers are valid even when the profile has no levels.
    std::vector<float> v1(static_cast<std::size_t>(std::max(nlev, 1))), v2(v1.size());
    int st = 0;
    CURLI1(nlev, cp.CURVEL.data(), cp.CURDIR.data(), v1.data(), m.alfa(line), heading, out, st);
    if (st < 0) return getcur_error(out, status);
    POLAR_TO_X2(nlev, cp.CURVEL.data(), cp.CURDIR.data(), v2.data(), m.alfa(line), heading, out, st);
    if (st < 0) return getcur_error(out, status);
    float fx = 0, fy = 0;
    // The fairlead's global plan position, from its position on the vessel.
    TPXGL(x1, x2, heading, m.tpx1(line), m.tpx2(line), fx, fy);
    // Horizontal distance from fairlead to anchor, the r at which the tension is looked up.
    float r = std::sqrt((fx - m.x1ganc(line)) * (fx - m.x1ganc(line)) + (fy - m.x2ganc(line)) * (fy - m.x2ganc(line)));
    float t = 0, fxl = 0, fyl = 0, fzl = 0;
    int xst = 0;
    // XLTEN interpolates the line's characteristic tables at r for tension t and force components;
    // its status xst is not checked.
    XLTEN(0, line, r, 3, &m.tenslc(1, 1, line), &m.txlc(1, 1, line), &m.tylc(1, 1, line), &m.tzlc(1, 1, line),
          &m.xllc(1, 1, line), m.npocha(lc), t, fxl, fyl, fzl, xst, in_unit, out);
    const float fz = x3 + m.tpx3(lc);
    // The current is passed only when the characteristic has icurli set; otherwise zero levels are
    // given.
    const int ncur = m.icurli(lc) != 0 ? nlev : 0;
    std::vector<float> coord, tens, angle, extra;
    try {
        coord.assign(static_cast<std::size_t>(3 * H), 0.0f);
        tens.assign(static_cast<std::size_t>(H), 0.0f);
        angle.assign(static_cast<std::size_t>(H), 0.0f);
        extra.assign(static_cast<std::size_t>(H), 0.0f);
    } catch (const std::bad_alloc&) {
        // Allocation failure is reported and ends with status −1 instead of throwing.
        TVQERR("GETCUR", std::nullopt, {"Allocation error"}, SEVERITY_ERROR, out);
        status = -1;
        return;
    }
    st = 0;
    getcur_services().LINE_CONFIGURATION(line, m.x3ganc(lc), fz, ncur, cp.ZLEV.data(), v1.data(), v2.data(),
                                         coord.data(), tens.data(), angle.data(), extra.data(), r, t, fxl, fyl, fzl,
                                         out, st);
    if (st < 0) return getcur_error(out, status);
    // n is a 1-based node number into the H coordinate triples.
    auto node = [&](int n) {
        const std::size_t k = static_cast<std::size_t>(3 * (n - 1));
        return Vec3{coord[k], coord[k + 1], coord[k + 2]};
    };
    // Node plan coordinates are rotated by the line's azimuth, heading + alfa, then shifted to the
    // fairlead; depth z is kept as computed.
    const float beta = heading + m.alfa(line);
    for (int i = 0; i < w; ++i) {
        const Vec3 q = node(c + i);
        float gx = 0, gy = 0;
        TPXGL(0.0f, 0.0f, beta, q[0], q[1], gx, gy);
        p.set(first + i, {fx + gx, fy + gy, q[2]});
    }
    ch.d = 0.0f;
    // Line nodes start at v = 1, so d is the chord length from node 1 to node c.
    for (int n = 1; n < c; ++n) ch.d += secant(node(n), node(n + 1));
}

// ---- DISTCA ----------------------------------------------------------------------------

namespace {

// Trailing blanks are trimmed from every report line.
void put(int u, const std::string& s) { fio::write_line(u, rtrim_blanks(s)); }

std::string f82(float v) { return fio::edit_F(v, 8, 2); }

void curve_range(int u, int k, const CurveChoice& ch, bool point_of_curve1) {
    put(u, "");
    put(u, "         * Identifying text, curve" + fio::edit_I(k, 2) + " : ");
    put(u, "         " + ch.text);
    put(u, std::string(point_of_curve1 ? "         Node No. checked ........................... :"
                                       : "         Checked between nodes ........................ :") +
               fio::edit_I(ch.c, 3) + " and " + fio::edit_I(ch.c + ch.w - 1, 3));
}

void location(int u, int e, const CurveChoice& ch, float l, const Vec3& x) {
    put(u, "         Minimum distance located on global element ... :    " + fio::edit_I(e, 3));
    put(u, "         Distance from node" + fio::edit_I(ch.v, 2) + " (along the secants) ..... :" + f82(l) + " m");
    put(u, "         Global X-coordinate .......................... :" + f82(x[0]) + " m");
    put(u, "         Global Y-coordinate .......................... :" + f82(x[1]) + " m");
    put(u, "         Global Z-coordinate .......................... :" + f82(x[2]) + " m");
}

void no_distance(int u) {
    for (const char* s : {"", "", "         * NO DISTANCE CALCULATED *", "         --------------------------", "", ""})
        put(u, s);
}

// Length along the secants of a curve from its node v to its closest point.
float along(const PointList& p, int first, const CurveChoice& ch, int e, const Vec3& x) {
    float l = ch.d;
    // Example: c = 3 and e = 5 give last = 2, so the chords for nodes 3→4 and 4→5 are added, then
    // node 5 to x.
    const int last = e - ch.c;  // index of the element's first point within the curve
    for (int i = 0; i < last && i + 1 < ch.w; ++i) l += secant(p.at(first + i), p.at(first + i + 1));
    if (last >= 0 && last < ch.w) l += secant(p.at(first + last), x);
    return l;
}

void print_result(int u, int calc, const DistanceResult& r, const PointList& p, const CurveChoice& c1,
                  const CurveChoice& c2) {
    auto heading = [&](const char* title, int dashes, const char* label) {
        put(u, "");
        put(u, "");
        put(u, std::string("         ") + title);
        put(u, "         " + std::string(static_cast<std::size_t>(dashes), '-'));
        put(u, "");
        put(u, std::string("         ") + label + f82(r.d) + " m");
    };
    auto both = [&](bool point1) {
        curve_range(u, 1, c1, point1);
        // Curve 2's points are stored after curve 1's c1.w points, hence the offset c1.w.
        location(u, r.e1, c1, along(p, 0, c1, r.e1, r.x1), r.x1);
        curve_range(u, 2, c2, false);
        location(u, r.e2, c2, along(p, c1.w, c2, r.e2, r.x2), r.x2);
    };
    if (calc == 1) {
        if (!r.found) {
            no_distance(u);
            curve_range(u, 1, c1, false);
            curve_range(u, 2, c2, false);
            return;
        }
        heading("* MINIMUM ABSOLUTE DISTANCE *", 29, "Minimum distance ............................. :");
        both(false);
    } else if (calc == 2) {
        // −1 is VERTICAL_DISTANCE_SEARCH's mark for no crossing in plan.
        if (r.d < 0.0f) {
            for (const char* s : {"", "", "", "", "         * THE CURVES DO NOT INTERSECT IN THE", "",
                                  " HORISONTAL PLANE *", ""})
                put(u, s);
            curve_range(u, 1, c1, false);
            curve_range(u, 2, c2, false);
            return;
        }
        heading("* MINIMUM VERTICAL DISTANCE *", 28, "Minimum vertical distance .................... :");
        both(false);
    } else {
        if (r.status != 0) {
            no_distance(u);
            curve_range(u, 1, c1, false);
            curve_range(u, 2, c2, false);
            if (r.status == 1 || r.status == 2) {
                put(u, "");
                put(u, r.status == 1 ? "     Checked point on CURVE 1 outside FIRST END of "
                                     : "     Checked point on CURVE 1 outside LAST END of ");
                put(u, "     checked range on CURVE 2");
                put(u, "");
            }
            return;
        }
        heading("* HORIZONTAL DISTANCE, POINT-TO-CURVE*", 38, "Horizontal distance .......................... :");
        both(true);
    }
}

void distca_error(int out, int& status) {
    fio::write_line(out, "");
    fio::write_line(out, "       ***** ERROR IN ROUTINE DISTCA *****");
    status = -1;
}

}  // namespace

void DISTCA(std::span<int> units, int length, std::span<float> work, float x1, float x2, float x3, float heading,
            int& status) {
    status = 0;
    // Missing units fall back to 5 (input), 6 (screen) and 20 (report).
    const int in = units.size() > 0 ? units[0] : 5;
    const int out = units.size() > 1 ? units[1] : 6;
    const int report = units.size() > 3 ? units[3] : 20;
    // PointList needs 3 × length floats.
    if (length < 1 || work.size() < static_cast<std::size_t>(3 * length)) return distca_error(out, status);
    PointList p(work, length);
    text_block(2, 0, {"DISTANCE CALCULATIONS                                TALVEX"});
    int ifile = 0, iresu = 0, calc = 0, st = 0;
    ResultUnits ru{};
    const std::vector<std::string> items{"MINIMUM ABSOLUTE DISTANCE", "MINIMUM VERTICAL DISTANCE",
                                         "HORIZONTAL DISTANCE, POINT TO CURVE"};
    MENU(ifile, iresu, ru, "WHAT TYPE OF CALCULATION ?", 3, items, MENU_WITH_RETURN, calc, st);
    if (st < 0) return distca_error(out, status);
    // A choice outside 1..3 (the menu's return) ends quietly with status 0.
    if (calc < 1 || calc > 3) return;
    if (calc == 3) {
        text_block(1, 0, {"TALVEX will calculate the horizontal distance between", "a point (P) on curve 1 and the curve described by CURVE 2.", "Point (P) is the first or last point at CURVE1."});
    }
    int capacity = length;
    CurveChoice c1, c2;
    text_block(2, 0, {"#############", "# CURVE ONE #", "#############"});
    // Curve 1 fills slots from 0; curve 2 follows at c1.w and gets the capacity curve 1 left.
    GETCUR(false, x1, x2, x3, heading, p, 0, capacity, c1, in, out, st);
    if (st < 0) return distca_error(out, status);
    text_block(2, 0, {"#############", "# CURVE TWO #", "#############"});
    GETCUR(false, x1, x2, x3, heading, p, c1.w, capacity, c2, in, out, st);
    if (st < 0) return distca_error(out, status);

    DistanceResult r;
    if (calc == 1) r = DIST2L(p, 0, c1.c, c1.w, c1.w, c2.c, c2.w);
    if (calc == 2) r = VERTICAL_DISTANCE_SEARCH(p, 0, c1.c, c1.w, c1.w, c2.c, c2.w);
    if (calc == 3) r = HORIZONTAL_DISTANCE_SEARCH(p, 0, c1.c, c1.w, c1.w, c2.c, c2.w);
    print_result(out, calc, r, p, c1, c2);
    // When the screen and the report are the same unit, the result is not offered twice.
    if (out == report) return;
    int answer = 0;
    st = 0;
    YESNO(ifile, iresu, ru, "Print results to file ?", 0, answer, st);
    if (st < 0) return;
    if (answer == 1) print_result(report, calc, r, p, c1, c2);
}

// ---- STCUDA ----------------------------------------------------------------------------

void STCUDA(std::span<int> units, int length, std::span<float> work, float x1, float x2, float x3, float heading,
            int& status) {
    status = 0;
    const int in = units.size() > 0 ? units[0] : 5;
    const int out = units.size() > 1 ? units[1] : 6;
    // The file unit comes from units[8], else 17.
    const int lfu = units.size() > 8 ? units[8] : 17;
    if (length < 1 || work.size() < static_cast<std::size_t>(3 * length)) {
        status = -1;
        return;
    }
    PointList p(work, length);
    std::string name = "CURVFI.DAT";
    int st = 0;
    FILADM(FILADM_OPEN, FILE_EXTERNAL_PRINT, lfu, 1, name, 0, 0, out, st);
    if (st < 0) {
        status = -1;
        return;
    }
    // Each record is 72 characters after one leading blank.
    auto text72 = [](std::string t) {
        t.resize(72, ' ');
        return " " + t;
    };
    RecordOut f(lfu);
    int sets = 0, points = 0;
    for (;;) {
        text_block(2, 1, {"CHOOSE CURVE DATA TO BE WRITTEN TO FILE"});
        // Each set is written before the next is read, so every pass reuses the whole work area
        // from slot 0.
        int capacity = length;
        CurveChoice ch;
        // The curve file's node numbers are written in three columns.
        GETCUR(true, x1, x2, x3, heading, p, 0, capacity, ch, in, out, st, 999);
        if (st < 0) {
            fio::write_line(out, "");
            fio::write_line(out, "   ERROR IN ROUTINE STCUDA IERR =" + fio::edit_I(st, 6));
            fio::write_line(out, "");
            status = -1;
            break;
        }
        int ifile = 0, iresu = 0;
        ResultUnits ru{};
        // The curve's own text, up to 64 characters, is the default description.
        std::vector<std::string> lines{ch.text.substr(0, 64)};
        READ_TEXT_LINES(ifile, iresu, ru, "Text describing curve data to be written to file ", 1, 64, lines, st);
        if (st < 0) {
            status = -1;
            break;
        }
        std::string desc = lines[0];
        // A description with blank first 30 characters is replaced by "Curve data".
        if (desc.substr(0, std::min<std::size_t>(30, desc.size())).find_first_not_of(' ') == std::string::npos)
            desc = "Curve data";
        f.line(text72("CURVE DATA"));
        f.line(text72("'Text describing the curve data"));
        f.line(text72(desc));
        f.line(text72("'nod       coord"));
        // Node count and the coordinate system; GETCUR stores global coordinates.
        f.fmt("(1X,I3,5X,A)", {ch.w, "GLOBAL    "});
        if (ch.w > 0) {
            f.line(text72("'icnod     xnod       ynod       znod"));
            for (int i = 0; i < ch.w; ++i) {
                const Vec3 q = p.at(i);
                f.fmt("(1X,I6,2X,3(G10.4,2X))", {ch.c + i, q[0], q[1], q[2]});
            }
        } else {
            screen_note(out, "No curve nodes read !");
        }
        ++sets;
        points += std::max(ch.w, 0);
        int answer = 0;
        YESNO(ifile, iresu, ru, "One more curve data set to file ?", 0, answer, st);
        if (st < 0 || answer != 1) break;
    }
    // END is written even after an error ended the loop, so the file is always closed with a
    // terminator.
    f.line(text72("END"));
    // The write status is taken before closing and reported after it, so a failed write still
    // closes the file.
    const int wst = f.finish();
    FILADM(FILADM_CLOSE, FILE_EXTERNAL_PRINT, lfu, 0, name, 0, 0, out, st);
    if (wst != 0) {
        TVQERR_LINES("STCUDA", {"Error writing file " + name, io_error_text(wst)}, SEVERITY_ERROR);
        status = -1;
    }
    // Only a warning: the whole file is written, but later reading takes only part of it.
    if (sets > MAX_CURVE_SETS || points > MAX_CURVE_POINTS)
        fio::write_line(out, " ** WARNING ** SYSTEM READ takes at most 10 curves and 500 points from this file");
}

}  // namespace talvex
