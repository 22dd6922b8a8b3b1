// Line state from a characteristic table: XLZLTEN and the two lookups of one
// line of the mooring model (by distance, and the inverse by tension).
#include "statics/characteristic_lookup.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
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

// The rows of a line's tables as XLZLTEN reads them: straight from the
// tables, each interval's quadratic formed anew.  Group 0 holds the lanes
// (ten, tx, ty, tz), group 1 the lanes (susp, tena).
struct TableRows {
    const CharTableIn& x_t;
    const LaneColumns* cols;  // [2]

    float a(int i, int lv) const { return x_t(i, lv); }
    Lanes row(int group, int i, int lv) const { return lane_row(cols[group], i, lv); }
    Lanes inside(int group, int M, int lv, float x) const {
        const QuadInterpPlace place = QUAD_INTERP_3PT_PLACE(a(M, lv), a(M + 1, lv), a(M + 2, lv), x);
        return QUAD_INTERP_3PT_VALUE(0, place, row(group, M, lv), row(group, M + 1, lv), row(group, M + 2, lv));
    }
};

// Values of the columns of a group of level lv at x, for a point located as
// `where` (-1 below, 0 inside, +1 beyond) with located index K.
template <class Rows>
inline Lanes level_values(const Rows& r, int group, int lv, int n, int where, int K, float x) {
    if (where < 0) return r.row(group, 1, lv);
    if (where > 0) {
        const float a1 = r.a(n - 1, lv);
        const float a2 = r.a(n, lv);
        return ((x - a1) * r.row(group, n, lv) + (a2 - x) * r.row(group, n - 1, lv)) / (a2 - a1);
    }
    return r.inside(group, (K == n) ? n - 2 : K - 1, lv, x);
}

