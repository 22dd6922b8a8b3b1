// The LINE CHARACTERISTICS editor of the SYSTEM.MODIFY menu.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "dialogue/dialogue.hpp"
#include "utility/math_constants.hpp"
#include "menus/edit_dialogue.hpp"
#include "menus/edit_editors.hpp"
#include "numerics/waves_angles.hpp"
#include "menus/menu_helpers.hpp"

namespace talvex {

int edit_char_slot_line(const MOORING_SYSTEM& m, int nlin, int c) {
    int slot = 0;
    nlin = std::clamp(nlin, 0, MAX_LINES);
    for (int i = 1; i <= nlin; ++i) {
        const int l = m.line_list(i);
        if (l < 1 || l > MAX_LINES) continue;
        if (m.line_int(l, LI_LICHAR) == c && (slot == 0 || l < slot)) slot = l;
    }
    return slot;
}

namespace {

const char* const NOT_POSSIBLE_4 = "Not possible to modify any of the selected line characteristic";
const char* const NOT_POSSIBLE_5 = "Not possible to modify any of the selected line characteristics";

// The state of one MODCHA session. The accessors clamp the stored limits to the array bounds, and
// list and nsel hold the last selection made by select.
struct Editor {
    MOORING_SYSTEM& m = mooring_system();
    MOORING_SIZES& sz = mooring_sizes();
    int unit = 6;
    std::array<int, MAX_CHARS> list{};
    int nsel = 0;

    // These two return references, so copy, remove and create_default change the stored counts
    // through them.
    int& nlchar() { return sz(MS_NCHAR); }
    int& nused() { return sz(MS_SEGUSED); }
    int maxch() { return std::clamp(sz(MS_MAXCHAR), 0, MAX_CHARS); }
    int maxseg() { return std::clamp(sz(MS_SEGSLOTS), 0, MAX_SEG_SLOTS); }
    int maxsegc() { return std::clamp(sz(MS_MAXSEG), 0, MAX_SEGS_PER_CHAR); }
    int maxbuo() { return std::clamp(sz(MS_MAXBUOY), 0, MAX_BUOYS); }
    int nlin() { return std::clamp(sz(MS_NLIN), 0, MAX_LINES); }
    // Types 2 and 3 are the computed methods, the ones with segments. Type 1 is direct input.
    bool segmented(int c) { return m.linpty(c) == 2 || m.linpty(c) == 3; }
    int slot_line(int c) { return edit_char_slot_line(m, nlin(), c); }

    // The maximum only grows here. remove recomputes it from the characteristics that remain.
    void raise_nelsum(int c) {
        if (m.nelsum(c) > sz(MS_MAXNELSUM)) sz(MS_MAXNELSUM) = m.nelsum(c);
    }
    // Adds up nel over the contiguous slots ifseg(c)..ifseg(c)+nseg(c)-1. Example: two segments of
    // 30 and 20 elements give nelsum 50.
    void sum_elements(int c) {
        int sum = 0;
        for (int s = 0; s < m.nseg(c); ++s) sum += m.nel(m.ifseg(c) + s);
        m.nelsum(c) = sum;
        raise_nelsum(c);
    }

    // After a new direct-input table: the slot line holds it, the other
    // lines of the characteristic take it over at the next initialisation.
    void mark_table_lines(int c) {
        // Only the slot line is marked as holding a valid table, and every line of c is asked to
        // initialise again.
        const int slot = slot_line(c);
        for (int i = 1; i <= nlin(); ++i) {
            const int l = m.line_list(i);
            if (l < 1 || l > MAX_LINES || m.lichar(l) != c) continue;
            m.tabok(l) = l == slot ? 1 : 0;
            m.inireq(l) = 1;
        }
    }

    void no_line_message(int c) {
        edit::show(1, 0, {" No line number associated with characteristic number " + I3(c)});
        edit::pause();
    }

