// INIMOOR: characteristic tables and positioning of every mooring line.
#include "statics/inimoor.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "services/io_units.hpp"
#include "services/tvqerr.hpp"
#include "dialogue/dlg_questions.hpp"
#include "dialogue/dlg_switches.hpp"
#include "numerics/kinematics.hpp"
#include "model/line_geometry.hpp"
#include "model/env_state.hpp"
#include "model/mooring_system.hpp"
#include "platform/fio/fio.hpp"
#include "platform/fio/format.hpp"
#include "statics/catenary_listing.hpp"
#include "statics/catline_characteristic.hpp"
#include "statics/fem_characteristic.hpp"
#include "statics/line_state_init.hpp"
#include "utility/params.hpp"

namespace talvex {

namespace {

// Name under which this file's messages are reported.
constexpr const char* INIMOOR_NAME = "INIMOOR";
constexpr float LEVEL_STEP = 2.0f;  // the second level: fairlead 2 m deeper

// A plain function wrapping LICHA1, so that compute_ahead can compare the function stored in the
// services with its address and tell the real routine from a substitute.
void real_licha1(int line, float zoff, const LineCurrent& current, float zves, float* xl, float* ten,
                 float* tx, float* ty, float* tz, float* susp, float* tena, float* extra, int mode,
                 const int* units, int& status) {
    LICHA1(line, zoff, current, zves, xl, ten, tx, ty, tz, susp, tena, extra, mode, units, status);
}
using Licha1Pointer = decltype(&real_licha1);

// Service table whose members forward their arguments unchanged to the library routines.
// inimoor_services starts from it and reset_inimoor_services restores it.
InimoorServices real_services() {
    InimoorServices s;
    s.LINK_LINE_VIEWS = [] { LINK_LINE_VIEWS(); };
    s.LICHA1 = &real_licha1;
    s.LICHA2 = [](int line, int ncur, std::span<const float> zlev, std::span<const float> ucur,
                  std::span<const float> vcur, float zves, float zl, std::span<float> xl,
                  std::span<float> ten, std::span<float> tx, std::span<float> ty, std::span<float> tz,
                  std::span<float> susp, std::span<float> tena, std::span<float> extra, int mode,
                  int& status) {
        LICHA2(line, ncur, zlev, ucur, vcur, zves, zl, xl, ten, tx, ty, tz, susp, tena, extra, mode, status);
    };
    s.set_characteristic = [](int line, std::optional<CharLevelsIn> zl, CharTableIn xl,
                              std::optional<CharTableIn> ten, std::optional<CharTableIn> tx,
                              std::optional<CharTableIn> ty, std::optional<CharTableIn> tz,
                              std::optional<CharTableIn> tena, std::optional<CharTableIn> susp) {
        set_characteristic(line, zl, xl, ten, tx, ty, tz, tena, susp);
    };
    s.copy_characteristic = [](int target, int source) { copy_characteristic(target, source); };
    s.LININI = [](int line, int inilin, float& alfa, float& tens, float& tx0, float& ty0, float& tz0,
                  float& xhor, float& susp0, float& tena0, const float* fairlead, float* anchor, float xwinch,
                  const float* pos, int unit, int& status) {
        LININI(line, inilin, alfa, tens, tx0, ty0, tz0, xhor, susp0, tena0, fairlead, anchor, xwinch, pos,
               unit, status);
    };
    return s;
}

// The seven work tables of one computation, (point, level) each, in the
// column order of the store: xllc, tenslc, txlc, tylc, tzlc, susplc, tenalc.
struct WorkSet {
    // Each column holds MAX_LEVELS blocks of MAX_TABLE_POINTS floats, and level k starts at
    // (k-1)*MAX_TABLE_POINTS. For example, level 2 of column 3 starts at col[2][MAX_TABLE_POINTS].
    std::array<std::array<float, MAX_TABLE_POINTS * MAX_LEVELS>, CHAR_TABLE_COLUMNS> col{};
    std::array<float, MAX_LEVELS> heights{};