// XLZLTEN past its checks of the table sizes, on rows read through r; hint
// is the index the walk starts from, left at the index found on level 1.
template <class Rows>
void xlzlten_rows(int mode, float x, float z, const Rows& r, int n, const float* zlv, int nvl, int& hint,
                  float& ten, float& tx, float& ty, float& tz, float& susp, float& tena, int& outside) {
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
    Lanes main_sum = {0.0f, 0.0f, 0.0f, 0.0f}, rest_sum = {0.0f, 0.0f, 0.0f, 0.0f};
    int where = 0;
    int K_first = 2;
    for (int lv = 1; lv <= levels; ++lv) {
        const float W = weight[lv - 1];
        // Locate x among the level's abscissas.
        int K = 0;
        if (x < r.a(1, lv)) {
            where = -1;
            K = 1;
        } else if (x > r.a(n, lv)) {
            where = 1;
            K = n;
        } else {
            where = 0;
            // The first K of 2..n with x <= A(K), found by walking from the
            // index of the last lookup (level 2 from that of level 1): the
            // samples of one line come near each other.  x <= A(n) here, so
            // the walk up stops at n at the latest.
            K = std::clamp(lv == 1 ? hint : K_first, 2, n);
            if (x <= r.a(K - 1, lv)) {
                while (K > 2 && x <= r.a(K - 1, lv)) --K;
            } else {
                while (K < n && !(x <= r.a(K, lv))) ++K;
            }
        }
        if (lv == 1) {
            hint = K;
            K_first = K;
        }

        main_sum += W * level_values(r, 0, lv, n, where, K, x);
        if (want_all) rest_sum += W * level_values(r, 1, lv, n, where, K, x);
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

// Breaking strength of a line: that of its weakest segment; 0 where none
// is given or the line's segments lie outside the store.
float line_breaking_strength(int line) {
    auto& ms = mooring_system();
    const int c = ms.lichar(line);
    if (c < 1 || c > MAX_CHARS) return 0.0f;
    const int nseg = ms.nseg(c), ifseg = ms.ifseg(c);
    if (nseg < 1 || ifseg < 1 || ifseg + nseg - 1 > MAX_SEG_SLOTS) return 0.0f;
    float brk = 0.0f;
    for (int k = 0; k < nseg; ++k) {
        const float b = ms.brkstr(ifseg + k);
        if (b > 0.0f && (brk == 0.0f || b < brk)) brk = b;
    }
    return brk;
}

// NOTE_LINE_EXCURSION with the line's breaking strength known (breaking
// null: looked up when needed).
void note_excursion(int line, float x, float x_end, float tension, const float* breaking) {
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
    const float brk = breaking != nullptr ? *breaking : line_breaking_strength(line);
    if (brk > 0.0f && tension > brk && tension > e.tension[i]) {
        e.tension[i] = tension;
        e.breaking[i] = brk;
    }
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
    note_excursion(line, x, x_end, tension, nullptr);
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

    // Lanes (ten, tx, ty, tz), and (susp, tena) where all six are wanted;
    // the columns not asked for are left out.
    const bool want_ten = mode != 1;
    const bool want_components = mode != 0;
    const bool want_all = mode == 3;
    const LaneColumns cols[2] = {
        {want_ten ? ten_t : NO_COLUMN, want_components ? tx_t : NO_COLUMN, want_components ? ty_t : NO_COLUMN,
         want_components ? tz_t : NO_COLUMN},
        {want_all ? susp_t : NO_COLUMN, want_all ? tena_t : NO_COLUMN, NO_COLUMN, NO_COLUMN}};
    xlzlten_rows(mode, x, z, TableRows{x_t, cols}, npocha, zlv, nvl, hint_instance().k, ten, tx, ty, tz, susp,
                 tena, outside);
}

namespace {

constexpr const char* DISTANCE_NAME = "GET_LINESTATIC_FROM_DISTANCE(LINE_CHARACTERISTIC)";
constexpr const char* TENSION_NAME = "GET_LINESTATICS_FROM_TENSION (LINE_CHARACTERISTIC)";

// The (40, 2) section of one line in one of the seven tables.
CharTableIn line_section(const CharGrid* g, int line) {
    return CharTableIn(&(*g)(1, 1, line), MAX_TABLE_POINTS, MAX_LEVELS, MAX_TABLE_POINTS);
}

// One line's tables prepared under a CharacteristicHold for the lookup by
// distance: abscissas and rows of (ten, tx, ty, tz) per level, 1-based,
// and the quadratic's coefficients of each interval M (points M..M+2).
struct PreparedLine {
    int generation = 0;  // of the hold it was prepared under
    int c = 0, n = 0, nvl = 0;
    float zlv[MAX_LEVELS] = {0.0f, 0.0f};
    float x_end = 0.0f;     // the end of the table, as the lookup notes it
    float breaking = 0.0f;  // the line's breaking strength
    CharTableIn x_t;
    // The lanes of both groups as the tables hold them; group 1 (susp,
    // tena) is read from them.
    LaneColumns table_cols[2];
    float a[MAX_LEVELS][MAX_TABLE_POINTS + 1];
    Lanes rows[MAX_LEVELS][MAX_TABLE_POINTS + 1];
    QuadInterpCoeffs<Lanes> coef[MAX_LEVELS][MAX_TABLE_POINTS + 1];
};

struct PreparedLines {
    int holds = 0;
    int generation = 0;  // counts the outermost holds begun
    std::array<std::unique_ptr<PreparedLine>, MAX_LINES + 1> line;
};

PreparedLines& prepared_lines() {
    static PreparedLines p;
    return p;
}

// The rows of a prepared line: group 0 from the prepared rows and
// coefficients, group 1 (susp, tena) from the tables as XLZLTEN reads them.
struct PreparedRows {
    const PreparedLine& p;

    float a(int i, int lv) const { return p.a[lv - 1][i]; }
    Lanes row(int group, int i, int lv) const {
        return group == 0 ? p.rows[lv - 1][i] : lane_row(p.table_cols[1], i, lv);
    }
    Lanes inside(int group, int M, int lv, float x) const {
        if (group == 0) return QUAD_INTERP_3PT_AT(p.coef[lv - 1][M], x - a(M, lv), p.rows[lv - 1][M]);
        return TableRows{p.x_t, p.table_cols}.inside(1, M, lv, x);
    }
};

// The prepared tables of a line under a hold, prepared now where they were
// not yet; null without a hold, and where the line, its characteristic or
// its table sizes are outside the store (the lookup from the tables then
// reports them).
const PreparedLine* prepared_line(int line) {
    PreparedLines& all = prepared_lines();
    if (all.holds <= 0 || line < 1 || line > MAX_LINES) return nullptr;
    std::unique_ptr<PreparedLine>& slot = all.line[static_cast<std::size_t>(line)];
    if (slot && slot->generation == all.generation) return slot.get();

    const LINE_VIEWS& v = line_views();
    const int c = v.lichar(line);
    if (c < 1 || c > MAX_CHARS) return nullptr;
    const int n = v.npocha(c), nvl = v.nvl(c);
    if (n < 3 || n > MAX_TABLE_POINTS || nvl < 1 || nvl > MAX_LEVELS) return nullptr;
    if (!slot) slot = std::make_unique<PreparedLine>();
    PreparedLine& p = *slot;
    p.c = c;
    p.n = n;
    p.nvl = nvl;
    for (int k = 0; k < MAX_LEVELS; ++k) p.zlv[k] = (&(*v.char_levels)(1, c))[k];
    p.x_t = line_section(v.xllc, line);
    p.table_cols[0] = {line_section(v.tenslc, line), line_section(v.txlc, line), line_section(v.tylc, line),
                       line_section(v.tzlc, line)};
    p.table_cols[1] = {line_section(v.susplc, line), line_section(v.tenalc, line), NO_COLUMN, NO_COLUMN};
    const LaneColumns& main = p.table_cols[0];
    for (int lv = 1; lv <= nvl; ++lv) {
        float* a = p.a[lv - 1];
        Lanes* rows = p.rows[lv - 1];
        for (int i = 1; i <= n; ++i) {
            a[i] = p.x_t(i, lv);
            rows[i] = lane_row(main, i, lv);
        }
        for (int M = 1; M <= n - 2; ++M)
            p.coef[lv - 1][M] = QUAD_INTERP_3PT_COEFFS(0, QUAD_INTERP_3PT_PLACE(a[M], a[M + 1], a[M + 2], a[M]),
                                                       rows[M], rows[M + 1], rows[M + 2]);
    }
    // The end of the table is the shortest last distance of the levels.
    p.x_end = p.x_t(n, 1);
    for (int k = 2; k <= nvl; ++k) p.x_end = std::min(p.x_end, p.x_t(n, k));
    p.breaking = line_breaking_strength(line);
    p.generation = all.generation;
    return &p;
}

// Both lookups: `first` is the total tension in the direct use and the
// distance in the inverse one.
int lookup(const char* name, bool inverse, int line, float abscissa, float z, float* first,
           float* tcomp, float* tena, float* susp) {
    int mode = 2;
    if (tena != nullptr || susp != nullptr)
        mode = 3;
    else if (first == nullptr)
        mode = 1;
    else if (tcomp == nullptr)
        mode = 0;

    float r_first = 0.0f, r_tx = 0.0f, r_ty = 0.0f, r_tz = 0.0f, r_susp = 0.0f, r_tena = 0.0f;
    int outside = 0;
    int status = 0;
    XLZLTEN_HINT& hint = hint_instance();
    int& line_hint = hint.line_k[inverse ? 1 : 0][static_cast<std::size_t>(std::clamp(line, 0, MAX_LINES))];
    float x_end = 0.0f;
    const float* breaking = nullptr;
    const PreparedLine* p = inverse ? nullptr : prepared_line(line);
    if (p != nullptr) {
        xlzlten_rows(mode, abscissa, z, PreparedRows{*p}, p->n, p->zlv, p->nvl, line_hint, r_first, r_tx,
                     r_ty, r_tz, r_susp, r_tena, outside);
        x_end = p->x_end;
        breaking = &p->breaking;
    } else {
        int c = 0;
        if (!characteristic_of_line(line, name, c)) return -1;
        const LINE_VIEWS& v = line_views();

        const CharTableIn xl = line_section(v.xllc, line);
        const CharTableIn tl = line_section(v.tenslc, line);
        hint.k = line_hint;
        XLZLTEN(mode, abscissa, z, inverse ? xl : tl, line_section(v.txlc, line), line_section(v.tylc, line),
                line_section(v.tzlc, line), line_section(v.susplc, line), line_section(v.tenalc, line),
                inverse ? tl : xl, v.npocha(c), &(*v.char_levels)(1, c), v.nvl(c), r_first, r_tx, r_ty, r_tz,
                r_susp, r_tena, outside, status, io_units().error_unit());
        line_hint = hint.k;
        if (status < 0) {
            ERRFLAG_SET();
            TVQERR_LINES(name, {std::string_view("Error returned from XLZLTEN")}, SEVERITY_PASSED_UP);
            return status;
        }
        if (!inverse) {
            // The end of the table is the shortest last distance of the levels.
            int nv = std::clamp(v.nvl(c), 1, MAX_LEVELS);
            x_end = xl(v.npocha(c), 1);
            for (int k = 2; k <= nv; ++k) x_end = std::min(x_end, xl(v.npocha(c), k));
        }
    }
    if (!inverse)
        note_excursion(line, abscissa, x_end, mode == 1 ? std::hypot(r_tx, r_ty, r_tz) : r_first, breaking);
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

CharacteristicHold::CharacteristicHold() {
    PreparedLines& all = prepared_lines();
    if (all.holds++ == 0) ++all.generation;
}

CharacteristicHold::~CharacteristicHold() { --prepared_lines().holds; }

int GET_LINESTATIC_FROM_DISTANCE(int line, float x, float z, float* ten, float* tcomp,
                                 float* tena, float* susp) {
    return lookup(DISTANCE_NAME, false, line, x, z, ten, tcomp, tena, susp);
}

int GET_LINESTATICS_FROM_TENSION(int line, float t, float z, float* x, float* tcomp, float* tena,
                                 float* susp) {
    return lookup(TENSION_NAME, true, line, t, z, x, tcomp, tena, susp);
}

}  // namespace talvex