    // Zeroes what a direct-input table does not give, as a table of
    // 5-value rows read from a file: the transverse and vertical tensions,
    // and every column of the second level, of the slot line; the
    // characteristic keeps one level.
    void clear_untyped_columns(int c) {
        const int l = slot_line(c);
        // With no slot line nothing is cleared and nvl is left as it was.
        if (l == 0) return;
        for (int p = 1; p <= MAX_TABLE_POINTS; ++p) {
            for (int v = 1; v <= MAX_LEVELS; ++v) {
                m.tylc(p, v, l) = 0.0f;
                m.tzlc(p, v, l) = 0.0f;
                if (v == 1) continue;
                for (int column = 1; column <= CHAR_TABLE_COLUMNS; ++column) m.char_table[column - 1](p, v, l) = 0.0f;
            }
        }
        // A single level is kept because every second-level column was just zeroed.
        m.nvl(c) = 1;
    }

    // Edits the direct-input table of c in its slot line.
    int edit_table(int c) {
        const int l = slot_line(c);
        if (l == 0) {
            no_line_message(c);
            return 0;
        }
        // Clamped so that MODLCT never gets a point count outside the table range.
        int np = std::clamp(m.npocha(c), MIN_TABLE_POINTS, MAX_TABLE_POINTS);
        auto col = [&](int column) {
            // Views MAX_TABLE_POINTS floats that start at point 1, level 1 of line l, which is the
            // first-level column MODLCT edits.
            return std::span<float>(&m.char_table[column - 1](1, 1, l), MAX_TABLE_POINTS);
        };
        int status = 0;
        MODLCT(np, col(CT_XLLC), col(CT_TENSLC), col(CT_TXLC), col(CT_SUSPLC), col(CT_TENALC),
               unit, status);
        // Marked whatever MODLCT returned. A negative status still makes run restore the whole
        // model.
        mark_table_lines(c);
        return status;
    }

    // Selects among old characteristics only (ICCHCK 1), up to max(nlchar,1) of them, into list
    // and nsel. Any failure gives -1.
    int select(const char* prompt) {
        std::string p = prompt;
        int status = 0;
        REAMIC(maxch(), nlchar(), std::max(nlchar(), 1), 1, nsel, list, p, unit, status);
        if (status < 0) return -1;
        return 0;
    }

    // ---- value questions --------------------------------------------------
    int ask_bottom(int c, const char* question) {
        int st = 0;
        int def = m.ibotco(c);
        // A stored flag that is not 0 or 1 defaults to contact on.
        if (def != 0 && def != 1) def = 1;
        int a = def;
        edit::ask_yesno(question, def, a, st);
        if (st < 0) return st;
        m.ibotco(c) = a;
        if (a == 1) {
            float deg = m.anbot(c) * 180.0f / PI_F;
            // The negated range test also catches NaN, so a corrupt angle is offered as 0.
            if (!(deg >= -360.0f && deg <= 360.0f)) deg = 0.0f;
            edit::ask_real("Bottom slope (=0.=> Horizontal bottom) (DEG)", deg, -360.0f, 360.0f,
                           false, st);
            if (st < 0) return st;
            // The slope is asked in degrees and stored in radians.
            m.anbot(c) = DEG_TO_RAD(deg);
            float f = m.fric(c);
            if (!(f >= -1000.0f && f <= 1000.0f)) f = 1.0f;
            edit::ask_real("Friction coefficient between bottom and line", f, -1000.0f, 1000.0f,
                           false, st);
            if (st < 0) return st;
            m.fric(c) = f;
        }
        return 0;
    }
    int ask_current(int c) {
        int st = 0;
        int def = m.icurli(c);
        // A stored flag that is not 0 or 1 defaults to no current.
        if (def != 0 && def != 1) def = 0;
        int a = def;
        edit::ask_yesno("Include current forces when computing line geometry ?", def, a, st);
        if (st >= 0) m.icurli(c) = a;
        return st;
    }
    int ask_length(float& stored, const char* question, float replacement) {
        int st = 0;
        float v = stored;
        // Used for both the fairlead and the anchor coordinate. A stored value outside ±10000, or
        // NaN, is offered as replacement: 0 for the fairlead and 100 for the anchor.
        if (!(v >= -10000.0f && v <= 10000.0f)) v = replacement;
        edit::ask_real(question, v, -10000.0f, 10000.0f, false, st);
        if (st >= 0) stored = v;
        return st;
    }
    int ask_tmax(int c) {
        int st = 0;
        // Stored as kN times 1000. The default 4000 kN is held as 4.0E6.
        float v = m.tmax(c) / 1000.0f;
        if (!(v >= 0.01f && v <= 1000000.0f)) v = 1000.0f;
        edit::ask_real("Max tension in the line characteristic table (kN)", v, 0.01f, 1000000.0f,
                       false, st);
        if (st >= 0) m.tmax(c) = v * 1000.0f;
        return st;
    }