    float* level(int column, int k) {
        return col[static_cast<std::size_t>(column - 1)].data() + (k - 1) * MAX_TABLE_POINTS;
    }
    // Table view with leading dimension MAX_TABLE_POINTS, of which npocha points are used per
    // level.
    CharTableIn table(int column, int npocha, int nvl) {
        return CharTableIn(col[static_cast<std::size_t>(column - 1)].data(), npocha, nvl, MAX_TABLE_POINTS);
    }
};

// A catenary characteristic level computed ahead on a worker thread: its
// inputs, its tables and the characteristic state it left.  Kept only when
// it succeeded without a message reported; anything else is computed again
// in the line loop, where its messages come in line order.  Its listing
// records are written when it is taken, in the line loop's order.
struct AheadLevel {
    int line = 0, level = 0;
    float zoff = 0.0f, zves = 0.0f;
    int ncur = 0;
    std::array<float, MAX_CURRENT_LEVELS> zlev{}, along{}, across{};
    // The eighth table is the auxiliary output that compute stores into char_aux.
    std::array<std::array<float, MAX_TABLE_POINTS>, 8> tables{};  // xl ten tx ty tz susp tena extra
    Licha1State state;
    std::vector<std::pair<int, std::string>> held;  // its records, written when it is taken
    bool usable = false;
};

// One call's working state.
class Initialiser {
public:
    // Copies at most six position values, and missing ones stay 0. pos_[2] serves as the vessel's
    // vertical position and pos_[5] as its heading.
    Initialiser(std::span<const float> position, int ask) : ask_(ask) {
        for (std::size_t i = 0; i < pos_.size() && i < position.size(); ++i) pos_[i] = position[i];
        out_ = io_units().unit(UV_OUTPUT);
        last_ = io_units().unit(UNIT_VECTOR_LENGTH);
    }

    void run(int& status);

private:
    MOORING_SYSTEM& m_ = mooring_system();
    InimoorServices& svc_ = inimoor_services();
    std::array<float, 6> pos_{};
    int ask_ = 0;
    int out_ = 6, last_ = 6;
    std::vector<int> lines_;                         // valid entries of line_list
    // These arrays are indexed by characteristic number 1..MAX_CHARS or line number 1..MAX_LINES,
    // and entry 0 is unused.
    std::array<int, MAX_CHARS + 1> source_{};        // line holding c's current tables
    std::array<bool, MAX_CHARS + 1> modified_{};     // chamod of c on entry
    std::array<bool, MAX_CHARS + 1> failed_char_{};  // a computation of c failed
    std::array<bool, MAX_LINES + 1> fresh_{};        // tables renewed in this call
    std::array<std::array<float, MAX_LEVELS>, MAX_CHARS + 1> offset_{}, height_{};
    bool failed_ = false;
    bool ended_ = false;                               // a failure in batch mode ends the call
    std::map<std::pair<int, int>, AheadLevel> ahead_;  // (line, level)

    void compute_ahead(bool current_test);
    bool take_ahead(int line, int k, float zoff, const LineCurrent& current, float* const* tables);

