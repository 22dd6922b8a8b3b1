// Line state from a characteristic table: XLZLTEN and the two lookups of one
// line of the mooring model (by distance, and the inverse by tension).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>
#include <string_view>

#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "model/mooring_system.hpp"
#include "statics/characteristic_internal.hpp"
#include "statics/characteristic_tables.hpp"
#include "numerics/characteristic_interp.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"

namespace talvex {

namespace {

XLZLTEN_HINT& hint_instance() {
    static XLZLTEN_HINT h;
    return h;
}

// Below this distance from level 1's ZL only level 1 is used.
constexpr float LEVEL_TOLERANCE = 0.001f;

void refuse(int& status, std::string_view text, int unit) {
    status = -1;
    TVQERR("XLZLTEN", 1, {text}, SEVERITY_ERROR, unit);
}

// Up to four ordinate columns interpolated together, one per lane.
using Lanes = float __attribute__((vector_size(4 * sizeof(float))));

// The columns of one group of lanes.  A column not wanted is the table of
// zeros below, so that its table is not read and its lane stays 0.
using LaneColumns = std::array<CharTableIn, 4>;

constexpr float NO_COLUMN_VALUE = 0.0f;
constexpr CharTableIn NO_COLUMN(&NO_COLUMN_VALUE, MAX_TABLE_POINTS, MAX_LEVELS, 0, 0);

inline Lanes lane_row(const LaneColumns& c, int i, int lv) {
    return Lanes{c[0](i, lv), c[1](i, lv), c[2](i, lv), c[3](i, lv)};
}

// Values of the columns of level lv at x, for a point located as `where`
// (-1 below, 0 inside, +1 beyond) with located index K.
inline Lanes level_values(const CharTableIn& a, const LaneColumns& cols, int lv, int n, int where, int K,
                          float x) {
    if (where < 0) return lane_row(cols, 1, lv);
    if (where > 0) {
        const float a1 = a(n - 1, lv);
        const float a2 = a(n, lv);
        return ((x - a1) * lane_row(cols, n, lv) + (a2 - x) * lane_row(cols, n - 1, lv)) / (a2 - a1);
    }
    const int M = (K == n) ? n - 2 : K - 1;
    const QuadInterpPlace place = QUAD_INTERP_3PT_PLACE(a(M, lv), a(M + 1, lv), a(M + 2, lv), x);
    return QUAD_INTERP_3PT_VALUE(0, place, lane_row(cols, M, lv), lane_row(cols, M + 1, lv),
                                 lane_row(cols, M + 2, lv));
}

}  // namespace

XLZLTEN_HINT& xlzlten_hint() { return hint_instance(); }

void reset_xlzlten_hint() { hint_instance() = XLZLTEN_HINT{}; }

CHARACTERISTIC_EXCURSIONS& characteristic_excursions() {
    static CHARACTERISTIC_EXCURSIONS block;
    return block;
}

void reset_characteristic_excursions() { characteristic_excursions() = CHARACTERISTIC_EXCURSIONS{}; }

void NOTE_LINE_EXCURSION(int line, float x, float x_end, float tension) {
    if (line < 1 || line > MAX_LINES) return;
    auto& e = characteristic_excursions();
    const auto i = static_cast<std::size_t>(line - 1);
    if (x > x_end && x > e.distance[i]) {
        e.distance[i] = x;
        e.table_end[i] = x_end;
    }
    // Only a tension above the highest noted so far can be noted: the
    // breaking strength is looked for only then.
    if (!(tension > e.tension[i])) return;
    // Breaking strength: the weakest segment of the line.
    auto& ms = mooring_system();
    const int c = ms.lichar(line);
    if (c < 1 || c > MAX_CHARS) return;
    const int nseg = ms.nseg(c), ifseg = ms.ifseg(c);
    if (nseg < 1 || ifseg < 1 || ifseg + nseg - 1 > MAX_SEG_SLOTS) return;
    float brk = 0.0f;
    for (int k = 0; k < nseg; ++k) {
        const float b = ms.brkstr(ifseg + k);
        if (b > 0.0f && (brk == 0.0f || b < brk)) brk = b;
    }
    if (brk > 0.0f && tension > brk && tension > e.tension[i]) {
        e.tension[i] = tension;
        e.breaking[i] = brk;
    }
}

int REPORT_CHARACTERISTIC_EXCURSIONS(int screen_unit, int report_unit) {
    auto& e = characteristic_excursions();
    std::vector<std::string> lines;
    for (int line = 1; line <= MAX_LINES; ++line) {
        const auto i = static_cast<std::size_t>(line - 1);
        if (e.distance[i] > 0.0f)
            lines.push_back(" Warning: Line " + std::to_string(line) + " is beyond its characteristic (" +
                            fio::edit_F(e.distance[i], 0, 1) + " m > " + fio::edit_F(e.table_end[i], 0, 1) +
                            " m): forces are extrapolated");
        if (e.tension[i] > 0.0f)
            lines.push_back(" Warning: Line " + std::to_string(line) + " tension " +
                            fio::edit_F(e.tension[i] / 1000.0f, 0, 1) + " kN exceeds its breaking strength " +
                            fio::edit_F(e.breaking[i] / 1000.0f, 0, 1) + " kN");
    }
    reset_characteristic_excursions();
    for (const std::string& l : lines) {
        fio::write_line(screen_unit, l);
        if (report_unit != screen_unit) fio::write_line(report_unit, l);
    }
    return static_cast<int>(lines.size());
}

void XLZLTEN(int mode, float x, float z, CharTableIn ten_t, CharTableIn tx_t, CharTableIn ty_t,
             CharTableIn tz_t, CharTableIn susp_t, CharTableIn tena_t, CharTableIn x_t,
             int npocha, const float* zlv, int nvl, float& ten, float& tx, float& ty, float& tz,
             float& susp, float& tena, int& outside, int& status, int unit) {
    ten = tx = ty = tz = susp = tena = 0.0f;
    if (npocha < 3) {
        refuse(status, "Too few points in line characteristic", unit);
        return;
    }
    // The tables hold at most 40 points and 2 levels; anything else would
    // read past them.
    if (npocha > MAX_TABLE_POINTS) {
        refuse(status, "Too many points in line characteristic", unit);
        return;
    }
    if (nvl < 1 || nvl > MAX_LEVELS) {
        refuse(status, "Wrong number of levels in line characteristic", unit);
        return;
    }
    status = 0;

    // Levels and their weights.  With two levels the bracketing pair is
    // always (1, 2); outside the two ZL values the weights extrapolate
    // linearly.
    int levels = 1;
    float weight[MAX_LEVELS] = {1.0f, 0.0f};
    if (nvl == 2 && !(std::fabs(z - zlv[0]) < LEVEL_TOLERANCE)) {
        const float F = zlv[0];
        const float E = zlv[1];
        levels = 2;
        weight[0] = (E - z) / (E - F);
        weight[1] = (z - F) / (E - F);
    }

    const bool want_ten = mode != 1;
    const bool want_components = mode != 0;
    const bool want_all = mode == 3;
    // Lanes (ten, tx, ty, tz), and (susp, tena) where all six are wanted;
    // the columns not asked for are left out.
    const LaneColumns main_cols = {want_ten ? ten_t : NO_COLUMN, want_components ? tx_t : NO_COLUMN,
                                   want_components ? ty_t : NO_COLUMN, want_components ? tz_t : NO_COLUMN};
    const LaneColumns rest_cols = {want_all ? susp_t : NO_COLUMN, want_all ? tena_t : NO_COLUMN, NO_COLUMN,
                                   NO_COLUMN};
    Lanes main_sum = {0.0f, 0.0f, 0.0f, 0.0f}, rest_sum = {0.0f, 0.0f, 0.0f, 0.0f};
    const int n = npocha;
    int& hint = hint_instance().k;
    int where = 0;
    int K_first = 2;
    for (int lv = 1; lv <= levels; ++lv) {
        const float W = weight[lv - 1];
        // Locate x among the level's abscissas.
        int K = 0;
        if (x < x_t(1, lv)) {
            where = -1;
            K = 1;
        } else if (x > x_t(n, lv)) {
            where = 1;
            K = n;
        } else {
            where = 0;
            // The first K of 2..n with x <= A(K), found by walking from the
            // index of the last lookup (level 2 from that of level 1): the
            // samples of one line come near each other.  x <= A(n) here, so
            // the walk up stops at n at the latest.
            K = std::clamp(lv == 1 ? hint : K_first, 2, n);
            if (x <= x_t(K - 1, lv)) {
                while (K > 2 && x <= x_t(K - 1, lv)) --K;
            } else {
                while (K < n && !(x <= x_t(K, lv))) ++K;
            }
        }
        if (lv == 1) {
            hint = K;
            K_first = K;
        }

        main_sum += W * level_values(x_t, main_cols, lv, n, where, K, x);
        if (want_all) rest_sum += W * level_values(x_t, rest_cols, lv, n, where, K, x);
    }
    if (want_ten) ten = main_sum[0];
    if (want_components) {
        tx = main_sum[1];
        ty = main_sum[2];
        tz = main_sum[3];
    }
    if (want_all) {
        susp = rest_sum[0];
        tena = rest_sum[1];
    }
    outside = (where != 0) ? -1 : 0;
}

namespace {

constexpr const char* DISTANCE_NAME = "GET_LINESTATIC_FROM_DISTANCE(LINE_CHARACTERISTIC)";
constexpr const char* TENSION_NAME = "GET_LINESTATICS_FROM_TENSION (LINE_CHARACTERISTIC)";

// The (40, 2) section of one line in one of the seven tables.
CharTableIn line_section(const CharGrid* g, int line) {
    return CharTableIn(&(*g)(1, 1, line), MAX_TABLE_POINTS, MAX_LEVELS, MAX_TABLE_POINTS);
}

// Both lookups: `first` is the total tension in the direct use and the
// distance in the inverse one.
int lookup(const char* name, bool inverse, int line, float abscissa, float z, float* first,
           float* tcomp, float* tena, float* susp) {
    int c = 0;
    if (!characteristic_of_line(line, name, c)) return -1;
    const LINE_VIEWS& v = line_views();

    int mode = 2;
    if (tena != nullptr || susp != nullptr)
        mode = 3;
    else if (first == nullptr)
        mode = 1;
    else if (tcomp == nullptr)
        mode = 0;

    const CharTableIn xl = line_section(v.xllc, line);
    const CharTableIn tl = line_section(v.tenslc, line);
    float r_first = 0.0f, r_tx = 0.0f, r_ty = 0.0f, r_tz = 0.0f, r_susp = 0.0f, r_tena = 0.0f;
    int outside = 0;
    int status = 0;
    XLZLTEN_HINT& hint = hint_instance();
    int& line_hint = hint.line_k[inverse ? 1 : 0][static_cast<std::size_t>(line)];
    hint.k = line_hint;
    XLZLTEN(mode, abscissa, z, inverse ? xl : tl, line_section(v.txlc, line),
            line_section(v.tylc, line), line_section(v.tzlc, line), line_section(v.susplc, line),
            line_section(v.tenalc, line), inverse ? tl : xl, v.npocha(c), &(*v.char_levels)(1, c),
            v.nvl(c), r_first, r_tx, r_ty, r_tz, r_susp, r_tena, outside, status,
            io_units().error_unit());
    line_hint = hint.k;
    if (status < 0) {
        ERRFLAG_SET();
        TVQERR_LINES(name, {std::string_view("Error returned from XLZLTEN")}, SEVERITY_PASSED_UP);
        return status;
    }
    if (!inverse) {
        // The end of the table is the shortest last distance of the levels.
        int nv = std::clamp(v.nvl(c), 1, MAX_LEVELS);
        float x_end = xl(v.npocha(c), 1);
        for (int k = 2; k <= nv; ++k) x_end = std::min(x_end, xl(v.npocha(c), k));
        NOTE_LINE_EXCURSION(line, abscissa, x_end, mode == 1 ? std::hypot(r_tx, r_ty, r_tz) : r_first);
    }
    if (first != nullptr) *first = r_first;
    if (tcomp != nullptr) {
        tcomp[0] = r_tx;
        tcomp[1] = r_ty;
        tcomp[2] = r_tz;
    }
    if (tena != nullptr) *tena = r_tena;
    if (susp != nullptr) *susp = r_susp;
    return status;
}

}  // namespace

int GET_LINESTATIC_FROM_DISTANCE(int line, float x, float z, float* ten, float* tcomp,
                                 float* tena, float* susp) {
    return lookup(DISTANCE_NAME, false, line, x, z, ten, tcomp, tena, susp);
}

int GET_LINESTATICS_FROM_TENSION(int line, float t, float z, float* x, float* tcomp, float* tena,
                                 float* susp) {
    return lookup(TENSION_NAME, true, line, t, z, x, tcomp, tena, susp);
}

}  // namespace talvex