    // The number of segments and all data of every segment.
    int ask_segments(int c) {
        int st = 0;
        const int own = m.nseg(c) > 0 ? m.nseg(c) : 0;
        // The upper limit counts the free slots plus c's own slots, capped by the
        // per-characteristic limit. Example: maxseg 50, nused 48 and own 2 give up to 4 segments.
        const int hi = std::min(maxsegc(), maxseg() - nused() + own);
        if (hi < 1) {
            // No free slot: the store says so and the characteristic keeps none.
            int one = 1;
            DELSEG(m, c, nlchar(), nused(), unit, st);
            CRESEG(m, c, one, nlchar(), nused(), maxseg(), unit, st);
            sum_elements(c);
            return 0;
        }
        int n = m.nseg(c);
        if (n < 1 || n > hi) n = 1;
        edit::ask_int("Number of segments ", n, 1, hi, true, st);
        if (st < 0) return st;
        // Slots are released and created again only when the count changes, so unchanged segments
        // keep their data.
        if (n != m.nseg(c)) {
            DELSEG(m, c, nlchar(), nused(), unit, st);
            CRESEG(m, c, n, nlchar(), nused(), maxseg(), unit, st);
            if (st < 0) return st;
        }
        std::array<int, 3> iflag{};
        std::array<int, 9> rflag{};
        // Every flag is set with the value 1, so MODSEG asks each segment question. segment_item
        // sets single flags instead.
        CISET(iflag, 3, 1, unit, st);
        CISET(rflag, 9, 1, unit, st);
        for (int s = 1; s <= m.nseg(c); ++s) {
            MODSEG(m, s, c, iflag, rflag, maxbuo(), unit, st);
            if (st < 0) break;
        }
        // Runs even after an aborted segment, so nelsum matches whatever nel values were stored.
        sum_elements(c);
        return st < 0 ? st : 0;
    }

    // ---- items --------------------------------------------------------------
    int method(int c) {
        // Asks the method and the table size, then stores both. Direct input clears chamod and
        // opens the table editor. A computed method asks the level count and sets chamod. All
        // computation data is asked only when the old type was 1 or invalid, so a switch between
        // types 2 and 3 keeps the existing data.
        int st = 0;
        int old = m.linpty(c);
        if (old < 1 || old > 3) old = 1;
        int type = old;
        edit::ask_menu("Select line characteristic computation method",
                       {"Direct input characteristic", "To be computed by CAT",
                        "To be computed by FEM"},
                       0, type, st);
        if (st < 0) return st;
        int np = m.npocha(c);
        if (np < MIN_TABLE_POINTS || np > MAX_TABLE_POINTS) np = MAX_TABLE_POINTS;
        edit::ask_int("Number of entries in the line characteristic table", np, MIN_TABLE_POINTS,
                      MAX_TABLE_POINTS, true, st);
        if (st < 0) return st;
        // The raw old type, unlike old, which counts an invalid type as 1. A direct characteristic
        // that had an invalid type still gets its columns cleared.
        const int before = m.linpty(c);
        m.linpty(c) = type;
        m.npocha(c) = np;
        if (type == 1) {
            // A typed table is not to be recomputed.
            m.chamod(c) = 0;
            // A computed table turned into one typed anew: the columns the
            // table editor does not ask (transverse and vertical tensions)
            // and a second level are the old computation's, not the user's.
            if (before != 1) clear_untyped_columns(c);
            return edit_table(c);
        }
        edit::show(2, 0,
                   {"The characteristic can be computed for one or two",
                    "vertical levels. Two levels are required to make",
                    "line tensions dependent on vertical position ",
                    "variations (static and quasistatic)"});
        int nvl = m.nvl(c);
        edit::ask_int("Number of vertical levels", nvl, 1, MAX_LEVELS, true, st);
        if (st < 0) return st;
        m.nvl(c) = nvl;
        m.chamod(c) = 1;
        if (old == 1) {
            if ((st = ask_bottom(c, "Model cable/seafloor contact?")) < 0) return st;
            if ((st = ask_current(c)) < 0) return st;
            if ((st = ask_length(m.tpx3(c), "Z-coordinate of fairlead (m)", 0.0f)) < 0) return st;
            if ((st = ask_length(m.x3ganc(c), "(Global) Z-coordinate of anchor (m)", 100.0f)) < 0)
                return st;
            if ((st = ask_tmax(c)) < 0) return st;
            if ((st = ask_segments(c)) < 0) return st;
        }
        return 0;
    }