    static bool stale(MOORING_SYSTEM& m, int line, int profile_changed);
    bool levels_ok();
    bool tables_current(int line, int c, bool current_test);
    void handle_line(int line, int pass, bool current_test);
    void compute(int line, int c);
    void copy_from(int line, int c, int source);
    void position(int line);
    void report_not_computed(int line, int c);
    void after_failure();
    void projected_current(int line, int c, int& ncur, std::array<float, MAX_CURRENT_LEVELS>& zlev,
                           std::array<float, MAX_CURRENT_LEVELS>& along,
                           std::array<float, MAX_CURRENT_LEVELS>& across);
};

// A line needs work when positioning is requested, its tables are not valid, its characteristic
// number is out of range, or its characteristic was modified. It also needs work when the current
// profile changed and the characteristic takes current.
bool Initialiser::stale(MOORING_SYSTEM& m, int line, int profile_changed) {
    const int c = m.lichar(line);
    if (m.inireq(line) == 1 || m.tabok(line) == 0) return true;
    if (c < 1 || c > MAX_CHARS) return true;
    return m.chamod(c) == 1 || (profile_changed == 1 && m.icurli(c) == 1);
}

// The level offsets and heights of every characteristic in use.
bool Initialiser::levels_ok() {
    // Level 1 height is anchor depth minus vessel x3 minus fairlead depth. For example, 100 - 0 -
    // 10 gives 90, and a second level lies 2 m lower at offset 2 with height 88.
    const float x3 = pos_[2];
    for (const int l : lines_) {
        const int c = m_.lichar(l);
        // One bad line stops the whole call before anything is computed.
        if (c < 1 || c > MAX_CHARS) {
            TVQERR(INIMOOR_NAME, 5,
                   {std::string_view(
                       fio::list_directed({"Line", l, "uses characteristic", c, "outside 1 to 100"}))},
                   SEVERITY_ERROR, last_);
            return false;
        }
        const int nvl = m_.nvl(c);
        if (nvl != 1 && nvl != 2) {
            TVQERR(INIMOOR_NAME, 5,
                   {std::string_view(fio::list_directed(
                       {"Illegal number of vertical points in characteristic", c, ":", nvl}))},
                   SEVERITY_ERROR, last_);
            return false;
        }
        const float h = m_.x3ganc(c) - x3 - m_.tpx3(c);
        offset_[c] = {0.0f, 0.0f};
        height_[c] = {h, 0.0f};
        if (nvl == 2) {
            offset_[c][1] = LEVEL_STEP;
            height_[c][1] = h - LEVEL_STEP;
        }
    }
    return true;
}

// Whether the line's own tables may be used as they are.  A tabulated
// characteristic (type 1) is never computed, so its present tables are
// always current.
bool Initialiser::tables_current(int line, int c, bool current_test) {
    // Tables marked not valid are never used, whatever else holds.
    if (m_.tabok(line) != 1) return false;
    if (fresh_[line] || m_.linpty(c) == 1) return true;
    // current_test is true only in pass 1 after a profile change. In pass 2 the tables renewed in
    // pass 1 count as current through fresh_ anyway.
    const bool current_changed = m_.icurli(c) == 1 && current_test;
    return !modified_[c] && !current_changed;
}

void Initialiser::handle_line(int line, int pass, bool current_test) {
    const int c = m_.lichar(line);
    if (tables_current(line, c, current_test)) {
        // The line's tables hold the characteristic's values: a source for
        // the lines that lack them (not under a current that acts on each
        // line differently).
        if (source_[c] == 0) source_[c] = line;
        // Positioning still runs when it is requested, even though the tables stay as they are.
        if (m_.inireq(line) == 1) position(line);
        return;
    }
    const int held = source_[c];
    const bool current_applies = m_.icurli(c) == 1 && current_profile().NLCUR >= 1;
    // A tabulated characteristic can only be copied. Pass 2 exists so that a line met before any
    // holder of its table can copy once one is known, and only when none is known even then is the
    // line reported.
    if (m_.linpty(c) == 1) {
        if (held >= 1) {
            copy_from(line, c, held);
        } else if (pass == 2) {
            // No line holds the given table: nothing to copy from.
            report_not_computed(line, c);
            after_failure();
        }
        return;
    }
    if (pass == 1) {
        // Announced in pass 1 only; a line that still reaches here in pass 2 is handled without
        // the message.
        fio::write_line(out_, " Computing characteristic of line " + fio::edit_I(line, 3));
    }
    // A characteristic under current is computed for every line with the
    // current projected on that line; otherwise it is copied when held.
    if (held >= 1 && held != line && !current_applies) {
        copy_from(line, c, held);
    } else {
        compute(line, c);
    }
}

void Initialiser::projected_current(int line, int c, int& ncur, std::array<float, MAX_CURRENT_LEVELS>& zlev,
                                    std::array<float, MAX_CURRENT_LEVELS>& along,
                                    std::array<float, MAX_CURRENT_LEVELS>& across) {
    const CurrentProfile& cp = current_profile();
    ncur = 0;
    // No levels when the characteristic ignores current or the profile is empty. Otherwise at most
    // MAX_CURRENT_LEVELS levels are used.
    if (m_.icurli(c) != 1 || cp.NLCUR < 1) return;
    ncur = std::min(cp.NLCUR, MAX_CURRENT_LEVELS);
    const float heading = pos_[5];
    float alfa = m_.alfa(line);
    // When the direction cannot be found, the stored alfa is kept.
    if (m_.inilin(line) == 3) {
        // The direction is known only after positioning: take the one from
        // the fairlead to the anchor at the present vessel position.
        const float fairlead[3] = {m_.tpx1(line), m_.tpx2(line), m_.tpx3(c)};
        const float anchor[3] = {m_.x1ganc(line), m_.x2ganc(line), m_.x3ganc(c)};
        float horizontal = 0.0f, direction = 0.0f, vertical = 0.0f;
        int st = 0;
        ANDIST_D(fairlead, std::span<const float>(pos_), anchor, horizontal, direction, vertical, st);
        if (st == 0) alfa = direction - heading;
    }
    // The current is split relative to the line: a = direction - heading - alfa. For example, 1.0
    // - 0.5 - 0.5 = 0 puts the whole speed along the line and nothing across it.
    for (int i = 0; i < ncur; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const float a = cp.CURDIR[k] - heading - alfa;
        zlev[k] = cp.ZLEV[k];
        along[k] = cp.CURVEL[k] * std::cos(a);
        across[k] = cp.CURVEL[k] * std::sin(a);
    }
}

void Initialiser::compute(int line, int c) {
    const int npocha = m_.npocha(c);
    const int nvl = m_.nvl(c);
    // A bad point count ends the call even in interactive mode, because ended_ is set directly
    // rather than through after_failure.
    if (npocha < 1 || npocha > MAX_TABLE_POINTS) {
        TVQERR(INIMOOR_NAME, 5,
               {std::string_view(
                   fio::list_directed({"Illegal number of points in characteristic", c, ":", npocha}))},
               SEVERITY_ERROR, last_);
        failed_char_[static_cast<std::size_t>(c)] = true;
        failed_ = true;
        ended_ = true;
        return;
    }
    int ncur = 0;
    std::array<float, MAX_CURRENT_LEVELS> zlev{}, along{}, across{};
    projected_current(line, c, ncur, zlev, along, across);

    WorkSet w;
    std::array<float, MAX_TABLE_POINTS> aux{};
    const auto P = static_cast<std::size_t>(npocha);
    // request starts as the caller's ask value. After level 1 it becomes -1 for type 3 or when ask
    // is 1, so a type 2 line without questions keeps 0 on both levels and may take both from the
    // ahead results.
    int request = ask_;
    int st = 0;
    for (int k = 1; k <= nvl; ++k) {
        aux.fill(0.0f);
        w.heights[static_cast<std::size_t>(k - 1)] = height_[c][static_cast<std::size_t>(k - 1)];
        st = 0;
        // Type 3 goes to LICHA2 with the vessel x3 and the level height; every other type goes to
        // LICHA1 with the level offset.
        if (m_.linpty(c) == 3) {
            svc_.LICHA2(line, ncur, zlev, along, across, pos_[2], height_[c][static_cast<std::size_t>(k - 1)],
                        std::span<float>(w.level(CT_XLLC, k), P), std::span<float>(w.level(CT_TENSLC, k), P),
                        std::span<float>(w.level(CT_TXLC, k), P), std::span<float>(w.level(CT_TYLC, k), P),
                        std::span<float>(w.level(CT_TZLC, k), P), std::span<float>(w.level(CT_SUSPLC, k), P),
                        std::span<float>(w.level(CT_TENALC, k), P), std::span<float>(aux.data(), P), request,
                        st);
        } else {
            const LineCurrent current{
                .NCUR = ncur, .ZLEV = zlev.data(), .U = along.data(), .V = across.data()};
            float* const tables[8] = {
                w.level(CT_XLLC, k), w.level(CT_TENSLC, k), w.level(CT_TXLC, k), w.level(CT_TYLC, k),
                w.level(CT_TZLC, k), w.level(CT_SUSPLC, k), w.level(CT_TENALC, k), aux.data()};
            // Results computed ahead are taken only for request 0. If take_ahead finds nothing
            // matching, LICHA1 runs here instead.
            if (request == 0 &&
                take_ahead(line, k, offset_[c][static_cast<std::size_t>(k - 1)], current, tables))
                st = 0;
            else
                svc_.LICHA1(line, offset_[c][static_cast<std::size_t>(k - 1)], current, pos_[2],
                            w.level(CT_XLLC, k), w.level(CT_TENSLC, k), w.level(CT_TXLC, k),
                            w.level(CT_TYLC, k), w.level(CT_TZLC, k), w.level(CT_SUSPLC, k),
                            w.level(CT_TENALC, k), aux.data(), request, io_units().unit_vector().data(), st);
        }
        // On failure nothing is stored for the line: tabok and its tables stay as they were.
        if (st < 0) {
            report_not_computed(line, c);
            failed_char_[static_cast<std::size_t>(c)] = true;
            after_failure();
            return;
        }
        // The auxiliary output is kept per point and level for this line.
        for (int p = 1; p <= npocha; ++p) m_.char_aux(p, k, line) = aux[static_cast<std::size_t>(p - 1)];
        if (m_.linpty(c) == 3 || ask_ == 1) request = -1;
    }
    // The argument order passes tena before susp, although the work columns store susp before
    // tena.
    svc_.set_characteristic(line, CharLevelsIn(w.heights.data(), nvl), w.table(CT_XLLC, npocha, nvl),
                            w.table(CT_TENSLC, npocha, nvl), w.table(CT_TXLC, npocha, nvl),
                            w.table(CT_TYLC, npocha, nvl), w.table(CT_TZLC, npocha, nvl),
                            w.table(CT_TENALC, npocha, nvl), w.table(CT_SUSPLC, npocha, nvl));
    // The first line computed becomes the source from which others copy. inireq is set so that
    // position runs for it.
    if (source_[c] == 0) source_[c] = line;
    fresh_[line] = true;
    m_.tabok(line) = 1;
    m_.inireq(line) = 1;
    position(line);
}

// The catenary characteristics the line loop will compute, computed ahead
// in parallel: every stale line whose characteristic meets a current acting
// on it, and the first stale line of every other characteristic that no
// line holds.  Only the real routine is run ahead, only without questions.
void Initialiser::compute_ahead(bool current_test) {
    // A thread count set in the services overrides THREADS_WANTED.
    const int threads_wanted = svc_.threads > 0 ? svc_.threads : THREADS_WANTED();
    // target is null unless LICHA1 holds a plain function pointer. A lambda or another routine
    // therefore disables work ahead, as do questions and a single thread.
    const auto* target = svc_.LICHA1.target<Licha1Pointer>();
    if (ask_ != 0 || threads_wanted == 1 || target == nullptr || *target != &real_licha1) return;
    std::vector<AheadLevel*> jobs;
    std::array<bool, MAX_CHARS + 1> claimed{};
    for (const int l : lines_) {
        const int c = m_.lichar(l);
        // Only type 2 characteristics are computed ahead.
        if (m_.linpty(c) != 2) continue;
        const auto cu = static_cast<std::size_t>(c);
        // claimed follows handle_line's choice between copying and computing. A characteristic
        // held by a current line, or already claimed without current, would be copied, so it gets
        // no job.
        if (tables_current(l, c, current_test)) {
            claimed[cu] = true;
            continue;
        }
        const bool current_applies = m_.icurli(c) == 1 && current_profile().NLCUR >= 1;
        if (!current_applies && claimed[cu]) continue;
        claimed[cu] = true;
        const int npocha = m_.npocha(c), nvl = m_.nvl(c);
        // Bad sizes get no job and are left to the line loop to report.
        if (npocha < 1 || npocha > MAX_TABLE_POINTS || nvl < 1 || nvl > MAX_LEVELS) continue;
        for (int k = 1; k <= nvl; ++k) {
            AheadLevel& a = ahead_[{l, k}];
            a.line = l;
            a.level = k;
            a.zoff = offset_[c][static_cast<std::size_t>(k - 1)];
            a.zves = pos_[2];
            projected_current(l, c, a.ncur, a.zlev, a.along, a.across);
            jobs.push_back(&a);
        }
    }
    // With fewer than two jobs nothing is computed ahead. The map is emptied so that take_ahead
    // finds nothing.
    if (jobs.size() < 2) {
        ahead_.clear();
        return;
    }
    // No more threads are started than there are jobs.
    const std::size_t n = std::min<std::size_t>(jobs.size(), static_cast<std::size_t>(threads_wanted));
    // One copy of the unit vector serves all workers.
    std::vector<int> units(io_units().unit_vector().begin(), io_units().unit_vector().end());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        catenary_listing::QuietRun& quiet = catenary_listing::quiet_run();
        // The atomic counter hands out each job index exactly once, and each worker takes the next
        // free index until it passes the end.
        for (std::size_t j = next++; j < jobs.size(); j = next++) {
            AheadLevel& a = *jobs[j];
            // Before each job the quiet run is switched on and emptied, so records are held and
            // any spoken message is noted. It is cleared after the job.
            quiet = {.on = true, .spoke = false, .held = {}};
            int st = 0;
            try {
                const LineCurrent current{
                    .NCUR = a.ncur, .ZLEV = a.zlev.data(), .U = a.along.data(), .V = a.across.data()};
                auto& t = a.tables;
                LICHA1(a.line, a.zoff, current, a.zves, t[0].data(), t[1].data(), t[2].data(), t[3].data(),
                       t[4].data(), t[5].data(), t[6].data(), t[7].data(), 0, units.data(), st);
                // Captures the characteristic state this call left, so it can be restored when the
                // level is taken.
                a.state = licha1_state();
                // A level is kept only when its status is 0 and no message was spoken.
                a.usable = st == 0 && !quiet.spoke;
                a.held = std::move(quiet.held);
            } catch (...) {
                a.usable = false;  // computed again in the line loop, where it is reported
            }
            quiet = {};
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(n);
    // All workers are joined before returning, so every job has ended before the line loop starts.
    for (std::size_t i = 0; i < n; ++i) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();
}

// The level computed ahead for the same inputs, handed out once: its
// tables into the work tables and its state as the characteristic state.
bool Initialiser::take_ahead(int line, int k, float zoff, const LineCurrent& current, float* const* tables) {
    const auto it = ahead_.find({line, k});
    if (it == ahead_.end()) return false;
    // The entry is removed whether or not it is used, so each level is handed out only once.
    const AheadLevel a = std::move(it->second);
    ahead_.erase(it);
    const auto n = static_cast<std::size_t>(std::max(a.ncur, 0));
    // Inputs must match bit for bit. Any difference in offset, vessel x3 or current makes LICHA1
    // run again.
    const bool same = a.usable && a.zoff == zoff && a.zves == pos_[2] && a.ncur == current.NCUR &&
                      (n == 0 || (std::memcmp(a.zlev.data(), current.ZLEV, n * sizeof(float)) == 0 &&
                                  std::memcmp(a.along.data(), current.U, n * sizeof(float)) == 0 &&
                                  std::memcmp(a.across.data(), current.V, n * sizeof(float)) == 0));
    if (!same) return false;
    // npocha points are copied into each of the eight tables, the auxiliary one included.
    const int npocha = m_.npocha(m_.lichar(line));
    for (std::size_t t = 0; t < a.tables.size(); ++t)
        std::copy(a.tables[t].begin(), a.tables[t].begin() + npocha, tables[t]);
    // Leaves the characteristic state as though LICHA1 had just run here.
    licha1_state() = a.state;
    // The held records are written now, in line-loop order.
    for (const auto& [unit, text] : a.held) fio::write_line(unit, text);
    return true;
}

void Initialiser::copy_from(int line, int c, int source) {
    // The source's tables and aux values are copied over clamped point and level ranges. The line
    // is then marked fresh and positioned.
    svc_.copy_characteristic(line, source);
    for (int k = 1; k <= std::clamp(m_.nvl(c), 0, MAX_LEVELS); ++k)
        for (int p = 1; p <= std::clamp(m_.npocha(c), 0, MAX_TABLE_POINTS); ++p)
            m_.char_aux(p, k, line) = m_.char_aux(p, k, source);
    fresh_[line] = true;
    m_.tabok(line) = 1;
    m_.inireq(line) = 1;
    position(line);
}

void Initialiser::position(int line) {
    const int c = m_.lichar(line);
    // Fairlead and anchor depths come from the characteristic, while horizontal coordinates come
    // from the line.
    const float fairlead[3] = {m_.tpx1(line), m_.tpx2(line), m_.tpx3(c)};
    float anchor[3] = {m_.x1ganc(line), m_.x2ganc(line), m_.x3ganc(c)};
    float scratch1 = 0.0f, scratch2 = 0.0f;
    int st = 0;
    // LININI writes alfa, tension, xhor and three work values of the line directly. The two
    // scratch values are discarded.
    svc_.LININI(line, m_.inilin(line), m_.alfa(line), m_.tens(line), m_.line_real(line, LR_WORK3), scratch1,
                scratch2, m_.xhor(line), m_.line_real(line, LR_WORK5), m_.line_real(line, LR_WORK6), fairlead,
                anchor, m_.xwinch(line), pos_.data(), last_, st);
    // The anchor's horizontal position is stored back even when LININI fails.
    m_.x1ganc(line) = anchor[0];
    m_.x2ganc(line) = anchor[1];
    // Only success clears the request, so a failed line is positioned again on a later call.
    if (st >= 0) {
        m_.inireq(line) = 0;
        return;
    }
    TVQERR(
        INIMOOR_NAME, 2,
        {std::string_view("Initializing of line number " + fio::edit_I(line, 3) + " was not performed ! ")},
        SEVERITY_ERROR, out_);
    after_failure();
}

void Initialiser::report_not_computed(int line, int c) {
    TVQERR(INIMOOR_NAME, 1, {"Calculation of line characteristic failed"}, SEVERITY_ERROR, out_);
    fio::write_line(out_, "     Line characteristic number " + fio::edit_I(c, 3) + " used for line number" +
                              fio::edit_I(line, 3));
    fio::write_line(out_, "     was not computed ! ");
}

// In batch mode a failure ends the call; interactively the user sees it
// and the loop goes on (the call still ends with a failure).
void Initialiser::after_failure() {
    failed_ = true;
    // In batch mode the call ends here; interactively the user must press return and the loop
    // continues.
    if (DLG_GET_SWITCH(SW_IBATCH) != 0) {
        ended_ = true;
        return;
    }
    int ifile = 0, iresu = 0, st = 0;
    ResultUnits ru{0, 0};
    PRESS_RETURN(ifile, iresu, ru, 1, st);
}

void Initialiser::run(int& status) {
    // The line count is clamped, and list entries outside 1..MAX_LINES are dropped.
    const int nlin = std::clamp(mooring_sizes()(MS_NLIN), 0, MAX_LINES);
    for (int i = 1; i <= nlin; ++i) {
        const int l = m_.line_list(i);
        if (l >= 1 && l <= MAX_LINES) lines_.push_back(l);
    }
    CurrentProfile& cp = current_profile();
    const int profile_changed = cp.profile_changed;
    // With nothing stale the call returns without writing status.
    if (std::none_of(lines_.begin(), lines_.end(), [&](int l) { return stale(m_, l, profile_changed); }))
        return;

    status = 0;
    PRINT_TEXT_BLOCK(1, 1, 1, std::vector<std::string>{"Wait..........< INITIALIZING > "});
    svc_.LINK_LINE_VIEWS();
    line_views().vessel_x3_init = pos_[2];

    // Invalid level data fails the call before anything is computed.
    if (!levels_ok()) {
        status = -1;
        return;
    }
    // A snapshot of chamod at entry. chamod is rewritten at the end, while both passes decide on
    // the entry values.
    for (int c = 1; c <= MAX_CHARS; ++c) modified_[static_cast<std::size_t>(c)] = m_.chamod(c) == 1;

    // The parallel work runs once, before the first pass, with pass 1's current test.
    compute_ahead(profile_changed == 1);
    for (int pass = 1; pass <= 2 && !ended_; ++pass) {
        const bool current_test = pass == 1 && profile_changed == 1;
        for (const int l : lines_) {
            handle_line(l, pass, current_test);
            if (ended_) break;
        }
        // Clearing the flag does not affect pass 2, whose current_test is already false.
        if (!ended_) cp.profile_changed = 0;
    }
    // A characteristic whose computation failed stays marked, so that the
    // next call tries it again.
    if (!ended_) {
        // Every characteristic in use is reset to unmodified, except one that failed, which stays
        // marked.
        for (const int l : lines_) {
            const int c = m_.lichar(l);
            m_.chamod(c) = failed_char_[static_cast<std::size_t>(c)] ? 1 : 0;
        }
    }
    // Without a failure, status keeps the 0 set above.
    if (failed_) status = -1;
}

}  // namespace

// Built on the first call and kept for the program; a substitute put here stays until reset.
InimoorServices& inimoor_services() {
    static InimoorServices services = real_services();
    return services;
}

void reset_inimoor_services() { inimoor_services() = real_services(); }

void INIMOOR(int& status, std::span<const float> position, int ask) {
    // A fresh Initialiser per call. Only the mooring system and the services carry anything to the
    // next call.
    Initialiser(position, ask).run(status);
}

}  // namespace talvex