    // One item of the per-characteristic pattern (items 3 to 18).
    // fits: the types the item applies to; refusal: null for none.
    template <class Ask>
    int per_char(const char* heading, const char* prompt, int fits, const char* refusal,
                 bool mark, Ask ask) {
        // fits 0 accepts any type, 1 direct input only, 2 the computed types. A cancelled
        // selection returns 0 with nothing changed. An abort inside ask returns at once, so run
        // restores every characteristic already edited in this item.
        edit::show(2, 0, {heading});
        if (select(prompt) < 0 || nsel == 0) return 0;
        bool any = false;
        for (int i = 0; i < nsel; ++i) {
            const int c = list[static_cast<std::size_t>(i)];
            // Numbers above the current count are skipped.
            if (c < 1 || c > nlchar()) continue;
            const bool ok = fits == 0 ? true : fits == 1 ? m.linpty(c) == 1
                                                         : segmented(c);
            if (!ok) continue;
            any = true;
            edit::show(2, 0, {"Input to line characteristic number " + I3(c)});
            const int st = ask(c);
            if (st < 0) return st;
            if (mark) m.chamod(c) = 1;
        }
        if (!any && refusal) {
            edit::show(2, 0, {refusal});
            edit::pause();
        }
        return 0;
    }

    // Segment questions of items 11 to 18 for every segment of c.
    int segment_item(int c, int iflag_on, std::initializer_list<int> rflags_on) {
        // iflag_on is a 1-based index into the three integer flags, with 0 for none, and rflags_on
        // picks among the nine real flags. Example: item 15 sets real flags 3 and 4, the
        // elasticity questions.
        std::array<int, 3> iflag{};
        std::array<int, 9> rflag{};
        if (iflag_on > 0) iflag[static_cast<std::size_t>(iflag_on - 1)] = 1;
        for (int r : rflags_on) rflag[static_cast<std::size_t>(r - 1)] = 1;
        int st = 0;
        for (int s = 1; s <= m.nseg(c); ++s) {
            MODSEG(m, s, c, iflag, rflag, maxbuo(), unit, st);
            if (st < 0) return st;
        }
        return 0;
    }

    // ---- default characteristic --------------------------------------------
    void create_default() {
        // Writes characteristic 1 and segment slot 1 directly and sets both counts to 1. It is
        // reached only from copy when no characteristic exists. Forces, the modulus and the unit
        // weight are stored as the shown kN values times 1000: 4000 kN becomes 4.0E6 and 0.1955
        // kN/m becomes 195.5.
        const int c = 1;
        for (int f = 1; f <= CHAR_INT_FIELDS; ++f) m.char_int(c, f) = 0;
        for (int f = 1; f <= CHAR_REAL_FIELDS; ++f) m.char_real(c, f) = 0.0f;
        m.linpty(c) = 2;
        m.npocha(c) = 20;
        m.nvl(c) = 1;
        m.ibotco(c) = 1;
        m.icurli(c) = 0;
        m.anbot(c) = 0.0f;
        m.tpx3(c) = 0.0f;
        m.x3ganc(c) = 100.0f;
        m.tmax(c) = 4000.0f * 1000.0f;
        m.fric(c) = 1.0f;
        m.nseg(c) = 1;
        m.ifseg(c) = 1;
        m.nelsum(c) = 30;
        m.chamod(c) = 1;
        const int k = 1;
        for (int f = 1; f <= SEG_INT_FIELDS; ++f) m.seg_int(k, f) = 0;
        for (int f = 1; f <= SEG_REAL_FIELDS; ++f) m.seg_real(k, f) = 0.0f;
        m.ieltyp(k) = 0;
        m.nel(k) = 30;
        m.ibuoy(k) = 0;
        m.nea(k) = 1;
        m.sleng(k) = 900.0f;
        m.dia(k) = 0.077f;
        m.emod(k) = 7.0E7f * 1000.0f;
        m.emfact(k) = 1.0f;
        m.uwiw(k) = 0.1955f * 1000.0f;
        m.watfac(k) = 0.81f;
        m.cdn(k) = 1.5f;
        m.cdl(k) = 0.0f;
        m.brkstr(k) = 4000.0f * 1000.0f;
        nlchar() = 1;
        nused() = 1;
        // Matches the nel of 30 given to the single segment.
        sz(MS_MAXNELSUM) = 30;

        edit::show(2, 0,
                   {"*** WARNING ***, No LINE CHARACTERISTICS DATA specified. The following",
                    "default data is set (may be modified later)"});
        edit::show(2, 0,
                   {"Line characteristic number " + I3(1),
                    "The program will compute the line characteristic table",
                    "Number of entries in the line characteristic table = 20",
                    "Number of vertical levels = 1", "Model cable/seafloor contact: YES",
                    "Current forces NOT inluded in computation of line geometry",
                    "Bottom slope (rel. horizontal)          = 0.0    (deg)",
                    "Fairlead Z-coordinate                   = 0.0    (m)",
                    "Anchor Z-coordinate                     = 100.0  (m)",
                    "Max tension in line characteristic     = 4000.0 (kN)"});
        edit::pause();
        edit::show(2, 0,
                   {"Number of segments                      = 1", "Catenary type segment",
                    "Number of elements                      = 30",
                    "No buoy in end 1 of segment",
                    "Segment length                          = 900.   (m)",
                    "Diameter of segment                     = 0.077  (m)",
                    "Elastic modulus                         = 7.0E+7 (kN/m2)",
                    "Factor of elasticity                    = 1.0",
                    "Unit weight in water                    = 0.1955 (kN/m)",
                    "The ratio of weight in water and in air = 0.81",
                    "Normal drag coefficient (nondim.)       = 1.5",
                    "Longitudinal drag coefficient (nondim.) = 0.0"});
        edit::pause();
    }

    // ---- copy ------------------------------------------------------------------
    int copy() {
        // Targets are chosen first, where new numbers are allowed up to maxch, and the single
        // source second. With no characteristic, create_default makes number 1 the source. Every
        // return is 0, so run never restores after a copy.
        edit::show(2, 0, {"MODIFY LINE CHARACTERISTIC - COPY DATA TO (NEW OR OLD) LINE CHARACT."});
        edit::show(2, 0, {"SELECT ONE OR MORE line characteristics to copy TO"});
        std::string p = "Copy TO OLD characteristic";
        int st = 0;
        int ntarget = 0;
        std::array<int, MAX_CHARS> targets{};
        REAMIC(maxch(), nlchar(), maxch(), 0, ntarget, targets, p, unit, st);
        if (st < 0 || ntarget == 0) return 0;
        int source = 1;
        if (nlchar() > 0) {
            edit::show(2, 0, {"Select ONE line characteristic to copy FROM"});
            p = "Copy FROM characteristic";
            int n = 0;
            REAMIC(maxch(), nlchar(), 1, 1, n, list, p, unit, st);
            if (st < 0 || n == 0) return 0;
            source = list[0];
        } else {
            create_default();
        }
        const int s = source;
        for (int i = 0; i < ntarget; ++i) {
            const int t = targets[static_cast<std::size_t>(i)];
            if (t < 1 || t > maxch()) continue;
            // The count rises one number at a time and each new record is zeroed. Example: nlchar
            // 2 and target 4 create and clear 3 and 4.
            while (t > nlchar()) {
                // A new characteristic starts empty (no slots, no stale data
                // of a characteristic deleted before).
                const int c = ++nlchar();
                for (int f = 1; f <= CHAR_INT_FIELDS; ++f) m.char_int(c, f) = 0;
                for (int f = 1; f <= CHAR_REAL_FIELDS; ++f) m.char_real(c, f) = 0.0f;
            }
            // The source's type decides the whole copy. A direct-input source copies only its
            // first-level table between slot lines. A computed source copies all computation
            // fields and duplicates its segments.
            const bool seg = segmented(s);
            m.linpty(t) = m.linpty(s);
            m.npocha(t) = m.npocha(s);
            // A target whose data changed must have its tables recomputed.
            m.chamod(t) = seg ? 1 : m.chamod(s);
            const int ls = slot_line(s), lt = slot_line(t);
            // A direct-input copy needs both slot lines. The message names the source when it
            // lacks one, and the target otherwise.
            if (!seg && (ls == 0 || lt == 0)) {
                no_line_message(ls == 0 ? s : t);
            } else if (ls != 0 && lt != 0 && ls != lt) {
                // Only the first level and npocha(s) points are copied. A computed source gets
                // this too when both lines exist and differ.
                const int np = std::clamp(m.npocha(s), 0, MAX_TABLE_POINTS);
                for (int col = 0; col < CHAR_TABLE_COLUMNS; ++col)
                    for (int pt = 1; pt <= np; ++pt)
                        m.char_table[col](pt, 1, lt) = m.char_table[col](pt, 1, ls);
            }
            if (!seg) {
                // The target's lines take over the copied table.
                if (ls != 0 && lt != 0) mark_table_lines(t);
                continue;
            }
            m.nvl(t) = m.nvl(s);
            m.ibotco(t) = m.ibotco(s);
            m.anbot(t) = m.anbot(s);
            m.fric(t) = m.fric(s);
            m.icurli(t) = m.icurli(s);
            m.tpx3(t) = m.tpx3(s);
            m.x3ganc(t) = m.x3ganc(s);
            m.tmax(t) = m.tmax(s);
            // The source's segments as they are before the target's slots
            // are released (the source may be the target).
            const int ns = std::clamp(m.nseg(s), 0, MAX_SEGS_PER_CHAR);
            std::vector<std::array<std::int32_t, SEG_INT_FIELDS>> si(static_cast<std::size_t>(ns));
            std::vector<std::array<float, SEG_REAL_FIELDS>> sr(static_cast<std::size_t>(ns));
            for (int k = 0; k < ns; ++k) {
                const std::size_t uk = static_cast<std::size_t>(k);
                for (int f = 1; f <= SEG_INT_FIELDS; ++f)
                    si[uk][static_cast<std::size_t>(f - 1)] = m.seg_int(m.ifseg(s) + k, f);
                for (int f = 1; f <= SEG_REAL_FIELDS; ++f)
                    sr[uk][static_cast<std::size_t>(f - 1)] = m.seg_real(m.ifseg(s) + k, f);
            }
            DELSEG(m, t, nlchar(), nused(), unit, st);
            int nn = ns;
            // nn is passed by reference. The loop copies as many segments as nseg(t) reports after
            // CRESEG.
            CRESEG(m, t, nn, nlchar(), nused(), maxseg(), unit, st);
            for (int k = 0; k < m.nseg(t); ++k) {
                const std::size_t uk = static_cast<std::size_t>(k);
                for (int f = 1; f <= SEG_INT_FIELDS; ++f)
                    m.seg_int(m.ifseg(t) + k, f) = si[uk][static_cast<std::size_t>(f - 1)];
                for (int f = 1; f <= SEG_REAL_FIELDS; ++f)
                    m.seg_real(m.ifseg(t) + k, f) = sr[uk][static_cast<std::size_t>(f - 1)];
            }
            sum_elements(t);
        }
        return 0;
    }

    // ---- delete ------------------------------------------------------------------
    int remove() {
        // Deletes only the trailing ndel characteristics. Their slots are released and their nseg
        // and ifseg zeroed, then the element maximum is recomputed from those that remain.
        // Example: 5 characteristics and ndel 2 release 5 and then 4, leaving 3.
        edit::show(2, 0, {"MODIFY LINE CHARACTERISTIC - DELETE DATA LINE CHAR."});
        edit::show(2, 0,
                   {"There exist " + I3(nlchar()) + " line characteristcs",
                    "Note: Only the last line char. numbers can be deleted, ie.",
                    "specifying NDEL characteristics, the NDEL last characteristics",
                    "will be deleted"});
        int st = 0;
        int ndel = 0;
        edit::ask_int("How many line characteristic numbers are to be deleted ?", ndel, 0,
                      nlchar(), true, st);
        if (st < 0 || ndel == 0) return st;
        int sure = 0;
        edit::ask_yesno("Are you sure ?", 0, sure, st);
        if (st < 0 || sure != 1) return st;
        // Their slots are released, highest number first, so that the store
        // counts only live segments.
        const int n = nlchar();
        for (int c = n; c > n - ndel; --c) {
            int dst = 0;
            // The old count n is passed for each release, because nlchar is lowered only after the
            // loop.
            DELSEG(m, c, n, nused(), unit, dst);
            m.nseg(c) = 0;
            m.ifseg(c) = 0;
        }
        nlchar() = n - ndel;
        int mx = 0;
        for (int c = 1; c <= nlchar(); ++c) mx = std::max(mx, m.nelsum(c));
        // Recomputed here, so the maximum can fall, which raise_nelsum never does.
        sz(MS_MAXNELSUM) = mx;
        edit::show(2, 0, {"There exist NOW " + I3(nlchar()) + " line characteristcs"});
        edit::pause();
        return 0;
    }

    // ---- the editor ----------------------------------------------------------------
    void run() {
        // Runs the same loop as the buoy editor: it offers copy when the model is empty, stops on
        // a count out of range, and snapshots the model and its sizes before each of the 18 items.
        for (;;) {
            edit::show(2, 0, {"SYSTEM.MODIFY.LINE CHARACTERISTICS DATA              TALVEX"});
            if (nlchar() == 0) {
                int yes = 1, st = 0;
                edit::ask_yesno("No line characteristics exist - create new ?", 1, yes, st);
                if (st < 0 || yes != 1) return;
                copy();
                if (nlchar() == 0) return;
                continue;
            }
            if (nlchar() < 0 || nlchar() > maxch()) {
                edit::show(2, 0,
                           {"*** ERROR IN ROUTINE MODCHA ***",
                            "Number of line characteristics = " + I3(nlchar()) + ", Out of range"});
                edit::pause();
                return;
            }
            int item = 0, st = 0;
            edit::ask_menu("MODIFY LINE CHARACTERISTICS DATA",
                           {"DELETE DATA FOR LINE CHARACTERISTICS",
                            "COPY DATA TO (NEW OR OLD) LINE CHARACTERISTIC",
                            "METHOD FOR CALCULATION OF LINE CHARACTERISTICS",
                            "DIRECT INPUT DATA",
                            "BOTTOM TANGENT DATA (The remaining data is for computation type only)",
                            "CURRENT FORCE IN COMPUTATION OF LINE GEOMETRY",
                            "FAIRLEAD Z-COORDINATE", "ANCHOR Z-COORDINATE",
                            "MAX TENSION IN THE LINE CHARACTERISTIC TABLE", "NUMBER OF SEGMENTS",
                            "   NUMBER OF ELEMENTS", "   BUOY CONNECTED TO LOWER END OF THE SEGMENT",
                            "   LENGTH OF SEGMENT", "   DIAMETER OF SEGMENT", "   ELASTICITY DATA",
                            "   WEIGHT DATA", "   DRAG COEFFICIENTS", "   BREAKING LOAD"},
                           MENU_WITH_RETURN, item, st);
            if (st < 0 || item <= 0 || item > 18) return;
            const char* const lc = "Line characteristic";
            // An item ended by an aborted question leaves the model as it was.
            const auto saved = std::make_unique<MOORING_SYSTEM>(m);
            const MOORING_SIZES saved_sizes = sz;
            int result = 0;
            switch (item) {
                case 1: result = remove(); break;
                case 2: result = copy(); break;
                case 3:
                    // mark is false because method sets chamod itself, to 0 or 1 according to the
                    // chosen type.
                    result = per_char("MODIFY LINE CHARACTERISTICS - COMPUTATION METHOD", lc, 0, nullptr,
                                      false, [&](int c) { return method(c); });
                    break;
                case 4:
                    result = per_char("MODIFY LINE CHARACTERISTICS - DIRECT INPUT DATA", lc, 1,
                                      NOT_POSSIBLE_4, false, [&](int c) { return edit_table(c); });
                    break;
                case 5:
                    result = per_char("MODIFY LINE CHARACTERISTICS - BOTTOM TANGENT DATA", lc, 2,
                                      NOT_POSSIBLE_5, true,
                                      [&](int c) { return ask_bottom(c, "Model cable/seafloor contact ?"); });
                    break;
                case 6:
                    result = per_char(
                        "MODIFY LINE CHARACTERISTICS - CURRENT FORCE IN COMPUTATION OF LINE "
                        "GEOMETRY",
                        lc, 2, NOT_POSSIBLE_5, true, [&](int c) { return ask_current(c); });
                    break;
                case 7:
                    result = per_char("MODIFY LINE CHARACTERISTIC - FAIRLEAD Z-COORDINATE", lc, 2,
                                      NOT_POSSIBLE_5, true, [&](int c) {
                                          return ask_length(m.tpx3(c), "Z-coordinate of fairlead (m)", 0.0f);
                                      });
                    break;
                case 8:
                    result = per_char("MODIFY LINE CHARACTERISTICS - ANCHOR Z-COORDINATE", lc, 2,
                                      NOT_POSSIBLE_5, true, [&](int c) {
                                          return ask_length(m.x3ganc(c), "Z-coordinate of anchor (m)", 100.0f);
                                      });
                    break;
                case 9:
                    result = per_char("MODIFY LINE CHARACTERISTICS - MAX TENSION IN LINE CHAR. TABLE", lc, 2,
                                      nullptr, true, [&](int c) { return ask_tmax(c); });
                    break;
                case 10:
                    result = per_char("MODIFY LINE CHARACTERISTICS - SELECT NUMBER OF SEGMENTS", lc, 2,
                                      NOT_POSSIBLE_4, true, [&](int c) {
                                          // Set before the questions as well, so a characteristic
                                          // whose segment count was just reallocated is flagged
                                          // even if the item stops early.
                                          m.chamod(c) = 1;
                                          return ask_segments(c);
                                      });
                    break;
                case 11:
                    result = per_char("MODIFY LINE CHARACTERISTICS - NUMBER OF ELEMENETS", lc, 2,
                                      NOT_POSSIBLE_5, true, [&](int c) {
                                          const int s = segment_item(c, 1, {});
                                          // Element counts change nelsum, so it is summed again
                                          // after the questions.
                                          sum_elements(c);
                                          return s;
                                      });
                    break;
                case 12:
                    result = per_char("MODIFY LINE CHARACTERISTICS - BUOY CONNECTED TO END 1 OF THE SEGMENT",
                                      "Line char acteristic", 2, NOT_POSSIBLE_5, true,
                                      [&](int c) { return segment_item(c, 2, {}); });
                    break;
                case 13:
                    result = per_char("MODIFY LINE CHARACTERISTICS - LENGTH OF SEGMENT", lc, 2,
                                      NOT_POSSIBLE_5, true, [&](int c) { return segment_item(c, 0, {1}); });
                    break;
                case 14:
                    result = per_char("MODIFY LINE CHARACTERISTICS - DIAMETER OF SEGMENT", lc, 2,
                                      NOT_POSSIBLE_4, true, [&](int c) { return segment_item(c, 0, {2}); });
                    break;
                case 15:
                    result = per_char("MODIFY LINE CHARACTERISTICS - ELASTICITY DATA", lc, 2, NOT_POSSIBLE_5,
                                      true, [&](int c) { return segment_item(c, 0, {3, 4}); });
                    break;
                case 16:
                    result = per_char("MODIFY LINE CHARACTERISTICS - WEIGHT DATA", lc, 2, NOT_POSSIBLE_5,
                                      true, [&](int c) { return segment_item(c, 0, {5, 6}); });
                    break;
                case 17:
                    result = per_char("MODIFY LINE CHARACTERISTICS - DRAG COEFFICIENTS", lc, 2,
                                      NOT_POSSIBLE_5, true, [&](int c) { return segment_item(c, 0, {7, 8}); });
                    break;
                case 18:
                    result = per_char("MODIFY LINE CHARACTERISTICS - BREAKING LOAD", lc, 0, nullptr, false,
                                      [&](int c) { return segmented(c) ? segment_item(c, 0, {9}) : 0; });
                    break;
                default: break;
            }
            // remove, copy and per_char give a negative result only when a question was aborted.
            if (result < 0) {
                m = *saved;
                sz = saved_sizes;
            }
        }
    }
};

}  // namespace

// Sets the output unit, which is otherwise 6, and runs one editing session on the shared model.
void MODCHA(int UNIT) {
    Editor e;
    e.unit = UNIT;
    e.run();
}

}  // namespace talvex
